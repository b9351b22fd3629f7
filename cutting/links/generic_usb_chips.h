// The transport kinds that wrap a USB chip link: CDC serial, WCH CH375, FTDI and Silicon Labs
// CP210x. Each finds its device through the chip link and forwards writes and reads to it.
#pragma once

#include <cstdint>
#include <memory>

#include "cutting/links/ftdi.h"
#include "cutting/links/generic_base.h"
#include "cutting/links/generic_forward.h"
#include "cutting/links/usb_device_ch375.h"
#include "cutting/links/usb_serial_bridges.h"

// A kind that wraps one chip device, made on the first Find or Open: a failed Find drops it,
// Close closes and drops it (true, also without one), writes and reads are forwarded (false
// without one).
template <typename Chip>
class CQB_VemoDevice_GenericChip : public CQB_VemoDevice_GenericForward {
public:
    using CQB_VemoDevice_GenericForward::CQB_VemoDevice_GenericForward;

    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;

    Chip* Inner() const { return device_.get(); }

protected:
    CQB_Device* forwarded() const override { return device_.get(); }

    std::unique_ptr<Chip> device_;
};

class CQB_VemoDevice_GenericCDC : public CQB_VemoDevice_GenericChip<CQB_UsbDeviceCdc> {
public:
    using CQB_VemoDevice_GenericChip::CQB_VemoDevice_GenericChip;

    // Copies the found port number into its own `index`.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    virtual bool ApplyTimeouts(const CQB_DeviceCommSettings& settings);
};

class CQB_VemoDevice_GenericCh375 : public CQB_VemoDevice_GenericChip<CQB_UsbDeviceCh375> {
public:
    using CQB_VemoDevice_GenericChip::CQB_VemoDevice_GenericChip;

    virtual void Idle() {}
    virtual bool HasDevice() const { return device_ != nullptr; }
    // No queue counts are kept: false with 0.
    virtual bool GetInputCount(std::uint32_t& count);
    virtual bool GetOutputCount(std::uint32_t& count);
    virtual void Sleep(std::uint32_t milliseconds);
};

class CQB_VemoDevice_GenericFtdi : public CQB_VemoDevice_GenericForward {
public:
    using CQB_VemoDevice_GenericForward::CQB_VemoDevice_GenericForward;
    ~CQB_VemoDevice_GenericFtdi() override;

    // The chip's serial port by ids, else by the description "usb serial port", else the chip
    // library by ids and description.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Opens the active device; the chip library is then configured from the settings. Close,
    // writes and reads go to the active device; the devices stay until destruction.
    bool Open(const CQB_DeviceCommSettings& settings) override;

    // The serial-port device or the library device, whichever Find made active; else null.
    CQB_FtdiBase* Active() const { return active_; }
    CQB_FtdiDeviceIO* SerialDevice() const { return io_.get(); }
    CQB_FtdiDll* LibraryDevice() const { return dll_.get(); }

protected:
    CQB_Device* forwarded() const override { return active_; }

private:
    std::unique_ptr<CQB_FtdiDeviceIO> io_;
    std::unique_ptr<CQB_FtdiDll> dll_;
    CQB_FtdiBase* active_ = nullptr;
};

class CQB_VemoDevice_GenericSiliconLabsCP210 : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;

    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Closed and marked inactive; true.
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
    virtual bool ApplyTimeouts(const CQB_DeviceCommSettings& settings);
    virtual bool Flush() { return bridge_.Flush(); }

    bool IsActive() const { return active_; }
    const CQB_SiliconLabsCP210& Bridge() const { return bridge_; }

private:
    CQB_SiliconLabsCP210 bridge_;
    bool active_ = false;
};
