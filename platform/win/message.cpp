// Thread queues: sending, posting, the order of retrieval, dispatch, timers and hooks.
#include <algorithm>
#include <cwchar>
#include <optional>

#include "platform/win/backend.h"
#include "platform/win/clock.h"
#include "platform/win/detail/state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace tarnix::platform::win_detail {

namespace {

// The system never fires timers faster than this.
constexpr UINT kMinimumTimer = 10;
constexpr UINT kDoubleClickMs = 500;

bool in_range(UINT message, UINT min, UINT max) {
    if (min == 0 && max == 0) {
        return true;
    }
    return message >= min && message <= max;
}

bool matches_window(HWND msg_hwnd, HWND filter) {
    if (!filter) {
        return true;
    }
    if (filter == handle_cast<HWND>(static_cast<std::intptr_t>(-1))) {
        return msg_hwnd == nullptr;
    }
    return msg_hwnd == filter || IsChild(filter, msg_hwnd);
}

bool take_from(std::deque<MSG>& list, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (in_range(it->message, min, max) && matches_window(it->hwnd, filter)) {
            *out = *it;
            if (remove) {
                list.erase(it);
            }
            return true;
        }
    }
    return false;
}

struct WindowTarget {
    WNDPROC proc = nullptr;
    std::shared_ptr<ThreadQueue> queue;
};

WindowTarget target_of(HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w || w->is_message_root) {
        return {};
    }
    return {w->proc, w->queue};
}

std::optional<std::uint64_t> next_timer_due(ThreadQueue& q) {
    std::optional<std::uint64_t> due;
    for (const auto& t : q.timers) {
        if (!due || t.due < *due) {
            due = t.due;
        }
    }
    return due;
}

// GetKeyState answers for the message being handled, so the table moves as input is taken.
void note_key_state(ThreadQueue& q, const MSG& m) {
    auto set = [&](int vk, bool down) {
        if (down && !q.key_down[vk]) {
            q.key_toggled[vk] ^= 1;
        }
        q.key_down[vk] = down ? 1 : 0;
    };
    switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (m.wParam < 256) {
                set(static_cast<int>(m.wParam),
                    m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN);
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
            set(VK_LBUTTON, m.message != WM_LBUTTONUP);
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
            set(VK_RBUTTON, m.message != WM_RBUTTONUP);
            break;
        default:
            break;
    }
}

bool take_message(ThreadQueue& q, MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
    process_sent_messages(q);
    bool found = false;
    bool input = false;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        found = take_from(q.posted, msg, filter, min, max, remove);
        if (!found) {
            found = input = take_from(q.input, msg, filter, min, max, remove);
        }
        if (!found && q.quit) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(q.quit_code);
            if (remove) {
                q.quit = false;
            }
            found = true;
        }
    }
    if (!found && in_range(WM_PAINT, min, max)) {
        HWND hwnd = nullptr;
        if (find_paint_window(q, filter, &hwnd)) {
            *msg = MSG{};
            msg->hwnd = hwnd;
            msg->message = WM_PAINT;
            found = true;
        }
    }
    if (!found && in_range(WM_TIMER, min, max)) {
        std::uint64_t now = clock().now_ms();
        // Of the timers due, the one due earliest.
        Timer* earliest = nullptr;
        for (auto& t : q.timers) {
            if (t.due <= now && matches_window(t.hwnd, filter) &&
                (!earliest || t.due < earliest->due)) {
                earliest = &t;
            }
        }
        if (earliest) {
            *msg = MSG{};
            msg->hwnd = earliest->hwnd;
            msg->message = WM_TIMER;
            msg->wParam = earliest->id;
            msg->lParam = reinterpret_cast<LPARAM>(earliest->proc);
            if (remove) {
                earliest->due = now + earliest->interval;
            }
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    if (remove && input) {
        note_key_state(q, *msg);
    }
    if (msg->time == 0) {
        msg->time = static_cast<DWORD>(clock().now_ms());
    }
    msg->pt = q.cursor;
    q.message_time = msg->time;
    bool called = false;
    call_hooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
               reinterpret_cast<LPARAM>(msg), &called);
    return true;
}

}  // namespace

void post_to_queue(const std::shared_ptr<ThreadQueue>& queue, const MSG& msg, bool input) {
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        (input ? queue->input : queue->posted).push_back(msg);
        queue->cv.notify_all();
    }
    wake(queue);
}

bool process_sent_messages(ThreadQueue& q) {
    bool any = false;
    for (;;) {
        std::shared_ptr<SentMessage> s;
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            if (q.sent.empty()) {
                return any;
            }
            s = q.sent.front();
            q.sent.pop_front();
        }
        any = true;
        WindowTarget t = target_of(s->hwnd);
        LRESULT result = 0;
        if (t.proc) {
            ++q.send_depth;
            result = t.proc(s->hwnd, s->message, s->wparam, s->lparam);
            --q.send_depth;
        }
        std::lock_guard<std::mutex> lock(s->sender->mutex);
        s->result = result;
        s->done = true;
        s->sender->cv.notify_all();
    }
}

bool queue_has_work(ThreadQueue& q) {
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (!q.sent.empty() || !q.posted.empty() || !q.input.empty() || q.quit) {
            return true;
        }
    }
    HWND hwnd = nullptr;
    if (q.thread == std::this_thread::get_id() && find_paint_window(q, nullptr, &hwnd)) {
        return true;
    }
    auto due = next_timer_due(q);
    return due && *due <= clock().now_ms();
}

LRESULT call_hooks(int kind, int code, WPARAM wparam, LPARAM lparam, bool* called) {
    auto q = current_queue();
    *called = false;
    HOOKPROC proc = nullptr;
    HHOOK handle = nullptr;
    {
        Lock lock(state().mutex);
        for (HHOOK h : q->hooks) {
            Hook* hook = state().hooks.get((h).value);
            if (hook && hook->kind == kind) {
                proc = hook->proc;
                handle = h;
                break;
            }
        }
    }
    if (!proc) {
        return 0;
    }
    *called = true;
    (void)handle;
    return proc(code, wparam, lparam);
}

void remove_timers_of(HWND hwnd) {
    auto q = current_queue();
    q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(),
                                   [&](const Timer& t) { return t.hwnd == hwnd; }),
                    q->timers.end());
}

void remove_hot_keys_of(HWND hwnd) {
    auto q = current_queue();
    std::erase_if(q->hot_keys, [&](const HotKey& k) { return k.hwnd == hwnd; });
}

bool post_hot_key(ThreadQueue& q, int virtual_key, bool repeat) {
    UINT modifiers = 0;
    if (q.key_down_async[VK_MENU]) {
        modifiers |= MOD_ALT;
    }
    if (q.key_down_async[VK_CONTROL]) {
        modifiers |= MOD_CONTROL;
    }
    if (q.key_down_async[VK_SHIFT]) {
        modifiers |= MOD_SHIFT;
    }
    for (const HotKey& k : q.hot_keys) {
        if (k.virtual_key != static_cast<UINT>(virtual_key) ||
            (k.modifiers & ~MOD_NOREPEAT) != modifiers) {
            continue;
        }
        // A held key of a no-repeat hot key is swallowed, not typed.
        if (!(repeat && (k.modifiers & MOD_NOREPEAT))) {
            MSG m;
            m.hwnd = k.hwnd;
            m.message = WM_HOTKEY;
            m.wParam = static_cast<WPARAM>(k.id);
            m.lParam = static_cast<LPARAM>(modifiers | (static_cast<UINT>(virtual_key) << 16));
            m.time = static_cast<DWORD>(clock().now_ms());
            m.pt = q.cursor;
            // In the input stream, so it keeps its place among the key presses and releases.
            post_to_queue(current_queue(), m, true);
        }
        return true;
    }
    return false;
}

void forget_window_in_queue(HWND hwnd) {
    auto q = current_queue();
    std::lock_guard<std::mutex> lock(q->mutex);
    auto drop = [&](std::deque<MSG>& list, bool input) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const MSG& m) {
                                      if (m.hwnd != hwnd) {
                                          return false;
                                      }
                                      // Keys released over a dying window are still released.
                                      if (input) {
                                          note_key_state(*q, m);
                                      }
                                      return true;
                                  }),
                   list.end());
    };
    drop(q->posted, false);
    drop(q->input, true);
}

}  // namespace tarnix::platform::win_detail

namespace win {

using namespace tarnix::platform::win_detail;

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
    if (!msg) {
        return FALSE;
    }
    auto q = current_queue();
    tarnix::platform::backend().poll();
    return take_message(*q, msg, hwnd, filter_min, filter_max, (remove & PM_REMOVE) != 0) ? TRUE
                                                                                          : FALSE;
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max) {
    if (!msg) {
        return FALSE;
    }
    auto q = current_queue();
    for (;;) {
        if (take_message(*q, msg, hwnd, filter_min, filter_max, true)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        auto result = tarnix::platform::backend().wait(next_timer_due(*q));
        if (result == tarnix::platform::WaitResult::Stuck) {
            // Nothing can ever arrive: end the loop as a quit would rather than hang.
            std::lock_guard<std::mutex> lock(q->mutex);
            q->quit = true;
            q->quit_code = -1;
        }
    }
}

BOOL WaitMessage() {
    auto q = current_queue();
    while (!queue_has_work(*q)) {
        if (tarnix::platform::backend().wait(next_timer_due(*q)) ==
            tarnix::platform::WaitResult::Stuck) {
            return FALSE;
        }
    }
    return TRUE;
}

DWORD GetMessageTime() {
    return current_queue()->message_time;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    auto q = current_queue();
    std::size_t slot = static_cast<std::size_t>((msg->lParam >> 16) & 0xff);
    std::wstring chars;
    chars.swap(q->key_chars[slot]);
    if (chars.empty()) {
        return FALSE;
    }
    UINT kind = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    for (wchar_t c : chars) {
        MSG m = *msg;
        m.message = kind;
        m.wParam = static_cast<WPARAM>(c);
        post_to_queue(q, m, false);
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) {
        return 0;
    }
    auto q = current_queue();
    WNDPROC proc = nullptr;
    {
        Lock lock(state().mutex);
        Window* w = find(msg->hwnd);
        if (!w || w->queue != q) {
            set_last_error(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        proc = w->proc;
    }
    relay_to_tooltips(*msg);
    LRESULT r = proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that did not paint leaves nothing to repaint forever.
        bool bars = false;
        {
            Lock lock(state().mutex);
            if (Window* w = find(msg->hwnd)) {
                w->has_update = false;
                w->update_erase = false;
                bars = has_window_bar(*w, 0) || has_window_bar(*w, 1);
            }
        }
        if (bars) {
            paint_window_bars(msg->hwnd);
        }
    }
    return r;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!hwnd) {
        return PostThreadMessageW(GetCurrentThreadId(), message, wparam, lparam);
    }
    WindowTarget t = target_of(hwnd);
    if (!t.queue) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wparam;
    m.lParam = lparam;
    post_to_queue(t.queue, m, false);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
    auto q = queue_of_thread(thread_id);
    if (!q) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MSG m;
    m.message = message;
    m.wParam = wparam;
    m.lParam = lparam;
    post_to_queue(q, m, false);
    return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    WindowTarget t = target_of(hwnd);
    if (!t.queue) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto self = current_queue();
    if (t.queue == self) {
        return t.proc(hwnd, message, wparam, lparam);
    }
    auto s = std::make_shared<SentMessage>();
    s->hwnd = hwnd;
    s->message = message;
    s->wparam = wparam;
    s->lparam = lparam;
    s->sender = self;
    {
        std::lock_guard<std::mutex> lock(t.queue->mutex);
        if (!t.queue->alive) {
            return 0;
        }
        t.queue->sent.push_back(s);
        t.queue->cv.notify_all();
    }
    wake(t.queue);
    // While blocked, serve what others send to this thread so two senders cannot deadlock.
    for (;;) {
        process_sent_messages(*self);
        std::unique_lock<std::mutex> lock(self->mutex);
        if (s->done) {
            return s->result;
        }
        if (!self->sent.empty()) {
            continue;
        }
        self->cv.wait(lock);
    }
}

void PostQuitMessage(int exit_code) {
    auto q = current_queue();
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->quit = true;
        q->quit_code = exit_code;
    }
    wake(q);
}

BOOL InSendMessage() {
    return current_queue()->send_depth > 0 ? TRUE : FALSE;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
    auto q = current_queue();
    if (hwnd) {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w || w->queue != q) {
            set_last_error(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    } else {
        // Thread timers get a fresh id, as the system gives them.
        static UINT_PTR next = 0x7fff0000;
        id = ++next;
    }
    UINT interval = std::max(elapse_ms, kMinimumTimer);
    std::uint64_t due = tarnix::platform::clock().now_ms() + interval;
    for (auto& t : q->timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = due;
            t.proc = proc;
            return hwnd ? 1 : id;
        }
    }
    q->timers.push_back({hwnd, id, interval, due, proc});
    return hwnd ? 1 : id;
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtual_key) {
    if (!IsWindow(hwnd) || virtual_key == 0 || virtual_key > 255) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto q = current_queue();
    const UINT wanted = modifiers & ~MOD_NOREPEAT;
    for (const HotKey& k : q->hot_keys) {
        if (k.virtual_key == virtual_key && (k.modifiers & ~MOD_NOREPEAT) == wanted &&
            !(k.hwnd == hwnd && k.id == id)) {
            set_last_error(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    auto it = std::find_if(q->hot_keys.begin(), q->hot_keys.end(),
                           [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
    if (it == q->hot_keys.end()) {
        q->hot_keys.push_back({hwnd, id, modifiers, virtual_key});
    } else {
        *it = {hwnd, id, modifiers, virtual_key};
    }
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
    auto q = current_queue();
    auto it = std::find_if(q->hot_keys.begin(), q->hot_keys.end(),
                           [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
    if (it == q->hot_keys.end()) {
        set_last_error(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    q->hot_keys.erase(it);
    return TRUE;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto q = current_queue();
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q->timers.end()) {
        return FALSE;
    }
    q->timers.erase(it);
    return TRUE;
}

DWORD GetTickCount() {
    return static_cast<DWORD>(tarnix::platform::clock().now_ms());
}
std::uint64_t GetTickCount64() {
    return tarnix::platform::clock().now_ms();
}
UINT GetDoubleClickTime() {
    return kDoubleClickMs;
}

HHOOK SetWindowsHookExW(int id, HOOKPROC proc, HINSTANCE, DWORD thread_id) {
    auto q = current_queue();
    if (!proc || (thread_id != 0 && thread_id != q->thread_id) ||
        (id != WH_GETMESSAGE && id != WH_CBT && id != WH_MSGFILTER)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto hook = std::make_unique<Hook>();
    hook->kind = id;
    hook->proc = proc;
    hook->queue = q;
    Lock lock(state().mutex);
    Hook* p = hook.get();
    p->handle = handle_cast<HHOOK>(state().hooks.add(std::move(hook)));
    q->hooks.insert(q->hooks.begin(), p->handle);
    return p->handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    Lock lock(state().mutex);
    auto removed = state().hooks.remove((hook).value);
    if (!removed) {
        set_last_error(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    auto& list = removed->queue->hooks;
    list.erase(std::remove(list.begin(), list.end(), hook), list.end());
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam) {
    auto q = current_queue();
    HOOKPROC next = nullptr;
    {
        Lock lock(state().mutex);
        Hook* self = state().hooks.get((hook).value);
        if (!self) {
            return 0;
        }
        auto it = std::find(q->hooks.begin(), q->hooks.end(), hook);
        if (it == q->hooks.end()) {
            return 0;
        }
        for (++it; it != q->hooks.end(); ++it) {
            Hook* h = state().hooks.get((*it).value);
            if (h && h->kind == self->kind) {
                next = h->proc;
                break;
            }
        }
    }
    return next ? next(code, wparam, lparam) : 0;
}

BOOL CallMsgFilterW(MSG* msg, int code) {
    bool called = false;
    return call_hooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg), &called) != 0 ? TRUE
                                                                                          : FALSE;
}

}  // namespace win
