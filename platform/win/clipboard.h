// The text clipboard the edit boxes cut, copy and paste through (this process only).
#pragma once

#include <string>

namespace tarnix::platform {

void set_clipboard_text(const std::wstring& text);
std::wstring clipboard_text();

}  // namespace tarnix::platform
