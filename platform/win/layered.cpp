// Layered windows over the window's own surface: the picture blended over the face colour.
#include "platform/win/layered.h"

#include <cairo.h>

#include <map>

#include "platform/gdi/cairo_bridge.h"
#include "platform/win/backend.h"
#include "platform/win/paint.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

namespace tarnix::platform {
namespace {

struct SurfaceRef {
    cairo_surface_t* surface = nullptr;
    SurfaceRef() = default;
    explicit SurfaceRef(cairo_surface_t* s) : surface(s) {}
    SurfaceRef(SurfaceRef&& o) noexcept : surface(o.surface) { o.surface = nullptr; }
    SurfaceRef& operator=(SurfaceRef&& o) noexcept {
        std::swap(surface, o.surface);
        return *this;
    }
    ~SurfaceRef() {
        if (surface) {
            cairo_surface_destroy(surface);
        }
    }
};

// UI thread only, as the windows themselves.
std::map<std::uint64_t, SurfaceRef>& pictures() {
    static std::map<std::uint64_t, SurfaceRef> map;
    return map;
}

// The source's pixels with their alpha, on a transparent picture of the window's size.
cairo_surface_t* alpha_picture(::win::HDC source, const ::win::POINT& from, int width,
                               int height, const ::win::BLENDFUNCTION& blend) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    ::win::HDC dc = create_dc_for_surface(picture, 0, 0, nullptr);
    const bool ok = dc && ::win::AlphaBlend(dc, 0, 0, width, height, source, from.x, from.y,
                                            width, height, blend);
    if (dc) {
        ::win::DeleteDC(dc);
    }
    if (!ok) {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    cairo_surface_flush(picture);
    return picture;
}

}  // namespace

cairo_surface_t* layered_picture(::win::HWND top) {
    auto it = pictures().find(top.value);
    return it == pictures().end() ? nullptr : it->second.surface;
}

void forget_layered_picture(::win::HWND top) { pictures().erase(top.value); }

}  // namespace tarnix::platform

namespace win {

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* destination, const SIZE* size, HDC source,
                         const POINT* source_point, COLORREF, const BLENDFUNCTION* blend,
                         DWORD flags) {
    if (!IsWindow(hwnd) || !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT window;
    GetWindowRect(hwnd, &window);
    const int x = destination ? destination->x : window.left;
    const int y = destination ? destination->y : window.top;
    const int width = size ? size->cx : window.right - window.left;
    const int height = size ? size->cy : window.bottom - window.top;
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (destination || size) {
        SetWindowPos(hwnd, HWND(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!source) {
        return TRUE;
    }
    const POINT from = source_point ? *source_point : POINT{0, 0};
    HDC dc = GetDC(hwnd);
    if (!dc) {
        return FALSE;
    }
    if ((flags & ULW_ALPHA) && blend) {
        // Pictures of windows that have gone are dropped here.
        auto& pictures = tarnix::platform::pictures();
        for (auto it = pictures.begin(); it != pictures.end();) {
            it = IsWindow(HWND{it->first}) ? std::next(it) : pictures.erase(it);
        }
        cairo_surface_t* picture = tarnix::platform::alpha_picture(source, from, width, height,
                                                                   *blend);
        if (picture) {
            pictures[hwnd.value] = tarnix::platform::SurfaceRef(picture);
            if (tarnix::platform::backend().present_layered(hwnd)) {
                ReleaseDC(hwnd, dc);
                return TRUE;
            }
            pictures.erase(hwnd.value);
        }
    }
    BOOL ok = FALSE;
    if ((flags & ULW_ALPHA) && blend) {
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        RECT all = {0, 0, width, height};
        FillRect(dc, &all, face);
        DeleteObject(face);
        ok = AlphaBlend(dc, 0, 0, width, height, source, from.x, from.y, width, height, *blend);
    } else {
        ok = BitBlt(dc, 0, 0, width, height, source, from.x, from.y, SRCCOPY);
    }
    ReleaseDC(hwnd, dc);
    return ok;
}

}  // namespace win
