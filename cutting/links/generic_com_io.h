// CQB_VemoDevice_GenericComIO: a cutter on a serial line (a COM port).
#pragma once

#include <string>

#include "cutting/links/generic_base.h"
#include "platform/serial/serial_line.h"

// The port's `path`, when set, is the stable device name of the line, so a saved port survives
// renumbering; otherwise `index` is the line's number in the list of present serial ports.
class CQB_VemoDevice_GenericComIO : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;
    ~CQB_VemoDevice_GenericComIO() override;

    // The first present port whose lower-cased instance id holds "vid_xxxx&pid_yyyy" or
    // "vid_xxxx+pid_yyyy": index its number, name its instance id, path its stable name.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    bool IsOpen() const { return line_.is_open(); }

private:
    // The device node to open and the name the log shows.
    bool device_path(std::string& path, std::string& shown) const;

    tarnix::platform::SerialLine line_;
};
