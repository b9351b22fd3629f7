// Script steps of the tool options bar: the shown section's fields as text, and a field typed
// and committed as leaving it commits it.
#pragma once

#include <string>

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "kind N", "section ID" (the dialog resource, or none), "visible 0|1", then one line per field
// of the shown section: "edit ITEM TEXT", "list ITEM INDEX" or "check ITEM 0|1" (UTF-8). False
// when the main window has no tool options bar or the file cannot be written.
bool write_tool_options(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);
// Types `text` into edit box `item` of the shown section and commits it; false when no shown
// section has that edit box.
bool type_tool_option(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text);

}  // namespace tarnix::app
