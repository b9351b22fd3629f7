// Reading a large PES file: the PEC stream decoded into colour blocks and emitted, and the
// importer's layer of outlines built from the same bytes. Expanding 10 MB of HUS stream, beside
// zlib's inflate of the same bytes.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/files/file_path.h"
#include "formats/foreign/embroidery/embroidery_importer.h"
#include "formats/foreign/embroidery/hus_decompressor.h"
#include "formats/foreign/embroidery/pes_file.h"
#include "tests/tools/hus_compress.h"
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

// 10 MB of x moves as a fill would make them: short swings with a little noise.
const std::vector<std::uint8_t>& stitch_moves() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::mt19937 random(10);
        std::vector<std::uint8_t> out(10u << 20);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double swing = 30 * std::sin(static_cast<double>(i % 400) * 0.0157);
            out[i] = static_cast<std::uint8_t>(static_cast<int>(swing) + (random() % 3));
        }
        return out;
    }();
    return bytes;
}

void BM_HusExpand10MB(benchmark::State& state) {
    const std::vector<std::uint8_t>& plain = stitch_moves();
    const std::vector<std::uint8_t> packed = tarnix::test::hus::compress(plain);
    std::vector<std::uint8_t> out(plain.size());
    for (auto _ : state) {
        CQB_HusDecompressor decompressor;
        benchmark::DoNotOptimize(
            decompressor.Expand(packed.data(), static_cast<std::int32_t>(packed.size()), out.data(),
                                static_cast<std::int32_t>(out.size())));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_HusExpand10MB)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress10MB(benchmark::State& state) {
    const std::vector<std::uint8_t>& plain = stitch_moves();
    uLongf packed_size = compressBound(plain.size());
    std::vector<std::uint8_t> packed(packed_size);
    compress2(packed.data(), &packed_size, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION);
    std::vector<std::uint8_t> out(plain.size());
    for (auto _ : state) {
        uLongf out_size = out.size();
        benchmark::DoNotOptimize(uncompress(out.data(), &out_size, packed.data(), packed_size));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
    state.counters["packed_bytes"] = static_cast<double>(packed_size);
}
BENCHMARK(BM_ZlibUncompress10MB)->Unit(benchmark::kMillisecond);

}  // namespace
