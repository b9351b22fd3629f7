// Autosave of a document of 20 pages with 5,000 shapes each: a trigger with one changed page and
// with five, and a full write. The one-page trigger is also run on 5 pages: it must not grow with
// the number of unchanged pages.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/files/program_folders.h"
#include "document/doc/document.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/autosave.h"
#include "document/undo/undo_links.h"
#include "formats/project/undo_codec.h"

namespace {

std::unique_ptr<CQB_VemoDocument> document_of(int pages, int shapes) {
    tarnix::formats::install_undo_codec();
    // The autosave folders live in the program's temporary folder.
    EnsureProgramTempFolder();
    auto document = std::make_unique<CQB_VemoDocument>();
    tarnix::document::set_current_document(document.get());
    for (int p = 0; p < pages; ++p) {
        auto page = std::make_unique<CQB_VemoPage>(document.get());
        for (int i = 0; i < shapes; ++i) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            const double x = (i % 100) * 0.1;
            const double y = (i / 100) * 0.1;
            shape->path_list.AddRectangle(x, y, x + 0.05, y + 0.05);
            shape->RefreshGeometry(0);
            page->AddObject(shape.release(), 0, nullptr);
        }
        document->pages.push_back(std::move(page));
    }
    document->current_page = document->pages[0].get();
    // The index and every page file exist before the timing starts.
    document->GetUndoManager().GetAutosave().WriteIndex(*document,
                                                        CQB_VemoAutosave::kWriteAllPages);
    return document;
}

// range(0) pages, range(1) changed pages (the current one among them).
void BM_Trigger(benchmark::State& state) {
    auto document = document_of(static_cast<int>(state.range(0)), 5000);
    CQB_VemoAutosave& autosave = document->GetUndoManager().GetAutosave();
    for (auto _ : state) {
        for (int i = 1; i < state.range(1); ++i) {
            autosave.NotePageChanged(document->pages[i]->id);
        }
        autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteCurrentPage);
    }
    document->GetUndoManager().PurgeFiles(true);
    tarnix::document::set_current_document(nullptr);
}
BENCHMARK(BM_Trigger)->Args({20, 1})->Args({5, 1})->Args({20, 5})->Unit(benchmark::kMillisecond);

void BM_FullWrite(benchmark::State& state) {
    auto document = document_of(20, 5000);
    CQB_VemoAutosave& autosave = document->GetUndoManager().GetAutosave();
    for (auto _ : state) {
        autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteAllPages);
    }
    document->GetUndoManager().PurgeFiles(true);
    tarnix::document::set_current_document(nullptr);
}
BENCHMARK(BM_FullWrite)->Unit(benchmark::kMillisecond);

}  // namespace
