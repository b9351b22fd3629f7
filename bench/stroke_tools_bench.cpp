// The stroke tools' release: brush and eraser strokes turned into their traced outline, against
// the potrace library tracing the same raster alone, and the pencil's simplify-and-fit, against
// GEOS's Douglas-Peucker simplifier on the same track. Peak resident memory (getrusage) is
// reported with each brush and eraser run.
#include <benchmark/benchmark.h>
#include <geos_c.h>
#include <potracelib.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/draw/draw_context.h"
#include "document/fills/picture_services.h"
#include "document/objects/freehand.h"
#include "document/objects/shape_object.h"
#include "imaging/import/picture_services.h"
#include "operations/freehand_fit.h"

namespace {

void install_services() {
    static bool done = false;
    if (!done) {
        tarnix::imaging::install_picture_services(nullptr);
        tarnix::operations::install_freehand_fitter();
        done = true;
    }
}

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A wavy stroke of `length` inches, a point every 0.05 in.
template <class Stroke>
void lay_stroke(Stroke& stroke, double length) {
    const int points = static_cast<int>(length / 0.05);
    for (int i = 0; i <= points; ++i) {
        const double x = i * 0.05;
        stroke.AddPoint(x, 2 + std::sin(x / 3));
    }
    CQB_DrawContext none;
    stroke.DrawStroke(none);
}

template <class Stroke>
void BM_DabStrokeRelease(benchmark::State& state) {
    install_services();
    const double length = static_cast<double>(state.range(0));
    const double thickness = state.range(1) / 100.0;
    for (auto _ : state) {
        state.PauseTiming();
        Stroke stroke;
        stroke.SetBrush(0, thickness);
        lay_stroke(stroke, length);
        state.ResumeTiming();
        std::unique_ptr<CQB_VemoObjectShape> shape = stroke.BuildShape();
        benchmark::DoNotOptimize(shape.get());
    }
    state.counters["peak_rss_mb"] = peak_rss_mb();
}

// Keeps the raster the stroke hands to the tracer.
class KeepRaster : public tarnix::document::DabTracer {
public:
    std::unique_ptr<CQB_VemoObject> Trace(const std::uint8_t* pixels, int w, int h,
                                          int s) override {
        raster.assign(pixels, pixels + static_cast<std::size_t>(s) * h);
        width = w;
        height = h;
        stride = s;
        return nullptr;
    }
    std::vector<std::uint8_t> raster;
    int width = 0, height = 0, stride = 0;
};

// The potrace library alone on the brush stroke's raster.
void BM_PotraceLibraryOnTheSameRaster(benchmark::State& state) {
    install_services();
    tarnix::document::DabTracer* real = tarnix::document::dab_tracer();
    KeepRaster keep;
    tarnix::document::set_dab_tracer(&keep);
    CQB_VemoObjectShapeFreehandBrush stroke;
    stroke.SetBrush(0, state.range(1) / 100.0);
    lay_stroke(stroke, static_cast<double>(state.range(0)));
    (void)stroke.BuildShape();
    tarnix::document::set_dab_tracer(real);
    const int words_per_line = (keep.width + 63) / 64;
    std::vector<potrace_word> map(static_cast<std::size_t>(words_per_line) * keep.height);
    for (int y = 0; y < keep.height; ++y) {
        for (int x = 0; x < keep.width; ++x) {
            if (keep.raster[static_cast<std::size_t>(y) * keep.stride + x] != 0) {
                map[static_cast<std::size_t>(y) * words_per_line + x / 64] |=
                    potrace_word(1) << (63 - x % 64);
            }
        }
    }
    potrace_bitmap_t bitmap{keep.width, keep.height, words_per_line, map.data()};
    potrace_param_t* params = potrace_param_default();
    for (auto _ : state) {
        potrace_state_t* traced = potrace_trace(params, &bitmap);
        benchmark::DoNotOptimize(traced);
        potrace_state_free(traced);
    }
    potrace_param_free(params);
    state.counters["peak_rss_mb"] = peak_rss_mb();
}

// A jittered track of `count` points along a wave, in inches.
std::vector<std::pair<double, double>> pencil_track(int count) {
    std::vector<std::pair<double, double>> track;
    track.reserve(count);
    std::uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double jitter = ((seed >> 8) % 1000) / 1000.0 * 0.01;
        const double x = i * 0.002;
        track.push_back({x, 2 + std::sin(x) + jitter});
    }
    return track;
}

void BM_PencilRelease(benchmark::State& state) {
    install_services();
    const auto track = pencil_track(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        CQB_VemoObjectShapeFreehand stroke;
        stroke.fit_tolerance = static_cast<double>(state.range(1));
        for (const auto& [x, y] : track) {
            stroke.AddPoint(x, y);
        }
        state.ResumeTiming();
        std::unique_ptr<CQB_VemoObjectShape> shape = stroke.BuildShape();
        benchmark::DoNotOptimize(shape.get());
    }
}

// GEOS's Douglas-Peucker (GEOSSimplify runs its DouglasPeuckerSimplifier) on the same track, at
// the same tolerance of one unit.
void BM_GeosDouglasPeuckerOnTheSameTrack(benchmark::State& state) {
    const auto track = pencil_track(static_cast<int>(state.range(0)));
    GEOSContextHandle_t geos = GEOS_init_r();
    GEOSCoordSequence* sequence =
        GEOSCoordSeq_create_r(geos, static_cast<unsigned>(track.size()), 2);
    for (std::size_t i = 0; i < track.size(); ++i) {
        GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(i), track[i].first * 96,
                             track[i].second * 96);
    }
    GEOSGeometry* line = GEOSGeom_createLineString_r(geos, sequence);
    for (auto _ : state) {
        GEOSGeometry* simple = GEOSSimplify_r(geos, line, 1.0);
        benchmark::DoNotOptimize(simple);
        GEOSGeom_destroy_r(geos, simple);
    }
    GEOSGeom_destroy_r(geos, line);
    GEOS_finish_r(geos);
}

void dab_args(benchmark::internal::Benchmark* b) {
    for (int length : {10, 50, 200}) {
        for (int thickness : {25, 200}) {
            b->Args({length, thickness});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

void pencil_args(benchmark::internal::Benchmark* b) {
    for (int points : {5000, 50000}) {
        for (int smoothing : {20, 0}) {
            b->Args({points, smoothing});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_DabStrokeRelease, CQB_VemoObjectShapeFreehandBrush)->Apply(dab_args);
BENCHMARK_TEMPLATE(BM_DabStrokeRelease, CQB_VemoObjectShapeFreehandErase)->Apply(dab_args);
BENCHMARK(BM_PotraceLibraryOnTheSameRaster)->Apply(dab_args);
BENCHMARK(BM_PencilRelease)->Apply(pencil_args);
BENCHMARK(BM_GeosDouglasPeuckerOnTheSameTrack)->Args({5000})->Args({50000})->Unit(
    benchmark::kMillisecond);
