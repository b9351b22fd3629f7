// The CP210x and CDC serial bridges: found among the present serial ports, driven with termios.
#include "cutting/links/usb_serial_bridges.h"

#include <cwchar>
#include <string>

#include "cutting/links/com_ports.h"
#include "cutting/links/detail/line_transfer.h"

namespace tc = tarnix::cutting;

namespace {

bool open_line(const CQB_DevicePort& port, tarnix::platform::SerialLine& line) {
    std::string shown;
    int error = 0;
    return tc::open_com_port(port, line, shown, error);
}

using tc::detail::read_line;
using tc::detail::write_line;

}  // namespace

// ---- CP210x

CQB_SiliconLabsCP210::~CQB_SiliconLabsCP210() {
    line_.close();
}

bool CQB_SiliconLabsCP210::Find(std::int32_t, std::int32_t, const wchar_t*) {
    SetPort(nullptr);
    for (const tc::ComPort& present : tc::present_com_ports()) {
        const CQB_WString lower = ToLowerCopy(present.description.c_str());
        if (std::wcsstr(lower.c_str(), L"cp210x usb to uart") == nullptr) {
            continue;
        }
        port.index = present.number;
        port.name = lower;
        return true;
    }
    return false;
}

bool CQB_SiliconLabsCP210::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (!open_line(port, line_)) {
        return false;
    }
    commSettings.ApplyToHandle(line_);
    return ApplyTimeouts(commSettings);
}

bool CQB_SiliconLabsCP210::ApplyTimeouts(const CQB_DeviceCommSettings& settings) {
    line_.set_timeouts(settings.ToSerialTimeouts());
    return true;
}

bool CQB_SiliconLabsCP210::Close() {
    line_.close();
    return true;
}

bool CQB_SiliconLabsCP210::Write(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    return write_line(line_, cancelFlag, bytes, length, written);
}

bool CQB_SiliconLabsCP210::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    return read_line(line_, cancelFlag, buffer, capacity, read);
}

bool CQB_SiliconLabsCP210::GetStatus(std::uint32_t& received, std::uint32_t& toSend,
                                     std::uint32_t& events) {
    received = 1;
    toSend = 0;
    events = 0;
    return false;
}

bool CQB_SiliconLabsCP210::WritePaced(const void* bytes, std::uint32_t length,
                                      std::uint32_t& written) {
    written = 0;
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (std::uint32_t i = 0; i < length; ++i) {
        std::uint32_t one = 0;
        if (!write_line(line_, cancelFlag, at + i, 1, one)) {
            return false;
        }
        written += one;
    }
    return true;
}

// ---- CDC

CQB_UsbDeviceCdc::~CQB_UsbDeviceCdc() {
    line_.close();
}

bool CQB_UsbDeviceCdc::Find(std::int32_t vendorId, std::int32_t productId, const wchar_t*) {
    comNumber_ = 0;
    for (const tc::ComPort& present : tc::present_com_ports()) {
        const CQB_WString lower = ToLowerCopy(present.instanceId.c_str());
        if (tc::text_has_usb_ids(lower.c_str(), vendorId, productId, false)) {
            comNumber_ = present.number;
            return true;
        }
    }
    return false;
}

bool CQB_UsbDeviceCdc::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (!open_line(port, line_)) {
        return false;
    }
    commSettings.ApplyToHandle(line_);
    tarnix::platform::SerialTimeouts timeouts = commSettings.ToSerialTimeouts();
    timeouts.read_interval = 500;
    timeouts.read_constant = 500;
    timeouts.write_constant = 500;
    line_.set_timeouts(timeouts);
    return true;
}

bool CQB_UsbDeviceCdc::ApplyTimeouts(const CQB_DeviceCommSettings& settings) {
    line_.set_timeouts(settings.ToSerialTimeouts());
    return true;
}

bool CQB_UsbDeviceCdc::Close() {
    line_.close();
    return true;
}

bool CQB_UsbDeviceCdc::Write(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    return write_line(line_, cancelFlag, bytes, length, written);
}

bool CQB_UsbDeviceCdc::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    return read_line(line_, cancelFlag, buffer, capacity, read);
}
