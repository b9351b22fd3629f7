// The CH375 link over libusb: device 0 of the maker's vendor ids, its first bulk endpoints, and
// the acknowledged packet protocol.
#include "cutting/links/usb_device_ch375.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace tp = tarnix::platform;

CQB_UsbDeviceCh375::CQB_UsbDeviceCh375()
    : sleep_([](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {
}

CQB_UsbDeviceCh375::~CQB_UsbDeviceCh375() {
    Close();
}

bool CQB_UsbDeviceCh375::device_zero(tp::UsbDeviceInfo& device) {
    std::vector<tp::UsbDeviceInfo> devices;
    int error = 0;
    if (!tp::usb_device_source().list_devices(devices, error)) {
        return false;
    }
    const std::size_t count = std::min(devices.size(), tp::kMaxUsbDevices);
    for (std::size_t i = 0; i < count; ++i) {
        if (devices[i].vendor_id == kVendorA || devices[i].vendor_id == kVendorB) {
            device = devices[i];
            return true;
        }
    }
    return false;
}

bool CQB_UsbDeviceCh375::Find(std::int32_t vendorId, std::int32_t productId, const wchar_t*) {
    tp::UsbDeviceInfo device;
    if (!device_zero(device)) {
        return false;
    }
    if (device.vendor_id != vendorId || device.product_id != productId) {
        return false;
    }
    index_ = 0;
    return true;
}

bool CQB_UsbDeviceCh375::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    Close();
    tp::UsbDeviceInfo device;
    if (index_ != 0 || !device_zero(device)) {
        return false;
    }
    const tp::UsbInterfaceInfo* data = nullptr;
    for (const tp::UsbInterfaceInfo& iface : device.interfaces) {
        if (iface.bulk_out != 0 && iface.bulk_in != 0) {
            data = &iface;
            break;
        }
    }
    if (data == nullptr) {
        return false;
    }
    int error = 0;
    std::unique_ptr<tp::UsbDeviceHandle> opened = tp::usb_device_source().open(device, error);
    if (!opened || !opened->claim_interface(data->number, error)) {
        return false;
    }
    handle_ = std::move(opened);
    claimed_ = data->number;
    outEndpoint_ = data->bulk_out;
    inEndpoint_ = data->bulk_in;
    acknowledged_ = 0;
    readTimeout_ = kIoTimeoutMs;
    writeTimeout_ = kIoTimeoutMs;
    return true;
}

bool CQB_UsbDeviceCh375::Close() {
    if (handle_) {
        handle_->release_interface(claimed_);
        handle_.reset();
    }
    claimed_ = -1;
    acknowledged_ = 0;
    return true;
}

bool CQB_UsbDeviceCh375::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    storedReadTimeout_ = readMs;
    storedWriteTimeout_ = writeMs;
    return true;
}

bool CQB_UsbDeviceCh375::WriteData(const void* bytes, std::uint32_t length,
                                   std::uint32_t& written) {
    written = 0;
    if (!handle_) {
        return false;
    }
    std::size_t done = 0;
    int error = 0;
    const bool ok = handle_->bulk_transfer(outEndpoint_, const_cast<void*>(bytes), length, done,
                                           writeTimeout_, error);
    written = static_cast<std::uint32_t>(done);
    return ok;
}

bool CQB_UsbDeviceCh375::ReadData(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    read = 0;
    if (!handle_) {
        return false;
    }
    std::size_t done = 0;
    int error = 0;
    const bool ok =
        handle_->bulk_transfer(inEndpoint_, buffer, capacity, done, readTimeout_, error);
    read = static_cast<std::uint32_t>(std::min<std::size_t>(done, capacity));
    return ok;
}

bool CQB_UsbDeviceCh375::write_packet(const unsigned char* bytes, std::uint32_t length) {
    packet_.fill(0);
    if (length > 0) {
        std::memcpy(packet_.data(), bytes, length);
    }
    std::uint32_t sent = 0;
    if (!WriteData(packet_.data(), length, sent)) {
        return false;
    }
    if (acknowledged_ == 0) {
        sleep_(kFirstReplyWaitMs);
    }
    for (int attempt = 0; attempt < kReplyTries; ++attempt) {
        std::uint32_t got = 0;
        const bool ok = ReadData(reply_.data(), static_cast<std::uint32_t>(reply_.size()), got);
        if (ok && got >= 1 && reply_[0] == kAck) {
            ++acknowledged_;
            return true;
        }
    }
    return false;
}

bool CQB_UsbDeviceCh375::Write(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    written = 0;
    if (!IsOpen()) {
        return false;
    }
    // Longer writes go as packets of 64 bytes, each acknowledged before the next.
    const auto* at = static_cast<const unsigned char*>(bytes);
    do {
        const std::uint32_t piece = std::min(length - written, kPacketSize);
        if (!write_packet(at + written, piece)) {
            return false;
        }
        written += piece;
    } while (written < length);
    return true;
}

bool CQB_UsbDeviceCh375::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    read = 0;
    if (!IsOpen()) {
        return false;
    }
    return ReadData(buffer, capacity, read);
}
