// The warp dialogs of the Effects menu run from their commands with real input: each opens from
// its resource, previews in the page's list 2 (at once only with auto preview), keeps one "FX"
// step on OK and leaves the page as it was on Cancel, Escape and the close box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/effects/guide_warps.h"
#include "operations/effects/point_effects.h"
#include "operations/effects/wrap_effects.h"
#include "platform/sys/prefs_store.h"
#include "platform/win/window.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/fx_dialog_test.h"
#include "ui/dialogs/effects/warp_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using WarpNames = std::vector<std::string>;

constexpr int kWarpRotateCommand = 33446;
constexpr int kWarpArchCommand = 33448;
constexpr int kWarpBarrelCommand = 33477;
constexpr int kWarpPerspectiveCommand = 33430;
constexpr int kWarpTitleCrawlCommand = 33438;
constexpr int kWarpCannedCommand = 33437;
constexpr int kWarpWaveCommand = 33431;
constexpr double kWarpPerInch = 96.0;

class WarpDialogs : public FxDialogTest {
protected:
    // A w x h rectangle at (x, y) in internal units, selected.
    CQB_VemoObject* add_rectangle(double x, double y, double w, double h) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, y, x + w, y + h);
        return place(std::move(shape));
    }
    CQB_VemoObject* add_circle(double x, double y, double d) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddCircle(tarnix::geometry::Box{x, y, x + d, y + d});
        return place(std::move(shape));
    }
    CQB_VemoObject* place(std::unique_ptr<CQB_VemoObjectShape> shape) {
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    // Each design object's kind and box, in drawing order: what "the same page" compares.
    std::vector<std::string> page_summary() {
        std::vector<std::string> lines;
        for (const auto& child : root().children) {
            const auto b = child->GetBounds();
            char line[160];
            std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f %.3f", child->GetKind(), b.x1,
                          b.y1, b.x2, b.y2);
            lines.emplace_back(line);
        }
        return lines;
    }
    static bool ticked(HWND dialog, int item) {
        return SendMessageW(GetDlgItem(dialog, item), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
};

// The bounds of the first shape under `object` (a preview group or a committed shape).
tarnix::geometry::Box warp_first_shape_bounds(const CQB_VemoObject& object) {
    const CQB_VemoObject* at = &object;
    while (!at->children.empty()) {
        at = at->children.front().get();
    }
    return at->GetBounds();
}

TEST_F(WarpDialogs, EachCommandOpensItsDialogFromItsResourceWithItsCaption) {
    add_rectangle(0, 0, 96, 96);
    struct Case {
        int command;
        const wchar_t* caption;
        int kind;
        int item;  // one item of its own the resource must hold
    };
    const Case cases[] = {
        {kWarpRotateCommand, L"3D Rotate", 1, 1805},   {kWarpArchCommand, L"Arch", 2, 1991},
        {kWarpBarrelCommand, L"Barrel Distortion", 3, 2034},
        {kWarpPerspectiveCommand, L"Perspective", 10, 1946},
        {kWarpTitleCrawlCommand, L"Title Crawl", 16, 1949},
        {kWarpCannedCommand, L"Canned", 17, 1950},      {kWarpWaveCommand, L"Wave", 18, 1951},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::wstring caption;
        int kind = 0;
        bool has_item = false;
        bool has_auto = false;
        ui_.run_steps({[&](HWND dialog) {
            caption = window_text(dialog);
            if (auto* fx = dialog_of<CQB_VemoFxDialog>(dialog)) {
                kind = fx->GetKind();
            }
            has_item = GetDlgItem(dialog, c.item) != HWND{};
            has_auto = GetDlgItem(dialog, CQB_VemoFxDialog::kAutoPreview) != HWND{};
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        }});
        command(c.command);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(kind, c.kind);
        EXPECT_TRUE(has_item);
        EXPECT_EQ(has_auto, c.command != kWarpPerspectiveCommand) << "805 has no Auto Preview box";
    }
    EXPECT_TRUE(history().empty());
    EXPECT_TRUE(no_pending());
}

// Without auto preview the canvas waits for "Update Preview"; OK runs the effect itself.
// Without auto preview the canvas waits for "Update Preview"; OK runs the effect itself.
// Each step runs once the input of the one before has been handled.
TEST_F(WarpDialogs, WaveWithoutAutoPreviewWaitsForUpdateAndOkAppliesTheTypedValues) {
    add_rectangle(0, 0, 96, 96);
    bool auto_shown = true;
    std::size_t after_typing = 9;
    std::size_t after_update = 0;
    std::uint32_t preview = 0;
    std::uint32_t after_second_typing = 0;
    double amplitude = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            auto_shown = ticked(dialog, CQB_VemoFxDialog::kAutoPreview);
            type_into(dialog, CQB_VemoFxDialog_Wave::kAmplitude, L"0.5");
        },
        [&](HWND dialog) {
            after_typing = page().pending[2].size();
            ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            after_update = page().pending[2].size();
            preview = dialog_of<CQB_VemoFxDialog>(dialog)->GetPreviewCount();
            type_into(dialog, CQB_VemoFxDialog_Wave::kAmplitude, L"1");
        },
        [&](HWND dialog) {
            after_second_typing = dialog_of<CQB_VemoFxDialog>(dialog)->GetPreviewCount();
            amplitude = dialog_of<CQB_VemoFxDialog_Wave>(dialog)->Effect()->settings.amplitude;
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kWarpWaveCommand);
    EXPECT_FALSE(auto_shown);
    EXPECT_EQ(after_typing, 0u);
    EXPECT_EQ(after_update, 1u);
    EXPECT_EQ(preview, 1u);
    EXPECT_EQ(after_second_typing, preview) << "the preview waits for the next update";
    EXPECT_DOUBLE_EQ(amplitude, 1.0);
    EXPECT_EQ(history(), WarpNames{"FX"});
    EXPECT_TRUE(no_pending());
    // A tenth of a cycle over the inch: the right edge rises by sin 36 degrees of the amplitude
    // (1 inch, not the 0.5 previewed).
    ASSERT_EQ(root().children.size(), 1u);
    const auto committed = root().children.front()->GetBounds();
    EXPECT_NEAR(committed.y2, 96 + kWarpPerInch * std::sin(36 * M_PI / 180), 0.5);
    EXPECT_NEAR(committed.y1, 0, 0.5);
}

TEST_F(WarpDialogs, OkWithoutASelectionChangesNothingButKeepsOneStep) {
    ui_.run_steps({[&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); }});
    command(kWarpWaveCommand);
    EXPECT_EQ(history(), WarpNames{"FX"});
    EXPECT_TRUE(root().children.empty());
    EXPECT_TRUE(no_pending());
}

TEST_F(WarpDialogs, CancelEscapeAndTheCloseBoxLeaveThePageAsItWas) {
    add_rectangle(0, 0, 96, 96);
    add_rectangle(200, 10, 48, 30);
    const std::vector<std::string> opening = page_summary();
    std::vector<CQB_VemoObject*> objects;
    for (const auto& child : root().children) {
        objects.push_back(child.get());
    }
    const std::vector<CQB_VemoObject*> selected = page().selection.objects;
    const std::function<void(HWND)> endings[] = {
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); },
        [&](HWND dialog) {
            SetFocus(GetDlgItem(dialog, CQB_VemoFxDialog::kUpdatePreview));
            ui_.key(VK_ESCAPE);
        },
        [&](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); },
    };
    int ending = 0;
    for (const auto& end : endings) {
        SCOPED_TRACE(ending++);
        std::size_t previewed = 0;
        ui_.run_steps({
            [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog::kAutoPreview)); },
            [&](HWND dialog) { type_into(dialog, CQB_VemoFxDialog_Wave::kAmplitude, L"0.8"); },
            [&](HWND dialog) { type_into(dialog, CQB_VemoFxDialog_Wave::kCycles, L"2"); },
            [&](HWND dialog) {
                previewed = page().pending[2].size();
                end(dialog);
            },
        });
        command(kWarpWaveCommand);
        GetAppSettings().fx_auto_update = false;
        EXPECT_EQ(previewed, 1u);
        EXPECT_EQ(page_summary(), opening);
        std::vector<CQB_VemoObject*> now;
        for (const auto& child : root().children) {
            now.push_back(child.get());
        }
        EXPECT_EQ(now, objects) << "the very objects, none reloaded";
        EXPECT_EQ(page().selection.objects, selected);
        EXPECT_TRUE(history().empty());
        EXPECT_TRUE(no_pending());
    }
}

TEST_F(WarpDialogs, AutoPreviewCarriesOverToTheNextDialogAndThroughTheSettings) {
    add_rectangle(0, 0, 96, 96);
    ui_.run_steps({
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog::kAutoPreview)); },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); },
    });
    command(kWarpArchCommand);
    ASSERT_TRUE(GetAppSettings().fx_auto_update);

    // Saved and read back, as at the next start.
    TempFolder prefs;
    prefs.mkdir("user");
    prefs.mkdir("machine");
    platform::set_prefs_roots(prefs.at("user"), prefs.at("machine"));
    EXPECT_TRUE(SaveAppSettings(GetAppSettings()));
    GetAppSettings().fx_auto_update = false;
    EXPECT_TRUE(LoadAppSettings(GetAppSettings()));
    platform::set_prefs_roots("", "");
    EXPECT_TRUE(GetAppSettings().fx_auto_update);

    bool shown_ticked = false;
    std::size_t previewed_at_open = 0;
    ui_.run_steps({[&](HWND dialog) {
        shown_ticked = ticked(dialog, CQB_VemoFxDialog::kAutoPreview);
        previewed_at_open = page().pending[2].size();
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    command(kWarpRotateCommand);
    EXPECT_TRUE(shown_ticked);
    EXPECT_EQ(previewed_at_open, 1u) << "the first preview shows as the dialog opens";
}

// The Canned diameter and the Arch offset in millimetres, typed and shown alike in every locale.
TEST_F(WarpDialogs, MeasureBoxesShowAndReadTheDocumentUnitInEveryLocale) {
    TempFolder scratch;
    SavedLocale saved_locale;
    add_rectangle(0, 0, kWarpPerInch / 1.1, 48);  // a can of 1 inch
    document_->units = CQB_VemoDocument::kMillimetres;
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal comma" : "C locale");
        if (comma) {
            std::string name;
            {
                TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
                name = set_decimal_comma_locale(scratch);
            }
            if (name.empty()) {
                GTEST_SKIP() << "no decimal-comma locale";
            }
        }
        std::wstring diameter_shown;
        std::wstring diameter_reshown;
        double diameter = 0;
        ui_.run_steps({
            [&](HWND dialog) {
                diameter_shown =
                    window_text(GetDlgItem(dialog, CQB_VemoFxDialog_TunaCan::kDiameter));
                type_into(dialog, CQB_VemoFxDialog_TunaCan::kDiameter, L"10");
            },
            [&](HWND dialog) {
                diameter = dialog_of<CQB_VemoFxDialog_TunaCan>(dialog)->Effect()->settings.diameter;
                diameter_reshown =
                    window_text(GetDlgItem(dialog, CQB_VemoFxDialog_TunaCan::kDiameter));
                ui_.click(GetDlgItem(dialog, IDCANCEL));
            },
        });
        command(kWarpCannedCommand);
        EXPECT_EQ(diameter_shown, L"25.400 mm");
        EXPECT_NEAR(diameter, 10 / 25.4, 1e-12);
        EXPECT_EQ(diameter_reshown, L"10.000 mm");

        double offset = 0;
        std::wstring y_shown;
        ui_.run_steps({
            [&](HWND dialog) {
                y_shown = window_text(GetDlgItem(dialog, CQB_VemoFxDialog_Arch::kYDiameter));
                type_into(dialog, CQB_VemoFxDialog_Arch::kStartOffset, L"25.4");
            },
            [&](HWND dialog) {
                offset = dialog_of<CQB_VemoFxDialog_Arch>(dialog)->Effect()->settings.startOffset;
                ui_.click(GetDlgItem(dialog, IDCANCEL));
            },
        });
        command(kWarpArchCommand);
        EXPECT_NEAR(offset, 1.0, 1e-12) << "25.4 read whole, not as 25";
        EXPECT_EQ(y_shown, L"50.800 mm");
    }
}

int warp_slider_position(HWND dialog, int item) {
    auto* slider =
        dynamic_cast<CQB_ControlSlider*>(CQB_Control::FromHandle(GetDlgItem(dialog, item)));
    return slider ? slider->GetPos() : -9999;
}

TEST_F(WarpDialogs, RotateReducesAnglesMovesSlidersAndRefusesAPerspectiveOver100) {
    add_rectangle(0, 0, 96, 96);
    struct Case {
        int box;
        const wchar_t* typed;
        double stored;
        int slider;  // -1: none read
    };
    const Case cases[] = {
        {1972, L"725", 5, 1805},
        {1973, L"-725", -5, 1969},
        {1975, L"100", 100, 1971},
        {1975, L"105", 100, -1},
    };
    std::vector<double> stored;
    std::vector<int> sliders;
    bool open_after_refused_ok = false;
    UiHarness::Steps steps;
    for (const Case& c : cases) {
        steps.push_back([&, c](HWND dialog) { type_into(dialog, c.box, c.typed); });
        steps.push_back([&, c](HWND dialog) {
            const CQB_VemoFx3dRotateSettings& s =
                dialog_of<CQB_VemoFxDialog_3dRotate>(dialog)->Effect()->settings;
            const double values[] = {s.angleX, s.angleY, s.angleZ, s.perspective};
            stored.push_back(values[c.box - 1972]);
            if (c.slider > 0) {
                sliders.push_back(warp_slider_position(dialog, c.slider));
            }
        });
    }
    steps.push_back([&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); });
    steps.push_back([&](HWND dialog) {
        open_after_refused_ok = IsWindowVisible(dialog) != 0;
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    });
    ui_.run_steps(steps);
    command(kWarpRotateCommand);
    std::vector<double> expected;
    std::vector<int> expected_sliders;
    for (const Case& c : cases) {
        expected.push_back(c.stored);
        if (c.slider > 0) {
            expected_sliders.push_back(static_cast<int>(c.stored));
        }
    }
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(sliders, expected_sliders);
    EXPECT_TRUE(open_after_refused_ok) << "OK with 105 keeps the dialog open";
    EXPECT_TRUE(history().empty());
}

TEST_F(WarpDialogs, TitleCrawlAnglesTakeWholeTurnsOffAndBoxesWithoutANumberChangeNothing) {
    add_rectangle(0, 0, 96, 96);
    constexpr double kWithinATurn = -1000;
    struct Case {
        int item;
        std::wstring typed;
        double angle, height;
    };
    const Case cases[] = {
        {CQB_VemoFxTiltDialog::kAngle, L"360", 0, 3},
        {CQB_VemoFxTiltDialog::kAngle, L"-360", 0, 3},
        {CQB_VemoFxTiltDialog::kAngle, L"359.5", 359.5, 3},
        {CQB_VemoFxTiltDialog::kAngle, L"-725.5", -5.5, 3},
        // A typed angle of 250 digits ends at once, within a turn.
        {CQB_VemoFxTiltDialog::kAngle, std::wstring(250, L'9'), kWithinATurn, 3},
        {CQB_VemoFxDialog_TitleCrawl::kHeight, L"abc", kWithinATurn, 3},
        {CQB_VemoFxDialog_TitleCrawl::kHeight, L"", kWithinATurn, 3},
        {CQB_VemoFxDialog_TitleCrawl::kHeight, L"0", kWithinATurn, 3},
        {CQB_VemoFxDialog_TitleCrawl::kHeight, L"2.5", kWithinATurn, 2.5},
    };
    std::vector<double> angles;
    std::vector<double> heights;
    UiHarness::Steps steps;
    for (const Case& c : cases) {
        steps.push_back([&, c](HWND dialog) { set_text_and_leave(dialog, c.item, c.typed.c_str()); });
        steps.push_back([&](HWND dialog) {
            const CQB_VemoFxTitleCrawlSettings& s =
                dialog_of<CQB_VemoFxDialog_TitleCrawl>(dialog)->Effect()->settings;
            angles.push_back(s.angle);
            heights.push_back(s.height);
        });
    }
    steps.push_back([&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); });
    ui_.run_steps(steps);
    command(kWarpTitleCrawlCommand);
    ASSERT_EQ(angles.size(), std::size(cases));
    for (std::size_t i = 0; i < angles.size(); ++i) {
        SCOPED_TRACE(i);
        if (cases[i].angle != kWithinATurn) {
            EXPECT_DOUBLE_EQ(angles[i], cases[i].angle);
        } else {
            EXPECT_GT(angles[i], -360);
            EXPECT_LT(angles[i], 360);
        }
        EXPECT_DOUBLE_EQ(heights[i], cases[i].height);
    }

    double cycles_after_empty = 0;
    ui_.run_steps({
        [&](HWND dialog) { set_text_and_leave(dialog, CQB_VemoFxDialog_Wave::kCycles, L""); },
        [&](HWND dialog) {
            cycles_after_empty =
                dialog_of<CQB_VemoFxDialog_Wave>(dialog)->Effect()->settings.cycles;
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kWarpWaveCommand);
    EXPECT_DOUBLE_EQ(cycles_after_empty, 0.1);
    EXPECT_EQ(history(), WarpNames{"FX"}) << "OK with an empty box keeps the value and closes";
}

TEST_F(WarpDialogs, PerspectiveAnglesAreDegreesInAMillimetreDocument) {
    document_->units = CQB_VemoDocument::kMillimetres;
    add_rectangle(0, 0, 96, 96);
    double angle = 0;
    std::wstring shown;
    ui_.run_steps({
        [&](HWND dialog) {
            shown = window_text(GetDlgItem(dialog, 1599));
            type_into(dialog, 1945, L"30");
        },
        [&](HWND dialog) {
            angle = dialog_of<CQB_VemoFxDialog_Perspective>(dialog)->Effect()->settings.angleY;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kWarpPerspectiveCommand);
    EXPECT_EQ(shown, L"0.000");
    EXPECT_DOUBLE_EQ(angle, 30);
}

TEST_F(WarpDialogs, ArchListChoiceWaitsForUpdatePreview) {
    GetAppSettings().fx_auto_update = true;
    add_rectangle(0, 0, 96, 96);
    std::uint32_t at_open = 0;
    std::uint32_t after_choice = 0;
    std::uint32_t after_update = 0;
    int stored_before_update = -1;
    int stored_after_update = -1;
    ui_.run_steps({
        [&](HWND dialog) {
            at_open = dialog_of<CQB_VemoFxDialog>(dialog)->GetPreviewCount();
            const HWND list = GetDlgItem(dialog, CQB_VemoFxDialog_Arch::kTextPosition);
            SetFocus(list);
            SendMessageW(list, CB_SETCURSEL, 1, 0);
            ui_.key(VK_TAB);
        },
        [&](HWND dialog) {
            auto* arch = dialog_of<CQB_VemoFxDialog_Arch>(dialog);
            after_choice = arch->GetPreviewCount();
            stored_before_update = arch->Effect()->settings.textPosition;
            ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            auto* arch = dialog_of<CQB_VemoFxDialog_Arch>(dialog);
            after_update = arch->GetPreviewCount();
            stored_after_update = arch->Effect()->settings.textPosition;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kWarpArchCommand);
    EXPECT_GT(at_open, 0u);
    EXPECT_EQ(after_choice, at_open);
    EXPECT_EQ(stored_before_update, 0);
    EXPECT_GT(after_update, at_open);
    EXPECT_EQ(stored_after_update, 1);
}

TEST_F(WarpDialogs, CannedStartsATenthWiderThanTheSelection) {
    add_rectangle(0, 0, 2 * kWarpPerInch, 48);
    double diameter = 0;
    std::wstring shown;
    ui_.run_steps({[&](HWND dialog) {
        diameter = dialog_of<CQB_VemoFxDialog_TunaCan>(dialog)->Effect()->settings.diameter;
        shown = window_text(GetDlgItem(dialog, CQB_VemoFxDialog_TunaCan::kDiameter));
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    command(kWarpCannedCommand);
    EXPECT_NEAR(diameter, 2.2, 1e-9);
    EXPECT_EQ(shown, L"2.200 in");
}

// OK refits curves to the mapped polylines: the committed outline keeps to the preview's.
TEST_F(WarpDialogs, CommittedCirclesKeepToTheirPreviewWithinTheFittingTolerance) {
    GetAppSettings().fx_auto_update = true;
    struct Case {
        int command;
        int item;
        const wchar_t* typed;
    };
    for (const Case& c : {Case{kWarpRotateCommand, 1972, L"40"}, Case{kWarpWaveCommand, 1951, L"0.5"}}) {
        SCOPED_TRACE(c.command);
        page().selection.Clear();
        root().children.clear();
        add_circle(0, 0, 2 * kWarpPerInch);
        tarnix::geometry::Box previewed{};
        ui_.run_steps({
            [&](HWND dialog) { type_into(dialog, c.item, c.typed); },
            [&](HWND dialog) {
                if (const CQB_VemoObject* preview =
                        dialog_of<CQB_VemoFxDialog>(dialog)->GetPreview()) {
                    previewed = warp_first_shape_bounds(*preview);
                }
                ui_.click(GetDlgItem(dialog, IDOK));
            },
        });
        command(c.command);
        ASSERT_EQ(root().children.size(), 1u);
        const tarnix::geometry::Box committed = warp_first_shape_bounds(*root().children[0]);
        EXPECT_GT(previewed.x2 - previewed.x1, 0);
        // Fitted at 0.2 over points flattened at 0.03 (internal units).
        const double tolerance = 0.2 + 0.03 + 1e-6;
        EXPECT_NEAR(committed.x1, previewed.x1, tolerance);
        EXPECT_NEAR(committed.y1, previewed.y1, tolerance);
        EXPECT_NEAR(committed.x2, previewed.x2, tolerance);
        EXPECT_NEAR(committed.y2, previewed.y2, tolerance);
    }
}

}  // namespace
}  // namespace tarnix::test
