// CQB_VemoDevice_GenericTcp: a cutter reached over TCP (the TCP and the server kinds).
#pragma once

#include <memory>

#include "core/net/tcp_socket.h"
#include "cutting/links/generic_base.h"

// The port's `path` is "host" or "host:port" (a dotted IPv4 address; no name is looked up);
// without a port there the settings' `tcpPort` is used.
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
    virtual bool FindByOwner(CQB_VemoCutter* cutter, const wchar_t* text);

    bool HasSocket() const { return socket_ != nullptr; }

private:
    std::unique_ptr<CQB_TCPSocket> socket_;
};

// "host:port" split at the first ":", the port read from the digits right after it; false
// when there are none or they name no TCP port.
bool SplitTcpAddress(const CQB_WString& path, CQB_WString& host, std::uint16_t& port);
