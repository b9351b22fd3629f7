// The tool palette under an X server: a real press held on the Shapes button opens its flyout,
// and letting go on the star row chooses the star, whose icon the server then shows.
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "document/doc/document.h"
#include "platform/backend_gdk/gdk_backend.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/display_pump.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/stand_in_bar.h"
#include "ui/mainwindow/bars/tool_palette_model.h"
#include "ui/mainwindow/bars/tools_panel.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using B = ui::ToolPaletteButton;

class ToolPaletteDisplay : public DocumentTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        DocumentTest::SetUp();
        std::string error;
        auto backend = platform::create_gdk_backend(&error);
        ASSERT_TRUE(backend) << error;
        platform::set_backend(std::move(backend));
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        document_ = add_current_test_document();
        ASSERT_TRUE(document_);
    }
    void TearDown() override {
        window_.reset();
        pump_for(50);
        empty_test_document_list();
        resources_.reset();
        if (!IsSkipped()) {
            DocumentTest::TearDown();
        }
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<BarsOnlyWindow> window_;
};

TEST_F(ToolPaletteDisplay, HoldingShapesAndLettingGoOnTheStarChoosesTheStar) {
    window_ = std::make_unique<BarsOnlyWindow>(test_document_list());
    ASSERT_TRUE(window_->CreateFromResource());
    auto panel = std::make_unique<CQB_VemoToolsPanel>(window_.get());
    CQB_VemoToolsPanel* palette = panel.get();
    window_->SetStartupBars(std::make_unique<StandInBar>(1920, 3920, nullptr), std::move(panel),
                            std::make_unique<StandInBar>(1899, 3899, nullptr),
                            std::make_unique<StandInBar>(1939, 3939, nullptr));
    window_->SetProjectBar(std::make_unique<CQB_Control>());
    window_->BindControls();
    ShowWindow(window_->GetHwnd(), SW_SHOW);
    pump_for(800);

    CQB_VemoToolsButton* shapes = palette->GetButton(B::kShapes);
    ASSERT_TRUE(shapes && shapes->GetHwnd() && shapes->Flyout());
    POINT on_shapes{8, 8};
    MapWindowPoints(shapes->GetHwnd(), window_->GetHwnd(), &on_shapes, 1);
    ASSERT_TRUE(platform::x_button(window_->GetHwnd(), on_shapes, 1, true));
    pump_for(300);
    HWND flyout = shapes->Flyout()->GetHwnd();
    ASSERT_TRUE(IsWindowVisible(flyout)) << "the hold opens the flyout";
    // The star is the sixth row of 28 pixels.
    const POINT star_row{40, 5 * 28 + 14};
    ASSERT_TRUE(platform::x_move_pointer(flyout, star_row));
    pump_for(100);
    ASSERT_TRUE(platform::x_button(flyout, star_row, 1, false));
    pump_for(400);
    EXPECT_EQ(document_->tool_data.tool_kind, 23);
    EXPECT_FALSE(IsWindowVisible(flyout));

    // The star icon's opaque pixels, as the server shows them, somewhere on the button.
    const std::string icon = std::string(TARNIX_SOURCE_DIR) + "/resources/icons/823.png";
    cairo_surface_t* star = cairo_image_surface_create_from_png(icon.c_str());
    ASSERT_EQ(cairo_surface_status(star), CAIRO_STATUS_SUCCESS);
    RECT box{};
    GetClientRect(shapes->GetHwnd(), &box);
    constexpr int kMargin = 8;
    const int width = box.right + 2 * kMargin;
    const int height = box.bottom + 2 * kMargin;
    std::vector<unsigned> shown(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            POINT screen{x - kMargin, y - kMargin};
            ClientToScreen(shapes->GetHwnd(), &screen);
            ASSERT_TRUE(platform::x_read_pixel(screen, &shown[y * width + x]));
        }
    }
    auto star_at = [&](int left, int top) {
        for (int y = 0; y < 16; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(star) + y * cairo_image_surface_get_stride(star));
            for (int x = 0; x < 16; ++x) {
                if ((row[x] >> 24) != 0xFF) {
                    continue;
                }
                const unsigned seen = shown[(top + y) * width + left + x];
                for (int shift : {0, 8, 16}) {
                    const int a = static_cast<int>((row[x] >> shift) & 0xFF);
                    const int b = static_cast<int>((seen >> shift) & 0xFF);
                    if (std::abs(a - b) > 8) {
                        return false;
                    }
                }
            }
        }
        return true;
    };
    bool found = false;
    for (int top = 0; top + 16 <= height && !found; ++top) {
        for (int left = 0; left + 16 <= width && !found; ++left) {
            found = star_at(left, top);
        }
    }
    cairo_surface_destroy(star);
    EXPECT_TRUE(found) << "the star icon is not on the Shapes button";
}

}  // namespace
}  // namespace tarnix::test
