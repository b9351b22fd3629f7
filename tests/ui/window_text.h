// The text of a window, up to 255 characters.
#pragma once

#include <string>

#include "platform/win/window.h"

namespace tarnix::test {

inline std::wstring text_of(::win::HWND window) {
    wchar_t text[256] = {};
    ::win::GetWindowTextW(window, text, 256);
    return text;
}

}  // namespace tarnix::test
