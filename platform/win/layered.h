// Layered windows: a top-level whose whole content is given as a picture with per-pixel alpha.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/win_types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace win {

constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;

// Shows the source DC's picture (premultiplied, with ULW_ALPHA) as the window's content, at
// the destination point and size when given. On a compositing screen the backend shows it with
// its alpha; without one the picture is laid opaque over the dialog face colour.
BOOL UpdateLayeredWindow(HWND hwnd, HDC screen, const POINT* destination, const SIZE* size,
                         HDC source, const POINT* source_point, COLORREF key,
                         const BLENDFUNCTION* blend, DWORD flags);

}  // namespace win

namespace tarnix::platform {

// For backends: the premultiplied ARGB picture a composited layered top-level shows (borrowed;
// valid until the next UpdateLayeredWindow or the window's end), or null.
cairo_surface_t* layered_picture(::win::HWND top);
// For backends: drops the picture of a top-level whose peer goes.
void forget_layered_picture(::win::HWND top);

}  // namespace tarnix::platform
