// Library entries: tags, the tree operations, folder kinds, the selection and the categories.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "library/categories.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "tests/library/entry_titles.h"
#include "tests/library/library_folders.h"

namespace {

using tarnix::test::LibraryFolders;
using tarnix::test::titles;

CQB_VemoFileEntry* titled(const wchar_t* title) {
    auto* entry = new CQB_VemoFileEntry();
    entry->title.Set(title);
    return entry;
}

TEST(LibraryEntries, TagsSkipEmptyTextsAndJoinWithOneSpace) {
    CQB_VemoFileEntry entry;
    CQB_WString text;
    entry.GetTagsText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(entry.AddTag(L""));
    EXPECT_FALSE(entry.AddTag(nullptr));
    EXPECT_TRUE(entry.AddTag(L"red"));
    EXPECT_TRUE(entry.AddTag(L"blue"));
    entry.GetTagsText(text);
    EXPECT_STREQ(text.c_str(), L"red blue");
}

TEST(LibraryEntries, SortedChildrenFollowTitlesIgnoringCaseAndTiesGoAfter) {
    CQB_VemoFileEntryFolder folder;
    CQB_VemoFileEntry* beta = titled(L"beta");
    ASSERT_TRUE(folder.AddChild(beta, kChildSorted));
    ASSERT_TRUE(folder.AddChild(titled(L"Alpha"), kChildSorted));
    ASSERT_TRUE(folder.AddChild(titled(L"gamma"), kChildSorted));
    CQB_VemoFileEntry* second_beta = titled(L"beta");
    ASSERT_TRUE(folder.AddChild(second_beta, kChildSorted));
    EXPECT_EQ(titles(folder.files),
              (std::vector<std::wstring>{L"Alpha", L"beta", L"beta", L"gamma"}));
    EXPECT_EQ(folder.files[1], beta);
    EXPECT_EQ(folder.files[2], second_beta);
    EXPECT_FALSE(folder.AddChild(beta, 0));
    EXPECT_EQ(beta->parent, &folder);
}

TEST(LibraryEntries, FoldersAddedToKindSixOrSevenBecomeSeven) {
    for (const auto& [kind, expected] : {std::pair{6, 7}, std::pair{7, 7}, std::pair{5, 0}}) {
        CQB_VemoFileEntryFolder folder(nullptr, kind);
        auto* child = new CQB_VemoFileEntryFolder();
        folder.AddChild(child, 0);
        EXPECT_EQ(child->folder_kind, expected) << kind;
    }
}

TEST(LibraryEntries, BorrowedChildrenOutliveTheListThatShowsThem) {
    CQB_VemoFileEntryFolder owner;
    CQB_VemoFileEntry* entry = titled(L"Star");
    owner.AddChild(entry, 0);
    {
        // A search result folder lists entries of other folders.
        CQB_VemoFileEntryFolder results;
        ASSERT_TRUE(results.AddChild(entry, kChildBorrow));
        EXPECT_EQ(entry->parent, &owner);
    }
    CQB_VemoFileEntryFolderFavorites favorites;
    favorites.AddChild(entry, kChildBorrow);
    favorites.ClearChildren(kClearFiles);
    EXPECT_TRUE(favorites.files.empty());
    ASSERT_EQ(owner.files.size(), 1u);
    EXPECT_STREQ(owner.files[0]->title.c_str(), L"Star");
    EXPECT_TRUE(entry->DetachFromParent());
    EXPECT_TRUE(owner.files.empty());
    delete entry;
}

TEST(LibraryEntries, FindFolderByPathSkipsListingFoldersButSearchesInside) {
    CQB_VemoFileEntryRoot root;
    auto* favorites = new CQB_VemoFileEntryFolderFavorites();
    favorites->path.SetPath(L"/lib/a");
    root.AddChild(favorites, 0);
    EXPECT_EQ(root.FindFolderByPath(CQB_FilePath(L"/lib/a")), nullptr);
    // Favourites list folders that belong to other folders.
    CQB_VemoFileEntryFolder inner;
    inner.path.SetPath(L"/lib/a");
    favorites->AddChild(&inner, kChildBorrow);
    EXPECT_EQ(root.FindFolderByPath(CQB_FilePath(L"/lib/a/")), &inner);
}

TEST(LibraryEntries, SetFromPathTakesNameLowerExtensionAndToday) {
    CQB_VemoFileEntry entry;
    ASSERT_TRUE(entry.SetFromPath(CQB_FilePath(L"/x/Star.SVG"), 0));
    EXPECT_STREQ(entry.name.c_str(), L"Star.SVG");
    EXPECT_STREQ(entry.title.c_str(), L"Star.SVG");
    EXPECT_STREQ(entry.extension.c_str(), L"svg");
    ASSERT_EQ(entry.date.Length(), 10u);
    EXPECT_EQ(entry.date.c_str()[4], L'-');
}

TEST_F(LibraryFolders, StoredFolderIsPseudoOnlyWithTheLibraryFolderFlag) {
    CQB_VemoFileEntryVemo design;
    design.SetFromPath(At("Program/Library/Star.vemo"), 0);
    CQB_WString stored;
    design.GetStoredFolder(stored);
    EXPECT_EQ(std::wstring(stored.c_str()), temp_.wat("Program/Library"));
    design.library_folder = true;
    design.GetStoredFolder(stored);
    EXPECT_STREQ(stored.c_str(), L"<lib>");
}

TEST(LibraryEntries, SelectionRefusesNegativeIndexesAndNoEntry) {
    CQB_VemoFileEntrySelection selection;
    CQB_VemoFileEntry entry;
    EXPECT_TRUE(selection.InsertEntry(3, &entry));
    EXPECT_FALSE(selection.InsertEntry(-1, &entry));
    EXPECT_FALSE(selection.InsertEntry(4, nullptr));
    EXPECT_EQ(selection.current, 3);
    EXPECT_EQ(selection.FindEntry(3), &entry);
    EXPECT_EQ(selection.FindEntry(4), nullptr);
}

TEST(DesignCategories, IndexesFollowTheFixedOrder) {
    CQB_VemoDesignCategoryList list;
    EXPECT_EQ(list.FindCategoryIndex(L"Animals"), 0);
    list.BuildCategories();
    ASSERT_EQ(list.names.size(), 66u);
    EXPECT_EQ(list.FindCategoryIndex(L"Animals"), 3);
    EXPECT_EQ(list.FindCategoryIndex(L"animals"), 0);
    EXPECT_EQ(list.FindCategoryIndex(L"Work"), 65);
    EXPECT_EQ(list.FindCategoryIndex(L"Boxes & Bags"), 9);
    list.BuildCategories();
    EXPECT_EQ(list.names.size(), 132u);
    EXPECT_EQ(list.FindCategoryIndex(L"Work"), 65);
    list.DestroyCategories();
    EXPECT_EQ(list.FindCategoryIndex(L"Work"), 0);
}

TEST_F(LibraryFolders, SvgEntryReadsItsMetadataAndProjectEntryItsNotes) {
    temp_.write("My Designs/Star.svg",
                "<svg xmlns='http://www.w3.org/2000/svg'><vemo_meta title='Bright star' "
                "artist='Ann' category='Shapes'><keywords><kw val='sky'/><kw val=''/>"
                "<kw val='night'/></keywords></vemo_meta><rect width='2' height='2'/></svg>");
    CQB_VemoFileEntrySvg svg;
    ASSERT_TRUE(svg.SetFromPath(At("My Designs/Star.svg"), CQB_VemoFileEntrySvg::kReadMetadata));
    EXPECT_STREQ(svg.title.c_str(), L"Bright star");
    EXPECT_STREQ(svg.category.c_str(), L"Shapes");
    CQB_WString tags;
    svg.GetTagsText(tags);
    EXPECT_STREQ(tags.c_str(), L"sky night");
    EXPECT_NE(svg.GetObjects(1), nullptr);

    CQB_VemoFileEntrySvg plain;
    EXPECT_TRUE(plain.SetFromPath(At("My Designs/missing.svg"), 0));
    EXPECT_STREQ(plain.title.c_str(), L"missing");
    EXPECT_EQ(plain.GetObjects(1), nullptr);

    temp_.write("My Projects/Card.plyx",
                "<?xml version='1.0'?><root><korrand><project_notes title='Birthday card' "
                "help='none' id='0x10'/></korrand></root>");
    CQB_VemoFileEntryPlyx project;
    ASSERT_TRUE(
        project.SetFromPath(At("My Projects/Card.plyx"), CQB_VemoFileEntryPlyx::kReadNotes));
    EXPECT_STREQ(project.title.c_str(), L"Birthday card");
    EXPECT_FALSE(project.HasInstructions());
    EXPECT_EQ(project.GetFileId(), 16);
    temp_.write("My Projects/Broken.plyx", "<root><unclosed></root>");
    CQB_VemoFileEntryPlyx broken;
    EXPECT_FALSE(
        broken.SetFromPath(At("My Projects/Broken.plyx"), CQB_VemoFileEntryPlyx::kReadNotes));
}

TEST_F(LibraryFolders, NativeEntriesAnswerNotLoaded) {
    temp_.write("My Designs/Star.vemo", "native bytes");
    CQB_VemoFileEntryVemo design;
    EXPECT_FALSE(design.LoadFromPath(At("My Designs/Star.vemo"), 0, nullptr));
    EXPECT_STREQ(design.name.c_str(), L"Star.vemo");
    EXPECT_FALSE(design.HasObjects());
    EXPECT_FALSE(design.LoadObjects(0));
    EXPECT_EQ(design.GetObjects(1), nullptr);
}


TEST(LibraryEntries, NativeDesignEntryReadsItsFile) {
    const std::string file = TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo";
    CQB_VemoFileEntryVemo design;
    ASSERT_TRUE(design.LoadFromPath(CQB_FilePath(std::wstring(file.begin(), file.end())), 0,
                                    nullptr));
    EXPECT_STREQ(design.title.c_str(), L"Star & moon");
    EXPECT_STREQ(design.artist.c_str(), L"Ann");
    EXPECT_STREQ(design.category.c_str(), L"Shapes");
    EXPECT_STREQ(design.description.c_str(), L"Night sky");
    CQB_WString tags;
    design.GetTagsText(tags);
    EXPECT_STREQ(tags.c_str(), L"sky night");
    EXPECT_STREQ(design.extension.c_str(), L"vemo");
    EXPECT_TRUE(design.read_only);
    EXPECT_TRUE(design.IsSecondVersion());
    EXPECT_EQ(design.GetFileId(), 42);
    EXPECT_EQ(design.CountDesigns(), 1);
    // The group is built on demand and dropped again.
    EXPECT_FALSE(design.HasObjects());
    EXPECT_EQ(design.GetObjects(0), nullptr);
    ASSERT_TRUE(design.LoadObjects(0));
    CQB_VemoObject* group = design.GetObjects(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->children.size(), 2u);
    EXPECT_TRUE(design.UnloadObjects());
    EXPECT_FALSE(design.HasObjects());
    EXPECT_NE(design.GetObjects(1), nullptr);

    // A mat template's read-only flag is bit 0x80 of the header's flag word.
    CQB_VemoFileEntryVemoCanvas mat;
    ASSERT_TRUE(mat.LoadFromPath(CQB_FilePath(std::wstring(file.begin(), file.end())), 0, nullptr));
    EXPECT_TRUE(mat.read_only);
    EXPECT_STREQ(mat.extension.c_str(), L"vemomat");
}

}  // namespace
