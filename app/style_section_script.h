// Script steps of the properties panel's Style section: its lists chosen, its boxes typed into,
// weld and the edit presets button pressed, and what it shows written as text.
#pragma once

#include <string>

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "style INDEX OF COUNT", "cut-line-type INDEX OF COUNT", "tool INDEX OF COUNT",
// "clipping INDEX OF COUNT", "preset INDEX OF COUNT" (COUNT holds a mixed marker), "size TEXT",
// "miter TEXT", "weld 0|1|2", "shown NAMES" (the rows shown: size miter tool preset) and
// "enabled 0|1" (the style list), then "cut-line-types" with the entries, one a line.
bool write_style_section(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);
// The text typed into box ITEM (1139 shadow size, 1599 miter), then the box left.
bool type_style_section(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text);
// A list (1071 style, 1190 cut line type, 1807 tool, 2269 clipping, 2412 preset) chooses entry
// VALUE; the weld box (1142) and the edit presets button (2413) are clicked.
bool press_style_section(CQB_VemoWorkspaceUI& workspace, int item, int value);

}  // namespace tarnix::app
