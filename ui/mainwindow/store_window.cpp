// The main window's store window: the factory's form and the opening on the store's page.
#include <new>

#include "platform/win/window.h"
#include "ui/account/store_account_link.h"
#include "ui/account/store_dialog.h"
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
    const std::wstring sign_in = store_account_ ? store_account_->SignInPayload() : std::wstring();
    if (CQB_WtlWebBrowserControl* host = store.Browser().GetHost()) {
        host->Navigate(sign_in.empty() ? home : home + L"&" + sign_in);
    }
    store.Show(true);
    return true;
}
