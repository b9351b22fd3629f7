// The properties panel's Hints and edition information sections in the main window: the hint
// page names by language code, the fallback to the untranslated page, tools and Import turning
// the page, home, back and forward, the information address and the browser following its group.
#include "ui/panels/properties/web_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "platform/backend_headless/recording_web_view.h"
#include "platform/win/window.h"
#include "tests/ui/main_window_test.h"
#include "ui/panels/properties/prop_side_bar.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Hints = CQB_VemoPropertiesSectionUI4Hints;
using Info = CQB_VemoPropertiesSectionUI4TarnixInfo;
using platform::RecordingWebView;

constexpr const wchar_t* kAddress =
    L"https://www.example.com/utility/tarnix/software?Version=5.030&Name=";

std::wstring page(const char* name) {
    return CQB_WebBrowserControl::FileAddress(
        CQB_WString(TARNIX_SOURCE_DIR "/tests/data/hints/").ToStdWString() +
        CQB_WString(name).ToStdWString());
}

RecordingWebView* recorder(CQB_VemoSectionBrowser& browser) {
    CQB_WtlWebBrowserControl* host = browser.Control().GetHost();
    return host ? dynamic_cast<RecordingWebView*>(host->GetWebView()) : nullptr;
}

class WebSections : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        CQB_VemoPropertiesUI4* panel = window_->GetPropertiesPanel();
        hints_ = dynamic_cast<Hints*>(panel->Section(CQB_VemoPropertiesUI4::kHints));
        info_ = dynamic_cast<Info*>(panel->Section(CQB_VemoPropertiesUI4::kInfo));
        ASSERT_TRUE(hints_ && hints_->GetHwnd());
        ASSERT_TRUE(info_ && info_->GetHwnd());
        hints_->SetHintFolder(CQB_FilePath(
            CQB_WString(TARNIX_SOURCE_DIR "/tests/data/hints").ToStdWString().c_str()));
    }

    // The side bar's tab of a section kind pressed.
    void press_tab(int kind) {
        CQB_VemoPropSideBarUI* side_bar = window_->GetPropSideBar();
        const CQB_VemoPropSideBarUI_Entry* entry = side_bar->EntryOfKind(kind);
        const CQB_VemoPropContainerView* group = entry->docked_group;
        ASSERT_TRUE(group);
        for (std::size_t i = 0; i < group->entries.size(); ++i) {
            if (group->entries[i] == entry) {
                ui_.click(side_bar->GetHwnd(), POINT{16, group->TabTop(i) + 16});
                return;
            }
        }
        FAIL() << "no tab of kind " << kind;
    }
    RecordingWebView* shown_hints() {
        press_tab(CQB_VemoPropSideBarUI_Entry::kHints);
        return recorder(hints_->Browser());
    }

    Hints* hints_ = nullptr;
    Info* info_ = nullptr;
};

TEST_F(WebSections, HintPageNamesCarryOnlyTheLanguageTablesCodes) {
    struct Case {
        const wchar_t* code;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"EN", L"weld.html"},
        {L"en", L"weld_en.html"},
        {L"", L"weld.html"},
        {L"FR", L"weld_FR.html"},
        {L"ZH-HANT", L"weld_ZH-HANT.html"},
        // Not in the table: no suffix, so a stored code never reaches the path.
        {L"../x", L"weld.html"},
        {L"XX", L"weld.html"},
        {L"FR/..", L"weld.html"},
    };
    for (const Case& c : cases) {
        GetAppSettings().lang_code = CQB_WString(c.code);
        EXPECT_EQ(Hints::MakeHintName(L"weld").ToStdWString(), c.name)
            << CQB_WString(c.code).ToUtf8StdString();
    }
}

TEST_F(WebSections, TheFirstShowingOpensTheIndexAndToolsTurnThePage) {
    EXPECT_FALSE(hints_->Browser().IsBound()) << "no browser while the section is parked";
    RecordingWebView* view = shown_hints();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->navigations(), (std::vector<std::wstring>{page("index.html")}));

    // The selection tool's hint, without force: the section is active.
    window_->SelectTool(0, false);
    EXPECT_EQ(hints_->GetCurrentHint(), 1u);
    EXPECT_EQ(view->navigations().back(), page("select_objects.html"));
    // A hint without a page file keeps the page.
    window_->SelectTool(1, false);
    EXPECT_EQ(hints_->GetCurrentHint(), 2u);
    EXPECT_EQ(view->navigations().size(), 2u);

    // Ids outside the table change nothing.
    EXPECT_FALSE(hints_->ShowHint(12, true));
    EXPECT_FALSE(hints_->ShowHint(0xFFFFFFFFu, true));
    EXPECT_EQ(hints_->GetCurrentHint(), 2u);

    // Home while a tool's hint shows: the index page.
    ASSERT_TRUE(hints_->ShowHint(9, true));
    EXPECT_EQ(view->navigations().back(), page("weld.html"));
    ui_.click(hints_->Button(Hints::kHomeButton).GetHwnd());
    EXPECT_EQ(hints_->GetCurrentHint(), 0u);
    EXPECT_EQ(view->navigations().back(), page("index.html"));

    // Back and forward walk the browser's history.
    ui_.click(hints_->Button(Hints::kBackButton).GetHwnd());
    EXPECT_EQ(view->address(), page("weld.html"));
    ui_.click(hints_->Button(Hints::kForwardButton).GetHwnd());
    EXPECT_EQ(view->address(), page("index.html"));
}

TEST_F(WebSections, AMissingTranslationFallsBackToTheUntranslatedPage) {
    RecordingWebView* view = shown_hints();
    ASSERT_TRUE(view);
    GetAppSettings().lang_code = CQB_WString(L"FR");
    hints_->BuildHintMaps();
    ASSERT_TRUE(hints_->ShowHint(9, false));
    EXPECT_EQ(view->navigations().back(), page("weld_FR.html"));
    ASSERT_TRUE(hints_->ShowHint(0, false));
    EXPECT_EQ(view->navigations().back(), page("index.html"));

    // Neither file: the page stays and the hint is still taken.
    const std::size_t before = view->navigations().size();
    EXPECT_TRUE(hints_->ShowHint(11, true));
    EXPECT_EQ(view->navigations().size(), before);
    EXPECT_EQ(hints_->GetCurrentHint(), 11u);
}

TEST_F(WebSections, ImportShowsItsHintBeforeTheFilesAreChosen) {
    shown_hints();
    window_->ShowHint(Hints::kImportHint);
    EXPECT_EQ(hints_->GetCurrentHint(), Hints::kImportHint);
}

TEST_F(WebSections, TheInformationAddressNeverCarriesTheUsersName) {
    GetAppSettings().share_username = CQB_WString(L"Ann Lee");
    EXPECT_EQ(Info::InfoAddress(), kAddress);
    EXPECT_EQ(info_->GetInfoAddress(), kAddress);
}

// While the address is the placeholder nothing is fetched; a real address is loaded at each
// showing, and a page that does not load leaves the local page, never the engine's error.
TEST_F(WebSections, TheInformationPageIsLoadedAtEachShowingOrReplacedByTheLocalPage) {
    ui_.pump();
    RecordingWebView* view = recorder(info_->Browser());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->navigations().empty());
    EXPECT_NE(view->html().find(L"The news page could not be loaded."), std::wstring::npos);
    EXPECT_TRUE(view->visible());

    constexpr const wchar_t* kNews = L"http://127.0.0.1:9/news?Version=5.030&Name=";
    info_->SetInfoAddress(kNews);
    press_tab(CQB_VemoPropSideBarUI_Entry::kDocument);
    EXPECT_FALSE(view->visible());
    press_tab(CQB_VemoPropSideBarUI_Entry::kTarnixInfo);
    EXPECT_TRUE(view->visible());
    ASSERT_EQ(view->navigations().size(), 1u);
    EXPECT_EQ(view->navigations()[0], kNews);
    EXPECT_TRUE(view->html().empty());

    view->set_offline(true);
    press_tab(CQB_VemoPropSideBarUI_Entry::kDocument);
    press_tab(CQB_VemoPropSideBarUI_Entry::kTarnixInfo);
    EXPECT_EQ(view->navigations().size(), 2u);
    EXPECT_NE(view->html().find(L"The news page could not be loaded."), std::wstring::npos);
}

TEST_F(WebSections, TheBrowsersFollowTheirGroupsRightAndBottomEdges) {
    shown_hints();
    for (CQB_VemoPropertiesSectionUI4* section :
         std::vector<CQB_VemoPropertiesSectionUI4*>{hints_, info_}) {
        auto* browser = section == hints_ ? &hints_->Browser() : &info_->Browser();
        if (section == info_) {
            press_tab(CQB_VemoPropSideBarUI_Entry::kTarnixInfo);
        }
        ASSERT_TRUE(browser->IsBound());
        RECT client{};
        GetClientRect(section->GetHwnd(), &client);
        CQB_Rect before;
        ASSERT_TRUE(browser->Control().GetRectInParent(&before));
        const int right_gap = client.right - before.right;
        const int bottom_gap = client.bottom - before.bottom;

        section->SizeTo(client.right + 60, client.bottom + 40);
        CQB_Rect after;
        ASSERT_TRUE(browser->Control().GetRectInParent(&after));
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(client.right + 60 - after.right, right_gap);
        EXPECT_EQ(client.bottom + 40 - after.bottom, bottom_gap);

        // Narrower than the browser itself: empty, never inside out.
        section->SizeTo(2, 2);
        ASSERT_TRUE(browser->Control().GetRectInParent(&after));
        EXPECT_GE(after.right, after.left);
        EXPECT_GE(after.bottom, after.top);
    }
}

}  // namespace
}  // namespace tarnix::test
