// Texts by id: the loaded language pack first, then the table built into the program.
#pragma once

#include <cstddef>
#include <string>

namespace tarnix::core {

// The most characters a string-table text yields.
inline constexpr std::size_t kStringTableMaxChars = 255;

// The text with `id`, cut to kStringTableMaxChars; false when no table has it.
bool load_string(unsigned int id, std::wstring& out);

}  // namespace tarnix::core
