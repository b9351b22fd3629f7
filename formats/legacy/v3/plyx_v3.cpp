// Project files of version 3: the load and save frame, notes, help and fonts, the document
// data, pages, layer folders and object dispatch of both layouts, and the common attributes,
// gradient fills, plain objects, groups, shapes and compound paths of the version-2 layout.
#include "formats/legacy/v3/plyx_v3.h"

#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "core/text/color.h"
#include "core/xml/xml_reader.h"
#include "document/doc/document.h"
#include "document/doc/project_info.h"
#include "document/derived/rhinestone.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/objects/attribute_words.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/font_cache.h"
#include "formats/project/plyx_xml.h"
#include "geometry/kit/matrix.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kFontKindWords3[] = {nullptr, "sys", "file", "digi"};
// Version 3 names every fill type up to "gradient" and every cut type up to
// "colorlayerkey_cut", and "none" so that an object left out of cutting stays so; its shadow
// sizes are stored in twentieths.
constexpr CQB_VemoPlyxV2::AttributeLimits kAttributeLimits3 = {3, 5, 20.0, true};

bool named3(const char* name, const char* wanted) {
    return name != nullptr && std::strcmp(name, wanted) == 0;
}

// The object an element name makes; names outside the table make shapes.
std::unique_ptr<CQB_VemoObject> new_object_of_element3(const char* name) {
    if (named3(name, "group_text") || named3(name, "group_text_vert") ||
        named3(name, "group_text_path")) {
        return CQB_VemoPlyxV5::NewTextObject(name);
    }
    if (named3(name, "shape_rhinestone")) {
        return std::make_unique<CQB_VemoObjectRhinestone>();
    }
    if (named3(name, "image")) {
        return std::make_unique<CQB_VemoObjectImage>();
    }
    if (named3(name, "group")) {
        return std::make_unique<CQB_VemoObjectGroup>();
    }
    if (named3(name, "group_folder")) {
        return std::make_unique<CQB_VemoObjectGroupFolder>();
    }
    if (named3(name, "group_path")) {
        return std::make_unique<CQB_VemoObjectGroupPath>();
    }
    return std::make_unique<CQB_VemoObjectShape>();
}

}  // namespace

bool CQB_VemoPlyxV3::is_document_element(_xmlNode* item) const {
    return xml_is_element(item, "vemo2_data") || xml_is_element(item, "vemo3_data");
}

// "vemo2_data" is the version-2 layout in thousandths, "vemo3_data" the version-3 layout.
void CQB_VemoPlyxV3::read_document_element(CQB_VemoDocument& document, _xmlNode* item) {
    layout3 = !xml_is_element(item, "vemo2_data");
    if (layout3) {
        ReadDocumentData(document, item);
    } else {
        CQB_VemoPlyxV2::ReadDocumentData(document, item);
    }
}

bool CQB_VemoPlyxV3::Save(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    if (!HasDocumentWriter()) {
        data.file_path.Assign(path);
        last_error = kPlyxNoWriter;
        return false;
    }
    return SaveFrame(path, document, flags);
}

bool CQB_VemoPlyxV3::SaveFrame(const CQB_FilePath& path, CQB_VemoDocument* document,
                               std::uint32_t flags) {
    if (!begin_save(path, document)) {
        return false;
    }
    // A saved file carries no undo marker.
    data.write_mode = 0;
    // The preview is made in memory; drawing it leaves the document's zoom as it was.
    const double zoom = document->zoom;
    const std::string preview =
        (flags & kPlyxSaveNoPreview) == 0 ? RenderPreviewPng(*document, flags) : std::string();
    document->zoom = zoom;
    return write_project_file(path, [&](CQB_XmlWriter& writer) {
        if ((flags & kPlyxSaveNoNotes) == 0) {
            WriteProjectNotes(document->project_info, writer);
        }
        if ((flags & kPlyxSaveNoPreview) == 0) {
            write_preview(preview, writer);
        }
        if ((flags & kPlyxSaveNoNotes) == 0) {
            WriteProjectHelp(document->project_info, writer);
        }
        WriteDocument(*document, writer);
    });
}

bool CQB_VemoPlyxV3::ReadProjectNotes(CQB_VemoProjectInfo& info, _xmlNode* element) {
    return CQB_VemoPlyxV5::ReadProjectNotes(info, element);
}

bool CQB_VemoPlyxV3::ReadProjectHelp(CQB_VemoProjectInfo& info, _xmlNode* element) {
    return CQB_VemoPlyxV5::ReadProjectHelp(info, element);
}

bool CQB_VemoPlyxV3::ReadFont(CQB_VemoFont& font, _xmlNode* element) {
    if (element == nullptr) {
        return true;
    }
    std::int32_t kind = 0;
    if (read_word(element, "src", kFontKindWords3, kind)) {
        font.kind = static_cast<std::uint32_t>(kind);
    }
    CQB_WString face;
    if (read_name_text(element, "name", face)) {
        if (face.IsEmpty()) {
            face.Assign(font.faceName);
        }
        const CQB_VemoFont* installed =
            g_font_lists != nullptr ? g_font_lists->FindSystemFont(face.c_str()) : nullptr;
        if (installed != nullptr && installed != &font) {
            font.Assign(*installed);
        }
    }
    bool flag = false;
    if (read_bool(element, "bold", flag)) {
        font.bold = flag ? 1 : 0;
    }
    if (read_bool(element, "italic", flag)) {
        font.italic = flag ? 1 : 0;
    }
    return true;
}

bool CQB_VemoPlyxV3::ReadDocumentData(CQB_VemoDocument& document, _xmlNode* element) {
    layout3 = true;
    // The mat and the page placing are version 2's thousandths layout; the pages read their
    // objects by this layout.
    return CQB_VemoPlyxV2::ReadDocumentData(document, element);
}

bool CQB_VemoPlyxV3::ReadPagesLayout3(CQB_VemoDocument& document, _xmlNode* element) {
    const bool was = layout3;
    layout3 = true;
    const bool read = ReadPages(document, element);
    layout3 = was;
    return read;
}

bool CQB_VemoPlyxV3::ReadPage(CQB_VemoPage& page, _xmlNode* element) {
    if (layout3) {
        return ReadPageLayout3(page, element);
    }
    read_page_identity2(page, element, true);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "selection")) {
            ReadSelection(page, child);
        } else if (xml_is_element(child, "layers")) {
            ReadLayers(page, child);
        } else if (xml_is_element(child, "tiles")) {
            ReadTiles(page, child);
        }
    }
    finish_page3(page);
    return true;
}

bool CQB_VemoPlyxV3::ReadPageLayout3(CQB_VemoPage& page, _xmlNode* element) {
    // The colour's model and opacity stay: only red, green and blue are stored.
    read_page_identity2(page, element, false);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "selection")) {
            ReadSelection(page, child);
        } else if (xml_is_element(child, "objects")) {
            if (page.GetRoot() != nullptr) {
                ReadPageRootObjects(*page.GetRoot(), child);
            }
        } else if (xml_is_element(child, "tiles")) {
            ReadTiles(page, child);
        }
    }
    finish_page3(page);
    return true;
}

void CQB_VemoPlyxV3::finish_page3(CQB_VemoPage& page) {
    if (page.GetRoot() != nullptr) {
        page.GetRoot()->TransformPaths(CQB_Matrix3x3{}, 0);
        tarnix::document::RebuildDerivedObjects(*page.GetRoot());
    }
    data.SelectLoadedObjects(page.selection);
    end_page_read();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV3::ReadFolderObjects(MemberIds& members,
                                                                  _xmlNode* element) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "group")) {
            return ReadFolderGroup(members, child);
        }
        if (xml_is_element(child, "group_path")) {
            return ReadFolderGroupPath(members, child);
        }
    }
    return std::make_unique<CQB_VemoObjectGroupFolder>();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV3::ReadFolderGroup(MemberIds&, _xmlNode* element) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "transform")) {
            ReadTransform(*group, child);
        }
    }
    return group;
}

bool CQB_VemoPlyxV3::ReadObject(CQB_VemoObject& object, _xmlNode* element) {
    if (element == nullptr) {
        return false;
    }
    if (layout3) {
        return ReadObjectLayout3(object, element);
    }
    // Version 5's dispatch bounds the nesting and hands the object to read_object_of_kind.
    return CQB_VemoPlyxV2::ReadObjectByKind(object, element);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV3::new_object_for(const char* name) {
    return new_object_of_element3(name);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV3::CreateObjectForElement(const char* name,
                                                                       _xmlNode* element) {
    std::unique_ptr<CQB_VemoObject> object = new_object_of_element3(name);
    if (!ReadObject(*object, element)) {
        forget_tree(object.get());
        return nullptr;
    }
    return object;
}

bool CQB_VemoPlyxV3::ReadRootObjects(CQB_VemoObject& root, _xmlNode* element) {
    return layout3 && ReadPageRootObjects(root, element);
}

// ---- Object elements of the version-2 layout ----

bool CQB_VemoPlyxV3::ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element) {
    read_file_id(object, element);
    ReadObjectLayerAttributes(object, element);
    read_drawing_attributes(object, element, kAttributeLimits3);
    // A glyph's face is looked up later by its library's name; a missing one is reported once.
    if (object.GetKind() == kKindGlyph) {
        const auto& glyph = static_cast<const CQB_VemoObjectGlyph&>(object);
        if (glyph.font.faceName.IsEmpty()) {
            data.NoteMissingFont(object.library);
        }
    }
    return true;
}

bool CQB_VemoPlyxV3::ReadObjectLayerAttributes(CQB_VemoObject& object, _xmlNode* element) {
    read_name_text(element, "name", object.name);
    read_name_text(element, "library", object.library);
    std::uint32_t packed = 0;
    if (read_uint(element, "layer_color", packed)) {
        // Only the RGB values are stored: the colour's CMYK values stay as they were.
        const CQB_Color rgb = CQB_Color::FromColorRef(packed);
        object.layer_color.red = rgb.red;
        object.layer_color.green = rgb.green;
        object.layer_color.blue = rgb.blue;
        object.layer_color.alpha = 1.0;
        object.layer_color.model = CQB_Color::kModelRgb;
    }
    read_flag(element, "visible", object.visible);
    read_flag(element, "locked", object.locked);
    read_flag(element, "expanded", object.expanded);
    return true;
}

bool CQB_VemoPlyxV3::ReadGradient(CQB_VemoGradient& gradient, _xmlNode* element) {
    if (element == nullptr) {
        return true;
    }
    return ReadGradientFill(gradient, element);
}

bool CQB_VemoPlyxV3::read_other_child(CQB_VemoObject& object, _xmlNode* child) {
    if (!xml_is_element(child, "gradient_fill")) {
        return false;
    }
    CQB_VemoGradient gradient;
    ReadGradient(gradient, child);
    object.SetGradient(&gradient, nullptr);
    if (object.gradient != nullptr) {
        object.gradient->saved_matrix = gradient.saved_matrix;
    }
    return true;
}

bool CQB_VemoPlyxV3::ReadPlainObject(CQB_VemoObject& object, _xmlNode* element) {
    if (layout3) {
        return ReadPlainObjectLayout3(object, element);
    }
    return CQB_VemoPlyxV2::ReadObject(object, element);
}

bool CQB_VemoPlyxV3::ReadGroup(CQB_VemoObject& group, _xmlNode* element) {
    if (layout3) {
        return ReadGroupLayout3(group, element);
    }
    ReadObjectAttributes(group, element);
    read_group_children(group, element, true);
    return true;
}

bool CQB_VemoPlyxV3::ReadShape(CQB_VemoObject& shape, _xmlNode* element) {
    if (layout3) {
        return ReadShapeLayout3(shape, element);
    }
    return CQB_VemoPlyxV2::ReadShape(shape, element);
}

bool CQB_VemoPlyxV3::ReadTextPathGroup(CQB_VemoObject& group_path, _xmlNode* element) {
    if (layout3) {
        return ReadTextPathGroupLayout3(group_path, element);
    }
    return true;
}

bool CQB_VemoPlyxV3::ReadTextGroup(CQB_VemoObject& text, _xmlNode* element) {
    if (layout3) {
        return ReadTextGroupLayout3(text, element);
    }
    return CQB_VemoPlyxV2::ReadTextGroup(text, element);
}

bool CQB_VemoPlyxV3::ReadGlyph(CQB_VemoObject& glyph, _xmlNode* element) {
    if (layout3) {
        return ReadGlyphLayout3(glyph, element);
    }
    return CQB_VemoPlyxV2::ReadGlyph(glyph, element);
}

bool CQB_VemoPlyxV3::ReadHiliteBox(CQB_VemoObject& box, _xmlNode* element) {
    if (layout3) {
        return ReadHiliteBoxLayout3(box, element);
    }
    return CQB_VemoPlyxV2::ReadHiliteBox(box, element);
}

bool CQB_VemoPlyxV3::read_object_of_kind(CQB_VemoObject& object, _xmlNode* element) {
    switch (object.GetKind()) {
        case kKindGroup:
            return ReadGroup(object, element);
        case kKindShape:
            return ReadShape(object, element);
        case kKindTextOnPath:
            return ReadTextPathGroup(object, element);
        case kKindGlyph:
            return ReadGlyph(object, element);
        case kKindText:
            return ReadTextGroup(object, element);
        case kKindImage:
            return ReadImage(object, element);
        default:
            return ReadPlainObject(object, element);
    }
}
