// Painting: update regions, WM_PAINT and device contexts on the top-level's backing surface.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/win_defs.h"

typedef struct _cairo_surface cairo_surface_t;

namespace win {

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

// WM_PRINT: the window paints itself (its client area, and with PRF_CHILDREN its children)
// into the memory device context in wparam; lparam holds the PRF_* flags.
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT PRF_CHECKVISIBLE = 0x0001;
constexpr UINT PRF_NONCLIENT = 0x0002;
constexpr UINT PRF_CLIENT = 0x0004;
constexpr UINT PRF_ERASEBKGND = 0x0008;
constexpr UINT PRF_CHILDREN = 0x0010;
constexpr UINT PRF_OWNED = 0x0020;

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);
// The dotted frame of the control that has the keyboard focus.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

}  // namespace win

namespace tarnix::platform {

// The backing surface of a top-level window's peer area (not owned; null before it is shown).
cairo_surface_t* backing_surface(::win::HWND top);
// What a top-level's native peer shows, in its client coordinates: the client area and the
// strips of its WS_HSCROLL/WS_VSCROLL bars (the backing surface has this size).
::win::RECT peer_area(::win::HWND top);
// Paints every window of the calling thread that needs it, without other messages.
void paint_pending();

}  // namespace tarnix::platform
