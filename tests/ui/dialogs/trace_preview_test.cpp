// The trace dialog's preview and palette: zooming, cropping, painting corrections and switching
// colours off, alone and in the dialog with real mouse input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "core/draw/image.h"
#include "ui/dialogs/trace_preview_model.h"

namespace tarnix::test {
namespace {

using tarnix::ui::TraceCrop;
using tarnix::ui::TraceMaskTarget;
using tarnix::ui::TracePaletteLayout;
using tarnix::ui::TracePreviewEditor;
using tarnix::ui::TracePreviewView;

TracePreviewView view_of(int image_w, int image_h, int window_w, int window_h, double zoom) {
    TracePreviewView view;
    view.image_width = image_w;
    view.image_height = image_h;
    view.window_width = window_w;
    view.window_height = window_h;
    view.zoom = zoom;
    return view;
}

TEST(TracePreviewView, SmallPicturesAreCentredAndZoomStaysUsable) {
    TracePreviewView view = view_of(100, 50, 400, 300, 1.0);
    EXPECT_DOUBLE_EQ(view.OriginX(), 150) << "centred across";
    EXPECT_DOUBLE_EQ(view.OriginY(), 125) << "centred down";
    EXPECT_EQ(view.PixelX(150), 0);
    EXPECT_EQ(view.PixelX(149), -1) << "left of the picture";
    EXPECT_DOUBLE_EQ(view.FitZoom(), std::min(400.0 / 120, 300.0 / 70) - 0.02);

    view.zoom = 0.25;
    EXPECT_TRUE(view.Zoom(4, 0.1));
    EXPECT_NEAR(view.zoom, 0.15, 1e-12);
    view.Zoom(4, 0.1);
    EXPECT_DOUBLE_EQ(view.zoom, 0.1) << "zooming out stops at 0.1";

    TracePreviewView big = view_of(1000, 1000, 200, 200, 1.0);
    EXPECT_DOUBLE_EQ(big.OriginX(), 10) << "a picture that does not fit starts at the margin";
    big.scroll_x = 100;
    big.Zoom(3, 1.0);
    EXPECT_EQ(big.scroll_x, 200) << "the scroll position follows the zoom";
    big.Zoom(2, 0);
    EXPECT_EQ(big.scroll_x, 0);
    EXPECT_DOUBLE_EQ(big.zoom, 200.0 / 1020 - 0.02);
    EXPECT_FALSE(big.Zoom(5, 1.0));
}

// A 100 x 100 picture at zoom 1 in a 120 x 120 window: image pixel p is at window p + 10.
class TraceCropDrag : public ::testing::Test {
protected:
    void SetUp() override {
        editor.view = view_of(100, 100, 120, 120, 1.0);
        editor.crop = {20, 20, 60, 60};
        editor.crop_mode = true;
    }
    static int w(int pixel) { return pixel + 10; }
    TracePreviewEditor editor;
    TraceMaskTarget none;
};

TEST_F(TraceCropDrag, AHandleDraggedPastTheOppositeEdgeEndsNormalised) {
    EXPECT_EQ(editor.Down(w(20), w(40), none) & ~TracePreviewEditor::kCapture,
              TracePreviewEditor::kRedraw);
    EXPECT_EQ(editor.DragState(), TracePreviewEditor::kHandleLeftMiddle);
    editor.Move(w(80), w(40), none);
    EXPECT_EQ(editor.crop.left, 80) << "the edge follows the pointer past the other one";
    editor.Up();
    EXPECT_EQ(editor.crop, (TraceCrop{60, 20, 80, 60}));
    EXPECT_EQ(editor.DragState(), TracePreviewEditor::kIdle);
}

TEST_F(TraceCropDrag, AClickOnAHandleWithoutMovingLeavesTheCrop) {
    editor.Down(w(60), w(60), none);
    EXPECT_EQ(editor.DragState(), 7) << "bottom-right";
    EXPECT_EQ(editor.Move(w(63), w(62), none), TracePreviewEditor::kNothing);
    editor.Up();
    EXPECT_EQ(editor.crop, (TraceCrop{20, 20, 60, 60}));
    // Past the opposite edge of the picture an edge stops at the picture's border.
    editor.Down(w(60), w(60), none);
    editor.Move(w(300), w(-50), none);
    editor.Up();
    EXPECT_EQ(editor.crop, (TraceCrop{20, 0, 100, 20}));
}

TEST_F(TraceCropDrag, MovingTheCropAgainstTheBorderKeepsItsSize) {
    editor.Down(w(40), w(40), none);
    EXPECT_EQ(editor.DragState(), TracePreviewEditor::kMovingCrop);
    editor.Move(w(0), w(90), none);
    editor.Move(w(-30), w(110), none);
    editor.Up();
    EXPECT_EQ(editor.crop, (TraceCrop{0, 60, 40, 100}));
    editor.crop_mode = false;
    editor.Down(w(10), w(70), none);
    EXPECT_EQ(editor.DragState(), TracePreviewEditor::kPressed) << "outside crop mode it drags";
    editor.Move(w(17), w(70), none);
    EXPECT_EQ(editor.DragState(), TracePreviewEditor::kScrolling);
}

struct TracePreviewCanvas {
    explicit TracePreviewCanvas(int side)
        : prepared(side * side, 255), overlay(side * side, 0xFFFFFFFF) {
        target = {prepared.data(), overlay.data(), side, side};
    }
    int painted() const {
        int n = 0;
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            n += prepared[i] == tarnix::ui::kTraceMaskInk &&
                 overlay[i] == tarnix::ui::kTraceOverlayInk;
        }
        return n;
    }
    std::uint8_t at(int x, int y) const { return prepared[y * target.width + x]; }
    std::vector<std::uint8_t> prepared;
    std::vector<std::uint32_t> overlay;
    TraceMaskTarget target;
};

TEST(TraceMaskPaint, QuickStrokesLeaveAContinuousTrailAtAnyAngle) {
    struct Stroke {
        int x0, y0, x1, y1;
    };
    for (const Stroke& s : {Stroke{0, 0, 39, 5}, Stroke{2, 39, 5, 0}, Stroke{39, 39, 0, 30},
                            Stroke{10, 10, 10, 10}}) {
        TracePreviewCanvas canvas(40);
        tarnix::ui::PaintMaskLine(canvas.target, s.x0, s.y0, s.x1, s.y1, 1, false);
        // With a one-pixel brush every step along the longer axis is painted.
        const int longer = std::max(std::abs(s.x1 - s.x0), std::abs(s.y1 - s.y0));
        EXPECT_EQ(canvas.painted(), longer + 1) << s.x0 << "," << s.y0 << " to " << s.x1;
        EXPECT_EQ(canvas.at(s.x0, s.y0), tarnix::ui::kTraceMaskInk);
        EXPECT_EQ(canvas.at(s.x1, s.y1), tarnix::ui::kTraceMaskInk);
    }
    TracePreviewCanvas border(10);
    tarnix::ui::PaintMaskStamp(border.target, 0, 0, 4, false);
    EXPECT_EQ(border.painted(), 4) << "a stamp at the corner is clipped to the picture";
    tarnix::ui::PaintMaskStamp(border.target, 0, 0, 4, true);
    EXPECT_EQ(border.at(0, 0), tarnix::ui::kTraceMaskPaper);
    TracePreviewCanvas none(10);
    tarnix::ui::PaintMaskStamp(none.target, 5, 5, 0, false);
    EXPECT_EQ(none.painted(), 0) << "a brush below 1 paints nothing";
}

TEST(TraceMaskPaint, TheEditorPaintsAlongThePointerAndShowsTheBrush) {
    TracePreviewCanvas canvas(100);
    TracePreviewEditor editor;
    editor.view = view_of(100, 100, 120, 120, 1.0);
    editor.tool = TracePreviewEditor::kPaint;
    editor.brush_size = 3;
    EXPECT_EQ(editor.Down(10, 60, TraceMaskTarget{}), TracePreviewEditor::kNothing)
        << "nothing to paint into";
    EXPECT_NE(editor.Down(10, 60, canvas.target) & TracePreviewEditor::kCapture, 0);
    editor.Move(90, 60, canvas.target);
    editor.Up();
    for (int x = 0; x <= 81; ++x) {
        EXPECT_EQ(canvas.at(x, 50), tarnix::ui::kTraceMaskInk) << x;
    }
    EXPECT_EQ(canvas.at(82, 50), 255) << "the last stamp is centred on the release point";
    EXPECT_EQ(editor.BrushOutline(), (TraceCrop{79, 49, 81, 51}));
}

TEST(TraceOverlay, ShowsWhatTheTracerReadsAsInk) {
    CQB_Image prepared;
    prepared.width = 4;
    prepared.height = 1;
    prepared.bits_per_pixel = 8;
    prepared.byte_size = 4;
    prepared.pixels = std::make_unique<std::uint8_t[]>(4);
    const std::uint8_t bytes[] = {0, 50, 128, 255};
    std::copy(std::begin(bytes), std::end(bytes), prepared.pixels.get());
    const std::vector<std::uint32_t> overlay =
        tarnix::ui::MakeTraceOverlay(prepared, tarnix::ui::kTraceOverlayInk);
    EXPECT_EQ(overlay, (std::vector<std::uint32_t>{
                           tarnix::ui::kTraceOverlayInk, tarnix::ui::kTraceOverlayInk,
                           tarnix::ui::kTraceOverlayPaper, tarnix::ui::kTraceOverlayPaper}));
    prepared.byte_size = 2;
    EXPECT_TRUE(tarnix::ui::MakeTraceOverlay(prepared, 0).empty()) << "short buffer";
}

TEST(TracePaletteLayout, CellsFillRowsAndClicksFindTheirColour) {
    TracePaletteLayout layout;
    layout.window_width = 3 * 32 + 10;
    layout.colour_count = 5;
    EXPECT_EQ(layout.Columns(), 3);
    EXPECT_EQ(layout.Rows(), 2);
    EXPECT_EQ(layout.IndexAt(5, 5), 0);
    EXPECT_EQ(layout.IndexAt(40, 40), 4);
    EXPECT_EQ(layout.IndexAt(70, 40), -1) << "beside the last cell of a partial row";
    EXPECT_EQ(layout.IndexAt(100, 5), -1) << "beside the columns";
    layout.colour_count = 9;
    layout.scroll_row = 1;
    EXPECT_EQ(layout.IndexAt(0, 0), 3) << "the first colour of the row scrolled to";
    layout.window_width = 5;
    EXPECT_EQ(layout.Columns(), 1);
}

}  // namespace
}  // namespace tarnix::test
