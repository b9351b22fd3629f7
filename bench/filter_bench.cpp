// The image filters on a 4000 x 3000 RGBA image, and halftone 24 -> 24 in mode 1 (whose result
// equals its source) on a photograph-like picture against a memcpy of the same buffer; the
// median against OpenCV's on the same grey pixels, the stack blur and colour quantisation.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <memory>

#include "core/draw/image.h"
#include "imaging/filters/black_white.h"
#include "imaging/filters/brightness_contrast.h"
#include "imaging/filters/closest_color.h"
#include "imaging/filters/gaussian_blur.h"
#include "imaging/filters/halftone.h"
#include "imaging/filters/median.h"
#include "imaging/filters/quantize.h"

namespace {

constexpr std::uint32_t kWidth = 4000;
constexpr std::uint32_t kHeight = 3000;

std::unique_ptr<CQB_Image> blank(int bits) {
    auto image = std::make_unique<CQB_Image>();
    image->width = kWidth;
    image->height = kHeight;
    image->bits_per_pixel = static_cast<std::uint16_t>(bits);
    image->byte_size = kWidth * kHeight * std::uint32_t(bits / 8);
    image->pixels.reset(new std::uint8_t[image->byte_size]());
    return image;
}

// Smooth gradients with fine noise, as a photograph has: many distinct colours, most repeated.
const CQB_Image& photo(int bits) {
    static std::unique_ptr<CQB_Image> images[5];
    std::unique_ptr<CQB_Image>& image = images[bits / 8];
    if (image == nullptr) {
        image = blank(bits);
        const int bpp = bits / 8;
        std::uint32_t noise = 12345;
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                std::uint8_t* p = image->pixels.get() + (std::size_t(y) * kWidth + x) * bpp;
                noise = noise * 1664525u + 1013904223u;
                const std::uint32_t n = noise >> 28;
                p[0] = std::uint8_t((x * 255 / kWidth + n) & 255);
                p[1] = std::uint8_t((y * 255 / kHeight + (n >> 1)) & 255);
                p[2] = std::uint8_t(((x + y) / 28 + n) & 255);
                if (bpp == 4) {
                    p[3] = 255;
                }
            }
        }
    }
    return *image;
}

template <typename Filter, typename Setup>
void run(benchmark::State& state, Setup setup) {
    const CQB_Image& source = photo(32);
    auto target = blank(32);
    Filter filter;
    setup(filter);
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.ApplyTo(source, *target));
        benchmark::ClobberMemory();
    }
}

void BM_BlackWhiteThreshold(benchmark::State& s) {
    run<CQB_ImageFilterBlackWhite>(s, [](auto&) {});
}
void BM_BlackWhiteOrderedBayer8(benchmark::State& s) {
    run<CQB_ImageFilterBlackWhite>(s, [](auto& f) { f.SetMethod(1); });
}
void BM_BlackWhiteFloydSteinberg(benchmark::State& s) {
    run<CQB_ImageFilterBlackWhite>(s, [](auto& f) { f.SetMethod(2); });
}
void BM_BlackWhiteStucki(benchmark::State& s) {
    run<CQB_ImageFilterBlackWhite>(s, [](auto& f) { f.SetMethod(4); });
}
void BM_GrayscaleAverage(benchmark::State& s) {
    run<CQB_ImageFilterGrayscale>(s, [](auto& f) { f.gray_levels = 8; });
}
void BM_GrayscaleLuma(benchmark::State& s) {
    run<CQB_ImageFilterGrayscale>(s, [](auto& f) { f.gray_method = 4; });
}
void BM_BrightnessContrast(benchmark::State& s) {
    run<CQB_ImageFilterBrightness>(s, [](auto& f) {
        f.SetBrightness(20);
        f.SetContrast(30);
    });
}
void BM_ClosestColor(benchmark::State& s) {
    run<CQB_ImageFilterClosestColor>(s, [](auto& f) { f.target_color = 0x4080C0; });
}
void BM_HalftoneThreshold(benchmark::State& s) {
    run<CQB_ImageFilterHalftone>(s, [](auto& f) { f.mode = 1; });
}

void BM_Halftone24Mode1(benchmark::State& state) {
    const CQB_Image& source = photo(24);
    auto target = blank(24);
    CQB_ImageFilterHalftone filter;
    filter.mode = CQB_ImageFilterHalftone::kModeHalftone;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.ApplyTo(source, *target));
        benchmark::ClobberMemory();
    }
}

void BM_Memcpy24(benchmark::State& state) {
    const CQB_Image& source = photo(24);
    auto target = blank(24);
    for (auto _ : state) {
        std::memcpy(target->pixels.get(), source.pixels.get(), source.byte_size);
        benchmark::ClobberMemory();
    }
}

// The photograph's first channel as an 8-bit grey image.
std::unique_ptr<CQB_Image> grey_photo() {
    const CQB_Image& colour = photo(24);
    auto image = blank(8);
    for (std::size_t i = 0; i < std::size_t(kWidth) * kHeight; ++i) {
        image->pixels[i] = colour.pixels[i * 3];
    }
    return image;
}

void BM_Median(benchmark::State& state) {
    auto image = grey_photo();
    CQB_ImageFilterMedian2 filter;
    filter.SetRadius(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.Apply(*image));
        benchmark::ClobberMemory();
    }
}

void BM_OpenCvMedian(benchmark::State& state) {
    auto image = grey_photo();
    const cv::Mat source(int(kHeight), int(kWidth), CV_8UC1, image->pixels.get());
    cv::Mat result;
    for (auto _ : state) {
        cv::medianBlur(source, result, 2 * int(state.range(0)) + 1);
        benchmark::ClobberMemory();
    }
}

// The networks' radii, where they hand over to the histograms, and the histograms' range.
void median_radii(benchmark::internal::Benchmark* b) {
    for (int r : {1, 2, 3, 4, 10, 50, 100}) {
        b->Arg(r);
    }
    b->Unit(benchmark::kMillisecond);
}

void BM_StackBlur(benchmark::State& state) {
    auto image = blank(32);
    std::memcpy(image->pixels.get(), photo(32).pixels.get(), image->byte_size);
    CQB_ImageFilterGaussianBlur filter;
    filter.SetRadius(double(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.Apply(*image));
        benchmark::ClobberMemory();
    }
}

void BM_Quantize(benchmark::State& state) {
    const CQB_Image& source = photo(24);
    CQB_ImageFilterQuantize2 filter;
    filter.SetColorCount(int(state.range(0)));
    for (auto _ : state) {
        CQB_Image target;
        benchmark::DoNotOptimize(filter.ApplyTo(source, target));
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_Median)->Apply(median_radii);
BENCHMARK(BM_OpenCvMedian)->Apply(median_radii);
BENCHMARK(BM_StackBlur)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quantize)->Arg(5)->Arg(16)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlackWhiteThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlackWhiteOrderedBayer8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlackWhiteFloydSteinberg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlackWhiteStucki)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrayscaleAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrayscaleLuma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrightnessContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosestColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftoneThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Halftone24Mode1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy24)->Unit(benchmark::kMillisecond);
