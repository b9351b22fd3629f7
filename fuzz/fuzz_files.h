// The fuzz targets that read their input from a file: a private folder per run and the write.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tarnix::fuzz {

// "/tmp/tarnix-fuzz-NAME-XXXXXX" made once per run ("/tmp" when it cannot be made).
inline std::string make_work_folder(const char* name) {
    std::string pattern = std::string("/tmp/tarnix-fuzz-") + name + "-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string("/tmp");
}

inline bool write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    // An empty input may come without a buffer; fwrite must not be handed null.
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace tarnix::fuzz
