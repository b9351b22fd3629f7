// Reading a generated 50 MB DXF of LINE entities into an interface that only counts them, from
// memory, ASCII and its binary twin. With TARNIX_DXF_BENCH_SAVE=DIR the two files are also written
// there (lines.dxf, lines_binary.dxf), to time other readers on the same bytes. Then the whole
// import of 100,000 LINEs that close 25,000 squares: reading, shapes, units and joining.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/text/c_format.h"
#include "formats/foreign/dxf/dxf_importer.h"
#include "formats/foreign/dxf/dxf_reader.h"

namespace {

using tarnix::core::format_c;

constexpr std::size_t kTargetBytes = std::size_t{50} << 20;

class CountingInterface : public tarnix::formats::DxfInterface {
public:
    std::size_t lines = 0;
    double sum = 0;
    void on_line(const tarnix::formats::DxfLine& line) override {
        ++lines;
        sum += line.end.x;
    }
};

// Groups written twice: as ASCII code and value lines and as binary groups.
class TwinWriter {
public:
    std::string ascii;
    std::string binary = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22);

    void text(int code, const std::string& value) {
        ascii += format_c("%3d\n", code) + value + "\n";
        binary_code(code);
        binary.append(value.c_str(), value.size() + 1);
    }
    void number(int code, double value) {
        ascii += format_c("%3d\n%.10g\n", code, value);
        binary_code(code);
        char bytes[8];
        std::memcpy(bytes, &value, 8);
        binary.append(bytes, 8);
    }
    void int16(int code, int value) {
        ascii += format_c("%3d\n%6d\n", code, value);
        binary_code(code);
        const std::int16_t v = static_cast<std::int16_t>(value);
        binary.append(reinterpret_cast<const char*>(&v), 2);
    }

private:
    void binary_code(int code) {
        binary += static_cast<char>(code & 0xff);
        binary += static_cast<char>(code >> 8);
    }
};

// A header in millimetres and the start of the ENTITIES section.
void open_millimetre_entities(TwinWriter& files) {
    files.text(0, "SECTION");
    files.text(2, "HEADER");
    files.text(9, "$ACADVER");
    files.text(1, "AC1015");
    files.text(9, "$INSUNITS");
    files.int16(70, 4);
    files.text(0, "ENDSEC");
    files.text(0, "SECTION");
    files.text(2, "ENTITIES");
}

// A LINE the way common writers put it: handle, owner, subclass markers, layer.
struct Drawing {
    TwinWriter files;
    std::size_t lines = 0;

    Drawing() {
        open_millimetre_entities(files);
        std::uint32_t seed = 12345;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 1000.0;
        };
        while (files.ascii.size() < kTargetBytes) {
            files.text(0, "LINE");
            files.text(5, format_c("%zX", 0x100 + lines));
            files.text(330, "1F");
            files.text(100, "AcDbEntity");
            files.text(8, lines % 7 == 0 ? "Cut" : "0");
            files.text(100, "AcDbLine");
            files.number(10, next());
            files.number(20, next());
            files.number(30, 0);
            files.number(11, next());
            files.number(21, next());
            files.number(31, 0);
            ++lines;
        }
        files.text(0, "ENDSEC");
        files.text(0, "EOF");
        if (const char* dir = std::getenv("TARNIX_DXF_BENCH_SAVE")) {
            std::ofstream(std::string(dir) + "/lines.dxf", std::ios::binary) << files.ascii;
            std::ofstream(std::string(dir) + "/lines_binary.dxf", std::ios::binary) << files.binary;
        }
    }
};

const Drawing& drawing() {
    static const Drawing made;
    return made;
}

void read(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        CountingInterface counter;
        tarnix::formats::DxfReadError error;
        if (!tarnix::formats::read_dxf(bytes, counter, error) || counter.lines != drawing().lines) {
            state.SkipWithError(error.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(counter.sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * drawing().lines));
}

void BM_ReadAsciiLines(benchmark::State& state) {
    read(state, drawing().files.ascii);
}
void BM_ReadBinaryLines(benchmark::State& state) {
    read(state, drawing().files.binary);
}

// 25,000 squares of side 10 on a grid, each drawn as four LINEs in turn direction.
std::string square_loops() {
    TwinWriter files;
    open_millimetre_entities(files);
    for (int i = 0; i < 25'000; ++i) {
        const double x = (i % 160) * 20.0, y = (i / 160) * 20.0;
        const double corners[5][2] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
        for (int k = 0; k < 4; ++k) {
            files.text(0, "LINE");
            files.text(8, "0");
            files.number(10, corners[k][0]);
            files.number(20, corners[k][1]);
            files.number(11, corners[k + 1][0]);
            files.number(21, corners[k + 1][1]);
        }
    }
    files.text(0, "ENDSEC");
    files.text(0, "EOF");
    return files.ascii;
}

void BM_ImportLineLoops(benchmark::State& state) {
    static const std::string text = square_loops();
    for (auto _ : state) {
        CQB_VemoObjectImporterDxf importer;
        auto result = importer.ImportBytes(text, L"loops", 0);
        if (!result || result->children.size() != 25'000) {
            state.SkipWithError("the squares did not come out joined");
            return;
        }
        benchmark::DoNotOptimize(result.get());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 100'000));
}

BENCHMARK(BM_ReadAsciiLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinaryLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLineLoops)->Unit(benchmark::kMillisecond);

}  // namespace
