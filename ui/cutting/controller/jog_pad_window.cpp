// The jog pad window and the scripted runs that open it.
#include "ui/cutting/controller/jog_pad_window.h"

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/links/port_kinds.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "ui/host/cut_host.h"

bool CQB_VemoJogPadWindow::BindControls() {
    hintBrowser_.AttachToDialogItem(kHintItem, GetHwnd(), DialogNumber());
    return true;
}

bool CQB_VemoJogPadWindow::SetUpControls() {
    BindControls();
    MakeHintFolder(hintFolder, L"hpgl", L"jog");
    ShowHintPage(kHintPage);
    return true;
}

bool CQB_VemoJogPadWindow::OnDestroy() {
    // The session the pad opened ends with the window, while the cutter is still there.
    if (device_ != nullptr && device_->connectionOpen) {
        device_->EndControl(0);
        device_->Close();
    }
    return CQB_VemoHpglControllerDialogBase::OnDestroy();
}

bool CQB_VemoJogPadWindow::OnOk() {
    if (IsRunningModally()) {
        return CQB_VemoHpglControllerDialogBase::OnOk();
    }
    OnClose();
    return true;
}

void CQB_VemoJogPadWindow::OnCancel() {
    if (IsRunningModally()) {
        CQB_VemoHpglControllerDialogBase::OnCancel();
        return;
    }
    OnClose();
}

namespace tarnix::ui {

namespace {

struct ScriptPad {
    std::unique_ptr<CQB_VemoDevice> device;
    std::unique_ptr<CQB_VemoJogPadWindow> window;
};

ScriptPad& script_pad() {
    static ScriptPad pad;
    return pad;
}

}  // namespace

void close_jog_pad() {
    ScriptPad& pad = script_pad();
    pad.window.reset();
    pad.device.reset();
}

bool use_catalogue_model(CQB_VemoCutter* cutter, int model, const std::string& port,
                         std::string* error) {
    if (cutter == nullptr) {
        *error = "no such cutter maker";
        return false;
    }
    if (model < 0 || static_cast<std::size_t>(model) >= cutter->GetModelCount()) {
        *error = "the maker has no model " + std::to_string(model);
        return false;
    }
    CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
    if (user == nullptr) {
        user = CreateCutterRegistry(0);
    }
    cutter->SetCurrentModel(model);
    CQB_VemoCutterSettings* settings = cutter->GetModelSettings();
    if (settings == nullptr || user == nullptr) {
        *error = "the model has no settings";
        return false;
    }
    if (!user->Contains(cutter)) {
        user->AddCutter(cutter);
    }
    user->SetCurrentCutter(cutter);
    if (port.empty()) {
        return true;
    }
    settings->connection_kind = CQB_PortKind::kSerial;
    CQB_DevicePort* serial = settings->GetDevicePort(CQB_PortKind::kSerial);
    if (serial == nullptr) {
        *error = "the model has no serial port";
        return false;
    }
    serial->index = 1;
    serial->path.SetUtf8(port.c_str());
    return true;
}

bool open_jog_pad(::win::HWND owner, CQB_VemoCutter* cutter, int model, const std::string& port,
                  std::string* error) {
    close_jog_pad();
    if (port.empty()) {
        *error = "no port";
        return false;
    }
    if (!use_catalogue_model(cutter, model, port, error)) {
        return false;
    }
    ScriptPad& pad = script_pad();
    pad.device = cutter->CreateDevice();
    // The main window reports a cutter that cannot be opened.
    auto* workspace = dynamic_cast<CQB_VemoCutHost*>(CQB_Dialog::FromHandle(owner));
    pad.window = std::make_unique<CQB_VemoJogPadWindow>(workspace, pad.device.get());
    if (!pad.window->CreateModeless(nullptr, ::win::MAKEINTRESOURCEW(CQB_VemoJogPadWindow::kDialogId),
                                    owner, CQB_VemoJogPadWindow::kDialogId)) {
        *error = "the window could not be created";
        close_jog_pad();
        return false;
    }
    ::win::ShowWindow(pad.window->GetHwnd(), ::win::SW_SHOW);
    ::win::SetActiveWindow(pad.window->GetHwnd());
    if (pad.window->GetPad() != nullptr && pad.window->GetPad()->GetHwnd()) {
        ::win::SetFocus(pad.window->GetPad()->GetHwnd());
    }
    return true;
}

bool press_jog_key(const std::string& arrow, bool shift, bool control) {
    int key = 0;
    if (arrow == "left") {
        key = ::win::VK_LEFT;
    } else if (arrow == "right") {
        key = ::win::VK_RIGHT;
    } else if (arrow == "up") {
        key = ::win::VK_UP;
    } else if (arrow == "down") {
        key = ::win::VK_DOWN;
    } else {
        return false;
    }
    if (control) {
        platform::inject_key(::win::VK_CONTROL, true);
    }
    if (shift) {
        platform::inject_key(::win::VK_SHIFT, true);
    }
    platform::inject_key(key, true);
    platform::inject_key(key, false);
    if (shift) {
        platform::inject_key(::win::VK_SHIFT, false);
    }
    if (control) {
        platform::inject_key(::win::VK_CONTROL, false);
    }
    return true;
}

}  // namespace tarnix::ui
