// The material controls window: the block hosted in its own resource.
#include "ui/cutting/settings/material_controls_window.h"

#include "cutting/catalogue/cutter.h"
#include "platform/win/win_defs.h"

CQB_VemoMaterialControlsWindow::CQB_VemoMaterialControlsWindow(CQB_VemoDocument* document,
                                                               CQB_VemoCutter* cutter)
    : CQB_VemoCutSettingsMaterialControls4(this, document, cutter) {}

bool CQB_VemoMaterialControlsWindow::OnInitDialog() {
    if (fill_ranges && GetCutter() != nullptr) {
        GetCutter()->GetSpeedRange(speed_minimum, speed_maximum);
        GetCutter()->GetPressureRange(force_minimum, force_maximum);
    }
    BindControls();
    PrepareControls();
    // In the order the edit-preset window binds them, each with its row's bit.
    if ((feature_word1 & kQualityRow) != 0) {
        BindQualityList();
    }
    if ((feature_word1 & kPassesRow) != 0) {
        BindPassesList();
    }
    if ((feature_word1 & kHolderRows) != 0) {
        BindHolderControls();
    }
    if ((feature_word1 & kBladeOffsetBoxRow) != 0) {
        BindBladeOffsetBox();
    }
    if ((feature_word1 & kBladeOffsetListRow) != 0) {
        BindBladeOffsetList();
    }
    if ((feature_word1 & kOvercutBoxRow) != 0) {
        BindOvercutBox();
    }
    if ((feature_word1 & kOvercutListRow) != 0) {
        BindOvercutList();
    }
    if ((feature_word2 & kBladeDepthRow) != 0) {
        BindBladeDepthList();
    }
    LoadValues();
    return true;
}

bool CQB_VemoMaterialControlsWindow::OnCommand(int command_id, ::win::MSG* msg) {
    const int code = msg != nullptr ? ::win::HIWORD(msg->wParam) : 0;
    if (CQB_VemoCutSettingsMaterialControls4::OnCommand(command_id, code)) {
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

bool CQB_VemoMaterialControlsWindow::OnHScroll(::win::WPARAM, ::win::HWND scroll_bar) {
    return OnSliderMoved(scroll_bar);
}

bool CQB_VemoMaterialControlsWindow::OnNotify(int control_id, void* header) {
    return OnStepperNotify(control_id, header);
}
