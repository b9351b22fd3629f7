// The PostScript interpreter over two generated files, each run to its end into a counting
// client: a drawing-program file of 100,000 closed paths (m, l, c, f), and a PostScript file
// drawing 100,000 paths through a prolog procedure in a "for" loop; and the tokenising of the
// first alone. The reference: Ghostscript on the same files to its null device, its start-up on
// an empty file taken off. Then the import of the drawing-program file into design objects,
// against Ghostscript drawing it to a 96 dpi picture. Last, two 4000 x 3000 pictures to the
// image callback: CMYK in a drawing-program binary section through the ASCII85 and run-length
// filters, and RGB in an image dictionary with ASCII85 data, the second against Ghostscript.
// The files stay in the temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/objects/object.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/objects.h"
#include "formats/postscript/path.h"
#include "formats/postscript/records.h"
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

constexpr int kPictureWidth = 4000;
constexpr int kPictureHeight = 3000;

// ASCII85 text in lines of 72 characters.
std::string ps_bench_ascii85(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 5 / 4 + bytes.size() / 50 + 8);
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t group = 0;
        const std::size_t n = std::min<std::size_t>(4, bytes.size() - i);
        for (std::size_t k = 0; k < 4; ++k) {
            group = group << 8 | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0);
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + group % 85);
            group /= 85;
        }
        out.append(digits, n + 1);
        column += n + 1;
        if (column >= 72) {
            out += '\n';
            column = 0;
        }
    }
    return out + "~>\n";
}

// Planar CMYK rows in runs of 100 equal bytes, run-length coded.
const std::string& ps_bench_binary_picture_file() {
    static const std::string path = [] {
        std::string coded;
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int plane = 0; plane < 4; ++plane) {
                for (int x = 0; x < kPictureWidth; x += 100) {
                    coded += static_cast<char>(257 - 100);
                    coded += static_cast<char>((x / 16 + y / 12 + plane * 60) % 256);
                }
            }
        }
        coded += static_cast<char>(128);
        const std::string content =
            "%!PS-Adobe-3.0\nuserdict /Adobe_AGM_Image 1 dict put\n"
            "/AGMIMG_fl currentfile /ASCII85Decode filter /RunLengthDecode filter def\n"
            "/DeviceCMYK setcolorspace << /W " + std::to_string(kPictureWidth) + " /H " +
            std::to_string(kPictureHeight) + " >>\n%%BeginBinary:\nbeginimage\n" +
            ps_bench_ascii85(coded) + "%%EndBinary\n";
        return ps_bench_write("tarnix_ps_bench_binary_picture.ai", content);
    }();
    return path;
}

const std::string& ps_bench_dict_picture_file() {
    static const std::string path = [] {
        std::string samples(std::size_t{3} * kPictureWidth * kPictureHeight, '\0');
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<char>((i * 7 + i / 12000) & 0xFF);
        }
        const std::string w = std::to_string(kPictureWidth);
        const std::string h = std::to_string(kPictureHeight);
        const std::string content =
            "%!PS-Adobe-3.0\n" + w + " " + h + " scale /DeviceRGB setcolorspace\n"
            "<< /ImageType 1 /Width " + w + " /Height " + h +
            " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [" + w + " 0 0 -" + h +
            " 0 " + h + "] /DataSource currentfile /ASCII85Decode filter >> image\n" +
            ps_bench_ascii85(samples) + "showpage\n";
        return ps_bench_write("tarnix_ps_bench_dict_picture.ps", content);
    }();
    return path;
}

void ps_bench_picture(benchmark::State& state, const std::string& file) {
    std::size_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        CQB_PostscriptVM_Interpreter context;
        context.UserData = &pixels;
        context.Image = [](CQB_PostscriptParser_Image* image, void* user) {
            *static_cast<std::size_t*>(user) += image->Raster->byte_size / 3;
            delete image->Raster;
            image->Raster = nullptr;
        };
        std::FILE* stream = std::fopen(file.c_str(), "rb");
        const bool ran = stream != nullptr && context.Run(stream, 1);
        if (stream != nullptr) {
            std::fclose(stream);
        }
        if (!ran || pixels != std::size_t{kPictureWidth} * kPictureHeight) {
            state.SkipWithError("the run did not hand on the picture");
            break;
        }
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

void BM_PsBinarySectionCmykPicture(benchmark::State& state) {
    ps_bench_picture(state, ps_bench_binary_picture_file());
}
BENCHMARK(BM_PsBinarySectionCmykPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PsImageDictionaryRgbPicture(benchmark::State& state) {
    ps_bench_picture(state, ps_bench_dict_picture_file());
}
BENCHMARK(BM_PsImageDictionaryRgbPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GhostscriptImageDictionaryRgbPicture(benchmark::State& state) {
    ps_bench_ghostscript(state, ps_bench_dict_picture_file(), false);
}
BENCHMARK(BM_GhostscriptImageDictionaryRgbPicture)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
