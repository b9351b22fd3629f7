// The capped file read shared by the catalogue's XML readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/files/file_path.h"

namespace tarnix::cutting::detail {

// The file's bytes, at most `cap` of them, handed to `read(bytes, size)`; false when the file
// cannot be read.
template <class Read>
bool read_file_capped(const CQB_FilePath& path, std::uint32_t cap, Read read) {
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size, cap);
    if (!bytes) {
        return false;
    }
    return read(bytes.get(), static_cast<std::size_t>(size));
}

}  // namespace tarnix::cutting::detail
