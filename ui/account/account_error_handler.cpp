// The account messages by result code and the mixin's reporting.
#include "ui/account/account_error_handler.h"

#include "framework/dialogs/message_box.h"
#include "resources/common_strings.h"

namespace tarnix::ui {
namespace {

using tarnix::resources::kErrorCaption;
constexpr unsigned kNotActivatedText = 9871;
constexpr unsigned kNoConnectionText = 479;
constexpr unsigned kBadCredentialsText = 9872;
constexpr unsigned kOtherResultFormat = 9873;

}  // namespace

CQB_WString AccountErrorText(long code) {
    switch (code) {
    case kAccountNotActivated:
        return CQB_WString(kNotActivatedText);
    case kAccountNoConnection:
        return CQB_WString(kNoConnectionText);
    case kAccountBadCredentials:
        return CQB_WString(kBadCredentialsText);
    default: {
        CQB_WString text;
        text.Format(CQB_WString(kOtherResultFormat).c_str(), static_cast<int>(code));
        return text;
    }
    }
}

}  // namespace tarnix::ui

void CQB_VemoOnlineAccountErrorHandler::ReportResult(long code, bool) {
    ShowAccountError(code);
}

void CQB_VemoOnlineAccountErrorHandler::ShowAccountError(long code) {
    if (code == tarnix::ui::kAccountOk) {
        resultEvent.Fire(code);
        OnAccountSuccess();
        return;
    }
    const CQB_WString caption(tarnix::ui::kErrorCaption);
    ShowErrorBox(GetOwnerWindow(), caption.c_str(), L"%ls",
                 tarnix::ui::AccountErrorText(code).c_str());
    resultEvent.Fire(code);
}

void CQB_VemoOnlineAccountErrorHandler::RequestSignIn() {
    OnSignInRequested();
}
