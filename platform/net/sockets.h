// POSIX TCP sockets: listeners, time-limited connects and time-outs, as small result-returning
// calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnix::platform {

// An IPv4 address in dotted form only ("127.0.0.1"); no name look-up. False for anything else.
bool parse_ipv4(const std::string& dotted, std::uint32_t& address_network_order);

// Creates a non-blocking TCP socket bound to `dotted` (empty: any address) and `port` (0: any
// free port) and listening with `backlog`. The descriptor, or -1 with `error` set to errno.
int open_tcp_listener(const std::string& dotted, std::uint16_t port, int backlog, int& error);

// The local port a socket is bound to; 0 when it cannot be read.
std::uint16_t local_port(int fd);

// Accepts a pending connection as a non-blocking socket; -1 when there is none.
int accept_nonblocking(int listener);

// Connects a blocking TCP socket to `dotted`:`port` (an IPv4 or IPv6 literal; no name is looked
// up), waiting at most `timeout_ms`. The descriptor, or -1 with `error` set (ETIMEDOUT when the
// time ran out, EINVAL for a bad host).
int connect_tcp(const std::string& dotted, std::uint16_t port, int timeout_ms, int& error);

// Read and write time-outs of a blocking socket, in milliseconds (0: wait without limit).
bool set_io_timeouts(int fd, int read_timeout_ms, int write_timeout_ms);

bool set_nonblocking(int fd, bool on);

// recv/send that never raise SIGPIPE; they return what the system calls return.
long receive_bytes(int fd, void* buffer, std::size_t size);
long send_bytes(int fd, const void* data, std::size_t size);

// Closes `fd` when it is valid and sets it to -1, so it is never closed twice.
void close_socket(int& fd);

}  // namespace tarnix::platform
