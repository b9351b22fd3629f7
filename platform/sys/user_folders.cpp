// The XDG folders, the home and the program folder.
#include "platform/sys/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/sys/files.h"
#include "platform/sys/last_error.h"

namespace tarnix::platform {

namespace {

std::mutex g_program_mutex;
std::string g_program_folder;

// The value of `KEY="..."` on one line of user-dirs.dirs, with "$HOME" expanded.
bool parse_user_dir_line(const std::string& line, const std::string& key, const std::string& home,
                         std::string& out) {
    std::size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string::npos || line.compare(pos, key.size(), key) != 0) {
        return false;
    }
    pos += key.size();
    if (pos + 1 >= line.size() || line[pos] != '=' || line[pos + 1] != '"') {
        return false;
    }
    const std::size_t end = line.find('"', pos + 2);
    if (end == std::string::npos) {
        return false;
    }
    std::string value = line.substr(pos + 2, end - pos - 2);
    if (value.compare(0, 5, "$HOME") == 0) {
        value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return {};
}

std::string xdg_base_folder(XdgBase base) {
    const char* variable = base == XdgBase::kConfig ? "XDG_CONFIG_HOME"
                           : base == XdgBase::kData ? "XDG_DATA_HOME"
                                                    : "XDG_CACHE_HOME";
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const std::string home = home_folder();
    if (home.empty()) {
        return {};
    }
    return home + (base == XdgBase::kConfig ? "/.config"
                   : base == XdgBase::kData ? "/.local/share"
                                            : "/.cache");
}

std::string xdg_user_folder(const char* name) {
    const std::string config = xdg_base_folder(XdgBase::kConfig);
    const std::string home = home_folder();
    std::vector<std::uint8_t> bytes;
    if (config.empty() || !read_file(config + "/user-dirs.dirs", bytes, 64 * 1024)) {
        return {};
    }
    const std::string text(bytes.begin(), bytes.end());
    const std::string key = std::string("XDG_") + name + "_DIR";
    std::string found;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string value;
        if (parse_user_dir_line(text.substr(start, end - start), key, home, value)) {
            found = value;
        }
        start = end + 1;
    }
    while (found.size() > 1 && found.back() == '/') {
        found.pop_back();
    }
    return found == home ? std::string() : found;
}

std::string program_folder() {
    {
        std::lock_guard lock(g_program_mutex);
        if (!g_program_folder.empty()) {
            return g_program_folder;
        }
    }
    std::string target;
    if (!read_symlink("/proc/self/exe", target)) {
        return {};
    }
    const std::size_t slash = target.find_last_of('/');
    return slash == std::string::npos ? std::string() : target.substr(0, slash == 0 ? 1 : slash);
}

std::string program_file() {
    std::string target;
    return read_symlink("/proc/self/exe", target) ? target : std::string();
}

void set_program_folder(const std::string& folder) {
    std::lock_guard lock(g_program_mutex);
    g_program_folder = folder;
}

bool ensure_private_folder(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        set_last_file_error(EINVAL);
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            record_errno();
            return false;
        }
        const std::size_t slash = path.find_last_of('/');
        const std::string parent = path.substr(0, slash);
        if (!parent.empty() && !is_directory(parent) && !ensure_private_folder(parent)) {
            return false;
        }
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            record_errno();
            return false;
        }
        if (::lstat(path.c_str(), &st) != 0) {
            record_errno();
            return false;
        }
    }
    if (!S_ISDIR(st.st_mode)) {
        set_last_file_error(ENOTDIR);
        return false;
    }
    if (st.st_uid != ::getuid()) {
        set_last_file_error(EPERM);
        return false;
    }
    if ((st.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        record_errno();
        return false;
    }
    return true;
}

bool make_folders(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        set_last_file_error(EINVAL);
        return false;
    }
    if (is_directory(path)) {
        return true;
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash > 0 && !make_folders(path.substr(0, slash))) {
        return false;
    }
    return make_directory(path, kPrivateFolderMode) || is_directory(path);
}

}  // namespace tarnix::platform
