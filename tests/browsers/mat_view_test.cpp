// The mat-template browser's source view and its two panes inside a recording window, on a real
// "My Mats" tree: the folder buttons, the folder commands on disk, SVG files imported as
// templates, the split, and the entries kept or read again as folders are left.
#include "ui/library/mat_view.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "library/entries/file_entry.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_libraries.h"
#include "tests/browsers/trash_home.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr const char* kMatViewSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='30' "
    "height='10'/></svg>";

// The "Mat Template" window (on an empty popup resource) and the main window as the browser
// sees them.
class MatViewRecorder : public CQB_Dialog, public CQB_VemoMyCanvasUI, public CQB_VemoMyCanvasHost {
public:
    bool ChooseTemplate(CQB_VemoFileEntry* entry) override {
        chosen.push_back(entry);
        return entry != nullptr;
    }
    HWND DialogOwner() const override { return GetHwnd(); }
    CQB_VemoMyLibraryManager_Canvas* GetMatTemplateManager() override { return manager; }
    void ResetTools() override { ++tool_resets; }
    HWND MainWindow() const override { return GetHwnd(); }
    std::wstring AccountUserName() const override { return user_name; }

    std::wstring user_name = L"maker";
    CQB_VemoMyLibraryManager_Canvas* manager = nullptr;
    std::vector<CQB_VemoFileEntry*> chosen;
    int tool_resets = 0;
};

class MatView : public BrowserLibraries {
protected:
    void SetUp() override {
        BrowserLibraries::SetUp();
        temp_.mkdir("trash-home");
        trash_home_.emplace(temp_.at("trash-home"));
        drawing_ = std::make_unique<CQB_VemoObjectGroup>();
        auto square = std::make_unique<CQB_VemoObject>();
        square->kind = kKindShape;
        square->path_list.AddRectangle(0, 0, 10, 10);
        square->UpdateBounds();
        drawing_->AdoptChild(std::move(square));
        drawing_->UpdateBoundsFromChildren();
        temp_.mkdir("Elsewhere/Lids");
        write_template("My Mats/Cards/one.vemomat", "Card one");
        write_template("My Mats/Cards/two.vemomat", "Card two");
        write_template("My Mats/boxes/box.vemomat", "Box");
        write_template("Elsewhere/Lids/lid.vemomat", "Lid");
        ASSERT_EQ(symlink(temp_.at("Elsewhere/Lids").c_str(), temp_.at("My Mats/Linked").c_str()),
                  0);
        temp_.mkdir("Import");
        temp_.write("Import/Tag.svg", kMatViewSvg);
        temp_.write("Import/broken.svg", "not a drawing");
        mats_->ClearRootFolders();
        mats_->LoadRootFolders();
        window_.manager = mats_.get();
        ui_.answer_file_dialogs(&file_answer_, &requests_);
        ASSERT_TRUE(window_.CreateModelessTopLevel(nullptr, MAKEINTRESOURCEW(214), HWND(), 2220));
        MoveWindow(window_.GetHwnd(), 0, 0, 900, 600, TRUE);
        view_ = std::make_unique<CQB_VemoMyCanvasView_MyLibrary>(window_, window_);
        const RECT rect{0, 0, 800, 500};
        ASSERT_TRUE(view_->CreateModelessChild(nullptr,
                                               MAKEINTRESOURCEW(CQB_VemoMyCanvasViewUI::kResource),
                                               HWND(), &rect, &window_, 2222, true));
        ShowWindow(view_->GetHwnd(), SW_SHOW);
        MoveWindow(view_->GetHwnd(), 0, 0, 800, 500, TRUE);
        ui_.pump();
    }
    void TearDown() override {
        ui_.pump();
        if (view_) {
            view_->DestroyOwnWindow();
            view_.reset();
        }
        window_.DestroyOwnWindow();
        BrowserLibraries::TearDown();
        trash_home_.reset();
    }

    void write_template(const std::string& relative, const char* title) {
        CQB_VemoDigiFileRecord mat;
        mat.kind = CQB_VemoDigiFileKind::kMat;
        mat.contents.header.title.Set(CQB_WString::FromUtf8(title).c_str());
        mat.contents.parts.push_back({CQB_WString(), drawing_.get()});
        ASSERT_TRUE(CQB_VemoDigiFile::Write(At(relative), mat));
    }

    CQB_VemoMyCanvasTreeView_MyCanvas& pane() { return view_->TreePane(); }
    CQB_VemoMyCanvasThumbView_MyCanvas& thumbs() { return view_->ThumbPane(); }
    CQB_VemoControlMyCanvasTree_MyCanvas& tree() { return pane().GetTree(); }
    CQB_VemoFileEntry* sub(const wchar_t* name) {
        return CQB_VemoMyLibraryManager::FindFolderEntry(mats_->my_canvas,
                                                         At(CQB_WString(name).ToUtf8StdString()));
    }
    CQB_VemoFileEntry* lids() {
        return cards() != nullptr
                   ? CQB_VemoMyLibraryManager::FindFolderEntry(cards(), At("My Mats/Cards/Lids"))
                   : nullptr;
    }
    CQB_VemoFileEntry* cards() { return sub(L"My Mats/Cards"); }
    // A shortcut's path and name are its target's: found by its kind.
    CQB_VemoFileEntry* linked() {
        for (CQB_VemoFileEntry* folder : mats_->my_canvas->folders) {
            if (folder->folder_kind == kFolderShortcut) {
                return folder;
            }
        }
        return nullptr;
    }
    std::wstring label(const CQB_VemoFileEntry* entry) {
        return tree().GetItemText(tree().FindItemByEntry(entry, TVI_ROOT));
    }
    std::array<bool, 3> buttons() {
        std::array<bool, 3> on{};
        const int items[] = {CQB_VemoMyCanvasTreeView::kAddFolderItem,
                             CQB_VemoMyCanvasTreeView::kDeleteFolderItem,
                             CQB_VemoMyCanvasTreeView::kImportItem};
        for (int i = 0; i < 3; ++i) {
            on[i] = IsWindowEnabled(pane().Button(items[i]).GetHwnd()) != 0;
        }
        return on;
    }
    void answer_box(int button) {
        ui_.when_active([this, button](HWND box) {
            boxes_.push_back(message_box_text(box));
            ui_.click(GetDlgItem(box, button));
        });
    }
    std::vector<std::wstring> names(const CQB_VemoFileEntry* folder) {
        std::vector<std::wstring> out;
        for (const CQB_VemoFileEntry* file : folder->files) {
            out.push_back(file->name.c_str());
        }
        return out;
    }
    RECT pane_rect(const CQB_Dialog& pane) {
        RECT r{};
        GetWindowRect(pane.GetHwnd(), &r);
        MapWindowPoints(HWND(), view_->GetHwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    std::optional<ScopedTrashHome> trash_home_;
    std::unique_ptr<CQB_VemoObjectGroup> drawing_;
    MatViewRecorder window_;
    std::unique_ptr<CQB_VemoMyCanvasView_MyLibrary> view_;
    std::wstring file_answer_;
    std::vector<platform::FileDialogRequest> requests_;
    std::vector<std::wstring> boxes_;
};

TEST_F(MatView, OpensOnTheStoreFolderWithTheButtonsSetForEveryKind) {
    EXPECT_EQ(view_->GetName().c_str(), std::wstring(L"Templates"));
    const std::vector<CQB_VemoFileEntry*> roots{mats_->FavoritesFolder(), mats_->built_in,
                                                mats_->my_canvas};
    EXPECT_EQ(pane().RootItems(), roots);
    CQB_ControlTree::Item item = tree().GetChild(TVI_ROOT);
    for (const wchar_t* text : {L"Favorites", L"Mats", L"My Mats"}) {
        EXPECT_EQ(tree().GetItemText(item), text);
        item = tree().GetNextSibling(item);
    }
    EXPECT_EQ(pane().SelectedFolder(), mats_->built_in);
    EXPECT_EQ(view_->ShownFolder(), mats_->built_in);
    EXPECT_EQ(thumbs().Folder(), mats_->built_in);

    CQB_VemoFileEntry* link = linked();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->folder_kind, kFolderShortcut);
    CQB_VemoFileEntryFolder bundle_kind;
    bundle_kind.folder_kind = kFolderVemoBundleCanvas;
    const struct {
        CQB_VemoFileEntry* folder;
        std::array<bool, 3> on;
    } cases[] = {
        {mats_->FavoritesFolder(), {false, false, false}},
        {mats_->my_canvas, {true, false, true}},
        {cards(), {true, true, true}},
        {link, {true, true, true}},
        // A kind the table does not name keeps nothing of the folder before it.
        {&bundle_kind, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder->name.ToUtf8StdString());
        view_->SelectFolder(c.folder);
        EXPECT_EQ(buttons(), c.on);
        EXPECT_EQ(pane().SelectedFolder(), c.folder);
    }
    view_->SelectFolder(cards());
    ASSERT_EQ(cards()->files.size(), 2u);
    EXPECT_EQ(label(cards()), L"Cards (2)");
}

TEST_F(MatView, DeletingTrashesAShortcutsLinkOrAFolderAfterTwoQuestions) {
    CQB_VemoFileEntry* link = linked();
    ASSERT_NE(link, nullptr);
    // Renaming it would move the folder it points to: refused.
    answer_box(IDOK);
    EXPECT_FALSE(pane().RenameFolder(link));
    EXPECT_TRUE(temp_.exists("Elsewhere/Lids"));
    EXPECT_EQ(boxes_, std::vector<std::wstring>{L"Unable to rename the folder."});
    boxes_.clear();
    answer_box(IDYES);
    ASSERT_TRUE(pane().DeleteFolder(link));
    EXPECT_FALSE(CQB_FilePath(temp_.wat("My Mats/Linked")).IsShortcut());
    EXPECT_TRUE(std::filesystem::is_symlink(temp_.at("trash-home/Trash/files/Linked")));
    EXPECT_TRUE(temp_.exists("Elsewhere/Lids/lid.vemomat"));
    EXPECT_EQ(linked(), nullptr) << "the folder it pointed to stays";

    CQB_VemoFileEntry* boxes = sub(L"My Mats/boxes");
    ASSERT_NE(boxes, nullptr);
    view_->SelectFolder(boxes);
    answer_box(IDYES);
    answer_box(IDYES);
    ASSERT_TRUE(pane().DeleteFolder(nullptr));
    EXPECT_EQ(boxes_,
              (std::vector<std::wstring>{L"Are you sure you want to delete the folder \"Lids\"?",
                                         L"Are you sure you want to delete the folder \"boxes\"?",
                                         L"The folder holds 1 files. Move it to the trash?"}));
    EXPECT_TRUE(temp_.exists("trash-home/Trash/files/boxes/box.vemomat"));
    EXPECT_FALSE(temp_.exists("My Mats/boxes"));
    EXPECT_EQ(sub(L"My Mats/boxes"), nullptr);
    EXPECT_EQ(view_->ShownFolder(), nullptr);
    EXPECT_EQ(thumbs().Folder(), nullptr);
    EXPECT_EQ(pane().SelectedFolder(), nullptr);
}

// The folder menu hands its own entry (its dispatch is the browser tree's): the selection is
// another folder's.
TEST_F(MatView, AddFolderUnderAnUnselectedFolderAndRefresh) {
    ui_.when_active([&](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, CQB_VemoMyLibraryAddFolderDialog::kNameEdit), L"Lids");
        ui_.click(GetDlgItem(dialog, IDOK));
    });
    ASSERT_TRUE(pane().AddFolder(cards()));
    EXPECT_TRUE(std::filesystem::is_directory(temp_.at("My Mats/Cards/Lids")));
    ASSERT_NE(lids(), nullptr);
    const CQB_ControlTree::Item item = tree().FindItemByEntry(cards(), TVI_ROOT);
    EXPECT_EQ(tree().GetItemText(tree().GetChild(item)), L"Lids");
    EXPECT_EQ(pane().SelectedFolder(), mats_->built_in) << "the selection stays";

    ui_.when_active([&](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, CQB_VemoSvgAddFolderDialog::kNameBox), L"Caps");
        ui_.click(GetDlgItem(dialog, IDOK));
    });
    ASSERT_TRUE(pane().RenameFolder(lids()));
    EXPECT_TRUE(std::filesystem::is_directory(temp_.at("My Mats/Cards/Caps")));
    EXPECT_EQ(tree().GetItemText(tree().GetChild(item)), L"Caps");

    // Refresh finds the folder by its path; a folder gone on disk leaves no selection.
    view_->SelectFolder(cards());
    write_template("My Mats/Cards/three.vemomat", "Card three");
    ASSERT_TRUE(pane().Refresh());
    ASSERT_NE(cards(), nullptr);
    EXPECT_EQ(pane().SelectedFolder(), cards());
    EXPECT_EQ(view_->ShownFolder(), cards());
    EXPECT_EQ(names(cards()).size(), 3u);
    std::filesystem::remove_all(temp_.at("My Mats/Cards"));
    ASSERT_TRUE(pane().Refresh());
    EXPECT_EQ(pane().SelectedFolder(), nullptr);
    EXPECT_EQ(view_->ShownFolder(), nullptr);
    EXPECT_EQ(buttons(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(MatView, ImportBuildsTemplatesAndNeverOverwritesOne) {
    view_->SelectFolder(cards());
    // Through the open dialog: one file chosen.
    file_answer_ = temp_.wat("Import/Tag.svg");
    ASSERT_TRUE(pane().ImportFiles(nullptr));
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(window_.tool_resets, 1);
    EXPECT_TRUE(requests_[0].multiple);
    EXPECT_TRUE(requests_[0].must_exist);
    EXPECT_EQ(requests_[0].title, L"Choose a SVG file to import");
    ASSERT_EQ(requests_[0].filters.size(), 2u);
    EXPECT_EQ(requests_[0].filters[0].first, L"All Readable Files");
    EXPECT_EQ(requests_[0].filters[1].first, L"All Scalable Vector Graphic (*.svg, *.svgz)");
    EXPECT_EQ(requests_[0].filters[1].second, (std::vector<std::wstring>{L"*.svg", L"*.svgz"}));
    ASSERT_TRUE(temp_.exists("My Mats/Cards/Tag.vemomat"));
    EXPECT_EQ(pane().SelectedFolder(), cards());
    EXPECT_EQ(names(cards()),
              (std::vector<std::wstring>{L"one.vemomat", L"two.vemomat", L"Tag.vemomat"}));
    CQB_FilePath written(temp_.wat("My Mats/Cards/Tag.vemomat"));
    EXPECT_NE(view_->FindEntryByPath(L"Tag", written), nullptr) << "indexed";

    // Two files, one unreadable, and a template name the folder holds already.
    const std::string before = [&] {
        std::ifstream in(temp_.at("My Mats/Cards/Tag.vemomat"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    answer_box(IDOK);
    EXPECT_FALSE(pane().ImportChosenFiles(
        {CQB_FilePath(temp_.wat("Import/Tag.svg")), CQB_FilePath(temp_.wat("Import/broken.svg"))},
        cards()));
    ui_.pump();
    EXPECT_EQ(boxes_, (std::vector<std::wstring>{
                          L"1 files were not added: a file of that name is already in the "
                          L"folder."}));
    std::ifstream in(temp_.at("My Mats/Cards/Tag.vemomat"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    EXPECT_EQ(names(cards()).size(), 3u);

    // Signed out: the templates are still made, under the fallback category.
    window_.user_name.clear();
    temp_.write("Import/Label.svg", kMatViewSvg);
    EXPECT_TRUE(pane().ImportChosenFiles({CQB_FilePath(temp_.wat("Import/Label.svg"))}, cards()));
    EXPECT_TRUE(temp_.exists("My Mats/Cards/Label.vemomat"));
}

TEST_F(MatView, SearchModesSliderAndPressesChooseTemplates) {
    view_->SelectFolder(cards());
    thumbs().SearchBox().SetText(L"");
    EXPECT_FALSE(thumbs().RunSearch());
    thumbs().SearchBox().SetText(L"card");
    ASSERT_TRUE(thumbs().RunSearch());
    CQB_VemoFileEntry* result = mats_->SearchResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->files.size(), 2u);
    EXPECT_EQ(thumbs().Folder(), result);
    EXPECT_EQ(pane().SelectedFolder(), cards());
    // A second search and a folder: the first result goes, no entry twice.
    ASSERT_TRUE(thumbs().RunSearch());
    EXPECT_EQ(thumbs().Folder(), mats_->SearchResult());
    view_->SelectFolder(mats_->my_canvas);
    view_->SelectFolder(cards());

    for (const int mode :
         {CQB_VemoMyCanvasThumbView::kListMode, CQB_VemoMyCanvasThumbView::kGridMode}) {
        SendMessageW(thumbs().GetHwnd(), WM_COMMAND,
                     mode == CQB_VemoMyCanvasThumbView::kListMode
                         ? CQB_VemoMyCanvasThumbView::kListModeItem
                         : CQB_VemoMyCanvasThumbView::kGridModeItem,
                     0);
        EXPECT_EQ(thumbs().GetViewMode(), mode);
        EXPECT_EQ(thumbs().Folder(), cards());
        EXPECT_EQ(thumbs().List().Folder(),
                  mode == CQB_VemoMyCanvasThumbView::kListMode ? cards() : nullptr);
        EXPECT_EQ(thumbs().GetGrid().Folder(),
                  mode == CQB_VemoMyCanvasThumbView::kGridMode ? cards() : nullptr);
    }
    // A click on a list row chooses its entry; a right click does nothing.
    SendMessageW(thumbs().GetHwnd(), WM_COMMAND, CQB_VemoMyCanvasThumbView::kListModeItem, 0);
    for (const UINT code : {UINT(NM_RCLICK), UINT(NM_CLICK)}) {
        NMITEMACTIVATE click{};
        click.hdr.hwndFrom = thumbs().List().GetHwnd();
        click.hdr.idFrom = CQB_VemoMyCanvasThumbView::kListItem;
        click.hdr.code = code;
        click.iItem = 1;
        SendMessageW(thumbs().GetHwnd(), WM_NOTIFY, CQB_VemoMyCanvasThumbView::kListItem,
                     reinterpret_cast<LPARAM>(&click));
    }
    EXPECT_EQ(window_.chosen, std::vector<CQB_VemoFileEntry*>{cards()->files[1]});
    SendMessageW(thumbs().GetHwnd(), WM_COMMAND, CQB_VemoMyCanvasThumbView::kGridModeItem, 0);
    window_.chosen.clear();
    EXPECT_DOUBLE_EQ(thumbs().GetGrid().Zoom(), 0.5);
    thumbs().ZoomSlider().SetPos(9);
    SendMessageW(thumbs().GetHwnd(), WM_NOTIFY, CQB_VemoMyCanvasThumbView::kZoomItem, 0);
    EXPECT_DOUBLE_EQ(thumbs().GetGrid().Zoom(), 0.9);
    EXPECT_EQ(thumbs().GetGrid().Geometry().CellPixels(), 90);

    const HWND grid = thumbs().GetGrid().GetHwnd();
    ui_.press(grid, POINT{20, 20});
    ui_.release(grid, POINT{20, 20});
    RECT client{};
    GetClientRect(grid, &client);
    ui_.click(grid, POINT{client.right - 3, client.bottom - 3});
    EXPECT_EQ(window_.chosen, (std::vector<CQB_VemoFileEntry*>{cards()->files[0], nullptr}));
}

TEST_F(MatView, TheSplitDragsOnlyFromTheGapAndHasNoLimits) {
    const struct {
        int x;
        bool drags;
    } presses[] = {{200, false}, {201, true}, {203, true}, {204, false}};
    for (const auto& p : presses) {
        view_->OnLButtonDown(p.x, 10, 0);
        EXPECT_EQ(view_->IsDragging(), p.drags) << p.x;
        view_->OnLButtonUp(p.x, 10, 0);
    }
    view_->OnLButtonDown(202, 10, 0);
    view_->OnMouseMove(600, 10, 0);
    EXPECT_EQ(pane_rect(pane()).right - pane_rect(pane()).left, 598);
    EXPECT_EQ(pane_rect(thumbs()).left, 602);
    view_->OnMouseMove(1000, 10, 0);
    EXPECT_EQ(pane_rect(thumbs()).right - pane_rect(thumbs()).left, 0);
    EXPECT_TRUE(view_->OnLButtonUp(1000, 10, 0));
    EXPECT_FALSE(view_->IsDragging());
}

TEST_F(MatView, FoldersLeftKeepOrReadAgainAndFavouritesFollow) {
    view_->SelectFolder(cards());
    CQB_VemoFileEntry* first = cards()->files[0];
    ASSERT_NE(first, nullptr);
    view_->AddFavorite(first, true);
    EXPECT_EQ(label(mats_->FavoritesFolder()), L"Favorites (1)");
    // Shown, the favourites are read from their list: one row.
    view_->SelectFolder(mats_->FavoritesFolder());
    EXPECT_EQ(names(mats_->FavoritesFolder()), std::vector<std::wstring>{L"one.vemomat"});
    view_->SelectFolder(cards());
    view_->SelectFolder(mats_->FavoritesFolder());
    EXPECT_EQ(names(mats_->FavoritesFolder()), std::vector<std::wstring>{L"one.vemomat"})
        << "the favourites keep their entries";

    view_->SelectFolder(cards());
    view_->SelectFolder(sub(L"My Mats/boxes"));
    write_template("My Mats/Cards/three.vemomat", "Card three");
    view_->SelectFolder(cards());
    EXPECT_EQ(names(cards()).size(), 3u) << "read again from disk";

    view_->SelectFolder(mats_->FavoritesFolder());
    ASSERT_EQ(mats_->FavoritesFolder()->files.size(), 1u);
    ASSERT_TRUE(view_->RemoveFavorite(mats_->FavoritesFolder()->files[0]));
    EXPECT_EQ(label(mats_->FavoritesFolder()), L"Favorites");
    EXPECT_EQ(thumbs().Folder(), mats_->FavoritesFolder());
}

}  // namespace
}  // namespace tarnix::test
