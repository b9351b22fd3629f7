// The firmware update: the UI thread owns the please-wait window and waits for the worker while
// serving its messages; the worker only asks the window to close.
#include "ui/cutting/controller/firmware_update_dialog.h"

#include <memory>
#include <utility>

#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/links/comm_settings.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/worker_thread.h"
#include "platform/win/dialog.h"
#include "platform/win/win_defs.h"

CQB_FirmwareCommGuard::CQB_FirmwareCommGuard(CQB_DeviceCommSettings* settings)
    : settings_(settings) {
    if (settings_ == nullptr) {
        return;
    }
    read_timeout_ = settings_->readTotalTimeoutConstant;
    flow_control_ = settings_->flowControl;
    switch_e_ = settings_->reservedE;
    switch_f_ = settings_->reservedF;
    settings_->readTotalTimeoutConstant =
        CQB_VemoHpglFirmwareUpdateDialog::kTransferReadTimeoutMs;
    settings_->flowControl &= ~CQB_DeviceCommSettings::kXonXoff;
    settings_->reservedE = 1;
    settings_->reservedF = 0;
}

CQB_FirmwareCommGuard::~CQB_FirmwareCommGuard() {
    if (settings_ == nullptr) {
        return;
    }
    settings_->readTotalTimeoutConstant = read_timeout_;
    settings_->flowControl = flow_control_;
    settings_->reservedE = switch_e_;
    settings_->reservedF = switch_f_;
}

CQB_VemoHpglFirmwareUpdateDialog::CQB_VemoHpglFirmwareUpdateDialog(CQB_VemoCutHost* workspace,
                                                                   CQB_VemoCutter* cutter,
                                                                   CQB_VemoDevice* device,
                                                                   CQB_VemoDocument* document)
    : workspace_(workspace), cutter_(cutter), device_(device), document_(document) {}

bool CQB_VemoHpglFirmwareUpdateDialog::OnInitDialog() {
    file_label_.AttachToDialogItem(kFileLabel, GetHwnd(), 0);
    update_.AttachToDialogItem(kUpdate, GetHwnd(), 0);
    file_label_.SetText(L"");
    update_.Enable(false);
    return true;
}

bool CQB_VemoHpglFirmwareUpdateDialog::OnCommand(int command_id, ::win::MSG*) {
    switch (command_id) {
        case kBrowse:
            OnBrowse();
            return true;
        case kUpdate:
            OnUpdate();
            return true;
        case ::win::IDCANCEL:
            EndDialog(kCancelled);
            return true;
        default:
            return false;
    }
}

bool CQB_VemoHpglFirmwareUpdateDialog::ChooseFile(CQB_FilePath* path) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->filters.AddTypeForPattern(L"*.bin");
    options->filters.AddAllFiles();
    auto dialog = std::make_unique<CQB_FileOpenDialog>();
    if (!dialog->Run(std::move(options), GetHwnd(), {}) || dialog->Result() == nullptr ||
        !dialog->Result()->success) {
        return false;
    }
    *path = dialog->Result()->first_path;
    return true;
}

void CQB_VemoHpglFirmwareUpdateDialog::OnBrowse() {
    CQB_FilePath path;
    if (ChooseFile(&path)) {
        OnFileChosen(path);
    }
}

void CQB_VemoHpglFirmwareUpdateDialog::OnFileChosen(const CQB_FilePath& path) {
    if (device_ != nullptr && device_->CheckFirmwareFile(path)) {
        file_ = path;
        file_label_.SetText(path.GetPath().c_str());
        update_.Enable(true);
        return;
    }
    file_ = CQB_FilePath();
    file_label_.SetText(L"");
    update_.Enable(false);
    ShowBox(kErrorCaption, kInvalidFileText, ::win::MB_OK | ::win::MB_ICONERROR);
}

bool CQB_VemoHpglFirmwareUpdateDialog::TransferFirmware() {
    if (device_ == nullptr) {
        return false;
    }
    CQB_VemoCutterSettings* model = device_->GetModelSettings();
    const CQB_FirmwareCommGuard guard(model != nullptr ? &model->comm_settings : nullptr);
    if (!device_->Connect(document_, nullptr)) {
        return false;
    }
    // Let go of the port whether the transfer ends or throws.
    const std::unique_ptr<CQB_VemoDevice, void (*)(CQB_VemoDevice*)> connected(
        device_, [](CQB_VemoDevice* device) { device->Close(); });
    return device_->SendFirmware();
}

void CQB_VemoHpglFirmwareUpdateDialog::OnUpdate() {
    if (RunBehindProgress(GetHwnd(), [this] { return TransferFirmware(); })) {
        ShowBox(kOkCaption, kCompleteText, ::win::MB_OK | ::win::MB_ICONERROR);
        EndDialog(kUpdated);
        return;
    }
    ShowBox(kErrorCaption, kFailedText, ::win::MB_OK | ::win::MB_ICONERROR);
}

void CQB_VemoHpglFirmwareUpdateDialog::ShowBox(unsigned caption_id, unsigned text_id,
                                               unsigned type) {
    ::win::MessageBoxW(GetHwnd(), CQB_WString(text_id).c_str(), CQB_WString(caption_id).c_str(),
                       type);
}
