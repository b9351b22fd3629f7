// The headless web view's history, link clicks and downloads.
#include "platform/backend_headless/recording_web_view.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/backend_headless/headless_backend.h"

namespace tarnix::platform {

RecordingWebView::~RecordingWebView() {
    while (!downloads_.empty()) {
        WebDownloadId id = downloads_.begin()->first;
        backend_.note_cancelled_download(id);
        drop(id, true);
    }
}

void RecordingWebView::navigate(const std::wstring& address) {
    navigations_.push_back(address);
    if (offline_) {
        if (client_) {
            client_->on_load_failed(address);
        }
        return;
    }
    html_.clear();
    history_.resize(static_cast<std::size_t>(index_ + 1));
    history_.push_back(address);
    ++index_;
    if (client_) {
        client_->on_page_loaded();
    }
}

void RecordingWebView::navigate_with_cookie(const std::wstring& address, const std::string& name,
                                            const std::string& value) {
    cookies_.push_back({address, name, value});
    navigate(address);
}

void RecordingWebView::load_html(const std::wstring& html, const std::wstring&) {
    html_ = html;
    if (client_) {
        client_->on_page_loaded();
    }
}

bool RecordingWebView::go_back() {
    if (index_ <= 0) {
        return false;
    }
    --index_;
    if (client_) {
        client_->on_page_loaded();
    }
    return true;
}

bool RecordingWebView::go_forward() {
    if (index_ + 1 >= static_cast<int>(history_.size())) {
        return false;
    }
    ++index_;
    if (client_) {
        client_->on_page_loaded();
    }
    return true;
}

void RecordingWebView::reload() {
    ++reloads_;
    if (client_) {
        client_->on_page_loaded();
    }
}

bool RecordingWebView::clear_back_history() {
    if (index_ > 0) {
        history_.erase(history_.begin(), history_.begin() + index_);
        index_ = 0;
    }
    return true;
}

std::wstring RecordingWebView::address() const {
    return index_ >= 0 ? history_[static_cast<std::size_t>(index_)] : std::wstring();
}

WebDownloadId RecordingWebView::download(const std::wstring& address) {
    return begin_download(address, std::string(), 0);
}

void RecordingWebView::cancel_download(WebDownloadId id) {
    if (downloads_.count(id)) {
        backend_.note_cancelled_download(id);
        drop(id, true);
        if (client_) {
            client_->on_download_finished(id, false);
        }
    }
}

bool RecordingWebView::click_link(const std::wstring& address, bool readable) {
    if (client_ && !client_->on_link_click(address, readable)) {
        return false;
    }
    navigate(address);
    return true;
}

WebDownloadId RecordingWebView::begin_download(const std::wstring& address,
                                               const std::string& content_disposition,
                                               std::uint64_t total) {
    WebDownloadId id = backend_.next_download_id();
    std::string path =
        client_ ? client_->on_download_destination(id, address, content_disposition, total)
                : std::string();
    if (path.empty()) {
        backend_.note_cancelled_download(id);
        return 0;
    }
    Download d;
    d.address = address;
    d.path = path;
    d.total = total;
    d.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (d.fd < 0) {
        if (client_) {
            client_->on_download_finished(id, false);
        }
        return 0;
    }
    downloads_[id] = d;
    return id;
}

void RecordingWebView::receive(WebDownloadId id, const std::string& bytes) {
    auto it = downloads_.find(id);
    if (it == downloads_.end()) {
        return;
    }
    Download& d = it->second;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(d.fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            end_download(id, false);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    d.received += bytes.size();
    if (client_) {
        client_->on_download_data(id, d.received, d.total);
    }
}

void RecordingWebView::end_download(WebDownloadId id, bool ok) {
    if (!downloads_.count(id)) {
        return;
    }
    drop(id, !ok);
    if (client_) {
        client_->on_download_finished(id, ok);
    }
}

std::string RecordingWebView::download_path(WebDownloadId id) const {
    auto it = downloads_.find(id);
    return it == downloads_.end() ? std::string() : it->second.path;
}

void RecordingWebView::drop(WebDownloadId id, bool remove_file) {
    auto it = downloads_.find(id);
    if (it == downloads_.end()) {
        return;
    }
    if (it->second.fd >= 0) {
        ::close(it->second.fd);
    }
    if (remove_file) {
        ::unlink(it->second.path.c_str());
    }
    downloads_.erase(it);
}

}  // namespace tarnix::platform
