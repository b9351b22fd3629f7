// CQB_DevicePort (the port a transport talks to), the USB id filter and the list a port scan fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/links/port_kinds.h"

class CQB_LocalNetworkServer;
class CQB_PrefsManager;
class CQB_XmlNode;
class CQB_XmlWriter;

// One port; a plain record. Copies take everything but `extra`, which stays the target's own.
class CQB_DevicePort {
public:
    CQB_DevicePort() = default;
    CQB_DevicePort(const CQB_DevicePort& other) { CopyFrom(other); }
    CQB_DevicePort& operator=(const CQB_DevicePort& other) {
        CopyFrom(other);
        return *this;
    }

    // Kind usb, index 0, empty texts, zero numbers.
    static CQB_DevicePort Construct() { return CQB_DevicePort(); }
    void CopyFrom(const CQB_DevicePort& other);

    // The text of the port lists ("COM3", "LPT1 (Printer)", "USB_AB12", "<>" ...).
    std::wstring FormatDisplayName() const;
    // One empty "devport" element: t, p, path and n.
    void WriteXml(CQB_XmlWriter& writer) const;
    // Reads t, p, path and n of a "devport" element; absent attributes and unknown kind words
    // leave their fields as they were.
    void ReadXml(const CQB_XmlNode& node);
    // "<prefix>_last_com_port_<word>" (index), "<prefix>_last_bsd_path_<word>" (path) and
    // "<prefix>_last_name_<word>" (name); true when all three were written.
    bool StoreAsLastUsed(CQB_PrefsManager& prefs, const wchar_t* prefix) const;

    // Same kind and, by kind, the same path (TCP; serial when both have one), name (printer) or
    // index (all others).
    bool SamePortAs(const CQB_DevicePort& other) const;
    // Forgets where the port is: index 0, texts empty, spare numbers 0; kind and serial stay.
    void ClearLocation();

    std::int32_t kind = CQB_PortKind::kUsb;
    std::int32_t index = 0;
    CQB_WString path;
    CQB_WString name;
    CQB_WString description;
    CQB_WString serial;
    CQB_WString instanceId;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    std::uintptr_t extra = 0;
    std::int32_t reserved3 = 0;
    std::int32_t reserved4 = 0;
};

// The word a kind is written with in a "devport" element and in the legacy last-port values.
const char* DevicePortXmlWord(std::int32_t kind);
const wchar_t* DevicePortLegacyWord(std::int32_t kind);

// Whether a port names something to open: a TCP port its path, a printer port its name or an
// index, a Bluetooth LE or serial port its path or an index, every other kind an index of at
// least 1.
bool IsDevicePortUsable(const CQB_DevicePort& port);

namespace tarnix::cutting {
// The longest device path a serial port is named by.
inline constexpr std::size_t kMaxSerialPathChars = 1024;
// A typed serial device path: absolute, at most kMaxSerialPathChars, no control characters.
// Only character devices and FIFOs are ever opened by it.
bool IsSerialDevicePath(const std::wstring& text);
}  // namespace tarnix::cutting

// One accepted USB device; a product id below 1 accepts every product of the vendor.
struct CQB_UsbId {
    std::int32_t vendorId = 0;
    std::int32_t productId = 0;
    CQB_WString text;
};

class CQB_UsbIdList {
public:
    void Clear() { entries.clear(); }
    // `lower_path` is a lower-cased device path or instance id; false for null or no entries.
    bool MatchesDevicePath(const wchar_t* lower_path) const;

    std::vector<std::unique_ptr<CQB_UsbId>> entries;
};

// Appends vendor 0x0483, product 0x5448.
void AppendUsbIdEntry(CQB_UsbIdList& list);

// The ports found by one scan, in the order they were added.
class CQB_DevicePortList {
public:
    // The first port equal to `port` and its position counted from 1; null (and `position` left
    // as it was) when none.
    CQB_DevicePort* FindPort(const CQB_DevicePort& port, std::int32_t& position) const;
    void Clear() { ports.clear(); }
    void SetUsbIds(std::unique_ptr<CQB_UsbIdList> ids) { usbIds = std::move(ids); }
    void Destroy() {
        usbIds.reset();
        ports.clear();
    }

    std::vector<std::unique_ptr<CQB_DevicePort>> ports;
    std::unique_ptr<CQB_UsbIdList> usbIds;
};

// Appends `port` (taking it) unless an equal one is listed, in which case `port` stays the
// caller's. True in both cases; false only for a null port.
bool AddDevicePortUnique(CQB_DevicePortList& list, std::unique_ptr<CQB_DevicePort>& port);

// One local-network port per discovered service of `server`, in discovery order: index its
// position, path its name; an existing port of that kind and index is kept. True.
bool AddLocalNetworkServicesToDeviceList(const CQB_LocalNetworkServer& server,
                                         CQB_DevicePortList& list);
