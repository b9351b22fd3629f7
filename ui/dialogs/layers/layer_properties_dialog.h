// Layer Properties: the name, layer colour, visibility and lock of one layer, or the colour,
// visibility and lock of every selected object. OK records one undo step, and only when
// something changed.
#pragma once

#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;

class CQB_VemoLayerPropertiesDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 298;
    static constexpr int kDialogNumber = 2110;
    static constexpr int kName = 1154;
    static constexpr int kShow = 1155;
    static constexpr int kLock = 1156;
    static constexpr int kColor = 1157;

    // Null `layer`: the current page's selection (one object is taken as the layer).
    CQB_VemoLayerPropertiesDialog(CQB_VemoDialogHost& workspace, CQB_VemoObject* layer);

    bool BindControls() override;
    void LoadValues() override;
    bool StoreValues() override;

    CQB_VemoObject* Layer() const { return layer_; }

protected:
    // The values stored, then the canvas and the properties redrawn.
    bool Accept() override;

private:
    // Several objects: each box starts mixed where they differ and the colour unchanged unless
    // they share it, so OK applies only what the user touched.
    void load_selection();
    void store_selection();
    void store_layer();

    CQB_VemoDialogHost& workspace_;
    CQB_VemoObject* layer_;
    CQB_ControlEditBox name_;
    CQB_ControlColorButton color_{this};
    CQB_ControlCheckBox show_;
    CQB_ControlCheckBox lock_;
    unsigned initial_show_ = 0;
    unsigned initial_lock_ = 0;
    bool initial_unchanged_color_ = false;
    CQB_Color initial_color_;
};
