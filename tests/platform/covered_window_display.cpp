// A window whose children it does not clip, under an X server: what repaints the window (a modal
// run disabling its owner, a new caption, another window over it, a child that painted first)
// leaves its children painted on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/backend_gdk/gdk_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/display_pump.h"
#include "tests/support/screen_pixels.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr unsigned kChildColour = 0xc02020;
constexpr POINT kInChild{60, 50};
constexpr POINT kInParent{10, 10};

bool near_colour(unsigned a, unsigned b) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) -
                     static_cast<int>((b >> shift) & 0xff)) > 8) {
            return false;
        }
    }
    return true;
}

struct Case {
    const char* what;
    std::function<void(HWND top, HWND child)> act;
};

TEST(CoveredWindowDisplay, ChildrenStayPaintedWhenTheirParentRepaints) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display";
    }
    std::string error;
    auto backend = platform::create_gdk_backend(&error);
    ASSERT_TRUE(backend) << error;
    platform::set_backend(std::move(backend));
    WNDCLASSEXW parent_class;
    parent_class.lpfnWndProc = DefWindowProcW;
    parent_class.lpszClassName = L"CoveredParent";
    parent_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassExW(&parent_class);
    WNDCLASSEXW child_class;
    child_class.lpfnWndProc = DefWindowProcW;
    child_class.lpszClassName = L"CoveredChild";
    // COLORREF is 0x00BBGGRR.
    child_class.hbrBackground = CreateSolidBrush(0x2020c0);
    RegisterClassExW(&child_class);
    // No WS_CLIPCHILDREN, as the program's dialogs: the parent's background covers its children.
    HWND top = CreateWindowExW(0, L"CoveredParent", L"Covered", WS_POPUP, 80, 80, 240, 160, HWND(),
                               HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(top);
    HWND child = CreateWindowExW(0, L"CoveredChild", L"", WS_CHILD | WS_VISIBLE, 40, 30, 80, 60,
                                 top, HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(child);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    pump_for(300);
    const unsigned face = rgb_of(GetSysColor(COLOR_BTNFACE));
    ASSERT_TRUE(near_colour(pixel_at(top, kInChild), kChildColour))
        << std::hex << pixel_at(top, kInChild);

    const Case cases[] = {
        {"disabled, as a modal run disables its owner",
         [](HWND t, HWND) { EnableWindow(t, FALSE); }},
        {"enabled again, as the modal run ends", [](HWND t, HWND) { EnableWindow(t, TRUE); }},
        {"given a new caption", [](HWND t, HWND) { SetWindowTextW(t, L"Covered again"); }},
        {"painted before its parent paints over it",
         [](HWND t, HWND c) {
             InvalidateRect(t, nullptr, TRUE);
             UpdateWindow(c);
         }},
        {"covered by another top-level that then goes",
         [](HWND t, HWND) {
             RECT r;
             GetWindowRect(t, &r);
             HWND over = CreateWindowExW(0, L"CoveredParent", L"Over", WS_POPUP, r.left, r.top,
                                         r.right - r.left, r.bottom - r.top, t, HMENU(),
                                         HINSTANCE(), nullptr);
             ShowWindow(over, SW_SHOW);
             EnableWindow(t, FALSE);
             pump_for(200);
             EnableWindow(t, TRUE);
             DestroyWindow(over);
         }},
    };
    for (const Case& c : cases) {
        c.act(top, child);
        pump_for(300);
        EXPECT_TRUE(near_colour(pixel_at(top, kInChild), kChildColour))
            << c.what << ": " << std::hex << pixel_at(top, kInChild);
        EXPECT_TRUE(near_colour(pixel_at(top, kInParent), face))
            << c.what << ": " << std::hex << pixel_at(top, kInParent);
    }

    DestroyWindow(top);
    DeleteObject(child_class.hbrBackground);
    platform::set_backend(nullptr);
}

}  // namespace
}  // namespace tarnix::test
