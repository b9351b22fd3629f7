// Activation, focus, capture, the key-state table and the routing of injected input.
#include "platform/win/input.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "platform/win/clock.h"
#include "platform/win/detail/state.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

// How far the pointer may move between the clicks of a double click.
constexpr int kDoubleClickSlop = 4;

bool top_level_disabled(HWND hwnd) {
    Lock lock(state().mutex);
    for (Window* w = find(hwnd); w; w = w->parent ? find(w->parent) : nullptr) {
        if (w->style & WS_DISABLED) {
            return true;
        }
    }
    return false;
}

}  // namespace

void activate(HWND hwnd, bool mouse) {
    auto q = current_queue();
    HWND target = nullptr;
    {
        Lock lock(state().mutex);
        target = top_level_of(hwnd);
        Window* w = find(target);
        if (!w || w->queue != q) {
            return;
        }
    }
    if (q->active == target) {
        return;
    }
    CBTACTIVATESTRUCT cbt{mouse ? TRUE : FALSE, q->active};
    bool called = false;
    if (call_hooks(WH_CBT, HCBT_ACTIVATE, static_cast<WPARAM>(target.value),
                   reinterpret_cast<LPARAM>(&cbt), &called) != 0) {
        return;
    }
    HWND previous = q->active;
    if (previous && IsWindow(previous)) {
        SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, handle_param(target));
        if (q->focus && (q->focus == previous || IsChild(previous, q->focus))) {
            HWND old = q->focus;
            q->focus = nullptr;
            SendMessageW(old, WM_KILLFOCUS, 0, 0);
        }
    }
    {
        Lock lock(state().mutex);
        auto& list = state().top_levels;
        list.erase(std::remove(list.begin(), list.end(), target), list.end());
        list.insert(list.begin(), target);
    }
    q->active = target;
    SendMessageW(target, WM_ACTIVATE, mouse ? WA_CLICKACTIVE : WA_ACTIVE, handle_param(previous));
}

}  // namespace tarnix::platform::win_detail

namespace win {

using namespace tarnix::platform::win_detail;

HWND SetFocus(HWND hwnd) {
    auto q = current_queue();
    HWND previous = q->focus;
    if (hwnd) {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w || w->queue != q || w->is_message_root) {
            set_last_error(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    if (hwnd == previous) {
        return previous;
    }
    bool called = false;
    if (call_hooks(WH_CBT, HCBT_SETFOCUS, static_cast<WPARAM>(hwnd.value), handle_param(previous),
                   &called) != 0) {
        return nullptr;
    }
    if (hwnd) {
        HWND top = nullptr;
        {
            Lock lock(state().mutex);
            top = top_level_of(hwnd);
        }
        if (q->active != top) {
            activate(top, false);
            if (q->focus == hwnd) {
                return previous;
            }
            previous = q->focus;
        }
    }
    q->focus = hwnd;
    if (previous && IsWindow(previous)) {
        SendMessageW(previous, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.value), 0);
    }
    if (hwnd && q->focus == hwnd) {
        SendMessageW(hwnd, WM_SETFOCUS, static_cast<WPARAM>(previous.value), 0);
    }
    return previous;
}

HWND GetFocus() {
    return current_queue()->focus;
}

HWND SetActiveWindow(HWND hwnd) {
    auto q = current_queue();
    HWND previous = q->active;
    if (!IsWindow(hwnd)) {
        return nullptr;
    }
    activate(hwnd, false);
    return previous;
}

HWND GetActiveWindow() {
    return current_queue()->active;
}
BOOL SetForegroundWindow(HWND hwnd) {
    return SetActiveWindow(hwnd) || GetActiveWindow() == hwnd;
}
HWND GetForegroundWindow() {
    return GetActiveWindow();
}

HWND SetCapture(HWND hwnd) {
    auto q = current_queue();
    HWND previous = q->capture;
    if (!IsWindow(hwnd)) {
        return nullptr;
    }
    q->capture = hwnd;
    if (previous && previous != hwnd) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, handle_param(hwnd));
    }
    return previous;
}

BOOL ReleaseCapture() {
    auto q = current_queue();
    HWND previous = q->capture;
    q->capture = nullptr;
    if (previous) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    return current_queue()->capture;
}

short GetKeyState(int virtual_key) {
    if (virtual_key < 0 || virtual_key > 255) {
        return 0;
    }
    auto q = current_queue();
    short v = q->key_down[virtual_key] ? static_cast<short>(0x8000) : 0;
    return static_cast<short>(v | (q->key_toggled[virtual_key] ? 1 : 0));
}

short GetAsyncKeyState(int virtual_key) {
    return GetKeyState(virtual_key);
}

BOOL GetCursorPos(POINT* point) {
    if (!point) {
        return FALSE;
    }
    *point = current_queue()->cursor;
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (!track) {
        return FALSE;
    }
    auto q = current_queue();
    Lock lock(state().mutex);
    Window* w = find(track->hwndTrack);
    if (!w) {
        return FALSE;
    }
    if (track->dwFlags & TME_CANCEL) {
        w->tracking_leave = false;
        return TRUE;
    }
    if (track->dwFlags & TME_LEAVE) {
        if (q->mouse_window != track->hwndTrack) {
            PostMessageW(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
        } else {
            w->tracking_leave = true;
        }
    }
    return TRUE;
}

}  // namespace win

namespace tarnix::platform {

using namespace ::win;
using namespace win_detail;

namespace {

WPARAM key_flags(const ThreadQueue& q) {
    WPARAM f = 0;
    if (q.key_down_async[VK_LBUTTON]) {
        f |= MK_LBUTTON;
    }
    if (q.key_down_async[VK_RBUTTON]) {
        f |= MK_RBUTTON;
    }
    if (q.key_down_async[VK_MBUTTON]) {
        f |= MK_MBUTTON;
    }
    if (q.key_down_async[VK_SHIFT]) {
        f |= MK_SHIFT;
    }
    if (q.key_down_async[VK_CONTROL]) {
        f |= MK_CONTROL;
    }
    return f;
}

// A group box only frames its siblings: a click on the controls inside it must reach them,
// whichever of them lies higher.
bool passes_hits_through(const Window& w) {
    return w.cls && wcscasecmp(w.cls->name.c_str(), L"Button") == 0 &&
           (w.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The window under a point of the top-level's client area; disabled windows are found too,
// so that they swallow the input.
HWND hit_test(HWND top, POINT screen) {
    Lock lock(state().mutex);
    HWND found = top;
    for (;;) {
        Window* fw = find(found);
        if (!fw) {
            return nullptr;
        }
        POINT o = client_origin_on_screen(*fw);
        HWND next = nullptr;
        int x = screen.x - o.x;
        int y = screen.y - o.y;
        // The window's own bars lie over any child reaching into their strip.
        RECT client = client_rect_in_window(*fw);
        if ((has_window_bar(*fw, 0) || has_window_bar(*fw, 1)) &&
            (x >= client.right || y >= client.bottom)) {
            return found;
        }
        for (HWND c : fw->children) {
            Window* cw = find(c);
            if (cw && (cw->style & WS_VISIBLE) && x >= cw->rect.left && x < cw->rect.right &&
                y >= cw->rect.top && y < cw->rect.bottom && !passes_hits_through(*cw)) {
                next = c;
                break;
            }
        }
        if (!next) {
            return found;
        }
        found = next;
    }
}

POINT to_screen(HWND top, POINT client) {
    ClientToScreen(top, &client);
    return client;
}

LPARAM client_lparam(HWND hwnd, POINT screen) {
    ScreenToClient(hwnd, &screen);
    return MAKELPARAM(screen.x, screen.y);
}

void queue_input(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    std::shared_ptr<ThreadQueue> q;
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return;
        }
        q = w->queue;
    }
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wparam;
    m.lParam = lparam;
    m.time = static_cast<DWORD>(clock().now_ms());
    m.pt = current_queue()->cursor;
    post_to_queue(q, m, true);
}

void leave_mouse_window(ThreadQueue& q, HWND now) {
    if (q.mouse_window == now) {
        return;
    }
    HWND old = q.mouse_window;
    q.mouse_window = now;
    bool tracking = false;
    {
        Lock lock(state().mutex);
        if (Window* w = find(old)) {
            tracking = w->tracking_leave;
            w->tracking_leave = false;
        }
    }
    if (tracking) {
        PostMessageW(old, WM_MOUSELEAVE, 0, 0);
    }
}

HWND route_mouse(HWND top, POINT client, UINT message) {
    auto q = current_queue();
    POINT screen = to_screen(top, client);
    q->cursor = screen;
    HWND target = q->capture ? q->capture : hit_test(top, screen);
    if (!target) {
        return nullptr;
    }
    if (!q->capture) {
        leave_mouse_window(*q, target);
    }
    if (!q->capture && top_level_disabled(target)) {
        return nullptr;
    }
    SendMessageW(target, WM_SETCURSOR, static_cast<WPARAM>(target.value),
                 MAKELPARAM(HTCLIENT, static_cast<int>(message)));
    return target;
}

}  // namespace

void inject_mouse_move(HWND top, POINT point) {
    HWND target = route_mouse(top, point, WM_MOUSEMOVE);
    if (target) {
        auto q = current_queue();
        LPARAM at = client_lparam(target, q->cursor);
        if (window_bar_mouse(target, WM_MOUSEMOVE, POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)})) {
            return;
        }
        queue_input(target, WM_MOUSEMOVE, key_flags(*q), at);
    }
}

void inject_mouse_button(HWND top, POINT point, MouseButton button, bool down) {
    auto q = current_queue();
    int vk = button == MouseButton::Left ? VK_LBUTTON
                                         : (button == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON);
    q->key_down_async[vk] = down ? 1 : 0;
    UINT base = button == MouseButton::Left
                    ? WM_LBUTTONDOWN
                    : (button == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN);
    HWND target = route_mouse(top, point, down ? base : base + 1);
    if (!target) {
        return;
    }
    UINT message = down ? base : base + 1;
    if (down) {
        HWND target_top = nullptr;
        bool dblclks = false;
        {
            Lock lock(state().mutex);
            target_top = top_level_of(target);
            Window* w = find(target);
            dblclks = w && (w->cls->style & CS_DBLCLKS);
        }
        if (q->active != target_top) {
            LRESULT ma =
                SendMessageW(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(target_top.value),
                             MAKELPARAM(HTCLIENT, static_cast<int>(base)));
            if (ma != MA_NOACTIVATE) {
                activate(target_top, true);
            }
        }
        std::uint64_t now = clock().now_ms();
        POINT at = q->cursor;
        if (dblclks && q->last_click_window == target && q->last_click_message == base &&
            now - q->last_click_time <= GetDoubleClickTime() &&
            std::abs(at.x - q->last_click_point.x) <= kDoubleClickSlop &&
            std::abs(at.y - q->last_click_point.y) <= kDoubleClickSlop) {
            message = base + 2;
            q->last_click_window = nullptr;
        } else {
            q->last_click_window = target;
            q->last_click_message = base;
            q->last_click_time = now;
            q->last_click_point = at;
        }
    }
    LPARAM at = client_lparam(target, q->cursor);
    if (button == MouseButton::Left &&
        window_bar_mouse(target, message, POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)})) {
        return;
    }
    queue_input(target, message, key_flags(*q), at);
}

void inject_mouse_wheel(HWND top, POINT point, int delta) {
    auto q = current_queue();
    q->cursor = to_screen(top, point);
    HWND target = q->focus ? q->focus : q->active;
    if (!target || top_level_disabled(target)) {
        return;
    }
    queue_input(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(key_flags(*q)), delta),
                MAKELPARAM(q->cursor.x, q->cursor.y));
}

void inject_mouse_leave(HWND top) {
    auto q = current_queue();
    leave_mouse_window(*q, nullptr);
}

void note_key_held(int virtual_key) {
    if (virtual_key <= 0 || virtual_key > 255) {
        return;
    }
    auto q = current_queue();
    q->key_down_async[virtual_key] = 1;
    q->key_down[virtual_key] = 1;
}

void inject_key(int virtual_key, bool down, const std::wstring& chars) {
    if (virtual_key <= 0 || virtual_key > 255) {
        return;
    }
    auto q = current_queue();
    bool was_down = q->key_down_async[virtual_key] != 0;
    q->key_down_async[virtual_key] = down ? 1 : 0;
    HWND target = q->focus ? q->focus : q->active;
    if (!target || top_level_disabled(target)) {
        // Nobody gets the key, but its state still changes.
        if (down && !q->key_down[virtual_key]) {
            q->key_toggled[virtual_key] ^= 1;
        }
        q->key_down[virtual_key] = down ? 1 : 0;
        return;
    }
    if (down && post_hot_key(*q, virtual_key, was_down)) {
        return;
    }
    bool alt = q->key_down_async[VK_MENU] != 0;
    bool sys = (alt && !q->key_down_async[VK_CONTROL]) || virtual_key == VK_MENU;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    unsigned seq = 0;
    if (down) {
        seq = (++q->key_seq) & 0xff;
        q->key_chars[seq] = chars;
    }
    LPARAM lparam = 1 | (static_cast<LPARAM>(seq) << 16);
    if (!down) {
        lparam |= static_cast<LPARAM>(0xC0000000u);
    } else if (was_down) {
        lparam |= static_cast<LPARAM>(0x40000000);
    }
    if (sys) {
        lparam |= static_cast<LPARAM>(0x20000000);
    }
    queue_input(target, message, static_cast<WPARAM>(virtual_key), lparam);
}

void inject_text(const std::wstring& text) {
    auto q = current_queue();
    HWND target = q->focus ? q->focus : q->active;
    if (!target || top_level_disabled(target)) {
        return;
    }
    for (wchar_t c : text) {
        queue_input(target, WM_CHAR, static_cast<WPARAM>(c), 1);
    }
}

void reset_input_state() {
    auto q = current_queue();
    q->key_down.fill(0);
    q->key_down_async.fill(0);
    q->key_toggled.fill(0);
    q->capture = nullptr;
    q->mouse_window = nullptr;
    q->last_click_window = nullptr;
    q->cursor = POINT{};
}

int virtual_key_from_keysym(unsigned keysym) {
    // Latin letters and digits map to their upper-case character codes.
    if (keysym >= 'a' && keysym <= 'z') {
        return static_cast<int>(keysym - 'a' + 'A');
    }
    if ((keysym >= 'A' && keysym <= 'Z') || (keysym >= '0' && keysym <= '9')) {
        return static_cast<int>(keysym);
    }
    if (keysym >= 0xffbe && keysym <= 0xffd5) {  // F1..F24
        return VK_F1 + static_cast<int>(keysym - 0xffbe);
    }
    if (keysym >= 0xffb0 && keysym <= 0xffb9) {  // keypad digits
        return VK_NUMPAD0 + static_cast<int>(keysym - 0xffb0);
    }
    struct Pair {
        unsigned keysym;
        int vk;
    };
    static const Pair table[] = {
        {0xff08, VK_BACK},       {0xff09, VK_TAB},       {0xfe20, VK_TAB},
        {0xff0d, VK_RETURN},     {0xff8d, VK_RETURN},    {0xff13, VK_PAUSE},
        {0xffe5, VK_CAPITAL},    {0xff1b, VK_ESCAPE},    {0x0020, VK_SPACE},
        {0xff55, VK_PRIOR},      {0xff56, VK_NEXT},      {0xff57, VK_END},
        {0xff50, VK_HOME},       {0xff51, VK_LEFT},      {0xff52, VK_UP},
        {0xff53, VK_RIGHT},      {0xff54, VK_DOWN},      {0xff63, VK_INSERT},
        {0xffff, VK_DELETE},     {0xff9f, VK_DELETE},    {0xffe1, VK_SHIFT},
        {0xffe2, VK_SHIFT},      {0xffe3, VK_CONTROL},   {0xffe4, VK_CONTROL},
        {0xffe9, VK_MENU},       {0xffea, VK_MENU},      {0xfe03, VK_MENU},
        {0xffaa, VK_MULTIPLY},   {0xffab, VK_ADD},       {0xffad, VK_SUBTRACT},
        {0xffae, VK_DECIMAL},    {0xffaf, VK_DIVIDE},    {0x003b, VK_OEM_1},
        {0x003d, VK_OEM_PLUS},   {0x002c, VK_OEM_COMMA}, {0x002d, VK_OEM_MINUS},
        {0x002e, VK_OEM_PERIOD}, {0x002f, VK_OEM_2},
    };
    for (const auto& p : table) {
        if (p.keysym == keysym) {
            return p.vk;
        }
    }
    return 0;
}

}  // namespace tarnix::platform
