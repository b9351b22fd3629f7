// The start-up data step on the installed fonts (fonts-noto-core among them) and a user library
// of 2,000 designs: the whole data step of the main window, and its font step alone, against
// `fc-list : family style file` over the same fonts in the same run. The font step should stay
// within 3x of fc-list. One run of the step writes its timed start-up log to the benchmark's
// folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/private_home.h"
#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/instance/app_folders.h"
#include "document/text/font_cache.h"
#include "formats/program_data.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr char kNotoFolder[] = "/usr/share/fonts/truetype/noto";
constexpr char kReference[] = "fc-list : family style file >/dev/null 2>&1";
constexpr int kLibraryEntries = 2000;
constexpr int kLibraryFolders = 20;

const std::string& bench_folder() {
    static const std::string folder = tarnix::bench::use_private_home("tarnix_startup_bench");
    return folder;
}

bool noto_installed() {
    std::error_code error;
    return std::filesystem::is_directory(kNotoFolder, error);
}

class Program {
public:
    Program() {
        bench_folder();
        workspace_ = std::make_unique<CQB_VemoWorkspaceUI>(&documents_);
        workspace_->SetUpUserFolders(nullptr);
        fill_user_library();
        write_startup_log();
    }
    ~Program() {
        tarnix::formats::release_program_data();
        workspace_.reset();
    }
    CQB_VemoWorkspaceUI& workspace() { return *workspace_; }
    // Drops the font lists so the next step loads them as at a start.
    static void forget_fonts() { tarnix::formats::release_program_data(); }
    static int font_count() {
        const CQB_VemoFontCache* lists = tarnix::formats::program_font_lists();
        return lists != nullptr ? static_cast<int>(lists->availableFonts.size()) : 0;
    }

private:
    // A long-time user's library: 2,000 designs in 20 folders of "My Designs".
    static void fill_user_library() {
        const std::filesystem::path designs =
            GetAppFolders()->paths[CQB_VemoAppFolders::kMyDesigns].GetPathUtf8();
        for (int f = 0; f < kLibraryFolders; ++f) {
            const std::filesystem::path folder = designs / ("Folder " + std::to_string(f));
            std::filesystem::create_directories(folder);
            for (int i = 0; i < kLibraryEntries / kLibraryFolders; ++i) {
                std::ofstream(folder / ("design " + std::to_string(i) + ".svg"))
                    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                       "<rect width=\"5\" height=\"5\"/></svg>";
            }
        }
    }

    void write_startup_log() {
        const std::string path = bench_folder() + "/startup.log";
        CQB_WString wide;
        wide.SetUtf8(path.c_str());
        CQB_LogFile log;
        if (log.Open(CQB_FilePath(wide.c_str()))) {
            forget_fonts();
            workspace_->LoadStartupData(&log);
            std::fprintf(stderr, "start-up log: %s\n", path.c_str());
        }
    }

    CQB_VemoDataList documents_;
    std::unique_ptr<CQB_VemoWorkspaceUI> workspace_;
};

Program& program() {
    static Program p;
    return p;
}

// The main window's whole data step as at a start: line styles, stones, pens, palettes,
// gradients, the libraries (2,000 designs), the installed fonts, colours and the cutter presets.
void BM_LoadStartupData(benchmark::State& state) {
    if (!noto_installed()) {
        state.SkipWithError("fonts-noto-core is not installed");
        return;
    }
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        Program::forget_fonts();
        state.ResumeTiming();
        p.workspace().LoadStartupData(nullptr);
    }
    state.counters["fonts"] = Program::font_count();
}
BENCHMARK(BM_LoadStartupData)->Unit(benchmark::kMillisecond);

// The font step alone: the user's font folders, the installed fonts through fontconfig, the
// program's fonts, sorted without duplicates.
void BM_FontStep(benchmark::State& state) {
    if (!noto_installed()) {
        state.SkipWithError("fonts-noto-core is not installed");
        return;
    }
    program();
    const CQB_VemoAppFolders& folders = *GetAppFolders();
    for (auto _ : state) {
        state.PauseTiming();
        Program::forget_fonts();
        state.ResumeTiming();
        tarnix::formats::load_program_fonts(folders);
    }
    state.counters["fonts"] = Program::font_count();
}
BENCHMARK(BM_FontStep)->Unit(benchmark::kMillisecond);

// The reference: fontconfig's own listing of the installed fonts.
void BM_FcListReference(benchmark::State& state) {
    for (auto _ : state) {
        if (std::system(kReference) != 0) {
            state.SkipWithError("fc-list (fontconfig) is not installed");
            break;
        }
    }
}
BENCHMARK(BM_FcListReference)->Unit(benchmark::kMillisecond);

}  // namespace
