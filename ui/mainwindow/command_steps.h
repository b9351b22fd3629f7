// What the menu commands of the main window ask first: the page they work on, and the canvas's
// edit in progress ended before they change the design.
#pragma once

#include "document/doc/document.h"
#include "ui/canvas/control_mat.h"
#include "ui/host/dialog_host.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {

inline void end_tool_edit(CQB_VemoWorkspaceUI& workspace) {
    if (CQB_VemoControlMatUI* canvas = workspace.GetCanvas()) {
        canvas->FinishTool();
    }
}

}  // namespace tarnix::ui
