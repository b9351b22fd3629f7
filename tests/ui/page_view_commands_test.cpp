// The Page menu, the pages list and the custom mat-size labels, and the View menu's guideline,
// snap and zoom-selection commands on a real main window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/mat/custom_mats.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/guide_lines.h"
#include "document/page/selection_list.h"
#include "platform/win/menu.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/mat_menus.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class PageViewCommands : public MainWindowTest {
protected:
    CQB_VemoPage* add_page(const wchar_t* name) {
        document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
        document_->pages.back()->name = CQB_WString(name);
        return document_->pages.back().get();
    }
    // Three pages "A", "B", "C", the first current.
    void three_pages() {
        document_->pages[0]->name = CQB_WString(L"A");
        add_page(L"B");
        add_page(L"C");
        document_->current_page = document_->pages[0].get();
    }
    std::string names() const {
        std::string out;
        for (const auto& page : document_->pages) {
            out += page->name.ToUtf8StdString();
        }
        return out;
    }
    std::size_t steps() { return document_->GetUndoManager().GetCount(); }
    HMENU page_menu() const { return window_->GetMenuObject(kPageMenuObject)->GetHandle(); }
    // The page items: their names, the checked one in brackets.
    std::string page_items() const {
        std::string out;
        for (unsigned id = CQB_VemoWorkspaceUI::kFirstPageCommand;; ++id) {
            wchar_t text[64] = {};
            if (GetMenuStringW(page_menu(), id, text, 64, MF_BYCOMMAND) <= 0) {
                return out;
            }
            const std::string name = CQB_WString(text).ToUtf8StdString();
            const bool checked = (GetMenuState(page_menu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
            out += checked ? "[" + name + "]" : name;
        }
    }
    std::unique_ptr<CQB_VemoGuideline> guide(int orientation, double at) {
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->orientation = orientation;
        line->x = line->y = at;
        return line;
    }

    MessageBoxAnswers answers_{ui_};
};

TEST_F(PageViewCommands, DeletePageAsksAndOnlyYesDeletesAPageThatIsNotTheOnlyOne) {
    // The only page: asked, but nothing is deleted and no step recorded.
    document_->pages[0]->name = CQB_WString(L"Only");
    answers_.answer({IDYES});
    window_->OnCommand(32864, nullptr);
    ASSERT_EQ(answers_.seen.size(), 1u);
    EXPECT_EQ(answers_.seen[0].caption, "Delete Page");
    EXPECT_EQ(answers_.seen[0].text, "Are you sure you want to delete the page \"Only\"?");
    EXPECT_EQ(document_->pages.size(), 1u);
    EXPECT_EQ(steps(), 0u);

    three_pages();
    document_->current_page = document_->pages[1].get();
    answers_.answer({IDNO});
    window_->OnCommand(32864, nullptr);
    EXPECT_EQ(names(), "ABC");
    EXPECT_EQ(steps(), 0u);
    EXPECT_FALSE(document_->IsModified());

    answers_.answer({IDYES});
    window_->OnCommand(32864, nullptr);
    EXPECT_EQ(names(), "AC");
    EXPECT_EQ(document_->current_page, document_->pages[0].get());
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(document_->GetUndoManager().GetAction(0)->name.ToUtf8StdString(), "Delete Page");
    EXPECT_EQ(page_items(), "[A]C");
    window_->OnEditUndo();
    EXPECT_EQ(names(), "ABC");
}

TEST_F(PageViewCommands, GoToPageMakesAListedPageCurrentAndThePageItemsFollow) {
    three_pages();
    window_->RebuildPagesMenu();
    EXPECT_EQ(page_items(), "[A]BC");
    // Out of range: the current page stays; the menu is rebuilt all the same.
    window_->GoToPage(7);
    window_->GoToPage(-1);
    EXPECT_EQ(document_->current_page, document_->pages[0].get());
    EXPECT_EQ(page_items(), "[A]BC");
    window_->GoToPage(2);
    EXPECT_EQ(document_->current_page, document_->pages[2].get());
    EXPECT_EQ(page_items(), "AB[C]");
    // The page items themselves.
    window_->OnCommand(6501, nullptr);
    EXPECT_EQ(document_->current_page, document_->pages[1].get());
    EXPECT_EQ(page_items(), "A[B]C");
    // A page fewer: the items follow, none left over.
    document_->DeletePageAt(2);
    window_->RebuildPagesMenu();
    EXPECT_EQ(page_items(), "A[B]");
    EXPECT_FALSE(document_->IsModified()) << "going to a page changes nothing";
}

TEST_F(PageViewCommands, MovingAPageReordersAndLeavesTheDesignToBeSaved) {
    three_pages();
    window_->MovePage(1, 1);
    window_->MovePage(5, 0);
    EXPECT_EQ(names(), "ABC");
    EXPECT_FALSE(document_->IsModified()) << "nothing moved";
    window_->MovePage(0, 2);
    EXPECT_EQ(names(), "BAC");
    EXPECT_TRUE(document_->IsModified());
    EXPECT_EQ(page_items(), "B[A]C");
    window_->MovePage(0, 3);
    EXPECT_EQ(names(), "ACB");
}

TEST_F(PageViewCommands, GuidelinesShowLockAndClearAsOneStepUndone) {
    CQB_VemoPage& page = *document_->current_page;
    auto h = guide(0, 2);
    auto v = guide(1, 3);
    ASSERT_TRUE(page.guides->Add(h));
    ASSERT_TRUE(page.guides->Add(v));

    window_->OnCommand(33594, nullptr);
    EXPECT_EQ(page.guides->horizontal[0]->locked, 1);
    EXPECT_EQ(page.guides->vertical[0]->locked, 1);
    window_->OnCommand(33595, nullptr);
    EXPECT_EQ(page.guides->horizontal[0]->locked, 0);
    window_->OnCommand(33593, nullptr);
    EXPECT_EQ(page.guides_flag, 0);
    EXPECT_FALSE(GetAppSettings().show_guidelines);
    window_->OnCommand(33592, nullptr);
    EXPECT_EQ(page.guides_flag, 1);
    EXPECT_TRUE(GetAppSettings().show_guidelines);
    EXPECT_EQ(steps(), 0u);

    window_->OnCommand(33596, nullptr);
    EXPECT_TRUE(document_->current_page->guides->horizontal.empty());
    EXPECT_TRUE(document_->current_page->guides->vertical.empty());
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(document_->GetUndoManager().GetAction(0)->name.ToUtf8StdString(),
              "Clear Guidelines");
    EXPECT_TRUE(document_->IsModified());
    // Nothing left to clear: no second step.
    window_->OnCommand(33596, nullptr);
    EXPECT_EQ(steps(), 1u);

    window_->OnEditUndo();
    const CQB_VemoGuidelineList& back = *document_->current_page->guides;
    ASSERT_EQ(back.horizontal.size(), 1u);
    ASSERT_EQ(back.vertical.size(), 1u);
    EXPECT_DOUBLE_EQ(back.horizontal[0]->y, 2);
    EXPECT_DOUBLE_EQ(back.vertical[0]->x, 3);
}

TEST_F(PageViewCommands, SnapSwitchesCheckTheirItemsAndObjectBoundsGreysItsTwo) {
    const HMENU snap = window_->GetMenuObject(kSnapToMenuObject)->GetHandle();
    auto state = [&](unsigned id) { return GetMenuState(snap, id, MF_BYCOMMAND); };
    CQB_AppSettings& settings = GetAppSettings();
    settings.snap_obj = true;
    settings.snap_objc = true;
    settings.snap_objl = false;
    window_->OnCommand(33453, nullptr);
    EXPECT_FALSE(settings.snap_obj);
    EXPECT_TRUE(settings.snap_objc) << "kept while greyed";
    EXPECT_FALSE(settings.snap_objl);
    EXPECT_TRUE(state(33454) & MF_GRAYED);
    EXPECT_TRUE(state(33455) & MF_GRAYED);
    EXPECT_FALSE(state(33453) & MF_CHECKED);
    window_->OnCommand(33453, nullptr);
    EXPECT_FALSE(state(33454) & MF_GRAYED);
    EXPECT_TRUE(state(33454) & MF_CHECKED);

    const bool guides = settings.snap_guide;
    window_->OnCommand(33601, nullptr);
    EXPECT_EQ(settings.snap_guide, !guides);
    EXPECT_EQ((state(33601) & MF_CHECKED) != 0, !guides);
}

TEST_F(PageViewCommands, ZoomSelectionFitsTheSelectionOrTheWindowForAFlatLine) {
    CQB_VemoControlMatUI* canvas = window_->GetCanvas();
    ASSERT_TRUE(canvas);
    CQB_VemoPage& page = *document_->current_page;
    auto line = std::make_unique<CQB_VemoObjectShape>();
    line->path_list.AddRectangle(96, 192, 480, 192);
    line->RefreshGeometry(0);
    CQB_VemoObject* raw = line.get();
    ASSERT_TRUE(page.AddObject(line.release(), 0, nullptr));
    page.selection.Add(raw, false, true);
    document_->zoom = 3;
    window_->OnCommand(33407, nullptr);
    EXPECT_DOUBLE_EQ(document_->zoom, canvas->GetFitZoom(1));

    auto square = std::make_unique<CQB_VemoObjectShape>();
    square->path_list.AddRectangle(96, 96, 144, 144);
    square->RefreshGeometry(0);
    raw = square.get();
    ASSERT_TRUE(page.AddObject(square.release(), 0, nullptr));
    page.selection.Clear();
    page.selection.Add(raw, false, true);
    window_->OnCommand(33407, nullptr);
    EXPECT_GT(document_->zoom, canvas->GetFitZoom(1)) << "a small square is zoomed in on";
}

// Out of range or not, going to a page refreshes the panels and redraws with the mat.
class PageRefreshes : public DocumentTest {
protected:
    void TearDown() override {
        empty_test_document_list();
        DocumentTest::TearDown();
    }
};

TEST_F(PageRefreshes, AnyIndexRefreshesThePanelsAndRedraws) {
    UiHarness ui;
    {
        FakeWorkspace workspace;
        CQB_VemoDocument& document = workspace.document();
        for (int i = 0; i < 2; ++i) {
            document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
        }
        for (int index : {7, 1}) {
            workspace.calls.clear();
            workspace.GoToPage(index);
            for (const char* call :
                 {"RefreshProperties", "RedrawCanvas 1", "InvalidatePageBar", "RefreshLayersPanel 0"}) {
                EXPECT_TRUE(workspace.called(call)) << call << " after " << index;
            }
        }
        EXPECT_EQ(document.current_page, document.pages[1].get());
        // One page: Send Layer to Page does nothing.
        workspace.calls.clear();
        document.DeletePageAt(2);
        document.DeletePageAt(1);
        workspace.OnSendLayerToPage();
        EXPECT_TRUE(workspace.calls.empty());
    }
}

TEST(CustomMatLabels, EachUnitShowsTheSidesInIt) {
    struct Case {
        std::int32_t unit;
        std::int32_t width;
        std::int32_t height;
        const char* label;
    };
    const Case cases[] = {
        {CQB_VemoCustomMatSize::kCentimetres, 12000, 6000, "Mat (30.48 x 15.24 cm)"},
        {CQB_VemoCustomMatSize::kInches, 12000, 6000, "Mat (12.00 x 6.00\")"},
        {CQB_VemoCustomMatSize::kMillimetres, 20000, 10000, "Mat (508.00 x 254.00 mm)"},
        {7, 8500, 11000, "Mat (8.50 x 11.00\")"},
    };
    for (const Case& c : cases) {
        CQB_VemoCustomMatSize entry;
        entry.unit = c.unit;
        entry.width = c.width;
        entry.height = c.height;
        entry.name = CQB_WString(L"Mat");
        EXPECT_EQ(entry.Label().ToUtf8StdString(), c.label) << c.unit;
    }
}

}  // namespace
}  // namespace tarnix::test
