// Drops on the folder tree: designs dragged from the grid onto a folder or the favourites, and
// folders of the tree dragged onto other folders.
#include <algorithm>
#include <string>
#include <vector>

#include "core/text/string_table.h"
#include "framework/dialogs/message_box.h"
#include "library/entries/file_entry.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/library/library_tree.h"
#include "ui/library/library_window.h"

using namespace ::win;

namespace {

constexpr unsigned kFileCannotMoveHere = 539;
constexpr unsigned kSomeFilesCannotMove = 540;
constexpr unsigned kFolderCannotMoveHere = 541;
// The box names at most this many of the files that stayed.
constexpr std::size_t kMaxNamedFiles = 10;
// A folder kind that takes dropped files besides plain folders and the user's root.
constexpr std::int32_t kDropFolderKind6 = 6;

bool drop_takes_files(const CQB_VemoFileEntry& folder) {
    return folder.folder_kind == kFolderPlain || folder.folder_kind == kFolderMyLibrary ||
           folder.folder_kind == kDropFolderKind6;
}

// SVG files and projects move; a native design only when it is a file of its own.
bool drop_can_move(const CQB_VemoFileEntry& entry) {
    if (entry.entry_type == kEntrySvg || entry.entry_type == kEntryPlyx) {
        return true;
    }
    return entry.entry_type == kEntryVemo && !entry.locked &&
           !(entry.parent != nullptr && entry.parent->folder_kind == kFolderVemoBundle);
}

// True when `path` is `folder` or lies anywhere below it.
bool drop_path_inside(const std::wstring& path, const std::wstring& folder) {
    std::wstring base = folder;
    while (base.size() > 1 && base.back() == L'/') {
        base.pop_back();
    }
    if (base.empty() || path.compare(0, base.size(), base) != 0) {
        return false;
    }
    return path.size() == base.size() || path[base.size()] == L'/';
}

// The entries below a moved folder follow it: their paths start with the new one.
void drop_rebase_paths(CQB_VemoFileEntry& entry, const std::wstring& from, const std::wstring& to,
                       int depth) {
    constexpr int kMaxRebaseDepth = 64;
    if (depth > kMaxRebaseDepth) {
        return;
    }
    for (auto* list : {&entry.files, &entry.folders}) {
        for (CQB_VemoFileEntry* child : *list) {
            const std::wstring& text = child->path.Text();
            if (drop_path_inside(text, from)) {
                child->path.SetPath(to + text.substr(from.size()));
            }
            drop_rebase_paths(*child, from, to, depth + 1);
        }
    }
}

void drop_error(HWND owner, unsigned text_id) {
    ShowErrorBoxRes(owner, tarnix::resources::kErrorCaption, text_id);
}

}  // namespace

// ---- Folder tree ------------------------------------------------------------------------------

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree::ItemAt(POINT client) const {
    if (!hwnd_) {
        return Item();
    }
    TVHITTESTINFO hit;
    hit.pt = client;
    return handle_cast<Item>(SendMessageW(hwnd_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

void CQB_VemoControlMyLibraryTree::SetDropTarget(Item item) {
    if (hwnd_) {
        SendMessageW(hwnd_, TVM_SELECTITEM, TVGN_DROPHILITE, static_cast<LPARAM>(item.value));
    }
}

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree::DropTarget() const {
    if (!hwnd_) {
        return Item();
    }
    return handle_cast<Item>(SendMessageW(hwnd_, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0));
}

void CQB_VemoControlMyLibraryTree::OnBeginDrag(void* header) {
    const auto* nm = static_cast<const NMTREEVIEWW*>(header);
    if (nm == nullptr || pane_ == nullptr) {
        return;
    }
    if (const Item item = ItemAt(nm->ptDrag)) {
        pane_->BeginFolderDrag(item, nm->ptDrag.x, nm->ptDrag.y);
    }
}

bool CQB_VemoControlMyLibraryTree::MoveFolder(Item dragged_item, CQB_VemoFileEntry* dragged,
                                              Item target_item, CQB_VemoFileEntry* target) {
    if (dragged == nullptr || target == nullptr) {
        return false;
    }
    const bool allowed =
        target->entry_type == kEntryFolder && dragged->entry_type == kEntryFolder &&
        dragged->folder_kind == kFolderPlain &&
        (target->folder_kind == kFolderPlain || target->folder_kind == kFolderMyLibrary ||
         target->folder_kind == kDropFolderKind6) &&
        // Into itself or below itself the disk move may still succeed through a link.
        !drop_path_inside(target->path.Text(), dragged->path.Text());
    CQB_FilePath moved = dragged->path;
    if (!allowed || !moved.Move(target->path, false)) {
        drop_error(hwnd_, kFolderCannotMoveHere);
        return false;
    }
    const std::wstring old_path = dragged->path.Text();
    dragged->path = moved;
    drop_rebase_paths(*dragged, old_path, moved.Text(), 0);
    dragged->DetachFromParent();
    target->AddChild(dragged, kChildSorted);
    if (dragged_item) {
        DeleteItem(dragged_item);
    }
    const Item item = InsertFolderItem(dragged, target_item);
    if (item) {
        SendMessageW(hwnd_, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(item.value));
    }
    return true;
}

// ---- Tree pane --------------------------------------------------------------------------------

CQB_ControlTree::Item CQB_VemoMyLibraryTreeView::item_under_cursor() {
    const HWND tree = Tree().GetHwnd();
    if (!tree || DropMessage() == 0) {
        return CQB_ControlTree::Item();
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT bounds{};
    ::win::GetWindowRect(tree, &bounds);
    if (cursor.x < bounds.left || cursor.x >= bounds.right || cursor.y < bounds.top ||
        cursor.y >= bounds.bottom) {
        return CQB_ControlTree::Item();
    }
    ScreenToClient(tree, &cursor);
    return Tree().ItemAt(cursor);
}

void CQB_VemoMyLibraryTreeView::post_drop_message(CQB_ControlTree::Item item) {
    PostMessageW(GetHwnd(), DropMessage(), static_cast<WPARAM>(item.value), 0);
}

void CQB_VemoMyLibraryTreeView::HighlightDropTarget() {
    if (DropMessage() != 0) {
        Tree().SetDropTarget(item_under_cursor());
    }
}

bool CQB_VemoMyLibraryTreeView::DropOnFolderAt() {
    const CQB_ControlTree::Item item = item_under_cursor();
    if (!item) {
        Tree().SetDropTarget(CQB_ControlTree::Item());
        return false;
    }
    if (CQB_VemoFileEntry* folder = Tree().GetItemEntry(item)) {
        DropEntriesOnFolder(&view_.GetSelection(), folder);
    }
    post_drop_message(item);
    return true;
}

void CQB_VemoMyLibraryTreeView::DropEntriesOnFolder(CQB_VemoFileEntrySelection* selection,
                                                    CQB_VemoFileEntry* folder) {
    if (selection == nullptr || folder == nullptr) {
        return;
    }
    // In selection order; the moves below change the lists the selection points into.
    std::vector<CQB_VemoFileEntry*> entries;
    for (const auto& [index, entry] : selection->entries) {
        if (entry != nullptr) {
            entries.push_back(entry);
        }
    }
    if (folder->entry_type != kEntryFolder) {
        drop_error(GetHwnd(), kFileCannotMoveHere);
        return;
    }
    if (folder->folder_kind == kFolderFavorites) {
        if (entries.empty()) {
            drop_error(GetHwnd(), kFileCannotMoveHere);
            return;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            view_.AddFavorite(entries[i], i + 1 == entries.size());
        }
        return;
    }
    if (!drop_takes_files(*folder)) {
        drop_error(GetHwnd(), kFileCannotMoveHere);
        return;
    }
    const std::vector<std::wstring> stayed = move_files_into(entries, folder);
    if (stayed.empty()) {
        return;
    }
    std::wstring text;
    if (!tarnix::core::load_string(kSomeFilesCannotMove, text)) {
        text = L"Some of the files cannot be moved.";
    }
    text += L"\n";
    for (std::size_t i = 0; i < stayed.size() && i < kMaxNamedFiles; ++i) {
        text += L"\n" + stayed[i];
    }
    if (stayed.size() > kMaxNamedFiles) {
        text += L"\n...";
    }
    std::wstring caption;
    if (!tarnix::core::load_string(tarnix::resources::kErrorCaption, caption)) {
        caption = L"Error";
    }
    ShowErrorBox(GetHwnd(), caption.c_str(), L"%ls", text.c_str());
}

std::vector<std::wstring> CQB_VemoMyLibraryTreeView::move_files_into(
    const std::vector<CQB_VemoFileEntry*>& entries, CQB_VemoFileEntry* folder) {
    std::vector<std::wstring> stayed;
    std::vector<CQB_VemoFileEntry*> old_tops;
    bool moved_any = false;
    for (CQB_VemoFileEntry* entry : entries) {
        CQB_FilePath moved = entry->path;
        // A file of the same name in the target stays where it is: Move never replaces it.
        if (!drop_can_move(*entry) || !moved.Move(folder->path, false)) {
            stayed.push_back(entry->path.GetFileName());
            continue;
        }
        CQB_VemoFileEntry* old_parent = entry->parent;
        if (old_parent != nullptr) {
            old_parent->RemoveChild(entry, 0);
            old_tops.push_back(old_parent->FindTopmostParent());
        }
        entry->parent = nullptr;
        entry->path = moved;
        folder->AddChild(entry, kChildSorted);
        moved_any = true;
    }
    if (!moved_any) {
        return stayed;
    }
    CQB_VemoFileEntry* top = folder->FindTopmostParent();
    Tree().RefreshLabels(CQB_ControlTree::Item(), top, true);
    for (CQB_VemoFileEntry* old_top : old_tops) {
        if (old_top != top) {
            Tree().RefreshLabels(CQB_ControlTree::Item(), old_top, true);
        }
    }
    // The grid no longer lists the files that left its folder.
    view_.ThumbPane().ShowFolderAgain();
    return stayed;
}

bool CQB_VemoMyLibraryTreeView::BeginFolderDrag(CQB_ControlTree::Item item, int, int) {
    if (DropMessage() == 0) {
        return false;
    }
    CQB_VemoFileEntry* entry = Tree().GetItemEntry(item);
    if (entry == nullptr) {
        return false;
    }
    dragged_item_ = item;
    dragged_entry_ = entry;
    // The closed-folder icon and the title on white, 16 pixels high.
    const HWND tree = Tree().GetHwnd();
    const HDC screen = GetDC(tree);
    const HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring title = entry->title.IsEmpty() ? entry->name.c_str() : entry->title.c_str();
    SIZE extent{};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
    const int width = std::max(1, static_cast<int>(extent.cx) + 32);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, 16);
    const HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    RECT whole{0, 0, width, 16};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (HICON icon = LoadIconW(tarnix::platform::program_module(),
                               MAKEINTRESOURCEW(CQB_VemoControlMyLibraryTree::kClosedFolderIcon))) {
        DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, 3);
        DestroyIcon(icon);
    }
    SetBkMode(dc, TRANSPARENT);
    RECT text_rect{20, 0, width, 20};
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text_rect,
              DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old_bitmap);
    SelectObject(dc, old_font);
    DeleteDC(dc);
    ReleaseDC(tree, screen);
    end_folder_image();
    folder_drag_images_ = ImageList_Create(width, 16, ILC_COLOR32, 1, 1);
    ImageList_Add(folder_drag_images_, bitmap, HBITMAP());
    DeleteObject(bitmap);
    POINT cursor{};
    GetCursorPos(&cursor);
    ImageList_BeginDrag(folder_drag_images_, 0, 0, 0);
    ImageList_DragEnter(HWND(), cursor.x, cursor.y);
    folder_dragging_ = true;
    SetCapture(GetHwnd());
    return true;
}

void CQB_VemoMyLibraryTreeView::end_folder_image() {
    if (folder_drag_images_) {
        ImageList_Destroy(folder_drag_images_);
        folder_drag_images_ = HIMAGELIST();
    }
}

void CQB_VemoMyLibraryTreeView::DragFolderMove() {
    Tree().SetDropTarget(item_under_cursor());
    POINT cursor{};
    GetCursorPos(&cursor);
    ImageList_DragMove(cursor.x, cursor.y);
}

void CQB_VemoMyLibraryTreeView::EndFolderDrag() {
    ImageList_DragLeave(HWND());
    ImageList_EndDrag();
    // Cleared first: the release of the capture comes back as a capture change.
    folder_dragging_ = false;
    if (GetCapture() == GetHwnd()) {
        ReleaseCapture();
    }
    const CQB_ControlTree::Item target = item_under_cursor();
    CQB_VemoFileEntry* dragged = dragged_entry_;
    const CQB_ControlTree::Item dragged_item = dragged_item_;
    dragged_entry_ = nullptr;
    dragged_item_ = CQB_ControlTree::Item();
    if (!target) {
        Tree().SetDropTarget(CQB_ControlTree::Item());
        return;
    }
    CQB_ControlTree::Item selected = target;
    if (target != dragged_item) {
        CQB_VemoFileEntry* entry = Tree().GetItemEntry(target);
        // The moved folder's new item stays selected, not its new parent.
        if (entry != nullptr && Tree().MoveFolder(dragged_item, dragged, target, entry)) {
            selected = Tree().GetSelection();
        }
    }
    post_drop_message(selected);
}

bool CQB_VemoMyLibraryTreeView::OnMessage(MSG* msg) {
    if (DropMessage() != 0 && msg->message == DropMessage()) {
        Tree().SetDropTarget(CQB_ControlTree::Item());
        const auto item = handle_cast<CQB_ControlTree::Item>(static_cast<LRESULT>(msg->wParam));
        // The item may have gone with a reload since the drop.
        if (Tree().GetItemEntry(item) != nullptr) {
            SendMessageW(Tree().GetHwnd(), TVM_SELECTITEM, TVGN_CARET,
                         static_cast<LPARAM>(item.value));
        }
        return true;
    }
    // Another window took the mouse: the drag ends where it is, nothing moved.
    if (msg->message == WM_CAPTURECHANGED && folder_dragging_) {
        folder_dragging_ = false;
        ImageList_DragLeave(HWND());
        ImageList_EndDrag();
        Tree().SetDropTarget(CQB_ControlTree::Item());
        dragged_entry_ = nullptr;
        dragged_item_ = CQB_ControlTree::Item();
    }
    return false;
}

bool CQB_VemoMyLibraryTreeView::OnMouseMove(int, int, WPARAM) {
    if (!folder_dragging_) {
        return false;
    }
    DragFolderMove();
    return true;
}

bool CQB_VemoMyLibraryTreeView::OnLButtonUp(int, int, WPARAM) {
    if (!folder_dragging_) {
        return false;
    }
    EndFolderDrag();
    return true;
}
