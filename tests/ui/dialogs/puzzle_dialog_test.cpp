// The puzzle generator run from Effects > Puzzle Generator: its size and counts from the mat, the
// document's unit, the checks of Update Preview, the previewed puzzle placed in one step.
#include "ui/dialogs/effects/puzzle_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "geometry/path/sub_path.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kPuzzleCommand = 33429;
using PuzzleDialog = CQB_VemoPuzzleGeneratorDialog;

PuzzleDialog* puzzle_dialog_of(HWND dialog) {
    return dynamic_cast<PuzzleDialog*>(CQB_Dialog::FromHandle(dialog));
}

// Typed over, then left as a person would.
void puzzle_commit(HWND dialog, int item, const wchar_t* text) {
    SetWindowTextW(GetDlgItem(dialog, item), text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, EN_KILLFOCUS),
                 static_cast<LPARAM>(GetDlgItem(dialog, item).value));
}

std::wstring puzzle_item_text(HWND dialog, int item) {
    return window_text(GetDlgItem(dialog, item));
}

// The nodes of every sub-path, as a fingerprint of one generated puzzle.
std::vector<double> puzzle_nodes(const CQB_VemoObject& shape) {
    std::vector<double> at;
    for (const auto& sub : shape.path_list.subPaths) {
        for (const auto& node : sub->nodes) {
            at.push_back(node->x);
            at.push_back(node->y);
        }
    }
    return at;
}

class PuzzleDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        document_->units = CQB_VemoDocument::kInches;
        set_mat(12000, 12000, CQB_VemoDocument::kVertical);
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    std::vector<std::string> history() {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    std::vector<CQB_VemoObject*> placed() {
        std::vector<CQB_VemoObject*> all;
        for (const auto& child : page().GetRoot()->children) {
            all.push_back(child.get());
        }
        return all;
    }
    void run(UiHarness::Steps steps) {
        ui_.run_steps(std::move(steps));
        window_->OnCommand(kPuzzleCommand, nullptr);
    }
    void set_mat(int width, int height, int orientation) {
        document_->mat_width = width;
        document_->mat_height = height;
        document_->orientation = orientation;
    }
};

TEST_F(PuzzleDialogs, OpensWithTheMatInItsOrientationAndCountsWithinTheArrows) {
    struct Case {
        int mat_width, mat_height, orientation;
        double width, height;
        int counts;
    };
    const Case cases[] = {
        {12000, 12000, CQB_VemoDocument::kVertical, 12, 12, 12},
        {12000, 24000, CQB_VemoDocument::kVertical, 12, 24, 12},
        {12000, 24000, CQB_VemoDocument::kHorizontal, 24, 12, 24},
        // A wide roll must not open on a million pieces.
        {1200000, 12000, CQB_VemoDocument::kVertical, 1200, 12, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        set_mat(c.mat_width, c.mat_height, c.orientation);
        PuzzleDialog::Values values;
        std::wstring width, columns, rows, variance;
        bool previewed = false;
        run({[&](HWND dialog) {
            if (const PuzzleDialog* d = puzzle_dialog_of(dialog)) {
                values = d->GetValues();
                previewed = d->PreviewShape() != nullptr;
            }
            width = puzzle_item_text(dialog, PuzzleDialog::kWidth);
            columns = puzzle_item_text(dialog, PuzzleDialog::kColumns);
            rows = puzzle_item_text(dialog, PuzzleDialog::kRows);
            variance = puzzle_item_text(dialog, PuzzleDialog::kVariance);
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        }});
        EXPECT_DOUBLE_EQ(values.width, c.width);
        EXPECT_DOUBLE_EQ(values.height, c.height);
        EXPECT_EQ(values.columns, c.counts);
        EXPECT_EQ(values.rows, c.counts);
        EXPECT_EQ(columns, std::to_wstring(c.counts));
        EXPECT_EQ(rows, std::to_wstring(c.counts));
        EXPECT_EQ(variance, L"10.0");
        EXPECT_TRUE(previewed);
    }
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(history().empty());
}

TEST_F(PuzzleDialogs, MillimetreSizesShowInTheUnitAndAreStoredInInches) {
    document_->units = CQB_VemoDocument::kMillimetres;
    set_mat(12000, 12000, CQB_VemoDocument::kVertical);
    std::wstring loaded, edited;
    double stored = 0;
    run({[&](HWND dialog) {
             loaded = puzzle_item_text(dialog, PuzzleDialog::kWidth);
             puzzle_commit(dialog, PuzzleDialog::kWidth, L"100");
             edited = puzzle_item_text(dialog, PuzzleDialog::kWidth);
             ui_.click(GetDlgItem(dialog, PuzzleDialog::kUpdatePreview));
         },
         [&](HWND dialog) {
             if (const PuzzleDialog* d = puzzle_dialog_of(dialog)) {
                 stored = d->GetValues().width;
             }
             ui_.click(GetDlgItem(dialog, IDCANCEL));
         }});
    EXPECT_EQ(loaded.substr(0, 6), L"304.80");
    EXPECT_EQ(loaded.find(L"304.800"), std::wstring::npos) << "loaded with two decimals";
    EXPECT_EQ(edited.substr(0, 7), L"100.000");
    EXPECT_NEAR(stored, 100 / 25.4, 1e-12);
}

// 0 or 500 columns are refused: the preview and the counts as they were; a width typed before
// the refused count is already taken.
TEST_F(PuzzleDialogs, CountsOutsideTheArrowsKeepTheOldPreview) {
    for (const wchar_t* columns : {L"0", L"500"}) {
        SCOPED_TRACE(std::wstring(columns).size());
        std::vector<double> before;
        std::vector<double> after;
        PuzzleDialog::Values values;
        run({[&](HWND dialog) {
                 PuzzleDialog* d = puzzle_dialog_of(dialog);
                 ASSERT_NE(d, nullptr);
                 ASSERT_NE(d->PreviewShape(), nullptr);
                 before = puzzle_nodes(*d->PreviewShape());
                 puzzle_commit(dialog, PuzzleDialog::kWidth, L"5");
                 puzzle_commit(dialog, PuzzleDialog::kColumns, columns);
                 ui_.click(GetDlgItem(dialog, PuzzleDialog::kUpdatePreview));
             },
             [&](HWND dialog) {
                 PuzzleDialog* d = puzzle_dialog_of(dialog);
                 ASSERT_NE(d, nullptr);
                 ASSERT_NE(d->PreviewShape(), nullptr);
                 after = puzzle_nodes(*d->PreviewShape());
                 values = d->GetValues();
                 ui_.click(GetDlgItem(dialog, IDCANCEL));
             }});
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(after, before) << "no new preview";
        EXPECT_EQ(values.columns, 12);
        EXPECT_DOUBLE_EQ(values.width, 5);
    }
    EXPECT_TRUE(history().empty());
}

TEST_F(PuzzleDialogs, UpdatePreviewTwiceGivesTwoPuzzlesOfOneGrid) {
    std::vector<double> first, second;
    std::size_t first_paths = 0, second_paths = 0;
    run({[&](HWND dialog) {
             PuzzleDialog* d = puzzle_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             d->SetRandomSource(std::mt19937(5));
             puzzle_commit(dialog, PuzzleDialog::kColumns, L"4");
             puzzle_commit(dialog, PuzzleDialog::kRows, L"3");
             ui_.click(GetDlgItem(dialog, PuzzleDialog::kUpdatePreview));
         },
         [&](HWND dialog) {
             const PuzzleDialog* d = puzzle_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             first = puzzle_nodes(*d->PreviewShape());
             first_paths = d->PreviewShape()->path_list.subPaths.size();
             ui_.click(GetDlgItem(dialog, PuzzleDialog::kUpdatePreview));
         },
         [&](HWND dialog) {
             const PuzzleDialog* d = puzzle_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             second = puzzle_nodes(*d->PreviewShape());
             second_paths = d->PreviewShape()->path_list.subPaths.size();
             ui_.click(GetDlgItem(dialog, IDCANCEL));
         }});
    EXPECT_EQ(first_paths, second_paths);
    EXPECT_GT(first_paths, 1u);
    EXPECT_NE(first, second);
}

// Rows changed after the preview: OK places the puzzle the preview showed, unmoved, as one
// "Add shape" step that Undo takes back whole; Cancel and the close box place nothing.
TEST_F(PuzzleDialogs, OkPlacesThePreviewedPuzzleInOneStep) {
    std::vector<double> previewed;
    run({[&](HWND dialog) {
             PuzzleDialog* d = puzzle_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             puzzle_commit(dialog, PuzzleDialog::kColumns, L"3");
             puzzle_commit(dialog, PuzzleDialog::kRows, L"2");
             ui_.click(GetDlgItem(dialog, PuzzleDialog::kUpdatePreview));
         },
         [&](HWND dialog) {
             const PuzzleDialog* d = puzzle_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             previewed = puzzle_nodes(*d->PreviewShape());
             puzzle_commit(dialog, PuzzleDialog::kRows, L"7");
             ui_.click(GetDlgItem(dialog, IDOK));
         }});
    const std::vector<CQB_VemoObject*> objects = placed();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(puzzle_nodes(*objects[0]), previewed);
    // Not moved: the frame's first corner stays at the page origin.
    const std::vector<double> nodes = puzzle_nodes(*objects[0]);
    ASSERT_GE(nodes.size(), 4u);
    EXPECT_EQ(nodes[0], 0);
    EXPECT_EQ(nodes[1], 0);
    EXPECT_EQ(nodes[2], 12 * 96);
    EXPECT_EQ(history(), std::vector<std::string>{"Add shape"});
    EXPECT_EQ(page().selection.objects, objects);
    window_->OnEditUndo();
    EXPECT_TRUE(placed().empty());

    run({[&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); }});
    run({[&](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); }});
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(history().size(), 1u);
}

// Variance scales the wander of the grid lines: none at 0, the old fixed 0.5 at the default 10.
TEST_F(PuzzleDialogs, VarianceZeroGivesStraightLinesAtEvenPositions) {
    CQB_VemoPuzzleSettings settings;
    run({[&](HWND dialog) {
             PuzzleDialog* d = puzzle_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             EXPECT_DOUBLE_EQ(d->GeneratorSettings().horizontalVariance, 0.5);
             puzzle_commit(dialog, PuzzleDialog::kVariance, L"0");
             puzzle_commit(dialog, PuzzleDialog::kColumns, L"4");
             puzzle_commit(dialog, PuzzleDialog::kRows, L"3");
             ui_.click(GetDlgItem(dialog, PuzzleDialog::kUpdatePreview));
         },
         [&](HWND dialog) {
             const PuzzleDialog* d = puzzle_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             settings = d->GeneratorSettings();
             ui_.click(GetDlgItem(dialog, IDCANCEL));
         }});
    EXPECT_EQ(settings.horizontalVariance, 0);
    EXPECT_EQ(settings.verticalVariance, 0);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        CQB_VemoPuzzleGenerator generator(seed);
        ASSERT_NE(generator.Generate(settings, 100.0), nullptr);
        const auto& pieces = generator.pieces();
        ASSERT_EQ(pieces.verticalLines.size(), 3u);
        ASSERT_EQ(pieces.horizontalLines.size(), 2u);
        for (std::size_t i = 0; i < pieces.verticalLines.size(); ++i) {
            EXPECT_EQ(pieces.verticalLines[i].front().p0.x, std::trunc(300.0 * (i + 1)));
        }
        for (std::size_t j = 0; j < pieces.horizontalLines.size(); ++j) {
            EXPECT_EQ(pieces.horizontalLines[j].front().p0.y, std::trunc(400.0 * (j + 1)));
        }
    }
}

}  // namespace
}  // namespace tarnix::test
