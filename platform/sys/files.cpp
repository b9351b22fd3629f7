// File-system helpers over POSIX and std::filesystem.
#include "platform/sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/sys/last_error.h"

namespace tarnix::platform {
namespace {

namespace fs = std::filesystem;

bool fail_errno() {
    record_errno();
    return false;
}

bool fail_code(const std::error_code& ec) {
    set_last_file_error(static_cast<std::uint32_t>(ec.value()));
    return false;
}

std::string files_folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside `path` that nothing held when it was chosen.
std::string fresh_name_beside(const std::string& path) {
    // Downloads are filed from a worker thread.
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string candidate;
    do {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%d.%u.%x", static_cast<int>(::getpid()), ++counter,
                      static_cast<unsigned>(
                          std::chrono::steady_clock::now().time_since_epoch().count()));
        candidate = files_folder_of(path) + "/." + name + suffix;
    } while (path_exists(candidate));
    return candidate;
}

// Renames without replacing: atomically where the file system allows, else after a check.
int rename_no_replace(const std::string& from, const std::string& to) {
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        if (path_exists(to)) {
            errno = EEXIST;
            return -1;
        }
        rc = ::rename(from.c_str(), to.c_str());
    }
    return rc;
}

bool sync_path(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Flushes every regular file of a copied tree (or the one copied file) and its folders.
bool sync_tree(const std::string& top) {
    std::error_code ec;
    if (!is_directory(top) || is_symlink(top)) {
        return is_symlink(top) || sync_path(top, O_RDONLY);
    }
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string item = it->path().string();
        if (it->is_symlink(ec)) {
            continue;
        }
        if (!sync_path(item, it->is_directory(ec) ? O_RDONLY | O_DIRECTORY : O_RDONLY)) {
            return false;
        }
    }
    return !ec && sync_path(top, O_RDONLY | O_DIRECTORY);
}

// A move across file systems: the copy is made under a hidden name in the target's folder,
// flushed, and only then renamed into place and the source removed, so no half-copied file
// ever stands at the target and a failure leaves the source as it was.
bool copy_then_remove(const std::string& from, const std::string& to, bool replace) {
    const std::string temp = fresh_name_beside(to);
    // A file or link goes all at once; a tree may be half removed and then stays where it is.
    const bool single = is_symlink(from) || !is_directory(from);
    std::error_code ec;
    fs::copy(fs::path(from), fs::path(temp),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec || !sync_tree(temp)) {
        const int why = ec ? ec.value() : errno;
        fs::remove_all(fs::path(temp), ec);
        set_last_file_error(static_cast<std::uint32_t>(why != 0 ? why : EIO));
        return false;
    }
    const int rc = replace ? ::rename(temp.c_str(), to.c_str()) : rename_no_replace(temp, to);
    if (rc != 0) {
        const int why = errno;
        fs::remove_all(fs::path(temp), ec);
        set_last_file_error(static_cast<std::uint32_t>(why));
        return false;
    }
    sync_path(files_folder_of(to), O_RDONLY | O_DIRECTORY);
    fs::remove_all(fs::path(from), ec);
    if (ec) {
        // Both copies stand; without a replaced target the move is undone so that the caller's
        // answer is true to what it finds.
        if (!replace && single) {
            std::error_code ignored;
            fs::remove(fs::path(to), ignored);
        }
        return fail_code(ec);
    }
    return true;
}

}  // namespace

bool path_exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool file_modified_time(const std::string& path, std::int64_t& nanoseconds) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    nanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool is_symlink(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool create_file_exclusive(const std::string& path, unsigned mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return fail_errno();
    }
    ::close(fd);
    return true;
}

bool delete_file(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? true : fail_errno();
}

bool make_directory(const std::string& path, unsigned mode) {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? true : fail_errno();
}

bool remove_directory(const std::string& path) {
    return ::rmdir(path.c_str()) == 0 ? true : fail_errno();
}

bool list_directory(const std::string& path, std::vector<std::string>& names) {
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return fail_errno();
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    const bool ok = errno == 0;
    if (!ok) {
        record_errno();
    }
    ::closedir(dir);
    return ok;
}

bool move_path(const std::string& from, const std::string& to, bool replace, bool allow_copy) {
    if (!path_exists(from)) {
        set_last_file_error(ENOENT);
        return false;
    }
    const int rc = replace ? ::rename(from.c_str(), to.c_str()) : rename_no_replace(from, to);
    if (rc == 0) {
        return true;
    }
    if (errno == EXDEV && allow_copy) {
        if (!replace && path_exists(to)) {
            set_last_file_error(EEXIST);
            return false;
        }
        return copy_then_remove(from, to, replace);
    }
    return fail_errno();
}

bool move_beside(const std::string& from, const std::string& near, std::string& placed) {
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const std::string candidate = fresh_name_beside(near);
        if (move_path(from, candidate, false, true)) {
            placed = candidate;
            return true;
        }
        if (last_file_error() != EEXIST) {
            return false;
        }
    }
    return false;
}

bool copy_file(const std::string& from, const std::string& to, bool overwrite) {
    if (!is_regular_file(from)) {
        set_last_file_error(is_directory(from) ? EISDIR : ENOENT);
        return false;
    }
    std::error_code ec;
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    if (!fs::copy_file(fs::path(from), fs::path(to), options, ec)) {
        return fail_code(ec ? ec : std::make_error_code(std::errc::file_exists));
    }
    return true;
}

bool read_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t max_bytes) {
    bytes.clear();
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return fail_errno();
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        set_last_file_error(EISDIR);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        ::close(fd);
        set_last_file_error(EFBIG);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            record_errno();
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) {
            break;  // the file shrank meanwhile
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return true;
}

std::string real_path(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::string out(resolved);
    std::free(resolved);
    return out;
}

bool read_symlink(const std::string& link, std::string& target) {
    std::error_code ec;
    const fs::path p = fs::read_symlink(fs::path(link), ec);
    if (ec) {
        return fail_code(ec);
    }
    target = p.string();
    return true;
}

bool create_symlink(const std::string& target, const std::string& link) {
    return ::symlink(target.c_str(), link.c_str()) == 0 ? true : fail_errno();
}

bool write_all(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tarnix::platform
