// The design library window on real library trees in a temporary folder: its tabs, the folder
// tree, the thumbnails of a chosen folder, activation by click, hiding on close; and the
// window-free rules it lays out with.
#include "ui/library/library_window.h"

#include <gtest/gtest.h>

#include <cairo.h>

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
#include "library/managers/library_manager.h"
#include "platform/sys/file_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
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
        return kind == CQB_VemoMyLibraryManager::kProjects ? projects : designs;
    }
    bool ActivateLibraryEntry(CQB_VemoFileEntry& entry) override {
        activated.push_back(entry.path.GetFileName());
        return true;
    }
    bool PlaceObject(CQB_VemoObject* object, unsigned flags) override {
        calls.push_back("place " + std::to_string(flags));
        placed.push_back(object);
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
    ASSERT_EQ(window_->GetViews().size(), 2u);
    EXPECT_EQ(std::wstring(window_->GetViews()[0]->GetName().c_str()), L"Shapes");
    EXPECT_EQ(std::wstring(window_->GetViews()[1]->GetName().c_str()), L"Projects");
    EXPECT_EQ(window_->GetCurrentView(), window_->GetDesignView());
    EXPECT_FALSE(window_->IsLibraryVisible()) << "made hidden";

    EXPECT_TRUE(window_->ShowLibrary(true));
    EXPECT_TRUE(window_->IsLibraryVisible());
    EXPECT_TRUE(IsWindowVisible(window_->GetDesignView()->GetHwnd()));

    // A click on the second tab.
    ASSERT_EQ(window_->TabBar().RightEdges().size(), 2u);
    click(window_->TabBar().GetHwnd(), window_->TabBar().RightEdges()[0] + 10, 8);
    EXPECT_EQ(window_->GetCurrentView(), window_->GetProjectView());
    EXPECT_FALSE(IsWindowVisible(window_->GetDesignView()->GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(window_->GetProjectView()->GetHwnd()));
    EXPECT_FALSE(window_->SelectView(2));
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
    window_->SelectView(1);
    CQB_VemoFileEntry* cards = projects->FindFolder(L"My Projects/Cards");
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(projects->Tree().SelectEntry(cards));
    ASSERT_EQ(cards->files.size(), 1u);
    click(projects->Thumbnails().GetHwnd(), 25, 25);
    EXPECT_EQ(host_.calls.back(), "open card.plyx6 0");

    // Reloading builds the tree again and shows no folder.
    EXPECT_TRUE(window_->ReloadAllViews());
    EXPECT_EQ(view->Thumbnails().Folder(), nullptr);
    EXPECT_TRUE(view->Tree().FindItemByEntry(birds, TVI_ROOT));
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
    ASSERT_EQ(edges.size(), 2u);
    const int shapes = bar.LabelWidth(L"Shapes");
    const int projects = bar.LabelWidth(L"Projects");
    EXPECT_GT(shapes, 0);
    EXPECT_EQ(edges[0], shapes + CQB_VemoControlMyLibraryTabs::kTabPadding);
    EXPECT_EQ(edges[1], edges[0] + projects + CQB_VemoControlMyLibraryTabs::kTabPadding);

    RECT client{};
    GetClientRect(bar.GetHwnd(), &client);
    const struct {
        int x;
        bool handled;
        CQB_VemoMyLibraryViewUI* current;
    } cases[] = {
        {edges[0], true, window_->GetProjectView()},     // on the first right edge: the next tab
        {edges[0] - 1, true, window_->GetDesignView()},  // inside the first
        {client.right - 10, true, window_->GetDesignView()},  // the dead strip: nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bar.OnClick(c.x, 5), c.handled) << c.x;
        EXPECT_EQ(window_->GetCurrentView(), c.current) << c.x;
    }
    if (client.right - CQB_VemoControlMyLibraryTabs::kDeadStrip > edges[1] + 1) {
        EXPECT_FALSE(bar.OnClick(edges[1] + 1, 5)) << "right of the last tab";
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
    EXPECT_EQ(pane.List().EntryAt(1), birds->files[1]);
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
    EXPECT_FALSE(window_->CollectFontIds(ids));
    EXPECT_FALSE(window_->ClearFonts());
    EXPECT_FALSE(window_->ReloadFonts());
    EXPECT_EQ(window_->GetFontView(), nullptr);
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
        const char* data = std::getenv("XDG_DATA_HOME");
        saved_data_ = data != nullptr ? std::optional<std::string>(data) : std::nullopt;
        LibraryWindow::SetUp();
        temp_.mkdir("trash-home");
        ::setenv("XDG_DATA_HOME", temp_.at("trash-home").c_str(), 1);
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
        if (saved_data_) {
            ::setenv("XDG_DATA_HOME", saved_data_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    std::vector<unsigned> menu_commands(HMENU menu, std::vector<bool>* greyed = nullptr) {
        std::vector<unsigned> ids;
        const HMENU popup = GetSubMenu(menu, 0);
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            const UINT id = GetMenuItemID(popup, i);
            if (id == 0 || id == UINT(-1)) {
                continue;
            }
            ids.push_back(id);
            if (greyed != nullptr) {
                greyed->push_back((GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED) != 0);
            }
        }
        return ids;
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
    std::optional<std::string> saved_data_;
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
        EXPECT_EQ(menu_commands(menu, &greyed),
                  (std::vector<unsigned>{kLibraryEntryDeleteFile, kLibraryEntryAddToFavorites,
                                         kLibraryEntryRevealFile, kLibraryEntryRenameFile,
                                         kLibraryEntryMoveFile, kLibraryEntryInstructions}));
        EXPECT_EQ(greyed[0], c.delete_greyed);
        EXPECT_TRUE(greyed[5]) << "an SVG file has no instructions";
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
    EXPECT_EQ(menu_commands(menu),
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
    window_->SelectView(1);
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
    window_->SelectView(1);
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

}  // namespace
}  // namespace tarnix::test
