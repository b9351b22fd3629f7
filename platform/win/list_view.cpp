// The built-in "SysListView32" class in report view: a header drawn by us, rows with an image
// and sub-items, check boxes as state images, selection by mouse and keys, and its own
// vertical window scroll bar.
#include <algorithm>
#include <string>

#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/list_models.h"
#include "platform/win/list_owner_data.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr int kHeaderHeight = 20;
constexpr int kTextPadding = 4;
constexpr int kCheckSize = 13;
constexpr int kCheckCell = 18;

struct ListData : ControlData {
    ListViewModel model;
    DWORD ex_style = 0;
    HIMAGELIST small_images;
    HIMAGELIST state_images;
    HIMAGELIST normal_images;
};

bool has_header(HWND hwnd) {
    return !(style_of(hwnd) & LVS_NOCOLUMNHEADER);
}

int header_height(HWND hwnd) {
    return has_header(hwnd) ? kHeaderHeight : 0;
}

int row_height(const ListData& d) {
    return image_row_height(d.small_images);
}

int visible_rows(HWND hwnd, const ListData& d) {
    return rows_in_view(hwnd, header_height(hwnd), row_height(d));
}

int row_at(HWND hwnd, const ListData& d, int y) {
    int top = header_height(hwnd);
    if (y < top) {
        return -1;
    }
    int index = d.model.top() + (y - top) / row_height(d);
    return index < d.model.count() ? index : -1;
}

int image_width(const ListData& d) {
    int cx = 0;
    int cy = 0;
    return ImageList_GetIconSize(d.small_images, &cx, &cy) ? cx + 2 : 0;
}

int check_width(const ListData& d) {
    return (d.ex_style & LVS_EX_CHECKBOXES) ? kCheckCell : 0;
}

int columns_width(HWND hwnd, const ListData& d) {
    int w = 0;
    for (int i = 0; i < d.model.column_count(); ++i) {
        w += d.model.column(i)->width;
    }
    if (w == 0) {
        RECT c;
        GetClientRect(hwnd, &c);
        w = c.right;
    }
    return w;
}

RECT row_rect(HWND hwnd, const ListData& d, int index) {
    int y = header_height(hwnd) + (index - d.model.top()) * row_height(d);
    return RECT{0, y, columns_width(hwnd, d), y + row_height(d)};
}

void update_scroll_bar(HWND hwnd, ListData& d) {
    int page = visible_rows(hwnd, d);
    d.model.set_top(d.model.top(), page);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, d.model.count() - 1);
    info.nPage = static_cast<UINT>(page);
    info.nPos = d.model.top();
    // The bar repaints with the window: every change here also invalidates the client area.
    SetScrollInfo(hwnd, SB_VERT, &info, FALSE);
}

void scroll_to(HWND hwnd, ListData& d, int top) {
    int before = d.model.top();
    d.model.set_top(top, visible_rows(hwnd, d));
    if (d.model.top() != before) {
        update_scroll_bar(hwnd, d);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void notify_changes(HWND hwnd, ListData& d, const std::vector<int>& rows,
                    const std::vector<unsigned>& old_states) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ListViewModel::Row* r = d.model.row(rows[k]);
        if (!r) {
            continue;
        }
        NMLISTVIEW nm;
        nm.iItem = rows[k];
        nm.uChanged = LVIF_STATE;
        nm.uNewState = r->state;
        nm.uOldState = k < old_states.size() ? old_states[k] : 0;
        nm.lParam = r->param;
        send_notify(hwnd, LVN_ITEMCHANGED, &nm.hdr);
    }
}

std::vector<unsigned> states_of(const ListData& d) {
    std::vector<unsigned> s;
    s.reserve(d.model.count());
    for (int i = 0; i < d.model.count(); ++i) {
        s.push_back(d.model.row(i)->state);
    }
    return s;
}

// Runs a change of states and tells the parent about each row that changed.
template <class F>
void change_states(HWND hwnd, ListData& d, F&& change) {
    std::vector<unsigned> before = states_of(d);
    std::vector<int> changed = change();
    std::vector<unsigned> old;
    for (int i : changed) {
        old.push_back(i < static_cast<int>(before.size()) ? before[i] : 0);
    }
    if (!changed.empty()) {
        InvalidateRect(hwnd, nullptr, TRUE);
        notify_changes(hwnd, d, changed, old);
    }
}

void draw_check(HDC dc, const ListData& d, int x, int y, unsigned image) {
    if (d.state_images) {
        if (image > 0) {
            ImageList_Draw(d.state_images, static_cast<int>(image) - 1, dc, x, y, ILD_NORMAL);
        }
        return;
    }
    RECT box{x + 1, y + 1, x + 1 + kCheckSize, y + 1 + kCheckSize};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    if (image == 2) {
        HBRUSH ink = GetSysColorBrush(COLOR_WINDOWTEXT);
        // A tick of short vertical strokes, falling then rising.
        for (int i = 0; i < 7; ++i) {
            int cx = box.left + 3 + i;
            int cy = i < 3 ? box.top + 5 + i : box.top + 7 - (i - 2);
            RECT s{cx, cy, cx + 1, cy + 3};
            FillRect(dc, &s, ink);
        }
    }
}

void paint_list(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLOREDIT);
    auto data = control_data<ListData>(hwnd);
    FillRect(p.dc, &p.client, GetSysColorBrush(COLOR_WINDOW));
    if (!data) {
        return;
    }
    ListData& d = *data;
    const ListViewModel& m = d.model;
    int header = header_height(hwnd);
    if (header > 0) {
        int x = 0;
        RECT strip{0, 0, p.client.right, header};
        FillRect(p.dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
        for (int c = 0; c < m.column_count(); ++c) {
            const auto* col = m.column(c);
            RECT cell{x, 0, x + col->width, header};
            FrameRect(p.dc, &cell, GetSysColorBrush(COLOR_BTNSHADOW));
            RECT text{cell.left + kTextPadding, 0, cell.right - kTextPadding, header};
            DrawTextW(p.dc, col->text.c_str(), static_cast<int>(col->text.size()), &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            x += col->width;
        }
    }
    bool full_row = (d.ex_style & LVS_EX_FULLROWSELECT) != 0;
    bool focused = GetFocus() == hwnd;
    int rh = row_height(d);
    int total = columns_width(hwnd, d);
    const bool owner_drawn = (style_of(hwnd) & LVS_OWNERDRAWFIXED) != 0;
    NMLVCUSTOMDRAW custom;
    custom.nmcd.hdc = p.dc;
    custom.nmcd.rc = p.client;
    custom.nmcd.dwDrawStage = CDDS_PREPAINT;
    const bool rows_asked =
        !owner_drawn && (send_notify(hwnd, NM_CUSTOMDRAW, &custom.nmcd.hdr) & CDRF_NOTIFYITEMDRAW);
    for (int i = m.top(); i < m.count(); ++i) {
        int y = header + (i - m.top()) * rh;
        if (y >= p.client.bottom) {
            break;
        }
        const ListViewModel::Row& row = *m.row(i);
        bool selected = (row.state & LVIS_SELECTED) != 0;
        if (style_of(hwnd) & LVS_OWNERDRAWFIXED) {
            DRAWITEMSTRUCT item;
            item.CtlType = ODT_LISTVIEW;
            item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
            item.itemID = static_cast<UINT>(i);
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = (selected ? ODS_SELECTED : 0) |
                             (focused && i == m.focused() ? ODS_FOCUS : 0);
            item.hwndItem = hwnd;
            item.hDC = p.dc;
            item.rcItem = RECT{0, y, total, y + rh};
            item.itemData = static_cast<std::uintptr_t>(row.param);
            if (HWND parent = GetParent(hwnd)) {
                SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            }
            continue;
        }
        bool cells_asked = false;
        if (rows_asked) {
            custom.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            custom.nmcd.rc = RECT{0, y, total, y + rh};
            custom.nmcd.dwItemSpec = static_cast<UINT_PTR>(i);
            custom.nmcd.uItemState = row.state;
            custom.nmcd.lItemlParam = row.param;
            custom.iSubItem = 0;
            const LRESULT answer = send_notify(hwnd, NM_CUSTOMDRAW, &custom.nmcd.hdr);
            if (answer & CDRF_SKIPDEFAULT) {
                continue;
            }
            cells_asked = (answer & CDRF_NOTIFYSUBITEMDRAW) != 0;
        }
        int x = 0;
        int ncols = std::max(1, m.column_count());
        for (int c = 0; c < ncols; ++c) {
            int width = m.column_count() > 0 ? m.column(c)->width : total;
            RECT cell{x, y, x + width, y + rh};
            if (cells_asked) {
                custom.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                custom.nmcd.rc = cell;
                custom.iSubItem = c;
                if (send_notify(hwnd, NM_CUSTOMDRAW, &custom.nmcd.hdr) & CDRF_SKIPDEFAULT) {
                    x += width;
                    continue;
                }
            }
            int text_left = cell.left + kTextPadding;
            if (c == 0) {
                int left = cell.left + 2;
                if (check_width(d)) {
                    draw_check(p.dc, d, left, y + (rh - 16) / 2,
                               ListViewModel::state_image(row.state));
                    left += kCheckCell;
                }
                if (d.small_images) {
                    ImageList_Draw(d.small_images, row.image, p.dc, left, y + 1, ILD_NORMAL);
                    left += image_width(d);
                }
                text_left = left + 2;
            }
            const std::wstring* text = m.cell(i, c);
            RECT label{text_left - 2, y, cell.right, y + rh};
            if (selected && (full_row || c == 0)) {
                RECT hl = full_row ? RECT{c == 0 ? text_left - 2 : cell.left, y, cell.right, y + rh}
                                   : label;
                FillRect(p.dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(p.dc, GetSysColor(COLOR_WINDOWTEXT));
            }
            if (text && !text->empty()) {
                RECT tr{text_left, y, cell.right - kTextPadding, y + rh};
                DrawTextW(p.dc, text->c_str(), static_cast<int>(text->size()), &tr,
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            }
            x += width;
        }
        if (focused && i == m.focused()) {
            const RECT focus{0, y, total, y + rh};
            DrawFocusRect(p.dc, &focus);
        }
    }
}

void fill_item(const ListData& d, LVITEMW* item) {
    const ListViewModel::Row* r = d.model.row(item->iItem);
    if (item->mask & LVIF_TEXT) {
        const std::wstring* t = d.model.cell(item->iItem, item->iSubItem);
        if (item->pszText && item->cchTextMax > 0) {
            std::size_t n = std::min<std::size_t>(t ? t->size() : 0, item->cchTextMax - 1);
            if (n) {
                std::copy_n(t->data(), n, item->pszText);
            }
            item->pszText[n] = 0;
        }
    }
    if (item->mask & LVIF_IMAGE) {
        item->iImage = r->image;
    }
    if (item->mask & LVIF_PARAM) {
        item->lParam = r->param;
    }
    if (item->mask & LVIF_STATE) {
        item->state = r->state & item->stateMask;
    }
}

std::wstring text_from(const LVITEMW* item) {
    if (!item->pszText || item->pszText == LPSTR_TEXTCALLBACKW) {
        return std::wstring();
    }
    return std::wstring(item->pszText);
}

// Moves the focus (and the selection, unless Ctrl holds it) by a key.
void key_move(HWND hwnd, ListData& d, int target) {
    ListViewModel& m = d.model;
    if (m.count() == 0) {
        return;
    }
    target = std::clamp(target, 0, m.count() - 1);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool single = (style_of(hwnd) & LVS_SINGLESEL) != 0;
    change_states(hwnd, d, [&] { return m.click(target, false, shift, single); });
    int page = visible_rows(hwnd, d);
    int before = m.top();
    m.ensure_visible(target, page);
    if (m.top() != before) {
        update_scroll_bar(hwnd, d);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void notify_click(HWND hwnd, UINT code, int index, int sub, LPARAM at) {
    NMITEMACTIVATE nm;
    nm.iItem = index;
    nm.iSubItem = sub;
    nm.ptAction = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    send_notify(hwnd, code, &nm.hdr);
}

int column_at(const ListData& d, int x) {
    int left = 0;
    for (int c = 0; c < d.model.column_count(); ++c) {
        int w = d.model.column(c)->width;
        if (x >= left && x < left + w) {
            return c;
        }
        left += w;
    }
    return 0;
}

}  // namespace

LRESULT list_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<ListData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    ListData& d = *data;
    ListViewModel& m = d.model;
    switch (message) {
        case LVM_INSERTCOLUMNW: {
            auto* col = reinterpret_cast<const LVCOLUMNW*>(lparam);
            if (!col) {
                return -1;
            }
            ListViewModel::Column c;
            if ((col->mask & LVCF_TEXT) && col->pszText) {
                c.text = col->pszText;
            }
            c.width = (col->mask & LVCF_WIDTH) ? col->cx : 60;
            c.format = (col->mask & LVCF_FMT) ? col->fmt : LVCFMT_LEFT;
            int index = m.insert_column(static_cast<int>(wparam), std::move(c));
            InvalidateRect(hwnd, nullptr, TRUE);
            return index;
        }
        case LVM_SETCOLUMNWIDTH: {
            int width = static_cast<int>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lparam))));
            if (width < 0) {
                // LVSCW_AUTOSIZE and friends: the widest text of the column.
                width = 60;
            }
            bool ok = m.set_column_width(static_cast<int>(wparam), width);
            InvalidateRect(hwnd, nullptr, TRUE);
            return ok;
        }
        case LVM_GETCOLUMNWIDTH: {
            const auto* c = m.column(static_cast<int>(wparam));
            return c ? c->width : 0;
        }
        case LVM_INSERTITEMW: {
            auto* item = reinterpret_cast<const LVITEMW*>(lparam);
            if (!item || item->iSubItem != 0 || item->iItem < 0) {
                return -1;
            }
            ListViewModel::Row row;
            row.cells.push_back((item->mask & LVIF_TEXT) ? text_from(item) : std::wstring());
            row.image = (item->mask & LVIF_IMAGE) ? item->iImage : 0;
            row.param = (item->mask & LVIF_PARAM) ? item->lParam : 0;
            row.state = (item->mask & LVIF_STATE) ? (item->state & item->stateMask) : 0;
            if ((d.ex_style & LVS_EX_CHECKBOXES) && ListViewModel::state_image(row.state) == 0) {
                row.state |= INDEXTOSTATEIMAGEMASK(1);
            }
            int index = m.insert(item->iItem, std::move(row));
            update_scroll_bar(hwnd, d);
            InvalidateRect(hwnd, nullptr, TRUE);
            return index;
        }
        case LVM_SETITEMW: {
            auto* item = reinterpret_cast<const LVITEMW*>(lparam);
            if (!item || !m.row(item->iItem) || item->iSubItem < 0 ||
                item->iSubItem >= ListViewModel::kMaxColumns) {
                return FALSE;
            }
            ListViewModel::Row& r = *m.row(item->iItem);
            if (item->mask & LVIF_TEXT) {
                m.set_cell(item->iItem, item->iSubItem, text_from(item));
            }
            if (item->iSubItem == 0) {
                if (item->mask & LVIF_IMAGE) {
                    r.image = item->iImage;
                }
                if (item->mask & LVIF_PARAM) {
                    r.param = item->lParam;
                }
                if (item->mask & LVIF_STATE) {
                    change_states(hwnd, d, [&] {
                        return m.set_state(item->iItem, item->state, item->stateMask);
                    });
                }
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_GETITEMW: {
            auto* item = reinterpret_cast<LVITEMW*>(lparam);
            if (!item || !m.row(item->iItem)) {
                return FALSE;
            }
            fill_item(d, item);
            return TRUE;
        }
        case LVM_SETITEMTEXTW: {
            auto* item = reinterpret_cast<const LVITEMW*>(lparam);
            if (!item || !m.set_cell(static_cast<int>(wparam), item->iSubItem, text_from(item))) {
                return FALSE;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_GETITEMTEXTW: {
            auto* item = reinterpret_cast<LVITEMW*>(lparam);
            if (!item || !m.row(static_cast<int>(wparam))) {
                return 0;
            }
            item->iItem = static_cast<int>(wparam);
            item->mask = LVIF_TEXT;
            fill_item(d, item);
            return item->pszText ? static_cast<LRESULT>(std::wcslen(item->pszText)) : 0;
        }
        case LVM_DELETEITEM: {
            bool ok = m.erase(static_cast<int>(wparam));
            if (ok) {
                update_scroll_bar(hwnd, d);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return ok;
        }
        case LVM_DELETEALLITEMS:
            m.clear();
            update_scroll_bar(hwnd, d);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case LVM_GETITEMCOUNT:
            return m.count();
        case LVM_GETSELECTEDCOUNT:
            return static_cast<LRESULT>(m.selected().size());
        case LVM_GETNEXTITEM: {
            int start = static_cast<int>(wparam);
            UINT flags = LOWORD(static_cast<std::uintptr_t>(lparam));
            for (int i = std::max(0, start + 1); i < m.count(); ++i) {
                const auto* r = m.row(i);
                bool ok = (!(flags & LVNI_SELECTED) || (r->state & LVIS_SELECTED)) &&
                          (!(flags & LVNI_FOCUSED) || (r->state & LVIS_FOCUSED));
                if (ok) {
                    return i;
                }
            }
            return -1;
        }
        case LVM_SETITEMSTATE: {
            auto* item = reinterpret_cast<const LVITEMW*>(lparam);
            int index = static_cast<int>(wparam);
            if (!item || (index != -1 && !m.row(index))) {
                return FALSE;
            }
            change_states(hwnd, d, [&] { return m.set_state(index, item->state, item->stateMask); });
            return TRUE;
        }
        case LVM_GETITEMSTATE: {
            const auto* r = m.row(static_cast<int>(wparam));
            return r ? static_cast<LRESULT>(r->state & static_cast<UINT>(lparam)) : 0;
        }
        case LVM_ENSUREVISIBLE: {
            int index = static_cast<int>(wparam);
            if (!m.row(index)) {
                return FALSE;
            }
            int before = m.top();
            m.ensure_visible(index, visible_rows(hwnd, d));
            if (m.top() != before) {
                update_scroll_bar(hwnd, d);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return TRUE;
        }
        case LVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lparam);
            int index = static_cast<int>(wparam);
            if (!r || !m.row(index)) {
                return FALSE;
            }
            int part = r->left;
            RECT b = row_rect(hwnd, d, index);
            int left = 2 + check_width(d);
            if (part == LVIR_ICON) {
                b.left = left;
                b.right = left + image_width(d);
            } else if (part == LVIR_LABEL) {
                b.left = left + image_width(d);
                b.right = m.column_count() > 0 ? m.column(0)->width : b.right;
            }
            *r = b;
            return TRUE;
        }
        case LVM_GETSUBITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lparam);
            const int index = static_cast<int>(wparam);
            const int sub_item = r ? static_cast<int>(r->top) : -1;
            if (!r || !m.row(index) || sub_item < 0 ||
                (sub_item > 0 && sub_item >= m.column_count())) {
                return FALSE;
            }
            RECT b = row_rect(hwnd, d, index);
            if (sub_item > 0) {
                int left = 0;
                for (int c = 0; c < sub_item; ++c) {
                    left += m.column(c)->width;
                }
                b.left = left;
                b.right = left + m.column(sub_item)->width;
            }
            *r = b;
            return TRUE;
        }
        case LVM_HITTEST: {
            auto* info = reinterpret_cast<LVHITTESTINFO*>(lparam);
            if (!info) {
                return -1;
            }
            info->iItem = row_at(hwnd, d, info->pt.y);
            info->flags = info->iItem >= 0 && info->pt.x < columns_width(hwnd, d) ? LVHT_ONITEM
                                                                                 : LVHT_NOWHERE;
            if (info->flags == LVHT_NOWHERE) {
                info->iItem = -1;
            }
            return info->iItem;
        }
        case LVM_SCROLL: {
            int dy = static_cast<int>(lparam);
            scroll_to(hwnd, d, m.top() + dy / row_height(d));
            return TRUE;
        }
        case LVM_GETTOPINDEX:
            return m.top();
        case LVM_GETCOUNTPERPAGE:
            return visible_rows(hwnd, d);
        case LVM_UPDATE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case LVM_SETIMAGELIST: {
            HIMAGELIST list = handle_cast<HIMAGELIST>(lparam);
            HIMAGELIST previous;
            if (wparam == LVSIL_SMALL) {
                previous = d.small_images;
                d.small_images = list;
            } else if (wparam == LVSIL_STATE) {
                previous = d.state_images;
                d.state_images = list;
            } else {
                previous = d.normal_images;
                d.normal_images = list;
            }
            update_scroll_bar(hwnd, d);
            InvalidateRect(hwnd, nullptr, TRUE);
            return handle_param(previous);
        }
        case LVM_GETIMAGELIST:
            return handle_param(wparam == LVSIL_SMALL   ? d.small_images
                                : wparam == LVSIL_STATE ? d.state_images
                                                        : d.normal_images);
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD previous = d.ex_style;
            DWORD mask = wparam ? static_cast<DWORD>(wparam) : 0xFFFFFFFFu;
            d.ex_style = (d.ex_style & ~mask) | (static_cast<DWORD>(lparam) & mask);
            if ((d.ex_style & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES)) {
                for (int i = 0; i < m.count(); ++i) {
                    if (ListViewModel::state_image(m.row(i)->state) == 0) {
                        m.row(i)->state |= INDEXTOSTATEIMAGEMASK(1);
                    }
                }
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return d.ex_style;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(hwnd);
            int x = GET_X_LPARAM(lparam);
            int index = row_at(hwnd, d, GET_Y_LPARAM(lparam));
            if (index >= 0 && check_width(d) && x >= 2 && x < 2 + kCheckCell) {
                change_states(hwnd, d, [&] {
                    unsigned old = m.row(index)->state;
                    m.toggle_check(index);
                    return old != m.row(index)->state ? std::vector<int>{index}
                                                      : std::vector<int>{};
                });
            } else if (index >= 0) {
                bool single = (style_of(hwnd) & LVS_SINGLESEL) != 0;
                change_states(hwnd, d, [&] {
                    return m.click(index, (wparam & MK_CONTROL) != 0, (wparam & MK_SHIFT) != 0,
                                   single);
                });
            } else if (!(wparam & (MK_CONTROL | MK_SHIFT))) {
                change_states(hwnd, d, [&] { return m.set_state(-1, 0, LVIS_SELECTED); });
            }
            notify_click(hwnd, message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK, index,
                         column_at(d, x), lparam);
            return 0;
        }
        case WM_RBUTTONDOWN: {
            SetFocus(hwnd);
            int index = row_at(hwnd, d, GET_Y_LPARAM(lparam));
            if (index >= 0 && !m.is_selected(index)) {
                bool single = (style_of(hwnd) & LVS_SINGLESEL) != 0;
                change_states(hwnd, d, [&] { return m.click(index, false, false, single); });
            }
            return 0;
        }
        case WM_RBUTTONUP: {
            int index = row_at(hwnd, d, GET_Y_LPARAM(lparam));
            notify_click(hwnd, NM_RCLICK, index, column_at(d, GET_X_LPARAM(lparam)), lparam);
            return DefWindowProcW(hwnd, message, wparam, lparam);
        }
        case WM_KEYDOWN: {
            NMLVKEYDOWN nm;
            nm.wVKey = static_cast<WORD>(wparam);
            send_notify(hwnd, LVN_KEYDOWN, &nm.hdr);
            int page = visible_rows(hwnd, d);
            int at = std::max(0, m.focused());
            switch (wparam) {
                case VK_UP:
                    key_move(hwnd, d, m.focused() < 0 ? 0 : at - 1);
                    break;
                case VK_DOWN:
                    key_move(hwnd, d, m.focused() < 0 ? 0 : at + 1);
                    break;
                case VK_PRIOR:
                    key_move(hwnd, d, at - page);
                    break;
                case VK_NEXT:
                    key_move(hwnd, d, at + page);
                    break;
                case VK_HOME:
                    key_move(hwnd, d, 0);
                    break;
                case VK_END:
                    key_move(hwnd, d, m.count() - 1);
                    break;
                case VK_SPACE:
                    if (check_width(d) && m.focused() >= 0) {
                        int f = m.focused();
                        change_states(hwnd, d, [&] {
                            m.toggle_check(f);
                            return std::vector<int>{f};
                        });
                    }
                    break;
                default:
                    break;
            }
            return 0;
        }
        case WM_VSCROLL: {
            int top = 0;
            if (scrolled_top(wparam, m.top(), visible_rows(hwnd, d), m.count(), &top)) {
                scroll_to(hwnd, d, top);
            }
            return 0;
        }
        case WM_MOUSEWHEEL:
            scroll_to(hwnd, d, wheeled_top(wparam, m.top()));
            return 0;
        case WM_SIZE:
            update_scroll_bar(hwnd, d);
            return 0;
        default:
            return list_control_default(hwnd, message, wparam, lparam, paint_list);
    }
}

}  // namespace tarnix::platform::win_detail

namespace win {

bool ListView_SetOwnerData(HWND hwnd, int count,
                           std::function<std::wstring(int row, int column)> source) {
    using namespace tarnix::platform::win_detail;
    auto data = control_data<ListData>(hwnd);
    if (!data) {
        return false;
    }
    data->model.set_owner_data(count, std::move(source));
    update_scroll_bar(hwnd, *data);
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

}  // namespace win
