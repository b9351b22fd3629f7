// Page Properties, Send Layer To Page and Guidelines run from the main window's commands over a
// real design, driven through their controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "core/settings/settings_services.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/data_list.h"
#include "document/mat/custom_mats.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/guide_lines.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "tests/support/test_cutter.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/pages/guidelines_dialog.h"
#include "ui/dialogs/pages/new_project_dialog.h"
#include "ui/dialogs/pages/page_dialog.h"
#include "ui/dialogs/pages/send_layer_dialog.h"
#include "ui/panels/properties/document_section.h"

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


// New Project runs from File > New Project over the main window's design list.
class NewProjectDialogs : public PageDialogs {
protected:
    NewProjectDialogs() : cutter_(CQB_VemoPropertiesSectionUI4Document::kSmallMatMaker, L"co",
                                  L"Cutter", {L"M0", L"M1", L"M2"}) {}
    void SetUp() override {
        PageDialogs::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        kept_edition_ = edition_kind;
        saved_catalog_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        customs_ = FindFreeCustomMatList();
        if (customs_ == nullptr) {
            customs_ = AddCustomMatList();
        }
        ASSERT_NE(customs_, nullptr);
        kept_customs_ = customs_->entries.size();
        customs_->entries.clear();
        const CQB_AppSettings& s = GetAppSettings();
        kept_xu_ = s.last_mat_xu;
        kept_yu_ = s.last_mat_yu;
        kept_orientation_ = s.last_mat_orientation;
        kept_units_ = s.last_mat_units;
        document_->SetMediaSizeThousandths(12000, 12000);
        document_->units = CQB_VemoDocument::kInches;
        document_->orientation = CQB_VemoDocument::kVertical;
    }
    void TearDown() override {
        if (customs_ != nullptr) {
            customs_->entries.clear();
        }
        DeleteCutterRegistries();
        core::settings_services().cutter_catalog = saved_catalog_;
        edition_kind = kept_edition_;
        CQB_AppSettings& s = GetAppSettings();
        s.last_mat_xu = kept_xu_;
        s.last_mat_yu = kept_yu_;
        s.last_mat_orientation = kept_orientation_;
        s.last_mat_units = kept_units_;
        PageDialogs::TearDown();
    }
    void make_small_mat_cutter(std::int32_t model) {
        CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
        if (user == nullptr) {
            user = CreateCutterRegistry(0);
        }
        if (!user->Contains(&cutter_)) {
            user->AddCutter(&cutter_);
        }
        cutter_.SetCurrentModel(model);
        user->SetCurrentCutter(&cutter_);
    }
    std::size_t open_count() { return test_document_list()->documents.size(); }
    // A list's choice as a person makes it: the row, then the list's change notice.
    void choose_row(HWND dialog, int id, int row) {
        SendMessageW(item(dialog, id), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     static_cast<LPARAM>(item(dialog, id).value));
    }
    // A value typed into W or H, then the field left.
    void type_size(HWND dialog, int id, const wchar_t* value) {
        SetWindowTextW(item(dialog, id), value);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                     static_cast<LPARAM>(item(dialog, id).value));
    }
    int selected(HWND dialog, int id) {
        return static_cast<int>(SendMessageW(item(dialog, id), CB_GETCURSEL, 0, 0));
    }
    // The number a size field shows, without its unit.
    std::string number(HWND dialog, int id) {
        const std::string shown = text(item(dialog, id));
        return shown.substr(0, shown.find(' '));
    }
    void run_new_project(std::function<void(HWND)> step) {
        ui_.run_steps({std::move(step)});
        window_->OnCommand(57600, nullptr);
    }

    using Dialog = CQB_VemoNewProjectDialog;
    TestCutter cutter_;
    CQB_VemoCustomMatList* customs_ = nullptr;
    std::size_t kept_customs_ = 0;
    std::int32_t kept_edition_ = 0;
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    std::int32_t kept_xu_ = 0;
    std::int32_t kept_yu_ = 0;
    bool kept_orientation_ = false;
    std::int32_t kept_units_ = 0;
};

TEST_F(NewProjectDialogs, TheUsualEditionListsSixSizesTheSeparatorTheCustomsAndCustomSize) {
    edition_kind = 0;
    const std::string separator(54, '-');
    const std::string standard = "12\" x 12\",12\" x 24\",24\" x 24\",8.5\" x 11\",A3 (29.7 x 42 cm),"
                                 "A4 (21 x 29.7 cm)," + separator;
    std::string without;
    run_new_project([&](HWND dialog) {
        without = combo_items(item(dialog, Dialog::kMatSize));
        ui_.click(item(dialog, IDCANCEL));
    });
    EXPECT_EQ(without, standard + ",Custom Size...");

    auto poster = std::make_unique<CQB_VemoCustomMatSize>();
    poster->name = CQB_WString(L"Poster");
    poster->unit = CQB_VemoCustomMatSize::kCentimetres;
    poster->width = 20000;
    poster->height = 10000;
    customs_->Append(std::move(poster));
    auto odd = std::make_unique<CQB_VemoCustomMatSize>();
    odd->name = CQB_WString(L"Odd");
    odd->unit = 7;
    odd->width = 5000;
    odd->height = 6000;
    customs_->Append(std::move(odd));
    std::string with;
    std::string orientations;
    std::string units;
    run_new_project([&](HWND dialog) {
        with = combo_items(item(dialog, Dialog::kMatSize));
        orientations = combo_items(item(dialog, Dialog::kOrientation));
        units = combo_items(item(dialog, Dialog::kUnits));
        ui_.click(item(dialog, IDCANCEL));
    });
    // An unknown unit code is shown in inches.
    EXPECT_EQ(with, standard + ",Poster (50.80 x 25.40 cm),Odd (5.00 x 6.00\"),Custom Size...");
    EXPECT_EQ(orientations, "Horizontal (Landscape),Vertical (Portrait)");
    EXPECT_EQ(units, "Inches,Mm,Cm");
}

TEST_F(NewProjectDialogs, OpensOnTheCurrentDesignsSize) {
    struct Case {
        std::int32_t w;  // the dialog's W and H, thousandths of an inch
        std::int32_t h;
        int row;
        const char* shown_w;
        const char* shown_h;
    };
    const Case cases[] = {
        {12000, 24000, 1, "12.00", "24.00"},
        {8500, 11000, 3, "8.50", "11.00"},
        {13000, 17000, 7, "13.00", "17.00"},  // no standard size: "Custom Size..."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown_h);
        ASSERT_TRUE(document_->SetMediaSizeThousandthsSwapped(c.w, c.h));
        int row = -1;
        std::string w;
        std::string h;
        std::string name;
        run_new_project([&](HWND dialog) {
            row = selected(dialog, Dialog::kMatSize);
            w = number(dialog, Dialog::kWidth);
            h = number(dialog, Dialog::kHeight);
            name = text(item(dialog, Dialog::kName));
            ui_.click(item(dialog, IDCANCEL));
        });
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(w, c.shown_w);
        EXPECT_EQ(h, c.shown_h);
        EXPECT_EQ(name.rfind("Untitled-", 0), 0u) << name;
    }
}

TEST_F(NewProjectDialogs, ARememberedCustomSizeOfTheCurrentSizeIsPreselected) {
    auto banner = std::make_unique<CQB_VemoCustomMatSize>();
    banner->name = CQB_WString(L"Banner");
    banner->width = 9000;
    banner->height = 30000;
    customs_->Append(std::move(banner));
    GetAppSettings().last_mat_custom = CQB_WString(L"BANNER");
    ASSERT_TRUE(document_->SetMediaSizeThousandthsSwapped(9000, 30000));
    int row = -1;
    run_new_project([&](HWND dialog) {
        row = selected(dialog, Dialog::kMatSize);
        ui_.click(item(dialog, IDCANCEL));
    });
    EXPECT_EQ(row, 7);
}

TEST_F(NewProjectDialogs, TypingAWidthPicksCustomSizeAndOkMakesThatWideADesign) {
    int row = -1;
    std::string shown;
    CQB_VemoDocument* before = document_;
    run_new_project([&](HWND dialog) {
        SetWindowTextW(item(dialog, Dialog::kName), L"Wide");
        type_size(dialog, Dialog::kWidth, L"30");
        row = selected(dialog, Dialog::kMatSize);
        shown = number(dialog, Dialog::kWidth);
        ui_.click(item(dialog, IDOK));
    });
    EXPECT_EQ(row, 7);
    EXPECT_EQ(shown, "30.000");
    ASSERT_EQ(open_count(), 2u);
    CQB_VemoDocument* made = test_document_list()->GetCurrentDocument();
    ASSERT_NE(made, before);
    EXPECT_EQ(made->title.ToUtf8StdString(), "Wide");
    // W is the side the mat rows keep as the height.
    EXPECT_EQ(made->mat_height, 30000);
    EXPECT_EQ(made->mat_width, 12000);
}

TEST_F(NewProjectDialogs, ACustomSizeOutOfRangeShowsTheRangeAndStaysOpen) {
    bool still_open = false;
    ui_.run_steps({
        [&](HWND dialog) {
            choose_row(dialog, Dialog::kMatSize, 7);
            type_size(dialog, Dialog::kWidth, L"0.5");
            answers_.answer({IDOK});
            ui_.click(item(dialog, IDOK));
        },
        [&](HWND dialog) {
            still_open = IsWindowVisible(dialog) != FALSE;
            ui_.click(item(dialog, IDCANCEL));
        },
    });
    window_->OnCommand(57600, nullptr);
    EXPECT_TRUE(still_open);
    ASSERT_EQ(answers_.seen.size(), 1u);
    EXPECT_EQ(answers_.seen[0].caption, "Invalid Input");
    EXPECT_EQ(answers_.seen[0].text, "The mat size must be between 1.0 and 1200.0 ");
    EXPECT_EQ(open_count(), 1u);
}

TEST_F(NewProjectDialogs, UnitsConvertTheFieldsAndTheSeparatorMakesATwelveInchSquare) {
    ASSERT_TRUE(document_->SetMediaSizeThousandthsSwapped(12000, 24000));
    std::string mm_w;
    std::string mm_h;
    std::string square_w;
    run_new_project([&](HWND dialog) {
        choose_row(dialog, Dialog::kUnits, 1);
        mm_w = number(dialog, Dialog::kWidth);
        mm_h = number(dialog, Dialog::kHeight);
        choose_row(dialog, Dialog::kUnits, 0);
        choose_row(dialog, Dialog::kMatSize, 6);
        square_w = number(dialog, Dialog::kHeight);
        choose_row(dialog, Dialog::kOrientation, 0);
        ui_.click(item(dialog, IDOK));
    });
    EXPECT_EQ(mm_w, "304.80");
    EXPECT_EQ(mm_h, "609.60");
    EXPECT_EQ(square_w, "12.00");
    CQB_VemoDocument* made = test_document_list()->GetCurrentDocument();
    ASSERT_NE(made, document_);
    EXPECT_EQ(made->mat_width, 12000);
    EXPECT_EQ(made->mat_height, 12000);
    EXPECT_EQ(made->units, CQB_VemoDocument::kInches);
    EXPECT_EQ(made->orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(made->title.ToUtf8StdString().rfind("Untitled-", 0), 0u);
    EXPECT_FALSE(made->title.Equals(document_->title.c_str(), false));
    const CQB_AppSettings& s = GetAppSettings();
    EXPECT_EQ(s.last_mat_xu, 1200);
    EXPECT_EQ(s.last_mat_yu, 1200);
    EXPECT_TRUE(s.last_mat_orientation);
    EXPECT_EQ(s.last_mat_units, 0);
}

TEST_F(NewProjectDialogs, TheSmallMatMakerOffersOnlyItsOwnMat) {
    edition_kind = 5;
    struct Case {
        std::int32_t variant;
        const char* first;
        std::int32_t mat_width;
        std::int32_t mat_height;
    };
    const Case cases[] = {{1, "7.5\"x10.5\"", 10500, 7500}, {0, "8\"x10\"", 10000, 8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        make_small_mat_cutter(c.variant);
        std::string rows;
        int row = -1;
        run_new_project([&](HWND dialog) {
            rows = combo_items(item(dialog, Dialog::kMatSize));
            row = selected(dialog, Dialog::kMatSize);
            ui_.click(item(dialog, IDOK));
        });
        EXPECT_EQ(rows, std::string(c.first) + "," + std::string(54, '-') + ",Custom Size...");
        EXPECT_EQ(row, 0);
        CQB_VemoDocument* made = test_document_list()->GetCurrentDocument();
        EXPECT_EQ(made->mat_width, c.mat_width);
        EXPECT_EQ(made->mat_height, c.mat_height);
    }
}

TEST_F(NewProjectDialogs, CancelAndTheCloseBoxHandNothingOverAndRemoveTheUndoFolder) {
    struct NewProjectTestHost : CQB_VemoNewProjectHost {
        std::unique_ptr<CQB_VemoDocument> MakeProjectDocument() override {
            return CQB_VemoWorkspaceUI::MakeNewDocument();
        }
        CQB_VemoDataList* OpenDocuments() override { return test_document_list(); }
        void SaveCurrentView() override {}
        void SetUpNewDocument() override {}
    };
    for (const bool close_box : {false, true}) {
        SCOPED_TRACE(close_box);
        CQB_VemoNewProjectDialog dialog(std::make_unique<NewProjectTestHost>());
        ASSERT_NE(dialog.GetDocument(), nullptr);
        const std::filesystem::path folder =
            dialog.GetDocument()->GetUndoManager().GetFolder().GetPathUtf8();
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        ui_.run_steps({[&](HWND hwnd) {
            if (close_box) {
                SendMessageW(hwnd, WM_CLOSE, 0, 0);
            } else {
                ui_.click(item(hwnd, IDCANCEL));
            }
        }});
        EXPECT_EQ(dialog.Run(window_->GetHwnd()), IDCANCEL);
        EXPECT_EQ(dialog.GetDocument(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(folder));
        EXPECT_EQ(open_count(), 1u);
        EXPECT_EQ(test_document_list()->GetCurrentDocument(), document_);
    }
}

}  // namespace
}  // namespace tarnix::test
