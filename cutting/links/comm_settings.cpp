// Communication settings and their translation into line settings and time-outs.
#include "cutting/links/comm_settings.h"

#include "platform/serial/serial_line.h"

void CQB_DeviceCommSettings::CopyFrom(const CQB_DeviceCommSettings& other) {
    if (&other == this) {
        return;
    }
    keepLineSettings = other.keepLineSettings;
    flowControl = other.flowControl;
    baudRate = other.baudRate;
    reservedA = other.reservedA;
    reservedB = other.reservedB;
    dataBits = other.dataBits;
    reservedC = other.reservedC;
    xonChar = other.xonChar;
    xoffChar = other.xoffChar;
    tcpPort = other.tcpPort;
    readTotalTimeoutConstant = other.readTotalTimeoutConstant;
    writeTotalTimeoutConstant = other.writeTotalTimeoutConstant;
    readIntervalTimeout = other.readIntervalTimeout;
    readTotalTimeoutMultiplier = other.readTotalTimeoutMultiplier;
    writeTotalTimeoutMultiplier = other.writeTotalTimeoutMultiplier;
    reservedE = other.reservedE;
    reservedF = other.reservedF;
    texts[0] = other.texts[0];
    for (std::size_t i = 2; i < texts.size(); ++i) {
        texts[i] = other.texts[i];
    }
    overlapped = other.overlapped;
    usbOutPipe = other.usbOutPipe;
    usbInPipe = other.usbInPipe;
    reservedFlag = other.reservedFlag;
    documentPerWrite = other.documentPerWrite;
}

tarnix::platform::SerialLineSettings CQB_DeviceCommSettings::ToSerialLineSettings() const {
    tarnix::platform::SerialLineSettings line;
    line.baud = baudRate;
    line.data_bits = 8;
    line.xon_xoff = (flowControl & kXonXoff) != 0;
    line.xon = xonChar;
    line.xoff = xoffChar;
    // RTS/CTS as one termios flag: 0x08 with 0x80 raises RTS without CTS output flow.
    const bool rts = (flowControl & (kRtsCts | kRtsHandshake)) != 0;
    line.rts_cts = (flowControl & kRtsCts) != 0 ||
                   ((flowControl & kRtsHandshake) != 0 && (flowControl & kNoCtsOutFlow) == 0);
    line.raise_rts = rts;
    // DSR output flow control has no termios form: only DTR is raised.
    line.raise_dtr = (flowControl & (kDtrDsr | kDtrHandshake)) != 0;
    return line;
}

tarnix::platform::SerialTimeouts CQB_DeviceCommSettings::ToSerialTimeouts() const {
    tarnix::platform::SerialTimeouts t;
    t.read_interval = readIntervalTimeout;
    t.read_multiplier = readTotalTimeoutMultiplier;
    t.read_constant = readTotalTimeoutConstant;
    t.write_multiplier = writeTotalTimeoutMultiplier;
    t.write_constant = writeTotalTimeoutConstant;
    return t;
}

bool CQB_DeviceCommSettings::ApplyToHandle(tarnix::platform::SerialLine& line) const {
    tarnix::platform::SerialLineSettings settings;
    settings.baud = baudRate;
    settings.data_bits = dataBits;
    if (flowControl == kXonXoff) {
        settings.xon = xonChar;
        settings.xoff = xoffChar;
        settings.rts_cts = true;
        settings.raise_dtr = true;
        settings.raise_rts = true;
    }
    int error = 0;
    (void)line.apply(settings, error);
    line.set_timeouts(ToSerialTimeouts());
    return true;
}
