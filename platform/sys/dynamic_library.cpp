// Shared libraries through dlopen; the checks that keep plug-in code to the installed folder.
#include "platform/sys/dynamic_library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#include "platform/sys/files.h"
#include "platform/sys/user_folders.h"

namespace tarnix::platform {
namespace {

std::mutex g_folder_mutex;
std::string g_plugin_folder;

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool DynamicLibrary::load(const std::string& path) {
    unload();
    error_.clear();
    if (path.empty() || path[0] != '/') {
        error_ = "not a full path";
        return false;
    }
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = ::dlerror();
        error_ = why != nullptr ? why : "cannot load";
        return false;
    }
    return true;
}

void DynamicLibrary::unload() {
    if (handle_ != nullptr) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
}

void* DynamicLibrary::symbol(const char* name) const {
    if (handle_ == nullptr || name == nullptr) {
        return nullptr;
    }
    return ::dlsym(handle_, name);
}

std::string cut_plugin_folder() {
    {
        std::lock_guard lock(g_folder_mutex);
        if (!g_plugin_folder.empty()) {
            return g_plugin_folder;
        }
    }
    const std::string program = program_folder();
    return program.empty() ? std::string() : program + "/../lib/tarnix2/cutplugins";
}

void set_cut_plugin_folder(const std::string& folder) {
    std::lock_guard lock(g_folder_mutex);
    g_plugin_folder = folder;
}

bool is_trusted_plugin_library(const std::string& folder, const std::string& path,
                               std::string* checked) {
    if (folder.empty()) {
        return false;
    }
    const std::string real_folder = real_path(folder);
    const std::string real_file = real_path(path);
    if (real_folder.empty() || real_file.empty()) {
        return false;
    }
    const std::string prefix = real_folder == "/" ? real_folder : real_folder + "/";
    if (real_file.size() <= prefix.size() || real_file.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    // Code that others could replace must not run in the program: neither the file nor the
    // folder that holds it may be writable by them, and the folder is root's or ours.
    struct stat dir {};
    if (::stat(real_folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode) ||
        (dir.st_mode & (S_IWGRP | S_IWOTH)) != 0 ||
        (dir.st_uid != 0 && dir.st_uid != ::geteuid())) {
        return false;
    }
    struct stat st {};
    if (::stat(real_file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return false;
    }
    if (checked != nullptr) {
        *checked = real_file;
    }
    return true;
}

bool resolve_plugin_library(const std::string& folder, const std::string& name,
                            std::string& resolved) {
    resolved.clear();
    if (folder.empty() || name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
        return false;
    }
    std::string file = name;
    if (ends_with(file, ".dll") || ends_with(file, ".DLL")) {
        file.replace(file.size() - 4, 4, ".so");
    }
    const std::string path = folder + "/" + file;
    if (!is_trusted_plugin_library(folder, path)) {
        return false;
    }
    resolved = path;
    return true;
}

}  // namespace tarnix::platform
