// The off-screen GDI canvas that custom controls draw into before copying it to their window,
// the process-wide current canvas, and two small handle helpers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/win_types.h"

class CQB_Color;

// The GDI objects of one canvas.
struct CQB_CanvasRecord {
    win::HDC dc;
    win::HGDIOBJ replaced_bitmap;
    win::HBITMAP bitmap;
    win::HBRUSH brush;
    win::HPEN pen;
    win::HGDIOBJ replaced_pen;
    win::COLORREF color = 0;
    win::HFONT font;
    win::HGDIOBJ replaced_font;
    std::int32_t font_size = 10;
};

class CQB_MemoryCanvas {
public:
    CQB_MemoryCanvas() = default;
    ~CQB_MemoryCanvas();
    CQB_MemoryCanvas(const CQB_MemoryCanvas&) = delete;
    CQB_MemoryCanvas& operator=(const CQB_MemoryCanvas&) = delete;

    // Depth below 2: a monochrome bitmap; 24 or 32: a top-down DIB section of that depth; other
    // depths get a 32-bit one.
    bool Create(int width, int height, int bit_depth);
    bool Release();
    void Reset();
    bool Resize(int width, int height, int bit_depth);
    // Copies to the window's DC through the window DC source (see window_dc.h).
    bool BlitToWindow(const win::POINT* source, win::HWND window, const win::RECT* dest);
    void FillAll(win::COLORREF color);
    void FillRect(const win::RECT& rect, win::COLORREF color);
    void FillRectColor(const win::RECT& rect, CQB_Color& color);
    void FrameRect(const win::RECT& rect, win::COLORREF color);
    void SetColor(win::COLORREF color);

    std::unique_ptr<CQB_CanvasRecord> record;
    std::int32_t unused_a = 0;
    std::int32_t unused_b = 0;
    void* unused_c = nullptr;
    std::int32_t origin_x = 0;
    std::int32_t origin_y = 0;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::int32_t unused_d = 0;
    std::int32_t bit_depth = 32;
};

namespace tarnix::core {

// The 32-bit bitmap selected into a canvas, as rows of B, G, R, fourth byte.
struct CanvasBits {
    std::uint8_t* bits = nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t row_bytes = 0;
    bool top_down = true;

    std::uint8_t* Row(std::int64_t y) const {
        return bits + (top_down ? y : height - 1 - y) * row_bytes;
    }
};

// False without a canvas record or when its bitmap is no non-empty 32-bit DIB section.
bool canvas_bits(const CQB_MemoryCanvas& canvas, CanvasBits& out);

}  // namespace tarnix::core

// The process-wide current canvas record (null when none).
CQB_CanvasRecord*& CurrentCanvas();

// Makes the colour the current canvas's brush, pen and text colour.
void SetCanvasColor(win::COLORREF color);

// An icon handle as controls hold it.
struct CQB_IconRecord {
    win::HICON icon;
};

// Clears the variable when the library it holds is freed.
bool FreeLibraryHandle(void*& library);
// Clears the record's handle when the icon is destroyed.
bool DestroyIconHandle(CQB_IconRecord& icon);
