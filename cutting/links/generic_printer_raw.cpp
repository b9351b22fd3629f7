// The print-queue transport on libcups.
#include "cutting/links/generic_printer_raw.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/links/generic_printer.h"
#include "platform/usb/usb_devices.h"

namespace tp = tarnix::platform;

CQB_VemoDevice_GenericPrinterRaw::~CQB_VemoDevice_GenericPrinterRaw() {
    Close();
}

bool CQB_VemoDevice_GenericPrinterRaw::Find(std::int32_t vendorId, std::int32_t productId,
                                            const wchar_t*) {
    LogMessageBuffered(log, "FindDevice PrinterRw %04X; %04X", static_cast<unsigned>(vendorId),
                       static_cast<unsigned>(productId));
    std::vector<tp::UsbPrinterInterface> printers;
    if (!tarnix::cutting::list_usb_printers_logged(log, printers)) {
        return false;
    }
    // Always the full pair here: no vendor-only form.
    wchar_t match[48];
    std::swprintf(match, 48, L"vid_%04x&pid_%04x", static_cast<unsigned>(vendorId) & 0xFFFFu,
                  static_cast<unsigned>(productId) & 0xFFFFu);
    for (const tp::UsbPrinterInterface& printer : printers) {
        CQB_WString given = CQB_WString::FromUtf8(printer.instance_id.c_str());
        if (std::wcsstr(ToLowerCopy(given.c_str()).c_str(), match) != nullptr) {
            port.name = given;
            break;
        }
    }
    return false;
}

std::string CQB_VemoDevice_GenericPrinterRaw::queue_name() const {
    if (!port.name.IsEmpty() || port.index < 1) {
        return port.name.ToUtf8StdString();
    }
    std::vector<std::string> names;
    int error = 0;
    if (!tp::list_print_queues(names, error) ||
        static_cast<std::size_t>(port.index) > names.size()) {
        return std::string();
    }
    return names[static_cast<std::size_t>(port.index) - 1];
}

bool CQB_VemoDevice_GenericPrinterRaw::Open(const CQB_DeviceCommSettings& settings) {
    const std::string name = queue_name();
    LogMessage(log, "Opening: %s", name.c_str());
    commSettings = settings;
    int error = 0;
    if (!queue_.open(name, error)) {
        return false;
    }
    if (commSettings.documentPerWrite) {
        return true;
    }
    if (queue_.start_document(kDocumentName, error)) {
        return true;
    }
    LogMessage(log, "Opening: %s", name.c_str());
    LogMessage(log, "Opening failed; %d", error);
    return false;
}

bool CQB_VemoDevice_GenericPrinterRaw::SetCommSettings(const CQB_DeviceCommSettings& settings) {
    int error = 0;
    if (!settings.documentPerWrite && commSettings.documentPerWrite && queue_.is_open() &&
        !queue_.document_started()) {
        queue_.start_document(kDocumentName, error);
    } else if (settings.documentPerWrite && queue_.document_started()) {
        // Each write is about to be a job of its own; the bytes so far make one.
        queue_.finish_document(error);
    }
    commSettings = settings;
    return true;
}

bool CQB_VemoDevice_GenericPrinterRaw::Write(const void* bytes, std::uint32_t length,
                                             std::uint32_t& written) {
    written = 0;
    if (!queue_.is_open()) {
        return false;
    }
    int error = 0;
    bool ok = false;
    if (commSettings.documentPerWrite) {
        if (!queue_.start_document(kDocumentName, error)) {
            return false;
        }
        ok = queue_.write(bytes, length, error);
        int finish_error = 0;
        queue_.finish_document(finish_error);
    } else {
        ok = queue_.write(bytes, length, error);
    }
    written = ok ? length : 0;
    return ok;
}

bool CQB_VemoDevice_GenericPrinterRaw::Read(void*, std::uint32_t, std::uint32_t& read) {
    read = 0;
    return false;
}

bool CQB_VemoDevice_GenericPrinterRaw::Close() {
    queue_.close();
    return true;
}
