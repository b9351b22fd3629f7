// The Preferences dialog through the UI harness: pages, units, OK, Cancel and Restore Defaults.
#include <cmath>
#include <functional>

#include "framework/controls/controls.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"
#include "ui/dialogs/options_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class Owner : public CQB_VemoOptionsOwner {
public:
    int DocumentUnit() const override { return unit; }
    void ApplySettings(CQB_AppSettings&) override { ++applied; }
    int unit = 0;
    int applied = 0;
};

class OptionsDialogTest : public FrameworkTest {
protected:
    // Runs the dialog; `act` works on it while it is open and ends it.
    INT_PTR run(int first_tab, const std::function<void(CQB_VemoOptionsDialog&)>& act) {
        CQB_VemoOptionsDialog dialog(&owner_, &settings_, first_tab);
        ui_.when_active([&](HWND) { act(dialog); });
        return dialog.Run(HWND());
    }
    void click_item(CQB_Dialog& dialog, int id) { ui_.click(GetDlgItem(dialog.GetHwnd(), id)); }

    Owner owner_;
    CQB_AppSettings settings_;
};

TEST_F(OptionsDialogTest, OpensOnTheGivenPage) {
    struct Case {
        int first_tab;
        bool general_visible;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        run(c.first_tab, [&](CQB_VemoOptionsDialog& d) {
            EXPECT_EQ(IsWindowVisible(d.General().GetHwnd()) != FALSE, c.general_visible);
            EXPECT_EQ(IsWindowVisible(d.EditPane().GetHwnd()) != FALSE, !c.general_visible);
            EXPECT_EQ(d.Tab().GetSelection(), c.first_tab);
            click_item(d, IDCANCEL);
        });
    }
}

TEST_F(OptionsDialogTest, TheGridPageOpensByItsIndexAndAnUnknownIndexShowsGeneral) {
    struct Case {
        int first_tab;
        int selected;
    };
    for (const Case& c : {Case{CQB_VemoOptionsDialog::kGridTab, 2}, Case{5, 0}, Case{-1, 0}}) {
        run(c.first_tab, [&](CQB_VemoOptionsDialog& d) {
            EXPECT_EQ(d.Tab().GetSelection(), c.selected) << c.first_tab;
            EXPECT_EQ(IsWindowVisible(d.Grid().GetHwnd()) != FALSE, c.selected == 2);
            EXPECT_EQ(IsWindowVisible(d.General().GetHwnd()) != FALSE, c.selected == 0);
            click_item(d, IDCANCEL);
        });
    }
}

TEST_F(OptionsDialogTest, TheGridPageStoresUsableValuesOnly) {
    struct Case {
        int unit;
        const wchar_t* spacing;
        const wchar_t* subdivisions;
        double stored_spacing;
        int stored_subdivisions;
    };
    // A zero spacing would be a grid without a step; more than 20 subdivisions are refused.
    const Case cases[] = {{0, L"2", L"4", 2.0, 4},
                          {1, L"50", L"20", 50 / 25.4, 20},
                          {2, L"5", L"1", 5 / 2.54, 1},
                          {0, L"0", L"0", 6.0, 6},
                          {1, L"", L"21", 6.0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        owner_.unit = c.unit;
        settings_.user_grid_hdistance = 6.0;
        settings_.user_grid_hsubdivisions = 6;
        run(CQB_VemoOptionsDialog::kGridTab, [&](CQB_VemoOptionsDialog& d) {
            EXPECT_EQ(d.Grid().Subdivisions().GetText(), L"6");
            d.Grid().Spacing().SetText(c.spacing);
            d.Grid().Subdivisions().SetText(c.subdivisions);
            click_item(d, IDOK);
        });
        EXPECT_NEAR(settings_.user_grid_hdistance, c.stored_spacing, 1e-12);
        EXPECT_EQ(settings_.user_grid_hsubdivisions, c.stored_subdivisions);
    }
}

TEST_F(OptionsDialogTest, MillimetreNudgeShowsAndStoresInInches) {
    owner_.unit = 1;
    settings_.nudge_increment = 0.01;
    INT_PTR result = run(1, [&](CQB_VemoOptionsDialog& d) {
        EXPECT_EQ(d.EditPane().Nudge().GetText(), L"0.254 mm");
        d.EditPane().Nudge().SetText(L"1");
        click_item(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_NEAR(settings_.nudge_increment, 1 / 25.4, 1e-12);
    EXPECT_EQ(owner_.applied, 1);
}

TEST_F(OptionsDialogTest, OkStoresChecksListAndClearsShadowing) {
    settings_.default_shadowing = true;
    settings_.keep_proportions_free_transform = true;
    settings_.svg_dpi = 0;
    run(0, [&](CQB_VemoOptionsDialog& d) {
        EXPECT_EQ(d.General().SvgDpi().GetCount(), 5);
        d.General().SvgDpi().SetSelection(4);
        // "Do not keep proportions on Free Transform" shows the inverse and is ticked now.
        HWND inverse = GetDlgItem(d.EditPane().GetHwnd(), 1047);
        EXPECT_EQ(SendMessageW(inverse, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        SendMessageW(inverse, BM_SETCHECK, BST_CHECKED, 0);
        click_item(d, IDOK);
    });
    EXPECT_EQ(settings_.svg_dpi, 4);
    EXPECT_FALSE(settings_.keep_proportions_free_transform);
    EXPECT_FALSE(settings_.default_shadowing);
}

// The media framework switch has nothing to switch here: hidden, its setting kept as it was.
TEST_F(OptionsDialogTest, TheMediaFrameworkSwitchIsNotOffered) {
    settings_.disable_quicktime = true;
    run(0, [&](CQB_VemoOptionsDialog& d) {
        HWND box = GetDlgItem(d.General().GetHwnd(), CQB_VemoOptionsGeneralPane::kMediaFrameworkCheck);
        EXPECT_TRUE(box);
        EXPECT_FALSE(IsWindowVisible(box));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d.General().GetHwnd(), 1170)));
        click_item(d, IDOK);
    });
    EXPECT_TRUE(settings_.disable_quicktime);
}

TEST_F(OptionsDialogTest, RestoreDefaultsShowsDefaultsButCancelKeepsTheRecord) {
    settings_.nudge_increment = 0.5;
    settings_.warn_too_many_fonts = false;
    INT_PTR result = run(0, [&](CQB_VemoOptionsDialog& d) {
        // The message box asks first; Enter gives the default answer, Yes.
        ui_.when_active([&](HWND) { ui_.key(VK_RETURN); });
        ui_.when_idle([&] {
            EXPECT_EQ(d.EditPane().Nudge().GetText(), L"0.010 in") << "the default shows";
            EXPECT_EQ(SendMessageW(GetDlgItem(d.General().GetHwnd(), 1170), BM_GETCHECK, 0, 0),
                      BST_CHECKED);
            click_item(d, IDCANCEL);
        });
        click_item(d, CQB_VemoOptionsDialog::kRestoreDefaults);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(settings_.nudge_increment, 0.5);
    EXPECT_FALSE(settings_.warn_too_many_fonts);
    EXPECT_EQ(owner_.applied, 0);
}

TEST_F(OptionsDialogTest, TabClicksSwitchPages) {
    run(0, [&](CQB_VemoOptionsDialog& d) {
        RECT second;
        SendMessageW(d.Tab().GetHwnd(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
        ui_.click(d.Tab().GetHwnd(), POINT{second.left + 4, second.top + 4});
        ui_.when_idle([&] {
            EXPECT_FALSE(IsWindowVisible(d.General().GetHwnd()));
            EXPECT_TRUE(IsWindowVisible(d.EditPane().GetHwnd()));
            click_item(d, IDCANCEL);
        });
    });
}

}  // namespace
}  // namespace tarnix::test
