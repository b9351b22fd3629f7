// C-locale number formatting and parsing.
#include "core/text/c_format.h"

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <vector>

namespace tarnix::core {
namespace {

locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// A leading "+" goes too: from_chars refuses it where strtod takes it.
std::string_view trim(std::string_view text) {
    text = trim_blanks(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool vformat_c(std::string& out, const char* format, va_list args) {
    out.clear();
    if (format == nullptr) {
        return false;
    }
    va_list measure;
    va_copy(measure, args);
    const locale_t previous = uselocale(c_locale());
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        uselocale(previous);
        return false;
    }
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    uselocale(previous);
    out.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

std::string format_c(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out;
    vformat_c(out, format, args);
    va_end(args);
    return out;
}

bool parse_c_double(std::string_view text, double& value) {
    text = trim(text);
    if (text.empty()) {
        return false;
    }
    double parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

bool parse_c_int(std::string_view text, long long& value) {
    text = trim(text);
    if (text.empty()) {
        return false;
    }
    long long parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace tarnix::core
