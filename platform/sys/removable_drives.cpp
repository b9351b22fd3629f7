// Removable drives: GIO's mounts whose drive is removable, or the kernel's mount table checked
// against the block devices' "removable" flag.
#include "platform/sys/removable_drives.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tarnix::platform {

namespace {

namespace fs = std::filesystem;

bool flag_set(const fs::path& file) {
    std::ifstream in(file);
    char c = 0;
    return in.get(c) && c == '1';
}

// The block device's own flag, or its disk's when it is a partition (/sys/block/<disk>/<part>).
bool device_removable(const std::string& source, const fs::path& sys_block) {
    static constexpr std::string_view kDev = "/dev/";
    if (source.compare(0, kDev.size(), kDev) != 0) {
        return false;
    }
    const std::string name = source.substr(kDev.size());
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return false;
    }
    std::error_code error;
    if (fs::is_directory(sys_block / name, error)) {
        return flag_set(sys_block / name / "removable");
    }
    for (const fs::directory_entry& disk : fs::directory_iterator(sys_block, error)) {
        if (fs::is_directory(disk.path() / name, error)) {
            return flag_set(disk.path() / "removable");
        }
    }
    return false;
}

class SystemDrives : public RemovableDriveSource {
public:
    std::vector<std::string> MountRoots() override {
        std::vector<std::string> roots;
        bool any_mount = false;
        if (GVolumeMonitor* monitor = g_volume_monitor_get()) {
            GList* mounts = g_volume_monitor_get_mounts(monitor);
            for (GList* item = mounts; item != nullptr; item = item->next) {
                any_mount = true;
                GMount* mount = G_MOUNT(item->data);
                GDrive* drive = g_mount_get_drive(mount);
                if (drive != nullptr && g_drive_is_removable(drive)) {
                    GFile* root = g_mount_get_root(mount);
                    if (char* path = root != nullptr ? g_file_get_path(root) : nullptr) {
                        roots.emplace_back(path);
                        g_free(path);
                    }
                    if (root != nullptr) {
                        g_object_unref(root);
                    }
                }
                if (drive != nullptr) {
                    g_object_unref(drive);
                }
            }
            g_list_free_full(mounts, g_object_unref);
            g_object_unref(monitor);
        }
        if (any_mount) {
            return roots;
        }
        std::ifstream in("/proc/self/mountinfo");
        std::stringstream text;
        text << in.rdbuf();
        return removable_mounts_from(text.str(), "/sys/block");
    }
};

}  // namespace

std::string decode_mount_escapes(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::strtol(digits.c_str(), nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::vector<std::string> removable_mounts_from(const std::string& mountinfo,
                                               const std::string& sys_block) {
    std::vector<std::string> roots;
    std::istringstream lines(mountinfo);
    std::string line;
    while (std::getline(lines, line)) {
        // id parent major:minor root mount-point options [optional...] - type source options
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(std::move(word));
        }
        std::size_t dash = 6;
        while (dash < words.size() && words[dash] != "-") {
            ++dash;
        }
        if (words.size() < 5 || dash + 2 >= words.size()) {
            continue;
        }
        if (device_removable(decode_mount_escapes(words[dash + 2]), sys_block)) {
            roots.push_back(decode_mount_escapes(words[4]));
        }
    }
    return roots;
}

RemovableDriveSource& system_removable_drives() {
    static SystemDrives drives;
    return drives;
}

}  // namespace tarnix::platform
