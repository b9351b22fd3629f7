// Points and cubic Bezier maths: lengths, parameters, bounds, crossings, roots, nearest points.
#include "geometry/kit/cubic_bezier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

using tarnix::geometry::Box;

const CQB_VemoCubicBezier kStraight{{0, 0}, {25, 0}, {75, 0}, {100, 0}};
const CQB_VemoCubicBezier kArch{{0, 0}, {0, 100}, {100, 100}, {100, 0}};

TEST(CubicBezier, StraightCubicLengthAndParameters) {
    CQB_VemoCubicBezier c = kStraight;
    EXPECT_NEAR(c.ComputeLength(), 100.0, 1e-6);
    EXPECT_NEAR(c.length, 100.0, 1e-6);

    double t = -1;
    c.length = 0;
    ASSERT_TRUE(c.GetParamAtLength(50, &t, false));
    EXPECT_NEAR(t, 0.5, 1e-8);
    EXPECT_EQ(c.length, 0.0);  // a successful search leaves the cache alone

    t = -1;
    EXPECT_FALSE(c.GetParamAtLength(150, &t, false));
    EXPECT_EQ(t, -1);
    EXPECT_NEAR(c.length, 100.0, 1e-6);
    EXPECT_FALSE(c.GetParamAtLength(c.length, &t, false));  // the whole length is beyond reach
}

TEST(CubicBezier, ParamAtLengthFromEitherEnd) {
    CQB_VemoCubicBezier c{{0, 0}, {10, 0}, {20, 0}, {100, 0}};
    double from_start = 0, from_end = 0;
    ASSERT_TRUE(c.GetParamAtLength(50, &from_start, false));
    ASSERT_TRUE(c.GetParamAtLength(50, &from_end, true));
    EXPECT_NEAR(from_start, 0.73601, 1e-4);
    EXPECT_NEAR(from_end, 0.26399, 1e-4);
}

TEST(CubicBezier, PointAtRoundsTheParameterToSinglePrecision) {
    CQB_VemoCubicBezier line{{0, 0}, {1e8 / 3, 0}, {2e8 / 3, 0}, {1e8, 0}};
    double t = 0.1;
    EXPECT_DOUBLE_EQ(line.PointAt(t).x, 1e8 * static_cast<double>(static_cast<float>(t)));
}

TEST(CubicBezier, EvaluationForms) {
    CQB_Point<double> point, derivative;
    EvaluateCubicWithTangent(kStraight, 0.5, &point, &derivative, false);
    EXPECT_DOUBLE_EQ(point.x, 50);
    EXPECT_DOUBLE_EQ(derivative.x, 112.5);  // x'(t) = 75 + 150t - 150t^2
    EvaluateCubicWithTangent(kStraight, 0.25, &point, &derivative, true);
    EXPECT_DOUBLE_EQ(point.x, 100 - (75 * 0.25 + 75 * 0.0625 - 50 * 0.015625));
    EXPECT_LT(derivative.x, 0);

    const CQB_Point<double> quad[3] = {{0, 0}, {1, 2}, {2, 0}};
    struct Case {
        int degree;
        double t;
        CQB_Point<double> expected;
    };
    const Case cases[] = {{2, 0.5, {1, 1}},
                          {1, 0.25, {0.25, 0.5}},
                          {0, 0.7, {0, 0}},
                          {-1, 0.5, {0, 0}},
                          {3, 1.0, {0, 0}}};
    const CQB_Point<double> cubic[4] = {{0, 0}, {1, 2}, {2, 0}, {0, 0}};
    for (const Case& c : cases) {
        CQB_Point<double> out{9, 9};
        EvaluateBezierOfDegree(&out, c.degree, c.degree == 3 ? cubic : quad, c.t);
        EXPECT_NEAR(out.x, c.expected.x, 1e-12) << c.degree;
        EXPECT_NEAR(out.y, c.expected.y, 1e-12) << c.degree;
    }
}

TEST(CubicBezier, SplitAtHalf) {
    CQB_VemoCubicBezier first, second;
    first.length = second.length = 7;
    kArch.Split(0.5, &first, &second);
    const CQB_Point<double> expected_first[4] = {{0, 0}, {0, 50}, {25, 75}, {50, 75}};
    const CQB_Point<double> expected_second[4] = {{50, 75}, {75, 75}, {100, 50}, {100, 0}};
    const CQB_Point<double>* got_first[4] = {&first.p0, &first.p1, &first.p2, &first.p3};
    const CQB_Point<double>* got_second[4] = {&second.p0, &second.p1, &second.p2, &second.p3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(PointsDiffer(*got_first[i], expected_first[i])) << i;
        EXPECT_FALSE(PointsDiffer(*got_second[i], expected_second[i])) << i;
    }
    EXPECT_EQ(first.length, 7);
    EXPECT_EQ(second.length, 7);
}

TEST(CubicBezier, ExactBounds) {
    struct Case {
        const char* name;
        CQB_VemoCubicBezier curve;
        Box expected;
        double tolerance;
    };
    const double r3 = std::sqrt(3.0) / 6, r2 = std::sqrt(2.0);
    const Case cases[] = {
        {"arch", kArch, {0, 0, 100, 75}, 1e-9},
        {"controls on the chord", {{10, 5}, {20, 10}, {30, 15}, {50, 25}}, {10, 5, 50, 25}, 1e-9},
        // x peaks at t = 1/3
        {"one inner extreme", {{0, 0}, {100, 0}, {0, 0}, {0, 0}}, {0, 0, 100.0 * 4 / 9, 0}, 1e-9},
        // x'(t) has a noise leading coefficient; x(1/2) = (2 - 6 * 0.333333) / 8
        {"nearly symmetric",
         {{1, 10}, {-0.333333, 10}, {-0.333333, 20}, {1, 20}},
         {2.5e-7, 10, 1, 20},
         1e-12},
        {"nearly symmetric, tiny",
         {{1e-6, 1e-5}, {-0.333333e-6, 1e-5}, {-0.333333e-6, 2e-5}, {1e-6, 2e-5}},
         {2.5e-13, 1e-5, 1e-6, 2e-5},
         1e-18},
        // also past ten million, where a fixed starting box used to clip
        {"nearly symmetric, large",
         {{1e6, 1e7}, {-333333, 1e7}, {-333333, 2e7}, {1e6, 2e7}},
         {0.25, 1e7, 1e6, 2e7},
         1e-6},
        {"nearly symmetric, far from the origin",
         {{1e6 + 1, 0}, {1e6 - 0.333333, 0}, {1e6 - 0.333333, 10}, {1e6 + 1, 10}},
         {1e6 + 2.5e-7, 0, 1e6 + 1, 10},
         1e-9},
        // x(1/2) = (0 + 3 * -30 * 2 + 0) / 8
        {"symmetric", {{0, 0}, {-30, 0}, {-30, 40}, {0, 40}}, {-22.5, 0, 0, 40}, 1e-9},
        {"symmetric, off axis", {{1, 0}, {-2, 10}, {-2, 20}, {1, 30}}, {-1.25, 0, 1, 30}, 1e-9},
        // y(t) = 3e-9 t (1 - t), at most 0.75e-9 at t = 1/2
        {"near linear", {{0, 0}, {1, 1e-9}, {2, 1e-9}, {3, 0}}, {0, 0, 3, 0.75e-9}, 1e-18},
        // x(t) = 3 t (1 - t) (1 - 2 t): extremes +-sqrt(3)/6 at t = 1/2 -+ sqrt(3)/6
        {"both extremes inside", {{0, 0}, {1, 10}, {-1, 20}, {0, 30}}, {-r3, 0, r3, 30}, 1e-12},
        {"both extremes in both axes", {{0, 0}, {1, -1}, {-1, 1}, {0, 0}}, {-r3, -r3, r3, r3},
         1e-12},
        {"all points equal", {{5, 7}, {5, 7}, {5, 7}, {5, 7}}, {5, 7, 5, 7}, 0},
        {"controls on the ends", {{0, 0}, {0, 0}, {3, 0}, {3, 0}}, {0, 0, 3, 0}, 1e-12},
        // x'(t) = 0 at t = 1/2 -+ sqrt(2)/4, where x = (1 -+ sqrt(2)) / 2
        {"controls on the chord, past the ends",
         {{0, 0}, {-1, 0}, {2, 0}, {1, 0}},
         {(1 - r2) / 2, 0, (1 + r2) / 2, 0},
         1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box;
        c.curve.ComputeBounds(&box);
        EXPECT_NEAR(box.x1, c.expected.x1, c.tolerance);
        EXPECT_NEAR(box.y1, c.expected.y1, c.tolerance);
        EXPECT_NEAR(box.x2, c.expected.x2, c.tolerance);
        EXPECT_NEAR(box.y2, c.expected.y2, c.tolerance);
    }
}

// The exact box against a dense sampling of random curves, many of them nearly symmetric in x
// (equal inner x, equal end x), the shape whose outermost point used to be lost. The box holds
// every sample and lies within the sampling error of their extremes.
TEST(CubicBezier, ExactBoundsMatchDenseSampling) {
    std::mt19937 random(20261220);
    std::uniform_real_distribution<double> coordinate(-100, 100);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr int kSamples = 4000;
    for (int i = 0; i < 400; ++i) {
        CQB_Point<double> p[4];
        for (CQB_Point<double>& v : p) {
            v = {coordinate(random), coordinate(random)};
        }
        if (i % 2 == 0) {
            p[2].x = p[1].x;
            p[3].x = p[0].x;
        }
        // Shift by up to a million so the coefficients cancel at a coarser grain.
        const double shift = i % 4 < 2 ? 0 : std::floor(unit(random) * 1e6);
        for (CQB_Point<double>& v : p) {
            v.x += shift;
        }
        const CQB_VemoCubicBezier curve{p[0], p[1], p[2], p[3]};
        Box box;
        curve.ComputeBounds(&box);
        Box sampled;
        sampled.set_point(p[0].x, p[0].y);
        for (int k = 1; k <= kSamples; ++k) {
            const double t = static_cast<double>(k) / kSamples, s = 1 - t;
            sampled.widen(s * s * s * p[0].x + 3 * s * s * t * p[1].x + 3 * s * t * t * p[2].x +
                              t * t * t * p[3].x,
                          s * s * s * p[0].y + 3 * s * s * t * p[1].y + 3 * s * t * t * p[2].y +
                              t * t * t * p[3].y);
        }
        // Rounding at the shifted coordinates, and the curve's drift between samples:
        // |x''| <= 6 * 400 over a step of 1/4000 moves the extreme by at most 2400 / 8 / 4000^2.
        const double rounding = 1e-9 * (1 + shift), drift = 2e-5;
        SCOPED_TRACE(i);
        EXPECT_LE(box.x1, sampled.x1 + rounding);
        EXPECT_LE(box.y1, sampled.y1 + rounding);
        EXPECT_GE(box.x2, sampled.x2 - rounding);
        EXPECT_GE(box.y2, sampled.y2 - rounding);
        EXPECT_GE(box.x1, sampled.x1 - drift - rounding);
        EXPECT_GE(box.y1, sampled.y1 - drift - rounding);
        EXPECT_LE(box.x2, sampled.x2 + drift + rounding);
        EXPECT_LE(box.y2, sampled.y2 + drift + rounding);
    }
}

TEST(CubicBezier, IntersectSegmentOrdersRootsAsFound) {
    std::vector<CQB_Point<double>> points{{1, 1}};
    std::vector<double> params{5};
    ASSERT_EQ(kArch.IntersectSegment({-10, 50}, {110, 50}, &points, &params), 2);
    EXPECT_NEAR(params[0], 0.78868, 1e-5);
    EXPECT_NEAR(params[1], 0.21132, 1e-5);
    EXPECT_NEAR(points[0].x, 88.49, 0.01);
    EXPECT_NEAR(points[1].x, 11.51, 0.01);
    EXPECT_DOUBLE_EQ(points[0].y, 50);

    ASSERT_EQ(kArch.IntersectSegment({-10, 50}, {40, 50}, &points, &params), 1);
    EXPECT_NEAR(params[0], 0.21132, 1e-5);

    // A vertical segment checks only its y range.
    ASSERT_EQ(kArch.IntersectSegment({50, 0}, {50, 100}, &points, &params), 1);
    EXPECT_NEAR(points[0].y, 75, 1e-9);

    // The line y = 75 touches the apex: one root where the discriminant is exactly zero.
    ASSERT_EQ(kArch.IntersectSegment({-10, 75}, {110, 75}, &points, &params), 1);
    EXPECT_DOUBLE_EQ(params[0], 0.5);

    EXPECT_EQ(kArch.IntersectSegment({-10, 200}, {110, 200}, &points, &params), 0);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(params.empty());
}

// x(t) = 1 - 3.999999 t (1 - t), whose cubic coefficient comes out as rounding noise; a long
// segment scales that noise above any fixed threshold.
TEST(CubicBezier, IntersectSegmentWithNoiseCubicCoefficient) {
    const CQB_VemoCubicBezier curve{{1, 10}, {-0.333333, 10}, {-0.333333, 20}, {1, 20}};
    std::vector<CQB_Point<double>> points;
    std::vector<double> params;
    ASSERT_EQ(curve.IntersectSegment({0.5, -1e9}, {0.5, 1e9}, &points, &params), 2);
    const double half_gap = std::sqrt(1 - 2 / 3.999999) / 2;
    EXPECT_NEAR(params[0], 0.5 + half_gap, 1e-9);
    EXPECT_NEAR(params[1], 0.5 - half_gap, 1e-9);
    EXPECT_NEAR(points[0].x, 0.5, 1e-9);
    EXPECT_NEAR(points[1].x, 0.5, 1e-9);
}

TEST(CubicBezier, SolveCubic) {
    struct Case {
        std::vector<double> coefficients;
        std::vector<double> roots;  // sorted
    };
    const Case cases[] = {
        {{-6, 11, -6, 1}, {1, 2, 3}},  // (t-1)(t-2)(t-3)
        {{-1, 0, 0, 1}, {1}},          // t^3 = 1
        {{0, 0, 0, 2}, {0, 0}},        // triple root, reported twice
        {{1, 2, 3, 0}, {}},            // not a cubic
        {{1, 2, 3}, {}},               // wrong length
    };
    for (const Case& c : cases) {
        std::vector<double> roots{42};
        SolveCubic(c.coefficients, &roots);
        std::sort(roots.begin(), roots.end());
        ASSERT_EQ(roots.size(), c.roots.size());
        for (size_t i = 0; i < roots.size(); ++i) {
            EXPECT_NEAR(roots[i], c.roots[i], 1e-9);
        }
    }
}

TEST(CubicBezier, NearestPoint) {
    struct Case {
        CQB_Point<double> query;
        CQB_Point<double> expected;
        double t;
    };
    const Case cases[] = {
        {{50, 200}, {50, 75}, 0.5},  // above the apex
        {{50, -1000}, {0, 0}, 0.0},  // equidistant ends: the start wins the tie
        {{-5, -5}, {0, 0}, 0.0},
        {{105, -3}, {100, 0}, 1.0},
    };
    for (const Case& c : cases) {
        CQB_Point<double> out;
        double t = -1;
        NearestPointOnCubic(kArch, c.query, &out, &t);
        EXPECT_NEAR(out.x, c.expected.x, 1e-6);
        EXPECT_NEAR(out.y, c.expected.y, 1e-6);
        EXPECT_NEAR(t, c.t, 1e-6);
    }
    // A point off the side of the arch: the foot of the perpendicular.
    CQB_Point<double> out;
    NearestPointOnCubic(kStraight, {30, 10}, &out);
    EXPECT_NEAR(out.x, 30, 1e-6);
    EXPECT_NEAR(out.y, 0, 1e-9);
}

TEST(Point, OperationsAndComparison) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(PointsDiffer(CQB_Point<double>{1, nan}, CQB_Point<double>{1, nan}));
    EXPECT_FALSE(PointsDiffer(CQB_Point<double>{1, 2}, CQB_Point<double>{1, 2}));
    EXPECT_TRUE(PointsDiffer(CQB_Point<double>{1, 2}, CQB_Point<double>{1, 3}));

    CQB_Point<double> p{3, 4};
    EXPECT_EQ(p.SquaredLength(), 25);
    p.Scale(2);
    EXPECT_EQ(p.x, 6);
    CQB_Point<double> d;
    p.Difference({1, 1}, &d);
    EXPECT_EQ(d.x, 5);
    EXPECT_EQ(d.y, 7);
    EXPECT_EQ(d.Dot({1, 2}), 19);
    CQB_Point<double> mid = CQB_Point<double>::Interpolate({0, 0}, {10, 20}, 0.25);
    EXPECT_EQ(mid.x, 2.5);
    EXPECT_EQ(mid.y, 5);
    CQB_Point<double> copy;
    EXPECT_EQ(CopyPoint(&copy, mid), &copy);
    EXPECT_FALSE(PointsDiffer(copy, mid));
    copy.SetZero();
    EXPECT_EQ(copy.x, 0);
}

}  // namespace
