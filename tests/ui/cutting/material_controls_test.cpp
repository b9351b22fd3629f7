// The material controls hosted in their window (resource 3176) through the UI harness: which rows
// the feature words show, the tool and line-type lists, the presets a shown tool is given, what
// StoreValues writes, the message hooks, bad input, and one cut through the rig with the values
// the window stored.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/material_preset.h"
#include "document/instance/app_folders.h"
#include "platform/sys/atomic_file.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/cut_rig.h"
#include "tests/support/presets_folder.h"
#include "ui/cutting/settings/choice_list_adapter.h"
#include "ui/cutting/settings/material_controls_script.h"
#include "ui/cutting/settings/material_controls_window.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Block = CQB_VemoCutSettingsMaterialControls4;
using Tool = CQB_VemoCutterSettingsToolData;
using MaterialPreset = CQB_VemoCutMaterialPreset;
using BladePreset = CQB_VemoBladePreset;

// The window with the slider handlers recorded on their way through.
class MaterialControlsWindow : public CQB_VemoMaterialControlsWindow {
public:
    using Base = CQB_VemoMaterialControlsWindow;
    using Base::Base;
    bool OnSpeedSliderMoved() override { return note("speed") && Base::OnSpeedSliderMoved(); }
    bool OnUpSpeedSliderMoved() override {
        return note("up speed") && Base::OnUpSpeedSliderMoved();
    }
    bool OnForceSliderMoved() override { return note("force") && Base::OnForceSliderMoved(); }
    bool OnScoreForceSliderMoved() override {
        return note("score force") && Base::OnScoreForceSliderMoved();
    }
    void ReportPresetFileError(const CQB_WString& file, const CQB_FilePath& folder) override {
        failed_files.push_back(file.ToUtf8StdString());
        failed_folders.push_back(folder.GetPathUtf8());
    }
    std::vector<std::string> calls;
    std::vector<std::string> failed_files;
    std::vector<std::string> failed_folders;

private:
    bool note(const char* call) {
        calls.emplace_back(call);
        return true;
    }
};

class MaterialControlsTest : public FrameworkTest {
protected:
    MaterialControlsTest() : cutter_(61, L"blockco", L"Block Cutter", {L"B1"}) {
        model_ = cutter_.test_model();
    }

    // The model's tools built once its tool count is set.
    void build_tools(std::int32_t tools) {
        model_->tool_count = tools;
        model_->GetToolDataManager().BuildToolData();
    }

    // Runs the window for the model; `act` works on it while it is open and ends it.
    INT_PTR run(const std::function<void(MaterialControlsWindow&)>& act,
                const std::function<void(MaterialControlsWindow&)>& before = {}) {
        MaterialControlsWindow window(nullptr, &cutter_);
        if (before) {
            before(window);
        }
        ui_.when_active([&](HWND) {
            act(window);
            if (window.GetHwnd() && IsWindow(window.GetHwnd())) {
                ui_.click(GetDlgItem(window.GetHwnd(), IDCANCEL));
            }
        });
        return window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                              MaterialControlsWindow::kDialogId);
    }

    static bool visible(MaterialControlsWindow& w, int item) {
        return IsWindowVisible(GetDlgItem(w.GetHwnd(), item)) != FALSE;
    }
    static bool enabled(MaterialControlsWindow& w, int item) {
        return IsWindowEnabled(GetDlgItem(w.GetHwnd(), item)) != FALSE;
    }
    static std::vector<std::wstring> items(CQB_ControlDropList& list) {
        std::vector<std::wstring> texts;
        for (int i = 0; i < list.GetCount(); ++i) {
            texts.push_back(list.GetItemText(i));
        }
        return texts;
    }
    static std::wstring selected(CQB_ControlDropList& list) {
        const int at = list.GetSelection();
        return at >= 0 ? list.GetItemText(at) : std::wstring();
    }
    // A model preset carrying only its speed, given to the tool, so that showing the tool finds
    // it and keeps the other values a test set.
    void give_found_preset(Tool* tool) {
        MaterialPreset* preset = add_material_preset(L"Plain", tool->GetKind());
        preset->mask = MaterialPreset::kSpeed;
        tool->SetMaterialPreset(preset);
    }
    MaterialPreset* add_material_preset(const wchar_t* name, std::int32_t kind) {
        auto preset = std::make_unique<MaterialPreset>(name, 5, 6, kind);
        MaterialPreset* kept = preset.get();
        model_->GetMaterialPresetManager()->AddBuiltInPreset(std::move(preset), false);
        model_->GetMaterialPresetManager()->RefreshLists();
        return kept;
    }

    TestCutter cutter_;
    TestModelSettings* model_ = nullptr;
};

TEST_F(MaterialControlsTest, AHostThatDoesNotFillTheRangesGetsSlidersOfOneToOne) {
    build_tools(1);
    model_->feature_mask = Block::kSpeedRow | Block::kForceRow;
    for (const bool fill : {false, true}) {
        run(
            [&](MaterialControlsWindow& w) {
                for (const int slider : {Block::kSpeedSlider, Block::kForceSlider}) {
                    HWND h = GetDlgItem(w.GetHwnd(), slider);
                    EXPECT_EQ(SendMessageW(h, TBM_GETRANGEMIN, 0, 0), 1);
                    EXPECT_EQ(SendMessageW(h, TBM_GETRANGEMAX, 0, 0), fill ? 10 : 1);
                    EXPECT_TRUE(visible(w, slider));
                }
                EXPECT_TRUE(visible(w, Block::kSpeedSpin));
                EXPECT_FALSE(visible(w, Block::kUpSpeedSlider));
                EXPECT_FALSE(visible(w, Block::kScoreForceSlider));
            },
            [&](MaterialControlsWindow& w) { w.fill_ranges = fill; });
    }
}

TEST_F(MaterialControlsTest, TheToolRowFollowsTheModelsToolCount) {
    struct Case {
        std::int32_t tools;
        bool row;
        std::vector<std::wstring> entries;
    };
    for (const Case& c : {Case{1, false, {L"1 (L)", L"2 (R)"}}, Case{2, true, {L"1 (L)", L"2 (R)"}}}) {
        TestCutter cutter(61, L"blockco", L"Block Cutter", {L"B1"});
        TestModelSettings* model = cutter.test_model();
        model->tool_count = c.tools;
        model->GetToolDataManager().BuildToolData();
        MaterialControlsWindow window(nullptr, &cutter);
        // A word the host carried over; the tool list writes the bit itself.
        window.feature_word1 = c.row ? 0 : Block::kSeveralTools;
        ui_.when_active([&](HWND) {
            EXPECT_EQ(visible(window, Block::kToolLabel), c.row) << c.tools;
            EXPECT_EQ(visible(window, Block::kToolList), c.row) << c.tools;
            EXPECT_EQ((window.feature_word1 & Block::kSeveralTools) != 0, c.row) << c.tools;
            EXPECT_EQ(items(window.ToolList()), c.entries);
            EXPECT_EQ(window.ToolList().GetSelection(), 0);
            ui_.click(GetDlgItem(window.GetHwnd(), IDCANCEL));
        });
        window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                       MaterialControlsWindow::kDialogId);
    }
}

TEST_F(MaterialControlsTest, BuiltInModelWordsShowPresetsHolderPassesAndBoxesButNoSlider) {
    CutRig rig;
    for (const auto& [company, model] : {std::pair{L"zorvel", 0}, std::pair{L"pelvor4", 0}}) {
        CQB_VemoCutter* cutter = rig.use_family(company, model);
        ASSERT_NE(cutter, nullptr);
        MaterialControlsWindow window(nullptr, cutter);
        ui_.when_active([&](HWND) {
            for (const int item : {Block::kPresetList, Block::kHolderList, Block::kHolderOptionList,
                                   Block::kPassesLabel, Block::kPassesList,
                                   Block::kBladeOffsetLabel, Block::kBladeOffsetBox,
                                   Block::kOvercutLabel, Block::kOvercutBox}) {
                EXPECT_TRUE(visible(window, item)) << item;
            }
            for (const int item : {Block::kSpeedSlider, Block::kUpSpeedSlider, Block::kForceSlider,
                                   Block::kScoreForceSlider, Block::kSpeedLabel,
                                   Block::kSpeedSpin, Block::kQualityList, Block::kBladeOffsetList,
                                   Block::kStartDepthList}) {
                EXPECT_FALSE(visible(window, item)) << item;
            }
            wchar_t text[64] = {};
            GetWindowTextW(GetDlgItem(window.GetHwnd(), Block::kPassesLabel), text, 64);
            EXPECT_EQ(std::wstring(text), L"Multi-Cut:");
            EXPECT_GT(window.HolderList().GetCount(), 0);
            EXPECT_GE(window.PresetList().GetSelection(), 0);
            ui_.click(GetDlgItem(window.GetHwnd(), IDCANCEL));
        });
        window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                       MaterialControlsWindow::kDialogId);
    }
}

TEST_F(MaterialControlsTest, DrawPenGivesTheDrawRecordTheFirstDrawPresetOrTheCustomDrawEntry) {
    for (const bool model_has_draw : {true, false}) {
        TestCutter cutter(61, L"blockco", L"Block Cutter", {L"B1"});
        TestModelSettings* model = cutter.test_model();
        CQB_VemoCutMaterialPresetManager* presets = model->GetMaterialPresetManager();
        auto vinyl = std::make_unique<MaterialPreset>(L"Vinyl", 5, 6, MaterialPreset::kKindCut);
        MaterialPreset* cut = vinyl.get();
        presets->AddBuiltInPreset(std::move(vinyl), false);
        MaterialPreset* draw = nullptr;
        if (model_has_draw) {
            auto pen = std::make_unique<MaterialPreset>(L"Pen", 3, 2, MaterialPreset::kKindDraw);
            draw = pen.get();
            presets->AddBuiltInPreset(std::move(pen), false);
        }
        presets->RefreshLists();
        model->GetToolDataManager().BuildToolData();
        Tool* draw_record = model->GetDrawToolData(0);
        draw_record->SetMaterialPreset(cut);
        MaterialControlsWindow window(nullptr, &cutter);
        ui_.when_active([&](HWND) {
            EXPECT_EQ(selected(window.LineTypeList()), L"Cut");
            window.LineTypeList().SetSelection(1);
            EXPECT_TRUE(window.OnCommand(Block::kLineTypeList, CBN_SELCHANGE));
            EXPECT_EQ(window.GetCurrentToolData(), draw_record);
            EXPECT_EQ(selected(window.LineTypeList()), L"Draw (Pen)");
            const std::wstring expected = model_has_draw ? L"Pen" : L"< Custom Draw Preset >";
            ASSERT_NE(draw_record->GetMaterialPreset(), nullptr);
            EXPECT_EQ(std::wstring(draw_record->GetMaterialPreset()->name.c_str()), expected);
            if (draw != nullptr) {
                EXPECT_EQ(draw_record->GetMaterialPreset(), draw);
            }
            EXPECT_EQ(selected(window.PresetList()), expected);
            EXPECT_EQ(model->GetToolDataManager().GetHolderKinds()[0], 1);
            ui_.click(GetDlgItem(window.GetHwnd(), IDCANCEL));
        });
        window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                       MaterialControlsWindow::kDialogId);
    }
}

TEST_F(MaterialControlsTest, ABladeToolWithAnUnknownPresetShowsTheCustomCutEntry) {
    build_tools(1);
    add_material_preset(L"Vinyl", MaterialPreset::kKindCut);
    model_->feature_mask = Block::kMaterialPresets;
    MaterialPreset stray(L"Nowhere", 77, 88, MaterialPreset::kKindCut);
    stray.built_in = false;
    model_->GetCutToolData(0)->SetMaterialPreset(&stray);
    run([&](MaterialControlsWindow& w) {
        EXPECT_EQ(selected(w.PresetList()), L"< Custom Cut Preset >");
        EXPECT_EQ(w.GetCurrentToolData()->GetMaterialPreset(),
                  model_->GetMaterialPresetManager()->GetCutCustomEntry(nullptr));
        EXPECT_FALSE(visible(w, Block::kDeletePreset));
    });
}

TEST_F(MaterialControlsTest, AUserPresetFoundShowsTheDeleteButton) {
    build_tools(1);
    model_->feature_mask = Block::kMaterialPresets;
    auto own = std::make_unique<MaterialPreset>(L"Mine", 7, 8, MaterialPreset::kKindCut);
    MaterialPreset* mine = own.get();
    ASSERT_TRUE(model_->GetMaterialPresetManager()->AddUserPreset(std::move(own), 0));
    model_->GetMaterialPresetManager()->RefreshLists();
    model_->GetCutToolData(0)->SetMaterialPreset(mine);
    run([&](MaterialControlsWindow& w) {
        EXPECT_EQ(selected(w.PresetList()), L"Mine");
        EXPECT_TRUE(visible(w, Block::kDeletePreset));
    });
}

TEST_F(MaterialControlsTest, ReadOnlyDisablesSlidersAndListsAndShowsNoSpinButton) {
    build_tools(1);
    model_->feature_mask = Block::kSpeedRow | Block::kForceRow | Block::kPassesRow |
                           Block::kQualityRow;
    model_->feature_mask2 = Block::kScoreForceRow | Block::kUpSpeedRow | Block::kBladeDepthRow;
    model_->blade_depth_count = 3;
    run(
        [&](MaterialControlsWindow& w) {
            for (const int slider : {Block::kSpeedSlider, Block::kForceSlider,
                                     Block::kUpSpeedSlider, Block::kScoreForceSlider}) {
                EXPECT_TRUE(visible(w, slider)) << slider;
                EXPECT_FALSE(enabled(w, slider)) << slider;
            }
            for (const int spin : {Block::kSpeedSpin, Block::kForceSpin, Block::kUpSpeedSpin,
                                   Block::kScoreForceSpin}) {
                EXPECT_FALSE(visible(w, spin)) << spin;
            }
            for (const int list : {Block::kPresetList, Block::kPassesList, Block::kQualityList,
                                   Block::kBladeDepthList}) {
                EXPECT_TRUE(visible(w, list)) << list;
                EXPECT_FALSE(enabled(w, list)) << list;
            }
        },
        [](MaterialControlsWindow& w) { w.read_only = true; });
}

TEST_F(MaterialControlsTest, ThePassesListHasTwentyEntriesAndEntryNStoresNPlusOne) {
    build_tools(1);
    model_->feature_mask = Block::kPassesRow;
    give_found_preset(model_->GetCutToolData(0));
    const std::vector<std::wstring> expected{
        L"Off", L"2 times", L"3 times", L"4 times", L"5 times", L"6",  L"7",  L"8",  L"9",  L"10",
        L"11",  L"12",      L"13",      L"14",      L"15",      L"16", L"17", L"18", L"19", L"20"};
    struct Case {
        int entry;
        std::int32_t multic;
    };
    run([&](MaterialControlsWindow& w) {
        EXPECT_EQ(items(w.PassesList()), expected);
        for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{4, 5}, Case{19, 20}, Case{-1, 1}}) {
            w.PassesList().SetSelection(c.entry);
            ASSERT_EQ(w.PassesList().GetSelection(), c.entry);
            model_->GetCutToolData(0)->passes = 9;
            EXPECT_TRUE(w.StoreValues());
            EXPECT_EQ(model_->GetCutToolData(0)->passes, c.multic) << c.entry;
        }
        // Shown back: multic - 1.
        model_->GetCutToolData(0)->passes = 4;
        w.ShowToolData(model_->GetCutToolData(0));
        EXPECT_EQ(selected(w.PassesList()), L"4 times");
    });
}

TEST_F(MaterialControlsTest, TheBladeOffsetBoxStoresDeviceUnitsAndShowsMillimetres) {
    build_tools(1);
    model_->feature_mask = Block::kBladeOffsetBoxRow | Block::kOvercutBoxRow;
    ASSERT_EQ(model_->x_resolution, 1016);
    give_found_preset(model_->GetCutToolData(0));
    run([&](MaterialControlsWindow& w) {
        EXPECT_TRUE(visible(w, Block::kBladeOffsetBox));
        w.BladeOffsetBox().SetText(L"0.25");
        w.OvercutBox().SetText(L"1");
        EXPECT_TRUE(w.StoreValues());
        EXPECT_DOUBLE_EQ(model_->GetCutToolData(0)->blade_offset, 10.0);
        EXPECT_DOUBLE_EQ(model_->GetCutToolData(0)->overcut, 40.0);
        w.ShowToolData(model_->GetCutToolData(0));
        EXPECT_EQ(w.BladeOffsetBox().GetText(), L"0.25 mm");
        EXPECT_EQ(w.OvercutBox().GetText(), L"1.00 mm");
        // Text typed that is no number leaves the value as it was.
        SetWindowTextW(w.BladeOffsetBox().GetHwnd(), L"abc");
        EXPECT_TRUE(w.StoreValues());
        EXPECT_DOUBLE_EQ(model_->GetCutToolData(0)->blade_offset, 10.0);
    });
}

TEST_F(MaterialControlsTest, ValueBoxNumbersOutsideTheArrowsRangeAreClampedToIt) {
    // 40 device units a millimetre; the arrows run from 0 to 5 mm.
    struct Case {
        const wchar_t* typed;
        double device_units;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"-999", 0.0, L"0.00 mm"},
        {L"999", 200.0, L"5.00 mm"},
        {L"-0.01", 0.0, L"0.00 mm"},
        {L"5", 200.0, L"5.00 mm"},
        {L"0.5", 20.0, L"0.50 mm"},
    };
    build_tools(1);
    model_->feature_mask = Block::kBladeOffsetBoxRow | Block::kOvercutBoxRow;
    give_found_preset(model_->GetCutToolData(0));
    run([&](MaterialControlsWindow& w) {
        for (const Case& c : cases) {
            w.BladeOffsetBox().SetText(c.typed);
            w.OvercutBox().SetText(c.typed);
            EXPECT_TRUE(w.StoreValues()) << c.typed;
            EXPECT_DOUBLE_EQ(model_->GetCutToolData(0)->blade_offset, c.device_units) << c.typed;
            EXPECT_DOUBLE_EQ(model_->GetCutToolData(0)->overcut, c.device_units) << c.typed;
            EXPECT_EQ(w.BladeOffsetBox().GetText(), c.shown) << c.typed;
            EXPECT_EQ(w.OvercutBox().GetText(), c.shown) << c.typed;
        }
    });
}

TEST_F(MaterialControlsTest, TheHolderOptionAndTheHolderKindCodeAreStored) {
    build_tools(1);
    model_->feature_mask = Block::kHolderRows;
    CQB_VemoBladePresetManager* blades = model_->GetBladePresetManager();
    // The model's own presets, then one plain, three flagged and a pen: their list entries.
    std::vector<int> entries;
    auto add = [&](const wchar_t* name, std::uint32_t mask, std::int32_t kind) {
        auto preset = std::make_unique<BladePreset>(name, 10, 20, mask, kind);
        const BladePreset* kept = preset.get();
        ASSERT_TRUE(blades->AddBuiltInPreset(std::move(preset), false));
        entries.push_back(blades->IndexOf(kept));
    };
    add(L"Plain", BladePreset::kBladeOffset, BladePreset::kKindCut);
    for (const std::uint32_t flag : {BladePreset::kVariant1, BladePreset::kVariant2,
                                     BladePreset::kVariant3}) {
        add(L"Flagged", BladePreset::kBladeOffset | flag, BladePreset::kKindCut);
    }
    add(L"Pen", 0, BladePreset::kKindDraw);
    ASSERT_EQ(entries.size(), 5u);
    struct Case {
        int holder;
        int option;
        std::int32_t code;
        bool prompt;
        bool force;
    };
    run([&](MaterialControlsWindow& w) {
        EXPECT_GT(w.HolderList().GetCount(), entries.back());
        Tool* tool = model_->GetCutToolData(0);
        for (const Case& c : {Case{0, 0, 0, true, false}, Case{1, 1, 1, false, false},
                              Case{2, 2, 2, false, true}, Case{3, 1, 3, false, false},
                              Case{4, 0, 0, false, false}, Case{4, 1, 0, false, true}}) {
            tool->blade_pen_prompt = false;
            tool->force_cut_and_draw = false;
            w.HolderList().SetSelection(entries[static_cast<std::size_t>(c.holder)]);
            w.HolderOptionList().SetSelection(c.option);
            EXPECT_TRUE(w.StoreValues());
            EXPECT_EQ(tool->blade_preset_variant, c.code) << c.holder;
            EXPECT_EQ(tool->blade_pen_prompt, c.prompt) << c.holder << " " << c.option;
            EXPECT_EQ(tool->force_cut_and_draw, c.force) << c.holder << " " << c.option;
        }
        // Without a holder selection nothing of the holder is stored.
        tool->blade_preset_variant = 7;
        w.HolderList().SetSelection(-1);
        EXPECT_TRUE(w.StoreValues());
        EXPECT_EQ(tool->blade_preset_variant, 7);
    });
}

TEST_F(MaterialControlsTest, SetUnitsAnswersTheBoxEntryAndSetsTheFactor) {
    struct Case {
        std::int32_t unit;
        double factor;
        std::int32_t entry;
    };
    Block block(nullptr, nullptr, &cutter_);
    block.unit_factor = 3.0;
    for (const Case& c : {Case{0, 1.0, 1}, Case{1, 25.4, 2}, Case{2, 2.54, 3}, Case{7, 2.54, 1}}) {
        EXPECT_EQ(block.SetUnits(c.unit), c.entry) << c.unit;
        EXPECT_DOUBLE_EQ(block.unit_factor, c.factor) << c.unit;
    }
}

TEST_F(MaterialControlsTest, SpinStepsMoveTheSliderWithinItsRangeAndRunItsHandler) {
    build_tools(1);
    model_->feature_mask = Block::kSpeedRow | Block::kForceRow;
    model_->feature_mask2 = Block::kUpSpeedRow | Block::kScoreForceRow;
    struct Case {
        int spin;
        int slider;
        int start;
        int delta;
        int expected;
        const char* handler;
    };
    run([&](MaterialControlsWindow& w) {
        for (const Case& c : {Case{Block::kSpeedSpin, Block::kSpeedSlider, 10, 1, 10, "speed"},
                              Case{Block::kSpeedSpin, Block::kSpeedSlider, 5, 1, 6, "speed"},
                              Case{Block::kSpeedSpin, Block::kSpeedSlider, 1, -1, 1, "speed"},
                              Case{Block::kUpSpeedSpin, Block::kUpSpeedSlider, 4, 0, 3, "up speed"},
                              Case{Block::kForceSpin, Block::kForceSlider, 10, 3, 10, "force"},
                              Case{Block::kScoreForceSpin, Block::kScoreForceSlider, 2, -2, 1,
                                   "score force"}}) {
            HWND slider = GetDlgItem(w.GetHwnd(), c.slider);
            SendMessageW(slider, TBM_SETPOS, TRUE, c.start);
            w.calls.clear();
            EXPECT_FALSE(w.OnStepperStep(c.spin, c.delta));
            EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), c.expected) << c.spin;
            EXPECT_EQ(w.calls, std::vector<std::string>{c.handler}) << c.spin;
        }
        w.calls.clear();
        EXPECT_FALSE(w.OnStepperStep(Block::kPresetList, 1));
        EXPECT_TRUE(w.calls.empty());
    });
}

TEST_F(MaterialControlsTest, SliderMessagesReachTheirHandlersAndNoOtherWindowIsASlider) {
    build_tools(1);
    model_->feature_mask = Block::kSpeedRow | Block::kForceRow;
    run([&](MaterialControlsWindow& w) {
        EXPECT_FALSE(w.OnSliderMoved(GetDlgItem(w.GetHwnd(), Block::kPresetList)));
        EXPECT_FALSE(w.OnSliderMoved(w.GetHwnd()));
        EXPECT_FALSE(w.OnSliderMoved(HWND()));
        EXPECT_TRUE(w.calls.empty());
        EXPECT_TRUE(w.OnSliderMoved(GetDlgItem(w.GetHwnd(), Block::kForceSlider)));
        // A scroll message from the slider, as a drag sends it.
        SendMessageW(w.GetHwnd(), WM_HSCROLL, 5,
                     handle_param(GetDlgItem(w.GetHwnd(), Block::kSpeedSlider)));
        EXPECT_EQ(w.calls, (std::vector<std::string>{"force", "speed"}));
    });
}

TEST_F(MaterialControlsTest, NothingIsLoadedStoredOrSelectedBeforeBinding) {
    build_tools(2);
    Block block(nullptr, nullptr, &cutter_);
    block.LoadValues();
    EXPECT_EQ(block.GetCurrentToolData(), nullptr);
    EXPECT_FALSE(block.OnToolSelected());
    EXPECT_TRUE(block.StoreValues());
    EXPECT_EQ(model_->GetCurrentTool(), 0);
}

TEST_F(MaterialControlsTest, DepthMachineListsSelectFromOne) {
    build_tools(1);
    model_->feature_mask2 = Block::kDepthRows | Block::kPlungeLiftRows | Block::kCutSpeedListRow |
                            Block::kUpSpeedListRow;
    Tool* tool = model_->GetCutToolData(0);
    give_found_preset(tool);
    tool->start_z_depth = 3;
    tool->end_z_depth = 4;
    tool->plunge_speed = 2;
    tool->lift_speed = 3;
    tool->speed = 1;
    tool->move_speed = 2;
    run([&](MaterialControlsWindow& w) {
        for (const int item : {Block::kStartDepthLabel, Block::kStartDepthList,
                               Block::kEndDepthList, Block::kPlungeSpeedList,
                               Block::kLiftSpeedList, Block::kCutSpeedList, Block::kUpSpeedList}) {
            EXPECT_TRUE(visible(w, item)) << item;
        }
        EXPECT_EQ(w.StartDepthList().GetSelection(), 2);
        EXPECT_EQ(w.EndDepthList().GetSelection(), 3);
        EXPECT_EQ(w.PlungeSpeedList().GetSelection(), 1);
        EXPECT_EQ(w.LiftSpeedList().GetSelection(), 2);
        EXPECT_EQ(w.CutSpeedList().GetSelection(), 0);
        EXPECT_EQ(w.UpSpeedList().GetSelection(), 1);
        w.StartDepthList().SetSelection(0);
        w.PlungeSpeedList().SetSelection(2);
        w.CutSpeedList().SetSelection(2);
        EXPECT_TRUE(w.StoreValues());
        EXPECT_EQ(tool->start_z_depth, 1);
        EXPECT_EQ(tool->end_z_depth, 4);
        EXPECT_EQ(tool->plunge_speed, 3);
        EXPECT_EQ(tool->speed, 3);
        EXPECT_EQ(tool->move_speed, 2);
    });
}

TEST_F(MaterialControlsTest, PrivateToolDataAreShownAndTheModelsRecordsStayAsTheyWere) {
    build_tools(2);
    Tool* model_first = model_->GetCutToolData(0);
    Tool* model_second = model_->GetToolDataManager().GetToolData(1);
    give_found_preset(model_first);
    model_->GetCutToolData(1)->SetMaterialPreset(model_first->GetMaterialPreset());
    model_first->passes = 2;
    model_second->passes = 3;
    auto first = model_first->CloneToolData();
    auto second = model_->GetCutToolData(1)->CloneToolData();
    first->passes = 7;
    second->passes = 8;
    Tool* private_first = first.get();
    Tool* private_second = second.get();
    model_->feature_mask = Block::kPassesRow;
    run(
        [&](MaterialControlsWindow& w) {
            EXPECT_EQ(w.GetCurrentToolData(), private_first);
            EXPECT_EQ(selected(w.PassesList()), L"7");
            w.ToolList().SetSelection(1);
            EXPECT_TRUE(w.OnCommand(Block::kToolList, CBN_SELCHANGE));
            EXPECT_EQ(w.GetCurrentToolData(), private_second);
            EXPECT_EQ(selected(w.PassesList()), L"8");
            EXPECT_EQ(GetToolDataForIndex(w, 1), private_second);
            w.PassesList().SetSelection(4);
            EXPECT_TRUE(w.StoreValues());
            EXPECT_EQ(private_second->passes, 5);
            EXPECT_EQ(model_first->passes, 2);
            EXPECT_EQ(model_second->passes, 3);
            EXPECT_EQ(model_->GetCurrentTool(), 1);
        },
        [&](MaterialControlsWindow& w) {
            w.SetPrivateToolData(std::move(first), std::move(second));
        });
}

TEST_F(MaterialControlsTest, BadInputChangesNothing) {
    build_tools(2);
    model_->feature_mask = Block::kQualityRow | Block::kPassesRow;
    // A tool index outside the model's tools: nothing is loaded and the current tool stays.
    model_->SetCurrentTool(1);
    run(
        [&](MaterialControlsWindow& w) {
            EXPECT_EQ(w.GetCurrentToolData(), nullptr);
            EXPECT_EQ(model_->GetCurrentTool(), 1);
            EXPECT_TRUE(w.StoreValues());
            // A null record shows nothing.
            w.ShowToolData(nullptr);
            EXPECT_EQ(w.GetCurrentToolData(), nullptr);
        },
        [](MaterialControlsWindow& w) { w.tool_index = 5; });
    run([&](MaterialControlsWindow& w) {
        Tool* tool = w.GetCurrentToolData();
        ASSERT_EQ(tool, model_->GetToolDataManager().GetToolData(0));
        // Indices from the model beyond the lists select nothing.
        tool->qi = 99;
        tool->passes = 50;
        w.QualityList().SetSelection(1);
        w.ShowToolData(tool);
        EXPECT_EQ(w.QualityList().GetSelection(), 1);
        EXPECT_EQ(w.PassesList().GetSelection(), 0);
        // A list with no selection stores nothing of its own.
        w.QualityList().SetSelection(-1);
        EXPECT_TRUE(w.StoreValues());
        EXPECT_EQ(tool->qi, 99);
        // No tool selected is the first tool; a line type outside the two changes nothing.
        w.ToolList().SetSelection(-1);
        EXPECT_TRUE(w.OnToolSelected());
        EXPECT_EQ(w.GetCurrentToolData(), model_->GetToolDataManager().GetToolData(0));
        w.LineTypeList().SetSelection(-1);
        EXPECT_FALSE(w.OnLineTypeSelected());
        EXPECT_EQ(model_->GetToolDataManager().GetHolderKinds()[0], 0);
        // A notification other than a selection change is not handled.
        EXPECT_FALSE(w.OnCommand(Block::kToolList, 3));
        EXPECT_FALSE(w.OnCommand(4711, CBN_SELCHANGE));
    });
}

TEST_F(MaterialControlsTest, TheDropListAdapterFillsAndEmptiesTheList) {
    build_tools(1);
    model_->feature_mask = Block::kQualityRow;
    run([&](MaterialControlsWindow& w) {
        tarnix::ui::DropListChoiceSink sink(w.QualityList());
        EXPECT_TRUE(sink.ResetContent());
        EXPECT_EQ(sink.AddString(L"fine"), 0);
        EXPECT_EQ(sink.AddString(nullptr), 1);
        EXPECT_EQ(items(w.QualityList()), (std::vector<std::wstring>{L"fine", L""}));
        EXPECT_TRUE(tarnix::ui::select_within(w.QualityList(), 1));
        EXPECT_FALSE(tarnix::ui::select_within(w.QualityList(), 2));
        EXPECT_FALSE(tarnix::ui::select_within(w.QualityList(), -1));
        EXPECT_EQ(w.QualityList().GetSelection(), 1);
        EXPECT_TRUE(sink.ResetContent());
        EXPECT_EQ(w.QualityList().GetCount(), 0);
    });
}

TEST_F(MaterialControlsTest, ScriptSettingsGoThroughTheControlsAndTheReportSaysWhatWasStored) {
    build_tools(2);
    model_->feature_mask = Block::kPassesRow | Block::kBladeOffsetBoxRow;
    // The second holder carries the pen: its draw record is the one shown.
    give_found_preset(model_->GetToolDataManager().GetToolData(1));
    run([&](MaterialControlsWindow& w) {
        std::string error;
        for (const char* good : {"tool=2", "passes=3", "offset=0.25"}) {
            EXPECT_TRUE(tarnix::ui::apply_material_setting(w, good, &error)) << error;
        }
        struct Bad {
            const char* setting;
            const char* reason;
        };
        for (const Bad& b : {Bad{"passes=21", "passes=21: the list has no such entry"},
                             Bad{"passes=0", "passes=0: the list has no such entry"},
                             Bad{"passes=two", "passes=two: not a whole number"},
                             Bad{"tool=3", "tool=3: the list has no such entry"},
                             Bad{"offset=1e999", "offset=1e999: not a number"},
                             Bad{"overcut=1", "overcut=1: the model has no such box"},
                             Bad{"line=pen", "line=pen: cut or draw"},
                             Bad{"colour=red", "colour=red: unknown setting"}}) {
            EXPECT_FALSE(tarnix::ui::apply_material_setting(w, b.setting, &error));
            EXPECT_EQ(error, b.reason);
        }
        EXPECT_EQ(w.GetCurrentToolData(), model_->GetToolDataManager().GetToolData(1));
        EXPECT_TRUE(w.StoreValues());
        const std::string report = tarnix::ui::material_controls_report(w, w.GetHwnd());
        for (const char* line : {"model B1\n", "tool 2\n", "line-type draw\n", "multic 3\n",
                                 "bl_off 10\n",
                                 "preset Plain\n", "preset-list Plain\n"}) {
            EXPECT_NE(report.find(line), std::string::npos) << line << report;
        }
        EXPECT_NE(report.find(" 1807 "), std::string::npos) << report;
        EXPECT_EQ(report.find(" 1364"), std::string::npos) << report;
    });
}

TEST_F(MaterialControlsTest, TheScriptWindowOpensOnlyForAModelTheMakerHas) {
    build_tools(1);
    std::string error;
    EXPECT_FALSE(tarnix::ui::open_material_controls(HWND(), nullptr, 0, {}, "unused", &error));
    EXPECT_EQ(error, "no such cutter maker");
    EXPECT_FALSE(tarnix::ui::open_material_controls(HWND(), &cutter_, 1, {}, "unused", &error));
    EXPECT_EQ(error, "the maker has no model 1");
    TempFolder temp;
    const std::string report = temp.at("report.txt");
    EXPECT_TRUE(tarnix::ui::open_material_controls(HWND(), &cutter_, 0, {"line=draw"}, report,
                                                   &error))
        << error;
    EXPECT_NE(temp.read("report.txt").find("line-type draw\n"), std::string::npos);
    tarnix::ui::close_material_controls();
}

TEST_F(MaterialControlsTest, HolderEntriesShowTheirBladeValuesInMillimetres) {
    build_tools(1);
    model_->feature_mask = Block::kHolderRows;
    CQB_VemoBladePresetManager* blades = model_->GetBladePresetManager();
    ASSERT_TRUE(blades->AddBuiltInPreset(
        std::make_unique<BladePreset>(L"Deep", 10, 0, BladePreset::kBladeOffset,
                                      BladePreset::kKindCut),
        false));
    ASSERT_TRUE(blades->AddBuiltInPreset(
        std::make_unique<BladePreset>(L"Both", 10, 40,
                                      BladePreset::kBladeOffset | BladePreset::kOvercut,
                                      BladePreset::kKindCut),
        false));
    run([&](MaterialControlsWindow& w) {
        const std::vector<std::wstring> texts = items(w.HolderList());
        EXPECT_NE(std::find(texts.begin(), texts.end(), L"Deep (0.25 mm)"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), L"Both (0.25 mm, 1.00 mm)"), texts.end());
    });
}

TEST_F(MaterialControlsTest, HolderOptionsFollowTheHolderKindAndTheToolsFlags) {
    build_tools(1);
    model_->feature_mask = Block::kHolderRows;
    struct Case {
        bool pen;
        bool prompt;
        bool force;
        int shown;
    };
    run([&](MaterialControlsWindow& w) {
        for (const Case& c : {Case{false, true, true, 0}, Case{false, false, false, 1},
                              Case{false, false, true, 2}, Case{true, false, false, 0},
                              Case{true, false, true, 1}}) {
            Tool* tool = c.pen ? model_->GetDrawToolData(0) : model_->GetCutToolData(0);
            tool->blade_pen_prompt = c.prompt;
            tool->force_cut_and_draw = c.force;
            w.ShowHolderOptions(tool);
            const std::vector<std::wstring> pen_options{L"Draw draw lines", L"Draw draw+cut lines"};
            const std::vector<std::wstring> blade_options{L"Blade/Pen Prompt", L"Cut cut lines",
                                                          L"Cut cut+draw lines"};
            EXPECT_EQ(items(w.HolderOptionList()), c.pen ? pen_options : blade_options);
            EXPECT_EQ(w.HolderOptionList().GetSelection(), c.shown);
            EXPECT_EQ(visible(w, Block::kPenPrompt), c.pen);
            // The prompt wins over cut and draw on a blade.
            if (!c.pen && c.prompt) {
                EXPECT_FALSE(tool->force_cut_and_draw);
            }
        }
    });
}

TEST_F(MaterialControlsTest, AMovedSliderPutsTheToolsValuesIntoTheCustomEntry) {
    struct Case {
        std::uint32_t word2;
        std::int32_t up_speed;
    };
    // Without an up-speed slider the entry's up speed follows the speed; with one it stays, as
    // the entry does not carry the tool's up speed.
    for (const Case& c : {Case{0, 7}, Case{Block::kUpSpeedRow, 0}}) {
        TestCutter cutter(61, L"blockco", L"Block Cutter", {L"B1"});
        TestModelSettings* model = cutter.test_model();
        model->GetToolDataManager().BuildToolData();
        model->feature_mask = Block::kSpeedRow | Block::kForceRow | Block::kPassesRow;
        model->feature_mask2 = c.word2;
        auto named = std::make_unique<MaterialPreset>(L"Card", 3, 5, MaterialPreset::kKindCut);
        MaterialPreset* card = named.get();
        model->GetMaterialPresetManager()->AddBuiltInPreset(std::move(named), false);
        model->GetMaterialPresetManager()->RefreshLists();
        Tool* tool = model->GetCutToolData(0);
        tool->SetMaterialPreset(card);
        tool->passes = 2;
        tool->move_speed = 4;
        MaterialControlsWindow window(nullptr, &cutter);
        ui_.when_active([&](HWND) {
            EXPECT_EQ(selected(window.PresetList()), L"Card");
            window.SpeedSlider().SetPos(7);
            EXPECT_TRUE(window.OnSliderMoved(window.SpeedSlider().GetHwnd()));
            EXPECT_EQ(selected(window.PresetList()), L"< Custom Cut Preset >");
            MaterialPreset* custom = model->GetMaterialPresetManager()->GetCutCustomEntry(nullptr);
            EXPECT_EQ(tool->GetMaterialPreset(), custom);
            EXPECT_EQ(custom->speed, 7);
            EXPECT_EQ(custom->pressure, 5);
            EXPECT_EQ(custom->passes, 2);
            EXPECT_EQ(custom->move_speed, c.up_speed);
            EXPECT_EQ(tool->speed, 7);
            EXPECT_EQ(tool->pressure, 5);
            EXPECT_EQ(tool->passes, 2);
            EXPECT_TRUE(window.modified);
            ui_.click(GetDlgItem(window.GetHwnd(), IDCANCEL));
        });
        window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                       MaterialControlsWindow::kDialogId);
    }
}

TEST_F(MaterialControlsTest, WithWritesSuppressedASliderOnlyChangesItsText) {
    build_tools(1);
    model_->feature_mask = Block::kForceRow;
    MaterialPreset* card = add_material_preset(L"Card", MaterialPreset::kKindCut);
    Tool* tool = model_->GetCutToolData(0);
    tool->SetMaterialPreset(card);
    run(
        [&](MaterialControlsWindow& w) {
            w.ForceSlider().SetPos(9);
            EXPECT_TRUE(w.OnSliderMoved(w.ForceSlider().GetHwnd()));
            wchar_t text[16] = {};
            GetWindowTextW(GetDlgItem(w.GetHwnd(), Block::kForceValue), text, 16);
            EXPECT_EQ(std::wstring(text), L"9");
            EXPECT_EQ(tool->pressure, 6);
            EXPECT_EQ(tool->GetMaterialPreset(), card);
            EXPECT_FALSE(w.modified);
        },
        [](MaterialControlsWindow& w) { w.suppress_writes = true; });
}

TEST_F(MaterialControlsTest, PassesGoIntoTheCustomEntryOnlyWhenThePresetCarriesOthers) {
    struct Case {
        bool carries;
        std::int32_t preset_passes;
        const wchar_t* shown;
    };
    for (const Case& c : {Case{false, 1, L"Card"}, Case{true, 4, L"< Custom Cut Preset >"},
                          Case{true, 3, L"Card"}}) {
        TestCutter cutter(61, L"blockco", L"Block Cutter", {L"B1"});
        TestModelSettings* model = cutter.test_model();
        model->GetToolDataManager().BuildToolData();
        model->feature_mask = Block::kPassesRow;
        auto named = std::make_unique<MaterialPreset>(L"Card", 3, 5, MaterialPreset::kKindCut);
        MaterialPreset* card = named.get();
        card->passes = c.preset_passes;
        if (c.carries) {
            card->mask |= MaterialPreset::kPasses;
        }
        model->GetMaterialPresetManager()->AddBuiltInPreset(std::move(named), false);
        model->GetMaterialPresetManager()->RefreshLists();
        Tool* tool = model->GetCutToolData(0);
        tool->SetMaterialPreset(card);
        MaterialControlsWindow window(nullptr, &cutter);
        ui_.when_active([&](HWND) {
            window.PassesList().SetSelection(2);
            EXPECT_TRUE(window.OnCommand(Block::kPassesList, CBN_SELCHANGE));
            EXPECT_EQ(tool->passes, 3);
            EXPECT_EQ(selected(window.PresetList()), c.shown) << c.preset_passes;
            EXPECT_EQ(window.modified, c.carries && c.preset_passes != 3);
            // The same entry again changes nothing.
            EXPECT_FALSE(window.OnPassesSelected());
            ui_.click(GetDlgItem(window.GetHwnd(), IDCANCEL));
        });
        window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                       MaterialControlsWindow::kDialogId);
    }
}

TEST_F(MaterialControlsTest, OnePassCutsAtOneDepth) {
    build_tools(1);
    model_->feature_mask = Block::kPassesRow;
    model_->feature_mask2 = Block::kDepthRows;
    give_found_preset(model_->GetCutToolData(0));
    model_->GetCutToolData(0)->passes = 3;
    struct Case {
        int entry;
        const wchar_t* label;
        bool end_shown;
    };
    run([&](MaterialControlsWindow& w) {
        for (const Case& c : {Case{0, L"Cutting Depth:", false}, Case{1, L"Start depth:", true}}) {
            w.PassesList().SetSelection(c.entry);
            EXPECT_TRUE(w.OnPassesSelected());
            wchar_t text[32] = {};
            GetWindowTextW(GetDlgItem(w.GetHwnd(), Block::kStartDepthLabel), text, 32);
            EXPECT_EQ(std::wstring(text), c.label);
            EXPECT_EQ(visible(w, Block::kEndDepthLabel), c.end_shown);
            EXPECT_EQ(visible(w, Block::kEndDepthList), c.end_shown);
        }
    });
}

TEST_F(MaterialControlsTest, ThePenPromptIsTheModelsFlag) {
    build_tools(1);
    model_->feature_mask = Block::kHolderRows;
    model_->prompt_pen_change = true;
    run([&](MaterialControlsWindow& w) {
        w.PenPrompt().SetCheck(false);
        EXPECT_TRUE(w.OnCommand(Block::kPenPrompt, BN_CLICKED));
        EXPECT_FALSE(model_->prompt_pen_change);
    });
}

TEST_F(MaterialControlsTest, PresetValuesGoIntoTheSlidersOnly) {
    build_tools(1);
    model_->feature_mask = Block::kSpeedRow | Block::kForceRow;
    MaterialPreset preset(L"Thick", 8, 9, MaterialPreset::kKindCut);
    run([&](MaterialControlsWindow& w) {
        const std::int32_t speed = model_->GetCutToolData(0)->speed;
        w.ApplyPresetValues(nullptr);
        w.ApplyPresetValues(&preset);
        EXPECT_EQ(w.SpeedSlider().GetPos(), 8);
        EXPECT_EQ(w.ForceSlider().GetPos(), 9);
        EXPECT_EQ(model_->GetCutToolData(0)->speed, speed);
    });
}

TEST_F(MaterialControlsTest, ThePresetListHoldsModelCustomAndUserPresetsInOrder) {
    build_tools(1);
    add_material_preset(L"Vinyl", MaterialPreset::kKindCut);
    add_material_preset(L"Pen", MaterialPreset::kKindDraw);
    CQB_VemoCutMaterialPresetManager* presets = model_->GetMaterialPresetManager();
    for (const wchar_t* name : {L"Mine", L"Yours"}) {
        ASSERT_TRUE(presets->AddUserPreset(
            std::make_unique<MaterialPreset>(name, 1, 1, MaterialPreset::kKindCut), 0));
    }
    run([&](MaterialControlsWindow& w) {
        EXPECT_EQ(items(w.PresetList()),
                  (std::vector<std::wstring>{L"Vinyl", L"Pen", L"< Custom Cut Preset >",
                                             L"< Custom Draw Preset >", L"Mine", L"Yours"}));
    });
}

TEST_F(MaterialControlsTest, TheCustomDrawPresetChosenOnABladeToolSwitchesToThePenRecord) {
    build_tools(1);
    give_found_preset(model_->GetCutToolData(0));
    run([&](MaterialControlsWindow& w) {
        ASSERT_EQ(w.GetCurrentToolData(), model_->GetCutToolData(0));
        const int custom_draw = model_->GetMaterialPresetManager()->GetDrawCustomIndex();
        w.PresetList().SetSelection(custom_draw);
        EXPECT_TRUE(w.OnCommand(Block::kPresetList, CBN_SELCHANGE));
        EXPECT_EQ(w.GetCurrentToolData(), model_->GetDrawToolData(0));
        EXPECT_EQ(selected(w.LineTypeList()), L"Draw (Pen)");
        EXPECT_EQ(selected(w.PresetList()), L"< Custom Draw Preset >");
        EXPECT_EQ(model_->GetToolDataManager().GetHolderKinds()[0], 1);
        EXPECT_TRUE(w.modified);
        // No selection selects nothing.
        w.PresetList().SetSelection(-1);
        EXPECT_FALSE(w.OnPresetSelected());
    });
}

TEST_F(MaterialControlsTest, AnUnmatchedBladeOffsetIndexGoesIntoTheCustomEntryOfTheHoldersKind) {
    struct Case {
        bool pen;
        bool default_pen;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}, Case{true, false}}) {
        TestCutter cutter(61, L"blockco", L"Block Cutter", {L"B1"});
        TestModelSettings* model = cutter.test_model();
        model->GetToolDataManager().BuildToolData();
        model->feature_mask = Block::kHolderRows | Block::kBladeOffsetListRow;
        CQB_VemoBladePresetManager* blades = model->GetBladePresetManager();
        BladePreset* pen_default = nullptr;
        if (c.default_pen) {
            auto pen = std::make_unique<BladePreset>(L"Pen", 0, 0, BladePreset::kBladeOffsetIndex,
                                                     BladePreset::kKindDraw);
            pen_default = pen.get();
            ASSERT_TRUE(blades->AddBuiltInPreset(std::move(pen), true));
        }
        const std::int32_t pen_default_index = pen_default ? pen_default->blade_offset_index : 0;
        auto odd = std::make_unique<MaterialPreset>(
            L"Odd", 3, 4, c.pen ? MaterialPreset::kKindDraw : MaterialPreset::kKindCut);
        odd->mask |= MaterialPreset::kBladeOffsetSecond;
        odd->blade_offset_second = 1;
        MaterialPreset* chosen = odd.get();
        model->GetMaterialPresetManager()->AddBuiltInPreset(std::move(odd), false);
        model->GetMaterialPresetManager()->RefreshLists();
        if (c.pen) {
            model->GetToolDataManager().SetHolderKind(0, 1);
        }
        MaterialControlsWindow window(nullptr, &cutter);
        ui_.when_active([&](HWND) {
            window.PresetList().SetSelection(model->GetMaterialPresetManager()->IndexOf(chosen));
            EXPECT_TRUE(window.OnPresetSelected());
            BladePreset* entry = c.pen ? blades->GetCustomDrawEntry() : blades->GetCustomCutEntry();
            EXPECT_EQ(entry->blade_offset_index, 1);
            EXPECT_EQ(window.GetCurrentToolData()->GetBladePreset(), entry);
            EXPECT_EQ(window.GetCurrentToolData()->blade_offset_index, 1);
            // The model's locked pen preset keeps its own index.
            if (pen_default != nullptr) {
                EXPECT_EQ(pen_default->blade_offset_index, pen_default_index);
            }
            ui_.click(GetDlgItem(window.GetHwnd(), IDCANCEL));
        });
        window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                       MaterialControlsWindow::kDialogId);
    }
}

TEST_F(MaterialControlsTest, ATypedBladeOffsetKeepsOrChangesTheHolder) {
    build_tools(1);
    model_->feature_mask = Block::kHolderRows | Block::kBladeOffsetBoxRow;
    CQB_VemoBladePresetManager* blades = model_->GetBladePresetManager();
    auto plain = std::make_unique<BladePreset>(L"Plain", 10, 0, BladePreset::kBladeOffset,
                                               BladePreset::kKindCut);
    BladePreset* plain_kept = plain.get();
    ASSERT_TRUE(blades->AddBuiltInPreset(std::move(plain), false));
    auto deep = std::make_unique<BladePreset>(L"Deep", 20, 0, BladePreset::kBladeOffset,
                                              BladePreset::kKindCut);
    BladePreset* deep_kept = deep.get();
    ASSERT_TRUE(blades->AddBuiltInPreset(std::move(deep), false));
    Tool* tool = model_->GetCutToolData(0);
    give_found_preset(tool);
    tool->SetBladePreset(plain_kept);
    MaterialPreset* named = tool->GetMaterialPreset();
    run([&](MaterialControlsWindow& w) {
        // 0.26 mm is 10.4 device units: the same whole value, only the exact value changes.
        SetWindowTextW(w.BladeOffsetBox().GetHwnd(), L"0.26");
        EXPECT_TRUE(w.OnValueBoxChanged(w.BladeOffsetBox().GetHwnd()));
        EXPECT_NEAR(tool->blade_offset, 10.4, 1e-9);
        EXPECT_EQ(tool->GetBladePreset(), plain_kept);
        EXPECT_EQ(tool->GetMaterialPreset(), named);
        // 0.5 mm is 20 units, which the preset "Deep" has.
        SetWindowTextW(w.BladeOffsetBox().GetHwnd(), L"0.5");
        EXPECT_TRUE(w.OnValueBoxChanged(w.BladeOffsetBox().GetHwnd()));
        EXPECT_EQ(tool->GetBladePreset(), deep_kept);
        EXPECT_DOUBLE_EQ(tool->blade_offset, 20.0);
        EXPECT_EQ(tool->GetMaterialPreset(), named);
        // No number: nothing, still answered.
        SetWindowTextW(w.BladeOffsetBox().GetHwnd(), L"");
        EXPECT_TRUE(w.OnValueBoxChanged(w.BladeOffsetBox().GetHwnd()));
        EXPECT_DOUBLE_EQ(tool->blade_offset, 20.0);
        EXPECT_FALSE(w.OnValueBoxChanged(w.PresetList().GetHwnd()));
    });
}

TEST_F(MaterialControlsTest, AddingAndDeletingAUserPresetWritesThePresetFile) {
    build_tools(1);
    model_->feature_mask = Block::kMaterialPresets;
    TempFolder temp;
    PresetsFolder folder(temp.wpath());
    const std::string file = CQB_WString(model_->GetMaterialPresetFileName().c_str()).ToUtf8StdString();
    ASSERT_FALSE(file.empty());
    CQB_VemoCutMaterialPresetManager* presets = model_->GetMaterialPresetManager();
    Tool* tool = model_->GetCutToolData(0);
    run([&](MaterialControlsWindow& w) {
        EXPECT_EQ(w.AddMaterialPreset(L"Felt", 6, 9, false), 1);
        EXPECT_TRUE(temp.exists(file));
        EXPECT_NE(temp.read(file).find("Felt"), std::string::npos);
        EXPECT_EQ(selected(w.PresetList()), L"Felt");
        EXPECT_GE(w.PresetList().GetSelection(), presets->GetFirstUserIndex());
        EXPECT_TRUE(visible(w, Block::kDeletePreset));
        // The same name in other letters, without overwriting: refused, nothing changed.
        const int users = presets->GetOwnedUserCount();
        EXPECT_EQ(w.AddMaterialPreset(L"fELT", 1, 1, false), -1);
        EXPECT_EQ(presets->GetOwnedUserCount(), users);
        EXPECT_EQ(w.AddMaterialPreset(L"", 1, 1, true), -1);

        // Chosen, then deleted: the tool keeps its values under the custom entry.
        EXPECT_TRUE(w.OnCommand(Block::kPresetList, CBN_SELCHANGE));
        EXPECT_EQ(tool->GetMaterialPreset()->name.ToStdWString(), L"Felt");
        EXPECT_EQ(tool->speed, 6);
        EXPECT_TRUE(w.OnCommand(Block::kDeletePreset, BN_CLICKED));
        EXPECT_EQ(selected(w.PresetList()), L"< Custom Cut Preset >");
        EXPECT_EQ(tool->speed, 6);
        EXPECT_EQ(tool->pressure, 9);
        EXPECT_FALSE(visible(w, Block::kDeletePreset));
        EXPECT_EQ(temp.read(file).find("Felt"), std::string::npos);
        EXPECT_EQ(presets->GetOwnedUserCount(), users - 1);
        // A model preset is not deleted.
        w.PresetList().SetSelection(presets->GetCutCustomIndex());
        EXPECT_FALSE(w.OnDeletePresetButton());
        EXPECT_TRUE(w.failed_folders.empty());
    });
}

TEST_F(MaterialControlsTest, APresetFileThatCannotBeWrittenIsReportedAndKeptInMemory) {
    build_tools(1);
    TempFolder temp;
    PresetsFolder folder(temp.wat("missing"));
    CQB_VemoCutMaterialPresetManager* presets = model_->GetMaterialPresetManager();
    run([&](MaterialControlsWindow& w) {
        EXPECT_EQ(w.AddMaterialPreset(L"Felt", 6, 9, false), 1);
        EXPECT_EQ(w.failed_folders, std::vector<std::string>{temp.at("missing")});
        EXPECT_NE(presets->FindUserByName(L"Felt", nullptr), nullptr);
        EXPECT_NE(presets->IsModified(), 0);
        EXPECT_FALSE(temp.exists("missing"));
    });
}

TEST_F(MaterialControlsTest, AModelWithoutUserBladePresetsOffersNoCustomHolderAndNoAddButton) {
    for (const bool allowed : {true, false}) {
        TestCutter cutter(61, L"blockco", L"Block Cutter", {L"B1"});
        TestModelSettings* model = cutter.test_model();
        model->GetToolDataManager().BuildToolData();
        model->feature_mask = Block::kHolderRows;
        model->custom_blade_presets_allowed = allowed;
        ASSERT_TRUE(model->GetBladePresetManager()->AddBuiltInPreset(
            std::make_unique<BladePreset>(L"Plain", 10, 0, BladePreset::kBladeOffset,
                                          BladePreset::kKindCut),
            true));
        MaterialControlsWindow window(nullptr, &cutter);
        ui_.when_active([&](HWND) {
            const std::vector<std::wstring> texts = items(window.HolderList());
            EXPECT_EQ(std::find(texts.begin(), texts.end(), L"< Custom Cut Preset >") != texts.end(),
                      allowed);
            EXPECT_EQ(visible(window, Block::kAddBladePreset), allowed);
            ui_.click(GetDlgItem(window.GetHwnd(), IDCANCEL));
        });
        window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                       MaterialControlsWindow::kDialogId);
    }
}

TEST_F(MaterialControlsTest, TheAddButtonOffersTheControlsValuesAndSelectsTheAddedPreset) {
    build_tools(1);
    model_->feature_mask = Block::kMaterialPresets | Block::kSpeedRow | Block::kForceRow |
                           Block::kPassesRow | Block::kQualityRow | Block::kBladeOffsetBoxRow;
    add_material_preset(L"Vinyl", MaterialPreset::kKindCut);
    TempFolder temp;
    PresetsFolder folder(temp.wpath());
    const std::string file = model_->GetMaterialPresetFileName().ToUtf8StdString();
    CQB_VemoCutMaterialPresetManager* presets = model_->GetMaterialPresetManager();
    Tool* tool = model_->GetCutToolData(0);
    std::uint32_t offered = 0;
    MaterialPreset offered_values;
    run([&](MaterialControlsWindow& w) {
        // Cancel: nothing added, nothing written.
        w.add_preset_dialog = ui::answered_add_preset_dialog(L"");
        EXPECT_TRUE(w.OnAddPresetButton());
        EXPECT_EQ(presets->GetOwnedUserCount(), 0);
        EXPECT_FALSE(temp.exists(file));

        w.SpeedSlider().SetPos(7);
        w.OnSliderMoved(w.SpeedSlider().GetHwnd());
        w.PassesList().SetSelection(2);
        w.OnPassesSelected();
        SetWindowTextW(w.BladeOffsetBox().GetHwnd(), L"0.5");
        const CQB_VemoAddPresetDialogFactory answer = ui::answered_add_preset_dialog(L"Felt");
        w.add_preset_dialog = [&](CQB_VemoDocument* d, CQB_VemoCutter* c,
                                  CQB_VemoCutMaterialPresetManager* m,
                                  std::unique_ptr<MaterialPreset> p, std::uint32_t bits) {
            offered = bits;
            offered_values = *p;
            return answer(d, c, m, std::move(p), bits);
        };
        EXPECT_TRUE(w.OnCommand(Block::kAddPreset, BN_CLICKED));
        EXPECT_EQ(selected(w.PresetList()), L"Felt");
        EXPECT_GE(w.PresetList().GetSelection(), presets->GetFirstUserIndex());
        EXPECT_TRUE(visible(w, Block::kDeletePreset));
        EXPECT_EQ(tool->GetMaterialPreset()->name.ToStdWString(), L"Felt");
        EXPECT_TRUE(w.modified);
        EXPECT_NE(temp.read(file).find("Felt"), std::string::npos);

        // Deleted again: the custom entry holds the tool's values, which stay.
        EXPECT_TRUE(w.OnCommand(Block::kDeletePreset, BN_CLICKED));
        EXPECT_EQ(selected(w.PresetList()), L"< Custom Cut Preset >");
        EXPECT_EQ(tool->speed, 7);
        EXPECT_EQ(tool->passes, 3);
        EXPECT_DOUBLE_EQ(tool->blade_offset, 20.0);
        EXPECT_EQ(temp.read(file).find("Felt"), std::string::npos);
        EXPECT_FALSE(visible(w, Block::kDeletePreset));
    });
    EXPECT_EQ(offered, MaterialPreset::kSpeed | MaterialPreset::kPressure | MaterialPreset::kPasses |
                           MaterialPreset::kQi | MaterialPreset::kBladeOffset);
    EXPECT_EQ(offered_values.speed, 7);
    EXPECT_EQ(offered_values.passes, 3);
    EXPECT_EQ(offered_values.blade_offset, 20);
    EXPECT_EQ(offered_values.mask & offered, offered);
}

TEST_F(MaterialControlsTest, AddingAndDeletingABladePresetWritesTheBladeFile) {
    build_tools(1);
    model_->feature_mask = Block::kHolderRows | Block::kBladeOffsetBoxRow;
    CQB_VemoBladePresetManager* blades = model_->GetBladePresetManager();
    ASSERT_TRUE(blades->AddBuiltInPreset(
        std::make_unique<BladePreset>(L"Plain", 10, 0, BladePreset::kBladeOffset,
                                      BladePreset::kKindCut),
        true));
    TempFolder temp;
    PresetsFolder folder(temp.wpath());
    const std::string file = model_->GetBladePresetFileName().ToUtf8StdString();
    Tool* tool = model_->GetCutToolData(0);
    run([&](MaterialControlsWindow& w) {
        const int custom = blades->GetCutCustomIndex();
        ASSERT_EQ(custom, 1);
        SetWindowTextW(w.BladeOffsetBox().GetHwnd(), L"0.5");
        w.add_blade_preset_dialog = ui::answered_add_blade_preset_dialog(L"Mine");
        EXPECT_TRUE(w.OnCommand(Block::kAddBladePreset, BN_CLICKED));
        EXPECT_EQ(selected(w.HolderList()), L"Mine (0.50 mm)");
        ASSERT_NE(tool->GetBladePreset(), nullptr);
        EXPECT_EQ(tool->GetBladePreset()->name.ToStdWString(), L"Mine");
        EXPECT_TRUE(visible(w, Block::kDeleteBladePreset));
        EXPECT_NE(temp.read(file).find("Mine"), std::string::npos);

        // A model preset is not the user's to delete.
        w.HolderList().SetSelection(0);
        EXPECT_FALSE(w.OnDeleteBladePresetButton());
        w.HolderList().SetSelection(custom + 1);
        EXPECT_TRUE(w.OnCommand(Block::kDeleteBladePreset, BN_CLICKED));
        EXPECT_EQ(w.HolderList().GetSelection(), custom);
        EXPECT_EQ(blades->GetUserCount(), 0);
        EXPECT_EQ(tool->GetBladePreset(), blades->GetCustomCutEntry());
        EXPECT_FALSE(visible(w, Block::kDeleteBladePreset));
        EXPECT_EQ(temp.read(file).find("Mine"), std::string::npos);
        EXPECT_TRUE(w.failed_files.empty());
    });
}

TEST_F(MaterialControlsTest, AHolderOtherThanThePresetsPutsTheToolIntoTheCustomEntry) {
    build_tools(1);
    model_->feature_mask = Block::kHolderRows;
    CQB_VemoBladePresetManager* blades = model_->GetBladePresetManager();
    for (const auto& [name, offset] : {std::pair{L"Plain", 10}, std::pair{L"Deep", 20}}) {
        ASSERT_TRUE(blades->AddBuiltInPreset(
            std::make_unique<BladePreset>(name, offset, 0, BladePreset::kBladeOffset,
                                          BladePreset::kKindCut),
            false));
    }
    MaterialPreset* vinyl = add_material_preset(L"Vinyl", MaterialPreset::kKindCut);
    vinyl->SetHolderFrom(*blades->GetAt(0));
    Tool* tool = model_->GetCutToolData(0);
    tool->SetMaterialPreset(vinyl);
    tool->SetBladePreset(blades->GetAt(0));
    run([&](MaterialControlsWindow& w) {
        EXPECT_EQ(selected(w.PresetList()), L"Vinyl");
        // The holder the preset names changes nothing.
        w.HolderList().SetSelection(0);
        EXPECT_TRUE(w.OnCommand(Block::kHolderList, CBN_SELCHANGE));
        EXPECT_EQ(tool->GetMaterialPreset(), vinyl);
        w.HolderList().SetSelection(1);
        EXPECT_TRUE(w.OnCommand(Block::kHolderList, CBN_SELCHANGE));
        EXPECT_EQ(tool->GetBladePreset(), blades->GetAt(1));
        EXPECT_EQ(selected(w.PresetList()), L"< Custom Cut Preset >");
        EXPECT_EQ(tool->GetMaterialPreset()->holder.ToStdWString(), L"Deep");
        EXPECT_EQ(selected(w.HolderList()), L"Deep (0.50 mm)");
    });
}

// Root writes into any folder; this thread gives up that right while the object lives.
class WithoutFileOverride {
public:
    WithoutFileOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER));
        ::syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutFileOverride() { ::syscall(SYS_capset, &header_, saved_); }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

// What a commit saw just before its rename, which then fails as if the process ended there.
struct CutShort {
    static bool before_rename(const std::string& temp_path, const std::string& path) {
        temp_seen = read_file(temp_path);
        target_seen = read_file(path);
        return false;
    }
    static std::string read_file(const std::string& path) {
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            std::size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
                bytes.append(buffer, got);
            }
            std::fclose(f);
        }
        return bytes;
    }
    static inline std::string temp_seen;
    static inline std::string target_seen;
};

TEST_F(MaterialControlsTest, AFailedPresetFileWriteKeepsTheOldFileAndThePresetsInMemory) {
    build_tools(1);
    model_->feature_mask = Block::kMaterialPresets;
    TempFolder temp;
    PresetsFolder folder(temp.wpath());
    const std::string file = model_->GetMaterialPresetFileName().ToUtf8StdString();
    const std::string old = "<xml><cut_material_presets name=\"old\" ></cut_material_presets></xml>";
    temp.write(file, old);
    CQB_VemoCutMaterialPresetManager* presets = model_->GetMaterialPresetManager();
    run([&](MaterialControlsWindow& w) {
        // Ended between the write and the rename: the new file was whole, the old one stays.
        platform::set_file_replacement_hook(&CutShort::before_rename);
        EXPECT_EQ(w.AddMaterialPreset(L"Felt", 6, 9, false), 1);
        platform::set_file_replacement_hook(nullptr);
        EXPECT_NE(CutShort::temp_seen.find("Felt"), std::string::npos);
        EXPECT_EQ(CutShort::target_seen, old);
        EXPECT_EQ(temp.read(file), old);
        EXPECT_EQ(w.failed_files, std::vector<std::string>{file});
        EXPECT_EQ(w.failed_folders, std::vector<std::string>{temp.path()});
        EXPECT_NE(presets->FindUserByName(L"Felt", nullptr), nullptr);
        EXPECT_NE(presets->IsModified(), 0);

        // A read-only folder: no temporary file can be made there.
        ASSERT_EQ(::chmod(temp.path().c_str(), 0555), 0);
        {
            WithoutFileOverride plain_user;
            EXPECT_EQ(w.AddMaterialPreset(L"Card", 3, 4, false), 1);
        }
        ::chmod(temp.path().c_str(), 0755);
        EXPECT_EQ(w.failed_files.size(), 2u);
        EXPECT_EQ(temp.read(file), old);
        EXPECT_NE(presets->FindUserByName(L"Card", nullptr), nullptr);
        EXPECT_NE(presets->FindUserByName(L"Felt", nullptr), nullptr);
        EXPECT_NE(presets->IsModified(), 0);

        // The next save writes them all.
        EXPECT_TRUE(w.SaveMaterialPresetFile());
        EXPECT_NE(temp.read(file).find("Felt"), std::string::npos);
        EXPECT_NE(temp.read(file).find("Card"), std::string::npos);
    });
}

// The device's reading of the model's cut tool when the run starts, and of the tool data a job
// applies.
class ReadingDevice : public CQB_VemoDeviceHpgl {
public:
    using CQB_VemoDeviceHpgl::CQB_VemoDeviceHpgl;
    void PrepareRun() override {
        if (const Tool* tool = GetModelSettings()->GetCutToolData(0)) {
            read = tool->CloneToolData();
        }
        CQB_VemoDeviceHpgl::PrepareRun();
    }
    void ApplyToolData(const Tool* tool) override {
        if (tool != nullptr) {
            applied.push_back(tool->passes);
        }
        CQB_VemoDeviceHpgl::ApplyToolData(tool);
    }
    std::unique_ptr<Tool> read;
    std::vector<std::int32_t> applied;
};

TEST_F(MaterialControlsTest, TheStoredValuesAreTheOnesTheCutStartsWith) {
    CutRig rig;
    TestModelSettings* model = rig.cutter.test_model();
    model->feature_mask = Block::kPassesRow | Block::kQualityRow | Block::kBladeOffsetBoxRow;
    model->feature_mask2 = Block::kCutSpeedListRow | Block::kDepthRows;
    model->GetToolDataManager().BuildToolData();
    MaterialControlsWindow window(&rig.document, &rig.cutter);
    ui_.when_active([&](HWND) {
        window.PassesList().SetSelection(2);
        window.QualityList().SetSelection(1);
        window.CutSpeedList().SetSelection(2);
        window.StartDepthList().SetSelection(3);
        window.BladeOffsetBox().SetText(L"0.5");
        ui_.click(GetDlgItem(window.GetHwnd(), IDOK));
    });
    EXPECT_EQ(window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                             MaterialControlsWindow::kDialogId),
              IDOK);
    EXPECT_TRUE(window.stored);

    auto device = std::make_unique<ReadingDevice>(
        &rig.cutter, std::make_unique<WireConnection>(rig.factory, rig.wire));
    device->SetSleeper(&rig.sleeper);
    device->SetLog(&rig.log);
    CQB_VemoCutJob* job = rig.add_job(five_points());
    job->tool_data.CopyFrom(*model->GetCutToolData(0));
    ASSERT_TRUE(rig.run(*device, job));
    ASSERT_NE(device->read, nullptr);
    EXPECT_EQ(device->read->passes, 3);
    EXPECT_EQ(device->read->qi, 1);
    EXPECT_EQ(device->read->speed, 3);
    EXPECT_EQ(device->read->start_z_depth, 4);
    EXPECT_DOUBLE_EQ(device->read->blade_offset, 20.0);
    for (const std::int32_t passes : device->applied) {
        EXPECT_EQ(passes, 3);
    }
    EXPECT_FALSE(rig.sent().empty());
}

TEST_F(MaterialControlsTest, AChosenPresetsValuesAreTheOnesTheCutStartsWith) {
    CutRig rig;
    TestModelSettings* model = rig.cutter.test_model();
    model->feature_mask = Block::kMaterialPresets | Block::kPassesRow | Block::kQualityRow;
    model->GetToolDataManager().BuildToolData();
    TempFolder temp;
    PresetsFolder folder(temp.wpath());
    const std::string file = model->GetMaterialPresetFileName().ToUtf8StdString();
    CQB_VemoCutMaterialPresetManager* presets = model->GetMaterialPresetManager();
    MaterialControlsWindow window(&rig.document, &rig.cutter);
    ui_.when_active([&](HWND) {
        window.PassesList().SetSelection(3);
        window.OnPassesSelected();
        window.QualityList().SetSelection(1);
        window.OnQualitySelected();
        window.add_preset_dialog = ui::answered_add_preset_dialog(L"Thick");
        window.OnCommand(Block::kAddPreset, BN_CLICKED);
        // Another preset, then the new one chosen again.
        window.PresetList().SetSelection(presets->GetCutCustomIndex());
        window.OnCommand(Block::kPresetList, CBN_SELCHANGE);
        window.PresetList().SetSelection(presets->IndexOf(presets->FindUserByName(L"Thick", nullptr)));
        window.OnCommand(Block::kPresetList, CBN_SELCHANGE);
        ui_.click(GetDlgItem(window.GetHwnd(), IDOK));
    });
    ASSERT_EQ(window.DoModal(nullptr, MAKEINTRESOURCEW(MaterialControlsWindow::kDialogId), HWND(),
                             MaterialControlsWindow::kDialogId),
              IDOK);
    const std::string written = temp.read(file);
    EXPECT_NE(written.find("mc=\"4\""), std::string::npos) << written;

    auto device = std::make_unique<ReadingDevice>(
        &rig.cutter, std::make_unique<WireConnection>(rig.factory, rig.wire));
    device->SetSleeper(&rig.sleeper);
    device->SetLog(&rig.log);
    CQB_VemoCutJob* job = rig.add_job(five_points());
    job->tool_data.CopyFrom(*model->GetCutToolData(0));
    ASSERT_TRUE(rig.run(*device, job));
    ASSERT_NE(device->read, nullptr);
    ASSERT_NE(device->read->GetMaterialPreset(), nullptr);
    EXPECT_EQ(device->read->GetMaterialPreset()->name.ToStdWString(), L"Thick");
    EXPECT_EQ(device->read->passes, 4);
    EXPECT_EQ(device->read->qi, 1);
    EXPECT_EQ(temp.read(file), written);
}

}  // namespace
}  // namespace tarnix::test
