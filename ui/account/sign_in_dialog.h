// The sign-in dialog of an online account: user name and password, the forgotten-name and
// forgotten-password pages, the sign-up page, and the sign-in through the account's session.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "platform/win/win_defs.h"
#include "ui/account/account_error_handler.h"

namespace tarnix::ui {

class AccountReplyRelay;

// The account pages the dialog opens, under the account's server address.
inline constexpr const char* kForgotNamePage = "/account/forgotname.php";
inline constexpr const char* kForgotPasswordPage = "/account/forgotpass.php";
inline constexpr const char* kSignUpPage = "/account/signup/signup.php";

// The server address followed by a page, as wide text; empty when the address is not https or
// plain http to the loopback host.
std::wstring AccountPageAddress(const std::string& origin, const char* page);

// Hands the account layer the factory of the two dialogs (kind 0 the store's, else the
// library's).
void InstallSignInDialogFactory();

}  // namespace tarnix::ui

class CQB_VemoPublishLoginDialog : public CQB_Dialog,
                                   public CQB_VemoOnlineAccountErrorHandler,
                                   public CQB_VemoSignInWindow {
public:
    static constexpr int kResource = 465;
    static constexpr int kDialogNumber = 2174;
    static constexpr int kUserName = 1229;
    static constexpr int kPassword = 1230;
    static constexpr int kForgotName = 1341;
    static constexpr int kForgotPassword = 1342;
    static constexpr int kProgress = 1890;
    static constexpr int kStatus = 1891;
    static constexpr int kSignIn = 1;
    static constexpr int kSignUp = 1227;
    // The request's own number.
    static constexpr std::int32_t kRequestTag = 2;
    static constexpr std::size_t kMaxUserName = 512;
    static constexpr std::size_t kMaxPassword = 512;
    // The reply's arrival, posted to the dialog by the request's thread.
    static constexpr ::win::UINT kReplyMessage = ::win::WM_APP + 0x1D1;

    // `account` is the store account, or the library account for the variant; not owned.
    CQB_VemoPublishLoginDialog(CQB_VemoWorkspaceUI* main_window, CQB_VemoOnlineAccount* account);
    ~CQB_VemoPublishLoginDialog() override;

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // The sign-in: false keeps the dialog open (a missing text, or a request that did not go).
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnMessage(::win::MSG* msg) override;
    bool OnDestroy() override;
    void OnAccountSuccess() override;
    // The error boxes belong to the dialog, so they stay above it.
    ::win::HWND GetOwnerWindow() override { return GetHwnd(); }

    // The reply of the sign-in, on the dialog's thread.
    void OnSignInResult(REQUEST_DATA* request);

    CQB_VemoOnlineAccount* GetAccount() const { return account_; }
    const CQB_ControlStaticLink& ForgotNameLink() const { return forgot_name_; }
    const CQB_ControlStaticLink& ForgotPasswordLink() const { return forgot_password_; }
    // What the password box was read into; wiped once the request went and when the dialog
    // goes.
    const std::array<wchar_t, kMaxPassword + 1>& PasswordBuffer() const { return password_; }
    bool IsSigningIn() const { return relay_ != nullptr; }
    // Signed in: the dialog is ending.
    bool HasSignedIn() const { return signed_in_; }

private:
    // The account's server address.
    std::string account_origin() const;
    void stop_listening();
    void wipe_password();
    void show_running(bool running);

    CQB_ControlEditBox user_name_box_;
    CQB_ControlEditBox password_box_;
    CQB_ControlStaticLink forgot_name_;
    CQB_ControlStaticLink forgot_password_;
    CQB_ControlButton sign_up_;
    CQB_ControlButton sign_in_;
    CQB_ControlProgressBar progress_;
    CQB_ControlStaticText status_;
    CQB_VemoOnlineAccount* account_;
    std::unique_ptr<tarnix::ui::AccountReplyRelay> relay_;
    std::array<wchar_t, kMaxPassword + 1> password_{};
    bool signed_in_ = false;
};

// The library account's dialog.
class CQB_VemoPublishLoginDialogVemo : public CQB_VemoPublishLoginDialog {
public:
    CQB_VemoPublishLoginDialogVemo(CQB_VemoWorkspaceUI* main_window,
                                   CQB_VemoOnlineAccount* account)
        : CQB_VemoPublishLoginDialog(main_window, account) {}
};
