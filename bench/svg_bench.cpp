// Reading and walking a generated SVG of 100,000 paths (about 30 MB) into a counting callback
// table, importing it into design objects, and nesting contained outlines of n shapes. The file
// stays in the temporary folder so other SVG readers can be timed on it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "formats/svg/svg_importer.h"
#include "formats/svg/svg_parser.h"

namespace {

constexpr int kPaths = 100000;

const std::string& bench_file() {
    static const std::string path = [] {
        std::string name = "/tmp/tarnix_svg_bench.svg";
        std::FILE* f = std::fopen(name.c_str(), "wb");
        std::fputs(
            "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "width=\"2000mm\" height=\"2000mm\" viewBox=\"0 0 20000 20000\">\n",
            f);
        for (int i = 0; i < kPaths; ++i) {
            const double x = (i % 300) * 66.5;
            const double y = (i / 300) * 60.25;
            std::fprintf(f,
                         "<path id=\"p%d\" transform=\"translate(%.3f %.3f)\" "
                         "style=\"opacity:0.75;stroke-width:0.5mm\" d=\"M0.125 0.25",
                         i, x, y);
            for (int k = 0; k < 5; ++k) {
                std::fprintf(f, " C%.3f %.3f %.3f %.3f %.3f %.3f", k * 5.125, k * 2.5 + 1.25,
                             k * 5.25 + 2.5, -k * 1.75, k * 6.0 + 3.375, k * 0.5);
            }
            std::fputs(" L10.5 20.25 H3.5 V7.75 Z\"/>\n", f);
        }
        std::fputs("</svg>\n", f);
        std::fclose(f);
        return name;
    }();
    return path;
}

struct Counts {
    long long elements = 0;
    long long segments = 0;
};

void BM_SvgReadAndWalk(benchmark::State& state) {
    const CQB_FilePath path(std::wstring(bench_file().begin(), bench_file().end()));
    Counts counts;
    for (auto _ : state) {
        counts = {};
        qbsvgparser::CQB_SvgParser parser;
        parser.callbacks.userData = &counts;
        parser.callbacks.BeginElement = [](void* u, const char*, const qbsvgparser::SvgStyle*) {
            ++static_cast<Counts*>(u)->elements;
        };
        parser.callbacks.CurveTo = [](void* u, double, double, double, double, double, double) {
            ++static_cast<Counts*>(u)->segments;
        };
        parser.callbacks.LineTo = [](void* u, double, double) {
            ++static_cast<Counts*>(u)->segments;
        };
        parser.ParseFile(path);
        benchmark::DoNotOptimize(counts.segments);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::FILE* f = std::fopen(bench_file().c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    state.counters["file_MB"] = static_cast<double>(std::ftell(f)) / 1e6;
    std::fclose(f);
    state.counters["elements"] = static_cast<double>(counts.elements);
    state.counters["segments"] = static_cast<double>(counts.segments);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SvgReadAndWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SvgImport(benchmark::State& state) {
    const CQB_FilePath path(std::wstring(bench_file().begin(), bench_file().end()));
    std::size_t objects = 0;
    for (auto _ : state) {
        CQB_VemoObjectImporterSvg importer;
        auto result = importer.ImportFile(path, 0);
        objects = result ? result->children.size() : 0;
        benchmark::DoNotOptimize(result.get());
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SvgImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// n squares on a grid; every fifth one sits inside the square before it.
std::string nest_text(int n) {
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    char buffer[160];
    int cell = 0;
    for (int i = 0; i < n; ++i) {
        if (i % 5 == 4) {
            const int c = cell - 1;
            std::snprintf(buffer, sizeof buffer, "<rect x=\"%d\" y=\"%d\" width=\"4\" height=\"4\"/>",
                          (c % 200) * 20 + 3, (c / 200) * 20 + 3);
        } else {
            std::snprintf(buffer, sizeof buffer, "<rect x=\"%d\" y=\"%d\" width=\"10\" height=\"10\"/>",
                          (cell % 200) * 20, (cell / 200) * 20);
            ++cell;
        }
        text += buffer;
    }
    return text + "</svg>";
}

void BM_NestContainedObjects(benchmark::State& state) {
    const std::string text = nest_text(static_cast<int>(state.range(0)));
    std::size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CQB_VemoObjectImporterSvg importer;
        auto group = importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0x48);
        state.ResumeTiming();
        importer.NestContainedObjects(group.get());
        left = group->children.size();
        state.PauseTiming();
        group.reset();
        state.ResumeTiming();
    }
    state.counters["objects_left"] = static_cast<double>(left);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NestContainedObjects)
    ->Unit(benchmark::kMillisecond)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity();

}  // namespace
