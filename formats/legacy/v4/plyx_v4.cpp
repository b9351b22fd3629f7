// Project files of version 4: load and save frame, document data, pages and selection.
#include "formats/legacy/v4/plyx_v4.h"

#include <libxml/tree.h>

#include <string>

#include "document/doc/document.h"
#include "document/doc/project_info.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/project/plyx_xml.h"

using namespace tarnix::formats::element_helpers;

bool CQB_VemoPlyxV4::Load(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    data.file_path.Assign(path);
    data.document = document;
    data.status_code = 0;
    last_error = kPlyxOk;
    take_load_flags(flags);
    // Scores of this version are read as dashed cuts, whatever the flags say.
    data.cut_type_conversion = true;
    if (document == nullptr) {
        last_error = kPlyxUnreadable;
        return false;
    }
    return read_tree_frame(path, document, flags);
}

bool CQB_VemoPlyxV4::read_data_element(CQB_VemoDocument& document, _xmlNode* element) {
    return ReadDocumentData(document, element);
}

bool CQB_VemoPlyxV4::Save(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    last_error = kPlyxOk;
    data.file_path.Assign(path);
    data.document = document;
    data.write_mode = 0;
    if (document == nullptr || path.IsEmpty()) {
        last_error = kPlyxNotCreated;
        return false;
    }
    // A preview that cannot be made is left out; the save goes on. Drawing it leaves the
    // document's zoom as it was, whatever it was.
    const double zoom = document->zoom;
    const std::string preview =
        (flags & kPlyxSaveNoPreview) == 0 ? RenderPreviewPng(*document, flags) : std::string();
    document->zoom = zoom;
    tarnix::formats::ProjectFileWriter writer;
    if (!writer.Open(path.GetPathUtf8())) {
        last_error = kPlyxNotCreated;
        return false;
    }
    writer.Start();
    write_root_start(writer);
    if ((flags & kPlyxSaveNoNotes) == 0) {
        WriteProjectNotes(document->project_info, writer);
    }
    write_preview(preview, writer);
    if ((flags & kPlyxSaveNoNotes) == 0) {
        WriteProjectHelp(document->project_info, writer);
    }
    WriteDocumentData(*document, writer);
    writer.WriteRaw("</korrand>\n");
    if (!writer.Commit()) {
        last_error = kPlyxNotCreated;
        return false;
    }
    return true;
}

void CQB_VemoPlyxV4::WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) {
    write_project_notes(info, writer, false);
}

void CQB_VemoPlyxV4::WriteDocumentData(CQB_VemoDocument& document, CQB_XmlWriter& writer) {
    write_data_start(document, writer, "vemo4_data");
    write_pages(document, writer);
    writer.WriteRaw("</vemo4_data>\n");
}

bool CQB_VemoPlyxV4::ReadDocumentData(CQB_VemoDocument& document, _xmlNode* element) {
    // The version-5 header reader takes the same attributes and "pages" child; a mat size out
    // of range is refused there and the page counter only rises.
    return read_header(document, element, false);
}

void CQB_VemoPlyxV4::place_page(CQB_VemoDocument& document, std::unique_ptr<CQB_VemoPage> page,
                                std::int32_t k, std::int32_t& index) {
    const std::uint32_t mode = data.read_mode;
    const bool merge_first =
        (mode & CQB_VemoPlyxData::kReadMerge) != 0 &&
        (mode & (CQB_VemoPlyxData::kReadAddAsPages | CQB_VemoPlyxData::kReadAppendPages)) == 0;
    if (k == 1 && merge_first) {
        merge_first_page(document, std::move(page), index);
    } else {
        CQB_VemoPlyxV5::place_page(document, std::move(page), k, index);
    }
}

void CQB_VemoPlyxV4::merge_first_page(CQB_VemoDocument& document,
                                      std::unique_ptr<CQB_VemoPage> page, std::int32_t& index) {
    CQB_VemoPage* current = document.current_page;
    if (current == nullptr || current->GetRoot() == nullptr || page->GetRoot() == nullptr) {
        // Nothing to join: the page is added like the later ones.
        document.current_page = page.get();
        document.pages.push_back(std::move(page));
        ++g_change_counter;
        index = static_cast<std::int32_t>(document.pages.size()) - 1;
        return;
    }
    // The page goes: its selection would outlive the objects' move.
    page->selection.Clear();
    CQB_VemoObject* source = page->GetRoot();
    while (!source->children.empty()) {
        std::unique_ptr<CQB_VemoObject> child = source->TakeChild(source->children.front().get());
        if (child == nullptr) {
            break;
        }
        current->GetRoot()->AdoptChild(std::move(child));
    }
    index = document.GetCurrentPageIndex();
}

bool CQB_VemoPlyxV4::ReadSelection(CQB_VemoPage&, _xmlNode* element) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "select")) {
            std::int32_t id = 0;
            read_int(child, "id", id);
            data.AwaitSelection(id);
        }
    }
    return true;
}
