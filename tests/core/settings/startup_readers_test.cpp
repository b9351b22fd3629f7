// The installer file, the configuration file and the version check of start-up.
#include "core/settings/startup_readers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "tests/support/loopback_http_server.h"

namespace tarnix::test {
namespace {

bool read_installer(const std::string& xml) {
    return ReadInstallerData(xml.data(), xml.size());
}

TEST(StartupReaders, InstallerFile) {
    struct Case {
        std::string xml;
        bool result;
        std::int32_t kind;
        std::int32_t units;  // -1: unchanged
    };
    const Case cases[] = {
        {R"(<vemo_install bundle="tarnix" units="mm"/>)", true, 7, 1},
        {R"(<vemo_install bundle="Tarnix" units="cm"/>)", true, 0, 2},
        {R"(<vemo_install bundle="craft" units="in"/>)", true, 6, 0},
        {R"(<vemo_install units="MM"/>)", true, 0, -1},
        {R"(<other bundle="tarnix" units="mm"/>)", true, 0, -1},
        {R"(<vemo_install bundle="tarnix")", false, 0, -1},
        {"", false, 0, -1},
    };
    for (const Case& c : cases) {
        edition_kind = 3;
        installer_units = 9;
        EXPECT_EQ(read_installer(c.xml), c.result) << c.xml;
        EXPECT_EQ(edition_kind, c.kind) << c.xml;
        EXPECT_EQ(installer_units, c.units < 0 ? 9 : c.units) << c.xml;
    }
    installer_units = 0;
    installer_mat_width = installer_mat_height = 0;
    EXPECT_TRUE(read_installer(R"(<vemo_install mat="a3"/>)"));
    EXPECT_EQ(installer_mat_width, 16540);
    EXPECT_EQ(installer_mat_height, 11690);
    EXPECT_FALSE(ReadInstallerFile(CQB_FilePath(L"/nonexistent/Installer.xml")));
}

TEST(StartupReaders, ConfigurationFile) {
    struct Case {
        std::string xml;
        std::int32_t minor, major;
        double scale;
    };
    const Case cases[] = {
        {R"(<vemo_config><grid dark="30"/></vemo_config>)", 70, 62, 0},
        {R"(<vemo_config><grid dark="150"/></vemo_config>)", 0, 0, 0},
        {R"(<vemo_config><grid dark="-20"/></vemo_config>)", 100, 92, 0},
        {R"(<vemo_config><grid dark="0x1e"/></vemo_config>)", 70, 62, 0},
        {R"(<vemo_config><uiscale tool="3"/></vemo_config>)", 0, 0, 2.0},
        {R"(<vemo_config><uiscale tool="0.1"/></vemo_config>)", 0, 0, 0.5},
        {R"(<vemo_config><uiscale tool="nan"/></vemo_config>)", 0, 0, 0.5},
    };
    for (const Case& c : cases) {
        GetVemoConfigValues() = {};
        std::uint8_t flags[3] = {0, 0, 0};
        EXPECT_TRUE(ReadConfigData(flags, c.xml.data(), c.xml.size())) << c.xml;
        EXPECT_EQ(GetVemoConfigValues().grid_grey_minor, c.minor) << c.xml;
        EXPECT_EQ(GetVemoConfigValues().grid_grey_major, c.major) << c.xml;
        EXPECT_DOUBLE_EQ(GetVemoConfigValues().tool_ui_scale, c.scale) << c.xml;
    }
    GetVemoConfigValues() = {};
    GetAppSettings().scale_stroke = false;
    std::uint8_t flags[3] = {0, 1, 0};
    const std::string all = R"(<vemo_config><webad test="TRUE"/><export_svg units="true"/>
        <ser2net enable="True"/><stroke scale="true"/><unknown/></vemo_config>)";
    EXPECT_TRUE(ReadConfigData(flags, all.data(), all.size()));
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1) << "an absent attribute changes nothing";
    EXPECT_EQ(flags[2], 1);
    EXPECT_TRUE(GetVemoConfigValues().serial_over_network);
    EXPECT_TRUE(GetAppSettings().scale_stroke);
    GetAppSettings().scale_stroke = false;
    const std::string bad = "<vemo_config><grid dark=\"30\">";
    EXPECT_FALSE(ReadConfigData(flags, bad.data(), bad.size()));
    const std::string huge(kMaxStartupFileBytes + 1, ' ');
    EXPECT_FALSE(ReadConfigData(flags, huge.data(), huge.size())) << "size is bounded";
}

TEST(StartupReaders, VersionReplies) {
    struct Case {
        const char* reply;
        bool parsed;
        std::int32_t major, minor;
        bool offered;
    };
    const Case cases[] = {
        {"5.31", true, 5, 31, true},  {"6.0", true, 6, 0, false},  {"5.30", true, 5, 30, false},
        {"5", false, 0, 0, false},    {"..5..29", true, 5, 29, false}, {"", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        CQB_VersionCheck v;
        EXPECT_EQ(ParseVersionReply(c.reply, std::strlen(c.reply), v.major, v.minor), c.parsed)
            << c.reply;
        if (c.parsed) {
            EXPECT_EQ(v.major, c.major);
            EXPECT_EQ(v.minor, c.minor);
        }
        EXPECT_EQ(IsUpdateOffered(v), c.offered) << c.reply;
    }
}

class UpdateServiceTest : public ::testing::Test {
protected:
    void TearDown() override { GetUpdateService() = {}; }
};

TEST_F(UpdateServiceTest, AsksTheServiceAndReadsItsReply) {
    std::string asked;
    LoopbackHttpServer server([&](const HttpTestRequest& r) {
        asked = r.target;
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n5.31");
    });
    CQB_UpdateService& service = GetUpdateService();
    service.scheme = "http";
    service.host = "127.0.0.1:" + std::to_string(server.port());
    service.connected = [] { return true; };
    CQB_VersionCheck v;
    ASSERT_TRUE(CheckForUpdate(v));
    EXPECT_EQ(asked, "/swupdate/swvers.php?pcd=7117");
    EXPECT_EQ(v.major, 5);
    EXPECT_EQ(v.minor, 31);
    EXPECT_TRUE(IsUpdateOffered(v));

    service.connected = [] { return false; };
    EXPECT_FALSE(CheckForUpdate(v)) << "no connection";
    service.host.clear();
    service.connected = [] { return true; };
    EXPECT_FALSE(CheckForUpdate(v)) << "no service configured";
}

TEST_F(UpdateServiceTest, AServerThatNeverAnswersEndsAtTheTimeOut) {
    // A listening socket nobody accepts from: the connection is queued, the TLS handshake
    // never gets an answer.
    SilentLoopbackListener listener;
    ASSERT_NO_FATAL_FAILURE(listener.open());
    CQB_UpdateService& service = GetUpdateService();
    service.host = "127.0.0.1:" + std::to_string(listener.port());
    service.connected = [] { return true; };
    service.total_timeout_ms = 300;
    CQB_VersionCheck v;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CheckForUpdate(v));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20))
        << "start-up goes on";
    EXPECT_EQ(v.url.ToUtf8StdString().rfind("https://", 0), 0u) << "asked over TLS";
}

}  // namespace
}  // namespace tarnix::test
