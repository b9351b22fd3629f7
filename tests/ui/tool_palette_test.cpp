// The tool palette in the main window: presses, press-and-hold flyouts, right clicks, the
// highlighted button, tooltips, scaling, enabling and the owner drawing.
#include "ui/mainwindow/bars/tools_panel.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "core/text/wstring.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/stand_in_bar.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/pixel_rgb.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using B = ui::ToolPaletteButton;

// The palette of a resource 749 that lacks the Brush button's item.
class PanelWithoutBrush : public CQB_VemoToolsPanel {
public:
    using CQB_VemoToolsPanel::CQB_VemoToolsPanel;
    bool BindControls() override {
        DestroyWindow(GetDlgItem(GetHwnd(), 1085));
        return CQB_VemoToolsPanel::BindControls();
    }
};

class ToolPalette : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        document_ = add_current_test_document();
        ASSERT_TRUE(document_);
        window_ = std::make_unique<BarsOnlyWindow>(test_document_list());
        ASSERT_TRUE(window_->CreateFromResource());
        std::unique_ptr<CQB_VemoToolsPanel> panel =
            without_brush_ ? std::make_unique<PanelWithoutBrush>(window_.get())
                           : std::make_unique<CQB_VemoToolsPanel>(window_.get());
        panel_ = panel.get();
        window_->SetStartupBars(std::make_unique<StandInBar>(1920, 3920, nullptr),
                                std::move(panel),
                                std::make_unique<StandInBar>(1899, 3899, nullptr),
                                std::make_unique<StandInBar>(1939, 3939, nullptr));
        window_->SetProjectBar(std::make_unique<CQB_Control>());
        window_->BindControls();
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        ui_.pump();
        ASSERT_TRUE(panel_->GetHwnd());
    }
    void TearDown() override {
        window_.reset();
        ui_.pump();
        empty_test_document_list();
        resources_.reset();
        DocumentTest::TearDown();
    }

    CQB_VemoToolsButton& button(B which) { return *panel_->GetButton(which); }
    HWND hwnd(B which) { return button(which).GetHwnd(); }
    int tool() const { return document_->tool_data.tool_kind; }
    CQB_VemoToolsButtonUI* highlighted() const { return panel_->Highlighted(); }
    // A pixel of a window as drawn.
    Rgb pixel(HWND window, int x, int y) {
        cairo_surface_t* s = ui_.render(window);
        EXPECT_TRUE(s);
        if (!s) {
            return {-1, -1, -1};
        }
        cairo_surface_flush(s);
        const unsigned char* p =
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x;
        Rgb out{p[2], p[1], p[0]};
        cairo_surface_destroy(s);
        return out;
    }
    static bool near(Rgb a, Rgb b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    POINT mid(HWND w) {
        RECT r{};
        GetClientRect(w, &r);
        return {r.right / 2, r.bottom / 2};
    }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<BarsOnlyWindow> window_;
    CQB_VemoToolsPanel* panel_ = nullptr;
    bool without_brush_ = false;
};

class ToolPaletteWithoutBrush : public ToolPalette {
protected:
    void SetUp() override {
        without_brush_ = true;
        ToolPalette::SetUp();
    }
};

TEST_F(ToolPaletteWithoutBrush, TheBrushStaysUnboundAndTheOthersWork) {
    EXPECT_FALSE(button(B::kBrush).IsBound());
    EXPECT_TRUE(button(B::kBrush).GetToolData().empty());
    int bound = 0;
    for (int i = 0; i < ui::kToolPaletteButtonCount; ++i) {
        bound += panel_->GetButton(static_cast<B>(i))->IsBound() ? 1 : 0;
    }
    EXPECT_EQ(bound, 16);
    // Its tool is still mapped to it: only its flags change.
    panel_->HighlightTool(16);
    EXPECT_EQ(highlighted(), &button(B::kBrush));
    EXPECT_TRUE(button(B::kBrush).IsSelected());
    ui_.click(hwnd(B::kHand), {5, 5});
    EXPECT_EQ(tool(), 8);
    EXPECT_FALSE(button(B::kBrush).IsSelected());
    EXPECT_EQ(highlighted(), &button(B::kHand));
}

TEST_F(ToolPalette, AQuickPressSelectsWithoutAFlyout) {
    ui_.press(hwnd(B::kType), mid(hwnd(B::kType)));
    ui_.advance(100);
    ui_.release(hwnd(B::kType), mid(hwnd(B::kType)));
    ui_.advance(300);
    EXPECT_EQ(tool(), 2);
    EXPECT_FALSE(IsWindowVisible(button(B::kType).Flyout()->GetHwnd()));
    EXPECT_EQ(highlighted(), &button(B::kType));
}

TEST_F(ToolPalette, HoldingOpensTheFlyoutBesideTheButtonAndARowChooses) {
    HWND type = hwnd(B::kType);
    ui_.press(type, {5, 5});
    ui_.advance(250);
    CQB_VemoToolsExtrasDialog* flyout = button(B::kType).Flyout();
    ASSERT_TRUE(IsWindowVisible(flyout->GetHwnd()));
    RECT b{}, f{};
    GetWindowRect(type, &b);
    GetWindowRect(flyout->GetHwnd(), &f);
    EXPECT_EQ(f.left, b.right);
    EXPECT_EQ(f.top, b.top);
    EXPECT_EQ(f.right - f.left, 200);
    EXPECT_EQ(f.bottom - f.top, 112);
    ui_.release(flyout->GetHwnd(), {50, 28 + 10});
    EXPECT_EQ(tool(), 3);
    EXPECT_FALSE(IsWindowVisible(flyout->GetHwnd()));
    EXPECT_EQ(highlighted(), &button(B::kType));
    ASSERT_TRUE(button(B::kType).CurrentEntry());
    EXPECT_EQ(button(B::kType).GetToolId(), 3);
}

TEST_F(ToolPalette, ReleasingUnmovedAfterTheFlyoutOpenedTakesTheFirstRow) {
    // Start from another tool of the group so the first row is a change.
    window_->SelectTool(4, false);
    HWND type = hwnd(B::kType);
    ui_.press(type, {5, 5});
    ui_.advance(250);
    ASSERT_TRUE(IsWindowVisible(button(B::kType).Flyout()->GetHwnd()));
    ui_.release(type, {5, 5});
    EXPECT_EQ(tool(), 2);
}

TEST_F(ToolPalette, APressBesideTheOpenFlyoutChoosesByHeight) {
    for (int x : {-50, 300}) {
        window_->SelectTool(0, false);
        ui_.click(hwnd(B::kType), {5, 5}, platform::MouseButton::Right);
        CQB_VemoToolsExtrasDialog* flyout = button(B::kType).Flyout();
        ASSERT_TRUE(IsWindowVisible(flyout->GetHwnd()));
        ui_.press(flyout->GetHwnd(), {x, 2 * 28 + 10});
        EXPECT_EQ(tool(), 4) << x;
        EXPECT_FALSE(IsWindowVisible(flyout->GetHwnd())) << x;
        ui_.release(flyout->GetHwnd(), {x, 2 * 28 + 10});
    }
}

TEST_F(ToolPalette, RightClicksOpenAndCloseTheFlyout) {
    window_->SelectTool(0, false);
    HWND shapes = hwnd(B::kShapes);
    ui_.click(shapes, {5, 5}, platform::MouseButton::Right);
    EXPECT_TRUE(IsWindowVisible(button(B::kShapes).Flyout()->GetHwnd()));
    ui_.click(shapes, {5, 5}, platform::MouseButton::Right);
    EXPECT_FALSE(IsWindowVisible(button(B::kShapes).Flyout()->GetHwnd()));
    EXPECT_EQ(tool(), 0);
    ui_.click(hwnd(B::kLasso), {5, 5}, platform::MouseButton::Right);
    EXPECT_EQ(button(B::kLasso).Flyout(), nullptr);
    EXPECT_EQ(tool(), 0);
}

TEST_F(ToolPalette, HighlightToolShowsTheActiveToolOnItsButton) {
    struct Case {
        int tool;
        std::optional<B> button;
        int current;  // the button's current tool, -1: not checked
    };
    const Case cases[] = {
        {20, B::kKnife, 20}, {26, B::kShapes, 26}, {27, B::kShapes, 27},
        {7, std::nullopt, -1}, {99, B::kSelection, 0}, {3, B::kType, 3},
    };
    for (const Case& c : cases) {
        panel_->HighlightTool(c.tool);
        if (!c.button) {
            EXPECT_EQ(highlighted(), nullptr) << c.tool;
            for (int i = 0; i < ui::kToolPaletteButtonCount; ++i) {
                EXPECT_FALSE(panel_->GetButton(static_cast<B>(i))->IsSelected()) << c.tool;
            }
            continue;
        }
        EXPECT_EQ(highlighted(), &button(*c.button)) << c.tool;
        EXPECT_TRUE(button(*c.button).IsSelected()) << c.tool;
        EXPECT_EQ(button(*c.button).GetToolId(), c.current) << c.tool;
    }
}

TEST_F(ToolPalette, TheButtonDrawsTheCurrentToolIcon) {
    // Icon 659 (crop) against 662 (knife): sampled where they differ, at the crop's top-left arm.
    HWND knife = hwnd(B::kKnife);
    panel_->HighlightTool(11);
    ui_.pump();
    const Rgb with_knife = pixel(knife, 4 + 4, 4 + 1);
    panel_->HighlightTool(20);
    ui_.pump();
    const Rgb with_crop = pixel(knife, 4 + 4, 4 + 1);
    EXPECT_TRUE(near(with_crop, {60, 60, 60})) << with_crop.r << "," << with_crop.g;
    EXPECT_FALSE(near(with_knife, {60, 60, 60}));
}

TEST_F(ToolPalette, TheHandButtonShowsItsTooltipAfterTheDelay) {
    HWND tip = panel_->ToolTip().GetHwnd();
    ASSERT_TRUE(tip);
    ui_.move(hwnd(B::kHand), {5, 5});
    ui_.advance(600);
    EXPECT_TRUE(IsWindowVisible(tip));
    wchar_t shown[128] = {};
    GetWindowTextW(tip, shown, 128);
    EXPECT_EQ(std::wstring(shown), L"Hand Tool - to move the mat around on the screen");
}

TEST_F(ToolPalette, ScalingWidensThePaletteAndMovesTheButtons) {
    RECT base{};
    panel_->GetRectInParent(&base);
    struct Before {
        HWND w;
        RECT r;
    };
    std::vector<Before> before;
    for (int i = 0; i < ui::kToolPaletteButtonCount; ++i) {
        HWND w = panel_->GetButton(static_cast<B>(i))->GetHwnd();
        before.push_back({w, rect_in_parent(w)});
    }
    std::vector<Before> lines;
    for (HWND w = GetWindow(panel_->GetHwnd(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (static_cast<WORD>(GetDlgCtrlID(w)) == 0xFFFF) {
            lines.push_back({w, rect_in_parent(w)});
        }
    }
    ASSERT_EQ(lines.size(), std::size(ui::kToolSeparatorTops));
    before.insert(before.end(), lines.begin(), lines.end());
    panel_->ApplySizeFactor(1.5);
    RECT now{};
    panel_->GetRectInParent(&now);
    EXPECT_EQ(now.right - now.left, static_cast<int>((base.right - base.left) * 1.5));
    EXPECT_EQ(now.bottom - now.top, base.bottom - base.top);
    for (const Before& b : before) {
        const RECT r = rect_in_parent(b.w);
        EXPECT_EQ(r.left, b.r.left);
        EXPECT_EQ(r.top, static_cast<int>(b.r.top * 1.5));
        EXPECT_EQ(r.right - r.left, static_cast<int>((b.r.right - b.r.left) * 1.5));
        EXPECT_EQ(r.bottom - r.top, static_cast<int>((b.r.bottom - b.r.top) * 1.5));
    }
    // The selected background (icon 269) now reaches 36 pixels, its edge at 35.
    panel_->HighlightTool(0);
    ui_.pump();
    const Rgb bg = pixel(hwnd(B::kSelection), 31, 31);
    EXPECT_TRUE(near(bg, {150, 170, 210})) << bg.r << "," << bg.g << "," << bg.b;
}

TEST_F(ToolPalette, DisabledButtonsSelectNothing) {
    window_->SelectTool(0, false);
    panel_->EnableButtons(false);
    for (int i = 0; i < ui::kToolPaletteButtonCount; ++i) {
        EXPECT_FALSE(IsWindowEnabled(panel_->GetButton(static_cast<B>(i))->GetHwnd())) << i;
    }
    ui_.click(hwnd(B::kHand), {5, 5});
    EXPECT_EQ(tool(), 0);
    panel_->EnableButtons(true);
    ui_.click(hwnd(B::kHand), {5, 5});
    EXPECT_EQ(tool(), 8);
}

TEST_F(ToolPalette, HoverDrawsTheHoverBackgroundUntilTheLeave) {
    HWND hand = hwnd(B::kHand);
    ui_.move(hand, {3, 3});
    EXPECT_TRUE(button(B::kHand).IsHovered());
    EXPECT_TRUE(near(pixel(hand, 2, 2), {225, 225, 235}));
    ui_.move(panel_->GetHwnd(), {1, 1});
    EXPECT_FALSE(button(B::kHand).IsHovered());
    EXPECT_FALSE(near(pixel(hand, 2, 2), {225, 225, 235}));
}

TEST_F(ToolPalette, TheFlyoutMarksTheCurrentToolsRow) {
    window_->SelectTool(25, false);  // triangle, the fourth row
    ui_.click(hwnd(B::kShapes), {5, 5}, platform::MouseButton::Right);
    HDC display = button(B::kShapes).Flyout()->DisplayCanvas();
    ASSERT_EQ(button(B::kShapes).Flyout()->Height(), 8 * 28);
    ASSERT_TRUE(display);
    const int mid = 3 * 28 + 14;
    EXPECT_EQ(GetPixel(display, 3, mid), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(display, 5, mid - 2), RGB(0, 0, 0));
    EXPECT_NE(GetPixel(display, 3, 14), RGB(0, 0, 0));
    EXPECT_NE(GetPixel(display, 7, mid), RGB(0, 0, 0));
    ui_.click(hwnd(B::kShapes), {5, 5}, platform::MouseButton::Right);
}

TEST_F(ToolPalette, ThePanelPaintsItsFrame) {
    // The tool options bar's place overlaps the palette's top row in the main window.
    ShowWindow(window_->GetToolOptionsBar()->GetBarWindow(), SW_HIDE);
    InvalidateRect(panel_->GetHwnd(), nullptr, TRUE);
    ui_.pump();
    RECT r{};
    GetClientRect(panel_->GetHwnd(), &r);
    const Rgb top = pixel(panel_->GetHwnd(), 10, 0);
    EXPECT_TRUE(near(top, {128, 128, 128}, 2)) << top.r << "," << top.g << "," << top.b << " "
                                               << r.right << "x" << r.bottom;
    EXPECT_TRUE(near(pixel(panel_->GetHwnd(), 0, 10), {128, 128, 128}, 2));
    EXPECT_TRUE(near(pixel(panel_->GetHwnd(), 10, r.bottom - 1), {50, 50, 50}, 2));
    EXPECT_TRUE(near(pixel(panel_->GetHwnd(), r.right - 1, 10), {50, 50, 50}, 2));
}

}  // namespace
}  // namespace tarnix::test
