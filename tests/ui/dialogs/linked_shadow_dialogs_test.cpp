// Bridge Warp, Bulge, Cone Wrapper, Cast Shadow and Drop Shadow run from their commands with real
// input: the values that follow one another, the cone's remembered values, and the one "Shadow"
// object OK puts behind the selection as a step that undoes and redoes through that object.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/selection_list.h"
#include "operations/effects/guide_warps.h"
#include "operations/effects/shadow_effects.h"
#include "platform/sys/prefs_store.h"
#include "platform/win/window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/fx_dialog_test.h"
#include "ui/dialogs/effects/linked_warp_dialogs.h"
#include "ui/dialogs/effects/shadow_effect_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using LinkedNames = std::vector<std::string>;

constexpr int kLinkedBridgeCommand = 33574;
constexpr int kLinkedBulgeCommand = 33447;
constexpr int kLinkedWrapperCommand = 33439;
constexpr int kLinkedCastCommand = 33577;
constexpr int kLinkedDropCommand = 33575;

class LinkedShadowDialogs : public FxDialogTest {
protected:
    static std::unique_ptr<CQB_VemoObjectShape> square_at(double x, double y, double side) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, y, x + side, y + side);
        shape->RefreshGeometry(0);
        return shape;
    }
    // A side x side square at (x, y) in internal units, on the page and selected.
    CQB_VemoObject* add_square(double x, double y, double side) {
        CQB_VemoObject* raw = square_at(x, y, side).release();
        EXPECT_TRUE(page().AddObject(raw, 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    std::vector<CQB_VemoObject*> top_objects() {
        std::vector<CQB_VemoObject*> objects;
        for (const auto& child : root().children) {
            objects.push_back(child.get());
        }
        return objects;
    }
    static void choose(HWND dialog, int item, int index) {
        const HWND list = GetDlgItem(dialog, item);
        SendMessageW(list, CB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, CBN_SELCHANGE),
                     static_cast<LPARAM>(list.value));
    }
    static std::wstring shown(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }
};

bool linked_starts(const std::wstring& text, const std::wstring& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The filled area of an object in square inches, counted on a grid of 0.01 inch over its box.
double shadowfx_area(CQB_VemoObject& object) {
    const auto box = object.GetBounds();
    constexpr double kStep = 0.01;
    constexpr double kPerInch = 96.0;
    int inside = 0;
    for (double y = box.y1 / kPerInch + kStep / 2; y < box.y2 / kPerInch; y += kStep) {
        for (double x = box.x1 / kPerInch + kStep / 2; x < box.x2 / kPerInch; x += kStep) {
            inside += object.HitTestPaths(x, y, 0) ? 1 : 0;
        }
    }
    return inside * kStep * kStep;
}

// ---- the cone's measures ----

TEST(LinkedWrapperValues, QuantitiesShowAndReadBackTheDiameterAndNeverANan) {
    struct Case {
        int quantity;
        double factor;
        double shown;
    };
    const Case cases[] = {{0, 1, 2}, {1, 1, 1}, {2, 1, 2 * M_PI}, {1, 25.4, 25.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_NEAR(tarnix::ui::wrapper_shown_diameter(2, c.quantity, c.factor), c.shown, 1e-12);
        double diameter = 0;
        ASSERT_TRUE(tarnix::ui::wrapper_read_diameter(c.shown, c.quantity, c.factor, &diameter));
        EXPECT_NEAR(diameter, 2, 1e-12);
        EXPECT_FALSE(tarnix::ui::wrapper_read_diameter(0, c.quantity, c.factor, &diameter));
        EXPECT_FALSE(tarnix::ui::wrapper_read_diameter(-1, c.quantity, c.factor, &diameter));
    }
    CQB_VemoFxWrapperSettings cone;
    cone.topDiameter = 4;
    cone.bottomDiameter = 1;  // c = 1.5
    cone.slantHeight = 2.5;
    EXPECT_NEAR(tarnix::ui::wrapper_shown_height(cone, 1, 1), 2, 1e-12);
    double slant = 0;
    ASSERT_TRUE(tarnix::ui::wrapper_read_height(cone, 2, 1, 1, &slant));
    EXPECT_NEAR(slant, 2.5, 1e-12);
    cone.slantHeight = 1;  // shorter than c: no vertical height
    EXPECT_EQ(tarnix::ui::wrapper_shown_height(cone, 1, 1), 0);
    EXPECT_FALSE(tarnix::ui::wrapper_read_height(cone, 0, 1, 1, &slant));
}

TEST(LinkedWrapperValues, RememberedValuesReplaceTheConesOnlyWhenUsable) {
    CQB_AppSettings remembered;
    remembered.fx_wrapper_td = 0;
    remembered.fx_wrapper_sh = std::nan("");
    remembered.fx_wrapper_bd = 3;
    CQB_VemoFxWrapperSettings cone;
    tarnix::ui::apply_remembered_wrapper(remembered, cone);
    EXPECT_DOUBLE_EQ(cone.topDiameter, 2.25);
    EXPECT_DOUBLE_EQ(cone.slantHeight, 2.25);
    EXPECT_DOUBLE_EQ(cone.bottomDiameter, 3);
}

// Nothing stored keeps the record's own values, which are the cone's; a stored zero is damage.
TEST_F(LinkedShadowDialogs, TheSettingsLoaderKeepsTheConesDefaultsWhenNothingIsStored) {
    TempFolder prefs;
    prefs.mkdir("user");
    prefs.mkdir("machine");
    platform::set_prefs_roots(prefs.at("user"), prefs.at("machine"));
    CQB_AppSettings empty;
    EXPECT_TRUE(LoadAppSettings(empty));
    const CQB_VemoFxWrapperSettings cone;
    EXPECT_DOUBLE_EQ(empty.fx_wrapper_td, cone.topDiameter);
    EXPECT_DOUBLE_EQ(empty.fx_wrapper_bd, cone.bottomDiameter);
    EXPECT_DOUBLE_EQ(empty.fx_wrapper_sh, cone.slantHeight);
    EXPECT_DOUBLE_EQ(empty.fx_wrapper_w, cone.scaleX);
    EXPECT_DOUBLE_EQ(empty.fx_wrapper_h, cone.scaleY);
    EXPECT_TRUE(empty.fx_wrapper_at);
    EXPECT_TRUE(empty.fx_wrapper_kp);

    CQB_AppSettings zeros;
    zeros.fx_wrapper_td = 0;
    zeros.fx_wrapper_w = 0;
    EXPECT_TRUE(SaveAppSettings(zeros));
    CQB_AppSettings loaded;
    EXPECT_TRUE(LoadAppSettings(loaded));
    platform::set_prefs_roots("", "");
    EXPECT_DOUBLE_EQ(loaded.fx_wrapper_td, 2.25);
    EXPECT_DOUBLE_EQ(loaded.fx_wrapper_w, 1.0);
}

// ---- Bridge Warp ----

TEST_F(LinkedShadowDialogs, BridgeSyncedStraightOffsetsFollowEachOther) {
    add_square(0, 0, 96);
    std::wstring bottom_after_top, top_after_bottom;
    double top = 0, bottom = 0;
    ui_.run_steps({
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog_BridgeWarp::kStraight)); },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog_BridgeWarp::kSync)); },
        [&](HWND dialog) { type_into(dialog, CQB_VemoFxDialog_BridgeWarp::kBoxes[0], L"0.5"); },
        [&](HWND dialog) {
            bottom_after_top = shown(dialog, CQB_VemoFxDialog_BridgeWarp::kBoxes[1]);
            type_into(dialog, CQB_VemoFxDialog_BridgeWarp::kBoxes[1], L"0.3");
        },
        [&](HWND dialog) {
            top_after_bottom = shown(dialog, CQB_VemoFxDialog_BridgeWarp::kBoxes[0]);
            const auto& s = dialog_of<CQB_VemoFxDialog_BridgeWarp>(dialog)->Effect()->settings;
            top = s.topOffset;
            bottom = s.bottomOffset;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kLinkedBridgeCommand);
    EXPECT_TRUE(linked_starts(bottom_after_top, L"0.50")) << bottom_after_top;
    EXPECT_TRUE(linked_starts(top_after_bottom, L"0.30")) << top_after_bottom;
    EXPECT_DOUBLE_EQ(top, 0.3);
    EXPECT_DOUBLE_EQ(bottom, 0.3);
    EXPECT_TRUE(history().empty());
}

TEST_F(LinkedShadowDialogs, BridgeScaleNotAboveZeroShowsTheEffectsValueAgain) {
    add_square(0, 0, 192);
    std::wstring loaded, after_zero;
    double width = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            loaded = shown(dialog, CQB_VemoFxDialog_BridgeWarp::kBoxes[2]);
            type_into(dialog, CQB_VemoFxDialog_BridgeWarp::kBoxes[2], L"0");
        },
        [&](HWND dialog) {
            after_zero = shown(dialog, CQB_VemoFxDialog_BridgeWarp::kBoxes[2]);
            width = dialog_of<CQB_VemoFxDialog_BridgeWarp>(dialog)->Effect()->settings.scaleWidth;
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kLinkedBridgeCommand);
    EXPECT_TRUE(linked_starts(loaded, L"2.00")) << "the selection's width: " << loaded;
    EXPECT_TRUE(linked_starts(after_zero, L"2.00")) << after_zero;
    EXPECT_DOUBLE_EQ(width, 2.0);
    EXPECT_EQ(history(), LinkedNames{"FX"}) << "the box holds an accepted value again";
}

// ---- Bulge ----

TEST_F(LinkedShadowDialogs, BulgeTogetherDerivesTheBottomAndSeparatelyKeepsIt) {
    add_square(0, 0, 96);
    std::wstring derived, kept;
    bool enabled_together = true, enabled_separately = false;
    double bottom = 0;
    constexpr int kTop = CQB_VemoFxDialog_Bulge::kBoxes[0][0];
    constexpr int kBottom = CQB_VemoFxDialog_Bulge::kBoxes[0][2];
    ui_.run_steps({
        [&](HWND dialog) { choose(dialog, CQB_VemoFxDialog_Bulge::kTopBottomMode, 1); },
        [&](HWND dialog) { type_into(dialog, kTop, L"0.4"); },
        [&](HWND dialog) {
            derived = shown(dialog, kBottom);
            enabled_together = IsWindowEnabled(GetDlgItem(dialog, kBottom));
            choose(dialog, CQB_VemoFxDialog_Bulge::kTopBottomMode, 0);
        },
        [&](HWND dialog) {
            kept = shown(dialog, kBottom);
            enabled_separately = IsWindowEnabled(GetDlgItem(dialog, kBottom));
            bottom = dialog_of<CQB_VemoFxDialog_Bulge>(dialog)->Effect()->settings.bottomOffset;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kLinkedBulgeCommand);
    EXPECT_TRUE(linked_starts(derived, L"-0.4")) << derived;
    EXPECT_FALSE(enabled_together);
    EXPECT_TRUE(linked_starts(kept, L"-0.4")) << kept;
    EXPECT_TRUE(enabled_separately);
    EXPECT_DOUBLE_EQ(bottom, -0.4);
}

TEST_F(LinkedShadowDialogs, BulgeCurvesAreClampedIntoZeroToHundred) {
    add_square(0, 0, 96);
    constexpr int kTopCurve = CQB_VemoFxDialog_Bulge::kBoxes[0][1];
    constexpr int kRightCurve = CQB_VemoFxDialog_Bulge::kBoxes[1][3];
    std::vector<double> stored;
    ui_.run_steps({
        [&](HWND dialog) { type_into(dialog, kTopCurve, L"150"); },
        [&](HWND dialog) {
            stored.push_back(
                dialog_of<CQB_VemoFxDialog_Bulge>(dialog)->Effect()->settings.topCurve);
            type_into(dialog, kRightCurve, L"-20");
        },
        [&](HWND dialog) {
            stored.push_back(
                dialog_of<CQB_VemoFxDialog_Bulge>(dialog)->Effect()->settings.rightCurve);
            stored.push_back(std::stod(shown(dialog, kTopCurve)));
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kLinkedBulgeCommand);
    EXPECT_EQ(stored, (std::vector<double>{100, 0, 100}));
}

// ---- Cone Wrapper ----

TEST_F(LinkedShadowDialogs, WrapperWithNothingStoredShowsTheConesDefaultsAndTakesOk) {
    add_square(0, 0, 96);
    std::vector<std::wstring> texts;
    ui_.run_steps({[&](HWND dialog) {
        for (int item :
             {CQB_VemoFxDialog_Wrapper::kTopDiameter, CQB_VemoFxDialog_Wrapper::kBottomDiameter,
              CQB_VemoFxDialog_Wrapper::kSlantHeight, CQB_VemoFxDialog_Wrapper::kScaleX,
              CQB_VemoFxDialog_Wrapper::kScaleY}) {
            texts.push_back(shown(dialog, item));
        }
        ui_.click(GetDlgItem(dialog, IDOK));
    }});
    command(kLinkedWrapperCommand);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_TRUE(linked_starts(texts[0], L"2.250")) << texts[0];
    EXPECT_TRUE(linked_starts(texts[1], L"1.500")) << texts[1];
    EXPECT_TRUE(linked_starts(texts[2], L"2.250")) << texts[2];
    EXPECT_TRUE(linked_starts(texts[3], L"100")) << texts[3];
    EXPECT_TRUE(linked_starts(texts[4], L"100")) << texts[4];
    EXPECT_EQ(history(), LinkedNames{"FX"});
}

TEST_F(LinkedShadowDialogs, WrapperTopDiameterShowsAsRadiusCircumferenceAndDiameter) {
    add_square(0, 0, 96);
    std::vector<std::wstring> texts;
    constexpr int kTop = CQB_VemoFxDialog_Wrapper::kTopDiameter;
    constexpr int kList = CQB_VemoFxDialog_Wrapper::kTopQuantity;
    ui_.run_steps({
        [&](HWND dialog) { type_into(dialog, kTop, L"2"); },
        [&](HWND dialog) { choose(dialog, kList, 1); },
        [&](HWND dialog) {
            texts.push_back(shown(dialog, kTop));
            choose(dialog, kList, 2);
        },
        [&](HWND dialog) {
            texts.push_back(shown(dialog, kTop));
            choose(dialog, kList, 0);
        },
        [&](HWND dialog) {
            texts.push_back(shown(dialog, kTop));
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kLinkedWrapperCommand);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(linked_starts(texts[0], L"1.000")) << texts[0];
    EXPECT_TRUE(linked_starts(texts[1], L"6.283")) << texts[1];
    EXPECT_TRUE(linked_starts(texts[2], L"2.000")) << texts[2];
}

TEST_F(LinkedShadowDialogs, WrapperValuesReadByUpdatePreviewSurviveCancelAndARestart) {
    add_square(0, 0, 96);
    ui_.run_steps({
        [&](HWND dialog) { type_into(dialog, CQB_VemoFxDialog_Wrapper::kTopDiameter, L"3"); },
        [&](HWND dialog) { type_into(dialog, CQB_VemoFxDialog_Wrapper::kScaleX, L"50"); },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog::kUpdatePreview)); },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); },
    });
    command(kLinkedWrapperCommand);
    EXPECT_DOUBLE_EQ(GetAppSettings().fx_wrapper_td, 3);
    EXPECT_DOUBLE_EQ(GetAppSettings().fx_wrapper_w, 0.5);
    EXPECT_DOUBLE_EQ(GetAppSettings().fx_wrapper_h, 0.5) << "keep proportions";

    TempFolder prefs;
    prefs.mkdir("user");
    prefs.mkdir("machine");
    platform::set_prefs_roots(prefs.at("user"), prefs.at("machine"));
    EXPECT_TRUE(SaveAppSettings(GetAppSettings()));
    GetAppSettings().SetDefaults();
    GetAppSettings().fx_auto_update = false;
    EXPECT_TRUE(LoadAppSettings(GetAppSettings()));
    platform::set_prefs_roots("", "");

    std::wstring top, scale;
    ui_.run_steps({[&](HWND dialog) {
        top = shown(dialog, CQB_VemoFxDialog_Wrapper::kTopDiameter);
        scale = shown(dialog, CQB_VemoFxDialog_Wrapper::kScaleY);
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    command(kLinkedWrapperCommand);
    EXPECT_TRUE(linked_starts(top, L"3.000")) << top;
    EXPECT_TRUE(linked_starts(scale, L"50")) << scale;
    EXPECT_TRUE(history().empty());
}

// A cone whose slant is shorter than the radii's difference has no vertical height to show.
TEST_F(LinkedShadowDialogs, WrapperVerticalHeightWithoutAConeIsRefusedAndNoNanIsKept) {
    add_square(0, 0, 96);
    std::wstring height;
    bool open_after_ok = false;
    double slant = 0;
    ui_.run_steps({
        [&](HWND dialog) { choose(dialog, CQB_VemoFxDialog_Wrapper::kHeightQuantity, 1); },
        [&](HWND dialog) { type_into(dialog, CQB_VemoFxDialog_Wrapper::kTopDiameter, L"10"); },
        [&](HWND dialog) {
            height = shown(dialog, CQB_VemoFxDialog_Wrapper::kSlantHeight);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
        [&](HWND dialog) {
            open_after_ok = IsWindowVisible(dialog) != 0;
            slant = dialog_of<CQB_VemoFxDialog_Wrapper>(dialog)->Effect()->settings.slantHeight;
            ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog::kUpdatePreview));
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); },
    });
    command(kLinkedWrapperCommand);
    EXPECT_TRUE(linked_starts(height, L"0.000")) << height;
    EXPECT_TRUE(open_after_ok);
    EXPECT_TRUE(std::isfinite(slant));
    EXPECT_DOUBLE_EQ(GetAppSettings().fx_wrapper_sh, 2.25) << "nothing remembered";
    EXPECT_DOUBLE_EQ(GetAppSettings().fx_wrapper_td, 2.25);
    EXPECT_TRUE(history().empty());
}

// ---- Cast Shadow and Drop Shadow ----

TEST_F(LinkedShadowDialogs, ShadowCancelLeavesThePageAndTheHistoryAsTheyWere) {
    CQB_VemoObject* square = add_square(96, 96, 96);
    for (int command_id : {kLinkedCastCommand, kLinkedDropCommand}) {
        SCOPED_TRACE(command_id);
        std::size_t previewed = 0;
        ui_.run_steps({
            [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog::kUpdatePreview)); },
            [&](HWND dialog) {
                previewed = page().pending[0].size() + page().pending[1].size();
                ui_.click(GetDlgItem(dialog, IDCANCEL));
            },
        });
        command(command_id);
        EXPECT_EQ(previewed, 1u);
        EXPECT_EQ(top_objects(), std::vector<CQB_VemoObject*>{square});
        EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{square});
        EXPECT_TRUE(history().empty());
        EXPECT_TRUE(no_pending());
    }
}

TEST_F(LinkedShadowDialogs, ShadowOkInsertsOneShadowThatUndoesAndRedoesInPlace) {
    CQB_VemoObject* square = add_square(96, 96, 96);
    for (int command_id : {kLinkedDropCommand, kLinkedCastCommand}) {
        SCOPED_TRACE(command_id);
        ui_.run_steps({[&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); }});
        command(command_id);
        EXPECT_EQ(history(), LinkedNames{"FX"});
        EXPECT_TRUE(no_pending());
        std::vector<CQB_VemoObject*> placed = top_objects();
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[1], square) << "the shadow lies behind its source";
        EXPECT_EQ(placed[0]->name.ToUtf8StdString(), "Shadow");

        window_->OnEditUndo();
        EXPECT_EQ(top_objects(), std::vector<CQB_VemoObject*>{square}) << "only the shadow goes";
        window_->OnEditRedo();
        placed = top_objects();
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[1], square);
        EXPECT_EQ(placed[0]->name.ToUtf8StdString(), "Shadow") << "back at the same index";

        window_->OnEditUndo();
        document_->GetUndoManager().Clear();
        page().selection.Clear();
        page().selection.Add(square, false, true);
    }
}

TEST_F(LinkedShadowDialogs, ShadowOfAnObjectInAGroupGoesBehindTheGroupInItsParent) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* inner = square_at(96, 96, 96).release();
    ASSERT_TRUE(group->AppendChild(inner));
    CQB_VemoObject* g = group.get();
    ASSERT_TRUE(page().AddObject(group.release(), 0, nullptr));
    page().selection.Add(inner, false, true);
    ui_.run_steps({[&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); }});
    command(kLinkedDropCommand);
    const std::vector<CQB_VemoObject*> placed = top_objects();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1], g);
    EXPECT_EQ(placed[0]->name.ToUtf8StdString(), "Shadow");
    EXPECT_EQ(g->children.size(), 1u) << "nothing went into the group";
}

TEST_F(LinkedShadowDialogs, CastLightIsInchesAndDropOffsetsFollowAMillimetreDocument) {
    document_->units = CQB_VemoDocument::kMillimetres;
    add_square(96, 96, 96);
    std::wstring light, view_z, drop_x;
    bool view_x_visible = true;
    double offset = 0;
    ui_.run_steps({[&](HWND dialog) {
        light = shown(dialog, CQB_VemoFxDialog_CastShadow::kBoxes[0]);
        view_z = shown(dialog, CQB_VemoFxDialog_CastShadow::kBoxes[5]);
        view_x_visible =
            IsWindowVisible(GetDlgItem(dialog, CQB_VemoFxDialog_CastShadow::kBoxes[3]));
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    command(kLinkedCastCommand);
    ui_.run_steps({
        [&](HWND dialog) {
            drop_x = shown(dialog, CQB_VemoFxDialog_DropShadow::kBoxes[0]);
            type_into(dialog, CQB_VemoFxDialog_DropShadow::kBoxes[1], L"5.08");
        },
        [&](HWND dialog) {
            offset = dialog_of<CQB_VemoFxDialog_DropShadow>(dialog)->Effect()->settings.yOffset;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kLinkedDropCommand);
    EXPECT_EQ(light, L"2.000");
    EXPECT_EQ(view_z, L"2.000");
    EXPECT_FALSE(view_x_visible);
    EXPECT_EQ(drop_x, L"2.540 mm");
    EXPECT_NEAR(offset, 0.2, 1e-12);
}

TEST_F(LinkedShadowDialogs, DropShadowPreviewsWholeAndRemovesTheForegroundOnOk) {
    CQB_VemoObject* square = add_square(96, 96, 96);
    double previewed = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog_DropShadow::kRemoveForeground));
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoFxDialog::kUpdatePreview)); },
        [&](HWND dialog) {
            if (!page().pending[1].empty()) {
                previewed = shadowfx_area(*page().pending[1].front());
            }
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kLinkedDropCommand);
    const std::vector<CQB_VemoObject*> placed = top_objects();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1], square);
    const double overlap = 0.9 * 0.9;
    EXPECT_NEAR(previewed, 1.0, 0.03) << "the whole shadow";
    EXPECT_NEAR(shadowfx_area(*placed[0]), 1.0 - overlap, 0.03) << "less the covered part";
}

TEST_F(LinkedShadowDialogs, ShadowOkWithoutASelectionKeepsTheDialogOpen) {
    bool open_after_ok = false;
    ui_.run_steps({
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); },
        [&](HWND dialog) {
            open_after_ok = IsWindowVisible(dialog) != 0;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kLinkedDropCommand);
    EXPECT_TRUE(open_after_ok);
    EXPECT_TRUE(root().children.empty());
    EXPECT_TRUE(history().empty());
}

// A selected object outside the page has no parent to take its shadow: the shadow goes, the
// selection stays and the refusal is said.
TEST_F(LinkedShadowDialogs, ShadowOfAnObjectWithoutAParentIsRefusedWithAnErrorBox) {
    add_square(0, 0, 96);
    std::unique_ptr<CQB_VemoObjectShape> loose = square_at(300, 0, 96);
    page().selection.Clear();
    page().selection.Add(loose.get(), false, true);
    std::vector<std::wstring> boxes;
    std::vector<CQB_VemoObject*> selected_after;
    ui_.run_steps({
        [&](HWND dialog) {
            ui_.when_active([&](HWND box) {
                boxes.push_back(window_text(box));
                boxes.push_back(message_box_text(box));
                ui_.click(GetDlgItem(box, IDOK));
            });
            ui_.click(GetDlgItem(dialog, IDOK));
        },
        [&](HWND dialog) {
            selected_after = page().selection.objects;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kLinkedDropCommand);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], L"Error");
    EXPECT_NE(boxes[1].find(L"nothing was inserted"), std::wstring::npos) << boxes[1];
    EXPECT_EQ(selected_after, std::vector<CQB_VemoObject*>{loose.get()});
    EXPECT_EQ(root().children.size(), 1u);
    EXPECT_TRUE(history().empty());
    page().selection.Clear();
}

}  // namespace
}  // namespace tarnix::test
