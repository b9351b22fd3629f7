// The entry commands every view of a folder's entries shares (the grid and its list form): the
// context menu and its file operations, and the source view's services behind them.
#include <filesystem>
#include <string>
#include <system_error>

#include "core/text/string_table.h"
#include "framework/dialogs/file_dialog.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "library/managers/library_manager.h"
#include "platform/sys/file_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "ui/library/folder_dialogs.h"
#include "ui/library/library_window.h"
#include "ui/library/tags_dialog.h"
#include "ui/library/thumb_grid.h"

using namespace ::win;

namespace {

constexpr unsigned kThumbViewErrorCaption = 133;
constexpr unsigned kThumbViewDeleteFailed = 329;
constexpr unsigned kThumbViewMoveTitle = 334;
constexpr unsigned kThumbViewMoveFailed = 342;
constexpr unsigned kThumbViewDeleteQuestion = 343;
constexpr unsigned kThumbViewDeleteCaption = 344;

std::wstring thumb_view_string(unsigned id, const wchar_t* fallback) {
    std::wstring text;
    return tarnix::core::load_string(id, text) && !text.empty() ? text : std::wstring(fallback);
}

// "%s" and "%d" of a string table text, filled once.
std::wstring thumb_view_fill(std::wstring text, const wchar_t* marker, const std::wstring& value) {
    const std::size_t at = text.find(marker);
    if (at != std::wstring::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

std::wstring thumb_view_leaf_name(const CQB_FilePath& path) {
    const std::wstring text = path.GetPath();
    const std::size_t slash = text.find_last_of(L"/\\");
    return slash == std::wstring::npos ? text : text.substr(slash + 1);
}

void thumb_view_error(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), thumb_view_string(kThumbViewErrorCaption, L"Error").c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace

CQB_VemoControlMyLibraryThumbView::CQB_VemoControlMyLibraryThumbView(CQB_VemoMyLibraryViewUI& view)
    : view_(view) {}

CQB_VemoControlMyLibraryThumbView::~CQB_VemoControlMyLibraryThumbView() = default;

CQB_VemoMyLibraryThumbView& CQB_VemoControlMyLibraryThumbView::pane() const {
    return view_.ThumbPane();
}

CQB_VemoFileEntry* CQB_VemoControlMyLibraryThumbView::GetEntry(int index) const {
    if (folder_ == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= folder_->files.size()) {
        return nullptr;
    }
    return folder_->files[static_cast<std::size_t>(index)];
}

std::unique_ptr<CQB_VemoObject> CQB_VemoControlMyLibraryThumbView::GetPart(int entry_index,
                                                                           int part_index,
                                                                           bool name_only) const {
    CQB_VemoFileEntry* entry = GetEntry(entry_index);
    if (entry == nullptr || entry->entry_type != kEntryVemo) {
        return nullptr;
    }
    auto* design = dynamic_cast<CQB_VemoFileEntryNative*>(entry);
    if (design == nullptr || part_index < 0 || part_index >= design->CountObjects()) {
        return nullptr;
    }
    return design->LoadPartObject(part_index, name_only);
}

void CQB_VemoControlMyLibraryThumbView::ForgetEntry(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (menu_entry_ == entry) {
        menu_entry_ = nullptr;
    }
    if (open_entry_ == entry) {
        open_entry_ = nullptr;
        open_index_ = -1;
    }
    view_.GetSelection().Clear();
}

HMENU CQB_VemoControlMyLibraryThumbView::PrepareContextMenu(CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return HMENU();
    }
    // The pane's folder: the list form shows it while the grid holds none.
    const CQB_VemoFileEntry* shown = pane().Folder();
    const bool favorites = shown != nullptr && shown->folder_kind == kFolderFavorites;
    const HMENU menu =
        LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(favorites ? kFavoritesMenu : kEntryMenu));
    if (!menu) {
        return HMENU();
    }
    const HMENU popup = GetSubMenu(menu, 0);
    const bool instructions = entry->HasInstructions() && view_.CanShowInstructions();
    EnableMenuItem(popup, tarnix::cmd::kLibraryEntryInstructions,
                   MF_BYCOMMAND | (instructions ? MF_ENABLED : MF_GRAYED));
    // Files the program's own library holds cannot be deleted from here.
    EnableMenuItem(popup, tarnix::cmd::kLibraryEntryDeleteFile,
                   MF_BYCOMMAND | (entry->library_folder || entry->locked ? MF_GRAYED : MF_ENABLED));
    // A design of a bundle is tagged with its bundle, never alone.
    EnableMenuItem(popup, tarnix::cmd::kLibraryEntryEditTags,
                   MF_BYCOMMAND | (entry->locked ? MF_GRAYED : MF_ENABLED));
    menu_entry_ = entry;
    return menu;
}

void CQB_VemoControlMyLibraryThumbView::ShowContextMenu(CQB_VemoFileEntry* entry, int x, int y) {
    const HMENU menu = PrepareContextMenu(entry);
    if (!menu) {
        return;
    }
    POINT at{x, y};
    ClientToScreen(ViewWindow(), &at);
    const int command = static_cast<int>(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD, at.x,
                                                        at.y, 0, view_.GetHwnd(), nullptr));
    DestroyMenu(menu);
    if (command != 0) {
        OnCommand(static_cast<unsigned>(command));
    }
}

bool CQB_VemoControlMyLibraryThumbView::OnCommand(unsigned command) {
    CQB_VemoFileEntry* entry = menu_entry_;
    if (entry == nullptr) {
        return false;
    }
    switch (command) {
        case tarnix::cmd::kLibraryEntryDeleteFile:
            DeleteEntry(entry);
            return true;
        case tarnix::cmd::kLibraryEntryRevealFile:
            RevealEntry(entry);
            return true;
        case tarnix::cmd::kLibraryEntryRenameFile:
            RenameEntry(entry);
            return true;
        case tarnix::cmd::kLibraryEntryMoveFile:
            MoveEntry(entry);
            return true;
        case tarnix::cmd::kLibraryEntryAddToFavorites:
            AddToFavorites(entry);
            return true;
        case tarnix::cmd::kLibraryEntryRemoveFromFavorites:
            RemoveFromFavorites(entry);
            return true;
        case tarnix::cmd::kLibraryEntryEditTags:
            EditTags(entry);
            return true;
        case tarnix::cmd::kLibraryEntryInstructions:
            return ShowInstructions(entry);
        default:
            return false;
    }
}

bool CQB_VemoControlMyLibraryThumbView::EditTags(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || entry->locked) {
        return false;
    }
    CQB_VemoMyLibraryTagsDialog dialog(&view_, entry);
    if (!dialog.Run()) {
        return false;
    }
    pane().RedrawGrid();
    return true;
}

bool CQB_VemoControlMyLibraryThumbView::RenameEntry(CQB_VemoFileEntry* entry) {
    CQB_VemoSvgRenameFileDialog dialog(entry);
    if (dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoSvgRenameFileDialog::kResource),
                       view_.GetHwnd(), 0) != IDOK) {
        return false;
    }
    pane().ShowFolderAgain();
    return true;
}

// Linux trashes without a question of its own, so the view asks first.
bool CQB_VemoControlMyLibraryThumbView::DeleteEntry(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || entry->library_folder || entry->locked) {
        return false;
    }
    const std::wstring question = thumb_view_fill(
        thumb_view_string(kThumbViewDeleteQuestion, L"Delete the file \"%s\"?"), L"%s",
        thumb_view_leaf_name(entry->path));
    if (MessageBoxW(view_.GetHwnd(), question.c_str(),
                    thumb_view_string(kThumbViewDeleteCaption, L"Delete File").c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    if (!entry->path.DeleteToRecycleBin()) {
        thumb_view_error(view_.GetHwnd(),
                         thumb_view_fill(thumb_view_string(kThumbViewDeleteFailed,
                                                           L"Unable to delete the file: %d"),
                                         L"%d", L"1"));
        return false;
    }
    ForgetEntry(entry);
    view_.ForgetFileEntry(entry);
    pane().ShowFolderAgain();
    return true;
}

bool CQB_VemoControlMyLibraryThumbView::RevealEntry(CQB_VemoFileEntry* entry) {
    return entry != nullptr && tarnix::platform::show_file_in_folder(entry->path.GetPathUtf8());
}

bool CQB_VemoControlMyLibraryThumbView::MoveEntry(CQB_VemoFileEntry* entry) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle | kFileDialogInitialFolderPath;
    options->title = CQB_WString(
        thumb_view_string(kThumbViewMoveTitle, L"Choose a folder to move the file to").c_str());
    options->initial_folder_path = view_.GetFolderPath();
    CQB_FilePath chosen;
    CQB_FolderChooseDialog chooser;
    chooser.Run(std::move(options), view_.GetHwnd(), [&chosen](CQB_FileDialog* done) {
        const CQB_FileDialogResult* result = done != nullptr ? done->Result() : nullptr;
        if (result != nullptr && result->success) {
            chosen = result->first_path;
        }
    });
    if (chosen.IsEmpty() || !chosen.Exists() || menu_entry_ != entry) {
        return false;
    }
    CQB_FilePath target;
    target.SetFolderAndName(chosen.GetPath().c_str(), thumb_view_leaf_name(entry->path).c_str());
    CQB_FilePath source = entry->path;
    if (!source.Move(target, false)) {
        thumb_view_error(view_.GetHwnd(),
                         thumb_view_string(kThumbViewMoveFailed, L"Unable to move the file."));
        return false;
    }
    // The old folder lets go of it: the target folder lists it when it is read.
    ForgetEntry(entry);
    view_.ForgetFileEntry(entry);
    pane().ShowFolderAgain();
    return true;
}

bool CQB_VemoControlMyLibraryThumbView::AddToFavorites(CQB_VemoFileEntry* entry) {
    return view_.AddFavorite(entry, true);
}

bool CQB_VemoControlMyLibraryThumbView::RemoveFromFavorites(CQB_VemoFileEntry* entry) {
    ForgetEntry(entry);
    const bool removed = view_.RemoveFavorite(entry);
    pane().ShowFolderAgain();
    return removed;
}

bool CQB_VemoControlMyLibraryThumbView::ShowInstructions(CQB_VemoFileEntry* entry) {
    return view_.ShowInstructions(entry);
}

// ---- The source view's entry services ---------------------------------------------------------

CQB_FilePath CQB_VemoMyLibraryViewUI::GetFolderPath() const {
    return shown_folder_ != nullptr ? shown_folder_->path : CQB_FilePath();
}

void CQB_VemoMyLibraryViewUI::ForgetFileEntry(CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    selection_.Clear();
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager != nullptr) {
        manager->RemoveEntry(entry);
        // The lists that borrow it (a search result may be the folder shown) keep the others.
        for (CQB_VemoFileEntry* list : {static_cast<CQB_VemoFileEntry*>(manager->SearchResult()),
                                        manager->FavoritesFolder(),
                                        manager->RecentDownloadsFolder()}) {
            if (list != nullptr && list != entry->parent) {
                list->RemoveChild(entry, kChildBorrow);
            }
        }
    }
    CQB_VemoFileEntry* folder = entry->parent;
    if (folder != nullptr && folder->RemoveChild(entry, 0)) {
        delete entry;
        Tree().RefreshLabel(folder);
    }
    RefreshFavoritesItem();
}

bool CQB_VemoMyLibraryViewUI::CanShowInstructions() const {
    return host_ != nullptr && host_->HasInstructionsWindow();
}

bool CQB_VemoMyLibraryViewUI::ShowInstructions(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || !CanShowInstructions() ||
        (entry->entry_type != kEntryVemo && entry->entry_type != kEntryPlyx)) {
        return false;
    }
    CQB_FilePath folder;
    if (!folder.SetInTempFolder(kInstructionsFolder, true)) {
        return false;
    }
    std::error_code error;
    // A failure shows when the pages cannot be written.
    std::filesystem::create_directories(std::filesystem::path(folder.GetPathUtf8()), error);
    // Pages of the design shown before would linger under names this one does not write.
    for (const auto& item :
         std::filesystem::directory_iterator(std::filesystem::path(folder.GetPathUtf8()), error)) {
        if (item.is_regular_file(error) || item.is_symlink(error)) {
            std::filesystem::remove(item.path(), error);
        }
    }
    if (!entry->WriteInstructions(folder)) {
        return false;
    }
    CQB_FilePath page;
    page.SetInFolder(folder, L"index.html");
    return page.Exists() && host_->ShowInstructionsPage(page);
}
