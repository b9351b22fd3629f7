// The tool options bar in the main window.
#include "ui/mainwindow/bars/tool_options_bar.h"

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_ui.h"
#include "ui/mainwindow/bars/view_zoom.h"

namespace {

// The canvas's handle mode while a rotation is dragged.
constexpr int kRotateHandles = 2;

}  // namespace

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

void CQB_VemoToolOptionsBar::SetHandlesStyle(int style) {
    CQB_VemoControlMatUI* canvas = workspace_ ? workspace_->GetCanvas() : nullptr;
    if (!canvas) {
        return;
    }
    // A rotation drag keeps its handles until it ends.
    if (canvas->handleMode != kRotateHandles) {
        canvas->handleMode = style == 1 ? 1 : 0;
    }
    workspace_->RedrawCanvas(0);
}

int CQB_VemoToolOptionsBar::ToolStackDepth() {
    CQB_VemoControlMatUI* canvas = workspace_ ? workspace_->GetCanvas() : nullptr;
    return canvas ? static_cast<int>(canvas->toolStack.size()) : 0;
}

void CQB_VemoToolOptionsBar::RedrawCanvas() {
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
}

void CQB_VemoToolOptionsBar::ZoomAboutCentre(double zoom) {
    tarnix::ui::ZoomAboutViewCentre(workspace_, zoom);
}
