// The device operations only the controller windows and wizards ask for: what every device of
// the program answers, the scan's success rule, the job mode, and the tests' recording device.
#include <gtest/gtest.h>

#include "tests/support/cut_rig.h"
#include "tests/support/test_cutter.h"

namespace tarnix::test {
namespace {

TEST(ControllerOperations, EveryDeviceAnswersFalseOrDoesNothing) {
    CutRig rig;
    auto device = rig.driver();
    const CQB_FilePath firmware(rig.temp.wat("firmware.bin"));
    EXPECT_FALSE(device->RunTestCut(&rig.document));
    EXPECT_FALSE(device->CheckFirmwareFile(firmware));
    EXPECT_FALSE(device->SendFirmware());
    EXPECT_FALSE(device->ResetOrigin());
    EXPECT_FALSE(device->ApplyMarkOffset(0.5, 0.5));
    device->SelectToolHolder(1);
    device->PrepareToolChange(2000, 0);
    device->AddTool();
    device->PollStatus();
    device->SetMatLoaded(true);
    device->LoadMat(true);
    EXPECT_TRUE(rig.wire.writes.empty());
    EXPECT_EQ(device->GetDeviceUnitsPerInch(), 1016.0);
}

TEST(ControllerOperations, AScanSucceedsOnlyOnAConnectedSensorModel) {
    struct Case {
        bool connected;
        std::int32_t read_kind;
        bool expected;
    };
    const Case cases[] = {
        {true, 2, true},
        {false, 2, false},
        {true, 1, false},
        {true, 0, false},
    };
    for (const Case& c : cases) {
        CutRig rig;
        rig.cutter.test_model()->reg_marks_read_kind = c.read_kind;
        auto device = rig.driver();
        device->connectionOpen = c.connected;
        EXPECT_EQ(device->ScanSucceeded(nullptr), c.expected) << c.connected << " " << c.read_kind;
    }
}

TEST(ControllerOperations, JobModeGoesIntoTheModel) {
    CutRig rig;
    auto device = rig.driver();
    EXPECT_EQ(rig.model->job_mode, 0);
    device->SetJobMode(2);
    EXPECT_EQ(rig.model->job_mode, 2);
}

TEST(ControllerOperations, TheRecordingDeviceRecordsAndAnswersWhatTheTestSets) {
    CutRig rig;
    RecordingDevice device(&rig.cutter);
    device.reset_origin_answer = false;
    EXPECT_TRUE(device.RunTestCut(&rig.document));
    EXPECT_FALSE(device.ResetOrigin());
    device.SelectToolHolder(1);
    device.PrepareToolChange(2000, 0);
    device.LoadMat(false);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"RunTestCut", "ResetOrigin",
                                                      "SelectToolHolder 1",
                                                      "PrepareToolChange 2000 0", "LoadMat 0"}));
}

TEST(ControllerOperations, TestModelsFillTheirLists) {
    struct Sink : tarnix::cutting::ChoiceListSink {
        int AddString(const wchar_t* text) override {
            items.emplace_back(text);
            return static_cast<int>(items.size()) - 1;
        }
        bool ResetContent() override {
            items.clear();
            return true;
        }
        std::vector<std::wstring> items;
    };
    TestCutter cutter(7, L"co", L"Co", {L"M"});
    TestModelSettings* model = cutter.test_model();
    Sink sink;
    model->FillQualityList(sink);
    EXPECT_EQ(sink.items, model->qualities);
    // A built-in model adds nothing.
    CQB_VemoCutterSettings plain(&cutter, L"P");
    sink.items.clear();
    plain.FillLanguageList(sink);
    EXPECT_TRUE(sink.items.empty());
    EXPECT_FALSE(plain.HasCamera());
}

}  // namespace
}  // namespace tarnix::test
