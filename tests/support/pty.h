// A pseudo-terminal pair for the serial-port tests: the code under test opens the slave by its
// name, the test reads what arrived on the master.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace tarnix::test {

inline struct termios raw_termios() {
    struct termios raw {};
    cfmakeraw(&raw);
    return raw;
}

class Pty {
public:
    // Null keeps the system's line settings; raw_termios() gives a clean byte pipe.
    explicit Pty(const struct termios* initial = nullptr) {
        char name[256] = {};
        ok = ::openpty(&master, &slave_fd, name, initial, nullptr) == 0;
        slave = name;
        if (ok) {
            ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    ~Pty() {
        close_master();
        if (slave_fd >= 0) {
            ::close(slave_fd);
        }
    }
    void close_master() {
        if (master >= 0) {
            ::close(master);
            master = -1;
        }
    }
    // Waits for `count` bytes, at most `wait_ms` for each read, and returns what came.
    std::string read_master(std::size_t count, int wait_ms = 10000) const {
        std::string got;
        while (got.size() < count) {
            struct pollfd pfd {
                master, POLLIN, 0
            };
            if (::poll(&pfd, 1, wait_ms) <= 0) {
                break;
            }
            char buffer[4096];
            const std::size_t want = count - got.size() < sizeof buffer ? count - got.size() : sizeof buffer;
            const ssize_t n = ::read(master, buffer, want);
            if (n <= 0) {
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    // What the other end has received within `wait_ms`.
    std::string drain(int wait_ms = 200) const {
        std::string got;
        for (;;) {
            struct pollfd pfd {
                master, POLLIN, 0
            };
            if (::poll(&pfd, 1, got.empty() ? wait_ms : 20) <= 0) {
                break;
            }
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    bool ok = false;
    int master = -1;
    int slave_fd = -1;
    std::string slave;
};

}  // namespace tarnix::test
