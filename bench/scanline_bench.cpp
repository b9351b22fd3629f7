// Speed of the scan-line engine's flattening (against cairo's) and of its polyline fitting.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/scanline/path.h"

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

}  // namespace
