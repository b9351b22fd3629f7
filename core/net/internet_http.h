// The HTTP client of the online account and store: an interface and its libcurl implementation.
#pragma once

#include "core/files/file_path.h"
#include "core/net/http_headers.h"
#include "core/text/wstring.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CQB_LogFile;

// One field of a multipart upload: a text field, or (kind 1) the file named by the value.
class CQB_HttpFormField {
public:
    static constexpr std::int32_t kFile = 1;

    CQB_HttpFormField() = default;

    CQB_WString name;
    CQB_WString value;
    CQB_FilePath path;
    std::int32_t kind = 0;
};

using CQB_HttpFormFieldVector = std::vector<std::unique_ptr<CQB_HttpFormField>>;

// Deletes every field and empties the vector.
void FormFieldVectorClear(CQB_HttpFormFieldVector& fields);

namespace tarnix::core {

// What every transfer of the libcurl client keeps to; tests shorten the times.
struct HttpTransferLimits {
    static constexpr long kConnectTimeoutMs = 15000;
    // A file slower than this for that long is not worth waiting for: a server that drips
    // bytes would hold the download queue for hours.
    static constexpr long kMinBytesPerSecond = 1024;
    static constexpr long kSlowSeconds = 60;
    // Account requests' replies are small: none takes longer than this, however it trickles.
    static constexpr long kRequestDeadlineSeconds = 60;

    // A server that has not accepted the connection by then ends the transfer.
    long connect_timeout_ms = kConnectTimeoutMs;
    // A transfer that averages fewer bytes a second than the floor for the span ends (0: none).
    long min_bytes_per_second = kMinBytesPerSecond;
    long slow_seconds = kSlowSeconds;
    // The whole of a request started with kSmallReply, connection and reply included.
    long request_deadline_seconds = kRequestDeadlineSeconds;
    // No answer body grows past this, announced or as it comes.
    std::uint64_t max_body_bytes = std::uint64_t{1} << 30;
    // Certificates to trust instead of the system's (a private deployment's own authority);
    // read when a client makes its handle.
    std::string certificate_file;
};

HttpTransferLimits GetHttpTransferLimits();
void SetHttpTransferLimits(const HttpTransferLimits& limits);

// An http or https address as libcurl reads it, so as the transfer will connect.
struct HttpAddress {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case; an IPv6 host in brackets
    std::string port;    // the scheme's port when the address names none
    // A user name or password before an "@": the host is what follows it.
    bool has_user_info = false;
};
// False for anything but an http or https address with a host. With `base`, a relative
// address is read against it.
bool ParseHttpAddress(const std::string& address, HttpAddress& parsed,
                      const std::string& base = {});

// "scheme://host:port" of an http or https address, lower case, the scheme's port filled in;
// empty for anything else. With `base`, a relative address is read against it.
std::string HttpOrigin(const std::string& address, const std::string& base = {});
// True for an address that parses with the scheme "https".
bool IsHttpsAddress(const std::string& address);
// The host of an http or https address, lower case; empty for anything else.
std::string HttpHost(const std::string& address);
// The local path of a "file://" address, percent-escapes decoded; empty for anything else.
std::string FileUrlPath(const std::string& address);

}  // namespace tarnix::core

using HttpDataCallback = void (*)(const void* data, std::size_t count, void* context);
using HttpProgressCallback = void (*)(double download_total, double downloaded, double upload_total,
                                      double uploaded, void* context);
using HttpDoneCallback = void (*)(std::int32_t request_id, void* request_data, void* context);

// The state every implementation shares. The owner sets callbacks, contexts, log, time-out and
// form fields directly before it starts a request; every callback is optional.
class CQB_InternetHttp {
public:
    // Request flags.
    static constexpr std::uint32_t kCaptureHeaders = 1;
    static constexpr std::uint32_t kReportProgress = 2;
    static constexpr std::uint32_t kRunOnThread = 4;
    // The reply is small: the request ends at the limits' request deadline.
    static constexpr std::uint32_t kSmallReply = 8;
    // SetPostData mode: escape the form values.
    static constexpr std::uint32_t kEscapePostData = 1;
    // SetMethod code.
    static constexpr std::int32_t kMethodGet = 1;

    CQB_InternetHttp() = default;
    CQB_InternetHttp(const CQB_InternetHttp&) = delete;
    CQB_InternetHttp& operator=(const CQB_InternetHttp&) = delete;
    virtual ~CQB_InternetHttp();

    virtual bool Init() { return true; }
    virtual bool Close() { return true; }
    virtual void* GetHandle() { return nullptr; }
    virtual bool SetUrl(const char* base, const char* path) { return false; }
    virtual bool SetPostData(const char* text, std::uint32_t mode) { return false; }
    virtual bool SetMethod(std::int32_t code) { return false; }
    virtual bool Start(std::int32_t request_id, std::uint32_t flags, void* request_data) {
        return false;
    }
    virtual bool Perform() { return false; }
    virtual bool StartUpload(std::int32_t request_id, std::uint32_t flags, void* request_data) {
        return false;
    }
    virtual bool PerformUpload() { return false; }
    virtual bool UploadNow() { return false; }
    virtual bool Cancel() { return false; }
    virtual void NotifyRequestDone();
    virtual void NotifyUploadDone();

    // Waits for the request thread, if one was started (not when called on that thread).
    void JoinRequestThread();

    HttpDataCallback data_callback = nullptr;
    void* data_context = nullptr;
    HttpProgressCallback progress_callback = nullptr;
    void* progress_context = nullptr;
    HttpDoneCallback request_done_callback = nullptr;
    void* request_done_context = nullptr;
    HttpDoneCallback upload_done_callback = nullptr;
    void* upload_done_context = nullptr;
    CQB_LogFile* log = nullptr;
    CQB_HttpFormFieldVector form_fields;
    CQB_HttpHeaderList response_headers;
    std::int32_t timeout_seconds = 0;
    std::int32_t request_id = 0;
    std::uint32_t request_flags = 0;
    void* request_data = nullptr;
    std::atomic<bool> cancel_flag{false};

protected:
    // Runs `body` on the request thread once the handle is kept: a done callback that deletes
    // the client there reads the handle.
    void start_request_thread(std::function<void()> body);

private:
    // Guards request_thread_, which the request thread itself may join from.
    std::mutex thread_lock_;
    std::thread request_thread_;
};

// The libcurl client: one easy handle per object, reused request after request.
class CQB_InternetHttp_Curl : public CQB_InternetHttp {
public:
    CQB_InternetHttp_Curl();
    ~CQB_InternetHttp_Curl() override;

    bool Init() override;
    bool Close() override;
    void* GetHandle() override { return handle_; }
    bool SetUrl(const char* base, const char* path) override;
    // Mode bit 0 percent-encodes every name and value of an "a=b&c=d" body.
    bool SetPostData(const char* text, std::uint32_t mode) override;
    bool SetMethod(std::int32_t code) override;
    bool Start(std::int32_t request_id, std::uint32_t flags, void* request_data) override;
    bool Perform() override;
    bool StartUpload(std::int32_t request_id, std::uint32_t flags, void* request_data) override;
    // True only when the transfer worked and the server did not answer with an error status.
    bool PerformUpload() override;
    bool UploadNow() override;
    bool Cancel() override;

    virtual std::size_t OnData(const char* data, std::size_t size, std::size_t count);
    virtual std::size_t OnHeader(const char* data, std::size_t size, std::size_t count);
    virtual int OnProgress(double download_total, double downloaded, double upload_total,
                           double uploaded);

    // Why the last request failed, beyond libcurl's result code.
    enum Failure : int {
        kNoFailure = 0,
        // A redirect the request may not follow: any for a request with a body or credentials,
        // one to another origin not on the allow list, or more than kMaxRedirects.
        kRedirectRefused,
        kConnectTimedOut,
        // Under the rate floor for its span with no byte in that span.
        kStalled,
        kTooLarge,
        kTransferFailed,
        // Under the rate floor for its span, though bytes still come.
        kTooSlow,
        // A kSmallReply request past the request deadline.
        kDeadlinePassed,
    };
    static constexpr long kMaxRedirects = 5;

    // Only "https" URLs, redirects included (the default); tests of loopback servers and other
    // plain-HTTP users turn it off. Applies to the open handle and to later ones.
    void SetHttpsOnly(bool https_only);
    // libcurl's result code and the HTTP status of the last request (0 when none was received).
    int GetLastResult() const { return last_result_; }
    Failure GetLastFailure() const { return last_failure_; }
    // Origins (HttpOrigin) besides the request's own that a redirect of a request without a
    // body may go to.
    void SetRedirectOrigins(std::vector<std::string> origins) {
        redirect_origins_ = std::move(origins);
    }
    long GetLastStatus() const { return last_status_; }
    const char* GetErrorText() const { return error_text_; }

private:
    bool run_upload();
    void apply_protocols();
    void log_failure(int result);
    // Limits, redirect rule and header watch of the coming transfer; a deadline of 0 is none.
    void prepare_transfer(bool follow_redirects, long deadline_ms);
    // Reads libcurl's result and the status into the failure; false when the request failed.
    bool finish_transfer(int result);
    bool redirect_allowed(const std::string& location);

    char error_text_[256] = {};
    void* handle_ = nullptr;
    std::string post_data_;
    std::string url_;
    bool https_only_ = true;
    int last_result_ = 0;
    long last_status_ = 0;
    Failure last_failure_ = kNoFailure;
    // A POST body is set: redirects are not followed.
    bool has_body_ = false;
    bool follow_redirects_ = false;
    bool capture_headers_ = false;
    long answer_status_ = 0;
    std::string first_origin_;
    std::vector<std::string> redirect_origins_;
    std::uint64_t max_body_bytes_ = 0;
    std::uint64_t body_bytes_ = 0;
    // What tells a transfer that ended on a time limit stalled, slow or late.
    long deadline_ms_ = 0;
    long slow_seconds_ = 0;
    std::chrono::steady_clock::time_point last_body_at_;
};
