// The default window procedure: text, fonts, closing, activation, erasing and hit testing.
#include <algorithm>
#include <cwchar>

#include "platform/win/backend.h"
#include "platform/win/detail/state.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"

namespace win {

using namespace tarnix::platform::win_detail;

namespace {

void fill_background(HWND hwnd, HDC hdc) {
    HBRUSH brush;
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w || !w->cls->background) {
            return;
        }
        brush = w->cls->background;
    }
    // Small values name a system colour plus one, as class backgrounds do.
    if (brush.value > 0 && brush.value <= 31) {
        brush = GetSysColorBrush(static_cast<int>(brush.value) - 1);
    }
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(hdc, &r, brush);
}

}  // namespace

namespace {

bool& thread_alt_alone() {
    thread_local bool alone = false;
    return alone;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
                Lock lock(state().mutex);
                if (Window* w = find(hwnd)) {
                    w->text = cs->lpszName;
                }
            }
            return TRUE;
        }
        case WM_SETTEXT: {
            bool top = false;
            std::wstring text;
            {
                Lock lock(state().mutex);
                Window* w = find(hwnd);
                if (!w) {
                    return FALSE;
                }
                auto* s = reinterpret_cast<const wchar_t*>(lparam);
                w->text = s ? s : L"";
                text = w->text;
                top = !w->parent && w->peer;
                invalidate(hwnd, nullptr, true, false);
            }
            if (top) {
                tarnix::platform::backend().set_peer_title(hwnd, text);
            }
            return TRUE;
        }
        case WM_GETTEXT: {
            Lock lock(state().mutex);
            Window* w = find(hwnd);
            auto* buffer = reinterpret_cast<wchar_t*>(lparam);
            if (!w || !buffer || wparam == 0) {
                return 0;
            }
            std::size_t n = std::min<std::size_t>(w->text.size(), wparam - 1);
            std::wmemcpy(buffer, w->text.data(), n);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH: {
            Lock lock(state().mutex);
            Window* w = find(hwnd);
            return w ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        case WM_SETFONT: {
            Lock lock(state().mutex);
            if (Window* w = find(hwnd)) {
                w->font = static_cast<LONG_PTR>(wparam);
                if (LOWORD(static_cast<WPARAM>(lparam))) {
                    invalidate(hwnd, nullptr, true, false);
                }
            }
            return 0;
        }
        case WM_GETFONT: {
            Lock lock(state().mutex);
            Window* w = find(hwnd);
            return w ? w->font : 0;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINT:
            print_window(hwnd, handle_cast<HDC>(static_cast<LPARAM>(wparam)), lparam);
            return 0;
        case WM_ERASEBKGND:
            fill_background(hwnd, handle_cast<HDC>(static_cast<LPARAM>(wparam)));
            return 1;
        case WM_ACTIVATE:
            if (LOWORD(wparam) != WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != hwnd && !IsChild(hwnd, focus)) {
                    SetFocus(hwnd);
                }
            }
            return 0;
        case WM_MOUSEACTIVATE: {
            HWND parent = GetParent(hwnd);
            if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) && parent) {
                LRESULT r = SendMessageW(parent, WM_MOUSEACTIVATE, wparam, lparam);
                if (r) {
                    return r;
                }
            }
            return MA_ACTIVATE;
        }
        case WM_SETCURSOR: {
            HWND parent = GetParent(hwnd);
            if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) && parent &&
                SendMessageW(parent, WM_SETCURSOR, wparam, lparam)) {
                return TRUE;
            }
            // The class cursor over the client area, the arrow elsewhere.
            HCURSOR cursor;
            {
                Lock lock(state().mutex);
                Window* w = find(hwnd);
                if (w && LOWORD(static_cast<std::uintptr_t>(lparam)) == HTCLIENT) {
                    cursor = w->cls->cursor;
                }
            }
            if (hwnd == handle_cast<HWND>(static_cast<LPARAM>(wparam))) {
                SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
            }
            return cursor ? TRUE : FALSE;
        }
        case WM_MOUSEWHEEL:
        case WM_CONTEXTMENU: {
            // Unhandled by a child, both go on to its parent.
            HWND parent = GetParent(hwnd);
            if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) && parent) {
                return SendMessageW(parent, message, wparam, lparam);
            }
            return 0;
        }
        case WM_NCHITTEST: {
            POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            RECT wr;
            if (!GetWindowRect(hwnd, &wr) || p.x < wr.left || p.x >= wr.right || p.y < wr.top ||
                p.y >= wr.bottom) {
                return HTNOWHERE;
            }
            ScreenToClient(hwnd, &p);
            RECT cr;
            GetClientRect(hwnd, &cr);
            if (p.x >= 0 && p.y >= 0 && p.x < cr.right && p.y < cr.bottom) {
                return HTCLIENT;
            }
            return p.y < 0 ? HTCAPTION : HTBORDER;
        }
        case WM_GETDLGCODE:
            return 0;
        case WM_RBUTTONUP: {
            // The context menu belongs to the window under the released button.
            POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            ClientToScreen(hwnd, &p);
            SendMessageW(hwnd, WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.value),
                         MAKELPARAM(p.x, p.y));
            return 0;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            // Alt pressed and released with no key between opens the menu bar.
            thread_alt_alone() = wparam == static_cast<WPARAM>(VK_MENU);
            if (wparam != static_cast<WPARAM>(VK_F1 + 9)) {
                return 0;
            }
            // Shift+F10 asks for the context menu from the keyboard: no position (-1, -1);
            // F10 alone is the menu bar's key.
            if (GetKeyState(VK_SHIFT) < 0) {
                SendMessageW(hwnd, WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.value), -1);
            } else {
                SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        }
        case WM_SYSKEYUP:
            if (wparam == static_cast<WPARAM>(VK_MENU) && thread_alt_alone()) {
                thread_alt_alone() = false;
                SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        case WM_SYSCHAR:
            thread_alt_alone() = false;
            SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU,
                         static_cast<LPARAM>(wparam));
            return 0;
        case WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == SC_KEYMENU) {
                tarnix::platform::win_detail::menu_bar_key(hwnd, static_cast<wchar_t>(lparam));
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace win
