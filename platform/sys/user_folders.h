// Where the user's folders are: XDG base and user folders, the home and the program's own folder.
#pragma once

#include <string>

namespace tarnix::platform {

// $HOME, else the password database's home; empty when neither is known.
std::string home_folder();

enum class XdgBase { kConfig, kData, kCache };
// $XDG_CONFIG_HOME, $XDG_DATA_HOME or $XDG_CACHE_HOME when absolute, else ~/.config,
// ~/.local/share or ~/.cache. Empty without a home.
std::string xdg_base_folder(XdgBase base);

// An XDG user folder ("DESKTOP", "DOCUMENTS") from $XDG_CONFIG_HOME/user-dirs.dirs; empty when the
// file does not name it or names the home itself.
std::string xdg_user_folder(const char* name);

// The folder of the running program file. Tests may set another one; an empty text returns to
// the real one.
std::string program_folder();
// The running program file's path (from /proc/self/exe); empty when it cannot be read.
std::string program_file();
void set_program_folder(const std::string& folder);

// Makes sure `path` is a folder of this user that nobody else can write: missing folders are
// created with mode 0700, an existing one must be a real folder (not a link) owned by this user,
// and group or other write access is taken away. False (last file error set) otherwise.
bool ensure_private_folder(const std::string& path);
// Creates the missing folders of `path` with mode 0700; existing ones are left as they are.
bool make_folders(const std::string& path);

}  // namespace tarnix::platform
