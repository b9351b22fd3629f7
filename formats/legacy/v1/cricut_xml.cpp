// Reading and writing of the version-1 elements: the common attributes, the outlines, groups,
// glyphs and shapes; and the glyph's text dump.
#include <cmath>
#include <cstring>
#include <string>

#include "core/xml/xml_writer.h"
#include "formats/legacy/v1/cricut_kinds.h"
#include "formats/legacy/v1/cricut_xml.h"
#include "formats/project/plyx_xml.h"

using namespace tarnix::formats::element_helpers;

namespace {

const char* const kContourTypeWords[] = {"u", "e", "i"};
const char* const kPointKindWords[] = {"l", "c", "co"};

// The attribute values that go back in place once a kind has read its element.
struct HeldPlacement {
    double x, y, w, h;
    double angle = 0;
    bool flip = false;
};

HeldPlacement held_from(const CQB_CricutObject& o) {
    return {o.x, o.y, o.width, o.height};
}

// The placement attributes shared by groups, glyphs and shapes.
void read_placement(CQB_CricutObject& o, _xmlNode* node, HeldPlacement& held) {
    tarnix::formats::read_finite(node, "x", held.x);
    tarnix::formats::read_finite(node, "y", held.y);
    tarnix::formats::read_finite(node, "w", held.w);
    tarnix::formats::read_finite(node, "h", held.h);
    tarnix::formats::read_finite(node, "slant", o.slant);
    tarnix::formats::read_finite(node, "angle", held.angle);
    tarnix::formats::read_finite(node, "skew", o.skew_angle);
    read_bool(node, "flip", held.flip);
}

// Steps 5 of the glyph and shape readers: the held placement through the setters.
void apply_held(CQB_CricutObject& o, const HeldPlacement& held) {
    o.SetSize(held.w, held.h);
    o.StoreX(held.x);
    o.StoreClampedY(held.y);
    o.SetFlip(held.flip);
    o.SetAngle(held.angle);
    o.SetStyle(o.style);
}

void write_attr(CQB_XmlWriter& s, const char* name, double value) {
    s.WriteRaw(" ").WriteRaw(name).WriteRaw("=\"").WriteDouble(value).WriteRaw("\"");
}

void write_attr(CQB_XmlWriter& s, const char* name, bool value) {
    s.WriteRaw(" ").WriteRaw(name).WriteRaw("=\"").WriteBool(value).WriteRaw("\"");
}

void write_attr_text(CQB_XmlWriter& s, const char* name, const CQB_WString& text) {
    s.WriteRaw(" ").WriteRaw(name).WriteRaw("=\"");
    s.WriteEscapedString(text);
    s.WriteRaw("\"");
}

}  // namespace

namespace tarnix::formats {

bool read_finite(_xmlNode* node, const char* name, double& value) {
    double read = value;
    if (!read_double(node, name, read) || !std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

}  // namespace tarnix::formats

void CQB_CricutObject::ReadCommonAttributes(_xmlNode* node) {
    read_flag(node, "keep_aspect_ratio", keep_aspect_ratio);
    read_word(node, "style", kCricutStyleWords, style);
    std::string scratch;
    const char* size = xml_attribute_text(node, "shadow_size", scratch);
    if (size != nullptr && *size == '\0') {
        shadow_size = 0;
    } else {
        tarnix::formats::read_finite(node, "shadow_size", shadow_size);
    }
    read_flag(node, "weld", weld);
}

void CQB_CricutObject::WriteCommonAttributes(CQB_XmlWriter& s) {
    write_attr(s, "x", x);
    write_attr(s, "y", y);
    write_attr(s, "w", GetWidth());
    write_attr(s, "h", GetHeight());
    write_attr(s, "slant", slant);
    write_attr(s, "angle", angle);
    write_attr(s, "skew", skew_angle);
    write_attr(s, "flip", flip != 0);
    write_attr(s, "weld", weld != 0);
    write_attr(s, "keep_aspect_ratio", keep_aspect_ratio != 0);
    s.WriteRaw(" style=\"").WriteRaw(word_of(kCricutStyleWords, style)).WriteRaw("\"");
    write_attr(s, "shadow_size", shadow_size);
}

void CQB_CricutObject::ReadOutlines(_xmlNode* node) {
    finish_building();
    move_pending = 0;
    tarnix::formats::read_finite(node, "emw", em_width);
    tarnix::formats::read_finite(node, "emh", em_height);
    for (_xmlNode* path = xml_first_element(node); path != nullptr;
         path = xml_next_element(path)) {
        if (!xml_is_element(path, "path")) {
            continue;
        }
        auto contour = std::make_unique<CQB_CricutContour>();
        read_word(path, "t", kContourTypeWords, contour->type);
        const auto read_bound = [path](const char* name, float& field) {
            double v = field;
            if (tarnix::formats::read_finite(path, name, v)) {
                field = static_cast<float>(v);
            }
        };
        read_bound("xmin", contour->xmin);
        read_bound("xmax", contour->xmax);
        read_bound("ymin", contour->ymin);
        read_bound("ymax", contour->ymax);
        contours.push_back(std::move(contour));
        current_contour = contours.back().get();
        for (_xmlNode* pt = xml_first_element(path); pt != nullptr; pt = xml_next_element(pt)) {
            if (!xml_is_element(pt, "pt")) {
                continue;
            }
            double px = 0, py = 0;
            std::int32_t pointKind = CQB_CricutPoint::kLine;
            tarnix::formats::read_finite(pt, "x", px);
            tarnix::formats::read_finite(pt, "y", py);
            read_word(pt, "t", kPointKindWords, pointKind);
            AddPoint(static_cast<float>(px), static_cast<float>(py), pointKind);
            GrowBounds(static_cast<float>(px), static_cast<float>(py));
        }
    }
}

void CQB_CricutObject::WriteOutlines(CQB_XmlWriter& s) {
    s.WriteRaw("<outlines");
    write_attr(s, "emw", em_width);
    write_attr(s, "emh", em_height);
    s.WriteRaw(" >\n");
    for (const auto& contour : contours) {
        s.WriteRaw("<path t=\"").WriteRaw(word_of(kContourTypeWords, contour->type)).WriteRaw("\"");
        write_attr(s, "xmin", contour->xmin);
        write_attr(s, "xmax", contour->xmax);
        write_attr(s, "ymin", contour->ymin);
        write_attr(s, "ymax", contour->ymax);
        s.WriteRaw(" >\n");
        for (const auto& p : contour->points) {
            s.WriteRaw("<pt");
            write_attr(s, "x", p->x0);
            write_attr(s, "y", p->y0);
            s.WriteRaw(" t=\"").WriteRaw(word_of(kPointKindWords, p->kind)).WriteRaw("\" />\n");
        }
        s.WriteRaw("</path>\n");
    }
    s.WriteRaw("</outlines>\n");
}

bool CQB_CricutObjectGroup::ReadXml(_xmlNode* node) {
    HeldPlacement held = held_from(*this);
    held.w = GetWidth();
    read_placement(*this, node, held);
    ReadCommonAttributes(node);
    struct Noted {
        double x, y, w, h;
    };
    std::vector<Noted> noted;
    for (_xmlNode* child = xml_first_element(node); child != nullptr;
         child = xml_next_element(child)) {
        if (children.size() >= CQB_CricutObjectGroup::kMaxChildren) {
            break;
        }
        std::unique_ptr<CQB_CricutObject> object;
        if (xml_is_element(child, "shape") || xml_is_element(child, "shape_svg")) {
            object = std::make_unique<CQB_CricutObjectShapeSvg>();
        } else if (xml_is_element(child, "glyph")) {
            object = std::make_unique<CQB_CricutObjectGlyph>();
        } else {
            continue;
        }
        if (!object->ReadXml(child)) {
            continue;
        }
        noted.push_back({object->x, object->y, object->GetWidth(), object->GetHeight()});
        AddChild(std::move(object));
    }
    SetWidth(held.w);
    SetHeight(held.h);
    SetX(held.x);
    SetY(held.y);
    SetFlip(held.flip);
    SetAngle(held.angle);
    for (std::size_t i = 0; i < children.size() && i < noted.size(); ++i) {
        CQB_CricutObject& child = *children[i];
        child.SetWidth(noted[i].w);
        child.SetHeight(noted[i].h);
        child.StoreX(noted[i].x);
        child.SetY(noted[i].y);
    }
    return !children.empty();
}

bool CQB_CricutObjectGroup::WriteXml(CQB_XmlWriter& s) {
    s.WriteRaw("<group_data total_obj=\"")
        .WriteUInt32(static_cast<std::uint32_t>(children.size()))
        .WriteRaw("\"");
    WriteCommonAttributes(s);
    s.WriteRaw(" >\n");
    for (const auto& child : children) {
        child->WriteXml(s);
    }
    s.WriteRaw("</group_data>\n");
    return true;
}

bool CQB_CricutObjectGlyph::ReadXml(_xmlNode* node) {
    HeldPlacement held = held_from(*this);
    ReadCommonAttributes(node);
    read_name_text(node, "libname", library_name);
    read_placement(*this, node, held);
    std::uint32_t id = 0;
    if (read_uint(node, "id", id)) {
        character_code = static_cast<std::uint16_t>(id);
    }
    tarnix::formats::read_finite(node, "ascent", ascent);
    tarnix::formats::read_finite(node, "descent", descent);
    tarnix::formats::read_finite(node, "leading", leading);
    tarnix::formats::read_finite(node, "lsb", lsb);
    tarnix::formats::read_finite(node, "rsb", rsb);
    tarnix::formats::read_finite(node, "advance_width", advance_width);
    for (_xmlNode* child = xml_first_element(node); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "outlines")) {
            ReadOutlines(child);
        }
    }
    design_width = width = aspect_width = advance_width / 1024;
    if (!(design_width > 0)) {
        // A glyph without an advance would divide by zero in the transform.
        design_width = width = aspect_width = 1.0;
    }
    aspect_height = height;
    Update();
    apply_held(*this, held);
    return true;
}

bool CQB_CricutObjectGlyph::WriteXml(CQB_XmlWriter& s) {
    s.WriteRaw("<glyph id=\"").WriteUInt32(character_code).WriteRaw("\"");
    WriteCommonAttributes(s);
    write_attr_text(s, "libname", font.face_name);
    write_attr(s, "ascent", ascent);
    write_attr(s, "descent", descent);
    write_attr(s, "leading", leading);
    write_attr(s, "lsb", lsb);
    write_attr(s, "rsb", rsb);
    write_attr(s, "advance_width", advance_width);
    s.WriteRaw(" >\n");
    font.WriteXml(s);
    WriteOutlines(s);
    s.WriteRaw("</glyph>\n");
    return true;
}

bool CQB_CricutObjectShapeSvg::ReadXml(_xmlNode* node) {
    HeldPlacement held = held_from(*this);
    ReadCommonAttributes(node);
    read_placement(*this, node, held);
    for (_xmlNode* child = xml_first_element(node); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "outlines")) {
            ReadOutlines(child);
        }
    }
    source_path = CQB_FilePath();
    library_name = CQB_WString();
    // Outlines without an em size would divide by zero in the transform.
    if (!(em_width > 0) || !(em_height > 0)) {
        em_width = em_height = 1.0;
    }
    design_height = 1.0;
    design_width = em_width / em_height;
    design_size = std::max(em_width, em_height);
    width = design_width;
    unit_factor = kCricutUnitsPerInch / em_height;
    aspect_width = design_width;
    aspect_height = 1.0;
    Update();
    apply_held(*this, held);
    return true;
}

bool CQB_CricutObjectShapeSvg::WriteXml(CQB_XmlWriter& s) {
    s.WriteRaw("<shape_svg src=\"\"");
    WriteCommonAttributes(s);
    s.WriteRaw(" >\n");
    WriteOutlines(s);
    s.WriteRaw("</shape_svg>\n");
    return true;
}

bool CQB_CricutObjectShape::ReadXml(_xmlNode* node) {
    HeldPlacement held = held_from(*this);
    ReadCommonAttributes(node);
    read_placement(*this, node, held);
    StoreX(held.x);
    SetY(held.y);
    SetSize(held.w, held.h);
    SetFlip(held.flip);
    SetAngle(held.angle);
    return true;
}

bool CQB_CricutObjectShape::WriteXml(CQB_XmlWriter& s) {
    write_attr_text(s, "<shape library", library_name);
    write_attr_text(s, "name", name);
    s.WriteRaw(" src=\"\"");
    WriteCommonAttributes(s);
    s.WriteRaw(" >\n</shape>\n");
    return true;
}

void CQB_CricutFont::WriteXml(CQB_XmlWriter& s) const {
    s.WriteRaw("<font");
    write_attr_text(s, "name", face_name);
    write_attr(s, "bold", bold);
    write_attr(s, "italic", italic);
    s.WriteRaw(" >\n</font>\n");
}

void CQB_CricutObjectGroup::Dump(std::FILE* file) {
    std::fputs("Group Dump\n", file);
    for (const auto& child : children) {
        child->Dump(file);
    }
}

void CQB_CricutObjectGlyph::Dump(std::FILE* file) {
    std::fprintf(file, "Dump Glyph: %c\n", static_cast<int>(character_code & 0xff));
    std::fprintf(file, "m_XMin = %f;\n", bounds_xmin);
    std::fprintf(file, "m_XMax = %f;\n", bounds_xmax);
    std::fprintf(file, "m_YMin = %f;\n", bounds_ymin);
    std::fprintf(file, "m_YMax = %f;\n", bounds_ymax);
    std::fprintf(file, "Ascent: %f, Descent: %f, Leading: %f, Adv: %f\n", ascent, descent,
                 leading, advance_width);
    static const char* const kinds[] = {"POINT_TYPE::LINE_POINT", "POINT_TYPE::CURVE_POINT",
                                        "POINT_TYPE::CURVE_CONTROL_POINT"};
    for (const auto& contour : contours) {
        std::fputs("Contour\n", file);
        for (const auto& p : contour->points) {
            const char* k = p->kind >= 0 && p->kind <= 2 ? kinds[p->kind] : kinds[0];
            std::fprintf(file, "path->push_back( new POINT_TYPE(%f, %f, %s));\n", p->x0, p->y0,
                         k);
        }
    }
}
