// Tests of the USB device listing: instance ids, the printer interface of a device, the bound on
// listed devices and the libusb source on whatever this machine has.
#include <gtest/gtest.h>

#include <vector>

#include "platform/print/raw_print_queue.h"
#include "platform/usb/usb_devices.h"

namespace {

namespace tp = tarnix::platform;

tp::UsbInterfaceInfo iface(int number, std::uint8_t klass) {
    tp::UsbInterfaceInfo info;
    info.number = number;
    info.interface_class = klass;
    info.bulk_out = 0x01;
    return info;
}

class ManyDevices : public tp::UsbDeviceSource {
public:
    bool list_devices(std::vector<tp::UsbDeviceInfo>& out, int&) const override {
        out = devices;
        return true;
    }
    std::unique_ptr<tp::UsbDeviceHandle> open(const tp::UsbDeviceInfo&, int& error) const override {
        error = tp::kUsbErrorNoDevice;
        return nullptr;
    }
    std::vector<tp::UsbDeviceInfo> devices;
};

TEST(UsbDevicesTest, InstanceIdsUseTheSerialNumberElseThePortPath) {
    struct Case {
        std::uint16_t vendor;
        std::uint16_t product;
        const char* serial;
        const char* port_path;
        const char* expected;
    };
    const Case cases[] = {
        {0x0483, 0x5448, "ZR00A1", "1-2", "usb\\vid_0483&pid_5448\\ZR00A1"},
        {0x04D8, 0x000A, "", "3-1.2", "usb\\vid_04d8&pid_000a\\3-1.2"},
        {0xFFFF, 0x0001, "x", "9-9", "usb\\vid_ffff&pid_0001\\x"},
    };
    for (const Case& c : cases) {
        tp::UsbDeviceInfo device;
        device.vendor_id = c.vendor;
        device.product_id = c.product;
        device.serial = c.serial;
        device.port_path = c.port_path;
        EXPECT_EQ(tp::usb_instance_id(device), c.expected);
    }
}

TEST(UsbDevicesTest, TheFirstPrinterClassInterfaceIsTheDevice) {
    tp::UsbDeviceInfo device;
    EXPECT_EQ(tp::first_printer_interface(device), nullptr);
    device.interfaces = {iface(0, 0xFF), iface(1, 7), iface(2, 7)};
    const tp::UsbInterfaceInfo* printer = tp::first_printer_interface(device);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->number, 1);
}

TEST(UsbDevicesTest, ListingIsBounded) {
    ManyDevices many;
    for (std::size_t i = 0; i < tp::kMaxUsbDevices + 10; ++i) {
        tp::UsbDeviceInfo device;
        device.vendor_id = 0x0483;
        device.product_id = 0x5448;
        device.port_path = "1-" + std::to_string(i + 1);
        device.interfaces = {iface(0, 7)};
        many.devices.push_back(device);
    }
    tp::set_usb_device_source(&many);
    std::vector<tp::UsbPrinterInterface> printers;
    int error = 0;
    EXPECT_TRUE(tp::list_usb_printers(printers, error));
    tp::set_usb_device_source(nullptr);
    ASSERT_EQ(printers.size(), tp::kMaxUsbDevices);
    EXPECT_EQ(printers[0].instance_id, "usb\\vid_0483&pid_5448\\1-1");
}

// Whatever this machine has (often nothing): the libusb source answers without failing hard,
// and every listed device has a port path.
TEST(UsbDevicesTest, TheSystemListAnswers) {
    std::vector<tp::UsbDeviceInfo> devices;
    int error = 0;
    if (!tp::libusb_devices().list_devices(devices, error)) {
        EXPECT_NE(error, 0);
        return;
    }
    EXPECT_LE(devices.size(), tp::kMaxUsbDevices);
    for (const tp::UsbDeviceInfo& device : devices) {
        EXPECT_FALSE(device.port_path.empty());
    }
}

TEST(RawPrintQueueTest, NothingIsWrittenWithoutAQueue) {
    tp::RawPrintQueue queue;
    int error = 0;
    EXPECT_FALSE(queue.open("", error));
    EXPECT_NE(error, 0);
    EXPECT_FALSE(queue.is_open());
    EXPECT_FALSE(queue.start_document("VEMO", error));
    EXPECT_FALSE(queue.write("x", 1, error));
    EXPECT_FALSE(queue.finish_document(error));
    queue.close();
}

}  // namespace
