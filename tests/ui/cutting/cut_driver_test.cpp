// The cut job driver: maker set-up, dialog factories by maker, the cut area and rotation, and the
// chain of dialogs driven by the codes scripted dialogs end with, run through the cut host.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/drivers/local_network_jobs.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "framework/dialogs/dialog.h"
#include "operations/cut_transform.h"
#include "tests/document/document_support.h"
#include "tests/support/cut_document.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "ui/cutting/driver/cut_ui.h"

namespace tarnix::test {
namespace {

using K = CQB_VemoCutDialogKind;
using F = CQB_VemoCutFactory;
using S = CQB_VemoCutStep;
using O = CQB_VemoCutStepOp;

std::vector<int> span(int first, int last) {
    std::vector<int> out;
    for (int m = first; m <= last; ++m) {
        out.push_back(m);
    }
    return out;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(CutDialogKinds, FactoryRulesByMaker) {
    struct Case {
        F factory;
        std::vector<int> makers;
        K expected;
    };
    const std::vector<Case> cases = {
        {F::kCutSettings,
         join({{25, 30}, span(37, 39), {43, 44, 61, 62, 95}, span(101, 110), span(113, 115),
               {119, 135, 137, 0, 142, -1}}),
         K::kNone},
        {F::kCutSettings, {1, 3, 36, 80, 141}, K::kCutSettings},
        {F::kCutterSettings, {1, 3, 113, 0}, K::kCutterSettings},
        {F::kCutterSettings, {36}, K::kCutterSettingsMaker36},
        {F::kTestCut, {3, 36, 0}, K::kTestCut},
        {F::kPrintAndCut, {2, 6, 42, 77, 118, 139, 0, 61, 62, 80}, K::kNone},
        {F::kPrintAndCut, {3}, K::kEditionPrintAndCut},
        {F::kPrintAndCut, {4, 1, 138}, K::kGenericPrintAndCut},
        {F::kEditionAutoPrintAndCut, {3, 4, 0}, K::kEditionAutoPrintAndCut},
        {F::kAutoPrintAndCut, {3, 11, 69, 76, 85, 122, 123, 131, 133}, K::kHpglAutoPrintAndCut},
        {F::kAutoPrintAndCut, {4, 61, 80, 0}, K::kNone},
        {F::kCalibrate, {42, 46, 47, 60, 61, 63, 77, 78}, K::kCalibrateAbsolute},
        {F::kCalibrate, {3}, K::kCalibrateEdition},
        {F::kCalibrate, {4, 1, 138}, K::kCalibrateGeneric},
        {F::kCalibrate, {62, 72, 98, 129, 139, 0}, K::kNone},
        {F::kCalibrateEdit, {62}, K::kNone},
        {F::kCalibrateEdit, {3, 61, 0}, K::kCalibrationValues},
        {F::kAutoMarkCalibrateEdit, {3, 76, 85, 122, 131, 133}, K::kMarkSensorValues},
        {F::kAutoMarkCalibrateEdit, {4, 11, 123}, K::kNone},
    };
    for (const Case& c : cases) {
        for (int maker : c.makers) {
            EXPECT_EQ(CutDialogKindFor(c.factory, maker), c.expected)
                << "factory " << static_cast<int>(c.factory) << " maker " << maker;
        }
    }
}

TEST(CutSteps, MakerTable) {
    for (int maker : {25, 37, 38, 44, 101, 137, 0, 142}) {
        const CQB_VemoCutStepTable t = CutStepsForMaker(maker);
        for (int i = 0; i < static_cast<int>(S::kCount); ++i) {
            const S step = static_cast<S>(i);
            const O expected = step == S::kBuildJobs ? O::kBuildAndStartJobs
                               : step == S::kNextJob ? O::kNextJob
                                                     : O::kNone;
            EXPECT_EQ(t[step], expected) << "maker " << maker << " step " << i;
        }
        EXPECT_FALSE(t.mark_record) << maker;
    }
    struct Case {
        int maker;
        S step;
        O expected;
    };
    for (const Case& c : std::vector<Case>{
             {3, S::kStart, O::kStartSession},
             {3, S::kPrintAndCut, O::kShowPrintAndCut},
             {3, S::kOriginCalibration, O::kNone},
             {61, S::kPrintAndCut, O::kShowPrintAndCutAlt},
             {61, S::kAutoPrintAndCut, O::kShowAutoPrintAndCutAlt},
             {80, S::kAutoPrintAndCut, O::kShowPrintAndCutAlt2},
             {62, S::kCalibrateEdit, O::kShowCalibrateEditAlt},
             {30, S::kCutSettings, O::kShowCutSettings},
             {30, S::kCutterSettings, O::kNone},
             {39, S::kAutoPrintAndCut, O::kShowAutoPrintAndCut},
             {39, S::kPrintAndCut, O::kNone},
             {102, S::kCutterSettings, O::kNone},
             {103, S::kCutterSettings, O::kShowCutterSettings},
             {135, S::kCalibrateEdit, O::kShowCalibrateEditAlt2},
             {113, S::kCutSettings, O::kAnswerFalse},
             {113, S::kOriginCalibration, O::kNone},
             {114, S::kOriginCalibration, O::kAnswerFalse},
         }) {
        EXPECT_EQ(CutStepsForMaker(c.maker)[c.step], c.expected)
            << "maker " << c.maker << " step " << static_cast<int>(c.step);
    }
    EXPECT_FALSE(CutStepsForMaker(30).mark_record);
    for (int maker : {3, 39, 102, 104, 113, 114}) {
        EXPECT_TRUE(CutStepsForMaker(maker).mark_record) << maker;
    }
}

// A dialog the test's host "runs": it ends with the code the test queued.
class ScriptedDialog : public CQB_Dialog {
public:
    explicit ScriptedDialog(K kind) : kind(kind) {}
    K kind;
};

class ScriptedDriver;

// Runs nothing: answers the queued codes (Cancel when the queue is empty) and records the kinds.
class ScriptedHost : public CutHostWorkspace {
public:
    int answer(std::unique_ptr<CQB_Dialog> dialog) {
        auto* scripted = dynamic_cast<ScriptedDialog*>(dialog.get());
        if (scripted == nullptr) {
            return 0;
        }
        shown.push_back(scripted->kind);
        int code = 2;
        if (!codes.empty()) {
            code = codes.front();
            codes.pop_front();
        }
        return code;
    }
    int RunCutSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) override;
    int RunCutterSettingsDialog(std::unique_ptr<CQB_Dialog> d) override { return answer(std::move(d)); }
    int RunTestCutDialog(std::unique_ptr<CQB_Dialog> d) override { return answer(std::move(d)); }
    int RunPrintAndCutDialog(std::unique_ptr<CQB_Dialog> d) override { return answer(std::move(d)); }
    int RunCalibrateDialog(std::unique_ptr<CQB_Dialog> d) override { return answer(std::move(d)); }
    int RunLaserCalibrationDialog(std::unique_ptr<CQB_Dialog> d) override {
        return answer(std::move(d));
    }
    int RunCalibrationValuesDialog(std::unique_ptr<CQB_Dialog> d) override {
        return answer(std::move(d));
    }
    int RunCalibrationValuesDialog2(std::unique_ptr<CQB_Dialog> d) override {
        return answer(std::move(d));
    }

    ScriptedDriver* driver = nullptr;
    std::function<void()> before_close;
    std::deque<int> codes;
    std::vector<K> shown;
};

class ScriptedDriver : public CQB_VemoCutUI {
public:
    using CQB_VemoCutUI::CQB_VemoCutUI;
    using CQB_VemoCutUI::OnCutSettingsClosed;
    using CQB_VemoCutUI::Proceed;

    std::unique_ptr<CQB_Dialog> MakeDialog(K kind) override {
        return std::make_unique<ScriptedDialog>(kind);
    }
    void ShowErrorBox(unsigned caption, unsigned text) override {
        errors.push_back({caption, text});
    }
    bool BuildAndStartJobs() override {
        ++builds;
        build_file = GetJobList().GetFilePath() != nullptr ? GetJobList().GetFilePath()->GetPathUtf8()
                                                           : std::string();
        build_print_and_cut = GetDevice() != nullptr && GetDevice()->IsPrintAndCut();
        build_jobs.clear();
        for (const auto& job : GetJobList().jobs) {
            build_jobs.push_back(job->objects);
        }
        return CQB_VemoCutUI::BuildAndStartJobs();
    }
    bool NextJob() override {
        ++next_jobs;
        return CQB_VemoCutUI::NextJob();
    }
    void RunReceivedJob(std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob>) override {
        // The job stays running until the test ends it.
        ++received;
    }
    void End() { EndSession(); }

    std::vector<std::pair<unsigned, unsigned>> errors;
    int builds = 0;
    int next_jobs = 0;
    int received = 0;
    std::string build_file;
    bool build_print_and_cut = false;
    std::vector<std::vector<CQB_VemoObject*>> build_jobs;
};

int ScriptedHost::RunCutSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) {
    const int code = answer(std::move(dialog));
    if (before_close) {
        before_close();
    }
    // The window reports its own end.
    driver->OnCutSettingsClosed(code);
    return code;
}

// Counts the layouts for a page.
class CountingMarks : public CQB_VemoRegMarksBase {
public:
    using CQB_VemoRegMarksBase::CQB_VemoRegMarksBase;
    bool BuildMarks(CQB_VemoDocument& document, CQB_VemoPage& page) override {
        ++layouts;
        return CQB_VemoRegMarksBase::BuildMarks(document, page);
    }
    int layouts = 0;
};

// A cutter whose model has registration marks.
class DriverMarkedCutter : public TestCutter {
public:
    DriverMarkedCutter(int maker) : TestCutter(maker, L"Co", L"Cutter", {L"M"}), marks(this) {}
    CQB_VemoRegMarksBase* GetRegMarks() const override {
        return with_marks ? const_cast<CountingMarks*>(&marks) : nullptr;
    }
    CountingMarks marks;
    bool with_marks = true;
};

class CutDriver : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        host_ = std::make_unique<ScriptedHost>();
        driver_ = std::make_unique<ScriptedDriver>(host_.get());
        host_->driver = driver_.get();
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }
    std::unique_ptr<DriverMarkedCutter> cutter(int maker) {
        return std::make_unique<DriverMarkedCutter>(maker);
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<ScriptedHost> host_;
    std::unique_ptr<ScriptedDriver> driver_;
};

TEST_F(CutDriver, CutWithOnMakersWithoutCutSettingsShowsNothingAndEnds) {
    for (int maker : join({{30, 39, 43, 95}, span(102, 110), {119, 135}})) {
        auto c = cutter(maker);
        host_->shown.clear();
        const int ended = host_->sessions_ended;
        EXPECT_TRUE(driver_->StartCut(c.get(), 0)) << maker;
        EXPECT_TRUE(host_->shown.empty()) << maker;
        EXPECT_FALSE(driver_->IsCutRunning()) << maker;
        EXPECT_EQ(driver_->GetDevice(), nullptr) << maker;
        EXPECT_EQ(host_->sessions_ended, ended + 1) << maker;
    }
}

TEST_F(CutDriver, CutWithMaker3OpensCutSettingsAndCancelEnds) {
    auto c = cutter(3);
    host_->codes = {2};
    EXPECT_TRUE(driver_->StartCut(c.get(), 0));
    EXPECT_EQ(host_->shown, std::vector<K>{K::kCutSettings});
    EXPECT_EQ(host_->prepares, 1);
    EXPECT_EQ(driver_->GetNextJobIndex(), kStopJobWalk);
    EXPECT_EQ(driver_->next_jobs, 1);
    EXPECT_EQ(driver_->GetDevice(), nullptr);
    EXPECT_FALSE(driver_->IsCutRunning());
    EXPECT_EQ(host_->sessions_ended, 1);
}

TEST_F(CutDriver, CutterSettingsAloneEndsWithoutCutSettings) {
    auto c = cutter(3);
    host_->codes = {1};
    EXPECT_TRUE(driver_->StartCut(c.get(), kCutFlagCutterSettingsOnly));
    EXPECT_EQ(host_->shown, std::vector<K>{K::kCutterSettings});
    EXPECT_EQ(driver_->GetFlags(), 0u);
    EXPECT_EQ(driver_->GetDevice(), nullptr);
    EXPECT_EQ(host_->sessions_ended, 1);
}

TEST_F(CutDriver, SettingsFromCutSettingsReturnsToIt) {
    auto c = cutter(3);
    host_->codes = {1742, 1, 2};
    EXPECT_TRUE(driver_->StartCut(c.get(), 0));
    EXPECT_EQ(host_->shown, (std::vector<K>{K::kCutSettings, K::kCutterSettings, K::kCutSettings}));
    EXPECT_FALSE(driver_->IsCutRunning());
}

TEST_F(CutDriver, CutRunsBuildJobsWithTransformReset) {
    auto c = cutter(3);
    host_->codes = {1};
    PrintCutCorrection().scale_x = 2.0;
    EXPECT_TRUE(driver_->StartCut(c.get(), 0));
    EXPECT_EQ(driver_->builds, 1);
    EXPECT_FALSE(driver_->build_print_and_cut);
    EXPECT_EQ(PrintCutCorrection().scale_x, 1.0);
    EXPECT_FALSE(driver_->IsCutRunning());
}

TEST_F(CutDriver, SaveToFileMarksChangedAndCopiesOutputFile) {
    auto c = cutter(3);
    c->marks.SetChanged(false);
    // The user picks the output file while the cut settings window is open.
    host_->before_close = [this] {
        const CQB_FilePath path(L"/tmp/out.plt");
        driver_->GetDevice()->SetOutputPath(&path);
    };
    host_->codes = {1923};
    PrintCutCorrection().scale_x = 2.0;
    EXPECT_TRUE(driver_->StartCut(c.get(), 0));
    EXPECT_TRUE(c->marks.IsChanged());
    EXPECT_EQ(c->marks.layouts, 1);
    EXPECT_EQ(PrintCutCorrection().scale_x, 1.0);
    EXPECT_EQ(driver_->builds, 1);
    EXPECT_EQ(driver_->build_file, "/tmp/out.plt");
}

TEST_F(CutDriver, NetworkJobRefusedWhileSessionOpen) {
    auto c = cutter(3);
    EXPECT_TRUE(driver_->StartReceivedJob(c.get(), nullptr));
    EXPECT_EQ(driver_->received, 1);
    EXPECT_TRUE(driver_->IsCutRunning());
    EXPECT_FALSE(driver_->StartReceivedJob(c.get(), nullptr));
    EXPECT_TRUE(driver_->IsCutRunning());
    driver_->End();
    EXPECT_FALSE(driver_->IsCutRunning());
    EXPECT_TRUE(driver_->StartReceivedJob(c.get(), nullptr));
    EXPECT_EQ(driver_->received, 2);
}

TEST_F(CutDriver, CutAreaAndRotationByOrientationAndMaker) {
    CQB_VemoDocument& doc = host_->document();
    ASSERT_EQ(host_->GetCurrentDocument(), &doc);
    doc.cut_left = 0.5;
    doc.cut_top = 0.25;
    doc.cut_right = 11.5;
    doc.cut_bottom = 12.0;
    struct Case {
        int orientation;
        int maker;
        int rotation;
        bool exchanged;
    };
    for (const Case& k : {Case{1, 30, 0, true}, Case{1, 3, 90, true}, Case{0, 80, 90, false},
                          Case{0, 3, 0, false}}) {
        doc.orientation = k.orientation;
        auto c = cutter(k.maker);
        driver_->StartCut(c.get(), 0);
        const auto& area = driver_->GetCutArea();
        const std::array<double, 4> expected =
            k.exchanged ? std::array<double, 4>{0.25, 0.5, 12.0, 11.5}
                        : std::array<double, 4>{0.5, 0.25, 11.5, 12.0};
        EXPECT_EQ(area, expected) << k.maker << " " << k.orientation;
        EXPECT_EQ(PrintCutCorrection().media_rotation, k.rotation) << k.maker << " " << k.orientation;
    }
}

TEST_F(CutDriver, PrintAndCutSensorMarksWithoutAutomaticStepIsAnError) {
    // Maker 30 has no automatic step (and no print and cut at all).
    auto c = cutter(30);
    c->test_model()->reg_marks_read_kind = 2;
    EXPECT_TRUE(driver_->StartCut(c.get(), kCutFlagPrintAndCut));
    EXPECT_EQ(driver_->errors, (std::vector<std::pair<unsigned, unsigned>>{{133, 608}}));
    EXPECT_FALSE(driver_->IsCutRunning());
}

TEST_F(CutDriver, PrintAndCutWithoutMarksEndsSilently) {
    auto c = cutter(4);
    c->with_marks = false;
    EXPECT_TRUE(driver_->StartCut(c.get(), kCutFlagPrintAndCut));
    EXPECT_TRUE(host_->shown.empty());
    EXPECT_TRUE(driver_->errors.empty());
    EXPECT_FALSE(driver_->IsCutRunning());
    EXPECT_EQ(host_->sessions_ended, 1);
}

TEST_F(CutDriver, PrintAndCutCalibrateCodeByMaker) {
    struct Case {
        int maker;
        int read_kind;
        S step;
    };
    for (const Case& k : {Case{61, 0, S::kCalibrateEdit}, Case{62, 0, S::kCalibrate},
                          Case{4, 2, S::kAutoMarkCalibrate}, Case{4, 0, S::kCalibrate}}) {
        auto c = cutter(k.maker);
        c->test_model()->reg_marks_read_kind = k.read_kind;
        ASSERT_TRUE(driver_->StartReceivedJob(c.get(), nullptr));
        const std::size_t before = driver_->GetStepsRun().size();
        driver_->OnPrintAndCutClosed(1449);
        ASSERT_GT(driver_->GetStepsRun().size(), before) << k.maker;
        EXPECT_EQ(driver_->GetStepsRun()[before], k.step) << k.maker;
        driver_->End();
    }
}

TEST_F(CutDriver, PrintAndCutNextBuildsJobsWithMarksOn) {
    auto c = cutter(4);
    host_->codes = {1451};
    EXPECT_TRUE(driver_->StartCut(c.get(), kCutFlagPrintAndCut));
    EXPECT_EQ(host_->shown, std::vector<K>{K::kGenericPrintAndCut});
    EXPECT_EQ(c->marks.layouts, 1);
    EXPECT_EQ(driver_->builds, 1);
    EXPECT_TRUE(driver_->build_print_and_cut);
    EXPECT_EQ(c->test_model()->job_mode, 0);
    EXPECT_FALSE(driver_->IsCutRunning());
}

TEST_F(CutDriver, PrintAndCutCancelEndsTheSession) {
    auto c = cutter(4);
    host_->codes = {2};
    EXPECT_TRUE(driver_->StartCut(c.get(), kCutFlagPrintAndCut));
    EXPECT_EQ(driver_->GetDevice(), nullptr);
    EXPECT_FALSE(driver_->IsCutRunning());
    EXPECT_EQ(host_->sessions_ended, 1);
}

TEST_F(CutDriver, CalibrateClosedByCodeAndFlags) {
    auto c = cutter(4);
    // 1462: calibration values, whose end returns to print and cut (cancelled there).
    host_->codes = {1449, 1462, 1, 2};
    EXPECT_TRUE(driver_->StartCut(c.get(), kCutFlagPrintAndCut));
    EXPECT_EQ(host_->shown, (std::vector<K>{K::kGenericPrintAndCut, K::kCalibrateGeneric,
                                            K::kCalibrationValues, K::kGenericPrintAndCut}));
    // Laser calibration: nothing more after the wizard.
    host_->shown.clear();
    host_->codes = {1};
    EXPECT_FALSE(driver_->StartLaserCalibration(c.get()));
    EXPECT_EQ(host_->shown, std::vector<K>{K::kCalibrateGeneric});
    EXPECT_EQ(driver_->GetDevice(), nullptr);
    // Origin asked for from the laser calibration: the origin-calibration step.
    host_->shown.clear();
    host_->codes = {};
    EXPECT_FALSE(driver_->StartLaserCalibration(c.get()));
    host_->codes = {1};
    const std::size_t before = driver_->GetStepsRun().size();
    driver_->OnLaserCalibrationCommand(1840);
    EXPECT_EQ(driver_->GetFlags(), kCutFlagOriginFromLaser);
    const auto& run = driver_->GetStepsRun();
    ASSERT_GE(run.size(), before + 2);
    EXPECT_EQ(run[before], S::kCalibrate);
    EXPECT_EQ(run[before + 1], S::kOriginCalibration);
}

TEST_F(CutDriver, CalibrateEditClosedKeepsPrintAndCutExceptMaker102) {
    for (int maker : {102, 4}) {
        auto c = cutter(maker);
        ASSERT_TRUE(driver_->StartReceivedJob(c.get(), nullptr));
        host_->shown.clear();
        host_->codes = {2};
        const std::size_t before = driver_->GetStepsRun().size();
        driver_->OnCalibrateEditClosed(1);
        // Without 0x1 the cut settings step runs; with it the print-and-cut wizard opens.
        ASSERT_GT(driver_->GetStepsRun().size(), before) << maker;
        if (maker == 102) {
            EXPECT_EQ(driver_->GetStepsRun()[before], S::kCutSettings);
            EXPECT_TRUE(host_->shown.empty());
        } else {
            EXPECT_EQ(driver_->GetStepsRun()[before], S::kPrintAndCut);
            EXPECT_EQ(host_->shown, std::vector<K>{K::kGenericPrintAndCut});
        }
        EXPECT_FALSE(driver_->IsCutRunning()) << maker;
    }
}

TEST_F(CutDriver, LaserCutPreviewRunsThe1817Row) {
    auto c = cutter(3);
    // Both colour groups are enabled: the laser traces the square and the circle in one job.
    fill_cut_document(host_->document(), CutDocumentKind::Plain);
    EXPECT_TRUE(driver_->StartCut(c.get(), kCutFlagLaserPreview));
    EXPECT_TRUE(host_->shown.empty());
    EXPECT_EQ(driver_->GetFlags(), kCutFlagLaserPreview);
    EXPECT_EQ(driver_->builds, 1);
    ASSERT_EQ(driver_->build_jobs.size(), 1U);
    EXPECT_EQ(driver_->build_jobs[0].size(), 2U);
    EXPECT_FALSE(driver_->IsCutRunning());
}

TEST_F(CutDriver, DestroyedWithADeviceFreesIt) {
    auto c = cutter(3);
    EXPECT_TRUE(driver_->StartReceivedJob(c.get(), nullptr));
    ASSERT_NE(driver_->GetDevice(), nullptr);
    driver_.reset();
    host_->driver = nullptr;
}

}  // namespace
}  // namespace tarnix::test
