// The popup menu this thread has open, for tests that drive menus while their loop runs.
#pragma once

#include <string>

#include "platform/win/window.h"

namespace tarnix::test {

// The visible popup menu window ("#32768") of this thread, or null.
inline ::win::HWND open_popup() {
    using namespace ::win;
    HWND found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM out) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(hwnd, name, 16);
            if (std::wstring(name) == L"#32768" && IsWindowVisible(hwnd)) {
                *reinterpret_cast<HWND*>(out) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace tarnix::test
