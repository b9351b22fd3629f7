// Run-time loading of shared libraries, and the one folder cutter plug-in libraries may come from.
#pragma once

#include <string>

namespace tarnix::platform {

// One loaded shared library; unloaded when destroyed.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    ~DynamicLibrary() { unload(); }

    // Loads by full path only (a bare name would search the system's library path).
    bool load(const std::string& path);
    void unload();
    bool loaded() const { return handle_ != nullptr; }
    // Null when the library does not export the name.
    void* symbol(const char* name) const;
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

// The installed plug-in folder: "../lib/tarnix2/cutplugins" from the program's folder, unless
// tests set another one (an empty text returns to the installed one).
std::string cut_plugin_folder();
void set_cut_plugin_folder(const std::string& folder);

// The file a definition's library name stands for inside `folder`: a bare file name (no
// separator, no "..", not empty), ".dll" read as ".so", which after resolving links lies inside
// the folder, is a regular file and is writable by neither group nor others (nor is the
// folder). `resolved` is the path without links resolved. False for anything else.
bool resolve_plugin_library(const std::string& folder, const std::string& name,
                            std::string& resolved);
// The same checks on a full path, which must lie inside `folder` after resolving links; the
// folder must be root's or the program user's and writable by neither group nor others.
// `checked` gets the resolved path the checks were made on: load that one, not `path`.
bool is_trusted_plugin_library(const std::string& folder, const std::string& path,
                               std::string* checked = nullptr);

}  // namespace tarnix::platform
