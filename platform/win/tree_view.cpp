// The built-in "SysTreeView32" class: items with images, lines and expand buttons, a caret that
// follows clicks and keys, refusable expansion, and its own vertical window scroll bar.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/list_models.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

using Id = TreeModel::Id;
constexpr int kIndent = 19;
constexpr int kButton = 9;

struct TreeData : ControlData {
    TreeModel model;
    HIMAGELIST images;
    HIMAGELIST state_images;
    int top = 0;  // first row shown
    bool dragging_ready = false;
    POINT press;
    Id pressed = 0;
};

Id id_of(HTREEITEM h) {
    return h.value;
}

HTREEITEM handle_of(Id id) {
    return HTREEITEM(id);
}

int row_height(const TreeData& d) {
    return image_row_height(d.images);
}

int visible_count(HWND hwnd, const TreeData& d) {
    return rows_in_view(hwnd, 0, row_height(d));
}

int indent_of(HWND hwnd, int depth) {
    DWORD s = style_of(hwnd);
    bool root_lines = (s & TVS_LINESATROOT) && (s & (TVS_HASLINES | TVS_HASBUTTONS));
    return (depth + (root_lines ? 1 : 0)) * kIndent;
}

void update_scroll_bar(HWND hwnd, TreeData& d) {
    int rows = static_cast<int>(d.model.visible_rows().size());
    int page = visible_count(hwnd, d);
    d.top = std::clamp(d.top, 0, std::max(0, rows - page));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = std::max(0, rows - 1);
    info.nPage = static_cast<UINT>(page);
    info.nPos = d.top;
    // The bar repaints with the window: every change here also invalidates the client area.
    SetScrollInfo(hwnd, SB_VERT, &info, FALSE);
}

void scroll_to(HWND hwnd, TreeData& d, int top) {
    int rows = static_cast<int>(d.model.visible_rows().size());
    int next = std::clamp(top, 0, std::max(0, rows - visible_count(hwnd, d)));
    if (next != d.top) {
        d.top = next;
        update_scroll_bar(hwnd, d);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void fill_tvitem(const TreeModel& m, Id id, TVITEMW* out) {
    const TreeModel::Item* i = m.item(id);
    out->hItem = handle_of(id);
    if (!i) {
        return;
    }
    out->mask |= TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE |
                 TVIF_CHILDREN;
    out->lParam = i->param;
    out->iImage = i->image;
    out->iSelectedImage = i->selected_image;
    out->cChildren = i->children.empty() ? i->children_flag : 1;
    out->state = (i->expanded ? TVIS_EXPANDED : 0) | (m.caret == id ? TVIS_SELECTED : 0) |
                 (m.drop_highlight == id ? TVIS_DROPHILITED : 0);
}

// Selects an item: TVN_SELCHANGING may refuse, TVN_SELCHANGED tells.
bool select(HWND hwnd, TreeData& d, Id id, UINT action) {
    TreeModel& m = d.model;
    if (id == m.caret || (id && !m.item(id))) {
        return id == m.caret;
    }
    NMTREEVIEWW nm;
    nm.action = action;
    fill_tvitem(m, m.caret, &nm.itemOld);
    fill_tvitem(m, id, &nm.itemNew);
    if (send_notify(hwnd, TVN_SELCHANGINGW, &nm.hdr) != 0) {
        return false;
    }
    m.caret = id;
    // A selected item's ancestors open, so the caret is always shown.
    for (Id p = m.parent(id); p; p = m.parent(p)) {
        if (auto* it = m.item(p)) {
            it->expanded = true;
        }
    }
    NMTREEVIEWW done;
    done.action = action;
    fill_tvitem(m, nm.itemOld.hItem.value, &done.itemOld);
    fill_tvitem(m, id, &done.itemNew);
    InvalidateRect(hwnd, nullptr, TRUE);
    update_scroll_bar(hwnd, d);
    send_notify(hwnd, TVN_SELCHANGEDW, &done.hdr);
    return true;
}

// Expands, collapses or toggles; the parent may refuse through TVN_ITEMEXPANDING.
bool expand(HWND hwnd, TreeData& d, Id id, UINT code, bool notify = true) {
    TreeModel::Item* i = d.model.item(id);
    if (!i) {
        return false;
    }
    bool open = code == TVE_EXPAND ? true : code == TVE_COLLAPSE ? false : !i->expanded;
    if (open == i->expanded) {
        return true;
    }
    UINT action = open ? TVE_EXPAND : TVE_COLLAPSE;
    if (notify) {
        NMTREEVIEWW nm;
        nm.action = action;
        fill_tvitem(d.model, id, &nm.itemNew);
        if (send_notify(hwnd, TVN_ITEMEXPANDINGW, &nm.hdr) != 0) {
            return false;
        }
    }
    i = d.model.item(id);  // the parent may have added or removed items meanwhile
    if (!i) {
        return false;
    }
    i->expanded = open;
    if (!open) {
        // A caret inside the closed branch moves up to it.
        for (Id p = d.model.parent(d.model.caret); p; p = d.model.parent(p)) {
            if (p == id) {
                select(hwnd, d, id, TVC_UNKNOWN);
                break;
            }
        }
    }
    update_scroll_bar(hwnd, d);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notify) {
        NMTREEVIEWW nm;
        nm.action = action;
        fill_tvitem(d.model, id, &nm.itemNew);
        send_notify(hwnd, TVN_ITEMEXPANDEDW, &nm.hdr);
    }
    return true;
}

struct Hit {
    Id id = 0;
    UINT flags = TVHT_NOWHERE;
};

Hit hit_test(HWND hwnd, const TreeData& d, POINT p) {
    Hit h;
    if (p.y < 0) {
        return h;
    }
    auto rows = d.model.visible_rows();
    int index = d.top + p.y / row_height(d);
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        return h;
    }
    h.id = rows[index].id;
    int indent = indent_of(hwnd, rows[index].depth);
    int cx = 0;
    int cy = 0;
    int image = ImageList_GetIconSize(d.images, &cx, &cy) ? cx + 3 : 0;
    if (p.x < indent) {
        bool on_button = (style_of(hwnd) & TVS_HASBUTTONS) && d.model.has_button(h.id) &&
                         p.x >= indent - kIndent;
        h.flags = on_button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (p.x < indent + image) {
        h.flags = TVHT_ONITEMICON;
    } else {
        h.flags = TVHT_ONITEMLABEL;
    }
    return h;
}

void paint_tree(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLOREDIT);
    auto data = control_data<TreeData>(hwnd);
    FillRect(p.dc, &p.client, GetSysColorBrush(COLOR_WINDOW));
    if (!data) {
        return;
    }
    TreeData& d = *data;
    const TreeModel& m = d.model;
    auto rows = m.visible_rows();
    int rh = row_height(d);
    DWORD style = style_of(hwnd);
    int cx = 0;
    int cy = 0;
    bool has_images = ImageList_GetIconSize(d.images, &cx, &cy) != FALSE;
    HBRUSH line = GetSysColorBrush(COLOR_BTNSHADOW);
    for (int r = d.top; r < static_cast<int>(rows.size()); ++r) {
        int y = (r - d.top) * rh;
        if (y >= p.client.bottom) {
            break;
        }
        Id id = rows[r].id;
        const TreeModel::Item& item = *m.item(id);
        int indent = indent_of(hwnd, rows[r].depth);
        int mid = y + rh / 2;
        if ((style & TVS_HASLINES) && indent >= kIndent) {
            int lx = indent - kIndent / 2 - 1;
            RECT h{lx, mid, indent - 2, mid + 1};
            FillRect(p.dc, &h, line);
            bool last = m.next_sibling(id) == 0;
            RECT v{lx, y, lx + 1, last ? mid + 1 : y + rh};
            FillRect(p.dc, &v, line);
        }
        if ((style & TVS_HASBUTTONS) && m.has_button(id) && indent >= kIndent) {
            int bx = indent - kIndent / 2 - 1 - kButton / 2;
            RECT b{bx, mid - kButton / 2, bx + kButton, mid - kButton / 2 + kButton};
            FillRect(p.dc, &b, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(p.dc, &b, line);
            RECT minus{b.left + 2, mid, b.right - 2, mid + 1};
            FillRect(p.dc, &minus, GetSysColorBrush(COLOR_WINDOWTEXT));
            if (!item.expanded) {
                RECT plus{bx + kButton / 2, b.top + 2, bx + kButton / 2 + 1, b.bottom - 2};
                FillRect(p.dc, &plus, GetSysColorBrush(COLOR_WINDOWTEXT));
            }
        }
        int x = indent;
        bool selected = m.caret == id || m.drop_highlight == id;
        if (has_images) {
            ImageList_Draw(d.images, selected && m.caret == id ? item.selected_image : item.image,
                           p.dc, x, y + (rh - cy) / 2, ILD_NORMAL);
            x += cx + 3;
        }
        SIZE ext{};
        GetTextExtentPoint32W(p.dc, item.text.c_str(), static_cast<int>(item.text.size()), &ext);
        RECT label{x, y + 1, x + static_cast<int>(ext.cx) + 4, y + rh - 1};
        bool show_selection = GetFocus() == hwnd || (style & TVS_SHOWSELALWAYS) ||
                              m.drop_highlight == id;
        if (selected && show_selection) {
            FillRect(p.dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(p.dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        RECT tr{x + 2, y, label.right, y + rh};
        DrawTextW(p.dc, item.text.c_str(), static_cast<int>(item.text.size()), &tr,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

std::wstring text_from(const TVITEMW& item) {
    if (!(item.mask & TVIF_TEXT) || !item.pszText || item.pszText == LPSTR_TEXTCALLBACKW) {
        return std::wstring();
    }
    return std::wstring(item.pszText);
}

void apply_item(TreeModel::Item& i, const TVITEMW& in) {
    if (in.mask & TVIF_TEXT) {
        i.text = text_from(in);
    }
    if (in.mask & TVIF_IMAGE) {
        i.image = in.iImage;
    }
    if (in.mask & TVIF_SELECTEDIMAGE) {
        i.selected_image = in.iSelectedImage;
    }
    if (in.mask & TVIF_PARAM) {
        i.param = in.lParam;
    }
    if (in.mask & TVIF_CHILDREN) {
        i.children_flag = in.cChildren;
    }
    if ((in.mask & TVIF_STATE) && (in.stateMask & TVIS_EXPANDED)) {
        i.expanded = (in.state & TVIS_EXPANDED) != 0;
    }
}

Id key_target(HWND hwnd, TreeData& d, WPARAM key) {
    TreeModel& m = d.model;
    auto rows = m.visible_rows();
    int at = m.row_of(m.caret);
    int page = visible_count(hwnd, d);
    int count = static_cast<int>(rows.size());
    if (count == 0) {
        return 0;
    }
    auto row = [&](int i) { return rows[std::clamp(i, 0, count - 1)].id; };
    switch (key) {
        case VK_UP:
            return at < 0 ? row(0) : row(at - 1);
        case VK_DOWN:
            return at < 0 ? row(0) : row(at + 1);
        case VK_PRIOR:
            return row(at - page);
        case VK_NEXT:
            return row(at + page);
        case VK_HOME:
            return row(0);
        case VK_END:
            return row(count - 1);
        default:
            return 0;
    }
}

}  // namespace

LRESULT tree_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<TreeData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    TreeData& d = *data;
    TreeModel& m = d.model;
    switch (message) {
        case TVM_INSERTITEMW: {
            auto* ins = reinterpret_cast<const TVINSERTSTRUCTW*>(lparam);
            if (!ins) {
                return 0;
            }
            Id parent = ins->hParent == TVI_ROOT || !ins->hParent ? 0 : id_of(ins->hParent);
            Id after = ins->hInsertAfter == TVI_FIRST  ? TreeModel::kFirst
                       : ins->hInsertAfter == TVI_SORT ? TreeModel::kSort
                       : ins->hInsertAfter == TVI_LAST || !ins->hInsertAfter
                           ? TreeModel::kLast
                           : id_of(ins->hInsertAfter);
            TreeModel::Item item;
            apply_item(item, ins->item);
            item.expanded = false;
            Id id = m.insert(parent, after, std::move(item));
            if (id) {
                update_scroll_bar(hwnd, d);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return static_cast<LRESULT>(id);
        }
        case TVM_DELETEITEM: {
            HTREEITEM h = handle_cast<HTREEITEM>(lparam);
            Id caret = m.caret;
            if (h == TVI_ROOT || !h) {
                m.clear();
            } else if (m.erase(id_of(h)).empty()) {
                return FALSE;
            }
            d.top = 0;
            update_scroll_bar(hwnd, d);
            InvalidateRect(hwnd, nullptr, TRUE);
            if (caret && !m.item(caret)) {
                // The caret went with the deleted items: the parent hears of the new none.
                NMTREEVIEWW nm;
                nm.action = TVC_UNKNOWN;
                send_notify(hwnd, TVN_SELCHANGEDW, &nm.hdr);
            }
            return TRUE;
        }
        case TVM_GETCOUNT:
            return static_cast<LRESULT>(m.size());
        case TVM_GETNEXTITEM: {
            Id id = id_of(handle_cast<HTREEITEM>(lparam));
            switch (wparam) {
                case TVGN_ROOT:
                    return static_cast<LRESULT>(m.first_child(0));
                case TVGN_NEXT:
                    return static_cast<LRESULT>(m.next_sibling(id));
                case TVGN_PREVIOUS:
                    return static_cast<LRESULT>(m.previous_sibling(id));
                case TVGN_PARENT:
                    return static_cast<LRESULT>(m.parent(id));
                case TVGN_CHILD:
                    return static_cast<LRESULT>(m.item(id) ? m.first_child(id) : 0);
                case TVGN_CARET:
                    return static_cast<LRESULT>(m.caret);
                case TVGN_DROPHILITE:
                    return static_cast<LRESULT>(m.drop_highlight);
                case TVGN_FIRSTVISIBLE: {
                    auto rows = m.visible_rows();
                    return d.top < static_cast<int>(rows.size())
                               ? static_cast<LRESULT>(rows[d.top].id)
                               : 0;
                }
                case TVGN_NEXTVISIBLE:
                case TVGN_PREVIOUSVISIBLE: {
                    auto rows = m.visible_rows();
                    int at = m.row_of(id);
                    int next = at + (wparam == TVGN_NEXTVISIBLE ? 1 : -1);
                    return at >= 0 && next >= 0 && next < static_cast<int>(rows.size())
                               ? static_cast<LRESULT>(rows[next].id)
                               : 0;
                }
                default:
                    return 0;
            }
        }
        case TVM_GETITEMW: {
            auto* item = reinterpret_cast<TVITEMW*>(lparam);
            const TreeModel::Item* i = item ? m.item(id_of(item->hItem)) : nullptr;
            if (!i) {
                return FALSE;
            }
            if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                std::size_t n = std::min<std::size_t>(i->text.size(), item->cchTextMax - 1);
                std::copy_n(i->text.data(), n, item->pszText);
                item->pszText[n] = 0;
            }
            if (item->mask & TVIF_IMAGE) {
                item->iImage = i->image;
            }
            if (item->mask & TVIF_SELECTEDIMAGE) {
                item->iSelectedImage = i->selected_image;
            }
            if (item->mask & TVIF_PARAM) {
                item->lParam = i->param;
            }
            if (item->mask & TVIF_CHILDREN) {
                item->cChildren = i->children.empty() ? i->children_flag : 1;
            }
            if (item->mask & TVIF_STATE) {
                Id id = id_of(item->hItem);
                item->state = ((i->expanded ? TVIS_EXPANDED : 0) |
                               (m.caret == id ? TVIS_SELECTED : 0) |
                               (m.drop_highlight == id ? TVIS_DROPHILITED : 0)) &
                              (item->stateMask ? item->stateMask : 0xFFFFFFFFu);
            }
            return TRUE;
        }
        case TVM_SETITEMW: {
            auto* item = reinterpret_cast<const TVITEMW*>(lparam);
            TreeModel::Item* i = item ? m.item(id_of(item->hItem)) : nullptr;
            if (!i) {
                return FALSE;
            }
            apply_item(*i, *item);
            if ((item->mask & TVIF_STATE) && (item->stateMask & TVIS_DROPHILITED)) {
                Id id = id_of(item->hItem);
                m.drop_highlight = (item->state & TVIS_DROPHILITED) ? id
                                   : m.drop_highlight == id ? 0
                                                            : m.drop_highlight;
            }
            update_scroll_bar(hwnd, d);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TVM_EXPAND:
            return expand(hwnd, d, id_of(handle_cast<HTREEITEM>(lparam)),
                          static_cast<UINT>(wparam) & 0x3, false);
        case TVM_SELECTITEM: {
            Id id = id_of(handle_cast<HTREEITEM>(lparam));
            if (wparam == TVGN_DROPHILITE) {
                m.drop_highlight = m.item(id) ? id : 0;
                InvalidateRect(hwnd, nullptr, TRUE);
                return TRUE;
            }
            if (wparam == TVGN_FIRSTVISIBLE) {
                scroll_to(hwnd, d, m.row_of(id));
                return TRUE;
            }
            return select(hwnd, d, m.item(id) ? id : 0, TVC_UNKNOWN);
        }
        case TVM_ENSUREVISIBLE: {
            Id id = id_of(handle_cast<HTREEITEM>(lparam));
            if (!m.item(id)) {
                return FALSE;
            }
            for (Id p = m.parent(id); p; p = m.parent(p)) {
                m.item(p)->expanded = true;
            }
            int row = m.row_of(id);
            int page = visible_count(hwnd, d);
            if (row < d.top) {
                scroll_to(hwnd, d, row);
            } else if (row >= d.top + page) {
                scroll_to(hwnd, d, row - page + 1);
            }
            update_scroll_bar(hwnd, d);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TVM_SORTCHILDRENCB: {
            auto* sort = reinterpret_cast<const TVSORTCB*>(lparam);
            if (!sort || !sort->lpfnCompare) {
                return FALSE;
            }
            Id parent = sort->hParent == TVI_ROOT || !sort->hParent ? 0 : id_of(sort->hParent);
            PFNTVCOMPARE cmp = sort->lpfnCompare;
            LPARAM extra = sort->lParam;
            bool ok = m.sort_children(
                parent, [&](std::intptr_t a, std::intptr_t b) { return cmp(a, b, extra); });
            InvalidateRect(hwnd, nullptr, TRUE);
            return ok;
        }
        case TVM_HITTEST: {
            auto* info = reinterpret_cast<TVHITTESTINFO*>(lparam);
            if (!info) {
                return 0;
            }
            Hit h = hit_test(hwnd, d, info->pt);
            info->flags = h.flags;
            info->hItem = handle_of(h.id);
            return static_cast<LRESULT>(h.id);
        }
        case TVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lparam);
            if (!r) {
                return FALSE;
            }
            Id id = 0;
            std::memcpy(&id, r, sizeof(id));
            int row = m.row_of(id);
            if (row < 0) {
                return FALSE;
            }
            RECT c;
            GetClientRect(hwnd, &c);
            int y = (row - d.top) * row_height(d);
            *r = RECT{0, y, c.right, y + row_height(d)};
            if (wparam) {
                auto rows = m.visible_rows();
                int cx = 0;
                int cy = 0;
                int image = ImageList_GetIconSize(d.images, &cx, &cy) ? cx + 3 : 0;
                r->left = indent_of(hwnd, rows[row].depth) + image;
                HDC dc = GetDC(hwnd);
                SIZE ext{};
                const std::wstring& t = m.item(id)->text;
                GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &ext);
                ReleaseDC(hwnd, dc);
                r->right = r->left + static_cast<int>(ext.cx) + 4;
            }
            return TRUE;
        }
        case TVM_SETIMAGELIST: {
            HIMAGELIST previous = wparam == TVSIL_STATE ? d.state_images : d.images;
            (wparam == TVSIL_STATE ? d.state_images : d.images) = handle_cast<HIMAGELIST>(lparam);
            update_scroll_bar(hwnd, d);
            InvalidateRect(hwnd, nullptr, TRUE);
            return handle_param(previous);
        }
        case TVM_GETIMAGELIST:
            return handle_param(wparam == TVSIL_STATE ? d.state_images : d.images);
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            Hit h = hit_test(hwnd, d, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            if (h.flags == TVHT_ONITEMBUTTON) {
                expand(hwnd, d, h.id, TVE_TOGGLE);
                return 0;
            }
            if (h.id && (h.flags & TVHT_ONITEM)) {
                select(hwnd, d, h.id, TVC_BYMOUSE);
                d.pressed = h.id;
                d.press = POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
                d.dragging_ready = true;
                ::win::SetCapture(hwnd);
            }
            NMHDR nm;
            send_notify(hwnd, NM_CLICK, &nm);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (d.dragging_ready && (wparam & MK_LBUTTON)) {
                int dx = GET_X_LPARAM(lparam) - d.press.x;
                int dy = GET_Y_LPARAM(lparam) - d.press.y;
                if (dx * dx + dy * dy >= 16) {
                    d.dragging_ready = false;
                    if (GetCapture() == hwnd) {
                        ReleaseCapture();
                    }
                    NMTREEVIEWW nm;
                    nm.action = 0;
                    fill_tvitem(m, d.pressed, &nm.itemNew);
                    nm.ptDrag = d.press;
                    send_notify(hwnd, TVN_BEGINDRAGW, &nm.hdr);
                }
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (d.dragging_ready) {
                d.dragging_ready = false;
                if (message == WM_LBUTTONUP && GetCapture() == hwnd) {
                    ReleaseCapture();
                }
            }
            return 0;
        case WM_LBUTTONDBLCLK: {
            Hit h = hit_test(hwnd, d, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            NMHDR nm;
            if (h.id && (h.flags & TVHT_ONITEM)) {
                select(hwnd, d, h.id, TVC_BYMOUSE);
                if (send_notify(hwnd, NM_DBLCLK, &nm) == 0) {
                    expand(hwnd, d, h.id, TVE_TOGGLE);
                }
            } else if (h.flags == TVHT_ONITEMBUTTON) {
                expand(hwnd, d, h.id, TVE_TOGGLE);
            } else {
                send_notify(hwnd, NM_DBLCLK, &nm);
            }
            return 0;
        }
        case WM_RBUTTONDOWN: {
            SetFocus(hwnd);
            Hit h = hit_test(hwnd, d, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            // The item under the pointer is marked while the parent handles the click.
            Id was = m.drop_highlight;
            m.drop_highlight = h.id;
            InvalidateRect(hwnd, nullptr, TRUE);
            NMHDR nm;
            LRESULT handled = send_notify(hwnd, NM_RCLICK, &nm);
            if (m.drop_highlight == h.id) {
                m.drop_highlight = was;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            if (!handled && IsWindow(hwnd)) {
                POINT s{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
                ClientToScreen(hwnd, &s);
                SendMessageW(GetParent(hwnd), WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.value),
                             MAKELPARAM(s.x, s.y));
            }
            return 0;
        }
        case WM_RBUTTONUP:
            // The right button's click was told on the press.
            return 0;
        case WM_KEYDOWN: {
            if (wparam == VK_RIGHT || wparam == VK_ADD) {
                if (m.caret) {
                    const auto* i = m.item(m.caret);
                    if (i && i->expanded && !i->children.empty() && wparam == VK_RIGHT) {
                        select(hwnd, d, i->children.front(), TVC_BYKEYBOARD);
                    } else {
                        expand(hwnd, d, m.caret, TVE_EXPAND);
                    }
                }
                return 0;
            }
            if (wparam == VK_LEFT || wparam == VK_SUBTRACT) {
                if (m.caret) {
                    const auto* i = m.item(m.caret);
                    if (i && i->expanded) {
                        expand(hwnd, d, m.caret, TVE_COLLAPSE);
                    } else if (wparam == VK_LEFT && m.parent(m.caret)) {
                        select(hwnd, d, m.parent(m.caret), TVC_BYKEYBOARD);
                    }
                }
                return 0;
            }
            Id target = key_target(hwnd, d, wparam);
            if (target) {
                select(hwnd, d, target, TVC_BYKEYBOARD);
                SendMessageW(hwnd, TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(target));
            }
            return 0;
        }
        case WM_VSCROLL: {
            int top = 0;
            if (scrolled_top(wparam, d.top, visible_count(hwnd, d), -1, &top)) {
                scroll_to(hwnd, d, top);
            }
            return 0;
        }
        case WM_MOUSEWHEEL:
            scroll_to(hwnd, d, wheeled_top(wparam, d.top));
            return 0;
        case WM_SIZE:
            update_scroll_bar(hwnd, d);
            return 0;
        default:
            return list_control_default(hwnd, message, wparam, lparam, paint_tree);
    }
}

}  // namespace tarnix::platform::win_detail
