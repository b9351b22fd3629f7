// Puzzle generator: refused sizes, grid lines, knobs on every piece edge, frames and seeds.
#include "operations/puzzle_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/objects/object.h"
#include "geometry/path/sub_path.h"

namespace {

CQB_VemoPuzzleSettings settings(double width, double height, int columns, int rows,
                                double variance = 0, double radius = 0) {
    CQB_VemoPuzzleSettings s;
    s.width = width;
    s.height = height;
    s.columns = columns;
    s.rows = rows;
    s.horizontalVariance = variance;
    s.verticalVariance = variance;
    s.cornerRadius = radius;
    return s;
}

TEST(PuzzleGenerator, RefusesSizesThatMakeNoPuzzle) {
    struct Case {
        int columns;
        int rows;
    } cases[] = {{1, 0},    {0, 1},       {-2, 3},    {5000, 2},
                 {2, 1001}, {1000, 1000}, {400, 400}, {1000, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns * 10000 + c.rows);
        CQB_VemoPuzzleGenerator generator(1);
        EXPECT_EQ(generator.Generate(settings(100, 100, c.columns, c.rows), 1.0), nullptr);
    }
    CQB_VemoPuzzleGenerator generator(1);
    EXPECT_EQ(generator.Generate(settings(NAN, 100, 2, 2), 1.0), nullptr);
}

TEST(PuzzleGenerator, SubPathsPerGrid) {
    struct Case {
        int columns;
        int rows;
        size_t vertical;
        size_t horizontal;
    } cases[] = {{1, 1, 0, 0}, {3, 2, 2, 1}, {2, 4, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns * 10 + c.rows);
        CQB_VemoPuzzleGenerator generator(7);
        auto shape = generator.Generate(settings(300, 200, c.columns, c.rows, 1), 1.0);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(generator.pieces().verticalLines.size(), c.vertical);
        EXPECT_EQ(generator.pieces().horizontalLines.size(), c.horizontal);
        const auto& subs = shape->path_list.subPaths;
        ASSERT_EQ(subs.size(), 1 + c.vertical + c.horizontal);
        EXPECT_TRUE(subs[0]->closed);
        for (size_t i = 1; i < subs.size(); ++i)
            EXPECT_FALSE(subs[i]->closed);
    }
}

TEST(PuzzleGenerator, GridLinesWithoutVariance) {
    // Cells of 10 / 3 units: the lines truncate to whole units.
    CQB_VemoPuzzleGenerator small(3);
    ASSERT_NE(small.Generate(settings(10, 10, 3, 3), 1.0), nullptr);
    const double expected[] = {3, 6};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(small.pieces().verticalLines[i].front().p0.x, expected[i]);
        EXPECT_EQ(small.pieces().horizontalLines[i].front().p0.y, expected[i]);
    }
    EXPECT_EQ(small.pieces().verticalLines[0].back().p3.y, 10);

    CQB_VemoPuzzleGenerator generator(11);
    ASSERT_NE(generator.Generate(settings(400, 300, 4, 3), 1.0), nullptr);
    const auto& pieces = generator.pieces();
    for (size_t i = 0; i < pieces.verticalLines.size(); ++i) {
        const double x = 100.0 * (i + 1);
        for (size_t s = 0; s < pieces.verticalLines[i].size(); s += 2) {
            const auto& first = pieces.verticalLines[i][s];
            EXPECT_EQ(first.p0.x, x);
            EXPECT_LE(std::fabs(first.p3.x - x), 15.0);
        }
    }
    for (size_t j = 0; j < pieces.horizontalLines.size(); ++j) {
        const double y = 100.0 * (j + 1);
        for (size_t s = 0; s < pieces.horizontalLines[j].size(); s += 2) {
            const auto& first = pieces.horizontalLines[j][s];
            EXPECT_EQ(first.p0.y, y);
            EXPECT_LE(std::fabs(first.p3.y - y), 15.0);
        }
    }
}

// However large the variance, each grid line stays strictly between its neighbours.
TEST(PuzzleGenerator, LargeVarianceKeepsCutLinesApart) {
    struct Case {
        double variance;
        double size;
        int cells;
    } cases[] = {{100, 400, 8}, {4.9, 400, 8}, {1e6, 30, 10}, {100, 12, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variance);
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            CQB_VemoPuzzleGenerator generator(seed);
            ASSERT_NE(
                generator.Generate(settings(c.size, c.size, c.cells, c.cells, c.variance), 1.0),
                nullptr);
            const auto& pieces = generator.pieces();
            double last_x = 0, last_y = 0;
            for (const auto& line : pieces.verticalLines) {
                EXPECT_GT(line.front().p0.x, last_x);
                last_x = line.front().p0.x;
            }
            for (const auto& line : pieces.horizontalLines) {
                EXPECT_GT(line.front().p0.y, last_y);
                last_y = line.front().p0.y;
            }
            EXPECT_LT(last_x, c.size);
            EXPECT_LT(last_y, c.size);
        }
    }
}

TEST(PuzzleGenerator, OneKnobPerPieceEdge) {
    CQB_VemoPuzzleGenerator generator(5);
    ASSERT_NE(generator.Generate(settings(400, 300, 4, 3, 2), 1.0), nullptr);
    const auto& pieces = generator.pieces();
    ASSERT_EQ(pieces.tabbedEdges.size(), 3u + 2u);
    for (size_t e = 0; e < pieces.tabbedEdges.size(); ++e) {
        SCOPED_TRACE(e);
        const bool vertical = e < pieces.verticalLines.size();
        const auto& line = vertical ? pieces.verticalLines[e]
                                    : pieces.horizontalLines[e - pieces.verticalLines.size()];
        const auto& tabbed = pieces.tabbedEdges[e];
        ASSERT_EQ(tabbed.size(), line.size() * 2);
        for (size_t p = 0; p < line.size() / 2; ++p) {
            const auto& s1 = line[2 * p];
            const auto& s2 = line[2 * p + 1];
            const auto& a1 = tabbed[4 * p];
            const auto& k1 = tabbed[4 * p + 1];
            const auto& k2 = tabbed[4 * p + 2];
            const auto& b2 = tabbed[4 * p + 3];
            const auto M = s1.p3;
            // The knob spans the middle half of the edge and reaches 0.3 of a cell across.
            const double quarter = vertical ? (s2.p3.y - s1.p0.y) / 4 : (s2.p3.x - s1.p0.x) / 4;
            if (vertical) {
                EXPECT_NEAR(k1.p0.y, s1.p0.y + quarter, 1e-9);
                EXPECT_NEAR(k2.p3.y, s1.p0.y + 3 * quarter, 1e-9);
                EXPECT_NEAR(std::fabs(k1.p3.x - M.x), 0.3 * generator.cellWidth(), 1e-9);
                EXPECT_EQ(k1.p3.y, M.y);
            } else {
                EXPECT_NEAR(k1.p0.x, s1.p0.x + quarter, 1e-9);
                EXPECT_NEAR(k2.p3.x, s1.p0.x + 3 * quarter, 1e-9);
                EXPECT_NEAR(std::fabs(k1.p3.y - M.y), 0.3 * generator.cellHeight(), 1e-9);
                EXPECT_EQ(k1.p3.x, M.x);
            }
            // The pieces join without gaps.
            EXPECT_EQ(a1.p0.x, s1.p0.x);
            EXPECT_EQ(a1.p3.x, k1.p0.x);
            EXPECT_EQ(k1.p3.x, k2.p0.x);
            EXPECT_EQ(k2.p3.x, b2.p0.x);
            EXPECT_EQ(b2.p3.x, s2.p3.x);
            EXPECT_EQ(b2.p3.y, s2.p3.y);
        }
    }
}

TEST(PuzzleGenerator, FrameCorners) {
    CQB_VemoPuzzleGenerator plain(1);
    auto square = plain.Generate(settings(4, 3, 1, 1, 0, 0), 96.0);
    CQB_VemoPuzzleGenerator rounded(1);
    auto round = rounded.Generate(settings(4, 3, 1, 1, 0, 0.25), 96.0);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(round, nullptr);
    const auto& plainFrame = *square->path_list.subPaths[0];
    const auto& roundFrame = *round->path_list.subPaths[0];
    EXPECT_LE(plainFrame.nodes.size(), 5u);
    EXPECT_GT(roundFrame.nodes.size(), plainFrame.nodes.size());
    // A plain frame has a node right on its corner; a rounded one does not.
    auto hasCorner = [](const CQB_VemoSubPath& sub) {
        for (const auto& node : sub.nodes)
            if (std::fabs(node->x) < 1e-9 && std::fabs(node->y) < 1e-9)
                return true;
        return false;
    };
    EXPECT_TRUE(hasCorner(plainFrame));
    EXPECT_FALSE(hasCorner(roundFrame));
}

TEST(PuzzleGenerator, SeedsRepeatAndDiffer) {
    auto edges = [](std::uint32_t seed) {
        CQB_VemoPuzzleGenerator generator(seed);
        EXPECT_NE(generator.Generate(settings(300, 300, 3, 3, 3), 1.0), nullptr);
        std::vector<double> out;
        for (const auto& edge : generator.pieces().tabbedEdges)
            for (const auto& c : edge)
                for (const auto& p : {c.p0, c.p1, c.p2, c.p3}) {
                    out.push_back(p.x);
                    out.push_back(p.y);
                }
        return out;
    };
    EXPECT_EQ(edges(42), edges(42));
    EXPECT_NE(edges(42), edges(43));
}

}  // namespace
