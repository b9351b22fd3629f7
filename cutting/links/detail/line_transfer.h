// A serial line's writes and reads with the counts of the device interface.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/serial/serial_line.h"

namespace tarnix::cutting::detail {

// The count is what the line took or gave, also when it failed part way; it never exceeds the
// 32-bit length asked for.
// `stop` is the run's cancel flag (null: none), seen between the line's bounded waits.
inline bool write_line(tarnix::platform::SerialLine& line, const std::atomic<bool>* stop,
                       const void* bytes, std::uint32_t length, std::uint32_t& written) {
    line.set_stop_flag(stop);
    std::size_t done = 0;
    const bool ok = line.write(bytes, length, done);
    written = static_cast<std::uint32_t>(done);
    return ok;
}

inline bool read_line(tarnix::platform::SerialLine& line, const std::atomic<bool>* stop,
                      void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    line.set_stop_flag(stop);
    std::size_t done = 0;
    const bool ok = line.read(buffer, capacity, done);
    read = static_cast<std::uint32_t>(done);
    return ok;
}

}  // namespace tarnix::cutting::detail
