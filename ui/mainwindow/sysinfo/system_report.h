// The support report "VEMO_SysInfo.txt": its sections written from gathered facts, so that the
// layout can be checked without the machine's devices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/system/system_queries.h"

class CQB_AppSettings;

namespace tarnix::ui {

inline constexpr const char* kSysInfoFileName = "VEMO_SysInfo.txt";

struct SysInfoGuid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};

// 36 upper-case characters without braces.
std::string FormatGuid(const SysInfoGuid& guid);

struct SysInfoFolders {
    std::string app;
    std::string desktop;
    std::string documents;
};

struct SysInfoMemory {
    std::uint64_t physical_total = 0;
    std::uint64_t physical_avail = 0;
    std::uint64_t virtual_total = 0;
    std::uint64_t virtual_avail = 0;
    std::uint64_t page_total = 0;
    std::uint64_t page_avail = 0;
    int load = 0;
};

struct SysInfoScreens {
    int count = 0;
    int virtual_width = 0;
    int virtual_height = 0;
    CQB_WorkArea work;
    bool have_device = false;
    int bits_per_pixel = 0;
    int dpi_x = 0;
    int dpi_y = 0;
};

struct SysInfoDrive {
    std::string root;
    bool have_space = false;
    std::uint64_t total = 0;
    std::uint64_t free_bytes = 0;
    std::string label;
};

struct SysInfoSystem {
    std::string version_name;
    int major = 0;
    int minor = 0;
    std::uint32_t cpu_mhz = 0;
    int cpu_code = 0;
    int processors = 0;
    SysInfoMemory memory;
    std::string temp_folder;
    SysInfoScreens screens;
    std::vector<SysInfoDrive> drives;
};

// The current cutter as the report shows it; `present` false when there is none.
struct SysInfoCutter {
    bool present = false;
    std::string maker;
    std::string model;
    bool has_settings = false;
    std::int32_t connection_kind = 0;
    // The port record of the connection kind.
    std::int32_t port_index = 0;
    std::string port_name;
    std::string port_path;
    std::uint32_t baud = 0;
    std::int32_t cut_mode = 0;
    bool cut_selection = false;
    bool mirror_h = false;
    bool mirror_v = false;
};

// The current document's media; `present` false without a document.
struct SysInfoMat {
    bool present = false;
    double height = 0;
    double width = 0;
    bool portrait = false;
};

struct SysInfoFtdiDevice {
    std::string description;
    std::string serial;
};

struct SysInfoFtdi {
    bool library_loaded = true;
    std::uint32_t library_version = 0;
    bool listed = true;
    int list_error = 0;
    std::vector<SysInfoFtdiDevice> devices;
};

struct SysInfoComPort {
    std::string port_name;
    std::string instance_id;
    std::string description;
};

struct SysInfoPrinter {
    std::string name;
    std::string port;
};

struct SysInfoUsbPrintInterface {
    std::string path;
    std::string hardware_id;
    std::string enumerator;
    std::string location;
    std::string instance_id;
};

struct SysInfoUsbDevice {
    std::string path;
    std::string port_name;
};

struct SysInfoBluetooth {
    std::string name;
    SysInfoGuid class_id;
};

// "Port %d" number of a port name "COM" plus digits (any case, at least 4 characters); -1 else.
int ComPortNumber(const std::string& port_name);

void WriteReportHeader(std::string& out, const SysInfoFolders& folders);
void WriteSystemSection(std::string& out, const SysInfoSystem& system);
void WritePrefsSection(std::string& out, const CQB_AppSettings& settings,
                       const SysInfoCutter& cutter, const SysInfoMat& mat);
void WriteFtdiSection(std::string& out, const SysInfoFtdi& ftdi);
// `listed` false: the ports could not be listed.
void WriteComPortsSection(std::string& out, bool listed, const std::vector<SysInfoComPort>& ports);
void WriteUsbPrintSection(std::string& out, const std::vector<SysInfoPrinter>& printers,
                          bool listed, const std::vector<SysInfoUsbPrintInterface>& interfaces);
void WriteUsbDevicesSection(std::string& out, bool listed,
                            const std::vector<SysInfoUsbDevice>& devices);
// `inquired` false: no adapter or the inquiry failed; the section ends after its header.
void WriteBluetoothSection(std::string& out, bool inquired,
                           const std::vector<SysInfoBluetooth>& devices);
void WriteReportEnd(std::string& out);

}  // namespace tarnix::ui
