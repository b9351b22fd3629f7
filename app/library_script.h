// Script step of the design library: what the start-up opened and loaded, written as text.
#pragma once

#include <string>

#include "platform/win/win_types.h"

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "databases NAME=0|1 ..." (each index database and whether it is open), then one line per
// library loader: its kind, its Init count and "[TITLE FOLDERS FILES]" per top folder.
bool write_library_state(const CQB_VemoWorkspaceUI& workspace, const std::string& path);

// One "NAME PATH" line per folder the main window's services read: pens, palettes, mats,
// line-styles, cut-plugins.
bool write_app_folders(const std::string& path);

// The library window's script steps: "library-window show|hide|toggle" (toggle as Ctrl+1),
// "library-tab N", "library-folder TITLE/TITLE" (the folder of the current tab, chosen in its
// tree) and "library-png PATH" (the window's picture through `save_png`). False when the step
// cannot be done.
bool run_library_window_step(CQB_VemoWorkspaceUI& workspace, const std::string& verb,
                             const std::string& argument,
                             bool (*save_png)(::win::HWND, const std::string&));

}  // namespace tarnix::app
