// Present USB devices with their ids, serial text and interfaces, and bulk transfers on an opened
// device; libusb supplies them, tests supply their own device table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnix::platform {

// The first alternate setting of one interface, with its first bulk endpoints.
struct UsbInterfaceInfo {
    int number = 0;
    std::uint8_t interface_class = 0;
    std::uint8_t subclass = 0;
    std::uint8_t protocol = 0;
    // Endpoint addresses; 0 when the interface has none of that direction.
    std::uint8_t bulk_out = 0;
    std::uint8_t bulk_in = 0;
    // Every bulk endpoint address of the setting, in descriptor order (the top bit marks IN).
    std::vector<std::uint8_t> bulk_endpoints;
};

struct UsbDeviceInfo {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    // The device's serial number text; empty when it has none.
    std::string serial;
    // The bus and port path ("1-1.2"), which names the device while it stays plugged in.
    std::string port_path;
    std::vector<UsbInterfaceInfo> interfaces;
};

// "usb\vid_XXXX&pid_XXXX\" and the serial number, or the port path when there is none: the text
// the serial port list gives its USB-backed ports.
std::string usb_instance_id(const UsbDeviceInfo& device);

inline constexpr std::uint8_t kUsbPrinterClass = 7;
// The device's first interface of the printer class; null when it has none.
const UsbInterfaceInfo* first_printer_interface(const UsbDeviceInfo& device);

// One opened device. Closing it (destruction) releases what it still holds.
class UsbDeviceHandle {
public:
    virtual ~UsbDeviceHandle() = default;
    // Detaches a kernel driver bound to the interface, remembering it, and claims the interface.
    // `error` is a negative libusb code.
    virtual bool claim_interface(int number, int& error) = 0;
    // Releases the interface and reattaches the kernel driver it detached.
    virtual void release_interface(int number) = 0;
    // Selects an alternate setting of a claimed interface.
    virtual bool set_alt_setting(int number, int alternate, int& error) {
        (void)number;
        (void)alternate;
        error = 0;
        return true;
    }
    // One bulk transfer, in or out by the endpoint's direction bit; a `timeout_ms` of 0 waits
    // without limit. A time-out answers false with the count that moved before it.
    virtual bool bulk_transfer(std::uint8_t endpoint, void* data, std::size_t length,
                               std::size_t& done, unsigned timeout_ms, int& error) = 0;
};

inline constexpr int kUsbErrorTimeout = -7;
inline constexpr int kUsbErrorNoDevice = -4;
inline constexpr int kUsbErrorNotFound = -5;

class UsbDeviceSource {
public:
    virtual ~UsbDeviceSource() = default;
    // The present devices in the system's order; false when the list cannot be had.
    virtual bool list_devices(std::vector<UsbDeviceInfo>& devices, int& error) const = 0;
    // Opens the present device at the port path of `device`; null with `error` when it cannot.
    virtual std::unique_ptr<UsbDeviceHandle> open(const UsbDeviceInfo& device,
                                                  int& error) const = 0;
};

// The system's devices through libusb.
const UsbDeviceSource& libusb_devices();
// The source the program reads; null returns to libusb. Not owned.
void set_usb_device_source(const UsbDeviceSource* source);
const UsbDeviceSource& usb_device_source();

// Every present device's first printer-class interface, in the system's order.
struct UsbPrinterInterface {
    UsbDeviceInfo device;
    UsbInterfaceInfo interface;
    std::string instance_id;
};
// At most kMaxUsbDevices devices are looked at.
inline constexpr std::size_t kMaxUsbDevices = 256;
bool list_usb_printers(std::vector<UsbPrinterInterface>& printers, int& error);

}  // namespace tarnix::platform
