// Project Info: the notes stored on OK (cut to their limits) and not on the close box, the
// statistics tables with their order and totals, and results computed once per page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/objects/shape_object.h"
#include "document/text/font.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/project/project_info_dialog.h"
#include "ui/panels/properties/prop_side_bar.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Cells = std::vector<std::wstring>;

CQB_Color info_rgb(double r, double g, double b) {
    CQB_Color color;
    color.SetRgb(r, g, b);
    return color;
}

TEST(ProjectStats, ColorRowsFollowThePackedValueAndCountShapes) {
    CQB_VemoColorCountMap counts;
    for (int i = 0; i < 3; ++i) {
        counts.AddColor(info_rgb(1, 0, 0));
    }
    counts.AddColor(info_rgb(0, 0, 1));
    const tarnix::ui::StatsTable table = tarnix::ui::color_table(counts);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].cells, (Cells{L"FF 00 00", L"3"})) << "packed 255 before 16711680";
    EXPECT_EQ(table.rows[1].cells, (Cells{L"00 00 FF", L"1"}));
    EXPECT_EQ(table.rows[1].image, 1);
    EXPECT_EQ(table.swatches, (std::vector<std::uint32_t>{0x0000FF, 0xFF0000}));
    EXPECT_EQ(table.total, 2);
}

TEST(ProjectStats, StoneRowsGoBySizeWithinAColourAndTotalTheStones) {
    CQB_VemoStoneCount stones;
    AddStones(stones, 0x00FF00, 3.2, 40);
    AddStones(stones, 0x00FF00, 2.0, 25);
    AddStones(stones, 0x000001, 2.0, 5);
    const tarnix::ui::StatsTable table = tarnix::ui::stone_table(stones);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].cells, (Cells{L"01 00 00", L"2.00 mm", L"5"}));
    EXPECT_EQ(table.rows[1].cells, (Cells{L"00 FF 00", L"2.00 mm", L"25"}));
    EXPECT_EQ(table.rows[2].cells, (Cells{L"00 FF 00", L"3.20 mm", L"40"}));
    EXPECT_EQ(table.rows[2].image, 1) << "one swatch per colour";
    EXPECT_EQ(table.swatches.size(), 2u);
    EXPECT_EQ(table.total, 70);
}

TEST(ProjectStats, FontRowsGoByNameAndShowAtMost127CharactersOfIt) {
    CQB_VemoFont sans;
    sans.faceName = CQB_WString(L"Sans");
    CQB_VemoFont serif;
    serif.faceName = CQB_WString(L"Serif");
    CQB_VemoFont lower;
    lower.faceName = CQB_WString(L"sans");
    CQB_VemoFont wide;
    const std::wstring long_name(130, L'W');
    wide.faceName = CQB_WString(long_name.c_str());
    CQB_VemoFontUsageList fonts;
    for (const CQB_VemoFont* font : {&serif, &sans, &lower, &sans, &wide}) {
        fonts.AddFont(font);
    }
    const tarnix::ui::StatsTable table = tarnix::ui::font_table(fonts);
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].cells, (Cells{L"Sans", L"2"}));
    EXPECT_EQ(table.rows[1].cells, (Cells{L"Serif", L"1"}));
    EXPECT_EQ(table.rows[2].cells, (Cells{long_name.substr(0, 127), L"1"}));
    EXPECT_EQ(table.rows[3].cells, (Cells{L"sans", L"1"})) << "case-sensitive, by code unit";
    EXPECT_EQ(table.rows[0].image, -1);
    EXPECT_EQ(table.total, 4);
}

TEST(ProjectStats, EachPageIsCountedOnceWhateverTheScopesChosen) {
    CQB_VemoPage* first = reinterpret_cast<CQB_VemoPage*>(0x10);
    CQB_VemoPage* second = reinterpret_cast<CQB_VemoPage*>(0x20);
    std::vector<CQB_VemoPage*> counted;
    tarnix::ui::PageResultCache<int> cache(
        [&](CQB_VemoPage* page, int* out) {
            counted.push_back(page);
            *out = page == first ? 1 : 10;
        },
        [](int* into, const int& from) { *into += from; });
    cache.Reset({first, second});
    EXPECT_EQ(*cache.ForPage(first), 1);
    EXPECT_EQ(cache.AllPages(), 11);
    EXPECT_EQ(*cache.ForPage(first), 1);
    EXPECT_EQ(cache.AllPages(), 11);
    EXPECT_EQ(counted, (std::vector<CQB_VemoPage*>{first, second}));
    EXPECT_EQ(cache.ForPage(nullptr), nullptr);
}

class ProjectInfoDialogTest : public MainWindowTest {
protected:
    CQB_VemoPage& page() { return *document_->current_page; }
    void add_shape(std::uint32_t fill_type, const CQB_Color& color) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(0, 0, 10, 10);
        shape->fill_type = fill_type;
        shape->fill_color = color;
        shape->RefreshGeometry(0);
        ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
    }
    static Cells row_of(HWND list, int row, int columns) {
        Cells cells;
        for (int column = 0; column < columns; ++column) {
            wchar_t text[256] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 256;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&item));
            cells.push_back(text);
        }
        return cells;
    }
    void click_tab(HWND tab, int index) {
        RECT r{};
        SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        ui_.click(tab, POINT{r.left + 4, r.top + 4});
    }
    static CQB_VemoProjectInfoDialog* dialog_of(HWND window) {
        return dynamic_cast<CQB_VemoProjectInfoDialog*>(CQB_Dialog::FromHandle(window));
    }
};

TEST_F(ProjectInfoDialogTest, OkStoresTheNotesCutToTheirLimits) {
    document_->project_info.author = CQB_WString(L"Ann");
    const std::wstring long_title(600, L'T');
    const std::wstring long_notes(1100, L'n');
    std::wstring shown_author;
    ui_.run_steps({[&](HWND dialog) {
        CQB_VemoProjectInfoDialog* shown = dialog_of(dialog);
        ASSERT_NE(shown, nullptr);
        HWND notes = shown->Notes().GetHwnd();
        shown_author = window_text(GetDlgItem(notes, CQB_VemoProjectInfoPane_Notes::kAuthor));
        SetWindowTextW(GetDlgItem(notes, CQB_VemoProjectInfoPane_Notes::kTitle),
                       long_title.c_str());
        SetWindowTextW(GetDlgItem(notes, CQB_VemoProjectInfoPane_Notes::kNotes),
                       long_notes.c_str());
        ui_.click(GetDlgItem(dialog, IDOK));
    }});
    window_->OnCommand(33144, nullptr);
    EXPECT_EQ(shown_author, L"Ann");
    EXPECT_EQ(std::wstring(document_->project_info.title.c_str()), long_title.substr(0, 511));
    EXPECT_EQ(std::wstring(document_->project_info.notes.c_str()), long_notes.substr(0, 1023));
    EXPECT_EQ(std::wstring(document_->project_info.author.c_str()), L"Ann");
    EXPECT_EQ(document_->GetUndoManager().GetCount(), 0u) << "no undo step";
}

TEST_F(ProjectInfoDialogTest, TheCloseBoxKeepsTheNotesAsTheyWere) {
    document_->project_info.title = CQB_WString(L"Kept");
    ui_.run_steps({[&](HWND dialog) {
        HWND notes = dialog_of(dialog)->Notes().GetHwnd();
        SetWindowTextW(GetDlgItem(notes, CQB_VemoProjectInfoPane_Notes::kTitle), L"Changed");
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    }});
    window_->OnCommand(33144, nullptr);
    EXPECT_EQ(std::wstring(document_->project_info.title.c_str()), L"Kept");
}

TEST_F(ProjectInfoDialogTest, TheColorsTabCountsFilledShapesOfThePageOrOfAllPages) {
    for (int i = 0; i < 3; ++i) {
        add_shape(kFillColor, info_rgb(1, 0, 0));
    }
    add_shape(kFillColor, info_rgb(0, 0, 1));
    add_shape(kFillNone, info_rgb(0, 1, 0));
    add_shape(kFillPattern, info_rgb(0, 1, 0));
    page().name = CQB_WString(L"Front");
    document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
    CQB_VemoPage* back = document_->pages.back().get();
    back->name = CQB_WString(L"Back");
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(0, 0, 10, 10);
    shape->fill_color = info_rgb(1, 0, 0);
    ASSERT_TRUE(back->AddObject(shape.release(), 0, nullptr));

    struct Seen {
        bool colors_shown = false, notes_hidden = false;
        int scope = -1;
        std::vector<Cells> page_rows, all_rows;
        std::wstring page_total, all_total;
        std::vector<std::wstring> scopes;
    } seen;
    HWND pane = HWND();
    HWND list = HWND();
    ui_.run_steps({
        [&](HWND dialog) {
            CQB_VemoProjectInfoDialog* shown = dialog_of(dialog);
            ASSERT_NE(shown, nullptr);
            pane = shown->Colors().GetHwnd();
            list = GetDlgItem(pane, CQB_VemoProjectInfoPane_Colors::kTable);
            click_tab(shown->TabControl().GetHwnd(), CQB_VemoProjectInfoDialog::kColorsTab);
        },
        [&](HWND dialog) {
            CQB_VemoProjectInfoDialog* shown = dialog_of(dialog);
            seen.colors_shown = IsWindowVisible(pane) != FALSE;
            seen.notes_hidden = IsWindowVisible(shown->Notes().GetHwnd()) == FALSE;
            CQB_ControlDropList& scope = shown->Colors().ScopeList();
            seen.scope = scope.GetSelection();
            for (int i = 0; i < scope.GetCount(); ++i) {
                seen.scopes.push_back(scope.GetItemText(i));
            }
            const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
            for (int row = 0; row < rows; ++row) {
                seen.page_rows.push_back(row_of(list, row, 2));
            }
            seen.page_total = window_text(GetDlgItem(pane, CQB_VemoProjectInfoPane_Colors::kTotal));
            // "All Pages", as a choice in the list.
            scope.SetSelection(0);
            SendMessageW(pane, WM_COMMAND,
                         MAKEWPARAM(CQB_VemoProjectInfoPane_Colors::kScope, CBN_SELCHANGE),
                         handle_param(scope.GetHwnd()));
            const int all_rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
            for (int row = 0; row < all_rows; ++row) {
                seen.all_rows.push_back(row_of(list, row, 2));
            }
            seen.all_total = window_text(GetDlgItem(pane, CQB_VemoProjectInfoPane_Colors::kTotal));
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    window_->OnCommand(33144, nullptr);
    EXPECT_TRUE(seen.colors_shown);
    EXPECT_TRUE(seen.notes_hidden);
    EXPECT_EQ(seen.scopes, (std::vector<std::wstring>{L"All Pages", L"Front", L"Back"}));
    EXPECT_EQ(seen.scope, 1) << "the current page";
    EXPECT_EQ(seen.page_rows, (std::vector<Cells>{{L"FF 00 00", L"3"}, {L"00 00 FF", L"1"}}));
    EXPECT_EQ(seen.page_total, L"2");
    EXPECT_EQ(seen.all_rows, (std::vector<Cells>{{L"FF 00 00", L"4"}, {L"00 00 FF", L"1"}}));
    EXPECT_EQ(seen.all_total, L"2");
}

}  // namespace
}  // namespace tarnix::test
