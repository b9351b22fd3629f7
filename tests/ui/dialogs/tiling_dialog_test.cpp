// Tiling runs from the Effects command of the main window, driven with real input: the tool
// buttons, a split clicked into the preview, the kind lists and fields in the document's unit,
// and the ways out (OK stores, Cancel leaves the page as it was, Export stores and asks for the
// tiles, Make Pages adds a page per tile that holds some of the design, in one undo step).
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/tiling.h"
#include "document/undo/undo_manager.h"
#include "platform/win/backend.h"
#include "platform/win/window.h"
#include "tests/support/golden_image.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/inch_units.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/effects/tiling_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Names = std::vector<std::string>;

constexpr int kTilingCommand = 33419;
TEST(TilingTables, UnitsFieldsToolsAndOverlapRectangles) {
    struct UnitCase {
        int unit;
        double factor;
        int code;
        double overlap_max, overlap_step;
    };
    for (const UnitCase& c :
         {UnitCase{CQB_VemoDocument::kInches, 1, CQB_ControlEditBoxMeasure::kInch, 100, 0.1},
          UnitCase{CQB_VemoDocument::kMillimetres, 25.4, CQB_ControlEditBoxMeasure::kMillimetre,
                   5000, 1},
          UnitCase{CQB_VemoDocument::kCentimetres, 2.54, CQB_ControlEditBoxMeasure::kCentimetre,
                   500, 0.5}}) {
        const auto row = ui::tiling_unit_row(c.unit);
        ASSERT_TRUE(row) << c.unit;
        EXPECT_DOUBLE_EQ(row->factor, c.factor);
        EXPECT_EQ(row->unit_code, c.code);
        EXPECT_DOUBLE_EQ(row->overlap_max, c.overlap_max);
        EXPECT_DOUBLE_EQ(row->overlap_step, c.overlap_step);
    }
    EXPECT_FALSE(ui::tiling_unit_row(5)) << "another unit keeps the factor";

    struct FieldCase {
        std::int32_t kind;
        int unit;
        int filter, code;
        double minimum, maximum, step;
    };
    for (const FieldCase& c : {
             FieldCase{0, CQB_VemoDocument::kMillimetres, CQB_ControlEditBox::kFilterUnsignedInt,
                       CQB_ControlEditBoxMeasure::kNone, 1, 500, 1},
             FieldCase{1, CQB_VemoDocument::kInches, CQB_ControlEditBox::kFilterUnsignedDecimal,
                       CQB_ControlEditBoxMeasure::kInch, 0.1, 500, 0.1},
             FieldCase{1, CQB_VemoDocument::kMillimetres,
                       CQB_ControlEditBox::kFilterUnsignedDecimal,
                       CQB_ControlEditBoxMeasure::kMillimetre, 0.1, 5000, 1},
             FieldCase{1, CQB_VemoDocument::kCentimetres,
                       CQB_ControlEditBox::kFilterUnsignedDecimal,
                       CQB_ControlEditBoxMeasure::kCentimetre, 0.1, 5000, 0.5},
         }) {
        const auto setup = ui::tiling_field_setup(c.kind, c.unit);
        ASSERT_TRUE(setup) << c.kind << " " << c.unit;
        EXPECT_EQ(setup->filter, c.filter);
        EXPECT_EQ(setup->unit_code, c.code);
        EXPECT_DOUBLE_EQ(setup->minimum, c.minimum);
        EXPECT_DOUBLE_EQ(setup->maximum, c.maximum);
        EXPECT_DOUBLE_EQ(setup->step, c.step);
    }
    EXPECT_FALSE(ui::tiling_field_setup(CQB_VemoTilingSettings::kCustom, 0)) << "left as it was";

    EXPECT_EQ(ui::tiling_tool_of_button(1877), 0);
    EXPECT_EQ(ui::tiling_tool_of_button(1487), 3);
    EXPECT_EQ(ui::tiling_tool_of_button(1488), 4);
    EXPECT_EQ(ui::tiling_tool_of_button(1), -1);

    // Overlaps widen a tile by whole internal units, each only while it is on.
    struct RectCase {
        bool columns, rows;
        double column_overlap, row_overlap;
        std::int32_t expected[4];
    };
    for (const RectCase& c : {RectCase{false, false, 0.5, 0.5, {96, 192, 288, 384}},
                              RectCase{true, false, 0.5, 0.5, {48, 192, 336, 384}},
                              RectCase{false, true, 0.5, 0.259, {96, 168, 288, 408}},
                              RectCase{true, true, 0.01, 1, {96, 96, 288, 480}}}) {
        CQB_VemoTilingSettings settings;
        settings.col_overlap = c.columns;
        settings.row_overlap = c.rows;
        settings.col_overlap_inch = c.column_overlap;
        settings.row_overlap_inch = c.row_overlap;
        CQB_VemoTilingData_Tile tile;
        tile.l = 96;
        tile.t = 192;
        tile.r = 288;
        tile.b = 384;
        double rect[4];
        settings.GetTileRectWithOverlaps(tile, rect);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(rect[k], c.expected[k]) << k;
        }
    }
}

class TilingDialog : public MainWindowTest {
protected:
    CQB_VemoPage& page() { return *document_->current_page; }

    // A w x h inch rectangle at (x, y) inches.
    void SetUp() override {
        MainWindowTest::SetUp();
        document_->units = CQB_VemoDocument::kInches;
    }
    void add_rectangle(double x, double y, double w, double h) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x * kInchUnits, y * kInchUnits, (x + w) * kInchUnits,
                                      (y + h) * kInchUnits);
        shape->RefreshGeometry(0);
        ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
    }
    Names history() {
        Names names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    // The objects without children under `object`, depth first.
    static std::vector<CQB_VemoObject*> leaves(CQB_VemoObject& object) {
        if (object.children.empty()) {
            return {&object};
        }
        std::vector<CQB_VemoObject*> all;
        for (const auto& child : object.children) {
            for (CQB_VemoObject* leaf : leaves(*child)) {
                all.push_back(leaf);
            }
        }
        return all;
    }
    static CQB_VemoTilingDialog* tiling(HWND dialog) {
        return dynamic_cast<CQB_VemoTilingDialog*>(CQB_Dialog::FromHandle(dialog));
    }
    static bool pressed(HWND button) {
        return (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }
    static int chosen(HWND dialog, int list) {
        return static_cast<int>(SendMessageW(GetDlgItem(dialog, list), CB_GETCURSEL, 0, 0));
    }
    static std::wstring text_of(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }
    // Typed over the box's text, then Tab leaves it as a person would.
    void type_into(HWND dialog, int item, const std::wstring& text) {
        const HWND box = GetDlgItem(dialog, item);
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        ui_.type(text);
        ui_.key(VK_TAB);
    }
    // Entry `index` of a kind list chosen with the keyboard.
    void choose(HWND dialog, int list, int index) {
        SetFocus(GetDlgItem(dialog, list));
        ui_.key(VK_HOME);
        for (int i = 0; i < index; ++i) {
            ui_.key(VK_DOWN);
        }
    }
    // A click in the preview at a page point (inches).
    void click_preview_at(HWND dialog, double x, double y) {
        const CQB_VemoPreviewList& list = tiling(dialog)->Preview().PreviewList();
        const POINT at{static_cast<int>((x * kInchUnits + list.offset_x) * list.scale),
                       static_cast<int>((y * kInchUnits + list.offset_y) * list.scale)};
        ui_.click(GetDlgItem(dialog, CQB_VemoTilingDialog::kPreview), at);
    }
    void run(UiHarness::Steps steps) {
        ui_.run_steps(std::move(steps));
        window_->OnCommand(kTilingCommand, nullptr);
    }
};

TEST_F(TilingDialog, ToolButtonsAndAClickedSplitMakeTheColumnsCustom) {
    add_rectangle(1, 1, 4, 2);
    bool first_tool_pressed = false;
    bool only_third_pressed = false;
    int column_kind = -1;
    bool column_field_hidden = false;
    std::size_t tiles_in_dialog = 0;
    run({
        [&](HWND dialog) {
            first_tool_pressed = pressed(GetDlgItem(dialog, 1877));
            ui_.click(GetDlgItem(dialog, 1485));
            ui_.click(GetDlgItem(dialog, 1486));
        },
        [&](HWND dialog) {
            only_third_pressed = pressed(GetDlgItem(dialog, 1486));
            for (const ui::TilingTool& tool : ui::kTilingTools) {
                only_third_pressed =
                    only_third_pressed &&
                    (tool.button == 1486 || !pressed(GetDlgItem(dialog, tool.button)));
            }
            EXPECT_EQ(tiling(dialog)->TileEditMode(), CQB_VemoTileEditor::kCutAllDown);
            click_preview_at(dialog, 3, 2);
        },
        [&](HWND dialog) {
            tiles_in_dialog = tiling(dialog)->Working().tiles.size();
            column_kind = chosen(dialog, CQB_VemoTilingDialog::kColumnKind);
            column_field_hidden =
                !IsWindowVisible(GetDlgItem(dialog, CQB_VemoTilingDialog::kColumnField));
            EXPECT_TRUE(page().tiling.tiles.size() <= 1u) << "the page waits for OK";
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    EXPECT_TRUE(first_tool_pressed) << "tool 0 is pressed when the dialog opens";
    EXPECT_TRUE(only_third_pressed) << "a tool's button releases the others";
    EXPECT_EQ(tiles_in_dialog, 2u);
    EXPECT_EQ(column_kind, CQB_VemoTilingSettings::kCustom);
    EXPECT_TRUE(column_field_hidden);
    ASSERT_EQ(page().tiling.tiles.size(), 2u) << "OK stored the working copy";
    EXPECT_EQ(page().tiling.col_type, CQB_VemoTilingSettings::kCustom);
    EXPECT_EQ(page().tiling.row_type, CQB_VemoTilingSettings::kEven);
    EXPECT_NEAR(page().tiling.tiles[0]->r, 3 * kInchUnits, 3) << "split where clicked";
    EXPECT_TRUE(history().empty()) << "the tiling is no design step";
}

TEST_F(TilingDialog, MillimetresAreShownAndTypedButCancelKeepsThePage) {
    document_->units = CQB_VemoDocument::kMillimetres;
    add_rectangle(0, 0, 25, 10);
    page().tiling.col_overlap = true;
    page().tiling.col_overlap_inch = 0.5;
    std::wstring overlap_shown;
    std::wstring width_shown;
    double width_stored = 0;
    std::size_t tiles = 0;
    run({
        [&](HWND dialog) {
            overlap_shown = text_of(dialog, CQB_VemoTilingDialog::kColumnOverlap);
            choose(dialog, CQB_VemoTilingDialog::kColumnKind, CQB_VemoTilingSettings::kFixed);
        },
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kColumnField, L"300"); },
        [&](HWND dialog) {
            width_shown = text_of(dialog, CQB_VemoTilingDialog::kColumnField);
            width_stored = tiling(dialog)->Working().col_fixed;
            tiles = tiling(dialog)->Working().tiles.size();
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    EXPECT_EQ(overlap_shown, L"12.700 mm");
    EXPECT_EQ(width_shown, L"300.000 mm");
    EXPECT_NEAR(width_stored, 300 / 25.4, 1e-9);
    // 25.2 in of area: two whole 11.811 in columns and a narrower one for the rest.
    EXPECT_EQ(tiles, 3u);
    EXPECT_EQ(page().tiling.col_type, CQB_VemoTilingSettings::kEven) << "Cancel stores nothing";
    EXPECT_DOUBLE_EQ(page().tiling.col_fixed, 1.0);
    EXPECT_TRUE(page().tiling.tiles.empty());
}

// A design 25 in wide in fixed 12 in columns: two whole columns and a narrower one for the rest.
TEST_F(TilingDialog, FixedWidthLeavesANarrowerLastColumnAndBadCountsAreRefused) {
    add_rectangle(0, 0, 25, 10);
    std::vector<std::int32_t> widths;
    std::wstring bad_count_shown;
    run({
        [&](HWND dialog) {
            choose(dialog, CQB_VemoTilingDialog::kColumnKind, CQB_VemoTilingSettings::kFixed);
        },
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kColumnField, L"12"); },
        [&](HWND dialog) {
            for (const auto& tile : tiling(dialog)->Working().tiles) {
                widths.push_back(tile->r - tile->l);
            }
            type_into(dialog, CQB_VemoTilingDialog::kRowField, L"0");
        },
        [&](HWND dialog) {
            bad_count_shown = text_of(dialog, CQB_VemoTilingDialog::kRowField);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths[0], 12 * 96);
    EXPECT_EQ(widths[1], 12 * 96);
    EXPECT_GT(widths[2], 96) << "the rest, a little over an inch";
    EXPECT_LT(widths[2], 2 * 96);
    EXPECT_EQ(bad_count_shown, L"1 ") << "a count of 0 is refused and the stored one shown";
    EXPECT_EQ(page().tiling.row_even, 1);
    EXPECT_EQ(page().tiling.col_type, CQB_VemoTilingSettings::kFixed);
    EXPECT_DOUBLE_EQ(page().tiling.col_fixed, 12);
    EXPECT_EQ(page().tiling.tiles.size(), 3u);
}

TEST_F(TilingDialog, ResetKeepsOverlapsAndOverlapsKeepTheTiles) {
    add_rectangle(1, 1, 4, 4);
    std::vector<std::int32_t> before;
    std::vector<std::int32_t> after_overlap;
    bool overlap_box_shown = false;
    std::size_t after_reset = 0;
    run({
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kColumnField, L"2"); },
        [&](HWND dialog) {
            // The left tile cut across on its own; the same column count again keeps the cut.
            ui_.click(GetDlgItem(dialog, 1485));
            click_preview_at(dialog, 2, 3);
        },
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kColumnField, L"2"); },
        [&](HWND dialog) {
            for (const auto& tile : tiling(dialog)->Working().tiles) {
                before.push_back(tile->l);
            }
            ui_.click(GetDlgItem(dialog, CQB_VemoTilingDialog::kRowOverlapOn));
        },
        [&](HWND dialog) {
            overlap_box_shown =
                IsWindowVisible(GetDlgItem(dialog, CQB_VemoTilingDialog::kRowOverlap));
            type_into(dialog, CQB_VemoTilingDialog::kRowOverlap, L"0.25");
        },
        [&](HWND dialog) {
            for (const auto& tile : tiling(dialog)->Working().tiles) {
                after_overlap.push_back(tile->l);
            }
            ui_.click(GetDlgItem(dialog, CQB_VemoTilingDialog::kReset));
        },
        [&](HWND dialog) {
            after_reset = tiling(dialog)->Working().tiles.size();
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    EXPECT_EQ(before.size(), 3u) << "the cut survived the same count typed again";
    EXPECT_TRUE(overlap_box_shown);
    EXPECT_EQ(after_overlap, before) << "an overlap changes only the preview and the pages";
    EXPECT_EQ(after_reset, 1u);
    EXPECT_TRUE(page().tiling.row_overlap) << "Reset keeps the overlap switch";
    EXPECT_DOUBLE_EQ(page().tiling.row_overlap_inch, 0.25);
    EXPECT_EQ(page().tiling.col_even, 1);
    EXPECT_EQ(page().tiling.col_type, CQB_VemoTilingSettings::kEven);
}

TEST_F(TilingDialog, MakePagesAddsAPagePerTileWithDesignInOneUndoStep) {
    add_rectangle(0, 0, 1, 1);
    add_rectangle(5, 0, 1, 1);
    run({
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kColumnField, L"3"); },
        [&](HWND dialog) {
            EXPECT_EQ(tiling(dialog)->Working().tiles.size(), 3u);
            ui_.click(GetDlgItem(dialog, CQB_VemoTilingDialog::kMakePages));
        },
    });
    ASSERT_EQ(document_->pages.size(), 3u) << "the middle tile holds nothing";
    EXPECT_EQ(document_->pages[1]->name.ToUtf8StdString(), "Tile 1");
    EXPECT_EQ(document_->pages[2]->name.ToUtf8StdString(), "Tile 2");
    EXPECT_EQ(document_->current_page, document_->pages[2].get());
    // Each page keeps only the square inside its tile.
    const std::vector<CQB_VemoObject*> first = leaves(*document_->pages[1]->GetRoot());
    const std::vector<CQB_VemoObject*> second = leaves(*document_->pages[2]->GetRoot());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_LT(first[0]->GetBounds().x2, 2 * kInchUnits);
    EXPECT_GT(second[0]->GetBounds().x1, 4 * kInchUnits);
    EXPECT_TRUE(document_->pages[0]->tiling.tiles.empty()) << "Make Pages stores no tiling";
    EXPECT_EQ(history(), Names{"Add Page"});
    window_->OnEditUndo();
    EXPECT_EQ(document_->pages.size(), 1u) << "one step takes both pages away";
}

TEST_F(TilingDialog, MakePagesWithNothingInsideAddsNoStep) {
    run({[&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoTilingDialog::kMakePages)); }});
    EXPECT_EQ(document_->pages.size(), 1u);
    EXPECT_TRUE(history().empty());
}

TEST_F(TilingDialog, ExportStoresTheTilesAndWritesOneFileEach) {
    add_rectangle(1, 1, 4, 2);
    TempFolder folder;
    const std::wstring answer = folder.wat("tiles.svg");
    std::vector<platform::FileDialogRequest> requests;
    ui_.answer_file_dialogs(&answer, &requests);
    run({
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kRowField, L"2"); },
        [&](HWND dialog) {
            // The SVG options open while the tiling dialog is still up.
            ui_.when_active([&](HWND options) { ui_.click(GetDlgItem(options, IDOK)); });
            ui_.click(GetDlgItem(dialog, CQB_VemoTilingDialog::kExport));
        },
    });
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(page().tiling.tiles.size(), 2u) << "stored before the export";
    EXPECT_EQ(page().tiling.row_even, 2);
    EXPECT_TRUE(folder.exists("tiles.svg"));
    EXPECT_TRUE(folder.exists("tiles.svg_T02.svg")) << "one file a tile";
}

TEST_F(TilingDialog, PreviewShowsTheDesignUnderItsTiles) {
    add_rectangle(1, 1, 4, 2);
    add_rectangle(2, 1.5, 1, 1);
    cairo_surface_t* picture = nullptr;
    run({
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kColumnField, L"2"); },
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kRowField, L"2"); },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoTilingDialog::kColumnOverlapOn)); },
        [&](HWND dialog) { type_into(dialog, CQB_VemoTilingDialog::kColumnOverlap, L"0.2"); },
        [&](HWND dialog) {
            EXPECT_TRUE(tiling(dialog)->Working().col_overlap);
            EXPECT_DOUBLE_EQ(tiling(dialog)->Working().col_overlap_inch, 0.2);
            EXPECT_EQ(tiling(dialog)->Working().tiles.size(), 4u);
            // The middle of the preview, where the four tiles and the overlaps meet.
            CQB_VemoControlTilePreview& preview = tiling(dialog)->Preview();
            cairo_surface_t* buffer = preview.Buffer().Context().surface;
            cairo_surface_flush(buffer);
            picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 240, 160);
            cairo_t* cr = cairo_create(picture);
            cairo_set_source_surface(cr, buffer, 120 - preview.LaidOutWidth() / 2,
                                     80 - preview.LaidOutHeight() / 2);
            cairo_paint(cr);
            cairo_destroy(cr);
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(MatchesGolden(picture, golden_path("tiling_preview_240x160.png")));
    cairo_surface_destroy(picture);
}

}  // namespace
}  // namespace tarnix::test
