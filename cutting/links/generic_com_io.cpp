// The serial transport: present ports by USB ids, termios settings and time-out bounded I/O.
#include "cutting/links/generic_com_io.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "core/system/debug_log.h"
#include "platform/serial/serial_ports.h"

bool CQB_VemoDevice_GenericComIO::Find(std::int32_t vendorId, std::int32_t productId,
                                       const wchar_t*) {
    SetPort(nullptr);
    wchar_t joined[48];
    wchar_t plus[48];
    std::swprintf(joined, 48, L"vid_%04x&pid_%04x", static_cast<unsigned>(vendorId),
                  static_cast<unsigned>(productId));
    std::swprintf(plus, 48, L"vid_%04x+pid_%04x", static_cast<unsigned>(vendorId),
                  static_cast<unsigned>(productId));
    for (const auto& present : tarnix::platform::list_serial_ports()) {
        CQB_WString id;
        id.SetUtf8(present.entry.instance_id.c_str());
        const CQB_WString lower = ToLowerCopy(id.c_str());
        if (std::wcsstr(lower.c_str(), joined) == nullptr &&
            std::wcsstr(lower.c_str(), plus) == nullptr) {
            continue;
        }
        port.index = present.number;
        port.name = id;
        port.path.SetUtf8(present.entry.stable_name.c_str());
        return true;
    }
    return false;
}

bool CQB_VemoDevice_GenericComIO::device_path(std::string& path, std::string& shown) const {
    if (!port.path.IsEmpty()) {
        path = port.path.ToUtf8StdString();
        shown = path;
        return true;
    }
    shown = "COM" + std::to_string(port.index);
    for (const auto& present : tarnix::platform::list_serial_ports()) {
        if (present.number == port.index) {
            path = present.entry.node;
            shown = path;
            return true;
        }
    }
    return false;
}

bool CQB_VemoDevice_GenericComIO::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    std::string path;
    std::string shown;
    int error = ENOENT;
    if (!device_path(path, shown) || !line_.open(path, error)) {
        LogMessage(log, "Opening: %s", shown.c_str());
        LogMessage(log, "Opening failed; %d", error);
        return false;
    }
    if (!commSettings.keepLineSettings) {
        // A line without settings of its own (a FIFO standing in for one) still carries bytes.
        int ignored = 0;
        (void)line_.apply(commSettings.ToSerialLineSettings(), ignored);
    }
    line_.set_timeouts(commSettings.ToSerialTimeouts());
    return true;
}

bool CQB_VemoDevice_GenericComIO::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    const bool ok = CQB_VemoDevice_GenericLineIO::Read(buffer, capacity, read);
    if (ok && commSettings.overlapped) {
        return read > 0;
    }
    return ok;
}
