// Fuzz target: what Bluetooth devices tell about themselves. The first line is the text an
// RFCOMM look-up searches for, every further line "<address> <name>" a device in range; each
// address is also read as a bound rfcomm tty's address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/links/bluetooth_device.h"
#include "platform/bluetooth/bluetooth_links.h"
#include "platform/serial/serial_ports.h"

namespace {

namespace tp = tarnix::platform;

class AirLinks : public tp::BluetoothLinks {
public:
    bool inquire(std::vector<tp::BluetoothRemote>& found, int& error) override {
        found = remotes;
        error = 0;
        return true;
    }
    bool find_rfcomm_channel(tp::BluetoothAddress, std::uint16_t, std::uint8_t&,
                             int& error) override {
        error = ENOENT;
        return false;
    }
    int connect_rfcomm(tp::BluetoothAddress, std::uint8_t, int& error) override {
        error = EHOSTDOWN;
        return -1;
    }
    bool known_name(tp::BluetoothAddress, std::string&) override { return false; }
    std::vector<tp::BluetoothRemote> remotes;
};

std::vector<std::string> lines_of(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(data[i]));
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const std::vector<std::string> lines = lines_of(data, size);
    AirLinks links;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string address_text = line.substr(0, 17);
        tp::BluetoothRemote remote;
        if (tp::parse_bluetooth_address(address_text, remote.address) &&
            tp::bluetooth_address_text(remote.address).size() != 17) {
            std::abort();
        }
        tp::BluetoothAddress again = 0;
        if (tp::parse_bluetooth_address(address_text, again) &&
            (!tp::parse_bluetooth_address(tp::bluetooth_address_text(again), again) ||
             again != remote.address)) {
            std::abort();
        }
        remote.name = line.size() > 18 ? line.substr(18) : std::string();
        links.remotes.push_back(remote);
        (void)tp::rfcomm_port_description(address_text, "rfcomm0");
    }
    tp::set_bluetooth_links(&links);
    CQB_WString text;
    text.SetUtf8(lines[0].c_str());
    CQB_BluetoothDeviceWinSock link;
    if (link.Find(0, 0, text.c_str())) {
        // What was found is one of the devices offered.
        bool offered = false;
        for (const tp::BluetoothRemote& remote : links.remotes) {
            offered = offered || remote.address == link.port.extra;
        }
        if (!offered || link.Open(CQB_DeviceCommSettings())) {
            std::abort();
        }
    }
    tp::set_bluetooth_links(nullptr);
    return 0;
}
