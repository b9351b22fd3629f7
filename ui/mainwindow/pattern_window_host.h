// The main window's side of the "Pattern Fill" window: the Fill and stroke section's choosers
// with the pattern method running the window, and ending it through the section.
#pragma once

#include <memory>

#include "ui/dialogs/fills/fill_dialogs.h"

class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

// The choosers the main window installs.
std::unique_ptr<FillStrokeDialogs> make_workspace_fill_dialogs(CQB_VemoWorkspaceUI& workspace);

}  // namespace tarnix::ui
