// Tracing a 4000 x 3000 line drawing and a noisy threshold, the library's share of both and our
// two ends of the second, and the outline mode on a 4000 x 3000 mask against the library tracing
// that mask. With
// TARNIX_TRACE_BENCH_PBM=DIR the two traced pictures are also written there as PBM, to time the
// potrace program on the same bitmaps.
// Colour tracing of a 4000 x 3000 photograph quantised to 16 and to 255 colours; with the same
// variable, the 16 accumulated layer bitmaps are written as colour_NN.pbm.
#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "geometry/path/path_list.h"
#include "core/draw/image.h"
#include "imaging/filters/quantize.h"
#include "imaging/trace/trace_bitmap.h"
#include "imaging/trace/trace_color.h"
#include "imaging/trace/trace_params.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
using Bytes = std::vector<std::uint8_t>;

void write_pbm(const Bytes& grey, const char* name) {
    const char* dir = std::getenv("TARNIX_TRACE_BENCH_PBM");
    if (!dir) {
        return;
    }
    std::ofstream out(std::string(dir) + "/" + name, std::ios::binary);
    out << "P4\n" << kWidth << " " << kHeight << "\n";
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; x += 8) {
            unsigned char byte = 0;
            for (int k = 0; k < 8 && x + k < kWidth; ++k) {
                if (grey[std::size_t(y) * kWidth + x + k] < 128) {
                    byte |= static_cast<unsigned char>(0x80 >> k);
                }
            }
            out.put(static_cast<char>(byte));
        }
    }
}

// Three-pixel lines: a slanted grid, rings and a spiral, as a scanned drawing has.
const Bytes& line_drawing() {
    static Bytes px;
    if (px.empty()) {
        px.assign(std::size_t(kWidth) * kHeight, 255);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double u = x + 0.3 * y;
                const double r = std::hypot(x - 2000.0, y - 1500.0);
                const double a = std::atan2(y - 1500.0, x - 2000.0);
                const bool grid = std::fmod(u, 160.0) < 3 || y % 140 < 3;
                const bool rings = std::fmod(r, 90.0) < 3 && r < 1400;
                const bool spiral = std::fabs(std::fmod(r - 40 * a + 1e4, 251.0)) < 3;
                if (grid || rings || spiral) {
                    px[std::size_t(y) * kWidth + x] = 0;
                }
            }
        }
        write_pbm(px, "line_drawing.pbm");
    }
    return px;
}

// A thresholded noise field: many small blobs with holes, the worst case for outline counts.
const Bytes& noisy() {
    static Bytes px;
    if (px.empty()) {
        px.assign(std::size_t(kWidth) * kHeight, 255);
        std::uint32_t state = 2463534242u;
        for (std::size_t i = 0; i < px.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int x = static_cast<int>(i % kWidth);
            const int y = static_cast<int>(i / kWidth);
            const double wave = 60 * std::sin(x * 0.01) * std::cos(y * 0.013);
            px[i] = (static_cast<int>(state & 255) + wave) < 118 ? 0 : 255;
        }
        write_pbm(px, "noisy.pbm");
    }
    return px;
}

// A mask as the transparency outline makes: 0 inside an irregular blob.
const Bytes& mask() {
    static Bytes px;
    if (px.empty()) {
        px.assign(std::size_t(kWidth) * kHeight, 255);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double a = std::atan2(y - 1500.0, x - 2000.0);
                const double r = std::hypot((x - 2000.0) / 1.3, y - 1500.0);
                if (r < 1100 + 150 * std::sin(5 * a)) {
                    px[std::size_t(y) * kWidth + x] = 0;
                }
            }
        }
    }
    return px;
}

void trace(benchmark::State& state, const Bytes& px, const CQB_TraceParams& params) {
    std::size_t outlines = 0;
    for (auto _ : state) {
        CQB_TraceBitmap4 tracer;
        const int code = tracer.Trace(px.data(), kWidth, kHeight, 8, kWidth, CQB_FilePath(),
                                      params);
        if (code != 0) {
            state.SkipWithError("trace failed");
            return;
        }
        outlines = tracer.ResultPaths()->subPaths.size();
        benchmark::DoNotOptimize(outlines);
    }
    state.counters["outlines"] = static_cast<double>(outlines);
}

CQB_TraceParams defaults() {
    CQB_TraceParams p;
    SetTraceParamDefaults(p);
    return p;
}

void BM_TraceLineDrawing(benchmark::State& state) {
    trace(state, line_drawing(), defaults());
}
BENCHMARK(BM_TraceLineDrawing)->Unit(benchmark::kMillisecond);

// A picture as the library's bitmap, with the library's default parameters.
struct LibraryInput {
    explicit LibraryInput(const Bytes& px) {
        ImageToTraceBitmap(px.data(), kWidth, kHeight, 8, kWidth, defaults(), bitmap);
        bm = {bitmap.width, bitmap.height, bitmap.wordsPerRow, bitmap.words.get()};
    }
    ~LibraryInput() { potrace_param_free(param); }
    LibraryInput(const LibraryInput&) = delete;
    LibraryInput& operator=(const LibraryInput&) = delete;

    TraceBitmapData bitmap;
    potrace_param_t* param = potrace_param_default();
    potrace_bitmap_t bm{};
};

// The library alone on the same bitmap: decomposition, fitting and optimisation.
void library_trace(benchmark::State& state, const Bytes& px) {
    LibraryInput input(px);
    for (auto _ : state) {
        potrace_state_t* st = potrace_trace(input.param, &input.bm);
        benchmark::DoNotOptimize(st);
        potrace_state_free(st);
    }
}

void BM_PotraceLibraryLineDrawing(benchmark::State& state) {
    library_trace(state, line_drawing());
}

BENCHMARK(BM_PotraceLibraryLineDrawing)->Unit(benchmark::kMillisecond);

void BM_TraceNoisyDoubleLines(benchmark::State& state) {
    CQB_TraceParams p = defaults();
    p.doubleLineTolerance = 2;
    trace(state, noisy(), p);
}
// Both noisy runs start warm: a first trace in a fresh process pays for faulting in the heap the
// library's many small blocks come from, whichever of the two runs first.
BENCHMARK(BM_TraceNoisyDoubleLines)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);

void BM_PotraceLibraryNoisy(benchmark::State& state) {
    library_trace(state, noisy());
}
BENCHMARK(BM_PotraceLibraryNoisy)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);

// Our two ends of the noisy trace alone: pixel rows to the library's bitmap, and its outline
// tree to the path list.
void BM_NoisyToBitmap(benchmark::State& state) {
    for (auto _ : state) {
        TraceBitmapData bitmap;
        ImageToTraceBitmap(noisy().data(), kWidth, kHeight, 8, kWidth, defaults(), bitmap);
        benchmark::DoNotOptimize(bitmap.words.get());
    }
}
BENCHMARK(BM_NoisyToBitmap)->Unit(benchmark::kMillisecond);

struct TreeToPaths : CQB_TraceBitmap4 {
    using CQB_TraceBitmap4::PathTreeToShape;
    using CQB_TraceBitmap4::result_;
};

void BM_NoisyTreeToPaths(benchmark::State& state) {
    LibraryInput input(noisy());
    potrace_state_t* st = potrace_trace(input.param, &input.bm);
    std::size_t outlines = 0;
    std::size_t nodes = 0;
    for (auto _ : state) {
        TreeToPaths tracer;
        tracer.PathTreeToShape(st->plist);
        outlines = tracer.result_->subPaths.size();
        benchmark::DoNotOptimize(outlines);
        nodes = 0;
        for (const auto& slot : tracer.result_->subPaths) {
            nodes += slot->nodes.size();
        }
    }
    state.counters["outlines"] = static_cast<double>(outlines);
    state.counters["nodes"] = static_cast<double>(nodes);
    potrace_state_free(st);
}
BENCHMARK(BM_NoisyTreeToPaths)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);

void BM_OutlineModeMask(benchmark::State& state) {
    CQB_TraceParams p = defaults();
    p.mode = 3;
    trace(state, mask(), p);
}
BENCHMARK(BM_OutlineModeMask)->Unit(benchmark::kMillisecond);

// The library tracing the same mask, the reference for the outline mode.
void BM_PotraceLibraryMask(benchmark::State& state) {
    library_trace(state, mask());
}
BENCHMARK(BM_PotraceLibraryMask)->Unit(benchmark::kMillisecond);

// A 24-bit photograph stand-in: smooth colour fields, soft discs and a little grain.
std::unique_ptr<CQB_Image> photograph() {
    auto image = std::make_unique<CQB_Image>();
    image->width = kWidth;
    image->height = kHeight;
    image->bits_per_pixel = 24;
    image->byte_size = kWidth * kHeight * 3;
    image->pixels.reset(new std::uint8_t[image->byte_size]);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const double grain = ((seed >> 24) & 15) - 7.5;
            const double d = std::hypot(x - 1800.0, y - 1400.0);
            const double r = 128 + 100 * std::sin(x / 700.0) + grain;
            const double g = 128 + 90 * std::cos(y / 500.0 + x / 1300.0) + grain;
            const double b = d < 900 ? 230 - d / 6 : 60 + grain;
            std::uint8_t* p = &image->pixels[(std::size_t(y) * kWidth + x) * 3];
            p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0));
            p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0));
        }
    }
    return image;
}

std::unique_ptr<CQB_Image> quantised(int colours) {
    static const std::unique_ptr<CQB_Image> photo = photograph();
    auto target = std::make_unique<CQB_Image>();
    CQB_ImageFilterQuantize2 filter;
    filter.SetColorCount(colours);
    if (!filter.ApplyTo(*photo, *target)) {
        return nullptr;
    }
    return target;
}

void write_layer_pbms(const CQB_Image& image) {
    const char* dir = std::getenv("TARNIX_TRACE_BENCH_PBM");
    if (!dir || !image.palette) {
        return;
    }
    const std::size_t entries = image.palette->size();
    std::vector<int> index(std::size_t(kWidth) * kHeight, -1);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = &image.pixels[(std::size_t(y) * kWidth + x) * 3];
            const std::uint32_t c = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                    (std::uint32_t{p[2]} << 16);
            for (std::size_t i = 0; i < entries; ++i) {
                const auto& e = *(*image.palette)[i];
                if ((std::uint32_t{e[0]} | (std::uint32_t{e[1]} << 8) |
                     (std::uint32_t{e[2]} << 16)) == c) {
                    index[std::size_t(y) * kWidth + x] = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    for (std::size_t layer = 0; layer < entries; ++layer) {
        Bytes grey(index.size(), 255);
        for (std::size_t i = 0; i < index.size(); ++i) {
            if (index[i] >= 0 && static_cast<std::size_t>(index[i]) <= layer) {
                grey[i] = 0;
            }
        }
        char name[32];
        std::snprintf(name, sizeof name, "colour_%02zu.pbm", layer);
        write_pbm(grey, name);
    }
}

void colour_trace(benchmark::State& state, int colours) {
    const std::unique_ptr<CQB_Image> image = quantised(colours);
    if (!image) {
        state.SkipWithError("quantisation failed");
        return;
    }
    if (colours == 16) {
        write_layer_pbms(*image);
    }
    CQB_TraceParams p = defaults();
    p.accumulateLayers = 1;
    p.mergeLayers = 0;
    for (auto _ : state) {
        CQB_TraceBitmap4Color tracer;
        benchmark::DoNotOptimize(tracer.TraceColors(*image, CQB_FilePath(), p));
        state.counters["layers"] = tracer.LayerCount();
    }
}

void BM_ColourTrace16(benchmark::State& state) {
    colour_trace(state, 16);
}
BENCHMARK(BM_ColourTrace16)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ColourTrace255(benchmark::State& state) {
    colour_trace(state, 255);
}
BENCHMARK(BM_ColourTrace255)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
