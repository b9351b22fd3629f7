// Windows: client and window rectangles, the tree, re-parenting, stale handles and focus.
#include <gtest/gtest.h>

#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

TEST(WinWindow, ClientRectangleInsideTheFrame) {
    struct Case {
        const char* name;
        DWORD style;
        DWORD ex_style;
        RECT insets;  // left, top, right, bottom
    };
    // Frames: border 1, dialog frame 3, sizing frame 4, client edge 2 more, caption 20.
    const Case cases[] = {
        {"plain child", WS_CHILD, 0, {0, 0, 0, 0}},
        {"bordered child", WS_CHILD | WS_BORDER, 0, {1, 1, 1, 1}},
        {"bordered child with client edge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 3, 3}},
        {"dialog frame with caption", WS_POPUP | WS_CAPTION, 0, {3, 23, 3, 3}},
        {"sizing frame with caption", WS_OVERLAPPEDWINDOW, 0, {4, 24, 4, 4}},
        {"modal frame without caption", WS_POPUP, WS_EX_DLGMODALFRAME, {3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        HWND parent = make_recorder(WS_POPUP, nullptr, {100, 50, 500, 450});
        HWND hwnd = CreateWindowExW(c.ex_style, L"TestRecorder", L"", c.style, 10, 20, 200, 100,
                                    parent, nullptr, nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        RECT client;
        RECT window;
        GetClientRect(hwnd, &client);
        GetWindowRect(hwnd, &window);
        EXPECT_EQ(client.right, 200 - c.insets.left - c.insets.right);
        EXPECT_EQ(client.bottom, 100 - c.insets.top - c.insets.bottom);
        bool child = (c.style & WS_CHILD) != 0;
        EXPECT_EQ(window.left, child ? 110 : 10);
        EXPECT_EQ(window.top, child ? 70 : 20);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x, window.left + c.insets.left);
        EXPECT_EQ(origin.y, window.top + c.insets.top);
        RECT adjusted{0, 0, client.right, client.bottom};
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.ex_style);
        EXPECT_EQ(adjusted.right - adjusted.left, 200);
        EXPECT_EQ(adjusted.bottom - adjusted.top, 100);
    }
}

TEST(WinWindow, ReparentingMovesWithTheNewParent) {
    UiHarness ui;
    HWND a = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 300});
    HWND b = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {400, 100, 700, 400});
    HWND child = make_recorder(WS_CHILD | WS_VISIBLE, a, {10, 10, 60, 40}, 77);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(SetParent(child, b), a);
    EXPECT_EQ(GetParent(child), b);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 410) << "the position stays relative to the parent's client area";
    EXPECT_EQ(r.top, 110);
    EXPECT_FALSE(GetWindow(a, GW_CHILD));
    EXPECT_EQ(GetWindow(b, GW_CHILD), child);

    // Parked under the message-only parent: alive, invisible, and back when re-embedded.
    HWND old = SetParent(child, HWND_MESSAGE);
    EXPECT_EQ(old, b);
    EXPECT_TRUE(IsWindow(child));
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_FALSE(IsChild(b, child));
    SetParent(child, a);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(IsChild(a, child));

    EXPECT_FALSE(SetParent(a, child)) << "a window cannot move under its own child";
}

TEST(WinWindow, StaleHandlesFailCleanly) {
    UiHarness ui;
    HWND first = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    ASSERT_TRUE(DestroyWindow(first));
    HWND second = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    EXPECT_NE(first, second) << "the reused slot has a new generation";
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_FALSE(SetWindowTextW(first, L"x"));
    RECT r;
    EXPECT_FALSE(GetWindowRect(first, &r));
    EXPECT_FALSE(DestroyWindow(first));
}

TEST(WinWindow, DestroyOrderAndOwnedWindows) {
    UiHarness ui;
    HWND top = make_recorder(WS_POPUP, nullptr, {0, 0, 100, 100});
    HWND child = make_recorder(WS_CHILD, top, {0, 0, 10, 10});
    HWND owned = make_recorder(WS_POPUP, top, {0, 0, 10, 10});
    EXPECT_EQ(GetParent(owned), top) << "a popup's parent is its owner";
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    recorded().clear();
    DestroyWindow(top);
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : recorded()) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) {
            order.push_back({r.hwnd, r.message});
        }
    }
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY},
        {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
}

TEST(WinWindow, ActivationAndFocusMessages) {
    UiHarness ui;
    HWND a = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    HWND a_child = make_recorder(WS_CHILD | WS_VISIBLE, a, {0, 0, 10, 10});
    HWND b = make_recorder(WS_POPUP, nullptr, {0, 0, 100, 100});
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a) << "an activated window without focus inside takes it";
    SetFocus(a_child);
    recorded().clear();
    ShowWindow(b, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : recorded()) {
        if (r.message == WM_ACTIVATE || r.message == WM_KILLFOCUS || r.message == WM_SETFOCUS) {
            order.push_back({r.hwnd, r.message});
        }
    }
    const std::vector<std::pair<HWND, UINT>> expected = {
        {a, WM_ACTIVATE}, {a_child, WM_KILLFOCUS}, {b, WM_ACTIVATE}, {b, WM_SETFOCUS}};
    EXPECT_EQ(order, expected);
    // Back to a: its last focus is not remembered by plain windows, the window itself takes it.
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST(WinWindow, DisabledWindowsSwallowInput) {
    UiHarness ui;
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND child = make_recorder(WS_CHILD | WS_VISIBLE, top, {10, 10, 60, 60});
    ui.pump();
    recorded().clear();
    ui.click(child, {5, 5});
    EXPECT_EQ(recorded_numbers({WM_LBUTTONDOWN, WM_LBUTTONUP}).size(), 2u);
    EnableWindow(child, FALSE);
    recorded().clear();
    ui.click(child, {5, 5});
    EXPECT_TRUE(recorded_numbers({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    EnableWindow(child, TRUE);
    EnableWindow(top, FALSE);
    recorded().clear();
    ui.click(child, {5, 5});
    EXPECT_TRUE(recorded_numbers({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

TEST(WinWindow, DoubleClicksOnlyForClassesThatAskAndWithinTime) {
    UiHarness ui;
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    ui.pump();
    recorded().clear();
    ui.double_click(top, {20, 20});
    EXPECT_EQ(recorded_numbers({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    recorded().clear();
    ui.click(top, {20, 20});
    ui.advance(GetDoubleClickTime() + 1);
    ui.click(top, {20, 20});
    EXPECT_EQ(recorded_numbers({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST(WinWindow, CaptureAndMouseLeave) {
    UiHarness ui;
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND left = make_recorder(WS_CHILD | WS_VISIBLE, top, {0, 0, 100, 200});
    HWND right = make_recorder(WS_CHILD | WS_VISIBLE, top, {100, 0, 200, 200});
    ui.move(left, {10, 10});
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = left;
    TrackMouseEvent(&t);
    recorded().clear();
    ui.move(right, {10, 10});
    EXPECT_EQ(recorded_numbers({WM_MOUSELEAVE}).size(), 1u);
    SetCapture(left);
    recorded().clear();
    ui.move(right, {20, 20});
    ASSERT_EQ(recorded_numbers({WM_MOUSEMOVE}).size(), 1u);
    EXPECT_EQ(recorded().back().hwnd, left) << "the captured window gets the move";
    EXPECT_EQ(GET_X_LPARAM(recorded().back().lparam), 120) << "in its own coordinates";
    ReleaseCapture();
    EXPECT_FALSE(GetCapture());
}

TEST(WinWindow, WheelGoesToTheFocusAndUpItsParents) {
    UiHarness ui;
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND left = make_recorder(WS_CHILD | WS_VISIBLE, top, {0, 0, 100, 200});
    HWND right = make_recorder(WS_CHILD | WS_VISIBLE, top, {100, 0, 200, 200});
    SetFocus(left);
    ui.pump();
    recorded().clear();
    // The pointer is over the right pane; the wheel still goes to the focus.
    platform::inject_mouse_wheel(top, {150, 50}, -120);
    ui.pump();
    std::vector<std::pair<HWND, int>> wheel;
    for (const auto& r : recorded()) {
        if (r.message == WM_MOUSEWHEEL) {
            wheel.push_back({r.hwnd, GET_WHEEL_DELTA_WPARAM(r.wparam)});
        }
    }
    const std::vector<std::pair<HWND, int>> expected = {{left, -120}, {top, -120}};
    EXPECT_EQ(wheel, expected) << "unhandled, it climbs to the parent";
    (void)right;
}

TEST(WinWindow, KeyStateAndTranslateMessage) {
    UiHarness ui;
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    ui.pump();
    recorded().clear();
    ui.key('A', {VK_SHIFT});
    EXPECT_EQ(recorded_numbers({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "released";
    recorded().clear();
    ui.type(L"h\u00e9");
    std::wstring chars;
    for (const auto& r : recorded()) {
        if (r.message == WM_CHAR) {
            chars.push_back(static_cast<wchar_t>(r.wparam));
        }
    }
    EXPECT_EQ(chars, L"h\u00e9") << "committed text without a key arrives as WM_CHAR too";
    (void)top;
}

TEST(WinWindow, ScreenMetricsAndDialogIntegers) {
    UiHarness ui;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280) << "the headless monitor";
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    RECT desktop;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
    EXPECT_EQ(desktop.right, 1280);
    EXPECT_EQ(RegisterWindowMessageW(L"TarnixPing"), RegisterWindowMessageW(L"TarnixPing"));
    EXPECT_GE(RegisterWindowMessageW(L"TarnixPong"), 0xC000u);

    HWND dlg = make_recorder(WS_POPUP, nullptr, {0, 0, 100, 100});
    make_recorder(WS_CHILD, dlg, {0, 0, 10, 10}, 5);
    struct Case {
        const wchar_t* text;
        BOOL is_signed;
        BOOL ok;
        UINT value;
    };
    const Case cases[] = {
        {L"42", FALSE, TRUE, 42},        {L"-42", TRUE, TRUE, static_cast<UINT>(-42)},
        {L"-42", FALSE, FALSE, 0},       {L"4x", TRUE, FALSE, 0},
        {L"", TRUE, FALSE, 0},           {L"4294967295", FALSE, TRUE, 4294967295u},
        {L"2147483648", TRUE, FALSE, 0}, {L"  7", FALSE, TRUE, 7},
    };
    for (const Case& c : cases) {
        SetDlgItemTextW(dlg, 5, c.text);
        BOOL ok = -1;
        UINT v = GetDlgItemInt(dlg, 5, &ok, c.is_signed);
        EXPECT_EQ(ok, c.ok) << std::wstring(c.text).size();
        EXPECT_EQ(v, c.value);
    }
    SetDlgItemInt(dlg, 5, static_cast<UINT>(-7), TRUE);
    wchar_t text[16];
    GetDlgItemTextW(dlg, 5, text, 16);
    EXPECT_STREQ(text, L"-7");
}

TEST(WinWindow, KeysymsToVirtualKeys) {
    struct Case {
        unsigned keysym;
        int vk;
    };
    const Case cases[] = {{'a', 'A'},          {'Q', 'Q'},          {'7', '7'},
                          {0xff0d, VK_RETURN}, {0xff1b, VK_ESCAPE}, {0xff09, VK_TAB},
                          {0xfe20, VK_TAB},    {0xffbe, VK_F1},     {0xffc9, VK_F12},
                          {0xff51, VK_LEFT},   {0xffe1, VK_SHIFT},  {0x1234, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::virtual_key_from_keysym(c.keysym), c.vk) << std::hex << c.keysym;
    }
}

}  // namespace
}  // namespace tarnix::test

namespace tarnix::test {
namespace {

using namespace ::win;

LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST(WinWindow, TheClassStyleIsReadAndChangedThroughAWindow) {
    UiHarness ui;
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &plain_proc;
    wc.lpszClassName = L"ClassStyleTest";
    ASSERT_TRUE(RegisterClassExW(&wc));
    HWND first = CreateWindowExW(0, L"ClassStyleTest", L"", WS_POPUP, 0, 0, 50, 50, HWND(), nullptr,
                                 nullptr, nullptr);
    HWND second = CreateWindowExW(0, L"ClassStyleTest", L"", WS_POPUP, 0, 0, 50, 50, HWND(),
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(GetClassLongPtrW(first, GCL_STYLE), 0);
    EXPECT_EQ(SetClassLongPtrW(first, GCL_STYLE, CS_DBLCLKS), 0) << "answers the old style";
    EXPECT_EQ(GetClassLongPtrW(second, GCL_STYLE), static_cast<LONG_PTR>(CS_DBLCLKS))
        << "the class, not the window, holds it";
    WNDCLASSEXW info{};
    ASSERT_TRUE(GetClassInfoExW(HINSTANCE(), L"ClassStyleTest", &info));
    EXPECT_EQ(info.style, CS_DBLCLKS);

    struct Case {
        const char* name;
        HWND hwnd;
        int index;
        DWORD error;
    };
    DestroyWindow(second);
    for (const Case& c : {Case{"destroyed window", second, GCL_STYLE, ERROR_INVALID_WINDOW_HANDLE},
                          Case{"no window", HWND(), GCL_STYLE, ERROR_INVALID_WINDOW_HANDLE},
                          Case{"other index", first, -16, ERROR_INVALID_INDEX}}) {
        SetLastError(0);
        EXPECT_EQ(GetClassLongPtrW(c.hwnd, c.index), 0) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        EXPECT_EQ(SetClassLongPtrW(c.hwnd, c.index, 0), 0) << c.name;
    }
    EXPECT_EQ(GetClassLongPtrW(first, GCL_STYLE), static_cast<LONG_PTR>(CS_DBLCLKS));
    // The class cursor is the other value a window's class gives and takes.
    const HCURSOR cross = LoadCursorW(HINSTANCE(), IDC_CROSS);
    EXPECT_EQ(GetClassLongPtrW(first, GCLP_HCURSOR), 0);
    EXPECT_EQ(SetClassLongPtrW(first, GCLP_HCURSOR, static_cast<LONG_PTR>(cross.value)), 0);
    EXPECT_EQ(GetClassLongPtrW(first, GCLP_HCURSOR), static_cast<LONG_PTR>(cross.value));
    EXPECT_EQ(GetClassLongPtrW(first, GCL_STYLE), static_cast<LONG_PTR>(CS_DBLCLKS));
}

}  // namespace
}  // namespace tarnix::test

namespace tarnix::test {
namespace {

using namespace ::win;

TEST(WinWindow, MaximizedWindowsFillTheirMonitorsWorkAreaAndRestore) {
    UiHarness ui;
    platform::Monitor left;
    left.rect = {0, 0, 1280, 1024};
    left.work = {0, 0, 1280, 984};
    left.primary = true;
    platform::Monitor right;
    right.rect = {1280, 0, 2560, 1024};
    right.work = {1280, 30, 2560, 1024};
    ui.backend().set_monitors({left, right});

    HWND top = make_recorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {1400, 100, 1800, 400});
    HWND child = make_recorder(WS_CHILD | WS_VISIBLE, top, {0, 0, 50, 50});
    recorded().clear();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_TRUE(r == right.work) << "the monitor the window is on";
    EXPECT_TRUE(IsZoomed(top));
    bool sized_maximized = false;
    for (const Recorded& m : recorded()) {
        sized_maximized |= m.hwnd == top && m.message == WM_SIZE && m.wparam == SIZE_MAXIMIZED;
    }
    EXPECT_TRUE(sized_maximized);

    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_EQ(placement.showCmd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(placement.rcNormalPosition == (RECT{1400, 100, 1800, 400}));

    // Moves while maximized keep the rectangle to restore; a hidden window stays maximized.
    SetWindowPos(top, nullptr, 1290, 40, 1000, 900, SWP_NOZORDER);
    ShowWindow(top, SW_HIDE);
    EXPECT_TRUE(IsZoomed(top));
    ShowWindow(top, SW_SHOW);
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_TRUE(placement.rcNormalPosition == (RECT{1400, 100, 1800, 400}));

    ShowWindow(top, SW_RESTORE);
    GetWindowRect(top, &r);
    EXPECT_TRUE(r == (RECT{1400, 100, 1800, 400}));
    EXPECT_FALSE(IsZoomed(top));
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_EQ(placement.showCmd, SW_SHOWNORMAL);

    // Only top-level windows maximize.
    ShowWindow(child, SW_SHOWMAXIMIZED);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_FALSE(IsZoomed(child));
}

// WM_PRINT paints the window and its children into a memory DC, each in its place; a window
// partly outside its parent is cut at the parent's edge, and without PRF_CLIENT nothing is drawn.
TEST(WinWindow, PrintPaintsTheClientAreaAndChildrenIntoAMemoryDc) {
    UiHarness ui;
    const HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    for (auto [name, brush] : {std::pair{L"TestPrintGreen", green}, std::pair{L"TestPrintBlue", blue}}) {
        WNDCLASSEXW wc;
        wc.lpszClassName = name;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = brush;
        RegisterClassExW(&wc);
    }
    HWND top = CreateWindowExW(0, L"TestPrintGreen", L"", WS_POPUP | WS_VISIBLE, 30, 40, 80, 60,
                               nullptr, nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"TestPrintBlue", L"", WS_CHILD | WS_VISIBLE, 60, 10, 40, 20, top, nullptr,
                    nullptr, nullptr);
    ui.pump();

    struct Case {
        const char* name;
        LPARAM flags;
        COLORREF at_10_10;  // the parent
        COLORREF at_70_20;  // the child
    };
    const Case cases[] = {
        {"client and children", PRF_CLIENT | PRF_CHILDREN | PRF_OWNED, RGB(0, 200, 0),
         RGB(0, 0, 255)},
        {"no client", PRF_CHILDREN, RGB(0, 0, 0), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 80;
        info.bmiHeader.biHeight = 60;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        HDC dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_TRUE(bitmap);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(top, WM_PRINT, static_cast<WPARAM>(dc.value), c.flags);
        EXPECT_EQ(GetPixel(dc, 10, 10), c.at_10_10);
        EXPECT_EQ(GetPixel(dc, 70, 20), c.at_70_20);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    DestroyWindow(top);
    DeleteObject(green);
    DeleteObject(blue);
}

}  // namespace
}  // namespace tarnix::test
