// A one-shot request: download a URL or post a body with extra headers, the answer in memory.
#pragma once

#include "core/text/wstring.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQB_HttpRequest {
public:
    static constexpr std::int32_t kMethodGet = 0;
    static constexpr std::int32_t kMethodPost = 1;
    // The largest block appended at once, and the slack added when the answer outgrows its room.
    static constexpr std::size_t kBlockBytes = 1024000;
    // An answer larger than this is abandoned.
    static constexpr std::size_t kMaxResponseBytes = 64u * 1024u * 1024u;
    // A peer that does not accept the connection within this time, or that then sends less
    // than a byte a second for this long, ends the request as failed.
    static constexpr long kDefaultConnectTimeoutMs = 30000;
    static constexpr long kDefaultLowSpeedSeconds = 30;

    struct Header {
        CQB_WString name;
        CQB_WString value;
    };

    explicit CQB_HttpRequest(const CQB_WString& url);
    ~CQB_HttpRequest();
    CQB_HttpRequest(const CQB_HttpRequest&) = delete;
    CQB_HttpRequest& operator=(const CQB_HttpRequest&) = delete;

    // Deletes the headers and frees the answer and the body.
    void Clear();
    // GET of the URL, bypassing caches, following redirects (an https URL only to https ones);
    // true when at least one block of the answer arrived.
    bool Get();
    // POST of the body with the headers to the URL, in the URL's own scheme ("https" stays TLS
    // on its port), without following redirects; true when at least one block arrived.
    bool Send();
    bool AppendResponse(const void* bytes, std::size_t count);

    void SetBody(const void* bytes, std::size_t count);
    // Values of 0 or less keep the defaults.
    void SetConnectTimeout(long milliseconds);
    void SetLowSpeedTimeout(long seconds);
    // The whole request's limit, connection included; 0 or less: none.
    void SetTotalTimeout(long milliseconds) { total_timeout_ms_ = milliseconds > 0 ? milliseconds : 0; }
    long TotalTimeout() const { return total_timeout_ms_; }
    long ConnectTimeout() const { return connect_timeout_ms_; }
    long LowSpeedTimeout() const { return low_speed_seconds_; }
    // Certificates to trust instead of the system's (a private deployment's own authority).
    void SetCertificateFile(const std::string& path) { certificate_file_ = path; }
    // Adds a request header; a later one of the same name replaces it.
    void AddHeader(const CQB_WString& name, const CQB_WString& value);

    const CQB_WString& Url() const { return url_; }
    const unsigned char* Response() const { return response_.get(); }
    std::size_t ResponseSize() const { return response_size_; }
    std::size_t ResponseCapacity() const { return response_capacity_; }
    const std::vector<std::unique_ptr<Header>>& Headers() const { return headers_; }

    std::int32_t method = kMethodGet;

private:
    bool run(bool post);
    void free_response();

    CQB_WString url_;
    std::unique_ptr<unsigned char[]> response_;
    std::size_t response_capacity_ = 0;
    std::size_t response_size_ = 0;
    std::vector<unsigned char> body_;
    std::vector<std::unique_ptr<Header>> headers_;
    bool too_large_ = false;
    long connect_timeout_ms_ = kDefaultConnectTimeoutMs;
    long low_speed_seconds_ = kDefaultLowSpeedSeconds;
    long total_timeout_ms_ = 0;
    std::string certificate_file_;
};
