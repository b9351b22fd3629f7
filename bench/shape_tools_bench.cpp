// One spiral drag step (build, feedback, present) at the worst parameters the options allow
// (50 turns, divergence 0.1 and 100, a 6 in drag) and at 3 turns, divergence 1, with and
// without the fit the release makes. The reference is one Redraw(0) of an empty page; a move
// step should stay within 5 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/canvas_scene.h"
#include "core/settings/app_settings.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/curve_fitter.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_math.h"
#include "ui/canvas/tools/shape_builders.h"
#include "ui/canvas/tools/shape_tools.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kSpiralTool = 30;

struct Scene : CanvasScene {
    CQB_VemoToolUI_ShapeSpiral* tool = nullptr;
    int px = 0;
    int py = 0;

    Scene(double turns, double divergence) : CanvasScene(kWidth, kHeight) {
        auto& spiral = GetAppSettings().spiral_tool_values;
        spiral.values = {turns, divergence, 0};
        canvas->SetTool(kSpiralTool, true);
        tool = dynamic_cast<CQB_VemoToolUI_ShapeSpiral*>(canvas->activeTool);
        canvas->Redraw(0);
        // The press, then the pointer 6 in to the right of it.
        tool->OnButtonDown(0, 0, 0);
        double x = 0;
        double y = 0;
        canvas->DocumentToClient(canvas->drag.startX + 6, canvas->drag.startY, &x, &y);
        px = static_cast<int>(x);
        py = static_cast<int>(y);
    }
    ~Scene() { canvas->EndDrag(false); }
};

void spiral_step(benchmark::State& state, bool fit) {
    Scene scene(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)) / 10);
    CQB_VemoCurveFitter fitter;
    int step = 0;
    for (auto _ : state) {
        scene.tool->UpdateDrag(scene.px, scene.py + (step++ % 2));
        if (fit) {
            CQB_VemoObjectShape* shape = scene.tool->GetShapeInProgress();
            benchmark::DoNotOptimize(
                fitter.FitPolyline(shape->path_list.subPaths.front()->nodes, 0.2));
        }
    }
    CQB_VemoObjectShape* shape = scene.tool->GetShapeInProgress();
    state.counters["points"] = static_cast<double>(
        shape && !shape->path_list.subPaths.empty()
            ? shape->path_list.subPaths.front()->nodes.size()
            : 0);
}

void BM_SpiralStep(benchmark::State& state) {
    spiral_step(state, false);
}

void BM_SpiralStepWithFit(benchmark::State& state) {
    spiral_step(state, true);
}

// The outline alone, without the canvas: what the step's own drawing adds is the rest.
void BM_SpiralBuild(benchmark::State& state) {
    tarnix::ui::SpiralParams params;
    params.turns = static_cast<double>(state.range(0));
    params.divergence = static_cast<double>(state.range(1)) / 10;
    std::size_t points = 0;
    for (auto _ : state) {
        CQB_VemoPathList paths;
        tarnix::ui::build_spiral(paths, 600, 600, 6 * 96, 0, params);
        points = paths.subPaths.empty() ? 0 : paths.subPaths.front()->nodes.size();
    }
    state.counters["points"] = static_cast<double>(points);
}

// The reference: repainting an empty page whole.
void BM_Redraw(benchmark::State& state) {
    Scene scene(3, 1);
    scene.canvas->EndDrag(false);
    for (auto _ : state) {
        scene.canvas->Redraw(0);
    }
}

// Turns, divergence x 10.
#define SPIRAL_CASES Args({50, 1})->Args({50, 1000})->Args({3, 10})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SpiralStep)->SPIRAL_CASES;
BENCHMARK(BM_SpiralStepWithFit)->SPIRAL_CASES;
BENCHMARK(BM_SpiralBuild)->SPIRAL_CASES;
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

}  // namespace
