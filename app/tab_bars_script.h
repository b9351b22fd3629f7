// Script steps of the page bar and the project bar: presses, double clicks and drags sent to
// their windows as the mouse sends them, and their pictures.
#pragma once

#include <functional>
#include <string>

#include "platform/win/win_defs.h"

namespace tarnix::app {

// "page|project click X | dblclick X | drag X1 X2 | edges | png PATH" (y is the bar's middle);
// "edges" prints the tabs' right edges. False with `error` set when the bar has no window or the
// step is not understood.
bool run_tab_bar_step(::win::HWND main, const std::string& step,
                      const std::function<bool(::win::HWND, const std::string&)>& save_png,
                      std::string* error);

}  // namespace tarnix::app
