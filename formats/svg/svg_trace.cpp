// SvgTraceRecorder: each reader callback written as one line of text.
#include "formats/svg/svg_trace.h"

#include <charconv>
#include <cmath>

#include "formats/svg/svg_document.h"

namespace qbsvgparser {

namespace {

SvgTraceRecorder& rec(void* u) {
    return *static_cast<SvgTraceRecorder*>(u);
}

std::string n(double v) {
    return svg_trace_number(v);
}

std::string l(const SvgLength* v) {
    return svg_trace_length(v);
}

std::string t(const char* text) {
    return text != nullptr ? std::string(text) : std::string("-");
}

std::string color(const SvgColor& c) {
    if (c.isCurrentColor != 0) {
        return "currentColor";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4) {
        out += kDigits[(c.rgb >> shift) & 0xF];
    }
    return out;
}

// "none", a colour, or the paint server's id after "gradient" or "pattern".
std::string paint(const SvgPaint* p) {
    if (p == nullptr) {
        return "-";
    }
    switch (p->type) {
        case 0:
            return "none";
        case 1:
            return color(p->color);
        default:
            return std::string(p->type == 2 ? "gradient " : "pattern ") +
                   t(p->server != nullptr ? p->server->id_text() : nullptr);
    }
}

}  // namespace

std::string svg_trace_number(double value) {
    if (std::isfinite(value)) {
        value = std::round(value * 1e9) / 1e9;
        if (value == 0) {
            value = 0;  // no "-0"
        }
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string svg_trace_length(const SvgLength* length) {
    static constexpr const char* kUnits[] = {"cm", "em", "ex", "in", "mm", "pc", "%", "pt", "px"};
    if (length == nullptr) {
        return "-";
    }
    const int unit = length->unit >= 0 && length->unit <= 8 ? length->unit : 8;
    return svg_trace_number(length->value) + kUnits[unit];
}

SvgTraceRecorder::SvgTraceRecorder() = default;

void SvgTraceRecorder::add(std::string line) {
    if (lines.size() < maxLines) {
        lines.push_back(std::move(line));
    }
    ++count;
}

void SvgTraceRecorder::add_style(std::string line) {
    if (recordStyle) {
        add(std::move(line));
    }
}

void SvgTraceRecorder::Attach(SvgRenderCallbacks& c) {
    c.userData = this;
    c.BeginGroup = [](void* u, double o, const char* name, const SvgStyle*) {
        rec(u).add("BeginGroup " + n(o) + " " + t(name));
    };
    c.EndGroup = [](void* u, double o) { rec(u).add("EndGroup " + n(o)); };
    c.BeginElement = [](void* u, const char* id, const SvgStyle*) {
        rec(u).add("BeginElement " + t(id));
    };
    c.EndElement = [](void* u) { rec(u).add("EndElement"); };
    c.BeginPattern = [](void* u, double o, const char* id, const SvgStyle*) {
        rec(u).add("BeginPattern " + n(o) + " " + t(id));
    };
    c.EndPattern = [](void* u, double o) { rec(u).add("EndPattern " + n(o)); };
    c.MoveTo = [](void* u, double x, double y) { rec(u).add("MoveTo " + n(x) + " " + n(y)); };
    c.LineTo = [](void* u, double x, double y) { rec(u).add("LineTo " + n(x) + " " + n(y)); };
    c.CurveTo = [](void* u, double x1, double y1, double x2, double y2, double x3, double y3) {
        rec(u).add("CurveTo " + n(x1) + " " + n(y1) + " " + n(x2) + " " + n(y2) + " " + n(x3) +
                   " " + n(y3));
    };
    c.QuadraticCurveTo = [](void* u, double x1, double y1, double x3, double y3) {
        rec(u).add("QuadraticCurveTo " + n(x1) + " " + n(y1) + " " + n(x3) + " " + n(y3));
    };
    c.ArcTo = [](void* u, double rx, double ry, double rot, std::int32_t large, std::int32_t sweep,
                 double x, double y) {
        rec(u).add("ArcTo " + n(rx) + " " + n(ry) + " " + n(rot) + " " + std::to_string(large) +
                   " " + std::to_string(sweep) + " " + n(x) + " " + n(y));
    };
    c.ClosePath = [](void* u) { rec(u).add("ClosePath"); };
    c.SetColor = [](void* u, const SvgColor* v) { rec(u).add_style("SetColor " + color(*v)); };
    c.SetFillOpacity = [](void* u, double v) { rec(u).add_style("SetFillOpacity " + n(v)); };
    c.SetFillPaint = [](void* u, const SvgPaint* p) {
        rec(u).add_style("SetFillPaint " + paint(p));
    };
    c.SetFillRule = [](void* u, std::int32_t v) {
        rec(u).add_style("SetFillRule " + std::to_string(v));
    };
    c.SetFontFamily = [](void* u, const char* v) { rec(u).add_style("SetFontFamily " + t(v)); };
    c.SetFontSize = [](void* u, double v) { rec(u).add_style("SetFontSize " + n(v)); };
    c.SetFontStyle = [](void* u, std::int32_t v) {
        rec(u).add_style("SetFontStyle " + std::to_string(v));
    };
    c.SetFontWeight = [](void* u, std::int32_t v) {
        rec(u).add_style("SetFontWeight " + std::to_string(v));
    };
    c.SetOpacity = [](void* u, double v) { rec(u).add_style("SetOpacity " + n(v)); };
    c.SetStrokeDashArray = [](void* u, const double* v, std::int32_t count) {
        std::string line = "SetStrokeDashArray";
        for (std::int32_t i = 0; i < count; ++i) {
            line += " " + n(v[i]);
        }
        rec(u).add_style(line);
    };
    c.SetStrokeDashOffset = [](void* u, const SvgLength* v) {
        rec(u).add_style("SetStrokeDashOffset " + l(v));
    };
    c.SetStrokeLineCap = [](void* u, std::int32_t v) {
        rec(u).add_style("SetStrokeLineCap " + std::to_string(v));
    };
    c.SetStrokeLineJoin = [](void* u, std::int32_t v) {
        rec(u).add_style("SetStrokeLineJoin " + std::to_string(v));
    };
    c.SetStrokeMiterLimit = [](void* u, double v) {
        rec(u).add_style("SetStrokeMiterLimit " + n(v));
    };
    c.SetStrokeOpacity = [](void* u, double v) { rec(u).add_style("SetStrokeOpacity " + n(v)); };
    c.SetStrokePaint = [](void* u, const SvgPaint* p) {
        rec(u).add_style("SetStrokePaint " + paint(p));
    };
    c.SetStrokeWidth = [](void* u, const SvgLength* v) {
        rec(u).add_style("SetStrokeWidth " + l(v));
    };
    c.SetVisibility = [](void* u, bool v) {
        rec(u).add_style(v ? "SetVisibility 1" : "SetVisibility 0");
    };
    c.SetTextAnchor = [](void* u, std::int32_t v) {
        rec(u).add_style("SetTextAnchor " + std::to_string(v));
    };
    c.Transform = [](void* u, double a, double b, double cc, double d, double e, double f) {
        rec(u).add("Transform " + n(a) + " " + n(b) + " " + n(cc) + " " + n(d) + " " + n(e) + " " +
                   n(f));
    };
    c.ApplyViewBox = [](void* u, const SvgViewBox* v, const SvgLength* x, const SvgLength* y,
                        const SvgLength* w, const SvgLength* h) {
        rec(u).add("ApplyViewBox " + n(v->x) + " " + n(v->y) + " " + n(v->width) + " " +
                   n(v->height) + " " + std::to_string(v->aspect) + " " + l(x) + " " + l(y) + " " +
                   l(w) + " " + l(h));
    };
    c.SetViewportDimension = [](void* u, const SvgLength* w, const SvgLength* h) {
        rec(u).add("SetViewportDimension " + l(w) + " " + l(h));
    };
    c.RenderLine = [](void* u, const SvgLength* a, const SvgLength* b, const SvgLength* cc,
                      const SvgLength* d) {
        rec(u).add("RenderLine " + l(a) + " " + l(b) + " " + l(cc) + " " + l(d));
    };
    c.RenderPath = [](void* u) { rec(u).add("RenderPath"); };
    c.RenderEllipse = [](void* u, const SvgLength* a, const SvgLength* b, const SvgLength* cc,
                         const SvgLength* d) {
        rec(u).add("RenderEllipse " + l(a) + " " + l(b) + " " + l(cc) + " " + l(d));
    };
    c.RenderRect = [](void* u, const SvgLength* x, const SvgLength* y, const SvgLength* w,
                      const SvgLength* h, const SvgLength* rx, const SvgLength* ry) {
        rec(u).add("RenderRect " + l(x) + " " + l(y) + " " + l(w) + " " + l(h) + " " + l(rx) + " " +
                   l(ry));
    };
    c.RenderText = [](void* u, const SvgLength* x, const SvgLength* y, const char* text) {
        rec(u).add("RenderText " + l(x) + " " + l(y) + " " + t(text));
    };
    c.Reserved = [](void* u) { rec(u).add("Reserved"); };
    c.RenderImage = [](void* u, const std::uint8_t*, std::uint32_t w, std::uint32_t h,
                       const SvgLength* x, const SvgLength* y, const SvgLength* ww,
                       const SvgLength* hh) {
        rec(u).add("RenderImage " + std::to_string(w) + " " + std::to_string(h) + " " + l(x) + " " +
                   l(y) + " " + l(ww) + " " + l(hh));
    };
    c.BeginClip = [](void* u, const char* id) { rec(u).add("BeginClip " + t(id)); };
    c.EndClip = [](void* u) { rec(u).add("EndClip"); };
    c.BeginClipPath = [](void* u, const char* id) { rec(u).add("BeginClipPath " + t(id)); };
    c.EndClipPath = [](void* u) { rec(u).add("EndClipPath"); };
    c.BeginMask = [](void* u, const char* id) { rec(u).add("BeginMask " + t(id)); };
    c.EndMask = [](void* u) { rec(u).add("EndMask"); };
    c.BeginMaskContent = [](void* u, const char* id) { rec(u).add("BeginMaskContent " + t(id)); };
    c.EndMaskContent = [](void* u) { rec(u).add("EndMaskContent"); };
}

}  // namespace qbsvgparser
