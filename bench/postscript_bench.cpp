// The PostScript interpreter over two generated files, each run to its end into a counting
// client: a drawing-program file of 100,000 closed paths (m, l, c, f), and a PostScript file
// drawing 100,000 paths through a prolog procedure in a "for" loop; and the tokenising of the
// first alone. The reference: Ghostscript on the same files to its null device, its start-up on
// an empty file taken off. Then the import of the drawing-program file into design objects,
// against Ghostscript drawing it to a 96 dpi picture. The files stay in the temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/files/file_path.h"
#include "document/objects/object.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/objects.h"
#include "formats/postscript/path.h"
#include "formats/postscript/scanner.h"

namespace {

constexpr int kPaths = 100000;

std::string ps_bench_write(const char* name, const std::string& content) {
    const std::string path = std::string("/tmp/") + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
    return path;
}

const std::string& ps_bench_drawing_file() {
    static const std::string path = [] {
        std::string content;
        content.reserve(std::size_t{80} * kPaths);
        char line[200];
        for (int i = 0; i < kPaths; ++i) {
            const double x = (i % 500) * 1.2;
            const double y = (i / 500) * 2.5;
            std::snprintf(line, sizeof line, "%.2f %.2f m %.2f %.2f l %.2f %.2f %.2f %.2f %.2f %.2f c f\n",
                          x, y, x + 1, y, x + 1, y + 1, x + 0.5, y + 1.5, x, y + 1);
            content += line;
        }
        return ps_bench_write("tarnix_ps_bench_drawing.ai", content);
    }();
    return path;
}

// The same paths behind the header the importer looks for.
const std::string& ps_bench_import_file() {
    static const std::string path = [] {
        std::string content = "%!PS-Adobe-3.0\n";
        if (std::FILE* file = std::fopen(ps_bench_drawing_file().c_str(), "rb")) {
            char buffer[65536];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
                content.append(buffer, n);
            }
            std::fclose(file);
        }
        return ps_bench_write("tarnix_ps_bench_import.ai", content);
    }();
    return path;
}

const std::string& ps_bench_prolog_file() {
    static const std::string path = [] {
        const std::string content =
            "/BenchDict 8 dict def BenchDict begin\n"
            "/shape { 2 copy moveto exch 1 add exch lineto 0.5 1 rlineto closepath fill } bind def\n"
            "end BenchDict begin\n"
            "0 1 " + std::to_string(kPaths - 1) +
            " { dup 500 mod 1.2 mul exch 500 idiv 2.5 mul shape } for\nend\n";
        return ps_bench_write("tarnix_ps_bench_prolog.ps", content);
    }();
    return path;
}

const std::string& ps_bench_empty_file() {
    static const std::string path = ps_bench_write("tarnix_ps_bench_empty.ps", "\n");
    return path;
}

struct PsBenchCounts {
    long long paths = 0;
    long long points = 0;
};

void ps_bench_run(benchmark::State& state, const std::string& file) {
    PsBenchCounts counts;
    for (auto _ : state) {
        counts = {};
        CQB_PostscriptVM_Interpreter context;
        context.UserData = &counts;
        context.FillPath = [](CQB_PostscriptVM_Path* path, void* user) {
            auto& c = *static_cast<PsBenchCounts*>(user);
            ++c.paths;
            for (const auto& sub_path : path->SubPaths) {
                c.points += static_cast<long long>(sub_path->Points.size());
            }
        };
        std::FILE* stream = std::fopen(file.c_str(), "rb");
        if (stream == nullptr || !context.Run(stream, 1) || counts.paths != kPaths) {
            if (stream != nullptr) {
                std::fclose(stream);
            }
            state.SkipWithError("the run did not paint every path");
            break;
        }
        std::fclose(stream);
        benchmark::DoNotOptimize(counts.points);
    }
    state.counters["paths"] = static_cast<double>(counts.paths);
}

void BM_PsDrawingProgramFile(benchmark::State& state) { ps_bench_run(state, ps_bench_drawing_file()); }
BENCHMARK(BM_PsDrawingProgramFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PsPrologLoopFile(benchmark::State& state) { ps_bench_run(state, ps_bench_prolog_file()); }
BENCHMARK(BM_PsPrologLoopFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PsTokeniseDrawingProgramFile(benchmark::State& state) {
    long long tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        CQB_PostscriptVM_Interpreter context;
        std::FILE* stream = std::fopen(ps_bench_drawing_file().c_str(), "rb");
        if (stream == nullptr) {
            state.SkipWithError("no file");
            break;
        }
        {
            CQB_PostscriptVM_Scanner scanner(&context, stream);
            while (CQB_PostscriptVM_Object* object = scanner.Next()) {
                ++tokens;
                CQB_PostscriptVM_Object::Release(object);
            }
        }
        std::fclose(stream);
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_PsTokeniseDrawingProgramFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ghostscript's time for the file less its time for an empty one, measured by hand so that the
// start-up is taken off each iteration.
void ps_bench_ghostscript(benchmark::State& state, const std::string& file, bool drawing,
                          const std::string& device = "-sDEVICE=nullpage") {
    const std::string prefix = "gs -q -dSAFER -dNOPAUSE -dBATCH " + device + " ";
    const std::string prolog =
        drawing ? std::string("'") + TARNIX_SOURCE_DIR +
                      "/tests/data/postscript/oracle/drawing_program.ps' "
                : std::string();
    const std::string empty = prefix + "'" + ps_bench_empty_file() + "' >/dev/null 2>&1";
    const std::string full = prefix + prolog + "'" + file + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(empty.c_str()) != 0) {
            state.SkipWithError("gs (ghostscript) is not installed");
            break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (std::system(full.c_str()) != 0) {
            state.SkipWithError("gs failed on the file");
            break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        const std::chrono::duration<double> startup = t1 - t0;
        const std::chrono::duration<double> run = t2 - t1;
        state.SetIterationTime(std::max(0.0, run.count() - startup.count()));
    }
}

void BM_GhostscriptDrawingProgramFile(benchmark::State& state) {
    ps_bench_ghostscript(state, ps_bench_drawing_file(), true);
}
BENCHMARK(BM_GhostscriptDrawingProgramFile)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_GhostscriptPrologLoopFile(benchmark::State& state) {
    ps_bench_ghostscript(state, ps_bench_prolog_file(), false);
}
BENCHMARK(BM_GhostscriptPrologLoopFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PsImportDrawingProgramFile(benchmark::State& state) {
    const std::string& file = ps_bench_import_file();
    const CQB_FilePath path(std::wstring(file.begin(), file.end()).c_str());
    std::size_t shapes = 0;
    for (auto _ : state) {
        CQB_VemoObjectImporterPs importer;
        const std::unique_ptr<CQB_VemoObject> group = importer.ImportFile(path, 0);
        shapes = group ? group->children.size() : 0;
        if (shapes != static_cast<std::size_t>(kPaths)) {
            const std::string why = "the import kept " + std::to_string(shapes) + " shapes: " +
                                    importer.GetFailureText();
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_PsImportDrawingProgramFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GhostscriptPictureDrawingProgramFile(benchmark::State& state) {
    ps_bench_ghostscript(state, ps_bench_import_file(), true,
                         "-sDEVICE=pngalpha -r96 -sOutputFile=/tmp/tarnix_ps_bench_import.png");
}
BENCHMARK(BM_GhostscriptPictureDrawingProgramFile)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
