// Decimal offsets: the sum is formed on the digits, so nothing is lost to rounding twice.
#include "formats/legacy/v2/decimal_offset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/xml/xml_reader.h"

namespace tarnix::formats::legacy {

namespace {

// value = (negative ? -1 : 1) * digits / 10^scale; digits without leading zeros ("" is 0).
struct ScaledDecimal {
    bool negative = false;
    std::string digits;
    std::size_t scale = 0;
};

std::string strip_leading_zeros(std::string digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

int compare_magnitudes(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string add_magnitudes(const std::string& a, const std::string& b) {
    std::string out;
    int carry = 0;
    for (std::size_t k = 0; k < std::max(a.size(), b.size()) || carry != 0; ++k) {
        int sum = carry;
        if (k < a.size()) {
            sum += a[a.size() - 1 - k] - '0';
        }
        if (k < b.size()) {
            sum += b[b.size() - 1 - k] - '0';
        }
        out.push_back(static_cast<char>('0' + sum % 10));
        carry = sum / 10;
    }
    std::reverse(out.begin(), out.end());
    return strip_leading_zeros(out);
}

// a - b for a >= b.
std::string subtract_magnitudes(const std::string& a, const std::string& b) {
    std::string out;
    int borrow = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        int d = a[a.size() - 1 - k] - '0' - borrow;
        if (k < b.size()) {
            d -= b[b.size() - 1 - k] - '0';
        }
        borrow = d < 0 ? 1 : 0;
        out.push_back(static_cast<char>('0' + (d + 10) % 10));
    }
    std::reverse(out.begin(), out.end());
    return strip_leading_zeros(out);
}

bool parse_plain_decimal(std::string_view text, ScaledDecimal& out) {
    std::size_t k = 0;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        out.negative = text[k] == '-';
        ++k;
    }
    std::string digits;
    bool point = false;
    bool any = false;
    for (; k < text.size(); ++k) {
        const char c = text[k];
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
            any = true;
            if (point) {
                ++out.scale;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    out.digits = strip_leading_zeros(digits);
    return any;
}

ScaledDecimal add_integer(ScaledDecimal value, std::int64_t offset) {
    ScaledDecimal term;
    term.negative = offset < 0;
    const std::uint64_t magnitude =
        offset < 0 ? 0 - static_cast<std::uint64_t>(offset) : static_cast<std::uint64_t>(offset);
    term.digits = strip_leading_zeros(std::to_string(magnitude) + std::string(value.scale, '0'));
    ScaledDecimal sum;
    sum.scale = value.scale;
    if (value.negative == term.negative) {
        sum.negative = value.negative;
        sum.digits = add_magnitudes(value.digits, term.digits);
    } else if (compare_magnitudes(value.digits, term.digits) >= 0) {
        sum.negative = value.negative;
        sum.digits = subtract_magnitudes(value.digits, term.digits);
    } else {
        sum.negative = term.negative;
        sum.digits = subtract_magnitudes(term.digits, value.digits);
    }
    return sum;
}

std::string to_text(const ScaledDecimal& value) {
    std::string digits = value.digits;
    if (digits.size() <= value.scale) {
        digits.insert(0, value.scale + 1 - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - value.scale);
    std::string fraction = digits.substr(digits.size() - value.scale);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string out = whole;
    if (!fraction.empty()) {
        out += "." + fraction;
    }
    if (value.negative && out.find_first_not_of("0.") != std::string::npos) {
        out.insert(0, "-");
    }
    return out;
}

}  // namespace

std::string add_decimal_offset(double value, std::int64_t offset) {
    // The fixed form of a double's shortest digits is at most a few hundred characters.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    ScaledDecimal decimal;
    if (result.ec != std::errc{} ||
        !parse_plain_decimal(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)),
                             decimal)) {
        return "0";
    }
    return to_text(add_integer(decimal, offset));
}

bool subtract_decimal_offset(std::string_view text, std::int64_t offset, double& value) {
    ScaledDecimal decimal;
    double read = 0;
    if (parse_plain_decimal(text, decimal)) {
        const std::string difference = to_text(add_integer(decimal, -offset));
        read = tarnix::core::parse_double(difference.c_str());
    } else {
        const std::string copy(text);
        read = tarnix::core::parse_double(copy.c_str()) - static_cast<double>(offset);
    }
    if (!std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

}  // namespace tarnix::formats::legacy
