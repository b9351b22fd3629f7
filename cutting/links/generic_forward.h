// CQB_VemoDevice_GenericForward: the base of the transports that find an inner device (a
// Bluetooth port, a USB chip) and hand it the bytes.
#pragma once

#include "cutting/links/generic_base.h"

class CQB_VemoDevice_GenericForward : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;

    // The inner device's answers; false, with nothing written or read, without one.
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

protected:
    // The device found and opened; null before Find or once it was dropped.
    virtual CQB_Device* forwarded() const = 0;
};
