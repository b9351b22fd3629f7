#include "library/managers/library_manager.h"

#include <sqlite3.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "core/system/debug_log.h"
#include "document/instance/app_folders.h"
#include "document/objects/canvas_size.h"
#include "document/text/font_cache.h"
#include "library/entries/font_entry.h"
#include "library/entries/kind_entries.h"
#include "platform/sys/files.h"

namespace {

using Folder = CQB_VemoAppFolders;

// Index flags of the rows of the program's own patterns.
constexpr std::int32_t kBuiltInPatternFlags = 4;
// Index flags of the designs and of the mat templates a bundle file lists.
constexpr std::int32_t kBundlePartFlags = 3;
constexpr std::int32_t kBundleMatFlags = 9;

// A walk up the folders ends below this length (a drive root on the systems the library
// databases come from).
constexpr std::size_t kShortestWalkedPath = 5;

const CQB_FilePath& app_folder(int item) {
    return GetAppFolders()->paths[item];
}

bool is_folder(const CQB_FilePath& path) {
    return tarnix::platform::is_directory(path.GetPathUtf8());
}

bool extension_is(const CQB_FilePath& file, std::initializer_list<const wchar_t*> accepted) {
    const std::wstring ext = file.GetExtension();
    for (const wchar_t* wanted : accepted) {
        if (wcscasecmp(ext.c_str(), wanted) == 0) {
            return true;
        }
    }
    return false;
}

CQB_FilePath parent_of(const CQB_FilePath& path) {
    return CQB_FilePath(path.GetFolderText());
}

// Whether a file lies below a folder, every link resolved, so that neither ".." nor a link
// leads out of it.
bool lies_below(const CQB_FilePath& file, const CQB_FilePath& folder) {
    if (file.IsEmpty() || folder.IsEmpty()) {
        return false;
    }
    const std::string inner = tarnix::platform::real_path(parent_of(file).GetPathUtf8());
    const std::string outer = tarnix::platform::real_path(folder.GetPathUtf8());
    if (inner.empty() || outer.empty()) {
        return false;
    }
    return inner == outer ||
           (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
            (outer.back() == '/' || inner[outer.size()] == '/'));
}

// Whether a file belongs to the program's own library folders, which the program never changes.
bool in_program_folders(const CQB_VemoFileEntry& entry) {
    CQB_WString stored;
    entry.GetStoredFolder(stored);
    if (entry.library_folder || (stored.c_str()[0] == L'<')) {
        return true;
    }
    for (const wchar_t* name : {L"Library", L"Patterns", L"Mats"}) {
        if (lies_below(entry.path, ProgramLibraryFolder(name))) {
            return true;
        }
    }
    return false;
}

// Puts the file at `moving` in place of the file at `target`, replacing it; the path object
// takes the new path. Across folders the file first goes to a hidden name beside the target
// (copied there when the folders lie on different file systems) and is renamed over the target
// only from there, so the target is replaced whole or not at all. False, with `moving` naming
// wherever the file stands, when it could not be put in place.
bool put_in_place_of(CQB_FilePath& moving, const CQB_FilePath& target) {
    namespace sys = tarnix::platform;
    const std::string to = target.GetPathUtf8();
    if (parent_of(moving).IsSamePath(parent_of(target))) {
        if (!sys::move_path(moving.GetPathUtf8(), to, true, false)) {
            return false;
        }
        moving = target;
        return true;
    }
    std::string placed;
    if (!sys::move_beside(moving.GetPathUtf8(), to, placed)) {
        return false;
    }
    if (sys::move_path(placed, to, true, false)) {
        moving = target;
        return true;
    }
    if (!sys::move_path(placed, moving.GetPathUtf8(), false, true)) {
        CQB_WString wide;
        wide.SetUtf8(placed.c_str());
        moving = CQB_FilePath(wide.c_str());
    }
    return false;
}

// Whether the last statement on a list's connection removed a row.
bool removed_row(const tarnix::library::Connection& connection, bool done) {
    return done && connection != nullptr && sqlite3_changes(connection.get()) > 0;
}

}  // namespace

CQB_VemoMyLibraryManager::CQB_VemoMyLibraryManager(CQB_VemoLibraryDatabases* databases)
    : databases_(databases), root_(std::make_unique<CQB_VemoFileEntryRoot>()) {}

CQB_VemoMyLibraryManager::~CQB_VemoMyLibraryManager() = default;

void CQB_VemoMyLibraryManager::ReleaseDatabases() {
    favorites_list_.reset();
    index_ = nullptr;
    databases_ = nullptr;
}

bool CQB_VemoMyLibraryManager::Init() {
    return true;
}

void CQB_VemoMyLibraryManager::ClearRootFolders() {
    // The lists that borrow entries let go of them before their folders delete them.
    SetSearchResult(nullptr);
    test_folder_.reset();
    folder_to_select = nullptr;
    favorites_folder_ = nullptr;
    recent_downloads_folder_ = nullptr;
    root_->DeleteChildren(kClearFiles | kClearFolders);
}

bool CQB_VemoMyLibraryManager::IndexFolder(const CQB_FilePath& /*folder*/, bool /*recurse*/) {
    return true;
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager::LoadFile(CQB_FilePath& /*file*/, void* /*reserved*/,
                                                      std::int32_t /*flags*/) {
    return nullptr;
}

bool CQB_VemoMyLibraryManager::RemoveEntry(CQB_VemoFileEntry* entry) {
    return index_ != nullptr && index_->RemoveEntry(entry);
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager::FolderForPath(const CQB_FilePath& file,
                                                           CQB_VemoFileEntry* folder) {
    if (folder == nullptr) {
        return nullptr;
    }
    const CQB_FilePath start = !file.IsEmpty() && is_folder(file) ? file : parent_of(file);
    if (start.IsSamePath(folder->path)) {
        return folder;
    }
    // The chain of folders from the start up to, not including, the folder entry's own.
    std::vector<CQB_FilePath> chain;
    CQB_FilePath current = start;
    while (true) {
        if (current.Text().size() < kShortestWalkedPath) {
            return nullptr;
        }
        if (current.IsSamePath(folder->path)) {
            break;
        }
        chain.push_back(current);
        CQB_FilePath up = parent_of(current);
        if (up.IsEmpty() || up.IsSamePath(current)) {
            return nullptr;
        }
        current = up;
    }
    CQB_VemoFileEntry* at = folder;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        CQB_VemoFileEntry* next = CQB_VemoFileEntry::FindFolderInList(at->folders, *it);
        if (next == nullptr) {
            auto made = std::make_unique<CQB_VemoFileEntryFolder>();
            made->SetFromPath(*it, ~0u);
            next = made.release();
            at->AddChild(next, kChildSorted);
        }
        at = next;
    }
    return at;
}

void CQB_VemoMyLibraryManager::LoadFilesFromFolder(const CQB_FilePath& disk,
                                                   CQB_VemoFileEntry* folder,
                                                   const wchar_t* remembered_title,
                                                   CQB_VemoFileEntry** remembered) {
    CQB_FilePathList items;
    if (folder == nullptr || disk.IsEmpty() || !disk.Exists() || !disk.ListFolder(items)) {
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        CQB_FilePath& item = items[i];
        if (item.IsShortcut() || is_folder(item)) {
            continue;
        }
        CQB_VemoFileEntry* entry = LoadFile(item, nullptr, 0);
        if (entry == nullptr) {
            continue;
        }
        folder->AddChild(entry, kChildSorted);
        if (remembered != nullptr && remembered_title != nullptr && entry->ListsBundleFile() &&
            std::wcscmp(entry->title.c_str(), remembered_title) == 0) {
            *remembered = entry;
        }
    }
}

bool CQB_VemoMyLibraryManager::LoadFavorites() {
    if (favorites_folder_ == nullptr || favorites_list_ == nullptr) {
        return false;
    }
    favorites_folder_->ClearChildren(kClearFiles);
    std::vector<CQB_VemoFileEntry*> listed;
    if (!favorites_list_->ListFavorites(listed, this)) {
        return false;
    }
    for (CQB_VemoFileEntry* entry : listed) {
        favorites_folder_->AddChild(entry, kChildBorrow);
    }
    return true;
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager::FindFolderEntry(const CQB_VemoFileEntry* folder,
                                                             const CQB_FilePath& path) {
    if (folder == nullptr || path.IsEmpty()) {
        return nullptr;
    }
    return CQB_VemoFileEntry::FindFolderInList(folder->folders, path);
}

bool CQB_VemoMyLibraryManager::AddRecentDownload(const CQB_VemoFileEntry* entry) {
    return favorites_list_ != nullptr && favorites_list_->downloads != nullptr &&
           favorites_list_->AddRecentDownload(entry);
}

bool CQB_VemoMyLibraryManager::LoadRecentDownloads() {
    if (recent_downloads_folder_ == nullptr || favorites_list_ == nullptr ||
        favorites_list_->downloads == nullptr) {
        return false;
    }
    Log("Load Lib Recent Downloads");
    recent_downloads_folder_->ClearChildren(kClearFiles);
    std::vector<CQB_VemoFileEntry*> listed;
    if (!favorites_list_->ListRecentDownloads(listed, this)) {
        return false;
    }
    for (CQB_VemoFileEntry* entry : listed) {
        recent_downloads_folder_->AddChild(entry, kChildBorrow);
    }
    return true;
}

void CQB_VemoMyLibraryManager::ReleaseRecentDownloadsFolder() {
    if (recent_downloads_folder_ == nullptr) {
        return;
    }
    if (folder_to_select == recent_downloads_folder_) {
        folder_to_select = nullptr;
    }
    recent_downloads_folder_->DetachFromParent();
    delete recent_downloads_folder_;
    recent_downloads_folder_ = nullptr;
}

void CQB_VemoMyLibraryManager::SetSearchResult(std::unique_ptr<CQB_VemoFileEntry> folder) {
    if (search_result_ != nullptr) {
        // Its entries belong to other folders.
        search_result_->ClearChildren(kClearFiles | kClearKeep);
    }
    search_result_ = std::move(folder);
}

void CQB_VemoMyLibraryManager::EnsureRecentDownloadsFolder() {
    if (recent_downloads_folder_ == nullptr) {
        recent_downloads_folder_ =
            new CQB_VemoFileEntryFolder(kRecentDownloadsTitle, kFolderRecentDownloads);
        root_->AddChild(recent_downloads_folder_, 0);
    }
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager::MakeTestFolder() {
    test_folder_.reset();
    auto folder = std::make_unique<CQB_VemoFileEntryFolderTest>();
    folder->path = app_folder(Folder::kDiagnostics);
    LoadFilesFromFolder(folder->path, folder.get());
    test_folder_ = std::move(folder);
    return test_folder_.get();
}

void CQB_VemoMyLibraryManager::forget_replaced(CQB_VemoFileEntry* old) {
    for (CQB_VemoFileEntry* listing :
         {favorites_folder_, recent_downloads_folder_, search_result_.get()}) {
        if (listing != nullptr) {
            listing->RemoveChild(old, kChildBorrow);
        }
    }
    if (folder_to_select == old) {
        folder_to_select = nullptr;
    }
    old->DetachFromParent();
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager::RecordedReplacing(
    std::unique_ptr<CQB_VemoFileEntry> entry, CQB_FilePath& file, std::int32_t flags) {
    if (index_ == nullptr) {
        return entry.release();
    }
    const std::int32_t id = entry->GetFileId();
    CQB_VemoFileEntry* old = id != 0 ? index_->FindById(id, this) : nullptr;
    bool replaceable = old != nullptr && old != entry.get() && !in_program_folders(*old) &&
                       !in_program_folders(*entry);
    if (replaceable) {
        const std::vector<CQB_FilePath> folders = ReplaceableFolders();
        replaceable = std::any_of(folders.begin(), folders.end(), [old](const CQB_FilePath& f) {
            return lies_below(old->path, f);
        });
    }
    if (replaceable && entry->path.IsDifferentPath(old->path)) {
        replaceable = put_in_place_of(entry->path, old->path);
        // The caller goes on with wherever the new file stands now.
        file = entry->path;
        entry->name.Set(entry->path.GetFileName().c_str());
    }
    if (!replaceable) {
        index_->AddEntry(entry.get(), flags);
        return entry.release();
    }
    // The new file stands at the old one's path: the old entry goes and its marks pass on.
    bool favourite = favorites_folder_ != nullptr && favorites_folder_->RemoveChild(old, kChildBorrow);
    bool recent = recent_downloads_folder_ != nullptr &&
                  recent_downloads_folder_->RemoveChild(old, kChildBorrow);
    if (favorites_list_ != nullptr) {
        favourite = removed_row(favorites_list_->favorites, favorites_list_->RemoveFavorite(old)) ||
                    favourite;
        recent = removed_row(favorites_list_->downloads,
                             favorites_list_->RemoveRecentDownload(old)) ||
                 recent;
    }
    index_->RemoveEntry(old);
    forget_replaced(old);
    delete old;
    if (favorites_list_ != nullptr) {
        if (favourite) {
            favorites_list_->AddFavorite(entry.get());
        }
        if (recent) {
            favorites_list_->AddRecentDownload(entry.get());
        }
    }
    index_->AddEntry(entry.get(), flags);
    return entry.release();
}

void CQB_VemoMyLibraryManager::LoadFolderTree(const CQB_FilePath& disk, CQB_VemoFileEntry* folder,
                                              bool recurse, const TreeRules& rules, int depth) {
    CQB_FilePathList items;
    if (depth > kMaxFolderDepth || folder == nullptr || disk.IsEmpty() || !disk.Exists() ||
        !disk.ListFolder(items)) {
        return;
    }
    const unsigned add_flags = rules.sorted ? kChildSorted : 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CQB_FilePath& item = items[i];
        std::unique_ptr<CQB_VemoFileEntryFolder> made;
        if (item.IsShortcut()) {
            CQB_FilePath target;
            if (rules.shortcuts == Shortcuts::kExistingFolderOnly &&
                !(item.ResolveShortcut(target) && is_folder(target))) {
                continue;
            }
            auto shortcut = std::make_unique<CQB_VemoFileEntryFolderShortcut>();
            const bool resolved = shortcut->SetFromPath(item, ~0u);
            if (rules.shortcuts == Shortcuts::kOnlyWhenResolved && !resolved) {
                continue;
            }
            made = std::move(shortcut);
        } else if (is_folder(item)) {
            made = std::make_unique<CQB_VemoFileEntryFolder>();
            made->SetFromPath(item, ~0u);
        } else {
            continue;
        }
        CQB_VemoFileEntryFolder* child = made.release();
        folder->AddChild(child, add_flags);
        if (recurse) {
            LoadFolderTree(child->path, child, recurse, rules, depth + 1);
        }
    }
}

bool CQB_VemoMyLibraryManager::OpenDatabases(int which, const wchar_t* list_name, bool downloads) {
    if (databases_ == nullptr) {
        return false;
    }
    index_ = &databases_->Get(which);
    bool opened = index_->Open();
    // The fonts kind keeps no lists.
    if (favorites_list_ == nullptr && list_name != nullptr) {
        favorites_list_ = std::make_unique<CQB_VemoLibraryListDb>(list_name);
        opened = favorites_list_->OpenFavorites() && opened;
        if (downloads) {
            const bool listed = favorites_list_->OpenRecentDownloads();
            // Once a run, as soon as the list opens.
            if (listed) {
                favorites_list_->PurgeOldDownloads();
            }
            opened = listed && opened;
        }
    }
    return opened;
}

void CQB_VemoMyLibraryManager::EnsureFavoritesFolder() {
    if (favorites_folder_ == nullptr) {
        favorites_folder_ = new CQB_VemoFileEntryFolderFavorites();
        root_->AddChild(favorites_folder_, 0);
    }
}

template <typename FolderEntry>
bool CQB_VemoMyLibraryManager::EnsureFolder(CQB_VemoFileEntry*& link, const CQB_FilePath& disk) {
    if (link != nullptr) {
        return false;
    }
    auto* folder = new FolderEntry();
    folder->SetFromPath(disk, ~0u);
    root_->AddChild(folder, 0);
    link = folder;
    return true;
}

void CQB_VemoMyLibraryManager::EnsureBuiltInFolder(CQB_VemoFileEntry*& link, const wchar_t* name,
                                                   const wchar_t* remembered_title,
                                                   CQB_VemoFileEntry** remembered) {
    Log("Load VEMO Lib");
    if (EnsureFolder<CQB_VemoFileEntryFolderVemoLibrary>(link, ProgramLibraryFolder(name))) {
        LoadFilesFromFolder(link->path, link, remembered_title, remembered);
    }
    Log("Load VEMO Lib Done");
}

void CQB_VemoMyLibraryManager::Log(const char* text) const {
    if (log_ != nullptr) {
        LogMessage(log_, "%s", text);
    }
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager::Recorded(std::unique_ptr<CQB_VemoFileEntry> entry,
                                                      bool loaded, std::int32_t flags) {
    if (!loaded) {
        return nullptr;
    }
    if (index_ != nullptr) {
        index_->AddEntry(entry.get(), flags);
    }
    return entry.release();
}

bool CQB_VemoMyLibraryManager_MyLibrary::Init() {
    OpenDatabases(CQB_VemoLibraryDatabases::kDesigns, L"Library", true);
    if (index_ != nullptr && index_->connection != nullptr) {
        sqlite3_exec(index_->connection.get(), "PRAGMA synchronous = ON", nullptr, nullptr,
                     nullptr);
    }
    return LoadRootFolders();
}

void CQB_VemoMyLibraryManager_MyLibrary::ClearRootFolders() {
    CQB_VemoMyLibraryManager::ClearRootFolders();
    built_in = my_library = first_shop = second_shop = basic_shapes = nullptr;
}

bool CQB_VemoMyLibraryManager_MyLibrary::LoadRootFolders() {
    EnsureFavoritesFolder();
    EnsureBuiltInFolder(built_in, L"Library", L"Basic Shapes", &basic_shapes);
    const TreeRules rules{true, Shortcuts::kExistingFolderOnly};
    if (EnsureFolder<CQB_VemoFileEntryFolderMyLibrary>(my_library,
                                                       app_folder(Folder::kMyDesigns))) {
        LoadFolderTree(my_library->path, my_library, true, rules);
    }
    for (auto [link, item] : {std::pair{&first_shop, Folder::kStoreOneDownloads},
                              std::pair{&second_shop, Folder::kStoreTwoDownloads}}) {
        if (EnsureFolder<CQB_VemoFileEntryFolderSvgCuts>(*link, app_folder(item))) {
            LoadFolderTree((*link)->path, *link, true, rules);
        }
    }
    EnsureRecentDownloadsFolder();
    Finish();
    return true;
}

bool CQB_VemoMyLibraryManager_MyLibrary::IndexLibraryFolders() {
    IndexFolder(ProgramLibraryFolder(L"Library"), true);
    IndexFolder(ProgramLibraryFolder(L"Patterns"), true);
    return true;
}

// One transaction: thousands of rows otherwise each wait for their own sync to disk.
bool CQB_VemoMyLibraryManager_MyLibrary::IndexForSearch() {
    const bool batched = index_ != nullptr && index_->Begin();
    for (int item : {Folder::kMyDesigns, Folder::kStoreOneDownloads, Folder::kStoreTwoDownloads}) {
        IndexFolder(app_folder(item), true);
    }
    const bool committed = !batched || index_->Commit();
    search_indexed_ = committed;
    return committed;
}

bool CQB_VemoMyLibraryManager_MyLibrary::IndexFolder(const CQB_FilePath& folder, bool recurse) {
    return index_folder(folder, recurse, 0);
}

bool CQB_VemoMyLibraryManager_MyLibrary::index_folder(const CQB_FilePath& folder, bool recurse,
                                                      int depth) {
    CQB_FilePathList items;
    if (depth > kMaxFolderDepth || folder.IsEmpty() || !folder.Exists() ||
        !folder.ListFolder(items)) {
        return false;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        CQB_FilePath& item = items[i];
        if (item.IsShortcut() || is_folder(item)) {
            if (recurse) {
                index_folder(item, recurse, depth + 1);
            }
            continue;
        }
        // Only the index row is wanted.
        delete LoadFile(item, nullptr, 0);
    }
    return true;
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager_MyLibrary::LoadFile(CQB_FilePath& file,
                                                                void* /*reserved*/,
                                                                std::int32_t /*flags*/) {
    if (extension_is(file, {L"vemo", L"vemo2"})) {
        auto entry = std::make_unique<CQB_VemoFileEntryVemo>();
        const bool loaded = entry->LoadFromPath(file, 0, nullptr);
        if (log_ != nullptr) {
            LogMessage(log_, "Load .vemo %d %s", loaded ? 1 : 0, file.GetPathUtf8().c_str());
        }
        if (loaded) {
            return RecordedReplacing(std::move(entry), file, 0);
        }
        // A bundle is listed as a folder of its designs, each with a row of its own.
        auto bundle = std::make_unique<CQB_VemoFileEntryFolderVemoBundle>();
        if (!bundle->Open(file)) {
            return nullptr;
        }
        if (index_ != nullptr) {
            index_->RemoveEntry(bundle.get());
            for (CQB_VemoFileEntry* part : bundle->files) {
                index_->AddEntry(part, kBundlePartFlags);
            }
        }
        return bundle.release();
    }
    if (extension_is(file, {L"svg", L"svgz"})) {
        // The index row is replaced from the entry: it must carry the file's own texts and tags.
        auto entry = std::make_unique<CQB_VemoFileEntrySvg>();
        const bool loaded = entry->SetFromPath(file, CQB_VemoFileEntrySvg::kReadMetadata);
        return Recorded(std::move(entry), loaded, 0);
    }
    return nullptr;
}

std::vector<CQB_FilePath> CQB_VemoMyLibraryManager_MyLibrary::ReplaceableFolders() const {
    return {app_folder(Folder::kMyDesigns), app_folder(Folder::kStoreOneDownloads),
            app_folder(Folder::kStoreTwoDownloads), app_folder(Folder::kDesignDownloads),
            app_folder(Folder::kSourceShapeDownloads)};
}

bool CQB_VemoMyLibraryManager_MyLibrary::RemoveEntry(CQB_VemoFileEntry* entry) {
    if (favorites_list_ != nullptr) {
        favorites_list_->RemoveFavorite(entry);
        favorites_list_->RemoveRecentDownload(entry);
    }
    return CQB_VemoMyLibraryManager::RemoveEntry(entry);
}

bool CQB_VemoMyLibraryManager_Fonts::Init() {
    OpenDatabases(CQB_VemoLibraryDatabases::kFonts, nullptr, false);
    if (system_fonts == nullptr) {
        system_fonts = new CQB_VemoFileEntryFolder(L"System Fonts");
        Root()->AddChild(system_fonts, 0);
    }
    RefillSystemFonts();
    Finish();
    return true;
}

void CQB_VemoMyLibraryManager_Fonts::RefillSystemFonts() {
    if (system_fonts == nullptr) {
        return;
    }
    system_fonts->ClearChildren(kClearFolders);
    const CQB_VemoFontCache* lists = font_lists_ != nullptr ? font_lists_ : g_font_lists;
    if (lists == nullptr) {
        return;
    }
    for (const auto& record : lists->availableFonts) {
        auto entry = std::make_unique<CQB_VemoFileEntryFolderFont>();
        if (!entry->SetFont(record.get())) {
            continue;
        }
        if (entry->IsProgramFontFile() && index_ != nullptr) {
            index_->AddEntry(entry.get(), 0);
        }
        system_fonts->AddChild(entry.release(), 0);
    }
}

void CQB_VemoMyLibraryManager_Fonts::ClearRootFolders() {
    CQB_VemoMyLibraryManager::ClearRootFolders();
    system_fonts = nullptr;
}

bool CQB_VemoMyLibraryManager_Projects::Init() {
    OpenDatabases(CQB_VemoLibraryDatabases::kProjects, L"Projects", true);
    return LoadLibrary(1);
}

void CQB_VemoMyLibraryManager_Projects::ClearRootFolders() {
    CQB_VemoMyLibraryManager::ClearRootFolders();
    my_projects = nullptr;
}

bool CQB_VemoMyLibraryManager_Projects::LoadLibrary(int /*flags*/) {
    EnsureFavoritesFolder();
    if (EnsureFolder<CQB_VemoFileEntryFolderMyLibrary>(my_projects,
                                                       app_folder(Folder::kMyProjects))) {
        LoadFolderTree(my_projects->path, my_projects, true, TreeRules{true, Shortcuts::kAlways});
    }
    EnsureRecentDownloadsFolder();
    Finish();
    return true;
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager_Projects::LoadFile(CQB_FilePath& file,
                                                               void* /*reserved*/,
                                                               std::int32_t /*flags*/) {
    if (!extension_is(
            file, {L"plyx", L"plyx2", L"plyx3", L"plyx4", L"plyx5", L"plyx6", L"tx4", L"tx5"})) {
        return nullptr;
    }
    auto entry = std::make_unique<CQB_VemoFileEntryPlyx>();
    const bool loaded = entry->SetFromPath(file, CQB_VemoFileEntryPlyx::kReadNotes);
    return Recorded(std::move(entry), loaded, 0);
}

void CQB_VemoMyLibraryManager_Patterns::ClearRootFolders() {
    CQB_VemoMyLibraryManager::ClearRootFolders();
    built_in = my_patterns = nullptr;
}

bool CQB_VemoMyLibraryManager_Patterns::Init() {
    OpenDatabases(CQB_VemoLibraryDatabases::kPatterns, L"Patterns", true);
    LoadRootFolders();
    Finish();
    return true;
}

bool CQB_VemoMyLibraryManager_Patterns::LoadRootFolders() {
    EnsureFavoritesFolder();
    listing_built_in_ = true;
    EnsureBuiltInFolder(built_in, L"Patterns");
    listing_built_in_ = false;
    if (EnsureFolder<CQB_VemoFileEntryFolderMyPatterns>(my_patterns,
                                                        app_folder(Folder::kMyPatterns))) {
        LoadFolderTree(my_patterns->path, my_patterns, true, TreeRules{true, Shortcuts::kAlways});
    }
    EnsureRecentDownloadsFolder();
    return true;
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager_Patterns::LoadFile(CQB_FilePath& file,
                                                               void* /*reserved*/,
                                                               std::int32_t /*flags*/) {
    if (!extension_is(file, {L"vemopat"})) {
        return nullptr;
    }
    auto entry = std::make_unique<CQB_VemoFileEntryVemoPattern>();
    if (!entry->LoadFromPath(file, 0, nullptr)) {
        return nullptr;
    }
    return RecordedReplacing(std::move(entry), file, listing_built_in_ ? kBuiltInPatternFlags : 0);
}

std::vector<CQB_FilePath> CQB_VemoMyLibraryManager_Patterns::ReplaceableFolders() const {
    return {app_folder(Folder::kMyPatterns), app_folder(Folder::kPatternDownloads)};
}

void CQB_VemoMyLibraryManager_Canvas::ClearRootFolders() {
    CQB_VemoMyLibraryManager::ClearRootFolders();
    built_in = my_canvas = nullptr;
}

bool CQB_VemoMyLibraryManager_Canvas::Init() {
    OpenDatabases(CQB_VemoLibraryDatabases::kMats, L"MatTemplate", false);
    OpenMatsDatabase(mats);
    LoadRootFolders();
    Finish();
    return true;
}

bool CQB_VemoMyLibraryManager_Canvas::LoadRootFolders() {
    EnsureFavoritesFolder();
    EnsureBuiltInFolder(built_in, L"Mats");
    if (EnsureFolder<CQB_VemoFileEntryFolderMyCanvas>(my_canvas, app_folder(Folder::kMyMats))) {
        LoadFolderTree(my_canvas->path, my_canvas, true,
                       TreeRules{false, Shortcuts::kOnlyWhenResolved});
    }
    return true;
}

void CQB_VemoMyLibraryManager_Canvas::ReleaseDatabases() {
    mats.reset();
    CQB_VemoMyLibraryManager::ReleaseDatabases();
}

CQB_VemoFileEntry* CQB_VemoMyLibraryManager_Canvas::LoadFile(CQB_FilePath& file, void* /*reserved*/,
                                                             std::int32_t /*flags*/) {
    if (!extension_is(file, {L"vemomat"})) {
        return nullptr;
    }
    auto bundle = std::make_unique<CQB_VemoFileEntryFolderVemoBundleCanvas>();
    if (bundle->Open(file)) {
        for (CQB_VemoFileEntry* part : bundle->files) {
            if (index_ != nullptr) {
                index_->AddEntry(part, kBundleMatFlags);
            }
            if (auto* mat = dynamic_cast<CQB_VemoFileEntryVemoCanvas*>(part)) {
                FillMatSizes(*mat);
            }
        }
        return bundle.release();
    }
    auto entry = std::make_unique<CQB_VemoFileEntryVemoCanvas>();
    if (!entry->LoadFromPath(file, 0, nullptr)) {
        return nullptr;
    }
    FillMatSizes(*entry);
    return Recorded(std::move(entry), true, 0);
}

bool CQB_VemoMyLibraryManager_Canvas::FillMatSizes(CQB_VemoFileEntryVemoCanvas& entry) {
    entry.ClearMatSizes();
    if (mats == nullptr) {
        return false;
    }
    // The sizes of the template's first variant; a template without variant groups takes all
    // of its mat's sizes.
    entry.LoadVariants();
    CQB_VemoCanvasSize size;
    const CQB_VemoDigiFile* file = entry.GetNativeFile();
    if (file != nullptr && !file->GetContents(entry.PartNumber()).variant_groups.empty() &&
        !entry.variants.empty()) {
        size.variant_name.Assign(entry.variants.front().name);
    }
    return LoadCanvasSizeFromLibrary(mats.get(), entry, size);
}
