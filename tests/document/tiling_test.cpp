// The tiling record of a page: reset and copy, the tile grids, fitting to the design, and the
// preview's edits (picking and moving edges, merges, splits and the cut order).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/tiling.h"
#include "document/undo/undo_links.h"
#include "geometry/kit/display_units.h"
#include "tests/document/document_support.h"

namespace {

using Rect = std::array<std::int32_t, 4>;
using Rects = std::vector<Rect>;
using Tile = CQB_VemoTilingData_Tile;

Rects rects(const CQB_VemoTilingSettings& t) {
    Rects out;
    for (const auto& tile : t.tiles) {
        out.push_back({tile->l, tile->t, tile->r, tile->b});
        EXPECT_TRUE(tile->active);
        EXPECT_EQ(tile->owner, &t);
    }
    return out;
}

Rects rects(const std::vector<Tile*>& list) {
    Rects out;
    for (const Tile* tile : list) {
        out.push_back({tile->l, tile->t, tile->r, tile->b});
    }
    return out;
}

void tiling_add(CQB_VemoTilingSettings& t, const Rects& list) {
    for (const Rect& r : list) {
        t.AddTile(r[0], r[1], r[2], r[3]);
    }
}

// A point in display units (inches) that converts back to `units`: half a unit further out keeps
// the truncation off the exact boundary.
double at(std::int32_t units) {
    return (units + (units >= 0 ? 0.5 : -0.5)) / 96.0;
}

// Every test works with inches as the display unit: 96 internal units each.
class Tiling : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(96);
    }
    void TearDown() override { tarnix::geometry::set_display_unit_scale(saved_); }

    double saved_ = 96;
};

class TilingFakeDocument : public tarnix::document::DocumentContext {
public:
    std::uint32_t TakePageId() override { return 1; }
    void DefaultPageName(CQB_WString& out) const override { out.Set(L"Page 1"); }
    void GetTextInsertionPoint(double* x, double* y) const override { *x = *y = 0; }
    void SetTextInsertionPoint(double, double) override {}
    bool GetMediaSize(std::int32_t* w, std::int32_t* h, std::int32_t* o) const override {
        *w = width;
        *h = height;
        *o = orientation;
        return true;
    }
    std::int32_t width = 12000, height = 24000, orientation = 0;
};

TEST_F(Tiling, ResetValues) {
    CQB_VemoTilingSettings t;
    t.col_type = 2;
    t.col_even = 5;
    t.AddTile(0, 0, 1, 1);
    t.edge = std::make_unique<CQB_VemoTileEdge>();
    t.Reset();
    EXPECT_TRUE(t.tiles.empty());
    EXPECT_EQ(t.edge, nullptr);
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

TEST_F(Tiling, BoundsAndTileAtAPoint) {
    CQB_VemoTilingSettings t;
    tiling_add(t, {{10, 20, 110, 70}, {110, 20, 210, 70}, {-5, 70, 210, 95}});
    std::int32_t bounds[4];
    t.GetTilesBounds(bounds);
    EXPECT_EQ((Rect{bounds[0], bounds[1], bounds[2], bounds[3]}), (Rect{-5, 20, 210, 95}));
    struct Case {
        std::int32_t x, y;
        int expected;  // index, -1 for none
    };
    const Case cases[] = {
        {50, 30, 0}, {110, 30, 0},  // a shared side belongs to the first tile in the list
        {111, 30, 1}, {0, 80, 2}, {210, 95, 2}, {211, 95, -1}, {5, 10, -1},
    };
    for (const Case& c : cases) {
        const Tile* found = t.FindTileAt(at(c.x), at(c.y));
        const Tile* expected = c.expected < 0 ? nullptr : t.tiles[c.expected].get();
        EXPECT_EQ(found, expected) << c.x << "," << c.y;
    }
}

TEST_F(Tiling, Grids) {
    struct Case {
        const char* name;
        std::int32_t col_type, col_even;
        double col_fixed;  // display units
        std::int32_t left, width;
        Rects expected;
    };
    const std::vector<Case> cases = {
        {"fixed 100 over 350",
         1,
         1,
         100 / 96.0,
         0,
         350,
         {{0, 0, 100, 10}, {100, 0, 200, 10}, {200, 0, 300, 10}, {300, 0, 350, 10}}},
        // A remainder of 10 units or less goes to the columns; the last ends at the right side.
        {"fixed 100 over 305",
         1,
         1,
         100 / 96.0,
         0,
         305,
         {{0, 0, 101, 10}, {101, 0, 202, 10}, {202, 0, 305, 10}}},
        {"fixed 100 over 311", 1, 1, 100 / 96.0, 0, 311,
         {{0, 0, 100, 10}, {100, 0, 200, 10}, {200, 0, 300, 10}, {300, 0, 311, 10}}},
        {"fixed wider than the area", 1, 1, 1000 / 96.0, 0, 350, {{0, 0, 350, 10}}},
        {"even 3 over 100 from 7",
         0,
         3,
         1,
         7,
         100,
         {{7, 0, 40, 10}, {40, 0, 73, 10}, {73, 0, 107, 10}}},
        {"custom", 2, 7, 1, 0, 100, {{0, 0, 100, 10}}},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings t;
        t.col_type = c.col_type;
        t.col_even = c.col_even;
        t.col_fixed = c.col_fixed;
        t.AddTile(c.left, 0, c.left + c.width, 10);
        EXPECT_TRUE(t.ComputeTileGrid()) << c.name;
        EXPECT_EQ(rects(t), c.expected) << c.name;
    }
}

TEST_F(Tiling, GridOrderIsRowByRowFromTheTop) {
    CQB_VemoTilingSettings t;
    t.col_even = 2;
    t.row_even = 3;
    t.AddTile(0, 0, 10, 10);
    ASSERT_TRUE(t.ComputeTileGrid());
    // Rows of 3, 3 and 4: the last row ends at the bottom.
    const Rects expected = {{0, 0, 5, 3}, {5, 0, 10, 3}, {0, 3, 5, 6},
                            {5, 3, 10, 6}, {0, 6, 5, 10}, {5, 6, 10, 10}};
    EXPECT_EQ(rects(t), expected);
}

TEST_F(Tiling, RowsAndOffsets) {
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

TEST_F(Tiling, NoTilesAndRefusedGrids) {
    CQB_VemoTilingSettings t;
    ASSERT_TRUE(t.ComputeTileGrid());
    EXPECT_EQ(rects(t), (Rects{{0, 0, 0, 0}}));
    t.col_even = 3;
    ASSERT_TRUE(t.ComputeTileGrid());
    EXPECT_EQ(rects(t), (Rects{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));

    // Values that would divide by zero, make no tiles or billions of them leave the tiles.
    struct Case {
        const char* name;
        std::int32_t col_type, col_even;
        double col_fixed;
        std::int32_t width;
    };
    const Case cases[] = {
        {"fixed below one unit", 1, 1, 0.5 / 96, 100},
        {"fixed not a number", 1, 1, std::nan(""), 100},
        {"even 0", 0, 0, 1, 100},
        {"even -3", 0, -3, 1, 100},
        {"even 1001", 0, 1001, 1, 100},
        {"unknown type", 7, 1, 1, 100},
        {"1001 fixed columns", 1, 1, 1 / 96.0, 1001},
        {"1000 columns and a remainder", 1, 1, 2 / 96.0, 2011},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings g;
        g.col_type = c.col_type;
        g.col_even = c.col_even;
        g.col_fixed = c.col_fixed;
        g.AddTile(0, 0, c.width, 10);
        EXPECT_FALSE(g.ComputeTileGrid()) << c.name;
        EXPECT_EQ(rects(g), (Rects{{0, 0, c.width, 10}})) << c.name;
    }
    CQB_VemoTilingSettings most;
    most.col_type = 1;
    most.col_fixed = 1 / 96.0;
    most.AddTile(0, 0, 1000, 10);
    EXPECT_TRUE(most.ComputeTileGrid());
    EXPECT_EQ(most.tiles.size(), 1000u);
    EXPECT_TRUE(CQB_VemoTilingSettings::IsUsableCount(1000));
    EXPECT_FALSE(CQB_VemoTilingSettings::IsUsableCount(1001));
    EXPECT_FALSE(CQB_VemoTilingSettings::IsUsableCount(0));
}

TEST_F(Tiling, SettersKeepTheHeldValueForUnusableOnes) {
    CQB_VemoTilingSettings t;
    t.AddTile(0, 0, 100, 10);
    EXPECT_FALSE(t.SetColEven(0));
    EXPECT_FALSE(t.SetColEven(1001));
    EXPECT_FALSE(t.SetRowEven(-1));
    EXPECT_FALSE(t.SetColFixed(0.5 / 96));
    EXPECT_FALSE(t.SetRowFixed(0));
    EXPECT_FALSE(t.SetColType(3));
    EXPECT_FALSE(t.SetRowType(-1));
    EXPECT_EQ(t.col_even, 1);
    EXPECT_EQ(t.row_even, 1);
    EXPECT_EQ(t.col_fixed, 1.0);
    EXPECT_EQ(t.row_fixed, 1.0);
    EXPECT_EQ(t.col_type, 0);
    EXPECT_EQ(rects(t), (Rects{{0, 0, 100, 10}}));
    // A changed value rebuilds the grid.
    EXPECT_TRUE(t.SetColEven(4));
    EXPECT_EQ(rects(t), (Rects{{0, 0, 25, 10}, {25, 0, 50, 10}, {50, 0, 75, 10}, {75, 0, 100, 10}}));
    EXPECT_TRUE(t.SetColFixed(48 / 96.0));
    EXPECT_TRUE(t.SetColType(1));
    EXPECT_EQ(rects(t), (Rects{{0, 0, 50, 10}, {50, 0, 100, 10}}));
}

TEST_F(Tiling, AssignCopiesEveryValueAndMakesItsOwnActiveTiles) {
    CQB_VemoTilingSettings source;
    source.margin = 0.3;
    source.col_type = 1;
    source.row_type = 2;
    source.col_even = 4;
    source.row_even = 5;
    source.col_fixed = 2.5;
    source.row_fixed = 3.5;
    source.col_overlap = true;
    source.row_overlap = true;
    source.col_overlap_inch = 0.25;
    source.row_overlap_inch = 0.125;
    tiling_add(source, {{0, 0, 10, 20}, {10, 0, 30, 20}});
    source.tiles[1]->active = false;

    CQB_VemoTilingSettings copy;
    copy.AddTile(5, 5, 6, 6);
    copy.edge = std::make_unique<CQB_VemoTileEdge>();
    copy.Assign(source);
    EXPECT_EQ(copy.edge, nullptr);
    EXPECT_EQ(copy.margin, 0.3);
    EXPECT_EQ(copy.col_type, 1);
    EXPECT_EQ(copy.row_type, 2);
    EXPECT_EQ(copy.col_even, 4);
    EXPECT_EQ(copy.row_even, 5);
    EXPECT_EQ(copy.col_fixed, 2.5);
    EXPECT_EQ(copy.row_fixed, 3.5);
    EXPECT_TRUE(copy.col_overlap);
    EXPECT_TRUE(copy.row_overlap);
    EXPECT_EQ(copy.col_overlap_inch, 0.25);
    EXPECT_EQ(copy.row_overlap_inch, 0.125);
    EXPECT_EQ(rects(copy), (Rects{{0, 0, 10, 20}, {10, 0, 30, 20}}));
    EXPECT_NE(copy.tiles[0].get(), source.tiles[0].get());

    copy.Assign(copy);
    EXPECT_EQ(copy.tiles.size(), 2u);
}

TEST_F(Tiling, ReplaceAndClear) {
    CQB_VemoTilingSettings t;
    tiling_add(t, {{0, 0, 1, 1}, {1, 1, 2, 2}});
    const std::int32_t rect[4] = {3, 4, 50, 60};
    t.ReplaceWithSingleTile(rect);
    EXPECT_EQ(rects(t), (Rects{{3, 4, 50, 60}}));
    t.edge = std::make_unique<CQB_VemoTileEdge>();
    t.ClearTiles();
    EXPECT_TRUE(t.tiles.empty());
    EXPECT_EQ(t.tiles.capacity(), 0u);
    EXPECT_EQ(t.edge, nullptr);
}

TEST_F(Tiling, FitTilesToPageFollowsTheDesign) {
    struct Case {
        const char* name;
        double margin;  // display units
        Rects tiles;
        tarnix::geometry::Box design;
        Rects expected;
    };
    const std::vector<Case> cases = {
        {"moved by 20, same size",
         0,
         {{0, 0, 50, 100}, {50, 0, 100, 100}},
         {20, 0, 120, 100},
         {{20, 0, 70, 100}, {70, 0, 120, 100}}},
        {"moved by 20 and 4 wider",
         0,
         {{0, 0, 50, 100}, {50, 0, 100, 100}},
         {20, 0, 124, 100},
         {{20, 0, 70, 100}, {70, 0, 120, 100}}},
        {"right side out by 4", 0, {{0, 0, 50, 100}, {50, 0, 100, 100}}, {0, 0, 104, 100},
         {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {"right side out by 5", 0, {{0, 0, 50, 100}, {50, 0, 100, 100}}, {0, 0, 105, 100},
         {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {"right side out by 6", 0, {{0, 0, 50, 100}, {50, 0, 100, 100}}, {0, 0, 106, 100},
         {{0, 0, 106, 100}}},
        {"no tiles, margin of a quarter", 0.25, {}, {10, 10, 50, 60}, {{-14, -14, 74, 84}}},
        {"sides rounded half away from zero", 0, {}, {10.5, -2.5, 50.4, 60.5},
         {{11, -3, 50, 61}}},
    };
    for (const Case& c : cases) {
        TilingFakeDocument document;
        CQB_VemoPage page(&document);
        page.GetRoot()->bounds = c.design;
        CQB_VemoTilingSettings t;
        t.margin = c.margin;
        tiling_add(t, c.tiles);
        EXPECT_TRUE(t.FitTilesToPage(&page)) << c.name;
        EXPECT_EQ(rects(t), c.expected) << c.name;
        EXPECT_EQ(t.margin, c.margin) << c.name;
    }
    CQB_VemoTilingSettings t;
    EXPECT_FALSE(t.FitTilesToPage(nullptr));
}

TEST_F(Tiling, AnEmptyPageIsTiledOverTheMedia) {
    struct Case {
        std::int32_t orientation;
        double margin;
        Rects first;
        Rect media;
    };
    // 12 by 24 inches; landscape exchanges them. The margin is used once, then set to 0.
    const Case cases[] = {
        {0, 0, {{0, 0, 1152, 2304}}, {0, 0, 1152, 2304}},
        {1, 0, {{0, 0, 2304, 1152}}, {0, 0, 2304, 1152}},
        {0, 0.25, {{-24, -24, 1176, 2328}}, {0, 0, 1152, 2304}},
    };
    for (const Case& c : cases) {
        TilingFakeDocument document;
        document.orientation = c.orientation;
        CQB_VemoPage page(&document);
        CQB_VemoTilingSettings t;
        t.margin = c.margin;
        EXPECT_TRUE(t.FitTilesToPage(&page));
        EXPECT_EQ(rects(t), c.first) << c.orientation << " " << c.margin;
        EXPECT_EQ(t.margin, 0.0);
        EXPECT_TRUE(t.FitTilesToPage(&page));
        EXPECT_EQ(rects(t), (Rects{c.media})) << c.orientation << " " << c.margin;
    }
}

class TilingDocument : public tarnix::test::DocumentTest {};

TEST_F(TilingDocument, TheDocumentGivesItsMediaSizeAndOrientation) {
    tarnix::geometry::set_display_unit_scale(96);
    CQB_VemoDocument document;
    ASSERT_TRUE(document.SetMediaSizeThousandths(12000, 24000));
    document.orientation = CQB_VemoDocument::kHorizontal;
    CQB_VemoPage page(&document);
    CQB_VemoTilingSettings t;
    // The reset margin of 0.1 inch is 9 units for this fit, and 0 afterwards.
    ASSERT_TRUE(t.FitTilesToPage(&page));
    EXPECT_EQ(rects(t), (Rects{{-9, -9, 1161, 2313}}));
    EXPECT_EQ(t.margin, 0.0);
    document.orientation = CQB_VemoDocument::kVertical;
    t.ClearTiles();
    ASSERT_TRUE(t.FitTilesToPage(&page));
    EXPECT_EQ(rects(t), (Rects{{0, 0, 2304, 1152}}));
}

// A 2 x 2 grid over 0, 0 to 200, 100.
void grid(CQB_VemoTilingSettings& t) {
    tiling_add(t, {{0, 0, 100, 50}, {100, 0, 200, 50}, {0, 50, 100, 100}, {100, 50, 200, 100}});
}

struct EdgeLists {
    std::int32_t kind;
    Rects left, right, upper, lower;
};

void expect_edge(const CQB_VemoTileEdge* edge, const EdgeLists& e, const char* name) {
    ASSERT_NE(edge, nullptr) << name;
    EXPECT_EQ(edge->kind, e.kind) << name;
    EXPECT_EQ(rects(edge->left), e.left) << name;
    EXPECT_EQ(rects(edge->right), e.right) << name;
    EXPECT_EQ(rects(edge->upper), e.upper) << name;
    EXPECT_EQ(rects(edge->lower), e.lower) << name;
}

TEST_F(Tiling, FindEdgeAtPicksSidesCloserThanFiveUnits) {
    struct Case {
        const char* name;
        std::int32_t x, y;
        std::uint32_t flags;
        bool found;
        EdgeLists edge;
    };
    const std::vector<Case> cases = {
        {"5 units from a side", 20, 55, 1, false, {}},
        {"5 units left of an inner side", 95, 20, 1, false, {}},
        {"4 units: the whole inner line",
         20,
         54,
         1,
         true,
         {1, {}, {}, {{0, 0, 100, 50}, {100, 0, 200, 50}}, {{0, 50, 100, 100}, {100, 50, 200, 100}}}},
        {"single inner edge", 20, 54, 2, true, {2, {}, {}, {{0, 0, 100, 50}}, {{0, 50, 100, 100}}}},
        {"a vertical request on a horizontal side", 20, 54, 8, true,
         {2, {}, {}, {{0, 0, 100, 50}}, {{0, 50, 100, 100}}}},
        {"the outer top", 20, 2, 2, true, {1, {}, {}, {}, {{0, 0, 100, 50}, {100, 0, 200, 50}}}},
        {"the outer right", 203, 60, 2, true,
         {4, {{100, 0, 200, 50}, {100, 50, 200, 100}}, {}, {}, {}}},
        {"whole vertical line from flag 1",
         98,
         20,
         1,
         true,
         {4, {{0, 0, 100, 50}, {0, 50, 100, 100}}, {{100, 0, 200, 50}, {100, 50, 200, 100}}, {}, {}}},
        {"single vertical edge", 98, 20, 2, true, {8, {{0, 0, 100, 50}}, {{100, 0, 200, 50}}, {}, {}}},
        {"outside every tile", 300, 300, 1, false, {}},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings t;
        grid(t);
        const std::unique_ptr<CQB_VemoTileEdge> edge = t.FindEdgeAt(at(c.x), at(c.y), c.flags);
        if (!c.found) {
            EXPECT_EQ(edge, nullptr) << c.name;
            continue;
        }
        expect_edge(edge.get(), c.edge, c.name);
    }
}

TEST_F(Tiling, FindEdgeTakesTheLineTheCommonSpanOrTheLeastGroup) {
    // Top row A, B, C; bottom row D (under A and B) and E; F spans both rows on the right.
    const Rects staggered = {{0, 0, 100, 50},   {100, 0, 200, 50}, {200, 0, 300, 50},
                             {0, 50, 200, 100}, {200, 50, 300, 100}};
    const Rect f = {300, 0, 400, 100};
    struct Case {
        const char* name;
        bool with_f;
        std::uint32_t flags;
        EdgeLists edge;
    };
    const std::vector<Case> cases = {
        {"whole line over the tiled width",
         false,
         1,
         {1, {}, {}, {staggered[0], staggered[1], staggered[2]}, {staggered[3], staggered[4]}}},
        {"common span when the line stops short",
         true,
         1,
         {1, {}, {}, {staggered[0], staggered[1], staggered[2]}, {staggered[3], staggered[4]}}},
        {"single edge grown until both sides end together",
         true,
         2,
         {2, {}, {}, {staggered[0], staggered[1]}, {staggered[3]}}},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings t;
        tiling_add(t, staggered);
        if (c.with_f) {
            tiling_add(t, {f});
        }
        const auto edge = t.FindEdge(t.tiles[0].get(), CQB_VemoTilingSettings::kSideBottom, c.flags);
        expect_edge(edge.get(), c.edge, c.name);
        EXPECT_TRUE(edge->IsValid()) << c.name;
    }

    // A hole between the tiles above: no gap-free line along the side.
    CQB_VemoTilingSettings holed;
    tiling_add(holed, {{0, 50, 300, 100}, {0, 0, 100, 50}, {200, 0, 300, 50}});
    EXPECT_EQ(holed.FindEdge(holed.tiles[0].get(), CQB_VemoTilingSettings::kSideTop, 2), nullptr);
    // The tile below starts inside the tile: no group can start where it starts.
    CQB_VemoTilingSettings offset;
    tiling_add(offset, {{0, 0, 100, 50}, {50, 50, 150, 100}});
    EXPECT_EQ(offset.FindEdge(offset.tiles[0].get(), CQB_VemoTilingSettings::kSideBottom, 2),
              nullptr);
    // A tile that is not the record's.
    Tile stranger;
    EXPECT_EQ(offset.FindEdge(&stranger, CQB_VemoTilingSettings::kSideBottom, 2), nullptr);
}

TEST_F(Tiling, TileEdgeListsSkipNullsAndRepeatsAndWidenTheirBox) {
    Tile a{0, 0, 10, 20};
    Tile b{10, -5, 30, 20};
    CQB_VemoTileEdge edge;
    edge.kind = CQB_VemoTileEdge::kHorizontalSingle;
    edge.AddUpper(nullptr);
    EXPECT_EQ(edge.upper_box.x2, 0);
    edge.AddUpper(&a);
    edge.AddUpper(&b);
    edge.AddUpper(&a);
    EXPECT_EQ(edge.upper.size(), 2u);
    EXPECT_EQ((Rect{edge.upper_box.x1, edge.upper_box.y1, edge.upper_box.x2, edge.upper_box.y2}),
              (Rect{0, -5, 30, 20}));
    EXPECT_FALSE(edge.IsValid());
    edge.AddLower(&a);
    EXPECT_TRUE(edge.IsValid());
    edge.kind = CQB_VemoTileEdge::kVerticalLine;
    EXPECT_FALSE(edge.IsValid());
}

TEST_F(Tiling, MoveEdgeStaysBetweenTheFarSides) {
    struct Case {
        const char* name;
        std::int32_t pick_x, pick_y;
        std::uint32_t flags;
        std::int32_t custom;  // 1 when both types are custom before the move
        std::int32_t to_x, to_y;
        bool moved;
        Rects expected;
        std::int32_t type_after;
    };
    const Rects start = {{0, 0, 100, 50}, {100, 0, 200, 50}, {0, 50, 100, 100}, {100, 50, 200, 100}};
    const std::vector<Case> cases = {
        {"single inner edge down", 20, 52, 2, 0, 0, 70, true,
         {{0, 0, 100, 70}, {100, 0, 200, 50}, {0, 70, 100, 100}, {100, 50, 200, 100}}, 2},
        {"inner edge onto the bottom of the tiles below", 20, 52, 2, 0, 0, 100, false, start, 0},
        {"inner edge onto the top of the tiles above", 20, 52, 2, 0, 0, 0, false, start, 0},
        {"inner edge beyond the tiles below", 20, 52, 1, 0, 0, 150, false, start, 0},
        {"whole vertical line right", 98, 20, 1, 0, 150, 0, true,
         {{0, 0, 150, 50}, {150, 0, 200, 50}, {0, 50, 150, 100}, {150, 50, 200, 100}}, 2},
        {"vertical line beyond the right tiles", 98, 20, 1, 0, 250, 0, false, start, 0},
        {"outer top of an even grid regrows it", 20, 2, 1, 0, 0, -20, true,
         {{0, -20, 100, 40}, {100, -20, 200, 40}, {0, 40, 100, 100}, {100, 40, 200, 100}}, 0},
        {"outer top dragged below the bottom swaps the sides", 20, 2, 1, 0, 0, 150, true,
         {{0, 100, 100, 125}, {100, 100, 200, 125}, {0, 125, 100, 150}, {100, 125, 200, 150}}, 0},
        {"outer top of a custom grid", 20, 2, 1, 1, 0, -20, true,
         {{0, -20, 100, 50}, {100, -20, 200, 50}, {0, 50, 100, 100}, {100, 50, 200, 100}}, 2},
        {"outer top of a custom grid past its tiles", 20, 2, 1, 1, 0, 60, false, start, 2},
        {"outer left of a custom grid", 2, 20, 1, 1, 30, 0, true,
         {{30, 0, 100, 50}, {100, 0, 200, 50}, {30, 50, 100, 100}, {100, 50, 200, 100}}, 2},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings t;
        t.col_even = 2;
        t.row_even = 2;
        if (c.custom != 0) {
            t.col_type = t.row_type = 2;
        }
        tiling_add(t, start);
        t.edge = t.FindEdgeAt(at(c.pick_x), at(c.pick_y), c.flags);
        ASSERT_NE(t.edge, nullptr) << c.name;
        EXPECT_EQ(t.MoveEdge(*t.edge, at(c.to_x), at(c.to_y)), c.moved) << c.name;
        EXPECT_EQ(rects(t), c.expected) << c.name;
        EXPECT_EQ(t.col_type, c.type_after) << c.name;
        EXPECT_EQ(t.row_type, c.type_after) << c.name;
    }

    // An edge of another record's tiles, or of none, moves nothing.
    CQB_VemoTilingSettings mine;
    CQB_VemoTilingSettings other;
    grid(mine);
    grid(other);
    const auto edge = other.FindEdgeAt(at(20), at(52), 2);
    ASSERT_NE(edge, nullptr);
    EXPECT_FALSE(mine.MoveEdge(*edge, at(0), at(70)));
    EXPECT_FALSE(mine.MoveEdge(CQB_VemoTileEdge{}, at(0), at(70)));
    EXPECT_EQ(rects(mine), rects(other));
}

TEST_F(Tiling, MergeTileFallsThroughTheSidesInOrder) {
    struct Case {
        const char* name;
        Rects tiles;  // the first is merged
        bool merged;
        Rects expected;
    };
    const std::vector<Case> cases = {
        {"above",
         {{0, 50, 100, 100}, {0, 0, 100, 50}, {100, 0, 200, 100}},
         true,
         {{0, 0, 100, 100}, {100, 0, 200, 100}}},
        {"above two that span it",
         {{0, 50, 100, 100}, {0, 0, 40, 50}, {40, 0, 100, 50}},
         true,
         {{0, 0, 40, 100}, {40, 0, 100, 100}}},
        {"above too wide, so below",
         {{0, 50, 100, 100}, {0, 0, 150, 50}, {100, 50, 150, 100}, {0, 100, 100, 150}},
         true,
         {{0, 0, 150, 50}, {100, 50, 150, 100}, {0, 50, 100, 150}}},
        {"nothing above, below too wide, so left",
         {{100, 0, 200, 100}, {50, 100, 250, 150}, {0, 0, 100, 100}},
         true,
         {{50, 100, 250, 150}, {0, 0, 200, 100}}},
        {"below too wide, nothing left, so right",
         {{0, 0, 100, 100}, {0, 100, 150, 150}, {100, 0, 200, 50}, {100, 50, 200, 100}},
         true,
         {{0, 100, 150, 150}, {0, 0, 200, 50}, {0, 50, 200, 100}}},
        {"no side fits",
         {{0, 0, 100, 100}, {100, 50, 200, 150}},
         false,
         {{0, 0, 100, 100}, {100, 50, 200, 150}}},
        {"a hole between the tiles above",
         {{0, 50, 300, 100}, {0, 0, 100, 50}, {200, 0, 300, 50}},
         false,
         {{0, 50, 300, 100}, {0, 0, 100, 50}, {200, 0, 300, 50}}},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings t;
        tiling_add(t, c.tiles);
        EXPECT_EQ(t.MergeTile(t.tiles[0].get()), c.merged) << c.name;
        EXPECT_EQ(rects(t), c.expected) << c.name;
        EXPECT_EQ(t.col_type, c.merged ? 2 : 0) << c.name;
        EXPECT_EQ(t.row_type, c.merged ? 2 : 0) << c.name;
    }
    CQB_VemoTilingSettings t;
    Tile stranger;
    EXPECT_FALSE(t.MergeTile(&stranger));
    EXPECT_FALSE(t.MergeTile(nullptr));
}

TEST_F(Tiling, SplitsReplaceTilesInPlace) {
    const Rects start = {{0, 0, 100, 100}, {100, 0, 200, 100}, {0, 100, 200, 200}};
    enum Kind { kAllY, kOneY, kAllX, kOneX };
    struct Case {
        const char* name;
        Kind kind;
        std::int32_t x, y;
        bool split;
        Rects expected;
    };
    const std::vector<Case> cases = {
        {"all across y = 40", kAllY, 0, 40, true,
         {{0, 0, 100, 40}, {0, 40, 100, 100}, {100, 0, 200, 40}, {100, 40, 200, 100},
          {0, 100, 200, 200}}},
        {"all across y = 300", kAllY, 0, 300, false, start},
        {"one at 150, 40", kOneY, 150, 40, true,
         {{0, 0, 100, 100}, {100, 0, 200, 40}, {100, 40, 200, 100}, {0, 100, 200, 200}}},
        {"one outside", kOneY, 250, 40, false, start},
        {"all across x = 50", kAllX, 50, 0, true,
         {{0, 0, 50, 100}, {50, 0, 100, 100}, {100, 0, 200, 100}, {0, 100, 50, 200},
          {50, 100, 200, 200}}},
        {"one at 150, 150", kOneX, 150, 150, true,
         {{0, 0, 100, 100}, {100, 0, 200, 100}, {0, 100, 150, 200}, {150, 100, 200, 200}}},
        {"all across x = -10", kAllX, -10, 0, false, start},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings t;
        tiling_add(t, start);
        for (auto& tile : t.tiles) {
            tile->active = false;
        }
        bool result = false;
        switch (c.kind) {
            case kAllY:
                result = t.SplitTilesAtY(at(c.y));
                break;
            case kOneY:
                result = t.SplitTileAtY(at(c.x), at(c.y));
                break;
            case kAllX:
                result = t.SplitTilesAtX(at(c.x));
                break;
            case kOneX:
                result = t.SplitTileAtX(at(c.x), at(c.y));
                break;
        }
        EXPECT_EQ(result, c.split) << c.name;
        Rects got;
        for (const auto& tile : t.tiles) {
            got.push_back({tile->l, tile->t, tile->r, tile->b});
            EXPECT_EQ(tile->owner, &t);
        }
        EXPECT_EQ(got, c.expected) << c.name;
        // The new halves are active; the tiles left alone keep their state.
        std::size_t active = 0;
        for (const auto& tile : t.tiles) {
            active += tile->active ? 1 : 0;
        }
        EXPECT_EQ(active, c.split ? 2 * (c.expected.size() - start.size()) : 0u) << c.name;
    }
}

TEST_F(Tiling, MoveTileReinsertsBeforeTheTarget) {
    struct Case {
        std::int32_t from, to;
        bool result;
        std::vector<std::int32_t> order;  // the tiles' original indices
    };
    const Case cases[] = {
        {2, 5, true, {0, 1, 3, 4, 2, 5, 6}},
        {5, 2, true, {0, 1, 5, 2, 3, 4, 6}},
        {3, 3, true, {0, 1, 2, 3, 4, 5, 6}},
        {0, 7, true, {1, 2, 3, 4, 5, 6, 0}},
        {0, 100, true, {1, 2, 3, 4, 5, 6, 0}},
        {6, -4, true, {6, 0, 1, 2, 3, 4, 5}},
        {1, 0, true, {1, 0, 2, 3, 4, 5, 6}},
        {0, 1, true, {0, 1, 2, 3, 4, 5, 6}},
        {-1, 2, false, {0, 1, 2, 3, 4, 5, 6}},
        {7, 2, false, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        CQB_VemoTilingSettings t;
        for (std::int32_t i = 0; i < 7; ++i) {
            t.AddTile(i, 0, i + 1, 1);
        }
        EXPECT_EQ(t.MoveTile(c.from, c.to), c.result) << c.from << "->" << c.to;
        std::vector<std::int32_t> order;
        for (const auto& tile : t.tiles) {
            order.push_back(tile->l);
        }
        EXPECT_EQ(order, c.order) << c.from << "->" << c.to;
    }
}

}  // namespace
