// Concave hull of point clouds and its grid of inner points.
#include "geometry/kit/concave_hull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tarnix::geometry::PointList;

struct Pos {
    double x, y;
    bool operator==(const Pos&) const = default;
};

PointList points(std::initializer_list<Pos> list) {
    PointList out;
    for (const Pos& p : list) {
        PushBackNewPoint(&out, p.x, p.y);
    }
    return out;
}

std::vector<Pos> positions(const PointList& list) {
    std::vector<Pos> out;
    for (const auto& p : list) {
        out.push_back({p->x, p->y});
    }
    return out;
}

void PrintTo(const Pos& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

TEST(ConcaveHull, SquareWithItsCentre) {
    struct Case {
        int concavity;
        std::vector<Pos> ring;
    };
    const Case cases[] = {
        // Cell size 20, search limit (6, 6): no edge is 20 long, the convex ring stays.
        {20, {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}},
        // The first edge takes the centre: both of its corners are 45 degrees.
        {1, {{10, 10}, {5, 5}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}},
    };
    for (const Case& c : cases) {
        PointList input = points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}});
        PointList output = points({{99, 99}});
        ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &input, c.concavity, &output));
        EXPECT_EQ(positions(output), c.ring) << c.concavity;
        // The input is left sorted in descending order.
        EXPECT_EQ(positions(input), (std::vector<Pos>{{10, 10}, {10, 0}, {5, 5}, {0, 10}, {0, 0}}));
    }
}

TEST(ConcaveHull, DuplicatesAndTinyClouds) {
    struct Case {
        std::vector<Pos> input;
        std::vector<Pos> ring;
        size_t left;
    };
    const Case cases[] = {
        {{{3, 4}}, {{3, 4}}, 1},
        {{{3, 4}, {3, 4}, {3, 4}}, {{3, 4}}, 1},
        {{{0, 0}, {7, 1}, {0, 0}}, {{7, 1}, {0, 0}, {7, 1}}, 2},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {10, 10}, {0, 0}},
         {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}},
         4},
    };
    for (const Case& c : cases) {
        PointList input;
        for (const Pos& p : c.input) {
            PushBackNewPoint(&input, p.x, p.y);
        }
        PointList output;
        ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &input, 1, &output));
        EXPECT_EQ(positions(output), c.ring);
        EXPECT_EQ(input.size(), c.left);
    }
}

TEST(ConcaveHull, CloudsWithoutAreaStillEnd) {
    // All points on one line: the box area per point rounds to 0, taken as a cell of 1.
    PointList input = points({{0, 0}, {10, 0}, {5, 0}});
    PointList output;
    ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &input, 1, &output));
    EXPECT_EQ(positions(output), (std::vector<Pos>{{10, 0}, {5, 0}, {0, 0}, {10, 0}}));

    // Many points per square unit round the same way.
    PointList dense;
    for (int i = 0; i < 40; ++i) {
        PushBackNewPoint(&dense, (i % 7) * 0.25, (i / 7) * 0.25);
    }
    ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &dense, 1, &output));
    ASSERT_GE(output.size(), 4u);
    EXPECT_EQ(positions(output).front(), positions(output).back());
}

TEST(ConcaveHull, EmptyAndUnorderablePoints) {
    PointList input;
    PointList output = points({{1, 1}});
    EXPECT_FALSE(ComputeConcaveHull(ConcaveHullParams{}, &input, 1, &output));
    EXPECT_TRUE(output.empty());

    PointList with_nan = points({{0, 0}, {NAN, 1}, {4, 4}, {INFINITY, 2}});
    ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &with_nan, 1, &output));
    EXPECT_EQ(positions(output), (std::vector<Pos>{{4, 4}, {0, 0}, {4, 4}}));
    EXPECT_EQ(with_nan.size(), 2u);
}

TEST(ConcaveHull, CloudByValueGivesTheListsRing) {
    // Unsorted, with a repeat and a point that cannot be ordered; and the same already sorted.
    const std::vector<CQB_Point<double>> clouds[] = {
        {{5, 5}, {10, 10}, {0, 0}, {NAN, 3}, {0, 10}, {10, 0}, {5, 5}},
        {{0, 0}, {0, 10}, {5, 5}, {10, 0}, {10, 10}},
    };
    for (const auto& cloud : clouds) {
        PointList output;
        ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, cloud, 1, &output));
        EXPECT_EQ(positions(output),
                  (std::vector<Pos>{{10, 10}, {5, 5}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}));
    }
    PointList output = points({{1, 1}});
    EXPECT_FALSE(ComputeConcaveHull(ConcaveHullParams{}, std::vector<CQB_Point<double>>{}, 1,
                                    &output));
    EXPECT_TRUE(output.empty());
}

TEST(ConcaveHullGrid, CellsRangesAndRemoval) {
    ConcaveHullGrid grid;
    PointList inner = points({{1, 1}, {25, 3}, {25, 3}, {-5, 45}, {39.9, 39.9}});
    grid.Build(0, inner);
    EXPECT_EQ(grid.CellSize(), 1);
    grid.Build(20, inner);
    EXPECT_EQ(grid.CellSize(), 20);
    ASSERT_NE(grid.CellPoints(1, 0), nullptr);
    EXPECT_EQ(grid.CellPoints(1, 0)->size(), 2u);
    ASSERT_NE(grid.CellPoints(0, 2), nullptr);  // -5 truncates toward zero into column 0
    EXPECT_EQ(grid.CellPoints(5, 5), nullptr);

    // The box touches columns 0..1 and rows 0..1: every point but the one in row 2.
    PointList found = grid.RangePoints({0, 0, 30, 30});
    EXPECT_EQ(found.size(), 4u);

    grid.RemovePoint({25, 3});
    EXPECT_EQ(grid.CellPoints(1, 0)->size(), 1u);
    grid.RemovePoint({25, 3});
    EXPECT_EQ(grid.CellPoints(1, 0), nullptr);
    grid.RemovePoint({7, 7});  // absent: nothing happens
    EXPECT_EQ(grid.RangePoints({-100, -100, 100, 100}).size(), 3u);
}

}  // namespace
