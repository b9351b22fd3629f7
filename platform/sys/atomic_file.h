// Whole-file replacement that never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <string>

namespace tarnix::platform {

// Writes `bytes` under a temporary name made with mkstemp in the destination's folder, flushes
// it, renames it over `path` and flushes the folder. When `path` is a symbolic link its target is
// replaced (in the target's folder) and the link stays. The new file takes the old file's mode, or
// 0644 for a new file. On any failure the temporary file is removed, `path` is as it was, the
// errno is recorded and the answer is false.
bool replace_file_atomically(const std::string& path, const void* bytes, std::size_t size);

// Creates `path` afresh with `bytes` (mode 0644), replacing a file or link of that name and
// never following a link; a folder of that name makes it fail.
bool write_new_file(const std::string& path, const void* bytes, std::size_t size);

// The same replacement for a file written piece by piece: makes an empty temporary file with
// mkstemp in the destination's folder (the old file's mode, or 0644) and answers its name.
bool begin_file_replacement(const std::string& path, std::string& temp_path);
// Flushes the finished temporary file to disk, renames it over `path` and flushes the folder;
// on failure the temporary file is removed and `path` is as it was.
bool commit_file_replacement(const std::string& temp_path, const std::string& path);
// Removes the temporary file of a replacement given up.
void discard_file_replacement(const std::string& temp_path);

// Test hook, called by every commit with the finished temporary file just before the rename;
// answering false fails the commit there, as a process ended at that point would leave it.
using FileReplacementHook = bool (*)(const std::string& temp_path, const std::string& path);
void set_file_replacement_hook(FileReplacementHook hook);

}  // namespace tarnix::platform
