// Legacy project elements written as text from their element tables, for the legacy readers'
// tests: attributes in the order given, "outlines" from contours of (x0, y0, kind) points, the
// version-1 file frame around a page (the wrapper, "korrand" and "cricut_data"), and the
// version-2 frame with its two document layouts, layers, folders and groups, and the version-3
// frame with "vemo3_data", page tiles, object attributes and "gradient_fill".
#pragma once

#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_reader.h"
#include "formats/project/plyx_path_data.h"

namespace tarnix::test {

struct LegacyAttr {
    std::string name;
    std::string value;
};

struct LegacyPt {
    double x0;
    double y0;
    const char* kind;  // "l", "c" or "co"
};

struct LegacyContour {
    std::vector<LegacyPt> points;
    const char* type = nullptr;  // "u", "e", "i" or none
};

inline std::string legacy_number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// An element with its attributes and inner text; no inner text gives an empty element.
inline std::string legacy_element(const std::string& name, const std::vector<LegacyAttr>& attrs,
                                  const std::string& inner = "") {
    std::string out = "<" + name;
    for (const LegacyAttr& a : attrs) {
        out += " " + a.name + "=\"" + a.value + "\"";
    }
    if (inner.empty()) {
        return out + " />\n";
    }
    return out + ">\n" + inner + "</" + name + ">\n";
}

// An "outlines" element; the contours carry no bounds, so the reader widens the starting ones.
inline std::string legacy_outlines(double emw, double emh,
                                   const std::vector<LegacyContour>& contours) {
    std::string paths;
    for (const LegacyContour& c : contours) {
        std::string pts;
        for (const LegacyPt& p : c.points) {
            pts += legacy_element(
                "pt", {{"x", legacy_number(p.x0)}, {"y", legacy_number(p.y0)}, {"t", p.kind}});
        }
        std::vector<LegacyAttr> attrs;
        if (c.type != nullptr) {
            attrs.push_back({"t", c.type});
        }
        paths += legacy_element("path", attrs, pts.empty() ? std::string("\n") : pts);
    }
    return legacy_element("outlines", {{"emw", legacy_number(emw)}, {"emh", legacy_number(emh)}},
                          paths.empty() ? std::string("\n") : paths);
}

// A closed square of line points from (x, y) with side s, in base units.
inline LegacyContour legacy_square(double x, double y, double s, const char* type = nullptr) {
    return {{{x, y, "l"}, {x + s, y, "l"}, {x + s, y + s, "l"}, {x, y + s, "l"}, {x, y, "l"}},
            type};
}

// "cricut_data" with its attributes ("mat_size_x", "mat_size_y") and "group_data" children.
inline std::string legacy_cricut_data(const std::vector<LegacyAttr>& attrs,
                                      const std::string& groups = "") {
    return legacy_element("cricut_data", attrs, groups);
}

// "korrand" with "version_major" and "version_minor" around its children.
inline std::string legacy_korrand(int major, int minor, const std::string& inner = "") {
    return legacy_element(
        "korrand",
        {{"version_major", std::to_string(major)}, {"version_minor", std::to_string(minor)}},
        inner);
}

// A whole file: the XML declaration and the wrapper element, whose name the reader does not
// look at, around the top-level elements.
inline std::string legacy_file(const std::string& children, const std::string& wrapper = "xml") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + wrapper + ">\n" + children + "</" +
           wrapper + ">\n";
}

// ---- Version 2 ----

// A whole file: the wrapper (any name) around `inner`.
inline std::string legacy_v2_file(const std::string& inner, const std::string& wrapper = "xml") {
    std::string head = "<" + wrapper;
    if (wrapper == "xml") {
        head += " version=\"1.0\" encoding=\"UTF-8\"";
    }
    return head + ">\n" + inner + "</" + wrapper + ">\n";
}

// The root "korrand"; no attributes leaves the version numbers out.
inline std::string legacy_v2_root(const std::string& inner,
                                  const std::vector<LegacyAttr>& attrs = {
                                      {"version_major", "2"}, {"version_minor", "44"}}) {
    return legacy_element("korrand", attrs, inner.empty() ? std::string("\n") : inner);
}

// A document element of either layout ("vemo2_data" or "vemo_data") holding one "pages".
inline std::string legacy_v2_document(const std::string& name,
                                      const std::vector<LegacyAttr>& attrs,
                                      const std::string& pages,
                                      const std::vector<LegacyAttr>& pages_attrs = {},
                                      const std::string& more = "") {
    return legacy_element(
        name, attrs,
        legacy_element("pages", pages_attrs, pages.empty() ? std::string("\n") : pages) + more);
}

// "page" with its children ("selection", "layers", "groups").
inline std::string legacy_v2_page(const std::vector<LegacyAttr>& attrs,
                                  const std::string& inner = "") {
    return legacy_element("page", attrs, inner.empty() ? std::string("\n") : inner);
}

inline std::string legacy_v2_layers(const std::string& inner,
                                    const std::vector<LegacyAttr>& attrs = {}) {
    return legacy_element("layers", attrs, inner.empty() ? std::string("\n") : inner);
}

// "layer" with one "objects" holding `objects`.
inline std::string legacy_v2_layer(const std::vector<LegacyAttr>& attrs,
                                   const std::string& objects) {
    return legacy_element("layer", attrs,
                          legacy_element("objects", {}, objects.empty() ? "\n" : objects));
}

// "layer_folder": its "objects", then its nested "layers" (either left out when null).
inline std::string legacy_v2_folder(const std::vector<LegacyAttr>& attrs, const char* objects,
                                    const char* layers) {
    std::string inner;
    if (objects != nullptr) {
        inner += legacy_element("objects", {}, *objects != '\0' ? objects : "\n");
    }
    if (layers != nullptr) {
        inner += legacy_v2_layers(layers);
    }
    return legacy_element("layer_folder", attrs, inner.empty() ? std::string("\n") : inner);
}

// "group" (or "group_path") with its id and one "obj" per member id.
inline std::string legacy_v2_group(int id, const std::vector<int>& members,
                                   const char* name = "group") {
    std::string inner;
    for (const int member : members) {
        inner += legacy_element("obj", {{"id", std::to_string(member)}});
    }
    return legacy_element(name, {{"id", std::to_string(id)}}, inner.empty() ? "\n" : inner);
}

// "selection" with one "select" per id.
inline std::string legacy_v2_selection(const std::vector<int>& ids) {
    std::string inner;
    for (const int id : ids) {
        inner += legacy_element("select", {{"id", std::to_string(id)}});
    }
    return legacy_element("selection", {}, inner.empty() ? std::string("\n") : inner);
}

// ---- Version-2 outlines with keyed offsets ----

struct LegacyKeyedPt {
    double x;
    double y;
    const char* kind;     // "l", "co" or another word
    const char* tag = "p";
};

struct LegacyKeyedPath {
    std::uint32_t s = 0;  // 0 leaves "s" out
    std::vector<LegacyKeyedPt> points;
    const char* type = "u";
};

// The offsets of point q of path p, worked out here from the format's formula; only the y mask
// is the reader's.
inline double legacy_keyed_x(std::uint32_t k, std::uint32_t s, std::uint32_t p, std::uint32_t q) {
    return static_cast<double>(((q << (k & 15u)) & 0xFFFu) + (((k << (p % 32u)) + 2u * s) & 0x7FFu));
}
inline double legacy_keyed_y(std::uint32_t k, std::uint32_t s, std::uint32_t p, std::uint32_t q) {
    return static_cast<double>((((k + s) >> (q & 15u)) & 0xFFFu) +
                               (((s << (p % 32u)) + 2u * k) & formats::kKeyedYMask));
}

// "outlines" with "emx" = k (0 leaves it out) and one "path" per entry, numbered from 1; the
// stored coordinates carry the offsets when k and the path's s are both non-zero.
inline std::string legacy_keyed_outlines(std::uint32_t k, const std::vector<LegacyKeyedPath>& paths,
                                         double emw = 1, double emh = 1) {
    std::string inner;
    std::uint32_t p = 0;
    for (const LegacyKeyedPath& path : paths) {
        ++p;
        std::string pts;
        std::uint32_t q = 0;
        for (const LegacyKeyedPt& pt : path.points) {
            ++q;
            const bool keyed = k != 0 && path.s != 0;
            const double dx = keyed ? legacy_keyed_x(k, path.s, p, q) : 0;
            const double dy = keyed ? legacy_keyed_y(k, path.s, p, q) : 0;
            pts += legacy_element("pt", {{"i", std::to_string(q)},
                                         {"x", legacy_number(pt.x + dx)},
                                         {"y", legacy_number(pt.y + dy)},
                                         {"t", pt.kind},
                                         {"a", pt.tag}});
        }
        std::vector<LegacyAttr> attrs = {{"i", std::to_string(p)}, {"t", path.type}};
        if (path.s != 0) {
            attrs.push_back({"s", std::to_string(path.s)});
        }
        inner += legacy_element("path", attrs, pts.empty() ? std::string("\n") : pts);
    }
    std::vector<LegacyAttr> attrs = {{"emw", legacy_number(emw)}, {"emh", legacy_number(emh)}};
    if (k != 0) {
        attrs.push_back({"emx", std::to_string(k)});
    }
    return legacy_element("outlines", attrs, inner.empty() ? std::string("\n") : inner);
}

// ---- Version 3 ----

// The root "korrand" of a version-3 file.
inline std::string legacy_v3_root(const std::string& inner,
                                  const std::vector<LegacyAttr>& attrs = {
                                      {"version_major", "3"}, {"version_minor", "10"}}) {
    return legacy_v2_root(inner, attrs);
}

// "vemo3_data" holding one "pages"; its pages hold "selection", "objects" and "tiles".
inline std::string legacy_v3_document(const std::vector<LegacyAttr>& attrs,
                                      const std::string& pages,
                                      const std::vector<LegacyAttr>& pages_attrs = {}) {
    return legacy_v2_document("vemo3_data", attrs, pages, pages_attrs);
}

struct LegacyTile {
    int l, t, r, b;
    const char* active = nullptr;  // none leaves "active" out
};

// "tiles" with its attributes and one "tile" per entry; a page of either layout holds it
// beside its "layers" or "objects".
inline std::string legacy_v3_tiles(const std::vector<LegacyAttr>& attrs,
                                   const std::vector<LegacyTile>& tiles) {
    std::string inner;
    for (const LegacyTile& tile : tiles) {
        std::vector<LegacyAttr> a = {{"l", std::to_string(tile.l)},
                                     {"t", std::to_string(tile.t)},
                                     {"r", std::to_string(tile.r)},
                                     {"b", std::to_string(tile.b)}};
        if (tile.active != nullptr) {
            a.push_back({"active", tile.active});
        }
        inner += legacy_element("tile", a);
    }
    return legacy_element("tiles", attrs, inner.empty() ? std::string("\n") : inner);
}

// One "stop" of a "gradient_fill"; a null value leaves its attribute out.
struct LegacyStop {
    const char* o;
    const char* c;
    const char* a = nullptr;
};

// "gradient_fill" with its attributes and stops.
inline std::string legacy_v3_gradient(const std::vector<LegacyAttr>& attrs,
                                      const std::vector<LegacyStop>& stops) {
    std::string inner;
    for (const LegacyStop& stop : stops) {
        std::vector<LegacyAttr> a;
        for (const auto& [name, value] : {std::pair{"o", stop.o}, std::pair{"c", stop.c},
                                          std::pair{"a", stop.a}}) {
            if (value != nullptr) {
                a.push_back({name, value});
            }
        }
        inner += legacy_element("stop", a);
    }
    return legacy_element("gradient_fill", attrs, inner.empty() ? std::string("\n") : inner);
}

// The version-3 object attributes of a file of the version-2 layout, in the reader's order:
// a shape's usual values, those of `more` in their place or after them.
inline std::vector<LegacyAttr> legacy_v3_attributes(int id, const std::string& name,
                                                    const std::vector<LegacyAttr>& more = {}) {
    std::vector<LegacyAttr> attrs = {{"id", std::to_string(id)},
                                     {"name", name},
                                     {"library", ""},
                                     {"layer_color", "0"},
                                     {"visible", "true"},
                                     {"locked", "false"},
                                     {"expanded", "false"},
                                     {"fill_type", "none"},
                                     {"fill_color", "0"},
                                     {"stroke_type", "color"},
                                     {"stroke_color", "0"},
                                     {"cutdraw_type", "cut"},
                                     {"style", "normal"},
                                     {"shadow_type", "straight"},
                                     {"rotate_type", "angle"},
                                     {"shadow_size", "0"},
                                     {"keep_aspect_ratio", "false"},
                                     {"selected", "false"},
                                     {"weld", "false"},
                                     {"perm_group", "false"}};
    for (const LegacyAttr& extra : more) {
        auto same = std::find_if(attrs.begin(), attrs.end(),
                                 [&](const LegacyAttr& a) { return a.name == extra.name; });
        if (same != attrs.end()) {
            same->value = extra.value;
        } else {
            attrs.push_back(extra);
        }
    }
    return attrs;
}

// A whole version-3 file of the version-2 layout: one page whose "layers" hold `layers`.
inline std::string legacy_v3_v2layout_file(const std::string& layers) {
    return legacy_v2_file(legacy_v3_root(legacy_v2_document(
        "vemo2_data", {},
        legacy_v2_page({{"id", "1"}, {"name", "Page"}}, legacy_v2_layers(layers)))));
}

// ---- Point texts of the version-3 layout ----

struct LegacyV3Node {
    double x;
    double y;
};

// One command of a point text: "M" or "L" with one node, "C" with its two control nodes and
// its end node.
struct LegacyV3Segment {
    char command;
    std::vector<LegacyV3Node> nodes;
    char tag = 'p';
};

// The point text of one path as the version-3 writer lays it out, every coordinate with the
// offsets of list key k, path key s and path number p added (points counted from 1), ending
// in " Z;" when closed and " ;" otherwise.
inline std::string legacy_v3_points(std::uint32_t k, std::uint32_t s, std::uint32_t p,
                                    const std::vector<LegacyV3Segment>& segments, bool closed) {
    std::string out;
    std::uint32_t q = 0;
    for (const LegacyV3Segment& segment : segments) {
        if (!out.empty()) {
            out += " ";
        }
        out += segment.command;
        out += segment.tag;
        out += ":";
        for (std::size_t n = 0; n < segment.nodes.size(); ++n) {
            ++q;
            if (n > 0) {
                out += ",";
            }
            out += legacy_number(segment.nodes[n].x + legacy_keyed_x(k, s, p, q)) + "," +
                   legacy_number(segment.nodes[n].y + legacy_keyed_y(k, s, p, q));
        }
    }
    return out + (closed ? " Z;" : " ;");
}

struct LegacyV3Path {
    std::uint32_t s = 0;
    std::vector<LegacyV3Segment> segments;
    bool closed = false;
    const char* type = "u";
};

// "path_list" (or another name) with "emx" = k and one "path" per entry, numbered from 1.
inline std::string legacy_v3_path_list(std::uint32_t k, const std::vector<LegacyV3Path>& paths,
                                       const std::string& name = "path_list") {
    std::string inner;
    std::uint32_t p = 0;
    for (const LegacyV3Path& path : paths) {
        ++p;
        inner += legacy_element("path", {{"i", std::to_string(p)},
                                         {"t", path.type},
                                         {"s", std::to_string(path.s)},
                                         {"pts", legacy_v3_points(k, path.s, p, path.segments,
                                                                  path.closed)}});
    }
    return legacy_element(name, {{"emw", "1"}, {"emh", "1"}, {"emx", std::to_string(k)}},
                          inner.empty() ? std::string("\n") : inner);
}

// Parses element text; root() is its element, or null when the text is not well formed.
class LegacyParsed {
public:
    explicit LegacyParsed(const std::string& text) {
        ok_ = reader_.LoadMemory(text.data(), text.size());
    }
    _xmlNode* root() const { return ok_ ? reader_.GetRootElement() : nullptr; }

private:
    CQB_XmlReader reader_;
    bool ok_ = false;
};

// Walking what was read: element children only, attributes as text ("" when absent).
inline _xmlNode* legacy_next(_xmlNode* node) {
    for (node = node != nullptr ? node->next : nullptr; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            return node;
        }
    }
    return nullptr;
}

inline _xmlNode* legacy_first_child(_xmlNode* node) {
    if (node == nullptr || node->children == nullptr) {
        return nullptr;
    }
    _xmlNode* first = node->children;
    return first->type == XML_ELEMENT_NODE ? first : legacy_next(first);
}

inline std::string legacy_name(_xmlNode* node) {
    return node != nullptr ? reinterpret_cast<const char*>(node->name) : "";
}

inline _xmlNode* legacy_find_child(_xmlNode* node, const std::string& name) {
    for (_xmlNode* child = legacy_first_child(node); child != nullptr; child = legacy_next(child)) {
        if (legacy_name(child) == name) {
            return child;
        }
    }
    return nullptr;
}

inline std::string legacy_attribute(_xmlNode* node, const char* name) {
    if (node == nullptr) {
        return "";
    }
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// The attribute names of an element in their order.
inline std::vector<std::string> legacy_attribute_names(_xmlNode* node) {
    std::vector<std::string> names;
    for (xmlAttr* a = node != nullptr ? node->properties : nullptr; a != nullptr; a = a->next) {
        names.emplace_back(reinterpret_cast<const char*>(a->name));
    }
    return names;
}

}  // namespace tarnix::test
