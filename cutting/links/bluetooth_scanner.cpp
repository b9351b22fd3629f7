// Bluetooth device records, the scanner records and the Bluetooth port list.
#include "cutting/links/bluetooth_scanner.h"

#include <string>

#include "platform/serial/serial_ports.h"
#include "platform/sys/text_case.h"

namespace {

std::unique_ptr<CQB_DevicePort> port_of(std::int32_t kind, const CQB_WString& name,
                                        const CQB_WString& address, std::int32_t number) {
    auto port = std::make_unique<CQB_DevicePort>();
    port->kind = kind;
    port->name = name;
    port->path = address;
    port->index = number;
    return port;
}

std::int32_t clamp_count(std::int32_t count) {
    if (count < 0) {
        return 0;
    }
    return count > kMaxBluetoothComPorts ? kMaxBluetoothComPorts : count;
}

}  // namespace

std::unique_ptr<CQB_DevicePort> CQB_BluetoothDeviceInfo::NewDevicePort() const {
    return port_of(CQB_PortKind::kBluetooth, name, address, number);
}

std::unique_ptr<CQB_DevicePort> CQB_BluetoothLeDeviceInfo::NewDevicePort() const {
    return port_of(CQB_PortKind::kBluetoothLE, name, address, number);
}

CQB_BluetoothLeCharacteristic& CQB_BluetoothLeService::FindOrAddCharacteristic(
    const wchar_t* text) {
    const wchar_t* wanted = text != nullptr ? text : L"";
    for (const auto& characteristic : characteristics) {
        if (tarnix::platform::equal_ignoring_ascii_case(characteristic->name.c_str(), wanted)) {
            return *characteristic;
        }
    }
    auto added = std::make_unique<CQB_BluetoothLeCharacteristic>();
    added->service = this;
    added->name.Set(wanted);
    characteristics.push_back(std::move(added));
    return *characteristics.back();
}

CQB_BluetoothLeService& CQB_BluetoothLeDeviceInfo::FindOrAddService(const wchar_t* text) {
    const wchar_t* wanted = text != nullptr ? text : L"";
    for (const auto& service : services) {
        if (tarnix::platform::equal_ignoring_ascii_case(service->name.c_str(), wanted)) {
            return *service;
        }
    }
    auto added = std::make_unique<CQB_BluetoothLeService>();
    added->name.Set(wanted);
    services.push_back(std::move(added));
    return *services.back();
}

CQB_BluetoothScanner* GetBluetoothScanner() {
    static CQB_BluetoothScanner scanner;
    return &scanner;
}

CQB_BluetoothLeScanner* GetBluetoothLeScanner() {
    static CQB_BluetoothLeScanner scanner;
    return &scanner;
}

bool AddBluetoothComPorts(CQB_DevicePortList& list, std::int32_t count) {
    const std::int32_t ports = clamp_count(count);
    for (std::int32_t n = 1; n <= ports; ++n) {
        auto port = std::make_unique<CQB_DevicePort>();
        port->kind = CQB_PortKind::kBluetooth;
        port->index = n;
        AddDevicePortUnique(list, port);
    }
    return NameComPortsFromSystem(list, ports);
}

bool NameComPortsFromSystem(CQB_DevicePortList& list, std::int32_t count) {
    const std::int32_t limit = clamp_count(count);
    for (const tarnix::platform::NumberedSerialPort& present :
         tarnix::platform::list_serial_ports()) {
        const std::int32_t n = present.number;
        if (n < 1 || n > limit || static_cast<std::size_t>(n) > list.ports.size()) {
            continue;
        }
        CQB_DevicePort* port = list.ports[static_cast<std::size_t>(n - 1)].get();
        if (port != nullptr) {
            port->name.SetUtf8(present.entry.description.c_str());
        }
    }
    return true;
}
