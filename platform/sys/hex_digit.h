// One hexadecimal digit's value, for the readers of percent escapes and hexadecimal text.
#pragma once

namespace tarnix::platform {

// 0..15 for '0'..'9', 'a'..'f' and 'A'..'F'; -1 for any other character.
template <typename Char>
constexpr int hex_digit_value(Char c) {
    if (c >= Char('0') && c <= Char('9')) {
        return static_cast<int>(c - Char('0'));
    }
    if (c >= Char('a') && c <= Char('f')) {
        return static_cast<int>(c - Char('a')) + 10;
    }
    if (c >= Char('A') && c <= Char('F')) {
        return static_cast<int>(c - Char('A')) + 10;
    }
    return -1;
}

}  // namespace tarnix::platform
