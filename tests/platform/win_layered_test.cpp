// Layered windows over the headless backend: the picture keeps its alpha when the screen
// composites, and is laid over the face colour when it does not.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/backend_headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/win/layered.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

std::uint32_t surface_pixel_at(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const auto* row = cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s) * y;
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
}

// A 4 x 2 premultiplied picture: left half red at half alpha, right half opaque blue.
struct Picture {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    Picture() {
        BITMAPINFO info;
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = -2;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc = CreateCompatibleDC(HDC());
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* p = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                p[y * 4 + x] = x < 2 ? 0x80800000u : 0xFF0000FFu;
            }
        }
        old = SelectObject(dc, bitmap);
    }
    ~Picture() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

BOOL show(HWND hwnd, const Picture& picture) {
    const POINT at = {0, 0};
    const SIZE size = {4, 2};
    const POINT origin = {0, 0};
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    return UpdateLayeredWindow(hwnd, HDC(), &at, &size, picture.dc, &origin, 0, &blend,
                               ULW_ALPHA);
}

TEST(WinLayered, ACompositedScreenKeepsThePicturesAlpha) {
    UiHarness ui;
    ui.backend().set_composited(true);
    HWND hwnd = make_recorder(WS_POPUP | WS_VISIBLE, HWND(), {0, 0, 10, 10});
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    Picture picture;
    ASSERT_TRUE(show(hwnd, picture));
    cairo_surface_t* shown = platform::layered_picture(hwnd);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cairo_image_surface_get_format(shown), CAIRO_FORMAT_ARGB32);
    EXPECT_EQ(cairo_image_surface_get_width(shown), 4);
    EXPECT_EQ(cairo_image_surface_get_height(shown), 2);
    const std::uint32_t half_red = surface_pixel_at(shown, 0, 0);
    EXPECT_NEAR(static_cast<int>(half_red >> 24), 128, 1);
    EXPECT_NEAR(static_cast<int>(half_red >> 16 & 0xFF), 128, 1);
    EXPECT_EQ(half_red & 0xFFFF, 0u);
    EXPECT_EQ(surface_pixel_at(shown, 3, 1), 0xFF0000FFu);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 4) << "sized to the picture";

    // A window that goes takes its picture with it.
    DestroyWindow(hwnd);
    HWND other = make_recorder(WS_POPUP | WS_VISIBLE, HWND(), {0, 0, 10, 10});
    SetWindowLongW(other, GWL_EXSTYLE, WS_EX_LAYERED);
    ASSERT_TRUE(show(other, picture));
    EXPECT_EQ(platform::layered_picture(hwnd), nullptr);
    EXPECT_NE(platform::layered_picture(other), nullptr);
    DestroyWindow(other);
}

TEST(WinLayered, WithoutCompositingThePictureIsLaidOverTheFaceColour) {
    UiHarness ui;
    HWND hwnd = make_recorder(WS_POPUP | WS_VISIBLE, HWND(), {0, 0, 10, 10});
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    Picture picture;
    ASSERT_TRUE(show(hwnd, picture));
    EXPECT_EQ(platform::layered_picture(hwnd), nullptr);
    cairo_surface_t* s = ui.render(hwnd);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t blended = surface_pixel_at(s, 0, 0);
    // Half red over the face: red 128 + face / 2, green and blue face / 2.
    EXPECT_NEAR(static_cast<int>(blended >> 16 & 0xFF), 128 + GetRValue(face) * 127 / 255, 2);
    EXPECT_NEAR(static_cast<int>(blended >> 8 & 0xFF), GetGValue(face) * 127 / 255, 2);
    EXPECT_EQ(surface_pixel_at(s, 3, 1) & 0xFFFFFF, 0x0000FFu);
    cairo_surface_destroy(s);
    DestroyWindow(hwnd);
}

}  // namespace
}  // namespace tarnix::test
