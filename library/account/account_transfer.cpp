#include "library/account/account_transfer.h"

#include <system_error>
#include <utility>

#include "library/account/online_account.h"
#include "library/account/session_download.h"
#include "library/download/http_transfer.h"

CQB_VemoAccountDownloadTransfer::CQB_VemoAccountDownloadTransfer(CQB_VemoOnlineAccount* account)
    : account_(account) {}

CQB_VemoAccountDownloadTransfer::~CQB_VemoAccountDownloadTransfer() {
    Cancel();
    if (worker_.joinable()) {
        worker_.join();
    }
    std::unique_lock<std::mutex> guard(lock_);
    reported_.wait(guard, [this] { return !downloading_; });
}

bool CQB_VemoAccountDownloadTransfer::Start(CQB_VemoDownloadManagerItem* item,
                                            const CQB_FilePath& folder,
                                            std::function<void(std::int32_t)> done) {
    if (item == nullptr || owned_ || plain_ || worker_.joinable()) {
        return false;
    }
    if (!item->GetAddress().empty()) {
        plain_ = std::make_unique<CQB_VemoHttpDownloadTransfer>();
        return plain_->Start(item, folder, std::move(done));
    }
    if (account_ == nullptr) {
        return false;
    }
    auto session = std::make_unique<CQB_VemoOnlineAccountSessionDownload>(account_);
    // Without credentials the sign-in would not start: the item fails at once.
    if (!session->HasCredentials()) {
        return false;
    }
    session->SetTargetFolder(folder);
    item_ = item;
    folder_ = folder;
    done_ = std::move(done);
    owned_ = std::move(session);
    item->SetFailureReason({});
    item->SetState(CQB_VemoDownloadManagerItem::kDownloading);
    try {
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        owned_.reset();
        done_ = nullptr;
        return false;
    }
    return true;
}

// The sign-in runs on this worker and waits for its reply, so that no thread of the session is
// still inside its reply handling when the download takes the session over.
void CQB_VemoAccountDownloadTransfer::run() {
    CQB_VemoOnlineAccountSessionDownload& session = *owned_;
    sign_in_request_ = InitOnlineRequestData();
    sign_in_request_->tag = 4;
    sign_in_request_->runAsync = 0;
    const auto signed_in = session.EventSignInAgain.Subscribe(
        [this](REQUEST_DATA* request) { OnSessionSignedIn(request); });
    const bool sent = session.SignInAgain(sign_in_request_.get());
    session.EventSignInAgain.Unsubscribe(signed_in);
    if (!sent || sign_in_result_ != tarnix::library::kAccountOk) {
        item_->SetFailureReason(kSignInRefusedText);
        item_->SetState(CQB_VemoDownloadManagerItem::kFailed);
        finish(CQB_VemoDownloadTransfer::kResultConnection);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopped_) {
            item_->SetState(CQB_VemoDownloadManagerItem::kCancelled);
        }
    }
    if (item_->GetState() == CQB_VemoDownloadManagerItem::kCancelled) {
        finish(CQB_VemoDownloadTransfer::kResultCancelled);
        return;
    }
    download_request_ = InitOnlineRequestData();
    download_request_->tag = 4;
    session.EventDownload.Subscribe(
        [this](REQUEST_DATA* request) { OnTransferFinished(request); });
    {
        std::lock_guard<std::mutex> guard(lock_);
        session_ = &session;
        downloading_ = true;
    }
    if (session.StartDownload(item_, download_request_.get())) {
        // From here the session is its own: it goes once it has reported.
        owned_.release();
        std::lock_guard<std::mutex> guard(lock_);
        if (stopped_ && session_ != nullptr) {
            session_->CancelDownload();
        }
        return;
    }
    report_downloaded();
    item_->SetState(CQB_VemoDownloadManagerItem::kFailed);
    finish(CQB_VemoDownloadTransfer::kResultConnection);
}

void CQB_VemoAccountDownloadTransfer::OnSessionSignedIn(REQUEST_DATA* request) {
    sign_in_result_ = request != nullptr ? request->result : -1;
}

void CQB_VemoAccountDownloadTransfer::OnTransferFinished(REQUEST_DATA* request) {
    const std::int32_t result = request != nullptr ? request->result : tarnix::library::kAccountFailed;
    {
        std::lock_guard<std::mutex> guard(lock_);
        session_ = nullptr;
    }
    finish(result == tarnix::library::kAccountOk          ? 0
           : result == tarnix::library::kAccountCancelled ? CQB_VemoDownloadTransfer::kResultCancelled
                                                          : CQB_VemoDownloadTransfer::kResultConnection);
    report_downloaded();
}

void CQB_VemoAccountDownloadTransfer::report_downloaded() {
    // Signalled under the lock: the destructor's wait ends, and the condition goes, as soon as
    // the lock is free.
    std::lock_guard<std::mutex> guard(lock_);
    session_ = nullptr;
    downloading_ = false;
    reported_.notify_all();
}

void CQB_VemoAccountDownloadTransfer::finish(std::int32_t result) {
    std::function<void(std::int32_t)> done = std::move(done_);
    done_ = nullptr;
    if (done) {
        done(result);
    }
}

bool CQB_VemoAccountDownloadTransfer::Cancel() {
    if (plain_) {
        return plain_->Cancel();
    }
    std::lock_guard<std::mutex> guard(lock_);
    stopped_ = true;
    return session_ != nullptr && session_->CancelDownload();
}

namespace tarnix::library {

CQB_VemoDownloadManager::TransferFactory AccountTransferFactory(
    std::function<CQB_VemoOnlineAccount*()> account) {
    return [account = std::move(account)]() -> std::unique_ptr<CQB_VemoDownloadTransfer> {
        return std::make_unique<CQB_VemoAccountDownloadTransfer>(account ? account() : nullptr);
    };
}

}  // namespace tarnix::library
