// Reading 100,000 short 8-bit strings through the bit reader (code-page conversion to wide
// text) against copying the same bytes into wide text unconverted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/streams/bit_reader.h"
#include "core/text/wstring.h"

namespace {

constexpr int kStrings = 100000;

// Length-prefixed strings of 6 to 13 bytes, some with CP1252 letters above 0x7F.
std::vector<std::uint8_t> make_strings() {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kStrings; ++i) {
        const int length = 6 + i % 8;
        bytes.push_back(static_cast<std::uint8_t>(length));
        for (int k = 0; k < length; ++k) {
            const int c = (i * 7 + k * 13) % 40;
            bytes.push_back(static_cast<std::uint8_t>(c < 36 ? 'a' + c % 26 : 0xE0 + c));
        }
    }
    return bytes;
}

void BM_ReadCodePageStrings(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = make_strings();
    CQB_WString text;
    for (auto _ : state) {
        CQB_BitReaderLittleEndian reader;
        reader.OpenMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                          CQB_BitReader::kBorrowed);
        for (int i = 0; i < kStrings; ++i) {
            reader.ReadString8(text);
        }
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_ReadCodePageStrings)->Unit(benchmark::kMillisecond);

// The same walk with each string's bytes widened one for one into a string object.
void BM_CopyStringBytes(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = make_strings();
    CQB_WString text;
    std::wstring wide;
    for (auto _ : state) {
        std::size_t at = 0;
        for (int i = 0; i < kStrings; ++i) {
            const std::size_t length = bytes[at++];
            wide.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
            text.Set(wide.c_str());
            at += length;
        }
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_CopyStringBytes)->Unit(benchmark::kMillisecond);

}  // namespace
