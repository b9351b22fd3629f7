// Script steps of the properties side bar: a tab pressed or double-clicked as the mouse does, and
// the groups and sections shown written as text.
#pragma once

#include <string>

#include "platform/win/win_defs.h"

namespace tarnix::app {

// Posts a press and release (or a double click) on the tab of `kind` in the main window's side
// bar; false without a side bar or when no docked tab has that kind.
bool press_side_bar_tab(::win::HWND main, int kind, bool double_click);
// "group TOP HEIGHT shown KIND tabs K..." per docked group, then "section KIND shown|hidden" per
// entry; false when there is no side bar or no file.
bool write_side_bar(::win::HWND main, const std::string& path);

}  // namespace tarnix::app
