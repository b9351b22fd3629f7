// Base64 encoding and decoding, and the Ascii85 decoder of PostScript filters.
#include "core/streams/base64.h"

#include <array>
#include <cwchar>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> make_table() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) {
        v = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kTable = make_table();

}  // namespace

bool CQB_Base64Buffer::Encode(const void* data, std::size_t length) {
    bytes_.clear();
    if (data == nullptr || length == 0) {
        return true;
    }
    bytes_.reserve((length + 2) / 3 * 4);
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        bytes_.push_back(kAlphabet[v >> 18]);
        bytes_.push_back(kAlphabet[(v >> 12) & 63]);
        bytes_.push_back(kAlphabet[(v >> 6) & 63]);
        bytes_.push_back(kAlphabet[v & 63]);
    }
    if (length - i == 1) {
        bytes_.push_back(kAlphabet[in[i] >> 2]);
        bytes_.push_back(kAlphabet[(in[i] & 3) << 4]);
        bytes_.push_back('=');
        bytes_.push_back('=');
    } else if (length - i == 2) {
        bytes_.push_back(kAlphabet[in[i] >> 2]);
        bytes_.push_back(kAlphabet[((in[i] & 3) << 4) | (in[i + 1] >> 4)]);
        bytes_.push_back(kAlphabet[(in[i + 1] & 15) << 2]);
        bytes_.push_back('=');
    }
    return true;
}

template <typename Char>
void CQB_Base64Buffer::decode(const Char* text, std::size_t length) {
    bytes_.clear();
    if (text == nullptr) {
        return;
    }
    bytes_.reserve(length / 4 * 3 + 3);
    std::uint32_t group = 0;
    int count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        if (c == '=') {
            break;
        }
        const int v = c < 256 ? kTable[c] : -1;
        if (v < 0) {
            continue;
        }
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            bytes_.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes_.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes_.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // A group of two or three characters completes one or two bytes; a lone one completes none.
    if (count == 2) {
        bytes_.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (count == 3) {
        bytes_.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes_.push_back(static_cast<std::uint8_t>(group >> 2));
    }
}

bool CQB_Base64Buffer::Decode(const char* text, std::size_t length) {
    decode(text, length);
    return true;
}

bool CQB_Base64Buffer::DecodeWide(const wchar_t* text) {
    decode(text, text == nullptr ? 0 : std::wcslen(text));
    return true;
}

int Ascii85Decode(const char* text, std::size_t text_length, std::uint8_t* out,
                  std::size_t out_capacity) {
    if (text_length > 0xFFFFFF) {
        return kAscii85TooLong;
    }
    if (out == nullptr && text_length > 0) {
        return kAscii85NoRoom;
    }
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < text_length) {
        // A "z" gives four bytes from one character, so the room is checked group by group.
        if (out_capacity - written < 4) {
            const std::size_t k = text_length - i < 5 ? text_length - i : 5;
            if (text[i] == 'z' || k == 5 || out_capacity - written < k - 1) {
                return kAscii85NoRoom;
            }
        }
        if (text[i] == 'z') {
            for (int k = 0; k < 4; ++k) {
                out[written++] = 0;
            }
            ++i;
            continue;
        }
        const std::size_t k = text_length - i < 5 ? text_length - i : 5;
        std::uint64_t digits[5] = {84, 84, 84, 84, 84};
        for (std::size_t j = 0; j < k; ++j) {
            const auto c = static_cast<unsigned char>(text[i + j]);
            if (c < '!' || c > 'u') {
                return kAscii85BadChar;
            }
            digits[j] = c - 33u;
        }
        if (k == 1) {
            // A lone final character completes no byte.
            return kAscii85BadChar;
        }
        const std::uint64_t head =
            digits[0] * 85 * 85 * 85 + digits[1] * 85 * 85 + digits[2] * 85 + digits[3];
        const std::uint64_t total = head * 85 + digits[4];
        if (head > 0x03030303u || total > 0xFFFFFFFFu) {
            return kAscii85Overflow;
        }
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(total >> 24), static_cast<std::uint8_t>(total >> 16),
            static_cast<std::uint8_t>(total >> 8), static_cast<std::uint8_t>(total)};
        const std::size_t produced = k == 5 ? 4 : k - 1;
        for (std::size_t j = 0; j < produced; ++j) {
            out[written++] = bytes[j];
        }
        i += k;
    }
    return static_cast<int>(written);
}
