// The store's connection check before its page opens, and where that page may come from.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/text/wstring.h"
#include "library/account/account_session.h"

namespace tarnix::ui {

class AccountReplyRelay;
class AccountReplyWindow;

// The result record of the connection check: the request's result code, or
// kStoreSessionRefused when the session would not send it.
struct StoreSessionRecord {
    long result = 0;
};
inline constexpr long kStoreSessionRefused = -1;

// The cookie that carries the store account's session token to the store's pages.
inline constexpr const char* kStoreSessionCookie = "tarnix_store_session";

// The store account's automatic sign-in with the main window's request number. The reply's
// handler runs on the request's worker and only posts it on; `done` runs on the UI thread.
class StoreSessionConnection {
public:
    using Done = std::function<void(const StoreSessionRecord&)>;

    StoreSessionConnection(CQB_VemoOnlineAccountSession& session, Done done);
    ~StoreSessionConnection();
    StoreSessionConnection(const StoreSessionConnection&) = delete;
    StoreSessionConnection& operator=(const StoreSessionConnection&) = delete;

    // ConnectStoreSession: true when the request went (the record reaches `done` with its
    // result); false with kStoreSessionRefused in `record` and no handler left on the session.
    bool Connect(StoreSessionRecord& record);
    bool IsConnecting() const { return relay_ != nullptr; }

private:
    // OnStoreSessionEvent, on the UI thread: the handler is gone, the record goes to `done`.
    void on_store_session_event();

    CQB_VemoOnlineAccountSession& session_;
    Done done_;
    std::unique_ptr<AccountReplyWindow> window_;
    std::unique_ptr<AccountReplyRelay> relay_;
};

// Where the store's page may be loaded from: an https address, plain http to the loopback host
// (test servers) and the program's own pages on disk. Anything else is refused unsent.
bool StoreAddressAccepted(const std::wstring& address);
// Whether the page at the address may be given the session cookie: https or loopback http.
bool StoreAddressTakesCookie(const std::wstring& address);
// "Connection failed: %d" with the code.
CQB_WString StoreConnectionFailedText(long code);
// What the store window shows in place of a refused address.
std::wstring StoreRefusedPage();

}  // namespace tarnix::ui
