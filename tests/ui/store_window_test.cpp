// The store window in the main window: opened once from its command on the start page, its
// buttons driving the page, closing that only hides it, keys that reach the page first, the
// layout, the preview that hides it, the page's downloads and the sign-in path of a downloaded
// file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/controls/address_opener.h"
#include "framework/dialogs/progress_window.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "platform/backend_headless/recording_web_view.h"
#include "platform/res/dialog_template.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/library/download_folders.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/main_window_test.h"
#include "ui/account/store_account_link.h"
#include "ui/account/store_dialog.h"
#include "ui/downloads/download_window.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using platform::RecordingWebView;
using Store = CQB_VemoStoreDialog;

constexpr int kGetShapes = 33309;

// Records what the store window asks of the store account.
class FakeStoreAccount : public ui::StoreAccountLink {
public:
    std::wstring SignInPayload() override { return payload; }
    long SignInAgainNow(const CQB_FilePath& file) override {
        signed_in_with.push_back(file.GetPathUtf8());
        return sign_in_result;
    }
    void ShowSignIn(std::function<void(long)> done) override { sign_in_done = std::move(done); }
    bool FileDownload(const CQB_FilePath& file) override {
        filed.push_back(file.GetPathUtf8());
        return true;
    }

    std::wstring payload;
    long sign_in_result = 0;
    std::vector<std::string> signed_in_with;
    std::function<void(long)> sign_in_done;
    std::vector<std::string> filed;
};

class StoreWindow : public MainWindowTest {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CACHE_HOME");
        if (old != nullptr) {
            saved_cache_ = old;
        }
        setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
        MainWindowTest::SetUp();
        temp_.write("home.html", "<p>home</p>");
        temp_.write("rose.html", "<p>rose</p>");
        home_ = CQB_WebBrowserControl::FileAddress(temp_.wat("home.html"));
        rose_ = CQB_WebBrowserControl::FileAddress(temp_.wat("rose.html"));
        ui::SetStoreHomeAddress(home_);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ui::SetStoreHomeAddress({});
        if (saved_cache_.empty()) {
            unsetenv("XDG_CACHE_HOME");
        } else {
            setenv("XDG_CACHE_HOME", saved_cache_.c_str(), 1);
        }
    }

    // Window > Store..., as the menu item sends it.
    Store* open() {
        SendMessageW(window_->GetHwnd(), WM_COMMAND, kGetShapes, 0);
        ui_.pump();
        return window_->GetStoreWindow();
    }
    RecordingWebView* page() {
        const CQB_WtlWebBrowserControl* host = window_->GetStoreWindow()->Browser().GetHost();
        return host ? dynamic_cast<RecordingWebView*>(host->GetWebView()) : nullptr;
    }
    void press(int id) {
        ui_.click(GetDlgItem(window_->GetStoreWindow()->GetHwnd(), id));
        ui_.pump();
    }
    RECT browser_rect() {
        RECT r{};
        window_->GetStoreWindow()->Browser().GetHost()->GetRectInParent(&r);
        return r;
    }
    void size_window(int width, int height) {
        SetWindowPos(window_->GetStoreWindow()->GetHwnd(), HWND(), 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER);
        ui_.pump();
    }

    TempFolder cache_;
    TempFolder temp_;
    std::string saved_cache_;
    std::wstring home_;
    std::wstring rose_;
};

TEST_F(StoreWindow, OpensOnceOnTheStartPage) {
    EXPECT_EQ(window_->GetStoreWindow(), nullptr);
    Store* store = open();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(IsWindow(store->GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(store->GetHwnd()));
    EXPECT_EQ(GetWindow(store->GetHwnd(), GW_OWNER), window_->GetHwnd());
    EXPECT_EQ(window_text(store->GetHwnd()), L"Store");
    RECT frame{};
    GetWindowRect(store->GetHwnd(), &frame);
    EXPECT_EQ(frame.right - frame.left, 950);
    EXPECT_EQ(frame.bottom - frame.top, 600);
    EXPECT_EQ(store->GetHomePageAddress().ToStdWString(), home_);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->navigations(), std::vector<std::wstring>{home_});
    // The download's status text and bar wait hidden; the page's downloads get their folder.
    EXPECT_FALSE(IsWindowVisible(store->StatusText().GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(store->ProgressBar().GetHwnd()));
    EXPECT_TRUE(store->Browser().GetDownloadFolder().Exists());
    EXPECT_EQ(store->Browser().GetDownloadFolder().GetFileName(), L"_Downloads");
    EXPECT_EQ(Store::Current(), store);
    EXPECT_EQ(Store::CurrentWindow(), store->GetHwnd());

    // The factory's own form is a second window, 840 pixels wide, that the caller owns.
    std::unique_ptr<Store> made(window_->CreateStoreDialog());
    ASSERT_NE(made, nullptr);
    GetWindowRect(made->GetHwnd(), &frame);
    EXPECT_EQ(frame.right - frame.left, 840);
    EXPECT_TRUE(IsWindowVisible(made->GetHwnd()));
}

TEST_F(StoreWindow, ButtonsDriveThePage) {
    Store* store = open();
    ASSERT_NE(store, nullptr);
    RecordingWebView* view = page();
    ASSERT_NE(view, nullptr);
    view->click_link(rose_);  // the page follows its own link
    ASSERT_EQ(view->address(), rose_);

    press(Store::kBack);
    EXPECT_EQ(view->address(), home_);
    press(Store::kForward);
    EXPECT_EQ(view->address(), rose_);
    press(Store::kRefresh);
    EXPECT_EQ(view->reloads(), 1);
    EXPECT_EQ(view->address(), rose_);
    press(Store::kHome);
    EXPECT_EQ(view->address(), home_);
    EXPECT_EQ(view->back_count(), 2);
}

TEST_F(StoreWindow, ClosingOnlyHidesAndTheSamePageComesBack) {
    Store* store = open();
    ASSERT_NE(store, nullptr);
    const HWND hwnd = store->GetHwnd();
    page()->navigate(rose_);
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    ui_.pump();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindowVisible(hwnd));

    EXPECT_EQ(open(), store);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(page()->address(), rose_);
    EXPECT_EQ(page()->navigations().size(), 2u) << "no new navigation";
    EXPECT_EQ(page()->reloads(), 0);
}

TEST_F(StoreWindow, KeysForThePageReachItBeforeTheWindow) {
    Store* store = open();
    ASSERT_NE(store, nullptr);
    const HWND host = store->Browser().GetHost()->GetHostHwnd();
    struct Case {
        const char* name;
        HWND active;
        WPARAM key;
        bool blanked;
    };
    const Case cases[] = {
        {"Tab on the page", store->GetHwnd(), VK_TAB, true},
        {"Backspace on the page", store->GetHwnd(), VK_BACK, true},
        {"Delete on the page", store->GetHwnd(), VK_DELETE, true},
        {"Left on the page", store->GetHwnd(), VK_LEFT, true},
        {"a letter goes on to the page", store->GetHwnd(), 'A', false},
        {"the store window not active", window_->GetHwnd(), VK_TAB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetActiveWindow(c.active);
        ASSERT_EQ(GetActiveWindow(), c.active);
        MSG msg{};
        msg.hwnd = host;
        msg.message = WM_KEYDOWN;
        msg.wParam = c.key;
        Store::MessageHookProc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&msg));
        EXPECT_EQ(msg.message == 0, c.blanked);
    }
    // Keys for the window's own buttons are left to the window.
    SetActiveWindow(store->GetHwnd());
    MSG button_key{};
    button_key.hwnd = GetDlgItem(store->GetHwnd(), Store::kBack);
    button_key.message = WM_KEYDOWN;
    button_key.wParam = VK_TAB;
    Store::MessageHookProc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&button_key));
    EXPECT_EQ(button_key.message, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(StoreWindow, ThePageGrowsWithTheWindowButNeverBelowItsFirstSize) {
    Store* store = open();
    ASSERT_NE(store, nullptr);
    size_window(20, 20);
    const RECT first = browser_rect();
    EXPECT_GT(first.right - first.left, 0);
    size_window(10, 10);
    EXPECT_EQ(browser_rect().right - browser_rect().left, first.right - first.left);
    EXPECT_EQ(browser_rect().bottom - browser_rect().top, first.bottom - first.top);
    size_window(950, 600);
    const RECT big = browser_rect();
    size_window(1050, 650);
    EXPECT_EQ(browser_rect().right - browser_rect().left, big.right - big.left + 100);
    EXPECT_EQ(browser_rect().bottom - browser_rect().top, big.bottom - big.top + 50);
    EXPECT_EQ(browser_rect().left, big.left);
    EXPECT_EQ(browser_rect().top, big.top);
}

TEST_F(StoreWindow, ThePreviewHidesItAndShowsItAgain) {
    Store* store = open();
    ASSERT_NE(store, nullptr);
    window_->EnterPreviewMode(false);
    EXPECT_TRUE(window_->GetPreviewHiddenWindows() & 2u);
    EXPECT_FALSE(IsWindowVisible(store->GetHwnd()));
    window_->LeavePreviewMode(true);
    EXPECT_TRUE(IsWindowVisible(store->GetHwnd()));

    // A hidden store window stays hidden through a preview.
    store->Show(false);
    window_->EnterPreviewMode(false);
    EXPECT_FALSE(window_->GetPreviewHiddenWindows() & 2u);
    window_->LeavePreviewMode(true);
    EXPECT_FALSE(IsWindowVisible(store->GetHwnd()));
}

TEST_F(StoreWindow, APageDownloadKeepsOneItemWhileItRunsThenFilesIt) {
    // Signed in: the finished file goes straight into the library.
    window_->GetOnlineAccount(CQB_VemoOnlineAccount::kStore)->GetSession().GetHttpClient();
    tarnix::ui::CreateDownloadWindows(*window_, window_->GetHwnd());
    auto* downloads = dynamic_cast<CQB_VemoDownloadManagerDialog*>(
        window_->GetPart(CQB_VemoWorkspacePartKind::kDownloadWindow));
    ASSERT_NE(downloads, nullptr);
    downloads->GetManager()->SetFolders(download_folders_in(temp_));
    Store* store = open();
    ASSERT_NE(store, nullptr);
    auto* host = dynamic_cast<CQB_VemoStoreWtlWebBrowserControl*>(store->Browser().GetHost());
    ASSERT_NE(host, nullptr);
    RecordingWebView* view = page();
    const platform::WebDownloadId id =
        view->begin_download(L"http://127.0.0.1/rose", "attachment; filename=\"Rose.vemo\"", 4);
    ASSERT_NE(id, 0u);
    view->receive(id, "rose");
    ASSERT_NE(host->GetCurrentItem(), nullptr);
    EXPECT_EQ(host->GetCurrentItem()->GetName().ToStdWString(), L"Rose.vemo");
    EXPECT_EQ(host->GetCurrentItem()->GetFilePath().GetPathUtf8(), view->download_path(id));
    view->end_download(id, true);
    EXPECT_EQ(host->GetCurrentItem(), nullptr);
    EXPECT_FALSE(IsWindowVisible(store->StatusText().GetHwnd()));
    // The store account is asked on the window's worker first.
    ASSERT_TRUE(ui_.pump_until([&] { return !store->IsSigningInAgain(); }));
    downloads->DeliverReports();
    // Filed through the store account into the design downloads, and listed as finished.
    EXPECT_TRUE(IsWindowVisible(downloads->GetHwnd()));
    ASSERT_EQ(downloads->GetManager()->ItemCount(), 1u);
    const CQB_VemoDownloadManagerItem* item = downloads->GetManager()->ItemAt(0);
    EXPECT_EQ(item->GetName().ToStdWString(), L"Rose.vemo");
    EXPECT_EQ(item->GetState(), CQB_VemoDownloadManagerItem::kFinished);
    EXPECT_EQ(temp_.read("Design Downloads/Rose.vemo"), "rose");
    EXPECT_EQ(downloads->List().GetItemCount(), 1);
}

TEST_F(StoreWindow, ADownloadedFileWaitsForTheSignIn) {
    FakeStoreAccount account;
    account.payload = L"v1=abc";
    window_->SetStoreAccountLink(&account);
    Store* store = open();
    ASSERT_NE(store, nullptr);
    // The sign-in never rides in the page's address.
    EXPECT_EQ(page()->navigations(), std::vector<std::wstring>{home_});

    struct Case {
        const char* name;
        long sign_in;
        bool asks;
    };
    for (const Case c : {Case{"signed in", 0, false}, Case{"must sign in", 7, true},
                         Case{"no connection", 6, false}}) {
        SCOPED_TRACE(c.name);
        account.sign_in_result = c.sign_in;
        account.filed.clear();
        account.sign_in_done = nullptr;
        store->SetPendingFile(CQB_FilePath(temp_.wat("Rose.vemo")));
        CQB_DialogWorkerThreadParams params;
        store->WorkerThreadRun(&params);
        EXPECT_EQ(params.result, c.sign_in);
        store->WorkerThreadDone(&params);
        EXPECT_EQ(account.sign_in_done != nullptr, c.asks);
        if (c.asks) {
            EXPECT_TRUE(account.filed.empty());
            ASSERT_NE(store->GetPendingFile(), nullptr);
            account.sign_in_done(0);
        }
        EXPECT_EQ(account.filed, std::vector<std::string>{temp_.at("Rose.vemo")});
        EXPECT_EQ(store->GetPendingFile(), nullptr);
    }
    // A sign-in the user gives up keeps the file waiting.
    account.sign_in_result = 7;
    account.filed.clear();
    store->SetPendingFile(CQB_FilePath(temp_.wat("Rose.vemo")));
    CQB_DialogWorkerThreadParams params;
    store->WorkerThreadRun(&params);
    store->WorkerThreadDone(&params);
    account.sign_in_done(2);
    EXPECT_TRUE(account.filed.empty());
    EXPECT_NE(store->GetPendingFile(), nullptr);
    window_->SetStoreAccountLink(nullptr);
}

TEST(StoreAllowList, TheStoreTheStartPageAndItsFolder) {
    const std::string store = "https://store.example.com:443";
    struct Case {
        const wchar_t* home;
        std::vector<std::string> origins;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {L"https://store.example.com/store2.php?v2=2", {store}, {}},
        {L"http://127.0.0.1:8080/page", {store, "http://127.0.0.1:8080"}, {}},
        {L"file:///tmp/my%20pages/home.html", {store}, {"/tmp/my pages"}},
        {L"", {store}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(res::to_utf8(c.home));
        const platform::WebNavigationAllowList list = ui::StoreNavigationAllowList(c.home);
        EXPECT_EQ(list.origins, c.origins);
        EXPECT_EQ(list.file_folders, c.folders);
    }
    EXPECT_EQ(ui::StoreWindowTitle(L"Store", L"https://Shop.Example.com:8443/x"),
              L"Store - shop.example.com");
    EXPECT_EQ(ui::StoreWindowTitle(L"Store", L"file:///tmp/home.html"), L"Store");
    EXPECT_EQ(ui::StoreWindowTitle(L"Store", L""), L"Store");
}

TEST_F(StoreWindow, ThePageKeepsToItsListAndTheCaptionShowsItsHost) {
    std::vector<std::wstring> opened;
    SetAddressOpener([&](const std::wstring& url) {
        opened.push_back(url);
        return true;
    });
    Store* store = open();
    ASSERT_NE(store, nullptr);
    RecordingWebView* view = page();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->allow_list(), nullptr);
    EXPECT_EQ(view->allow_list()->file_folders, std::vector<std::string>{temp_.path()});
    EXPECT_EQ(window_text(store->GetHwnd()), L"Store");
    store->Browser().GetHost()->Navigate(L"https://store.example.com/item?id=4");
    ui_.pump();
    EXPECT_EQ(window_text(store->GetHwnd()), L"Store - store.example.com");

    // A link away: asked, and opened in the desktop's browser on Yes only.
    std::vector<std::wstring> asked;
    for (int answer : {IDYES, IDNO}) {
        ui_.when_active([&, answer](HWND box) {
            asked.push_back(message_box_text(box));
            ui_.click(GetDlgItem(box, answer));
        });
        view->refuse_navigation(L"https://pay.example.net/checkout", true);
        ui_.pump();
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find(L"https://pay.example.net/checkout"), std::wstring::npos);
    EXPECT_EQ(opened, std::vector<std::wstring>{L"https://pay.example.net/checkout"});
    // A script's navigation is refused without a question.
    view->refuse_navigation(L"https://elsewhere.example/", false);
    ui_.pump();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(opened.size(), 1u);
    SetAddressOpener({});
}

}  // namespace
}  // namespace tarnix::test
