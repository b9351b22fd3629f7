// The support report: its layout, each section's lines from fake facts and fake device sources,
// and the machine figures the CI host can confirm.
#include "ui/mainwindow/sysinfo/system_report.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/app_settings.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/links/port_kinds.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/bluetooth/bluetooth_links.h"
#include "platform/print/raw_print_queue.h"
#include "platform/serial/serial_ports.h"
#include "platform/sys/file_manager.h"
#include "platform/usb/ftdi_chips.h"
#include "platform/usb/usb_devices.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/mainwindow/sysinfo/system_info_command.h"
#include "ui/mainwindow/sysinfo/system_probes.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tp = tarnix::platform;
using namespace tarnix::ui;

namespace {

std::vector<std::string> report_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The lines after `header` up to the next empty line.
std::vector<std::string> section(const std::string& text, const std::string& header) {
    const auto lines = report_lines(text);
    std::vector<std::string> body;
    bool inside = false;
    for (const std::string& line : lines) {
        if (inside && line.empty())
            break;
        if (inside)
            body.push_back(line);
        if (line == header)
            inside = true;
    }
    return body;
}

class FakeChips : public tp::FtdiChipSource {
public:
    bool list_chips(std::uint16_t vendor, std::uint16_t product, std::vector<tp::FtdiChipInfo>& out,
                    int& error) const override {
        error = 0;
        out.clear();
        if (vendor == 0x0403 && product == 0x6001) {
            out.push_back({0x0403, 0x6001, "FT232R USB UART", "A1B2C3"});
            out.push_back({0x0403, 0x6001, "Cutter Link", "Z9"});
        }
        return true;
    }
    std::unique_ptr<tp::FtdiChip> open(std::uint16_t, std::uint16_t, int,
                                       int& error) const override {
        error = -3;
        return nullptr;
    }
};

class FakePorts : public tp::SerialPortSource {
public:
    std::vector<tp::SerialPortEntry> ports;
    std::vector<tp::SerialPortEntry> present_ports() const override { return ports; }
};

class NoUsb : public tp::UsbDeviceSource {
public:
    bool list_devices(std::vector<tp::UsbDeviceInfo>& devices, int& error) const override {
        devices.clear();
        error = 0;
        return true;
    }
    std::unique_ptr<tp::UsbDeviceHandle> open(const tp::UsbDeviceInfo&, int& error) const override {
        error = tp::kUsbErrorNotFound;
        return nullptr;
    }
};

class FakeLinks : public tp::BluetoothLinks {
public:
    bool adapter = true;
    std::vector<tp::BluetoothRemote> remotes;
    bool inquire(std::vector<tp::BluetoothRemote>& found, int& error) override {
        error = adapter ? 0 : 19;
        found = adapter ? remotes : std::vector<tp::BluetoothRemote>{};
        return adapter;
    }
    bool find_rfcomm_channel(tp::BluetoothAddress, std::uint16_t, std::uint8_t&,
                             int& error) override {
        error = 1;
        return false;
    }
    int connect_rfcomm(tp::BluetoothAddress, std::uint8_t, int& error) override {
        error = 1;
        return -1;
    }
    bool known_name(tp::BluetoothAddress, std::string&) override { return false; }
};

// Every device source replaced for one test, and no print server to ask.
class FakeSources {
public:
    FakeSources() {
        tp::set_ftdi_chip_source(&chips);
        tp::set_serial_port_source(&ports);
        tp::set_usb_device_source(&usb);
        tp::set_bluetooth_links(&links);
        tp::set_print_server("/nonexistent/tarnix-test-cups.sock");
    }
    ~FakeSources() {
        tp::set_ftdi_chip_source(nullptr);
        tp::set_serial_port_source(nullptr);
        tp::set_usb_device_source(nullptr);
        tp::set_bluetooth_links(nullptr);
        tp::set_print_server("");
    }
    FakeChips chips;
    FakePorts ports;
    NoUsb usb;
    FakeLinks links;
};

SysInfoUiFacts ui_facts() {
    SysInfoUiFacts facts;
    facts.folders = {"/opt/tarnix", "/home/u/Desktop", "/home/u/Documents"};
    facts.screens.count = 1;
    CQB_AppSettings settings;
    WritePrefsSection(facts.prefs_text, settings, SysInfoCutter{}, SysInfoMat{});
    return facts;
}

TEST(SystemReport, LayoutHasTheHeaderTheSectionsInOrderAndAnOpenEnd) {
    FakeSources sources;
    const std::string text = BuildSystemReport(ui_facts());
    const auto lines = report_lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "VEMO PRO: 5;30");
    EXPECT_EQ(lines[1], "[App]: /opt/tarnix");
    EXPECT_EQ(lines[2], "[Desktop] /home/u/Desktop");
    EXPECT_EQ(lines[3], "[Documents] /home/u/Documents");
    EXPECT_EQ(lines[4].rfind("System: ", 0), 0u);
    EXPECT_EQ(lines[5], "VEMO_64");

    const std::vector<std::string> order = {"[MEMORY]",   "[HOST]", "[SCREEN]",    "[DRIVE]",
                                            "[PREFS]",    "[DATA]", "[FTDI]",      "[COM]",
                                            "[USBPRINT]", "[USB]",  "[BLUETOOTH]", "[END]"};
    std::size_t at = 0;
    for (const std::string& header : order) {
        const std::string wanted = "\n\n" + header;
        const std::size_t found = text.find(wanted, at);
        ASSERT_NE(found, std::string::npos) << header;
        at = found + wanted.size();
    }
    EXPECT_EQ(text.size() >= 6 ? text.substr(text.size() - 6) : text, "\n[END]");
}

TEST(SystemReport, DeviceSectionsFromFakeSources) {
    FakeSources sources;
    sources.ports.ports = {{"/dev/ttyUSB0", "/dev/serial/by-id/usb-a", "usb\\vid_0403&pid_6001\\A1",
                            "USB Serial Port", false}};
    sources.links.remotes = {{0x0123456789ABull, "Cutter bt", 0x1F00}};
    const std::string text = BuildSystemReport(ui_facts());

    EXPECT_EQ(section(text, "[FTDI]"),
              (std::vector<std::string>{
                  "Lib Version: 0, 0", "Device: 0",       "\tDescription: FT232R USB UART",
                  "\tSerial: A1B2C3",  "\tFlags: 0",      "\tType: 5",
                  "\tID: 4036001",     "\tLocID: 0",      "\tDriver Version: 0, 0",
                  "\tCom Port: 0",     "Device: 1",       "\tDescription: Cutter Link",
                  "\tSerial: Z9",      "\tFlags: 0",      "\tType: 5",
                  "\tID: 4036001",     "\tLocID: 0",      "\tDriver Version: 0, 0",
                  "\tCom Port: 0",     "Devices Found: 2"}));
    EXPECT_EQ(section(text, "[COM]"),
              (std::vector<std::string>{"Port 1: COM1", "Device id: 1: usb\\vid_0403&pid_6001\\A1",
                                        "Device 1: USB Serial Port"}));
    EXPECT_EQ(section(text, "[USB]"), std::vector<std::string>{});
    EXPECT_EQ(section(text, "[BLUETOOTH]"),
              std::vector<std::string>{"CUTTER BT (00001F00-0000-1000-8000-00805F9B34FB)"});
}

TEST(SystemReport, NoDevicesGiveTheEmptyForms) {
    FakeSources sources;
    sources.links.adapter = false;
    const std::string text = BuildSystemReport(ui_facts());
    EXPECT_EQ(section(text, "[COM]"), std::vector<std::string>{"no ports"});
    EXPECT_EQ(section(text, "[USBPRINT]"), std::vector<std::string>{"----------------------"});
    EXPECT_EQ(section(text, "[USB]"), std::vector<std::string>{});
    EXPECT_EQ(section(text, "[BLUETOOTH]"), std::vector<std::string>{});
}

TEST(SystemReport, DataSectionByCutterAndConnection) {
    struct Case {
        const char* name;
        SysInfoCutter cutter;
        SysInfoMat mat;
        std::vector<std::string> expected;
    };
    SysInfoCutter file;
    file.present = true;
    file.maker = "ZORVEL";
    file.model = "Z-24";
    file.has_settings = true;
    file.connection_kind = 9;
    file.baud = 9600;
    file.cut_mode = 1;
    file.cut_selection = true;
    file.mirror_v = true;
    SysInfoCutter serial = file;
    serial.connection_kind = 1;
    serial.port_index = 3;
    serial.port_name = "COM3";
    serial.port_path = "/dev/ttyUSB0";
    serial.cut_mode = 7;
    SysInfoCutter local = file;
    local.connection_kind = 5;
    local.port_index = 0;
    local.port_name = "Studio";
    local.port_path = "192.168.1.20";
    SysInfoCutter bare = file;
    bare.has_settings = false;
    const SysInfoMat portrait{true, 12.0, 24.5, true};

    const Case cases[] = {
        {"no current cutter", SysInfoCutter{}, portrait, {"CUTTER: NA"}},
        {"last connection file",
         file,
         SysInfoMat{},
         {"CUTTER: ZORVEL, Z-24", "Baud: 9600", "Cut: origin", "Cut Selction: 1 Mirror: 0, 1"}},
        {"serial",
         serial,
         portrait,
         {"CUTTER: ZORVEL, Z-24", "Serial: 3; COM3; /dev/ttyUSB0", "Baud: 9600",
          "Cut Selction: 1 Mirror: 0, 1", "MAT: 12.000000 x 24.500000, V"}},
        {"local network",
         local,
         SysInfoMat{true, 12.0, 12.0, false},
         {"CUTTER: ZORVEL, Z-24", "Local: 0; Studio; 192.168.1.20", "Baud: 9600", "Cut: origin",
          "Cut Selction: 1 Mirror: 0, 1", "MAT: 12.000000 x 12.000000, H"}},
        {"model without settings",
         bare,
         portrait,
         {"CUTTER: ZORVEL, Z-24", "MAT: 12.000000 x 24.500000, V"}},
    };
    CQB_AppSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        WritePrefsSection(text, settings, c.cutter, c.mat);
        text += "\n";
        EXPECT_EQ(section(text, "[DATA]"), c.expected);
    }
}

TEST(SystemReport, PrefsLinesFollowTheSettings) {
    CQB_AppSettings settings;
    settings.display_units = 2;
    settings.work_window_rect = {10, 20, 810, 620};
    settings.shapes_window_rect = {0, 0, 300, 400};
    settings.outlines_only = true;
    settings.workspace_alpha_fill = 55;
    settings.cutcolor_j = 1;
    settings.cutcolor_c = 5;
    settings.cuttiles = true;
    std::string text;
    WritePrefsSection(text, settings, SysInfoCutter{}, SysInfoMat{});
    const auto prefs = section(text, "[PREFS]");
    const std::vector<std::string> expected = {"units: cm",
                                               "work: 10,20, 800x600",
                                               "lib: 0,0, 300x400",
                                               "outline: 1",
                                               "work alpha: 55",
                                               "ratio: 1",
                                               "ratio transform: 0",
                                               "cut color: sep",
                                               "material preset: 0",
                                               "cut material: single",
                                               "tiles: 1"};
    EXPECT_EQ(prefs, expected);
}

TEST(SystemReport, SystemSectionLines) {
    SysInfoSystem s;
    s.version_name = "Debian GNU/Linux 12, Linux";
    s.major = 6;
    s.minor = 1;
    s.cpu_mhz = 2500;
    s.cpu_code = 9;
    s.processors = 8;
    s.memory.physical_total = std::uint64_t{16} << 30;
    s.memory.load = 42;
    const std::string long_temp = "/tmp/" + std::string(600, 'x') + "/Tarnix";
    s.temp_folder = long_temp;
    s.screens = {2, 3840, 1080, {0, 0, 1920, 1040}, true, 24, 96, 96};
    s.drives = {{"/", true, std::uint64_t{100} << 30, std::uint64_t{25} << 30, "root"},
                {"/media/broken", false, 0, 0, ""}};
    std::string text;
    WriteSystemSection(text, s);
    const auto lines = report_lines(text);
    EXPECT_EQ(lines[0], "System: Debian GNU/Linux 12, Linux; 6;1");
    EXPECT_EQ(lines[2], "HW: 2.500000 Ghz");
    EXPECT_EQ(lines[3], "CPU: 9");
    EXPECT_EQ(lines[4], "Processors: 8");
    const auto memory = section(text, "[MEMORY]");
    EXPECT_EQ(memory[0], "Physical Total: 16384 MB");
    EXPECT_EQ(memory[6], "Load: 42");
    EXPECT_EQ(memory[7], "Temp: " + long_temp);
    EXPECT_EQ(section(text, "[HOST]"), std::vector<std::string>{"not included"});
    EXPECT_EQ(section(text, "[SCREEN]"), (std::vector<std::string>{"Screen Count: 2, (3840, 1080)",
                                                                   "Screen: (0, 0), (1920, 1040)",
                                                                   "Screen Device: 24, (96, 96)"}));
    EXPECT_EQ(section(text, "[DRIVE]"),
              (std::vector<std::string>{"Total volumes: 2", "0: /; (25.000000, 100.000000), root",
                                        "1: /media/broken; (0.000000, 0.000000), "}));
}

TEST(SystemReport, ComPortNames) {
    struct Case {
        const char* name;
        const char* expected;  // null: no line
    };
    const Case cases[] = {
        {"com7", "Port 7: com7"}, {"COMx", nullptr},           {"CO", nullptr},
        {"COM", nullptr},         {"COM12", "Port 12: COM12"}, {"ttyUSB0", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        WriteComPortsSection(text, true, {{c.name, "", ""}});
        text += "\n";
        const auto body = section(text, "[COM]");
        if (c.expected == nullptr) {
            EXPECT_TRUE(body.empty());
        } else {
            ASSERT_EQ(body.size(), 3u);
            EXPECT_EQ(body[0], c.expected);
            EXPECT_NE(body[1].find(": unknown"), std::string::npos);
            EXPECT_NE(body[2].find(": unamed"), std::string::npos);
        }
    }
    std::string none;
    WriteComPortsSection(none, true, {});
    EXPECT_EQ(none, "\n[COM]\nno ports\n");
}

TEST(SystemReport, UsbLinesKeepWholeNames) {
    const std::string port(400, 'P');
    const std::string path = "\\\\?\\usb#vid_1234&pid_5678#" + std::string(700, 'q');
    std::string text;
    WriteUsbDevicesSection(text, true, {{path, port}});
    EXPECT_EQ(text, "\n[USB]\n" + path + "\nFound a device on port '" + port + "'\n");
    std::string failed;
    WriteUsbDevicesSection(failed, false, {});
    EXPECT_EQ(failed, "\n[USB]\nno ports\n");
    std::string printers;
    WriteUsbPrintSection(printers, {{"Office", ""}, {"", "usb://x"}}, false, {});
    EXPECT_EQ(printers,
              "\n[USBPRINT]\nOffice ; ?\n? ; usb://x\n----------------------\nno ports\n");
}

TEST(SystemReport, FormatGuid) {
    const SysInfoGuid guid{
        0xF4674F1A, 0xD642, 0x4C90, {0xBC, 0xBF, 0xC5, 0x04, 0xFD, 0xC2, 0x9C, 0xEF}};
    EXPECT_EQ(FormatGuid(guid), "F4674F1A-D642-4C90-BCBF-C504FDC29CEF");
    EXPECT_EQ(FormatGuid(SysInfoGuid{}), "00000000-0000-0000-0000-000000000000");
}

TEST(SystemReport, MemoryFromProcText) {
    const std::string meminfo =
        "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
        "MemAvailable:    4000000 kB\nSwapTotal:       2048000 kB\nSwapFree:        1024000 kB\n";
    const SysInfoMemory m =
        memory_from_proc(meminfo, "Name:\tx\nVmSize:\t  1048576 kB\n", kUserAddressSpace);
    EXPECT_EQ(m.physical_total, std::uint64_t{16000000} * 1024);
    EXPECT_EQ(m.physical_avail, std::uint64_t{4000000} * 1024);
    EXPECT_EQ(m.page_total, std::uint64_t{2048000} * 1024);
    EXPECT_EQ(m.page_avail, std::uint64_t{1024000} * 1024);
    EXPECT_EQ(m.virtual_total, kUserAddressSpace);
    EXPECT_EQ(m.virtual_avail, kUserAddressSpace - (std::uint64_t{1} << 30));
    EXPECT_EQ(m.load, 75);
    const SysInfoMemory empty = memory_from_proc("", "", 4096);
    EXPECT_EQ(empty.physical_total, 0u);
    EXPECT_EQ(empty.load, 0);
    EXPECT_EQ(empty.virtual_avail, 4096u);
}

TEST(SystemReport, ArchitectureCodes) {
    const std::pair<const char*, int> cases[] = {
        {"x86_64", 9}, {"aarch64", 12}, {"armv7l", 5}, {"i686", 0}, {"riscv64", 0xFFFF}};
    for (const auto& [machine, code] : cases)
        EXPECT_EQ(architecture_code(machine), code) << machine;
}

// The CI host's own figures.
TEST(SystemReport, MachineFiguresMatchTheHost) {
    const SysInfoSystem s = GatherSystem();
    EXPECT_EQ(s.processors, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    meminfo >> key >> kib;
    ASSERT_EQ(key, "MemTotal:");
    const double total = static_cast<double>(kib) * 1024.0;
    EXPECT_NEAR(static_cast<double>(s.memory.physical_total), total, total * 0.01);
    // Each listed drive's size as df reports the file system mounted there.
    FILE* df = popen("df -B1 --output=target,size 2>/dev/null", "r");
    ASSERT_NE(df, nullptr);
    std::string listing;
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, df))
        listing.append(chunk, n);
    ASSERT_EQ(pclose(df), 0) << "df -B1 failed";
    for (const SysInfoDrive& drive : s.drives) {
        SCOPED_TRACE(drive.root);
        ASSERT_TRUE(drive.have_space);
        bool found = false;
        for (const std::string& row : report_lines(listing)) {
            // The size is the last field; the mount point before it may hold blanks.
            const std::size_t gap = row.find_last_of(' ');
            if (gap == std::string::npos)
                continue;
            std::string target = row.substr(0, gap);
            target.erase(target.find_last_not_of(' ') + 1);
            if (target != drive.root)
                continue;
            const double size = std::strtod(row.c_str() + gap + 1, nullptr);
            found = true;
            EXPECT_NEAR(static_cast<double>(drive.total), size, size * 0.01 + 1);
        }
        EXPECT_TRUE(found);
    }
}

// The host's own devices, as the kernel lists them: USB devices with a vendor-specific interface
// and Bluetooth adapters (a CI host has neither, so both sections take their empty forms).
TEST(SystemReport, DeviceSectionsMatchTheHost) {
    std::set<std::string> vendor_devices;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/bus/usb/devices", error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t colon = name.find(':');
        std::ifstream klass(entry.path() / "bInterfaceClass");
        std::string code;
        if (colon != std::string::npos && klass >> code && code == "ff")
            vendor_devices.insert(name.substr(0, colon));
    }
    bool adapter = false;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/sys/class/bluetooth", error))
        adapter = true;

    const std::string text = BuildSystemReport(ui_facts());
    const std::vector<std::string> usb = section(text, "[USB]");
    const auto listed = std::count_if(usb.begin(), usb.end(), [](const std::string& line) {
        return line.rfind("\\\\?\\", 0) == 0;
    });
    EXPECT_EQ(static_cast<std::size_t>(listed), vendor_devices.size());
    if (vendor_devices.empty()) {
        EXPECT_TRUE(usb.empty() || usb == std::vector<std::string>{"no ports"});
    }
    if (!adapter) {
        EXPECT_EQ(section(text, "[BLUETOOTH]"), std::vector<std::string>{});
    }
}

TEST(SystemReport, FileIsReplacedWhole) {
    char folder[] = "/tmp/tarnix-sysinfo-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/" + kSysInfoFileName;
    ASSERT_TRUE(WriteSystemReportFile(path, "old text that is longer\n"));
    ASSERT_TRUE(WriteSystemReportFile(path, "VEMO PRO: 5;30\n\n[END]"));
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), "VEMO PRO: 5;30\n\n[END]");
    EXPECT_FALSE(WriteSystemReportFile(std::string(folder) + "/missing/x.txt", "x"));
    EXPECT_FALSE(WriteSystemReportFile("", "x"));
    std::remove(path.c_str());
    rmdir(folder);
}

// An inquiry that lasts until the window has answered, or 10 s: long enough that a report built
// on the UI thread could never see the answer.
class SlowLinks : public FakeLinks {
public:
    std::atomic<bool> window_answered{false};
    std::atomic<bool> answered_during_inquiry{false};
    bool inquire(std::vector<tp::BluetoothRemote>& found, int& error) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!window_answered.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        answered_during_inquiry = window_answered.load();
        return FakeLinks::inquire(found, error);
    }
};

TEST(SystemReport, TheWindowKeepsAnsweringDuringTheInquiry) {
    tarnix::test::UiHarness ui;
    // The report's real gathering runs on the worker; the loop may wait for it.
    ui.backend().set_grace_ms(30000);
    std::string error;
    ::win::HINSTANCE module = tarnix::test::load_test_resources("canvas", &error);
    ASSERT_TRUE(module) << error;
    tp::set_program_module(module);
    FakeSources sources;
    SlowLinks slow;
    slow.remotes = {{0x1ull, "pen", 0x200}};
    tp::set_bluetooth_links(&slow);

    char folder[] = "/tmp/tarnix-sysinfo-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/" + kSysInfoFileName;
    std::wstring waiting_text;
    // Runs in the please-wait window's loop on the UI thread while the worker inquires.
    ui.when_active([&](::win::HWND) { slow.window_answered = true; });
    CQB_AppSettings settings;
    EXPECT_TRUE(WriteSystemReportWithProgress(::win::HWND{}, settings, nullptr, path));
    EXPECT_TRUE(slow.answered_during_inquiry.load());

    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(section(read.str() + "\n", "[BLUETOOTH]"),
              std::vector<std::string>{"PEN (00000200-0000-1000-8000-00805F9B34FB)"});
    std::remove(path.c_str());
    rmdir(folder);
    tp::set_bluetooth_links(nullptr);
    tp::set_program_module(::win::HINSTANCE());
    tp::free_resource_module(module);
}

// The user's registry and its current cutter give the [DATA] facts: the port record of the last
// connection kind, not the current port.
TEST(SystemReport, CutterFactsFromTheUserRegistry) {
    DeleteCutterRegistries();
    EXPECT_FALSE(GatherCutter().present);
    CQB_VemoCutterRegistry* registry = CreateCutterRegistry(0);
    ASSERT_NE(registry, nullptr);
    EXPECT_FALSE(GatherCutter().present);

    tarnix::test::TestCutter maker(3, L"testco", L"TestCo", {L"One", L"Two"});
    ASSERT_TRUE(registry->AddCutter(&maker));
    ASSERT_TRUE(registry->SetCurrentCutter(&maker));
    maker.SetCurrentModel(1);
    CQB_VemoCutterSettings* settings = maker.GetModelSettings();
    settings->connection_kind = CQB_PortKind::kSerial;
    CQB_DevicePort* serial = settings->GetDevicePort(CQB_PortKind::kSerial);
    ASSERT_NE(serial, nullptr);
    serial->index = 4;
    serial->name.Set(L"COM4");
    serial->path.Set(L"/dev/ttyUSB1");
    settings->GetDevicePort(CQB_PortKind::kUsb)->name.Set(L"wrong record");
    settings->comm_settings.baudRate = 19200;
    settings->cut_mode = CQB_VemoCutterSettings::kCutModeCenter;
    settings->mirror_horizontal = true;

    const SysInfoCutter facts = GatherCutter();
    EXPECT_TRUE(facts.present);
    EXPECT_EQ(facts.maker, "TestCo");
    EXPECT_EQ(facts.model, "Two");
    EXPECT_TRUE(facts.has_settings);
    EXPECT_EQ(facts.connection_kind, CQB_PortKind::kSerial);
    EXPECT_EQ(facts.port_index, 4);
    EXPECT_EQ(facts.port_name, "COM4");
    EXPECT_EQ(facts.port_path, "/dev/ttyUSB1");
    EXPECT_EQ(facts.baud, 19200u);
    EXPECT_EQ(facts.cut_mode, 2);
    EXPECT_TRUE(facts.mirror_h);
    EXPECT_FALSE(facts.mirror_v);
    DeleteCutterRegistries();
}

class SystemInformationCommand : public tarnix::test::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<tarnix::test::ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
    }
    void TearDown() override {
        ui_.pump();
        resources_.reset();
        DocumentTest::TearDown();
    }
    tarnix::test::UiHarness ui_;
    std::unique_ptr<tarnix::test::ScopedProgramResources> resources_;
};

// Help > System Information reaches the report: the please-wait window, then the box that says
// where the file is, and the file on the (test's own) desktop.
TEST_F(SystemInformationCommand, TheMenuCommandWritesTheReportAndSaysWhere) {
    FakeSources sources;
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string desktop = std::string(home) + "/Desktop";
    ASSERT_EQ(mkdir(desktop.c_str(), 0755), 0);

    std::vector<std::string> shown;
    tp::set_file_shower([&](const std::string& path) {
        shown.push_back(path);
        return true;
    });
    // The report's real gathering runs on the worker; the loop may wait for it.
    ui_.backend().set_grace_ms(30000);
    CQB_VemoWorkspaceDialog5 window(tarnix::test::test_document_list());
    ASSERT_TRUE(window.CreateFromResource());
    std::wstring caption;
    // The please-wait window shows first; the box follows once the worker has ended.
    std::function<void(::win::HWND)> on_active = [&](::win::HWND active) {
        wchar_t buffer[256] = {};
        ::win::GetWindowTextW(active, buffer, 256);
        if (std::wstring(buffer) == L"Please Wait...") {
            ui_.when_active(on_active);
            return;
        }
        caption = buffer;
        ui_.key(::win::VK_RETURN);
    };
    ui_.when_active(on_active);
    ::win::SendMessageW(window.GetHwnd(), ::win::WM_COMMAND,
                        CQB_VemoWorkspaceDialog::kSystemInfoItem, 0);
    EXPECT_EQ(caption, L"Support: System Information");

    std::ifstream in(desktop + "/" + kSysInfoFileName, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str().rfind("VEMO PRO: 5;30\n", 0), 0u);
    EXPECT_NE(read.str().find("\n[DATA]\n"), std::string::npos);
    tp::set_file_shower(nullptr);
    // Once the box is closed, the file manager is asked to show the file.
    EXPECT_EQ(shown, std::vector<std::string>{desktop + "/" + kSysInfoFileName});
}

// Run with the tests' print daemons: the spooler lines are the queues CUPS's own lister names,
// in its order, for a daemon with a queue and for one with none.
TEST(SystemReportQueues, TheSpoolerLinesAreTheQueuesTheListerNames) {
    const char* server = std::getenv("TARNIX_TEST_CUPS_SERVER");
    ASSERT_NE(server, nullptr) << "runs under ctest with the print daemon";
    const std::string full = server;
    const std::string empty = full.substr(0, full.rfind('/')) + "/empty/cups.sock";
    for (const std::string& socket : {full, empty}) {
        SCOPED_TRACE(socket);
        FakeSources sources;
        tp::set_print_server(socket);
        FILE* lister = popen(("lpstat -h '" + socket + "' -e 2>/dev/null").c_str(), "r");
        ASSERT_NE(lister, nullptr);
        std::vector<std::string> expected;
        char line[512];
        while (fgets(line, sizeof line, lister)) {
            std::string name(line);
            name.erase(name.find_last_not_of("\r\n") + 1);
            expected.push_back(name + " ; " + name);
        }
        ASSERT_EQ(pclose(lister), 0) << "lpstat (cups-client, deps/apt) failed";
        expected.push_back("----------------------");
        const std::vector<std::string> listed =
            section(BuildSystemReport(ui_facts()), "[USBPRINT]");
        ASSERT_GE(listed.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + expected.size()),
                  expected);
        if (socket == full) {
            EXPECT_EQ(listed.front(), "fakecutter ; fakecutter");
        }
    }
}

}  // namespace
