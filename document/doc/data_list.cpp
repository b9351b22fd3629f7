// The open-document list: adding and removing documents, new titles, finding a document by path.
#include "document/doc/data_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <filesystem>
#include <string>
#include <system_error>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"

namespace {

constexpr std::int32_t kOpenDocumentUndoLimit = 500;
constexpr const wchar_t* kUntitledPrefix = L"Untitled-";

std::vector<std::unique_ptr<CQB_VemoDataList>>& document_lists() {
    static std::vector<std::unique_ptr<CQB_VemoDataList>> lists;
    return lists;
}

// The number after the first "Untitled-" of a title: its leading digits, 0 without any; held
// below INT_MAX, far above any number a free title could need.
bool untitled_number(const CQB_WString& title, std::int32_t* number) {
    const std::wstring text = title.ToStdWString();
    const std::size_t at = text.find(kUntitledPrefix);
    if (at == std::wstring::npos) {
        return false;
    }
    std::int64_t value = 0;
    for (std::size_t i = at + std::wcslen(kUntitledPrefix);
         i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = std::min<std::int64_t>(value * 10 + (text[i] - L'0'), INT_MAX);
    }
    *number = static_cast<std::int32_t>(value);
    return true;
}

// Absolute, without "." and ".." steps or repeated separators, one trailing "/" dropped.
std::string normal_path(const CQB_FilePath& file) {
    namespace fs = std::filesystem;
    const std::string text = file.GetPathUtf8();
    if (text.empty()) {
        return text;
    }
    fs::path path(text);
    if (path.is_relative()) {
        std::error_code error;
        const fs::path folder = fs::current_path(error);
        if (error) {
            return {};
        }
        path = folder / path;
    }
    std::string normal = path.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

bool same_file(const CQB_FilePath& a, const CQB_FilePath& b) {
    const std::string first = normal_path(a);
    const std::string second = normal_path(b);
    if (first.empty() || second.empty()) {
        return false;
    }
    if (first == second) {
        return true;
    }
    struct stat first_stat {};
    struct stat second_stat {};
    return ::stat(first.c_str(), &first_stat) == 0 && ::stat(second.c_str(), &second_stat) == 0 &&
           first_stat.st_dev == second_stat.st_dev && first_stat.st_ino == second_stat.st_ino;
}

}  // namespace

CQB_VemoDataList::CQB_VemoDataList() : printer(tarnix::document::make_printer()) {
    font_cache.recentLimit = 20;
}

CQB_VemoDataList::~CQB_VemoDataList() {
    current = nullptr;
    documents.clear();
}

void CQB_VemoDataList::SetCurrentDocument(CQB_VemoDocument* document) {
    current = document;
    tarnix::document::set_current_document(document);
}

bool CQB_VemoDataList::AddDocument(std::unique_ptr<CQB_VemoDocument> document,
                                   std::uint32_t flags) {
    if (document == nullptr) {
        return false;
    }
    document->owner = this;
    if ((flags & kAddUntitledName) != 0) {
        NextUntitledName(document->title);
    }
    document->SetAutosavePath(document->GetUndoManager().GetFolder());
    document->GetUndoManager().SetLimit(kOpenDocumentUndoLimit);
    CQB_VemoDocument* added = document.get();
    documents.push_back(std::move(document));
    if ((flags & kAddKeepCurrent) == 0) {
        SetCurrentDocument(added);
    }
    return true;
}

void CQB_VemoDataList::NextUntitledName(CQB_WString& out) const {
    std::vector<std::int32_t> taken;
    for (const auto& document : documents) {
        std::int32_t number = 0;
        if (document != nullptr && untitled_number(document->title, &number)) {
            taken.push_back(number);
        }
    }
    std::sort(taken.begin(), taken.end());
    std::int32_t number = 1;
    while (std::binary_search(taken.begin(), taken.end(), number)) {
        ++number;
    }
    out.Format(L"Untitled-%d", number);
}

bool CQB_VemoDataList::RemoveDocument(std::int32_t document_id) {
    const auto found = std::find_if(documents.begin(), documents.end(), [document_id](auto& d) {
        return d != nullptr && d->id == document_id;
    });
    if (found == documents.end()) {
        return false;
    }
    const auto index = found - documents.begin();
    if (found->get() == current) {
        SetCurrentDocument(nullptr);
    }
    documents.erase(found);
    if (documents.empty()) {
        SetCurrentDocument(nullptr);
    } else {
        SetCurrentDocument(
            documents[static_cast<std::size_t>(std::max<std::ptrdiff_t>(index - 1, 0))].get());
    }
    return true;
}

CQB_VemoDocument* CQB_VemoDataList::FindDocumentByPath(const CQB_FilePath& path) {
    for (const auto& document : documents) {
        if (document != nullptr && same_file(document->file_path, path)) {
            SetCurrentDocument(document.get());
            return document.get();
        }
    }
    return nullptr;
}

std::int32_t CQB_VemoDataList::IndexOfDocument(const CQB_VemoDocument* document) const {
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (documents[i].get() == document) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool CQB_VemoDataList::MoveDocument(std::int32_t from, std::int32_t to) {
    return MovePointerInVector(documents, from, to);
}

CQB_VemoDataList* GetDocumentList() {
    auto& lists = document_lists();
    if (std::any_of(lists.begin(), lists.end(), [](const auto& list) { return list->id == 0; })) {
        return nullptr;
    }
    lists.push_back(std::make_unique<CQB_VemoDataList>());
    return lists.back().get();
}

std::size_t CountDocumentLists() {
    return document_lists().size();
}

void ApplyMaterialPresetToObject(CQB_VemoDataList* list,
                                 const tarnix::document::CutMaterialPreset* preset,
                                 const tarnix::document::CutMaterialPreset* new_values) {
    if (list == nullptr || preset == nullptr || new_values == nullptr) {
        return;
    }
    for (const auto& document : list->documents) {
        for (const auto& page : document->pages) {
            if (page != nullptr && page->GetRoot() != nullptr) {
                page->GetRoot()->UpdateMaterialPreset(preset, new_values);
            }
        }
    }
}
