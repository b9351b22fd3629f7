// Script steps of the tool options bar: the shown section's fields as text, and a field typed
// and committed as leaving it commits it.
#pragma once

#include <string>

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "kind N", "section ID" (the dialog resource, or none), "visible 0|1", then one line per field
// of the shown section: "edit ITEM TEXT", "list ITEM INDEX", "check ITEM 0|1", "slider ITEM
// POSITION" or "text ITEM TEXT" (a readout) (UTF-8). False
// when the main window has no tool options bar or the file cannot be written.
bool write_tool_options(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);
// Types `text` into edit box `item` of the shown section and commits it; a list takes `text` as
// the index chosen, a check box as 0 or 1, a slider as its position, and a button is pressed.
// False when the shown section has no such control.
bool type_tool_option(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text);

}  // namespace tarnix::app
