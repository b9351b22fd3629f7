#include "library/entries/file_entry.h"

#include <algorithm>
#include <ctime>
#include <cwchar>

#include "core/draw/draw_context.h"
#include "document/instance/app_folders.h"
#include "library/managers/library_manager.h"
#include "platform/sys/text_case.h"

namespace {

bool contains(const std::vector<CQB_VemoFileEntry*>& list, const CQB_VemoFileEntry* entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

std::wstring without_trailing_separator(std::wstring text) {
    if (!text.empty() && (text.back() == L'/' || text.back() == L'\\')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

CQB_FilePath ProgramLibraryFolder(const wchar_t* name) {
    CQB_FilePath folder;
    folder.SetInFolder(GetAppFolders()->paths[CQB_VemoAppFolders::kProgramFolder], name);
    return folder;
}

CQB_VemoFileEntry::~CQB_VemoFileEntry() {
    ClearTags();
    // Not the virtual one: a derived class's override is gone by now.
    CQB_VemoFileEntry::ClearChildren(kClearFiles | kClearFolders);
}

bool CQB_VemoFileEntry::SetFromPath(const CQB_FilePath& from, unsigned /*flags*/) {
    path = from;
    const std::wstring file_name = from.GetFileName();
    name.Set(file_name.c_str());
    std::wstring ext;
    const std::size_t dot = file_name.rfind(L'.');
    if (dot != std::wstring::npos) {
        ext = tarnix::platform::lower_case(file_name.substr(dot + 1));
    }
    extension.Set(ext.c_str());
    title.Assign(name);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    date.Format(L"%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return true;
}

bool CQB_VemoFileEntry::WriteMetadata(const CQB_FilePath& /*target*/) {
    return false;
}

bool CQB_VemoFileEntry::CopyFrom(const CQB_VemoFileEntry* other) {
    if (other == nullptr) {
        return false;
    }
    path = other->path;
    name.Assign(other->name);
    extension.Assign(other->extension);
    title.Assign(other->title);
    date.Assign(other->date);
    return true;
}

bool CQB_VemoFileEntry::LoadObjects(unsigned /*flags*/) {
    return true;
}

bool CQB_VemoFileEntry::Draw(CQB_DrawContext* /*context*/, const CQB_EntryRect& /*rect*/,
                             unsigned /*flags*/) {
    return true;
}

bool CQB_VemoFileEntry::DrawPreview(CQB_DrawContext* /*context*/, const CQB_EntryRect& /*rect*/) {
    return true;
}

bool CQB_VemoFileEntry::OpenInstructions(const CQB_FilePath& /*target_folder*/) {
    return false;
}

std::unique_ptr<CQB_DrawContext> CQB_VemoFileEntry::CreateThumbnail(int /*width*/,
                                                                   int /*height*/) {
    return nullptr;
}

std::unique_ptr<CQB_DrawContext> CQB_VemoFileEntry::CreateWhiteThumbnail(int width, int height,
                                                                        bool draw) {
    auto surface = std::make_unique<CQB_DrawContext>();
    // Kind 2: the 24-bit DIB section, which clamps both sides.
    if (!surface->CreateSurface(width, height, 2)) {
        return nullptr;
    }
    surface->Clear(win::RGB(255, 255, 255));
    if (draw) {
        Draw(surface.get(), CQB_EntryRect{0, 0, surface->Width(), surface->Height()}, 0);
    }
    return surface;
}

std::unique_ptr<CQB_DrawContext> CQB_VemoFileEntry::CreateListBitmap(int width, int height) {
    return CreateThumbnail(width, height);
}

CQB_VemoObject* CQB_VemoFileEntry::GetObjects(int /*load*/) {
    return nullptr;
}

bool CQB_VemoFileEntry::AddChild(CQB_VemoFileEntry* entry, unsigned flags) {
    if (entry == nullptr) {
        return false;
    }
    std::vector<CQB_VemoFileEntry*>& list = entry->entry_type == kEntryFolder ? folders : files;
    if (contains(list, entry)) {
        return false;
    }
    if ((flags & kChildBorrow) != 0) {
        borrowed_.insert(entry);
    } else {
        entry->parent = this;
    }
    if (entry->entry_type == kEntryFolder && (folder_kind == 6 || folder_kind == kFolderNested)) {
        entry->folder_kind = kFolderNested;
    }
    auto at = list.end();
    if ((flags & kChildSorted) != 0) {
        const wchar_t* wanted = entry->title.c_str();
        at = std::find_if(list.begin(), list.end(), [wanted](const CQB_VemoFileEntry* other) {
            return wcscasecmp(other->title.c_str(), wanted) > 0;
        });
    }
    list.insert(at, entry);
    return true;
}

bool CQB_VemoFileEntry::RemoveChild(CQB_VemoFileEntry* entry, unsigned flags) {
    if (entry == nullptr) {
        return false;
    }
    for (auto* list : {&files, &folders}) {
        auto it = std::find(list->begin(), list->end(), entry);
        if (it == list->end()) {
            continue;
        }
        list->erase(it);
        const bool borrowed = borrowed_.erase(entry) != 0;
        if ((flags & kChildBorrow) == 0 && !borrowed && entry->parent == this) {
            entry->parent = nullptr;
        }
        return true;
    }
    return false;
}

void CQB_VemoFileEntry::ClearChildren(unsigned flags) {
    const auto clear = [this, flags](std::vector<CQB_VemoFileEntry*>& list) {
        std::vector<CQB_VemoFileEntry*> taken;
        taken.swap(list);
        for (CQB_VemoFileEntry* entry : taken) {
            const bool borrowed = borrowed_.erase(entry) != 0;
            if ((flags & kClearKeep) == 0 && !borrowed) {
                delete entry;
            } else if (!borrowed && entry->parent == this) {
                entry->parent = nullptr;
            }
        }
    };
    if ((flags & kClearFiles) != 0) {
        clear(files);
    }
    if ((flags & kClearFolders) != 0) {
        clear(folders);
    }
}

bool CQB_VemoFileEntry::AddTag(const wchar_t* text) {
    if (text == nullptr || *text == L'\0') {
        return false;
    }
    tags.push_back(std::make_unique<CQB_WString>(text));
    return true;
}

void CQB_VemoFileEntry::ClearTags() {
    tags.clear();
}

void CQB_VemoFileEntry::GetTagsText(CQB_WString& out) const {
    std::wstring text;
    for (const auto& tag : tags) {
        if (!text.empty()) {
            text += L' ';
        }
        text += tag->c_str();
    }
    out.Set(text.c_str());
}

void CQB_VemoFileEntry::GetStoredFolder(CQB_WString& out) const {
    const wchar_t* pseudo = nullptr;
    const wchar_t* program_folder = nullptr;
    if (entry_type == kEntryVemo) {
        pseudo = L"<lib>";
        program_folder = L"Library";
    } else if (entry_type == kEntryPattern || entry_type == kEntryVemoPattern) {
        pseudo = L"<pat>";
        program_folder = L"Patterns";
    } else if (entry_type == kEntryVemoCanvas) {
        pseudo = L"<mat>";
        program_folder = L"Mats";
    }
    // The index marks every design of a bundle with the flag, wherever its file is; a pseudo
    // folder for one outside the program's folder could never be resolved to the file again.
    if (library_folder && pseudo != nullptr &&
        CQB_FilePath(path.GetFolderText()).IsSamePath(ProgramLibraryFolder(program_folder))) {
        out.Set(pseudo);
        return;
    }
    out.Set(without_trailing_separator(path.GetFolderText()).c_str());
}

bool CQB_VemoFileEntry::DetachFromParent() {
    if (parent != nullptr) {
        parent->RemoveChild(this, 0);
        parent = nullptr;
    }
    return true;
}

CQB_VemoFileEntry* CQB_VemoFileEntry::FindTopmostParent() {
    CQB_VemoFileEntry* entry = this;
    while (entry->parent != nullptr) {
        entry = entry->parent;
    }
    return entry;
}

CQB_VemoFileEntry* CQB_VemoFileEntry::FindFileByTitle(const wchar_t* wanted) const {
    if (wanted == nullptr) {
        return nullptr;
    }
    for (CQB_VemoFileEntry* file : files) {
        if (std::wcscmp(file->title.c_str(), wanted) == 0) {
            return file;
        }
    }
    return nullptr;
}

CQB_VemoFileEntry* CQB_VemoFileEntry::FindFolderByPath(const CQB_FilePath& wanted) const {
    for (CQB_VemoFileEntry* folder : folders) {
        const bool listing = folder->folder_kind == kFolderFavorites ||
                             folder->folder_kind == kFolderKeepsFive ||
                             folder->folder_kind == kFolderRecentDownloads;
        if (!listing && !folder->path.IsEmpty() && folder->path.IsSamePath(wanted)) {
            return folder;
        }
    }
    for (CQB_VemoFileEntry* folder : folders) {
        if (CQB_VemoFileEntry* found = folder->FindFolderByPath(wanted)) {
            return found;
        }
    }
    return nullptr;
}

CQB_VemoFileEntry* CQB_VemoFileEntry::FindEntryByPath(const CQB_FilePath& wanted) const {
    for (CQB_VemoFileEntry* file : files) {
        if (file->path.IsSamePath(wanted)) {
            return file;
        }
    }
    for (CQB_VemoFileEntry* folder : folders) {
        if (CQB_VemoFileEntry* found = folder->FindEntryByPath(wanted)) {
            return found;
        }
    }
    return nullptr;
}

CQB_VemoFileEntry* CQB_VemoFileEntry::FindOrCreateEntry(const CQB_FilePath& file,
                                                        const wchar_t* wanted_title,
                                                        CQB_VemoMyLibraryManager* manager,
                                                        unsigned flags) {
    if (file.IsEmpty() || !file.Exists()) {
        return nullptr;
    }
    CQB_VemoFileEntry* folder = nullptr;
    if (wanted_title != nullptr && *wanted_title != L'\0') {
        folder = FindFolderByPath(file);
        if (folder != nullptr) {
            if (CQB_VemoFileEntry* entry = folder->FindFileByTitle(wanted_title)) {
                return entry;
            }
        }
    } else {
        folder = FindFolderByPath(CQB_FilePath(file.GetFolderText()));
    }
    if (folder != nullptr) {
        if (CQB_VemoFileEntry* entry = folder->FindEntryByPath(file)) {
            return entry;
        }
    } else {
        // Entries no folder took were filed here; each is found again rather than made twice.
        for (CQB_VemoFileEntry* entry : files) {
            if (entry->path.IsSamePath(file) &&
                (wanted_title == nullptr || *wanted_title == L'\0' ||
                 std::wcscmp(entry->title.c_str(), wanted_title) == 0)) {
                return entry;
            }
        }
    }
    if ((flags & 1) == 0 || manager == nullptr) {
        return nullptr;
    }
    CQB_FilePath loaded = file;
    CQB_VemoFileEntry* entry = manager->LoadFile(loaded, nullptr, 0);
    // An entry no folder takes is filed under this root, so the tree owns every entry it answers.
    if (entry != nullptr) {
        (folder != nullptr ? folder : this)->AddChild(entry, kChildSorted);
    }
    // A bundle file loads as its folder: the design asked for by title is one of its files.
    if (entry != nullptr && entry->entry_type == kEntryFolder && wanted_title != nullptr &&
        *wanted_title != L'\0') {
        if (CQB_VemoFileEntry* part = entry->FindFileByTitle(wanted_title)) {
            return part;
        }
    }
    return entry;
}

CQB_VemoFileEntry* CQB_VemoFileEntry::FindFolderInList(const std::vector<CQB_VemoFileEntry*>& list,
                                                       const CQB_FilePath& wanted) {
    const std::wstring text = without_trailing_separator(wanted.GetPath());
    for (CQB_VemoFileEntry* folder : list) {
        if (folder != nullptr &&
            wcscasecmp(without_trailing_separator(folder->path.GetPath()).c_str(), text.c_str()) ==
                0) {
            return folder;
        }
    }
    return nullptr;
}

CQB_VemoFileEntryFolder::CQB_VemoFileEntryFolder(const wchar_t* folder_name, std::int32_t kind) {
    entry_type = kEntryFolder;
    folder_kind = kind;
    name.Set(folder_name != nullptr ? folder_name : L"");
    title.Assign(name);
}

bool CQB_VemoFileEntryFolder::SetFromPath(const CQB_FilePath& from, unsigned /*flags*/) {
    return CQB_VemoFileEntry::SetFromPath(from, 0);
}

bool CQB_VemoFileEntryFolder::UnloadObjects() {
    for (CQB_VemoFileEntry* file : files) {
        file->UnloadObjects();
    }
    return true;
}

bool CQB_VemoFileEntryFolder::KeepsChildren() const {
    switch (folder_kind) {
        case kFolderFavorites:
        case kFolderKeepsFive:
        case kFolderRecentDownloads:
        case kFolderVemoBundle:
        case kFolderVemoBundleCanvas:
        case 20:
        case 21:
            return true;
        default:
            return false;
    }
}

CQB_VemoFileEntryFolderFavorites::~CQB_VemoFileEntryFolderFavorites() {
    files.clear();
    folders.clear();
}

void CQB_VemoFileEntryFolderFavorites::ClearChildren(unsigned flags) {
    if ((flags & kClearFiles) != 0) {
        CQB_VemoFileEntry::ClearChildren(kClearFiles | kClearKeep);
    }
    if ((flags & kClearFolders) != 0) {
        CQB_VemoFileEntry::ClearChildren(kClearFolders | (flags & kClearKeep));
    }
}

bool CQB_VemoFileEntryFolderShortcut::SetFromPath(const CQB_FilePath& link, unsigned flags) {
    shortcut_path = link;
    CQB_FilePath target;
    if (!link.ResolveShortcut(target) || !target.Exists() ||
        !CQB_VemoFileEntryFolder::SetFromPath(target, flags)) {
        return false;
    }
    title.Set(link.GetFileName().c_str());
    return true;
}

CQB_VemoFileEntrySelection::~CQB_VemoFileEntrySelection() {
    entries.clear();
    current = -1;
}

CQB_VemoFileEntry* CQB_VemoFileEntrySelection::FindEntry(std::int32_t index) const {
    auto it = entries.find(index);
    return it != entries.end() ? it->second : nullptr;
}

bool CQB_VemoFileEntrySelection::InsertEntry(std::int32_t index, CQB_VemoFileEntry* entry) {
    if (entry == nullptr || index < 0) {
        return false;
    }
    current = index;
    entries[index] = entry;
    return true;
}

bool CQB_VemoFileEntrySelection::Remove(std::int32_t index) {
    return entries.erase(index) > 0;
}

void CQB_VemoFileEntrySelection::Clear() {
    entries.clear();
    current = -1;
}
