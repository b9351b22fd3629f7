// Script step of the design library: what the start-up opened and loaded, written as text.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win_types.h"

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "databases NAME=0|1 ..." (each index database and whether it is open), then one line per
// library loader: its kind, its Init count and "[TITLE FOLDERS FILES]" per top folder.
bool write_library_state(const CQB_VemoWorkspaceUI& workspace, const std::string& path);

// One "NAME PATH" line per folder the main window's services read: pens, palettes, mats,
// line-styles, cut-plugins.
bool write_app_folders(const std::string& path);

// The pointer's own path through the window's top, from screen point to screen point, pressed
// at the first and released at the last: each event is handled before the next is sent, so the
// capture the press takes routes the moves after it.
void inject_pointer_path(::win::HWND window, const std::vector<::win::POINT>& screen_points);

// Item ID of the popup menu's first sub-menu chosen as the user would: posted to `target`;
// false when the item is missing or greyed.
bool post_menu_choice(::win::HMENU menu, ::win::HWND target, int id);

}  // namespace tarnix::app
