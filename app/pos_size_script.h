// Script steps of the properties panel's Position and size section: its boxes typed into and
// committed, its buttons, list and reference picker pressed, and what it shows written as text.
#pragma once

#include <string>

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "x TEXT", "y TEXT", "w TEXT", "h TEXT", "keep 0|1", "target INDEX", "enabled 0|1",
// "reference N" and "menu page 0|1 selection 0|1" (the Alignment cascade's check marks).
bool write_pos_size(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);
// The text typed into box ITEM (1063 X, 1064 Y, 1065 W, 1066 H), then the box left.
bool type_pos_size(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text);
// A button pressed; 1099 ticks or clears the box, 1807 chooses entry VALUE of the align target
// list and 1922 clicks reference VALUE of the picker.
bool press_pos_size(CQB_VemoWorkspaceUI& workspace, int item, int value);

}  // namespace tarnix::app
