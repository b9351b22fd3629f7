// The port scans over the present USB printers, serial and parallel ports and print queues.
#include "cutting/links/port_scans.h"

#include <string>
#include <vector>

#include "cutting/links/generic_printer.h"
#include "platform/print/raw_print_queue.h"
#include "platform/serial/parallel_ports.h"
#include "platform/serial/serial_ports.h"
#include "platform/sys/text_case.h"
#include "platform/usb/usb_devices.h"

namespace {

namespace tp = tarnix::platform;

constexpr int kComNumberLimit = 100;

// Adds the printer interfaces that the list's id list accepts; only the first with
// `first_only`.
bool add_usb_printers(CQB_DevicePortList& list, bool first_only) {
    std::vector<tp::UsbPrinterInterface> printers;
    int error = 0;
    if (!tp::list_usb_printers(printers, error)) {
        return false;
    }
    if (!list.usbIds) {
        return true;
    }
    for (const tp::UsbPrinterInterface& printer : printers) {
        CQB_WString path = CQB_WString::FromUtf8(printer.instance_id.c_str());
        const std::wstring wide = path.ToStdWString();
        if (!list.usbIds->MatchesDevicePath(tarnix::platform::lower_ascii(wide).c_str())) {
            continue;
        }
        auto port = std::make_unique<CQB_DevicePort>();
        port->kind = CQB_PortKind::kPrinter;
        port->name = path;
        port->serial.Set(tarnix::cutting::last_path_component(wide).c_str());
        if (!first_only) {
            port->instanceId = path;
        }
        AddDevicePortUnique(list, port);
        if (first_only) {
            break;
        }
    }
    return true;
}

}  // namespace

bool FindUsbPrinterPort(CQB_DevicePortList& list) {
    return add_usb_printers(list, true);
}

bool ListUsbPrinterPorts(CQB_DevicePortList& list) {
    return add_usb_printers(list, false);
}

bool FillComPortNames(CQB_DevicePortList& ports) {
    for (const tp::NumberedSerialPort& present : tp::list_serial_ports()) {
        if (present.number < 1 || present.number >= kComNumberLimit) {
            continue;
        }
        const auto at = static_cast<std::size_t>(present.number - 1);
        if (at < ports.ports.size() && ports.ports[at]) {
            ports.ports[at]->name.SetUtf8(present.entry.description.c_str());
        }
    }
    return true;
}

bool ListPresentComPorts(CQB_DevicePortList& list) {
    static const std::string kById = "/dev/serial/by-id/";
    for (const tp::NumberedSerialPort& present : tp::list_serial_ports()) {
        if (present.number < 1 || present.number >= kComNumberLimit) {
            continue;
        }
        const std::string& stable = present.entry.stable_name;
        const bool by_id = stable.compare(0, kById.size(), kById) == 0 && stable.size() > kById.size();
        auto port = std::make_unique<CQB_DevicePort>();
        port->kind = CQB_PortKind::kSerial;
        port->index = present.number;
        port->name.SetUtf8(by_id ? stable.substr(kById.size()).c_str() : present.entry.node.c_str());
        port->path.SetUtf8(stable.empty() ? present.entry.node.c_str() : stable.c_str());
        AddDevicePortUnique(list, port);
    }
    return true;
}

bool FillParallelPortNames(CQB_DevicePortList& ports) {
    for (const tp::ParallelPortEntry& present : tp::list_parallel_ports()) {
        const auto at = static_cast<std::size_t>(present.number - 1);
        if (present.number >= 1 && at < ports.ports.size() && ports.ports[at]) {
            ports.ports[at]->name.SetUtf8(present.description.c_str());
        }
    }
    return true;
}

bool ListSpoolerPrinters(CQB_DevicePortList& list) {
    std::vector<std::string> names;
    int error = 0;
    if (!tp::list_print_queues(names, error)) {
        return false;
    }
    std::int32_t index = 1;
    for (const std::string& name : names) {
        auto port = std::make_unique<CQB_DevicePort>();
        port->kind = CQB_PortKind::kPrinter;
        port->index = index++;
        port->name.SetUtf8(name.c_str());
        AddDevicePortUnique(list, port);
    }
    return true;
}
