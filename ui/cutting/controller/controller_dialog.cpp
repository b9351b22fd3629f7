// The controller dialog base: hot keys and the jog key hook feed the pad; the readout follows the
// head; the poll timer runs on the framework clock.
#include "ui/cutting/controller/controller_dialog.h"

#include "core/settings/app_settings.h"
#include "core/settings/startup.h"
#include "core/text/c_format.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/drivers/cutter_device.h"
#include "framework/dialogs/worker_thread.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/host/cut_host.h"

using namespace ::win;
using Pad = CQB_VemoControlBladeMoverHpgl;

namespace {

struct FamilyState {
    CQB_VemoHpglControllerDialogBase* active = nullptr;
    HHOOK hook;
    bool key_held = false;
};

FamilyState& family() {
    static FamilyState state;
    return state;
}

bool is_arrow(WPARAM key) {
    return key >= VK_LEFT && key <= VK_DOWN;
}

}  // namespace

void MakeHintFolder(CQB_FilePath& folder, const wchar_t* family, const wchar_t* name) {
    CQB_FilePath hints;
    GetInstalledHintFolder(hints);
    CQB_FilePath family_folder;
    family_folder.SetInFolder(hints, family);
    folder.SetInFolder(family_folder, name);
}

CQB_VemoHpglControllerDialogBase::CQB_VemoHpglControllerDialogBase(CQB_VemoCutHost* workspace,
                                                                   CQB_VemoDevice* device)
    : workspace_(workspace), device_(device) {
    pad_ = CreateBladeMover();
}

CQB_VemoHpglControllerDialogBase::~CQB_VemoHpglControllerDialogBase() {
    if (pollTimerRunning && GetHwnd()) {
        KillTimer(GetHwnd(), kPollTimerId);
    }
    remove_hook();
    if (family().active == this) {
        family().active = nullptr;
    }
    // The window goes before the controls it holds.
    DestroyOwnWindow();
    pad_.reset();
}

std::unique_ptr<CQB_VemoControlBladeMoverHpgl> CQB_VemoHpglControllerDialogBase::CreateBladeMover() {
    return std::make_unique<CQB_VemoControlBladeMoverHpgl>(this, device_, kPadSize);
}

CQB_VemoHpglControllerDialogBase* CQB_VemoHpglControllerDialogBase::ActiveControllerDialog() {
    return family().active;
}

HHOOK CQB_VemoHpglControllerDialogBase::JogKeyHook() {
    return family().hook;
}

bool CQB_VemoHpglControllerDialogBase::IsJogKeyHeld() {
    return family().key_held;
}

void CQB_VemoHpglControllerDialogBase::remove_hook() {
    if (family().hook) {
        UnhookWindowsHookEx(family().hook);
        family().hook = HHOOK();
    }
}

bool CQB_VemoHpglControllerDialogBase::OnInitDialog() {
    FamilyState& state = family();
    state.active = this;
    Pad::RegisterJogKeys(GetHwnd());
    jogKeysRegistered = true;
    if (!state.hook) {
        state.hook = SetWindowsHookExW(WH_GETMESSAGE, JogKeyHookProc, HINSTANCE(),
                                       GetWindowThreadProcessId(GetHwnd(), nullptr));
    }
    if (pad_) {
        pad_->AttachToDialogItem(kPadItem, GetHwnd(), DialogNumber());
        AddControl(pad_.get());
        pad_->onHeadMoved = &head_moved;
        pad_->onHeadMovedUser = this;
        pad_->onOpenFailed = &open_failed;
        pad_->onOpenFailedUser = this;
    }
    readout_.AttachToDialogItem(kReadoutItem, GetHwnd(), DialogNumber());
    readout_.SetTextFromResource(kNotAvailableString);
    if (SetUpControls() && pad_ && pad_->GetHwnd()) {
        SetFocus(pad_->GetHwnd());
    }
    return true;
}

void CQB_VemoHpglControllerDialogBase::head_moved(int x, int y, int code, void* user) {
    static_cast<CQB_VemoHpglControllerDialogBase*>(user)->OnHeadMoved(x, y, code);
}

void CQB_VemoHpglControllerDialogBase::open_failed(void* user) {
    auto* self = static_cast<CQB_VemoHpglControllerDialogBase*>(user);
    if (self->workspace_ == nullptr) {
        return;
    }
    const int maker = self->device_ != nullptr && self->device_->cutter != nullptr
                          ? self->device_->cutter->GetMakerId()
                          : 0;
    self->workspace_->ReportDeviceError(maker, tarnix::cutting::kCutCutterNotFound,
                                        self->GetHwnd());
}

void CQB_VemoHpglControllerDialogBase::OnHeadMoved(int& x, int& y, int) {
    const double per_inch = device_ != nullptr ? device_->GetDeviceUnitsPerInch() : 1016.0;
    const std::string text = tarnix::core::format_c("(%.2f, %.2f)", x / per_inch, y / per_inch);
    readout_.SetText(CQB_WString::FromUtf8(text.c_str()).c_str());
    if (readout_.GetHwnd()) {
        UpdateWindow(readout_.GetHwnd());
    }
}

bool CQB_VemoHpglControllerDialogBase::RunDeviceWork(const std::function<bool()>& work) {
    if (deviceBusy) {
        return false;
    }
    deviceBusy = true;
    const bool answer = RunBehindProgress(GetHwnd(), work);
    deviceBusy = false;
    return answer;
}

void CQB_VemoHpglControllerDialogBase::ReleaseDevice(std::uint32_t end_flags) {
    StopPollTimer();
    ReleaseJogKeys();
    if (device_ == nullptr) {
        return;
    }
    const auto release = [this, end_flags] {
        if (deviceOpen) {
            device_->EndControl(end_flags);
            deviceOpen = false;
        }
        return device_->Close();
    };
    if (device_->connectionOpen) {
        RunDeviceWork(release);
    } else {
        release();
    }
}

bool CQB_VemoHpglControllerDialogBase::OnCommand(int command_id, MSG*) {
    if (deviceBusy) {
        return true;
    }
    if (command_id == IDOK) {
        OnOk();
        return true;
    }
    if (command_id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool CQB_VemoHpglControllerDialogBase::OnOk() {
    EndDialog(IDOK);
    return true;
}

void CQB_VemoHpglControllerDialogBase::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CQB_VemoHpglControllerDialogBase::OnKeyDown(MSG* msg) {
    if (msg == nullptr) {
        return false;
    }
    if (deviceBusy) {
        return true;
    }
    if (msg->wParam == VK_RETURN || msg->wParam == kExecuteKey) {
        return OnCommand(IDOK, msg);
    }
    if (msg->wParam == VK_ESCAPE) {
        return OnCommand(IDCANCEL, msg);
    }
    return false;
}

bool CQB_VemoHpglControllerDialogBase::OnHotKey(MSG* msg) {
    const int id = msg != nullptr ? static_cast<int>(msg->wParam) : 0;
    // The worker has the device.
    if (id < 1 || id > Pad::kJogKeyCount || deviceBusy) {
        return true;
    }
    // Ctrl and Ctrl+Shift move once per press.
    if (Pad::JogKeyGroup(id) >= 2 && family().key_held) {
        return true;
    }
    if (pad_) {
        pad_->OnJogKey(id);
    }
    family().key_held = true;
    return true;
}

bool CQB_VemoHpglControllerDialogBase::OnActivate(bool active) {
    if (!active) {
        family().key_held = false;
    }
    return false;
}

bool CQB_VemoHpglControllerDialogBase::OnFocus(bool gained) {
    if (!gained) {
        family().key_held = false;
    }
    return false;
}

void CQB_VemoHpglControllerDialogBase::OnJogKeyReleased() {
    if (pad_ && !deviceBusy) {
        pad_->OnKeyReleased();
    }
}

void CQB_VemoHpglControllerDialogBase::ReleaseJogKeys() {
    if (!jogKeysRegistered) {
        return;
    }
    Pad::UnregisterJogKeys(GetHwnd());
    remove_hook();
    if (family().active == this) {
        family().active = nullptr;
    }
    jogKeysRegistered = false;
}

void CQB_VemoHpglControllerDialogBase::poll(HWND hwnd, UINT, UINT_PTR, DWORD) {
    auto* self = dynamic_cast<CQB_VemoHpglControllerDialogBase*>(CQB_Dialog::FromHandle(hwnd));
    if (self != nullptr && !self->deviceBusy) {
        self->PollDevice();
    }
}

void CQB_VemoHpglControllerDialogBase::StartPollTimer() {
    if (pollTimerRunning || !GetHwnd()) {
        return;
    }
    SetTimer(GetHwnd(), kPollTimerId, kPollPeriodMs, &poll);
    pollTimerRunning = true;
}

void CQB_VemoHpglControllerDialogBase::StopPollTimer() {
    if (pollTimerRunning && GetHwnd()) {
        KillTimer(GetHwnd(), kPollTimerId);
    }
}

void CQB_VemoHpglControllerDialogBase::SetPad(bool enabled, int mode) {
    if (!pad_) {
        return;
    }
    pad_->SetEnabled(enabled);
    if (pad_->padMode != mode) {
        pad_->padMode = mode;
        pad_->Redraw();
    }
}

void CQB_VemoHpglControllerDialogBase::ShowHintPage(const wchar_t* name) {
    CQB_FilePath page;
    // Without the page installed the pane stays empty.
    if (FindLocalizedHintPage(GetAppSettings(), name, hintFolder, page)) {
        hintBrowser_.NavigateToFile(page.GetPath().c_str());
    }
}

LRESULT CQB_VemoHpglControllerDialogBase::JogKeyHookProc(int code, WPARAM wparam, LPARAM lparam) {
    FamilyState& state = family();
    auto* msg = reinterpret_cast<MSG*>(lparam);
    if (code >= 0 && msg != nullptr) {
        if (msg->message == WM_KEYUP && is_arrow(msg->wParam)) {
            state.key_held = false;
            if (state.active != nullptr) {
                state.active->OnJogKeyReleased();
                return 0;
            }
        } else if (msg->message == WM_KEYDOWN && state.active != nullptr &&
                   (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE ||
                    is_arrow(msg->wParam) || msg->wParam == kExecuteKey)) {
            // The pad wants every key, so the dialog's own keys go to the dialog itself.
            const HWND dialog = state.active->GetHwnd();
            if (msg->hwnd == dialog || IsChild(dialog, msg->hwnd)) {
                msg->hwnd = dialog;
            }
            return 0;
        }
    }
    return CallNextHookEx(state.hook, code, wparam, lparam);
}
