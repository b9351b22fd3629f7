// The image effect dialogs' work on a 24-megapixel photograph: twenty threshold changes filtered
// on the preview's reduced copy, one Floyd-Steinberg OK at full resolution, and ImageMagick's
// -threshold and -dither FloydSteinberg -monochrome on the same picture (skipped without it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/photo_assets.h"
#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/page/selection_list.h"
#include "operations/effects/image_effects.h"

namespace {

// A 300-pixel-wide view of the 6000-pixel picture: what the dialog's preview shows.
constexpr double kFxPreviewScale = 300.0 / tarnix::bench::kPhotoWidth;
constexpr int kThresholdChanges = 20;

// The image object over its stored copy, and the same picture as a PPM for ImageMagick.
struct FxPhoto {
    FxPhoto() {
        CQB_Image picture;
        tarnix::bench::fill_photo(picture);
        object.SetImage(picture, IMAGE_KEEP_COPIES);
        ppm = assets.path + "/photo.ppm";
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
        out.write(reinterpret_cast<const char*>(picture.pixels.get()), picture.byte_size);
    }

    tarnix::bench::PhotoAssets assets{"tarnix_image_effect_bench"};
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
        "convert " + shot.ppm + " " + operation + " " + shot.assets.path + "/out.pgm";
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
