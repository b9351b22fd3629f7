#include "library/download/http_transfer.h"

#include <strings.h>

#include <cstring>
#include <cwctype>
#include <mutex>

#include "core/net/internet_http.h"
#include "formats/design/design_file.h"
#include "library/account/online_account.h"

namespace tarnix::library {

bool IsAllowedDownloadAddress(const std::string& address) {
    tarnix::core::HttpAddress parsed;
    // Read as libcurl reads it: what looks like the host may be a user name before an "@".
    if (!tarnix::core::ParseHttpAddress(address, parsed) || parsed.has_user_info) {
        return false;
    }
    if (parsed.scheme == "https") {
        return true;
    }
    return parsed.host == "127.0.0.1" || parsed.host == "localhost" || parsed.host == "[::1]";
}

namespace {

constexpr const char* kStoreOrigin = "https://store.example.com";

std::mutex g_store_origin_lock;
std::string g_store_origin;

std::wstring lower(std::wstring text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    }
    return text;
}

std::wstring extension_of(const std::wstring& name) {
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : lower(name.substr(dot + 1));
}

}  // namespace

std::string StoreServerOrigin() {
    std::lock_guard<std::mutex> hold(g_store_origin_lock);
    return g_store_origin.empty() ? kStoreOrigin : g_store_origin;
}

void SetStoreServerOrigin(const std::string& origin) {
    std::lock_guard<std::mutex> hold(g_store_origin_lock);
    g_store_origin = IsAllowedDownloadAddress(origin) ? origin : std::string();
}

std::vector<std::string> DownloadRedirectOrigins() {
    return {tarnix::core::HttpOrigin(StoreServerOrigin()),
            tarnix::core::HttpOrigin(AccountServerOrigin())};
}

std::wstring TransferFailureText(int failure, long status) {
    switch (failure) {
    case CQB_InternetHttp_Curl::kNoFailure: break;
    case CQB_InternetHttp_Curl::kRedirectRefused:
        return L"The server sent the download on to another address.";
    case CQB_InternetHttp_Curl::kConnectTimedOut: return L"The server did not answer.";
    case CQB_InternetHttp_Curl::kStalled: return L"The server stopped sending the file.";
    case CQB_InternetHttp_Curl::kTooLarge: return L"The file is larger than 1 GB.";
    case CQB_InternetHttp_Curl::kTooSlow:
        return L"The server is sending the file too slowly.";
    case CQB_InternetHttp_Curl::kDeadlinePassed:
        return L"The server took too long to answer.";
    default: return L"The connection to the server failed.";
    }
    if (status < 200 || status >= 300) {
        return L"The server answered with error " + std::to_wstring(status) + L".";
    }
    return {};
}

}  // namespace tarnix::library

CQB_VemoHttpDownloadTransfer::CQB_VemoHttpDownloadTransfer()
    : http_(std::make_unique<CQB_InternetHttp_Curl>()) {}

CQB_VemoHttpDownloadTransfer::~CQB_VemoHttpDownloadTransfer() {
    http_->cancel_flag = true;
    // Waits for the request thread; its callbacks still see a whole object.
    http_->JoinRequestThread();
    if (file_ != nullptr) {
        std::fclose(file_);
        partial_.DeleteFile();
    }
}

bool CQB_VemoHttpDownloadTransfer::Start(CQB_VemoDownloadManagerItem* item,
                                         const CQB_FilePath& folder,
                                         std::function<void(std::int32_t)> done) {
    if (item == nullptr || item_ != nullptr) {
        return false;
    }
    if (!tarnix::library::IsAllowedDownloadAddress(item->GetAddress())) {
        item->SetFailureReason(tarnix::library::kRefusedAddressText);
        return false;
    }
    if (!tarnix::library::IsSafeDownloadName(item->GetName().c_str()) || !http_->Init()) {
        return false;
    }
    const std::string& address = item->GetAddress();
    http_->SetHttpsOnly(tarnix::core::IsHttpsAddress(address));
    http_->SetRedirectOrigins(tarnix::library::DownloadRedirectOrigins());
    if (!http_->SetUrl(address.c_str(), nullptr) ||
        !http_->SetMethod(CQB_InternetHttp::kMethodGet)) {
        return false;
    }
    partial_.SetInFolder(folder,
                         (L".download-" + std::to_wstring(item->GetId()) + L".part").c_str());
    file_ = std::fopen(partial_.GetPathUtf8().c_str(), "wb");
    if (file_ == nullptr) {
        return false;
    }
    item_ = item;
    folder_ = folder;
    done_ = std::move(done);
    item->SetFilePath(CQB_FilePath());
    item->SetFailureReason({});
    item->SetState(CQB_VemoDownloadManagerItem::kDownloading);
    item->SetProgress(0);
    http_->data_callback = &on_data;
    http_->data_context = this;
    http_->progress_callback = &on_progress;
    http_->progress_context = this;
    http_->request_done_callback = &on_done;
    http_->request_done_context = this;
    return http_->Start(0,
                        CQB_InternetHttp::kCaptureHeaders | CQB_InternetHttp::kReportProgress |
                            CQB_InternetHttp::kRunOnThread,
                        nullptr);
}

bool CQB_VemoHttpDownloadTransfer::Cancel() {
    cancelled_ = true;
    return http_->Cancel();
}

void CQB_VemoHttpDownloadTransfer::on_data(const void* data, std::size_t count, void* self) {
    auto& transfer = *static_cast<CQB_VemoHttpDownloadTransfer*>(self);
    if (transfer.write_failed_) {
        return;
    }
    // The client caps the body; this guards the file whatever the client's limit.
    if (transfer.written_ + count > kMaxBytes ||
        std::fwrite(data, 1, count, transfer.file_) != count) {
        transfer.write_failed_ = true;
        transfer.http_->Cancel();
        return;
    }
    transfer.written_ += count;
}

void CQB_VemoHttpDownloadTransfer::on_progress(double total, double done, double, double,
                                               void* self) {
    auto& transfer = *static_cast<CQB_VemoHttpDownloadTransfer*>(self);
    // A cancel that came before the request began was cleared by its start.
    if (transfer.cancelled_) {
        transfer.http_->Cancel();
        return;
    }
    if (total > 0) {
        // The last percent waits for the file's final name.
        transfer.item_->SetProgress(static_cast<std::int32_t>(std::min(99.0, done * 100 / total)));
    }
}

void CQB_VemoHttpDownloadTransfer::on_done(std::int32_t, void*, void* self) {
    static_cast<CQB_VemoHttpDownloadTransfer*>(self)->finish();
}

void CQB_VemoHttpDownloadTransfer::finish() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    const long status = http_->GetLastStatus();
    const int failure = http_->GetLastFailure();
    std::int32_t result = 0;
    std::wstring reason;
    CQB_WString name;
    if (cancelled_) {
        result = kResultCancelled;
    } else if (failure != CQB_InternetHttp_Curl::kNoFailure &&
               failure != CQB_InternetHttp_Curl::kTransferFailed) {
        result = kResultRefusedTransfer;
        reason = tarnix::library::TransferFailureText(failure, status);
    } else if (http_->GetLastResult() != 0 || write_failed_ || !closed) {
        result = kResultConnection;
        reason = tarnix::library::TransferFailureText(CQB_InternetHttp_Curl::kTransferFailed, 0);
    } else if (status < 200 || status >= 300) {
        result = static_cast<std::int32_t>(status);
        reason = tarnix::library::TransferFailureText(failure, status);
    } else {
        const bool named = http_->response_headers.GetContentDispositionFilename(name);
        if (!named) {
            name = item_->GetName();
        }
        if (!tarnix::library::IsSafeDownloadName(name.c_str())) {
            result = kResultRefusedName;
            reason = L"The server named the file in a way that is not allowed.";
        } else {
            result = check_kind(named ? name : CQB_WString());
            if (result != 0) {
                reason = tarnix::library::kNotTheDesignText;
            }
        }
    }
    if (result == 0) {
        CQB_FilePath target;
        target.SetInFolder(folder_, name.c_str());
        if (partial_.Move(target, true)) {
            item_->SetServerFileName(name.c_str());
            item_->SetFilePath(target);
            item_->SetProgress(100);
            item_->SetState(CQB_VemoDownloadManagerItem::kFinished);
        } else {
            result = kResultConnection;
        }
    }
    if (result != 0) {
        partial_.DeleteFile();
        item_->SetFailureReason(reason);
        item_->SetState(result == kResultCancelled ? CQB_VemoDownloadManagerItem::kCancelled
                                                   : CQB_VemoDownloadManagerItem::kFailed);
    }
    // Last: the manager may start the next transfer from here.
    done_(result);
}

std::int32_t CQB_VemoHttpDownloadTransfer::check_kind(const CQB_WString& server_name) const {
    using tarnix::library::extension_of;
    using tarnix::library::lower;
    // A page is never a download, whatever it is called.
    if (const CQB_HttpHeader* type = http_->response_headers.Find("Content-Type")) {
        std::string value = type->value;
        value.erase(0, value.find_first_not_of(" \t"));
        for (const char* page : {"text/html", "application/xhtml+xml"}) {
            if (strncasecmp(value.c_str(), page, std::strlen(page)) == 0) {
                return kResultNotTheDesign;
            }
        }
    }
    const std::wstring announced = lower(item_->GetFileType().c_str());
    const std::wstring own = extension_of(item_->GetName().c_str());
    if (!server_name.IsEmpty()) {
        const std::wstring sent = extension_of(server_name.c_str());
        if (sent != own && sent != announced) {
            return kResultNotTheDesign;
        }
    }
    if (announced == L"vemo" || announced == L"vemo2") {
        CQB_VemoDigiFile design;
        if (!design.Open(partial_)) {
            return kResultNotTheDesign;
        }
    }
    return 0;
}
