// Tests of the engine's shape graph: edges and rings, reversal, sorting and grid rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "geometry/scanline/shape.h"

namespace tarnix::geometry {
namespace {

// Every ring lists exactly the edges that touch its point, with matching back links and degrees.
void expect_rings_consistent(const Shape& shape) {
    for (int p = 0; p < shape.point_count(); ++p) {
        SCOPED_TRACE(p);
        const ShapePoint& point = shape.points[p];
        int in = 0, out = 0, ringed = 0, previous = -1;
        for (int e = point.firstEdge; e >= 0 && ringed <= shape.edge_count();
             e = shape.next_at(p, e)) {
            ASSERT_TRUE(shape.edges[e].start == p || shape.edges[e].end == p);
            EXPECT_EQ(shape.prev_at(p, e), previous);
            previous = e;
            ++ringed;
        }
        EXPECT_EQ(point.lastEdge, previous);
        for (const ShapeEdge& e : shape.edges) {
            out += e.start == p;
            in += e.end == p;
        }
        EXPECT_EQ(point.inDegree, in);
        EXPECT_EQ(point.outDegree, out);
        EXPECT_EQ(ringed, in + out);
    }
}

std::vector<int> ring_of(const Shape& shape, int point) {
    std::vector<int> ring;
    for (int e = shape.points[point].firstEdge; e >= 0; e = shape.next_at(point, e)) {
        ring.push_back(e);
    }
    return ring;
}

// A closed square 0 -> 1 -> 2 -> 3 -> 0.
void add_square(Shape& shape, double x, double y, double side) {
    int first = shape.point_count();
    shape.AddPoint({x, y});
    shape.AddPoint({x + side, y});
    shape.AddPoint({x + side, y + side});
    shape.AddPoint({x, y + side});
    for (int i = 0; i < 4; ++i) {
        shape.AddEdge(first + i, first + (i + 1) % 4);
    }
}

TEST(ScanlineShape, RoundToGridTakesTheNearestGridLine) {
    struct Case {
        double v;
        double rounded;
    };
    const Case cases[] = {
        {0.0, 0.0},          {0.0156, 0.0},
        {0.0157, 0.03125},   {0.015625, 0.03125},  // a half rounds up
        {0.03125, 0.03125},  {1.0, 1.0},
        {2.51, 2.5},         {-0.015625, 0.0},     // a half rounds up below zero too
        {-0.0157, -0.03125}, {-0.03125, -0.03125},
        {-0.04, -0.03125},   {-0.046875, -0.03125},
        {-0.05, -0.0625},    {-1.0, -1.0},
        {-2.51, -2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(RoundToGrid(c.v), c.rounded);
    }
}

TEST(ScanlineShape, RoundToGridIsIdempotentAndTheSameEverywhere) {
    // Offsets within a cell, none a half: mirrored values round to mirrored grid lines, and a
    // shift by whole cells (far into negative coordinates too) shifts the rounded value exactly.
    const double fractions[] = {0.0, 0.1, 0.37, 0.49, 0.51, 0.77, 0.999};
    const double shifts[] = {0.0, 1.0, -1.0, 5.0, -5.0, 1000.0, -1000.0, -123456.0};
    for (double f : fractions) {
        for (double cells : shifts) {
            double v = (cells + f) / 32.0;
            SCOPED_TRACE(v);
            double r = RoundToGrid(v);
            EXPECT_EQ(RoundToGrid(r), r);
            EXPECT_EQ(RoundToGrid(-v), -r);
            EXPECT_EQ(r - cells / 32.0, RoundToGrid(f / 32.0));
            EXPECT_LE(std::fabs(r - v), 0.5 / 32.0);
        }
    }
}

TEST(ScanlineShape, ConstructAndCapacities) {
    std::unique_ptr<Shape> shape = Shape::Construct();
    EXPECT_EQ(shape->type, kShapePolygon);
    EXPECT_EQ(shape->pointCapacity, 0);
    EXPECT_EQ(shape->edgeCapacity, 0);
    shape->MakePointData(true);
    const int capacities[] = {1, 3, 3, 7};
    for (int expected : capacities) {
        shape->AddPoint({1.01, -1.01});
        EXPECT_EQ(shape->pointCapacity, expected);
    }
    EXPECT_EQ(shape->pointData.size(), 7u);
    EXPECT_EQ(shape->pointData[3].roundedX, 1.0);
    EXPECT_EQ(shape->pointData[3].roundedY, -1.0);
    EXPECT_EQ(shape->pointData[3].windingEdge, -1);

    shape->AddEdge(0, 1);
    EXPECT_EQ(shape->type, kShapeGraph);
    EXPECT_TRUE(shape->needEdgeSort);
    shape->Reset(2, 20);
    EXPECT_EQ(shape->point_count(), 0);
    EXPECT_EQ(shape->edge_count(), 0);
    EXPECT_EQ(shape->type, kShapePolygon);
    EXPECT_EQ(shape->pointCapacity, 7);
    EXPECT_EQ(shape->edgeCapacity, 20);
    EXPECT_FALSE(shape->needEdgeSort);
    shape->MakeBackData(true);
    EXPECT_EQ(shape->backData.size(), 20u);
    shape->MakeBackData(false);
    EXPECT_TRUE(shape->backData.empty());
}

TEST(ScanlineShape, AddEdgeRefusesBadEnds) {
    Shape shape;
    shape.AddPoint({0, 0});
    shape.AddPoint({1, 0});
    shape.type = kShapePolygon;
    for (auto [from, to] : {std::pair{0, 0}, {-1, 0}, {0, -1}, {0, 2}}) {
        EXPECT_EQ(shape.AddEdge(from, to), -1);
    }
    EXPECT_EQ(shape.edge_count(), 0);
    EXPECT_EQ(shape.type, kShapePolygon);
    EXPECT_EQ(shape.points[0].firstEdge, -1);
}

TEST(ScanlineShape, NewEdgeData) {
    Shape shape;
    shape.MakeEdgeData(true);
    shape.MakeSweepState(true);
    shape.MakeBackData(true);
    shape.AddPoint({1, 1});
    shape.AddPoint({4, 5});
    int e = shape.AddEdge(1, 0);
    ASSERT_EQ(e, 0);
    EXPECT_EQ(shape.edges[e].dx, -3);
    EXPECT_EQ(shape.edges[e].dy, -4);
    EXPECT_EQ(shape.edgeData[e].weight, 1);
    EXPECT_EQ(shape.edgeData[e].rdx, -3);
    EXPECT_EQ(shape.sweepState[e].node, nullptr);
    EXPECT_EQ(shape.backData[e].pathId, -1);
    EXPECT_EQ(shape.backData[e].pieceId, -1);
    EXPECT_EQ(shape.points[1].outDegree, 1);
    EXPECT_EQ(shape.points[0].inDegree, 1);
}

TEST(ScanlineShape, RemoveEdgeMovesOnlyTheLastEdge) {
    Shape shape;
    add_square(shape, 0, 0, 10);
    add_square(shape, 20, 0, 10);
    ASSERT_EQ(shape.edge_count(), 8);
    shape.RemoveEdge(2);
    ASSERT_EQ(shape.edge_count(), 7);
    // The former edge 7 (point 7 -> 4) is now edge 2; the others keep their numbers.
    EXPECT_EQ(shape.edges[2].start, 7);
    EXPECT_EQ(shape.edges[2].end, 4);
    EXPECT_EQ(shape.edges[1].start, 1);
    EXPECT_EQ(shape.edges[3].start, 3);
    EXPECT_EQ(shape.edges[6].start, 6);
    expect_rings_consistent(shape);
    EXPECT_FALSE(shape.IsEulerian());

    shape.RemoveEdge(-1);
    shape.RemoveEdge(7);
    EXPECT_EQ(shape.edge_count(), 7);
}

TEST(ScanlineShape, SwapEdgesOfOneRing) {
    Shape shape;
    add_square(shape, 0, 0, 10);
    shape.AddEdge(0, 2);
    shape.AddEdge(2, 0);
    for (auto [a, b] : {std::pair{0, 3}, {4, 5}, {1, 4}, {5, 0}}) {
        SCOPED_TRACE(a);
        ShapeEdge first = shape.edges[a];
        ShapeEdge second = shape.edges[b];
        shape.SwapEdges(a, b);
        EXPECT_EQ(shape.edges[a].start, second.start);
        EXPECT_EQ(shape.edges[a].end, second.end);
        EXPECT_EQ(shape.edges[b].start, first.start);
        EXPECT_EQ(shape.edges[b].end, first.end);
        expect_rings_consistent(shape);
    }
}

TEST(ScanlineShape, ReverseTwiceRestoresTheEdge) {
    Shape shape;
    shape.MakeEdgeData(true);
    shape.MakeWalkState(true);
    shape.MakeBackData(true);
    add_square(shape, 0, 0, 10);
    shape.edgeData[1].weight = 3;
    shape.walkState[1].leftWinding = 2;
    shape.walkState[1].rightWinding = -1;
    shape.backData[1] = {4, 5, 0.25, 0.75};
    const ShapeEdge before = shape.edges[1];
    const std::vector<int> ring1 = ring_of(shape, 1);
    const std::vector<int> ring2 = ring_of(shape, 2);

    shape.ReverseEdge(1);
    EXPECT_EQ(shape.edges[1].start, 2);
    EXPECT_EQ(shape.edges[1].end, 1);
    EXPECT_EQ(shape.edges[1].dy, -10);
    EXPECT_EQ(shape.points[1].outDegree, 0);
    EXPECT_EQ(shape.points[1].inDegree, 2);
    EXPECT_EQ(shape.points[2].outDegree, 2);
    EXPECT_EQ(shape.edgeData[1].weight, -3);
    EXPECT_EQ(shape.walkState[1].leftWinding, -1);
    EXPECT_EQ(shape.backData[1].tStart, 0.75);
    EXPECT_EQ(ring_of(shape, 1), ring1);
    expect_rings_consistent(shape);

    shape.ReverseEdge(1);
    EXPECT_EQ(shape.edges[1].start, before.start);
    EXPECT_EQ(shape.edges[1].end, before.end);
    EXPECT_EQ(shape.edges[1].dx, before.dx);
    EXPECT_EQ(shape.edges[1].dy, before.dy);
    EXPECT_EQ(shape.edges[1].nextAtStart, before.nextAtStart);
    EXPECT_EQ(shape.edges[1].prevAtStart, before.prevAtStart);
    EXPECT_EQ(shape.edges[1].nextAtEnd, before.nextAtEnd);
    EXPECT_EQ(shape.edges[1].prevAtEnd, before.prevAtEnd);
    EXPECT_EQ(ring_of(shape, 2), ring2);
    EXPECT_EQ(shape.edgeData[1].weight, 3);
    EXPECT_EQ(shape.walkState[1].leftWinding, 2);
    EXPECT_EQ(shape.walkState[1].rightWinding, -1);
    EXPECT_EQ(shape.backData[1].tStart, 0.25);
    EXPECT_EQ(shape.backData[1].tEnd, 0.75);
    EXPECT_TRUE(shape.IsEulerian());
}

TEST(ScanlineShape, EdgesAreRingedClockwiseFromUp) {
    Shape shape;
    int centre = shape.AddPoint({0, 0});
    int up = shape.AddPoint({0, -1});
    int right = shape.AddPoint({1, 0});
    int down = shape.AddPoint({0, 1});
    int left = shape.AddPoint({-1, 0});
    int toLeft = shape.AddEdge(left, centre);
    int toDown = shape.AddEdge(centre, down);
    int toRight = shape.AddEdge(right, centre);
    int toUp = shape.AddEdge(centre, up);
    shape.SortEdges();
    EXPECT_FALSE(shape.needEdgeSort);
    EXPECT_EQ(ring_of(shape, centre), (std::vector<int>{toUp, toRight, toDown, toLeft}));
    expect_rings_consistent(shape);

    // Along one direction the incoming edge comes first.
    int outRight = shape.AddEdge(centre, right);
    shape.SortEdges();
    EXPECT_EQ(ring_of(shape, centre), (std::vector<int>{toUp, toRight, outRight, toDown, toLeft}));
    expect_rings_consistent(shape);
}

TEST(ScanlineShape, DirectionOrderWithinAQuadrant) {
    struct Case {
        EnginePoint a;
        EnginePoint b;
        int order;
    };
    const Case cases[] = {
        {{1, -2}, {1, -1}, -1},  // steeper toward up comes first
        {{2, -1}, {1, -1}, 1},  {{-1, 2}, {-2, 1}, -1},
        {{0, -1}, {1, -5}, -1},  // straight up before the first quadrant
        {{-1, -5}, {0, -1}, 1},  // the last class wraps to the end
        {{0, 0}, {0, -1}, -1},   // a zero vector first of all
        {{2, 2}, {1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y);
        EXPECT_EQ(CompareDirections(c.a, true, c.b, true), c.order);
    }
    EXPECT_EQ(CompareDirections({1, 1}, false, {2, 2}, true), -1);
    EXPECT_EQ(CompareDirections({1, 1}, true, {2, 2}, false), 1);
}

TEST(ScanlineShape, SwapPointsCarriesTheEdges) {
    Shape shape;
    shape.MakePointData(true);
    add_square(shape, 0, 0, 10);
    shape.pointData[0].oldIndex = 100;
    shape.SwapPoints(0, 1);
    EXPECT_EQ(shape.points[0].x, 10);
    EXPECT_EQ(shape.points[1].x, 0);
    EXPECT_EQ(shape.pointData[1].oldIndex, 100);
    // Edge 0 ran from the old point 0 to the old point 1.
    EXPECT_EQ(shape.edges[0].start, 1);
    EXPECT_EQ(shape.edges[0].end, 0);
    EXPECT_EQ(shape.edges[3].end, 1);
    EXPECT_EQ(shape.edges[1].start, 0);
    expect_rings_consistent(shape);
}

TEST(ScanlineShape, PointSortsKeepEdgesOnTheirPoints) {
    Shape shape;
    shape.MakePointData(true);
    const EnginePoint positions[] = {{5, 5}, {3, 1}, {0, 1.01}, {9, 0}, {4, 5}, {1, 1}};
    for (EnginePoint p : positions) {
        shape.AddPoint(p);
    }
    for (int i = 0; i < 6; ++i) {
        shape.AddEdge(i, (i + 1) % 6);
    }
    shape.InitPointData();
    shape.SortPointsRounded();
    const EnginePoint sorted[] = {{9, 0}, {0, 1.01}, {1, 1}, {3, 1}, {4, 5}, {5, 5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shape.points[i].x, sorted[i].x);
        EXPECT_EQ(shape.points[i].y, sorted[i].y);
    }
    for (const ShapeEdge& e : shape.edges) {
        EXPECT_EQ(e.dx, shape.points[e.end].x - shape.points[e.start].x);
        EXPECT_EQ(e.dy, shape.points[e.end].y - shape.points[e.start].y);
    }
    expect_rings_consistent(shape);

    // Coincident points: the stable sort puts the first-inserted first.
    Shape same;
    same.MakePointData(true);
    for (int i = 0; i < 5; ++i) {
        same.AddPoint({i % 2 == 0 ? 1.0 : 0.0, 0});
        same.pointData[i].oldIndex = 10 - i;
    }
    same.SortPointsStable(0, 4);
    const int order[] = {7, 9, 6, 8, 10};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(same.pointData[i].oldIndex, order[i]);
    }
}

TEST(ScanlineShape, LongPointSortsKeepEdgesOnTheirPoints) {
    // Enough points for the one-pass reordering, over the whole shape and over a middle range
    // whose edges reach points outside it. Points in reverse order of rows: x = i, y = 99 - i.
    for (auto [first, last] : {std::pair{0, 99}, std::pair{20, 79}}) {
        SCOPED_TRACE(first);
        Shape shape;
        shape.MakePointData(true);
        for (int i = 0; i < 100; ++i) {
            shape.AddPoint({static_cast<double>(i), static_cast<double>(99 - i)});
            shape.pointData[i].oldIndex = i;
        }
        for (int i = 0; i < 100; ++i) {
            shape.AddEdge(i, (i * 37 + 11) % 100);
        }
        shape.SortPointsStable(first, last);
        for (int i = 0; i < 100; ++i) {
            bool moved = i >= first && i <= last;
            // Inside the range the rows run upward, so point i holds old point first + last - i.
            int old = moved ? first + last - i : i;
            EXPECT_EQ(shape.points[i].x, old);
            EXPECT_EQ(shape.pointData[i].oldIndex, old);
        }
        for (int i = 0; i < 100; ++i) {
            const ShapeEdge& e = shape.edges[i];
            EXPECT_EQ(shape.points[e.start].x, i);
            EXPECT_EQ(shape.points[e.end].x, (i * 37 + 11) % 100);
        }
        expect_rings_consistent(shape);
    }
}

TEST(ScanlineShape, EdgeDataFromRoundedPositions) {
    Shape shape;
    shape.MakeSweepData();
    shape.AddPoint({0.01, 4});
    shape.AddPoint({3.01, 0});
    shape.AddPoint({3, 0.01});
    shape.AddEdge(0, 1);
    shape.AddEdge(1, 2);
    shape.InitPointData();
    shape.InitEdgeData();
    const ShapeEdgeData& d = shape.edgeData[0];
    EXPECT_EQ(d.rdx, 3);
    EXPECT_EQ(d.rdy, -4);
    EXPECT_EQ(d.length2, 25);
    EXPECT_EQ(d.length, 5);
    EXPECT_DOUBLE_EQ(d.invLength2, 0.04);
    EXPECT_DOUBLE_EQ(d.sine, 0.8);
    EXPECT_DOUBLE_EQ(d.cosine, -0.6);
    EXPECT_EQ(shape.sweepState[0].startPoint, -1);
    // Both ends round to one grid point.
    EXPECT_EQ(shape.edgeData[1].length2, 0);
    EXPECT_TRUE(std::isinf(shape.edgeData[1].invLength));
}

TEST(ScanlineShape, EulerianGraphs) {
    Shape closed;
    add_square(closed, 0, 0, 1);
    EXPECT_TRUE(closed.IsEulerian());
    Shape open;
    open.AddPoint({0, 0});
    open.AddPoint({1, 0});
    open.AddPoint({1, 1});
    open.AddEdge(0, 1);
    open.AddEdge(1, 2);
    EXPECT_FALSE(open.IsEulerian());
}

}  // namespace
}  // namespace tarnix::geometry
