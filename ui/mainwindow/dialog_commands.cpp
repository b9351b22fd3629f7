// The main window's handlers and factories of the dialogs it composes: each builds its dialog
// on this window as the dialog's host and runs it.
#include <memory>

#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/win_defs.h"
#include "ui/dialogs/effects/extrude_dialog.h"
#include "ui/dialogs/effects/weed_dialog.h"
#include "ui/dialogs/font_dialogs.h"
#include "ui/dialogs/image_missing_dialog.h"
#include "ui/dialogs/layers/layer_properties_dialog.h"
#include "ui/dialogs/layers/layers_ui.h"
#include "ui/dialogs/pages/guidelines_dialog.h"
#include "ui/dialogs/pages/new_project_dialog.h"
#include "ui/dialogs/pages/page_dialog.h"
#include "ui/dialogs/pages/send_layer_dialog.h"
#include "ui/dialogs/paths/path_detail_dialog.h"
#include "ui/dialogs/paths/path_offset_dialog.h"
#include "ui/dialogs/paths/simplify_dialog.h"
#include "ui/dialogs/project/project_info_dialog.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

using namespace ::win;
using tarnix::ui::current_page;

void CQB_VemoWorkspaceUI::EndToolEdit() {
    tarnix::ui::end_tool_edit(*this);
}

int CQB_VemoWorkspaceDialog::AskMissingImage(const CQB_WString& shown, CQB_FilePath& located) {
    CQB_VemoImageMissingDialog dialog(this, shown);
    const INT_PTR answer = dialog.Run(GetHwnd());
    if (answer == CQB_VemoImageMissingDialog::kAnswerRelocated) {
        located = dialog.Chosen();
    }
    return static_cast<int>(answer);
}

namespace {

// The New Project dialog's way back to this window.
class NewProjectWindowHost : public CQB_VemoNewProjectHost {
public:
    explicit NewProjectWindowHost(CQB_VemoWorkspaceUI& window) : window_(window) {}
    std::unique_ptr<CQB_VemoDocument> MakeProjectDocument() override {
        return CQB_VemoWorkspaceUI::MakeNewDocument();
    }
    CQB_VemoDataList* OpenDocuments() override { return window_.GetDataList(); }
    void SaveCurrentView() override { window_.SaveViewCenter(); }
    // Flag 1: one fresh empty page and no history.
    void SetUpNewDocument() override { window_.ActivateCurrentDocument(1); }

private:
    CQB_VemoWorkspaceUI& window_;
};

}  // namespace

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceDialog::CreateNewProjectDialog() {
    return std::make_unique<CQB_VemoNewProjectDialog>(
        std::make_unique<NewProjectWindowHost>(*this));
}

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceDialog::CreateExtrudeDialog(CQB_VemoPage& page) {
    return std::make_unique<CQB_VemoFxExtrudeDialog>(this, &page);
}

std::unique_ptr<CQB_VemoWeedDialogBase> CQB_VemoWorkspaceDialog::CreateWeedDialog(
    CQB_VemoSelectionList& selection) {
    if (selection.objects.empty()) {
        return nullptr;
    }
    return std::make_unique<CQB_VemoWeedDialog>(this, &selection.objects);
}

void CQB_VemoWorkspaceUI::OnSimplify() {
    if (tarnix::ui::current_page(*this)) {
        RunSimplifyDialog(std::unique_ptr<CQB_Dialog>(CreateSimplifyDialog()));
    }
}

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceDialog::CreatePathDetailDialog(
    CQB_VemoSelectionList& selection) {
    return std::make_unique<CQB_VemoPathDetailDialog>(&selection);
}

void CQB_VemoWorkspaceUI::OnOffsetPath() {
    if (CQB_VemoPage* page = tarnix::ui::current_page(*this)) {
        RunPathOffsetDialog(std::make_unique<CQB_VemoPathOffsetDialog>(this, page));
    }
}

void CQB_VemoWorkspaceUI::RunPathOffsetDialog(std::unique_ptr<CQB_Dialog> dialog) {
    if (dialog) {
        dialog->DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoPathOffsetDialog::kResource),
                        GetWindowHandle(), CQB_VemoPathOffsetDialog::kDialogNumber);
    }
}

void CQB_VemoWorkspaceUI::DeleteLayerSelection() {
    CQB_VemoPage* page = current_page(*this);
    if (page == nullptr) {
        return;
    }
    DeleteSelectedObjects();
    OnSelectionChanged(&page->selection, 0);
    RedrawCanvas(0);
    RefreshLayersPanel(false);
}

void CQB_VemoWorkspaceUI::ShowLayerProperties(CQB_VemoObject* layer) {
    CQB_VemoPage* page = current_page(*this);
    if (page == nullptr || (layer == nullptr && page->selection.objects.empty())) {
        return;
    }
    CQB_VemoLayerPropertiesDialog dialog(*this, layer);
    dialog.Run(GetWindowHandle());
}

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceDialog::CreateProjectInfoDialog(
    CQB_VemoDocument& document) {
    return std::make_unique<CQB_VemoProjectInfoDialog>(this, &document);
}

int CQB_VemoWorkspaceDialog::AskMissingFont(const CQB_WString& name, CQB_WString& replacement) {
    CQB_VemoFontMissingDialog dialog(this, name);
    const INT_PTR answer = dialog.Run(GetHwnd());
    if (answer == CQB_VemoFontMissingDialog::kAnswerReplace) {
        replacement = dialog.Replacement();
    }
    return static_cast<int>(answer);
}

void CQB_VemoWorkspaceDialog::OnFontPreview() {
    CQB_VemoFontPreviewDialog dialog(this, CurrentSelectionOf(GetCurrentDocument()));
    dialog.Run(GetHwnd());
}

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceDialog::CreateFontSizeDialog() {
    return std::make_unique<CQB_VemoFontSizeDialog>(this);
}

void CQB_VemoWorkspaceUI::OnSendLayerToPage() {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || document->pages.size() < 2) {
        return;
    }
    CQB_VemoSendLayerDialog dialog(*this);
    dialog.Run(GetWindowHandle());
}

void CQB_VemoWorkspaceUI::RunPageDialog(std::unique_ptr<CQB_Dialog> dialog) {
    if (dialog) {
        dialog->DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoPageDialog::kResource),
                        GetWindowHandle(), CQB_VemoPageDialog::kDialogNumber);
    }
}

// Without a page the dialog would have nothing to list or change.
void CQB_VemoWorkspaceUI::OnEditGuidelines() {
    CQB_VemoPage* page = tarnix::ui::current_page(*this);
    if (page == nullptr) {
        return;
    }
    CQB_VemoGuidelinesDialog dialog(*this, page);
    dialog.Run(GetWindowHandle());
}
