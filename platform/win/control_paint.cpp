// Helpers shared by the built-in controls.
#include "platform/win/detail/control_paint.h"

#include <algorithm>

#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

std::wstring text_of(HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    return w ? w->text : std::wstring();
}

void notify_parent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), handle_param(hwnd));
    }
}

void with_window_font(HWND hwnd, const std::function<void(HDC)>& measure) {
    HDC dc = GetDC(hwnd);
    HFONT font = handle_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
    measure(dc);
    if (old) {
        SelectObject(dc, old);
    }
    ReleaseDC(hwnd, dc);
}

Painter::Painter(HWND h, UINT ctlcolor) : hwnd(h) {
    dc = BeginPaint(hwnd, &ps);
    HFONT font = handle_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    if (font) {
        old_font = SelectObject(dc, font);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    GetClientRect(hwnd, &client);
    HWND parent = GetParent(hwnd);
    LRESULT brush =
        parent ? SendMessageW(parent, ctlcolor, static_cast<WPARAM>(dc.value), handle_param(hwnd))
               : 0;
    HBRUSH fallback = GetSysColorBrush(
        (ctlcolor == WM_CTLCOLOREDIT || ctlcolor == WM_CTLCOLORLISTBOX) && IsWindowEnabled(hwnd)
            ? COLOR_WINDOW
            : COLOR_BTNFACE);
    background = brush ? handle_cast<HBRUSH>(brush) : fallback;
}

Painter::~Painter() {
    if (old_font) {
        SelectObject(dc, old_font);
    }
    EndPaint(hwnd, &ps);
}

void draw_sunken_frame(HDC dc, const RECT& r) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
}

void draw_arrow_button(HDC dc, const RECT& r, int direction, bool pressed, bool enabled) {
    FillRect(dc, &r, GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    int size = std::max(1, std::min<int>(4, std::min(r.right - r.left, r.bottom - r.top) / 3));
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < size; ++i) {
        RECT line;
        switch (direction) {
            case 0:  // up: the tip at the top
                line = RECT{cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1};
                break;
            case 1:
                line = RECT{cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1};
                break;
            case 2:
                line = RECT{cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1};
                break;
            default:
                line = RECT{cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1};
                break;
        }
        FillRect(dc, &line, ink);
    }
}

LRESULT send_notify(HWND hwnd, UINT code, NMHDR* header) {
    HWND parent = GetParent(hwnd);
    if (!parent) {
        return 0;
    }
    header->hwndFrom = hwnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header->code = code;
    return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

bool scrolled_top(WPARAM wparam, int top, int page, int rows, int* out) {
    switch (LOWORD(wparam)) {
        case SB_LINEUP:
            *out = top - 1;
            return true;
        case SB_LINEDOWN:
            *out = top + 1;
            return true;
        case SB_PAGEUP:
            *out = top - page;
            return true;
        case SB_PAGEDOWN:
            *out = top + page;
            return true;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            *out = HIWORD(wparam);
            return true;
        case SB_TOP:
            *out = 0;
            return rows >= 0;
        case SB_BOTTOM:
            *out = rows;
            return rows >= 0;
        default:
            return false;
    }
}

LRESULT painted_control_default(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                void (*paint)(HWND)) {
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

LRESULT list_control_default(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                             void (*paint)(HWND)) {
    switch (message) {
        case WM_ENABLE:
            return DefWindowProcW(hwnd, message, wparam, lparam);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            return painted_control_default(hwnd, message, wparam, lparam, paint);
    }
}

int image_row_height(HIMAGELIST images) {
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    return std::max(18, cy + 2);
}

int rows_in_view(HWND hwnd, int top, int row_height) {
    RECT c;
    GetClientRect(hwnd, &c);
    return std::max(1, static_cast<int>(c.bottom - top) / row_height);
}

int wheeled_top(WPARAM wparam, int top) {
    return top - GET_WHEEL_DELTA_WPARAM(wparam) / 120 * 3;
}

}  // namespace tarnix::platform::win_detail

namespace win {

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect->left, rect->top, rect->right, rect->bottom);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    return TRUE;
}

}  // namespace win
