// The libcurl client: options, the plain request, multipart uploads and the request thread.
#include "core/net/internet_http.h"

#include "core/net/url_encoding.h"
#include "core/system/debug_log.h"

#include <curl/curl.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::mutex g_limits_lock;
tarnix::core::HttpTransferLimits g_limits;

CURL* easy(void* handle) {
    return static_cast<CURL*>(handle);
}

std::size_t write_function(char* data, std::size_t size, std::size_t count, void* user) {
    return static_cast<CQB_InternetHttp_Curl*>(user)->OnData(data, size, count);
}

std::size_t header_function(char* data, std::size_t size, std::size_t count, void* user) {
    return static_cast<CQB_InternetHttp_Curl*>(user)->OnHeader(data, size, count);
}

int progress_function(void* user, curl_off_t download_total, curl_off_t downloaded,
                      curl_off_t upload_total, curl_off_t uploaded) {
    return static_cast<CQB_InternetHttp_Curl*>(user)->OnProgress(
        static_cast<double>(download_total), static_cast<double>(downloaded),
        static_cast<double>(upload_total), static_cast<double>(uploaded));
}

void write_failure(CQB_LogFile* log, int result, const char* error_text) {
    if (log == nullptr) {
        return;
    }
    LogMessage(log, "CURL Err: %d", result);
    LogMessage(log, "%s", error_text);
}

std::string url_part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string out = text;
    curl_free(text);
    return out;
}

}  // namespace

namespace tarnix::core {

HttpTransferLimits GetHttpTransferLimits() {
    std::lock_guard<std::mutex> hold(g_limits_lock);
    return g_limits;
}

void SetHttpTransferLimits(const HttpTransferLimits& limits) {
    std::lock_guard<std::mutex> hold(g_limits_lock);
    g_limits = limits;
}

bool ParseHttpAddress(const std::string& address, HttpAddress& parsed, const std::string& base) {
    CURLU* url = curl_url();
    if (url == nullptr) {
        return false;
    }
    bool ok = base.empty() || curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK;
    ok = ok && curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK;
    HttpAddress out;
    if (ok) {
        out.scheme = url_part(url, CURLUPART_SCHEME);
        out.host = url_part(url, CURLUPART_HOST);
        out.port = url_part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        for (char& c : out.host) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        char* part = nullptr;
        for (const CURLUPart user : {CURLUPART_USER, CURLUPART_PASSWORD}) {
            if (curl_url_get(url, user, &part, 0) == CURLUE_OK) {
                out.has_user_info = true;
                curl_free(part);
                part = nullptr;
            }
        }
        ok = (out.scheme == "http" || out.scheme == "https") && !out.host.empty() &&
             !out.port.empty();
    }
    curl_url_cleanup(url);
    if (ok) {
        parsed = std::move(out);
    }
    return ok;
}

std::string HttpOrigin(const std::string& address, const std::string& base) {
    HttpAddress parsed;
    if (!ParseHttpAddress(address, parsed, base)) {
        return {};
    }
    return parsed.scheme + "://" + parsed.host + ":" + parsed.port;
}

bool IsHttpsAddress(const std::string& address) {
    HttpAddress parsed;
    return ParseHttpAddress(address, parsed) && parsed.scheme == "https";
}

std::string HttpHost(const std::string& address) {
    const std::string origin = HttpOrigin(address);
    const std::size_t start = origin.find("://");
    const std::size_t port = origin.rfind(':');
    return start == std::string::npos || port <= start + 3
               ? std::string()
               : origin.substr(start + 3, port - start - 3);
}

std::string FileUrlPath(const std::string& address) {
    CURLU* url = curl_url();
    if (url == nullptr) {
        return {};
    }
    std::string path;
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) ==
            CURLUE_OK &&
        url_part(url, CURLUPART_SCHEME) == "file") {
        path = url_part(url, CURLUPART_PATH, CURLU_URLDECODE);
    }
    curl_url_cleanup(url);
    return path;
}

}  // namespace tarnix::core

void FormFieldVectorClear(CQB_HttpFormFieldVector& fields) {
    fields.clear();
}

CQB_InternetHttp::~CQB_InternetHttp() {
    JoinRequestThread();
}

void CQB_InternetHttp::NotifyRequestDone() {
    if (request_done_callback != nullptr) {
        request_done_callback(request_id, request_data, request_done_context);
    }
}

void CQB_InternetHttp::NotifyUploadDone() {
    if (upload_done_callback != nullptr) {
        upload_done_callback(request_id, request_data, upload_done_context);
    }
}

void CQB_InternetHttp::JoinRequestThread() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> hold(thread_lock_);
        thread = std::move(request_thread_);
    }
    if (!thread.joinable()) {
        return;
    }
    // A done callback that deletes the client runs on the request thread itself.
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
    } else {
        thread.join();
    }
}

void CQB_InternetHttp::start_request_thread(std::function<void()> body) {
    std::lock_guard<std::mutex> hold(thread_lock_);
    request_thread_ = std::thread([this, body = std::move(body)] {
        // Not before the handle is kept.
        { std::lock_guard<std::mutex> kept(thread_lock_); }
        body();
    });
}

CQB_InternetHttp_Curl::CQB_InternetHttp_Curl() {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CQB_InternetHttp_Curl::~CQB_InternetHttp_Curl() {
    // The thread runs this object's overrides: it must end before any member goes.
    JoinRequestThread();
    Close();
}

bool CQB_InternetHttp_Curl::Init() {
    Close();
    CURL* h = curl_easy_init();
    if (h == nullptr) {
        return false;
    }
    handle_ = h;
    // An empty cookie file switches the cookie engine on with the session's cookies in memory.
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    error_text_[0] = '\0';
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text_);
    curl_easy_setopt(h, CURLOPT_HEADER, 0L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, header_function);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    has_body_ = false;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write_function);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // Requests may run on their own thread: no signals for time-outs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The account and store carry credentials: the server must prove who it is.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string certificates = tarnix::core::GetHttpTransferLimits().certificate_file;
    if (!certificates.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, certificates.c_str());
    }
    apply_protocols();
    return true;
}

bool CQB_InternetHttp_Curl::Close() {
    JoinRequestThread();
    if (handle_ != nullptr) {
        curl_easy_cleanup(easy(handle_));
        handle_ = nullptr;
    }
    return true;
}

void CQB_InternetHttp_Curl::SetHttpsOnly(bool https_only) {
    https_only_ = https_only;
    apply_protocols();
}

void CQB_InternetHttp_Curl::apply_protocols() {
    if (handle_ == nullptr) {
        return;
    }
    const char* allowed = https_only_ ? "https" : "http,https";
    curl_easy_setopt(easy(handle_), CURLOPT_PROTOCOLS_STR, allowed);
    curl_easy_setopt(easy(handle_), CURLOPT_REDIR_PROTOCOLS_STR, allowed);
}

bool CQB_InternetHttp_Curl::SetUrl(const char* base, const char* path) {
    if (handle_ == nullptr || base == nullptr) {
        return false;
    }
    url_ = base;
    if (path != nullptr) {
        url_ += path;
    }
    return curl_easy_setopt(easy(handle_), CURLOPT_URL, url_.c_str()) == CURLE_OK;
}

bool CQB_InternetHttp_Curl::SetPostData(const char* text, std::uint32_t mode) {
    if (handle_ == nullptr || text == nullptr) {
        return false;
    }
    post_data_ = (mode & kEscapePostData) ? tarnix::core::encode_form_body(text) : text;
    has_body_ = true;
    // libcurl reads the body from our copy during the transfer.
    curl_easy_setopt(easy(handle_), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(post_data_.size()));
    curl_easy_setopt(easy(handle_), CURLOPT_POSTFIELDS, post_data_.c_str());
    return true;
}

bool CQB_InternetHttp_Curl::SetMethod(std::int32_t code) {
    if (handle_ == nullptr) {
        return false;
    }
    if (code == kMethodGet) {
        curl_easy_setopt(easy(handle_), CURLOPT_HTTPGET, 1L);
        has_body_ = false;
    }
    return true;
}

bool CQB_InternetHttp_Curl::Start(std::int32_t id, std::uint32_t flags, void* data) {
    JoinRequestThread();
    request_id = id;
    request_flags = flags;
    request_data = data;
    if (flags & kRunOnThread) {
        start_request_thread([this] { Perform(); });
    } else {
        Perform();
    }
    return true;
}

bool CQB_InternetHttp_Curl::StartUpload(std::int32_t id, std::uint32_t flags, void* data) {
    JoinRequestThread();
    request_id = id;
    request_flags = flags;
    request_data = data;
    if (flags & kRunOnThread) {
        start_request_thread([this] { PerformUpload(); });
    } else {
        PerformUpload();
    }
    return true;
}

bool CQB_InternetHttp_Curl::Perform() {
    CURL* h = easy(handle_);
    const std::uint32_t flags = request_flags;
    cancel_flag = false;
    last_status_ = 0;
    if (h == nullptr) {
        last_result_ = CURLE_FAILED_INIT;
        NotifyRequestDone();
        return false;
    }
    capture_headers_ = (flags & kCaptureHeaders) != 0;
    if (capture_headers_) {
        response_headers.Clear();
    }
    const long small_reply_ms =
        (flags & kSmallReply) != 0
            ? tarnix::core::GetHttpTransferLimits().request_deadline_seconds * 1000
            : 0;
    const long own_ms = timeout_seconds > 0 ? long{timeout_seconds} * 1000 : 0;
    const long deadline_ms = small_reply_ms > 0 && own_ms > 0 ? std::min(small_reply_ms, own_ms)
                                                              : std::max(small_reply_ms, own_ms);
    // A body may carry credentials: it is never sent on to wherever an answer points.
    prepare_transfer(!has_body_, deadline_ms);
    if (flags & kReportProgress) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress_function);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }
    error_text_[0] = '\0';
    const CURLcode result = curl_easy_perform(h);
    const bool ok = finish_transfer(result);
    capture_headers_ = false;
    if (flags & kReportProgress) {
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, nullptr);
    }
    // The done callback may delete this client: what the log needs is taken first, and no
    // member is read after it.
    CQB_LogFile* const failure_log = !ok ? log : nullptr;
    const std::string failure_text = failure_log != nullptr ? error_text_ : "";
    NotifyRequestDone();
    if (!ok) {
        write_failure(failure_log, result, failure_text.c_str());
        return false;
    }
    return true;
}

void CQB_InternetHttp_Curl::prepare_transfer(bool follow_redirects, long deadline_ms) {
    CURL* h = easy(handle_);
    const tarnix::core::HttpTransferLimits limits = tarnix::core::GetHttpTransferLimits();
    last_failure_ = kNoFailure;
    answer_status_ = 0;
    body_bytes_ = 0;
    max_body_bytes_ = limits.max_body_bytes;
    first_origin_ = tarnix::core::HttpOrigin(url_);
    follow_redirects_ = follow_redirects;
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, follow_redirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.min_bytes_per_second);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.slow_seconds);
    // The handle is reused: a request without a deadline clears the last one's.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, deadline_ms);
    deadline_ms_ = deadline_ms;
    slow_seconds_ = limits.slow_seconds;
    last_body_at_ = std::chrono::steady_clock::now();
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body_bytes));
}

bool CQB_InternetHttp_Curl::finish_transfer(int result) {
    CURL* h = easy(handle_);
    last_result_ = result;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &last_status_);
    if (last_failure_ != kNoFailure) {
        return false;
    }
    if (result == CURLE_OK) {
        if (last_status_ >= 300 && last_status_ < 400) {
            last_failure_ = kRedirectRefused;
            return false;
        }
        return true;
    }
    curl_off_t connected = 0;
    curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connected);
    const bool redirected = last_status_ >= 300 && last_status_ < 400;
    switch (result) {
    // Past the redirect count, or to a scheme the request may not use.
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:
        last_failure_ = redirected ? kRedirectRefused : kTransferFailed;
        break;
    case CURLE_OPERATION_TIMEDOUT: {
        // libcurl's own clock says whether the deadline passed; it rounds its milliseconds up,
        // so its limit may fire a little before the time measured here.
        constexpr curl_off_t kClockSlackUs = 50000;
        curl_off_t elapsed_us = 0;
        curl_easy_getinfo(h, CURLINFO_TOTAL_TIME_T, &elapsed_us);
        const auto quiet = std::chrono::steady_clock::now() - last_body_at_;
        if (connected <= 0) {
            last_failure_ = kConnectTimedOut;
        } else if (deadline_ms_ > 0 &&
                   elapsed_us + kClockSlackUs >= curl_off_t{deadline_ms_} * 1000) {
            last_failure_ = kDeadlinePassed;
        } else {
            last_failure_ = quiet >= std::chrono::seconds(slow_seconds_) ? kStalled : kTooSlow;
        }
        break;
    }
    case CURLE_FILESIZE_EXCEEDED: last_failure_ = kTooLarge; break;
    default: last_failure_ = kTransferFailed; break;
    }
    return false;
}

bool CQB_InternetHttp_Curl::redirect_allowed(const std::string& location) {
    char* url = nullptr;
    curl_easy_getinfo(easy(handle_), CURLINFO_EFFECTIVE_URL, &url);
    const std::string origin = tarnix::core::HttpOrigin(location, url != nullptr ? url : "");
    if (origin.empty()) {
        return false;
    }
    if (origin == first_origin_) {
        return true;
    }
    for (const std::string& allowed : redirect_origins_) {
        if (origin == allowed) {
            return true;
        }
    }
    return false;
}

bool CQB_InternetHttp_Curl::run_upload() {
    CURL* h = easy(handle_);
    cancel_flag = false;
    last_status_ = 0;
    if (h == nullptr) {
        last_result_ = CURLE_FAILED_INIT;
        return false;
    }
    curl_mime* form = curl_mime_init(h);
    bool parts_ok = form != nullptr;
    for (const auto& field : form_fields) {
        if (!parts_ok) {
            break;
        }
        curl_mimepart* part = curl_mime_addpart(form);
        const std::string name = field->name.ToUtf8StdString();
        const std::string value = field->value.ToUtf8StdString();
        parts_ok = part != nullptr && curl_mime_name(part, name.c_str()) == CURLE_OK &&
                   (field->kind == CQB_HttpFormField::kFile
                        ? curl_mime_filedata(part, value.c_str())
                        : curl_mime_data(part, value.data(), value.size())) == CURLE_OK;
    }
    // No waiting for an interim "100 Continue" before the body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    CURLcode result = CURLE_OUT_OF_MEMORY;
    if (parts_ok && headers != nullptr) {
        capture_headers_ = false;
        // An upload's body may be large: only the rate floor bounds it.
        prepare_transfer(false, 0);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress_function);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_MIMEPOST, form);
        error_text_[0] = '\0';
        result = curl_easy_perform(h);
        curl_easy_setopt(h, CURLOPT_MIMEPOST, nullptr);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, nullptr);
    }
    curl_mime_free(form);
    curl_slist_free_all(headers);
    if (result == CURLE_OUT_OF_MEMORY && !(parts_ok && headers != nullptr)) {
        last_result_ = result;
        last_failure_ = kTransferFailed;
        log_failure(result);
        return false;
    }
    if (!finish_transfer(result)) {
        if (result != CURLE_OK) {
            log_failure(result);
        }
        return false;
    }
    return last_status_ < 400;
}

bool CQB_InternetHttp_Curl::PerformUpload() {
    const bool ok = run_upload();
    // The owner learns of the end either way; the result stays readable in the object.
    NotifyUploadDone();
    return ok;
}

bool CQB_InternetHttp_Curl::UploadNow() {
    return run_upload();
}

bool CQB_InternetHttp_Curl::Cancel() {
    if (handle_ == nullptr) {
        return false;
    }
    cancel_flag = true;
    return true;
}

std::size_t CQB_InternetHttp_Curl::OnData(const char* data, std::size_t size, std::size_t count) {
    const std::size_t bytes = size * count;
    // A body without a length, or longer than its length said, is capped as it comes.
    if (bytes > max_body_bytes_ - std::min(body_bytes_, max_body_bytes_)) {
        last_failure_ = kTooLarge;
        return 0;
    }
    body_bytes_ += bytes;
    if (bytes > 0) {
        last_body_at_ = std::chrono::steady_clock::now();
    }
    if (data_callback != nullptr) {
        data_callback(data, bytes, data_context);
    }
    return bytes;
}

std::size_t CQB_InternetHttp_Curl::OnHeader(const char* data, std::size_t size, std::size_t count) {
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.substr(0, 5) == "HTTP/") {
        // A new answer: what is kept is the final one's.
        answer_status_ = std::strtol(std::string(line.substr(line.find(' ') + 1, 3)).c_str(),
                                     nullptr, 10);
        if (capture_headers_) {
            response_headers.Clear();
        }
    } else if (follow_redirects_ && answer_status_ >= 300 && answer_status_ < 400 &&
               line.size() > 9 && strncasecmp(data, "location:", 9) == 0) {
        std::string location(line.substr(9));
        location.erase(0, location.find_first_not_of(" \t"));
        location.erase(location.find_last_not_of(" \t\r\n") + 1);
        // Refused before libcurl connects anywhere: nothing of the request reaches that host.
        if (!redirect_allowed(location)) {
            last_failure_ = kRedirectRefused;
            return 0;
        }
    }
    if (capture_headers_) {
        response_headers.Feed(data, bytes);
    }
    return bytes;
}

int CQB_InternetHttp_Curl::OnProgress(double download_total, double downloaded, double upload_total,
                                      double uploaded) {
    if (cancel_flag) {
        return -1;
    }
    if (progress_callback != nullptr) {
        progress_callback(download_total, downloaded, upload_total, uploaded, progress_context);
    }
    return 0;
}

void CQB_InternetHttp_Curl::log_failure(int result) {
    write_failure(log, result, error_text_);
}
