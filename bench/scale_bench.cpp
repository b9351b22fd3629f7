// Editing a design of many objects in one layer: shapes of 50 nodes, 1,000 to 50,000 of them.
// The undo and redo of a move of every object (from the kept record and from its file) beside
// the record of that move, adding the objects one at a time to a page, one drag step of 10 and
// of all the objects and the drop of a drag of 10 beside one full render, and redraws at zoom 8
// and 3.4 (a fiftieth and a tenth of the design visible) beside the one at zoom 1; and the read
// of a project of 10,000 of them beside its opening through the main window's steps up to the
// first picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "bench/canvas_scene.h"
#include "core/files/program_folders.h"
#include "document/doc/document.h"
#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/undo_codec.h"
#include "geometry/path/sub_path.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_math.h"
#include "ui/canvas/tools/arrow_tool.h"
#include "core/settings/app_settings.h"
#include "document/undo/undo_manager.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr double kMatUnits = 12 * 96.0;

// Shape `i` of `n` in a square grid over the 12 x 12 in mat: a wavy closed polygon of 50 nodes.
std::unique_ptr<CQB_VemoObject> scale_shape(int i, int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const double step = kMatUnits / side;
    const double cx = (i % side + 0.5) * step;
    const double cy = (i / side + 0.5) * step;
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = wavy_sub_path(i, cx, cy, 0.3 * step, 0.05 * step, 50);
    shape->path_list.AddSubPath(std::move(sub));
    shape->fill_color.SetRgb((i % 7) / 7.0, 0.4, 0.8);
    shape->RefreshGeometry(0);
    return shape;
}

// A layer of n shapes on the page's root, built with its bounds taken once.
CQB_VemoObject* scale_layer(CQB_VemoPage& page, int n) {
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* raw = layer.get();
    page.GetRoot()->AdoptChild(std::move(layer));
    {
        tarnix::document::ChildBatch once(*raw);
        for (int i = 0; i < n; ++i) {
            raw->AdoptChild(scale_shape(i, n));
        }
    }
    return raw;
}

struct UndoScene {
    std::unique_ptr<CQB_VemoDocument> document = std::make_unique<CQB_VemoDocument>();
    CQB_VemoPage* page = nullptr;
    CQB_VemoObject* layer = nullptr;

    explicit UndoScene(int n) {
        tarnix::formats::install_undo_codec();
        EnsureProgramTempFolder();
        document->GetUndoManager().SetLimit(500);
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        page = document->pages[0].get();
        document->current_page = page;
        layer = scale_layer(*page, n);
        for (const auto& child : layer->children) {
            page->selection.objects.push_back(child.get());
        }
    }
    ~UndoScene() { document->GetUndoManager().PurgeFiles(true); }

    // The move as the selection tool records it; answers the finished action.
    std::unique_ptr<CQB_UndoAction_Vemo> moved(double dx) {
        g_change_counter = 0;
        auto action = std::make_unique<CQB_UndoAction_Vemo>(
            document.get(), L"Move", document->GetUndoManager().GetFolder(), 0);
        action->SnapshotPageBefore(0);
        tarnix::document::BeginEdit(page->selection);
        tarnix::geometry::Box box;
        page->selection.GetBounds(&box, false);
        tarnix::document::MoveTo(page->selection, box.x1 / 96 + dx, box.y1 / 96);
        page->selection.editBegun = 0;
        record(*action);
        return action;
    }
    void record(CQB_UndoAction_Vemo& action) {
        tarnix::document::RecordTransforms(page->selection, &action);
        ++g_change_counter;
        action.Finish();
    }
};

void BM_RecordMoveAll(benchmark::State& state) {
    UndoScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        g_change_counter = 0;
        auto action = std::make_unique<CQB_UndoAction_Vemo>(
            scene.document.get(), L"Move", scene.document->GetUndoManager().GetFolder(), 0);
        action->SnapshotPageBefore(0);
        tarnix::document::BeginEdit(scene.page->selection);
        for (CQB_VemoObject* object : scene.page->selection.objects) {
            object->TranslateBy(0.01, 0, kTransformNoParentBounds | kTransformKeep);
        }
        state.ResumeTiming();
        scene.record(*action);
        // The history's autosave, which writes the whole page now and then, is not the record.
        state.PauseTiming();
        scene.document->GetUndoManager().AddAction(std::move(action));
        state.ResumeTiming();
    }
}

// Undo, then redo outside the timing so that every undo has the same work.
void BM_UndoMoveAll(benchmark::State& state) {
    UndoScene scene(static_cast<int>(state.range(0)));
    scene.document->GetUndoManager().AddAction(scene.moved(0.25));
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.document->GetUndoManager().Undo());
        state.PauseTiming();
        scene.document->GetUndoManager().Redo();
        state.ResumeTiming();
    }
}

// The same undo when the action no longer keeps its record decoded and reads its file.
void BM_UndoMoveAllFromFile(benchmark::State& state) {
    UndoScene scene(static_cast<int>(state.range(0)));
    scene.document->GetUndoManager().AddAction(scene.moved(0.25));
    auto* action =
        static_cast<CQB_UndoAction_Vemo*>(scene.document->GetUndoManager().GetUndoAction());
    for (auto _ : state) {
        state.PauseTiming();
        action->DropDecodedRecord();
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene.document->GetUndoManager().Undo());
        state.PauseTiming();
        scene.document->GetUndoManager().Redo();
        state.ResumeTiming();
    }
}

void BM_RedoMoveAll(benchmark::State& state) {
    UndoScene scene(static_cast<int>(state.range(0)));
    scene.document->GetUndoManager().AddAction(scene.moved(0.25));
    for (auto _ : state) {
        state.PauseTiming();
        scene.document->GetUndoManager().Undo();
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene.document->GetUndoManager().Redo());
    }
}

// n objects added one at a time to a page; range(1) 1 runs the loop in one bounds batch, as
// the program's loops do.
void BM_AddObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CQB_VemoDocument>();
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        CQB_VemoPage& page = *document->pages[0];
        std::vector<std::unique_ptr<CQB_VemoObject>> shapes;
        shapes.reserve(n);
        for (int i = 0; i < n; ++i) {
            shapes.push_back(scale_shape(i, n));
        }
        state.ResumeTiming();
        {
            std::unique_ptr<tarnix::document::BoundsBatch> once;
            if (state.range(1) != 0) {
                once = std::make_unique<tarnix::document::BoundsBatch>();
            }
            for (auto& shape : shapes) {
                page.AddObject(shape.release(), 0, nullptr);
            }
        }
        benchmark::DoNotOptimize(page.GetRoot()->bounds.x2);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

struct DragScene : CanvasScene {
    CQB_VemoObject* layer = nullptr;

    DragScene(int n, int selected, double zoom = 1) : CanvasScene(1600, 1000) {
        canvas->zoom = zoom;
        canvas->set_mat_size(12, 12, tarnix::ui::kMatLandscape);
        canvas->OnSize(1600, 1000);
        CQB_VemoPage& page = *document->current_page;
        layer = scale_layer(page, n);
        CQB_AppSettings& settings = GetAppSettings();
        settings.snap_grid = settings.snap_guide = settings.snap_obj = false;
        settings.snap_objc = settings.snap_objl = false;
        tarnix::ui::apply_snap_settings(settings);
        if (selected > 0) {
            const int every = std::max(1, n / selected);
            for (int i = 0; i < n && static_cast<int>(page.selection.objects.size()) < selected;
                 i += every) {
                page.selection.Add(layer->children[i].get(), false, true);
            }
        }
        canvas->Redraw(0);
    }
    void press() {
        CQB_VemoPage& page = *document->current_page;
        canvas->BeginDrag(1, 1, kDragHandleTopLeft, nullptr);
        tarnix::document::BeginEdit(page.selection);
        tarnix::geometry::Box start;
        page.selection.GetBounds(&start, false);
        canvas->selectionWidth = (start.x2 - start.x1) / 96;
        canvas->selectionHeight = (start.y2 - start.y1) / 96;
        canvas->drag.startAngle = 0;
    }
};

void drag_steps(benchmark::State& state, int selected) {
    DragScene scene(static_cast<int>(state.range(0)), selected);
    scene.press();
    int step = 0;
    for (auto _ : state) {
        const double at = 0.97 + 0.01 * (step++ % 5);
        scene.canvas->DragMoveSelection(at, at, 0x3);
    }
    scene.canvas->EndDrag(false);
}

void BM_DragStepOf10(benchmark::State& state) {
    drag_steps(state, 10);
}

void BM_DragStepOfAll(benchmark::State& state) {
    drag_steps(state, static_cast<int>(state.range(0)));
}

// The drop of a drag of 10: the document layer brought up to date, as the selection tool does
// at the release (before it drew the whole layer again; see BM_FullRender).
void BM_DropOf10(benchmark::State& state) {
    DragScene scene(static_cast<int>(state.range(0)), 10);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.press();
        const double at = 0.97 + 0.01 * (step++ % 5);
        scene.canvas->DragMoveSelection(at, at, 0x3);
        state.ResumeTiming();
        scene.canvas->RenderDragDamage();
        state.PauseTiming();
        scene.canvas->EndDrag(false);
        state.ResumeTiming();
    }
}

// The reference of the drag: one full render of the same page.
void BM_FullRender(benchmark::State& state) {
    DragScene scene(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        scene.canvas->Redraw(0);
    }
}

void BM_RedrawZoom8(benchmark::State& state) {
    DragScene scene(static_cast<int>(state.range(0)), 0, 8);
    for (auto _ : state) {
        scene.canvas->Redraw(0);
    }
}

// Zoom 3.4: about a tenth of the design in the window.
void BM_RedrawTenthVisible(benchmark::State& state) {
    DragScene scene(static_cast<int>(state.range(0)), 0, 3.4);
    for (auto _ : state) {
        scene.canvas->Redraw(0);
    }
}

// A project of n shapes in one layer, saved once per run of the bench; its path.
CQB_FilePath scale_project(int n) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tarnix_scale_bench_" + std::to_string(n) + ".tx5"))
                                 .string();
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    static int saved = 0;
    if (saved != n) {
        UndoScene scene(n);
        CQB_VemoPlyxV5 version;
        version.Save(file, scene.document.get(), kPlyxSaveNoPreview);
        saved = n;
    }
    return file;
}

// The main window's steps of an opening, each asking for its repaint as the window's do: the
// tool, the mat, the view and the redraw.
class ScaleOpenWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
    CQB_VemoControlMatUI* GetCanvas() override { return canvas; }
    void SelectTool(int tool_id) override { canvas->SetTool(tool_id, true); }
    void ShowDocumentOnCanvas(bool) override {
        canvas->SetMatSize(12, 12, tarnix::ui::kMatLandscape | tarnix::ui::kMatDrawNow);
        canvas->SetZoom(1, true);
        canvas->ReapplyMatAndMaterialSize(tarnix::ui::kMatDrawNow);
        canvas->Redraw(1);
    }
    CQB_VemoControlMatUI* canvas = nullptr;
};

// The project's file read alone: the reference of the opening.
void BM_ProjectRead(benchmark::State& state) {
    const CQB_FilePath file = scale_project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV5 version;
        benchmark::DoNotOptimize(version.Load(file, &document, 0));
    }
}

// OpenProject up to the first picture of the design; the design is closed outside the timing.
void BM_OpenProject(benchmark::State& state) {
    const CQB_FilePath file = scale_project(static_cast<int>(state.range(0)));
    CQB_VemoDataList documents;
    ScaleOpenWorkspace workspace(&documents);
    CQB_VemoControlMat canvas(&workspace);
    canvas.set_mat_size(12, 12, tarnix::ui::kMatLandscape);
    canvas.OnSize(1600, 1000);
    workspace.canvas = &canvas;
    for (auto _ : state) {
        benchmark::DoNotOptimize(workspace.OpenProject(file, 0));
        state.PauseTiming();
        workspace.CloseCurrentDocument();
        state.ResumeTiming();
    }
}

// The main window's parts a step through its commands reaches: the tool, the redraw, the canvas.
class StepWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
    CQB_VemoControlMatUI* GetCanvas() override { return canvas; }
    void SelectTool(int tool_id) override { canvas->SetTool(tool_id, true); }
    void RedrawCanvas(std::uint32_t flags) override { canvas->Redraw(flags); }
    CQB_VemoControlMatUI* canvas = nullptr;
};

// A canvas whose pointer stands where the bench puts it.
class PointerCanvas : public CQB_VemoControlMat {
public:
    using CQB_VemoControlMat::CQB_VemoControlMat;
    bool GetCursorPosClient(::win::POINT* out) const override {
        *out = pointer;
        return true;
    }
    ::win::POINT pointer{0, 0};
};

// n shapes in one layer on the page of a document the workspace owns, all selected, drawn once,
// with the selection tool on the canvas.
struct StepScene {
    CQB_VemoDataList documents;
    StepWorkspace workspace{&documents};
    PointerCanvas canvas{&workspace};
    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    CQB_VemoObject* layer = nullptr;

    explicit StepScene(int n) {
        tarnix::formats::install_undo_codec();
        EnsureProgramTempFolder();
        auto made = std::make_unique<CQB_VemoDocument>();
        made->GetUndoManager().SetLimit(500);
        made->pages.push_back(std::make_unique<CQB_VemoPage>(made.get()));
        made->current_page = made->pages.back().get();
        document = made.get();
        page = document->current_page;
        documents.AddDocument(std::move(made), 0);
        documents.SetCurrentDocument(document);
        workspace.canvas = &canvas;
        canvas.zoom = 1;
        canvas.set_mat_size(12, 12, tarnix::ui::kMatLandscape);
        canvas.OnSize(1600, 1000);
        CQB_AppSettings& settings = GetAppSettings();
        settings.snap_grid = settings.snap_guide = settings.snap_obj = false;
        settings.snap_objc = settings.snap_objl = false;
        tarnix::ui::apply_snap_settings(settings);
        layer = scale_layer(*page, n);
        canvas.SetTool(0, true);
        canvas.Redraw(0);
    }
    ~StepScene() { document->GetUndoManager().PurgeFiles(true); }

    void select_layer() {
        page->selection.Clear();
        page->selection.Add(layer, false, true);
    }
    CQB_VemoToolUI_Arrow& arrow() { return dynamic_cast<CQB_VemoToolUI_Arrow&>(*canvas.activeTool); }
    // The pointer over the first shape, in client pixels, and that point in inches.
    ::win::POINT over_first_shape(double* x, double* y) {
        const CQB_VemoObject& first = *layer->children.front();
        *x = (first.bounds.x1 + first.bounds.x2) / 2 / 96;
        *y = (first.bounds.y1 + first.bounds.y2) / 2 / 96;
        double px = 0;
        double py = 0;
        canvas.DocumentToClient(*x, *y, &px, &py);
        return ::win::POINT{static_cast<int>(px), static_cast<int>(py)};
    }
};

// Edit > Undo of a move of every shape through the main window's step, with its redraws; the
// redo that gives every undo the same work is outside the timing.
void BM_UndoStepMoveAll(benchmark::State& state) {
    StepScene scene(static_cast<int>(state.range(0)));
    for (const auto& child : scene.layer->children) {
        scene.page->selection.objects.push_back(child.get());
    }
    g_change_counter = 0;
    auto action = std::make_unique<CQB_UndoAction_Vemo>(
        scene.document, L"Move", scene.document->GetUndoManager().GetFolder(), 0);
    action->SnapshotPageBefore(0);
    tarnix::document::BeginEdit(scene.page->selection);
    tarnix::geometry::Box box;
    scene.page->selection.GetBounds(&box, false);
    tarnix::document::MoveTo(scene.page->selection, box.x1 / 96 + 0.25, box.y1 / 96);
    scene.page->selection.editBegun = 0;
    tarnix::document::RecordTransforms(scene.page->selection, action.get());
    ++g_change_counter;
    action->Finish();
    scene.document->GetUndoManager().AddAction(std::move(action));
    for (auto _ : state) {
        scene.workspace.OnEditUndo();
        state.PauseTiming();
        scene.workspace.OnEditRedo();
        state.ResumeTiming();
    }
}

// The press on the selected layer: the pointer's arrival over it (its hover) and the button
// going down there; the drag it starts is ended outside the timing.
void BM_PressOnLayer(benchmark::State& state) {
    StepScene scene(static_cast<int>(state.range(0)));
    scene.select_layer();
    double x = 0;
    double y = 0;
    const ::win::POINT at = scene.over_first_shape(&x, &y);
    for (auto _ : state) {
        state.PauseTiming();
        scene.canvas.hoverObject = nullptr;
        scene.canvas.pointer = at;
        state.ResumeTiming();
        scene.arrow().OnMouseMove(at.x, at.y, 0);
        scene.arrow().OnButtonDown(at.x, at.y, 0);
        state.PauseTiming();
        scene.canvas.EndDrag(true);
        scene.page->selection.SetDragging(0);
        tarnix::document::RestoreTransforms(scene.page->selection);
        state.ResumeTiming();
    }
}

// The drop of a drag of every shape (the layer selected) through the selection tool's release:
// its redraws and the undo record, on an action that writes no autosave; the press and the drag
// step are outside the timing.
void BM_DropOfAll(benchmark::State& state) {
    StepScene scene(static_cast<int>(state.range(0)));
    scene.select_layer();
    CQB_UndoManager_Vemo& history = scene.document->GetUndoManager();
    double x = 0;
    double y = 0;
    ::win::POINT at = scene.over_first_shape(&x, &y);
    // The history writes its autosave at its first action and after every sixteenth.
    history.AddAction(
        std::make_unique<CQB_UndoAction_Vemo>(scene.document, L"Mark", history.GetFolder(), 0));
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_autosave_action_counter = 0;
        scene.canvas.pointer = at;
        scene.arrow().OnButtonDown(at.x, at.y, 0);
        const int dx = (step++ % 2 == 0) ? 4 : -4;
        at.x += dx;
        scene.canvas.pointer = at;
        scene.arrow().OnMouseMove(at.x, at.y, 0);
        state.ResumeTiming();
        scene.arrow().OnButtonUp(at.x, at.y, 0);
    }
}

#define SCALE_SIZES Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_RecordMoveAll)->SCALE_SIZES;
BENCHMARK(BM_UndoMoveAll)->SCALE_SIZES;
BENCHMARK(BM_UndoMoveAllFromFile)->SCALE_SIZES;
BENCHMARK(BM_RedoMoveAll)->SCALE_SIZES;
BENCHMARK(BM_AddObjects)->ArgsProduct({{1000, 10000, 50000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepOf10)->SCALE_SIZES;
BENCHMARK(BM_DragStepOfAll)->SCALE_SIZES;
BENCHMARK(BM_FullRender)->SCALE_SIZES;
BENCHMARK(BM_RedrawZoom8)->SCALE_SIZES;
BENCHMARK(BM_RedrawTenthVisible)->SCALE_SIZES;
BENCHMARK(BM_DropOf10)->SCALE_SIZES;
BENCHMARK(BM_UndoStepMoveAll)->SCALE_SIZES;
BENCHMARK(BM_PressOnLayer)->SCALE_SIZES;
BENCHMARK(BM_DropOfAll)->SCALE_SIZES;
BENCHMARK(BM_ProjectRead)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
