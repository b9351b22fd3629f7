// The Layers section with its list filling the section.
#pragma once

#include "ui/panels/properties/layers_control.h"
#include "ui/panels/properties/properties_panel.h"

class CQB_VemoLayersSection : public CQB_VemoPropertiesSectionUI4Layers {
public:
    static constexpr int kListItem = 1080;

    CQB_VemoLayersSection(CQB_VemoPropertiesUI4* panel, CQB_VemoLayersListHost& host)
        : CQB_VemoPropertiesSectionUI4Layers(panel), list_(host) {}

    bool AttachControls() override;
    bool OnSize(unsigned width, unsigned height) override;
    void Refresh(CQB_VemoPropContainerView* group) override;

    CQB_VemoControlLayers& List() { return list_; }

private:
    CQB_VemoControlLayers list_;
};
