// The Justification dialog over a real document in the main window: its opening values, the
// width box, the adjust modes on one word and on a line too wide, Auto Preview, Cancel and the
// close box giving every text back, and OK as one step that Undo takes back.
#include "ui/dialogs/text_justification_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "document/undo/undo_manager.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/text_support.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/panels/properties/text_section.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using JustifyDialog = CQB_VemoTextJustificationDialog;
using JustifyRecord = CQB_VemoTextJustifyOptions;

constexpr int kJustifyOptionsButton = 1412;
constexpr int kUndoCommand = 57643;

// What a test compares of a text: its record and where each glyph sits and how large it is.
struct JustifyLook {
    JustifyRecord options;
    std::vector<double> lefts;
    std::vector<double> rights;
    std::vector<double> sizes;
};

JustifyLook justify_look_of(const CQB_VemoObjectGroupText& text) {
    JustifyLook look;
    look.options = text.GetJustifyOptions();
    for (int i = 0; i < text.GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph* glyph = text.GlyphAt(i);
        look.lefts.push_back(glyph->GetBounds().x1);
        look.rights.push_back(glyph->GetBounds().x2);
        look.sizes.push_back(glyph->font_size);
    }
    return look;
}

void expect_same_justify_look(const JustifyLook& a, const JustifyLook& b) {
    EXPECT_EQ(a.options.adjustMode, b.options.adjustMode);
    EXPECT_EQ(a.options.widthMode, b.options.widthMode);
    EXPECT_EQ(a.options.lastLineMode, b.options.lastLineMode);
    EXPECT_NEAR(a.options.customWidth, b.options.customWidth, 1e-9);
    ASSERT_EQ(a.lefts.size(), b.lefts.size());
    for (std::size_t i = 0; i < a.lefts.size(); ++i) {
        EXPECT_NEAR(a.lefts[i], b.lefts[i], 1e-6) << i;
        EXPECT_NEAR(a.rights[i], b.rights[i], 1e-6) << i;
        EXPECT_NEAR(a.sizes[i], b.sizes[i], 1e-9) << i;
    }
}

double justify_width_of(const CQB_VemoObjectGroupText& text) {
    const JustifyLook look = justify_look_of(text);
    return look.rights.back() - look.lefts.front();
}

void justify_choose(HWND dialog, int item, int index) {
    const HWND list = GetDlgItem(dialog, item);
    SendMessageW(list, CB_SETCURSEL, index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, CBN_SELCHANGE),
                 static_cast<LPARAM>(list.value));
}

void justify_press(HWND dialog, int item) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(dialog, item).value));
}

int justify_list_index(HWND dialog, int item) {
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, item), CB_GETCURSEL, 0, 0));
}

class TextJustification : public MainWindowTest {
protected:
    void SetUp() override {
        saved_.Assign(CurrentGlyphAttributes());
        // The widths below are for new text at the default size, whatever an earlier test of
        // the program selected.
        CurrentGlyphAttributes().Assign(CQB_VemoGlyphAttributes());
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        saved_lists_ = g_font_lists;
        g_font_lists = &fonts_;
        auto font = std::make_unique<CQB_VemoFont>();
        ASSERT_TRUE(font->CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
        fonts_.availableFonts.push_back(std::move(font));
        CurrentGlyphAttributes().font.Assign(*fonts_.availableFonts[0]);
        document_->units = CQB_VemoDocument::kInches;
    }
    void TearDown() override {
        g_font_lists = saved_lists_;
        MainWindowTest::TearDown();
        CurrentGlyphAttributes().Assign(saved_);
        CurrentGlyphAttributes().glyphs.clear();
    }

    CQB_VemoPage& page() { return *document_->current_page; }
    // A new justified text, alone in the selection.
    // With `unspread`, the text's look while still aligned left.
    CQB_VemoObjectGroupText* add_justified(const wchar_t* characters,
                                           JustifyLook* unspread = nullptr) {
        page().selection.Clear();
        EXPECT_TRUE(window_->UpdateGlyphs(CQB_WString(characters)));
        CQB_VemoObjectGroupText* text = AsText(page().selection.GetSingleText());
        EXPECT_NE(text, nullptr);
        if (text != nullptr) {
            if (unspread != nullptr) {
                *unspread = justify_look_of(*text);
            }
            document::SetTextJustification(page().selection, CQB_VemoObjectGroupText::kFull);
        }
        return text;
    }
    // Opens the dialog through the Text section's button, as a person does; `body` closes it.
    void run_justification(std::function<void(HWND, JustifyDialog&)> body) {
        bool ran = false;
        ui_.run_steps({[&, body](HWND d) {
            ran = true;
            auto* dialog = dynamic_cast<JustifyDialog*>(CQB_Dialog::FromHandle(d));
            ASSERT_TRUE(dialog);
            body(d, *dialog);
        }});
        CQB_VemoPropertiesSectionUI4Text* section = window_->GetTextSection();
        ASSERT_TRUE(section);
        section->OnCommand(kJustifyOptionsButton, nullptr);
        EXPECT_TRUE(ran);
    }
    std::size_t steps() const { return document_->GetUndoManager().GetCount(); }
    std::string last_step() const {
        const CQB_UndoManager& manager = document_->GetUndoManager();
        return manager.GetCount() ? manager.GetAction(manager.GetCount() - 1)->name.ToUtf8StdString()
                                  : std::string();
    }

    CQB_VemoFontCache fonts_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
    CQB_VemoGlyphAttributes saved_;
};

TEST_F(TextJustification, WithNoTextTheDefaultsShowAndOkChangesNothing) {
    page().selection.Clear();
    const std::size_t before = steps();
    run_justification([&](HWND d, JustifyDialog&) {
        EXPECT_EQ(justify_list_index(d, JustifyDialog::kAdjust), JustifyRecord::kWord);
        EXPECT_EQ(justify_list_index(d, JustifyDialog::kWidthMode), 1);
        EXPECT_EQ(justify_list_index(d, JustifyDialog::kLastLine), 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, JustifyDialog::kWidth)));
        EXPECT_EQ(window_text(GetDlgItem(d, JustifyDialog::kWidth)).rfind(L"1.000", 0), 0u);
        justify_press(d, IDOK);
    });
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(page().selection.objects.empty());
}

TEST_F(TextJustification, CustomEnablesTheWidthBoxAndLongestLineLeavesItUnread) {
    CQB_VemoObjectGroupText* text = add_justified(L"ab cd");
    ASSERT_TRUE(text);
    run_justification([&](HWND d, JustifyDialog& dialog) {
        justify_choose(d, JustifyDialog::kWidthMode, 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, JustifyDialog::kWidth)));
        // Unreadable while custom: Preview does nothing.
        SetWindowTextW(GetDlgItem(d, JustifyDialog::kWidth), L"");
        EXPECT_FALSE(dialog.Preview());
        justify_choose(d, JustifyDialog::kWidthMode, 1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, JustifyDialog::kWidth)));
        EXPECT_TRUE(dialog.Preview());
        justify_press(d, IDOK);
    });
    EXPECT_EQ(text->GetJustifyOptions().widthMode, 1);
}

// A target of 5 in against a word well under it.
TEST_F(TextJustification, OneWordKeepsItsSpacingInWordModeAndSpreadsInCharAndWord) {
    CQB_VemoObjectGroupText* text = add_justified(L"abcd");
    ASSERT_TRUE(text);
    const double natural = justify_width_of(*text);
    ASSERT_LT(natural, 4.0 * 96);
    struct Case {
        int adjust;
        bool spread;
    };
    for (const Case c : {Case{JustifyRecord::kWord, false}, Case{JustifyRecord::kCharAndWord, true}}) {
        run_justification([&](HWND d, JustifyDialog& dialog) {
            justify_choose(d, JustifyDialog::kAdjust, c.adjust);
            justify_choose(d, JustifyDialog::kWidthMode, 0);
            SetWindowTextW(GetDlgItem(d, JustifyDialog::kWidth), L"5");
            EXPECT_TRUE(dialog.Preview());
            justify_press(d, IDOK);
        });
        const double width = justify_width_of(*text);
        if (c.spread) {
            EXPECT_GT(width, 4.5 * 96) << c.adjust;
        } else {
            EXPECT_NEAR(width, natural, 1e-6) << c.adjust;
        }
    }
}

TEST_F(TextJustification, TwoWordsTooWideAreKeptBySpacingAndNarrowedByTheFits) {
    struct Case {
        int adjust;
        bool narrowed;
    };
    for (const Case c : {Case{JustifyRecord::kCharAndWord, false}, Case{JustifyRecord::kWord, false},
                         Case{JustifyRecord::kCharWidth, true}, Case{JustifyRecord::kCharSize, true}}) {
        CQB_VemoObjectGroupText* text = add_justified(L"two words");
        ASSERT_TRUE(text);
        const double natural = justify_width_of(*text);
        ASSERT_GT(natural, 0.2 * 96);
        run_justification([&](HWND d, JustifyDialog& dialog) {
            justify_choose(d, JustifyDialog::kAdjust, c.adjust);
            justify_choose(d, JustifyDialog::kWidthMode, 0);
            SetWindowTextW(GetDlgItem(d, JustifyDialog::kWidth), L"0.2");
            EXPECT_TRUE(dialog.Preview());
            justify_press(d, IDOK);
        });
        const double width = justify_width_of(*text);
        if (c.narrowed) {
            EXPECT_LT(width, natural * 0.8) << c.adjust;
        } else {
            EXPECT_NEAR(width, natural, 1e-6) << c.adjust;
        }
    }
}

TEST_F(TextJustification, AutoPreviewLaysTheTextOutAgainWhenAdjustChanges) {
    CQB_VemoObjectGroupText* text = add_justified(L"abcd");
    ASSERT_TRUE(text);
    const double natural = justify_width_of(*text);
    run_justification([&](HWND d, JustifyDialog&) {
        justify_choose(d, JustifyDialog::kWidthMode, 0);
        SetWindowTextW(GetDlgItem(d, JustifyDialog::kWidth), L"5");
        SendMessageW(GetDlgItem(d, JustifyDialog::kAutoPreview), BM_SETCHECK, BST_CHECKED, 0);
        justify_choose(d, JustifyDialog::kAdjust, JustifyRecord::kCharSize);
        EXPECT_EQ(text->GetJustifyOptions().adjustMode, JustifyRecord::kCharSize);
        EXPECT_GT(justify_width_of(*text), 4.5 * 96);
        justify_press(d, IDCANCEL);
    });
    EXPECT_NEAR(justify_width_of(*text), natural, 1e-6);
}

// Previews in every mode, then each way out that keeps nothing.
TEST_F(TextJustification, CancelAndTheCloseBoxGiveEveryTextBack) {
    for (const bool close_box : {false, true}) {
        CQB_VemoObjectGroupText* first = add_justified(L"ab cd");
        ASSERT_TRUE(first);
        CQB_VemoObjectGroupText* second = add_justified(L"efgh");
        ASSERT_TRUE(second);
        page().selection.Add(first, false, true);
        const JustifyLook first_before = justify_look_of(*first);
        const JustifyLook second_before = justify_look_of(*second);
        const std::size_t before = steps();
        run_justification([&](HWND d, JustifyDialog& dialog) {
            justify_choose(d, JustifyDialog::kWidthMode, 0);
            SetWindowTextW(GetDlgItem(d, JustifyDialog::kWidth), L"2.5");
            for (const int adjust : {JustifyRecord::kCharSize, JustifyRecord::kCharWidth,
                                     JustifyRecord::kCharAndWord}) {
                justify_choose(d, JustifyDialog::kAdjust, adjust);
                EXPECT_TRUE(dialog.Preview());
            }
            EXPECT_EQ(first->GetJustifyOptions().adjustMode, JustifyRecord::kCharAndWord);
            if (close_box) {
                SendMessageW(d, WM_CLOSE, 0, 0);
            } else {
                justify_press(d, IDCANCEL);
            }
        });
        SCOPED_TRACE(close_box ? "close box" : "Cancel");
        expect_same_justify_look(justify_look_of(*first), first_before);
        expect_same_justify_look(justify_look_of(*second), second_before);
        EXPECT_EQ(steps(), before);
    }
}

TEST_F(TextJustification, OkIsOneStepThatUndoTakesBack) {
    CQB_VemoObjectGroupText* text = add_justified(L"two words");
    ASSERT_TRUE(text);
    const JustifyLook before = justify_look_of(*text);
    run_justification([&](HWND d, JustifyDialog&) {
        justify_choose(d, JustifyDialog::kAdjust, JustifyRecord::kCharAndWord);
        justify_choose(d, JustifyDialog::kWidthMode, 0);
        SetWindowTextW(GetDlgItem(d, JustifyDialog::kWidth), L"3");
        justify_choose(d, JustifyDialog::kLastLine, 2);
        justify_press(d, IDOK);
    });
    EXPECT_EQ(last_step(), "Text justification");
    EXPECT_EQ(text->GetJustifyOptions().adjustMode, JustifyRecord::kCharAndWord);
    window_->OnCommand(kUndoCommand, nullptr);
    // The text is given its recorded state in place.
    expect_same_justify_look(justify_look_of(*text), before);
}

// Two lines to 5 in by word spacing: the first is spread; the last by its mode. Ink edges sit
// inside the advances, hence the tolerance.
TEST_F(TextJustification, TheLastLineIsSpreadOrPlacedByItsMode) {
    struct Case {
        int last_line;
        bool spread;
        bool at_right;
    };
    const Case cases[] = {{0, true, true}, {1, false, false}, {3, false, true}};
    constexpr double kInkSlack = 0.25 * 96;
    for (const Case& c : cases) {
        JustifyLook unspread;
        CQB_VemoObjectGroupText* text = add_justified(L"ab cd\nef gh", &unspread);
        ASSERT_TRUE(text);
        ASSERT_EQ(text->GetGlyphCount(), 11);
        run_justification([&](HWND d, JustifyDialog&) {
            justify_choose(d, JustifyDialog::kWidthMode, 0);
            SetWindowTextW(GetDlgItem(d, JustifyDialog::kWidth), L"5");
            justify_choose(d, JustifyDialog::kLastLine, c.last_line);
            justify_press(d, IDOK);
        });
        const JustifyLook look = justify_look_of(*text);
        SCOPED_TRACE(c.last_line);
        const double left = look.lefts[0];
        // The first line reaches the target in every mode.
        EXPECT_NEAR(look.rights[4] - left, 5.0 * 96, kInkSlack);
        const double last_width = look.rights[10] - look.lefts[6];
        const double unspread_width = unspread.rights[10] - unspread.lefts[6];
        if (c.spread) {
            EXPECT_GT(last_width, unspread_width + 1.0 * 96);
        } else {
            EXPECT_NEAR(last_width, unspread_width, 1e-6);
        }
        if (c.at_right) {
            EXPECT_NEAR(look.rights[10] - left, 5.0 * 96, kInkSlack);
        } else {
            EXPECT_NEAR(look.lefts[6] - left, unspread.lefts[6] - unspread.lefts[0], 1e-6);
        }
    }
}

}  // namespace
}  // namespace tarnix::test
