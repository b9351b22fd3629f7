// Live-instance locks: each running instance holds an exclusive lock on "<folder>/<pid>.lock".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnix::platform {

// The kernel drops a flock when its holder ends, by a crash too, so a held lock proves that the
// process which wrote the file is still running; a reused process id proves nothing.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on "<folder>/<pid>.lock" (the folder must exist) and writes `product_name`
    // into the file. False (last file error set) when the lock cannot be had.
    bool acquire(const std::string& folder, std::uint32_t pid, const std::string& product_name);
    // Removes the lock file and drops the lock.
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};

// Names longer than this are cut when read back.
inline constexpr std::size_t kInstanceNameMaxBytes = 256;

// Asks, without blocking, whether another process holds the lock of `pid`: true and the name it
// wrote when held. A lock file that nobody holds is stale and is removed.
bool probe_instance_lock(const std::string& folder, std::uint32_t pid, std::string& product_name);

// The ids of the lock files ("<decimal id>.lock") in the folder, at most `max_ids`.
std::vector<std::uint32_t> list_instance_lock_ids(const std::string& folder,
                                                  std::size_t max_ids = 4096);

// Deletes the files and links lying directly in `folder` without following any link, then removes
// the folder; a folder that holds subfolders stays. False when `folder` is not a real folder
// (a link is never followed) or could not be removed.
bool remove_folder_files(const std::string& folder);

}  // namespace tarnix::platform
