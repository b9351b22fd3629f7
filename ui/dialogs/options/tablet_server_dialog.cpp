// The Tablet Server dialog over the window's app server and the settings record.
#include "ui/dialogs/options/tablet_server_dialog.h"

#include <string>

#include "core/net/local_network_server.h"
#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/dialog_items.h"

using namespace ::win;

CQB_VemoWifiManagerDialog::CQB_VemoWifiManagerDialog(CQB_VemoTabletServerHost* host)
    : host_(host) {}

CQB_VemoWifiManagerDialog::~CQB_VemoWifiManagerDialog() {
    if (host_) {
        host_->SetPairingCodeDisplay(nullptr);
    }
}

bool CQB_VemoWifiManagerDialog::OnInitDialog() {
    BindControls();
    LoadValues();
    if (host_) {
        host_->SetPairingCodeDisplay(this);
        ShowPairingCode(host_->GetCurrentPairingCode());
    }
    return true;
}

bool CQB_VemoWifiManagerDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {{auto_start_, kAutoStart},
                                     {require_password_, kRequirePassword},
                                     {password_, kPassword},
                                     {pairing_code_, kPairingCode},
                                     {start_, kStart},
                                     {stop_, kStop}});
}

void CQB_VemoWifiManagerDialog::LoadValues() {
    const CQB_AppSettings& settings = GetAppSettings();
    auto_start_.SetCheck(settings.autostart_server);
    require_password_.SetCheck(settings.server_pass);
    password_.SetText(settings.wifi_password.c_str());
    enable_password_box();
    show_start_text();
}

bool CQB_VemoWifiManagerDialog::StoreValues() {
    const bool required = require_password_.GetCheck();
    std::wstring password = password_.GetText();
    if (password.size() > kMaxPasswordLength) {
        password.resize(kMaxPasswordLength);
    }
    if (required && password.size() < kMinPasswordLength) {
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONWARNING),
                                tarnix::resources::kErrorCaption, kPasswordTooShortString);
        return false;
    }
    CQB_AppSettings& settings = GetAppSettings();
    settings.server_pass = required;
    if (required) {
        settings.wifi_password.Set(password.c_str());
    }
    settings.autostart_server = auto_start_.GetCheck();
    SaveAppSettings(settings);
    if (host_) {
        host_->ApplyServerSettings();
    }
    return true;
}

void CQB_VemoWifiManagerDialog::show_start_text() {
    const CQB_LocalNetworkServer* server = host_ ? host_->GetLocalServer() : nullptr;
    const bool runs = server != nullptr && server->IsPublished();
    start_.SetTextFromResource(runs ? kRestartString : kStartString);
}

void CQB_VemoWifiManagerDialog::enable_password_box() {
    password_.Enable(require_password_.GetCheck());
}

void CQB_VemoWifiManagerDialog::StartServer() {
    if (!host_ || !StoreValues()) {
        return;
    }
    if (!host_->GetLocalServer() && !host_->CreateLocalServer()) {
        return;
    }
    if (host_->StartLocalServer()) {
        EndDialog(IDOK);
        return;
    }
    show_start_text();
}

void CQB_VemoWifiManagerDialog::StopServer() {
    if (host_ && StoreValues() && host_->GetLocalServer()) {
        host_->StopLocalServer();
    }
    start_.SetTextFromResource(kStartString);
}

void CQB_VemoWifiManagerDialog::ShowPairingCode(std::int32_t code) {
    if (code > 0) {
        pairing_code_.SetTextFormatted(L"%04d", static_cast<int>(code));
    } else {
        pairing_code_.SetText(L"");
    }
}

// The close box keeps the choices; a required password that is too short keeps the dialog open.
bool CQB_VemoWifiManagerDialog::OnClose() {
    if (StoreValues()) {
        EndDialog(IDCANCEL);
    }
    return true;
}

bool CQB_VemoWifiManagerDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kRequirePassword:
            enable_password_box();
            return true;
        case kStop:
            StopServer();
            return true;
        case kStart:
            StartServer();
            return true;
        case IDCANCEL:
            OnClose();
            return true;
        default:
            return false;
    }
}
