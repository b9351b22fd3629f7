#include "platform/sys/text_case.h"

#include <algorithm>
#include <cwctype>

namespace tarnix::platform {

namespace {

wchar_t fold(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

}  // namespace

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return fold(x) == fold(y); });
}

std::wstring lower_case(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), fold);
    return text;
}

std::wstring lower_ascii(std::wstring text) {
    for (wchar_t& c : text) {
        c = lower_ascii(c);
    }
    return text;
}

std::wstring upper_ascii(std::wstring text) {
    for (wchar_t& c : text) {
        c = upper_ascii(c);
    }
    return text;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower_ascii(x) == lower_ascii(y);
           });
}

bool equal_ignoring_ascii_case(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return lower_ascii(x) == lower_ascii(y); });
}

}  // namespace tarnix::platform
