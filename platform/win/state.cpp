// The windowing layer's global tables, per-thread queues, clock, backend and last error.
#include "platform/win/detail/state.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/win/backend.h"
#include "platform/win/clock.h"
#include "platform/win/event.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/windowing_state.h"

namespace tarnix::platform {

using ::win::DWORD;

namespace {

class SystemClock : public Clock {
public:
    std::uint64_t now_ms() const override {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
};

SystemClock g_system_clock;
std::atomic<Clock*> g_clock{&g_system_clock};

// Waits on the queue itself; good for threads without a toolkit and for workers.
class PlainBackend : public Backend {
public:
    WaitResult wait(std::optional<std::uint64_t> deadline_ms) override {
        return wait_for_work_until(deadline_ms);
    }
};

std::mutex g_backend_mutex;
std::unique_ptr<Backend> g_backend;

struct ThreadRegistry {
    std::mutex mutex;
    std::map<DWORD, std::weak_ptr<win_detail::ThreadQueue>> queues;
    DWORD next_id = 1;
};

ThreadRegistry& registry() {
    static ThreadRegistry r;
    return r;
}

// Ends the queue with its thread: pending senders are released with a zero result.
struct QueueHolder {
    std::shared_ptr<win_detail::ThreadQueue> queue;
    ~QueueHolder() {
        if (!queue) {
            return;
        }
        std::deque<std::shared_ptr<win_detail::SentMessage>> pending;
        {
            std::lock_guard<std::mutex> lock(queue->mutex);
            queue->alive = false;
            pending.swap(queue->sent);
        }
        for (auto& s : pending) {
            std::lock_guard<std::mutex> lock(s->sender->mutex);
            s->done = true;
            s->sender->cv.notify_all();
        }
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().queues.erase(queue->thread_id);
    }
};

thread_local QueueHolder t_queue;
thread_local DWORD t_last_error = 0;

}  // namespace

Clock& clock() {
    return *g_clock.load();
}

void set_clock(Clock* c) {
    g_clock.store(c ? c : &g_system_clock);
    win_detail::wake_all_queues();
}

void ManualClock::advance(std::uint64_t ms) {
    now_ += ms;
    win_detail::wake_all_queues();
}

std::uint64_t SkippingClock::now_ms() const {
    return g_system_clock.now_ms() + skipped_.load();
}

void SkippingClock::skip(std::uint64_t ms) {
    skipped_ += ms;
    win_detail::wake_all_queues();
}

std::vector<Monitor> Backend::monitors() const {
    Monitor m;
    m.rect = {0, 0, 1280, 1024};
    m.work = m.rect;
    m.primary = true;
    return {m};
}

Backend& backend() {
    std::lock_guard<std::mutex> lock(g_backend_mutex);
    if (!g_backend) {
        g_backend = std::make_unique<PlainBackend>();
    }
    return *g_backend;
}

void set_backend(std::unique_ptr<Backend> b) {
    std::unique_ptr<Backend> old;
    std::lock_guard<std::mutex> lock(g_backend_mutex);
    old = std::move(g_backend);
    g_backend = std::move(b);
}

bool thread_has_work() {
    return win_detail::queue_has_work(*win_detail::current_queue());
}

bool wait_for_work(long real_timeout_ms) {
    auto q = win_detail::current_queue();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(real_timeout_ms);
    for (;;) {
        if (win_detail::queue_has_work(*q)) {
            return true;
        }
        std::unique_lock<std::mutex> lock(q->mutex);
        if (!q->sent.empty() || !q->posted.empty() || !q->input.empty() || q->quit) {
            return true;
        }
        // Paints and timers are checked outside the lock; wake up now and then for them too.
        if (real_timeout_ms < 0) {
            q->cv.wait_for(lock, std::chrono::milliseconds(200));
        } else {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            q->cv.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                          std::chrono::milliseconds(200)));
        }
    }
}

WaitResult wait_for_work_until(std::optional<std::uint64_t> deadline_ms) {
    long timeout = -1;
    if (deadline_ms && !clock().is_manual()) {
        const std::uint64_t now = clock().now_ms();
        timeout = *deadline_ms > now ? static_cast<long>(*deadline_ms - now) : 0;
    }
    return wait_for_work(timeout) ? WaitResult::Ready : WaitResult::Timeout;
}

void WaitableEvent::set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    win_detail::wake_all_queues();
}

void WaitableEvent::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
}

bool WaitableEvent::is_set() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return set_;
}

bool wait_handling_sent(const WaitableEvent& event, long timeout_ms) {
    auto q = win_detail::current_queue();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        win_detail::process_sent_messages(*q);
        if (event.is_set()) {
            return true;
        }
        std::unique_lock<std::mutex> lock(q->mutex);
        if (!q->sent.empty()) {
            continue;
        }
        auto step = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        if (timeout_ms >= 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return event.is_set();
            }
            step = std::min(step, deadline);
        }
        q->cv.wait_until(lock, step);
    }
}

void reset_windowing_state() {
    using namespace win_detail;
    auto q = current_queue();
    // Top-level windows first, so that their children go with them in order; then whatever of
    // this thread is left (children parked under the message-only parent).
    std::vector<::win::HWND> tops;
    ::win::EnumThreadWindows(
        q->thread_id,
        [](::win::HWND h, ::win::LPARAM p) {
            reinterpret_cast<std::vector<::win::HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<::win::LPARAM>(&tops));
    for (::win::HWND h : tops) {
        if (::win::IsWindow(h)) {
            ::win::DestroyWindow(h);
        }
    }
    std::vector<::win::HWND> left;
    {
        std::lock_guard<std::recursive_mutex> lock(state().mutex);
        for (std::uint64_t handle : state().windows.handles()) {
            Window* w = state().windows.get(handle);
            if (w && !w->is_message_root && w->queue == q) {
                left.push_back(w->self);
            }
        }
    }
    for (::win::HWND h : left) {
        if (::win::IsWindow(h)) {
            ::win::DestroyWindow(h);
        }
    }
    const std::vector<::win::HHOOK> hooks = q->hooks;
    for (::win::HHOOK hook : hooks) {
        ::win::UnhookWindowsHookEx(hook);
    }
    ::win::MSG m;
    while (::win::PeekMessageW(&m, nullptr, 0, 0, ::win::PM_REMOVE)) {
    }
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->quit = false;
        q->quit_code = 0;
    }
    q->timers.clear();
    q->focus = q->active = nullptr;
    reset_input_state();
    {
        std::lock_guard<std::recursive_mutex> lock(state().mutex);
        auto& classes = state().classes;
        classes.erase(std::remove_if(classes.begin(), classes.end(),
                                     [](const auto& c) { return !c->system; }),
                      classes.end());
    }
    destroy_accelerator_tables();
}

namespace win_detail {

State& state() {
    static State* s = new State;  // lives to process exit; windows may outlive static objects
    return *s;
}

std::shared_ptr<ThreadQueue> current_queue() {
    if (!t_queue.queue) {
        auto q = std::make_shared<ThreadQueue>();
        q->thread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(registry().mutex);
        q->thread_id = registry().next_id++;
        registry().queues[q->thread_id] = q;
        t_queue.queue = q;
    }
    return t_queue.queue;
}

std::shared_ptr<ThreadQueue> queue_of_thread(DWORD thread_id) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto it = registry().queues.find(thread_id);
    return it == registry().queues.end() ? nullptr : it->second.lock();
}

void wake(const std::shared_ptr<ThreadQueue>& queue) {
    if (queue) {
        queue->cv.notify_all();
    }
    backend().wake();
}

void wake_all_queues() {
    std::vector<std::shared_ptr<ThreadQueue>> all;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        for (auto& [id, weak] : registry().queues) {
            if (auto q = weak.lock()) {
                all.push_back(q);
            }
        }
    }
    for (auto& q : all) {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->cv.notify_all();
    }
    backend().wake();
}

void set_last_error(DWORD error) {
    t_last_error = error;
}

}  // namespace win_detail
}  // namespace tarnix::platform

namespace win {

DWORD GetLastError() {
    return tarnix::platform::t_last_error;
}
void SetLastError(DWORD error) {
    tarnix::platform::t_last_error = error;
}
DWORD GetCurrentThreadId() {
    return tarnix::platform::win_detail::current_queue()->thread_id;
}

}  // namespace win
