// The General tab: the controls' messages in, their host hooks answered by the window.
#include "ui/cutting/settings/general_pane.h"

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "platform/win/window.h"
#include "ui/cutting/settings/choice_list_adapter.h"
#include "ui/cutting/settings/cut_settings_dialog.h"

using Pane = CQB_VemoCutSettings2Pane_General4;

Pane::CQB_VemoCutSettings2Pane_General4(CQB_VemoCutSettings2Dialog* window,
                                        CQB_VemoDocument* document, CQB_VemoDevice* device)
    : CQB_VemoCutSettingsGeneralControls4(this, document, device), window_(window) {}

Pane::~CQB_VemoCutSettings2Pane_General4() {
    // Before the window goes, so that no scanner posts to it afterwards.
    detach_scanners();
    DestroyOwnWindow();
}

bool Pane::OnMessage(::win::MSG* msg) {
    return OnSocketMessage(msg);
}

bool Pane::OnInitDialog() {
    BindControls();
    return true;
}

void Pane::LoadValues() {
    CQB_VemoCutSettingsGeneralControls4::LoadValues();
    if (window_ != nullptr) {
        window_->OnMirrorChanged(false);
        window_->RefreshPreview(CQB_VemoCutSettings2Dialog::kRecollect);
    }
}

bool Pane::StoreValues() {
    return CQB_VemoCutSettingsGeneralControls4::StoreValues();
}

bool Pane::OnCommand(int command_id, ::win::MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    return OnCommand(command_id, code);
}

bool Pane::OnHScroll(::win::WPARAM, ::win::HWND scroll_bar) {
    return IsBound() && OnSliderMoved(scroll_bar);
}

bool Pane::OnNotify(int control_id, void* header) {
    return IsBound() && OnStepperNotify(control_id, header);
}

bool Pane::OnStepperStep(int item_id, int delta) {
    return CQB_VemoCutSettingsMaterialControls4::OnStepperStep(item_id, delta);
}

bool Pane::OnControlNotify(std::uintptr_t, ::win::HWND control) {
    return OnValueBoxChanged(control);
}

void Pane::OnValuesShown() {
    if (window_ != nullptr) {
        window_->RefreshPreview(CQB_VemoCutSettings2Dialog::kRecollect);
    }
}

void Pane::OnModelSwitched() {
    if (window_ != nullptr) {
        window_->OnModelChanged();
    }
}

CQB_VemoControlCutPreviewData* Pane::GetPreviewData() {
    return window_ != nullptr ? &window_->GetPreviewData() : nullptr;
}

CQB_VemoCutJobList* Pane::GetJobList() {
    return window_ != nullptr ? window_->GetJobList() : nullptr;
}

void Pane::OnCutterSettings() {
    // A refusal only skips storing: the window ends all the same.
    StoreValues();
    if (window_ != nullptr) {
        window_->EndWithCode(CQB_VemoCutSettings2Dialog::kSettingsCode);
    }
}

void Pane::OnTestCut() {
    if (window_ != nullptr) {
        window_->EndJog();
    }
    StoreValues();
    CQB_VemoCutter* cutter = GetCutter();
    if (cutter != nullptr && cutter->GetMakerId() == 36) {
        if (window_ != nullptr) {
            window_->EndWithCode(CQB_VemoCutSettings2Dialog::kTestCutCode);
        }
        return;
    }
    if (device_ != nullptr) {
        device_->RunTestCut(GetDocument());
    }
}

bool Pane::TestConnection() {
    if (window_ != nullptr) {
        window_->EndJog();
    }
    return CQB_VemoCutSettingsGeneralControls4::TestConnection();
}

void Pane::SelectModel(std::int32_t index) {
    if (CQB_VemoCutter* cutter = GetCutter()) {
        cutter->SetCurrentModel(index);
    }
}

void Pane::FillModelList() {
    CQB_VemoCutter* cutter = GetCutter();
    if (cutter == nullptr) {
        return;
    }
    const int current = cutter->GetCurrentModelIndex();
    tarnix::ui::select_within(model_list_, current < model_list_.GetCount() ? current : 0);
    ApplyModelRanges(current);
}

void Pane::OnCutSelectionToggled() {
    if (CQB_VemoCutterSettings* m = model_settings()) {
        m->cut_selection_only = cut_selection_box_.GetCheck();
    }
    if (window_ != nullptr) {
        window_->OnCutSelectionChanged();
    }
}

void Pane::OnMirrorHToggled() {
    if (CQB_VemoCutterSettings* m = model_settings()) {
        m->mirror_horizontal = mirror_h_box_.GetCheck();
    }
    if (window_ != nullptr) {
        window_->OnMirrorChanged(true);
    }
}

void Pane::OnMirrorVToggled() {
    if (CQB_VemoCutterSettings* m = model_settings()) {
        m->mirror_vertical = mirror_v_box_.GetCheck();
    }
    if (window_ != nullptr) {
        window_->OnMirrorChanged(true);
    }
}
