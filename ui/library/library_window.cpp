#include "ui/library/library_window.h"

#include <algorithm>
#include <cmath>

#include "core/draw/draw_context.h"
#include "framework/controls/control.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/worker_thread.h"
#include "library/db/library_db.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/code_page.h"
#include "platform/sys/text_case.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/library/browser_window.h"
#include "ui/library/font_view.h"

using namespace ::win;

namespace {

bool g_library_tabs_registered = false;

}  // namespace

// ---- Source views -----------------------------------------------------------------------------

namespace {

template <typename Pane, typename Base>
std::unique_ptr<Base> make_library_pane(CQB_VemoMyLibraryViewUI& view) {
    return std::make_unique<Pane>(view);
}

// Folders listed without being read again from disk when they are shown.
bool shown_as_loaded(const CQB_VemoFileEntry& folder) {
    return folder.folder_kind == kFolderVemoLibrary || folder.folder_kind == kFolderVemoBundle;
}

void move_library_pane(HWND window, int x, int width, int height) {
    // The window system takes no negative sizes; the split itself is not bounded.
    MoveWindow(window, x, 0, std::max(0, width), std::max(0, height), TRUE);
}

}  // namespace

bool CQB_VemoMyLibrarySplitterView::OnInitDialog() {
    GetClientRect(GetHwnd(), &initial_client_);
    return true;
}

void CQB_VemoMyLibrarySplitterView::SetSplitPosition(int distance) {
    owner_.SetSplitPosition(distance);
}

CQB_VemoMyLibraryViewUI::CQB_VemoMyLibraryViewUI(CQB_VemoMyLibraryHost* host, int library_kind,
                                                 unsigned name_string,
                                                 const PaneResources& resources,
                                                 TreePaneMaker make_tree_pane,
                                                 ThumbPaneMaker make_thumb_pane)
    : host_(host),
      library_kind_(library_kind),
      name_(name_string),
      resources_(resources),
      splitter_(*this),
      tree_pane_(make_tree_pane(*this)),
      thumb_pane_(make_thumb_pane(*this)) {}

CQB_VemoMyLibraryViewUI::~CQB_VemoMyLibraryViewUI() = default;

CQB_VemoMyLibraryManager* CQB_VemoMyLibraryViewUI::Manager() const {
    return host_ != nullptr ? host_->GetLibraryManager(library_kind_) : nullptr;
}

bool CQB_VemoMyLibraryViewUI::OnInitDialog() {
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    menu_.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(resources_.menu_resource));
    split_base_ = kTreeWidth;
    const RECT tree_rect{0, 0, kTreeWidth, client.bottom};
    const RECT thumb_rect{kTreeWidth + kSplitWidth, 0, 2 * kTreeWidth + kSplitWidth,
                          client.bottom};
    tree_pane_->CreateModelessChild(nullptr, MAKEINTRESOURCEW(resources_.tree_resource), HWND(),
                                    &tree_rect, this, resources_.tree_number, true);
    thumb_pane_->CreateModelessChild(nullptr, MAKEINTRESOURCEW(resources_.thumb_resource), HWND(),
                                     &thumb_rect, this, resources_.thumb_number, true);
    for (HWND pane : {tree_pane_->GetHwnd(), thumb_pane_->GetHwnd()}) {
        if (pane) {
            ShowWindow(pane, SW_SHOW);
        }
    }
    FillTree();
    if (CQB_VemoMyLibraryManager* manager = Manager();
        manager != nullptr && library_kind_ == CQB_VemoMyLibraryManager::kDesigns &&
        manager->folder_to_select != nullptr) {
        Tree().SelectEntry(manager->folder_to_select);
    }
    return true;
}

bool CQB_VemoMyLibraryViewUI::OnSize(unsigned width, unsigned height) {
    const int h = std::max(kMinPaneSize, static_cast<int>(height));
    RECT tree{};
    if (!tree_pane_->GetHwnd() || !thumb_pane_->GetHwnd()) {
        return false;
    }
    GetClientRect(tree_pane_->GetHwnd(), &tree);
    const int tree_width = tree.right;
    move_library_pane(tree_pane_->GetHwnd(), 0, tree_width, h);
    move_library_pane(thumb_pane_->GetHwnd(), tree_width + kSplitWidth,
               std::max(kMinPaneSize, static_cast<int>(width) - tree_width - kSplitWidth), h);
    return false;
}

bool CQB_VemoMyLibraryViewUI::over_split(int x) const {
    RECT tree{};
    GetClientRect(tree_pane_->GetHwnd(), &tree);
    return x > tree.right && x < tree.right + kSplitWidth;
}

bool CQB_VemoMyLibraryViewUI::OnLButtonDown(int x, int, WPARAM) {
    dragging_ = tree_pane_->GetHwnd() && over_split(x);
    if (dragging_) {
        RECT tree{};
        GetClientRect(tree_pane_->GetHwnd(), &tree);
        split_base_ = tree.right;
        drag_start_x_ = x;
        SetCapture(GetHwnd());
        SetCursor(LoadCursorW(HINSTANCE(), IDC_SIZEWE));
    }
    return false;
}

bool CQB_VemoMyLibraryViewUI::OnMouseMove(int x, int, WPARAM) {
    if (dragging_) {
        SetSplitPosition(x - drag_start_x_);
    } else if (tree_pane_->GetHwnd() && over_split(x)) {
        SetCursor(LoadCursorW(HINSTANCE(), IDC_SIZEWE));
    }
    return false;
}

bool CQB_VemoMyLibraryViewUI::OnLButtonUp(int, int, WPARAM) {
    if (!dragging_) {
        return false;
    }
    ReleaseCapture();
    dragging_ = false;
    return true;
}

void CQB_VemoMyLibraryViewUI::SetSplitPosition(int distance) {
    if (!tree_pane_->GetHwnd() || !thumb_pane_->GetHwnd()) {
        return;
    }
    RECT client{};
    RECT tree{};
    GetClientRect(GetHwnd(), &client);
    GetClientRect(tree_pane_->GetHwnd(), &tree);
    const int width = distance + split_base_;
    move_library_pane(tree_pane_->GetHwnd(), 0, width, tree.bottom);
    move_library_pane(thumb_pane_->GetHwnd(), width + kSplitWidth, client.right - width - kSplitWidth,
               tree.bottom);
}

void CQB_VemoMyLibraryViewUI::FillTree() {
    CQB_VemoControlMyLibraryTree& tree = Tree();
    if (!tree.GetHwnd()) {
        return;
    }
    tree_pane_->Clear();
    const CQB_VemoMyLibraryManager* manager = Manager();
    const CQB_VemoFileEntry* root = manager != nullptr ? manager->Root() : nullptr;
    if (root == nullptr) {
        return;
    }
    const auto* designs = dynamic_cast<const CQB_VemoMyLibraryManager_MyLibrary*>(manager);
    for (CQB_VemoFileEntry* folder : root->folders) {
        // The download folders of the outside shops only once they hold something.
        const bool shop = designs != nullptr &&
                          (folder == designs->first_shop || folder == designs->second_shop);
        if (shop && folder->files.empty() && folder->folders.empty()) {
            continue;
        }
        if (const CQB_ControlTree::Item item = tree_pane_->AddRootEntry(folder, TVI_ROOT)) {
            tree.InsertSubFolderItems(folder, item, true);
        }
    }
}

bool CQB_VemoMyLibraryViewUI::Reload() {
    Clear();
    if (CQB_VemoMyLibraryManager* manager = Manager()) {
        manager->LoadRootFolders();
    }
    FillTree();
    return true;
}

void CQB_VemoMyLibraryViewUI::Clear() {
    // The tree's items go first: a selection moved while they go shows nothing that stays.
    tree_pane_->Clear();
    shown_folder_ = nullptr;
    selection_.Clear();
    thumb_pane_->ClearFolder();
    if (CQB_VemoMyLibraryManager* manager = Manager()) {
        manager->ClearRootFolders();
    }
}

void CQB_VemoMyLibraryViewUI::delete_folder_files(CQB_VemoFileEntry* folder) {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager != nullptr) {
        // Lists that borrow entries let go of this folder's first.
        if (manager->SearchResult() != nullptr) {
            manager->SetSearchResult(nullptr);
        }
        for (CQB_VemoFileEntry* list :
             {manager->FavoritesFolder(), manager->RecentDownloadsFolder()}) {
            if (list != nullptr && list != folder) {
                for (CQB_VemoFileEntry* file : folder->files) {
                    list->RemoveChild(file, kChildBorrow);
                }
            }
        }
    }
    folder->DeleteChildren(kClearFiles);
}

void CQB_VemoMyLibraryViewUI::reload_folder(CQB_VemoFileEntry* folder) {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager == nullptr) {
        return;
    }
    if (folder->entry_type == kEntryFolder && shown_as_loaded(*folder)) {
        return;
    }
    if (folder->folder_kind == kFolderFavorites) {
        manager->LoadFavorites();
    } else if (folder->folder_kind == kFolderRecentDownloads) {
        manager->LoadRecentDownloads();
    } else if (!folder->path.IsEmpty()) {
        drop_bundle_folders(folder);
        delete_folder_files(folder);
        manager->LoadFilesFromFolder(folder->path, folder);
        add_bundle_items(folder);
    }
    Tree().RefreshLabel(folder);
}

// A bundle file is read again with its folder as a new folder of its designs; the earlier one
// and its tree item go first, so the folder never lists it twice.
void CQB_VemoMyLibraryViewUI::drop_bundle_folders(CQB_VemoFileEntry* folder) {
    std::vector<CQB_VemoFileEntry*> bundles;
    for (CQB_VemoFileEntry* child : folder->folders) {
        if (child->ListsBundleFile()) {
            bundles.push_back(child);
        }
    }
    for (CQB_VemoFileEntry* bundle : bundles) {
        if (const auto item = Tree().FindItemByEntry(bundle, TVI_ROOT)) {
            Tree().DeleteItem(item);
        }
        delete_folder_files(bundle);
        folder->RemoveChild(bundle, 0);
        delete bundle;
    }
}

void CQB_VemoMyLibraryViewUI::add_bundle_items(CQB_VemoFileEntry* folder) {
    const auto parent = Tree().FindItemByEntry(folder, TVI_ROOT);
    if (!parent) {
        return;
    }
    for (CQB_VemoFileEntry* child : folder->folders) {
        if (child->ListsBundleFile() && !Tree().FindItemByEntry(child, parent)) {
            Tree().InsertFolderItem(child, parent);
        }
    }
}

bool CQB_VemoMyLibraryViewUI::ShowFolder(CQB_VemoFileEntry* folder) {
    // Nothing may point at an entry of the folder left before its files go: the grid's
    // hovered, pressed and selected cells go with its folder.
    thumb_pane_->ClearFolder();
    CQB_VemoFileEntry* left = shown_folder_;
    shown_folder_ = nullptr;
    if (left != nullptr && !left->KeepsEntries() && !shown_as_loaded(*left) &&
        !left->path.IsEmpty()) {
        delete_folder_files(left);
        Tree().RefreshLabel(left);
    }
    if (folder != nullptr) {
        reload_folder(folder);
    }
    thumb_pane_->ShowFolder(folder);
    shown_folder_ = folder;
    return true;
}

bool CQB_VemoMyLibraryViewUI::IndexForSearch() {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager == nullptr || !manager->NeedsSearchIndex()) {
        return true;
    }
    return RunBehindProgress(GetHwnd(), [manager] { return manager->IndexForSearch(); });
}

bool CQB_VemoMyLibraryViewUI::Search(const wchar_t* text) {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager == nullptr || manager->Index() == nullptr || text == nullptr) {
        return false;
    }
    IndexForSearch();
    // The previous result is deleted below: nothing may still show it.
    if (thumb_pane_->Folder() != nullptr && thumb_pane_->Folder() == manager->SearchResult()) {
        thumb_pane_->ClearFolder();
    }
    if (shown_folder_ != nullptr && shown_folder_ == manager->SearchResult()) {
        shown_folder_ = nullptr;
    }
    manager->SetSearchResult(nullptr);
    manager->SetSearchResult(
        std::unique_ptr<CQB_VemoFileEntry>(manager->Index()->Search(text, manager)));
    thumb_pane_->ShowFolder(manager->SearchResult());
    return true;
}

bool CQB_VemoMyLibraryViewUI::UpdateEntryMeta(const CQB_VemoFileEntry* entry) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return entry != nullptr && manager != nullptr && manager->Index() != nullptr &&
           manager->Index()->UpdateMeta(entry);
}

bool CQB_VemoMyLibraryViewUI::AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) {
    CQB_VemoMyLibraryManager* manager = Manager();
    CQB_VemoFileEntry* favorites = manager != nullptr ? manager->FavoritesFolder() : nullptr;
    if (entry == nullptr || favorites == nullptr || !favorites->AddChild(entry, kChildBorrow)) {
        return false;
    }
    if (CQB_VemoLibraryListDb* list = manager->FavoritesList()) {
        list->AddFavorite(entry);
    }
    if (refresh_tree) {
        RefreshFavoritesItem();
    }
    return true;
}

bool CQB_VemoMyLibraryViewUI::RemoveFavorite(CQB_VemoFileEntry* entry) {
    CQB_VemoMyLibraryManager* manager = Manager();
    CQB_VemoFileEntry* favorites = manager != nullptr ? manager->FavoritesFolder() : nullptr;
    if (entry == nullptr || favorites == nullptr) {
        return false;
    }
    // The list row goes before the folder lets go of the entry it names.
    const bool held = std::find(favorites->files.begin(), favorites->files.end(), entry) !=
                      favorites->files.end();
    if (!held) {
        return false;
    }
    if (CQB_VemoLibraryListDb* list = manager->FavoritesList()) {
        list->RemoveFavorite(entry);
    }
    if (thumb_pane_->Folder() == favorites) {
        thumb_pane_->ClearFolder();
    }
    favorites->RemoveChild(entry, kChildBorrow);
    RefreshFavoritesItem();
    ShowFolder(favorites);
    return true;
}

void CQB_VemoMyLibraryViewUI::RefreshFavoritesItem() {
    const CQB_VemoMyLibraryManager* manager = Manager();
    if (manager != nullptr) {
        Tree().RefreshLabel(manager->FavoritesFolder());
    }
}

bool CQB_VemoMyLibraryViewUI::CopyFileToFolder(const CQB_FilePath& file,
                                               CQB_VemoFileEntry* folder) {
    CQB_VemoMyLibraryManager* manager = Manager();
    if (folder == nullptr || folder->path.IsEmpty() || manager == nullptr) {
        return false;
    }
    CQB_FilePath copied;
    if (!file.Copy(folder->path, nullptr, false, &copied)) {
        return false;
    }
    delete manager->LoadFile(copied, nullptr, 0);
    return true;
}

void CQB_VemoMyLibraryViewUI::PlaceEntry(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || host_ == nullptr) {
        return;
    }
    if (library_kind_ == CQB_VemoMyLibraryManager::kProjects) {
        if (entry->entry_type == kEntryPlyx) {
            host_->OpenFile(entry->path, 4);
        }
        return;
    }
    thumb_pane_->ActivateEntry(entry);
}

void CQB_VemoMyLibraryViewUI::PrepareMenu() {
    // Read afresh: the store items are taken out of what is shown every time.
    menu_.Clear();
    menu_.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(resources_.menu_resource));
    HMENU popup = GetSubMenu(menu_.GetHandle(), 0);
    if (!popup) {
        return;
    }
    signed_in_ = host_ != nullptr && host_->IsStoreSignedIn();
    std::wstring text = L"Login";
    if (signed_in_) {
        text = L"Logout (" + host_->StoreUserName() + L")";
        if (text.size() > kMaxLoginText - 1) {
            text.resize(kMaxLoginText - 1);
        }
    }
    MENUITEMINFOW info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
    SetMenuItemInfoW(popup, kLoginCommand, FALSE, &info);
    login_text_ = text;
    for (unsigned command : {kLoginCommand, kImportShapesCommand, kSyncCommand,
                             kDownloadManagerCommand}) {
        RemoveMenu(popup, command, MF_BYCOMMAND);
    }
}

void CQB_VemoMyLibraryViewUI::ShowMenu(HWND button) {
    if (!menu_.GetHandle()) {
        return;
    }
    PrepareMenu();
    if (!button && library_kind_ == CQB_VemoMyLibraryManager::kProjects) {
        return;
    }
    RECT place{};
    if (button) {
        ::win::GetWindowRect(button, &place);
    }
    OnMenuCommand(static_cast<unsigned>(menu_.TrackPopup(place.left, place.bottom, GetHwnd())));
}

bool CQB_VemoMyLibraryViewUI::OnMenuCommand(unsigned command) {
    if (host_ == nullptr) {
        return false;
    }
    switch (command) {
        case kLoginCommand:
            if (signed_in_) {
                host_->SignOut();
            } else {
                host_->SignIn(0, 2);
            }
            return true;
        case kSyncCommand:
            host_->SyncLibrary(library_kind_ == CQB_VemoMyLibraryManager::kProjects
                                   ? CQB_VemoMyLibraryHost::kSyncProjects
                                   : CQB_VemoMyLibraryHost::kSyncDesigns);
            return true;
        case kDownloadManagerCommand:
            host_->ShowDownloadManager(0);
            return true;
        case kImportShapesCommand:
            host_->ImportLibraryFiles(CQB_VemoMyLibraryHost::kImportShapes, shown_folder_);
            return true;
        default:
            return false;
    }
}

bool CQB_VemoMyLibraryViewUI::ReleaseDownloadFolders() {
    auto* designs = dynamic_cast<CQB_VemoMyLibraryManager_MyLibrary*>(Manager());
    if (designs == nullptr || library_kind_ != CQB_VemoMyLibraryManager::kDesigns) {
        return true;
    }
    shown_folder_ = nullptr;
    thumb_pane_->ClearFolder();
    designs->ReleaseRecentDownloadsFolder();
    FillTree();
    return true;
}

bool CQB_VemoMyLibraryViewUI::ShowTestFolder() {
    auto* designs = dynamic_cast<CQB_VemoMyLibraryManager_MyLibrary*>(Manager());
    if (designs == nullptr || library_kind_ != CQB_VemoMyLibraryManager::kDesigns) {
        return true;
    }
    CQB_VemoControlMyLibraryTree& tree = Tree();
    if (CQB_VemoFileEntry* old = designs->TestFolder()) {
        if (shown_folder_ == old || thumb_pane_->Folder() == old) {
            shown_folder_ = nullptr;
            thumb_pane_->ClearFolder();
        }
        const CQB_ControlTree::Item item = tree.FindItemByEntry(old, TVI_ROOT);
        if (!tree_pane_->RemoveRootEntry(designs->TakeTestFolder().release(), item)) {
            // A test folder the tree never listed is deleted all the same.
            delete old;
        }
    }
    CQB_VemoFileEntry* test = designs->LoadTestFolder();
    if (test != nullptr && tree.GetHwnd()) {
        if (const CQB_ControlTree::Item item = tree_pane_->AddRootEntry(test, TVI_ROOT)) {
            tree.InsertSubFolderItems(test, item, true);
        }
        tree.SelectEntry(test);
    }
    return true;
}

bool CQB_VemoMyLibraryViewUI::CollectDesignIds(std::vector<std::int32_t>& ids) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return library_kind_ == CQB_VemoMyLibraryManager::kDesigns && manager != nullptr &&
           manager->Index() != nullptr && manager->Index()->SelectIdsByTypes(ids, 1);
}

CQB_VemoFileEntry* CQB_VemoMyLibraryViewUI::FindFolder(const std::wstring& title_path) const {
    const CQB_VemoMyLibraryManager* manager = Manager();
    return FindSubFolderByTitles(manager != nullptr ? manager->Root() : nullptr, title_path);
}

CQB_VemoMyLibraryView_MyLibrary::CQB_VemoMyLibraryView_MyLibrary(CQB_VemoMyLibraryHost* host)
    : CQB_VemoMyLibraryViewUI(host, CQB_VemoMyLibraryManager::kDesigns, kNameString,
                              {CQB_VemoMyLibraryTreeView_MyLibrary::kResource,
                               CQB_VemoMyLibraryTreeView_MyLibrary::kDialogNumber,
                               CQB_VemoMyLibraryThumbView_MyLibrary::kResource,
                               CQB_VemoMyLibraryThumbView_MyLibrary::kDialogNumber, kMenu},
                              &make_library_pane<CQB_VemoMyLibraryTreeView_MyLibrary,
                                                 CQB_VemoMyLibraryTreeView>,
                              &make_library_pane<CQB_VemoMyLibraryThumbView_MyLibrary,
                                                 CQB_VemoMyLibraryThumbView>) {}

CQB_VemoMyLibraryView_Projects::CQB_VemoMyLibraryView_Projects(CQB_VemoMyLibraryHost* host)
    : CQB_VemoMyLibraryViewUI(host, CQB_VemoMyLibraryManager::kProjects, kNameString,
                              {CQB_VemoMyLibraryTreeView_Projects::kResource,
                               CQB_VemoMyLibraryTreeView_Projects::kDialogNumber,
                               CQB_VemoMyLibraryThumbView_Projects::kResource,
                               CQB_VemoMyLibraryThumbView_Projects::kDialogNumber, kMenu},
                              &make_library_pane<CQB_VemoMyLibraryTreeView_Projects,
                                                 CQB_VemoMyLibraryTreeView>,
                              &make_library_pane<CQB_VemoMyLibraryThumbView_Projects,
                                                 CQB_VemoMyLibraryThumbView>) {}

// ---- Tab bar ----------------------------------------------------------------------------------

CQB_VemoControlMyLibraryTabs::CQB_VemoControlMyLibraryTabs(CQB_VemoMyLibraryUI& window)
    : CQB_VemoControlMyCanvasTabs(window, kClassName, &g_library_tabs_registered) {}

// ---- The window -------------------------------------------------------------------------------

bool CQB_VemoMyLibraryUI::ForwardCommand(unsigned command) {
    return current_view_ != nullptr && current_view_->OnMenuCommand(command);
}

bool CQB_VemoMyLibraryUI::OnDownloadFinished(const CQB_FilePath& path, unsigned flags) {
    const int index = tarnix::ui::library::download_view_index(path.Text());
    CQB_VemoMyLibraryViewUI* view = index == 0 ? design_view_ : index == 2 ? project_view_ : nullptr;
    return view != nullptr && view->OnDownloadFinished(path, flags);
}

bool CQB_VemoMyLibraryUI::ShowTestFolder() {
    return design_view_ != nullptr && design_view_->ShowTestFolder();
}

std::vector<std::wstring> CQB_VemoMyLibraryUI::SourceViewNames() const {
    std::vector<std::wstring> names;
    names.reserve(views_.size());
    for (const CQB_VemoMyLibraryViewUI* view : views_) {
        names.emplace_back(view->GetName().c_str());
    }
    return names;
}

int CQB_VemoMyLibraryUI::CurrentSourceViewIndex() const {
    const auto at = std::find(views_.begin(), views_.end(), current_view_);
    return at == views_.end() ? -1 : static_cast<int>(at - views_.begin());
}

bool CQB_VemoMyLibraryUI::SelectView(int index) {
    if (index < 0 || index >= static_cast<int>(views_.size())) {
        return false;
    }
    current_view_ = views_[static_cast<std::size_t>(index)];
    return true;
}

bool CQB_VemoMyLibraryUI::ReloadAllViews(unsigned flags) {
    for (CQB_VemoMyLibraryViewUI* view : views_) {
        if ((flags & 1) != 0) {
            view->SetViewMode(0);
        }
        view->Reload();
        if ((flags & 1) != 0) {
            view->SetViewMode(1);
        }
    }
    return true;
}

bool CQB_VemoMyLibraryUI::ReleaseDownloadFolders() {
    for (CQB_VemoMyLibraryViewUI* view : views_) {
        view->ReleaseDownloadFolders();
    }
    return true;
}

bool CQB_VemoMyLibraryUI::ClearAllViews() {
    for (CQB_VemoMyLibraryViewUI* view : views_) {
        view->Clear();
    }
    return true;
}

bool CQB_VemoMyLibraryUI::CollectDesignIds(std::vector<std::int32_t>& ids) {
    return design_view_ != nullptr && design_view_->CollectDesignIds(ids);
}

bool CQB_VemoMyLibraryUI::ClearFonts() {
    if (font_view_ == nullptr) {
        return false;
    }
    font_view_->Clear();
    return true;
}

bool CQB_VemoMyLibraryUI::ReloadFonts() {
    if (font_view_ == nullptr) {
        return false;
    }
    font_view_->Reload();
    CQB_VemoMyLibraryHost* host = font_view_->Host();
    CQB_VemoFont* font = host != nullptr ? host->GetDefaultFont() : nullptr;
    const CQB_VemoFontCache* lists = host != nullptr ? host->GetFontLists() : nullptr;
    const int index = font != nullptr && lists != nullptr
                          ? lists->IndexOf(font, font_view_->GetFontListKind())
                          : -1;
    font_view_->SelectFont(font, index);
    return true;
}

bool CQB_VemoMyLibraryUI::CollectFontIds(std::vector<std::int32_t>& ids) {
    return font_view_ != nullptr && font_view_->CollectFontIds(ids);
}

bool CQB_VemoMyLibraryUI::SelectFont(CQB_VemoFont* font, int index) {
    return font_view_ != nullptr && font_view_->SelectFont(font, index);
}

bool CQB_VemoMyLibraryUI::ReloadProjects() {
    return project_view_ != nullptr && project_view_->Reload();
}

CQB_VemoMyLibraryDialog::CQB_VemoMyLibraryDialog(CQB_VemoMyLibraryHost* host)
    : host_(host), tab_bar_(*this) {}

CQB_VemoMyLibraryDialog::~CQB_VemoMyLibraryDialog() {
    anchors_.Clear();
    views_.clear();
    current_view_ = nullptr;
    active_view_ = nullptr;
}

bool CQB_VemoMyLibraryDialog::OnInitDialog() {
    AttachControl(tab_bar_, kTabBarItem);
    AttachControl(menu_button_, kMenuButtonItem);
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    GetWindowRect(GetHwnd(), &made_);
    const RECT strip{0, kViewTop, client.right, client.bottom + kViewTop};
    owned_design_view_ = std::make_unique<CQB_VemoMyLibraryView_MyLibrary>(host_);
    owned_font_view_ = std::make_unique<CQB_VemoMyLibraryView_Fonts>(host_);
    owned_project_view_ = std::make_unique<CQB_VemoMyLibraryView_Projects>(host_);
    CQB_VemoMyLibraryViewUI* made_font_view = nullptr;
    const struct {
        CQB_VemoMyLibraryViewUI* view;
        int resource;
        int number;
        CQB_VemoMyLibraryViewUI** slot;
    } kViews[] = {
        {owned_design_view_.get(), CQB_VemoMyLibraryView_MyLibrary::kResource,
         CQB_VemoMyLibraryView_MyLibrary::kDialogNumber, &design_view_},
        {owned_font_view_.get(), CQB_VemoMyLibraryView_Fonts::kResource,
         CQB_VemoMyLibraryView_Fonts::kDialogNumber, &made_font_view},
        {owned_project_view_.get(), CQB_VemoMyLibraryView_Projects::kResource,
         CQB_VemoMyLibraryView_Projects::kDialogNumber, &project_view_},
    };
    for (const auto& made : kViews) {
        // A view whose window cannot be made is left out of the tabs.
        if (made.view->CreateModelessChild(nullptr, MAKEINTRESOURCEW(made.resource), HWND(),
                                           &strip, this, made.number, true)) {
            ShowWindow(made.view->GetHwnd(), SW_HIDE);
            views_.push_back(made.view);
            *made.slot = made.view;
        }
    }
    font_view_ = made_font_view != nullptr ? owned_font_view_.get() : nullptr;
    menu_button_.SetBeforeOpen([this] { return OnMenuButton(); });
    initial_client_ = client;
    anchors_.Add(&tab_bar_, false, false, true, false);
    anchors_.Add(&menu_button_, true, false, false, false);
    SelectView(0);
    return true;
}

bool CQB_VemoMyLibraryDialog::OnMessage(MSG* msg) {
    if (msg->message == WM_DRAWITEM && msg->lParam != 0) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg->lParam);
        if (item->CtlID == static_cast<UINT>(kMenuButtonItem)) {
            menu_button_.DrawButton(item);
        }
    }
    return false;
}

bool CQB_VemoMyLibraryDialog::OnMenuButton() {
    if (active_view_ == nullptr) {
        return false;
    }
    active_view_->ShowMenu(menu_button_.GetHwnd());
    return true;
}

bool CQB_VemoMyLibraryDialog::SelectView(int index) {
    if (!CQB_VemoMyLibraryUI::SelectView(index)) {
        return false;
    }
    if (active_view_ != nullptr) {
        ShowWindow(active_view_->GetHwnd(), SW_HIDE);
    }
    active_view_ = current_view_;
    size_active_view();
    ShowWindow(active_view_->GetHwnd(), SW_SHOW);
    tab_bar_.Redraw();
    return true;
}

void CQB_VemoMyLibraryDialog::size_active_view() {
    if (active_view_ == nullptr || !GetHwnd()) {
        return;
    }
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    const int width = std::max(0, static_cast<int>(client.right));
    const int height = std::max(0, static_cast<int>(client.bottom) - kViewTop);
    MoveWindow(active_view_->GetHwnd(), 0, kViewTop, width, height, TRUE);
    active_view_->OnSize(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

bool CQB_VemoMyLibraryDialog::OnSize(unsigned width, unsigned height) {
    anchors_.LayoutGrown(initial_client_, width, height);
    size_active_view();
    return false;
}

bool CQB_VemoMyLibraryDialog::OnMouseMove(int x, int y, WPARAM keys) {
    return active_view_ != nullptr && active_view_->OnMouseMove(x, y, keys);
}

// The window lives for the whole run: closing it only hides it.
bool CQB_VemoMyLibraryDialog::OnClose() {
    if (ShowLibrary(false) && host_ != nullptr) {
        host_->OnLibraryHidden();
    }
    return true;
}

bool CQB_VemoMyLibraryDialog::OnCommand(int command_id, MSG*) {
    if (command_id == IDOK || command_id == IDCANCEL) {
        return OnClose();
    }
    return false;
}

bool CQB_VemoMyLibraryDialog::ShowLibrary(bool show) {
    if (!GetHwnd() || IsRunningModally()) {
        return false;
    }
    ShowWindow(GetHwnd(), show ? SW_SHOW : SW_HIDE);
    if (show) {
        BringWindowToTop(GetHwnd());
    }
    return true;
}

bool CQB_VemoMyLibraryDialog::IsLibraryVisible() const {
    return GetHwnd() && IsWindowVisible(GetHwnd()) != FALSE;
}
