// Gathers what the support report shows: the machine's figures, the program's folders and
// cutter, and the devices the platform sources can see (tests replace those sources).
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/win_types.h"
#include "ui/mainwindow/sysinfo/system_report.h"

class CQB_AppSettings;
class CQB_VemoDocument;

namespace tarnix::ui {

// The 47-bit user address space, the figure used when no address-space limit is set.
inline constexpr std::uint64_t kUserAddressSpace = std::uint64_t{1} << 47;

// Memory figures from /proc/meminfo text, the process's /proc/self/status text (VmSize) and its
// address-space limit; load = used physical / total x 100.
SysInfoMemory memory_from_proc(const std::string& meminfo, const std::string& self_status,
                               std::uint64_t address_space);
// The processor architecture code of a `uname -m` machine name (x86_64 is 9).
int architecture_code(const std::string& machine);

// What must be read on the UI thread: folders, screens, the cutter, the document and the
// settings (these are the UI thread's). The rest is gathered by BuildSystemReport.
struct SysInfoUiFacts {
    SysInfoFolders folders;
    SysInfoScreens screens;
    std::string prefs_text;
};
SysInfoUiFacts GatherUiFacts(::win::HWND main_window, const CQB_AppSettings& settings,
                             const CQB_VemoDocument* document);

SysInfoCutter GatherCutter();
SysInfoMat GatherMat(const CQB_VemoDocument* document);
SysInfoSystem GatherSystem();
SysInfoFtdi GatherFtdi();

// The whole report text: header, sections in their fixed order, end marker. Safe on a worker.
std::string BuildSystemReport(const SysInfoUiFacts& ui_facts);

// The report's place: the desktop, else (no desktop folder) the temporary folder the desktop's
// lookup falls back to; `folder` is the folder it goes into.
struct SystemReportPlace {
    std::string path;
    std::string folder;
    bool on_desktop = false;
};
SystemReportPlace SystemReportLocation();
// Written to a temporary file renamed into place; false when it could not be.
bool WriteSystemReportFile(const std::string& path, const std::string& text);

}  // namespace tarnix::ui
