// The request session of an online account: sign-in, synchronisation check and the reply
// handling that turns the server's short answers into result codes and events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "core/system/event.h"
#include "core/text/wstring.h"
#include "library/account/online_account.h"

class CQB_InternetHttp_Curl;
class CQB_VemoAccountProgressListener;
class CQB_VemoDownloadManager;
class CQB_VemoDownloadManagerItem;
class CQB_VemoOnlineAccount;
class CQB_VemoPublishItem;
class CQB_VemoPublishList;
class CQB_VemoPublishProgress;
struct CQB_VemoProjectItem;
struct CQB_VemoUploadRecord;

// Requests run on a worker thread of the HTTP client unless the request's runAsync is 0; reply
// handlers, events and their listeners run on the thread that ran the request. One request at a
// time per session. The session shows nothing: it reports through its result code, the
// request's result and the events.
class CQB_VemoOnlineAccountSession {
public:
    // One request: made by the caller, handed back with its result through the event.
    struct REQUEST_DATA {
        static constexpr std::uint32_t keepSignIn = 1;

        // The caller's own number; the session does not read it.
        std::int32_t tag = 0;
        std::uint32_t flags = 0;
        // A file handed along with the request; the session does not read it.
        std::unique_ptr<CQB_FilePath> filePath;
        std::uint8_t runAsync = 1;
        // Not read by the session.
        std::uint8_t secondFlag = 1;
        std::int32_t result = 0;
        // Not read by the session.
        CQB_WString text;
    };

    // Request kinds, as the HTTP client hands them back.
    enum RequestKind : std::int32_t {
        kSignInRequest = 1,
        kSyncRequest = 2,
        kDownloadRequest = 3,
        kUploadCheckRequest = 4,
        kUploadRequest = 5,
        kProjectUploadCheckRequest = 6,
        kProjectUploadRequest = 7,
    };

    // Sync check flags that send the id list.
    static constexpr std::uint32_t kSyncSendsIds = 1 | 2 | 4 | 16;
    // IsReady flag: the account must hold the server's public key.
    static constexpr std::uint32_t kNeedServerKey = 1;
    // No reply is kept past this; a longer one ends its transfer.
    static constexpr std::size_t kMaxReplyBytes = 8u << 20;

    explicit CQB_VemoOnlineAccountSession(CQB_VemoOnlineAccount* account);
    CQB_VemoOnlineAccountSession(const CQB_VemoOnlineAccountSession&) = delete;
    CQB_VemoOnlineAccountSession& operator=(const CQB_VemoOnlineAccountSession&) = delete;
    virtual ~CQB_VemoOnlineAccountSession();

    virtual bool SetCredentials(const CQB_WString& user_name, const CQB_WString& password);
    // Every request operation answers true when the request was sent or started, false when it
    // was refused before sending; the result code then tells why.
    virtual bool SignInAgain(REQUEST_DATA* request);
    virtual bool SignIn(const CQB_WString& user_name, const CQB_WString& password,
                        REQUEST_DATA* request);
    virtual bool SendSignIn(const CQB_WString& user_name, const CQB_WString& password,
                            REQUEST_DATA* request);
    // Deletes the HTTP client and forgets the credentials.
    virtual bool SignOut();
    // Appends the Base64 sign-in payload (without "v1=") to `text`; false and nothing appended
    // when the user name or password is empty.
    virtual bool BuildSignInPayload(const CQB_WString& user_name, const CQB_WString& password,
                                    CQB_WString& text) const;
    // Sends the first id list when the flags ask for ids; `handler` reads the order the server
    // answers with.
    virtual bool CheckSync(std::uint32_t flags, const std::vector<std::int32_t>& ids,
                           const std::vector<std::int32_t>& second_ids,
                           CQB_VemoDownloadManager* handler, REQUEST_DATA* request);
    // False without an HTTP client; with kNeedServerKey also false (result code 152) when the
    // account has no server key.
    virtual bool IsReady(std::uint32_t flags);

    virtual std::size_t OnData(const void* bytes, std::size_t size, std::size_t count);
    virtual int OnProgress(double download_total, double downloaded, double upload_total,
                           double uploaded);
    virtual bool OnRequestDone(std::int32_t kind, REQUEST_DATA* request);
    virtual bool OnSignInReply(REQUEST_DATA* request);
    virtual bool OnSyncReply(REQUEST_DATA* request);
    virtual bool OnDownloadReply(REQUEST_DATA* request) { return false; }
    // The upload checks and uploads read their replies here and fire their events.
    virtual bool OnUploadCheckReply(REQUEST_DATA* request);
    virtual bool OnUploadReply(REQUEST_DATA* request);
    virtual bool OnProjectUploadCheckReply(REQUEST_DATA* request);
    virtual bool OnProjectUploadReply(REQUEST_DATA* request);
    // Publishing (session_upload.cpp). The checks send the titles of the designs the flags
    // choose (the selection's items of the list, else `items` or the list's own); an upload
    // sends one file with its record's id and replace flag, reporting its percent to
    // `progress`. The Now forms block and read their reply themselves; the others answer
    // whether the request started and end in the matching event.
    virtual bool CheckUploadNow(const CQB_VemoPublishList& list,
                                const std::vector<CQB_VemoPublishItem*>* items, bool selected_only,
                                const std::vector<std::int32_t>* selection);
    virtual bool UploadNow(const CQB_FilePath& file, const CQB_VemoUploadRecord& record,
                           CQB_VemoPublishProgress* progress);
    virtual bool CheckProjectUpload(const CQB_VemoProjectItem& project, bool selected_only);
    virtual bool UploadProject(const CQB_FilePath& file, const CQB_VemoUploadRecord& record,
                               CQB_VemoPublishProgress* progress);
    virtual bool CheckUpload(const CQB_VemoPublishList& list,
                             const std::vector<CQB_VemoPublishItem*>* items, bool selected_only,
                             const std::vector<std::int32_t>* selection);
    virtual bool Upload(const CQB_FilePath& file, const CQB_VemoUploadRecord& record,
                        CQB_VemoPublishProgress* progress);
    // "vemou.vemoz" in the private folder "_ex" of the program's temporary folder.
    static CQB_FilePath UploadFilePath();

    // The HTTP client, made on first use; null when none could be made.
    virtual CQB_InternetHttp_Curl* GetHttpClient();
    virtual bool StartDownload(CQB_VemoDownloadManagerItem* item, REQUEST_DATA* request) {
        return false;
    }
    virtual bool CancelDownload() { return false; }

    std::int32_t GetResultCode() const { return result_code_; }
    const CQB_WString& GetUserName() const { return user_name_; }
    const CQB_WString& GetPassword() const { return password_; }
    bool HasCredentials() const { return !user_name_.IsEmpty() && !password_.IsEmpty(); }
    // The store's session token of the last successful sign-in (StoreSessionToken of its
    // reply); empty after a failed one and after SignOut. Any thread may ask.
    std::string GetStoreToken() const;
    CQB_VemoOnlineAccount* GetAccount() const { return account_; }
    CQB_LogFile& GetRequestLog() { return log_; }
    const std::vector<std::int32_t>& GetIdList() const { return id_list_; }
    // The import runs name the items whose files exist already through the same list.
    void SetIdList(std::vector<std::int32_t> ids) { id_list_ = std::move(ids); }
    // The reply of the last request, as far as it was kept.
    const char* GetReply() const { return reply_.data(); }
    std::uint32_t GetReplyLength() const { return reply_length_; }

    void SetProgressListener(CQB_VemoAccountProgressListener* listener) {
        progress_listener_ = listener;
    }

    // Held while the sign-in and sync events fire on a request's thread: a window changes its
    // handlers of those events only under it.
    std::recursive_mutex& EventLock() { return event_lock_; }

    TQB_Event<REQUEST_DATA*> EventSignIn;
    TQB_Event<REQUEST_DATA*> EventSignInAgain;
    TQB_Event<REQUEST_DATA*> EventSync;
    TQB_Event<REQUEST_DATA*> EventProjectUploadCheck;
    TQB_Event<REQUEST_DATA*> EventProjectUpload;
    TQB_Event<REQUEST_DATA*> EventUploadCheck;
    TQB_Event<REQUEST_DATA*> EventUpload;
    TQB_Event<REQUEST_DATA*> EventDownload;

    // The HTTP client's callbacks; each does nothing without a session.
    static void ForwardHttpData(const void* data, std::size_t count, void* session);
    static void ForwardHttpProgress(double download_total, double downloaded, double upload_total,
                                    double uploaded, void* session);
    static void ForwardHttpDone(std::int32_t kind, void* request, void* session);

protected:
    // Empties the reply; with `whole` zeroes the whole buffer.
    void clear_reply(bool whole);
    // Points the client at `path` with `body`; null when there is no client or the origin is
    // refused.
    CQB_InternetHttp_Curl* prepare_request(const char* path, const std::string& body);
    // Starts the prepared request; false when no thread could be started.
    bool start_request(CQB_InternetHttp_Curl& http, std::int32_t kind, std::uint32_t options,
                       REQUEST_DATA* request);

    CQB_VemoOnlineAccount* account_;
    std::int32_t result_code_ = 0;
    CQB_WString user_name_;
    CQB_WString password_;
    std::vector<char> reply_;
    std::uint32_t reply_length_ = 0;
    // The last reply did not come whole: no server, a closed connection or a time limit.
    bool transfer_failed_ = false;
    std::unique_ptr<CQB_InternetHttp_Curl> http_;
    CQB_LogFile log_;

private:
    // The sign-in payload's text before Base64; empty when a credential is.
    static std::string sign_in_payload(const CQB_WString& user_name, const CQB_WString& password);
    void open_request_log();
    // The designs a check sends; false (result code 1003) when there are none.
    bool upload_check_titles(const CQB_VemoPublishList& list,
                             const std::vector<CQB_VemoPublishItem*>* items, bool selected_only,
                             const std::vector<std::int32_t>* selection,
                             std::vector<const CQB_VemoPublishItem*>& checked);
    // The prepared client of a design upload check; null when it may not be sent.
    CQB_InternetHttp_Curl* prepare_upload_check(const CQB_VemoPublishList& list,
                                                const std::vector<CQB_VemoPublishItem*>* items,
                                                bool selected_only,
                                                const std::vector<std::int32_t>* selection);
    // Seals the file and fills the form of a design upload; false leaves no upload file.
    bool prepare_design_upload(const CQB_FilePath& file, const CQB_VemoUploadRecord& record,
                               CQB_VemoPublishProgress* progress);
    // An upload's start: false (result code 1000) without a client or a file to send;
    // otherwise the sink told the range, the reply emptied, result code 0.
    bool begin_upload(const CQB_FilePath& file, CQB_VemoPublishProgress* progress);
    // Empties the form and points the client's progress and done callbacks at this session.
    void start_form(CQB_InternetHttp_Curl& http);
    void add_form_field(const wchar_t* name, const CQB_WString& value, std::int32_t kind = 0);
    // Sends the form on the client's worker; false (result code 100) when it cannot start.
    bool start_upload(std::int32_t kind);
    // Fires the event with the request, which its listener then frees; freed here when nobody
    // listens.
    static void hand_over(TQB_Event<REQUEST_DATA*>& event, REQUEST_DATA* request);

    std::recursive_mutex event_lock_;
    mutable std::mutex token_lock_;
    std::string store_token_;
    CQB_VemoDownloadManager* sync_handler_ = nullptr;
    std::vector<std::int32_t> id_list_;
    CQB_VemoAccountProgressListener* progress_listener_ = nullptr;
    CQB_VemoPublishProgressAdapter upload_progress_;
    // How many designs the last upload check sent: the reply's indices are kept below it.
    std::int32_t upload_check_count_ = 0;
    bool automatic_ = false;
};

using REQUEST_DATA = CQB_VemoOnlineAccountSession::REQUEST_DATA;

// Requests are made and freed through these two.
std::unique_ptr<REQUEST_DATA> InitOnlineRequestData();
void FreeOnlineRequestData(REQUEST_DATA* request);
