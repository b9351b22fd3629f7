// What the properties side bar asks of the main window: the panel view, the Layers section, the
// current document's project text, the floating section windows and the monitors.
#pragma once

#include <vector>

#include "ui/panels/properties/prop_side_bar.h"

class CQB_VemoPropertiesSectionWindow4;
class CQB_VemoWorkspaceDialog;

class CQB_VemoWorkspacePanelHost : public CQB_VemoPropSideBarHost {
public:
    explicit CQB_VemoWorkspacePanelHost(CQB_VemoWorkspaceDialog& workspace)
        : workspace_(workspace) {}

    void InvalidatePanelView() override;
    void RefreshLayersPanel(bool force) override;
    bool CurrentDocumentHasProjectText() const override;
    bool GetSectionWindowRect(int kind, CQB_VemoWorkspaceLayout::PanelRect& rect) override;
    void SetSectionWindowRect(int kind, const CQB_VemoWorkspaceLayout::PanelRect& rect) override;
    std::vector<CQB_VemoPropRect> MonitorWorkAreas() const override;

private:
    CQB_VemoPropertiesSectionWindow4* section_window(int kind) const;
    CQB_VemoWorkspaceDialog& workspace_;
};
