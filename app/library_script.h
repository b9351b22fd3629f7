// Script step of the design library: what the start-up opened and loaded, written as text.
#pragma once

#include <string>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "databases NAME=0|1 ..." (each index database and whether it is open), then one line per
// library loader: its kind, its Init count and "[TITLE FOLDERS FILES]" per top folder.
bool write_library_state(const CQB_VemoWorkspaceUI& workspace, const std::string& path);

// One "NAME PATH" line per folder the main window's services read: pens, palettes, mats,
// line-styles, cut-plugins.
bool write_app_folders(const std::string& path);

}  // namespace tarnix::app
