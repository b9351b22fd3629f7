// Concave hull of point clouds and its grid of inner points.
#include "geometry/kit/concave_hull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/system/vector_units.h"

namespace {

using tarnix::geometry::PointList;
using tarnix::geometry::PointRaster;

struct HullPos {
    double x, y;
    bool operator==(const HullPos&) const = default;
};

PointList points(std::initializer_list<HullPos> list) {
    PointList out;
    for (const HullPos& p : list) {
        PushBackNewPoint(&out, p.x, p.y);
    }
    return out;
}

std::vector<HullPos> hull_positions(const PointList& list) {
    std::vector<HullPos> out;
    for (const auto& p : list) {
        out.push_back({p->x, p->y});
    }
    return out;
}

void PrintTo(const HullPos& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

TEST(ConcaveHull, SquareWithItsCentre) {
    struct Case {
        int concavity;
        std::vector<HullPos> ring;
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
        EXPECT_EQ(hull_positions(output), c.ring) << c.concavity;
        // The input is left sorted in descending order.
        EXPECT_EQ(hull_positions(input),
                  (std::vector<HullPos>{{10, 10}, {10, 0}, {5, 5}, {0, 10}, {0, 0}}));
    }
}

TEST(ConcaveHull, DuplicatesAndTinyClouds) {
    struct Case {
        std::vector<HullPos> input;
        std::vector<HullPos> ring;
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
        for (const HullPos& p : c.input) {
            PushBackNewPoint(&input, p.x, p.y);
        }
        PointList output;
        ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &input, 1, &output));
        EXPECT_EQ(hull_positions(output), c.ring);
        EXPECT_EQ(input.size(), c.left);
    }
}

TEST(ConcaveHull, CloudsWithoutAreaStillEnd) {
    // All points on one line: the box area per point rounds to 0, taken as a cell of 1.
    PointList input = points({{0, 0}, {10, 0}, {5, 0}});
    PointList output;
    ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &input, 1, &output));
    EXPECT_EQ(hull_positions(output), (std::vector<HullPos>{{10, 0}, {5, 0}, {0, 0}, {10, 0}}));

    // Many points per square unit round the same way.
    PointList dense;
    for (int i = 0; i < 40; ++i) {
        PushBackNewPoint(&dense, (i % 7) * 0.25, (i / 7) * 0.25);
    }
    ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &dense, 1, &output));
    ASSERT_GE(output.size(), 4u);
    EXPECT_EQ(hull_positions(output).front(), hull_positions(output).back());
}

TEST(ConcaveHull, EmptyAndUnorderablePoints) {
    PointList input;
    PointList output = points({{1, 1}});
    EXPECT_FALSE(ComputeConcaveHull(ConcaveHullParams{}, &input, 1, &output));
    EXPECT_TRUE(output.empty());

    PointList with_nan = points({{0, 0}, {NAN, 1}, {4, 4}, {INFINITY, 2}});
    ASSERT_TRUE(ComputeConcaveHull(ConcaveHullParams{}, &with_nan, 1, &output));
    EXPECT_EQ(hull_positions(output), (std::vector<HullPos>{{4, 4}, {0, 0}, {4, 4}}));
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
        EXPECT_EQ(hull_positions(output),
                  (std::vector<HullPos>{{10, 10}, {5, 5}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}));
    }
    PointList output = points({{1, 1}});
    EXPECT_FALSE(ComputeConcaveHull(ConcaveHullParams{}, std::vector<CQB_Point<double>>{}, 1,
                                    &output));
    EXPECT_TRUE(output.empty());
}

TEST(PointRaster, ZeroBytesByColumn) {
    struct Case {
        int width, height, stride, padding;
    };
    const Case cases[] = {{1, 1, 1, 0},   {64, 64, 1, 0}, {63, 65, 1, 5},  {130, 70, 1, 0},
                          {3, 200, 1, 1}, {70, 9, 3, 2},  {129, 130, 4, 0}};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        const std::size_t row_bytes = std::size_t(c.width) * c.stride + c.padding;
        std::vector<std::uint8_t> bytes(row_bytes * c.height);
        for (auto& b : bytes) {
            const unsigned r = random() % 4;  // zeros, and bytes a zero test could confuse
            b = r == 0 ? 0 : r == 1 ? 0x80 : r == 2 ? 1 : 0xFF;
        }
        // The wide compare of packed bytes gives the baseline's bits.
        for (const bool wide : {false, true}) {
            tarnix::core::AllowWideVectorUnits(wide);
            const PointRaster raster =
                PointRaster::OfZeroBytes(bytes.data(), c.width, c.height, c.stride, row_bytes);
            tarnix::core::AllowWideVectorUnits(true);
            ASSERT_EQ(raster.Width(), c.width);
            ASSERT_EQ(raster.Height(), c.height);
            std::size_t count = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const bool zero =
                        bytes[std::size_t(y) * row_bytes + std::size_t(x) * c.stride] == 0;
                    count += zero;
                    ASSERT_EQ(raster.Has(x, y), zero) << c.width << "x" << c.height << " at "
                                                      << x << ", " << y << (wide ? ", wide" : "");
                }
            }
            EXPECT_EQ(raster.Count(), count);
        }
    }
    const std::uint8_t none[1] = {0};
    EXPECT_EQ(PointRaster::OfZeroBytes(none, 0, 1, 1, 1).Count(), 0u);
    EXPECT_EQ(PointRaster::OfZeroBytes(nullptr, 1, 1, 1, 1).Width(), 0);
}

// The hull searched in the raster is the hull of the same points listed: every ring point in
// the same order, on masks of many kinds, sizes around whole words and cells of several sizes.
TEST(ConcaveHull, RasterGivesTheCloudsRing) {
    using Mask = std::function<bool(int x, int y)>;
    struct Case {
        std::string name;
        int width, height;
        Mask dark;
    };
    std::vector<Case> cases = {
        {"empty", 40, 30, [](int, int) { return false; }},
        {"full", 70, 65, [](int, int) { return true; }},
        {"one pixel", 20, 20, [](int x, int y) { return x == 7 && y == 11; }},
        {"two pixels", 20, 20,
         [](int x, int y) { return (x == 2 && y == 3) || (x == 17 && y == 3); }},
        {"one row", 90, 5, [](int x, int y) { return y == 2 && x > 3; }},
        {"one column", 5, 90, [](int x, int y) { return x == 4 && y % 7 != 3; }},
        {"five lobes", 160, 120,
         [](int x, int y) {
             const double a = std::atan2(y - 60.0, x - 80.0);
             return std::hypot((x - 80.0) / 1.3, y - 60.0) < 45 + 7 * std::sin(5 * a);
         }},
        // Lobes far enough apart that the search passes over runs of empty columns.
        {"five wide lobes", 320, 240,
         [](int x, int y) {
             const double a = std::atan2(y - 120.0, x - 160.0);
             return std::hypot((x - 160.0) / 1.3, y - 120.0) < 90 + 17 * std::sin(5 * a);
         }},
        {"ring with holes", 130, 130,
         [](int x, int y) {
             const double r = std::hypot(x - 65.0, y - 64.0);
             return r < 60 && r >= 25 && std::hypot(x - 65.0, y - 20.0) >= 6;
         }},
        {"thin lines", 150, 100,
         [](int x, int y) { return x == y || x == 149 - y / 2 || (y == 60 && x < 90) || x == 3; }},
        {"letter C", 100, 100,
         [](int x, int y) {
             const double r = std::hypot(x - 50.0, y - 50.0);
             return r < 45 && r >= 25 && !(x > 50 && std::abs(y - 50) < 15);
         }},
    };
    std::mt19937 random(98);
    const double densities[] = {0.02, 0.1, 0.35, 0.7, 0.97};
    for (int i = 0; i < 10; ++i) {
        const int width = 20 + int(random() % 110), height = 20 + int(random() % 80);
        auto field = std::make_shared<std::vector<bool>>(std::size_t(width) * height);
        const double density = densities[i % 5];
        for (std::size_t k = 0; k < field->size(); ++k) {
            (*field)[k] = std::uniform_real_distribution<double>(0, 1)(random) < density;
        }
        cases.push_back({"noise " + std::to_string(i), width, height, [field, width](int x, int y) {
                             return bool((*field)[std::size_t(y) * width + x]);
                         }});
    }
    for (int i = 0; i < 12; ++i) {
        const int width = 30 + int(random() % 100), height = 30 + int(random() % 70);
        struct Disc {
            double x, y, r;
            bool hole;
        };
        auto discs = std::make_shared<std::vector<Disc>>();
        for (int k = 0, n = 1 + int(random() % 6); k < n; ++k) {
            discs->push_back({double(random() % width), double(random() % height),
                              2.0 + random() % 40, k > 0 && random() % 3 == 0});
        }
        cases.push_back({"blobs " + std::to_string(i), width, height, [discs](int x, int y) {
                             bool dark = false;
                             for (const Disc& d : *discs) {
                                 if (std::hypot(x - d.x, y - d.y) < d.r) {
                                     dark = !d.hole;
                                 }
                             }
                             return dark;
                         }});
    }
    ConcaveHullParams params;
    params.angleLimit = std::cos(M_PI / 2);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(std::size_t(c.width) * c.height, 255);
        std::vector<CQB_Point<double>> listed;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (c.dark(x, y)) {
                    bytes[std::size_t(y) * c.width + x] = 0;
                    listed.push_back({double(x), double(y)});
                }
            }
        }
        for (const int concavity : {5, 1}) {
            PointList expected, found;
            const bool listed_ok = ComputeConcaveHull(params, listed, concavity, &expected);
            const bool raster_ok = ComputeConcaveHull(
                params, PointRaster::OfZeroBytes(bytes.data(), c.width, c.height, 1, c.width),
                concavity, &found);
            EXPECT_EQ(raster_ok, listed_ok) << c.name;
            EXPECT_EQ(hull_positions(found), hull_positions(expected))
                << c.name << " concavity " << concavity << ", " << listed.size() << " points";
        }
    }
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
