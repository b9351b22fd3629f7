// Move, Rotate, Scale and Duplicate run from the Object commands of the main window over a real
// document: Apply, OK, Cancel and the close box, one undo step, and the grid of copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/objects/duplicate_dialog.h"
#include "ui/dialogs/objects/object_on_path_dialog.h"
#include "ui/dialogs/objects/rotated_duplicate_dialog.h"
#include "ui/dialogs/objects/transform_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Names = std::vector<std::string>;
using Box = tarnix::geometry::Box;

constexpr int kMoveCommand = 32964;
constexpr int kRotateCommand = 32965;
constexpr int kScaleCommand = 32966;
constexpr int kDuplicateCommand = 33130;
constexpr int kRotatedDuplicateCommand = 33458;
constexpr int kObjectOnPathCommand = 33515;
constexpr double kInch = 96.0;

class ObjectDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        document_->units = CQB_VemoDocument::kInches;
    }
    CQB_VemoPage& page() { return *document_->current_page; }

    // A w x h rectangle at (x, y) in inches on the page, selected unless asked not to.
    CQB_VemoObject* add_rect(CQB_VemoPage& on, double x, double y, double w, double h,
                             bool selected = true) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x * kInch, y * kInch, (x + w) * kInch, (y + h) * kInch);
        shape->RefreshGeometry(0);
        shape->name.Set(L"rect");
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(on.AddObject(shape.release(), 0, nullptr));
        if (selected) {
            on.selection.Add(raw, false, true);
        }
        return raw;
    }
    CQB_VemoObject* add_rect(double x, double y, double w, double h, bool selected = true) {
        return add_rect(page(), x, y, w, h, selected);
    }
    // A horizontal line 2 in long at (x, y) inches.
    CQB_VemoObject* add_line(double x, double y) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.MoveTo(x * kInch, y * kInch, 0);
        shape->path_list.LineTo((x + 2) * kInch, y * kInch);
        shape->path_list.FinishOpenSubPath(0);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    Names history() {
        Names names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    // In inches.
    static Box inches(const Box& b) {
        return {b.x1 / kInch, b.y1 / kInch, b.x2 / kInch, b.y2 / kInch};
    }
    Box selection_box() {
        Box b;
        page().selection.GetBounds(&b, false);
        return inches(b);
    }
    std::vector<CQB_VemoObject*> leaves() {
        std::vector<CQB_VemoObject*> out;
        std::function<void(CQB_VemoObject&)> walk = [&](CQB_VemoObject& o) {
            for (const auto& child : o.children) {
                if (child->children.empty()) {
                    out.push_back(child.get());
                } else {
                    walk(*child);
                }
            }
        };
        walk(*page().GetRoot());
        return out;
    }
    std::vector<CQB_VemoObject*> top_objects(CQB_VemoObject& holder) {
        std::vector<CQB_VemoObject*> out;
        for (const auto& child : holder.children) {
            out.push_back(child.get());
        }
        return out;
    }
    // The page's design objects in drawing order.
    std::vector<CQB_VemoObject*> layer_objects() { return top_objects(*page().GetRoot()); }
    // Runs the command's dialog and `body` inside it, synchronously; the body closes it.
    void run(int command, std::function<void(HWND)> body) {
        ui_.run_steps({[body](HWND dialog) { body(dialog); }});
        window_->OnCommand(command, nullptr);
    }
    static void set(HWND dialog, int item, const wchar_t* text) {
        SetWindowTextW(GetDlgItem(dialog, item), text);
    }
    static std::wstring text(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }
    static void press(HWND dialog, int item) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                     static_cast<LPARAM>(GetDlgItem(dialog, item).value));
    }
    static void choose(HWND dialog, int item, int index) {
        const HWND list = GetDlgItem(dialog, item);
        SendMessageW(list, CB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, CBN_SELCHANGE),
                     static_cast<LPARAM>(list.value));
    }
    // The box loses the focus, which commits it.
    static void commit(HWND dialog, int item) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, EN_KILLFOCUS),
                     static_cast<LPARAM>(GetDlgItem(dialog, item).value));
    }
    static void tick(HWND dialog, int item) {
        SendMessageW(GetDlgItem(dialog, item), BM_SETCHECK, BST_CHECKED, 0);
    }
    // Answers the next message box with `button`, keeping its text, then runs `after`.
    void close_box_then(int button, std::function<void()> after) {
        ui_.when_active([this, button, after](HWND box) {
            // The dialog's own labels read as a box's text: only a window without its boxes.
            if (GetDlgItem(box, CQB_VemoDuplicateDialog::kColumns) ||
                GetDlgItem(box, CQB_VemoRotatedDuplicateDialog::kCopies) ||
                message_box_text(box).empty()) {
                close_box_then(button, after);
                return;
            }
            boxes_.push_back(message_box_text(box));
            HWND pressed = GetDlgItem(box, button);
            ui_.click(pressed ? pressed : GetDlgItem(box, IDOK));
            ui_.when_idle(after);
        });
    }
    // A command the dialog takes from its queue, as a click gives it, without moving the focus.
    static void post(HWND dialog, int item, int code = BN_CLICKED) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, code),
                     static_cast<LPARAM>(GetDlgItem(dialog, item).value));
    }
    static bool checked(HWND dialog, int item) {
        return SendMessageW(GetDlgItem(dialog, item), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    static int chosen(HWND dialog, int item) {
        return static_cast<int>(SendMessageW(GetDlgItem(dialog, item), CB_GETCURSEL, 0, 0));
    }
    // The page's design objects not among `before`.
    std::vector<CQB_VemoObject*> added_since(const std::vector<CQB_VemoObject*>& before) {
        std::vector<CQB_VemoObject*> out;
        for (CQB_VemoObject* o : layer_objects()) {
            if (std::find(before.begin(), before.end(), o) == before.end()) {
                out.push_back(o);
            }
        }
        return out;
    }
    std::size_t previews() const {
        return document_->current_page->pending[CQB_VemoRotatedDuplicateDialog::kPreviewList]
            .size();
    }
    std::vector<std::wstring> boxes_;
};

void expect_box(const Box& b, double x1, double y1, double x2, double y2, const char* what) {
    EXPECT_NEAR(b.x1, x1, 1e-6) << what;
    EXPECT_NEAR(b.y1, y1, 1e-6) << what;
    EXPECT_NEAR(b.x2, x2, 1e-6) << what;
    EXPECT_NEAR(b.y2, y2, 1e-6) << what;
}

TEST(ObjectDialogUnits, LengthsFollowTheDocumentUnit) {
    struct Case {
        int unit;
        double factor, step;
    };
    for (const Case& c : {Case{CQB_VemoDocument::kInches, 1, 0.25},
                          Case{CQB_VemoDocument::kMillimetres, 25.4, 1},
                          Case{CQB_VemoDocument::kCentimetres, 2.54, 0.5}, Case{9, 1, 0.7}}) {
        const ui::TransformUnitRow row = ui::transform_unit_row(c.unit, 0.7);
        EXPECT_DOUBLE_EQ(row.factor, c.factor) << c.unit;
        EXPECT_DOUBLE_EQ(row.step, c.step) << c.unit;
    }
    const auto mm = ui::duplicate_unit_row(CQB_VemoDocument::kMillimetres);
    ASSERT_TRUE(mm);
    EXPECT_DOUBLE_EQ(mm->step, 5);
    EXPECT_DOUBLE_EQ(mm->limit, 400);
    EXPECT_DOUBLE_EQ(ui::duplicate_unit_row(CQB_VemoDocument::kCentimetres)->step, 1);
    EXPECT_FALSE(ui::duplicate_unit_row(9));
}

// Move.

TEST_F(ObjectDialogs, MoveApplyTwiceIsApplyOnceAndOkIsOneUndoStep) {
    add_rect(1, 1, 2, 2);
    run(kMoveCommand, [&](HWND d) {
        EXPECT_EQ(text(d, CQB_VemoObjectMoveDialog::kX), L"1.000 in");
        set(d, CQB_VemoObjectMoveDialog::kX, L"3");
        set(d, CQB_VemoObjectMoveDialog::kY, L"4");
        press(d, CQB_VemoObjectMoveDialog::kApply);
        const Box once = selection_box();
        press(d, CQB_VemoObjectMoveDialog::kApply);
        expect_box(selection_box(), once.x1, once.y1, once.x2, once.y2, "apply twice");
        press(d, IDOK);
    });
    expect_box(selection_box(), 3, 4, 5, 6, "moved");
    EXPECT_EQ(history(), Names{"Move object"});
    window_->OnEditUndo();
    expect_box(selection_box(), 1, 1, 3, 3, "undone");
}

TEST_F(ObjectDialogs, MoveCancelAndTheCloseBoxGiveBackThePlaceAtOpening) {
    add_rect(1, 1, 2, 2);
    add_rect(4, 1, 1, 1);
    run(kMoveCommand, [&](HWND d) {
        set(d, CQB_VemoObjectMoveDialog::kX, L"3");
        press(d, CQB_VemoObjectMoveDialog::kApply);
        set(d, CQB_VemoObjectMoveDialog::kX, L"7");
        press(d, CQB_VemoObjectMoveDialog::kApply);
        press(d, IDCANCEL);
    });
    expect_box(selection_box(), 1, 1, 5, 3, "cancelled");
    EXPECT_EQ(page().selection.editBegun, 0);
    run(kMoveCommand, [&](HWND d) {
        set(d, CQB_VemoObjectMoveDialog::kX, L"3");
        press(d, CQB_VemoObjectMoveDialog::kApply);
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    expect_box(selection_box(), 1, 1, 5, 3, "closed");
    EXPECT_TRUE(history().empty());
}

TEST_F(ObjectDialogs, MoveOkUneditedReappliesTheShownPosition) {
    add_rect(1.0004, 2, 1, 1);
    run(kMoveCommand, [&](HWND d) { press(d, IDOK); });
    EXPECT_NEAR(selection_box().x1, 1.0, 1e-9) << "the shown three decimals";
    EXPECT_EQ(history(), Names{"Move object"});
    run(kMoveCommand, [&](HWND d) { press(d, IDOK); });
    EXPECT_EQ(history(), Names{"Move object"}) << "nothing changed: no step";
}

TEST_F(ObjectDialogs, MoveRelativeAsLoadedShiftsByTheCorner) {
    add_rect(1, 2, 1, 1);
    run(kMoveCommand, [&](HWND d) {
        choose(d, CQB_VemoObjectMoveDialog::kMode, 1);
        press(d, IDOK);
    });
    expect_box(selection_box(), 2, 4, 3, 5, "relative");
    // The mode is remembered for the next opening.
    run(kMoveCommand, [&](HWND d) {
        EXPECT_EQ(SendMessageW(GetDlgItem(d, CQB_VemoObjectMoveDialog::kMode), CB_GETCURSEL, 0, 0),
                  1);
        choose(d, CQB_VemoObjectMoveDialog::kMode, 0);
        press(d, CQB_VemoObjectMoveDialog::kApply);
        press(d, IDCANCEL);
    });
}

TEST_F(ObjectDialogs, MoveEmptyFieldKeepsItsValueAtOpening) {
    add_rect(1, 2, 1, 1);
    run(kMoveCommand, [&](HWND d) {
        set(d, CQB_VemoObjectMoveDialog::kX, L"");
        set(d, CQB_VemoObjectMoveDialog::kY, L"5");
        press(d, IDOK);
    });
    expect_box(selection_box(), 1, 5, 2, 6, "x kept");
}

// Rotate.

TEST_F(ObjectDialogs, RotateFirstOpeningChangesNothing) {
    add_rect(1, 1, 2, 1);
    run(kRotateCommand, [&](HWND d) {
        EXPECT_EQ(text(d, CQB_VemoObjectRotateDialog::kFirst), L"0.00");
        EXPECT_EQ(text(d, CQB_VemoObjectRotateDialog::kSecond), L"0.00");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, CQB_VemoObjectRotateDialog::kSecond)));
        press(d, IDOK);
    });
    expect_box(selection_box(), 1, 1, 3, 2, "unchanged");
    EXPECT_TRUE(history().empty());
}

TEST_F(ObjectDialogs, RotateApplyTwiceCancelAndOkUndo) {
    add_rect(1, 1, 2, 1);
    Box after_one;
    run(kRotateCommand, [&](HWND d) {
        set(d, CQB_VemoObjectRotateDialog::kFirst, L"90");
        press(d, CQB_VemoObjectRotateDialog::kApply);
        after_one = selection_box();
        press(d, CQB_VemoObjectRotateDialog::kApply);
        expect_box(selection_box(), after_one.x1, after_one.y1, after_one.x2, after_one.y2,
                   "twice");
        press(d, IDCANCEL);
    });
    expect_box(selection_box(), 1, 1, 3, 2, "cancelled");
    EXPECT_NEAR(after_one.x2 - after_one.x1, 1, 1e-6) << "turned a quarter";
    EXPECT_NEAR(after_one.y2 - after_one.y1, 2, 1e-6);
    EXPECT_NEAR((after_one.x1 + after_one.x2) / 2, 2, 1e-6) << "about the centre";
    run(kRotateCommand, [&](HWND d) {
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(history().empty());
    run(kRotateCommand, [&](HWND d) {
        set(d, CQB_VemoObjectRotateDialog::kFirst, L"90");
        press(d, CQB_VemoObjectRotateDialog::kApply);
        press(d, IDOK);
    });
    EXPECT_EQ(history(), Names{"Rotate object"});
    window_->OnEditUndo();
    expect_box(selection_box(), 1, 1, 3, 2, "undone");
}

TEST_F(ObjectDialogs, SkewWithTwoEqualAnglesTurnsLikeAngle) {
    CQB_VemoObject* rect = add_rect(1, 1, 2, 1);
    run(kRotateCommand, [&](HWND d) {
        set(d, CQB_VemoObjectRotateDialog::kFirst, L"30");
        press(d, IDOK);
    });
    const Box turned = inches(rect->GetBounds());
    window_->OnEditUndo();
    run(kRotateCommand, [&](HWND d) {
        choose(d, CQB_VemoObjectRotateDialog::kMode, 1);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, CQB_VemoObjectRotateDialog::kSecond)));
        set(d, CQB_VemoObjectRotateDialog::kFirst, L"30");
        set(d, CQB_VemoObjectRotateDialog::kSecond, L"30");
        press(d, IDOK);
    });
    expect_box(inches(rect->GetBounds()), turned.x1, turned.y1, turned.x2, turned.y2, "skew");
    // Back to Angle for the tests after this one.
    run(kRotateCommand, [&](HWND d) {
        choose(d, CQB_VemoObjectRotateDialog::kMode, 0);
        set(d, CQB_VemoObjectRotateDialog::kFirst, L"0");
        press(d, CQB_VemoObjectRotateDialog::kApply);
        press(d, IDCANCEL);
    });
}

// Scale.

TEST_F(ObjectDialogs, ScaleApplyTwiceCancelCloseAndOkUndo) {
    add_rect(1, 1, 2, 1);
    run(kScaleCommand, [&](HWND d) {
        EXPECT_EQ(text(d, CQB_VemoObjectScaleDialog::kW), L"2.000 in");
        set(d, CQB_VemoObjectScaleDialog::kW, L"4");
        press(d, CQB_VemoObjectScaleDialog::kApply);
        press(d, CQB_VemoObjectScaleDialog::kApply);
        expect_box(selection_box(), 1, 1, 5, 2, "twice is once, the corner kept");
        press(d, IDCANCEL);
    });
    expect_box(selection_box(), 1, 1, 3, 2, "cancelled");
    run(kScaleCommand, [&](HWND d) {
        set(d, CQB_VemoObjectScaleDialog::kW, L"4");
        press(d, CQB_VemoObjectScaleDialog::kApply);
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    expect_box(selection_box(), 1, 1, 3, 2, "closed");
    EXPECT_TRUE(history().empty());
    run(kScaleCommand, [&](HWND d) {
        set(d, CQB_VemoObjectScaleDialog::kW, L"4");
        set(d, CQB_VemoObjectScaleDialog::kH, L"3");
        press(d, CQB_VemoObjectScaleDialog::kApply);
        press(d, IDOK);
    });
    expect_box(selection_box(), 1, 1, 5, 4, "scaled");
    EXPECT_EQ(history(), Names{"Scale object"});
    window_->OnEditUndo();
    expect_box(selection_box(), 1, 1, 3, 2, "undone");
}

TEST_F(ObjectDialogs, ScalePercentagesAndKeepProportions) {
    add_rect(1, 1, 2, 1);
    run(kScaleCommand, [&](HWND d) {
        choose(d, CQB_VemoObjectScaleDialog::kMode, 1);
        EXPECT_EQ(text(d, CQB_VemoObjectScaleDialog::kW), L"100.000 %");
        EXPECT_EQ(text(d, CQB_VemoObjectScaleDialog::kH), L"100.000 %");
        tick(d, CQB_VemoObjectScaleDialog::kKeepProportions);
        set(d, CQB_VemoObjectScaleDialog::kW, L"50");
        commit(d, CQB_VemoObjectScaleDialog::kW);
        EXPECT_EQ(text(d, CQB_VemoObjectScaleDialog::kH), L"50.00 %");
        press(d, IDOK);
    });
    expect_box(selection_box(), 1, 1, 2, 1.5, "half");
    // Percentage and Keep Proportions are remembered; back to what the other tests expect.
    run(kScaleCommand, [&](HWND d) {
        EXPECT_EQ(SendMessageW(GetDlgItem(d, CQB_VemoObjectScaleDialog::kMode), CB_GETCURSEL, 0,
                               0),
                  1);
        choose(d, CQB_VemoObjectScaleDialog::kMode, 0);
        SendMessageW(GetDlgItem(d, CQB_VemoObjectScaleDialog::kKeepProportions), BM_SETCHECK,
                     BST_UNCHECKED, 0);
        press(d, IDOK);
    });
}

TEST_F(ObjectDialogs, ScaleIndividuallyGivesEachItsSizeAtItsCorner) {
    CQB_VemoObject* a = add_rect(0, 0, 2, 2);
    CQB_VemoObject* b = add_rect(3, 1, 1, 3);
    CQB_VemoObject* c = add_rect(5, 5, 0.5, 0.5);
    run(kScaleCommand, [&](HWND d) {
        tick(d, CQB_VemoObjectScaleDialog::kIndividually);
        set(d, CQB_VemoObjectScaleDialog::kW, L"1");
        set(d, CQB_VemoObjectScaleDialog::kH, L"1");
        press(d, IDOK);
    });
    expect_box(inches(a->GetBounds()), 0, 0, 1, 1, "a");
    expect_box(inches(b->GetBounds()), 3, 1, 4, 2, "b");
    expect_box(inches(c->GetBounds()), 5, 5, 6, 6, "c");
    EXPECT_EQ(history(), Names{"Scale object"});
}

TEST_F(ObjectDialogs, ScaleToAllPagesActsOnOkOnly) {
    add_rect(0, 0, 2, 2);
    auto second = std::make_unique<CQB_VemoPage>(document_);
    CQB_VemoPage* other = second.get();
    document_->pages.push_back(std::move(second));
    CQB_VemoObject* there = add_rect(*other, 1, 1, 1, 2, false);
    run(kScaleCommand, [&](HWND d) {
        tick(d, CQB_VemoObjectScaleDialog::kAllPages);
        set(d, CQB_VemoObjectScaleDialog::kW, L"4");
        set(d, CQB_VemoObjectScaleDialog::kH, L"1");
        press(d, CQB_VemoObjectScaleDialog::kApply);
        expect_box(inches(there->GetBounds()), 1, 1, 2, 3, "not on Apply");
        press(d, IDOK);
    });
    expect_box(inches(there->GetBounds()), 1, 1, 3, 2, "by the same ratios, at its corner");
    EXPECT_EQ(other->selection.objects, std::vector<CQB_VemoObject*>{there});
    EXPECT_EQ(history(), Names{"Scale object"});
    window_->OnEditUndo();
    expect_box(inches(there->GetBounds()), 1, 1, 2, 3, "one undo for all pages");
}

TEST_F(ObjectDialogs, ScaleTypedInMillimetresInAnInchDocument) {
    add_rect(1, 1, 2, 2);
    run(kScaleCommand, [&](HWND d) {
        set(d, CQB_VemoObjectScaleDialog::kW, L"25.4 mm");
        press(d, CQB_VemoObjectScaleDialog::kApply);
        EXPECT_EQ(text(d, CQB_VemoObjectScaleDialog::kW), L"1.000 in");
        press(d, IDOK);
    });
    expect_box(selection_box(), 1, 1, 2, 3, "1 in wide");
}

TEST_F(ObjectDialogs, ScaleAHorizontalLineLeavesItsHeight) {
    add_line(1, 1);
    run(kScaleCommand, [&](HWND d) {
        choose(d, CQB_VemoObjectScaleDialog::kMode, 1);
        EXPECT_EQ(text(d, CQB_VemoObjectScaleDialog::kH), L"100.000 %");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, CQB_VemoObjectScaleDialog::kH)));
        set(d, CQB_VemoObjectScaleDialog::kW, L"50");
        set(d, CQB_VemoObjectScaleDialog::kH, L"300");
        press(d, CQB_VemoObjectScaleDialog::kApply);
        EXPECT_EQ(text(d, CQB_VemoObjectScaleDialog::kH), L"100.00 %");
        choose(d, CQB_VemoObjectScaleDialog::kMode, 0);
        press(d, IDOK);
    });
    const Box b = selection_box();
    EXPECT_TRUE(std::isfinite(b.x2) && std::isfinite(b.y2));
    EXPECT_NEAR(b.y2 - b.y1, 0, 1e-6);
    EXPECT_NEAR(b.x2 - b.x1, 1, 1e-6);
}

// Duplicate.

TEST_F(ObjectDialogs, DuplicateOneByOneReplacesEachObjectByACopy) {
    add_rect(1, 1, 1, 1);
    add_rect(3, 1, 1, 1);
    run(kDuplicateCommand, [&](HWND d) { press(d, IDOK); });
    const std::vector<CQB_VemoObject*> all = layer_objects();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name.ToUtf8StdString(), "rect <dup>");
    expect_box(inches(all[0]->GetBounds()), 1, 1, 2, 2, "first in place");
    expect_box(inches(all[1]->GetBounds()), 3, 1, 4, 2, "second in place");
    EXPECT_EQ(history(), Names{"Duplicate"});
    window_->OnEditUndo();
    EXPECT_EQ(layer_objects().size(), 2u);
    EXPECT_EQ(layer_objects()[0]->name.ToUtf8StdString(), "rect");
}

TEST_F(ObjectDialogs, DuplicateGridPreviewsThenOkIsOneStep) {
    add_rect(0, 0, 1, 1);
    std::size_t previewed = 0;
    run(kDuplicateCommand, [&](HWND d) {
        EXPECT_EQ(text(d, CQB_VemoDuplicateDialog::kHorizontal), L"0.200 in");
        set(d, CQB_VemoDuplicateDialog::kColumns, L"3");
        set(d, CQB_VemoDuplicateDialog::kRows, L"2");
        commit(d, CQB_VemoDuplicateDialog::kRows);
        previewed = page().pending[0].size();
        press(d, IDOK);
    });
    EXPECT_EQ(previewed, 6u);
    EXPECT_TRUE(page().pending[0].empty());
    std::vector<std::pair<double, double>> corners;
    for (CQB_VemoObject* o : layer_objects()) {
        const Box b = inches(o->GetBounds());
        corners.emplace_back(std::round(b.x1 * 1000) / 1000, std::round(b.y1 * 1000) / 1000);
    }
    EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{
                           {0, 0}, {1.2, 0}, {2.4, 0}, {0, 1.2}, {1.2, 1.2}, {2.4, 1.2}}));
    EXPECT_EQ(history(), Names{"Duplicate"});
}

TEST_F(ObjectDialogs, DuplicateGroupHoldsAllCopies) {
    add_rect(0, 0, 1, 1);
    run(kDuplicateCommand, [&](HWND d) {
        set(d, CQB_VemoDuplicateDialog::kColumns, L"2");
        tick(d, CQB_VemoDuplicateDialog::kGroup);
        press(d, IDOK);
    });
    const std::vector<CQB_VemoObject*> all = layer_objects();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->name.ToUtf8StdString(), "<duplicate>");
    EXPECT_EQ(all[0]->children.size(), 2u);
}

TEST_F(ObjectDialogs, DuplicateInMillimetresShowsTheSpacingInThem) {
    document_->units = CQB_VemoDocument::kMillimetres;
    add_rect(0, 0, 1, 1);
    run(kDuplicateCommand, [&](HWND d) {
        EXPECT_EQ(text(d, CQB_VemoDuplicateDialog::kHorizontal), L"5.080 mm");
        EXPECT_EQ(text(d, CQB_VemoDuplicateDialog::kVertical), L"5.080 mm");
        press(d, IDCANCEL);
    });
}

TEST_F(ObjectDialogs, DuplicateNoColumnsOrRowsIsAnErrorAndStaysOpen) {
    add_rect(0, 0, 1, 1);
    bool open_after_columns = false;
    bool open_after_rows = false;
    run(kDuplicateCommand, [&](HWND d) {
        set(d, CQB_VemoDuplicateDialog::kColumns, L"0");
        close_box_then(IDOK, [&, d] {
            open_after_columns = IsWindowVisible(d);
            set(d, CQB_VemoDuplicateDialog::kColumns, L"1");
            set(d, CQB_VemoDuplicateDialog::kRows, L"");
            close_box_then(IDOK, [&, d] {
                open_after_rows = IsWindowVisible(d);
                post(d, IDCANCEL);
            });
            post(d, IDOK);
        });
        post(d, IDOK);
    });
    EXPECT_TRUE(open_after_columns);
    EXPECT_TRUE(open_after_rows);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0], L"The number of columns must be greater than 0");
    EXPECT_EQ(boxes_[1], L"The number of rows must be greater than 0");
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(layer_objects().size(), 1u);
}

TEST_F(ObjectDialogs, DuplicatePreviewsThenCancelChangesNothing) {
    CQB_VemoObject* rect = add_rect(0, 0, 1, 1);
    std::size_t previewed = 0;
    run(kDuplicateCommand, [&](HWND d) {
        set(d, CQB_VemoDuplicateDialog::kColumns, L"2");
        commit(d, CQB_VemoDuplicateDialog::kColumns);
        set(d, CQB_VemoDuplicateDialog::kColumns, L"4");
        commit(d, CQB_VemoDuplicateDialog::kColumns);
        previewed = page().pending[0].size();
        press(d, IDCANCEL);
    });
    EXPECT_EQ(previewed, 4u);
    EXPECT_TRUE(page().pending[0].empty());
    EXPECT_EQ(layer_objects(), std::vector<CQB_VemoObject*>{rect});
    EXPECT_TRUE(history().empty());
    // The close box too.
    run(kDuplicateCommand, [&](HWND d) {
        set(d, CQB_VemoDuplicateDialog::kColumns, L"2");
        commit(d, CQB_VemoDuplicateDialog::kColumns);
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(page().pending[0].empty());
    EXPECT_EQ(layer_objects(), std::vector<CQB_VemoObject*>{rect});
    EXPECT_TRUE(history().empty());
}

TEST_F(ObjectDialogs, DuplicateAMillionCopiesAsksFirst) {
    add_rect(0, 0, 1, 1);
    std::size_t previewed = 1;
    run(kDuplicateCommand, [&](HWND d) {
        set(d, CQB_VemoDuplicateDialog::kColumns, L"1000");
        set(d, CQB_VemoDuplicateDialog::kRows, L"1000");
        close_box_then(IDNO, [&, d] {
            previewed = page().pending[0].size();
            // The same values on OK: the answer stands, nothing is made, the dialog stays.
            post(d, IDOK);
            post(d, IDCANCEL);
        });
        post(d, CQB_VemoDuplicateDialog::kRows, EN_KILLFOCUS);
    });
    EXPECT_EQ(previewed, 0u) << "No builds nothing";
    ASSERT_EQ(boxes_.size(), 1u) << "one answer stands for the same values";
    EXPECT_NE(boxes_[0].find(L"1000000"), std::wstring::npos) << boxes_[0];
    EXPECT_EQ(layer_objects().size(), 1u);
    EXPECT_TRUE(history().empty());
}

// Rotated Duplicate.

// The middle of each object's box, inches, and its direction in degrees seen from `pivot`.
struct RingCopy {
    double x, y, degrees;
};
std::vector<RingCopy> ring_of(const std::vector<CQB_VemoObject*>& objects, double px, double py) {
    std::vector<RingCopy> out;
    for (CQB_VemoObject* o : objects) {
        const Box b = o->GetBounds();
        const double x = (b.x1 + b.x2) / 2 / kInch;
        const double y = (b.y1 + b.y2) / 2 / kInch;
        out.push_back({x, y, std::atan2(y - py, x - px) * 180 / M_PI});
    }
    return out;
}
double turn_between(double from, double to) {
    return std::remainder(to - from, 360.0);
}

TEST(RotatedDuplicateStep, ReducedByWholeTurns) {
    struct Case {
        double typed, step;
    };
    for (const Case& c : {Case{5, 5}, Case{360, 360}, Case{725, 5}, Case{720, 360},
                          Case{0, 0}, Case{1e25, std::fmod(1e25, 360.0)}}) {
        const std::optional<double> step = ui::reduce_rotation_step(c.typed);
        ASSERT_TRUE(step) << c.typed;
        EXPECT_DOUBLE_EQ(*step, c.step) << c.typed;
        EXPECT_GE(*step, 0) << c.typed;
        EXPECT_LE(*step, 360) << c.typed;
    }
    EXPECT_FALSE(ui::reduce_rotation_step(INFINITY));
    EXPECT_FALSE(ui::reduce_rotation_step(NAN));
}

TEST_F(ObjectDialogs, RotatedSixCopiesEvenlyTurnBySixtyEitherWay) {
    // Pivot: the middle of the square moved 0.75 of its height down.
    for (const int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        const std::vector<CQB_VemoObject*> before = layer_objects();
        const double left = 10.0 * direction;
        add_rect(left, 0, 1, 1);
        std::wstring shown;
        bool enabled = true;
        std::size_t previewed = 0;
        run(kRotatedDuplicateCommand, [&](HWND d) {
            set(d, CQB_VemoRotatedDuplicateDialog::kCopies, L"6");
            choose(d, CQB_VemoRotatedDuplicateDialog::kDirection, direction);
            shown = text(d, CQB_VemoRotatedDuplicateDialog::kAngle);
            enabled = IsWindowEnabled(GetDlgItem(d, CQB_VemoRotatedDuplicateDialog::kAngle));
            previewed = previews();
            press(d, IDOK);
        });
        EXPECT_EQ(shown, L"60.00");
        EXPECT_FALSE(enabled);
        EXPECT_EQ(previewed, 6u);
        EXPECT_EQ(previews(), 0u);
        const std::vector<RingCopy> ring = ring_of(added_since(before), left + 0.5, 1.25);
        ASSERT_EQ(ring.size(), 6u);
        EXPECT_NEAR(ring[0].x, left + 0.5, 1e-9) << "copy 0 lies on its source";
        EXPECT_NEAR(ring[0].y, 0.5, 1e-9);
        // Seen on the page, y down, a clockwise turn raises the angle; counter-clockwise mirrors.
        const double expected = direction == 0 ? 60 : -60;
        for (std::size_t i = 1; i < ring.size(); ++i) {
            EXPECT_NEAR(turn_between(expected * static_cast<double>(i),
                                     turn_between(ring[0].degrees, ring[i].degrees)),
                        0, 1e-9)
                << i;
        }
    }
    EXPECT_EQ(history(), (Names{"Duplicate", "Duplicate"}));
}

TEST_F(ObjectDialogs, RotatedSevenCopiesShowTwoDecimalsAndTurnBySevenths) {
    add_rect(0, 0, 1, 1);
    std::wstring shown;
    run(kRotatedDuplicateCommand, [&](HWND d) {
        set(d, CQB_VemoRotatedDuplicateDialog::kCopies, L"7");
        commit(d, CQB_VemoRotatedDuplicateDialog::kCopies);
        shown = text(d, CQB_VemoRotatedDuplicateDialog::kAngle);
        press(d, IDOK);
    });
    EXPECT_EQ(shown, L"51.43");
    const std::vector<RingCopy> ring = ring_of(layer_objects(), 0.5, 1.25);
    ASSERT_EQ(ring.size(), 7u);
    EXPECT_NEAR(turn_between(ring[0].degrees, ring[1].degrees), 360.0 / 7, 1e-9);
}

TEST_F(ObjectDialogs, RotatedCustomStepsAreReducedByWholeTurns) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
        double step;
    };
    for (const Case& c : {Case{L"725", L"5.00", 5}, Case{L"720", L"360.00", 360},
                          Case{L"1e25", nullptr, std::fmod(1e25, 360.0)}}) {
        SCOPED_TRACE(testing::Message() << c.step);
        const std::vector<CQB_VemoObject*> before = layer_objects();
        const double left = 3.0 * static_cast<double>(before.size());
        add_rect(left, 0, 1, 1);
        std::wstring shown;
        run(kRotatedDuplicateCommand, [&](HWND d) {
            set(d, CQB_VemoRotatedDuplicateDialog::kCopies, L"2");
            choose(d, CQB_VemoRotatedDuplicateDialog::kRotate, 1);
            set(d, CQB_VemoRotatedDuplicateDialog::kAngle, c.typed);
            commit(d, CQB_VemoRotatedDuplicateDialog::kAngle);
            shown = text(d, CQB_VemoRotatedDuplicateDialog::kAngle);
            press(d, IDOK);
        });
        if (c.shown) {
            EXPECT_EQ(shown, c.shown);
        }
        const std::vector<RingCopy> ring = ring_of(added_since(before), left + 0.5, 1.25);
        ASSERT_EQ(ring.size(), 2u);
        EXPECT_NEAR(turn_between(c.step, turn_between(ring[0].degrees, ring[1].degrees)), 0,
                    1e-6);
    }
}

TEST_F(ObjectDialogs, RotatedOneCopyReplacesEachObjectInPlace) {
    add_rect(1, 1, 1, 1);
    add_rect(3, 1, 1, 1);
    run(kRotatedDuplicateCommand, [&](HWND d) { press(d, IDOK); });
    const std::vector<CQB_VemoObject*> all = layer_objects();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name.ToUtf8StdString(), "rect <dup>");
    EXPECT_EQ(all[1]->name.ToUtf8StdString(), "rect <dup>");
    expect_box(inches(all[0]->GetBounds()), 1, 1, 2, 2, "first in place");
    expect_box(inches(all[1]->GetBounds()), 3, 1, 4, 2, "second in place");
    EXPECT_EQ(history(), Names{"Duplicate"});
    window_->OnEditUndo();
    ASSERT_EQ(layer_objects().size(), 2u);
    EXPECT_EQ(layer_objects()[0]->name.ToUtf8StdString(), "rect");
}

TEST_F(ObjectDialogs, RotatedGroupHoldsCopiesTimesObjects) {
    add_rect(0, 0, 1, 1);
    add_rect(2, 0, 1, 1);
    run(kRotatedDuplicateCommand, [&](HWND d) {
        set(d, CQB_VemoRotatedDuplicateDialog::kCopies, L"3");
        tick(d, CQB_VemoRotatedDuplicateDialog::kGroup);
        press(d, IDOK);
    });
    const std::vector<CQB_VemoObject*> all = layer_objects();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->name.ToUtf8StdString(), "<duplicate>");
    EXPECT_EQ(all[0]->children.size(), 6u);
}

TEST_F(ObjectDialogs, RotatedCentreStartsThreeQuartersOfTheHeightDown) {
    struct Case {
        int unit;
        const wchar_t* shown;
    };
    for (const Case& c : {Case{CQB_VemoDocument::kInches, L"1.500 in"},
                          Case{CQB_VemoDocument::kMillimetres, L"38.100 mm"}}) {
        document_->units = c.unit;
        page().selection.Clear();
        add_rect(0, 0, 1, 2);
        std::wstring shown, across;
        run(kRotatedDuplicateCommand, [&](HWND d) {
            shown = text(d, CQB_VemoRotatedDuplicateDialog::kVerticalOffset);
            across = text(d, CQB_VemoRotatedDuplicateDialog::kHorizontalOffset);
            SendMessageW(d, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(across.substr(0, 5), L"0.000");
    }
    EXPECT_TRUE(history().empty());
}

TEST_F(ObjectDialogs, RotatedTooManyCopiesAreRefusedWithTheRange) {
    add_rect(0, 0, 1, 1);
    std::wstring after;
    std::size_t previewed = 1;
    run(kRotatedDuplicateCommand, [&](HWND d) {
        set(d, CQB_VemoRotatedDuplicateDialog::kCopies, L"5000");
        close_box_then(IDOK, [&, d] {
            after = text(d, CQB_VemoRotatedDuplicateDialog::kCopies);
            previewed = previews();
            post(d, IDCANCEL);
        });
        post(d, CQB_VemoRotatedDuplicateDialog::kCopies, EN_KILLFOCUS);
    });
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], L"The number of copies must be between 1 and 1000");
    EXPECT_EQ(after, L"1000");
    EXPECT_LE(previewed, 1000u) << "at most the clamped count";
    EXPECT_EQ(layer_objects().size(), 1u);
    EXPECT_TRUE(history().empty());
}

TEST_F(ObjectDialogs, RotatedWithNothingSelectedOffersNoOk) {
    add_rect(0, 0, 1, 1, false);
    bool ok_enabled = true;
    std::size_t previewed = 1;
    run(kRotatedDuplicateCommand, [&](HWND d) {
        ok_enabled = IsWindowEnabled(GetDlgItem(d, IDOK));
        set(d, CQB_VemoRotatedDuplicateDialog::kCopies, L"4");
        commit(d, CQB_VemoRotatedDuplicateDialog::kCopies);
        previewed = previews();
        press(d, IDCANCEL);
    });
    EXPECT_FALSE(ok_enabled);
    EXPECT_EQ(previewed, 0u);
    EXPECT_TRUE(history().empty());
}

TEST_F(ObjectDialogs, RotatedCancelAndTheCloseBoxLeaveNoPreview) {
    CQB_VemoObject* rect = add_rect(0, 0, 1, 1);
    for (const bool close_box : {false, true}) {
        std::size_t previewed = 0;
        run(kRotatedDuplicateCommand, [&](HWND d) {
            set(d, CQB_VemoRotatedDuplicateDialog::kCopies, L"4");
            commit(d, CQB_VemoRotatedDuplicateDialog::kCopies);
            previewed = previews();
            if (close_box) {
                SendMessageW(d, WM_CLOSE, 0, 0);
            } else {
                press(d, IDCANCEL);
            }
        });
        EXPECT_EQ(previewed, 4u) << close_box;
        EXPECT_EQ(previews(), 0u) << close_box;
        EXPECT_EQ(layer_objects(), std::vector<CQB_VemoObject*>{rect});
    }
    EXPECT_TRUE(history().empty());
}

// Object On Path.

TEST_F(ObjectDialogs, OnPathEveryOpeningShowsTheDefaults) {
    add_line(0, 1);
    add_rect(0, 2, 0.2, 0.2);
    using D = CQB_VemoObjectOnPathDialog;
    for (int opening = 0; opening < 2; ++opening) {
        run(kObjectOnPathCommand, [&](HWND d) {
            EXPECT_EQ(chosen(d, D::kRepeat), 0);
            EXPECT_EQ(text(d, D::kCount), L"0");
            EXPECT_EQ(chosen(d, D::kAlignment), 1);
            EXPECT_EQ(chosen(d, D::kCrop), 0);
            for (int length : {D::kStartOffset, D::kSpacing, D::kOffset}) {
                EXPECT_EQ(text(d, length), L"0.000 in") << length;
            }
            EXPECT_TRUE(checked(d, D::kFollow));
            EXPECT_TRUE(checked(d, D::kRemoveOriginal));
            for (int box : {D::kReverse, D::kWarp, D::kStretch, D::kWeld, D::kRemovePath,
                            D::kAutoPreview}) {
                EXPECT_FALSE(checked(d, box)) << box;
            }
            // What is changed now is not there at the next opening.
            set(d, D::kCount, L"5");
            tick(d, D::kAutoPreview);
            press(d, IDCANCEL);
        });
    }
}

TEST_F(ObjectDialogs, OnPathOkPlacesWhatThePreviewShowed) {
    add_line(0, 1);
    add_rect(0, 2, 0.2, 0.2);
    using D = CQB_VemoObjectOnPathDialog;
    Box previewed;
    std::size_t shown = 0;
    run(kObjectOnPathCommand, [&](HWND d) {
        set(d, D::kCount, L"3");
        set(d, D::kSpacing, L"0.1");
        press(d, D::kPreview);
        shown = previews();
        ASSERT_EQ(shown, 2u);
        previewed = page().pending[D::kPreviewList][1]->GetBounds();
        // Without auto preview a later change is not placed.
        set(d, D::kSpacing, L"0.5");
        commit(d, D::kSpacing);
        press(d, IDOK);
    });
    EXPECT_EQ(shown, 2u) << "the path and the result";
    EXPECT_EQ(previews(), 0u);
    const std::vector<CQB_VemoObject*> all = layer_objects();
    ASSERT_EQ(all.size(), 2u) << "the path and the result; the motif removed";
    const Box placed = all[1]->GetBounds();
    expect_box(inches(placed), previewed.x1 / kInch, previewed.y1 / kInch, previewed.x2 / kInch,
               previewed.y2 / kInch, "as previewed");
    EXPECT_EQ(history(), Names{"FX"});
}

TEST_F(ObjectDialogs, OnPathRemovesThePlacedObjectsAndOnRequestThePath) {
    using D = CQB_VemoObjectOnPathDialog;
    for (const bool remove_path : {false, true}) {
        SCOPED_TRACE(remove_path);
        const std::vector<CQB_VemoObject*> before = layer_objects();
        const double top = remove_path ? 5 : 1;
        CQB_VemoObject* line = add_line(0, top);
        add_rect(0, top + 1, 0.2, 0.2);
        add_rect(1, top + 1, 0.2, 0.2);
        run(kObjectOnPathCommand, [&](HWND d) {
            set(d, D::kCount, L"2");
            if (remove_path) {
                tick(d, D::kRemovePath);
            }
            press(d, IDOK);
        });
        const std::vector<CQB_VemoObject*> all = added_since(before);
        ASSERT_EQ(all.size(), remove_path ? 1u : 2u);
        if (!remove_path) {
            EXPECT_EQ(all[0], line);
        }
        EXPECT_FALSE(all.back()->children.empty()) << "the result holds the copies";
    }
}

TEST_F(ObjectDialogs, OnPathWithOneObjectOkDoesNothing) {
    add_line(0, 1);
    bool open_after_ok = false;
    run(kObjectOnPathCommand, [&](HWND d) {
        set(d, CQB_VemoObjectOnPathDialog::kCount, L"2");
        post(d, IDOK);
        ui_.when_idle([&, d] {
            open_after_ok = IsWindowVisible(d);
            post(d, IDCANCEL);
        });
    });
    EXPECT_TRUE(open_after_ok);
    EXPECT_EQ(layer_objects().size(), 1u);
    EXPECT_TRUE(history().empty());
}

TEST_F(ObjectDialogs, OnPathCancelAndTheCloseBoxAfterAPreviewChangeNothing) {
    CQB_VemoObject* line = add_line(0, 1);
    CQB_VemoObject* rect = add_rect(0, 2, 0.2, 0.2);
    using D = CQB_VemoObjectOnPathDialog;
    for (const bool close_box : {false, true}) {
        std::size_t shown = 0;
        run(kObjectOnPathCommand, [&](HWND d) {
            set(d, D::kCount, L"3");
            tick(d, D::kAutoPreview);
            press(d, D::kAutoPreview);
            shown = previews();
            if (close_box) {
                SendMessageW(d, WM_CLOSE, 0, 0);
            } else {
                press(d, IDCANCEL);
            }
        });
        EXPECT_EQ(shown, 2u) << close_box;
        for (const auto& list : page().pending) {
            EXPECT_TRUE(list.empty()) << close_box;
        }
        EXPECT_EQ(layer_objects(), (std::vector<CQB_VemoObject*>{line, rect}));
    }
    EXPECT_TRUE(history().empty());
}

TEST_F(ObjectDialogs, OnPathOkIsOneFxStepThatUndoTakesBack) {
    add_line(0, 1);
    add_rect(0, 2, 0.2, 0.2);
    add_rect(1, 2, 0.2, 0.2);
    run(kObjectOnPathCommand, [&](HWND d) {
        set(d, CQB_VemoObjectOnPathDialog::kCount, L"4");
        tick(d, CQB_VemoObjectOnPathDialog::kRemovePath);
        press(d, IDOK);
    });
    EXPECT_EQ(layer_objects().size(), 1u);
    EXPECT_EQ(history(), Names{"FX"});
    window_->OnEditUndo();
    const std::vector<CQB_VemoObject*> back = layer_objects();
    ASSERT_EQ(back.size(), 3u) << "the path and both objects again, the result gone";
    for (CQB_VemoObject* o : back) {
        EXPECT_TRUE(o->children.empty());
    }
}

}  // namespace
}  // namespace tarnix::test
