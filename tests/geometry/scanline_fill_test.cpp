// Tests of filling an engine polyline into a shape as closed rings.
#include <gtest/gtest.h>

#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"
#include "tests/geometry/scanline_shapes.h"

namespace tarnix::geometry {
namespace {

using EdgeEnds = std::vector<std::pair<int, int>>;

EdgeEnds edges_of(const Shape& shape) {
    EdgeEnds ends;
    for (const ShapeEdge& e : shape.edges) {
        ends.emplace_back(e.start, e.end);
    }
    return ends;
}

using testing_shapes::polyline_of;

TEST(ScanlineFill, ClosedTriangleBendsItsLastEdgeBack) {
    Path path;
    path.MoveTo({0, 0});
    path.LineTo({4, 0});
    path.LineTo({0, 3});
    path.Close();
    path.ConvertToPolyline(0.03);
    Shape shape;
    path.FillShape(&shape);
    EXPECT_EQ(shape.point_count(), 4);
    EXPECT_EQ(edges_of(shape), (EdgeEnds{{0, 1}, {1, 2}, {2, 0}}));
    EXPECT_EQ(shape.points[3].firstEdge, -1);
    EXPECT_EQ(shape.points[3].inDegree, 0);
    EXPECT_TRUE(shape.IsEulerian());
    EXPECT_FALSE(shape.hasBackData);
}

TEST(ScanlineFill, ContoursAndSkippedPoints) {
    struct Case {
        const char* name;
        std::vector<EnginePoint> points;
        std::vector<int> moves;
        EdgeEnds edges;
    };
    const Case cases[] = {
        {"open polyline is closed", {{0, 0}, {5, 0}, {5, 5}}, {0}, {{0, 1}, {1, 2}, {2, 0}}},
        {"lone move", {{0, 0}, {5, 0}, {6, 6}}, {0, 2}, {{0, 1}, {1, 0}}},
        {"points close to the move", {{1, 1}, {1.000005, 1}, {1, 0.999995}}, {0}, {}},
        {"two rings",
         {{0, 0}, {4, 0}, {0, 4}, {10, 10}, {14, 10}, {10, 14}},
         {0, 3},
         {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}},
        {"near duplicate skipped",
         {{0, 0}, {4, 0}, {4.000001, 0.000001}, {4, 4}},
         {0},
         {{0, 1}, {1, 3}, {3, 0}}},
        {"closed two-point contour", {{0, 0}, {4, 0}, {0, 0}}, {0}, {{0, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path path = polyline_of(c.points, c.moves);
        Shape shape;
        path.FillShape(&shape);
        EXPECT_EQ(shape.point_count(), static_cast<int>(c.points.size()));
        EXPECT_EQ(edges_of(shape), c.edges);
    }
}

TEST(ScanlineFill, TooFewPointsOrNoShape) {
    Shape shape;
    shape.AddPoint({0, 0});
    shape.AddPoint({1, 0});
    shape.AddEdge(0, 1);
    Path one = polyline_of({{3, 3}});
    one.FillShape(&shape);
    EXPECT_EQ(shape.point_count(), 0);
    EXPECT_EQ(shape.edge_count(), 0);
    one.FillShape(nullptr);
}

TEST(ScanlineFill, BackDataFollowsTheCommands) {
    Path path;
    path.MoveTo({0, 0});
    path.CubicTo({10, 0}, {0, 30}, {0, -30});
    path.ConvertWithBackData(10.0);
    // One split: the middle point at t = 0.5.
    ASSERT_EQ(path.polyline().size(), 3u);
    Shape shape;
    path.FillShape(&shape);
    ASSERT_TRUE(shape.hasBackData);
    ASSERT_EQ(edges_of(shape), (EdgeEnds{{0, 1}, {1, 2}, {2, 0}}));
    struct Expected {
        int piece;
        double tStart, tEnd;
    };
    const Expected expected[] = {{1, 0.0, 0.5}, {1, 0.5, 1.0}, {0, 0.0, 1.0}};
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(shape.backData[e].pathId, 0);
        EXPECT_EQ(shape.backData[e].pieceId, expected[e].piece);
        EXPECT_EQ(shape.backData[e].tStart, expected[e].tStart);
        EXPECT_EQ(shape.backData[e].tEnd, expected[e].tEnd);
    }

    // A shape with back data keeps it for a path without; the new edges have no source.
    Path plain = polyline_of({{0, 0}, {5, 0}, {5, 5}});
    plain.FillShape(&shape);
    EXPECT_TRUE(shape.hasBackData);
    EXPECT_EQ(shape.backData[0].pathId, -1);
    EXPECT_EQ(shape.backData[2].pieceId, -1);
}

}  // namespace
}  // namespace tarnix::geometry
