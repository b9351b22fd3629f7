// The library's SQLite databases: the index of library files per kind (".dat", table `files`)
// and per library a favourites list (".fav") and a recent-downloads list (".down").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

struct sqlite3;
class CQB_VemoFileEntry;
class CQB_VemoMyLibraryManager;

namespace tarnix::library {

struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Kind bits of RemoveMissingFiles and SelectIdsByTypes.
enum : unsigned {
    kKindDesigns = 1,
    kKindFonts = 2,
    kKindPatterns = 4,
    kKindMats = 8,  // no type selector: a request holding it fails
    kKindDesigns2 = 0x10,
    kKindProjects = 0x20,
};

// The type text of an entry in the index (`files`) or in the lists.
std::wstring IndexTypeText(const CQB_VemoFileEntry& entry);
std::wstring ListTypeText(const CQB_VemoFileEntry& entry);

// The folder a stored path stands for: a pseudo folder ("<lib>", "<pat>", "<mat>") names the
// program's own library folder.
CQB_FilePath FolderOfStoredPath(const std::wstring& stored);

}  // namespace tarnix::library

class CQB_VemoLibraryIndexDb {
public:
    explicit CQB_VemoLibraryIndexDb(const wchar_t* db_name);

    // Opens (creates when missing) the file in the data folder and adds its table when
    // missing. A file that is not a database fails and leaves no connection.
    bool Open();
    bool IsOpen() const { return connection != nullptr; }
    bool AddEntry(CQB_VemoFileEntry* entry, std::int32_t flags);
    bool UpdateMeta(const CQB_VemoFileEntry* entry);
    // One transaction around many statements; a failed commit rolls them all back.
    bool Begin();
    bool Commit();
    bool RemoveEntry(const CQB_VemoFileEntry* entry);
    bool DeleteAllFiles();
    bool DeleteByIds(const std::vector<std::int32_t>& ids);
    // Appends the ids above 0 of the kinds' rows; false for kinds without a type selector.
    bool SelectIdsByTypes(std::vector<std::int32_t>& ids, unsigned kinds);
    // Deletes the rows of the kinds whose files are gone.
    bool RemoveMissingFiles(unsigned kinds);
    CQB_VemoFileEntry* FindById(std::int32_t id, CQB_VemoMyLibraryManager* manager);
    CQB_VemoFileEntry* FindFileEntryByTitle(const wchar_t* title, const wchar_t* fname,
                                            CQB_VemoMyLibraryManager* manager);
    CQB_VemoFileEntry* FindFileEntry(const CQB_FilePath& path, const wchar_t* title,
                                     CQB_VemoMyLibraryManager* manager);
    // Title matches first, then keyword matches; a new folder the caller owns, listing the
    // entries without taking them over. Null when the search cannot run.
    CQB_VemoFileEntry* Search(const wchar_t* text, CQB_VemoMyLibraryManager* manager);

    // The file this database lives in.
    CQB_FilePath FilePath() const;

    CQB_WString name;
    tarnix::library::Connection connection;
    bool is_new = true;
};

// A favourites or recent-downloads list; its owner opens each table once.
class CQB_VemoLibraryListDb {
public:
    explicit CQB_VemoLibraryListDb(const wchar_t* db_name);

    bool OpenFavorites();
    bool OpenRecentDownloads();
    bool AddFavorite(const CQB_VemoFileEntry* entry);
    bool AddRecentDownload(const CQB_VemoFileEntry* entry);
    bool RemoveFavorite(const CQB_VemoFileEntry* entry);
    bool RemoveRecentDownload(const CQB_VemoFileEntry* entry);
    bool DeleteFavoriteRow(const char* fname, const char* path, const char* title);
    bool DeleteRecentDownloadRow(const char* fname, const char* path, const char* title);
    // Rows that no longer resolve to a file are deleted while listing.
    bool ListFavorites(std::vector<CQB_VemoFileEntry*>& out, CQB_VemoMyLibraryManager* manager);
    bool ListRecentDownloads(std::vector<CQB_VemoFileEntry*>& out,
                             CQB_VemoMyLibraryManager* manager);
    bool PurgeOldDownloads();

    CQB_WString name;
    tarnix::library::Connection favorites;
    tarnix::library::Connection downloads;
};

// The index databases of the whole program, registered once.
class CQB_VemoLibraryDatabases {
public:
    static constexpr int kDesigns = 0;
    static constexpr int kProjects = 1;
    static constexpr int kStampinUp = 2;
    static constexpr int kFonts = 3;
    static constexpr int kPatterns = 4;
    static constexpr int kMats = 5;
    static constexpr int kMonogramFrames = 6;
    static constexpr int kMonogramText = 7;
    static constexpr int kBoxMaker = 8;
    static constexpr int kCount = 9;

    CQB_VemoLibraryDatabases();

    // Opens "Designs", "Projects", "Fonts", "Patterns" and "Mats" (all are tried); true when
    // all five opened.
    bool OpenAll();
    bool RemoveMissingFiles(unsigned kinds);
    bool SelectIdsByTypes(std::vector<std::int32_t>& ids, unsigned kinds);
    CQB_VemoLibraryIndexDb& Get(int which) { return *indexes[static_cast<std::size_t>(which)]; }

    std::int32_t key = 0;
    std::vector<std::unique_ptr<CQB_VemoLibraryIndexDb>> indexes;
};

// The registered set whose key is 0, or null.
CQB_VemoLibraryDatabases* FindLibraryDatabases();
// A new registered set; null (nothing made) when one with key 0 is registered already.
CQB_VemoLibraryDatabases* CreateLibraryDatabases();
// Closes and forgets every registered set (at exit, and between tests).
void ClearLibraryDatabases();
