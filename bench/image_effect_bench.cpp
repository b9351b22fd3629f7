// The image effect dialogs' work on a 24-megapixel photograph: twenty threshold changes filtered
// on the preview's reduced copy, one Floyd-Steinberg OK at full resolution, and ImageMagick's
// -threshold and -dither FloydSteinberg -monochrome on the same picture (skipped without it).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/instance/app_folders.h"
#include "document/page/selection_list.h"
#include "operations/effects/image_effects.h"

namespace {

constexpr int kFxPhotoWidth = 6000, kFxPhotoHeight = 4000;
// A 300-pixel-wide view of the 6000-pixel picture: what the dialog's preview shows.
constexpr double kFxPreviewScale = 300.0 / kFxPhotoWidth;
constexpr int kThresholdChanges = 20;

// The image object over its stored copy in a private assets folder, and the same picture as a
// PPM for ImageMagick; both removed at exit.
struct FxPhoto {
    FxPhoto() {
        char folder[] = "/tmp/tarnix_image_effect_bench_XXXXXX";
        if (const char* made = mkdtemp(folder)) {
            path = made;
            GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
                CQB_FilePath(std::wstring(path.begin(), path.end()));
        }
        CQB_Image picture;
        picture.width = kFxPhotoWidth;
        picture.height = kFxPhotoHeight;
        picture.bits_per_pixel = 24;
        picture.byte_size = kFxPhotoWidth * kFxPhotoHeight * 3;
        picture.pixels.reset(new std::uint8_t[picture.byte_size]);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kFxPhotoHeight; ++y) {
            for (int x = 0; x < kFxPhotoWidth; ++x) {
                noise = noise * 1103515245u + 12345u;
                std::uint8_t* p =
                    picture.pixels.get() + (std::size_t(y) * kFxPhotoWidth + x) * 3;
                p[0] = static_cast<std::uint8_t>(x * 255 / kFxPhotoWidth);
                p[1] = static_cast<std::uint8_t>(y * 255 / kFxPhotoHeight);
                p[2] = static_cast<std::uint8_t>((noise >> 16) & 0x3f);
            }
        }
        object.SetImage(picture, IMAGE_KEEP_COPIES);
        ppm = path + "/photo.ppm";
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << kFxPhotoWidth << " " << kFxPhotoHeight << "\n255\n";
        out.write(reinterpret_cast<const char*>(picture.pixels.get()), picture.byte_size);
    }
    ~FxPhoto() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }

    std::string path;
    std::string ppm;
    CQB_VemoObjectImage object;
};

FxPhoto& fx_photo() {
    static FxPhoto made;
    return made;
}

// Twenty slider moves with auto preview: each filters the reloaded picture's reduced copy.
void BM_PreviewThresholdChanges(benchmark::State& state) {
    FxPhoto& shot = fx_photo();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {&shot.object};
    CQB_VemoImageFxBlackWhite fx;
    fx.SetSource(&selection, 1);
    fx.previewScale = kFxPreviewScale;
    for (auto _ : state) {
        for (int i = 0; i < kThresholdChanges; ++i) {
            fx.settings.threshold = 100 + i;
            fx.Compute();
        }
    }
    const CQB_Image* shown = fx.sources[0].second->filteredImage.get();
    state.counters["preview_width"] = shown ? shown->width : 0;
}

// OK with Floyd-Steinberg: the full picture reloaded and diffused once.
void BM_FloydSteinbergOk(benchmark::State& state) {
    FxPhoto& shot = fx_photo();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {&shot.object};
    CQB_VemoImageFxBlackWhite fx;
    fx.SetSource(&selection, 1);
    fx.settings.ditherMethod = 2;
    for (auto _ : state) {
        fx.Compute();
    }
    const CQB_Image* done = fx.sources[0].second->filteredImage.get();
    state.counters["width"] = done ? done->width : 0;
}

void run_magick(benchmark::State& state, const std::string& operation) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) {
        state.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    FxPhoto& shot = fx_photo();
    const std::string command =
        "convert " + shot.ppm + " " + operation + " " + shot.path + "/out.pgm";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("convert failed");
            return;
        }
    }
}

void BM_MagickThreshold(benchmark::State& state) {
    run_magick(state, "-threshold 50%");
}

void BM_MagickFloydSteinberg(benchmark::State& state) {
    run_magick(state, "-dither FloydSteinberg -monochrome");
}

}  // namespace

BENCHMARK(BM_PreviewThresholdChanges)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloydSteinbergOk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MagickThreshold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MagickFloydSteinberg)->Unit(benchmark::kMillisecond)->UseRealTime();
