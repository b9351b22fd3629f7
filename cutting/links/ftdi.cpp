// The FTDI chip links: the kernel's serial port found by ids or description, and the chip
// library with its device list, settings and paced writes.
#include "cutting/links/ftdi.h"

#include <chrono>
#include <cwchar>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/links/com_ports.h"
#include "cutting/links/detail/line_transfer.h"

namespace tc = tarnix::cutting;

// ---- the serial port

CQB_FtdiDeviceIO::~CQB_FtdiDeviceIO() {
    line_.close();
}

bool CQB_FtdiDeviceIO::Find(std::int32_t vendorId, std::int32_t productId, const wchar_t*) {
    SetPort(nullptr);
    tc::ComPort present;
    if (!tc::find_com_port_by_ids(vendorId, productId, present)) {
        return false;
    }
    port.index = present.number;
    port.name = present.instanceId;
    return true;
}

bool CQB_FtdiDeviceIO::FindByDescription(const wchar_t* text) {
    SetPort(nullptr);
    if (text == nullptr) {
        return false;
    }
    for (const tc::ComPort& present : tc::present_com_ports()) {
        const CQB_WString lower = ToLowerCopy(present.description.c_str());
        if (std::wcsstr(lower.c_str(), text) == nullptr) {
            continue;
        }
        port.index = present.number;
        port.name = present.description;
        return true;
    }
    return false;
}

bool CQB_FtdiDeviceIO::ListPorts(std::int32_t vendorId, std::int32_t productId,
                                 CQB_DevicePortList& list) {
    for (const tc::ComPort& present : tc::present_com_ports()) {
        const CQB_WString id = ToLowerCopy(present.instanceId.c_str());
        const CQB_WString description = ToLowerCopy(present.description.c_str());
        const bool described = std::wcsstr(description.c_str(), L"usb") != nullptr &&
                               std::wcsstr(description.c_str(), L"serial") != nullptr;
        if (!described && !tc::text_has_usb_ids(id.c_str(), vendorId, productId, true)) {
            continue;
        }
        auto found = std::make_unique<CQB_DevicePort>();
        found->index = present.number;
        found->name = present.description;
        AddDevicePortUnique(list, found);
    }
    return true;
}

bool CQB_FtdiDeviceIO::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    std::string shown;
    int error = 0;
    if (!tc::open_com_port(port, line_, shown, error)) {
        LogMessage(log, "Dev CreateFile error: %d", error);
        return false;
    }
    return commSettings.ApplyToHandle(line_);
}

bool CQB_FtdiDeviceIO::Close() {
    line_.close();
    return true;
}

bool CQB_FtdiDeviceIO::Write(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    return tc::detail::write_line(line_, cancelFlag, bytes, length, written);
}

bool CQB_FtdiDeviceIO::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    return tc::detail::read_line(line_, cancelFlag, buffer, capacity, read);
}

bool CQB_FtdiDeviceIO::SetFlowControl(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) {
    flowMode_ = mode;
    flowXon_ = xon;
    flowXoff_ = xoff;
    return true;
}

bool CQB_FtdiDeviceIO::GetStatus(std::uint32_t& received, std::uint32_t& toSend,
                                 std::uint32_t& events) {
    received = 1;
    toSend = 0;
    events = 0;
    return true;
}

bool CQB_FtdiDeviceIO::WritePaced(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    written = 0;
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (std::uint32_t i = 0; i < length; ++i) {
        std::size_t done = 0;
        if (!line_.write(at + i, 1, done)) {
            return false;
        }
        written += static_cast<std::uint32_t>(done);
    }
    return true;
}

// ---- the chip library

namespace {

bool same_ignoring_case(const CQB_WString& a, const wchar_t* b) {
    const CQB_WString lowerA = tc::lower_copy(a);
    const CQB_WString lowerB = tc::lower_copy(CQB_WString(b));
    return std::wcscmp(lowerA.c_str(), lowerB.c_str()) == 0;
}

}  // namespace

CQB_FtdiDll::~CQB_FtdiDll() {
    Close();
    Unload();
}

bool CQB_FtdiDll::Load() {
    return true;
}

bool CQB_FtdiDll::Unload() {
    return true;
}

bool CQB_FtdiDll::Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) {
    index_ = -1;
    if (vendorId < 0 || vendorId > 0xFFFF || productId < 0 || productId > 0xFFFF) {
        return false;
    }
    std::vector<tarnix::platform::FtdiChipInfo> chips;
    int error = 0;
    if (!tarnix::platform::ftdi_chip_source().list_chips(static_cast<std::uint16_t>(vendorId),
                                                         static_cast<std::uint16_t>(productId),
                                                         chips, error)) {
        return false;
    }
    const std::uint32_t wanted =
        static_cast<std::uint32_t>(vendorId) * 65536u + static_cast<std::uint32_t>(productId);
    for (std::size_t i = 0; i < chips.size() && i < tarnix::platform::kMaxFtdiChips; ++i) {
        const std::uint32_t id =
            static_cast<std::uint32_t>(chips[i].vendor_id) * 65536u + chips[i].product_id;
        if (id != wanted) {
            continue;
        }
        // Only the first chip of the ids is looked at.
        if (text != nullptr && *text != 0) {
            CQB_WString description;
            if (!description.SetUtf8(chips[i].description.c_str())) {
                description.SetAnsi(chips[i].description.c_str());
            }
            if (!same_ignoring_case(description, text)) {
                return false;
            }
        }
        index_ = static_cast<std::int32_t>(i);
        vendor_ = static_cast<std::uint16_t>(vendorId);
        product_ = static_cast<std::uint16_t>(productId);
        return true;
    }
    return false;
}

bool CQB_FtdiDll::Open(const CQB_DeviceCommSettings&) {
    if (index_ < 0) {
        return false;
    }
    chip_.reset();
    int error = 0;
    chip_ = tarnix::platform::ftdi_chip_source().open(vendor_, product_, index_, error);
    return chip_ != nullptr;
}

bool CQB_FtdiDll::Close() {
    chip_.reset();
    return true;
}

bool CQB_FtdiDll::Reset() {
    if (chip_) {
        (void)chip_->reset();
    }
    return true;
}

bool CQB_FtdiDll::Write(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    written = 0;
    if (!chip_) {
        return false;
    }
    std::size_t done = 0;
    const bool ok = chip_->write(bytes, length, done) == 0;
    written = static_cast<std::uint32_t>(done);
    return ok;
}

bool CQB_FtdiDll::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    read = 0;
    if (!chip_) {
        return false;
    }
    std::size_t done = 0;
    const bool ok = chip_->read(buffer, capacity, done) == 0;
    read = static_cast<std::uint32_t>(done);
    return ok;
}

bool CQB_FtdiDll::SetBaudRate(std::uint32_t baud) {
    return chip_ && chip_->set_baud_rate(baud) == 0;
}

bool CQB_FtdiDll::SetFlowControl(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) {
    return chip_ && chip_->set_flow_control(mode, xon, xoff) == 0;
}

bool CQB_FtdiDll::SetDataCharacteristics(std::uint8_t bits, std::uint8_t stopBits,
                                         std::uint8_t parity) {
    return chip_ && chip_->set_data_characteristics(bits, stopBits, parity) == 0;
}

bool CQB_FtdiDll::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    return chip_ && chip_->set_timeouts(readMs, writeMs) == 0;
}

bool CQB_FtdiDll::GetStatus(std::uint32_t& received, std::uint32_t& toSend, std::uint32_t& events) {
    received = toSend = events = 0;
    return chip_ && chip_->status(received, toSend, events) == 0;
}

bool CQB_FtdiDll::WritePaced(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    written = 0;
    if (!chip_) {
        return false;
    }
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (std::uint32_t i = 0; i < length; ++i) {
        // The chip's own buffer would bunch the bytes; a busy wait keeps them apart.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(byteDelayMicroseconds);
        while (std::chrono::steady_clock::now() < until) {
        }
        std::size_t done = 0;
        if (chip_->write(at + i, 1, done) == 0) {
            written += static_cast<std::uint32_t>(done);
        }
    }
    return true;
}

bool CQB_FtdiDll::GetQueueStatus(std::uint32_t& received) {
    received = 0;
    return chip_ && chip_->queue_status(received) == 0;
}

bool CQB_FtdiDll::SetUSBParameters(std::uint32_t inSize, std::uint32_t outSize) {
    return chip_ && chip_->set_usb_parameters(inSize, outSize) == 0;
}

bool CQB_FtdiDll::SetChars(std::uint8_t eventChar, bool eventOn, std::uint8_t errorChar,
                           bool errorOn) {
    return chip_ && chip_->set_chars(eventChar, eventOn, errorChar, errorOn) == 0;
}

bool CQB_FtdiDll::SetLatencyTimer(std::uint8_t milliseconds) {
    return chip_ && chip_->set_latency(milliseconds) == 0;
}

bool CQB_FtdiDll::SetBitMode(std::uint8_t mask, std::uint8_t mode) {
    return chip_ && chip_->set_bit_mode(mask, mode) == 0;
}
