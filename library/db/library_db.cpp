#include "library/db/library_db.h"

#include <sqlite3.h>

#include <string>

#include "document/instance/app_folders.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "library/managers/library_manager.h"

using tarnix::library::Connection;

namespace tarnix::library {

void ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

}  // namespace tarnix::library

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

constexpr const char* kCreateFiles =
    "CREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' "
    "INTEGER NOT NULL, 'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), "
    "'keywords' VARCHAR(255), 'type' CHAR(8), PRIMARY KEY(fname, path,title))";
constexpr const char* kCreateFavorites =
    "CREATE TABLE favorites ('fname' VARCHAR(255), 'path' VARCHAR(255), 'flags' INTEGER NOT "
    "NULL, 'title' VARCHAR(64), 'type' CHAR(8), PRIMARY KEY(fname,path,title))";
constexpr const char* kCreateRecentDownloads =
    "CREATE TABLE recent_downloads ('fname' VARCHAR(255), 'path' VARCHAR(255), 'flags' INTEGER "
    "NOT NULL, 'title' VARCHAR(64), 'type' CHAR(8), date_added DATE DEFAULT current_date, "
    "PRIMARY KEY(fname,path,title))";

// Row flag: the entry is found again by its title inside its file.
constexpr std::int32_t kRowByTitle = 1;
// Flags that mark an entry of one of the program's own library folders.
constexpr std::int32_t kProgramFolderFlags = 0x7e;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string utf8(const wchar_t* wide) {
    return CQB_WString(wide != nullptr ? wide : L"").ToUtf8StdString();
}

std::string utf8(const CQB_WString& text) {
    return text.ToUtf8StdString();
}

std::string column_text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

std::wstring wide(const std::string& text) {
    CQB_WString out;
    if (!out.SetUtf8(text.c_str())) {
        return {};
    }
    return out.c_str();
}

// Runs a statement that answers no rows; true when it reported done.
bool run(sqlite3* db, const char* sql) {
    Statement statement = prepare(db, sql);
    return statement != nullptr && sqlite3_step(statement.get()) == SQLITE_DONE;
}

bool has_table(sqlite3* db, const char* sql, bool& prepared) {
    Statement statement = prepare(db, sql);
    prepared = statement != nullptr;
    return prepared && sqlite3_step(statement.get()) == SQLITE_ROW;
}

// Opens a database file, creating it when missing; no handle on failure.
Connection open_file(const CQB_FilePath& file) {
    if (sqlite3_initialize() != SQLITE_OK) {
        return nullptr;
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.GetPathUtf8().c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection connection(raw);
    if (opened != SQLITE_OK) {
        return nullptr;
    }
    return connection;
}

bool parent_lists_bundle(const CQB_VemoFileEntry& entry) {
    if (entry.parent == nullptr || entry.parent->entry_type != kEntryFolder) {
        return false;
    }
    const std::int32_t kind = entry.parent->folder_kind;
    return kind == kFolderVemoBundle || kind == kFolderVemoBundleCanvas || kind == 20 || kind == 21;
}

// The stored path of a file given by its full path: a pseudo folder for the program's own
// library folders, else its folder text.
std::wstring stored_folder_of(const CQB_FilePath& file) {
    const CQB_FilePath folder(file.GetFolderText());
    static constexpr struct {
        const wchar_t* folder;
        const wchar_t* pseudo;
    } kPseudo[] = {{L"Library", L"<lib>"}, {L"Patterns", L"<pat>"}, {L"Mats", L"<mat>"}};
    for (const auto& pseudo : kPseudo) {
        if (folder.IsSamePath(ProgramLibraryFolder(pseudo.folder))) {
            return pseudo.pseudo;
        }
    }
    return folder.GetPath();
}

std::wstring plain_folder_of(const CQB_VemoFileEntry& entry) {
    std::wstring text = entry.path.GetFolderText();
    if (!text.empty() && text.back() == L'/') {
        text.pop_back();
    }
    return text;
}

// The type selectors of the kinds; empty when none of the kinds has one.
std::string type_selectors(unsigned kinds) {
    using namespace tarnix::library;
    static constexpr struct {
        unsigned kind;
        const char* selector;
    } kSelectors[] = {{kKindDesigns2, " type='vemo2'"},
                      {kKindDesigns, " type='vemo'"},
                      {kKindFonts, " type='vemofont'"},
                      {kKindPatterns, " type='vemopat'"},
                      {kKindProjects, " type='plyx'"}};
    std::string text;
    for (const auto& selector : kSelectors) {
        if ((kinds & selector.kind) == 0) {
            continue;
        }
        if (!text.empty()) {
            text += " OR";
        }
        text += selector.selector;
    }
    return text;
}

// A stored row turned back into an entry of the manager's tree; null when it does not resolve.
CQB_VemoFileEntry* resolve_row(const std::string& fname, const std::string& stored,
                               const std::string& row_title, std::int32_t flags,
                               CQB_VemoMyLibraryManager* manager, bool create) {
    if (manager == nullptr || manager->Root() == nullptr) {
        return nullptr;
    }
    CQB_FilePath file;
    file.SetInFolder(tarnix::library::FolderOfStoredPath(wide(stored)), wide(fname).c_str());
    const std::wstring by_title = wide(row_title);
    return manager->Root()->FindOrCreateEntry(
        file, (flags & kRowByTitle) != 0 ? by_title.c_str() : nullptr, manager, create ? 1 : 0);
}

// Resolves every row of a statement answering fname, path, title, flags; the last result.
CQB_VemoFileEntry* resolve_rows(sqlite3_stmt* statement, CQB_VemoMyLibraryManager* manager,
                                bool create, bool stop_at_first) {
    CQB_VemoFileEntry* result = nullptr;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        result = resolve_row(column_text(statement, 0), column_text(statement, 1),
                             column_text(statement, 2), sqlite3_column_int(statement, 3), manager,
                             create);
        if (stop_at_first && result != nullptr) {
            break;
        }
    }
    return result;
}

CQB_FilePath data_folder() {
    return GetAppFolders()->paths[CQB_VemoAppFolders::kData];
}

CQB_FilePath favorites_folder() {
    return GetAppFolders()->paths[CQB_VemoAppFolders::kFavorites];
}

std::vector<std::unique_ptr<CQB_VemoLibraryDatabases>>& registered_sets() {
    static std::vector<std::unique_ptr<CQB_VemoLibraryDatabases>> sets;
    return sets;
}

}  // namespace

namespace tarnix::library {

std::wstring IndexTypeText(const CQB_VemoFileEntry& entry) {
    switch (entry.entry_type) {
        case kEntrySvg:
            return L"svg";
        case kEntryPlyx:
            return L"plyx";
        case kEntryVemo: {
            const auto* native = dynamic_cast<const CQB_VemoFileEntryNative*>(&entry);
            return native != nullptr && native->IsSecondVersion() ? L"vemo2" : L"vemo";
        }
        case kEntryPattern:
        case kEntryVemoPattern:
            return L"vemopat";
        case kEntryVemoCanvas:
            return L"vemomat";
        case kEntryFolder:
            if (entry.folder_kind == kFolderVemoBundle) {
                return L"vemo";
            }
            if (entry.folder_kind == kFolderFont) {
                return L"vemofont";
            }
            return L"bin";
        default:
            return L"bin";
    }
}

std::wstring ListTypeText(const CQB_VemoFileEntry& entry) {
    switch (entry.entry_type) {
        case kEntrySvg:
            return L"svg";
        case kEntryPlyx:
            return L"plyx";
        case kEntryVemo:
            return L"vemo";
        case kEntryPattern:
        case kEntryVemoPattern:
            return L"vemopat";
        default:
            return L"bin";
    }
}

CQB_FilePath FolderOfStoredPath(const std::wstring& stored) {
    if (stored == L"<lib>") {
        return ProgramLibraryFolder(L"Library");
    }
    if (stored == L"<pat>") {
        return ProgramLibraryFolder(L"Patterns");
    }
    if (stored == L"<mat>") {
        return ProgramLibraryFolder(L"Mats");
    }
    return CQB_FilePath(stored);
}

}  // namespace tarnix::library

CQB_VemoLibraryIndexDb::CQB_VemoLibraryIndexDb(const wchar_t* db_name) : name(db_name) {}

CQB_FilePath CQB_VemoLibraryIndexDb::FilePath() const {
    CQB_FilePath file;
    file.SetInFolder(data_folder(), (std::wstring(name.c_str()) + L".dat").c_str());
    return file;
}

bool CQB_VemoLibraryIndexDb::Open() {
    if (connection != nullptr) {
        return true;
    }
    const CQB_FilePath file = FilePath();
    if (file.Exists()) {
        is_new = false;
    }
    Connection opened = open_file(file);
    if (opened == nullptr) {
        return false;
    }
    sqlite3_exec(opened.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    bool prepared = false;
    const bool found =
        has_table(opened.get(),
                  "SELECT name FROM sqlite_master WHERE type='table' AND name='files'", prepared);
    // A file that is not a database keeps no connection, so it is never taken as open.
    if (!prepared || (!found && !run(opened.get(), kCreateFiles))) {
        return false;
    }
    // Every design and pattern loaded asks for older copies by store id; without this index
    // each asking reads the whole table. Other readers of the file never notice it.
    sqlite3_exec(opened.get(), "CREATE INDEX IF NOT EXISTS files_by_file_id ON files(file_id)",
                 nullptr, nullptr, nullptr);
    connection = std::move(opened);
    return true;
}

bool CQB_VemoLibraryIndexDb::AddEntry(CQB_VemoFileEntry* entry, std::int32_t flags) {
    if (entry == nullptr) {
        return false;
    }
    if (parent_lists_bundle(*entry)) {
        flags |= 3;
    }
    Statement statement = prepare(connection.get(),
                                  "INSERT OR REPLACE INTO files (fname, path, flags, file_id, "
                                  "title, category, keywords, type) VALUES (?,?,?,?,?,?,?,?)");
    if (statement == nullptr) {
        return false;
    }
    std::string fname;
    std::string folder;
    if (entry->entry_type == kEntryFolder && entry->folder_kind == kFolderFont) {
        fname = utf8(entry->title);
    } else {
        fname = utf8(entry->path.GetFileName().c_str());
        if ((flags & kProgramFolderFlags) != 0) {
            entry->library_folder = true;
        }
        CQB_WString stored;
        entry->GetStoredFolder(stored);
        folder = utf8(stored);
    }
    CQB_WString tags_text;
    entry->GetTagsText(tags_text);
    sqlite3_stmt* s = statement.get();
    bind_text(s, 1, fname);
    bind_text(s, 2, folder);
    sqlite3_bind_int(s, 3, flags);
    sqlite3_bind_int(s, 4, entry->GetFileId());
    bind_text(s, 5, utf8(entry->title));
    bind_text(s, 6, utf8(entry->category));
    bind_text(s, 7, utf8(tags_text));
    bind_text(s, 8, utf8(tarnix::library::IndexTypeText(*entry).c_str()));
    sqlite3_step(s);
    return true;
}

bool CQB_VemoLibraryIndexDb::UpdateMeta(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    Statement statement =
        prepare(connection.get(),
                "UPDATE files SET title=?, category=?, keywords=? WHERE fname=? AND path=?");
    if (statement == nullptr) {
        return false;
    }
    CQB_WString tags_text;
    entry->GetTagsText(tags_text);
    sqlite3_stmt* s = statement.get();
    bind_text(s, 1, utf8(entry->title));
    bind_text(s, 2, utf8(entry->category));
    bind_text(s, 3, utf8(tags_text));
    bind_text(s, 4, utf8(entry->path.GetFileName().c_str()));
    bind_text(s, 5, utf8(plain_folder_of(*entry).c_str()));
    return sqlite3_step(s) == SQLITE_DONE;
}

bool CQB_VemoLibraryIndexDb::Begin() {
    return connection != nullptr &&
           sqlite3_exec(connection.get(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool CQB_VemoLibraryIndexDb::Commit() {
    if (connection == nullptr) {
        return false;
    }
    if (sqlite3_exec(connection.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool CQB_VemoLibraryIndexDb::RemoveEntry(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    Statement statement =
        prepare(connection.get(), "DELETE FROM files WHERE fname=? AND path=? AND title=?");
    if (statement == nullptr) {
        return false;
    }
    sqlite3_stmt* s = statement.get();
    bind_text(s, 1, utf8(entry->path.GetFileName().c_str()));
    bind_text(s, 2, utf8(plain_folder_of(*entry).c_str()));
    bind_text(s, 3, utf8(entry->title));
    return sqlite3_step(s) == SQLITE_DONE;
}

bool CQB_VemoLibraryIndexDb::DeleteAllFiles() {
    return run(connection.get(), "DELETE FROM files");
}

bool CQB_VemoLibraryIndexDb::DeleteByIds(const std::vector<std::int32_t>& ids) {
    Statement statement = prepare(connection.get(), "DELETE FROM files WHERE file_id=?");
    if (statement == nullptr) {
        return false;
    }
    bool all_done = true;
    for (const std::int32_t id : ids) {
        sqlite3_bind_int(statement.get(), 1, id);
        all_done = sqlite3_step(statement.get()) == SQLITE_DONE && all_done;
        sqlite3_reset(statement.get());
    }
    return all_done;
}

bool CQB_VemoLibraryIndexDb::SelectIdsByTypes(std::vector<std::int32_t>& ids, unsigned kinds) {
    const std::string selectors = type_selectors(kinds);
    if (selectors.empty()) {
        return false;
    }
    const std::string sql = "SELECT file_id FROM files WHERE " + selectors;
    Statement statement = prepare(connection.get(), sql.c_str());
    if (statement == nullptr) {
        return false;
    }
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        const std::int32_t id = sqlite3_column_int(statement.get(), 0);
        if (id > 0) {
            ids.push_back(id);
        }
    }
    return true;
}

bool CQB_VemoLibraryIndexDb::RemoveMissingFiles(unsigned kinds) {
    const std::string selectors = type_selectors(kinds);
    if (selectors.empty()) {
        return false;
    }
    const std::string sql = "SELECT file_id,fname,path FROM files WHERE " + selectors;
    Statement statement = prepare(connection.get(), sql.c_str());
    if (statement == nullptr) {
        return false;
    }
    std::vector<std::int32_t> gone;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        const std::int32_t id = sqlite3_column_int(statement.get(), 0);
        if (id <= 0) {
            continue;
        }
        CQB_FilePath file;
        file.SetInFolder(tarnix::library::FolderOfStoredPath(wide(column_text(statement.get(), 2))),
                         wide(column_text(statement.get(), 1)).c_str());
        if (file.IsEmpty() || !file.Exists()) {
            gone.push_back(id);
        }
    }
    statement.reset();
    DeleteByIds(gone);
    return true;
}

CQB_VemoFileEntry* CQB_VemoLibraryIndexDb::FindById(std::int32_t id,
                                                    CQB_VemoMyLibraryManager* manager) {
    if (id == 0) {
        return nullptr;
    }
    Statement statement =
        prepare(connection.get(), "SELECT fname,path,title,flags FROM files WHERE file_id=?");
    if (statement == nullptr) {
        return nullptr;
    }
    sqlite3_bind_int(statement.get(), 1, id);
    return resolve_rows(statement.get(), manager, false, false);
}

CQB_VemoFileEntry* CQB_VemoLibraryIndexDb::FindFileEntryByTitle(const wchar_t* wanted,
                                                                const wchar_t* fname,
                                                                CQB_VemoMyLibraryManager* manager) {
    if (wanted == nullptr || *wanted == L'\0') {
        return nullptr;
    }
    const bool with_name = fname != nullptr && *fname != L'\0';
    Statement statement =
        prepare(connection.get(), with_name ? "SELECT fname,path,title,flags FROM files WHERE "
                                              "title=? AND fname=?"
                                            : "SELECT fname,path,title,flags FROM files WHERE "
                                              "title=?");
    if (statement == nullptr) {
        return nullptr;
    }
    bind_text(statement.get(), 1, utf8(wanted));
    if (with_name) {
        bind_text(statement.get(), 2, utf8(fname));
    }
    return resolve_rows(statement.get(), manager, true, true);
}

CQB_VemoFileEntry* CQB_VemoLibraryIndexDb::FindFileEntry(const CQB_FilePath& file,
                                                         const wchar_t* wanted,
                                                         CQB_VemoMyLibraryManager* manager) {
    if (file.IsEmpty() || !file.Exists()) {
        return nullptr;
    }
    const bool with_title = wanted != nullptr && *wanted != L'\0';
    Statement statement = prepare(
        connection.get(),
        with_title ? "SELECT fname,path,title,flags FROM files WHERE path=? AND fname=? AND title=?"
                   : "SELECT fname,path,title,flags FROM files WHERE path=? AND fname=?");
    if (statement == nullptr) {
        return nullptr;
    }
    bind_text(statement.get(), 1, utf8(stored_folder_of(file).c_str()));
    bind_text(statement.get(), 2, utf8(file.GetFileName().c_str()));
    if (with_title) {
        bind_text(statement.get(), 3, utf8(wanted));
    }
    return resolve_rows(statement.get(), manager, true, false);
}

CQB_VemoFileEntry* CQB_VemoLibraryIndexDb::Search(const wchar_t* text,
                                                  CQB_VemoMyLibraryManager* manager) {
    Statement statement = prepare(
        connection.get(),
        "SELECT fname,path,title,flags FROM files WHERE title LIKE ?1 ESCAPE '\\' OR keywords "
        "LIKE ?1 ESCAPE '\\' ORDER BY ((title LIKE ?1 ESCAPE '\\')) DESC, ((keywords LIKE ?1 "
        "ESCAPE '\\')) DESC ");
    if (statement == nullptr) {
        return nullptr;
    }
    // Typed "%" and "_" are searched for, not taken as wildcards.
    std::string typed;
    for (const char c : utf8(text)) {
        if (c == '%' || c == '_' || c == '\\') {
            typed += '\\';
        }
        typed += c;
    }
    const std::string pattern = "%" + typed + "%";
    bind_text(statement.get(), 1, pattern);
    auto* found = new CQB_VemoFileEntryFolder();
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        sqlite3_stmt* s = statement.get();
        if (CQB_VemoFileEntry* entry =
                resolve_row(column_text(s, 0), column_text(s, 1), column_text(s, 2),
                            sqlite3_column_int(s, 3), manager, true)) {
            found->AddChild(entry, kChildBorrow);
        }
    }
    return found;
}

CQB_VemoLibraryListDb::CQB_VemoLibraryListDb(const wchar_t* db_name) : name(db_name) {}

namespace {

bool open_list(Connection& connection, const CQB_WString& name, const wchar_t* extension,
               const char* check, const char* create) {
    CQB_FilePath file;
    file.SetInFolder(favorites_folder(), (std::wstring(name.c_str()) + extension).c_str());
    Connection opened = open_file(file);
    if (opened == nullptr) {
        return false;
    }
    bool prepared = false;
    const bool found = has_table(opened.get(), check, prepared);
    if (!prepared || (!found && !run(opened.get(), create))) {
        return false;
    }
    connection = std::move(opened);
    return true;
}

bool add_list_row(sqlite3* db, const char* sql, const CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    Statement statement = prepare(db, sql);
    if (statement == nullptr) {
        return false;
    }
    CQB_WString stored;
    entry->GetStoredFolder(stored);
    sqlite3_stmt* s = statement.get();
    bind_text(s, 1, utf8(entry->path.GetFileName().c_str()));
    bind_text(s, 2, utf8(stored));
    sqlite3_bind_int(s, 3, parent_lists_bundle(*entry) ? 1 : 0);
    bind_text(s, 4, utf8(entry->title));
    bind_text(s, 5, utf8(tarnix::library::ListTypeText(*entry).c_str()));
    sqlite3_step(s);
    return true;
}

bool delete_list_row(sqlite3* db, const char* sql, const char* fname, const char* path,
                     const char* row_title) {
    if (fname == nullptr || path == nullptr || row_title == nullptr) {
        return false;
    }
    Statement statement = prepare(db, sql);
    if (statement == nullptr) {
        return false;
    }
    bind_text(statement.get(), 1, fname);
    bind_text(statement.get(), 2, path);
    bind_text(statement.get(), 3, row_title);
    return sqlite3_step(statement.get()) == SQLITE_DONE;
}

// A row's file is gone only when its folder is there without it: a folder that is missing may
// lie on a volume that is not mounted now, and a file that is there but did not load may load
// again later.
bool file_is_gone(const std::string& fname, const std::string& stored) {
    const CQB_FilePath folder = tarnix::library::FolderOfStoredPath(wide(stored));
    if (folder.IsEmpty() || !folder.Exists()) {
        return false;
    }
    CQB_FilePath file;
    file.SetInFolder(folder, wide(fname).c_str());
    return !file.Exists();
}

using DeleteRow = bool (CQB_VemoLibraryListDb::*)(const char*, const char*, const char*);

bool list_rows(CQB_VemoLibraryListDb& list, sqlite3* db, const char* sql, DeleteRow delete_row,
               std::vector<CQB_VemoFileEntry*>& out, CQB_VemoMyLibraryManager* manager) {
    out.clear();
    Statement statement = prepare(db, sql);
    if (statement == nullptr) {
        return false;
    }
    struct Row {
        std::string fname, path, title;
    };
    std::vector<Row> gone;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        sqlite3_stmt* s = statement.get();
        Row row{column_text(s, 0), column_text(s, 1), column_text(s, 3)};
        CQB_VemoFileEntry* entry =
            resolve_row(row.fname, row.path, row.title, sqlite3_column_int(s, 2), manager, true);
        if (entry != nullptr) {
            out.push_back(entry);
        } else if (file_is_gone(row.fname, row.path)) {
            gone.push_back(std::move(row));
        }
    }
    statement.reset();
    for (const Row& row : gone) {
        (list.*delete_row)(row.fname.c_str(), row.path.c_str(), row.title.c_str());
    }
    return true;
}

}  // namespace

bool CQB_VemoLibraryListDb::OpenFavorites() {
    return open_list(favorites, name, L".fav",
                     "SELECT name FROM sqlite_master WHERE type='table' AND name='favorites'",
                     kCreateFavorites);
}

bool CQB_VemoLibraryListDb::OpenRecentDownloads() {
    return open_list(downloads, name, L".down",
                     "SELECT name FROM sqlite_master WHERE type='table' AND "
                     "name='recent_downloads'",
                     kCreateRecentDownloads);
}

bool CQB_VemoLibraryListDb::AddFavorite(const CQB_VemoFileEntry* entry) {
    return add_list_row(favorites.get(),
                        "INSERT OR REPLACE INTO favorites (fname, path, flags, title, type) "
                        "VALUES (?,?,?,?,?)",
                        entry);
}

bool CQB_VemoLibraryListDb::AddRecentDownload(const CQB_VemoFileEntry* entry) {
    return add_list_row(downloads.get(),
                        "INSERT OR REPLACE INTO recent_downloads (fname, path, flags, title, "
                        "type) VALUES (?,?,?,?,?)",
                        entry);
}

bool CQB_VemoLibraryListDb::RemoveFavorite(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    const std::string folder = utf8(stored_folder_of(entry->path).c_str());
    return DeleteFavoriteRow(utf8(entry->path.GetFileName().c_str()).c_str(), folder.c_str(),
                             utf8(entry->title).c_str());
}

bool CQB_VemoLibraryListDb::RemoveRecentDownload(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    return DeleteRecentDownloadRow(utf8(entry->path.GetFileName().c_str()).c_str(),
                                   utf8(plain_folder_of(*entry).c_str()).c_str(),
                                   utf8(entry->title).c_str());
}

bool CQB_VemoLibraryListDb::DeleteFavoriteRow(const char* fname, const char* path,
                                              const char* row_title) {
    return delete_list_row(favorites.get(),
                           "DELETE FROM favorites WHERE fname=? AND path=? AND title=?", fname,
                           path, row_title);
}

bool CQB_VemoLibraryListDb::DeleteRecentDownloadRow(const char* fname, const char* path,
                                                    const char* row_title) {
    return delete_list_row(downloads.get(),
                           "DELETE FROM recent_downloads WHERE fname=? AND path=? AND title=?",
                           fname, path, row_title);
}

bool CQB_VemoLibraryListDb::ListFavorites(std::vector<CQB_VemoFileEntry*>& out,
                                          CQB_VemoMyLibraryManager* manager) {
    return list_rows(*this, favorites.get(), "SELECT fname,path,flags,title FROM favorites",
                     &CQB_VemoLibraryListDb::DeleteFavoriteRow, out, manager);
}

bool CQB_VemoLibraryListDb::ListRecentDownloads(std::vector<CQB_VemoFileEntry*>& out,
                                                CQB_VemoMyLibraryManager* manager) {
    return list_rows(*this, downloads.get(), "SELECT fname,path,flags,title FROM recent_downloads",
                     &CQB_VemoLibraryListDb::DeleteRecentDownloadRow, out, manager);
}

bool CQB_VemoLibraryListDb::PurgeOldDownloads() {
    return run(downloads.get(), "DELETE FROM recent_downloads WHERE date_added < date('now','-30 days')");
}

CQB_VemoLibraryDatabases::CQB_VemoLibraryDatabases() {
    for (const wchar_t* db_name : {L"Designs", L"Projects", L"StampinUp", L"Fonts", L"Patterns",
                                   L"Mats", L"MonogramFrames", L"MonogramText", L"BoxMaker"}) {
        indexes.push_back(std::make_unique<CQB_VemoLibraryIndexDb>(db_name));
    }
}

bool CQB_VemoLibraryDatabases::OpenAll() {
    bool all = true;
    for (const int which : {kDesigns, kProjects, kFonts, kPatterns, kMats}) {
        all = Get(which).Open() && all;
    }
    return all;
}

namespace {

// Each kind bit on its database, in this order.
struct KindStep {
    unsigned kind;
    int database;
};
constexpr KindStep kKindSteps[] = {
    {tarnix::library::kKindDesigns2, CQB_VemoLibraryDatabases::kDesigns},
    {tarnix::library::kKindDesigns, CQB_VemoLibraryDatabases::kDesigns},
    {tarnix::library::kKindFonts, CQB_VemoLibraryDatabases::kFonts},
    {tarnix::library::kKindPatterns, CQB_VemoLibraryDatabases::kPatterns},
    {tarnix::library::kKindMats, CQB_VemoLibraryDatabases::kPatterns},
};

}  // namespace

bool CQB_VemoLibraryDatabases::RemoveMissingFiles(unsigned kinds) {
    for (const KindStep& step : kKindSteps) {
        if ((kinds & step.kind) != 0 && !Get(step.database).RemoveMissingFiles(step.kind)) {
            return false;
        }
    }
    return true;
}

bool CQB_VemoLibraryDatabases::SelectIdsByTypes(std::vector<std::int32_t>& ids, unsigned kinds) {
    for (const KindStep& step : kKindSteps) {
        if ((kinds & step.kind) != 0 && !Get(step.database).SelectIdsByTypes(ids, step.kind)) {
            return false;
        }
    }
    return true;
}

CQB_VemoLibraryDatabases* FindLibraryDatabases() {
    for (const auto& set : registered_sets()) {
        if (set->key == 0) {
            return set.get();
        }
    }
    return nullptr;
}

CQB_VemoLibraryDatabases* CreateLibraryDatabases() {
    if (FindLibraryDatabases() != nullptr) {
        return nullptr;
    }
    registered_sets().push_back(std::make_unique<CQB_VemoLibraryDatabases>());
    return registered_sets().back().get();
}

void ClearLibraryDatabases() {
    registered_sets().clear();
}
