// The port half of the general cut controls: connection types, one port list per type filled by
// the scans and the discovery, the stored choice and the connection test.
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "core/net/local_network_server.h"
#include "core/settings/startup_readers.h"
#include "core/system/debug_log.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/drivers/local_network_jobs.h"
#include "cutting/links/bluetooth_scanner.h"
#include "cutting/links/generic_tcp.h"
#include "cutting/links/local_network_services.h"
#include "cutting/links/port_scans.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/progress_window.h"
#include "platform/net/event_loop.h"
#include "platform/sys/text_case.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/cutting/settings/choice_list_adapter.h"
#include "ui/cutting/settings/general_controls.h"
#include "ui/cutting/settings/test_connection_dialog.h"

using Controls = CQB_VemoCutSettingsGeneralControls4;
namespace pk = CQB_PortKind;

namespace tarnix::ui {

// Found devices on their way from a scanner's thread to the UI thread. The window clears
// `target` when it goes; a callback still running then posts nothing.
struct FoundPortMailbox {
    std::mutex mutex;
    ::win::HWND target{};
    std::vector<std::unique_ptr<CQB_DevicePort>> ports;

    void deliver(std::unique_ptr<CQB_DevicePort> port) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!target) {
            return;
        }
        ports.push_back(std::move(port));
        ::win::PostMessageW(target, Controls::kPortsFoundMessage, 0, 0);
    }
};

}  // namespace tarnix::ui

namespace {

struct ConnectionEntry {
    std::int32_t type;
    std::uint32_t bit;
    const wchar_t* text;
};
// In list order.
constexpr ConnectionEntry kConnections[] = {
    {pk::kAirPrint, CQB_VemoCutterSettings::kConnAirPrint, L"Air Print"},
    {pk::kBluetooth, CQB_VemoCutterSettings::kConnBluetooth, L"Bluetooth"},
    {pk::kBluetoothLE, CQB_VemoCutterSettings::kConnBluetoothLE, L"Bluetooth LE"},
    {pk::kFile, CQB_VemoCutterSettings::kConnFile, L"File"},
    {pk::kLocalNetwork, CQB_VemoCutterSettings::kConnLocalNetwork, L"Local Network"},
    {pk::kParallel, CQB_VemoCutterSettings::kConnParallel, L"Parallel (LPT)"},
    {pk::kPrinter, CQB_VemoCutterSettings::kConnPrinter, L"Printer Driver"},
    {pk::kServer, CQB_VemoCutterSettings::kConnServer, L"Saga ARMS Server"},
    {pk::kSerial, CQB_VemoCutterSettings::kConnSerial, L"COM (USB Serial)"},
    {pk::kTcp, CQB_VemoCutterSettings::kConnTcp, L"TCP/IP Port"},
    {pk::kUsb, CQB_VemoCutterSettings::kConnUsb, L"USB 2.0"},
    {pk::kUsbPrinterClass, CQB_VemoCutterSettings::kConnUsbPrinterClass, L"USB 2.0"},
};

constexpr ::win::UINT_PTR kDiscoveryTimer = 0x179;
constexpr ::win::UINT kDiscoveryPollMs = 500;
constexpr std::int32_t kBluetoothScanPorts = 20;

// The sockets of the local-network browsers, polled while a cut settings window is open.
tarnix::platform::EventLoop& discovery_loop() {
    static tarnix::platform::EventLoop loop;
    return loop;
}

bool has(std::uint32_t word, std::uint32_t bit) {
    return (word & bit) != 0;
}

void add_numbered(CQB_DevicePortList& list, std::int32_t kind, std::int32_t count) {
    for (std::int32_t n = 1; n <= count; ++n) {
        auto port = std::make_unique<CQB_DevicePort>();
        port->kind = kind;
        port->index = n;
        AddDevicePortUnique(list, port);
    }
}

bool is_own_list_type(std::int32_t type) {
    return type >= 0 && type < 12 && type != pk::kFile;
}

// A serial port can also be named by typing its device path into the port box.
void set_port_box_editable(CQB_ControlDropList& box, bool editable) {
    const ::win::HWND hwnd = box.GetHwnd();
    if (!hwnd) {
        return;
    }
    const auto style = static_cast<::win::DWORD>(::win::GetWindowLongW(hwnd, ::win::GWL_STYLE));
    const ::win::DWORD kind = editable ? ::win::CBS_DROPDOWN : ::win::CBS_DROPDOWNLIST;
    ::win::SetWindowLongW(hwnd, ::win::GWL_STYLE,
                          static_cast<::win::LONG>((style & ~::win::CBS_DROPDOWNLIST) | kind));
}

std::wstring port_box_text(const CQB_ControlDropList& box) {
    wchar_t text[tarnix::cutting::kMaxSerialPathChars + 2] = {};
    if (box.GetHwnd()) {
        ::win::GetWindowTextW(box.GetHwnd(), text, static_cast<int>(std::size(text)));
    }
    return text;
}

}  // namespace

// ---- Binding and the connection list -----------------------------------------------------------

bool Controls::InitConnectionControls() {
    feature_word1 |= kConnectionRow;
    bind(connection_list_, kConnectionList);
    FillConnectionList();
    return true;
}

void Controls::FillConnectionList() {
    connection_list_.ResetContent();
    port_types_.clear();
    CQB_VemoCutterSettings* m = model_settings();
    if (m == nullptr) {
        return;
    }
    if (GetVemoConfigValues().serial_over_network) {
        m->available_connections |= CQB_VemoCutterSettings::kConnTcp;
    }
    for (const ConnectionEntry& entry : kConnections) {
        if (has(m->available_connections, entry.bit)) {
            connection_list_.AddString(entry.text);
            port_types_.push_back(entry.type);
        }
    }
}

int Controls::FindConnectionIndex(std::int32_t type) const {
    return tarnix::ui::index_in(port_types_, type);
}

bool Controls::InitPortControls() {
    feature_word1 |= kPortRow;
    bind(port_list_, kPortList);
    bind(port_label_, kPortLabel);
    if (bind(address_box_, kAddressBox)) {
        address_box_.EditEvent().Subscribe(this, &Controls::on_box_edited);
    }
    bind(rescan_button_, kRescanButton);
    bind(test_connection_button_, kTestConnectionButton);
    address_box_.Show(false);
    rescan_button_.SetIcon(kRescanIcon);
    test_connection_button_.Show(!has(feature_word2, kTestConnectionHidden));
    if (!mailbox_) {
        mailbox_ = std::make_shared<tarnix::ui::FoundPortMailbox>();
    }
    std::lock_guard<std::mutex> lock(mailbox_->mutex);
    mailbox_->target = GetHost() != nullptr ? GetHost()->GetHwnd() : ::win::HWND();
    return true;
}

void Controls::OnConnectionChanged() {
    CQB_VemoCutterSettings* m = model_settings();
    if (m == nullptr) {
        return;
    }
    const int index = connection_list_.GetSelection();
    if (index >= 0 && static_cast<std::size_t>(index) < port_types_.size()) {
        m->connection_kind = port_types_[static_cast<std::size_t>(index)];
    }
    SelectPortList(m->connection_kind);
    ScanPorts(m->connection_kind, false);
    FillPortList();
    modified = true;
}

// ---- Port lists --------------------------------------------------------------------------------

CQB_DevicePortList& Controls::PortListOf(std::int32_t type) {
    return port_lists_[static_cast<std::size_t>(is_own_list_type(type) ? type : pk::kUsb)];
}

void Controls::SelectPortList(std::int32_t type) {
    const bool address = type == pk::kTcp;
    if (address) {
        port_label_.SetText(L"IP:");
    } else {
        port_label_.SetTextFromResource(kPortLabelString);
    }
    address_box_.Show(address);
    port_list_.Show(!address);
    set_port_box_editable(port_list_, type == pk::kSerial);
    current_list_ = &PortListOf(type);
}

void Controls::ScanPorts(std::int32_t type, bool force) {
    CQB_DevicePortList& list = PortListOf(type);
    if (!list.ports.empty() && !force) {
        return;
    }
    CQB_VemoCutter* cutter = GetCutter();
    switch (type) {
        case pk::kUsb:
            list.Destroy();
            list.SetUsbIds(cutter != nullptr ? cutter->CreateUsbIdList() : nullptr);
            if (list.usbIds != nullptr && !list.usbIds->entries.empty()) {
                ListUsbPrinterPorts(list);
            } else {
                add_numbered(list, pk::kUsb, kNumberedPorts);
                NameComPortsFromSystem(list, kNumberedPorts);
            }
            break;
        case pk::kUsbPrinterClass:
            list.Destroy();
            list.SetUsbIds(cutter != nullptr ? cutter->CreateUsbIdList() : nullptr);
            FindUsbPrinterPort(list);
            break;
        case pk::kSerial:
            list.Clear();
            ListPresentComPorts(list);
            break;
        case pk::kParallel:
            list.Clear();
            add_numbered(list, pk::kParallel, kNumberedPorts);
            FillParallelPortNames(list);
            break;
        case pk::kPrinter:
            list.Clear();
            ListSpoolerPrinters(list);
            break;
        case pk::kBluetooth:
            register_bluetooth();
            AddBluetoothComPorts(list, kNumberedPorts);
            break;
        case pk::kBluetoothLE:
            scan_bluetooth_le();
            break;
        case pk::kLocalNetwork:
        case pk::kAirPrint:
            list_local_network(type);
            break;
        case pk::kServer: {
            list.Clear();
            auto port = std::make_unique<CQB_DevicePort>();
            port->kind = pk::kServer;
            port->index = kServerPortNumber;
            port->path.Set(L"127.0.0.1");
            port->name.Set(L"Server (127.0.0.1 : 9101)");
            AddDevicePortUnique(list, port);
            break;
        }
        default:
            break;
    }
}

void Controls::FillPortList() {
    if (current_list_ == nullptr) {
        return;
    }
    port_list_.ResetContent();
    port_list_.AddStringFromResource(kAutoDetectString);
    for (const std::unique_ptr<CQB_DevicePort>& port : current_list_->ports) {
        port_list_.AddString(port->FormatDisplayName().c_str());
    }
    std::int32_t position = 0;
    stored_port_unlisted_ = false;
    if (CQB_VemoCutterSettings* m = model_settings()) {
        const CQB_DevicePort& stored = m->GetCurrentDevicePort();
        stored_port_unlisted_ =
            current_list_->FindPort(stored, position) == nullptr && IsDevicePortUsable(stored);
    }
    tarnix::ui::select_within(port_list_, position);
    shown_port_row_ = port_list_.GetSelection();
    // A device path the list does not hold (a pseudo-terminal, a link) shows as typed.
    if (CQB_VemoCutterSettings* m = model_settings();
        m != nullptr && m->connection_kind == pk::kSerial && stored_port_unlisted_) {
        const CQB_DevicePort& stored = m->GetCurrentDevicePort();
        if (!stored.path.IsEmpty()) {
            ::win::SetWindowTextW(port_list_.GetHwnd(), stored.path.c_str());
            shown_port_row_ = port_list_.GetSelection();
        }
    }
}

void Controls::RescanPorts() {
    if (CQB_VemoCutterSettings* m = model_settings()) {
        ScanPorts(m->connection_kind, true);
        FillPortList();
    }
}

bool Controls::StorePortChoice() {
    CQB_VemoCutterSettings* m = model_settings();
    if (m == nullptr) {
        return false;
    }
    // The local-network password stays in the settings store: the model's values are written
    // to the maker's preference file in the clear.
    if (m->connection_kind == pk::kTcp) {
        const std::wstring text = address_box_.GetText();
        std::wstring host;
        std::uint16_t port = 0;
        if (!ParseTcpAddress(text, host, port)) {
            return false;
        }
        CQB_DevicePort* tcp = m->GetDevicePort(pk::kTcp);
        tcp->kind = pk::kTcp;
        tcp->path.Set(text.c_str());
        m->SetCurrentPort(tcp);
        return true;
    }
    const int index = port_list_.GetSelection();
    if (m->connection_kind == pk::kSerial && index < 0) {
        return store_typed_serial_path(*m);
    }
    // A cutter not plugged in is not listed: with the row left as shown its stored port stays.
    if (stored_port_unlisted_ && index == shown_port_row_) {
        return true;
    }
    const CQB_DevicePort* chosen = nullptr;
    if (current_list_ != nullptr && index >= 1 &&
        static_cast<std::size_t>(index) <= current_list_->ports.size()) {
        chosen = current_list_->ports[static_cast<std::size_t>(index - 1)].get();
    }
    // The stored port chosen again keeps what the list does not show (a device path).
    if (chosen != nullptr && m->GetCurrentDevicePort().SamePortAs(*chosen)) {
        return true;
    }
    m->SetCurrentPort(chosen);
    return true;
}

bool Controls::store_typed_serial_path(CQB_VemoCutterSettings& m) {
    const std::wstring text = port_box_text(port_list_);
    if (!tarnix::cutting::IsSerialDevicePath(text)) {
        return false;
    }
    CQB_DevicePort* serial = m.GetDevicePort(pk::kSerial);
    if (serial == nullptr) {
        return false;
    }
    serial->kind = pk::kSerial;
    serial->index = 0;
    serial->name.Set(L"");
    serial->path.Set(text.c_str());
    m.SetCurrentPort(serial);
    return true;
}

// ---- Discovery ---------------------------------------------------------------------------------

void Controls::list_local_network(std::int32_t type) {
    CQB_DevicePortList& list = PortListOf(type);
    list.Clear();
    std::unique_ptr<CQB_LocalNetworkServer>& slot =
        type == pk::kLocalNetwork ? tarnix::cutting::local_network_services().cutter_browser
                                  : tarnix::cutting::local_network_services().printer_browser;
    if (type == pk::kAirPrint) {
        tarnix::cutting::EnsurePrinterBrowser();
    } else if (slot == nullptr) {
        auto browser = std::make_unique<CQB_LocalNetworkServerBonjour>();
        browser->SetServiceType(CQB_WString(tarnix::cutting::kAppServiceType));
        slot = std::move(browser);
    }
    CQB_LocalNetworkServer* browser = slot.get();
    if (browser == nullptr) {
        return;
    }
    (type == pk::kLocalNetwork ? cutter_browser_ : printer_browser_) = browser;
    // The controls own the browser's callbacks while they show its list: none are wanted.
    browser->user_data = this;
    browser->connected_callback = nullptr;
    browser->reset_callback_1 = nullptr;
    browser->reset_callback_2 = nullptr;
    browser->data_callback = nullptr;
    browser->callback_d = nullptr;
    browser->callback_e = nullptr;
    browser->reset_callback_3 = nullptr;
    browser->callback_f = nullptr;
    browser->callback_g = nullptr;
    auto* bonjour = dynamic_cast<CQB_LocalNetworkServerBonjour*>(browser);
    if (bonjour == nullptr || bonjour->IsStopped()) {
        // Browsing only: listing ports must never open a listener.
        LogMessage(GetStartupLog(), "START BONJOUR %x", CQB_LocalNetworkServer::kBrowse);
        browser->Start(&discovery_loop(), CQB_LocalNetworkServer::kBrowse);
        if (GetHost() != nullptr && GetHost()->GetHwnd()) {
            ::win::SetTimer(GetHost()->GetHwnd(), kDiscoveryTimer, kDiscoveryPollMs, nullptr);
        }
    }
    AddLocalNetworkServicesToDeviceList(*browser, list);
}

bool Controls::OnSocketMessage(::win::MSG* msg) {
    if (msg == nullptr) {
        return false;
    }
    if (msg->message == kPortsFoundMessage) {
        TakeFoundPorts();
        return true;
    }
    const bool tick = msg->message == ::win::WM_TIMER && msg->wParam == kDiscoveryTimer;
    if (msg->message != kDiscoverySocketMessage && !tick) {
        return false;
    }
    discovery_loop().run_once(0);
    CQB_VemoCutterSettings* m = model_settings();
    if (m == nullptr) {
        return true;
    }
    const std::int32_t type = m->connection_kind;
    CQB_LocalNetworkServer* browser = type == pk::kLocalNetwork ? cutter_browser_
                                      : type == pk::kAirPrint   ? printer_browser_
                                                                : nullptr;
    if (browser != nullptr && current_list_ == &PortListOf(type)) {
        const std::size_t before = current_list_->ports.size();
        AddLocalNetworkServicesToDeviceList(*browser, *current_list_);
        if (current_list_->ports.size() != before) {
            FillPortList();
        }
    }
    return true;
}

namespace {

// Registers `owner` with a scanner whose found devices go to the mailbox; `filter` (none lists
// every device) runs on the scanner's thread, so it holds only its own copies.
template <typename Scanner, typename Info = typename std::remove_cvref_t<
                                decltype(*std::declval<Scanner&>().FindDevice({}))>>
void register_with(Scanner* scanner, void* owner, std::shared_ptr<tarnix::ui::FoundPortMailbox> box,
                   std::function<bool(const Info&)> filter) {
    typename Scanner::Callbacks callbacks;
    callbacks.filter = std::move(filter);
    callbacks.found = [box = std::move(box)](const Info& device) {
        if (box) {
            box->deliver(device.NewDevicePort());
        }
    };
    scanner->SetOwner(owner, std::move(callbacks));
}

}  // namespace

bool tarnix::ui::BluetoothLeNameBelongsToModel(const std::wstring& model,
                                               const std::wstring& device) {
    if (model.empty()) {
        return true;
    }
    return device.size() >= model.size() &&
           tarnix::platform::equal_ignoring_ascii_case(
               model, std::wstring_view(device).substr(0, model.size()));
}

void Controls::register_bluetooth() {
    if (!bluetooth_registered_) {
        bluetooth_registered_ = true;
        register_with(GetBluetoothScanner(), this, mailbox_,
                      std::function<bool(const CQB_BluetoothDeviceInfo&)>(
                          [](const CQB_BluetoothDeviceInfo&) { return true; }));
    }
}

void Controls::register_bluetooth_le() {
    // Registered again on every scan: the filter keeps the name of the model shown now.
    bluetooth_le_registered_ = true;
    const CQB_VemoCutterSettings* m = model_settings();
    std::wstring model = m != nullptr ? m->GetModelName().ToStdWString() : std::wstring();
    register_with(GetBluetoothLeScanner(), this, mailbox_,
                  std::function<bool(const CQB_BluetoothLeDeviceInfo&)>(
                      [model = std::move(model)](const CQB_BluetoothLeDeviceInfo& device) {
                          return tarnix::ui::BluetoothLeNameBelongsToModel(model, device.name.ToStdWString());
                      }));
}

void Controls::TakeFoundPorts() {
    if (!mailbox_) {
        return;
    }
    std::vector<std::unique_ptr<CQB_DevicePort>> found;
    {
        std::lock_guard<std::mutex> lock(mailbox_->mutex);
        found.swap(mailbox_->ports);
    }
    CQB_VemoCutterSettings* m = model_settings();
    bool changed = false;
    for (std::unique_ptr<CQB_DevicePort>& port : found) {
        if (port == nullptr) {
            continue;
        }
        const std::int32_t kind = port->kind;
        CQB_DevicePortList& list = PortListOf(kind);
        const std::size_t before = list.ports.size();
        AddDevicePortUnique(list, port);
        const bool added = list.ports.size() != before;
        if (added && kind == pk::kBluetoothLE && m != nullptr) {
            m->GetDevicePort(pk::kBluetoothLE)->CopyFrom(*list.ports.back());
        }
        changed = changed || (added && &list == current_list_);
    }
    if (changed) {
        FillPortList();
    }
}

void Controls::scan_bluetooth_le() {
    register_bluetooth_le();
    PortListOf(pk::kBluetoothLE).Clear();
    GetBluetoothLeScanner()->ClearDevices();
    scanned_bluetooth_.Clear();
    run_behind_progress(L"Bluetooth Scanning...", [this] { ScanBluetoothWorker(); });
    OnScanFinished();
}

void Controls::ScanBluetoothWorker() {
    // The worker's own list: only the UI thread touches the window's.
    if (bluetooth_registered_) {
        add_numbered(scanned_bluetooth_, pk::kBluetooth, kBluetoothScanPorts);
        NameComPortsFromSystem(scanned_bluetooth_, kBluetoothScanPorts);
    }
}

void Controls::OnScanFinished() {
    CQB_DevicePortList& list = PortListOf(pk::kBluetooth);
    for (std::unique_ptr<CQB_DevicePort>& port : scanned_bluetooth_.ports) {
        AddDevicePortUnique(list, port);
    }
    scanned_bluetooth_.Clear();
    TakeFoundPorts();
    FillPortList();
}

void Controls::detach_scanners() {
    if (mailbox_) {
        std::lock_guard<std::mutex> lock(mailbox_->mutex);
        mailbox_->target = ::win::HWND();
        mailbox_->ports.clear();
    }
    if (bluetooth_registered_ && GetBluetoothScanner()->GetOwner() == this) {
        GetBluetoothScanner()->SetOwner(nullptr, {});
    }
    if (bluetooth_le_registered_ && GetBluetoothLeScanner()->GetOwner() == this) {
        GetBluetoothLeScanner()->SetOwner(nullptr, {});
    }
    bluetooth_registered_ = bluetooth_le_registered_ = false;
    for (CQB_LocalNetworkServer* browser : {cutter_browser_, printer_browser_}) {
        if (browser != nullptr && browser->user_data == this) {
            browser->user_data = nullptr;
        }
    }
    cutter_browser_ = printer_browser_ = nullptr;
}

// ---- The connection test -----------------------------------------------------------------------

void Controls::run_behind_progress(const wchar_t* text, std::function<void()> body) {
    scan_params_.Reset();
    scan_params_.progress =
        CQB_ProgressHUD::Over(GetHost() != nullptr ? GetHost()->GetHwnd() : ::win::HWND(), text);
    scan_params_.progress->EnableCancel(true);
    scan_params_.progress->SetCloseOnCancel(true);
    scan_params_.dispatch_while_waiting = true;
    scan_params_.work_event.Subscribe([body = std::move(body)](CQB_WorkerThreadParams*) { body(); });
    RunWorkerThread(&scan_params_);
    scan_params_.work_event.ClearHandlers();
}

bool Controls::TestConnection() {
    if (testing_connection_) {
        return false;
    }
    if (has(feature_word1, kModelRow)) {
        StoreModelChoice();
    }
    if (has(feature_word1, kPortRow)) {
        StorePortChoice();
    }
    testing_connection_ = true;
    test_connection_button_.Enable(false);
    CQB_VemoDevice* device = device_;
    CQB_VemoDocument* document = GetDocument();
    run_behind_progress(L"Testing the connection...", [device, document] {
        if (device != nullptr) {
            device->TestConnection(document);
        }
    });
    test_connection_button_.Enable(true);
    testing_connection_ = false;
    return true;
}

bool Controls::ConfirmConnectionTest() {
    CQB_VemoTestConnectionDialog question;
    return question.Run(GetHost() != nullptr ? GetHost()->GetHwnd() : ::win::HWND());
}
