// One store download fetched over HTTP into the transfer folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/download/download_manager.h"

class CQB_InternetHttp_Curl;

// Only "https" addresses, and plain "http" to the loopback host (tests, local mirrors); redirects
// only within the item's origin or to the store's and the account server's. The file is written
// under a temporary name and takes its final name only when the transfer ended well: the
// server's "Content-Disposition" name, else the item's name; a name that is no plain file name
// fails the item, and so does an answer that is not the announced kind of file.
class CQB_VemoHttpDownloadTransfer : public CQB_VemoDownloadTransfer {
public:
    // No download grows past this, whatever the order or the server says.
    static constexpr std::uint64_t kMaxBytes = 1024ull * 1024 * 1024;

    CQB_VemoHttpDownloadTransfer();
    ~CQB_VemoHttpDownloadTransfer() override;

    bool Start(CQB_VemoDownloadManagerItem* item, const CQB_FilePath& folder,
               std::function<void(std::int32_t)> done) override;
    bool Cancel() override;

private:
    static void on_data(const void* data, std::size_t count, void* self);
    static void on_progress(double total, double done, double, double, void* self);
    static void on_done(std::int32_t, void*, void* self);
    void finish();
    // 0, or kResultNotTheDesign when the answer is not the kind of file the item announced.
    std::int32_t check_kind(const CQB_WString& name) const;

    std::unique_ptr<CQB_InternetHttp_Curl> http_;
    CQB_VemoDownloadManagerItem* item_ = nullptr;
    std::function<void(std::int32_t)> done_;
    CQB_FilePath partial_;
    CQB_FilePath folder_;
    std::FILE* file_ = nullptr;
    std::uint64_t written_ = 0;
    bool write_failed_ = false;
    std::atomic<bool> cancelled_{false};
};

namespace tarnix::library {

// True for an "https" address to any host, and for "http" to 127.0.0.1, localhost or [::1], as
// libcurl parses the address; false for any address with a user name or password.
bool IsAllowedDownloadAddress(const std::string& address);

// The store's server; tests point it at a loopback server, empty restores the store's own.
std::string StoreServerOrigin();
void SetStoreServerOrigin(const std::string& origin);
// The origins besides its own that a download's redirect may lead to: the store's and the
// account server's.
std::vector<std::string> DownloadRedirectOrigins();

inline constexpr const wchar_t* kRefusedAddressText =
    L"Plain http downloads come only from this computer.";
inline constexpr const wchar_t* kNotTheDesignText =
    L"The server sent something other than the design.";
// The reason a failed transfer shows in its row: the client's failure (an
// CQB_InternetHttp_Curl::Failure), else the HTTP status when it is no success.
std::wstring TransferFailureText(int failure, long status);

}  // namespace tarnix::library
