// Tests of the snap-rounded sweep, conversion to clean polygons, union and conversion to paths.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"
#include "tests/geometry/scanline_shapes.h"

namespace tarnix::geometry {
namespace {

using namespace testing_shapes;

constexpr int kKeepAll = 1;

void expect_clean(const Shape& shape) {
    EXPECT_TRUE(on_grid(shape));
    EXPECT_EQ(crossing_pairs(shape), 0);
    EXPECT_TRUE(shape.IsEulerian());
    for (const ShapeEdge& e : shape.edges) {
        EXPECT_NE(shape.points[e.start].position(), shape.points[e.end].position());
    }
}

TEST(ScanlineConvertToShape, FillRulesOverRawGraphs) {
    const Contour triangleA{{0, 0}, {0, 10}, {10, 10}};
    struct Case {
        const char* name;
        std::vector<Contour> contours;
        int rule;
        double area;
        int edges;
    };
    const Case cases[] = {
        // Union 100 + 100 - 25; the overlap becomes a hole under even-odd: 200 - 2 * 25.
        {"overlap positive", {square(0, 0, 10), square(5, 5, 10)}, kFillPositive, 175, 8},
        {"overlap even-odd", {square(0, 0, 10), square(5, 5, 10)}, kFillEvenOdd, 150, 12},
        {"twice positive", {square(0, 0, 10), square(0, 0, 10)}, kFillPositive, 100, 4},
        {"twice even-odd", {square(0, 0, 10), square(0, 0, 10)}, kFillEvenOdd, 0, 0},
        {"one reversed even-odd",
         {square(0, 0, 10), reversed(square(20, 0, 10))},
         kFillEvenOdd,
         200,
         8},
        {"one reversed positive",
         {square(0, 0, 10), reversed(square(20, 0, 10))},
         kFillPositive,
         100,
         4},
        // Lobes (0,0)-(5,5)-(0,10) and (10,0)-(5,5)-(10,10), 25 each.
        {"figure eight", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, kFillEvenOdd, 50, 6},
        {"back and forth", {{{0, 0}, {5, 7}}}, kFillPositive, 0, 0},
        {"triangle", {triangleA}, kFillEvenOdd, 50, 3},
        // Two squares crossing each other inside a third: under the positive rule their
        // crossings at (10, 7) and (7, 10) lie inside and leave nothing; under even-odd the
        // squares' union (25 + 25 - 9) is cut out and their overlap (9) filled again.
        {"crossings inside positive",
         {square(0, 0, 20), square(5, 5, 5), square(7, 7, 5)},
         kFillPositive,
         400,
         4},
        {"crossings inside even-odd",
         {square(0, 0, 20), square(5, 5, 5), square(7, 7, 5)},
         kFillEvenOdd,
         368,
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape raw;
        add_contours(raw, c.contours);
        Shape result;
        ASSERT_EQ(result.ConvertToShape(&raw, c.rule), kShapeOk);
        EXPECT_NEAR(area(result), c.area, 1e-9);
        EXPECT_EQ(result.edge_count(), c.edges);
        EXPECT_EQ(result.type, kShapePolygon);
        expect_clean(result);
    }
}

TEST(ScanlineConvertToShape, FigureEightLobesMeetOnTheGrid) {
    Shape raw;
    add_contour(raw, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    Shape result;
    ASSERT_EQ(result.ConvertToShape(&raw, kFillEvenOdd), kShapeOk);
    EXPECT_EQ(degree_at(result, {5, 5}), 4);
}

TEST(ScanlineConvertToShape, CrossingsAreRoundedOntoTheGrid) {
    // The slanted sides cross the square's sides off the grid.
    Shape raw;
    add_contour(raw, square(0, 0, 10));
    add_contour(raw, {{3, -2}, {3.1, 12}, {7.3, 12}, {7.2, -2}});
    Shape result;
    ASSERT_EQ(result.ConvertToShape(&raw, kKeepAll), kShapeOk);
    expect_clean(result);
    // (3 + 0.1 * 2/14, 0) = (3.0142.., 0) rounds to (3, 0).
    EXPECT_EQ(degree_at(result, {3, 0}), 4);
    // (3 + 0.1 * 12/14, 10) = (3.0857.., 10) rounds to (3.09375, 10).
    EXPECT_EQ(degree_at(result, {3.09375, 10}), 4);
}

TEST(ScanlineConvertToShape, VertexNearAnEdgeSplitsIt) {
    // The right side runs from (10, 0) to (10.5, 10); at y = 5.03125 it is at x = 10.2515625. The
    // triangle's tip (10.25, 5.03125) is a 20th of a cell left of it.
    Shape raw;
    add_contour(raw, {{0, 0}, {0, 10}, {10.5, 10}, {10, 0}});
    add_contour(raw, {{10.25, 5.03125}, {20, 10}, {20, 0}});
    Shape result;
    ASSERT_EQ(result.ConvertToShape(&raw, kKeepAll), kShapeOk);
    expect_clean(result);
    EXPECT_EQ(degree_at(result, {10.25, 5.03125}), 4);
    EXPECT_TRUE(has_edge(result, {10.5, 10}, {10.25, 5.03125}));
    EXPECT_TRUE(has_edge(result, {10.25, 5.03125}, {10, 0}));
}

TEST(ScanlineConvertToShape, EdgesThroughAPixelCornerDoNotCross) {
    // In grid cells: the edges (329, 331) -> (324, 336) and (335, 333) -> (322, 330) both pass
    // exactly through the corner (328.5, 331.5) of the cells around it, where they cross. A line
    // that only touches a cell's corner must not be routed through that cell, or the two edges
    // come out as an X of one-cell diagonals.
    const int cells[][2] = {{335, 333}, {322, 330}, {334, 336}, {321, 326},
                            {329, 331}, {324, 336}, {324, 323}, {329, 329}};
    Contour polygon;
    for (const auto& c : cells) {
        polygon.push_back({c[0] * kCell, c[1] * kCell});
    }
    for (int rule : {kFillEvenOdd, kFillPositive}) {
        SCOPED_TRACE(rule);
        Shape raw;
        add_contour(raw, polygon);
        Shape result;
        ASSERT_EQ(result.ConvertToShape(&raw, rule), kShapeOk);
        expect_clean(result);
    }
}

TEST(ScanlineConvertToShape, OneCellDiagonalStepsAroundAPointBelow) {
    // The edge (5, 5) -> (5 + 1/32, 5 + 1/32) meets its second row beside the point (5, 5 + 1/32).
    Shape raw;
    add_contour(raw, {{5, 5}, {5 + kCell, 5 + kCell}, {6, 5}});
    add_contour(raw, {{5, 5 + kCell}, {4, 6}, {4, 5 + kCell}});
    Shape result;
    ASSERT_EQ(result.ConvertToShape(&raw, kKeepAll), kShapeOk);
    EXPECT_TRUE(has_edge(result, {5, 5}, {5, 5 + kCell}));
    EXPECT_TRUE(has_edge(result, {5, 5 + kCell}, {5 + kCell, 5 + kCell}));
    EXPECT_FALSE(has_edge(result, {5, 5}, {5 + kCell, 5 + kCell}));
}

TEST(ScanlineConvertToShape, ZeroLengthEdgeGivesNoEdge) {
    Shape raw;
    add_contour(raw, {{0, 0}, {0.001, 0.001}, {0, 10}, {10, 10}});
    Shape result;
    ASSERT_EQ(result.ConvertToShape(&raw, kKeepAll), kShapeOk);
    EXPECT_EQ(result.edge_count(), 3);
    EXPECT_NEAR(area(result), 50, 1e-9);
}

TEST(ScanlineConvertToShape, SourcePointsAreRoundedOnce) {
    // -10.01 lies 0.32 cell past -320/32 and -5.01 as far past -160/32; both round to the
    // nearest grid line, and the result fed back in stays where it is.
    Shape raw;
    add_contour(raw, square(-10.01, -10.01, 5));
    Shape result;
    ASSERT_EQ(result.ConvertToShape(&raw, kFillEvenOdd), kShapeOk);
    EXPECT_EQ(degree_at(result, {-320 * kCell, -320 * kCell}), 2);
    EXPECT_EQ(degree_at(result, {-160 * kCell, -160 * kCell}), 2);
    EXPECT_NEAR(area(result), 25, 1e-9);
    Shape again;
    ASSERT_EQ(again.ConvertToShape(&result, kFillEvenOdd), kShapeOk);
    EXPECT_EQ(degree_at(again, {-320 * kCell, -320 * kCell}), 2);
    EXPECT_EQ(degree_at(again, {-160 * kCell, -160 * kCell}), 2);
    EXPECT_NEAR(area(result), 25, 1e-9);
}

TEST(ScanlineConvertToShape, DanglingCancelledEdgeDoesNotHideTheRest) {
    // The contour runs A -> B -> C -> A -> D -> A: the two edges between A and D cancel into one
    // edge of weight 0, the first edge around A. The windings must still reach the thin
    // triangle A, B, C (area 309.3125 x 0.25 / 2).
    const Contour contour = {{18.78125, 18.78125},
                             {328.09375, 328.09375},
                             {338.34375, 338.09375},
                             {18.78125, 18.78125},
                             {338.78125, 328}};
    for (int rule : {kFillEvenOdd, kFillPositive}) {
        SCOPED_TRACE(rule);
        Shape raw;
        add_contour(raw, contour);
        Shape result;
        ASSERT_EQ(result.ConvertToShape(&raw, rule), kShapeOk);
        EXPECT_TRUE(result.IsEulerian());
        EXPECT_EQ(crossing_pairs(result), 0);
        EXPECT_NEAR(std::fabs(area(result)), 38.6640625, 1.0);
    }
}

TEST(ScanlineConvertToShape, RefusesOpenAndTinyInput) {
    Shape open;
    open.AddPoint({0, 0});
    open.AddPoint({5, 0});
    open.AddPoint({5, 5});
    open.AddEdge(0, 1);
    open.AddEdge(1, 2);
    Shape result;
    add_contour(result, square(0, 0, 1));
    EXPECT_EQ(result.ConvertToShape(&open, kFillEvenOdd), kShapeBadInput);
    EXPECT_EQ(result.point_count(), 0);
    EXPECT_EQ(result.edge_count(), 0);
    EXPECT_EQ(open.edge_count(), 2);

    Shape single;
    single.AddPoint({0, 0});
    EXPECT_EQ(result.ConvertToShape(&single, kFillEvenOdd), kShapeOk);
    EXPECT_EQ(result.edge_count(), 0);
    EXPECT_EQ(result.ConvertToShape(nullptr, kFillEvenOdd), kShapeBadInput);
}

TEST(ScanlineConvertToShape, BackDataFollowsTheSplitEdges) {
    // One edge from t = 0 to t = 1 split in the middle by a crossing keeps its parameters.
    Shape raw;
    raw.MakeBackData(true);
    add_contour(raw, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    add_contour(raw, {{-5, 5}, {-5, 6}, {5, 6}, {5, 5}});
    for (int e = 0; e < raw.edge_count(); ++e) {
        raw.backData[e] = {1, e, 0.0, 1.0};
    }
    Shape result;
    ASSERT_EQ(result.ConvertToShape(&raw, kKeepAll), kShapeOk);
    ASSERT_TRUE(result.hasBackData);
    bool found = false;
    for (int e = 0; e < result.edge_count(); ++e) {
        const ShapeEdge& edge = result.edges[e];
        if (result.points[edge.start].position() == EnginePoint{0, 5} &&
            result.points[edge.end].position() == EnginePoint{0, 6}) {
            found = true;
            EXPECT_EQ(result.backData[e].pieceId, 0);
            EXPECT_NEAR(result.backData[e].tStart, 0.5, 1e-12);
            EXPECT_NEAR(result.backData[e].tEnd, 0.6, 1e-12);
        }
    }
    EXPECT_TRUE(found);
}

TEST(ScanlineCombineShapes, UnionOfTwoPolygons) {
    struct Case {
        const char* name;
        std::vector<Contour> first;
        std::vector<Contour> second;
        double area;
        int edges;
    };
    const Case cases[] = {
        {"overlapping", {square(0, 0, 10)}, {square(5, 5, 10)}, 175, 8},
        {"disjoint", {square(0, 0, 10)}, {square(20, 0, 10)}, 200, 8},
        {"copy", {square(0, 0, 10)}, {square(0, 0, 10)}, 100, 4},
        // The shared side goes; the top and bottom keep their middle points.
        {"shared side", {square(0, 0, 10)}, {square(10, 0, 10)}, 200, 6},
        {"nested", {square(0, 0, 10)}, {square(2, 2, 3)}, 100, 4},
        {"in the hole", {square(0, 0, 10), square(2, 2, 6)}, {square(4, 4, 2)}, 100 - 36 + 4, 12},
        {"covering the hole", {square(0, 0, 10), square(2, 2, 6)}, {square(1, 1, 8)}, 100, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = clean(c.first);
        auto b = clean(c.second);
        ASSERT_TRUE(a && b);
        Shape result;
        ASSERT_EQ(result.CombineShapes(a.get(), b.get()), kShapeOk);
        EXPECT_NEAR(area(result), c.area, 1e-9);
        EXPECT_EQ(result.edge_count(), c.edges);
        EXPECT_EQ(result.type, kShapePolygon);
        expect_clean(result);
        // The sources keep their edges.
        EXPECT_FALSE(a->hasSweepState);
        EXPECT_GT(a->edge_count(), 0);
    }
}

TEST(ScanlineCombineShapes, RefusesBadSources) {
    auto clean_square = clean({square(0, 0, 10)});
    Shape& a = *clean_square;
    Shape raw;
    add_contour(raw, square(5, 5, 10));
    Shape empty;
    Shape result;
    EXPECT_EQ(result.CombineShapes(&a, &a), kShapeBadInput);
    EXPECT_EQ(result.CombineShapes(&a, nullptr), kShapeBadInput);
    EXPECT_EQ(result.CombineShapes(&a, &raw), kShapeBadInput);
    EXPECT_EQ(result.edge_count(), 0);
    EXPECT_EQ(result.CombineShapes(&a, &empty), kShapeOk);
    EXPECT_EQ(result.edge_count(), 0);
    EXPECT_EQ(raw.edge_count(), 4);
}

std::string commands_of(const Path& path) {
    std::ostringstream out;
    for (const auto& c : path.commands()) {
        switch (c->kind()) {
            case kPathMoveTo: {
                auto& m = static_cast<const PathDescrMoveTo&>(*c);
                out << "M" << m.p.x << "," << m.p.y << " ";
                break;
            }
            case kPathLineTo: {
                auto& l = static_cast<const PathDescrLineTo&>(*c);
                out << "L" << l.p.x << "," << l.p.y << " ";
                break;
            }
            case kPathClose:
                out << "Z ";
                break;
            default:
                out << "? ";
        }
    }
    return out.str();
}

TEST(ScanlineConvertToPath, ContoursBecomeClosedPolylines) {
    auto clean_one = clean({square(0, 0, 10)});
    Shape& one = *clean_one;
    Path path;
    one.ConvertToPath(path);
    // Point 0 is (0, 0); its first edge leaving is the left side, so the contour starts at its
    // end and closes back along it.
    EXPECT_EQ(commands_of(path), "M0,10 L10,10 L10,0 L0,0 Z ");
    EXPECT_FALSE(one.hasEdgeData);
    EXPECT_FALSE(one.hasWalkState);

    auto clean_two = clean({square(0, 0, 10), square(20, 0, 10)});
    Shape& two = *clean_two;
    two.ConvertToPath(path);
    EXPECT_EQ(commands_of(path), "M0,10 L10,10 L10,0 L0,0 Z M20,10 L30,10 L30,0 L20,0 Z ");
}

TEST(ScanlineConvertToPath, TouchingContoursAreAllWritten) {
    // Two squares touching at a corner share the point (10, 10).
    auto clean_touching = clean({square(0, 0, 10), square(10, 10, 10)});
    Shape& touching = *clean_touching;
    Path path;
    touching.ConvertToPath(path);
    // The second square is picked up on the way back as a contour of its own, starting with a
    // move to the shared point; its last side is written out before the close.
    EXPECT_EQ(commands_of(path), "M0,10 L10,10 L10,0 L0,0 Z M10,10 L10,20 L20,20 L20,10 L10,10 Z ");
}

TEST(ScanlineConvertToPath, KeepsThePathForTinyShapesAndUsesExactPositions) {
    Path path;
    path.MoveTo({1, 1});
    path.LineTo({2, 2});
    Shape single;
    single.AddPoint({0, 0});
    single.AddPoint({1, 0});
    single.AddEdge(0, 1);
    single.ConvertToPath(path);
    EXPECT_EQ(commands_of(path), "M1,1 L2,2 ");

    Shape offGrid;
    add_contour(offGrid, {{0.01, 0.01}, {0.01, 5.01}, {5.01, 0.01}});
    offGrid.type = kShapePolygon;
    offGrid.ConvertToPath(path);
    EXPECT_EQ(commands_of(path), "M0.01,5.01 L5.01,0.01 L0.01,0.01 Z ");
}

}  // namespace
}  // namespace tarnix::geometry
