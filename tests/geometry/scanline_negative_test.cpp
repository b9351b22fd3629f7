// Property test around and below the origin: clean polygons, unions and offsets of random off-grid
// polygons match Clipper's, never cross themselves, and move exactly with whole-cell shifts.
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <tuple>
#include <vector>

#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"
#include "tests/geometry/scanline_shapes.h"

namespace tarnix::geometry {
namespace {

using namespace testing_shapes;

// Inputs lie on a 1/1024 grid: off the engine's grid, yet exact for Clipper at this scale and
// exact under whole-cell shifts.
constexpr double kFine = 1024.0;

struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // A multiple of 1/1024 in [-half, half).
    double coordinate(double half) {
        auto span = static_cast<std::uint32_t>(2.0 * half * kFine);
        return static_cast<double>(next() % span) / kFine - half;
    }
};

// Vertices in random order: the polygon crosses itself.
Contour crossing_polygon(std::uint32_t seed, int vertices) {
    Lcg rng{seed};
    Contour points;
    for (int i = 0; i < vertices; ++i) {
        double x = rng.coordinate(20.0);
        double y = rng.coordinate(20.0);
        points.push_back({x, y});
    }
    return points;
}

// A star around a centre near the origin: vertices by rising angle, so the polygon is simple.
Contour simple_polygon(std::uint32_t seed, int vertices) {
    Lcg rng{seed};
    double cx = rng.coordinate(3.0);
    double cy = rng.coordinate(3.0);
    Contour points;
    for (int i = 0; i < vertices; ++i) {
        double angle = 2.0 * std::numbers::pi * (i + 0.1 + 0.8 * (rng.next() % 1000) / 1000.0) /
                       vertices;
        double radius = 4.0 + static_cast<double>(rng.next() % 16000) / 1000.0;
        double x = std::round((cx + radius * std::cos(angle)) * kFine) / kFine;
        double y = std::round((cy + radius * std::sin(angle)) * kFine) / kFine;
        points.push_back({x, y});
    }
    return points;
}

Contour shifted(const Contour& c, EnginePoint by) {
    Contour out;
    for (EnginePoint p : c) {
        out.push_back(p + by);
    }
    return out;
}

ClipperLib::IntPoint to_int(EnginePoint p) {
    return {std::llround(p.x * kFine), std::llround(p.y * kFine)};
}

ClipperLib::Path to_fine_clipper(const Contour& contour) {
    ClipperLib::Path path;
    for (EnginePoint p : contour) {
        path.push_back(to_int(p));
    }
    return path;
}

ClipperLib::Paths to_fine_clipper(Shape& shape) {
    Path path;
    shape.ConvertToPath(path);
    ClipperLib::Paths paths;
    for (const auto& c : path.commands()) {
        if (c->kind() == kPathMoveTo) {
            paths.emplace_back();
            paths.back().push_back(to_int(static_cast<const PathDescrMoveTo&>(*c).p));
        } else if (c->kind() == kPathLineTo) {
            paths.back().push_back(to_int(static_cast<const PathDescrLineTo&>(*c).p));
        }
    }
    return paths;
}

double fine_clipper_area(const ClipperLib::Paths& paths) {
    double sum = 0.0;
    for (const ClipperLib::Path& p : paths) {
        sum += ClipperLib::Area(p);
    }
    return std::fabs(sum) / (kFine * kFine);
}

double clipper_outline(const ClipperLib::Paths& paths) {
    double sum = 0.0;
    for (const ClipperLib::Path& p : paths) {
        for (size_t i = 0; i < p.size(); ++i) {
            const ClipperLib::IntPoint& a = p[i];
            const ClipperLib::IntPoint& b = p[(i + 1) % p.size()];
            sum += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
        }
    }
    return sum / kFine;
}

// Area and outline length of a reference result.
struct Reference {
    double area = 0.0;
    double outline = 0.0;
};

Reference reference_of(const ClipperLib::Paths& paths) {
    return {fine_clipper_area(paths), clipper_outline(paths)};
}

void expect_sound(const Shape& engine) {
    EXPECT_EQ(crossing_pairs(engine), 0);
    EXPECT_TRUE(engine.IsEulerian());
    EXPECT_TRUE(on_grid(engine));
}

// The engine's area within outline length x one cell of [low, high]: the longer outline of
// either result, since a sliver thinner than a cell may vanish from the engine's.
void expect_area_within(const Shape& engine, const Reference& low, const Reference& high) {
    double outline = std::max({perimeter(engine), low.outline, high.outline});
    double tolerance = outline * kCell + 1e-9;
    double a = area(engine);
    EXPECT_GE(a, low.area - tolerance);
    EXPECT_LE(a, high.area + tolerance);
}

// The edges as position pairs, moved back by `by`, in a fixed order.
std::vector<std::tuple<double, double, double, double>> edges_moved(const Shape& shape,
                                                                   EnginePoint by) {
    std::vector<std::tuple<double, double, double, double>> out;
    for (const ShapeEdge& e : shape.edges) {
        EnginePoint a = shape.points[e.start].position() - by;
        EnginePoint b = shape.points[e.end].position() - by;
        out.emplace_back(a.x, a.y, b.x, b.y);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Whole-cell shifts: one puts every input at positive coordinates, two far below the origin.
const EnginePoint kShifts[] = {{0.0, 0.0}, {40.0, 40.0}, {-40.0, -40.0}, {-100000.0, -37.5}};

struct Input {
    Contour polygon;
    Contour other;
};

std::vector<Input> inputs() {
    std::vector<Input> out;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        int vertices = 3 + static_cast<int>(seed * 7 % 40);
        out.push_back({crossing_polygon(seed, vertices), crossing_polygon(seed + 500, vertices + 2)});
        out.push_back({simple_polygon(seed, vertices + 3), simple_polygon(seed + 900, vertices)});
    }
    return out;
}

// Runs `make` on every input at every shift; checks the result against `reference` (the
// unshifted result) moved by the shift, and hands the unshifted result to `compare`.
template <typename Make, typename Compare>
void for_each_case(Make make, Compare compare) {
    const std::vector<Input> all = inputs();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::tuple<double, double, double, double>> reference;
        for (EnginePoint by : kShifts) {
            SCOPED_TRACE(by.x);
            Shape result;
            ASSERT_EQ(make(shifted(all[i].polygon, by), shifted(all[i].other, by), result),
                      kShapeOk);
            expect_sound(result);
            if (by == EnginePoint{}) {
                reference = edges_moved(result, by);
                compare(all[i], result);
            } else {
                EXPECT_EQ(edges_moved(result, by), reference);
            }
        }
    }
}

const std::pair<int, ClipperLib::PolyFillType> kRules[] = {
    {kFillEvenOdd, ClipperLib::pftEvenOdd}, {kFillPositive, ClipperLib::pftNegative}};

TEST(ScanlineBelowOrigin, CleanPolygonUnderBothRules) {
    for (const auto& pair : kRules) {
        const int rule = pair.first;
        const ClipperLib::PolyFillType clipperRule = pair.second;
        SCOPED_TRACE(rule);
        for_each_case(
            [rule](const Contour& polygon, const Contour&, Shape& result) {
                Shape raw;
                add_contour(raw, polygon);
                return result.ConvertToShape(&raw, rule);
            },
            [clipperRule](const Input& in, const Shape& result) {
                ClipperLib::Clipper clipper;
                clipper.AddPath(to_fine_clipper(in.polygon), ClipperLib::ptSubject, true);
                ClipperLib::Paths solution;
                ASSERT_TRUE(
                    clipper.Execute(ClipperLib::ctUnion, solution, clipperRule, clipperRule));
                Reference r = reference_of(solution);
                expect_area_within(result, r, r);
            });
    }
}

TEST(ScanlineBelowOrigin, UnionOfPairs) {
    for_each_case(
        [](const Contour& first, const Contour& second, Shape& result) {
            auto a = clean({first});
            auto b = clean({second});
            if (!a || !b) {
                return static_cast<int>(kShapeBadInput);
            }
            return result.CombineShapes(a.get(), b.get());
        },
        [](const Input& in, const Shape& result) {
            ClipperLib::Clipper clipper;
            clipper.AddPath(to_fine_clipper(in.polygon), ClipperLib::ptSubject, true);
            clipper.AddPath(to_fine_clipper(in.other), ClipperLib::ptClip, true);
            ClipperLib::Paths solution;
            ASSERT_TRUE(clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftEvenOdd,
                                        ClipperLib::pftEvenOdd));
            Reference r = reference_of(solution);
            expect_area_within(result, r, r);
        });
}

TEST(ScanlineBelowOrigin, UnionGrazingAPinchPoint) {
    // The first outline is two lobes meeting at (8.15625, 4.625); an edge of the second passes
    // 0.7 cell beside that point, crossing three edges there within one cell. The windings seen
    // by the sweep disagree with the rounded edges, so the union is swept again in full.
    const Contour first = {{12.763, 10.75}, {7.513, 3.75}, {5.513, 5.5}, {13.763, 2.75}};
    const Contour second = {{7.513, 10.25}, {13.763, 11.5}, {7.263, 3.5}, {9.013, 5}};
    std::vector<std::tuple<double, double, double, double>> reference;
    for (EnginePoint by : kShifts) {
        SCOPED_TRACE(by.x);
        auto a = clean({shifted(first, by)});
        auto b = clean({shifted(second, by)});
        ASSERT_TRUE(a && b);
        Shape result;
        ASSERT_EQ(result.CombineShapes(a.get(), b.get()), kShapeOk);
        expect_sound(result);
        if (by == EnginePoint{}) {
            reference = edges_moved(result, by);
            ClipperLib::Clipper clipper;
            clipper.AddPath(to_fine_clipper(first), ClipperLib::ptSubject, true);
            clipper.AddPath(to_fine_clipper(second), ClipperLib::ptClip, true);
            ClipperLib::Paths solution;
            ASSERT_TRUE(clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftEvenOdd,
                                        ClipperLib::pftEvenOdd));
            Reference r = reference_of(solution);
            expect_area_within(result, r, r);
        } else {
            EXPECT_EQ(edges_moved(result, by), reference);
        }
    }
}

// Clipper's offset of a clean polygon; the arc tolerance is in units.
Reference clipper_offset(Shape& source, double distance, ClipperLib::JoinType join,
                         double arcTolerance) {
    ClipperLib::ClipperOffset offset(2.0, arcTolerance * kFine);
    offset.AddPaths(to_fine_clipper(source), join, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, distance * kFine);
    return reference_of(solution);
}

// The bevelled offset: every edge moved sideways, the moved ends joined straight, and through
// the vertex at inner corners so that the positive rule keeps what lies at the distance.
Reference bevel_offset(Shape& source, double distance) {
    ClipperLib::Paths raw;
    for (ClipperLib::Path ring : to_fine_clipper(source)) {
        ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
        while (ring.size() > 1 && ring.front() == ring.back()) {
            ring.pop_back();
        }
        size_t n = ring.size();
        if (n < 3) {
            continue;
        }
        ClipperLib::Path moved;
        for (size_t i = 0; i < n; ++i) {
            const ClipperLib::IntPoint& prev = ring[(i + n - 1) % n];
            const ClipperLib::IntPoint& at = ring[i];
            const ClipperLib::IntPoint& next = ring[(i + 1) % n];
            // Outward normals: the filled area lies on the left of the edges, y down.
            auto normal = [](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
                double dx = static_cast<double>(b.X - a.X);
                double dy = static_cast<double>(b.Y - a.Y);
                double len = std::hypot(dx, dy);
                return EnginePoint{-dy / len, dx / len};
            };
            EnginePoint n1 = normal(prev, at);
            EnginePoint n2 = normal(at, next);
            EnginePoint p{static_cast<double>(at.X), static_cast<double>(at.Y)};
            EnginePoint outgoing{static_cast<double>(next.X - at.X),
                                 static_cast<double>(next.Y - at.Y)};
            double d = distance * kFine;
            auto put = [&moved](EnginePoint q) {
                moved.emplace_back(std::llround(q.x), std::llround(q.y));
            };
            put(p + d * n1);
            if (dot(outgoing, n1) * d > 0.0) {
                // The moved edges overlap here: the loop through the vertex winds the other way.
                put(p);
            }
            put(p + d * n2);
        }
        raw.push_back(moved);
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(raw, ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    // The engine's filled side is Clipper's negative winding.
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNegative,
                    ClipperLib::pftNegative);
    return reference_of(solution);
}

TEST(ScanlineBelowOrigin, OffsetsRoundAndMiter) {
    const double distances[] = {1.5, -1.5, 5.0, -5.0};
    for (double d : distances) {
        SCOPED_TRACE(d);
        for (int join : {kJoinRound, kJoinMiter}) {
            SCOPED_TRACE(join);
            for_each_case(
                [d, join](const Contour& polygon, const Contour&, Shape& result) {
                    auto source = clean({polygon});
                    if (!source) {
                        return static_cast<int>(kShapeBadInput);
                    }
                    Shape raw;
                    int code = raw.MakeOffset(source.get(), d, join, std::fabs(d));
                    if (code != kShapeOk) {
                        return code;
                    }
                    return result.ConvertToShape(&raw, kFillPositive);
                },
                [d, join](const Input& in, const Shape& result) {
                    auto source = clean({in.polygon});
                    ASSERT_TRUE(source);
                    if (join == kJoinMiter) {
                        // A cut at the distance from the vertex: Clipper's square join.
                        Reference r = clipper_offset(*source, d, ClipperLib::jtSquare, 0.01);
                        expect_area_within(result, r, r);
                        return;
                    }
                    // The engine's arcs are chords between points on the circle: between the
                    // bevel and the true arc.
                    Reference arc = clipper_offset(*source, d, ClipperLib::jtRound, 0.002);
                    Reference bevel = bevel_offset(*source, d);
                    bool arcLess = arc.area < bevel.area;
                    expect_area_within(result, arcLess ? arc : bevel, arcLess ? bevel : arc);
                });
        }
    }
}

}  // namespace
}  // namespace tarnix::geometry
