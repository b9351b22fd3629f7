// The scan-and-cut preview: where the sheet sits, how corners and marks are grabbed and dragged,
// the colours of the overlay and what the magnifier shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/draw/image.h"
#include "framework/controls/scroll_controls.h"
#include "platform/win/common_controls.h"
#include "tests/ui/controls/control_host.h"
#include "ui/cutting/preview/scan_cut_preview.h"

using namespace ::win;
using tarnix::test::ControlHostTest;
using tarnix::test::pixel_of;
using tarnix::ui::ScanCutDrag;
using tarnix::ui::ScanCutView;

namespace {

using ScanPoint = CQB_Point<double>;

class ScanCutTestHost : public CQB_VemoScanCutHost {
public:
    int PlacementMode() const override { return mode; }
    ScanPoint Point(int m, int n) const override { return points[m][n - 1]; }
    void SetPoint(int m, int n, ScanPoint p) override { points[m][n - 1] = p; }
    CQB_ControlScrollBar* HorizontalScrollBar() override { return horizontal; }
    CQB_ControlScrollBar* VerticalScrollBar() override { return vertical; }
    CQB_VemoControlScanCutZoomPreview* ZoomControl() override { return zoom; }

    int mode = kCorners;
    CQB_ControlScrollBar* horizontal = nullptr;
    CQB_ControlScrollBar* vertical = nullptr;
    std::array<std::array<ScanPoint, 4>, 2> points{{
        {{{200, 150}, {1000, 150}, {200, 750}, {1000, 750}}},
        {{{200, 150}, {1000, 150}, {200, 750}, {1000, 750}}},
    }};
    CQB_VemoControlScanCutZoomPreview* zoom = nullptr;
};

// 1200 x 900, 24-bit: red = x mod 256, green = y mod 256, blue 128, so every pixel says where
// it came from.
std::unique_ptr<CQB_Image> scan_cut_test_picture() {
    auto image = std::make_unique<CQB_Image>();
    constexpr std::uint32_t w = 1200;
    constexpr std::uint32_t h = 900;
    auto pixels = std::make_unique<std::uint8_t[]>(w * h * 3);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = pixels.get() + (y * w + x) * 3;
            p[0] = static_cast<std::uint8_t>(x % 256);
            p[1] = static_cast<std::uint8_t>(y % 256);
            p[2] = 128;
        }
    }
    tarnix::core::replace_pixels(*image, w, h, 24, w * h * 3, std::move(pixels));
    return image;
}

// A 1200 x 900 sheet in a 400 x 300 window at scale 0.5, not scrolled.
ScanCutView half_scale_view() {
    ScanCutView view;
    view.image_width = 1200;
    view.image_height = 900;
    view.client_width = 400;
    view.client_height = 300;
    view.scale = 0.5;
    return view;
}

// The screen pixel of an image position.
POINT scan_cut_screen(const ScanCutView& view, ScanPoint p) {
    return POINT{static_cast<int>(std::lround(view.OriginX() + p.x * view.scale)),
                 static_cast<int>(std::lround(view.OriginY() + p.y * view.scale))};
}

TEST(ScanCutView, ZoomingOutStopsAtATenthAndScrollFollowsTheScale) {
    ScanCutView view = half_scale_view();
    view.scale = 0.15;
    view.Zoom(4, 0.1);
    EXPECT_DOUBLE_EQ(view.scale, 0.1);
    view.Zoom(4, 0.1);
    EXPECT_DOUBLE_EQ(view.scale, 0.1);
    view.scroll_x = 40;
    view.scroll_y = 20;
    view.Zoom(3, 0.1);
    EXPECT_NEAR(view.scale, 0.2, 1e-12);
    EXPECT_NEAR(view.scroll_x, 80, 1e-9);
    EXPECT_NEAR(view.scroll_y, 40, 1e-9);
}

TEST(ScanCutView, FitsAndCentresTheSheetAndRangesTheScrollBars) {
    ScanCutView view = half_scale_view();
    struct Case {
        int kind;
        double scale;
    };
    const Case cases[] = {
        {2, std::min(300.0 / 920, 400.0 / 1220) - 0.02},
        {0, 400.0 / 1200},
        {1, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(view.FitZoom(c.kind), c.scale, 1e-12) << c.kind;
    }
    view.scale = view.FitZoom(2);
    const double left = view.OriginX();
    const double right = 400 - (left + 1200 * view.scale);
    EXPECT_NEAR(left, right, 1e-9);
    EXPECT_NEAR(view.OriginY(), 300 - (view.OriginY() + 900 * view.scale), 1e-9);
    EXPECT_EQ(view.ScrollRangeX(), 0);
    // Zoomed in the sheet starts after the margin and the bars reach its far margin.
    view.scale = 1.0;
    view.scroll_x = 30;
    EXPECT_DOUBLE_EQ(view.OriginX(), 10 - 30);
    EXPECT_EQ(view.ScrollRangeX(), (1200 + 20) - 400);
    EXPECT_EQ(view.ScrollRangeY(), (900 + 20) - 300);
    ScanCutView empty;
    EXPECT_DOUBLE_EQ(empty.FitZoom(2), 1.0);
}

TEST(ScanCutDrag, GrabsTheFirstPointOfTheOrderWithinTheTolerance) {
    struct Case {
        int a;
        int b;
        int grabbed;
    };
    // Two points on one place: the one first in 1, 2, 4, 3 wins.
    const Case cases[] = {{1, 2, 1}, {2, 4, 2}, {3, 4, 4}, {3, 1, 1}};
    for (const Case& c : cases) {
        ScanCutTestHost host;
        const ScanCutView view = half_scale_view();
        host.points[0][c.a - 1] = {600, 450};
        host.points[0][c.b - 1] = {602, 451};
        ScanCutDrag drag;
        const POINT at = scan_cut_screen(view, {601, 450});
        ASSERT_TRUE(drag.Press(view, host, at.x, at.y));
        EXPECT_EQ(drag.Grabbed(), c.grabbed) << c.a << " " << c.b;
    }
    // Beside every point (tolerance 7 / 0.5 = 14 image pixels) nothing is grabbed.
    ScanCutTestHost host;
    const ScanCutView view = half_scale_view();
    ScanCutDrag drag;
    const POINT beside = scan_cut_screen(view, {200 + 16, 150});
    EXPECT_FALSE(drag.Press(view, host, beside.x, beside.y));
    EXPECT_EQ(drag.Grabbed(), 0);
}

TEST(ScanCutDrag, MovesAfterMoreThanAPixelKeepingTheGrabOffset) {
    ScanCutTestHost host;
    const ScanCutView view = half_scale_view();
    const POINT at = scan_cut_screen(view, {1004, 152});
    ScanCutDrag drag;
    ASSERT_TRUE(drag.Press(view, host, at.x, at.y));
    ASSERT_EQ(drag.Grabbed(), 2);
    // A one-pixel wobble does not move it.
    EXPECT_FALSE(drag.Move(view, host, at.x + 1, at.y - 1, false));
    EXPECT_EQ(host.points[0][1].x, 1000);
    EXPECT_EQ(host.points[0][1].y, 150);
    ASSERT_TRUE(drag.Move(view, host, at.x + 30, at.y + 20, false));
    EXPECT_NEAR(host.points[0][1].x, 1060, 1e-9);
    EXPECT_NEAR(host.points[0][1].y, 190, 1e-9);
    drag.Release();
    EXPECT_EQ(drag.Grabbed(), 0);
    EXPECT_FALSE(drag.Move(view, host, at.x + 60, at.y + 60, false));
}

TEST(ScanCutDrag, ShiftMovesOneImagePixelAScreenPixel) {
    ScanCutTestHost host;
    const ScanCutView view = half_scale_view();
    const POINT at = scan_cut_screen(view, {200, 750});
    ScanCutDrag drag;
    ASSERT_TRUE(drag.Press(view, host, at.x, at.y));
    ASSERT_EQ(drag.Grabbed(), 3);
    ASSERT_TRUE(drag.Move(view, host, at.x + 5, at.y, true));
    ASSERT_TRUE(drag.Move(view, host, at.x + 10, at.y, true));
    EXPECT_NEAR(host.points[0][2].x, 210, 1e-9);
    EXPECT_NEAR(host.points[0][2].y, 750, 1e-9);
    // A plain move afterwards carries on from there instead of jumping back.
    ASSERT_TRUE(drag.Move(view, host, at.x + 12, at.y, false));
    EXPECT_NEAR(host.points[0][2].x, 214, 1e-9);
}

TEST(ScanCutDrag, APointDraggedPastTheEdgeStaysOnTheSheet) {
    struct Case {
        int dx;
        int dy;
        double x;
        double y;
    };
    const Case cases[] = {{-400, 0, 0, 150}, {0, -400, 200, 0}, {2000, 2000, 1199, 899}};
    for (const Case& c : cases) {
        ScanCutTestHost host;
        const ScanCutView view = half_scale_view();
        const POINT at = scan_cut_screen(view, {200, 150});
        ScanCutDrag drag;
        ASSERT_TRUE(drag.Press(view, host, at.x, at.y));
        ASSERT_TRUE(drag.Move(view, host, at.x + c.dx, at.y + c.dy, false));
        EXPECT_NEAR(host.points[0][0].x, c.x, 1e-9) << c.dx;
        EXPECT_NEAR(host.points[0][0].y, c.y, 1e-9) << c.dy;
    }
}

class ScanCutPreviewTest : public ControlHostTest {
protected:
    void SetUp() override {
        open_host(L"ScanCutPreviewHost", 640, 480);
        preview_ = std::make_unique<CQB_VemoControlScanCutPreview>(nullptr, &host_values_);
        zoom_ = std::make_unique<CQB_VemoControlScanCutZoomPreview>(nullptr, &host_values_);
        host_values_.zoom = zoom_.get();
        ASSERT_TRUE(child(CQB_VemoControlScanCutPreview::kClassName, RECT{0, 0, 400, 300}, 101));
        ASSERT_TRUE(preview_->AttachToDialogItem(101, host_, 0));
        ASSERT_TRUE(
            child(CQB_VemoControlScanCutZoomPreview::kClassName, RECT{420, 0, 520, 100}, 102));
        ASSERT_TRUE(zoom_->AttachToDialogItem(102, host_, 0));
        ui_.pump();
    }
    void TearDown() override {
        preview_.reset();
        zoom_.reset();
        ControlHostTest::TearDown();
    }
    void load() {
        picture_ = scan_cut_test_picture();
        preview_->SetImage(picture_.get());
        preview_->SetZoom(CQB_VemoControlScanCutPreview::kFitWhole, 0);
    }
    std::uint32_t at(int x, int y) {
        cairo_surface_t* s = cairo_get_target(preview_->Buffer().Cairo());
        cairo_surface_flush(s);
        return pixel_of(s, x, y);
    }
    std::uint32_t zoom_at(int x, int y) {
        cairo_surface_t* s = cairo_get_target(zoom_->Buffer().Cairo());
        cairo_surface_flush(s);
        return pixel_of(s, x, y);
    }
    POINT screen(ScanPoint p) { return scan_cut_screen(preview_->Layout(), p); }

    ScanCutTestHost host_values_;
    std::unique_ptr<CQB_VemoControlScanCutPreview> preview_;
    std::unique_ptr<CQB_VemoControlScanCutZoomPreview> zoom_;
    std::unique_ptr<CQB_Image> picture_;
};

TEST_F(ScanCutPreviewTest, WithoutAPictureTheEmptySheetShowsAndNothingGrabbed) {
    EXPECT_EQ(at(200, 150), 0xFFFFFFu);
    EXPECT_EQ(zoom_at(10, 10), 0xFFFFFFu) << "the magnifier before any picture";
    EXPECT_FALSE(preview_->OnMouseDown(200, 150));
    // A picture that could not be read leaves the empty sheet, never a black area.
    preview_->SetImage(nullptr);
    EXPECT_EQ(at(200, 150), 0xFFFFFFu);
    EXPECT_FALSE(preview_->OnMouseDown(10, 10));
    EXPECT_EQ(preview_->Drag().Grabbed(), 0);
}

TEST_F(ScanCutPreviewTest, TheFittedSheetIsCentredWithEqualBands) {
    load();
    EXPECT_NEAR(preview_->Scale(), std::min(300.0 / 920, 400.0 / 1220) - 0.02, 1e-12);
    int left = 0;
    while (left < 400 && at(left, 100) == 0xFFFFFFu) {
        ++left;
    }
    int right = 0;
    while (right < 400 && at(399 - right, 100) == 0xFFFFFFu) {
        ++right;
    }
    EXPECT_GT(left, 10);
    EXPECT_LE(std::abs(left - right), 1);
}

TEST_F(ScanCutPreviewTest, TheMarksAreDrawnInTheirColours) {
    host_values_.mode = CQB_VemoScanCutHost::kMarks;
    load();
    struct Case {
        int n;
        std::uint32_t colour;
    };
    const Case cases[] = {{1, 0xFF0000}, {2, 0x00FF00}, {4, 0x0000FF}, {3, 0xFF00FF}};
    for (const Case& c : cases) {
        const POINT p = screen(host_values_.points[1][c.n - 1]);
        // On the arm a few pixels from the centre, so the sample is the cross's own line.
        std::uint32_t found = 0;
        for (int dy = -1; dy <= 1 && found != c.colour; ++dy) {
            found = at(p.x + 4, p.y + dy);
        }
        EXPECT_EQ(found, c.colour) << c.n;
    }
}

TEST_F(ScanCutPreviewTest, ADragMovesTheCornerReusingTheScaledSheetAndTheMagnifierFollows) {
    load();
    const int made = preview_->ScaledGeneration();
    const POINT p = screen(host_values_.points[0][1]);
    ASSERT_TRUE(preview_->OnMouseDown(p.x, p.y));
    preview_->OnMouseMove(p.x + 1, p.y, false);
    preview_->OnMouseUp();
    EXPECT_EQ(host_values_.points[0][1].x, 1000);
    ASSERT_TRUE(preview_->OnMouseDown(p.x, p.y));
    ASSERT_TRUE(preview_->OnMouseMove(p.x + 30, p.y + 20, false));
    preview_->OnMouseUp();
    const double s = preview_->Scale();
    EXPECT_NEAR(host_values_.points[0][1].x, 1000 + 30 / s, 1e-6);
    EXPECT_NEAR(host_values_.points[0][1].y, 150 + 20 / s, 1e-6);
    EXPECT_EQ(preview_->ScaledGeneration(), made);
    // The magnifier: the corner's square around the centre, picture pixels elsewhere.
    const ScanPoint moved = host_values_.points[0][1];
    const int px = static_cast<int>(std::floor(moved.x));
    const int py = static_cast<int>(std::floor(moved.y));
    EXPECT_EQ(zoom_at(50 + 14, 50), 0xFF0000u);
    const std::uint32_t inside = zoom_at(50 + 5, 50 - 7);
    EXPECT_EQ(inside, ((px + 5) % 256) << 16 | ((py - 7) % 256) << 8 | 128u);
}

TEST_F(ScanCutPreviewTest, TheMagnifierCentreIsTheMarksCross) {
    host_values_.mode = CQB_VemoScanCutHost::kMarks;
    load();
    const POINT p = screen(host_values_.points[1][3]);
    ASSERT_TRUE(preview_->OnMouseDown(p.x, p.y));
    ASSERT_TRUE(preview_->OnMouseMove(p.x - 10, p.y - 10, false));
    EXPECT_EQ(zoom_at(50, 50), 0x0000FFu);
    EXPECT_EQ(zoom_at(50 + 10, 50), 0x0000FFu);
}

TEST_F(ScanCutPreviewTest, ZoomingInRangesTheDialogsScrollBarsToTheScaledSheet) {
    CQB_ControlScrollBar vertical;
    ASSERT_TRUE(vertical.CreateVertical(host_, 103, RECT{400, 0, 416, 300}));
    host_values_.vertical = &vertical;
    load();
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(vertical.GetHwnd(), SB_CTL, &info));
    EXPECT_EQ(info.nMax, 0);
    const double fitted = preview_->Scale();
    preview_->SetZoom(CQB_VemoControlScanCutPreview::kZoomIn, 0.5);
    EXPECT_NEAR(preview_->Scale(), fitted + 0.5, 1e-12);
    info.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(vertical.GetHwnd(), SB_CTL, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, static_cast<int>((900 + 20) * (fitted + 0.5) - 300));
    host_values_.vertical = nullptr;
}

}  // namespace
