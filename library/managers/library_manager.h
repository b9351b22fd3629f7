// Library managers: each owns the tree of one library kind, builds it from the disk folders of
// its kind, turns files into entries and records them in the kind's index database.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "cutting/catalogue/mat_sizes.h"
#include "library/db/library_db.h"
#include "library/entries/file_entry.h"

class CQB_LogFile;
class CQB_VemoFileEntryVemoCanvas;
class CQB_VemoFontCache;

class CQB_VemoMyLibraryManager {
public:
    enum Kind : std::int32_t { kDesigns = 0, kFonts = 1, kProjects = 2, kPatterns = 3, kMats = 4 };
    // Folder trees and indexing go no deeper: links can make a folder its own descendant.
    static constexpr int kMaxFolderDepth = 32;

    // The databases are the program's registered set; the manager does not own them.
    explicit CQB_VemoMyLibraryManager(CQB_VemoLibraryDatabases* databases);
    CQB_VemoMyLibraryManager(const CQB_VemoMyLibraryManager&) = delete;
    CQB_VemoMyLibraryManager& operator=(const CQB_VemoMyLibraryManager&) = delete;
    virtual ~CQB_VemoMyLibraryManager();

    // Title of the recent-downloads folder; the library window's string of the same text.
    static constexpr const wchar_t* kRecentDownloadsTitle = L"Recent Downloads";
    static constexpr unsigned kRecentDownloadsString = 809;

    virtual std::int32_t LibraryKind() const = 0;
    // The library window's tab of the kind: 0 designs, 1 fonts, 2 projects; patterns (3) and mat
    // templates (4) have no tab.
    std::int32_t GetViewIndex() const { return LibraryKind(); }
    // Opens the kind's databases and builds the folders that are missing.
    virtual bool Init();
    virtual bool IndexLibraryFolders() { return true; }
    // The root's folders are deleted with all they hold, and every link into them is forgotten:
    // the search result, the folder to select, the favourites, recent-downloads and test
    // folders and the kind's own folders. The databases stay open.
    virtual void ClearRootFolders();
    // Makes the kind's top folders that are missing and loads them; Init ends with it.
    virtual bool LoadRootFolders() { return true; }
    virtual bool IndexFolder(const CQB_FilePath& folder, bool recurse);
    // The user's own folders into the index so that a search finds what was never opened: once
    // a run, again after ForgetSearchIndex (the tree's refresh). Kinds without them have none.
    virtual bool NeedsSearchIndex() const { return false; }
    virtual bool IndexForSearch() { return true; }
    void ForgetSearchIndex() { search_indexed_ = false; }
    // The entry of one file, recorded in the index; the caller owns it. None when the file is
    // not of the kind or does not load.
    virtual CQB_VemoFileEntry* LoadFile(CQB_FilePath& file, void* reserved, std::int32_t flags);
    virtual bool RemoveEntry(CQB_VemoFileEntry* entry);
    // The folder entry standing for the disk folder of a path below `folder`, made where missing;
    // none for a path outside it.
    virtual CQB_VemoFileEntry* FolderForPath(const CQB_FilePath& file, CQB_VemoFileEntry* folder);

    // Lists the files of one disk folder into a folder entry, sorted by title.
    // A bundle titled `remembered_title` exactly that the folder lists is kept in `remembered`.
    void LoadFilesFromFolder(const CQB_FilePath& disk, CQB_VemoFileEntry* folder,
                             const wchar_t* remembered_title = nullptr,
                             CQB_VemoFileEntry** remembered = nullptr);
    // Refills the favourites folder from the favourites list; false without one.
    bool LoadFavorites();
    // The direct sub-folder of `folder` over `path`, case ignored; none without one.
    static CQB_VemoFileEntry* FindFolderEntry(const CQB_VemoFileEntry* folder,
                                              const CQB_FilePath& path);

    // Recent downloads (designs, projects, patterns): a folder on the root that lists, without
    // owning them, the entries of the recent-downloads list.
    CQB_VemoFileEntry* RecentDownloadsFolder() const { return recent_downloads_folder_; }
    // Notes a finished download in the kind's recent-downloads list; false without one.
    bool AddRecentDownload(const CQB_VemoFileEntry* entry);
    // Refills the recent-downloads folder from the list; false without the folder or the list.
    bool LoadRecentDownloads();
    // Deletes the recent-downloads folder (the browsers' release of their download folders); a
    // later Init makes it again.
    void ReleaseRecentDownloadsFolder();

    // The last search's result folder, listing entries of other folders without owning them;
    // setting one empties and deletes the previous one.
    CQB_VemoFileEntry* SearchResult() const { return search_result_.get(); }
    void SetSearchResult(std::unique_ptr<CQB_VemoFileEntry> folder);
    // The folder the library window selects when it opens; a link into the tree.
    CQB_VemoFileEntry* folder_to_select = nullptr;
    // Closes the kind's own lists and lets go of the set, which its owner closes next; the
    // tree stays and no longer reaches any database.
    virtual void ReleaseDatabases();

    // The set Init takes its index from; the owner hands it in once the set is registered.
    void SetDatabases(CQB_VemoLibraryDatabases* databases) { databases_ = databases; }
    CQB_VemoFileEntry* Root() const { return root_.get(); }
    CQB_VemoLibraryIndexDb* Index() const { return index_; }
    CQB_VemoFileEntry* FavoritesFolder() const { return favorites_folder_; }
    CQB_VemoLibraryListDb* FavoritesList() const { return favorites_list_.get(); }
    std::int32_t InitCount() const { return init_count_; }
    // Start-up log written to while it is set.
    void SetLog(CQB_LogFile* log) { log_ = log; }

    // How a kind builds its folder tree.
    enum class Shortcuts { kExistingFolderOnly, kAlways, kOnlyWhenResolved };
    struct TreeRules {
        bool sorted = true;
        Shortcuts shortcuts = Shortcuts::kAlways;
    };

    // Builds folder entries (never file entries) below a folder entry from a disk folder.
    void LoadFolderTree(const CQB_FilePath& disk, CQB_VemoFileEntry* folder, bool recurse,
                        const TreeRules& rules, int depth = 0);

protected:
    // Opens the kind's index and its favourites (and, when asked, recent-downloads) list.
    bool OpenDatabases(int which, const wchar_t* list_name, bool downloads);
    // The favourites folder, appended to the root when missing.
    void EnsureFavoritesFolder();
    // A folder over a disk folder, appended to the root when missing; the link keeps it.
    template <typename Folder>
    bool EnsureFolder(CQB_VemoFileEntry*& link, const CQB_FilePath& disk);
    // The program folder's own library folder of that name, listed when it is made.
    void EnsureBuiltInFolder(CQB_VemoFileEntry*& link, const wchar_t* name,
                             const wchar_t* remembered_title = nullptr,
                             CQB_VemoFileEntry** remembered = nullptr);
    void Log(const char* text) const;
    // Records a new entry, or drops it when it did not load.
    CQB_VemoFileEntry* Recorded(std::unique_ptr<CQB_VemoFileEntry> entry, bool loaded,
                                std::int32_t flags);
    // Records a loaded design or pattern. When the index knows a file of the same store id in a
    // folder the user's copies live in, the new file takes that file's place (its path then
    // into `file`) and its favourite and recent-download marks; the old file is replaced only
    // once the new one stands at its path, and on any failure both stay.
    CQB_VemoFileEntry* RecordedReplacing(std::unique_ptr<CQB_VemoFileEntry> entry,
                                         CQB_FilePath& file, std::int32_t flags);
    // The folders whose files a newer copy of the same store file may replace.
    virtual std::vector<CQB_FilePath> ReplaceableFolders() const { return {}; }
    // The recent-downloads folder, appended to the root when missing.
    void EnsureRecentDownloadsFolder();
    // A test folder over the program's "dtest" folder, listed from disk; it replaces the
    // previous one and is not on the root.
    CQB_VemoFileEntry* MakeTestFolder();
    void Finish() { ++init_count_; }

    CQB_VemoLibraryDatabases* databases_ = nullptr;
    CQB_VemoLibraryIndexDb* index_ = nullptr;
    std::unique_ptr<CQB_VemoLibraryListDb> favorites_list_;
    CQB_VemoFileEntry* favorites_folder_ = nullptr;
    CQB_VemoFileEntry* recent_downloads_folder_ = nullptr;
    std::unique_ptr<CQB_VemoFileEntry> test_folder_;
    CQB_LogFile* log_ = nullptr;
    bool search_indexed_ = false;

private:
    // The entry leaves every folder that lists it and the tree; the caller deletes it.
    void forget_replaced(CQB_VemoFileEntry* old);
    std::unique_ptr<CQB_VemoFileEntry> search_result_;
    std::int32_t init_count_ = 0;
    std::unique_ptr<CQB_VemoFileEntryRoot> root_;
};

// The user's design library: the program's "Library", "My Designs" and the two outside-shop
// download folders.
class CQB_VemoMyLibraryManager_MyLibrary : public CQB_VemoMyLibraryManager {
public:
    using CQB_VemoMyLibraryManager::CQB_VemoMyLibraryManager;
    std::int32_t LibraryKind() const override { return kDesigns; }
    bool Init() override;
    bool IndexLibraryFolders() override;
    bool IndexFolder(const CQB_FilePath& folder, bool recurse) override;
    bool NeedsSearchIndex() const override { return !search_indexed_; }
    // "My Designs" and the two outside-shop folders, in one transaction.
    bool IndexForSearch() override;
    CQB_VemoFileEntry* LoadFile(CQB_FilePath& file, void* reserved, std::int32_t flags) override;
    bool RemoveEntry(CQB_VemoFileEntry* entry) override;
    void ClearRootFolders() override;
    // Favourites, the program's "Library", "My Designs" with its folders, the outside-shop
    // folders and recent downloads; counts a load.
    bool LoadRootFolders() override;
    CQB_VemoFileEntry* LoadTestFolder() { return MakeTestFolder(); }
    CQB_VemoFileEntry* TestFolder() const { return test_folder_.get(); }
    // The test folder passes to the caller, who deletes it.
    std::unique_ptr<CQB_VemoFileEntry> TakeTestFolder() { return std::move(test_folder_); }

    CQB_VemoFileEntry* built_in = nullptr;
    CQB_VemoFileEntry* my_library = nullptr;
    CQB_VemoFileEntry* first_shop = nullptr;
    CQB_VemoFileEntry* second_shop = nullptr;
    CQB_VemoFileEntry* basic_shapes = nullptr;

protected:
    std::vector<CQB_FilePath> ReplaceableFolders() const override;

private:
    bool index_folder(const CQB_FilePath& folder, bool recurse, int depth);
};

// The program's font list under "System Fonts". The fonts have no files of their own here:
// LoadFile gives none.
class CQB_VemoMyLibraryManager_Fonts : public CQB_VemoMyLibraryManager {
public:
    using CQB_VemoMyLibraryManager::CQB_VemoMyLibraryManager;
    std::int32_t LibraryKind() const override { return kFonts; }
    bool Init() override;
    void ClearRootFolders() override;
    // Remakes the font entries from the list; its records may have been replaced since.
    void RefillSystemFonts();
    // The list the entries stand for; the owner hands it in.
    void SetFontLists(const CQB_VemoFontCache* lists) { font_lists_ = lists; }

    CQB_VemoFileEntry* system_fonts = nullptr;

private:
    const CQB_VemoFontCache* font_lists_ = nullptr;
};

class CQB_VemoMyLibraryManager_Projects : public CQB_VemoMyLibraryManager {
public:
    using CQB_VemoMyLibraryManager::CQB_VemoMyLibraryManager;
    std::int32_t LibraryKind() const override { return kProjects; }
    bool Init() override;
    void ClearRootFolders() override;
    bool LoadRootFolders() override { return LoadLibrary(1); }
    // Favourites, "My Projects" with its folders and recent downloads; counts a load.
    bool LoadLibrary(int flags);
    CQB_VemoFileEntry* LoadFile(CQB_FilePath& file, void* reserved, std::int32_t flags) override;
    // The projects' recent-downloads folder refilled from its list.
    bool LoadRecent() { return LoadRecentDownloads(); }

    CQB_VemoFileEntry* my_projects = nullptr;
};

class CQB_VemoMyLibraryManager_Patterns : public CQB_VemoMyLibraryManager {
public:
    using CQB_VemoMyLibraryManager::CQB_VemoMyLibraryManager;
    std::int32_t LibraryKind() const override { return kPatterns; }
    bool Init() override;
    void ClearRootFolders() override;
    // The favourites, the program's "Patterns", "My Patterns" with its folders and the recent
    // downloads, made where missing.
    bool LoadRootFolders() override;
    CQB_VemoFileEntry* LoadFile(CQB_FilePath& file, void* reserved, std::int32_t flags) override;
    CQB_VemoFileEntry* LoadTestFolder() { return MakeTestFolder(); }
    CQB_VemoFileEntry* TestFolder() const { return test_folder_.get(); }

    CQB_VemoFileEntry* built_in = nullptr;
    CQB_VemoFileEntry* my_patterns = nullptr;

protected:
    std::vector<CQB_FilePath> ReplaceableFolders() const override;

private:
    // While Init lists the program's own patterns, their rows are marked as such.
    bool listing_built_in_ = false;
};

// Mat templates.
class CQB_VemoMyLibraryManager_Canvas : public CQB_VemoMyLibraryManager {
public:
    using CQB_VemoMyLibraryManager::CQB_VemoMyLibraryManager;
    std::int32_t LibraryKind() const override { return kMats; }
    bool Init() override;
    void ClearRootFolders() override;
    // The favourites, the program's "Mats" and the user's folder, made where missing.
    bool LoadRootFolders() override;
    CQB_VemoFileEntry* LoadFile(CQB_FilePath& file, void* reserved, std::int32_t flags) override;
    void ReleaseDatabases() override;
    // The template's mat sizes from the mats database, for its title and first variant; false
    // without a database or when the query fails.
    bool FillMatSizes(CQB_VemoFileEntryVemoCanvas& entry);

    CQB_VemoFileEntry* built_in = nullptr;
    CQB_VemoFileEntry* my_canvas = nullptr;
    tarnix::cutting::MatsDatabase mats;
};
