// The poll loop: builds the poll set from the watches and hands each ready descriptor its event.
#include "platform/net/event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace tarnix::platform {

bool EventLoop::watch(int fd, unsigned events, SocketHandler handler) {
    if (fd < 0 || !handler) {
        return false;
    }
    if (events == 0) {
        unwatch(fd);
        return true;
    }
    Watch& w = watches_[fd];
    w.events = events;
    w.write_pending = (events & kSocketWrite) != 0;
    w.serial = next_serial_++;
    w.handler = std::move(handler);
    return true;
}

void EventLoop::unwatch(int fd) {
    watches_.erase(fd);
}

void EventLoop::wake_at(const void* key, Clock::time_point when, WakeHandler handler) {
    if (!handler) {
        cancel_wake(key);
        return;
    }
    Wake& w = wakes_[key];
    w.when = when;
    w.serial = next_serial_++;
    w.handler = std::move(handler);
}

void EventLoop::cancel_wake(const void* key) {
    wakes_.erase(key);
}

int EventLoop::wait_ms(int timeout_ms) const {
    if (wakes_.empty()) {
        return timeout_ms;
    }
    Clock::time_point first = Clock::time_point::max();
    for (const auto& [key, w] : wakes_) {
        first = std::min(first, w.when);
    }
    const Clock::time_point now = now_();
    long long ms = 0;
    if (first > now) {
        // Rounded up: a poll that ends a little early would only spin once more.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - now).count();
        ms = std::min<long long>(left, INT_MAX);
    }
    if (timeout_ms < 0) {
        return static_cast<int>(ms);
    }
    return static_cast<int>(std::min<long long>(ms, timeout_ms));
}

int EventLoop::run_due_wakes() {
    const Clock::time_point now = now_();
    std::vector<std::pair<const void*, std::uint64_t>> due;
    for (const auto& [key, w] : wakes_) {
        if (w.when <= now) {
            due.emplace_back(key, w.serial);
        }
    }
    int calls = 0;
    for (const auto& [key, serial] : due) {
        // An earlier handler may have cancelled or replaced this wake.
        auto it = wakes_.find(key);
        if (it == wakes_.end() || it->second.serial != serial) {
            continue;
        }
        WakeHandler handler = std::move(it->second.handler);
        wakes_.erase(it);
        handler();
        ++calls;
    }
    return calls;
}

int EventLoop::run_once(int timeout_ms) {
    struct Ready {
        int fd;
        std::uint64_t serial;
        unsigned event;
        int error;
    };
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> serials;
    std::vector<Ready> ready;
    for (auto& [fd, w] : watches_) {
        // A write notification is due once, as soon as the socket is watched for it.
        if (w.write_pending) {
            w.write_pending = false;
            ready.push_back({fd, w.serial, kSocketWrite, 0});
        }
        short want = 0;
        if (w.events & (kSocketRead | kSocketAccept | kSocketClose)) {
            want |= POLLIN;
        }
        fds.push_back({fd, want, 0});
        serials.push_back(w.serial);
    }
    if (ready.empty() || !fds.empty()) {
        const int wait = ready.empty() ? wait_ms(timeout_ms) : 0;
        const int n = ::poll(fds.data(), fds.size(), wait);
        if (n < 0 && errno != EINTR) {
            return -1;
        }
        for (std::size_t i = 0; n > 0 && i < fds.size(); ++i) {
            const pollfd& p = fds[i];
            if (p.revents == 0) {
                continue;
            }
            const unsigned events = watches_[p.fd].events;
            if (p.revents & (POLLERR | POLLNVAL)) {
                ready.push_back(
                    {p.fd, serials[i], kSocketClose, p.revents & POLLNVAL ? EBADF : EIO});
            } else if (p.revents & POLLIN) {
                if (events & kSocketAccept) {
                    ready.push_back({p.fd, serials[i], kSocketAccept, 0});
                } else if (events & kSocketRead) {
                    ready.push_back({p.fd, serials[i], kSocketRead, 0});
                } else {
                    ready.push_back({p.fd, serials[i], kSocketClose, 0});
                }
            } else if (p.revents & POLLHUP) {
                ready.push_back({p.fd, serials[i], kSocketClose, 0});
            }
        }
    }
    int calls = 0;
    for (const Ready& r : ready) {
        // An earlier handler may have dropped or replaced this watch.
        auto it = watches_.find(r.fd);
        if (it == watches_.end() || it->second.serial != r.serial) {
            continue;
        }
        SocketHandler handler = it->second.handler;
        handler(r.fd, r.event, r.error);
        ++calls;
    }
    return calls + run_due_wakes();
}

}  // namespace tarnix::platform
