// The Effects menu's vector effects, image filters and generators: each builds its dialog on the
// current page's selection and runs it modally; the dialog previews and applies the effect with
// its own undo step.
#include <memory>
#include <utility>

#include "document/doc/document.h"
#include "document/page/selection_list.h"
#include "ui/dialogs/effects/warp_dialogs.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/object_dialogs.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

using W = CQB_VemoWorkspaceUI;

CQB_VemoSelectionList* current_selection(W& workspace) {
    return CurrentSelectionOf(workspace.GetCurrentDocument());
}

template <class Dialog>
void run_effect(W& workspace) {
    if (CQB_VemoSelectionList* selection = current_selection(workspace)) {
        workspace.RunFxDialog(std::make_unique<Dialog>(&workspace, selection));
    }
}

template <class Dialog>
void run_image_filter(W& workspace) {
    if (CQB_VemoSelectionList* selection = current_selection(workspace)) {
        workspace.RunImageFxDialog(std::make_unique<Dialog>(&workspace, selection));
    }
}

}  // namespace

void CQB_VemoWorkspaceUI::On3DRotate() {
    run_effect<CQB_VemoFxDialog_3dRotate>(*this);
}

void CQB_VemoWorkspaceUI::OnArch() {
    run_effect<CQB_VemoFxDialog_Arch>(*this);
}

void CQB_VemoWorkspaceUI::OnBarrelDistortion() {
    run_effect<CQB_VemoFxDialog_BarrelDistortion>(*this);
}

void CQB_VemoWorkspaceUI::OnBridgeWarp() {
    run_effect<CQB_VemoFxDialog_BridgeWarp>(*this);
}

void CQB_VemoWorkspaceUI::OnBulge() {
    run_effect<CQB_VemoFxDialog_Bulge>(*this);
}

void CQB_VemoWorkspaceUI::OnCastShadow() {
    run_effect<CQB_VemoFxDialog_CastShadow>(*this);
}

void CQB_VemoWorkspaceUI::OnDropShadow() {
    run_effect<CQB_VemoFxDialog_DropShadow>(*this);
}

void CQB_VemoWorkspaceUI::OnPerspective() {
    run_effect<CQB_VemoFxDialog_Perspective>(*this);
}

void CQB_VemoWorkspaceUI::OnTitleCrawl() {
    run_effect<CQB_VemoFxDialog_TitleCrawl>(*this);
}

void CQB_VemoWorkspaceUI::OnCanned() {
    run_effect<CQB_VemoFxDialog_TunaCan>(*this);
}

void CQB_VemoWorkspaceUI::OnWave() {
    run_effect<CQB_VemoFxDialog_Wave>(*this);
}

void CQB_VemoWorkspaceUI::OnWrapper() {
    run_effect<CQB_VemoFxDialog_Wrapper>(*this);
}

void CQB_VemoWorkspaceUI::RunFxDialog(std::unique_ptr<CQB_VemoFxDialog> dialog) {
    const int resource = dialog ? tarnix::ui::FxDialogResource(dialog->GetKind()) : 0;
    if (resource != 0) {
        RunCutDialog(std::move(dialog), {resource, tarnix::ui::kFxDialogNumber}, GetHwnd());
    }
}

void CQB_VemoWorkspaceUI::OnBlackAndWhite() {
    run_image_filter<CQB_VemoImageFxDialog_BlackWhite>(*this);
}

void CQB_VemoWorkspaceUI::OnBrightnessContrast() {
    run_image_filter<CQB_VemoImageFxDialog_Brightness>(*this);
}

void CQB_VemoWorkspaceUI::OnGrayscale() {
    run_image_filter<CQB_VemoImageFxDialog_Grayscale>(*this);
}

void CQB_VemoWorkspaceUI::OnHalftone() {
    run_image_filter<CQB_VemoImageFxDialog_Halftone>(*this);
}

void CQB_VemoWorkspaceUI::RunImageFxDialog(std::unique_ptr<CQB_VemoImageFxDialog> dialog) {
    const int resource = dialog ? tarnix::ui::ImageFxDialogResource(dialog->GetKind()) : 0;
    if (resource != 0) {
        RunCutDialog(std::move(dialog), {resource, tarnix::ui::kImageFxDialogNumber}, GetHwnd());
    }
}

void CQB_VemoWorkspaceUI::OnNest() {
    if (CQB_VemoSelectionList* selection = current_selection(*this)) {
        RunCutDialog(std::make_unique<CQB_VemoFxDialog_Nest>(this, selection),
                     tarnix::ui::kNestDialog, GetHwnd());
    }
}

void CQB_VemoWorkspaceUI::OnSymmetricalMirror() {
    if (CQB_VemoSelectionList* selection = current_selection(*this)) {
        RunCutDialog(std::make_unique<CQB_VemoSymmetricalMirrorDialog>(this, selection),
                     tarnix::ui::kSymmetricalMirrorDialog, GetHwnd());
    }
}

void CQB_VemoWorkspaceUI::OnPuzzleGenerator() {
    RunCutDialog(std::make_unique<CQB_VemoPuzzleGeneratorDialog>(this),
                 tarnix::ui::kPuzzleGeneratorDialog, GetHwnd());
}

void CQB_VemoWorkspaceUI::OnQRCode() {
    RunCutDialog(std::make_unique<CQB_VemoQRCodeGeneratorDialog>(this), tarnix::ui::kQRCodeDialog,
                 GetHwnd());
}

void CQB_VemoWorkspaceUI::OnBarCode() {
    RunCutDialog(std::make_unique<CQB_VemoBarCodeGeneratorDialog>(this), tarnix::ui::kBarCodeDialog,
                 GetHwnd());
}
