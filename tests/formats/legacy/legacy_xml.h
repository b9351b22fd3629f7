// Version-1 elements written as text from their element tables, for the legacy readers' tests:
// attributes in the order given, "outlines" from contours of (x0, y0, kind) points, and the file
// frame around a page: the wrapper, "korrand" and "cricut_data".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_reader.h"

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

}  // namespace tarnix::test
