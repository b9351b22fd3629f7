// The View menu's guideline commands and the mat switches the document section calls.
#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "resources/command_ids.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/workspace_ui.h"

using tarnix::ui::current_page;

namespace {

constexpr unsigned kClearGuidelinesUndo = tarnix::cmd::kViewGuidelinesClearGuidelines;

template <typename Visit>
void for_each_guideline(CQB_VemoGuidelineList& guides, Visit visit) {
    for (auto* list : {&guides.horizontal, &guides.vertical}) {
        for (const auto& line : *list) {
            visit(*line);
        }
    }
}

}  // namespace

void CQB_VemoWorkspaceUI::OnShowGuidelines(bool show) {
    CQB_VemoPage* page = current_page(*this);
    if (page == nullptr) {
        return;
    }
    GetAppSettings().show_guidelines = show;
    page->guides_flag = show ? 1 : 0;
    RedrawCanvas(0);
}

void CQB_VemoWorkspaceUI::OnLockGuidelines(bool lock) {
    CQB_VemoPage* page = current_page(*this);
    if (page == nullptr || page->guides == nullptr) {
        return;
    }
    for_each_guideline(*page->guides,
                       [lock](CQB_VemoGuideline& line) { line.locked = lock ? 1 : 0; });
    RedrawCanvas(0);
}

// One undo step: the page snapshot holds the guidelines, so Undo brings them back.
void CQB_VemoWorkspaceUI::OnClearGuidelines() {
    CQB_VemoPage* page = current_page(*this);
    if (page == nullptr || page->guides == nullptr ||
        (page->guides->horizontal.empty() && page->guides->vertical.empty())) {
        return;
    }
    RecordUndoStep(CQB_WString(kClearGuidelinesUndo), CQB_UndoAction_Vemo::kSnapshotMode,
                   [page](CQB_UndoAction_Vemo&) {
                       page->dragged_guide = nullptr;
                       page->guides->ClearHorizontal();
                       page->guides->ClearVertical();
                       page->RefreshGuideSnap();
                       ++g_change_counter;
                   });
}

void CQB_VemoWorkspaceUI::ToggleRegMarks() {
    CQB_AppSettings& settings = GetAppSettings();
    settings.doc_show_reg_marks = !settings.doc_show_reg_marks;
    RedrawCanvasWithMat();
}

void CQB_VemoWorkspaceUI::TogglePrintMargins() {
    CQB_AppSettings& settings = GetAppSettings();
    settings.doc_show_print_margins = !settings.doc_show_print_margins;
    RedrawCanvasWithMat();
}

void CQB_VemoWorkspaceUI::RefreshTemplateName() {
    RefreshProperties();
    RedrawCanvasWithMat();
}

void CQB_VemoWorkspaceUI::ShowPreferences(int page) {
    CQB_VemoOptionsDialog dialog(this, &GetAppSettings(), page);
    dialog.Run(GetHwnd());
}

void CQB_VemoWorkspaceUI::ShowGridOptions() {
    ShowPreferences(CQB_VemoOptionsDialog::kGridTab);
    if (GetAppSettings().show_grid) {
        RedrawCanvasWithMat();
    }
}

void CQB_VemoWorkspaceUI::RedrawCanvasWithMat() {
    RedrawCanvas(1);
}
