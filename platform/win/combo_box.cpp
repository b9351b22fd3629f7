// The built-in "COMBOBOX" class as a drop-down list, with its popup list ("ComboLBox"); with
// CBS_DROPDOWN its field also takes typed text.
#include <algorithm>

#include "platform/win/control_models.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr int kArrowWidth = 16;
constexpr int kMaxVisibleItems = 12;

struct ComboData : ControlData {
    DropListModel model;
    HWND popup;
    int hot = -1;  // the item under the pointer while the list is open
    int selection_at_open = -1;
    int dropped_width = 0;  // 0: as wide as the box
    int list_item_height = 0;  // 0: the font's; an owner-drawn box asks its parent at first
    int top = 0;               // the first row the open list shows
    // An editable box's field: text typed or set that is no item's choice.
    bool typed = false;
    std::wstring typed_text;
};

// CBS_DROPDOWN: the field takes typed text (CBS_DROPDOWNLIST shares its bit).
bool is_editable(HWND combo) {
    return (style_of(combo) & CBS_DROPDOWNLIST) == CBS_DROPDOWN;
}

// The field's text: typed text, else the chosen item's.
const std::wstring* field_text(const ComboData& data) {
    return data.typed ? &data.typed_text : data.model.text(data.model.selection());
}

int item_height(HWND hwnd) {
    SIZE ext{};
    with_window_font(hwnd, [&](HDC dc) { GetTextExtentPoint32W(dc, L"Ag", 2, &ext); });
    return std::max(1, static_cast<int>(ext.cy) + 2);
}

// An owner-drawn box (CBS_OWNERDRAWFIXED) has its parent draw each row and the selection field.
bool draws_items(HWND combo) {
    return (style_of(combo) & CBS_OWNERDRAWFIXED) != 0;
}

// The height of the open list's rows: set by CB_SETITEMHEIGHT, else measured by the parent of an
// owner-drawn box, else the font's.
int list_item_height(HWND combo, ComboData& data) {
    if (data.list_item_height <= 0 && draws_items(combo)) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_COMBOBOX;
        measure.CtlID = static_cast<UINT>(GetDlgCtrlID(combo));
        measure.itemHeight = static_cast<UINT>(item_height(combo));
        if (HWND parent = GetParent(combo)) {
            SendMessageW(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        }
        data.list_item_height = std::clamp(static_cast<int>(measure.itemHeight), 1, 255);
    }
    return data.list_item_height > 0 ? data.list_item_height : item_height(combo);
}

int visible_rows(const ComboData& data) {
    return std::clamp(data.model.count(), 1, kMaxVisibleItems);
}

// Scrolls the open list so that `row` is in view.
void show_row(ComboData& data, int row) {
    const int rows = visible_rows(data);
    if (row < data.top) {
        data.top = row;
    } else if (row >= data.top + rows) {
        data.top = row - rows + 1;
    }
    data.top = std::clamp(data.top, 0, std::max(0, data.model.count() - rows));
}

HWND combo_of_popup(HWND popup) {
    return handle_cast<HWND>(GetWindowLongPtrW(popup, GWLP_USERDATA));
}

void close_popup(HWND combo, bool accept) {
    auto data = control_data<ComboData>(combo);
    if (!data || !data->popup) {
        return;
    }
    HWND popup = data->popup;
    data->popup = HWND();
    if (GetCapture() == popup) {
        ReleaseCapture();
    }
    DestroyWindow(popup);
    bool changed = false;
    if (accept && data->hot >= 0 && (data->hot != data->model.selection() || data->typed)) {
        data->model.select(data->hot);
        data->typed = false;
        changed = true;
    }
    InvalidateRect(combo, nullptr, TRUE);
    if (changed) {
        notify_parent(combo, CBN_SELCHANGE);
    }
    notify_parent(combo, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    notify_parent(combo, CBN_CLOSEUP);
}

void open_popup(HWND combo) {
    auto data = control_data<ComboData>(combo);
    if (!data || data->popup) {
        return;
    }
    notify_parent(combo, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(combo, &r);
    int h = list_item_height(combo, *data);
    int rows = visible_rows(*data);
    HWND top = GetAncestor(combo, GA_ROOT);
    HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"ComboLBox", L"",
                                 WS_POPUP | WS_BORDER, r.left, r.bottom,
                                 std::max<int>(r.right - r.left, data->dropped_width),
                                 rows * h + 2, top, HMENU(), HINSTANCE(), nullptr);
    if (!popup) {
        return;
    }
    SetWindowLongPtrW(popup, GWLP_USERDATA, handle_param(combo));
    SendMessageW(popup, WM_SETFONT, static_cast<WPARAM>(SendMessageW(combo, WM_GETFONT, 0, 0)), 0);
    data->popup = popup;
    data->hot = data->model.selection();
    data->selection_at_open = data->model.selection();
    data->top = 0;
    show_row(*data, std::max(0, data->hot));
    // The box hears of its list before it shows, so that a keeper of the box can move it.
    HDC dc = GetDC(popup);
    SendMessageW(combo, WM_CTLCOLORLISTBOX, static_cast<WPARAM>(dc.value), handle_param(popup));
    ReleaseDC(popup, dc);
    ShowWindow(popup, SW_SHOWNA);
    SetCapture(popup);
    InvalidateRect(combo, nullptr, TRUE);
}

void send_draw_item(HWND combo, const ComboData& data, HDC dc, const RECT& rect, int index,
                    UINT state) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(combo));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = combo;
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = static_cast<std::uintptr_t>(data.model.data(index));
    if (HWND parent = GetParent(combo)) {
        SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
}

void paint_combo(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORLISTBOX);
    auto data = control_data<ComboData>(hwnd);
    RECT r = p.client;
    FillRect(p.dc, &r, p.background);
    draw_sunken_frame(p.dc, r);
    RECT arrow{r.right - kArrowWidth, r.top + 1, r.right - 1, r.bottom - 1};
    FillRect(p.dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(p.dc, &arrow, GetSysColorBrush(COLOR_BTNSHADOW));
    // The arrow: a small downward triangle drawn as shrinking lines.
    int cx = (arrow.left + arrow.right) / 2;
    int cy = (arrow.top + arrow.bottom) / 2 - 1;
    HBRUSH ink = GetSysColorBrush(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 4; ++i) {
        RECT line{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1};
        FillRect(p.dc, &line, ink);
    }
    RECT text{r.left + 2, r.top + 2, arrow.left - 1, r.bottom - 2};
    bool focused = GetFocus() == hwnd && !(data && data->popup);
    if (focused) {
        FillRect(p.dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (data && draws_items(hwnd)) {
        send_draw_item(hwnd, *data, p.dc, text, data->model.selection(),
                       ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0));
    } else if (data) {
        if (const std::wstring* t = field_text(*data)) {
            RECT label = text;
            label.left += 2;
            DrawTextW(p.dc, t->c_str(), static_cast<int>(t->size()), &label,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    if (focused) {
        DrawFocusRect(p.dc, &text);
    }
}

void paint_popup(HWND popup) {
    HWND combo = combo_of_popup(popup);
    Painter p(popup, WM_CTLCOLORLISTBOX);
    FillRect(p.dc, &p.client, GetSysColorBrush(COLOR_WINDOW));
    auto data = control_data<ComboData>(combo);
    if (!data) {
        return;
    }
    int h = list_item_height(combo, *data);
    const auto& items = data->model.items();
    for (int i = data->top;
         i < static_cast<int>(items.size()) && i < data->top + kMaxVisibleItems; ++i) {
        const int y = p.client.top + (i - data->top) * h;
        RECT row{p.client.left, y, p.client.right, y + h};
        if (draws_items(combo)) {
            send_draw_item(combo, *data, p.dc, row, i, i == data->hot ? ODS_SELECTED : 0);
            continue;
        }
        if (i == data->hot) {
            FillRect(p.dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(p.dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        row.left += 3;
        const std::wstring& t = items[static_cast<std::size_t>(i)].text;
        DrawTextW(p.dc, t.c_str(), static_cast<int>(t.size()), &row,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// Changes the choice from the keyboard; the parent hears of it at once.
void choose(HWND hwnd, int index) {
    auto data = control_data<ComboData>(hwnd);
    if (!data || (index == data->model.selection() && !data->typed) || index < 0) {
        return;
    }
    if (data->popup) {
        data->hot = std::min(index, data->model.count() - 1);
        show_row(*data, data->hot);
        InvalidateRect(data->popup, nullptr, TRUE);
        return;
    }
    data->model.select(index);
    data->typed = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    notify_parent(hwnd, CBN_SELCHANGE);
}

// A character typed into an editable field: the first after a choice replaces the item's text,
// backspace takes the last one off; the choice is then none.
void type_into(HWND hwnd, ComboData& data, wchar_t c) {
    if (!data.typed) {
        data.typed = true;
        data.typed_text.clear();
    }
    if (c == L'\b') {
        if (!data.typed_text.empty()) {
            data.typed_text.pop_back();
        }
    } else {
        data.typed_text.push_back(c);
    }
    data.model.select(-1);
    InvalidateRect(hwnd, nullptr, TRUE);
    notify_parent(hwnd, CBN_EDITCHANGE);
}

// The height given at creation is the open list's; the box itself is one line tall.
void fit_height(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    int height = item_height(hwnd) + 6;
    if (r.bottom - r.top != height) {
        SetWindowPos(hwnd, HWND(), 0, 0, r.right - r.left, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT item_text(const DropListModel& model, int index, wchar_t* out) {
    const std::wstring* t = model.text(index);
    if (!t) {
        return CB_ERR;
    }
    if (out) {
        std::copy(t->begin(), t->end(), out);
        out[t->size()] = 0;
    }
    return static_cast<LRESULT>(t->size());
}

}  // namespace

LRESULT combo_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<ComboData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    DropListModel& m = data->model;
    switch (message) {
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            // While the list is open, Enter and Esc close it instead of the dialog.
            auto* msg = reinterpret_cast<MSG*>(lparam);
            if (data->popup && msg && msg->message == WM_KEYDOWN &&
                (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            auto* text = reinterpret_cast<const wchar_t*>(lparam);
            int at = m.insert(message == CB_ADDSTRING ? -1 : static_cast<int>(wparam),
                              text ? text : L"");
            InvalidateRect(hwnd, nullptr, TRUE);
            return at < 0 ? CB_ERR : at;
        }
        case CB_DELETESTRING:
            if (!m.erase(static_cast<int>(wparam))) {
                return CB_ERR;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return m.count();
        case CB_RESETCONTENT:
            m.clear();
            data->typed = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case CB_GETCOUNT:
            return m.count();
        case CB_GETCURSEL:
            return m.selection();
        case CB_SETCURSEL: {
            bool valid = m.select(static_cast<int>(static_cast<std::intptr_t>(wparam)));
            data->typed = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            return valid && m.selection() >= 0 ? m.selection() : CB_ERR;
        }
        case CB_GETLBTEXT:
            return item_text(m, static_cast<int>(wparam), reinterpret_cast<wchar_t*>(lparam));
        case CB_GETLBTEXTLEN:
            return item_text(m, static_cast<int>(wparam), nullptr);
        case CB_GETITEMDATA: {
            int i = static_cast<int>(wparam);
            return i >= 0 && i < m.count() ? m.data(i) : CB_ERR;
        }
        case CB_SETITEMDATA:
            return m.set_data(static_cast<int>(wparam), lparam) ? TRUE : CB_ERR;
        case CB_FINDSTRINGEXACT: {
            auto* text = reinterpret_cast<const wchar_t*>(lparam);
            return text ? m.find_exact(static_cast<int>(static_cast<std::intptr_t>(wparam)), text)
                        : CB_ERR;
        }
        case CB_SHOWDROPDOWN:
            if (wparam) {
                open_popup(hwnd);
            } else {
                close_popup(hwnd, false);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return data->popup ? TRUE : FALSE;
        case CB_SETDROPPEDWIDTH:
            data->dropped_width = std::clamp(static_cast<int>(wparam), 0, 4096);
            return data->dropped_width;
        case CB_GETDROPPEDWIDTH:
            return data->dropped_width;
        // Index -1 is the selection field, which keeps the font's height.
        case CB_SETITEMHEIGHT:
            if (static_cast<int>(static_cast<std::intptr_t>(wparam)) == -1) {
                return 0;
            }
            if (lparam <= 0 || lparam > 255) {
                return CB_ERR;
            }
            data->list_item_height = static_cast<int>(lparam);
            return 0;
        case CB_GETITEMHEIGHT:
            return static_cast<int>(static_cast<std::intptr_t>(wparam)) == -1
                       ? item_height(hwnd)
                       : list_item_height(hwnd, *data);
        case WM_CTLCOLORLISTBOX:
            if (HWND parent = GetParent(hwnd)) {
                return SendMessageW(parent, message, wparam, lparam);
            }
            return 0;
        case WM_MOUSEWHEEL:
            if (data->popup) {
                const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
                data->top -= notches * 3;
                data->top = std::clamp(data->top, 0,
                                       std::max(0, m.count() - visible_rows(*data)));
                InvalidateRect(data->popup, nullptr, TRUE);
                return 0;
            }
            return DefWindowProcW(hwnd, message, wparam, lparam);
        case WM_SETTEXT:
            if (!is_editable(hwnd)) {
                return FALSE;
            }
            data->typed = true;
            data->typed_text = lparam != 0 ? reinterpret_cast<const wchar_t*>(lparam) : L"";
            m.select(-1);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case WM_GETTEXT: {
            const std::wstring* t = field_text(*data);
            auto* out = reinterpret_cast<wchar_t*>(lparam);
            if (!out || wparam == 0) {
                return 0;
            }
            std::size_t n = t ? std::min<std::size_t>(t->size(), wparam - 1) : 0;
            if (t) {
                std::copy_n(t->begin(), n, out);
            }
            out[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH: {
            const std::wstring* t = field_text(*data);
            return t ? static_cast<LRESULT>(t->size()) : 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(hwnd);
            if (data->popup) {
                close_popup(hwnd, false);
            } else {
                open_popup(hwnd);
            }
            return 0;
        case WM_KEYDOWN:
            switch (wparam) {
                case VK_UP:
                case VK_LEFT:
                    if (GetKeyState(VK_MENU) < 0 && data->popup) {
                        close_popup(hwnd, true);
                    } else {
                        choose(hwnd, std::max(0, (data->popup ? data->hot : m.selection()) - 1));
                    }
                    return 0;
                case VK_DOWN:
                case VK_RIGHT:
                    if (GetKeyState(VK_MENU) < 0 && wparam == VK_DOWN && !data->popup) {
                        open_popup(hwnd);
                    } else {
                        int from = data->popup ? data->hot : m.selection();
                        choose(hwnd, std::min(m.count() - 1, from + 1));
                    }
                    return 0;
                case VK_HOME:
                    choose(hwnd, 0);
                    return 0;
                case VK_END:
                    choose(hwnd, m.count() - 1);
                    return 0;
                case VK_F1 + 3:  // F4 opens and closes the list
                    if (data->popup) {
                        close_popup(hwnd, true);
                    } else {
                        open_popup(hwnd);
                    }
                    return 0;
                case VK_RETURN:
                    close_popup(hwnd, true);
                    return 0;
                case VK_ESCAPE:
                    close_popup(hwnd, false);
                    return 0;
                default:
                    return 0;
            }
        case WM_SYSKEYDOWN:
            if (wparam == VK_DOWN || wparam == VK_UP) {
                if (data->popup) {
                    close_popup(hwnd, true);
                } else {
                    open_popup(hwnd);
                }
                return 0;
            }
            return DefWindowProcW(hwnd, message, wparam, lparam);
        case WM_CHAR:
            if (is_editable(hwnd) && !data->popup && (wparam >= 0x20 || wparam == 0x08)) {
                type_into(hwnd, *data, static_cast<wchar_t>(wparam));
                return 0;
            }
            if (wparam > 0x20) {
                choose(hwnd, m.find_by_initial(static_cast<wchar_t>(wparam)));
            }
            return 0;
        case WM_CREATE:
            fit_height(hwnd);
            return 0;
        case WM_SETFONT: {
            LRESULT r = DefWindowProcW(hwnd, message, wparam, lparam);
            fit_height(hwnd);
            return r;
        }
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            notify_parent(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            close_popup(hwnd, false);
            InvalidateRect(hwnd, nullptr, TRUE);
            notify_parent(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_DESTROY:
            close_popup(hwnd, false);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_combo(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

LRESULT combo_list_proc(HWND popup, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND combo = combo_of_popup(popup);
    switch (message) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            auto data = control_data<ComboData>(combo);
            if (!data) {
                return 0;
            }
            RECT client;
            GetClientRect(popup, &client);
            POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            bool inside = PtInRect(&client, pt) != FALSE;
            int row = data->top + pt.y / list_item_height(combo, *data);
            if (inside && row >= 0 && row < data->model.count() && data->hot != row) {
                data->hot = row;
                InvalidateRect(popup, nullptr, TRUE);
            }
            // A click outside the list closes it without a choice.
            if (message == WM_LBUTTONDOWN && !inside) {
                close_popup(combo, false);
            } else if (message == WM_LBUTTONUP && inside) {
                close_popup(combo, true);
            }
            return 0;
        }
        case WM_CAPTURECHANGED: {
            auto data = control_data<ComboData>(combo);
            if (data && data->popup == popup) {
                close_popup(combo, false);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_popup(popup);
            return 0;
        default:
            return DefWindowProcW(popup, message, wparam, lparam);
    }
}

}  // namespace tarnix::platform::win_detail
