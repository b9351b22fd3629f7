// Fuzz target: what USB devices, chips, serial ports and a CH375 cutter report (ids, endpoint
// lists, descriptions, replies) driven through the chip links and the bulk-pipe transport.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cutting/links/ftdi.h"
#include "cutting/links/generic_usb_devices.h"
#include "cutting/links/usb_device_ch375.h"
#include "cutting/links/usb_serial_bridges.h"
#include "platform/serial/serial_ports.h"
#include "platform/usb/ftdi_chips.h"
#include "platform/usb/usb_devices.h"

namespace {

namespace tp = tarnix::platform;

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() << 8 | byte()); }
    std::string text(size_t cap) {
        std::string out;
        const size_t length = byte() % (cap + 1);
        for (size_t i = 0; i < length && at_ < size_; ++i) {
            out.push_back(static_cast<char>(data_[at_++]));
        }
        return out;
    }
    bool done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class Handle : public tp::UsbDeviceHandle {
public:
    explicit Handle(std::deque<std::string>& replies) : replies_(replies) {}
    bool claim_interface(int, int&) override { return true; }
    void release_interface(int) override {}
    bool bulk_transfer(std::uint8_t endpoint, void* data, std::size_t length, std::size_t& done,
                       unsigned, int& error) override {
        done = 0;
        if ((endpoint & 0x80) == 0) {
            done = length;
            return true;
        }
        if (replies_.empty()) {
            error = tp::kUsbErrorTimeout;
            return false;
        }
        const std::string reply = replies_.front();
        replies_.pop_front();
        done = reply.size() < length ? reply.size() : length;
        reply.copy(static_cast<char*>(data), done);
        return true;
    }

private:
    std::deque<std::string>& replies_;
};

class Devices : public tp::UsbDeviceSource {
public:
    bool list_devices(std::vector<tp::UsbDeviceInfo>& out, int&) const override {
        out = devices;
        return true;
    }
    std::unique_ptr<tp::UsbDeviceHandle> open(const tp::UsbDeviceInfo&, int&) const override {
        return std::make_unique<Handle>(replies);
    }
    std::vector<tp::UsbDeviceInfo> devices;
    mutable std::deque<std::string> replies;
};

class Chips : public tp::FtdiChipSource {
public:
    bool list_chips(std::uint16_t, std::uint16_t, std::vector<tp::FtdiChipInfo>& out,
                    int&) const override {
        out = chips;
        return true;
    }
    std::unique_ptr<tp::FtdiChip> open(std::uint16_t, std::uint16_t, int,
                                       int& error) const override {
        error = -1;
        return nullptr;
    }
    std::vector<tp::FtdiChipInfo> chips;
};

class Ports : public tp::SerialPortSource {
public:
    std::vector<tp::SerialPortEntry> present_ports() const override { return ports; }
    std::vector<tp::SerialPortEntry> ports;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Devices devices;
    Chips chips;
    Ports ports;
    const int device_count = in.byte() % 5;
    for (int i = 0; i < device_count; ++i) {
        tp::UsbDeviceInfo device;
        device.vendor_id = in.word();
        device.product_id = in.word();
        device.serial = in.text(16);
        device.port_path = "1-" + std::to_string(i + 1);
        tp::UsbInterfaceInfo iface;
        iface.number = in.byte() % 2;
        const int endpoints = in.byte() % 8;
        for (int e = 0; e < endpoints; ++e) {
            iface.bulk_endpoints.push_back(in.byte());
        }
        for (const std::uint8_t endpoint : iface.bulk_endpoints) {
            std::uint8_t& first = (endpoint & 0x80) != 0 ? iface.bulk_in : iface.bulk_out;
            if (first == 0) {
                first = endpoint;
            }
        }
        device.interfaces.push_back(iface);
        devices.devices.push_back(device);

        tp::FtdiChipInfo chip;
        chip.vendor_id = device.vendor_id;
        chip.product_id = device.product_id;
        chip.description = in.text(64);
        chips.chips.push_back(chip);

        tp::SerialPortEntry port;
        port.node = "/nonexistent/tty" + std::to_string(i);
        port.stable_name = port.node;
        port.instance_id = in.text(48);
        port.description = in.text(48);
        ports.ports.push_back(port);
    }
    while (!in.done()) {
        devices.replies.push_back(in.text(70));
    }
    tp::set_usb_device_source(&devices);
    tp::set_ftdi_chip_source(&chips);
    tp::set_serial_port_source(&ports);

    const std::uint16_t vendor = devices.devices.empty() ? 0x4348 : devices.devices[0].vendor_id;
    const std::uint16_t product = devices.devices.empty() ? 0x5537 : devices.devices[0].product_id;
    const std::string block(100, 'x');
    std::uint32_t count = 0;
    char buffer[64];

    CQB_UsbDeviceCh375 ch375;
    ch375.SetSleep([](std::uint32_t) {});
    if (ch375.Find(vendor, product, L"") && ch375.Open(CQB_DeviceCommSettings())) {
        ch375.Write(block.data(), static_cast<std::uint32_t>(block.size()), count);
        ch375.Read(buffer, sizeof buffer, count);
    }

    CQB_VemoDevice_GenericUsb usb(nullptr);
    CQB_DeviceCommSettings settings;
    settings.usbOutPipe = 0x02;
    if (usb.Find(vendor, product, L"") && usb.Open(settings)) {
        usb.Write(block.data(), 10, count);
        usb.Read(buffer, sizeof buffer, count);
    }

    CQB_FtdiDll dll;
    CQB_WString description;
    if (!chips.chips.empty()) {
        description.SetUtf8(chips.chips[0].description.c_str());
    }
    dll.Find(vendor, product, description.c_str());

    CQB_FtdiDeviceIO io;
    io.Find(vendor, product, L"");
    io.FindByDescription(L"usb serial port");
    CQB_DevicePortList list;
    io.ListPorts(vendor, product, list);
    CQB_SiliconLabsCP210 cp210;
    cp210.Find(0, 0, L"");
    CQB_UsbDeviceCdc cdc;
    cdc.Find(vendor, product, L"");

    tp::set_usb_device_source(nullptr);
    tp::set_ftdi_chip_source(nullptr);
    tp::set_serial_port_source(nullptr);
    return 0;
}
