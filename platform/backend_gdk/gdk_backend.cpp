// The GTK3 backend: GtkWindows with a drawing area per top-level, input into our queue, and a
// GLib main context iterated only from inside our message retrieval.
#include "platform/backend_gdk/gdk_backend.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/backend_gdk/gdk_exchange.h"
#include "platform/backend_gdk/gdk_web_view.h"
#include "platform/res/dialog_template.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/layered.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

// GTK last: GLib's TRUE and FALSE macros would shadow ours in the headers above.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace tarnix::platform {

namespace {

struct Peer {
    GtkWidget* window = nullptr;
    // Holds the area and, above it, the web views of the window's hosts.
    GtkWidget* overlay = nullptr;
    GtkWidget* area = nullptr;
    GtkIMContext* im = nullptr;
    ::win::HWND hwnd;
    // Text an input method commits while a key press is being filtered.
    std::wstring pending;
    bool collecting = false;
    // Set while the layer follows a move or resize made by the window manager.
    bool following = false;
    // Set while the layer follows a maximize or restore made by the window manager.
    bool from_manager = false;
    // Menus, drop-down lists and tooltips: no decoration, no focus; menus and lists also hold
    // the pointer while shown, so a click anywhere on the screen reaches them.
    bool popup = false;
    bool grabs = false;
    bool grabbed = false;
    // Shown with per-pixel alpha through an RGBA visual (a layered window, composited screen).
    bool layered = false;
    // What the window manager is told of the window's owner, kept for a native window made again.
    PeerOwner owner;
};

gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* peer = static_cast<Peer*>(data);
    if (peer->layered) {
        if (cairo_surface_t* picture = layered_picture(peer->hwnd)) {
            // The picture replaces what is under it, alpha included.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            return TRUE;
        }
    }
    cairo_surface_t* surface = backing_surface(peer->hwnd);
    if (surface) {
        cairo_surface_flush(surface);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
    }
    return TRUE;
}

::win::POINT point_of(double x, double y) {
    return {static_cast<::win::LONG>(x), static_cast<::win::LONG>(y)};
}

gboolean on_button(GtkWidget*, GdkEventButton* e, gpointer data) {
    auto* peer = static_cast<Peer*>(data);
    // Double clicks are recognised by the layer itself, from the clock.
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) {
        return TRUE;
    }
    MouseButton b = e->button == 3 ? MouseButton::Right
                                   : (e->button == 2 ? MouseButton::Middle : MouseButton::Left);
    if (e->type == GDK_BUTTON_PRESS && !gtk_widget_has_focus(peer->area)) {
        gtk_widget_grab_focus(peer->area);  // back from a web view
    }
    if (e->button >= 1 && e->button <= 3) {
        inject_mouse_button(peer->hwnd, point_of(e->x, e->y), b, e->type == GDK_BUTTON_PRESS);
    }
    return TRUE;
}

gboolean on_motion(GtkWidget*, GdkEventMotion* e, gpointer data) {
    inject_mouse_move(static_cast<Peer*>(data)->hwnd, point_of(e->x, e->y));
    return TRUE;
}

gboolean on_leave(GtkWidget*, GdkEventCrossing*, gpointer data) {
    inject_mouse_leave(static_cast<Peer*>(data)->hwnd);
    return TRUE;
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
    int delta = 0;
    if (e->direction == GDK_SCROLL_UP) {
        delta = 120;
    } else if (e->direction == GDK_SCROLL_DOWN) {
        delta = -120;
    } else if (e->direction == GDK_SCROLL_SMOOTH) {
        delta = static_cast<int>(-e->delta_y * 120);
    }
    if (delta) {
        inject_mouse_wheel(static_cast<Peer*>(data)->hwnd, point_of(e->x, e->y), delta);
    }
    return TRUE;
}

void on_commit(GtkIMContext*, const char* text, gpointer data) {
    auto* peer = static_cast<Peer*>(data);
    if (peer->collecting) {
        peer->pending += tarnix::res::wide_from_utf8(text);
    } else {
        inject_text(tarnix::res::wide_from_utf8(text));
    }
}

gboolean on_key(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* peer = static_cast<Peer*>(data);
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(peer->window));
    if (focus && focus != peer->area) {
        return FALSE;  // a web view has the keyboard: GTK delivers the key to it
    }
    bool down = e->type == GDK_KEY_PRESS;
    int vk = virtual_key_from_keysym(e->keyval);
    // The input method sees the key first; what it commits becomes the key's text, so that
    // TranslateMessage turns it into WM_CHAR after the key-down, in order.
    peer->pending.clear();
    peer->collecting = true;
    bool filtered = peer->im && gtk_im_context_filter_keypress(peer->im, e);
    peer->collecting = false;
    std::wstring chars = peer->pending;
    if (!filtered && down && chars.empty()) {
        guint32 c = gdk_keyval_to_unicode(e->keyval);
        bool control = (e->state & GDK_CONTROL_MASK) != 0;
        if (c >= 0x20 && c != 0x7f && !control) {
            chars.push_back(static_cast<wchar_t>(c));
        } else if (vk == ::win::VK_RETURN || vk == ::win::VK_TAB || vk == ::win::VK_ESCAPE ||
                   vk == ::win::VK_BACK) {
            chars.push_back(vk == ::win::VK_RETURN ? L'\r' : static_cast<wchar_t>(vk));
        }
    }
    if (vk) {
        inject_key(vk, down, down ? chars : std::wstring());
    } else if (!chars.empty()) {
        inject_text(chars);
    }
    return TRUE;
}

void follow_maximized(Peer* peer, bool maximized) {
    if (peer->from_manager || maximized == (::win::IsZoomed(peer->hwnd) != 0)) {
        return;
    }
    peer->from_manager = true;
    ::win::ShowWindow(peer->hwnd, maximized ? ::win::SW_SHOWMAXIMIZED : ::win::SW_RESTORE);
    peer->from_manager = false;
}

// The window manager moved or resized the window: the layer's rectangles follow.
gboolean on_configure(GtkWidget*, GdkEventConfigure* e, gpointer data) {
    auto* peer = static_cast<Peer*>(data);
    GdkWindow* area = gtk_widget_get_window(peer->area);
    if (!area || peer->following) {
        return FALSE;
    }
    // A maximize can arrive here before its state event: take the state first, so the rectangle
    // kept for the restore is the one before it. Restores come only with their state event (a
    // screen without a window manager never reports the layer's own maximize).
    if (GdkWindow* top = gtk_widget_get_window(peer->window);
        top && (gdk_window_get_state(top) & GDK_WINDOW_STATE_MAXIMIZED)) {
        follow_maximized(peer, true);
    }
    int x = 0;
    int y = 0;
    gdk_window_get_origin(area, &x, &y);
    // The area fills the window; its own allocation only follows after this event, so the
    // event's size is the one to take (the allocation may still be the initial 1 x 1).
    int width = e->width;
    int height = e->height;
    ::win::RECT shown = peer_area(peer->hwnd);
    ::win::POINT origin{0, 0};
    ::win::ClientToScreen(peer->hwnd, &origin);
    if (origin.x == x && origin.y == y && shown.right == width && shown.bottom == height) {
        return FALSE;
    }
    ::win::RECT frame{x, y, x + width, y + height};
    ::win::AdjustWindowRectEx(
        &frame, static_cast<::win::DWORD>(::win::GetWindowLongW(peer->hwnd, ::win::GWL_STYLE)), 0,
        static_cast<::win::DWORD>(::win::GetWindowLongW(peer->hwnd, ::win::GWL_EXSTYLE)));
    peer->following = true;
    ::win::SetWindowPos(peer->hwnd, nullptr, frame.left, frame.top, frame.right - frame.left,
                        frame.bottom - frame.top, ::win::SWP_NOZORDER | ::win::SWP_NOACTIVATE);
    peer->following = false;
    return FALSE;
}

// Maximized or restored by the window manager (its button, a double click on the title): the
// layer takes the same state, which keeps the rectangle to restore.
gboolean on_window_state(GtkWidget*, GdkEventWindowState* e, gpointer data) {
    if (e->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) {
        follow_maximized(static_cast<Peer*>(data),
                         (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0);
    }
    return FALSE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    ::win::PostMessageW(static_cast<Peer*>(data)->hwnd, ::win::WM_CLOSE, 0, 0);
    return TRUE;
}

// WS_EX_ACCEPTFILES: a top-level made with it takes drops from the start.
constexpr ::win::DWORD WS_EX_ACCEPTFILES_BIT = 0x00000010;

Display* x_display();

// Keys already held when a window appears have sent no event; the X server's keymap knows them.
void note_keys_held_now() {
    Display* d = x_display();
    if (!d) {
        return;
    }
    char keys[32] = {};
    XQueryKeymap(d, keys);
    for (int code = 8; code < 256; ++code) {
        if ((keys[code / 8] & (1 << (code % 8))) == 0) {
            continue;
        }
        const KeySym sym = XkbKeycodeToKeysym(d, static_cast<KeyCode>(code), 0, 0);
        if (const int vk = virtual_key_from_keysym(static_cast<guint>(sym))) {
            note_key_held(vk);
        }
    }
}

// A window of ours shown inside a desktop dialog, never as a window of its own: the layer
// paints only shown windows, so it counts as shown while the dialog holds it.
class ShownWhileHeld {
public:
    explicit ShownWhileHeld(::win::HWND hwnd)
        : hwnd_(hwnd), style_(hwnd ? ::win::GetWindowLongW(hwnd, ::win::GWL_STYLE) : 0) {
        if (hwnd_) {
            ::win::SetWindowLongW(hwnd_, ::win::GWL_STYLE,
                                  style_ | static_cast<::win::LONG>(::win::WS_VISIBLE));
            ::win::InvalidateRect(hwnd_, nullptr, TRUE);
        }
    }
    ~ShownWhileHeld() {
        if (hwnd_) {
            ::win::SetWindowLongW(hwnd_, ::win::GWL_STYLE, style_);
        }
    }
    ShownWhileHeld(const ShownWhileHeld&) = delete;
    ShownWhileHeld& operator=(const ShownWhileHeld&) = delete;

private:
    ::win::HWND hwnd_;
    ::win::LONG style_;
};

class GdkBackend : public Backend {
public:
    explicit GdkBackend(std::function<bool()> idle) : idle_(std::move(idle)) {}

    ~GdkBackend() override {
        for (auto& [value, peer] : peers_) {
            destroy(*peer);
        }
    }

    void create_peer(::win::HWND hwnd) override {
        note_keys_held_now();
        auto peer = std::make_unique<Peer>();
        peer->hwnd = hwnd;
        auto style = static_cast<::win::DWORD>(::win::GetWindowLongW(hwnd, ::win::GWL_STYLE));
        auto ex = static_cast<::win::DWORD>(::win::GetWindowLongW(hwnd, ::win::GWL_EXSTYLE));
        peer->popup = (style & ::win::WS_POPUP) &&
                      (style & ::win::WS_CAPTION) != ::win::WS_CAPTION &&
                      (ex & (::win::WS_EX_TOOLWINDOW | ::win::WS_EX_TOPMOST));
        peer->grabs = peer->popup && (ex & ::win::WS_EX_TOOLWINDOW);
        peer->window = gtk_window_new(peer->popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
        // The layer places the client area; the manager's frame goes around it, so a window
        // shown again at its kept place does not move down by the frame's title bar.
        gtk_window_set_gravity(GTK_WINDOW(peer->window), GDK_GRAVITY_STATIC);
        peer->area = gtk_drawing_area_new();
        gtk_widget_set_can_focus(peer->area, TRUE);
        gtk_widget_add_events(peer->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                              GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK |
                                              GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                              GDK_KEY_RELEASE_MASK);
        peer->overlay = gtk_overlay_new();
        gtk_container_add(GTK_CONTAINER(peer->overlay), peer->area);
        gtk_container_add(GTK_CONTAINER(peer->window), peer->overlay);
        peer->im = gtk_im_multicontext_new();
        Peer* p = peer.get();
        g_signal_connect(peer->area, "draw", G_CALLBACK(on_draw), p);
        g_signal_connect(peer->area, "button-press-event", G_CALLBACK(on_button), p);
        g_signal_connect(peer->area, "button-release-event", G_CALLBACK(on_button), p);
        g_signal_connect(peer->area, "motion-notify-event", G_CALLBACK(on_motion), p);
        g_signal_connect(peer->area, "leave-notify-event", G_CALLBACK(on_leave), p);
        g_signal_connect(peer->area, "scroll-event", G_CALLBACK(on_scroll), p);
        g_signal_connect(peer->window, "key-press-event", G_CALLBACK(on_key), p);
        g_signal_connect(peer->window, "key-release-event", G_CALLBACK(on_key), p);
        g_signal_connect(peer->window, "delete-event", G_CALLBACK(on_delete), p);
        g_signal_connect(peer->window, "configure-event", G_CALLBACK(on_configure), p);
        g_signal_connect(peer->window, "window-state-event", G_CALLBACK(on_window_state), p);
        g_signal_connect(peer->im, "commit", G_CALLBACK(on_commit), p);
        gtk_widget_realize(peer->window);
        gtk_im_context_set_client_window(peer->im, gtk_widget_get_window(peer->window));
        place(*peer);
        if (ex & WS_EX_ACCEPTFILES_BIT) {
            gdk_detail::set_drop_target(peer->area, hwnd, true);
        }
        peers_[hwnd.value] = std::move(peer);
    }

    std::unique_ptr<WebView> create_web_view(::win::HWND top) override {
        Peer* p = find(top);
        if (!p) {
            return nullptr;
        }
        return gdk_detail::make_web_view(p->overlay, [this](::win::HWND other) -> GtkWidget* {
            Peer* q = find(other);
            return q ? q->overlay : nullptr;
        });
    }

    void clipboard_claimed() override { gdk_detail::claim_clipboard(); }

    bool clipboard_fetch(const std::string& target, std::vector<std::uint8_t>& bytes) override {
        return gdk_detail::fetch_clipboard(target, bytes);
    }

    void accept_drops(::win::HWND top, bool accept) override {
        if (Peer* p = find(top)) {
            gdk_detail::set_drop_target(p->area, top, accept);
        }
    }

    bool run_file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer) override {
        if (file_responder_) {
            return file_responder_(request, answer);
        }
        Peer* pane = request.pane ? find(request.pane) : nullptr;
        const ShownWhileHeld held(pane ? request.pane : ::win::HWND());
        const bool chosen = gdk_detail::run_file_chooser(
            request, answer, owner_window(request.owner), pane ? pane->area : nullptr);
        return chosen;
    }

    bool run_print_dialog(const PrintDialogRequest& request, PrintDialogAnswer& answer) override {
        Peer* tab = request.custom_tab ? find(request.custom_tab) : nullptr;
        const ShownWhileHeld held(tab ? request.custom_tab : ::win::HWND());
        const bool confirmed = gdk_detail::run_print_dialog(
            request, answer, owner_window(request.owner), tab ? tab->area : nullptr);
        return confirmed;
    }

    bool present_layered(::win::HWND hwnd) override {
        Peer* p = find(hwnd);
        if (!p) {
            return false;
        }
        GdkScreen* screen = gtk_widget_get_screen(p->window);
        GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
        if (!rgba || !gdk_screen_is_composited(screen)) {
            return false;
        }
        if (!p->layered) {
            // The visual is fixed when the native window is made: make it again with alpha.
            const bool shown = gtk_widget_get_visible(p->window);
            if (shown) {
                ungrab(*p);
                gtk_widget_hide(p->window);
            }
            gtk_im_context_set_client_window(p->im, nullptr);
            gtk_widget_unrealize(p->window);
            gtk_widget_set_visual(p->window, rgba);
            gtk_widget_set_app_paintable(p->window, TRUE);
            gtk_widget_realize(p->window);
            gtk_im_context_set_client_window(p->im, gtk_widget_get_window(p->window));
            p->layered = true;
            tell_owner(*p);
            place(*p);
            if (shown) {
                show_peer(hwnd, true);
            }
        }
        gtk_widget_queue_draw(p->area);
        return true;
    }

    void destroy_peer(::win::HWND hwnd) override {
        forget_layered_picture(hwnd);
        auto it = peers_.find(hwnd.value);
        if (it != peers_.end()) {
            destroy(*it->second);
            peers_.erase(it);
        }
    }

    void show_peer(::win::HWND hwnd, bool visible) override {
        if (Peer* p = find(hwnd)) {
            if (visible && p->popup) {
                place(*p);
                gtk_widget_show_all(p->window);
                if (p->grabs && !p->grabbed) {
                    GdkWindow* w = gtk_widget_get_window(p->window);
                    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(w));
                    p->grabbed = gdk_seat_grab(seat, w, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE,
                                               nullptr, nullptr, nullptr, nullptr) ==
                                 GDK_GRAB_SUCCESS;
                }
            } else if (visible) {
                place(*p);
                gtk_widget_show_all(p->window);
                // Without a window manager nobody else gives the new window the keyboard.
                gdk_window_focus(gtk_widget_get_window(p->window), GDK_CURRENT_TIME);
                gtk_widget_grab_focus(p->area);
                gtk_im_context_focus_in(p->im);
            } else {
                ungrab(*p);
                gtk_widget_hide(p->window);
            }
        }
    }

    void move_peer(::win::HWND hwnd, const ::win::RECT&) override {
        Peer* p = find(hwnd);
        if (p && !p->following) {
            place(*p);
        }
    }

    // The layer has already sized the window to the work area; the window manager is told too, so
    // its decorations and its own restore follow.
    void maximize_peer(::win::HWND hwnd, bool maximized) override {
        Peer* p = find(hwnd);
        if (!p || p->from_manager) {
            return;
        }
        if (maximized) {
            gtk_window_maximize(GTK_WINDOW(p->window));
        } else {
            gtk_window_unmaximize(GTK_WINDOW(p->window));
        }
    }

    void set_peer_title(::win::HWND hwnd, const std::wstring& title) override {
        if (Peer* p = find(hwnd)) {
            gtk_window_set_title(GTK_WINDOW(p->window), tarnix::res::to_utf8(title).c_str());
        }
    }

    // Transient for its owner and typed a dialog, the window manager keeps it above the owner;
    // the modal state is only the manager's hint, as GTK's own modality would also hold back the
    // input of the dialog's drop-down lists.
    void set_peer_owner(::win::HWND hwnd, const PeerOwner& owner) override {
        if (Peer* p = find(hwnd); p && !p->popup) {
            p->owner = owner;
            tell_owner(*p);
        }
    }

    void present(::win::HWND hwnd, const ::win::RECT& dirty) override {
        if (Peer* p = find(hwnd)) {
            gtk_widget_queue_draw_area(p->area, dirty.left, dirty.top, dirty.right - dirty.left,
                                       dirty.bottom - dirty.top);
        }
    }

    std::vector<Monitor> monitors() const override {
        std::vector<Monitor> out;
        GdkDisplay* display = gdk_display_get_default();
        int n = display ? gdk_display_get_n_monitors(display) : 0;
        for (int i = 0; i < n; ++i) {
            GdkMonitor* m = gdk_display_get_monitor(display, i);
            GdkRectangle g;
            GdkRectangle w;
            gdk_monitor_get_geometry(m, &g);
            gdk_monitor_get_workarea(m, &w);
            Monitor mon;
            mon.rect = {g.x, g.y, g.x + g.width, g.y + g.height};
            mon.work = {w.x, w.y, w.x + w.width, w.y + w.height};
            mon.primary = gdk_monitor_is_primary(m) || (i == 0 && n == 1);
            out.push_back(mon);
        }
        return out.empty() ? Backend::monitors() : out;
    }

    std::optional<std::size_t> monitor_of(::win::HWND top) const override {
        const auto it = peers_.find(top.value);
        GdkWindow* window =
            it != peers_.end() ? gtk_widget_get_window(it->second->window) : nullptr;
        GdkDisplay* display = window ? gdk_window_get_display(window) : nullptr;
        GdkMonitor* shown = display ? gdk_display_get_monitor_at_window(display, window) : nullptr;
        const int n = display ? gdk_display_get_n_monitors(display) : 0;
        for (int i = 0; shown && i < n; ++i) {
            if (gdk_display_get_monitor(display, i) == shown) {
                return static_cast<std::size_t>(i);
            }
        }
        return std::nullopt;
    }

    WaitResult wait(std::optional<std::uint64_t> deadline_ms) override {
        if (std::this_thread::get_id() != gtk_thread_) {
            return wait_for_work_until(deadline_ms);
        }
        if (thread_has_work()) {
            return WaitResult::Ready;
        }
        if (idle_) {
            // GTK's ready events first: the idle handler's step sees what the screen has.
            for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
            }
            if (thread_has_work() || idle_()) {
                return WaitResult::Ready;
            }
            // A handler with nothing to do yet (a wait step, a job's progress window) is
            // asked again soon, whether or not anything arrives.
            const std::uint64_t soon = clock().now_ms() + kIdleRetryMs;
            deadline_ms = deadline_ms ? std::min(*deadline_ms, soon) : soon;
        }
        guint timer = 0;
        bool fired = false;
        if (deadline_ms && !clock().is_manual()) {
            std::uint64_t now = clock().now_ms();
            guint ms = *deadline_ms > now ? static_cast<guint>(*deadline_ms - now) : 0;
            timer = g_timeout_add(ms, on_timeout, &fired);
        }
        g_main_context_iteration(nullptr, TRUE);
        if (timer && !fired) {
            g_source_remove(timer);
        }
        return thread_has_work() ? WaitResult::Ready : WaitResult::Timeout;
    }

    void set_cursor(::win::HWND hwnd, int standard_cursor,
                    const CursorPicture* picture) override {
        Peer* p = find(hwnd);
        GdkWindow* window = p ? gtk_widget_get_window(p->area) : nullptr;
        if (!window) {
            return;
        }
        if (picture && picture->surface) {
            GdkCursor* cursor = gdk_cursor_new_from_surface(
                gdk_window_get_display(window), picture->surface, picture->hot_x, picture->hot_y);
            gdk_window_set_cursor(window, cursor);
            if (cursor) {
                g_object_unref(cursor);
            }
            return;
        }
        struct Name {
            int id;
            const char* name;
        };
        static const Name names[] = {
            {32512, "default"},     {32513, "text"},        {32514, "wait"},
            {32515, "crosshair"},   {32642, "nwse-resize"}, {32643, "nesw-resize"},
            {32644, "ew-resize"},   {32645, "ns-resize"},   {32646, "move"},
            {32648, "not-allowed"}, {32649, "pointer"},
        };
        const char* name = "default";
        for (const auto& n : names) {
            if (n.id == standard_cursor) {
                name = n.name;
            }
        }
        GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(window), name);
        gdk_window_set_cursor(window, cursor);
        if (cursor) {
            g_object_unref(cursor);
        }
    }

    void beep(unsigned) override {
        if (GdkDisplay* display = gdk_display_get_default()) {
            gdk_display_beep(display);
        }
    }

    void wake() override { g_main_context_wakeup(nullptr); }

    void poll() override {
        if (std::this_thread::get_id() != gtk_thread_) {
            return;
        }
        // Bounded, so a flood of events cannot keep PeekMessage from answering.
        for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }

    cairo_surface_t* shown_picture(::win::HWND hwnd) override {
        Peer* p = find(hwnd);
        GdkWindow* window = p ? gtk_widget_get_window(p->window) : nullptr;
        Display* d = x_display();
        if (!window || !d) {
            return nullptr;
        }
        settle(window, d);
        const ::win::RECT shown = peer_area(hwnd);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(d, GDK_WINDOW_XID(window), &attributes)) {
            return nullptr;
        }
        // The window manager may have kept the window smaller than asked: the picture is what
        // there is, and a size that differs tells the caller.
        const int width = std::max(1, std::min<int>(shown.right, attributes.width));
        const int height = std::max(1, std::min<int>(shown.bottom, attributes.height));
        GdkDisplay* gdk = gdk_window_get_display(window);
        gdk_x11_display_error_trap_push(gdk);
        XImage* image =
            attributes.map_state == IsViewable
                ? XGetImage(d, GDK_WINDOW_XID(window), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap)
                : nullptr;
        gdk_x11_display_error_trap_pop_ignored(gdk);
        if (!image) {
            return nullptr;
        }
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_surface_flush(out);
        unsigned char* data = cairo_image_surface_get_data(out);
        const int stride = cairo_image_surface_get_stride(out);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                row[x] = (channel(pixel, image->red_mask) << 16) |
                         (channel(pixel, image->green_mask) << 8) |
                         channel(pixel, image->blue_mask);
            }
        }
        XDestroyImage(image);
        cairo_surface_mark_dirty(out);
        return out;
    }

private:
    static constexpr std::uint64_t kIdleRetryMs = 10;

    // An 8-bit channel of a true-colour pixel under its mask.
    static std::uint32_t channel(unsigned long pixel, unsigned long mask) {
        if (!mask) {
            return 0;
        }
        int shift = 0;
        while (!((mask >> shift) & 1)) {
            ++shift;
        }
        const unsigned long max = mask >> shift;
        return static_cast<std::uint32_t>((((pixel & mask) >> shift) * 255 + max / 2) / max);
    }

    // Until the window is mapped (a window manager maps in its own time) and GTK has had
    // nothing to do for a few frames, so what was presented has reached the server.
    static void settle(GdkWindow* window, Display* d) {
        using Steady = std::chrono::steady_clock;
        const auto end = Steady::now() + std::chrono::seconds(5);
        const auto frame = std::chrono::milliseconds(16);
        while (!gdk_window_is_viewable(window) && Steady::now() < end) {
            for (int i = 0; i < 256 && g_main_context_iteration(nullptr, FALSE); ++i) {
            }
            std::this_thread::sleep_for(frame);
        }
        for (int quiet = 0; quiet < 3 && Steady::now() < end;) {
            bool busy = false;
            for (int i = 0; i < 256 && g_main_context_iteration(nullptr, FALSE); ++i) {
                busy = true;
            }
            XSync(d, False);
            quiet = busy ? 0 : quiet + 1;
            std::this_thread::sleep_for(frame);
        }
    }

    static gboolean on_timeout(gpointer data) {
        *static_cast<bool*>(data) = true;
        return G_SOURCE_REMOVE;
    }

    Peer* find(::win::HWND hwnd) {
        auto it = peers_.find(hwnd.value);
        return it == peers_.end() ? nullptr : it->second.get();
    }

    // The GtkWindow shows the client area and the window's scroll bars beside it; the frame
    // around them is the window manager's.
    void place(Peer& p) {
        ::win::RECT shown = peer_area(p.hwnd);
        ::win::POINT origin{0, 0};
        ::win::ClientToScreen(p.hwnd, &origin);
        gtk_widget_set_size_request(p.area, std::max<::win::LONG>(1, shown.right),
                                    std::max<::win::LONG>(1, shown.bottom));
        gtk_window_resize(GTK_WINDOW(p.window), std::max<::win::LONG>(1, shown.right),
                          std::max<::win::LONG>(1, shown.bottom));
        gtk_window_move(GTK_WINDOW(p.window), origin.x, origin.y);
    }

    // The native window a chooser stays above: the top-level of the window that asked for it.
    GtkWindow* owner_window(::win::HWND owner) {
        Peer* p = owner ? find(::win::GetAncestor(owner, ::win::GA_ROOT)) : nullptr;
        return p && !p->popup ? GTK_WINDOW(p->window) : nullptr;
    }

    void tell_owner(Peer& p) {
        Peer* owner = p.owner.owner ? find(p.owner.owner) : nullptr;
        gtk_window_set_transient_for(GTK_WINDOW(p.window),
                                     owner && !owner->popup ? GTK_WINDOW(owner->window) : nullptr);
        gtk_window_set_type_hint(GTK_WINDOW(p.window), p.owner.dialog
                                                           ? GDK_WINDOW_TYPE_HINT_DIALOG
                                                           : GDK_WINDOW_TYPE_HINT_NORMAL);
        if (GdkWindow* w = gtk_widget_get_window(p.window)) {
            gdk_window_set_modal_hint(w, p.owner.modal);
        }
    }

    static void ungrab(Peer& p) {
        if (p.grabbed && p.window) {
            GdkWindow* w = gtk_widget_get_window(p.window);
            gdk_seat_ungrab(gdk_display_get_default_seat(gdk_window_get_display(w)));
        }
        p.grabbed = false;
    }

    static void destroy(Peer& p) {
        ungrab(p);
        if (p.im) {
            g_object_unref(p.im);
            p.im = nullptr;
        }
        if (p.window) {
            gtk_widget_destroy(p.window);
            p.window = nullptr;
        }
    }

    std::map<std::uint64_t, std::unique_ptr<Peer>> peers_;
    std::function<bool()> idle_;
    std::thread::id gtk_thread_ = std::this_thread::get_id();
};

Display* x_display() {
    GdkDisplay* d = gdk_display_get_default();
    return d && GDK_IS_X11_DISPLAY(d) ? gdk_x11_display_get_xdisplay(d) : nullptr;
}

bool x_warp(::win::HWND top, ::win::POINT point) {
    Display* d = x_display();
    if (!d) {
        return false;
    }
    ::win::ClientToScreen(top, &point);
    XTestFakeMotionEvent(d, -1, point.x, point.y, CurrentTime);
    XFlush(d);
    return true;
}

}  // namespace

std::unique_ptr<Backend> create_gdk_backend(std::string* error, std::function<bool()> idle) {
    // GDK keeps its own copy and drops an earlier one unfreed: once per process.
    static std::once_flag x11_only;
    std::call_once(x11_only, [] { gdk_set_allowed_backends("x11"); });
    if (!gtk_init_check(nullptr, nullptr)) {
        if (error) {
            *error = "cannot open an X display";
        }
        return nullptr;
    }
    auto backend = std::make_unique<GdkBackend>(std::move(idle));
    gdk_detail::watch_clipboard();
    return backend;
}

bool x_move_pointer(::win::HWND top, ::win::POINT point) {
    return x_warp(top, point);
}

bool x_click(::win::HWND top, ::win::POINT point, int button) {
    if (!x_warp(top, point)) {
        return false;
    }
    Display* d = x_display();
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(d);
    return true;
}

bool x_button(::win::HWND top, ::win::POINT point, int button, bool down) {
    if (!x_warp(top, point)) {
        return false;
    }
    Display* d = x_display();
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XFlush(d);
    return true;
}

bool x_read_pixel(::win::POINT screen, unsigned* rgb) {
    Display* d = x_display();
    if (!d || !rgb) {
        return false;
    }
    XImage* image = XGetImage(d, DefaultRootWindow(d), screen.x, screen.y, 1, 1, AllPlanes,
                              ZPixmap);
    if (!image) {
        return false;
    }
    XColor colour;
    colour.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &colour);
    *rgb = ((colour.red >> 8) << 16) | ((colour.green >> 8) << 8) | (colour.blue >> 8);
    return true;
}

bool x_key_state(unsigned keysym, bool down) {
    Display* d = x_display();
    const KeyCode code = d ? XKeysymToKeycode(d, keysym) : 0;
    if (!code) {
        return false;
    }
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    XSync(d, False);
    return true;
}

bool x_key(unsigned keysym, bool shift) {
    Display* d = x_display();
    if (!d) {
        return false;
    }
    KeyCode code = XKeysymToKeycode(d, keysym);
    KeyCode shift_code = XKeysymToKeycode(d, XK_Shift_L);
    if (!code) {
        return false;
    }
    if (shift) {
        XTestFakeKeyEvent(d, shift_code, True, CurrentTime);
    }
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift) {
        XTestFakeKeyEvent(d, shift_code, False, CurrentTime);
    }
    XFlush(d);
    return true;
}

}  // namespace tarnix::platform
