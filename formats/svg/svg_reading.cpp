// Reading SVG into the element tree: gzip input, expat handlers, element table, use references.
#include "formats/svg/svg_reading.h"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "formats/svg/svg_numbers.h"
#include "formats/svg/svg_style.h"
#include "platform/sys/text_case.h"

namespace qbsvgparser {

namespace {

constexpr int kBlockSize = 8192;
constexpr std::size_t kMaxElementName = 255;

using Handler = int (*)(SvgParseState&, const char**);

SvgParseState& state_of(void* user) {
    return *static_cast<SvgParseState*>(user);
}

void stop_at_bound(SvgParseState& st, const std::string& message, int status) {
    st.document->report(message);
    st.status = status;
    XML_StopParser(st.xmlParser, XML_FALSE);
}

SvgElement* ensure_root(SvgParseState& st);

// A new element hung into the tree before any attribute is read.
SvgElement* create_element(SvgParseState& st, int kind) {
    SvgDocument& doc = *st.document;
    if (doc.elementCount >= doc.limits.maxElements) {
        stop_at_bound(st,
                      "The SVG document has more than " + std::to_string(doc.limits.maxElements) +
                          " elements; the rest is not read.",
                      SvgParseError);
        return nullptr;
    }
    auto e = std::make_unique<SvgElement>();
    ++doc.elementCount;
    e->document = &doc;
    e->kind = kind;
    e->style.document = &doc;
    e->width.orientation = 0;
    e->height.orientation = 1;
    e->x.orientation = 0;
    e->y.orientation = 1;
    SvgElement* parent = st.frames.back().parent;
    SvgElement* raw = e.get();
    if (parent == nullptr && kind == SvgKindSvg && !doc.root) {
        apply_root_defaults(e->style);
        doc.root = std::move(e);
        return raw;
    }
    if (parent == nullptr) {
        parent = ensure_root(st);
        if (parent == nullptr) {
            return nullptr;
        }
    }
    e->parent = parent;
    parent->children.push_back(std::move(e));
    return raw;
}

// A document whose first element is not `svg` gets a root without a size to hold it.
SvgElement* ensure_root(SvgParseState& st) {
    SvgDocument& doc = *st.document;
    if (!doc.root) {
        auto root = std::make_unique<SvgElement>();
        ++doc.elementCount;
        root->document = &doc;
        root->kind = SvgKindSvg;
        root->style.document = &doc;
        root->height.orientation = 1;
        root->y.orientation = 1;
        apply_root_defaults(root->style);
        doc.root = std::move(root);
    }
    return doc.root.get();
}

// An element whose children attach to it while its frame is on top.
SvgElement* begin_group(SvgParseState& st, int kind) {
    SvgElement* e = create_element(st, kind);
    if (e != nullptr) {
        st.frames.back().parent = e;
    }
    return e;
}

void set_radial_defaults(SvgGradient& g) {
    g.type = SvgGradient::kRadial;
    g.x1 = {50, SvgUnitPercent, 0};
    g.y1 = {50, SvgUnitPercent, 1};
    g.x2 = {50, SvgUnitPercent, 0};
    g.y2 = {50, SvgUnitPercent, 0};
    g.fy = {50, SvgUnitPercent, 1};
}

// One length of the geometry: the attribute, else a same-type reference's value, else `fallback`.
void read_gradient_length(const char** atts, const char* name, const char* fallback,
                          int orientation, const SvgLength* inherited, SvgLength& out) {
    if (read_length_attribute(atts, name, fallback, orientation, out) == SvgAttributeAbsent &&
        inherited != nullptr) {
        out = *inherited;
    }
}

// 4 for a units or spread text outside its list; the attributes after it are not read.
int read_gradient_attributes(SvgParseState& st, SvgGradient& g, const char** atts) {
    const SvgGradient* reference = nullptr;
    const char* href = find_attribute(atts, "xlink:href");
    if (href != nullptr && href[0] != 0) {
        const SvgElement* target = st.document->ids.find(href + 1);
        if (target != nullptr && target->kind == SvgKindGradient && target->gradient) {
            reference = target->gradient.get();
            const std::int32_t type = g.type;
            const SvgGradient own = g;
            g = *reference;
            if (reference->type != type) {
                g.type = own.type;
                g.x1 = own.x1;
                g.y1 = own.y1;
                g.x2 = own.x2;
                g.y2 = own.y2;
                g.fy = own.fy;
            }
        }
    }
    if (const char* units = find_attribute(atts, "gradientUnits")) {
        if (std::strcmp(units, "userSpaceOnUse") == 0) {
            g.units = 0;
        } else if (std::strcmp(units, "objectBoundingBox") == 0) {
            g.units = 1;
        } else {
            return SvgInvalidValue;
        }
    }
    if (const char* transform = find_attribute(atts, "gradientTransform")) {
        g.transform = SvgMatrix{};
        parse_transform(transform, g.transform);
    }
    if (const char* spread = find_attribute(atts, "spreadMethod")) {
        if (std::strcmp(spread, "pad") == 0) {
            g.spread = 0;
        } else if (std::strcmp(spread, "repeat") == 0) {
            g.spread = 1;
        } else if (std::strcmp(spread, "reflect") == 0) {
            g.spread = 2;
        } else {
            return SvgInvalidValue;
        }
    }
    const SvgGradient* same =
        reference != nullptr && reference->type == g.type ? reference : nullptr;
    if (g.type == SvgGradient::kRadial) {
        read_gradient_length(atts, "cx", "50%", 0, same ? &same->x1 : nullptr, g.x1);
        read_gradient_length(atts, "cy", "50%", 1, same ? &same->y1 : nullptr, g.y1);
        read_gradient_length(atts, "r", "50%", 0, same ? &same->x2 : nullptr, g.x2);
        const SvgLength cx{g.x1.value, g.x1.unit, 0};
        const SvgLength cy{g.y1.value, g.y1.unit, 1};
        if (read_length_attribute(atts, "fx", "50%", 0, g.y2) == SvgAttributeAbsent) {
            g.y2 = cx;
        }
        if (read_length_attribute(atts, "fy", "50%", 1, g.fy) == SvgAttributeAbsent) {
            g.fy = cy;
        }
    } else {
        read_gradient_length(atts, "x1", "0%", 0, same ? &same->x1 : nullptr, g.x1);
        read_gradient_length(atts, "y1", "0%", 1, same ? &same->y1 : nullptr, g.y1);
        read_gradient_length(atts, "x2", "100%", 0, same ? &same->x2 : nullptr, g.x2);
        read_gradient_length(atts, "y2", "0%", 1, same ? &same->y2 : nullptr, g.y2);
    }
    return SvgSuccess;
}

bool is_list_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The items of a list separated by white space or commas (`commas`), empty ones left out.
std::vector<std::string_view> list_items(std::string_view text, bool commas) {
    std::vector<std::string_view> items;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (is_list_space(text[i]) || (commas && text[i] == ','))) {
            ++i;
        }
        std::size_t end = i;
        while (end < text.size() && !is_list_space(text[end]) && !(commas && text[end] == ',')) {
            ++end;
        }
        if (end > i) {
            items.push_back(text.substr(i, end - i));
        }
        i = end;
    }
    return items;
}

// The SVG 1.1 features whose content this reader imports.
bool supported_feature(std::string_view uri) {
    static constexpr std::string_view kPrefix = "http://www.w3.org/TR/SVG11/feature#";
    static constexpr std::string_view kFeatures[] = {"SVG-static",
                                                     "CoreAttribute",
                                                     "Structure",
                                                     "BasicStructure",
                                                     "ContainerAttribute",
                                                     "ConditionalProcessing",
                                                     "Image",
                                                     "Style",
                                                     "Shape",
                                                     "BasicText",
                                                     "PaintAttribute",
                                                     "BasicPaintAttribute",
                                                     "OpacityAttribute",
                                                     "GraphicsAttribute",
                                                     "BasicGraphicsAttribute",
                                                     "Marker",
                                                     "Gradient",
                                                     "Pattern",
                                                     "Clip",
                                                     "BasicClip",
                                                     "Mask",
                                                     "XlinkAttribute"};
    if (uri.substr(0, kPrefix.size()) != kPrefix) {
        return false;
    }
    for (std::string_view feature : kFeatures) {
        if (uri.substr(kPrefix.size()) == feature) {
            return true;
        }
    }
    return false;
}

// A language tag matches the user's language when it equals it or the user's primary language,
// or when the user's language is its prefix up to a "-".
bool language_matches(std::string_view tag, std::string_view user) {
    const std::string_view primary = user.substr(0, user.find('-'));
    for (std::string_view mine : {user, primary}) {
        if (mine.empty()) {
            continue;
        }
        if (tarnix::platform::equal_ignoring_ascii_case(tag, mine) ||
            (tag.size() > mine.size() && tag[mine.size()] == '-' &&
             tarnix::platform::equal_ignoring_ascii_case(tag.substr(0, mine.size()), mine))) {
            return true;
        }
    }
    return false;
}

// The conditional processing attributes of a switch child: every feature supported, no
// extension asked for (the reader knows none), one of the languages the user's; an attribute
// present but empty is false.
bool conditions_hold(const SvgDocument& doc, const char** atts) {
    if (const char* features = find_attribute(atts, "requiredFeatures")) {
        const auto items = list_items(features, false);
        if (items.empty()) {
            return false;
        }
        for (std::string_view item : items) {
            if (!supported_feature(item)) {
                return false;
            }
        }
    }
    if (find_attribute(atts, "requiredExtensions") != nullptr) {
        return false;
    }
    if (const char* languages = find_attribute(atts, "systemLanguage")) {
        bool any = false;
        for (std::string_view tag : list_items(languages, true)) {
            any = any || language_matches(tag, doc.language);
        }
        if (!any) {
            return false;
        }
    }
    return true;
}

// The outermost svg's `dpi` under the prefix it binds to the program's namespace. The reader
// keeps prefixes as written, so the binding is looked up here; 1 to 10000 units per inch.
void read_program_dpi(SvgDocument& doc, const char** atts) {
    std::string prefix;
    for (const char** a = atts; a != nullptr && a[0] != nullptr && a[1] != nullptr; a += 2) {
        if (std::strncmp(a[0], "xmlns:", 6) == 0 && std::strcmp(a[1], kProgramNamespace) == 0) {
            prefix = a[0] + 6;
            break;
        }
    }
    if (prefix.empty()) {
        return;
    }
    const char* text = find_attribute(atts, (prefix + ":dpi").c_str());
    if (text == nullptr) {
        return;
    }
    const char* end = text + std::strlen(text);
    while (text < end && is_svg_space(*text)) {
        ++text;
    }
    double value = 0;
    const char* after = read_number(text, end, value);
    if (after != text && std::isfinite(value) && value >= 1 && value <= 10000) {
        doc.programUnitsPerInch = value;
    }
}

int start_svg(SvgParseState& st, const char** atts) {
    const bool outermost = st.document != nullptr && !st.document->root;
    st.created = begin_group(st, SvgKindSvg);
    if (st.created == nullptr) {
        return SvgNoMemory;
    }
    if (outermost && st.created == st.document->root.get()) {
        read_program_dpi(*st.document, atts);
    }
    return SvgSuccess;
}

// An element of the kind that holds children (a group) or none; nothing read from its attributes.
template <int Kind>
int start_group(SvgParseState& st, const char**) {
    return (st.created = begin_group(st, Kind)) ? SvgSuccess : SvgNoMemory;
}
template <int Kind>
int start_element(SvgParseState& st, const char**) {
    return (st.created = create_element(st, Kind)) ? SvgSuccess : SvgNoMemory;
}

// A span joins the enclosing text's chunks, however deeply spans nest.
int start_tspan(SvgParseState& st, const char**) {
    SvgElement* text = st.frames.back().parent;
    if (text != nullptr && text->kind == SvgKindTspan) {
        text = text->parent;
    }
    if (text == nullptr || text->kind != SvgKindText) {
        return SvgParseError;
    }
    st.frames.back().parent = text;
    return start_group<SvgKindTspan>(st, nullptr);
}

int start_path(SvgParseState& st, const char**) {
    st.created = create_element(st, SvgKindPath);
    if (st.created == nullptr) {
        return SvgNoMemory;
    }
    st.created->path = std::make_unique<SvgPathData>();
    return SvgSuccess;
}

int start_points(SvgParseState& st, const char** atts, bool close) {
    const char* points = find_attribute(atts, "points");
    if (points == nullptr) {
        return SvgParseError;
    }
    if (const int code = start_path(st, atts); code != SvgSuccess) {
        return code;
    }
    st.created->path->read = true;
    return parse_points(points, *st.created->path, close);
}
int start_polygon(SvgParseState& st, const char** atts) {
    return start_points(st, atts, true);
}
int start_polyline(SvgParseState& st, const char** atts) {
    return start_points(st, atts, false);
}

// One length attribute: its default and its axis (0 across, 1 down).
struct LengthAttribute {
    const char* name;
    const char* fallback;
    int axis;
};

// The attributes in order into out[0], out[1], ...; an absent one keeps its default.
template <std::size_t N>
void read_lengths(const char** atts, const LengthAttribute (&table)[N], SvgLength* out) {
    for (std::size_t i = 0; i < N; ++i) {
        read_length_attribute(atts, table[i].name, table[i].fallback, table[i].axis, out[i]);
    }
}

void read_box(const char** atts, SvgLength& x, SvgLength& y, SvgLength& width, SvgLength& height) {
    read_length_attribute(atts, "x", "0", 0, x);
    read_length_attribute(atts, "y", "0", 1, y);
    read_length_attribute(atts, "width", "0", 0, width);
    read_length_attribute(atts, "height", "0", 1, height);
}

// "xlink:href", else "href"; null when neither is given.
const char* find_href(const char** atts) {
    const char* href = find_attribute(atts, "xlink:href");
    return href != nullptr ? href : find_attribute(atts, "href");
}

constexpr LengthAttribute kLineLengths[] = {
    {"x1", "0", 0}, {"y1", "0", 1}, {"x2", "0", 0}, {"y2", "0", 1}};
constexpr LengthAttribute kCircleLengths[] = {
    {"cx", "0", 0}, {"cy", "0", 1}, {"r", "100%", 0}, {"r", "100%", 1}};
constexpr LengthAttribute kEllipseLengths[] = {
    {"cx", "0", 0}, {"cy", "0", 1}, {"rx", "100%", 0}, {"ry", "100%", 1}};

int start_line(SvgParseState& st, const char** atts) {
    if ((st.created = create_element(st, SvgKindLine)) == nullptr) {
        return SvgNoMemory;
    }
    SvgLength* s = st.created->shape;
    read_lengths(atts, kLineLengths, s);
    return SvgSuccess;
}

int start_rect(SvgParseState& st, const char** atts) {
    if ((st.created = create_element(st, SvgKindRect)) == nullptr) {
        return SvgNoMemory;
    }
    SvgLength* s = st.created->shape;
    read_box(atts, s[0], s[1], s[2], s[3]);
    const bool rx = read_length_attribute(atts, "rx", "0", 0, s[4]) == SvgSuccess;
    const bool ry = read_length_attribute(atts, "ry", "0", 1, s[5]) == SvgSuccess;
    if (rx && !ry) {
        s[5] = {s[4].value, s[4].unit, 1};
    } else if (ry && !rx) {
        s[4] = {s[5].value, s[5].unit, 0};
    }
    return SvgSuccess;
}

int start_circle(SvgParseState& st, const char** atts) {
    if ((st.created = create_element(st, SvgKindCircle)) == nullptr) {
        return SvgNoMemory;
    }
    SvgLength* s = st.created->shape;
    read_lengths(atts, kCircleLengths, s);
    return s[2].value < 0 ? SvgParseError : SvgSuccess;
}

int start_ellipse(SvgParseState& st, const char** atts) {
    if ((st.created = create_element(st, SvgKindEllipse)) == nullptr) {
        return SvgNoMemory;
    }
    SvgLength* s = st.created->shape;
    read_lengths(atts, kEllipseLengths, s);
    return s[2].value < 0 || s[3].value < 0 ? SvgParseError : SvgSuccess;
}

// A `style` element; its text is captured as a plain sheet when it is CSS.
int start_style(SvgParseState& st, const char** atts) {
    if ((st.created = begin_group(st, SvgKindStyle)) == nullptr) {
        return SvgNoMemory;
    }
    const char* type = find_attribute(atts, "type");
    if (type == nullptr || std::strcmp(type, "text/css") == 0) {
        st.styleTextMode = 2;
        st.document->elementStyleSheet.clear_text();
    }
    return SvgSuccess;
}

SvgElement* begin_gradient(SvgParseState& st, std::int32_t type) {
    SvgElement* e = begin_group(st, SvgKindGradient);
    if (e != nullptr) {
        e->gradient = std::make_unique<SvgGradient>();
        if (type == SvgGradient::kRadial) {
            set_radial_defaults(*e->gradient);
        }
    }
    return e;
}

template <std::int32_t Type>
int start_gradient(SvgParseState& st, const char**) {
    return (st.created = begin_gradient(st, Type)) ? SvgSuccess : SvgNoMemory;
}

// A stop adds to the enclosing gradient and makes no element of its own.
int start_stop(SvgParseState& st, const char** atts) {
    SvgElement* parent = st.frames.back().parent;
    if (parent == nullptr || parent->kind != SvgKindGradient || !parent->gradient) {
        return SvgParseError;
    }
    SvgDocument& doc = *st.document;
    std::vector<SvgGradientStop>& stops = parent->gradient->stops;
    if (stops.size() >= doc.limits.maxGradientStops) {
        if (!parent->gradient->stopsCut) {
            parent->gradient->stopsCut = true;
            doc.report("A gradient has more than " + std::to_string(doc.limits.maxGradientStops) +
                       " stops; the rest are left out.");
        }
        return SvgNotRendered;
    }
    SvgStyle style;
    style.document = &doc;
    apply_style_attributes(style, atts);
    SvgGradientStop stop;
    stop.color = style.has(SvgStyleColor) ? style.color : SvgColor{};
    stop.opacity = style.opacity;
    if (const char* offset = find_attribute(atts, "offset")) {
        read_number(offset, offset + std::strlen(offset), stop.offset);
    }
    if (const char* opacity = find_attribute(atts, "stop-opacity")) {
        read_number(opacity, opacity + std::strlen(opacity), stop.opacity);
    }
    if (const char* color = find_attribute(atts, "stop-color")) {
        parse_svg_color(color, stop.color);
    }
    if (stop.color.isCurrentColor != 0) {
        // The gradient's own colour; black when it sets none.
        stop.color = parent->style.has(SvgStyleColor) && parent->style.color.isCurrentColor == 0
                         ? parent->style.color
                         : SvgColor{};
    }
    stops.push_back(stop);
    return SvgNotRendered;
}

// An image keeps x, y, width and height in its shape lengths and its first href; a negative size
// renders nothing.
int start_image(SvgParseState& st, const char** atts) {
    if ((st.created = create_element(st, SvgKindImage)) == nullptr) {
        return SvgNoMemory;
    }
    SvgLength* s = st.created->shape;
    read_box(atts, s[0], s[1], s[2], s[3]);
    const char* href = find_href(atts);
    st.created->href = std::make_unique<std::string>(href != nullptr ? href : "");
    if (s[2].value < 0 || s[3].value < 0) {
        st.created->href->clear();
        return SvgParseError;
    }
    return SvgSuccess;
}

// A pattern takes its children as its content; it is only rendered through the elements it
// fills. A units value outside its list stops the attributes after it.
int start_pattern(SvgParseState& st, const char** atts) {
    if ((st.created = begin_group(st, SvgKindPattern)) == nullptr) {
        return SvgNoMemory;
    }
    auto pattern = std::make_unique<SvgPattern>();
    SvgPattern& p = *pattern;
    st.created->pattern = std::move(pattern);
    const auto units = [atts, &p](const char* name, std::int32_t& out, std::uint32_t bit) {
        const char* value = find_attribute(atts, name);
        if (value == nullptr) {
            return true;
        }
        if (std::strcmp(value, "userSpaceOnUse") == 0) {
            out = 0;
        } else if (std::strcmp(value, "objectBoundingBox") == 0) {
            out = 1;
        } else {
            return false;
        }
        p.given |= bit;
        return true;
    };
    if (!units("patternUnits", p.units, SvgPattern::kGivenUnits) ||
        !units("patternContentUnits", p.contentUnits, SvgPattern::kGivenContentUnits)) {
        return SvgSuccess;
    }
    const auto length = [atts, &p](const char* name, int axis, SvgLength& out, std::uint32_t bit) {
        if (read_length_attribute(atts, name, "0", axis, out) != SvgAttributeAbsent) {
            p.given |= bit;
        }
    };
    length("x", 0, p.x, SvgPattern::kGivenX);
    length("y", 1, p.y, SvgPattern::kGivenY);
    length("width", 0, p.width, SvgPattern::kGivenWidth);
    length("height", 1, p.height, SvgPattern::kGivenHeight);
    read_view_box(atts, p.viewBox);
    if (p.viewBox.present()) {
        p.given |= SvgPattern::kGivenViewBox;
    }
    if (const char* transform = find_attribute(atts, "patternTransform")) {
        p.given |= SvgPattern::kGivenTransform;
        if (parse_transform(transform, p.transform) != SvgSuccess) {
            p.transform = SvgMatrix{};
        }
    }
    if (const char* href = find_href(atts)) {
        p.href = href;
    }
    return SvgSuccess;
}

struct Row {
    const char* name;
    Handler start;  // null: not read yet, skipped with its content
};

constexpr Row kRows[] = {
    {"a", start_group<SvgKindGroup>},
    {"svg", start_svg},
    {"g", start_group<SvgKindGroup>},
    {"path", start_path},
    {"line", start_line},
    {"rect", start_rect},
    {"circle", start_circle},
    {"ellipse", start_ellipse},
    {"defs", start_group<SvgKindDefs>},
    {"use", start_element<SvgKindUse>},
    {"symbol", start_group<SvgKindSymbol>},
    {"polygon", start_polygon},
    {"polyline", start_polyline},
    {"text", start_group<SvgKindText>},
    {"image", start_image},
    {"linearGradient", start_gradient<SvgGradient::kLinear>},
    {"radialGradient", start_gradient<SvgGradient::kRadial>},
    {"stop", start_stop},
    {"pattern", start_pattern},
    {"switch", start_group<SvgKindGroup>},
    {"clipPath", start_group<SvgKindClipPath>},
    {"mask", start_group<SvgKindMask>},
    {"marker", start_element<SvgKindMarker>},
    {"style", start_style},
    {"tspan", start_tspan},
};

bool is_ancestor(const SvgElement* candidate, const SvgElement* e) {
    for (const SvgElement* p = e->parent; p != nullptr; p = p->parent) {
        if (p == candidate) {
            return true;
        }
    }
    return false;
}

// The whole input once more into the second-pass document, for references to later elements.
int second_reading(SvgDocument& doc) {
    if (!doc.secondPass || doc.secondPassDone) {
        return doc.secondPassDone ? SvgSuccess : SvgFileNotFound;
    }
    doc.secondPassDone = true;
    if (doc.sourceFd >= 0) {
        const off_t position = ::lseek(doc.sourceFd, 0, SEEK_CUR);
        const int status = read_svg_file(*doc.secondPass, doc.sourceFd);
        ::lseek(doc.sourceFd, position, SEEK_SET);
        return status;
    }
    if (doc.sourceData != nullptr) {
        return read_svg_memory(*doc.secondPass, doc.sourceData, doc.sourceLength);
    }
    return SvgFileNotFound;
}

void read_use_reference(SvgParseState& st, SvgElement& use, const char** atts) {
    const char* href = find_attribute(atts, "xlink:href");
    const std::string_view reference = href != nullptr && href[0] != 0 ? href + 1 : "";
    SvgDocument& doc = *st.document;
    SvgElement* target = doc.ids.find(reference);
    if (target == nullptr) {
        const bool first = !doc.secondPassDone;
        const int status = second_reading(doc);
        if (first && doc.secondPass) {
            for (const std::string& m : doc.secondPass->cuts) {
                doc.report(m);
            }
        }
        if (status == SvgSuccess && doc.secondPass) {
            target = doc.secondPass->ids.find(reference);
        }
    }
    if (target == nullptr) {
        return;
    }
    if (target == &use || is_ancestor(target, &use)) {
        doc.report("A use element names its own ancestor; it renders nothing.");
        return;
    }
    read_length_attribute(atts, "width", "100%", 0, use.width);
    read_length_attribute(atts, "height", "100%", 1, use.height);
    read_length_attribute(atts, "x", "0", 0, use.x);
    read_length_attribute(atts, "y", "0", 1, use.y);
    use.useTarget = target;
}

std::unique_ptr<std::string> text_of(const char** atts, const char* name) {
    const char* value = find_attribute(atts, name);
    return value != nullptr ? std::make_unique<std::string>(value) : nullptr;
}

int read_common_attributes(SvgParseState& st, SvgElement& e, const char** atts) {
    int status = SvgSuccess;
    if (const char* transform = find_attribute(atts, "transform")) {
        status = parse_transform(transform, e.transform);
    }
    if (status == SvgSuccess) {
        status = apply_style_attributes(e.style, atts);
    }
    if (status != SvgSuccess) {
        return status;
    }
    e.id = text_of(atts, "id");
    e.dataName = text_of(atts, "data-name");
    e.className = text_of(atts, "class");
    switch (e.kind) {
        case SvgKindSvg:
        case SvgKindSymbol:
            read_length_attribute(atts, "width", "100%", 0, e.width);
            read_length_attribute(atts, "height", "100%", 1, e.height);
            read_length_attribute(atts, "x", "0", 0, e.x);
            read_length_attribute(atts, "y", "0", 1, e.y);
            read_view_box(atts, e.viewBox);
            break;
        case SvgKindUse:
            read_use_reference(st, e, atts);
            break;
        case SvgKindGradient:
            return read_gradient_attributes(st, *e.gradient, atts);
        case SvgKindText:
            read_length_attribute(atts, "x", "0", 0, e.x);
            read_length_attribute(atts, "y", "0", 1, e.y);
            break;
        case SvgKindTspan:
            if (read_length_attribute(atts, "x", "0", 0, e.x) == SvgSuccess) {
                e.positionFlags |= 1;
            }
            if (read_length_attribute(atts, "y", "0", 1, e.y) == SvgSuccess) {
                e.positionFlags |= 2;
            }
            break;
        case SvgKindPath:
            if (!e.path->read) {
                const char* d = find_attribute(atts, "d");
                if (d == nullptr) {
                    return SvgParseError;
                }
                e.path->read = true;
                return parse_path_data(d, *e.path);
            }
            break;
        default:
            break;
    }
    return SvgSuccess;
}

void XMLCALL on_start(void* user, const XML_Char* name, const XML_Char** atts) {
    SvgParseState& st = state_of(user);
    st.openChunk = nullptr;
    if (++st.depth > st.document->limits.maxNesting) {
        stop_at_bound(st,
                      "SVG elements nest deeper than " +
                          std::to_string(st.document->limits.maxNesting) +
                          " levels; the rest is not read.",
                      SvgParseError);
        return;
    }
    const std::size_t length = std::strlen(name);
    st.elementName.assign(name, std::min(length, kMaxElementName));
    if (st.skipDepth != 0) {
        ++st.skipDepth;
        return;
    }
    if (!st.frames.empty() && st.frames.back().isSwitch) {
        SvgParseFrame& owner = st.frames.back();
        if (owner.switchChose || !conditions_hold(*st.document, atts)) {
            st.skipDepth = 1;
            return;
        }
        owner.switchChose = true;
    }
    int row = -1;
    if (length <= kMaxElementName) {
        for (int i = 0; i < static_cast<int>(sizeof kRows / sizeof kRows[0]); ++i) {
            if (std::strcmp(kRows[i].name, name) == 0 && kRows[i].start != nullptr) {
                row = i;
            }
        }
    }
    if (row < 0) {
        st.skipDepth = 1;
        return;
    }
    SvgParseFrame frame = st.frames.empty() ? SvgParseFrame{} : st.frames.back();
    frame.row = row;
    frame.isSwitch = std::strcmp(kRows[row].name, "switch") == 0;
    frame.switchChose = false;
    st.frames.push_back(frame);
    st.created = nullptr;
    int status = kRows[row].start(st, atts);
    SvgElement* e = st.created;
    if (status == SvgNotRendered) {
        st.status = SvgSuccess;
        return;
    }
    if (status != SvgSuccess || e == nullptr) {
        if (st.status == SvgSuccess) {
            st.status = status;
        }
        return;
    }
    status = read_common_attributes(st, *e, atts);
    if (status != SvgSuccess) {
        st.status = status;
        return;
    }
    st.status = SvgSuccess;
    if (e->id) {
        st.document->ids.add(*e->id, e);
    }
}

void report_cut(SvgDocument& doc, const std::string& cut) {
    if (!cut.empty()) {
        doc.report(cut);
    }
}

void XMLCALL on_end(void* user, const XML_Char*) {
    SvgParseState& st = state_of(user);
    st.openChunk = nullptr;
    --st.depth;
    if (st.skipDepth != 0) {
        --st.skipDepth;
        return;
    }
    if (st.styleTextMode == 2) {
        SvgDocument& doc = *st.document;
        std::string cut;
        parse_plain_style_sheet(doc.elementStyleSheet, doc.elementStyleSheet.text(), doc.limits,
                                cut);
        report_cut(doc, cut);
        doc.elementStyleSheet.clear_text();
        st.styleTextMode = 0;
    }
    if (!st.frames.empty()) {
        st.frames.pop_back();
    }
    st.status = SvgSuccess;
}

// Runs of spaces and tabs become one space; line feeds are dropped.
std::string normalised_text(const XML_Char* text, int length) {
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n') {
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (out.empty() || out.back() != ' ') {
                out += ' ';
            }
            continue;
        }
        out += c;
    }
    return out;
}

// Character data of a text element becomes a chunk of its own; a span's is added to its text.
void text_characters(SvgParseState& st, SvgElement& owner, const XML_Char* text, int length) {
    SvgDocument& doc = *st.document;
    std::string bytes = normalised_text(text, length);
    if (st.textBytes + bytes.size() > doc.limits.maxTextBytes) {
        if (!st.textCut) {
            st.textCut = true;
            doc.report("The SVG text is longer than " + std::to_string(doc.limits.maxTextBytes) +
                       " bytes; the rest of it is left out.");
        }
        return;
    }
    st.textBytes += bytes.size();
    SvgElement* chunk = &owner;
    if (owner.kind == SvgKindText && st.openChunk != nullptr) {
        // The parser may hand one run of text over in pieces (at line ends, for one).
        chunk = st.openChunk;
    } else if (owner.kind == SvgKindText) {
        st.frames.back().parent = &owner;
        chunk = create_element(st, SvgKindTspan);
        if (chunk == nullptr) {
            return;
        }
        st.openChunk = chunk;
    }
    if (!chunk->text) {
        chunk->text = std::make_unique<std::string>();
    }
    chunk->text->append(bytes);
}

void XMLCALL on_characters(void* user, const XML_Char* text, int length) {
    SvgParseState& st = state_of(user);
    SvgDocument& doc = *st.document;
    if (st.skipDepth == 0 && st.styleTextMode == 0 && length > 0 && !st.frames.empty()) {
        SvgElement* owner = st.frames.back().parent;
        if (owner != nullptr && (owner->kind == SvgKindText || owner->kind == SvgKindTspan)) {
            text_characters(st, *owner, text, length);
            return;
        }
    }
    SvgStyleSheet* sheet = st.styleTextMode == 2   ? &doc.elementStyleSheet
                           : st.styleTextMode == 1 ? doc.cdataStyleSheet.get()
                                                   : nullptr;
    if (sheet == nullptr || length <= 0) {
        return;
    }
    if (!sheet->append_text(normalised_text(text, length), doc.limits)) {
        doc.report("A style sheet is longer than " + std::to_string(doc.limits.maxStyleTextBytes) +
                   " bytes; the rest of it is not read.");
    }
}

bool is_style_name(const std::string& name) {
    static constexpr char kStyle[] = "style";
    if (name.size() != sizeof kStyle - 1) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
        if (c != kStyle[i]) {
            return false;
        }
    }
    return true;
}

void XMLCALL on_cdata_start(void* user) {
    SvgParseState& st = state_of(user);
    if (!is_style_name(st.elementName)) {
        return;
    }
    SvgDocument& doc = *st.document;
    if (!doc.cdataStyleSheet) {
        doc.cdataStyleSheet = std::make_unique<SvgStyleSheet>();
    }
    doc.cdataStyleSheet->clear_text();
    st.styleTextMode = 1;
}

void XMLCALL on_cdata_end(void* user) {
    SvgParseState& st = state_of(user);
    if (st.styleTextMode != 1) {
        return;
    }
    SvgDocument& doc = *st.document;
    std::string cut;
    parse_cdata_style_sheet(*doc.cdataStyleSheet, doc.cdataStyleSheet->text(), doc.limits, cut);
    report_cut(doc, cut);
    doc.cdataStyleSheet->clear_text();
    st.styleTextMode = 0;
}

void XMLCALL on_entity_declaration(void* user, const XML_Char*, int, const XML_Char*, int,
                                   const XML_Char*, const XML_Char*, const XML_Char*,
                                   const XML_Char*) {
    SvgParseState& st = state_of(user);
    if (++st.entityCount > st.document->limits.maxEntities) {
        stop_at_bound(st,
                      "The SVG document declares more than " +
                          std::to_string(st.document->limits.maxEntities) +
                          " entities; it is not read further.",
                      SvgParseError);
    }
}

int begin_reading(SvgParseState& st) {
    st.status = SvgSuccess;
    st.xmlParser = XML_ParserCreate(nullptr);
    if (st.xmlParser == nullptr) {
        st.status = SvgNoMemory;
        return st.status;
    }
    XML_SetUserData(st.xmlParser, &st);
    XML_SetElementHandler(st.xmlParser, on_start, on_end);
    XML_SetCharacterDataHandler(st.xmlParser, on_characters);
    XML_SetCdataSectionHandler(st.xmlParser, on_cdata_start, on_cdata_end);
    // Internal entity declarations are allowed (drawing programs declare their namespaces
    // there); nothing external is ever loaded and expat's amplification limits stay on.
    XML_SetParamEntityParsing(st.xmlParser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetEntityDeclHandler(st.xmlParser, on_entity_declaration);
    return st.status;
}

int end_reading(SvgParseState& st) {
    if (st.xmlParser == nullptr) {
        return SvgInvalidCall;
    }
    if (XML_Parse(st.xmlParser, "", 0, XML_TRUE) == XML_STATUS_ERROR && st.status == SvgSuccess) {
        st.status = SvgParseError;
    }
    XML_ParserFree(st.xmlParser);
    st.xmlParser = nullptr;
    return st.status;
}

void parse_block(SvgParseState& st, const char* bytes, int length) {
    if (XML_Parse(st.xmlParser, bytes, length, XML_FALSE) == XML_STATUS_ERROR &&
        st.status == SvgSuccess) {
        st.status = SvgParseError;
    }
}

void free_parser(SvgParseState& st) {
    if (st.xmlParser != nullptr) {
        XML_ParserFree(st.xmlParser);
        st.xmlParser = nullptr;
    }
}

// Drawing programs write these namespace entities without declaring them; only the first block
// is mended, as files that need it put them in the root's start tag.
void mend_namespace_entities(char* block, int length) {
    static constexpr std::string_view kTexts[] = {"xmlns:x=\"&ns_extend;\"", "xmlns:i=\"&ns_ai;\"",
                                                  "xmlns:graph=\"&ns_graphs;\""};
    const std::string_view data(block, static_cast<std::size_t>(length));
    for (const std::string_view text : kTexts) {
        const std::size_t at = data.find(text);
        if (at != std::string_view::npos) {
            block[at + text.find('&')] = '1';
        }
    }
}

}  // namespace

int read_svg_file(SvgDocument& doc, int fd) {
    SvgParseState& st = doc.state;
    struct stat info {};
    const std::uint64_t stored =
        ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    ::lseek(fd, 0, SEEK_SET);
    const int copy = ::dup(fd);
    if (copy < 0) {
        return errno == ENOENT ? SvgFileNotFound : errno == ENOMEM ? SvgNoMemory : SvgIoError;
    }
    gzFile gz = ::gzdopen(copy, "rb");
    if (gz == nullptr) {
        ::close(copy);
        return SvgNoMemory;
    }
    if (doc.secondPass) {
        doc.sourceFd = fd;
    }
    if (begin_reading(st) != SvgSuccess) {
        ::gzclose(gz);
        return st.status;
    }
    char block[kBlockSize];
    std::uint64_t total = 0;
    while (st.status == SvgSuccess) {
        if (::gzeof(gz)) {
            end_reading(st);
            break;
        }
        const int n = ::gzread(gz, block, kBlockSize);
        if (n < 0 || (n == 0 && !::gzeof(gz))) {
            st.status = SvgIoError;
            break;
        }
        if (total < kBlockSize) {
            mend_namespace_entities(block, n);
        }
        total += static_cast<std::uint64_t>(n);
        const SvgLimits& limits = doc.limits;
        if (total > limits.maxInputBytes) {
            doc.report("The SVG input is larger than " + std::to_string(limits.maxInputBytes) +
                       " bytes once decompressed; the rest is not read.");
            st.status = SvgNoMemory;
            break;
        }
        if (total > limits.ratioFreeBytes && total > stored * limits.maxExpansionRatio) {
            doc.report("The SVG input expands to more than " +
                       std::to_string(limits.maxExpansionRatio) +
                       " times its compressed size; the rest is not read.");
            st.status = SvgNoMemory;
            break;
        }
        parse_block(st, block, n);
    }
    ::gzclose(gz);
    free_parser(st);
    return st.status;
}

int read_svg_memory(SvgDocument& doc, const std::uint8_t* data, std::int32_t length) {
    SvgParseState& st = doc.state;
    if (doc.secondPass) {
        doc.sourceData = data;
        doc.sourceLength = length;
    }
    if (length < 0 || static_cast<std::uint64_t>(length) > doc.limits.maxInputBytes) {
        doc.report("The SVG input is larger than " + std::to_string(doc.limits.maxInputBytes) +
                   " bytes; it is not read.");
        st.status = SvgNoMemory;
        return st.status;
    }
    if (begin_reading(st) != SvgSuccess) {
        return st.status;
    }
    parse_block(st, reinterpret_cast<const char*>(data), length);
    if (st.status == SvgSuccess) {
        end_reading(st);
    }
    free_parser(st);
    return st.status;
}

}  // namespace qbsvgparser
