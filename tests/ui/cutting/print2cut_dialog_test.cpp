// The manual print-and-cut wizard run modally from its resource through the UI harness: the HP-GL
// driver on a pseudo-terminal takes every laser move, the test places the head and confirms with
// Next; and the frame transforms and mark geometry on their own.
#include <cairo.h>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cutting/catalogue/material_preset.h"
#include "cutting/marks/reg_marks.h"
#include "document/instance/app_folders.h"
#include "document/page/page.h"
#include "operations/cut_transform.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/cut_rig.h"
#include "tests/support/jog_helpers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/cutting/cutters/cutter_settings_dialog.h"
#include "ui/cutting/print_and_cut/print2cut_dialog.h"

using namespace ::win;
using namespace tarnix::test;
using tarnix::ui::MarkPoint;
using tarnix::ui::Print2CutFrame;
using MarksWizard = CQB_VemoHpglPrint2CutDialog;
using Pad = CQB_VemoControlBladeMoverHpgl;

namespace {

// ---- Frames and geometry ----------------------------------------------------------------------

TEST(Print2CutFrames, HeadToSheetToHeadIsTheIdentityOnBothAxes) {
    // A 12 x 11 in sheet on a model with 1016 steps an inch across and 1000 along.
    for (const std::int32_t orientation : {0, 1}) {
        const Print2CutFrame frame{orientation, 12 * 1016.0, 12 * 1000.0, 11 * 1016.0, 11 * 1000.0};
        for (const MarkPoint head : {MarkPoint{0, 0}, MarkPoint{1016, 3000}, MarkPoint{9000, 250},
                                     MarkPoint{-40, 11000}}) {
            const MarkPoint back =
                tarnix::ui::sheet_to_head(frame, tarnix::ui::head_to_sheet(frame, head));
            EXPECT_NEAR(back.x, head.x, 1) << orientation;
            EXPECT_NEAR(back.y, head.y, 1) << orientation;
        }
    }
}

TEST(Print2CutFrames, MarksMustBeApartAndSpanATriangle) {
    struct Case {
        std::vector<MarkPoint> marks;
        bool accepted;
    };
    const Case cases[] = {
        {{{0, 0}, {8128, 0}, {8128, 8128}}, true},
        // 0.05 in apart.
        {{{0, 0}, {51, 0}, {8128, 8128}}, false},
        // In a line.
        {{{0, 0}, {4064, 4064}, {8128, 8128}}, false},
        // A sliver of 0.005 square inches.
        {{{0, 0}, {1016, 0}, {2032, 10}}, false},
        {{{0, 0}, {8128, 0}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::ui::marks_span_triangle(c.marks, 1016, 1016), c.accepted)
            << c.marks.size() << " " << c.marks[1].x;
    }
}

TEST(Print2CutFrames, TheMissingCornerCompletesTheParallelogram) {
    CQB_VemoPrint2CutMarkRecord r;
    r.measuredTL = {100, 200};
    r.measuredTR = {8200, 260};
    r.measuredBR = {8150, 8300};
    tarnix::ui::derive_fourth_mark(r, 1);
    EXPECT_DOUBLE_EQ(r.measuredBL.x, 8150 - (8200 - 100));
    EXPECT_DOUBLE_EQ(r.measuredBL.y, 8300 - (260 - 200));
    CQB_VemoPrint2CutMarkRecord t;
    t.measuredTL = {100, 200};
    t.measuredBL = {60, 8250};
    t.measuredBR = {8150, 8300};
    tarnix::ui::derive_top_right_mark(t, 1);
    EXPECT_DOUBLE_EQ(t.measuredTR.x, 100 + (8150 - 60));
    EXPECT_DOUBLE_EQ(t.measuredTR.y, 200 + (8300 - 8250));
}

// ---- The wizard -------------------------------------------------------------------------------

// A layout whose printed corners the test sets; counts the alignments computed.
class PrintedMarks : public CQB_VemoRegMarks {
public:
    using CQB_VemoRegMarks::CQB_VemoRegMarks;
    void print_at(Corner corner, double x, double y) { printed_[corner] = {x, y}; }
    void ComputeRegistration(const CQB_VemoDocument& document) override {
        ++computed;
        CQB_VemoRegMarks::ComputeRegistration(document);
    }
    int computed = 0;
};

class Print2CutMarkedModel : public TestModelSettings {
public:
    using TestModelSettings::TestModelSettings;
    CQB_VemoRegMarksBase* GetRegMarks() override { return marks; }
    PrintedMarks* marks = nullptr;
};

class RecordingWizard : public CQB_VemoPlotterGenericPrint2CutDialog {
public:
    using CQB_VemoPlotterGenericPrint2CutDialog::CQB_VemoPlotterGenericPrint2CutDialog;
    void ShowStep(int step) override {
        steps.push_back(step);
        CQB_VemoPlotterGenericPrint2CutDialog::ShowStep(step);
    }
    void ShowErrorBox(unsigned caption_id, unsigned text_id) override {
        errors.push_back(text_id);
    }
    void Finish(int code) override {
        ended = true;
        CQB_VemoPlotterGenericPrint2CutDialog::Finish(code);
    }
    bool ended = false;
    std::vector<int> steps;
    std::vector<unsigned> errors;
};

using Moves = std::vector<std::pair<int, int>>;

class Print2CutWizard : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        rig_ = std::make_unique<CutRig>();
        host_ = std::make_unique<CutHostWorkspace>();
        model_ = std::make_unique<Print2CutMarkedModel>(&rig_->cutter, L"M1");
        marks_ = std::make_unique<PrintedMarks>(&rig_->cutter);
        model_->marks = marks_.get();
        model_->allow_negative = true;
        model_->GetToolDataManager().BuildToolData();
        rig_->cutter.settings = model_.get();
        rig_->model = model_.get();
        marks_->print_at(PrintedMarks::kTopLeft, 1016, 1016);
        marks_->print_at(PrintedMarks::kTopRight, 9144, 1016);
        marks_->print_at(PrintedMarks::kBottomLeft, 1016, 9144);
        marks_->print_at(PrintedMarks::kBottomRight, 9144, 9144);
        rig_->document.orientation = 1;
        page_ = std::make_unique<CQB_VemoPage>(&rig_->document);
        rig_->document.current_page = page_.get();
        ResetCutTransform();
        SetMediaRotation(0, 12, 12);
        device_ = rig_->driver(CutPort::PseudoTerminal);
        ASSERT_TRUE(rig_->pty->ok);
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

    // Runs the wizard; `drive` acts while it is open and may end it. Answers the end code.
    INT_PTR run(const std::function<void(RecordingWizard&)>& drive,
                CQB_VemoCutJobList* jobs = nullptr) {
        wizard_ = std::make_unique<RecordingWizard>(host_.get(), &rig_->document, jobs,
                                                    device_.get(), &record_);
        if (prepare_) {
            prepare_(*wizard_);
        }
        ui_->when_active([this, drive](HWND hwnd) {
            drive(*wizard_);
            if (!wizard_->ended) {
                SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
            }
        });
        return wizard_->DoModal(nullptr, MAKEINTRESOURCEW(MarksWizard::kDialogId), HWND(),
                                MarksWizard::kHelp);
    }
    void next() { SendMessageW(wizard_->GetHwnd(), WM_COMMAND, MarksWizard::kNext, 0); }
    // The laser driven onto a mark, then Next.
    void confirm_at(int x, int y) {
        device_->MoveHeadTo(x, y);
        next();
    }
    Moves moves() { return pen_up_moves(rig_->pty->drain(100)); }
    static MarkPoint sheet(const Print2CutFrame& frame, int x, int y) {
        return tarnix::ui::head_to_sheet(frame, {double(x), double(y)});
    }
    std::wstring next_text() { return window_text(wizard_->NextButton().GetHwnd()); }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<CutRig> rig_;
    std::unique_ptr<CutHostWorkspace> host_;
    std::unique_ptr<Print2CutMarkedModel> model_;
    std::unique_ptr<PrintedMarks> marks_;
    std::unique_ptr<CQB_VemoDeviceHpgl> device_;
    std::unique_ptr<RecordingWizard> wizard_;
    std::unique_ptr<CQB_VemoPage> page_;
    CQB_VemoPrint2CutMarkRecord record_;
    // Runs on the wizard before its window opens (the driver's feature bits, say).
    std::function<void(RecordingWizard&)> prepare_;
};

void expect_point(MarkPoint actual, MarkPoint expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST_F(Print2CutWizard, TypeOneTakesThreeMarksAndAppliesThem) {
    model_->regmark_layout = 1;
    Print2CutFrame frame;
    Moves first_move;
    const INT_PTR code = run([&](RecordingWizard& w) {
        EXPECT_EQ(w.GetStep(), 0);
        EXPECT_TRUE(marks_->IsInUse());
        EXPECT_EQ(window_text(w.MarkLabel(0).GetHwnd()), L"N/A");
        frame = w.Frame();
        next();
        ASSERT_EQ(w.GetStep(), 1);
        EXPECT_EQ(w.GetPad()->padMode, Pad::kModeTarget);
        first_move = moves();
        // Pad moves and the centre button never record a mark.
        w.GetPad()->OnKey(VK_LEFT, 0);
        int x = device_->headX, y = device_->headY;
        w.OnHeadMoved(x, y, Pad::kMoveCentre);
        EXPECT_EQ(w.GetStep(), 1);
        EXPECT_EQ(window_text(w.MarkLabel(0).GetHwnd()), L"N/A");
        confirm_at(1016, 1000);
        EXPECT_EQ(w.GetStep(), 2);
        confirm_at(1100, 9100);
        EXPECT_EQ(w.GetStep(), 4);
        EXPECT_EQ(next_text(), L"Cut");
        EXPECT_EQ(w.GetPad()->padMode, Pad::kModeBlade);
        confirm_at(9150, 9120);
    });
    EXPECT_EQ(code, MarksWizard::kEndCut);
    EXPECT_EQ(wizard_->steps, (std::vector<int>{0, 1, 2, 4}));
    // The first target in the sheet frame, mapped to the head: (8128, 8128).
    ASSERT_FALSE(first_move.empty());
    EXPECT_EQ(first_move.back(), (std::pair<int, int>{8128, 8128}));
    expect_point(record_.measuredTL, sheet(frame, 1016, 1000), "TL");
    expect_point(record_.measuredTR, sheet(frame, 1100, 9100), "TR");
    expect_point(record_.measuredBR, sheet(frame, 9150, 9120), "BR");
    expect_point(record_.measuredBL,
                 {record_.measuredBR.x - (record_.measuredTR.x - record_.measuredTL.x),
                  record_.measuredBR.y - (record_.measuredTR.y - record_.measuredTL.y)},
                 "BL derived");
    expect_point(marks_->GetMeasuredTopRight(), record_.measuredTR, "layout TR");
    expect_point(marks_->GetMeasuredBottomRight(), record_.measuredBR, "layout BR");
    EXPECT_EQ(marks_->computed, 1);
    EXPECT_TRUE(device_->connectionOpen) << "the device stays open for the cut";
}

TEST_F(Print2CutWizard, TypeThirteenStartsBottomRightFromTheOrigin) {
    model_->regmark_layout = 13;
    const INT_PTR code = run([&](RecordingWizard& w) {
        next();
        ASSERT_EQ(w.GetStep(), 4);
        EXPECT_EQ(moves().back(), (std::pair<int, int>{0, 0}));
        EXPECT_EQ(next_text(), L"Next");
        confirm_at(9150, 9120);
        EXPECT_EQ(w.GetStep(), 2);
        confirm_at(1100, 9100);
        EXPECT_EQ(w.GetStep(), 1);
        EXPECT_EQ(next_text(), L"Cut");
        confirm_at(1016, 1000);
    });
    EXPECT_EQ(code, MarksWizard::kEndCut);
    EXPECT_EQ(wizard_->steps, (std::vector<int>{0, 4, 2, 1}));
    expect_point(record_.measuredBL,
                 {record_.measuredBR.x - (record_.measuredTR.x - record_.measuredTL.x),
                  record_.measuredBR.y - (record_.measuredTR.y - record_.measuredTL.y)},
                 "BL derived");
    EXPECT_EQ(marks_->computed, 1);
}

// The expert layout chosen in "Cutter Settings" and saved makes the wizard start bottom right.
TEST_F(Print2CutWizard, TheExpertLayoutSavedInCutterSettingsStartsBottomRight) {
    model_->regmark_layout = 1;
    model_->model_mode = 0x4002;
    TempFolder prefs;
    const CQB_FilePath saved_prefs = GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs];
    prefs.mkdir("Prefs");
    GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs].SetPath(prefs.wat("Prefs"));
    {
        CQB_VemoCutterSettingsDialog settings(nullptr, &rig_->cutter, 0x8, 0);
        ui_->when_active([](HWND hwnd) {
            EXPECT_TRUE(tarnix::ui::choose_dialog_entry(hwnd, 1825, 1));
            SendMessageW(hwnd, WM_COMMAND, CQB_VemoCutterSettingsDialog::kSave, 0);
        });
        EXPECT_EQ(settings.DoModal(nullptr, MAKEINTRESOURCEW(589), HWND(),
                                   CQB_VemoCutterSettingsDialog::kLogNumber),
                  CQB_VemoCutterSettingsDialog::kSaved);
    }
    GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs] = saved_prefs;
    EXPECT_EQ(model_->regmark_layout, 13);
    const INT_PTR code = run([&](RecordingWizard& w) {
        next();
        EXPECT_EQ(w.GetStep(), 4);
    });
    EXPECT_EQ(code, MarksWizard::kEndCancelled);
    ASSERT_GE(wizard_->steps.size(), 2u);
    EXPECT_EQ(wizard_->steps[1], 4);
}

TEST_F(Print2CutWizard, TypeTwoFinishesAtBottomRightWithTheTopRightDerived) {
    model_->regmark_layout = 2;
    const INT_PTR code = run([&](RecordingWizard& w) {
        next();
        confirm_at(1016, 1000);
        EXPECT_EQ(w.GetStep(), 3);
        confirm_at(9100, 1050);
        EXPECT_EQ(w.GetStep(), 4);
        confirm_at(9150, 9120);
    });
    EXPECT_EQ(code, MarksWizard::kEndCut);
    EXPECT_EQ(wizard_->steps, (std::vector<int>{0, 1, 3, 4}));
    expect_point(record_.measuredTR,
                 {record_.measuredTL.x + (record_.measuredBR.x - record_.measuredBL.x),
                  record_.measuredTL.y + (record_.measuredBR.y - record_.measuredBL.y)},
                 "TR derived");
    expect_point(marks_->GetMeasuredBottomLeft(), record_.measuredBL, "layout BL");
    EXPECT_EQ(marks_->computed, 1);
}

TEST_F(Print2CutWizard, FourCornerModeTakesEveryCorner) {
    model_->regmark_layout = 1;
    page_->regmark_kind = 2;
    const INT_PTR code = run([&](RecordingWizard& w) {
        next();
        confirm_at(1016, 1000);
        confirm_at(1100, 9100);
        EXPECT_EQ(w.GetStep(), 4);
        confirm_at(9150, 9120);
        EXPECT_EQ(w.GetStep(), 3);
        EXPECT_EQ(marks_->computed, 0);
        confirm_at(9100, 1050);
    });
    EXPECT_EQ(code, MarksWizard::kEndCut);
    EXPECT_EQ(wizard_->steps, (std::vector<int>{0, 1, 2, 4, 3}));
    EXPECT_EQ(marks_->computed, 1);
    expect_point(marks_->GetMeasuredBottomLeft(), record_.measuredBL, "layout BL");
    expect_point(marks_->GetMeasuredTopRight(), record_.measuredTR, "layout TR");
}

TEST_F(Print2CutWizard, TheOtherOrientationStoresIntoTheTurnedCorners) {
    model_->regmark_layout = 1;
    rig_->document.orientation = 0;
    Print2CutFrame frame;
    Moves first_move;
    run([&](RecordingWizard& w) {
        frame = w.Frame();
        next();
        first_move = moves();
        confirm_at(1016, 1000);
        confirm_at(1100, 9100);
    });
    expect_point(record_.measuredBL, sheet(frame, 1016, 1000), "TL step");
    expect_point(record_.measuredTL, sheet(frame, 1100, 9100), "TR step");
    // The second column's first target: (X(S·Mw) − (TR.x − BL.x), BL.y − TL.y).
    const MarkPoint target{12192.0 - 8128, 8128};
    const MarkPoint head = tarnix::ui::sheet_to_head(frame, target);
    ASSERT_FALSE(first_move.empty());
    EXPECT_EQ(first_move.back(), (std::pair<int, int>{int(head.x), int(head.y)}));
}

TEST_F(Print2CutWizard, StoredMarksAreUsedAgainFromTheLastStep) {
    model_->regmark_layout = 1;
    record_.reuse = 1;
    record_.measuredTL = {1016, 1016};
    record_.measuredTR = {9144, 1030};
    record_.measuredBR = {9100, 9144};
    const INT_PTR code = run([&](RecordingWizard& w) {
        EXPECT_EQ(w.GetStep(), 4);
        EXPECT_EQ(next_text(), L"Cut");
        EXPECT_EQ(window_text(w.MarkLabel(0).GetHwnd()), L"1.00, 1.00");
        EXPECT_EQ(window_text(w.MarkLabel(1).GetHwnd()), L"9.00, 1.01");
        EXPECT_EQ(window_text(w.MarkLabel(2).GetHwnd()), L"8.96, 9.00");
        // The head goes to the stored mark through the frame.
        const MarkPoint head = tarnix::ui::sheet_to_head(w.Frame(), {9100, 9144});
        EXPECT_EQ(moves().back(), (std::pair<int, int>{int(head.x), int(head.y)}));
        confirm_at(3048, 3000);
    });
    EXPECT_EQ(code, MarksWizard::kEndCut);
    EXPECT_TRUE(wizard_->steps.empty());
    EXPECT_EQ(marks_->computed, 1);
}

TEST_F(Print2CutWizard, CancelAndCalibrateCloseTheDevice) {
    model_->regmark_layout = 1;
    const INT_PTR cancelled = run([&](RecordingWizard& w) {
        next();
        ASSERT_TRUE(w.IsCutterOpen());
        moves();
        SendMessageW(w.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(cancelled, MarksWizard::kEndCancelled);
    EXPECT_EQ(moves(), (Moves{{0, 0}})) << "the job ends with the head back home";
    EXPECT_FALSE(marks_->IsInUse());
    EXPECT_FALSE(device_->connectionOpen);

    const INT_PTR calibrate = run([&](RecordingWizard& w) {
        next();
        SendMessageW(w.GetHwnd(), WM_COMMAND, MarksWizard::kCalibrateLaser, 0);
    });
    EXPECT_EQ(calibrate, MarksWizard::kEndCalibrate);
    EXPECT_FALSE(device_->connectionOpen);
}

TEST_F(Print2CutWizard, ADeviceThatDoesNotOpenIsReportedAtTheIntro) {
    rig_->wire.present = false;
    device_ = rig_->driver(CutPort::Recording);
    run([&](RecordingWizard& w) {
        next();
        EXPECT_EQ(w.GetStep(), 0);
    });
    ASSERT_EQ(host_->device_reports.size(), 1u);
    EXPECT_EQ(host_->device_reports[0].maker, rig_->cutter.GetMakerId());
    EXPECT_EQ(host_->device_reports[0].status, tarnix::cutting::kCutCutterNotFound);
}

TEST_F(Print2CutWizard, MarksTooCloseTogetherAreRefused) {
    model_->regmark_layout = 1;
    run([&](RecordingWizard& w) {
        next();
        confirm_at(1016, 1000);
        confirm_at(1100, 9100);
        // 0.05 in from the top-right mark.
        confirm_at(1151, 9100);
        EXPECT_EQ(w.GetStep(), 4);
    });
    EXPECT_EQ(wizard_->errors, (std::vector<unsigned>{MarksWizard::kMarksFailedText}));
    EXPECT_EQ(marks_->computed, 0);
}

TEST_F(Print2CutWizard, NothingToCutKeepsTheWizardOnItsStep) {
    model_->regmark_layout = 1;
    CQB_VemoCutJobList empty;
    run(
        [&](RecordingWizard& w) {
            next();
            confirm_at(1016, 1000);
            confirm_at(1100, 9100);
            w.errors.clear();
            confirm_at(9150, 9120);
            EXPECT_EQ(w.GetStep(), 4);
        },
        &empty);
    EXPECT_EQ(wizard_->errors, (std::vector<unsigned>{MarksWizard::kNoShapesText}));
    EXPECT_EQ(marks_->computed, 0);
}

// The alignment the layout computes from the confirmed marks against OpenCV's transform of the
// printed marks onto the measured ones (affine for three marks, perspective for four-corner
// mode): ten design points agree within one device unit.
TEST_F(Print2CutWizard, TheAppliedAlignmentMatchesOpenCvsTransform) {
    model_->regmark_layout = 1;
    // In the order the wizard asks for them in four-corner mode: TL, TR, BR, BL.
    const MarkPoint printed[4] = {{1016, 1016}, {9144, 1016}, {9144, 9144}, {1016, 9144}};
    // Turned by 1.5 degrees about the marks' centre, scaled 1.01 across and 0.995 along, shifted.
    const double turn = 1.5 * std::numbers::pi / 180;
    const MarkPoint centre{5080, 5080};
    auto measured_of = [&](MarkPoint p) {
        const double u = (p.x - centre.x) * 1.01;
        const double v = (p.y - centre.y) * 0.995;
        return MarkPoint{u * std::cos(turn) - v * std::sin(turn) + centre.x + 40,
                         u * std::sin(turn) + v * std::cos(turn) + centre.y - 25};
    };
    for (const bool four : {false, true}) {
        page_->regmark_kind = four ? 2 : 0;
        record_ = CQB_VemoPrint2CutMarkRecord();
        marks_->computed = 0;
        const int count = four ? 4 : 3;
        run([&](RecordingWizard& w) {
            const Print2CutFrame frame = w.Frame();
            next();
            for (int i = 0; i < count; ++i) {
                const MarkPoint head = tarnix::ui::sheet_to_head(frame, measured_of(printed[i]));
                confirm_at(static_cast<int>(std::lround(head.x)),
                           static_cast<int>(std::lround(head.y)));
            }
        });
        ASSERT_TRUE(wizard_->ended) << four;
        ASSERT_EQ(marks_->computed, 1) << four;
        const MarkPoint measured[4] = {record_.measuredTL, record_.measuredTR, record_.measuredBR,
                                       record_.measuredBL};
        std::vector<cv::Point2f> from, to;
        for (int i = 0; i < count; ++i) {
            from.emplace_back(float(printed[i].x), float(printed[i].y));
            to.emplace_back(float(measured[i].x), float(measured[i].y));
        }
        const cv::Mat m =
            four ? cv::getPerspectiveTransform(from, to) : cv::getAffineTransform(from, to);
        for (int i = 0; i < 10; ++i) {
            // Design points in internal units (96 an inch) spread over the marks' frame.
            const double x = 96.0 * (1.2 + 0.73 * i);
            const double y = 96.0 * (8.7 - 0.61 * i);
            double dx = 0, dy = 0;
            rig_->cutter.MapToDevice(x, y, &dx, &dy);
            const double px = x / 96.0 * 1016, py = y / 96.0 * 1016;
            const double w = four ? m.at<double>(2, 0) * px + m.at<double>(2, 1) * py +
                                        m.at<double>(2, 2)
                                  : 1.0;
            const double ex =
                (m.at<double>(0, 0) * px + m.at<double>(0, 1) * py + m.at<double>(0, 2)) / w;
            const double ey =
                (m.at<double>(1, 0) * px + m.at<double>(1, 1) * py + m.at<double>(1, 2)) / w;
            EXPECT_NEAR(dx, ex, 1.0) << four << " " << i;
            EXPECT_NEAR(dy, ey, 1.0) << four << " " << i;
        }
    }
}

TEST_F(Print2CutWizard, TheSoftwareSpeedBoxFollowsTheModelAndIsStoredOnValidation) {
    for (const bool feature : {false, true}) {
        SCOPED_TRACE(feature);
        model_->use_software_speed = true;
        prepare_ = [feature](RecordingWizard& w) {
            if (feature) {
                w.feature_word1 |= MarksWizard::kSoftwareSpeedFeature;
            }
        };
        const INT_PTR code = run([&](RecordingWizard& w) {
            const HWND box = w.SoftwareSpeedBox().GetHwnd();
            if (!feature) {
                EXPECT_FALSE(box != nullptr && IsWindowVisible(box));
                return;
            }
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(IsWindowVisible(box));
            EXPECT_TRUE(w.SoftwareSpeedBox().GetCheck());
            EXPECT_TRUE(IsWindowEnabled(w.SpeedSlider().GetHwnd()));
            SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessageW(w.GetHwnd(), WM_COMMAND, MarksWizard::kSoftwareSpeedForce, 0);
            EXPECT_FALSE(IsWindowEnabled(w.SpeedSlider().GetHwnd()));
            EXPECT_FALSE(IsWindowEnabled(w.ForceSlider().GetHwnd()));
            // Calibrate runs the validation, which stores the box.
            SendMessageW(w.GetHwnd(), WM_COMMAND, MarksWizard::kCalibrateLaser, 0);
        });
        EXPECT_EQ(code, feature ? MarksWizard::kEndCalibrate : MarksWizard::kEndCancelled);
        EXPECT_EQ(model_->use_software_speed, !feature);
    }
}

TEST_F(Print2CutWizard, AppliedPresetValuesGoStraightToTheSlidersAndLabels) {
    run([&](RecordingWizard& w) {
        const std::int32_t speed = w.speed_maximum, force = w.force_maximum;
        CQB_VemoCutMaterialPreset preset(L"Card", speed, force, 0);
        w.ApplyPresetValues(&preset);
        CQB_WString speed_text, force_text;
        rig_->cutter.FormatSpeed(speed, speed_text);
        rig_->cutter.FormatForce(force, force_text);
        EXPECT_EQ(window_text(w.SpeedValue().GetHwnd()), std::wstring(speed_text.c_str()));
        EXPECT_EQ(window_text(w.ForceValue().GetHwnd()), std::wstring(force_text.c_str()));
        EXPECT_EQ(w.SpeedSlider().GetPos(), speed);
        EXPECT_EQ(w.ForceSlider().GetPos(), force);
    });
}

// The library data folder of the test, with or without the marker that keeps the camera off.
class DataFolder {
public:
    explicit DataFolder(bool camera_disabled) : folders_(FindAppFolders(0)) {
        saved_ = folders_->paths[CQB_VemoAppFolders::kData].GetPath();
        folders_->paths[CQB_VemoAppFolders::kData].SetPath(temp_.wpath());
        if (camera_disabled) {
            std::ofstream(temp_.at("camera_disable.txt")) << "1";
        }
    }
    ~DataFolder() { folders_->paths[CQB_VemoAppFolders::kData].SetPath(saved_); }
    const TempFolder& temp() const { return temp_; }

private:
    TempFolder temp_;
    CQB_VemoAppFolders* folders_;
    std::wstring saved_;
};

TEST_F(Print2CutWizard, TheCameraControlFollowsTheMarkerFileAndTheModel) {
    GetAppFolders();
    ASSERT_NE(FindAppFolders(0), nullptr);
    struct Case {
        bool disabled;
        bool has_camera;
        bool made;
        bool shown;
    };
    for (const Case c : {Case{true, true, false, false}, Case{false, false, true, false},
                         Case{false, true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.disabled << c.has_camera);
        DataFolder data(c.disabled);
        model_->has_camera = c.has_camera;
        model_->camera_name = L"Cutter Camera";
        bool made = false;
        prepare_ = [&](RecordingWizard& w) {
            made = w.GetCamera() != nullptr;
            if (made) {
                // No video devices here: the wizard carries on without a picture.
                w.GetCamera()->device_folder = data.temp().at("");
            }
        };
        const INT_PTR code = run([&](RecordingWizard& w) {
            CQB_VemoControlHpglPrint2CutCamera* camera = w.GetCamera();
            EXPECT_EQ(camera != nullptr, c.shown);
            if (camera != nullptr) {
                EXPECT_TRUE(IsWindowVisible(camera->GetHwnd()));
                EXPECT_FALSE(camera->Camera().IsRunning());
            }
            next();
            EXPECT_EQ(w.GetStep(), 1);
        });
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(code, MarksWizard::kEndCancelled);
    }
}

TEST_F(Print2CutWizard, TheCameraControlShowsAStillCamerasPicture) {
    GetAppFolders();
    ASSERT_NE(FindAppFolders(0), nullptr);
    const cv::Mat still =
        cv::imread(std::string(TARNIX_SOURCE_DIR) + "/tests/data/scan/mat_still.png");
    ASSERT_EQ(still.size(), cv::Size(64, 48));
    CQB_WebCamera::Frame picture;
    picture.width = still.cols;
    picture.height = still.rows;
    for (int y = 0; y < still.rows; ++y) {
        for (int x = 0; x < still.cols; ++x) {
            const cv::Vec3b bgr = still.at<cv::Vec3b>(y, x);
            picture.pixels.push_back(std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 |
                                     bgr[0]);
        }
    }
    ASSERT_TRUE(CQB_WebCamera::AddStillSource(L"Mat still", picture));
    DataFolder data(false);
    // Listed after the (here absent) devices, and taken whole by a camera of its own.
    EXPECT_EQ(CQB_WebCamera::ListDeviceNames(data.temp().at("")),
              std::vector<std::wstring>{L"Mat still"});
    {
        CQB_WebCamera direct;
        ASSERT_TRUE(direct.SelectDeviceByName(L"Mat", data.temp().at("")));
        ASSERT_TRUE(direct.BuildGraph() && direct.RenderPreview() && direct.Run());
        CQB_WebCamera::Frame frame;
        ASSERT_TRUE(direct.GrabFrame(frame));
        EXPECT_EQ(frame.width, 64);
        EXPECT_EQ(frame.height, 48);
        EXPECT_EQ(frame.pixels, picture.pixels);
    }
    model_->has_camera = true;
    model_->camera_name = L"Mat";
    prepare_ = [&](RecordingWizard& w) {
        ASSERT_NE(w.GetCamera(), nullptr);
        w.GetCamera()->device_folder = data.temp().at("");
    };
    run([&](RecordingWizard& w) {
        CQB_VemoControlHpglPrint2CutCamera* camera = w.GetCamera();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->Camera().IsRunning());
        // One frame tick: the still arrives once and is drawn over the whole control.
        SendMessageW(camera->GetHwnd(), WM_TIMER, CQB_VemoControlHpglPrint2CutCamera::kFrameTimerId,
                     0);
        cairo_surface_t* target = cairo_get_target(camera->Buffer().Cairo());
        cairo_surface_flush(target);
        const int width = cairo_image_surface_get_width(target);
        const int height = cairo_image_surface_get_height(target);
        const int stride = cairo_image_surface_get_stride(target);
        const unsigned char* bytes = cairo_image_surface_get_data(target);
        ASSERT_GT(width, 8);
        ASSERT_GT(height, 8);
        // The middle of each quarter, in the control and in the still.
        for (const auto& [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
            const int x = static_cast<int>(width * fx), y = static_cast<int>(height * fy);
            const cv::Vec3b want = still.at<cv::Vec3b>(int(48 * fy), int(64 * fx));
            const unsigned char* got = bytes + std::size_t(y) * stride + std::size_t(x) * 4;
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_NEAR(got[ch], want[ch], 6) << fx << "," << fy << " channel " << ch;
            }
        }
        next();
    });
    CQB_WebCamera::RemoveStillSources();
}

TEST(Print2CutCamera, NodesThatAreNoCaptureDevicesAreNotListed) {
    TempFolder folder;
    for (const char* leaf : {"video0", "video12", "videox", "media0"}) {
        std::ofstream(folder.at(leaf)) << "not a device";
    }
    EXPECT_TRUE(CQB_WebCamera::ListDeviceNames(folder.at("")).empty());
    CQB_WebCamera camera;
    EXPECT_FALSE(camera.SelectDeviceByName(L"", folder.at("")));
    EXPECT_FALSE(camera.BuildGraph());
    EXPECT_FALSE(camera.RenderPreview());
    EXPECT_FALSE(camera.Run());
    EXPECT_TRUE(camera.Stop());
    CQB_WebCamera::Frame frame;
    EXPECT_FALSE(camera.GrabFrame(frame));
}

}  // namespace
