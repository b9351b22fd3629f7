// The canvas's overlays and preview through the canvas harness: the selection frame, handles and
// pivot, the distort and crop frames, the ruler markers, the registration marks with their
// dimensions, and the preview's masks, type filter, legend and settings.
#include "ui/canvas/control_mat.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/page.h"
#include "platform/win/paint.h"
#include "tests/document/document_support.h"
#include "tests/support/golden_image.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/support/ui/recording_tool.h"
#include "tests/ui/pixel_colors.h"
#include "ui/canvas/tool_classes.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using geometry::Box;

constexpr std::uint32_t kGrey = 0x888888;
constexpr std::uint32_t kBlackPixel = 0x000000;
// At zoom 1 without scrolling the page origin lies at client (68, 68).
constexpr int kOrigin = 68;

int channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

// `over` at alpha 0.5 on `under`, each channel within 2.
bool is_half_over(std::uint32_t pixel, std::uint32_t under, std::uint32_t over) {
    for (int shift : {0, 8, 16}) {
        const int expected = (channel(under, shift) + channel(over, shift)) / 2;
        if (std::abs(channel(pixel, shift) - expected) > 2) {
            return false;
        }
    }
    return true;
}

// A shape without a stroke filled light blue, from (x1, y1) to (x2, y2) in 1/96 inch.
std::unique_ptr<CQB_VemoObject> overlay_shape(double x1, double y1, double x2, double y2) {
    auto made = std::make_unique<CQB_VemoObject>();
    made->kind = kKindShape;
    made->path_list.AddRectangle(x1, y1, x2, y2);
    made->fill_color = CQB_Color::FromColorRef(RGB(170, 200, 255));
    made->stroke_type = kStrokeNone;
    return made;
}

// Records which objects the preview draws.
class TypedObject : public CQB_VemoObject {
public:
    TypedObject(std::uint32_t type, std::vector<std::uint32_t>* log) : log_(log) {
        kind = kKindShape;
        cutdraw_type = type;
        path_list.AddRectangle(96, 96, 192, 192);
    }
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override {
        log_->push_back(cutdraw_type);
        return CQB_VemoObject::Draw(ctx, flags, given, given2);
    }

private:
    std::vector<std::uint32_t>* log_;
};

// A layout whose marks span (1, 1) to (3, 2) inches; it counts its drawings.
class FrameLayout : public CQB_VemoRegMarksBase {
public:
    FrameLayout() : CQB_VemoRegMarksBase(nullptr) {}
    bool BuildMarks(CQB_VemoDocument&, CQB_VemoPage&) override {
        frame_ = {1, 1, 3, 2};
        return true;
    }
    void DrawOnCanvas(CQB_DrawContext&) override { ++drawn; }
    int drawn = 0;
};

class CanvasOverlays : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        harness_ = std::make_unique<CanvasHarness>();
        ASSERT_TRUE(harness_->ready());
        CQB_AppSettings& s = GetAppSettings();
        s.outlines_only = false;
        s.doc_show_print_margins = false;
        s.doc_show_reg_marks = false;
        s.grip_mode = 0;
        s.show_selection_pivot = false;
        // The pictures are of fills at the renderer's own opacity; a main window's start-up sets
        // the user's.
        saved_fill_opacity_ = g_fill_opacity;
        g_fill_opacity = 0.8;
        canvas().SetZoom(1, false);
        canvas().SetRulersVisible(true, false);
    }
    void TearDown() override {
        if (harness_) {
            for (auto& list : page().pending) {
                list.clear();
            }
            canvas().previewCutObjects.outputs.clear();
            canvas().previewCutObjects.sources.clear();
            canvas().previewPrintObjects.outputs.clear();
            canvas().drag.dragMode = 0;
        }
        harness_.reset();
        g_fill_opacity = saved_fill_opacity_;
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    HarnessCanvas& canvas() { return harness_->canvas(); }
    FakeWorkspace& workspace() { return harness_->workspace(); }
    CQB_VemoPage& page() { return workspace().page(); }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object, bool selected = true) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        if (selected) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    // A tool chosen and the whole canvas drawn again.
    void show_with_tool(int tool_id) {
        canvas().SetTool(tool_id, true);
        // The pointer's ruler marker away from the sampled places.
        harness_->move(POINT{700, 550});
        canvas().Refresh();
    }
    std::uint32_t screen(int x, int y) {
        return CanvasHarness::pixel(canvas().screenBuffer.surface, x, y);
    }
    std::uint32_t document_layer(int x, int y) {
        cairo_surface_flush(canvas().documentLayer.surface);
        return CanvasHarness::pixel(canvas().documentLayer.surface, x, y);
    }
    // Pixels of one colour in a column or a row of the screen buffer.
    int count_in_column(int x, int y0, int y1, std::uint32_t color) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            n += screen(x, y) == color;
        }
        return n;
    }
    int count_in_row(int y, int x0, int x1, std::uint32_t color) {
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            n += screen(x, y) == color;
        }
        return n;
    }
    // A copy of a piece of the screen buffer.
    cairo_surface_t* piece(int x, int y, int width, int height) {
        cairo_surface_flush(canvas().screenBuffer.surface);
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(out);
        cairo_set_source_surface(cr, canvas().screenBuffer.surface, -x, -y);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(out);
        return out;
    }

    std::unique_ptr<CanvasHarness> harness_;
    double saved_fill_opacity_ = 0;
};

TEST_F(CanvasOverlays, AVerticalLineGetsAFrameTwentiethOfAnInchWide) {
    // Two inches long at x = 1 inch: zero width.
    add(overlay_shape(96, 96, 96, 288));
    show_with_tool(6);
    const int left = kOrigin + 96;
    // Dashed two on, two off along the sides.
    EXPECT_GE(count_in_column(left, 200, 264, kGrey), 28);
    EXPECT_GE(count_in_column(left + 5, 200, 264, kGrey), 28) << "0.05 inch is 4.8 pixels";
    for (int x : {left - 1, left + 1, left + 4, left + 6}) {
        EXPECT_EQ(count_in_column(x, 200, 264, kGrey), 0) << x;
    }
}

TEST_F(CanvasOverlays, AdvancedGripsAreSixPixelSquaresOnCornersAndSides) {
    GetAppSettings().grip_mode = 1;
    // One to three inches across, one to two down: client 164 to 356 and 164 to 260.
    add(overlay_shape(96, 96, 288, 192));
    show_with_tool(0);
    for (int x : {161, 257, 353}) {
        for (int y : {161, 209, 257}) {
            if (x == 257 && y == 209) {
                EXPECT_NE(screen(x, y), kBlackPixel) << "no handle in the middle";
                continue;
            }
            EXPECT_EQ(screen(x + 2, y + 2), kWhite) << x << "," << y;
            EXPECT_EQ(screen(x + 3, y + 3), kWhite) << x << "," << y;
            for (auto [ex, ey] : {std::pair{x, y + 2}, std::pair{x + 5, y + 3},
                                  std::pair{x + 2, y}, std::pair{x + 3, y + 5}}) {
                EXPECT_EQ(screen(ex, ey), kBlackPixel) << ex << "," << ey;
            }
            EXPECT_NE(screen(x - 1, y + 2), kBlackPixel) << "six pixels wide";
            EXPECT_NE(screen(x + 6, y + 2), kBlackPixel) << "six pixels wide";
        }
    }
}

TEST_F(CanvasOverlays, BasicGripsAreIconsOutsideTheFrame) {
    CQB_VemoObject* object = add(overlay_shape(96, 96, 288, 192));
    show_with_tool(0);
    cairo_surface_t* handled = piece(0, 0, 500, 400);
    page().selection.Clear();
    object->SetSelected(false, true);
    canvas().Refresh();
    // The selection frame's grey lies on the frame only; every icon's box holds changed pixels.
    const int left = 164, top = 164, w = 192, h = 96;
    struct Place {
        int x, y;
    };
    const auto changed = [&](int x0, int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 32; ++y) {
            for (int x = x0; x < x0 + 32; ++x) {
                n += CanvasHarness::pixel(handled, x, y) != screen(x, y);
            }
        }
        return n;
    };
    for (const Place& p : {Place{left - 32, top - 32}, Place{left + w / 2 - 16, top - 32},
                           Place{left + w, top - 32}, Place{left + w, top + h / 2 - 16},
                           Place{left + w, top + h}, Place{left + w / 2 - 16, top + h},
                           Place{left - 32, top + h}, Place{left - 32, top + h / 2 - 16}}) {
        EXPECT_GT(changed(p.x, p.y), 30) << p.x << "," << p.y;
    }
    // Nothing beyond the icons.
    EXPECT_EQ(changed(left - 64, top - 64), 0);
    EXPECT_EQ(changed(left + w + 32, top + h + 32), 0);
    cairo_surface_t* corner = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 90);
    cairo_t* cr = cairo_create(corner);
    cairo_set_source_surface(cr, handled, -(left - 40), -(top - 40));
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(corner, golden_path("selection_basic_grips_120x90.png")));
    cairo_surface_destroy(corner);
    cairo_surface_destroy(handled);
}

TEST_F(CanvasOverlays, TheNodeToolShowsTheFrameWithoutHandles) {
    GetAppSettings().grip_mode = 1;
    add(overlay_shape(96, 96, 288, 192));
    show_with_tool(1);
    EXPECT_GE(count_in_row(164, 200, 264, kGrey), 28);
    EXPECT_NE(screen(161, 163), kBlackPixel);
    EXPECT_NE(screen(353, 163), kBlackPixel);
}

TEST_F(CanvasOverlays, APendingObjectHidesTheFrame) {
    add(overlay_shape(96, 96, 288, 192));
    auto pending = overlay_shape(500, 500, 510, 510);
    for (int list = 0; list < 3; ++list) {
        page().pending[list].push_back(pending.get());
        show_with_tool(6);
        EXPECT_EQ(count_in_row(164, 200, 264, kGrey), 0) << list;
        page().pending[list].clear();
    }
    canvas().Refresh();
    EXPECT_GE(count_in_row(164, 200, 264, kGrey), 28);
}

TEST_F(CanvasOverlays, ThePivotCrossNeedsItsSetting) {
    add(overlay_shape(96, 96, 288, 192));
    add(overlay_shape(96, 96, 96 + 48, 96 + 48));
    // Centre of the two: (2, 1.5) inches, client (260, 212).
    show_with_tool(6);
    EXPECT_EQ(count_in_row(212, 253, 268, kGrey), 0);
    GetAppSettings().show_selection_pivot = true;
    canvas().Refresh();
    EXPECT_GE(count_in_row(212, 253, 268, kGrey), 6);
    EXPECT_GE(count_in_column(260, 205, 220, kGrey), 6);
    EXPECT_EQ(count_in_row(212, 240, 250, kGrey), 0) << "arms of seven pixels";
}

TEST_F(CanvasOverlays, TheDistortToolDrawsOnlyItsEnvelope) {
    add(overlay_shape(96, 96, 288, 192));
    canvas().SetTool(10, true);
    auto* tool = dynamic_cast<CQB_VemoToolUI_Distort*>(canvas().GetToolById(10));
    ASSERT_TRUE(tool);
    // Half an inch outside the selection: client 116 to 404 and 116 to 308.
    tool->corners[0] = {0.5, 0.5};
    tool->corners[1] = {3.5, 0.5};
    tool->corners[2] = {3.5, 2.5};
    tool->corners[3] = {0.5, 2.5};
    tool->hoverHandle = 2;
    canvas().Refresh();
    EXPECT_EQ(screen(404, 116), kRed);
    EXPECT_EQ(screen(401, 119), kRed) << "a square of the handle size";
    EXPECT_NE(screen(399, 121), kRed);
    for (auto [x, y] : {std::pair{116, 116}, std::pair{404, 308}, std::pair{116, 308}}) {
        EXPECT_EQ(screen(x, y), kGrey) << x << "," << y;
    }
    EXPECT_GE(count_in_row(116, 150, 214, kGrey), 28) << "the envelope's top side";
    EXPECT_EQ(count_in_row(164, 200, 264, kGrey), 0) << "no selection frame";
}

TEST_F(CanvasOverlays, TheCropFrameDarkensWhatLiesOutside) {
    add(overlay_shape(96, 96, 288, 192), false);
    canvas().SetTool(20, true);
    auto* crop = dynamic_cast<CQB_VemoToolUI_Crop*>(canvas().GetToolById(20));
    ASSERT_TRUE(crop);
    crop->hoverHandle = 3;
    canvas().drag.cropFrameShown = 1;
    const double frame[4] = {1, 1, 3, 2};
    std::copy(std::begin(frame), std::end(frame), canvas().drag.cropRect);
    canvas().Refresh();
    canvas().drag.cropFrameShown = 0;
    // Outside: the layer under 0x505050 at alpha 0.5; inside unchanged.
    for (auto [x, y] : {std::pair{100, 300}, std::pair{400, 200}, std::pair{250, 120},
                        std::pair{250, 400}, std::pair{700, 500}}) {
        EXPECT_TRUE(is_half_over(screen(x, y), document_layer(x, y), 0x505050))
            << x << "," << y << std::hex << " " << screen(x, y) << " over "
            << document_layer(x, y);
    }
    for (auto [x, y] : {std::pair{200, 200}, std::pair{300, 240}}) {
        EXPECT_EQ(screen(x, y), document_layer(x, y)) << x << "," << y;
    }
    EXPECT_EQ(screen(356, 164), kRed) << "the hovered top-right handle";
    EXPECT_EQ(screen(164, 164), kGrey);
    EXPECT_EQ(screen(260, 260), kGrey) << "bottom-middle";
}

TEST_F(CanvasOverlays, HiddenRulersLeaveTheBandsToTheDocument) {
    canvas().SetRulersVisible(false, false);
    canvas().Refresh();
    for (auto [x, y] : {std::pair{100, 5}, std::pair{5, 100}, std::pair{5, 5}}) {
        EXPECT_EQ(screen(x, y), document_layer(x, y)) << x << "," << y;
    }
    canvas().screenBuffer.Clear(RGB(0, 255, 0));
    canvas().DrawRulerMarkers(false);
    EXPECT_EQ(screen(100, 5), 0x00FF00u) << "nothing drawn";
}

TEST_F(CanvasOverlays, TheRulerMarkerNeverEntersTheCornerSquare) {
    canvas().Refresh();
    canvas().cursorOffset = POINT{0, 0};
    struct Case {
        int x, y;
        int column, row;
    };
    for (const Case& c : {Case{5, 300, 20, 300}, Case{300, 7, 300, 20}, Case{250, 150, 250, 150}}) {
        harness_->move(POINT{c.x, c.y});
        // Dashed two on, two off from the band's edge.
        EXPECT_EQ(screen(c.column, 0), kRed) << c.x;
        EXPECT_EQ(screen(c.column, 1), kRed) << c.x;
        EXPECT_NE(screen(c.column, 2), kRed) << c.x;
        EXPECT_EQ(screen(0, c.row), kRed) << c.y;
        EXPECT_EQ(count_in_row(4, 0, c.column, kRed), 0) << "one line, at x " << c.column;
        EXPECT_EQ(count_in_row(4, c.column + 1, 800, kRed), 0);
    }
}

TEST_F(CanvasOverlays, AHandleDragShadesTheSelectionOnTheRulers) {
    // Client x 200 to 300 and y 180 to 230; the pointer's marker far from them.
    add(overlay_shape(132, 112, 232, 162));
    harness_->move(POINT{600, 500});
    canvas().Refresh();
    cairo_surface_flush(canvas().topRulerLayer.surface);
    const auto band = [this](int x, int y) {
        return CanvasHarness::pixel(canvas().topRulerLayer.surface, x, y);
    };
    for (int mode : {2, 8, 9, 0}) {
        canvas().drag.dragMode = mode;
        canvas().Refresh();
        const bool shaded = mode >= 2 && mode <= 8;
        for (int x : {201, 250, 299}) {
            EXPECT_EQ(is_half_over(screen(x, 3), band(x, 3), kGrey), shaded) << mode << " " << x;
        }
        EXPECT_EQ(screen(199, 3), band(199, 3)) << mode;
        EXPECT_EQ(screen(301, 3), band(301, 3)) << mode;
        EXPECT_EQ(screen(3, 200) != CanvasHarness::pixel(canvas().leftRulerLayer.surface, 3, 200),
                  shaded)
            << mode;
    }
}

TEST_F(CanvasOverlays, DimensionLabelsFollowTheUnit) {
    struct Case {
        double inches;
        int unit;
        std::wstring text;
    };
    for (const Case& c : {Case{2, 0, L"2.00 inch"}, Case{1, 1, L"25.40 mm"},
                          Case{1, 2, L"2.54 cm"}, Case{0.126, 0, L"0.13 inch"},
                          Case{3, 7, L"3.00 inch"}}) {
        EXPECT_EQ(ui::reg_mark_dimension_label(c.inches, c.unit), c.text) << c.inches;
    }
}

TEST_F(CanvasOverlays, RegistrationMarksShowTheirDimensionsOnlyInThePreview) {
    FrameLayout layout;
    use_cutter();
    queries_.layout = &layout;
    GetAppSettings().show_preview_reg_marks = true;
    canvas().Refresh();
    cairo_surface_t* plain = piece(0, 0, 800, 600);
    GetAppSettings().doc_show_reg_marks = true;
    canvas().Refresh();
    EXPECT_EQ(layout.drawn, 1);
    int differ = 0;
    for (int y = 60; y < 320; ++y) {
        for (int x = 60; x < 460; ++x) {
            differ += CanvasHarness::pixel(plain, x, y) != screen(x, y);
        }
    }
    EXPECT_EQ(differ, 0) << "no dimensions in the normal view";
    cairo_surface_destroy(plain);

    canvas().RenderPreview(&canvas().previewCutObjects, &canvas().previewPrintObjects, 0);
    EXPECT_EQ(layout.drawn, 1) << "flags without bit 1";
    cairo_surface_t* without = piece(0, 0, 800, 600);
    canvas().RenderPreview(&canvas().previewCutObjects, &canvas().previewPrintObjects, 2);
    EXPECT_EQ(layout.drawn, 2);
    const auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += CanvasHarness::pixel(without, x, y) != screen(x, y);
            }
        }
        return n;
    };
    // The width's line half an inch above the marks (client y 116) from x 164 to 356, its
    // label between 30 and 10 units above it; the height's lines half an inch beside them.
    EXPECT_GE(changed(164, 115, 357, 118), 150);
    EXPECT_GE(changed(220, 86, 300, 106), 20) << "the width's label";
    EXPECT_GE(changed(164, 259 + 48 - 1, 357, 259 + 48 + 2), 150) << "below";
    EXPECT_GE(changed(115, 164, 118, 260), 80) << "left";
    EXPECT_GE(changed(403, 164, 406, 260), 80) << "right";
    EXPECT_GE(changed(86, 180, 106, 245), 20) << "the height's label, upright";
    EXPECT_EQ(changed(164, 140, 356, 160), 0) << "nothing between line and marks";
    cairo_surface_t* dimensions = piece(80, 80, 360, 260);
    EXPECT_TRUE(MatchesGolden(dimensions, golden_path("preview_reg_mark_dimensions_360x260.png")));
    cairo_surface_destroy(dimensions);
    cairo_surface_destroy(without);

    canvas().SetRulersVisible(false, false);
    GetAppSettings().show_preview_reg_marks = false;
    canvas().RenderPreview(&canvas().previewCutObjects, &canvas().previewPrintObjects, 2);
    EXPECT_EQ(layout.drawn, 2) << "the setting off";
    canvas().previewMode = 0;
    queries_.layout = nullptr;
}

// Records the masks the preview layer is built with.
class MaskCanvas : public HarnessCanvas {
public:
    using HarnessCanvas::HarnessCanvas;
    void RenderPreviewLayer(CQB_DrawContext&, std::uint32_t mask) override {
        masks.push_back(mask);
    }
    std::vector<std::uint32_t> masks;
};

TEST_F(CanvasOverlays, ShowPreviewPicksTheMaskFromItsFlags) {
    MaskCanvas preview(&workspace());
    struct Case {
        std::uint32_t flags;
        bool reg_marks_setting;
        std::uint32_t mask;
    };
    for (const Case& c : {Case{0, true, 255}, Case{1, true, 511}, Case{2, true, 767},
                          Case{3, true, 1023}, Case{2, false, 255}, Case{3, false, 511}}) {
        GetAppSettings().show_preview_reg_marks = c.reg_marks_setting;
        preview.masks.clear();
        preview.previewMode = 0;
        preview.ShowPreview(c.flags);
        EXPECT_EQ(preview.masks, std::vector<std::uint32_t>{c.mask}) << c.flags;
        EXPECT_EQ(preview.previewMode, 1);
        EXPECT_EQ(preview.previewFlags, c.flags);
    }
}

TEST_F(CanvasOverlays, ThePreviewFiltersByCutDrawType) {
    EXPECT_TRUE(ui::preview_shows_type(kCut, false, false, false, true));
    struct Case {
        bool cut, draw, score, print;
        std::vector<std::uint32_t> shown;
    };
    std::vector<std::uint32_t> log;
    std::vector<std::unique_ptr<TypedObject>> objects;
    for (std::uint32_t type = 0; type <= 9; ++type) {
        objects.push_back(std::make_unique<TypedObject>(type, &log));
        canvas().previewCutObjects.outputs.push_back(objects.back().get());
    }
    for (const Case& c : {
             Case{false, false, false, true, {0, 4, 5, 6, 7, 8, 9}},
             Case{true, false, false, false, {0, 3, 5, 6, 7, 8, 9}},
             Case{false, true, true, false, {1, 2, 5, 8, 9}},
             Case{false, false, false, false, {5, 8, 9}},
         }) {
        CQB_AppSettings& s = GetAppSettings();
        s.show_preview_cut = c.cut;
        s.show_preview_draw = c.draw;
        s.show_preview_score = c.score;
        s.show_preview_print = c.print;
        log.clear();
        canvas().RenderPreview(&canvas().previewCutObjects, &canvas().previewPrintObjects, 0);
        EXPECT_EQ(log, c.shown) << c.cut << c.draw << c.score << c.print;
    }
    // With flag bit 0 each shown object is drawn twice, filled first.
    log.clear();
    canvas().RenderPreview(&canvas().previewCutObjects, &canvas().previewPrintObjects, 1);
    EXPECT_EQ(log, (std::vector<std::uint32_t>{5, 5, 8, 8, 9, 9}));
    canvas().previewMode = 0;
}

TEST_F(CanvasOverlays, TheLegendSitsInTheBottomRightCorner) {
    canvas().ShowPreview(0);
    cairo_surface_flush(canvas().previewLayer.surface);
    const int w = canvas().clientWidth;
    const int h = canvas().clientHeight;
    const auto layer = [this](int x, int y) {
        return CanvasHarness::pixel(canvas().previewLayer.surface, x, y);
    };
    // The box: grey at alpha 0.5 over the preview, 80 x 50 from (W - 90, H - 60).
    for (auto [x, y] : {std::pair{w - 89, h - 59}, std::pair{w - 11, h - 11},
                        std::pair{w - 88, h - 15}}) {
        EXPECT_TRUE(is_half_over(screen(x, y), layer(x, y), kGrey)) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{w - 91, h - 30}, std::pair{w - 9, h - 30},
                        std::pair{w - 50, h - 61}, std::pair{w - 50, h - 9}}) {
        EXPECT_EQ(screen(x, y), layer(x, y)) << x << "," << y;
    }
    const std::uint32_t red = screen(w - 86 + 8, h - 56 + 4);
    const std::uint32_t blue = screen(w - 86 + 8, h - 44 + 4);
    EXPECT_GT(channel(red, 16), 200);
    EXPECT_LT(channel(red, 8), 60);
    EXPECT_GT(channel(blue, 0), 200);
    EXPECT_LT(channel(blue, 16), 60);
    // The words: ink right of the squares.
    int ink = 0;
    for (int y = h - 58; y < h - 34; ++y) {
        for (int x = w - 62; x < w - 12; ++x) {
            ink += !is_half_over(screen(x, y), layer(x, y), kGrey);
        }
    }
    EXPECT_GT(ink, 20);
    canvas().previewMode = 0;
}

TEST_F(CanvasOverlays, ThePreviewGivesBackTheGridAndCakeCircles) {
    CQB_AppSettings& s = GetAppSettings();
    s.show_grid = true;
    s.show_mat_cake_circles = true;
    canvas().ShowPreview(3);
    EXPECT_TRUE(s.show_grid && s.show_mat_cake_circles);
    canvas().RenderPreview(&canvas().previewCutObjects, &canvas().previewPrintObjects, 3);
    EXPECT_TRUE(s.show_grid && s.show_mat_cake_circles);
    canvas().Redraw(1);
    EXPECT_TRUE(s.show_grid && s.show_mat_cake_circles);
    s.show_grid = false;
    canvas().ShowPreview(0);
    EXPECT_FALSE(s.show_grid);
    EXPECT_TRUE(s.show_mat_cake_circles);
    canvas().previewMode = 0;
}

TEST_F(CanvasOverlays, ChoosingAToolEndsThePreview) {
    canvas().ShowPreview(0);
    ASSERT_EQ(canvas().previewMode, 1);
    workspace().calls.clear();
    canvas().SetTool(6, true);
    EXPECT_EQ(canvas().previewMode, 0);
    EXPECT_TRUE(workspace().called("LeavePreviewMode 0"));
}

TEST_F(CanvasOverlays, NoToolHearsThePointerDuringThePreview) {
    auto recording = std::make_unique<RecordingTool>(&canvas());
    recording->keep_base = false;
    RecordingTool* tool = recording.get();
    canvas().InstallTool(0, std::move(recording));
    canvas().SetTool(0, true);
    canvas().ShowPreview(0);
    tool->calls.clear();
    harness_->press(POINT{300, 300});
    harness_->move(POINT{320, 310});
    harness_->release(POINT{320, 310});
    harness_->double_click(POINT{320, 310});
    EXPECT_TRUE(tool->calls.empty()) << tool->calls.front();
    canvas().previewMode = 0;
    harness_->press(POINT{300, 300});
    harness_->release(POINT{300, 300});
    EXPECT_EQ(tool->count("OnButtonDown 300 300 1"), 1) << "heard again afterwards";
}

TEST_F(CanvasOverlays, SavingThePreviewNeedsAnExistingFolder) {
    canvas().ShowPreview(0);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tarnix_preview_png";
    std::filesystem::remove_all(folder);
    const std::filesystem::path missing = folder / "missing" / "preview.png";
    CQB_FilePath path;
    path.SetPath(missing.wstring());
    EXPECT_FALSE(canvas().SavePreviewPng(path));
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path written = folder / "preview.png";
    path.SetPath(written.wstring());
    EXPECT_TRUE(canvas().SavePreviewPng(path));
    cairo_surface_t* read = cairo_image_surface_create_from_png(written.string().c_str());
    EXPECT_EQ(cairo_image_surface_get_width(read), 240) << "a 240-pixel-wide picture";
    cairo_surface_destroy(read);
    std::filesystem::remove_all(folder);
    canvas().previewMode = 0;
}

}  // namespace
}  // namespace tarnix::test
