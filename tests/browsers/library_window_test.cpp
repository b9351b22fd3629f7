// The design library window on real library trees in a temporary folder: its tabs, the folder
// tree, the thumbnails of a chosen folder, activation by click, hiding on close; and the
// window-free rules it lays out with.
#include "ui/library/library_window.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "library/managers/library_manager.h"
#include "platform/sys/file_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/library/font_view.h"
#include "ui/library/tags_dialog.h"
#include "tests/browsers/popup_items.h"
#include "tests/browsers/trash_home.h"
#include "tests/library/library_folders.h"
#include "tests/support/golden_image.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/library/library_browser_model.h"

namespace tarnix::test {
namespace {

using namespace ::win;
namespace model = tarnix::ui::library;

constexpr const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<rect x='10' y='10' width='80' height='80'/></svg>";

TEST(LibraryBrowserModel, FolderLabelsCountOwnFilesAndAreCut) {
    CQB_VemoFileEntryFolder folder;
    folder.title.Set(L"Birds");
    EXPECT_EQ(model::folder_label(folder), L"Birds");
    std::vector<std::unique_ptr<CQB_VemoFileEntry>> kept;
    for (int i = 0; i < 5; ++i) {
        kept.push_back(std::make_unique<CQB_VemoFileEntryFolder>());
        folder.folders.push_back(kept.back().get());
    }
    for (int i = 0; i < 3; ++i) {
        kept.push_back(std::make_unique<CQB_VemoFileEntry>());
        folder.files.push_back(kept.back().get());
    }
    EXPECT_EQ(model::folder_label(folder), L"Birds (3)") << "sub-folders are not counted";
    folder.title.Set(std::wstring(70, L'x').c_str());
    EXPECT_EQ(model::folder_label(folder), std::wstring(63, L'x'));
    folder.files.clear();
    folder.folders.clear();
}

TEST(LibraryBrowserModel, DownloadsGoToTheirViewByExtension) {
    const struct {
        const wchar_t* path;
        int view;
    } cases[] = {{L"/d/a.vemo", 0},   {L"/d/a.VEMO2", 0},   {L"/d/p.plyx3", 2},
                 {L"/d/p.Plyx6", 2},  {L"/d/p.plyx2", -1},  {L"/d/a.vemopat", -1},
                 {L"/d/a.vemofont", -1}, {L"/d/noextension", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(model::download_view_index(c.path), c.view) << std::wstring(c.path).c_str();
    }
}

TEST(LibraryBrowserModel, GridCellsAndHits) {
    model::ThumbnailGridLayout grid;
    grid.Layout(350, 7, 1.0);
    EXPECT_EQ(grid.Columns(), 3);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.ContentHeight(), 300);
    int cell[4];
    grid.CellRect(4, cell);
    EXPECT_EQ(std::vector<int>(cell, cell + 4), (std::vector<int>{100, 100, 200, 200}));
    const struct {
        int x, y, index;
    } hits[] = {{50, 50, 0},  {150, 150, 4}, {2, 50, -1},   {98, 50, -1},
                {50, 250, 6}, {150, 250, -1}, {320, 50, -1}, {-1, 5, -1}};
    for (const auto& h : hits) {
        EXPECT_EQ(grid.IndexAt(h.x, h.y), h.index) << h.x << "," << h.y;
    }
    grid.Layout(50, 2, 1.0);
    EXPECT_EQ(grid.Columns(), 1) << "a narrow view still shows one column";
    grid.Layout(400, 2, 2.0);
    EXPECT_EQ(grid.Columns(), 2);
}

// Records what the window asks of the main window.
class FakeLibraryHost : public CQB_VemoMyLibraryHost {
public:
    CQB_VemoMyLibraryManager* GetLibraryManager(int kind) override {
        return kind == CQB_VemoMyLibraryManager::kProjects  ? projects
               : kind == CQB_VemoMyLibraryManager::kDesigns ? designs
                                                            : nullptr;
    }
    bool ActivateLibraryEntry(CQB_VemoFileEntry& entry) override {
        activated.push_back(entry.path.GetFileName());
        return true;
    }
    bool PlaceObject(CQB_VemoObject* object, unsigned flags) override {
        calls.push_back("place " + std::to_string(flags));
        placed.push_back(object);
        // Without the copy flag the page takes the object.
        if ((flags & 1) == 0) {
            taken.emplace_back(object);
        }
        return true;
    }
    bool OpenLibraryProject(const CQB_FilePath& path, unsigned flags) override {
        calls.push_back("library-project " + leaf(path) + " " + std::to_string(flags));
        return true;
    }
    bool OpenFile(const CQB_FilePath& path, unsigned flags) override {
        calls.push_back("open " + leaf(path) + " " + std::to_string(flags));
        return true;
    }
    bool ShowDownloadManager(unsigned flags) override {
        calls.push_back("downloads " + std::to_string(flags));
        return true;
    }
    bool SignIn(int, int) override {
        calls.push_back("sign-in");
        return false;
    }
    bool SignOut() override {
        calls.push_back("sign-out");
        return false;
    }
    bool IsStoreSignedIn() const override { return !user.empty(); }
    std::wstring StoreUserName() const override { return user; }
    void OnLibraryHidden() override { ++hidden; }
    bool ImportLibraryFiles(int kind, CQB_VemoFileEntry* folder) override {
        calls.push_back("import " + std::to_string(kind) + " " +
                        (folder != nullptr ? folder->name.ToUtf8StdString() : std::string("-")));
        return false;
    }
    bool HasInstructionsWindow() const override { return instructions_window; }
    bool ShowInstructionsPage(const CQB_FilePath& page) override {
        pages.push_back(page.GetPathUtf8());
        return true;
    }
    static std::string leaf(const CQB_FilePath& path) {
        const std::string text = path.GetPathUtf8();
        return text.substr(text.rfind('/') + 1);
    }

    CQB_VemoMyLibraryManager* designs = nullptr;
    CQB_VemoMyLibraryManager* projects = nullptr;
    std::vector<std::wstring> activated;
    std::vector<std::string> calls;
    std::vector<CQB_VemoObject*> placed;
    std::vector<std::unique_ptr<CQB_VemoObject>> taken;
    std::wstring user;
    int hidden = 0;
    bool instructions_window = false;
    std::vector<std::string> pages;
};

class LibraryWindow : public LibraryFolders {
protected:
    void SetUp() override {
        LibraryFolders::SetUp();
        ASSERT_TRUE(resources_) << resources_.error;
        temp_.mkdir("My Designs/Birds/Owls");
        temp_.mkdir("My Designs/Flowers");
        temp_.mkdir("My Projects/Cards");
        for (const char* name : {"My Designs/Birds/owl.svg", "My Designs/Birds/wren.svg"}) {
            temp_.write(name, kSvg);
        }
        // A native design without a readable header is not listed.
        temp_.write("My Designs/Birds/sketch.vemo", "native");
        temp_.write("My Projects/Cards/card.plyx6",
                    "<root><project_notes title='Card' id='5'/></root>");
        databases_ = CreateLibraryDatabases();
        ASSERT_NE(databases_, nullptr);
        designs_ = std::make_unique<CQB_VemoMyLibraryManager_MyLibrary>(databases_);
        projects_ = std::make_unique<CQB_VemoMyLibraryManager_Projects>(databases_);
        ASSERT_TRUE(designs_->Init());
        ASSERT_TRUE(projects_->Init());
        host_.designs = designs_.get();
        host_.projects = projects_.get();
        window_ = std::make_unique<CQB_VemoMyLibraryDialog>(&host_);
        ASSERT_TRUE(window_->CreateModeless(
            nullptr, MAKEINTRESOURCEW(CQB_VemoMyLibraryDialog::kResource), HWND(),
            CQB_VemoMyLibraryDialog::kDialogNumber));
    }

    void TearDown() override {
        if (window_) {
            window_->DestroyOwnWindow();
            window_.reset();
        }
        designs_.reset();
        projects_.reset();
        LibraryFolders::TearDown();
    }

    static void click(HWND hwnd, int x, int y) {
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    ScopedProgramResources resources_;
    CQB_VemoLibraryDatabases* databases_ = nullptr;
    std::unique_ptr<CQB_VemoMyLibraryManager_MyLibrary> designs_;
    std::unique_ptr<CQB_VemoMyLibraryManager_Projects> projects_;
    FakeLibraryHost host_;
    std::unique_ptr<CQB_VemoMyLibraryDialog> window_;
};

TEST_F(LibraryWindow, TabsSelectTheViewsAndClosingOnlyHides) {
    ASSERT_EQ(window_->GetViews().size(), 3u);
    EXPECT_EQ(std::wstring(window_->GetViews()[0]->GetName().c_str()), L"Shapes");
    EXPECT_EQ(std::wstring(window_->GetViews()[1]->GetName().c_str()), L"Fonts");
    EXPECT_EQ(std::wstring(window_->GetViews()[2]->GetName().c_str()), L"Projects");
    EXPECT_EQ(window_->GetCurrentView(), window_->GetDesignView());
    EXPECT_FALSE(window_->IsLibraryVisible()) << "made hidden";

    EXPECT_TRUE(window_->ShowLibrary(true));
    EXPECT_TRUE(window_->IsLibraryVisible());
    EXPECT_TRUE(IsWindowVisible(window_->GetDesignView()->GetHwnd()));

    // A click on the third tab.
    ASSERT_EQ(window_->TabBar().RightEdges().size(), 3u);
    click(window_->TabBar().GetHwnd(), window_->TabBar().RightEdges()[1] + 10, 8);
    EXPECT_EQ(window_->GetCurrentView(), window_->GetProjectView());
    EXPECT_FALSE(IsWindowVisible(window_->GetDesignView()->GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(window_->GetProjectView()->GetHwnd()));
    EXPECT_FALSE(window_->SelectView(3));
    EXPECT_EQ(window_->GetCurrentView(), window_->GetProjectView());

    SendMessageW(window_->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(window_->IsLibraryVisible());
    EXPECT_TRUE(window_->GetHwnd()) << "the window stays for the next Ctrl+1";
    EXPECT_EQ(host_.hidden, 1);
    EXPECT_TRUE(window_->ShowLibrary(true));
    EXPECT_TRUE(window_->IsLibraryVisible());
}

TEST_F(LibraryWindow, AChosenFolderShowsItsFilesAndAClickActivatesOne) {
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    ASSERT_NE(view, nullptr);
    window_->ShowLibrary(true);
    CQB_VemoFileEntry* birds = view->FindFolder(L"my designs/Birds");
    ASSERT_NE(birds, nullptr);
    EXPECT_EQ(view->FindFolder(L"My Designs/Nowhere"), nullptr);
    EXPECT_TRUE(birds->files.empty()) << "files are read when the folder is shown";

    ASSERT_TRUE(view->Tree().SelectEntry(birds));
    EXPECT_EQ(view->Thumbnails().Folder(), birds);
    ASSERT_EQ(birds->files.size(), 2u);
    // Shown again: read again, the same files once each.
    view->ShowFolder(designs_->my_library);
    view->ShowFolder(birds);
    EXPECT_EQ(birds->files.size(), 2u);

    TVITEMW item;
    wchar_t text[64] = {};
    item.mask = TVIF_TEXT;
    item.hItem = view->Tree().FindItemByEntry(birds, TVI_ROOT);
    item.pszText = text;
    item.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(view->Tree().GetHwnd(), TVM_GETITEMW, 0,
                             reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::wstring(text), L"Birds (2)");

    // Press and release on the first thumbnail (50-pixel cells) place it; a release elsewhere
    // does not.
    const HWND thumbs = view->Thumbnails().GetHwnd();
    click(thumbs, 25, 25);
    ASSERT_EQ(host_.calls, std::vector<std::string>{"place 65"});
    ASSERT_EQ(host_.placed.size(), 1u);
    EXPECT_EQ(host_.placed[0], birds->files[0]->GetObjectTree(nullptr));
    SendMessageW(thumbs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 25));
    EXPECT_EQ(view->Thumbnails().Selected(), 0);
    SendMessageW(thumbs, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(host_.calls.size(), 1u);
    EXPECT_EQ(view->Thumbnails().Selected(), -1);

    // A project has no objects to draw: its thumbnail is a placeholder, it still activates.
    CQB_VemoMyLibraryViewUI* projects = window_->GetProjectView();
    window_->SelectView(2);
    CQB_VemoFileEntry* cards = projects->FindFolder(L"My Projects/Cards");
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(projects->Tree().SelectEntry(cards));
    ASSERT_EQ(cards->files.size(), 1u);
    click(projects->Thumbnails().GetHwnd(), 25, 25);
    EXPECT_EQ(host_.calls.back(), "open card.plyx6 0");

    // Reloading makes the top folders again and shows no folder: one made on disk is listed.
    temp_.mkdir("My Designs/Trees");
    EXPECT_TRUE(window_->ReloadAllViews());
    EXPECT_EQ(view->Thumbnails().Folder(), nullptr);
    EXPECT_TRUE(view->Tree().FindItemByEntry(view->FindFolder(L"My Designs/Birds"), TVI_ROOT));
    EXPECT_TRUE(view->Tree().FindItemByEntry(view->FindFolder(L"My Designs/Trees"), TVI_ROOT));
}

TEST_F(LibraryWindow, ClearDeletesTheTopFoldersAndReloadMakesThemAgain) {
    CQB_VemoMyLibraryViewUI* designs = window_->GetDesignView();
    CQB_VemoMyLibraryViewUI* projects = window_->GetProjectView();
    ASSERT_TRUE(designs->Tree().SelectEntry(designs->FindFolder(L"My Designs/Birds")));
    designs_->folder_to_select = designs_->my_library;
    const struct {
        CQB_VemoMyLibraryViewUI* view;
        CQB_VemoMyLibraryManager* manager;
        std::vector<std::wstring> tops;  // the tree's top items after Reload
    } cases[] = {
        {designs, designs_.get(), {L"Favorites", L"Library", L"My Designs", L"Recent Downloads"}},
        {projects, projects_.get(), {L"Favorites", L"My Projects", L"Recent Downloads"}},
    };
    for (const auto& c : cases) {
        c.view->Clear();
        EXPECT_EQ(c.view->ShownFolder(), nullptr);
        EXPECT_TRUE(c.manager->Root()->folders.empty());
        EXPECT_EQ(c.manager->FavoritesFolder(), nullptr);
        EXPECT_EQ(c.manager->RecentDownloadsFolder(), nullptr);
        EXPECT_EQ(c.manager->folder_to_select, nullptr);
        EXPECT_FALSE(c.view->Tree().GetChild(TVI_ROOT));
        EXPECT_TRUE(c.view->TreePane().RootEntries().empty());

        EXPECT_TRUE(c.view->Reload());
        std::vector<std::wstring> tops;
        for (auto item = c.view->Tree().GetChild(TVI_ROOT); item;
             item = c.view->Tree().GetNextSibling(item)) {
            tops.push_back(c.view->Tree().GetItemEntry(item)->title.c_str());
        }
        std::sort(tops.begin(), tops.end());
        EXPECT_EQ(tops, c.tops);
        EXPECT_EQ(c.view->TreePane().RootEntries().size(), c.tops.size());
        EXPECT_NE(c.manager->FavoritesFolder(), nullptr);
    }
    EXPECT_EQ(designs_->my_library, designs->FindFolder(L"My Designs"));
    EXPECT_EQ(projects_->my_projects, projects->FindFolder(L"My Projects"));
    ASSERT_TRUE(designs->Tree().SelectEntry(designs->FindFolder(L"My Designs/Birds")));
    EXPECT_EQ(designs->ThumbPane().Folder()->files.size(), 2u);
}

TEST_F(LibraryWindow, FinishedDownloadsChangeNothing) {
    for (const wchar_t* path : {L"/x/a.VEMO2", L"/x/p.plyx4", L"/x/p.vemopat"}) {
        EXPECT_FALSE(window_->OnDownloadFinished(CQB_FilePath(std::wstring(path)), 0));
    }
    EXPECT_EQ(window_->GetDesignView()->Thumbnails().Folder(), nullptr);
}

// A view's pane window rectangle in the view's client coordinates.
RECT library_pane_rect(HWND pane) {
    RECT rect{};
    GetWindowRect(pane, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    MapWindowPoints(HWND(), GetParent(pane), corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

std::vector<std::wstring> library_file_names(const CQB_VemoFileEntry* folder) {
    std::vector<std::wstring> names;
    for (const CQB_VemoFileEntry* file : folder->files) {
        names.emplace_back(file->name.c_str());
    }
    return names;
}

TEST_F(LibraryWindow, TabsAreMeasuredFromTheirLabelsAndTouch) {
    CQB_VemoControlMyLibraryTabs& bar = window_->TabBar();
    const std::vector<int> edges = bar.RightEdges();
    ASSERT_EQ(edges.size(), 3u);
    const int shapes = bar.LabelWidth(L"Shapes");
    const int fonts = bar.LabelWidth(L"Fonts");
    const int projects = bar.LabelWidth(L"Projects");
    EXPECT_GT(shapes, 0);
    EXPECT_EQ(edges[0], shapes + CQB_VemoControlMyLibraryTabs::kTabPadding);
    EXPECT_EQ(edges[1], edges[0] + fonts + CQB_VemoControlMyLibraryTabs::kTabPadding);
    EXPECT_EQ(edges[2], edges[1] + projects + CQB_VemoControlMyLibraryTabs::kTabPadding);

    RECT client{};
    GetClientRect(bar.GetHwnd(), &client);
    const struct {
        int x;
        bool handled;
        CQB_VemoMyLibraryViewUI* current;
    } cases[] = {
        {edges[0], true, window_->GetFontView()},        // on the first right edge: the next tab
        {edges[0] - 1, true, window_->GetDesignView()},  // inside the first
        {client.right - 10, true, window_->GetDesignView()},  // the dead strip: nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bar.OnClick(c.x, 5), c.handled) << c.x;
        EXPECT_EQ(window_->GetCurrentView(), c.current) << c.x;
    }
    if (client.right - CQB_VemoControlMyLibraryTabs::kDeadStrip > edges[2] + 1) {
        EXPECT_FALSE(bar.OnClick(edges[2] + 1, 5)) << "right of the last tab";
    }
    EXPECT_EQ(bar.Pressed(), 0);
}

TEST_F(LibraryWindow, ANarrowerWindowKeepsTheBarAndButtonWhileTheViewFollows) {
    const HWND bar = window_->TabBar().GetHwnd();
    const HWND button = window_->MenuButton().GetHwnd();
    ASSERT_TRUE(button);
    const RECT bar_before = library_pane_rect(bar);
    const RECT button_before = library_pane_rect(button);
    RECT frame{};
    GetWindowRect(window_->GetHwnd(), &frame);
    MoveWindow(window_->GetHwnd(), frame.left, frame.top, frame.right - frame.left - 100,
               frame.bottom - frame.top, TRUE);
    const RECT bar_after = library_pane_rect(bar);
    const RECT button_after = library_pane_rect(button);
    EXPECT_EQ(bar_after.left, bar_before.left);
    EXPECT_EQ(bar_after.right, bar_before.right);
    EXPECT_EQ(button_after.left, button_before.left);
    EXPECT_EQ(button_after.top, button_before.top);
    RECT client{};
    GetClientRect(window_->GetHwnd(), &client);
    const RECT view = library_pane_rect(window_->GetDesignView()->GetHwnd());
    EXPECT_EQ(view.top, CQB_VemoMyLibraryDialog::kViewTop);
    EXPECT_EQ(view.right - view.left, client.right);
    EXPECT_EQ(view.bottom - view.top, client.bottom - CQB_VemoMyLibraryDialog::kViewTop);
}

// At the size it is made, every control of both panes lies inside its pane and the panes inside
// the view.
TEST_F(LibraryWindow, TheBareWindowLaysOutItsPanesWhole) {
    for (CQB_VemoMyLibraryViewUI* view : window_->GetViews()) {
        ASSERT_TRUE(window_->SelectView(view == window_->GetDesignView() ? 0 : 1));
        RECT view_client{};
        GetClientRect(view->GetHwnd(), &view_client);
        for (CQB_Dialog* pane : {static_cast<CQB_Dialog*>(&view->TreePane()),
                                 static_cast<CQB_Dialog*>(&view->ThumbPane())}) {
            const RECT at = library_pane_rect(pane->GetHwnd());
            EXPECT_LE(at.right, view_client.right) << view->GetName().c_str();
            EXPECT_LE(at.bottom, view_client.bottom) << view->GetName().c_str();
            RECT client{};
            GetClientRect(pane->GetHwnd(), &client);
            for (HWND child = GetWindow(pane->GetHwnd(), GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                const RECT item = library_pane_rect(child);
                EXPECT_LE(item.right, client.right) << GetDlgCtrlID(child);
                EXPECT_LE(item.bottom, client.bottom) << GetDlgCtrlID(child);
            }
        }
    }
}

TEST_F(LibraryWindow, TheSplitFollowsTheDragWithoutBound) {
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    const HWND tree = view->TreePane().GetHwnd();
    const HWND thumbs = view->ThumbPane().GetHwnd();
    EXPECT_EQ(library_pane_rect(tree).right, CQB_VemoMyLibraryViewUI::kTreeWidth);
    EXPECT_EQ(library_pane_rect(thumbs).left, CQB_VemoMyLibraryViewUI::kTreeWidth + 4);
    const HWND hwnd = view->GetHwnd();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(202, 10));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(600, 10));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(600, 10));
    EXPECT_EQ(library_pane_rect(tree).right - library_pane_rect(tree).left, 598);
    EXPECT_EQ(library_pane_rect(thumbs).left, 602) << "past the view's edge: no bound";
    // The companion moves the split from the same base.
    view->Splitter().SetSplitPosition(50);
    EXPECT_EQ(library_pane_rect(tree).right - library_pane_rect(tree).left, 250);
    EXPECT_EQ(library_pane_rect(thumbs).left, 254);
    view->Splitter().SetSplitPosition(398);
    // A press off the gap drags nothing.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 10));
    EXPECT_EQ(library_pane_rect(tree).right - library_pane_rect(tree).left, 598);
}

TEST_F(LibraryWindow, FavouritesKeepTheirEntriesAndPlainFoldersAreReadAgain) {
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    CQB_VemoFileEntry* birds = view->FindFolder(L"My Designs/Birds");
    CQB_VemoFileEntry* flowers = view->FindFolder(L"My Designs/Flowers");
    CQB_VemoFileEntry* favorites = designs_->FavoritesFolder();
    ASSERT_NE(birds, nullptr);
    ASSERT_NE(favorites, nullptr);
    view->ShowFolder(birds);
    ASSERT_EQ(birds->files.size(), 2u);
    ASSERT_TRUE(view->AddFavorite(birds->files[0], true));
    EXPECT_FALSE(view->AddFavorite(birds->files[0], true)) << "held already";
    EXPECT_FALSE(view->AddFavorite(nullptr, true));
    std::vector<CQB_VemoFileEntry*> rows;
    ASSERT_TRUE(designs_->FavoritesList()->ListFavorites(rows, designs_.get()));
    EXPECT_EQ(rows.size(), 1u) << "one favorites row";

    view->ShowFolder(favorites);
    // The favourite is listed again from its folder; the folder's other files went.
    EXPECT_EQ(library_file_names(birds), std::vector<std::wstring>{L"owl.svg"});
    ASSERT_EQ(library_file_names(favorites), std::vector<std::wstring>{L"owl.svg"});
    view->ShowFolder(flowers);
    EXPECT_EQ(library_file_names(favorites), std::vector<std::wstring>{L"owl.svg"})
        << "the favourites keep their entries";

    temp_.write("My Designs/Birds/lark.svg", kSvg);
    view->ShowFolder(birds);
    EXPECT_EQ(library_file_names(birds),
              (std::vector<std::wstring>{L"lark.svg", L"owl.svg", L"wren.svg"}));
    EXPECT_EQ(view->ThumbPane().Folder(), birds);
    EXPECT_EQ(view->Thumbnails().Folder(), birds);
    EXPECT_TRUE(favorites->files.empty()) << "no favourite is left pointing at a deleted entry";

    // Removing shows the favourites, emptied.
    view->ShowFolder(favorites);
    ASSERT_EQ(favorites->files.size(), 1u);
    EXPECT_TRUE(view->RemoveFavorite(favorites->files[0]));
    EXPECT_TRUE(favorites->files.empty());
    EXPECT_EQ(view->ShownFolder(), favorites);
}

TEST_F(LibraryWindow, LeavingAFolderClearsTheGridBeforeItsEntriesGo) {
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    window_->ShowLibrary(true);
    CQB_VemoFileEntry* birds = view->FindFolder(L"My Designs/Birds");
    view->ShowFolder(birds);
    const HWND grid = view->Thumbnails().GetHwnd();
    SendMessageW(grid, WM_MOUSEMOVE, 0, MAKELPARAM(25, 25));
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 25));
    EXPECT_EQ(view->Thumbnails().Selected(), 0);
    view->ShowFolder(view->FindFolder(L"My Designs/Flowers"));
    EXPECT_EQ(view->Thumbnails().Selected(), -1);
    // A release over the old cell activates nothing: the pressed entry went with its folder.
    SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(25, 25));
    SendMessageW(grid, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
    EXPECT_TRUE(host_.calls.empty());
}

// A bundle file shows in the tree as a folder of its designs once its folder was read, and
// reading the folder again replaces it rather than listing it twice.
TEST_F(LibraryWindow, ABundleFileBecomesOneFolderOfItsDesignsInTheTree) {
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/shape_bundle.vemo",
                               temp_.path() + "/My Designs/Birds/shape_bundle.vemo");
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    CQB_VemoFileEntry* birds = view->FindFolder(L"My Designs/Birds");
    ASSERT_NE(birds, nullptr);
    const auto bundles = [birds] {
        std::vector<CQB_VemoFileEntry*> found;
        for (CQB_VemoFileEntry* folder : birds->folders) {
            if (folder->ListsBundleFile()) {
                found.push_back(folder);
            }
        }
        return found;
    };
    EXPECT_TRUE(bundles().empty()) << "not read yet";
    for (int shown = 1; shown <= 3; ++shown) {
        SCOPED_TRACE(shown);
        view->ShowFolder(birds);
        ASSERT_EQ(bundles().size(), 1u);
        CQB_VemoFileEntry* bundle = bundles().front();
        std::vector<std::wstring> titles;
        for (const CQB_VemoFileEntry* design : bundle->files) {
            titles.emplace_back(design->title.c_str());
        }
        EXPECT_EQ(titles, (std::vector<std::wstring>{L"Small", L"Medium", L"Large"}));
        const auto birds_item = view->Tree().FindItemByEntry(birds, TVI_ROOT);
        EXPECT_TRUE(view->Tree().FindItemByEntry(bundle, birds_item));
        EXPECT_EQ(view->FindFolder(L"My Designs/Birds/Shape Bundle"), bundle);
        if (shown == 2) {
            // A favourite design of the bundle lets go of it when the bundle is replaced.
            ASSERT_TRUE(view->AddFavorite(bundle->files[0], true));
            view->ShowFolder(bundle);
            EXPECT_EQ(view->ShownFolder(), bundle);
            EXPECT_EQ(view->ThumbPane().Folder(), bundle);
        }
    }
    EXPECT_TRUE(designs_->FavoritesFolder()->files.empty());
}

TEST_F(LibraryWindow, SearchListsTitlesFirstAndTypedWildcardsMatchThemselves) {
    temp_.write("My Designs/c.svg",
                "<svg xmlns='http://www.w3.org/2000/svg'><vemo_meta title='Comet'><keywords>"
                "<kw val='star'/></keywords></vemo_meta><rect width='2' height='2'/></svg>");
    for (const char* title : {"Star", "Stars and moon", "50 stars", "Tree"}) {
        temp_.write(std::string("My Designs/") + title + ".svg",
                    std::string("<svg xmlns='http://www.w3.org/2000/svg'><vemo_meta title='") +
                        title + "'/><rect width='2' height='2'/></svg>");
    }
    ASSERT_TRUE(designs_->IndexFolder(At("My Designs"), false));
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> titles;
    } cases[] = {
        {L"star", {L"Star", L"Stars and moon", L"50 stars", L"Comet"}},
        {L"50%", {}},
        {L"50 ", {L"50 stars"}},
        {L"s_ar", {}},
    };
    CQB_VemoFileEntry* first_result = nullptr;
    for (const auto& c : cases) {
        ASSERT_TRUE(view->Search(c.text));
        CQB_VemoFileEntry* result = designs_->SearchResult();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(view->ThumbPane().Folder(), result);
        std::vector<std::wstring> titles;
        for (const CQB_VemoFileEntry* entry : result->files) {
            titles.emplace_back(entry->title.c_str());
        }
        if (c.titles.size() > 2) {
            // Title matches in any order first, the keyword match last.
            ASSERT_EQ(titles.size(), c.titles.size()) << std::wstring(c.text).c_str();
            EXPECT_EQ(titles.back(), c.titles.back());
            std::sort(titles.begin(), titles.end() - 1);
            std::vector<std::wstring> wanted = c.titles;
            std::sort(wanted.begin(), wanted.end() - 1);
            EXPECT_EQ(titles, wanted);
        } else {
            EXPECT_EQ(titles, c.titles) << std::wstring(c.text).c_str();
        }
        if (first_result == nullptr) {
            first_result = result;
        }
    }
    // The first result's entries outlived it: they belong to their folder.
    EXPECT_EQ(designs_->my_library->files.size(), 4u);
    for (const CQB_VemoFileEntry* file : designs_->my_library->files) {
        EXPECT_FALSE(file->title.IsEmpty());
    }
    // An empty box searches nothing.
    view->ThumbPane().SearchBox().SetText(L"");
    EXPECT_FALSE(view->ThumbPane().SearchFromBox());
    view->ThumbPane().SearchBox().SetText(L"tree");
    EXPECT_TRUE(view->ThumbPane().SearchFromBox());
    ASSERT_EQ(designs_->SearchResult()->files.size(), 1u);
    // The box losing the focus searches too.
    view->ThumbPane().SearchBox().SetText(L"comet");
    SendMessageW(view->ThumbPane().GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(CQB_VemoMyLibraryThumbView::kSearchBoxItem, EN_KILLFOCUS),
                 static_cast<LPARAM>(view->ThumbPane().SearchBox().GetHwnd().value));
    ASSERT_EQ(designs_->SearchResult()->files.size(), 1u);
    EXPECT_STREQ(designs_->SearchResult()->files[0]->title.c_str(), L"Comet");
}

TEST_F(LibraryWindow, TheViewMenuSignedOutShowsOnlyItsSeparator) {
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    view->PrepareMenu();
    EXPECT_EQ(view->LoginText(), L"Login");
    const HMENU popup = GetSubMenu(view->GetMenu(), 0);
    ASSERT_TRUE(popup);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    MENUITEMINFOW info;
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(popup, 0, TRUE, &info));
    EXPECT_NE(info.fType & MFT_SEPARATOR, 0u);
    const struct {
        unsigned command;
        bool handled;
        const char* call;
    } cases[] = {
        {0, false, nullptr},
        {tarnix::cmd::kLibraryDownloadManager, true, "downloads 0"},
        {tarnix::cmd::kLibraryLogin, true, "sign-in"},
        {tarnix::cmd::kLibraryImportShapes, true, "import 0 -"},
    };
    for (const auto& c : cases) {
        host_.calls.clear();
        EXPECT_EQ(window_->ForwardCommand(c.command), c.handled) << c.command;
        EXPECT_EQ(host_.calls, c.call ? std::vector<std::string>{c.call}
                                      : std::vector<std::string>{})
            << c.command;
    }
    // Signed in: the account's name, cut to the item's room; the login item signs out.
    host_.user = L"ann";
    view->PrepareMenu();
    EXPECT_EQ(view->LoginText(), L"Logout (ann)");
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(view->GetMenu(), 0)), 1);
    host_.user = std::wstring(100, L'a');
    view->PrepareMenu();
    EXPECT_EQ(view->LoginText().size(), CQB_VemoMyLibraryViewUI::kMaxLoginText - 1);
    host_.calls.clear();
    EXPECT_TRUE(view->OnMenuCommand(tarnix::cmd::kLibraryLogin));
    EXPECT_EQ(host_.calls, std::vector<std::string>{"sign-out"});
}

TEST_F(LibraryWindow, TheSliderZoomsAndTheBarScrollsByWheelArrowAndPage) {
    for (int i = 0; i < 40; ++i) {
        temp_.write("My Designs/Flowers/f" + std::to_string(i) + ".svg", kSvg);
    }
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    CQB_VemoMyLibraryThumbView& pane = view->ThumbPane();
    EXPECT_DOUBLE_EQ(view->Thumbnails().Zoom(), 0.5);
    view->ShowFolder(view->FindFolder(L"My Designs/Flowers"));
    CQB_ControlScrollBar2& bar = pane.ScrollBar();
    ASSERT_GT(view->Thumbnails().Geometry().ContentHeight(), 200);

    const HWND grid = view->Thumbnails().GetHwnd();
    const struct {
        const char* what;
        int start;
        std::function<void()> step;
        int expected;
    } scrolls[] = {
        {"wheel down", 0, [&] { SendMessageW(grid, WM_MOUSEWHEEL, MAKEWPARAM(0, -120 * 3), 0); },
         10},
        {"wheel up", 30, [&] { SendMessageW(grid, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0); }, 20},
        {"arrow", 5, [&] { bar.HandleScrollMessage(SB_LINEDOWN, bar.GetHwnd()); }, 6},
        {"page", 0, [&] { bar.HandleScrollMessage(SB_PAGEDOWN, bar.GetHwnd()); }, -1},
    };
    for (const auto& s : scrolls) {
        bar.SetPos(s.start, true);
        s.step();
        int expected = s.expected;
        if (expected < 0) {
            RECT client{};
            GetClientRect(bar.GetHwnd(), &client);
            expected = client.bottom;
        }
        EXPECT_EQ(pane.GetScrollPos(), expected) << s.what;
        EXPECT_EQ(view->Thumbnails().ScrollPos(), expected) << s.what;
    }
    const struct {
        int position;
        double zoom;
    } zooms[] = {{4, 0.4}, {9, 0.9}, {3, 0.4}};
    for (const auto& z : zooms) {
        bar.SetPos(20, true);
        pane.SetZoomPosition(z.position);
        EXPECT_DOUBLE_EQ(view->Thumbnails().Zoom(), z.zoom) << z.position;
        EXPECT_EQ(view->Thumbnails().Geometry().CellPixels(), static_cast<int>(z.zoom * 100 + 0.5));
        EXPECT_EQ(pane.GetScrollPos(), 0) << "back to the top";
    }
}

TEST_F(LibraryWindow, TheListFormShowsTheSameFolderWithItsFiveColumns) {
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    CQB_VemoMyLibraryThumbView& pane = view->ThumbPane();
    CQB_VemoFileEntry* birds = view->FindFolder(L"My Designs/Birds");
    view->ShowFolder(birds);
    SendMessageW(pane.GetHwnd(), WM_COMMAND, MAKEWPARAM(CQB_VemoMyLibraryThumbView::kListModeItem,
                                                        BN_CLICKED), 0);
    EXPECT_EQ(pane.GetViewMode(), CQB_VemoMyLibraryThumbView::kListMode);
    EXPECT_EQ(pane.List().Folder(), birds);
    EXPECT_EQ(view->Thumbnails().Folder(), nullptr);
    EXPECT_TRUE(IsWindowVisible(pane.List().GetHwnd()) || !IsWindowVisible(pane.GetHwnd()));
    ASSERT_EQ(pane.List().GetItemCount(), 2);
    EXPECT_EQ(pane.List().GetEntry(1), birds->files[1]);
    const struct {
        const wchar_t* title;
        int width;
    } columns[] = {{L"Name", 150}, {L"Category", 100}, {L"Artist", 100}, {L"Type", 50},
                   {L"Date", 100}};
    ASSERT_EQ(pane.List().Columns().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SendMessageW(pane.List().GetHwnd(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0),
                  columns[i].width)
            << i;
        EXPECT_EQ(pane.List().Columns()[static_cast<std::size_t>(i)]->text, columns[i].title);
    }
    SendMessageW(pane.GetHwnd(), WM_COMMAND, MAKEWPARAM(CQB_VemoMyLibraryThumbView::kGridModeItem,
                                                        BN_CLICKED), 0);
    EXPECT_EQ(pane.GetViewMode(), CQB_VemoMyLibraryThumbView::kGridMode);
    EXPECT_EQ(view->Thumbnails().Folder(), birds);
    EXPECT_EQ(pane.List().GetItemCount(), 0);
}

TEST_F(LibraryWindow, ActivatedEntriesArePlacedOrOpenedByPaneAndType) {
    CQB_VemoMyLibraryViewUI* designs = window_->GetDesignView();
    CQB_VemoMyLibraryViewUI* projects = window_->GetProjectView();
    CQB_VemoFileEntry* birds = designs->FindFolder(L"My Designs/Birds");
    designs->ShowFolder(birds);
    CQB_VemoFileEntry* cards = projects->FindFolder(L"My Projects/Cards");
    projects->ShowFolder(cards);
    CQB_VemoFileEntry nest;
    nest.SetFromPath(At("My Designs/Birds/nest.plyx6"), 0);
    nest.entry_type = kEntryPlyx;
    const auto named = [](CQB_VemoFileEntry* folder, const wchar_t* name) {
        for (CQB_VemoFileEntry* file : folder->files) {
            if (std::wstring(file->name.c_str()) == name) {
                return file;
            }
        }
        return static_cast<CQB_VemoFileEntry*>(nullptr);
    };
    const struct {
        CQB_VemoMyLibraryViewUI* view;
        CQB_VemoFileEntry* entry;
        std::string call;
    } cases[] = {
        {designs, named(birds, L"owl.svg"), "place 65"},
        {designs, &nest, "library-project nest.plyx6 1"},
        {projects, named(cards, L"card.plyx6"), "open card.plyx6 0"},
        {projects, named(birds, L"owl.svg"), ""},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.entry, nullptr) << c.call;
        host_.calls.clear();
        host_.placed.clear();
        c.view->ThumbPane().ActivateEntry(c.entry);
        EXPECT_EQ(host_.calls, c.call.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.call});
        EXPECT_EQ(c.view->ThumbPane().StatusLine().GetText(), std::wstring(c.entry->name.c_str()));
    }
    // The placed tree is the entry's own: the copy flag tells the page to copy it.
    designs->ThumbPane().ActivateEntry(named(birds, L"owl.svg"));
    ASSERT_EQ(host_.placed.size(), 1u);
    EXPECT_EQ(host_.placed[0], named(birds, L"owl.svg")->GetObjectTree(nullptr));
    EXPECT_FALSE(designs->ThumbPane().ActivateEntry(nullptr));
}

TEST_F(LibraryWindow, HoveringAnEntryNamesItInTheStatusLine) {
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    CQB_VemoFileEntry* birds = view->FindFolder(L"My Designs/Birds");
    view->ShowFolder(birds);
    const HWND grid = view->Thumbnails().GetHwnd();
    const struct {
        int x, y;
        std::wstring name;
    } cases[] = {{25, 25, birds->files[0]->name.c_str()},
                 {75, 25, birds->files[1]->name.c_str()},
                 {2, 2, L""}};
    for (const auto& c : cases) {
        SendMessageW(grid, WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(view->ThumbPane().StatusLine().GetText(), c.name) << c.x;
    }
}

TEST_F(LibraryWindow, WindowOperationsReachTheirViews) {
    std::vector<std::int32_t> ids;
    EXPECT_TRUE(window_->CollectDesignIds(ids));
    // The font view without font lists or a fonts library: empty, and no store ids.
    EXPECT_FALSE(window_->CollectFontIds(ids));
    EXPECT_TRUE(window_->ClearFonts());
    EXPECT_TRUE(window_->ReloadFonts());
    ASSERT_NE(window_->GetFontView(), nullptr);
    EXPECT_EQ(window_->GetFontView()->FontPane().FontList().GetItemCount(), 0);
    temp_.mkdir("Data/dtest");
    EXPECT_TRUE(window_->ShowTestFolder());
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    EXPECT_TRUE(view->Tree().FindItemByEntry(designs_->TestFolder(), TVI_ROOT) ||
                designs_->TestFolder() == nullptr);
    // Twice: the old test folder and its item go first.
    EXPECT_TRUE(window_->ShowTestFolder());
    EXPECT_TRUE(window_->ReleaseDownloadFolders());
    EXPECT_EQ(designs_->RecentDownloadsFolder(), nullptr);
    EXPECT_TRUE(window_->ReloadAllViews(1));
    EXPECT_EQ(view->GetViewMode(), 1);
    EXPECT_EQ(view->ThumbPane().Folder(), nullptr);
}

TEST_F(LibraryWindow, CopiesNeverOverwriteAndPlacingFollowsTheSource) {
    CQB_VemoMyLibraryViewUI* view = window_->GetDesignView();
    CQB_VemoFileEntry* flowers = view->FindFolder(L"My Designs/Flowers");
    temp_.write("rose.svg", kSvg);
    const struct {
        CQB_VemoFileEntry* folder;
        bool copied;
    } cases[] = {{flowers, true}, {flowers, false}, {nullptr, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(view->CopyFileToFolder(At("rose.svg"), c.folder), c.copied);
    }
    EXPECT_TRUE(std::filesystem::exists(temp_.path() + "/My Designs/Flowers/rose.svg"));
    EXPECT_TRUE(flowers->files.empty()) << "the copy's entry is not kept";

    CQB_VemoFileEntry project;
    project.SetFromPath(At("My Projects/Cards/card.plyx6"), 0);
    project.entry_type = kEntryPlyx;
    const struct {
        CQB_VemoMyLibraryViewUI* view;
        std::string call;
    } places[] = {{window_->GetProjectView(), "open card.plyx6 4"},
                  {view, "library-project card.plyx6 1"}};
    for (const auto& p : places) {
        host_.calls.clear();
        p.view->PlaceEntry(&project);
        p.view->PlaceEntry(nullptr);
        EXPECT_EQ(host_.calls, std::vector<std::string>{p.call});
    }
}



// The library window with the headless harness, for the grid's menu and its questions.
class LibraryGrid : public LibraryWindow {
protected:
    void SetUp() override {
        LibraryWindow::SetUp();
        temp_.mkdir("trash-home");
        trash_home_.emplace(temp_.at("trash-home"));
        view_ = window_->GetDesignView();
        birds_ = view_->FindFolder(L"My Designs/Birds");
        ASSERT_NE(birds_, nullptr);
        window_->ShowLibrary(true);
        view_->ShowFolder(birds_);
        ASSERT_EQ(birds_->files.size(), 2u);
    }
    void TearDown() override {
        tarnix::platform::set_file_shower({});
        LibraryWindow::TearDown();
        trash_home_.reset();
    }
    std::wstring birds_label() {
        TVITEMW item{};
        wchar_t text[64] = {};
        item.mask = TVIF_TEXT;
        item.hItem = view_->Tree().FindItemByEntry(birds_, TVI_ROOT);
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(view_->Tree().GetHwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return text;
    }

    UiHarness ui_;
    std::optional<ScopedTrashHome> trash_home_;
    CQB_VemoMyLibraryViewUI* view_ = nullptr;
    CQB_VemoFileEntry* birds_ = nullptr;
};

TEST_F(LibraryGrid, TheEntryMenuIsGreyedForTheEntry) {
    using namespace tarnix::cmd;
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    CQB_VemoFileEntry* owl = birds_->files[0];
    const struct {
        bool library_file;
        bool delete_greyed;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        owl->library_folder = c.library_file;
        std::vector<bool> greyed;
        const HMENU menu = grid.PrepareContextMenu(owl);
        ASSERT_TRUE(menu);
        EXPECT_EQ(popup_item_ids(menu, &greyed),
                  (std::vector<unsigned>{kLibraryEntryDeleteFile, kLibraryEntryAddToFavorites,
                                         kLibraryEntryEditTags, kLibraryEntryRevealFile,
                                         kLibraryEntryRenameFile, kLibraryEntryMoveFile,
                                         kLibraryEntryInstructions}));
        EXPECT_EQ(greyed[0], c.delete_greyed);
        EXPECT_FALSE(greyed[2]) << "the tags dialog is reachable";
        EXPECT_TRUE(greyed[6]) << "an SVG file has no instructions";
        EXPECT_EQ(grid.MenuEntry(), owl);
        DestroyMenu(menu);
    }
    owl->library_folder = false;
    EXPECT_FALSE(grid.OnCommand(kLibraryEntryDeleteFile + 1000)) << "other ids are ignored";

    // The favourites folder offers removal and reveal only.
    ASSERT_TRUE(view_->AddFavorite(owl, true));
    view_->ShowFolder(designs_->FavoritesFolder());
    ASSERT_EQ(view_->Thumbnails().Folder(), designs_->FavoritesFolder());
    ASSERT_FALSE(designs_->FavoritesFolder()->files.empty());
    const HMENU menu = grid.PrepareContextMenu(designs_->FavoritesFolder()->files[0]);
    EXPECT_EQ(popup_item_ids(menu),
              (std::vector<unsigned>{kLibraryEntryRemoveFromFavorites, kLibraryEntryRevealFile}));
    DestroyMenu(menu);
}

TEST_F(LibraryGrid, DeleteAsksThenTrashesTheFileAndForgetsTheEntry) {
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    const std::string owl_path = birds_->files[0]->path.GetPathUtf8();
    // Hovered, selected and in the menu: all three let go of it.
    SendMessageW(grid.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(25, 25));
    ASSERT_EQ(grid.Hovered(), 0);
    view_->GetSelection().InsertEntry(0, birds_->files[0]);
    std::vector<std::wstring> questions;
    for (const int answer : {IDNO, IDYES}) {
        HMENU menu = grid.PrepareContextMenu(birds_->files[0]);
        DestroyMenu(menu);
        ui_.when_active([&](HWND box) {
            questions.push_back(window_text(box) + L": " + message_box_text(box));
            ui_.click(GetDlgItem(box, answer));
        });
        EXPECT_TRUE(grid.OnCommand(tarnix::cmd::kLibraryEntryDeleteFile));
    }
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], L"Delete File: Delete the file \"owl.svg\"?");
    EXPECT_FALSE(std::filesystem::exists(owl_path));
    EXPECT_TRUE(std::filesystem::exists(temp_.at("trash-home") + "/Trash/files/owl.svg"));
    ASSERT_EQ(birds_->files.size(), 1u);
    EXPECT_EQ(std::wstring(birds_->files[0]->name.c_str()), L"wren.svg");
    EXPECT_EQ(grid.Hovered(), -1);
    EXPECT_EQ(grid.MenuEntry(), nullptr);
    EXPECT_TRUE(view_->GetSelection().entries.empty());
    EXPECT_EQ(birds_label(), L"Birds (1)");
}

TEST_F(LibraryGrid, RevealAndMoveReachTheFileManagerAndTheChosenFolder) {
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    std::vector<std::string> shown;
    tarnix::platform::set_file_shower([&](const std::string& path) {
        shown.push_back(path);
        return true;
    });
    const std::string wren = birds_->files[1]->path.GetPathUtf8();
    DestroyMenu(grid.PrepareContextMenu(birds_->files[1]));
    EXPECT_TRUE(grid.OnCommand(tarnix::cmd::kLibraryEntryRevealFile));
    EXPECT_EQ(shown, std::vector<std::string>{wren});

    // A folder that does not exist: nothing moves.
    std::wstring chosen = temp_.wat("My Designs/Nowhere");
    ui_.answer_file_dialogs(&chosen);
    DestroyMenu(grid.PrepareContextMenu(birds_->files[1]));
    EXPECT_TRUE(grid.OnCommand(tarnix::cmd::kLibraryEntryMoveFile));
    EXPECT_TRUE(std::filesystem::exists(wren));
    EXPECT_EQ(birds_->files.size(), 2u);

    chosen = temp_.wat("My Designs/Flowers");
    DestroyMenu(grid.PrepareContextMenu(birds_->files[1]));
    EXPECT_TRUE(grid.OnCommand(tarnix::cmd::kLibraryEntryMoveFile));
    EXPECT_FALSE(std::filesystem::exists(wren));
    EXPECT_TRUE(std::filesystem::exists(temp_.at("My Designs/Flowers/wren.svg")));
    ASSERT_EQ(birds_->files.size(), 1u) << "listed once, in its new folder only";
    view_->ShowFolder(view_->FindFolder(L"My Designs/Flowers"));
    ASSERT_EQ(view_->ShownFolder()->files.size(), 1u);
    EXPECT_EQ(std::wstring(view_->ShownFolder()->files[0]->name.c_str()), L"wren.svg");
}

TEST_F(LibraryGrid, InstructionsShowOnlyTheLastProjectsPages) {
    const char* saved_tmp = std::getenv("TMPDIR");
    const std::optional<std::string> tmp =
        saved_tmp != nullptr ? std::optional<std::string>(saved_tmp) : std::nullopt;
    temp_.mkdir("tmp");
    ::setenv("TMPDIR", temp_.at("tmp").c_str(), 1);
    const std::string head = "<?xml version='1.0'?><korrand version_major='5' version_minor='30'>";
    temp_.write("My Projects/Cards/first.plyx5",
                head + "<project_notes title='First' help='text'/>"
                       "<project_help type='text' txt='Fold first.'/></korrand>");
    temp_.write("My Projects/Cards/second.plyx5",
                head + "<project_notes title='Second' help='text'/>"
                       "<project_help type='text' txt='Glue second.'/></korrand>");
    CQB_VemoMyLibraryViewUI* projects = window_->GetProjectView();
    window_->SelectView(2);
    CQB_VemoFileEntry* cards = projects->FindFolder(L"My Projects/Cards");
    ASSERT_NE(cards, nullptr);
    projects->ShowFolder(cards);
    CQB_VemoControlMyLibraryThumbnails& grid = projects->Thumbnails();
    CQB_VemoFileEntry* first = nullptr;
    CQB_VemoFileEntry* second = nullptr;
    for (CQB_VemoFileEntry* file : cards->files) {
        const std::wstring name = file->name.c_str();
        if (name == L"first.plyx5") {
            first = file;
        } else if (name == L"second.plyx5") {
            second = file;
        }
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->HasInstructions());

    // Without the host's window the item is greyed and nothing is written.
    HMENU menu = grid.PrepareContextMenu(first);
    EXPECT_TRUE(GetMenuState(GetSubMenu(menu, 0), tarnix::cmd::kLibraryEntryInstructions,
                             MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
    EXPECT_FALSE(grid.OnCommand(tarnix::cmd::kLibraryEntryInstructions));
    EXPECT_TRUE(host_.pages.empty());

    host_.instructions_window = true;
    for (CQB_VemoFileEntry* entry : {first, second}) {
        menu = grid.PrepareContextMenu(entry);
        EXPECT_FALSE(GetMenuState(GetSubMenu(menu, 0), tarnix::cmd::kLibraryEntryInstructions,
                                  MF_BYCOMMAND) & MF_GRAYED);
        DestroyMenu(menu);
        EXPECT_TRUE(grid.OnCommand(tarnix::cmd::kLibraryEntryInstructions));
        if (entry == first) {
            // A page the first project's pages left behind under another name.
            ASSERT_EQ(host_.pages.size(), 1u);
            const std::filesystem::path folder =
                std::filesystem::path(host_.pages[0]).parent_path();
            std::ofstream(folder / "step2.html") << "old";
        }
    }
    ASSERT_EQ(host_.pages.size(), 2u);
    const std::filesystem::path page = host_.pages[1];
    EXPECT_EQ(page.filename(), "index.html");
    EXPECT_EQ(page.parent_path().filename(), "Instructions");
    EXPECT_FALSE(std::filesystem::exists(page.parent_path() / "step2.html"));
    std::ifstream in(page);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Glue second."), std::string::npos);
    EXPECT_EQ(text.find("Fold first."), std::string::npos);
    if (tmp) {
        ::setenv("TMPDIR", tmp->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

TEST_F(LibraryGrid, ASelectedCellAndAPopOutAsReviewed) {
    const char* shapes[] = {
        "<rect x='15' y='15' width='70' height='70' fill='#c83232'/>",
        "<circle cx='50' cy='50' r='38' fill='#32a050'/>",
        "<polygon points='50,10 90,90 10,90' fill='#3264c8'/>",
        "<rect x='10' y='35' width='80' height='30' fill='#222222'/>",
        "<ellipse cx='50' cy='50' rx='40' ry='20' fill='#e0a020'/>",
        "<rect x='35' y='10' width='30' height='80' fill='#8040a0'/>"};
    for (int i = 0; i < 6; ++i) {
        temp_.write("My Designs/Flowers/g" + std::to_string(i) + ".svg",
                    std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' "
                                "height='100'>") + shapes[i] + "</svg>");
    }
    view_->ShowFolder(view_->FindFolder(L"My Designs/Flowers"));
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    ASSERT_EQ(grid.Folder()->files.size(), 6u);
    // Three 50-pixel columns at the pane's zoom of 0.5.
    SetWindowPos(grid.GetHwnd(), HWND(), 0, 0, 160, 110, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(grid.Geometry().Columns(), 3);
    ASSERT_EQ(grid.Geometry().Rows(), 2);
    const HWND hwnd = grid.GetHwnd();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(75, 25));
    SendMessageW(hwnd, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(75, 25));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ui_.pump();
    cairo_surface_t* selected = ui_.render(hwnd);
    EXPECT_TRUE(MatchesGolden(selected, golden_path("library_grid_selected_160x110.png")));
    cairo_surface_destroy(selected);

    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(75, 75));
    ui_.pump();
    cairo_surface_t* popped = ui_.render(hwnd);
    EXPECT_TRUE(MatchesGolden(popped, golden_path("library_grid_pop_out_160x110.png")));
    cairo_surface_destroy(popped);
}

TEST_F(LibraryGrid, TheProjectGridActivatesOnEachReleaseOfADoubleClick) {
    CQB_VemoMyLibraryViewUI* projects = window_->GetProjectView();
    window_->SelectView(2);
    projects->ShowFolder(projects->FindFolder(L"My Projects/Cards"));
    const HWND hwnd = projects->Thumbnails().GetHwnd();
    for (const UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}) {
        SendMessageW(hwnd, press, MK_LBUTTON, MAKELPARAM(25, 25));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(25, 25));
    }
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"open card.plyx6 0", "open card.plyx6 0"}));
    EXPECT_TRUE(projects->GetSelection().entries.empty());
}

TEST_F(LibraryGrid, ScrollingWithinARowKeepsTheStrip) {
    for (int i = 0; i < 30; ++i) {
        temp_.write("My Designs/Flowers/s" + std::to_string(i) + ".svg", kSvg);
    }
    view_->ShowFolder(view_->FindFolder(L"My Designs/Flowers"));
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    SetWindowPos(grid.GetHwnd(), HWND(), 0, 0, 160, 110, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(grid.Geometry().Columns(), 3);
    ASSERT_EQ(grid.Geometry().Rows(), 10);
    CQB_ControlScrollBar2& bar = view_->ThumbPane().ScrollBar();
    const struct {
        int position;
        int rebuilds;
    } cases[] = {{0, 0}, {20, 0}, {49, 0}, {50, 1}, {60, 1}, {0, 2}};
    const int start = grid.StripBuilds();
    for (const auto& c : cases) {
        bar.SetPos(c.position, true);
        view_->ThumbPane().RedrawGrid();
        EXPECT_EQ(grid.StripBuilds() - start, c.rebuilds) << c.position;
    }
    // A new folder builds it again.
    const int before = grid.StripBuilds();
    view_->ShowFolder(birds_);
    EXPECT_EQ(grid.StripBuilds(), before + 1);
}

TEST_F(LibraryGrid, ModifierPressesSelectAndALoadingFolderTakesNoPresses) {
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    const HWND hwnd = grid.GetHwnd();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(25, 25));
    SendMessageW(hwnd, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(25, 25));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(75, 25));
    SendMessageW(hwnd, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(75, 25));
    EXPECT_EQ(view_->GetSelection().entries.size(), 2u);
    EXPECT_TRUE(host_.calls.empty()) << "modifier clicks activate nothing";

    grid.SetState(CQB_VemoControlMyLibraryThumbnails::kStateLoading);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 25));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(25, 25));
    EXPECT_EQ(view_->GetSelection().entries.size(), 2u);
    EXPECT_TRUE(host_.calls.empty());
    grid.SetState(CQB_VemoControlMyLibraryThumbnails::kStateIdle);

    // At zoom 0.5 the hovered cell pops out at 96 x 96, 8 pixels up and left.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(75, 25));
    const RECT pop = grid.PopOutRect();
    EXPECT_EQ(std::vector<LONG>({pop.left, pop.top, pop.right, pop.bottom}),
              (std::vector<LONG>{42, -8, 138, 88}));

    // The pop-out stays while the pointer is over the grid and goes at the first two-second
    // tick after it left.
    ui_.move(hwnd, POINT{75, 25});
    ui_.advance(2000);
    EXPECT_EQ(grid.Hovered(), 1);
    ui_.move(view_->Tree().GetHwnd(), POINT{5, 5});
    ui_.advance(1999);
    EXPECT_EQ(grid.Hovered(), 1);
    ui_.advance(1);
    EXPECT_EQ(grid.Hovered(), -1);
    EXPECT_EQ(grid.PopOutRect().right, 0);
}


// The design grid places a design of several parts only after the double-click time; a double
// click opens its parts panel instead; anything else is placed at once. The project grid never
// waits.
TEST_F(LibraryGrid, ADesignOfSeveralPartsWaitsForTheDoubleClickTime) {
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/box_parts.vemo",
                               temp_.at("My Designs/Flowers/box_parts.vemo"));
    temp_.write("My Designs/Flowers/leaf.svg", kSvg);
    view_->ShowFolder(view_->FindFolder(L"My Designs/Flowers"));
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    ASSERT_TRUE(grid.Expandable());
    int box = -1;
    int leaf = -1;
    for (int i = 0; grid.GetEntry(i) != nullptr; ++i) {
        (grid.GetEntry(i)->HasParts() ? box : leaf) = i;
    }
    ASSERT_GE(box, 0);
    ASSERT_GE(leaf, 0);
    const HWND hwnd = grid.GetHwnd();
    const auto centre = [&](int index) {
        int cell[4];
        grid.Geometry().CellRect(index, cell);
        return MAKELPARAM((cell[0] + cell[2]) / 2, (cell[1] + cell[3]) / 2);
    };
    const UINT wait = GetDoubleClickTime();
    const struct {
        const char* what;
        int index;
        bool double_click;
        std::size_t before_wait;
        std::size_t after_wait;
    } cases[] = {
        {"a single click on the design waits", box, false, 0, 1},
        {"an SVG is placed at once", leaf, false, 1, 1},
        {"a double click opens the panel and places nothing", box, true, 0, 0},
    };
    for (const auto& c : cases) {
        host_.activated.clear();
        host_.calls.clear();
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre(c.index));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, centre(c.index));
        if (c.double_click) {
            SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, centre(c.index));
            SendMessageW(hwnd, WM_LBUTTONUP, 0, centre(c.index));
        }
        EXPECT_EQ(host_.activated.size() + host_.calls.size(), c.before_wait) << c.what;
        ui_.advance(wait);
        EXPECT_EQ(host_.activated.size() + host_.calls.size(), c.after_wait) << c.what;
        EXPECT_FALSE(grid.ClickPending()) << c.what;
        EXPECT_TRUE(view_->GetSelection().entries.empty()) << c.what;
    }
    EXPECT_EQ(grid.DoubleClicks(), 1);
    EXPECT_EQ(grid.State(), CQB_VemoControlMyLibraryThumbnails::kStatePanelOpening);

    // A pending click dies with its folder.
    host_.activated.clear();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre(box));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, centre(box));
    ASSERT_TRUE(grid.ClickPending());
    view_->ShowFolder(birds_);
    ui_.advance(wait);
    EXPECT_TRUE(host_.activated.empty());

    EXPECT_FALSE(window_->GetProjectView()->Thumbnails().Expandable());
}

TEST_F(LibraryGrid, APartOfANativeDesignIsBuiltOnlyForItsIndex) {
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/box_parts.vemo",
                               temp_.at("My Designs/Flowers/box_parts.vemo"));
    temp_.write("My Designs/Flowers/leaf.svg", kSvg);
    view_->ShowFolder(view_->FindFolder(L"My Designs/Flowers"));
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    int box = -1;
    int leaf = -1;
    for (int i = 0; grid.GetEntry(i) != nullptr; ++i) {
        (grid.GetEntry(i)->HasParts() ? box : leaf) = i;
    }
    ASSERT_GE(box, 0);
    const struct {
        int entry;
        int part;
        const wchar_t* name;
    } cases[] = {{box, 0, L"Top"}, {box, 1, L"Base"}, {box, 2, nullptr},
                 {box, -1, nullptr}, {leaf, 0, nullptr}, {9, 0, nullptr}};
    for (const auto& c : cases) {
        std::unique_ptr<CQB_VemoObject> part = grid.GetPart(c.entry, c.part, true);
        if (c.name == nullptr) {
            EXPECT_EQ(part, nullptr) << c.entry << " " << c.part;
        } else {
            ASSERT_NE(part, nullptr) << c.part;
            EXPECT_STREQ(part->name.c_str(), c.name);
        }
    }
}

// Five contexts: front buffer and page 80 pixels larger than the visible rows, the strip of
// the visible entries (4 rows of 3 of the 15), no part strip without an open design, the 100-pixel render buffer.
TEST_F(LibraryGrid, TheGridDrawsThroughItsFiveContexts) {
    for (int i = 0; i < 15; ++i) {
        temp_.write("My Designs/Flowers/c" + std::to_string(i) + ".svg", kSvg);
    }
    view_->ShowFolder(view_->FindFolder(L"My Designs/Flowers"));
    CQB_VemoControlMyLibraryThumbnails& grid = view_->Thumbnails();
    SetWindowPos(grid.GetHwnd(), HWND(), 0, 0, 160, 110, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(grid.Geometry().VisibleRows(), 4);
    const struct {
        const char* what;
        CQB_DrawContext& dc;
        int width;
        int height;
    } cases[] = {
        {"front", grid.FrontBuffer(), 240, 280}, {"strip", grid.EntryStrip(), 1200, 100},
        {"page", grid.Page(), 240, 280},         {"parts", grid.PartStrip(), 0, 0},
        {"render", grid.RenderBuffer(), 100, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dc.Width(), c.width) << c.what;
        EXPECT_EQ(c.dc.Height(), c.height) << c.what;
    }
    EXPECT_EQ(grid.RenderBuffer().bits_per_pixel, 32u) << "the design grid's is an image";
    EXPECT_EQ(window_->GetProjectView()->Thumbnails().RenderBuffer().bits_per_pixel, 24u);

    // The Redraw flags: the selection marks the page; a layout composes it again from the
    // strip; the reset goes back to the top.
    const auto page_red = [&] {
        cairo_surface_flush(grid.Page().surface);
        const unsigned char* row = cairo_image_surface_get_data(grid.Page().surface);
        return static_cast<int>(row[2]);
    };
    const int plain = page_red();
    view_->GetSelection().InsertEntry(0, grid.GetEntry(0));
    grid.Redraw(CQB_VemoControlMyLibraryThumbnails::kRedrawSelection);
    const int marked = page_red();
    EXPECT_LT(marked, plain);
    grid.Redraw(CQB_VemoControlMyLibraryThumbnails::kRedrawLayout);
    EXPECT_EQ(page_red(), plain);
    grid.Redraw(CQB_VemoControlMyLibraryThumbnails::kRedrawAll);
    EXPECT_EQ(page_red(), marked);
    const int builds = grid.StripBuilds();
    grid.Redraw(CQB_VemoControlMyLibraryThumbnails::kRedrawAll);
    EXPECT_EQ(grid.StripBuilds(), builds) << "the same rows keep the strip";
    view_->ThumbPane().ScrollBar().SetPos(30, true);
    ASSERT_EQ(grid.ScrollPos(), 30);
    grid.Redraw(CQB_VemoControlMyLibraryThumbnails::kRedrawLayout |
                CQB_VemoControlMyLibraryThumbnails::kRedrawResetScroll);
    EXPECT_EQ(grid.ScrollPos(), 0);
}

// The parts panel's grid: "Greeting Card" (pages "Card" of three parts and "Inserts" of two)
// among two single designs, at the pane's zoom of 0.5 in a grid of six 50-pixel columns.
class LibraryPartsPanel : public LibraryGrid {
protected:
    using Grid = CQB_VemoControlMyLibraryThumbnails;

    void SetUp() override {
        LibraryGrid::SetUp();
        std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/card_pages.vemo",
                                   temp_.at("My Designs/Flowers/card_pages.vemo"));
        temp_.write("My Designs/Flowers/leaf.svg", kSvg);
        temp_.write("My Designs/Flowers/rose.svg", kSvg);
        flowers_ = view_->FindFolder(L"My Designs/Flowers");
        view_->ShowFolder(flowers_);
        SetWindowPos(grid().GetHwnd(), HWND(), 0, 0, 310, 300, SWP_NOMOVE | SWP_NOZORDER);
        for (int i = 0; grid().GetEntry(i) != nullptr; ++i) {
            (grid().GetEntry(i)->HasParts() ? card_ : single_) = i;
        }
        ASSERT_GE(card_, 0);
        ASSERT_GE(single_, 0);
        ASSERT_EQ(grid().Geometry().GridWidth(), 300);
    }
    Grid& grid() { return view_->Thumbnails(); }
    LPARAM cell_point(int index) {
        int cell[4];
        grid().Geometry().CellRect(index, cell);
        return MAKELPARAM((cell[0] + cell[2]) / 2, (cell[1] + cell[3]) / 2 - grid().ScrollPos());
    }
    LPARAM part_point(int part) {
        int left = 0;
        int top = 0;
        EXPECT_TRUE(grid().Panel().PartCell(part, &left, &top)) << part;
        const int half = grid().Geometry().CellPixels() / 2;
        return MAKELPARAM(left + half, grid().PanelTop() + top + half);
    }
    void click_at(LPARAM at, bool twice = false) {
        SendMessageW(grid().GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(grid().GetHwnd(), WM_LBUTTONUP, 0, at);
        if (twice) {
            SendMessageW(grid().GetHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            SendMessageW(grid().GetHwnd(), WM_LBUTTONUP, 0, at);
        }
    }
    // The animation's 30-millisecond steps until the state leaves `moving`.
    int steps_out(int moving) {
        int steps = 0;
        while (grid().State() == moving && steps < 100) {
            ui_.advance(30);
            ++steps;
        }
        return steps;
    }
    void open_panel() {
        click_at(cell_point(card_), true);
        ui_.advance(GetDoubleClickTime());
        ASSERT_EQ(grid().State(), Grid::kStatePanelOpening);
        steps_out(Grid::kStatePanelOpening);
        ASSERT_EQ(grid().State(), Grid::kStatePanelOpen);
    }
    std::size_t done() const { return host_.activated.size() + host_.calls.size(); }

    CQB_VemoFileEntry* flowers_ = nullptr;
    int card_ = -1;
    int single_ = -1;
};

TEST_F(LibraryPartsPanel, ClicksWaitForTheDoubleClickTimeThenPlaceADesignOrAPart) {
    const UINT wait = GetDoubleClickTime();
    // Closed: a single design at once, the card after the wait.
    click_at(cell_point(single_));
    EXPECT_EQ(host_.calls, std::vector<std::string>{"place 65"});
    host_.calls.clear();
    click_at(cell_point(card_));
    ui_.advance(wait - 1);
    EXPECT_EQ(done(), 0u);
    ui_.advance(1);
    EXPECT_EQ(host_.activated, std::vector<std::wstring>{L"card_pages.vemo"});
    host_.activated.clear();

    // A double click opens the panel in ceil(h / 16) steps: two pages of one row each.
    click_at(cell_point(card_), true);
    ui_.advance(wait);
    EXPECT_EQ(grid().State(), Grid::kStatePanelOpening);
    EXPECT_EQ(grid().OpenIndex(), card_);
    EXPECT_EQ(grid().Panel().Height(), 2 * (16 + 50));
    EXPECT_EQ(steps_out(Grid::kStatePanelOpening), (132 + 15) / 16);
    EXPECT_EQ(grid().State(), Grid::kStatePanelOpen);
    EXPECT_EQ(done(), 0u) << "a double click places nothing";

    const struct {
        const char* what;
        LPARAM at;
        bool twice;
        std::vector<std::string> calls;
        std::vector<std::wstring> activated;
        const wchar_t* placed;
        int state;
    } cases[] = {
        {"part 4, the second insert, alone", part_point(4), false, {"place 64"}, {},
         L"Right Insert", Grid::kStatePanelOpen},
        {"the open design whole", cell_point(card_), false, {}, {L"card_pages.vemo"}, nullptr,
         Grid::kStatePanelOpen},
        {"a double click on a part", part_point(1), true, {}, {}, nullptr, Grid::kStatePanelOpen},
        {"a double click on empty space", MAKELPARAM(290, 290), true, {}, {}, nullptr,
         Grid::kStatePanelOpen},
        {"empty space closes", MAKELPARAM(290, 290), false, {}, {}, nullptr,
         Grid::kStatePanelClosing},
    };
    for (const auto& c : cases) {
        host_.calls.clear();
        host_.activated.clear();
        host_.placed.clear();
        click_at(c.at, c.twice);
        EXPECT_EQ(done(), 0u) << c.what;
        ui_.advance(wait);
        EXPECT_EQ(host_.calls, c.calls) << c.what;
        EXPECT_EQ(host_.activated, c.activated) << c.what;
        if (c.placed != nullptr) {
            ASSERT_EQ(host_.placed.size(), 1u) << c.what;
            EXPECT_STREQ(host_.placed[0]->name.c_str(), c.placed);
            EXPECT_FALSE(host_.placed[0]->children.empty()) << "the part is built whole";
        }
        EXPECT_EQ(grid().State(), c.state) << c.what;
        EXPECT_TRUE(view_->GetSelection().entries.empty()) << c.what;
    }
    EXPECT_EQ(steps_out(Grid::kStatePanelClosing), (132 + 15) / 16);
    EXPECT_EQ(grid().State(), Grid::kStateIdle);
}

// Hovering a part builds its name only; a press while a folder loads does nothing; a part that
// does not build says so as the panel closes; another folder closes the panel at once.
TEST_F(LibraryPartsPanel, HoverFailureAndAnotherFolder) {
    open_panel();
    // Object ids count what is built: the hover takes what a name-only build takes.
    std::uint32_t ids = g_next_object_id;
    ASSERT_NE(grid().GetPart(card_, 2, true), nullptr);
    const std::uint32_t name_only = g_next_object_id - ids;
    ids = g_next_object_id;
    ASSERT_NE(grid().GetPart(card_, 2, false), nullptr);
    ASSERT_GT(g_next_object_id - ids, name_only);
    ids = g_next_object_id;
    SendMessageW(grid().GetHwnd(), WM_MOUSEMOVE, 0, part_point(2));
    EXPECT_EQ(view_->ThumbPane().StatusLine().GetText(), L"Inside");
    EXPECT_EQ(grid().HoveredPart(), 2);
    EXPECT_EQ(g_next_object_id - ids, name_only) << "the name alone, no objects";
    SendMessageW(grid().GetHwnd(), WM_MOUSEMOVE, 0, cell_point(card_));
    EXPECT_EQ(view_->ThumbPane().StatusLine().GetText(),
              std::wstring(grid().GetEntry(card_)->name.c_str()));
    EXPECT_EQ(grid().HoveredPart(), -1);

    grid().SetState(Grid::kStateLoading);
    click_at(part_point(0));
    ui_.advance(GetDoubleClickTime());
    EXPECT_EQ(done(), 0u);
    grid().SetState(Grid::kStatePanelOpen);

    // The file goes bad after the panel opened: the part cannot be built.
    temp_.write("My Designs/Flowers/card_pages.vemo", "broken");
    click_at(part_point(3));
    ui_.advance(GetDoubleClickTime());
    EXPECT_EQ(done(), 0u);
    EXPECT_EQ(view_->ThumbPane().StatusLine().GetText(), L"This part cannot be placed.");
    EXPECT_EQ(grid().State(), Grid::kStatePanelClosing);
    steps_out(Grid::kStatePanelClosing);

    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/card_pages.vemo",
                               temp_.at("My Designs/Flowers/card_pages.vemo"),
                               std::filesystem::copy_options::overwrite_existing);
    view_->ShowFolder(flowers_);
    open_panel();
    view_->ShowFolder(birds_);
    EXPECT_EQ(grid().State(), Grid::kStateIdle);
    EXPECT_EQ(grid().OpenIndex(), -1);
    EXPECT_EQ(grid().Panel().Height(), 0);
    ui_.advance(1000);
    EXPECT_EQ(grid().State(), Grid::kStateIdle) << "no animation step is left";
}

// The part strip wraps at 327 cells: part 400 of one design is drawn at its place in the panel.
TEST_F(LibraryPartsPanel, FourHundredPartsAllShow) {
    std::string text =
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n<tarnix_design version=\"2\" kind=\"design\">\n"
        "<header title=\"Many\" />\n";
    for (int i = 0; i < 400; ++i) {
        const std::string id = std::to_string(2 * i + 1);
        text += "<part title=\"P" + std::to_string(i + 1) + "\"><group id=\"" + id +
                "\" name=\"Item\"><objects><shape id=\"" + std::to_string(2 * i + 2) +
                "\" stroke_type=\"color\" stroke_color=\"255\" stroke_width=\"1\" "
                "cutdraw_type=\"cut\"><path_list emx=\"0\"><pth i=\"1\" t=\"e\" s=\"0\" "
                "pts=\"Mp:0,0 Lp:96,0 Lp:96,96 Lp:0,96 Z;\"/></path_list></shape></objects>"
                "</group></part>\n";
    }
    text += "</tarnix_design>\n</xml>\n";
    temp_.write("My Designs/Flowers/many.vemo", text);
    view_->ShowFolder(flowers_);
    SetWindowPos(grid().GetHwnd(), HWND(), 0, 0, 1000, 1000, SWP_NOMOVE | SWP_NOZORDER);
    card_ = -1;
    for (int i = 0; grid().GetEntry(i) != nullptr; ++i) {
        auto* design = dynamic_cast<CQB_VemoFileEntryNative*>(grid().GetEntry(i));
        card_ = design != nullptr && design->CountObjects() == 400 ? i : card_;
    }
    ASSERT_GE(card_, 0);
    open_panel();
    EXPECT_EQ(grid().PartStrip().Width(), 327 * 100);
    EXPECT_EQ(grid().PartStrip().Height(), 200);
    int left = 0;
    int top = 0;
    ASSERT_TRUE(grid().Panel().PartCell(399, &left, &top));
    EXPECT_EQ(left, 19 * 50);
    EXPECT_EQ(top, 16 + 19 * 50);
    CQB_DrawContext& page = grid().Page();
    cairo_surface_flush(page.surface);
    const auto pixel = [&](int x, int y) {
        const auto* row = cairo_image_surface_get_data(page.surface) +
                          y * cairo_image_surface_get_stride(page.surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    // Part 400 looks as part 1 (the same square on its tile), not the panel's black beside it.
    const int y = grid().PanelTop() + top;
    const int first_y = grid().PanelTop() + 16;
    for (const auto& [dx, dy] : {std::pair{25, 25}, std::pair{5, 25}, std::pair{25, 45}}) {
        EXPECT_NE(pixel(left + dx, y + dy), 0u) << dx << "," << dy;
        EXPECT_EQ(pixel(left + dx, y + dy), pixel(dx, first_y + dy)) << dx << "," << dy;
    }
    EXPECT_EQ(pixel(left + 60, y + 25), 0u);
    SendMessageW(grid().GetHwnd(), WM_MOUSEMOVE, 0, part_point(399));
    EXPECT_EQ(view_->ThumbPane().StatusLine().GetText(), L"P400");
}

// The open panel at zoom 0.5 in two columns: the row above and the row below darkened, the
// open design's cell not; the two pages' title bands and parts between.
TEST_F(LibraryPartsPanel, TheOpenPanelAsReviewed) {
    temp_.write("My Designs/Flowers/apple.svg", kSvg);
    temp_.write("My Designs/Flowers/bee.svg", kSvg);
    view_->ShowFolder(flowers_);
    // A taller window first: the grid's parent would clip it.
    MoveWindow(window_->GetHwnd(), 0, 0, 900, 700, TRUE);
    SetWindowPos(grid().GetHwnd(), HWND(), 0, 0, 110, 320, SWP_NOMOVE | SWP_NOZORDER);
    card_ = -1;
    for (int i = 0; grid().GetEntry(i) != nullptr; ++i) {
        card_ = grid().GetEntry(i)->HasParts() ? i : card_;
    }
    ASSERT_EQ(card_, 2) << "after apple and bee";
    open_panel();
    EXPECT_EQ(grid().PanelTop(), 100);
    EXPECT_EQ(grid().Panel().Height(), (16 + 2 * 50) + (16 + 50));
    SendMessageW(grid().GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ui_.pump();
    cairo_surface_t* open = ui_.render(grid().GetHwnd());
    EXPECT_TRUE(MatchesGolden(open, golden_path("library_parts_panel_110x320.png")));
    cairo_surface_destroy(open);
}

TEST_F(LibraryGrid, TheListFormAnswersTheEntryCommands) {
    std::vector<std::string> shown;
    tarnix::platform::set_file_shower([&](const std::string& path) {
        shown.push_back(path);
        return true;
    });
    CQB_VemoMyLibraryThumbView& pane = view_->ThumbPane();
    pane.SetViewMode(CQB_VemoMyLibraryThumbView::kListMode, true);
    CQB_VemoControlMyLibraryThumbListView& list = pane.List();
    ASSERT_EQ(list.Folder(), birds_);
    CQB_VemoFileEntry* wren = list.GetEntry(1);
    ASSERT_NE(wren, nullptr);
    EXPECT_EQ(list.GetEntry(2), nullptr);
    EXPECT_EQ(list.GetEntry(-1), nullptr);
    DestroyMenu(list.PrepareContextMenu(wren));
    EXPECT_EQ(list.MenuEntry(), wren);
    EXPECT_TRUE(list.OnCommand(tarnix::cmd::kLibraryEntryRevealFile));
    EXPECT_EQ(shown, std::vector<std::string>{wren->path.GetPathUtf8()});
    // The tags dialog opens on the entry; cancelled, nothing changes.
    std::wstring tags_source;
    ui_.when_active([&](HWND dialog) {
        tags_source = window_text(GetDlgItem(dialog, 1471));
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    });
    EXPECT_TRUE(list.OnCommand(tarnix::cmd::kLibraryEntryEditTags));
    EXPECT_EQ(CQB_WString(tags_source.c_str()).ToUtf8StdString(), wren->path.GetPathUtf8());
    EXPECT_EQ(birds_->files.size(), 2u);
}

// ---- the tags dialog ------------------------------------------------------------------------

// Root writes into any folder; this thread gives up that right while the object lives.
class TagsPlainUser {
public:
    TagsPlainUser() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER));
        ::syscall(SYS_capset, &header_, reduced);
    }
    ~TagsPlainUser() { ::syscall(SYS_capset, &header_, saved_); }
    TagsPlainUser(const TagsPlainUser&) = delete;
    TagsPlainUser& operator=(const TagsPlainUser&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

using Tags = CQB_VemoMyLibraryTagsDialog;

struct TagsRun {
    bool confirmed = false;
    std::vector<std::string> errors;
    std::vector<std::wstring> keywords;  // the four boxes as first shown
    int category_row = -1;
    std::vector<bool> enabled;  // title, artist, category, keywords 1-4, description, OK
};

struct TagsTyped {
    std::wstring title = L"Owl";
    std::wstring artist = L"Ann";
    int category_row = 3;  // "Animals"
    std::vector<std::wstring> keywords;  // empty: the boxes keep what they show
    std::wstring description = L"A night bird";
};

class LibraryTags : public LibraryGrid {
protected:
    // Opens the dialog on the entry, types and presses OK; a refusal is answered and the
    // dialog, still open, is cancelled. With `cancel_only` it is only read and cancelled.
    TagsRun run_tags(CQB_VemoFileEntry* entry, const TagsTyped& typed, bool refused,
                     bool cancel_only = false) {
        TagsRun out;
        HWND tags = HWND();
        // The dialog stays active until its error box comes up.
        std::function<void(HWND)> answer = [&](HWND active) {
            if (active == tags) {
                ui_.when_active(answer);
                return;
            }
            out.errors.push_back(CQB_WString(message_box_text(active).c_str()).ToUtf8StdString());
            ui_.click(GetDlgItem(active, IDOK));
            PostMessageW(tags, WM_COMMAND, IDCANCEL, 0);
        };
        ui_.when_active([&](HWND dialog) {
            tags = dialog;
            for (int i = 0; i < Tags::kKeywordEdits; ++i) {
                out.keywords.push_back(window_text(GetDlgItem(dialog, Tags::kFirstKeywordEdit + i)));
            }
            const HWND list = GetDlgItem(dialog, Tags::kCategoryList);
            out.category_row = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
            for (int item : {Tags::kTitleEdit, Tags::kArtistEdit, Tags::kCategoryList, 1466, 1467,
                             1468, 1469, Tags::kDescriptionEdit, int(IDOK)}) {
                out.enabled.push_back(IsWindowEnabled(GetDlgItem(dialog, item)) != FALSE);
            }
            if (cancel_only) {
                ui_.click(GetDlgItem(dialog, IDCANCEL));
                return;
            }
            SetWindowTextW(GetDlgItem(dialog, Tags::kTitleEdit), typed.title.c_str());
            SetWindowTextW(GetDlgItem(dialog, Tags::kArtistEdit), typed.artist.c_str());
            SendMessageW(list, CB_SETCURSEL, typed.category_row, 0);
            for (std::size_t i = 0; i < typed.keywords.size(); ++i) {
                SetWindowTextW(GetDlgItem(dialog, Tags::kFirstKeywordEdit + int(i)),
                               typed.keywords[i].c_str());
            }
            SetWindowTextW(GetDlgItem(dialog, Tags::kDescriptionEdit), typed.description.c_str());
            ui_.click(GetDlgItem(dialog, IDOK));
            if (refused) {
                ui_.when_active(answer);
            }
        });
        out.confirmed = view_->Thumbnails().EditTags(entry);
        return out;
    }

    static std::vector<std::wstring> tags_of(const CQB_VemoFileEntry& entry) {
        std::vector<std::wstring> out;
        for (const auto& tag : entry.tags) {
            out.emplace_back(tag->c_str());
        }
        return out;
    }

    static void set_tags(CQB_VemoFileEntry& entry, const wchar_t* category,
                         std::initializer_list<const wchar_t*> keywords) {
        entry.title.Set(L"Old");
        entry.artist.Set(L"Old artist");
        entry.category.Set(category);
        entry.description.Set(L"Old description");
        entry.ClearTags();
        for (const wchar_t* keyword : keywords) {
            entry.AddTag(keyword);
        }
    }

    // The index row of the file: title, category, keywords.
    std::vector<std::string> index_row(const CQB_VemoFileEntry& entry) {
        sqlite3* db = designs_->Index()->connection.get();
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT title, category, keywords FROM files WHERE fname=?",
                                     -1, &s, nullptr),
                  SQLITE_OK);
        const std::string name = CQB_WString(entry.path.GetFileName().c_str()).ToUtf8StdString();
        sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> row;
        if (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < 3; ++i) {
                const auto* text = sqlite3_column_text(s, i);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(s);
        return row;
    }

    static int count_of(const std::string& text, const std::string& part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(LibraryTags, OkChecksEveryFieldBeforeStoringAny) {
    const std::string title64(64, 't');
    const struct Case {
        const char* name;
        const wchar_t* category;  // the entry's before the dialog
        TagsTyped typed;
        const char* error;  // null: accepted
        int shown_row;
    } cases[] = {
        {"six keywords keep the four shown", L"Animals", {}, nullptr, 3},
        {"a category outside the list", L"Computer", {L"Owl", L"Ann", 0, {}, L"d"},
         "Please select a Category", 0},
        {"a title of 64", L"Animals", {std::wstring(64, L't'), L"Ann", 3, {}, L"d"}, nullptr, 3},
        {"a title of 65", L"Animals", {std::wstring(65, L't'), L"Ann", 3, {}, L"d"},
         "Please enter a valid Title", 3},
        {"an empty artist after a good title", L"Animals", {L"New", L"", 3, {}, L"d"},
         "Please enter a valid Artist", 3},
        {"an empty description", L"Animals", {L"Owl", L"Ann", 3, {}, L""},
         "Description cannot exceed 255 characters", 3},
    };
    CQB_VemoFileEntry* owl = birds_->files[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_tags(*owl, c.category, {L"k1", L"k2", L"k3", L"k4", L"k5", L"k6"});
        const TagsRun r = run_tags(owl, c.typed, c.error != nullptr);
        EXPECT_EQ(r.keywords, (std::vector<std::wstring>{L"k1", L"k2", L"k3", L"k4"}));
        EXPECT_EQ(r.category_row, c.shown_row);
        EXPECT_EQ(r.confirmed, c.error == nullptr);
        EXPECT_EQ(r.errors, c.error ? std::vector<std::string>{c.error}
                                    : std::vector<std::string>{});
        if (c.error == nullptr) {
            EXPECT_EQ(owl->title.ToStdWString(), c.typed.title);
            EXPECT_EQ(tags_of(*owl), (std::vector<std::wstring>{L"k1", L"k2", L"k3", L"k4"}));
        } else {
            // Mend: nothing of a refused store reaches the entry.
            EXPECT_EQ(owl->title.ToStdWString(), L"Old");
            EXPECT_EQ(owl->artist.ToStdWString(), L"Old artist");
            EXPECT_EQ(tags_of(*owl).size(), 6u);
        }
    }
}

TEST_F(LibraryTags, OkRewritesTheOneMetaElementAndTheIndexRow) {
    CQB_VemoFileEntry* owl = birds_->files[0];
    const std::string file = "My Designs/Birds/owl.svg";
    temp_.write(file,
                "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                "<rect x='10' y='10' width='80' height='80'/>"
                "<vemo_meta title='Before' category='Animals'><keywords><kw val='old'/>"
                "</keywords></vemo_meta></svg>");
    set_tags(*owl, L"Animals", {L"old"});
    TagsTyped typed;
    // Mend: a keyword with spaces stays one keyword.
    typed.keywords = {L"  red rose ", L"bird", L"", L""};
    const TagsRun r = run_tags(owl, typed, false);
    ASSERT_TRUE(r.confirmed) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_EQ(tags_of(*owl), (std::vector<std::wstring>{L"red-rose", L"bird"}));
    const std::string written = temp_.read(file);
    EXPECT_EQ(count_of(written, "<vemo_meta"), 1) << written;
    EXPECT_NE(written.find("title=\"Owl\""), std::string::npos) << written;
    EXPECT_NE(written.find("val=\"red-rose\""), std::string::npos) << written;
    EXPECT_EQ(written.find("Before"), std::string::npos) << written;
    EXPECT_EQ(index_row(*owl), (std::vector<std::string>{"Owl", "Animals", "red-rose bird"}));

    // Read back from the file: what the user typed is what a new entry holds.
    CQB_VemoFileEntrySvg again;
    ASSERT_TRUE(again.SetFromPath(owl->path, CQB_VemoFileEntrySvg::kReadMetadata));
    EXPECT_EQ(again.title.ToStdWString(), L"Owl");
    EXPECT_EQ(tags_of(again), (std::vector<std::wstring>{L"red-rose", L"bird"}));
}

TEST_F(LibraryTags, AFolderThatCannotBeWrittenKeepsFileRowAndEntry) {
    CQB_VemoFileEntry* owl = birds_->files[0];
    const std::string file = "My Designs/Birds/owl.svg";
    const std::string before = temp_.read(file);
    const std::vector<std::string> row = index_row(*owl);
    set_tags(*owl, L"Animals", {L"old"});
    TagsRun r;
    ASSERT_EQ(::chmod(temp_.at("My Designs/Birds").c_str(), 0555), 0);
    {
        TagsPlainUser plain_user;
        r = run_tags(owl, TagsTyped{}, true);
    }
    ::chmod(temp_.at("My Designs/Birds").c_str(), 0755);
    EXPECT_FALSE(r.confirmed);
    EXPECT_EQ(r.errors, std::vector<std::string>{"Unable to save data"});
    EXPECT_EQ(temp_.read(file), before);
    EXPECT_EQ(index_row(*owl), row);
    EXPECT_EQ(owl->title.ToStdWString(), L"Old") << "the grid keeps showing what the file holds";
    EXPECT_EQ(tags_of(*owl), std::vector<std::wstring>{L"old"});
}

TEST_F(LibraryTags, ANativeDesignIsShownReadOnly) {
    CQB_VemoFileEntry native;
    native.entry_type = kEntryVemo;
    native.path = CQB_FilePath(temp_.wat("My Designs/Birds/sketch.vemo"));
    set_tags(native, L"Animals", {L"a"});
    const TagsRun r = run_tags(&native, TagsTyped{}, false, true);
    EXPECT_FALSE(r.confirmed);
    EXPECT_EQ(r.enabled, std::vector<bool>(9, false));
    EXPECT_EQ(r.keywords, (std::vector<std::wstring>{L"a", L"", L"", L""}));
    EXPECT_EQ(native.title.ToStdWString(), L"Old");
}

// Counts the transactions the index connection runs while it lives.
class TagsTransactionCount {
public:
    explicit TagsTransactionCount(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &TagsTransactionCount::seen, this);
    }
    ~TagsTransactionCount() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    TagsTransactionCount(const TagsTransactionCount&) = delete;
    TagsTransactionCount& operator=(const TagsTransactionCount&) = delete;

    int begins = 0;
    int commits = 0;

private:
    static int seen(unsigned, void* self, void*, void* sql) {
        auto* count = static_cast<TagsTransactionCount*>(self);
        const std::string text = static_cast<const char*>(sql);
        count->begins += text.rfind("BEGIN", 0) == 0 ? 1 : 0;
        count->commits += text.rfind("COMMIT", 0) == 0 ? 1 : 0;
        return 0;
    }
    sqlite3* db_;
};

std::string tags_svg(const char* title, const char* keyword) {
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                       "<rect width='5' height='5'/><vemo_meta title='") +
           title + "' category='Animals'><keywords><kw val='" + keyword +
           "'/></keywords></vemo_meta></svg>";
}

TEST_F(LibraryTags, TheFirstSearchIndexesFoldersNeverOpenedOnceARun) {
    temp_.write("My Designs/Flowers/tulip.svg", tags_svg("Night", "owl"));
    temp_.write("My Designs/Birds/Owls/barn.svg", tags_svg("Barn", "bird"));
    TagsTransactionCount count(designs_->Index()->connection.get());
    const auto found = [this] {
        std::vector<std::string> names;
        for (const CQB_VemoFileEntry* entry : designs_->SearchResult()->files) {
            names.push_back(CQB_WString(entry->path.GetFileName().c_str()).ToUtf8StdString());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_TRUE(view_->Search(L"owl"));
    EXPECT_EQ(found(), (std::vector<std::string>{"owl.svg", "tulip.svg"}));
    EXPECT_EQ(count.begins, 1);
    EXPECT_EQ(count.commits, 1);

    // Added after the first search: only the tree's refresh indexes again.
    temp_.write("My Designs/Flowers/late.svg", tags_svg("Late", "owl"));
    ASSERT_TRUE(view_->Search(L"owl"));
    EXPECT_EQ(found(), (std::vector<std::string>{"owl.svg", "tulip.svg"}));
    EXPECT_EQ(count.begins, 1) << "a second search runs no indexing";
    ASSERT_TRUE(view_->TreePane().Refresh());
    EXPECT_EQ(count.begins, 1) << "the refresh leaves the indexing to the next search";
    ASSERT_TRUE(view_->Search(L"owl"));
    EXPECT_EQ(count.begins, 2);
    EXPECT_EQ(found(), (std::vector<std::string>{"late.svg", "owl.svg", "tulip.svg"}));
}

TEST_F(LibraryTags, ThousandsOfFilesAreIndexedInOneTransaction) {
    constexpr int kFiles = 2000;
    const std::string body = tags_svg("Many", "heap");
    temp_.mkdir("My Designs/Many");
    for (int i = 0; i < kFiles; ++i) {
        temp_.write("My Designs/Many/d" + std::to_string(i) + ".svg", body);
    }
    sqlite3* db = designs_->Index()->connection.get();
    {
        TagsTransactionCount count(db);
        ASSERT_TRUE(designs_->IndexForSearch());
        EXPECT_EQ(count.begins, 1);
        EXPECT_EQ(count.commits, 1);
    }
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM files WHERE keywords='heap'", -1, &s,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), kFiles);
    sqlite3_finalize(s);
    EXPECT_FALSE(designs_->NeedsSearchIndex());
}

TEST(LibraryTagsModel, KeywordsHoldNoSpaces) {
    const struct {
        const wchar_t* typed;
        const wchar_t* stored;
    } cases[] = {{L"rose", L"rose"}, {L"red rose", L"red-rose"}, {L"  a \t b  c ", L"a-b-c"},
                 {L"   ", L""}, {L"", L""}};
    for (const auto& c : cases) {
        EXPECT_EQ(tarnix::ui::library::keyword_for_index(c.typed), c.stored);
    }
}

}  // namespace
}  // namespace tarnix::test
