// The main window's font and typing commands: loading font files into the lists, the Text
// menu's sizes, typing the first glyph of a text, replacing a text's string in one step, and
// the glyph size change keeping the ink in place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "document/text/text_object.h"
#include "formats/project/undo_codec.h"
#include "tests/document/document_support.h"
#include "tests/document/text_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui/fake_workspace.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

// Records the font boxes and list notices instead of showing them.
class FontCommandsWorkspace : public FakeWorkspace {
public:
    void ShowFontFileMessage(unsigned caption_id, unsigned text_id, unsigned,
                             const wchar_t* face) override {
        messages.push_back(std::to_string(caption_id) + " " + std::to_string(text_id) +
                           (face ? " " + CQB_WString(face).ToUtf8StdString() : std::string()));
    }
    void OnFontListChanged(int list_number, int index, bool added) override {
        notices.push_back(std::to_string(list_number) + " " + std::to_string(index) +
                          (added ? " +" : " -"));
    }
    void SetFontSize(double size) override { CQB_VemoWorkspaceUI::SetFontSize(size); }
    std::vector<std::string> messages;
    std::vector<std::string> notices;
};

class FontCommands : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        formats::install_undo_codec();
        saved_lists_ = g_font_lists;
        g_font_lists = &fonts_;
        CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
        saved_size_ = current.size;
        ASSERT_TRUE(current.font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
        current.size = 0.5;
        workspace_ = std::make_unique<FontCommandsWorkspace>();
    }
    void TearDown() override {
        workspace_.reset();
        CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
        CQB_VemoFont none;
        current.font.Assign(none);
        current.size = saved_size_;
        g_font_lists = saved_lists_;
        empty_test_document_list();
        DocumentTest::TearDown();
    }
    CQB_VemoPage& page() { return workspace_->page(); }
    CQB_VemoObjectGroupText* text() { return AsText(page().selection.GetSingleText()); }
    std::wstring string_of_text() {
        CQB_WString out;
        text()->GetString(out, 0, false);
        return out.c_str();
    }
    // A text reading `characters`, selected, with its caret at the end and a fresh history.
    void typed(const std::wstring& characters) {
        page().selection.Clear();
        ASSERT_TRUE(workspace_->UpdateGlyphs(CQB_WString(characters.c_str())));
        ASSERT_NE(text(), nullptr);
        workspace_->calls.clear();
    }
    CQB_FilePath copy_font(const char* name) {
        const fs::path to = fs::path(folder_.path()) / name;
        fs::copy_file(fs::path(text_test::kDejaVuSans), to);
        return CQB_FilePath(to.wstring().c_str());
    }

    TempFolder folder_;
    CQB_VemoFontCache fonts_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
    double saved_size_ = 1.0;
    std::unique_ptr<FontCommandsWorkspace> workspace_;
};

TEST_F(FontCommands, OutlineFontFilesAreRememberedOnceAndNamedInAnyCase) {
    const CQB_FilePath lower = copy_font("x.opf");
    EXPECT_TRUE(workspace_->LoadFontFile(lower));
    EXPECT_TRUE(workspace_->LoadFontFile(lower));
    EXPECT_EQ(workspace_->GetLoadedFontFiles().size(), 1u);
    // The box names the face as the font record does.
    const std::vector<std::string> twice = {"301 542 DejaVu Sans Book", "301 542 DejaVu Sans Book"};
    EXPECT_EQ(workspace_->messages, twice);

    EXPECT_TRUE(workspace_->LoadFontFile(copy_font("Y.OPF")));
    EXPECT_EQ(workspace_->GetLoadedFontFiles().size(), 2u);
}

TEST_F(FontCommands, UnreadableFontFilesShowTheErrorAndChangeNothing) {
    const fs::path cut = fs::path(folder_.path()) / "cut.ttf";
    {
        std::ifstream in(fs::path(text_test::kDejaVuSans), std::ios::binary);
        std::vector<char> head(600);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(cut, std::ios::binary).write(head.data(), in.gcount());
    }
    const fs::path empty = fs::path(folder_.path()) / "empty.otf";
    std::ofstream(empty).put('\n');
    for (const fs::path& file : {cut, empty, fs::path(folder_.path()) / "missing.ttf"}) {
        workspace_->messages.clear();
        EXPECT_FALSE(workspace_->LoadFontFile(CQB_FilePath(file.wstring().c_str()))) << file;
        EXPECT_EQ(workspace_->messages, std::vector<std::string>{"133 297"}) << file;
        EXPECT_TRUE(fonts_.availableFonts.empty()) << file;
        EXPECT_TRUE(workspace_->GetLoadedFontFiles().empty()) << file;
    }
}

TEST_F(FontCommands, ALoadedFaceIsListedOnceUnderTheNameFontconfigGivesIt) {
    const CQB_FilePath copy = copy_font("Copied.ttf");
    ASSERT_TRUE(workspace_->LoadFontFile(copy));
    std::string family;
    {
        const std::string command = "fc-query -f '%{family[0]}' '" + copy.GetPathUtf8() + "'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr) << "fc-query (fontconfig) is missing";
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            family += buffer;
        }
        ASSERT_EQ(pclose(pipe), 0) << "fc-query failed";
    }
    ASSERT_FALSE(family.empty());
    int listed = 0;
    for (const auto& font : fonts_.availableFonts) {
        listed += CQB_WString(font->faceName.c_str()).ToUtf8StdString() == family ? 1 : 0;
    }
    EXPECT_EQ(listed, 1);
    ASSERT_EQ(workspace_->messages.size(), 1u);
    EXPECT_EQ(workspace_->messages[0].rfind("301 542 " + family, 0), 0u) << workspace_->messages[0];
    EXPECT_EQ(workspace_->notices, std::vector<std::string>{"0 -1 +"});
}

TEST_F(FontCommands, TheFirstGlyphOfANewTextStandsBelowTheTopByTheWholeSize) {
    struct Case {
        double y;
        double size;
        double expected;
    };
    const Case cases[] = {{5, 12, 17}, {5, 0.5, 5}, {0.2, 1.5, 1.2}};
    for (const Case& c : cases) {
        page().selection.Clear();
        CurrentGlyphAttributes().size = c.size;
        workspace_->document().SetTextInsertionPoint(2, c.y);
        ASSERT_TRUE(workspace_->AddGlyph(U'A', 2));
        double x = 0;
        double y = 0;
        workspace_->document().GetTextInsertionPoint(&x, &y);
        EXPECT_DOUBLE_EQ(y, c.expected) << c.y << " " << c.size;
        ASSERT_NE(text(), nullptr);
        EXPECT_EQ(string_of_text(), L"A");
    }
    // The new text's font joined the document fonts, with its notice.
    EXPECT_EQ(workspace_->notices, std::vector<std::string>{"2 0 +"});
}

TEST_F(FontCommands, ANewTextTakesTheDefaultFillAndStrokeAndAnOldOneKeepsItsOwn) {
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    style.SetFillColor(CQB_Color::FromColorRef(0x0000FF));
    style.stroke_type = 0;
    for (const bool run : {false, true}) {
        page().selection.Clear();
        if (run) {
            ASSERT_TRUE(workspace_->UpdateGlyphs(CQB_WString(L"ab")));
        } else {
            ASSERT_TRUE(workspace_->AddGlyph(U'A', 2));
        }
        ASSERT_NE(text(), nullptr);
        CQB_Color fill;
        text()->GetFillColor(&fill);
        EXPECT_EQ(fill.ToColorRef(), 0x0000FFu) << run;
        std::uint32_t stroke = 1;
        text()->GetStrokeType(&stroke);
        EXPECT_EQ(stroke, 0u) << run;
        // Typing on into a text the user coloured keeps that colour.
        text()->SetFillColor(CQB_Color::FromColorRef(0x00FF00));
        ASSERT_TRUE(workspace_->AddGlyph(U'B', 2));
        text()->GetFillColor(&fill);
        EXPECT_EQ(fill.ToColorRef(), 0x00FF00u) << run;
    }
    style.Reset();
}

TEST_F(FontCommands, UpdateGlyphsReplacesOnlyTheChangedMiddleInOneStep) {
    struct Case {
        const wchar_t* before;
        const wchar_t* after;
    };
    const Case cases[] = {{L"abc", L"abcd"}, {L"abc", L"ab"},     {L"abc", L"axc"},
                          {L"ab", L"xbz"},   {L"abc", L"cab"},    {L"aaa", L"aa"},
                          {L"abc", L""},     {L"hello", L"hEEllo"}};
    for (const Case& c : cases) {
        typed(c.before);
        EXPECT_TRUE(workspace_->UpdateGlyphs(CQB_WString(c.after)));
        EXPECT_EQ(string_of_text(), c.after) << c.before;
        EXPECT_EQ(workspace_->count("AddUndoAction \"Add text\""), 1) << c.before;
        EXPECT_EQ(workspace_->count("RedrawCanvas 0"), 1) << c.before;
    }
}

TEST_F(FontCommands, PastingOverTheSelectedCharactersIsUndoneInOneStep) {
    typed(L"hello");
    text()->SetSelection(1, 2);
    EXPECT_TRUE(workspace_->SetSelectedTextString(CQB_WString(L"hEEllo")));
    EXPECT_EQ(string_of_text(), L"hEEllo");
    workspace_->OnEditUndo();
    ASSERT_NE(text(), nullptr);
    EXPECT_EQ(string_of_text(), L"hello");
}

TEST_F(FontCommands, ALongPasteIsOneStepAndOneRedraw) {
    typed(L"ab");
    std::wstring pasted = L"a";
    for (int i = 0; i < 1000; ++i) {
        pasted.push_back(static_cast<wchar_t>(L'c' + i % 20));
    }
    pasted += L"b";
    EXPECT_TRUE(workspace_->SetSelectedTextString(CQB_WString(pasted.c_str())));
    EXPECT_EQ(string_of_text(), pasted);
    EXPECT_EQ(workspace_->count("AddUndoAction \"Add text\""), 1);
    EXPECT_EQ(workspace_->count("RedrawCanvas 0"), 1);
}

TEST_F(FontCommands, SetFontSizeChangesTheTextInAnUndoableStep) {
    for (double size : {0.0, -2.0}) {
        workspace_->SetFontSize(size);
        EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().size, 0.5) << size;
    }
    // With no text only the size of new text changes.
    workspace_->SetFontSize(2);
    EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().size, 2);
    EXPECT_TRUE(workspace_->history().empty());

    CurrentGlyphAttributes().size = 0.5;
    typed(L"Ab");
    workspace_->SetFontSize(1.5);
    EXPECT_DOUBLE_EQ(text()->GlyphAt(1)->font_size, 1.5);
    EXPECT_EQ(workspace_->count("AddUndoAction \"Font size\""), 1);
    workspace_->OnEditUndo();
    ASSERT_NE(text(), nullptr);
    EXPECT_DOUBLE_EQ(text()->GlyphAt(0)->font_size, 0.5);
    EXPECT_DOUBLE_EQ(text()->GlyphAt(1)->font_size, 0.5);
}

TEST_F(FontCommands, AResizedGlyphKeepsItsBearingsInProportion) {
    CQB_VemoFont& font = CurrentGlyphAttributes().font;
    auto load = [&](double size) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        CQB_VemoGlyphRequest request;
        request.character = U'W';
        request.font = &font;
        request.size = size;
        EXPECT_TRUE(glyph->LoadOutline(request));
        glyph->SetFontSize(size, false, 0);
        return glyph;
    };
    auto resized = load(1);
    resized->SetFontSize(3, false, 0);
    const auto fresh = load(3);
    EXPECT_NEAR(resized->left_bearing, fresh->left_bearing, 1e-9);
    EXPECT_NEAR(resized->right_bearing, fresh->right_bearing, 1e-9);
    EXPECT_NEAR(resized->advance, fresh->advance, 1e-9);
}

}  // namespace
}  // namespace tarnix::test
