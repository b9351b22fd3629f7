// The triangle resampler against OpenCV's area and bilinear resize on the same 6000 x 4000
// pixels: a 240 x 160 thumbnail and a 2x enlargement, at 24 and 32 bits per pixel. OpenCV runs
// on one thread, as the resampler does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "core/draw/resample.h"

namespace {

constexpr int source_w = 6000;
constexpr int source_h = 4000;

// A photograph-like mix of gradients and fine detail, made once per depth.
const std::vector<std::uint8_t>& source_pixels(int channels) {
    static std::vector<std::uint8_t> buffers[5];
    std::vector<std::uint8_t>& b = buffers[channels];
    if (b.empty()) {
        b.resize(std::size_t(source_w) * source_h * channels);
        std::uint32_t noise = 12345;
        for (std::size_t i = 0; i < b.size(); ++i) {
            noise = noise * 1664525u + 1013904223u;
            std::size_t p = i / channels;
            int x = int(p % source_w), y = int(p / source_w);
            b[i] = std::uint8_t((x / 24 + y / 16 + int(i % channels) * 50 + (noise >> 29)) & 255);
        }
    }
    return b;
}

// Arguments: channels (3 or 4), target width, target height.
void BM_ResampleImagePixels(benchmark::State& state) {
    int c = int(state.range(0)), tw = int(state.range(1)), th = int(state.range(2));
    const std::vector<std::uint8_t>& in = source_pixels(c);
    for (auto _ : state) {
        auto out = ResampleImagePixels(in.data(), win::RECT{0, 0, source_w, source_h},
                                       win::RECT{0, 0, tw, th}, c * 8);
        benchmark::DoNotOptimize(out.get());
    }
}

template <int Interpolation>
void BM_OpenCvResize(benchmark::State& state) {
    cv::setNumThreads(1);
    int c = int(state.range(0)), tw = int(state.range(1)), th = int(state.range(2));
    const std::vector<std::uint8_t>& in = source_pixels(c);
    cv::Mat source(source_h, source_w, c == 4 ? CV_8UC4 : CV_8UC3,
                   const_cast<std::uint8_t*>(in.data()));
    for (auto _ : state) {
        cv::Mat out;
        cv::resize(source, out, cv::Size(tw, th), 0, 0, Interpolation);
        benchmark::DoNotOptimize(out.data);
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int c : {3, 4}) {
        b->Args({c, 240, 160});
        b->Args({c, 2 * source_w, 2 * source_h});
    }
    b->ArgNames({"channels", "w", "h"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ResampleImagePixels)->Apply(sizes);
BENCHMARK(BM_OpenCvResize<cv::INTER_AREA>)->Apply(sizes);
BENCHMARK(BM_OpenCvResize<cv::INTER_LINEAR>)->Apply(sizes);
