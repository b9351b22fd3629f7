// CQB_VemoDevice_GenericAirPrint: a network printer found by discovery, fed over raw TCP.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/net/tcp_socket.h"
#include "cutting/links/generic_base.h"

// Writes gather the bytes; Send hands them to the printer. The port's `path` is the name of the
// discovered printer service.
class CQB_VemoDevice_GenericAirPrint : public CQB_VemoDevice_GenericBase {
public:
    // The raw printing ports, tried in this order.
    static constexpr std::uint16_t kPrinterPorts[] = {9100, 9101, 9202};
    static constexpr std::size_t kSendPiece = 64;
    // The most one job may gather, as for a cut job from the companion app.
    static constexpr std::size_t kMaxJobBytes = 64u * 1024u * 1024u;

    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;

    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Closes the socket and empties the buffer; false when the program has no printer list.
    bool Close() override;
    // Appends to the buffer; true. A write that would take the job past kMaxJobBytes is
    // refused whole (false, nothing written).
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    // Not supported.
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    // Sends the buffer in pieces of at most 64 bytes; a failed piece answers false at once (the
    // bytes not yet sent stay). A sent buffer is emptied. An empty buffer answers false.
    bool Send() override;

    bool HasSocket() const { return socket_ != nullptr; }
    std::size_t BufferedBytes() const { return buffer_.size(); }

private:
    std::vector<std::uint8_t> buffer_;
    std::unique_ptr<CQB_TCPSocket> socket_;
};
