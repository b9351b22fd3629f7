// Compute of every point-mapping and guide-curve effect, SmoothResults once, and the shadows, on
// a 50-glyph line 12 inches wide; the image effects on a 6000 x 4000 photograph, with the
// reload and the bare filters apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/glyph_outlines.h"
#include "bench/photo_assets.h"
#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/page/selection_list.h"
#include "imaging/filters/black_white.h"
#include "imaging/filters/brightness_contrast.h"
#include "operations/curve_fitter.h"
#include "operations/effects/guide_warps.h"
#include "operations/effects/image_effects.h"
#include "operations/effects/point_effects.h"
#include "operations/effects/shadow_effects.h"
#include "operations/effects/wrap_effects.h"

namespace {

using tarnix::bench::glyph;
using tarnix::bench::kGlyphInch;

constexpr int kGlyphs = 50;

// Glyphs evenly spread over 12 inches, in one group standing for the text.
std::unique_ptr<CQB_VemoObject> glyph_line() {
    auto group = tarnix::operations::new_group();
    const double pitch = 12 * kGlyphInch / kGlyphs;
    for (int i = 0; i < kGlyphs; ++i) {
        group->AdoptChild(glyph(i, i * pitch, 0));
    }
    group->UpdateBoundsDeep(true);
    return group;
}

double points_of(const CQB_VemoFx& fx) {
    size_t n = 0;
    for (const auto& entry : fx.sources) {
        if (entry.second->result) {
            n += CountPathListNodes(*entry.second->result);
        }
    }
    return static_cast<double>(n);
}

template <class Effect>
void BM_Compute(benchmark::State& state) {
    auto line = glyph_line();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {line.get()};
    Effect fx;
    fx.SetSource(&selection, 1);
    for (auto _ : state) {
        fx.Compute();
    }
    state.counters["points"] = points_of(fx);
}

// The arch round a circle a tenth of the line's width: every point walks the ellipse after the
// whole turns are taken off.
void BM_ArchTenTurns(benchmark::State& state) {
    auto line = glyph_line();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {line.get()};
    CQB_VemoFxArch fx;
    fx.settings.diameterX = 12 / (10 * M_PI);
    fx.settings.diameterY = fx.settings.diameterX;
    fx.SetSource(&selection, 1);
    for (auto _ : state) {
        fx.Compute();
    }
    state.counters["points"] = points_of(fx);
    state.counters["turns"] = 12 * kGlyphInch / fx.perimeter;
}

void BM_SmoothResults(benchmark::State& state) {
    tarnix::operations::register_curve_fitter();
    auto line = glyph_line();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {line.get()};
    CQB_VemoFxWave fx;
    fx.settings.cycles = 1;
    fx.SetSource(&selection, 1);
    for (auto _ : state) {
        state.PauseTiming();
        fx.Compute();
        state.ResumeTiming();
        fx.SmoothResults();
    }
    state.counters["points"] = points_of(fx);
}

// Drop shadow with a 0.05 inch gap: every Compute grows the silhouette afresh.
void BM_DropShadowFirstCompute(benchmark::State& state) {
    auto line = glyph_line();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {line.get()};
    CQB_VemoFxDropShadow fx;
    fx.settings.inset = 0.05;
    fx.SetSource(&selection, 0);
    for (auto _ : state) {
        state.PauseTiming();
        fx.cachedInset = -10;
        state.ResumeTiming();
        fx.Compute();
    }
    state.counters["offsets"] = fx.offset_builds();
}

// The same with only the colour changed: the grown silhouette is reused.
void BM_DropShadowColourOnly(benchmark::State& state) {
    auto line = glyph_line();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {line.get()};
    CQB_VemoFxDropShadow fx;
    fx.settings.inset = 0.05;
    fx.SetSource(&selection, 0);
    fx.Compute();
    double level = 0;
    for (auto _ : state) {
        level = level > 0.5 ? 0 : level + 0.1;
        fx.settings.color.SetRgb(level, level, level);
        fx.Compute();
    }
    state.counters["offsets"] = fx.offset_builds();
}

// Cast shadow as "OK" makes it: mapped, merged and cut by the silhouette.
void BM_CastShadow(benchmark::State& state) {
    auto line = glyph_line();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {line.get()};
    CQB_VemoFxCastShadow fx;
    fx.SetSource(&selection, 0);
    for (auto _ : state) {
        fx.Compute();
        benchmark::DoNotOptimize(fx.BuildPreviewGroup(0));
    }
    state.counters["points"] = points_of(fx);
}

// ---- image effects on a 6000 x 4000 RGB photograph ----

// The image object over its stored copy in a private assets folder.
struct Photo {
    Photo() {
        CQB_Image picture;
        tarnix::bench::fill_photo(picture);
        object.SetImage(picture, IMAGE_KEEP_COPIES);
        object.LoadSourceBitmap(loaded);
    }

    tarnix::bench::PhotoAssets assets{"tarnix_effects_bench"};
    CQB_VemoObjectImage object;
    CQB_Image loaded;
};

Photo& photo() {
    static Photo made;
    return made;
}

// A whole Compute: the reload of the full pixels and the filter.
template <class Effect>
void BM_ImageFxCompute(benchmark::State& state) {
    Photo& shot = photo();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {&shot.object};
    Effect fx;
    fx.SetSource(&selection, 1);
    for (auto _ : state) {
        fx.Compute();
    }
    state.counters["filtered"] = fx.sources[0].second->filteredImage ? 1 : 0;
}

// The reload alone: decoding the stored copy.
void BM_ImageFxLoad(benchmark::State& state) {
    Photo& shot = photo();
    for (auto _ : state) {
        CQB_Image loaded;
        benchmark::DoNotOptimize(shot.object.LoadSourceBitmap(loaded));
    }
}

// The bare filters on the already loaded pixels, into a target made once.
template <class Filter>
bool run_bare(const CQB_Image& in, CQB_Image& out, int variant);

template <>
bool run_bare<CQB_ImageFilterBlackWhite>(const CQB_Image& in, CQB_Image& out, int variant) {
    CQB_ImageFilterBlackWhite filter;
    filter.SetThreshold(variant == 0 ? 128 : 100);
    filter.SetMethod(variant == 0 ? 0 : variant == 1 ? 1 : 2);
    return filter.ApplyTo(in, out);
}

template <>
bool run_bare<CQB_ImageFilterBrightness>(const CQB_Image& in, CQB_Image& out, int) {
    CQB_ImageFilterBrightness filter;
    filter.SetBrightness(20);
    filter.SetContrast(30);
    return filter.ApplyTo(in, out);
}

template <>
bool run_bare<CQB_ImageFilterGrayscale>(const CQB_Image& in, CQB_Image& out, int) {
    CQB_ImageFilterGrayscale filter;
    return filter.ApplyTo(in, out);
}

// Variant for black and white: 0 threshold, 1 ordered (halftone dithering), 2 Floyd (halftone
// error diffusion).
template <class Filter>
void BM_BareFilter(benchmark::State& state) {
    Photo& shot = photo();
    CQB_Image target;
    target.width = shot.loaded.width;
    target.height = shot.loaded.height;
    target.bits_per_pixel = shot.loaded.bits_per_pixel;
    target.byte_size = shot.loaded.byte_size;
    target.pixels.reset(new std::uint8_t[target.byte_size]());
    for (auto _ : state) {
        benchmark::DoNotOptimize(run_bare<Filter>(shot.loaded, target, int(state.range(0))));
    }
}

// The preview object of one Compute: the display surface made from the filtered pixels.
void BM_ImageFxPreviewObject(benchmark::State& state) {
    Photo& shot = photo();
    for (auto _ : state) {
        CQB_VemoObjectImage preview;
        preview.SetImage(shot.loaded, IMAGE_DIRECT_SURFACE);
        preview.TransformPaths(shot.object.transform, 0);
    }
}

template <class Effect>
void BM_ImageFxHalftone(benchmark::State& state) {
    Photo& shot = photo();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {&shot.object};
    Effect fx;
    fx.settings.mode = int(state.range(0));
    fx.SetSource(&selection, 1);
    for (auto _ : state) {
        fx.Compute();
    }
}

}  // namespace

BENCHMARK(BM_ImageFxLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageFxPreviewObject)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ImageFxCompute, CQB_VemoImageFxBlackWhite)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ImageFxCompute, CQB_VemoImageFxBrightness)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ImageFxCompute, CQB_VemoImageFxGrayscale)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ImageFxHalftone, CQB_VemoImageFxHalftone)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BareFilter, CQB_ImageFilterBlackWhite)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BareFilter, CQB_ImageFilterBrightness)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BareFilter, CQB_ImageFilterGrayscale)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFx3dRotate)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxPerspective)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxTitleCrawl)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxWave)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxBarrelDistortion)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxTunaCan)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxArch)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxBridgeWarp)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxBulge)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Compute, CQB_VemoFxWrapper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchTenTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropShadowFirstCompute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropShadowColourOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CastShadow)->Unit(benchmark::kMillisecond);
