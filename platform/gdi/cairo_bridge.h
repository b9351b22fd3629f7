// Where our drawing stand-in meets cairo: DCs on cairo surfaces, DIB sections as image surfaces.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/win_types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace tarnix::platform {

// A DC that draws onto a surface it does not own (a window's backing surface, a printed page).
// The device origin places the DC's (0, 0) on the surface; the visible rectangle, in the DC's
// device units, limits every drawing (the whole surface when null). Delete it with DeleteDC.
win::HDC create_dc_for_surface(cairo_surface_t* surface, int origin_x, int origin_y,
                               const win::RECT* visible);
// Replaces the visible area: a union of rectangles in the DC's device units (none: nothing).
bool set_dc_visible_rects(win::HDC hdc, const win::RECT* rects, int count);

// Device capabilities the DC answers instead of the screen's (a printer's resolution and page).
bool set_dc_device_caps(win::HDC hdc, const std::vector<std::pair<int, int>>& caps);
// Runs once when the DC is deleted, before it goes (a printer DC ends its job there).
bool set_dc_delete_hook(win::HDC hdc, std::function<void()> hook);

// The cairo surface a DC draws on, with a new reference for the caller: the surface given to
// create_dc_for_surface, or the image surface over a selected 32-bit top-down DIB's bits.
// Null for other DCs.
cairo_surface_t* get_dc_surface(win::HDC hdc);

// A memory DC with a 32-bit top-down DIB selected and an image surface over its bits in cairo's
// 24-bit RGB format, so that cairo and GDI drawing alternate on the same pixels (flush the
// surface before GDI calls and mark it dirty after).
class DibSurface {
public:
    static std::unique_ptr<DibSurface> create(int width, int height);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    win::HDC dc() const { return dc_; }
    win::HBITMAP bitmap() const { return bitmap_; }
    cairo_surface_t* surface() const { return surface_; }
    unsigned char* bits() const { return bits_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }

private:
    DibSurface() = default;
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HGDIOBJ previous_;
    cairo_surface_t* surface_ = nullptr;
    unsigned char* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The screen's resolution that GetDeviceCaps reports for LOGPIXELSX/Y (96 by default); the
// window backends set it from the monitor, tests set other values.
void set_screen_dpi(int x, int y);

}  // namespace tarnix::platform
