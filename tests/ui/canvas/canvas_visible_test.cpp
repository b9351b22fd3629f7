// The canvas draws only what it can show: objects outside the visible part of the page are not
// drawn, and the end of a selection drag draws the document again only where the selection
// was and is. Both pictures must equal the ones drawn from every object.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"

namespace tarnix::test {
namespace {

using ::win::POINT;

// Counts its Draw calls, then draws as any shape does.
class VisibleCountingShape : public CQB_VemoObject {
public:
    explicit VisibleCountingShape(int* draws) : draws_(draws) { kind = kKindShape; }
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override {
        ++*draws_;
        return CQB_VemoObject::Draw(ctx, flags, given, given2);
    }

private:
    int* draws_;
};

// A filled and stroked square with its boxes computed, as the program's shapes have them.
std::unique_ptr<VisibleCountingShape> visible_square(double x, double y, double side, int rgb,
                                                     double stroke, int* draws) {
    auto shape = std::make_unique<VisibleCountingShape>(draws);
    shape->path_list.AddRectangle(x, y, x + side, y + side);
    shape->fill_color = CQB_Color::FromColorRef(static_cast<::win::COLORREF>(rgb));
    shape->stroke_color = CQB_Color::FromColorRef(static_cast<::win::COLORREF>(rgb ^ 0x808080));
    shape->stroke_width = stroke;
    shape->RefreshGeometry(0);
    return shape;
}

// The pixels of a drawing context's surface, whatever its format.
std::vector<std::uint32_t> visible_pixels(CQB_DrawContext& context) {
    cairo_surface_flush(context.surface);
    const int w = context.Width();
    const int h = context.Height();
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, context.surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    const unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < h; ++y) {
        std::memcpy(&out[static_cast<std::size_t>(y) * w], data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(w) * 4);
    }
    cairo_surface_destroy(copy);
    for (std::uint32_t& p : out) {
        p &= 0x00FFFFFF;
    }
    return out;
}

int visible_differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        n += a[i] != b[i] ? 1 : 0;
    }
    return n;
}

class CanvasVisible : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        CQB_AppSettings& s = GetAppSettings();
        s.outlines_only = false;
        s.keep_drag_objects_on_mat = false;
        s.grip_mode = 0;
        canvas().SetTool(0, true);
        canvas().handleMode = 0;
        harness_->focus();
    }
    VisibleCountingShape* square(double x, double y, double side, int rgb, double stroke = 1,
                                 int* draws = nullptr) {
        auto shape = visible_square(x, y, side, rgb, stroke, draws ? draws : &draws_);
        VisibleCountingShape* raw = shape.get();
        add(std::move(shape));
        return raw;
    }
    POINT client(double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    void select_all_members(bool on) {
        for (const auto& child : page().GetRoot()->children) {
            child->SetSelected(on, true);
        }
    }

    int draws_ = 0;
};

// At zoom 8 a small corner of the mat shows: the squares far from it are not drawn, the ones
// across its edge and the one whose thick stroke alone reaches into it are, and the picture is
// the one of every square drawn (selected objects are always drawn).
TEST_F(CanvasVisible, OnlyObjectsMeetingTheVisibleRectangleAreDrawn) {
    canvas().SetZoom(8, false);
    workspace().scroll_horizontal = 0;
    workspace().scroll_vertical = 0;
    canvas().Refresh();
    // The page area the client shows, in 1/96 inch.
    const auto [left, top] = harness_->document_point(0, 0);
    const auto [right, bottom] =
        harness_->document_point(CanvasHarness::kWidth, CanvasHarness::kHeight);
    const double l = left * 96, t = top * 96, r = right * 96, b = bottom * 96;
    ASSERT_LT(r - l, 200);
    // Inside, across the right and the bottom edge, and a thick stroke from just outside.
    square(l + 10, t + 10, 20, 0x2040C0);
    square(r - 5, t + 30, 20, 0xC04020);
    square(l + 30, b - 4, 12, 0x20C040);
    VisibleCountingShape* thick = square(r + 3, t + 50, 10, 0x808000, 12);
    // Far away.
    for (int i = 0; i < 30; ++i) {
        square(400 + 20 * (i % 6), 300 + 20 * (i / 6), 15, 0x404040 + i);
    }
    (void)thick;

    draws_ = 0;
    canvas().RenderDocument(canvas().documentLayer, 255);
    EXPECT_EQ(draws_, 4) << "the four squares that meet the visible part";
    const std::vector<std::uint32_t> culled = visible_pixels(canvas().documentLayer);

    select_all_members(true);
    draws_ = 0;
    canvas().RenderDocument(canvas().documentLayer, 255);
    EXPECT_EQ(draws_, 34);
    EXPECT_EQ(visible_differences(culled, visible_pixels(canvas().documentLayer)), 0);
    select_all_members(false);
}

// A drag of two squares from the middle of a stack of overlapping ones: the document layer at
// the drop, drawn again only where they were and are, equals a full render pixel for pixel,
// and the squares far from both places are not drawn at the drop.
TEST_F(CanvasVisible, TheDropOfADragDrawsOnlyTheDamageAndMatchesAFullRender) {
    std::vector<VisibleCountingShape*> stack;
    for (int i = 0; i < 8; ++i) {
        stack.push_back(square(96 + 14 * i, 96 + 10 * i, 40, 0x3070A0 + 0x101000 * i, 1 + i % 3));
    }
    int far_draws = 0;
    for (int i = 0; i < 12; ++i) {
        square(600 + 25 * (i % 4), 500 + 25 * (i / 4), 18, 0x806040 + i, 1, &far_draws);
    }
    canvas().Redraw(0);
    const std::vector<std::uint32_t> before = visible_pixels(canvas().documentLayer);

    page().selection.Add(stack[3], false, true);
    page().selection.Add(stack[4], false, true);
    const double grab_x = (stack[3]->bounds.x1 + stack[3]->bounds.x2) / 2 / 96;
    const double grab_y = (stack[3]->bounds.y1 + stack[3]->bounds.y2) / 2 / 96;
    const double start_x1 = stack[3]->bounds.x1;
    const POINT from = client(grab_x, grab_y);
    harness_->advance(2000);
    harness_->press(from);
    harness_->move(POINT{from.x + 20, from.y + 9});
    harness_->move(POINT{from.x + 45, from.y + 31});
    far_draws = 0;
    harness_->release(POINT{from.x + 45, from.y + 31});
    ASSERT_GT(stack[3]->bounds.x1, start_x1) << "the drag moved the squares";
    EXPECT_EQ(far_draws, 0) << "only what meets the damage is drawn at the drop";

    const std::vector<std::uint32_t> dropped = visible_pixels(canvas().documentLayer);
    EXPECT_GT(visible_differences(before, dropped), 0);
    canvas().RenderDocument(canvas().documentLayer, 255);
    EXPECT_EQ(visible_differences(dropped, visible_pixels(canvas().documentLayer)), 0);
}

// Two squares far apart dragged together: the square between them, inside the box around both
// but away from either, is not drawn at the drop, and the picture still equals a full render.
TEST_F(CanvasVisible, TheDropDrawsEachDamagedAreaApart) {
    VisibleCountingShape* near = square(96, 96, 30, 0x3070A0, 2);
    int between_draws = 0;
    square(300, 260, 30, 0x20A060, 1, &between_draws);
    VisibleCountingShape* far = square(520, 420, 30, 0xA04030, 3);
    square(110, 105, 30, 0x6060C0);
    square(530, 400, 30, 0xC0C040);
    canvas().Redraw(0);
    page().selection.Add(near, false, true);
    page().selection.Add(far, false, true);
    const POINT from = client(111 / 96.0, 111 / 96.0);
    harness_->advance(2000);
    harness_->press(from);
    harness_->move(POINT{from.x + 12, from.y + 7});
    harness_->move(POINT{from.x + 25, from.y + 18});
    between_draws = 0;
    harness_->release(POINT{from.x + 25, from.y + 18});
    ASSERT_GT(near->bounds.x1, 96) << "the drag moved the squares";
    EXPECT_EQ(between_draws, 0);
    const std::vector<std::uint32_t> dropped = visible_pixels(canvas().documentLayer);
    canvas().RenderDocument(canvas().documentLayer, 255);
    EXPECT_EQ(visible_differences(dropped, visible_pixels(canvas().documentLayer)), 0);
}

// A press and release without a move draws the whole layer, as before any drag.
TEST_F(CanvasVisible, AClickWithoutAMoveRendersTheWholeLayer) {
    VisibleCountingShape* one = square(96, 96, 40, 0x3070A0);
    int far_draws = 0;
    square(600, 500, 18, 0x806040, 1, &far_draws);
    canvas().Redraw(0);
    page().selection.Add(one, false, true);
    const POINT at = client(1.2, 1.2);
    harness_->advance(2000);
    harness_->press(at);
    far_draws = 0;
    harness_->release(at);
    EXPECT_EQ(far_draws, 1);
}

}  // namespace
}  // namespace tarnix::test
