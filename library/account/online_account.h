// An online account of the store and account server: its kind, its session and the signed-in
// user's account data.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "library/account/account_replies.h"

class CQB_VemoOnlineAccountSession;
class CQB_VemoPublishProgress;
class CQB_VemoWorkspaceUI;

// A sign-in window of an account; the windows layer makes it (see SetSignInDialogFactory).
class CQB_VemoSignInWindow {
public:
    virtual ~CQB_VemoSignInWindow() = default;
};

// Told how far an upload has come, in percent.
class CQB_VemoAccountProgressListener {
public:
    virtual ~CQB_VemoAccountProgressListener() = default;
    virtual void SetProgressPosition(std::int32_t percent) = 0;
};

// Hands an upload's percent to the progress sink of a publish or import run.
class CQB_VemoPublishProgressAdapter : public CQB_VemoAccountProgressListener {
public:
    void SetTarget(CQB_VemoPublishProgress* target) {
        target_.store(target, std::memory_order_release);
    }
    CQB_VemoPublishProgress* GetTarget() const { return target_.load(std::memory_order_acquire); }
    void SetProgressPosition(std::int32_t percent) override;

private:
    std::atomic<CQB_VemoPublishProgress*> target_{nullptr};
};

class CQB_VemoOnlineAccount {
public:
    static constexpr std::int32_t kStore = 0;
    static constexpr std::int32_t kLibrary = 1;
    static constexpr std::size_t kReplyCapacity = 2048;

    explicit CQB_VemoOnlineAccount(std::int32_t kind);
    CQB_VemoOnlineAccount(const CQB_VemoOnlineAccount&) = delete;
    CQB_VemoOnlineAccount& operator=(const CQB_VemoOnlineAccount&) = delete;
    virtual ~CQB_VemoOnlineAccount();

    // Hands the kept user name and password to the session and takes the kept account data.
    virtual bool RestoreSignIn();
    // Forgets the kept sign-in, the session's credentials and client, and the account data.
    virtual bool SignOut();
    // Keeps the bytes while they fit the reply buffer; counts them either way.
    virtual std::size_t OnTransferData(const void* bytes, std::size_t size, std::size_t count);
    virtual int OnTransferProgress(double download_total, double downloaded, double upload_total,
                                   double uploaded);
    // True when the reply buffer holds the positive number the session's credentials give.
    virtual bool CheckTransferReply();

    std::int32_t GetKind() const { return kind_; }
    // The server origin, without a trailing slash.
    std::string GetKindString() const;
    CQB_VemoOnlineAccountSession& GetSession() { return *session_; }
    // The sign-in dialog of the account's kind for the main window; null before the windows
    // layer handed in its factory.
    std::unique_ptr<CQB_VemoSignInWindow> CreateSignInDialog(CQB_VemoWorkspaceUI* main_window);

    // The account data, copied under a lock: sign-in replies arrive on worker threads.
    CQB_VemoAccountData GetAccountData() const;
    bool HasServerKey() const;
    // Takes the account data from a sign-in reply or a kept record; false (data forgotten) when
    // the text holds none.
    bool TakeAccountData(const char* text, std::size_t length);
    void ForgetAccountData();

    void SetProgressListener(CQB_VemoAccountProgressListener* listener) {
        progress_listener_ = listener;
    }

private:
    const std::int32_t kind_;
    char reply_[kReplyCapacity] = {};
    std::uint32_t reply_count_ = 0;
    CQB_VemoAccountProgressListener* progress_listener_ = nullptr;
    std::unique_ptr<CQB_VemoOnlineAccountSession> session_;
    mutable std::mutex data_lock_;
    CQB_VemoAccountData data_;
};

namespace tarnix::library {

// The account server of both kinds.
inline constexpr const char* kAccountServerOrigin = "https://account.holvane.com";
// The origin in use: kAccountServerOrigin unless tests point it at a loopback server. Only an
// https origin or plain http to the loopback host is taken; anything else (empty too) restores
// the constant. False when a non-empty origin was refused.
std::string AccountServerOrigin();
bool SetAccountServerOrigin(const std::string& origin);

// Offsets the server expects on the credential lengths in the sign-in payload and on the user
// number in the share requests.
inline constexpr std::int32_t kPasswordLengthOffset = 17;
inline constexpr std::int32_t kUserNameLengthOffset = 29;
inline constexpr std::int32_t kUserNumberOffset = 7301;

// The whole percent of `total` that `done` is, 0 to 100; 0 while the total is unknown.
std::int32_t TransferPercent(double done, double total);
// An upload's percent told to the listener, when there is one and the total is known.
void ReportUploadProgress(CQB_VemoAccountProgressListener* listener, double uploaded, double total);

// Makes the sign-in dialog of an account; the windows layer hands it in at start-up.
using SignInDialogFactory = std::function<std::unique_ptr<CQB_VemoSignInWindow>(
    CQB_VemoOnlineAccount& account, CQB_VemoWorkspaceUI* main_window)>;
void SetSignInDialogFactory(SignInDialogFactory factory);

// The number of UTF-16 code units of a wide text.
std::int32_t Utf16Length(const CQB_WString& text);

}  // namespace tarnix::library
