// CQB_VemoDevice_GenericComIO: a cutter on a serial line (a COM port).
#pragma once

#include "cutting/links/generic_line_io.h"

// The port's `path`, when set, is the stable device name of the line, so a saved port survives
// renumbering; otherwise `index` is the line's number in the list of present serial ports.
class CQB_VemoDevice_GenericComIO : public CQB_VemoDevice_GenericLineIO {
public:
    using CQB_VemoDevice_GenericLineIO::CQB_VemoDevice_GenericLineIO;

    // The first present port whose lower-cased instance id holds "vid_xxxx&pid_yyyy" or
    // "vid_xxxx+pid_yyyy": index its number, name its instance id, path its stable name.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Overlapped reads answer true only once a byte arrived.
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
};
