// CQB_VemoDevice_GenericLptIO: a cutter on a parallel printer port.
#pragma once

#include "cutting/links/generic_line_io.h"

// Port "LPT<n>" is /dev/lp<n-1>; the port's `path`, when set, names the device node instead.
class CQB_VemoDevice_GenericLptIO : public CQB_VemoDevice_GenericLineIO {
public:
    // Received bytes more than this far apart end a read.
    static constexpr std::uint32_t kReadIntervalMs = 500;

    using CQB_VemoDevice_GenericLineIO::CQB_VemoDevice_GenericLineIO;

    // Nothing to search: true.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
};
