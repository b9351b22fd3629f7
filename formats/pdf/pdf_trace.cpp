// The recording callback table of the page reader.
#include "formats/pdf/pdf_trace.h"

#include <cstdio>
#include <memory>

#include "formats/pdf/pdf_image.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_shading.h"
#include "formats/svg/svg_trace.h"

namespace tarnix::pdf {
namespace {

using qbsvgparser::svg_trace_number;

PdfTraceRecorder& rec(void* user) {
    return *static_cast<PdfTraceRecorder*>(user);
}

std::string numbers(const char* name, std::initializer_list<double> values) {
    std::string line = name;
    for (const double v : values) {
        line += ' ';
        line += svg_trace_number(v);
    }
    return line;
}

std::string units_text(const std::wstring& units) {
    std::string out;
    for (const wchar_t u : units) {
        if (u >= 0x20 && u < 0x7F) {
            out.push_back(static_cast<char>(u));
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(u));
            out += buffer;
        }
    }
    return out;
}

}  // namespace

void PdfTraceRecorder::add(std::string line) {
    if (lines.size() < maxLines) {
        lines.push_back(std::move(line));
    }
    ++count;
}

void PdfTraceRecorder::Attach(CQB_PdfImportContext& context) {
    context.userData = this;
    CQB_PdfCallbacks& t = context.callbacks;
    t.onPageBox = [](const double* b, void* u) {
        rec(u).add(numbers("onPageBox", {b[0], b[1], b[2], b[3]}));
    };
    t.onMoveTo = [](double x, double y, void* u) { rec(u).add(numbers("onMoveTo", {x, y})); };
    t.onLineTo = [](double x, double y, void* u) { rec(u).add(numbers("onLineTo", {x, y})); };
    t.onCurveTo = [](double x1, double y1, double x2, double y2, double x3, double y3, void* u) {
        rec(u).add(numbers("onCurveTo", {x1, y1, x2, y2, x3, y3}));
    };
    t.onRectangle = [](double x, double y, double w, double h, void* u) {
        rec(u).add(numbers("onRectangle", {x, y, w, h}));
    };
    t.onClosePath = [](void* u) { rec(u).add("onClosePath"); };
    t.onStroke = [](void* u) { rec(u).add("onStroke"); };
    t.onClip = [](std::int32_t eo, void* u) { rec(u).add(numbers("onClip", {double(eo)})); };
    t.onSoftMaskBegin = [](void* u, CQB_PdfImportContext*) { rec(u).add("onSoftMaskBegin"); };
    t.onSoftMaskEnd = [](void* u, CQB_PdfGfxState*, bool ended) {
        rec(u).add(ended ? "onSoftMaskEnd 1" : "onSoftMaskEnd 0");
    };
    t.onFill = [](std::int32_t eo, void* u) { rec(u).add(numbers("onFill", {double(eo)})); };
    t.onFinishPath = [](void* u) { rec(u).add("onFinishPath"); };
    t.onEndPath = [](void* u) { rec(u).add("onEndPath"); };
    t.onFillStroke = [](std::int32_t eo, void* u) {
        rec(u).add(numbers("onFillStroke", {double(eo)}));
    };
    t.onCloseFillStroke = [](std::int32_t eo, void* u) {
        rec(u).add(numbers("onCloseFillStroke", {double(eo)}));
    };
    t.onBlendMode = [](std::int32_t m, void* u) { rec(u).add(numbers("onBlendMode", {double(m)})); };
    t.onDash = [](const std::int32_t* lengths, std::int32_t n, void* u) {
        std::string line = "onDash [";
        for (std::int32_t i = 0; i < n; ++i) {
            line += (i > 0 ? " " : "") + std::to_string(lengths[i]);
        }
        rec(u).add(line + "]");
    };
    t.onStrokeOpacity = [](double v, void* u) { rec(u).add(numbers("onStrokeOpacity", {v})); };
    t.onFillOpacity = [](double v, void* u) { rec(u).add(numbers("onFillOpacity", {v})); };
    t.onMiterLimit = [](double v, void* u) { rec(u).add(numbers("onMiterLimit", {v})); };
    t.onLineCap = [](std::int32_t v, void* u) { rec(u).add(numbers("onLineCap", {double(v)})); };
    t.onLineJoin = [](std::int32_t v, void* u) { rec(u).add(numbers("onLineJoin", {double(v)})); };
    t.onLineWidth = [](double v, void* u) { rec(u).add(numbers("onLineWidth", {v})); };
    t.onStrokeRgb = [](double r, double g, double b, void* u) {
        rec(u).add(numbers("onStrokeRgb", {r, g, b}));
    };
    t.onFillRgb = [](double r, double g, double b, void* u) {
        rec(u).add(numbers("onFillRgb", {r, g, b}));
    };
    t.onConcatMatrix = [](double a, double b, double c, double d, double e, double f, void* u) {
        rec(u).add(numbers("onConcatMatrix", {a, b, c, d, e, f}));
    };
    t.onSaveState = [](void* u) { rec(u).add("onSaveState"); };
    t.onRestoreState = [](void* u) { rec(u).add("onRestoreState"); };
    t.onBeginCompatibility = [](void* u) { rec(u).add("onBeginCompatibility"); };
    t.onEndCompatibility = [](void* u) { rec(u).add("onEndCompatibility"); };
    t.onShading = [](CQB_PDFParser_Gradient* gradient, void* u) {
        std::string line = "onShading " + std::to_string(gradient->shadingType);
        for (const auto& stop : gradient->stops) {
            char part[48];
            std::snprintf(part, sizeof part, " %g:%06X", stop->position,
                          static_cast<unsigned>(stop->color));
            line += part;
        }
        rec(u).add(line);
    };
    t.onPatternFill = [](CQB_PdfTilingPattern* pattern, void* u) {
        const std::unique_ptr<CQB_PdfTilingPattern> owned(pattern);
        PdfTraceRecorder& r = rec(u);
        r.add(numbers("onPatternFill", {pattern->xStep, pattern->yStep}));
        if (r.paintPatterns) {
            pattern->PaintCells(r.patternBox.data());
        }
    };
    t.onImage = [](CQB_PdfImage* image, void* u) {
        const CQB_Image& raster = *image->raster;
        rec(u).add("onImage " + std::to_string(raster.width) + "x" + std::to_string(raster.height) +
                   " " + std::to_string(raster.bits_per_pixel));
    };
    t.onBeginText = [](void* u) { rec(u).add("onBeginText"); };
    t.onEndText = [](void* u) { rec(u).add("onEndText"); };
    t.onShowText = [](CQB_PdfTextState* text, void* u) {
        std::string line = "onShowText runs=";
        for (std::size_t i = 0; i < text->runs.size(); ++i) {
            line += (i > 0 ? "|" : "") + units_text(text->runs[i]);
        }
        line += " kerning=";
        for (std::size_t i = 0; i < text->kerning.size(); ++i) {
            line += (i > 0 ? "," : "") + svg_trace_number(text->kerning[i]);
        }
        line += " font=" + (text->font != nullptr ? text->font->baseFont : std::string("-"));
        line += " size=" + svg_trace_number(text->fontSize);
        rec(u).add(line);
    };
}

}  // namespace tarnix::pdf
