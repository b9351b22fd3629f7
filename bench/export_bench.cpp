// The design exporter's picture of a 12 x 24 in mat at 600 dpi with a drop shadow, and its
// shadow blur (three running-sum box pairs) against OpenCV's box filter of the same widths.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/foreign/design_exporter.h"

namespace {

constexpr int kWidth = 7200;
constexpr int kHeight = 14400;
constexpr double kSigma = 5.0;

// A surface of the mat's size with a grid of filled squares, as a shadow is before its blur.
std::vector<std::uint8_t> export_bench_shadow() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((x / 300 + y / 300) % 2 == 0) {
                std::memset(&pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4], 128, 4);
            }
        }
    }
    return pixels;
}

void BM_ShadowBlurRunningSums(benchmark::State& state) {
    const std::vector<std::uint8_t> source = export_bench_shadow();
    std::vector<std::uint8_t> pixels = source;
    std::vector<std::uint8_t> work(source.size());
    const std::vector<std::int32_t> widths = CQB_VemoDesignExporter::ComputeGaussBoxSizes(kSigma);
    for (auto _ : state) {
        state.PauseTiming();
        pixels = source;
        state.ResumeTiming();
        CQB_VemoDesignExporter::BlurPixels(pixels.data(), work.data(), kWidth, kHeight, kWidth * 4,
                                           widths);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ShadowBlurRunningSums)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShadowBlurOpenCv(benchmark::State& state) {
    const std::vector<std::uint8_t> source = export_bench_shadow();
    cv::Mat pixels(kHeight, kWidth, CV_8UC4);
    const std::vector<std::int32_t> widths = CQB_VemoDesignExporter::ComputeGaussBoxSizes(kSigma);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(pixels.data, source.data(), source.size());
        state.ResumeTiming();
        for (std::int32_t w : widths) {
            cv::blur(pixels, pixels, cv::Size(w, w));
        }
        benchmark::DoNotOptimize(pixels.data);
    }
}
BENCHMARK(BM_ShadowBlurOpenCv)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole picture: background, shadow surface, blur and the objects.
void BM_RenderMatWithShadow(benchmark::State& state) {
    CQB_VemoDocument document;
    document.mat_width = 12000;
    document.mat_height = 24000;
    document.orientation = CQB_VemoDocument::kVertical;
    CQB_VemoPage page(&document);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    for (int i = 0; i < 20; ++i) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        const double x = 96.0 * (i % 5) * 2 + 48;
        const double y = 96.0 * (i / 5) * 5 + 48;
        shape->path_list.AddRectangle(x, y, x + 150, y + 300);
        shape->RefreshGeometry(0);
        layer->AdoptChild(std::move(shape));
    }
    page.GetRoot()->AdoptChild(std::move(layer));
    CQB_VemoExportOptions options;
    options.resolution_x = options.resolution_y = 600;
    options.drop_shadow = true;
    options.blur = kSigma;
    for (auto _ : state) {
        CQB_VemoDesignExporter exporter(&document, &page, options);
        benchmark::DoNotOptimize(exporter.RenderToImage());
    }
}
BENCHMARK(BM_RenderMatWithShadow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
