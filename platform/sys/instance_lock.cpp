// Live-instance locks over flock, and the link-safe removal of a left-over folder.
#include "platform/sys/instance_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/sys/last_error.h"

namespace tarnix::platform {
namespace {

// A prober holds a shared lock for a moment; the owner waits at most this long for it.
constexpr int kAcquireAttempts = 200;
constexpr auto kAcquireWait = std::chrono::milliseconds(5);

std::string lock_path(const std::string& folder, std::uint32_t pid) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path + std::to_string(pid) + ".lock";
}

int open_retry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int flock_retry(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

// The path still names the file that `fd` has open (nobody removed or replaced it meanwhile).
bool same_file(int fd, const std::string& path) {
    struct stat by_fd;
    struct stat by_path;
    return ::fstat(fd, &by_fd) == 0 && ::lstat(path.c_str(), &by_path) == 0 &&
           by_fd.st_dev == by_path.st_dev && by_fd.st_ino == by_path.st_ino;
}

}  // namespace

InstanceLock::~InstanceLock() {
    release();
}

bool InstanceLock::acquire(const std::string& folder, std::uint32_t pid,
                           const std::string& product_name) {
    release();
    const std::string path = lock_path(folder, pid);
    for (int attempt = 0; attempt < kAcquireAttempts; ++attempt) {
        const int fd = open_retry(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            record_errno();
            return false;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            set_last_file_error(EINVAL);
            ::close(fd);
            return false;
        }
        if (flock_retry(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK) {
                set_last_file_error(static_cast<std::uint32_t>(error));
                return false;
            }
            std::this_thread::sleep_for(kAcquireWait);
            continue;
        }
        // A prober may have removed the file as stale between our open and our lock.
        if (!same_file(fd, path)) {
            ::close(fd);
            continue;
        }
        const std::string name = product_name.substr(0, kInstanceNameMaxBytes);
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, name.data(), name.size(), 0) != static_cast<ssize_t>(name.size())) {
            record_errno();
            ::unlink(path.c_str());
            ::close(fd);
            return false;
        }
        fd_ = fd;
        path_ = path;
        return true;
    }
    set_last_file_error(EWOULDBLOCK);
    return false;
}

void InstanceLock::release() {
    if (fd_ < 0) {
        return;
    }
    if (same_file(fd_, path_)) {
        ::unlink(path_.c_str());
    }
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool probe_instance_lock(const std::string& folder, std::uint32_t pid, std::string& product_name) {
    product_name.clear();
    const std::string path = lock_path(folder, pid);
    const int fd = open_retry(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (flock_retry(fd, LOCK_SH | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held) {
            char buffer[kInstanceNameMaxBytes];
            const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                product_name.assign(buffer, static_cast<std::size_t>(got));
            }
        }
        ::close(fd);
        return held;
    }
    // Nobody holds it: the process that wrote it has ended.
    if (same_file(fd, path)) {
        ::unlink(path.c_str());
    }
    ::close(fd);
    return false;
}

std::vector<std::uint32_t> list_instance_lock_ids(const std::string& folder, std::size_t max_ids) {
    std::vector<std::uint32_t> ids;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return ids;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (ids.size() >= max_ids) {
            break;
        }
        const char* name = entry->d_name;
        std::size_t digits = 0;
        std::uint64_t value = 0;
        while (name[digits] >= '0' && name[digits] <= '9' && digits < 10) {
            value = value * 10 + static_cast<std::uint64_t>(name[digits] - '0');
            ++digits;
        }
        if (digits == 0 || std::strcmp(name + digits, ".lock") != 0 || value == 0 ||
            value > 0xFFFFFFFFu) {
            continue;
        }
        ids.push_back(static_cast<std::uint32_t>(value));
    }
    ::closedir(dir);
    return ids;
}

bool remove_folder_files(const std::string& folder) {
    const int fd = open_retry(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        record_errno();
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        record_errno();
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) {
            continue;
        }
        if (::unlinkat(fd, name, 0) != 0) {
            record_errno();
        }
    }
    ::closedir(dir);
    if (::rmdir(folder.c_str()) != 0) {
        record_errno();
        return false;
    }
    return true;
}

}  // namespace tarnix::platform
