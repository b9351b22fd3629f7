// Tests of the offset corner joins and of offsets of clean polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/scanline/shape.h"
#include "tests/geometry/scanline_shapes.h"

namespace tarnix::geometry {
namespace {

using namespace testing_shapes;

double distance(const Shape& shape, int point, EnginePoint to) {
    return length(shape.points[point].position() - to);
}

bool has_edge_between(const Shape& shape, int from, int to) {
    for (const ShapeEdge& e : shape.edges) {
        if (e.start == from && e.end == to) {
            return true;
        }
    }
    return false;
}

// Joins at V = (0, 0). Incoming along +x, then turning: the right side (offset side of a right
// join) of +x travel is +y, so a turn toward -y (up) is an outer corner for the right join.
TEST(ScanlineJoins, RightJoinByKind) {
    const EnginePoint v{0, 0};
    const EnginePoint east{1, 0};
    const EnginePoint north{0, -1};
    const EnginePoint south{0, 1};
    const double w = 5.0;
    struct Case {
        const char* name;
        EnginePoint out;
        int kind;
        int points;
        int edges;
    };
    const Case cases[] = {
        {"straight on", east, kJoinMiter, 1, 0},
        {"outer bevel", north, kJoinBevel, 2, 1},
        {"outer miter", north, kJoinMiter, 3, 2},
        // floor((pi/2) / (10/15 + 0.02)) = 2 arc points.
        {"outer round", north, kJoinRound, 4, 3},
        {"inner corner", south, kJoinMiter, 3, 2},
        {"turn back", EnginePoint{-1, 0}, kJoinRound, 2, 1},
        {"unknown kind bevels", north, 7, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        int first = -1;
        int last = -1;
        shape.AddRightJoin(w, c.kind, v, east, c.out, 160, first, last, -1, 0, 0);
        EXPECT_EQ(shape.point_count(), c.points);
        EXPECT_EQ(shape.edge_count(), c.edges);
        EXPECT_NEAR(distance(shape, first, v), w, kEps);
        EXPECT_NEAR(distance(shape, last, v), w, kEps);
        // The moved incoming edge ends beside V on its right, (0, w).
        EXPECT_NEAR(shape.points[first].y, w, kEps);
    }
}

TEST(ScanlineJoins, ShapesOfTheOuterCorner) {
    const EnginePoint v{0, 0};
    const EnginePoint east{1, 0};
    const EnginePoint north{0, -1};
    Shape miter;
    int first = -1;
    int last = -1;
    miter.AddRightJoin(5, kJoinMiter, v, east, north, 160, first, last, -1, 0, 0);
    // The tip is at distance w * sqrt(2), at (5, 5).
    EXPECT_NEAR(distance(miter, 2, v), 5 * std::numbers::sqrt2, kEps);
    EXPECT_NEAR(miter.points[2].x, 5, kEps);
    EXPECT_NEAR(miter.points[2].y, 5, kEps);
    EXPECT_TRUE(has_edge_between(miter, first, 2));
    EXPECT_TRUE(has_edge_between(miter, 2, last));

    Shape round;
    round.AddRightJoin(5, kJoinRound, v, east, north, 160, first, last, -1, 0, 0);
    for (int p = 2; p < round.point_count(); ++p) {
        EXPECT_NEAR(distance(round, p, v), 5, kEps);
        EXPECT_GT(round.points[p].x, 0);
        EXPECT_GT(round.points[p].y, 0);
    }
    EXPECT_TRUE(has_edge_between(round, first, 2));
    EXPECT_TRUE(has_edge_between(round, 3, last));

    Shape inner;
    inner.AddRightJoin(5, kJoinRound, v, east, {0, 1}, 160, first, last, -1, 0, 0);
    EXPECT_EQ(inner.points[2].position(), v);
    EXPECT_TRUE(has_edge_between(inner, first, 2));
    EXPECT_TRUE(has_edge_between(inner, 2, last));

    Shape back;
    back.AddRightJoin(5, kJoinBevel, v, east, {-1, 0}, 160, first, last, -1, 0, 0);
    EXPECT_NEAR(back.points[first].y, 5, kEps);
    EXPECT_NEAR(back.points[last].y, -5, kEps);
    EXPECT_TRUE(has_edge_between(back, first, last));
}

TEST(ScanlineJoins, SharpMiterIsCutAtTheLimit) {
    // Coming back at half a degree: the miter would reach w / sin(0.25 deg) = 229 w. The right
    // join's outer side is a turn toward -y, the left join's a turn toward +y.
    const double w = 1.0;
    const double limit = 160.0;
    double angle = std::numbers::pi / 360.0;
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        EnginePoint in{1, 0};
        EnginePoint out{-std::cos(angle), right ? -std::sin(angle) : std::sin(angle)};
        Shape shape;
        int first = -1;
        int last = -1;
        if (right) {
            shape.AddRightJoin(w, kJoinMiter, {0, 0}, in, out, limit, first, last, -1, 0, 0);
        } else {
            shape.AddLeftJoin(w, kJoinMiter, {0, 0}, in, out, limit, first, last, -1, 0, 0);
        }
        ASSERT_EQ(shape.point_count(), 4);
        EnginePoint q1 = shape.points[2].position();
        EnginePoint q2 = shape.points[3].position();
        // The cut runs across the bisector at distance limit from V, one point on each side.
        EnginePoint mid = (q1 + q2) / 2.0;
        EXPECT_NEAR(length(mid), limit, 1e-6);
        EnginePoint u = mid / length(mid);
        EXPECT_NEAR(dot(q1 - q2, u), 0.0, 1e-9);
        EXPECT_LT(cross(u, q1) * cross(u, q2), 0.0);
        // The outline runs jS, Q1, Q2, jE (or back) without crossing itself: Q1 is on jS's side.
        EnginePoint js = shape.points[first].position();
        EXPECT_LT(length(q1 - js), length(q2 - js));
        if (right) {
            EXPECT_TRUE(has_edge_between(shape, first, 2));
            EXPECT_TRUE(has_edge_between(shape, 2, 3));
            EXPECT_TRUE(has_edge_between(shape, 3, last));
        } else {
            EXPECT_TRUE(has_edge_between(shape, last, 3));
            EXPECT_TRUE(has_edge_between(shape, 3, 2));
            EXPECT_TRUE(has_edge_between(shape, 2, first));
        }
    }
}

TEST(ScanlineJoins, LeftJoinMirrorsTheRightJoin) {
    // The left side of +x travel is -y; a turn toward +y is outer for the left join.
    const EnginePoint v{0, 0};
    const EnginePoint east{1, 0};
    Shape miter;
    int first = -1;
    int last = -1;
    miter.AddLeftJoin(2, kJoinMiter, v, east, {0, 1}, 160, first, last, -1, 0, 0);
    EXPECT_NEAR(miter.points[first].y, -2, kEps);
    EXPECT_NEAR(miter.points[last].x, 2, kEps);
    EXPECT_NEAR(miter.points[2].x, 2, kEps);
    EXPECT_NEAR(miter.points[2].y, -2, kEps);
    // Runs from the end back to the start until the offset reverses it.
    EXPECT_TRUE(has_edge_between(miter, last, 2));
    EXPECT_TRUE(has_edge_between(miter, 2, first));

    Shape straight;
    straight.AddLeftJoin(2, kJoinRound, v, east, east, 160, first, last, -1, 0, 0);
    EXPECT_EQ(first, last);
    EXPECT_EQ(straight.edge_count(), 0);
    EXPECT_NEAR(straight.points[first].y, -2, kEps);
}

TEST(ScanlineJoins, NearlyStraightTurnIsOnePointWhereTheMovedEdgesMeet) {
    // Incoming along +x, turning by `angle` toward the offset side (inner) or away from it
    // (outer). Straight when the crossing lies within a cell of the chord between the moved
    // edges' ends: w (1 / cos(a/2) - cos(a/2)) <= 1/32.
    struct Case {
        double width;
        double angle;
        bool straight;
    };
    const Case cases[] = {
        {2.0, 0.05, true},    // 0.0013 from the chord
        {2.0, 0.24, true},    // 0.029
        {2.0, 0.3, false},    // 0.045
        {0.5, 0.3, true},     // 0.011
        {50.0, 0.06, false},  // 0.045
    };
    for (const Case& c : cases) {
        for (int kind : {kJoinBevel, kJoinRound, kJoinMiter}) {
            for (bool right : {true, false}) {
                for (bool inner : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "width " << c.width << " angle " << c.angle << " kind " << kind
                                 << " right " << right << " inner " << inner);
                    // The right join offsets to +y, the left one to -y.
                    const double toward = (right == inner) ? 1.0 : -1.0;
                    const EnginePoint in{1, 0};
                    const EnginePoint out{std::cos(c.angle), toward * std::sin(c.angle)};
                    Shape shape;
                    int first = -1;
                    int last = -1;
                    if (right) {
                        shape.AddRightJoin(c.width, kind, {0, 0}, in, out, c.width, first, last, -1,
                                           0, 0);
                    } else {
                        shape.AddLeftJoin(c.width, kind, {0, 0}, in, out, c.width, first, last, -1,
                                          0, 0);
                    }
                    if (!c.straight) {
                        EXPECT_GE(shape.point_count(), 2);
                        EXPECT_NE(first, last);
                        continue;
                    }
                    ASSERT_EQ(shape.point_count(), 1);
                    EXPECT_EQ(shape.edge_count(), 0);
                    EXPECT_EQ(first, last);
                    // On both moved edges.
                    const EnginePoint p = shape.points[first].position();
                    const double side = right ? 1.0 : -1.0;
                    EXPECT_NEAR(side * cross(in, p), c.width, 1e-9);
                    EXPECT_NEAR(side * cross(out, p), c.width, 1e-9);
                }
            }
        }
    }
}

TEST(ScanlineJoins, RoundArcFallsBackToOneEdge) {
    struct Case {
        float width;
        EnginePoint end;
        int edges;
    };
    // |S - E|^2 / w below 2 gives one edge, and so does a width below 0.5.
    const Case cases[] = {{0.4f, {0, -0.4}, 1}, {1.0f, {0.9, 0.9}, 1}, {1.0f, {1, 0}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Shape shape;
        int from = shape.AddPoint({0, 1});
        int to = shape.AddPoint(c.end);
        shape.AddRoundArc(from, to, {0, 1}, c.end, {0, 1}, {1, 0}, {0, 0}, c.width);
        EXPECT_EQ(shape.edge_count(), c.edges);
    }
}

TEST(ScanlineJoins, JoinEdgesCarryTheBackReference) {
    Shape shape;
    shape.MakeBackData(true);
    int first = -1;
    int last = -1;
    shape.AddRightJoin(5, kJoinMiter, {0, 0}, {1, 0}, {0, -1}, 160, first, last, 3, 4, 0.25);
    ASSERT_EQ(shape.edge_count(), 2);
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(shape.backData[e].pathId, 3);
        EXPECT_EQ(shape.backData[e].pieceId, 4);
        EXPECT_EQ(shape.backData[e].tStart, 0.25);
        EXPECT_EQ(shape.backData[e].tEnd, 0.25);
    }
}

TEST(ScanlineMakeOffset, SquaresGrowAndShrink) {
    // The square is placed at positive coordinates, where the grid rounds to nearest.
    const double cornerCut = 4 * 0.5;  // four triangles of 1 x 1 / 2
    struct Case {
        const char* name;
        Contour square;
        double distance;
        int kind;
        double area;
        double tolerance;
        int edges;
    };
    const Case cases[] = {
        // The ends of the moved sides stay as points on the straight outline.
        {"miter +1", square(10, 10, 10), 1, kJoinMiter, 144, 1e-9, 12},
        {"bevel +1", square(10, 10, 10), 1, kJoinBevel, 144 - cornerCut, 1e-9, 8},
        {"miter -1", square(10, 10, 10), -1, kJoinMiter, 64, 1e-9, 4},
        {"round -1", square(10, 10, 10), -1, kJoinRound, 64, 1e-9, 4},
        {"bevel -1", square(10, 10, 10), -1, kJoinBevel, 64, 1e-9, 4},
        {"tiny square -1", square(10, 10, 1), -1, kJoinMiter, 0, 1e-9, 0},
        {"tiny square -0.5", square(10, 10, 1), -0.5, kJoinMiter, 0, 1e-9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cleaned = clean({c.square});
        Shape& source = *cleaned;
        Shape raw;
        ASSERT_EQ(raw.MakeOffset(&source, c.distance, c.kind, 160), kShapeOk);
        Shape result;
        ASSERT_EQ(result.ConvertToShape(&raw, kFillPositive), kShapeOk);
        EXPECT_NEAR(area(result), c.area, c.tolerance);
        EXPECT_EQ(result.edge_count(), c.edges);
        EXPECT_EQ(crossing_pairs(result), 0);
    }
}

TEST(ScanlineMakeOffset, MiterKeepsSharpCornersAndRoundPointsLieOnTheArc) {
    auto cleaned = clean({square(10, 10, 10)});
    Shape& source = *cleaned;
    Shape raw;
    ASSERT_EQ(raw.MakeOffset(&source, 1, kJoinMiter, 160), kShapeOk);
    Shape miter;
    ASSERT_EQ(miter.ConvertToShape(&raw, kFillPositive), kShapeOk);
    for (EnginePoint corner :
         {EnginePoint{9, 9}, EnginePoint{21, 9}, EnginePoint{9, 21}, EnginePoint{21, 21}}) {
        EXPECT_EQ(degree_at(miter, corner), 2);
    }

    ASSERT_EQ(raw.MakeOffset(&source, 1, kJoinRound, 160), kShapeOk);
    // Before cleaning, every arc point lies at distance 1 from its corner.
    const EnginePoint corners[] = {{10, 10}, {20, 10}, {10, 20}, {20, 20}};
    int arcPoints = 0;
    for (const ShapePoint& p : raw.points) {
        bool onSide = std::fabs(p.x - 9) < kEps || std::fabs(p.x - 21) < kEps ||
                      std::fabs(p.y - 9) < kEps || std::fabs(p.y - 21) < kEps;
        if (onSide) {
            continue;
        }
        double nearest = 1e9;
        for (EnginePoint c : corners) {
            nearest = std::min(nearest, length(p.position() - c));
        }
        EXPECT_NEAR(nearest, 1.0, kEps);
        ++arcPoints;
    }
    // One arc point per corner: floor((pi/2) / (10/11 + 0.02)) = 1.
    EXPECT_EQ(arcPoints, 4);
    Shape round;
    ASSERT_EQ(round.ConvertToShape(&raw, kFillPositive), kShapeOk);
    EXPECT_EQ(round.edge_count(), 12);
    EXPECT_GT(area(round), 144 - 2);
    EXPECT_LT(area(round), 144);
}

TEST(ScanlineMakeOffset, HoleShrinksWhileTheOutlineGrows) {
    auto cleaned = clean({square(10, 10, 20), square(15, 15, 10)});
    Shape& source = *cleaned;
    ASSERT_NEAR(area(source), 400 - 100, kEps);
    Shape raw;
    ASSERT_EQ(raw.MakeOffset(&source, 1, kJoinMiter, 160), kShapeOk);
    Shape result;
    ASSERT_EQ(result.ConvertToShape(&raw, kFillPositive), kShapeOk);
    EXPECT_NEAR(area(result), 22 * 22 - 8 * 8, kEps);
    // Twelve outside (mitered sides keep their ends), four around the hole.
    EXPECT_EQ(result.edge_count(), 16);
}

TEST(ScanlineMakeOffset, SmallSelfCrossingOutlinesGiveCleanOffsets) {
    // Outlines a few cells across (in grid cells) whose offsets route a snapped piece exactly
    // through a result point that its edge never met in the sweep; the piece is split there, so
    // the windings agree and the cleaned offset is a closed outline.
    struct Case {
        std::vector<std::pair<int, int>> cells;
        double distance;
        int kind;
    };
    const Case cases[] = {
        {{{332, 322},
          {329, 324},
          {322, 322},
          {326, 326},
          {333, 325},
          {328, 320},
          {323, 328},
          {334, 335}},
         -0.7,
         kJoinRound},
        {{{376, 365},
          {357, 348},
          {338, 326},
          {332, 331},
          {346, 329},
          {327, 336},
          {364, 360},
          {348, 331},
          {356, 337},
          {343, 369},
          {346, 381},
          {327, 321}},
         0.7,
         kJoinBevel},
        // A shallow moved edge crosses a row's run of points and passes through a point beyond
        // its far end; it must be routed through that point too.
        {{{350, 340},
          {336, 345},
          {331, 328},
          {342, 325},
          {347, 352},
          {348, 345},
          {346, 328},
          {339, 340},
          {348, 348},
          {348, 350},
          {323, 334},
          {329, 340},
          {349, 332},
          {341, 345},
          {346, 330},
          {345, 349}},
         -0.7,
         kJoinBevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Contour polygon;
        for (auto [x, y] : c.cells) {
            polygon.push_back({x / 32.0, y / 32.0});
        }
        auto cleaned = clean({polygon});
        ASSERT_TRUE(cleaned);
        Shape raw;
        ASSERT_EQ(raw.MakeOffset(cleaned.get(), c.distance, c.kind, 160), kShapeOk);
        Shape result;
        ASSERT_EQ(result.ConvertToShape(&raw, kFillPositive), kShapeOk);
        EXPECT_TRUE(result.IsEulerian());
        EXPECT_EQ(crossing_pairs(result), 0);
        EXPECT_GE(area(result), 0.0);
    }
}

TEST(ScanlineMakeOffset, ZeroDistanceCopiesAndBadSourcesAreRefused) {
    auto cleaned = clean({square(10, 10, 10)});
    Shape& source = *cleaned;
    Shape copy;
    ASSERT_EQ(copy.MakeOffset(&source, 0, kJoinMiter, 160), kShapeOk);
    ASSERT_EQ(copy.point_count(), source.point_count());
    ASSERT_EQ(copy.edge_count(), source.edge_count());
    for (int i = 0; i < copy.point_count(); ++i) {
        EXPECT_EQ(copy.points[i].position(), source.points[i].position());
    }

    Shape raw;
    add_contour(raw, square(0, 0, 10));
    Shape result;
    EXPECT_EQ(result.MakeOffset(&raw, 1, kJoinMiter, 160), kShapeBadInput);
    EXPECT_EQ(result.edge_count(), 0);
    EXPECT_EQ(result.MakeOffset(nullptr, 1, kJoinMiter, 160), kShapeBadInput);
    Shape tiny;
    tiny.AddPoint({0, 0});
    EXPECT_EQ(result.MakeOffset(&tiny, 1, kJoinMiter, 160), kShapeBadInput);
}

}  // namespace
}  // namespace tarnix::geometry
