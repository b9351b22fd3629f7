// The present serial ports, numbered in the order of their stable names; udev supplies them,
// tests supply their own list.
#pragma once

#include <string>
#include <vector>

namespace tarnix::platform {

// One present serial device.
struct SerialPortEntry {
    // The device node ("/dev/ttyUSB0").
    std::string node;
    // The "/dev/serial/by-id/" link when there is one, else the node.
    std::string stable_name;
    // "usb\vid_XXXX&pid_XXXX\<serial>" for a USB-backed device (its bus and port path when it
    // has no serial number), else "<bus>\<device>".
    std::string instance_id;
    // "USB Serial Port" (ftdi_sio), "Silicon Labs CP210x USB to UART Bridge" (cp210x), else the
    // USB product text or the driver name. A Bluetooth port: the bound device's name as BlueZ
    // knows it, else its address.
    std::string description;
    // A Bluetooth serial port: an rfcomm tty bound to a device.
    bool bluetooth = false;
};

class SerialPortSource {
public:
    virtual ~SerialPortSource() = default;
    // In any order.
    virtual std::vector<SerialPortEntry> present_ports() const = 0;
};

// The system's ports through libudev.
const SerialPortSource& udev_serial_ports();
// The source the program reads; null returns to udev. Not owned.
void set_serial_port_source(const SerialPortSource* source);
const SerialPortSource& serial_port_source();

struct NumberedSerialPort {
    int number = 0;
    SerialPortEntry entry;
};
// The present ports sorted by stable name and numbered 1, 2, 3 ...
std::vector<NumberedSerialPort> list_serial_ports();

// The description the rules above give for a driver name and a USB product text.
std::string serial_port_description(const std::string& driver, const std::string& product);
// The description of an rfcomm tty from the address it is bound to (its "address" attribute):
// the name BlueZ knows the device by, else the address; the tty's own name when the address
// cannot be read.
std::string rfcomm_port_description(const std::string& address, const std::string& tty_name);

}  // namespace tarnix::platform
