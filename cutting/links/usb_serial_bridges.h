// USB serial bridges reached as the kernel's serial ports: the Silicon Labs CP210x bridge
// (cp210x driver) and USB CDC serial devices (cdc_acm driver).
#pragma once

#include <cstdint>

#include "cutting/links/device.h"
#include "platform/serial/serial_line.h"

class CQB_SiliconLabsCP210 : public CQB_Device {
public:
    ~CQB_SiliconLabsCP210() override;

    // Ids and text are not used: the first present port described "cp210x usb to uart"
    // (lower-cased) becomes the port, index its number, name its lower-cased description.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // The line settings of the record, then its five time-outs.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Reset() override { return false; }
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
    // Received 1, to send 0, events 0; false.
    virtual bool GetStatus(std::uint32_t& received, std::uint32_t& toSend, std::uint32_t& events);
    virtual bool WritePaced(const void* bytes, std::uint32_t length, std::uint32_t& written);
    virtual bool Flush() { return true; }

    // The five time-outs of the record; true.
    bool ApplyTimeouts(const CQB_DeviceCommSettings& settings);
    bool IsOpen() const { return line_.is_open(); }

private:
    tarnix::platform::SerialLine line_;
};

class CQB_UsbDeviceCdc : public CQB_Device {
public:
    ~CQB_UsbDeviceCdc() override;

    // The first present port whose lower-cased instance id holds "vid_xxxx&pid_yyyy"; its
    // number is kept (FoundNumber), not put into the port.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Opens the port's number; the line settings of the record, then 500 ms between received
    // bytes and 500 ms read and write constants.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    bool ApplyTimeouts(const CQB_DeviceCommSettings& settings);
    std::int32_t FoundNumber() const { return comNumber_; }
    bool IsOpen() const { return line_.is_open(); }

private:
    tarnix::platform::SerialLine line_;
    std::int32_t comNumber_ = 0;
};
