// Orbiting no-fit polygon: predicates on worked cases, the square trace, and the outside and
// inside traces against the Minkowski and rectangle constructions.
#include "operations/nesting/orbit_no_fit_polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;
using Vec = CQB_VemoNestVector;

std::unique_ptr<Polygon> orbit_no_fit_polygon_make_polygon(const std::vector<Vec>& points) {
    auto polygon = std::make_unique<Polygon>();
    polygon->AddPointList();
    for (const Vec& p : points) {
        auto point = std::make_shared<CQB_VemoNestPoint>();
        point->x = p.x;
        point->y = p.y;
        polygon->points->push_back(std::move(point));
    }
    return polygon;
}

std::unique_ptr<Polygon> orbit_no_fit_polygon_rectangle(double x1, double y1, double x2,
                                                        double y2) {
    return orbit_no_fit_polygon_make_polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

TEST(OrbitPredicates, IsOnSegment) {
    struct Case {
        Vec a, b, p;
        bool expected;
    };
    const Case cases[] = {
        {{0, 0}, {4, 2}, {0, 0}, false},   {{0, 0}, {4, 2}, {4, 2}, false},
        {{0, 0}, {4, 2}, {2, 1}, true},    {{1, 1}, {1, 5}, {1, 3}, true},
        {{1, 1}, {1, 5}, {1, 5}, false},   {{-2, 3}, {6, 3}, {7, 3}, false},
        {{0, 0}, {4, 2}, {2, 1.1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOnSegment(c.a, c.b, c.p), c.expected) << c.p.x << "," << c.p.y;
    }
}

TEST(OrbitPredicates, PointInPolygon) {
    // A U shape with a dent from the top between x 2 and 4.
    const auto u = orbit_no_fit_polygon_make_polygon(
        {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}});
    struct Case {
        Vec p;
        int expected;
    };
    const Case cases[] = {
        {{6, 6}, -1}, {{0, 3}, -1}, {{3, 2}, -1}, {{3, 4}, 0},
        {{1, 4}, 1},  {{3, 1}, 1},  {{7, 1}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInPolygon(c.p.x, c.p.y, u.get()), c.expected) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(PointInPolygon(0, 0, nullptr), -1);
    EXPECT_EQ(PointInPolygon(0, 0, orbit_no_fit_polygon_make_polygon({{0, 0}, {1, 1}}).get()), -1);
}

TEST(OrbitPredicates, LineIntersection) {
    EXPECT_FALSE(LineIntersection({0, 0}, {4, 0}, {0, 1}, {4, 1}));
    EXPECT_FALSE(LineIntersection({0, 0}, {4, 4}, {5, 0}, {5, 10}));
    const auto cross = LineIntersection({0, 0}, {4, 4}, {0, 4}, {4, 0});
    ASSERT_TRUE(cross);
    EXPECT_NEAR(cross->x, 2, 1e-12);
    EXPECT_NEAR(cross->y, 2, 1e-12);
}

TEST(OrbitPredicates, SegmentDistance) {
    struct Case {
        Vec a1, a2, e1, e2, direction;
        std::optional<double> expected;
    };
    const Case cases[] = {
        // Parallel, overlapping extent: the gap.
        {{0, 5}, {10, 5}, {2, 0}, {8, 0}, {0, 1}, 5.0},
        {{-3, -1}, {3, -1}, {-1, 2.5}, {5, 2.5}, {0, -1}, 3.5},
        // Meeting only at an end point.
        {{0, 5}, {10, 5}, {10, 0}, {20, 0}, {0, 1}, std::nullopt},
        // Missing each other.
        {{0, 5}, {10, 5}, {12, 0}, {20, 0}, {0, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto d = SegmentDistance(c.a1, c.a2, c.e1, c.e2, c.direction);
        ASSERT_EQ(d.has_value(), c.expected.has_value());
        if (d) {
            EXPECT_NEAR(*d, *c.expected, 1e-12);
        }
    }
}

TEST(OrbitPredicates, Intersects) {
    struct Case {
        Vec offset;
        bool expected;
    };
    const Case cases[] = {
        {{5, 5}, true},     // overlapping corners
        {{10, 0}, false},   // sharing an edge
        {{10, 10}, false},  // sharing a corner
        {{25, -3}, false},  // apart
        {{2, 2}, false},    // wholly inside: no edge crosses
    };
    for (const Case& c : cases) {
        const auto a = orbit_no_fit_polygon_rectangle(0, 0, 10, 10);
        const auto b = orbit_no_fit_polygon_rectangle(0, 0, c.offset.x == 2 ? 5 : 10,
                                                      c.offset.x == 2 ? 5 : 10);
        b->offsetX = c.offset.x;
        b->offsetY = c.offset.y;
        EXPECT_EQ(Intersects(*a, *b), c.expected) << c.offset.x << "," << c.offset.y;
    }
}

TEST(OrbitNoFitPolygon, SquareInsideSquareTracesTheCorners) {
    const auto a = orbit_no_fit_polygon_rectangle(0, 0, 30, 30);
    const auto b = orbit_no_fit_polygon_rectangle(0, 0, 10, 10);
    const auto list = OrbitNoFitPolygon(*a, *b, true);
    ASSERT_EQ(list.size(), 1u);
    const auto& points = *list[0]->points;
    ASSERT_EQ(points.size(), 4u);
    std::vector<std::pair<double, double>> got;
    for (const auto& p : points) {
        got.emplace_back(std::round(p->x * 1e6) / 1e6, std::round(p->y * 1e6) / 1e6);
    }
    std::sort(got.begin(), got.end());
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {0, 20}, {20, 0}, {20, 20}};
    EXPECT_EQ(got, expected);
}

TEST(OrbitNoFitPolygon, TooFewPointsGiveNothing) {
    const auto a = orbit_no_fit_polygon_rectangle(0, 0, 30, 30);
    const auto line = orbit_no_fit_polygon_make_polygon({{0, 0}, {1, 0}});
    EXPECT_TRUE(OrbitNoFitPolygon(*a, *line, true).empty());
    EXPECT_TRUE(OrbitNoFitPolygon(*line, *a, false).empty());
}

TEST(OrbitNoFitPolygon, StopEndsTheTrace) {
    const std::atomic<bool> stop{true};
    EXPECT_TRUE(OrbitNoFitPolygon(*orbit_no_fit_polygon_rectangle(0, 0, 30, 30),
                                  *orbit_no_fit_polygon_rectangle(0, 0, 10, 10), true, &stop)
                    .empty());
}

ClipperLib::Path grid_path(const Polygon& polygon) {
    ClipperLib::Path path;
    for (const auto& p : *polygon.points) {
        path.emplace_back(std::llround(p->x * 1000), std::llround(p->y * 1000));
    }
    return path;
}

// Convex polygon with counter-clockwise points (negative signed area here).
std::unique_ptr<Polygon> random_convex(std::mt19937& random, double cx, double cy, double r) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = 3 + static_cast<int>(unit(random) * 10);
    std::vector<double> angles;
    for (int k = 0; k < n; ++k) {
        angles.push_back(unit(random) * 2 * 3.14159265358979);
    }
    std::sort(angles.begin(), angles.end());
    angles.erase(
        std::unique(angles.begin(), angles.end(), [](double l, double r) { return r - l < 0.05; }),
        angles.end());
    std::vector<Vec> points;
    for (double angle : angles) {
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return orbit_no_fit_polygon_make_polygon(points);
}

TEST(OrbitNoFitPolygon, OutsideMatchesMinkowski) {
    std::mt19937 random(11);
    // Large enough that the Minkowski side's 0.1 unit grid stays below the tolerance.
    const double scales[] = {15.0, 7.5, 30.0};
    const double origins[] = {0.0, -40.25, 113.7};
    int compared = 0;
    for (int trial = 0; trial < 30; ++trial) {
        const double s = scales[trial % 3];
        const double o = origins[trial % 3];
        const auto a = random_convex(random, o, o, 5 * s);
        const auto b = random_convex(random, o + 20 * s, o - 3 * s, 3 * s);
        if (a->points->size() < 3 || b->points->size() < 3) {
            continue;
        }
        const auto orbit = OrbitNoFitPolygon(*a, *b, false);
        const auto minkowski = MinkowskiNoFitPolygon(*a, *b);
        ASSERT_EQ(orbit.size(), 1u) << trial;
        ASSERT_EQ(minkowski.size(), 1u) << trial;
        const ClipperLib::Path l = grid_path(*orbit[0]);
        const ClipperLib::Path r = grid_path(*minkowski[0]);
        ClipperLib::Clipper c;
        c.AddPath(l, ClipperLib::ptSubject, true);
        c.AddPath(r, ClipperLib::ptClip, true);
        ClipperLib::Paths diff;
        c.Execute(ClipperLib::ctXor, diff, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        // Holes come back with negative area.
        double area = 0;
        for (const auto& p : diff) {
            area += ClipperLib::Area(p);
        }
        EXPECT_LT(std::fabs(area), 0.005 * std::fabs(ClipperLib::Area(r))) << trial;
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

TEST(OrbitNoFitPolygon, InsideRectangleMatchesTheRectangleFit) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 10; ++trial) {
        const double o = trial % 2 == 0 ? -17.3 : 2.05;
        const auto a = orbit_no_fit_polygon_rectangle(o, o, o + 40, o + 25);
        const auto b = random_convex(random, 0, 0, 4);
        if (b->points->size() < 3) {
            continue;
        }
        const auto orbit = OrbitNoFitPolygon(*a, *b, true);
        const auto fit = RectangleInnerFitPolygon(*a, *b);
        ASSERT_EQ(orbit.size(), 1u) << trial;
        ASSERT_EQ(fit.size(), 1u);
        // Every corner of the rectangle fit is a traced point.
        for (const auto& corner : *fit[0]->points) {
            const bool found =
                std::any_of(orbit[0]->points->begin(), orbit[0]->points->end(), [&](const auto& p) {
                    return std::fabs(p->x - corner->x) < 1e-6 && std::fabs(p->y - corner->y) < 1e-6;
                });
            EXPECT_TRUE(found) << trial << " " << corner->x << "," << corner->y;
        }
    }
}

}  // namespace
