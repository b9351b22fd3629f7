// The font lists: installed families, font folders, duplicates and their preference,
// favourites, recent fonts and document fonts with their use counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/object.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::document::FontOrigin;

const std::string kFontListsDejaVu = "/usr/share/fonts/truetype/dejavu/";

std::vector<std::wstring> names_of(const CQB_VemoFontCache::FontList& list) {
    std::vector<std::wstring> names;
    for (const auto& font : list) {
        names.push_back(font->faceName.c_str());
    }
    return names;
}

std::unique_ptr<CQB_VemoFont> named(const wchar_t* name) {
    auto font = std::make_unique<CQB_VemoFont>();
    font->CreateByName(name);
    return font;
}

class FontListsTest : public testing::Test {
protected:
    void TearDown() override { ClearFontFaces(); }
    CQB_VemoFontCache lists_;
};

TEST_F(FontListsTest, InstalledFamiliesAreListedOnceWithPostScriptNames) {
    ASSERT_TRUE(lists_.EnumerateSystemFonts(lists_.availableFonts));
    const std::vector<std::wstring> expected = {L"DejaVu Math TeX Gyre",   L"DejaVu Sans",
                                                L"DejaVu Sans Mono",       L"DejaVu Serif",
                                                L"Liberation Mono",        L"Liberation Sans",
                                                L"Liberation Sans Narrow", L"Liberation Serif"};
    EXPECT_EQ(names_of(lists_.availableFonts), expected);
    CQB_VemoFont* sans = lists_.FindSystemFont(L"DejaVu Sans");
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(sans->kind, CQB_VemoFont::kKindInstalled);
    EXPECT_STREQ(sans->postScriptName.c_str(), L"DejaVuSans");
    EXPECT_STREQ(lists_.FindSystemFont(L"Liberation Sans")->postScriptName.c_str(),
                 L"LiberationSans");
    EXPECT_EQ(lists_.FindSystemFont(L"dejavu sans"), nullptr);  // look-ups are exact
    EXPECT_EQ(lists_.IndexOf(sans, CQB_VemoFontCache::kAvailable), 1);
    lists_.ClearSystemFonts();
    EXPECT_TRUE(lists_.availableFonts.empty());
}

TEST_F(FontListsTest, FontFolderKeepsFontFilesAndOneRecordPerName) {
    tarnix::test::TempFolder folder;
    namespace fs = std::filesystem;
    // Two copies of one face (the first two entries once sorted), a capital extension, a
    // collection and a text file.
    fs::copy_file(kFontListsDejaVu + "DejaVuSans.ttf", folder.at("a.ttf"));
    fs::copy_file(kFontListsDejaVu + "DejaVuSans.ttf", folder.at("b.ttf"));
    fs::copy_file(kFontListsDejaVu + "DejaVuSerif.ttf", folder.at("SERIF.TTF"));
    fs::copy_file(kFontListsDejaVu + "DejaVuSansMono.ttf", folder.at("mono.ttc"));
    folder.write("notes.txt", "not a font");
    CQB_FilePath path(folder.wpath());
    EXPECT_TRUE(lists_.LoadFontFilesFromFolder(path, lists_.availableFonts));
    const std::vector<std::wstring> expected = {L"DejaVu Sans Book", L"DejaVu Serif Book"};
    EXPECT_EQ(names_of(lists_.availableFonts), expected);
    for (const auto& font : lists_.availableFonts) {
        EXPECT_EQ(font->kind, CQB_VemoFont::kKindFile);
    }
}

TEST_F(FontListsTest, OfTwoFontsOfOneNameTheUserFileIsKeptWhateverTheOrder) {
    for (bool file_first : {true, false}) {
        SCOPED_TRACE(file_first);
        CQB_VemoFontCache::FontList list;
        auto system = named(L"DejaVu Sans Book");
        system->listOrigin = static_cast<int32_t>(FontOrigin::kSystem);
        auto file = std::make_unique<CQB_VemoFont>();
        ASSERT_TRUE(
            file->CreateFromFile(CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/"
                                              L"DejaVuSans.ttf")));
        file->listOrigin = static_cast<int32_t>(FontOrigin::kUserFile);
        if (file_first) {
            list.push_back(std::move(file));
            list.push_back(std::move(system));
        } else {
            list.push_back(std::move(system));
            list.push_back(std::move(file));
        }
        list.push_back(named(L"Aardvark"));
        list.push_back(named(L"aardvark"));  // another name: equal only ignoring case
        EXPECT_TRUE(lists_.SortFontListAndRemoveDuplicates(list));
        ASSERT_EQ(list.size(), 3u);
        EXPECT_STREQ(list[0]->faceName.c_str(), L"Aardvark");
        EXPECT_STREQ(list[1]->faceName.c_str(), L"aardvark");
        EXPECT_EQ(list[2]->kind, CQB_VemoFont::kKindFile);
    }
}

TEST_F(FontListsTest, FavouritesRefuseARepeatedName) {
    auto serif = named(L"DejaVu Serif");
    auto sans = named(L"DejaVu Sans");
    EXPECT_EQ(lists_.AddUserFont(serif.get()), 0);
    EXPECT_EQ(lists_.AddUserFont(sans.get()), 0);  // sorted in front
    EXPECT_EQ(lists_.AddUserFont(serif.get()), -1);
    EXPECT_EQ(lists_.favouriteFonts.size(), 2u);
    EXPECT_EQ(lists_.AddUserFont(nullptr), -1);
    EXPECT_EQ(lists_.RemoveUserFont(serif.get()), 1);
    EXPECT_EQ(lists_.RemoveUserFont(serif.get()), -1);
}

TEST_F(FontListsTest, RecentFontsKeepTwentyOneNewestFirst) {
    std::vector<std::unique_ptr<CQB_VemoFont>> fonts;
    for (int i = 0; i < 25; ++i) {
        fonts.push_back(named((L"Font " + std::to_wstring(i)).c_str()));
        lists_.AddRecentFont(fonts.back().get());
    }
    ASSERT_EQ(lists_.recentFonts.size(), 21u);
    EXPECT_STREQ(lists_.recentFonts.front()->faceName.c_str(), L"Font 24");
    EXPECT_STREQ(lists_.recentFonts.back()->faceName.c_str(), L"Font 4");
    // A name already listed does not move to the front.
    EXPECT_EQ(lists_.AddRecentFont(fonts[10].get()), -1);
    EXPECT_STREQ(lists_.recentFonts.front()->faceName.c_str(), L"Font 24");
    EXPECT_EQ(lists_.AddRecentFont(nullptr), -1);
}

TEST_F(FontListsTest, DocumentFontsCountTheirUses) {
    auto sans = named(L"DejaVu Sans");
    EXPECT_EQ(lists_.AddDocumentFont(sans.get()), 0);
    EXPECT_TRUE(lists_.fontUsage.changed);
    lists_.fontUsage.changed = 0;
    EXPECT_EQ(lists_.AddDocumentFont(sans.get()), -1);  // listed already, counted again
    EXPECT_EQ(lists_.documentFonts.size(), 1u);
    EXPECT_EQ(lists_.fontUsage.CountOf(L"DejaVu Sans"), 2);
    EXPECT_FALSE(lists_.fontUsage.changed);
    EXPECT_EQ(lists_.documentFonts[0]->listOrigin, static_cast<int32_t>(FontOrigin::kDocument));

    EXPECT_EQ(lists_.RemoveDocumentFont(sans.get()), 0);
    EXPECT_EQ(lists_.documentFonts.size(), 1u);
    EXPECT_EQ(lists_.RemoveDocumentFont(sans.get()), 0);
    EXPECT_TRUE(lists_.documentFonts.empty());
    EXPECT_TRUE(lists_.fontUsage.changed);
    EXPECT_EQ(lists_.RemoveDocumentFont(sans.get()), -1);

    lists_.AddDocumentFont(sans.get());
    lists_.fontUsage.changed = 0;
    lists_.ClearDocumentFonts();
    EXPECT_TRUE(lists_.fontUsage.changed);
    EXPECT_TRUE(lists_.documentFonts.empty());
    EXPECT_EQ(lists_.fontUsage.CountOf(L"DejaVu Sans"), 0);
}

}  // namespace

namespace {

// A text (kind 8) of glyphs in the given font, laid out plainly or along a path.
std::unique_ptr<CQB_VemoObject> text_of(CQB_VemoFont* font, int glyphs, int32_t layout) {
    auto text = std::make_unique<CQB_VemoObject>();
    text->kind = kKindText;
    for (int i = 0; i < glyphs; ++i) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        CQB_VemoGlyphRequest request;
        request.character = U'a' + i;
        request.font = font;
        request.layoutKind = layout;
        EXPECT_TRUE(glyph->LoadOutline(request));
        text->AdoptChild(std::move(glyph));
    }
    return text;
}

TEST_F(FontListsTest, TextsOfAPageEnterAndLeaveTheDocumentFonts) {
    CQB_VemoFont sans;
    sans.CreateByName(L"DejaVu Sans");
    CQB_VemoFont serif;
    serif.CreateByName(L"DejaVu Serif");
    auto page = std::make_unique<CQB_VemoObject>();
    page->kind = kKindGroup;
    auto plain = text_of(&sans, 2, 0);
    CQB_VemoObject* first = plain.get();
    page->AdoptChild(std::move(plain));
    // A text on a path beside its guide shape.
    auto on_path = std::make_unique<CQB_VemoObject>();
    on_path->kind = kKindTextOnPath;
    on_path->AdoptChild(std::make_unique<CQB_VemoObject>());
    on_path->AdoptChild(text_of(&serif, 1, CQB_VemoObjectGlyph::kLayoutPath));
    page->AdoptChild(std::move(on_path));

    lists_.AddTreeFonts(page.get());
    EXPECT_EQ(names_of(lists_.documentFonts),
              (std::vector<std::wstring>{L"DejaVu Sans", L"DejaVu Serif"}));
    EXPECT_EQ(lists_.fontUsage.CountOf(L"DejaVu Sans"), 2);  // two glyphs, one entry
    EXPECT_EQ(lists_.fontUsage.CountOf(L"DejaVu Serif"), 1);

    lists_.RemoveObjectFont(first);  // its two glyphs go, and with them the entry
    EXPECT_EQ(names_of(lists_.documentFonts), std::vector<std::wstring>{L"DejaVu Serif"});
    lists_.RemoveTreeFonts(page.get());
    EXPECT_TRUE(lists_.documentFonts.empty());
}

}  // namespace
