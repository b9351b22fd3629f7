#include "library/entries/kind_entries.h"

#include <libxml/tree.h>

#include <cstdlib>

#include "core/xml/xml_reader.h"
#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"

namespace {

using tarnix::core::xml_first_child_named;
using tarnix::core::xml_is_element;

// Project files are walked no deeper than this looking for their notes.
constexpr int kMaxNotesDepth = 64;

// The attribute as wide text; false when absent. Text that is not UTF-8 reads empty.
bool attribute(const xmlNode* node, const char* name, CQB_WString& out) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return false;
    }
    if (!out.SetUtf8(reinterpret_cast<const char*>(value))) {
        out.Set(L"");
    }
    xmlFree(value);
    return true;
}

const xmlNode* find_depth_first(const xmlNode* node, const char* wanted, int depth) {
    if (node == nullptr || depth > kMaxNotesDepth) {
        return nullptr;
    }
    if (xml_is_element(node, wanted)) {
        return node;
    }
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (const xmlNode* found = find_depth_first(child, wanted, depth + 1)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

CQB_VemoFileEntrySvg::CQB_VemoFileEntrySvg() {
    entry_type = kEntrySvg;
}

CQB_VemoFileEntrySvg::~CQB_VemoFileEntrySvg() = default;

bool CQB_VemoFileEntrySvg::SetFromPath(const CQB_FilePath& from, unsigned flags) {
    CQB_VemoFileEntry::SetFromPath(from, 0);
    group_.reset();
    title.Set(from.GetFileName(CQB_FilePath::kNoExtension).c_str());
    if ((flags & kReadMetadata) != 0) {
        ReadMetadata();
    }
    if ((flags & kLoadGroup) != 0) {
        LoadObjects(0);
    }
    return true;
}

bool CQB_VemoFileEntrySvg::LoadObjects(unsigned /*flags*/) {
    if (group_ == nullptr) {
        CQB_VemoObjectImporterSvg importer;
        if (auto group = importer.ImportFile(path, 0)) {
            group_ = std::move(group);
        }
    }
    return group_ != nullptr;
}

bool CQB_VemoFileEntrySvg::UnloadObjects() {
    group_.reset();
    return true;
}

CQB_VemoObject* CQB_VemoFileEntrySvg::GetObjects(int load) {
    if (load != 0) {
        LoadObjects(0);
    }
    return group_.get();
}

bool CQB_VemoFileEntrySvg::ReadMetadata() {
    CQB_XmlReader reader;
    if (path.IsEmpty() || !reader.Load(path)) {
        return false;
    }
    xmlNode* meta = xml_first_child_named(reader.GetRootElement(), "vemo_meta");
    if (meta == nullptr) {
        return true;
    }
    attribute(meta, "title", title);
    attribute(meta, "artist", artist);
    attribute(meta, "category", category);
    attribute(meta, "description", description);
    const xmlNode* keywords = xml_first_child_named(meta, "keywords");
    for (const xmlNode* kw = keywords != nullptr ? keywords->children : nullptr; kw != nullptr;
         kw = kw->next) {
        CQB_WString value;
        if (xml_is_element(kw, "kw") && attribute(kw, "val", value)) {
            AddTag(value.c_str());
        }
    }
    return true;
}

bool CQB_VemoFileEntryPlyx::SetFromPath(const CQB_FilePath& from, unsigned flags) {
    has_help = false;
    CQB_VemoFileEntry::SetFromPath(from, 0);
    CQB_XmlReader reader;
    if (!from.Exists() || !reader.Load(from)) {
        return false;
    }
    if ((flags & kReadNotes) == 0) {
        return true;
    }
    const xmlNode* notes = find_depth_first(reader.GetRootElement(), "project_notes", 0);
    if (notes == nullptr) {
        return false;
    }
    CQB_WString text;
    if (attribute(notes, "title", text) && !text.IsEmpty()) {
        title.Assign(text);
    }
    if (attribute(notes, "help", text)) {
        has_help = !text.Equals(L"none", true);
    }
    if (attribute(notes, "id", text)) {
        project_id = CQB_XmlNode(text.c_str()).GetInt(0);
    }
    return true;
}

bool CQB_VemoFileEntryPattern::SetFromPath(const CQB_FilePath& from, unsigned /*flags*/) {
    CQB_VemoFileEntry::SetFromPath(from, 0);
    return from.Exists();
}

CQB_VemoFileEntryNative::CQB_VemoFileEntryNative() = default;
CQB_VemoFileEntryNative::~CQB_VemoFileEntryNative() = default;

bool CQB_VemoFileEntryNative::LoadObjects(unsigned /*flags*/) {
    if (group_ == nullptr && native_file_ != nullptr) {
        group_ = native_file_->LoadObjects(path);
    }
    return group_ != nullptr;
}

bool CQB_VemoFileEntryNative::UnloadObjects() {
    group_.reset();
    return true;
}

CQB_VemoObject* CQB_VemoFileEntryNative::GetObjects(int load) {
    if (load != 0) {
        LoadObjects(0);
    }
    return group_.get();
}

std::int32_t CQB_VemoFileEntryNative::GetFileId() const {
    return native_file_ != nullptr ? native_file_->GetHeader().file_id : 0;
}

bool CQB_VemoFileEntryNative::ShowsOverlayIcon() const {
    return native_file_ != nullptr && native_file_->ListsAdditionalContents();
}

bool CQB_VemoFileEntryNative::HasInstructions() const {
    return native_file_ != nullptr && native_file_->HasInstructions();
}

bool CQB_VemoFileEntryNative::IsSecondVersion() const {
    return native_file_ != nullptr && native_file_->IsSecondVersion();
}

int CQB_VemoFileEntryNative::CountDesigns() const {
    return native_file_ != nullptr ? native_file_->CountDesigns() : 0;
}

bool CQB_VemoFileEntryNative::IsReadOnly(const CQB_VemoDigiFileHeader& header) const {
    return (header.flags & CQB_VemoDigiFile::kReadOnlyFlag) != 0;
}

bool CQB_VemoFileEntryVemo::IsReadOnly(const CQB_VemoDigiFileHeader& header) const {
    return header.read_only;
}

bool CQB_VemoFileEntryNative::SetFromNativeFile(std::unique_ptr<CQB_VemoDigiFile> file,
                                                const CQB_FilePath& from) {
    native_file_ = std::move(file);
    // A group built from another file is stale.
    group_.reset();
    if (native_file_ == nullptr || !native_file_->IsOpen()) {
        read_only = false;
        return false;
    }
    const CQB_VemoDigiFileHeader& header = native_file_->GetHeader();
    read_only = IsReadOnly(header);
    // A file without a title keeps the one its name gave.
    if (!header.title.IsEmpty()) {
        title.Assign(header.title);
    }
    artist.Assign(header.artist);
    category.Assign(header.category);
    description.Assign(header.description);
    ClearTags();
    for (const CQB_WString& keyword : header.keywords) {
        AddTag(keyword.c_str());
    }
    extension.Set(NativeExtension());
    path.Assign(from);
    return true;
}

bool CQB_VemoFileEntryNative::LoadFromPath(const CQB_FilePath& from, unsigned /*flags*/,
                                           void* /*context*/) {
    CQB_VemoFileEntry::SetFromPath(from, 0);
    if (!from.Exists()) {
        return false;
    }
    auto file = std::make_unique<CQB_VemoDigiFile>();
    if (!file->Open(from)) {
        return false;
    }
    return SetFromNativeFile(std::move(file), from);
}

void CQB_VemoFileEntryVemoCanvas::AddMatSize(std::unique_ptr<CQB_VemoMatSizeEntry> size) {
    if (size != nullptr) {
        mat_sizes.push_back(std::move(size));
    }
}
