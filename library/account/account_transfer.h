// A store download fetched through an online account: a download session of the account signs
// in again with the account's credentials and asks the server for the item by its id and k
// number. Items whose order named an address of their own are fetched plainly from it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "library/account/account_session.h"
#include "library/download/download_manager.h"

class CQB_VemoOnlineAccount;
class CQB_VemoOnlineAccountSessionDownload;

class CQB_VemoAccountDownloadTransfer : public CQB_VemoDownloadTransfer {
public:
    // The reason a failed item shows when the account would not sign in again.
    static constexpr const wchar_t* kSignInRefusedText = L"The account's sign-in was refused.";

    explicit CQB_VemoAccountDownloadTransfer(CQB_VemoOnlineAccount* account);
    // Cancels and waits until the session has reported: it writes into the item until then.
    ~CQB_VemoAccountDownloadTransfer() override;

    // False without an account or its credentials: nothing started, `done` never runs. The
    // sign-in and the download then run on worker threads.
    bool Start(CQB_VemoDownloadManagerItem* item, const CQB_FilePath& folder,
               std::function<void(std::int32_t)> done) override;
    bool Cancel() override;

    // The session's answers: the sign-in on the transfer's worker, the download on the client's.
    void OnSessionSignedIn(REQUEST_DATA* request);
    void OnTransferFinished(REQUEST_DATA* request);

private:
    void run();
    void finish(std::int32_t result);
    // The download session is done with this transfer.
    void report_downloaded();

    CQB_VemoOnlineAccount* account_;
    std::unique_ptr<CQB_VemoDownloadTransfer> plain_;
    CQB_VemoDownloadManagerItem* item_ = nullptr;
    CQB_FilePath folder_;
    std::function<void(std::int32_t)> done_;
    // Made by Start; from a started download on, it deletes itself once it has reported.
    std::unique_ptr<CQB_VemoOnlineAccountSessionDownload> owned_;
    std::unique_ptr<REQUEST_DATA> sign_in_request_;
    std::unique_ptr<REQUEST_DATA> download_request_;
    std::int32_t sign_in_result_ = -1;
    std::thread worker_;

    std::mutex lock_;
    std::condition_variable reported_;
    // Guarded by lock_: the running download session, and whether Cancel came.
    CQB_VemoOnlineAccountSessionDownload* session_ = nullptr;
    bool stopped_ = false;
    bool downloading_ = false;
};

namespace tarnix::library {

// The transfers of a manager bound to an online account: through the account unless the item
// names an address of its own. `account` is asked at each start (the accounts are made after
// the managers).
CQB_VemoDownloadManager::TransferFactory AccountTransferFactory(
    std::function<CQB_VemoOnlineAccount*()> account);

}  // namespace tarnix::library
