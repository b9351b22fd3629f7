// USB devices through libusb: one process-wide context, descriptors read without opening a
// device, serial numbers from sysfs so that listing needs no access rights.
#include "platform/usb/usb_devices.h"

#include <libusb.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace tarnix::platform {

namespace {

constexpr std::size_t kMaxSerialLength = 255;
constexpr int kMaxPortDepth = 7;

libusb_context* usb_context(int& error) {
    static int init_error = 0;
    static libusb_context* context = [] {
        libusb_context* made = nullptr;
        init_error = libusb_init(&made);
        return init_error == 0 ? made : nullptr;
    }();
    error = init_error;
    return context;
}

std::string port_path_of(libusb_device* device) {
    std::uint8_t ports[kMaxPortDepth];
    const int depth = libusb_get_port_numbers(device, ports, kMaxPortDepth);
    if (depth <= 0) {
        return std::string();
    }
    std::string path = std::to_string(libusb_get_bus_number(device)) + "-";
    for (int i = 0; i < depth; ++i) {
        if (i > 0) {
            path += '.';
        }
        path += std::to_string(ports[i]);
    }
    return path;
}

// The kernel's copy of the serial number string; empty when the device has none.
std::string sysfs_serial(const std::string& port_path) {
    std::ifstream file("/sys/bus/usb/devices/" + port_path + "/serial");
    std::string serial;
    if (!file || !std::getline(file, serial)) {
        return std::string();
    }
    if (serial.size() > kMaxSerialLength) {
        serial.resize(kMaxSerialLength);
    }
    return serial;
}

void read_interfaces(libusb_device* device, UsbDeviceInfo& info) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0 &&
        libusb_get_config_descriptor(device, 0, &config) != 0) {
        return;
    }
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& iface = config->interface[i];
        if (iface.num_altsetting < 1) {
            continue;
        }
        const libusb_interface_descriptor& alt = iface.altsetting[0];
        UsbInterfaceInfo entry;
        entry.number = alt.bInterfaceNumber;
        entry.interface_class = alt.bInterfaceClass;
        entry.subclass = alt.bInterfaceSubClass;
        entry.protocol = alt.bInterfaceProtocol;
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& ep = alt.endpoint[e];
            if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) {
                continue;
            }
            entry.bulk_endpoints.push_back(ep.bEndpointAddress);
            if ((ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0) {
                if (entry.bulk_in == 0) {
                    entry.bulk_in = ep.bEndpointAddress;
                }
            } else if (entry.bulk_out == 0) {
                entry.bulk_out = ep.bEndpointAddress;
            }
        }
        info.interfaces.push_back(entry);
    }
    libusb_free_config_descriptor(config);
}

class LibusbHandle : public UsbDeviceHandle {
public:
    explicit LibusbHandle(libusb_device_handle* handle) : handle_(handle) {}
    ~LibusbHandle() override {
        if (claimed_ >= 0) {
            release_interface(claimed_);
        }
        libusb_close(handle_);
    }

    bool claim_interface(int number, int& error) override {
        reattach_ = false;
        if (libusb_kernel_driver_active(handle_, number) == 1) {
            error = libusb_detach_kernel_driver(handle_, number);
            if (error != 0) {
                return false;
            }
            reattach_ = true;
        }
        error = libusb_claim_interface(handle_, number);
        if (error != 0) {
            if (reattach_) {
                libusb_attach_kernel_driver(handle_, number);
                reattach_ = false;
            }
            return false;
        }
        claimed_ = number;
        return true;
    }

    void release_interface(int number) override {
        libusb_release_interface(handle_, number);
        if (reattach_) {
            libusb_attach_kernel_driver(handle_, number);
            reattach_ = false;
        }
        if (claimed_ == number) {
            claimed_ = -1;
        }
    }

    bool set_alt_setting(int number, int alternate, int& error) override {
        error = libusb_set_interface_alt_setting(handle_, number, alternate);
        return error == 0;
    }

    bool bulk_transfer(std::uint8_t endpoint, void* data, std::size_t length, std::size_t& done,
                       unsigned timeout_ms, int& error) override {
        done = 0;
        auto* bytes = static_cast<unsigned char*>(data);
        // libusb counts in int; larger buffers go in pieces.
        constexpr std::size_t kPiece = 1u << 20;
        while (done < length) {
            const std::size_t piece = std::min(kPiece, length - done);
            int moved = 0;
            error = libusb_bulk_transfer(handle_, endpoint, bytes + done, static_cast<int>(piece),
                                         &moved, timeout_ms);
            done += static_cast<std::size_t>(moved > 0 ? moved : 0);
            if (error != 0) {
                return false;
            }
            // A short read ends the transfer.
            if ((endpoint & LIBUSB_ENDPOINT_IN) != 0) {
                break;
            }
        }
        return true;
    }

private:
    libusb_device_handle* handle_;
    int claimed_ = -1;
    bool reattach_ = false;
};

class LibusbDevices : public UsbDeviceSource {
public:
    bool list_devices(std::vector<UsbDeviceInfo>& devices, int& error) const override {
        libusb_context* context = usb_context(error);
        if (context == nullptr) {
            return false;
        }
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context, &list);
        if (count < 0) {
            error = static_cast<int>(count);
            return false;
        }
        for (ssize_t i = 0; i < count && devices.size() < kMaxUsbDevices; ++i) {
            libusb_device_descriptor descriptor;
            if (libusb_get_device_descriptor(list[i], &descriptor) != 0) {
                continue;
            }
            UsbDeviceInfo info;
            info.vendor_id = descriptor.idVendor;
            info.product_id = descriptor.idProduct;
            info.port_path = port_path_of(list[i]);
            if (info.port_path.empty()) {
                continue;  // a root hub
            }
            info.serial = sysfs_serial(info.port_path);
            read_interfaces(list[i], info);
            devices.push_back(std::move(info));
        }
        libusb_free_device_list(list, 1);
        error = 0;
        return true;
    }

    std::unique_ptr<UsbDeviceHandle> open(const UsbDeviceInfo& device,
                                          int& error) const override {
        libusb_context* context = usb_context(error);
        if (context == nullptr) {
            return nullptr;
        }
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context, &list);
        if (count < 0) {
            error = static_cast<int>(count);
            return nullptr;
        }
        std::unique_ptr<UsbDeviceHandle> opened;
        error = LIBUSB_ERROR_NO_DEVICE;
        for (ssize_t i = 0; i < count; ++i) {
            if (port_path_of(list[i]) != device.port_path) {
                continue;
            }
            libusb_device_handle* handle = nullptr;
            error = libusb_open(list[i], &handle);
            if (error == 0) {
                opened = std::make_unique<LibusbHandle>(handle);
            }
            break;
        }
        libusb_free_device_list(list, 1);
        return opened;
    }
};

const UsbDeviceSource* g_source = nullptr;

}  // namespace

std::string usb_instance_id(const UsbDeviceInfo& device) {
    char ids[40];
    std::snprintf(ids, sizeof ids, "usb\\vid_%04x&pid_%04x\\", device.vendor_id,
                  device.product_id);
    return ids + (device.serial.empty() ? device.port_path : device.serial);
}

const UsbInterfaceInfo* first_printer_interface(const UsbDeviceInfo& device) {
    for (const UsbInterfaceInfo& iface : device.interfaces) {
        if (iface.interface_class == kUsbPrinterClass) {
            return &iface;
        }
    }
    return nullptr;
}

const UsbDeviceSource& libusb_devices() {
    static const LibusbDevices devices;
    return devices;
}

void set_usb_device_source(const UsbDeviceSource* source) {
    g_source = source;
}

const UsbDeviceSource& usb_device_source() {
    return g_source != nullptr ? *g_source : libusb_devices();
}

bool list_usb_printers(std::vector<UsbPrinterInterface>& printers, int& error) {
    std::vector<UsbDeviceInfo> devices;
    if (!usb_device_source().list_devices(devices, error)) {
        return false;
    }
    if (devices.size() > kMaxUsbDevices) {
        devices.resize(kMaxUsbDevices);
    }
    for (UsbDeviceInfo& device : devices) {
        const UsbInterfaceInfo* iface = first_printer_interface(device);
        if (iface == nullptr) {
            continue;
        }
        UsbPrinterInterface entry;
        entry.interface = *iface;
        entry.instance_id = usb_instance_id(device);
        entry.device = std::move(device);
        printers.push_back(std::move(entry));
    }
    return true;
}

}  // namespace tarnix::platform
