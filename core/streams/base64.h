// CQB_Base64Buffer (Base64 of binary data inside XML and sealed texts) and the Ascii85 decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Each operation replaces the contents with its result: the Base64 characters after encoding,
// the bytes after decoding.
class CQB_Base64Buffer {
public:
    // RFC 4648 alphabet, "=" padding, no line breaks.
    bool Encode(const void* data, std::size_t length);
    // Characters outside the alphabet (line breaks, spaces, stray punctuation) are skipped; a
    // "=" ends the data. A final incomplete group gives the bytes its characters complete.
    bool Decode(const char* text, std::size_t length);
    // The same for a zero-terminated wide text.
    bool DecodeWide(const wchar_t* text);

    const std::uint8_t* Data() const { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    template <typename Char>
    void decode(const Char* text, std::size_t length);

    std::vector<std::uint8_t> bytes_;
};

// Error codes of Ascii85Decode.
inline constexpr int kAscii85TooLong = -254;
inline constexpr int kAscii85NoRoom = -255;
inline constexpr int kAscii85BadChar = -253;
inline constexpr int kAscii85Overflow = -252;

// Adobe ASCII85 without its "<~" and "~>" markers; answers the bytes written or an error code.
int Ascii85Decode(const char* text, std::size_t text_length, std::uint8_t* out,
                  std::size_t out_capacity);
