// Undo on disk: a snapshot action of a page of 10,000 shapes and its undo; moving and deleting
// a selection of 1,000 and 10,000 shapes in item mode and undoing the delete; and the step of an
// imported SVG of about 11 MB, with the import, the undo file and the first autosave timed apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/files/program_folders.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/undo/object_texts.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_links.h"
#include "formats/project/undo_codec.h"
#include "formats/svg/svg_importer.h"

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

// n paths of 24 curve segments each: about 11 MB at 14,000.
std::string import_step_svg(int n) {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40in\" height=\"40in\" "
        "viewBox=\"0 0 4000 4000\"><g>";
    char buffer[96];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buffer, sizeof buffer, "<path d=\"M%.2f %.2f", (i % 200) * 20.0 + 1.25,
                      (i / 200) * 20.0 + 2.5);
        svg += buffer;
        for (int k = 0; k < 24; ++k) {
            std::snprintf(buffer, sizeof buffer, " c%.2f %.2f %.2f %.2f %.2f %.2f", 0.5 + k % 3,
                          1.25, 2.75, -0.5 - k % 5, 1.5, 0.125 * k);
            svg += buffer;
        }
        svg += "z\"/>";
    }
    svg += "</g></svg>";
    return svg;
}

// The step of File > Import: the object added in item mode, its undo file written, and the
// history's first action, which writes the autosave at once.
void BM_ImportStep(benchmark::State& state) {
    const std::string svg = import_step_svg(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double import_ms = 0, undo_ms = 0, autosave_ms = 0;
    for (auto _ : state) {
        auto document = page_of(0, false);
        const auto t0 = Clock::now();
        CQB_VemoObjectImporterSvg importer;
        std::unique_ptr<CQB_VemoObject> imported =
            importer.ImportFromMemory(svg.data(), static_cast<int>(svg.size()), 0);
        const auto t1 = Clock::now();
        auto action = begin(*document, 0);
        document->pages[0]->AddObject(imported.release(), 0, action.get());
        ++g_change_counter;
        // Argument 1: the autosave copies what the undo file wrote, as the edit step has it.
        std::unique_ptr<tarnix::document::ObjectTextSharing> once;
        if (state.range(1) != 0) {
            once = std::make_unique<tarnix::document::ObjectTextSharing>();
        }
        action->Finish();
        action->SnapshotPageAfter(0);
        const auto t2 = Clock::now();
        document->GetUndoManager().AddAction(std::move(action));
        const auto t3 = Clock::now();
        once.reset();
        const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
        import_ms += ms(t1 - t0);
        undo_ms += ms(t2 - t1);
        autosave_ms += ms(t3 - t2);
        state.PauseTiming();
        document->GetUndoManager().PurgeFiles(true);
        document.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["import_ms"] = import_ms / runs;
    state.counters["undo_ms"] = undo_ms / runs;
    state.counters["autosave_ms"] = autosave_ms / runs;
    state.counters["svg_mb"] = svg.size() / 1e6;
}
BENCHMARK(BM_ImportStep)->Args({14000, 0})->Args({14000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
