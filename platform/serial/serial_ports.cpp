// Present serial ports from udev's "tty" devices, and the numbering the port lists show.
#include "platform/serial/serial_ports.h"

#include <libudev.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/bluetooth/bluetooth_links.h"

namespace tarnix::platform {

namespace {

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

std::string text_of(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// A four-digit hexadecimal id attribute; -1 when absent or malformed.
long hex_id(udev_device* device, const char* name) {
    const char* text = udev_device_get_sysattr_value(device, name);
    if (text == nullptr || *text == '\0') {
        return -1;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 16);
    if (end == text || value < 0 || value > 0xFFFF) {
        return -1;
    }
    return value;
}

std::string stable_name_of(udev_device* device, const std::string& node) {
    const std::string prefix = "/dev/serial/by-id/";
    for (udev_list_entry* link = udev_device_get_devlinks_list_entry(device); link != nullptr;
         link = udev_list_entry_get_next(link)) {
        const std::string name = text_of(udev_list_entry_get_name(link));
        if (name.compare(0, prefix.size(), prefix) == 0) {
            return name;
        }
    }
    return node;
}

// A bound rfcomm tty: a virtual device without a parent, with the address it is bound to.
bool rfcomm_entry(udev_device* device, const std::string& node, SerialPortEntry& entry) {
    const std::string name = text_of(udev_device_get_sysname(device));
    if (node.empty() || name.compare(0, 6, "rfcomm") != 0) {
        return false;
    }
    std::string address = text_of(udev_device_get_sysattr_value(device, "address"));
    // Attribute files end in a line feed.
    while (!address.empty() && (address.back() == '\n' || address.back() == ' ')) {
        address.pop_back();
    }
    BluetoothAddress parsed = 0;
    const bool bound = parse_bluetooth_address(address, parsed);
    entry.node = node;
    entry.stable_name = node;
    entry.instance_id = "bluetooth\\" + (bound ? bluetooth_address_text(parsed) : name);
    entry.bluetooth = true;
    entry.description = rfcomm_port_description(address, name);
    return true;
}

class UdevSerialPorts : public SerialPortSource {
public:
    std::vector<SerialPortEntry> present_ports() const override {
        std::vector<SerialPortEntry> ports;
        std::unique_ptr<udev, UdevDeleter> context(udev_new());
        if (!context) {
            return ports;
        }
        std::unique_ptr<udev_enumerate, UdevDeleter> walk(udev_enumerate_new(context.get()));
        if (!walk || udev_enumerate_add_match_subsystem(walk.get(), "tty") < 0 ||
            udev_enumerate_scan_devices(walk.get()) < 0) {
            return ports;
        }
        for (udev_list_entry* item = udev_enumerate_get_list_entry(walk.get()); item != nullptr;
             item = udev_list_entry_get_next(item)) {
            std::unique_ptr<udev_device, UdevDeleter> device(
                udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(item)));
            if (!device) {
                continue;
            }
            const std::string node = text_of(udev_device_get_devnode(device.get()));
            SerialPortEntry bluetooth;
            if (rfcomm_entry(device.get(), node, bluetooth)) {
                ports.push_back(std::move(bluetooth));
                continue;
            }
            // Virtual terminals have no parent device; the legacy on-board placeholders hang
            // off the platform bus whether or not a port is fitted.
            udev_device* parent = udev_device_get_parent(device.get());
            if (node.empty() || parent == nullptr ||
                text_of(udev_device_get_subsystem(parent)) == "platform") {
                continue;
            }
            SerialPortEntry entry;
            entry.node = node;
            entry.stable_name = stable_name_of(device.get(), node);
            const std::string driver = text_of(udev_device_get_driver(parent));
            std::string product;
            udev_device* usb =
                udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_device");
            if (usb != nullptr) {
                const long vendor = hex_id(usb, "idVendor");
                const long model = hex_id(usb, "idProduct");
                std::string serial = text_of(udev_device_get_sysattr_value(usb, "serial"));
                if (serial.empty()) {
                    serial = text_of(udev_device_get_sysname(usb));
                }
                char ids[64];
                std::snprintf(ids, sizeof ids, "usb\\vid_%04lx&pid_%04lx\\",
                              vendor < 0 ? 0L : vendor, model < 0 ? 0L : model);
                entry.instance_id = ids + serial;
                product = text_of(udev_device_get_sysattr_value(usb, "product"));
            } else {
                entry.instance_id = text_of(udev_device_get_subsystem(parent)) + "\\" +
                                    text_of(udev_device_get_sysname(parent));
            }
            entry.description = serial_port_description(driver, product);
            ports.push_back(std::move(entry));
        }
        return ports;
    }
};

const SerialPortSource* g_source = nullptr;

}  // namespace

const SerialPortSource& udev_serial_ports() {
    static const UdevSerialPorts ports;
    return ports;
}

void set_serial_port_source(const SerialPortSource* source) {
    g_source = source;
}

const SerialPortSource& serial_port_source() {
    return g_source != nullptr ? *g_source : udev_serial_ports();
}

std::vector<NumberedSerialPort> list_serial_ports() {
    std::vector<SerialPortEntry> entries = serial_port_source().present_ports();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SerialPortEntry& a, const SerialPortEntry& b) {
                         return a.stable_name < b.stable_name;
                     });
    std::vector<NumberedSerialPort> numbered;
    numbered.reserve(entries.size());
    int number = 1;
    for (SerialPortEntry& entry : entries) {
        numbered.push_back(NumberedSerialPort{number++, std::move(entry)});
    }
    return numbered;
}

std::string serial_port_description(const std::string& driver, const std::string& product) {
    if (driver == "ftdi_sio") {
        return "USB Serial Port";
    }
    if (driver == "cp210x") {
        return "Silicon Labs CP210x USB to UART Bridge";
    }
    return product.empty() ? driver : product;
}

std::string rfcomm_port_description(const std::string& address, const std::string& tty_name) {
    BluetoothAddress parsed = 0;
    if (!parse_bluetooth_address(address, parsed)) {
        return tty_name;
    }
    std::string known;
    if (bluetooth_links().known_name(parsed, known) && !known.empty()) {
        return known;
    }
    return bluetooth_address_text(parsed);
}

}  // namespace tarnix::platform
