// The store's connection check and the store page's sign-in against a loopback account server:
// a refused and an answered check, the page opened with the session as a cookie and never with
// the credentials in its address, a store address that is not a secure one, and File's Login....
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/app_settings.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "platform/backend_headless/recording_web_view.h"
#include "platform/sys/secret_store.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/sign_in_payload.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "ui/account/sign_in_dialog.h"
#include "ui/account/store_dialog.h"
#include "ui/account/store_session.h"
#include "ui/mainwindow/online_account_wiring.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr const char* kStoreSignInPath = "/account/share/share_login.php";
constexpr const char* kStoreToken = "T0k-42.x";

class StoreSession : public MainWindowTest {
protected:
    void SetUp() override {
        platform::set_secret_store(std::make_unique<MemorySecretStore>());
        MainWindowTest::SetUp();
        library::SetAccountServerOrigin(server_.url(""));
        GetAppSettings().account_server.Set(CQB_WString::FromUtf8(server_.url("").c_str()).c_str());
        ui::InstallSignInDialogFactory();
        home_ = CQB_WString::FromUtf8(server_.url("/store2.php?v2=2").c_str()).ToStdWString();
        ui::SetStoreHomeAddress(home_);
    }
    void TearDown() override {
        ui::StopOnlineAccounts(*window_);
        MainWindowTest::TearDown();
        ui::SetStoreHomeAddress({});
        library::SetAccountServerOrigin("");
        platform::set_secret_store(nullptr);
    }

    CQB_VemoOnlineAccountSession& store_session() {
        return window_->GetOnlineAccount(CQB_VemoOnlineAccount::kStore)->GetSession();
    }
    platform::RecordingWebView* store_page() {
        CQB_VemoStoreDialog* store = window_->GetStoreWindow();
        const CQB_WtlWebBrowserControl* host = store ? store->Browser().GetHost() : nullptr;
        return host ? dynamic_cast<platform::RecordingWebView*>(host->GetWebView()) : nullptr;
    }
    std::size_t sign_ins_seen() const {
        std::size_t n = 0;
        for (const HttpTestRequest& request : server_.requests()) {
            n += request.target == kStoreSignInPath ? 1 : 0;
        }
        return n;
    }

    // A held sign-in is answered once released, so a test can look at the request in flight;
    // the bound keeps a failed test from hanging the server's end.
    void hold_sign_ins(bool held) {
        {
            std::lock_guard<std::mutex> lock(gate_mutex_);
            sign_ins_held_ = held;
        }
        gate_.notify_all();
    }

    std::mutex gate_mutex_;
    std::condition_variable gate_;
    bool sign_ins_held_ = false;
    LoopbackHttpServer server_{[this](const HttpTestRequest& request) {
        if (request.target == kStoreSignInPath) {
            {
                std::unique_lock<std::mutex> lock(gate_mutex_);
                gate_.wait_for(lock, std::chrono::seconds(10), [this] { return !sign_ins_held_; });
            }
            const bool right = request.method == "POST" &&
                               sign_in_payload_of(request).find(":s2@secret:") !=
                                   std::string::npos;
            return LoopbackHttpServer::answer(
                200, right ? std::string("uid=ann-7;num=42;key=QUJDRA==;exp=AQAB;tok=") + kStoreToken
                           : std::string("14"));
        }
        return LoopbackHttpServer::answer(200, "<p>store</p>");
    }};
    std::wstring home_;
};

TEST_F(StoreSession, TheConnectionCheckIsRefusedOrAnsweredOnTheWindowsThread) {
    struct Case {
        const char* name;
        const wchar_t* user;
        bool sent;
        long result;
    };
    // The server answers "14" to an unusable sign-in: the account's code 7.
    for (const Case c : {Case{"no sign-in held", L"", false, ui::kStoreSessionRefused},
                         Case{"answered with code 7", L"ann", true, 7}}) {
        SCOPED_TRACE(c.name);
        CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
        CQB_VemoOnlineAccountSession& session = account.GetSession();
        session.SetCredentials(CQB_WString(c.user), CQB_WString(L"pw"));
        std::vector<long> answered;
        std::thread::id answered_on;
        ui::StoreSessionConnection connection(session, [&](const ui::StoreSessionRecord& record) {
            answered.push_back(record.result);
            answered_on = std::this_thread::get_id();
        });
        ui::StoreSessionRecord record;
        const std::size_t seen_before = sign_ins_seen();
        hold_sign_ins(true);
        EXPECT_EQ(connection.Connect(record), c.sent);
        if (c.sent) {
            // The handler stays on the session while the request is on its way.
            EXPECT_EQ(session.EventSignInAgain.HandlerCount(), 1u);
            hold_sign_ins(false);
            ASSERT_TRUE(ui_.pump_until([&] { return !answered.empty(); }));
            EXPECT_EQ(answered, std::vector<long>{c.result});
            EXPECT_EQ(answered_on, std::this_thread::get_id());
            EXPECT_EQ(sign_ins_seen(), seen_before + 1);
        } else {
            hold_sign_ins(false);
            EXPECT_EQ(record.result, c.result);
            EXPECT_TRUE(answered.empty());
            EXPECT_EQ(sign_ins_seen(), seen_before);
        }
        EXPECT_EQ(session.EventSignInAgain.HandlerCount(), 0u);
        EXPECT_FALSE(connection.IsConnecting());
    }

    // The main window's answer: the code in an error box, no store; 0 opens it.
    MessageBoxAnswers boxes(ui_);
    boxes.answer({IDOK});
    ui::StoreSessionRecord failed;
    failed.result = 7;
    window_->OnStoreSessionResult(failed);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, "Error");
    EXPECT_EQ(boxes.seen[0].text, "Connection failed: 7");
    EXPECT_EQ(window_->GetStoreWindow(), nullptr);
    window_->OnStoreSessionResult(ui::StoreSessionRecord{});
    ASSERT_NE(window_->GetStoreWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window_->GetStoreWindow()->GetHwnd()));
}

TEST_F(StoreSession, TheStorePageGetsTheSessionAsACookieAndNoCredentials) {
    ui::StartOnlineAccounts(*window_);
    store_session().SetCredentials(CQB_WString(L"ann"), CQB_WString(L"secret"));
    SendMessageW(window_->GetHwnd(), WM_COMMAND, tarnix::cmd::kFileShareAndGetShapesGetShapes, 0);
    ASSERT_TRUE(ui_.pump_until([&] { return store_page() != nullptr; }));
    platform::RecordingWebView* page = store_page();
    EXPECT_EQ(page->navigations(), std::vector<std::wstring>{home_});
    for (const std::wstring& address : page->navigations()) {
        EXPECT_EQ(address.find(L"ann"), std::wstring::npos);
        EXPECT_EQ(address.find(L"secret"), std::wstring::npos);
        EXPECT_EQ(address.find(L"v1="), std::wstring::npos);
    }
    ASSERT_EQ(page->cookies().size(), 1u);
    EXPECT_EQ(page->cookies()[0].address, home_);
    EXPECT_EQ(page->cookies()[0].name, ui::kStoreSessionCookie);
    EXPECT_EQ(page->cookies()[0].value, kStoreToken);
    // The credentials went in the body of a POST, before the page was asked for.
    const std::vector<HttpTestRequest> seen = server_.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, kStoreSignInPath);
    EXPECT_EQ(seen[0].body.rfind("v1=", 0), 0u);
}

TEST_F(StoreSession, AStoreAddressThatIsNotSecureIsRefusedUnsent) {
    ui::StartOnlineAccounts(*window_);
    store_session().SetCredentials(CQB_WString(L"ann"), CQB_WString(L"secret"));
    for (const wchar_t* address : {L"http://store.example.com/store2.php?v2=2",
                                   L"ftp://127.0.0.1/store", L"javascript:alert(1)"}) {
        SCOPED_TRACE(CQB_WString(address).ToUtf8StdString());
        EXPECT_FALSE(ui::StoreAddressAccepted(address));
    }
    ui::SetStoreHomeAddress(L"http://store.example.com/store2.php?v2=2");
    SendMessageW(window_->GetHwnd(), WM_COMMAND, tarnix::cmd::kFileShareAndGetShapesGetShapes, 0);
    ui_.pump();
    platform::RecordingWebView* page = store_page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->navigations().empty());
    EXPECT_TRUE(page->cookies().empty());
    EXPECT_NE(page->html().find(L"not a secure (https) one"), std::wstring::npos);
    // The home button keeps to it as well.
    ui_.click(GetDlgItem(window_->GetStoreWindow()->GetHwnd(), CQB_VemoStoreDialog::kHome));
    ui_.pump();
    EXPECT_TRUE(page->navigations().empty());
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(StoreSession, LoginOpensTheLibraryAccountsSignInWithoutOwner) {
    GetAppSettings().share_username.Set(L"sam");
    GetAppSettings().share_username2.Set(L"libby");
    std::wstring caption;
    std::wstring user;
    HWND owner = HWND();
    bool seen = false;
    ui_.run_steps({[&](HWND dialog) {
        seen = true;
        caption = window_text(dialog);
        owner = GetWindow(dialog, GW_OWNER);
        user = window_text(GetDlgItem(dialog, CQB_VemoPublishLoginDialog::kUserName));
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    SendMessageW(window_->GetHwnd(), WM_COMMAND, tarnix::cmd::kFileShareAndGetShapesLogin, 0);
    ASSERT_TRUE(seen);
    EXPECT_EQ(caption, L"Sign In Online");
    EXPECT_EQ(owner, HWND());
    // The library account's dialog: it shows the library account's kept name.
    EXPECT_EQ(user, L"libby");
    EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace tarnix::test
