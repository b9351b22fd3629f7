// The test cut dialog: the material controls over the model's own tool 0, a test cut with the
// device, and the model settings' edit snapshot for "Cancel".
#include "ui/cutting/dialogs/test_cut_dialog.h"

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "platform/win/win_defs.h"
#include "ui/host/cut_host.h"

CQB_VemoCutterTestCutDialog::CQB_VemoCutterTestCutDialog(CQB_VemoCutHost* workspace,
                                                         CQB_VemoCutter* cutter,
                                                         std::shared_ptr<CQB_VemoDevice> device)
    : CQB_VemoMaterialControlsWindow(
          workspace != nullptr ? workspace->GetCurrentDocument() : nullptr, cutter),
      workspace_(workspace),
      settings_(cutter != nullptr ? cutter->GetModelSettings() : nullptr),
      device_(std::move(device)) {
    // The model's own tool 0 is what the dialog edits and the device cuts with.
    tool_index = 0;
    show_tool_list = false;
    show_line_type = false;
    if (settings_ != nullptr) {
        settings_->BeginEdit();
    }
}

CQB_VemoCutterTestCutDialog::~CQB_VemoCutterTestCutDialog() {
    if (settings_ != nullptr) {
        settings_->DiscardEdit();
    }
}

bool CQB_VemoCutterTestCutDialog::BindControls() {
    set_defaults_.AttachToDialogItem(kSetDefaults, GetHwnd(), 0);
    return CQB_VemoMaterialControlsWindow::BindControls();
}

bool CQB_VemoCutterTestCutDialog::RunTestCut() {
    if (!StoreValues()) {
        return false;
    }
    if (device_ == nullptr) {
        return true;
    }
    device_->errorCode = tarnix::cutting::kCutOk;
    if (!device_->RunTestCut(GetDocument()) && device_->errorCode != tarnix::cutting::kCutOk &&
        workspace_ != nullptr) {
        workspace_->ReportDeviceError(MakerIdOf(GetCutter()), device_->errorCode, GetHwnd());
    }
    return true;
}

void CQB_VemoCutterTestCutDialog::EndWithResult(int code) {
    EndDialog(code);
}

bool CQB_VemoCutterTestCutDialog::OnCommand(int command_id, ::win::MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    if (CQB_VemoCutSettingsMaterialControls4::OnCommand(command_id, code)) {
        return true;
    }
    switch (command_id) {
        case ::win::IDOK:
            if (StoreValues()) {
                stored = true;
                EndWithResult(kSaved);
            }
            return true;
        case ::win::IDCANCEL:
            if (settings_ != nullptr) {
                settings_->RestoreEdit();
            }
            EndWithResult(kCancelled);
            return true;
        case kTestCut:
            RunTestCut();
            return true;
        case kSetDefaults:
            return true;
        default:
            return false;
    }
}
