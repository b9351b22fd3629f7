// A top-level window's own scroll bar under an X server: shown inside the native window and
// scrolling the window on an XTest click.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend_gdk/gdk_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace tarnix::test {
namespace {

using namespace ::win;

std::vector<WORD>* g_codes = nullptr;

LRESULT bars_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_VSCROLL && g_codes) {
        g_codes->push_back(LOWORD(wparam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

unsigned rgb_of(COLORREF c) {
    return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
}

bool near_colour(unsigned a, unsigned b) {
    for (int shift : {0, 8, 16}) {
        int x = static_cast<int>((a >> shift) & 0xff);
        int y = static_cast<int>((b >> shift) & 0xff);
        if (std::abs(x - y) > 8) {
            return false;
        }
    }
    return true;
}

unsigned pixel_at(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    unsigned rgb = 0xff00ff;
    platform::x_read_pixel(client, &rgb);
    return rgb;
}

// Runs the window's messages until done answers true or about three seconds passed.
bool pump_until(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
        MSG m;
        while (PeekMessageW(&m, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(WindowBarsDisplay, TopLevelBarIsShownAndScrollsItsWindow) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display";
    }
    std::string error;
    auto backend = platform::create_gdk_backend(&error);
    ASSERT_TRUE(backend) << error;
    platform::set_backend(std::move(backend));
    WNDCLASSEXW wc;
    wc.lpfnWndProc = bars_window_proc;
    wc.lpszClassName = L"WindowBarsDisplay";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassExW(&wc);
    std::vector<WORD> codes;
    g_codes = &codes;
    HWND top = CreateWindowExW(0, L"WindowBarsDisplay", L"Bars", WS_POPUP | WS_VSCROLL, 60, 60,
                               200, 150, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(top);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 99;
    info.nPage = 33;
    SetScrollInfo(top, SB_VERT, &info, FALSE);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);

    // Strip x 183..200, height 150: track 17..133, thumb 116 * 33 / 100 = 38 from 17 to 55.
    unsigned face = rgb_of(GetSysColor(COLOR_BTNFACE));
    unsigned track = rgb_of(GetSysColor(COLOR_SCROLLBAR));
    EXPECT_TRUE(pump_until([&] { return near_colour(pixel_at(top, POINT{191, 35}), face); }))
        << std::hex << pixel_at(top, POINT{191, 35});
    EXPECT_TRUE(near_colour(pixel_at(top, POINT{191, 100}), track))
        << std::hex << pixel_at(top, POINT{191, 100});
    EXPECT_TRUE(near_colour(pixel_at(top, POINT{90, 75}), rgb_of(GetSysColor(COLOR_WINDOW))))
        << "the client area is the window's own";

    ASSERT_TRUE(platform::x_click(top, POINT{191, 142}, 1));
    EXPECT_TRUE(pump_until([&] { return codes.size() >= 2; }));
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));

    g_codes = nullptr;
    DestroyWindow(top);
    platform::set_backend(nullptr);
}

}  // namespace
}  // namespace tarnix::test
