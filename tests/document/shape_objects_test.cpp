// Shape, path and highlight box objects.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/draw/draw_context.h"
#include "document/objects/box_object.h"
#include "document/objects/object_render.h"
#include "document/objects/path_object.h"
#include "document/objects/shape_object.h"

namespace {

std::unique_ptr<CQB_VemoSubPath> open_path(std::initializer_list<CQB_Point<double>> points) {
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (const auto& p : points) {
        if (first) {
            sub_path->MoveTo(p.x, p.y);
            first = false;
        } else {
            sub_path->LineTo(p.x, p.y);
        }
    }
    sub_path->UpdateBounds();
    return sub_path;
}

// A path object whose only sub-path is given as it is.
std::unique_ptr<CQB_VemoObjectPath> guide(std::unique_ptr<CQB_VemoSubPath> sub_path) {
    auto path = std::make_unique<CQB_VemoObjectPath>();
    path->path_list.AddSubPath(std::move(sub_path));
    path->UpdateBoundsFromPaths();
    return path;
}

struct ShapeObjectsFollower : CQB_VemoObject, tarnix::document::PathFollower {
    int layouts = 0;
    void Relayout() override { ++layouts; }
};

TEST(ShapeObjectTest, ShapeIsKindTwoAndMakesShapes) {
    CQB_VemoObjectShape shape;
    EXPECT_EQ(shape.GetKind(), kKindShape);
    EXPECT_TRUE(shape.IsShape());
    auto fresh = shape.NewInstance();
    EXPECT_EQ(fresh->GetKind(), kKindShape);
    EXPECT_NE(dynamic_cast<CQB_VemoObjectShape*>(fresh.get()), nullptr);
}

TEST(PathObjectTest, SetSourceFlattensTheOnlyOutline) {
    CQB_VemoObjectShape circle;
    circle.path_list.AddCircle({0, 0, 200, 200});
    ShapeObjectsFollower text;
    CQB_VemoObjectPath path;
    path.owner_text = &text;
    path.start_offset = 12;
    ASSERT_TRUE(path.SetSource(&circle));
    ASSERT_EQ(path.path_list.subPaths.size(), 1u);
    const CQB_VemoSubPath& flat = *path.path_list.subPaths.front();
    EXPECT_TRUE(flat.closed);
    EXPECT_GT(flat.nodes.size(), 8u);
    for (const auto& node : flat.nodes) {
        EXPECT_FALSE(node->IsControl());
    }
    EXPECT_EQ(path.source_outline, &circle);
    EXPECT_EQ(path.owner_text, &text);
    EXPECT_EQ(path.start_offset, 12);
    EXPECT_EQ(text.layouts, 1);
    EXPECT_NEAR(path.bounds.x2, 200, 0.5);
    EXPECT_FALSE(path.IsCuttable());
    EXPECT_EQ(path.GetKind(), kKindPath);
}

TEST(PathObjectTest, DrawsNothing) {
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(20, 20, 1));
    ctx.ClearTransparent();
    auto path = guide(open_path({{0, 10}, {20, 10}}));
    path->stroke_width = 4;
    EXPECT_TRUE(path->Draw(ctx, DRAW_STROKE | DRAW_FILL, nullptr, nullptr));
    cairo_surface_flush(ctx.surface);
    const unsigned char* data = cairo_image_surface_get_data(ctx.surface);
    const int stride = cairo_image_surface_get_stride(ctx.surface);
    EXPECT_EQ(data[10 * stride + 10 * 4 + 3], 0);
    // The same line as a plain shape does paint.
    CQB_VemoObjectShape shape;
    shape.path_list.AddSubPath(open_path({{0, 10}, {20, 10}}));
    shape.stroke_width = 4;
    shape.Draw(ctx, DRAW_STROKE, nullptr, nullptr);
    cairo_surface_flush(ctx.surface);
    EXPECT_NE(data[10 * stride + 10 * 4 + 3], 0);
}

TEST(PathObjectTest, SetSourceRefusesNullAndSeveralOutlines) {
    ShapeObjectsFollower text;
    CQB_VemoObjectPath path;
    EXPECT_FALSE(path.SetSource(nullptr));

    CQB_VemoObjectShape two;
    two.path_list.AddRectangle(0, 0, 10, 10);
    two.path_list.AddRectangle(20, 0, 30, 10);
    path.owner_text = &text;
    path.path_list.AddSubPath(open_path({{0, 0}, {5, 5}}));
    EXPECT_FALSE(path.SetSource(&two));
    EXPECT_TRUE(path.path_list.subPaths.empty());
    EXPECT_EQ(path.source_outline, &two);
    EXPECT_EQ(path.owner_text, &text);
    EXPECT_EQ(text.layouts, 0);
}

TEST(PathObjectTest, PointAtDistanceWrapsAroundAClosedGuide) {
    CQB_VemoObjectShape circle;
    circle.path_list.AddCircle({0, 0, 200, 200});
    CQB_VemoObjectPath path;
    ASSERT_TRUE(path.SetSource(&circle));
    double length = 0;
    const auto& nodes = path.path_list.subPaths.front()->nodes;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        length += std::hypot(nodes[i]->x - nodes[i - 1]->x, nodes[i]->y - nodes[i - 1]->y);
    }
    CQB_Point<double> point, direction;
    // The circle starts at its left point: half way round is its right point.
    ASSERT_TRUE(path.PointAtDistance(1.5 * length, &point, &direction));
    EXPECT_NEAR(point.x, 200, 0.5);
    EXPECT_NEAR(point.y, 100, 0.5);
    ASSERT_TRUE(path.PointAtDistance(2.25 * length, &point, &direction));
    EXPECT_NEAR(point.x, 100, 0.5);
    // Without wrapping the walk stops a unit before the end.
    path.wraps = 0;
    ASSERT_TRUE(path.PointAtDistance(1.5 * length, &point, &direction));
    EXPECT_NEAR(std::hypot(point.x - direction.x, point.y - direction.y), 1, 1e-3);
}

TEST(PathObjectTest, PointAtDistanceOnAnOpenGuide) {
    auto path = guide(open_path({{0, 0}, {100, 0}, {100, 50}}));
    struct Case {
        double distance;
        double x, y, dx, dy;
    };
    const Case cases[] = {
        {40, 40, 0, 100, 0},
        {120, 100, 20, 100, 50},
        {1000, 100, 49, 100, 50},  // beyond the end: a unit short of the last node
        {-10, -10, 0, 100, 0},     // before the start, on the first segment's line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        CQB_Point<double> point, direction;
        ASSERT_TRUE(path->PointAtDistance(c.distance, &point, &direction));
        EXPECT_NEAR(point.x, c.x, 1e-4);
        EXPECT_NEAR(point.y, c.y, 1e-4);
        EXPECT_EQ(direction.x, c.dx);
        EXPECT_EQ(direction.y, c.dy);
    }
}

TEST(PathObjectTest, PointAtDistanceOnAClosedGuideOfNoLengthEnds) {
    auto sub_path = open_path({{10, 10}, {10, 10}, {10, 10}});
    sub_path->closed = 1;
    auto path = guide(std::move(sub_path));
    CQB_Point<double> point, direction;
    ASSERT_TRUE(path->PointAtDistance(5, &point, &direction));
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 10);
}

TEST(PathObjectTest, PointAtDistanceNeedsOneSubPathOfTwoNodes) {
    CQB_Point<double> point{7, 7}, direction{7, 7};
    CQB_VemoObjectPath empty;
    EXPECT_FALSE(empty.PointAtDistance(1, &point, &direction));
    auto single = guide(open_path({{1, 1}}));
    EXPECT_FALSE(single->PointAtDistance(1, &point, &direction));
    EXPECT_EQ(point.x, 7);
    double distance = -1;
    EXPECT_FALSE(empty.ProjectPoint(0, 0, &distance));
    EXPECT_EQ(distance, -1);
}

TEST(PathObjectTest, ProjectPointTakesTheNearestSegment) {
    // Out along y = 0, back along y = 5.
    auto path = guide(open_path({{0, 0}, {100, 0}, {100, 5}, {0, 5}}));
    struct Case {
        const char* name;
        double x, y;  // internal units
        bool expected;
        double distance;
    };
    const Case cases[] = {
        {"3 units off the first segment", 40, -3, true, 40},
        {"5 units off", 40, -5, false, 205},
        {"nearer the way back than the way out", 50, 3, true, 155},
        {"on the turn", 100, 2, true, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double distance = -1;
        EXPECT_EQ(path->ProjectPoint(c.x / 96, c.y / 96, &distance), c.expected);
        EXPECT_NEAR(distance, c.distance, 1e-4);
    }
}

TEST(HiliteBoxTest, SetBoxBindsTheCornersWhichFollowAScale) {
    CQB_VemoObjectHiliteBox box;
    box.SetBox(10, 20);
    ASSERT_NE(box.top_left, nullptr);
    struct Corner {
        CQB_VemoPathNode* CQB_VemoObjectHiliteBox::*node;
        double x, y, scaled_x, scaled_y;
    };
    const Corner corners[] = {
        {&CQB_VemoObjectHiliteBox::top_left, 0, 0, 0, 0},
        {&CQB_VemoObjectHiliteBox::top_right, 10, 0, 20, 0},
        {&CQB_VemoObjectHiliteBox::bottom_right, 10, 20, 20, 60},
        {&CQB_VemoObjectHiliteBox::bottom_left, 0, 20, 0, 60},
    };
    for (const Corner& c : corners) {
        EXPECT_EQ((box.*c.node)->x, c.x);
        EXPECT_EQ((box.*c.node)->y, c.y);
    }
    EXPECT_TRUE(box.path_list.subPaths.front()->closed);
    EXPECT_EQ(box.path_list.subPaths.front()->nodes.size(), 4u);
    EXPECT_EQ(box.bounds.x2, 10);

    box.StretchBy(2, 3, kTransformKeep);
    for (const Corner& c : corners) {
        EXPECT_NEAR((box.*c.node)->x, c.scaled_x, 1e-9);
        EXPECT_NEAR((box.*c.node)->y, c.scaled_y, 1e-9);
    }
}

TEST(HiliteBoxTest, BindCornersNeedsFourNodes) {
    CQB_VemoObjectHiliteBox box;
    box.SetBox(10, 20);
    CQB_VemoPathNode* before = box.top_right;
    box.path_list.Clear();
    box.path_list.AddSubPath(open_path({{0, 0}, {1, 0}, {1, 1}}));
    box.top_right = before;
    box.BindCorners();
    EXPECT_EQ(box.top_right, before);

    box.path_list.AddSubPath(open_path({{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
    box.BindCorners();
    EXPECT_EQ(box.top_right->x, 5);
    EXPECT_EQ(box.bottom_left->y, 5);
}

TEST(HiliteBoxTest, DuplicateBindsTheCopysOwnNodes) {
    CQB_VemoObjectHiliteBox box;
    box.SetBox(10, 20);
    box.TranslateBy(1, 0, kTransformKeep);
    box.fill_alpha = 0.5;
    auto copy = box.Duplicate(kCopyGeometry | kCopyId, 0xFFFFFFFF);
    auto* copied = dynamic_cast<CQB_VemoObjectHiliteBox*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetId(), box.GetId());
    EXPECT_NE(copied->top_right, box.top_right);
    EXPECT_EQ(copied->top_right->owner, copied->path_list.subPaths.front().get());
    EXPECT_EQ(copied->top_right->x, 106);
    EXPECT_EQ(copied->transform.m, box.transform.m);
    EXPECT_EQ(copied->bounds, box.bounds);
    // No attributes travel with a box.
    EXPECT_EQ(copied->fill_alpha, 1.0);

    auto bare = box.Duplicate(0, 0);
    EXPECT_NE(bare->GetId(), box.GetId());
    EXPECT_TRUE(bare->path_list.subPaths.empty());
}

TEST(HiliteBoxTest, GlyphScaleAndLayoutMatrix) {
    CQB_VemoObjectHiliteBox box;
    EXPECT_EQ(box.GetKind(), kKindHiliteBox);
    EXPECT_EQ(box.glyph_size_factor, 96.0 / 1024.0);
    box.glyph_size_factor = 3;
    box.ResetGlyphSizeFactor();
    EXPECT_EQ(box.glyph_size_factor, 96.0 / 1024.0);

    box.transform_d.Translate(0, 4);
    CQB_Matrix3x3 from, to;
    from.Translate(3, 0);
    box.CopyMatrix(from, to);
    EXPECT_EQ(to.m[6], 3);
    EXPECT_EQ(to.m[7], 4);
    CQB_VemoObject plain;
    plain.transform_d.Translate(0, 4);
    plain.CopyMatrix(from, to);
    EXPECT_EQ(to.m[7], 0);
}

}  // namespace
