// CQB_VemoMaterialControlsWindow: the material controls on their own, in resource 3176, for the
// current model of a cutter; OK stores the values into the tool shown.
#pragma once

#include "framework/dialogs/dialog.h"
#include "ui/cutting/settings/material_controls_host.h"

class CQB_VemoMaterialControlsWindow : public tarnix::ui::MaterialControlsHost<CQB_Dialog> {
public:
    static constexpr int kDialogId = 3176;

    CQB_VemoMaterialControlsWindow(CQB_VemoDocument* document, CQB_VemoCutter* cutter)
        : MaterialControlsHost(document, cutter) {}
    // The window goes before the block's controls do.
    ~CQB_VemoMaterialControlsWindow() override { DestroyOwnWindow(); }

    using Controls::OnCommand;

    // The ranges from the cutter, the block bound and prepared, the rows of the model's feature
    // words bound, then the values of the tool.
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // Cleared, the sliders keep the block's own range of 1..1.
    bool fill_ranges = true;
    // Set once OK stored the values.
    bool stored = false;
};
