// Project files of version 2: load and save frame, notes, the two document layouts, pages,
// selection, fonts and the document writer.
#include "formats/legacy/v2/plyx_v2.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "core/xml/xml_reader.h"
#include "document/doc/document.h"
#include "document/doc/project_info.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "formats/legacy/v2/layer_cipher.h"
#include "formats/project/plyx_object_attributes.h"
#include "formats/project/plyx_xml.h"
#include "geometry/kit/matrix.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kLegacyToolNames[kLegacyToolKindCount] = {
    "arrow",       "arrow_node", "text",     "text_vert", "text_path",
    "text_circle", "zoom",       "zoom_out", "hand",      "draw_bezier"};

constexpr const char* kOrientationWords[] = {"horizontal", "vertical"};
constexpr const char* kUnitWords[] = {"in", "mm", "cm"};
constexpr const char* kFontKindWords2[] = {nullptr, "sys", "file", "digi"};

// The named mat sizes of "mat_size", by their index.
struct NamedMat {
    const char* word;
    double width;
    double height;
};
constexpr NamedMat kNamedMats[] = {{"12x6", 12, 6}, {"12x12", 12, 12}, {"24x12", 24, 12}};

// A real attribute; a non-finite value counts as absent.
bool read_finite(_xmlNode* element, const char* name, double& value) {
    double read = value;
    if (!read_double(element, name, read) || !std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

// A mat side in thousandths: "mat_wu" as stored, else "mat_w" in units truncated; a value
// outside the 32-bit range gives 0, which the size check refuses.
void read_mat_side(_xmlNode* element, const char* thousandths_name, const char* units_name,
                   std::int32_t& out) {
    if (read_int(element, thousandths_name, out)) {
        return;
    }
    double units = 0;
    if (read_finite(element, units_name, units)) {
        const double t = std::trunc(units * 1000);
        out = std::fabs(t) < 2e9 ? static_cast<std::int32_t>(t) : 0;
    }
}

// A material value in thousandths; a negative one leaves the field.
void read_material(_xmlNode* element, const char* name, std::int32_t& field) {
    std::int32_t value = field;
    if (read_int(element, name, value) && value >= 0) {
        field = value;
    }
}

void read_orientation(CQB_VemoDocument& document, _xmlNode* element) {
    std::int32_t orientation = -1;
    if (read_word(element, "mat_orientation", kOrientationWords, orientation)) {
        // Marks the active cutter's layout changed when the orientation differs.
        document.SetOrientation(orientation, false);
    }
}

void read_tool(CQB_VemoDocument& document, _xmlNode* element) {
    std::string word;
    if (xml_attribute(element, "tool_type", word)) {
        const std::int32_t kind = LegacyToolKindOfName(word.c_str());
        if (kind >= 0) {
            document.tool_data.tool_kind = kind;
        }
    }
}

}  // namespace

const char* LegacyToolKindName(std::int32_t kind) {
    return word_of(kLegacyToolNames, kind);
}

std::int32_t LegacyToolKindOfName(const char* name) {
    for (std::int32_t kind = 0; name != nullptr && kind < kLegacyToolKindCount; ++kind) {
        if (std::strcmp(kLegacyToolNames[kind], name) == 0) {
            return kind;
        }
    }
    return -1;
}

bool CQB_VemoPlyxV2::Load(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    data.file_path.Assign(path);
    data.document = document;
    data.status_code = 0;
    last_error = kPlyxOk;
    take_load_flags(flags);
    if (document == nullptr) {
        last_error = kPlyxUnreadable;
        return false;
    }
    CQB_XmlReader reader;
    _xmlNode* wrapper = ParseProjectTree(path, reader);
    if (wrapper == nullptr) {
        return false;
    }
    bool result = false;
    LegacyUndoFrame frame;
    for (_xmlNode* child = xml_first_element(wrapper); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "korrand")) {
            if (read_legacy_frame(child, *document, flags, frame, result)) {
                return true;
            }
            continue;
        }
        result = true;
        data.version_major = 0;
        data.version_minor = 0;
        read_int(child, "version_major", data.version_major);
        read_int(child, "version_minor", data.version_minor);
        for (_xmlNode* item = xml_first_element(child); item != nullptr;
             item = xml_next_element(item)) {
            if (xml_is_element(item, "project_notes")) {
                ReadProjectNotes(document->project_info, item);
                continue;
            }
            if (!is_document_element(item)) {
                continue;
            }
            // Only a file that holds a document names the pages it adds: a load that finds
            // none leaves the document as it was.
            if ((data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0) {
                set_import_suffix(*document, path);
            }
            read_document_element(*document, item);
            return true;
        }
    }
    return result;
}

bool CQB_VemoPlyxV2::is_document_element(_xmlNode* item) const {
    return xml_is_element(item, "vemo2_data") || xml_is_element(item, "vemo_data");
}

void CQB_VemoPlyxV2::read_document_element(CQB_VemoDocument& document, _xmlNode* item) {
    if (xml_is_element(item, "vemo2_data")) {
        ReadDocumentData2(document, item);
    } else {
        ReadDocumentData(document, item);
    }
}

bool CQB_VemoPlyxV2::Save(const CQB_FilePath& path, CQB_VemoDocument* document,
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
        data.write_mode = 0;
        WriteDocument(*document, writer);
    });
}

bool CQB_VemoPlyxV2::ReadProjectNotes(CQB_VemoProjectInfo& info, _xmlNode* element) {
    info.id = 0;
    read_name_text(element, "title", info.title);
    read_name_text(element, "author", info.author);
    read_name_text(element, "email", info.email);
    read_name_text(element, "website", info.website);
    read_name_text(element, "notes", info.notes);
    std::uint32_t id = 0;
    if (read_uint(element, "id", id)) {
        info.id = static_cast<std::int32_t>(id);
    }
    return true;
}

void CQB_VemoPlyxV2::WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) {
    write_text(writer, "<project_notes title=\"", info.title);
    write_text(writer, "\" author=\"", info.author);
    write_text(writer, "\" email=\"", info.email);
    write_text(writer, "\" website=\"", info.website);
    write_text(writer, "\" notes=\"", info.notes);
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV2::ReadFont(CQB_VemoFont& font, _xmlNode* element) {
    std::int32_t kind = 0;
    if (read_word(element, "src", kFontKindWords2, kind)) {
        font.kind = static_cast<std::uint32_t>(kind);
    }
    CQB_WString face;
    const bool named = read_name_text(element, "name", face);
    if (named && g_font_lists != nullptr) {
        if (const CQB_VemoFont* installed = g_font_lists->FindSystemFont(face.c_str())) {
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
    return !named;
}

bool CQB_VemoPlyxV2::ReadDocumentData2(CQB_VemoDocument& document, _xmlNode* element) {
    const bool merge = (data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0;
    if (!merge) {
        document.Reset();
    }
    begin_header(document);
    if (!merge) {
        double width = 12;
        double height = 6;
        std::int32_t named = -1;
        std::string size;
        if (xml_attribute(element, "mat_size", size)) {
            for (std::size_t k = 0; k < std::size(kNamedMats); ++k) {
                if (size == kNamedMats[k].word) {
                    width = kNamedMats[k].width;
                    height = kNamedMats[k].height;
                    named = static_cast<std::int32_t>(k);
                }
            }
        }
        read_finite(element, "mat_w", width);
        read_finite(element, "mat_h", height);
        // Out of range, the document keeps the mat of the reset, and its named size with it.
        if (document.SetMediaSize(width, height) && named >= 0) {
            document.mat_kind = named;
        }
        read_orientation(document, element);
        read_word(element, "mat_units", kUnitWords, document.units);
        double zoom = document.zoom;
        if (read_finite(element, "mat_zoom", zoom) && zoom > 0.01 && zoom < 100) {
            document.zoom = zoom;
        }
        read_tool(document, element);
    }
    _xmlNode* page_data = nullptr;
    _xmlNode* layers_data = nullptr;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "pages")) {
            ReadPages2(document, child);
        } else if (xml_is_element(child, "page_data") && page_data == nullptr) {
            page_data = child;
        } else if (xml_is_element(child, "layers_data") && layers_data == nullptr) {
            layers_data = child;
        }
    }
    if (page_data != nullptr && layers_data != nullptr) {
        read_layers_data(document, element, page_data, layers_data);
    }
    finish_header(document);
    return true;
}

void CQB_VemoPlyxV2::read_layers_data(CQB_VemoDocument& document, _xmlNode* data_element,
                                      _xmlNode* page_data, _xmlNode* layers_data) {
    tarnix::formats::LayerPageData page;
    read_int(data_element, "mat_f", page.mat_f);
    read_int(data_element, "mat_c", page.mat_c);
    read_uint(page_data, "i", page.i);
    read_uint(page_data, "j", page.j);
    read_uint(page_data, "x", page.x);
    read_uint(page_data, "y", page.y);
    std::string length_text;
    std::string sealed;
    if (!xml_attribute(layers_data, "d1", length_text) ||
        !xml_attribute(layers_data, "d2", sealed)) {
        return;
    }
    char* end = nullptr;
    const unsigned long long length = std::strtoull(length_text.c_str(), &end, 10);
    if (length_text.empty() || end == nullptr || *end != '\0' || length_text[0] == '-') {
        return;
    }
    const std::optional<std::string> layer_document =
        tarnix::formats::OpenLayersData(sealed, length, page);
    if (!layer_document) {
        return;
    }
    // The layer document is outside bytes like the file: parsed with the same bounds.
    CQB_XmlReader reader;
    _xmlNode* root = reader.LoadMemory(layer_document->data(), layer_document->size())
                         ? reader.GetRootElement()
                         : nullptr;
    if (root == nullptr || tarnix::core::xml_element_depth(root) > kMaxElementDepth) {
        return;
    }
    for (_xmlNode* child = xml_first_element(root); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "pages")) {
            ReadPages2(document, child);
        }
    }
}

bool CQB_VemoPlyxV2::ReadPages2(CQB_VemoDocument& document, _xmlNode* element) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "page")) {
            continue;
        }
        auto page = std::make_unique<CQB_VemoPage>(&document);
        ReadPage2(*page, child);
        finish_page_read(document, *page);
        document.AppendCurrentPage(std::move(page));
    }
    return true;
}

void CQB_VemoPlyxV2::read_page_identity2(CQB_VemoPage& page, _xmlNode* element, bool whole_color) {
    read_page_id(page, element);
    read_name_text(element, "name", page.name);
    std::uint32_t packed = 0;
    if (read_uint(element, "color", packed)) {
        page.color.red = (packed & 0xFF) / 255.0;
        page.color.green = ((packed >> 8) & 0xFF) / 255.0;
        page.color.blue = ((packed >> 16) & 0xFF) / 255.0;
        if (whole_color) {
            page.color.cyan = page.color.magenta = page.color.yellow = page.color.black = 0;
            page.color.alpha = 1.0;
            page.color.model = CQB_Color::kModelRgb;
        }
    }
}

bool CQB_VemoPlyxV2::ReadPage2(CQB_VemoPage& page, _xmlNode* element) {
    read_page_identity2(page, element, true);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "layers")) {
            ReadLayers(page, child);
        }
    }
    if (page.GetRoot() != nullptr) {
        page.GetRoot()->TransformPaths(CQB_Matrix3x3{}, 0);
        tarnix::document::RebuildDerivedObjects(*page.GetRoot());
    }
    end_page_read();
    return true;
}

bool CQB_VemoPlyxV2::ReadDocumentData(CQB_VemoDocument& document, _xmlNode* element) {
    const std::uint32_t mode = data.read_mode;
    const bool merge = (mode & CQB_VemoPlyxData::kReadMerge) != 0;
    const bool restore = (mode & CQB_VemoPlyxData::kReadKeepMat) != 0;
    const bool bit2 = (mode & 0x02) != 0;
    if ((!merge && !restore) || (bit2 && !merge)) {
        document.Reset();
    }
    begin_header(document);
    if (!merge && restore && !bit2) {
        read_tool(document, element);
    } else if (!merge) {
        std::int32_t width = document.mat_width;
        std::int32_t height = document.mat_height;
        read_mat_side(element, "mat_wu", "mat_w", width);
        read_mat_side(element, "mat_hu", "mat_h", height);
        read_material(element, "material_xu", document.material_x);
        read_material(element, "material_yu", document.material_y);
        read_material(element, "material_wu", document.material_width);
        read_material(element, "material_hu", document.material_height);
        // A size out of range is refused whole: the document keeps its mat, and the material
        // read stays.
        document.SetMediaSizeThousandths(width, height);
        read_orientation(document, element);
        read_word(element, "mat_units", kUnitWords, document.units);
        // "mat_zoom" is not applied.
        read_tool(document, element);
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "pages")) {
            ReadPages(document, child);
        }
    }
    finish_header(document);
    return true;
}

bool CQB_VemoPlyxV2::ReadPages(CQB_VemoDocument& document, _xmlNode* element) {
    const std::uint32_t mode = data.read_mode;
    std::int32_t current = 0;
    read_int(element, "current", current);
    int k = 0;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "page")) {
            continue;
        }
        ++k;
        auto page = std::make_unique<CQB_VemoPage>(&document);
        ReadPage(*page, child);
        finish_page_read(document, *page);
        if (mode == 0 || (mode & (0x02 | CQB_VemoPlyxData::kReadAppendPages)) != 0) {
            document.AppendCurrentPage(std::move(page));
        } else if ((mode & CQB_VemoPlyxData::kReadMerge) != 0) {
            // Only the first page read may take the place of the empty page: a later empty page
            // would otherwise replace the one read before it.
            CQB_VemoPage* only =
                k == 1 && document.pages.size() == 1 ? document.pages.front().get() : nullptr;
            if (only != nullptr &&
                (only->GetRoot() == nullptr || only->GetRoot()->children.empty())) {
                document.ReplacePage(page, only->id);
            } else {
                document.AppendCurrentPage(std::move(page));
            }
            current = static_cast<std::int32_t>(document.pages.size()) - 1;
        } else {
            // A restored page takes the place of the page with its id; without one it goes.
            const std::uint32_t id = page->id;
            if (!document.ReplacePage(page, id)) {
                forget_tree(page->GetRoot());
            }
        }
    }
    select_page(document, current);
    return true;
}

bool CQB_VemoPlyxV2::ReadPage(CQB_VemoPage& page, _xmlNode* element) {
    read_page_identity2(page, element, false);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "selection")) {
            ReadSelection(page, child);
        } else if (xml_is_element(child, "layers")) {
            ReadLayers(page, child);
        } else if (xml_is_element(child, "groups")) {
            ReadGroups(page, child);
        }
    }
    end_page_read();
    return true;
}

bool CQB_VemoPlyxV2::ReadSelection(CQB_VemoPage&, _xmlNode* element) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        std::int32_t id = 0;
        if (xml_is_element(child, "select") && read_int(child, "id", id)) {
            data.AwaitSelection(id);
        }
    }
    return true;
}

void CQB_VemoPlyxV2::end_page_read() {
    data.selection_records.clear();
    data.awaited_ids.clear();
    data.object_ids.clear();
}

void CQB_VemoPlyxV2::WriteDocument(CQB_VemoDocument& document, CQB_XmlWriter& writer) {
    if ((data.write_mode & kWriteUndoMarker) != 0) {
        writer.WriteRaw("<vemo_undo page_index=\"").WriteInt32(document.next_page_number);
        if ((data.write_mode & kWriteCurrentPageOnly) != 0 && document.current_page != nullptr) {
            writer.WriteRaw("\" page=\"").WriteUInt32(document.current_page->id);
        }
        writer.WriteRaw("\" />\n");
    }
    write_data_start(document, writer, "vemo2_data", true);
    if ((data.write_mode & kWriteCurrentPageOnly) == 0) {
        write_pages(document, writer);
    } else if (document.current_page != nullptr) {
        writer.WriteRaw("<pages current=\"").WriteInt32(document.GetCurrentPageIndex());
        writer.WriteRaw("\">\n");
        WritePage(*document.current_page, writer);
        writer.WriteRaw("</pages>\n");
    } else {
        writer.WriteRaw("<pages >\n</pages>\n");
    }
    writer.WriteRaw("</vemo2_data>\n");
}

void CQB_VemoPlyxV2::WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    writer.WriteRaw("<page id=\"").WriteUInt32(page.id);
    write_text(writer, "\" name=\"", page.name);
    writer.WriteRaw("\" color=\"").WriteUInt32(page.color.ToColorRef()).WriteRaw("\" >\n");
    WriteSelection(page, writer);
    CQB_VemoObject* root = page.GetRoot();
    writer.WriteRaw("<layers >\n");
    // One layer per object: the layer's attributes are the object's, as the reader gives them.
    const std::uint32_t mode = data.write_mode;
    data.write_mode |= kWriteMembersInFull;
    for (std::size_t k = 0; root != nullptr && k < root->children.size(); ++k) {
        CQB_VemoObject* object = root->children[k].get();
        if (object == nullptr) {
            continue;
        }
        write_text(writer, "<layer name=\"", object->name);
        writer.WriteRaw("\" color=\"");
        tarnix::formats::write_packed_color(writer, object->layer_color);
        writer.WriteRaw("\" visible=\"").WriteBool(object->visible != 0);
        writer.WriteRaw("\" locked=\"").WriteBool(object->locked != 0);
        writer.WriteRaw("\" >\n<objects >\n");
        WriteObjectByKind(*object, writer);
        writer.WriteRaw("</objects>\n</layer>\n");
    }
    data.write_mode = mode;
    writer.WriteRaw("</layers>\n</page>\n");
}
