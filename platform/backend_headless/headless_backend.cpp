// The headless backend's waiting: idle work first, then other threads, then give up as stuck.
#include "platform/backend_headless/headless_backend.h"

#include "platform/win/clock.h"

namespace tarnix::platform {

HeadlessBackend::HeadlessBackend() : ui_thread_(std::this_thread::get_id()) {
    Monitor m;
    m.rect = {0, 0, 1280, 1024};
    m.work = m.rect;
    m.primary = true;
    monitors_.push_back(m);
}

WaitResult HeadlessBackend::wait(std::optional<std::uint64_t> deadline_ms) {
    if (std::this_thread::get_id() != ui_thread_) {
        long timeout = -1;
        if (deadline_ms && !clock().is_manual()) {
            std::uint64_t now = clock().now_ms();
            timeout = *deadline_ms > now ? static_cast<long>(*deadline_ms - now) : 0;
        }
        return wait_for_work(timeout) ? WaitResult::Ready : WaitResult::Timeout;
    }
    if (idle_ && idle_()) {
        return WaitResult::Ready;
    }
    long timeout = grace_ms_;
    if (deadline_ms) {
        std::uint64_t now = clock().now_ms();
        if (*deadline_ms <= now) {
            return WaitResult::Ready;
        }
        if (!clock().is_manual()) {
            timeout = static_cast<long>(*deadline_ms - now);
            return wait_for_work(timeout) ? WaitResult::Ready : WaitResult::Timeout;
        }
    }
    if (wait_for_work(timeout)) {
        return WaitResult::Ready;
    }
    if (stuck_) {
        stuck_();
    }
    return WaitResult::Stuck;
}

}  // namespace tarnix::platform
