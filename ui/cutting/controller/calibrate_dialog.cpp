// The laser calibration wizard: three steps, the device opened at the first step change and
// let go on every way out with the head sent home.
#include "ui/cutting/controller/calibrate_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/drivers/device_hpgl.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/host/cut_host.h"

using Pad = CQB_VemoControlBladeMoverHpgl;

CQB_VemoCutterSettings* CQB_VemoHpglCalibrateDialog::ModelSettings() const {
    return device_ != nullptr ? device_->GetModelSettings() : nullptr;
}

bool CQB_VemoHpglCalibrateDialog::SetUpControls() {
    const ::win::HWND hwnd = GetHwnd();
    previous_.AttachToDialogItem(kPrevious, hwnd, 0);
    next_.AttachToDialogItem(kNext, hwnd, 0);
    edit_values_.AttachToDialogItem(kEditValues, hwnd, 0);
    hintBrowser_.AttachToDialogItem(kHintItem, hwnd, 0);
    MakeHintFolder(hintFolder, L"hpgl", L"Calibrate");
    step_ = kStepIntro;
    GoToStep(kStepIntro);
    return true;
}

void CQB_VemoHpglCalibrateDialog::EnsureDeviceOpen() {
    if (device_ == nullptr) {
        return;
    }
    if (!deviceOpen) {
        RunDeviceWork([this] {
            OpenOnWorker();
            return true;
        });
    }
    if (deviceOpen) {
        StartPollTimer();
    }
}

void CQB_VemoHpglCalibrateDialog::OpenOnWorker() {
    if (!deviceOpen) {
        device_->BeginControl();
        deviceOpen = true;
    }
}

void CQB_VemoHpglCalibrateDialog::PollDevice() {
    if (device_ != nullptr) {
        device_->PollStatus();
    }
}

void CQB_VemoHpglCalibrateDialog::GoToStep(int step) {
    step_ = step;
    if (step == kStepIntro) {
        ShowHintPage(L"intro");
        edit_values_.Show(false);
        previous_.Enable(false);
        next_.Enable(true);
        SetPad(false, Pad::kModePlain);
        return;
    }
    EnsureDeviceOpen();
    previous_.Enable(true);
    next_.Enable(true);
    if (step == kStepMoveBlade) {
        ShowHintPage(L"moveblade");
        edit_values_.Show(false);
        next_.SetTextFromResource(kNextText);
        SetPad(true, Pad::kModeBlade);
        return;
    }
    if (device_ != nullptr) {
        RunDeviceWork([this] {
            device_->MoveHeadTo(blade_x_, blade_y_);
            return true;
        });
        reference_x_ = device_->headX;
        reference_y_ = device_->headY;
    }
    ShowHintPage(L"movelaser");
    edit_values_.Show(true);
    next_.SetTextFromResource(kFinishedText);
    SetPad(pad_ && pad_->GetEnabled(), Pad::kModeTarget);
}

bool CQB_VemoHpglCalibrateDialog::StepBy(int delta) {
    if (step_ == kStepIntro) {
        CQB_VemoDocument* document =
            workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr;
        // Connected and opened in one run: one please-wait window.
        const bool connected = device_ != nullptr && RunDeviceWork([this, document] {
                                   if (!device_->Connect(document, nullptr)) {
                                       return false;
                                   }
                                   OpenOnWorker();
                                   return true;
                               });
        if (!connected) {
            if (workspace_ != nullptr) {
                const int maker = device_ != nullptr && device_->cutter != nullptr
                                      ? device_->cutter->GetMakerId()
                                      : 0;
                const int status = device_ != nullptr && device_->errorCode != tarnix::cutting::kCutOk
                                       ? device_->errorCode
                                       : tarnix::cutting::kCutCutterNotFound;
                workspace_->ReportDeviceError(maker, status, GetHwnd());
            }
            return false;
        }
        EnsureDeviceOpen();
    }
    GoToStep(std::clamp(step_ + delta, kStepIntro, kStepMoveLaser));
    return true;
}

bool CQB_VemoHpglCalibrateDialog::RecordBladePosition() {
    if (device_ == nullptr) {
        return false;
    }
    blade_x_ = device_->headX;
    blade_y_ = device_->headY;
    device_->errorCode = tarnix::cutting::kCutOk;
    if (RunDeviceWork([this] { return device_->MarkPosition(); })) {
        return true;
    }
    // Going on would have the pointer aligned onto no cross and a wrong offset stored.
    if (device_->errorCode == tarnix::cutting::kCutNoMat) {
        ShowErrorBox(kNoMatCaption, kNoMatText);
    } else {
        ShowErrorBox(kNoAnswerCaption, kNoAnswerText);
    }
    return false;
}

void CQB_VemoHpglCalibrateDialog::StoreLaserOffset() {
    if (device_ == nullptr) {
        return;
    }
    const auto* hpgl = dynamic_cast<const CQB_VemoDeviceHpgl*>(device_);
    const std::int32_t mark_x = hpgl != nullptr ? hpgl->markOffsetX : 0;
    const std::int32_t mark_y = hpgl != nullptr ? hpgl->markOffsetY : 0;
    std::int32_t x = device_->headX - mark_x - reference_x_;
    std::int32_t y = device_->headY - mark_y - reference_y_;
    if (StoresAbsoluteOffset()) {
        x = std::abs(x);
        y = std::abs(y);
    }
    tarnix::cutting::LaserOffset() = {x, y};
    if (CQB_VemoCutterSettings* model = ModelSettings()) {
        model->laser_offset_x = x;
        model->laser_offset_y = y;
    }
}

void CQB_VemoHpglCalibrateDialog::OnNext() {
    switch (step_) {
        case kStepIntro:
            StepBy(1);
            return;
        case kStepMoveBlade:
            if (RecordBladePosition()) {
                StepBy(1);
            }
            return;
        default:
            if (pad_) {
                pad_->SetEnabled(false);
            }
            StoreLaserOffset();
            FinishCalibration(1);
            return;
    }
}

void CQB_VemoHpglCalibrateDialog::OnPrevious() {
    StepBy(-1);
}

void CQB_VemoHpglCalibrateDialog::OnEditValues() {
    step_ = kStepIntro;
    FinishCalibration(kEditValues);
}

void CQB_VemoHpglCalibrateDialog::FinishCalibration(int code) {
    if (finished_) {
        return;
    }
    finished_ = true;
    ReleaseDevice(1);
    EndDialog(code);
}

bool CQB_VemoHpglCalibrateDialog::OnCommand(int command_id, ::win::MSG* msg) {
    if (deviceBusy) {
        return true;
    }
    switch (command_id) {
        case kNext:
            OnNext();
            return true;
        case kPrevious:
            OnPrevious();
            return true;
        case kEditValues:
            OnEditValues();
            return true;
        default:
            return CQB_VemoHpglControllerDialogBase::OnCommand(command_id, msg);
    }
}

bool CQB_VemoHpglCalibrateDialog::OnOk() {
    OnNext();
    return true;
}

void CQB_VemoHpglCalibrateDialog::OnCancel() {
    FinishCalibration(2);
}

void CQB_VemoHpglCalibrateDialog::OnHeadMoved(int& x, int& y, int code) {
    CQB_VemoHpglControllerDialogBase::OnHeadMoved(x, y, code);
    if (code == Pad::kMoveConfirm && step_ > kStepIntro) {
        OnNext();
    }
}

void CQB_VemoHpglCalibrateDialog::ShowErrorBox(unsigned caption_id, unsigned text_id) {
    ::win::MessageBoxW(GetHwnd(), CQB_WString(text_id).c_str(), CQB_WString(caption_id).c_str(),
                       ::win::MB_OK | ::win::MB_ICONERROR);
}
