// Parallel ports from sysfs and the parport probe files.
#include "platform/serial/parallel_ports.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace tarnix::platform {

namespace {

// The ports that matter are LPT1 to LPT99.
constexpr int kPortLimit = 99;
constexpr std::size_t kProbeLimit = 4096;

// The value of one "KEY:value;" field (the short key as well), trimmed; empty when absent.
std::string probe_field(const std::string& probe, const char* key, const char* short_key) {
    std::size_t start = 0;
    while (start < probe.size()) {
        std::size_t end = probe.find(';', start);
        if (end == std::string::npos) {
            end = probe.size();
        }
        std::string field = probe.substr(start, end - start);
        field.erase(0, field.find_first_not_of(" \t\r\n"));
        const std::size_t colon = field.find(':');
        if (colon != std::string::npos) {
            const std::string name = field.substr(0, colon);
            if (name == key || name == short_key) {
                std::string value = field.substr(colon + 1);
                value.erase(value.find_last_not_of(" \t\r\n") + 1);
                value.erase(0, value.find_first_not_of(" \t\r\n"));
                return value;
            }
        }
        start = end + 1;
    }
    return {};
}

std::string read_probe(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char buffer[kProbeLimit];
    in.read(buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
}

std::string& port_root() {
    static std::string root;
    return root;
}

}  // namespace

std::string parallel_port_description(const std::string& probe) {
    const std::string maker = probe_field(probe, "MANUFACTURER", "MFG");
    const std::string model = probe_field(probe, "MODEL", "MDL");
    if (maker.empty() && model.empty()) {
        return "Printer Port";
    }
    return maker.empty() ? model : model.empty() ? maker : maker + " " + model;
}

void set_parallel_port_root(std::string root) {
    port_root() = std::move(root);
}

std::vector<ParallelPortEntry> list_parallel_ports() {
    const std::string& root = port_root();
    const std::filesystem::path base = root.empty() ? std::filesystem::path("/") : std::filesystem::path(root);
    std::vector<ParallelPortEntry> ports;
    std::error_code error;
    for (const auto& item :
         std::filesystem::directory_iterator(base / "sys/class/printer", error)) {
        const std::string name = item.path().filename().string();
        if (name.size() < 3 || name.compare(0, 2, "lp") != 0 ||
            name.find_first_not_of("0123456789", 2) != std::string::npos || name.size() > 4) {
            continue;
        }
        const int minor = std::atoi(name.c_str() + 2);
        if (minor + 1 > kPortLimit) {
            continue;
        }
        ParallelPortEntry port;
        port.number = minor + 1;
        port.node = "/dev/" + name;
        port.description = parallel_port_description(read_probe(
            base / "proc/sys/dev/parport" / ("parport" + std::to_string(minor)) / "autoprobe"));
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(),
              [](const ParallelPortEntry& a, const ParallelPortEntry& b) { return a.number < b.number; });
    return ports;
}

}  // namespace tarnix::platform
