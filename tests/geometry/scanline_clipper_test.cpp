// Property test: clean polygons, unions and offsets of seeded random polygons (self-crossing
// included) match Clipper's within the grid tolerance and never cross themselves.
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>

#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"
#include "tests/geometry/scanline_shapes.h"

namespace tarnix::geometry {
namespace {

using namespace testing_shapes;

// Clipper works on integers; one unit is one cell of the engine's 1/32 grid.
constexpr double kScale = 32.0;

// Grid points in [0, 100) from a small linear congruential generator, so that both libraries
// get exactly the same input on every platform.
Contour random_polygon(std::uint32_t seed, int vertices) {
    Contour points;
    for (int i = 0; i < vertices; ++i) {
        seed = seed * 1664525u + 1013904223u;
        double x = static_cast<double>((seed >> 8) % 3200) / kScale;
        seed = seed * 1664525u + 1013904223u;
        double y = static_cast<double>((seed >> 8) % 3200) / kScale;
        points.push_back({x, y});
    }
    return points;
}

ClipperLib::Path to_clipper(const Contour& contour) {
    ClipperLib::Path path;
    for (EnginePoint p : contour) {
        path.emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));
    }
    return path;
}

// The contours of a clean polygon, read back through its path.
ClipperLib::Paths to_clipper(Shape& shape) {
    Path path;
    shape.ConvertToPath(path);
    ClipperLib::Paths paths;
    for (const auto& c : path.commands()) {
        if (c->kind() == kPathMoveTo) {
            paths.emplace_back();
            EnginePoint p = static_cast<const PathDescrMoveTo&>(*c).p;
            paths.back().emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));
        } else if (c->kind() == kPathLineTo) {
            EnginePoint p = static_cast<const PathDescrLineTo&>(*c).p;
            paths.back().emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));
        }
    }
    return paths;
}

double clipper_area(const ClipperLib::Paths& paths) {
    double sum = 0.0;
    for (const ClipperLib::Path& p : paths) {
        sum += ClipperLib::Area(p);
    }
    return std::fabs(sum) / (kScale * kScale);
}

// Every point of either result lies within half a cell of the exact one in each coordinate, so
// the areas differ by at most the outline's length times a cell.
void expect_same_area(const Shape& engine, const ClipperLib::Paths& clipper) {
    EXPECT_NEAR(area(engine), clipper_area(clipper), perimeter(engine) / kScale + 1e-9);
    EXPECT_EQ(crossing_pairs(engine), 0);
    EXPECT_TRUE(engine.IsEulerian());
}

struct ClipCase {
    std::uint32_t seed;
    int vertices;
};

const ClipCase kCases[] = {{1, 4},  {2, 5},  {3, 7},  {4, 9},   {5, 12},  {6, 16},
                           {7, 20}, {8, 25}, {9, 30}, {10, 40}, {11, 50}, {12, 60}};

TEST(ScanlineAgainstClipper, CleanPolygonUnderBothRules) {
    for (const ClipCase& c : kCases) {
        SCOPED_TRACE(c.seed);
        Contour polygon = random_polygon(c.seed, c.vertices);
        Shape raw;
        add_contour(raw, polygon);
        // The engine's positive side (filled area on the left, y down) is Clipper's negative
        // winding.
        const std::pair<int, ClipperLib::PolyFillType> rules[] = {
            {kFillEvenOdd, ClipperLib::pftEvenOdd}, {kFillPositive, ClipperLib::pftNegative}};
        for (auto [rule, clipperRule] : rules) {
            SCOPED_TRACE(rule);
            Shape result;
            ASSERT_EQ(result.ConvertToShape(&raw, rule), kShapeOk);
            ClipperLib::Clipper clipper;
            clipper.AddPath(to_clipper(polygon), ClipperLib::ptSubject, true);
            ClipperLib::Paths solution;
            ASSERT_TRUE(clipper.Execute(ClipperLib::ctUnion, solution, clipperRule, clipperRule));
            expect_same_area(result, solution);
        }
    }
}

TEST(ScanlineAgainstClipper, UnionOfTwoCleanPolygons) {
    for (const ClipCase& c : kCases) {
        SCOPED_TRACE(c.seed);
        Contour first = random_polygon(c.seed, c.vertices);
        Contour second = random_polygon(c.seed + 1000, c.vertices + 3);
        auto a = clean({first});
        auto b = clean({second});
        ASSERT_TRUE(a && b);
        Shape result;
        ASSERT_EQ(result.CombineShapes(a.get(), b.get()), kShapeOk);
        ClipperLib::Clipper clipper;
        clipper.AddPath(to_clipper(first), ClipperLib::ptSubject, true);
        clipper.AddPath(to_clipper(second), ClipperLib::ptClip, true);
        ClipperLib::Paths solution;
        ASSERT_TRUE(clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftEvenOdd,
                                    ClipperLib::pftEvenOdd));
        expect_same_area(result, solution);
    }
}

TEST(ScanlineAgainstClipper, OffsetOfCleanPolygons) {
    // A miter cut at the offset distance squares every outer corner at that distance from the
    // vertex, as Clipper's square join does.
    const double distances[] = {1.5, -1.5, 4.0, -4.0};
    for (const ClipCase& c : kCases) {
        SCOPED_TRACE(c.seed);
        auto source = clean({random_polygon(c.seed, c.vertices)});
        ASSERT_TRUE(source);
        ClipperLib::Paths sourcePaths = to_clipper(*source);
        for (double d : distances) {
            SCOPED_TRACE(d);
            Shape raw;
            ASSERT_EQ(raw.MakeOffset(source.get(), d, kJoinMiter, std::fabs(d)), kShapeOk);
            Shape result;
            ASSERT_EQ(result.ConvertToShape(&raw, kFillPositive), kShapeOk);
            ClipperLib::ClipperOffset offset;
            offset.AddPaths(sourcePaths, ClipperLib::jtSquare, ClipperLib::etClosedPolygon);
            ClipperLib::Paths solution;
            offset.Execute(solution, d * kScale);
            expect_same_area(result, solution);
        }
    }
}

}  // namespace
}  // namespace tarnix::geometry
