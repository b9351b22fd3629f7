// The report's facts from the running system; device lists come from the platform's sources.
#include "ui/mainwindow/sysinfo/system_probes.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/system/system_info.h"
#include "core/system/system_queries.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/links/com_ports.h"
#include "document/doc/document.h"
#include "platform/bluetooth/bluetooth_links.h"
#include "platform/gdi/gdi.h"
#include "platform/print/raw_print_queue.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/code_page.h"
#include "platform/usb/ftdi_chips.h"
#include "platform/usb/usb_devices.h"
#include "platform/win/backend.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace tarnix::ui {
namespace {

// The value of a "Key:   123 kB" line in bytes; 0 when absent.
std::uint64_t kib_value(const std::string& text, const char* key) {
    const std::string wanted = std::string(key) + ":";
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, wanted.size(), wanted) != 0)
            continue;
        std::istringstream value(line.substr(wanted.size()));
        std::uint64_t kib = 0;
        value >> kib;
        return value ? kib * 1024 : 0;
    }
    return 0;
}

}  // namespace

SysInfoMemory memory_from_proc(const std::string& meminfo, const std::string& self_status,
                               std::uint64_t address_space) {
    SysInfoMemory m;
    m.physical_total = kib_value(meminfo, "MemTotal");
    m.physical_avail = kib_value(meminfo, "MemAvailable");
    if (m.physical_avail == 0)
        m.physical_avail = kib_value(meminfo, "MemFree");
    m.page_total = kib_value(meminfo, "SwapTotal");
    m.page_avail = kib_value(meminfo, "SwapFree");
    m.virtual_total = address_space;
    const std::uint64_t used = kib_value(self_status, "VmSize");
    m.virtual_avail = used < address_space ? address_space - used : 0;
    if (m.physical_total > 0 && m.physical_avail <= m.physical_total) {
        m.load = static_cast<int>((m.physical_total - m.physical_avail) * 100 / m.physical_total);
    }
    return m;
}

int architecture_code(const std::string& machine) {
    struct Entry {
        const char* prefix;
        int code;
    };
    static const Entry kCodes[] = {{"x86_64", 9}, {"amd64", 9}, {"aarch64", 12}, {"arm64", 12},
                                   {"arm", 5},    {"i386", 0},  {"i486", 0},     {"i586", 0},
                                   {"i686", 0},   {"ia64", 6}};
    for (const Entry& e : kCodes) {
        if (machine.rfind(e.prefix, 0) == 0)
            return e.code;
    }
    return 0xFFFF;
}

SysInfoCutter GatherCutter() {
    SysInfoCutter facts;
    CQB_VemoCutterRegistry* registry = FindCutterRegistry(0);
    CQB_VemoCutter* cutter = registry != nullptr ? registry->GetCurrentCutter() : nullptr;
    if (cutter == nullptr)
        return facts;
    facts.present = true;
    CQB_WString text;
    cutter->GetName(text);
    facts.maker = text.ToUtf8StdString();
    cutter->GetCurrentModelName(text);
    facts.model = text.ToUtf8StdString();
    CQB_VemoCutterSettings* settings = cutter->GetModelSettings();
    if (settings == nullptr)
        return facts;
    facts.has_settings = true;
    facts.connection_kind = settings->connection_kind;
    if (const CQB_DevicePort* port = settings->GetDevicePort(settings->connection_kind)) {
        facts.port_index = port->index;
        facts.port_name = port->name.ToUtf8StdString();
        facts.port_path = port->path.ToUtf8StdString();
    }
    facts.baud = settings->comm_settings.baudRate;
    facts.cut_mode = settings->cut_mode;
    facts.cut_selection = settings->cut_selection_only;
    facts.mirror_h = settings->mirror_horizontal;
    facts.mirror_v = settings->mirror_vertical;
    return facts;
}

SysInfoMat GatherMat(const CQB_VemoDocument* document) {
    SysInfoMat mat;
    if (document == nullptr)
        return mat;
    std::int32_t width = 0, height = 0, orientation = 0;
    if (!document->GetMediaSize(&width, &height, &orientation))
        return mat;
    mat.present = true;
    mat.width = width / 1000.0;
    mat.height = height / 1000.0;
    mat.portrait = orientation == CQB_VemoDocument::kVertical;
    return mat;
}

namespace {

SysInfoFolders gather_folders() {
    SysInfoFolders folders;
    CQB_FilePath path;
    if (path.SetToExeFolder())
        folders.app = path.GetPathUtf8();
    if (path.SetToDesktopFolder()) {
        folders.desktop = path.GetPathUtf8();
    } else if (path.SetToTempFolder()) {
        folders.desktop = path.GetPathUtf8();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        folders.documents = std::string(home) + "/Documents";
    } else if (path.SetToTempFolder()) {
        folders.documents = path.GetPathUtf8();
    }
    return folders;
}

SysInfoScreens gather_screens(::win::HWND main_window) {
    SysInfoScreens screens;
    const auto monitors = tarnix::platform::backend().monitors();
    screens.count = static_cast<int>(monitors.size());
    if (!monitors.empty()) {
        ::win::RECT all = monitors.front().rect;
        for (const auto& m : monitors) {
            all.left = std::min(all.left, m.rect.left);
            all.top = std::min(all.top, m.rect.top);
            all.right = std::max(all.right, m.rect.right);
            all.bottom = std::max(all.bottom, m.rect.bottom);
        }
        screens.virtual_width = all.right - all.left;
        screens.virtual_height = all.bottom - all.top;
    }
    if (void* monitor = ::win::MonitorFromWindow(main_window, 2)) {
        ::win::MONITORINFO info{};
        info.cbSize = sizeof info;
        if (::win::GetMonitorInfoW(monitor, &info)) {
            screens.work = {info.rcWork.left, info.rcWork.top, info.rcWork.right,
                            info.rcWork.bottom};
        }
    }
    if (::win::HDC dc = ::win::GetDC(nullptr)) {
        screens.have_device = true;
        screens.bits_per_pixel = ::win::GetDeviceCaps(dc, ::win::BITSPIXEL);
        screens.dpi_x = ::win::GetDeviceCaps(dc, ::win::LOGPIXELSX);
        screens.dpi_y = ::win::GetDeviceCaps(dc, ::win::LOGPIXELSY);
        ::win::ReleaseDC(nullptr, dc);
    }
    return screens;
}

}  // namespace

SysInfoUiFacts GatherUiFacts(::win::HWND main_window, const CQB_AppSettings& settings,
                             const CQB_VemoDocument* document) {
    SysInfoUiFacts facts;
    facts.folders = gather_folders();
    facts.screens = gather_screens(main_window);
    WritePrefsSection(facts.prefs_text, settings, GatherCutter(), GatherMat(document));
    return facts;
}

SysInfoSystem GatherSystem() {
    SysInfoSystem s;
    CQB_WString name;
    GetWindowsVersionName(name);
    s.version_name = name.ToUtf8StdString();
    // The name carries line breaks (after the build text and at its end); the report keeps the
    // name and the numbers after it on one line.
    std::erase_if(s.version_name, [](char c) { return c == '\n' || c == '\r'; });
    s.major = GetWindowsMajorVersion();
    s.minor = GetWindowsMinorVersion();
    s.cpu_mhz = GetCpuSpeedMhz();
    s.cpu_code = architecture_code(tarnix::core::read_kernel_facts().machine);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    s.processors = online > 0 ? static_cast<int>(online) : 1;

    std::uint64_t address_space = kUserAddressSpace;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        address_space = limit.rlim_cur;
    }
    bool read = false;
    s.memory =
        memory_from_proc(tarnix::core::read_small_file("/proc/meminfo", read),
                         tarnix::core::read_small_file("/proc/self/status", read), address_space);
    CQB_FilePath temp;
    if (temp.SetInTempFolder(L"", true))
        s.temp_folder = temp.GetPathUtf8();

    for (const std::wstring& root : ListLogicalDrives()) {
        SysInfoDrive drive;
        drive.root = tarnix::platform::wide_to_utf8(root);
        drive.have_space = GetVolumeSpace(root, drive.total, drive.free_bytes);
        drive.label = tarnix::platform::wide_to_utf8(GetVolumeLabel(root));
        s.drives.push_back(std::move(drive));
    }
    return s;
}

SysInfoFtdi GatherFtdi() {
    SysInfoFtdi ftdi;
    std::vector<tarnix::platform::FtdiChipInfo> chips;
    ftdi.listed =
        tarnix::platform::ftdi_chip_source().list_chips(0x0403, 0x6001, chips, ftdi.list_error);
    for (const auto& chip : chips)
        ftdi.devices.push_back({chip.description, chip.serial});
    return ftdi;
}

namespace {

void gather_com_ports(std::vector<SysInfoComPort>& out) {
    for (const auto& port : tarnix::cutting::present_com_ports()) {
        out.push_back({"COM" + std::to_string(port.number), port.instanceId.ToUtf8StdString(),
                       port.description.ToUtf8StdString()});
    }
}

void gather_usb(std::vector<SysInfoUsbPrintInterface>& printers, bool& printers_listed,
                std::vector<SysInfoUsbDevice>& vendor_devices, bool& devices_listed) {
    std::vector<tarnix::platform::UsbDeviceInfo> devices;
    int error = 0;
    devices_listed = tarnix::platform::usb_device_source().list_devices(devices, error);
    printers_listed = devices_listed;
    if (devices.size() > tarnix::platform::kMaxUsbDevices) {
        devices.resize(tarnix::platform::kMaxUsbDevices);
    }
    for (const auto& device : devices) {
        char ids[32];
        std::snprintf(ids, sizeof ids, "usb\\vid_%04x&pid_%04x", device.vendor_id,
                      device.product_id);
        if (tarnix::platform::first_printer_interface(device) != nullptr) {
            printers.push_back({"\\\\?\\" + std::string(ids) + "#" + device.port_path, ids, "usb",
                                device.port_path, tarnix::platform::usb_instance_id(device)});
        }
        const bool vendor_class =
            std::any_of(device.interfaces.begin(), device.interfaces.end(),
                        [](const auto& i) { return i.interface_class == 0xFF; });
        if (vendor_class) {
            vendor_devices.push_back({"\\\\?\\" + std::string(ids) + "#" + device.port_path, ""});
        }
    }
}

SysInfoGuid class_of_device_guid(std::uint32_t class_of_device) {
    // The Bluetooth base UUID carries the 24-bit class of device in its first field.
    SysInfoGuid guid;
    guid.data1 = class_of_device & 0xFFFFFF;
    guid.data2 = 0x0000;
    guid.data3 = 0x1000;
    const std::uint8_t tail[8] = {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
    std::copy(std::begin(tail), std::end(tail), guid.data4);
    return guid;
}

}  // namespace

std::string BuildSystemReport(const SysInfoUiFacts& ui_facts) {
    std::string out;
    WriteReportHeader(out, ui_facts.folders);
    SysInfoSystem system = GatherSystem();
    system.screens = ui_facts.screens;
    WriteSystemSection(out, system);
    out += ui_facts.prefs_text;
    WriteFtdiSection(out, GatherFtdi());

    std::vector<SysInfoComPort> ports;
    gather_com_ports(ports);
    WriteComPortsSection(out, true, ports);

    std::vector<SysInfoPrinter> spooler;
    std::vector<std::string> queues;
    int error = 0;
    if (tarnix::platform::list_print_queues(queues, error)) {
        for (const std::string& q : queues)
            spooler.push_back({q, q});
    }
    std::vector<SysInfoUsbPrintInterface> printers;
    std::vector<SysInfoUsbDevice> vendor_devices;
    bool printers_listed = false, devices_listed = false;
    gather_usb(printers, printers_listed, vendor_devices, devices_listed);
    WriteUsbPrintSection(out, spooler, printers_listed, printers);
    WriteUsbDevicesSection(out, devices_listed, vendor_devices);

    std::vector<tarnix::platform::BluetoothRemote> found;
    const bool inquired = tarnix::platform::bluetooth_links().inquire(found, error);
    std::vector<SysInfoBluetooth> remotes;
    for (const auto& remote : found) {
        remotes.push_back({remote.name, class_of_device_guid(remote.class_of_device)});
    }
    WriteBluetoothSection(out, inquired, remotes);
    WriteReportEnd(out);
    return out;
}

SystemReportPlace SystemReportLocation() {
    CQB_FilePath desktop;
    desktop.SetToDesktopFolder();
    CQB_FilePath temp;
    temp.SetToTempFolder();
    CQB_FilePath path;
    path.SetInDesktopFolder(L"VEMO_SysInfo.txt");
    CQB_FilePath folder;
    path.GetParentFolder(folder);
    // Without a desktop folder the lookup answers the temporary folder itself.
    return {path.GetPathUtf8(), folder.GetPathUtf8(),
            desktop.GetPathUtf8() != temp.GetPathUtf8()};
}

bool WriteSystemReportFile(const std::string& path, const std::string& text) {
    if (path.empty())
        return false;
    return tarnix::platform::replace_file_atomically(path, text.data(), text.size());
}

}  // namespace tarnix::ui
