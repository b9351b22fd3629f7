// The poll loop: builds the poll set from the watches and hands each ready descriptor its event.
#include "platform/net/event_loop.h"

#include <poll.h>

#include <cerrno>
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
        const int wait = ready.empty() ? timeout_ms : 0;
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
    return calls;
}

}  // namespace tarnix::platform
