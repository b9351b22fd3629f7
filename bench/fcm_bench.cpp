// Reading an FCM cut file of 200 pieces and 200,000 points, written by our exporter, into shapes,
// against the SVG importer reading the same outlines from the SVG text they were drawn from.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "formats/foreign/fcm/fcm_exporter.h"
#include "formats/foreign/fcm/fcm_file.h"
#include "formats/foreign/fcm/fcm_importer.h"
#include "formats/svg/svg_importer.h"

namespace {

constexpr int kPieces = 200;
constexpr int kPointsPerPiece = 1000;

// 200 closed polygons of 1000 points each, in a 10 by 20 grid of one-inch cells.
const std::string& bench_svg() {
    static const std::string text = [] {
        std::string svg =
            "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='2000' "
            "viewBox='0 0 1000 2000'>";
        char buffer[64];
        for (int p = 0; p < kPieces; ++p) {
            const double cx = 50 + (p % 10) * 100;
            const double cy = 50 + (p / 10) * 100;
            svg += "<path d='";
            for (int i = 0; i < kPointsPerPiece; ++i) {
                const double a = 2 * M_PI * i / kPointsPerPiece;
                const double r = 30 + 10 * std::sin(7 * a);
                std::snprintf(buffer, sizeof buffer, "%c%.3f %.3f ", i == 0 ? 'M' : 'L',
                              cx + r * std::cos(a), cy + r * std::sin(a));
                svg += buffer;
            }
            svg += "Z'/>";
        }
        return svg + "</svg>";
    }();
    return text;
}

// The SVG's outlines through the exporter's pieces: each path one piece.
const std::vector<std::uint8_t>& bench_fcm() {
    static const std::vector<std::uint8_t> bytes = [] {
        CQB_VemoObjectImporterSvg svg;
        const std::string& text = bench_svg();
        std::unique_ptr<CQB_VemoObject> drawing =
            svg.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0);
        CQB_VemoObjectExporterFcm exporter;
        CQB_FcmPieceList list;
        if (drawing != nullptr) {
            for (const auto& child : drawing->children) {
                exporter.CollectPieces(child.get(), nullptr, list);
            }
        }
        CQB_FcmFile file;
        file.preview.assign(70, 0);
        file.preview[0] = 'B';
        file.preview[1] = 'M';
        std::vector<std::uint8_t> out;
        file.Write(list, out);
        return out;
    }();
    return bytes;
}

void BM_FcmImport(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = bench_fcm();
    std::size_t shapes = 0;
    for (auto _ : state) {
        CQB_VemoObjectImporterFcm importer;
        std::unique_ptr<CQB_VemoObject> group =
            importer.ImportBytes(bytes.data(), bytes.size(), CQB_FilePath(L"bench.fcm"));
        shapes = group != nullptr ? group->children.size() : 0;
        benchmark::DoNotOptimize(group.get());
    }
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_FcmImport)->Unit(benchmark::kMillisecond);

void BM_SvgImportSameOutlines(benchmark::State& state) {
    const std::string& text = bench_svg();
    std::size_t shapes = 0;
    for (auto _ : state) {
        CQB_VemoObjectImporterSvg importer;
        std::unique_ptr<CQB_VemoObject> group =
            importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0);
        shapes = group != nullptr ? group->children.size() : 0;
        benchmark::DoNotOptimize(group.get());
    }
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SvgImportSameOutlines)->Unit(benchmark::kMillisecond);

}  // namespace
