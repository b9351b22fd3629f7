// The library databases: the index's statements, the lists, the registered set, and files that
// are not databases.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "library/db/library_db.h"
#include "library/entries/kind_entries.h"
#include "library/managers/library_manager.h"
#include "tests/library/library_folders.h"

namespace {

using tarnix::test::LibraryFolders;

// A native design whose store id the test chooses.
class StoreDesign : public CQB_VemoFileEntryVemo {
public:
    StoreDesign(const CQB_FilePath& file, std::int32_t id, const wchar_t* design_title) : id_(id) {
        SetFromPath(file, 0);
        title.Set(design_title);
    }
    std::int32_t GetFileId() const override { return id_; }

private:
    std::int32_t id_;
};

class LibraryDatabases : public LibraryFolders {
protected:
    // Rows of a query on the index, one text per row with the columns joined by '|'.
    std::vector<std::string> Rows(CQB_VemoLibraryIndexDb& db, const char* sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.connection.get(), sql, -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                row += (i > 0 ? "|" : "") +
                       std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    CQB_VemoFileEntrySvg* Svg(const std::string& relative, const wchar_t* svg_title,
                              const wchar_t* tag = nullptr) {
        temp_.write(relative, "<svg xmlns='http://www.w3.org/2000/svg'/>");
        auto* entry = new CQB_VemoFileEntrySvg();
        entry->SetFromPath(At(relative), 0);
        entry->title.Set(svg_title);
        entry->AddTag(tag);
        owned_.emplace_back(entry);
        return entry;
    }

    std::vector<std::unique_ptr<CQB_VemoFileEntry>> owned_;
};

TEST_F(LibraryDatabases, OpenCreatesTheIndexOnceAndReopeningClearsIsNew) {
    CQB_VemoLibraryIndexDb db(L"Designs");
    ASSERT_TRUE(db.Open());
    EXPECT_TRUE(db.is_new);
    EXPECT_TRUE(temp_.exists("Data/Designs.dat"));
    sqlite3* first = db.connection.get();
    EXPECT_TRUE(db.Open());
    EXPECT_EQ(db.connection.get(), first);

    CQB_VemoLibraryIndexDb again(L"Designs");
    ASSERT_TRUE(again.Open());
    EXPECT_FALSE(again.is_new);
}

TEST_F(LibraryDatabases, FilesThatAreNotDatabasesFailCleanlyAndStayClosed) {
    for (const std::string& bytes :
         {std::string("not a database at all, just text"),
          std::string("SQLite format 3") + std::string(1, '\0') + std::string(200, '\xff')}) {
        temp_.write("Data/Designs.dat", bytes);
        temp_.write("Data/Favorites/Library.fav", bytes);
        CQB_VemoLibraryIndexDb db(L"Designs");
        EXPECT_FALSE(db.Open());
        EXPECT_FALSE(db.IsOpen());
        EXPECT_FALSE(db.Open());
        std::vector<std::int32_t> ids;
        EXPECT_FALSE(db.SelectIdsByTypes(ids, tarnix::library::kKindDesigns));
        EXPECT_EQ(db.Search(L"star", nullptr), nullptr);
        CQB_VemoLibraryListDb list(L"Library");
        EXPECT_FALSE(list.OpenFavorites());
        EXPECT_FALSE(list.AddFavorite(owned_.emplace_back(new CQB_VemoFileEntry()).get()));
    }
}

TEST_F(LibraryDatabases, AddEntryReplacesTheSameRowAndStoresTypeAndTags) {
    CQB_VemoLibraryIndexDb db(L"Designs");
    ASSERT_TRUE(db.Open());
    CQB_VemoFileEntrySvg* star = Svg("My Designs/star.svg", L"Star", L"sky");
    star->category.Set(L"Shapes");
    ASSERT_TRUE(db.AddEntry(star, 0));
    ASSERT_TRUE(db.AddEntry(star, 0));
    const std::string folder = temp_.at("My Designs");
    EXPECT_EQ(Rows(db, "SELECT fname,path,flags,file_id,title,category,keywords,type FROM files"),
              std::vector<std::string>{"star.svg|" + folder + "|0|0|Star|Shapes|sky|svg"});

    star->title.Set(L"Big star");
    star->AddTag(L"night");
    ASSERT_TRUE(db.UpdateMeta(star));
    EXPECT_EQ(Rows(db, "SELECT title,keywords FROM files"),
              std::vector<std::string>{"Big star|sky night"});
    ASSERT_TRUE(db.RemoveEntry(star));
    EXPECT_TRUE(Rows(db, "SELECT * FROM files").empty());
}

TEST_F(LibraryDatabases, TitlesWithQuotesAndLikeCharactersAreOnlyData) {
    CQB_VemoLibraryIndexDb db(L"Designs");
    ASSERT_TRUE(db.Open());
    CQB_VemoFileEntrySvg* odd = Svg("My Designs/odd.svg", L"x'); DROP TABLE files; --");
    ASSERT_TRUE(db.AddEntry(odd, 0));
    EXPECT_EQ(Rows(db, "SELECT title FROM files"),
              std::vector<std::string>{"x'); DROP TABLE files; --"});
    CQB_VemoMyLibraryManager_MyLibrary manager(nullptr);
    std::unique_ptr<CQB_VemoFileEntry> found(db.Search(L"'); DROP", &manager));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM files"), std::vector<std::string>{"1"});
}

TEST_F(LibraryDatabases, ProgramLibraryDesignIsStoredUnderThePseudoFolderAndFoundAgain) {
    ASSERT_NE(CreateLibraryDatabases(), nullptr);
    CQB_VemoMyLibraryManager_MyLibrary manager(FindLibraryDatabases());
    temp_.write("Program/Library/Star.vemo", "native");
    ASSERT_TRUE(manager.Init());
    auto* design = new StoreDesign(At("Program/Library/Star.vemo"), 7, L"Star");
    manager.built_in->AddChild(design, 0);
    ASSERT_TRUE(manager.Index()->AddEntry(design, 2));
    EXPECT_TRUE(design->library_folder);
    EXPECT_EQ(Rows(*manager.Index(), "SELECT path,type FROM files"),
              std::vector<std::string>{"<lib>|vemo"});
    EXPECT_EQ(manager.Index()->FindFileEntry(At("Program/Library/Star.vemo"), nullptr, &manager),
              design);
    EXPECT_EQ(manager.Index()->FindById(7, &manager), design);
    EXPECT_EQ(manager.Index()->FindById(0, &manager), nullptr);
    // A row not matched by title inside its file resolves by its path alone.
    EXPECT_EQ(manager.Index()->FindFileEntryByTitle(L"Star", nullptr, &manager), design);
    EXPECT_EQ(manager.Index()->FindFileEntryByTitle(L"Star", L"Other.vemo", &manager), nullptr);
}

TEST_F(LibraryDatabases, SearchListsTitleMatchesBeforeKeywordMatches) {
    ASSERT_NE(CreateLibraryDatabases(), nullptr);
    CQB_VemoMyLibraryManager_MyLibrary manager(FindLibraryDatabases());
    ASSERT_TRUE(manager.Init());
    CQB_VemoLibraryIndexDb& db = *manager.Index();
    ASSERT_TRUE(db.AddEntry(Svg("My Designs/c.svg", L"Comet", L"star"), 0));
    ASSERT_TRUE(db.AddEntry(Svg("My Designs/a.svg", L"Star"), 0));
    ASSERT_TRUE(db.AddEntry(Svg("My Designs/b.svg", L"Stars and moon"), 0));
    ASSERT_TRUE(db.AddEntry(Svg("My Designs/d.svg", L"Tree"), 0));
    std::unique_ptr<CQB_VemoFileEntry> found(db.Search(L"STAR", &manager));
    ASSERT_NE(found, nullptr);
    std::vector<std::wstring> names;
    for (const CQB_VemoFileEntry* entry : found->files) {
        names.emplace_back(entry->name.c_str());
        EXPECT_EQ(entry->parent, manager.my_library);
    }
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], L"c.svg");
    found.reset();
    EXPECT_EQ(manager.my_library->files.size(), 3u);
}

TEST_F(LibraryDatabases, RemoveMissingFilesKeepsIdZeroRowsAndProgramLibraryFiles) {
    CQB_VemoLibraryIndexDb db(L"Designs");
    ASSERT_TRUE(db.Open());
    temp_.write("My Designs/kept.vemo", "x");
    temp_.write("Program/Library/builtin.vemo", "x");
    StoreDesign gone(At("My Designs/gone.vemo"), 11, L"Gone");
    StoreDesign kept(At("My Designs/kept.vemo"), 12, L"Kept");
    StoreDesign no_id(At("My Designs/none.vemo"), 0, L"No id");
    StoreDesign builtin(At("Program/Library/builtin.vemo"), 13, L"Built in");
    for (StoreDesign* entry : {&gone, &kept, &no_id}) {
        ASSERT_TRUE(db.AddEntry(entry, 0));
    }
    ASSERT_TRUE(db.AddEntry(&builtin, 4));
    std::vector<std::int32_t> ids{99};
    ASSERT_TRUE(db.SelectIdsByTypes(ids, tarnix::library::kKindDesigns));
    EXPECT_EQ(ids.size(), 4u);
    ASSERT_TRUE(db.RemoveMissingFiles(tarnix::library::kKindDesigns));
    EXPECT_EQ(Rows(db, "SELECT title FROM files ORDER BY title"),
              (std::vector<std::string>{"Built in", "Kept", "No id"}));
    EXPECT_FALSE(db.SelectIdsByTypes(ids, 0));
    EXPECT_FALSE(db.SelectIdsByTypes(ids, tarnix::library::kKindMats));
}

TEST_F(LibraryDatabases, TheSetIsRegisteredOnceAndFailsRequestsHoldingMats) {
    CQB_VemoLibraryDatabases* set = CreateLibraryDatabases();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(CreateLibraryDatabases(), nullptr);
    EXPECT_EQ(FindLibraryDatabases(), set);
    ASSERT_EQ(set->indexes.size(), 9u);
    EXPECT_STREQ(set->Get(CQB_VemoLibraryDatabases::kBoxMaker).name.c_str(), L"BoxMaker");
    ASSERT_TRUE(set->OpenAll());
    for (const char* name : {"Designs", "Projects", "Fonts", "Patterns", "Mats"}) {
        EXPECT_TRUE(temp_.exists(std::string("Data/") + name + ".dat")) << name;
    }
    EXPECT_FALSE(temp_.exists("Data/StampinUp.dat"));
    std::vector<std::int32_t> ids;
    EXPECT_TRUE(set->SelectIdsByTypes(ids, 0));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(
        set->SelectIdsByTypes(ids, tarnix::library::kKindDesigns | tarnix::library::kKindFonts));
    EXPECT_FALSE(set->SelectIdsByTypes(ids, tarnix::library::kKindMats));
    EXPECT_FALSE(
        set->RemoveMissingFiles(tarnix::library::kKindPatterns | tarnix::library::kKindMats));
}

TEST_F(LibraryDatabases, FavouritesOfDeletedFilesDisappearWhenListed) {
    ASSERT_NE(CreateLibraryDatabases(), nullptr);
    CQB_VemoMyLibraryManager_MyLibrary manager(FindLibraryDatabases());
    temp_.write("My Designs/kept.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    temp_.write("My Designs/gone.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    ASSERT_TRUE(manager.Init());
    CQB_VemoLibraryListDb& list = *manager.FavoritesList();
    for (const char* name : {"My Designs/kept.svg", "My Designs/gone.svg"}) {
        CQB_FilePath file = At(name);
        std::unique_ptr<CQB_VemoFileEntry> entry(manager.LoadFile(file, nullptr, 0));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(list.AddFavorite(entry.get()));
        ASSERT_TRUE(list.AddRecentDownload(entry.get()));
    }
    std::remove(temp_.at("My Designs/gone.svg").c_str());
    ASSERT_TRUE(manager.LoadFavorites());
    ASSERT_EQ(manager.FavoritesFolder()->files.size(), 1u);
    EXPECT_STREQ(manager.FavoritesFolder()->files[0]->name.c_str(), L"kept.svg");
    std::vector<CQB_VemoFileEntry*> again;
    ASSERT_TRUE(list.ListFavorites(again, &manager));
    EXPECT_EQ(again.size(), 1u);
    std::vector<CQB_VemoFileEntry*> downloads{nullptr};
    ASSERT_TRUE(list.ListRecentDownloads(downloads, &manager));
    EXPECT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(list.PurgeOldDownloads());
    ASSERT_TRUE(list.RemoveFavorite(again[0]));
    ASSERT_TRUE(list.ListFavorites(again, &manager));
    EXPECT_TRUE(again.empty());
}

}  // namespace
