// DAV i-Scan from a photo file to the page's installed result, for 12, 24 and 48 megapixel
// photos of the scanning sheet, beside OpenCV reading the same file and one perspective warp.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/page/page.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/scan/iscan_run.h"
#include "tests/imaging/scan/iscan_sheet.h"
#include "ui/cutting/print_and_cut/dav_iscan_dialog.h"

namespace {

struct IScanBenchPhoto {
    std::string path;
    cv::Mat matrix;
};

// The photo of `megapixels` (3:4) written once as JPEG in a temporary folder.
const IScanBenchPhoto& iscan_bench_photo(int megapixels) {
    static std::map<int, IScanBenchPhoto> photos;
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix_iscan_bench_XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    IScanBenchPhoto& photo = photos[megapixels];
    if (photo.path.empty()) {
        const int width = megapixels == 12 ? 3000 : megapixels == 24 ? 4240 : 6000;
        const int height = width * 4 / 3;
        const double px_per_mm = 12.0 * width / 3000;
        const cv::Mat picture =
            iscan_sheet::photograph({width, height}, 1.5, px_per_mm, &photo.matrix);
        photo.path = folder + "/sheet_" + std::to_string(megapixels) + ".jpg";
        cv::imwrite(photo.path, picture);
    }
    return photo;
}

void BM_IScanPhotoToInstalledResult(benchmark::State& state) {
    const IScanBenchPhoto& photo = iscan_bench_photo(static_cast<int>(state.range(0)));
    const std::unique_ptr<CQB_MediaImporterRegistry> registry = CreateMediaImporterRegistry();
    const CQB_FilePath path(CQB_WString::FromUtf8(photo.path.c_str()).ToStdWString());
    CQB_VemoDocument document;
    CQB_VemoPage page(&document);
    for (auto _ : state) {
        CQB_Image image;
        if (tarnix::ui::read_iscan_photo(registry.get(), path, image) !=
            tarnix::ui::IScanPhotoRead::kRead) {
            state.SkipWithError("photo not read");
            return;
        }
        const IScanGroupMaker made = RunIScanAnalysis(image);
        if (!made) {
            state.SkipWithError("no marks found");
            return;
        }
        page.SetScanResult(made());
        benchmark::DoNotOptimize(page.GetScanResult());
    }
}
BENCHMARK(BM_IScanPhotoToInstalledResult)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

// OpenCV alone: the same file read and warped once by the sheet's matrix.
void BM_ImreadAndOneWarp(benchmark::State& state) {
    const IScanBenchPhoto& photo = iscan_bench_photo(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const cv::Mat picture = cv::imread(photo.path);
        cv::Mat straight;
        cv::warpPerspective(picture, straight, photo.matrix.inv(), picture.size(), cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(straight.data);
    }
}
BENCHMARK(BM_ImreadAndOneWarp)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
