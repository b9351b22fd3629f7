// The test harness itself: drags with capture, the message spy, painting on demand.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

LRESULT pass_hook(int code, WPARAM wparam, LPARAM lparam) {
    return CallNextHookEx(HHOOK(), code, wparam, lparam);
}

// What one test leaves behind is gone before the next: windows (top-level, child and parked),
// hooks, classes, timers, queued messages, key state and accelerator tables.
TEST(UiHarness, EndingClearsWhatTheTestLeft) {
    HWND top, child;
    HHOOK hook;
    HACCEL table;
    {
        UiHarness ui;
        top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
        child = make_recorder(WS_CHILD | WS_VISIBLE, top, {0, 0, 10, 10});
        ASSERT_NE(SetTimer(top, 3, 100, nullptr), 0u);
        hook = SetWindowsHookExW(WH_GETMESSAGE, pass_hook, nullptr, GetCurrentThreadId());
        ASSERT_TRUE(hook);
        ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'S', 900}};
        table = CreateAcceleratorTableW(entries, 1);
        ASSERT_TRUE(table);
        platform::inject_key(VK_SHIFT, true);
        ui.pump();
        ASSERT_LT(GetKeyState(VK_SHIFT), 0);
    }
    UiHarness next;
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(UnhookWindowsHookEx(hook)) << "the hook was removed";
    EXPECT_FALSE(DestroyAcceleratorTable(table)) << "the table was destroyed";
    WNDCLASSEXW info;
    EXPECT_FALSE(GetClassInfoExW(nullptr, L"TestRecorder", &info)) << "the class was unregistered";
    EXPECT_TRUE(GetClassInfoExW(nullptr, L"BUTTON", &info)) << "system classes stay";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
}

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

LRESULT fill_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        // The colour is the window's id: 0 (a top-level) red, 2 blue, 3 green.
        static const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 0, 255),
                                           RGB(0, 255, 0)};
        HBRUSH b = CreateSolidBrush(colours[GetWindowLongW(h, GWLP_ID) & 3]);
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

TEST(UiHarness, ChildrenAndSiblingsAreClippedWhenTheyAsk) {
    struct Case {
        const char* name;
        DWORD parent_style;
        DWORD child_style;
        std::uint32_t overlap;  // colour where the two children overlap
        std::uint32_t under_child;
    };
    // The parent (red, painted first) holds child 2 (blue, on top) and child 3 (green) that
    // overlap at (50, 50). Children paint in z-order, so green would cover blue unclipped.
    const Case cases[] = {
        {"no clipping", 0, 0, 0x00ff00, 0x0000ff},
        {"siblings clipped", 0, WS_CLIPSIBLINGS, 0x0000ff, 0x0000ff},
        {"children clipped too", WS_CLIPCHILDREN, WS_CLIPSIBLINGS, 0x0000ff, 0x0000ff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        // Each harness starts without the classes of the one before.
        WNDCLASSEXW wc;
        wc.lpszClassName = L"TestFill";
        wc.lpfnWndProc = fill_proc;
        RegisterClassExW(&wc);
        HWND top = CreateWindowExW(0, L"TestFill", L"", WS_POPUP | WS_VISIBLE | c.parent_style, 0,
                                   0, 100, 100, nullptr, HMENU(std::uint64_t{1}), nullptr, nullptr);
        CreateWindowExW(0, L"TestFill", L"", WS_CHILD | WS_VISIBLE | c.child_style, 20, 20, 40, 40,
                        top, HMENU(std::uint64_t{2}), nullptr, nullptr);
        CreateWindowExW(0, L"TestFill", L"", WS_CHILD | WS_VISIBLE | c.child_style, 40, 40, 40, 40,
                        top, HMENU(std::uint64_t{3}), nullptr, nullptr);
        ui.pump();
        cairo_surface_t* s = ui.render(top);
        auto pixel = [&](int x, int y) {
            return reinterpret_cast<const std::uint32_t*>(
                       cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x] &
                   0xffffff;
        };
        EXPECT_EQ(pixel(5, 5), 0xff0000u);
        EXPECT_EQ(pixel(50, 50), c.overlap);
        EXPECT_EQ(pixel(25, 25), c.under_child);
        EXPECT_EQ(pixel(70, 70), 0x00ff00u);
        cairo_surface_destroy(s);
        HDC dc = GetDC(top);
        RECT all{0, 0, 100, 100};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, red);
        DeleteObject(red);
        ReleaseDC(top, dc);
        s = ui.render(top);
        EXPECT_EQ(pixel(25, 25), (c.parent_style & WS_CLIPCHILDREN) ? 0x0000ffu : 0xff0000u)
            << "drawing through GetDC keeps off clipped children";
        cairo_surface_destroy(s);
    }
}

}  // namespace
}  // namespace tarnix::test
