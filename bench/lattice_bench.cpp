// Lattice bars at a 0.05 in pitch over a 24 x 24 in shape at 30 degrees, beside one Clipper
// intersection of the same bars with the shape: the bars themselves are a small part of what a
// lattice costs.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <memory>

#include "document/derived/lattice.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kSide = 24;
constexpr double kScale = 100;  // Clipper's integer units per internal unit

CQB_VemoLatticeSettings bench_settings() {
    CQB_VemoLatticeSettings s;
    s.width = 0.02;
    s.gap = 0.03;
    s.angle = 30;
    return s;
}

ClipperLib::Paths bench_bars_as_paths(const CQB_VemoObject& bars) {
    ClipperLib::Paths paths;
    for (const auto& sub : bars.path_list.subPaths) {
        ClipperLib::Path path;
        for (const auto& node : sub->nodes) {
            path.push_back({static_cast<ClipperLib::cInt>(node->x * kScale),
                            static_cast<ClipperLib::cInt>(node->y * kScale)});
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

void BM_LatticeBars(benchmark::State& state) {
    const CQB_VemoLatticeSettings s = bench_settings();
    std::size_t bars = 0;
    for (auto _ : state) {
        auto shape = BuildBars(s, 0, 0, kSide, kSide, true);
        bars = shape ? shape->path_list.subPaths.size() : 0;
        benchmark::DoNotOptimize(shape);
    }
    state.counters["bars"] = static_cast<double>(bars);
}
BENCHMARK(BM_LatticeBars)->Unit(benchmark::kMillisecond);

void BM_ClipperIntersectionOfTheBars(benchmark::State& state) {
    const auto shape = BuildBars(bench_settings(), 0, 0, kSide, kSide, true);
    const ClipperLib::Paths bars = bench_bars_as_paths(*shape);
    const auto edge = static_cast<ClipperLib::cInt>(kSide * 96 * kScale);
    const ClipperLib::Paths square{{{0, 0}, {edge, 0}, {edge, edge}, {0, edge}}};
    std::size_t pieces = 0;
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(bars, ClipperLib::ptSubject, true);
        clipper.AddPaths(square, ClipperLib::ptClip, true);
        ClipperLib::Paths out;
        clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        pieces = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ClipperIntersectionOfTheBars)->Unit(benchmark::kMillisecond);

}  // namespace
