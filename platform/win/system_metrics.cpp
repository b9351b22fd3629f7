// System metrics, the work area, registered message numbers and small window helpers.
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

#include "platform/win/backend.h"
#include "platform/win/detail/state.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win {

namespace {

tarnix::platform::Monitor primary_monitor() {
    auto monitors = tarnix::platform::backend().monitors();
    for (const auto& m : monitors) {
        if (m.primary) {
            return m;
        }
    }
    return monitors.empty() ? tarnix::platform::Monitor{} : monitors.front();
}

}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: {
            auto m = primary_monitor();
            return m.rect.right - m.rect.left;
        }
        case SM_CYSCREEN: {
            auto m = primary_monitor();
            return m.rect.bottom - m.rect.top;
        }
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 17;
        case SM_CYCAPTION:
        case SM_CYMENU:
            return 20;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CMONITORS:
            return static_cast<int>(tarnix::platform::backend().monitors().size());
        default:
            return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, void* value, UINT) {
    if (action == SPI_GETWORKAREA && value) {
        *static_cast<RECT*>(value) = primary_monitor().work;
        return TRUE;
    }
    return FALSE;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !*name) {
        return 0;
    }
    static std::mutex mutex;
    static std::map<std::wstring, UINT> numbers;
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = numbers.emplace(name, 0xC000 + static_cast<UINT>(numbers.size()));
    return it->second;
}

BOOL IsIconic(HWND) {
    return FALSE;
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    wchar_t text[16];
    if (is_signed) {
        std::swprintf(text, 16, L"%d", static_cast<int>(value));
    } else {
        std::swprintf(text, 16, L"%u", value);
    }
    return SetDlgItemTextW(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    wchar_t text[32];
    GetDlgItemTextW(dialog, id, text, 32);
    const wchar_t* p = text;
    while (*p == L' ') {
        ++p;
    }
    bool negative = is_signed && *p == L'-';
    if (negative) {
        ++p;
    }
    // The whole text must be digits and the value must fit, as the system checks.
    unsigned long long v = 0;
    bool ok = *p != 0;
    for (; *p; ++p) {
        if (*p < L'0' || *p > L'9') {
            ok = false;
            break;
        }
        v = v * 10 + static_cast<unsigned>(*p - L'0');
        if (v > (is_signed ? 0x80000000ull : 0xffffffffull)) {
            ok = false;
            break;
        }
    }
    if (ok && is_signed && !negative && v > 0x7fffffffull) {
        ok = false;
    }
    if (translated) {
        *translated = ok ? TRUE : FALSE;
    }
    if (!ok) {
        return 0;
    }
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

}  // namespace win
