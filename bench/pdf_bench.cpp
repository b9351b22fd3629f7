// Interpreting a generated PDF page of 1,000,000 path operators into a counting callback table,
// against `mutool trace` on the same file. The file stays in the temporary folder.
#include <benchmark/benchmark.h>
#include <podofo/podofo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/pdf/pdf_import_context.h"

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

}  // namespace
