// The direct USB transports: bulk pipes of a device's interface 0 over libusb, and the vendor
// interfaces this system does not have.
#include "cutting/links/generic_usb_devices.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "cutting/links/com_ports.h"
#include "cutting/links/detail/bulk_slices.h"

namespace tp = tarnix::platform;
namespace tc = tarnix::cutting;

// ---- WinUSB-style bulk pipes

CQB_VemoDevice_GenericUsb::CQB_VemoDevice_GenericUsb(CQB_VemoCutter* cutter)
    : CQB_VemoDevice_GenericBase(cutter) {
    LoadWinUsb();
}

CQB_VemoDevice_GenericUsb::~CQB_VemoDevice_GenericUsb() {
    Close();
}

bool CQB_VemoDevice_GenericUsb::LoadWinUsb() {
    loaded_ = true;
    return loaded_;
}

bool CQB_VemoDevice_GenericUsb::Find(std::int32_t vendorId, std::int32_t productId,
                                     const wchar_t*) {
    LogMessageBuffered(log, "Find GenUSB: %x, %x", static_cast<unsigned>(vendorId),
                       static_cast<unsigned>(productId));
    SetPort(nullptr);
    std::vector<tp::UsbDeviceInfo> devices;
    int error = 0;
    if (!tp::usb_device_source().list_devices(devices, error)) {
        LogMessage(log, "SetupDIGetClassDevs Failed");
        return false;
    }
    const std::size_t count = std::min(devices.size(), tp::kMaxUsbDevices);
    for (std::size_t i = 0; i < count; ++i) {
        CQB_WString text = CQB_WString::FromUtf8(tp::usb_instance_id(devices[i]).c_str());
        const CQB_WString lower = ToLowerCopy(text.c_str());
        if (tc::text_has_usb_ids(lower.c_str(), vendorId, productId, true)) {
            port.name = text;
            return true;
        }
    }
    return false;
}

unsigned CQB_VemoDevice_GenericUsb::timeout_for(std::uint32_t constant, std::uint32_t multiplier,
                                                std::uint32_t length) {
    // 0 waits without limit, as a pipe without a time-out policy does.
    const std::uint64_t total =
        static_cast<std::uint64_t>(constant) + static_cast<std::uint64_t>(multiplier) * length;
    return static_cast<unsigned>(std::min<std::uint64_t>(total, 0x7FFFFFFFu));
}

bool CQB_VemoDevice_GenericUsb::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (!loaded_) {
        LogMessage(log, "winusbdll failed");
        return false;
    }
    Close();
    const std::string name = port.name.ToUtf8StdString();
    std::vector<tp::UsbDeviceInfo> devices;
    int error = tp::kUsbErrorNoDevice;
    const tp::UsbDeviceInfo* device = nullptr;
    if (!name.empty() && tp::usb_device_source().list_devices(devices, error)) {
        error = tp::kUsbErrorNoDevice;
        const std::size_t count = std::min(devices.size(), tp::kMaxUsbDevices);
        for (std::size_t i = 0; i < count && device == nullptr; ++i) {
            if (tp::usb_instance_id(devices[i]) == name) {
                device = &devices[i];
            }
        }
    }
    std::unique_ptr<tp::UsbDeviceHandle> opened;
    if (device != nullptr) {
        opened = tp::usb_device_source().open(*device, error);
    }
    if (!opened) {
        LogMessage(log, "Opening: %s", name.c_str());
        LogMessage(log, "Opening failed; %d", error);
        return false;
    }
    if (!opened->claim_interface(0, error)) {
        LogMessage(log, "winusb init failed: %d", error);
        return false;
    }
    handle_ = std::move(opened);
    claimed_ = true;

    const tp::UsbInterfaceInfo* first = nullptr;
    for (const tp::UsbInterfaceInfo& iface : device->interfaces) {
        if (iface.number == 0) {
            first = &iface;
            break;
        }
    }
    if (first == nullptr || !handle_->set_alt_setting(0, 0, error)) {
        LogMessage(log, "query interface result error");
        return true;
    }
    for (const std::uint8_t endpoint : first->bulk_endpoints) {
        const bool in = (endpoint & 0x80) != 0;
        std::uint8_t& pipe = in ? inPipe_ : outPipe_;
        const std::uint32_t preferred = in ? commSettings.usbInPipe : commSettings.usbOutPipe;
        // A preferred pipe, once seen, is kept; otherwise the last one listed wins.
        if (preferred > 0 && pipe == preferred) {
            continue;
        }
        pipe = endpoint;
    }
    return true;
}

bool CQB_VemoDevice_GenericUsb::Close() {
    if (handle_ && claimed_) {
        handle_->release_interface(0);
    }
    claimed_ = false;
    handle_.reset();
    inPipe_ = 0;
    outPipe_ = 0;
    return true;
}

bool CQB_VemoDevice_GenericUsb::Write(const void* bytes, std::uint32_t length,
                                      std::uint32_t& written) {
    written = 0;
    if (!handle_ || outPipe_ == 0) {
        return false;
    }
    std::size_t done = 0;
    int error = 0;
    const bool ok = tarnix::cutting::detail::write_bulk_in_slices(
        *handle_, outPipe_, bytes, length,
        timeout_for(commSettings.writeTotalTimeoutConstant,
                    commSettings.writeTotalTimeoutMultiplier, length),
        kWaitSliceMs, cancelFlag, done, error);
    written = static_cast<std::uint32_t>(done);
    return ok;
}

bool CQB_VemoDevice_GenericUsb::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    read = 0;
    if (!handle_ || inPipe_ == 0) {
        return false;
    }
    std::size_t done = 0;
    int error = 0;
    const bool ok =
        handle_->bulk_transfer(inPipe_, buffer, capacity, done,
                               timeout_for(commSettings.readTotalTimeoutConstant,
                                           commSettings.readTotalTimeoutMultiplier, capacity),
                               error);
    read = static_cast<std::uint32_t>(std::min<std::size_t>(done, capacity));
    return ok;
}

// ---- Summa

CQB_VemoDevice_GenericSummaUsb::~CQB_VemoDevice_GenericSummaUsb() {
    Close();
}

bool CQB_VemoDevice_GenericSummaUsb::Find(std::int32_t, std::int32_t, const wchar_t*) {
    if (library_ != nullptr) {
        return openFile_ != nullptr;
    }
    CQB_FilePath drivers;
    drivers.SetInExeFolder(L"Drivers");
    CQB_FilePath summa;
    summa.SetFolderAndName(drivers.GetPath().c_str(), L"Summa");
    CQB_FilePath file;
    file.SetFolderAndName(summa.GetPath().c_str(), L"summausbx64.dll");
    // Only the installed folder, by its full path: never the library search path.
    if (!file.Exists()) {
        return false;
    }
    library_ = ::dlopen(file.GetPathUtf8().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        return false;
    }
    openFile_ = reinterpret_cast<OpenFile>(::dlsym(library_, "open_file"));
    return openFile_ != nullptr;
}

bool CQB_VemoDevice_GenericSummaUsb::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (openFile_ == nullptr) {
        return false;
    }
    auto open_pipe = [this](const char* name) {
        std::array<char, 32> buffer{};
        std::strncpy(buffer.data(), name, buffer.size() - 1);
        const std::intptr_t handle = openFile_(buffer.data(), 0);
        return handle < 0 || handle > 0x7FFFFFFF ? -1 : static_cast<int>(handle);
    };
    writeHandle_ = open_pipe("PIPE01");
    if (writeHandle_ < 0) {
        return false;
    }
    readHandle_ = open_pipe("PIPE00");
    return readHandle_ >= 0;
}

bool CQB_VemoDevice_GenericSummaUsb::Close() {
    if (writeHandle_ >= 0) {
        ::close(writeHandle_);
    }
    if (readHandle_ >= 0) {
        ::close(readHandle_);
    }
    writeHandle_ = readHandle_ = -1;
    openFile_ = nullptr;
    if (library_ != nullptr) {
        ::dlclose(library_);
        library_ = nullptr;
    }
    return true;
}

bool CQB_VemoDevice_GenericSummaUsb::Write(const void* bytes, std::uint32_t length,
                                           std::uint32_t& written) {
    written = 0;
    if (writeHandle_ < 0) {
        return false;
    }
    const ssize_t n = ::write(writeHandle_, bytes, length);
    if (n < 0) {
        return false;
    }
    written = static_cast<std::uint32_t>(n);
    return true;
}

bool CQB_VemoDevice_GenericSummaUsb::Read(void* buffer, std::uint32_t capacity,
                                          std::uint32_t& read) {
    read = 0;
    if (readHandle_ < 0) {
        return false;
    }
    const ssize_t n = ::read(readHandle_, buffer, capacity);
    if (n < 0) {
        return false;
    }
    read = static_cast<std::uint32_t>(n);
    return true;
}

// ---- Mimaki

bool CQB_VemoDevice_GenericMimakiUsb::Find(std::int32_t, std::int32_t, const wchar_t*) {
    // The driver's interface class lists no device on this system.
    return false;
}

bool CQB_VemoDevice_GenericMimakiUsb::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    // A stored interface path is never opened as a file: there is no such driver here.
    LogMessage(log, "Opening: %s", port.name.ToUtf8StdString().c_str());
    LogMessage(log, "Opening failed; %d", ENODEV);
    return false;
}

bool CQB_VemoDevice_GenericMimakiUsb::Write(const void*, std::uint32_t, std::uint32_t& written) {
    written = 0;
    return false;
}

bool CQB_VemoDevice_GenericMimakiUsb::Read(void*, std::uint32_t, std::uint32_t& read) {
    read = 0;
    return false;
}

// ---- IOKit

bool CQB_VemoDevice_GenericIOKit::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    return true;
}

bool CQB_VemoDevice_GenericIOKit::Write(const void*, std::uint32_t, std::uint32_t& written) {
    written = 0;
    return false;
}

bool CQB_VemoDevice_GenericIOKit::Read(void*, std::uint32_t, std::uint32_t& read) {
    read = 0;
    return false;
}

bool CQB_VemoDevice_GenericIOKit::QueryDevices(CQB_DevicePortList& list, std::int32_t vendorId,
                                               std::int32_t productId) {
    LogMessageBuffered(log, "FindIOKitDevice %04X; %04X", static_cast<unsigned>(vendorId),
                       static_cast<unsigned>(productId));
    return !list.ports.empty();
}
