// A web page shown over a child window: the native view a backend places there, and its owner's side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace tarnix::platform {

using WebDownloadId = std::uint64_t;

// Where a view may go once its owner sets a list: pages of these origins, the program's own
// file pages under these folders, and the blank page of a page the program made.
struct WebNavigationAllowList {
    // "scheme://host:port" in lower case, the scheme's port filled in ("https://a.example:443").
    std::vector<std::string> origins;
    // Absolute folders (UTF-8); a file page must lie inside one of them.
    std::vector<std::string> file_folders;
};

// What a web view reports to its owner; always called on the UI thread.
class WebViewClient {
public:
    virtual ~WebViewClient() = default;
    // The user clicked a link to address; readable is false when the link's address could not
    // be read. Answering false keeps the page where it is.
    virtual bool on_link_click(const std::wstring& address, bool readable) { return true; }
    virtual void on_page_loaded() {}
    // A navigation outside the view's allow list was refused; the page stays where it was.
    // `link` tells a link the user clicked (the owner may offer it to the desktop's browser)
    // from a script's, a form's, a redirect's or a new window's navigation.
    virtual void on_navigation_refused(const std::wstring& address, bool link) {}
    // The page could not be loaded (no network, an unknown host, a refused connection); the
    // engine's own error page is not shown, so the owner may show a page of its own.
    virtual void on_load_failed(const std::wstring& address) {}
    // A download needs its file: answers the path (UTF-8) to create, or empty to cancel it.
    // content_disposition is the response's header value (empty when none); total is the
    // announced length (0 when unknown).
    virtual std::string on_download_destination(WebDownloadId id, const std::wstring& address,
                                                const std::string& content_disposition,
                                                std::uint64_t total) {
        return {};
    }
    virtual void on_download_data(WebDownloadId id, std::uint64_t received, std::uint64_t total) {}
    // The last call for a download: ok is false when it failed or was cancelled.
    virtual void on_download_finished(WebDownloadId id, bool ok) {}
};

// The native view. Destroying it cancels its downloads still running without telling the client.
class WebView {
public:
    virtual ~WebView() = default;

    virtual void set_client(WebViewClient* client) = 0;
    // From now on every navigation of the view (link, script, form, redirect, new window)
    // outside the list is refused. Without a list the view goes anywhere.
    virtual void set_allow_list(WebNavigationAllowList list) {}
    // In the client coordinates of the top-level window: the page's rectangle and the part of it
    // that shows (its host's ancestors clip it); nothing of the page is drawn outside `visible`.
    virtual void place(const ::win::RECT& rect, const ::win::RECT& visible) = 0;
    virtual void show(bool visible) = 0;
    // What the native view covers on the screen now, in the client coordinates of its top-level;
    // empty while it does not show.
    virtual ::win::RECT shown_rect() const = 0;
    // The host went to another top-level window (a section floated or docked): the view goes
    // over that window's client area. False when the backend does not know the window.
    virtual bool move_to(::win::HWND top) = 0;

    virtual void navigate(const std::wstring& address) = 0;
    // Loads the address once the engine holds a session cookie for its host (path "/",
    // HttpOnly, and Secure for an https address): the page's own requests carry it, and
    // nothing of it shows in the address or the history.
    virtual void navigate_with_cookie(const std::wstring& address, const std::string& name,
                                      const std::string& value) = 0;
    // Shows a page made by the program; `base` is the address its links are relative to.
    virtual void load_html(const std::wstring& html, const std::wstring& base) = 0;
    virtual bool go_back() = 0;
    virtual bool go_forward() = 0;
    // Loads the current page again.
    virtual void reload() = 0;
    // How many pages lie behind the current one.
    virtual int back_count() const = 0;
    // Drops every entry behind the current page; answers whether none is left.
    virtual bool clear_back_history() = 0;
    virtual std::wstring title() const = 0;
    virtual std::wstring address() const = 0;
    // Downloads an address as if a page had offered it; 0 when it cannot start.
    virtual WebDownloadId download(const std::wstring& address) = 0;
    virtual void cancel_download(WebDownloadId id) = 0;
};

// The window class whose peer is a web view; its windows are children of a dialog or window.
inline constexpr const wchar_t* kWebHostClassName = L"AtlAxWin120";
// Registers the class once per process; true when it is registered.
bool register_web_host_class();
// The part of a window's client area that every ancestor's client area lets through, in the
// client coordinates of its top-level; empty when nothing of it shows.
::win::RECT visible_client_part(::win::HWND window);
// The web view of a host window, or null (not a host, or the backend offers no web views).
WebView* web_view_of(::win::HWND host);

}  // namespace tarnix::platform
