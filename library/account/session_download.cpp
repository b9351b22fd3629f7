#include "library/account/session_download.h"

#include <algorithm>
#include <string>

#include "core/net/internet_http.h"
#include "core/net/url_encoding.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "library/download/http_transfer.h"

CQB_VemoOnlineAccountSessionDownload::CQB_VemoOnlineAccountSessionDownload(
    CQB_VemoOnlineAccount* account)
    : CQB_VemoOnlineAccountSession(account) {
    if (account != nullptr) {
        const CQB_VemoOnlineAccountSession& session = account->GetSession();
        SetCredentials(session.GetUserName(), session.GetPassword());
    }
}

CQB_VemoOnlineAccountSessionDownload::~CQB_VemoOnlineAccountSessionDownload() {
    // The client's thread writes through this object's overrides.
    SignOut();
    close_file();
}

bool CQB_VemoOnlineAccountSessionDownload::StartDownload(CQB_VemoDownloadManagerItem* item,
                                                         REQUEST_DATA* request) {
    using namespace tarnix::library;
    bytes_written_ = 0;
    item_ = item;
    if (item == nullptr || request == nullptr) {
        result_code_ = kAccountNoRequest;
        return false;
    }
    if (!IsReady(0)) {
        result_code_ = kAccountNotReady;
        item->SetState(CQB_VemoDownloadManagerItem::kFailed);
        return false;
    }
    result_code_ = kAccountNoRequest;
    clear_reply(true);
    const CQB_VemoAccountData data = account_->GetAccountData();
    // The item's text comes from an order: encoded so that it stays one form value.
    const std::string body =
        "v1=" + std::to_string(std::int64_t{data.user_number} + kUserNumberOffset) +
        "&v2=" + std::to_string(item->GetId()) + "&v3=" + std::to_string(item->GetK()) +
        "&v4=" + tarnix::core::percent_encode(item->GetC().ToUtf8StdString());
    CQB_InternetHttp_Curl* http = prepare_request("/account/share/share_download.php", body);
    if (http == nullptr) {
        item->SetState(CQB_VemoDownloadManagerItem::kFailed);
        return false;
    }
    http->request_done_callback = &DeleteDownloadSessionWhenDone;
    http->progress_callback = &ForwardHttpProgress;
    http->progress_context = this;
    close_file();
    target_path_ = CQB_FilePath();
    file_name_.Set(L"");
    write_failed_ = false;
    cancelled_ = false;
    writing_ = true;
    item->SetFailureReason({});
    item->SetState(CQB_VemoDownloadManagerItem::kDownloading);
    // Always on the worker thread: the session deletes itself at the end of the request.
    if (!start_request(*http, kDownloadRequest,
                       CQB_InternetHttp::kRunOnThread | CQB_InternetHttp::kCaptureHeaders |
                           CQB_InternetHttp::kReportProgress,
                       request)) {
        writing_ = false;
        item->SetState(CQB_VemoDownloadManagerItem::kFailed);
        return false;
    }
    return true;
}

bool CQB_VemoOnlineAccountSessionDownload::CancelDownload() {
    cancelled_ = true;
    return http_ != nullptr && http_->Cancel();
}

std::size_t CQB_VemoOnlineAccountSessionDownload::OnData(const void* bytes, std::size_t size,
                                                         std::size_t count) {
    if (!writing_) {
        return CQB_VemoOnlineAccountSession::OnData(bytes, size, count);
    }
    std::size_t n = 0;
    if (__builtin_mul_overflow(size, count, &n)) {
        return 0;
    }
    if (file_ == nullptr && !write_failed_) {
        open_target();
    }
    if (file_ == nullptr) {
        return n;
    }
    if (n > kMaxBytes - bytes_written_ || std::fwrite(bytes, 1, n, file_) != n) {
        // Taking fewer bytes than offered ends the transfer with an error.
        write_failed_ = true;
        return 0;
    }
    bytes_written_ += static_cast<std::uint32_t>(n);
    return n;
}

void CQB_VemoOnlineAccountSessionDownload::open_target() {
    CQB_WString name;
    if (http_ == nullptr || !http_->response_headers.GetContentDispositionFilename(name) ||
        !tarnix::library::IsSafeDownloadName(name.c_str())) {
        return;
    }
    file_name_ = name;
    if (target_folder_.IsEmpty()) {
        target_path_.SetInTempFolder(name.c_str(), true);
    } else {
        target_path_.SetInFolder(target_folder_, name.c_str());
    }
    item_->SetFilePath(target_path_);
    file_ = std::fopen(target_path_.GetPathUtf8().c_str(), "wb");
    write_failed_ = file_ == nullptr;
}

int CQB_VemoOnlineAccountSessionDownload::OnProgress(double download_total, double downloaded,
                                                     double, double) {
    // A cancel that came before the request began was cleared by its start.
    if (cancelled_ && http_ != nullptr) {
        http_->Cancel();
    }
    if (item_ != nullptr && writing_) {
        item_->SetProgress(tarnix::library::TransferPercent(downloaded, download_total));
    }
    return 0;
}

bool CQB_VemoOnlineAccountSessionDownload::OnDownloadReply(REQUEST_DATA* request) {
    using Item = CQB_VemoDownloadManagerItem;
    const bool closed = file_ == nullptr || std::fclose(file_) == 0;
    file_ = nullptr;
    writing_ = false;
    std::uint32_t expected = 0;
    const bool has_length =
        http_ != nullptr && http_->response_headers.GetContentLength(expected);
    // A broken transfer or an error page is never a finished download.
    const long status = http_ != nullptr ? http_->GetLastStatus() : 0;
    const bool transfer_ok = http_ != nullptr && http_->GetLastResult() == 0 && closed &&
                             !write_failed_ && status >= 200 && status < 300;
    std::int32_t state = Item::kFinished;
    std::int32_t result = tarnix::library::kAccountOk;
    std::wstring reason;
    if (cancelled_) {
        state = Item::kCancelled;
        result = tarnix::library::kAccountCancelled;
    } else if (!transfer_ok) {
        reason = tarnix::library::TransferFailureText(
            http_ != nullptr ? http_->GetLastFailure() : CQB_InternetHttp_Curl::kTransferFailed,
            status);
    } else if (target_path_.IsEmpty()) {
        // An answer without a file name writes nothing: no download to report as done.
        reason = L"The server sent no file.";
    } else if (has_length && (bytes_written_ == 0 || bytes_written_ < expected)) {
        reason = L"The server sent less than the whole file.";
    }
    if (!reason.empty()) {
        state = Item::kFailed;
        result = tarnix::library::kAccountFailed;
    }
    if (http_ != nullptr && http_->GetLastResult() != 0) {
        LogMessage(&log_, "CURL Err: %d", http_->GetLastResult());
    }
    if (result != tarnix::library::kAccountOk && !target_path_.IsEmpty()) {
        target_path_.DeleteFile();
        if (item_ != nullptr) {
            item_->SetFilePath(CQB_FilePath());
        }
    }
    if (item_ != nullptr) {
        if (result == tarnix::library::kAccountOk && !file_name_.IsEmpty()) {
            item_->SetServerFileName(file_name_.c_str());
        }
        item_->SetFailureReason(reason);
        item_->SetState(state);
    }
    if (request != nullptr) {
        request->result = result;
    }
    EventDownload.Fire(request);
    EventDownload.ClearHandlers();
    return true;
}

void CQB_VemoOnlineAccountSessionDownload::DeleteDownloadSessionWhenDone(std::int32_t kind,
                                                                         void* request,
                                                                         void* session) {
    auto* download = static_cast<CQB_VemoOnlineAccountSessionDownload*>(session);
    if (download == nullptr) {
        return;
    }
    download->OnRequestDone(kind, static_cast<REQUEST_DATA*>(request));
    delete download;
}

void CQB_VemoOnlineAccountSessionDownload::close_file() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}
