// The sign-in dialog against a loopback account server: refused texts, refused and accepted
// sign-ins, Cancel with a reply still coming, the library variant, the account pages, the server
// address setting, the start-up's kept sign-in, the download windows that ask for a sign-in, and
// the store window's sign-in again for the files its page downloaded.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/stored_sign_in.h"
#include "core/streams/base64.h"
#include "framework/controls/address_opener.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "platform/sys/secret_store.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "resources/command_ids.h"
#include "tests/library/download_folders.h"
#include "tests/support/https_test_limits.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/sign_in_payload.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tls_test_server.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "platform/backend_headless/recording_web_view.h"
#include "platform/win/paint.h"
#include "ui/account/sign_in_dialog.h"
#include "ui/account/store_dialog.h"
#include "ui/downloads/download_window.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/online_account_wiring.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Login = CQB_VemoPublishLoginDialog;

constexpr const char* kSignInPath = "/account/share/share_login.php";
constexpr const char* kSyncPath = "/account/share/share_sync_check.php";
// A successful sign-in reply: the account data of user 42.
constexpr const char* kAcceptedSignIn = "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB";

// The password a sign-in request carries.
std::string sign_in_test_password(const HttpTestRequest& request) {
    const std::string payload = sign_in_payload_of(request);
    const std::size_t from = payload.find(":s2@");
    const std::size_t to = payload.find(":s4@");
    return from != std::string::npos && to != std::string::npos && to > from
               ? payload.substr(from + 4, to - from - 4)
               : std::string();
}

// The account server: "secret" is the password it takes; a held server answers nothing until it
// is let go.
class SignInTestServer {
public:
    SignInTestServer() = default;
    ~SignInTestServer() { release(); }

    void hold() {
        std::lock_guard<std::mutex> guard(lock_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            held_ = false;
        }
        wake_.notify_all();
    }
    std::string answer(const HttpTestRequest& request) {
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait(guard, [this] { return !held_; });
        if (request.target == kSignInPath) {
            return LoopbackHttpServer::answer(
                200, sign_in_test_password(request) == "secret" ? kAcceptedSignIn : "14");
        }
        if (request.target == kSyncPath) {
            return LoopbackHttpServer::answer(200, "0");
        }
        return LoopbackHttpServer::answer(200, design);
    }

    std::string design = "design";

private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool held_ = false;
};

class SignInDialog : public MainWindowTest {
protected:
    void SetUp() override {
        auto secrets = std::make_unique<MemorySecretStore>();
        secrets_ = secrets.get();
        platform::set_secret_store(std::move(secrets));
        MainWindowTest::SetUp();
        library::SetAccountServerOrigin(server_.url(""));
        ui::InstallSignInDialogFactory();
    }
    void TearDown() override {
        answers_.release();
        MainWindowTest::TearDown();
        library::SetAccountServerOrigin("");
        platform::set_secret_store(nullptr);
    }

    CQB_VemoOnlineAccount& account(int kind) { return *window_->GetOnlineAccount(kind); }
    std::vector<HttpTestRequest> requests_to(const std::string& path) const {
        std::vector<HttpTestRequest> out;
        for (const HttpTestRequest& request : server_.requests()) {
            if (request.target == path) {
                out.push_back(request);
            }
        }
        return out;
    }
    // Runs the dialog of the account's kind; the steps act on it once it shows.
    INT_PTR run(int kind, UiHarness::Steps steps) {
        std::unique_ptr<CQB_VemoSignInWindow> made =
            account(kind).CreateSignInDialog(window_.get());
        dialog_.reset(dynamic_cast<Login*>(made.release()));
        EXPECT_NE(dialog_, nullptr);
        if (dialog_ == nullptr) {
            return -1;
        }
        results_.clear();
        dialog_->resultEvent.Subscribe([this](long result) { results_.push_back(result); });
        ui_.run_steps(std::move(steps));
        return dialog_->DoModal(nullptr, MAKEINTRESOURCEW(Login::kResource), window_->GetHwnd(),
                                Login::kDialogNumber);
    }
    static void type_into(HWND dialog, int item, const wchar_t* text) {
        SetWindowTextW(GetDlgItem(dialog, item), text);
    }
    static std::wstring text_of(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }
    static bool shown(HWND dialog, int item) {
        return (GetWindowLongW(GetDlgItem(dialog, item), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    void press(HWND dialog, int item) { ui_.click(GetDlgItem(dialog, item)); }
    // Waits inside a step until the dialog's sign-in has its answer.
    bool wait_for_answer() {
        return ui_.pump_until([this] { return dialog_ != nullptr && !dialog_->IsSigningIn(); });
    }

    MemorySecretStore* secrets_ = nullptr;
    SignInTestServer answers_;
    LoopbackHttpServer server_{[this](const HttpTestRequest& r) { return answers_.answer(r); }};
    std::unique_ptr<Login> dialog_;
    std::vector<long> results_;
};

TEST_F(SignInDialog, MissingTextsAreRefusedAndNothingIsSent) {
    MessageBoxAnswers boxes(ui_);
    const INT_PTR answer = run(CQB_VemoOnlineAccount::kStore, {
        [&](HWND dialog) {
            boxes.answer({IDOK});
            type_into(dialog, Login::kUserName, L"");
            press(dialog, Login::kSignIn);
        },
        [&](HWND dialog) {
            boxes.answer({IDOK});
            type_into(dialog, Login::kUserName, L"ann");
            press(dialog, Login::kSignIn);
        },
        [&](HWND dialog) { press(dialog, IDCANCEL); },
    });
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].caption, "Error");
    EXPECT_EQ(boxes.seen[0].text, "Please enter your username");
    EXPECT_EQ(boxes.seen[1].text, "Please enter your password");
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_EQ(results_, std::vector<long>{1001});
}

TEST_F(SignInDialog, ARefusedSignInLeavesTheDialogOpenWithItsTexts) {
    MessageBoxAnswers boxes(ui_);
    bool enabled_again = false;
    bool marquee_hidden = false;
    std::wstring kept_name;
    std::wstring kept_password;
    const INT_PTR answer = run(CQB_VemoOnlineAccount::kStore, {
        [&](HWND dialog) {
            EXPECT_FALSE(shown(dialog, Login::kProgress));
            EXPECT_FALSE(shown(dialog, Login::kStatus));
            boxes.answer({IDOK});
            type_into(dialog, Login::kUserName, L"ann");
            type_into(dialog, Login::kPassword, L"wrong");
            press(dialog, Login::kSignIn);
        },
        [&](HWND dialog) {
            ASSERT_TRUE(wait_for_answer());
            enabled_again = IsWindowEnabled(GetDlgItem(dialog, Login::kSignIn)) != FALSE;
            marquee_hidden = !shown(dialog, Login::kProgress) && !shown(dialog, Login::kStatus);
            kept_name = text_of(dialog, Login::kUserName);
            kept_password = text_of(dialog, Login::kPassword);
            press(dialog, IDCANCEL);
        },
    });
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Invalid Username/Password");
    EXPECT_TRUE(enabled_again);
    EXPECT_TRUE(marquee_hidden);
    EXPECT_EQ(kept_name, L"ann");
    EXPECT_EQ(kept_password, L"wrong");
    EXPECT_EQ(results_, (std::vector<long>{7, 1001}));
    EXPECT_EQ(requests_to(kSignInPath).size(), 1u);
}

TEST_F(SignInDialog, AGoodSignInKeepsThePasswordInTheKeyringOnly) {
    bool running_shown = false;
    const INT_PTR answer = run(CQB_VemoOnlineAccount::kStore, {
        [&](HWND dialog) {
            answers_.hold();
            type_into(dialog, Login::kUserName, L"ann");
            type_into(dialog, Login::kPassword, L"secret");
            press(dialog, Login::kSignIn);
        },
        [&](HWND dialog) {
            running_shown = shown(dialog, Login::kProgress) && shown(dialog, Login::kStatus) &&
                            !IsWindowEnabled(GetDlgItem(dialog, Login::kSignIn));
            answers_.release();
            ASSERT_TRUE(wait_for_answer());
        },
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(running_shown);
    EXPECT_EQ(results_, std::vector<long>{0});
    ASSERT_NE(dialog_, nullptr);
    // The dialog's copy of the password is gone once the request went.
    for (wchar_t c : dialog_->PasswordBuffer()) {
        ASSERT_EQ(c, L'\0');
    }
    EXPECT_TRUE(account(CQB_VemoOnlineAccount::kStore).GetSession().IsReady(0));
    bool kept = false;
    for (const auto& [name, secret] : secrets_->Secrets()) {
        kept = kept || secret == "secret";
    }
    EXPECT_TRUE(kept);
    CQB_StoredSignIn stored;
    ASSERT_TRUE(LoadStoredSignIn(CQB_VemoOnlineAccount::kStore, stored));
    EXPECT_EQ(stored.user_name.ToUtf8StdString(), "ann");
    // Neither the settings nor the request log hold the password.
    EXPECT_EQ(GetAppSettings().stoken.ToUtf8StdString().find("secret"), std::string::npos);
    CQB_VemoOnlineAccountSession& session = account(CQB_VemoOnlineAccount::kStore).GetSession();
    const CQB_FilePath& log = session.GetRequestLog().GetPath();
    if (!log.IsEmpty() && log.Exists()) {
        std::ifstream in(log.GetPathUtf8(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("secret"), std::string::npos);
    }
}

TEST_F(SignInDialog, CancelWhileASignInRunsIgnoresTheLateReply) {
    std::atomic<int> replies{0};
    CQB_VemoOnlineAccountSession& session = account(CQB_VemoOnlineAccount::kStore).GetSession();
    {
        std::lock_guard<std::recursive_mutex> hold(session.EventLock());
        session.EventSignIn.Subscribe([&replies](REQUEST_DATA*) { ++replies; });
    }
    const INT_PTR answer = run(CQB_VemoOnlineAccount::kStore, {
        [&](HWND dialog) {
            answers_.hold();
            type_into(dialog, Login::kUserName, L"ann");
            type_into(dialog, Login::kPassword, L"secret");
            press(dialog, Login::kSignIn);
        },
        [&](HWND dialog) {
            press(dialog, IDCANCEL);
        },
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(results_, std::vector<long>{1001});
    dialog_.reset();
    answers_.release();
    // The reply reaches only the test's own listener; the gone dialog is not touched.
    ASSERT_TRUE(ui_.pump_until([&] { return replies.load() == 1; }));
    ui_.pump();
    EXPECT_EQ(results_, std::vector<long>{1001});
    std::lock_guard<std::recursive_mutex> hold(session.EventLock());
    session.EventSignIn.ClearHandlers();
}

TEST_F(SignInDialog, TheLibraryVariantShowsItsNameAndSignsItsAccountIn) {
    GetAppSettings().share_username2.Set(L"libby");
    GetAppSettings().share_username.Set(L"storey");
    std::wstring shown_name;
    const INT_PTR answer = run(CQB_VemoOnlineAccount::kLibrary, {
        [&](HWND dialog) {
            shown_name = text_of(dialog, Login::kUserName);
            type_into(dialog, Login::kPassword, L"secret");
            press(dialog, Login::kSignIn);
            // The reply comes on the client's thread, in its own time: the dialog waits for it
            // here, not in a loop that counts a slow reply as never.
            ASSERT_TRUE(wait_for_answer());
        },
    });
    EXPECT_NE(dynamic_cast<CQB_VemoPublishLoginDialogVemo*>(dialog_.get()), nullptr);
    EXPECT_EQ(shown_name, L"libby");
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(account(CQB_VemoOnlineAccount::kLibrary).GetSession().IsReady(0));
    EXPECT_FALSE(account(CQB_VemoOnlineAccount::kStore).GetSession().IsReady(0));
}

TEST_F(SignInDialog, ThePagesLieUnderTheServerAddressSetting) {
    std::vector<std::wstring> opened;
    SetAddressOpener([&](const std::wstring& url) {
        opened.push_back(url);
        return true;
    });
    GetAppSettings().account_server.Set(CQB_WString::FromUtf8(server_.url("").c_str()).c_str());
    ui::ApplyAccountServerSetting(GetAppSettings());
    std::wstring name_page;
    std::wstring password_page;
    run(CQB_VemoOnlineAccount::kStore, {
        [&](HWND dialog) {
            name_page = dialog_->ForgotNameLink().Url();
            password_page = dialog_->ForgotPasswordLink().Url();
            press(dialog, Login::kSignUp);
        },
        [&](HWND dialog) { press(dialog, IDCANCEL); },
    });
    SetAddressOpener({});
    const std::wstring base = CQB_WString::FromUtf8(server_.url("").c_str()).ToStdWString();
    EXPECT_EQ(name_page, base + L"/account/forgotname.php");
    EXPECT_EQ(password_page, base + L"/account/forgotpass.php");
    EXPECT_EQ(opened, std::vector<std::wstring>{base + L"/account/signup/signup.php"});

    struct Case {
        const wchar_t* setting;
        std::string origin;
    };
    const Case cases[] = {
        {L"ftp://x", library::kAccountServerOrigin},
        {L"", library::kAccountServerOrigin},
        {L"http://example.org", library::kAccountServerOrigin},
        {L"https://shop.example.org/", "https://shop.example.org"},
    };
    for (const Case& c : cases) {
        GetAppSettings().account_server.Set(c.setting);
        ui::ApplyAccountServerSetting(GetAppSettings());
        EXPECT_EQ(library::AccountServerOrigin(), c.origin);
    }
    EXPECT_EQ(ui::AccountPageAddress("ftp://x", ui::kSignUpPage), L"");
}

TEST_F(SignInDialog, TheStartUpSendsTheKeptSignInThenTheSyncCheck) {
    const std::vector<std::uint8_t> record(kAcceptedSignIn, kAcceptedSignIn + 38);
    ASSERT_TRUE(SaveStoredSignIn(CQB_VemoOnlineAccount::kStore, CQB_WString(L"ann"),
                                 CQB_WString(L"secret"), &record));
    GetAppSettings().account_server.Set(CQB_WString::FromUtf8(server_.url("").c_str()).c_str());
    answers_.hold();
    ui::StartOnlineAccounts(*window_);
    // Back before the server answered: the window shows at once.
    EXPECT_TRUE(requests_to(kSyncPath).empty());
    answers_.release();
    ASSERT_TRUE(ui_.pump_until([&] { return requests_to(kSyncPath).size() == 1; }));
    ASSERT_EQ(requests_to(kSignInPath).size(), 1u);
    EXPECT_EQ(sign_in_test_password(requests_to(kSignInPath)[0]), "secret");
    EXPECT_EQ(requests_to(kSyncPath)[0].body, "v1=0");
}

TEST_F(SignInDialog, TheViewMenusNameTheSignedInStoreUser) {
    CQB_VemoMyLibraryDialog* library = ui::GetLibraryWindow(*window_);
    ASSERT_NE(library, nullptr);
    CQB_VemoMyLibraryViewUI* view = library->GetCurrentView();
    ASSERT_NE(view, nullptr);
    view->PrepareMenu();
    EXPECT_EQ(view->LoginText(), L"Login");
    std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
    request->runAsync = 0;
    ASSERT_TRUE(account(CQB_VemoOnlineAccount::kStore)
                    .GetSession()
                    .SignIn(CQB_WString(L"ann"), CQB_WString(L"secret"), request.get()));
    ASSERT_EQ(request->result, 0);
    view->PrepareMenu();
    EXPECT_EQ(view->LoginText(), L"Logout (ann)");
    // The login item signs the store account out.
    EXPECT_TRUE(view->OnMenuCommand(tarnix::cmd::kLibraryLogin));
    EXPECT_FALSE(account(CQB_VemoOnlineAccount::kStore).GetSession().IsReady(0));
    view->PrepareMenu();
    EXPECT_EQ(view->LoginText(), L"Login");
}

class SignInDownloads : public SignInDialog {
protected:
    void SetUp() override {
        SignInDialog::SetUp();
        tarnix::ui::CreateDownloadWindows(*window_, window_->GetHwnd());
        store_ = dynamic_cast<CQB_VemoDownloadManagerDialog*>(
            window_->GetPart(CQB_VemoWorkspacePartKind::kDownloadWindow));
        ASSERT_NE(store_, nullptr);
        store_->GetManager()->SetFolders(download_folders_in(temp_));
        account(CQB_VemoOnlineAccount::kStore)
            .GetSession()
            .SetCredentials(CQB_WString(L"ann"), CQB_WString(L"old"));
    }
    void drop_order() {
        temp_.write("shop.vemoorder",
                    "<reply><salesorder><file i='1' k='1' s='6' ft='vemo' c='c' n='Rose.vemo' "
                    "u='" + server_.url("/rose") + "'/></salesorder></reply>");
        window_->OnDropFile(CQB_FilePath(temp_.wat("shop.vemoorder")), 0, 0);
    }
    int rows() {
        return static_cast<int>(
            SendMessageW(store_->List().GetHwnd(), LVM_GETITEMCOUNT, 0, 0));
    }

    TempFolder temp_;
    CQB_VemoDownloadManagerDialog* store_ = nullptr;
};

TEST_F(SignInDownloads, AnOrderWaitsForTheUsersSignIn) {
    ui_.run_steps({[&](HWND dialog) {
        type_into(dialog, Login::kUserName, L"ann");
        type_into(dialog, Login::kPassword, L"secret");
        press(dialog, Login::kSignIn);
    }});
    drop_order();
    // The kept sign-in is refused, the dialog asks, and then the order is read.
    ASSERT_TRUE(ui_.pump_until([&] { return rows() == 1; }));
    EXPECT_EQ(store_->GetRememberedOrder(), nullptr);
    EXPECT_EQ(requests_to(kSignInPath).size(), 2u);
    EXPECT_TRUE(account(CQB_VemoOnlineAccount::kStore).GetSession().IsReady(0));
}

TEST_F(SignInDownloads, CancellingTheSignInClosesTheWindowAndForgetsTheOrder) {
    ui_.run_steps({[&](HWND dialog) { press(dialog, IDCANCEL); }});
    drop_order();
    ASSERT_TRUE(ui_.pump_until([&] { return store_->GetCloseResult() != 0; }));
    EXPECT_EQ(store_->GetCloseResult(), 2);
    EXPECT_EQ(store_->GetRememberedOrder(), nullptr);
    EXPECT_FALSE(IsWindowVisible(store_->GetHwnd()));
    EXPECT_EQ(rows(), 0);
}

TEST(SignInTls, TheSignInGoesToAnHttpsServerWithItsCertificateTrusted) {
    TlsTestServer server([](const HttpTestRequest& request) {
        return LoopbackHttpServer::answer(
            200, sign_in_test_password(request) == "secret" ? kAcceptedSignIn : "14");
    });
    ASSERT_TRUE(server.ok());
    HttpsTestLimits trust({&server});
    library::SetAccountServerOrigin(server.origin());
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kLibrary);
    struct Case {
        const wchar_t* password;
        std::int32_t result;
    };
    for (const Case& c : {Case{L"wrong", 7}, Case{L"secret", 0}}) {
        std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
        request->runAsync = 0;
        ASSERT_TRUE(account.GetSession().SignIn(CQB_WString(L"ann"), CQB_WString(c.password),
                                                request.get()));
        EXPECT_EQ(request->result, c.result);
    }
    library::SetAccountServerOrigin("");
}

// Lets a held server go after two seconds at the latest, so that a run whose UI thread waits
// for the reply ends all the same; `fired` tells whether it had to.
class HoldLimit {
public:
    explicit HoldLimit(SignInTestServer& server)
        : thread_([this, &server] {
              {
                  std::unique_lock<std::mutex> guard(lock_);
                  fired_ = !wake_.wait_for(guard, std::chrono::seconds(2),
                                           [this] { return stopped_; });
              }
              server.release();
          }) {}
    ~HoldLimit() { stop(); }
    // Lets the server go now.
    void stop() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stopped_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    bool fired() {
        std::lock_guard<std::mutex> guard(lock_);
        return fired_;
    }

private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// Files the store's page downloaded while the store session was not ready: the store window
// signs in again on its worker.
class StoreSignInAgain : public SignInDownloads {
protected:
    static constexpr int kGetShapes = 33309;

    void SetUp() override {
        SignInDownloads::SetUp();
        account(CQB_VemoOnlineAccount::kStore)
            .GetSession()
            .SetCredentials(CQB_WString(L"ann"), CQB_WString(L"secret"));
        temp_.write("home.html", "<p>home</p>");
        ui::SetStoreHomeAddress(CQB_WebBrowserControl::FileAddress(temp_.wat("home.html")));
        SendMessageW(window_->GetHwnd(), WM_COMMAND, kGetShapes, 0);
        ui_.pump();
        store_window_ = window_->GetStoreWindow();
        ASSERT_NE(store_window_, nullptr);
    }
    void TearDown() override {
        answers_.release();
        SignInDownloads::TearDown();
        ui::SetStoreHomeAddress({});
    }
    // A design file the page finished downloading.
    CQB_FilePath page_file(const std::string& name) {
        std::ifstream in(TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo", std::ios::binary);
        temp_.write(name, std::string(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()));
        return CQB_FilePath(temp_.wat(name));
    }
    platform::RecordingWebView* page() {
        const CQB_WtlWebBrowserControl* host = store_window_->Browser().GetHost();
        return host ? dynamic_cast<platform::RecordingWebView*>(host->GetWebView()) : nullptr;
    }

    CQB_VemoStoreDialog* store_window_ = nullptr;
};

TEST_F(StoreSignInAgain, TheWindowsGoOnDuringTheSignInAndEveryWaitingFileIsFiledOnce) {
    ASSERT_NE(page(), nullptr);
    const std::size_t sent = requests_to(kSignInPath).size();
    answers_.hold();
    HoldLimit limit(answers_);
    store_window_->OnPageDownloadFinished(page_file("Rose.vemo"));
    ASSERT_TRUE(ui_.pump_until([&] { return requests_to(kSignInPath).size() == sent + 1; }));
    // While the server holds its answer: the store window handles a posted message, the main
    // window paints, a second download waits with the first and closing the store window only
    // hides it.
    const int reloads = page()->reloads();
    PostMessageW(store_window_->GetHwnd(), WM_COMMAND, CQB_VemoStoreDialog::kRefresh, 0);
    EXPECT_TRUE(ui_.pump_until([&] { return page()->reloads() == reloads + 1; }));
    InvalidateRect(window_->GetHwnd(), nullptr, FALSE);
    EXPECT_TRUE(ui_.pump_until([&] { return !GetUpdateRect(window_->GetHwnd(), nullptr, FALSE); }));
    store_window_->OnPageDownloadFinished(page_file("Tulip.vemo"));
    EXPECT_EQ(store_window_->PendingFileCount(), 2u);
    SendMessageW(store_window_->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(store_window_->GetHwnd()));
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(limit.fired()) << "the UI thread waited for the server";
    limit.stop();

    ASSERT_TRUE(ui_.pump_until([&] { return rows() == 2; }));
    ui_.pump();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(store_->GetManager()->ItemCount(), 2u);
    EXPECT_TRUE(temp_.exists("Design Downloads/Rose.vemo"));
    EXPECT_TRUE(temp_.exists("Design Downloads/Tulip.vemo"));
    EXPECT_EQ(store_window_->PendingFileCount(), 0u);
    EXPECT_FALSE(store_window_->IsSigningInAgain());
    EXPECT_EQ(requests_to(kSignInPath).size(), sent + 1);
}

TEST_F(StoreSignInAgain, ARefusedSignInAgainOpensTheSignInDialog) {
    account(CQB_VemoOnlineAccount::kStore)
        .GetSession()
        .SetCredentials(CQB_WString(L"ann"), CQB_WString(L"old"));
    std::wstring caption;
    ui_.run_steps({[&](HWND dialog) {
        caption = window_text(dialog);
        press(dialog, IDCANCEL);
    }});
    store_window_->OnPageDownloadFinished(page_file("Rose.vemo"));
    ASSERT_TRUE(ui_.pump_until([&] { return !caption.empty(); }));
    EXPECT_EQ(caption, L"Sign In Online");
    EXPECT_EQ(rows(), 0);
    // Given up, the file waits for the next sign-in.
    EXPECT_EQ(store_window_->PendingFileCount(), 1u);
}

}  // namespace
}  // namespace tarnix::test
