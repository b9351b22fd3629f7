// What the store window needs of the store account, handed in by the main window that owns the
// account.
#pragma once

#include <functional>
#include <string>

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
    // A temporary store download manager of the account takes the file into the library; on
    // success the main window's manager takes its items and the download window shows.
    virtual bool FileDownload(const CQB_FilePath& file) = 0;
};

}  // namespace tarnix::ui
