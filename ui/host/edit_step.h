// The one way an undoable step is recorded outside the document: a step opened on the current
// document, the page taken before, the change counter watched, and the step handed to the
// window's history only when something changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CQB_UndoAction_Vemo;
class CQB_VemoDocument;
class CQB_WString;

// What an edit step needs of the window that keeps the history: the document, the action's
// making and taking, and the redraws after a change. The hosts of the canvas and of the panels'
// sections derive from it virtually, so the main window that implements them all holds it once.
class CQB_VemoEditWorkspace {
public:
    virtual ~CQB_VemoEditWorkspace() = default;
    virtual CQB_VemoDocument* GetCurrentDocument() = 0;
    virtual std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                                 std::uint32_t flags) = 0;
    virtual void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) = 0;
    virtual void RedrawCanvas(std::uint32_t flags) = 0;
    virtual void RefreshLayersPanel(bool scroll_to_top) = 0;
};

namespace tarnix::ui {

// The action of a step on the host's current document, not yet opened; null without one.
std::unique_ptr<CQB_UndoAction_Vemo> begin_edit_step(CQB_VemoEditWorkspace& host,
                                                     const CQB_WString& name,
                                                     std::uint32_t flags = 0);
// Opens a step: the page taken before (when there is an action) and the change counter reset.
void open_edit_step(CQB_UndoAction_Vemo* action, std::uint32_t snapshot_mode = 0);
// begin_edit_step and open_edit_step in one, for a step held across events (a drag).
std::unique_ptr<CQB_UndoAction_Vemo> start_edit_step(CQB_VemoEditWorkspace& host,
                                                     const CQB_WString& name,
                                                     std::uint32_t snapshot_mode = 0,
                                                     std::uint32_t flags = 0);
// Hands an open step to the history whatever the counter says: finished, the page taken after.
void add_edit_step(CQB_VemoEditWorkspace& host, std::unique_ptr<CQB_UndoAction_Vemo> action,
                   std::uint32_t snapshot_mode = 0);
// Hands a step whose page snapshots its change took itself (a smoother's): finished and given
// to the history.
void add_taken_edit_step(CQB_VemoEditWorkspace& host, std::unique_ptr<CQB_UndoAction_Vemo> action);
// Closes an open step: added when the counter saw a change since it opened, dropped (with the
// files it took) otherwise; the counter keeps its count for an outer step. True when added.
bool close_edit_step(CQB_VemoEditWorkspace& host, std::unique_ptr<CQB_UndoAction_Vemo> action,
                     std::uint32_t snapshot_mode = 0);
// Closes a step held across events (a drag) as close_edit_step does; the count ends with it, so
// the counter is left at 0. Nothing happens without an action.
bool close_held_edit_step(CQB_VemoEditWorkspace& host,
                          std::unique_ptr<CQB_UndoAction_Vemo> action,
                          std::uint32_t snapshot_mode = 0);
// Whether the document counted a change since the step opened.
bool edit_step_changed();
// A whole step in one call: `change` runs between the page taken before and after, with the
// counter at 0; a step recorded inside another's change leaves the outer count as it was. The
// canvas and the layers list are redrawn. False (nothing recorded) without a document or when
// nothing changed.
bool record_edit_step(CQB_VemoEditWorkspace& host, const CQB_WString& name,
                      std::uint32_t snapshot_mode,
                      const std::function<void(CQB_UndoAction_Vemo& action)>& change,
                      std::uint32_t flags = 0);

// The main window's own halves of the host: the action made on a document's history folder,
// and the action taken into that history.
std::unique_ptr<CQB_UndoAction_Vemo> make_undo_action(CQB_VemoDocument* document,
                                                      const CQB_WString& name,
                                                      std::uint32_t flags);
bool take_undo_action(CQB_VemoDocument* document, std::unique_ptr<CQB_UndoAction_Vemo> action);

}  // namespace tarnix::ui
