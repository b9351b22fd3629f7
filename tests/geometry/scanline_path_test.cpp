// Tests of the engine path: building commands, polyline points and the three flattenings.
#include <gtest/gtest.h>

#include <sstream>

#include "geometry/scanline/path.h"
#include "tests/geometry/scanline_shapes.h"

namespace tarnix::geometry {
namespace {

using testing_shapes::kEps;

struct Expected {
    int kind;
    double x, y;
};

void expect_polyline(const Path& path, const std::vector<Expected>& expected) {
    ASSERT_EQ(path.polyline().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(path.polyline()[i].kind, expected[i].kind);
        EXPECT_NEAR(path.polyline()[i].x, expected[i].x, kEps);
        EXPECT_NEAR(path.polyline()[i].y, expected[i].y, kEps);
    }
}

// Tangent-form cubic evaluated at t.
EnginePoint hermite(EnginePoint p0, EnginePoint t0, EnginePoint p3, EnginePoint t3, double t) {
    EnginePoint c1 = p0 + t0 / 3.0;
    EnginePoint c2 = p3 - t3 / 3.0;
    double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * t * u * u * c1 + 3.0 * t * t * u * c2 + t * t * t * p3;
}

TEST(ScanlinePathBuild, LineOrCubicWithoutOpenSubPathBecomesMove) {
    Path line;
    EXPECT_EQ(line.LineTo({3, 4}), 0);
    ASSERT_EQ(line.commands().size(), 1u);
    EXPECT_EQ(line.commands()[0]->kind(), kPathMoveTo);

    Path cubic;
    EXPECT_EQ(cubic.CubicTo({5, 6}, {1, 1}, {2, 2}), 0);
    ASSERT_EQ(cubic.commands().size(), 1u);
    ASSERT_EQ(cubic.commands()[0]->kind(), kPathMoveTo);
    EXPECT_EQ(static_cast<const PathDescrMoveTo&>(*cubic.commands()[0]).p, EnginePoint(5, 6));
    EXPECT_EQ(cubic.building_flags(), Path::kSubPathOpen);
}

TEST(ScanlinePathBuild, CloseNeedsAnOpenSubPath) {
    Path path;
    EXPECT_EQ(path.Close(), -1);
    EXPECT_TRUE(path.commands().empty());
    path.MoveTo({0, 0});
    path.LineTo({1, 0});
    EXPECT_EQ(path.Close(), 2);
    EXPECT_EQ(path.Close(), -1);
    EXPECT_EQ(path.commands().size(), 3u);
    EXPECT_EQ(path.building_flags(), 0);
    // After a close, a line starts a new sub-path.
    EXPECT_EQ(path.LineTo({5, 5}), 3);
    EXPECT_EQ(path.commands()[3]->kind(), kPathMoveTo);
}

TEST(ScanlinePathBuild, MoveAfterMoveLeavesALoneMove) {
    Path path;
    EXPECT_EQ(path.MoveTo({0, 0}), 0);
    EXPECT_EQ(path.MoveTo({1, 1}), 1);
    EXPECT_EQ(path.LineTo({2, 2}), 2);
    EXPECT_EQ(path.commands()[0]->kind(), kPathMoveTo);
    EXPECT_EQ(path.commands()[1]->kind(), kPathMoveTo);
    EXPECT_EQ(path.commands()[2]->kind(), kPathLineTo);
}

TEST(ScanlinePathBuild, AddPointDropsRepeatedLinePointsOnly) {
    Path path;
    EXPECT_EQ(path.AddPoint({1, 1}, true), 0);
    EXPECT_EQ(path.AddPoint({1, 1}, false), -1);
    EXPECT_EQ(path.AddPoint({1, 1}, true), 1);
    EXPECT_EQ(path.AddPoint({2, 1}, 7, 0.5, false), 2);
    // Without back data the second form drops piece and parameter.
    EXPECT_EQ(path.polyline()[2].piece, -1);
    EXPECT_EQ(path.polyline()[2].t, 0.0);
    expect_polyline(path, {{1, 1, 1}, {1, 1, 1}, {0, 2, 1}});
}

TEST(ScanlinePathBuild, ResetKeepsThePolyline) {
    Path path;
    path.MoveTo({0, 0});
    path.LineTo({4, 0});
    path.ConvertToPolyline(0.03);
    path.MoveTo({9, 9});
    path.Reset();
    EXPECT_TRUE(path.commands().empty());
    EXPECT_EQ(path.building_flags(), 0);
    EXPECT_EQ(path.polyline().size(), 2u);
    // A simplification after the reset still sees every point.
    path.Simplify(0.1);
    ASSERT_EQ(path.commands().size(), 2u);
    EXPECT_EQ(path.commands()[1]->kind(), kPathLineTo);
}

TEST(ScanlinePathBuild, TransformMovesPointsAndTurnsTangents) {
    EngineMatrix shift{1, 0, 0, 1, 5, 7};
    PathDescrCubicTo cubic({1, 2}, {3, 4}, {5, 6});
    cubic.Transform(shift);
    EXPECT_EQ(cubic.p, EnginePoint(6, 9));
    EXPECT_EQ(cubic.start, EnginePoint(3, 4));
    EXPECT_EQ(cubic.end, EnginePoint(5, 6));

    // A quarter turn (x, y) -> (-y, x) plus a shift: tangents take only the turn.
    EngineMatrix turn{0, 1, -1, 0, 10, 0};
    cubic.Transform(turn);
    EXPECT_EQ(cubic.p, EnginePoint(1, 6));
    EXPECT_EQ(cubic.start, EnginePoint(-4, 3));
    EXPECT_EQ(cubic.end, EnginePoint(-6, 5));

    PathDescrLineTo line({1, 1});
    line.Transform(turn);
    EXPECT_EQ(line.p, EnginePoint(9, 1));
    PathDescrClose close;
    close.Transform(turn);
    EXPECT_EQ(close.kind(), kPathClose);
}

TEST(ScanlinePathBuild, CloneAndDump) {
    struct Case {
        std::unique_ptr<PathDescr> descr;
        int kind;
        const char* text;
    };
    Case cases[] = {
        {std::make_unique<PathDescrMoveTo>(EnginePoint{1, 2}), kPathMoveTo, "  m 1 2"},
        {std::make_unique<PathDescrLineTo>(EnginePoint{3, 4.5}), kPathLineTo, "  l 3 4.5"},
        {std::make_unique<PathDescrCubicTo>(EnginePoint{1, 2}, EnginePoint{3, 4},
                                            EnginePoint{5, 6}),
         kPathCubicTo, "  c 1 2 3 4 5 6 "},
        {std::make_unique<PathDescrClose>(), kPathClose, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<PathDescr> copy = c.descr->Clone();
        EXPECT_EQ(copy->kind(), c.kind);
        std::ostringstream original;
        std::ostringstream cloned;
        c.descr->Dump(original);
        copy->Dump(cloned);
        EXPECT_EQ(original.str(), c.text);
        EXPECT_EQ(cloned.str(), c.text);
    }
}

TEST(ScanlinePathConvert, TrivialPaths) {
    Path empty;
    empty.ConvertWithBackData(0.03);
    EXPECT_TRUE(empty.polyline().empty());
    EXPECT_TRUE(empty.back());

    Path move;
    move.MoveTo({2, 3});
    move.ConvertToPolyline(0.03);
    expect_polyline(move, {{1, 2, 3}});
    EXPECT_EQ(move.building_flags(), 0);

    Path repeated;
    repeated.MoveTo({2, 3});
    repeated.LineTo({2, 3});
    repeated.ConvertWithBackData(0.03);
    expect_polyline(repeated, {{1, 2, 3}});
    EXPECT_EQ(repeated.polyline()[0].piece, 0);
}

TEST(ScanlinePathConvert, ClosedTriangleWithBackData) {
    Path path;
    path.MoveTo({0, 0});
    path.LineTo({4, 0});
    path.LineTo({0, 3});
    path.Close();
    path.ConvertWithBackData(0.03);
    expect_polyline(path, {{1, 0, 0}, {0, 4, 0}, {0, 0, 3}, {0, 0, 0}});
    const int pieces[] = {0, 1, 2, 3};
    const double params[] = {0, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(path.polyline()[i].piece, pieces[i]);
        EXPECT_EQ(path.polyline()[i].t, params[i]);
    }

    path.ConvertToPolyline(0.03);
    EXPECT_FALSE(path.back());
    EXPECT_EQ(path.polyline().size(), 4u);
    EXPECT_EQ(path.polyline()[1].piece, -1);
}

TEST(ScanlinePathConvert, FlatnessTestIsStrict) {
    // From (0,0) to (1,0) with tangents (0,3) and (0,-3): both reach 3 across the chord.
    struct Case {
        double tolerance;
        std::vector<Expected> points;
    };
    const Case cases[] = {
        {3.1, {{1, 0, 0}, {0, 1, 0}}},
        {3.0, {{1, 0, 0}, {0, 0.5, 0.75}, {0, 1, 0}}},
        {2.9, {{1, 0, 0}, {0, 0.5, 0.75}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        Path path;
        path.MoveTo({0, 0});
        path.CubicTo({1, 0}, {0, 3}, {0, -3});
        path.ConvertWithBackData(c.tolerance);
        expect_polyline(path, c.points);
        if (c.points.size() == 3) {
            EXPECT_EQ(path.polyline()[1].piece, 1);
            EXPECT_EQ(path.polyline()[1].t, 0.5);
        }
        path.ConvertToPolyline(c.tolerance);
        expect_polyline(path, c.points);
    }
}

TEST(ScanlinePathConvert, FlatteningPointsLieOnTheCurveAndDepthIsBounded) {
    EnginePoint p0{0, 0}, t0{30, 90}, p3{10, 0}, t3{30, -90};
    Path path;
    path.MoveTo(p0);
    path.CubicTo(p3, t0, t3);
    path.ConvertWithBackData(1e-12);
    // Depth 8: 255 interior points at most.
    ASSERT_EQ(path.polyline().size(), 257u);
    for (const PolylinePoint& p : path.polyline()) {
        EnginePoint on = hermite(p0, t0, p3, t3, p.t);
        EXPECT_NEAR(p.x, on.x, 1e-9);
        EXPECT_NEAR(p.y, on.y, 1e-9);
    }
    path.ConvertWithBackData(0.5);
    EXPECT_LT(path.polyline().size(), 257u);
    for (size_t i = 1; i < path.polyline().size(); ++i) {
        EXPECT_LT(path.polyline()[i - 1].t, path.polyline()[i].t);
    }
}

TEST(ScanlinePathConvert, TinyChordWithLongTangentsIsSplit) {
    Path path;
    path.MoveTo({0, 0});
    path.CubicTo({0.001, 0}, {30, 30}, {30, -30});
    path.ConvertToPolyline(0.03);
    EXPECT_GT(path.polyline().size(), 2u);
    path.ConvertToPolyline(1e4);
    EXPECT_EQ(path.polyline().size(), 2u);
}

TEST(ScanlinePathConvert, CubicAlongItsChord) {
    Path path;
    path.MoveTo({0, 0});
    path.CubicTo({10, 0}, {10, 0}, {10, 0});
    path.ConvertToPolyline(1e-9);
    expect_polyline(path, {{1, 0, 0}, {0, 10, 0}});
    // Evenly: split until each chord is at most 4 steps.
    path.ConvertEvenly(1.0);
    expect_polyline(path, {{1, 0, 0}, {0, 2.5, 0}, {0, 5, 0}, {0, 7.5, 0}, {0, 10, 0}});
}

TEST(ScanlinePathConvert, EvenLines) {
    struct Case {
        double step;
        std::vector<Expected> points;
    };
    const Case cases[] = {
        {0.3, {{1, 0, 0}, {0, 0.3, 0}, {0, 0.6, 0}, {0, 0.9, 0}, {0, 1, 0}}},
        {0.5, {{1, 0, 0}, {0, 0.5, 0}, {0, 1, 0}}},
        {1.0, {{1, 0, 0}, {0, 1, 0}}},
        {2.0, {{1, 0, 0}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Path path;
        path.MoveTo({0, 0});
        path.LineTo({1, 0});
        path.ConvertEvenly(c.step);
        expect_polyline(path, c.points);
        EXPECT_FALSE(path.back());
    }

    // A close is cut like a line, back to the contour's start.
    Path square;
    square.MoveTo({0, 0});
    square.LineTo({1, 0});
    square.LineTo({1, 1});
    square.Close();
    square.ConvertEvenly(0.6);
    expect_polyline(square, {{1, 0, 0},
                             {0, 0.6, 0},
                             {0, 1, 0},
                             {0, 1, 0.6},
                             {0, 1, 1},
                             {0, 1 - 0.6 / std::sqrt(2.0), 1 - 0.6 / std::sqrt(2.0)},
                             {0, 1 - 1.2 / std::sqrt(2.0), 1 - 1.2 / std::sqrt(2.0)},
                             {0, 0, 0}});
}

TEST(ScanlinePathConvert, RepeatableAndContinuedAfterConversion) {
    Path path;
    path.MoveTo({0, 0});
    path.CubicTo({4, 0}, {0, 4}, {0, -4});
    path.ConvertToPolyline(0.03);
    std::vector<PolylinePoint> first = path.polyline();
    path.ConvertToPolyline(0.03);
    ASSERT_EQ(path.polyline().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(path.polyline()[i].x, first[i].x);
        EXPECT_EQ(path.polyline()[i].y, first[i].y);
    }
    // The conversion ended the sub-path: the next line starts a new contour.
    EXPECT_EQ(path.LineTo({9, 9}), 2);
    path.ConvertToPolyline(0.03);
    EXPECT_EQ(path.polyline().size(), first.size() + 1);
    EXPECT_EQ(path.polyline().back().kind, 1);
    EXPECT_EQ(path.polyline().back().x, 9);
}

}  // namespace
}  // namespace tarnix::geometry
