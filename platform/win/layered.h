// Layered windows: a top-level whose whole content is given as a picture with per-pixel alpha.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/win_types.h"

namespace win {

constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;

// Shows the source DC's picture (premultiplied, with ULW_ALPHA) as the window's content, at
// the destination point and size when given. Without a compositing screen the picture is laid
// opaque over the dialog face colour.
BOOL UpdateLayeredWindow(HWND hwnd, HDC screen, const POINT* destination, const SIZE* size,
                         HDC source, const POINT* source_point, COLORREF key,
                         const BLENDFUNCTION* blend, DWORD flags);

}  // namespace win
