// The Rhinestone dialog over a real document in the main window: the stone size table, the values
// loaded and written, Preview and its count, one "Rhinestones" step for OK, nothing for Cancel or
// the close box, and the refused sizes and spacings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "operations/rhinestone_counter.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/effects/rhinestone_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Dialog = CQB_VemoRhinestoneDialog;

constexpr int kRhinestonesCommand = 33131;
constexpr double kRhinestoneTestPpi = 96.0;

void rhinestone_press(HWND window, int item) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(window, item).value));
}

// A click the window takes from its queue, so that a box it opens can be answered.
void rhinestone_post(HWND window, int item) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(window, item).value));
}

void rhinestone_set(HWND window, int item, const wchar_t* text) {
    SetWindowTextW(GetDlgItem(window, item), text);
}

void rhinestone_check(HWND window, int item, bool on) {
    SendMessageW(GetDlgItem(window, item), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    rhinestone_press(window, item);
}

std::wstring rhinestone_text(HWND window, int item) {
    return window_text(GetDlgItem(window, item));
}

// The stone boxes of an object's layout, empty without one.
std::vector<double> rhinestone_stones_of(const CQB_VemoObject& object) {
    std::vector<double> out;
    if (const auto* layout =
            dynamic_cast<const CQB_VemoObjectRhinestone*>(object.rhinestone_object.get())) {
        for (const auto& stone : layout->stones) {
            out.insert(out.end(), {stone.x1, stone.y1, stone.x2, stone.y2});
        }
    }
    return out;
}

class RhinestoneDialog : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        made_set_ = CurrentStoneSet() == nullptr;
        CQB_VemoStoneSet* set = made_set_ ? AddStoneSet() : CurrentStoneSet();
        ASSERT_TRUE(set);
        if (set->stones.empty()) {
            tarnix::document::add_builtin_stones(set);
        }
        ASSERT_GE(set->stones.size(), 2u);
        operations::install_rhinestone_counter();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        if (made_set_) {
            ClearStoneSets();
        }
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    static CQB_VemoStoneHolder* stone(std::size_t index) {
        return CurrentStoneSet()->stones[index].get();
    }
    // A selected circle outline `d` inches across at (x, y) inches.
    CQB_VemoObject* add_circle(double x, double y, double d) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        const double p = kRhinestoneTestPpi;
        shape->path_list.AddCircle({x * p, y * p, (x + d) * p, (y + d) * p});
        shape->path_list.UpdateBounds();
        shape->UpdateBoundsFromPaths();
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    std::vector<std::string> history() {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    void run_dialog(std::function<void(HWND, Dialog&)> body) {
        bool ran = false;
        ui_.run_steps({[&, body](HWND d) {
            ran = true;
            auto* dialog = dynamic_cast<Dialog*>(CQB_Dialog::FromHandle(d));
            ASSERT_TRUE(dialog);
            body(d, *dialog);
        }});
        window_->OnCommand(kRhinestonesCommand, nullptr);
        EXPECT_TRUE(ran);
    }
    void answer_box_then(std::wstring* text, std::function<void()> after) {
        ui_.when_active([this, text, after](HWND box) {
            *text = message_box_text(box);
            ui_.click(GetDlgItem(box, IDOK));
            ui_.when_idle(after);
        });
    }

    bool made_set_ = false;
};

TEST(RhinestoneSizeTable, SeventyOneRowsAsTheTradeNamesThem) {
    const auto& table = tarnix::ui::rhinestone_size_table();
    ASSERT_EQ(table.size(), 71u);
    struct Case {
        std::size_t row;
        double diameter;
        const wchar_t *ss, *pp, *mm, *inch;
    };
    const Case cases[] = {
        {0, 0.9, L"SS 000", L"PP 1", L"0.80 - 0.90", L"0.032 - 0.035"},
        {2, 1.1, L"SS 00", L"PP 3", L"1.00 - 1.10", L"0.039 - 0.043"},
        {21, 2.9, L"SS 10", L"PP 22", L"2.80 - 2.90", L"0.11"},
        {23, 3.2, L"SS 12", L"PP 24", L"3.00 - 3.20", L"0.12 - 0.13"},
        {32, 4.2, L"SS 17", L"PP 33", L"4.10 - 4.20", L"0.16 - 0.17"},
        {33, 4.4, L"SS 18", L"", L"4.20 - 4.40", L"0.17"},
        {66, 13.22, L"SS 55", L"", L"12.97 - 13.22", L"0.51 - 0.52"},
        {68, 15.72, L"SS 65", L"", L"15.47 - 15.72", L"0.57 - 0.62"},
        {70, 18.22, L"SS 75", L"", L"17.97 - 18.22", L"0.71 - 0.72"},
    };
    for (const Case& c : cases) {
        const CQB_VemoStoneSizeRow& row = table[c.row];
        EXPECT_DOUBLE_EQ(row.diameter, c.diameter) << c.row;
        EXPECT_EQ(row.ss_name, c.ss) << c.row;
        EXPECT_EQ(row.pp_name, c.pp) << c.row;
        EXPECT_EQ(row.mm_range, c.mm) << c.row;
        EXPECT_EQ(row.inch_range, c.inch) << c.row;
    }
    struct SizeCase {
        double size;
        int row;
    };
    for (const SizeCase& c : {SizeCase{3.2, 23}, SizeCase{3.25, 24}, SizeCase{18.5, 0},
                              SizeCase{0.1, 0}, SizeCase{18.22, 70}}) {
        EXPECT_EQ(tarnix::ui::rhinestone_row_for_size(table, c.size), c.row) << c.size;
    }
}

TEST_F(RhinestoneDialog, StoredSizesSelectTheirRowAndAClickedRowFillsTheSize) {
    CQB_VemoObject* circle = add_circle(1, 1, 1);
    struct Case {
        double stored;
        int row;
    };
    for (const Case& c : {Case{3.2, 23}, Case{3.25, 24}, Case{18.5, 0}}) {
        CQB_VemoRhinestoneSettings stored;
        stored.sizemm = c.stored;
        stored.stone = stone(0);
        circle->SetRhinestoneSettings(&stored);
        run_dialog([&](HWND d, Dialog& dialog) {
            EXPECT_EQ(dialog.GetSelectedRow(), c.row) << c.stored;
            const HWND list = GetDlgItem(d, Dialog::kTable);
            EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 71);
            rhinestone_press(d, IDCANCEL);
        });
    }
    run_dialog([&](HWND d, Dialog& dialog) {
        dialog.SelectRow(66);
        NMHDR click{};
        click.hwndFrom = GetDlgItem(d, Dialog::kTable);
        click.idFrom = Dialog::kTable;
        click.code = NM_CLICK;
        SendMessageW(d, WM_NOTIFY, Dialog::kTable, reinterpret_cast<LPARAM>(&click));
        EXPECT_EQ(rhinestone_text(d, Dialog::kSize), L"13.22 mm");
        rhinestone_press(d, IDCANCEL);
    });
    EXPECT_TRUE(history().empty());
}

TEST_F(RhinestoneDialog, WithoutSettingsTheDefaultsShow) {
    add_circle(1, 1, 1);
    run_dialog([&](HWND d, Dialog& dialog) {
        EXPECT_EQ(rhinestone_text(d, Dialog::kSize), L"3.20 mm");
        EXPECT_EQ(rhinestone_text(d, Dialog::kSpacing), L"2.00 mm");
        EXPECT_EQ(rhinestone_text(d, Dialog::kThreshold), L"50");
        EXPECT_EQ(rhinestone_text(d, Dialog::kMode), L"Decrease/Increase");
        EXPECT_EQ(SendMessageW(GetDlgItem(d, Dialog::kFill), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(SendMessageW(GetDlgItem(d, Dialog::kAdjust), BM_GETCHECK, 0, 0),
                  BST_UNCHECKED);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, Dialog::kThreshold)));
        EXPECT_EQ(dialog.GetStonesControl().GetChosen(), stone(0));
        EXPECT_EQ(dialog.GetSelectedRow(), 23);
        rhinestone_press(d, IDCANCEL);
    });
}

TEST_F(RhinestoneDialog, HiddenModeAndThresholdAreNotWrittenAndThresholdIsClamped) {
    CQB_VemoObject* circle = add_circle(1, 1, 1);
    run_dialog([&](HWND d, Dialog&) {
        rhinestone_check(d, Dialog::kAdjust, true);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, Dialog::kThreshold)));
        SendMessageW(GetDlgItem(d, Dialog::kMode), CB_SETCURSEL, 2, 0);
        rhinestone_set(d, Dialog::kThreshold, L"150");
        rhinestone_press(d, Dialog::kPreviewButton);
        EXPECT_EQ(rhinestone_text(d, Dialog::kThreshold), L"100");
        ASSERT_TRUE(circle->GetRhinestoneSettings());
        EXPECT_EQ(circle->GetRhinestoneSettings()->aat, 100);
        EXPECT_EQ(circle->GetRhinestoneSettings()->aast, 2);
        EXPECT_EQ(circle->GetRhinestoneSettings()->aa, 1);
        rhinestone_set(d, Dialog::kThreshold, L"80");
        rhinestone_check(d, Dialog::kAdjust, false);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, Dialog::kThreshold)));
        rhinestone_press(d, IDOK);
    });
    ASSERT_TRUE(circle->GetRhinestoneSettings());
    EXPECT_EQ(circle->GetRhinestoneSettings()->aa, 0);
    EXPECT_EQ(circle->GetRhinestoneSettings()->aast, 0);
    EXPECT_EQ(circle->GetRhinestoneSettings()->aat, 50);
}

TEST_F(RhinestoneDialog, CancelAndTheCloseBoxUndoEveryPreview) {
    CQB_VemoObject* laid = add_circle(1, 1, 1);
    CQB_VemoObject* bare = add_circle(3, 1, 1);
    CQB_VemoRhinestoneSettings before;
    before.sizemm = 4.0;
    before.stone = stone(0);
    laid->SetRhinestoneSettings(&before);
    const std::vector<double> laid_stones = rhinestone_stones_of(*laid);
    ASSERT_FALSE(laid_stones.empty());
    for (bool close_box : {false, true}) {
        run_dialog([&](HWND d, Dialog&) {
            for (const wchar_t* size : {L"2", L"5", L"3"}) {
                rhinestone_set(d, Dialog::kSize, size);
                rhinestone_press(d, Dialog::kPreviewButton);
            }
            EXPECT_NE(rhinestone_stones_of(*laid), laid_stones);
            EXPECT_FALSE(rhinestone_stones_of(*bare).empty());
            if (close_box) {
                SendMessageW(d, WM_CLOSE, 0, 0);
            } else {
                rhinestone_press(d, IDCANCEL);
            }
        });
        EXPECT_EQ(rhinestone_stones_of(*laid), laid_stones) << close_box;
        ASSERT_TRUE(laid->GetRhinestoneSettings());
        EXPECT_DOUBLE_EQ(laid->GetRhinestoneSettings()->sizemm, 4.0);
        EXPECT_FALSE(bare->GetRhinestoneSettings()) << close_box;
        EXPECT_TRUE(rhinestone_stones_of(*bare).empty()) << close_box;
        EXPECT_TRUE(history().empty()) << close_box;
    }
}

TEST_F(RhinestoneDialog, PreviewThenOkKeepsTheLayoutAsOneStep) {
    CQB_VemoObject* circle = add_circle(1, 1, 1);
    std::vector<double> previewed;
    run_dialog([&](HWND d, Dialog&) {
        rhinestone_set(d, Dialog::kSize, L"2.5");
        rhinestone_press(d, Dialog::kPreviewButton);
        previewed = rhinestone_stones_of(*circle);
        rhinestone_press(d, IDOK);
    });
    ASSERT_FALSE(previewed.empty());
    EXPECT_EQ(rhinestone_stones_of(*circle), previewed);
    EXPECT_EQ(history(), std::vector<std::string>{"Rhinestones"});
    window_->OnEditUndo();
    EXPECT_FALSE(circle->GetRhinestoneSettings());
    EXPECT_TRUE(rhinestone_stones_of(*circle).empty());
}

TEST_F(RhinestoneDialog, ASizeOrSpacingOutOfRangeIsRefused) {
    CQB_VemoObject* circle = add_circle(1, 1, 1);
    struct Case {
        int item;
        const wchar_t* typed;
        unsigned message;
        double low, high;
    };
    for (const Case& c : {Case{Dialog::kSize, L"0", Dialog::kSizeRangeString, 0.5, 99},
                          Case{Dialog::kSpacing, L"-1", Dialog::kSpacingRangeString, 0, 99},
                          Case{Dialog::kSize, L"120", Dialog::kSizeRangeString, 0.5, 99}}) {
        std::wstring box;
        bool open_after = false;
        run_dialog([&](HWND d, Dialog&) {
            rhinestone_set(d, c.item, c.typed);
            answer_box_then(&box, [&, d] {
                answer_box_then(&box, [&, d] {
                    open_after = IsWindowVisible(d);
                    rhinestone_post(d, IDCANCEL);
                });
                rhinestone_post(d, IDOK);
            });
            rhinestone_post(d, Dialog::kPreviewButton);
        });
        CQB_WString expected;
        expected.Format(CQB_WString(c.message).c_str(), c.low, c.high);
        EXPECT_EQ(box, expected.ToStdWString()) << c.typed;
        EXPECT_TRUE(open_after) << "OK with a refused value keeps the dialog open";
        EXPECT_FALSE(circle->GetRhinestoneSettings()) << c.typed;
        EXPECT_TRUE(history().empty());
    }
}

TEST_F(RhinestoneDialog, PreviewCountsTheStonesLaidOut) {
    CQB_VemoObject* circle = add_circle(1, 1, 1);
    run_dialog([&](HWND d, Dialog&) {
        EXPECT_EQ(rhinestone_text(d, Dialog::kCount), L"");
        rhinestone_press(d, Dialog::kPreviewButton);
        CQB_VemoStoneCount counts;
        CountRhinestones(circle, counts);
        int laid = 0;
        for (const auto& [color, sizes] : counts.colors) {
            for (const auto& [size, n] : sizes) {
                EXPECT_DOUBLE_EQ(size, 3.2);
                laid += n;
            }
        }
        // A 1 in circle is about 80 mm round; stones 3.2 mm on a 5.2 mm pitch.
        EXPECT_GT(laid, 10);
        EXPECT_EQ(rhinestone_text(d, Dialog::kCount), std::to_wstring(laid));
        rhinestone_press(d, IDCANCEL);
    });
}

TEST_F(RhinestoneDialog, TheStoneChosenInTheListIsWritten) {
    CQB_VemoObject* a = add_circle(1, 1, 1);
    CQB_VemoObject* b = add_circle(3, 1, 1);
    CQB_VemoStoneHolder* chosen = nullptr;
    // The click is taken from the queue before the next step.
    ui_.run_steps({
        [&](HWND d) {
            ui_.click(GetDlgItem(d, Dialog::kStones),
                      POINT{CQB_VemoControlRhinestoneStones::kCell + 5, 5});
        },
        [&](HWND d) {
            if (auto* dialog = dynamic_cast<Dialog*>(CQB_Dialog::FromHandle(d))) {
                chosen = dialog->GetStonesControl().GetChosen();
            }
            rhinestone_press(d, IDOK);
        },
    });
    window_->OnCommand(kRhinestonesCommand, nullptr);
    EXPECT_EQ(chosen, stone(1));
    for (CQB_VemoObject* o : {a, b}) {
        ASSERT_TRUE(o->GetRhinestoneSettings());
        EXPECT_EQ(o->GetRhinestoneSettings()->stone, stone(1));
    }
}

}  // namespace
}  // namespace tarnix::test
