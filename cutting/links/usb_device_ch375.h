// CQB_UsbDeviceCh375: a WCH CH375 USB chip driven with bulk transfers; every write of up to 64
// bytes is acknowledged by the cutter with a reply starting XON.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "cutting/links/device.h"
#include "platform/usb/usb_devices.h"

class CQB_UsbDeviceCh375 : public CQB_Device {
public:
    // The chip maker's vendor ids; device 0 is the first present device of either.
    static constexpr std::uint16_t kVendorA = 0x4348;
    static constexpr std::uint16_t kVendorB = 0x1A86;
    static constexpr std::uint32_t kPacketSize = 64;
    static constexpr std::uint32_t kIoTimeoutMs = 1000;
    static constexpr std::uint32_t kFirstReplyWaitMs = 200;
    static constexpr int kReplyTries = 5;
    static constexpr std::uint8_t kAck = 0x11;

    CQB_UsbDeviceCh375();
    ~CQB_UsbDeviceCh375() override;

    // True when device 0 has both ids; no further device is looked at.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Opens device 0 with 1,000 ms read and write time-outs.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    // In packets of at most 64 bytes, each acknowledged; `written` counts acknowledged bytes.
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    virtual bool IsOpen() const { return handle_ != nullptr; }
    virtual bool SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs);
    // One bulk transfer each; the count is what moved.
    virtual bool WriteData(const void* bytes, std::uint32_t length, std::uint32_t& written);
    virtual bool ReadData(void* buffer, std::uint32_t capacity, std::uint32_t& read);

    // How the first-reply wait sleeps; tests record it.
    void SetSleep(std::function<void(std::uint32_t)> sleep) { sleep_ = std::move(sleep); }
    std::uint32_t AcknowledgedWrites() const { return acknowledged_; }

private:
    // The first present device of the maker's vendor ids; false when there is none.
    static bool device_zero(tarnix::platform::UsbDeviceInfo& device);
    bool write_packet(const unsigned char* bytes, std::uint32_t length);

    std::int32_t index_ = -1;
    std::unique_ptr<tarnix::platform::UsbDeviceHandle> handle_;
    std::int32_t claimed_ = -1;
    std::uint8_t outEndpoint_ = 0;
    std::uint8_t inEndpoint_ = 0;
    std::uint32_t readTimeout_ = kIoTimeoutMs;
    std::uint32_t writeTimeout_ = kIoTimeoutMs;
    std::uint32_t acknowledged_ = 0;
    std::array<unsigned char, 70> packet_{};
    std::array<unsigned char, 64> reply_{};
    std::uint32_t storedReadTimeout_ = 500;
    std::uint32_t storedWriteTimeout_ = 500;
    std::function<void(std::uint32_t)> sleep_;
};
