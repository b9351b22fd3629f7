// Knockout and Line Fill run from their menu commands on the main window with a real document:
// the knockout's preview and the group OK places (its areas against Shapely's), its refusal
// without a result, Cancel and the gap box; the line fill's boxes, auto preview, its one step,
// the defaults only OK changes and the refusal of a fill with too many lines.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/fills/line_fill.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "framework/controls/controls.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/page_dialog_checks.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/effects/knockout_dialog.h"
#include "ui/dialogs/fills/line_fill_dialog.h"
#include "ui/host/line_fill_defaults.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using KnockoutNames = std::vector<std::string>;
using KD = CQB_VemoKnockoutDialog;
using LD = CQB_VemoLineFillDialog;

constexpr int kKnockoutCommand = 33513;
constexpr int kLineFillCommand = 33482;
constexpr double kKnockoutInch = 96;

// Shapely's areas for the back square minus the front one grown by `gap` (mitre joins, limit
// 8), and for the front within the back: two numbers, or none when Python cannot run it.
std::vector<double> shapely_knockout_areas(double gap) {
    char script[] = "/tmp/tarnix_knockout_XXXXXX";
    const int fd = mkstemp(script);
    if (fd < 0) {
        return {};
    }
    close(fd);
    {
        std::ofstream out(script);
        out << "from shapely.geometry import box\n"
               "back = box(0, 0, 96, 96)\nfront = box(48, 48, 144, 144)\n"
               "grown = front.buffer("
            << gap << ", join_style=2, mitre_limit=8)\n"
                      "print(back.difference(grown).area, front.intersection(back).area)\n";
    }
    std::vector<double> areas;
    if (FILE* pipe = popen(("/usr/bin/python3 " + std::string(script)).c_str(), "r")) {
        double back = 0, front = 0;
        if (std::fscanf(pipe, "%lf %lf", &back, &front) == 2) {
            areas = {back, front};
        }
        pclose(pipe);
    }
    std::remove(script);
    return areas;
}

class KnockoutLineFillDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const CQB_AppSettings& settings = GetAppSettings();
        saved_ = {settings.linefill_angle, settings.linefill_spacing, settings.linefill_crosshatch,
                  settings.linefill_alternate, settings.linefill_original};
        document_->units = CQB_VemoDocument::kInches;
    }
    void TearDown() override {
        CQB_AppSettings& settings = GetAppSettings();
        settings.linefill_spacing = saved_.spacing;
        settings.linefill_angle = saved_.angle;
        settings.linefill_crosshatch = saved_.crosshatch;
        settings.linefill_alternate = saved_.alternate;
        settings.linefill_original = saved_.original;
        MainWindowTest::TearDown();
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoLineFillDefaults& defaults() { return *window_->LineFillDefaults(); }

    CQB_VemoObject* add_square(double x, double y, double side, bool selected = true) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, y, x + side, y + side);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        if (selected) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    // The back square and the front one over its top-right quarter, both selected.
    void add_overlapping_pair() {
        add_square(0, 0, kKnockoutInch);
        add_square(kKnockoutInch / 2, kKnockoutInch / 2, kKnockoutInch);
    }
    KnockoutNames history() { return undo_step_names(*document_); }
    std::vector<CQB_VemoObject*> top_objects() { return page_top_objects(page()); }
    bool pending_empty() { return page_previews_empty(page()); }
    void command(int id) { window_->OnCommand(id, nullptr); }
    void type_into(HWND dialog, int item, const std::wstring& text) {
        type_into_box(ui_, GetDlgItem(dialog, item), text);
    }
    void click(HWND dialog, int item) { ui_.click(GetDlgItem(dialog, item)); }
    void expect_box(std::vector<std::wstring>* shown) { answer_next_box(ui_, shown); }
    static KD* knockout(HWND dialog) {
        return dynamic_cast<KD*>(CQB_Dialog::FromHandle(dialog));
    }
    static LD* line_fill(HWND dialog) {
        return dynamic_cast<LD*>(CQB_Dialog::FromHandle(dialog));
    }
    static std::wstring item_text(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }

    // The saved line-fill values, given back after each test.
    CQB_VemoLineFillDefaults saved_;
};

// Preview and OK with the gap unchanged place the very group the preview showed; its back part
// and front part have Shapely's areas; Undo gives both squares back.
TEST_F(KnockoutLineFillDialogs, KnockoutOkPlacesThePreviewedGroupWithShapelysAreas) {
    add_overlapping_pair();
    const CQB_VemoObject* previewed = nullptr;
    int flag = -1;
    std::size_t shown = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(dialog, KD::kGap, L"0.1");
            click(dialog, KD::kPreview);
        },
        [&](HWND dialog) {
            previewed = knockout(dialog)->Result();
            flag = knockout(dialog)->ResultFlag();
            shown = page().pending[KD::kPreviewList].size();
            click(dialog, IDOK);
        },
    });
    command(kKnockoutCommand);
    ASSERT_NE(previewed, nullptr);
    EXPECT_EQ(flag, KD::kForPreview);
    EXPECT_EQ(shown, 1u);
    EXPECT_TRUE(pending_empty());
    const std::vector<CQB_VemoObject*> placed = top_objects();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], previewed) << "exactly the previewed group";
    EXPECT_EQ(placed[0]->name.ToUtf8StdString(), "<Knockout>");
    EXPECT_EQ(history(), KnockoutNames{"FX"});

    double back = 0, front = 0;
    for (const auto& part : placed[0]->children) {
        (part->name.ToUtf8StdString() == "Front" ? front : back) += outline_area(*part);
    }
    const std::vector<double> expected = shapely_knockout_areas(0.1 * kKnockoutInch);
    ASSERT_EQ(expected.size(), 2u) << "Shapely (python3-shapely) did not answer";
    EXPECT_NEAR(back, expected[0], expected[0] * 0.005);
    EXPECT_NEAR(front, expected[1], expected[1] * 0.005);

    window_->OnEditUndo();
    const std::vector<CQB_VemoObject*> restored = top_objects();
    ASSERT_EQ(restored.size(), 2u);
    for (const CQB_VemoObject* object : restored) {
        EXPECT_NEAR(outline_area(*object), kKnockoutInch * kKnockoutInch, 1);
    }
}

// A gap changed after the preview is computed afresh for placing: the hole is the wider one.
TEST_F(KnockoutLineFillDialogs, KnockoutGapChangedAfterThePreviewIsRecomputedForOk) {
    add_overlapping_pair();
    int flag = -1;
    bool placed_ok = false;
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(dialog, KD::kGap, L"0.1");
            click(dialog, KD::kPreview);
        },
        [&](HWND dialog) { type_into(dialog, KD::kGap, L"0.2"); },
        [&](HWND dialog) {
            KD* d = knockout(dialog);
            placed_ok = d->OnOK();
            flag = d->ResultFlag();
            d->EndWithResult(IDOK);
        },
    });
    command(kKnockoutCommand);
    EXPECT_TRUE(placed_ok);
    EXPECT_EQ(flag, KD::kForPlacing);
    const std::vector<CQB_VemoObject*> placed = top_objects();
    ASSERT_EQ(placed.size(), 1u);
    double back = 0;
    for (const auto& part : placed[0]->children) {
        back += part->name.ToUtf8StdString() == "Back" ? outline_area(*part) : 0;
    }
    // The back square less the front grown by 0.2 in: 96^2 - (96 - 28.8)^2.
    EXPECT_NEAR(back, 9216 - 67.2 * 67.2, 25);
}

struct KnockoutArrowCase {
    int unit;
    const wchar_t* typed;
    const wchar_t* lowest;  // after more steps down than the range has
};

TEST_F(KnockoutLineFillDialogs, KnockoutGapArrowsReachTheNegativeEndOfEachUnit) {
    add_overlapping_pair();
    for (const KnockoutArrowCase& c :
         {KnockoutArrowCase{CQB_VemoDocument::kInches, L"-9.9", L"-10.000"},
          KnockoutArrowCase{CQB_VemoDocument::kMillimetres, L"-18", L"-20.000"},
          KnockoutArrowCase{CQB_VemoDocument::kCentimetres, L"-19.8", L"-20.000"}}) {
        SCOPED_TRACE(c.unit);
        document_->units = c.unit;
        std::wstring lowest;
        ui_.run_steps({
            [&](HWND dialog) { type_into(dialog, KD::kGap, c.typed); },
            [&](HWND dialog) {
                auto* box = dynamic_cast<CQB_ControlEditBox*>(
                    CQB_Control::FromHandle(GetDlgItem(dialog, KD::kGap)));
                ASSERT_NE(box, nullptr);
                for (int i = 0; i < 5; ++i) {
                    box->SpinStep(-1);
                }
                lowest = item_text(dialog, KD::kGap);
                click(dialog, IDCANCEL);
            },
        });
        command(kKnockoutCommand);
        EXPECT_EQ(lowest.substr(0, 7), c.lowest) << lowest;
    }
    EXPECT_TRUE(history().empty());
}

TEST_F(KnockoutLineFillDialogs, KnockoutCancelOrTheCloseBoxAfterAPreviewLeavesThePage) {
    add_overlapping_pair();
    const std::vector<CQB_VemoObject*> before = top_objects();
    for (const bool close_box : {false, true}) {
        SCOPED_TRACE(close_box);
        bool previewed = false;
        ui_.run_steps({
            [&](HWND dialog) {
                type_into(dialog, KD::kGap, L"0.05");
                click(dialog, KD::kPreview);
            },
            [&](HWND dialog) {
                previewed = !pending_empty();
                if (close_box) {
                    SendMessageW(dialog, WM_CLOSE, 0, 0);
                } else {
                    click(dialog, IDCANCEL);
                }
            },
        });
        command(kKnockoutCommand);
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(pending_empty()) << "the preview leaves the canvas";
        EXPECT_EQ(top_objects(), before);
        EXPECT_TRUE(history().empty());
    }
}

TEST_F(KnockoutLineFillDialogs, KnockoutUnreadableGapTextKeepsThePreviousGap) {
    add_overlapping_pair();
    double kept = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(dialog, KD::kGap, L"0.15");
            click(dialog, KD::kPreview);
        },
        [&](HWND dialog) {
            SetWindowTextW(GetDlgItem(dialog, KD::kGap), L"-.");
            click(dialog, KD::kPreview);
        },
        [&](HWND dialog) {
            kept = knockout(dialog)->Gap();
            click(dialog, IDCANCEL);
        },
    });
    command(kKnockoutCommand);
    EXPECT_DOUBLE_EQ(kept, 0.15);
}

// With one object there is nothing to knock out: OK shows why and leaves everything in place.
TEST_F(KnockoutLineFillDialogs, KnockoutOkWithoutAResultKeepsTheSelectionAndTheDialog) {
    CQB_VemoObject* square = add_square(0, 0, kKnockoutInch);
    std::vector<std::wstring> shown;
    bool still_open = false;
    ui_.run_steps({
        [&](HWND dialog) {
            expect_box(&shown);
            click(dialog, IDOK);
        },
        [&](HWND dialog) {
            still_open = knockout(dialog) != nullptr;
            click(dialog, IDCANCEL);
        },
    });
    command(kKnockoutCommand);
    EXPECT_TRUE(still_open);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(L"Knockout needs"), std::wstring::npos) << shown[0];
    EXPECT_EQ(top_objects(), std::vector<CQB_VemoObject*>{square});
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{square});
    EXPECT_TRUE(history().empty());
}

TEST(LineFillAngles, TypedAnglesComeIntoOneTurn) {
    struct Case {
        double typed;
        int expected;
    };
    for (const Case& c : {Case{0, 0}, Case{45, 45}, Case{359, 359}, Case{360, 0}, Case{400, 40},
                          Case{1085, 5}, Case{12.7, 12}}) {
        EXPECT_EQ(tarnix::ui::line_fill_angle_in_circle(c.typed), c.expected) << c.typed;
    }
    EXPECT_FALSE(tarnix::ui::line_fill_angle_in_circle(std::nan("")).has_value());
    EXPECT_FALSE(tarnix::ui::line_fill_angle_in_circle(HUGE_VAL).has_value());
}

// The hatch's lines over a box: its diagonal plus the margin over the spacing, per direction.
TEST(LineFillCount, HatchLinesCountEveryDirection) {
    struct Case {
        double side;  // inches
        double spacing;
        int cross_hatch;
        double expected;
    };
    for (const Case& c : {Case{1, 0.1, 0, (96 * std::sqrt(2.0) + 40) / 9.6},
                          Case{1, 0.1, 1, 2 * (96 * std::sqrt(2.0) + 40) / 9.6},
                          Case{24, 0.001, 0, (24 * 96 * std::sqrt(2.0) + 40) / 0.096},
                          Case{24, 0.001, 2, 3 * (24 * 96 * std::sqrt(2.0) + 40) / 0.096}}) {
        CQB_VemoLineFillSettings settings;
        settings.spacing = c.spacing;
        settings.extra_directions = c.cross_hatch;
        EXPECT_NEAR(tarnix::document::hatch_line_count(settings, 96 * c.side, 96 * c.side),
                    c.expected, 1e-6 * c.expected);
    }
    CQB_VemoLineFillSettings zero;
    zero.spacing = 0;
    EXPECT_TRUE(std::isinf(tarnix::document::hatch_line_count(zero, 96, 96)));
}

// 400 typed and previewed is kept as 40; OK is one "Line fill" step that Undo takes back.
TEST_F(KnockoutLineFillDialogs, LineFillAngleOverATurnIsStoredInTheTurnAndOkIsOneStep) {
    CQB_VemoObject* square = add_square(0, 0, kKnockoutInch);
    double stored = -1;
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(dialog, LD::kAngle, L"400");
        },
        [&](HWND dialog) {
            type_into(dialog, LD::kSpacing, L"0.25");
            click(dialog, LD::kPreview);
        },
        [&](HWND dialog) {
            stored = line_fill(dialog)->Settings().angle;
            click(dialog, IDOK);
        },
    });
    command(kLineFillCommand);
    EXPECT_DOUBLE_EQ(stored, 40);
    ASSERT_NE(square->GetLineFillSettings(), nullptr);
    EXPECT_DOUBLE_EQ(square->GetLineFillSettings()->angle, 40);
    EXPECT_DOUBLE_EQ(square->GetLineFillSettings()->spacing, 0.25);
    EXPECT_EQ(history(), KnockoutNames{"Line fill"});
    window_->OnEditUndo();
    EXPECT_EQ(top_objects().front()->GetLineFillSettings(), nullptr);
}

TEST_F(KnockoutLineFillDialogs, LineFillAutoPreviewStartsOffInEveryDialog) {
    add_square(0, 0, kKnockoutInch);
    bool first = true, second = true;
    bool second_box = true;
    ui_.run_steps({
        [&](HWND dialog) {
            first = line_fill(dialog)->AutoPreview();
            click(dialog, LD::kAutoPreview);
        },
        [&](HWND dialog) {
            EXPECT_TRUE(line_fill(dialog)->AutoPreview());
            click(dialog, IDCANCEL);
        },
    });
    command(kLineFillCommand);
    ui_.run_steps({
        [&](HWND dialog) {
            second = line_fill(dialog)->AutoPreview();
            second_box = SendMessageW(GetDlgItem(dialog, LD::kAutoPreview), BM_GETCHECK, 0, 0) ==
                         BST_CHECKED;
            click(dialog, IDCANCEL);
        },
    });
    command(kLineFillCommand);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(second_box);
}

// Ticking "Alternate line direction" applies nothing even with auto preview on; Preview does.
TEST_F(KnockoutLineFillDialogs, LineFillAlternateWaitsForTheNextPreview) {
    defaults().alternate = true;
    CQB_VemoObject* square = add_square(0, 0, kKnockoutInch);
    int on_auto = -1, after_tick = -1, after_preview = -1;
    const auto alternate = [square] {
        const CQB_VemoLineFillSettings* s = square->GetLineFillSettings();
        return s ? static_cast<int>(s->bidirectional) : -1;
    };
    ui_.run_steps({
        [&](HWND dialog) { click(dialog, LD::kAutoPreview); },
        [&](HWND dialog) {
            on_auto = alternate();
            click(dialog, LD::kAlternate);
        },
        [&](HWND dialog) {
            after_tick = alternate();
            click(dialog, LD::kPreview);
        },
        [&](HWND dialog) {
            after_preview = alternate();
            click(dialog, IDCANCEL);
        },
    });
    command(kLineFillCommand);
    EXPECT_EQ(on_auto, 1) << "switching auto preview on applies the values";
    EXPECT_EQ(after_tick, 1);
    EXPECT_EQ(after_preview, 0);
    EXPECT_EQ(square->GetLineFillSettings(), nullptr) << "Cancel gives the appearance back";
}

TEST_F(KnockoutLineFillDialogs, LineFillSpacingShowsInTheDocumentUnit) {
    add_square(0, 0, kKnockoutInch);
    defaults().spacing = 0.1;
    struct Case {
        int unit;
        const wchar_t* shown;
    };
    for (const Case& c : {Case{CQB_VemoDocument::kInches, L"0.100"},
                          Case{CQB_VemoDocument::kMillimetres, L"2.540"},
                          Case{CQB_VemoDocument::kCentimetres, L"0.254"}}) {
        document_->units = c.unit;
        std::wstring shown;
        ui_.run_steps({
            [&](HWND dialog) {
                shown = item_text(dialog, LD::kSpacing);
                click(dialog, IDCANCEL);
            },
        });
        command(kLineFillCommand);
        EXPECT_EQ(shown.substr(0, 5), c.shown);
    }
}

// A spacing of 0 is not taken: Preview applies nothing and OK leaves the dialog open.
TEST_F(KnockoutLineFillDialogs, LineFillSpacingZeroPreviewsNothingAndOkStaysOpen) {
    CQB_VemoObject* square = add_square(0, 0, kKnockoutInch);
    bool previewed = true, still_open = false;
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(dialog, LD::kSpacing, L"0");
            click(dialog, LD::kPreview);
        },
        [&](HWND dialog) {
            previewed = square->GetLineFillSettings() != nullptr;
            click(dialog, IDOK);
        },
        [&](HWND dialog) {
            still_open = line_fill(dialog) != nullptr;
            click(dialog, IDCANCEL);
        },
    });
    command(kLineFillCommand);
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(history().empty());
}

// Previewed values that are then cancelled are not the next fill's defaults nor saved.
TEST_F(KnockoutLineFillDialogs, LineFillCancelAfterAPreviewKeepsTheDefaultsAndSavedValues) {
    add_square(0, 0, kKnockoutInch);
    const CQB_VemoLineFillDefaults before = defaults();
    GetAppSettings().linefill_spacing = 0.05;
    GetAppSettings().linefill_angle = 0;
    GetAppSettings().linefill_crosshatch = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(dialog, LD::kSpacing, L"0.5");
        },
        [&](HWND dialog) { type_into(dialog, LD::kAngle, L"30"); },
        [&](HWND dialog) {
            type_into(dialog, LD::kCrossHatch, L"2");
            click(dialog, LD::kKeepOutline);
            click(dialog, LD::kPreview);
        },
        [&](HWND dialog) { click(dialog, IDCANCEL); },
    });
    command(kLineFillCommand);
    EXPECT_DOUBLE_EQ(defaults().spacing, before.spacing);
    EXPECT_DOUBLE_EQ(defaults().angle, before.angle);
    EXPECT_EQ(defaults().crosshatch, before.crosshatch);
    EXPECT_EQ(defaults().original, before.original);
    EXPECT_DOUBLE_EQ(GetAppSettings().linefill_spacing, 0.05);
    EXPECT_DOUBLE_EQ(GetAppSettings().linefill_angle, 0);
    EXPECT_EQ(GetAppSettings().linefill_crosshatch, 0);
    EXPECT_EQ(top_objects().front()->GetLineFillSettings(), nullptr);
}

// OK with nothing selected fills nothing, but its values are the new defaults and saved.
TEST_F(KnockoutLineFillDialogs, LineFillOkWithAnEmptySelectionKeepsTheValuesAsDefaults) {
    CQB_VemoObject* square = add_square(0, 0, kKnockoutInch, false);
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(dialog, LD::kSpacing, L"0.3");
        },
        [&](HWND dialog) { type_into(dialog, LD::kAngle, L"45"); },
        [&](HWND dialog) {
            type_into(dialog, LD::kCrossHatch, L"1");
            click(dialog, IDOK);
        },
    });
    command(kLineFillCommand);
    EXPECT_EQ(square->GetLineFillSettings(), nullptr);
    EXPECT_DOUBLE_EQ(defaults().spacing, 0.3);
    EXPECT_DOUBLE_EQ(defaults().angle, 45);
    EXPECT_EQ(defaults().crosshatch, 1);
    EXPECT_DOUBLE_EQ(GetAppSettings().linefill_spacing, 0.3);
    EXPECT_DOUBLE_EQ(GetAppSettings().linefill_angle, 45);
    EXPECT_EQ(GetAppSettings().linefill_crosshatch, 1);
    EXPECT_TRUE(history().empty()) << "nothing was filled";
}

// Fills that would need more than 100,000 lines are refused before any is built.
TEST_F(KnockoutLineFillDialogs, LineFillWithTooManyLinesIsRefusedWithTheErrorBox) {
    CQB_VemoObject* square = add_square(0, 0, 24 * kKnockoutInch);
    struct Case {
        const wchar_t* spacing;
        const wchar_t* cross_hatch;
    };
    for (const Case& c : {Case{L"0.001", L"2"}, Case{L"0.002", L"5"}}) {
        std::vector<std::wstring> shown;
        bool still_open = false;
        ui_.run_steps({
            [&](HWND dialog) {
                type_into(dialog, LD::kCrossHatch, c.cross_hatch);
            },
            [&](HWND dialog) {
                type_into(dialog, LD::kSpacing, c.spacing);
                expect_box(&shown);
                click(dialog, IDOK);
            },
            [&](HWND dialog) {
                still_open = line_fill(dialog) != nullptr;
                click(dialog, IDCANCEL);
            },
        });
        command(kLineFillCommand);
        EXPECT_TRUE(still_open);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(L"100,000 lines"), std::wstring::npos) << shown[0];
        EXPECT_EQ(square->GetLineFillSettings(), nullptr);
    }
    EXPECT_TRUE(history().empty());
}

}  // namespace
}  // namespace tarnix::test
