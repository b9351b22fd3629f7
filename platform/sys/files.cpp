// File-system helpers over POSIX and std::filesystem.
#include "platform/sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Copies a file or a folder tree, then removes the source.
bool copy_then_remove(const std::string& from, const std::string& to, bool replace) {
    std::error_code ec;
    if (replace && path_exists(to) && !is_directory(to) && !delete_file(to)) {
        return false;
    }
    fs::copy(fs::path(from), fs::path(to),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        return fail_code(ec);
    }
    fs::remove_all(fs::path(from), ec);
    return ec ? fail_code(ec) : true;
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
    int rc;
    if (replace) {
        rc = ::rename(from.c_str(), to.c_str());
    } else {
        rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // The file system cannot rename atomically without replacing.
            if (path_exists(to)) {
                set_last_file_error(EEXIST);
                return false;
            }
            rc = ::rename(from.c_str(), to.c_str());
        }
    }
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
