// The WebKit view's allow list under an X server: a page's script, a redirect and a new window
// that lead outside it leave the view where it was and reach nobody; inside it they go on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend_gdk/gdk_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/res/dialog_template.h"
#include "platform/win/message.h"
#include "platform/win/web_view.h"
#include "platform/win/window.h"
#include "tests/support/display_pump.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

#if TARNIX_WITH_WEBKIT

// What the view tells its owner.
class AllowListClient : public platform::WebViewClient {
public:
    bool on_link_click(const std::wstring& address, bool) override {
        links.push_back(address);
        return true;
    }
    void on_page_loaded() override { ++loaded; }
    void on_navigation_refused(const std::wstring& address, bool link) override {
        refused.push_back(address);
        links_refused += link ? 1 : 0;
    }
    std::vector<std::wstring> links;
    std::vector<std::wstring> refused;
    int loaded = 0;
    int links_refused = 0;
};

bool pump_until_allowed(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
        pump_for(10);
    }
    return done();
}

std::wstring wide_text(const std::string& text) {
    std::wstring out;
    res::from_utf8(text, &out);
    return out;
}

std::string page_with_script(const std::string& title, const std::string& script) {
    return "<html><head><title>" + title + "</title></head><body><script>" + script +
           "</script></body></html>";
}

TEST(WebViewDisplay, NavigationsOutsideTheAllowListLeaveTheViewWhereItWas) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display";
    }
    std::string error;
    auto backend = platform::create_gdk_backend(&error);
    ASSERT_TRUE(backend) << error;
    platform::set_backend(std::move(backend));
    {
        LoopbackHttpServer outside([](const HttpTestRequest&) {
            return LoopbackHttpServer::answer(200, "<html><head><title>outside</title></head></html>",
                                              "Content-Type: text/html\r\n");
        });
        const std::string elsewhere = "http://localhost:" + std::to_string(outside.port());
        LoopbackHttpServer store([&](const HttpTestRequest& request) {
            if (request.target == "/redirect") {
                return LoopbackHttpServer::answer(302, "",
                                                  "Location: " + elsewhere + "/redirected\r\n");
            }
            return LoopbackHttpServer::answer(200, page_with_script("store", ""),
                                              "Content-Type: text/html\r\n");
        });
        TempFolder pages;
        pages.mkdir("own");
        // The script's navigation is refused; the title then says the script ran on.
        pages.write("own/start.html",
                    page_with_script("start", "location.href = '" + elsewhere +
                                                  "/by-script'; document.title = 'tried';"));
        pages.write("own/popup.html",
                    page_with_script("popup", "window.open('" + elsewhere +
                                                  "/new-window'); document.title = 'opened';"));
        pages.write("own/onward.html",
                    page_with_script("onward", "location.href = 'inside.html';"));
        pages.write("own/inside.html", page_with_script("inside", ""));
        pages.write("foreign.html", page_with_script("foreign", ""));

        ASSERT_TRUE(platform::register_web_host_class());
        WNDCLASSEXW top_class;
        top_class.lpfnWndProc = DefWindowProcW;
        top_class.lpszClassName = L"AllowListTop";
        top_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        RegisterClassExW(&top_class);
        HWND top = CreateWindowExW(0, L"AllowListTop", L"Allow list", WS_POPUP, 60, 60, 320, 240,
                                   HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(top);
        HWND host = CreateWindowExW(0, platform::kWebHostClassName, L"", WS_CHILD | WS_VISIBLE, 0,
                                    0, 320, 240, top, HMENU(), HINSTANCE(), nullptr);
        ShowWindow(top, SW_SHOW);
        platform::WebView* view = platform::web_view_of(host);
        ASSERT_NE(view, nullptr);
        AllowListClient client;
        view->set_client(&client);
        platform::WebNavigationAllowList list;
        list.origins.push_back("http://127.0.0.1:" + std::to_string(store.port()));
        list.file_folders.push_back(pages.at("own"));
        view->set_allow_list(list);

        const std::wstring start = wide_text("file://" + pages.at("own/start.html"));
        view->navigate(start);
        ASSERT_TRUE(pump_until_allowed([&] { return view->title() == L"tried"; }, 20000))
            << res::to_utf8(view->title());
        ASSERT_TRUE(pump_until_allowed([&] { return !client.refused.empty(); }, 5000));
        EXPECT_EQ(client.refused[0], wide_text(elsewhere + "/by-script"));
        EXPECT_EQ(view->address(), start);

        view->navigate(wide_text("file://" + pages.at("own/popup.html")));
        ASSERT_TRUE(pump_until_allowed([&] { return view->title() == L"opened"; }, 20000));
        // A window the page opens by itself: blocked by the engine or refused by the list.
        pump_for(300);
        const std::size_t after_popup = client.refused.size();
        EXPECT_LE(after_popup, 2u);

        // Into the allowed origin, whose server sends the view elsewhere.
        view->navigate(wide_text(store.url("/redirect")));
        ASSERT_TRUE(
            pump_until_allowed([&] { return client.refused.size() >= after_popup + 1; }, 20000));
        EXPECT_EQ(client.refused.back(), wide_text(elsewhere + "/redirected"));

        // A file page outside the program's folders is refused as a host is.
        view->navigate(wide_text("file://" + pages.at("own/../foreign.html")));
        ASSERT_TRUE(
            pump_until_allowed([&] { return client.refused.size() >= after_popup + 2; }, 20000));
        EXPECT_NE(view->title(), L"foreign");

        // Inside the list a script's navigation goes on.
        view->navigate(wide_text("file://" + pages.at("own/onward.html")));
        ASSERT_TRUE(pump_until_allowed([&] { return view->title() == L"inside"; }, 20000))
            << res::to_utf8(view->title());
        EXPECT_EQ(view->address(), wide_text("file://" + pages.at("own/inside.html")));

        EXPECT_TRUE(outside.requests().empty());
        EXPECT_TRUE(client.links.empty());
        EXPECT_EQ(client.links_refused, 0);
        EXPECT_EQ(client.refused.size(), after_popup + 2);
        view->set_client(nullptr);
        DestroyWindow(top);
    }
    platform::set_backend(nullptr);
}

#endif

}  // namespace
}  // namespace tarnix::test
