// Nesting outline polygons: building from shapes against Clipper, growth, bad input, rotation,
// bounds, area and clones.
#include "operations/nesting/outline_polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/operations/nesting/polygon_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using nesting_test::Bounds;
using nesting_test::bounds_of;
using nesting_test::Xy;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;

void set_points(Polygon* polygon, std::initializer_list<Xy> points) {
    ClipperLib::Path path;
    for (const Xy& p : points) {
        path.emplace_back(std::llround(p.x * 10), std::llround(p.y * 10));
    }
    polygon->SetFromIntPath(path);
}

std::unique_ptr<CQB_VemoObject> outline_polygon_polygon_shape(std::initializer_list<Xy> points) {
    auto shape = new_shape();
    bool first = true;
    for (const Xy& p : points) {
        if (first) {
            shape->path_list.MoveTo(p.x, p.y, 0);
            first = false;
        } else {
            shape->path_list.LineTo(p.x, p.y);
        }
    }
    shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    return shape;
}

void outline_polygon_add_line(CQB_VemoObject* shape, double x1, double y1, double x2, double y2) {
    shape->path_list.MoveTo(x1, y1, 0);
    shape->path_list.LineTo(x2, y2);
    shape->path_list.FinishOpenSubPath(0);
}

TEST(OutlinePolygon, StartsWithTheInitialValues) {
    Polygon polygon;
    EXPECT_EQ(polygon.rotation, 0);
    EXPECT_EQ(polygon.tolerance, 1e-9);
    EXPECT_EQ(polygon.id, -100);
    EXPECT_EQ(polygon.source, nullptr);
    EXPECT_EQ(polygon.points, nullptr);
    EXPECT_TRUE(polygon.pointLists.empty());
    EXPECT_EQ(polygon.GetArea(), 0);
    EXPECT_TRUE(polygon.IsRectangle());
    polygon.AddPointList();
    polygon.AddPointList();
    ASSERT_EQ(polygon.pointLists.size(), 2u);
    EXPECT_EQ(polygon.points, polygon.pointLists.front().get());
}

TEST(OutlinePolygon, RectangleGivesItsCorners) {
    auto shape = square_shape(0, 0, 1152, 960);
    Polygon polygon;
    ASSERT_TRUE(polygon.BuildFromShape(shape.get(), 0));
    EXPECT_EQ(polygon.source, shape.get());
    ASSERT_EQ(polygon.points->size(), 4u);
    const Xy corners[] = {{0, 0}, {1152, 0}, {1152, 960}, {0, 960}};
    for (const Xy& corner : corners) {
        const bool found = std::any_of(polygon.points->begin(), polygon.points->end(),
                                       [&](const auto& p) {
                                           return p->x == corner.x && p->y == corner.y;
                                       });
        EXPECT_TRUE(found) << corner.x << ", " << corner.y;
    }
    EXPECT_TRUE(polygon.IsRectangle());
    EXPECT_NEAR(std::fabs(polygon.GetArea()), 1152.0 * 960.0, 1e-6);
}

TEST(OutlinePolygon, HoleIsDropped) {
    auto shape = framed_shape(0, 0, 100, 100, 10);
    Polygon polygon;
    ASSERT_TRUE(polygon.BuildFromShape(shape.get(), 0));
    EXPECT_EQ(polygon.points->size(), 4u);
    EXPECT_NEAR(std::fabs(polygon.GetArea()), 10000, 1e-6);
    const Bounds b = bounds_of(polygon);
    EXPECT_EQ(b.x1, 0);
    EXPECT_EQ(b.y1, 0);
    EXPECT_EQ(b.x2, 100);
    EXPECT_EQ(b.y2, 100);
}

TEST(OutlinePolygon, GrowthOffsetsByHalfTheSpacing) {
    // 0.05 inch = 4.8 units = 48 grid steps; miter joins keep the corners square.
    struct Case {
        double growth;
        Bounds expected;
    };
    const Case cases[] = {
        {0, {0, 0, 100, 100}},
        {0.05, {-4.8, -4.8, 104.8, 104.8}},
        {-0.05, {4.8, 4.8, 95.2, 95.2}},
        {0.5, {-48, -48, 148, 148}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.growth);
        auto shape = square_shape(0, 0, 100, 100);
        Polygon polygon;
        ASSERT_TRUE(polygon.BuildFromShape(shape.get(), c.growth));
        EXPECT_EQ(polygon.points->size(), 4u);
        EXPECT_TRUE(polygon.IsRectangle());
        const Bounds b = bounds_of(polygon);
        EXPECT_NEAR(b.x1, c.expected.x1, 1e-9);
        EXPECT_NEAR(b.y1, c.expected.y1, 1e-9);
        EXPECT_NEAR(b.x2, c.expected.x2, 1e-9);
        EXPECT_NEAR(b.y2, c.expected.y2, 1e-9);
    }
}

TEST(OutlinePolygon, OpenLines) {
    // A line alone never makes a polygon; beside a closed outline it is grown into a band
    // 9.6 units wide with flat ends, and the larger of the two outlines is kept.
    {
        auto shape = line_shape(0, 0, 300, 0);
        Polygon polygon;
        EXPECT_FALSE(polygon.BuildFromShape(shape.get(), 0.05));
        ASSERT_NE(polygon.points, nullptr);
        EXPECT_TRUE(polygon.points->empty());
    }
    struct Case {
        double square_side;
        Bounds expected;
    };
    const Case cases[] = {
        {20, {100, -4.8, 400, 4.8}},           // band 300 x 9.6 beats 29.6 x 29.6
        {80, {-4.8, -4.8, 84.8, 84.8}},        // 89.6 x 89.6 beats the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.square_side);
        auto shape = square_shape(0, 0, c.square_side, c.square_side);
        outline_polygon_add_line(shape.get(), 100, 0, 400, 0);
        Polygon polygon;
        ASSERT_TRUE(polygon.BuildFromShape(shape.get(), 0.05));
        EXPECT_EQ(polygon.closedPaths.size(), 1u);
        EXPECT_EQ(polygon.openPaths.size(), 1u);
        EXPECT_EQ(polygon.points->size(), 4u);
        const Bounds b = bounds_of(polygon);
        EXPECT_NEAR(b.x1, c.expected.x1, 1e-9);
        EXPECT_NEAR(b.y1, c.expected.y1, 1e-9);
        EXPECT_NEAR(b.x2, c.expected.x2, 1e-9);
        EXPECT_NEAR(b.y2, c.expected.y2, 1e-9);
    }
}

// The same steps made directly with Clipper on the integer ring of a convex polygon.
ClipperLib::Path reference_outline(const std::vector<Xy>& points, double growth) {
    ClipperLib::Path ring;
    for (const Xy& p : points) {
        ring.emplace_back(static_cast<ClipperLib::cInt>(std::floor(p.x * 10 + 0.5)),
                          static_cast<ClipperLib::cInt>(std::floor(p.y * 10 + 0.5)));
    }
    ClipperLib::Paths simple;
    ClipperLib::SimplifyPolygon(ring, simple, ClipperLib::pftNonZero);
    if (growth != 0) {
        ClipperLib::ClipperOffset offsetter(10, 0.25);
        offsetter.AddPaths(simple, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::PolyTree tree;
        offsetter.Execute(tree, 96 * growth * 10);
        ClipperLib::ClosedPathsFromPolyTree(tree, simple);
    }
    EXPECT_EQ(simple.size(), 1u);
    ClipperLib::Path cleaned;
    if (!simple.empty()) {
        ClipperLib::CleanPolygon(simple[0], cleaned, 1.415);
    }
    return cleaned;
}

TEST(OutlinePolygon, MatchesClipperOverTheCoordinateRange) {
    // A pentagon scaled and moved to negative, off-grid, tiny and huge places (the smallest keeps
    // its corners apart by more than the flattening's merge distance of half a unit).
    const Xy base[] = {{0, 0}, {10, -2}, {14, 6}, {7, 12}, {-3, 7}};
    struct Case {
        double scale;
        double dx;
        double dy;
        double growth;
    };
    const Case cases[] = {
        {1, 0, 0, 0},
        {1, -5000.37, -12345.61, 0.05},
        {3.3, 0.123, -0.456, 0.25},
        {0.5, -0.05, 0.05, 0.01},
        {0.1, 0.01, -0.02, 0.005},
        {0.1, -3.33, -4.44, 0},
        {1e6, -1e8, 1e8, 1},
        {1e6, 1.5e8, -1.9e8, 0},
        {37.7, -77.7, 91.1, -0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << " " << c.dx << " " << c.dy);
        std::vector<Xy> points;
        for (const Xy& p : base) {
            points.push_back({p.x * c.scale + c.dx, p.y * c.scale + c.dy});
        }
        auto shape = new_shape();
        shape->path_list.MoveTo(points[0].x, points[0].y, 0);
        for (size_t i = 1; i < points.size(); ++i) {
            shape->path_list.LineTo(points[i].x, points[i].y);
        }
        shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
        Polygon polygon;
        ASSERT_TRUE(polygon.BuildFromShape(shape.get(), c.growth));
        ClipperLib::Path expected = reference_outline(points, c.growth);
        ASSERT_EQ(polygon.points->size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ((*polygon.points)[i]->x, static_cast<double>(expected[i].X) / 10);
            EXPECT_EQ((*polygon.points)[i]->y, static_cast<double>(expected[i].Y) / 10);
        }
        // Clipper counts area with the opposite sign.
        EXPECT_NEAR(polygon.GetArea(), -ClipperLib::Area(expected) / 100,
                    std::fabs(ClipperLib::Area(expected)) * 1e-12);
    }
}

TEST(OutlinePolygon, BadInputIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        double y;
        double growth;
        bool accepted;
    };
    const Case cases[] = {
        {nan, nan, 0, false},
        {0, nan, 0.05, false},
        {inf, 0, 0, false},
        {1e30, 1e30, 0, false},
        {-1e30, 0, 0.05, false},
        {3e8, 0, 0, false},       // 3e9 grid steps: past 32-bit integers
        {2e8, -2e8, 0, true},     // 2e9 grid steps still fit
        {0, 0, nan, false},
        {0, 0, inf, false},
        {0, 0, 1e30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.growth);
        auto shape = outline_polygon_polygon_shape({{0, 0}, {100, 0}, {c.x, c.y}, {0, 100}});
        Polygon polygon;
        EXPECT_EQ(polygon.BuildFromShape(shape.get(), c.growth), c.accepted);
        ASSERT_NE(polygon.points, nullptr);
        EXPECT_EQ(polygon.points->empty(), !c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(polygon.closedPaths.empty());
            EXPECT_TRUE(polygon.openPaths.empty());
        }
    }
}

TEST(OutlinePolygon, EmptyShapesGiveFalse) {
    auto empty = new_shape();
    Polygon polygon;
    EXPECT_FALSE(polygon.BuildFromShape(empty.get(), 0.05));
    EXPECT_TRUE(polygon.points->empty());
    // Collapses under simplification: a sliver of no area.
    auto sliver = outline_polygon_polygon_shape({{0, 0}, {100, 0}, {50, 0}});
    EXPECT_FALSE(polygon.BuildFromShape(sliver.get(), 0));
    EXPECT_FALSE(polygon.BuildFromShape(nullptr, 0));
}

TEST(OutlinePolygon, BuildsAgainFromAnotherPolygonsSource) {
    auto shape = square_shape(0, 0, 50, 50);
    Polygon first;
    ASSERT_TRUE(first.BuildFromShape(shape.get(), 0));
    Polygon second;
    ASSERT_TRUE(second.BuildFromShape(first, 0.05));
    EXPECT_EQ(second.source, shape.get());
    EXPECT_NEAR(bounds_of(second).x2, 54.8, 1e-9);
    Polygon orphan;
    Polygon third;
    EXPECT_FALSE(third.BuildFromShape(orphan, 0.05));
    EXPECT_TRUE(third.points->empty());
}

TEST(OutlinePolygon, BlackoutSkipsInnerOutlines) {
    struct Case {
        std::uint32_t style;
        size_t closed;
    };
    const Case cases[] = {{kStyleNormal, 2}, {kStyleBlackout, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto shape = framed_shape(0, 0, 100, 100, 10);
        shape->SetStyle(c.style, false);
        Polygon polygon;
        ASSERT_TRUE(polygon.BuildFromShape(shape.get(), 0));
        EXPECT_EQ(polygon.closedPaths.size(), c.closed);
        EXPECT_NEAR(std::fabs(polygon.GetArea()), 10000, 1e-6);
    }
}

// Every coordinate goes to the nearest step, halves up, on both sides of the origin: a shape
// left of or above it must not shrink toward it.
TEST(OutlinePolygon, ToIntPathRoundsToTheNearestStep) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        ClipperLib::cInt expected;
    };
    const Case cases[] = {
        {0.04, 0}, {0.05, 1}, {1.25, 13}, {-0.04, 0}, {-0.05, 0}, {-0.06, -1},
        {-0.2, -2}, {-3.0, -30}, {-1.26, -13}, {nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Polygon polygon;
        polygon.AddPointList();
        auto p = std::make_shared<CQB_VemoNestPoint>();
        p->x = c.x;
        p->y = c.x;
        polygon.points->push_back(p);
        ClipperLib::Path path{{7, 7}, {8, 8}};
        polygon.ToIntPath(&path);
        ASSERT_EQ(path.size(), 1u);
        EXPECT_EQ(path[0].X, c.expected);
        EXPECT_EQ(path[0].Y, c.expected);
    }
    // Values past Clipper's range saturate instead of overflowing.
    Polygon huge;
    huge.AddPointList();
    auto p = std::make_shared<CQB_VemoNestPoint>();
    p->x = 1e30;
    p->y = -1e30;
    huge.points->push_back(p);
    ClipperLib::Path path;
    huge.ToIntPath(&path);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_GT(path[0].X, 0);
    EXPECT_LT(path[0].Y, 0);
    EXPECT_LE(path[0].X, 0x3FFFFFFFFFFFFFFFLL);
    EXPECT_GE(path[0].Y, -0x3FFFFFFFFFFFFFFFLL);
}

TEST(OutlinePolygon, SetFromIntPathDividesByTen) {
    Polygon polygon;
    polygon.SetFromIntPath({{15, -25}, {0, 7}});
    ASSERT_NE(polygon.points, nullptr);
    ASSERT_EQ(polygon.points->size(), 2u);
    EXPECT_EQ((*polygon.points)[0]->x, 1.5);
    EXPECT_EQ((*polygon.points)[0]->y, -2.5);
    EXPECT_EQ((*polygon.points)[1]->y, 0.7);
    EXPECT_EQ((*polygon.points)[1]->marked, 0);
}

TEST(OutlinePolygon, Rotated) {
    auto shape = new_shape();
    Polygon polygon;
    set_points(&polygon, {{10, 0}, {20, 0}, {20, 5}});
    polygon.offsetX = 3;
    polygon.offsetY = 4;
    polygon.id = 7;
    polygon.source = shape.get();
    auto turned = polygon.Rotated(90);
    const Xy expected[] = {{0, 10}, {0, 20}, {-5, 20}};
    ASSERT_EQ(turned->points->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR((*turned->points)[i]->x, expected[i].x, 1e-9);
        EXPECT_NEAR((*turned->points)[i]->y, expected[i].y, 1e-9);
    }
    EXPECT_NEAR(turned->minX, -5, 1e-9);
    EXPECT_NEAR(turned->minY, 10, 1e-9);
    EXPECT_NEAR(turned->width, 5, 1e-9);
    EXPECT_NEAR(turned->height, 10, 1e-9);
    EXPECT_EQ(turned->offsetX, 3);
    EXPECT_EQ(turned->offsetY, 4);
    EXPECT_EQ(turned->id, 7);
    EXPECT_EQ(turned->source, shape.get());
    EXPECT_EQ(turned->rotation, 90);
    // The original is untouched; Rotate turns in place.
    EXPECT_EQ((*polygon.points)[0]->x, 10);
    polygon.Rotate(90);
    EXPECT_NEAR((*polygon.points)[2]->x, -5, 1e-9);
    EXPECT_NEAR(polygon.width, 5, 1e-9);
    EXPECT_NEAR(polygon.height, 10, 1e-9);
}

TEST(OutlinePolygon, Area) {
    struct Case {
        std::vector<Xy> points;
        double area;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, -1},
        {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1},
        {{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, -16},
        {{{0, 0}, {4, 0}, {0, 3}}, -6},
    };
    for (const Case& c : cases) {
        Polygon polygon;
        polygon.AddPointList();
        for (const Xy& p : c.points) {
            auto point = std::make_shared<CQB_VemoNestPoint>();
            point->x = p.x;
            point->y = p.y;
            polygon.points->push_back(point);
        }
        EXPECT_DOUBLE_EQ(polygon.GetArea(), c.area);
    }
}

TEST(OutlinePolygon, BoundsAndRectangleTest) {
    Polygon two;
    set_points(&two, {{1, 2}, {5, 7}});
    const Bounds b = bounds_of(two);
    EXPECT_EQ(b.x1, 0);
    EXPECT_EQ(b.y1, 0);
    EXPECT_EQ(b.x2, 0);
    EXPECT_EQ(b.y2, 0);
    two.Rotate(30);
    EXPECT_EQ(two.width, 0);
    EXPECT_EQ(two.height, 0);

    // Every point must sit on a corner of the bounds.
    struct Case {
        std::initializer_list<Xy> points;
        bool rectangle;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 3}, {4, 3}, {4, 0}}, true},
        {{{-4, -3}, {4, -3}, {4, 3}, {-4, 3}}, true},
        {{{0, 0}, {4, 0}, {2, 3}}, false},
        {{{0, 0}, {0, 3}, {4, 3}, {4, 0}, {4, 1.5}}, false},
    };
    for (const Case& c : cases) {
        Polygon polygon;
        set_points(&polygon, c.points);
        EXPECT_EQ(polygon.IsRectangle(), c.rectangle);
    }
}

TEST(OutlinePolygon, CloneSharesPointRecords) {
    auto shape = new_shape();
    Polygon polygon;
    set_points(&polygon, {{0, 0}, {4, 0}, {4, 3}});
    polygon.AddPointList();
    polygon.Rotate(0);
    polygon.offsetX = 1;
    polygon.offsetY = 2;
    polygon.id = 3;
    polygon.rotation = 45;
    polygon.source = shape.get();
    auto copy = polygon.Clone();
    EXPECT_EQ(copy->pointLists.size(), 2u);
    EXPECT_EQ(copy->points, copy->pointLists.front().get());
    EXPECT_NE(copy->points, polygon.points);
    EXPECT_EQ(copy->width, 4);
    EXPECT_EQ(copy->height, 3);
    EXPECT_EQ(copy->offsetX, 1);
    EXPECT_EQ(copy->offsetY, 2);
    EXPECT_EQ(copy->id, 3);
    EXPECT_EQ(copy->rotation, 0);
    EXPECT_EQ(copy->source, nullptr);
    (*copy->points)[1]->marked = 1;
    EXPECT_EQ((*polygon.points)[1]->marked, 1);
    // The clone's lists are its own.
    copy->points->pop_back();
    EXPECT_EQ(polygon.points->size(), 3u);
    copy.reset();
    EXPECT_EQ((*polygon.points)[2]->x, 4);
}

}  // namespace
