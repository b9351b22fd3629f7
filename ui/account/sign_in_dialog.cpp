#include "ui/account/sign_in_dialog.h"

#include <algorithm>

#include "core/settings/app_settings.h"
#include "framework/controls/address_opener.h"
#include "framework/dialogs/message_box.h"
#include "library/download/http_transfer.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/account/account_reply_relay.h"

using namespace ::win;

namespace {

constexpr unsigned kNoUserNameText = 9940;
constexpr unsigned kNoPasswordText = 9941;

// The box's text, cut at `limit` characters.
std::wstring sign_in_box_text(const CQB_ControlEditBox& box, std::size_t limit) {
    std::wstring text = box.GetText();
    if (text.size() > limit) {
        text.resize(limit);
    }
    return text;
}

}  // namespace

namespace tarnix::ui {

std::wstring AccountPageAddress(const std::string& origin, const char* page) {
    if (!tarnix::library::IsAllowedDownloadAddress(origin)) {
        return {};
    }
    return CQB_WString::FromUtf8((origin + page).c_str()).ToStdWString();
}

void InstallSignInDialogFactory() {
    tarnix::library::SetSignInDialogFactory(
        [](CQB_VemoOnlineAccount& account,
           CQB_VemoWorkspaceUI* main_window) -> std::unique_ptr<CQB_VemoSignInWindow> {
            if (account.GetKind() == CQB_VemoOnlineAccount::kStore) {
                return std::make_unique<CQB_VemoPublishLoginDialog>(main_window, &account);
            }
            return std::make_unique<CQB_VemoPublishLoginDialogVemo>(main_window, &account);
        });
}

}  // namespace tarnix::ui

CQB_VemoPublishLoginDialog::CQB_VemoPublishLoginDialog(CQB_VemoWorkspaceUI* main_window,
                                                       CQB_VemoOnlineAccount* account)
    : CQB_VemoOnlineAccountErrorHandler(main_window), account_(account) {}

CQB_VemoPublishLoginDialog::~CQB_VemoPublishLoginDialog() {
    stop_listening();
    wipe_password();
}

bool CQB_VemoPublishLoginDialog::BindControls() {
    const HWND self = GetHwnd();
    user_name_box_.AttachToDialogItem(kUserName, self, kDialogNumber);
    password_box_.AttachToDialogItem(kPassword, self, kDialogNumber);
    forgot_name_.AttachToDialogItem(kForgotName, self, kDialogNumber);
    forgot_password_.AttachToDialogItem(kForgotPassword, self, kDialogNumber);
    progress_.AttachToDialogItem(kProgress, self, kDialogNumber);
    status_.AttachToDialogItem(kStatus, self, kDialogNumber);
    sign_in_.AttachToDialogItem(kSignIn, self, kDialogNumber);
    sign_up_.AttachToDialogItem(kSignUp, self, kDialogNumber);
    return true;
}

std::string CQB_VemoPublishLoginDialog::account_origin() const {
    return account_ != nullptr ? account_->GetKindString()
                               : tarnix::library::AccountServerOrigin();
}

bool CQB_VemoPublishLoginDialog::InitControls() {
    const std::string origin = account_origin();
    forgot_name_.SetUrl(
        tarnix::ui::AccountPageAddress(origin, tarnix::ui::kForgotNamePage).c_str());
    forgot_password_.SetUrl(
        tarnix::ui::AccountPageAddress(origin, tarnix::ui::kForgotPasswordPage).c_str());
    progress_.SetMarquee(true, 50);
    show_running(false);
    return true;
}

void CQB_VemoPublishLoginDialog::LoadValues() {
    const CQB_AppSettings& settings = GetAppSettings();
    const bool library =
        account_ != nullptr && account_->GetKind() == CQB_VemoOnlineAccount::kLibrary;
    const CQB_WString& name = library ? settings.share_username2 : settings.share_username;
    if (!name.IsEmpty()) {
        user_name_box_.SetText(name.c_str());
    }
}

bool CQB_VemoPublishLoginDialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    return true;
}

bool CQB_VemoPublishLoginDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
    case kSignIn:
        StoreValues();
        return true;
    case IDCANCEL:
        // The request may still answer: nothing listens once the dialog is gone.
        stop_listening();
        resultEvent.Fire(tarnix::library::kAccountCancelled);
        EndDialog(IDCANCEL);
        return true;
    case kSignUp: {
        const std::wstring page =
            tarnix::ui::AccountPageAddress(account_origin(), tarnix::ui::kSignUpPage);
        if (IsOpenableAddress(page)) {
            OpenAddressOutside(page);
        }
        return true;
    }
    default:
        return false;
    }
}

bool CQB_VemoPublishLoginDialog::StoreValues() {
    if (relay_ != nullptr) {
        return false;
    }
    const std::wstring user_name = sign_in_box_text(user_name_box_, kMaxUserName);
    if (user_name.empty()) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kNoUserNameText);
        return false;
    }
    wipe_password();
    GetWindowTextW(password_box_.GetHwnd(), password_.data(), static_cast<int>(password_.size()));
    if (password_[0] == L'\0') {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kNoPasswordText);
        return false;
    }
    if (account_ == nullptr) {
        wipe_password();
        return false;
    }
    CQB_VemoOnlineAccountSession& session = account_->GetSession();
    relay_ = std::make_unique<tarnix::ui::AccountReplyRelay>(session, session.EventSignIn,
                                                             GetHwnd(), kReplyMessage);
    std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
    request->tag = kRequestTag;
    request->flags |= REQUEST_DATA::keepSignIn;
    relay_->Expect(request.get());
    CQB_WString password(password_.data());
    const bool sent = session.SignIn(CQB_WString(user_name.c_str()), password, request.get());
    std::fill_n(password.data(), password.Length(), L'\0');
    wipe_password();
    if (sent) {
        // The listener frees it with the reply.
        request.release();
        sign_in_.Enable(false);
        show_running(true);
        return true;
    }
    relay_->Expect(nullptr);
    stop_listening();
    request.reset();
    ReportResult(session.GetResultCode(), false);
    return false;
}

bool CQB_VemoPublishLoginDialog::OnMessage(MSG* msg) {
    if (msg == nullptr || msg->message != kReplyMessage || relay_ == nullptr) {
        return false;
    }
    std::unique_ptr<REQUEST_DATA> request = relay_->Take();
    if (request != nullptr) {
        OnSignInResult(request.release());
    }
    return true;
}

void CQB_VemoPublishLoginDialog::OnSignInResult(REQUEST_DATA* request) {
    std::unique_ptr<REQUEST_DATA> owned(request);
    stop_listening();
    const std::int32_t result = owned != nullptr ? owned->result
                                                 : tarnix::library::kAccountFailed;
    if (result != tarnix::library::kAccountOk) {
        sign_in_.Enable(true);
        show_running(false);
    }
    owned.reset();
    ReportResult(result, false);
}

void CQB_VemoPublishLoginDialog::OnAccountSuccess() {
    signed_in_ = true;
    EndDialog(IDOK);
}

bool CQB_VemoPublishLoginDialog::OnDestroy() {
    stop_listening();
    wipe_password();
    if (password_box_.GetHwnd()) {
        password_box_.SetText(L"");
    }
    return false;
}

void CQB_VemoPublishLoginDialog::stop_listening() {
    if (relay_ != nullptr) {
        relay_->Stop();
        relay_.reset();
    }
}

void CQB_VemoPublishLoginDialog::wipe_password() {
    volatile wchar_t* bytes = password_.data();
    for (std::size_t i = 0; i < password_.size(); ++i) {
        bytes[i] = L'\0';
    }
}

void CQB_VemoPublishLoginDialog::show_running(bool running) {
    progress_.Show(running);
    status_.Show(running);
}
