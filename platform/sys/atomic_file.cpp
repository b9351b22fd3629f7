// replace_file_atomically: mkstemp, write, fsync, rename, fsync of the folder.
#include "platform/sys/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/sys/files.h"
#include "platform/sys/last_error.h"

namespace tarnix::platform {
namespace {

// The file a save to `path` must replace: a symbolic link is followed (hop by hop, a relative
// target read from the link's folder) so that the link stays and its target gets the new bytes.
// A link to nothing names the file to create; a loop of links fails (ELOOP) like the kernel's.
bool replacement_target(const std::string& path, std::string& target) {
    constexpr int kMaxHops = 40;
    std::string current = path;
    for (int hop = 0; hop <= kMaxHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = current;
            return true;
        }
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) {
            break;
        }
        const std::string next(buffer.data(), static_cast<std::size_t>(n));
        current = next.front() == '/' ? next : parent_folder_of(current) + "/" + next;
    }
    set_last_file_error(ELOOP);
    return false;
}

// A new hidden file beside `path` ("." + name + random letters), its name into `temp`; -1 (the
// error recorded) when none can be made.
int make_temp_beside(const std::string& path, std::vector<char>& temp) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string pattern = parent_folder_of(path) + "/." + name + ".XXXXXX";
    temp.assign(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        record_errno();
    }
    return fd;
}

// The permissions a replacement keeps: those of the regular file it replaces, else the default.
mode_t mode_for(const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        return old.st_mode & 07777;
    }
    return kFileMode;
}

// A new temp file beside the file a save to `given` replaces (that file's name into `path`);
// -1, the error set, for a folder's name, a loop of links or a folder that refuses it.
int open_replacement(const std::string& given, std::string& path, std::vector<char>& temp) {
    if (given.empty() || given.back() == '/') {
        set_last_file_error(EINVAL);
        return -1;
    }
    if (!replacement_target(given, path)) {
        return -1;
    }
    return make_temp_beside(path, temp);
}

// Puts a written temp file in place of `path` when `ok` (else `saved` is the failure), then
// syncs the folder so the new name survives a crash; a failed step removes the temp file.
bool finish_replacement(const char* temp, const std::string& path, bool ok, int saved) {
    if (ok && ::rename(temp, path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp);
        set_last_file_error(static_cast<std::uint32_t>(saved));
        return false;
    }
    if (const int dir_fd = ::open(parent_folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    return true;
}

}  // namespace

bool replace_file_atomically(const std::string& given, const void* bytes, std::size_t size) {
    if (bytes == nullptr && size != 0) {
        set_last_file_error(EINVAL);
        return false;
    }
    std::string path;
    std::vector<char> temp;
    const int fd = open_replacement(given, path, temp);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, mode_for(path)) == 0 &&
              write_all(fd, bytes, size) && ::fsync(fd) == 0;
    int saved = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    return finish_replacement(temp.data(), path, ok, saved);
}

bool write_new_file(const std::string& path, const void* bytes, std::size_t size) {
    if (path.empty() || (bytes == nullptr && size != 0)) {
        set_last_file_error(EINVAL);
        return false;
    }
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode) || ::unlink(path.c_str()) != 0) {
            set_last_file_error(S_ISDIR(existing.st_mode) ? EISDIR : errno);
            return false;
        }
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        record_errno();
        return false;
    }
    bool ok = write_all(fd, bytes, size);
    int saved = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        set_last_file_error(static_cast<std::uint32_t>(saved));
    }
    return ok;
}

bool begin_file_replacement(const std::string& given, std::string& temp_path) {
    temp_path.clear();
    std::string path;
    std::vector<char> temp;
    const int fd = open_replacement(given, path, temp);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fchmod(fd, mode_for(path)) == 0;
    const int saved = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(temp.data());
        set_last_file_error(static_cast<std::uint32_t>(saved));
        return false;
    }
    temp_path.assign(temp.data());
    return true;
}

namespace {
FileReplacementHook g_replacement_hook = nullptr;
}  // namespace

void set_file_replacement_hook(FileReplacementHook hook) {
    g_replacement_hook = hook;
}

bool commit_file_replacement(const std::string& temp_path, const std::string& given) {
    if (temp_path.empty() || given.empty()) {
        set_last_file_error(EINVAL);
        return false;
    }
    std::string path;
    if (!replacement_target(given, path)) {
        ::unlink(temp_path.c_str());
        return false;
    }
    bool ok = false;
    int saved = 0;
    const int fd = ::open(temp_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        ok = ::fsync(fd) == 0;
        saved = errno;
        ::close(fd);
    } else {
        saved = errno;
    }
    if (ok && g_replacement_hook != nullptr && !g_replacement_hook(temp_path, path)) {
        ok = false;
        saved = EIO;
    }
    return finish_replacement(temp_path.c_str(), path, ok, saved);
}

void discard_file_replacement(const std::string& temp_path) {
    if (!temp_path.empty()) {
        ::unlink(temp_path.c_str());
    }
}

}  // namespace tarnix::platform
