// The one-shot request on libcurl, keeping each URL's own scheme.
#include "core/net/http_request.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::size_t append_function(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<CQB_HttpRequest*>(user);
    const std::size_t bytes = size * count;
    // libcurl hands over at most its own buffer size; keep each append within one block anyway.
    for (std::size_t done = 0; done < bytes;) {
        const std::size_t n = std::min(bytes - done, CQB_HttpRequest::kBlockBytes);
        if (!request->AppendResponse(data + done, n)) {
            return 0;
        }
        done += n;
    }
    return bytes;
}

bool is_https(const std::string& url) {
    static constexpr char kScheme[] = "https:";
    if (url.size() < sizeof kScheme - 1) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < sizeof kScheme; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

bool append_line(curl_slist*& list, const char* line) {
    curl_slist* longer = curl_slist_append(list, line);
    if (longer == nullptr) {
        return false;
    }
    list = longer;
    return true;
}

}  // namespace

CQB_HttpRequest::CQB_HttpRequest(const CQB_WString& url) : url_(url) {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CQB_HttpRequest::~CQB_HttpRequest() {
    Clear();
}

void CQB_HttpRequest::Clear() {
    headers_.clear();
    free_response();
    body_.clear();
}

void CQB_HttpRequest::free_response() {
    response_.reset();
    response_capacity_ = 0;
    response_size_ = 0;
    too_large_ = false;
}

void CQB_HttpRequest::SetConnectTimeout(long milliseconds) {
    connect_timeout_ms_ = milliseconds > 0 ? milliseconds : kDefaultConnectTimeoutMs;
}

void CQB_HttpRequest::SetLowSpeedTimeout(long seconds) {
    low_speed_seconds_ = seconds > 0 ? seconds : kDefaultLowSpeedSeconds;
}

void CQB_HttpRequest::SetBody(const void* bytes, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    body_.assign(p, p + (p != nullptr ? count : 0));
}

void CQB_HttpRequest::AddHeader(const CQB_WString& name, const CQB_WString& value) {
    auto header = std::make_unique<Header>();
    header->name = name;
    header->value = value;
    headers_.push_back(std::move(header));
}

bool CQB_HttpRequest::AppendResponse(const void* bytes, std::size_t count) {
    if (count > kMaxResponseBytes - response_size_) {
        too_large_ = true;
        return false;
    }
    if (response_size_ + count > response_capacity_) {
        const std::size_t capacity = response_size_ + count + kBlockBytes;
        auto grown = std::make_unique<unsigned char[]>(capacity);
        if (response_size_ > 0) {
            std::memcpy(grown.get(), response_.get(), response_size_);
        }
        response_ = std::move(grown);
        response_capacity_ = capacity;
    }
    std::memcpy(response_.get() + response_size_, bytes, count);
    response_size_ += count;
    return true;
}

bool CQB_HttpRequest::Get() {
    return run(false);
}

bool CQB_HttpRequest::Send() {
    return run(true);
}

bool CQB_HttpRequest::run(bool post) {
    CURL* h = curl_easy_init();
    if (h == nullptr) {
        return false;
    }
    const std::string url = url_.ToUtf8StdString();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "InetURL/1.0");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request begun over TLS is never continued in clear.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, is_https(url) ? "https" : "http,https");
    // A silent peer must not hold its caller (the update query runs on the UI thread).
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms_);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, low_speed_seconds_);
    if (total_timeout_ms_ > 0) {
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, total_timeout_ms_);
    }
    if (!certificate_file_.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, certificate_file_.c_str());
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_function);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);

    // Always from the server, never from a cache.
    curl_slist* list = nullptr;
    bool listed =
        append_line(list, "Cache-Control: no-cache") && append_line(list, "Pragma: no-cache");
    if (post) {
        for (const auto& header : headers_) {
            const std::string line =
                header->name.ToUtf8StdString() + ": " + header->value.ToUtf8StdString();
            listed = listed && append_line(list, line.c_str());
        }
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS,
                         body_.empty() ? "" : reinterpret_cast<const char*>(body_.data()));
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    }
    if (!listed) {
        curl_slist_free_all(list);
        curl_easy_cleanup(h);
        return false;
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
    free_response();
    curl_easy_perform(h);
    curl_easy_cleanup(h);
    curl_slist_free_all(list);
    if (too_large_) {
        free_response();
        return false;
    }
    return response_size_ > 0;
}
