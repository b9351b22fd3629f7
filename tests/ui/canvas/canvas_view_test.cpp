// The canvas view: the mat layout at a zoom, the mapping between client pixels and inches, the
// fit and zoom operations, on the window-free view and through the canvas harness.
#include "ui/canvas/canvas_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "document/doc/document.h"
#include "document/objects/object_render.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "ui/canvas/control_mat.h"

namespace tarnix::test {
namespace {

using ui::CanvasView;
using namespace ::win;

// A view at a zoom with a mat laid out, as the canvas has it after SetZoom.
CanvasView view_at(double zoom, double width = 12, double height = 12,
                   std::uint32_t flags = ui::kMatLandscape, int client_w = 800,
                   int client_h = 600) {
    CanvasView view;
    view.set_client_size(client_w, client_h);
    view.zoom = zoom;
    view.set_mat_size(width, height, flags);
    return view;
}

TEST(CanvasViewModel, LaysTheMatOutWithItsBorderAndInsetAtTheZoom) {
    struct Case {
        double zoom;
        double width;
        double height;
        std::uint32_t flags;
        int border;
        int inset;
        int origin;
        int whole_w;
        int whole_h;
        int content_w;
        int content_h;
    };
    const Case cases[] = {
        // 1152 + 2 x 40 + 2 x 12; the margins add 2 x 16 to the content size.
        {1, 12, 12, 1, 40, 12, 68, 12, 12, 1256, 1256},
        // 8.5 + 0.95 gives 9 whole inches.
        {1, 8.5, 11, 1, 40, 12, 68, 9, 11, 968, 1160},
        {1, 12.04, 6.05, 1, 40, 12, 68, 12, 7, 1256, 776},
        {0.5, 12, 12, 1, 20, 6, 42, 12, 12, 628, 628},
        {0.25, 12, 12, 1, 10, 3, 29, 12, 12, 314, 314},
        // Bit 0 clear: width and height exchanged.
        {1, 12, 24, 2, 40, 12, 68, 24, 12, 2408, 1256},
        {1, 12, 24, 1, 40, 12, 68, 12, 24, 1256, 2408},
    };
    for (const Case& c : cases) {
        const CanvasView v = view_at(c.zoom, c.width, c.height, c.flags);
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", " << c.width << " x "
                                        << c.height << ", flags " << c.flags);
        EXPECT_EQ(v.matBorderX, c.border);
        EXPECT_EQ(v.matBorderY, c.border);
        EXPECT_EQ(v.matInsetX, c.inset);
        EXPECT_EQ(v.pageOriginX, c.origin);
        EXPECT_EQ(v.pageOriginY, c.origin);
        EXPECT_EQ(v.matWholeWidth, c.whole_w);
        EXPECT_EQ(v.matWholeHeight, c.whole_h);
        EXPECT_EQ(v.contentRect.right, c.content_w);
        EXPECT_EQ(v.contentRect.bottom, c.content_h);
        int w = 0;
        int h = 0;
        v.content_size(&w, &h);
        EXPECT_EQ(w, c.content_w + 32);
        EXPECT_EQ(h, c.content_h + 32);
        EXPECT_EQ(v.matRectInches[2], c.whole_w);
        EXPECT_EQ(v.matRectInches[3], c.whole_h);
    }
    const CanvasView shown = view_at(1, 12, 24, 2);
    EXPECT_EQ(shown.orientedMatWidth, 24);
    EXPECT_EQ(shown.orientedMatHeight, 12);
    EXPECT_EQ(shown.matWidth, 12);
    EXPECT_EQ(shown.landscape, 0);
}

TEST(CanvasViewModel, MapsClientPixelsToInchesAndBack) {
    const CanvasView v = view_at(1);
    struct Case {
        double px, py, x, y;
    };
    for (const Case& c : {Case{68, 68, 0, 0}, Case{164, 164, 1, 1}, Case{20, 116, -0.5, 0.5}}) {
        double x = 0;
        double y = 0;
        v.client_to_document(c.px, c.py, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.px;
        EXPECT_DOUBLE_EQ(y, c.y) << c.py;
        v.document_to_client(c.x, c.y, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.px);
        EXPECT_DOUBLE_EQ(y, c.py);
    }
    const RECT r = v.unit_rect_to_client(RECT{0, 0, 96, 96});
    EXPECT_EQ(r.left, 68);
    EXPECT_EQ(r.top, 68);
    EXPECT_EQ(r.right, 164);
    EXPECT_EQ(r.bottom, 164);
    const RECT d = v.document_rect_to_client(geometry::Box{0.5, 1, 2, 2.5});
    EXPECT_EQ(d.left, 116);
    EXPECT_EQ(d.top, 164);
    EXPECT_EQ(d.right, 260);
    EXPECT_EQ(d.bottom, 308);
}

TEST(CanvasViewModel, ScrolledAndZoomedMappingRoundTrips) {
    CanvasView v = view_at(2);
    v.scrollX = 100;
    v.scrollY = 50;
    std::mt19937 random(111);
    std::uniform_real_distribution<double> coordinate(-200.0, 1200.0);
    for (int i = 0; i < 20; ++i) {
        const double px = coordinate(random);
        const double py = coordinate(random);
        double x = 0;
        double y = 0;
        v.client_to_document(px, py, &x, &y);
        double back_x = 0;
        double back_y = 0;
        v.document_to_client(x, y, &back_x, &back_y);
        EXPECT_NEAR(back_x, px, 1e-9);
        EXPECT_NEAR(back_y, py, 1e-9);
    }
    // Zoom 2 doubles border and inset: origin 16 + 80 + 24.
    double x = 0;
    double y = 0;
    v.client_to_document(120 - 100 + 192, 120 - 50 + 192, &x, &y);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
}

TEST(CanvasViewModel, CentresAPointByScrollingNeverBelowZero) {
    struct Case {
        double zoom, x, y;
        int sx, sy;
    };
    const Case cases[] = {
        // 12 + 40 + 16 + 96 x 6 - 400; 68 + 576 - 300.
        {1, 6, 6, 244, 344},
        {2, 6, 6, 24 + 80 + 16 + 1152 - 400, 24 + 80 + 16 + 1152 - 300},
        // A coordinate of exactly 0 scrolls to the start (16 - 20 - 10 held at 0).
        {2, 0, 6, 0, 24 + 80 + 16 + 1152 - 300},
        {2, 6, 0, 24 + 80 + 16 + 1152 - 400, 0},
        // Centring a point near the corner would scroll negative.
        {1, 0.5, 0.25, 0, 0},
    };
    for (const Case& c : cases) {
        const CanvasView v = view_at(c.zoom);
        int sx = -1;
        int sy = -1;
        v.scroll_to_center(c.x, c.y, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.zoom << " " << c.x << " " << c.y;
        EXPECT_EQ(sy, c.sy) << c.zoom << " " << c.x << " " << c.y;
    }
}

TEST(CanvasViewModel, FitsRectanglesWithinTheAcceptedZoomRange) {
    struct Case {
        geometry::Box units;
        bool fits;
        double zoom;
    };
    const Case cases[] = {
        // Twice as wide as high in a square client: the width ratio.
        {{0, 0, 192, 96}, true, 800.0 / 192},
        {{0, 0, 96, 192}, true, 800.0 / 192},
        // Drawn from the other corner.
        {{192, 96, 0, 0}, true, 800.0 / 192},
        {{10, 10, 10, 200}, false, 0},
        {{10, 10, 200, 10}, false, 0},
        // 0.001 inch square would ask for 8333: held below 100.
        {{0, 0, 0.096, 0.096}, true, CanvasView::kMaxFitZoom},
        {{0, 0, 1e9, 1e9}, true, CanvasView::kMinFitZoom},
    };
    const CanvasView v = view_at(1, 12, 12, 1, 800, 800);
    for (const Case& c : cases) {
        double zoom = 0;
        EXPECT_EQ(v.fit_rect_zoom(c.units, &zoom), c.fits) << c.units.x2 << " x " << c.units.y2;
        if (c.fits) {
            EXPECT_DOUBLE_EQ(zoom, c.zoom);
            EXPECT_GT(zoom, 0.01);
            EXPECT_LT(zoom, 100);
        }
    }
}

TEST(CanvasViewModel, VisibleCenterAndQuarterPoint) {
    // The 12 x 12 mat at zoom 1 is larger than 800 x 600: the middle of the client area.
    CanvasView v = view_at(1);
    double x = 0;
    double y = 0;
    v.visible_center(&x, &y);
    EXPECT_DOUBLE_EQ(x, (400 - 68) / 96.0);
    EXPECT_DOUBLE_EQ(y, (300 - 68) / 96.0);
    v.visible_quarter_point(&x, &y);
    EXPECT_DOUBLE_EQ(x, (200 - 68) / 96.0);
    EXPECT_DOUBLE_EQ(y, (150 - 68) / 96.0);
    // At zoom 0.25 the mat fits: its own middle and quarter, the quarter at least 0.3 inch in.
    v = view_at(0.25);
    v.visible_center(&x, &y);
    EXPECT_DOUBLE_EQ(x, 6);
    EXPECT_DOUBLE_EQ(y, 6);
    v.visible_quarter_point(&x, &y);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 3);
    v = view_at(0.25, 1, 1);
    v.visible_quarter_point(&x, &y);
    EXPECT_NEAR(x, 0.3, 1e-12);
    EXPECT_NEAR(y, 0.3, 1e-12);
    EXPECT_TRUE(v.is_point_visible(0, 0));
    v = view_at(1);
    EXPECT_TRUE(v.is_point_visible((800 - 68) / 96.0, (600 - 68) / 96.0));
    EXPECT_FALSE(v.is_point_visible((801 - 68) / 96.0, 1));
    EXPECT_FALSE(v.is_point_visible(1, (601 - 68) / 96.0));
}

class CanvasViewHarness : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        harness_ = std::make_unique<CanvasHarness>();
        ASSERT_TRUE(harness_->ready());
    }
    void TearDown() override {
        harness_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }
    CQB_VemoControlMat& canvas() { return harness_->canvas(); }
    CQB_VemoDocument& document() { return harness_->workspace().document(); }
    // Resizes the canvas window; the canvas hears of it through WM_SIZE.
    void resize(int width, int height) {
        MoveWindow(harness_->window(), 0, 0, width, height, TRUE);
        harness_->pump();
    }

    std::unique_ptr<CanvasHarness> harness_;
};

TEST_F(CanvasViewHarness, AttachmentLaysOutTheDefaultMatByOrientation) {
    struct Case {
        std::int32_t orientation;
        double shown_w, shown_h;
        double material_w, material_h;
    };
    for (const Case& c : {Case{CQB_VemoDocument::kVertical, 6, 12, 6, 12},
                          Case{CQB_VemoDocument::kHorizontal, 12, 6, 12, 6}}) {
        document().orientation = c.orientation;
        CQB_VemoControlMat fresh(&harness_->workspace());
        ASSERT_TRUE(fresh.AttachToDialogItem(CanvasHarness::kCanvasItem,
                                             harness_->dialog_window(), 1));
        EXPECT_EQ(fresh.matWidth, 12);
        EXPECT_EQ(fresh.matHeight, 6);
        EXPECT_EQ(fresh.orientedMatWidth, c.shown_w) << c.orientation;
        EXPECT_EQ(fresh.orientedMatHeight, c.shown_h) << c.orientation;
        EXPECT_EQ(fresh.orientedMaterialWidth, c.material_w) << c.orientation;
        EXPECT_EQ(fresh.orientedMaterialHeight, c.material_h) << c.orientation;
        EXPECT_TRUE(fresh.rulersVisible);
        EXPECT_EQ(fresh.zoom, 1.0);
    }
}

TEST_F(CanvasViewHarness, SetMatSizePublishesThePageOrigin) {
    struct Case {
        double zoom;
        std::uint32_t flags;
        double shown_w, shown_h;
        int origin;
    };
    for (const Case& c : {Case{1, 2, 24, 12, 68}, Case{1, 1, 12, 24, 68}, Case{0.5, 1, 12, 24, 42},
                          Case{0.25, 5, 12, 24, 29}}) {
        canvas().zoom = c.zoom;
        canvas().SetMatSize(12, 24, c.flags);
        EXPECT_EQ(canvas().orientedMatWidth, c.shown_w) << c.flags;
        EXPECT_EQ(canvas().orientedMatHeight, c.shown_h) << c.flags;
        EXPECT_EQ(canvas().GetPageLeft(), c.origin);
        EXPECT_EQ(g_page_origin_x, c.origin);
        EXPECT_EQ(g_page_origin_y, c.origin);
        // The canvas sits at the test window's corner.
        EXPECT_EQ(canvas().pageOriginInParent.x, c.origin);
    }
}

TEST_F(CanvasViewHarness, TheCanvasMapsThroughItsView) {
    canvas().SetMatSize(12, 12, 1);
    struct Case {
        int px, py;
        double x, y;
    };
    for (const Case& c : {Case{68, 68, 0, 0}, Case{164, 164, 1, 1}, Case{20, 212, -0.5, 1.5}}) {
        const auto [x, y] = harness_->document_point(c.px, c.py);
        EXPECT_DOUBLE_EQ(x, c.x) << c.px;
        EXPECT_DOUBLE_EQ(y, c.y) << c.py;
    }
    CQB_Rect r{};
    canvas().UnitRectToClient(CQB_Rect{0, 0, 96, 96}, &r);
    EXPECT_EQ(r.left, 68);
    EXPECT_EQ(r.bottom, 164);
    canvas().DocumentRectToClient(geometry::Box{1, 1, 2, 2}, &r);
    EXPECT_EQ(r.left, 164);
    EXPECT_EQ(r.bottom, 260);
    // The pointer itself, moved there for real.
    harness_->move(POINT{164, 260});
    double x = 0;
    double y = 0;
    canvas().GetCursorDocumentPoint(&x, &y);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 2);
    int px = 0;
    int py = 0;
    canvas().GetCursorPoint(&px, &py);
    EXPECT_EQ(px, 164);
    EXPECT_EQ(py, 260);
}

TEST_F(CanvasViewHarness, UnitFactorFollowsTheDisplayUnit) {
    struct Case {
        std::int32_t unit;
        double factor;
    };
    for (const Case& c : {Case{1, 25.4}, Case{2, 2.54}, Case{0, 1}, Case{7, 1}}) {
        document().units = c.unit;
        EXPECT_DOUBLE_EQ(canvas().GetUnitFactor(), c.factor) << c.unit;
    }
}

TEST_F(CanvasViewHarness, FitZoomResetsTheZoomAndFitsTheMedium) {
    document().mat_width = 12000;
    document().mat_height = 12000;
    document().orientation = CQB_VemoDocument::kHorizontal;
    struct Case {
        int mode;
        double zoom;
    };
    for (const Case& c : {Case{1, 570.0 / 1256}, Case{2, 770.0 / 1256}, Case{0, 570.0 / 1256}}) {
        canvas().SetZoom(2, false);
        EXPECT_DOUBLE_EQ(canvas().GetFitZoom(c.mode), c.zoom) << c.mode;
        EXPECT_EQ(canvas().zoom, 1.0);
        EXPECT_EQ(canvas().matBorderX, 40);
    }
    // A portrait document fits its media exchanged: 6 wide, 12 high.
    document().mat_height = 6000;
    document().orientation = CQB_VemoDocument::kVertical;
    EXPECT_DOUBLE_EQ(canvas().GetFitZoom(2), 770.0 / (104 + 576));
    // Without a document the medium is 1 x 1 inch.
    empty_test_document_list();
    EXPECT_DOUBLE_EQ(canvas().GetFitZoom(1), 570.0 / 200);
    EXPECT_DOUBLE_EQ(canvas().GetFitZoom(2), 770.0 / 200);
    EXPECT_DOUBLE_EQ(canvas().GetUnitFactor(), 1.0);
}

TEST_F(CanvasViewHarness, ZoomToRectFitsCentresAndRefusesAnEmptyRectangle) {
    resize(800, 800);
    FakeWorkspace& w = harness_->workspace();
    EXPECT_DOUBLE_EQ(canvas().ZoomToRect(geometry::Box{96, 96, 288, 192}), 800.0 / 192);
    EXPECT_DOUBLE_EQ(canvas().zoom, 800.0 / 192);
    // The centre (2, 1.5) inches in the middle of the client area.
    double px = 0;
    double py = 0;
    canvas().DocumentToClient(2, 1.5, &px, &py);
    EXPECT_NEAR(px, 400, 1);
    EXPECT_NEAR(py, 400, 1);
    EXPECT_EQ(w.scroll_horizontal, canvas().scrollX);
    EXPECT_EQ(w.scroll_vertical, canvas().scrollY);
    int range_w = 0;
    int range_h = 0;
    canvas().GetScrollLimits(&range_w, &range_h);
    EXPECT_EQ(w.scroll_range_horizontal, range_w);
    EXPECT_EQ(w.scroll_range_vertical, range_h);

    // No width or no height: nothing changes and the main window hears nothing.
    w.calls.clear();
    for (const geometry::Box& empty : {geometry::Box{10, 10, 10, 300}, geometry::Box{0, 5, 90, 5}}) {
        EXPECT_DOUBLE_EQ(canvas().ZoomToRect(empty), 800.0 / 192);
        EXPECT_DOUBLE_EQ(canvas().zoom, 800.0 / 192);
    }
    EXPECT_TRUE(w.calls.empty());

    // 0.001 inch square: the factor is held below 100 and the content stays in range.
    const double z = canvas().ZoomToRect(geometry::Box{0, 0, 0.096, 0.096});
    EXPECT_LT(z, 100);
    EXPECT_GT(z, 99);
    EXPECT_EQ(canvas().zoom, z);
    EXPECT_GT(canvas().contentRect.right, 0);
    EXPECT_GT(canvas().contentRect.bottom, 0);
    EXPECT_TRUE(std::isfinite(canvas().contentRect.right * 1.0));
}

TEST_F(CanvasViewHarness, ZoomAtHandsRangesAndPositionsToTheMainWindow) {
    FakeWorkspace& w = harness_->workspace();
    document().orientation = CQB_VemoDocument::kHorizontal;
    canvas().SetMatSize(12, 12, 1);
    struct Case {
        double zoom, x, y;
        int sx, sy;
    };
    const Case cases[] = {
        {2, 0, 3, 0, 120 + 576 - 300},
        {2, 6, 6, 120 + 1152 - 400, 120 + 1152 - 300},
        {1, 0.2, 0.1, 0, 0},
    };
    for (const Case& c : cases) {
        w.calls.clear();
        canvas().ZoomAt(c.zoom, c.x, c.y);
        EXPECT_EQ(canvas().zoom, c.zoom);
        EXPECT_EQ(w.scroll_horizontal, c.sx) << c.x;
        EXPECT_EQ(w.scroll_vertical, c.sy) << c.y;
        EXPECT_EQ(canvas().scrollX, c.sx);
        EXPECT_EQ(canvas().scrollY, c.sy);
        int range_w = 0;
        int range_h = 0;
        canvas().GetScrollLimits(&range_w, &range_h);
        EXPECT_TRUE(w.called("SetScrollRange " + std::to_string(range_w) + " " +
                             std::to_string(range_h)));
    }
    // Content 12 x 96 x 2 + 2 x 80 + 2 x 24 plus margins, less the client.
    int range_w = 0;
    int range_h = 0;
    canvas().ZoomAt(2, 1, 1);
    canvas().GetScrollLimits(&range_w, &range_h);
    EXPECT_EQ(range_w, 2304 + 208 + 32 - 800);
    EXPECT_EQ(range_h, 2304 + 208 + 32 - 600);
}

TEST_F(CanvasViewHarness, AnEmptyClientAreaKeepsOnePixelSurfaces) {
    resize(0, 0);
    canvas().SetZoom(3, true);
    for (CQB_DrawContext* layer : {&canvas().matLayer, &canvas().documentLayer,
                                   &canvas().screenBuffer, &canvas().previewLayer,
                                   &canvas().nodeLayer}) {
        EXPECT_EQ(layer->Width(), 1);
        EXPECT_EQ(layer->Height(), 1);
    }
    int range_w = 0;
    int range_h = 0;
    canvas().GetScrollLimits(&range_w, &range_h);
    EXPECT_GT(range_w, 0);
    EXPECT_GT(range_h, 0);
}

TEST_F(CanvasViewHarness, SelectionRectangleInClientPixels) {
    CQB_Rect rect{};
    EXPECT_TRUE(canvas().GetSelectionRectInClient(&rect));
    empty_test_document_list();
    EXPECT_FALSE(canvas().GetSelectionRectInClient(&rect));
}

}  // namespace
}  // namespace tarnix::test
