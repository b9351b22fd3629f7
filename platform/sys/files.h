// File-system helpers over POSIX for UTF-8 paths; each failure records the last file error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnix::platform {

inline constexpr unsigned kFileMode = 0644;
inline constexpr unsigned kFolderMode = 0755;
inline constexpr unsigned kPrivateFolderMode = 0700;

// Something (a file, folder or link, even a dangling one) is there.
// The folder part of a path: "." for a bare name, "/" for a file at the root.
std::string parent_folder_of(const std::string& path);

bool path_exists(const std::string& path);
// Follows links.
bool is_directory(const std::string& path);
bool is_regular_file(const std::string& path);
bool is_symlink(const std::string& path);
// The last modification time of a regular file, in nanoseconds since 1970; false when none.
bool file_modified_time(const std::string& path, std::int64_t& nanoseconds);

// Creates a new empty file; fails when anything exists at the path (links are not followed).
bool create_file_exclusive(const std::string& path, unsigned mode = kFileMode);
// Removes a file or link (never a folder).
bool delete_file(const std::string& path);
bool make_directory(const std::string& path, unsigned mode = kFolderMode);
bool remove_directory(const std::string& path);
// The names in a folder in the file system's order, without "." and "..".
bool list_directory(const std::string& path, std::vector<std::string>& names);

// Renames `from` to `to`. Without `replace` an existing target makes it fail (atomically where
// the file system allows). With `allow_copy` a move across file systems copies and then deletes.
bool move_path(const std::string& from, const std::string& to, bool replace, bool allow_copy);
// Moves `from` (no replacing, copying across file systems) to a new hidden name in the folder
// of `near`, answered in `placed`; a rename there then puts it in place within one file system.
bool move_beside(const std::string& from, const std::string& near, std::string& placed);
// Copies a regular file; without `overwrite` an existing target makes it fail.
bool copy_file(const std::string& from, const std::string& to, bool overwrite);

// Reads a whole regular file of at most `max_bytes`.
bool read_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t max_bytes);

bool read_symlink(const std::string& link, std::string& target);
// The absolute path with every link, "." and ".." resolved; empty when it does not resolve.
std::string real_path(const std::string& path);
bool create_symlink(const std::string& target, const std::string& link);

// Writes every byte to the open descriptor, again after an interrupted call; a failure leaves
// errno telling why (EIO for a write that moved nothing) and records no file error.
bool write_all(int fd, const void* data, std::size_t size);

}  // namespace tarnix::platform
