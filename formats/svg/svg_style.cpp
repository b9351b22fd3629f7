// Parsers of the SVG style properties the reader keeps, and their emission through the callbacks.
#include "formats/svg/svg_style.h"

#include <cmath>
#include <cstring>
#include <string>

#include "formats/svg/svg_document.h"
#include "formats/svg/svg_numbers.h"

namespace qbsvgparser {

namespace {

using Parser = int (*)(SvgStyle&, std::string_view);

bool number_of(std::string_view text, double& out, const char** after = nullptr) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && is_svg_space(*p)) {
        ++p;
    }
    const char* q = read_number(p, end, out);
    if (after != nullptr) {
        *after = q;
    }
    return q != p;
}

int parse_display(SvgStyle& s, std::string_view v) {
    static constexpr std::string_view kShown[] = {"inline",
                                                  "block",
                                                  "list-item",
                                                  "run-in",
                                                  "compact",
                                                  "marker",
                                                  "table",
                                                  "inline-table",
                                                  "table-row-group",
                                                  "table-header-group",
                                                  "table-footer-group",
                                                  "table-row",
                                                  "table-column-group",
                                                  "table-column",
                                                  "table-cell",
                                                  "table-caption"};
    if (v == "none") {
        s.flags &= ~SvgStyleDisplay;
        return SvgSuccess;
    }
    if (v == "inherit") {
        return SvgSuccess;
    }
    for (const auto word : kShown) {
        if (v == word) {
            s.flags |= SvgStyleDisplay;
            return SvgSuccess;
        }
    }
    return SvgParseError;
}

int parse_visibility(SvgStyle& s, std::string_view v) {
    if (v == "hidden" || v == "collapse") {
        s.flags &= ~SvgStyleVisible;
    } else if (v == "visible") {
        s.flags |= SvgStyleVisible;
    } else if (v != "inherit") {
        return SvgParseError;
    }
    return SvgSuccess;
}

int fraction_into(SvgStyle& s, std::string_view v, double& field, std::uint64_t flag) {
    double n = 0;
    const char* after = nullptr;
    if (!number_of(v, n, &after)) {
        return SvgParseError;
    }
    if (after < v.data() + v.size() && *after == '%') {
        n *= 0.01;
    }
    field = n;
    s.flags |= flag;
    return SvgSuccess;
}

int parse_fill_opacity(SvgStyle& s, std::string_view v) {
    return fraction_into(s, v, s.fillOpacity, SvgStyleFillOpacity);
}
int parse_opacity(SvgStyle& s, std::string_view v) {
    return fraction_into(s, v, s.opacity, SvgStyleOpacity);
}
int parse_stroke_opacity(SvgStyle& s, std::string_view v) {
    return fraction_into(s, v, s.strokeOpacity, SvgStyleStrokeOpacity);
}

int parse_miter_limit(SvgStyle& s, std::string_view v) {
    if (!number_of(v, s.miterLimit)) {
        return SvgParseError;
    }
    s.flags |= SvgStyleMiterLimit;
    return SvgSuccess;
}

int length_into(SvgStyle& s, std::string_view v, SvgLength& field, std::uint64_t flag) {
    if (!parse_length(v, field)) {
        return SvgParseError;
    }
    s.flags |= flag;
    return SvgSuccess;
}
int parse_font_size(SvgStyle& s, std::string_view v) {
    return length_into(s, v, s.fontSize, SvgStyleFontSize);
}
int parse_dash_offset(SvgStyle& s, std::string_view v) {
    return length_into(s, v, s.dashOffset, SvgStyleDashOffset);
}
int parse_stroke_width(SvgStyle& s, std::string_view v) {
    return length_into(s, v, s.strokeWidth, SvgStyleStrokeWidth);
}

struct Keyword {
    std::string_view text;
    std::int32_t value;
};

template <std::size_t N>
int keyword_into(SvgStyle& s, std::string_view v, const Keyword (&words)[N], std::int32_t& field,
                 std::uint64_t flag) {
    for (const Keyword& w : words) {
        if (v == w.text) {
            field = w.value;
            s.flags |= flag;
            return SvgSuccess;
        }
    }
    return SvgParseError;
}

int parse_fill_rule(SvgStyle& s, std::string_view v) {
    static constexpr Keyword kWords[] = {{"nonzero", 0}, {"evenodd", 1}};
    return keyword_into(s, v, kWords, s.fillRule, SvgStyleFillRule);
}
int parse_font_style(SvgStyle& s, std::string_view v) {
    static constexpr Keyword kWords[] = {{"normal", 0}, {"italic", 1}, {"oblique", 2}};
    return keyword_into(s, v, kWords, s.fontStyle, SvgStyleFontStyle);
}
int parse_line_cap(SvgStyle& s, std::string_view v) {
    static constexpr Keyword kWords[] = {{"butt", 0}, {"round", 1}, {"square", 2}};
    return keyword_into(s, v, kWords, s.lineCap, SvgStyleLineCap);
}
int parse_line_join(SvgStyle& s, std::string_view v) {
    static constexpr Keyword kWords[] = {{"miter", 1}, {"round", 2}, {"bevel", 0}};
    return keyword_into(s, v, kWords, s.lineJoin, SvgStyleLineJoin);
}
int parse_text_anchor(SvgStyle& s, std::string_view v) {
    static constexpr Keyword kWords[] = {{"start", 0}, {"middle", 1}, {"end", 2}};
    return keyword_into(s, v, kWords, s.textAnchor, SvgStyleTextAnchor);
}

int parse_font_family(SvgStyle& s, std::string_view v) {
    s.fontFamily.assign(v);
    s.flags |= SvgStyleFontFamily;
    return SvgSuccess;
}

int parse_font_weight(SvgStyle& s, std::string_view v) {
    // Before any weight is set the record holds normal (400), the base of lighter and bolder.
    double weight = s.fontWeight;
    if (v == "normal") {
        weight = 400;
    } else if (v == "bold") {
        weight = 700;
    } else if (v == "lighter") {
        weight -= 100;
    } else if (v == "bolder") {
        weight += 100;
    } else if (!number_of(v, weight) || std::isnan(weight)) {
        weight = 0;
    }
    weight = std::trunc(weight);
    s.fontWeight = static_cast<std::int32_t>(weight < 100 ? 100 : weight > 900 ? 900 : weight);
    s.flags |= SvgStyleFontWeight;
    return SvgSuccess;
}

int parse_dash_array(SvgStyle& s, std::string_view v) {
    s.dashArray.clear();
    s.flags |= SvgStyleDashArray;
    if (v == "none") {
        return SvgSuccess;
    }
    const char* p = v.data();
    const char* end = p + v.size();
    // The list follows from outside text: bounded, like the callback's 32-bit count.
    constexpr std::size_t kMaxDashes = 1024;
    for (;;) {
        while (p < end && (is_svg_space(*p) || *p == ',')) {
            ++p;
        }
        double n = 0;
        const char* after = read_number(p, end, n);
        if (after == p || s.dashArray.size() >= kMaxDashes) {
            break;
        }
        s.dashArray.push_back(n);
        p = after;
    }
    if (s.dashArray.size() % 2 == 1) {
        const std::size_t count = s.dashArray.size();
        for (std::size_t i = 0; i < count; ++i) {
            s.dashArray.push_back(s.dashArray[i]);
        }
    }
    return SvgSuccess;
}

// "url(#id)" of a clipPath or mask element, looked up when the property is read.
int reference_into(SvgStyle& s, std::string_view v, std::int32_t kind, const SvgElement*& field,
                   std::uint64_t flag) {
    if (v == "inherit") {
        return SvgSuccess;
    }
    if (v == "none") {
        field = nullptr;
        return SvgSuccess;
    }
    const std::size_t close = v.find(')');
    if (v.substr(0, 5) != "url(#" || close == std::string_view::npos || close < 5) {
        return SvgSuccess;
    }
    const SvgElement* target =
        s.document != nullptr ? s.document->ids.find(v.substr(5, close - 5)) : nullptr;
    if (target == nullptr || target->kind != kind) {
        return SvgBadReference;
    }
    field = target;
    s.flags |= flag;
    return SvgSuccess;
}
int parse_clip_path(SvgStyle& s, std::string_view v) {
    return reference_into(s, v, SvgKindClipPath, s.clipPath, SvgStyleClipPath);
}
int parse_mask(SvgStyle& s, std::string_view v) {
    return reference_into(s, v, SvgKindMask, s.mask, SvgStyleMask);
}

struct Property {
    std::string_view name;
    Parser parser;
    const char* defaultText;
};

// Table order is the order of presentation attributes and of the root's defaults. Colours and
// paints ("color", "fill", "stroke", "stop-color") are not read yet.
constexpr Property kProperties[] = {
    {"clip-path", parse_clip_path, "none"},
    {"display", parse_display, "inline"},
    {"fill-opacity", parse_fill_opacity, "1.0"},
    {"fill-rule", parse_fill_rule, "nonzero"},
    {"font-family", parse_font_family, "sans-serif"},
    {"font-size", parse_font_size, "10.0"},
    {"font-style", parse_font_style, "normal"},
    {"font-weight", parse_font_weight, "normal"},
    {"mask", parse_mask, "none"},
    {"opacity", parse_opacity, "1.0"},
    {"stroke-dasharray", parse_dash_array, "none"},
    {"stroke-dashoffset", parse_dash_offset, "0.0"},
    {"stroke-linecap", parse_line_cap, "butt"},
    {"stroke-linejoin", parse_line_join, "miter"},
    {"stroke-miterlimit", parse_miter_limit, "4.0"},
    {"stroke-opacity", parse_stroke_opacity, "1.0"},
    {"stroke-width", parse_stroke_width, "1.0"},
    {"text-anchor", parse_text_anchor, "start"},
    {"visibility", parse_visibility, "visible"},
    {"stop-opacity", parse_opacity, "1.0"},
};

}  // namespace

int apply_style_property(SvgStyle& style, std::string_view name, std::string_view value) {
    for (const Property& p : kProperties) {
        if (p.name == name) {
            return p.parser(style, value);
        }
    }
    return SvgSuccess;
}

void apply_declarations(SvgStyle& style, std::string_view text) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t semi = std::min(text.find(';', pos), text.size());
        const std::string_view piece = text.substr(pos, semi - pos);
        const std::size_t colon = piece.find(':');
        if (colon != std::string_view::npos) {
            std::string_view value = piece.substr(colon + 1);
            while (!value.empty() && is_svg_space(value.front())) {
                value.remove_prefix(1);
            }
            apply_style_property(style, piece.substr(0, colon), value);
        }
        pos = semi + 1;
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
    }
}

int apply_style_attributes(SvgStyle& style, const char** attributes) {
    const char* type = find_attribute(attributes, "type");
    if (type != nullptr && std::strcmp(type, "text/css") == 0) {
        return SvgSuccess;
    }
    if (const char* declarations = find_attribute(attributes, "style")) {
        apply_declarations(style, declarations);
    }
    for (const Property& p : kProperties) {
        const std::string name(p.name);
        if (const char* value = find_attribute(attributes, name.c_str())) {
            const int status = p.parser(style, value);
            if (status != SvgSuccess) {
                return status;
            }
        }
    }
    return SvgSuccess;
}

void apply_root_defaults(SvgStyle& style) {
    for (const Property& p : kProperties) {
        if (p.parser(style, p.defaultText) != SvgSuccess) {
            break;
        }
    }
}

void emit_style_setters(const SvgStyle& s, const SvgRenderCallbacks& cb) {
    void* u = cb.userData;
    if (s.has(SvgStyleColor) && cb.SetColor)
        cb.SetColor(u, &s.color);
    if (s.has(SvgStyleFillOpacity) && cb.SetFillOpacity)
        cb.SetFillOpacity(u, s.fillOpacity);
    if (s.has(SvgStyleFill) && cb.SetFillPaint)
        cb.SetFillPaint(u, &s.fill);
    if (s.has(SvgStyleFillRule) && cb.SetFillRule)
        cb.SetFillRule(u, s.fillRule);
    if (s.has(SvgStyleFontFamily) && cb.SetFontFamily)
        cb.SetFontFamily(u, s.fontFamily.c_str());
    if (s.has(SvgStyleFontSize) && cb.SetFontSize)
        cb.SetFontSize(u, s.fontSize.value);
    if (s.has(SvgStyleFontStyle) && cb.SetFontStyle)
        cb.SetFontStyle(u, s.fontStyle);
    if (s.has(SvgStyleFontWeight) && cb.SetFontWeight)
        cb.SetFontWeight(u, s.fontWeight);
    if (s.has(SvgStyleOpacity) && cb.SetOpacity)
        cb.SetOpacity(u, s.opacity);
    if (s.has(SvgStyleDashArray) && cb.SetStrokeDashArray) {
        cb.SetStrokeDashArray(u, s.dashArray.data(), static_cast<std::int32_t>(s.dashArray.size()));
    }
    if (s.has(SvgStyleDashOffset) && cb.SetStrokeDashOffset)
        cb.SetStrokeDashOffset(u, &s.dashOffset);
    if (s.has(SvgStyleLineCap) && cb.SetStrokeLineCap)
        cb.SetStrokeLineCap(u, s.lineCap);
    if (s.has(SvgStyleLineJoin) && cb.SetStrokeLineJoin)
        cb.SetStrokeLineJoin(u, s.lineJoin);
    if (s.has(SvgStyleMiterLimit) && cb.SetStrokeMiterLimit)
        cb.SetStrokeMiterLimit(u, s.miterLimit);
    if (s.has(SvgStyleStrokeOpacity) && cb.SetStrokeOpacity)
        cb.SetStrokeOpacity(u, s.strokeOpacity);
    if (s.has(SvgStyleStroke) && cb.SetStrokePaint)
        cb.SetStrokePaint(u, &s.stroke);
    if (s.has(SvgStyleStrokeWidth) && cb.SetStrokeWidth)
        cb.SetStrokeWidth(u, &s.strokeWidth);
    if (cb.SetVisibility)
        cb.SetVisibility(u, s.has(SvgStyleVisible));
    if (s.has(SvgStyleTextAnchor) && cb.SetTextAnchor)
        cb.SetTextAnchor(u, s.textAnchor);
}

}  // namespace qbsvgparser
