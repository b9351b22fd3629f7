// The mixin of the windows that run online account requests: it turns the requests' result
// codes into messages for the user and tells its listeners the outcome.
#pragma once

#include <cstdint>

#include "core/system/event.h"
#include "core/text/wstring.h"
#include "platform/win/win_types.h"

class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

// Result codes the messages tell apart.
inline constexpr long kAccountOk = 0;
inline constexpr long kAccountNotActivated = 1;
inline constexpr long kAccountNoConnection = 6;
inline constexpr long kAccountBadCredentials = 7;

// The message shown for a result code other than 0.
CQB_WString AccountErrorText(long code);

}  // namespace tarnix::ui

class CQB_VemoOnlineAccountErrorHandler {
public:
    explicit CQB_VemoOnlineAccountErrorHandler(CQB_VemoWorkspaceUI* owner) : owner_(owner) {}
    CQB_VemoOnlineAccountErrorHandler(const CQB_VemoOnlineAccountErrorHandler&) = delete;
    CQB_VemoOnlineAccountErrorHandler& operator=(const CQB_VemoOnlineAccountErrorHandler&) =
        delete;

    // The owner of the error box; every window of the program answers none.
    virtual ::win::HWND GetOwnerWindow() { return {}; }
    virtual ~CQB_VemoOnlineAccountErrorHandler() = default;
    virtual void ReportResult(long code, bool flag);
    virtual void OnAccountSuccess() {}
    // 0 fires the result event and then OnAccountSuccess; anything else shows its message and
    // then fires the event with the code.
    virtual void ShowAccountError(long code);
    virtual void RequestSignIn();
    virtual void OnSignInRequested() {}
    virtual void OnAccountNotice() {}

    CQB_VemoWorkspaceUI* GetOwner() const { return owner_; }
    TQB_Event<long> resultEvent;

private:
    CQB_VemoWorkspaceUI* owner_;
};
