#include "ui/account/store_session.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

#include "library/download/http_transfer.h"
#include "ui/account/account_reply_relay.h"

namespace tarnix::ui {
namespace {

// The main window's and the store window's request number.
constexpr std::int32_t kStoreRequestTag = 5;
constexpr unsigned kConnectionFailedFormat = 1169;
constexpr unsigned kStoreAddressRefusedText = 9960;

std::wstring lowered_address(const std::wstring& address) {
    std::wstring lower = address;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return lower;
}

// Escapes what an HTML text may not hold as it is.
std::wstring html_text(const CQB_WString& text) {
    std::wstring out;
    for (const wchar_t c : text.ToStdWString()) {
        switch (c) {
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'&': out += L"&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

StoreSessionConnection::StoreSessionConnection(CQB_VemoOnlineAccountSession& session, Done done)
    : session_(session), done_(std::move(done)) {}

StoreSessionConnection::~StoreSessionConnection() = default;

bool StoreSessionConnection::Connect(StoreSessionRecord& record) {
    if (relay_ != nullptr) {
        // One check at a time: the one on its way answers.
        return true;
    }
    if (window_ == nullptr) {
        window_ = std::make_unique<AccountReplyWindow>([this] { on_store_session_event(); });
    }
    relay_ = std::make_unique<AccountReplyRelay>(session_, session_.EventSignInAgain,
                                                 window_->GetHwnd(), AccountReplyWindow::kMessage);
    std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
    request->tag = kStoreRequestTag;
    relay_->Expect(request.get());
    if (session_.SignInAgain(request.get())) {
        request.release();
        return true;
    }
    relay_->Expect(nullptr);
    relay_.reset();
    record.result = kStoreSessionRefused;
    return false;
}

void StoreSessionConnection::on_store_session_event() {
    if (relay_ == nullptr) {
        return;
    }
    std::unique_ptr<REQUEST_DATA> reply = relay_->Take();
    if (reply == nullptr) {
        return;
    }
    relay_.reset();
    StoreSessionRecord record;
    record.result = reply->result;
    // A copy: what it runs (an error box's own loop) may start the next check.
    const Done done = done_;
    if (done) {
        done(record);
    }
}

bool StoreAddressAccepted(const std::wstring& address) {
    const std::wstring lower = lowered_address(address);
    return StoreAddressTakesCookie(address) || lower.rfind(L"file://", 0) == 0 ||
           lower == L"about:blank";
}

bool StoreAddressTakesCookie(const std::wstring& address) {
    return !address.empty() &&
           tarnix::library::IsAllowedDownloadAddress(CQB_WString(address.c_str()).ToUtf8StdString());
}

CQB_WString StoreConnectionFailedText(long code) {
    CQB_WString text;
    text.Format(CQB_WString(kConnectionFailedFormat).c_str(), static_cast<int>(code));
    return text;
}

std::wstring StoreRefusedPage() {
    return L"<html><body><p>" + html_text(CQB_WString(kStoreAddressRefusedText)) +
           L"</p></body></html>";
}

}  // namespace tarnix::ui
