// Straightening a scanned mat: a 24-megapixel scan warped to a 12 x 12 inch mat at 300 dpi,
// against ImageMagick's perspective distortion of the same picture and corners.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "imaging/scan/rectify.h"

namespace {

constexpr std::uint32_t kScanWidth = 6000;
constexpr std::uint32_t kScanHeight = 4000;
constexpr double kRectifyCorners[4][2] = {{300, 200}, {5700, 350}, {250, 3800}, {5800, 3700}};

// The scan: colour gradients with a checker, so the warp reads real data.
const CQB_Image& rectify_bench_scan() {
    static const std::unique_ptr<CQB_Image> scan = [] {
        auto image = std::make_unique<CQB_Image>();
        const std::uint32_t bytes = kScanWidth * kScanHeight * 3;
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[bytes]);
        std::uint8_t* p = pixels.get();
        for (std::uint32_t y = 0; y < kScanHeight; ++y) {
            for (std::uint32_t x = 0; x < kScanWidth; ++x, p += 3) {
                const bool dark = ((x / 100) + (y / 100)) % 2 == 0;
                p[0] = static_cast<std::uint8_t>(x * 255 / kScanWidth);
                p[1] = static_cast<std::uint8_t>(y * 255 / kScanHeight);
                p[2] = dark ? 40 : 220;
            }
        }
        tarnix::core::replace_pixels(*image, kScanWidth, kScanHeight, 24, bytes, std::move(pixels));
        return image;
    }();
    return *scan;
}

struct RectifyBenchFolder {
    RectifyBenchFolder() {
        char pattern[] = "/tmp/tarnix-rectify-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~RectifyBenchFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

CQB_ScanRectifyParams rectify_bench_params(const std::string& out) {
    CQB_ScanRectifyParams params;
    for (int i = 0; i < 4; ++i) {
        params.corners[i][0] = kRectifyCorners[i][0];
        params.corners[i][1] = kRectifyCorners[i][1];
    }
    params.mat_width = 12;
    params.mat_height = 12;
    params.resolution = 300;
    if (!out.empty()) {
        params.output_path =
            std::make_unique<CQB_FilePath>(CQB_WString::FromUtf8(out.c_str()).c_str());
    }
    return params;
}

// The whole call as the dialog makes it: warp, encode (binary PPM, as ImageMagick writes below)
// and put the file in place.
void BM_RectifyScannedMat(benchmark::State& state) {
    const CQB_Image& scan = rectify_bench_scan();
    RectifyBenchFolder folder;
    const CQB_ScanRectifyParams params = rectify_bench_params(folder.path + "/mat.ppm");
    for (auto _ : state) {
        if (!RectifyScannedMat(scan, params)) {
            state.SkipWithError("rectify failed");
            break;
        }
    }
}
BENCHMARK(BM_RectifyScannedMat)->Unit(benchmark::kMillisecond)->UseRealTime();

// The warp alone, into memory.
void BM_StraightenScannedMat(benchmark::State& state) {
    const CQB_Image& scan = rectify_bench_scan();
    const CQB_ScanRectifyParams params = rectify_bench_params({});
    for (auto _ : state) {
        CQB_Image out;
        if (!StraightenScannedMat(scan, params, out, nullptr)) {
            state.SkipWithError("straighten failed");
            break;
        }
        benchmark::DoNotOptimize(out.pixels.get());
    }
}
BENCHMARK(BM_StraightenScannedMat)->Unit(benchmark::kMillisecond)->UseRealTime();

// ImageMagick reading the same scan (PPM), distorting it onto the same corners with a black
// border and writing a PPM; its CPU time is the child's, so compare wall times.
void BM_ImageMagickDistortPerspective(benchmark::State& state) {
    const CQB_Image& scan = rectify_bench_scan();
    RectifyBenchFolder folder;
    const std::string in = folder.path + "/scan.ppm";
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(in.c_str(), "wb"), std::fclose);
        if (!file) {
            state.SkipWithError("cannot write the scan");
            return;
        }
        std::fprintf(file.get(), "P6\n%u %u\n255\n", kScanWidth, kScanHeight);
        std::fwrite(scan.pixels.get(), 1, scan.byte_size, file.get());
    }
    const int side = 3600;
    const double to[4][2] = {{0, 0}, {side, 0}, {0, side}, {side, side}};
    std::string pairs;
    for (int i = 0; i < 4; ++i) {
        pairs += std::to_string(kRectifyCorners[i][0]) + "," + std::to_string(kRectifyCorners[i][1]) +
                 " " + std::to_string(to[i][0]) + "," + std::to_string(to[i][1]) + " ";
    }
    const std::string command =
        "convert '" + in + "' -virtual-pixel black -define distort:viewport=" +
        std::to_string(side) + "x" + std::to_string(side) + "+0+0 -distort Perspective '" + pairs +
        "' +repage '" + folder.path + "/magick.ppm'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("convert (imagemagick) failed");
            break;
        }
    }
}
BENCHMARK(BM_ImageMagickDistortPerspective)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
