// The USB printer-class transport on libusb.
#include "cutting/links/generic_printer.h"

#include <cwchar>
#include <string>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/links/detail/bulk_slices.h"

namespace tarnix::cutting {

std::wstring usb_match_text(std::int32_t vendorId, std::int32_t productId) {
    wchar_t text[48];
    if (productId <= 0) {
        std::swprintf(text, 48, L"vid_%04x&pid_", static_cast<unsigned>(vendorId) & 0xFFFFu);
    } else {
        std::swprintf(text, 48, L"vid_%04x&pid_%04x", static_cast<unsigned>(vendorId) & 0xFFFFu,
                      static_cast<unsigned>(productId) & 0xFFFFu);
    }
    return text;
}

std::wstring last_path_component(const std::wstring& instance_id) {
    const std::size_t slash = instance_id.rfind(L'\\');
    return slash == std::wstring::npos ? instance_id : instance_id.substr(slash + 1);
}

bool list_usb_printers_logged(CQB_LogFile* log,
                              std::vector<tarnix::platform::UsbPrinterInterface>& printers) {
    int error = 0;
    if (!tarnix::platform::list_usb_printers(printers, error)) {
        LogMessage(log, "SetupDiGetClassDev failed");
        return false;
    }
    return true;
}

}  // namespace tarnix::cutting

namespace {

namespace tp = tarnix::platform;

}  // namespace

CQB_VemoDevice_GenericPrinter::~CQB_VemoDevice_GenericPrinter() {
    Close();
}

bool CQB_VemoDevice_GenericPrinter::find_first(std::int32_t vendorId, std::int32_t productId,
                                               CQB_WString& path) {
    LogMessageBuffered(log, "FindPrinterDevice %04X; %04X", static_cast<unsigned>(vendorId),
                       static_cast<unsigned>(productId));
    std::vector<tp::UsbPrinterInterface> printers;
    if (!tarnix::cutting::list_usb_printers_logged(log, printers)) {
        return false;
    }
    const std::wstring match = tarnix::cutting::usb_match_text(vendorId, productId);
    for (const tp::UsbPrinterInterface& printer : printers) {
        const CQB_WString given = CQB_WString::FromUtf8(printer.instance_id.c_str());
        const CQB_WString lower = ToLowerCopy(given.c_str());
        LogMessage(log, "Try %s", lower.ToUtf8StdString().c_str());
        if (std::wcsstr(lower.c_str(), match.c_str()) != nullptr) {
            path = given;
            LogMessage(log, "Found %s", printer.instance_id.c_str());
            return true;
        }
    }
    LogMessage(log, "SetupDiFailed: %d", tp::kUsbErrorNotFound);
    return false;
}

bool CQB_VemoDevice_GenericPrinter::Find(std::int32_t vendorId, std::int32_t productId,
                                         const wchar_t*) {
    CQB_WString path;
    if (!find_first(vendorId, productId, path)) {
        return false;
    }
    port.name = path;
    return true;
}

bool CQB_VemoDevice_GenericPrinter::ListPrinters(CQB_DevicePortList& list,
                                                 std::int32_t vendorId,
                                                 std::int32_t productId) {
    list.Clear();
    CQB_WString path;
    if (find_first(vendorId, productId, path)) {
        auto found = std::make_unique<CQB_DevicePort>();
        found->kind = CQB_PortKind::kPrinter;
        found->name = path;
        AddDevicePortUnique(list, found);
    }
    return !list.ports.empty();
}

void CQB_VemoDevice_GenericPrinter::fail_open(int error) {
    LogMessage(log, "Opening: %s", port.name.ToUtf8StdString().c_str());
    LogMessage(log, "Br %d", static_cast<int>(commSettings.baudRate));
    LogMessage(log, "Fl %d", static_cast<int>(commSettings.flowControl));
    LogMessage(log, "Opening failed; %d", error);
}

bool CQB_VemoDevice_GenericPrinter::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (port.name.IsEmpty()) {
        return false;
    }
    Close();
    std::vector<tp::UsbPrinterInterface> printers;
    int error = 0;
    if (!tp::list_usb_printers(printers, error)) {
        fail_open(error);
        return false;
    }
    const CQB_WString wanted = ToLowerCopy(port.name.c_str());
    for (const tp::UsbPrinterInterface& printer : printers) {
        const CQB_WString given = CQB_WString::FromUtf8(printer.instance_id.c_str());
        if (std::wcscmp(ToLowerCopy(given.c_str()).c_str(), wanted.c_str()) != 0) {
            continue;
        }
        if (printer.interface.bulk_out == 0) {
            break;
        }
        std::unique_ptr<tp::UsbDeviceHandle> handle =
            tp::usb_device_source().open(printer.device, error);
        if (!handle) {
            fail_open(error);
            return false;
        }
        if (!handle->claim_interface(printer.interface.number, error)) {
            fail_open(error);
            return false;
        }
        handle_ = std::move(handle);
        interface_ = printer.interface.number;
        out_endpoint_ = printer.interface.bulk_out;
        in_endpoint_ = printer.interface.bulk_in;
        return true;
    }
    fail_open(tp::kUsbErrorNoDevice);
    return false;
}

bool CQB_VemoDevice_GenericPrinter::Close() {
    if (handle_) {
        handle_->release_interface(interface_);
        handle_.reset();
    }
    interface_ = -1;
    out_endpoint_ = 0;
    in_endpoint_ = 0;
    return true;
}

bool CQB_VemoDevice_GenericPrinter::Write(const void* bytes, std::uint32_t length,
                                          std::uint32_t& written) {
    written = 0;
    int error = tp::kUsbErrorNoDevice;
    std::size_t done = 0;
    bool ok = false;
    if (handle_ && (bytes != nullptr || length == 0)) {
        // No time limit, in short waits: a Cancel is seen between them.
        ok = length == 0 ||
             tarnix::cutting::detail::write_bulk_in_slices(*handle_, out_endpoint_, bytes, length, 0,
                                                           kWaitSliceMs, cancelFlag, done, error);
    }
    written = static_cast<std::uint32_t>(done);
    if (!ok) {
        LogMessage(log, "Write failed (%x, %d): %d -> %d", static_cast<unsigned>(error), error,
                   static_cast<int>(length), static_cast<int>(written));
    }
    return ok;
}

bool CQB_VemoDevice_GenericPrinter::Read(void* buffer, std::uint32_t capacity,
                                         std::uint32_t& read) {
    read = 0;
    if (!handle_ || in_endpoint_ == 0 || buffer == nullptr) {
        return false;
    }
    std::size_t done = 0;
    int error = 0;
    const bool ok =
        handle_->bulk_transfer(in_endpoint_, buffer, capacity, done, kReadTimeoutMs, error);
    read = static_cast<std::uint32_t>(done);
    return ok || error == tp::kUsbErrorTimeout;
}
