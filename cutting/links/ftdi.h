// The FTDI USB serial chip: as the kernel's serial port (CQB_FtdiDeviceIO) and driven directly
// through the chip library (CQB_FtdiDll), on their common base CQB_FtdiBase.
#pragma once

#include <cstdint>
#include <memory>

#include "cutting/links/device.h"
#include "platform/serial/serial_line.h"
#include "platform/usb/ftdi_chips.h"

class CQB_FtdiBase : public CQB_Device {
public:
    virtual bool Load() { return true; }
    virtual bool Unload() { return true; }
    virtual void Idle() {}
    virtual bool SetBaudRate(std::uint32_t) { return false; }
    // Mode 0x100 RTS/CTS, 0x200 DTR/DSR, 0x400 XON/XOFF with the two characters.
    virtual bool SetFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) { return false; }
    // Word length, stop bits (0 one), parity (0 none).
    virtual bool SetDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) { return false; }
    virtual bool SetTimeouts(std::uint32_t, std::uint32_t) { return false; }
    virtual bool GetStatus(std::uint32_t& received, std::uint32_t& toSend, std::uint32_t& events) {
        received = toSend = events = 0;
        return false;
    }
    // One byte at a time.
    virtual bool WritePaced(const void*, std::uint32_t, std::uint32_t& written) {
        written = 0;
        return false;
    }
};

// The chip as the serial port of the kernel's ftdi_sio driver.
class CQB_FtdiDeviceIO : public CQB_FtdiBase {
public:
    ~CQB_FtdiDeviceIO() override;

    // The first present port whose lower-cased instance id holds the ids joined by "&" or "+":
    // index its number, name its instance id.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
    // Stored only.
    bool SetFlowControl(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) override;
    // Received 1, to send 0, events 0.
    bool GetStatus(std::uint32_t& received, std::uint32_t& toSend, std::uint32_t& events) override;
    bool WritePaced(const void* bytes, std::uint32_t length, std::uint32_t& written) override;

    // The first present port whose lower-cased description holds `text`: index its number,
    // name its description.
    virtual bool FindByDescription(const wchar_t* text);
    // Every present port with the ids in its instance id, or "usb" and "serial" in its
    // description, as a new port (index its number, name its description). False when the
    // ports cannot be had.
    virtual bool ListPorts(std::int32_t vendorId, std::int32_t productId, CQB_DevicePortList& list);
    virtual bool IsOpen() const { return line_.is_open(); }

private:
    tarnix::platform::SerialLine line_;
    std::uint16_t flowMode_ = 0;
    std::uint8_t flowXon_ = 0;
    std::uint8_t flowXoff_ = 0;
};

// The chip driven directly through libftdi1.
class CQB_FtdiDll : public CQB_FtdiBase {
public:
    ~CQB_FtdiDll() override;

    // The library is linked: true.
    bool Load() override;
    bool Unload() override;
    // The chips of the ids; the first whose id (vendor * 65536 + product) matches is taken, and
    // with a description that chip's description must equal it, ignoring case.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Opens the found chip; the settings are not used (the FTDI kind configures it).
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Reset() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
    bool SetBaudRate(std::uint32_t baud) override;
    bool SetFlowControl(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) override;
    bool SetDataCharacteristics(std::uint8_t bits, std::uint8_t stopBits,
                                std::uint8_t parity) override;
    bool SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    bool GetStatus(std::uint32_t& received, std::uint32_t& toSend, std::uint32_t& events) override;
    // Waits the byte delay before each byte; a byte whose write fails is not counted.
    bool WritePaced(const void* bytes, std::uint32_t length, std::uint32_t& written) override;

    virtual bool GetQueueStatus(std::uint32_t& received);
    virtual bool SetUSBParameters(std::uint32_t inSize, std::uint32_t outSize);
    virtual bool SetChars(std::uint8_t eventChar, bool eventOn, std::uint8_t errorChar,
                          bool errorOn);
    virtual bool SetLatencyTimer(std::uint8_t milliseconds);
    virtual bool SetBitMode(std::uint8_t mask, std::uint8_t mode);

    bool IsOpen() const { return chip_ != nullptr; }
    // The found chip's position in the list; -1 when none.
    std::int32_t FoundIndex() const { return index_; }

    std::uint32_t byteDelayMicroseconds = 1000;

private:
    std::int32_t index_ = -1;
    std::uint16_t vendor_ = 0;
    std::uint16_t product_ = 0;
    std::unique_ptr<tarnix::platform::FtdiChip> chip_;
};
