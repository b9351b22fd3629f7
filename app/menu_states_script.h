// Script step that writes what the main menu offers now: every item with its state, and the quick
// bar's buttons.
#pragma once

#include <string>

class CQB_VemoWorkspaceDialog;

namespace tarnix::app {

// One line per command item of the menu bar, depth first: "ID on|grey [checked] [TEXT]" (the
// text up to its keys; none for an owner-drawn item); cascades as "> TEXT" and "<"; then "button ID on|grey" per quick bar
// button. False when the file cannot be written.
bool write_menu_states(CQB_VemoWorkspaceDialog& window, const std::string& path);

}  // namespace tarnix::app
