// CQB_VemoDevice_GenericPrinter: a cutter behind the USB printer class, driven over its bulk
// endpoints.
#pragma once

#include <memory>
#include <vector>

#include "cutting/links/generic_base.h"
#include "platform/usb/usb_devices.h"

// The port's `name` is the device path: the device's instance id, "usb\vid_XXXX&pid_XXXX\" and
// its serial number (or its bus and port path). The device is its first printer-class
// interface; the kernel's printer driver is detached while the transport holds it.
class CQB_VemoDevice_GenericPrinter : public CQB_VemoDevice_GenericBase {
public:
    // Reads wait this long; writes wait without limit.
    static constexpr unsigned kReadTimeoutMs = 500;

    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;
    ~CQB_VemoDevice_GenericPrinter() override;

    // The first present printer interface whose lower-cased device path holds
    // "vid_xxxx&pid_yyyy" ("vid_xxxx&pid_" when the product id is 0 or less); its device path
    // goes to the port's `name`.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Opens and claims the device the port's `name` names. The line-state and time-out settings
    // of the communication settings mean nothing to a USB printer and are not applied.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Releases the device and gives it back to the kernel's driver; true.
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    // A read that times out answers true with what arrived (possibly nothing).
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
    // Not supported: false.
    virtual bool QueryStatus() { return false; }
    // Empties the list and adds the first present printer interface of the ids, as Find
    // matches them, as a printer port; true when the list is then not empty.
    virtual bool ListPrinters(CQB_DevicePortList& list, std::int32_t vendorId,
                              std::int32_t productId);

    bool IsOpen() const { return handle_ != nullptr; }

private:
    // The device path of the first matching interface; false when none (or no list).
    bool find_first(std::int32_t vendorId, std::int32_t productId, CQB_WString& path);
    void fail_open(int error);

    std::unique_ptr<tarnix::platform::UsbDeviceHandle> handle_;
    int interface_ = -1;
    std::uint8_t out_endpoint_ = 0;
    std::uint8_t in_endpoint_ = 0;
};

namespace tarnix::cutting {
// "vid_xxxx&pid_yyyy", or "vid_xxxx&pid_" when the product id is 0 or less.
std::wstring usb_match_text(std::int32_t vendorId, std::int32_t productId);
// The last "\"-separated component of an instance id.
std::wstring last_path_component(const std::wstring& instance_id);
// The USB printer interfaces; a listing that fails is logged.
bool list_usb_printers_logged(CQB_LogFile* log,
                              std::vector<tarnix::platform::UsbPrinterInterface>& printers);
}  // namespace tarnix::cutting
