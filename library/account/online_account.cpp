#include "library/account/online_account.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/settings/stored_sign_in.h"
#include "formats/publish/publish_progress.h"
#include "library/account/account_session.h"
#include "library/download/http_transfer.h"

void CQB_VemoPublishProgressAdapter::SetProgressPosition(std::int32_t percent) {
    if (CQB_VemoPublishProgress* target = GetTarget()) {
        target->SetPosition(percent);
    }
}

namespace tarnix::library {

namespace {

std::mutex& origin_lock() {
    static std::mutex lock;
    return lock;
}

SignInDialogFactory& sign_in_factory_slot() {
    static SignInDialogFactory factory;
    return factory;
}

std::string& origin_slot() {
    static std::string origin = kAccountServerOrigin;
    return origin;
}

}  // namespace

std::string AccountServerOrigin() {
    std::lock_guard<std::mutex> hold(origin_lock());
    return origin_slot();
}

bool SetAccountServerOrigin(const std::string& origin) {
    const bool allowed = IsAllowedDownloadAddress(origin);
    std::lock_guard<std::mutex> hold(origin_lock());
    origin_slot() = allowed ? origin : kAccountServerOrigin;
    while (origin_slot().size() > 1 && origin_slot().back() == '/') {
        origin_slot().pop_back();
    }
    return allowed || origin.empty();
}

void SetSignInDialogFactory(SignInDialogFactory factory) {
    sign_in_factory_slot() = std::move(factory);
}

std::int32_t TransferPercent(double done, double total) {
    const double percent = total > 0 ? done / total * 100.0 : 0.0;
    // Also catches NaN.
    if (!(percent > 0)) {
        return 0;
    }
    return percent >= 100 ? 100 : static_cast<std::int32_t>(percent);
}

void ReportUploadProgress(CQB_VemoAccountProgressListener* listener, double uploaded,
                          double total) {
    if (listener != nullptr && total > 0) {
        listener->SetProgressPosition(TransferPercent(uploaded, total));
    }
}

std::int32_t Utf16Length(const CQB_WString& text) {
    std::int64_t units = 0;
    for (const wchar_t* c = text.c_str(); *c != L'\0'; ++c) {
        units += static_cast<std::uint32_t>(*c) > 0xFFFF ? 2 : 1;
    }
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(units, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace tarnix::library

CQB_VemoOnlineAccount::CQB_VemoOnlineAccount(std::int32_t kind)
    : kind_(kind), session_(std::make_unique<CQB_VemoOnlineAccountSession>(this)) {}

CQB_VemoOnlineAccount::~CQB_VemoOnlineAccount() {
    // A reply still coming writes the account data on the client's thread: the session waits
    // for it before the data go.
    session_.reset();
}

std::unique_ptr<CQB_VemoSignInWindow> CQB_VemoOnlineAccount::CreateSignInDialog(
    CQB_VemoWorkspaceUI* main_window) {
    const tarnix::library::SignInDialogFactory& factory = tarnix::library::sign_in_factory_slot();
    return factory ? factory(*this, main_window) : nullptr;
}

bool CQB_VemoOnlineAccount::RestoreSignIn() {
    CQB_StoredSignIn kept;
    LoadStoredSignIn(kind_, kept);
    session_->SetCredentials(kept.user_name, kept.password);
    TakeAccountData(reinterpret_cast<const char*>(kept.record.data()), kept.record.size());
    return true;
}

bool CQB_VemoOnlineAccount::SignOut() {
    reply_[0] = '\0';
    reply_count_ = 0;
    SaveStoredSignIn(kind_, CQB_WString(), CQB_WString(), nullptr);
    session_->SignOut();
    ForgetAccountData();
    return true;
}

std::size_t CQB_VemoOnlineAccount::OnTransferData(const void* bytes, std::size_t size,
                                                  std::size_t count) {
    std::size_t n = 0;
    if (__builtin_mul_overflow(size, count, &n)) {
        n = std::numeric_limits<std::size_t>::max();
    }
    if (n < kReplyCapacity && reply_count_ + n < kReplyCapacity) {
        std::memcpy(reply_ + reply_count_, bytes, n);
    }
    // Counts past the buffer still grow, but never wrap.
    reply_count_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        std::uint64_t{reply_count_} + n, std::numeric_limits<std::uint32_t>::max()));
    return n;
}

int CQB_VemoOnlineAccount::OnTransferProgress(double, double, double upload_total,
                                              double uploaded) {
    tarnix::library::ReportUploadProgress(progress_listener_, uploaded, upload_total);
    return 0;
}

bool CQB_VemoOnlineAccount::CheckTransferReply() {
    const std::size_t kept = std::min<std::size_t>(reply_count_, kReplyCapacity - 1);
    const std::int32_t value = tarnix::library::LeadingDecimal(reply_, kept);
    if (value <= 0) {
        return false;
    }
    // The server echoes the user name's length times its offset plus the password's length and
    // its offset.
    const std::int64_t expected =
        std::int64_t{tarnix::library::Utf16Length(session_->GetUserName())} *
            tarnix::library::kUserNameLengthOffset +
        tarnix::library::Utf16Length(session_->GetPassword()) +
        tarnix::library::kPasswordLengthOffset;
    return value == expected;
}

std::string CQB_VemoOnlineAccount::GetKindString() const {
    return tarnix::library::AccountServerOrigin();
}

CQB_VemoAccountData CQB_VemoOnlineAccount::GetAccountData() const {
    std::lock_guard<std::mutex> hold(data_lock_);
    return data_;
}

bool CQB_VemoOnlineAccount::HasServerKey() const {
    std::lock_guard<std::mutex> hold(data_lock_);
    return data_.HasServerKey();
}

bool CQB_VemoOnlineAccount::TakeAccountData(const char* text, std::size_t length) {
    CQB_VemoAccountData data;
    const bool read = text != nullptr && tarnix::library::ParseAccountData(text, length, data);
    std::lock_guard<std::mutex> hold(data_lock_);
    data_ = std::move(data);
    return read;
}

void CQB_VemoOnlineAccount::ForgetAccountData() {
    std::lock_guard<std::mutex> hold(data_lock_);
    data_.Clear();
}
