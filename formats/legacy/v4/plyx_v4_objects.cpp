// Project files of version 4: the common object attributes, path lists with keyed offsets, and
// the shape, group, layer-folder and plain object elements.
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "core/text/color.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/objects/attribute_words.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/sub_path.h"

using tarnix::document::AttributeWords;
using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kV4StateWords[3] = {"u", "e", "i"};

// Cut types this version names; 9 ("none") is written too, so that an object left out of
// cutting does not come back as a cut one.
bool v4_cut_type_named(std::uint32_t type) {
    return type <= 6 || type == kCutDrawNone;
}

void v4_write_word(CQB_XmlWriter& writer, AttributeWords words, std::uint32_t value) {
    if (const wchar_t* word = tarnix::document::attribute_word(words, value)) {
        writer.WriteWideRaw(word);
    }
}

void v4_write_packed(CQB_XmlWriter& writer, const CQB_Color& color) {
    CQB_Color copy = color;
    writer.WriteUInt32(copy.ToColorRef());
}

bool v4_is_later_kind(std::uint32_t kind) {
    // Glyphs, highlight boxes, texts, images and texts on paths have elements of their own
    // whose readers and writers come later.
    return kind == kKindGlyph || kind == kKindHiliteBox || kind == kKindText ||
           kind == kKindImage || kind == kKindTextOnPath;
}

}  // namespace

void CQB_VemoPlyxV4::WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    writer.WriteRaw(" id=\"").WriteUInt32(object.id);
    WriteNameAttributes(object, writer);
    writer.WriteRaw("\" fill_type=\"");
    v4_write_word(writer, AttributeWords::kFillType, object.fill_type);
    writer.WriteRaw("\" fill_color=\"");
    v4_write_packed(writer, object.fill_color);
    writer.WriteRaw("\" fill_alpha=\"").WriteDouble(object.fill_alpha);
    writer.WriteRaw("\" stroke_type=\"");
    v4_write_word(writer, AttributeWords::kStrokeType, object.stroke_type);
    writer.WriteRaw("\" stroke_color=\"");
    v4_write_packed(writer, object.stroke_color);
    writer.WriteRaw("\" stroke_alpha=\"").WriteDouble(object.stroke_alpha);
    writer.WriteRaw("\" stroke_width=\"").WriteDouble(object.stroke_width);
    writer.WriteRaw("\" stroke_miter=\"").WriteDouble(object.stroke_miter);
    writer.WriteRaw("\" stroke_cap=\"");
    v4_write_word(writer, AttributeWords::kStrokeCap, object.stroke_cap);
    writer.WriteRaw("\" stroke_join=\"");
    v4_write_word(writer, AttributeWords::kStrokeJoin, object.stroke_join);
    if (object.pen != nullptr) {
        writer.WriteRaw("\" stroke_pen_color=\"");
        v4_write_packed(writer, object.pen->color);
        write_text(writer, "\" stroke_pen_name=\"", object.pen->name);
        write_text(writer, "\" stroke_pen_set_name=\"", object.pen->set_name);
    }
    writer.WriteRaw("\" cutdraw_type=\"");
    if (v4_cut_type_named(object.cutdraw_type)) {
        v4_write_word(writer, AttributeWords::kCutDrawType, object.cutdraw_type);
    }
    writer.WriteRaw("\" style=\"");
    v4_write_word(writer, AttributeWords::kStyle, object.style);
    writer.WriteRaw("\" shadow_type=\"");
    v4_write_word(writer, AttributeWords::kShadowType, object.shadow_type);
    writer.WriteRaw("\" shadow_size=\"").WriteDouble(object.shadow_size);
    writer.WriteRaw("\" keep_aspect_ratio=\"").WriteBool(object.keep_aspect_ratio != 0);
    writer.WriteRaw("\" selected=\"").WriteBool(object.selected != 0);
    writer.WriteRaw("\" weld=\"").WriteBool(object.weld != 0);
    writer.WriteRaw("\" tool=\"").WriteUInt32(object.tool);
    writer.WriteRaw("\" perm_group=\"").WriteBool(object.perm_group != 0);
    writer.WriteRaw("\" path_object=\"").WriteBool(object.path_object != nullptr);
    writer.WriteRaw("\" rotate_type=\"");
    v4_write_word(writer, AttributeWords::kRotateType, object.rotate_type);
    if (const CQB_VemoLineStyle* style = object.dash_style; style != nullptr && style->count >= 1) {
        writer.WriteRaw("\" stroke_sz=\"").WriteUInt32(static_cast<std::uint32_t>(style->count));
        writer.WriteRaw("\" stroke_custom=\"").WriteBool(style->custom != 0);
        // The element has room for four dashes and gaps.
        const char* const names[8] = {"\" stroke_d1=\"", "\" stroke_g1=\"", "\" stroke_d2=\"",
                                      "\" stroke_g2=\"", "\" stroke_d3=\"", "\" stroke_g3=\"",
                                      "\" stroke_d4=\"", "\" stroke_g4=\""};
        for (int i = 0; i < 8; ++i) {
            writer.WriteRaw(names[i]).WriteDouble(style->lengths[i]);
        }
    }
}

bool CQB_VemoPlyxV4::ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element) {
    const std::uint32_t cut_type = object.cutdraw_type;
    CQB_VemoPlyxV5::ReadObjectAttributes(object, element);
    std::string word;
    if (xml_attribute(element, "cutdraw_type", word) &&
        (word == "flexcutgcc" || word == "creasing")) {
        object.cutdraw_type = cut_type;
    }
    return true;
}

void CQB_VemoPlyxV4::WritePathList(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    tarnix::formats::KeyedOffsets offsets;
    offsets.applied = apply_offsets_;
    offsets.k = keys_.list_key();
    writer.WriteRaw("<path_list emw=\"").WriteDouble(object.em_width);
    writer.WriteRaw("\" emh=\"").WriteDouble(object.em_height);
    writer.WriteRaw("\" emx=\"").WriteUInt32(offsets.k);
    writer.WriteRaw("\" >\n");
    std::string text;
    std::uint32_t index = 0;
    for (const auto& slot : object.path_list.subPaths) {
        const CQB_VemoSubPath* sub_path = slot.get();
        if (sub_path == nullptr) {
            continue;
        }
        offsets.p = ++index;
        offsets.s = keys_.path_key();
        writer.WriteRaw("<path i=\"").WriteUInt32(index);
        writer.WriteRaw("\" t=\"");
        writer.WriteRaw(word_of(kV4StateWords, sub_path->nestingState));
        writer.WriteRaw("\" s=\"").WriteUInt32(offsets.s);
        if (!sub_path->nodes.empty()) {
            text.clear();
            tarnix::formats::write_path_data(*sub_path, offsets, text);
            // Command letters, digits and separators only: nothing to escape.
            writer.WriteRaw("\" pts=\"").WriteRaw(text.c_str());
        }
        writer.WriteRaw("\"/>\n");
    }
    writer.WriteRaw("</path_list>\n");
}

CQB_VemoSubPath* CQB_VemoPlyxV4::ReadSubPath(CQB_VemoObject& object, _xmlNode* element,
                                             std::uint32_t list_key) {
    return ReadPath(object, element, list_key);
}

CQB_VemoSubPath* CQB_VemoPlyxV4::ReadPath(CQB_VemoObject& object, _xmlNode* element,
                                          std::uint32_t list_key) {
    tarnix::formats::KeyedOffsets offsets;
    offsets.applied = apply_offsets_;
    offsets.k = list_key;
    read_uint(element, "i", offsets.p);
    read_uint(element, "s", offsets.s);
    std::int32_t state = 0;
    read_word(element, "t", kV4StateWords, state);
    std::string scratch;
    const char* text = xml_attribute_text(element, "pts", scratch);
    if (text == nullptr) {
        return nullptr;
    }
    CQB_VemoSubPath* sub_path = ParsePathPoints(object, text, offsets);
    if (sub_path != nullptr) {
        sub_path->nestingState = state;
    }
    return sub_path;
}

CQB_VemoSubPath* CQB_VemoPlyxV4::ParsePathPoints(CQB_VemoObject& object, std::string_view text,
                                                 const tarnix::formats::KeyedOffsets& offsets) {
    return tarnix::formats::parse_path_data(object.path_list, text, offsets, data.status_code);
}

bool CQB_VemoPlyxV4::ReadMatrixAttributes(CQB_Matrix3x3& matrix, _xmlNode* element) {
    return ReadTransformMatrix(matrix, element);
}

void CQB_VemoPlyxV4::write_outline_children(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    WriteTransform(object, writer);
    WritePathList(object, writer);
    WriteRhinestone(object, writer);
    WriteLattice(object, writer);
    WriteLineFill(object, writer);
    WritePierce(object, writer);
    WritePatternFill(object, writer);
    WriteGradientFill(object, writer);
}

void CQB_VemoPlyxV4::rebuild_after_read(CQB_VemoObject& object) {
    object.SetStyle(object.style, true);
    if (object.GetRhinestoneSettings() != nullptr) {
        tarnix::document::UpdateRhinestoneObject(object);
    }
}

void CQB_VemoPlyxV4::WriteObjectShape(CQB_VemoObject& shape, CQB_XmlWriter& writer) {
    writer.WriteRaw("<shape ");
    WriteObjectAttributes(shape, writer);
    writer.WriteRaw("\" >\n");
    write_outline_children(shape, writer);
    writer.WriteRaw("</shape>\n");
}

bool CQB_VemoPlyxV4::ReadObjectShape(CQB_VemoObject& shape, _xmlNode* element) {
    if (!ReadShape(shape, element)) {
        return false;
    }
    rebuild_after_read(shape);
    return true;
}

void CQB_VemoPlyxV4::WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const bool has_children = !object.children.empty();
    writer.WriteRaw(has_children ? "<object_group " : "<object ");
    WriteObjectAttributes(object, writer);
    writer.WriteRaw("\" >\n");
    write_outline_children(object, writer);
    for (const auto& child : object.children) {
        if (child != nullptr) {
            WriteObjectByKind(*child, writer);
        }
    }
    writer.WriteRaw(has_children ? "</object_group>\n" : "</object>\n");
}

bool CQB_VemoPlyxV4::ReadObject(CQB_VemoObject& object, _xmlNode* element) {
    // The version-5 body reads "outlines" and "path_list" alike: this version's writer writes
    // the latter.
    if (!ReadLegacyShape(object, element)) {
        return false;
    }
    rebuild_after_read(object);
    return true;
}

void CQB_VemoPlyxV4::WriteGroup(CQB_VemoObject& group, CQB_XmlWriter& writer) {
    writer.WriteRaw("<group ");
    WriteObjectAttributes(group, writer);
    writer.WriteRaw("\" >\n");
    WriteTransform(group, writer);
    writer.WriteRaw("<objects>\n");
    for (const auto& child : group.children) {
        if (child != nullptr) {
            WriteObjectByKind(*child, writer);
        }
    }
    writer.WriteRaw("</objects>\n</group>\n");
}

void CQB_VemoPlyxV4::WriteGroupFolder(CQB_VemoObject& folder, CQB_XmlWriter& writer) {
    writer.WriteRaw("<group_folder ");
    WriteObjectAttributes(folder, writer);
    writer.WriteRaw("\" >\n<objects>\n");
    for (const auto& child : folder.children) {
        if (child != nullptr) {
            WriteObjectByKind(*child, writer);
        }
    }
    writer.WriteRaw("</objects>\n</group_folder>\n");
}

bool CQB_VemoPlyxV4::ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) {
    // The check of the file bounds the nesting; this guards readers called on other trees.
    if (object_depth_ >= kMaxElementDepth) {
        data.status_code = 1;
        return false;
    }
    const std::uint32_t kind = object.GetKind();
    if (v4_is_later_kind(kind)) {
        return false;
    }
    ++object_depth_;
    bool ok = true;
    switch (kind) {
        case kKindGroup:
            ok = ReadGroup(object, element);
            break;
        case kKindShape:
            ok = ReadObjectShape(object, element);
            break;
        case kKindLayer:
            ok = ReadGroupFolder(object, element);
            break;
        default:
            ok = ReadObject(object, element);
            break;
    }
    --object_depth_;
    return ok;
}

void CQB_VemoPlyxV4::WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    switch (object.GetKind()) {
        case kKindGroup:
            WriteGroup(object, writer);
            break;
        case kKindShape:
            WriteObjectShape(object, writer);
            break;
        case kKindLayer:
            WriteGroupFolder(object, writer);
            break;
        default:
            // A version-5 element must never land in a version-4 file: the kinds whose
            // elements come later write nothing yet.
            if (!v4_is_later_kind(object.GetKind())) {
                WriteObject(object, writer);
            }
            break;
    }
}
