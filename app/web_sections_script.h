// Script steps of the properties panel's web sections: the Hints section's page folder and
// buttons, and what both sections' browsers were asked to show, written as text.
#pragma once

#include <string>

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// The Hints section reads its pages from the folder (the program's own has none installed).
bool set_hints_folder(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& folder);
// Home (1404), back (1138) or forward (1139) pressed.
bool press_hints_button(CQB_VemoWorkspaceUI& workspace, int item);
// "hint ID", "hints ADDRESS" (the address last asked for; empty before the first showing),
// "hints-page ADDRESS" (the page shown), "hints-back COUNT" and "info ADDRESS".
bool write_web_sections(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);
// Where the edition information page shows ("view L T R B", nothing after "view" while it does
// not show) and the part of its section every window around it lets through ("section L T R B"),
// in the client coordinates of the section's top-level, and that top-level ("top main" or
// "top floating").
bool write_info_view(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);

}  // namespace tarnix::app
