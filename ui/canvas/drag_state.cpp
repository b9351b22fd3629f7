// The drag record's undo capture: an action held from the press to the change it records.
#include "ui/canvas/drag_state.h"

#include "document/undo/undo_action_vemo.h"
#include "platform/win/paint.h"
#include "ui/host/canvas_host.h"

CQB_VemoDragState::~CQB_VemoDragState() {
    DropActionAndDc();
}

void CQB_VemoDragState::Begin(double x, double y, std::int32_t mode,
                              std::unique_ptr<CQB_UndoAction_Vemo> action,
                              std::uint32_t snapshotFlags) {
    undoAction.reset();
    if (action) {
        undoFlags_ = snapshotFlags;
        tarnix::ui::open_edit_step(action.get(), undoFlags_);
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
    std::unique_ptr<CQB_UndoAction_Vemo> action = std::move(undoAction);
    if (action && workspace) {
        tarnix::ui::close_held_edit_step(*workspace, std::move(action), undoFlags_);
    }
}

void CQB_VemoDragState::DropActionAndDc() {
    undoAction.reset();
    if (dc) {
        ::win::ReleaseDC(window, dc);
        dc = ::win::HDC();
    }
}
