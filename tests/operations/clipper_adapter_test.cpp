// The Clipper adapter: grid rounding, conversion of outlines, unions, two-object modes, offsets.
#include "operations/clipper_adapter.h"

#include <gtest/gtest.h>

#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

TEST(ClipperAdapter, RoundsHalfAwayFromZeroOntoTheGrid) {
    struct Case {
        double internal;
        ClipperLib::cInt grid;
    };
    const Case cases[] = {
        {0.125, 13},  {-0.125, -13}, {0.025, 3},     {-0.025, -3},
        {1.234, 123}, {0.0, 0},      {-1.236, -124},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(round_to_grid(c.internal), c.grid) << c.internal;
    }
}

TEST(ClipperAdapter, ConvertsNestedSquaresAndDropsHolesUnderBlackout) {
    auto framed = framed_shape(0, 0, 10, 10, 2);
    IntPolygons closed, open;
    CQB_VemoClipperOptions options;
    ClipperConvertObject(framed.get(), &closed, &open, options);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_TRUE(open.empty());
    // The square's closing point repeats its start and is left off.
    EXPECT_EQ(closed[0].size(), 4u);
    EXPECT_EQ(closed[0][2], ClipperLib::IntPoint(1000, 1000));
    EXPECT_DOUBLE_EQ(area_of(framed.get()), 100.0 - 36.0);

    framed->style = kStyleBlackout;
    closed.clear();
    ClipperConvertObject(framed.get(), &closed, &open, options);
    EXPECT_EQ(closed.size(), 1u);
}

TEST(ClipperAdapter, EachOperandIsNormalisedBeforeTheUnion) {
    // A bow-tie outline fills two triangles of 25; a square drawn the other way round fills 100.
    auto bow_tie = line_shape(0, 0, 10, 10);
    bow_tie->path_list.subPaths[0]->LineTo(10, 0);
    bow_tie->path_list.subPaths[0]->LineTo(0, 10);
    bow_tie->path_list.subPaths[0]->Close();
    auto reversed = line_shape(20, 0, 20, 10);
    reversed->path_list.subPaths[0]->LineTo(30, 10);
    reversed->path_list.subPaths[0]->LineTo(30, 0);
    reversed->path_list.subPaths[0]->Close();
    auto square = square_shape(25, 0, 35, 10);
    CQB_VemoClipperOptions options;
    auto shape = ClipperMergeObjects({bow_tie.get(), reversed.get(), square.get()}, options);
    ASSERT_TRUE(shape);
    EXPECT_NEAR(area_of(shape.get()), 50 + 150, 1e-9);
}

TEST(ClipperAdapter, UnionOfASquareWithOneInsideItIsTheOuterSquare) {
    auto outer = square_shape(0, 0, 10, 10);
    auto inner = square_shape(2, 2, 8, 8);
    CQB_VemoClipperOptions options;
    auto shape = ClipperMergeObjects({outer.get(), inner.get()}, options);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->path_list.subPaths.size(), 1u);
    EXPECT_EQ(closed_count(*shape), 1);
    EXPECT_DOUBLE_EQ(area_of(shape.get()), 100.0);
    EXPECT_FALSE(ClipperMergeObjects({outer.get()}, options));
}

TEST(ClipperAdapter, UnionOfSeveralObjectsKeepsHolesTheOthersLeaveOpen) {
    // A frame of 30 with a hole of 10, a square of 6 inside the hole, a square reaching out.
    auto frame = framed_shape(0, 0, 30, 30, 10);
    auto island = square_shape(12, 12, 18, 18);
    auto reach = square_shape(25, 0, 40, 10);
    CQB_VemoClipperOptions options;
    auto shape = ClipperMergeObjects({frame.get(), island.get(), reach.get()}, options);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->path_list.subPaths.size(), 3u);
    EXPECT_NEAR(area_of(shape.get()), 800 + 36 + 100, 1e-9);
}

TEST(ClipperAdapter, TwoObjectModesGiveTheirAreas) {
    // Squares of 10 overlapping in a 5 by 5 corner.
    struct Case {
        int mode;
        double area;
    };
    const Case cases[] = {{0, 175}, {1, 25}, {2, 75}, {3, 75}, {4, 150}, {6, 75}, {9, 0}};
    for (const Case& c : cases) {
        auto a = square_shape(0, 0, 10, 10);
        auto b = square_shape(5, 5, 15, 15);
        CQB_VemoClipperOptions options;
        auto shape = ClipperBooleanTwo(a.get(), b.get(), c.mode, options);
        ASSERT_TRUE(shape) << c.mode;
        EXPECT_NEAR(area_of(shape.get()), c.area, 1e-9) << c.mode;
    }
    CQB_VemoClipperOptions options;
    auto a = square_shape(0, 0, 10, 10);
    EXPECT_FALSE(ClipperBooleanTwo(a.get(), nullptr, 1, options));
}

TEST(ClipperAdapter, OutlineLinesOutsideACircleComeBackOpen) {
    auto circle = circle_shape(0, 0, 10);
    auto line = line_shape(-20, 0, 20, 0);
    for (bool closed_line : {false, true}) {
        if (closed_line) {
            line = square_shape(-20, -1, 20, 1);
        }
        CQB_VemoClipperOptions options;
        auto shape = ClipperBooleanTwo(circle.get(), line.get(), 5, options);
        ASSERT_TRUE(shape);
        EXPECT_EQ(closed_count(*shape), 0);
        // The straight line leaves two pieces; the thin square's outline, opened at its left
        // corner, leaves its right end and its left end in two.
        EXPECT_EQ(open_count(*shape), closed_line ? 3 : 2);
        for (const auto& sub_path : shape->path_list.subPaths) {
            for (const auto& node : sub_path->nodes) {
                // The flattened circle lies within 0.4 inside the true one.
                EXPECT_GE(std::hypot(node->x, node->y), 9.6);
            }
        }
    }
}

TEST(ClipperAdapter, IntersectionOfOpenOutlinesKeepsTheirInsideParts) {
    auto line = line_shape(-20, 5, 20, 5);
    auto square = square_shape(0, 0, 10, 10);
    CQB_VemoClipperOptions options;
    auto shape = ClipperBooleanTwo(line.get(), square.get(), 1, options);
    ASSERT_TRUE(shape);
    EXPECT_EQ(closed_count(*shape), 0);
    ASSERT_EQ(open_count(*shape), 1);
    const auto& nodes = shape->path_list.subPaths[0]->nodes;
    EXPECT_DOUBLE_EQ(std::min(nodes.front()->x, nodes.back()->x), 0);
    EXPECT_DOUBLE_EQ(std::max(nodes.front()->x, nodes.back()->x), 10);
}

TEST(ClipperAdapter, OffsetWithTheOppositeOffsetGivesBothSquares) {
    auto square = square_shape(0, 0, 10, 10);
    CQB_VemoClipperOptions options;
    options.offsetDistance = 1;
    options.offsetMode = 2;
    auto shape = ClipperOffsetObject(square.get(), options);
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->path_list.subPaths.size(), 2u);
    EXPECT_EQ(shape->path_list.exactBoxUnion, (tarnix::geometry::Box{-1, -1, 11, 11}));
    // Outer 12 x 12 with the inner 8 x 8 as a hole.
    EXPECT_NEAR(area_of(shape.get()), 144 - 64, 1e-9);
}

TEST(ClipperAdapter, KeepsTheNormalisedOperandsWhenAsked) {
    auto a = framed_shape(0, 0, 10, 10, 2);
    auto b = square_shape(5, 5, 15, 15);
    CQB_VemoClipperOptions options;
    options.keepFirstPolygons = 1;
    auto shape = ClipperBooleanTwo(a.get(), b.get(), 1, options);
    ASSERT_TRUE(options.firstPolygons);
    EXPECT_EQ(options.firstPolygons->size(), 2u);
    EXPECT_FALSE(options.secondPolygons);
    DestroyClipperPolygonLists(&options);
    EXPECT_FALSE(options.firstPolygons);
}

}  // namespace
