// freedesktop.org trash: files/ holds the items, info/ a ".trashinfo" record for each.
#include "platform/sys/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/sys/files.h"
#include "platform/sys/last_error.h"

namespace tarnix::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxNameTries = 10000;

std::string percent_encode(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool ensure_folder(const std::string& path) {
    return is_directory(path) || make_directory(path, kPrivateFolderMode);
}

std::string deletion_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Reserves a name in `trash` by creating its info record exclusively, then moves the item.
bool trash_into(const std::string& item, const std::string& trash) {
    const std::string files = trash + "/files";
    const std::string info = trash + "/info";
    if (!ensure_folder(trash) || !ensure_folder(files) || !ensure_folder(info)) {
        return false;
    }
    const std::string base = fs::path(item).filename().string();
    const std::string record =
        "[Trash Info]\nPath=" + percent_encode(item) + "\nDeletionDate=" + deletion_date() + "\n";
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const std::string info_path = info + "/" + name + ".trashinfo";
        const int fd = ::open(info_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            record_errno();
            return false;
        }
        const bool written = write_all(fd, record.data(), record.size());
        ::close(fd);
        if (written && !path_exists(files + "/" + name) &&
            move_path(item, files + "/" + name, false, false)) {
            return true;
        }
        const std::uint32_t error = last_file_error();
        ::unlink(info_path.c_str());
        if (!written || error != EEXIST) {
            return false;
        }
    }
    set_last_file_error(EEXIST);
    return false;
}

// The top folder of the file system that holds `path`.
std::string mount_top(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        return {};
    }
    fs::path top(path);
    while (top.has_parent_path() && top.parent_path() != top) {
        struct stat parent;
        if (::stat(top.parent_path().c_str(), &parent) != 0 || parent.st_dev != st.st_dev) {
            break;
        }
        top = top.parent_path();
    }
    return top.string();
}

}  // namespace

std::string home_trash_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return std::string(data) + "/Trash";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/Trash";
}

bool move_to_trash(const std::string& path, const std::string& home_trash) {
    if (path.empty() || !path_exists(path)) {
        set_last_file_error(ENOENT);
        return false;
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec).lexically_normal();
    if (ec) {
        set_last_file_error(static_cast<std::uint32_t>(ec.value()));
        return false;
    }
    if (!absolute.has_filename()) {
        absolute = absolute.parent_path();
    }
    const std::string item = absolute.string();
    const std::string trash = home_trash.empty() ? home_trash_folder() : home_trash;
    if (trash_into(item, trash)) {
        return true;
    }
    if (last_file_error() != EXDEV) {
        return false;
    }
    const std::string top = mount_top(item);
    if (top.empty() || top == "/") {
        return false;
    }
    return trash_into(item, top + "/.Trash-" + std::to_string(::getuid()));
}

}  // namespace tarnix::platform
