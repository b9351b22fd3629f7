// The Layers section with its header strip and its list filling the section.
#pragma once

#include "ui/panels/properties/layers_control.h"
#include "ui/panels/properties/layers_header.h"
#include "ui/panels/properties/properties_panel.h"

class CQB_VemoLayersSection : public CQB_VemoPropertiesSectionUI4Layers {
public:
    static constexpr int kListItem = 1080;
    static constexpr int kHeaderItem = 1166;
    static constexpr int kHeaderHeight = 24;

    CQB_VemoLayersSection(CQB_VemoPropertiesUI4* panel, CQB_VemoLayersListHost& host)
        : CQB_VemoPropertiesSectionUI4Layers(panel), list_(host) {}

    bool AttachControls() override;
    bool OnSize(unsigned width, unsigned height) override;
    void Refresh(CQB_VemoPropContainerView* group) override;

    CQB_VemoControlLayers& List() { return list_; }
    CQB_VemoControlLayerHeader& Header() { return header_; }

private:
    // The header over the list's top, the list below it.
    void place(int width, int height);

    CQB_VemoControlLayerHeader header_;
    CQB_VemoControlLayers list_;
};
