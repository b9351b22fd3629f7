// The test harness itself: drags with capture, the message spy, painting on demand.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

TEST(UiHarness, DragAndSpy) {
    UiHarness ui;
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND pad = make_recorder(WS_CHILD | WS_VISIBLE, top, {20, 20, 120, 120});
    ui.pump();
    MessageSpy spy(pad);
    ui.drag(pad, {10, 10}, {90, 50});
    auto moves = spy.numbers({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP});
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves.front(), static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(moves[1], static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(moves.back(), static_cast<UINT>(WM_LBUTTONUP));
    const MSG& up = spy.messages().back();
    EXPECT_EQ(GET_X_LPARAM(up.lParam), 90);
    EXPECT_EQ(GET_Y_LPARAM(up.lParam), 50);
    // Dragging past the window's edge reaches it only while it holds the capture.
    spy.clear();
    SetCapture(pad);
    ui.move(pad, {150, 150});
    EXPECT_EQ(spy.numbers({WM_MOUSEMOVE}).size(), 1u);
    ReleaseCapture();
}

TEST(UiHarness, RenderPaintsWhatIsPending) {
    UiHarness ui;
    WNDCLASSEXW wc;
    wc.lpszClassName = L"TestRedBox";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r{10, 10, 30, 30};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &r, red);
            DeleteObject(red);
            EndPaint(h, &ps);
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    };
    wc.hbrBackground = HBRUSH(static_cast<std::uint64_t>(COLOR_WINDOW + 1));
    RegisterClassExW(&wc);
    HWND top = CreateWindowExW(0, L"TestRedBox", L"", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr,
                               nullptr, nullptr, nullptr);
    cairo_surface_t* s = ui.render(top);
    ASSERT_TRUE(s);
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                      y * cairo_image_surface_get_stride(s))[x] &
               0xffffff;
    };
    EXPECT_EQ(pixel(20, 20), 0xff0000u);
    COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(pixel(50, 50), (std::uint32_t(GetRValue(window)) << 16) |
                                 (std::uint32_t(GetGValue(window)) << 8) | GetBValue(window))
        << "erased with the class background";
    cairo_surface_destroy(s);
}

}  // namespace
}  // namespace tarnix::test
