// The framework's list view and tree view over the system's controls.
#include "framework/controls/list_controls.h"

#include <algorithm>
#include <cstring>

#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

CQB_ControlListView::~CQB_ControlListView() {
    list_event_.ClearHandlers();
    DeleteAllItems();
    rows_.clear();
    columns_.clear();
    if (hwnd_ && previous_proc_ && IsWindow(hwnd_)) {
        SendMessageW(hwnd_, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    }
    unsubclass(previous_proc_);
    if (image_list_) {
        ImageList_Destroy(image_list_);
    }
    CQB_Control::DetachWindow();
}

bool CQB_ControlListView::OnAttached() {
    SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    bind_user_data();
    subclass(&Proc, previous_proc_);
    counter_ = 0;
    return true;
}

LRESULT CQB_ControlListView::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_ControlListView*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->previous_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    WNDPROC previous = self->previous_proc_;
    if (message == WM_KEYUP && (wparam == VK_DELETE || wparam == VK_BACK)) {
        self->OnDeleteKey();
    }
    return CallWindowProcW(previous, hwnd, message, wparam, lparam);
}

void CQB_ControlListView::set_check(int index, bool checked) {
    LVITEMW state;
    state.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    state.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
}

namespace {

// The system's item record for an insert or set: the text, image and data the mask names.
LVITEMW list_item_of(const CQB_ControlListView::Item& item) {
    LVITEMW lv;
    lv.mask = item.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    lv.iItem = item.item;
    lv.iSubItem = item.sub_item;
    lv.pszText = item.text;
    lv.cchTextMax = item.text_max;
    lv.iImage = item.image;
    lv.lParam = item.data;
    return lv;
}

}  // namespace

int CQB_ControlListView::InsertItem(const Item& item) {
    if (!hwnd_) {
        return -1;
    }
    LVITEMW lv = list_item_of(item);
    int index = static_cast<int>(SendMessageW(hwnd_, LVM_INSERTITEMW, 0,
                                              reinterpret_cast<LPARAM>(&lv)));
    if (index >= 0 && (item.mask & kMaskCheck)) {
        set_check(index, item.checked);
    }
    return index;
}

bool CQB_ControlListView::SetItem(const Item& item) {
    if (!hwnd_) {
        return false;
    }
    LVITEMW lv = list_item_of(item);
    if (!SendMessageW(hwnd_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&lv))) {
        return false;
    }
    if (item.mask & kMaskCheck) {
        set_check(item.item, item.checked);
    }
    if (item.mask & kMaskUpdate) {
        SendMessageW(hwnd_, LVM_UPDATE, static_cast<WPARAM>(item.item), 0);
    }
    return true;
}

bool CQB_ControlListView::GetItem(Item* item) const {
    if (!hwnd_ || !item) {
        return false;
    }
    LVITEMW lv;
    lv.mask = (item->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM)) |
              ((item->mask & kMaskCheck) ? LVIF_STATE : 0);
    lv.iItem = item->item;
    lv.iSubItem = item->sub_item;
    lv.pszText = item->text;
    lv.cchTextMax = item->text_max;
    lv.stateMask = LVIS_STATEIMAGEMASK;
    if (!SendMessageW(hwnd_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lv))) {
        return false;
    }
    if (item->mask & kMaskCheck) {
        item->checked = ((lv.state & LVIS_STATEIMAGEMASK) >> 12) != 1;
    }
    if (item->mask & LVIF_TEXT) {
        item->text = lv.pszText;
    }
    if (item->mask & LVIF_IMAGE) {
        item->image = lv.iImage;
    }
    if (item->mask & LVIF_PARAM) {
        item->data = lv.lParam;
    }
    return true;
}

int CQB_ControlListView::GetSelectedIndex() const {
    if (!hwnd_) {
        return -1;
    }
    return static_cast<int>(SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                         LVNI_SELECTED));
}

int CQB_ControlListView::GetSelectedIndices(int* out) const {
    if (!hwnd_) {
        return 0;
    }
    int count = 0;
    int index = -1;
    int total = GetItemCount();
    // Each step moves forward, so the walk ends after at most one pass over the rows.
    for (int guard = 0; guard <= total; ++guard) {
        index = static_cast<int>(
            SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_SELECTED));
        if (index < 0) {
            break;
        }
        if (out) {
            out[count] = index;
        }
        ++count;
    }
    return count;
}

void CQB_ControlListView::ScrollToTop(int index) {
    if (!hwnd_) {
        return;
    }
    SendMessageW(hwnd_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    int top = static_cast<int>(SendMessageW(hwnd_, LVM_GETTOPINDEX, 0, 0));
    RECT row;
    row.left = LVIR_BOUNDS;
    RECT top_row;
    top_row.left = LVIR_BOUNDS;
    if (SendMessageW(hwnd_, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&row)) &&
        SendMessageW(hwnd_, LVM_GETITEMRECT, static_cast<WPARAM>(top),
                     reinterpret_cast<LPARAM>(&top_row))) {
        SendMessageW(hwnd_, LVM_SCROLL, 0, row.top - top_row.top);
    }
}

int CQB_ControlListView::GetItemCount() const {
    return hwnd_ ? static_cast<int>(SendMessageW(hwnd_, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

bool CQB_ControlListView::DeleteAllItems() {
    if (!hwnd_ || !IsWindow(hwnd_) || !SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0)) {
        return false;
    }
    rows_.clear();
    return true;
}

bool CQB_ControlListView::OnDeleteKey() {
    list_event_.Fire(GetSelectedIndex());
    return false;
}

CQB_ControlListViewColumn::CQB_ControlListViewColumn(unsigned string_id, int width)
    : width(width) {
    if (string_id != 0) {
        text.LoadResource(string_id);
    }
}

CQB_ControlListViewColumn::CQB_ControlListViewColumn(const wchar_t* header, int width)
    : width(width) {
    text.Set(header != nullptr ? header : L"");
}

int CQB_ControlListViewColumn::InsertInto(CQB_ControlListView& list, int index) const {
    return list.InsertColumn(index, *this);
}

int CQB_ControlListView::InsertColumn(int index, const wchar_t* text, int width) {
    return InsertColumn(index, CQB_ControlListViewColumn(text, width));
}

int CQB_ControlListView::InsertColumn(int index, const CQB_ControlListViewColumn& column) {
    if (!hwnd_) {
        return -1;
    }
    auto record = std::make_unique<Column>();
    record->text = column.text.c_str();
    LVCOLUMNW c;
    c.mask = column.mask;
    c.fmt = column.format;
    c.cx = column.width;
    c.pszText = record->text.data();
    c.cchTextMax = static_cast<int>(record->text.size()) + 1;
    c.iSubItem = column.sub_item;
    c.iImage = column.image;
    c.iOrder = column.order;
    const int at = static_cast<int>(
        SendMessageW(hwnd_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&c)));
    if (at >= 0) {
        columns_.push_back(std::move(record));
    }
    return at;
}

void CQB_ControlListView::SetImageList(HIMAGELIST list) {
    if (hwnd_) {
        SendMessageW(hwnd_, LVM_SETIMAGELIST, LVSIL_SMALL, handle_param(list));
    }
    if (image_list_ && image_list_ != list) {
        ImageList_Destroy(image_list_);
    }
    image_list_ = list;
}

// ---- Tree ----

CQB_ControlTree::~CQB_ControlTree() {
    first_.clear();
    second_.clear();
}

CQB_ControlTree::Item CQB_ControlTree::next(unsigned code, Item item) const {
    if (!hwnd_) {
        return Item();
    }
    return handle_cast<Item>(
        SendMessageW(hwnd_, TVM_GETNEXTITEM, code, static_cast<LPARAM>(item.value)));
}

CQB_ControlTree::Item CQB_ControlTree::GetChild(Item item) const {
    return item == TVI_ROOT || !item ? next(TVGN_ROOT, Item()) : next(TVGN_CHILD, item);
}

CQB_ControlTree::Item CQB_ControlTree::GetNextSibling(Item item) const {
    return next(TVGN_NEXT, item);
}

CQB_ControlTree::Item CQB_ControlTree::GetSelection() const {
    return next(TVGN_CARET, Item());
}

LPARAM CQB_ControlTree::GetItemData(Item item) const {
    TVITEMW tv;
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    return hwnd_ && SendMessageW(hwnd_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))
               ? tv.lParam
               : 0;
}

bool CQB_ControlTree::GetItemRect(Item item, RECT* out) const {
    // The message takes the item's handle in the rectangle it fills.
    RECT r{};
    std::memcpy(static_cast<void*>(&r), &item.value, sizeof(item.value));
    if (!hwnd_ || !SendMessageW(hwnd_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) {
        return false;
    }
    *out = r;
    return true;
}

CQB_ControlTree::Item CQB_ControlTree::InsertItem(Item parent, const wchar_t* text, LPARAM data,
                                                  int image, int selected_image, Item after) {
    if (!hwnd_) {
        return Item();
    }
    TVINSERTSTRUCTW ins;
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<wchar_t*>(text ? text : L"");
    ins.item.lParam = data;
    ins.item.iImage = image;
    ins.item.iSelectedImage = selected_image;
    return handle_cast<Item>(
        SendMessageW(hwnd_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

void CQB_ControlTree::OnSelChangedNotify(void* header) {
    OnSelChanged(static_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
}

void CQB_ControlTree::OnItemExpandingNotify(void* header) {
    OnItemExpanding(static_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
}

void CQB_ControlTree::OnDoubleClickNotify(Item item) {
    OnDoubleClick(item);
}

void CQB_ControlTree::OnRightClick(Item item) {
    POINT p;
    GetCursorPos(&p);
    OnContextMenu(item, p.x, p.y);
}

bool CQB_ControlTree::HandleNotify(int control_id, void* header) {
    auto* h = static_cast<NMHDR*>(header);
    if (!h || control_id != item_id_ || !hwnd_) {
        return false;
    }
    switch (h->code) {
        case TVN_BEGINDRAGW:
            OnBeginDrag(header);
            break;
        case TVN_ITEMEXPANDEDW:
            OnItemExpanded(header);
            break;
        case TVN_ITEMEXPANDINGW:
            OnItemExpandingNotify(header);
            break;
        case TVN_SELCHANGEDW:
        case TVN_SELCHANGEDA:
            OnSelChangedNotify(header);
            break;
        default:
            if (h->code == NM_RCLICK && h->hwndFrom == hwnd_) {
                Item item = next(TVGN_DROPHILITE, Item());
                OnRightClick(item ? item : GetSelection());
            } else if (h->code == NM_DBLCLK) {
                OnDoubleClickNotify(GetSelection());
            }
            break;
    }
    return false;
}

int CQB_ControlTree::sort_callback(LPARAM a, LPARAM b, LPARAM self) {
    return reinterpret_cast<CQB_ControlTree*>(self)->Compare(a, b);
}

bool CQB_ControlTree::SortAll(Item item) {
    if (!hwnd_) {
        return false;
    }
    // Depth first with a stack of our own: a deep tree cannot exhaust the call stack.
    std::vector<Item> pending{item};
    bool all = true;
    while (!pending.empty()) {
        Item parent = pending.back();
        pending.pop_back();
        TVSORTCB sort;
        sort.hParent = parent;
        sort.lpfnCompare = &sort_callback;
        sort.lParam = reinterpret_cast<LPARAM>(this);
        if (!SendMessageW(hwnd_, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort))) {
            all = false;
            continue;
        }
        std::vector<Item> children;
        for (Item c = GetChild(parent); c; c = GetNextSibling(c)) {
            children.push_back(c);
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.push_back(*it);
        }
    }
    return all;
}

bool CQB_ControlTree::DeleteItem(Item item) {
    return hwnd_ && item && SendMessageW(hwnd_, TVM_DELETEITEM, 0, static_cast<LPARAM>(item.value));
}

bool CQB_ControlTree::DeleteChildren(Item item) {
    if (!hwnd_) {
        return true;
    }
    Item child = GetChild(item);
    while (child) {
        Item following = GetNextSibling(child);
        SendMessageW(hwnd_, TVM_DELETEITEM, 0, static_cast<LPARAM>(child.value));
        child = following;
    }
    return true;
}
