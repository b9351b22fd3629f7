// A serial line's writes and reads with the counts of the device interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/serial/serial_line.h"

namespace tarnix::cutting::detail {

// The count is what the line took or gave, also when it failed part way; it never exceeds the
// 32-bit length asked for.
inline bool write_line(tarnix::platform::SerialLine& line, const void* bytes, std::uint32_t length,
                       std::uint32_t& written) {
    std::size_t done = 0;
    const bool ok = line.write(bytes, length, done);
    written = static_cast<std::uint32_t>(done);
    return ok;
}

inline bool read_line(tarnix::platform::SerialLine& line, void* buffer, std::uint32_t capacity,
                      std::uint32_t& read) {
    std::size_t done = 0;
    const bool ok = line.read(buffer, capacity, done);
    read = static_cast<std::uint32_t>(done);
    return ok;
}

}  // namespace tarnix::cutting::detail
