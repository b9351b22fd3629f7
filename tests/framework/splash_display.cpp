// The splash window under an X server: its picture and status line read back from the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/dialogs/app_about.h"
#include "platform/backend_gdk/gdk_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/display_pump.h"

namespace tarnix::test {
namespace {

using namespace ::win;

bool dark(unsigned rgb) {
    return ((rgb >> 16) & 0xFF) < 128 && ((rgb >> 8) & 0xFF) < 128 && (rgb & 0xFF) < 128;
}

TEST(SplashDisplay, PictureAndStatusLineShowOnTheScreen) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display";
    }
    std::string error;
    auto backend = platform::create_gdk_backend(&error);
    ASSERT_TRUE(backend) << error;
    platform::set_backend(std::move(backend));
    tarnix::res::ResourcePackWriter writer;
    std::vector<std::string> errors;
    const std::string root = TARNIX_SOURCE_DIR;
    // The tests' pictures stand in for the program's own.
    writer.set_replace_duplicates(true);
    for (const std::string& folder : {root + "/resources", root + "/tests/data/framework"}) {
        ASSERT_TRUE(tarnix::res::compile_resource_folder(folder, writer, &errors));
    }
    auto pack = tarnix::res::ResourcePack::read(writer.finish(), &error);
    ASSERT_TRUE(pack) << error;
    HINSTANCE module = platform::load_resource_module(std::move(pack));
    platform::set_program_module(module);
    {
        CQB_XAppSplashScreen splash(5, 30, true);
        splash.SetStatusPosition(10, 300);
        ASSERT_TRUE(splash.CreateModeless(nullptr, MAKEINTRESOURCEW(kSplashTemplate), HWND(), 1));
        ShowWindow(splash.GetHwnd(), SW_SHOW);
        pump_for(800);
        splash.SetStatus(L"MMMMMMMMMM");
        pump_for(500);
        POINT origin{0, 0};
        ClientToScreen(splash.GetHwnd(), &origin);
        unsigned rgb = 0;
        // The picture: green above, white below.
        ASSERT_TRUE(platform::x_read_pixel({origin.x + 200, origin.y + 100}, &rgb));
        EXPECT_EQ(rgb, 0x00A000u);
        ASSERT_TRUE(platform::x_read_pixel({origin.x + 350, origin.y + 350}, &rgb));
        EXPECT_EQ(rgb, 0xFFFFFFu);
        // The status text lies in its band (status y - 16 up to status y), within 2 pixels.
        int inside = 0;
        int outside = 0;
        for (int y = 270; y < 330; ++y) {
            for (int x = 10; x < 120; x += 2) {
                ASSERT_TRUE(platform::x_read_pixel({origin.x + x, origin.y + y}, &rgb));
                if (dark(rgb)) {
                    (y >= 284 - 2 && y <= 300 + 2 ? inside : outside) += 1;
                }
            }
        }
        EXPECT_GT(inside, 10);
        EXPECT_EQ(outside, 0);
    }
    platform::set_program_module(HINSTANCE());
    platform::free_resource_module(module);
    platform::set_backend(nullptr);
}

}  // namespace
}  // namespace tarnix::test
