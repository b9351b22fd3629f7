// FCM Batch Convert: a dropped folder of 200 SVG files of a few hundred nodes each converted
// through the window (its lists, callbacks, bar and status line) against the converter's own
// loop over the same files; the difference is the window's share.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "formats/foreign/fcm/fcm_batch.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/dialogs/batch_fcm_dialog.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;
constexpr int kNodes = 300;

// The headless UI thread with the program's resources, a folder of drawings and an empty output
// folder the chooser answers.
class BatchProgram {
public:
    BatchProgram() {
        auto backend = std::make_unique<tarnix::platform::HeadlessBackend>();
        backend->set_file_responder([this](const tarnix::platform::FileDialogRequest&,
                                           tarnix::platform::FileDialogAnswer& answer) {
            answer.paths = {CQB_WString::FromUtf8(out_.c_str()).ToStdWString()};
            return true;
        });
        tarnix::platform::set_backend(std::move(backend));
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        tarnix::res::compile_resource_folder(TARNIX_SOURCE_DIR "/resources", writer, &errors);
        std::string error;
        module_ = tarnix::platform::load_resource_module(
            tarnix::res::ResourcePack::read(writer.finish(), &error));
        tarnix::platform::set_program_module(module_);

        // In memory where there is such a folder: each written file is flushed to disk, and the
        // disk's time, the same for both runs, would only hide the window's share.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                            : fs::temp_directory_path();
        std::string pattern = (base / "tarnix_fcm_batch_XXXXXX").string();
        root_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        in_ = root_ + "/in";
        out_ = root_ + "/out";
        fs::create_directories(in_);
        fs::create_directories(out_);
        for (int f = 0; f < kFiles; ++f) {
            std::ofstream svg(in_ + "/design" + std::to_string(f) + ".svg");
            svg << "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200'><path d='";
            for (int i = 0; i < kNodes; ++i) {
                const double t = 2 * M_PI * i / kNodes;
                const double r = 80 + 10 * std::sin(7 * t + f);
                svg << (i == 0 ? "M" : " L") << 100 + r * std::cos(t) << ' '
                    << 100 + r * std::sin(t);
            }
            svg << " Z'/></svg>\n";
        }
    }
    ~BatchProgram() {
        std::error_code error;
        fs::remove_all(root_, error);
        tarnix::platform::set_program_module(::win::HINSTANCE());
        tarnix::platform::free_resource_module(module_);
        tarnix::platform::set_backend(nullptr);
    }
    const std::string& in() const { return in_; }
    const std::string& out() const { return out_; }

private:
    ::win::HINSTANCE module_;
    std::string root_;
    std::string in_;
    std::string out_;
};

BatchProgram& batch_program() {
    static BatchProgram held;
    return held;
}

void BM_BatchThroughWindow(benchmark::State& state) {
    BatchProgram& program = batch_program();
    CQB_VemoBatchFcmDialog dialog(nullptr);
    dialog.CreateModelessTopLevel(nullptr, ::win::MAKEINTRESOURCEW(CQB_VemoBatchFcmDialog::kResource),
                                  ::win::HWND(), CQB_VemoBatchFcmDialog::kDialogNumber);
    const CQB_FilePath folder(CQB_WString::FromUtf8(program.in().c_str()).ToStdWString());
    for (auto _ : state) {
        dialog.OnDropFile(folder, 0, 0);
    }
    benchmark::DoNotOptimize(dialog.OutputFolder().IsEmpty());
    ::win::DestroyWindow(dialog.GetHwnd());
}
BENCHMARK(BM_BatchThroughWindow)->Unit(benchmark::kMillisecond);

void BM_BatchConverterLoop(benchmark::State& state) {
    BatchProgram& program = batch_program();
    const CQB_FilePath in(CQB_WString::FromUtf8(program.in().c_str()).ToStdWString());
    const CQB_FilePath out(CQB_WString::FromUtf8(program.out().c_str()).ToStdWString());
    for (auto _ : state) {
        CQB_VemoBatchFcmConverter converter(out, in, false);
        int written = 0;
        int skipped = 0;
        converter.ConvertFolder(in, false, written, skipped);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_BatchConverterLoop)->Unit(benchmark::kMillisecond);

}  // namespace
