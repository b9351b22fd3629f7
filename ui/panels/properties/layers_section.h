// The Layers section: the header with the menu button, the list with its scroll bar and the two
// small buttons under it, placed by resource 771 and kept on their edges as the section grows.
#pragma once

#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "ui/controls/menu_button.h"
#include "ui/panels/properties/layers_control.h"
#include "ui/panels/properties/layers_header.h"
#include "ui/panels/properties/properties_panel.h"

class CQB_VemoLayersSection : public CQB_VemoPropertiesSectionUI4Layers {
public:
    static constexpr int kListItem = 1080;
    static constexpr int kHeaderItem = 1166;
    static constexpr int kDeleteItem = 1081;
    static constexpr int kFolderItem = 1083;
    static constexpr int kMenuItem = 1084;
    static constexpr int kScrollItem = 1681;
    // The section is never dragged wider than this.
    static constexpr int kMaxWidth = 400;
    static constexpr unsigned kFolderTip = 797;
    static constexpr unsigned kDeleteTip = 798;

    CQB_VemoLayersSection(CQB_VemoPropertiesUI4* panel, CQB_VemoLayersListHost& host)
        : CQB_VemoPropertiesSectionUI4Layers(panel), host_(host), list_(host) {}

    bool AttachControls() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnDrawItem(int control_id, ::win::DRAWITEMSTRUCT* item) override;
    // Sees the sizing and wheel messages before the dialog does.
    bool OnMessage(::win::MSG* msg) override;
    void Refresh(CQB_VemoPropContainerView* group) override;

    CQB_VemoControlLayers& List() { return list_; }
    CQB_VemoMenuButton& MenuButton() { return menu_button_; }
    CQB_ControlScrollBar& ScrollBar() { return scroll_bar_; }
    // The scroll range: the rows that do not fit the list.
    void UpdateScrollRange();
    // One row up for a positive delta, down for a negative one, whatever its size.
    void ScrollByWheel(int delta);
    CQB_VemoControlLayerHeader& Header() { return header_; }
    const CQB_DialogAnchorList& Anchors() const { return anchors_; }

private:
    // The folder, delete and menu buttons with their tooltips and the menu.
    bool attach_buttons();
    bool attach_scroll_bar();
    void anchor_controls();

    CQB_VemoLayersListHost& host_;
    CQB_VemoControlLayerHeader header_;
    CQB_VemoMenuButton menu_button_;
    CQB_VemoControlLayers list_;
    CQB_ControlScrollBar scroll_bar_;
    CQB_ToolTip tooltips_;
    CQB_DialogAnchorList anchors_;
    int initial_width_ = 0;
    int initial_height_ = 0;
};

// A sizing rectangle cut to `max_width` from the dragged edge's side (WMSZ_*).
void LimitSizingWidth(int edge, ::win::RECT& rect, int max_width);
