// A blocking TCP client to a dotted IPv4 address, with connect, read and write time-outs.
#pragma once

#include "core/text/wstring.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CQB_TCPSocket {
public:
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultIoTimeoutMs = 30000;

    CQB_TCPSocket() = default;
    CQB_TCPSocket(const CQB_TCPSocket&) = delete;
    CQB_TCPSocket& operator=(const CQB_TCPSocket&) = delete;
    // Shuts down the sending side and closes an open socket.
    virtual ~CQB_TCPSocket();

    // Stores the UTF-8 form; no name look-up happens later, so it must be a dotted address.
    bool SetHost(const CQB_WString& host);
    // True when connected within the connect time-out; the read and write time-outs then apply
    // to every blocking call on the socket.
    bool Connect();
    // Blocking transfers on the connected socket: bytes moved, 0 when the peer closed, -1 on
    // error or time-out.
    long Write(const void* bytes, std::size_t count);
    long Read(void* buffer, std::size_t size);

    int GetSocket() const { return socket_; }
    // errno of the last failed Connect (ETIMEDOUT when the time ran out).
    int GetLastError() const { return last_error_; }

    std::string host;
    std::uint16_t port = 0;
    int connect_timeout_ms = kDefaultConnectTimeoutMs;
    int read_timeout_ms = kDefaultIoTimeoutMs;
    int write_timeout_ms = kDefaultIoTimeoutMs;

private:
    int socket_ = -1;
    int last_error_ = 0;
};
