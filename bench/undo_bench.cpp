// Undo on disk: a snapshot action of a page of 10,000 shapes and its undo; moving and deleting
// a selection of 1,000 and 10,000 shapes in item mode and undoing the delete.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/files/program_folders.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_links.h"
#include "formats/project/undo_codec.h"

namespace {

std::unique_ptr<CQB_VemoDocument> page_of(int shapes, bool select) {
    tarnix::formats::install_undo_codec();
    // The undo folders live in the program's temporary folder.
    EnsureProgramTempFolder();
    auto document = std::make_unique<CQB_VemoDocument>();
    document->GetUndoManager().SetLimit(500);
    document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
    CQB_VemoPage& page = *document->pages[0];
    document->current_page = &page;
    for (int i = 0; i < shapes; ++i) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        const double x = (i % 100) * 0.1;
        const double y = (i / 100) * 0.1;
        shape->path_list.AddRectangle(x, y, x + 0.05, y + 0.05);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        page.AddObject(shape.release(), 0, nullptr);
        if (select) {
            page.selection.objects.push_back(raw);
        }
    }
    return document;
}

std::unique_ptr<CQB_UndoAction_Vemo> begin(CQB_VemoDocument& document, std::uint32_t flags) {
    g_change_counter = 0;
    auto action = std::make_unique<CQB_UndoAction_Vemo>(&document, L"Edit",
                                                        document.GetUndoManager().GetFolder(), 0);
    action->SnapshotPageBefore(flags);
    return action;
}

void BM_SnapshotAction(benchmark::State& state) {
    auto document = page_of(static_cast<int>(state.range(0)), false);
    CQB_VemoObject* first = document->pages[0]->GetRoot()->children[0].get();
    for (auto _ : state) {
        auto action = begin(*document, 1);
        first->TranslateBy(0.01, 0, 0);
        action->SnapshotPageAfter(1);
        document->GetUndoManager().AddAction(std::move(action));
    }
    document->GetUndoManager().PurgeFiles(true);
}
BENCHMARK(BM_SnapshotAction)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SnapshotUndo(benchmark::State& state) {
    auto document = page_of(static_cast<int>(state.range(0)), false);
    auto action = begin(*document, 1);
    document->pages[0]->GetRoot()->children[0]->TranslateBy(0.01, 0, 0);
    action->SnapshotPageAfter(1);
    if (action->WriteFailed()) {
        state.SkipWithError("the undo files could not be written");
        return;
    }
    CQB_UndoAction_Vemo* raw = action.get();
    document->GetUndoManager().AddAction(std::move(action));
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw->Undo());
    }
    document->GetUndoManager().PurgeFiles(true);
}
BENCHMARK(BM_SnapshotUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The move itself is the object model's and runs outside the timing: only recording the
// transform items and writing the action file count.
void BM_RecordMove(benchmark::State& state) {
    auto document = page_of(static_cast<int>(state.range(0)), true);
    CQB_VemoSelectionList& selection = document->pages[0]->selection;
    for (auto _ : state) {
        state.PauseTiming();
        auto action = begin(*document, 0);
        for (CQB_VemoObject* object : selection.objects) {
            object->SaveTransformState();
            object->TranslateBy(0.01, 0, kTransformNoParentBounds);
        }
        state.ResumeTiming();
        tarnix::document::RecordTransforms(selection, action.get());
        ++g_change_counter;
        action->Finish();
        document->GetUndoManager().AddAction(std::move(action));
    }
    document->GetUndoManager().PurgeFiles(true);
}
BENCHMARK(BM_RecordMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Deleting the selection with its items and writing the action file.
void BM_RecordDelete(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto document = page_of(static_cast<int>(state.range(0)), true);
        state.ResumeTiming();
        auto action = begin(*document, 0);
        document->pages[0]->DeleteObjects(nullptr, action.get());
        action->Finish();
        document->GetUndoManager().AddAction(std::move(action));
        state.PauseTiming();
        document->GetUndoManager().PurgeFiles(true);
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordDelete)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Undoing that delete: reading the action file and putting every object back.
void BM_UndoDelete(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto document = page_of(static_cast<int>(state.range(0)), true);
        auto action = begin(*document, 0);
        document->pages[0]->DeleteObjects(nullptr, action.get());
        action->Finish();
        CQB_UndoAction_Vemo* raw = action.get();
        document->GetUndoManager().AddAction(std::move(action));
        state.ResumeTiming();
        benchmark::DoNotOptimize(raw->Undo());
        state.PauseTiming();
        document->GetUndoManager().PurgeFiles(true);
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoDelete)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
