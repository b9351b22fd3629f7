// The mounted removable drives a cut may be saved to (USB sticks, memory cards).
#pragma once

#include <string>
#include <vector>

namespace tarnix::platform {

// Where the mounted drives come from; tests hand in their own.
class RemovableDriveSource {
public:
    virtual ~RemovableDriveSource() = default;
    // The mount points of removable drives, in the system's mount order.
    virtual std::vector<std::string> MountRoots() = 0;
};

// A field of a mount table with its octal escapes (space, tab, newline, backslash) decoded.
std::string decode_mount_escapes(const std::string& field);

// Mounts of `mountinfo` (the kernel's /proc/<pid>/mountinfo format) whose block device (or the
// disk it is a partition of) has "1" in `<sys_block>/<disk>/removable`.
std::vector<std::string> removable_mounts_from(const std::string& mountinfo,
                                               const std::string& sys_block);

// GIO's volume monitor when it knows of mounts; else this process's mountinfo and /sys/block.
RemovableDriveSource& system_removable_drives();

}  // namespace tarnix::platform
