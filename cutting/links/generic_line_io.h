// CQB_VemoDevice_GenericLineIO: the base of the transports that talk over a terminal line (the
// serial and the parallel port): it owns the line and hands writes and reads to it.
#pragma once

#include "cutting/links/generic_base.h"
#include "platform/serial/serial_line.h"

class CQB_VemoDevice_GenericLineIO : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;
    ~CQB_VemoDevice_GenericLineIO() override;

    // True, also when the line was not open.
    bool Close() override;
    // The count the line took or gave, also when it failed part way.
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    bool IsOpen() const { return line_.is_open(); }

protected:
    tarnix::platform::SerialLine line_;
};
