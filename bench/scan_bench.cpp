// Camera scan analysis of a 4000 × 3000 photograph of the scanning sheet, whole and its two final
// warps alone.
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include "core/draw/image.h"
#include "imaging/scan/image_mat.h"
#include "imaging/scan/iscan_analysis.h"
#include "tests/imaging/scan/iscan_sheet.h"

namespace {

const cv::Mat& scan_bench_photo() {
    static const cv::Mat photo = iscan_sheet::photograph({3000, 4000}, 1.5, 12, nullptr);
    return photo;
}

void BM_ProcessIScanImage(benchmark::State& state) {
    CQB_Image image;
    if (!CopyMatToImage(scan_bench_photo(), image)) {
        state.SkipWithError("no photograph");
        return;
    }
    for (auto _ : state) {
        CQB_IScanAnalysis analysis;
        if (!ProcessIScanImage(analysis, image)) {
            state.SkipWithError(analysis.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(analysis.cut_out.get());
    }
}
BENCHMARK(BM_ProcessIScanImage)->Unit(benchmark::kMillisecond);

// The two warps of the full photograph after the stages: their share of the whole.
void BM_FinalWarps(benchmark::State& state) {
    CQB_Image image;
    CopyMatToImage(scan_bench_photo(), image);
    CQB_IScanAnalysis analysis;
    if (!ProcessIScanImage(analysis, image)) {
        state.SkipWithError(analysis.error.c_str());
        return;
    }
    const cv::Mat& photo = scan_bench_photo();
    for (auto _ : state) {
        cv::Mat straight, frame;
        cv::warpPerspective(photo, straight, analysis.sheet_matrix, photo.size(), cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT);
        cv::warpPerspective(straight, frame, analysis.frame_matrix, cv::Size(870, 1054),
                            cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(frame.data);
    }
}
BENCHMARK(BM_FinalWarps)->Unit(benchmark::kMillisecond);

}  // namespace
