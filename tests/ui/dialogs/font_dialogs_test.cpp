// The Missing Font, Font Preview and Font Size dialogs run from their resources and driven with
// real clicks and typing: what each preselects, what each answers, and what reaches the texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/document/text_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/dialog_test_host.h"
#include "ui/dialogs/font_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr const wchar_t* kFontFiles[] = {
    L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    L"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    L"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};

std::wstring font_window_text(HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

class FontDialogs : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        saved_lists_ = g_font_lists;
        g_font_lists = &fonts_;
        saved_size_ = CurrentGlyphAttributes().size;
        workspace_ = std::make_unique<DialogTestHost>();
    }
    void TearDown() override {
        workspace_.reset();
        ui_.pump();
        CurrentGlyphAttributes().size = saved_size_;
        g_font_lists = saved_lists_;
        resources_.reset();
        DocumentTest::TearDown();
    }
    void add_named_fonts(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) {
            fonts_.availableFonts.push_back(std::make_unique<CQB_VemoFont>());
            fonts_.availableFonts.back()->faceName.Set(name);
        }
    }
    void add_file_fonts() {
        for (const wchar_t* file : kFontFiles) {
            fonts_.availableFonts.push_back(std::make_unique<CQB_VemoFont>());
            ASSERT_TRUE(fonts_.availableFonts.back()->CreateFromFile(CQB_FilePath(file))) << file;
        }
    }
    HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    std::wstring chosen(HWND list) {
        const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
        if (index < 0) {
            return {};
        }
        wchar_t text[256] = {};
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text));
        return text;
    }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoFontCache fonts_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
    double saved_size_ = 0;
    std::unique_ptr<DialogTestHost> workspace_;
};

TEST_F(FontDialogs, MissingFontPreselectsTheNextNameAndAnswersEachButton) {
    add_named_fonts({L"Arial", L"Helvetica Neue", L"Times New Roman"});
    struct Case {
        const wchar_t* missing;
        int button;
        const wchar_t* preselected;
        INT_PTR answer;
        const wchar_t* replacement;
    };
    const Case cases[] = {
        {L"Helvetica", CQB_VemoFontMissingDialog::kReplace, L"Helvetica Neue", 1,
         L"Helvetica Neue"},
        {L"Zapf", IDCANCEL, L"Arial", 2, L""},  // sorts after every font: the first stays
        {L"Helvetica Neue", IDABORT, L"Times New Roman", 7, L""},  // never the same name
        {L"arial", IDCANCEL, L"Arial", 2, L""},  // lower case sorts after every capital
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CQB_WString(c.missing).ToUtf8StdString()));
        CQB_VemoFontMissingDialog dialog(workspace_.get(), CQB_WString(c.missing));
        std::wstring shown;
        std::wstring selected;
        int count = 0;
        ui_.when_active([&](HWND active) {
            shown = font_window_text(item(active, CQB_VemoFontMissingDialog::kMissingName));
            HWND list = item(active, CQB_VemoFontMissingDialog::kFontList);
            selected = chosen(list);
            count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
            ui_.click(item(active, c.button));
        });
        EXPECT_EQ(dialog.Run(HWND()), c.answer);
        EXPECT_EQ(shown, c.missing);
        EXPECT_EQ(selected, c.preselected);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(std::wstring(dialog.Replacement().c_str()), c.replacement);
    }
}

TEST_F(FontDialogs, MissingFontsDroppedListStaysInsideTheWorkArea) {
    add_named_fonts({L"Arial"});
    CQB_VemoFontMissingDialog dialog(workspace_.get(), CQB_WString(L"Gone"));
    ui_.when_active([&](HWND active) {
        HWND list = item(active, CQB_VemoFontMissingDialog::kFontList);
        EXPECT_EQ(SendMessageW(list, CB_GETDROPPEDWIDTH, 0, 0),
                  CQB_VemoFontMissingDialog::kDroppedWidth);
        MONITORINFO info;
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(list, 1), &info));
        const int right = info.rcWork.right;
        HWND drop_down = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, right - 250, 10, 300, 100,
                                         HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(drop_down);
        SendMessageW(list, WM_CTLCOLORLISTBOX, 0, handle_param(drop_down));
        RECT r;
        GetWindowRect(drop_down, &r);
        EXPECT_EQ(r.left, right - 300) << "moved left by the 50 px past the edge";
        EXPECT_EQ(r.right - r.left, 300);
        DestroyWindow(drop_down);
        ui_.click(item(active, IDCANCEL));
    });
    EXPECT_EQ(dialog.Run(HWND()), 2);
}

TEST_F(FontDialogs, FontSizeTakesTheDocumentsUnitAndRefusesNothingOrZero) {
    struct Case {
        std::int32_t unit;
        const wchar_t* typed;
        bool accepted;
        double size;
    };
    const Case cases[] = {
        {CQB_VemoDocument::kMillimetres, L"12.7", true, 0.5},
        {CQB_VemoDocument::kCentimetres, L"2.54", true, 1.0},
        {CQB_VemoDocument::kInches, L"0.75", true, 0.75},
        {CQB_VemoDocument::kMillimetres, L"0", false, 0},
        {CQB_VemoDocument::kInches, L"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + CQB_WString(c.typed).ToUtf8StdString());
        workspace_->GetCurrentDocument()->units = c.unit;
        workspace_->sizes.clear();
        CurrentGlyphAttributes().size = 0.25;
        CQB_VemoFontSizeDialog dialog(workspace_.get());
        std::wstring first;
        bool still_open = false;
        ui_.run_steps({
            [&](HWND active) {
                HWND box = item(active, CQB_VemoFontSizeDialog::kSize);
                first = font_window_text(box);
                SetWindowTextW(box, c.typed);
                ui_.click(item(active, IDOK));
            },
            [&](HWND active) {
                still_open = IsWindowVisible(active) != FALSE;
                if (still_open) {
                    ui_.click(item(active, IDCANCEL));
                }
            },
        });
        const INT_PTR end = dialog.Run(HWND());
        wchar_t shown[32] = {};
        std::swprintf(shown, 32, L"%.3f", 0.25 * dialog.Factor());
        EXPECT_EQ(first.substr(0, first.find(L' ')), shown);
        EXPECT_EQ(end, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(still_open, !c.accepted);
        if (c.accepted) {
            ASSERT_EQ(workspace_->sizes.size(), 1u);
            EXPECT_NEAR(workspace_->sizes.front(), c.size, 1e-9);
            EXPECT_NEAR(CurrentGlyphAttributes().size, c.size, 1e-9);
        } else {
            EXPECT_TRUE(workspace_->sizes.empty());
            EXPECT_EQ(CurrentGlyphAttributes().size, 0.25);
        }
    }
}

TEST_F(FontDialogs, FontPreviewChangesTheFontOnlyWithOneSamplePicked) {
    add_file_fonts();
    CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
    CQB_VemoFont saved;
    saved.Assign(current.font);
    current.font.Assign(*fonts_.availableFonts.front());
    current.size = 0.5;
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, *fonts_.availableFonts.front(), U"Ab", 0.5);
    CQB_VemoObjectGroupText* typed = text.get();
    ASSERT_TRUE(workspace_->page().AddObject(text.release(), 0, nullptr));
    workspace_->page().selection.SelectExclusive(typed);
    ASSERT_NE(workspace_->page().selection.GetSingleText(), nullptr);

    struct Seen {
        int samples = -1;
        bool change_enabled_at_start = true;
        bool change_after_one = false;
        bool change_after_two = true;
        bool change_after_deselect = true;
    } seen;
    CQB_VemoFontPreviewDialog dialog(workspace_.get(), &workspace_->page().selection);
    CQB_VemoControlFontPreview& preview = dialog.Preview();
    auto change = [&](HWND active) { return item(active, CQB_VemoFontPreviewDialog::kChangeFont); };
    auto cell = [&](int column) {
        const CQB_VemoFontPreviewLayout& l = preview.Layout();
        return POINT{l.left_margin + column * (l.cell_width + l.column_gap) + 5, l.top_margin + 5};
    };
    ui_.run_steps({
        [&](HWND active) {
            seen.samples = preview.SampleCount();
            seen.change_enabled_at_start = IsWindowEnabled(change(active)) != FALSE;
            ui_.click(preview.GetHwnd(), cell(0));
        },
        [&](HWND active) {
            seen.change_after_one = IsWindowEnabled(change(active)) != FALSE;
            ui_.click(preview.GetHwnd(), cell(1));
        },
        [&](HWND active) {
            seen.change_after_two = IsWindowEnabled(change(active)) != FALSE;
            ui_.click(item(active, CQB_VemoFontPreviewDialog::kDeselectAll));
        },
        [&](HWND active) {
            seen.change_after_deselect = IsWindowEnabled(change(active)) != FALSE;
            EXPECT_TRUE(preview.Picked().empty());
            ui_.click(preview.GetHwnd(), cell(1));
        },
        [&](HWND active) { ui_.click(change(active)); },
    });
    EXPECT_EQ(dialog.Run(HWND()), IDOK);
    EXPECT_EQ(seen.samples, 3);
    EXPECT_FALSE(seen.change_enabled_at_start);
    EXPECT_TRUE(seen.change_after_one);
    EXPECT_FALSE(seen.change_after_two) << "two picked";
    EXPECT_FALSE(seen.change_after_deselect);
    ASSERT_EQ(workspace_->fonts_set.size(), 1u);
    EXPECT_EQ(workspace_->fonts_set.front().first, 1) << "the second font";
    EXPECT_EQ(workspace_->fonts_set.front().second, CQB_VemoFontPreviewDialog::kChangeFontFlags);
    current.font.Assign(saved);
}

TEST_F(FontDialogs, FontPreviewWithoutOneTextShowsNoSamplesAndCancels) {
    add_file_fonts();
    CQB_VemoFontPreviewDialog dialog(workspace_.get(), &workspace_->page().selection);
    int samples = -1;
    ui_.when_active([&](HWND active) {
        samples = dialog.Preview().SampleCount();
        ui_.click(item(active, IDCANCEL));
    });
    EXPECT_EQ(dialog.Run(HWND()), IDCANCEL);
    EXPECT_EQ(samples, 0);
    EXPECT_TRUE(workspace_->fonts_set.empty());
}

}  // namespace
}  // namespace tarnix::test
