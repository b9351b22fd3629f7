#include "library/entries/kind_entries.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

#include "core/xml/xml_reader.h"
#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"

namespace {

// Project files are walked no deeper than this looking for their notes.
constexpr int kMaxNotesDepth = 64;

bool is_element(const xmlNode* node, const char* wanted) {
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), wanted) == 0;
}

const xmlNode* first_element(const xmlNode* node, const char* wanted) {
    for (const xmlNode* child = node != nullptr ? node->children : nullptr; child != nullptr;
         child = child->next) {
        if (is_element(child, wanted)) {
            return child;
        }
    }
    return nullptr;
}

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
    if (is_element(node, wanted)) {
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
    const xmlNode* meta = first_element(reader.GetRootElement(), "vemo_meta");
    if (meta == nullptr) {
        return true;
    }
    attribute(meta, "title", title);
    attribute(meta, "artist", artist);
    attribute(meta, "category", category);
    attribute(meta, "description", description);
    const xmlNode* keywords = first_element(meta, "keywords");
    for (const xmlNode* kw = keywords != nullptr ? keywords->children : nullptr; kw != nullptr;
         kw = kw->next) {
        CQB_WString value;
        if (is_element(kw, "kw") && attribute(kw, "val", value)) {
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

bool CQB_VemoFileEntryNative::LoadObjects(unsigned /*flags*/) {
    return false;
}

bool CQB_VemoFileEntryNative::LoadFromPath(const CQB_FilePath& from, unsigned /*flags*/,
                                           void* /*context*/) {
    CQB_VemoFileEntry::SetFromPath(from, 0);
    // Without a native file reader no header is read: the entry is listed by its file name.
    return false;
}

void CQB_VemoFileEntryVemoCanvas::AddMatSize(std::unique_ptr<CQB_VemoMatSizeEntry> size) {
    if (size != nullptr) {
        mat_sizes.push_back(std::move(size));
    }
}
