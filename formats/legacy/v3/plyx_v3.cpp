// Project files of version 3: the load and save frame, notes, help and fonts, and the document
// data, pages, layer folders and object dispatch of both layouts.
#include "formats/legacy/v3/plyx_v3.h"

#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "core/xml/xml_reader.h"
#include "document/doc/document.h"
#include "document/doc/project_info.h"
#include "document/derived/rhinestone.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "formats/project/plyx_xml.h"
#include "geometry/kit/matrix.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kFontKindWords3[] = {nullptr, "sys", "file", "digi"};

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

void CQB_VemoPlyxV3::ReadFont(CQB_VemoFont& font, _xmlNode* element) {
    if (element == nullptr) {
        return;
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

bool CQB_VemoPlyxV3::ReadPageRootObjects(CQB_VemoObject&, _xmlNode*) {
    return false;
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
    if (layout3) {
        return ReadObjectLayout3(object, element);
    }
    // The version-3 readers of groups, shapes, glyphs, texts, images and compound paths join
    // here kind by kind; until then no kind can be read.
    return false;
}

bool CQB_VemoPlyxV3::ReadObjectLayout3(CQB_VemoObject&, _xmlNode*) {
    return false;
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
