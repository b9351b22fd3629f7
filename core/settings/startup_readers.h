// The three start-up readers: "Installer.xml", "VemoConfig.dat" and the version check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/text/wstring.h"

class CQB_FilePath;

// The default mat the installer names, thousandths of an inch (0 while unset).
extern std::int32_t installer_mat_width;
extern std::int32_t installer_mat_height;

// Values "VemoConfig.dat" switches; the flags of the application folders object and the stroke
// scaling of the settings record are set where they live.
struct CQB_VemoConfigValues {
    // Percent of white: minor 100 - dark, major 92 - dark (not below 0); 0 while unset.
    std::int32_t grid_grey_minor = 0;
    std::int32_t grid_grey_major = 0;
    double tool_ui_scale = 0;  // 0: not set
    bool serial_over_network_set = false;
    bool serial_over_network = false;
};
CQB_VemoConfigValues& GetVemoConfigValues();

// Files larger than this are refused before parsing; elements past kMaxConfigElements are
// not looked at.
inline constexpr std::size_t kMaxStartupFileBytes = 256 * 1024;
inline constexpr std::size_t kMaxConfigElements = 1000;

// Sets the edition kind (0 first, always), the installer units and mat. False for a missing or
// malformed file or one without an element; true otherwise.
bool ReadInstallerFile(const CQB_FilePath& path);
// The same from memory (what the fuzz target drives).
bool ReadInstallerData(const void* data, std::size_t size);

// `flags` is the application folders' config bytes: test, disable, SVG export units.
bool ReadConfigFile(std::uint8_t* flags, const CQB_FilePath& path);
bool ReadConfigData(std::uint8_t* flags, const void* data, std::size_t size);

// The version record of the update check.
struct CQB_VersionCheck {
    std::int32_t own_major = 5;
    std::int32_t own_minor = 30;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    CQB_WString url;
};

// Where the update service is and how long start-up may wait for it. An empty host means no
// service is configured: the check answers false at once.
struct CQB_UpdateService {
    std::string host;
    std::string scheme = "https";
    std::string certificate_file;  // trusted instead of the system's when set
    long connect_timeout_ms = 2000;
    long total_timeout_ms = 4000;
    // The connectivity probe; CheckInternetConnection(false) when unset.
    std::function<bool()> connected;
};
CQB_UpdateService& GetUpdateService();

// Asks the service for its newest version; true with major and minor answered.
bool CheckForUpdate(CQB_VersionCheck& version);
// Splits "5.31" at dots (runs of dots count as one, leading ones skipped); false without two
// parts.
bool ParseVersionReply(const char* data, std::size_t size, std::int32_t& major,
                       std::int32_t& minor);
// A newer minor version of the same major version.
bool IsUpdateOffered(const CQB_VersionCheck& version);
