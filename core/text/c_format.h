// Narrow printf and number parsing in the C locale, for numbers in files, XML and settings.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace tarnix::core {

// printf into `out` with '.' as the decimal point whatever the user's locale; false (and `out`
// empty) when the format cannot be formatted.
bool vformat_c(std::string& out, const char* format, va_list args);
std::string format_c(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Spaces and tabs off both ends.
std::string_view trim_blanks(std::string_view text);

// The whole text (spaces around it allowed) as a number written in the C locale.
bool parse_c_double(std::string_view text, double& value);
bool parse_c_int(std::string_view text, long long& value);

}  // namespace tarnix::core
