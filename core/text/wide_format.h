// The program's wide printf: "%s" takes a wide text whatever the C library says.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace tarnix::core {

// The first scratch buffer of a wide format, in units; it doubles until the result fits.
inline constexpr std::size_t kFormatFirstBuffer = 256;

// Formats into `out`. In the format "%s" and "%c" take wide arguments, "%hs"/"%S" and
// "%hc"/"%C" narrow ones, "%I64d" a 64-bit integer; numbers are written in the C locale.
// `scratch_units`, when given, receives the size of the buffer that held the result.
// False (and `out` empty) only when the result cannot be formatted at all.
bool vformat_wide(std::wstring& out, const wchar_t* format, va_list args,
                  std::size_t* scratch_units = nullptr);
bool format_wide(std::wstring& out, const wchar_t* format, ...);

// The format rewritten into the C library's wide printf conventions.
std::wstring translate_wide_format(const wchar_t* format);

}  // namespace tarnix::core
