// Texts by id: the loaded language pack first, then the table built into the program.
#pragma once

#include <cstddef>
#include <string>

namespace tarnix::core {

// The most characters a string-table text yields.
inline constexpr std::size_t kStringTableMaxChars = 255;
// Largest language pack read, in bytes.
inline constexpr std::size_t kLanguagePackMaxBytes = 8u << 20;

// The text with `id`, cut to kStringTableMaxChars; false when no table has it.
bool load_string(unsigned int id, std::wstring& out);

// Loads a language pack (a file in the string-table format) in place of the current one.
// A translated text whose printf conversions differ from the built-in text's is ignored, so a
// faulty pack cannot mismatch the arguments of a format. False (and the previous pack kept)
// when the file cannot be read or is malformed. Called on the UI thread.
bool load_language_pack(const std::string& path_utf8, std::string* error = nullptr);
void unload_language_pack();
bool language_pack_loaded();

// The printf conversions of a text in order ("%-5.2f %s" gives "fs"); used to match
// translated formats with their originals.
std::string format_conversions(const std::wstring& text);

}  // namespace tarnix::core
