// QR codes: the SVG text of versions 10, 25 and 40 against qrcodegen's encoder alone and a plain
// walk over its modules, and the marks' barcode shape (import, break apart, union) of a version-2
// symbol against one potrace trace of its module bitmap.
#include <benchmark/benchmark.h>

#include <potracelib.h>
#include <qrcodegen.hpp>

#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "operations/boolean_operations.h"
#include "operations/break_apart.h"
#include "ui/dialogs/generators/barcode_services.h"
#include "ui/dialogs/generators/qr_code.h"

namespace {

// Byte-mode texts that fill versions 10, 25 and 40 at level LOW.
std::string qr_bench_text(int version) {
    switch (version) {
        case 10:
            return std::string(271, 'a');
        case 25:
            return std::string(1273, 'a');
        case 40:
            return std::string(2953, 'a');
        default:
            return std::string(30, 'a');  // version 2
    }
}

void BM_QrSvgText(benchmark::State& state) {
    const int version = static_cast<int>(state.range(0));
    CQB_VemoQRCodeContent content;
    content.kind = CQB_VemoQRCodeContent::kPlainText;
    content.plain_text.SetUtf8(qr_bench_text(version).c_str());
    std::string svg;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildQRCodeSvg(content, svg));
    }
    state.counters["version"] = version;
    state.counters["svg_bytes"] = static_cast<double>(svg.size());
}
BENCHMARK(BM_QrSvgText)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_QrEncoderOnly(benchmark::State& state) {
    const std::string text = qr_bench_text(static_cast<int>(state.range(0)));
    int version = 0;
    for (auto _ : state) {
        const qrcodegen::QrCode qr =
            qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::LOW);
        version = qr.getVersion();
        benchmark::DoNotOptimize(qr.getSize());
    }
    state.counters["version"] = version;
}
BENCHMARK(BM_QrEncoderOnly)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMicrosecond);

// The encoder plus a plain string loop over its modules: the floor for the SVG writer.
void BM_QrEncoderAndModuleLoop(benchmark::State& state) {
    const std::string text = qr_bench_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const qrcodegen::QrCode qr =
            qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::LOW);
        std::string out;
        const int n = qr.getSize();
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                out += qr.getModule(x, y) ? '1' : '0';
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_QrEncoderAndModuleLoop)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_QrMarksShape(benchmark::State& state) {
    tarnix::ui::GeneratorBarcodeServices& services = tarnix::ui::generator_barcode_services();
    CQB_WString text;
    text.SetUtf8(qr_bench_text(2).c_str());
    std::string svg;
    services.BuildQRCodeSvg(text, svg);
    for (auto _ : state) {
        std::unique_ptr<CQB_VemoObject> group = services.ImportSvg(svg);
        CQB_VemoObject* modules = group != nullptr ? group->GetChild(1) : nullptr;
        if (modules == nullptr) {
            state.SkipWithError("the symbol did not import");
            break;
        }
        CQB_VemoObjectUtilsBreakApart breaker;
        breaker.AddObject(modules, 0);
        std::unique_ptr<CQB_VemoObject> parts = breaker.BreakIntoLayer();
        CQB_VemoObjectUtilsBoolOp joiner;
        joiner.AddObject(parts.get(), 0);
        std::unique_ptr<CQB_VemoObject> shape =
            joiner.Union(CQB_VemoObjectUtilsBoolOp::kSingleAsCopy).take();
        benchmark::DoNotOptimize(shape.get());
    }
}
BENCHMARK(BM_QrMarksShape)->Unit(benchmark::kMicrosecond);

// The same symbol's modules traced once by potrace (no speckles dropped).
void BM_QrPotraceModules(benchmark::State& state) {
    const qrcodegen::QrCode qr =
        qrcodegen::QrCode::encodeText(qr_bench_text(2).c_str(), qrcodegen::QrCode::Ecc::LOW);
    const int n = qr.getSize();
    const int words_per_line = (n + 63) / 64;
    std::vector<potrace_word> map(static_cast<std::size_t>(words_per_line) * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (qr.getModule(x, y)) {
                map[static_cast<std::size_t>(y) * words_per_line + x / 64] |= potrace_word(1)
                                                                              << (63 - x % 64);
            }
        }
    }
    potrace_bitmap_t bitmap{n, n, words_per_line, map.data()};
    potrace_param_t* params = potrace_param_default();
    params->turdsize = 0;
    for (auto _ : state) {
        potrace_state_t* traced = potrace_trace(params, &bitmap);
        benchmark::DoNotOptimize(traced);
        potrace_state_free(traced);
    }
    potrace_param_free(params);
    state.counters["version"] = qr.getVersion();
}
BENCHMARK(BM_QrPotraceModules)->Unit(benchmark::kMicrosecond);

}  // namespace
