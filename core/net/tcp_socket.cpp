// The TCP client of the network device drivers.
#include "core/net/tcp_socket.h"

#include "platform/net/sockets.h"

#include <sys/socket.h>

CQB_TCPSocket::~CQB_TCPSocket() {
    if (socket_ >= 0) {
        ::shutdown(socket_, SHUT_WR);
        tarnix::platform::close_socket(socket_);
    }
}

bool CQB_TCPSocket::SetHost(const CQB_WString& text) {
    host = text.ToUtf8StdString();
    return true;
}

bool CQB_TCPSocket::Connect() {
    tarnix::platform::close_socket(socket_);
    socket_ = tarnix::platform::connect_tcp(host, port, connect_timeout_ms, last_error_);
    if (socket_ < 0) {
        return false;
    }
    tarnix::platform::set_io_timeouts(socket_, read_timeout_ms, write_timeout_ms);
    return true;
}

long CQB_TCPSocket::Write(const void* bytes, std::size_t count) {
    if (socket_ < 0) {
        return -1;
    }
    std::size_t done = 0;
    const auto* p = static_cast<const char*>(bytes);
    while (done < count) {
        const long n = tarnix::platform::send_bytes(socket_, p + done, count - done);
        if (n <= 0) {
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

long CQB_TCPSocket::Read(void* buffer, std::size_t size) {
    if (socket_ < 0) {
        return -1;
    }
    const long n = tarnix::platform::receive_bytes(socket_, buffer, size);
    return n < 0 ? -1 : n;
}
