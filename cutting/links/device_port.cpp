// Port descriptors: display names, the "devport" element, the legacy last-port values and lists.
#include "cutting/links/device_port.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <limits>

#include "core/net/local_network_server.h"
#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"

namespace {

struct KindWord {
    std::int32_t kind;
    const char* word;
};

// The words of the "t" attribute, in the order the reader compares them.
constexpr KindWord kXmlWords[] = {
    {CQB_PortKind::kUsb, "usb"},
    {CQB_PortKind::kUsbPrinterClass, "usb_r"},
    {CQB_PortKind::kSerial, "serial"},
    {CQB_PortKind::kBluetooth, "bluetooth"},
    {CQB_PortKind::kParallel, "parallel"},
    {CQB_PortKind::kPrinter, "printer"},
    {CQB_PortKind::kLocalNetwork, "localnet"},
    {CQB_PortKind::kBluetoothLE, "bluetoothle"},
    {CQB_PortKind::kTcp, "tcp"},
    {CQB_PortKind::kAirPrint, "airprint"},
    {CQB_PortKind::kFile, "file"},
};

// A decimal number at the start of the text; 0 when there is none. The writer gives the index
// in its unsigned form, so values up to 2^32 - 1 wrap back to the signed index; larger ones are
// clamped.
std::int32_t decimal_of(const std::string& text) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) {
        return 0;
    }
    if (value > static_cast<long long>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::wstring number_text(std::int32_t value) {
    return std::to_wstring(value);
}

}  // namespace

void CQB_DevicePort::CopyFrom(const CQB_DevicePort& other) {
    if (&other == this) {
        return;
    }
    kind = other.kind;
    index = other.index;
    path = other.path;
    name = other.name;
    description = other.description;
    serial = other.serial;
    instanceId = other.instanceId;
    reserved1 = other.reserved1;
    reserved2 = other.reserved2;
    reserved3 = other.reserved3;
    reserved4 = other.reserved4;
}

std::wstring CQB_DevicePort::FormatDisplayName() const {
    const std::wstring own_name = name.ToStdWString();
    if (own_name.empty()) {
        if (kind == CQB_PortKind::kPrinter) {
            return L"<>";
        }
        // A discovered service carries only its name, in the path; "COM0" would tell nobody
        // which cutter it is.
        const bool service = kind == CQB_PortKind::kLocalNetwork || kind == CQB_PortKind::kAirPrint;
        if (service && !path.IsEmpty()) {
            return path.ToStdWString();
        }
        return (kind == CQB_PortKind::kParallel ? L"LPT" : L"COM") + number_text(index);
    }
    switch (kind) {
    case CQB_PortKind::kPrinter:
        return serial.IsEmpty() ? own_name : L"USB_" + serial.ToStdWString();
    case CQB_PortKind::kParallel:
        return L"LPT" + number_text(index) + L" (" + own_name + L")";
    case CQB_PortKind::kUsbPrinterClass:
        return L"USB_(" + serial.ToStdWString() + L")";
    case CQB_PortKind::kBluetoothLE:
        return own_name;
    default:
        return L"COM" + number_text(index) + L" (" + own_name + L")";
    }
}

const char* DevicePortXmlWord(std::int32_t kind) {
    for (const KindWord& w : kXmlWords) {
        if (w.kind == kind) {
            return w.word;
        }
    }
    return "usb";
}

const wchar_t* DevicePortLegacyWord(std::int32_t kind) {
    switch (kind) {
    case CQB_PortKind::kSerial: return L"serial";
    case CQB_PortKind::kBluetooth: return L"bluetooth";
    case CQB_PortKind::kParallel: return L"parallel";
    case CQB_PortKind::kPrinter: return L"printer";
    case CQB_PortKind::kLocalNetwork: return L"localnet";
    case CQB_PortKind::kBluetoothLE: return L"bluetoothle";
    case CQB_PortKind::kUsbPrinterClass: return L"usb_r";
    default: return L"usb";
    }
}

void CQB_DevicePort::WriteXml(CQB_XmlWriter& writer) const {
    writer.WriteRaw("<devport t=\"");
    writer.WriteRaw(DevicePortXmlWord(kind));
    writer.WriteRaw("\" p=\"");
    writer.WriteUInt32(static_cast<std::uint32_t>(index));
    writer.WriteRaw("\" path=\"");
    writer.WriteEscapedString(path);
    writer.WriteRaw("\" n=\"");
    writer.WriteEscapedString(name);
    writer.WriteRaw("\" />\n");
}

void CQB_DevicePort::ReadXml(const CQB_XmlNode& node) {
    xmlNodePtr element = node.GetNode();
    if (element == nullptr) {
        return;
    }
    CQB_WString text;
    if (tarnix::core::xml_attribute(element, "t", text)) {
        const std::string word = text.ToUtf8StdString();
        for (const KindWord& w : kXmlWords) {
            if (word == w.word) {
                kind = w.kind;
                break;
            }
        }
    }
    if (tarnix::core::xml_attribute(element, "p", text)) {
        index = decimal_of(text.ToUtf8StdString());
    }
    if (tarnix::core::xml_attribute(element, "path", text)) {
        path = text;
    }
    if (tarnix::core::xml_attribute(element, "n", text)) {
        name = text;
    }
}

bool CQB_DevicePort::StoreAsLastUsed(CQB_PrefsManager& prefs, const wchar_t* prefix) const {
    const std::wstring head = std::wstring(prefix != nullptr ? prefix : L"");
    const std::wstring word = DevicePortLegacyWord(kind);
    bool ok = prefs.WriteDword((head + L"_last_com_port_" + word).c_str(), index);
    ok = prefs.WriteString((head + L"_last_bsd_path_" + word).c_str(), path.c_str()) && ok;
    ok = prefs.WriteString((head + L"_last_name_" + word).c_str(), name.c_str()) && ok;
    return ok;
}

bool CQB_DevicePort::SamePortAs(const CQB_DevicePort& other) const {
    if (kind != other.kind) {
        return false;
    }
    if (kind == CQB_PortKind::kTcp) {
        return std::wcscmp(path.c_str(), other.path.c_str()) == 0;
    }
    if (kind == CQB_PortKind::kPrinter) {
        return std::wcscmp(name.c_str(), other.name.c_str()) == 0;
    }
    // A serial port named by its device path (a typed one has no number).
    if (kind == CQB_PortKind::kSerial && !path.IsEmpty() && !other.path.IsEmpty()) {
        return std::wcscmp(path.c_str(), other.path.c_str()) == 0;
    }
    return index == other.index;
}

bool IsDevicePortUsable(const CQB_DevicePort& port) {
    switch (port.kind) {
    case CQB_PortKind::kTcp:
        return !port.path.IsEmpty();
    case CQB_PortKind::kPrinter:
        return !port.name.IsEmpty() || port.index >= 1;
    case CQB_PortKind::kBluetoothLE:
    case CQB_PortKind::kSerial:
        return !port.path.IsEmpty() || port.index >= 1;
    default:
        return port.index >= 1;
    }
}

bool CQB_UsbIdList::MatchesDevicePath(const wchar_t* lower_path) const {
    if (lower_path == nullptr) {
        return false;
    }
    for (const auto& entry : entries) {
        wchar_t pattern[48];
        if (entry->productId < 1) {
            std::swprintf(pattern, 48, L"vid_%04x&pid_",
                          static_cast<unsigned>(entry->vendorId));
        } else {
            std::swprintf(pattern, 48, L"vid_%04x&pid_%04x",
                          static_cast<unsigned>(entry->vendorId),
                          static_cast<unsigned>(entry->productId));
        }
        if (std::wcsstr(lower_path, pattern) != nullptr) {
            return true;
        }
    }
    return false;
}

void AppendUsbIdEntry(CQB_UsbIdList& list) {
    auto entry = std::make_unique<CQB_UsbId>();
    entry->vendorId = 0x0483;
    entry->productId = 0x5448;
    list.entries.push_back(std::move(entry));
}

CQB_DevicePort* CQB_DevicePortList::FindPort(const CQB_DevicePort& port,
                                             std::int32_t& position) const {
    std::int32_t at = 1;
    for (const auto& listed : ports) {
        if (listed->SamePortAs(port)) {
            position = at;
            return listed.get();
        }
        ++at;
    }
    return nullptr;
}

bool AddDevicePortUnique(CQB_DevicePortList& list, std::unique_ptr<CQB_DevicePort>& port) {
    if (!port) {
        return false;
    }
    std::int32_t position = 0;
    if (list.FindPort(*port, position) == nullptr) {
        list.ports.push_back(std::move(port));
    }
    return true;
}

bool AddLocalNetworkServicesToDeviceList(const CQB_LocalNetworkServer& server,
                                         CQB_DevicePortList& list) {
    return AddLocalNetworkServicesToDeviceList(
        server, [&list](std::int32_t type, std::int32_t index, const CQB_WString& path) {
            auto port = std::make_unique<CQB_DevicePort>();
            port->kind = type;
            port->index = index;
            port->path = path;
            AddDevicePortUnique(list, port);
        });
}

void CQB_DevicePort::ClearLocation() {
    index = 0;
    path.Set(L"");
    name.Set(L"");
    description.Set(L"");
    instanceId.Set(L"");
    reserved1 = 0;
    reserved2 = 0;
    reserved3 = 0;
    reserved4 = 0;
    extra = 0;
}

namespace tarnix::cutting {

bool IsSerialDevicePath(const std::wstring& text) {
    if (text.empty() || text.front() != L'/' || text.size() > kMaxSerialPathChars) {
        return false;
    }
    return std::none_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace tarnix::cutting
