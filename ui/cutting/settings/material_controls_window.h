// CQB_VemoMaterialControlsWindow: the material controls on their own, in resource 3176, for the
// current model of a cutter; OK stores the values into the tool shown.
#pragma once

#include "framework/dialogs/dialog.h"
#include "ui/cutting/settings/material_controls.h"

class CQB_VemoMaterialControlsWindow : public CQB_Dialog,
                                       public CQB_VemoCutSettingsMaterialControls4 {
public:
    static constexpr int kDialogId = 3176;

    CQB_VemoMaterialControlsWindow(CQB_VemoDocument* document, CQB_VemoCutter* cutter);
    // The window goes before the block's controls do.
    ~CQB_VemoMaterialControlsWindow() override { DestroyOwnWindow(); }

    // Both bases name these; the window's are the block's.
    bool BindControls() override { return CQB_VemoCutSettingsMaterialControls4::BindControls(); }
    void LoadValues() override { CQB_VemoCutSettingsMaterialControls4::LoadValues(); }
    bool StoreValues() override { return CQB_VemoCutSettingsMaterialControls4::StoreValues(); }
    bool OnStepperStep(int item_id, int delta) override {
        return CQB_VemoCutSettingsMaterialControls4::OnStepperStep(item_id, delta);
    }

    using CQB_VemoCutSettingsMaterialControls4::OnCommand;

    // The ranges from the cutter, the block bound and prepared, the rows of the model's feature
    // words bound, then the values of the tool.
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    bool OnNotify(int control_id, void* header) override;

    // Cleared, the sliders keep the block's own range of 1..1.
    bool fill_ranges = true;
    // Set once OK stored the values.
    bool stored = false;
};
