// The headless web view: records what the page is asked to do; tests play the user and the server.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/win/web_view.h"

namespace tarnix::platform {

class HeadlessBackend;

class RecordingWebView : public WebView {
public:
    explicit RecordingWebView(HeadlessBackend& backend) : backend_(backend) {}
    ~RecordingWebView() override;

    void set_client(WebViewClient* client) override { client_ = client; }
    void set_allow_list(WebNavigationAllowList list) override {
        allow_list_ = std::move(list);
        has_allow_list_ = true;
    }
    void place(const ::win::RECT& rect, const ::win::RECT& visible) override {
        rect_ = rect;
        visible_rect_ = visible;
    }
    void show(bool visible) override { visible_ = visible; }
    ::win::RECT shown_rect() const override { return visible_ ? visible_rect_ : ::win::RECT{}; }
    bool move_to(::win::HWND top) override {
        top_ = top;
        return true;
    }
    void navigate(const std::wstring& address) override;
    void navigate_with_cookie(const std::wstring& address, const std::string& name,
                              const std::string& value) override;
    void load_html(const std::wstring& html, const std::wstring& base) override;
    bool go_back() override;
    bool go_forward() override;
    void reload() override;
    int back_count() const override { return index_ > 0 ? index_ : 0; }
    bool clear_back_history() override;
    std::wstring title() const override { return title_; }
    std::wstring address() const override;
    WebDownloadId download(const std::wstring& address) override;
    void cancel_download(WebDownloadId id) override;

    // A cookie the page was given before a load.
    struct Cookie {
        std::wstring address;
        std::string name;
        std::string value;
    };
    const std::vector<Cookie>& cookies() const { return cookies_; }
    // What the page was told, in order.
    const std::vector<std::wstring>& navigations() const { return navigations_; }
    const ::win::RECT& rect() const { return rect_; }
    // The part of rect() that shows.
    const ::win::RECT& visible_rect() const { return visible_rect_; }
    // The top-level the view was last moved over (none when it never moved).
    ::win::HWND top() const { return top_; }
    // The program's own page last shown, empty after a navigation.
    const std::wstring& html() const { return html_; }
    int reloads() const { return reloads_; }
    bool visible() const { return visible_; }
    void set_title(const std::wstring& title) { title_ = title; }
    // The list the owner set; null while none is set.
    const WebNavigationAllowList* allow_list() const {
        return has_allow_list_ ? &allow_list_ : nullptr;
    }
    // The page's navigation outside the list, as the engine refuses it.
    void refuse_navigation(const std::wstring& address, bool link) {
        if (client_) {
            client_->on_navigation_refused(address, link);
        }
    }

    // The server cannot be reached: every later navigation fails.
    void set_offline(bool offline) { offline_ = offline; }

    // The user clicks a link; answers whether the page followed it.
    bool click_link(const std::wstring& address, bool readable = true);

    // The server answers a download: the client names the file (created here without replacing
    // one), then data arrives and the download ends. begin answers 0 when the client refused.
    WebDownloadId begin_download(const std::wstring& address,
                                 const std::string& content_disposition, std::uint64_t total);
    void receive(WebDownloadId id, const std::string& bytes);
    void end_download(WebDownloadId id, bool ok);
    // The file a running download writes to; empty when it is not running.
    std::string download_path(WebDownloadId id) const;
    std::size_t running_downloads() const { return downloads_.size(); }

private:
    struct Download {
        std::wstring address;
        std::string path;
        int fd = -1;
        std::uint64_t received = 0;
        std::uint64_t total = 0;
    };
    void drop(WebDownloadId id, bool remove_file);

    HeadlessBackend& backend_;
    WebViewClient* client_ = nullptr;
    ::win::RECT rect_{};
    ::win::RECT visible_rect_{};
    ::win::HWND top_{};
    bool visible_ = false;
    bool offline_ = false;
    std::wstring html_;
    std::wstring title_;
    std::vector<std::wstring> navigations_;
    std::vector<Cookie> cookies_;
    std::vector<std::wstring> history_;
    int index_ = -1;
    int reloads_ = 0;
    std::map<WebDownloadId, Download> downloads_;
    WebNavigationAllowList allow_list_;
    bool has_allow_list_ = false;
};

}  // namespace tarnix::platform
