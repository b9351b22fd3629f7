// The Nest dialog's run (its pass limit and time budget, ended at the first layout that places
// every part) over kept strip-packing instances of tests/data/nesting: the time until every part
// is placed, the passes used and the material used, beside the best known density where one is
// known (1 for the cut-up sheet, by its making).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "document/objects/object.h"
#include "operations/nesting/nest.h"
#include "operations/nesting/nest_instance.h"
#include "ui/dialogs/effects/nest_dialog.h"

namespace {

struct NestDialogCase {
    const char* file;
    int rotationCount;
    double bestKnownDensity;  // 0: none known
};

constexpr NestDialogCase kNestDialogCases[] = {
    {"tiling16.txt", 4, 1.0},
    {"mixed25.txt", 4, 0},
    {"mixed43.txt", 2, 0},
};

void BM_NestDialogRun(benchmark::State& state) {
    using namespace tarnix::operations;
    const NestDialogCase& c = kNestDialogCases[state.range(0)];
    std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/tests/data/nesting/" + c.file);
    std::stringstream text;
    text << in.rdbuf();
    NestInstance instance;
    std::string error;
    if (!read_nest_instance(text.str(), &instance, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const NestInstanceScene scene = make_nest_instance_scene(instance);
    CQB_VemoNestSettings s;
    s.materialWidth = scene.materialWidth;
    s.materialHeight = scene.materialHeight;
    s.spacing = 0;
    s.fitThreshold = 100;
    s.rotationCount = c.rotationCount;
    CQB_VemoNestLayout layout;
    CQB_VemoNestRun run;
    for (auto _ : state) {
        state.PauseTiming();
        CQB_VemoObjectUtilsNest op;
        op.AddObject(scene.layer.get(), 0);
        op.PrepareSources(s);
        op.BeginPass(s);
        run = CQB_VemoNestRun{};
        run.passLimit = CQB_VemoFxDialog_Nest::kPassLimit;
        run.budget = CQB_VemoFxDialog_Nest::kBudget;
        run.endWhenAllPlaced = true;
        state.ResumeTiming();
        layout = run.Run(op);
    }
    state.SetLabel(c.file);
    state.counters["all_placed"] = layout.unplaced.empty() ? 1 : 0;
    state.counters["seconds"] = run.seconds;
    state.counters["passes"] = run.passesCompleted;
    state.counters["density"] = layout.Density(scene.materialHeight * 96);
    state.counters["best_known_density"] = c.bestKnownDensity;
}
BENCHMARK(BM_NestDialogRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
