// The pattern browser's grid over a folder of 2,000 native patterns at zoom 0.5 in a 1200 x 900
// view (24 columns of 50-pixel cells, 20 composed rows): one scroll step by one row (layout
// without a forced strip, then paint; and with the strip drawn whole again), the first layout of
// the folder, and against them cairo painting as many 80 x 80 image surfaces scaled into their
// cells onto one surface.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "ui/library/browser_grids.h"

namespace {

constexpr int kGridsBenchEntries = 2000;
constexpr int kGridsBenchWidth = 1200;
constexpr int kGridsBenchHeight = 900;
constexpr double kGridsBenchZoom = 0.5;

// A native pattern file with an 80 x 80 picture, written once.
CQB_FilePath grids_bench_pattern() {
    static const CQB_FilePath path = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "tarnix_browser_grids_bench";
        std::filesystem::create_directories(dir);
        CQB_Image picture;
        picture.width = picture.height = 80;
        picture.bits_per_pixel = 32;
        picture.byte_size = 80 * 80 * 4;
        picture.pixels.reset(new std::uint8_t[picture.byte_size]);
        for (std::uint32_t i = 0; i < picture.byte_size; i += 4) {
            const std::uint32_t x = i / 4 % 80;
            picture.pixels[i] = static_cast<std::uint8_t>(x * 3);
            picture.pixels[i + 1] = 120;
            picture.pixels[i + 2] = static_cast<std::uint8_t>(255 - x * 3);
            picture.pixels[i + 3] = 255;
        }
        std::uint32_t size = 0;
        std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(picture, size);
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        auto square = std::make_unique<CQB_VemoObject>();
        square->kind = kKindShape;
        square->path_list.AddRectangle(0, 0, 10, 10);
        square->UpdateBounds();
        group->AdoptChild(std::move(square));
        group->UpdateBoundsFromChildren();
        CQB_VemoDigiFileRecord record;
        record.kind = CQB_VemoDigiFileKind::kPattern;
        record.contents.header.title.Set(L"Bench");
        record.contents.parts.push_back({CQB_WString(), group.get()});
        record.picture_type = "png";
        record.picture.assign(png.get(), png.get() + size);
        const CQB_FilePath file((dir / "bench.vemopat").wstring());
        CQB_VemoDigiFile::Write(file, record);
        return file;
    }();
    return path;
}

// The source view and pane: a scroll position the bench sets, and nothing else.
class GridsBenchSource : public CQB_VemoBrowserGridSource, public CQB_VemoBrowserThumbPane {
public:
    bool UpdateEntryMeta(CQB_VemoFileEntry*) override { return true; }
    CQB_VemoBrowserThumbPane& GetThumbPane() override { return *this; }
    CQB_VemoBrowserFolderTree* GetTreePane() override { return nullptr; }
    ::win::HWND MenuOwner() const override { return ::win::HWND(); }
    ::win::HMENU GetEntryMenu() const override { return ::win::HMENU(); }
    ::win::HMENU GetFavoritesMenu() const override { return ::win::HMENU(); }
    CQB_FilePath GetFolderPath() const override { return CQB_FilePath(); }
    bool AddFavorite(CQB_VemoFileEntry*, bool) override { return false; }
    bool RemoveFavorite(CQB_VemoFileEntry*) override { return false; }
    CQB_VemoMyLibraryManager* Manager() const override { return nullptr; }
    int GetScrollPos() const override { return scroll; }
    void ResetScrollBar(int) override { scroll = 0; }
    void ShowEntryName(const CQB_VemoFileEntry*) override {}
    bool ActivateEntry(CQB_VemoFileEntry*) override { return false; }

    int scroll = 0;
};

class GridsBenchGrid : public CQB_VemoControlMyPatternsThumbnails_MyPatterns {
public:
    using CQB_VemoControlMyPatternsThumbnails_MyPatterns::
        CQB_VemoControlMyPatternsThumbnails_MyPatterns;
    void GetViewRect(::win::RECT* out) const override {
        *out = ::win::RECT{0, 0, kGridsBenchWidth, kGridsBenchHeight};
    }
};

struct GridsBenchSetup {
    GridsBenchSetup() : grid(source) {
        folder.entry_type = kEntryFolder;
        for (int i = 0; i < kGridsBenchEntries; ++i) {
            auto* entry = new CQB_VemoFileEntryVemoPattern();
            folder.AddChild(entry, 0);
            entry->LoadFromPath(grids_bench_pattern(), 0, nullptr);
        }
        grid.PrepareBuffers();
        grid.SetZoom(kGridsBenchZoom);
        grid.SetFolder(&folder);
    }
    ~GridsBenchSetup() { grid.SetFolder(nullptr); }

    GridsBenchSource source;
    GridsBenchGrid grid;
    CQB_VemoFileEntryFolder folder;
};

GridsBenchSetup& grids_bench_setup() {
    static GridsBenchSetup setup;
    return setup;
}

// Down one row and back: each step draws the one row that comes into view.
void BM_PatternGridScrollOneRow(benchmark::State& state) {
    GridsBenchSetup& setup = grids_bench_setup();
    const int cell = setup.grid.Geometry().CellPixels();
    const int before = setup.grid.CellsRendered();
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        setup.source.scroll = row * cell;
        setup.grid.Layout(false, false);
        setup.grid.Paint();
    }
    state.counters["thumbnails_drawn_per_step"] =
        static_cast<double>(setup.grid.CellsRendered() - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_PatternGridScrollOneRow)->Unit(benchmark::kMillisecond);

// The same step with the strip drawn whole again, as a grid that keeps none of it would.
void BM_PatternGridScrollOneRowRedrawn(benchmark::State& state) {
    GridsBenchSetup& setup = grids_bench_setup();
    const int cell = setup.grid.Geometry().CellPixels();
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        setup.source.scroll = row * cell;
        setup.grid.Layout(false, true);
        setup.grid.Paint();
    }
}
BENCHMARK(BM_PatternGridScrollOneRowRedrawn)->Unit(benchmark::kMillisecond);

// The folder shown: every visible thumbnail drawn.
void BM_PatternGridFirstLayout(benchmark::State& state) {
    GridsBenchSetup& setup = grids_bench_setup();
    setup.source.scroll = 0;
    for (auto _ : state) {
        setup.grid.SetFolder(&setup.folder);
    }
    state.counters["thumbnails"] = setup.grid.Geometry().Columns() * setup.grid.Geometry().VisibleRows();
}
BENCHMARK(BM_PatternGridFirstLayout)->Unit(benchmark::kMillisecond);

// The bare drawing: as many ready 80 x 80 surfaces, each scaled into its 50-pixel cell.
void BM_CairoBareCells(benchmark::State& state) {
    GridsBenchSetup& setup = grids_bench_setup();
    const int columns = setup.grid.Geometry().Columns();
    const int count = columns * setup.grid.Geometry().VisibleRows();
    const int cell = setup.grid.Geometry().CellPixels();
    std::vector<cairo_surface_t*> pictures;
    for (int i = 0; i < count; ++i) {
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 80);
        cairo_t* cr = cairo_create(picture);
        cairo_set_source_rgb(cr, (i % 7) / 7.0, 0.5, 0.2);
        cairo_paint(cr);
        cairo_destroy(cr);
        pictures.push_back(picture);
    }
    cairo_surface_t* page = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, kGridsBenchWidth + 80, setup.grid.Geometry().VisibleHeight() + 80);
    cairo_t* cr = cairo_create(page);
    const double scale = cell * 0.8 / 80.0;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0.8667, 0.8667, 0.8667);
        cairo_paint(cr);
        for (int k = 0; k < count; ++k) {
            cairo_save(cr);
            cairo_translate(cr, k % columns * cell + cell * 0.1, k / columns * cell + cell * 0.1);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, pictures[static_cast<std::size_t>(k)], 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_flush(page);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(page));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(page);
    for (cairo_surface_t* picture : pictures) {
        cairo_surface_destroy(picture);
    }
    state.counters["thumbnails"] = count;
}
BENCHMARK(BM_CairoBareCells)->Unit(benchmark::kMillisecond);

}  // namespace
