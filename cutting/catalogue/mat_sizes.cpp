// The mat sizes database: a read-only open of "Mats.dat", the size query of a library mat and
// the registered template folders.
#include "cutting/catalogue/mat_sizes.h"

#include <sqlite3.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/instance/app_folders.h"
#include "document/objects/canvas_size.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"

namespace pf = tarnix::platform;

namespace tarnix::cutting {

namespace {

// The file is outside input: no single value may be larger than this, and one query may run
// this many virtual machine steps (a view over a recursive query never ends otherwise).
constexpr int kMaxValueBytes = 1 << 20;
constexpr int kProgressStep = 1000;
constexpr long kMaxProgressCalls = 10000;  // 10 million steps

constexpr const char* kSizeQuery =
    "SELECT sz,w,h FROM mat_sz JOIN mats ON mats.mat_id=mat_sz.mat_id "
    "WHERE mats.name=? AND mat_sz.v LIKE ? ESCAPE '\\'";

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Installed for one query and removed with it.
class StepBudget {
public:
    explicit StepBudget(sqlite3* db) : db_(db) {
        sqlite3_progress_handler(db_, kProgressStep, &StepBudget::on_progress, this);
    }
    ~StepBudget() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
    StepBudget(const StepBudget&) = delete;
    StepBudget& operator=(const StepBudget&) = delete;

private:
    static int on_progress(void* self) {
        return ++static_cast<StepBudget*>(self)->calls_ > kMaxProgressCalls ? 1 : 0;
    }
    sqlite3* db_;
    long calls_ = 0;
};

bool usable_side(double value) {
    return std::isfinite(value) && value > 0;
}

std::unique_ptr<CQB_VemoMatSizeEntry> size_of_row(sqlite3_stmt* row) {
    auto size = std::make_unique<CQB_VemoMatSizeEntry>();
    size->width = sqlite3_column_double(row, 1);
    size->height = sqlite3_column_double(row, 2);
    if (!usable_side(size->width) || !usable_side(size->height)) {
        return nullptr;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    const int bytes = sqlite3_column_bytes(row, 0);
    std::wstring name;
    // Null and text that is not UTF-8 give an empty name.
    if (text != nullptr && bytes > 0 &&
        pf::utf8_to_wide(std::string_view(text, static_cast<std::size_t>(bytes)), name)) {
        if (name.size() > kMaxMatSizeNameLength) {
            name.resize(kMaxMatSizeNameLength);
        }
        // A name holding a zero ends there, as the list shows it.
        size->size_name.Set(name.c_str());
    }
    return size;
}

}  // namespace

void MatsDatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

bool OpenMatsDatabaseFile(MatsDatabase& db, const CQB_FilePath& path) {
    if (db) {
        return true;
    }
    if (sqlite3_initialize() != SQLITE_OK) {
        return false;
    }
    const std::string file = path.GetPathUtf8();
    // Read-only: a missing file is never created, an existing one never changed.
    if (file.empty() || !pf::is_regular_file(file)) {
        return false;
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    MatsDatabase candidate(raw);
    if (opened != SQLITE_OK) {
        return false;
    }
    // The schema comes from the file: its views and triggers may call no function that has
    // side effects, and nothing may write to it through them.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    sqlite3_limit(raw, SQLITE_LIMIT_SQL_LENGTH, kMaxValueBytes);
    // A read-only connection refuses the journal change and leaves the file as it is.
    const int journal = sqlite3_exec(raw, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (journal != SQLITE_OK && journal != SQLITE_READONLY) {
        return false;
    }
    // Reading the schema reads the header: a file that is no database fails here.
    if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    db = std::move(candidate);
    return true;
}

}  // namespace tarnix::cutting

bool OpenMatsDatabase(tarnix::cutting::MatsDatabase& db) {
    if (db) {
        return true;
    }
    CQB_FilePath path;
    const CQB_VemoAppFolders* folders = FindAppFolders(0);
    if (folders != nullptr && !folders->paths[CQB_VemoAppFolders::kData].IsEmpty()) {
        path.SetInFolder(folders->paths[CQB_VemoAppFolders::kData], L"Mats.dat");
    }
    return tarnix::cutting::OpenMatsDatabaseFile(db, path);
}

bool LoadCanvasSizeFromLibrary(sqlite3* db, tarnix::cutting::MatSizeEntryList& entry,
                               const CQB_VemoCanvasSize& size) {
    using namespace tarnix::cutting;
    entry.ClearMatSizes();
    if (db == nullptr) {
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kSizeQuery, -1, &raw, nullptr) != SQLITE_OK || raw == nullptr) {
        sqlite3_finalize(raw);
        return false;
    }
    Statement statement(raw);
    std::string name;
    std::string variant;
    const wchar_t* entry_name = entry.GetName();
    if (!pf::wide_to_utf8(entry_name != nullptr ? entry_name : L"", name) ||
        !pf::wide_to_utf8(size.variant_name.c_str(), variant)) {
        return false;
    }
    // The variant matches anywhere in the stored variant text, as plain text: a view named
    // "50%" must not list the sizes of "500".
    std::string pattern = "%";
    for (const char c : variant) {
        if (c == '\\' || c == '%' || c == '_') {
            pattern += '\\';
        }
        pattern += c;
    }
    pattern += '%';
    if (sqlite3_bind_text(raw, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK ||
        sqlite3_bind_text(raw, 2, pattern.data(), static_cast<int>(pattern.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        return false;
    }

    // Rows are gathered first, so that a query failing part-way leaves the entry empty.
    std::vector<std::unique_ptr<CQB_VemoMatSizeEntry>> sizes;
    const StepBudget budget(db);
    int step = SQLITE_ROW;
    while (sizes.size() < static_cast<std::size_t>(kMaxMatSizes) &&
           (step = sqlite3_step(raw)) == SQLITE_ROW) {
        if (auto found = size_of_row(raw)) {
            sizes.push_back(std::move(found));
        }
    }
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        return false;
    }
    for (auto& found : sizes) {
        entry.AddMatSize(std::move(found));
    }
    return true;
}

namespace {

std::vector<std::unique_ptr<CQB_VemoCanvasMatList>>& canvas_mat_lists() {
    static std::vector<std::unique_ptr<CQB_VemoCanvasMatList>> lists;
    return lists;
}

}  // namespace

CQB_VemoCanvasMatList* FindCanvasMatList() {
    for (const auto& list : canvas_mat_lists()) {
        if (list->key == 0) {
            return list.get();
        }
    }
    return nullptr;
}

CQB_VemoCanvasMatList* AddCanvasMatList() {
    if (FindCanvasMatList() != nullptr) {
        return nullptr;
    }
    auto list = std::make_unique<CQB_VemoCanvasMatList>();
    list->path.SetInTempFolder(L"vemotemplate", true);
    canvas_mat_lists().push_back(std::move(list));
    return canvas_mat_lists().back().get();
}

void ClearCanvasMatLists() {
    canvas_mat_lists().clear();
}
