// Tests of the polyline simplification by cubic fitting.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/scanline/path.h"
#include "tests/geometry/scanline_shapes.h"

namespace tarnix::geometry {
namespace {

using testing_shapes::polyline_of;

std::vector<int> kinds(const Path& path) {
    std::vector<int> out;
    for (const auto& descr : path.commands()) {
        out.push_back(descr->kind());
    }
    return out;
}

const PathDescrCubicTo& cubic_at(const Path& path, size_t i) {
    return static_cast<const PathDescrCubicTo&>(*path.commands()[i]);
}

EnginePoint end_of(const PathDescr& descr) {
    switch (descr.kind()) {
        case kPathMoveTo:
            return static_cast<const PathDescrMoveTo&>(descr).p;
        case kPathLineTo:
            return static_cast<const PathDescrLineTo&>(descr).p;
        case kPathCubicTo:
            return static_cast<const PathDescrCubicTo&>(descr).p;
        default:
            return {};
    }
}

void expect_near(EnginePoint actual, EnginePoint expected, double eps = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

TEST(ScanlineSimplify, TooFewPointsKeepTheCommands) {
    Path path;
    path.MoveTo({5, 5});
    path.LineTo({6, 6});
    path.AddPoint({1, 1}, true);
    path.Simplify(0.2);
    EXPECT_EQ(kinds(path), (std::vector<int>{kPathMoveTo, kPathLineTo}));

    Path two = polyline_of({{0, 0}, {3, 4}});
    two.Simplify(0.2);
    EXPECT_EQ(kinds(two), (std::vector<int>{kPathMoveTo, kPathLineTo}));
    expect_near(end_of(*two.commands()[1]), {3, 4});
}

TEST(ScanlineSimplify, ClosedSquareBecomesLinesAndClose) {
    // The four-point fit of a square's corners misses by a weighted error of about 1.04.
    Path square = polyline_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    square.Simplify(0.5);
    EXPECT_EQ(kinds(square), (std::vector<int>{kPathMoveTo, kPathLineTo, kPathLineTo, kPathLineTo,
                                               kPathLineTo, kPathClose}));
    const EnginePoint corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        expect_near(end_of(*square.commands()[i]), corners[i]);
    }

    Path open = polyline_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    open.Simplify(0.5);
    EXPECT_EQ(kinds(open), (std::vector<int>{kPathMoveTo, kPathLineTo, kPathLineTo, kPathLineTo}));
}

TEST(ScanlineSimplify, CollinearRunIsOneCubicAlongTheLine) {
    Path path = polyline_of({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    path.Simplify(0.1);
    ASSERT_EQ(kinds(path), (std::vector<int>{kPathMoveTo, kPathCubicTo}));
    const PathDescrCubicTo& cubic = cubic_at(path, 1);
    expect_near(cubic.p, {4, 0});
    expect_near(cubic.start, {4, 0});
    expect_near(cubic.end, {4, 0});
}

TEST(ScanlineSimplify, TinyRunIsACubicWithZeroTangents) {
    Path path = polyline_of({{0, 0}, {0.00001, 0}, {0.00002, 0}, {0.00003, 0}});
    path.Simplify(0.2);
    ASSERT_EQ(kinds(path), (std::vector<int>{kPathMoveTo, kPathCubicTo}));
    EXPECT_EQ(cubic_at(path, 1).start, EnginePoint(0, 0));
    EXPECT_EQ(cubic_at(path, 1).end, EnginePoint(0, 0));
}

TEST(ScanlineSimplify, ThreePointPolylineTakesItsChordsAsTangents) {
    for (double tolerance : {0.0, 0.2, 100.0}) {
        SCOPED_TRACE(tolerance);
        Path path = polyline_of({{0, 0}, {1, 1}, {2, 0}});
        path.Simplify(tolerance);
        ASSERT_EQ(kinds(path), (std::vector<int>{kPathMoveTo, kPathCubicTo}));
        expect_near(cubic_at(path, 1).p, {2, 0});
        expect_near(cubic_at(path, 1).start, {1, 1});
        expect_near(cubic_at(path, 1).end, {1, -1});
    }
}

TEST(ScanlineSimplify, OneMovePerContour) {
    Path path = polyline_of({{0, 0}, {5, 0}, {9, 9}, {9, 12}, {20, 20}}, {0, 2, 4});
    path.Simplify(0.2);
    // The lone move of the last contour produces nothing.
    EXPECT_EQ(kinds(path), (std::vector<int>{kPathMoveTo, kPathLineTo, kPathMoveTo, kPathLineTo}));
    expect_near(end_of(*path.commands()[2]), {9, 9});
}

TEST(ScanlineSimplify, ZeroToleranceGivesLines) {
    std::vector<EnginePoint> arc;
    for (int i = 0; i <= 6; ++i) {
        double a = i * 0.1;
        arc.push_back({10 * std::cos(a), 10 * std::sin(a)});
    }
    Path path = polyline_of(arc);
    path.Simplify(0.0);
    ASSERT_EQ(path.commands().size(), arc.size());
    for (size_t i = 1; i < arc.size(); ++i) {
        EXPECT_EQ(path.commands()[i]->kind(), kPathLineTo);
        expect_near(end_of(*path.commands()[i]), arc[i]);
    }
}

TEST(ScanlineSimplify, DenseArcIsFollowedWithinTolerance) {
    // A half circle of radius 20 sampled every 0.2 units.
    const double radius = 20;
    std::vector<EnginePoint> arc;
    int n = static_cast<int>(std::numbers::pi * radius / 0.2);
    for (int i = 0; i <= n; ++i) {
        double a = std::numbers::pi * i / n;
        arc.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    Path path = polyline_of(arc);
    path.Simplify(0.2);
    EXPECT_LT(path.commands().size(), 12u);
    expect_near(end_of(*path.commands().back()), arc.back());

    // Every fitted curve stays near the circle.
    path.ConvertToPolyline(0.001);
    for (const PolylinePoint& p : path.polyline()) {
        EXPECT_NEAR(std::hypot(p.x, p.y), radius, 0.2);
    }
}

TEST(ScanlineSimplify, LeastSquaresRecoversAKnownCubic) {
    // Samples of the cubic with control points (0,0), (1,2), (3,2), (4,0).
    const double t[] = {0, 0.25, 0.5, 0.75, 1};
    auto at = [](double s) {
        double u = 1 - s;
        return EnginePoint{3 * s * u * u * 1 + 3 * s * s * u * 3 + s * s * s * 4,
                           3 * s * u * u * 2 + 3 * s * s * u * 2};
    };
    double x[5], y[5], q[5];
    for (int i = 0; i < 5; ++i) {
        x[i] = at(t[i]).x;
        y[i] = at(t[i]).y;
    }
    PathDescrCubicTo fit({4, 0}, {}, {});
    ASSERT_TRUE(Path::FitCubicLeastSquares({0, 0}, fit, x, y, q, t, 5));
    expect_near(fit.start, {3, 6});
    expect_near(fit.end, {3, -6});

    // One interior point cannot fix two control points.
    PathDescrCubicTo single({4, 0}, {1, 1}, {1, 1});
    const double t3[] = {0, 0.5, 1};
    EXPECT_FALSE(Path::FitCubicLeastSquares({0, 0}, single, x, y, q, t3, 3));
    EXPECT_EQ(single.start, EnginePoint(0, 0));
    EXPECT_EQ(single.end, EnginePoint(0, 0));
}

TEST(ScanlineSimplify, NewtonStepOnTheParameter) {
    // B(t) = (4t, 0): one step lands on the foot of the perpendicular.
    EnginePoint p0{0, 0}, c1{4.0 / 3, 0}, c2{8.0 / 3, 0}, end{4, 0};
    EXPECT_DOUBLE_EQ(Path::RefineParameter({1, 0}, p0, c1, c2, end, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(Path::RefineParameter({1, 3}, p0, c1, c2, end, 0.5), 0.25);
    // A curve that does not move: no step.
    EXPECT_EQ(Path::RefineParameter({1, 3}, p0, p0, p0, p0, 0.5), 0.5);
}

}  // namespace
}  // namespace tarnix::geometry
