// The drag record's undo capture: an action held from the press to the change it records.
#include "ui/canvas/drag_state.h"

#include "document/objects/object.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/paint.h"
#include "ui/mainwindow/workspace_ui.h"

CQB_VemoDragState::~CQB_VemoDragState() {
    DropActionAndDc();
}

void CQB_VemoDragState::Begin(double x, double y, std::int32_t mode,
                              std::unique_ptr<CQB_UndoAction_Vemo> action,
                              std::uint32_t snapshotFlags) {
    undoAction.reset();
    if (action) {
        g_change_counter = 0;
        undoFlags_ = snapshotFlags;
        action->SnapshotPageBefore(undoFlags_);
    }
    undoAction = std::move(action);
    // A DC of an earlier drag that never ended is given back first.
    if (dc) {
        ::win::ReleaseDC(window, dc);
        dc = ::win::HDC();
    }
    if (window) {
        dc = ::win::GetDC(window);
    }
    dragMode = mode;
    startX = currentX = x;
    startY = currentY = y;
    movedSincePress = 0;
    active = 1;
}

void CQB_VemoDragState::CommitUndo() {
    if (!undoAction) {
        return;
    }
    const std::uint32_t changes = g_change_counter;
    g_change_counter = 0;
    std::unique_ptr<CQB_UndoAction_Vemo> action = std::move(undoAction);
    if (changes == 0 || !workspace) {
        return;
    }
    action->Finish();
    action->SnapshotPageAfter(undoFlags_);
    workspace->AddUndoAction(std::move(action));
}

void CQB_VemoDragState::DropActionAndDc() {
    undoAction.reset();
    if (dc) {
        ::win::ReleaseDC(window, dc);
        dc = ::win::HDC();
    }
}
