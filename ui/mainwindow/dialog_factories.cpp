// The workspace's dialog factories, the scan commands and the project preview reader. A factory
// answers null when it cannot build (no page for a dialog that edits one, no free pen-set list,
// an allocation that failed); the caller owns what it answers.
#include <new>
#include <utility>

#include "document/doc/document.h"
#include "document/fills/pen_set.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "formats/project/plyx.h"
#include "ui/cutting/cutters/cutter_manager_dialog.h"
#include "ui/dialogs/fills/pen_color_dialog.h"
#include "ui/dialogs/pages/page_dialog.h"
#include "ui/dialogs/paths/simplify_dialog.h"
#include "ui/dialogs/trace_dialog.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/object_dialogs.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/appearance_section.h"

namespace {

using W = CQB_VemoWorkspaceUI;
using tarnix::ui::current_page;

template <class Dialog, class... Args>
Dialog* new_dialog(Args&&... args) {
    return new (std::nothrow) Dialog(std::forward<Args>(args)...);
}

// The dialogs that edit the selection have nothing to edit without a page.
template <class Dialog>
Dialog* build_on_selection(W& workspace) {
    CQB_VemoPage* page = current_page(workspace);
    return page ? new_dialog<Dialog>(&workspace, &page->selection) : nullptr;
}

}  // namespace

CQB_VemoPageDialog* CQB_VemoWorkspaceUI::CreatePageDialog(CQB_VemoPage* page) {
    return new_dialog<CQB_VemoPageDialog>(this, page);
}

CQB_VemoObjectMoveDialog* CQB_VemoWorkspaceUI::CreateMoveDialog() {
    return new_dialog<CQB_VemoObjectMoveDialog>(static_cast<CQB_VemoDialogHost*>(this));
}

CQB_VemoObjectScaleDialog* CQB_VemoWorkspaceUI::CreateResizeDialog() {
    return new_dialog<CQB_VemoObjectScaleDialog>(static_cast<CQB_VemoDialogHost*>(this));
}

CQB_VemoObjectRotateDialog* CQB_VemoWorkspaceUI::CreateRotateDialog() {
    return new_dialog<CQB_VemoObjectRotateDialog>(static_cast<CQB_VemoDialogHost*>(this));
}

CQB_VemoLatticeDialog* CQB_VemoWorkspaceUI::CreateLatticeDialog() {
    CQB_VemoPage* page = current_page(*this);
    return page && !page->selection.objects.empty()
               ? new_dialog<CQB_VemoLatticeDialog>(static_cast<CQB_VemoDialogHost*>(this),
                                                   &page->selection)
               : nullptr;
}

CQB_VemoRhinestoneDialog* CQB_VemoWorkspaceUI::CreateRhinestoneDialog() {
    CQB_VemoPage* page = current_page(*this);
    return page ? new_dialog<CQB_VemoRhinestoneDialog>(static_cast<CQB_VemoDialogHost*>(this),
                                                       &page->selection)
                : nullptr;
}

CQB_VemoSimplifyDialog* CQB_VemoWorkspaceUI::CreateSimplifyDialog() {
    return build_on_selection<CQB_VemoSimplifyDialog>(*this);
}

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceUI::CreateTraceDialog() {
    return std::unique_ptr<CQB_Dialog>(new_dialog<CQB_VemoAutotrace4Dialog>(this));
}

CQB_VemoShadowLayerDialog* CQB_VemoWorkspaceUI::CreateShadowLayerDialog() {
    CQB_VemoPage* page = current_page(*this);
    return page ? new_dialog<CQB_VemoShadowLayerDialog>(static_cast<CQB_VemoDialogHost*>(this), page)
                : nullptr;
}

// Built without a page too: the dialog then has nothing to duplicate.
CQB_VemoDuplicateDialog* CQB_VemoWorkspaceUI::CreateDuplicateDialog() {
    return new_dialog<CQB_VemoDuplicateDialog>(static_cast<CQB_VemoDialogHost*>(this),
                                               current_page(*this));
}

// The pen the selection shares is offered first; none when the objects differ. The Fill and
// stroke section takes the chosen pen and shows it on its stroke swatch.
CQB_VemoPenColorDialog* CQB_VemoWorkspaceUI::CreatePenColorDialog() {
    CQB_VemoPenSetList* list = GetFreePenSetList();
    if (!list) {
        return nullptr;
    }
    CQB_VemoPen* pen = nullptr;
    if (CQB_VemoPage* page = current_page(*this);
        !page || tarnix::document::GetCommonPen(page->selection, &pen) != 0) {
        pen = nullptr;
    }
    CQB_VemoPropertiesSectionUI4Appearance* section = GetFillStrokeSection();
    return new_dialog<CQB_VemoPenColorDialog>(list, pen, section ? &section->Editor() : nullptr);
}

CQB_VemoChooseFileUI* CQB_VemoWorkspaceUI::CreateChooseFileUI(CQB_FileDialogOptions* options) {
    return new_dialog<CQB_VemoChooseFileUI>(options, this);
}

CQB_VemoChooseFolderUI* CQB_VemoWorkspaceUI::CreateChooseFolderUI(CQB_FileDialogOptions* options) {
    return new_dialog<CQB_VemoChooseFolderUI>(options, this);
}

CQB_VemoCutterManagerDialog* CQB_VemoWorkspaceUI::CreateCutterManagerDialog() {
    return new_dialog<CQB_VemoCutterManagerDialog>(*this);
}

bool CQB_VemoWorkspaceUI::ReadProjectPreview(const CQB_FilePath& path, CQB_Image& image) {
    CQB_VemoPlyx project;
    return project.ReadPreviewImage(path, image);
}

void CQB_VemoWorkspaceUI::OnZido2Zed() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    page->RenumberObjects();
    RunScanCutDialog(std::make_unique<CQB_VemoScanCutDialog>(this, this, &page->selection));
}

void CQB_VemoWorkspaceUI::RunScanCutDialog(std::unique_ptr<CQB_Dialog> dialog) {
    RunCutDialog(std::move(dialog), tarnix::ui::kScanCutDialog, GetHwnd());
}

void CQB_VemoWorkspaceUI::OnDavIScan() {
    RunCutDialog(std::make_unique<CQB_VemoDavIScanDialog>(this), tarnix::ui::kDavIScanDialog,
                 GetHwnd());
}
