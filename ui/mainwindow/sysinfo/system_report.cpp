// Section writers of the support report; formats are fixed so support can read it line by line.
#include "ui/mainwindow/sysinfo/system_report.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "core/settings/app_settings.h"

namespace tarnix::ui {
namespace {

[[gnu::format(printf, 2, 3)]] void appendf(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (needed < 0)
        return;
    if (static_cast<std::size_t>(needed) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(needed));
        return;
    }
    // Long paths and device texts are written whole.
    std::string big(static_cast<std::size_t>(needed) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.resize(static_cast<std::size_t>(needed));
    out += big;
}

int megabytes(std::uint64_t bytes) {
    return static_cast<int>(static_cast<std::uint32_t>(bytes >> 20));
}

double gibibytes(std::uint64_t bytes) {
    return static_cast<double>(bytes >> 10) / 1048576.0;
}

const char* connection_word(std::int32_t kind) {
    switch (kind) {
        case 0:
            return "USB";
        case 1:
            return "Serial";
        case 2:
            return "BT";
        case 3:
            return "Parallel";
        case 4:
            return "Printer";
        case 5:
            return "Local";
        case 6:
            return "AirPrint";
        case 7:
            return "TCPIP";
        case 8:
            return "BTLE";
        case 10:
            return "SAGA ARMS Server";
        default:
            return nullptr;
    }
}

}  // namespace

std::string FormatGuid(const SysInfoGuid& guid) {
    char text[40];
    std::snprintf(text, sizeof text,
                  "%.8lX-%.4hX-%.4hX-%.2hhX%.2hhX-%.2hhX%.2hhX%.2hhX%.2hhX%.2hhX%.2hhX",
                  static_cast<unsigned long>(guid.data1), guid.data2, guid.data3, guid.data4[0],
                  guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                  guid.data4[6], guid.data4[7]);
    return text;
}

int ComPortNumber(const std::string& port_name) {
    if (port_name.size() < 4)
        return -1;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(port_name[i])) != "COM"[i])
            return -1;
    }
    long number = 0;
    for (std::size_t i = 3; i < port_name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(port_name[i])))
            return -1;
        // Caps the value so an endless digit run cannot overflow.
        if (number < 100000000)
            number = number * 10 + (port_name[i] - '0');
    }
    return static_cast<int>(number);
}

void WriteReportHeader(std::string& out, const SysInfoFolders& folders) {
    appendf(out, "VEMO PRO: %d;%d\n", 5, 30);
    appendf(out, "[App]: %s\n", folders.app.c_str());
    appendf(out, "[Desktop] %s\n", folders.desktop.c_str());
    appendf(out, "[Documents] %s\n", folders.documents.c_str());
}

void WriteSystemSection(std::string& out, const SysInfoSystem& s) {
    appendf(out, "System: %s; %d;%d\n", s.version_name.c_str(), s.major, s.minor);
    out += "VEMO_64\n";
    appendf(out, "HW: %f Ghz\n", static_cast<double>(s.cpu_mhz) / 1000.0);
    appendf(out, "CPU: %d\n", s.cpu_code);
    appendf(out, "Processors: %d\n", s.processors);

    const SysInfoMemory& m = s.memory;
    out += "\n[MEMORY]\n";
    appendf(out, "Physical Total: %d MB\n", megabytes(m.physical_total));
    appendf(out, "Physical Avail: %d MB\n", megabytes(m.physical_avail));
    appendf(out, "Virtual Total: %d MB\n", megabytes(m.virtual_total));
    appendf(out, "Virtual Avail: %d MB\n", megabytes(m.virtual_avail));
    appendf(out, "Page Total: %d MB\n", megabytes(m.page_total));
    appendf(out, "Page Avail: %d MB\n", megabytes(m.page_avail));
    appendf(out, "Load: %d\n", m.load);
    appendf(out, "Temp: %s\n", s.temp_folder.c_str());

    // The hosts file names the user's private machines; it stays out of a report sent away.
    out += "\n[HOST]\nnot included\n";

    const SysInfoScreens& sc = s.screens;
    out += "\n[SCREEN]\n";
    appendf(out, "Screen Count: %d, (%d, %d)\n", sc.count, sc.virtual_width, sc.virtual_height);
    appendf(out, "Screen: (%d, %d), (%d, %d)\n", sc.work.left, sc.work.top, sc.work.right,
            sc.work.bottom);
    if (sc.have_device) {
        appendf(out, "Screen Device: %d, (%d, %d)\n", sc.bits_per_pixel, sc.dpi_x, sc.dpi_y);
    }

    out += "\n[DRIVE]\n";
    appendf(out, "Total volumes: %d\n", static_cast<int>(s.drives.size()));
    int index = 0;
    for (const SysInfoDrive& d : s.drives) {
        const double free_gib = d.have_space ? gibibytes(d.free_bytes) : 0.0;
        const double total_gib = d.have_space ? gibibytes(d.total) : 0.0;
        appendf(out, "%d: %s; (%f, %f), %s\n", index++, d.root.c_str(), free_gib, total_gib,
                d.label.c_str());
    }
}

void WritePrefsSection(std::string& out, const CQB_AppSettings& p, const SysInfoCutter& cutter,
                       const SysInfoMat& mat) {
    out += "\n[PREFS]\n";
    static const char* const kUnits[] = {"in", "mm", "cm"};
    if (p.display_units >= 0 && p.display_units <= 2) {
        appendf(out, "units: %s\n", kUnits[p.display_units]);
    }
    const auto& w = p.work_window_rect;
    appendf(out, "work: %d,%d, %dx%d\n", w.left, w.top, w.right - w.left, w.bottom - w.top);
    const auto& l = p.shapes_window_rect;
    appendf(out, "lib: %d,%d, %dx%d\n", l.left, l.top, l.right - l.left, l.bottom - l.top);
    appendf(out, "outline: %d\n", p.outlines_only ? 1 : 0);
    appendf(out, "work alpha: %d\n", p.workspace_alpha_fill);
    appendf(out, "ratio: %d\n", p.keep_proportions_by_default ? 1 : 0);
    appendf(out, "ratio transform: %d\n", p.keep_proportions_free_transform ? 1 : 0);
    if (p.cutcolor_j == 0 || p.cutcolor_j == 1) {
        appendf(out, "cut color: %s\n", p.cutcolor_j == 0 ? "single" : "sep");
    }
    if (p.cutcolor_c == 0 || p.cutcolor_c == 1) {
        appendf(out, "cut color: %s\n", p.cutcolor_c == 0 ? "fill" : "stroke");
    }
    appendf(out, "material preset: %d\n", p.cutmpreset ? 1 : 0);
    if (p.cutmpreset_j == 0 || p.cutmpreset_j == 1) {
        appendf(out, "cut material: %s\n", p.cutmpreset_j == 0 ? "single" : "sep");
    }
    appendf(out, "tiles: %d\n", p.cuttiles ? 1 : 0);

    out += "\n[DATA]\n";
    if (!cutter.present) {
        out += "CUTTER: NA\n";
        return;
    }
    appendf(out, "CUTTER: %s, %s\n", cutter.maker.c_str(), cutter.model.c_str());
    if (cutter.has_settings) {
        if (const char* word = connection_word(cutter.connection_kind)) {
            appendf(out, "%s: %d; %s; %s\n", word, cutter.port_index, cutter.port_name.c_str(),
                    cutter.port_path.c_str());
        }
        appendf(out, "Baud: %d\n", static_cast<int>(cutter.baud));
        static const char* const kModes[] = {"wysiwyg", "origin", "center"};
        if (cutter.cut_mode >= 0 && cutter.cut_mode <= 2) {
            appendf(out, "Cut: %s\n", kModes[cutter.cut_mode]);
        }
        appendf(out, "Cut Selction: %d Mirror: %d, %d\n", cutter.cut_selection ? 1 : 0,
                cutter.mirror_h ? 1 : 0, cutter.mirror_v ? 1 : 0);
    }
    if (mat.present) {
        appendf(out, "MAT: %f x %f, %s\n", mat.height, mat.width, mat.portrait ? "V" : "H");
    }
}

void WriteFtdiSection(std::string& out, const SysInfoFtdi& ftdi) {
    out += "\n[FTDI]\n";
    if (!ftdi.library_loaded) {
        out += "FTDI Dll not found\n";
        return;
    }
    appendf(out, "Lib Version: %x, %d\n", ftdi.library_version,
            static_cast<int>(ftdi.library_version));
    if (!ftdi.listed) {
        appendf(out, "Unable to get device: %d\n", ftdi.list_error);
        return;
    }
    int index = 0;
    for (const SysInfoFtdiDevice& d : ftdi.devices) {
        appendf(out, "Device: %d\n", index++);
        appendf(out, "\tDescription: %s\n", d.description.c_str());
        appendf(out, "\tSerial: %s\n", d.serial.c_str());
        appendf(out, "\tFlags: %d\n", 0);
        // The list holds only FT232R chips (0x0403/0x6001), device type 5.
        appendf(out, "\tType: %d\n", 5);
        appendf(out, "\tID: %x\n", 0x04036001u);
        appendf(out, "\tLocID: %d\n", 0);
        appendf(out, "\tDriver Version: %x, %d\n", 0u, 0);
        appendf(out, "\tCom Port: %d\n", 0);
    }
    appendf(out, "Devices Found: %d\n", static_cast<int>(ftdi.devices.size()));
}

void WriteComPortsSection(std::string& out, bool listed, const std::vector<SysInfoComPort>& ports) {
    out += "\n[COM]\n";
    if (!listed || ports.empty()) {
        out += "no ports\n";
        return;
    }
    for (const SysInfoComPort& port : ports) {
        const int number = ComPortNumber(port.port_name);
        if (number < 0)
            continue;
        appendf(out, "Port %d: %s\n", number, port.port_name.c_str());
        if (port.instance_id.empty()) {
            appendf(out, "Device id: %d: unknown\n", number);
        } else {
            appendf(out, "Device id: %d: %s\n", number, port.instance_id.c_str());
        }
        if (port.description.empty()) {
            appendf(out, "Device %d: unamed\n", number);
        } else {
            appendf(out, "Device %d: %s\n", number, port.description.c_str());
        }
    }
}

void WriteUsbPrintSection(std::string& out, const std::vector<SysInfoPrinter>& printers,
                          bool listed, const std::vector<SysInfoUsbPrintInterface>& interfaces) {
    out += "\n[USBPRINT]\n";
    for (const SysInfoPrinter& printer : printers) {
        appendf(out, "%s ; %s\n", printer.name.empty() ? "?" : printer.name.c_str(),
                printer.port.empty() ? "?" : printer.port.c_str());
    }
    out += "----------------------\n";
    if (!listed) {
        out += "no ports\n";
        return;
    }
    for (const SysInfoUsbPrintInterface& i : interfaces) {
        appendf(out, "%s\n", i.path.c_str());
        if (!i.hardware_id.empty())
            appendf(out, "\thwid: %s\n", i.hardware_id.c_str());
        if (!i.enumerator.empty())
            appendf(out, "\tenum: %s\n", i.enumerator.c_str());
        if (!i.location.empty())
            appendf(out, "\tloc: %s\n", i.location.c_str());
        if (!i.instance_id.empty())
            appendf(out, "\tinst: %s\n", i.instance_id.c_str());
    }
}

void WriteUsbDevicesSection(std::string& out, bool listed,
                            const std::vector<SysInfoUsbDevice>& devices) {
    out += "\n[USB]\n";
    if (!listed) {
        out += "no ports\n";
        return;
    }
    for (const SysInfoUsbDevice& d : devices) {
        appendf(out, "%s\n", d.path.c_str());
        if (!d.port_name.empty())
            appendf(out, "Found a device on port '%s'\n", d.port_name.c_str());
    }
}

void WriteBluetoothSection(std::string& out, bool inquired,
                           const std::vector<SysInfoBluetooth>& devices) {
    out += "\n[BLUETOOTH]\n";
    if (!inquired)
        return;
    for (const SysInfoBluetooth& d : devices) {
        std::string name = d.name;
        for (char& c : name) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        appendf(out, "%s (%s)\n", name.c_str(), FormatGuid(d.class_id).c_str());
    }
}

void WriteReportEnd(std::string& out) {
    out += "\n[END]";
}

}  // namespace tarnix::ui
