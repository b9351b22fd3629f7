// Reading a large PES file: the PEC stream decoded into colour blocks and emitted, and the
// importer's layer of outlines built from the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/files/file_path.h"
#include "formats/foreign/embroidery/embroidery_importer.h"
#include "formats/foreign/embroidery/pes_file.h"
#include "tests/tools/stitch_fixture.h"

namespace {

using tarnix::test::stitches::Move;

// 500,000 stitches in ten colour blocks: a zigzag fill with a jump between rows.
const std::vector<std::uint8_t>& large_pes() {
    static const std::vector<std::uint8_t> bytes = [] {
        tarnix::test::stitches::Script script;
        for (int block = 0; block < 10; ++block) {
            if (block > 0) {
                script.steps.push_back({Move::kColorChange});
            }
            script.colours.push_back(static_cast<std::uint8_t>(1 + block));
            for (int row = 0; row < 500; ++row) {
                for (int i = 0; i < 100; ++i) {
                    script.steps.push_back({Move::kStitch, 20, (i % 2) ? 30 : -30});
                }
                script.steps.push_back({Move::kJump, -2000, 4});
            }
        }
        return tarnix::test::stitches::pes_file(script, "0001");
    }();
    return bytes;
}

void BM_PesReadAndEmit(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = large_pes();
    long calls = 0;
    CQB_StitchCallbacks cb;
    cb.user = &calls;
    cb.BeginShape = cb.EndShape = [](void* u) { ++*static_cast<long*>(u); };
    cb.SetColor = [](std::uint32_t, void* u) { ++*static_cast<long*>(u); };
    cb.MoveTo = cb.LineTo = [](double, double, void* u) { ++*static_cast<long*>(u); };
    for (auto _ : state) {
        CQB_FileBrotherPes pes(cb);
        benchmark::DoNotOptimize(pes.ReadBytes(bytes.data(), bytes.size()));
    }
    state.counters["stitches"] = 500000;
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_PesReadAndEmit)->Unit(benchmark::kMillisecond);

void BM_PesImportLayer(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = large_pes();
    for (auto _ : state) {
        CQB_VemoObjectImporterPes importer;
        std::unique_ptr<CQB_VemoObject> layer =
            importer.ImportBytes(bytes.data(), bytes.size(), CQB_FilePath(L"/bench/large.pes"));
        benchmark::DoNotOptimize(layer.get());
    }
}
BENCHMARK(BM_PesImportLayer)->Unit(benchmark::kMillisecond);

}  // namespace
