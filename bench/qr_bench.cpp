// QR codes: the SVG text of versions 10, 25 and 40 against qrcodegen's encoder alone and a plain
// walk over its modules, the marks' barcode shape (import, break apart, union) of a version-2
// symbol against one potrace trace of its module bitmap, and the QR Code dialog's placed shape of
// versions 10, 25 and 40 against potrace tracing the same modules, with both areas compared.
#include <benchmark/benchmark.h>

#include <potracelib.h>
#include <qrcodegen.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "operations/boolean_operations.h"
#include "operations/break_apart.h"
#include "ui/dialogs/effects/qr_code_dialog.h"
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

// The modules of a version's symbol as potrace's bitmap.
struct QrBenchBitmap {
    int size = 0;
    int version = 0;
    int dark = 0;
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};
};

void qr_bench_fill_bitmap(int version, QrBenchBitmap& out) {
    const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText(qr_bench_text(version).c_str(),
                                                               qrcodegen::QrCode::Ecc::LOW);
    const int n = qr.getSize();
    const int per_line = (n + 63) / 64;
    out.size = n;
    out.version = qr.getVersion();
    out.words.assign(static_cast<std::size_t>(per_line) * n, 0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (qr.getModule(x, y)) {
                ++out.dark;
                out.words[static_cast<std::size_t>(y) * per_line + x / 64] |=
                    potrace_word(1) << (63 - x % 64);
            }
        }
    }
    out.bitmap = potrace_bitmap_t{n, n, per_line, out.words.data()};
}

// Signed areas of the outlines summed: holes run the other way round.
double qr_bench_shape_area(const CQB_VemoObject& shape) {
    double area = 0;
    for (const auto& sub : shape.path_list.subPaths) {
        const auto& nodes = sub->nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const auto& a = *nodes[i];
            const auto& b = *nodes[(i + 1) % nodes.size()];
            area += a.x * b.y - b.x * a.y;
        }
    }
    return std::fabs(area / 2);
}

// With alphamax 0 every segment is a corner: the polygon of the corner points. Potrace's
// polygons cut staircase corners, so its area only comes near the module count.
double qr_bench_potrace_area(const potrace_state_t* traced) {
    double area = 0;
    for (const potrace_path_t* path = traced->plist; path != nullptr; path = path->next) {
        const potrace_curve_t& curve = path->curve;
        std::vector<potrace_dpoint_t> points;
        for (int i = 0; i < curve.n; ++i) {
            points.push_back(curve.c[i][1]);
            points.push_back(curve.c[i][2]);
        }
        double signed_area = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const potrace_dpoint_t& a = points[i];
            const potrace_dpoint_t& b = points[(i + 1) % points.size()];
            signed_area += a.x * b.y - b.x * a.y;
        }
        area += (path->sign == '+' ? 1 : -1) * std::fabs(signed_area / 2);
    }
    return area;
}

// Import, break apart and union as the dialog places it; the area in modules.
void BM_QrDialogPlacement(benchmark::State& state) {
    const int version = static_cast<int>(state.range(0));
    CQB_VemoQRCodeContent content;
    content.kind = CQB_VemoQRCodeContent::kPlainText;
    content.plain_text.SetUtf8(qr_bench_text(version).c_str());
    std::string svg;
    BuildQRCodeSvg(content, svg);
    tarnix::ui::GeneratorBarcodeServices& services = tarnix::ui::generator_barcode_services();
    QrBenchBitmap modules;
    qr_bench_fill_bitmap(version, modules);
    double area = 0;
    for (auto _ : state) {
        std::unique_ptr<CQB_VemoObject> group = services.ImportSvg(svg);
        std::unique_ptr<CQB_VemoObject> shape =
            group ? tarnix::ui::build_qr_code_shape(*group, modules.size, modules.size) : nullptr;
        if (!shape) {
            state.SkipWithError("no shape placed");
            break;
        }
        state.PauseTiming();
        const auto& box = shape->GetBounds();
        const double per_module = (box.x2 - box.x1) / modules.size;
        area = qr_bench_shape_area(*shape) / (per_module * per_module);
        state.ResumeTiming();
    }
    potrace_param_t* params = potrace_param_default();
    params->turdsize = 0;
    params->alphamax = 0;
    potrace_state_t* traced = potrace_trace(params, &modules.bitmap);
    state.counters["version"] = modules.version;
    state.counters["dark_modules"] = modules.dark;
    state.counters["area_modules"] = area;
    state.counters["potrace_area_modules"] = traced ? qr_bench_potrace_area(traced) : 0;
    potrace_state_free(traced);
    potrace_param_free(params);
}
BENCHMARK(BM_QrDialogPlacement)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMillisecond);

// The same modules traced once by potrace (no speckles dropped, corners kept).
void BM_QrPotraceVersions(benchmark::State& state) {
    QrBenchBitmap modules;
    qr_bench_fill_bitmap(static_cast<int>(state.range(0)), modules);
    potrace_param_t* params = potrace_param_default();
    params->turdsize = 0;
    params->alphamax = 0;
    for (auto _ : state) {
        potrace_state_t* traced = potrace_trace(params, &modules.bitmap);
        benchmark::DoNotOptimize(traced);
        potrace_state_free(traced);
    }
    potrace_param_free(params);
    state.counters["version"] = modules.version;
}
BENCHMARK(BM_QrPotraceVersions)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
