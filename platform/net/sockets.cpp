// The socket calls behind the network server and the TCP client.
#include "platform/net/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace tarnix::platform {

bool parse_ipv4(const std::string& dotted, std::uint32_t& address_network_order) {
    in_addr addr{};
    if (dotted.empty() || ::inet_pton(AF_INET, dotted.c_str(), &addr) != 1) {
        return false;
    }
    address_network_order = addr.s_addr;
    return true;
}

bool set_nonblocking(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) {
        return false;
    }
    const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, wanted) == 0;
}

int open_tcp_listener(const std::string& dotted, std::uint16_t port, int backlog, int& error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!dotted.empty() && !parse_ipv4(dotted, addr.sin_addr.s_addr)) {
        error = EINVAL;
        return -1;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, backlog) != 0) {
        error = errno;
        close_socket(fd);
        return -1;
    }
    error = 0;
    return fd;
}

std::uint16_t local_port(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return 0;
    }
    return ntohs(addr.sin_port);
}

int accept_nonblocking(int listener) {
    return ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

int connect_tcp(const std::string& dotted, std::uint16_t port, int timeout_ms, int& error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    sockaddr_in6 addr6{};
    addr6.sin6_family = AF_INET6;
    addr6.sin6_port = htons(port);
    const bool v4 = parse_ipv4(dotted, addr.sin_addr.s_addr);
    if (!v4 && ::inet_pton(AF_INET6, dotted.c_str(), &addr6.sin6_addr) != 1) {
        error = EINVAL;
        return -1;
    }
    int fd = ::socket(v4 ? AF_INET : AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    const int connected =
        v4 ? ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr)
           : ::connect(fd, reinterpret_cast<sockaddr*>(&addr6), sizeof addr6);
    if (connected != 0) {
        if (errno != EINPROGRESS) {
            error = errno;
            close_socket(fd);
            return -1;
        }
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) {
                error = ETIMEDOUT;
                close_socket(fd);
                return -1;
            }
            pollfd p{fd, POLLOUT, 0};
            const int n = ::poll(&p, 1, static_cast<int>(left));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                error = errno;
                close_socket(fd);
                return -1;
            }
            if (n > 0) {
                break;
            }
        }
        int so_error = 0;
        socklen_t len = sizeof so_error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len) != 0 || so_error != 0) {
            error = so_error != 0 ? so_error : errno;
            close_socket(fd);
            return -1;
        }
    }
    if (!set_nonblocking(fd, false)) {
        error = errno;
        close_socket(fd);
        return -1;
    }
    error = 0;
    return fd;
}

bool set_io_timeouts(int fd, int read_timeout_ms, int write_timeout_ms) {
    const auto to_timeval = [](int ms) {
        timeval tv{};
        tv.tv_sec = ms / 1000;
        tv.tv_usec = (ms % 1000) * 1000;
        return tv;
    };
    const timeval rd = to_timeval(read_timeout_ms);
    const timeval wr = to_timeval(write_timeout_ms);
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rd, sizeof rd) == 0 &&
           ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wr, sizeof wr) == 0;
}

long receive_bytes(int fd, void* buffer, std::size_t size) {
    return static_cast<long>(::recv(fd, buffer, size, 0));
}

long send_bytes(int fd, const void* data, std::size_t size) {
    return static_cast<long>(::send(fd, data, size, MSG_NOSIGNAL));
}

void close_socket(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace tarnix::platform
