// Import Shapes: 100 SVG files written through the dialog's run (the worker, the progress window
// and the folder's index refresh) against the package's Build alone on the same files; the
// difference is the run's share.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/text/wstring.h"
#include "formats/publish/publish_package.h"
#include "imaging/import/media_importer_registry.h"
#include "library/managers/library_manager.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/dialogs/library_import/import_dialogs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kImportFiles = 100;

CQB_FilePath import_bench_path(const std::string& text) {
    return CQB_FilePath(CQB_WString::FromUtf8(text.c_str()).ToStdWString());
}

// The headless UI thread with the program's resources and a folder of 100 small drawings.
class ImportProgram {
public:
    ImportProgram() {
        tarnix::platform::set_backend(std::make_unique<tarnix::platform::HeadlessBackend>());
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        tarnix::res::compile_resource_folder(TARNIX_SOURCE_DIR "/resources", writer, &errors);
        std::string error;
        module_ = tarnix::platform::load_resource_module(
            tarnix::res::ResourcePack::read(writer.finish(), &error));
        tarnix::platform::set_program_module(module_);
        EnsureProgramTempFolder();
        importers_ = CreateMediaImporterRegistry();
        std::string pattern = (fs::temp_directory_path() / "tarnix_import_XXXXXX").string();
        root_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        fs::create_directories(root_ + "/in");
        fs::create_directories(root_ + "/out");
        for (int f = 0; f < kImportFiles; ++f) {
            const std::string name = root_ + "/in/shape" + std::to_string(f) + ".svg";
            std::ofstream(name) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' "
                                   "height='100'><circle cx='50' cy='50' r='"
                                << 10 + f % 40 << "'/><rect x='5' y='5' width='20' height='30'/></svg>\n";
            files_.push_back(import_bench_path(name));
        }
    }
    ~ImportProgram() {
        std::error_code error;
        fs::remove_all(root_, error);
        tarnix::platform::set_program_module(::win::HINSTANCE());
        tarnix::platform::free_resource_module(module_);
        tarnix::platform::set_backend(nullptr);
    }
    const std::vector<CQB_FilePath>& files() const { return files_; }
    CQB_FilePath out() const { return import_bench_path(root_ + "/out"); }
    const CQB_MediaImporterRegistry* importers() const { return importers_.get(); }

private:
    ::win::HINSTANCE module_;
    std::unique_ptr<CQB_MediaImporterRegistry> importers_;
    std::string root_;
    std::vector<CQB_FilePath> files_;
};

ImportProgram& import_program() {
    static ImportProgram held;
    return held;
}

void BM_ImportThroughDialogRun(benchmark::State& state) {
    ImportProgram& program = import_program();
    CQB_VemoImportShapesDialog dialog(program.importers(), nullptr, program.out());
    dialog.CreateModelessTopLevel(nullptr, ::win::MAKEINTRESOURCEW(CQB_VemoImportShapesDialog::kResource),
                                  ::win::HWND(), CQB_VemoImportShapesDialog::kDialogNumber);
    dialog.OnFilesChosen(program.files());
    dialog.Package().SetCategoryForAll(CQB_WString(L"Shapes"));
    dialog.Package().SetName(CQB_WString(L"Me"));
    CQB_VemoMyLibraryManager_MyLibrary index(nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(dialog.RunImport());
        index.IndexFolder(program.out(), false);
    }
    ::win::DestroyWindow(dialog.GetHwnd());
}
BENCHMARK(BM_ImportThroughDialogRun)->Unit(benchmark::kMillisecond);

void BM_ImportPackageBuild(benchmark::State& state) {
    ImportProgram& program = import_program();
    CQB_VemoPublishPackage package(program.importers());
    for (const CQB_FilePath& file : program.files()) {
        package.AddItemFromFile(file);
    }
    package.SetCategoryForAll(CQB_WString(L"Shapes"));
    package.SetName(CQB_WString(L"Me"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(package.Build(program.out(), 0, nullptr));
    }
}
BENCHMARK(BM_ImportPackageBuild)->Unit(benchmark::kMillisecond);

}  // namespace
