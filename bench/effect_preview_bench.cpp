// A 10-layer shadow preview of 1,000 objects of 100 corners each (100,000 vertices), beside one
// direct Clipper offset of the same polygons: the layers cost about ten such offsets, each from
// the layer before, plus the union of the sources.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "operations/offset.h"
#include "ui/dialogs/effects/shadow_layer_dialog.h"

namespace {

constexpr int kShadowBenchObjects = 1000;
constexpr int kShadowBenchCorners = 100;
constexpr double kShadowBenchRadius = 20;  // internal units
constexpr double kShadowBenchPitch = 60;
constexpr double kShadowBenchScale = 100;  // Clipper's integer units per internal unit

// A grid of separate round-ish polygons.
std::vector<std::unique_ptr<CQB_VemoObject>> shadow_bench_sources() {
    std::vector<std::unique_ptr<CQB_VemoObject>> made;
    for (int i = 0; i < kShadowBenchObjects; ++i) {
        const double cx = (i % 40) * kShadowBenchPitch, cy = (i / 40) * kShadowBenchPitch;
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        for (int k = 0; k < kShadowBenchCorners; ++k) {
            const double a = 2 * M_PI * k / kShadowBenchCorners;
            const double x = cx + kShadowBenchRadius * std::cos(a);
            const double y = cy + kShadowBenchRadius * std::sin(a);
            if (k == 0) {
                shape->path_list.MoveTo(x, y, 0);
            } else {
                shape->path_list.LineTo(x, y);
            }
        }
        shape->path_list.LineTo(cx + kShadowBenchRadius, cy);
        shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
        shape->RefreshGeometry(0);
        made.push_back(std::move(shape));
    }
    return made;
}

void BM_ShadowPreviewTenLayers(benchmark::State& state) {
    const auto sources = shadow_bench_sources();
    std::vector<CQB_VemoObject*> pointers;
    for (const auto& source : sources) {
        pointers.push_back(source.get());
    }
    tarnix::ui::ShadowLayerValues values;
    values.type = 1;
    values.size = 0.02;
    values.layers = 10;
    values.variance = 1;
    std::size_t layers = 0;
    for (auto _ : state) {
        CQB_VemoObjectUtilsOffset offset;
        offset.AddObjects(pointers, 3);
        auto shadow = tarnix::ui::BuildShadowLayers(offset, values, false);
        layers = shadow ? std::max<std::size_t>(1, shadow->children.size()) : 0;
        benchmark::DoNotOptimize(shadow);
    }
    state.counters["layers"] = static_cast<double>(layers);
}
BENCHMARK(BM_ShadowPreviewTenLayers)->Unit(benchmark::kMillisecond);

void BM_ClipperOffsetOfTheSamePolygons(benchmark::State& state) {
    ClipperLib::Paths paths;
    for (int i = 0; i < kShadowBenchObjects; ++i) {
        const double cx = (i % 40) * kShadowBenchPitch, cy = (i / 40) * kShadowBenchPitch;
        ClipperLib::Path path;
        for (int k = 0; k < kShadowBenchCorners; ++k) {
            const double a = 2 * M_PI * k / kShadowBenchCorners;
            path.push_back(
                {static_cast<ClipperLib::cInt>((cx + kShadowBenchRadius * std::cos(a)) *
                                               kShadowBenchScale),
                 static_cast<ClipperLib::cInt>((cy + kShadowBenchRadius * std::sin(a)) *
                                               kShadowBenchScale)});
        }
        paths.push_back(std::move(path));
    }
    const double delta = 0.02 * 96 * kShadowBenchScale;
    std::size_t out_paths = 0;
    for (auto _ : state) {
        ClipperLib::ClipperOffset offset;
        offset.ArcTolerance = 0.25;
        offset.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        offset.Execute(out, delta);
        out_paths = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["paths"] = static_cast<double>(out_paths);
}
BENCHMARK(BM_ClipperOffsetOfTheSamePolygons)->Unit(benchmark::kMillisecond);

}  // namespace
