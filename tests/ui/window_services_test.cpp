// The main window's small services: the floating windows hidden and shown around the welcome
// page, the settings applied to the running window, and the mat size set from a command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/grid_settings.h"
#include "document/objects/object_render.h"
#include "document/page/preview_snap.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "platform/win/window.h"
#include "tests/support/ui/stand_in_bar.h"
#include "tests/ui/main_window_test.h"
#include "ui/mainwindow/recent_projects.h"
#include "ui/panels/properties/prop_side_bar.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Entry = CQB_VemoPropSideBarUI_Entry;
using Panel = CQB_VemoPropertiesUI4;

// The window with the four start-up bars, so the welcome page has bars to hide and restore.
class BarredWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;

protected:
    std::unique_ptr<CQB_VemoWorkspaceBar> MakeStartupBar(StartupBar kind) override {
        return make_stand_in_bar(static_cast<int>(kind));
    }
};

class BarredWindowTest : public MainWindowTest {
protected:
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<BarredWindow>(test_document_list());
    }
    void TearDown() override {
        if (window_) {
            window_->ShowWelcomePage(false);
        }
        MainWindowTest::TearDown();
    }
    HWND section_window(Panel::Slot slot) {
        CQB_VemoPropertiesSectionWindow4* window =
            window_->GetPropertiesPanel()->Section(slot)->GetSectionWindow();
        return window ? window->GetHwnd() : HWND();
    }
    void float_entry(int kind) {
        Entry* entry = window_->GetPropSideBar()->EntryOfKind(kind);
        ASSERT_NE(entry, nullptr) << kind;
        entry->SetState(Entry::kFloating);
        ui_.pump();
    }
    static bool visible(HWND window) { return window && IsWindowVisible(window); }
};

using WindowServices = BarredWindowTest;

TEST_F(WindowServices, OnlyTheFloatingWindowsThatShowedComeBack) {
    float_entry(Entry::kLayers);
    const HWND layers = section_window(Panel::kLayers);
    const HWND document = section_window(Panel::kDocument);
    ASSERT_TRUE(visible(layers));
    ASSERT_FALSE(visible(document));

    window_->HideFloatingWindows();
    EXPECT_FALSE(visible(layers));
    std::vector<bool> recorded(window_->GetHiddenFloatingWindows().begin(),
                               window_->GetHiddenFloatingWindows().end());
    std::vector<bool> expected(CQB_VemoWorkspaceUI::kFloatingWindowCount, false);
    expected[9] = true;  // the four own windows, then Document .. Layers
    EXPECT_EQ(recorded, expected);

    window_->ShowFloatingWindows();
    EXPECT_TRUE(visible(layers));
    EXPECT_FALSE(visible(document));

    // Nothing recorded any more: a second show brings back nothing the user closed meanwhile.
    ShowWindow(layers, SW_HIDE);
    window_->ShowFloatingWindows();
    EXPECT_FALSE(visible(layers));
}

TEST_F(WindowServices, TheWelcomePageHidesTheFloatingWindowsUntilItGoes) {
    float_entry(Entry::kLayers);
    float_entry(Entry::kDocument);
    const HWND layers = section_window(Panel::kLayers);
    const HWND document = section_window(Panel::kDocument);
    ASSERT_TRUE(visible(layers) && visible(document));
    ShowWindow(document, SW_HIDE);

    window_->ShowWelcomePage(true);
    ui_.pump();
    EXPECT_FALSE(visible(layers));
    window_->ShowWelcomePage(false);
    ui_.pump();
    EXPECT_TRUE(visible(layers));
    EXPECT_FALSE(visible(document)) << "closed before the page came: stays closed";
}

TEST_F(WindowServices, ABarTheUserHidBeforeTheWelcomePageStaysHidden) {
    const HWND status = window_->GetStatusBar()->GetBarWindow();
    const HWND quick = window_->GetQuickBar()->GetBarWindow();
    ASSERT_TRUE(visible(status) && visible(quick));
    window_->ToggleStatusBar();
    ASSERT_FALSE(visible(status));

    window_->ShowWelcomePage(true);
    ui_.pump();
    EXPECT_FALSE(visible(quick));
    window_->ShowWelcomePage(false);
    ui_.pump();
    EXPECT_TRUE(visible(quick));
    EXPECT_FALSE(visible(status));
}

class AppliedSettings : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        saved_spacing_ = g_grid_spacing;
        saved_opacity_ = g_fill_opacity;
        saved_fonts_ = g_font_lists;
    }
    void TearDown() override {
        g_grid_spacing = saved_spacing_;
        g_fill_opacity = saved_opacity_;
        g_font_lists = saved_fonts_;
        GetAppSettings().ClearOpenDocumentPaths();
        if (CQB_VemoRecentProjects* recent = SettingsRecentProjects(GetAppSettings())) {
            recent->Clear();
        }
        MainWindowTest::TearDown();
    }

    double saved_spacing_ = 0;
    double saved_opacity_ = 0;
    CQB_VemoFontCache* saved_fonts_ = nullptr;
};

TEST_F(AppliedSettings, TheCanvasFillTransparencyIsKeptBetweenZeroAndOne) {
    const struct {
        std::int32_t setting;
        double opacity;
    } kCases[] = {{150, 1.0}, {-5, 0.0}, {40, 0.4}};
    for (const auto& c : kCases) {
        GetAppSettings().workspace_alpha_fill = c.setting;
        window_->ApplySettings(GetAppSettings());
        EXPECT_DOUBLE_EQ(g_fill_opacity, c.opacity) << c.setting;
    }
}

TEST_F(AppliedSettings, AZeroGridGivesTheDefaultSpacingAndOneSubdivision) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.user_grid_hdistance = 0;
    settings.user_grid_hsubdivisions = 0;
    window_->ApplySettings(settings);
    EXPECT_EQ(g_grid_spacing, core::kDefaultGridSpacing);
    EXPECT_EQ(core::GridSubdivisions(settings), 1);
}

TEST_F(AppliedSettings, FavouriteFontsAreMarkedByExactNameAndUnknownOnesSkipped) {
    CQB_VemoFontCache fonts;
    for (const wchar_t* face : {L"Alpha", L"Beta", L"beta two"}) {
        auto font = std::make_unique<CQB_VemoFont>();
        font->CreateByName(face);
        fonts.availableFonts.push_back(std::move(font));
    }
    g_font_lists = &fonts;
    CQB_AppSettings& settings = GetAppSettings();
    settings.ClearOpenDocumentPaths();
    for (const wchar_t* name : {L"Beta", L"Gone", L"alpha", L"", L"Beta"}) {
        settings.AddOpenDocumentPath(CQB_WString(name));
    }
    window_->ApplySettings(true);
    std::vector<std::wstring> favourites;
    for (const auto& font : fonts.favouriteFonts) {
        favourites.emplace_back(font->faceName.c_str());
    }
    EXPECT_EQ(favourites, std::vector<std::wstring>{L"Beta"});
    // After the options dialog only the run-time values change: no second marking.
    fonts.favouriteFonts.clear();
    window_->ApplySettings(GetAppSettings());
    EXPECT_TRUE(fonts.favouriteFonts.empty());
}

TEST_F(AppliedSettings, TheRecentProjectsLimitReachesTheMenuList) {
    CQB_VemoRecentProjects* stored = SettingsRecentProjects(GetAppSettings());
    ASSERT_NE(stored, nullptr);
    stored->SetLimit(3);
    window_->ApplySettings(GetAppSettings());
    EXPECT_EQ(window_->GetRecentProjectsMenu().GetList().GetLimit(), 3);
}

using MatSizeCommands = MainWindowTest;

TEST_F(MatSizeCommands, OnlyAChangedSizeFitsTheZoom) {
    CQB_VemoControlMatUI* canvas = window_->GetCanvas();
    window_->SetMatSize(12000, 12000);
    canvas->SetZoom(0.37, false);
    window_->SetMatSize(document_->mat_height, document_->mat_width);
    EXPECT_DOUBLE_EQ(canvas->zoom, 0.37) << "the same size keeps the view";

    window_->SetMatSize(12000, 24000);
    EXPECT_EQ(document_->mat_width, 24000);
    EXPECT_EQ(document_->mat_height, 12000);
    const double zoom = canvas->zoom;
    EXPECT_NE(zoom, 0.37);
    EXPECT_DOUBLE_EQ(zoom, canvas->GetFitZoom(1)) << "a new size is fitted";
}

}  // namespace
}  // namespace tarnix::test
