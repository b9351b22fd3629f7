// The built-in "SysTabControl32" class: a row of tabs over a page area; a click or Ctrl+Tab asks
// the parent (TCN_SELCHANGING) and then tells it (TCN_SELCHANGE).
#include <algorithm>

#include "platform/win/common_controls.h"
#include "platform/win/control_models.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

struct TabData : ControlData {
    TabModel model;
};

int caption_width(HWND hwnd, const std::wstring& text) {
    SIZE ext{};
    with_window_font(hwnd, [&](HDC dc) {
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &ext);
    });
    return static_cast<int>(ext.cx) + TabModel::kPadding;
}

// Asks the parent, then switches and tells it; answers whether the choice changed.
bool choose(HWND hwnd, TabModel& m, int index) {
    if (index < 0 || index >= m.count() || index == m.selection()) {
        return false;
    }
    NMHDR asking;
    if (send_notify(hwnd, TCN_SELCHANGING, &asking) != 0) {
        return false;
    }
    m.select(index);
    InvalidateRect(hwnd, nullptr, TRUE);
    NMHDR told;
    send_notify(hwnd, TCN_SELCHANGE, &told);
    return true;
}

void paint_tabs(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    auto data = control_data<TabData>(hwnd);
    FillRect(p.dc, &p.client, p.background);
    if (!data) {
        return;
    }
    const TabModel& m = data->model;
    RECT page{p.client.left, TabModel::kTabHeight, p.client.right, p.client.bottom};
    FrameRect(p.dc, &page, GetSysColorBrush(COLOR_BTNSHADOW));
    for (int i = 0; i < m.count(); ++i) {
        RECT r = m.item_rect(i);
        bool chosen = i == m.selection();
        if (chosen) {
            // The chosen tab stands a little taller and opens into its page.
            r.top -= 2;
            r.bottom += 1;
        }
        FillRect(p.dc, &r, GetSysColorBrush(chosen ? COLOR_WINDOW : COLOR_BTNFACE));
        RECT frame = r;
        if (chosen) {
            frame.bottom -= 1;
        }
        FrameRect(p.dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
        if (chosen) {
            RECT open{r.left + 1, r.bottom - 2, r.right - 1, r.bottom};
            FillRect(p.dc, &open, GetSysColorBrush(COLOR_WINDOW));
        }
        const std::wstring& t = m.tab(i)->text;
        DrawTextW(p.dc, t.c_str(), static_cast<int>(t.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (chosen && GetFocus() == hwnd) {
            RECT f = r;
            InflateRect(&f, -2, -2);
            DrawFocusRect(p.dc, &f);
        }
    }
}

}  // namespace

LRESULT tab_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<TabData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    TabModel& m = data->model;
    switch (message) {
        case TCM_INSERTITEMW:
        case TCM_SETITEMW: {
            auto* item = reinterpret_cast<const TCITEMW*>(lparam);
            if (!item) {
                return -1;
            }
            TabModel::Tab tab;
            if (message == TCM_SETITEMW) {
                if (const TabModel::Tab* old = m.tab(static_cast<int>(wparam))) {
                    tab = *old;
                } else {
                    return FALSE;
                }
            }
            if ((item->mask & TCIF_TEXT) && item->pszText) {
                tab.text = item->pszText;
            }
            if (item->mask & TCIF_PARAM) {
                tab.param = item->lParam;
            }
            tab.width = caption_width(hwnd, tab.text);
            InvalidateRect(hwnd, nullptr, TRUE);
            if (message == TCM_SETITEMW) {
                return m.set(static_cast<int>(wparam), tab) ? TRUE : FALSE;
            }
            return m.insert(static_cast<int>(wparam), tab);
        }
        case TCM_GETITEMW: {
            auto* item = reinterpret_cast<TCITEMW*>(lparam);
            const TabModel::Tab* tab = m.tab(static_cast<int>(wparam));
            if (!item || !tab) {
                return FALSE;
            }
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                std::size_t n = std::min<std::size_t>(tab->text.size(),
                                                      static_cast<std::size_t>(item->cchTextMax - 1));
                std::copy_n(tab->text.begin(), n, item->pszText);
                item->pszText[n] = 0;
            }
            if (item->mask & TCIF_PARAM) {
                item->lParam = tab->param;
            }
            return TRUE;
        }
        case TCM_DELETEITEM:
            InvalidateRect(hwnd, nullptr, TRUE);
            return m.erase(static_cast<int>(wparam)) ? TRUE : FALSE;
        case TCM_DELETEALLITEMS:
            m.clear();
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case TCM_GETITEMCOUNT:
            return m.count();
        case TCM_GETCURSEL:
            return m.selection();
        case TCM_SETCURSEL: {
            int previous = m.selection();
            int index = static_cast<int>(static_cast<std::intptr_t>(wparam));
            if (index < -1 || index >= m.count()) {
                return -1;
            }
            m.select(index);
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case TCM_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lparam);
            if (!out || !m.tab(static_cast<int>(wparam))) {
                return FALSE;
            }
            *out = m.item_rect(static_cast<int>(wparam));
            return TRUE;
        }
        case TCM_ADJUSTRECT: {
            auto* r = reinterpret_cast<RECT*>(lparam);
            if (!r) {
                return 0;
            }
            RECT page = m.page_rect(0, 0);
            int sign = wparam ? -1 : 1;
            r->left += sign * page.left;
            r->top += sign * page.top;
            r->right -= sign * 4;
            r->bottom -= sign * 4;
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN: {
            int hit = m.hit(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            if (hit >= 0) {
                SetFocus(hwnd);
                choose(hwnd, m, hit);
            }
            return 0;
        }
        case WM_KEYDOWN: {
            int n = m.count();
            if (n == 0) {
                return 0;
            }
            int at = std::max(0, m.selection());
            if (wparam == VK_RIGHT || (wparam == VK_TAB && GetKeyState(VK_CONTROL) < 0 &&
                                       GetKeyState(VK_SHIFT) >= 0)) {
                choose(hwnd, m, wparam == VK_TAB ? (at + 1) % n : std::min(n - 1, at + 1));
            } else if (wparam == VK_LEFT || wparam == VK_TAB) {
                choose(hwnd, m, wparam == VK_TAB ? (at + n - 1) % n : std::max(0, at - 1));
            }
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_tabs(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

// Ctrl+Tab anywhere in a dialog switches the dialog's first tab control, as the system's does.
bool tab_ctrl_tab(HWND dialog, bool back) {
    HWND tab;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) -> BOOL {
            if (is_class(child, L"SysTabControl32")) {
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tab));
    auto data = tab ? control_data<TabData>(tab) : nullptr;
    if (!data || data->model.count() == 0) {
        return false;
    }
    int n = data->model.count();
    int at = std::max(0, data->model.selection());
    return choose(tab, data->model, back ? (at + n - 1) % n : (at + 1) % n);
}

}  // namespace tarnix::platform::win_detail
