// The TCP transport.
#include "cutting/links/generic_tcp.h"

#include <cerrno>
#include <string>

#include "core/system/debug_log.h"
#include "platform/net/sockets.h"

bool SplitTcpAddress(const CQB_WString& path, CQB_WString& host, std::uint16_t& port) {
    const std::wstring text = path.ToStdWString();
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos) {
        return false;
    }
    host.Set(text.substr(0, colon).c_str());
    std::uint32_t value = 0;
    std::size_t i = colon + 1;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - L'0');
        if (value > 0xFFFF) {
            return false;
        }
    }
    if (i == colon + 1 || value == 0) {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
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

bool CQB_VemoDevice_GenericTcp::FindByOwner(CQB_VemoCutter* cutter, const wchar_t* text) {
    owner = cutter;
    return Find(0, 0, text);
}

bool CQB_VemoDevice_GenericTcp::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (!socket_ && IsDevicePortUsable(port)) {
        socket_ = std::make_unique<CQB_TCPSocket>();
    }
    bool addressed = socket_ != nullptr;
    // An empty path keeps the address SetAddress gave.
    if (socket_ && !port.path.IsEmpty()) {
        const std::wstring path = port.path.ToStdWString();
        if (path.find(L':') != std::wstring::npos) {
            CQB_WString host;
            std::uint16_t number = 0;
            addressed = SplitTcpAddress(port.path, host, number);
            socket_->SetHost(host);
            socket_->port = number;
        } else {
            socket_->SetHost(port.path);
            addressed = commSettings.tcpPort >= 1 && commSettings.tcpPort <= 0xFFFF;
            socket_->port = static_cast<std::uint16_t>(addressed ? commSettings.tcpPort : 0);
        }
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
    while (done < length) {
        const long n = tarnix::platform::send_bytes(fd, p + done, length - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::uint32_t>(n);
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
