// The Bluetooth transports: a Bluetooth serial port through termios and an RFCOMM stream to a
// device found by an inquiry.
#include "cutting/links/bluetooth_device.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/links/detail/line_transfer.h"
#include "platform/bluetooth/bluetooth_links.h"
#include "platform/serial/serial_ports.h"
#include "platform/sys/text_case.h"

namespace {

namespace tp = tarnix::platform;

constexpr std::uint32_t kLineBaud = 9600;

// A time-out of `constant` + `multiplier` per byte in milliseconds, as poll takes it.
int wait_ms(std::uint32_t constant, std::uint32_t multiplier, std::uint32_t count) {
    const std::uint64_t total = std::uint64_t{constant} + std::uint64_t{multiplier} * count;
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

// After a failed or short write the log starts afresh, unless it is kept on purpose.
void mark_log_for_rotation(CQB_LogFile* log) {
    if (log != nullptr && !log->IsEnabled()) {
        log->SetRotatePending(true);
    }
}

}  // namespace

// ---- the COM variant

CQB_BluetoothDevice::~CQB_BluetoothDevice() {
    line_.close();
}

void CQB_BluetoothDevice::Pause(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool CQB_BluetoothDevice::node_of(std::int32_t index, std::string& node) const {
    for (const tp::NumberedSerialPort& present : tp::list_serial_ports()) {
        if (present.number == index) {
            node = present.entry.node;
            return !node.empty();
        }
    }
    return false;
}

bool CQB_BluetoothDevice::open_line(const std::string& node) {
    int error = 0;
    return line_.open(node, error);
}

bool CQB_BluetoothDevice::Find(std::int32_t, std::int32_t, const wchar_t* text) {
    const wchar_t* wanted = text != nullptr ? text : L"";
    for (const tp::NumberedSerialPort& present : tp::list_serial_ports()) {
        if (!present.entry.bluetooth) {
            continue;
        }
        CQB_WString description = CQB_WString::FromUtf8(present.entry.description.c_str());
        const CQB_WString lower = ToLowerCopy(description.c_str());
        if (std::wcsstr(lower.c_str(), wanted) == nullptr) {
            continue;
        }
        port.index = present.number;
        port.name = description;
        if (Open(CQB_DeviceCommSettings())) {
            // A cutter answers nothing to an empty command; the byte only proves the port takes
            // data.
            std::uint32_t written = 0;
            Write(";", 1, written);
            Close();
            if (written == 1) {
                return true;
            }
        } else {
            Close();
        }
    }
    return false;
}

bool CQB_BluetoothDevice::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    std::string node;
    bool opened = node_of(port.index, node) && open_line(node);
    if (!opened) {
        // The system may still be binding the port to its device.
        Pause(kOpenRetryMs);
        opened = node_of(port.index, node) && open_line(node);
    }
    if (!opened) {
        return false;
    }
    tp::SerialLineSettings line;
    line.baud = kLineBaud;
    line.data_bits = 8;
    line.keep_parity = true;
    line.xon = 0x11;
    line.xoff = 0x13;
    line.xon_xoff = (commSettings.flowControl & CQB_DeviceCommSettings::kXonXoff) != 0;
    line.rts_cts = (commSettings.flowControl & CQB_DeviceCommSettings::kRtsCts) != 0;
    line.raise_rts = line.rts_cts;
    // DSR output flow has no termios form: only DTR is raised.
    line.raise_dtr = (commSettings.flowControl & CQB_DeviceCommSettings::kDtrDsr) != 0;
    int error = 0;
    // An rfcomm tty always takes line settings; a node that refuses them still carries bytes.
    (void)line_.apply(line, error);
    tp::SerialTimeouts timeouts;
    timeouts.read_interval = 10;
    timeouts.read_multiplier = 10;
    timeouts.read_constant = 10;
    timeouts.write_multiplier = 10;
    timeouts.write_constant = 50;
    line_.set_timeouts(timeouts);
    return true;
}

bool CQB_BluetoothDevice::Close() {
    line_.close();
    return true;
}

bool CQB_BluetoothDevice::IsOpen() const {
    return line_.is_open();
}

bool CQB_BluetoothDevice::WriteOnce(const void* bytes, std::uint32_t length,
                                    std::uint32_t& written) {
    written = 0;
    bool failed = !line_.is_open();
    if (!failed) {
        const tp::SerialTimeouts& t = line_.timeouts();
        struct pollfd pfd {
            line_.fd(), POLLOUT, 0
        };
        int ready;
        do {
            ready = ::poll(&pfd, 1, wait_ms(t.write_constant, t.write_multiplier, length));
        } while (ready < 0 && errno == EINTR);
        failed = ready < 0 || (ready > 0 && (pfd.revents & (POLLERR | POLLNVAL)) != 0);
        if (ready > 0 && !failed) {
            ssize_t n;
            do {
                n = ::write(line_.fd(), bytes, length);
            } while (n < 0 && errno == EINTR);
            // A full line is a write that timed out: short, not failed.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                failed = true;
            } else if (n > 0) {
                written = static_cast<std::uint32_t>(n);
            }
        }
    }
    if (failed) {
        if (log != nullptr) {
            LogMessage(log, "BT Write failed: %d -> %d", static_cast<int>(length),
                       static_cast<int>(written));
            mark_log_for_rotation(log);
        }
        return false;
    }
    if (written != length && log != nullptr) {
        LogMessage(log, "BT Write incomplete: %d -> %d", static_cast<int>(length),
                   static_cast<int>(written));
        mark_log_for_rotation(log);
    }
    return true;
}

bool CQB_BluetoothDevice::Write(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    written = 0;
    if (!IsOpen()) {
        return false;
    }
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint32_t remaining = length;
    int failures = 0;
    while (remaining > 0) {
        std::uint32_t once = 0;
        if (!WriteOnce(p + written, remaining, once) || once == 0) {
            if (++failures >= kWriteAttempts) {
                Pause(kGiveUpPauseMs);
                return false;
            }
            continue;
        }
        // Never trust a count beyond what was asked.
        once = once > remaining ? remaining : once;
        written += once;
        remaining -= once;
    }
    return true;
}

bool CQB_BluetoothDevice::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    return tarnix::cutting::detail::read_line(line_, cancelFlag, buffer, capacity, read);
}

// ---- the RFCOMM variant

CQB_BluetoothDeviceWinSock::~CQB_BluetoothDeviceWinSock() {
    tp::shutdown_and_close(socket_);
}

bool CQB_BluetoothDeviceWinSock::Find(std::int32_t, std::int32_t, const wchar_t* text) {
    const wchar_t* wanted = text != nullptr ? text : L"";
    std::vector<tp::BluetoothRemote> found;
    int error = 0;
    if (!tp::bluetooth_links().inquire(found, error)) {
        return false;
    }
    std::size_t looked = 0;
    for (const tp::BluetoothRemote& remote : found) {
        if (++looked > tp::kMaxInquiryDevices) {
            break;
        }
        std::string name = remote.name;
        if (name.size() > tp::kMaxRemoteNameBytes) {
            name.resize(tp::kMaxRemoteNameBytes);
        }
        const std::wstring upper =
            tp::upper_ascii(CQB_WString::FromUtf8(name.c_str()).ToStdWString());
        if (upper.find(wanted) == std::wstring::npos) {
            continue;
        }
        port.index = 0;
        port.extra = static_cast<std::uintptr_t>(remote.address);
        return true;
    }
    return false;
}

bool CQB_BluetoothDeviceWinSock::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    tp::shutdown_and_close(socket_);
    const auto address = static_cast<tp::BluetoothAddress>(port.extra);
    if (address == 0) {
        return false;
    }
    tp::BluetoothLinks& links = tp::bluetooth_links();
    std::uint8_t channel = 0;
    int error = 0;
    if (!links.find_rfcomm_channel(address, tp::kRfcommProtocolUuid, channel, error)) {
        return false;
    }
    socket_ = links.connect_rfcomm(address, channel, error);
    return socket_ >= 0;
}

bool CQB_BluetoothDeviceWinSock::Close() {
    tp::shutdown_and_close(socket_);
    return true;
}

bool CQB_BluetoothDeviceWinSock::WriteOnce(const void* bytes, std::uint32_t length,
                                           std::uint32_t& written) {
    written = 0;
    if (socket_ < 0) {
        return false;
    }
    int error = 0;
    const long n = tp::send_once(socket_, bytes, length, error);
    if (n < 0) {
        return false;
    }
    written = static_cast<std::uint32_t>(n);
    return true;
}

bool CQB_BluetoothDeviceWinSock::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    read = 0;
    if (socket_ < 0) {
        return false;
    }
    // A cutter that never answers must not hold the cut worker for ever.
    const bool unlimited =
        commSettings.readTotalTimeoutConstant == 0 && commSettings.readTotalTimeoutMultiplier == 0;
    const int timeout = unlimited ? -1
                                  : wait_ms(commSettings.readTotalTimeoutConstant,
                                            commSettings.readTotalTimeoutMultiplier, capacity);
    int error = 0;
    const long n = tp::receive_once(socket_, buffer, capacity, timeout, error);
    if (n < 0) {
        return false;
    }
    read = static_cast<std::uint32_t>(n);
    return true;
}
