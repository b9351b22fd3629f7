// The mat sizes database: read-only opening of "Mats.dat", the size query by mat and variant,
// bounds on what the file yields, and the registered template folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/program_folders.h"
#include "cutting/catalogue/mat_sizes.h"
#include "document/instance/app_folders.h"
#include "document/objects/canvas_size.h"
#include "platform/sys/code_page.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::cutting::MatsDatabase;
using tarnix::test::TempFolder;

// A library canvas entry that records what the query hands it.
class RecordingEntry : public tarnix::cutting::MatSizeEntryList {
public:
    explicit RecordingEntry(std::wstring name) : name_(std::move(name)) {}
    const wchar_t* GetName() const override { return name_.c_str(); }
    void AddMatSize(std::unique_ptr<CQB_VemoMatSizeEntry> size) override {
        sizes.push_back(std::move(size));
    }
    void ClearMatSizes() override {
        sizes.clear();
        ++clears;
    }

    // "name w h" per size, sorted: SQLite's row order is not fixed without ORDER BY.
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const auto& size : sizes) {
            std::string name;
            tarnix::platform::wide_to_utf8(size->size_name.c_str(), name);
            out.push_back(name + " " + std::to_string(size->width) + " " +
                          std::to_string(size->height));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<std::unique_ptr<CQB_VemoMatSizeEntry>> sizes;
    int clears = 0;

private:
    std::wstring name_;
};

// Builds a database file through SQLite with the given statements.
void make_database(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

constexpr const char* kSchema =
    "CREATE TABLE mats(mat_id INTEGER PRIMARY KEY, name TEXT);"
    "CREATE TABLE mat_sz(mat_id INTEGER, sz TEXT, w REAL, h REAL, v TEXT);";

constexpr const char* kClassic =
    "INSERT INTO mats VALUES(1,'Classic'),(2,'Other'),(3,'Views');"
    "INSERT INTO mat_sz VALUES(1,'12x12',12,12,'std'),(1,'12x24',12,24,'std long'),"
    "(1,'8x8',8,8,'mini'),(2,'24x24',24,24,'std'),"
    "(3,'6x6',6,6,'50%'),(3,'7x7',7,7,'500'),(3,'9x9',9,9,'a_b'),(3,'5x5',5,5,'axb\\c');";

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MatSizesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders_ = GetAppFolders();
        saved_data_ = folders_->paths[CQB_VemoAppFolders::kData].GetPath();
        folders_->paths[CQB_VemoAppFolders::kData].SetPath(temp_.wpath());
        mats_ = temp_.at("Mats.dat");
    }
    void TearDown() override { folders_->paths[CQB_VemoAppFolders::kData].SetPath(saved_data_); }
    // Opens "Mats.dat" of the test's data folder and queries one mat and variant.
    bool query(RecordingEntry& entry, const wchar_t* variant) {
        CQB_VemoCanvasSize size;
        size.variant_name.Set(variant);
        return LoadCanvasSizeFromLibrary(db_.get(), entry, size);
    }

    TempFolder temp_;
    CQB_VemoAppFolders* folders_ = nullptr;
    std::wstring saved_data_;
    std::string mats_;
    MatsDatabase db_;
};

TEST_F(MatSizesTest, SizesOfAMatByVariant) {
    make_database(mats_, std::string(kSchema) + kClassic);
    ASSERT_TRUE(OpenMatsDatabase(db_));
    struct Case {
        const wchar_t* mat;
        const wchar_t* variant;
        std::vector<std::string> sizes;
    };
    const Case cases[] = {
        {L"Classic", L"std", {"12x12 12.000000 12.000000", "12x24 12.000000 24.000000"}},
        {L"Classic",
         L"",
         {"12x12 12.000000 12.000000", "12x24 12.000000 24.000000", "8x8 8.000000 8.000000"}},
        {L"Classic", L"long", {"12x24 12.000000 24.000000"}},
        {L"Classic", L"mini", {"8x8 8.000000 8.000000"}},
        {L"Classic", L"jumbo", {}},
        {L"Other", L"std", {"24x24 24.000000 24.000000"}},
        {L"Missing", L"", {}},
        // The name is matched exactly, never as a pattern.
        {L"Class%", L"", {}},
        // The variant is plain text too: "%", "_" and "\\" match only themselves.
        {L"Views", L"50%", {"6x6 6.000000 6.000000"}},
        {L"Views", L"a_b", {"9x9 9.000000 9.000000"}},
        {L"Views", L"b\\c", {"5x5 5.000000 5.000000"}},
        {L"Views", L"_", {"9x9 9.000000 9.000000"}},
    };
    for (const Case& c : cases) {
        RecordingEntry entry(c.mat);
        entry.sizes.push_back(std::make_unique<CQB_VemoMatSizeEntry>());
        EXPECT_TRUE(query(entry, c.variant));
        EXPECT_EQ(entry.clears, 1);
        EXPECT_EQ(entry.listed(), c.sizes);
    }
}

TEST_F(MatSizesTest, NoFileIsNeverCreated) {
    RecordingEntry entry(L"Classic");
    entry.sizes.push_back(std::make_unique<CQB_VemoMatSizeEntry>());
    EXPECT_FALSE(OpenMatsDatabase(db_));
    EXPECT_EQ(db_, nullptr);
    EXPECT_FALSE(temp_.exists("Mats.dat"));
    EXPECT_FALSE(query(entry, L""));
    EXPECT_TRUE(entry.sizes.empty());
    EXPECT_FALSE(OpenMatsDatabase(db_));
    EXPECT_FALSE(temp_.exists("Mats.dat"));

    // No handle was kept, so the file is found once it is there.
    make_database(mats_, std::string(kSchema) + kClassic);
    ASSERT_TRUE(OpenMatsDatabase(db_));
    EXPECT_TRUE(query(entry, L"std"));
    EXPECT_EQ(entry.sizes.size(), 2u);
}

TEST_F(MatSizesTest, UnusableFilesAreRefused) {
    struct Case {
        const char* what;
        std::string contents;
        bool opens;
    };
    const Case cases[] = {
        {"text", "not a database at all, just some words in a file\n", false},
        {"truncated header", std::string("SQLite format 3\0", 16) + std::string(84, '\x7f'), false},
        // An empty file is an empty database: it opens, but the query finds no tables.
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        temp_.write("Mats.dat", c.contents);
        MatsDatabase db;
        EXPECT_EQ(OpenMatsDatabase(db), c.opens) << c.what;
        EXPECT_EQ(db != nullptr, c.opens) << c.what;
        RecordingEntry entry(L"Classic");
        CQB_VemoCanvasSize size;
        EXPECT_FALSE(LoadCanvasSizeFromLibrary(db.get(), entry, size)) << c.what;
        EXPECT_TRUE(entry.sizes.empty());
        EXPECT_EQ(file_bytes(mats_), c.contents) << c.what;
    }
    // A folder in its place.
    std::remove(mats_.c_str());
    temp_.mkdir("Mats.dat");
    EXPECT_FALSE(OpenMatsDatabase(db_));
}

TEST_F(MatSizesTest, ReadOnlyFileIsQueriedAndLeftAsItWas) {
    make_database(mats_, std::string(kSchema) + kClassic);
    ASSERT_EQ(::chmod(mats_.c_str(), 0444), 0);
    const std::string before = file_bytes(mats_);
    struct stat st_before {};
    ASSERT_EQ(::stat(mats_.c_str(), &st_before), 0);

    ASSERT_TRUE(OpenMatsDatabase(db_));
    sqlite3* first = db_.get();
    // An open handle is kept and answered again.
    EXPECT_TRUE(OpenMatsDatabase(db_));
    EXPECT_EQ(db_.get(), first);
    RecordingEntry entry(L"Classic");
    EXPECT_TRUE(query(entry, L"std"));
    EXPECT_EQ(entry.sizes.size(), 2u);
    db_.reset();

    EXPECT_EQ(file_bytes(mats_), before);
    struct stat st_after {};
    ASSERT_EQ(::stat(mats_.c_str(), &st_after), 0);
    EXPECT_EQ(st_after.st_mtim.tv_sec, st_before.st_mtim.tv_sec);
    EXPECT_EQ(st_after.st_mtim.tv_nsec, st_before.st_mtim.tv_nsec);
    EXPECT_FALSE(temp_.exists("Mats.dat-wal"));
    EXPECT_FALSE(temp_.exists("Mats.dat-shm"));
    EXPECT_FALSE(temp_.exists("Mats.dat-journal"));
}

TEST_F(MatSizesTest, RowsAreBounded) {
    std::string sql = std::string(kSchema) + "INSERT INTO mats VALUES(1,'Classic');";
    sql +=
        "INSERT INTO mat_sz VALUES"
        "(1,NULL,5,5,'a'),"    // no name: an empty one
        "(1,'zero',0,5,'a'),"  // sides that are no size are left out
        "(1,'negative',5,-1,'a'),"
        "(1,'nan',5,0.0/0.0,'a'),"
        "(1,'text','wide',5,'a'),"
        "(1,'huge',1e999,5,'a'),"
        "(1,'blob',X'00ff',5,'a'),"
        "(1,x'4142ff',6,6,'a'),"  // not UTF-8: an empty name
        "(1,'" +
        std::string(300, 'n') + "',7,7,'a');";
    make_database(mats_, sql);
    ASSERT_TRUE(OpenMatsDatabase(db_));
    RecordingEntry entry(L"Classic");
    EXPECT_TRUE(query(entry, L"a"));
    const std::vector<std::string> expected = {
        " 5.000000 5.000000", " 6.000000 6.000000",
        std::string(tarnix::cutting::kMaxMatSizeNameLength, 'n') + " 7.000000 7.000000"};
    EXPECT_EQ(entry.listed(), expected);
}

TEST_F(MatSizesTest, ManyRowsStopAtTheCap) {
    make_database(mats_,
                  std::string(kSchema) +
                      "INSERT INTO mats VALUES(1,'Classic');"
                      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<1500)"
                      "INSERT INTO mat_sz SELECT 1,'s'||n,n,n,'std' FROM c;");
    ASSERT_TRUE(OpenMatsDatabase(db_));
    RecordingEntry entry(L"Classic");
    EXPECT_TRUE(query(entry, L"std"));
    EXPECT_EQ(entry.sizes.size(), static_cast<std::size_t>(tarnix::cutting::kMaxMatSizes));
}

TEST_F(MatSizesTest, EndlessQueryIsStopped) {
    // A view that never yields a row and never ends.
    make_database(mats_,
                  "CREATE TABLE mats(mat_id INTEGER PRIMARY KEY, name TEXT);"
                  "INSERT INTO mats VALUES(1,'Classic');"
                  "CREATE VIEW mat_sz AS WITH RECURSIVE c(n) AS "
                  "(SELECT 1 UNION ALL SELECT n+1 FROM c) "
                  "SELECT 1 AS mat_id,'x' AS sz,1.0 AS w,1.0 AS h,'std' AS v FROM c WHERE n<0;");
    ASSERT_TRUE(OpenMatsDatabase(db_));
    RecordingEntry entry(L"Classic");
    entry.sizes.push_back(std::make_unique<CQB_VemoMatSizeEntry>());
    EXPECT_FALSE(query(entry, L"std"));
    EXPECT_TRUE(entry.sizes.empty());
    // The handle stays usable for the next query.
    EXPECT_FALSE(query(entry, L"std"));
}

TEST(CanvasMatList, RegisteredOnceInTheTemporaryFolder) {
    TempFolder temp;
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string saved_cache = saved != nullptr ? saved : "";
    ::setenv("XDG_CACHE_HOME", temp.path().c_str(), 1);
    ASSERT_TRUE(EnsureProgramTempFolder());
    ClearCanvasMatLists();

    CQB_VemoCanvasMatList* list = AddCanvasMatList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->key, 0);
    EXPECT_EQ(list->reserved_a, 0);
    EXPECT_EQ(list->reserved_b, 0);
    EXPECT_EQ(list->reserved_c, 0);
    EXPECT_EQ(list->reserved_d, 0);
    EXPECT_EQ(list->path.GetPathUtf8(), temp.path() + "/Holvane/_tarnix2/vemotemplate");
    EXPECT_EQ(FindCanvasMatList(), list);
    EXPECT_EQ(AddCanvasMatList(), nullptr);
    EXPECT_EQ(FindCanvasMatList(), list);

    ClearCanvasMatLists();
    EXPECT_EQ(FindCanvasMatList(), nullptr);
    if (saved != nullptr) {
        ::setenv("XDG_CACHE_HOME", saved_cache.c_str(), 1);
    } else {
        ::unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
