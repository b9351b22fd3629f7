// The pattern browser's source views over the pattern library and the loaded pictures.
#include "ui/library/pattern_views.h"

#include <algorithm>
#include <string>

#include "document/fills/pattern_fill.h"
#include "framework/dialogs/message_box.h"
#include "library/db/library_db.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "library/managers/library_manager.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"

using namespace ::win;

namespace {

// The view menu's online commands: the pattern window offers none of them.
constexpr unsigned kPatternMenuRemoved[] = {tarnix::cmd::kPatternsImport, tarnix::cmd::kPatternsLogin,
                                           tarnix::cmd::kPatternsSyncLibrary,
                                           tarnix::cmd::kPatternsDownloadManager};
constexpr std::size_t kPatternMaxTitle = 64;

// Both views of a window share the library's search result: whichever replaces or drops it
// first makes every view let go of it.
std::vector<CQB_VemoMyPatternsViewUI*>& live_pattern_views() {
    static std::vector<CQB_VemoMyPatternsViewUI*> views;
    return views;
}

}  // namespace

CQB_VemoMyPatternsViewUI::CQB_VemoMyPatternsViewUI(CQB_VemoMyPatternsWindowUI& window,
                                                   CQB_VemoMyPatternsHost& host,
                                                   unsigned name_string)
    : CQB_VemoMyCanvasViewUI(window, host), patterns_window_(window), patterns_host_(host) {
    name_ = CQB_WString(name_string);
    live_pattern_views().push_back(this);
}

CQB_VemoMyPatternsViewUI::~CQB_VemoMyPatternsViewUI() {
    auto& views = live_pattern_views();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

CQB_VemoMyLibraryManager_Patterns* CQB_VemoMyPatternsViewUI::PatternsManager() const {
    return patterns_host_.GetPatternsManager();
}

CQB_VemoMyLibraryManager* CQB_VemoMyPatternsViewUI::Manager() const {
    return PatternsManager();
}

CQB_FilePath CQB_VemoMyPatternsViewUI::GetFolderPath() const {
    const CQB_VemoMyLibraryManager_Patterns* manager = PatternsManager();
    return manager != nullptr && manager->my_patterns != nullptr ? manager->my_patterns->path
                                                                 : CQB_FilePath();
}

void CQB_VemoMyPatternsViewUI::release_search_result() {
    for (CQB_VemoMyPatternsViewUI* view : live_pattern_views()) {
        if (view->Manager() == Manager()) {
            view->CQB_VemoMyCanvasViewUI::release_search_result();
        }
    }
}

bool CQB_VemoMyPatternsViewUI::ShowMenu(HWND menu_button) {
    const HMENU menu = view_menu_.GetHandle();
    if (!menu) {
        return false;
    }
    for (const unsigned command : kPatternMenuRemoved) {
        RemoveMenu(menu, command, MF_BYCOMMAND);
    }
    const HMENU popup = GetSubMenu(menu, 0);
    if (!popup) {
        return false;
    }
    RECT place{};
    if (menu_button) {
        GetWindowRect(menu_button, &place);
    }
    // What is left is a separator: the answer names no command.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RETURNCMD, place.left, place.bottom,
                   0, GetHwnd(), nullptr);
    return true;
}

CQB_VemoFileEntry* CQB_VemoMyPatternsViewUI::AddImageForRecord(const CQB_VemoPatternFill&) {
    return nullptr;
}

bool CQB_VemoMyPatternsViewUI::Search(const wchar_t* text) {
    return search_library(text);
}

bool CQB_VemoMyPatternsViewUI::UpdateEntryMeta(CQB_VemoFileEntry* entry) {
    return update_entry_meta(entry);
}

bool CQB_VemoMyPatternsViewUI::CollectTemplateIds(std::vector<std::int32_t>&) {
    return false;
}

CQB_VemoFileEntry* CQB_VemoMyPatternsViewUI::FindEntryByPath(const wchar_t*,
                                                             const CQB_FilePath&) {
    return nullptr;
}

CQB_VemoFileEntry* CQB_VemoMyPatternsViewUI::FindEntryByTitle(const wchar_t*, const wchar_t*) {
    return nullptr;
}

bool CQB_VemoMyPatternsViewUI::create_panes(CQB_Dialog& tree, int tree_resource, int tree_number,
                                            CQB_Dialog& thumb, int thumb_resource,
                                            int thumb_number) {
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    view_menu_.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(kViewMenu));
    split_base_ = kTreeWidth;
    top_reserve_ = 0;
    const RECT tree_rect{0, 0, kTreeWidth, client.bottom};
    const RECT thumb_rect{kTreeWidth + kSplitWidth, 0, 2 * kTreeWidth + kSplitWidth, client.bottom};
    const bool made =
        tree.CreateModelessChild(nullptr, MAKEINTRESOURCEW(tree_resource), HWND(), &tree_rect,
                                 this, tree_number, true) &&
        thumb.CreateModelessChild(nullptr, MAKEINTRESOURCEW(thumb_resource), HWND(), &thumb_rect,
                                  this, thumb_number, true);
    for (HWND pane : {tree.GetHwnd(), thumb.GetHwnd()}) {
        if (pane) {
            ShowWindow(pane, SW_SHOW);
        }
    }
    return made;
}

// ---- My Patterns ------------------------------------------------------------------------------

CQB_VemoMyPatternsViewUI_MyLibrary::CQB_VemoMyPatternsViewUI_MyLibrary(
    CQB_VemoMyPatternsWindowUI& window, CQB_VemoMyPatternsHost& host)
    : CQB_VemoMyPatternsViewUI(window, host, kMyPatternsName) {}

bool CQB_VemoMyPatternsViewUI_MyLibrary::AddFavorite(CQB_VemoFileEntry* entry, bool) {
    return add_favorite(entry);
}

bool CQB_VemoMyPatternsViewUI_MyLibrary::RemoveFavorite(CQB_VemoFileEntry* entry) {
    return remove_favorite(entry);
}

bool CQB_VemoMyPatternsViewUI_MyLibrary::CollectPatternIds(std::vector<std::int32_t>& ids) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return manager != nullptr && manager->Index() != nullptr &&
           manager->Index()->SelectIdsByTypes(ids, kPatternFileType);
}

CQB_VemoFileEntry* CQB_VemoMyPatternsViewUI_MyLibrary::FindEntryByPath(const CQB_FilePath& path) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return manager != nullptr && manager->Index() != nullptr && !path.IsEmpty()
               ? manager->Index()->FindFileEntry(path, nullptr, manager)
               : nullptr;
}

CQB_VemoMyPatternsView_MyLibrary::CQB_VemoMyPatternsView_MyLibrary(
    CQB_VemoMyPatternsWindowUI& window, CQB_VemoMyPatternsHost& host)
    : CQB_VemoMyPatternsViewUI_MyLibrary(window, host), tree_(*this), thumb_(*this) {
    tree_pane_ = &tree_;
    left_pane_ = &tree_;
    thumb_pane_ = &thumb_;
}

CQB_VemoMyPatternsView_MyLibrary::~CQB_VemoMyPatternsView_MyLibrary() {
    forget_panes();
}

bool CQB_VemoMyPatternsView_MyLibrary::OnInitDialog() {
    create_panes(tree_, CQB_VemoMyPatternsTreeView_MyPatterns::kResource,
                 CQB_VemoMyPatternsTreeView_MyPatterns::kDialogNumber, thumb_,
                 CQB_VemoMyPatternsThumbView_MyPatterns::kResource,
                 CQB_VemoMyPatternsThumbView_MyPatterns::kDialogNumber);
    FillTree();
    SelectStoreFolder();
    return true;
}

void CQB_VemoMyPatternsView_MyLibrary::FillTree() {
    favorites_item_ = store_item_ = user_item_ = test_item_ = CQB_ControlTree::Item();
    CQB_VemoMyLibraryManager_Patterns* manager = PatternsManager();
    if (manager == nullptr || !tree_.GetTree().GetHwnd()) {
        return;
    }
    const struct {
        CQB_VemoFileEntry* folder;
        CQB_ControlTree::Item* item;
    } kPatternRoots[] = {{manager->FavoritesFolder(), &favorites_item_},
                         {manager->built_in, &store_item_},
                         {manager->my_patterns, &user_item_}};
    for (const auto& root : kPatternRoots) {
        // The roots keep their order; what lies below them is sorted.
        *root.item = tree_.AddRootItem(root.folder, TVI_ROOT, TVI_LAST);
        if (*root.item) {
            // The installed folder is listed one level deep.
            tree_.GetTree().InsertSubFolderItems(root.folder, *root.item,
                                                 root.folder->folder_kind != kFolderVemoLibrary);
        }
    }
}

void CQB_VemoMyPatternsView_MyLibrary::Clear() {
    thumb_.ShowFolder(nullptr);
    shown_folder_ = nullptr;
    release_search_result();
    tree_.ClearTree();
    if (CQB_VemoMyLibraryManager* manager = Manager()) {
        manager->ClearRootFolders();
    }
    favorites_item_ = store_item_ = user_item_ = test_item_ = CQB_ControlTree::Item();
}

bool CQB_VemoMyPatternsView_MyLibrary::Reload() {
    Clear();
    if (CQB_VemoMyLibraryManager* manager = Manager()) {
        manager->LoadRootFolders();
    }
    FillTree();
    return true;
}

bool CQB_VemoMyPatternsView_MyLibrary::ShowFolder(CQB_VemoFileEntry* folder) {
    // The grid's hovered and menu entries and the list's rows go with the folder it shows:
    // nothing is shown while entries are deleted. The folder left keeps its entries.
    thumb_.ShowFolder(nullptr);
    shown_folder_ = nullptr;
    CQB_VemoMyLibraryManager* manager = Manager();
    if (folder != nullptr && manager != nullptr) {
        const bool is_folder = folder->entry_type == kEntryFolder;
        if (is_folder && folder->folder_kind == kFolderVemoLibrary) {
            // Shown as loaded.
        } else if (is_folder && folder->folder_kind == kFolderFavorites) {
            manager->LoadFavorites();
        } else if (is_folder && folder->folder_kind == kFolderRecentDownloads) {
            manager->LoadRecentDownloads();
        } else if (folder != manager->SearchResult() && !folder->path.IsEmpty()) {
            ReleaseFolder(folder);
            folder->DeleteChildren(kClearFiles);
            manager->LoadFilesFromFolder(folder->path, folder);
        }
        tree_.GetTree().RefreshLabel(folder);
    }
    thumb_.ShowFolder(folder);
    shown_folder_ = folder;
    return true;
}

bool CQB_VemoMyPatternsView_MyLibrary::CopyFileToFolder(const CQB_FilePath& file,
                                                        CQB_VemoFileEntry* folder) {
    return copy_file_to_folder(file, folder);
}

bool CQB_VemoMyPatternsView_MyLibrary::AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) {
    return add_favorite(entry, refresh_tree ? favorites_item_ : CQB_ControlTree::Item());
}

bool CQB_VemoMyPatternsView_MyLibrary::RemoveFavorite(CQB_VemoFileEntry* entry) {
    return remove_favorite(entry, favorites_item_);
}

bool CQB_VemoMyPatternsView_MyLibrary::SelectFolder(CQB_VemoFileEntry* folder) {
    return select_in_tree(folder);
}

bool CQB_VemoMyPatternsView_MyLibrary::SelectStoreFolder() {
    CQB_VemoMyLibraryManager_Patterns* manager = PatternsManager();
    return manager != nullptr && SelectFolder(manager->built_in);
}

bool CQB_VemoMyPatternsView_MyLibrary::ShowTestFolder() {
    CQB_VemoMyLibraryManager_Patterns* manager = PatternsManager();
    if (manager == nullptr) {
        return false;
    }
    if (CQB_VemoFileEntry* old = manager->TestFolder()) {
        if (thumb_.Folder() == old || shown_folder_ == old) {
            thumb_.ShowFolder(nullptr);
            shown_folder_ = nullptr;
        }
        ReleaseFolder(old);
        // The manager owns the folder and deletes it when it builds the next one.
        tree_.RemoveRootItem(old, test_item_, false);
        test_item_ = CQB_ControlTree::Item();
    }
    CQB_VemoFileEntry* test = manager->LoadTestFolder();
    if (test == nullptr) {
        return true;
    }
    test_item_ = tree_.AddRootItem(test, TVI_ROOT, TVI_LAST);
    if (test_item_) {
        SendMessageW(tree_.GetTree().GetHwnd(), TVM_SELECTITEM, TVGN_CARET, 0);
        SelectFolder(test);
    }
    return true;
}

// ---- Load Image -------------------------------------------------------------------------------

CQB_VemoMyPatternsViewUI_Image::CQB_VemoMyPatternsViewUI_Image(CQB_VemoMyPatternsWindowUI& window,
                                                               CQB_VemoMyPatternsHost& host)
    : CQB_VemoMyPatternsViewUI(window, host, kLoadImageName),
      loaded_images_(host.GetLoadedImagesFolder()) {}

CQB_VemoMyPatternsViewUI_Image::~CQB_VemoMyPatternsViewUI_Image() = default;

HWND CQB_VemoMyPatternsViewUI_Image::ImageDialogOwner() const {
    return patterns_host_.MainWindow();
}

bool CQB_VemoMyPatternsViewUI_Image::AddImageEntry(
    std::unique_ptr<CQB_VemoFileEntryPattern> entry) {
    if (entry == nullptr) {
        return false;
    }
    patterns_window_.ChoosePattern(entry.get());
    if (loaded_images_ == nullptr) {
        // Nowhere to keep it: the window has chosen it, nothing lists it.
        return false;
    }
    // The pane lets go of the folder while it changes.
    if (thumb_pane_ != nullptr) {
        thumb_pane_->ShowFolder(nullptr);
    }
    const bool filed = loaded_images_->AddChild(entry.get(), kChildSorted);
    if (filed) {
        entry.release();
    }
    if (thumb_pane_ != nullptr) {
        thumb_pane_->ShowFolder(loaded_images_);
    }
    return filed;
}

CQB_VemoFileEntry* CQB_VemoMyPatternsViewUI_Image::FindImageByPath(const CQB_FilePath& path) {
    return loaded_images_ != nullptr && !path.IsEmpty() ? loaded_images_->FindEntryByPath(path)
                                                        : nullptr;
}

CQB_VemoFileEntry* CQB_VemoMyPatternsViewUI_Image::LoadImageFile(const CQB_FilePath& path) {
    auto entry = std::make_unique<CQB_VemoFileEntryPattern>();
    if (!entry->SetFromPath(path, 0)) {
        ShowErrorBoxRes(HWND(), CQB_VemoMyPatternsTreeView_Image::kInvalidImageCaption,
                        CQB_VemoMyPatternsTreeView_Image::kUnsupportedImageText);
        return nullptr;
    }
    CQB_VemoFileEntry* loaded = entry.get();
    return AddImageEntry(std::move(entry)) ? loaded : nullptr;
}

CQB_VemoFileEntry* CQB_VemoMyPatternsViewUI_Image::AddImageForRecord(
    const CQB_VemoPatternFill& record) {
    auto entry = std::make_unique<CQB_VemoFileEntryPattern>();
    if (loaded_images_ == nullptr || !entry->SetFromPath(record.second_path, 0)) {
        return nullptr;
    }
    const std::wstring file = record.source_path.GetFileName();
    if (!file.empty() && file.size() <= kPatternMaxTitle) {
        entry->title = CQB_WString(file.c_str());
    }
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager != nullptr && manager->Index() != nullptr) {
        manager->Index()->AddEntry(entry.get(), 0);
    }
    if (thumb_pane_ != nullptr) {
        thumb_pane_->ShowFolder(nullptr);
    }
    CQB_VemoFileEntry* added = entry.get();
    if (loaded_images_->AddChild(added, kChildSorted)) {
        entry.release();
    }
    if (thumb_pane_ != nullptr) {
        thumb_pane_->ShowFolder(loaded_images_);
    }
    return entry == nullptr ? added : nullptr;
}

CQB_VemoMyPatternsView_Image::CQB_VemoMyPatternsView_Image(CQB_VemoMyPatternsWindowUI& window,
                                                           CQB_VemoMyPatternsHost& host)
    : CQB_VemoMyPatternsViewUI_Image(window, host), tree_(*this), thumb_(*this) {
    left_pane_ = &tree_;
    thumb_pane_ = &thumb_;
}

CQB_VemoMyPatternsView_Image::~CQB_VemoMyPatternsView_Image() {
    forget_panes();
}

bool CQB_VemoMyPatternsView_Image::OnInitDialog() {
    create_panes(tree_, CQB_VemoMyPatternsTreeView_Image::kResource,
                 CQB_VemoMyPatternsTreeView_Image::kDialogNumber, thumb_,
                 CQB_VemoMyPatternsThumbView_Image::kResource,
                 CQB_VemoMyPatternsThumbView_Image::kDialogNumber);
    thumb_.ShowFolder(loaded_images_);
    return true;
}

bool CQB_VemoMyPatternsView_Image::ShowFolder(CQB_VemoFileEntry* folder) {
    thumb_.ShowFolder(folder);
    shown_folder_ = folder;
    return true;
}
