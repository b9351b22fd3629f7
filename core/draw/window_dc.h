// How drawing code reaches a window's DC: the windowing layer hands in its implementation at
// start-up, so copies to windows need nothing of it here.
#pragma once

#include "platform/gdi/win_types.h"

namespace tarnix::core {

class WindowDcSource {
public:
    virtual ~WindowDcSource() = default;
    virtual win::HDC GetDC(win::HWND window) = 0;
    virtual void ReleaseDC(win::HWND window, win::HDC dc) = 0;
    virtual bool GetClientRect(win::HWND window, win::RECT& rect) = 0;
};

// Not owned; null (the default) makes every copy to a window fail.
void set_window_dc_source(WindowDcSource* source);
WindowDcSource* window_dc_source();

// A copy onto the window: `dest`, else its whole client area, is handed with the window's DC to
// `copy`, which answers whether it copied. False without a source, a rectangle or a DC.
template <typename Copy>
bool copy_to_window(win::HWND window, const win::RECT* dest, Copy&& copy) {
    WindowDcSource* windows = window_dc_source();
    if (!windows) {
        return false;
    }
    win::RECT r;
    if (dest) {
        r = *dest;
    } else if (!windows->GetClientRect(window, r)) {
        return false;
    }
    win::HDC dc = windows->GetDC(window);
    if (!dc) {
        return false;
    }
    const bool ok = copy(dc, r);
    windows->ReleaseDC(window, dc);
    return ok;
}

}  // namespace tarnix::core
