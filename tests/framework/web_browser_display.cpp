// The hosted web page under an X server: the page over its host, moved and hidden with it, a
// clicked link handed to the opener, and downloads from a loopback server into cache files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/controls/address_opener.h"
#include "framework/controls/view_controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "platform/backend_gdk/gdk_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/download_probe.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_resources.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kPageDialog = 404;
constexpr int kPlaceholder = 50;
constexpr unsigned kPageColour = 0x20C040;
constexpr unsigned kLinkColour = 0x2040C0;

void pump_once() {
    MSG msg;
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void pump_for(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        pump_once();
    }
}

// Pumps until done() holds or the time is up; answers done().
[[maybe_unused]] bool pump_until(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
        pump_once();
    }
    return done();
}

[[maybe_unused]] bool near(unsigned rgb, unsigned expected) {
    for (int shift : {16, 8, 0}) {
        int a = static_cast<int>((rgb >> shift) & 0xFF);
        int b = static_cast<int>((expected >> shift) & 0xFF);
        if (a - b > 8 || b - a > 8) {
            return false;
        }
    }
    return true;
}

[[maybe_unused]] unsigned face_colour() {
    DWORD c = GetSysColor(COLOR_BTNFACE);  // 0x00BBGGRR
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The colour at a point of the dialog's client area, read from the X server.
[[maybe_unused]] unsigned pixel_at(HWND dialog, POINT client) {
    ClientToScreen(dialog, &client);
    unsigned rgb = 0;
    EXPECT_TRUE(platform::x_read_pixel(client, &rgb));
    return rgb;
}

[[maybe_unused]] std::wstring wide(const std::string& text) {
    std::wstring out;
    res::from_utf8(text, &out);
    return out;
}

[[maybe_unused]] std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The GDK backend and the test dialogs for the test's life.
class WebBrowserDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        std::string error;
        auto backend = platform::create_gdk_backend(&error);
        ASSERT_TRUE(backend) << error;
        platform::set_backend(std::move(backend));
        module_ = load_framework_test_resources(&error);
        ASSERT_TRUE(module_) << error;
        platform::set_program_module(module_);
    }
    void TearDown() override {
        platform::set_program_module(HINSTANCE());
        if (module_) {
            platform::free_resource_module(module_);
        }
        platform::set_backend(nullptr);
    }
    HINSTANCE module_;
};

#if TARNIX_WITH_WEBKIT

TEST_F(WebBrowserDisplay, PageShowsOverItsHostFollowsItAndHandsLinksAndDownloadsOn) {
    TempFolder cache;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    std::vector<std::wstring> opened;
    SetAddressOpener([&](const std::wstring& url) {
        opened.push_back(url);
        return true;
    });
    CQB_WtlWebBrowserControl::ResetCacheFileCounter();

    TempFolder pages;
    pages.write("page.html",
                "<html><head><title>ready</title></head>"
                "<body style=\"margin:0;background:#20c040\">"
                "<a href=\"http://example.invalid/shop\" style=\"position:absolute;left:10px;"
                "top:10px;width:60px;height:30px;display:block;background:#2040c0\"></a>"
                "</body></html>");
    LoopbackHttpServer server([](const HttpTestRequest& request) {
        if (request.target == "/one") {
            return LoopbackHttpServer::answer(
                200, "first file bytes",
                "Content-Type: application/octet-stream\r\n"
                "Content-Disposition: attachment; filename=\"design.zip\"\r\n");
        }
        return LoopbackHttpServer::answer(200, std::string("second\0file", 11),
                                          "Content-Type: application/octet-stream\r\n");
    });

    {
        CQB_Dialog dialog;
        ASSERT_TRUE(dialog.CreateModeless(nullptr, MAKEINTRESOURCEW(kPageDialog), HWND(),
                                          kPageDialog));
        HWND top = dialog.GetHwnd();
        ShowWindow(top, SW_SHOW);
        std::vector<DownloadEvent> events;
        DownloadProbe browser(&events);
        browser.SetListenToEvents(true);
        ASSERT_TRUE(browser.AttachToDialogItem(kPlaceholder, top, kPageDialog));
        CQB_WtlWebBrowserControl* host = browser.GetHost();
        platform::WebView* view = host->GetWebView();
        ASSERT_NE(view, nullptr);
        browser.NavigateToFile(pages.wat("page.html"));
        ASSERT_TRUE(pump_until([&] { return view->title() == L"ready"; }, 20000));

        RECT r{};
        ASSERT_TRUE(browser.GetRectInParent(&r));
        const POINT inside{r.left + 120, r.top + 60};
        const POINT link{r.left + 40, r.top + 25};
        const POINT outside{r.right + 8, r.top + 20};
        ASSERT_TRUE(pump_until([&] { return near(pixel_at(top, inside), kPageColour); }, 10000))
            << std::hex << pixel_at(top, inside);
        EXPECT_TRUE(near(pixel_at(top, link), kLinkColour)) << std::hex << pixel_at(top, link);
        EXPECT_TRUE(near(pixel_at(top, outside), face_colour()))
            << std::hex << pixel_at(top, outside);

        // Moved right: the page follows, the dialog face shows where it began.
        SetWindowPos(host->GetHostHwnd(), HWND(), r.left + 60, r.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const POINT moved{r.right + 40, r.top + 60};
        const POINT left_behind{r.left + 20, r.top + 60};
        EXPECT_TRUE(pump_until([&] { return near(pixel_at(top, moved), kPageColour); }, 5000))
            << std::hex << pixel_at(top, moved);
        EXPECT_TRUE(pump_until([&] { return near(pixel_at(top, left_behind), face_colour()); },
                               5000))
            << std::hex << pixel_at(top, left_behind);
        ShowWindow(host->GetHostHwnd(), SW_HIDE);
        EXPECT_TRUE(pump_until([&] { return near(pixel_at(top, moved), face_colour()); }, 5000))
            << std::hex << pixel_at(top, moved);
        SetWindowPos(host->GetHostHwnd(), HWND(), r.left, r.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(host->GetHostHwnd(), SW_SHOW);
        ASSERT_TRUE(pump_until([&] { return near(pixel_at(top, inside), kPageColour); }, 5000));

        // The link: handed to the opener, the page stays.
        pump_for(200);
        ASSERT_TRUE(platform::x_click(top, link, 1));
        EXPECT_TRUE(pump_until([&] { return !opened.empty(); }, 5000));
        pump_for(300);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], L"http://example.invalid/shop");
        EXPECT_EQ(view->address(), CQB_WebBrowserControl::FileAddress(pages.wat("page.html")));
        EXPECT_TRUE(near(pixel_at(top, inside), kPageColour));

        // WebKit cannot drop back entries: a fresh view takes the page over, in the same place.
        pages.write("second.html",
                    "<html><head><title>second</title></head>"
                    "<body style=\"margin:0;background:#20c040\"></body></html>");
        browser.NavigateToFile(pages.wat("second.html"));
        ASSERT_TRUE(pump_until([&] { return view->title() == L"second"; }, 20000));
        EXPECT_EQ(view->back_count(), 1);
        EXPECT_FALSE(host->ClearBackHistory());
        EXPECT_EQ(view->back_count(), 0);
        EXPECT_TRUE(host->ClearBackHistory());
        ASSERT_TRUE(pump_until([&] { return view->title() == L"second"; }, 20000));
        EXPECT_EQ(view->address(), CQB_WebBrowserControl::FileAddress(pages.wat("second.html")));
        EXPECT_TRUE(pump_until([&] { return near(pixel_at(top, inside), kPageColour); }, 5000));
        EXPECT_FALSE(view->go_back());

        // Two downloads: one the page is sent to, one asked for directly.
        host->Navigate(wide(server.url("/one")));
        ASSERT_TRUE(pump_until([&] { return browser.Only("stopped").size() == 1; }, 20000));
        EXPECT_NE(view->download(wide(server.url("/two"))), 0u);
        ASSERT_TRUE(pump_until([&] { return browser.Only("stopped").size() == 2; }, 20000));
        const std::string folder = cache.path() + "/Holvane/_tarnix2/";
        const std::vector<DownloadEvent> begun = browser.Only("begin");
        const std::vector<DownloadEvent> stopped = browser.Only("stopped");
        ASSERT_EQ(begun.size(), 2u);
        EXPECT_EQ(begun[0].suggested, L"design.zip");
        EXPECT_EQ(begun[0].target, folder + "_dlcache_1.bin");
        EXPECT_EQ(begun[1].suggested, L"");
        EXPECT_EQ(begun[1].target, folder + "_dlcache_2.bin");
        EXPECT_EQ(stopped[0].result, CQB_WtlWebBrowserControl::kOk);
        EXPECT_EQ(stopped[1].result, CQB_WtlWebBrowserControl::kOk);
        EXPECT_EQ(read_file(folder + "_dlcache_1.bin"), "first file bytes");
        EXPECT_EQ(read_file(folder + "_dlcache_2.bin"), std::string("second\0file", 11));
        EXPECT_EQ(host->GetDownloadCount(), 0u);
        DestroyWindow(top);
    }
    SetAddressOpener({});
    unsetenv("XDG_CACHE_HOME");
}

#else

TEST_F(WebBrowserDisplay, WithoutWebKitTheControlShowsALink) {
    CQB_Dialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(nullptr, MAKEINTRESOURCEW(kPageDialog), HWND(), kPageDialog));
    ShowWindow(dialog.GetHwnd(), SW_SHOW);
    CQB_WebBrowserControl browser;
    ASSERT_TRUE(browser.AttachToDialogItem(kPlaceholder, dialog.GetHwnd(), kPageDialog));
    ASSERT_NE(browser.GetFallbackLink(), nullptr);
    EXPECT_TRUE(IsWindowVisible(browser.GetFallbackLink()->GetHwnd()));
    pump_for(200);
    DestroyWindow(dialog.GetHwnd());
}

#endif

}  // namespace
}  // namespace tarnix::test
