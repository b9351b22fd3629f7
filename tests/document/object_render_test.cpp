// Object drawing: pixel checks on small cairo surfaces.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/draw/draw_context.h"
#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::rgb;

struct ObjectRenderRgba {
    int r, g, b, a;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ctx.CreateSurface(40, 40, 1));
        ctx.ClearTransparent();
        g_fill_opacity = 0.8;
        g_fill_skips_open_subpaths = 1;
    }

    // Straight (not premultiplied) colour of one pixel.
    ObjectRenderRgba pixel(int x, int y) {
        cairo_surface_flush(ctx.surface);
        const unsigned char* data = cairo_image_surface_get_data(ctx.surface);
        const int stride = cairo_image_surface_get_stride(ctx.surface);
        const std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        const int a = static_cast<int>(v >> 24);
        auto un = [a](std::uint32_t c) {
            return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / a);
        };
        return {un((v >> 16) & 0xFF), un((v >> 8) & 0xFF), un(v & 0xFF), a};
    }

    CQB_DrawContext ctx;
};

// A filled, stroked square from (x1, y1) to (x2, y2), internal units.
std::unique_ptr<CQB_VemoObject> object_render_square(double x1, double y1, double x2, double y2) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(x1, y1, x2, y2);
    shape->fill_color = rgb(1, 0, 0);
    shape->stroke_color = rgb(0, 0, 1);
    shape->stroke_width = 2;
    return shape;
}

void expect_near(const ObjectRenderRgba& got, const ObjectRenderRgba& want, int tolerance,
                 const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
    EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

TEST_F(RenderTest, HiddenObjectPaintsNothingUnlessAsked) {
    auto shape = object_render_square(10, 10, 30, 30);
    shape->visible = 0;
    EXPECT_TRUE(shape->Draw(ctx, DRAW_FILL | DRAW_STROKE, nullptr, nullptr));
    EXPECT_EQ(pixel(20, 20).a, 0);
    shape->Draw(ctx, DRAW_FILL | DRAW_STROKE | DRAW_HIDDEN, nullptr, nullptr);
    expect_near(pixel(20, 20), {255, 0, 0, 255}, 1, "fill of a hidden object drawn on request");
}

TEST_F(RenderTest, FillTypeZeroStrokesOnly) {
    auto shape = object_render_square(10, 10, 30, 30);
    shape->fill_type = kFillNone;
    shape->Draw(ctx, DRAW_FILL | DRAW_STROKE, nullptr, nullptr);
    EXPECT_EQ(pixel(20, 20).a, 0) << "inside stays empty";
    expect_near(pixel(10, 20), {0, 0, 255, 255}, 1, "outline");
    EXPECT_EQ(ctx.save_depth, 0);
}

TEST_F(RenderTest, FillAndStrokeColoursAndAlphas) {
    struct Case {
        std::uint32_t flags;
        double fill_alpha;
        ObjectRenderRgba inside;
    };
    const CQB_Color given = rgb(0, 1, 0);
    const Case cases[] = {
        {DRAW_FILL, 1.0, {255, 0, 0, 255}},
        {DRAW_FILL, 0.5, {255, 0, 0, 128}},
        {DRAW_FILL | DRAW_GIVEN_FILL, 1.0, {0, 255, 0, 255}},
        // 0.8 of the fill alpha.
        {DRAW_FILL | DRAW_DIM_FILL, 1.0, {255, 0, 0, 204}},
        // Black at 0.8 × the luminance of red (0.2126).
        {DRAW_FILL | DRAW_DIM_FILL | DRAW_LUMINANCE, 1.0, {0, 0, 0, 43}},
    };
    for (const Case& c : cases) {
        ctx.ClearTransparent();
        auto shape = object_render_square(10, 10, 30, 30);
        shape->fill_alpha = c.fill_alpha;
        shape->Draw(ctx, c.flags, &given, nullptr);
        expect_near(pixel(20, 20), c.inside, 2, "inside");
    }
}

TEST_F(RenderTest, CutColoursByType) {
    struct Case {
        std::uint32_t type;
        ObjectRenderRgba line;
    };
    const Case cases[] = {
        {kCut, {255, 0, 0, 255}},         {kPrintCutCut, {255, 0, 0, 255}},
        {kScore, {0, 255, 0, 255}},       {kCreasing, {0, 255, 0, 255}},
        {kPrintCutPrint, {0, 0, 0, 255}}, {kFlexCut, {160, 0, 0, 255}},
        {kFlexCutGcc, {160, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        ctx.ClearTransparent();
        // Lines on pixel centres so that a one-unit line covers one pixel column fully.
        auto shape = object_render_square(10.5, 10.5, 30.5, 30.5);
        shape->cutdraw_type = c.type;
        shape->stroke_alpha = 0.3;
        shape->Draw(ctx, DRAW_STROKE | DRAW_CUT_COLORS, nullptr, nullptr);
        expect_near(pixel(10, 20), c.line, 1, "one-unit line in the type's colour");
        EXPECT_EQ(pixel(12, 20).a, 0) << "the line is one unit wide, type " << c.type;
    }
}

TEST_F(RenderTest, DrawTypeGetsATranslucentPenBandUnlessAskedNot) {
    auto shape = object_render_square(10.5, 10.5, 30.5, 30.5);
    shape->cutdraw_type = kDraw;
    shape->stroke_color = rgb(1, 1, 0);
    shape->Draw(ctx, DRAW_STROKE | DRAW_CUT_COLORS, nullptr, nullptr);
    expect_near(pixel(10, 20), {0, 0, 255, 255}, 1, "blue line on top");
    // The band is 10 units wide: 5 either side, in yellow at 0.6.
    expect_near(pixel(14, 20), {255, 255, 0, 153}, 2, "band inside");
    expect_near(pixel(6, 20), {255, 255, 0, 153}, 2, "band outside");
    EXPECT_EQ(pixel(17, 20).a, 0);

    ctx.ClearTransparent();
    shape->Draw(ctx, DRAW_STROKE | DRAW_CUT_COLORS | DRAW_NO_PEN_BAND, nullptr, nullptr);
    expect_near(pixel(10, 20), {0, 0, 255, 255}, 1, "line alone");
    EXPECT_EQ(pixel(14, 20).a, 0) << "no band";
}

TEST_F(RenderTest, OpenSubPathOfAFilledShapeIsStrokedNotFilled) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->fill_color = rgb(1, 0, 0);
    shape->stroke_color = rgb(0, 0, 1);
    shape->stroke_width = 2;
    shape->path_list.MoveTo(10, 10, 0);
    shape->path_list.LineTo(30, 10);
    shape->path_list.LineTo(30, 30);
    shape->path_list.FinishOpenSubPath(0);
    shape->Draw(ctx, DRAW_FILL | DRAW_STROKE, nullptr, nullptr);
    EXPECT_EQ(pixel(25, 15).a, 0) << "not filled";
    expect_near(pixel(30, 20), {0, 0, 255, 255}, 1, "stroked");

    ctx.ClearTransparent();
    shape->Draw(ctx, DRAW_FILL, nullptr, nullptr);
    EXPECT_EQ(pixel(30, 20).a, 0) << "not drawn at all without a stroke";

    ctx.ClearTransparent();
    g_fill_skips_open_subpaths = 0;
    shape->Draw(ctx, DRAW_FILL, nullptr, nullptr);
    expect_near(pixel(27, 15), {255, 0, 0, 255}, 1, "filled as if closed");
}

TEST_F(RenderTest, GradientFillIsPaintedAtTheFillOpacity) {
    auto shape = object_render_square(10, 10, 30, 30);
    shape->stroke_type = kStrokeNone;
    shape->fill_type = kFillGradient;
    shape->gradient = std::make_unique<CQB_VemoGradient>();
    shape->gradient->ClearStops();
    shape->gradient->SetStop(0, rgb(0, 1, 0), 1);
    shape->gradient->SetStop(1, rgb(0, 1, 0), 1);
    shape->gradient->FitToBounds(10, 10, 30, 30);
    shape->Draw(ctx, DRAW_FILL, nullptr, nullptr);
    expect_near(pixel(20, 20), {0, 255, 0, 204}, 2, "0.8 of the fill alpha without dimming");
}

TEST_F(RenderTest, GuideOfAPathTextIsStrokedNotFilled) {
    auto shape = object_render_square(10, 10, 30, 30);
    shape->path_object = std::make_unique<CQB_VemoObject>();
    shape->Draw(ctx, DRAW_FILL, nullptr, nullptr);
    EXPECT_EQ(pixel(20, 20).a, 0) << "no fill";
    expect_near(pixel(10, 20), {0, 0, 255, 255}, 1, "stroked although only fill was asked");
}

TEST_F(RenderTest, DashedObjectIsStrokedInDashesNotFilled) {
    // A horizontal line along pixel row 20: dashes of 4, gaps of 4 from x = 0.
    auto line = std::make_unique<CQB_VemoObject>();
    line->stroke_color = rgb(0, 0, 1);
    line->stroke_width = 2;
    line->path_list.MoveTo(0, 20, 0);
    line->path_list.LineTo(40, 20);
    line->path_list.LineTo(40, 39);
    line->path_list.FinishOpenSubPath(1);
    CQB_VemoLineStyle style;
    style.lengths[0] = 4;
    style.lengths[1] = 4;
    style.count = 2;
    line->dash_style = &style;
    line->Draw(ctx, DRAW_FILL, nullptr, nullptr);
    expect_near(pixel(2, 20), {0, 0, 255, 255}, 1, "dash");
    EXPECT_EQ(pixel(6, 20).a, 0) << "gap";
    EXPECT_EQ(pixel(30, 30).a, 0) << "not filled";
    line->dash_style = nullptr;
}

TEST_F(RenderTest, CompositeModeOneKeepsTheCallersOperator) {
    ctx.Clear(0x00FFFFFF);
    auto shape = object_render_square(10, 10, 30, 30);
    shape->stroke_type = kStrokeNone;
    cairo_set_operator(ctx.cr, CAIRO_OPERATOR_CLEAR);
    shape->composite_mode = 1;
    shape->Draw(ctx, DRAW_FILL, nullptr, nullptr);
    EXPECT_EQ(pixel(20, 20).a, 0) << "cleared";
    shape->composite_mode = 0;
    shape->Draw(ctx, DRAW_FILL, nullptr, nullptr);
    expect_near(pixel(20, 20), {255, 0, 0, 255}, 1, "drawn over");
}

TEST_F(RenderTest, NodeMarkAtScaleThree) {
    CQB_VemoObject shape;
    cairo_scale(ctx.cr, 3, 3);
    ctx.zoom = 3;
    auto anchor = tarnix::geometry::make_node(5, 5);
    auto control = tarnix::geometry::make_node(10, 5, kNodeControl);
    shape.DrawNodeMark(*anchor, ctx, 0x00FF0000, 0);   // blue square, 2 × 2 units
    shape.DrawNodeMark(*control, ctx, 0x0000FF00, 0);  // green disc, radius 1
    // The square spans device pixels 12..18; its inside is blue, its edge black.
    expect_near(pixel(15, 15), {0, 0, 255, 255}, 1, "square inside");
    EXPECT_EQ(pixel(20, 15).a, 0) << "nothing beyond the 2-unit square";
    expect_near(pixel(30, 15), {0, 255, 0, 255}, 1, "disc centre");
    EXPECT_EQ(pixel(30, 20).a, 0) << "disc radius is 1 unit (3 pixels)";
    EXPECT_EQ(ctx.save_depth, 0);
}

TEST_F(RenderTest, NodeMarkersShowSelectedNodesInBlue) {
    auto shape = object_render_square(10.5, 10.5, 30.5, 30.5);
    shape->stroke_type = kStrokeNone;
    shape->fill_type = kFillNone;
    CQB_VemoSubPath* sub = shape->path_list.subPaths.front().get();
    CQB_VemoNodeSelection nodes;
    nodes.AddNode(shape.get(), sub->nodes[2].get(), sub, 2);
    shape->Draw(ctx, DRAW_NODE_MARKS, nullptr, nullptr);
    const CQB_VemoPathNode& chosen = *sub->nodes[2];
    const CQB_VemoPathNode& other = *sub->nodes[1];
    expect_near(pixel(static_cast<int>(chosen.x), static_cast<int>(chosen.y)), {85, 85, 255, 255},
                1, "selected node");
    expect_near(pixel(static_cast<int>(other.x), static_cast<int>(other.y)), {255, 255, 255, 255},
                1, "other node");
    nodes.ClearNodeFlags();
    EXPECT_EQ(chosen.flags[kNodeSelectedFlag], 0);
}

TEST_F(RenderTest, MaskGroupShowsOrHidesByTheLastChildsLuminance) {
    struct Case {
        CQB_Color mask;
        int alpha;
    };
    const Case cases[] = {{rgb(1, 1, 1), 255}, {rgb(0, 0, 0), 0}};
    for (const Case& c : cases) {
        ctx.ClearTransparent();
        CQB_VemoObjectGroup group;
        group.clip = 2;
        auto content = object_render_square(5, 5, 35, 35);
        content->stroke_type = kStrokeNone;
        content->fill_color = rgb(0, 0, 1);
        auto mask = object_render_square(0, 0, 40, 40);
        mask->stroke_type = kStrokeNone;
        mask->fill_color = c.mask;
        group.AdoptChild(std::move(content));
        group.AdoptChild(std::move(mask));
        g_fill_opacity = 1.0;
        CQB_VemoObject::DrawObjectWithClipping(ctx, group,
                                               DRAW_FILL | DRAW_CHILDREN | DRAW_DIM_FILL);
        EXPECT_NEAR(pixel(20, 20).a, c.alpha, 2);
        if (c.alpha > 0) {
            expect_near(pixel(20, 20), {0, 0, 255, 255}, 2, "content through a white mask");
        }
        EXPECT_EQ(ctx.save_depth, 0);
    }
}

TEST_F(RenderTest, ClipGroupClipsToTheLastChild) {
    CQB_VemoObjectGroup group;
    group.clip = 1;
    auto content = object_render_square(0, 0, 40, 40);
    content->stroke_type = kStrokeNone;
    group.AdoptChild(std::move(content));
    group.AdoptChild(object_render_square(10, 10, 20, 20));
    CQB_VemoObject::DrawObjectWithClipping(ctx, group, DRAW_FILL | DRAW_CHILDREN);
    expect_near(pixel(15, 15), {255, 0, 0, 255}, 1, "inside the clip");
    EXPECT_EQ(pixel(30, 30).a, 0) << "outside the clip";
    EXPECT_EQ(ctx.save_depth, 0);
}

TEST_F(RenderTest, GroupDrawsChildrenOnlyWithTheChildrenFlag) {
    CQB_VemoObjectGroup group;
    group.AdoptChild(object_render_square(10, 10, 30, 30));
    group.Draw(ctx, DRAW_FILL, nullptr, nullptr);
    EXPECT_EQ(pixel(20, 20).a, 0);
    group.Draw(ctx, DRAW_FILL | DRAW_CHILDREN, nullptr, nullptr);
    expect_near(pixel(20, 20), {255, 0, 0, 255}, 1, "child drawn");
}

TEST_F(RenderTest, StretchedToRectFitsAndCentres) {
    // A 10 × 20 object fitted into 40 × 40: scale 2, 20 wide, centred from x = 10.
    auto shape = object_render_square(100, 100, 110, 120);
    shape->stroke_type = kStrokeNone;
    const int rect[4] = {0, 0, 40, 40};
    shape->DrawStretchedToRect(ctx, rect, DRAW_FILL, nullptr, nullptr);
    expect_near(pixel(20, 20), {255, 0, 0, 255}, 1, "centre");
    EXPECT_EQ(pixel(5, 20).a, 0) << "left margin";
    expect_near(pixel(12, 2), {255, 0, 0, 255}, 1, "full height");
    EXPECT_DOUBLE_EQ(ctx.zoom, 2.0);
    EXPECT_EQ(ctx.save_depth, 0);
}

TEST_F(RenderTest, ThumbnailsFitTheObjectIntoThePicture) {
    CQB_VemoObjectGroup group;
    auto shape = object_render_square(100, 100, 120, 120);
    shape->fill_color = rgb(0, 0, 1);
    group.AdoptChild(std::move(shape));
    const int rect[4] = {0, 0, 40, 40};
    group.DrawGroupThumbnail(ctx, rect);
    // The red passed along is not asked for by the thumbnail flags: own colours show.
    expect_near(pixel(20, 20), {0, 0, 255, 255}, 1, "own fill");
    expect_near(pixel(2, 20), {0, 0, 255, 255}, 1, "fills the picture");
    EXPECT_EQ(ctx.save_depth, 0);

    ctx.ClearTransparent();
    auto single = object_render_square(100, 100, 120, 120);
    single->stroke_type = kStrokeNone;
    single->DrawThumbnail(ctx, rect, nullptr, nullptr, 0);
    expect_near(pixel(20, 20), {255, 0, 0, 255}, 1, "own fill, scaled to the picture");
    expect_near(pixel(2, 2), {255, 0, 0, 255}, 1, "fills the square picture");
}

// A derived object stands in for its owner: the lattice or the rhinestone layout is drawn, not
// the owner's own fill, unless the flags ask otherwise.
TEST_F(RenderTest, DerivedObjectsDrawInPlaceOfTheirOwner) {
    struct Case {
        const char* name;
        bool rhinestone;
        std::uint32_t extra_flags;
        ObjectRenderRgba inside_derived;  // (12, 12): covered by owner and derived object
        ObjectRenderRgba inside_owner;    // (25, 25): covered by the owner only
        ObjectRenderRgba owner_edge;      // (20, 10): the owner's top edge
    };
    const ObjectRenderRgba none{0, 0, 0, 0};
    const ObjectRenderRgba red{255, 0, 0, 255};
    const ObjectRenderRgba green{0, 255, 0, 255};
    const ObjectRenderRgba blue{0, 0, 255, 255};
    const Case cases[] = {
        {"lattice drawn, not the owner's fill", false, 0, green, none, none},
        {"layout drawn, not the owner", true, 0, green, none, none},
        {"hidden: the owner is stroked, not filled", true, DRAW_HIDDEN, none, none, blue},
        {"no derived objects: the lattice owner draws itself", false, DRAW_NO_DERIVED, red, red,
         blue},
        // The layout owner's fill is green, the layout's colour.
        {"no derived objects: the layout owner draws itself", true, DRAW_NO_DERIVED, green, green,
         blue},
    };
    for (const Case& c : cases) {
        ctx.ClearTransparent();
        auto owner = object_render_square(10, 10, 30, 30);
        auto derived = object_render_square(11, 11, 15, 15);
        derived->fill_color = rgb(0, 1, 0);
        derived->stroke_type = kStrokeNone;
        if (c.rhinestone) {
            // The layout is drawn in the owner's fill colour.
            owner->fill_color = rgb(0, 1, 0);
            owner->rhinestone_object = std::move(derived);
        } else {
            owner->lattice_object = std::move(derived);
        }
        const std::uint32_t flags = DRAW_FILL | DRAW_STROKE | c.extra_flags;
        owner->Draw(ctx, flags, nullptr, nullptr);
        expect_near(pixel(12, 12), c.inside_derived, 1, c.name);
        expect_near(pixel(25, 25), c.inside_owner, 1, c.name);
        expect_near(pixel(20, 10), c.owner_edge, 1, c.name);
    }
}

}  // namespace
