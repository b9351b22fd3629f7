#include "library/account/account_session.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "core/net/internet_http.h"
#include "core/settings/stored_sign_in.h"
#include "core/streams/base64.h"
#include "document/instance/app_folders.h"
#include "formats/publish/publish_progress.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "library/download/http_transfer.h"

namespace {

constexpr std::size_t kReplyStartCapacity = 1024;
constexpr std::size_t kReplyGrowth = 1024;

}  // namespace

std::unique_ptr<REQUEST_DATA> InitOnlineRequestData() {
    return std::make_unique<REQUEST_DATA>();
}

void FreeOnlineRequestData(REQUEST_DATA* request) {
    std::unique_ptr<REQUEST_DATA> owned(request);
}

CQB_VemoOnlineAccountSession::CQB_VemoOnlineAccountSession(CQB_VemoOnlineAccount* account)
    : account_(account), reply_(kReplyStartCapacity, '\0') {}

CQB_VemoOnlineAccountSession::~CQB_VemoOnlineAccountSession() {
    // The client's thread calls into this session: it ends before any member goes.
    CQB_VemoOnlineAccountSession::SignOut();
}

bool CQB_VemoOnlineAccountSession::SetCredentials(const CQB_WString& user_name,
                                                  const CQB_WString& password) {
    user_name_ = user_name;
    password_ = password;
    return true;
}

bool CQB_VemoOnlineAccountSession::SignInAgain(REQUEST_DATA* request) {
    automatic_ = true;
    const CQB_WString user_name = user_name_;
    const CQB_WString password = password_;
    return SendSignIn(user_name, password, request);
}

bool CQB_VemoOnlineAccountSession::SignIn(const CQB_WString& user_name,
                                          const CQB_WString& password, REQUEST_DATA* request) {
    automatic_ = false;
    return SendSignIn(user_name, password, request);
}

bool CQB_VemoOnlineAccountSession::SendSignIn(const CQB_WString& user_name,
                                              const CQB_WString& password,
                                              REQUEST_DATA* request) {
    result_code_ = tarnix::library::kAccountFailed;
    clear_reply(true);
    if (user_name.IsEmpty() || password.IsEmpty() || request == nullptr) {
        return false;
    }
    user_name_ = user_name;
    password_ = password;
    CQB_WString payload;
    BuildSignInPayload(user_name, password, payload);
    const std::string body = "v1=" + payload.ToUtf8StdString();
    open_request_log();
    // The body carries the password: only the request's name is logged.
    LogMessageBuffered(&log_, "LoginRequest");
    CQB_InternetHttp_Curl* http = prepare_request("/account/share/share_login.php", body);
    if (http == nullptr) {
        return false;
    }
    const bool threaded = request->runAsync != 0;
    if (!start_request(*http, kSignInRequest, threaded ? CQB_InternetHttp::kRunOnThread : 0,
                       request)) {
        if (threaded) {
            http_.reset();
        }
        return false;
    }
    return true;
}

bool CQB_VemoOnlineAccountSession::SignOut() {
    // The request thread reads the client through this session: it ends before the client goes.
    if (http_ != nullptr) {
        http_->JoinRequestThread();
    }
    http_.reset();
    user_name_.Set(L"");
    password_.Set(L"");
    std::lock_guard<std::mutex> keep(token_lock_);
    store_token_.clear();
    return true;
}

std::string CQB_VemoOnlineAccountSession::GetStoreToken() const {
    std::lock_guard<std::mutex> keep(token_lock_);
    return store_token_;
}

std::string CQB_VemoOnlineAccountSession::sign_in_payload(const CQB_WString& user_name,
                                                          const CQB_WString& password) {
    if (user_name.IsEmpty() || password.IsEmpty()) {
        return {};
    }
    using namespace tarnix::library;
    return "s1@" + user_name.ToUtf8StdString() + ":s2@" + password.ToUtf8StdString() + ":s4@" +
           std::to_string(Utf16Length(password) + kPasswordLengthOffset) + ":s5@" +
           std::to_string(Utf16Length(user_name) + kUserNameLengthOffset);
}

bool CQB_VemoOnlineAccountSession::BuildSignInPayload(const CQB_WString& user_name,
                                                      const CQB_WString& password,
                                                      CQB_WString& text) const {
    std::string payload = sign_in_payload(user_name, password);
    if (payload.empty()) {
        return false;
    }
    CQB_Base64Buffer base64;
    base64.Encode(payload.data(), payload.size());
    std::fill(payload.begin(), payload.end(), '\0');
    const std::string encoded(base64.Bytes().begin(), base64.Bytes().end());
    CQB_WString wide = CQB_WString::FromUtf8(encoded.c_str());
    text.AppendString(wide);
    return true;
}

bool CQB_VemoOnlineAccountSession::CheckSync(std::uint32_t flags,
                                             const std::vector<std::int32_t>& ids,
                                             const std::vector<std::int32_t>&,
                                             CQB_VemoDownloadManager* handler,
                                             REQUEST_DATA* request) {
    if (!IsReady(0) || request == nullptr) {
        result_code_ = tarnix::library::kAccountNoRequest;
        return false;
    }
    sync_handler_ = handler;
    result_code_ = tarnix::library::kAccountOk;
    clear_reply(false);
    std::string body;
    if ((flags & kSyncSendsIds) != 0) {
        body = "v1=" + std::to_string(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            body += i == 0 ? "&v2=" : ";";
            body += std::to_string(ids[i]);
        }
    }
    CQB_InternetHttp_Curl* http = prepare_request("/account/share/share_sync_check.php", body);
    if (http == nullptr) {
        result_code_ = tarnix::library::kAccountNoRequest;
        return false;
    }
    return start_request(*http, kSyncRequest,
                         request->runAsync != 0 ? CQB_InternetHttp::kRunOnThread : 0, request);
}

bool CQB_VemoOnlineAccountSession::IsReady(std::uint32_t flags) {
    if (http_ == nullptr) {
        return false;
    }
    if ((flags & kNeedServerKey) != 0 && (account_ == nullptr || !account_->HasServerKey())) {
        result_code_ = tarnix::library::kAccountNotReady;
        return false;
    }
    return true;
}

std::size_t CQB_VemoOnlineAccountSession::OnData(const void* bytes, std::size_t size,
                                                 std::size_t count) {
    std::size_t n = 0;
    if (__builtin_mul_overflow(size, count, &n) || n > kMaxReplyBytes - reply_length_) {
        // Refusing the bytes ends the transfer; the reply read so far stays.
        return 0;
    }
    if (reply_length_ + n >= reply_.size()) {
        reply_.resize(reply_length_ + n + kReplyGrowth, '\0');
    }
    std::copy_n(static_cast<const char*>(bytes), n, reply_.data() + reply_length_);
    reply_length_ += static_cast<std::uint32_t>(n);
    return n;
}

int CQB_VemoOnlineAccountSession::OnProgress(double, double, double upload_total,
                                             double uploaded) {
    tarnix::library::ReportUploadProgress(progress_listener_, uploaded, upload_total);
    // A publishing run's Cancel ends its upload at the next report.
    const CQB_VemoPublishProgress* run = upload_progress_.GetTarget();
    if (run != nullptr && run->IsCancelRequested() && http_ != nullptr) {
        http_->Cancel();
    }
    return 0;
}

bool CQB_VemoOnlineAccountSession::OnRequestDone(std::int32_t kind, REQUEST_DATA* request) {
    transfer_failed_ = false;
    if (http_ != nullptr && kind != kDownloadRequest) {
        transfer_failed_ = http_->GetLastResult() != 0;
        if (http_->GetLastResult() != 0) {
            LogMessage(&log_, "CURL Err: %d", http_->GetLastResult());
            LogMessage(&log_, "%s", http_->GetErrorText());
        }
        // A failed transfer or an error page is no answer of the account server.
        const long status = http_->GetLastStatus();
        if (http_->GetLastResult() != 0 || status < 200 || status >= 300) {
            clear_reply(false);
        }
    }
    reply_[reply_length_] = '\0';
    switch (kind) {
    case kSignInRequest: return OnSignInReply(request);
    case kSyncRequest: return OnSyncReply(request);
    case kDownloadRequest: return OnDownloadReply(request);
    case kUploadCheckRequest: return OnUploadCheckReply(request);
    case kUploadRequest: return OnUploadReply(request);
    case kProjectUploadCheckRequest: return OnProjectUploadCheckReply(request);
    case kProjectUploadRequest: return OnProjectUploadReply(request);
    default: return true;
    }
}

bool CQB_VemoOnlineAccountSession::OnSignInReply(REQUEST_DATA* request) {
    // A reply that never came is no refusal: the user is told of the connection, not of the
    // password.
    std::int32_t code = transfer_failed_
                            ? tarnix::library::kAccountConnectionFailed
                            : tarnix::library::SignInReplyResult(reply_.data(), reply_length_);
    if (code == tarnix::library::kAccountOk && request != nullptr &&
        (request->flags & REQUEST_DATA::keepSignIn) != 0 && account_ != nullptr) {
        const std::vector<std::uint8_t> record =
            tarnix::library::ReplyWithoutStoreToken(reply_.data(), reply_length_);
        if (!SaveStoredSignIn(account_->GetKind(), user_name_, password_, &record)) {
            code = tarnix::library::kAccountNotKept;
        }
        account_->TakeAccountData(reply_.data(), reply_length_);
    }
    if (code != tarnix::library::kAccountOk) {
        user_name_.Set(L"");
        password_.Set(L"");
    }
    {
        std::lock_guard<std::mutex> keep(token_lock_);
        store_token_ = code == tarnix::library::kAccountOk
                           ? tarnix::library::StoreSessionToken(reply_.data(), reply_length_)
                           : std::string();
    }
    result_code_ = code;
    if (request != nullptr) {
        request->result = code;
    }
    std::lock_guard<std::recursive_mutex> hold(event_lock_);
    (automatic_ ? EventSignInAgain : EventSignIn).Fire(request);
    return true;
}

bool CQB_VemoOnlineAccountSession::OnSyncReply(REQUEST_DATA* request) {
    if (request != nullptr) {
        request->result = 0;
    }
    result_code_ = tarnix::library::kAccountFailed;
    if (reply_length_ > 3 && sync_handler_ != nullptr &&
        sync_handler_->ParseOrder(reply_.data(), reply_length_)) {
        result_code_ = tarnix::library::kAccountOk;
    }
    if (request != nullptr) {
        // An empty list read from a broken transfer would say that nothing is missing.
        request->result = transfer_failed_
                              ? tarnix::library::kAccountConnectionFailed
                              : tarnix::library::LeadingDecimal(reply_.data(), reply_length_);
    }
    std::lock_guard<std::recursive_mutex> hold(event_lock_);
    EventSync.Fire(request);
    return true;
}

CQB_InternetHttp_Curl* CQB_VemoOnlineAccountSession::GetHttpClient() {
    if (http_ == nullptr) {
        auto http = std::make_unique<CQB_InternetHttp_Curl>();
        if (!http->Init()) {
            return nullptr;
        }
        http_ = std::move(http);
    }
    return http_.get();
}

void CQB_VemoOnlineAccountSession::ForwardHttpData(const void* data, std::size_t count,
                                                   void* session) {
    if (session != nullptr) {
        static_cast<CQB_VemoOnlineAccountSession*>(session)->OnData(data, 1, count);
    }
}

void CQB_VemoOnlineAccountSession::ForwardHttpProgress(double download_total, double downloaded,
                                                       double upload_total, double uploaded,
                                                       void* session) {
    if (session != nullptr) {
        static_cast<CQB_VemoOnlineAccountSession*>(session)->OnProgress(
            download_total, downloaded, upload_total, uploaded);
    }
}

void CQB_VemoOnlineAccountSession::ForwardHttpDone(std::int32_t kind, void* request,
                                                   void* session) {
    if (session != nullptr) {
        static_cast<CQB_VemoOnlineAccountSession*>(session)->OnRequestDone(
            kind, static_cast<REQUEST_DATA*>(request));
    }
}

void CQB_VemoOnlineAccountSession::clear_reply(bool whole) {
    if (whole) {
        std::fill(reply_.begin(), reply_.end(), '\0');
    }
    reply_length_ = 0;
    reply_[0] = '\0';
}

CQB_InternetHttp_Curl* CQB_VemoOnlineAccountSession::prepare_request(const char* path,
                                                                     const std::string& body) {
    CQB_InternetHttp_Curl* http = GetHttpClient();
    const std::string origin = account_ != nullptr ? account_->GetKindString()
                                                   : tarnix::library::AccountServerOrigin();
    if (http == nullptr || !tarnix::library::IsAllowedDownloadAddress(origin)) {
        return nullptr;
    }
    // Failures are logged by the session itself: a listener may delete the session (and so
    // its log) before the client would write them.
    http->log = nullptr;
    http->SetHttpsOnly(tarnix::core::IsHttpsAddress(origin));
    http->data_callback = &ForwardHttpData;
    http->data_context = this;
    http->request_done_callback = &ForwardHttpDone;
    http->request_done_context = this;
    http->progress_callback = nullptr;
    http->progress_context = nullptr;
    if (!http->SetUrl(origin.c_str(), path) || !http->SetPostData(body.c_str(), 0)) {
        return nullptr;
    }
    return http;
}

bool CQB_VemoOnlineAccountSession::start_request(CQB_InternetHttp_Curl& http, std::int32_t kind,
                                                 std::uint32_t options, REQUEST_DATA* request) {
    // Every reply but a download's is a short text: a server that trickles it ends at the
    // deadline, not when it pleases.
    if (kind != kDownloadRequest) {
        options |= CQB_InternetHttp::kSmallReply;
    }
    try {
        return http.Start(kind, options, request);
    } catch (const std::system_error&) {
        return false;
    }
}

void CQB_VemoOnlineAccountSession::open_request_log() {
    CQB_VemoAppFolders* folders = GetAppFolders();
    if (folders != nullptr && log_.GetPath().IsEmpty()) {
        CQB_FilePath path;
        path.SetInFolder(folders->paths[CQB_VemoAppFolders::kLogs], L"VEMO_kelmiplog.txt");
        log_.Open(path);
    }
    log_.SetRotatePending(true);
    log_.SetDeferred(true);
}
