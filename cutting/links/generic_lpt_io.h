// CQB_VemoDevice_GenericLptIO: a cutter on a parallel printer port.
#pragma once

#include "cutting/links/generic_base.h"
#include "platform/serial/serial_line.h"

// Port "LPT<n>" is /dev/lp<n-1>; the port's `path`, when set, names the device node instead.
class CQB_VemoDevice_GenericLptIO : public CQB_VemoDevice_GenericBase {
public:
    // Received bytes more than this far apart end a read.
    static constexpr std::uint32_t kReadIntervalMs = 500;

    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;
    ~CQB_VemoDevice_GenericLptIO() override;

    // Nothing to search: true.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    bool IsOpen() const { return line_.is_open(); }

private:
    tarnix::platform::SerialLine line_;
};
