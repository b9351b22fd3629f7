// Letter case folded two ways: as the C library's towlower folds it, for names that compare
// without case (window classes, list items, file and folder names); and A to Z alone, whatever
// the locale, for words defined in ASCII (extensions, keywords, device ids, keys).
#pragma once

#include <string>
#include <string_view>

namespace tarnix::platform {

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b);
// `text` with every character through towlower.
std::wstring lower_case(std::wstring text);

constexpr char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr wchar_t lower_ascii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}
constexpr wchar_t upper_ascii(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}
// `text` with A to Z lowered (a to z raised) and every other character kept.
std::wstring lower_ascii(std::wstring text);
std::wstring upper_ascii(std::wstring text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);
bool equal_ignoring_ascii_case(std::wstring_view a, std::wstring_view b);

}  // namespace tarnix::platform
