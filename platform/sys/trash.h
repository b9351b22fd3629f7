// Deleting to the desktop trash (the freedesktop.org trash folders), the recycle bin here.
#pragma once

#include <string>

namespace tarnix::platform {

// The home trash folder: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
std::string home_trash_folder();

// Moves a file or folder into the trash with its ".trashinfo" record so the desktop can restore
// it. Uses `home_trash` (empty: home_trash_folder()), or the volume's ".Trash-<uid>" folder when
// the item lives on another file system. False, with the item in place, when it cannot be moved.
bool move_to_trash(const std::string& path, const std::string& home_trash = {});

}  // namespace tarnix::platform
