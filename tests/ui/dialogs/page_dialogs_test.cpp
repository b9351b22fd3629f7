// Page Properties, Send Layer To Page and Guidelines run from the main window's commands over a
// real design, driven through their controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/guide_lines.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/pages/guidelines_dialog.h"
#include "ui/dialogs/pages/page_dialog.h"
#include "ui/dialogs/pages/send_layer_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class PageDialogs : public MainWindowTest {
protected:
    HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    std::string text(HWND control) {
        return CQB_WString(window_text(control).c_str()).ToUtf8StdString();
    }
    std::string combo_items(HWND combo) {
        std::string out;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t entry[128] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(entry));
            out += (i ? "," : "") + CQB_WString(entry).ToUtf8StdString();
        }
        return out;
    }
    std::size_t steps() { return document_->GetUndoManager().GetCount(); }
    std::string last_step() {
        return document_->GetUndoManager().GetAction(steps() - 1)->name.ToUtf8StdString();
    }
    CQB_VemoPage* add_page(const wchar_t* name) {
        document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
        document_->pages.back()->name = CQB_WString(name);
        return document_->pages.back().get();
    }
    CQB_VemoObject* add_square(CQB_VemoPage& page, const wchar_t* name) {
        auto square = std::make_unique<CQB_VemoObjectShape>();
        square->path_list.AddRectangle(96, 96, 192, 192);
        square->RefreshGeometry(0);
        square->name = CQB_WString(name);
        CQB_VemoObject* raw = square.get();
        EXPECT_TRUE(page.AddObject(square.release(), 0, nullptr));
        return raw;
    }
    std::vector<std::string> leaf_names(CQB_VemoPage& page) {
        std::vector<std::string> out;
        std::function<void(const CQB_VemoObject&)> walk = [&](const CQB_VemoObject& object) {
            if (object.children.empty() && object.parent != nullptr) {
                out.push_back(object.name.ToUtf8StdString());
            }
            for (const auto& child : object.children) {
                walk(*child);
            }
        };
        walk(*page.GetRoot());
        return out;
    }

    MessageBoxAnswers answers_{ui_};
};

TEST_F(PageDialogs, AddPageProposesTheNextNameAndAddsOneUndoableWhitePage) {
    document_->pages[0]->name = CQB_WString(L"First");
    std::string proposed;
    ui_.run_steps({[&](HWND dialog) {
        proposed = text(item(dialog, CQB_VemoPageDialog::kName));
        ui_.click(item(dialog, IDOK));
    }});
    window_->OnCommand(32863, nullptr);
    EXPECT_EQ(proposed, "Page 2");
    ASSERT_EQ(document_->pages.size(), 2u);
    CQB_VemoPage* added = document_->pages[1].get();
    EXPECT_EQ(document_->current_page, added);
    EXPECT_EQ(added->name.ToUtf8StdString(), "Page 2");
    EXPECT_TRUE(added->color.IsEqual(CQB_Color::FromColorRef(0xFFFFFF)));
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Add Page");
    window_->OnEditUndo();
    EXPECT_EQ(document_->pages.size(), 1u);
}

TEST_F(PageDialogs, RenamingIsNoUndoStepAndAnEmptyNameKeepsTheDialogOpen) {
    document_->pages[0]->name = CQB_WString(L"First");
    // The same name: nothing changes.
    ui_.run_steps({[&](HWND dialog) { ui_.click(item(dialog, IDOK)); }});
    window_->OnCommand(32865, nullptr);
    EXPECT_FALSE(document_->IsModified());

    // An empty name shows the error and stays; then a new name is taken outside the history.
    bool still_open = false;
    ui_.run_steps({
        [&](HWND dialog) {
            SetWindowTextW(item(dialog, CQB_VemoPageDialog::kName), L"");
            // Armed here: the dialog's own label would pass for a message box's text.
            answers_.answer({IDOK});
            ui_.click(item(dialog, IDOK));
        },
        [&](HWND dialog) {
            still_open = IsWindowVisible(dialog) != FALSE;
            SetWindowTextW(item(dialog, CQB_VemoPageDialog::kName), L"Renamed");
            ui_.click(item(dialog, IDOK));
        },
    });
    window_->OnCommand(32865, nullptr);
    EXPECT_TRUE(still_open);
    ASSERT_EQ(answers_.seen.size(), 1u);
    EXPECT_EQ(answers_.seen[0].text, "Please enter a Name for the page.");
    EXPECT_EQ(document_->pages[0]->name.ToUtf8StdString(), "Renamed");
    EXPECT_EQ(steps(), 0u);
    EXPECT_TRUE(document_->IsModified()) << "a rename must still be saved";
}

TEST_F(PageDialogs, SendLayerListsTheOtherPagesAndMovesTheSelectionAsOneStep) {
    document_->pages[0]->name = CQB_WString(L"A");
    CQB_VemoPage* b = add_page(L"B");
    CQB_VemoPage* c = add_page(L"C");
    document_->current_page = b;
    CQB_VemoObject* one = add_square(*b, L"Layer 1");
    add_square(*b, L"Layer 2");
    b->selection.Add(one, false, true);

    std::string label;
    std::string pages;
    ui_.run_steps({[&](HWND dialog) {
        label = text(item(dialog, CQB_VemoSendLayerDialog::kLayerName));
        pages = combo_items(item(dialog, CQB_VemoSendLayerDialog::kPageList));
        SendMessageW(item(dialog, CQB_VemoSendLayerDialog::kPageList), CB_SETCURSEL, 1, 0);
        ui_.click(item(dialog, IDOK));
    }});
    window_->OnCommand(32949, nullptr);
    EXPECT_EQ(label, "Layer 1");
    EXPECT_EQ(pages, "A,C");
    EXPECT_EQ(leaf_names(*c), std::vector<std::string>{"Layer 1 (0)"});
    EXPECT_EQ(leaf_names(*b), std::vector<std::string>{"Layer 2"});
    EXPECT_EQ(c->selection.objects.size(), 1u);
    EXPECT_EQ(document_->current_page, b);
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Send layer to page");
    window_->OnEditUndo();
    EXPECT_TRUE(leaf_names(*c).empty());
    EXPECT_EQ(leaf_names(*b), (std::vector<std::string>{"Layer 1", "Layer 2"}));
}

TEST_F(PageDialogs, SendLayerWithTwoSelectedShowsDashesAndCancelOrNothingSelectedSendsNothing) {
    CQB_VemoPage* a = document_->pages[0].get();
    CQB_VemoPage* b = add_page(L"B");
    b->selection.Clear();
    CQB_VemoObject* one = add_square(*a, L"One");
    CQB_VemoObject* two = add_square(*a, L"Two");
    a->selection.Add(one, false, true);
    a->selection.Add(two, false, true);
    std::string label;
    ui_.run_steps({[&](HWND dialog) {
        label = text(item(dialog, CQB_VemoSendLayerDialog::kLayerName));
        ui_.click(item(dialog, IDCANCEL));
    }});
    window_->OnCommand(32949, nullptr);
    EXPECT_EQ(label, "-----");
    EXPECT_TRUE(leaf_names(*b).empty());
    EXPECT_EQ(steps(), 0u);

    ui_.run_steps({[&](HWND dialog) { ui_.click(item(dialog, IDOK)); }});
    window_->OnCommand(32949, nullptr);
    EXPECT_EQ(leaf_names(*b).size(), 2u);
    EXPECT_TRUE(leaf_names(*a).empty());

    a->selection.Clear();
    ui_.run_steps({[&](HWND dialog) { ui_.click(item(dialog, IDOK)); }});
    window_->OnCommand(32949, nullptr);
    EXPECT_EQ(steps(), 1u) << "nothing selected sends nothing";
}

class GuidelinesDialogTest : public PageDialogs {
protected:
    CQB_VemoGuidelineList& guides() { return *document_->current_page->guides; }
    std::string rows(HWND list) {
        std::string out;
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t row[128] = {};
            LVITEMW cell{};
            cell.iSubItem = 0;
            cell.pszText = row;
            cell.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&cell));
            out += (i ? "|" : "") + CQB_WString(row).ToUtf8StdString();
        }
        return out;
    }
    void set_line(HWND dialog, int type, const wchar_t* x, const wchar_t* y) {
        SendMessageW(item(dialog, CQB_VemoGuidelinesDialog::kType), CB_SETCURSEL,
                     static_cast<WPARAM>(type), 0);
        SetWindowTextW(item(dialog, CQB_VemoGuidelinesDialog::kX), x);
        SetWindowTextW(item(dialog, CQB_VemoGuidelinesDialog::kY), y);
    }
};

TEST_F(GuidelinesDialogTest, AddedLinesAreStoredInInchesAndShownInTheDocumentsUnit) {
    document_->units = CQB_VemoDocument::kMillimetres;
    std::string horizontal;
    std::string vertical;
    ui_.run_steps({
        [&](HWND dialog) {
            set_line(dialog, 0, L"25.4", L"50.8");
            ui_.click(item(dialog, CQB_VemoGuidelinesDialog::kAdd));
        },
        [&](HWND dialog) {
            // The same line again is refused; as a vertical one it is taken.
            ui_.click(item(dialog, CQB_VemoGuidelinesDialog::kAdd));
        },
        [&](HWND dialog) {
            set_line(dialog, 1, L"25.4", L"50.8");
            ui_.click(item(dialog, CQB_VemoGuidelinesDialog::kAdd));
        },
        [&](HWND dialog) {
            horizontal = rows(item(dialog, CQB_VemoGuidelinesDialog::kHorizontalList));
            vertical = rows(item(dialog, CQB_VemoGuidelinesDialog::kVerticalList));
            ui_.click(item(dialog, IDOK));
        },
    });
    window_->OnCommand(33597, nullptr);
    EXPECT_EQ(horizontal, "25.400, 50.800");
    EXPECT_EQ(vertical, "25.400, 50.800");
    ASSERT_EQ(guides().horizontal.size(), 1u);
    EXPECT_DOUBLE_EQ(guides().horizontal[0]->x, 1.0);
    EXPECT_DOUBLE_EQ(guides().horizontal[0]->y, 2.0);
    EXPECT_EQ(guides().vertical.size(), 1u);
    EXPECT_EQ(steps(), 0u) << "not undoable";
    EXPECT_TRUE(document_->IsModified()) << "closing keeps the changes, so they are to be saved";

    document_->units = CQB_VemoDocument::kInches;
    ui_.run_steps({[&](HWND dialog) {
        horizontal = rows(item(dialog, CQB_VemoGuidelinesDialog::kHorizontalList));
        ui_.click(item(dialog, IDOK));
    }});
    window_->OnCommand(33597, nullptr);
    EXPECT_EQ(horizontal, "1.000, 2.000");
}

TEST_F(GuidelinesDialogTest, ModifyMovesAChangedTypeToTheOtherListAndRemoveAllClearsThePick) {
    document_->units = CQB_VemoDocument::kInches;
    for (double at : {1.0, 2.0}) {
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->x = line->y = at;
        ASSERT_TRUE(guides().Add(line));
    }
    CQB_VemoGuidelinesDialog dialog(*window_, document_->current_page);
    bool modify_enabled = true;
    bool modify_after_remove_all = true;
    ui_.run_steps({
        [&](HWND active) {
            // Modify without a pick does nothing.
            modify_enabled = IsWindowEnabled(item(active, CQB_VemoGuidelinesDialog::kModify));
            dialog.OnCommand(CQB_VemoGuidelinesDialog::kModify, nullptr);
            LVITEMW state{};
            state.state = state.stateMask = LVIS_SELECTED;
            SendMessageW(item(active, CQB_VemoGuidelinesDialog::kHorizontalList),
                         LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
            dialog.Pick(CQB_VemoGuidelinesDialog::kHorizontalList);
            SendMessageW(item(active, CQB_VemoGuidelinesDialog::kType), CB_SETCURSEL, 1, 0);
            dialog.OnCommand(CQB_VemoGuidelinesDialog::kModify, nullptr);
        },
        [&](HWND active) {
            EXPECT_EQ(rows(item(active, CQB_VemoGuidelinesDialog::kHorizontalList)),
                      "2.000, 2.000");
            EXPECT_EQ(rows(item(active, CQB_VemoGuidelinesDialog::kVerticalList)),
                      "1.000, 1.000");
            ASSERT_NE(dialog.Picked(), nullptr);
            EXPECT_EQ(dialog.Picked()->orientation, 1);
            // The pick is vertical; removing every horizontal line clears it all the same.
            dialog.OnCommand(CQB_VemoGuidelinesDialog::kRemoveAllHorizontal, nullptr);
            modify_after_remove_all =
                IsWindowEnabled(item(active, CQB_VemoGuidelinesDialog::kModify));
            ui_.click(item(active, IDOK));
        },
    });
    dialog.Run(window_->GetWindowHandle());
    EXPECT_FALSE(modify_enabled);
    EXPECT_FALSE(modify_after_remove_all);
    EXPECT_EQ(dialog.Picked(), nullptr);
    EXPECT_TRUE(guides().horizontal.empty());
    EXPECT_EQ(guides().vertical.size(), 1u);
}

}  // namespace
}  // namespace tarnix::test
