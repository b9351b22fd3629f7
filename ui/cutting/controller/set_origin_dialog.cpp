// Set Origin and Replace Tool: each holds the cutter for its whole life and lets it go on every
// way out; only a confirmed origin leaves the head where the user put it.
#include "ui/cutting/controller/set_origin_dialog.h"

#include <algorithm>
#include <string>

#include "core/files/file_path.h"
#include "core/text/c_format.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "document/doc/document.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/host/cut_host.h"

using Pad = CQB_VemoControlBladeMoverHpgl;

namespace {

// Makers whose end-of-job value for a kept head is 0; the devices here treat 0 and 512 alike.
bool keeps_head_with_zero(std::int32_t maker) {
    return maker == 60 || maker == 62;
}

struct DisplayUnit {
    double factor;
    const char* name;
};

DisplayUnit display_unit_of(const CQB_VemoDocument* document) {
    switch (document != nullptr ? document->units : 0) {
        case CQB_VemoDocument::kInches:
            return {1.0, "inch"};
        case CQB_VemoDocument::kMillimetres:
            return {25.4, "mm"};
        case CQB_VemoDocument::kCentimetres:
            return {2.54, "cm"};
        default:
            return {1.0, ""};
    }
}

}  // namespace

// ---- Shared -----------------------------------------------------------------------------------

CQB_VemoCutterSettings* CQB_VemoHpglDirectControlDialog::ModelSettings() const {
    return device_ != nullptr ? device_->GetModelSettings() : nullptr;
}

void CQB_VemoHpglDirectControlDialog::EnsureDeviceOpen() {
    if (deviceOpen || device_ == nullptr) {
        return;
    }
    device_->BeginControl();
    deviceOpen = true;
}

bool CQB_VemoHpglDirectControlDialog::ConnectOrReport() {
    CQB_VemoDocument* document = workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr;
    if (device_ != nullptr && RunDeviceWork([this, document] {
            if (!device_->Connect(document, nullptr)) {
                return false;
            }
            EnsureDeviceOpen();
            return true;
        })) {
        SetPad(true, Pad::kModeTarget);
        return true;
    }
    if (pad_) {
        pad_->SetEnabled(false);
    }
    if (workspace_ != nullptr) {
        workspace_->ShowCutterNotFound(kNotFoundValue, GetHwnd());
    }
    ok_.Enable(false);
    return false;
}

// ---- Set Origin -------------------------------------------------------------------------------

CQB_VemoHpglSetOriginDialog::~CQB_VemoHpglSetOriginDialog() {
    if (finishing_ && GetHwnd()) {
        ::win::KillTimer(GetHwnd(), kFinishTimerId);
    }
}

bool CQB_VemoHpglSetOriginDialog::SetUpControls() {
    const ::win::HWND hwnd = GetHwnd();
    y_readout_.AttachToDialogItem(kYReadout, hwnd, 0);
    x_readout_.AttachToDialogItem(kXReadout, hwnd, 0);
    reset_.AttachToDialogItem(kReset, hwnd, 0);
    ok_.AttachToDialogItem(::win::IDOK, hwnd, 0);
    hintBrowser_.AttachToDialogItem(kHintItem, hwnd, 0);

    MakeHintFolder(hintFolder, L"hpgl", L"SetOrigin");
    const CQB_VemoCutterSettings* model = ModelSettings();
    if (model != nullptr) {
        y_readout_.SetDouble(model->origin_value_y);
        x_readout_.SetDouble(model->origin_value_x);
        reset_.Show((model->model_flags & kModelFlagOriginReset) != 0);
    }
    ShowHintPage(L"intro");
    return ConnectOrReport();
}

void CQB_VemoHpglSetOriginDialog::EnsureDeviceOpen() {
    if (deviceOpen) {
        return;
    }
    CQB_VemoHpglDirectControlDialog::EnsureDeviceOpen();
    const CQB_VemoCutterSettings* model = ModelSettings();
    if (deviceOpen && model != nullptr && (model->model_flags & kModelFlagOriginReset) != 0) {
        device_->ResetOrigin();
    }
}

void CQB_VemoHpglSetOriginDialog::ResetOrigin() {
    if (device_ != nullptr) {
        RunDeviceWork([this] { return device_->ResetOrigin(); });
    }
}

void CQB_VemoHpglSetOriginDialog::OnHeadMoved(int& x, int& y, int code) {
    const double per_inch = device_ != nullptr ? device_->GetDeviceUnitsPerInch() : 1016.0;
    const DisplayUnit unit =
        display_unit_of(workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr);
    const auto show = [&](CQB_ControlStaticText& readout, int units) {
        CQB_WString text;
        text.SetUtf8(
            tarnix::core::format_c("%.2f %s", units / per_inch * unit.factor, unit.name).c_str());
        readout.SetText(text.c_str());
    };
    show(x_readout_, x);
    show(y_readout_, y);
    if (code == Pad::kMoveConfirm) {
        OnOk();
    }
}

bool CQB_VemoHpglSetOriginDialog::OnOk() {
    // OK stays disabled while the cutter was not found.
    if (finishing_ || (ok_.GetHwnd() && !ok_.IsEnabled())) {
        return true;
    }
    const CQB_VemoCutterSettings* model = ModelSettings();
    if (model != nullptr && model->origin_by_laser && device_ != nullptr && deviceOpen) {
        // The pointer marks the origin; the blade goes there.
        const std::int32_t x = device_->headX - model->laser_offset_x;
        const std::int32_t y = device_->headY + model->laser_offset_y;
        RunDeviceWork([this, x, y] {
            device_->MoveHeadTo(x, y);
            return true;
        });
    }
    FinishSetOrigin(1);
    return true;
}

void CQB_VemoHpglSetOriginDialog::OnCancel() {
    FinishSetOrigin(2);
}

bool CQB_VemoHpglSetOriginDialog::OnCommand(int command_id, ::win::MSG* msg) {
    if (command_id == kReset && !deviceBusy) {
        ResetOrigin();
        return true;
    }
    return CQB_VemoHpglDirectControlDialog::OnCommand(command_id, msg);
}

void CQB_VemoHpglSetOriginDialog::FinishSetOrigin(int code) {
    if (finishing_) {
        return;
    }
    finishing_ = true;
    end_code_ = code;
    const std::int32_t maker = device_ != nullptr ? MakerIdOf(device_->cutter) : 0;
    const std::uint32_t flags = code != 1 ? 1u : keeps_head_with_zero(maker) ? 0u : kKeepHead;
    StopPollTimer();
    ReleaseJogKeys();
    if (device_ != nullptr && deviceOpen) {
        RunDeviceWork([this, flags] {
            device_->EndControl(flags);
            deviceOpen = false;
            return true;
        });
    }
    if (pad_) {
        pad_->SetEnabled(false);
    }
    // The cutter settles before the connection goes; the window keeps serving meanwhile.
    if (!GetHwnd() || !::win::SetTimer(GetHwnd(), kFinishTimerId, kFinishWaitMs, &finish_wait)) {
        end_now();
    }
}

void CQB_VemoHpglSetOriginDialog::finish_wait(::win::HWND hwnd, ::win::UINT, ::win::UINT_PTR,
                                              ::win::DWORD) {
    ::win::KillTimer(hwnd, kFinishTimerId);
    if (auto* self = dynamic_cast<CQB_VemoHpglSetOriginDialog*>(CQB_Dialog::FromHandle(hwnd))) {
        self->end_now();
    }
}

void CQB_VemoHpglSetOriginDialog::end_now() {
    // The job has ended already: this only closes the device.
    ReleaseDevice(0);
    EndDialog(end_code_);
}

// ---- Replace Tool -----------------------------------------------------------------------------

bool CQB_VemoHpglReplaceToolDialog::SetUpControls() {
    ok_.AttachToDialogItem(::win::IDOK, GetHwnd(), 0);
    hintBrowser_.AttachToDialogItem(kHintItem, GetHwnd(), 0);
    MakeHintFolder(hintFolder, L"hpgl", L"ReplaceTool");
    const CQB_VemoCutterSettings* model = ModelSettings();
    side_ = model != nullptr ? model->tool_holder_side : 0;
    ShowHintPage(side_ == 1 ? L"intro_right" : L"intro_left");
    ok_.SetTextFromResource(kNextText);
    ConnectOrReport();
    step_ = kStepIntro;
    GoToStep(kStepIntro);
    return true;
}

void CQB_VemoHpglReplaceToolDialog::GoToStep(int step) {
    step_ = step;
    const bool live = device_ != nullptr && deviceOpen;
    if (step == kStepIntro) {
        ShowHintPage(side_ == 1 ? L"intro_right" : L"intro_left");
        ok_.SetTextFromResource(kNextText);
        if (live) {
            RunDeviceWork([this] {
                device_->SelectToolHolder(side_);
                device_->PrepareToolChange(kPresentDelay, kPresentOption);
                return true;
            });
        }
        return;
    }
    ShowHintPage(L"add_tool");
    ok_.SetTextFromResource(kOkText);
    if (live) {
        RunDeviceWork([this] {
            device_->AddTool();
            return true;
        });
    }
}

void CQB_VemoHpglReplaceToolDialog::StepBy(int delta) {
    GoToStep(std::clamp(step_ + delta, kStepIntro, kStepAddTool));
}

void CQB_VemoHpglReplaceToolDialog::OnHeadMoved(int& x, int& y, int code) {
    CQB_VemoHpglDirectControlDialog::OnHeadMoved(x, y, code);
    if (code == Pad::kMoveConfirm) {
        OnOk();
    }
}

bool CQB_VemoHpglReplaceToolDialog::OnOk() {
    if (ok_.GetHwnd() && !ok_.IsEnabled()) {
        return true;
    }
    if (step_ == kStepIntro) {
        StepBy(1);
        return true;
    }
    if (pad_) {
        pad_->SetEnabled(false);
    }
    FinishReplaceTool(1);
    return true;
}

void CQB_VemoHpglReplaceToolDialog::OnCancel() {
    FinishReplaceTool(2);
}

void CQB_VemoHpglReplaceToolDialog::FinishReplaceTool(int code) {
    ReleaseDevice(1);
    EndDialog(code);
}
