// Barcodes: the generator's whole symbol (zint's SVG file, its import and the bars joined) of a
// 40-character Code 128 symbol against zint's own encode-and-print of the same symbol alone.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>
#include <zint.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "ui/dialogs/generators/zint_barcode.h"

namespace {

const std::string kBarcodeBenchData = "ABCDEFGHIJ-0123456789-KLMNOPQRST-01234567";

std::string barcode_bench_folder() {
    char pattern[] = "/tmp/tarnix_barcode_bench_XXXXXX";
    return ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

void BM_BarcodeGeneratorSymbol(benchmark::State& state) {
    const std::string folder = barcode_bench_folder();
    CQB_VemoBarcodeOptions options;
    options.data.SetUtf8(kBarcodeBenchData.substr(0, 40).c_str());
    options.output_path.SetPath(CQB_WString::FromUtf8((folder + "/bar.svg").c_str()).ToStdWString());
    std::size_t bars = 0;
    for (auto _ : state) {
        CQB_ZintBarcode encoder;
        if (!encoder.EncodeToFile(options)) {
            state.SkipWithError("zint refused the data");
            break;
        }
        std::unique_ptr<CQB_VemoObject> group = ImportBarcodeSymbol(options.output_path);
        if (!group) {
            state.SkipWithError("the symbol did not import");
            break;
        }
        MergeBarcodeBars(*group);
        bars = group->children.size();
        benchmark::DoNotOptimize(group.get());
    }
    state.counters["bars"] = static_cast<double>(bars);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BarcodeGeneratorSymbol)->Unit(benchmark::kMicrosecond);

void BM_ZintEncodeAndPrintAlone(benchmark::State& state) {
    const std::string folder = barcode_bench_folder();
    const std::string path = folder + "/bar.svg";
    const std::string data = kBarcodeBenchData.substr(0, 40);
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_CODE128;
        std::strncpy(symbol->outfile, path.c_str(), sizeof(symbol->outfile) - 1);
        symbol->height = 36;
        const int result = ZBarcode_Encode_and_Print(
            symbol, reinterpret_cast<const unsigned char*>(data.data()),
            static_cast<int>(data.size()), 0);
        ZBarcode_Delete(symbol);
        if (result != 0) {
            state.SkipWithError("zint refused the data");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ZintEncodeAndPrintAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
