// The canvas's repaint through the canvas harness: layers, object trees with clip paths and
// masks, pending lists, guides, rulers, the print margin and the presentation operations.
#include "ui/canvas/control_mat.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/system/printer.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "platform/gdi/gdi.h"
#include "platform/win/paint.h"
#include "tests/document/document_support.h"
#include "tests/support/golden_image.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/ui/pixel_rgb.h"

namespace tarnix::test {
namespace {

using namespace ::win;

struct Drawn {
    std::string name;
    std::uint32_t flags;
};

// Records each Draw call's words, then draws as any object does.
class RecordingObject : public CQB_VemoObject {
public:
    RecordingObject(std::string name, std::vector<Drawn>* log) : name_(std::move(name)), log_(log) {
        kind = kKindShape;
        path_list.AddRectangle(96, 96, 192, 192);
    }
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override {
        log_->push_back({name_, flags});
        return CQB_VemoObject::Draw(ctx, flags, given, given2);
    }

private:
    std::string name_;
    std::vector<Drawn>* log_;
};

CQB_Color render_rgb(int r, int g, int b) {
    return CQB_Color::FromColorRef(RGB(r, g, b));
}

// A filled shape without a stroke; `circle` makes it an ellipse in the box.
std::unique_ptr<CQB_VemoObject> filled(double x1, double y1, double x2, double y2,
                                       const CQB_Color& fill, bool circle = false) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    if (circle) {
        shape->path_list.AddEllipse(geometry::Box{x1, y1, x2, y2});
    } else {
        shape->path_list.AddRectangle(x1, y1, x2, y2);
    }
    shape->fill_color = fill;
    shape->stroke_type = kStrokeNone;
    return shape;
}

// A group whose clip mode is 1 (clip path) or 2 (mask), holding the children in order.
std::unique_ptr<CQB_VemoObject> group(std::uint32_t clip,
                                      std::vector<std::unique_ptr<CQB_VemoObject>> children) {
    auto made = std::make_unique<CQB_VemoObject>();
    made->kind = kKindGroup;
    made->clip = clip;
    for (auto& child : children) {
        EXPECT_TRUE(made->AppendChild(child.release()));
    }
    return made;
}

Rgb channels(std::uint32_t pixel) {
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// Red at the fill opacity over the mat's white cutting area or darker.
bool render_is_red(std::uint32_t pixel) {
    const Rgb c = channels(pixel);
    return c.r > 180 && c.g < 70 && c.b < 70;
}

class CanvasRender : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        harness_ = std::make_unique<CanvasHarness>();
        ASSERT_TRUE(harness_->ready());
        GetAppSettings().outlines_only = false;
        GetAppSettings().doc_show_print_margins = false;
    }
    void TearDown() override {
        if (harness_) {
            for (auto& list : page().pending) {
                list.clear();
            }
        }
        g_fill_opacity = 0.8;
        harness_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    CQB_VemoControlMat& canvas() { return harness_->canvas(); }
    FakeWorkspace& workspace() { return harness_->workspace(); }
    CQB_VemoPage& page() { return workspace().page(); }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        return raw;
    }
    // Zoom and scroll as the main window sets them, then a full repaint.
    void view(double zoom, int scroll_x, int scroll_y) {
        canvas().SetZoom(zoom, false);
        workspace().scroll_horizontal = scroll_x;
        workspace().scroll_vertical = scroll_y;
        canvas().Refresh();
    }
    std::uint32_t screen(int x, int y) {
        return CanvasHarness::pixel(canvas().screenBuffer.surface, x, y);
    }
    // The mat picture under the design.
    std::uint32_t mat(int x, int y) {
        cairo_surface_flush(canvas().matLayer.surface);
        return CanvasHarness::pixel(canvas().matLayer.surface, x, y);
    }

    std::unique_ptr<CanvasHarness> harness_;
    std::vector<Drawn> drawn_;
};

TEST_F(CanvasRender, ADocumentWithoutPagesShowsTheMatAlone) {
    ASSERT_TRUE(page().guides);
    auto line = std::make_unique<CQB_VemoGuideline>();
    line->orientation = 1;
    line->x = 1;
    line->color = render_rgb(0, 0, 255);
    ASSERT_TRUE(page().guides->Add(line));
    add(filled(96, 96, 192, 192, render_rgb(255, 0, 0)));
    CQB_VemoPage* kept = workspace().document().current_page;
    workspace().document().current_page = nullptr;
    view(1, 0, 0);
    canvas().Redraw(0);
    workspace().document().current_page = kept;
    EXPECT_EQ(screen(212, 212), mat(212, 212));
    EXPECT_EQ(screen(68 + 96, 300), mat(68 + 96, 300)) << "no guide line";
    // The guide's column on the top band holds no blue.
    for (int y = 0; y < 20; ++y) {
        EXPECT_NE(screen(68 + 96, y), 0x0000FFu) << y;
    }
}

TEST_F(CanvasRender, ARedSquareLandsWhereZoomAndScrollPutIt) {
    add(filled(96, 96, 192, 192, render_rgb(255, 0, 0)));
    struct Case {
        double zoom;
        int scroll_x;
        int origin;
        int red_x, red_y;
        int plain_x, plain_y;
    };
    for (const Case& c : {Case{1, 0, 68, 68 + 144, 68 + 144, 60, 60},
                          Case{2, 100, 120, 308, 408, 100, 200}}) {
        view(c.zoom, c.scroll_x, 0);
        EXPECT_EQ(canvas().GetPageLeft(), c.origin);
        EXPECT_TRUE(render_is_red(screen(c.red_x, c.red_y)))
            << c.zoom << std::hex << " " << screen(c.red_x, c.red_y);
        EXPECT_FALSE(render_is_red(screen(c.plain_x, c.plain_y))) << c.zoom;
    }
}

TEST_F(CanvasRender, LeafWordsFollowTheSettingsAndTheTool) {
    auto clip_square = std::make_unique<RecordingObject>("clipped", &drawn_);
    auto clip_path = std::make_unique<RecordingObject>("clip", &drawn_);
    auto mask_square = std::make_unique<RecordingObject>("masked", &drawn_);
    auto mask = std::make_unique<RecordingObject>("mask", &drawn_);
    add(std::make_unique<RecordingObject>("leaf", &drawn_));
    {
        std::vector<std::unique_ptr<CQB_VemoObject>> children;
        children.push_back(std::move(clip_square));
        children.push_back(std::move(clip_path));
        add(group(1, std::move(children)));
    }
    {
        std::vector<std::unique_ptr<CQB_VemoObject>> children;
        children.push_back(std::move(mask_square));
        children.push_back(std::move(mask));
        add(group(2, std::move(children)));
    }
    struct Case {
        bool outlines;
        int tool;
        std::uint32_t word;
    };
    for (const Case& c : {Case{false, 0, 0x23}, Case{true, 0, 0x4001},
                          Case{false, 18, 0x800023}, Case{true, 18, 0x804001}}) {
        GetAppSettings().outlines_only = c.outlines;
        canvas().activeToolId = c.tool;
        drawn_.clear();
        canvas().Redraw(0);
        const std::vector<std::pair<std::string, std::uint32_t>> expected = {
            {"leaf", c.word},
            {"clip", c.word | DRAW_PATH_ONLY},
            {"clipped", c.word},
            {"mask", c.word | DRAW_LUMINANCE},
            {"masked", c.word}};
        ASSERT_EQ(drawn_.size(), expected.size()) << c.outlines << " " << c.tool;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(drawn_[i].name, expected[i].first);
            EXPECT_EQ(drawn_[i].flags, expected[i].second) << drawn_[i].name << " " << c.tool;
        }
    }
}

TEST_F(CanvasRender, AClipGroupShowsItsChildrenOnlyInsideTheLastOne) {
    std::vector<std::unique_ptr<CQB_VemoObject>> children;
    children.push_back(filled(96, 96, 192, 192, render_rgb(255, 0, 0)));
    // Green if it were painted itself.
    children.push_back(filled(104, 104, 184, 184, render_rgb(0, 255, 0), true));
    add(group(1, std::move(children)));
    view(1, 0, 0);
    // The same picture by cairo alone: the mat, a circle clip, the square at the fill opacity.
    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 400);
    cairo_t* cr = cairo_create(reference);
    cairo_surface_flush(canvas().matLayer.surface);
    cairo_set_source_surface(cr, canvas().matLayer.surface, 0, 0);
    cairo_paint(cr);
    cairo_arc(cr, 68 + 144, 68 + 144, 40, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 0, 0, g_fill_opacity);
    cairo_rectangle(cr, 68 + 96, 68 + 96, 96, 96);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(reference);
    EXPECT_TRUE(render_is_red(screen(212, 212)));
    EXPECT_EQ(channels(screen(212, 212)).g, channels(CanvasHarness::pixel(reference, 212, 212)).g)
        << "the circle is not painted";
    EXPECT_EQ(screen(68 + 100, 68 + 100), mat(68 + 100, 68 + 100))
        << "the square's corner lies outside";
    for (int y = 150; y < 280; ++y) {
        for (int x = 150; x < 280; ++x) {
            const Rgb a = channels(screen(x, y));
            const Rgb b = channels(CanvasHarness::pixel(reference, x, y));
            if (std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8) {
                const double from_edge = std::abs(std::hypot(x + 0.5 - 212, y + 0.5 - 212) - 40);
                EXPECT_LE(from_edge, 1.5) << x << "," << y;
            }
        }
    }
    cairo_surface_destroy(reference);
}

TEST_F(CanvasRender, AMaskGroupPaintsItsOtherChildrenThroughTheLastOne) {
    struct Case {
        bool with_square;
        double opacity;
    };
    for (const Case& c : {Case{false, 0.8}, Case{true, 0.8}, Case{true, 1.0}}) {
        page().GetRoot()->RemoveAllChildren(true);
        g_fill_opacity = c.opacity;
        std::vector<std::unique_ptr<CQB_VemoObject>> children;
        if (c.with_square) {
            children.push_back(filled(96, 96, 192, 192, render_rgb(0, 0, 255)));
        }
        children.push_back(filled(96, 96, 192, 192, render_rgb(128, 128, 128)));
        add(group(2, std::move(children)));
        view(1, 0, 0);
        if (!c.with_square) {
            EXPECT_EQ(screen(212, 212), mat(212, 212)) << "nothing painted through the mask alone";
            continue;
        }
        // The mask's alpha is its luminance at the fill opacity, the square's its opacity.
        const double alpha = c.opacity * (128 / 255.0) * c.opacity;
        const Rgb got = channels(screen(212, 212));
        const Rgb under = channels(mat(212, 212));
        EXPECT_NEAR(got.r, under.r * (1 - alpha), 8) << c.opacity;
        EXPECT_NEAR(got.g, under.g * (1 - alpha), 8) << c.opacity;
        EXPECT_NEAR(got.b, under.b * (1 - alpha) + 255 * alpha, 8) << c.opacity;
    }
}

TEST_F(CanvasRender, PendingListsLieUnderAndOverTheDesign) {
    auto third = std::make_unique<RecordingObject>("third", &drawn_);
    auto second = std::make_unique<RecordingObject>("second", &drawn_);
    auto first = std::make_unique<RecordingObject>("first", &drawn_);
    add(std::make_unique<RecordingObject>("unselected", &drawn_));
    CQB_VemoObject* selected = add(std::make_unique<RecordingObject>("selected", &drawn_));
    selected->selected = 1;
    page().pending[2].push_back(third.get());
    page().pending[0].push_back(first.get());
    canvas().Redraw(0);
    std::vector<std::string> order;
    for (const Drawn& d : drawn_) {
        order.push_back(d.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"third", "unselected", "selected", "first"}));
    // With the second list in use only the unselected objects of the tree are drawn.
    page().pending[1].push_back(second.get());
    drawn_.clear();
    canvas().Redraw(0);
    order.clear();
    for (const Drawn& d : drawn_) {
        order.push_back(d.name);
        if (d.name == "third" || d.name == "second" || d.name == "first") {
            EXPECT_EQ(d.flags, 39u) << d.name;
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"third", "unselected", "second", "first"}));
    GetAppSettings().outlines_only = true;
    drawn_.clear();
    canvas().Redraw(0);
    EXPECT_EQ(drawn_.front().flags, 5u);
}

TEST_F(CanvasRender, ThePageBackdropLiesOnTheMatUnderTheDesign) {
    auto backdrop = std::make_unique<RecordingObject>("backdrop", &drawn_);
    backdrop->fill_color = render_rgb(0, 255, 0);
    page().canvas_object = std::move(backdrop);
    add(std::make_unique<RecordingObject>("design", &drawn_));
    canvas().Redraw(1);
    ASSERT_EQ(drawn_.size(), 2u);
    EXPECT_EQ(drawn_[0].name, "backdrop");
    EXPECT_EQ(drawn_[0].flags, 7u);
    EXPECT_EQ(drawn_[1].name, "design");
    // Only the mat rebuild draws it again.
    drawn_.clear();
    canvas().Redraw(0);
    ASSERT_EQ(drawn_.size(), 1u);
    EXPECT_EQ(drawn_[0].name, "design");
    page().canvas_object.reset();
}

// Column x of a band at row y is dark.
bool dark(cairo_surface_t* band, int x, int y) {
    return channels(CanvasHarness::pixel(band, x, y)).r < 128;
}

TEST_F(CanvasRender, RulerTicksFollowTheUnitAndZoom) {
    struct Case {
        int unit;
        double zoom;
        double unit_pixels;
        int numbers_step;
        int ticks;
    };
    for (const Case& c : {Case{CQB_VemoDocument::kInches, 1, 96, 1, 4},
                          Case{CQB_VemoDocument::kMillimetres, 1, 96 / 2.54, 10, 5},
                          Case{CQB_VemoDocument::kMillimetres, 2, 192 / 2.54, 10, 10},
                          Case{CQB_VemoDocument::kCentimetres, 2, 192 / 2.54, 1, 10}}) {
        const ui::RulerScale scale = ui::ruler_scale_for(c.unit, c.zoom);
        EXPECT_NEAR(scale.unit_pixels, c.unit_pixels, 1e-9);
        EXPECT_EQ(scale.number_step, c.numbers_step);
        EXPECT_EQ(scale.ticks, c.ticks);
        workspace().document().units = c.unit;
        view(c.zoom, 0, 0);
        cairo_surface_t* band = canvas().topRulerLayer.surface;
        const int origin = canvas().GetPageLeft();
        // Every tick reaches row 17; only the numbered ones row 12.
        int ticks = 0;
        int numbered = 0;
        for (int x = origin; x < origin + static_cast<int>(c.unit_pixels) - 1; ++x) {
            ticks += dark(band, x, 17);
            numbered += dark(band, x, 12);
        }
        EXPECT_EQ(ticks, c.ticks) << c.unit << " " << c.zoom;
        EXPECT_EQ(numbered, 1) << c.unit << " " << c.zoom;
        EXPECT_TRUE(dark(band, origin, 11));
        EXPECT_FALSE(dark(band, origin + 1, 17)) << "one-pixel ticks";
    }
}

// A piece of a layer as an image of its own.
cairo_surface_t* render_piece(CQB_DrawContext& layer, int x, int y, int width, int height) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_surface_flush(layer.surface);
    cairo_set_source_surface(cr, layer.surface, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

TEST_F(CanvasRender, MillimetreRulerBandsMatchTheirGoldens) {
    workspace().document().units = CQB_VemoDocument::kMillimetres;
    // From just left of the origin: 0 to 40 at zoom 1, 0, 10 and 20 at zoom 2.
    for (const auto& [zoom, left, name] : {std::tuple{1.0, 40, "ruler_mm_zoom1_200x20.png"},
                                           std::tuple{2.0, 100, "ruler_mm_zoom2_200x20.png"}}) {
        view(zoom, 0, 0);
        cairo_surface_t* band = render_piece(canvas().topRulerLayer, left, 0, 200, 20);
        EXPECT_TRUE(MatchesGolden(band, golden_path(name))) << zoom;
        cairo_surface_destroy(band);
    }
}

TEST_F(CanvasRender, GuideMarksSitAtTheGuidesOwnPixels) {
    workspace().document().units = CQB_VemoDocument::kMillimetres;
    for (auto [orientation, x, y] : {std::tuple{1, 2.0, 0.0}, std::tuple{0, 0.0, 1.5}}) {
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->orientation = orientation;
        line->x = x;
        line->y = y;
        line->color = render_rgb(0, 0, 255);
        ASSERT_TRUE(page().guides->Add(line));
    }
    view(2, 0, 0);
    canvas().marginY = 50;
    canvas().LayoutContent(canvas().matWholeWidth, canvas().matWholeHeight);
    canvas().DrawRulers();
    canvas().Redraw(0);
    ASSERT_NE(canvas().GetPageLeft(), canvas().GetPageTop());
    const int column = canvas().GetPageLeft() + 2 * 96 * 2;
    const int row = canvas().GetPageTop() + static_cast<int>(2 * 96 * 1.5);
    const auto blue = [](std::uint32_t p) { return p == 0x0000FFu; };
    int top_marks = 0;
    int left_marks = 0;
    for (int i = 0; i < 20; ++i) {
        top_marks += blue(CanvasHarness::pixel(canvas().topRulerLayer.surface, column, i));
        left_marks += blue(CanvasHarness::pixel(canvas().leftRulerLayer.surface, i, row));
        EXPECT_FALSE(blue(CanvasHarness::pixel(canvas().topRulerLayer.surface, column + 2, i)));
    }
    // Dashed two on, two off.
    EXPECT_EQ(top_marks, 10);
    EXPECT_EQ(left_marks, 10);
    // The lines on the page meet the marks (dashed: one of eight pixels along them is on).
    int on_page = 0;
    for (int i = 0; i < 8; ++i) {
        on_page += blue(screen(column, 300 + i)) + blue(screen(300 + i, row));
    }
    EXPECT_GE(on_page, 4);
}

TEST_F(CanvasRender, ThePrintMarginFollowsItsTable) {
    CQB_Printer printer;
    printer.page_width = 8.5;
    printer.page_height = 11;
    printer.margin_left = printer.margin_top = printer.margin_right = printer.margin_bottom = 0.25;
    printer.paper_name.Set(L"Letter");
    workspace().printer = &printer;
    const double mat_height = canvas().matHeight;
    const auto t = [](double v) { return static_cast<int>(v); };
    struct Case {
        int document_orientation;
        int paper_orientation;
        int x0, y0, x1, y1;
    };
    const int y1_flat = t(mat_height * 96 - 24);
    for (const Case& c : {
             Case{0, 1, 24, t(y1_flat - 10.5 * 96), t(24 + 8 * 96), y1_flat},
             Case{0, 2, 24, t(y1_flat - 8 * 96), t(10.75 * 96), y1_flat},
             Case{1, 1, 24, 24, t(24 + 10.5 * 96), t(24 + 8 * 96)},
             Case{1, 2, 24, 24, t(8.25 * 96), t(10.75 * 96)},
         }) {
        workspace().document().orientation = c.document_orientation;
        printer.paper_orientation = c.paper_orientation;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(canvas().print_margin_rect(&x0, &y0, &x1, &y1));
        EXPECT_EQ(x0, c.x0) << c.document_orientation << c.paper_orientation;
        EXPECT_EQ(y0, c.y0) << c.document_orientation << c.paper_orientation;
        EXPECT_EQ(x1, c.x1) << c.document_orientation << c.paper_orientation;
        EXPECT_EQ(y1, c.y1) << c.document_orientation << c.paper_orientation;
    }
    EXPECT_EQ(canvas().print_margin_label(), L"Letter (Print Margin)");
    // Drawn on the mat: the label's ink lies just above and right of (x0 + 2, y0 - 2).
    workspace().document().orientation = 1;
    printer.paper_orientation = 2;
    GetAppSettings().doc_show_print_margins = true;
    view(1, 0, 0);
    const int left = 68 + 24 + 2;
    const int base = 68 + 24 - 2;
    int ink = 0;
    for (int y = base - 14; y <= base; ++y) {
        for (int x = left; x < left + 120; ++x) {
            ink += channels(screen(x, y)).r < 15;
        }
    }
    EXPECT_GT(ink, 40);
    const auto frame_side = [this] {
        int dark_pixels = 0;
        for (int y = 68 + 200; y < 68 + 204; ++y) {
            dark_pixels += channels(screen(68 + 24, y)).r < 15;
        }
        return dark_pixels;
    };
    EXPECT_GE(frame_side(), 2) << "the frame's left side, dashed";
    workspace().printer = nullptr;
    canvas().Refresh();
    EXPECT_EQ(frame_side(), 0) << "no printer page, no frame";
}

TEST_F(CanvasRender, PresentingNeedsItsDcAndKeepsASameSizedBuffer) {
    canvas().Refresh();
    HDC dc = GetDC(harness_->window());
    const COLORREF before = GetPixel(dc, 400, 300);
    canvas().screenBuffer.Clear(RGB(0, 255, 0));
    ASSERT_FALSE(canvas().drag.dc);
    canvas().PresentRect(nullptr);
    EXPECT_EQ(GetPixel(dc, 400, 300), before) << "nothing copied without a drag DC";
    canvas().PresentScreen();
    EXPECT_EQ(GetPixel(dc, 400, 300), RGB(0, 255, 0));
    ReleaseDC(harness_->window(), dc);

    cairo_surface_t* kept = canvas().screenBuffer.surface;
    canvas().ResizeScreenBuffer(canvas().clientWidth, canvas().clientHeight);
    EXPECT_EQ(canvas().screenBuffer.surface, kept);
    canvas().ResizeScreenBuffer(0, 40000);
    EXPECT_EQ(canvas().screenBuffer.Width(), 1);
    EXPECT_EQ(canvas().screenBuffer.Height(), 32767);
    EXPECT_EQ(cairo_get_fill_rule(canvas().screenBuffer.cr), CAIRO_FILL_RULE_EVEN_ODD);
}

// Stands in for the overlays: a frame that marks the screen buffer.
class FramedCanvas : public HarnessCanvas {
public:
    using HarnessCanvas::HarnessCanvas;
    void DrawSelectionFrame(CQB_DrawContext&) override { ++frames; }
    int frames = 0;
};

TEST_F(CanvasRender, RedrawTwoLeavesOutTheSelectionFrame) {
    FramedCanvas framed(&workspace());
    framed.set_client_size(100, 100);
    framed.ResizeScreenBuffer(100, 100);
    struct Case {
        std::uint32_t flags;
        int frames;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 0}, Case{3, 0}, Case{1, 1}}) {
        framed.frames = 0;
        framed.Redraw(c.flags);
        EXPECT_EQ(framed.frames, c.frames) << c.flags;
    }
}

}  // namespace
}  // namespace tarnix::test
