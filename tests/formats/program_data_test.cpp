// Start-up data: texts and rhinestone shapes saved and reopened keep their font and stone when
// the stone set and font lists come from the program's own start-up step.
#include "formats/program_data.h"

#include <filesystem>
#include <memory>
#include <string>

#include "document/derived/stone_set.h"
#include "document/instance/app_folders.h"
#include "document/objects/derived_settings.h"
#include "document/objects/shape_object.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "tests/document/text_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

class ProgramData : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ClearStoneSets();
        ClearFontFaces();
        saved_lists_ = g_font_lists;
        g_font_lists = nullptr;
        for (const char* folder : {"prog", "prog/Rhinestones", "fonts", "downloads"}) {
            temp_.mkdir(folder);
        }
        folders_.paths[CQB_VemoAppFolders::kProgramFolder] = path("prog");
        folders_.paths[CQB_VemoAppFolders::kMyFonts] = path("fonts");
        folders_.paths[CQB_VemoAppFolders::kFontDownloads] = path("downloads");
    }
    void TearDown() override {
        formats::release_program_data();
        g_font_lists = saved_lists_;
        ClearFontFaces();
        ProjectTest::TearDown();
    }

    CQB_VemoAppFolders folders_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
};

TEST_F(ProgramData, ReopenedTextKeepsItsFont) {
    formats::load_program_data(folders_);
    ASSERT_EQ(g_font_lists, formats::program_font_lists());
    ASSERT_NE(g_font_lists, nullptr);

    // The font as a person picks it: from the program's own list.
    CQB_VemoFont* picked = nullptr;
    for (const auto& listed : g_font_lists->availableFonts) {
        const std::wstring name = listed->faceName.c_str();
        if (name == L"DejaVu Sans Book" || (picked == nullptr && name == L"DejaVu Sans")) {
            picked = listed.get();
        }
    }
    ASSERT_NE(picked, nullptr);
    CQB_VemoFont& font = *picked;
    const std::wstring face = font.faceName.c_str();
    CQB_VemoDocument document;
    add_pages(document, 1);
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, font, U"ab");
    document.pages[0]->GetRoot()->AdoptChild(std::move(text));
    ASSERT_TRUE(save(document, "t.plyx5", kPlyxSaveNoPreview));

    CQB_VemoDocument loaded;
    ASSERT_TRUE(load(loaded, "t.plyx5", 0));
    const CQB_VemoObject* root = loaded.pages[0]->GetRoot();
    ASSERT_EQ(root->children.size(), 1u);
    const auto* back = AsText(root->children[0].get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetGlyphCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(std::wstring(back->GlyphAt(i)->font.faceName.c_str()), face) << i;
    }
    // Saved again, the file still names the font.
    ASSERT_TRUE(save(loaded, "again.plyx5", kPlyxSaveNoPreview));
    CQB_WString utf8_face;
    utf8_face.Set(face.c_str());
    EXPECT_NE(temp_.read("again.plyx5").find("name=\"" + utf8_face.ToUtf8StdString() + "\""),
              std::string::npos);
}

TEST_F(ProgramData, ReopenedRhinestoneShapeKeepsItsStoneAndSizes) {
    temp_.write("prog/Rhinestones/Stone Heart.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                "<circle cx=\"5\" cy=\"5\" r=\"5\"/></svg>");
    formats::load_program_data(folders_);
    CQB_VemoStoneSet* set = CurrentStoneSet();
    ASSERT_NE(set, nullptr);
    CQB_VemoStoneHolder* heart = set->Find(L"Stone Heart.svg");
    ASSERT_NE(heart, nullptr);
    ASSERT_EQ(std::wstring(heart->shape->name.c_str()), L"Stone Heart.svg");

    CQB_VemoDocument document;
    add_pages(document, 1);
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(0, 0, 100, 100);
    shape->RefreshGeometry(0);
    CQB_VemoRhinestoneSettings settings;
    settings.stone = heart;
    settings.sizemm = 5;
    settings.spacingmm = 3;
    settings.fill = true;
    shape->rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>(settings);
    document.pages[0]->GetRoot()->AdoptChild(std::move(shape));
    ASSERT_TRUE(save(document, "r.plyx5", kPlyxSaveNoPreview));

    CQB_VemoDocument loaded;
    ASSERT_TRUE(load(loaded, "r.plyx5", 0));
    const CQB_VemoObject* root = loaded.pages[0]->GetRoot();
    ASSERT_EQ(root->children.size(), 1u);
    const CQB_VemoRhinestoneSettings* back = root->children[0]->rhinestone_settings.get();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->stone, heart);
    EXPECT_EQ(back->sizemm, 5);
    EXPECT_EQ(back->spacingmm, 3);
    EXPECT_TRUE(back->fill);
}

// Without a stone folder the built-in stones stand in, so settings still reopen whole.
TEST_F(ProgramData, WithoutAStoneFolderTheBuiltInStonesAreLoaded) {
    folders_.paths[CQB_VemoAppFolders::kProgramFolder] = path("nowhere");
    formats::load_program_data(folders_);
    CQB_VemoStoneSet* set = CurrentStoneSet();
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->stones.empty());
    EXPECT_NE(set->Find(kDefaultStoneName), nullptr);
}

// A second pass (after a settings reset) keeps the set and every stone open designs point at,
// and takes in a stone file added since.
TEST_F(ProgramData, ASecondLoadKeepsTheStonesAndAddsNewFiles) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
        "<circle cx=\"5\" cy=\"5\" r=\"5\"/></svg>";
    temp_.write("prog/Rhinestones/Stone Heart.svg", svg);
    formats::load_program_stones(folders_);
    CQB_VemoStoneSet* set = CurrentStoneSet();
    ASSERT_NE(set, nullptr);
    CQB_VemoStoneHolder* heart = set->Find(L"Stone Heart.svg");
    ASSERT_EQ(set->stones.size(), 1u);

    temp_.write("prog/Rhinestones/Stone Star.svg", svg);
    formats::load_program_stones(folders_);
    EXPECT_EQ(CurrentStoneSet(), set);
    ASSERT_EQ(set->stones.size(), 2u);
    EXPECT_EQ(set->stones[0].get(), heart);
    EXPECT_EQ(set->Find(L"Stone Heart.svg"), heart);
    EXPECT_EQ(std::wstring(set->Find(L"Stone Star.svg")->shape->name.c_str()), L"Stone Star.svg");
}

// Refilling the lists (after a font file was opened, or a reset) keeps the program's own fonts.
TEST_F(ProgramData, RefilledFontListsKeepTheProgramsFonts) {
    const char* font = TARNIX_SOURCE_DIR "/tests/data/fonts/one_outline.ttf";
    temp_.mkdir("prog/Fonts");
    std::filesystem::copy_file(font, temp_.at("prog/Fonts/own.ttf"));
    formats::load_program_fonts(folders_);
    CQB_VemoFontCache* lists = formats::program_font_lists();
    ASSERT_NE(lists, nullptr);
    const auto count_own = [&] {
        int n = 0;
        for (const auto& listed : lists->availableFonts) {
            n += std::wstring(listed->faceName.c_str()).starts_with(L"Tarnix One Outline") ? 1 : 0;
        }
        return n;
    };
    ASSERT_EQ(count_own(), 1);
    const std::size_t before = lists->availableFonts.size();

    formats::reload_font_lists(*lists, folders_);
    EXPECT_EQ(formats::program_font_lists(), lists);
    EXPECT_EQ(lists->availableFonts.size(), before);
    EXPECT_EQ(count_own(), 1) << "the program folder's font is still listed";
}

}  // namespace
}  // namespace tarnix::test
