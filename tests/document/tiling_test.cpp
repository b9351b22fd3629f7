// The tiling record of a page: its reset values and the even, fixed and custom tile grids.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "document/page/tiling.h"

namespace {

using Rects = std::vector<std::array<std::int32_t, 4>>;

Rects rects(const CQB_VemoTilingSettings& t) {
    Rects out;
    for (const auto& tile : t.tiles) {
        out.push_back({tile->l, tile->t, tile->r, tile->b});
        EXPECT_TRUE(tile->active);
        EXPECT_EQ(tile->owner, &t);
    }
    return out;
}

TEST(TilingSettings, ResetValues) {
    CQB_VemoTilingSettings t;
    t.col_type = 2;
    t.col_even = 5;
    t.AddTile(0, 0, 1, 1);
    t.Reset();
    EXPECT_TRUE(t.tiles.empty());
    EXPECT_EQ(t.margin, 0.1);
    EXPECT_EQ(t.col_type, 0);
    EXPECT_EQ(t.row_type, 0);
    EXPECT_EQ(t.col_even, 1);
    EXPECT_EQ(t.row_even, 1);
    EXPECT_EQ(t.col_fixed, 1.0);
    EXPECT_EQ(t.row_fixed, 1.0);
    EXPECT_FALSE(t.col_overlap);
    EXPECT_FALSE(t.row_overlap);
    std::int32_t bounds[4] = {9, 9, 9, 9};
    t.GetTilesBounds(bounds);
    EXPECT_EQ(bounds[0] | bounds[1] | bounds[2] | bounds[3], 0);
}

TEST(TilingSettings, Grids) {
    struct Case {
        const char* name;
        std::int32_t col_type, col_even;
        double col_fixed;  // display units (1/96 of them is one internal unit)
        std::int32_t width;
        Rects expected;
    };
    const std::vector<Case> cases = {
        {"fixed 100 over 350",
         1,
         1,
         100 / 96.0,
         350,
         {{0, 0, 100, 10}, {100, 0, 200, 10}, {200, 0, 300, 10}, {300, 0, 350, 10}}},
        {"fixed 100 over 305",
         1,
         1,
         100 / 96.0,
         305,
         {{0, 0, 101, 10}, {101, 0, 202, 10}, {202, 0, 303, 10}}},
        {"fixed wider than the area", 1, 1, 1000 / 96.0, 350, {{0, 0, 350, 10}}},
        {"even 3 over 100", 0, 3, 1, 100, {{0, 0, 33, 10}, {33, 0, 66, 10}, {66, 0, 99, 10}}},
        {"custom", 2, 7, 1, 100, {{0, 0, 100, 10}}},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings t;
        t.col_type = c.col_type;
        t.col_even = c.col_even;
        t.col_fixed = c.col_fixed;
        t.AddTile(0, 0, c.width, 10);
        EXPECT_TRUE(t.ComputeTileGrid()) << c.name;
        EXPECT_EQ(rects(t), c.expected) << c.name;
    }
}

TEST(TilingSettings, RowsAndOffsets) {
    CQB_VemoTilingSettings t;
    t.row_type = 1;
    t.row_fixed = 40 / 96.0;
    t.col_even = 2;
    t.AddTile(10, 5, 30, 20);
    t.AddTile(30, 20, 50, 105);
    ASSERT_TRUE(t.ComputeTileGrid());
    // Area 10,5 to 50,105: rows of 40 and a remainder row of 20, columns of 20.
    const Rects expected = {{10, 5, 30, 45},  {30, 5, 50, 45},   {10, 45, 30, 85},
                            {30, 45, 50, 85}, {10, 85, 30, 105}, {30, 85, 50, 105}};
    EXPECT_EQ(rects(t), expected);
}

TEST(TilingSettings, NoTilesAndRefusedGrids) {
    CQB_VemoTilingSettings t;
    ASSERT_TRUE(t.ComputeTileGrid());
    EXPECT_EQ(rects(t), (Rects{{0, 0, 0, 0}}));
    // A fixed size below one unit, and a grid beyond the cap, leave the tiles.
    t.col_type = 1;
    t.col_fixed = 0.5 / 96;
    EXPECT_FALSE(t.ComputeTileGrid());
    EXPECT_EQ(t.tiles.size(), 1u);
    t.col_fixed = 1 / 96.0;
    t.tiles.clear();
    t.AddTile(0, 0, 1000000, 10);
    EXPECT_FALSE(t.ComputeTileGrid());
    EXPECT_EQ(t.tiles.size(), 1u);
    EXPECT_TRUE(CQB_VemoTilingSettings::IsUsableCount(1000));
    EXPECT_FALSE(CQB_VemoTilingSettings::IsUsableCount(1001));
    EXPECT_FALSE(CQB_VemoTilingSettings::IsUsableCount(0));
}

}  // namespace
