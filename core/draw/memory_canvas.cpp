// Off-screen GDI canvas, the current-canvas colour, and the library and icon handle helpers.
#include "core/draw/memory_canvas.h"

#include <dlfcn.h>

#include <algorithm>

#include "core/draw/window_dc.h"
#include "core/text/color.h"
#include "platform/gdi/gdi.h"

namespace {

// Makes a record current for one canvas operation and puts the previous one back.
class CurrentScope {
public:
    explicit CurrentScope(CQB_CanvasRecord* record) : previous_(CurrentCanvas()) {
        CurrentCanvas() = record;
    }
    ~CurrentScope() { CurrentCanvas() = previous_; }

private:
    CQB_CanvasRecord* previous_;
};

tarnix::core::WindowDcSource* g_window_dc_source = nullptr;

}  // namespace

namespace tarnix::core {

void set_window_dc_source(WindowDcSource* source) {
    g_window_dc_source = source;
}
WindowDcSource* window_dc_source() {
    return g_window_dc_source;
}

bool canvas_bits(const CQB_MemoryCanvas& canvas, CanvasBits& out) {
    if (!canvas.record) {
        return false;
    }
    win::DIBSECTION ds;
    win::HGDIOBJ bitmap = win::GetCurrentObject(canvas.record->dc, win::OBJ_BITMAP);
    if (win::GetObject(bitmap, sizeof ds, &ds) != int(sizeof ds) || ds.dsBm.bmBitsPixel != 32 ||
        !ds.dsBm.bmBits || ds.dsBm.bmWidth < 1 || ds.dsBm.bmHeight < 1 ||
        ds.dsBm.bmWidthBytes < std::int64_t(ds.dsBm.bmWidth) * 4) {
        return false;
    }
    out.bits = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
    out.width = ds.dsBm.bmWidth;
    out.height = ds.dsBm.bmHeight;
    out.row_bytes = ds.dsBm.bmWidthBytes;
    out.top_down = ds.dsBmih.biHeight < 0;
    return true;
}

}  // namespace tarnix::core

CQB_CanvasRecord*& CurrentCanvas() {
    static CQB_CanvasRecord* current = nullptr;
    return current;
}

void SetCanvasColor(win::COLORREF color) {
    CQB_CanvasRecord* c = CurrentCanvas();
    if (!c) {
        return;
    }
    color &= 0xFFFFFF;
    if (c->brush && color == c->color) {
        return;
    }
    c->color = color;
    if (c->brush) {
        win::DeleteObject(c->brush);
    }
    c->brush = win::CreateSolidBrush(color);
    if (c->pen) {
        win::SelectObject(c->dc, c->replaced_pen);
        win::DeleteObject(c->pen);
    }
    c->pen = win::CreatePen(win::PS_SOLID, 1, color);
    c->replaced_pen = win::SelectObject(c->dc, c->pen);
    win::SetTextColor(c->dc, color);
}

CQB_MemoryCanvas::~CQB_MemoryCanvas() {
    Release();
}

bool CQB_MemoryCanvas::Create(int w, int h, int depth) {
    auto r = std::make_unique<CQB_CanvasRecord>();
    r->dc = win::CreateCompatibleDC(nullptr);
    if (!r->dc) {
        return false;
    }
    if (depth < 2) {
        r->bitmap = win::CreateBitmap(w, h, 1, 1, nullptr);
    } else {
        win::BITMAPINFO info;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biBitCount = win::WORD(depth == 24 ? 24 : 32);
        void* bits = nullptr;
        r->bitmap = win::CreateDIBSection(r->dc, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (!r->bitmap) {
        win::DeleteDC(r->dc);
        return false;
    }
    r->replaced_bitmap = win::SelectObject(r->dc, r->bitmap);
    win::SetBkMode(r->dc, win::TRANSPARENT);
    Release();
    record = std::move(r);
    return true;
}

bool CQB_MemoryCanvas::Release() {
    if (!record) {
        return true;
    }
    CQB_CanvasRecord& r = *record;
    bool ok = true;
    win::SelectObject(r.dc, r.replaced_bitmap);
    ok = win::DeleteObject(r.bitmap) && ok;
    // The pen, font and brush that the colour and font calls made go with the record.
    if (r.pen) {
        win::SelectObject(r.dc, r.replaced_pen);
        win::DeleteObject(r.pen);
    }
    if (r.font) {
        win::SelectObject(r.dc, r.replaced_font);
        win::DeleteObject(r.font);
    }
    if (r.brush) {
        win::DeleteObject(r.brush);
    }
    ok = win::DeleteDC(r.dc) && ok;
    if (CurrentCanvas() == record.get()) {
        CurrentCanvas() = nullptr;
    }
    record.reset();
    return ok;
}

void CQB_MemoryCanvas::Reset() {
    Release();
}

bool CQB_MemoryCanvas::Resize(int w, int h, int depth) {
    Release();
    bit_depth = depth;
    origin_x = 0;
    origin_y = 0;
    width = std::max(w, 1);
    height = std::max(h, 1);
    return Create(width, height, depth);
}

bool CQB_MemoryCanvas::BlitToWindow(const win::POINT* source, win::HWND window,
                                    const win::RECT* dest) {
    if (!record) {
        return false;
    }
    const win::POINT from = source ? *source : win::POINT{origin_x, origin_y};
    return tarnix::core::copy_to_window(window, dest, [&](win::HDC dc, const win::RECT& r) {
        return win::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, record->dc,
                           from.x, from.y, win::SRCCOPY);
    });
}

void CQB_MemoryCanvas::FillAll(win::COLORREF color) {
    FillRect(win::RECT{origin_x, origin_y, width, height}, color);
}

void CQB_MemoryCanvas::FillRect(const win::RECT& rect, win::COLORREF color) {
    if (!record) {
        return;
    }
    CurrentScope scope(record.get());
    win::COLORREF previous = record->color;
    SetCanvasColor(color);
    win::FillRect(record->dc, &rect, record->brush);
    SetCanvasColor(previous);
}

void CQB_MemoryCanvas::FillRectColor(const win::RECT& rect, CQB_Color& color) {
    FillRect(rect, color.ToColorRef());
}

void CQB_MemoryCanvas::FrameRect(const win::RECT& rect, win::COLORREF color) {
    if (!record) {
        return;
    }
    CurrentScope scope(record.get());
    win::COLORREF previous = record->color;
    SetCanvasColor(color);
    win::FrameRect(record->dc, &rect, record->brush);
    SetCanvasColor(previous);
}

void CQB_MemoryCanvas::SetColor(win::COLORREF color) {
    if (!record) {
        return;
    }
    CurrentScope scope(record.get());
    SetCanvasColor(color);
}

bool FreeLibraryHandle(void*& library) {
    if (library && dlclose(library) == 0) {
        library = nullptr;
        return true;
    }
    return false;
}

bool DestroyIconHandle(CQB_IconRecord& icon) {
    if (icon.icon && win::DestroyIcon(icon.icon)) {
        icon.icon = nullptr;
        return true;
    }
    return false;
}
