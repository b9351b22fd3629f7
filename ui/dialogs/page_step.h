// The one undo step of a dialog that edits the current page while it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// Opened as the dialog opens: the canvas's edit ended, the change counter reset, the page taken
// before (in `snapshot_mode`) and its objects renumbered. Null when the host gives no step.
std::unique_ptr<CQB_UndoAction_Vemo> begin_page_step(CQB_VemoDialogHost& workspace,
                                                     CQB_VemoPage& page, unsigned name_id,
                                                     std::uint32_t snapshot_mode);

// Closed as the dialog ends: recorded (the page taken after) only when `keep`, dropped
// otherwise; then the canvas, the layers panel and the page's selection are shown again.
void end_page_step(CQB_VemoDialogHost* workspace, CQB_VemoPage* page,
                   std::unique_ptr<CQB_UndoAction_Vemo>& step, bool keep,
                   std::uint32_t snapshot_mode);

// The step of a dialog that changes the selected objects' appearances: the canvas's edit ended,
// the step opened and every selected object's appearance recorded, so that it can be given back.
std::unique_ptr<CQB_UndoAction_Vemo> begin_appearance_step(CQB_VemoDialogHost& workspace,
                                                           CQB_VemoSelectionList& selection,
                                                           unsigned name_id);
// Gives back every appearance the step recorded and drops it; nothing without a step.
void undo_appearance_step(std::unique_ptr<CQB_UndoAction_Vemo>& step);

// The copies put on the page in place of their sources, each addition and deletion an item of
// `step` when there is one; a copy the page refuses is dropped.
void replace_with_copies(CQB_VemoPage& page, const std::vector<CQB_VemoObject*>& sources,
                         std::vector<std::unique_ptr<CQB_VemoObject>>& copies,
                         CQB_UndoAction_Vemo* step);

}  // namespace tarnix::ui
