// The serial transport: present ports by USB ids, termios settings and time-out bounded I/O.
#include "cutting/links/generic_com_io.h"

#include <string>

#include "core/system/debug_log.h"
#include "cutting/links/com_ports.h"

namespace tc = tarnix::cutting;

bool CQB_VemoDevice_GenericComIO::Find(std::int32_t vendorId, std::int32_t productId,
                                       const wchar_t*) {
    SetPort(nullptr);
    tc::ComPort present;
    if (!tc::find_com_port_by_ids(vendorId, productId, present)) {
        return false;
    }
    port.index = present.number;
    port.name = present.instanceId;
    port.path.SetUtf8(present.stableName.c_str());
    return true;
}

bool CQB_VemoDevice_GenericComIO::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    std::string shown;
    int error = 0;
    if (!tc::open_com_port(port, line_, shown, error)) {
        LogMessage(log, "Opening: %s", shown.c_str());
        LogMessage(log, "Opening failed; %d", error);
        openErrno = error;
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
