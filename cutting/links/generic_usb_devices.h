// The transport kinds that reach a cutter's USB interface directly: WinUSB-style bulk pipes on
// libusb, the Summa and Mimaki vendor interfaces (absent on this system) and the IOKit stand-in.
#pragma once

#include <cstdint>
#include <memory>

#include "cutting/links/generic_base.h"
#include "platform/usb/usb_devices.h"

// The device is named by the port's `name`, the instance id text of the USB device list.
class CQB_VemoDevice_GenericUsb : public CQB_VemoDevice_GenericBase {
public:
    explicit CQB_VemoDevice_GenericUsb(CQB_VemoCutter* cutter);
    ~CQB_VemoDevice_GenericUsb() override;

    // The first present device whose lower-cased instance id holds the ids joined by "&" or
    // "+": its instance id becomes the port's name.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Interface 0 claimed (a kernel driver detached while held), alternate setting 0, and its
    // bulk endpoints as pipes: the last of each direction, or the settings' preferred ids.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
    // libusb is linked: true.
    virtual bool LoadWinUsb();

    std::uint8_t InPipe() const { return inPipe_; }
    std::uint8_t OutPipe() const { return outPipe_; }
    bool IsOpen() const { return handle_ != nullptr; }

private:
    // A transfer's time limit from the settings: constant plus multiplier per byte, capped.
    static unsigned timeout_for(std::uint32_t constant, std::uint32_t multiplier,
                                std::uint32_t length);

    bool loaded_ = false;
    std::unique_ptr<tarnix::platform::UsbDeviceHandle> handle_;
    bool claimed_ = false;
    std::uint8_t inPipe_ = 0;
    std::uint8_t outPipe_ = 0;
};

// The Summa library is a Windows library: it is looked for only in the program's
// "Drivers/Summa" folder and never loads here.
class CQB_VemoDevice_GenericSummaUsb : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;
    ~CQB_VemoDevice_GenericSummaUsb() override;

    // Ids and text are not used; true when the library and its "open_file" are there.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

private:
    using OpenFile = std::intptr_t (*)(const char* name, int mode);

    void* library_ = nullptr;
    OpenFile openFile_ = nullptr;
    int writeHandle_ = -1;
    int readHandle_ = -1;
};

// The Mimaki driver's device-interface class does not exist here: nothing is found or opened.
class CQB_VemoDevice_GenericMimakiUsb : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;

    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override { return true; }
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
};

// No IOKit here: nothing is found, writes and reads fail.
class CQB_VemoDevice_GenericIOKit : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;

    bool Find(std::int32_t, std::int32_t, const wchar_t*) override { return false; }
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override { return true; }
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    // Logs the ids (buffered); answers whether the list already holds a port, adding none.
    virtual bool QueryDevices(CQB_DevicePortList& list, std::int32_t vendorId,
                              std::int32_t productId);
    virtual bool Probe() { return false; }
    virtual bool Release() { return true; }
};
