// Internal state of the windowing layer: the window and class tables and the per-thread queues.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/handle_table.h"
#include "platform/win/window.h"

typedef struct _cairo_surface cairo_surface_t;

namespace tarnix::platform::win_detail {

using namespace ::win;

struct WindowClass {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wnd_extra = 0;
    HINSTANCE instance = nullptr;
    HBRUSH background;
    HCURSOR cursor;
    HICON icon;
    bool system = false;
};

struct ThreadQueue;

// Extra state of windows made by the dialog manager.
struct DialogState {
    DLGPROC proc = nullptr;
    LRESULT msg_result = 0;
    LONG_PTR user = 0;
    bool ended = false;
    INT_PTR result = 0;
    int default_id = IDOK;
    HWND saved_focus = nullptr;
    int base_cx = 0;
    int base_cy = 0;
    HFONT font;
    bool owns_font = false;
    bool modal = false;
    HWND disabled_owner;
};

// Extra state of a built-in control beyond its check state (an edit box's model, a list).
struct ControlData {
    virtual ~ControlData() = default;
};

struct Window {
    HWND self = nullptr;
    std::shared_ptr<WindowClass> cls;
    DWORD style = 0;
    DWORD ex_style = 0;
    LONG_PTR id = 0;
    HWND parent = nullptr;  // null for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // z-order, topmost first
    RECT rect;                   // relative to the parent's client area; screen for top-levels
    RECT normal_rect;            // the restored rectangle while maximized
    bool maximized = false;
    std::wstring text;
    std::wstring font_face;
    int font_points = 0;
    LONG_PTR user_data = 0;
    LONG_PTR font = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    std::vector<unsigned char> extra;
    std::unique_ptr<DialogState> dialog;
    std::shared_ptr<ThreadQueue> queue;
    bool destroying = false;
    bool created = false;
    // Update region kept as its bounding box, in client coordinates.
    bool has_update = false;
    bool update_erase = false;
    RECT update;
    cairo_surface_t* surface = nullptr;  // backing surface of a top-level's client area
    bool peer = false;
    bool tracking_leave = false;
    bool is_message_root = false;
    // State of the built-in controls: check and push state, and an edit box's selection.
    unsigned control_state = 0;
    std::size_t sel_start = 0;
    std::size_t sel_end = 0;
    std::shared_ptr<ControlData> control;
};

struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<ThreadQueue> sender;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    std::uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

struct HotKey {
    HWND hwnd = nullptr;
    int id = 0;
    UINT modifiers = 0;
    UINT virtual_key = 0;
};

struct Hook {
    HHOOK handle = nullptr;
    int kind = 0;
    HOOKPROC proc = nullptr;
    std::shared_ptr<ThreadQueue> queue;
};

struct ThreadQueue {
    // Shared with other threads under mutex.
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quit = false;
    int quit_code = 0;
    std::thread::id thread;
    DWORD thread_id = 0;
    bool alive = true;

    // Owned by the queue's thread.
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND mouse_window = nullptr;
    HCURSOR cursor_shape;
    std::array<unsigned char, 256> key_down{};        // as of the last message taken
    std::array<unsigned char, 256> key_down_async{};  // as of the last input fed in
    std::array<unsigned char, 256> key_toggled{};
    std::array<std::wstring, 256> key_chars;
    unsigned key_seq = 0;
    std::vector<Timer> timers;
    std::vector<HHOOK> hooks;  // newest first
    std::vector<HotKey> hot_keys;
    DWORD message_time = 0;
    POINT cursor;
    int send_depth = 0;
    // Double-click detection.
    HWND last_click_window = nullptr;
    UINT last_click_message = 0;
    std::uint64_t last_click_time = 0;
    POINT last_click_point;
};

struct State {
    std::recursive_mutex mutex;
    HandleTable<Window> windows;
    HandleTable<Hook> hooks;
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::vector<HWND> top_levels;  // z-order, topmost first
    HWND message_root = nullptr;
    DWORD next_thread_id = 1;
};

State& state();
// What callers hold on state().mutex.
using Lock = std::lock_guard<std::recursive_mutex>;
std::shared_ptr<ThreadQueue> current_queue();
std::shared_ptr<ThreadQueue> queue_of_thread(DWORD thread_id);
void set_last_error(DWORD error);

inline std::uintptr_t raw(HWND h) {
    return h.value;
}
// Looks a window up; callers hold state().mutex while they use the result.
Window* find(HWND hwnd);
Window* find_class_window(HWND hwnd, const wchar_t* class_name);
std::shared_ptr<WindowClass> find_class(const std::wstring& name);
bool is_class(HWND hwnd, const wchar_t* class_name);
void register_system_classes();

// Geometry helpers (callers hold the mutex).
// Whether a window shows its own bar (SB_HORZ 0 or SB_VERT 1) beside its client area.
bool has_window_bar(const Window& w, int bar);
RECT client_insets(const Window& w);
RECT client_rect_in_window(const Window& w);
// The client area with the strips of its window bars (client coordinates); a top-level's
// surface and native peer have this size.
RECT client_and_bars_in_window(const Window& w);
POINT client_origin_on_screen(const Window& w);
HWND top_level_of(HWND hwnd);
bool visible_on_screen(HWND hwnd);

// Message helpers.
void post_to_queue(const std::shared_ptr<ThreadQueue>& queue, const MSG& msg, bool input);
void wake(const std::shared_ptr<ThreadQueue>& queue);
void wake_all_queues();
bool process_sent_messages(ThreadQueue& queue);
bool queue_has_work(ThreadQueue& queue);
LRESULT call_hooks(int kind, int code, WPARAM wparam, LPARAM lparam, bool* called);
void remove_timers_of(HWND hwnd);
void remove_hot_keys_of(HWND hwnd);
// The hot key a key press with the current modifiers matches; false when none.
bool post_hot_key(ThreadQueue& queue, int virtual_key, bool repeat);
// Destroys every accelerator table.
void destroy_accelerator_tables();
void forget_window_in_queue(HWND hwnd);

// Painting helpers.
bool find_paint_window(ThreadQueue& queue, HWND filter, HWND* out);
void invalidate(HWND hwnd, const RECT* rect, bool erase, bool children);
// Invalidates the children of w under `painted` (w's client coordinates), with erasing.
void repaint_children_under(Window& w, const RECT& painted);
void release_surface(Window& w);
void ensure_surface(Window& w);
// WM_PRINT's default: the client area (and with PRF_CHILDREN the children) painted anew and
// copied into dc.
void print_window(HWND hwnd, HDC dc, LPARAM flags);

// Activation (runs on the window's thread).
void activate(HWND hwnd, bool mouse);
void on_window_destroyed(ThreadQueue& queue, HWND hwnd);

// The dialog manager's procedure of dialog-class windows.
LRESULT dialog_class_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Built-in control classes.
LRESULT button_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT static_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT combo_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT combo_list_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT progress_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT scroll_bar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT trackbar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT up_down_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT tab_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT tooltip_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT list_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT tree_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT menu_popup_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT menu_bar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// SC_KEYMENU: the window's menu bar takes the keyboard (mnemonic 0) or opens the item with the
// mnemonic; false when there is no bar or no such item.
bool menu_bar_key(HWND window, wchar_t mnemonic);
// Ctrl+Tab in a dialog: switches its tab control's page; false when it has none.
bool tab_ctrl_tab(HWND dialog, bool back);
// Shows or hides the tooltips that watch a tool window, from the messages the tool receives.
void relay_to_tooltips(const MSG& msg);
// The scroll bars of WS_HSCROLL/WS_VSCROLL windows: painted after the window's own paint,
// and taking the pointer input that falls on them (answers whether it did).
void paint_window_bars(HWND hwnd);
bool window_bar_mouse(HWND hwnd, UINT message, POINT client);
// A drawing context for a window's client area and its scroll-bar strips (client coordinates).
HDC window_bars_dc(HWND hwnd);
void present_window_bars(HWND hwnd);

}  // namespace tarnix::platform::win_detail
