// The Tablet Server dialog in the main window over a real app server: the start button's text,
// start, restart, stop, a start that fails, the settings and sealed password it stores, and a
// loopback client of the server the dialog started.
#include "ui/dialogs/options/tablet_server_dialog.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/net/local_network_server.h"
#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "cutting/drivers/local_network_jobs.h"
#include "platform/net/dns_sd.h"
#include "platform/net/sockets.h"
#include "platform/sys/files.h"
#include "platform/sys/prefs_store.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/dns_sd_publisher.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using TabletDialog = CQB_VemoWifiManagerDialog;

constexpr int kTabletConnectionCommand = 33405;
constexpr const char* kTabletEnvironment[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                              "XDG_CACHE_HOME"};

void tablet_press(HWND dialog, int item) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(dialog, item).value));
}

void tablet_post(HWND dialog, int item) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(dialog, item).value));
}

void tablet_check(HWND dialog, int item, bool on) {
    SendMessageW(GetDlgItem(dialog, item), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    tablet_press(dialog, item);
}

std::string tablet_frame(const std::string& name, const std::string& payload) {
    return "cmd:" + name + ";" + std::to_string(payload.size()) + ";" + payload;
}

std::string tablet_auth(std::int32_t code, const wchar_t* password) {
    CQB_VemoLocalNetworkCommand_Auth auth;
    EXPECT_TRUE(auth.MakeAnswer(CQB_WString(password), code));
    return tablet_frame("auth", auth.codeText + auth.answerText);
}

class TabletServer : public MainWindowTest {
protected:
    void SetUp() override {
        for (const char* name : kTabletEnvironment) {
            const char* value = std::getenv(name);
            saved_env_.emplace_back(value != nullptr, value != nullptr ? value : "");
        }
        temp_.mkdir("home");
        ::setenv("HOME", temp_.at("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", temp_.at("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", temp_.at("data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", temp_.at("cache").c_str(), 1);
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        window_->SetAppServerDnsSd(&dns_);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        for (std::size_t i = 0; i < std::size(kTabletEnvironment); ++i) {
            if (saved_env_[i].first) {
                ::setenv(kTabletEnvironment[i], saved_env_[i].second.c_str(), 1);
            } else {
                ::unsetenv(kTabletEnvironment[i]);
            }
        }
    }
    // The server made as the dialog would, listening on a free loopback port.
    CQB_LocalNetworkServerBonjour* make_server(std::uint16_t port = 0) {
        EXPECT_TRUE(window_->CreateLocalServer());
        auto* server = dynamic_cast<CQB_LocalNetworkServerBonjour*>(window_->GetLocalServer());
        EXPECT_TRUE(server);
        if (server != nullptr) {
            server->SetListenAddress("127.0.0.1", port);
        }
        return server;
    }
    bool published() const {
        const CQB_LocalNetworkServer* server = window_->GetLocalServer();
        return server != nullptr && server->IsPublished();
    }
    // Runs the dialog from its menu command; true when it ended inside the body or after it.
    void run_tablet(std::function<void(HWND)> body) {
        bool ran = false;
        ui_.run_steps({[&, body](HWND d) {
            ran = true;
            ASSERT_TRUE(dynamic_cast<TabletDialog*>(CQB_Dialog::FromHandle(d)));
            body(d);
        }});
        window_->OnCommand(kTabletConnectionCommand, nullptr);
        EXPECT_TRUE(ran);
    }
    void answer_box_then(std::wstring* text, std::function<void()> after) {
        ui_.when_active([this, text, after](HWND box) {
            *text = message_box_text(box);
            ui_.click(GetDlgItem(box, IDOK));
            ui_.when_idle(after);
        });
    }
    std::vector<std::uint8_t> preferences_file() {
        std::vector<std::uint8_t> bytes;
        const std::string path =
            platform::prefs_file_for_key(platform::PrefsRoot::kUser, kProgramSettingsKey);
        EXPECT_TRUE(platform::read_file(path, bytes, 1 << 20)) << path;
        return bytes;
    }

    TempFolder temp_;
    std::vector<std::pair<bool, std::string>> saved_env_;
    DnsSdPublisher publisher_;
    platform::DnsSd dns_{DnsSdPublisher::table()};
};

TEST_F(TabletServer, RunningServerShowsRestartAndRestartingStopsStartsAndCloses) {
    make_server();
    ASSERT_TRUE(window_->StartLocalServer());
    ASSERT_EQ(publisher_.registrations, 1);
    bool open_after = true;
    run_tablet([&](HWND d) {
        EXPECT_EQ(window_text(GetDlgItem(d, TabletDialog::kStart)), L"Restart Server");
        tablet_press(d, TabletDialog::kStart);
        open_after = IsWindowVisible(d);
    });
    EXPECT_FALSE(open_after);
    EXPECT_EQ(publisher_.registrations, 2);
    EXPECT_TRUE(published());
    // Opened again, it still says so.
    run_tablet([&](HWND d) {
        EXPECT_EQ(window_text(GetDlgItem(d, TabletDialog::kStart)), L"Restart Server");
        tablet_press(d, TabletDialog::kStop);
        EXPECT_EQ(window_text(GetDlgItem(d, TabletDialog::kStart)), L"Start Server");
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(published());
}

TEST_F(TabletServer, StopWithNoServerOnlySetsTheStartText) {
    ASSERT_EQ(window_->GetLocalServer(), nullptr);
    run_tablet([&](HWND d) {
        SetWindowTextW(GetDlgItem(d, TabletDialog::kStart), L"Restart Server");
        tablet_press(d, TabletDialog::kStop);
        EXPECT_EQ(window_text(GetDlgItem(d, TabletDialog::kStart)), L"Start Server");
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(window_->GetLocalServer(), nullptr);
}

// The port is held by the test: the start fails and the dialog stays as it was.
TEST_F(TabletServer, StartThatFailsLeavesTheDialogOpen) {
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(blocker, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length), 0);
    make_server(ntohs(address.sin_port));
    bool open_after = false;
    run_tablet([&](HWND d) {
        tablet_press(d, TabletDialog::kStart);
        open_after = IsWindowVisible(d);
        EXPECT_EQ(window_text(GetDlgItem(d, TabletDialog::kStart)), L"Start Server");
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    ::close(blocker);
    EXPECT_TRUE(open_after);
    EXPECT_FALSE(published());
}

TEST_F(TabletServer, RequiredPasswordIsStoredSealedAndRefusesAWrongAnswer) {
    CQB_LocalNetworkServerBonjour* server = make_server();
    ASSERT_TRUE(server);
    run_tablet([&](HWND d) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, TabletDialog::kPassword)));
        tablet_check(d, TabletDialog::kRequirePassword, true);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, TabletDialog::kPassword)));
        SetWindowTextW(GetDlgItem(d, TabletDialog::kPassword), L"secret12");
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(GetAppSettings().server_pass);
    EXPECT_STREQ(GetAppSettings().wifi_password.c_str(), L"secret12");
    const std::vector<std::uint8_t> file = preferences_file();
    const std::string clear = "secret12";
    std::vector<std::uint8_t> wide;
    for (const char c : clear) {
        wide.push_back(static_cast<std::uint8_t>(c));
        wide.push_back(0);
    }
    EXPECT_EQ(std::search(file.begin(), file.end(), clear.begin(), clear.end()), file.end());
    EXPECT_EQ(std::search(file.begin(), file.end(), wide.begin(), wide.end()), file.end());
    CQB_AppSettings loaded;
    ASSERT_TRUE(LoadAppSettings(loaded));
    EXPECT_STREQ(loaded.wifi_password.c_str(), L"secret12");

    // A client answering the code with another password does not pair; the right one does.
    ASSERT_TRUE(window_->StartLocalServer());
    int error = 0;
    const int fd = platform::connect_tcp("127.0.0.1", server->ListeningPort(), 2000, error);
    ASSERT_GE(fd, 0);
    tarnix::cutting::LocalNetworkJobs& jobs = window_->GetNetworkJobs();
    ui_.pump_until([&] {
        window_->PumpServerSockets();
        return jobs.ConnectionCount() == 1;
    });
    const std::int32_t code = jobs.ShownCode();
    const std::string wrong = tablet_auth(code, L"secret13");
    platform::send_bytes(fd, wrong.data(), wrong.size());
    ui_.pump_until([&] { return window_->PumpServerSockets() > 0; },
                   std::chrono::milliseconds(500));
    EXPECT_EQ(jobs.ShownCode(), code);
    ::close(fd);
    const int second = platform::connect_tcp("127.0.0.1", server->ListeningPort(), 2000, error);
    ASSERT_GE(second, 0);
    ui_.pump_until([&] {
        window_->PumpServerSockets();
        return jobs.ConnectionCount() >= 1 && jobs.ShownCode() == code;
    });
    const std::int32_t shown = jobs.ShownCode();
    const std::string right = tablet_auth(shown, L"secret12");
    platform::send_bytes(second, right.data(), right.size());
    EXPECT_TRUE(ui_.pump_until([&] {
        window_->PumpServerSockets();
        return jobs.ShownCode() != shown;
    }));
    ::close(second);
}

TEST_F(TabletServer, ShortPasswordIsRefusedWithTheMessageAndNothingStored) {
    std::wstring box;
    run_tablet([&](HWND d) {
        tablet_check(d, TabletDialog::kAutoStart, true);
        tablet_check(d, TabletDialog::kRequirePassword, true);
        SetWindowTextW(GetDlgItem(d, TabletDialog::kPassword), L"abc");
        answer_box_then(&box, [&, d] {
            EXPECT_TRUE(IsWindowVisible(d));
            tablet_check(d, TabletDialog::kRequirePassword, false);
            tablet_check(d, TabletDialog::kAutoStart, false);
            tablet_post(d, IDCANCEL);
        });
        tablet_post(d, TabletDialog::kStart);
    });
    EXPECT_EQ(box, CQB_WString(TabletDialog::kPasswordTooShortString).ToStdWString());
    EXPECT_FALSE(GetAppSettings().server_pass);
    EXPECT_TRUE(GetAppSettings().wifi_password.IsEmpty());
    EXPECT_FALSE(published());
}

TEST_F(TabletServer, AutoStartBoxIsStoredWhenTheDialogCloses) {
    for (const bool on : {true, false}) {
        run_tablet([&](HWND d) {
            tablet_check(d, TabletDialog::kAutoStart, on);
            SendMessageW(d, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(GetAppSettings().autostart_server, on);
        CQB_AppSettings loaded;
        ASSERT_TRUE(LoadAppSettings(loaded));
        EXPECT_EQ(loaded.autostart_server, on);
    }
}

TEST_F(TabletServer, StartedServerPublishesTheAppServiceAndTheDialogShowsTheCode) {
    CQB_LocalNetworkServerBonjour* server = make_server();
    ASSERT_TRUE(server);
    std::wstring shown;
    run_tablet([&](HWND d) {
        shown = window_text(GetDlgItem(d, TabletDialog::kPairingCode));
        tablet_press(d, TabletDialog::kStart);
    });
    ASSERT_TRUE(published());
    EXPECT_EQ(publisher_.registered_type, "_vemomobile._tcp");
    EXPECT_EQ(publisher_.registered_port, server->ListeningPort());
    wchar_t expected[16];
    std::swprintf(expected, 16, L"%04d", static_cast<int>(window_->GetNetworkJobs().ShownCode()));
    EXPECT_EQ(shown, expected);
    int error = 0;
    const int fd = platform::connect_tcp("127.0.0.1", publisher_.registered_port, 2000, error);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(ui_.pump_until([&] {
        window_->PumpServerSockets();
        return window_->GetNetworkJobs().ConnectionCount() == 1;
    }));
    ::close(fd);
}

}  // namespace
}  // namespace tarnix::test
