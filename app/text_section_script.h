// Script steps of the properties panel's Text section: its boxes typed into and committed, its
// lists chosen and buttons pressed, and what it shows written as text.
#pragma once

#include <string>

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "view N", "fonts COUNT", "font TEXT" (the selected entry), "marker 0|1", "entry HEIGHT WIDTH"
// (the font list's row height and drop-down width), "size TEXT", "tracking TEXT", "leading TEXT",
// "offset TEXT", "width TEXT", "angle TEXT", "y-angle TEXT", "sizing INDEX OF COUNT",
// "rotate INDEX OF COUNT", "bold 0|1", "italic 0|1" and "options 0|1" (the justification
// options button enabled).
bool write_text_section(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);
// The text typed into box ITEM, then the box left.
bool type_text_section(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text);
// A list (1118 view, 1086 font, 1807 sizing, 1123 rotation kind) chooses entry VALUE; the bold
// (1087) and italic (1024) boxes toggle; any other button is clicked.
bool press_text_section(CQB_VemoWorkspaceUI& workspace, int item, int value);

}  // namespace tarnix::app
