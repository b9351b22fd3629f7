// Speed of the HPGL command list's knife preparation and of the cut path's curve flattening,
// the latter against cairo's flattening of the same cubics.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cutting/commands/hpgl_command_list.h"

namespace {

// A staircase of 5-unit segments turning 90 degrees every 10 points.
std::vector<CQB_VemoHpglPoint> staircase(int points) {
    std::vector<CQB_VemoHpglPoint> out;
    out.reserve(static_cast<std::size_t>(points));
    double x = 0, y = 0;
    for (int i = 0; i < points; ++i) {
        out.push_back({x, y});
        if ((i / 10) % 2 == 0) {
            x += 5;
        } else {
            y += 5;
        }
    }
    return out;
}

void BM_CommandListPath(benchmark::State& state) {
    const auto input = staircase(static_cast<int>(state.range(0)));
    CQB_VemoCutterSettingsToolData tool(CQB_VemoCutterSettingsToolData::kKindCut, 0, nullptr);
    tool.blade_offset = 12;
    tool.overcut = 40;
    CQB_VemoHpglCommandList list(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        list.Append(std::make_unique<CQB_VemoHpglCommandCutToolData>(&tool));
        list.Append(std::make_unique<CQB_VemoHpglCommandMove>(0, 0));
        auto path = std::make_unique<CQB_VemoHpglCommandCutPath>();
        path->input = input;
        state.ResumeTiming();
        list.Append(std::move(path));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommandListPath)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

constexpr int kCubics = 100000;

// S-shaped cubics about 300 units long, placed along a line.
struct Cubic {
    double x0, y0, x1, y1, x2, y2, x3, y3;
};

std::vector<Cubic> cubics() {
    std::vector<Cubic> out;
    out.reserve(kCubics);
    for (int i = 0; i < kCubics; ++i) {
        const double x = i * 200.0;
        out.push_back({x, 0, x + 60, 150, x + 140, -150, x + 200, 0});
    }
    return out;
}

void BM_CutPathFlatten(benchmark::State& state) {
    const auto curves = cubics();
    std::size_t points = 0;
    for (auto _ : state) {
        CQB_VemoHpglCommandCutPath path;
        path.input.reserve(static_cast<std::size_t>(kCubics) * 8);
        for (const Cubic& c : curves) {
            // Curve resolution 1: step 40 at 1016 units per inch.
            path.AddCurve(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 40, true, 1016);
        }
        points = path.input.size();
        benchmark::DoNotOptimize(path.input.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_CutPathFlatten)->Unit(benchmark::kMillisecond);

void BM_CairoFlatten(benchmark::State& state) {
    const auto curves = cubics();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // About the chord height of a 40-unit piece on these curves.
    cairo_set_tolerance(cr, static_cast<double>(state.range(0)) / 10.0);
    std::size_t points = 0;
    for (auto _ : state) {
        cairo_new_path(cr);
        cairo_move_to(cr, curves.front().x0, curves.front().y0);
        for (const Cubic& c : curves) {
            cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        }
        cairo_path_t* flat = cairo_copy_path_flat(cr);
        points = static_cast<std::size_t>(flat->num_data / 2);
        cairo_path_destroy(flat);
    }
    state.counters["points"] = static_cast<double>(points);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
// Tolerance 1 and 5 device units.
BENCHMARK(BM_CairoFlatten)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
