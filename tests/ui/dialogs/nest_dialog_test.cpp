// Nest run from Effects > Nest on the main window: the settings' corrections, the preview run
// on the worker behind its progress window (Cancel there stops it), the error for parts left,
// and OK applying the previewed layout, or nesting again after a change, as one "Nest" step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "framework/dialogs/progress_window.h"
#include "framework/dialogs/worker_thread.h"
#include "operations/nesting/nest_instance.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/operations/operation_helpers.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/fx_dialog_test.h"
#include "ui/dialogs/effects/nest_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Nest = CQB_VemoFxDialog_Nest;

constexpr int kNestCommand = 33579;
constexpr double kNestInch = 96;

struct NestBox {
    double x1, y1, x2, y2;
};

class NestDialogTest : public FxDialogTest {
protected:
    void add_squares(int count, double side_inches) {
        for (int i = 0; i < count; ++i) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            const double x = i * (side_inches + 0.5) * kNestInch;
            shape->path_list.AddRectangle(x, 0, x + side_inches * kNestInch,
                                          side_inches * kNestInch);
            shape->RefreshGeometry(0);
            ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        }
    }
    std::vector<NestBox> boxes() {
        std::vector<NestBox> out;
        for (const auto& child : root().children) {
            const auto& b = child->GetBounds();
            out.push_back({b.x1, b.y1, b.x2, b.y2});
        }
        return out;
    }
    static std::vector<NestBox> preview_boxes(HWND dialog) {
        std::vector<NestBox> out;
        for (CQB_VemoObject* shape : dialog_of<Nest>(dialog)->Preview().Objects()) {
            const auto& b = shape->GetBounds();
            out.push_back({b.x1, b.y1, b.x2, b.y2});
        }
        return out;
    }
    // The least gap between any two boxes (negative where they overlap), internal units.
    static double least_gap(const std::vector<NestBox>& all) {
        double least = 1e9;
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const NestBox& a = all[i];
                const NestBox& b = all[j];
                const double gap_x = std::max(a.x1 - b.x2, b.x1 - a.x2);
                const double gap_y = std::max(a.y1 - b.y2, b.y1 - a.y2);
                least = std::min(least, std::max(gap_x, gap_y));
            }
        }
        return least;
    }
    // Not the nest dialog nor a progress window: a box with the message boxes' text item.
    static bool is_message_box(HWND window) {
        CQB_Dialog* dialog = window ? CQB_Dialog::FromHandle(window) : nullptr;
        return window && GetDlgItem(window, 0xFFFF) && !dynamic_cast<Nest*>(dialog) &&
               !dynamic_cast<CQB_PleaseWaitDialog*>(dialog);
    }
    // At each idle moment, in whatever loop is waiting (the progress window's, an error box's,
    // the dialog's): answers a new message box with OK, keeping its text, and runs `step` once
    // `ready` holds.
    void when_ready(std::function<bool()> ready, std::function<void()> step) {
        ui_.when_idle([this, ready, step] {
            const HWND active = GetActiveWindow();
            if (is_message_box(active) && !answered_.count(active.value)) {
                answered_.insert(active.value);
                boxes_.push_back(message_box_text(active));
                ui_.click(GetDlgItem(active, IDOK));
            }
            if (ready()) {
                step();
            } else {
                when_ready(ready, step);
            }
        });
    }
    // The dialog back in front with its run ended.
    std::function<bool()> settled(HWND dialog, int runs) {
        return [dialog, runs] {
            Nest* d = dialog_of<Nest>(dialog);
            return d && d->RunsDone() >= runs && GetActiveWindow() == dialog &&
                   IsWindowEnabled(dialog);
        };
    }
    void press(HWND dialog, int item) { ui_.click(GetDlgItem(dialog, item)); }
    // The instance's pieces as shapes on the page, side by side along x, `gap` apart.
    void add_instance(const std::string& path, double scale, double gap) {
        std::ifstream in(path);
        ASSERT_TRUE(in) << "cannot read " << path;
        std::stringstream text;
        text << in.rdbuf();
        tarnix::operations::NestInstance instance;
        std::string error;
        ASSERT_TRUE(tarnix::operations::read_nest_instance(text.str(), &instance, &error)) << error;
        tarnix::operations::scale_nest_instance(&instance, scale);
        double x = 0;
        for (const auto& type : instance.types) {
            for (int copy = 0; copy < type.quantity; ++copy) {
                auto shape = std::make_unique<CQB_VemoObjectShape>();
                double right = x;
                shape->path_list.MoveTo(x + type.vertices[0].x, type.vertices[0].y, 0);
                for (const auto& v : type.vertices) {
                    shape->path_list.LineTo(x + v.x, v.y);
                    right = std::max(right, x + v.x);
                }
                shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
                shape->RefreshGeometry(0);
                ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
                x = right + gap;
            }
        }
        ASSERT_EQ(root().children.size(), static_cast<std::size_t>(instance.PieceCount()));
    }
    // Effects > Nest on a `width` x `height` inch area with `rotations` turns and no spacing (or
    // the dialog's own spacing), Update Preview, then OK: one "Nest" step, no part left over.
    void nest_through_the_dialog(const wchar_t* width, const wchar_t* height,
                                 const wchar_t* rotations, bool no_spacing) {
        ui_.run_steps({
            [&](HWND dialog) { type_into(dialog, Nest::kAreaWidth, width); },
            [&](HWND dialog) { type_into(dialog, Nest::kAreaHeight, height); },
            [&](HWND dialog) {
                if (rotations != nullptr) {
                    type_into(dialog, Nest::kMaxRotations, rotations);
                }
            },
            [&](HWND dialog) {
                if (no_spacing) {
                    type_into(dialog, Nest::kSpacing, L"0");
                }
            },
            [&](HWND dialog) {
                press(dialog, Nest::kUpdatePreview);
                when_ready(settled(dialog, 1), [this, dialog] { press(dialog, IDOK); });
            },
        });
        command(kNestCommand);
        EXPECT_TRUE(boxes_.empty()) << "every piece placed";
        EXPECT_EQ(history(), std::vector<std::string>{"Nest"});
    }
    // Each piece's outline grown by half of `apart` (grid units): no two share any area, and
    // none stands outside the `width` x `height` inch area.
    void expect_apart_on_the_area(double apart, double width, double height) {
        std::vector<tarnix::operations::IntPolygons> grown;
        const auto grid = [](double inches) {
            return static_cast<ClipperLib::cInt>(
                std::llround(inches * kNestInch * tarnix::operations::kPolygonScale));
        };
        const tarnix::operations::IntPolygons area{
            {{0, 0}, {grid(width), 0}, {grid(width), grid(height)}, {0, grid(height)}}};
        for (const auto& child : root().children) {
            const tarnix::operations::IntPolygons piece = operations_test::polygons_of(child.get());
            ASSERT_FALSE(piece.empty());
            EXPECT_EQ(clipped_area(piece, area, ClipperLib::ctDifference), 0)
                << "a piece stands outside the area";
            ClipperLib::ClipperOffset offset;
            offset.AddPaths(piece, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            tarnix::operations::IntPolygons out;
            offset.Execute(out, apart / 2);
            grown.push_back(std::move(out));
        }
        for (std::size_t i = 0; i < grown.size(); ++i) {
            for (std::size_t j = i + 1; j < grown.size(); ++j) {
                EXPECT_EQ(clipped_area(grown[i], grown[j], ClipperLib::ctIntersection), 0)
                    << i << " and " << j << " nearer than the spacing";
            }
        }
    }
    static double clipped_area(const tarnix::operations::IntPolygons& a,
                               const tarnix::operations::IntPolygons& b,
                               ClipperLib::ClipType type) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(a, ClipperLib::ptSubject, true);
        clipper.AddPaths(b, ClipperLib::ptClip, true);
        tarnix::operations::IntPolygons out;
        clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double area = 0;
        for (const auto& p : out) {
            area += std::abs(ClipperLib::Area(p));
        }
        return area;
    }
    static std::wstring box_text(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }

    // Counts the worker threads started from now on: one per nest run.
    void count_runs() {
        SetThreadStarter([this](std::thread& out, std::function<void()> body) {
            ++workers_started_;
            out = std::thread(std::move(body));
            return true;
        });
    }
    void TearDown() override {
        SetThreadStarter(nullptr);
        FxDialogTest::TearDown();
    }

    std::set<decltype(HWND().value)> answered_;
    std::vector<std::wstring> boxes_;
    int workers_started_ = 0;
};

// Three small squares fit the mat at once: one pass, no error, the three shown; Cancel then
// leaves the page as it was, and the preview lets go of its shapes before they are freed.
TEST_F(NestDialogTest, ShapesThatFitAreLaidOutInOnePassAndCancelKeepsThePage) {
    add_squares(3, 0.5);
    const std::vector<NestBox> before = boxes();
    int passes = -1, shown = -1, errors = -1;
    bool needed_after = true;
    ui_.run_steps({[&](HWND dialog) {
        press(dialog, Nest::kUpdatePreview);
        when_ready(settled(dialog, 1), [&, dialog] {
            Nest* d = dialog_of<Nest>(dialog);
            passes = d->Run().passesCompleted;
            shown = static_cast<int>(d->Preview().Objects().size());
            errors = d->ErrorBoxesShown();
            needed_after = d->NestNeeded();
            press(dialog, IDCANCEL);
        });
    }});
    command(kNestCommand);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(needed_after);
    const std::vector<NestBox> after = boxes();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_DOUBLE_EQ(after[i].x1, before[i].x1) << i;
        EXPECT_DOUBLE_EQ(after[i].y1, before[i].y1) << i;
    }
    EXPECT_TRUE(history().empty());
}

// Four 1-inch squares on a 1.5-inch area: one fits; the error shows once after the run and the
// one placed is still shown.
TEST_F(NestDialogTest, PartsLeftOverShowTheErrorOnceAndKeepThePlacements) {
    add_squares(4, 1.0);
    int passes = -1, shown = -1, errors = -1;
    ui_.run_steps({
        [&](HWND dialog) {
            dialog_of<Nest>(dialog)->Run().budget = std::chrono::milliseconds(400);
            type_into(dialog, Nest::kAreaWidth, L"1.5");
        },
        [&](HWND dialog) { type_into(dialog, Nest::kAreaHeight, L"1.5"); },
        [&](HWND dialog) {
            press(dialog, Nest::kUpdatePreview);
            when_ready(settled(dialog, 1), [&, dialog] {
                Nest* d = dialog_of<Nest>(dialog);
                passes = d->Run().passesCompleted;
                shown = static_cast<int>(d->Preview().Objects().size());
                errors = d->ErrorBoxesShown();
                press(dialog, IDCANCEL);
            });
        },
    });
    command(kNestCommand);
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, Nest::kPassLimit);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(boxes_, std::vector<std::wstring>{L"Unable to fit all shapes within the boundaries"});
    EXPECT_TRUE(history().empty());
}

// OK after a preview with nothing changed applies that layout without a second run, also where
// the boxes show the values converted to millimetres.
TEST_F(NestDialogTest, OkAfterAPreviewAppliesItWithoutNestingAgain) {
    document_->units = CQB_VemoDocument::kMillimetres;
    add_squares(3, 0.5);
    std::vector<NestBox> previewed;
    ui_.run_steps({[&](HWND dialog) {
        press(dialog, Nest::kUpdatePreview);
        when_ready(settled(dialog, 1), [&, dialog] {
            previewed = preview_boxes(dialog);
            count_runs();
            press(dialog, IDOK);
        });
    }});
    command(kNestCommand);
    EXPECT_EQ(workers_started_, 0);
    EXPECT_EQ(history(), std::vector<std::string>{"Nest"});
    const std::vector<NestBox> placed = boxes();
    ASSERT_EQ(placed.size(), 3u);
    ASSERT_EQ(previewed.size(), 3u);
    // Each object stands where the preview showed a shape of its size.
    for (const NestBox& b : placed) {
        const bool found = std::any_of(previewed.begin(), previewed.end(), [&](const NestBox& p) {
            return std::abs(p.x1 - b.x1) < 0.01 && std::abs(p.y1 - b.y1) < 0.01;
        });
        EXPECT_TRUE(found) << b.x1 << " " << b.y1;
    }
    EXPECT_GE(least_gap(placed), 0.1 * kNestInch - 0.1);
}

// A spacing changed after the preview is not ignored: OK nests again with it, then applies.
TEST_F(NestDialogTest, OkAfterASpacingChangeNestsAgainWithTheNewSpacing) {
    add_squares(4, 0.5);
    double previewed_gap = 0;
    ui_.run_steps({[&](HWND dialog) {
        press(dialog, Nest::kUpdatePreview);
        when_ready(settled(dialog, 1), [this, dialog, &previewed_gap] {
            previewed_gap = least_gap(preview_boxes(dialog));
            type_into(dialog, Nest::kSpacing, L"0.5");
            // Once the spacing has been taken.
            when_ready([] { return true; },
                       [this, dialog] {
                           count_runs();
                           press(dialog, IDOK);
                       });
        });
    }});
    command(kNestCommand);
    EXPECT_EQ(workers_started_, 1);
    EXPECT_LT(previewed_gap, 0.2 * kNestInch) << "previewed at the first spacing";
    EXPECT_EQ(history(), std::vector<std::string>{"Nest"});
    EXPECT_GE(least_gap(boxes()), 0.5 * kNestInch - 0.1);
}

// The boxes correct what they cannot take at once; zooming out stops at 0.1; an OK that moves
// nothing (an empty page) records no step.
TEST_F(NestDialogTest, BoxesCorrectTheirValuesZoomOutStopsAndAnEmptyOkRecordsNothing) {
    document_->units = CQB_VemoDocument::kMillimetres;
    std::wstring width_shown, threshold_shown;
    double width = 0, scale = 0;
    int threshold = 0;
    ui_.run_steps({
        [&](HWND dialog) { type_into(dialog, Nest::kAreaWidth, L"0"); },
        [&](HWND dialog) { type_into(dialog, Nest::kFitThreshold, L"150"); },
        [&](HWND dialog) {
            Nest* d = dialog_of<Nest>(dialog);
            width_shown = box_text(dialog, Nest::kAreaWidth);
            threshold_shown = box_text(dialog, Nest::kFitThreshold);
            width = d->Settings().materialWidth;
            threshold = d->Settings().fitThreshold;
            d->Preview().SetScale(1.0);
            for (int i = 0; i < 11; ++i) {
                SendMessageW(dialog, WM_COMMAND, Nest::kZoomOut, 0);
            }
            scale = d->Preview().Scale();
            press(dialog, IDOK);
        },
    });
    command(kNestCommand);
    EXPECT_EQ(width_shown.substr(0, 5), L"0.100") << "0.1 in the document's unit";
    EXPECT_NEAR(width, 0.1 / 25.4, 1e-9);
    EXPECT_EQ(threshold_shown, L"100");
    EXPECT_EQ(threshold, 100);
    EXPECT_NEAR(scale, 0.1, 1e-9);
    EXPECT_TRUE(history().empty());
}

// Cancel in the progress window stops the run at once; a message posted to the dialog while
// the worker runs is handled meanwhile.
TEST_F(NestDialogTest, CancelInTheProgressWindowStopsTheRunAndMessagesAreServed) {
    add_squares(30, 0.5);
    double scale_before = 0, scale_during = 0, seconds = -1;
    bool running_when_served = false, stopped = false;
    int passes = -1;
    std::size_t placed = 0;
    ui_.run_steps({
        [&](HWND dialog) { type_into(dialog, Nest::kAreaWidth, L"2"); },
        [&](HWND dialog) { type_into(dialog, Nest::kAreaHeight, L"2"); },
        [&](HWND dialog) {
            Nest* d = dialog_of<Nest>(dialog);
            scale_before = d->Preview().Scale();
            // Under a progress window: once the run has reported, a zoom is posted to the dialog
            // and, once served, Cancel is pressed.
            ui_.when_active([&, dialog, d](HWND progress) {
                when_ready([d] { return d->ProgressReports() > 0; },
                           [&, dialog, d, progress] {
                               PostMessageW(dialog, WM_COMMAND, Nest::kZoomIn, 0);
                               when_ready([&, d] { return d->Preview().Scale() != scale_before; },
                                          [&, d, progress] {
                                              scale_during = d->Preview().Scale();
                                              running_when_served = d->WorkerRunning();
                                              ui_.click(GetDlgItem(progress, IDCANCEL));
                                          });
                           });
            });
            press(dialog, Nest::kUpdatePreview);
            when_ready(settled(dialog, 1), [&, dialog, d] {
                seconds = d->Run().seconds;
                passes = d->Run().passesCompleted;
                stopped = d->Operation().WasStopped();
                placed = d->Operation().GetLayout().placed.size();
                press(dialog, IDCANCEL);
            });
        },
    });
    command(kNestCommand);
    EXPECT_NEAR(scale_during, scale_before + Nest::kZoomStep, 1e-9);
    EXPECT_TRUE(running_when_served);
    EXPECT_TRUE(stopped);
    EXPECT_LT(passes, Nest::kPassLimit);
    EXPECT_LT(seconds, 5.0) << "ended by Cancel, not by the budget";
    EXPECT_GT(placed, 0u) << "the parts placed before Cancel are kept";
    EXPECT_EQ(boxes_.size(), 1u) << "parts were left";
    EXPECT_TRUE(history().empty());
}

// The sixteen rectangles of a cut-up sheet (tests/data/nesting/tiling16.txt) through the dialog:
// every piece placed on a 10 x 10 inch area, no two overlapping, none nearer another than the
// spacing less a thousandth of an inch.
TEST_F(NestDialogTest, AnInstanceIsPlacedWholeApartByTheSpacing) {
    add_instance(std::string(TARNIX_SOURCE_DIR) + "/tests/data/nesting/tiling16.txt", 1, 10);
    nest_through_the_dialog(L"10", L"10", nullptr, false);
    expect_apart_on_the_area((0.1 - 0.001) * kNestInch * tarnix::operations::kPolygonScale, 10, 10);
}

// Irregular strip-packing instances of the shared corpus, their strip made 10 inches wide, through
// the dialog with the turns their published results allow and no spacing: every piece placed on
// a 30 x 10 inch area, none outside it, no two sharing any area.
TEST_F(NestDialogTest, DigheOneIsPlacedWholeWithoutOverlaps) {
    add_instance(std::string(TARNIX_NEST_CORPUS) + "/dighe1.txt", 960.0 / 100, 10);
    nest_through_the_dialog(L"30", L"10", L"1", true);
    expect_apart_on_the_area(0, 30, 10);
}

TEST_F(NestDialogTest, JakobsOneIsPlacedWholeWithoutOverlaps) {
    add_instance(std::string(TARNIX_NEST_CORPUS) + "/jakobs1.txt", 960.0 / 40, 10);
    nest_through_the_dialog(L"30", L"10", L"4", true);
    expect_apart_on_the_area(0, 30, 10);
}

}  // namespace
}  // namespace tarnix::test
