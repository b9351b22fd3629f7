// System queries answered from uname, /proc, udev's label links, statvfs and a test request.
#include "core/system/system_queries.h"

#include "core/system/system_info.h"
#include "core/text/wstring.h"
#include "platform/sys/code_page.h"
#include "platform/sys/removable_drives.h"

#include <curl/curl.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

using tarnix::platform::utf8_or_ansi_to_wide;

namespace tarnix::core {

std::string read_small_file(const std::string& path, bool& ok, std::size_t max_bytes) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::string text;
    if (ok) {
        text.resize(max_bytes);
        in.read(text.data(), static_cast<std::streamsize>(max_bytes));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

namespace {

bool has_default_route(const std::string& ipv4, const std::string& ipv6) {
    std::istringstream v4(ipv4);
    std::string line;
    std::getline(v4, line);  // column titles
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (fields >> iface >> destination >> gateway >> flags && destination == "00000000" &&
            (std::strtoul(flags.c_str(), nullptr, 16) & 0x1) != 0) {
            return true;
        }
    }
    std::istringstream v6(ipv6);
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, source_prefix, next_hop, metric, refs, use, flags,
            iface;
        if (fields >> destination >> prefix >> source >> source_prefix >> next_hop >> metric >>
                refs >> use >> flags >> iface &&
            destination == std::string(32, '0') && prefix == "00" && iface != "lo" &&
            (std::strtoul(flags.c_str(), nullptr, 16) & 0x1) != 0) {
            return true;
        }
    }
    return false;
}

std::string decode_udev_escapes(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size()) {
            const std::string hex = name.substr(i + 2, 2);
            if (hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
                out.push_back(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

}  // namespace

bool check_internet_connection(const std::string& ipv4_routes, const std::string& ipv6_routes,
                               const char* url, bool test_page) {
    bool v4_ok = false;
    bool v6_ok = false;
    const std::string v4 = read_small_file(ipv4_routes, v4_ok);
    const std::string v6 = read_small_file(ipv6_routes, v6_ok);
    if ((!v4_ok && !v6_ok) || !has_default_route(v4, v6)) {
        return false;
    }
    if (!test_page) {
        return true;
    }
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* h = curl_easy_init();
    if (h == nullptr) {
        return false;
    }
    curl_easy_setopt(h, CURLOPT_URL, url);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "InetURL/1.0");
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 15L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    const CURLcode result = curl_easy_perform(h);
    curl_easy_cleanup(h);
    switch (result) {
        // Something on the way answered (an error page or a proxy's refusal included).
        case CURLE_OK:
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_HTTP_RETURNED_ERROR:
            return true;
        default:
            return false;
    }
}

std::uint32_t cpu_speed_mhz(const std::string& cpuinfo) {
    std::istringstream lines(cpuinfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 7, "cpu MHz") != 0) {
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            return 0;
        }
        char* end = nullptr;
        const double mhz = std::strtod(line.c_str() + colon + 1, &end);
        if (end == line.c_str() + colon + 1 || !(mhz > 0) || mhz > 1e6) {
            return 0;
        }
        return static_cast<std::uint32_t>(std::lround(mhz));
    }
    return 0;
}

std::vector<std::string> block_device_mounts(const std::string& mounts) {
    std::vector<std::string> points;
    std::istringstream lines(mounts);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point;
        if (fields >> device >> point && device.compare(0, 5, "/dev/") == 0) {
            points.push_back(platform::decode_mount_escapes(point));
        }
    }
    return points;
}

std::string volume_label(const std::string& mounts, const std::string& by_label_folder,
                         const std::string& root) {
    namespace fs = std::filesystem;
    std::istringstream lines(mounts);
    std::string line;
    std::string device;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string dev, point;
        if (fields >> dev >> point && platform::decode_mount_escapes(point) == root) {
            device = platform::decode_mount_escapes(dev);
        }
    }
    if (device.empty()) {
        return std::string();
    }
    std::error_code ec;
    const fs::path wanted = fs::canonical(device, ec);
    if (ec) {
        return std::string();
    }
    for (fs::directory_iterator it(by_label_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code link_ec;
        if (fs::canonical(it->path(), link_ec) == wanted && !link_ec) {
            return decode_udev_escapes(it->path().filename().string());
        }
    }
    return std::string();
}

}  // namespace tarnix::core

void GetWindowsVersionName(CQB_WString& out) {
    GetWindowsVersionName(CQB_SystemInfo(), out);
}

void GetWindowsVersionName(const CQB_SystemInfo& info, CQB_WString& out) {
    std::wstring text = info.name;
    if (!info.edition.empty()) {
        text += L", " + info.edition;
    }
    if (!info.platform.empty()) {
        text += L", " + info.platform;
    }
    text += L", " + info.service_pack;
    text += info.is_64bit ? L", 64\n" : L", 32\n";
    out.Set(text.c_str());
}

int GetWindowsMajorVersion() {
    return CQB_SystemInfo().major_version;
}

int GetWindowsMinorVersion() {
    return CQB_SystemInfo().minor_version;
}

std::uint32_t GetCpuSpeedMhz() {
    bool ok = false;
    return tarnix::core::cpu_speed_mhz(tarnix::core::read_small_file("/proc/cpuinfo", ok));
}

std::uint64_t GetPhysicalMemoryMiB() {
    struct sysinfo info {};
    if (::sysinfo(&info) != 0 || info.mem_unit == 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit / (1024u * 1024u);
}

bool GetCurrentUserName(CQB_WString& out) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr ||
        found->pw_name == nullptr) {
        out.Set(L"");
        return false;
    }
    std::wstring name = utf8_or_ansi_to_wide(found->pw_name);
    if (name.size() > 256) {
        name.resize(256);
    }
    out.Set(name.c_str());
    return true;
}

namespace {
std::atomic<MonitorWorkAreaProvider> g_work_area_provider{nullptr};
}

void SetMonitorWorkAreaProvider(MonitorWorkAreaProvider provider) {
    g_work_area_provider = provider;
}

bool GetMonitorWorkArea(CQB_WorkArea& out, void* window) {
    const MonitorWorkAreaProvider provider = g_work_area_provider;
    return provider != nullptr && provider(window, out);
}

std::vector<std::wstring> ListLogicalDrives() {
    bool ok = false;
    std::vector<std::wstring> drives;
    for (const std::string& point : tarnix::core::block_device_mounts(
             tarnix::core::read_small_file("/proc/self/mounts", ok))) {
        drives.push_back(utf8_or_ansi_to_wide(point));
    }
    return drives;
}

std::wstring GetVolumeLabel(const std::wstring& root) {
    bool ok = false;
    const std::string mounts = tarnix::core::read_small_file("/proc/self/mounts", ok);
    std::wstring label = utf8_or_ansi_to_wide(tarnix::core::volume_label(
        mounts, "/dev/disk/by-label", tarnix::platform::wide_to_utf8(root.c_str())));
    if (label.size() > 260) {
        label.resize(260);
    }
    return label;
}

bool GetVolumeSpace(const std::wstring& root, std::uint64_t& total, std::uint64_t& free_bytes) {
    struct statvfs info {};
    if (::statvfs(tarnix::platform::wide_to_utf8(root.c_str()).c_str(), &info) != 0) {
        return false;
    }
    total = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
    free_bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    return true;
}

bool CheckInternetConnection(bool test_page) {
    return tarnix::core::check_internet_connection("/proc/net/route", "/proc/net/ipv6_route",
                                                   tarnix::core::kConnectivityTestUrl, test_page);
}

int GetRandomNumber() {
    static std::once_flag seeded;
    std::call_once(seeded, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });
    return std::rand() % 32768;
}
