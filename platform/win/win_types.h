// Types of the windowing layer beyond the shared ones: message parameters, messages, handles.
#pragma once

#include <cstdint>

#include "platform/gdi/win_types.h"

namespace win {

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = std::uint16_t;

struct MenuTag;
struct HookTag;
struct AccelTag;
struct InstanceTag;
using HMENU = Handle<MenuTag>;
using HHOOK = Handle<HookTag>;
using HACCEL = Handle<AccelTag>;
using HINSTANCE = Handle<InstanceTag>;
using HMODULE = HINSTANCE;
// Cursors are icons, as in the system.
using HCURSOR = HICON;

// Handles travel in message parameters and window longs as their plain values.
template <class H>
constexpr H handle_cast(std::intptr_t value) {
    return H(static_cast<std::uint64_t>(value));
}
template <class Tag>
constexpr LPARAM handle_param(Handle<Tag> h) {
    return static_cast<LPARAM>(h.value);
}

struct MSG {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

constexpr WORD LOWORD(std::uintptr_t v) {
    return static_cast<WORD>(v & 0xffff);
}
constexpr WORD HIWORD(std::uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xffff);
}
constexpr int GET_X_LPARAM(LPARAM v) {
    return static_cast<std::int16_t>(v & 0xffff);
}
constexpr int GET_Y_LPARAM(LPARAM v) {
    return static_cast<std::int16_t>((v >> 16) & 0xffff);
}
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM v) {
    return static_cast<short>(HIWORD(v));
}
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<DWORD>((lo & 0xffff) | ((hi & 0xffff) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
    return static_cast<WPARAM>(static_cast<DWORD>((lo & 0xffff) | ((hi & 0xffff) << 16)));
}
inline LPCWSTR MAKEINTRESOURCEW(int id) {
    return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCWSTR p) {
    return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0;
}

// Special parents and insert-after values; no table slot ever matches them.
inline constexpr HWND HWND_MESSAGE = HWND(static_cast<std::uint64_t>(-3));
inline constexpr HWND HWND_TOP = HWND();
inline constexpr HWND HWND_BOTTOM = HWND(std::uint64_t{1} << 63 | 1);
inline constexpr HWND HWND_TOPMOST = HWND(static_cast<std::uint64_t>(-1));
inline constexpr HWND HWND_NOTOPMOST = HWND(static_cast<std::uint64_t>(-2));

}  // namespace win
