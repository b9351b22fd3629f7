// Project files of version 3, written: the document data, pages and object elements of the
// version-3 layout ("vemo3_data"), over the frame, path list and fill writers version 4 uses.
#include <string>

#include "document/doc/document.h"
#include "document/doc/project_info.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/objects/attribute_words.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/glyph.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/project/plyx_object_attributes.h"
#include "formats/project/plyx_path_data.h"
#include "formats/project/plyx_xml.h"
#include "geometry/kit/matrix.h"

using namespace tarnix::formats::element_helpers;
using tarnix::document::AttributeWords;

namespace {

// The last fill type ("gradient") and cut type ("colorlayerkey_cut") this version names.
constexpr std::uint32_t kLastFillType3 = 3;
constexpr std::uint32_t kLastCutType3 = 5;
// The reader divides stored shadow sizes by this.
constexpr double kShadowScale3 = 20.0;

void write_word3(CQB_XmlWriter& writer, const char* lead, AttributeWords words,
                 std::uint32_t value, bool named) {
    writer.WriteRaw(lead);
    if (named) {
        tarnix::formats::write_attribute_word(writer, words, value);
    }
}

}  // namespace

// ---- Frame and document data ----

void CQB_VemoPlyxV3::WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) {
    write_project_notes(info, writer, false);
}

void CQB_VemoPlyxV3::WriteProjectHelp(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) {
    CQB_VemoPlyxV5::WriteProjectHelp(info, writer);
}

void CQB_VemoPlyxV3::WriteDocument(CQB_VemoDocument& document, CQB_XmlWriter& writer) {
    if (!layout3) {
        CQB_VemoPlyxV2::WriteDocument(document, writer);
        return;
    }
    if ((data.write_mode & kWriteUndoMarker) != 0) {
        writer.WriteRaw("<vemo_undo page_index=\"").WriteInt32(document.next_page_number);
        writer.WriteRaw("\" page=\"");
        if (document.current_page != nullptr) {
            writer.WriteUInt32(document.current_page->id);
        }
        writer.WriteRaw("\" />\n");
    }
    WriteDocumentData(document, writer);
}

void CQB_VemoPlyxV3::WriteDocumentData(CQB_VemoDocument& document, CQB_XmlWriter& writer) {
    WriteDocumentData3(document, writer);
}

void CQB_VemoPlyxV3::WriteDocumentData3(CQB_VemoDocument& document, CQB_XmlWriter& writer) {
    write_data_start(document, writer, "vemo3_data");
    write_pages(document, writer);
    writer.WriteRaw("</vemo3_data>\n");
}

void CQB_VemoPlyxV3::WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    if (layout3) {
        WritePage3(page, writer);
    } else {
        CQB_VemoPlyxV2::WritePage(page, writer);
    }
}

void CQB_VemoPlyxV3::WritePage3(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    writer.WriteRaw("<page id=\"").WriteUInt32(page.id);
    write_text(writer, "\" name=\"", page.name);
    writer.WriteRaw("\" color=\"").WriteUInt32(page.color.ToColorRef()).WriteRaw("\" >\n");
    WriteTiles(page, writer);
    WriteSelection(page, writer);
    writer.WriteRaw("<objects>\n");
    if (page.GetRoot() != nullptr) {
        for (const auto& child : page.GetRoot()->children) {
            if (child != nullptr) {
                WriteObjectByKind3(*child, writer);
            }
        }
    }
    writer.WriteRaw("</objects>\n</page>\n");
}

// ---- Dispatch ----

void CQB_VemoPlyxV3::WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    if (layout3) {
        WriteObjectByKind3(object, writer);
    } else {
        CQB_VemoPlyxV2::WriteObjectByKind(object, writer);
    }
}

void CQB_VemoPlyxV3::write_child(CQB_VemoObject& child, CQB_XmlWriter& writer) {
    WriteObjectByKind(child, writer);
}

void CQB_VemoPlyxV3::WriteObjectByKind3(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    switch (object.GetKind()) {
        case kKindGroup:
            WriteGroup3(object, writer);
            break;
        case kKindShape:
            WriteObjectShape3(object, writer);
            break;
        case kKindGlyph:
            WriteGlyph3(object, writer);
            break;
        case kKindText:
            WriteGroupText3(object, writer);
            break;
        case kKindImage:
            WriteImage3(object, writer);
            break;
        case kKindLayer:
            WriteGroupFolder3(object, writer);
            break;
        case kKindTextOnPath:
            WriteGroupPath3(object, writer);
            break;
        case kKindHiliteBox:
            // Its glyph writes it.
            break;
        default:
            WriteObject3(object, writer);
            break;
    }
}

// ---- Common attributes ----

void CQB_VemoPlyxV3::WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    if (!layout3) {
        CQB_VemoPlyxV2::WriteObjectAttributes(object, writer);
        return;
    }
    using tarnix::formats::write_packed_color;
    writer.WriteRaw(" id=\"").WriteUInt32(object.GetId());
    WriteNameAttributes(object, writer);
    write_word3(writer, "\" fill_type=\"", AttributeWords::kFillType, object.fill_type,
                object.fill_type <= kLastFillType3);
    writer.WriteRaw("\" fill_color=\"");
    write_packed_color(writer, object.fill_color);
    write_word3(writer, "\" stroke_type=\"", AttributeWords::kStrokeType, object.stroke_type, true);
    writer.WriteRaw("\" stroke_color=\"");
    write_packed_color(writer, object.stroke_color);
    if (object.pen != nullptr) {
        writer.WriteRaw("\" stroke_pen_color=\"");
        write_packed_color(writer, object.pen->color);
        write_text(writer, "\" stroke_pen_name=\"", object.pen->name);
        write_text(writer, "\" stroke_pen_set_name=\"", object.pen->set_name);
    }
    // "none" is written too: an object left out of cutting must not come back as a cut one.
    write_word3(writer, "\" cutdraw_type=\"", AttributeWords::kCutDrawType, object.cutdraw_type,
                object.cutdraw_type <= kLastCutType3 || object.cutdraw_type == kCutDrawNone);
    write_word3(writer, "\" style=\"", AttributeWords::kStyle, object.style, true);
    write_word3(writer, "\" shadow_type=\"", AttributeWords::kShadowType, object.shadow_type, true);
    // Stored in the twentieths the reader divides by, so that the size comes back as it was.
    writer.WriteRaw("\" shadow_size=\"").WriteDouble(object.shadow_size * kShadowScale3);
    writer.WriteRaw("\" keep_aspect_ratio=\"").WriteBool(object.keep_aspect_ratio != 0);
    writer.WriteRaw("\" selected=\"").WriteBool(object.selected != 0);
    writer.WriteRaw("\" weld=\"").WriteBool(object.weld != 0);
    writer.WriteRaw("\" perm_group=\"").WriteBool(object.perm_group != 0);
    writer.WriteRaw("\" path_object=\"").WriteBool(object.path_object != nullptr);
    write_word3(writer, "\" rotate_type=\"", AttributeWords::kRotateType, object.rotate_type, true);
    const CQB_VemoLineStyle* style = object.dash_style;
    if (style != nullptr && style->count >= 1) {
        writer.WriteRaw("\" stroke_sz=\"").WriteUInt32(static_cast<std::uint32_t>(style->count));
        writer.WriteRaw("\" stroke_custom=\"").WriteBool(style->custom != 0);
        const char* const names[8] = {"\" stroke_d1=\"", "\" stroke_g1=\"", "\" stroke_d2=\"",
                                      "\" stroke_g2=\"", "\" stroke_d3=\"", "\" stroke_g3=\"",
                                      "\" stroke_d4=\"", "\" stroke_g4=\""};
        for (int i = 0; i < 8; ++i) {
            writer.WriteRaw(names[i]).WriteDouble(style->lengths[i]);
        }
    }
}

// ---- Path lists ----

void CQB_VemoPlyxV3::WritePathList3(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    CQB_VemoPlyxV5::WritePathList(object, writer);
}

std::uint32_t CQB_VemoPlyxV3::new_list_key() {
    return outline_keys_.list_key();
}

std::uint32_t CQB_VemoPlyxV3::new_path_key() {
    return outline_keys_.path_key();
}

void CQB_VemoPlyxV3::write_points(const CQB_VemoSubPath& sub_path, const SubPathKeys& keys,
                                  std::string& text) {
    tarnix::formats::KeyedOffsets offsets;
    offsets.k = keys.list;
    offsets.s = keys.path;
    offsets.p = keys.number;
    tarnix::formats::write_path_data(sub_path, offsets, text);
}

const CQB_VemoPlyxV5::Dialect& CQB_VemoPlyxV3::dialect() const {
    static constexpr Dialect kV3{.material_presets = false,
                                 .image_crop = false,
                                 .whole_pixel_sizes = true,
                                 .gradient_radius_handles = false,
                                 .pattern_pan = false};
    return kV3;
}

// ---- Object elements ----

namespace {

// The settings children of shapes, plain objects and glyphs, after their path list.
void write_settings3(CQB_VemoPlyxV3& self, const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    self.WriteRhinestone(object, writer);
    self.WriteLattice(object, writer);
    self.WritePatternFill(object, writer);
    self.WriteGradientFill(object, writer);
}

}  // namespace

void CQB_VemoPlyxV3::WriteObjectShape3(CQB_VemoObject& shape, CQB_XmlWriter& writer) {
    writer.WriteRaw("<shape ");
    WriteObjectAttributes(shape, writer);
    writer.WriteRaw("\" >\n");
    WriteTransform(shape, writer);
    WritePathList3(shape, writer);
    write_settings3(*this, shape, writer);
    writer.WriteRaw("</shape>\n");
}

void CQB_VemoPlyxV3::WriteObject3(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const bool has_children = !object.children.empty();
    writer.WriteRaw(has_children ? "<object_group " : "<object ");
    WriteObjectAttributes(object, writer);
    writer.WriteRaw("\" >\n");
    WriteTransform(object, writer);
    WritePathList3(object, writer);
    write_settings3(*this, object, writer);
    for (const auto& child : object.children) {
        if (child != nullptr) {
            WriteObjectByKind3(*child, writer);
        }
    }
    writer.WriteRaw(has_children ? "</object_group>\n" : "</object>\n");
}

void CQB_VemoPlyxV3::WriteGroup3(CQB_VemoObject& group, CQB_XmlWriter& writer) {
    if (dynamic_cast<CQB_VemoObjectGroupPath*>(&group) != nullptr) {
        return;
    }
    // Version 5's element: transform and "objects" (this dialect has no material presets).
    CQB_VemoPlyxV5::WriteGroup(group, writer);
}

void CQB_VemoPlyxV3::WriteGroupFolder3(CQB_VemoObject& folder, CQB_XmlWriter& writer) {
    // Version 5's element: "objects" only, its children through this dispatch.
    CQB_VemoPlyxV5::WriteGroupFolder(folder, writer);
}

void CQB_VemoPlyxV3::WriteGroupPath3(CQB_VemoObject& group_path, CQB_XmlWriter& writer) {
    // Version 5's element: "start_length" of the pair's path, transform and "objects".
    CQB_VemoPlyxV5::WriteGroupPath(group_path, writer);
}

void CQB_VemoPlyxV3::WriteGroupText3(CQB_VemoObject& text, CQB_XmlWriter& writer) {
    write_text_group(text, writer, " ");
}

void CQB_VemoPlyxV3::WriteGlyph3(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
    if (glyph == nullptr) {
        return;
    }
    writer.WriteRaw("<glyph ");
    WriteObjectAttributes(object, writer);
    write_glyph_values(*glyph, writer, true);
    writer.WriteRaw("\" >\n");
    WriteFont(glyph->font, writer);
    WriteMatrixElement("transform_glypho", glyph->transform_glypho, writer);
    // The arc of an arched glyph, which the reader takes: without it the glyph would come back
    // straight.
    if (!tarnix::geometry::is_identity(glyph->transform_d)) {
        WriteMatrixElement("transform_pathr", glyph->transform_d, writer);
    }
    WriteTransform(object, writer);
    WritePathList3(object, writer);
    write_settings3(*this, object, writer);
    if (CQB_VemoObject* box = glyph->GetHighlightBox()) {
        writer.WriteRaw("<hilite_box ");
        WriteObjectAttributes(*box, writer);
        writer.WriteRaw("\" >\n");
        WriteTransform(*box, writer);
        WritePathList3(*box, writer);
        writer.WriteRaw("</hilite_box>\n");
    }
    writer.WriteRaw("</glyph>\n");
}

void CQB_VemoPlyxV3::WriteImage3(CQB_VemoObject& image, CQB_XmlWriter& writer) {
    // A save never writes by reference or as an internal file in this version.
    const std::uint32_t mode = data.write_mode;
    data.write_mode &=
        ~(CQB_VemoPlyxData::kWriteInternal | CQB_VemoPlyxData::kWriteImagesByReference);
    WriteImage(image, writer);
    data.write_mode = mode;
}

void CQB_VemoPlyxV3::write_outline_element(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    if (!layout3) {
        CQB_VemoPlyxV2::write_outline_element(object, writer);
        return;
    }
    WriteTransform(object, writer);
    WritePathList3(object, writer);
}
