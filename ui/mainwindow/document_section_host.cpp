// The main window's side of the Document section: reaching it.
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/document_section.h"

CQB_VemoPropertiesSectionUI4Document* CQB_VemoWorkspaceUI::GetDocumentSection() {
    CQB_VemoPropertiesUI4* panel = GetPropertiesPanel();
    return panel ? dynamic_cast<CQB_VemoPropertiesSectionUI4Document*>(
                       panel->Section(CQB_VemoPropertiesUI4::kDocument))
                 : nullptr;
}
