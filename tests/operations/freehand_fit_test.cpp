// Freehand curve fitting, the pencil that uses it and the brush traced against Clipper's union
// of its dab circles.
#include "operations/freehand_fit.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/draw/draw_context.h"
#include "document/fills/picture_services.h"
#include "document/objects/freehand.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "imaging/import/picture_services.h"

namespace {

using FreehandFitPoint = CQB_Point<double>;

int cubic_count(const CQB_VemoSubPath& sub) {
    return static_cast<int>((sub.nodes.size() - 1) / 3);
}

const CQB_VemoPathNode& node(const CQB_VemoSubPath& sub, std::size_t i) {
    return *sub.nodes[i];
}

// The worst squared distance of the points from the chord-length fit of the whole run.
double initial_error(const FreehandPoints& p) {
    const int last = static_cast<int>(p.size()) - 1;
    const auto u = ParameterizeByChordLength(p, 0, last);
    auto norm = [](FreehandFitPoint v) {
        const double l = std::hypot(v.x, v.y);
        return FreehandFitPoint{v.x / l, v.y / l};
    };
    const FreehandCubic c =
        SolveCubicForSpan(p, 0, last, u, norm({p[1].x - p[0].x, p[1].y - p[0].y}),
                          norm({p[last - 1].x - p[last].x, p[last - 1].y - p[last].y}));
    double worst = 0;
    for (int i = 1; i < last; ++i) {
        const double t = static_cast<float>(u[i]), s = 1 - t;
        const double x = s * s * s * c.p[0].x + 3 * t * s * s * c.p[1].x +
                         3 * t * t * s * c.p[2].x + t * t * t * c.p[3].x;
        const double y = s * s * s * c.p[0].y + 3 * t * s * s * c.p[1].y +
                         3 * t * t * s * c.p[2].y + t * t * t * c.p[3].y;
        worst = std::max(worst, std::pow(x - p[i].x, 2) + std::pow(y - p[i].y, 2));
    }
    return worst;
}

// Points on one cubic at even steps of its parameter (not of its length), scaled.
FreehandPoints arch(double scale) {
    FreehandPoints points;
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0, s = 1 - t;
        points.push_back({scale * (3 * t * t * s + t * t * t) * 100,
                          scale * (3 * t * s * s + 3 * t * t * s) * 100});
    }
    return points;
}

TEST(FreehandFitTest, TwoPointsGiveOneCubicWithControlsAtThirds) {
    const auto sub = FitFreehandCurve({{0, 0}, {30, 60}}, 20);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(cubic_count(*sub), 1);
    EXPECT_NEAR(node(*sub, 1).x, 10, 1e-9);
    EXPECT_NEAR(node(*sub, 1).y, 20, 1e-9);
    EXPECT_NEAR(node(*sub, 2).x, 20, 1e-9);
    EXPECT_NEAR(node(*sub, 2).y, 40, 1e-9);
    EXPECT_EQ(node(*sub, 3).x, 30);
}

TEST(FreehandFitTest, EdgeCasesOfTheInput) {
    EXPECT_EQ(FitFreehandCurve({}, 20), nullptr);
    const auto single = FitFreehandCurve({{5, 6}}, 20);
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->nodes.size(), 1u);
    EXPECT_EQ(node(*single, 0).x, 5);

    FreehandPoints line;
    for (int i = 0; i <= 10; ++i) {
        line.push_back({i * 10.0, i * 5.0});
    }
    EXPECT_EQ(cubic_count(*FitFreehandCurve(line, 20)), 1);

    // Two equal first points: a zero start tangent, the first control on the start.
    FreehandPoints doubled{{0, 0}, {0, 0}, {10, 5}, {20, 20}, {30, 40}};
    const auto fitted = FitFreehandCurve(doubled, 20);
    ASSERT_NE(fitted, nullptr);
    ASSERT_GE(cubic_count(*fitted), 1);
    EXPECT_EQ(node(*fitted, 1).x, 0);
    EXPECT_EQ(node(*fitted, 1).y, 0);
}

TEST(FreehandFitTest, ASharpCornerSplitsTheRunThere) {
    FreehandPoints corner;
    for (int i = 0; i <= 20; ++i) {
        corner.push_back({i * 5.0, 0});
    }
    for (int i = 1; i <= 20; ++i) {
        corner.push_back({100, i * 5.0});
    }
    const auto sub = FitFreehandCurve(corner, 20);
    ASSERT_GE(cubic_count(*sub), 2);
    bool split_at_corner = false;
    for (std::size_t i = 3; i + 1 < sub->nodes.size(); i += 3) {
        if (node(*sub, i).x == 100 && node(*sub, i).y == 0) {
            split_at_corner = true;
            // The controls on both sides lie on one line through the corner, on opposite sides.
            const double ax = node(*sub, i - 1).x - 100, ay = node(*sub, i - 1).y;
            const double bx = node(*sub, i + 1).x - 100, by = node(*sub, i + 1).y;
            EXPECT_NEAR(ax * by - ay * bx, 0, 1e-6);
            EXPECT_LT(ax * bx + ay * by, 0);
        }
    }
    EXPECT_TRUE(split_at_corner);
}

TEST(FreehandFitTest, RefinedBelowTheSquaredBoundSplitAtOnceAbove) {
    // Scaled so that the first fit's worst squared deviation is 300, then 500, with bound 20.
    const double base = initial_error(arch(1));
    ASSERT_GT(base, 0);
    struct Case {
        double worst;
        bool one_cubic;  // refined into one, or split
    };
    for (const Case c : {Case{300, true}, Case{500, false}}) {
        const FreehandPoints points = arch(std::sqrt(c.worst / base));
        EXPECT_NEAR(initial_error(points), c.worst, 1e-6 * c.worst);
        EXPECT_EQ(cubic_count(*FitFreehandCurve(points, 20)) == 1, c.one_cubic) << c.worst;
    }
}

double distance_to_polyline(double x, double y, const tarnix::geometry::NodeVector& line) {
    double best = 1e300;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double ax = line[i - 1]->x, ay = line[i - 1]->y;
        const double dx = line[i]->x - ax, dy = line[i]->y - ay;
        const double l = dx * dx + dy * dy;
        const double t = l == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / l, 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

TEST(FreehandFitTest, SpansOfOneRepeatedPointGiveOneDegenerateCubic) {
    struct Case {
        int count;
        double x, y;
    };
    for (const Case c : {Case{2, 4, 5}, Case{3, 0, 0}, Case{50, 12.5, -3}, Case{1000, 7, 7}}) {
        const FreehandPoints points(static_cast<std::size_t>(c.count), FreehandFitPoint{c.x, c.y});
        const auto sub = FitFreehandCurve(points, 20);
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(cubic_count(*sub), 1) << c.count;
        for (std::size_t i = 0; i < sub->nodes.size(); ++i) {
            EXPECT_EQ(node(*sub, i).x, c.x) << c.count << " node " << i;
            EXPECT_EQ(node(*sub, i).y, c.y) << c.count << " node " << i;
        }
    }
}

// A run with stretches where the pointer rested: every k-th sample repeated `hold` times.
FreehandPoints stroke_with_rests(int count, int every, int hold) {
    FreehandPoints points;
    for (int i = 0; static_cast<int>(points.size()) < count; ++i) {
        const FreehandFitPoint p{i * 2.0, 40 * std::sin(i * 0.05) + 15 * std::sin(i * 0.31)};
        const int copies = i % every == 0 ? hold : 1;
        for (int k = 0; k < copies && static_cast<int>(points.size()) < count; ++k) {
            points.push_back(p);
        }
    }
    return points;
}

TEST(FreehandFitTest, RepeatedPointsCompleteWithEveryCubicWithinTheBound) {
    struct Case {
        int every, hold;
        double E;
    };
    for (const Case c : {Case{7, 5, 20}, Case{3, 40, 20}, Case{50, 200, 4}, Case{1, 2, 20}}) {
        const FreehandPoints points = stroke_with_rests(1000, c.every, c.hold);
        const auto sub = FitFreehandCurve(points, c.E);
        ASSERT_NE(sub, nullptr);
        ASSERT_GE(cubic_count(*sub), 1);
        EXPECT_EQ(node(*sub, sub->nodes.size() - 1).x, points.back().x);
        for (const auto& n : sub->nodes) {
            ASSERT_TRUE(std::isfinite(n->x) && std::isfinite(n->y));
        }
        tarnix::geometry::NodeVector flat;
        sub->FlattenToPoints(&flat, 0.2, 1, false);
        double worst = 0;
        for (const FreehandFitPoint& p : points) {
            worst = std::max(worst, distance_to_polyline(p.x, p.y, flat));
        }
        EXPECT_LE(worst, std::sqrt(c.E) + 0.25) << c.every << "/" << c.hold;
    }
}

TEST(FreehandFitTest, SpansLaterInTheRunSplitInsideThemselves) {
    // A corner inside points 200..260 of a longer run with a rest at the corner: the pieces
    // appended start and end on points of that span only.
    FreehandPoints points = stroke_with_rests(200, 9, 3);
    for (int i = 0; i <= 30; ++i) {
        points.push_back({500 + i * 4.0, 0});
    }
    for (int k = 0; k < 6; ++k) {
        points.push_back({620, 0});
    }
    for (int i = 1; i <= 30; ++i) {
        points.push_back({620, i * 4.0});
    }
    const int first = 200, last = static_cast<int>(points.size()) - 1;
    CQB_VemoSubPath sub;
    sub.MoveTo(points[first].x, points[first].y);
    FitCubicSpan(sub, points, first, last, {1, 0}, {0, -1}, 20);
    ASSERT_GE(cubic_count(sub), 2);
    for (std::size_t i = 3; i < sub.nodes.size(); i += 3) {
        const auto& end = node(sub, i);
        const bool on_span =
            std::any_of(points.begin() + first, points.end(),
                        [&](const FreehandFitPoint& p) { return p.x == end.x && p.y == end.y; });
        EXPECT_TRUE(on_span) << end.x << "," << end.y;
    }
}

TEST(FreehandFitTest, AnErrorThatIsNotFiniteCountsAsTooLarge) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        FreehandPoints points;
        int cubics;
    };
    const Case cases[] = {
        // The interior point gives a NaN distance: split there, not taken as a fit.
        {{{0, 0}, {nan, nan}, {10, 0}}, 2},
        {{{0, 0}, {5, 1}, {nan, 3}, {9, 1}, {12, 0}}, 4},
        // Coordinates whose squares overflow.
        {{{0, 0}, {1e200, 1e200}, {10, 0}}, 2},
    };
    for (const Case& c : cases) {
        const auto sub = FitFreehandCurve(c.points, 20);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(cubic_count(*sub), c.cubics) << c.points.size();
    }
}

TEST(FreehandFitTest, ThePencilFitsItsTrack) {
    tarnix::operations::install_freehand_fitter();
    CQB_VemoObjectShapeFreehand pencil;
    for (int i = 0; i < 400; ++i) {
        const double a = 2 * std::numbers::pi * i / 400;
        pencil.AddPoint(3 + 2 * std::cos(a), 3 + 2 * std::sin(a));
    }
    const auto shape = pencil.BuildShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->path_list.subPaths.size(), 1u);
    const CQB_VemoSubPath& sub = *shape->path_list.subPaths[0];
    EXPECT_GE(cubic_count(sub), 2);
    EXPECT_LE(cubic_count(sub), 16);
    tarnix::geometry::NodeVector flat;
    sub.FlattenToPoints(&flat, 0.2, 1, false);
    for (const auto& p : pencil.track) {
        EXPECT_LE(distance_to_polyline(p->x, p->y, flat), std::sqrt(20.0) + 1);
    }

    CQB_VemoObjectShapeFreehand one;
    one.AddPoint(1, 1);
    const auto dot = one.BuildShape();
    ASSERT_NE(dot, nullptr);
    ASSERT_EQ(dot->path_list.subPaths[0]->nodes.size(), 1u);
    CQB_VemoObjectShapeFreehand none;
    EXPECT_EQ(none.BuildShape(), nullptr);
    tarnix::document::set_freehand_fitter(nullptr);
}

double traced_area(const CQB_VemoObject& shape) {
    double area = 0;
    for (const auto& sub : shape.path_list.subPaths) {
        tarnix::geometry::NodeVector flat;
        sub->FlattenToPoints(&flat, 0.2, 1, false);
        for (std::size_t i = 0; i < flat.size(); ++i) {
            const auto& a = *flat[i];
            const auto& b = *flat[(i + 1) % flat.size()];
            area += a.x * b.y - b.x * a.y;
        }
    }
    return std::abs(area) / 2;
}

TEST(FreehandFitTest, ABrushStrokeTracesTheUnionOfItsDabs) {
    tarnix::imaging::install_picture_services(nullptr);
    CQB_VemoObjectShapeFreehandBrush brush;
    brush.SetBrush(0, 1.0);
    for (int i = 0; i <= 60; ++i) {
        const double x = 1 + i * 0.1;
        brush.AddPoint(x, 2 + std::sin(x));
    }
    CQB_DrawContext none;
    brush.DrawStroke(none);
    const auto shape = brush.BuildShape();
    tarnix::document::set_dab_tracer(nullptr);
    ASSERT_NE(shape, nullptr);

    ClipperLib::Paths circles;
    for (const auto& box : brush.drawn_dabs) {
        ClipperLib::Path circle;
        const double cx = (box->x1 + box->x2) / 2, cy = (box->y1 + box->y2) / 2;
        for (int k = 0; k < 256; ++k) {
            const double a = 2 * std::numbers::pi * k / 256;
            circle.push_back({std::llround((cx + 48 * std::cos(a)) * 100),
                              std::llround((cy + 48 * std::sin(a)) * 100)});
        }
        circles.push_back(circle);
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(circles, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double expected = 0;
    for (const auto& path : united) {
        expected += ClipperLib::Area(path);
    }
    expected = std::abs(expected) / 10000;
    EXPECT_NEAR(traced_area(*shape), expected, 0.02 * expected);
    EXPECT_NEAR(shape->GetBounds().x1, brush.dab_bounds.x1, 2);
    EXPECT_NEAR(shape->GetBounds().y1, brush.dab_bounds.y1, 2);
    EXPECT_NEAR(shape->GetBounds().x2, brush.dab_bounds.x2, 2);
    EXPECT_NEAR(shape->GetBounds().y2, brush.dab_bounds.y2, 2);
}

}  // namespace
