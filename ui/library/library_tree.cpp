// The folder tree of a library source view, its folder menu, and the tree pane's folder commands:
// adding folders and shortcuts, deleting and renaming folders, importing files, refreshing.
#include "ui/library/library_tree.h"

#include <cwchar>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/sys/files.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/library/folder_dialogs.h"
#include "ui/library/library_browser_model.h"
#include "ui/library/library_window.h"

using namespace ::win;

namespace {

// Folder trees deeper than this come from links that loop.
constexpr int kMaxLibraryTreeDepth = 32;
constexpr unsigned kSelectFolderText = 359;
constexpr unsigned kCannotDeleteFolder = 323;
constexpr unsigned kDeleteFolderQuestion = 886;
constexpr unsigned kDeleteFolderCaption = 887;
constexpr unsigned kFolderNotEmptyQuestion = 9890;
constexpr unsigned kFilesNotAdded = 9891;
constexpr unsigned kImportTitle = 215;

using FolderButtons = CQB_VemoMyLibraryTreeView::ButtonStates;
constexpr std::array<bool, 3> kButtonsOff{false, false, false};

// The three folder buttons both panes set alike; none: the pane's own table decides.
FolderButtons shared_folder_buttons(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr || entry->entry_type != kEntryFolder) {
        return kButtonsOff;
    }
    switch (entry->folder_kind) {
        case kFolderPlain:
        case 3:
        case kFolderShortcut:
            return std::array<bool, 3>{true, true, true};
        case kFolderMyLibrary:
            return std::array<bool, 3>{true, false, true};
        case kFolderKeepsFive:
            return std::array<bool, 3>{false, true, false};
        case kFolderVemoLibrary:
        case kFolderFavorites:
        case kFolderRecentDownloads:
            return kButtonsOff;
        default:
            return FolderButtons();
    }
}

// The folder menu's items (add folder, rename, delete, add file) by folder type.
std::array<bool, 4> folder_menu_items(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr || entry->entry_type != kEntryFolder) {
        return {false, false, false, false};
    }
    switch (entry->folder_kind) {
        case kFolderPlain:
        case 3:
            return {true, true, true, true};
        // A shortcut's name is its link's: renaming would rename the folder it points to.
        case kFolderShortcut:
            return {true, false, true, true};
        case kFolderMyLibrary:
        case kFolderMyPatterns:
            return {true, false, false, true};
        default:
            return {false, false, false, false};
    }
}

// Whether a folder command may run on the entry: its menu item or its pane button is on.
enum class FolderCommand { kAddFolder, kDeleteFolder, kAddFiles };

bool folder_command_allowed(const CQB_VemoFileEntry* entry, const FolderButtons& buttons,
                            FolderCommand command) {
    const std::array<bool, 4> menu = folder_menu_items(entry);
    switch (command) {
        case FolderCommand::kAddFolder:
            return menu[0] || (buttons && (*buttons)[0]);
        case FolderCommand::kDeleteFolder:
            return menu[2] || (buttons && (*buttons)[1]);
        case FolderCommand::kAddFiles:
            return menu[3] || (buttons && (*buttons)[2]);
    }
    return false;
}

bool shown_inside(const CQB_VemoFileEntry* shown, const CQB_VemoFileEntry* folder) {
    for (const CQB_VemoFileEntry* at = shown; at != nullptr; at = at->parent) {
        if (at == folder) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- Folder tree ------------------------------------------------------------------------------

CQB_VemoControlMyLibraryTree::~CQB_VemoControlMyLibraryTree() {
    if (images_) {
        ImageList_Destroy(images_);
    }
}

bool CQB_VemoControlMyLibraryTree::OnAttached() {
    if (!CQB_ControlTree::OnAttached()) {
        return false;
    }
    images_ = ImageList_Create(16, 16, ILC_COLOR4, 1, 1);
    for (unsigned icon_id : {kClosedFolderIcon, kOpenFolderIcon}) {
        // A missing icon is passed over; the next one takes its place.
        if (HICON icon = LoadIconW(tarnix::platform::program_module(),
                                   MAKEINTRESOURCEW(static_cast<int>(icon_id)))) {
            ImageList_AddIcon(images_, icon);
            DestroyIcon(icon);
        }
    }
    SendMessageW(hwnd_, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(images_.value));
    menu_.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(kMenu));
    return true;
}

void CQB_VemoControlMyLibraryTree::Fill(const CQB_VemoFileEntry* root) {
    if (!hwnd_) {
        return;
    }
    DeleteChildren(TVI_ROOT);
    if (root == nullptr) {
        return;
    }
    for (CQB_VemoFileEntry* folder : root->folders) {
        InsertFolderTree(folder, TVI_ROOT);
    }
}

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree::InsertFolderTree(CQB_VemoFileEntry* entry,
                                                                     Item parent) {
    const Item item = InsertFolderItem(entry, parent);
    if (item) {
        insert_sub_folders(entry, item, 1);
    }
    return item;
}

void CQB_VemoControlMyLibraryTree::insert_sub_folders(CQB_VemoFileEntry* entry, Item parent,
                                                      int depth) {
    if (depth > kMaxLibraryTreeDepth) {
        return;
    }
    for (CQB_VemoFileEntry* folder : entry->folders) {
        // A program library folder below another lists its bundles itself.
        if (Item item = InsertFolderItem(folder, parent);
            item && folder->folder_kind != kFolderVemoLibrary) {
            insert_sub_folders(folder, item, depth + 1);
        }
    }
}

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree::InsertFolderItem(CQB_VemoFileEntry* entry,
                                                                     Item parent, Item after) {
    if (entry == nullptr) {
        return Item();
    }
    const std::wstring label = tarnix::ui::library::folder_label(*entry);
    return InsertItem(parent, label.c_str(), reinterpret_cast<LPARAM>(entry), 0, 0, after);
}

CQB_VemoFileEntry* CQB_VemoControlMyLibraryTree::GetItemEntry(Item item) const {
    return item ? reinterpret_cast<CQB_VemoFileEntry*>(GetItemData(item)) : nullptr;
}

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree::FindItemByEntry(
    const CQB_VemoFileEntry* entry, Item start) const {
    for (Item child = GetChild(start); child; child = GetNextSibling(child)) {
        if (GetItemEntry(child) == entry) {
            return child;
        }
        if (Item found = FindItemByEntry(entry, child)) {
            return found;
        }
    }
    return Item();
}

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree::FindItemByPath(
    const CQB_FilePath& path, Item start, CQB_VemoFileEntry** entry) const {
    for (Item child = GetChild(start); child; child = GetNextSibling(child)) {
        CQB_VemoFileEntry* at = GetItemEntry(child);
        if (at != nullptr && !path.IsEmpty() && at->path.IsSamePath(path)) {
            if (entry != nullptr) {
                *entry = at;
            }
            return child;
        }
        if (Item found = FindItemByPath(path, child, entry)) {
            return found;
        }
    }
    return Item();
}

void CQB_VemoControlMyLibraryTree::RefreshLabel(const CQB_VemoFileEntry* entry) {
    const Item item = entry != nullptr ? FindItemByEntry(entry, TVI_ROOT) : Item();
    if (item) {
        SetItemText(item, tarnix::ui::library::folder_label(*entry).c_str());
    }
}

void CQB_VemoControlMyLibraryTree::RefreshLabels(Item item, const CQB_VemoFileEntry* entry,
                                                 bool recurse) {
    if (entry == nullptr) {
        return;
    }
    if (item) {
        SetItemText(item, tarnix::ui::library::full_folder_label(*entry).c_str());
        if (!recurse) {
            return;
        }
        for (const CQB_VemoFileEntry* folder : entry->folders) {
            refresh_labels(folder, true, 1);
        }
        return;
    }
    refresh_labels(entry, recurse, 0);
}

void CQB_VemoControlMyLibraryTree::refresh_labels(const CQB_VemoFileEntry* entry, bool recurse,
                                                  int depth) {
    if (depth > kMaxLibraryTreeDepth) {
        return;
    }
    // An entry without an item of its own still passes the refresh on to its sub-folders.
    if (Item item = FindItemByEntry(entry, TVI_ROOT)) {
        SetItemText(item, tarnix::ui::library::full_folder_label(*entry).c_str());
    }
    if (recurse) {
        for (const CQB_VemoFileEntry* folder : entry->folders) {
            refresh_labels(folder, true, depth + 1);
        }
    }
}

bool CQB_VemoControlMyLibraryTree::SelectEntry(const CQB_VemoFileEntry* entry) {
    const Item item = FindItemByEntry(entry, TVI_ROOT);
    return item && SendMessageW(hwnd_, TVM_SELECTITEM, TVGN_CARET,
                                static_cast<LPARAM>(item.value)) != 0;
}

bool CQB_VemoControlMyLibraryTree::SetItemText(Item item, const wchar_t* text) {
    if (!item || !hwnd_ || text == nullptr) {
        return false;
    }
    std::wstring label = text;
    TVITEMW record;
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = label.data();
    return SendMessageW(hwnd_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record)) != 0;
}

std::wstring CQB_VemoControlMyLibraryTree::GetItemText(Item item) const {
    wchar_t text[1024] = {};
    TVITEMW record;
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = text;
    record.cchTextMax = 1024;
    if (!item || !hwnd_ ||
        !SendMessageW(hwnd_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record))) {
        return {};
    }
    return text;
}

bool CQB_VemoControlMyLibraryTree::RemoveSubFolderItems(const CQB_VemoFileEntry* entry) {
    const Item item = entry != nullptr ? FindItemByEntry(entry, TVI_ROOT) : Item();
    return item && DeleteChildren(item);
}

bool CQB_VemoControlMyLibraryTree::InsertSubFolderItems(CQB_VemoFileEntry* entry, Item parent,
                                                        bool recurse) {
    if (entry == nullptr) {
        return false;
    }
    if (!parent) {
        parent = FindItemByEntry(entry, TVI_ROOT);
        if (!parent) {
            return false;
        }
    }
    if (recurse) {
        insert_sub_folders(entry, parent, 1);
    } else {
        for (CQB_VemoFileEntry* folder : entry->folders) {
            InsertFolderItem(folder, parent);
        }
    }
    return true;
}

void CQB_VemoControlMyLibraryTree::PrepareMenu(const CQB_VemoFileEntry* entry) {
    const std::array<bool, 4> on = folder_menu_items(entry);
    const unsigned commands[] = {kAddFolderCommand, kRenameFolderCommand, kDeleteFolderCommand,
                                 kAddFileCommand};
    for (std::size_t i = 0; i < on.size(); ++i) {
        tarnix::framework::enable_menu_command(menu_.GetHandle(), commands[i], on[i]);
    }
    // The imports write into the design and pattern libraries, never into projects.
    const bool imports = entry != nullptr && entry->entry_type == kEntryFolder &&
                         pane_ != nullptr && pane_->ImportsLibraryFiles();
    for (const unsigned command : {kImportShapesCommand, kImportPatternsCommand}) {
        tarnix::framework::enable_menu_command(menu_.GetHandle(), command, imports);
    }
}

void CQB_VemoControlMyLibraryTree::ShowContextMenu(Item item, int x, int y) {
    CQB_VemoFileEntry* entry = GetItemEntry(item);
    if (entry == nullptr) {
        return;
    }
    PrepareMenu(entry);
    menu_entry_ = entry;
    menu_.TrackPopup(x, y, hwnd_, [this](unsigned long command) {
        OnMenuCommand(static_cast<unsigned>(command));
    });
}

bool CQB_VemoControlMyLibraryTree::PostMenuCommand(CQB_VemoFileEntry* entry, unsigned command) {
    // The library's tree hands its commands to its pane; a browser's tree to the pane it sits in.
    const HWND target = pane_ != nullptr ? pane_->GetHwnd() : hwnd_ ? GetParent(hwnd_) : HWND();
    if (entry == nullptr || !menu_.GetHandle() || !target) {
        return false;
    }
    PrepareMenu(entry);
    const UINT state = GetMenuState(menu_.GetHandle(), command, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1) || (state & MF_GRAYED) != 0) {
        return false;
    }
    menu_entry_ = entry;
    return PostMessageW(target, WM_COMMAND, command, 0) != FALSE;
}

void CQB_VemoControlMyLibraryTree::OnContextMenu(Item item, int screen_x, int screen_y) {
    ShowContextMenu(item, screen_x, screen_y);
}

bool CQB_VemoControlMyLibraryTree::OnMenuCommand(unsigned command) {
    CQB_VemoFileEntry* entry = menu_entry_;
    if (pane_ == nullptr || view_ == nullptr) {
        return false;
    }
    switch (command) {
        case kAddFolderCommand:
            return pane_->AddFolder(entry);
        case kRenameFolderCommand:
            return pane_->RenameFolder(entry);
        case kDeleteFolderCommand:
            return pane_->DeleteFolder(entry);
        case kAddFileCommand:
            return pane_->AddFiles(entry);
        case kImportShapesCommand:
        case kImportPatternsCommand:
            if (CQB_VemoMyLibraryHost* host = view_->Host()) {
                return host->ImportLibraryFiles(command == kImportShapesCommand
                                                    ? CQB_VemoMyLibraryHost::kImportShapes
                                                    : CQB_VemoMyLibraryHost::kImportPatterns,
                                                entry);
            }
            return false;
        default:
            return false;
    }
}

// A selection that went with its item tells nothing.
void CQB_VemoControlMyLibraryTree::OnSelChanged(Item item) {
    if (CQB_VemoFileEntry* entry = GetItemEntry(item); entry != nullptr && pane_ != nullptr) {
        pane_->OnFolderSelected(entry);
    }
}

void CQB_VemoControlMyLibraryTree::RemoveAllItems() {
    menu_entry_ = nullptr;
    DeleteChildren(TVI_ROOT);
}

void CQB_VemoControlMyLibraryTree::ForgetMenuEntry(const CQB_VemoFileEntry* entry) {
    if (menu_entry_ == entry) {
        menu_entry_ = nullptr;
    }
}

void CQB_VemoControlMyLibraryTree::OnDoubleClick(Item item) {
    OnSelChanged(item);
}

int CQB_VemoControlMyLibraryTree::CompareEntries(const CQB_VemoFileEntry* a,
                                                 const CQB_VemoFileEntry* b) {
    return a && b ? wcscasecmp(a->name.c_str(), b->name.c_str()) : 0;
}

int CQB_VemoControlMyLibraryTree::Compare(LPARAM data1, LPARAM data2) {
    return CompareEntries(reinterpret_cast<const CQB_VemoFileEntry*>(data1),
                          reinterpret_cast<const CQB_VemoFileEntry*>(data2));
}

// ---- Tree pane --------------------------------------------------------------------------------

CQB_VemoMyLibraryTreeView::CQB_VemoMyLibraryTreeView(CQB_VemoMyLibraryViewUI& view)
    : view_(view) {}

CQB_VemoMyLibraryTreeView::~CQB_VemoMyLibraryTreeView() {
    end_folder_image();
    anchors_.Clear();
}

CQB_ControlTree::Item CQB_VemoMyLibraryTreeView::AddRootEntry(CQB_VemoFileEntry* entry,
                                                              CQB_ControlTree::Item parent) {
    if (entry == nullptr) {
        return CQB_ControlTree::Item();
    }
    root_entries_.push_back(entry);
    return Tree().InsertFolderItem(entry, parent);
}

bool CQB_VemoMyLibraryTreeView::RemoveRootEntry(CQB_VemoFileEntry* entry,
                                                CQB_ControlTree::Item item) {
    if (entry == nullptr) {
        return true;
    }
    const auto listed = std::find(root_entries_.begin(), root_entries_.end(), entry);
    if (listed == root_entries_.end()) {
        return false;
    }
    root_entries_.erase(listed);
    Tree().ForgetMenuEntry(entry);
    if (item) {
        Tree().DeleteItem(item);
    }
    if (entry->parent != nullptr) {
        entry->DetachFromParent();
    }
    delete entry;
    return true;
}

CQB_ControlButton& CQB_VemoMyLibraryTreeView::Button(int item) {
    switch (item) {
        case kAddFolderItem:
            return add_folder_;
        case kDeleteFolderItem:
            return delete_folder_;
        case kAddFilesItem:
            return add_files_;
        default:
            return refresh_;
    }
}

bool CQB_VemoMyLibraryTreeView::OnInitDialog() {
    ::win::GetClientRect(GetHwnd(), &initial_client_);
    const struct {
        CQB_ControlButton* button;
        int item;
        unsigned icon;
    } kButtons[] = {{&add_folder_, kAddFolderItem, kAddFolderIcon},
                    {&delete_folder_, kDeleteFolderItem, kDeleteFolderIcon},
                    {&add_files_, kAddFilesItem, kAddFilesIcon},
                    {&refresh_, kRefreshItem, kRefreshIcon}};
    for (const auto& b : kButtons) {
        AttachControl(*b.button, b.item);
        b.button->SetIcon(b.icon);
    }
    AttachControl(Tree(), kTreeItem);
    // Nothing is selected yet: only refresh works.
    SetButtons(nullptr);
    anchors_.Add(&Tree(), false, false, true, true);
    return true;
}

bool CQB_VemoMyLibraryTreeView::OnSize(unsigned width, unsigned height) {
    anchors_.LayoutGrown(initial_client_, width, height);
    return false;
}

bool CQB_VemoMyLibraryTreeView::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kAddFolderItem:
            AddFolder(nullptr);
            return true;
        case kDeleteFolderItem:
            DeleteFolder(nullptr);
            return true;
        case kAddFilesItem:
            AddFiles(nullptr);
            return true;
        case kRefreshItem:
            Refresh();
            return true;
        case CQB_VemoControlMyLibraryTree::kAddFolderCommand:
        case CQB_VemoControlMyLibraryTree::kRenameFolderCommand:
        case CQB_VemoControlMyLibraryTree::kDeleteFolderCommand:
        case CQB_VemoControlMyLibraryTree::kAddFileCommand:
        case CQB_VemoControlMyLibraryTree::kImportShapesCommand:
        case CQB_VemoControlMyLibraryTree::kImportPatternsCommand:
            return Tree().OnMenuCommand(static_cast<unsigned>(command_id));
        default:
            return false;
    }
}

bool CQB_VemoMyLibraryTreeView::OnNotify(int control_id, void* header) {
    return Tree().HandleNotify(control_id, header);
}

void CQB_VemoMyLibraryTreeView::OnFolderSelected(CQB_VemoFileEntry* entry) {
    view_.ShowFolder(entry);
    SetButtons(entry);
}

void CQB_VemoMyLibraryTreeView::SetButtons(const CQB_VemoFileEntry* entry) {
    const FolderButtons on = ButtonsFor(entry);
    if (!on) {
        return;
    }
    add_folder_.Enable((*on)[0]);
    delete_folder_.Enable((*on)[1]);
    add_files_.Enable((*on)[2]);
}

CQB_VemoFileEntry* CQB_VemoMyLibraryTreeView::command_entry(CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        entry = Tree().GetItemEntry(Tree().GetSelection());
    }
    if (entry == nullptr) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kSelectFolderText);
    }
    return entry;
}

bool CQB_VemoMyLibraryTreeView::AddFolder(CQB_VemoFileEntry* entry) {
    CQB_VemoFileEntry* parent = command_entry(entry);
    if (parent == nullptr ||
        !folder_command_allowed(parent, ButtonsFor(parent), FolderCommand::kAddFolder)) {
        return false;
    }
    CQB_VemoMyLibraryAddFolderDialog dialog(parent);
    if (dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoMyLibraryAddFolderDialog::kResource),
                       GetHwnd(), CQB_VemoMyLibraryAddFolderDialog::kResource) != IDOK) {
        return false;
    }
    const CQB_ControlTree::Item parent_item = Tree().FindItemByEntry(parent, TVI_ROOT);
    CQB_VemoFileEntry* added = nullptr;
    if (dialog.isShortcut) {
        auto shortcut = std::make_unique<CQB_VemoFileEntryFolderShortcut>();
        shortcut->SetFromPath(dialog.resultPath, 0);
        if (!parent->AddChild(shortcut.get(), kChildSorted)) {
            return false;
        }
        added = shortcut.release();
        LoadFolderTree(added);
    } else {
        auto folder = std::make_unique<CQB_VemoFileEntryFolder>();
        folder->SetFromPath(dialog.resultPath, 0);
        if (!parent->AddChild(folder.get(), kChildSorted)) {
            return false;
        }
        added = folder.release();
    }
    if (parent_item) {
        Tree().InsertFolderItem(added, parent_item);
        Tree().SortAll(TVI_ROOT);
    }
    return true;
}

bool CQB_VemoMyLibraryTreeView::DeleteFolder(CQB_VemoFileEntry* entry) {
    entry = command_entry(entry);
    if (entry == nullptr) {
        return false;
    }
    if (!folder_command_allowed(entry, ButtonsFor(entry), FolderCommand::kDeleteFolder)) {
        return false;
    }
    auto* shortcut = entry->folder_kind == kFolderShortcut
                         ? dynamic_cast<CQB_VemoFileEntryFolderShortcut*>(entry)
                         : nullptr;
    // A shortcut's own path is its target's: the link itself is what goes.
    const CQB_FilePath& disk = shortcut != nullptr ? shortcut->shortcut_path : entry->path;
    if (disk.IsEmpty() || !(disk.Exists() || disk.IsShortcut())) {
        return false;
    }
    std::wstring name = entry->name.c_str();
    if (name.size() > kMaxItemText) {
        name.resize(kMaxItemText);
    }
    const unsigned question = MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND;
    if (AskRes(GetHwnd(), question, IDNO, kDeleteFolderCaption, kDeleteFolderQuestion,
               name.c_str()) != IDYES) {
        return false;
    }
    bool deleted = false;
    if (shortcut != nullptr) {
        deleted = disk.DeleteFile();
    } else {
        // The trash takes the whole tree: a folder that still holds something is asked about.
        const int held = tarnix::ui::library::count_folder_contents(disk);
        if (held > 0 && AskRes(GetHwnd(), question, IDNO, kDeleteFolderCaption,
                               kFolderNotEmptyQuestion, held) != IDYES) {
            return false;
        }
        deleted = disk.DeleteToRecycleBin();
    }
    if (!deleted) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kCannotDeleteFolder);
        return false;
    }
    if (shown_inside(view_.ShownFolder(), entry)) {
        view_.ShowFolder(nullptr);
    }
    const CQB_ControlTree::Item item = Tree().FindItemByEntry(entry, TVI_ROOT);
    entry->DetachFromParent();
    Tree().ForgetMenuEntry(entry);
    if (item) {
        SendMessageW(Tree().GetHwnd(), TVM_DELETEITEM, 0, static_cast<LPARAM>(item.value));
    }
    delete entry;
    return true;
}

bool CQB_VemoMyLibraryTreeView::RenameFolder(CQB_VemoFileEntry* entry) {
    entry = command_entry(entry);
    if (entry == nullptr || !folder_menu_items(entry)[1]) {
        return false;
    }
    const std::wstring old_path = entry->path.GetPath();
    CQB_VemoSvgAddFolderDialog dialog(entry, CQB_VemoSvgAddFolderDialog::kRenameMode);
    if (dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoSvgAddFolderDialog::kResource),
                       GetHwnd(), CQB_VemoSvgAddFolderDialog::kResource) != IDOK) {
        return false;
    }
    const CQB_ControlTree::Item item = Tree().FindItemByEntry(entry, TVI_ROOT);
    if (entry->path.GetPath() != old_path) {
        // The children's paths still lie inside the old name: they are read again.
        if (shown_inside(view_.ShownFolder(), entry)) {
            view_.ShowFolder(nullptr);
        }
        Tree().RemoveSubFolderItems(entry);
        entry->DeleteChildren(kClearFiles | kClearFolders);
        LoadFolderTree(entry);
        if (item) {
            Tree().InsertSubFolderItems(entry, item, true);
        }
    }
    std::wstring name = entry->name.c_str();
    if (name.size() > kMaxItemText) {
        name.resize(kMaxItemText);
    }
    SetItemText(item, name.c_str());
    return true;
}

bool CQB_VemoMyLibraryTreeView::AddFiles(CQB_VemoFileEntry* entry) {
    CQB_VemoFileEntry* folder = command_entry(entry);
    if (folder == nullptr ||
        !folder_command_allowed(folder, ButtonsFor(folder), FolderCommand::kAddFiles)) {
        return false;
    }
    if (CQB_VemoMyLibraryHost* host = view_.Host()) {
        host->ResetTools();
    }
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle | kFileDialogFilters | kFileDialogMultiple;
    options->title = CQB_WString(kImportTitle);
    options->caller_data = folder;
    AddFileTypes(*options);
    std::unique_ptr<CQB_FileDialog, tarnix::framework::ReleaseFileDialog> chooser(
        new CQB_FileOpenDialog());
    std::vector<CQB_FilePath> chosen;
    chooser->Run(std::move(options), GetHwnd(), [&chosen](CQB_FileDialog* run) {
        const CQB_FileDialogResult* result = run->Result();
        if (result == nullptr || !result->success) {
            return;
        }
        chosen.push_back(result->first_path);
        chosen.insert(chosen.end(), result->further_paths.begin(), result->further_paths.end());
    });
    if (chosen.empty()) {
        return false;
    }
    copy_chosen_files(chosen, folder);
    return true;
}

void CQB_VemoMyLibraryTreeView::copy_chosen_files(const std::vector<CQB_FilePath>& files,
                                                  CQB_VemoFileEntry* folder) {
    int refused = 0;
    for (const CQB_FilePath& file : files) {
        CQB_FilePath target;
        target.SetInFolder(folder->path, file.GetFileName().c_str());
        if (target.Exists()) {
            ++refused;
            continue;
        }
        view_.CopyFileToFolder(file, folder);
    }
    Refresh();
    // The copy never replaces a file: the user learns which were left out.
    if (refused > 0) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kFilesNotAdded, refused);
    }
}

bool CQB_VemoMyLibraryTreeView::Refresh() {
    CQB_FilePath remembered;
    if (CQB_VemoFileEntry* selected = Tree().GetItemEntry(Tree().GetSelection())) {
        remembered = selected->path;
    }
    // The library's top folders are made and read again: folders made, removed or linked on
    // disk since come into the tree.
    view_.Reload();
    // Files added on disk since are found by the next search, which indexes again.
    if (CQB_VemoMyLibraryManager* manager = view_.Manager()) {
        manager->ForgetSearchIndex();
    }
    CQB_VemoFileEntry* found = nullptr;
    const CQB_ControlTree::Item item =
        remembered.IsEmpty() ? CQB_ControlTree::Item()
                             : Tree().FindItemByPath(remembered, TVI_ROOT, &found);
    if (item) {
        SendMessageW(Tree().GetHwnd(), TVM_SELECTITEM, TVGN_CARET, 0);
        SendMessageW(Tree().GetHwnd(), TVM_SELECTITEM, TVGN_CARET,
                     static_cast<LPARAM>(item.value));
        return true;
    }
    OnRefreshedWithout();
    return true;
}

bool CQB_VemoMyLibraryTreeView::SetItemText(CQB_ControlTree::Item item, const wchar_t* text) {
    return Tree().SetItemText(item, text);
}

// ---- Designs pane -----------------------------------------------------------------------------

void CQB_VemoMyLibraryTreeView_MyLibrary::OnFolderSelected(CQB_VemoFileEntry* entry) {
    if (!clearing_) {
        CQB_VemoMyLibraryTreeView::OnFolderSelected(entry);
    }
}

FolderButtons CQB_VemoMyLibraryTreeView_MyLibrary::ButtonsFor(
    const CQB_VemoFileEntry* entry) const {
    if (const FolderButtons shared = shared_folder_buttons(entry)) {
        return shared;
    }
    switch (entry->folder_kind) {
        case 6:
        case kFolderNested:
        case kFolderVemoBundle:
            return kButtonsOff;
        default:
            return FolderButtons();
    }
}

void CQB_VemoMyLibraryTreeView_MyLibrary::Clear() {
    clearing_ = true;
    root_entries_.clear();
    tree_.RemoveAllItems();
    clearing_ = false;
}

// A designs shortcut is listed only while it leads to a folder.
void CQB_VemoMyLibraryTreeView_MyLibrary::LoadFolderTree(CQB_VemoFileEntry* folder) {
    if (CQB_VemoMyLibraryManager* manager = view_.Manager()) {
        manager->LoadFolderTree(
            folder->path, folder, true,
            {true, CQB_VemoMyLibraryManager::Shortcuts::kExistingFolderOnly});
    }
}

void CQB_VemoMyLibraryTreeView_MyLibrary::AddFileTypes(CQB_FileDialogOptions& options) const {
    static const wchar_t* const kSvgPatterns[] = {L"*.svg", L"*.svgz"};
    options.filters.AddType(L"All Readable Files", std::size(kSvgPatterns), kSvgPatterns);
    options.filters.AddType(L"All Scalable Vector Graphic (*.svg, *.svgz)",
                            std::size(kSvgPatterns), kSvgPatterns);
}

// The library's default folder is selected instead, and the selection event shows it.
void CQB_VemoMyLibraryTreeView_MyLibrary::OnRefreshedWithout() {
    CQB_VemoMyLibraryManager* manager = view_.Manager();
    if (manager == nullptr || manager->folder_to_select == nullptr ||
        !tree_.SelectEntry(manager->folder_to_select)) {
        SetButtons(nullptr);
    }
}

// ---- Projects pane ----------------------------------------------------------------------------

FolderButtons CQB_VemoMyLibraryTreeView_Projects::ButtonsFor(
    const CQB_VemoFileEntry* entry) const {
    if (const FolderButtons shared = shared_folder_buttons(entry)) {
        return shared;
    }
    switch (entry->folder_kind) {
        case 6:
            return std::array<bool, 3>{true, false, false};
        case kFolderNested:
            return std::array<bool, 3>{true, true, false};
        default:
            return FolderButtons();
    }
}

void CQB_VemoMyLibraryTreeView_Projects::Clear() {
    tree_.RemoveAllItems();
    root_entries_.clear();
}

// Project shortcuts are listed whether or not their folder is there.
void CQB_VemoMyLibraryTreeView_Projects::LoadFolderTree(CQB_VemoFileEntry* folder) {
    if (CQB_VemoMyLibraryManager* manager = view_.Manager()) {
        manager->LoadFolderTree(folder->path, folder, true,
                                {true, CQB_VemoMyLibraryManager::Shortcuts::kAlways});
    }
}

void CQB_VemoMyLibraryTreeView_Projects::AddFileTypes(CQB_FileDialogOptions& options) const {
    static const wchar_t* const kProjectPatterns[] = {L"*.plyx",  L"*.plyx2", L"*.plyx3",
                                                      L"*.plyx6", L"*.plyx4", L"*.plyx5"};
    options.filters.AddType(L"Korrand Projects (*.plyx, *.plyx2, *.plyx3, *.plyx4, *.plyx5",
                            std::size(kProjectPatterns), kProjectPatterns);
}

void CQB_VemoMyLibraryTreeView_Projects::OnRefreshedWithout() {
    OnFolderSelected(nullptr);
}
