// The triangle resampler against OpenCV's area and bilinear resize on the same 6000 x 4000
// pixels: a 240 x 160 thumbnail and a 2x enlargement, at 24 and 32 bits per pixel. OpenCV runs
// on one thread, as the resampler does. Then the stored PNG encoder against libpng's simplified
// writer to memory on a 4000 x 3000 RGBA picture.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "core/draw/image.h"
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

constexpr int png_w = 4000;
constexpr int png_h = 3000;

// The part of the 6000 x 4000 picture that the PNG encoders read, as a 32-bit image.
const CQB_Image& png_source() {
    static CQB_Image image;
    if (!image.pixels) {
        const std::vector<std::uint8_t>& in = source_pixels(4);
        image.width = png_w;
        image.height = png_h;
        image.bits_per_pixel = 32;
        image.byte_size = png_w * png_h * 4;
        image.pixels = std::make_unique<std::uint8_t[]>(image.byte_size);
        for (int y = 0; y < png_h; ++y) {
            std::memcpy(image.pixels.get() + std::size_t(y) * png_w * 4,
                        in.data() + std::size_t(y) * source_w * 4, std::size_t(png_w) * 4);
        }
    }
    return image;
}

// Stored deflate (level 0) into one output reserved up front.
void BM_EncodeImageToPng(benchmark::State& state) {
    const CQB_Image& image = png_source();
    std::uint32_t length = 0;
    for (auto _ : state) {
        auto out = EncodeImageToPng(image, length);
        benchmark::DoNotOptimize(out.get());
    }
    state.counters["bytes"] = length;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * image.byte_size);
}

// libpng's simplified writer cannot be asked for level 0; it measures the size with one whole
// encode and writes with a second, as a caller without a size bound must.
void BM_LibpngImageWriteToMemory(benchmark::State& state) {
    const CQB_Image& image = png_source();
    png_alloc_size_t length = 0;
    for (auto _ : state) {
        png_image png;
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        png.width = png_w;
        png.height = png_h;
        png.format = PNG_FORMAT_RGBA;
        png.flags = PNG_IMAGE_FLAG_FAST;
        length = 0;
        png_image_write_to_memory(&png, nullptr, &length, 0, image.pixels.get(), 0, nullptr);
        std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[length]);
        if (!png_image_write_to_memory(&png, out.get(), &length, 0, image.pixels.get(), 0,
                                       nullptr)) {
            state.SkipWithError("libpng failed");
        }
        benchmark::DoNotOptimize(out.get());
    }
    state.counters["bytes"] = double(length);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * image.byte_size);
}

}  // namespace

BENCHMARK(BM_EncodeImageToPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngImageWriteToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleImagePixels)->Apply(sizes);
BENCHMARK(BM_OpenCvResize<cv::INTER_AREA>)->Apply(sizes);
BENCHMARK(BM_OpenCvResize<cv::INTER_LINEAR>)->Apply(sizes);
