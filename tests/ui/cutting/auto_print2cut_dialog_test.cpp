// The automatic print-and-cut wizard run modally from its resource: the HP-GL driver on the rig's
// recording wire writes the real scan command, a device of the test answers the scan and its
// check, and a held write shows that the scan leaves the UI thread free.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutting/marks/reg_marks.h"
#include "framework/dialogs/progress_window.h"
#include "document/page/page.h"
#include "operations/cut_transform.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/cut_rig.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/controller/controller_dialog.h"
#include "ui/cutting/print_and_cut/auto_print2cut_dialog.h"

using namespace ::win;
using namespace tarnix::test;
using Auto = CQB_VemoHpglAutoPrint2CutDialog;
using Pad = CQB_VemoControlBladeMoverHpgl;

namespace {

class CountedMarks : public CQB_VemoRegMarks {
public:
    using CQB_VemoRegMarks::CQB_VemoRegMarks;
    void ComputeRegistration(const CQB_VemoDocument& document) override {
        ++computed;
        CQB_VemoRegMarks::ComputeRegistration(document);
    }
    int computed = 0;
};

class ScanModel : public TestModelSettings {
public:
    using TestModelSettings::TestModelSettings;
    CQB_VemoRegMarksBase* GetRegMarks() override { return marks; }
    std::int32_t GetRegMarksReadKind() const override { return 2; }
    CountedMarks* marks = nullptr;
};

// The HP-GL driver whose scan answers are the test's; "real" runs the driver's own scan.
class ScanDevice : public CQB_VemoDeviceHpgl {
public:
    using CQB_VemoDeviceHpgl::CQB_VemoDeviceHpgl;
    enum class Answer { Real, Yes, No };
    bool ScanMarks(CQB_VemoRegMarksBase* marks) override {
        calls.emplace_back("ScanMarks");
        if (scan == Answer::Real) {
            return CQB_VemoDeviceHpgl::ScanMarks(marks);
        }
        return scan == Answer::Yes;
    }
    bool ScanSucceeded(CQB_VemoRegMarksBase*) override {
        calls.emplace_back("ScanSucceeded");
        return succeeded;
    }
    void BeginControl() override {
        calls.emplace_back("BeginControl");
        CQB_VemoDeviceHpgl::BeginControl();
    }
    void EndControl(std::uint32_t flags) override {
        calls.push_back("EndControl " + std::to_string(flags));
        CQB_VemoDeviceHpgl::EndControl(flags);
    }
    bool Close() override {
        if (connectionOpen) {
            calls.emplace_back("Close");
        }
        return CQB_VemoDeviceHpgl::Close();
    }
    std::vector<std::string> calls;
    Answer scan = Answer::Real;
    bool succeeded = true;
};

class RecordingAuto : public Auto {
public:
    using Auto::Auto;
    bool SetUpControls() override {
        const bool result = Auto::SetUpControls();
        set_up = true;
        return result;
    }
    void ShowStep(int step) override {
        steps.push_back(step);
        Auto::ShowStep(step);
    }
    void OnNext() override {
        ++nexts;
        Auto::OnNext();
    }
    void ShowErrorBox(unsigned, unsigned text_id) override { errors.push_back(text_id); }
    int RunScanMarksDialog() override {
        ++scan_dialogs;
        return scan_dialog_answer;
    }
    void Finish(int code) override {
        ended = true;
        Auto::Finish(code);
    }
    bool set_up = false;
    bool ended = false;
    int nexts = 0;
    int scan_dialogs = 0;
    int scan_dialog_answer = 1;
    std::vector<int> steps;
    std::vector<unsigned> errors;
};

class AutoPrint2CutWizard : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        rig_ = std::make_unique<CutRig>();
        host_ = std::make_unique<CutHostWorkspace>();
        model_ = std::make_unique<ScanModel>(&rig_->cutter, L"S1");
        marks_ = std::make_unique<CountedMarks>(&rig_->cutter);
        model_->marks = marks_.get();
        model_->allow_negative = true;
        model_->GetToolDataManager().BuildToolData();
        rig_->cutter.settings = model_.get();
        rig_->model = model_.get();
        marks_->SetScanOption(Auto::kScanOnWorker);
        page_ = std::make_unique<CQB_VemoPage>(&rig_->document);
        rig_->document.current_page = page_.get();
        ResetCutTransform();
        SetMediaRotation(0, 12, 12);
        device_ = std::make_unique<ScanDevice>(
            &rig_->cutter, std::make_unique<WireConnection>(rig_->factory, rig_->wire));
        device_->SetSleeper(&rig_->sleeper);
    }
    void TearDown() override {
        wizard_.reset();
        device_.reset();
        host_.reset();
        rig_->document.current_page = nullptr;
        page_.reset();
        rig_.reset();
        ui_.reset();
        resources_.reset();
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    // Runs the wizard; `drive` acts once it is set up and showing, and may end it (otherwise it
    // is cancelled after). Answers the end code.
    INT_PTR run(const std::function<void(RecordingAuto&)>& drive, CQB_VemoCutJobList* jobs = nullptr,
                bool close_after = true) {
        wizard_ = std::make_unique<RecordingAuto>(host_.get(), &rig_->document, jobs, device_.get(),
                                                  &record_);
        if (prepare_) {
            prepare_(*wizard_);
        }
        when_ready([this, drive, close_after] {
            drive(*wizard_);
            if (close_after && !wizard_->ended) {
                SendMessageW(wizard_->GetHwnd(), WM_COMMAND, IDCANCEL, 0);
            }
        });
        return wizard_->DoModal(nullptr, MAKEINTRESOURCEW(Auto::kDialogId), HWND(), Auto::kHelp);
    }
    // Runs `action` at the first idle moment once the wizard is set up and active.
    void when_ready(std::function<void()> action) {
        ui_->when_idle([this, action] {
            if (wizard_->set_up && wizard_->GetHwnd() && GetActiveWindow() == wizard_->GetHwnd()) {
                action();
            } else {
                when_ready(action);
            }
        });
    }
    void next() { SendMessageW(wizard_->GetHwnd(), WM_COMMAND, Auto::kNext, 0); }
    void prev() { SendMessageW(wizard_->GetHwnd(), WM_COMMAND, Auto::kPrev, 0); }
    bool sent_scan_command() const { return rig_->sent().find("TB25,") != std::string::npos; }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<CutRig> rig_;
    std::unique_ptr<CutHostWorkspace> host_;
    std::unique_ptr<ScanModel> model_;
    std::unique_ptr<CountedMarks> marks_;
    std::unique_ptr<ScanDevice> device_;
    std::unique_ptr<RecordingAuto> wizard_;
    std::unique_ptr<CQB_VemoPage> page_;
    CQB_VemoPrint2CutMarkRecord record_;
    // Runs on the wizard before its window opens.
    std::function<void(RecordingAuto&)> prepare_;
};

TEST_F(AutoPrint2CutWizard, TheScanPageNameFollowsFamilyStartAndMaker) {
    struct Case {
        std::int32_t family;
        bool manual_start;
        std::int32_t maker;
        const wchar_t* page;
    };
    const Case cases[] = {
        {3, true, 7, L"scan"},
        {2, true, 7, L"scan_bl"},
        {3, false, 7, L"scan_mach"},
        {2, false, 65, L"scan_bl_mach_loklik"},
        {3, true, 65, L"scan_loklik"},
    };
    for (const Case& c : cases) {
        rig_->cutter.command_family = c.family;
        rig_->cutter.SetMakerId(c.maker);
        marks_->SetManualStart(c.manual_start);
        run([&](RecordingAuto& w) {
            if (c.manual_start) {
                EXPECT_EQ(w.GetStep(), Auto::kStepIntro);
                EXPECT_EQ(w.GetPageName(), L"intro");
                EXPECT_FALSE(w.PrevButton().IsEnabled());
                next();
            } else {
                // Without the manual start the wizard opens on the scan step.
                EXPECT_EQ(w.steps, (std::vector<int>{Auto::kStepScan}));
            }
            EXPECT_EQ(w.GetStep(), Auto::kStepScan);
            EXPECT_EQ(w.GetPageName(), c.page);
            EXPECT_EQ(window_text(w.NextButton().GetHwnd()), L"Start Scan");
            EXPECT_EQ(w.GetPad()->padMode, c.manual_start ? Pad::kModeTarget : Pad::kModePlain);
            // The cutter is initialised at the scan step only with the manual start.
            EXPECT_EQ(w.IsCutterOpen(), c.manual_start);
        });
    }
}

// The first intro passes itself as two clicks on Next would; a later one waits.
TEST_F(AutoPrint2CutWizard, AnAdvanceCountAboveOneSkipsTheFirstIntroOnly) {
    model_->advance_count = 2;
    device_->scan = ScanDevice::Answer::No;
    run([&](RecordingAuto& w) {
        EXPECT_EQ(w.nexts, 2);
        EXPECT_FALSE(w.IsAutoAdvancePending());
        EXPECT_EQ(w.GetStep(), Auto::kStepScan);
        // The second click scanned, and the scan failed.
        EXPECT_EQ(w.errors, (std::vector<unsigned>{Auto::kScanFailedText}));
        prev();
        EXPECT_EQ(w.GetStep(), Auto::kStepIntro);
        EXPECT_EQ(w.nexts, 2);
    });
}

TEST_F(AutoPrint2CutWizard, ScanModesOneAndTwoEndWithoutScanning) {
    struct Case {
        std::int32_t mode;
        bool manual_start;
        std::vector<int> steps;
        bool device_open;
    };
    const Case cases[] = {
        // Mode 1 ends from the intro; the device was never opened.
        {Auto::kScanEndsFromIntro, true, {0}, false},
        // Mode 2 without the manual start: straight from the scan step, the device stays open.
        {Auto::kScanEndsFromScanStep, false, {1}, true},
        // Mode 2 after a manual start closes the device it initialised.
        {Auto::kScanEndsFromScanStep, true, {0, 1}, false},
    };
    for (const Case& c : cases) {
        marks_->SetScanOption(c.mode);
        marks_->SetManualStart(c.manual_start);
        rig_->wire.writes.clear();
        const INT_PTR code = run([&](RecordingAuto& w) {
            if (c.manual_start && c.mode == Auto::kScanEndsFromScanStep) {
                next();
            } else if (!c.manual_start) {
                // The device the scan step would use is open already (the cut job driver's).
                ASSERT_TRUE(device_->Connect(&rig_->document, nullptr));
            }
            next();
        });
        EXPECT_EQ(code, Auto::kEndCut) << c.mode;
        EXPECT_EQ(wizard_->steps, c.steps) << c.mode;
        EXPECT_FALSE(sent_scan_command()) << c.mode;
        EXPECT_EQ(device_->connectionOpen, c.device_open) << c.mode;
        device_->Close();
    }
}

// Mode 4 with the real driver: the marks command goes out, OK ends, the device is closed.
TEST_F(AutoPrint2CutWizard, AGoodScanSendsTheMarksCommandAndEnds) {
    const INT_PTR code = run([&](RecordingAuto& w) {
        next();
        next();
    });
    EXPECT_EQ(code, Auto::kEndCut);
    EXPECT_TRUE(sent_scan_command()) << rig_->sent();
    EXPECT_TRUE(wizard_->IsScanOk());
    EXPECT_EQ(wizard_->scan_dialogs, 0);
    EXPECT_EQ(device_->calls,
              (std::vector<std::string>{"BeginControl", "ScanMarks", "EndControl 1", "Close"}));
}

TEST_F(AutoPrint2CutWizard, AFailedScanTwiceStaysOnTheScanStep) {
    struct Case {
        std::int32_t mode;
        ScanDevice::Answer scan;
        bool succeeded;
    };
    // Mode 4 reads the worker's scan; mode 3 the check after the scan-marks window.
    for (const Case& c : {Case{Auto::kScanOnWorker, ScanDevice::Answer::No, true},
                          Case{Auto::kScanStandsAlone, ScanDevice::Answer::No, false}}) {
        marks_->SetScanOption(c.mode);
        device_->scan = c.scan;
        device_->succeeded = c.succeeded;
        run([&](RecordingAuto& w) {
            next();
            next();
            EXPECT_EQ(w.GetStep(), Auto::kStepScan);
            EXPECT_TRUE(w.NextButton().IsEnabled());
            EXPECT_TRUE(w.CancelButton().IsEnabled());
            next();
            EXPECT_EQ(w.GetStep(), Auto::kStepScan);
            EXPECT_FALSE(w.ended);
        });
        EXPECT_EQ(wizard_->errors,
                  (std::vector<unsigned>{Auto::kScanFailedText, Auto::kScanFailedText}))
            << c.mode;
        EXPECT_EQ(wizard_->steps, (std::vector<int>{0, 1, 1, 1})) << c.mode;
    }
}

TEST_F(AutoPrint2CutWizard, ScanOptionOneEndsAtOnceAndLeavesTheDeviceOpen) {
    struct Case {
        std::uint32_t options;
        int computed;
    };
    for (const Case& c : {Case{Auto::kScanEndsAtOnce, 1},
                          Case{Auto::kScanEndsAtOnce | Auto::kScanKeepsAlignment, 0}}) {
        marks_->SetScanOption(0);
        marks_->computed = 0;
        model_->scan_options = c.options;
        device_->scan = ScanDevice::Answer::Yes;
        const INT_PTR code = run([&](RecordingAuto& w) {
            next();
            next();
        });
        EXPECT_EQ(code, Auto::kEndCut);
        EXPECT_EQ(wizard_->scan_dialogs, 1);
        EXPECT_EQ(marks_->computed, c.computed) << c.options;
        EXPECT_TRUE(device_->connectionOpen) << "the cutter holds the scanned marks";
        device_->Close();
    }
}

// Without an option the checked scan leads to the last step, whose Cut computes the alignment.
TEST_F(AutoPrint2CutWizard, ACheckedScanGoesToTheLastStepWhichCuts) {
    marks_->SetScanOption(0);
    device_->scan = ScanDevice::Answer::Yes;
    const INT_PTR code = run([&](RecordingAuto& w) {
        next();
        next();
        ASSERT_EQ(w.GetStep(), Auto::kStepDone);
        EXPECT_EQ(w.GetPageName(), L"done");
        EXPECT_EQ(window_text(w.NextButton().GetHwnd()), L"Cut");
        EXPECT_EQ(w.GetPad()->padMode, Pad::kModeBlade);
        next();
    });
    EXPECT_EQ(code, Auto::kEndCut);
    EXPECT_EQ(marks_->computed, 1);
}

TEST_F(AutoPrint2CutWizard, CancellingTheScanWindowStopsTheJobAndShowsTheStepAgain) {
    marks_->SetScanOption(0);
    device_->scan = ScanDevice::Answer::Yes;
    run([&](RecordingAuto& w) {
        w.scan_dialog_answer = 2;
        next();
        ASSERT_TRUE(w.IsCutterOpen());
        device_->calls.clear();
        next();
        EXPECT_EQ(w.GetStep(), Auto::kStepScan);
        // Shown again, the step initialised the cutter anew.
        EXPECT_EQ(device_->calls, (std::vector<std::string>{"ScanMarks", "EndControl 0",
                                                            "BeginControl"}));
        EXPECT_TRUE(w.IsCutterOpen());
    });
    EXPECT_EQ(wizard_->steps, (std::vector<int>{0, 1, 1}));
}

TEST_F(AutoPrint2CutWizard, CancelAfterTheDeviceOpenedEndsItsJobAndClosesIt) {
    const INT_PTR code = run([&](RecordingAuto& w) {
        next();
        device_->calls.clear();
        SendMessageW(w.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(code, Auto::kEndCancelled);
    EXPECT_EQ(device_->calls, (std::vector<std::string>{"EndControl 1", "Close"}));
    EXPECT_FALSE(marks_->IsInUse());
    EXPECT_FALSE(device_->connectionOpen);
}

TEST_F(AutoPrint2CutWizard, NothingMarkedToCutKeepsTheWizardOpen) {
    marks_->SetScanOption(Auto::kScanEndsFromIntro);
    CQB_VemoCutJobList empty;
    run([&](RecordingAuto& w) {
        next();
        EXPECT_EQ(w.GetStep(), Auto::kStepIntro);
        EXPECT_FALSE(w.ended);
    },
        &empty);
    EXPECT_EQ(wizard_->errors, (std::vector<unsigned>{Auto::kNoShapesText}));
}

TEST_F(AutoPrint2CutWizard, CalibrateIsOfferedByTheSecondFeatureWord) {
    for (const bool offered : {false, true}) {
        prepare_ = [offered](RecordingAuto& w) {
            if (offered) {
                w.feature_word2 |= Auto::kCalibrateFeature;
            }
        };
        run([&](RecordingAuto& w) {
            EXPECT_EQ(IsWindowVisible(w.CalibrateButton().GetHwnd()) != FALSE, offered);
        });
    }
}

// A write of the scan held by the port: the UI thread handles what is posted to it, and Cancel in
// the progress window ends the worker once the transport gives up, without the sensor wait.
TEST_F(AutoPrint2CutWizard, TheUiThreadAnswersWhileTheScanIsHeldAndCancelEndsIt) {
    WriteGate gate(std::chrono::milliseconds(1500));
    rig_->wire.on_write = [&gate](const std::string& bytes) {
        if (bytes.find("TB25,") != std::string::npos) {
            gate.pass();
        }
    };
    bool posted_handled = false;
    std::chrono::steady_clock::time_point cancelled_at;
    std::chrono::steady_clock::duration worker_after_cancel{};
    bool checked = false;
    std::function<void()> check;
    check = [&] {
        if (wizard_->ScanRecord().thread.IsRunning() || wizard_->GetStep() != Auto::kStepScan ||
            wizard_->steps.size() < 3) {
            ui_->when_idle(check);
            return;
        }
        checked = true;
        SendMessageW(wizard_->GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    run(
        [&](RecordingAuto& w) {
            next();
            device_->calls.clear();
            ui_->when_idle([&] {
                ASSERT_TRUE(gate.wait_held());
                CQB_ProgressHUD* hud = wizard_->ScanRecord().progress.get();
                ASSERT_NE(hud, nullptr);
                ASSERT_TRUE(ui_->pump_until([hud] { return hud->GetDialog() != nullptr; }));
                EXPECT_FALSE(wizard_->NextButton().IsEnabled());
                EXPECT_FALSE(wizard_->CancelButton().IsEnabled());
                static const wchar_t kPosted[] = L"posted";
                PostMessageW(wizard_->GetReadout().GetHwnd(), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(kPosted));
                posted_handled = ui_->pump_until(
                    [&] { return window_text(wizard_->GetReadout().GetHwnd()) == L"posted"; });
                cancelled_at = std::chrono::steady_clock::now();
                SendMessageW(hud->GetDialog()->GetHwnd(), WM_COMMAND, IDCANCEL, 0);
                ui_->when_idle(check);
            });
            PostMessageW(w.GetHwnd(), WM_COMMAND, Auto::kNext, 0);
        },
        nullptr, false);
    worker_after_cancel = std::chrono::steady_clock::now() - cancelled_at;
    EXPECT_TRUE(posted_handled);
    EXPECT_TRUE(checked);
    EXPECT_LT(worker_after_cancel, std::chrono::seconds(5));
    EXPECT_EQ(device_->calls, (std::vector<std::string>{"ScanMarks", "EndControl 0",
                                                        "BeginControl", "EndControl 1", "Close"}));
    EXPECT_TRUE(wizard_->errors.empty());
    // The cancelled scan never waited for the sensor.
    EXPECT_EQ(std::count(rig_->sleeper.pauses.begin(), rig_->sleeper.pauses.end(), 50u), 0)
        << ::testing::PrintToString(rig_->sleeper.pauses);
}

// ---- The edition's one-page variant -------------------------------------------------------------

TEST_F(AutoPrint2CutWizard, TheEditionVariantIsOnePageThatEndsWithStartScan) {
    rig_->cutter.SetMakerId(3);
    CQB_VemoZorvelAutoPrint2CutDialog wizard(host_.get(), &rig_->document, nullptr, device_.get(),
                                             &record_);
    bool checked = false;
    ui_->when_active([&](HWND hwnd) {
        EXPECT_EQ(wizard.GetStep(), Auto::kStepIntro);
        EXPECT_EQ(wizard.GetPageName(), L"intro");
        EXPECT_EQ(window_text(wizard.NextButton().GetHwnd()), L"Start Scan");
        EXPECT_FALSE(wizard.AreJogKeysRegistered());
        EXPECT_FALSE(CQB_VemoHpglControllerDialogBase::JogKeyHook());
        EXPECT_NE(CQB_VemoHpglControllerDialogBase::ActiveControllerDialog(), &wizard);
        EXPECT_FALSE(wizard.GetPad()->GetHwnd());
        checked = true;
        SendMessageW(hwnd, WM_COMMAND, Auto::kNext, 0);
    });
    const INT_PTR code =
        wizard.DoModal(nullptr, MAKEINTRESOURCEW(Auto::kDialogId), HWND(), Auto::kHelp);
    EXPECT_TRUE(checked);
    EXPECT_EQ(code, CQB_VemoZorvelAutoPrint2CutDialog::kEndStartScan);
    EXPECT_TRUE(device_->calls.empty()) << "the cutter scans during the cut";
}

}  // namespace
