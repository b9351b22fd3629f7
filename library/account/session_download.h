// The session of one store download: signs in with the account's credentials, fetches the file
// the server names into the temporary folder and deletes itself once the download is reported.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "library/account/account_session.h"

class CQB_VemoOnlineAccountSessionDownload : public CQB_VemoOnlineAccountSession {
public:
    // No download grows past this, whatever the server says.
    static constexpr std::uint32_t kMaxBytes = 1024u * 1024 * 1024;

    // Owned by its maker until StartDownload answers true; from then it deletes itself on the
    // request's thread right after EventDownload has fired.
    explicit CQB_VemoOnlineAccountSessionDownload(CQB_VemoOnlineAccount* account);
    ~CQB_VemoOnlineAccountSessionDownload() override;

    bool StartDownload(CQB_VemoDownloadManagerItem* item, REQUEST_DATA* request) override;
    // Asks the running transfer to stop; false when there is none to ask.
    bool CancelDownload() override;
    std::size_t OnData(const void* bytes, std::size_t size, std::size_t count) override;
    int OnProgress(double download_total, double downloaded, double upload_total,
                   double uploaded) override;
    bool OnDownloadReply(REQUEST_DATA* request) override;

    // The program's temporary folder unless set.
    void SetTargetFolder(const CQB_FilePath& folder) { target_folder_ = folder; }
    std::uint32_t GetBytesWritten() const { return bytes_written_; }

    // The client's done callback of a download: the reply, then the session goes.
    static void DeleteDownloadSessionWhenDone(std::int32_t kind, void* request, void* session);

private:
    void open_target();
    void close_file();

    CQB_VemoDownloadManagerItem* item_ = nullptr;
    std::uint32_t bytes_written_ = 0;
    CQB_WString file_name_;
    std::FILE* file_ = nullptr;
    CQB_FilePath target_path_;
    CQB_FilePath target_folder_;
    bool writing_ = false;
    bool write_failed_ = false;
    std::atomic<bool> cancelled_{false};
};
