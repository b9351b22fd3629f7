// A benchmark's own folder in the temporary folder, with a home inside it that the settings,
// recent lists and user folders go to instead of the user's.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarnix::bench {

inline std::string use_private_home(const char* name) {
    const std::string folder = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::create_directories(folder + "/home");
    setenv("HOME", (folder + "/home").c_str(), 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        unsetenv(variable);
    }
    return folder;
}

}  // namespace tarnix::bench
