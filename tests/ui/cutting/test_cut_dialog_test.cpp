// The test cut dialog run from its resource through the UI harness: a test cut with values
// changed in the controls, then Save or Cancel, with and without a device; and the model
// settings' edit snapshot it relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/material_preset.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/test_cutter.h"
#include "ui/cutting/dialogs/test_cut_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Block = CQB_VemoCutSettingsMaterialControls4;
using TestCutWindow = CQB_VemoCutterTestCutDialog;
using Tool = CQB_VemoCutterSettingsToolData;

// Notes the speed of the model's tool 0 each test cut was run with.
class TestCutDevice : public RecordingDevice {
public:
    TestCutDevice(CQB_VemoCutter* cutter, TestModelSettings* model)
        : RecordingDevice(cutter), model_(model) {}
    bool RunTestCut(CQB_VemoDocument* document) override {
        speeds.push_back(model_->GetCutToolData(0)->speed);
        return RecordingDevice::RunTestCut(document);
    }
    std::vector<std::int32_t> speeds;

private:
    TestModelSettings* model_;
};

// A test cut that answers false with the given error code.
class FailingDevice : public RecordingDevice {
public:
    FailingDevice(CQB_VemoCutter* cutter, std::int32_t code) : RecordingDevice(cutter), code_(code) {}
    bool RunTestCut(CQB_VemoDocument*) override {
        errorCode = code_;
        return false;
    }

private:
    std::int32_t code_;
};

class TestCutDialogTest : public FrameworkTest {
protected:
    TestCutDialogTest() : cutter_(36, L"dav", L"Dav", {L"D1"}) {
        model_ = cutter_.test_model();
        model_->tool_count = 1;
        model_->feature_mask = Block::kSpeedRow | Block::kForceRow | Block::kPassesRow;
        model_->GetToolDataManager().BuildToolData();
        tool_ = model_->GetCutToolData(0);
        tool_->speed = 5;
        tool_->pressure = 6;
        tool_->passes = 1;
    }

    // Opens the dialog, sets the speed slider to `speed`, presses Test Cut, then ends with
    // `button`; answers the end code.
    INT_PTR run(std::shared_ptr<CQB_VemoDevice> device, std::int32_t speed, int button,
                CQB_VemoCutHost* workspace = nullptr) {
        TestCutWindow dialog(workspace, &cutter_, std::move(device));
        ui_.when_active([&](HWND hwnd) {
            dialog.SpeedSlider().SetPos(speed);
            dialog.OnSliderMoved(dialog.SpeedSlider().GetHwnd());
            SendMessageW(hwnd, WM_COMMAND, TestCutWindow::kTestCut, 0);
            speed_while_open = tool_->speed;
            SendMessageW(hwnd, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
        return dialog.DoModal(nullptr, MAKEINTRESOURCEW(TestCutWindow::kResource), HWND(),
                              TestCutWindow::kHelp);
    }

    TestCutter cutter_;
    TestModelSettings* model_ = nullptr;
    Tool* tool_ = nullptr;
    std::int32_t speed_while_open = 0;
};

TEST_F(TestCutDialogTest, CancelAfterATestCutLeavesTheModelSettingsAsTheyWere) {
    const CQB_VemoCutMaterialPreset* preset = tool_->GetMaterialPreset();
    auto device = std::make_shared<TestCutDevice>(&cutter_, model_);
    EXPECT_EQ(run(device, 9, IDCANCEL), TestCutWindow::kCancelled);
    EXPECT_EQ(device->speeds, std::vector<std::int32_t>{9}) << "the device cut with the new speed";
    EXPECT_EQ(tool_->speed, 5);
    EXPECT_EQ(tool_->pressure, 6);
    EXPECT_EQ(tool_->GetMaterialPreset(), preset);
    EXPECT_FALSE(model_->HasEditSnapshot());
}

TEST_F(TestCutDialogTest, SaveAfterATestCutKeepsTheTestedValues) {
    auto device = std::make_shared<TestCutDevice>(&cutter_, model_);
    EXPECT_EQ(run(device, 9, IDOK), TestCutWindow::kSaved);
    EXPECT_EQ(device->speeds, std::vector<std::int32_t>{9});
    EXPECT_EQ(tool_->speed, 9);
    EXPECT_FALSE(model_->HasEditSnapshot()) << "the snapshot is dropped with the dialog";
}

TEST_F(TestCutDialogTest, WithoutADeviceTheTestCutOnlyStoresTheValues) {
    EXPECT_EQ(run(nullptr, 8, IDCANCEL), TestCutWindow::kCancelled);
    EXPECT_EQ(speed_while_open, 8);
    EXPECT_EQ(tool_->speed, 5);
}

TEST_F(TestCutDialogTest, AFailedTestCutWithAnErrorCodeIsReportedToTheWorkspace) {
    struct Case {
        std::int32_t code;
        std::vector<CutHostWorkspace::Report> reports;
    };
    const Case cases[] = {{cutting::kCutNoMat, {{36, cutting::kCutNoMat}}},
                          {cutting::kCutOk, {}}};
    for (const Case& c : cases) {
        CutHostWorkspace host;
        EXPECT_EQ(run(std::make_shared<FailingDevice>(&cutter_, c.code), 7, IDCANCEL, &host),
                  TestCutWindow::kCancelled);
        EXPECT_EQ(host.device_reports, c.reports) << c.code;
    }
    // A test cut that succeeds reports nothing.
    CutHostWorkspace host;
    run(std::make_shared<TestCutDevice>(&cutter_, model_), 7, IDCANCEL, &host);
    EXPECT_TRUE(host.device_reports.empty());
}

TEST_F(TestCutDialogTest, TheEditSnapshotBringsBackToolRecordsAndCustomEntries) {
    model_->tool_count = 2;
    model_->GetToolDataManager().BuildToolData();
    CQB_VemoCutMaterialPreset* custom = model_->GetMaterialPresetManager()->GetCutCustomEntry(nullptr);
    custom->speed = 3;
    ASSERT_TRUE(model_->BeginEdit());
    std::vector<std::int32_t> before;
    model_->GetToolDataManager().ForEachTool(
        [&](Tool& record, std::int32_t) { before.push_back(record.speed); });
    model_->GetToolDataManager().ForEachTool([](Tool& record, std::int32_t position) {
        record.speed = 100 + position;
    });
    custom->speed = 44;
    model_->RestoreEdit();
    std::vector<std::int32_t> after;
    model_->GetToolDataManager().ForEachTool(
        [&](Tool& record, std::int32_t) { after.push_back(record.speed); });
    EXPECT_EQ(after, before);
    EXPECT_EQ(custom->speed, 3);
    EXPECT_FALSE(model_->HasEditSnapshot());
}

}  // namespace
}  // namespace tarnix::test
