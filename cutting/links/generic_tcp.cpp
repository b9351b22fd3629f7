// The TCP transport.
#include "cutting/links/generic_tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "core/system/debug_log.h"
#include "platform/net/sockets.h"

namespace {

bool read_port(const std::wstring& digits, std::uint16_t& port) {
    if (digits.empty() || digits.size() > 5) {
        return false;
    }
    std::uint32_t value = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    if (value == 0 || value > 0xFFFF) {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

bool is_literal(int family, const std::wstring& host) {
    const std::string narrow(host.begin(), host.end());
    unsigned char buffer[sizeof(in6_addr)];
    return ::inet_pton(family, narrow.c_str(), buffer) == 1;
}

bool is_ascii(const std::wstring& text) {
    for (wchar_t c : text) {
        if (c <= 0 || c > 0x7F) {
            return false;
        }
    }
    return true;
}

// Labels of letters, digits and inner hyphens, at most 63 each and 253 in all.
bool is_host_name(const std::wstring& host) {
    if (host.empty() || host.size() > 253) {
        return false;
    }
    std::size_t label = 0;
    wchar_t previous = L'.';
    for (wchar_t c : host) {
        if (c == L'.') {
            if (label == 0 || previous == L'-') {
                return false;
            }
            label = 0;
        } else if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                   (c == L'-' && label > 0)) {
            if (++label > 63) {
                return false;
            }
        } else {
            return false;
        }
        previous = c;
    }
    return previous != L'-';
}

// Stored paths from before addresses were checked: the host up to the first colon, the port
// from the digits right after it; whatever follows them is ignored.
bool read_legacy_address(const std::wstring& text, std::wstring& host, std::uint16_t& port) {
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos || colon == 0) {
        return false;
    }
    std::size_t end = colon + 1;
    while (end < text.size() && text[end] >= L'0' && text[end] <= L'9') {
        ++end;
    }
    if (!read_port(text.substr(colon + 1, end - colon - 1), port)) {
        return false;
    }
    host = text.substr(0, colon);
    return true;
}

}  // namespace

bool IsTcpHost(const std::wstring& host) {
    return is_ascii(host) &&
           (is_literal(AF_INET, host) || is_literal(AF_INET6, host) || is_host_name(host));
}

bool ParseTcpAddress(const std::wstring& text, std::wstring& host, std::uint16_t& port) {
    std::wstring name;
    std::uint16_t number = 0;
    if (!text.empty() && text.front() == L'[') {
        const std::size_t close = text.find(L']');
        if (close == std::wstring::npos) {
            return false;
        }
        name = text.substr(1, close - 1);
        const std::wstring rest = text.substr(close + 1);
        if (!is_ascii(name) || !is_literal(AF_INET6, name)) {
            return false;
        }
        if (!rest.empty() && (rest.front() != L':' || !read_port(rest.substr(1), number))) {
            return false;
        }
    } else {
        const std::size_t colon = text.find(L':');
        // Two colons or more: an IPv6 literal without a port.
        if (colon != std::wstring::npos && text.find(L':', colon + 1) == std::wstring::npos) {
            name = text.substr(0, colon);
            if (!read_port(text.substr(colon + 1), number)) {
                return false;
            }
        } else {
            name = text;
        }
        if (!IsTcpHost(name)) {
            return false;
        }
    }
    host = name;
    port = number;
    return true;
}

bool CQB_VemoDevice_GenericTcp::Find(std::int32_t, std::int32_t, const wchar_t*) {
    return false;
}

bool CQB_VemoDevice_GenericTcp::SetAddress(const wchar_t* host, std::uint32_t tcpPort) {
    socket_ = std::make_unique<CQB_TCPSocket>();
    socket_->SetHost(CQB_WString(host));
    socket_->port = static_cast<std::uint16_t>(tcpPort);
    return true;
}

bool CQB_VemoDevice_GenericTcp::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (!socket_ && IsDevicePortUsable(port)) {
        socket_ = std::make_unique<CQB_TCPSocket>();
    }
    bool addressed = socket_ != nullptr;
    // An empty path keeps the address SetAddress gave.
    if (socket_ && !port.path.IsEmpty()) {
        std::wstring host;
        std::uint16_t number = 0;
        const std::wstring path = port.path.ToStdWString();
        addressed = ParseTcpAddress(path, host, number) || read_legacy_address(path, host, number);
        if (addressed && number == 0) {
            addressed = commSettings.tcpPort >= 1 && commSettings.tcpPort <= 0xFFFF;
            number = static_cast<std::uint16_t>(addressed ? commSettings.tcpPort : 0);
        }
        socket_->SetHost(CQB_WString(host.c_str()));
        socket_->port = number;
    }
    if (addressed) {
        // Each send waits one slice; Write spends the socket's usual time-out in them.
        socket_->write_timeout_ms = static_cast<int>(kWaitSliceMs);
    }
    if (addressed && socket_->Connect()) {
        return true;
    }
    socket_.reset();
    LogMessage(log, "Failed open TCP");
    return false;
}

bool CQB_VemoDevice_GenericTcp::Close() {
    if (!socket_) {
        return false;
    }
    socket_.reset();
    return true;
}

bool CQB_VemoDevice_GenericTcp::Write(const void* bytes, std::uint32_t length,
                                      std::uint32_t& written) {
    written = 0;
    if (!socket_) {
        return false;
    }
    const int fd = socket_->GetSocket();
    const auto* p = static_cast<const char*>(bytes);
    std::uint32_t done = 0;
    bool ok = true;
    // A peer that takes nothing for the socket's time-out has failed; a Cancel is seen after
    // each slice of it.
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::milliseconds(CQB_TCPSocket::kDefaultIoTimeoutMs);
    Clock::time_point last_progress = Clock::now();
    while (done < length) {
        if (CancelRequested()) {
            ok = false;
            break;
        }
        const long n = tarnix::platform::send_bytes(fd, p + done, length - done);
        if (n > 0) {
            done += static_cast<std::uint32_t>(n);
            last_progress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            Clock::now() - last_progress < limit) {
            continue;
        }
        ok = false;
        break;
    }
    written = done;
    if (done != length) {
        LogMessage(log, "Write TCP Failed: %d, %d", static_cast<int>(length),
                   static_cast<int>(done));
    }
    return ok;
}

bool CQB_VemoDevice_GenericTcp::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    read = 0;
    if (!socket_) {
        return false;
    }
    const long n = socket_->Read(buffer, capacity);
    if (n < 0) {
        return false;
    }
    read = static_cast<std::uint32_t>(n);
    return true;
}
