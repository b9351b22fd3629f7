// CQB_VemoDevice_GenericTcp: a cutter reached over TCP (the TCP and the server kinds).
#pragma once

#include <memory>
#include <string>

#include "core/net/tcp_socket.h"
#include "cutting/links/generic_base.h"

// The port's `path` is an address ParseTcpAddress reads; without a port there the settings'
// `tcpPort` is used.
class CQB_VemoDevice_GenericTcp : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;

    // Nothing to search: false.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Half-closes and closes the socket; false when there is none.
    bool Close() override;
    // Sends until every byte is gone or a send fails; a failure answers false with the count
    // sent before it.
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    // A new socket for the host and port, used when the port has no path. True.
    virtual bool SetAddress(const wchar_t* host, std::uint32_t tcpPort);

    bool HasSocket() const { return socket_ != nullptr; }

private:
    std::unique_ptr<CQB_TCPSocket> socket_;
};

// A dotted IPv4 or IPv6 literal, or a host name of letters, digits, hyphens and dots.
bool IsTcpHost(const std::wstring& host);
// "host", "host:port", "[IPv6]" or "[IPv6]:port" (an IPv6 literal without brackets is a host
// alone); `port` 0 when none is given. False, outputs untouched, for a malformed host or a port
// outside 1 to 65535.
bool ParseTcpAddress(const std::wstring& text, std::wstring& host, std::uint16_t& port);
