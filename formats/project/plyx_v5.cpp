// Project files of versions 5 and 6: load and save frame, notes and help, preview, document
// header, pages and selection.
#include "formats/project/plyx_v5.h"

#include <cairo.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "core/streams/base64.h"
#include "core/streams/bit_stream.h"
#include "core/xml/xml_reader.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/doc/project_info.h"
#include "document/mat/mat_renderer.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "formats/project/plyx_xml.h"
#include "geometry/kit/matrix.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kProductWord = "tarnix2";
constexpr std::int32_t kVersionMajor = 5;
constexpr std::int32_t kVersionMinor = 30;
// The mat picture of a preview stays below this many pixels a side.
constexpr double kMaxMatPreviewPixels = 4096;

constexpr const char* kToolNames[kToolKindCount] = {
    "arrow",         "arrow_node",     "text",
    "text_vert",     "text_path",      nullptr,
    "zoom",          "zoom_out",       "hand",
    "draw_bezier",   "distort",        "cut",
    nullptr,         "dropper",        "freehand",
    "lasso",         "brush",          "erase",
    "gradient",      "ruler",          "crop",
    "shape_rect",    "shape_circle",   "shape_star",
    "shape_arrow",   "shape_triangle", "shape_roundrect",
    "shape_polygon", "stencil",        "text_arch",
    "shape_spiral"};

constexpr const char* kCutTypes[] = {"cut", "print2cut", "pattern", "font", "draw"};

// Each loop over the children of an element.
template <typename F>
void for_each_child(_xmlNode* element, F&& visit) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        visit(child);
    }
}

cairo_status_t append_png(void* closure, const unsigned char* bytes, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string encode_png(cairo_surface_t* surface) {
    std::string png;
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return png;
    }
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, append_png, &png) != CAIRO_STATUS_SUCCESS) {
        png.clear();
    }
    return png;
}

// A mat side in thousandths from the file; false when it is unusable.
bool mat_side(_xmlNode* element, const char* thousandths_name, const char* inches_name,
              std::int32_t& out) {
    std::int32_t value = out;
    if (read_int(element, thousandths_name, value)) {
        out = value;
        return true;
    }
    double inches = 0;
    if (read_double(element, inches_name, inches)) {
        const double t = std::trunc(inches * 1000);
        // Outside the 32-bit range the size is refused later like any other bad size.
        out = std::isfinite(t) && std::fabs(t) < 2e9 ? static_cast<std::int32_t>(t) : 0;
        return true;
    }
    return false;
}


void collect_object_ids(const CQB_VemoObject& object, std::set<std::uint32_t>& ids) {
    ids.insert(object.id);
    for (const auto& child : object.children) {
        if (child != nullptr) {
            collect_object_ids(*child, ids);
        }
    }
}

// The project notes' texts by attribute name, in their written order; the id is written after
// the first five. `Info` is const for the writer.
constexpr std::size_t kNotesBeforeId = 5;
constexpr const char* kNoteTextNames[] = {"title",    "author",   "email",      "website",
                                          "notes",    "category", "keyword1",   "keyword2",
                                          "keyword3", "keyword4", "description"};

template <typename Info>
auto note_texts(Info& info) {
    const auto texts =
        std::array{&info.title,       &info.author,      &info.email,       &info.website,
                   &info.notes,       &info.category,    &info.keywords[0], &info.keywords[1],
                   &info.keywords[2], &info.keywords[3], &info.description};
    static_assert(texts.size() == std::size(kNoteTextNames));
    return texts;
}

}  // namespace

const char* ToolKindName(std::int32_t code, bool with_arrow) {
    if (code < 0 || code >= kToolKindCount || (code == kToolShapeArrow && !with_arrow)) {
        return nullptr;
    }
    return kToolNames[code];
}

std::int32_t ToolKindOfName(const char* name, bool with_arrow) {
    for (std::int32_t code = 0; name != nullptr && code < kToolKindCount; ++code) {
        const char* known = ToolKindName(code, with_arrow);
        if (known != nullptr && std::strcmp(known, name) == 0) {
            return code;
        }
    }
    return -1;
}

CQB_VemoPlyxV5::CQB_VemoPlyxV5() = default;
CQB_VemoPlyxV5::~CQB_VemoPlyxV5() = default;

std::string CQB_VemoPlyxV5::RenderPreviewPng(CQB_VemoDocument& document, std::uint32_t flags) {
    std::string png;
    if ((flags & kPlyxSaveRenderedPreview) != 0) {
        CQB_DrawContext ctx;
        if (ctx.CreateSurface(240, 240, 1)) {
            CQB_VemoPreviewRenderer renderer;
            renderer.RenderDocument(document, 0, ctx);
            png = encode_png(ctx.surface);
        }
        ctx.Release();
        return png;
    }
    const double width = CQB_VemoDocument::ThousandthsToUnits(document.mat_width);
    const double height = CQB_VemoDocument::ThousandthsToUnits(document.mat_height);
    CQB_VemoMatRenderer mat;
    mat.scale = 0.5;
    // A very large mat would ask for a surface of gigabytes: its picture is made smaller.
    const double longest = std::max(width, height) * CQB_VemoMatRenderer::kCellPixels;
    if (longest * mat.scale > kMaxMatPreviewPixels) {
        mat.scale = kMaxMatPreviewPixels / longest;
    }
    mat.draw_mat = 1;
    const double saved_zoom = document.zoom;
    document.zoom = 0.5;
    mat.zoom = 0.5;
    if (DrawCuttingMat(mat, width, height, document.orientation == CQB_VemoDocument::kHorizontal,
                       &document)) {
        png = encode_png(mat.surface);
    }
    if (saved_zoom > 0.01 && saved_zoom < 100) {
        document.zoom = saved_zoom;
        mat.zoom = saved_zoom;
    }
    mat.Release();
    return png;
}

bool CQB_VemoPlyxV5::Save(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    if (!begin_save(path, document)) {
        return false;
    }
    std::string preview;
    if ((flags & kPlyxSaveNoPreview) == 0) {
        preview = RenderPreviewPng(*document, flags);
        if (preview.empty() && (flags & kPlyxSaveRenderedPreview) != 0) {
            last_error = kPlyxPreviewNotWritten;
        }
    }
    return write_project_file(path, [&](CQB_XmlWriter& writer) {
        if ((flags & kPlyxSaveSpoolData) != 0) {
            WriteSpoolData(*document, writer);
        }
        if ((flags & kPlyxSaveNoNotes) == 0) {
            WriteProjectNotes(document->project_info, writer);
            WriteLayerPresets(writer);
        }
        if ((flags & kPlyxSaveNoPreview) == 0) {
            write_preview(preview, writer);
        }
        if ((flags & kPlyxSaveNoNotes) == 0) {
            WriteProjectHelp(document->project_info, writer);
        }
        data.write_mode = (flags & kPlyxSaveImagesByReference) != 0
                              ? CQB_VemoPlyxData::kWriteImagesByReference
                              : 0;
        WriteHeader(*document, writer);
    });
}

bool CQB_VemoPlyxV5::begin_save(const CQB_FilePath& path, CQB_VemoDocument* document) {
    last_error = kPlyxOk;
    data.file_path.Assign(path);
    data.document = document;
    if (document == nullptr || path.IsEmpty()) {
        last_error = kPlyxNotCreated;
        return false;
    }
    return true;
}

bool CQB_VemoPlyxV5::write_project_file(const CQB_FilePath& path,
                                        const std::function<void(CQB_XmlWriter&)>& body) {
    tarnix::formats::ProjectFileWriter writer;
    if (!writer.Open(path.GetPathUtf8())) {
        last_error = kPlyxNotCreated;
        return false;
    }
    writer.Start();
    write_root_start(writer);
    body(writer);
    writer.WriteRaw("</korrand>\n");
    if (!writer.Commit()) {
        last_error = kPlyxNotCreated;
        return false;
    }
    last_error = kPlyxOk;
    return true;
}

void CQB_VemoPlyxV5::write_root_start(CQB_XmlWriter& writer) {
    writer.WriteRaw("<korrand version_major=\"").WriteInt32(kVersionMajor);
    writer.WriteRaw("\" version_minor=\"").WriteInt32(kVersionMinor);
    writer.WriteRaw("\" product=\"").WriteRaw(kProductWord).WriteRaw("\">\n");
}

void CQB_VemoPlyxV5::write_preview(const std::string& png, CQB_XmlWriter& writer) {
    if (png.empty()) {
        return;
    }
    writer.WriteRaw("<preview data=\"");
    writer.WriteBase64(png.data(), png.size());
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV5::Load(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    return load_frame(path, document, flags, false);
}

void CQB_VemoPlyxV5::take_load_flags(std::uint32_t flags) {
    std::uint32_t mode = 0;
    if ((flags & kPlyxLoadMerge) != 0) {
        mode |= CQB_VemoPlyxData::kReadMerge;
        if ((flags & kPlyxLoadAsPages) != 0) {
            mode |= CQB_VemoPlyxData::kReadAddAsPages;
        }
    }
    if ((flags & kPlyxLoadAppendPages) != 0) {
        mode |= CQB_VemoPlyxData::kReadAppendPages;
    }
    if ((flags & kPlyxLoadLegacyUndo) != 0) {
        mode |= CQB_VemoPlyxData::kReadKeepMat;
    }
    data.read_mode |= mode;
}

void CQB_VemoPlyxV5::set_import_suffix(CQB_VemoDocument& document, const CQB_FilePath& path) {
    document.page_name_suffix.Set(L" (");
    document.page_name_suffix.Append(path.GetFileName(2).c_str());
    document.page_name_suffix.Append(L")");
}

bool CQB_VemoPlyxV5::read_legacy_frame(_xmlNode* child, CQB_VemoDocument& document,
                                       std::uint32_t flags, LegacyUndoFrame& frame,
                                       bool& result) {
    if (xml_is_element(child, "vemo_undo")) {
        frame.marker = 1;
        read_int(child, "page_index", frame.page_index);
        std::string page;
        if (!xml_attribute(child, "page", page)) {
            frame.marker = 3;
        }
    } else if (xml_is_element(child, "vemo2_data")) {
        if ((frame.marker & 2) != 0) {
            document.ResetForLoad();
        }
        if ((flags & kPlyxLoadLegacyUndo) != 0) {
            // The legacy frame carries no pages of this format: only the page counter.
            if (frame.page_index > 0) {
                document.next_page_number = frame.page_index;
            }
            return true;
        }
        result = true;
    }
    return false;
}

bool CQB_VemoPlyxV5::load_frame(const CQB_FilePath& path, CQB_VemoDocument* document,
                                std::uint32_t flags, bool version6) {
    data.file_path.Assign(path);
    last_error = kPlyxOk;
    take_load_flags(flags);
    version6_ = version6;
    if (version6) {
        data.owner = this;
    } else {
        data.cut_type_conversion = (flags & kPlyxLoadConvertCutType) != 0;
    }
    data.document = document;
    data.status_code = 0;
    if (document == nullptr) {
        last_error = kPlyxUnreadable;
        return false;
    }
    // A project is read as a stream and applied once all of it parsed well; the frames the
    // stream leaves to the tree reader parse whole before the document is touched. Either way a
    // damaged file changes nothing.
    bool tree_needed = false;
    const bool streamed = stream_frame(path, *document, tree_needed);
    if (!tree_needed) {
        return streamed;
    }
    return read_tree_frame(path, document, flags);
}

bool CQB_VemoPlyxV5::read_tree_frame(const CQB_FilePath& path, CQB_VemoDocument* document,
                                     std::uint32_t flags) {
    const Dialect& dialect = this->dialect();
    CQB_XmlReader reader;
    _xmlNode* wrapper = ParseProjectTree(path, reader);
    if (wrapper == nullptr) {
        return false;
    }
    bool result = false;
    LegacyUndoFrame frame;
    for (_xmlNode* child = xml_first_element(wrapper); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "korrand")) {
            result = true;
            data.version_major = 0;
            data.version_minor = 0;
            read_int(child, "version_major", data.version_major);
            read_int(child, "version_minor", data.version_minor);
            for (_xmlNode* item = xml_first_element(child); item != nullptr;
                 item = xml_next_element(item)) {
                if (xml_is_element(item, "project_notes")) {
                    ReadProjectNotes(document->project_info, item);
                    data.project_id = document->project_info.id;
                } else if (xml_is_element(item, "project_help")) {
                    read_help_content(document->project_info, item);
                } else if (dialect.layer_presets && xml_is_element(item, "layer_presets")) {
                    ReadLayerPresets(item);
                } else if (xml_is_element(item, dialect.data_element)) {
                    // Only a file that holds a document names the pages it adds.
                    if ((flags & kPlyxLoadMerge) != 0) {
                        set_import_suffix(*document, path);
                    }
                    image_data_counter = 1;
                    if (!read_data_element(*document, item)) {
                        last_error = data.status_code;
                        return false;
                    }
                    return true;
                }
            }
        } else if (read_legacy_frame(child, *document, flags, frame, result)) {
            return true;
        }
    }
    return result;
}

bool CQB_VemoPlyxV5::read_data_element(CQB_VemoDocument& document, _xmlNode* element) {
    return ReadHeader(document, element);
}

void CQB_VemoPlyxV5::read_help_content(CQB_VemoProjectInfo& info, _xmlNode* element) {
    std::string type;
    if (!xml_attribute(element, "type", type)) {
        return;
    }
    if (type == "text") {
        xml_attribute(element, "txt", info.help_text);
    } else if (type == "html") {
        std::string text;
        if (xml_attribute(element, "data", text)) {
            CQB_Base64Buffer decoded;
            decoded.Decode(text.data(), text.size());
            info.help_package = decoded.Bytes();
        }
    }
}

void CQB_VemoPlyxV5::WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) {
    write_project_notes(info, writer, true);
}

void CQB_VemoPlyxV5::write_project_notes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer,
                                         bool with_id) {
    writer.WriteRaw("<project_notes");
    const auto texts = note_texts(info);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (with_id && k == kNotesBeforeId && info.id > 0) {
            writer.WriteRaw("\" id=\"").WriteUInt32(static_cast<std::uint32_t>(info.id));
        }
        writer.WriteRaw(k == 0 ? " " : "\" ").WriteRaw(kNoteTextNames[k]).WriteRaw("=\"");
        writer.WriteEscapedString(*texts[k]);
    }
    writer.WriteRaw("\" cut_type=\"");
    if (info.cut_type >= 0 && info.cut_type < 5) {
        writer.WriteRaw(kCutTypes[info.cut_type]);
    }
    writer.WriteRaw("\" help=\"");
    writer.WriteRaw(info.help_type == CQB_VemoProjectInfo::kHelpText   ? "text"
                    : info.help_type == CQB_VemoProjectInfo::kHelpHtml ? "html"
                                                                       : "none");
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV5::ReadProjectNotes(CQB_VemoProjectInfo& info, _xmlNode* element) {
    info.Clear();
    info.id = 0;
    const auto texts = note_texts(info);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        xml_attribute(element, kNoteTextNames[k], *texts[k]);
    }
    std::uint32_t id = 0;
    if (read_uint(element, "id", id)) {
        info.id = static_cast<std::int32_t>(id);
    }
    std::string text;
    if (xml_attribute(element, "cut_type", text)) {
        for (std::int32_t i = 0; i < 5; ++i) {
            if (text == kCutTypes[i]) {
                info.cut_type = i;
            }
        }
    }
    info.help_type = CQB_VemoProjectInfo::kHelpNone;
    if (xml_attribute(element, "help", text)) {
        if (text == "text") {
            info.help_type = CQB_VemoProjectInfo::kHelpText;
        } else if (text == "html") {
            info.help_type = CQB_VemoProjectInfo::kHelpHtml;
        }
    }
    return true;
}

void CQB_VemoPlyxV5::WriteProjectHelp(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) {
    if (info.help_type == CQB_VemoProjectInfo::kHelpNone) {
        return;
    }
    writer.WriteRaw("<project_help type=\"");
    if (info.help_type == CQB_VemoProjectInfo::kHelpText) {
        writer.WriteRaw("text\" txt=\"");
        writer.WriteEscapedString(info.help_text);
    } else if (info.help_type == CQB_VemoProjectInfo::kHelpHtml) {
        writer.WriteRaw("html\" data=\"");
        if (info.help_files.empty() && !info.help_package.empty()) {
            writer.WriteBase64(info.help_package.data(), info.help_package.size());
        } else {
            CQB_BitStreamLittleEndian package;
            info.PackHelpFiles(package);
            writer.WriteBase64(package.Data(), package.GetByteCount());
        }
    }
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV5::ReadProjectHelp(CQB_VemoProjectInfo& info, _xmlNode* element) {
    info.help_type = CQB_VemoProjectInfo::kHelpNone;
    std::string type;
    if (xml_attribute(element, "type", type)) {
        if (type == "text") {
            info.help_type = CQB_VemoProjectInfo::kHelpText;
        } else if (type == "html") {
            info.help_type = CQB_VemoProjectInfo::kHelpHtml;
        }
    }
    xml_attribute(element, "txt", info.help_text);
    return true;
}

void CQB_VemoPlyxV5::WriteHeader(CQB_VemoDocument& document, CQB_XmlWriter& writer) {
    write_data_start(document, writer, "vemo5_data");
    const CQB_VemoRegMarksAccess* access = GetRegMarksAccess();
    if (GetActiveCutter() != nullptr && access != nullptr) {
        if (CQB_VemoRegMarksBase* layout = GetActiveCutterSettings()) {
            writer.WriteRaw("<regmark ");
            access->WriteXmlAttributes(*layout, writer);
            writer.WriteRaw("\" ></regmark>");
        }
    }
    write_pages(document, writer);
    writer.WriteRaw("</vemo5_data>\n");
}

void CQB_VemoPlyxV5::write_data_start(CQB_VemoDocument& document, CQB_XmlWriter& writer,
                                      const char* name, bool unit_size) {
    writer.WriteRaw("<").WriteRaw(name).WriteRaw(" mat_wu=\"").WriteInt32(document.mat_width);
    writer.WriteRaw("\" mat_hu=\"").WriteInt32(document.mat_height);
    if (unit_size) {
        writer.WriteRaw("\" mat_w=\"").WriteDouble(document.mat_width / 1000.0);
        writer.WriteRaw("\" mat_h=\"").WriteDouble(document.mat_height / 1000.0);
    }
    writer.WriteRaw("\" material_wu=\"").WriteInt32(document.material_width);
    writer.WriteRaw("\" material_hu=\"").WriteInt32(document.material_height);
    writer.WriteRaw("\" mat_orientation=\"");
    writer.WriteRaw(document.orientation == CQB_VemoDocument::kHorizontal ? "horizontal"
                    : document.orientation == CQB_VemoDocument::kVertical ? "vertical"
                                                                          : "");
    writer.WriteRaw("\" mat_units=\"");
    writer.WriteRaw(document.units == CQB_VemoDocument::kInches        ? "in"
                    : document.units == CQB_VemoDocument::kMillimetres ? "mm"
                    : document.units == CQB_VemoDocument::kCentimetres ? "cm"
                                                                       : "");
    writer.WriteRaw("\" mat_zoom=\"").WriteDouble(document.zoom);
    writer.WriteRaw("\"");
    CQB_VemoCutter* cutter = GetActiveCutter();
    const tarnix::document::CutterQueries* queries = tarnix::document::cutter_queries();
    if (cutter != nullptr) {
        CQB_WString maker;
        CQB_WString model;
        if (queries != nullptr) {
            queries->GetName(*cutter, maker);
            if (!queries->GetModelName(*cutter, model)) {
                model.Set(L"");
            }
        }
        write_text(writer, " cut_machine=\"", maker);
        write_text(writer, "\" cut_model=\"", model);
        writer.WriteRaw("\"");
    }
    writer.WriteRaw(" tool_type=\"");
    if (const char* name = tool_kind_word(document.tool_data.tool_kind)) {
        writer.WriteRaw(name);
    }
    writer.WriteRaw("\" >\n");
}

void CQB_VemoPlyxV5::write_pages(CQB_VemoDocument& document, CQB_XmlWriter& writer) {
    writer.WriteRaw("<pages ");
    if (document.current_page != nullptr) {
        writer.WriteRaw("current=\"").WriteInt32(document.GetCurrentPageIndex()).WriteRaw("\"");
    }
    writer.WriteRaw(">\n");
    for (const auto& page : document.pages) {
        if (page != nullptr) {
            WritePage(*page, writer);
        }
    }
    writer.WriteRaw("</pages>\n");
}

bool CQB_VemoPlyxV5::ReadHeader(CQB_VemoDocument& document, _xmlNode* element) {
    return read_header(document, element, false);
}

bool CQB_VemoPlyxV5::read_header(CQB_VemoDocument& document, _xmlNode* element, bool version6) {
    read_header_values(document, element, version6);
    begin_header(document);
    for_each_child(element, [&](_xmlNode* child) {
        if (xml_is_element(child, "pages")) {
            ReadPages(document, child);
        }
    });
    finish_header(document);
    return true;
}

void CQB_VemoPlyxV5::begin_header(CQB_VemoDocument& document) {
    data.highest_page_id = 0;
    data.highest_object_id = 0;
    data.used_object_ids.clear();
    if ((data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0) {
        for (const auto& page : document.pages) {
            if (page != nullptr && page->GetRoot() != nullptr) {
                collect_object_ids(*page->GetRoot(), data.used_object_ids);
            }
        }
    }
}

void CQB_VemoPlyxV5::read_header_values(CQB_VemoDocument& document, _xmlNode* element,
                                        bool version6) {
    const std::uint32_t mode = data.read_mode;
    const bool merge = (mode & CQB_VemoPlyxData::kReadMerge) != 0;
    const bool keep_mat = (mode & CQB_VemoPlyxData::kReadKeepMat) != 0;
    if (!merge && !keep_mat) {
        document.Reset();
    }
    if (!merge) {
        if (!keep_mat) {
            // A size out of range is refused: the document keeps the mat it had.
            std::int32_t width = document.mat_width;
            std::int32_t height = document.mat_height;
            const std::int32_t old_width = document.mat_width;
            const std::int32_t old_height = document.mat_height;
            mat_side(element, "mat_wu", "mat_w", width);
            mat_side(element, "mat_hu", "mat_h", height);
            read_int(element, "material_xu", document.material_x);
            read_int(element, "material_yu", document.material_y);
            read_int(element, "material_wu", document.material_width);
            read_int(element, "material_hu", document.material_height);
            if (!document.SetMediaSizeThousandths(width, old_height)) {
                width = old_width;
            }
            if (!document.SetMediaSizeThousandths(width, height)) {
                height = old_height;
            }
            document.SetMediaSizeThousandths(width, height);
            std::string text;
            if (xml_attribute(element, "mat_orientation", text)) {
                std::int32_t orientation = -1;
                if (text == "horizontal") {
                    orientation = CQB_VemoDocument::kHorizontal;
                } else if (text == "vertical") {
                    orientation = CQB_VemoDocument::kVertical;
                }
                if (orientation >= 0) {
                    document.SetOrientation(orientation, false);
                }
            }
            if (xml_attribute(element, "mat_units", text)) {
                if (text == "in") {
                    document.units = CQB_VemoDocument::kInches;
                } else if (text == "mm") {
                    document.units = CQB_VemoDocument::kMillimetres;
                } else if (text == "cm") {
                    document.units = CQB_VemoDocument::kCentimetres;
                }
            }
            // The zoom of the file is read and not applied.
            double zoom = 0;
            read_double(element, "mat_zoom", zoom);
        }
        std::string tool;
        if (xml_attribute(element, "tool_type", tool)) {
            const std::int32_t code = ToolKindOfName(tool.c_str(), version6);
            if (code >= 0) {
                document.tool_data.tool_kind = code;
            }
        }
    }
}

void CQB_VemoPlyxV5::finish_header(CQB_VemoDocument& document) {
    if (document.pages.empty()) {
        auto page = std::make_unique<CQB_VemoPage>(&document);
        document.current_page = page.get();
        document.pages.push_back(std::move(page));
        ++g_change_counter;
    }
    document.UpdateCutArea();
    // The counters only rise: ids of other open documents stay unique.
    const std::int64_t next_page = static_cast<std::int64_t>(data.highest_page_id) + 1;
    if (next_page > document.next_page_id && next_page <= INT32_MAX) {
        document.next_page_id = static_cast<std::int32_t>(next_page);
    }
    if (data.highest_object_id < UINT32_MAX) {
        g_next_object_id = std::max(g_next_object_id, data.highest_object_id + 1);
    }
}

bool CQB_VemoPlyxV5::ReadPages(CQB_VemoDocument& document, _xmlNode* element) {
    std::int32_t index = 0;
    read_int(element, "current", index);
    std::int32_t k = 0;
    for_each_child(element, [&](_xmlNode* child) {
        if (!xml_is_element(child, "page")) {
            return;
        }
        auto page = std::make_unique<CQB_VemoPage>(&document);
        ReadPage(*page, child);
        finish_page_read(document, *page);
        place_page(document, std::move(page), ++k, index);
    });
    select_page(document, index);
    return true;
}

void CQB_VemoPlyxV5::select_page(CQB_VemoDocument& document, std::int32_t index) {
    if (index >= 0 && index < static_cast<std::int32_t>(document.pages.size())) {
        document.current_page = document.pages[static_cast<std::size_t>(index)].get();
    }
}

void CQB_VemoPlyxV5::finish_page_read(CQB_VemoDocument& document, CQB_VemoPage& page) {
    if ((data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0) {
        page.name.AppendString(document.page_name_suffix);
    }
    if (page.GetRoot() != nullptr) {
        page.GetRoot()->TransformPaths(CQB_Matrix3x3{}, 0);
    }
}

void CQB_VemoPlyxV5::place_page(CQB_VemoDocument& document, std::unique_ptr<CQB_VemoPage> page,
                                std::int32_t k, std::int32_t& index) {
    const std::uint32_t mode = data.read_mode;
    const bool merge = (mode & CQB_VemoPlyxData::kReadMerge) != 0;
    auto append_current = [&](std::unique_ptr<CQB_VemoPage> page) {
        document.current_page = page.get();
        document.pages.push_back(std::move(page));
        ++g_change_counter;
    };
    if (mode == 0 || (mode & CQB_VemoPlyxData::kReadAppendPages) != 0) {
        append_current(std::move(page));
    } else if (merge && (mode & CQB_VemoPlyxData::kReadAddAsPages) != 0) {
        // Only the first page read may take the place of the empty page: a later empty page
        // would otherwise replace the one read before it.
        CQB_VemoPage* only =
            k == 1 && document.pages.size() == 1 ? document.pages.front().get() : nullptr;
        if (only != nullptr && (only->GetRoot() == nullptr || only->GetRoot()->children.empty())) {
            document.ReplacePage(page, only->id);
        } else {
            append_current(std::move(page));
        }
        index = static_cast<std::int32_t>(document.pages.size()) - 1;
    } else if (merge && k == 1) {
        CQB_VemoPage* current = document.current_page;
        if (current != nullptr && current->GetRoot() != nullptr && page->GetRoot() != nullptr) {
            auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
            folder->name.Assign(document.title);
            CQB_VemoObject* source = page->GetRoot();
            while (!source->children.empty()) {
                std::unique_ptr<CQB_VemoObject> layer =
                    source->TakeChild(source->children.front().get());
                if (layer == nullptr) {
                    break;
                }
                folder->AdoptChild(std::move(layer));
            }
            current->GetRoot()->AdoptChild(std::move(folder));
            index = document.GetCurrentPageIndex();
        }
    } else if (merge) {
        append_current(std::move(page));
        index = static_cast<std::int32_t>(document.pages.size()) - 1;
    } else {
        const std::uint32_t id = page->id;
        document.ReplacePage(page, id);
    }
}

bool CQB_VemoPlyxV5::ReadPage(CQB_VemoPage& page, _xmlNode* element) {
    return read_page(page, element, false);
}

bool CQB_VemoPlyxV5::read_page(CQB_VemoPage& page, _xmlNode* element, bool version6) {
    const bool settings = dialect().page_settings;
    if (settings) {
        read_page_attributes(page, element, version6);
    } else {
        read_page_identity(page, element, version6);
    }
    for_each_child(element, [&](_xmlNode* child) {
        if (xml_is_element(child, "selection")) {
            ReadSelection(page, child);
        } else if (xml_is_element(child, "objects") && page.GetRoot() != nullptr) {
            ReadObjects(*page.GetRoot(), child);
        } else if (xml_is_element(child, "tiles")) {
            ReadTiles(page, child);
        } else if (settings && xml_is_element(child, "canvas")) {
            ReadPageCanvas(page, child);
        } else if (settings && xml_is_element(child, "guides")) {
            ReadGuides(page, child);
        }
    });
    finish_page(page);
    return true;
}

void CQB_VemoPlyxV5::read_page_attributes(CQB_VemoPage& page, _xmlNode* element, bool version6) {
    read_page_identity(page, element, version6);
    bool flag = false;
    if (read_bool(element, "canvas", flag)) {
        page.canvas_flag = flag ? 1 : 0;
    }
    if (read_bool(element, "guides", flag)) {
        page.guides_flag = flag ? 1 : 0;
    }
}

void CQB_VemoPlyxV5::read_page_id(CQB_VemoPage& page, _xmlNode* element) {
    std::int32_t id = 0;
    if (read_int(element, "id", id)) {
        // In a merge a file id the document already uses is not taken over.
        const bool taken = (data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0 &&
                           data.document != nullptr &&
                           data.document->FindPage(static_cast<std::uint32_t>(id)) != nullptr;
        if (!taken) {
            page.id = static_cast<std::uint32_t>(id);
        }
    }
    data.highest_page_id = std::max(data.highest_page_id, page.id);
}

void CQB_VemoPlyxV5::read_page_identity(CQB_VemoPage& page, _xmlNode* element, bool version6) {
    page.ClearPendingObjects(false);
    read_page_id(page, element);
    xml_attribute(element, "name", page.name);
    std::uint32_t packed = 0;
    if (read_uint(element, "color", packed)) {
        CQB_Color color;
        color.red = (packed & 0xFF) / 255.0;
        color.green = ((packed >> 8) & 0xFF) / 255.0;
        color.blue = ((packed >> 16) & 0xFF) / 255.0;
        color.cyan = color.magenta = color.yellow = color.black = 0;
        color.alpha = 1.0;
        color.model = CQB_Color::kModelRgb;
        page.color = color;
    }
    std::string regmark;
    if (xml_attribute(element, "regmark", regmark)) {
        if (regmark == "n") {
            page.regmark_kind = 0;
        } else if (regmark == "r") {
            page.regmark_kind = 1;
            const char* const names[] = {"rreg_l", "rreg_r", "rreg_t", "rreg_b"};
            for (int i = 0; i < 4; ++i) {
                page.rect_margins[i] = 0;
                read_double(element, names[i], page.rect_margins[i]);
            }
            if (version6) {
                const char* const use_names[] = {"reg_usesegx", "reg_usesegy"};
                const char* const size_names[] = {"reg_segx", "reg_segy"};
                for (int i = 0; i < 2; ++i) {
                    bool use = false;
                    read_bool(element, use_names[i], use);
                    page.use_segments[i] = use ? 1 : 0;
                    if (use) {
                        read_double(element, size_names[i], page.segment_sizes[i]);
                    }
                }
            }
        } else if (regmark == "a") {
            page.regmark_kind = 2;
            const char* const names[] = {"areg_tlx", "areg_tly", "areg_trx", "areg_try",
                                         "areg_blx", "areg_bly", "areg_brx", "areg_bry"};
            for (int i = 0; i < 8; ++i) {
                read_double(element, names[i], page.four_point_marks[i]);
            }
        }
    }
}

void CQB_VemoPlyxV5::finish_page(CQB_VemoPage& page) {
    if (page.GetRoot() != nullptr) {
        page.GetRoot()->TransformPaths(CQB_Matrix3x3{}, 0);
        tarnix::document::RebuildDerivedObjects(*page.GetRoot());
    }
    data.SelectLoadedObjects(page.selection);
}

void CQB_VemoPlyxV5::WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    const Dialect& dialect = this->dialect();
    write_page_start(page, writer);
    if (dialect.page_settings) {
        writer.WriteRaw("\" guides=\"").WriteBool(page.guides_flag != 0);
        writer.WriteRaw("\" canvas=\"").WriteBool(page.canvas_flag != 0);
    }
    writer.WriteRaw("\" >\n");
    if (dialect.page_settings) {
        WriteGuides(page, writer);
        WritePageCanvas(page, writer);
    }
    WriteTiles(page, writer);
    WriteSelection(page, writer);
    writer.WriteRaw(dialect.page_objects_start);
    if (page.GetRoot() != nullptr) {
        for (const auto& child : page.GetRoot()->children) {
            if (child != nullptr) {
                write_child(*child, writer);
            }
        }
    }
    writer.WriteRaw("</objects></page>\n");
}

void CQB_VemoPlyxV5::write_page_start(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    writer.WriteRaw("<page id=\"").WriteUInt32(page.id);
    write_text(writer, "\" name=\"", page.name);
    writer.WriteRaw("\" color=\"").WriteUInt32(page.color.ToColorRef());
    writer.WriteRaw("\" regmark=\"");
    if (page.regmark_kind == 0) {
        writer.WriteRaw("n");
    } else if (page.regmark_kind == 1) {
        writer.WriteRaw("r");
        const char* const names[] = {"\" rreg_l=\"", "\" rreg_r=\"", "\" rreg_t=\"",
                                     "\" rreg_b=\""};
        for (int i = 0; i < 4; ++i) {
            writer.WriteRaw(names[i]).WriteDouble(page.rect_margins[i]);
        }
    } else if (page.regmark_kind == 2) {
        writer.WriteRaw("a");
        const char* const names[] = {"\" areg_tlx=\"", "\" areg_tly=\"", "\" areg_trx=\"",
                                     "\" areg_try=\"", "\" areg_blx=\"", "\" areg_bly=\"",
                                     "\" areg_brx=\"", "\" areg_bry=\""};
        for (int i = 0; i < 8; ++i) {
            writer.WriteRaw(names[i]).WriteDouble(page.four_point_marks[i]);
        }
    }
}

void CQB_VemoPlyxV5::WriteSelection(CQB_VemoPage& page, CQB_XmlWriter& writer) {
    writer.WriteRaw("<selection>");
    for (CQB_VemoObject* object : page.selection.objects) {
        if (object != nullptr) {
            writer.WriteRaw("<select id=\"").WriteUInt32(object->GetId()).WriteRaw("\" />\n");
        }
    }
    writer.WriteRaw("</selection>");
}

bool CQB_VemoPlyxV5::ReadSelection(CQB_VemoPage&, _xmlNode* element) {
    if ((data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0) {
        return true;
    }
    for_each_child(element, [&](_xmlNode* child) {
        std::int32_t id = 0;
        if (xml_is_element(child, "select") && read_int(child, "id", id)) {
            data.AwaitSelection(id);
        }
    });
    return true;
}

bool CQB_VemoPlyxV6::Load(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    return load_frame(path, document, flags, true);
}

bool CQB_VemoPlyxV6::Save(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    data.owner = this;
    return CQB_VemoPlyxV5::Save(path, document, flags);
}

bool CQB_VemoPlyxV6::ReadHeader(CQB_VemoDocument& document, _xmlNode* element) {
    return read_header(document, element, true);
}

bool CQB_VemoPlyxV6::ReadPage(CQB_VemoPage& page, _xmlNode* element) {
    return read_page(page, element, true);
}
