// Crop to a rectangle: side clipping of lines and cubics, and intersection mode.
#include "operations/crop.h"

#include <gtest/gtest.h>

#include "geometry/kit/cubic_bezier.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/operations/operation_helpers.h"

namespace {

using operations_test::kRect;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

TEST(Crop, SideClippingKeepsWhatLiesInside) {
    struct Case {
        double x1, y1, x2, y2;
        int closed, open;
        size_t first_nodes;
    };
    const Case cases[] = {
        {10, 10, 50, 50, 1, 0, 5},    // wholly inside: copied whole and closed again
        {60, 20, 140, 80, 0, 1, 4},   // straddles the right side: three sides, no crop edge
        {200, 20, 240, 80, 0, 0, 0},  // wholly outside
    };
    for (const Case& c : cases) {
        auto square = square_shape(c.x1, c.y1, c.x2, c.y2);
        CQB_VemoObjectUtilsCrop crop;
        auto result = crop.CropToRectangle(square.get(), kRect, 0);
        ASSERT_TRUE(result);
        EXPECT_EQ(closed_count(*result), c.closed) << c.x1;
        EXPECT_EQ(open_count(*result), c.open) << c.x1;
        if (c.first_nodes > 0) {
            EXPECT_EQ(result->path_list.subPaths[0]->nodes.size(), c.first_nodes) << c.x1;
        }
        for (const auto& sub_path : result->path_list.subPaths) {
            for (const auto& node : sub_path->nodes) {
                EXPECT_LE(node->x, 100);
            }
        }
    }
}

TEST(Crop, IntersectionModeClosesAlongTheCropSide) {
    auto square = square_shape(60, 20, 140, 80);
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    square->SetFillColor(red);
    CQB_VemoObjectUtilsCrop crop;
    auto result = crop.CropToRectangle(square.get(), kRect, 1);
    ASSERT_TRUE(result);
    EXPECT_NEAR(result_children_area(result.get()), 40 * 60, 1.0);
    CQB_Color fill;
    result->GetFillColor(&fill);
    EXPECT_EQ(fill.red, 1.0);

    // Touching a side counts as inside: a plain copy, unsmoothed.
    auto touching = square_shape(0, 0, 100, 50);
    auto copy = crop.CropToRectangle(touching.get(), kRect, 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->kind, kKindShape);
    EXPECT_EQ(copy->path_list.subPaths[0]->nodes.size(), 5u);
}

TEST(Crop, CubicsAreSplitAtTheCropLine) {
    // A circle of radius 50 around (100, 50): its left half lies inside the rectangle.
    auto circle = circle_shape(100, 50, 50);
    CQB_VemoObjectUtilsCrop crop;
    auto result = crop.CropToRectangle(circle.get(), kRect, 0);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->path_list.subPaths.size(), 1u);
    const auto& nodes = result->path_list.subPaths[0]->nodes;
    // Two quarter arcs: a move and two cubics of three nodes each.
    ASSERT_EQ(nodes.size(), 7u);
    EXPECT_NEAR(nodes.front()->x, 100, 1e-9);
    EXPECT_NEAR(nodes.back()->x, 100, 1e-9);
    EXPECT_NEAR(std::fabs(nodes.front()->y - nodes.back()->y), 100, 1e-9);
    EXPECT_EQ(nodes[1]->kind, kNodeControl);

    // A circle straddling the line at x = 100 off-centre: the arcs are split where they cross.
    auto shifted = circle_shape(80, 50, 40);
    auto cut = crop.CropToRectangle(shifted.get(), kRect, 0);
    ASSERT_EQ(cut->path_list.subPaths.size(), 1u);
    const auto& cut_nodes = cut->path_list.subPaths[0]->nodes;
    EXPECT_NEAR(cut_nodes.front()->x, 100, 1e-6);
    EXPECT_NEAR(cut_nodes.back()->x, 100, 1e-6);
    for (const auto& node : cut_nodes) {
        if (node->kind == kNodePoint) {
            EXPECT_LE(node->x, 100 + 1e-6);
        }
    }
}

TEST(Crop, StartOnTheLineRunningInsideDrawsOnlyItsStart) {
    auto line = line_shape(100, 50, 50, 50);
    CQB_VemoObjectUtilsCrop crop;
    auto result =
        crop.ClipToHalfPlane(line.get(), 100, 0, 100, 100, CQB_VemoObjectUtilsCrop::SideRight);
    ASSERT_EQ(result->path_list.subPaths.size(), 1u);
    for (const auto& node : result->path_list.subPaths[0]->nodes) {
        EXPECT_EQ(node->x, 100);
    }
}

TEST(Crop, SplitCubicAtLineGivesOnePieceMorePerCrossing) {
    struct Case {
        CQB_VemoCubicBezier curve;
        size_t pieces;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 2},     // crosses x = 15 once
        {{{0, 0}, {40, 10}, {40, 20}, {0, 30}}, 3},   // goes over and back
        {{{0, 0}, {5, 0}, {10, 0}, {14, 0}}, 0},      // stays left
        {{{0, 0}, {60, 10}, {-30, 20}, {30, 30}}, 4}  // an S crossing three times
    };
    for (const Case& c : cases) {
        std::vector<CQB_VemoCubicBezier> pieces;
        SplitCubicAtLine(c.curve, {15, -100}, {15, 100}, &pieces);
        EXPECT_EQ(pieces.size(), c.pieces);
        if (!pieces.empty()) {
            EXPECT_EQ(pieces.front().p0.x, c.curve.p0.x);
            EXPECT_NEAR(pieces.back().p3.x, c.curve.p3.x, 1e-9);
        }
    }
}

TEST(Crop, PieceOutsideTestsTheMidpointStrictly) {
    const CQB_VemoCubicBezier piece{{0, 0}, {10, 0}, {20, 0}, {30, 0}};  // midpoint (15, 0)
    struct Case {
        double x, y;
        int side;
        bool outside;
    };
    const Case cases[] = {{16, 0, 1, true},  {15, 0, 1, false}, {14, 0, 4, true},
                          {15, 0, 4, false}, {0, 1, 2, true},   {0, -1, 5, true},
                          {0, 0, 5, false},  {99, 99, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_VemoObjectUtilsCrop::IsPieceOutside(piece, c.x, c.y, c.side), c.outside)
            << c.side << " " << c.x;
    }
}

}  // namespace
