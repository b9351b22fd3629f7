// The opening and closing of every undoable step recorded outside the document.
#include "ui/host/edit_step.h"

#include <utility>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/undo/object_texts.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_manager.h"

namespace tarnix::ui {

std::unique_ptr<CQB_UndoAction_Vemo> begin_edit_step(CQB_VemoEditWorkspace& host,
                                                     const CQB_WString& name, std::uint32_t flags) {
    return host.BeginUndoAction(name, flags);
}

void open_edit_step(CQB_UndoAction_Vemo* action, std::uint32_t snapshot_mode) {
    if (action) {
        action->SnapshotPageBefore(snapshot_mode);
    }
    g_change_counter = 0;
}

std::unique_ptr<CQB_UndoAction_Vemo> start_edit_step(CQB_VemoEditWorkspace& host,
                                                     const CQB_WString& name,
                                                     std::uint32_t snapshot_mode,
                                                     std::uint32_t flags) {
    std::unique_ptr<CQB_UndoAction_Vemo> action = begin_edit_step(host, name, flags);
    open_edit_step(action.get(), snapshot_mode);
    return action;
}

void add_edit_step(CQB_VemoEditWorkspace& host, std::unique_ptr<CQB_UndoAction_Vemo> action,
                   std::uint32_t snapshot_mode) {
    if (!action) {
        return;
    }
    // The undo file, the page taken after and the autosave write the same objects.
    tarnix::document::ObjectTextSharing once;
    action->Finish();
    action->SnapshotPageAfter(snapshot_mode);
    host.AddUndoAction(std::move(action));
}

void add_taken_edit_step(CQB_VemoEditWorkspace& host, std::unique_ptr<CQB_UndoAction_Vemo> action) {
    if (!action) {
        return;
    }
    tarnix::document::ObjectTextSharing once;
    action->Finish();
    host.AddUndoAction(std::move(action));
}

bool close_edit_step(CQB_VemoEditWorkspace& host, std::unique_ptr<CQB_UndoAction_Vemo> action,
                     std::uint32_t snapshot_mode) {
    if (g_change_counter == 0 || !action) {
        return false;
    }
    add_edit_step(host, std::move(action), snapshot_mode);
    return true;
}

bool close_held_edit_step(CQB_VemoEditWorkspace& host, std::unique_ptr<CQB_UndoAction_Vemo> action,
                          std::uint32_t snapshot_mode) {
    if (!action) {
        return false;
    }
    const bool added = close_edit_step(host, std::move(action), snapshot_mode);
    g_change_counter = 0;
    return added;
}

bool edit_step_changed() {
    return g_change_counter != 0;
}

bool record_edit_step(CQB_VemoEditWorkspace& host, const CQB_WString& name,
                      std::uint32_t snapshot_mode,
                      const std::function<void(CQB_UndoAction_Vemo& action)>& change,
                      std::uint32_t flags) {
    std::unique_ptr<CQB_UndoAction_Vemo> action = begin_edit_step(host, name, flags);
    if (!action) {
        return false;
    }
    // A step recorded inside another command's change (a selection change while pasting) must
    // not hide that command's count from it.
    const std::uint32_t outer = g_change_counter;
    open_edit_step(action.get(), snapshot_mode);
    change(*action);
    const bool changed = g_change_counter > 0;
    if (changed) {
        add_edit_step(host, std::move(action), snapshot_mode);
    }
    // An action not added takes its files with it.
    action.reset();
    g_change_counter += outer;
    host.RedrawCanvas(0);
    host.RefreshLayersPanel(false);
    return changed;
}

std::unique_ptr<CQB_UndoAction_Vemo> make_undo_action(CQB_VemoDocument* document,
                                                      const CQB_WString& name,
                                                      std::uint32_t flags) {
    if (!document) {
        return nullptr;
    }
    return std::make_unique<CQB_UndoAction_Vemo>(document, name.c_str(),
                                                 document->GetUndoManager().GetFolder(),
                                                 static_cast<std::int32_t>(flags));
}

bool take_undo_action(CQB_VemoDocument* document, std::unique_ptr<CQB_UndoAction_Vemo> action) {
    if (!document || !action) {
        return false;
    }
    document->GetUndoManager().AddAction(std::move(action));
    return true;
}

}  // namespace tarnix::ui
