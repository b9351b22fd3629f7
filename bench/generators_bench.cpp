// Shapes made in bulk from a few settings: the puzzle at its largest accepted piece count and
// object on path at its copy cap, placed and bent.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "operations/object_on_path.h"
#include "operations/object_services.h"
#include "operations/puzzle_generator.h"

namespace {

using namespace tarnix::operations;

void BM_PuzzleLargest(benchmark::State& state) {
    CQB_VemoPuzzleSettings settings;
    settings.columns = static_cast<std::int32_t>(state.range(0));
    settings.rows = static_cast<std::int32_t>(CQB_VemoPuzzleGenerator::kMaxPieces / state.range(0));
    settings.width = 10.0 * settings.columns;
    settings.height = 10.0 * settings.rows;
    settings.horizontalVariance = 2;
    settings.verticalVariance = 2;
    std::size_t nodes = 0;
    for (auto _ : state) {
        CQB_VemoPuzzleGenerator generator(7);
        auto shape = generator.Generate(settings, 1.0);
        nodes = 0;
        for (const auto& sub_path : shape->path_list.subPaths) {
            nodes += sub_path->nodes.size();
        }
        benchmark::DoNotOptimize(shape.get());
    }
    state.counters["pieces"] = static_cast<double>(settings.rows) * settings.columns;
    state.counters["nodes"] = static_cast<double>(nodes);
}

// A straight path that holds exactly the copy cap of 10-unit squares.
void BM_ObjectOnPathAtCap(benchmark::State& state) {
    const bool warp = state.range(0) != 0;
    const double side = 10.0;
    const double length = side * CQB_VemoObjectOnPath::kMaxCopies;
    auto path = new_shape();
    path->path_list.MoveTo(0, 0, 0);
    path->path_list.LineTo(length, 0);
    path->path_list.FinishOpenSubPath(0);
    auto motif = new_shape();
    motif->path_list.AddRectangle(0, 100, side, 100 + side);
    CQB_VemoObjectOnPathSettings settings;
    settings.repeat = CQB_VemoObjectOnPathSettings::kFillPathLength;
    settings.followOrientation = 1;
    settings.warp = warp ? 1 : 0;
    std::size_t copies = 0;
    for (auto _ : state) {
        CQB_VemoObjectUtilsObjectOnPath op;
        op.AddObject(path.get(), 0);
        op.AddObject(motif.get(), 0);
        auto result = op.PlaceOnPath(settings);
        copies = 0;
        for (const auto& group : result->children) {
            copies += group->children.size();
        }
        benchmark::DoNotOptimize(result.get());
    }
    state.counters["copies"] = static_cast<double>(copies);
}

}  // namespace

BENCHMARK(BM_PuzzleLargest)->Arg(1000)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectOnPathAtCap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
