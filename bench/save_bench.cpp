// Ctrl+S of a project of 2,000 shapes end to end on the headless UI thread (the worker with its
// progress window, the completion marking the document saved), against writing the same
// document with the project writer alone. The difference is the worker round trip, which should
// stay under 50 ms (no fixed wait).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/private_home.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/project/plyx.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/backend.h"
#include "platform/win/dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr int kShapes = 2000;

const std::string& bench_folder() {
    static const std::string folder = tarnix::bench::use_private_home("tarnix_save_bench");
    return folder;
}

class Program {
public:
    Program() {
        const std::string project = bench_folder() + "/bench.tx5";
        auto backend = std::make_unique<tarnix::platform::HeadlessBackend>();
        // The worker's posts arrive in real time.
        backend->set_grace_ms(60000);
        tarnix::platform::set_backend(std::move(backend));
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        tarnix::res::compile_resource_folder(TARNIX_SOURCE_DIR "/resources", writer, &errors);
        std::string error;
        module_ = tarnix::platform::load_resource_module(
            tarnix::res::ResourcePack::read(writer.finish(), &error));
        tarnix::platform::set_program_module(module_);

        auto made = std::make_unique<CQB_VemoDocument>();
        made->pages.push_back(std::make_unique<CQB_VemoPage>(made.get()));
        made->current_page = made->pages.back().get();
        CQB_VemoPage& page = *made->current_page;
        for (int i = 0; i < kShapes; ++i) {
            const double x = (i % 50) * 20.0;
            const double y = (i / 50) * 20.0;
            auto shape = std::make_unique<CQB_VemoObject>();
            shape->kind = kKindShape;
            shape->path_list.AddRectangle(x, y, x + 10 + i % 7, y + 10 + i % 5);
            shape->UpdateBounds();
            page.GetRoot()->AdoptChild(std::move(shape));
        }
        document_ = made.get();
        documents_.AddDocument(std::move(made), 0);
        documents_.SetCurrentDocument(document_);
        CQB_WString wide;
        wide.SetUtf8(project.c_str());
        document_->SetPathAndTitle(CQB_FilePath(wide.c_str()));
        workspace_ = std::make_unique<CQB_VemoWorkspaceUI>(&documents_);
        // Ctrl+S writes over an existing project; a new one would go through the save dialog.
        std::unique_ptr<CQB_VemoPlyx> first = CreatePlyxVersionForSave(document_->file_path);
        if (first) {
            first->Save(document_->file_path, document_, 1);
        }
    }
    ~Program() {
        workspace_.reset();
        tarnix::platform::set_program_module(::win::HINSTANCE());
        tarnix::platform::free_resource_module(module_);
        tarnix::platform::set_backend(nullptr);
    }
    CQB_VemoDocument* document() { return document_; }
    CQB_VemoWorkspaceUI& workspace() { return *workspace_; }

private:
    ::win::HINSTANCE module_;
    CQB_VemoDataList documents_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<CQB_VemoWorkspaceUI> workspace_;
};

void BM_CtrlS(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        MarkDocumentChanged(program.document());
        const bool ran = program.workspace().OnFileSave();
        if (!ran || program.document()->IsModified()) {
            state.SkipWithError(ran ? "the document is still modified" : "the save failed");
            break;
        }
    }
}

void BM_WriterAlone(benchmark::State& state) {
    Program program;
    // The mode the command saves with.
    MarkDocumentChanged(program.document());
    program.workspace().OnFileSave();
    const std::uint32_t mode = program.workspace().GetSaveMode();
    const CQB_FilePath& path = program.document()->file_path;
    for (auto _ : state) {
        std::unique_ptr<CQB_VemoPlyx> version = CreatePlyxVersionForSave(path);
        if (!version || !version->Save(path, program.document(), mode)) {
            state.SkipWithError("the writer failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_CtrlS)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriterAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
