// 3D Extrude and Weeding run from the Effects commands of the main window, driven with real input:
// the extrusion previews on the canvas and goes behind the design as one step; the weeding box
// follows the typed offset, takes lines clicked into its preview and becomes one shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/objects/weed_box.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "formats/svg/svg_import_service.h"
#include "operations/svg_import.h"
#include "platform/win/window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/effects/effect_dialog_parts.h"
#include "ui/dialogs/effects/extrude_dialog.h"
#include "ui/dialogs/effects/weed_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Names = std::vector<std::string>;

constexpr int kExtrudeCommand = 33343;
constexpr int kWeedingCommand = 33328;

using EffectsWindow = CQB_VemoWorkspaceDialog5;

class EffectDialogs : public MainWindowTest {
protected:
    // The extrusion is traced from a picture and brought back through the SVG reader.
    void SetUp() override {
        MainWindowTest::SetUp();
        formats::install_svg_import_service();
    }
    void TearDown() override {
        operations::SetSvgImportService(nullptr);
        MainWindowTest::TearDown();
    }
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<EffectsWindow>(test_document_list());
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject& root() { return *page().GetRoot(); }

    // A w x w square at (x, y) in internal units, selected unless asked not to.
    CQB_VemoObject* add_selected_square(double x, double y, double w, bool selected = true) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, y, x + w, y + w);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        if (selected) {
            page().selection.Add(raw, false, true);
        }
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
    // The page's design objects in drawing order.
    std::vector<CQB_VemoObject*> top_objects() {
        std::vector<CQB_VemoObject*> all;
        for (const auto& child : root().children) {
            all.push_back(child.get());
        }
        return all;
    }
    void command(int id) { window_->OnCommand(id, nullptr); }
    // Typed over the box's text, then Tab leaves it as a person would.
    void type_into(HWND box, const std::wstring& text) {
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        ui_.type(text);
        ui_.key(VK_TAB);
    }
    // A click in the middle of the Weeding preview.
    void click_preview_centre(HWND dialog) {
        const HWND preview = GetDlgItem(dialog, CQB_VemoWeedDialog::kPreview);
        RECT client{};
        GetClientRect(preview, &client);
        ui_.click(preview, POINT{client.right / 2, client.bottom / 2});
    }
    static const CQB_VemoObjectWeedBox* weed_box(HWND dialog) {
        auto* weed = dynamic_cast<CQB_VemoWeedDialog*>(CQB_Dialog::FromHandle(dialog));
        return weed ? weed->Box() : nullptr;
    }
    static bool pressed(HWND button) {
        return (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }
};

// A hint page of the language when there is one, else the plain page, else none at all.
TEST(EffectDialogHints, TheHintPageIsTheLanguagesThenThePlainOneOrNone) {
    TempFolder hints;
    hints.mkdir("Weeding");
    hints.write("Weeding/weeding.html", "<p>weeding</p>");
    hints.write("Weeding/weeding_FR.html", "<p>desherbage</p>");
    struct Case {
        const wchar_t* language;
        const wchar_t* name;
        const char* expected;  // null: no page
    };
    const Case cases[] = {
        {L"EN", L"weeding", "Weeding/weeding.html"},
        {L"FR", L"weeding", "Weeding/weeding_FR.html"},
        {L"DE", L"weeding", "Weeding/weeding.html"},
        {L"EN", L"tiling", nullptr},
    };
    const CQB_WString saved = GetAppSettings().lang_code;
    for (const Case& c : cases) {
        GetAppSettings().lang_code = CQB_WString(c.language);
        CQB_FilePath page;
        const bool found =
            ui::find_hint_page(CQB_FilePath(hints.wpath().c_str()), L"Weeding", c.name, page);
        EXPECT_EQ(found, c.expected != nullptr) << c.language << " " << c.name;
        if (c.expected) {
            EXPECT_EQ(page.GetPathUtf8(), hints.at(c.expected));
        }
    }
    GetAppSettings().lang_code = saved;
}

TEST(EffectDialogUnits, ExtrudeArrowsFollowTheDocumentUnit) {
    struct Case {
        int unit;
        double factor, offset_max, offset_step, depth_max, depth_step;
        int code;
    };
    for (const Case& c : {Case{CQB_VemoDocument::kInches, 1, 100, 0.2, 100, 0.2, 1},
                          Case{CQB_VemoDocument::kMillimetres, 25.4, 1000, 1, 1000, 1, 2},
                          Case{CQB_VemoDocument::kCentimetres, 2.54, 1000, 0.5, 1000, 0.5, 3}}) {
        const auto row = ui::extrude_unit_row(c.unit);
        ASSERT_TRUE(row) << c.unit;
        EXPECT_DOUBLE_EQ(row->factor, c.factor);
        EXPECT_EQ(row->unit_code, c.code);
        EXPECT_DOUBLE_EQ(row->offset_min, -c.offset_max);
        EXPECT_DOUBLE_EQ(row->offset_max, c.offset_max);
        EXPECT_DOUBLE_EQ(row->offset_step, c.offset_step);
        EXPECT_DOUBLE_EQ(row->depth_min, 0);
        EXPECT_DOUBLE_EQ(row->depth_max, c.depth_max);
        EXPECT_DOUBLE_EQ(row->depth_step, c.depth_step);
    }
    EXPECT_FALSE(ui::extrude_unit_row(7)) << "another unit keeps what the dialog has";

    EXPECT_DOUBLE_EQ(ui::weed_unit_row(CQB_VemoDocument::kMillimetres).step, 1);
    EXPECT_DOUBLE_EQ(ui::weed_unit_row(CQB_VemoDocument::kCentimetres).factor, 2.54);
    const ui::WeedUnitRow other = ui::weed_unit_row(9);
    EXPECT_DOUBLE_EQ(other.factor, 1);
    EXPECT_DOUBLE_EQ(other.maximum, 100);
    EXPECT_DOUBLE_EQ(other.step, 0.2);
    EXPECT_EQ(ui::weed_kind_of_button(1484), 0);
    EXPECT_EQ(ui::weed_kind_of_button(1078), 3);
    EXPECT_EQ(ui::weed_kind_of_button(1082), 7);
    EXPECT_EQ(ui::weed_kind_of_button(1083), -1) << "the hidden ninth button is no kind";
}

TEST_F(EffectDialogs, ExtrudePreviewsThenGoesBehindTheDesignAsOneStep) {
    document_->units = CQB_VemoDocument::kMillimetres;
    CQB_VemoObject* other = add_selected_square(400, 400, 48, false);
    CQB_VemoObject* square = add_selected_square(0, 0, 96);
    std::size_t previewed = 0;
    std::wstring x_shown;
    bool auto_ticked = false;
    ui_.run_steps({
        [&](HWND dialog) {
            previewed = page().pending[1].size();
            x_shown = window_text(GetDlgItem(dialog, CQB_VemoFxExtrudeDialog::kXOffset));
            auto_ticked = SendMessageW(GetDlgItem(dialog, CQB_VemoFxExtrudeDialog::kAutoPreview),
                                       BM_GETCHECK, 0, 0) == BST_CHECKED;
            // Typed over the depth, read by OK.
            SetWindowTextW(GetDlgItem(dialog, CQB_VemoFxExtrudeDialog::kDepth), L"25.4");
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); },
    });
    command(kExtrudeCommand);
    EXPECT_EQ(previewed, 1u) << "auto preview starts ticked";
    EXPECT_TRUE(auto_ticked);
    EXPECT_EQ(x_shown.substr(0, 6), L"25.400");
    EXPECT_TRUE(page().pending[1].empty()) << "the preview leaves with the dialog";

    EXPECT_EQ(history(), Names{"3D Extrude"});
    const std::vector<CQB_VemoObject*> objects = top_objects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], other);
    EXPECT_EQ(objects[2], square) << "the extrusion lies directly behind the selection";
    EXPECT_EQ(objects[1]->name.ToUtf8StdString(), "3D Extrude");
    // The far face lies depth (1 inch) times the X offset (1 inch) further right.
    const double right = objects[1]->GetBounds().x2;
    EXPECT_GT(right, 96 + 0.75 * 96) << "the typed depth counted";
    EXPECT_LT(right, 96 + 1.25 * 96);
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{square}) << "kept";

    window_->OnEditUndo();
    EXPECT_EQ(top_objects(), (std::vector<CQB_VemoObject*>{other, square}))
        << "undo takes only it away";
    window_->OnEditRedo();
    EXPECT_EQ(top_objects().size(), 3u);
}

TEST_F(EffectDialogs, ExtrudeCancelAndTheCloseBoxChangeNothing) {
    CQB_VemoObject* square = add_selected_square(0, 0, 96);
    std::size_t previewed_after_untick = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            // Without auto preview a change leaves the preview as it was.
            ui_.click(GetDlgItem(dialog, CQB_VemoFxExtrudeDialog::kAutoPreview));
            page().ClearPendingObjects(false);
            ui_.click(GetDlgItem(dialog, CQB_VemoFxExtrudeDialog::kOutlineOnly));
            previewed_after_untick = page().pending[1].size();
            ui_.click(GetDlgItem(dialog, CQB_VemoFxExtrudeDialog::kUpdatePreview));
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); },
    });
    command(kExtrudeCommand);
    EXPECT_EQ(previewed_after_untick, 0u);
    EXPECT_TRUE(page().pending[1].empty());
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(top_objects(), std::vector<CQB_VemoObject*>{square});

    // The close box.
    ui_.run_steps({[&](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); }});
    command(kExtrudeCommand);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(top_objects(), std::vector<CQB_VemoObject*>{square});
}

TEST_F(EffectDialogs, ExtrudeWithoutASelectionAddsAnEmptyStep) {
    ui_.run_steps({[&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); }});
    command(kExtrudeCommand);
    EXPECT_EQ(history(), Names{"3D Extrude"});
    EXPECT_TRUE(top_objects().empty());
}

TEST_F(EffectDialogs, WeedingBoxFollowsTheOffsetAndTakesClickedLines) {
    document_->units = CQB_VemoDocument::kMillimetres;
    GetAppSettings().weed_bo = 0.2;
    add_selected_square(0, 0, 96);
    std::wstring shown;
    bool only_vertical_pressed = false;
    bool spare_hidden = false;
    double box_left = 0;
    std::size_t vertical = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            shown = window_text(GetDlgItem(dialog, CQB_VemoWeedDialog::kOffset));
            spare_hidden = !IsWindowVisible(GetDlgItem(dialog, CQB_VemoWeedDialog::kSpareKind));
            type_into(GetDlgItem(dialog, CQB_VemoWeedDialog::kOffset), L"10");
        },
        [&](HWND dialog) {
            ui_.click(GetDlgItem(dialog, 1077));
            ui_.click(GetDlgItem(dialog, 1080));
        },
        [&](HWND dialog) {
            only_vertical_pressed = pressed(GetDlgItem(dialog, 1080));
            for (const ui::WeedLineKind& kind : ui::kWeedLineKinds) {
                const bool others_released =
                    kind.button == 1080 || !pressed(GetDlgItem(dialog, kind.button));
                only_vertical_pressed = only_vertical_pressed && others_released;
            }
            click_preview_centre(dialog);
        },
        [&](HWND dialog) {
            if (const CQB_VemoObjectWeedBox* box = weed_box(dialog)) {
                box_left = box->box[0];
                vertical = box->vertical_lines.size();
            }
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kWeedingCommand);
    EXPECT_EQ(shown.substr(0, 5), L"5.080") << "0.2 inch in millimetres";
    EXPECT_TRUE(spare_hidden);
    EXPECT_TRUE(only_vertical_pressed) << "a kind's button releases the one pressed before";
    EXPECT_DOUBLE_EQ(GetAppSettings().weed_bo, 10 / 25.4);
    EXPECT_NEAR(box_left, -10 / 25.4, 1e-9) << "the box moved out at once";
    EXPECT_EQ(vertical, 1u) << "the click placed a line of the pressed kind";
    EXPECT_EQ(history(), Names{"Weeding"});
    EXPECT_EQ(top_objects().size(), 2u) << "the box and its line as one shape";
}

TEST_F(EffectDialogs, WeedingCancelKeepsTheOffsetAndAddsNothing) {
    document_->units = CQB_VemoDocument::kInches;
    GetAppSettings().weed_bo = 0.2;
    CQB_VemoObject* square = add_selected_square(0, 0, 96);
    std::size_t lines_before_reset = 0;
    std::size_t lines_after_reset = 1;
    std::wstring hint_address = L"not opened";
    ui_.run_steps({
        [&](HWND dialog) {
            // No hint page is installed where the test runs: the pane names no file.
            auto* weed = dynamic_cast<CQB_VemoWeedDialog*>(CQB_Dialog::FromHandle(dialog));
            const CQB_WtlWebBrowserControl* hint = weed ? weed->Hint().GetHost() : nullptr;
            hint_address = hint ? hint->GetRequestedAddress() : L"no browser";
            type_into(GetDlgItem(dialog, CQB_VemoWeedDialog::kOffset), L"0.5");
            click_preview_centre(dialog);
        },
        [&](HWND dialog) {
            const CQB_VemoObjectWeedBox* box = weed_box(dialog);
            lines_before_reset = box ? box->horizontal_lines.size() : 0;
            ui_.click(GetDlgItem(dialog, CQB_VemoWeedDialog::kReset));
        },
        [&](HWND dialog) {
            const CQB_VemoObjectWeedBox* box = weed_box(dialog);
            lines_after_reset = box ? box->horizontal_lines.size() : 9;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kWeedingCommand);
    EXPECT_EQ(hint_address, L"");
    EXPECT_EQ(lines_before_reset, 1u);
    EXPECT_EQ(lines_after_reset, 0u);
    EXPECT_DOUBLE_EQ(GetAppSettings().weed_bo, 0.5) << "kept also when cancelled";
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(top_objects(), std::vector<CQB_VemoObject*>{square});
}

TEST_F(EffectDialogs, WeedingWithoutBorderOrLinesAddsNothingAndNoSelectionOpensNothing) {
    add_selected_square(0, 0, 96);
    ui_.run_steps({[&](HWND dialog) {
        ui_.click(GetDlgItem(dialog, CQB_VemoWeedDialog::kBorder));
        ui_.click(GetDlgItem(dialog, IDOK));
    }});
    command(kWeedingCommand);
    EXPECT_EQ(top_objects().size(), 1u) << "an empty box gives no shape";

    page().selection.Clear();
    EXPECT_EQ(window_->CreateWeedDialog(page().selection), nullptr) << "nothing to weed around";
    command(kWeedingCommand);
    EXPECT_EQ(top_objects().size(), 1u);
}

}  // namespace
}  // namespace tarnix::test
