// File reading shared by the media importers: signature probes and whole-file reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CQB_FilePath;

namespace tarnix::imaging::detail {

// Reads up to `count` bytes from the file's start; false for an empty path or a file that
// cannot be opened. `read` gets the number of bytes delivered.
bool read_file_start(const CQB_FilePath& path, std::uint8_t* out, std::size_t count,
                     std::size_t& read);
// The whole file; false for an empty path, a file that cannot be opened or read, or one larger
// than kMediaImportMaxFileBytes.
bool read_whole_file(const CQB_FilePath& path, std::vector<std::uint8_t>& bytes);

}  // namespace tarnix::imaging::detail
