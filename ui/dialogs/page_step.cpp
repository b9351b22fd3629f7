// The one undo step of a dialog that edits the current page while it is open.
#include "ui/dialogs/page_step.h"

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

namespace tarnix::ui {

std::unique_ptr<CQB_UndoAction_Vemo> begin_page_step(CQB_VemoDialogHost& workspace,
                                                     CQB_VemoPage& page, unsigned name_id,
                                                     std::uint32_t snapshot_mode) {
    workspace.EndToolEdit();
    std::unique_ptr<CQB_UndoAction_Vemo> step =
        start_edit_step(workspace, CQB_WString(name_id), snapshot_mode);
    page.RenumberObjects();
    return step;
}

void end_page_step(CQB_VemoDialogHost* workspace, CQB_VemoPage* page,
                   std::unique_ptr<CQB_UndoAction_Vemo>& step, bool keep,
                   std::uint32_t snapshot_mode) {
    if (keep && workspace) {
        add_edit_step(*workspace, std::move(step), snapshot_mode);
    }
    step.reset();
    if (workspace) {
        workspace->RedrawCanvas(0);
        workspace->RefreshLayersPanel(false);
        if (page) {
            workspace->OnSelectionChanged(&page->selection, 0);
        }
    }
}

std::unique_ptr<CQB_UndoAction_Vemo> begin_appearance_step(CQB_VemoDialogHost& workspace,
                                                           CQB_VemoSelectionList& selection,
                                                           unsigned name_id) {
    workspace.EndToolEdit();
    std::unique_ptr<CQB_UndoAction_Vemo> step =
        start_edit_step(workspace, CQB_WString(name_id), 0);
    if (step) {
        tarnix::document::RecordAppearances(selection, step.get());
        step->WriteTempCopy();
    }
    return step;
}

void undo_appearance_step(std::unique_ptr<CQB_UndoAction_Vemo>& step) {
    if (step) {
        step->Finish();
        step->SnapshotPageAfter(0);
        step->Undo();
        step.reset();
    }
}

void replace_with_copies(CQB_VemoPage& page, const std::vector<CQB_VemoObject*>& sources,
                         std::vector<std::unique_ptr<CQB_VemoObject>>& copies,
                         CQB_UndoAction_Vemo* step) {
    page.selection.Clear();
    for (auto& copy : copies) {
        CQB_VemoObject* added = copy.get();
        if (page.AddObject(added, 0, nullptr)) {
            copy.release();
            ++g_change_counter;
            if (step) {
                step->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(added));
            }
        }
    }
    for (CQB_VemoObject* source : sources) {
        page.DeleteObject(source, nullptr, step);
    }
}

}  // namespace tarnix::ui
