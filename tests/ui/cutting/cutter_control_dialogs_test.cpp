// The offset value dialogs, Set Origin and Replace Tool run from their resources through the UI
// harness, on the HP-GL driver writing to the rig's wire; the calls no built-in device carries out
// are read from the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cutting/catalogue/cutter_settings.h"
#include "cutting/links/comm_settings.h"
#include "document/doc/document.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/cut_rig.h"
#include "tests/support/jog_helpers.h"
#include "tests/support/test_cutter.h"
#include "ui/cutting/controller/calibrate_dialog.h"
#include "ui/cutting/controller/calibrate_edit_dialog.h"
#include "ui/cutting/controller/firmware_update_dialog.h"
#include "ui/cutting/controller/set_origin_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Values = CQB_VemoCalibrateValuesDialog;
using Moves = std::vector<std::pair<int, int>>;

// The error boxes a dialog showed, as (caption, text) ids.
template <class Dialog>
class RecordedDialog : public Dialog {
public:
    using Dialog::Dialog;
    void ShowErrorBox(unsigned caption_id, unsigned text_id) override {
        boxes.emplace_back(caption_id, text_id);
    }
    std::vector<std::pair<unsigned, unsigned>> boxes;
};

template <>
class RecordedDialog<CQB_VemoHpglFirmwareUpdateDialog> : public CQB_VemoHpglFirmwareUpdateDialog {
public:
    using CQB_VemoHpglFirmwareUpdateDialog::CQB_VemoHpglFirmwareUpdateDialog;
    void ShowBox(unsigned caption_id, unsigned text_id, unsigned) override {
        boxes.emplace_back(caption_id, text_id);
    }
    std::vector<std::pair<unsigned, unsigned>> boxes;
};

std::wstring item_text(HWND dialog, int item) {
    wchar_t text[128] = {};
    GetWindowTextW(GetDlgItem(dialog, item), text, 128);
    return text;
}

TEST(CalibrateValueTest, ShownAndReadInEachUnit) {
    using namespace tarnix::ui;
    EXPECT_EQ(ShowCalibrateValue(508, kCalibrateInch, 1016), L"0.500");
    EXPECT_EQ(ShowCalibrateValue(508, kCalibrateMm, 1016), L"12.700");
    EXPECT_EQ(ShowCalibrateValue(508, kCalibrateDeviceUnits, 1016), L"508");
    EXPECT_EQ(ShowCalibrateValue(-50, kCalibrateInch, 1016), L"-0.049");
    struct Case {
        const wchar_t* text;
        int unit;
        bool read;
        std::int32_t units;
    };
    const Case cases[] = {
        {L"12.7", kCalibrateMm, true, 508},   {L"0.5", kCalibrateInch, true, 508},
        {L"-20000", kCalibrateDeviceUnits, true, -20000},
        // Half a unit rounds away from zero.
        {L"0.0005", kCalibrateInch, true, 1}, {L"-0.0005", kCalibrateInch, true, -1},
        {L"", kCalibrateInch, false, 0},      {L"1.2.3", kCalibrateMm, false, 0},
        {L"-", kCalibrateDeviceUnits, false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t units = 0;
        EXPECT_EQ(ReadCalibrateValue(c.text, c.unit, 1016, &units), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(units, c.units) << c.text;
        }
    }
}

class CutterControlDialogs : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        rig_ = std::make_unique<CutRig>();
        host_ = std::make_unique<CutHostWorkspace>();
        rig_->model->x_resolution = rig_->model->y_resolution = 1016;
        device_ = std::make_unique<RecordingDevice>(
            &rig_->cutter, std::make_unique<WireConnection>(rig_->factory, rig_->wire));
        device_->SetSleeper(&rig_->sleeper);
        cutting::LaserOffset() = {};
    }
    void TearDown() override {
        cutting::LaserOffset() = {};
        device_.reset();
        host_.reset();
        rig_.reset();
        FrameworkTest::TearDown();
    }

    // Runs the dialog from its resource with the steps, each once the one before was handled.
    // The please-wait window of the dialog's first device work may be active before the dialog.
    INT_PTR run(CQB_Dialog& dialog, int resource, UiHarness::Steps steps) {
        ui_.run_steps(std::move(steps),
                      [&dialog](HWND active) { return active == dialog.GetHwnd(); });
        return dialog.DoModal(nullptr, MAKEINTRESOURCEW(resource), host_->GetHwnd(), resource);
    }
    static void command(HWND dialog, int id, WORD code = 0) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    static void type(HWND dialog, const wchar_t* x, const wchar_t* y) {
        SetWindowTextW(GetDlgItem(dialog, Values::kXBox), x);
        SetWindowTextW(GetDlgItem(dialog, Values::kYBox), y);
    }
    Moves moves() const { return pen_up_moves(rig_->sent()); }

    std::unique_ptr<CutRig> rig_;
    std::unique_ptr<CutHostWorkspace> host_;
    std::unique_ptr<RecordingDevice> device_;
};

TEST_F(CutterControlDialogs, LaserValuesShowTheOffsetInTheUnitAndStoreItOnSave) {
    rig_->model->laser_offset_x = 508;
    rig_->model->laser_offset_y = -254;
    host_->document().units = CQB_VemoDocument::kMillimetres;
    RecordedDialog<CQB_VemoHpglCalibrateEditDialog> dialog(host_.get(), &rig_->cutter,
                                                           device_.get());
    std::vector<std::wstring> shown;
    const INT_PTR end = run(dialog, Values::kResource,
                            {[&](HWND d) {
                                 shown.push_back(item_text(d, Values::kXBox));
                                 shown.push_back(item_text(d, Values::kYBox));
                                 SendMessageW(GetDlgItem(d, Values::kUnitList), CB_SETCURSEL, 0, 0);
                                 command(d, Values::kUnitList, CBN_SELCHANGE);
                                 shown.push_back(item_text(d, Values::kXBox));
                                 SendMessageW(GetDlgItem(d, Values::kUnitList), CB_SETCURSEL, 2, 0);
                                 command(d, Values::kUnitList, CBN_SELCHANGE);
                                 shown.push_back(item_text(d, Values::kXBox));
                                 EXPECT_EQ(rig_->model->laser_offset_x, 508) << "nothing before Save";
                                 type(d, L"20000", L"-20000");
                                 command(d, IDOK);
                             }});
    EXPECT_EQ(end, Values::kSaved);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"12.700", L"-6.350", L"0.500", L"508"}));
    EXPECT_EQ(rig_->model->laser_offset_x, 20000);
    EXPECT_EQ(rig_->model->laser_offset_y, -20000);
    EXPECT_EQ(cutting::LaserOffset().x, 20000);
    EXPECT_EQ(cutting::LaserOffset().y, -20000);
    EXPECT_TRUE(dialog.boxes.empty());
}

TEST_F(CutterControlDialogs, ValuesOutOfRangeOrNotNumbersAreRefusedXFirst) {
    struct Case {
        bool sensor;
        const wchar_t* x;
        const wchar_t* y;
        unsigned text;
    };
    const Case cases[] = {
        {false, L"20001", L"0", Values::kInvalidX}, {false, L"0", L"-20001", Values::kInvalidY},
        {false, L"", L"", Values::kInvalidX},        {true, L"4001", L"0", Values::kInvalidX},
        {true, L"4000", L"-4001", Values::kInvalidY},
    };
    for (const Case& c : cases) {
        rig_->model->laser_offset_x = rig_->model->laser_offset_y = 7;
        RecordedDialog<CQB_VemoHpglCalibrateEditDialog> laser(host_.get(), &rig_->cutter,
                                                              device_.get());
        RecordedDialog<CQB_VemoHobbyCutAutoMarkCalibrateEditDialog> sensor(
            host_.get(), &rig_->cutter, device_.get());
        CQB_Dialog& dialog = c.sensor ? static_cast<CQB_Dialog&>(sensor) : laser;
        bool open_after_save = false;
        const INT_PTR end = run(dialog, Values::kResource,
                                {[&](HWND d) {
                                     SendMessageW(GetDlgItem(d, Values::kUnitList), CB_SETCURSEL,
                                                  2, 0);
                                     command(d, Values::kUnitList, CBN_SELCHANGE);
                                     type(d, c.x, c.y);
                                     command(d, IDOK);
                                 },
                                 [&](HWND d) {
                                     open_after_save = IsWindowVisible(d) != FALSE;
                                     command(d, IDCANCEL);
                                 }});
        EXPECT_EQ(end, Values::kCancelled) << c.x;
        EXPECT_TRUE(open_after_save) << c.x;
        const auto& boxes = c.sensor ? sensor.boxes : laser.boxes;
        EXPECT_EQ(boxes, (std::vector<std::pair<unsigned, unsigned>>{{Values::kInvalidCaption,
                                                                      c.text}}))
            << c.x;
        EXPECT_EQ(rig_->model->laser_offset_x, 7) << c.x;
        EXPECT_TRUE(device_->calls.empty()) << c.x;
    }
}

TEST_F(CutterControlDialogs, MarkSensorSaveHandsTheOffsetToTheCutterOrKeepsItForLater) {
    for (const bool present : {true, false}) {
        rig_->wire.present = present;
        device_->calls.clear();
        host_->device_reports.clear();
        RecordedDialog<CQB_VemoHobbyCutAutoMarkCalibrateEditDialog> dialog(
            host_.get(), &rig_->cutter, device_.get());
        const INT_PTR end = run(dialog, Values::kResource, {[&](HWND d) {
                                    EXPECT_EQ(dialog.GetUnit(), ui::kCalibrateInch);
                                    type(d, L"0.5", L"-0.25");
                                    command(d, IDOK);
                                }});
        EXPECT_EQ(end, Values::kSaved);
        EXPECT_EQ(rig_->model->laser_offset_x, 508) << present;
        EXPECT_EQ(rig_->model->laser_offset_y, -254) << present;
        EXPECT_EQ(cutting::LaserOffset().x, 0) << "the sensor leaves the laser offset alone";
        if (present) {
            EXPECT_EQ(device_->calls,
                      std::vector<std::string>{"ApplyMarkOffset 508.000000 -254.000000"});
            EXPECT_FALSE(device_->connectionOpen) << "closed after the hand-over";
            EXPECT_TRUE(host_->device_reports.empty());
        } else {
            EXPECT_TRUE(device_->calls.empty());
            ASSERT_EQ(host_->device_reports.size(), 1u);
            EXPECT_EQ(host_->device_reports[0].status, cutting::kCutCutterNotFound);
        }
    }
}

TEST_F(CutterControlDialogs, SetDefaultsShowsTheModelDefaultAndStoresNothingUntilSave) {
    rig_->model->laser_offset_x = 300;
    rig_->model->laser_offset_y = 400;
    RecordedDialog<CQB_VemoHobbyCutAutoMarkCalibrateEditDialog> dialog(host_.get(), &rig_->cutter,
                                                                       nullptr);
    std::wstring shown;
    run(dialog, Values::kResource, {[&](HWND d) {
            command(d, Values::kSetDefaults);
            shown = item_text(d, Values::kXBox);
            command(d, IDCANCEL);
        }});
    EXPECT_EQ(shown, L"0.000");
    EXPECT_EQ(rig_->model->laser_offset_x, 300);
    EXPECT_EQ(rig_->model->laser_offset_y, 400);
}

TEST(CalibrateHintPageTest, ThePageFollowsTheMaker) {
    struct Case {
        std::int32_t maker;
        const wchar_t* page;
    };
    for (const Case& c : {Case{35, L"intro_gazelle"}, Case{61, L"intro_knkforce"},
                          Case{36, L"intro"}}) {
        TestCutter cutter(c.maker, L"m", L"M", {L"A"});
        CQB_VemoHpglCalibrateEditDialog dialog(nullptr, &cutter, nullptr);
        EXPECT_STREQ(dialog.HintPageName(), c.page) << c.maker;
    }
}

// ---- Set Origin -------------------------------------------------------------------------------

using SetOrigin = CQB_VemoHpglSetOriginDialog;

TEST_F(CutterControlDialogs, SetOriginReadoutsFollowTheHeadInTheDisplayUnit) {
    host_->document().units = CQB_VemoDocument::kMillimetres;
    SetOrigin dialog(host_.get(), device_.get());
    std::wstring x_text;
    run(dialog, SetOrigin::kResource, {[&](HWND d) {
            int x = 1016;
            int y = 2032;
            dialog.OnHeadMoved(x, y, 0);
            x_text = item_text(d, SetOrigin::kXReadout);
            EXPECT_EQ(item_text(d, SetOrigin::kYReadout), L"50.80 mm");
            command(d, IDCANCEL);
        },
        [&](HWND) { ui_.advance(SetOrigin::kFinishWaitMs); }});
    EXPECT_EQ(x_text, L"25.40 mm");
}

TEST_F(CutterControlDialogs, SetOriginOkKeepsTheHeadAndCancelSendsItHome) {
    rig_->model->origin_by_laser = true;
    rig_->model->laser_offset_x = 80;
    rig_->model->laser_offset_y = -50;
    for (const int button : {IDOK, IDCANCEL}) {
        rig_->wire.writes.clear();
        SetOrigin dialog(host_.get(), device_.get());
        bool open_during_wait = false;
        const INT_PTR end = run(dialog, SetOrigin::kResource,
                                {[&](HWND d) {
                                     EXPECT_TRUE(dialog.IsDeviceOpenedHere());
                                     device_->MoveHeadTo(4000, 3000);
                                     command(d, button);
                                 },
                                 [&](HWND) {
                                     open_during_wait = device_->connectionOpen;
                                     ui_.advance(SetOrigin::kFinishWaitMs);
                                 }});
        EXPECT_EQ(end, button);
        EXPECT_TRUE(open_during_wait) << "the connection goes after the wait";
        EXPECT_FALSE(device_->connectionOpen);
        const Moves expected = button == IDOK ? Moves{{4000, 3000}, {3920, 2950}}
                                              : Moves{{4000, 3000}, {0, 0}};
        EXPECT_EQ(moves(), expected) << button;
    }
}

TEST_F(CutterControlDialogs, SetOriginWithoutACutterLeavesOnlyCancel) {
    rig_->wire.present = false;
    SetOrigin dialog(host_.get(), device_.get());
    bool ok_enabled = true;
    bool pad_enabled = true;
    const INT_PTR end = run(dialog, SetOrigin::kResource,
                            {[&](HWND d) {
                                 ok_enabled = IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE;
                                 pad_enabled = dialog.GetPad()->GetEnabled();
                                 command(d, IDOK);
                             },
                             [&](HWND d) {
                                 EXPECT_FALSE(dialog.IsFinishing()) << "OK leads nowhere";
                                 command(d, IDCANCEL);
                             },
                             [&](HWND) { ui_.advance(SetOrigin::kFinishWaitMs); }});
    EXPECT_EQ(end, IDCANCEL);
    EXPECT_EQ(host_->not_found, std::vector<int>{SetOrigin::kNotFoundValue});
    EXPECT_FALSE(ok_enabled);
    EXPECT_FALSE(pad_enabled);
    EXPECT_TRUE(moves().empty());
}

TEST_F(CutterControlDialogs, OriginResetShownAndAskedOnOpenAndOnReset) {
    for (const std::uint32_t flags : {SetOrigin::kModelFlagOriginReset, 0u}) {
        rig_->model->model_flags = flags;
        device_->calls.clear();
        SetOrigin dialog(host_.get(), device_.get());
        bool shown = false;
        run(dialog, SetOrigin::kResource,
            {[&](HWND d) {
                 shown = IsWindowVisible(GetDlgItem(d, SetOrigin::kReset)) != FALSE;
                 if (shown) {
                     command(d, SetOrigin::kReset);
                 }
                 command(d, IDCANCEL);
             },
             [&](HWND) { ui_.advance(SetOrigin::kFinishWaitMs); }});
        EXPECT_EQ(shown, flags != 0);
        const std::vector<std::string> expected =
            flags != 0 ? std::vector<std::string>{"ResetOrigin", "ResetOrigin"}
                       : std::vector<std::string>{};
        EXPECT_EQ(device_->calls, expected) << flags;
    }
}

// ---- Replace Tool -----------------------------------------------------------------------------

using ReplaceTool = CQB_VemoHpglReplaceToolDialog;

TEST_F(CutterControlDialogs, ReplaceToolPresentsTheHolderThenAddsTheTool) {
    for (const int side : {1, 0}) {
        rig_->model->tool_holder_side = side;
        device_->calls.clear();
        rig_->wire.writes.clear();
        ReplaceTool dialog(host_.get(), device_.get());
        std::wstring first_ok;
        std::wstring second_ok;
        const INT_PTR end = run(dialog, ReplaceTool::kResource,
                                {[&](HWND d) {
                                     first_ok = item_text(d, IDOK);
                                     command(d, IDOK);
                                     second_ok = item_text(d, IDOK);
                                     EXPECT_EQ(dialog.GetStep(), ReplaceTool::kStepAddTool);
                                     command(d, IDOK);
                                 }});
        EXPECT_EQ(end, IDOK);
        EXPECT_EQ(first_ok, L"Next");
        EXPECT_EQ(second_ok, L"OK");
        EXPECT_EQ(device_->calls,
                  (std::vector<std::string>{"SelectToolHolder " + std::to_string(side),
                                            "PrepareToolChange 2000 0", "AddTool"}));
        EXPECT_EQ(moves(), (Moves{{0, 0}})) << "the head goes home";
        EXPECT_FALSE(device_->connectionOpen);
    }
}

TEST_F(CutterControlDialogs, ReplaceToolWithoutACutterCallsNothing) {
    rig_->wire.present = false;
    ReplaceTool dialog(host_.get(), device_.get());
    bool ok_enabled = true;
    const INT_PTR end = run(dialog, ReplaceTool::kResource, {[&](HWND d) {
                                ok_enabled = IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE;
                                command(d, IDCANCEL);
                            }});
    EXPECT_EQ(end, IDCANCEL);
    EXPECT_FALSE(ok_enabled);
    EXPECT_EQ(host_->not_found, std::vector<int>{ReplaceTool::kNotFoundValue});
    EXPECT_TRUE(device_->calls.empty());
}

// ---- Calibration wizard -----------------------------------------------------------------------

using CalibrateWizard = CQB_VemoHpglCalibrateDialog;

// A cross that cannot be cut, with the status the device leaves.
class NoCrossDevice : public RecordingDevice {
public:
    NoCrossDevice(CQB_VemoCutter* cutter, std::unique_ptr<CQB_VemoUsb_Base> connection,
                  std::int32_t status)
        : RecordingDevice(cutter, std::move(connection)), status_(status) {}
    bool MarkPosition() override {
        errorCode = status_;
        return false;
    }

private:
    std::int32_t status_;
};

TEST_F(CutterControlDialogs, TheWizardStoresTheOffsetBetweenBladeAndPointer) {
    struct Case {
        bool absolute;
        std::int32_t x, y;
    };
    for (const Case& c : {Case{false, 80, -50}, Case{true, 80, 50}}) {
        rig_->wire.writes.clear();
        cutting::LaserOffset() = {};
        RecordedDialog<CQB_VemoPlotterGenericCalibrateDialog> generic(host_.get(), device_.get());
        RecordedDialog<CQB_VemoFoisonCalibrateDialog> absolute(host_.get(), device_.get());
        CalibrateWizard& wizard = c.absolute ? static_cast<CalibrateWizard&>(absolute) : generic;
        const INT_PTR end =
            run(wizard, CalibrateWizard::kResource, {[&](HWND d) {
                    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, CalibrateWizard::kPrevious)));
                    command(d, CalibrateWizard::kNext);
                    EXPECT_EQ(wizard.GetStep(), CalibrateWizard::kStepMoveBlade);
                    device_->MoveHeadTo(5000, 3000);
                    command(d, CalibrateWizard::kNext);
                    EXPECT_EQ(wizard.GetStep(), CalibrateWizard::kStepMoveLaser);
                    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, CalibrateWizard::kEditValues)));
                    EXPECT_EQ(item_text(d, CalibrateWizard::kNext), L"Finished");
                    device_->MoveHeadTo(5080, 2950);
                    command(d, CalibrateWizard::kNext);
                }});
        EXPECT_EQ(end, 1);
        EXPECT_EQ(rig_->model->laser_offset_x, c.x) << c.absolute;
        EXPECT_EQ(rig_->model->laser_offset_y, c.y) << c.absolute;
        EXPECT_EQ(cutting::LaserOffset().x, c.x);
        EXPECT_EQ(cutting::LaserOffset().y, c.y);
        EXPECT_EQ(moves().back(), (std::pair<int, int>{0, 0})) << "the head goes home";
        EXPECT_FALSE(device_->connectionOpen);
    }
}

TEST_F(CutterControlDialogs, PreviousOnTheLaserStepKeepsTheBladePosition) {
    CalibrateWizard wizard(host_.get(), device_.get());
    run(wizard, CalibrateWizard::kResource, {[&](HWND d) {
            command(d, CalibrateWizard::kNext);
            device_->MoveHeadTo(5000, 3000);
            command(d, CalibrateWizard::kNext);
            command(d, CalibrateWizard::kPrevious);
            EXPECT_EQ(wizard.GetStep(), CalibrateWizard::kStepMoveBlade);
            EXPECT_EQ(wizard.GetBladeX(), 5000);
            EXPECT_EQ(wizard.GetBladeY(), 3000);
            command(d, IDCANCEL);
        }});
}

TEST_F(CutterControlDialogs, ACrossThatCannotBeCutKeepsTheWizardOnTheBladeStep) {
    struct Case {
        std::int32_t status;
        unsigned caption;
    };
    for (const Case& c : {Case{cutting::kCutNoMat, CalibrateWizard::kNoMatCaption},
                          Case{cutting::kCutFailed, CalibrateWizard::kNoAnswerCaption}}) {
        NoCrossDevice device(&rig_->cutter, std::make_unique<WireConnection>(rig_->factory, rig_->wire),
                             c.status);
        device.SetSleeper(&rig_->sleeper);
        RecordedDialog<CalibrateWizard> wizard(host_.get(), &device);
        run(wizard, CalibrateWizard::kResource, {[&](HWND d) {
                command(d, CalibrateWizard::kNext);
                command(d, CalibrateWizard::kNext);
                EXPECT_EQ(wizard.GetStep(), CalibrateWizard::kStepMoveBlade) << c.status;
                command(d, IDCANCEL);
            }});
        EXPECT_EQ(wizard.boxes, (std::vector<std::pair<unsigned, unsigned>>{
                                    {c.caption, c.caption + 1}}))
            << c.status;
    }
}

TEST_F(CutterControlDialogs, TheWizardStaysOnTheIntroWhenTheCutterDoesNotAnswer) {
    rig_->wire.present = false;
    CalibrateWizard wizard(host_.get(), device_.get());
    run(wizard, CalibrateWizard::kResource, {[&](HWND d) {
            command(d, CalibrateWizard::kNext);
            EXPECT_EQ(wizard.GetStep(), CalibrateWizard::kStepIntro);
            command(d, IDCANCEL);
        }});
    ASSERT_EQ(host_->device_reports.size(), 1u);
    EXPECT_EQ(host_->device_reports[0].status, cutting::kCutCutterNotFound);
}

TEST_F(CutterControlDialogs, EditValuesSendsTheHeadHomeAndEndsWithItsCode) {
    CalibrateWizard wizard(host_.get(), device_.get());
    const INT_PTR end = run(wizard, CalibrateWizard::kResource, {[&](HWND d) {
                                command(d, CalibrateWizard::kNext);
                                device_->MoveHeadTo(700, 800);
                                command(d, CalibrateWizard::kEditValues);
                            }});
    EXPECT_EQ(end, CalibrateWizard::kEditValues);
    EXPECT_EQ(moves(), (Moves{{700, 800}, {0, 0}}));
    EXPECT_FALSE(device_->connectionOpen);
}

TEST_F(CutterControlDialogs, ThePollTimerAsksTheCutterEveryTwoSeconds) {
    CalibrateWizard wizard(host_.get(), device_.get());
    int polls = 0;
    const auto two_seconds = [&](HWND) { ui_.advance(CalibrateWizard::kPollPeriodMs); };
    run(wizard, CalibrateWizard::kResource,
        {[&](HWND d) { command(d, CalibrateWizard::kNext); }, two_seconds, two_seconds, two_seconds,
         [&](HWND d) {
             polls = static_cast<int>(std::count(device_->calls.begin(), device_->calls.end(),
                                                 std::string("PollStatus")));
             command(d, IDCANCEL);
         }});
    EXPECT_EQ(polls, 3);
}

// ---- The device worker -----------------------------------------------------------------------

// Notes whether each device call of a window ran off the UI thread; the test's own jogs are left
// out.
class ThreadNotingDevice : public RecordingDevice {
public:
    explicit ThreadNotingDevice(CQB_VemoCutter* cutter, std::unique_ptr<CQB_VemoUsb_Base> connection = {})
        : RecordingDevice(cutter, std::move(connection)), ui_thread_(std::this_thread::get_id()) {}
    bool Connect(CQB_VemoDocument* document, CQB_VemoProgress* sink) override {
        note("Connect");
        return RecordingDevice::Connect(document, sink);
    }
    void BeginControl() override {
        note("BeginControl");
        RecordingDevice::BeginControl();
    }
    bool MarkPosition() override {
        note("MarkPosition");
        if (on_mark) {
            on_mark();
        }
        return RecordingDevice::MarkPosition();
    }
    void MoveHeadTo(std::int32_t x, std::int32_t y) override {
        if (!jogging) {
            note("MoveHeadTo");
        }
        RecordingDevice::MoveHeadTo(x, y);
    }
    void EndControl(std::uint32_t flags) override {
        note("EndControl " + std::to_string(flags));
        RecordingDevice::EndControl(flags);
    }
    bool Close() override {
        note("Close");
        return RecordingDevice::Close();
    }
    bool ResetOrigin() override {
        note("ResetOrigin");
        return RecordingDevice::ResetOrigin();
    }
    void SelectToolHolder(std::int32_t side) override {
        note("SelectToolHolder");
        RecordingDevice::SelectToolHolder(side);
    }
    void PrepareToolChange(std::int32_t delay, std::int32_t option) override {
        note("PrepareToolChange");
        RecordingDevice::PrepareToolChange(delay, option);
    }
    void AddTool() override {
        note("AddTool");
        RecordingDevice::AddTool();
    }
    // The user's jog on the UI thread.
    void jog(std::int32_t x, std::int32_t y) {
        jogging = true;
        MoveHeadTo(x, y);
        jogging = false;
    }
    // The calls made on the UI thread.
    std::vector<std::string> on_ui_thread;
    std::vector<std::string> on_worker;
    std::function<void()> on_mark;

private:
    void note(const std::string& call) {
        (std::this_thread::get_id() == ui_thread_ ? on_ui_thread : on_worker).push_back(call);
    }
    std::thread::id ui_thread_;
    bool jogging = false;
};

TEST_F(CutterControlDialogs, TheWizardDrivesACutterOnAPseudoTerminalFromAWorker) {
    rig_->driver(CutPort::PseudoTerminal);
    ASSERT_TRUE(rig_->pty->ok);
    ThreadNotingDevice device(&rig_->cutter);
    device.SetSleeper(&rig_->sleeper);
    CalibrateWizard wizard(host_.get(), &device);
    const INT_PTR end = run(wizard, CalibrateWizard::kResource, {[&](HWND d) {
                                command(d, CalibrateWizard::kNext);
                                device.jog(5000, 3000);
                                command(d, CalibrateWizard::kNext);
                                device.jog(5080, 2950);
                                command(d, CalibrateWizard::kNext);
                            }});
    EXPECT_EQ(end, 1);
    EXPECT_EQ(rig_->model->laser_offset_x, 80);
    EXPECT_EQ(rig_->model->laser_offset_y, -50);
    EXPECT_EQ(device.on_ui_thread, std::vector<std::string>{});
    EXPECT_EQ(device.on_worker,
              (std::vector<std::string>{"Connect", "BeginControl", "MarkPosition", "MoveHeadTo",
                                        "EndControl 1", "Close"}));
    const std::string bytes = rig_->received();
    // The cross around the blade position, the move back to it, and home.
    for (const char* piece : {"U4800,3000 ", "D5200,3000 ", "U5000,2800 ", "D5000,3200 "}) {
        EXPECT_NE(bytes.find(piece), std::string::npos) << piece << " in " << bytes;
    }
    EXPECT_EQ(pen_up_moves(bytes).back(), (std::pair<int, int>{0, 0})) << bytes;
}

TEST_F(CutterControlDialogs, SetOriginAndReplaceToolTalkToTheCutterOnlyFromAWorker) {
    rig_->model->origin_by_laser = true;
    rig_->model->laser_offset_x = 80;
    rig_->model->laser_offset_y = -50;
    rig_->model->model_flags = SetOrigin::kModelFlagOriginReset;
    rig_->driver(CutPort::PseudoTerminal);
    ASSERT_TRUE(rig_->pty->ok);
    {
        ThreadNotingDevice device(&rig_->cutter);
        device.SetSleeper(&rig_->sleeper);
        SetOrigin dialog(host_.get(), &device);
        const INT_PTR end = run(dialog, SetOrigin::kResource,
                                {[&](HWND d) {
                                     device.jog(4000, 3000);
                                     command(d, SetOrigin::kReset);
                                     command(d, IDOK);
                                 },
                                 [&](HWND) { ui_.advance(SetOrigin::kFinishWaitMs); }});
        EXPECT_EQ(end, IDOK);
        EXPECT_EQ(device.on_ui_thread, std::vector<std::string>{});
        EXPECT_EQ(device.on_worker,
                  (std::vector<std::string>{"Connect", "BeginControl", "ResetOrigin",
                                            "ResetOrigin", "MoveHeadTo", "EndControl 512",
                                            "Close"}));
        EXPECT_EQ(device.calls, (std::vector<std::string>{"ResetOrigin", "ResetOrigin"}));
        EXPECT_EQ(pen_up_moves(rig_->received()), (Moves{{4000, 3000}, {3920, 2950}}));
    }
    {
        ThreadNotingDevice device(&rig_->cutter);
        device.SetSleeper(&rig_->sleeper);
        ReplaceTool dialog(host_.get(), &device);
        const INT_PTR end = run(dialog, ReplaceTool::kResource, {[&](HWND d) {
                                    command(d, IDOK);
                                    command(d, IDOK);
                                }});
        EXPECT_EQ(end, IDOK);
        EXPECT_EQ(device.on_ui_thread, std::vector<std::string>{});
        EXPECT_EQ(device.on_worker,
                  (std::vector<std::string>{"Connect", "BeginControl", "SelectToolHolder",
                                            "PrepareToolChange", "AddTool", "EndControl 1",
                                            "Close"}));
        EXPECT_EQ(pen_up_moves(rig_->received()), (Moves{{0, 0}})) << "the head goes home";
    }
}

// Notes, on the UI thread, that a message the worker posted was handled.
struct ProbeProc {
    static constexpr UINT kProbe = WM_APP + 77;
    static std::atomic<bool>& seen() {
        static std::atomic<bool> flag{false};
        return flag;
    }
    static WNDPROC& previous() {
        static WNDPROC proc;
        return proc;
    }
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == kProbe) {
            seen() = true;
            return 0;
        }
        return CallWindowProcW(previous(), hwnd, message, wparam, lparam);
    }
};

TEST_F(CutterControlDialogs, TheWindowKeepsServingButTakesNoCommandWhileTheCutterIsBusy) {
    ThreadNotingDevice device(&rig_->cutter,
                              std::make_unique<WireConnection>(rig_->factory, rig_->wire));
    device.SetSleeper(&rig_->sleeper);
    CalibrateWizard wizard(host_.get(), &device);
    HWND dialog;
    bool served = false;
    bool busy_meanwhile = false;
    // The cross holds the worker until the UI thread has handled what was posted after a Cancel.
    device.on_mark = [&] {
        busy_meanwhile = wizard.IsDeviceBusy();
        ProbeProc::seen() = false;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        PostMessageW(dialog, ProbeProc::kProbe, 0, 0);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ProbeProc::seen() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        served = ProbeProc::seen();
    };
    const INT_PTR end = run(wizard, CalibrateWizard::kResource, {[&](HWND d) {
                                dialog = d;
                                ProbeProc::previous() = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                                    d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProbeProc::proc)));
                                command(d, CalibrateWizard::kNext);
                                command(d, CalibrateWizard::kNext);
                                EXPECT_EQ(wizard.GetStep(), CalibrateWizard::kStepMoveLaser)
                                    << "the Cancel sent meanwhile was not taken";
                                EXPECT_FALSE(wizard.IsDeviceBusy());
                                command(d, IDCANCEL);
                            }});
    EXPECT_EQ(end, IDCANCEL);
    EXPECT_TRUE(busy_meanwhile);
    EXPECT_TRUE(served);
}

// ---- Firmware update --------------------------------------------------------------------------

using Firmware = CQB_VemoHpglFirmwareUpdateDialog;

// Notes the connection values the transfer ran with; may fail or throw.
class FirmwareDevice : public RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    bool SendFirmware() override {
        const CQB_DeviceCommSettings& comm = GetModelSettings()->comm_settings;
        during = {comm.readTotalTimeoutConstant, comm.flowControl, comm.reservedE, comm.reservedF};
        calls.emplace_back("SendFirmware");
        if (throws) {
            throw std::runtime_error("port gone");
        }
        return send_firmware_answer;
    }
    std::vector<std::uint32_t> during;
    bool throws = false;
};

std::vector<std::uint32_t> comm_values(const CQB_DeviceCommSettings& comm) {
    return {comm.readTotalTimeoutConstant, comm.flowControl, comm.reservedE, comm.reservedF};
}

TEST_F(CutterControlDialogs, AFirmwareFileTheCutterRefusesLeavesUpdateDisabled) {
    auto plain = rig_->driver(CutPort::Recording);
    RecordedDialog<Firmware> dialog(host_.get(), &rig_->cutter, plain.get(), &host_->document());
    bool update_enabled = true;
    run(dialog, Firmware::kResource, {[&](HWND d) {
            dialog.OnFileChosen(CQB_FilePath(rig_->temp.wat("cutter.bin")));
            update_enabled = IsWindowEnabled(GetDlgItem(d, Firmware::kUpdate)) != FALSE;
            command(d, IDCANCEL);
        }});
    EXPECT_FALSE(update_enabled);
    EXPECT_EQ(dialog.boxes, (std::vector<std::pair<unsigned, unsigned>>{
                                {Firmware::kErrorCaption, Firmware::kInvalidFileText}}));
}

TEST_F(CutterControlDialogs, FirmwareTransfersRestoreTheConnectionValuesOnEveryPath) {
    struct Case {
        bool answer;
        bool throws;
        INT_PTR end;
        std::pair<unsigned, unsigned> box;
    };
    const Case cases[] = {
        {true, false, Firmware::kUpdated, {Firmware::kOkCaption, Firmware::kCompleteText}},
        {false, false, Firmware::kCancelled, {Firmware::kErrorCaption, Firmware::kFailedText}},
        {true, true, Firmware::kCancelled, {Firmware::kErrorCaption, Firmware::kFailedText}},
    };
    CQB_DeviceCommSettings& comm = rig_->model->comm_settings;
    comm.readTotalTimeoutConstant = 500;
    comm.flowControl = CQB_DeviceCommSettings::kXonXoff;
    comm.reservedE = comm.reservedF = 1;
    const std::vector<std::uint32_t> before = comm_values(comm);
    for (const Case& c : cases) {
        FirmwareDevice device(&rig_->cutter,
                              std::make_unique<WireConnection>(rig_->factory, rig_->wire));
        device.SetSleeper(&rig_->sleeper);
        device.send_firmware_answer = c.answer;
        device.throws = c.throws;
        RecordedDialog<Firmware> dialog(host_.get(), &rig_->cutter, &device, &host_->document());
        bool open_after = false;
        const INT_PTR end = run(dialog, Firmware::kResource,
                                {[&](HWND d) {
                                     dialog.OnFileChosen(CQB_FilePath(rig_->temp.wat("cutter.bin")));
                                     EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, Firmware::kUpdate)));
                                     command(d, Firmware::kUpdate);
                                 },
                                 [&](HWND d) {
                                     open_after = IsWindow(d) && IsWindowVisible(d);
                                     if (open_after) {
                                         command(d, IDCANCEL);
                                     }
                                 }});
        EXPECT_EQ(end, c.end) << c.answer << c.throws;
        EXPECT_EQ(open_after, c.end != Firmware::kUpdated);
        ASSERT_EQ(dialog.boxes.size(), 1u);
        EXPECT_EQ(dialog.boxes[0], c.box);
        EXPECT_EQ(device.during, (std::vector<std::uint32_t>{10, 0, 1, 0}));
        EXPECT_EQ(comm_values(comm), before) << c.answer << c.throws;
        EXPECT_FALSE(device.connectionOpen);
    }
}

}  // namespace
}  // namespace tarnix::test
