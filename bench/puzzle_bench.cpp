// Puzzles: the generator's whole shape (jittered grid, a tab on every piece edge) of 12 x 12 and
// 200 x 200 pieces against one shape of the same number of plain rectangles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "operations/puzzle_generator.h"

namespace {

constexpr double kPuzzleBenchScale = 96;

CQB_VemoPuzzleSettings puzzle_bench_settings(std::int32_t cells) {
    CQB_VemoPuzzleSettings settings;
    settings.width = cells;
    settings.height = cells;
    settings.rows = cells;
    settings.columns = cells;
    settings.horizontalVariance = 0.5;
    settings.verticalVariance = 0.5;
    return settings;
}

void BM_PuzzleGenerate(benchmark::State& state) {
    const auto cells = static_cast<std::int32_t>(state.range(0));
    const CQB_VemoPuzzleSettings settings = puzzle_bench_settings(cells);
    std::uint32_t seed = 1;
    for (auto _ : state) {
        CQB_VemoPuzzleGenerator generator(seed++);
        std::unique_ptr<CQB_VemoObject> shape = generator.Generate(settings, kPuzzleBenchScale);
        if (!shape) {
            state.SkipWithError("no puzzle");
            break;
        }
        benchmark::DoNotOptimize(shape.get());
    }
    state.counters["pieces"] = static_cast<double>(cells) * cells;
}
BENCHMARK(BM_PuzzleGenerate)->Arg(12)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PlainRectanglesOneShape(benchmark::State& state) {
    const auto cells = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        for (std::int32_t row = 0; row < cells; ++row) {
            for (std::int32_t column = 0; column < cells; ++column) {
                const double x = column * kPuzzleBenchScale;
                const double y = row * kPuzzleBenchScale;
                shape->path_list.AddRectangle(x, y, x + kPuzzleBenchScale, y + kPuzzleBenchScale);
            }
        }
        shape->path_list.UpdateBounds();
        shape->UpdateBoundsFromPaths();
        benchmark::DoNotOptimize(shape.get());
    }
    state.counters["pieces"] = static_cast<double>(cells) * cells;
}
BENCHMARK(BM_PlainRectanglesOneShape)->Arg(12)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
