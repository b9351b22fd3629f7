// Speed of the scan-line engine's flattening (against cairo's), its polyline fitting and its
// polygon operations (clean polygon, union, offset; against Clipper's on the same grid).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"

namespace {

using tarnix::geometry::EnginePoint;
using tarnix::geometry::Path;

constexpr int kCubics = 100000;
constexpr double kRadius = 10.0;
constexpr double kKappa = 0.5522847498;

// One cubic in control-point form.
struct Cubic {
    EnginePoint p0, c1, c2, p3;
};

// 25,000 circles of radius 10 on a grid, four quarter-arc cubics each: glyph-sized curves.
std::vector<std::vector<Cubic>> circles() {
    std::vector<std::vector<Cubic>> out;
    for (int i = 0; i < kCubics / 4; ++i) {
        EnginePoint centre{25.0 * (i % 250), 25.0 * (i / 250)};
        std::vector<Cubic> circle;
        for (int q = 0; q < 4; ++q) {
            double a0 = q * std::numbers::pi / 2;
            double a1 = a0 + std::numbers::pi / 2;
            EnginePoint u0{std::cos(a0), std::sin(a0)};
            EnginePoint u1{std::cos(a1), std::sin(a1)};
            EnginePoint p0 = centre + kRadius * u0;
            EnginePoint p3 = centre + kRadius * u1;
            EnginePoint t0{-u0.y, u0.x};
            EnginePoint t1{-u1.y, u1.x};
            circle.push_back({p0, p0 + kKappa * kRadius * t0, p3 - kKappa * kRadius * t1, p3});
        }
        out.push_back(circle);
    }
    return out;
}

void build_engine_path(Path& path) {
    for (const auto& circle : circles()) {
        path.MoveTo(circle[0].p0);
        for (const Cubic& c : circle) {
            path.CubicTo(c.p3, 3.0 * (c.c1 - c.p0), 3.0 * (c.p3 - c.c2));
        }
        path.Close();
    }
}

void BM_ConvertWithBackData(benchmark::State& state) {
    Path path;
    build_engine_path(path);
    for (auto _ : state) {
        path.ConvertWithBackData(0.03);
        benchmark::DoNotOptimize(path.polyline().data());
    }
    state.counters["points"] = static_cast<double>(path.polyline().size());
    state.SetItemsProcessed(state.iterations() * kCubics);
}
BENCHMARK(BM_ConvertWithBackData)->Unit(benchmark::kMillisecond);

void BM_ConvertToPolyline(benchmark::State& state) {
    Path path;
    build_engine_path(path);
    for (auto _ : state) {
        path.ConvertToPolyline(0.03);
        benchmark::DoNotOptimize(path.polyline().data());
    }
    state.counters["points"] = static_cast<double>(path.polyline().size());
    state.SetItemsProcessed(state.iterations() * kCubics);
}
BENCHMARK(BM_ConvertToPolyline)->Unit(benchmark::kMillisecond);

// cairo's flattening of the same curves. The engine's test at 0.03 bounds each control point
// within 0.01 of the chord, so its pieces stray at most 0.0075 from the curve: cairo runs at that
// bound (argument 7500, millionths) and at the nominal 0.03. The user space is scaled by 32 so
// that cairo's 24.8 fixed point does not limit the result.
void BM_CairoCopyPathFlat(benchmark::State& state) {
    double tolerance = static_cast<double>(state.range(0)) * 1e-6;
    const double scale = 32.0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_tolerance(cr, tolerance * scale);
    for (const auto& circle : circles()) {
        cairo_move_to(cr, circle[0].p0.x, circle[0].p0.y);
        for (const Cubic& c : circle) {
            cairo_curve_to(cr, c.c1.x, c.c1.y, c.c2.x, c.c2.y, c.p3.x, c.p3.y);
        }
        cairo_close_path(cr);
    }
    double points = 0;
    for (auto _ : state) {
        cairo_path_t* flat = cairo_copy_path_flat(cr);
        points = 0;
        for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
            points += flat->data[i].header.type == CAIRO_PATH_CLOSE_PATH ? 0 : 1;
        }
        cairo_path_destroy(flat);
    }
    state.counters["points"] = points;
    state.SetItemsProcessed(state.iterations() * kCubics);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoCopyPathFlat)->Arg(7500)->Arg(30000)->Unit(benchmark::kMillisecond);

// A traced outline: a wavy blob of 100,000 points on a half-unit staircase, as bitmap tracing
// leaves it.
void build_traced_outline(Path& path) {
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * std::numbers::pi * i / n;
        double r = 8000 + 800 * std::sin(5 * a) + 200 * std::sin(37 * a) + 50 * std::sin(101 * a);
        EnginePoint p{std::round(2 * r * std::cos(a)) / 2, std::round(2 * r * std::sin(a)) / 2};
        path.AddPoint(p, i == 0);
    }
    path.AddPoint(path.polyline().front().position(), false);
}

void BM_SimplifyTracedOutline(benchmark::State& state) {
    double tolerance = static_cast<double>(state.range(0)) / 10.0;
    Path path;
    build_traced_outline(path);
    for (auto _ : state) {
        path.Simplify(tolerance);
        benchmark::DoNotOptimize(path.commands().data());
    }
    state.counters["points"] = static_cast<double>(path.polyline().size());
    state.counters["commands"] = static_cast<double>(path.commands().size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(path.polyline().size()));
}
BENCHMARK(BM_SimplifyTracedOutline)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

// Polygon operations. Inputs lie on the engine's 1/32 grid; Clipper gets them scaled by 32, so
// both work on the same integer grid.
using tarnix::geometry::kFillEvenOdd;
using tarnix::geometry::kFillPositive;
using tarnix::geometry::kJoinMiter;
using tarnix::geometry::kJoinRound;
using tarnix::geometry::Shape;
using Contour = std::vector<EnginePoint>;

constexpr double kGrid = 32.0;
constexpr double kInch = 96.0;

double on_grid(double v) {
    return std::round(v * kGrid) / kGrid;
}

struct Random {
    std::uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    }
};

// A ring of n points two units apart, each moved up to 3 units along and across the ring: the
// polygon crosses itself locally everywhere, about once per edge, as a scribbled outline does.
// It runs with its filled side on the left, so both rules keep most of it.
Contour scribble(int n) {
    Random random{12345};
    double radius = 2.0 * n / (2.0 * std::numbers::pi);
    Contour points;
    for (int i = 0; i < n; ++i) {
        double a = -2.0 * std::numbers::pi * i / n;
        double r = radius + 200.0 + 6.0 * (random.next() - 0.5);
        double along = 6.0 * (random.next() - 0.5) / radius;
        points.push_back({on_grid(r * std::cos(a + along) + radius + 300.0),
                          on_grid(r * std::sin(a + along) + radius + 300.0)});
    }
    return points;
}

void fill_shape(Shape& shape, const std::vector<Contour>& contours) {
    int total = 0;
    for (const Contour& c : contours) {
        total += static_cast<int>(c.size());
    }
    shape.Reset(total, total);
    for (const Contour& c : contours) {
        int first = shape.point_count();
        for (EnginePoint p : c) {
            shape.AddPoint(p);
        }
        int n = static_cast<int>(c.size());
        for (int i = 0; i < n; ++i) {
            shape.AddEdge(first + i, first + (i + 1) % n);
        }
    }
}

ClipperLib::Path to_clipper(const Contour& contour) {
    ClipperLib::Path path;
    path.reserve(contour.size());
    for (EnginePoint p : contour) {
        path.emplace_back(std::llround(p.x * kGrid), std::llround(p.y * kGrid));
    }
    return path;
}

ClipperLib::Paths to_clipper(const std::vector<Contour>& contours) {
    ClipperLib::Paths paths;
    for (const Contour& c : contours) {
        paths.push_back(to_clipper(c));
    }
    return paths;
}

// The contours of a clean polygon, read back through the engine's path.
std::vector<Contour> contours_of(Shape& shape) {
    Path path;
    shape.ConvertToPath(path);
    std::vector<Contour> contours;
    for (const auto& c : path.commands()) {
        if (c->kind() == tarnix::geometry::kPathMoveTo) {
            contours.emplace_back();
            contours.back().push_back(static_cast<const tarnix::geometry::PathDescrMoveTo&>(*c).p);
        } else if (c->kind() == tarnix::geometry::kPathLineTo) {
            contours.back().push_back(static_cast<const tarnix::geometry::PathDescrLineTo&>(*c).p);
        }
    }
    return contours;
}

// Vertices left after dropping, in turn, every vertex within 0.75 grid step of the chord of its
// neighbours (a point rounded onto the grid strays up to 0.71 from its line): the count without
// the points that only split a straight edge.
size_t corner_count(const ClipperLib::Paths& paths) {
    size_t n = 0;
    for (ClipperLib::Path p : paths) {
        bool dropped = true;
        while (dropped && p.size() > 3) {
            dropped = false;
            for (size_t i = 0; i < p.size() && p.size() > 3;) {
                const ClipperLib::IntPoint& a = p[(i + p.size() - 1) % p.size()];
                const ClipperLib::IntPoint& b = p[i];
                const ClipperLib::IntPoint& c = p[(i + 1) % p.size()];
                const double cx = static_cast<double>(c.X - a.X);
                const double cy = static_cast<double>(c.Y - a.Y);
                const double bx = static_cast<double>(b.X - a.X);
                const double by = static_cast<double>(b.Y - a.Y);
                const double chord = std::hypot(cx, cy);
                const double along = chord > 0 ? (bx * cx + by * cy) / chord : 0;
                const double off =
                    chord > 0 ? std::fabs(cx * by - cy * bx) / chord : std::hypot(bx, by);
                if (off <= 0.75 && along >= 0 && along <= chord) {
                    p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                    dropped = true;
                } else {
                    ++i;
                }
            }
        }
        n += p.size();
    }
    return n;
}

size_t point_count(const ClipperLib::Paths& paths) {
    size_t n = 0;
    for (const auto& p : paths) {
        n += p.size();
    }
    return n;
}

// Fill rule per argument: 0 even-odd, 2 positive (Clipper's negative winding, since the engine's
// filled side is on the left of edges in a y-down plane).
ClipperLib::PolyFillType clipper_rule(int rule) {
    return rule == kFillEvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNegative;
}

void BM_EngineCleanPolygon(benchmark::State& state) {
    std::vector<Contour> input{scribble(static_cast<int>(state.range(0)))};
    int rule = static_cast<int>(state.range(1));
    Shape raw;
    Shape result;
    for (auto _ : state) {
        fill_shape(raw, input);
        if (result.ConvertToShape(&raw, rule) != tarnix::geometry::kShapeOk) {
            state.SkipWithError("conversion failed");
            break;
        }
    }
    state.counters["edges out"] = result.edge_count();
}
BENCHMARK(BM_EngineCleanPolygon)
    ->Args({10000, kFillEvenOdd})
    ->Args({10000, kFillPositive})
    ->Args({100000, kFillEvenOdd})
    ->Args({100000, kFillPositive})
    ->Unit(benchmark::kMillisecond);

void BM_ClipperCleanPolygon(benchmark::State& state) {
    ClipperLib::Paths input =
        to_clipper(std::vector<Contour>{scribble(static_cast<int>(state.range(0)))});
    ClipperLib::PolyFillType rule = clipper_rule(static_cast<int>(state.range(1)));
    ClipperLib::Paths solution;
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(input, ClipperLib::ptSubject, true);
        clipper.Execute(ClipperLib::ctUnion, solution, rule, rule);
    }
    state.counters["edges out"] = static_cast<double>(point_count(solution));
}
BENCHMARK(BM_ClipperCleanPolygon)
    ->Args({10000, kFillEvenOdd})
    ->Args({10000, kFillPositive})
    ->Args({100000, kFillEvenOdd})
    ->Args({100000, kFillPositive})
    ->Unit(benchmark::kMillisecond);

// Glyph-like outlines (there is no font here): each glyph is a bowl with a counter and a stem
// that overlaps the bowl, like a "b" or "d", 0.75 in tall; neighbours overlap as in welded script
// text. Outer contours have their filled area on the left; counters run the other way.
Contour ellipse(EnginePoint centre, double rx, double ry, int segments, bool outer) {
    Contour points;
    for (int i = 0; i < segments; ++i) {
        double a = 2.0 * std::numbers::pi * i / segments * (outer ? -1.0 : 1.0);
        points.push_back(
            {on_grid(centre.x + rx * std::cos(a)), on_grid(centre.y + ry * std::sin(a))});
    }
    return points;
}

std::vector<std::vector<Contour>> glyphs(int count) {
    Random random{777};
    std::vector<std::vector<Contour>> out;
    for (int i = 0; i < count; ++i) {
        double x = 20.0 + 34.0 * (i % 20);
        double y = 60.0 + 90.0 * (i / 20);
        double rx = 16.0 + 2.0 * random.next();
        double ry = 20.0 + 2.0 * random.next();
        EnginePoint centre{x + rx, y};
        double stemLeft = random.next() < 0.5 ? x - 2.0 : x + 2.0 * rx - 5.0;
        double top = on_grid(y - 50.0);
        double bottom = on_grid(y + ry);
        double left = on_grid(stemLeft);
        double right = on_grid(stemLeft + 7.0);
        out.push_back({
            ellipse(centre, rx, ry, 64, true),
            ellipse(centre, rx - 6.0, ry - 6.0, 48, false),
            {{left, top}, {left, bottom}, {right, bottom}, {right, top}},
        });
    }
    return out;
}

// Each glyph's own clean polygon (positive rule, as fonts fill).
std::vector<std::unique_ptr<Shape>> clean_glyphs(const std::vector<std::vector<Contour>>& input) {
    std::vector<std::unique_ptr<Shape>> shapes;
    for (const auto& glyph : input) {
        Shape raw;
        fill_shape(raw, glyph);
        auto shape = std::make_unique<Shape>();
        if (shape->ConvertToShape(&raw, kFillPositive) != tarnix::geometry::kShapeOk) {
            return {};
        }
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

// The outlines merged one after the other, as the design objects merge a selection.
void BM_EngineUnionGlyphsInTurn(benchmark::State& state) {
    auto shapes = clean_glyphs(glyphs(200));
    auto merged = std::make_unique<Shape>();
    for (auto _ : state) {
        auto accumulated = std::make_unique<Shape>();
        if (accumulated->CombineShapes(shapes[0].get(), shapes[1].get()) !=
            tarnix::geometry::kShapeOk) {
            state.SkipWithError("union failed");
            break;
        }
        for (size_t i = 2; i < shapes.size(); ++i) {
            if (merged->CombineShapes(accumulated.get(), shapes[i].get()) !=
                tarnix::geometry::kShapeOk) {
                state.SkipWithError("union failed");
                break;
            }
            std::swap(merged, accumulated);
        }
        std::swap(merged, accumulated);
    }
    state.counters["edges out"] = merged->edge_count();
}
BENCHMARK(BM_EngineUnionGlyphsInTurn)->Unit(benchmark::kMillisecond);

// All outlines in one sweep: a union of positively filled outlines is their positive fill.
void BM_EngineUnionGlyphsAtOnce(benchmark::State& state) {
    auto shapes = clean_glyphs(glyphs(200));
    std::vector<Contour> all;
    for (auto& shape : shapes) {
        for (Contour& c : contours_of(*shape)) {
            all.push_back(std::move(c));
        }
    }
    Shape raw;
    Shape result;
    for (auto _ : state) {
        fill_shape(raw, all);
        if (result.ConvertToShape(&raw, kFillPositive) != tarnix::geometry::kShapeOk) {
            state.SkipWithError("union failed");
            break;
        }
    }
    state.counters["edges out"] = result.edge_count();
}
BENCHMARK(BM_EngineUnionGlyphsAtOnce)->Unit(benchmark::kMillisecond);

ClipperLib::Paths clipper_glyph(Shape& shape) {
    return to_clipper(contours_of(shape));
}

void BM_ClipperUnionGlyphsInTurn(benchmark::State& state) {
    auto shapes = clean_glyphs(glyphs(200));
    std::vector<ClipperLib::Paths> input;
    for (auto& shape : shapes) {
        input.push_back(clipper_glyph(*shape));
    }
    ClipperLib::Paths merged;
    for (auto _ : state) {
        merged = input[0];
        for (size_t i = 1; i < input.size(); ++i) {
            ClipperLib::Clipper clipper;
            clipper.AddPaths(merged, ClipperLib::ptSubject, true);
            clipper.AddPaths(input[i], ClipperLib::ptClip, true);
            clipper.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
        }
    }
    state.counters["edges out"] = static_cast<double>(point_count(merged));
}
BENCHMARK(BM_ClipperUnionGlyphsInTurn)->Unit(benchmark::kMillisecond);

void BM_ClipperUnionGlyphsAtOnce(benchmark::State& state) {
    auto shapes = clean_glyphs(glyphs(200));
    ClipperLib::Paths input;
    for (auto& shape : shapes) {
        for (auto& p : clipper_glyph(*shape)) {
            input.push_back(std::move(p));
        }
    }
    ClipperLib::Paths solution;
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(input, ClipperLib::ptSubject, true);
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
    }
    state.counters["edges out"] = static_cast<double>(point_count(solution));
}
BENCHMARK(BM_ClipperUnionGlyphsAtOnce)->Unit(benchmark::kMillisecond);

// The text outline: the 200 glyphs merged into one clean polygon.
std::unique_ptr<Shape> text_outline() {
    auto shapes = clean_glyphs(glyphs(200));
    std::vector<Contour> all;
    for (auto& shape : shapes) {
        for (Contour& c : contours_of(*shape)) {
            all.push_back(std::move(c));
        }
    }
    Shape raw;
    fill_shape(raw, all);
    auto text = std::make_unique<Shape>();
    if (text->ConvertToShape(&raw, kFillPositive) != tarnix::geometry::kShapeOk) {
        return nullptr;
    }
    return text;
}

// Offset distance in thousandths of an inch, join kind. Miter joins are cut square at the offset
// distance from the vertex (the limit equals the distance), the shape of Clipper's square join.
void BM_EngineOffsetText(benchmark::State& state) {
    double distance = static_cast<double>(state.range(0)) / 1000.0 * kInch;
    int join = static_cast<int>(state.range(1));
    auto text = text_outline();
    Shape raw;
    Shape result;
    for (auto _ : state) {
        if (raw.MakeOffset(text.get(), distance, join, std::fabs(distance)) !=
                tarnix::geometry::kShapeOk ||
            result.ConvertToShape(&raw, kFillPositive) != tarnix::geometry::kShapeOk) {
            state.SkipWithError("offset failed");
            break;
        }
    }
    state.counters["edges in"] = text->edge_count();
    state.counters["raw edges"] = raw.edge_count();
    state.counters["edges out"] = result.edge_count();
    state.counters["corners out"] =
        static_cast<double>(corner_count(to_clipper(contours_of(result))));
    // Edges of the uncrossed graph before the fill rule: the crossings the sweep resolved.
    Shape swept;
    if (swept.ConvertToShape(&raw, -1) == tarnix::geometry::kShapeOk) {
        state.counters["swept edges"] = swept.edge_count();
    }
}

// Clipper at the same quality: round joins with the arc tolerance of the engine's arcs (the
// sagitta of one arc step); square joins against the engine's square-cut miters.
void BM_ClipperOffsetText(benchmark::State& state) {
    double distance = static_cast<double>(state.range(0)) / 1000.0 * kInch;
    int join = static_cast<int>(state.range(1));
    auto text = text_outline();
    ClipperLib::Paths input = to_clipper(contours_of(*text));
    double width = std::fabs(distance);
    double step = static_cast<double>(10.0f / (static_cast<float>(width) + 10.0f)) + 0.02;
    double arcTolerance = width * (1.0 - std::cos(step / 2.0)) * kGrid;
    ClipperLib::Paths solution;
    for (auto _ : state) {
        ClipperLib::ClipperOffset offset(2.0, arcTolerance);
        offset.AddPaths(input, join == kJoinRound ? ClipperLib::jtRound : ClipperLib::jtSquare,
                        ClipperLib::etClosedPolygon);
        offset.Execute(solution, distance * kGrid);
    }
    state.counters["edges out"] = static_cast<double>(point_count(solution));
    state.counters["corners out"] = static_cast<double>(corner_count(solution));
}

// Glyph strokes are about 0.06 in wide, so a shrink of more than 0.03 in leaves almost nothing
// and would time an empty result: the inward cases keep part of the text. Each side reports the
// edges it produced beside its time ("edges out").
void offset_cases(benchmark::internal::Benchmark* b) {
    for (int distance : {50, -20, -30, 250}) {
        for (int join : {kJoinRound, kJoinMiter}) {
            b->Args({distance, join});
        }
    }
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EngineOffsetText)->Apply(offset_cases);
BENCHMARK(BM_ClipperOffsetText)->Apply(offset_cases);

}  // namespace
