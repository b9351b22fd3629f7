// The tool options bar in the main window.
#include "ui/mainwindow/bars/tool_options_bar.h"

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_ui.h"

CQB_VemoToolOptionsBar::CQB_VemoToolOptionsBar(CQB_VemoWorkspaceUI* workspace)
    : workspace_(workspace) {}

CQB_VemoToolOptionsBar::~CQB_VemoToolOptionsBar() = default;

bool CQB_VemoToolOptionsBar::CreateBarWindow(::win::HWND parent) {
    return workspace_ && workspace_->GetHwnd() == parent && footer_.PlaceInWorkspace();
}

CQB_VemoDocument* CQB_VemoToolOptionsBar::GetCurrentDocument() {
    return workspace_ ? workspace_->GetCurrentDocument() : nullptr;
}

void CQB_VemoToolOptionsBar::NotifyToolOptionsChanged() {
    CQB_VemoControlMatUI* canvas = workspace_ ? workspace_->GetCanvas() : nullptr;
    if (canvas && canvas->activeTool) {
        canvas->activeTool->OnOptionsChanged();
    }
}

bool CQB_VemoToolOptionsBar::RecordUndoStep(
    const CQB_WString& name, const std::function<bool(CQB_UndoAction_Vemo& action)>& change) {
    return workspace_ && workspace_->RecordUndoStep(name, 0, [&](CQB_UndoAction_Vemo& action) {
        // Recording the texts for undo counts as a change; a refusal must not leave a step.
        if (!change(action)) {
            g_change_counter = 0;
        }
    });
}

bool CQB_VemoToolOptionsBar::ForwardCommand(int command_id, ::win::MSG* msg) {
    return workspace_ && workspace_->OnCommand(command_id, msg);
}
