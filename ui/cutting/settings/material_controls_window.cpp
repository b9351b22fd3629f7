// The material controls window: the block hosted in its own resource.
#include "ui/cutting/settings/material_controls_window.h"

#include "cutting/catalogue/cutter.h"
#include "platform/win/win_defs.h"

bool CQB_VemoMaterialControlsWindow::OnInitDialog() {
    if (fill_ranges && GetCutter() != nullptr) {
        GetCutter()->GetSpeedRange(speed_minimum, speed_maximum);
        GetCutter()->GetPressureRange(force_minimum, force_maximum);
    }
    BindControls();
    PrepareControls();
    bind_feature_rows(feature_word1, feature_word2);
    LoadValues();
    return true;
}

bool CQB_VemoMaterialControlsWindow::OnCommand(int command_id, ::win::MSG* msg) {
    if (block_command(command_id, msg)) {
        return true;
    }
    if (command_id != ::win::IDOK && command_id != ::win::IDCANCEL) {
        return false;
    }
    if (command_id == ::win::IDOK) {
        stored = StoreValues();
    }
    if (IsRunningModally()) {
        EndDialog(command_id);
    } else {
        OnClose();
    }
    return true;
}
