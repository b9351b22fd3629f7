// Readers of SVG numbers, lengths, transform lists, view boxes, path data and point lists.
#include "formats/svg/svg_numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace qbsvgparser {

SvgMatrix multiply(const SvgMatrix& m, const SvgMatrix& n) {
    SvgMatrix r;
    r.a = m.a * n.a + m.c * n.b;
    r.b = m.b * n.a + m.d * n.b;
    r.c = m.a * n.c + m.c * n.d;
    r.d = m.b * n.c + m.d * n.d;
    r.e = m.a * n.e + m.c * n.f + m.e;
    r.f = m.b * n.e + m.d * n.f + m.f;
    return r;
}

int path_op_arity(std::uint8_t op) {
    switch (op) {
        case SvgOpMove:
        case SvgOpLine:
            return 2;
        case SvgOpCubic:
            return 6;
        case SvgOpQuadratic:
            return 4;
        case SvgOpArc:
            return 7;
        default:
            return 0;
    }
}

void SvgPathData::add(std::uint8_t op, const double* values) {
    ops.push_back(op);
    numbers.insert(numbers.end(), values, values + path_op_arity(op));
    lastOp = op;
}

bool is_svg_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

const char* skip_spaces(const char* p, const char* end) {
    while (p < end && is_svg_space(*p)) {
        ++p;
    }
    return p;
}

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

const char* skip_separators(const char* p, const char* end) {
    while (p < end && (is_svg_space(*p) || *p == ',')) {
        ++p;
    }
    return p;
}

}  // namespace

const char* read_number(const char* p, const char* end, double& out) {
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) {
        negative = *q == '-';
        ++q;
    }
    // Only the decimal form: from_chars would also take "inf", "nan" and hexadecimal.
    if (q >= end || !(is_digit(*q) || (*q == '.' && q + 1 < end && is_digit(q[1])))) {
        return p;
    }
    double value = 0;
    const auto result = std::from_chars(q, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) {
        return p;
    }
    if (result.ec == std::errc::result_out_of_range) {
        bool tiny = false;
        for (const char* s = q; s < result.ptr; ++s) {
            if ((*s == 'e' || *s == 'E') && s + 1 < result.ptr && s[1] == '-') {
                tiny = true;
            }
        }
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    out = negative ? -value : value;
    return result.ptr;
}

bool parse_length(std::string_view text, SvgLength& out) {
    const char* p = skip_spaces(text.data(), text.data() + text.size());
    const char* end = text.data() + text.size();
    double value = 0;
    const char* after = read_number(p, end, value);
    if (after == p) {
        return false;
    }
    while (end > after && is_svg_space(end[-1])) {
        --end;
    }
    const std::string_view unit(after, static_cast<std::size_t>(end - after));
    static constexpr struct {
        std::string_view text;
        std::int32_t code;
    } kUnits[] = {{"px", SvgUnitPx}, {"pt", SvgUnitPt}, {"in", SvgUnitIn},
                  {"cm", SvgUnitCm}, {"mm", SvgUnitMm}, {"pc", SvgUnitPc},
                  {"em", SvgUnitEm}, {"ex", SvgUnitEx}, {"%", SvgUnitPercent}};
    out.value = value;
    out.unit = SvgUnitPx;
    for (const auto& u : kUnits) {
        if (unit == u.text) {
            out.unit = u.code;
        }
    }
    return true;
}

const char* find_attribute(const char** attributes, const char* name) {
    if (attributes == nullptr) {
        return nullptr;
    }
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], name) == 0) {
            return attributes[i + 1];
        }
    }
    return nullptr;
}

int read_length_attribute(const char** attributes, const char* name, const char* fallback,
                          int orientation, SvgLength& out) {
    out.orientation = orientation;
    parse_length(fallback, out);
    const char* value = find_attribute(attributes, name);
    if (value == nullptr) {
        return SvgAttributeAbsent;
    }
    parse_length(value, out);
    return SvgSuccess;
}

int parse_transform(std::string_view text, SvgMatrix& out) {
    out = SvgMatrix{};
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        p = skip_separators(p, end);
        if (p >= end) {
            return SvgSuccess;
        }
        const char* word = p;
        while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '-')) {
            ++p;
        }
        const std::string_view keyword(word, static_cast<std::size_t>(p - word));
        if (keyword.size() > 31) {
            return SvgParseError;
        }
        p = skip_spaces(p, end);
        if (p >= end || *p != '(') {
            return SvgParseError;
        }
        ++p;
        double n[6] = {};
        int count = 0;
        for (;;) {
            p = skip_spaces(p, end);
            if (p >= end || !(is_digit(*p) || *p == '+' || *p == '-' || *p == '.')) {
                break;
            }
            if (count == 6) {
                return SvgParseError;
            }
            const char* after = read_number(p, end, n[count]);
            if (after == p) {
                break;
            }
            ++count;
            p = skip_spaces(after, end);
            if (p < end && *p == ',') {
                ++p;
            }
        }
        if (p >= end || *p != ')') {
            return SvgParseError;
        }
        ++p;
        constexpr double kDegrees = 3.14159265358979323846 / 180.0;
        SvgMatrix op;
        if (keyword == "matrix" && count == 6) {
            op = {n[0], n[1], n[2], n[3], n[4], n[5]};
        } else if (keyword == "translate" && (count == 1 || count == 2)) {
            op.e = n[0];
            op.f = count == 2 ? n[1] : 0.0;
        } else if (keyword == "scale" && (count == 1 || count == 2)) {
            op.a = n[0];
            op.d = count == 2 ? n[1] : n[0];
        } else if (keyword == "rotate" && count >= 1) {
            const double a = n[0] * kDegrees;
            op = {std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
            if (count == 3) {
                op = multiply(multiply(SvgMatrix{1, 0, 0, 1, n[1], n[2]}, op),
                              SvgMatrix{1, 0, 0, 1, -n[1], -n[2]});
            }
        } else if (keyword == "skewX" && count == 1) {
            op.c = std::tan(n[0] * kDegrees);
        } else if (keyword == "skewY" && count == 1) {
            op.b = std::tan(n[0] * kDegrees);
        } else {
            return SvgParseError;
        }
        out = multiply(out, op);
    }
}

void read_view_box(const char** attributes, SvgViewBox& out) {
    out = SvgViewBox{};
    const char* box = find_attribute(attributes, "viewBox");
    if (box == nullptr) {
        return;
    }
    double n[4] = {};
    const char* p = box;
    const char* end = box + std::strlen(box);
    for (double& v : n) {
        p = skip_separators(p, end);
        const char* after = read_number(p, end, v);
        if (after == p) {
            return;
        }
        p = after;
    }
    // A box without a positive finite size cannot map anything onto the viewport.
    if (!(n[2] > 0) || !(n[3] > 0) || !std::isfinite(n[0] + n[1] + n[2] + n[3])) {
        return;
    }
    out.x = n[0];
    out.y = n[1];
    out.width = n[2];
    out.height = n[3];
    out.aspect = 1;
    const char* aspect = find_attribute(attributes, "preserveAspectRatio");
    if (aspect != nullptr) {
        aspect = skip_spaces(aspect, aspect + std::strlen(aspect));
        if (std::strncmp(aspect, "none", 4) == 0) {
            out.aspect |= SvgViewBox::kAspectNone;
            return;
        }
    }
    if (aspect == nullptr || std::strlen(aspect) <= 7) {
        return;
    }
    static constexpr const char* kAlignments[] = {"xMinYMin", "xMidYMin", "xMaxYMin",
                                                  "xMinYMid", "xMidYMid", "xMaxYMid",
                                                  "xMinYMax", "xMidYMax", "xMaxYMax"};
    for (int i = 0; i < 9; ++i) {
        if (std::strncmp(aspect, kAlignments[i], 8) == 0) {
            out.aspect = static_cast<std::uint32_t>(i + 2);
        }
    }
    const char* rest = skip_spaces(aspect + 8, aspect + std::strlen(aspect));
    if (std::strncmp(rest, "meet", 4) == 0) {
        out.aspect = (out.aspect & ~SvgViewBox::kAspectSlice) | SvgViewBox::kAspectMeet;
    } else if (std::strncmp(rest, "slice", 5) == 0) {
        out.aspect = (out.aspect & ~SvgViewBox::kAspectMeet) | SvgViewBox::kAspectSlice;
    }
}

namespace {

struct Command {
    char letter;
    int count;
};

constexpr Command kCommands[] = {{'M', 2}, {'m', 2}, {'L', 2}, {'l', 2}, {'H', 1},
                                 {'h', 1}, {'V', 1}, {'v', 1}, {'C', 6}, {'c', 6},
                                 {'S', 4}, {'s', 4}, {'Q', 4}, {'q', 4}, {'T', 2},
                                 {'t', 2}, {'A', 7}, {'a', 7}, {'Z', 0}, {'z', 0}};

std::int32_t flag_value(double v) {
    if (v >= 2147483647.0) {
        return 2147483647;
    }
    if (v <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<std::int32_t>(v);
}

// One set of numbers of a command, turned into its absolute segment.
void apply_set(char letter, const double* v, bool first, SvgPathData& pd) {
    const bool relative = letter >= 'a' && letter <= 'z';
    const double ox = relative ? pd.currentX : 0.0;
    const double oy = relative ? pd.currentY : 0.0;
    double s[7];
    std::uint8_t op = SvgOpLine;
    switch (letter) {
        case 'M':
        case 'm':
            s[0] = v[0] + ox;
            s[1] = v[1] + oy;
            if (first) {
                op = SvgOpMove;
                pd.startX = s[0];
                pd.startY = s[1];
            }
            break;
        case 'L':
        case 'l':
            s[0] = v[0] + ox;
            s[1] = v[1] + oy;
            break;
        case 'H':
        case 'h':
            s[0] = v[0] + ox;
            s[1] = pd.currentY;
            break;
        case 'V':
        case 'v':
            s[0] = pd.currentX;
            s[1] = v[0] + oy;
            break;
        case 'C':
        case 'c':
            op = SvgOpCubic;
            for (int i = 0; i < 6; i += 2) {
                s[i] = v[i] + ox;
                s[i + 1] = v[i + 1] + oy;
            }
            break;
        case 'S':
        case 's':
            op = SvgOpCubic;
            s[0] = pd.lastOp == SvgOpCubic ? pd.cubicReflectX : pd.currentX;
            s[1] = pd.lastOp == SvgOpCubic ? pd.cubicReflectY : pd.currentY;
            for (int i = 0; i < 4; i += 2) {
                s[i + 2] = v[i] + ox;
                s[i + 3] = v[i + 1] + oy;
            }
            break;
        case 'Q':
        case 'q':
            op = SvgOpQuadratic;
            for (int i = 0; i < 4; i += 2) {
                s[i] = v[i] + ox;
                s[i + 1] = v[i + 1] + oy;
            }
            break;
        case 'T':
        case 't':
            op = SvgOpQuadratic;
            s[0] = pd.lastOp == SvgOpQuadratic ? pd.quadReflectX : pd.currentX;
            s[1] = pd.lastOp == SvgOpQuadratic ? pd.quadReflectY : pd.currentY;
            s[2] = v[0] + ox;
            s[3] = v[1] + oy;
            break;
        default:  // 'A', 'a'
            op = SvgOpArc;
            s[0] = v[0];
            s[1] = v[1];
            s[2] = v[2];
            s[3] = flag_value(v[3]);
            s[4] = flag_value(v[4]);
            s[5] = v[5] + ox;
            s[6] = v[6] + oy;
            break;
    }
    pd.add(op, s);
    const int n = path_op_arity(op);
    pd.currentX = s[n - 2];
    pd.currentY = s[n - 1];
    if (op == SvgOpCubic) {
        pd.cubicReflectX = 2 * s[4] - s[2];
        pd.cubicReflectY = 2 * s[5] - s[3];
    } else if (op == SvgOpQuadratic) {
        pd.quadReflectX = 2 * s[2] - s[0];
        pd.quadReflectY = 2 * s[3] - s[1];
    }
}

}  // namespace

int parse_path_data(std::string_view text, SvgPathData& pd) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        p = skip_spaces(p, end);
        if (p >= end) {
            return SvgSuccess;
        }
        const char letter = *p;
        int count = -1;
        for (const Command& c : kCommands) {
            if (c.letter == letter) {
                count = c.count;
            }
        }
        if (count < 0) {
            return SvgParseError;
        }
        ++p;
        if (count == 0) {
            pd.add(SvgOpClose, nullptr);
            pd.currentX = pd.startX;
            pd.currentY = pd.startY;
            continue;
        }
        for (bool first = true;; first = false) {
            double v[7];
            const char* q = p;
            int i = 0;
            for (; i < count; ++i) {
                q = skip_separators(q, end);
                if (q >= end) {
                    return SvgSuccess;  // the text ends inside a set: the set is dropped
                }
                const char* after = read_number(q, end, v[i]);
                if (after == q) {
                    break;
                }
                if (!std::isfinite(v[i])) {
                    return SvgParseError;
                }
                q = after;
            }
            p = q;
            if (i < count) {
                break;  // the character that is no number is the next command
            }
            apply_set(letter, v, first, pd);
        }
    }
}

int parse_points(std::string_view text, SvgPathData& pd, bool close) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (bool first = true;; first = false) {
        p = skip_separators(p, end);
        if (p >= end) {
            break;
        }
        double xy[2];
        for (int i = 0; i < 2; ++i) {
            p = skip_separators(p, end);
            const char* after = read_number(p, end, xy[i]);
            if (after == p || !std::isfinite(xy[i])) {
                return SvgParseError;
            }
            p = after;
        }
        if (first) {
            pd.add(SvgOpMove, xy);
            pd.startX = xy[0];
            pd.startY = xy[1];
        } else {
            pd.add(SvgOpLine, xy);
        }
        pd.currentX = xy[0];
        pd.currentY = xy[1];
    }
    if (close) {
        pd.add(SvgOpClose, nullptr);
        pd.currentX = pd.startX;
        pd.currentY = pd.startY;
    }
    return SvgSuccess;
}

}  // namespace qbsvgparser
