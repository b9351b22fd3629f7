// Parsers of the SVG style properties the reader keeps, and their emission through the callbacks.
#include "formats/svg/svg_style.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "formats/svg/svg_document.h"
#include "formats/svg/svg_numbers.h"
#include "platform/sys/hex_digit.h"
#include "platform/sys/text_case.h"

namespace qbsvgparser {

namespace {

using Parser = int (*)(SvgStyle&, std::string_view);

using tarnix::platform::equal_ignoring_ascii_case;
using tarnix::platform::lower_ascii;

bool starts_with_word(std::string_view text, std::string_view word) {
    return text.size() >= word.size() &&
           equal_ignoring_ascii_case(text.substr(0, word.size()), word);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_svg_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_svg_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

struct NamedColor {
    std::string_view name;
    std::int32_t rgb;
};

// The colour keywords of SVG 1.1, sorted for a binary search.
constexpr NamedColor kNamedColors[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};
static_assert(sizeof kNamedColors / sizeof kNamedColors[0] == 147);

bool named_color(std::string_view word, std::int32_t& rgb) {
    const auto less = [](const NamedColor& c, std::string_view w) {
        const std::size_t n = std::min(c.name.size(), w.size());
        for (std::size_t i = 0; i < n; ++i) {
            const char a = c.name[i];
            const char b = lower_ascii(w[i]);
            if (a != b) {
                return a < b;
            }
        }
        return c.name.size() < w.size();
    };
    const auto* end = std::end(kNamedColors);
    const auto* it = std::lower_bound(std::begin(kNamedColors), end, word, less);
    if (it == end || !equal_ignoring_ascii_case(it->name, word)) {
        return false;
    }
    rgb = it->rgb;
    return true;
}

// A character that is no hexadecimal digit reads 0.
int hex_digit(char c) {
    return std::max(0, tarnix::platform::hex_digit_value(c));
}

// One component of a functional colour: a number, then an optional "%". False when no number
// stands there.
bool component(const char*& p, const char* end, double& value, bool& percent) {
    p = skip_spaces(p, end);
    const char* after = read_number(p, end, value);
    if (after == p) {
        return false;
    }
    p = skip_spaces(after, end);
    percent = p < end && *p == '%';
    if (percent) {
        p = skip_spaces(p + 1, end);
    }
    if (!(value == value)) {
        value = 0;
    }
    return true;
}

double clamp_unit(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// An optional fourth component after "," or "/": the alpha, a fraction or a percentage.
bool alpha_component(const char*& p, const char* end, double* alpha) {
    p = skip_spaces(p, end);
    if (p >= end || (*p != ',' && *p != '/')) {
        return true;
    }
    while (p < end && (*p == ',' || *p == '/')) {
        ++p;
    }
    double a = 1;
    bool percent = false;
    if (!component(p, end, a, percent)) {
        return false;
    }
    if (alpha != nullptr) {
        *alpha = clamp_unit(percent ? a * 0.01 : a);
    }
    return true;
}

// After "rgb" or "rgba": three channels of 0..255 or percentages, truncated.
int functional_rgb(const char* p, const char* end, SvgColor& out, double* alpha) {
    p = skip_spaces(p, end);
    while (p < end && *p == '(') {
        ++p;
    }
    std::int32_t rgb = 0;
    for (int k = 0; k < 3; ++k) {
        while (p < end && *p == ',') {
            ++p;
        }
        double v = 0;
        bool percent = false;
        if (!component(p, end, v, percent)) {
            return SvgParseError;
        }
        // 255 / 100 rather than 2.55, so that 100% is exactly 255.
        v = percent ? v * 255 / 100 : v;
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        rgb = (rgb << 8) | static_cast<std::int32_t>(v);
    }
    if (!alpha_component(p, end, alpha)) {
        return SvgParseError;
    }
    out = {0, rgb};
    return SvgSuccess;
}

// After "hsl" or "hsla": hue in degrees, saturation and lightness in percent.
int functional_hsl(const char* p, const char* end, SvgColor& out, double* alpha) {
    p = skip_spaces(p, end);
    while (p < end && *p == '(') {
        ++p;
    }
    double v[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        while (p < end && *p == ',') {
            ++p;
        }
        bool percent = false;
        if (!component(p, end, v[k], percent)) {
            return SvgParseError;
        }
        if (k == 0 && end - p >= 3 && starts_with_word(std::string_view(p, 3), "deg")) {
            p = skip_spaces(p + 3, end);
        }
    }
    if (!alpha_component(p, end, alpha)) {
        return SvgParseError;
    }
    double hue = std::isfinite(v[0]) ? std::fmod(v[0], 360.0) : 0;
    if (hue < 0) {
        hue += 360;
    }
    const double sat = clamp_unit(v[1] * 0.01);
    const double light = clamp_unit(v[2] * 0.01);
    const double chroma = (1 - std::fabs(2 * light - 1)) * sat;
    const double x = chroma * (1 - std::fabs(std::fmod(hue / 60, 2.0) - 1));
    const double m = light - chroma / 2;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60) % 6) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    const auto channel = [m](double c) {
        return static_cast<std::int32_t>(std::lround(clamp_unit(c + m) * 255));
    };
    out = {0, (channel(r) << 16) | (channel(g) << 8) | channel(b)};
    return SvgSuccess;
}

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

// A gradient or pattern element as a paint; false for any other element.
bool server_paint(const SvgElement* target, SvgPaint& paint) {
    if (target == nullptr || (target->kind != SvgKindGradient && target->kind != SvgKindPattern)) {
        return false;
    }
    paint = {target->kind == SvgKindGradient ? 2 : 3, SvgColor{}, target};
    return true;
}

int paint_into(SvgStyle& s, std::string_view v, SvgPaint& paint, std::string& reference,
               std::uint64_t flag, double& opacity, std::uint64_t opacity_flag) {
    v = trimmed(v);
    // Inheritance is the importer's; the element leaves the paint unset.
    if (equal_ignoring_ascii_case(v, "inherit")) {
        return SvgSuccess;
    }
    if (equal_ignoring_ascii_case(v, "none") || equal_ignoring_ascii_case(v, "transparent")) {
        paint = SvgPaint{};
        reference.clear();
        s.flags |= flag;
        return SvgSuccess;
    }
    const std::size_t close = v.find(')');
    if (v.substr(0, 5) == "url(#" && close != std::string_view::npos && close >= 5) {
        const std::string_view id = v.substr(5, close - 5);
        const SvgElement* target = s.document != nullptr ? s.document->ids.find(id) : nullptr;
        if (target == nullptr) {
            // A server later in the file: resolved in the walk, once every id is known.
            reference.assign(id);
            return SvgSuccess;
        }
        if (!server_paint(target, paint)) {
            return SvgParseError;
        }
        reference.clear();
        s.flags |= flag;
        return SvgSuccess;
    }
    SvgColor color;
    double alpha = 1;
    const int status = parse_svg_color(v, color, &alpha);
    if (status != SvgSuccess) {
        return status;
    }
    paint = {1, color, nullptr};
    reference.clear();
    s.flags |= flag;
    if (alpha < 1) {
        opacity *= alpha;
        s.flags |= opacity_flag;
    }
    return SvgSuccess;
}
int parse_fill(SvgStyle& s, std::string_view v) {
    return paint_into(s, v, s.fill, s.fillReference, SvgStyleFill, s.fillOpacity,
                      SvgStyleFillOpacity);
}
int parse_stroke(SvgStyle& s, std::string_view v) {
    return paint_into(s, v, s.stroke, s.strokeReference, SvgStyleStroke, s.strokeOpacity,
                      SvgStyleStrokeOpacity);
}

int color_into(SvgStyle& s, std::string_view v, double* alpha) {
    SvgColor color;
    const int status = parse_svg_color(v, color, alpha);
    if (status == SvgSuccess) {
        s.color = color;
        s.flags |= SvgStyleColor;
    }
    return status;
}
int parse_color(SvgStyle& s, std::string_view v) {
    return equal_ignoring_ascii_case(trimmed(v), "inherit") ? SvgSuccess
                                                            : color_into(s, v, nullptr);
}
// A stop's alpha goes where its stop-opacity goes.
int parse_stop_color(SvgStyle& s, std::string_view v) {
    double alpha = 1;
    const int status = color_into(s, v, &alpha);
    if (status == SvgSuccess && alpha < 1) {
        s.opacity *= alpha;
        s.flags |= SvgStyleOpacity;
    }
    return status;
}

struct Property {
    std::string_view name;
    Parser parser;
    const char* defaultText;
};

// Table order is the order of presentation attributes and of the root's defaults.
constexpr Property kProperties[] = {
    {"clip-path", parse_clip_path, "none"},
    {"color", parse_color, "black"},
    {"display", parse_display, "inline"},
    {"fill-opacity", parse_fill_opacity, "1.0"},
    {"fill", parse_fill, "black"},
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
    {"stroke", parse_stroke, "none"},
    {"stroke-width", parse_stroke_width, "1.0"},
    {"text-anchor", parse_text_anchor, "start"},
    {"visibility", parse_visibility, "visible"},
    {"stop-opacity", parse_opacity, "1.0"},
    {"stop-color", parse_stop_color, "#ffffff"},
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
        // Blanks around names and values are no part of them ("fill:red ;" is red).
        if (colon != std::string_view::npos) {
            apply_style_property(style, trimmed(piece.substr(0, colon)),
                                 trimmed(piece.substr(colon + 1)));
        }
        pos = semi + 1;
    }
}

namespace {

// Declarations of a class rule, within the document's budget for them: many elements naming
// long rules would otherwise make the reading as slow as the rules are long times the elements.
void apply_rule(SvgStyle& style, const std::string& rule) {
    SvgDocument& doc = *style.document;
    if (doc.ruleBytesApplied + rule.size() > doc.limits.maxRuleBytesApplied) {
        doc.report("Class rules of more than " + std::to_string(doc.limits.maxRuleBytesApplied) +
                   " bytes in all were applied; the rest are left out.");
        return;
    }
    doc.ruleBytesApplied += rule.size();
    apply_declarations(style, rule);
}

// Rules of the element's classes at parse time: with a CDATA sheet each class name in turn,
// otherwise the whole class text in the plain sheet.
void apply_class_rules(SvgStyle& style, std::string_view class_text) {
    SvgDocument* doc = style.document;
    if (doc == nullptr) {
        return;
    }
    if (!doc->cdataStyleSheet) {
        if (const std::string* rule = doc->elementStyleSheet.find(class_text)) {
            apply_rule(style, *rule);
        }
        return;
    }
    std::size_t names = 0;
    std::size_t pos = 0;
    while (pos < class_text.size()) {
        while (pos < class_text.size() && is_svg_space(class_text[pos])) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < class_text.size() && !is_svg_space(class_text[end])) {
            ++end;
        }
        if (end == pos) {
            break;
        }
        if (++names > doc->limits.maxClassesPerElement) {
            doc->report("An element names more than " +
                        std::to_string(doc->limits.maxClassesPerElement) +
                        " classes; the rest are not looked up.");
            break;
        }
        if (const std::string* rule =
                doc->cdataStyleSheet->find(class_text.substr(pos, end - pos))) {
            apply_rule(style, *rule);
        }
        pos = end;
    }
}

void resolve_reference(SvgStyle& s, std::string& reference, SvgPaint& paint, std::uint64_t flag) {
    if (reference.empty() || s.document == nullptr) {
        return;
    }
    if (server_paint(s.document->ids.find(reference), paint)) {
        s.flags |= flag;
        reference.clear();
    }
}

}  // namespace

int apply_style_attributes(SvgStyle& style, const char** attributes) {
    const char* type = find_attribute(attributes, "type");
    if (type != nullptr && std::strcmp(type, "text/css") == 0) {
        return SvgSuccess;
    }
    // The style attribute outranks presentation attributes (as in CSS), so it comes after them;
    // class rules stay below them.
    const char* declarations = find_attribute(attributes, "style");
    if (declarations == nullptr) {
        if (const char* class_text = find_attribute(attributes, "class")) {
            apply_class_rules(style, class_text);
        }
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
    if (declarations != nullptr) {
        apply_declarations(style, declarations);
    }
    return SvgSuccess;
}

void apply_root_defaults(SvgStyle& style) {
    for (const Property& p : kProperties) {
        // The stop colour's default would leave the root's current colour white; stops set
        // their own.
        if (p.parser == parse_stop_color) {
            continue;
        }
        if (p.parser(style, p.defaultText) != SvgSuccess) {
            break;
        }
    }
}

void apply_walk_class_rules(SvgStyle& style, const std::string* class_text) {
    if (class_text == nullptr || style.document == nullptr) {
        return;
    }
    if (const std::string* rule = style.document->elementStyleSheet.find(*class_text)) {
        apply_rule(style, *rule);
    }
}

void resolve_paint_references(SvgStyle& style) {
    resolve_reference(style, style.fillReference, style.fill, SvgStyleFill);
    resolve_reference(style, style.strokeReference, style.stroke, SvgStyleStroke);
}

int parse_svg_color(std::string_view text, SvgColor& color, double* alpha) {
    if (alpha != nullptr) {
        *alpha = 1;
    }
    const std::string_view v = trimmed(text);
    if (v.empty()) {
        color = {0, 0};
        return SvgSuccess;
    }
    if (equal_ignoring_ascii_case(v, "currentColor")) {
        color = {1, 0};
        return SvgSuccess;
    }
    if (v.front() == '#') {
        const std::string_view d = v.substr(1);
        std::int32_t rgb = 0;
        if (d.size() >= 6) {
            for (int i = 0; i < 6; ++i) {
                rgb = (rgb << 4) | hex_digit(d[i]);
            }
        } else if (d.size() >= 3) {
            for (int i = 0; i < 3; ++i) {
                rgb = (rgb << 8) | (hex_digit(d[i]) * 17);
            }
        }
        color = {0, rgb};
        return SvgSuccess;
    }
    const char* end = v.data() + v.size();
    if (starts_with_word(v, "rgba") || starts_with_word(v, "hsla")) {
        const bool rgb = starts_with_word(v, "rgba");
        return rgb ? functional_rgb(v.data() + 4, end, color, alpha)
                   : functional_hsl(v.data() + 4, end, color, alpha);
    }
    if (starts_with_word(v, "rgb")) {
        return functional_rgb(v.data() + 3, end, color, alpha);
    }
    if (starts_with_word(v, "hsl")) {
        return functional_hsl(v.data() + 3, end, color, alpha);
    }
    if (equal_ignoring_ascii_case(v, "transparent")) {
        if (alpha != nullptr) {
            *alpha = 0;
        }
        color = {0, 0};
        return SvgSuccess;
    }
    std::int32_t rgb = 0;
    named_color(v, rgb);
    color = {0, rgb};
    return SvgSuccess;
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
