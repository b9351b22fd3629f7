// The design library window on real library trees in a temporary folder: its tabs, the folder
// tree, the thumbnails of a chosen folder, activation by click, hiding on close; and the
// window-free rules it lays out with.
#include "ui/library/library_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/library/library_folders.h"
#include "tests/support/test_resources.h"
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
    void OnLibraryHidden() override { ++hidden; }
    static std::string leaf(const CQB_FilePath& path) {
        const std::string text = path.GetPathUtf8();
        return text.substr(text.rfind('/') + 1);
    }

    CQB_VemoMyLibraryManager* designs = nullptr;
    CQB_VemoMyLibraryManager* projects = nullptr;
    std::vector<std::wstring> activated;
    std::vector<std::string> calls;
    std::vector<CQB_VemoObject*> placed;
    int hidden = 0;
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

}  // namespace
}  // namespace tarnix::test
