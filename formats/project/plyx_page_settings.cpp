// Project files of versions 5 and 6: the page's guide lines, canvas and tiling elements.
#include <libxml/tree.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/text/color.h"
#include "core/xml/xml_reader.h"
#include "document/objects/canvas_object.h"
#include "document/objects/canvas_size.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "document/page/tiling.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kTypeWords[] = {"even", "fixed", "custom"};

// A colour text into `color`; false, leaving it, for any other text.
bool read_color(_xmlNode* element, const char* name, CQB_Color& color) {
    CQB_WString text;
    if (!xml_attribute(element, name, text)) {
        return false;
    }
    CQB_XmlNode node(text.c_str() != nullptr ? text.c_str() : L"");
    return node.GetColor(color);
}

void write_guide(const CQB_VemoGuideline& line, const char* d, CQB_XmlWriter& writer) {
    writer.WriteRaw("<guide d=\"").WriteRaw(d);
    writer.WriteRaw("\" n=\"");
    writer.WriteEscapedString(line.name);
    writer.WriteRaw("\" c=\"").WriteColor(line.color);
    writer.WriteRaw("\" x=\"").WriteDouble(line.x);
    writer.WriteRaw("\" y=\"").WriteDouble(line.y);
    writer.WriteRaw("\" a=\"").WriteDouble(line.a);
    writer.WriteRaw("\" l=\"").WriteBool(line.locked != 0);
    writer.WriteRaw("\" v=\"").WriteBool(line.visible != 0);
    writer.WriteRaw("\"/>\n");
}

}  // namespace

void CQB_VemoPlyxV5::WriteGuides(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    writer.WriteRaw("<guides>");
    if (page.guides != nullptr) {
        for (const auto& line : page.guides->horizontal) {
            if (line != nullptr) {
                write_guide(*line, "h", writer);
            }
        }
        for (const auto& line : page.guides->vertical) {
            if (line != nullptr) {
                write_guide(*line, "v", writer);
            }
        }
    }
    writer.WriteRaw("</guides>\n");
}

bool CQB_VemoPlyxV5::ReadGuides(CQB_VemoPage& page, _xmlNode* element) {
    if (page.guides == nullptr) {
        page.guides = std::make_unique<CQB_VemoGuidelineList>();
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "guide")) {
            continue;
        }
        auto line = std::make_unique<CQB_VemoGuideline>();
        ReadGuide(*line, child);
        // A refused duplicate stays with `line` and is deleted with it.
        page.guides->Add(line);
    }
    return true;
}

bool CQB_VemoPlyxV5::ReadGuide(CQB_VemoGuideline& line, _xmlNode* element) {
    std::string d;
    if (xml_attribute(element, "d", d)) {
        line.orientation = d == "h" ? 0 : 1;
    }
    xml_attribute(element, "n", line.name);
    read_color(element, "c", line.color);
    read_double(element, "x", line.x);
    read_double(element, "y", line.y);
    read_double(element, "a", line.a);
    read_flag(element, "l", line.locked);
    read_flag(element, "v", line.visible);
    return true;
}

void CQB_VemoPlyxV5::WritePageCanvas(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    auto* canvas = dynamic_cast<CQB_VemoObjectCanvas*>(page.canvas_object.get());
    if (canvas == nullptr || canvas->GetKind() != kKindCanvas) {
        return;
    }
    const CQB_VemoCanvasSize& size = canvas->canvas_size;
    writer.WriteRaw("<canvas id=\"").WriteUInt32(canvas->GetId());
    writer.WriteRaw("\" st=\"");
    writer.WriteRaw(size.size_type == 0 ? "l" : size.size_type == 1 ? "f" : "");
    writer.WriteRaw("\" x=\"").WriteDouble(size.x);
    writer.WriteRaw("\" y=\"").WriteDouble(size.y);
    writer.WriteRaw("\" w=\"").WriteDouble(size.width);
    writer.WriteRaw("\" h=\"").WriteDouble(size.height);
    writer.WriteRaw("\" kr=\"").WriteBool(size.keep_ratio);
    writer.WriteRaw("\" a=\"").WriteDouble(size.angle);
    writer.WriteRaw("\" fh=\"").WriteBool(size.flip_horizontal);
    writer.WriteRaw("\" fv=\"").WriteBool(size.flip_vertical);
    writer.WriteRaw("\" ufc=\"").WriteBool(size.use_fill_color);
    writer.WriteRaw("\" fc=\"").WriteColor(size.fill_color);
    writer.WriteRaw("\" vn=\"");
    writer.WriteEscapedString(size.variant_name);
    writer.WriteRaw("\" sn=\"");
    writer.WriteEscapedString(size.size_name);
    writer.WriteRaw("\">\n<objects>");
    WriteObject(*canvas, writer);
    writer.WriteRaw("</objects></canvas>");
}

bool CQB_VemoPlyxV5::ReadPageCanvas(CQB_VemoPage& page, _xmlNode* element) {
    CQB_VemoCanvasSize size;
    size.Construct();
    std::string st;
    if (xml_attribute(element, "st", st)) {
        if (st == "l") {
            size.size_type = 0;
        } else if (st == "f") {
            size.size_type = 1;
        }
    }
    read_double(element, "x", size.x);
    read_double(element, "y", size.y);
    size.keep_ratio = false;
    double value = 0;
    // Sizes below 0.1 and values that are not finite keep the default.
    if (read_double(element, "w", value) && std::isfinite(value) && value >= 0.1) {
        size.SetWidth(value);
    }
    if (read_double(element, "h", value) && std::isfinite(value) && value >= 0.1) {
        size.SetHeight(value);
    }
    bool flag = false;
    read_bool(element, "kr", flag);
    size.keep_ratio = flag;
    if (read_double(element, "a", value)) {
        size.SetAngle(value);
    }
    if (read_bool(element, "fh", flag)) {
        size.flip_horizontal = flag;
    }
    if (read_bool(element, "fv", flag)) {
        size.flip_vertical = flag;
    }
    if (read_bool(element, "ufc", flag)) {
        size.use_fill_color = flag;
    }
    std::string fill;
    if (xml_attribute(element, "fc", fill)) {
        CQB_Color color;
        color.SetRgb(0, 0, 0);
        read_color(element, "fc", color);
        size.fill_color = color;
    }
    CQB_WString name;
    if (xml_attribute(element, "vn", name) && !name.IsEmpty()) {
        size.variant_name = name;
    }
    name = CQB_WString();
    if (xml_attribute(element, "sn", name) && !name.IsEmpty()) {
        size.size_name = name;
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "objects")) {
            continue;
        }
        CQB_VemoObjectGroup holder;
        ReadObjects(holder, child);
        CQB_VemoObject* first = holder.children.empty() ? nullptr : holder.children[0].get();
        if (first != nullptr && first->GetKind() == kKindCanvas) {
            std::unique_ptr<CQB_VemoObject> taken = holder.TakeChild(first);
            if (auto* canvas = dynamic_cast<CQB_VemoObjectCanvas*>(taken.get())) {
                canvas->ApplyCanvasSize(size);
                page.SetCanvasObject(std::move(taken));
            }
        }
    }
    return true;
}

void CQB_VemoPlyxV5::WriteTiles(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    const CQB_VemoTilingSettings& t = page.tiling;
    writer.WriteRaw("<tiles col_type=\"").WriteRaw(word_of(kTypeWords, t.col_type));
    writer.WriteRaw("\" row_type=\"").WriteRaw(word_of(kTypeWords, t.row_type));
    writer.WriteRaw("\" col_even=\"").WriteInt32(t.col_even);
    writer.WriteRaw("\" row_even=\"").WriteInt32(t.row_even);
    writer.WriteRaw("\" col_fixed=\"").WriteDouble(t.col_fixed);
    writer.WriteRaw("\" row_fixed=\"").WriteDouble(t.row_fixed);
    writer.WriteRaw("\" col_overlap=\"").WriteBool(t.col_overlap);
    writer.WriteRaw("\" col_overlap_inch=\"").WriteDouble(t.col_overlap_inch);
    writer.WriteRaw("\" row_overlap=\"").WriteBool(t.row_overlap);
    writer.WriteRaw("\" row_overlap_inch=\"").WriteDouble(t.row_overlap_inch);
    writer.WriteRaw("\" >\n");
    for (const auto& tile : t.tiles) {
        if (tile == nullptr) {
            continue;
        }
        writer.WriteRaw("<tile l=\"").WriteInt32(tile->l);
        writer.WriteRaw("\" t=\"").WriteInt32(tile->t);
        writer.WriteRaw("\" r=\"").WriteInt32(tile->r);
        writer.WriteRaw("\" b=\"").WriteInt32(tile->b);
        writer.WriteRaw("\" active=\"").WriteBool(tile->active);
        writer.WriteRaw("\" />\n");
    }
    writer.WriteRaw("</tiles>");
}

bool CQB_VemoPlyxV5::ReadTiles(CQB_VemoPage& page, _xmlNode* element) {
    CQB_VemoTilingSettings& t = page.tiling;
    // The setters refuse counts outside 1 to 1000 and fixed sizes below one internal unit (they
    // would build billions of tiles or divide by zero) and rebuild the grid after each change.
    auto read_type = [&](const char* name, bool (CQB_VemoTilingSettings::*set)(std::int32_t)) {
        std::int32_t type = 0;
        if (read_word(element, name, kTypeWords, type)) {
            (t.*set)(type);
        }
    };
    read_type("col_type", &CQB_VemoTilingSettings::SetColType);
    read_type("row_type", &CQB_VemoTilingSettings::SetRowType);
    auto read_count = [&](const char* name, bool (CQB_VemoTilingSettings::*set)(std::int32_t)) {
        std::int32_t value = 0;
        if (read_int(element, name, value)) {
            (t.*set)(value);
        }
    };
    read_count("col_even", &CQB_VemoTilingSettings::SetColEven);
    read_count("row_even", &CQB_VemoTilingSettings::SetRowEven);
    auto read_fixed = [&](const char* name, bool (CQB_VemoTilingSettings::*set)(double)) {
        double value = 0;
        if (read_double(element, name, value)) {
            (t.*set)(value);
        }
    };
    read_fixed("col_fixed", &CQB_VemoTilingSettings::SetColFixed);
    read_fixed("row_fixed", &CQB_VemoTilingSettings::SetRowFixed);
    read_bool(element, "col_overlap", t.col_overlap);
    read_bool(element, "row_overlap", t.row_overlap);
    double overlap = 0;
    if (read_double(element, "col_overlap_inch", overlap) && std::isfinite(overlap)) {
        t.col_overlap_inch = overlap;
    }
    if (read_double(element, "row_overlap_inch", overlap) && std::isfinite(overlap)) {
        t.row_overlap_inch = overlap;
    }
    t.tiles.clear();
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "tile")) {
            ReadTile(t, child);
        }
    }
    return true;
}

bool CQB_VemoPlyxV5::ReadTile(CQB_VemoTilingSettings& tiling, _xmlNode* element) {
    // The file's tiles are all kept, as many as it holds; none builds anything further.
    CQB_VemoTilingData_Tile* tile = tiling.AddTile(0, 0, 0, 0);
    read_int(element, "l", tile->l);
    read_int(element, "t", tile->t);
    read_int(element, "r", tile->r);
    read_int(element, "b", tile->b);
    read_bool(element, "active", tile->active);
    return true;
}
