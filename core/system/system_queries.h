// Small questions about the machine and the user: system name, processor, user, mounts,
// connectivity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CQB_SystemInfo;
class CQB_WString;

// The report line: name, ", " edition (when there is one), ", " kernel name, ", " the
// service-pack text, then ", 64" or ", 32" and a line break.
void GetWindowsVersionName(CQB_WString& out);
void GetWindowsVersionName(const CQB_SystemInfo& info, CQB_WString& out);
// The kernel's major and minor version; 0 when they cannot be found.
int GetWindowsMajorVersion();
int GetWindowsMinorVersion();
// The first processor's speed in MHz from "/proc/cpuinfo"; 0 when it names none.
std::uint32_t GetCpuSpeedMhz();
// The machine's physical memory in MiB (`sysinfo`); 0 when it cannot be read.
std::uint64_t GetPhysicalMemoryMiB();
// The name of the user the process runs as (at most 256 characters); false and empty on failure.
bool GetCurrentUserName(CQB_WString& out);

struct CQB_WorkArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The windowing layer answers for the monitor that holds most of `window`.
using MonitorWorkAreaProvider = bool (*)(void* window, CQB_WorkArea& out);
void SetMonitorWorkAreaProvider(MonitorWorkAreaProvider provider);
// False while no windowing layer has installed its provider.
bool GetMonitorWorkArea(CQB_WorkArea& out, void* window);

// The mount points of file systems on block devices, in mount order (the drives of this system).
std::vector<std::wstring> ListLogicalDrives();
// The label of the file system mounted at `root`; empty when it has none or the query fails.
std::wstring GetVolumeLabel(const std::wstring& root);
// Total and free bytes of the file system holding `root`; false when statvfs fails.
bool GetVolumeSpace(const std::wstring& root, std::uint64_t& total, std::uint64_t& free_bytes);

// Without `test_page`: whether a default route exists. With it: also whether a fixed public page
// answers. False whenever the check could not be made.
bool CheckInternetConnection(bool test_page);
// The next value, 0 to 32767, of the C library's generator, seeded from the clock once.
int GetRandomNumber();

namespace tarnix::core {

inline constexpr const char* kConnectivityTestUrl = "http://www.example.com/";

// The first `max_bytes` of a system text (/proc, /etc); `ok` false when it cannot be opened.
// The bound keeps an odd file from taking memory.
std::string read_small_file(const std::string& path, bool& ok,
                            std::size_t max_bytes = std::size_t{1} << 20);

// The connectivity check over given inputs: the route tables (IPv4 and IPv6 in the kernel's
// "/proc/net" formats; a path that cannot be read counts as no route) and the page to fetch.
bool check_internet_connection(const std::string& ipv4_routes, const std::string& ipv6_routes,
                               const char* url, bool test_page);
// "cpu MHz" of the first processor in /proc/cpuinfo text, rounded; 0 when absent.
std::uint32_t cpu_speed_mhz(const std::string& cpuinfo);
// Mount points of "/dev/..." devices in /proc/self/mounts text, octal escapes decoded.
std::vector<std::string> block_device_mounts(const std::string& mounts);
// The label under `by_label_folder` (udev's "\xNN" escapes decoded) whose link resolves to
// the device mounted at `root` according to `mounts`; empty when none.
std::string volume_label(const std::string& mounts, const std::string& by_label_folder,
                         const std::string& root);

}  // namespace tarnix::core
