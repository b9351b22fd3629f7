// A small poll-based loop that reports socket events to their handlers, as window messages would.
#pragma once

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

// Level-triggered for reads and accepts (a handler that reads part of the data is called again),
// one-shot for writes. Handlers may watch and unwatch descriptors, their own included.
class EventLoop {
public:
    EventLoop() = default;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Replaces any earlier watch of `fd`; an empty event mask is the same as unwatch.
    bool watch(int fd, unsigned events, SocketHandler handler);
    void unwatch(int fd);
    bool is_watched(int fd) const { return watches_.count(fd) != 0; }
    std::size_t watch_count() const { return watches_.size(); }

    // Waits up to `timeout_ms` (-1: no limit) for events and dispatches them; the number of
    // handler calls, or -1 when poll failed.
    int run_once(int timeout_ms);

private:
    struct Watch {
        unsigned events = 0;
        bool write_pending = false;
        std::uint64_t serial = 0;
        SocketHandler handler;
    };
    std::map<int, Watch> watches_;
    std::uint64_t next_serial_ = 1;
};

}  // namespace tarnix::platform
