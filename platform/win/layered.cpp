// Layered windows over the window's own surface: the picture blended over the face colour.
#include "platform/win/layered.h"

#include "platform/win/paint.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

namespace win {

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* destination, const SIZE* size, HDC source,
                         const POINT* source_point, COLORREF, const BLENDFUNCTION* blend,
                         DWORD flags) {
    if (!IsWindow(hwnd) || !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT window;
    GetWindowRect(hwnd, &window);
    const int x = destination ? destination->x : window.left;
    const int y = destination ? destination->y : window.top;
    const int width = size ? size->cx : window.right - window.left;
    const int height = size ? size->cy : window.bottom - window.top;
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (destination || size) {
        SetWindowPos(hwnd, HWND(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!source) {
        return TRUE;
    }
    const POINT from = source_point ? *source_point : POINT{0, 0};
    HDC dc = GetDC(hwnd);
    if (!dc) {
        return FALSE;
    }
    BOOL ok = FALSE;
    if ((flags & ULW_ALPHA) && blend) {
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        RECT all = {0, 0, width, height};
        FillRect(dc, &all, face);
        DeleteObject(face);
        ok = AlphaBlend(dc, 0, 0, width, height, source, from.x, from.y, width, height, *blend);
    } else {
        ok = BitBlt(dc, 0, 0, width, height, source, from.x, from.y, SRCCOPY);
    }
    ReleaseDC(hwnd, dc);
    return ok;
}

}  // namespace win
