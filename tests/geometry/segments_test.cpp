// Segment routines, chord crossings, polyline simplification, convexity and the convex hull.
#include "geometry/kit/segments.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kit/convex_hull.h"
#include "geometry/kit/cubic_bezier.h"

namespace {

using tarnix::geometry::BorrowedPointList;
using tarnix::geometry::PackedPoint;
using tarnix::geometry::PointList;

PointList make_list(std::initializer_list<CQB_Point<double>> points) {
    PointList list;
    for (const CQB_Point<double>& p : points) {
        PushBackNewPoint(&list, p.x, p.y);
    }
    return list;
}

std::vector<CQB_Point<double>> values(const PointList& list) {
    std::vector<CQB_Point<double>> out;
    for (const auto& p : list) {
        out.push_back(*p);
    }
    return out;
}

void expect_points(const std::vector<CQB_Point<double>>& got,
                   std::initializer_list<CQB_Point<double>> expected) {
    ASSERT_EQ(got.size(), expected.size());
    size_t i = 0;
    for (const CQB_Point<double>& e : expected) {
        EXPECT_DOUBLE_EQ(got[i].x, e.x) << i;
        EXPECT_DOUBLE_EQ(got[i].y, e.y) << i;
        ++i;
    }
}

TEST(Segments, IntersectSegments) {
    struct Case {
        double s[8];
        int code;
        CQB_Point<double> crossing;
    };
    const Case cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, 1, {5, 5}},
        {{0, 0, 10, 0, 10, 0, 10, 5}, 1, {10, 0}},  // touching at an end point
        {{0, 0, 10, 0, 0, 1, 10, 1}, -1, {}},       // parallel and distinct
        {{0, 0, 10, 0, 20, 0, 30, 0}, 2, {}},       // collinear, apart
        {{0, 0, 10, 0, 3, 3, 3, 3}, 2, {}},         // zero-length second segment
        {{0, 0, 10, 0, 5, 1, 5, 10}, 0, {}},        // lines cross outside the segments
    };
    for (const Case& c : cases) {
        double x = -7, y = -7;
        const double* s = c.s;
        EXPECT_EQ(IntersectSegments(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], &x, &y),
                  c.code);
        if (c.code == 1) {
            EXPECT_DOUBLE_EQ(x, c.crossing.x);
            EXPECT_DOUBLE_EQ(y, c.crossing.y);
        } else {
            EXPECT_EQ(x, -7);  // nothing written
        }
    }
}

TEST(Segments, IntersectLineCircle) {
    struct Case {
        CQB_Point<double> centre;
        double radius;
        CQB_Point<double> p1, p2;
        int count;
        std::vector<CQB_Point<double>> points;
    };
    const Case cases[] = {
        // A vertical line through the centre: the top crossing first (direction p1 -> p2).
        {{0, 0}, 5, {0, -20}, {0, 20}, 2, {{0, -5}, {0, 5}}},
        // The line reaches past its end points: both crossings although the segment is short.
        {{10, 10}, 5, {13, 0}, {13, 1}, 2, {{13, 6}, {13, 14}}},
        {{0, 0}, 5, {5, -1}, {5, 1}, 1, {{5, 0}}},  // tangent
        {{0, 0}, 5, {6, -1}, {6, 1}, 0, {}},        // misses
        {{0, 0}, 0, {0, -1}, {0, 1}, 0, {}},        // radius 0
        {{0, 0}, 5, {1, 1}, {1, 1}, 0, {}},         // no direction
    };
    for (const Case& c : cases) {
        std::vector<CQB_Point<double>> out{{99, 99}};
        EXPECT_EQ(IntersectLineCircle(c.centre, c.radius, c.p1, c.p2, &out), c.count);
        ASSERT_EQ(out.size(), c.points.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].x, c.points[i].x, 1e-9) << i;
            EXPECT_NEAR(out[i].y, c.points[i].y, 1e-9) << i;
        }
    }
}

TEST(Segments, DegenerateSegmentsTouch) {
    struct Case {
        double s[8];
        bool touch;
    };
    const Case cases[] = {
        {{0, 0, 10, 0, 20, 0, 30, 0}, false},  // collinear, apart
        {{0, 0, 10, 0, 10, 0, 20, 0}, true},   // collinear, sharing an end
        {{0, 0, 10, 0, 5, 0, 30, 0}, true},    // overlapping
        {{0, 0, 10, 0, 30, 0, -5, 0}, true},   // one covers the other
        {{0, 0, 10, 0, 3, 0, 3, 0}, true},     // a point on the segment
        {{0, 0, 10, 0, 3, 1, 3, 1}, false},    // a point beside it
        {{2, 2, 2, 2, 2, 2, 2, 2}, true},      // two equal points
    };
    for (const Case& c : cases) {
        const double* s = c.s;
        EXPECT_EQ(tarnix::geometry::degenerate_segments_touch(s[0], s[1], s[2], s[3], s[4], s[5],
                                                              s[6], s[7]),
                  c.touch)
            << s[4] << "," << s[5];
    }
}

TEST(Segments, DistancePointToSegment) {
    struct Case {
        CQB_Point<double> p, a, b;
        double distance;
        CQB_Point<double> closest;
    };
    const Case cases[] = {
        {{5, 5}, {0, 0}, {10, 0}, 5, {5, 0}},
        {{-3, 4}, {0, 0}, {10, 0}, 5, {0, 0}},
        {{13, 4}, {0, 0}, {10, 0}, 5, {10, 0}},
        {{1, 1}, {0, 0}, {0, 0}, std::sqrt(2.0), {0, 0}},
    };
    for (const Case& c : cases) {
        CQB_Point<double> closest{-1, -1};
        EXPECT_DOUBLE_EQ(DistancePointToSegment(c.p, c.a, c.b, &closest), c.distance);
        EXPECT_DOUBLE_EQ(closest.x, c.closest.x);
        EXPECT_DOUBLE_EQ(closest.y, c.closest.y);
        EXPECT_DOUBLE_EQ(DistancePointToSegment(c.p, c.a, c.b), c.distance);
    }
}

TEST(Segments, DirectionsAndAngles) {
    CQB_Point<double> out;
    PointAlongDirection({0, 0}, {3, 4}, {1, 1}, 10, &out);
    EXPECT_DOUBLE_EQ(out.x, 7);
    EXPECT_DOUBLE_EQ(out.y, 9);
    PointAlongDirection({2, 2}, {2, 2}, {1, 1}, 10, &out);
    EXPECT_DOUBLE_EQ(out.x, 1);
    EXPECT_DOUBLE_EQ(out.y, 1);

    EXPECT_NEAR(AngleBetweenVectorsDegrees(0, 0, 1, 0, 0, 0, 0, -1), -90, 1e-12);
    EXPECT_NEAR(AngleBetweenVectorsDegrees(0, 0, -1, -0.0001, 0, 0, -1, 0.0001), 359.99, 0.01);
}

TEST(Segments, ChordCrossingsOfACubic) {
    CQB_VemoCubicBezier arch{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    std::vector<CQB_Point<double>> points;
    std::vector<double> params;
    ASSERT_EQ(arch.IntersectSegmentByChords({-10, 50}, {110, 50}, &points, &params), 2);
    EXPECT_GT(arch.length, 0);  // the walk measured the curve
    EXPECT_NEAR(points[0].x, 11.51, 0.2);
    EXPECT_NEAR(points[1].x, 88.49, 0.2);
    // Parameters are chord ends, so each lies just past its crossing.
    EXPECT_GE(params[0], 0.21132);
    EXPECT_LT(params[0], 0.22);
    EXPECT_GE(params[1], 0.78868);
    EXPECT_LT(params[1], 0.80);

    CQB_VemoCubicBezier tiny{{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // about 1.6 long
    EXPECT_EQ(tiny.IntersectSegmentByChords({-1, 0.5}, {2, 0.5}, &points, &params), 0);
    EXPECT_TRUE(points.empty());
}

TEST(Segments, PointListOperations) {
    PointList list = make_list({{1, 1}, {2, 2}});
    InsertNewPointAt(&list, 0, 0, -3);
    InsertNewPointAt(&list, 9, 9, 1);
    InsertNewPointAt(&list, 5, 5, 99);
    expect_points(values(list), {{0, 0}, {9, 9}, {1, 1}, {2, 2}, {5, 5}});
    PointList other = make_list({{7, 7}});
    AppendPointCopies(&other, list);
    EXPECT_EQ(other.size(), 6u);
    EXPECT_NE(other[1].get(), list[0].get());
}

TEST(Segments, SimplifyPolyline) {
    struct Case {
        std::initializer_list<CQB_Point<double>> input;
        double tolerance;
        std::initializer_list<CQB_Point<double>> expected;
    };
    const Case cases[] = {
        {{{0, 0}, {5, 0}, {10, 0}}, 0, {{0, 0}, {10, 0}}},
        {{{0, 0}, {5, 5}, {10, 10}}, 3, {{0, 0}, {10, 10}}},
        {{{0, 0}, {5, 1}, {10, 0}}, 0.5, {{0, 0}, {5, 1}, {10, 0}}},
        {{{0, 0}, {5, 1}, {10, 0}}, 2, {{0, 0}, {10, 0}}},
        {{{0, 0}, {0, 5}, {1, 10}, {0, 15}}, 0.5, {{0, 0}, {1, 10}, {0, 15}}},  // vertical chord
        {{{0, 0}, {3, 3}}, 1, {{0, 0}, {3, 3}}},
    };
    for (const Case& c : cases) {
        PointList list = make_list(c.input);
        BorrowedPointList result = SimplifyPolyline(list, c.tolerance);
        std::vector<CQB_Point<double>> got;
        for (const CQB_Point<double>* p : result) {
            got.push_back(*p);
        }
        expect_points(got, c.expected);
        EXPECT_EQ(result.front(), list.front().get());  // borrowed, not copied
    }
}

TEST(Segments, CheckPolygonConvexity) {
    struct Case {
        std::initializer_list<CQB_Point<double>> points;
        int expected;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4},
        {{{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 5},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 4},
        {{{0, 0}, {5, 0}, {10, 0}}, 3},
        {{}, 0},
        {{{1, 1}, {2, 2}}, 3},
        {{{1, 1}, {1, 1}, {1, 1}}, 3},
        {{{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}, 1},  // dented
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckPolygonConvexity(make_list(c.points)), c.expected) << c.points.size();
    }
}

TEST(ConvexHull, FivePointExample) {
    PointList input = make_list({{0.9, 0.9}, {10.7, 0.2}, {10.1, 10.9}, {0.5, 10.5}, {5, 5}});
    PointList output = make_list({{-1, -1}});  // the ring is appended after what is there
    ASSERT_TRUE(ComputeConvexHull(input, &output));
    expect_points(values(output), {{-1, -1}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

TEST(ConvexHull, TooFewPointsLeaveTheOutputAlone) {
    PointList input = make_list({{1, 1}, {5, 5}});
    PointList output = make_list({{3, 3}});
    EXPECT_FALSE(ComputeConvexHull(input, &output));
    expect_points(values(output), {{3, 3}});
}

TEST(ConvexHull, SpansBeyondThirtyTwoBitProducts) {
    // Spans above about 46,000 units overflow 32-bit cross products; a long roll reaches them.
    struct Case {
        double side;
    };
    for (const Case& c : {Case{50000}, Case{100000}, Case{3000000}}) {
        double s = c.side;
        PointList input = make_list({{0, 0}, {s, 0}, {s, s}, {0, s}, {s / 2, s / 2}, {s / 3, 1}});
        PointList output;
        ASSERT_TRUE(ComputeConvexHull(input, &output));
        expect_points(values(output), {{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}});
    }
}

TEST(ConvexHull, CollinearPointsOnTheHullAreDropped) {
    PointList input = make_list({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
    PointList output;
    ASSERT_TRUE(ComputeConvexHull(input, &output));
    expect_points(values(output), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

TEST(ConvexHull, BuilderSplitsAtTheExtremes) {
    CQB_ConvexHullBuilder builder;
    builder.input = {{10, 10}, {0, 10}, {0, 0}, {5, 5}, {10, 0}};
    builder.SplitPoints();
    EXPECT_EQ(builder.left, (PackedPoint{0, 0}));
    EXPECT_EQ(builder.right, (PackedPoint{10, 10}));
    EXPECT_EQ(builder.setA, (std::vector<PackedPoint>{{0, 10}}));
    EXPECT_EQ(builder.setB, (std::vector<PackedPoint>{{5, 5}, {10, 0}}));
}

}  // namespace
