// The main window's side of the Position and size section: finding it, and its refresh during
// drags.
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/pos_size_section.h"

// Called while the selection is dragged: only the numbers follow.
void CQB_VemoWorkspaceUI::RefreshPositionSection() {
    if (auto* section = GetPositionSection(); section && section->GetHwnd()) {
        section->ShowSelectionGeometry();
    }
}

CQB_VemoPropertiesSectionUI4PosSize* CQB_VemoWorkspaceUI::GetPositionSection() {
    CQB_VemoPropertiesUI4* panel = GetPropertiesPanel();
    return panel ? dynamic_cast<CQB_VemoPropertiesSectionUI4PosSize*>(
                       panel->Section(CQB_VemoPropertiesUI4::kPosSize))
                 : nullptr;
}
