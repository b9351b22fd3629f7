// CQB_DeviceCommSettings: how a transport opens its port (line settings, handshake, time-outs).
#pragma once

#include <array>
#include <cstdint>

#include "core/text/wstring.h"

namespace tarnix::platform {
class SerialLine;
struct SerialLineSettings;
struct SerialTimeouts;
}  // namespace tarnix::platform

// Copies take every field except the second spare text, which stays the target's own.
class CQB_DeviceCommSettings {
public:
    // Bits of `flowControl`.
    static constexpr std::uint32_t kRtsCts = 0x01;
    static constexpr std::uint32_t kDtrDsr = 0x02;
    static constexpr std::uint32_t kXonXoff = 0x04;
    static constexpr std::uint32_t kRtsHandshake = 0x08;
    static constexpr std::uint32_t kDtrHandshake = 0x10;
    static constexpr std::uint32_t kKeepUsbPrinterLines = 0x20;
    static constexpr std::uint32_t kNoDsrOutFlow = 0x40;
    static constexpr std::uint32_t kNoCtsOutFlow = 0x80;

    CQB_DeviceCommSettings() = default;
    CQB_DeviceCommSettings(const CQB_DeviceCommSettings& other) { CopyFrom(other); }
    CQB_DeviceCommSettings& operator=(const CQB_DeviceCommSettings& other) {
        CopyFrom(other);
        return *this;
    }
    void CopyFrom(const CQB_DeviceCommSettings& other);

    // The line settings of the serial transport: raw, 8 data bits, no parity, one stop bit, the
    // rate and the handshake of `flowControl`.
    tarnix::platform::SerialLineSettings ToSerialLineSettings() const;
    tarnix::platform::SerialTimeouts ToSerialTimeouts() const;
    // The form the USB chip transports use on a serial line: rate, `dataBits`, no parity, one
    // stop bit; with `flowControl` exactly 4 the XON/XOFF characters, CTS flow, DTR and RTS.
    // Then the five time-outs. Always true (a line without settings keeps its own).
    bool ApplyToHandle(tarnix::platform::SerialLine& line) const;

    bool keepLineSettings = false;
    std::uint32_t flowControl = kXonXoff;
    std::uint32_t baudRate = 38400;
    std::uint32_t reservedA = 1;
    std::uint32_t reservedB = 0;
    std::uint8_t dataBits = 8;
    std::uint8_t reservedC = 0;
    std::uint8_t xonChar = 0x11;
    std::uint8_t xoffChar = 0x13;
    std::uint32_t tcpPort = 0;
    std::uint32_t readTotalTimeoutConstant = 500;
    std::uint32_t writeTotalTimeoutConstant = 0;
    std::uint32_t readIntervalTimeout = 0;
    std::uint32_t readTotalTimeoutMultiplier = 0;
    std::uint32_t writeTotalTimeoutMultiplier = 0;
    std::uint32_t reservedE = 1;
    std::uint32_t reservedF = 1;
    std::array<CQB_WString, 6> texts;
    bool overlapped = false;
    std::uint32_t usbOutPipe = 0;
    std::uint32_t usbInPipe = 0;
    bool reservedFlag = true;
    bool documentPerWrite = false;
};
