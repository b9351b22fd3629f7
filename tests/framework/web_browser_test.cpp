// The hosted web page control over the recording web view: placement, navigation, clicks,
// history and downloads into the program's temporary folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/program_folders.h"
#include "framework/controls/address_opener.h"
#include "framework/controls/view_controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/backend_headless/recording_web_view.h"
#include "platform/win/message.h"
#include "tests/framework/download_probe.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;
using namespace ::win;
using platform::RecordingWebView;
using platform::WebDownloadId;

constexpr int kPageDialog = 404;
constexpr int kPlaceholder = 50;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WebBrowserTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        const char* old = std::getenv("XDG_CACHE_HOME");
        had_cache_ = old != nullptr;
        if (had_cache_) {
            saved_cache_ = old;
        }
        setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
        SetAddressOpener([this](const std::wstring& url) {
            opened_.push_back(url);
            return true;
        });
        CQB_WtlWebBrowserControl::ResetCacheFileCounter();
        ASSERT_TRUE(dialog_.CreateModeless(nullptr, MAKEINTRESOURCEW(kPageDialog), HWND(),
                                           kPageDialog));
        ShowWindow(dialog_.GetHwnd(), SW_SHOW);
    }
    void TearDown() override {
        SetAddressOpener({});
        if (had_cache_) {
            setenv("XDG_CACHE_HOME", saved_cache_.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
        FrameworkTest::TearDown();
    }

    static RecordingWebView* recorder(const CQB_WebBrowserControl& control) {
        return control.GetHost()
                   ? dynamic_cast<RecordingWebView*>(control.GetHost()->GetWebView())
                   : nullptr;
    }
    // Attaches the control to the dialog's placeholder; its recording view, or null.
    RecordingWebView* attach(CQB_WebBrowserControl& control) {
        return control.AttachToDialogItem(kPlaceholder, dialog_.GetHwnd(), kPageDialog)
                   ? recorder(control)
                   : nullptr;
    }

    std::string cache_folder() const { return cache_.path() + "/Holvane/_tarnix2"; }

    // Every regular file under the program's folders in the user's cache home (libraries such
    // as fontconfig keep their own caches beside them), or under the whole cache home.
    std::vector<std::string> files_in_cache(bool program_only = true) const {
        std::vector<std::string> out;
        const std::string root = program_only ? cache_.path() + "/Holvane" : cache_.path();
        if (!fs::exists(root)) {
            return out;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                out.push_back(entry.path().string());
            }
        }
        return out;
    }

    TempFolder cache_;
    bool had_cache_ = false;
    std::string saved_cache_;
    CQB_Dialog dialog_;
    std::vector<std::wstring> opened_;
};

TEST_F(WebBrowserTest, HostTakesThePlaceholdersPlaceAndShowsThePage) {
    HWND item = GetDlgItem(dialog_.GetHwnd(), kPlaceholder);
    RECT expected{};
    GetWindowRect(item, &expected);
    MapWindowPoints(HWND(), dialog_.GetHwnd(), reinterpret_cast<POINT*>(&expected), 2);

    CQB_WebBrowserControl browser;
    ASSERT_TRUE(browser.AttachToDialogItem(kPlaceholder, dialog_.GetHwnd(), kPageDialog));
    EXPECT_FALSE(IsWindow(item));
    // The host answers to the item's id in its place.
    EXPECT_EQ(GetDlgItem(dialog_.GetHwnd(), kPlaceholder), browser.GetHost()->GetHostHwnd());
    RecordingWebView* page = recorder(browser);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui_.backend().web_views_made(), 1);
    ui_.pump();

    RECT in_parent{};
    ASSERT_TRUE(browser.GetRectInParent(&in_parent));
    EXPECT_EQ(in_parent.left, expected.left);
    EXPECT_EQ(in_parent.top, expected.top);
    EXPECT_EQ(in_parent.right, expected.right);
    EXPECT_EQ(in_parent.bottom, expected.bottom);
    // The page lies over the host, in the top-level's client coordinates.
    EXPECT_EQ(page->rect().left, expected.left);
    EXPECT_EQ(page->rect().top, expected.top);
    EXPECT_EQ(page->rect().right, expected.right);
    EXPECT_TRUE(page->visible());

    // Resizing keeps the host where it is; hiding the control hides the page.
    ASSERT_TRUE(browser.SetRect(CQB_Rect{0, 0, 100, 60}));
    EXPECT_EQ(page->rect().left, expected.left);
    EXPECT_EQ(page->rect().right - page->rect().left, 100);
    EXPECT_EQ(page->rect().bottom - page->rect().top, 60);
    SetWindowPos(browser.GetHost()->GetHostHwnd(), HWND(), 5, 7, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(page->rect().left, 5);
    EXPECT_EQ(page->rect().top, 7);
    EXPECT_TRUE(browser.Show(false));
    EXPECT_FALSE(page->visible());
    EXPECT_TRUE(browser.Show(true));
    EXPECT_TRUE(page->visible());
}

TEST_F(WebBrowserTest, NavigateToFileMakesAFileAddress) {
    CQB_WebBrowserControl browser;
    RecordingWebView* page = attach(browser);
    ASSERT_NE(page, nullptr);
    browser.NavigateToFile(L"/a/b.html");
    ASSERT_EQ(page->navigations().size(), 1u);
    EXPECT_EQ(page->navigations()[0], L"file:///a/b.html");

    struct Case {
        std::wstring path;
        std::wstring address;
    };
    const Case cases[] = {
        {L"/a/b.html", L"file:///a/b.html"},
        {L"/help/page one.html", L"file:///help/page%20one.html"},
        {L"/x/#1?.html", L"file:///x/%231%3F.html"},
        {L"/d/\u00e9.html", L"file:///d/%C3%A9.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_WebBrowserControl::FileAddress(c.path), c.address);
    }
}

TEST_F(WebBrowserTest, LinkClicksOpenWebAddressesOutsideAndNeverNavigate) {
    CQB_WebBrowserControl browser;
    browser.SetListenToEvents(true);
    ASSERT_TRUE(browser.AttachToDialogItem(kPlaceholder, dialog_.GetHwnd(), kPageDialog));
    RecordingWebView* page = recorder(browser);
    ASSERT_NE(page, nullptr);
    browser.NavigateToFile(L"/pages/start.html");

    struct Case {
        std::wstring href;
        bool readable;
        std::vector<std::wstring> opened;
    };
    const std::wstring long_address = L"https://example.com/" + std::wstring(3000, L'a');
    const Case cases[] = {
        {L"http://example.com/shop", true, {L"http://example.com/shop"}},
        {L"HTTPS://example.com/a?b=c", true, {L"HTTPS://example.com/a?b=c"}},
        {L"mailto:help@example.com", true, {L"mailto:help@example.com"}},
        {L"", true, {}},
        {L"", false, {}},
        {L"file:///etc/passwd", true, {}},
        {L"javascript:alert(1)", true, {}},
        {L"http://example.com/a b", true, {}},
        {long_address, true, {long_address.substr(0, 2048)}},
    };
    for (const Case& c : cases) {
        opened_.clear();
        EXPECT_FALSE(page->click_link(c.href, c.readable)) << res::to_utf8(c.href.substr(0, 40));
        EXPECT_EQ(opened_, c.opened) << res::to_utf8(c.href.substr(0, 40));
        EXPECT_EQ(page->address(), L"file:///pages/start.html");
    }
    EXPECT_EQ(page->navigations().size(), 1u);
}

TEST_F(WebBrowserTest, WithoutListeningClicksStayInThePage) {
    CQB_WebBrowserControl browser;
    RecordingWebView* page = attach(browser);
    ASSERT_NE(page, nullptr);
    browser.NavigateToFile(L"/pages/start.html");
    EXPECT_TRUE(page->click_link(L"file:///pages/next.html", true));
    EXPECT_EQ(page->address(), L"file:///pages/next.html");
    EXPECT_TRUE(opened_.empty());
}

TEST_F(WebBrowserTest, ClearBackHistory) {
    CQB_WebBrowserControl browser;
    RecordingWebView* page = attach(browser);
    ASSERT_NE(page, nullptr);
    CQB_WtlWebBrowserControl* host = browser.GetHost();
    EXPECT_TRUE(host->ClearBackHistory());
    browser.NavigateToFile(L"/a.html");
    EXPECT_TRUE(host->ClearBackHistory());
    browser.NavigateToFile(L"/b.html");
    browser.NavigateToFile(L"/c.html");
    EXPECT_EQ(page->back_count(), 2);
    // Entries were there: they go, and the answer says some were.
    EXPECT_FALSE(host->ClearBackHistory());
    EXPECT_EQ(page->back_count(), 0);
    EXPECT_EQ(page->address(), L"file:///c.html");
    EXPECT_FALSE(page->go_back());
    EXPECT_TRUE(host->ClearBackHistory());
}

struct NameCase {
    std::string disposition;
    std::wstring suggested;
};

TEST_F(WebBrowserTest, DownloadsLandInNumberedCacheFilesWithTheSuggestedName) {
    std::vector<DownloadEvent> events;
    DownloadProbe browser(&events);
    RecordingWebView* page = attach(browser);
    ASSERT_NE(page, nullptr);

    const NameCase cases[] = {
        {"attachment; filename=\"design.zip\"", L"design.zip"},
        {"attachment; filename=\"a b.svg\"; size=12", L"a b.svg"},
        {"attachment; filename=plain.svg", L"plain.svg"},
        {"attachment; filename=\"../../x.svg\"", L"x.svg"},
        {"attachment; filename=\"a/b\"", L"b"},
        {"attachment; filename=\"..\"", L""},
        {"attachment", L""},
        {"", L""},
    };
    int number = 0;
    for (const NameCase& c : cases) {
        ++number;
        events.clear();
        WebDownloadId id = page->begin_download(L"http://example.com/get", c.disposition, 6);
        ASSERT_NE(id, 0u) << c.disposition;
        EXPECT_EQ(browser.GetHost()->GetDownloadCount(), 1u);
        const std::string expected_path =
            cache_folder() + "/_dlcache_" + std::to_string(number) + ".bin";
        EXPECT_EQ(page->download_path(id), expected_path);
        page->receive(id, "abc");
        page->receive(id, "def");
        page->end_download(id, true);
        EXPECT_EQ(read_file(expected_path), "abcdef");
        EXPECT_EQ(browser.GetHost()->GetDownloadCount(), 0u);

        ASSERT_EQ(events.size(), 4u) << c.disposition;
        EXPECT_EQ(events[0].what, "begin");
        EXPECT_EQ(events[0].suggested, c.suggested) << c.disposition;
        EXPECT_EQ(events[0].so_far, 3u);
        EXPECT_EQ(events[1].what, "progress");
        EXPECT_EQ(events[2].what, "progress");
        EXPECT_EQ(events[2].so_far, 6u);
        EXPECT_EQ(events[3].what, "stopped");
        EXPECT_EQ(events[3].result, CQB_WtlWebBrowserControl::kOk);
    }
    // Nothing was written outside the program's temporary folder, whatever the server named.
    for (const std::string& file : files_in_cache()) {
        EXPECT_EQ(file.rfind(cache_folder() + "/_dlcache_", 0), 0u) << file;
    }
    for (const std::string& file : files_in_cache(false)) {
        const std::string name = fs::path(file).filename().string();
        for (const char* suggested : {"design.zip", "a b.svg", "plain.svg", "x.svg", "b"}) {
            EXPECT_NE(name, suggested) << file;
        }
    }
}

TEST_F(WebBrowserTest, AStaleCacheFileIsReplacedByTheNewDownloadOnly) {
    std::vector<DownloadEvent> events;
    DownloadProbe browser(&events);
    RecordingWebView* page = attach(browser);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(EnsureProgramTempFolder());
    {
        std::ofstream stale(cache_folder() + "/_dlcache_1.bin");
        stale << "left by an earlier run";
    }
    WebDownloadId id = page->begin_download(L"http://example.com/get", "", 0);
    ASSERT_NE(id, 0u);
    page->receive(id, "new");
    page->end_download(id, true);
    EXPECT_EQ(read_file(cache_folder() + "/_dlcache_1.bin"), "new");
}

TEST_F(WebBrowserTest, FailedDownloadStopsWithAFailureAndDropsItsRecord) {
    std::vector<DownloadEvent> events;
    DownloadProbe browser(&events);
    RecordingWebView* page = attach(browser);
    ASSERT_NE(page, nullptr);
    WebDownloadId id = page->begin_download(L"http://example.com/get", "", 10);
    ASSERT_NE(id, 0u);
    page->receive(id, "abc");
    page->end_download(id, false);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().what, "stopped");
    EXPECT_EQ(events.back().result, CQB_WtlWebBrowserControl::kDownloadFailure);
    EXPECT_EQ(browser.GetHost()->GetDownloadCount(), 0u);
}

TEST_F(WebBrowserTest, WithoutTakingDownloadsThePageGetsNoFile) {
    CQB_WebBrowserControl browser;
    RecordingWebView* page = attach(browser);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->begin_download(L"http://example.com/get", "", 3), 0u);
    EXPECT_TRUE(files_in_cache().empty());
}

TEST_F(WebBrowserTest, DestroyingTheControlCancelsItsDownloadsQuietly) {
    std::vector<DownloadEvent> events;
    std::string path;
    WebDownloadId id = 0;
    {
        DownloadProbe browser(&events);
        ASSERT_TRUE(browser.AttachToDialogItem(kPlaceholder, dialog_.GetHwnd(), kPageDialog));
        RecordingWebView* page = recorder(browser);
        ASSERT_NE(page, nullptr);
        id = page->begin_download(L"http://example.com/big", "", 1000);
        ASSERT_NE(id, 0u);
        path = page->download_path(id);
        page->receive(id, "part");
        events.clear();
    }
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(ui_.backend().cancelled_downloads().size(), 1u);
    EXPECT_EQ(ui_.backend().cancelled_downloads()[0], id);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(WebBrowserTest, WithoutWebViewsALinkOpensThePageInTheBrowser) {
    ui_.backend().set_web_views(false);
    CQB_WebBrowserControl browser;
    ASSERT_TRUE(browser.AttachToDialogItem(kPlaceholder, dialog_.GetHwnd(), kPageDialog));
    CQB_ControlStaticLink* link = browser.GetFallbackLink();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(IsWindowVisible(link->GetHwnd()));
    EXPECT_EQ(text_of(link->GetHwnd()), L"Open this page in your web browser");
    EXPECT_EQ(browser.GetHost()->GetWebView(), nullptr);

    browser.GetHost()->Navigate(L"https://example.com/store");
    ui_.click(link->GetHwnd());
    ui_.pump();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], L"https://example.com/store");

    browser.NavigateToFile(L"/help/start.html");
    link->Click();
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[1], L"file:///help/start.html");

    browser.GetHost()->Navigate(L"javascript:alert(1)");
    link->Click();
    EXPECT_EQ(opened_.size(), 2u);
    EXPECT_TRUE(browser.Show(false));
    EXPECT_FALSE(IsWindowVisible(link->GetHwnd()));
}

}  // namespace
}  // namespace tarnix::test
