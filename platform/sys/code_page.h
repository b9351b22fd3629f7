// Conversions between wide text and the byte encodings that files and peers use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnix::platform {

// The "ANSI" code page of Windows-made files.
inline constexpr const char* kAnsiCodePage = "CP1252";
inline constexpr const char* kUtf8CodePage = "UTF-8";

// Byte text in `code_page` to wide text. Strict for UTF-8: a malformed sequence fails, unless
// `replace_invalid` turns each byte that does not convert (and a sequence cut off at the end)
// into U+FFFD. For CP1252 the five bytes the code page leaves unassigned map to the code points
// of the same value, as Windows does, so every byte string converts.
bool bytes_to_wide(const char* code_page, std::string_view bytes, std::wstring& out,
                   bool replace_invalid = false);

// Wide text to bytes in `code_page`. With `replace_unmappable` a character the code page cannot
// hold becomes '?'; without it the conversion fails. UTF-8 fails on lone surrogates and values
// above U+10FFFF.
bool wide_to_bytes(const char* code_page, std::wstring_view wide, std::string& out,
                   bool replace_unmappable);

// Shorthands for the two code pages the program uses.
bool utf8_to_wide(std::string_view bytes, std::wstring& out);
bool wide_to_utf8(std::wstring_view wide, std::string& out);
// The same as values, for text that is known to convert or may read empty when it does not.
std::wstring utf8_to_wide(std::string_view bytes);
std::string wide_to_utf8(std::wstring_view wide);
std::wstring ansi_to_wide(std::string_view bytes);
std::string wide_to_ansi(std::wstring_view wide);
// UTF-8 when the bytes are, else the ANSI code page: names and system texts of unknown encoding
// stay readable rather than vanishing.
std::wstring utf8_or_ansi_to_wide(std::string_view bytes);

// One code point appended as UTF-8, unchecked: surrogates encode as three bytes, and the caller
// keeps the value at or below U+10FFFF.
void append_utf8(std::uint32_t code_point, std::string& out);

}  // namespace tarnix::platform
