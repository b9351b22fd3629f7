// The parallel port transport: the printer port device node with fixed read time-outs.
#include "cutting/links/generic_lpt_io.h"

#include <cerrno>
#include <string>

#include "core/system/debug_log.h"

bool CQB_VemoDevice_GenericLptIO::Find(std::int32_t, std::int32_t, const wchar_t*) {
    return true;
}

bool CQB_VemoDevice_GenericLptIO::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    std::string path;
    if (!port.path.IsEmpty()) {
        path = port.path.ToUtf8StdString();
    } else if (port.index >= 1) {
        path = "/dev/lp" + std::to_string(port.index - 1);
    }
    int error = ENOENT;
    if (path.empty() || !line_.open(path, error)) {
        LogMessage(log, "Opening: %s",
                   path.empty() ? ("LPT" + std::to_string(port.index)).c_str() : path.c_str());
        LogMessage(log, "Opening failed; %d", error);
        openErrno = error;
        return false;
    }
    // A printer port has no line settings (ENOTTY); they are asked for all the same, for a
    // serial line standing in for one.
    tarnix::platform::SerialLineSettings line;
    line.baud = commSettings.baudRate;
    line.data_bits = 8;
    line.raise_dtr = (commSettings.flowControl & CQB_DeviceCommSettings::kDtrDsr) != 0;
    line.rts_cts = (commSettings.flowControl & CQB_DeviceCommSettings::kRtsCts) != 0;
    line.raise_rts = line.rts_cts;
    line.xon_xoff = (commSettings.flowControl & CQB_DeviceCommSettings::kXonXoff) != 0;
    int ignored = 0;
    (void)line_.apply(line, ignored);
    tarnix::platform::SerialTimeouts timeouts;
    timeouts.read_interval = kReadIntervalMs;
    line_.set_timeouts(timeouts);
    return true;
}
