// The opening and closing of the sections' undo steps.
#include "ui/panels/properties/edit_workspace.h"

#include <utility>

#include "document/objects/object.h"
#include "document/undo/undo_action_vemo.h"

namespace tarnix::ui {

void open_edit_step(CQB_UndoAction_Vemo* action) {
    if (action) {
        action->SnapshotPageBefore(0);
    }
    g_change_counter = 0;
}

void add_edit_step(CQB_VemoEditWorkspace& workspace, std::unique_ptr<CQB_UndoAction_Vemo> action) {
    action->Finish();
    action->SnapshotPageAfter(0);
    workspace.AddUndoAction(std::move(action));
}

}  // namespace tarnix::ui
