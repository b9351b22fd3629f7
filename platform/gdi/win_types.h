// Basic Win32-style value types and opaque handles shared by our drawing and windowing stand-ins.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using INT = int;
using BOOL = int;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using WCHAR = wchar_t;
using LPCWSTR = const wchar_t*;
using LPWSTR = wchar_t*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
// The two colours the drawing code names most.
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE((c >> 16) & 0xFF);
}
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// A handle is an opaque (slot, generation) value from a handle table: a stale
// handle no longer matches its slot's generation and fails cleanly.
template <class Tag>
struct Handle {
    std::uint64_t value = 0;
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    constexpr explicit Handle(std::uint64_t v) : value(v) {}
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(Handle, Handle) = default;
};

struct GdiObjectTag;
using HGDIOBJ = Handle<GdiObjectTag>;

// Typed GDI object handles convert to HGDIOBJ freely and back only explicitly,
// as casts between them do in Win32 code.
template <class Tag>
struct GdiHandle {
    std::uint64_t value = 0;
    constexpr GdiHandle() = default;
    constexpr GdiHandle(std::nullptr_t) {}
    constexpr explicit GdiHandle(std::uint64_t v) : value(v) {}
    constexpr explicit GdiHandle(HGDIOBJ h) : value(h.value) {}
    constexpr operator HGDIOBJ() const { return HGDIOBJ(value); }
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(GdiHandle, GdiHandle) = default;
};

struct PenTag;
struct BrushTag;
struct FontTag;
struct BitmapTag;
struct RegionTag;
struct DcTag;
struct IconTag;
struct WindowTag;

using HPEN = GdiHandle<PenTag>;
using HBRUSH = GdiHandle<BrushTag>;
using HFONT = GdiHandle<FontTag>;
using HBITMAP = GdiHandle<BitmapTag>;
using HRGN = GdiHandle<RegionTag>;
using HDC = Handle<DcTag>;
using HICON = Handle<IconTag>;
using HWND = Handle<WindowTag>;

}  // namespace win
