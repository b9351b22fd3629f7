// Helpers shared by the built-in controls.
#include "platform/win/detail/control_paint.h"

#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

using Lock = std::lock_guard<std::recursive_mutex>;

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

void draw_focus(HDC dc, RECT r) {
    HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

void draw_sunken_frame(HDC dc, const RECT& r) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace tarnix::platform::win_detail
