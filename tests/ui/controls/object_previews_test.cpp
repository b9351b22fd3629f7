// The dialogs' fitted object previews driven headless with real input: the object and tile
// previews, the weed preview, the symmetrical-mirror preview and the nesting preview.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/objects/shape_object.h"
#include "document/objects/weed_box.h"
#include "document/page/tiling.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "tests/support/golden_image.h"
#include "tests/ui/controls/control_host.h"
#include "ui/controls/mirror_preview.h"
#include "ui/controls/nest_preview.h"
#include "ui/controls/object_preview.h"
#include "ui/controls/weed_preview.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// A shape of the rectangle (x, y, w, h) in inches.
std::unique_ptr<CQB_VemoObjectShape> box_shape(double x, double y, double w, double h) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x * 96, y * 96, (x + w) * 96, (y + h) * 96);
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    return shape;
}

// The client pixel of a page point (inches) through a preview list's fit.
POINT client_of(const CQB_VemoPreviewList& list, double x, double y) {
    return POINT{static_cast<int>(std::lround((x * 96 + list.offset_x) * list.scale)),
                 static_cast<int>(std::lround((y * 96 + list.offset_y) * list.scale))};
}

class ObjectPreviews : public ControlHostTest {
protected:
    void SetUp() override { open_host(L"ObjectPreviewsHost", 640, 480); }
    template <class T>
    void place(T& control, RECT r, int id) {
        ASSERT_TRUE(child(T::kClassName, r, id));
        ASSERT_TRUE(control.AttachToDialogItem(id, host_, 0));
        ui_.pump();
    }
};

// ---------------------------------------------------------------------------------------------
// Object preview

TEST_F(ObjectPreviews, RenderOptionsAndTheMarginReachThePreviewList) {
    CQB_VemoControlObjectPreview preview;
    place(preview, RECT{0, 0, 200, 100}, 101);
    auto shape = box_shape(1, 1, 2, 1);
    tarnix::ui::PreviewObjects objects{shape.get()};
    struct Case {
        std::int32_t options;
        std::uint32_t flags;
    };
    for (const Case c : {Case{0, 0x22205}, Case{1, 0x223C5}, Case{2, 0x20007}, Case{3, 0x201C7}}) {
        SCOPED_TRACE(c.options);
        preview.SetObjects(&objects, c.options);
        EXPECT_EQ(preview.LastDrawFlags(), c.flags);
    }
    const int* r = preview.LastTarget();
    EXPECT_EQ(r[0], 10);
    EXPECT_EQ(r[1], 10);
    EXPECT_EQ(r[2], 190);
    EXPECT_EQ(r[3], 90);
    double w = 0;
    double h = 0;
    preview.GetObjectsSize(&w, &h);
    EXPECT_DOUBLE_EQ(w, 2);
    EXPECT_DOUBLE_EQ(h, 1);
    preview.SetObjects(&objects, 0);
    EXPECT_TRUE(MatchesGolden(preview.Buffer().Context().surface,
                              golden_path("object_preview_200x100.png")));
}

TEST_F(ObjectPreviews, ADetachedPreviewPaintsNothingFreed) {
    CQB_VemoControlObjectPreview preview;
    place(preview, RECT{0, 0, 120, 80}, 102);
    {
        auto shape = box_shape(0, 0, 1, 1);
        tarnix::ui::PreviewObjects objects{shape.get()};
        preview.SetObjects(&objects, 0);
        preview.DetachObjects();
    }
    EXPECT_EQ(preview.Objects(), nullptr);
    EXPECT_TRUE(preview.PreviewList().objects.empty());
    preview.Relayout();
    InvalidateRect(preview.GetHwnd(), nullptr, FALSE);
    ui_.pump();
    double w = 0;
    double h = 0;
    preview.GetObjectsSize(&w, &h);
    EXPECT_EQ(w, 1);
}

// Pixels of the buffer that are clearly red.
int red_pixels(tarnix::ui::BackBuffer& buffer) {
    cairo_surface_flush(buffer.Context().surface);
    int count = 0;
    for (int y = 0; y < buffer.LaidOutHeight(); ++y) {
        for (int x = 0; x < buffer.LaidOutWidth(); ++x) {
            const std::uint32_t p = pixel_of(buffer.Context().surface, x, y);
            count += (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
    }
    return count;
}

TEST_F(ObjectPreviews, ThePathPreviewShowsNodesAndHighlightsTheChosenSubPath) {
    CQB_VemoControlObjectPathPreview preview;
    place(preview, RECT{0, 0, 160, 120}, 105);
    auto shape = box_shape(0, 0, 2, 1);
    tarnix::ui::PreviewObjects objects{shape.get()};
    preview.SetObjects(&objects);
    EXPECT_EQ(preview.LastDrawFlags(), 0x203C5u);
    preview.HighlightItem(nullptr);
    const int before = red_pixels(preview.Buffer());
    ASSERT_FALSE(shape->path_list.subPaths.empty());
    preview.HighlightItem(shape->path_list.subPaths.front().get());
    EXPECT_GT(red_pixels(preview.Buffer()), before + 100);
    preview.RelayoutAndPresent();
    EXPECT_EQ(red_pixels(preview.Buffer()), before) << "a new layout drops the highlight";
    preview.DetachObjects();
}

// ---------------------------------------------------------------------------------------------
// Tile preview

class FakeTiling : public CQB_VemoTileEditor {
public:
    FakeTiling() {
        tiling.ClearTiles();
        tiling.AddTile(0, 0, 96, 96);
        tiling.AddTile(96, 0, 192, 96);
    }
    std::int32_t TileEditMode() const override { return mode; }
    CQB_VemoTilingSettings* TilingLayout() override { return &tiling; }
    void UpdateTileFields() override { ++updates; }

    CQB_VemoTilingSettings tiling;
    std::int32_t mode = kCutAllAcross;
    int updates = 0;
};

class TilePreview : public ObjectPreviews {
protected:
    void SetUp() override {
        ObjectPreviews::SetUp();
        place(preview_, RECT{0, 0, 200, 100}, 110);
        preview_.SetObjects(&objects_, 0);
        preview_.Redraw();
    }
    POINT at(double x, double y) const { return client_of(preview_.PreviewList(), x, y); }

    FakeTiling editor_;
    CQB_VemoControlTilePreview preview_{&editor_};
    std::unique_ptr<CQB_VemoObjectShape> shape_ = box_shape(0.25, 0.25, 1.5, 0.5);
    tarnix::ui::PreviewObjects objects_{shape_.get()};
};

TEST_F(TilePreview, ModeFourRemovesTheTileUnderAClick) {
    editor_.mode = CQB_VemoTileEditor::kRemoveTile;
    ui_.click(preview_.GetHwnd(), at(0.5, 0.5));
    EXPECT_EQ(editor_.tiling.tiles.size(), 1u);
    EXPECT_EQ(editor_.updates, 1);
    EXPECT_EQ(preview_.State(), CQB_VemoControlTilePreview::kIdle);
    EXPECT_NE(GetCapture(), preview_.GetHwnd());
}

TEST_F(TilePreview, AnEdgeIsDraggedAndTheCaptureEndsOnRelease) {
    editor_.mode = CQB_VemoTileEditor::kRemoveTile;
    HWND hwnd = preview_.GetHwnd();
    ui_.press(hwnd, at(0.5, 0));
    EXPECT_EQ(preview_.State(), CQB_VemoControlTilePreview::kMovingEdge);
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_EQ(editor_.tiling.tiles.size(), 2u) << "an edge press removes no tile";
    ui_.move(hwnd, at(0.5, 0.25));
    int line[4];
    ASSERT_TRUE(preview_.RubberLine(line));
    EXPECT_EQ(line[1], line[3]) << "a horizontal edge drags a horizontal line";
    ui_.release(hwnd, at(0.5, 0.25));
    EXPECT_EQ(preview_.State(), CQB_VemoControlTilePreview::kIdle);
    EXPECT_NE(GetCapture(), hwnd);
    EXPECT_EQ(editor_.tiling.edge, nullptr);
    EXPECT_NEAR(editor_.tiling.tiles[0]->t, 24, 2);
    EXPECT_EQ(editor_.updates, 1);
}

TEST_F(TilePreview, ACutAcrossSplitsEveryTileAndTurnsRowsCustom) {
    HWND hwnd = preview_.GetHwnd();
    ui_.press(hwnd, at(0.5, 0.5));
    EXPECT_EQ(preview_.State(), CQB_VemoControlTilePreview::kPlacingCut);
    ui_.release(hwnd, at(0.5, 0.5));
    EXPECT_EQ(editor_.tiling.tiles.size(), 4u);
    EXPECT_EQ(editor_.tiling.row_type, CQB_VemoTilingSettings::kCustom);
    EXPECT_EQ(editor_.updates, 1);
}

TEST_F(TilePreview, HoveringEdgesShowsSizingCursorsWithoutKeepingRecords) {
    HWND hwnd = preview_.GetHwnd();
    const HCURSOR ns = LoadCursorW(HINSTANCE(), IDC_SIZENS);
    const HCURSOR we = LoadCursorW(HINSTANCE(), IDC_SIZEWE);
    const HCURSOR arrow = LoadCursorW(HINSTANCE(), IDC_ARROW);
    const POINT top = at(0.5, 0);
    const POINT middle = at(1, 0.5);
    const POINT inside = at(0.5, 0.5);
    for (int i = 0; i < 10000; ++i) {
        preview_.OnMouseMove(top.x, top.y, 0);
        preview_.OnMouseMove(middle.x, middle.y, 0);
    }
    EXPECT_EQ(editor_.tiling.edge, nullptr);
    ui_.move(hwnd, top);
    EXPECT_EQ(preview_.State(), CQB_VemoControlTilePreview::kOverHorizontal);
    EXPECT_EQ(GetCursor(), ns);
    ui_.move(hwnd, middle);
    EXPECT_EQ(preview_.State(), CQB_VemoControlTilePreview::kOverVertical);
    EXPECT_EQ(GetCursor(), we);
    preview_.OnMouseMove(inside.x, inside.y, 0);
    EXPECT_EQ(GetCursor(), arrow);
}

// ---------------------------------------------------------------------------------------------
// Weed preview

class FakeWeedLineSource : public CQB_VemoWeedLineSource {
public:
    std::int32_t WeedLineMode() const override { return mode; }
    std::int32_t mode = 0;
};

class WeedPreview : public ObjectPreviews {
protected:
    // A design `size` inches wide and half as high, boxed, in a 200 x 100 preview.
    void open(double size) {
        shape_ = box_shape(1, 1, size, size / 2);
        design_ = {shape_.get()};
        ASSERT_TRUE(box_.BuildAround(&design_, 0.05 * size, 0.05 * size));
        place(preview_, RECT{0, 0, 200, 100}, 120);
        preview_.SetObjects(&design_, &box_, 0);
    }
    // A horizontal line through the box on client row `row`.
    void line_on_row(int row, std::int32_t mode) {
        const CQB_VemoPreviewList& list = preview_.PreviewList();
        const double y = (row / list.scale - list.offset_y) / 96;
        ASSERT_TRUE(box_.AddHorizontalLine((box_.box[0] + box_.box[2]) / 2, y, mode));
    }

    FakeWeedLineSource dialog_;
    CQB_VemoControlWeedPreview preview_{&dialog_};
    std::unique_ptr<CQB_VemoObjectShape> shape_;
    tarnix::ui::PreviewObjects design_;
    CQB_VemoObjectWeedBox box_;
};

TEST_F(WeedPreview, PressAndReleaseOnALineReplacesItByOneOfTheMode) {
    open(2);
    line_on_row(50, CQB_VemoWeedLine::kBetweenObjects);
    dialog_.mode = 1;
    ui_.click(preview_.GetHwnd(), POINT{100, 50});
    ASSERT_EQ(box_.horizontal_lines.size(), 1u);
    EXPECT_EQ(box_.horizontal_lines[0]->mode(), CQB_VemoWeedLine::kInsideObjects);
    EXPECT_EQ(preview_.State(), CQB_VemoControlWeedPreview::kIdle);
    EXPECT_NE(GetCapture(), preview_.GetHwnd());
}

TEST_F(ObjectPreviews, AWeedLineIsPickedWithinFivePixelsAtAnyScale) {
    // About 0.5 and 4 client pixels per internal unit.
    int id = 125;
    for (double size : {2.78, 0.347}) {
        SCOPED_TRACE(size);
        FakeWeedLineSource dialog;
        CQB_VemoControlWeedPreview preview(&dialog);
        auto shape = box_shape(1, 1, size, size / 2);
        tarnix::ui::PreviewObjects design{shape.get()};
        CQB_VemoObjectWeedBox box;
        ASSERT_TRUE(box.BuildAround(&design, 0.05 * size, 0.05 * size));
        place(preview, RECT{0, 0, 200, 100}, id++);
        preview.SetObjects(&design, &box, 0);
        const CQB_VemoPreviewList& list = preview.PreviewList();
        EXPECT_NEAR(list.scale, size > 1 ? 0.5 : 4, 0.1);
        ASSERT_TRUE(box.AddHorizontalLine((box.box[0] + box.box[2]) / 2,
                                          (50 / list.scale - list.offset_y) / 96, 0));
        for (int off : {-6, -5, 5, 6}) {
            SCOPED_TRACE(off);
            preview.OnMouseMove(100, 50 + off);
            EXPECT_EQ(preview.State(), std::abs(off) == 5
                                           ? CQB_VemoControlWeedPreview::kOverHorizontal
                                           : CQB_VemoControlWeedPreview::kIdle);
            preview.OnButtonUp(0, 0);
        }
        preview.DetachObjects();
    }
}

TEST_F(WeedPreview, ModeFiveDrawsAVerticalRubberLineAndAddsAVerticalLine) {
    open(2);
    dialog_.mode = 5;
    HWND hwnd = preview_.GetHwnd();
    ui_.press(hwnd, POINT{100, 50});
    ui_.move(hwnd, POINT{110, 40});
    int line[4];
    ASSERT_TRUE(preview_.RubberLine(line));
    EXPECT_EQ(line[0], 110);
    EXPECT_EQ(line[2], 110);
    ui_.release(hwnd, POINT{110, 40});
    ASSERT_EQ(box_.vertical_lines.size(), 1u);
    EXPECT_EQ(box_.vertical_lines[0]->mode(), 1);
    EXPECT_TRUE(box_.horizontal_lines.empty());

    line_on_row(30, 0);
    preview_.ResetLines();
    EXPECT_TRUE(box_.vertical_lines.empty());
    EXPECT_TRUE(box_.horizontal_lines.empty());
    preview_.DetachObjects();
}

// ---------------------------------------------------------------------------------------------
// Symmetrical-mirror preview

class FakeMirrorDialog : public CQB_VemoMirrorAxisListener {
public:
    void MirrorAxisDragged(bool vertical, double value) override {
        shown = value;
        shown_vertical = vertical;
    }
    double shown = -1;
    bool shown_vertical = false;
};

class MirrorPreview : public ObjectPreviews {
protected:
    void SetUp() override {
        ObjectPreviews::SetUp();
        place(preview_, RECT{0, 0, 300, 200}, 130);
        preview_.SetObjects(&objects_, 0);
    }
    FakeMirrorDialog dialog_;
    CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable preview_{&dialog_};
    std::unique_ptr<CQB_VemoObjectShape> shape_ = box_shape(0, 0, 2, 1);
    tarnix::ui::PreviewObjects objects_{shape_.get()};
};

TEST_F(MirrorPreview, TheAxesStartInTheMiddleWithTheMaskOnTheRight) {
    EXPECT_DOUBLE_EQ(preview_.AxisX(), 1);
    EXPECT_DOUBLE_EQ(preview_.AxisY(), 0.5);
    ASSERT_NE(preview_.Mask(), nullptr);
    const auto& b = preview_.Mask()->GetBounds();
    EXPECT_DOUBLE_EQ(b.x1, 96);
    EXPECT_LT(b.y1, 0);
    EXPECT_GT(b.y2, 96);
    EXPECT_GT(b.x2, 2 * 96);
}

TEST_F(MirrorPreview, ADragMovesTheAxisPastTheSlopAndStopsAMillimetreShort) {
    HWND hwnd = preview_.GetHwnd();
    ui_.press(hwnd, POINT{150, 100});
    ui_.move(hwnd, POINT{152, 100});
    EXPECT_DOUBLE_EQ(preview_.AxisX(), 1) << "two pixels do not drag";
    ui_.move(hwnd, POINT{153, 100});
    EXPECT_GT(preview_.AxisX(), 1);
    EXPECT_EQ(preview_.State(), CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::kDragging);
    ui_.move(hwnd, POINT{299, 100});
    EXPECT_DOUBLE_EQ(preview_.AxisX(), 2 - 1 / 25.4);
    EXPECT_DOUBLE_EQ(dialog_.shown, preview_.AxisX());
    EXPECT_TRUE(dialog_.shown_vertical);
    ui_.release(hwnd, POINT{299, 100});
    EXPECT_NE(GetCapture(), hwnd);
    EXPECT_NEAR(preview_.Mask()->GetBounds().x1, 96 * (2 - 1 / 25.4), 1e-6);
}

TEST_F(MirrorPreview, TheMirrorLineLeavesAnEdgeAxisByTenUnits) {
    double start[2];
    double end[2];
    preview_.PlaceMask(CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::kMaskBelow);
    preview_.SetMirrorAxisY(0);
    preview_.GetMirrorAxis(start, end);
    EXPECT_DOUBLE_EQ(start[1], -10);
    EXPECT_DOUBLE_EQ(end[1], -10);
    EXPECT_DOUBLE_EQ(start[0], -10);
    EXPECT_DOUBLE_EQ(end[0], 12);
    preview_.PlaceMask(CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::kMaskRight);
    preview_.GetMirrorAxis(start, end);
    EXPECT_DOUBLE_EQ(start[0], 1);
    EXPECT_DOUBLE_EQ(start[1], -10);
    EXPECT_DOUBLE_EQ(end[1], 11);
}

// ---------------------------------------------------------------------------------------------
// Nesting preview

class FakeMedia : public CQB_VemoNestSheetSource {
public:
    bool GetNestMedia(std::int32_t* w, std::int32_t* h, std::int32_t* o) const override {
        *w = width;
        *h = height;
        *o = orientation;
        return true;
    }
    std::int32_t width = 12000;
    std::int32_t height = 12000;
    std::int32_t orientation = 0;
};

TEST_F(ObjectPreviews, TheNestSheetFitsTheWidthWithRulersToTheMediaSize) {
    FakeMedia media;
    CQB_VemoControlFxNestPreview preview(&media);
    place(preview, RECT{0, 0, 500, 300}, 140);
    preview.Render(0);
    EXPECT_NEAR(preview.Scale(), 0.36859, 5e-6);
    ASSERT_FALSE(preview.TopRulerValues().empty());
    EXPECT_EQ(preview.TopRulerValues().front(), 0);
    EXPECT_EQ(preview.TopRulerValues().back(), 12);
    EXPECT_EQ(preview.TopRulerValues().size(), 13u);
}

TEST_F(ObjectPreviews, TheNestSheetFollowsTheOrientationOnce) {
    struct Case {
        std::int32_t orientation;
        double width, height;
    };
    for (const Case c : {Case{CQB_VemoNestSheetSource::kLandscape, 24, 12}, Case{0, 12, 24}}) {
        SCOPED_TRACE(c.orientation);
        FakeMedia media;
        media.height = 24000;
        media.orientation = c.orientation;
        CQB_VemoControlFxNestPreview preview(&media);
        place(preview, RECT{0, 0, 300, 200}, 141 + c.orientation);
        preview.Render(0);
        EXPECT_DOUBLE_EQ(preview.SheetWidth(), c.width);
        EXPECT_DOUBLE_EQ(preview.SheetHeight(), c.height);
    }
}

TEST_F(ObjectPreviews, ZoomingInScalesTheScrollAndGrowsTheContent) {
    FakeMedia media;
    CQB_VemoControlFxNestPreview preview(&media);
    CQB_ControlScrollView view;
    CQB_ControlScrollBar bar;
    preview.AttachToScrollView(&view);
    ASSERT_TRUE(bar.CreateVertical(host_, 151, RECT{300, 0, 316, 200}));
    view.SetScrollBars(nullptr, &bar);
    view.SetContent(&preview);
    place(preview, RECT{0, 0, 300, 200}, 150);
    preview.Render(0);
    preview.SetScale(1.0);
    view.UpdateScrollBars(0, 100);
    int w0 = 0;
    int h0 = 0;
    preview.GetContentSize(&w0, &h0);
    for (int i = 0; i < 3; ++i) {
        preview.Zoom(CQB_VemoControlFxNestPreview::kZoomIn, 0.1);
    }
    EXPECT_NEAR(preview.Scale(), 1.3, 1e-12);
    int x = 0;
    int y = 0;
    preview.GetScrollPos(&x, &y);
    EXPECT_NEAR(y, 130, 1);
    int w1 = 0;
    int h1 = 0;
    preview.GetContentSize(&w1, &h1);
    EXPECT_GT(w1, w0);
    EXPECT_GT(h1, h0);
    preview.Zoom(CQB_VemoControlFxNestPreview::kZoomOut, 5);
    EXPECT_DOUBLE_EQ(preview.Scale(), 0.1);
}

}  // namespace
}  // namespace tarnix::test
