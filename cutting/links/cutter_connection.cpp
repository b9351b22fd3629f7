// The cutter connection: saved port, the makers' probe orders and forwarding to one transport.
#include "cutting/links/cutter_connection.h"

#include <chrono>
#include <thread>

#include "core/net/local_network_server.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/links/generic_air_print.h"
#include "cutting/links/generic_bluetooth.h"
#include "cutting/links/generic_com_io.h"
#include "cutting/links/generic_file.h"
#include "cutting/links/generic_local_network.h"
#include "cutting/links/generic_lpt_io.h"
#include "cutting/links/generic_printer.h"
#include "cutting/links/generic_printer_raw.h"
#include "cutting/links/generic_tcp.h"
#include "cutting/links/generic_usb_chips.h"
#include "cutting/links/generic_usb_devices.h"
#include "cutting/links/local_network_services.h"

namespace {

namespace slot = CQB_VemoUsbSlot;
namespace pk = CQB_PortKind;

// The edition firm's USB ids.
constexpr std::int32_t kStVendor = 0x0483;
constexpr std::int32_t kPrinterProduct = 0x5448;
constexpr std::int32_t kPrinterProduct2 = 0x5750;
constexpr std::int32_t kFtdiVendor = 0x0403;
constexpr std::int32_t kFtdiProduct = 0x6001;
constexpr std::int32_t kCdcVendor = 0x04D8;
constexpr std::int32_t kCdcProduct = 0x000A;
constexpr std::int32_t kCh34xVendor = 0x1A86;
constexpr std::int32_t kCh34xProduct = 0x5523;

class BuiltInTransports : public CQB_VemoTransportFactory {
public:
    std::unique_ptr<CQB_VemoDevice_GenericBase> Create(std::int32_t kind,
                                                       CQB_VemoCutter* owner) override {
        switch (kind) {
        case slot::kUsbPrinter:
            return std::make_unique<CQB_VemoDevice_GenericPrinter>(owner);
        case slot::kSpooler:
            return std::make_unique<CQB_VemoDevice_GenericPrinterRaw>(owner);
        case slot::kSerial:
            return std::make_unique<CQB_VemoDevice_GenericComIO>(owner);
        case slot::kBluetooth:
            return std::make_unique<CQB_VemoDevice_GenericBluetooth>(owner);
        case slot::kBluetoothLE:
            return std::make_unique<CQB_VemoDevice_GenericBluetoothLE>(owner);
        case slot::kAirPrint:
            return std::make_unique<CQB_VemoDevice_GenericAirPrint>(owner);
        case slot::kTcp:
        case slot::kServerTcp:
            return std::make_unique<CQB_VemoDevice_GenericTcp>(owner);
        case slot::kParallel:
            return std::make_unique<CQB_VemoDevice_GenericLptIO>(owner);
        case slot::kFile:
            return std::make_unique<CQB_VemoDevice_GenericFile>(owner);
        case slot::kCdc:
            return std::make_unique<CQB_VemoDevice_GenericCDC>(owner);
        case slot::kCh375:
            return std::make_unique<CQB_VemoDevice_GenericCh375>(owner);
        case slot::kFtdi:
            return std::make_unique<CQB_VemoDevice_GenericFtdi>(owner);
        case slot::kCP210:
            return std::make_unique<CQB_VemoDevice_GenericSiliconLabsCP210>(owner);
        case slot::kWinUsb:
            return std::make_unique<CQB_VemoDevice_GenericUsb>(owner);
        case slot::kSumma:
            return std::make_unique<CQB_VemoDevice_GenericSummaUsb>(owner);
        case slot::kMimaki:
            return std::make_unique<CQB_VemoDevice_GenericMimakiUsb>(owner);
        case slot::kIOKit:
            return std::make_unique<CQB_VemoDevice_GenericIOKit>(owner);
        case slot::kLocalNetwork:
            return std::make_unique<CQB_VemoDevice_GenericLocalNetwork>(owner);
        default:
            return nullptr;
        }
    }
};

}  // namespace

CQB_VemoTransportFactory& DefaultTransportFactory() {
    static BuiltInTransports factory;
    return factory;
}

CQB_VemoUsb_Base::CQB_VemoUsb_Base(CQB_VemoTransportFactory* factory)
    : factory_(factory != nullptr ? factory : &DefaultTransportFactory()) {}

CQB_VemoUsb_Base::~CQB_VemoUsb_Base() {
    // Close only reaches the first filled slot; the others go with the array.
    Close();
}

CQB_Device* CQB_VemoUsb_Base::GetSlot(std::int32_t index) const {
    if (index < 0 || index >= slot::kCount) {
        return nullptr;
    }
    return slots_[static_cast<std::size_t>(index)].get();
}

std::int32_t CQB_VemoUsb_Base::first_filled() const {
    for (std::int32_t i = 0; i < slot::kCount; ++i) {
        if (slots_[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return -1;
}

CQB_VemoDevice_GenericBase* CQB_VemoUsb_Base::fill(std::int32_t index, CQB_VemoCutter* cutter) {
    auto& held = slots_[static_cast<std::size_t>(index)];
    held = factory_->Create(index, cutter);
    return held.get();
}

bool CQB_VemoUsb_Base::use_port(std::int32_t index, const CQB_DevicePort& port) {
    CQB_VemoDevice_GenericBase* device = fill(index, owner);
    if (device == nullptr) {
        return false;
    }
    device->SetPort(&port);
    return true;
}

bool CQB_VemoUsb_Base::probe_filled(std::int32_t index, std::int32_t vendorId,
                                    std::int32_t productId, const wchar_t* text) {
    auto& held = slots_[static_cast<std::size_t>(index)];
    if (!held) {
        return false;
    }
    if (held->Find(vendorId, productId, text)) {
        return true;
    }
    held.reset();
    return false;
}

bool CQB_VemoUsb_Base::probe(std::int32_t index, CQB_VemoCutter* cutter, bool hand_log,
                             std::int32_t vendorId, std::int32_t productId,
                             const wchar_t* text) {
    CQB_VemoDevice_GenericBase* device = fill(index, cutter);
    if (device == nullptr) {
        return false;
    }
    if (hand_log) {
        device->SetLog(log);
    }
    return probe_filled(index, vendorId, productId, text);
}

std::int32_t CQB_VemoUsb_Base::connection_kind_of(CQB_VemoCutter* cutter) {
    CQB_VemoCutterSettings* settings = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    return settings != nullptr ? settings->connection_kind : pk::kUsb;
}

// ---- forwarding

bool CQB_VemoUsb_Base::Open(const CQB_DeviceCommSettings& settings) {
    const std::int32_t at = first_filled();
    if (at < 0) {
        return false;
    }
    CQB_VemoDevice_GenericBase* device = slots_[static_cast<std::size_t>(at)].get();
    device->SetLog(log);
    device->openErrno = 0;
    return device->Open(settings);
}

int CQB_VemoUsb_Base::GetOpenErrno() const {
    const std::int32_t at = first_filled();
    return at < 0 ? 0 : slots_[static_cast<std::size_t>(at)]->openErrno;
}

bool CQB_VemoUsb_Base::SetCommSettings(const CQB_DeviceCommSettings& settings) {
    if (CQB_Device* spooler = GetSpooler()) {
        return spooler->SetCommSettings(settings);
    }
    return true;
}

bool CQB_VemoUsb_Base::Close() {
    const std::int32_t at = first_filled();
    if (at >= 0) {
        auto& held = slots_[static_cast<std::size_t>(at)];
        held->Close();
        held.reset();
    }
    return true;
}

bool CQB_VemoUsb_Base::Write(const void* bytes, std::uint32_t length, std::uint32_t& written) {
    const std::int32_t at = first_filled();
    if (at < 0) {
        written = 0;
        return false;
    }
    slots_[static_cast<std::size_t>(at)]->cancelFlag = cancelFlag;
    return slots_[static_cast<std::size_t>(at)]->Write(bytes, length, written);
}

bool CQB_VemoUsb_Base::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    const std::int32_t at = first_filled();
    if (at < 0) {
        read = 0;
        return false;
    }
    slots_[static_cast<std::size_t>(at)]->cancelFlag = cancelFlag;
    return slots_[static_cast<std::size_t>(at)]->Read(buffer, capacity, read);
}

bool CQB_VemoUsb_Base::IsOpen() const {
    return first_filled() >= 0;
}

bool CQB_VemoUsb_Base::QueryStatus() {
    if (auto* printer = dynamic_cast<CQB_VemoDevice_GenericPrinter*>(GetUsbPrinter())) {
        return printer->QueryStatus();
    }
    return false;
}

bool CQB_VemoUsb_Base::ApplyTimeouts(const CQB_DeviceCommSettings& settings) {
    CQB_Device* bridge = GetSlot(slot::kCP210);
    if (auto* cp210 = dynamic_cast<CQB_VemoDevice_GenericSiliconLabsCP210*>(bridge)) {
        return cp210->ApplyTimeouts(settings);
    }
    return bridge != nullptr && bridge->SetCommSettings(settings);
}

void CQB_VemoUsb_Base::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool CQB_VemoUsb_Base::HasBluetooth() const {
    return GetSlot(slot::kBluetooth) != nullptr;
}

bool CQB_VemoUsb_Base::HasBluetoothLE() const {
    return GetSlot(slot::kBluetoothLE) != nullptr;
}

CQB_Device* CQB_VemoUsb_Base::GetNetworkTransport() const {
    if (CQB_Device* local = GetLocalNetwork()) {
        return local;
    }
    return GetSlot(slot::kAirPrint);
}

bool CQB_VemoUsb_Base::Control(std::int32_t code, std::int32_t value) {
    const std::int32_t at = first_filled();
    return at >= 0 && slots_[static_cast<std::size_t>(at)]->Control(code, value);
}

// ---- saved ports

bool CQB_VemoUsb_Base::UseSavedPort(CQB_VemoCutter* cutter) {
    CQB_VemoCutterSettings* settings = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (settings == nullptr) {
        return false;
    }
    const CQB_DevicePort& port = settings->GetCurrentDevicePort();
    if (!IsDevicePortUsable(port)) {
        return false;
    }
    switch (settings->connection_kind) {
    case pk::kUsb: return UseUsbPort(port);
    case pk::kSerial: return UseSerialPort(port);
    case pk::kBluetooth: return UseBluetoothPort(port);
    case pk::kParallel: return UseParallelPort(port);
    case pk::kPrinter: return UseSpoolerPort(port);
    case pk::kLocalNetwork: return UseLocalNetworkPort(port);
    case pk::kAirPrint: return UseAirPrintPort(port);
    case pk::kTcp: return UseTcpPort(port);
    case pk::kBluetoothLE: return UseBluetoothLEPort(port);
    case pk::kFile: return UseFilePort(port);
    case pk::kServer: return UseServerPort(port);
    case pk::kUsbPrinterClass: return UseUsbPrinterPort(port);
    default: return false;
    }
}

bool CQB_VemoUsb_Base::UseUsbPort(const CQB_DevicePort& port) {
    return port.instanceId.IsEmpty() ? UseSerialPort(port) : UseUsbPrinterPort(port);
}

bool CQB_VemoUsb_Base::UseUsbPrinterPort(const CQB_DevicePort& port) {
    return use_port(slot::kUsbPrinter, port);
}
bool CQB_VemoUsb_Base::UseSpoolerPort(const CQB_DevicePort& port) {
    return use_port(slot::kSpooler, port);
}
bool CQB_VemoUsb_Base::UseSerialPort(const CQB_DevicePort& port) {
    return use_port(slot::kSerial, port);
}
bool CQB_VemoUsb_Base::UseParallelPort(const CQB_DevicePort& port) {
    return use_port(slot::kParallel, port);
}
bool CQB_VemoUsb_Base::UseBluetoothPort(const CQB_DevicePort& port) {
    return use_port(slot::kBluetooth, port);
}
bool CQB_VemoUsb_Base::UseBluetoothLEPort(const CQB_DevicePort& port) {
    return use_port(slot::kBluetoothLE, port);
}
bool CQB_VemoUsb_Base::UseLocalNetworkPort(const CQB_DevicePort& port) {
    return use_port(slot::kLocalNetwork, port);
}
bool CQB_VemoUsb_Base::UseAirPrintPort(const CQB_DevicePort& port) {
    return use_port(slot::kAirPrint, port);
}
bool CQB_VemoUsb_Base::UseTcpPort(const CQB_DevicePort& port) {
    return use_port(slot::kTcp, port);
}
bool CQB_VemoUsb_Base::UseServerPort(const CQB_DevicePort& port) {
    return use_port(slot::kServerTcp, port);
}
bool CQB_VemoUsb_Base::UseFilePort(const CQB_DevicePort& port) {
    return use_port(slot::kFile, port);
}

// ---- probes

bool CQB_VemoUsb_Base::TrySerial(CQB_VemoCutter* cutter, std::int32_t vendorId,
                                 std::int32_t productId, const wchar_t* description) {
    return probe(slot::kSerial, cutter, true, vendorId, productId, description);
}

bool CQB_VemoUsb_Base::TryFtdi(CQB_VemoCutter* cutter, std::int32_t vendorId,
                               std::int32_t productId, const wchar_t* description) {
    return probe(slot::kFtdi, cutter, true, vendorId, productId, description);
}

bool CQB_VemoUsb_Base::TryCP210(CQB_VemoCutter* cutter, std::int32_t vendorId,
                                std::int32_t productId, const wchar_t* description) {
    return probe(slot::kCP210, cutter, true, vendorId, productId, description);
}

bool CQB_VemoUsb_Base::TryCh375(CQB_VemoCutter* cutter, std::int32_t vendorId,
                                std::int32_t productId, const wchar_t* description) {
    return probe(slot::kCh375, cutter, true, vendorId, productId, description);
}

// A Bluetooth transport finds its device by the cutter it was made for and the text.
bool CQB_VemoUsb_Base::TryBluetooth(CQB_VemoCutter* cutter, const wchar_t* text) {
    return probe(slot::kBluetooth, cutter, true, 0, 0, text);
}

bool CQB_VemoUsb_Base::TryBluetoothLE(CQB_VemoCutter* cutter, const wchar_t* text) {
    return probe(slot::kBluetoothLE, cutter, false, 0, 0, text);
}

bool CQB_VemoUsb_Base::TryCh34xSerial() {
    return probe(slot::kSerial, owner, true, kCh34xVendor, kCh34xProduct, L"");
}

bool CQB_VemoUsb_Base::TryUsbPrinter(CQB_VemoCutter* cutter, std::int32_t vendorId,
                                     std::int32_t productId, const wchar_t* description) {
    return probe(slot::kUsbPrinter, cutter, true, vendorId, productId, description);
}

bool CQB_VemoUsb_Base::ListUsbPrinters(CQB_VemoCutter* cutter, CQB_DevicePortList& list,
                                       std::int32_t vendorId, std::int32_t productId) {
    std::unique_ptr<CQB_VemoDevice_GenericBase> made =
        factory_->Create(slot::kUsbPrinter, cutter);
    auto* printer = dynamic_cast<CQB_VemoDevice_GenericPrinter*>(made.get());
    if (printer == nullptr) {
        return false;
    }
    printer->SetLog(log);
    printer->ListPrinters(list, vendorId, productId);
    return !list.ports.empty();
}

bool CQB_VemoUsb_Base::try_tcp(std::int32_t index, CQB_VemoCutter* cutter, const wchar_t* host,
                               std::uint32_t tcpPort) {
    auto* tcp = dynamic_cast<CQB_VemoDevice_GenericTcp*>(fill(index, cutter));
    if (tcp == nullptr) {
        slots_[static_cast<std::size_t>(index)].reset();
        return false;
    }
    return tcp->SetAddress(host, tcpPort);
}

bool CQB_VemoUsb_Base::TryTcp(CQB_VemoCutter* cutter, const wchar_t* host, std::uint32_t tcpPort) {
    return try_tcp(slot::kTcp, cutter, host, tcpPort);
}

bool CQB_VemoUsb_Base::TryServerTcp(CQB_VemoCutter* cutter, const wchar_t* host,
                                    std::uint32_t tcpPort) {
    return try_tcp(slot::kServerTcp, cutter, host, tcpPort);
}

bool CQB_VemoUsb_Base::try_network_list(std::int32_t index, CQB_VemoCutter* cutter,
                                        bool cutters) {
    tarnix::cutting::LocalNetworkServices& services = tarnix::cutting::local_network_services();
    const CQB_LocalNetworkServer* list =
        cutters ? services.cutter_browser.get() : services.printer_browser.get();
    if (list == nullptr) {
        return false;
    }
    CQB_DevicePortList found;
    AddLocalNetworkServicesToDeviceList(*list, found);
    if (found.ports.empty()) {
        return false;
    }
    CQB_VemoDevice_GenericBase* device = fill(index, cutter);
    if (device == nullptr) {
        return false;
    }
    device->SetPort(found.ports.front().get());
    return true;
}

bool CQB_VemoUsb_Base::TryLocalNetwork(CQB_VemoCutter* cutter, const wchar_t*) {
    return try_network_list(slot::kLocalNetwork, cutter, true);
}

bool CQB_VemoUsb_Base::TryAirPrint(CQB_VemoCutter* cutter, const wchar_t*) {
    return try_network_list(slot::kAirPrint, cutter, false);
}

bool CQB_VemoUsb_Base::TryWinUsb(CQB_VemoCutter* cutter, std::int32_t vendorId,
                                 std::int32_t productId, const wchar_t* description) {
    return probe(slot::kWinUsb, cutter, true, vendorId, productId, description);
}

bool CQB_VemoUsb_Base::TrySumma(CQB_VemoCutter* cutter, std::int32_t vendorId,
                                std::int32_t productId, const wchar_t* description) {
    return probe(slot::kSumma, cutter, true, vendorId, productId, description);
}

bool CQB_VemoUsb_Base::TryMimaki(CQB_VemoCutter* cutter, std::int32_t vendorId,
                                 std::int32_t productId, const wchar_t* description) {
    return probe(slot::kMimaki, cutter, true, vendorId, productId, description);
}

bool CQB_VemoUsb_Base::TryIOKit(CQB_VemoCutter* cutter, std::int32_t vendorId,
                                std::int32_t productId, const wchar_t* description) {
    return probe(slot::kIOKit, cutter, true, vendorId, productId, description);
}

bool CQB_VemoUsb_Base::QueryIOKit(CQB_VemoCutter* cutter, CQB_DevicePortList& list,
                                  std::int32_t vendorId, std::int32_t productId, std::int32_t) {
    // There is no IOKit here: the transport made for the query has nothing to tell.
    std::unique_ptr<CQB_VemoDevice_GenericBase> made = factory_->Create(slot::kIOKit, cutter);
    if (made) {
        made->SetLog(log);
        if (auto* iokit = dynamic_cast<CQB_VemoDevice_GenericIOKit*>(made.get())) {
            (void)iokit->QueryDevices(list, vendorId, productId);
        }
    }
    return false;
}

// ---- the makers' orders

bool CQB_VemoUsb_Base::try_last_resorts(CQB_VemoCutter* cutter, std::int32_t kind) {
    return probe(slot::kCdc, cutter, false, kCdcVendor, kCdcProduct, L"") ||
           TryFtdi(cutter, kFtdiVendor, kFtdiProduct, L"") || TryCh34xSerial() ||
           (kind == pk::kLocalNetwork && TryLocalNetwork(cutter, L""));
}

bool CQB_VemoUsb_Zorvel::FindDevice(CQB_VemoCutter* cutter) {
    owner = cutter;
    if (cutter == nullptr) {
        return false;
    }
    if (UseSavedPort(cutter)) {
        return true;
    }
    enum Stage { kUsbPrinterStage, kSpoolerStage, kSerialStage };
    const std::int32_t kind = connection_kind_of(cutter);
    Stage order[3] = {kUsbPrinterStage, kSpoolerStage, kSerialStage};
    if (kind == pk::kSerial) {
        order[0] = kSerialStage;
        order[1] = kUsbPrinterStage;
        order[2] = kSpoolerStage;
    } else if (kind == pk::kPrinter) {
        order[0] = kSpoolerStage;
        order[1] = kUsbPrinterStage;
        order[2] = kSerialStage;
    }
    for (const Stage stage : order) {
        switch (stage) {
        case kUsbPrinterStage:
            // One transport probed for both products.
            if (CQB_VemoDevice_GenericBase* printer = fill(slot::kUsbPrinter, cutter)) {
                printer->SetLog(log);
                if (printer->Find(kStVendor, kPrinterProduct, L"") ||
                    probe_filled(slot::kUsbPrinter, kStVendor, kPrinterProduct2, L"")) {
                    return true;
                }
            }
            break;
        case kSpoolerStage:
            if (probe(slot::kSpooler, cutter, true, kStVendor, kPrinterProduct, L"")) {
                return true;
            }
            break;
        case kSerialStage:
            if (TrySerial(cutter, kFtdiVendor, kFtdiProduct, L"")) {
                return true;
            }
            break;
        }
    }
    return try_last_resorts(cutter, kind);
}

bool CQB_VemoUsb_Zorvel::UseUsbPort(const CQB_DevicePort& port) {
    return UseSerialPort(port);
}

bool CQB_VemoUsb_Pelvor4::FindDevice(CQB_VemoCutter* cutter) {
    owner = cutter;
    if (cutter == nullptr) {
        return false;
    }
    if (UseSavedPort(cutter)) {
        return true;
    }
    const std::int32_t kind = connection_kind_of(cutter);
    return TrySerial(cutter, kFtdiVendor, kFtdiProduct, L"") ||
           probe(slot::kUsbPrinter, cutter, false, kStVendor, kPrinterProduct2, L"") ||
           try_last_resorts(cutter, kind);
}

bool CQB_VemoUsb_Pelvor4::UseUsbPort(const CQB_DevicePort& port) {
    return UseSerialPort(port);
}
