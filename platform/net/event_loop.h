// A small poll-based loop that reports socket events to their handlers, as window messages would.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

namespace tarnix::platform {

// Socket events, numbered as the window-message notifications they stand in for.
enum SocketEvent : unsigned {
    kSocketRead = 0x01,
    kSocketWrite = 0x02,
    kSocketAccept = 0x08,
    kSocketClose = 0x20,
};

// Receives (descriptor, one event, error number or 0).
using SocketHandler = std::function<void(int fd, unsigned event, int error)>;
using WakeHandler = std::function<void()>;

// Level-triggered for reads and accepts (a handler that reads part of the data is called again),
// one-shot for writes. Handlers may watch and unwatch descriptors, their own included.
class EventLoop {
public:
    using Clock = std::chrono::steady_clock;

    EventLoop() = default;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Replaces any earlier watch of `fd`; an empty event mask is the same as unwatch.
    bool watch(int fd, unsigned events, SocketHandler handler);
    void unwatch(int fd);
    bool is_watched(int fd) const { return watches_.count(fd) != 0; }
    std::size_t watch_count() const { return watches_.size(); }

    // Calls `handler` once, from run_once, when the loop's clock reaches `when`: the poll waits
    // no longer than that, so deadlines pass without any socket traffic. One wake per `key`;
    // a later one replaces it. Handlers may set and cancel wakes.
    void wake_at(const void* key, Clock::time_point when, WakeHandler handler);
    void cancel_wake(const void* key);
    bool has_wake(const void* key) const { return wakes_.count(key) != 0; }

    // Stand-in for the clock the wakes are measured on.
    void set_clock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
    Clock::time_point now() const { return now_(); }

    // Waits up to `timeout_ms` (-1: no limit but the next wake) for events and dispatches them,
    // then the wakes that are due; the number of handler calls, or -1 when poll failed.
    int run_once(int timeout_ms);

private:
    struct Wake {
        Clock::time_point when;
        std::uint64_t serial = 0;
        WakeHandler handler;
    };
    int wait_ms(int timeout_ms) const;
    int run_due_wakes();

    struct Watch {
        unsigned events = 0;
        bool write_pending = false;
        std::uint64_t serial = 0;
        SocketHandler handler;
    };
    std::map<int, Watch> watches_;
    std::map<const void*, Wake> wakes_;
    std::uint64_t next_serial_ = 1;
    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
};

}  // namespace tarnix::platform
