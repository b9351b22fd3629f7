// Classic Bluetooth through BlueZ: the inquiry of devices in range, the SDP search for an RFCOMM
// channel, RFCOMM stream sockets and the names BlueZ keeps; tests hand in their own links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnix::platform {

// A device address in the low 48 bits; the first byte of its text form is the most significant.
using BluetoothAddress = std::uint64_t;

// "01:23:45:67:89:AB".
std::string bluetooth_address_text(BluetoothAddress address);
// Six hexadecimal pairs separated by ":"; false (address unchanged) for anything else.
bool parse_bluetooth_address(const std::string& text, BluetoothAddress& address);

// A device that answered an inquiry.
struct BluetoothRemote {
    BluetoothAddress address = 0;
    // UTF-8; empty when the device gave none.
    std::string name;
    // The 24-bit class of device the inquiry reported.
    std::uint32_t class_of_device = 0;
};

// The 16-bit UUID of the RFCOMM protocol, the service class the transports search for.
inline constexpr std::uint16_t kRfcommProtocolUuid = 0x0003;

// Caps on what a look-up takes from the air.
inline constexpr std::size_t kMaxInquiryDevices = 255;
inline constexpr std::size_t kMaxRemoteNameBytes = 248;

class BluetoothLinks {
public:
    virtual ~BluetoothLinks() = default;

    // The devices in range of the default adapter, the inquiry cache flushed and every name
    // read afresh. False with `error` (errno) when there is no adapter or the kernel refuses.
    virtual bool inquire(std::vector<BluetoothRemote>& found, int& error) = 0;
    // The RFCOMM channel of the device's first service record that lists the protocol `uuid16`.
    virtual bool find_rfcomm_channel(BluetoothAddress address, std::uint16_t uuid16,
                                     std::uint8_t& channel, int& error) = 0;
    // A blocking stream connected to the channel; -1 with `error` set.
    virtual int connect_rfcomm(BluetoothAddress address, std::uint8_t channel, int& error) = 0;
    // The name BlueZ knows the device by (its alias, else its name); false when it has none.
    virtual bool known_name(BluetoothAddress address, std::string& name) = 0;
};

// BlueZ on the default adapter.
BluetoothLinks& bluez_links();
// The links the program uses; null returns to BlueZ. Not owned.
void set_bluetooth_links(BluetoothLinks* links);
BluetoothLinks& bluetooth_links();

// Transfers on a connected link. A descriptor that is no socket (a bound rfcomm tty) is read and
// written as a file. Neither raises SIGPIPE.
// One send: the count sent, or -1 with `error` set.
long send_once(int fd, const void* data, std::size_t size, int& error);
// One receive after waiting at most `timeout_ms` (negative: without limit) for data: the count
// received (0 when the time ran out), or -1 with `error` set.
long receive_once(int fd, void* buffer, std::size_t size, int timeout_ms, int& error);
// Shuts the sending side down and closes; `fd` becomes -1, so it is never closed twice.
void shutdown_and_close(int& fd);

}  // namespace tarnix::platform
