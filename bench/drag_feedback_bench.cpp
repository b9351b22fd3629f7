// One move, resize and rotate step of the canvas's selection drag with 1, 100 and 1,000 selected
// objects on a page whose snap index holds 10,000 edges, with snapping on and off. The
// reference is one Redraw(0) of the same page, which a step must beat (a move step should stay
// within 8 ms at 1,000 objects).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/canvas_scene.h"
#include "core/settings/app_settings.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "geometry/kit/box.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_math.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
// 2,500 rectangles give the snap index 10,000 edges (left, right, top, bottom).
constexpr int kObjects = 2500;
constexpr double kU = 96.0;

struct Scene : CanvasScene {
    Scene(int selected, bool snapping) : CanvasScene(kWidth, kHeight) {
        // Rectangles of 0.2 to 0.5 in on a 50 x 50 grid over the 12 x 12 in mat.
        CQB_VemoPage& page = *document->current_page;
        for (int i = 0; i < kObjects; ++i) {
            const double x = (i % 50) * 0.23 * kU + (i % 7);
            const double y = (i / 50) * 0.23 * kU + (i % 5);
            const double side = (0.2 + 0.3 * ((i * 37) % 11) / 10.0) * kU / 2;
            auto shape = std::make_unique<CQB_VemoObject>();
            shape->kind = kKindShape;
            shape->path_list.AddRectangle(x, y, x + side, y + side);
            shape->UpdateBounds();
            page.GetRoot()->AdoptChild(std::move(shape));
        }
        page.snap_index.Build(&page, false);
        for (int i = 0; i < selected; ++i) {
            page.selection.Add(page.GetRoot()->children[i * (kObjects / selected)].get(), false,
                               true);
        }

        CQB_AppSettings& settings = GetAppSettings();
        settings.snap_grid = settings.snap_guide = settings.snap_obj = snapping;
        settings.snap_objc = settings.snap_objl = false;
        tarnix::ui::apply_snap_settings(settings);

        // The press: as the selection tool starts a drag.
        canvas->Redraw(0);
        canvas->BeginDrag(1, 1, kDragHandleTopLeft, nullptr);
        tarnix::document::BeginEdit(page.selection);
        tarnix::geometry::Box start;
        page.selection.GetBounds(&start, false);
        canvas->selectionWidth = (start.x2 - start.x1) / kU;
        canvas->selectionHeight = (start.y2 - start.y1) / kU;
        canvas->drag.startAngle = 0;
    }
    ~Scene() { canvas->EndDrag(false); }
};

// Alternating targets so that every step changes the selection.
void BM_MoveStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    int step = 0;
    for (auto _ : state) {
        const double at = 0.97 + 0.01 * (step++ % 5);
        scene.canvas->DragMoveSelection(at, at, 0x3);
    }
}

void BM_ResizeStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    int step = 0;
    for (auto _ : state) {
        const double grow = 0.3 + 0.01 * (step++ % 5);
        scene.canvas->DragResizeSelection(0, 0, grow, grow, false, 0x80);
    }
}

void BM_RotateStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    int step = 0;
    for (auto _ : state) {
        const double dy = 10 + (step++ % 5);
        scene.canvas->DragRotateSelection(100, dy, 1);
    }
}

// The reference: repainting the same page whole.
void BM_Redraw(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        scene.canvas->Redraw(0);
    }
}

#define DRAG_CASES ArgsProduct({{1, 100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_MoveStep)->DRAG_CASES;
BENCHMARK(BM_ResizeStep)->DRAG_CASES;
BENCHMARK(BM_RotateStep)->DRAG_CASES;
BENCHMARK(BM_Redraw)->DRAG_CASES;

}  // namespace
