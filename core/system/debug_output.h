// DebugOutput: printf-style trace lines for the program's debug log.
#pragma once

#include <cstddef>

// Longest line kept, terminator included; a longer line is cut there.
inline constexpr std::size_t kDebugOutputMaxBytes = 65536;

// Formats one line (numbers in the C locale) and writes it, ended, to the debug log when the
// debug log is on; does nothing otherwise.
void DebugOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
