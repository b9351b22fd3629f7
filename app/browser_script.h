// Script steps of the browser windows (the "Mat Template" window and the other library
// browsers): their folders, grid cells and menus worked as the user does, and the Mat Template
// window's state written as text.
#pragma once

#include <istream>
#include <string>

namespace tarnix::app {

// On the active browser window's current source view:
//   "browser-folder TITLE/TITLE"        the folder chosen in the tree by the folders' titles;
//   "browser-click INDEX"               grid cell INDEX pressed and released with the pointer,
//                                       the grid scrolled to it first;
//   "browser-menu INDEX ID"             item ID of cell INDEX's context menu chosen;
//   "browser-tree-menu TITLE/TITLE ID"  the same on the folder's tree item.
// "mat-template-report PATH" writes the active "Mat Template" window's state.
// False when the verb is none of these; a step that cannot be done says so on stderr.
bool run_browser_step(const std::string& verb, std::istream& line);

}  // namespace tarnix::app
