// Interpreting a generated PDF page of 1,000,000 path operators into a counting callback table,
// against `mutool trace` on the same file. The file stays in the temporary folder. Decoding a
// 6000 x 4000 CMYK image into RGB, against lcms2 turning the same bytes into RGB.
#include <benchmark/benchmark.h>
#include <podofo/podofo.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/text/color.h"
#include "formats/pdf/pdf_image.h"
#include "formats/pdf/pdf_import_context.h"

// After the project headers: lcms2 defines TRUE and FALSE as macros.
#include <lcms2.h>

namespace {

constexpr int kOperators = 1000000;

// Each round: m, three l, c, h and f: seven path and painting operators.
const std::string& bench_file() {
    static const std::string path = [] {
        std::string content;
        content.reserve(std::size_t{40} * kOperators);
        char buffer[200];
        for (int i = 0; i < kOperators / 7; ++i) {
            const double x = (i % 500) * 1.2;
            const double y = (i / 500) * 2.5;
            std::snprintf(buffer, sizeof buffer,
                          "%.2f %.2f m %.2f %.2f l %.2f %.2f l %.2f %.2f l %.2f %.2f %.2f %.2f "
                          "%.2f %.2f c h f\n",
                          x, y, x + 1, y, x + 1, y + 1, x + 0.5, y + 1.5, x + 0.25, y + 1.25,
                          x + 0.1, y + 1, x, y + 0.5);
            content += buffer;
        }
        PoDoFo::PdfMemDocument doc;
        PoDoFo::PdfPage* page = doc.CreatePage(PoDoFo::PdfRect(0, 0, 612, 792));
        page->GetContents()->GetStream()->Set(content.data(),
                                              static_cast<PoDoFo::pdf_long>(content.size()));
        const std::string name = "/tmp/tarnix_pdf_bench.pdf";
        doc.Write(name.c_str());
        return name;
    }();
    return path;
}

struct Counts {
    long long paths = 0;
    long long segments = 0;
    long long paints = 0;
};

void BM_PdfRunPage(benchmark::State& state) {
    const CQB_FilePath path(std::wstring(bench_file().begin(), bench_file().end()));
    Counts counts;
    for (auto _ : state) {
        counts = {};
        CQB_PdfImportContext context;
        context.userData = &counts;
        auto& t = context.callbacks;
        t.onMoveTo = [](double, double, void* u) { ++static_cast<Counts*>(u)->paths; };
        t.onLineTo = [](double, double, void* u) { ++static_cast<Counts*>(u)->segments; };
        t.onCurveTo = [](double, double, double, double, double, double, void* u) {
            ++static_cast<Counts*>(u)->segments;
        };
        t.onClosePath = [](void* u) { ++static_cast<Counts*>(u)->segments; };
        t.onFill = [](std::int32_t, void* u) { ++static_cast<Counts*>(u)->paints; };
        if (!context.RunPage(path, 0)) {
            state.SkipWithError(context.GetFailureText().c_str());
            break;
        }
        benchmark::DoNotOptimize(counts.segments);
    }
    state.counters["operators"] =
        static_cast<double>(counts.paths + counts.segments + counts.paints);
}
BENCHMARK(BM_PdfRunPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: mupdf interpreting the same page and printing every path.
void BM_MutoolTrace(benchmark::State& state) {
    const std::string command = "mutool trace '" + bench_file() + "' 1 >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("mutool (mupdf-tools) is not installed");
            break;
        }
    }
}
BENCHMARK(BM_MutoolTrace)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kImageWidth = 6000;
constexpr int kImageHeight = 4000;
constexpr double kImagePixels = double{kImageWidth} * kImageHeight;

const std::string& cmyk_samples() {
    static const std::string samples = [] {
        std::string bytes(std::size_t{4} * kImageWidth * kImageHeight, '\0');
        std::mt19937 random(7);
        for (char& b : bytes) {
            b = static_cast<char>(random() & 0xFF);
        }
        return bytes;
    }();
    return samples;
}

void BM_PdfCmykImageDecode(benchmark::State& state) {
    CQB_PdfImage image(nullptr);
    image.width = kImageWidth;
    image.height = kImageHeight;
    image.colorSpace.LoadByName("DeviceCMYK", nullptr);
    for (auto _ : state) {
        auto raster = image.Decode(cmyk_samples(), CQB_PdfImage::kModePicture);
        if (raster == nullptr) {
            state.SkipWithError("the image did not decode");
            break;
        }
        benchmark::DoNotOptimize(raster->pixels.get());
    }
    state.counters["Mpx/s"] = benchmark::Counter(kImagePixels / 1e6 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PdfCmykImageDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: lcms2 through a CMYK output profile whose table samples the same conversion.
void BM_LcmsCmykTransform(benchmark::State& state) {
    cmsHPROFILE cmyk = cmsCreateProfilePlaceholder(nullptr);
    cmsSetDeviceClass(cmyk, cmsSigOutputClass);
    cmsSetColorSpace(cmyk, cmsSigCmykData);
    cmsSetPCS(cmyk, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(
        table,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) -> cmsInt32Number {
            double rgb[3];
            CmykToRgb(in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0,
                      rgb[0], rgb[1], rgb[2]);
            cmsCIELab lab{100 * (rgb[0] + rgb[1] + rgb[2]) / 3, 60 * (rgb[0] - rgb[1]),
                          60 * (rgb[1] - rgb[2])};
            cmsFloat2LabEncoded(out, &lab);
            return 1;
        },
        nullptr, 0);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, table);
    cmsWriteTag(cmyk, cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(cmyk, TYPE_CMYK_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    std::string rgb(std::size_t{3} * kImageWidth * kImageHeight, '\0');
    for (auto _ : state) {
        cmsDoTransform(transform, cmyk_samples().data(), rgb.data(),
                       static_cast<cmsUInt32Number>(kImageWidth) * kImageHeight);
        benchmark::DoNotOptimize(rgb.data());
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(cmyk);
    state.counters["Mpx/s"] = benchmark::Counter(kImagePixels / 1e6 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LcmsCmykTransform)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
