// Compute of every point-mapping and guide-curve effect, SmoothResults once, and the shadows, on
// a 50-glyph line 12 inches wide.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/glyph_outlines.h"
#include "document/objects/containers.h"
#include "document/page/selection_list.h"
#include "operations/curve_fitter.h"
#include "operations/effects/guide_warps.h"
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

}  // namespace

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
