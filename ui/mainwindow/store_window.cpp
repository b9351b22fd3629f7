// The main window's store window: the factory's form, the connection check's answer and the
// opening on the store's page.
#include <new>

#include "framework/dialogs/message_box.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/account/store_account_link.h"
#include "ui/account/store_dialog.h"
#include "ui/account/store_session.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr int kFactoryWidth = 840;
constexpr int kStoreWidth = 950;
constexpr int kStoreHeight = 600;

// Sized in pixels and centred on the screen.
void place(CQB_VemoStoreDialog& store, int width, int height) {
    ::win::SetWindowPos(store.GetHwnd(), ::win::HWND(), 0, 0, width, height,
                        ::win::SWP_NOMOVE | ::win::SWP_NOZORDER);
    store.CenterOnWindow(::win::HWND());
}

}  // namespace

CQB_VemoStoreDialog* CQB_VemoWorkspaceUI::CreateStoreDialog() {
    auto* store = new (std::nothrow) CQB_VemoStoreDialog(this);
    if (store == nullptr) {
        return nullptr;
    }
    if (store->CreateModeless(nullptr, ::win::MAKEINTRESOURCEW(CQB_VemoStoreDialog::kResource),
                              GetHwnd(), CQB_VemoStoreDialog::kDialogNumber)) {
        place(*store, kFactoryWidth, kStoreHeight);
        if (!store->IsMarked()) {
            ::win::ShowWindow(store->GetHwnd(), ::win::SW_SHOW);
        }
    }
    return store;
}

bool CQB_VemoWorkspaceUI::ShowStoreWindow() {
    if (store_window_) {
        store_window_->Show(true);
        return true;
    }
    // The program's own pages need no account.
    if (store_account_ == nullptr ||
        !tarnix::ui::StoreAddressTakesCookie(tarnix::ui::StoreHomeAddress())) {
        return OpenStore();
    }
    if (!store_account_->HasSignIn()) {
        // Given up, the sign-in leaves the store to be browsed signed out.
        store_account_->ShowSignIn([this](long) { OpenStore(); });
        return store_window_ != nullptr;
    }
    tarnix::ui::StoreSessionRecord record;
    if (!store_account_->ConnectStoreSession(
            record, [this](const tarnix::ui::StoreSessionRecord& answer) {
                OnStoreSessionResult(answer);
            })) {
        OnStoreSessionResult(record);
        return false;
    }
    return true;
}

void CQB_VemoWorkspaceUI::OnStoreSessionResult(const tarnix::ui::StoreSessionRecord& record) {
    if (record.result != 0) {
        ShowErrorBox(GetHwnd(), CQB_WString(tarnix::resources::kErrorCaption).c_str(), L"%ls",
                     tarnix::ui::StoreConnectionFailedText(record.result).c_str());
        return;
    }
    OpenStore();
}

bool CQB_VemoWorkspaceUI::OpenStore() {
    if (store_window_) {
        store_window_->Show(true);
        return true;
    }
    store_window_.reset(CreateStoreDialog());
    if (!store_window_ || !store_window_->GetHwnd()) {
        store_window_.reset();
        return false;
    }
    CQB_VemoStoreDialog& store = *store_window_;
    place(store, kStoreWidth, kStoreHeight);
    store.SetAccountLink(store_account_);
    const std::wstring home = tarnix::ui::StoreHomeAddress();
    store.SetHomePageAddress(home);
    if (CQB_WtlWebBrowserControl* host = store.Browser().GetHost()) {
        const std::string token = store_account_ ? store_account_->StoreToken() : std::string();
        if (!tarnix::ui::StoreAddressAccepted(home)) {
            host->ShowPage(tarnix::ui::StoreRefusedPage());
        } else if (!token.empty() && tarnix::ui::StoreAddressTakesCookie(home)) {
            host->NavigateWithCookie(home, tarnix::ui::kStoreSessionCookie, token);
        } else {
            host->Navigate(home);
        }
    }
    store.Show(true);
    return true;
}
