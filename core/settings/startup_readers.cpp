// The installer file, the configuration file and the version check of start-up.
#include "core/settings/startup_readers.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/files/file_path.h"
#include "core/net/http_request.h"
#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "core/system/system_queries.h"
#include "core/xml/xml_reader.h"

std::int32_t installer_mat_width = 0;
std::int32_t installer_mat_height = 0;

namespace {

using tarnix::core::xml_attribute;
using tarnix::core::xml_element_name;
using tarnix::core::xml_first_element;
using tarnix::core::xml_is_element;
using tarnix::core::xml_next_element;

constexpr std::uint32_t kProductCode = 7117;
constexpr std::size_t kMaxReplyBytes = 4096;

struct Bundle {
    const char* name;
    std::int32_t kind;
};

constexpr Bundle kBundles[] = {
    {"basic", 1},   {"designer", 2}, {"designer_de", 3}, {"business", 4}, {"education", 5},
    {"craft", 6},   {"tarnix", 7},   {"stones", 8},      {"print", 9},
};

// The whole file when it is no larger than the cap.
bool read_bounded(const CQB_FilePath& path, std::vector<char>& out) {
    std::ifstream in(path.GetPathUtf8(), std::ios::binary);
    if (!in) {
        return false;
    }
    out.resize(kMaxStartupFileBytes + 1);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (got > kMaxStartupFileBytes) {
        return false;
    }
    out.resize(got);
    return true;
}

bool is_true(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true";
}

// A flag attribute: absent changes nothing.
void read_flag(_xmlNode* element, const char* name, std::uint8_t& flag) {
    std::string value;
    if (xml_attribute(element, name, value)) {
        flag = is_true(value) ? 1 : 0;
    }
}

void read_flag(_xmlNode* element, const char* name, bool& flag) {
    std::string value;
    if (xml_attribute(element, name, value)) {
        flag = is_true(value);
    }
}

// The root element of a startup file's bytes; null where they are none, too many or not XML.
_xmlNode* load_root(CQB_XmlReader& reader, const void* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > kMaxStartupFileBytes ||
        !reader.LoadMemory(data, size)) {
        return nullptr;
    }
    return reader.GetRootElement();
}

}  // namespace

CQB_VemoConfigValues& GetVemoConfigValues() {
    static CQB_VemoConfigValues values;
    return values;
}

CQB_UpdateService& GetUpdateService() {
    static CQB_UpdateService service;
    return service;
}

bool ReadInstallerData(const void* data, std::size_t size) {
    edition_kind = 0;
    CQB_XmlReader reader;
    _xmlNode* root = load_root(reader, data, size);
    if (root == nullptr) {
        return false;
    }
    if (!xml_is_element(root, "vemo_install")) {
        return true;
    }
    std::string value;
    if (xml_attribute(root, "bundle", value)) {
        for (const Bundle& b : kBundles) {
            if (value == b.name) {
                edition_kind = b.kind;
            }
        }
    }
    if (xml_attribute(root, "units", value)) {
        if (value == "in") {
            installer_units = 0;
        } else if (value == "mm") {
            installer_units = 1;
        } else if (value == "cm") {
            installer_units = 2;
        }
    }
    if (xml_attribute(root, "mat", value) && value == "a3") {
        installer_mat_width = 16540;
        installer_mat_height = 11690;
    }
    return true;
}

bool ReadInstallerFile(const CQB_FilePath& path) {
    edition_kind = 0;
    std::vector<char> bytes;
    if (path.IsEmpty() || !path.Exists() || !read_bounded(path, bytes)) {
        return false;
    }
    return ReadInstallerData(bytes.data(), bytes.size());
}

bool ReadConfigData(std::uint8_t* flags, const void* data, std::size_t size) {
    CQB_XmlReader reader;
    _xmlNode* root = load_root(reader, data, size);
    if (root == nullptr) {
        return false;
    }
    if (!xml_is_element(root, "vemo_config")) {
        return true;
    }
    CQB_VemoConfigValues& values = GetVemoConfigValues();
    std::uint8_t ignored[3] = {0, 0, 0};
    std::uint8_t* f = flags ? flags : ignored;
    std::size_t seen = 0;
    for (_xmlNode* e = xml_first_element(root); e && seen < kMaxConfigElements;
         e = xml_next_element(e), ++seen) {
        const std::string name = xml_element_name(e);
        std::string value;
        if (name == "webad") {
            read_flag(e, "test", f[0]);
            read_flag(e, "disable", f[1]);
        } else if (name == "export_svg") {
            read_flag(e, "units", f[2]);
        } else if (name == "ser2net") {
            if (xml_attribute(e, "enable", value)) {
                values.serial_over_network_set = true;
                values.serial_over_network = is_true(value);
            }
        } else if (name == "grid") {
            if (xml_attribute(e, "dark", value)) {
                CQB_XmlNode node;
                node.SetFallbackUtf8(value.c_str());
                const std::int32_t dark = std::clamp(node.GetInt(0), 0, 100);
                values.grid_grey_minor = 100 - dark;
                values.grid_grey_major = std::max(0, 92 - dark);
            }
        } else if (name == "uiscale") {
            if (xml_attribute(e, "tool", value)) {
                CQB_XmlNode node;
                node.SetFallbackUtf8(value.c_str());
                double scale = node.GetDouble(0);
                if (!(scale == scale)) {
                    scale = 0;
                }
                values.tool_ui_scale = std::clamp(scale, 0.5, 2.0);
            }
        } else if (name == "stroke") {
            read_flag(e, "scale", GetAppSettings().scale_stroke);
        }
    }
    return true;
}

bool ReadConfigFile(std::uint8_t* flags, const CQB_FilePath& path) {
    std::vector<char> bytes;
    if (path.IsEmpty() || !read_bounded(path, bytes)) {
        return false;
    }
    return ReadConfigData(flags, bytes.data(), bytes.size());
}

bool ParseVersionReply(const char* data, std::size_t size, std::int32_t& major,
                       std::int32_t& minor) {
    if (data == nullptr) {
        return false;
    }
    const std::string text(data, std::min(size, kMaxReplyBytes));
    std::vector<std::string> parts;
    std::string part;
    for (char c : text.substr(0, text.find('\0'))) {
        if (c == '.') {
            if (!part.empty()) {
                parts.push_back(part);
                part.clear();
            }
        } else {
            part.push_back(c);
        }
        if (parts.size() == 2) {
            break;
        }
    }
    if (!part.empty() && parts.size() < 2) {
        parts.push_back(part);
    }
    if (parts.size() < 2) {
        return false;
    }
    // Decimal integers as atoi reads them, bounded.
    auto value = [](const std::string& s) {
        long v = std::strtol(s.c_str(), nullptr, 10);
        return static_cast<std::int32_t>(std::clamp<long>(v, -1000000, 1000000));
    };
    major = value(parts[0]);
    minor = value(parts[1]);
    return true;
}

bool CheckForUpdate(CQB_VersionCheck& version) {
    const CQB_UpdateService& service = GetUpdateService();
    if (service.host.empty()) {
        return false;
    }
    const bool connected = service.connected ? service.connected() : CheckInternetConnection(false);
    if (!connected) {
        return false;
    }
    version.own_major = 5;
    version.own_minor = 30;
    version.major = 0;
    version.minor = 0;
    const std::string url = service.scheme + "://" + service.host +
                            "/swupdate/swvers.php?pcd=" + std::to_string(kProductCode);
    version.url.SetUtf8(url.c_str());
    CQB_HttpRequest request(version.url);
    request.SetConnectTimeout(service.connect_timeout_ms);
    request.SetTotalTimeout(service.total_timeout_ms);
    if (!service.certificate_file.empty()) {
        request.SetCertificateFile(service.certificate_file);
    }
    if (!request.Get() || request.Response() == nullptr) {
        return false;
    }
    return ParseVersionReply(reinterpret_cast<const char*>(request.Response()),
                             request.ResponseSize(), version.major, version.minor);
}

bool IsUpdateOffered(const CQB_VersionCheck& version) {
    return version.major == version.own_major && version.own_minor < version.minor;
}
