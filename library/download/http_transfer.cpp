#include "library/download/http_transfer.h"

#include <string_view>

#include "core/net/internet_http.h"

namespace tarnix::library {

bool IsAllowedDownloadAddress(const std::string& address) {
    constexpr std::string_view kSecure = "https://";
    constexpr std::string_view kPlain = "http://";
    const std::string_view text(address);
    if (text.substr(0, kSecure.size()) == kSecure) {
        return text.size() > kSecure.size();
    }
    if (text.substr(0, kPlain.size()) != kPlain) {
        return false;
    }
    const std::string_view rest = text.substr(kPlain.size());
    for (const std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
        if (rest.substr(0, host.size()) == host &&
            (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/')) {
            return true;
        }
    }
    return false;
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
    if (item == nullptr || item_ != nullptr ||
        !tarnix::library::IsAllowedDownloadAddress(item->GetAddress()) ||
        !tarnix::library::IsSafeDownloadName(item->GetName().c_str()) || !http_->Init()) {
        return false;
    }
    const std::string& address = item->GetAddress();
    http_->SetHttpsOnly(address.rfind("https://", 0) == 0);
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
    std::int32_t result = 0;
    CQB_WString name;
    if (cancelled_) {
        result = kResultCancelled;
    } else if (http_->GetLastResult() != 0 || write_failed_ || !closed) {
        result = kResultConnection;
    } else if (status < 200 || status >= 300) {
        result = static_cast<std::int32_t>(status);
    } else {
        if (!http_->response_headers.GetContentDispositionFilename(name)) {
            name = item_->GetName();
        }
        if (!tarnix::library::IsSafeDownloadName(name.c_str())) {
            result = kResultRefusedName;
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
        item_->SetState(result == kResultCancelled ? CQB_VemoDownloadManagerItem::kCancelled
                                                   : CQB_VemoDownloadManagerItem::kFailed);
    }
    // Last: the manager may start the next transfer from here.
    done_(result);
}
