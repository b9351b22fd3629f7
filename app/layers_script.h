// Script steps of the Layers list: presses and drags sent to its window as the mouse sends them,
// its rows written as text and its picture as a PNG.
#pragma once

#include <functional>
#include <string>

#include "platform/win/win_defs.h"

class CQB_FilePath;

namespace tarnix::app {

// "click X ROW [shift]", "drag X ROW X2 Y2", "rows" or "png" (written to `path`), and
// "menu-button hover|leave|png" for the section's menu button (its picture through `save_png`);
// false with `error` set when the list has no window yet or the step is not understood.
bool run_layers_step(::win::HWND main, const std::string& step, const CQB_FilePath& path,
                     const std::function<bool(::win::HWND, const std::string&)>& save_png,
                     std::string* error);

}  // namespace tarnix::app
