// Wide printf over vswprintf, with the format translated to the program's conventions.
#include "core/text/wide_format.h"

#include <locale.h>
#include <clocale>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace tarnix::core {
namespace {

// Above this a format is taken as failing rather than too long (an encoding error also makes
// vswprintf fail, and doubling would never end).
constexpr std::size_t kFormatLargestBuffer = std::size_t{1} << 24;

bool is_digit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool is_flag(wchar_t c) {
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0' || c == L'\'';
}

bool is_conversion(wchar_t c) {
    return c != L'\0' && std::wcschr(L"diouxXeEfFgGaAcCsSpn", c) != nullptr;
}

// Copies an optional "digits$" at `i`.
void copy_position(const wchar_t* f, std::size_t& i, std::wstring& directive) {
    std::size_t j = i;
    while (is_digit(f[j])) {
        ++j;
    }
    if (j > i && f[j] == L'$') {
        directive.append(f + i, j + 1 - i);
        i = j + 1;
    }
}

void copy_count(const wchar_t* f, std::size_t& i, std::wstring& directive) {
    if (f[i] == L'*') {
        directive += f[i++];
        copy_position(f, i, directive);
        return;
    }
    while (is_digit(f[i])) {
        directive += f[i++];
    }
}

enum class Length { kNone, kShort, kLong, kOther };

// Reads a length modifier at `i`; Windows spellings become the C library's.
Length read_length(const wchar_t* f, std::size_t& i, std::wstring& directive) {
    struct Modifier {
        const wchar_t* text;
        const wchar_t* c_text;
        Length kind;
    };
    static const Modifier kModifiers[] = {
        {L"I64", L"ll", Length::kOther}, {L"I32", L"", Length::kOther},
        {L"I", L"z", Length::kOther},    {L"hh", L"hh", Length::kOther},
        {L"h", L"h", Length::kShort},    {L"ll", L"ll", Length::kOther},
        {L"l", L"l", Length::kLong},     {L"w", L"l", Length::kLong},
        {L"L", L"L", Length::kOther},    {L"q", L"ll", Length::kOther},
        {L"j", L"j", Length::kOther},    {L"z", L"z", Length::kOther},
        {L"t", L"t", Length::kOther},
    };
    for (const Modifier& m : kModifiers) {
        const std::size_t n = std::wcslen(m.text);
        if (std::wcsncmp(f + i, m.text, n) == 0) {
            i += n;
            directive += m.c_text;
            return m.kind;
        }
    }
    return Length::kNone;
}

locale_t c_numeric_locale() {
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

}  // namespace

std::wstring translate_wide_format(const wchar_t* f) {
    std::wstring out;
    if (f == nullptr) {
        return out;
    }
    std::size_t i = 0;
    while (f[i] != L'\0') {
        if (f[i] != L'%') {
            out += f[i++];
            continue;
        }
        const std::size_t start = i++;
        if (f[i] == L'%') {
            out += L"%%";
            ++i;
            continue;
        }
        std::wstring directive = L"%";
        copy_position(f, i, directive);
        const std::size_t after_position = directive.size();
        while (is_flag(f[i])) {
            directive += f[i++];
        }
        copy_count(f, i, directive);
        if (f[i] == L'.') {
            directive += f[i++];
            copy_count(f, i, directive);
        }
        const std::size_t before_length = directive.size();
        const Length length = read_length(f, i, directive);
        const wchar_t conv = f[i];
        if (!is_conversion(conv)) {
            // Not a conversion: keep the text as it stands.
            for (std::size_t k = start; k < i; ++k) {
                out += f[k];
                if (f[k] == L'%') {
                    out += L'%';
                }
            }
            continue;
        }
        ++i;
        const bool is_narrow_spelling = (conv == L'S' || conv == L'C');
        switch (conv) {
            case L's':
            case L'S':
            case L'c':
            case L'C': {
                const bool wide =
                    length == Length::kLong || (length == Length::kNone && !is_narrow_spelling);
                directive.resize(before_length);
                directive += wide ? L"l" : L"";
                directive += (conv == L's' || conv == L'S') ? L's' : L'c';
                break;
            }
            case L'n':
                // Writing through an argument is never wanted; consume the pointer, print nothing.
                directive.resize(after_position);
                directive += L".0ls";
                break;
            default:
                directive += conv;
                break;
        }
        out += directive;
    }
    return out;
}

bool vformat_wide(std::wstring& out, const wchar_t* format, va_list args,
                  std::size_t* scratch_units) {
    out.clear();
    if (scratch_units != nullptr) {
        *scratch_units = 0;
    }
    if (format == nullptr) {
        return false;
    }
    const std::wstring c_format = translate_wide_format(format);
    std::vector<wchar_t> scratch;
    for (std::size_t size = kFormatFirstBuffer; size <= kFormatLargestBuffer; size *= 2) {
        scratch.assign(size, L'\0');
        va_list copy;
        va_copy(copy, args);
        const locale_t previous = uselocale(c_numeric_locale());
        const int n = std::vswprintf(scratch.data(), size, c_format.c_str(), copy);
        uselocale(previous);
        va_end(copy);
        if (n >= 0 && static_cast<std::size_t>(n) < size) {
            out.assign(scratch.data(), static_cast<std::size_t>(n));
            if (scratch_units != nullptr) {
                *scratch_units = size;
            }
            return true;
        }
    }
    return false;
}

bool format_wide(std::wstring& out, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = vformat_wide(out, format, args);
    va_end(args);
    return ok;
}

}  // namespace tarnix::core
