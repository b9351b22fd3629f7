// Showing a file in the user's file manager, its folder open and the file selected.
#pragma once

#include <functional>
#include <string>

namespace tarnix::platform {

// Opens the file manager on the file's folder with the file selected, without waiting for it:
// the desktop's file manager service over the session bus, else the folder through xdg-open.
// False when neither could be started.
bool show_file_in_folder(const std::string& path);

// Replaces what show_file_in_folder does (tests); an empty one restores the desktop's.
using FileShower = std::function<bool(const std::string& path)>;
void set_file_shower(FileShower shower);

// The desktop's way, synchronous: the bus call (answer awaited up to `timeout_ms`), else the
// folder through xdg-open. What show_file_in_folder runs on its own thread.
bool show_file_with_desktop(const std::string& path, int timeout_ms);

}  // namespace tarnix::platform
