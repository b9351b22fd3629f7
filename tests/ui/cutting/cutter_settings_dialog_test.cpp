// "Cutter Settings" run from its resources through the UI harness: rows shown by the feature
// bits, the boxes loaded and stored, slider texts, refusals, Set Defaults and Cancel through the
// edit snapshot, and Save writing the maker's preference file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_settings.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/instance/app_folders.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/cut_rig.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_cutter.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/cutting/cutters/cutter_settings_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Dialog = CQB_VemoCutterSettingsDialog;
namespace cui = tarnix::ui;

// Refusals recorded instead of shown.
class RecordingSettingsDialog : public Dialog {
public:
    using Dialog::Dialog;
    std::vector<cui::CutterSettingsRefusal> refusals;

protected:
    void ShowRefusal(const cui::CutterSettingsRefusal& refusal) override {
        refusals.push_back(refusal);
    }
};

constexpr std::uint32_t kSizzixRows =
    cui::kShowResolution | cui::kShowBaud | cui::kShowBladeOrigin | cui::kShowCurveResolution |
    cui::kShowCommunicationSpeed | cui::kShowScoringPressure | cui::kShowPreviewSpeed |
    cui::kShowSimpleSpeed | cui::kShowJog | cui::kShowMoveSpeed;
constexpr std::uint32_t kPlainRows = cui::kShowResolution | cui::kShowBaud | cui::kShowJog |
                                     cui::kShowToolOffsets | cui::kShowSurfaceHeight |
                                     Dialog::kShowLanguage | Dialog::kShowStepSize;

class CutterSettingsDialogTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        saved_prefs_ = GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs];
        temp_.mkdir("Prefs");
        GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs].SetPath(temp_.wat("Prefs"));
        model_ = cutter_.test_model();
        model_->base_resolution = model_->x_resolution = model_->y_resolution = 1016;
    }
    void TearDown() override {
        GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs] = saved_prefs_;
        FrameworkTest::TearDown();
    }

    // Opens the window from `resource` with the feature word, runs `steps` on it, then presses
    // `button` (none: the steps end it); answers the end code.
    INT_PTR run(int resource, std::uint32_t features, const std::function<void(HWND)>& steps,
                int button = 0, CQB_VemoCutter* cutter = nullptr) {
        cutter = cutter != nullptr ? cutter : &cutter_;
        cutter->GetModelSettings()->dialog_options = features;
        RecordingSettingsDialog dialog(nullptr, cutter, features, 0);
        ui_.when_active([&](HWND hwnd) {
            steps(hwnd);
            if (button != 0 && IsWindow(hwnd)) {
                SendMessageW(hwnd, WM_COMMAND, static_cast<WPARAM>(button), 0);
            }
        });
        const INT_PTR code =
            dialog.DoModal(nullptr, MAKEINTRESOURCEW(resource), HWND(), Dialog::kLogNumber);
        refusals = dialog.refusals;
        return code;
    }
    static std::wstring text(HWND dialog, int item) { return window_text(GetDlgItem(dialog, item)); }
    static void type(HWND dialog, int item, const wchar_t* value) {
        SetWindowTextW(GetDlgItem(dialog, item), value);
    }
    static bool visible(HWND dialog, int item) {
        return IsWindowVisible(GetDlgItem(dialog, item)) != FALSE;
    }
    static int selection(HWND dialog, int item) {
        return static_cast<int>(SendMessageW(GetDlgItem(dialog, item), CB_GETCURSEL, 0, 0));
    }
    static void choose(HWND dialog, int item, int index) {
        EXPECT_TRUE(cui::choose_dialog_entry(dialog, item, index)) << item;
    }
    bool prefs_written() { return temp_.exists("Prefs/Sizzix.dat"); }

public:
    // HP-GL resolutions of 1000 typed into the window of `cutter`, which `button` then closes.
    void run_on(CQB_VemoCutter& cutter, int button) {
        run(589, cui::kShowResolution, [&](HWND d) {
            choose(d, Dialog::kUnits, cui::kResolutionHpgl);
            type(d, Dialog::kXResolution, L"1000");
            type(d, Dialog::kYResolution, L"1000");
        }, button, &cutter);
    }

protected:

    TestCutter cutter_{113, L"sizzix", L"Sizzix", {L"eclips"}};
    TestModelSettings* model_ = nullptr;
    TempFolder temp_;
    CQB_FilePath saved_prefs_;
    std::vector<cui::CutterSettingsRefusal> refusals;
};

TEST_F(CutterSettingsDialogTest, FeatureBitsShowTheirRowsAndTheBoxesShowTheModel) {
    model_->comm_settings.baudRate = 2400;
    model_->tool_surface_height = 120;
    model_->second_tool_offset_x = 508;
    model_->jog_values[2] = 50;
    run(589, kPlainRows, [&](HWND d) {
        for (int item : {Dialog::kBaud, Dialog::kLanguage, Dialog::kStepSize, Dialog::kJogNormal,
                         Dialog::kToolOffsetX, Dialog::kSurfaceHeight}) {
            EXPECT_TRUE(visible(d, item)) << item;
        }
        for (int item : {Dialog::kBladeOffset, Dialog::kCurveResolution, Dialog::kUpdateFirmware}) {
            EXPECT_FALSE(visible(d, item)) << item;
        }
        EXPECT_EQ(text(d, Dialog::kXResolution), L"1.000");
        EXPECT_EQ(selection(d, Dialog::kBaud), cui::kDefaultBaudIndex) << "2400 shows 9600";
        EXPECT_EQ(text(d, Dialog::kToolOffsetX), L"0.5000");
        EXPECT_EQ(text(d, Dialog::kSurfaceHeight), L"120");
        EXPECT_EQ(text(d, Dialog::kJogNormal), L"0.049");
        EXPECT_EQ(SendMessageW(GetDlgItem(d, Dialog::kLanguage), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessageW(GetDlgItem(d, Dialog::kStepSize), CB_GETCOUNT, 0, 0), 2);
        // Units switched back and forth keep the value.
        choose(d, Dialog::kUnits, cui::kResolutionMm);
        EXPECT_EQ(text(d, Dialog::kXResolution), L"25.400");
        choose(d, Dialog::kUnits, cui::kResolutionHpgl);
        EXPECT_EQ(text(d, Dialog::kXResolution), L"1016");
        choose(d, Dialog::kUnits, cui::kResolutionInch);
        EXPECT_EQ(text(d, Dialog::kXResolution), L"1.000");
    }, Dialog::kCancel);
}

TEST_F(CutterSettingsDialogTest, SaveStoresEveryBoxAndWritesThePreferenceFile) {
    model_->comm_settings.baudRate = 2400;
    const INT_PTR code = run(589, kPlainRows, [&](HWND d) {
        choose(d, Dialog::kUnits, cui::kResolutionHpgl);
        type(d, Dialog::kXResolution, L"1000");
        type(d, Dialog::kYResolution, L"1000");
        type(d, Dialog::kSurfaceHeight, L"700");
        type(d, Dialog::kJogNormal, L"0.0495");
    }, Dialog::kSave);
    EXPECT_EQ(code, Dialog::kSaved);
    EXPECT_EQ(model_->x_resolution, 1000);
    EXPECT_EQ(model_->y_resolution, 1000);
    EXPECT_EQ(model_->tool_surface_height, 670);
    EXPECT_EQ(model_->jog_values[2], 50) << "cut toward zero";
    EXPECT_EQ(model_->comm_settings.baudRate, 9600u);
    ASSERT_TRUE(prefs_written());
    TestCutter fresh{113, L"sizzix", L"Sizzix", {L"eclips"}};
    ASSERT_TRUE(fresh.LoadPrefs(true));
    EXPECT_EQ(fresh.test_model()->x_resolution, 1000);
    EXPECT_EQ(fresh.test_model()->y_resolution, 1000);
    EXPECT_EQ(fresh.test_model()->tool_surface_height, 670);
    EXPECT_EQ(fresh.test_model()->jog_values[2], 50);
}

TEST_F(CutterSettingsDialogTest, RefusedBoxesKeepTheWindowOpenAndStoreNothing) {
    struct Case {
        const char* name;
        std::uint32_t features;
        int item;
        const wchar_t* value;
        unsigned caption;
        unsigned message;
    };
    const Case cases[] = {
        {"HP-GL 5", kPlainRows, Dialog::kXResolution, L"5", 180, 476},
        {"inch 3.0", kPlainRows, Dialog::kXResolution, L"3.0", 180, 476},
        {"invalid Y", kPlainRows, Dialog::kYResolution, L"0.001", 180, 477},
        {"tool offset 1e12", kPlainRows, Dialog::kToolOffsetX, L"1e12", 180, 476},
        {"blade origin 41 mm", kSizzixRows, Dialog::kOriginX, L"41", 133, 486},
    };
    for (const Case& c : cases) {
        model_->x_resolution = model_->y_resolution = 1016;
        model_->tool_surface_height = 300;
        bool open_after_save = false;
        std::wstring origin_after;
        const INT_PTR code = run(c.features == kSizzixRows ? 630 : 589, c.features, [&](HWND d) {
            type(d, Dialog::kXResolution, L"2.9");
            type(d, Dialog::kSurfaceHeight, L"5");
            type(d, c.item, c.value);
            SendMessageW(d, WM_COMMAND, Dialog::kSave, 0);
            open_after_save = IsWindow(d) != FALSE;
            origin_after = text(d, Dialog::kOriginX);
        }, Dialog::kCancel);
        EXPECT_EQ(code, Dialog::kCancelled) << c.name;
        EXPECT_TRUE(open_after_save) << c.name;
        ASSERT_EQ(refusals.size(), 1u) << c.name;
        EXPECT_EQ(refusals[0].caption, c.caption) << c.name;
        EXPECT_EQ(refusals[0].text, c.message) << c.name;
        EXPECT_EQ(model_->x_resolution, 1016) << c.name << ": the valid X is not stored";
        EXPECT_EQ(model_->tool_surface_height, 300) << c.name;
        if (c.features == kSizzixRows) {
            EXPECT_EQ(origin_after, L"0.000") << "the stored origin is shown again";
            EXPECT_EQ(refusals[0].low, -40);
            EXPECT_EQ(refusals[0].high, 40);
        }
        EXPECT_FALSE(prefs_written()) << c.name;
    }
}

TEST_F(CutterSettingsDialogTest, SetDefaultsThenCancelLeavesTheModelAsItWas) {
    model_->x_resolution = model_->y_resolution = 1200;
    model_->scoring_pressure = 9;
    model_->comm_settings.baudRate = 19200;
    model_->jog_values[2] = 77;
    model_->origin_offset_x = 3;
    std::wstring shown;
    const INT_PTR code = run(630, kSizzixRows, [&](HWND d) {
        choose(d, Dialog::kUnits, cui::kResolutionHpgl);
        SendMessageW(d, WM_COMMAND, Dialog::kSetDefaults, 0);
        shown = text(d, Dialog::kXResolution);
        EXPECT_EQ(model_->x_resolution, 1016) << "Set Defaults reaches the model at once";
        EXPECT_EQ(selection(d, Dialog::kUnits), cui::kResolutionInch);
    }, Dialog::kCancel);
    EXPECT_EQ(code, Dialog::kCancelled);
    EXPECT_EQ(shown, L"1.000");
    EXPECT_EQ(model_->x_resolution, 1200);
    EXPECT_EQ(model_->y_resolution, 1200);
    EXPECT_EQ(model_->scoring_pressure, 9);
    EXPECT_EQ(model_->comm_settings.baudRate, 19200u);
    EXPECT_EQ(model_->jog_values[2], 77);
    EXPECT_EQ(model_->origin_offset_x, 3);
    EXPECT_FALSE(model_->HasEditSnapshot());
    EXPECT_FALSE(prefs_written());
}

TEST_F(CutterSettingsDialogTest, SlidersShowTheCuttersTextsAndTheMoveSpeedFollowsItsBox) {
    model_->scoring_pressure = 4;
    model_->preview_speed = 6;
    model_->move_speed_value = 7;
    model_->use_move_speed = false;
    run(642, kSizzixRows, [&](HWND d) {
        EXPECT_EQ(text(d, Dialog::kScoringText), L"4");
        EXPECT_EQ(text(d, Dialog::kPreviewText), L"6");
        EXPECT_EQ(text(d, Dialog::kMoveText), L"7");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, Dialog::kMoveSlider)));
        SendMessageW(GetDlgItem(d, Dialog::kMoveSpeed), BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(d, WM_COMMAND, Dialog::kMoveSpeed, 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, Dialog::kMoveSlider)));
        SendMessageW(GetDlgItem(d, Dialog::kScoringSlider), TBM_SETPOS, TRUE, 8);
        SendMessageW(d, WM_HSCROLL, TB_THUMBPOSITION,
                     handle_param(GetDlgItem(d, Dialog::kScoringSlider)));
        EXPECT_EQ(text(d, Dialog::kScoringText), L"8");
    }, Dialog::kSave);
    EXPECT_EQ(model_->scoring_pressure, 8);
    EXPECT_TRUE(model_->use_move_speed);
}

// A one-inch line cut after the window closed with `button`, HP-GL resolutions of 1000 typed.
std::string cut_after(CutterSettingsDialogTest& test, int button) {
    CutRig rig;
    rig.model->base_resolution = rig.model->x_resolution = rig.model->y_resolution = 1016;
    test.run_on(rig.cutter, button);
    CQB_VemoCutJob* job = rig.add_job(polyline({{1, 1}, {2, 1}}));
    auto driver = rig.driver();
    EXPECT_TRUE(rig.run(*driver, job));
    return rig.received();
}

TEST_F(CutterSettingsDialogTest, ACutAfterSaveUsesTheNewResolutionsAndAfterCancelTheOld) {
    const std::string saved = cut_after(*this, Dialog::kSave);
    EXPECT_NE(saved.find("U1000,1000 D2000,1000"), std::string::npos) << saved;
    const std::string cancelled = cut_after(*this, Dialog::kCancel);
    EXPECT_NE(cancelled.find("U1016,1016 D2032,1016"), std::string::npos) << cancelled;
}

// A model with a registration-mark layout of its own.
class SettingsMarkedModel : public CQB_VemoCutterSettings {
public:
    using CQB_VemoCutterSettings::CQB_VemoCutterSettings;
    CQB_VemoRegMarksBase* GetRegMarks() override { return &marks; }
    CQB_VemoRegMarksBase marks{nullptr};
};

TEST_F(CutterSettingsDialogTest, TheEditSnapshotCoversTheModelValuesAndTheMarkLayout) {
    SettingsMarkedModel model(&cutter_, L"Marked");
    model.x_resolution = 1100;
    model.comm_speed = 0;
    model.tool_surface_height = 42;
    model.regmark_layout = 3;
    ASSERT_TRUE(model.marks.SetSize(30.0));
    model.marks.SetUseBarcode(true);
    model.marks.SetSensitivity(-5);
    ASSERT_TRUE(model.BeginEdit());
    model.ResetDefaults(CQB_VemoCutterSettings::kResetAll);
    model.marks.ApplyDefaults();
    model.marks.SetUseBarcode(false);
    model.tool_surface_height = 1;
    model.RestoreEdit();
    EXPECT_EQ(model.x_resolution, 1100);
    EXPECT_EQ(model.comm_speed, 0);
    EXPECT_EQ(model.tool_surface_height, 42);
    EXPECT_EQ(model.regmark_layout, 3);
    EXPECT_EQ(model.marks.GetSize(), 30.0);
    EXPECT_TRUE(model.marks.GetUseBarcode());
    EXPECT_EQ(model.marks.GetSensitivity(), -5);
}

}  // namespace
}  // namespace tarnix::test
