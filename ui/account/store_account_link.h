// What the store window needs of the store account, handed in by the main window that owns the
// account.
#pragma once

#include <functional>
#include <string>

#include "ui/account/store_session.h"

class CQB_FilePath;

namespace tarnix::ui {

class StoreAccountLink {
public:
    virtual ~StoreAccountLink() = default;
    // The sign-in text the store page address carries; empty while the account's session holds
    // no user name and password.
    virtual std::wstring SignInPayload() = 0;
    // When the session has no HTTP client, signs it in again on the calling thread with a
    // request of tag 5 carrying the file; the result code (0 when nothing was needed).
    virtual long SignInAgainNow(const CQB_FilePath& file) = 0;
    // Shows the store account's sign-in window over the main window; `done` gets its result
    // after the session's sign-in handlers were removed.
    virtual void ShowSignIn(std::function<void(long)> done) = 0;
    // Whether the account's session holds a user name and password to sign in again with.
    virtual bool HasSignIn() { return false; }
    // The store's connection check (the account's automatic sign-in on a worker): true when it
    // went, `done` then getting the record on the UI thread; false with the refusal in `record`.
    virtual bool ConnectStoreSession(StoreSessionRecord& record,
                                     std::function<void(const StoreSessionRecord&)> done) {
        record.result = kStoreSessionRefused;
        return false;
    }
    // The session token of the account's last sign-in, which the store's page gets as a cookie;
    // empty while signed out.
    virtual std::string StoreToken() { return {}; }
    // A temporary store download manager of the account takes the file into the library; on
    // success the main window's manager takes its items and the download window shows.
    virtual bool FileDownload(const CQB_FilePath& file) = 0;
};

}  // namespace tarnix::ui
