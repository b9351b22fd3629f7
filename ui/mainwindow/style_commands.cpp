// The main window's side of the Style and Fill and stroke sections: reaching them, refreshing
// Style after the clipping commands, and the edit presets dialog it opens.
#include "document/doc/cutter_queries.h"
#include "ui/cutting/dialogs/edit_presets_dialog.h"
#include "ui/mainwindow/object_dialogs.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/appearance_section.h"
#include "ui/panels/properties/style_section.h"

CQB_VemoPropertiesSectionUI4Style* CQB_VemoWorkspaceUI::GetStyleSection() {
    CQB_VemoPropertiesUI4* panel = GetPropertiesPanel();
    return panel ? dynamic_cast<CQB_VemoPropertiesSectionUI4Style*>(
                       panel->Section(CQB_VemoPropertiesUI4::kStyle))
                 : nullptr;
}

CQB_VemoPropertiesSectionUI4Appearance* CQB_VemoWorkspaceUI::GetFillStrokeSection() {
    CQB_VemoPropertiesUI4* panel = GetPropertiesPanel();
    return panel ? dynamic_cast<CQB_VemoPropertiesSectionUI4Appearance*>(
                       panel->Section(CQB_VemoPropertiesUI4::kAppearance))
                 : nullptr;
}

void CQB_VemoWorkspaceUI::RefreshStyleSection() {
    if (CQB_VemoPropertiesSectionUI4Style* section = GetStyleSection()) {
        section->Refresh(nullptr);
    }
}

bool CQB_VemoWorkspaceUI::RunEditPresetDialog(CQB_VemoSelectionList* selection) {
    CQB_VemoCutter* cutter = GetActiveCutter();
    CQB_VemoDocument* document = GetCurrentDocument();
    if (cutter == nullptr || document == nullptr) {
        return false;
    }
    CQB_VemoEditPresetTarget target;
    target.selection = selection;
    const tarnix::ui::CutDialogResource resource{CQB_VemoEditMaterialPresetDialog::ResourceFor(cutter),
                                                 CQB_VemoEditMaterialPresetDialog::kHelp};
    auto dialog = std::make_unique<CQB_VemoEditMaterialPresetDialog>(this, document, cutter, &target);
    return RunCutDialog(std::move(dialog), resource, GetHwnd()) == ::win::IDOK;
}
