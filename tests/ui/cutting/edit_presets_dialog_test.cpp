// The edit presets dialog for a material-preset group, run from its resources through the UI
// harness: the preset it opens on, what OK applies and Cancel leaves, the depth machines'
// resource, and the model's own records staying as they were.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cutting/catalogue/material_preset.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/presets_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_cutter.h"
#include "ui/cutting/settings/material_controls_script.h"
#include "ui/cutting/dialogs/edit_presets_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Block = CQB_VemoCutSettingsMaterialControls4;
using EditPresetDialog = CQB_VemoEditMaterialPresetDialog;
using MaterialPreset = CQB_VemoCutMaterialPreset;

class EditPresetsDialogTest : public FrameworkTest {
protected:
    EditPresetsDialogTest() : cutter_(7, L"co", L"Cutter", {L"M"}) { prepare(cutter_); }

    static void prepare(TestCutter& cutter) {
        TestModelSettings* model = cutter.test_model();
        model->tool_count = 1;
        model->feature_mask = Block::kMaterialPresets | Block::kSpeedRow | Block::kForceRow;
        model->GetToolDataManager().BuildToolData();
        CQB_VemoCutMaterialPresetManager* presets = model->GetMaterialPresetManager();
        for (const auto& [name, speed] : {std::pair{L"Vinyl", 4}, std::pair{L"Card", 8}}) {
            presets->AddBuiltInPreset(
                std::make_unique<MaterialPreset>(name, speed, 5, MaterialPreset::kKindCut), false);
        }
        presets->RefreshLists();
        model->GetCutToolData(0)->speed = 2;
    }

    // Opens the dialog for the group; `act` works on it and ends it.
    INT_PTR run(TestCutter& cutter, CQB_VemoCutMaterialPresetEntry& group,
                const std::function<void(EditPresetDialog&, HWND)>& act) {
        CQB_VemoEditPresetTarget target;
        target.entry = &group;
        EditPresetDialog dialog(nullptr, nullptr, &cutter, &target);
        ui_.when_active([&](HWND hwnd) { act(dialog, hwnd); });
        return dialog.Run(HWND());
    }
    static std::wstring selected(CQB_ControlDropList& list) {
        const int at = list.GetSelection();
        return at >= 0 ? list.GetItemText(at) : std::wstring();
    }

    TestCutter cutter_;
};

TEST_F(EditPresetsDialogTest, OkAppliesTheChosenPresetToTheGroupAndCancelNothing) {
    CQB_VemoCutMaterialPresetEntry group(nullptr);
    group.CopyFrom(*cutter_.test_model()->GetMaterialPresetManager()->GetBuiltInAt(0));
    std::wstring opened_on;
    EXPECT_EQ(run(cutter_, group,
                  [&](EditPresetDialog& d, HWND hwnd) {
                      opened_on = selected(d.PresetList());
                      d.PresetList().SetSelection(1);
                      d.OnCommand(Block::kPresetList, CBN_SELCHANGE);
                      SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
                  }),
              IDCANCEL);
    EXPECT_EQ(opened_on, L"Vinyl");
    EXPECT_EQ(group.name.ToStdWString(), L"Vinyl");

    EXPECT_EQ(run(cutter_, group,
                  [&](EditPresetDialog& d, HWND hwnd) {
                      d.PresetList().SetSelection(1);
                      d.OnCommand(Block::kPresetList, CBN_SELCHANGE);
                      SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
                  }),
              IDOK);
    EXPECT_EQ(group.name.ToStdWString(), L"Card");
    EXPECT_EQ(group.speed, 8);
    EXPECT_EQ(cutter_.test_model()->GetCutToolData(0)->speed, 2) << "the model's record stays";
}

TEST_F(EditPresetsDialogTest, CancelAfterAddingAPresetKeepsThePresetAndLeavesTheGroup) {
    TempFolder temp;
    PresetsFolder folder(temp.wpath());
    CQB_VemoCutMaterialPresetManager* presets = cutter_.test_model()->GetMaterialPresetManager();
    CQB_VemoCutMaterialPresetEntry group(nullptr);
    group.CopyFrom(*presets->GetBuiltInAt(0));
    std::wstring shown_after_add;
    EXPECT_EQ(run(cutter_, group,
                  [&](EditPresetDialog& d, HWND hwnd) {
                      // Values of its own: a preset is shown by what it holds.
                      d.SpeedSlider().SetPos(9);
                      d.OnSliderMoved(d.SpeedSlider().GetHwnd());
                      d.add_preset_dialog = ui::answered_add_preset_dialog(L"Felt");
                      d.OnCommand(Block::kAddPreset, BN_CLICKED);
                      shown_after_add = selected(d.PresetList());
                      SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
                  }),
              IDCANCEL);
    EXPECT_EQ(shown_after_add, L"Felt");
    EXPECT_NE(presets->FindUserByName(L"Felt", nullptr), nullptr) << "the added preset stays";
    EXPECT_EQ(group.name.ToStdWString(), L"Vinyl");
    EXPECT_EQ(group.speed, 4);
}

TEST_F(EditPresetsDialogTest, TheDepthMachinesResourceHasListsAndNoSliders) {
    TestCutter depth(EditPresetDialog::kMaker61, L"blockco", L"Block Cutter", {L"B1"});
    prepare(depth);
    depth.test_model()->feature_mask2 = Block::kDepthRows | Block::kCutSpeedListRow;
    EXPECT_EQ(EditPresetDialog::ResourceFor(&depth), EditPresetDialog::kResourceMaker61);
    EXPECT_EQ(EditPresetDialog::ResourceFor(&cutter_), EditPresetDialog::kResource);
    CQB_VemoCutMaterialPresetEntry group(nullptr);
    group.name.Set(L"Card");
    bool sliders = true;
    bool lists = false;
    run(depth, group, [&](EditPresetDialog&, HWND hwnd) {
        sliders = GetDlgItem(hwnd, Block::kSpeedSlider) != HWND() ||
                  GetDlgItem(hwnd, Block::kForceSlider) != HWND();
        lists = IsWindowVisible(GetDlgItem(hwnd, Block::kStartDepthList)) &&
                IsWindowVisible(GetDlgItem(hwnd, Block::kCutSpeedList));
        SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(sliders);
    EXPECT_TRUE(lists);
}

// Two objects of a page, selected, of the given cut or draw type and with no preset.
struct SelectedObjects {
    explicit SelectedObjects(std::uint32_t type) {
        for (int i = 0; i < 2; ++i) {
            auto made = std::make_unique<CQB_VemoObject>();
            made->SetCutDrawType(type);
            objects[i] = made.get();
            page.AddObject(made.release(), 0, nullptr);
            page.selection.Add(objects[i], false, true);
        }
    }
    CQB_VemoPage page{nullptr};
    CQB_VemoObject* objects[2] = {};
};

TEST_F(EditPresetsDialogTest, ASelectionOpensOnItsKindsPresetAndOkGivesEveryObjectTheValues) {
    auto run_on = [&](TestCutter& cutter, CQB_VemoSelectionList& selection,
                      const std::function<void(EditPresetDialog&, HWND)>& act) {
        CQB_VemoEditPresetTarget target;
        target.selection = &selection;
        EditPresetDialog dialog(nullptr, nullptr, &cutter, &target);
        ui_.when_active([&](HWND hwnd) { act(dialog, hwnd); });
        return dialog.Run(HWND());
    };
    constexpr std::uint32_t kCut = 0;
    constexpr std::uint32_t kDraw = 1;
    // Draw objects without a draw preset: the model's first draw preset, else the custom entry.
    {
        SelectedObjects drawn(kDraw);
        std::wstring opened_on;
        run_on(cutter_, drawn.page.selection, [&](EditPresetDialog& d, HWND hwnd) {
            opened_on = selected(d.PresetList());
            SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(opened_on, L"< Custom Draw Preset >");
        TestCutter pens(8, L"penco", L"Pen Cutter", {L"P"});
        prepare(pens);
        CQB_VemoCutMaterialPresetManager* presets =
            pens.test_model()->GetMaterialPresetManager();
        presets->AddBuiltInPreset(
            std::make_unique<MaterialPreset>(L"Fine Pen", 3, 2, MaterialPreset::kKindDraw), false);
        presets->RefreshLists();
        run_on(pens, drawn.page.selection, [&](EditPresetDialog& d, HWND hwnd) {
            opened_on = selected(d.PresetList());
            SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(opened_on, L"Fine Pen");
        EXPECT_EQ(drawn.objects[0]->GetMaterialPreset(), nullptr) << "Cancel applies nothing";
    }
    // Cut objects: the speed slider moved, OK: the custom cut entry with that speed on each.
    SelectedObjects cut(kCut);
    EXPECT_EQ(run_on(cutter_, cut.page.selection,
                     [&](EditPresetDialog& d, HWND hwnd) {
                         d.SpeedSlider().SetPos(9);
                         d.OnSliderMoved(d.SpeedSlider().GetHwnd());
                         SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
                     }),
              IDOK);
    for (CQB_VemoObject* object : cut.objects) {
        const auto* preset = object->GetMaterialPreset();
        ASSERT_NE(preset, nullptr);
        const auto* values = dynamic_cast<const MaterialPreset*>(preset);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->name.ToStdWString(), L"< Custom Cut Preset >");
        EXPECT_EQ(values->speed, 9);
    }
    EXPECT_EQ(cutter_.test_model()->GetCutToolData(0)->speed, 2) << "the model's record stays";
}

}  // namespace
}  // namespace tarnix::test
