// The last error of a file operation, kept process-wide (an errno value).
#pragma once

#include <cstdint>

namespace tarnix::platform {

// Never cleared on success: it names the last failure.
std::uint32_t last_file_error();
void set_last_file_error(std::uint32_t error);
// Stores the current errno.
void record_errno();

}  // namespace tarnix::platform
