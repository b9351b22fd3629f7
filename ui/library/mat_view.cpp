// The mat-template browser's source view: its split, the folders it shows and what it asks of
// the library's index and favourites.
#include "ui/library/mat_view.h"

#include <algorithm>

#include "library/db/library_db.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/library/library_browser_model.h"

using namespace ::win;

namespace {

void move_mat_pane(HWND window, int x, int width, int height) {
    // The window system takes no negative sizes; the split itself is not bounded.
    MoveWindow(window, x, 0, std::max(0, width), std::max(0, height), TRUE);
}

}  // namespace

CQB_VemoMyCanvasViewUI::CQB_VemoMyCanvasViewUI(CQB_VemoMyCanvasUI& window,
                                               CQB_VemoMyCanvasHost& host)
    : window_(window), host_(host), name_(kNameString) {}

CQB_VemoMyCanvasViewUI::~CQB_VemoMyCanvasViewUI() = default;

CQB_VemoMyLibraryManager_Canvas* CQB_VemoMyCanvasViewUI::CanvasManager() const {
    return host_.GetMatTemplateManager();
}

CQB_VemoMyLibraryManager* CQB_VemoMyCanvasViewUI::Manager() const {
    return CanvasManager();
}

CQB_FilePath CQB_VemoMyCanvasViewUI::GetFolderPath() const {
    const CQB_VemoMyLibraryManager_Canvas* manager = CanvasManager();
    return manager != nullptr && manager->my_canvas != nullptr ? manager->my_canvas->path
                                                               : CQB_FilePath();
}

bool CQB_VemoMyCanvasViewUI::PassChosenEntry(CQB_VemoFileEntry* entry) {
    return entry != nullptr && window_.ChooseTemplate(entry);
}

void CQB_VemoMyCanvasViewUI::ReleaseFolder(CQB_VemoFileEntry* folder) {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager == nullptr || folder == nullptr) {
        return;
    }
    if (manager->SearchResult() != nullptr) {
        release_search_result();
        manager->SetSearchResult(nullptr);
    }
    CQB_VemoFileEntry* favorites = manager->FavoritesFolder();
    if (favorites == nullptr || favorites == folder) {
        return;
    }
    for (CQB_VemoFileEntry* file : folder->files) {
        favorites->RemoveChild(file, kChildBorrow);
    }
    for (CQB_VemoFileEntry* sub : folder->folders) {
        ReleaseFolder(sub);
    }
}

bool CQB_VemoMyCanvasViewUI::OnSize(unsigned width, unsigned height) {
    if (left_pane_ == nullptr || thumb_pane_ == nullptr || !left_pane_->GetHwnd() ||
        !thumb_pane_->GetHwnd()) {
        return false;
    }
    const int h = std::max(kMinPaneSize, static_cast<int>(height) - top_reserve_);
    RECT tree{};
    GetClientRect(left_pane_->GetHwnd(), &tree);
    move_mat_pane(left_pane_->GetHwnd(), 0, tree.right, h);
    move_mat_pane(thumb_pane_->GetHwnd(), tree.right + kSplitWidth,
                  std::max(kMinPaneSize, static_cast<int>(width) - int(tree.right) - kSplitWidth),
                  h);
    return false;
}

bool CQB_VemoMyCanvasViewUI::over_split(int x) const {
    RECT tree{};
    GetClientRect(left_pane_->GetHwnd(), &tree);
    return x > tree.right && x < tree.right + kSplitWidth;
}

bool CQB_VemoMyCanvasViewUI::OnLButtonDown(int x, int, WPARAM) {
    dragging_ = left_pane_ != nullptr && left_pane_->GetHwnd() && over_split(x);
    if (dragging_) {
        RECT tree{};
        GetClientRect(left_pane_->GetHwnd(), &tree);
        split_base_ = tree.right;
        press_x_ = x;
        SetCapture(GetHwnd());
        SetCursor(LoadCursorW(HINSTANCE(), IDC_SIZEWE));
    }
    return false;
}

bool CQB_VemoMyCanvasViewUI::OnMouseMove(int x, int, WPARAM) {
    if (dragging_) {
        SetSplitPosition(x - press_x_);
    } else if (left_pane_ != nullptr && left_pane_->GetHwnd() && over_split(x)) {
        SetCursor(LoadCursorW(HINSTANCE(), IDC_SIZEWE));
    }
    return false;
}

bool CQB_VemoMyCanvasViewUI::OnLButtonUp(int, int, WPARAM) {
    if (!dragging_) {
        return false;
    }
    ReleaseCapture();
    dragging_ = false;
    return true;
}

void CQB_VemoMyCanvasViewUI::SetSplitPosition(int distance) {
    if (left_pane_ == nullptr || !left_pane_->GetHwnd() || thumb_pane_ == nullptr ||
        !thumb_pane_->GetHwnd()) {
        return;
    }
    RECT client{};
    RECT tree{};
    GetClientRect(GetHwnd(), &client);
    GetClientRect(left_pane_->GetHwnd(), &tree);
    const int width = split_base_ + distance;
    move_mat_pane(left_pane_->GetHwnd(), 0, width, tree.bottom);
    move_mat_pane(thumb_pane_->GetHwnd(), width + kSplitWidth, client.right - width - kSplitWidth,
                  tree.bottom);
}

// ---- Index and favourites ---------------------------------------------------------------------

void CQB_VemoMyCanvasViewUI::refresh_favorites_label(CQB_ControlTree::Item label_item) {
    if (label_item && tree_pane_ != nullptr && Manager() != nullptr) {
        tree_pane_->GetTree().RefreshLabels(label_item, Manager()->FavoritesFolder(), false);
    }
}

void CQB_VemoMyCanvasViewUI::release_search_result() {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager != nullptr && thumb_pane_ != nullptr && thumb_pane_->Folder() != nullptr &&
        thumb_pane_->Folder() == manager->SearchResult()) {
        thumb_pane_->ShowFolder(nullptr);
    }
}

bool CQB_VemoMyCanvasViewUI_MyLibrary::AddFavorite(CQB_VemoFileEntry* entry, bool) {
    return add_favorite(entry);
}

bool CQB_VemoMyCanvasViewUI_MyLibrary::RemoveFavorite(CQB_VemoFileEntry* entry) {
    return remove_favorite(entry);
}

bool CQB_VemoMyCanvasViewUI_MyLibrary::UpdateEntryMeta(CQB_VemoFileEntry* entry) {
    return update_entry_meta(entry);
}

bool CQB_VemoMyCanvasViewUI::add_favorite(CQB_VemoFileEntry* entry,
                                          CQB_ControlTree::Item label_item) {
    CQB_VemoMyLibraryManager* manager = Manager();
    CQB_VemoFileEntry* favorites = manager != nullptr ? manager->FavoritesFolder() : nullptr;
    if (entry == nullptr || favorites == nullptr || !favorites->AddChild(entry, kChildBorrow)) {
        return false;
    }
    if (CQB_VemoLibraryListDb* list = manager->FavoritesList()) {
        list->AddFavorite(entry);
    }
    refresh_favorites_label(label_item);
    return true;
}

bool CQB_VemoMyCanvasViewUI::remove_favorite(CQB_VemoFileEntry* entry,
                                             CQB_ControlTree::Item label_item) {
    CQB_VemoMyLibraryManager* manager = Manager();
    CQB_VemoFileEntry* favorites = manager != nullptr ? manager->FavoritesFolder() : nullptr;
    if (entry == nullptr || favorites == nullptr ||
        std::find(favorites->files.begin(), favorites->files.end(), entry) ==
            favorites->files.end()) {
        return false;
    }
    // The list row goes before the folder lets go of the entry it names.
    if (CQB_VemoLibraryListDb* list = manager->FavoritesList()) {
        list->RemoveFavorite(entry);
    }
    if (thumb_pane_ != nullptr && thumb_pane_->Folder() == favorites) {
        thumb_pane_->ShowFolder(nullptr);
    }
    favorites->RemoveChild(entry, kChildBorrow);
    refresh_favorites_label(label_item);
    if (shown_folder_ == favorites && thumb_pane_ != nullptr) {
        thumb_pane_->ShowFolder(favorites);
    }
    return true;
}

bool CQB_VemoMyCanvasViewUI::update_entry_meta(CQB_VemoFileEntry* entry) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return entry != nullptr && manager != nullptr && manager->Index() != nullptr &&
           manager->Index()->UpdateMeta(entry);
}

bool CQB_VemoMyCanvasViewUI_MyLibrary::CollectTemplateIds(std::vector<std::int32_t>& ids) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return manager != nullptr && manager->Index() != nullptr &&
           manager->Index()->SelectIdsByTypes(ids, kTemplateFileType);
}

CQB_VemoFileEntry* CQB_VemoMyCanvasViewUI_MyLibrary::FindEntryByPath(const wchar_t* title,
                                                                     const CQB_FilePath& path) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return manager != nullptr && manager->Index() != nullptr
               ? manager->Index()->FindFileEntry(path, title, manager)
               : nullptr;
}

CQB_VemoFileEntry* CQB_VemoMyCanvasViewUI_MyLibrary::FindEntryByTitle(const wchar_t* title,
                                                                      const wchar_t* file) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return manager != nullptr && manager->Index() != nullptr
               ? manager->Index()->FindFileEntryByTitle(title, file, manager)
               : nullptr;
}

// ---- The view with its panes ------------------------------------------------------------------

CQB_VemoMyCanvasView_MyLibrary::CQB_VemoMyCanvasView_MyLibrary(CQB_VemoMyCanvasUI& window,
                                                               CQB_VemoMyCanvasHost& host)
    : CQB_VemoMyCanvasViewUI_MyLibrary(window, host), tree_(*this), thumb_(*this) {
    tree_pane_ = &tree_;
    left_pane_ = &tree_;
    thumb_pane_ = &thumb_;
}

CQB_VemoMyCanvasView_MyLibrary::~CQB_VemoMyCanvasView_MyLibrary() {
    // The panes' windows go with the view's; nothing they show may outlive it.
    forget_panes();
}

bool CQB_VemoMyCanvasView_MyLibrary::OnInitDialog() {
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    split_base_ = kTreeWidth;
    top_reserve_ = 0;
    const RECT tree_rect{0, 0, kTreeWidth, client.bottom};
    const RECT thumb_rect{kTreeWidth + kSplitWidth, 0, 2 * kTreeWidth + kSplitWidth, client.bottom};
    tree_.CreateModelessChild(
        nullptr, MAKEINTRESOURCEW(CQB_VemoMyCanvasTreeView_MyCanvas::kResource), HWND(), &tree_rect,
        this, CQB_VemoMyCanvasTreeView_MyCanvas::kDialogNumber, true);
    thumb_.CreateModelessChild(
        nullptr, MAKEINTRESOURCEW(CQB_VemoMyCanvasThumbView_MyCanvas::kResource), HWND(),
        &thumb_rect, this, CQB_VemoMyCanvasThumbView_MyCanvas::kDialogNumber, true);
    for (HWND pane : {tree_.GetHwnd(), thumb_.GetHwnd()}) {
        if (pane) {
            ShowWindow(pane, SW_SHOW);
        }
    }
    FillTree();
    SelectStoreFolder();
    return true;
}

void CQB_VemoMyCanvasView_MyLibrary::FillTree() {
    favorites_item_ = store_item_ = user_item_ = CQB_ControlTree::Item();
    CQB_VemoMyLibraryManager_Canvas* manager = CanvasManager();
    if (manager == nullptr || !tree_.GetTree().GetHwnd()) {
        return;
    }
    const struct {
        CQB_VemoFileEntry* folder;
        CQB_ControlTree::Item* item;
    } kMatRoots[] = {{manager->FavoritesFolder(), &favorites_item_},
                     {manager->built_in, &store_item_},
                     {manager->my_canvas, &user_item_}};
    for (const auto& root : kMatRoots) {
        *root.item = tree_.AddRootItem(root.folder, TVI_ROOT);
        if (*root.item) {
            // The program's own folders are listed one level deep.
            tree_.GetTree().InsertSubFolderItems(root.folder, *root.item,
                                                 root.folder->folder_kind != kFolderVemoLibrary);
        }
    }
}

void CQB_VemoMyCanvasView_MyLibrary::Clear() {
    thumb_.ShowFolder(nullptr);
    shown_folder_ = nullptr;
    tree_.ClearTree();
    if (CQB_VemoMyLibraryManager* manager = Manager()) {
        manager->ClearRootFolders();
    }
    favorites_item_ = store_item_ = user_item_ = CQB_ControlTree::Item();
}

bool CQB_VemoMyCanvasView_MyLibrary::Reload() {
    Clear();
    if (CQB_VemoMyLibraryManager* manager = Manager()) {
        manager->ClearRootFolders();
        manager->LoadRootFolders();
    }
    FillTree();
    return true;
}

bool CQB_VemoMyCanvasView_MyLibrary::ShowFolder(CQB_VemoFileEntry* folder) {
    // Nothing may point at an entry of the folder left before its entries go: the grid's hovered
    // and menu entries and the list's rows go with the folder it shows.
    thumb_.ShowFolder(nullptr);
    CQB_VemoMyLibraryManager* manager = Manager();
    CQB_VemoFileEntry* left = shown_folder_;
    shown_folder_ = nullptr;
    const auto drop_files = [this, manager](CQB_VemoFileEntry* of) {
        if (manager != nullptr && of != manager->SearchResult()) {
            ReleaseFolder(of);
            of->DeleteChildren(kClearFiles);
        }
    };
    if (left != nullptr && !left->KeepsEntries() && left != folder) {
        drop_files(left);
        tree_.GetTree().RefreshLabel(left);
    }
    if (folder != nullptr && manager != nullptr) {
        if (folder->entry_type != kEntryFolder) {
            drop_files(folder);
            manager->LoadFilesFromFolder(folder->path, folder);
        } else if (folder->folder_kind == kFolderFavorites) {
            manager->LoadFavorites();
        } else if (folder->folder_kind != kFolderVemoLibrary &&
                   folder->folder_kind != kFolderVemoBundleCanvas && !folder->path.IsEmpty()) {
            drop_files(folder);
            manager->LoadFilesFromFolder(folder->path, folder);
        }
        tree_.GetTree().RefreshLabel(folder);
    }
    thumb_.ShowFolder(folder);
    shown_folder_ = folder;
    return true;
}

bool CQB_VemoMyCanvasView_MyLibrary::CopyFileToFolder(const CQB_FilePath& file,
                                                      CQB_VemoFileEntry* folder) {
    return copy_file_to_folder(file, folder);
}

bool CQB_VemoMyCanvasViewUI::copy_file_to_folder(const CQB_FilePath& file,
                                                 CQB_VemoFileEntry* folder) {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (folder == nullptr || folder->path.IsEmpty() || manager == nullptr) {
        return false;
    }
    // A file of that name in the folder is never replaced.
    CQB_FilePath target;
    target.SetInFolder(folder->path, file.GetFileName().c_str());
    if (target.Exists() || target.IsShortcut()) {
        return false;
    }
    CQB_FilePath copied;
    if (!file.Copy(folder->path, nullptr, false, &copied)) {
        return false;
    }
    delete manager->LoadFile(copied, nullptr, 0);
    return true;
}

bool CQB_VemoMyCanvasView_MyLibrary::AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) {
    return add_favorite(entry, refresh_tree ? favorites_item_ : CQB_ControlTree::Item());
}

bool CQB_VemoMyCanvasView_MyLibrary::RemoveFavorite(CQB_VemoFileEntry* entry) {
    return remove_favorite(entry, favorites_item_);
}

bool CQB_VemoMyCanvasView_MyLibrary::Search(const wchar_t* text) {
    return search_library(text);
}

bool CQB_VemoMyCanvasViewUI::search_library(const wchar_t* text) {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager == nullptr || manager->Index() == nullptr || text == nullptr || *text == 0 ||
        thumb_pane_ == nullptr) {
        return false;
    }
    // The previous result is deleted below (its entries stay): nothing may still show it.
    release_search_result();
    manager->SetSearchResult(nullptr);
    manager->SetSearchResult(
        std::unique_ptr<CQB_VemoFileEntry>(manager->Index()->Search(text, manager)));
    thumb_pane_->ShowFolder(manager->SearchResult());
    return true;
}

bool CQB_VemoMyCanvasView_MyLibrary::SelectFolder(CQB_VemoFileEntry* folder) {
    return select_in_tree(folder);
}

bool CQB_VemoMyCanvasViewUI::select_in_tree(CQB_VemoFileEntry* folder) {
    if (folder == nullptr || tree_pane_ == nullptr) {
        return false;
    }
    const int before = tree_pane_->SelectionCount();
    tree_pane_->GetTree().SelectEntry(folder);
    // The selection event shows it; a folder already selected, or one the tree has no item
    // for, is handled here.
    if (tree_pane_->SelectionCount() == before || tree_pane_->SelectedFolder() != folder) {
        tree_pane_->OnFolderSelected(folder);
    }
    return true;
}

bool CQB_VemoMyCanvasView_MyLibrary::SelectStoreFolder() {
    CQB_VemoMyLibraryManager_Canvas* manager = CanvasManager();
    return manager != nullptr && SelectFolder(manager->built_in);
}
