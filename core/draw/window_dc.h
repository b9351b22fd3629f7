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

}  // namespace tarnix::core
