// Tests of the system information record and the system queries.
#include "core/system/system_info.h"
#include "core/system/system_queries.h"

#include "core/text/wstring.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using tarnix::core::KernelFacts;

std::string data_path(const std::string& name) {
    const char* root = std::getenv("TARNIX_TEST_DATA");
    return std::string(root != nullptr ? root : "tests/data") + "/system/" + name;
}

std::string data(const std::string& name) {
    std::ifstream in(data_path(name));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const KernelFacts kDebianKernel{"Linux", "6.1.0-18-amd64",
                                "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)", "x86_64"};

TEST(OsRelease, Values) {
    struct Case {
        std::string text;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\n", "NAME", "Debian GNU/Linux"},
        {"ID=debian\n", "ID", "debian"},
        {"A='single \"quoted\"'\n", "A", "single \"quoted\""},
        {"A=\"with \\\"escape\\\" and \\$\"\n", "A", "with \"escape\" and $"},
        {"ID_LIKE=x\nID=y\n", "ID", "y"},
        {"NAME=x\n", "PRETTY_NAME", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::core::os_release_value(c.text, c.key), c.value) << c.text;
    }
}

TEST(SystemInfo, ReportLineKeepsItsLayout) {
    struct Case {
        std::string os_release;
        bool have;
        KernelFacts kernel;
        std::wstring line;
    };
    const Case cases[] = {
        {data("os-release-debian"), true, kDebianKernel,
         L"Debian GNU/Linux 12 (bookworm), Linux, 6.1.0-18-amd64 (Build 1)\n, 64\n"},
        {"NAME=Fedora Linux\nVERSION=\"39 (Workstation Edition)\"\nVARIANT=\"Workstation "
         "Edition\"\n",
         true, KernelFacts{"Linux", "6.5.6-300.fc39.x86_64", "#1 SMP", "x86_64"},
         L"Fedora Linux 39 (Workstation Edition), Workstation Edition, Linux, "
         L"6.5.6-300.fc39.x86_64 (Build 1)\n, 64\n"},
        {"", false, KernelFacts{"Linux", "5.10.0", "#42 SMP", "i686"},
         L"Linux, Linux, 5.10.0 (Build 42)\n, 32\n"},
        {"", true, KernelFacts{"Linux", "6.6.0", "", "aarch64"},
         L"Linux, Linux, 6.6.0 (Build 0)\n, 64\n"},
    };
    for (const Case& c : cases) {
        const CQB_SystemInfo info(c.os_release, c.have, c.kernel);
        CQB_WString line;
        GetWindowsVersionName(info, line);
        EXPECT_EQ(line.ToStdWString(), c.line);
        EXPECT_EQ(info.extended, c.have);
    }
}

TEST(SystemInfo, VersionNumbersAndLongReleases) {
    const CQB_SystemInfo info(data("os-release-debian"), true, kDebianKernel);
    EXPECT_EQ(info.major_version, 6);
    EXPECT_EQ(info.minor_version, 1);
    EXPECT_EQ(info.build_number, 1);
    EXPECT_TRUE(info.is_64bit);
    const CQB_SystemInfo long_release("", true,
                                      KernelFacts{"Linux", std::string(300, 'r'), "#7", "x86_64"});
    EXPECT_EQ(long_release.service_pack.size(), CQB_SystemInfo::kServicePackChars - 1);
    const CQB_SystemInfo odd("", true, KernelFacts{"Linux", "unknown", "", ""});
    EXPECT_EQ(odd.major_version, 0);
    EXPECT_EQ(odd.minor_version, 0);
}

TEST(SystemInfo, RunningSystem) {
    const CQB_SystemInfo info;
    EXPECT_FALSE(info.name.empty());
    EXPECT_EQ(info.platform, L"Linux");
    EXPECT_GT(GetWindowsMajorVersion(), 0);
    CQB_WString line;
    GetWindowsVersionName(line);
    EXPECT_EQ(line.ToStdWString().back(), L'\n');
}

TEST(SystemQueries, CpuSpeed) {
    EXPECT_EQ(tarnix::core::cpu_speed_mhz(data("cpuinfo")), 2200u);
    EXPECT_EQ(tarnix::core::cpu_speed_mhz("processor\t: 0\nBogoMIPS\t: 50.00\n"), 0u);
    EXPECT_EQ(tarnix::core::cpu_speed_mhz("cpu MHz\t\t: fast\n"), 0u);
    EXPECT_EQ(tarnix::core::cpu_speed_mhz(""), 0u);
}

// The start-up log's memory figure: the kernel's total in MiB, the same as /proc/meminfo's.
TEST(SystemQueries, PhysicalMemoryMatchesTheKernelsTotal) {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kib = 0;
    ASSERT_TRUE(meminfo >> name >> kib);
    ASSERT_EQ(name, "MemTotal:");
    const std::uint64_t mib = GetPhysicalMemoryMiB();
    EXPECT_GT(mib, 0u);
    EXPECT_LE(mib > kib / 1024 ? mib - kib / 1024 : kib / 1024 - mib, 1u);
}

TEST(SystemQueries, MountsAndLabels) {
    tarnix::test::TempFolder folder;
    folder.mkdir("dev");
    folder.mkdir("by-label");
    folder.write("dev/sdb1", "");
    folder.write("dev/sda1", "");
    std::filesystem::create_symlink("../dev/sdb1", folder.at("by-label/My\\x20Stick"));
    std::filesystem::create_symlink("../dev/sda1", folder.at("by-label/ROOT"));
    const std::string mounts = folder.at("dev/sda1") + " / ext4 rw 0 0\n" +
                               "proc /proc proc rw 0 0\n" + "tmpfs /run tmpfs rw 0 0\n" +
                               folder.at("dev/sdb1") + " /media/My\\040Stick vfat rw 0 0\n";
    const std::vector<std::string> expected = {"/", "/media/My Stick"};
    EXPECT_EQ(tarnix::core::block_device_mounts("/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 "
                                                "0\n/dev/sdb1 /media/My\\040Stick vfat rw 0 0\n"),
              expected);
    EXPECT_EQ(tarnix::core::volume_label(mounts, folder.at("by-label"), "/media/My Stick"),
              "My Stick");
    EXPECT_EQ(tarnix::core::volume_label(mounts, folder.at("by-label"), "/"), "ROOT");
    EXPECT_EQ(tarnix::core::volume_label(mounts, folder.at("by-label"), "/run"), "");
    EXPECT_EQ(tarnix::core::volume_label(mounts, folder.at("missing"), "/"), "");
    std::uint64_t total = 0;
    std::uint64_t free_bytes = 0;
    EXPECT_TRUE(GetVolumeSpace(folder.wpath(), total, free_bytes));
    EXPECT_GT(total, 0u);
    EXPECT_FALSE(GetVolumeSpace(L"/nonexistent/tarnix", total, free_bytes));
    EXPECT_EQ(GetVolumeLabel(L"/nonexistent/tarnix"), L"");
}

TEST(SystemQueries, ConnectivityNeverGuessesConnected) {
    using tarnix::core::check_internet_connection;
    tarnix::test::LoopbackHttpServer page([](const tarnix::test::HttpTestRequest&) {
        return tarnix::test::LoopbackHttpServer::answer(407, "");
    });
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(tarnix::test::closed_loopback_port()) + "/";
    const std::string routes = data_path("route-default");
    const std::string local_only = data_path("route-local-only");
    const std::string v6 = data_path("ipv6-route-default");
    const std::string none = data_path("no-such-table");
    struct Case {
        std::string v4;
        std::string v6;
        std::string url;
        bool test_page;
        bool connected;
    };
    const Case cases[] = {
        {routes, none, "", false, true},
        {none, v6, "", false, true},
        {local_only, none, "", false, false},
        {none, none, "", false, false},
        // Any answer from the page (a proxy's demand for credentials included) is connected.
        {routes, none, page.url(), true, true},
        {routes, none, closed, true, false},
        {routes, none, "not a url", true, false},
        {routes, none, "gopher://127.0.0.1/", true, false},
        {local_only, none, page.url(), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_internet_connection(c.v4, c.v6, c.url.c_str(), c.test_page), c.connected)
            << c.v4 << " " << c.v6 << " " << c.url;
    }
}

TEST(SystemQueries, UserRandomAndWorkArea) {
    CQB_WString user;
    EXPECT_TRUE(GetCurrentUserName(user));
    EXPECT_FALSE(user.IsEmpty());
    for (int i = 0; i < 100; ++i) {
        const int n = GetRandomNumber();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 32767);
    }
    CQB_WorkArea area;
    EXPECT_FALSE(GetMonitorWorkArea(area, nullptr));
    SetMonitorWorkAreaProvider([](void*, CQB_WorkArea& out) {
        out = {0, 0, 1920, 1040};
        return true;
    });
    EXPECT_TRUE(GetMonitorWorkArea(area, nullptr));
    EXPECT_EQ(area.bottom, 1040);
    SetMonitorWorkAreaProvider(nullptr);
}

}  // namespace
