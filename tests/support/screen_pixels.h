// Pixels read back from the X server for display tests, as 0xRRGGBB.
#pragma once

#include "platform/backend_gdk/gdk_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

namespace tarnix::test {

inline unsigned rgb_of(::win::COLORREF c) {
    return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
}

// A window's pixel at a client point; magenta when the server cannot answer.
inline unsigned pixel_at(::win::HWND hwnd, ::win::POINT client) {
    ::win::ClientToScreen(hwnd, &client);
    unsigned rgb = 0xff00ff;
    platform::x_read_pixel(client, &rgb);
    return rgb;
}

}  // namespace tarnix::test
