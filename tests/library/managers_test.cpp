// Library managers: the folder trees of each kind, loading single files, and folder lookup.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "library/entries/font_entry.h"
#include "library/managers/library_manager.h"
#include "tests/library/entry_titles.h"
#include "tests/library/library_folders.h"

namespace {

using tarnix::test::LibraryFolders;
using tarnix::test::titles;

// The file names of the index's rows.
std::vector<std::string> index_rows(CQB_VemoLibraryIndexDb* index) {
    std::vector<std::string> rows;
    if (index == nullptr || index->connection == nullptr) {
        return rows;
    }
    sqlite3_exec(
        index->connection.get(), "SELECT fname FROM files ORDER BY fname",
        [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
            return 0;
        },
        &rows, nullptr);
    return rows;
}

std::unique_ptr<CQB_VemoFont> font_record(const wchar_t* face, std::uint32_t kind,
                                          tarnix::document::FontOrigin origin) {
    auto font = std::make_unique<CQB_VemoFont>();
    font->faceName.Set(face);
    font->kind = kind;
    font->listOrigin = static_cast<std::int32_t>(origin);
    return font;
}

class LibraryManagers : public LibraryFolders {
protected:
    void SetUp() override {
        LibraryFolders::SetUp();
        databases_ = CreateLibraryDatabases();
        ASSERT_NE(databases_, nullptr);
    }

    void Link(const std::string& target, const std::string& link) {
        ASSERT_EQ(symlink(temp_.at(target).c_str(), temp_.at(link).c_str()), 0);
    }

    CQB_VemoLibraryDatabases* databases_ = nullptr;
};

TEST_F(LibraryManagers, DesignsTreeIsSortedListsBuiltInFilesAndBuildsOnce) {
    for (const char* name : {"My Designs/zoo", "My Designs/Birds/owls", "My Designs/apple"}) {
        temp_.mkdir(name);
    }
    temp_.write("My Designs/loose.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    temp_.write("Program/Library/Heart.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    temp_.write("Program/Library/Basic.vemo", "native");
    temp_.write("Program/Library/notes.txt", "text");
    Link("My Designs/zoo", "My Designs/Linked");
    Link("nowhere", "My Designs/Dangling");

    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    EXPECT_EQ(titles(manager.Root()->folders),
              (std::vector<std::wstring>{L"Favorites", L"Library", L"My Designs", L"Shop One",
                                         L"Shop Two", L"Recent Downloads"}));
    EXPECT_EQ(manager.built_in->folder_kind, kFolderVemoLibrary);
    EXPECT_EQ(titles(manager.built_in->files), std::vector<std::wstring>{L"Heart"});
    EXPECT_EQ(titles(manager.my_library->folders),
              (std::vector<std::wstring>{L"apple", L"Birds", L"Linked", L"zoo"}));
    EXPECT_TRUE(manager.my_library->files.empty()) << "the tree holds folders only";
    ASSERT_EQ(manager.my_library->folders[1]->folders.size(), 1u);

    ASSERT_TRUE(manager.Init());
    EXPECT_EQ(manager.InitCount(), 2);
    EXPECT_EQ(manager.Root()->folders.size(), 6u);
    EXPECT_EQ(manager.built_in->files.size(), 1u);
}

TEST_F(LibraryManagers, ShortcutRulesDifferByKind) {
    Link("nowhere", "My Projects/Dangling");
    Link("nowhere", "My Mats/Dangling");
    temp_.mkdir("My Mats/b");
    temp_.mkdir("My Mats/a");
    CQB_VemoMyLibraryManager_Projects projects(databases_);
    ASSERT_TRUE(projects.Init());
    EXPECT_EQ(projects.my_projects->folders.size(), 1u) << "projects keep a dangling link";
    CQB_VemoMyLibraryManager_Canvas mats(databases_);
    ASSERT_TRUE(mats.Init());
    EXPECT_EQ(mats.my_canvas->folders.size(), 2u) << "the dangling link is dropped";
    EXPECT_STREQ(mats.my_canvas->title.c_str(), L"My Mats");
}

TEST_F(LibraryManagers, LoadFileAcceptsOnlyItsKindAndRecordsTheIndex) {
    temp_.write("My Projects/Card.plyx6", "<root><project_notes title='Card' id='5'/></root>");
    temp_.write("My Projects/New.tx6", "<root/>");
    temp_.write("My Patterns/dots.vemopat", "native");
    CQB_VemoMyLibraryManager_Projects projects(databases_);
    ASSERT_TRUE(projects.Init());
    CQB_FilePath card = At("My Projects/Card.plyx6");
    std::unique_ptr<CQB_VemoFileEntry> entry(projects.LoadFile(card, nullptr, 0));
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->title.c_str(), L"Card");
    std::vector<std::int32_t> ids;
    ASSERT_TRUE(databases_->Get(CQB_VemoLibraryDatabases::kProjects)
                    .SelectIdsByTypes(ids, tarnix::library::kKindProjects));
    EXPECT_EQ(ids, std::vector<std::int32_t>{5});
    CQB_FilePath newer = At("My Projects/New.tx6");
    EXPECT_EQ(projects.LoadFile(newer, nullptr, 0), nullptr);

    CQB_VemoMyLibraryManager_Patterns patterns(databases_);
    ASSERT_TRUE(patterns.Init());
    CQB_FilePath dots = At("My Patterns/dots.vemopat");
    EXPECT_EQ(patterns.LoadFile(dots, nullptr, 0), nullptr) << "native patterns are not loaded";
    EXPECT_TRUE(projects.RemoveEntry(entry.get()));
    ids.clear();
    ASSERT_TRUE(databases_->Get(CQB_VemoLibraryDatabases::kProjects)
                    .SelectIdsByTypes(ids, tarnix::library::kKindProjects));
    EXPECT_TRUE(ids.empty());
}

TEST_F(LibraryManagers, LinkLoopsEndAtTheDepthCap) {
    temp_.mkdir("My Designs/loop");
    Link("My Designs", "My Designs/loop/back");
    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    int depth = 0;
    for (const CQB_VemoFileEntry* at = manager.my_library; !at->folders.empty();
         at = at->folders[0]) {
        ++depth;
    }
    EXPECT_LE(depth, CQB_VemoMyLibraryManager::kMaxFolderDepth + 1);
    EXPECT_TRUE(manager.IndexLibraryFolders());
    EXPECT_TRUE(manager.IndexFolder(At("My Designs"), true));
}

TEST_F(LibraryManagers, FolderForPathMakesOnlyMissingLevels) {
    temp_.mkdir("My Designs/A/B/C");
    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    CQB_VemoFileEntry* a = manager.my_library->folders.at(0);
    ASSERT_EQ(a->folders.size(), 1u);
    CQB_VemoFileEntry* b = a->folders[0];
    b->ClearChildren(kClearFolders);
    CQB_VemoFileEntry* c =
        manager.FolderForPath(At("My Designs/A/B/C/star.svg"), manager.my_library);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->title.c_str(), L"C");
    EXPECT_EQ(c->parent, b);
    EXPECT_EQ(manager.FolderForPath(At("My Designs/A/B/C"), manager.my_library), c);
    EXPECT_EQ(manager.FolderForPath(At("My Designs/x.svg"), manager.my_library),
              manager.my_library);
    EXPECT_EQ(manager.FolderForPath(At("Shop One/x.svg"), manager.my_library), nullptr);
}

TEST_F(LibraryManagers, FontsLibraryMirrorsTheFontListAndIndexesOnlyProgramFontFiles) {
    using tarnix::document::FontOrigin;
    CQB_VemoFontCache lists;
    lists.availableFonts.push_back(
        font_record(L"Zeta Sans", CQB_VemoFont::kKindInstalled, FontOrigin::kSystem));
    lists.availableFonts.push_back(
        font_record(L"Alpha Script", CQB_VemoFont::kKindFile, FontOrigin::kProgramFile));
    lists.availableFonts.push_back(
        font_record(L"Mine", CQB_VemoFont::kKindFile, FontOrigin::kUserFile));

    CQB_VemoMyLibraryManager_Fonts manager(databases_);
    manager.SetFontLists(&lists);
    EXPECT_EQ(manager.LibraryKind(), CQB_VemoMyLibraryManager::kFonts);
    ASSERT_TRUE(manager.Init());
    EXPECT_EQ(titles(manager.Root()->folders), std::vector<std::wstring>{L"System Fonts"});
    ASSERT_NE(manager.system_fonts, nullptr);
    // In list order, not sorted.
    EXPECT_EQ(titles(manager.system_fonts->folders),
              (std::vector<std::wstring>{L"Zeta Sans", L"Alpha Script", L"Mine"}));
    for (const CQB_VemoFileEntry* entry : manager.system_fonts->folders) {
        EXPECT_EQ(entry->folder_kind, kFolderFont);
    }
    EXPECT_EQ(index_rows(manager.Index()), std::vector<std::string>{"Alpha Script"});
    CQB_FilePath any = At("Program/Fonts/x.ttf");
    EXPECT_EQ(manager.LoadFile(any, nullptr, 0), nullptr);

    // A refilled list replaces its records: the entries follow it, none points at the old ones.
    lists.availableFonts.clear();
    lists.availableFonts.push_back(
        font_record(L"Beta", CQB_VemoFont::kKindInstalled, FontOrigin::kSystem));
    ASSERT_TRUE(manager.Init());
    EXPECT_EQ(manager.InitCount(), 2);
    EXPECT_EQ(manager.Root()->folders.size(), 1u);
    ASSERT_EQ(manager.system_fonts->folders.size(), 1u);
    auto* entry = dynamic_cast<CQB_VemoFileEntryFolderFont*>(manager.system_fonts->folders[0]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetFont(), lists.availableFonts[0].get());
    EXPECT_FALSE(entry->IsProgramFontFile());
}

TEST_F(LibraryManagers, FontEntryBuildsAndFreesTheRecordsPreviewGlyphs) {
    CQB_VemoFileEntryFolderFont empty;
    EXPECT_FALSE(empty.SetFont(nullptr));
    EXPECT_FALSE(empty.LoadFont(nullptr, false));
    EXPECT_FALSE(empty.IsProgramFontFile());
    EXPECT_TRUE(empty.UnloadObjects());

    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(
        CQB_FilePath(TARNIX_SOURCE_DIR L"/tests/data/fonts/one_outline.ttf")));
    font.listOrigin = static_cast<std::int32_t>(tarnix::document::FontOrigin::kProgramFile);
    CQB_VemoFileEntryFolderFont entry;
    ASSERT_TRUE(entry.SetFont(&font));
    EXPECT_FALSE(entry.title.IsEmpty());
    EXPECT_STREQ(entry.title.c_str(), font.faceName.c_str());
    EXPECT_TRUE(entry.IsProgramFontFile());
    ASSERT_TRUE(entry.LoadFont(nullptr, false));
    EXPECT_TRUE(entry.IsFontLoaded());
    EXPECT_NE(font.glyphSet, nullptr);
    EXPECT_TRUE(entry.UnloadObjects());
    EXPECT_FALSE(entry.IsFontLoaded());
    EXPECT_EQ(font.glyphSet, nullptr);
}

}  // namespace
