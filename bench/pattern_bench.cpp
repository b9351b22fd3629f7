// Saving pattern fills: a page of 500 shapes sharing one 2000 x 2000 PNG pattern saved as a
// project, against one decoding and one libpng encoding of the same stored copy (the save
// encodes each stored copy once and reuses the bytes for every object).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/fills/pattern_fill.h"
#include "document/instance/app_folders.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/project/plyx_v5.h"

namespace {

constexpr int kSide = 2000;
constexpr int kShapes = 500;

std::string bench_folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix_pattern_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        const std::string base = made != nullptr ? made : "/tmp";
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
            CQB_FilePath(std::wstring(base.begin(), base.end()));
        return base;
    }();
    return folder;
}

CQB_FilePath in_folder(const std::string& name) {
    const std::string path = bench_folder() + "/" + name;
    return CQB_FilePath(std::wstring(path.begin(), path.end()));
}

// Bands and a checker of flat colours: a picture PNG compresses well, as patterns usually do.
void make_pattern_picture(CQB_Image& image) {
    image.width = image.height = kSide;
    image.bits_per_pixel = 32;
    image.byte_size = kSide * kSide * 4;
    image.pixels.reset(new std::uint8_t[image.byte_size]);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = image.pixels.get() + (std::size_t(y) * kSide + x) * 4;
            const bool check = ((x / 125) + (y / 125)) % 2 == 0;
            p[0] = check ? 230 : 40;
            p[1] = static_cast<std::uint8_t>((y / 250) * 30);
            p[2] = check ? 60 : 200;
            p[3] = 255;
        }
    }
}

// The document: one page of 500 shapes with the same pattern record.
struct PatternPage {
    PatternPage() {
        CQB_Image picture;
        make_pattern_picture(picture);
        std::uint32_t length = 0;
        const auto png = EncodeImageToPng(picture, length, 6);
        source = in_folder("pattern.png");
        source.WriteFile(png.get(), length, true);
        record.SetSourceFile(source);
        auto page = std::make_unique<CQB_VemoPage>(&document);
        for (int i = 0; i < kShapes; ++i) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            const double x = (i % 25) * 10.0, y = (i / 25) * 10.0;
            shape->path_list.AddRectangle(x, y, x + 8, y + 8);
            shape->RefreshGeometry(0);
            shape->fill_type = 2;
            shape->SetPatternObject(&record);
            page->AddObject(shape.release(), 0, nullptr);
        }
        document.current_page = page.get();
        document.pages.push_back(std::move(page));
    }
    CQB_FilePath source;
    CQB_VemoPatternFill record;
    CQB_VemoDocument document;
};

PatternPage& pattern_page() {
    static PatternPage* page = new PatternPage();
    return *page;
}

void BM_SavePageOf500PatternShapes(benchmark::State& state) {
    PatternPage& page = pattern_page();
    const CQB_FilePath target = in_folder("page.plyx5");
    for (auto _ : state) {
        CQB_VemoPlyxV5 plyx;
        if (!plyx.Save(target, &page.document, kPlyxSaveNoPreview)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::uint32_t size = 0;
    target.ReadFile(size);
    state.counters["file_bytes"] = size;
}
BENCHMARK(BM_SavePageOf500PatternShapes)->Unit(benchmark::kMillisecond);

// What the save must do once per stored copy: decode it and encode it as PNG.
void BM_OneDecodeAndEncodingOfTheStoredCopy(benchmark::State& state) {
    PatternPage& page = pattern_page();
    for (auto _ : state) {
        CQB_Image picture;
        page.record.LoadImage(picture);
        std::uint32_t length = 0;
        benchmark::DoNotOptimize(EncodeImageToPng(picture, length, 6));
    }
}
BENCHMARK(BM_OneDecodeAndEncodingOfTheStoredCopy)->Unit(benchmark::kMillisecond);

// One libpng encoding of the picture alone.
void BM_OneLibpngEncoding(benchmark::State& state) {
    PatternPage& page = pattern_page();
    CQB_Image picture;
    page.record.LoadImage(picture);
    for (auto _ : state) {
        std::uint32_t length = 0;
        benchmark::DoNotOptimize(EncodeImageToPng(picture, length, 6));
        state.counters["png_bytes"] = length;
    }
}
BENCHMARK(BM_OneLibpngEncoding)->Unit(benchmark::kMillisecond);

}  // namespace
