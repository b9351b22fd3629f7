// Render-and-trace operations: the blur trace of a 12 x 12 and a 24 x 24 inch design stage by
// stage (render, blur, trace to SVG, import) and whole, the extrusion of 20 leaves, and the
// potrace library alone on the same blurred bitmap.
#include <benchmark/benchmark.h>
#include <potracelib.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/objects/object.h"
#include "formats/svg/svg_import_service.h"
#include "imaging/trace/trace_bitmap.h"
#include "imaging/trace/trace_params.h"
#include "operations/blur_trace.h"
#include "operations/effects/extrude.h"
#include "operations/object_services.h"
#include "operations/render_trace.h"
#include "operations/svg_import.h"

namespace {

constexpr double kUnitsPerInch = 96.0;

// The program's temporary folder in a private cache folder, and the importer, for the run.
struct Setup {
    Setup() {
        char folder[] = "/tmp/tarnix_trace_ops_bench_XXXXXX";
        if (const char* made = mkdtemp(folder)) {
            path = made;
            setenv("XDG_CACHE_HOME", made, 1);
        }
        tarnix::formats::install_svg_import_service();
    }
    ~Setup() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void setup() {
    static Setup once;
}

// A design of `inches` x `inches`: rows of rounded squares and rings one inch apart.
std::unique_ptr<CQB_VemoObject> design(int inches) {
    auto group = tarnix::operations::new_group();
    for (int row = 0; row < inches; ++row) {
        for (int col = 0; col < inches; ++col) {
            auto shape = tarnix::operations::new_shape();
            const double x = col * kUnitsPerInch, y = row * kUnitsPerInch;
            if ((row + col) % 2 == 0) {
                shape->path_list.AddEllipse({x + 8, y + 8, x + 88, y + 88});
                shape->path_list.AddEllipse({x + 28, y + 28, x + 68, y + 68});
            } else {
                shape->path_list.AddRectangle(x + 12, y + 12, x + 84, y + 84);
            }
            group->AdoptChild(std::move(shape));
        }
    }
    group->UpdateBoundsDeep(true);
    return group;
}

CQB_VemoObject* design_of(int inches) {
    static std::map<int, std::unique_ptr<CQB_VemoObject>> made;
    auto& slot = made[inches];
    if (!slot) {
        slot = design(inches);
    }
    return slot.get();
}

// The blurred bitmap of a design, made once.
const CQB_Image& blurred_of(int inches) {
    static std::map<int, std::unique_ptr<CQB_Image>> made;
    auto& slot = made[inches];
    if (!slot) {
        CQB_VemoObjectUtilsBlurTrace op;
        op.AddObject(design_of(inches), 0);
        slot = op.RenderBlurred();
    }
    return *slot;
}

void BM_BlurTraceRender(benchmark::State& state) {
    CQB_VemoObject* object = design_of(int(state.range(0)));
    for (auto _ : state) {
        CQB_VemoObjectUtilsBlurTrace op;
        op.AddObject(object, 0);
        benchmark::DoNotOptimize(op.RenderSilhouette());
    }
    const CQB_Image& image = blurred_of(int(state.range(0)));
    state.counters["Mpixels"] = double(image.width) * image.height / 1e6;
}

void BM_BlurTraceBlur(benchmark::State& state) {
    CQB_VemoObjectUtilsBlurTrace op;
    op.AddObject(design_of(int(state.range(0))), 0);
    std::unique_ptr<CQB_Image> silhouette = op.RenderSilhouette();
    CQB_Image work;
    for (auto _ : state) {
        state.PauseTiming();
        work.CopyPixelsFrom(*silhouette);
        state.ResumeTiming();
        CQB_VemoObjectUtilsBlurTrace::Blur(work);
    }
}

void BM_BlurTraceTraceToSvg(benchmark::State& state) {
    setup();
    const CQB_Image& image = blurred_of(int(state.range(0)));
    const CQB_TraceParams params = CQB_VemoObjectUtilsBlurTrace::TraceParameters();
    tarnix::operations::PrivateTempFile svg("bench", ".svg");
    for (auto _ : state) {
        CQB_TraceBitmap tracer;
        benchmark::DoNotOptimize(tracer.Trace(image, svg.path(), params));
    }
}

void BM_BlurTraceImport(benchmark::State& state) {
    setup();
    const CQB_Image& image = blurred_of(int(state.range(0)));
    tarnix::operations::PrivateTempFile svg("bench", ".svg");
    CQB_TraceBitmap tracer;
    tracer.Trace(image, svg.path(), CQB_VemoObjectUtilsBlurTrace::TraceParameters());
    auto* service = tarnix::operations::GetSvgImportService();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            service->ImportFile(svg.path(), tarnix::operations::SvgImportService::kTraceFlags));
    }
}

// The whole operation.
void BM_BlurTraceWhole(benchmark::State& state) {
    setup();
    CQB_VemoObject* object = design_of(int(state.range(0)));
    for (auto _ : state) {
        CQB_VemoObjectUtilsBlurTrace op;
        op.AddObject(object, 0);
        benchmark::DoNotOptimize(op.TraceBlurred());
    }
}

// The library alone on the same blurred bitmap (bitmap made once, outside the timing).
void BM_PotraceLibraryAlone(benchmark::State& state) {
    const CQB_Image& image = blurred_of(int(state.range(0)));
    const CQB_TraceParams params = CQB_VemoObjectUtilsBlurTrace::TraceParameters();
    TraceBitmapData bitmap;
    bitmap.Allocate(int(image.width), int(image.height));
    const int limit = static_cast<int>(params.threshold * 3 * 255);
    for (int y = 0; y < int(image.height); ++y) {
        for (int x = 0; x < int(image.width); ++x) {
            const std::uint8_t* p = image.pixels.get() + (std::size_t(y) * image.width + x) * 4;
            if (p[0] + p[1] + p[2] <= limit) {
                bitmap.Set(x, int(image.height) - 1 - y);
            }
        }
    }
    potrace_param_t* param = potrace_param_default();
    param->alphamax = params.alphaMax;
    potrace_bitmap_t bm{bitmap.width, bitmap.height, bitmap.wordsPerRow, bitmap.words.get()};
    for (auto _ : state) {
        potrace_state_t* st = potrace_trace(param, &bm);
        benchmark::DoNotOptimize(st);
        potrace_state_free(st);
    }
    potrace_param_free(param);
}

// Twenty half-inch leaves in a row, extruded a quarter inch.
std::vector<std::unique_ptr<CQB_VemoObject>>& leaves() {
    static std::vector<std::unique_ptr<CQB_VemoObject>> made = [] {
        std::vector<std::unique_ptr<CQB_VemoObject>> out;
        for (int i = 0; i < 20; ++i) {
            auto shape = tarnix::operations::new_shape();
            const double x = i * 60.0;
            shape->path_list.AddEllipse({x, 0, x + 48, 48});
            shape->UpdateBoundsDeep(true);
            out.push_back(std::move(shape));
        }
        return out;
    }();
    return made;
}

void BM_ExtrudeRender(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& leaf : leaves()) {
            CQB_VemoTranslateCurve_Extrude mapper;
            mapper.depth = 24;
            mapper.vectorX = mapper.vectorY = 96;
            mapper.Prepare(leaf.get());
            benchmark::DoNotOptimize(mapper.RenderToImage());
        }
    }
}

void BM_ExtrudeWhole(benchmark::State& state) {
    setup();
    std::vector<CQB_VemoObject*> objects;
    for (const auto& leaf : leaves()) {
        objects.push_back(leaf.get());
    }
    CQB_VemoExtrudeSettings settings;
    settings.depth = 0.25;
    for (auto _ : state) {
        CQB_VemoFxExtrudeMaker maker;
        benchmark::DoNotOptimize(BuildExtrudedObject(maker, objects, settings));
    }
}

}  // namespace

BENCHMARK(BM_BlurTraceRender)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurTraceBlur)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurTraceTraceToSvg)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurTraceImport)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurTraceWhole)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotraceLibraryAlone)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrudeRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrudeWhole)->Unit(benchmark::kMillisecond);
