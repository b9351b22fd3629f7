// The about box and the splash window: picture scaling, the status band and status lines.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "framework/dialogs/app_about.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/win/layered.h"
#include "resources/resource_pack_data.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// The colour at a point of a rendered client area as 0xRRGGBB.
std::uint32_t about_pixel_at(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const auto* row = cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s) * y;
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v & 0xFFFFFF;
}

TEST(AboutPicture, ScaledToTheClientWidth) {
    struct Case {
        int width, height, client;
        LONG expected_w, expected_h;
    };
    const Case cases[] = {{800, 400, 600, 600, 300}, {600, 400, 600, 600, 400}, {300, 100, 600, 600, 200}};
    for (const Case& c : cases) {
        const SIZE s = AboutPictureSize(c.width, c.height, c.client);
        EXPECT_EQ(s.cx, c.expected_w);
        EXPECT_EQ(s.cy, c.expected_h);
    }
    const RECT band = SplashStatusBand(400, 400, 400);
    EXPECT_EQ(band.top, 380);
    EXPECT_EQ(band.bottom, 400);
    EXPECT_EQ(band.right, 400);
    EXPECT_EQ(SplashStatusBand(10, 300, 200).top, 0);
}

TEST_F(FrameworkTest, TheAboutBoxShowsItsPictureAcrossTheClient) {
    CQB_XAppAboutInfo info;
    info.picture = kAboutPicture;
    info.major = 5;
    info.minor = 30;
    info.title.Set(L"About the test");
    CQB_XAppAboutBox about(info);
    ASSERT_TRUE(about.CreateModeless(nullptr, MAKEINTRESOURCEW(kAboutTemplate), HWND(), 50));
    RECT client;
    GetClientRect(about.GetHwnd(), &client);
    EXPECT_EQ(about.PictureWidth(), client.right);
    EXPECT_EQ(about.PictureHeight(), 400 * client.right / 800);
    EXPECT_EQ(text_of(about.GetHwnd()), L"About the test");
    ShowWindow(about.GetHwnd(), SW_SHOW);
    ui_.pump();
    cairo_surface_t* s = ui_.render(about.GetHwnd());
    EXPECT_EQ(about_pixel_at(s, 5, about.PictureHeight() - 5), 0xFF0000u) << "left half red";
    EXPECT_EQ(about_pixel_at(s, client.right - 5, about.PictureHeight() - 5), 0x0000FFu);
    cairo_surface_destroy(s);
}

TEST_F(FrameworkTest, TheSplashShowsOnlyTheLastStatusLine) {
    CQB_XAppSplashScreen splash(5, 30, false);
    splash.SetStatusPosition(10, 400);
    ASSERT_TRUE(splash.CreateModeless(nullptr, MAKEINTRESOURCEW(kSplashTemplate), HWND(), 1));
    EXPECT_EQ(splash.StatusBand().top, 380);
    EXPECT_EQ(splash.StatusBand().bottom, 400);
    RECT window;
    GetWindowRect(splash.GetHwnd(), &window);
    EXPECT_EQ(window.right - window.left, 600);
    EXPECT_EQ(window.bottom - window.top, 400);
    ShowWindow(splash.GetHwnd(), SW_SHOW);
    ui_.pump();

    // A wide first line, then a short one: the first one's far end is gone.
    splash.SetStatus(L"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    cairo_surface_t* s = ui_.render(splash.GetHwnd());
    int dark_first = 0;
    for (int x = 150; x < 300; ++x) {
        for (int y = 384; y < 398; ++y) {
            dark_first += about_pixel_at(s, x, y) != 0xFFFFFFu;
        }
    }
    cairo_surface_destroy(s);
    EXPECT_GT(dark_first, 0) << "the first line was drawn";
    splash.SetStatus(L"i");
    s = ui_.render(splash.GetHwnd());
    int dark_second = 0;
    for (int x = 150; x < 300; ++x) {
        for (int y = 384; y < 398; ++y) {
            dark_second += about_pixel_at(s, x, y) != 0xFFFFFFu;
        }
    }
    EXPECT_EQ(dark_second, 0) << "only the second line remains";
    EXPECT_EQ(about_pixel_at(s, 200, 100), 0x00A000u) << "the picture's green top";
    cairo_surface_destroy(s);
}

TEST_F(FrameworkTest, ALayeredSplashWithoutPictureHasAnEmptyCanvas) {
    platform::set_program_module(HINSTANCE());
    CQB_XAppSplashScreen splash(5, 30, true);
    // Without the program's pictures the template is missing too: nothing is made.
    EXPECT_FALSE(splash.CreateModeless(nullptr, MAKEINTRESOURCEW(kSplashTemplate), HWND(), 1));
    platform::set_program_module(module_);
    CQB_XAppSplashScreen layered(5, 30, true);
    ASSERT_TRUE(layered.CreateModeless(nullptr, MAKEINTRESOURCEW(kSplashTemplate), HWND(), 1));
    EXPECT_EQ(layered.CanvasWidth(), 400);
    EXPECT_NE(GetWindowLongW(layered.GetHwnd(), GWL_EXSTYLE) & 0x00080000, 0);
}

// The program's own pictures, as the program starts with them (no test pictures over them).
class ProgramPictures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto pack = res::ResourcePack::read(resources::embedded_resource_pack(), &error);
        ASSERT_TRUE(pack) << error;
        module_ = platform::load_resource_module(std::move(pack));
        platform::set_program_module(module_);
    }
    void TearDown() override {
        platform::set_program_module(HINSTANCE());
        platform::free_resource_module(module_);
    }
    UiHarness ui_;
    HINSTANCE module_;
};

TEST_F(ProgramPictures, TheSplashShowsItsPictureWithTheStatusBandAtTheBottom) {
    CQB_XAppSplashScreen splash(5, 30, false);
    splash.SetStatusPosition(10, 400);
    ASSERT_TRUE(splash.CreateModeless(nullptr, MAKEINTRESOURCEW(kSplashTemplate), HWND(), 1));
    EXPECT_EQ(splash.CanvasWidth(), 600);
    EXPECT_EQ(splash.CanvasHeight(), 400);
    EXPECT_EQ(splash.StatusBand().top, 380);
    EXPECT_EQ(splash.StatusBand().bottom, 400);
    EXPECT_EQ(splash.StatusBand().right, 600);
    ShowWindow(splash.GetHwnd(), SW_SHOW);
    ui_.pump();
    cairo_surface_t* s = ui_.render(splash.GetHwnd());
    // The name's band across the middle, paper under the version and the status line.
    EXPECT_EQ(about_pixel_at(s, 20, 90), 0x1F7A8Cu);
    EXPECT_EQ(about_pixel_at(s, 590, 390), 0xF4F1EAu);
    cairo_surface_destroy(s);
}

TEST_F(ProgramPictures, OnACompositedScreenTheSplashCornersAreClear) {
    ui_.backend().set_composited(true);
    CQB_XAppSplashScreen splash(5, 30, true);
    ASSERT_TRUE(splash.CreateModeless(nullptr, MAKEINTRESOURCEW(kSplashTemplate), HWND(), 1));
    cairo_surface_t* shown = platform::layered_picture(splash.GetHwnd());
    ASSERT_NE(shown, nullptr);
    cairo_surface_flush(shown);
    auto alpha = [&](int x, int y) {
        const auto* row = cairo_image_surface_get_data(shown) +
                          cairo_image_surface_get_stride(shown) * y;
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return v >> 24;
    };
    EXPECT_EQ(alpha(300, 200), 255u);
    EXPECT_EQ(alpha(0, 0), 0u);
    EXPECT_EQ(alpha(599, 399), 0u);
    auto opaque_area = [&](int x0, int y0, int x1, int y1) {
        int clear = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                clear += alpha(x, y) != 255u;
            }
        }
        return clear == 0;
    };
    EXPECT_TRUE(opaque_area(10, 20, 120, 40)) << "the version line keeps the picture opaque";
    // A status line goes onto the layered picture.
    splash.SetStatus(L"MMMMMMMMMM");
    shown = platform::layered_picture(splash.GetHwnd());
    ASSERT_NE(shown, nullptr);
    cairo_surface_flush(shown);
    int dark = 0;
    for (int y = 384; y < 398; ++y) {
        for (int x = 10; x < 150; ++x) {
            const auto* row = cairo_image_surface_get_data(shown) +
                              cairo_image_surface_get_stride(shown) * y;
            dark += row[4 * x + 2] < 0x80;
        }
    }
    EXPECT_GT(dark, 0) << "the status line shows";
    EXPECT_TRUE(opaque_area(10, 384, 150, 398));
}

TEST_F(ProgramPictures, TheAboutBoxFitsItsPictureToTheClient) {
    CQB_XAppAboutInfo info;
    info.picture = kAboutPicture;
    info.major = 5;
    info.minor = 30;
    CQB_XAppAboutBox about(info);
    ASSERT_TRUE(about.CreateModeless(nullptr, MAKEINTRESOURCEW(kAboutTemplate), HWND(), 50));
    RECT client;
    GetClientRect(about.GetHwnd(), &client);
    EXPECT_EQ(about.PictureWidth(), client.right);
    EXPECT_EQ(about.PictureHeight(), 320 * client.right / 600);
}

}  // namespace
}  // namespace tarnix::test
