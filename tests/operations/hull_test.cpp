// Hulls: flattening steps by object size, convex and concave wraps of groups, empty objects.
#include "operations/hull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

#include <geos_c.h>

#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

bool on_square_edge(const CQB_Point<double>& p, double side) {
    constexpr double kEps = 1e-9;
    const bool inside = p.x > -kEps && p.x < side + kEps && p.y > -kEps && p.y < side + kEps;
    const bool on_edge = std::fabs(p.x) < kEps || std::fabs(p.x - side) < kEps ||
                         std::fabs(p.y) < kEps || std::fabs(p.y - side) < kEps;
    return inside && on_edge;
}

TEST(Hull, SmallObjectsAreFlattenedFiner) {
    // An area below 100 square units takes step 2, a larger one step 5.
    struct Case {
        double side;
        double step;
    };
    const Case cases[] = {{8, 2}, {20, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        auto square = square_shape(0, 0, c.side, c.side);
        CQB_VemoObjectUtilsHull hull;
        hull.CollectPoints(square.get());
        ASSERT_GE(hull.hullPoints.size(), 4u * static_cast<size_t>(c.side / c.step));
        double largest_gap = 0;
        for (size_t i = 0; i < hull.hullPoints.size(); ++i) {
            const auto& p = *hull.hullPoints[i];
            EXPECT_TRUE(on_square_edge(p, c.side)) << p.x << ", " << p.y;
            if (i > 0) {
                const auto& q = *hull.hullPoints[i - 1];
                largest_gap = std::max(largest_gap, std::hypot(p.x - q.x, p.y - q.y));
            }
        }
        EXPECT_NEAR(largest_gap, c.step, 1e-9);
    }
}

std::unique_ptr<CQB_VemoObject> two_squares() {
    return group_of(square_shape(0, 0, 10, 10), square_shape(30, 0, 40, 10));
}

TEST(Hull, GroupOfTwoSquaresGivesOnePolygon) {
    struct Case {
        bool concave;
        double min_area;
        double max_area;
    };
    // Convex: the box around both squares (40 x 10). Concave: at least the squares (2 x 100),
    // at most the convex hull.
    const Case cases[] = {{false, 400 - 1e-6, 400 + 1e-6}, {true, 200 - 1e-6, 400 + 1e-6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.concave);
        auto group = two_squares();
        CQB_VemoObjectUtilsHull hull;
        hull.concavity = 90;
        hull.AddObject(group.get(), 0);
        auto result = c.concave ? hull.ConcaveHull() : hull.ConvexHull();
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->path_list.subPaths.size(), 1u);
        EXPECT_TRUE(result->path_list.subPaths[0]->closed);
        const double area = area_of(result.get());
        EXPECT_GE(area, c.min_area);
        EXPECT_LE(area, c.max_area);

        IntPolygons closed, open;
        CQB_VemoClipperOptions options;
        ASSERT_TRUE(ClipperConvertObject(result.get(), &closed, &open, options));
        ASSERT_EQ(closed.size(), 1u);
        ASSERT_FALSE(hull.hullPoints.empty());
        for (const auto& p : hull.hullPoints) {
            const ClipperLib::IntPoint grid(round_to_grid(p->x), round_to_grid(p->y));
            EXPECT_NE(ClipperLib::PointInPolygon(grid, closed[0]), 0) << p->x << ", " << p->y;
        }
    }
}

TEST(Hull, EmptyPathListGivesNull) {
    for (bool concave : {false, true}) {
        auto empty = new_shape();
        CQB_VemoObjectUtilsHull hull;
        hull.AddObject(empty.get(), 0);
        auto result = concave ? hull.ConcaveHull() : hull.ConvexHull();
        EXPECT_EQ(result, nullptr);
    }
}

TEST(Hull, ResultIsAPlainShape) {
    for (bool concave : {false, true}) {
        auto source = circle_shape(50, 50, 20);
        source->name.Set(L"circle");
        source->fill_type = kFillNone;
        CQB_VemoObjectUtilsHull hull;
        hull.AddObject(source.get(), 0);
        auto result = concave ? hull.ConcaveHull() : hull.ConvexHull();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->GetKind(), static_cast<std::uint32_t>(kKindShape));
        EXPECT_TRUE(result->name.IsEmpty());
        EXPECT_NE(result->fill_type, static_cast<std::uint32_t>(kFillNone));
        EXPECT_TRUE(result->children.empty());
        ASSERT_EQ(result->path_list.subPaths.size(), 1u);
        EXPECT_TRUE(result->path_list.subPaths[0]->closed);
        // The hull of a circle of radius 20 stays within the circle's box and near its area.
        EXPECT_NEAR(area_of(result.get()), M_PI * 400, M_PI * 400 * 0.05);
    }
}


// The convex hull's vertices against GEOS's on a random cloud of 1,000 integer points around
// the origin.
TEST(Hull, ConvexHullMatchesGeos) {
    std::mt19937 random(77);
    std::uniform_int_distribution<int> coordinate(-5000, 5000);
    GEOSContextHandle_t geos = GEOS_init_r();
    ASSERT_NE(geos, nullptr);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        CQB_VemoObjectUtilsHull hull;
        GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, 1000, 2);
        for (int i = 0; i < 1000; ++i) {
            const double x = coordinate(random), y = coordinate(random);
            PushBackNewPoint(&hull.hullPoints, x, y);
            GEOSCoordSeq_setXY_r(geos, sequence, i, x, y);
        }
        auto result = hull.ConvexHull();
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->path_list.subPaths.size(), 1u);
        std::set<std::pair<double, double>> ours;
        for (const auto& node : result->path_list.subPaths[0]->nodes) {
            if (!node->IsControl()) {
                ours.insert({node->x, node->y});
            }
        }

        GEOSGeometry* cloud = GEOSGeom_createLineString_r(geos, sequence);
        ASSERT_NE(cloud, nullptr);
        GEOSGeometry* reference = GEOSConvexHull_r(geos, cloud);
        ASSERT_NE(reference, nullptr);
        const GEOSGeometry* ring = GEOSGetExteriorRing_r(geos, reference);
        const GEOSCoordSequence* vertices = GEOSGeom_getCoordSeq_r(geos, ring);
        unsigned int count = 0;
        GEOSCoordSeq_getSize_r(geos, vertices, &count);
        std::set<std::pair<double, double>> theirs;
        for (unsigned int i = 0; i < count; ++i) {
            double x = 0, y = 0;
            GEOSCoordSeq_getXY_r(geos, vertices, i, &x, &y);
            theirs.insert({x, y});
        }
        GEOSGeom_destroy_r(geos, reference);
        GEOSGeom_destroy_r(geos, cloud);
        EXPECT_GE(theirs.size(), 3u);
        EXPECT_EQ(ours, theirs);
    }
    GEOS_finish_r(geos);
}

}  // namespace
