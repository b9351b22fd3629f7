// The library grid's entry strip: 60 visible SVG thumbnails (the 40-pixel cells of a pane 400 by
// 160, ten columns of six composed rows) rendered into the strip, a scroll of one row (a new
// strip) and scrolls within a row (the strip kept, rebuilds counted), against rsvg-convert -w 100
// of the same 60 files in the same run (skipped when rsvg-convert is absent).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "ui/library/library_window.h"
#include "ui/library/thumb_grid.h"

namespace {

constexpr int kVisible = 60;
constexpr int kFiles = 120;
constexpr int kViewWidth = 400;
constexpr int kViewHeight = 160;
constexpr double kZoom = 0.4;

std::filesystem::path grid_bench_folder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarnix_grid_bench";
        std::filesystem::create_directories(dir);
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream(dir / ("s" + std::to_string(i) + ".svg"))
                << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                << "<rect x='" << 5 + i % 20 << "' y='10' width='60' height='40' fill='#c83232'/>"
                << "<circle cx='50' cy='" << 40 + i % 30 << "' r='30' fill='#32a050'/>"
                << "<path d='M10 90 L50 " << 20 + i % 50 << " L90 90 Z' fill='#3264c8'/></svg>";
        }
        return dir;
    }();
    return folder;
}

// The grid's drawing state over a fixed view and a scroll position the bench sets.
class BenchGrid : public CQB_VemoControlMyLibraryThumbnailsUI {
public:
    explicit BenchGrid(CQB_VemoMyLibraryViewUI& view) : CQB_VemoControlMyLibraryThumbnailsUI(view) {
        zoom_ = kZoom;
    }
    bool OnAttached() override { return true; }
    bool SetFolder(CQB_VemoFileEntry* folder) override {
        folder_ = folder;
        return true;
    }
    void GetViewRect(::win::RECT* out) const override { *out = ::win::RECT{0, 0, kViewWidth, kViewHeight}; }
    void set_scroll(int scroll) { scroll_ = scroll; }

protected:
    ::win::HWND ViewWindow() const override { return ::win::HWND(); }
    int ScrollPosition() const override { return scroll_; }

private:
    int scroll_ = 0;
};

struct GridBenchSetup {
    GridBenchSetup() : view(nullptr), grid(view) {
        folder.entry_type = kEntryFolder;
        for (const auto& file : std::filesystem::directory_iterator(grid_bench_folder())) {
            auto entry = std::make_unique<CQB_VemoFileEntrySvg>();
            entry->SetFromPath(CQB_FilePath(file.path().wstring()), 0);
            folder.files.push_back(entry.get());
            entries.push_back(std::move(entry));
        }
        grid.SetFolder(&folder);
    }
    ~GridBenchSetup() { folder.files.clear(); }

    CQB_VemoMyLibraryView_MyLibrary view;
    BenchGrid grid;
    CQB_VemoFileEntry folder;
    std::vector<std::unique_ptr<CQB_VemoFileEntrySvg>> entries;
};

// Parsed once, then drawn: the strip a new folder or a scroll of a row builds.
void BM_EntryStrip(benchmark::State& state) {
    GridBenchSetup setup;
    setup.grid.Layout(true, true);
    for (auto _ : state) {
        setup.grid.RenderEntryStrip(true);
        benchmark::DoNotOptimize(setup.grid.EntryStrip().surface);
    }
    state.counters["thumbnails"] = kVisible;
}
BENCHMARK(BM_EntryStrip)->Unit(benchmark::kMillisecond);

// Each file read and parsed again, as the first showing of a folder does.
void BM_EntryStripFromFiles(benchmark::State& state) {
    GridBenchSetup setup;
    setup.grid.Layout(true, true);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& entry : setup.entries) {
            entry->UnloadObjects();
        }
        state.ResumeTiming();
        setup.grid.RenderEntryStrip(true);
        benchmark::DoNotOptimize(setup.grid.EntryStrip().surface);
    }
    state.counters["thumbnails"] = kVisible;
}
BENCHMARK(BM_EntryStripFromFiles)->Unit(benchmark::kMillisecond);

// Down one row and back: each layout builds the strip again.
void BM_ScrollOneRow(benchmark::State& state) {
    GridBenchSetup setup;
    setup.grid.Layout(true, true);
    const int before = setup.grid.StripBuilds();
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        setup.grid.set_scroll(row * 40);
        setup.grid.Layout(false, false);
    }
    state.counters["rebuilds_per_scroll"] =
        static_cast<double>(setup.grid.StripBuilds() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMillisecond);

// Within the first row: the strip stays, only the page is composed.
void BM_ScrollWithinRow(benchmark::State& state) {
    GridBenchSetup setup;
    setup.grid.Layout(true, true);
    const int before = setup.grid.StripBuilds();
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 7) % 40;
        setup.grid.set_scroll(offset);
        setup.grid.Layout(false, false);
    }
    state.counters["rebuilds"] = setup.grid.StripBuilds() - before;
}
BENCHMARK(BM_ScrollWithinRow)->Unit(benchmark::kMillisecond);

// The reference: rsvg-convert renders each of the same 60 files 100 pixels wide.
void BM_RsvgConvert60(benchmark::State& state) {
    if (std::system("command -v rsvg-convert > /dev/null 2>&1") != 0) {
        state.SkipWithError("rsvg-convert is not installed");
        return;
    }
    const std::filesystem::path out = grid_bench_folder() / "out.png";
    std::vector<std::string> commands;
    for (int i = 0; i < kVisible; ++i) {
        commands.push_back("rsvg-convert -w 100 '" +
                           (grid_bench_folder() / ("s" + std::to_string(i) + ".svg")).string() +
                           "' -o '" + out.string() + "'");
    }
    for (auto _ : state) {
        for (const std::string& command : commands) {
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("rsvg-convert failed");
                return;
            }
        }
    }
    state.counters["thumbnails"] = kVisible;
}
BENCHMARK(BM_RsvgConvert60)->Unit(benchmark::kMillisecond);

}  // namespace
