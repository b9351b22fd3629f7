// The serial ports the program sees while it lives: the test's own list (a pseudo-terminal's
// slave in the place of a device node).
#pragma once

#include <atomic>
#include <vector>

#include "platform/serial/serial_ports.h"

namespace tarnix::test {

class ListedSerialPorts : public tarnix::platform::SerialPortSource {
public:
    ListedSerialPorts() { tarnix::platform::set_serial_port_source(this); }
    ~ListedSerialPorts() override { tarnix::platform::set_serial_port_source(nullptr); }
    ListedSerialPorts(const ListedSerialPorts&) = delete;
    ListedSerialPorts& operator=(const ListedSerialPorts&) = delete;
    std::vector<tarnix::platform::SerialPortEntry> present_ports() const override {
        ++reads;
        return ports;
    }
    std::vector<tarnix::platform::SerialPortEntry> ports;
    // How often the list was read: each scan of the serial ports reads it once.
    mutable std::atomic<int> reads{0};
};

}  // namespace tarnix::test
