// The cut-window tests' host: modal runs recorded with their end codes, reports recorded, the
// test-cut window only for its maker, and the fake document prepared into a job list.
#include <gtest/gtest.h>

#include "tests/document/document_support.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/driver/progress_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class CutHost : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        host_ = std::make_unique<CutHostWorkspace>();
    }
    void TearDown() override {
        host_.reset();
        ui_.reset();
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<CutHostWorkspace> host_;
};

TEST_F(CutHost, RecordsEachRunWithItsEndCode) {
    struct Case {
        int button;
        INT_PTR expected;
    };
    for (const Case& c : {Case{kScanMarksOk, 1}, Case{kScanMarksCancel, 2}}) {
        ui_->when_active([&](HWND active) { ui_->click(GetDlgItem(active, c.button)); });
        EXPECT_EQ(host_->run_host_dialog(std::make_unique<CQB_VemoProgressScanMarksDialog>(nullptr),
                                         kScanMarksDialogId, 2163),
                  c.expected);
    }
    EXPECT_EQ(host_->runs, (std::vector<CutHostWorkspace::Run>{{kScanMarksDialogId, 2163, 1},
                                                               {kScanMarksDialogId, 2163, 2}}));
    // No dialog: nothing shown, nothing recorded.
    EXPECT_EQ(host_->RunCutSettingsDialog(nullptr), 0);
    EXPECT_EQ(host_->runs.size(), 2u);
}

TEST_F(CutHost, TheTestCutWindowShowsOnlyForItsMaker) {
    DeleteCutterRegistries();
    TestCutter other(7, L"other", L"Other", {L"M"});
    CreateCutterRegistry(0)->AddCutter(&other);
    FindCutterRegistry(0)->SetCurrentCutter(&other);
    EXPECT_EQ(host_->RunTestCutDialog(std::make_unique<CQB_VemoProgressScanMarksDialog>(nullptr)), 0);
    EXPECT_TRUE(host_->runs.empty());
    EXPECT_EQ(CutHostWorkspace::cutter_settings_resource(113), 630);
    EXPECT_EQ(CutHostWorkspace::cutter_settings_resource(7), 589);
    DeleteCutterRegistries();
}

TEST_F(CutHost, RecordsReportsAndSessionEnds) {
    host_->ReportCutError(3, 6, HWND());
    host_->ReportDeviceError(131, 19, HWND());
    host_->ShowCutterNotFound(131, HWND());
    host_->OnCutSessionEnded();
    EXPECT_EQ(host_->reports, (std::vector<CutHostWorkspace::Report>{{3, 6}}));
    EXPECT_EQ(host_->device_reports, (std::vector<CutHostWorkspace::Report>{{131, 19}}));
    EXPECT_EQ(host_->not_found, (std::vector<int>{131}));
    EXPECT_EQ(host_->sessions_ended, 1);
    EXPECT_FALSE(host_->PrepareCutObjects(nullptr, nullptr));
    EXPECT_EQ(host_->prepares, 1);
}

}  // namespace
}  // namespace tarnix::test
