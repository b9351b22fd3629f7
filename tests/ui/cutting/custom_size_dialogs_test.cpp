// The Cutter menu's custom size dialogs through their commands in the main window: the mat size
// dialog's units, limits and named presets with the menu they fill, and the material size
// dialog's range.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/ui/main_window_test.h"
#include "ui/cutting/dialogs/custom_size_dialogs.h"
#include "ui/mainwindow/mat_menus.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using MatDialog = CQB_VemoCustomMatSizeDialog;

std::unique_ptr<CQB_VemoCustomMatSize> preset(const wchar_t* name, std::int32_t width,
                                              std::int32_t height, std::int32_t unit) {
    auto entry = std::make_unique<CQB_VemoCustomMatSize>();
    entry->name.Set(name);
    entry->width = width;
    entry->height = height;
    entry->unit = unit;
    return entry;
}

class CustomSizeDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        if (FindFreeCustomMatList() == nullptr) {
            AddCustomMatList();
        }
        customs_ = FindFreeCustomMatList();
        ASSERT_NE(customs_, nullptr);
        document_->orientation = CQB_VemoDocument::kHorizontal;
        ASSERT_TRUE(document_->SetMediaSizeThousandths(12000, 12000));
    }
    void TearDown() override {
        ClearCustomMatLists();
        MainWindowTest::TearDown();
    }

    bool command(unsigned id) { return window_->OnCommand(static_cast<int>(id), nullptr); }
    // The next message box: its text is kept, `button` answers it, then `then` runs once the
    // dialog under it waits again.
    void answer_box(int button, std::function<void()> then = {}) {
        ui_.when_active([this, button, then](HWND box) {
            boxes_.push_back(window_text(box) + L": " + message_box_text(box));
            SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
            if (then) {
                ui_.when_idle(then);
            }
        });
    }
    static std::wstring text_of(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }
    static void set_text(HWND dialog, int item, const wchar_t* text) {
        SetWindowTextW(GetDlgItem(dialog, item), text);
    }
    static void choose_unit(HWND dialog, int unit) {
        const HWND list = GetDlgItem(dialog, MatDialog::kUnit);
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(unit), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(MatDialog::kUnit, CBN_SELCHANGE),
                     handle_param(list));
    }
    static int rows(HWND dialog) {
        return static_cast<int>(
            SendMessageW(GetDlgItem(dialog, MatDialog::kList), LVM_GETITEMCOUNT, 0, 0));
    }
    void click(HWND dialog, int item) { ui_.click(GetDlgItem(dialog, item)); }
    // The custom items of the Mat Size menu, by label.
    std::vector<std::wstring> custom_items() const {
        std::vector<std::wstring> names;
        HMENU menu = window_->GetMenuObject(kMatSizeMenuObject)->GetHandle();
        for (unsigned id = ui::kFirstCustomMatItem;; ++id) {
            wchar_t text[64] = {};
            if (GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND) <= 0) {
                return names;
            }
            names.emplace_back(text);
        }
    }

    CQB_VemoCustomMatList* customs_ = nullptr;
    std::vector<std::wstring> boxes_;
};

TEST_F(CustomSizeDialogs, ValuesTurnIntoThousandthsAndRowsByTheirUnit) {
    struct Case {
        double value;
        int unit;
        std::int32_t thousandths;
    };
    for (const Case& c : {Case{0.9995, ui::kMatInches, 999}, Case{25.4, ui::kMatMillimetres, 1000},
                          Case{25, ui::kMatMillimetres, 984}, Case{30.48, ui::kMatCentimetres, 12000},
                          Case{0, ui::kMatInches, 0}}) {
        EXPECT_EQ(ui::ThousandthsOf(c.value, c.unit), c.thousandths) << c.value;
    }
    EXPECT_EQ(ui::CustomMatRow(*preset(L"Odd", 12000, 6000, 5)), L"Odd (12.00 x 6.00 inch)");
    EXPECT_EQ(ui::CustomMatRow(*preset(L"Metric", 12000, 6000, 2)),
              L"Metric (304.80 x 152.40 mm)");
    EXPECT_EQ(ui::CustomMatRow(*preset(L"Cm", 1000, 2000, 1)), L"Cm (2.54 x 5.08 cm)");
    for (const auto& [inches, accepted] : std::vector<std::pair<double, bool>>{
             {40, true}, {40.01, false}, {2, true}, {1.99, false}}) {
        EXPECT_EQ(ui::MaterialSideAccepted(inches), accepted) << inches;
    }
}

TEST_F(CustomSizeDialogs, OpensInTheDocumentsUnitAndRefusesASizeOutOfRange) {
    document_->units = CQB_VemoDocument::kMillimetres;
    customs_->Append(preset(L"Odd", 12000, 6000, 5));
    struct Seen {
        int unit = -1;
        std::wstring width, height;
        int rows = 0;
        bool remove_enabled = true;
        bool name_enabled = true;
    } seen;
    ui_.when_active([&](HWND dialog) {
        seen.unit = static_cast<int>(
            SendMessageW(GetDlgItem(dialog, MatDialog::kUnit), CB_GETCURSEL, 0, 0));
        seen.width = text_of(dialog, MatDialog::kWidth);
        seen.height = text_of(dialog, MatDialog::kHeight);
        seen.rows = rows(dialog);
        seen.remove_enabled = IsWindowEnabled(GetDlgItem(dialog, MatDialog::kRemove)) != FALSE;
        seen.name_enabled = IsWindowEnabled(GetDlgItem(dialog, MatDialog::kName)) != FALSE;
        set_text(dialog, MatDialog::kWidth, L"25");
        answer_box(IDOK, [&, dialog] {
            choose_unit(dialog, ui::kMatInches);
            set_text(dialog, MatDialog::kWidth, L"0.9995");
            answer_box(IDOK, [&, dialog] { click(dialog, IDCANCEL); });
            click(dialog, IDOK);
        });
        click(dialog, IDOK);
    });
    EXPECT_TRUE(command(ui::kCustomMatSizeItem));
    EXPECT_EQ(seen.unit, ui::kMatMillimetres);
    EXPECT_EQ(seen.width, L"304.80");
    EXPECT_EQ(seen.height, L"304.80");
    EXPECT_EQ(seen.rows, 1);
    EXPECT_FALSE(seen.remove_enabled);
    EXPECT_FALSE(seen.name_enabled);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].rfind(L"Invalid Input: The mat size must be between 25.4 and 30480.0", 0),
              0u)
        << CQB_WString(boxes_[0].c_str()).ToUtf8StdString();
    EXPECT_EQ(boxes_[1].rfind(L"Invalid Input: The mat size must be between 1.0 and 1200.0", 0),
              0u)
        << CQB_WString(boxes_[1].c_str()).ToUtf8StdString();
    EXPECT_EQ(document_->mat_width, 12000) << "Cancel applies nothing";
}

TEST_F(CustomSizeDialogs, AUnitChangeConvertsTheShownValues) {
    document_->units = CQB_VemoDocument::kInches;
    std::vector<std::wstring> seen;
    ui_.when_active([&](HWND dialog) {
        seen.push_back(text_of(dialog, MatDialog::kWidth));
        choose_unit(dialog, ui::kMatCentimetres);
        seen.push_back(text_of(dialog, MatDialog::kWidth));
        choose_unit(dialog, ui::kMatMillimetres);
        seen.push_back(text_of(dialog, MatDialog::kWidth));
        set_text(dialog, MatDialog::kWidth, L"508");
        set_text(dialog, MatDialog::kHeight, L"254");
        click(dialog, IDOK);
    });
    EXPECT_TRUE(command(ui::kCustomMatSizeItem));
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"12.00", L"30.48", L"304.80"}));
    EXPECT_EQ(document_->mat_width, 20000);
    EXPECT_EQ(document_->mat_height, 10000);
    EXPECT_TRUE(custom_items().empty());
}

TEST_F(CustomSizeDialogs, PresetsAreNamedReplacedAfterAskingAndListedInTheMenu) {
    document_->units = CQB_VemoDocument::kInches;
    customs_->Append(preset(L"Big", 20000, 10000, ui::kMatMillimetres));
    window_->RebuildCustomMatMenu();
    EXPECT_EQ(custom_items(), std::vector<std::wstring>{L"Big (508.00 x 254.00 mm)"});

    // An empty name is refused; a name taken in other letters is asked about: No keeps the
    // dialog open, Yes replaces the entry's size and unit and applies the size.
    ui_.when_active([&](HWND dialog) {
        choose_unit(dialog, ui::kMatInches);
        click(dialog, MatDialog::kSavePreset);
        answer_box(IDOK, [&, dialog] {
            set_text(dialog, MatDialog::kName, L"BIG");
            set_text(dialog, MatDialog::kWidth, L"15");
            set_text(dialog, MatDialog::kHeight, L"10");
            answer_box(IDNO, [&, dialog] {
                answer_box(IDYES);
                click(dialog, IDOK);
            });
            click(dialog, IDOK);
        });
        click(dialog, IDOK);
    });
    EXPECT_TRUE(command(ui::kCustomMatSizeItem));
    const std::wstring taken =
        L"Invalid Input: A mat size with the name \"BIG\" already exists. Would you like to "
        L"replace it?";
    EXPECT_EQ(boxes_, (std::vector<std::wstring>{
                          L"Invalid Input: Please enter a name for the mat size.", taken, taken}));
    ASSERT_EQ(customs_->entries.size(), 1u);
    EXPECT_EQ(customs_->entries[0]->name.ToUtf8StdString(), "Big");
    EXPECT_EQ(customs_->entries[0]->width, 15000);
    EXPECT_EQ(customs_->entries[0]->height, 10000);
    EXPECT_EQ(customs_->entries[0]->unit, ui::kMatInches);
    EXPECT_EQ(document_->mat_width, 15000);
    EXPECT_EQ(document_->mat_height, 10000);

    // A new name is appended and shows in the menu.
    ui_.when_active([&](HWND dialog) {
        click(dialog, MatDialog::kSavePreset);
        set_text(dialog, MatDialog::kName, L"Small");
        set_text(dialog, MatDialog::kWidth, L"6");
        set_text(dialog, MatDialog::kHeight, L"5");
        click(dialog, IDOK);
    });
    EXPECT_TRUE(command(ui::kCustomMatSizeItem));
    EXPECT_EQ(custom_items(), (std::vector<std::wstring>{L"Big (15.00 x 10.00\")",
                                                     L"Small (6.00 x 5.00\")"}));
    EXPECT_EQ(document_->mat_width, 6000);
}

TEST_F(CustomSizeDialogs, RemoveAllStandsAfterCancel) {
    customs_->Append(preset(L"One", 20000, 10000, ui::kMatInches));
    customs_->Append(preset(L"Two", 15000, 10000, ui::kMatCentimetres));
    window_->RebuildCustomMatMenu();
    ASSERT_EQ(custom_items().size(), 2u);
    int rows_before = 0;
    int rows_after = -1;
    ui_.when_active([&](HWND dialog) {
        rows_before = rows(dialog);
        click(dialog, MatDialog::kRemoveAll);
        ui_.when_idle([&, dialog] {
            rows_after = rows(dialog);
            click(dialog, IDCANCEL);
        });
    });
    EXPECT_TRUE(command(ui::kCustomMatSizeItem));
    EXPECT_EQ(rows_before, 2);
    EXPECT_EQ(rows_after, 0);
    EXPECT_TRUE(customs_->entries.empty());
    EXPECT_TRUE(custom_items().empty());
    EXPECT_EQ(document_->mat_width, 12000);
}

TEST_F(CustomSizeDialogs, MaterialSizeTakesTwoToFortyInches) {
    struct Case {
        const wchar_t* width;
        bool accepted;
    };
    for (const Case& c : {Case{L"40", true}, Case{L"40.01", false}, Case{L"2", true},
                          Case{L"1.99", false}}) {
        std::int32_t width = 5000;
        std::int32_t height = 6000;
        std::wstring shown;
        ui_.when_active([&](HWND dialog) {
            shown = text_of(dialog, CQB_VemoCustomMaterialSizeDialog::kWidth);
            set_text(dialog, CQB_VemoCustomMaterialSizeDialog::kWidth, c.width);
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            if (!c.accepted) {
                // Refused silently: no box came and the dialog still takes Cancel.
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        CQB_VemoCustomMaterialSizeDialog dialog(&width, &height);
        const INT_PTR code = dialog.Run(window_->GetHwnd());
        EXPECT_EQ(shown, L"5.00");
        EXPECT_EQ(code, c.accepted ? IDOK : IDCANCEL) << CQB_WString(c.width).ToUtf8StdString();
        EXPECT_EQ(width, c.accepted ? ui::ThousandthsOf(std::wcstod(c.width, nullptr), 0) : 5000);
        EXPECT_EQ(height, 6000);
    }

    // Through the menu: the document takes the size.
    ui_.when_active([&](HWND dialog) {
        set_text(dialog, CQB_VemoCustomMaterialSizeDialog::kWidth, L"6");
        set_text(dialog, CQB_VemoCustomMaterialSizeDialog::kHeight, L"5");
        click(dialog, IDOK);
    });
    EXPECT_TRUE(command(ui::kCustomMaterialSizeItem));
    EXPECT_EQ(document_->material_width, 6000);
    EXPECT_EQ(document_->material_height, 5000);
}

}  // namespace
}  // namespace tarnix::test
