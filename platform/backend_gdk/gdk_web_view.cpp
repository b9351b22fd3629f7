// WebKitGTK views over the drawing area: placement in the overlay inside a clipping layout, link
// clicks and the allow list as a navigation policy, failed loads, and downloads handed to the
// view's client on the UI thread.
#include "platform/backend_gdk/gdk_web_view.h"

#if TARNIX_WITH_WEBKIT

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/res/dialog_template.h"

// GTK last: GLib's TRUE and FALSE macros would shadow ours in the headers above.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

namespace tarnix::platform::gdk_detail {

namespace {

using tarnix::res::wide_from_utf8;

class GdkWebView;

// Downloads start on the shared context; they reach the view that asked for them.
std::map<WebKitWebView*, GdkWebView*>& views() {
    static std::map<WebKitWebView*, GdkWebView*> v;
    return v;
}

WebDownloadId g_last_download = 0;

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer);

void watch_downloads() {
    static bool watching = false;
    if (!watching) {
        g_signal_connect(webkit_web_context_get_default(), "download-started",
                         G_CALLBACK(on_download_started), nullptr);
        watching = true;
    }
}

class GdkWebView : public WebView {
public:
    GdkWebView(GtkWidget* overlay, OverlayOf overlay_of)
        : overlay_(overlay), overlay_of_(std::move(overlay_of)) {
        watch_downloads();
        // The layout has a window of its own, so the page is clipped to the part that shows.
        clip_ = gtk_layout_new(nullptr, nullptr);
        g_object_ref_sink(clip_);
        gtk_widget_set_halign(clip_, GTK_ALIGN_START);
        gtk_widget_set_valign(clip_, GTK_ALIGN_START);
        // Shown with its host, not with the top-level's show-all.
        gtk_widget_set_no_show_all(clip_, TRUE);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), clip_);
        make_view();
        apply_place();
    }

    ~GdkWebView() override {
        // Cancelled quietly: the client is going away with us.
        while (!downloads_.empty()) {
            auto it = downloads_.begin();
            WebKitDownload* d = it->first;
            g_signal_handlers_disconnect_by_data(d, this);
            downloads_.erase(it);
            webkit_download_cancel(d);
            g_object_unref(d);
        }
        drop_view(view_);
        // The top-level may have gone first and destroyed it with the overlay.
        if (gtk_widget_get_parent(clip_)) {
            gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(clip_)), clip_);
        }
        gtk_widget_destroy(clip_);
        g_object_unref(clip_);
    }

    void set_client(WebViewClient* client) override { client_ = client; }

    void set_allow_list(WebNavigationAllowList list) override {
        allow_list_ = std::move(list);
        has_allow_list_ = true;
    }

    void place(const ::win::RECT& rect, const ::win::RECT& visible) override {
        rect_ = rect;
        visible_rect_ = visible;
        apply_place();
    }

    void show(bool visible) override {
        visible_ = visible;
        update_shown();
    }

    ::win::RECT shown_rect() const override {
        if (!gtk_widget_get_mapped(clip_)) {
            return {};
        }
        int x = 0;
        int y = 0;
        if (!gtk_widget_translate_coordinates(clip_, overlay_, 0, 0, &x, &y)) {
            return {};
        }
        GtkAllocation a;
        gtk_widget_get_allocation(clip_, &a);
        return {x, y, x + a.width, y + a.height};
    }

    bool move_to(::win::HWND top) override {
        GtkWidget* overlay = overlay_of_ ? overlay_of_(top) : nullptr;
        if (!overlay) {
            return false;
        }
        if (overlay != overlay_) {
            g_object_ref(clip_);
            if (GtkWidget* parent = gtk_widget_get_parent(clip_)) {
                gtk_container_remove(GTK_CONTAINER(parent), clip_);
            }
            gtk_overlay_add_overlay(GTK_OVERLAY(overlay), clip_);
            g_object_unref(clip_);
            overlay_ = overlay;
        }
        return true;
    }

    void navigate(const std::wstring& address) override {
        webkit_web_view_load_uri(web(), tarnix::res::to_utf8(address).c_str());
    }

    void navigate_with_cookie(const std::wstring& address, const std::string& name,
                              const std::string& value) override {
        const std::string uri = tarnix::res::to_utf8(address);
        GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
        const char* host = parsed ? g_uri_get_host(parsed) : nullptr;
        if (host == nullptr || *host == '\0') {
            if (parsed) {
                g_uri_unref(parsed);
            }
            webkit_web_view_load_uri(web(), uri.c_str());
            return;
        }
        SoupCookie* cookie = soup_cookie_new(name.c_str(), value.c_str(), host, "/", -1);
        soup_cookie_set_http_only(cookie, TRUE);
        soup_cookie_set_secure(cookie, g_ascii_strcasecmp(g_uri_get_scheme(parsed), "https") == 0);
        g_uri_unref(parsed);
        WebKitCookieManager* jar =
            webkit_web_context_get_cookie_manager(webkit_web_view_get_context(web()));
        // The load waits for the jar; the reference keeps the view's address unique meanwhile.
        auto pending = std::make_unique<PendingLoad>(
            PendingLoad{WEBKIT_WEB_VIEW(g_object_ref(view_)), uri});
        webkit_cookie_manager_add_cookie(jar, cookie, nullptr, &on_cookie_added, pending.release());
        soup_cookie_free(cookie);
    }

    void load_html(const std::wstring& html, const std::wstring& base) override {
        const std::string base_utf8 = tarnix::res::to_utf8(base);
        webkit_web_view_load_html(web(), tarnix::res::to_utf8(html).c_str(),
                                  base_utf8.empty() ? nullptr : base_utf8.c_str());
    }

    bool go_back() override {
        if (!webkit_web_view_can_go_back(web())) {
            return false;
        }
        webkit_web_view_go_back(web());
        return true;
    }

    bool go_forward() override {
        if (!webkit_web_view_can_go_forward(web())) {
            return false;
        }
        webkit_web_view_go_forward(web());
        return true;
    }

    void reload() override { webkit_web_view_reload(web()); }

    int back_count() const override {
        WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(web());
        GList* back = list ? webkit_back_forward_list_get_back_list(list) : nullptr;
        int n = static_cast<int>(g_list_length(back));
        g_list_free(back);
        return n;
    }

    // WebKit cannot remove entries from a history: a fresh view takes over the current page.
    bool clear_back_history() override {
        if (back_count() == 0) {
            return true;
        }
        std::string address = tarnix::res::to_utf8(this->address());
        GtkWidget* old = view_;
        make_view();
        if (!address.empty()) {
            webkit_web_view_load_uri(web(), address.c_str());
        }
        drop_view(old);
        return back_count() == 0;
    }

    std::wstring title() const override { return wide_from_utf8(webkit_web_view_get_title(web())); }
    std::wstring address() const override { return wide_from_utf8(webkit_web_view_get_uri(web())); }

    WebDownloadId download(const std::wstring& address) override {
        WebKitDownload* d =
            webkit_web_view_download_uri(web(), tarnix::res::to_utf8(address).c_str());
        if (!d) {
            return 0;
        }
        // Adopted now: the context announces it only later.
        adopt(d);
        WebDownloadId id = downloads_[d].id;
        g_object_unref(d);
        return id;
    }

    void cancel_download(WebDownloadId id) override {
        for (auto& [d, record] : downloads_) {
            if (record.id == id) {
                webkit_download_cancel(d);
                return;
            }
        }
    }

    // A download the context started for this view: kept (with a reference) until it ends.
    void adopt(WebKitDownload* d) {
        if (downloads_.count(d)) {
            return;
        }
        Record record;
        record.id = ++g_last_download;
        g_object_ref(d);
        downloads_[d] = record;
        g_signal_connect(d, "decide-destination", G_CALLBACK(on_decide_destination), this);
        g_signal_connect(d, "received-data", G_CALLBACK(on_received_data), this);
        g_signal_connect(d, "failed", G_CALLBACK(on_failed), this);
        g_signal_connect(d, "finished", G_CALLBACK(on_finished), this);
    }

private:
    struct Record {
        WebDownloadId id = 0;
        bool failed = false;
        bool refused = false;
    };

    WebKitWebView* web() const { return WEBKIT_WEB_VIEW(view_); }

    struct PendingLoad {
        WebKitWebView* view;
        std::string uri;
    };

    // A view dropped meanwhile (closed, or replaced to clear its history) loads nothing.
    static void on_cookie_added(GObject* jar, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PendingLoad> pending(static_cast<PendingLoad*>(data));
        GError* error = nullptr;
        webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(jar), result, &error);
        if (error) {
            g_error_free(error);
        }
        if (views().count(pending->view)) {
            webkit_web_view_load_uri(pending->view, pending->uri.c_str());
        }
        g_object_unref(pending->view);
    }

    void make_view() {
        view_ = webkit_web_view_new();
        g_object_ref_sink(view_);
        g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
        g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(on_load_failed), this);
        gtk_layout_put(GTK_LAYOUT(clip_), view_, 0, 0);
        apply_place();
        gtk_widget_show(view_);
        views()[web()] = this;
    }

    bool has_room() const {
        return visible_rect_.right > visible_rect_.left && visible_rect_.bottom > visible_rect_.top;
    }

    // Until a page has loaded the host's own painting shows, as it does without a native view:
    // an empty engine view would paint over it on the first expose.
    void update_shown() { gtk_widget_set_visible(clip_, visible_ && has_room() && has_page_); }

    void drop_view(GtkWidget* view) {
        views().erase(WEBKIT_WEB_VIEW(view));
        g_signal_handlers_disconnect_by_data(view, this);
        // The top-level may have gone first and destroyed it with the overlay.
        if (gtk_widget_get_parent(view)) {
            gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(view)), view);
        }
        gtk_widget_destroy(view);
        g_object_unref(view);
    }

    // The layout over the part that shows, the page at its own place inside it.
    void apply_place() {
        const int width = std::max<int>(1, visible_rect_.right - visible_rect_.left);
        const int height = std::max<int>(1, visible_rect_.bottom - visible_rect_.top);
        gtk_widget_set_margin_start(clip_, std::max<int>(0, visible_rect_.left));
        gtk_widget_set_margin_top(clip_, std::max<int>(0, visible_rect_.top));
        gtk_widget_set_size_request(clip_, width, height);
        const int page_width = std::max<int>(1, rect_.right - rect_.left);
        const int page_height = std::max<int>(1, rect_.bottom - rect_.top);
        gtk_layout_set_size(GTK_LAYOUT(clip_), static_cast<guint>(page_width),
                            static_cast<guint>(page_height));
        if (view_) {
            gtk_layout_move(GTK_LAYOUT(clip_), view_, rect_.left - visible_rect_.left,
                            rect_.top - visible_rect_.top);
            gtk_widget_set_size_request(view_, page_width, page_height);
        }
        update_shown();
    }

    Record* record(WebKitDownload* d) {
        auto it = downloads_.find(d);
        return it == downloads_.end() ? nullptr : &it->second;
    }

    // Whether the list lets the view go to `uri`.
    bool allowed(const char* uri) const {
        if (!has_allow_list_) {
            return true;
        }
        if (uri == nullptr) {
            return false;
        }
        // The address of a page the program made without a base.
        if (std::strcmp(uri, "about:blank") == 0) {
            return true;
        }
        GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
        if (!parsed) {
            return false;
        }
        gchar* lowered = g_ascii_strdown(g_uri_get_scheme(parsed), -1);
        const std::string scheme = lowered;
        g_free(lowered);
        bool ok = false;
        if (scheme == "file") {
            gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
            // Lexically resolved: "folder/../elsewhere" is not inside the folder.
            gchar* canonical = path ? g_canonicalize_filename(path, "/") : nullptr;
            for (const std::string& folder : allow_list_.file_folders) {
                gchar* root = g_canonicalize_filename(folder.c_str(), "/");
                const std::string inside = std::string(root) + "/";
                ok = ok || (canonical && std::strncmp(canonical, inside.c_str(), inside.size()) == 0);
                g_free(root);
            }
            g_free(canonical);
            g_free(path);
        } else if ((scheme == "http" || scheme == "https") && g_uri_get_host(parsed)) {
            gchar* host = g_ascii_strdown(g_uri_get_host(parsed), -1);
            int port = g_uri_get_port(parsed);
            if (port < 0) {
                port = scheme == "https" ? 443 : 80;
            }
            const std::string origin = scheme + "://" + host + ":" + std::to_string(port);
            g_free(host);
            ok = std::find(allow_list_.origins.begin(), allow_list_.origins.end(), origin) !=
                 allow_list_.origins.end();
        }
        g_uri_unref(parsed);
        return ok;
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer data) {
        auto* self = static_cast<GdkWebView*>(data);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            return FALSE;
        }
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        const bool link = action && webkit_navigation_action_get_navigation_type(action) ==
                                        WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
        // Script, forms, redirects and new windows are held to the list as links are.
        if (!self->allowed(uri)) {
            webkit_policy_decision_ignore(decision);
            if (self->client_) {
                self->client_->on_navigation_refused(wide_from_utf8(uri), link);
            }
            return TRUE;
        }
        if (!self->client_ || !link) {
            return FALSE;
        }
        if (self->client_->on_link_click(wide_from_utf8(uri), uri != nullptr)) {
            return FALSE;
        }
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<GdkWebView*>(data);
        if (event == WEBKIT_LOAD_COMMITTED && !self->has_page_) {
            self->has_page_ = true;
            self->update_shown();
        }
        if (event == WEBKIT_LOAD_FINISHED && self->client_) {
            self->client_->on_page_loaded();
        }
    }

    // The engine's error page is not shown: the client decides what the failure looks like.
    // A load replaced by another, or turned into a download, is no failure.
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                   gpointer data) {
        auto* self = static_cast<GdkWebView*>(data);
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
            g_error_matches(error, WEBKIT_POLICY_ERROR,
                            WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
            return FALSE;
        }
        if (self->client_) {
            self->client_->on_load_failed(wide_from_utf8(uri));
        }
        return TRUE;
    }

    static gboolean on_decide_destination(WebKitDownload* d, gchar*, gpointer data) {
        auto* self = static_cast<GdkWebView*>(data);
        Record* r = self->record(d);
        if (!r) {
            return FALSE;
        }
        WebKitURIResponse* response = webkit_download_get_response(d);
        WebKitURIRequest* request = webkit_download_get_request(d);
        std::string disposition;
        std::uint64_t total = 0;
        if (response) {
            total = webkit_uri_response_get_content_length(response);
            if (SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response)) {
                if (const char* cd = soup_message_headers_get_one(headers, "Content-Disposition")) {
                    disposition = cd;
                }
            }
        }
        std::string path;
        if (self->client_) {
            path = self->client_->on_download_destination(
                r->id, wide_from_utf8(request ? webkit_uri_request_get_uri(request) : nullptr),
                disposition, total);
        }
        if (path.empty()) {
            r->refused = true;
            webkit_download_cancel(d);
            return TRUE;
        }
        webkit_download_set_allow_overwrite(d, FALSE);
        // The 4.1 interface takes the destination as a file address.
        gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        if (!uri) {
            r->refused = true;
            webkit_download_cancel(d);
            return TRUE;
        }
        webkit_download_set_destination(d, uri);
        g_free(uri);
        return TRUE;
    }

    static void on_received_data(WebKitDownload* d, guint64, gpointer data) {
        auto* self = static_cast<GdkWebView*>(data);
        Record* r = self->record(d);
        if (!r || r->refused || !self->client_) {
            return;
        }
        WebKitURIResponse* response = webkit_download_get_response(d);
        self->client_->on_download_data(
            r->id, webkit_download_get_received_data_length(d),
            response ? webkit_uri_response_get_content_length(response) : 0);
    }

    static void on_failed(WebKitDownload* d, GError*, gpointer data) {
        if (Record* r = static_cast<GdkWebView*>(data)->record(d)) {
            r->failed = true;
        }
    }

    // Every download ends here, after "failed" when it failed or was cancelled.
    static void on_finished(WebKitDownload* d, gpointer data) {
        auto* self = static_cast<GdkWebView*>(data);
        auto it = self->downloads_.find(d);
        if (it == self->downloads_.end()) {
            return;
        }
        Record r = it->second;
        g_signal_handlers_disconnect_by_data(d, self);
        self->downloads_.erase(it);
        g_object_unref(d);
        if (!r.refused && self->client_) {
            self->client_->on_download_finished(r.id, !r.failed);
        }
    }

    GtkWidget* overlay_;
    OverlayOf overlay_of_;
    GtkWidget* clip_ = nullptr;
    GtkWidget* view_ = nullptr;
    WebViewClient* client_ = nullptr;
    ::win::RECT rect_{0, 0, 1, 1};
    ::win::RECT visible_rect_{0, 0, 1, 1};
    bool visible_ = false;
    bool has_page_ = false;
    std::map<WebKitDownload*, Record> downloads_;
    WebNavigationAllowList allow_list_;
    bool has_allow_list_ = false;
};

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    auto it = views().find(view);
    if (it != views().end()) {
        it->second->adopt(download);
    } else {
        // Nobody to ask where it goes.
        webkit_download_cancel(download);
    }
}

}  // namespace

std::unique_ptr<WebView> make_web_view(GtkWidget* overlay, OverlayOf overlay_of) {
    return std::make_unique<GdkWebView>(overlay, std::move(overlay_of));
}

}  // namespace tarnix::platform::gdk_detail

#else

namespace tarnix::platform::gdk_detail {

std::unique_ptr<WebView> make_web_view(GtkWidget*, OverlayOf) {
    return nullptr;
}

}  // namespace tarnix::platform::gdk_detail

#endif
