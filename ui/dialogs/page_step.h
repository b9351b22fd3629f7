// The one undo step of a dialog that edits the current page while it is open.
#pragma once

#include <cstdint>
#include <memory>

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoPage;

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

}  // namespace tarnix::ui
