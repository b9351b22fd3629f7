// The COM-port view of the present serial ports shared by the USB chip links.
#include "cutting/links/com_ports.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <utility>

#include "platform/serial/serial_ports.h"

namespace tarnix::cutting {

std::vector<ComPort> present_com_ports() {
    std::vector<ComPort> ports;
    for (const auto& present : tarnix::platform::list_serial_ports()) {
        ComPort port;
        port.number = present.number;
        port.instanceId.SetUtf8(present.entry.instance_id.c_str());
        port.description.SetUtf8(present.entry.description.c_str());
        port.node = present.entry.node;
        port.stableName = present.entry.stable_name;
        ports.push_back(std::move(port));
    }
    return ports;
}

CQB_WString lower_copy(const CQB_WString& text) {
    std::wstring lower = text.c_str();
    for (wchar_t& c : lower) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return CQB_WString(lower.c_str());
}

bool text_has_usb_ids(const wchar_t* lowerText, std::int32_t vendorId, std::int32_t productId,
                      bool allowPlus) {
    if (lowerText == nullptr) {
        return false;
    }
    wchar_t joined[48];
    std::swprintf(joined, 48, L"vid_%04x&pid_%04x", static_cast<unsigned>(vendorId),
                  static_cast<unsigned>(productId));
    if (std::wcsstr(lowerText, joined) != nullptr) {
        return true;
    }
    if (!allowPlus) {
        return false;
    }
    std::swprintf(joined, 48, L"vid_%04x+pid_%04x", static_cast<unsigned>(vendorId),
                  static_cast<unsigned>(productId));
    return std::wcsstr(lowerText, joined) != nullptr;
}

bool find_com_port_by_ids(std::int32_t vendorId, std::int32_t productId, ComPort& found) {
    for (ComPort& present : present_com_ports()) {
        const CQB_WString lower = lower_copy(present.instanceId);
        if (text_has_usb_ids(lower.c_str(), vendorId, productId, true)) {
            found = std::move(present);
            return true;
        }
    }
    return false;
}

std::wstring port_open_failure_text(int error) {
    switch (error) {
        case 0:
            return std::wstring();
        case EACCES:
        case EPERM:
            return L"Permission denied: add your user to the dialout group";
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return L"No such device";
        default: {
            const char* text = std::strerror(error);
            return CQB_WString::FromUtf8(text != nullptr ? text : "").ToStdWString();
        }
    }
}

bool com_port_node(const CQB_DevicePort& port, std::string& node, std::string& shown) {
    if (!port.path.IsEmpty()) {
        node = port.path.ToUtf8StdString();
        shown = node;
        return true;
    }
    shown = "COM" + std::to_string(port.index);
    if (port.index < 1) {
        return false;
    }
    for (const auto& present : tarnix::platform::list_serial_ports()) {
        if (present.number == port.index) {
            node = present.entry.node;
            shown = node;
            return true;
        }
    }
    return false;
}

bool open_com_port(const CQB_DevicePort& port, tarnix::platform::SerialLine& line,
                   std::string& shown, int& error) {
    error = ENOENT;
    std::string node;
    return com_port_node(port, node, shown) && line.open(node, error);
}

}  // namespace tarnix::cutting
