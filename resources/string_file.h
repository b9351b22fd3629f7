// Reader of string-table files: one "id<TAB>text" per line, UTF-8.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tarnix::resources {

// Largest id a string table holds (ids are 16-bit).
inline constexpr unsigned int kStringIdMax = 65535;
// Longest line a string-table file may hold, in bytes.
inline constexpr std::size_t kStringLineMax = 4096;

// Parses a whole file. Blank lines and lines starting with '#' are skipped; a text may hold the
// escapes "\n", "\t" and "\\". Calls `entry` with the id and the unescaped UTF-8 text of each
// line. On the first bad line returns false with `error` naming the line; nothing after it is
// reported.
bool parse_string_file(std::string_view contents,
                       const std::function<void(unsigned int, const std::string&)>& entry,
                       std::string& error);

}  // namespace tarnix::resources
