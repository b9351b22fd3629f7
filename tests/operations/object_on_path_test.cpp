// Object on path: the walk along polylines, the copy layout, alignment, turning and bending.
#include "operations/object_on_path.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using OP = CQB_VemoObjectOnPath;
using Settings = CQB_VemoObjectOnPathSettings;
using ObjectOnPathPoint = OP::Point;

constexpr double kPi = 3.14159265358979323846;

OP::Polyline circle(double radius, int sides) {
    OP::Polyline out;
    for (int i = 0; i < sides; ++i) {
        const double a = 2.0 * kPi * i / sides;
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

double wrap_degrees(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180.0)
        a -= 360.0;
    if (a <= -180.0)
        a += 360.0;
    return a;
}

TEST(ObjectOnPathWalk, PointsAndNormals) {
    const OP::Polyline line{{0, 0}, {100, 0}};
    const OP::Polyline square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const OP::Polyline bent{{0, 0}, {30, 40}, {100, 40}};
    struct Case {
        const char* name;
        const OP::Polyline* path;
        bool closed;
        double distance;
        bool found;
        ObjectOnPathPoint point;
        ObjectOnPathPoint normal;
    } cases[] = {
        {"on the line", &line, false, 30, true, {30, 0}, {30, -10}},
        {"at the start", &line, false, 0, true, {0, 0}, {0, -10}},
        {"at the end", &line, false, 100, true, {100, 0}, {100, -10}},
        {"negative extends the first segment", &line, false, -20, true, {-20, 0}, {-20, -10}},
        {"negative on a slanted first segment", &bent, false, -10, true, {-6, -8}, {2, -14}},
        {"second segment", &bent, false, 60, true, {40, 40}, {40, 30}},
        {"beyond an open path", &line, false, 100.5, false, {}, {}},
        {"closed wraps forwards", &square, true, 450, true, {50, 0}, {50, -10}},
        {"closed closing segment", &square, true, 350, true, {0, 50}, {-10, 50}},
        {"closed wraps backwards", &square, true, -50, true, {0, 50}, {-10, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectOnPathPoint p, n;
        ASSERT_EQ(OP::PointAtLength(*c.path, c.closed, c.distance, &p, &n), c.found);
        if (!c.found)
            continue;
        EXPECT_NEAR(p.x, c.point.x, 1e-9);
        EXPECT_NEAR(p.y, c.point.y, 1e-9);
        EXPECT_NEAR(n.x, c.normal.x, 1e-9);
        EXPECT_NEAR(n.y, c.normal.y, 1e-9);
    }
}

TEST(ObjectOnPathWalk, NoPointWithoutLength) {
    ObjectOnPathPoint p, n;
    // A closed path of zero length must end the walk rather than wrap forever.
    EXPECT_FALSE(OP::PointAtLength({{5, 5}, {5, 5}, {5, 5}}, true, 12.0, &p, &n));
    EXPECT_FALSE(OP::PointAtLength({{5, 5}}, false, 0.0, &p, &n));
    EXPECT_FALSE(OP::PointAtLength({}, true, 0.0, &p, &n));
    EXPECT_FALSE(OP::PointAtLength({{0, 0}, {10, 0}}, true,
                                   std::numeric_limits<double>::quiet_NaN(), &p, &n));
}

TEST(ObjectOnPathLayout, CopiesAndSteps) {
    struct Case {
        const char* name;
        int repeat;
        int count;
        double spacing;
        bool stretch;
        double length;
        double width;
        double unit;
        int copies;
        double step;
        double newWidth;
    } cases[] = {
        {"count 0 makes one copy", Settings::kCount, 0, 1, false, 100, 20, 10, 1, 30, 20},
        {"count 3", Settings::kCount, 3, 0.5, false, 100, 20, 10, 4, 25, 20},
        {"count stretched", Settings::kCount, 3, 1, true, 100, 7, 5, 4, 25, 20},
        {"stretch without room", Settings::kCount, 3, 1, true, 10, 7, 5, 0, 0, 7},
        {"negative count", Settings::kCount, -5, 0, false, 100, 20, 1, 0, 0, 20},
        {"huge count capped", Settings::kCount, INT_MAX, 0, false, 100, 20, 1, 10000, 20, 20},
        {"fill", Settings::kFillPathLength, 0, 0.5, false, 100, 20, 10, 4, 25, 20},
        {"fill spreads", Settings::kFillPathLength, 0, 0, false, 100, 30, 1, 3, 100.0 / 3, 30},
        {"fill shorter than a copy", Settings::kFillPathLength, 0, 0, false, 10, 20, 1, 0, 0, 20},
        {"fill zero divisor", Settings::kFillPathLength, 0, 0, false, 100, 0, 1, 0, 0, 0},
        {"fill negative divisor", Settings::kFillPathLength, 0, -3, false, 100, 20, 10, 0, 0, 20},
        {"fill tiny motif capped", Settings::kFillPathLength, 0, 0, false, 1e9, 1, 1, 10000, 1e5,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.repeat = c.repeat;
        s.count = c.count;
        s.spacing = c.spacing;
        s.stretch = c.stretch;
        const CQB_VemoObjectOnPathLayout layout = OP::Layout(s, c.length, c.width, c.unit);
        EXPECT_EQ(layout.copies, c.copies);
        if (c.copies == 0)
            continue;
        EXPECT_NEAR(layout.step, c.step, 1e-9);
        EXPECT_NEAR(layout.width, c.newWidth, 1e-9);
    }
    Settings s;
    s.repeat = Settings::kFillPathLength;
    EXPECT_EQ(OP::Layout(s, 100, std::numeric_limits<double>::quiet_NaN(), 1).copies, 0);
    EXPECT_EQ(OP::Layout(s, std::numeric_limits<double>::infinity(), 1, 1).copies, 0);
}

TEST(ObjectOnPathLayout, FillEndsAtThePathEnd) {
    Settings s;
    s.repeat = Settings::kFillPathLength;
    s.startOffset = 0;
    const double length = 257.5;
    const CQB_VemoObjectOnPathLayout layout = OP::Layout(s, length, 40, 1);
    ASSERT_EQ(layout.copies, 6);
    EXPECT_NEAR(OP::CopyStart(s, layout, layout.copies - 1, 1) + layout.step, length, 1e-9);
}

TEST(ObjectOnPathLayout, CountZeroStartsAtTheOffset) {
    Settings s;
    s.startOffset = 2;
    const CQB_VemoObjectOnPathLayout layout = OP::Layout(s, 100, 10, 10);
    ASSERT_EQ(layout.copies, 1);
    EXPECT_DOUBLE_EQ(OP::CopyStart(s, layout, 0, 10), 20);
}

TEST(ObjectOnPathPlacing, BaseOffsets) {
    struct Case {
        int alignment;
        double offset;
        double place;
        double warp;
    } cases[] = {
        {Settings::kTop, 0, -20, -40},    {Settings::kMiddle, 0, 0, -20},
        {Settings::kBottom, 0, 20, 0},    {Settings::kTop, 1, -10, -30},
        {Settings::kBottom, -1, 10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        Settings s;
        s.alignment = c.alignment;
        s.offset = c.offset;
        EXPECT_DOUBLE_EQ(OP::PlaceBaseOffset(s, 40, 10), c.place);
        EXPECT_DOUBLE_EQ(OP::WarpBaseOffset(s, 40, 10), c.warp);
    }
}

TEST(ObjectOnPathPlacing, ChildPositions) {
    const OP::Polyline line{{0, 0}, {200, 0}};
    const OP::Polyline bent{{0, 0}, {30, 40}, {100, 40}};
    OP::Placement at;
    ASSERT_TRUE(OP::PlaceChild(line, false, 50, 0, 0, 40, 0, 20, 0, 0, false, &at));
    EXPECT_DOUBLE_EQ(at.topLeft.x, 50);
    EXPECT_DOUBLE_EQ(at.topLeft.y, -20);
    EXPECT_DOUBLE_EQ(at.centre.x, 60);
    // A base offset moves the copy along the normal, which points to -y here.
    ASSERT_TRUE(OP::PlaceChild(line, false, 50, 0, 0, 40, 0, 20, 0, 20, false, &at));
    EXPECT_DOUBLE_EQ(at.topLeft.x, 50);
    EXPECT_DOUBLE_EQ(at.topLeft.y, -40);
    // A second child further right keeps its place inside the group.
    ASSERT_TRUE(OP::PlaceChild(line, false, 50, 0, 0, 40, 30, 40, 10, 0, false, &at));
    EXPECT_DOUBLE_EQ(at.topLeft.x, 80);
    EXPECT_DOUBLE_EQ(at.topLeft.y, -10);
    // Before the start of an open path: on the extension of the first segment.
    ASSERT_TRUE(OP::PlaceChild(bent, false, -20, 0, 0, 40, 0, 20, 0, 0, false, &at));
    EXPECT_NEAR(at.centre.x, -6, 1e-9);
    EXPECT_NEAR(at.centre.y, -8, 1e-9);
    // Beyond the end of an open path the copy is dropped.
    EXPECT_FALSE(OP::PlaceChild(line, false, 195, 0, 0, 40, 0, 20, 0, 0, false, &at));
    // A closed path wraps around.
    const OP::Polyline square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    ASSERT_TRUE(OP::PlaceChild(square, true, 440, 0, 0, 40, 0, 20, 0, 0, false, &at));
    EXPECT_NEAR(at.centre.x, 50, 1e-9);
    EXPECT_NEAR(at.centre.y, 0, 1e-9);
}

TEST(ObjectOnPathPlacing, ReverseRunsFromTheEnd) {
    Settings s;
    s.reverse = 1;
    const OP::Polyline walked = OP::Walked({{0, 0}, {100, 0}, {100, 50}}, s);
    ObjectOnPathPoint p, n;
    ASSERT_TRUE(OP::PointAtLength(walked, false, 10, &p, &n));
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 40, 1e-9);
    s.reverse = 0;
    EXPECT_EQ(OP::Walked({{0, 0}, {1, 1}}, s).front().x, 0);
}

TEST(ObjectOnPathPlacing, FollowAngleTable) {
    struct Case {
        ObjectOnPathPoint normal;
        double angle;
    } cases[] = {
        {{0, -10}, 0}, {{10, 0}, -90}, {{0, 10}, -180}, {{-10, 0}, -270}, {{10, -10}, -45},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(OP::FollowAngle({0, 0}, c.normal), c.angle, 1e-9);
    }
    EXPECT_EQ(OP::FollowAngle({3, 3}, {3, 3}), 0.0);
}

TEST(ObjectOnPathPlacing, FollowTurnsWithACircle) {
    const OP::Polyline ring = circle(100, 72);
    const double side = OP::Length(ring, true) / 72;
    for (int i = 0; i < 72; ++i) {
        SCOPED_TRACE(i);
        const ObjectOnPathPoint& a = ring[i];
        const ObjectOnPathPoint& b = ring[(i + 1) % 72];
        OP::Placement at;
        // A 2-wide child centred at the middle of side i.
        ASSERT_TRUE(
            OP::PlaceChild(ring, true, side * (i + 0.5) - 1, 0, 0, 4, 0, 2, 0, 0, true, &at));
        const double expected = -std::atan2(b.y - a.y, b.x - a.x) * 180.0 / kPi;
        EXPECT_NEAR(wrap_degrees(at.angle - expected), 0.0, 1e-6);
    }
}

TEST(ObjectOnPathWarping, NodesBendAroundACircle) {
    const OP::Polyline ring = circle(100, 720);
    const double length = OP::Length(ring, true);
    // The bottom edge (y = y2 = 10) lies on the path, the top edge 10 further out.
    for (double x : {0.0, 37.5, 200.0, length - 1}) {
        for (double y : {0.0, 5.0, 10.0}) {
            SCOPED_TRACE(x + y);
            ObjectOnPathPoint out;
            ASSERT_TRUE(OP::WarpNode(ring, true, 0, 0, 10, 0, {x, y}, &out));
            EXPECT_NEAR(std::hypot(out.x, out.y), 100 + (10 - y), 0.01);
            EXPECT_NEAR(std::atan2(out.y, out.x), std::remainder(x / 100 + kPi / 720, 2 * kPi),
                        0.01);
        }
    }
    ObjectOnPathPoint out;
    EXPECT_FALSE(OP::WarpNode({{0, 0}, {10, 0}}, false, 5, 0, 0, 0, {6, 0}, &out));
}

}  // namespace
