// The per-job window run from its resource through the UI harness: the texts it shows for a job,
// the answers and what they write into the job and the model settings, the read-only jobs, the
// zoom buttons and the resize layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/fills/pen.h"
#include "document/objects/shape_object.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/cutting/jobs/job_fixtures.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/cut_document.h"
#include "tests/support/no_cutter_picture.h"
#include "tests/support/test_cutter.h"
#include "tests/ui/inch_units.h"
#include "ui/cutting/dialogs/cut_color_job_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Block = CQB_VemoCutSettingsMaterialControls4;
using ColorJobDialog = CQB_VemoCutColorJobDialog4;
using J = CQB_VemoCutJob;

std::unique_ptr<CQB_VemoObjectShape> color_job_square(double left, double top, double side) {
    auto shape = stroked_shape(cut_colour(1, 0, 0));
    shape->path_list.AddRectangle(left * kInchUnits, top * kInchUnits, (left + side) * kInchUnits,
                                  (top + side) * kInchUnits);
    shape->UpdateBoundsFromPaths();
    return shape;
}

RECT window_rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

class CutColorJobDialogTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        document_.mat_width = 12000;
        document_.mat_height = 12000;
        document_.orientation = CQB_VemoDocument::kVertical;
        document_.units = CQB_VemoDocument::kInches;
        model_ = active_.cutter.test_model();
        model_->tool_count = 1;
        model_->feature_mask = Block::kSpeedRow | Block::kForceRow | Block::kMaterialPresets;
        model_->GetToolDataManager().BuildToolData();
        model_->GetCutToolData(0)->speed = 5;
        model_->GetCutToolData(0)->pressure = 6;
        device_ = std::make_unique<RecordingDevice>(&active_.cutter);
        jobs_.cutter = &active_.cutter;
    }

    J& add_job(const wchar_t* name, std::uint32_t flags, double left = 1) {
        auto job = std::make_unique<J>(J::kToolCut);
        shapes_.push_back(color_job_square(left, 1, 1));
        job->objects.push_back(shapes_.back().get());
        job->name.Set(name);
        job->flags = flags;
        job->tool_data.speed = 5;
        job->tool_data.pressure = 6;
        job->second_tool_data.speed = 5;
        jobs_.AddJob(std::move(job));
        return *jobs_.jobs.back();
    }

    // Opens the window for the job at the index, runs `act` while it is active and answers the
    // end code (`act` ends it, else Skip Job does).
    int run(std::int32_t index, const std::function<void(ColorJobDialog&, HWND)>& act) {
        ColorJobDialog dialog(&document_, device_.get(), &jobs_, index, model_);
        ui_.when_active([&](HWND hwnd) {
            act(dialog, hwnd);
            if (IsWindow(hwnd) && dialog.EndCode() == 0) {
                SendMessageW(hwnd, WM_COMMAND, ColorJobDialog::kSkip, 0);
            }
        });
        return static_cast<int>(dialog.DoModal(nullptr, MAKEINTRESOURCEW(ColorJobDialog::kResource),
                                               HWND(), ColorJobDialog::kResource));
    }

    static void set_speed(ColorJobDialog& dialog, int speed) {
        dialog.SpeedSlider().SetPos(speed);
        dialog.OnSliderMoved(dialog.SpeedSlider().GetHwnd());
    }

    NoCutterPicture no_picture_;
    ActiveCutter active_;
    TestModelSettings* model_ = nullptr;
    CQB_VemoDocument document_;
    std::unique_ptr<CQB_VemoDevice> device_;
    CQB_VemoCutJobList jobs_;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> shapes_;
};

TEST_F(CutColorJobDialogTest, ShowsTheJobsPlaceNamePenAndColour) {
    add_job(L"Red", J::kColorJob);
    add_job(L"", 0);
    J& drawn = add_job(L"Pen", J::kColorJob);
    drawn.pen = std::make_unique<CQB_VemoPen>();
    drawn.pen->name.Set(L"Red");
    drawn.pen->set_name.Set(L"Basic");

    struct Seen {
        std::wstring counter, name, button, pen;
        bool color_label = false, thumbnail = false, pen_shown = false;
    };
    auto look = [&](std::int32_t index) {
        Seen seen;
        run(index, [&](ColorJobDialog& d, HWND) {
            seen = {text_of(d.GetCounter().GetHwnd()), text_of(d.GetName().GetHwnd()),
                    text_of(d.GetCutButton().GetHwnd()), text_of(d.GetPenText().GetHwnd()),
                    IsWindowVisible(d.GetCutColorLabel().GetHwnd()) != FALSE,
                    IsWindowVisible(d.GetThumbnail().GetHwnd()) != FALSE,
                    IsWindowVisible(d.GetPenText().GetHwnd()) != FALSE};
        });
        return seen;
    };
    const Seen first = look(0);
    EXPECT_EQ(first.counter, L"Job (1 of 3):");
    EXPECT_EQ(first.name, L"Red");
    EXPECT_EQ(first.button, L"Cut");
    EXPECT_TRUE(first.color_label);
    EXPECT_TRUE(first.thumbnail);
    EXPECT_FALSE(first.pen_shown);

    const Seen standard = look(1);
    EXPECT_EQ(standard.counter, L"Job (2 of 3):");
    EXPECT_EQ(standard.name, L"<Default>");
    EXPECT_FALSE(standard.color_label) << "neither colour nor material";
    EXPECT_FALSE(standard.thumbnail);

    const Seen pen = look(2);
    EXPECT_EQ(pen.pen, L"Red / Basic");
    EXPECT_EQ(pen.button, L"Draw");
    EXPECT_TRUE(pen.pen_shown);
    drawn.pen->set_name.Set(L"");
    EXPECT_EQ(look(2).pen, L"Red");
}

TEST_F(CutColorJobDialogTest, CutWritesTheValuesIntoTheColourJobOnly) {
    J& job = add_job(L"Red", J::kColorJob);
    add_job(L"Blue", J::kColorJob);
    EXPECT_EQ(run(0,
                  [&](ColorJobDialog& d, HWND hwnd) {
                      set_speed(d, 9);
                      SendMessageW(hwnd, WM_COMMAND, ColorJobDialog::kCut, 0);
                  }),
              ColorJobDialog::kCut);
    EXPECT_EQ(job.tool_data.speed, 9);
    EXPECT_EQ(model_->GetCutToolData(0)->speed, 5) << "the model's own record stays";

    for (const int answer : {ColorJobDialog::kSkip, ColorJobDialog::kStop}) {
        EXPECT_EQ(run(1,
                      [&](ColorJobDialog& d, HWND hwnd) {
                          set_speed(d, 3);
                          SendMessageW(hwnd, WM_COMMAND, static_cast<WPARAM>(answer), 0);
                      }),
                  answer);
        EXPECT_EQ(jobs_.jobs[1]->tool_data.speed, 5);
    }
    EXPECT_EQ(model_->GetCutToolData(0)->speed, 5);
}

TEST_F(CutColorJobDialogTest, EscapeAndTheCloseBoxStopTheCut) {
    add_job(L"Red", J::kColorJob);
    EXPECT_EQ(
        run(0, [](ColorJobDialog&, HWND hwnd) { SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0); }),
        ColorJobDialog::kStop);
    EXPECT_EQ(run(0, [](ColorJobDialog&, HWND hwnd) { SendMessageW(hwnd, WM_CLOSE, 0, 0); }),
              ColorJobDialog::kStop);
}

TEST_F(CutColorJobDialogTest, FixedJobsShowTheirValuesReadOnlyAndKeepThem) {
    for (const std::uint32_t flag : {0x2u, 0x4u, 0x8u}) {
        jobs_.jobs.clear();
        J& job = add_job(L"Fixed", flag);
        bool slider_enabled = true;
        bool presets_enabled = true;
        EXPECT_EQ(run(0,
                      [&](ColorJobDialog& d, HWND hwnd) {
                          slider_enabled = IsWindowEnabled(d.SpeedSlider().GetHwnd()) != FALSE;
                          presets_enabled = IsWindowEnabled(d.PresetList().GetHwnd()) != FALSE;
                          set_speed(d, 9);
                          SendMessageW(hwnd, WM_COMMAND, ColorJobDialog::kCut, 0);
                      }),
                  ColorJobDialog::kCut);
        EXPECT_FALSE(slider_enabled) << flag;
        EXPECT_FALSE(presets_enabled) << flag;
        EXPECT_EQ(job.tool_data.speed, 5) << flag;
    }
}

TEST_F(CutColorJobDialogTest, AMaterialJobShowsItsPresetAndPutsTheModelsBack) {
    CQB_VemoCutMaterialPreset* wood = active_.add_preset(L"Wood", 10, 20);
    CQB_VemoCutMaterialPresetManager* presets = model_->GetMaterialPresetManager();
    std::int32_t before = -1;
    presets->GetCurrent(&before);
    ASSERT_NE(presets->IndexOf(wood), before);
    CQB_VemoCutMaterialPreset probe(L"Wood", 10, 20, CQB_VemoCutMaterialPreset::kKindCut);
    J& job = add_job(L"Wood", J::kMaterialJob);
    job.objects[0]->SetMaterialPreset(&probe);

    for (const int answer : {ColorJobDialog::kCut, ColorJobDialog::kSkip, ColorJobDialog::kStop}) {
        std::int32_t shown = -1;
        bool restores = false;
        EXPECT_EQ(run(0,
                      [&](ColorJobDialog& d, HWND hwnd) {
                          presets->GetCurrent(&shown);
                          restores = d.RestoresOnClose();
                          SendMessageW(hwnd, WM_COMMAND, static_cast<WPARAM>(answer), 0);
                      }),
                  answer);
        EXPECT_EQ(shown, presets->IndexOf(wood)) << answer;
        EXPECT_TRUE(restores);
        std::int32_t after = -1;
        presets->GetCurrent(&after);
        EXPECT_EQ(after, before) << answer;
        EXPECT_EQ(job.tool_data.speed, 5) << "nothing is written into a material job";
    }

    // An object without a preset leaves the model's preset alone and nothing to restore.
    shapes_.push_back(color_job_square(3, 1, 1));
    job.objects.push_back(shapes_.back().get());
    bool restores = true;
    run(0, [&](ColorJobDialog& d, HWND) { restores = d.RestoresOnClose(); });
    EXPECT_FALSE(restores);
}

TEST_F(CutColorJobDialogTest, ZoomOutStopsAtATenth) {
    add_job(L"Red", J::kColorJob);
    std::vector<double> zooms;
    run(0, [&](ColorJobDialog& d, HWND hwnd) {
        d.GetPreview().zoom = 0.15;
        for (int i = 0; i < 2; ++i) {
            SendMessageW(hwnd, WM_COMMAND, ColorJobDialog::kZoomOut, 0);
            zooms.push_back(d.GetPreview().zoom);
        }
        SendMessageW(hwnd, WM_COMMAND, ColorJobDialog::kZoomIn, 0);
        zooms.push_back(d.GetPreview().zoom);
    });
    ASSERT_EQ(zooms.size(), 3u);
    EXPECT_NEAR(zooms[0], 0.1, 1e-9);
    EXPECT_NEAR(zooms[1], 0.1, 1e-9);
    EXPECT_NEAR(zooms[2], 0.2, 1e-9);
}

TEST_F(CutColorJobDialogTest, ZoomToTheJobScrollsToWhereThePreviewDrawsIt) {
    // Maker 3 cuts from corner 3: with cut mode "origin" the design is drawn at the far edge.
    active_.cutter.SetMakerId(3);
    add_job(L"Red", J::kColorJob, 1);
    for (const auto mode : {CQB_VemoCutterSettings::kCutModeOrigin,
                            CQB_VemoCutterSettings::kCutModeWysiwyg}) {
        model_->cut_mode = CQB_VemoCutterSettings::CUTMODE_TYPE(mode);
        int scroll_x = 0;
        double expected = 0;
        double zoom = 0;
        run(0, [&](ColorJobDialog& d, HWND hwnd) {
            SendMessageW(hwnd, WM_COMMAND, ColorJobDialog::kZoomToJob, 0);
            CQB_VemoControlCutPreview& preview = d.GetPreview();
            int y = 0;
            d.GetScrollView().GetScrollPos(&scroll_x, &y);
            zoom = preview.zoom;
            expected = (kInchUnits * preview.lead_in_x + preview.PlacedBox().left) * zoom;
        });
        EXPECT_GT(zoom, 1.0) << "fitted to the inch-wide job";
        EXPECT_NEAR(scroll_x, expected, 2.0) << mode;
        if (mode == CQB_VemoCutterSettings::kCutModeOrigin) {
            EXPECT_GT(scroll_x, 10 * kInchUnits * zoom) << "at the far edge, not at 1 inch";
        }
    }
}

TEST_F(CutColorJobDialogTest, ResizingGrowsThePreviewAndMovesTheViewButtons) {
    add_job(L"Red", J::kColorJob);
    RECT preview_before{}, preview_after{}, button_before{}, button_after{};
    run(0, [&](ColorJobDialog& d, HWND hwnd) {
        preview_before = window_rect(d.GetPreview().GetHwnd());
        button_before = window_rect(d.GetViewButton(ColorJobDialog::kZoomToMat).GetHwnd());
        const RECT outer = window_rect(hwnd);
        SetWindowPos(hwnd, HWND(), 0, 0, outer.right - outer.left + 100,
                     outer.bottom - outer.top + 50, SWP_NOMOVE | SWP_NOZORDER);
        preview_after = window_rect(d.GetPreview().GetHwnd());
        button_after = window_rect(d.GetViewButton(ColorJobDialog::kZoomToMat).GetHwnd());
    });
    EXPECT_EQ(preview_after.right - preview_after.left, preview_before.right - preview_before.left + 100);
    EXPECT_EQ(preview_after.bottom - preview_after.top, preview_before.bottom - preview_before.top + 50);
    EXPECT_EQ(button_after.left - button_before.left, 100);
    EXPECT_EQ(button_after.top - button_before.top, 50);
}

}  // namespace
}  // namespace tarnix::test
