// Letter case folded as the C library's towlower folds it, for names that compare without case:
// window classes, list items, file and folder names.
#pragma once

#include <string>
#include <string_view>

namespace tarnix::platform {

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b);
// `text` with every character through towlower.
std::wstring lower_case(std::wstring text);

}  // namespace tarnix::platform
