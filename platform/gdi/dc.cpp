// Device contexts: creation, selected objects, state, mapping modes, clipping and the drawing
// target that every drawing operation goes through.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/detail/gdi_state.h"

namespace tarnix::platform::gdi_detail {

namespace {

constexpr int far_away = 1 << 24;

void set_selected(win::HGDIOBJ h, std::uint64_t dc_value) {
    if (Bitmap* b = bitmap(h); b && !b->stock) {
        b->selected_in = dc_value;
    }
}

// The region a DC may draw into, in device units: visible area, clip and surface bounds.
Region effective_clip(const Dc& d, const win::RECT& bounds) {
    cairo_rectangle_int_t r{bounds.left, bounds.top, bounds.right - bounds.left,
                            bounds.bottom - bounds.top};
    Region out(cairo_region_create_rectangle(&r));
    if (d.visible.get()) {
        cairo_region_intersect(out.get(), d.visible.get());
    }
    if (d.state.clip.get()) {
        cairo_region_intersect(out.get(), d.state.clip.get());
    }
    return out;
}

}  // namespace

win::RECT dc_bounds(const Dc& d) {
    cairo_surface_t* s = nullptr;
    if (d.kind == DcKind::surface) {
        s = d.surface;
    } else if (d.kind == DcKind::memory) {
        if (Bitmap* b = current_bitmap(d)) {
            return {0, 0, b->width, b->height};
        }
        return {};
    }
    if (s && cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) {
        return {-d.origin_x, -d.origin_y, cairo_image_surface_get_width(s) - d.origin_x,
                cairo_image_surface_get_height(s) - d.origin_y};
    }
    if (s) {
        return {-far_away, -far_away, far_away, far_away};
    }
    return {};
}

double scale_x(const DcState& s) {
    return s.map_mode == win::MM_ANISOTROPIC ? double(s.viewport_ext.cx) / s.window_ext.cx : 1.0;
}

double scale_y(const DcState& s) {
    return s.map_mode == win::MM_ANISOTROPIC ? double(s.viewport_ext.cy) / s.window_ext.cy : 1.0;
}

void to_device(const DcState& s, double lx, double ly, double& dx, double& dy) {
    dx = (lx - s.window_org.x) * scale_x(s) + s.viewport_org.x;
    dy = (ly - s.window_org.y) * scale_y(s) + s.viewport_org.y;
}

void to_logical(const DcState& s, double dx, double dy, double& lx, double& ly) {
    lx = (dx - s.viewport_org.x) / scale_x(s) + s.window_org.x;
    ly = (dy - s.viewport_org.y) / scale_y(s) + s.window_org.y;
}

win::POINT to_device_point(const DcState& s, int x, int y) {
    double dx, dy;
    to_device(s, x, y, dx, dy);
    return {win::LONG(std::lround(dx)), win::LONG(std::lround(dy))};
}

win::RECT to_device_rect(const DcState& s, const win::RECT& r) {
    win::POINT a = to_device_point(s, r.left, r.top);
    win::POINT b = to_device_point(s, r.right, r.bottom);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Target::Target(Dc& d) : dc_(d) {
    if (d.kind == DcKind::surface) {
        surface_ = d.surface;
        ox_ = d.origin_x;
        oy_ = d.origin_y;
    } else if (d.kind == DcKind::memory) {
        Bitmap* b = current_bitmap(d);
        if (!b) {
            return;
        }
        if (b->native) {
            surface_ = b->native;
        } else {
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b->width, b->height);
            if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(surface_);
                surface_ = nullptr;
                return;
            }
            decode_rows(*b,
                        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_)),
                        cairo_image_surface_get_stride(surface_) / 4);
            cairo_surface_mark_dirty(surface_);
            shadow_of_ = b;
        }
    }
    if (!surface_) {
        return;
    }
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    apply_clip(cr_);
}

Target::~Target() {
    if (cr_) {
        cairo_destroy(cr_);
    }
    if (shadow_of_) {
        cairo_surface_flush(surface_);
        encode_rows(*shadow_of_,
                    reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_)),
                    cairo_image_surface_get_stride(surface_) / 4);
        cairo_surface_destroy(surface_);
    } else if (surface_ && cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_flush(surface_);
    }
}

bool Target::is_image() const {
    return surface_ && cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE;
}

win::RECT Target::bounds() const {
    return dc_bounds(dc_);
}

void Target::apply_clip(cairo_t* other) const {
    cairo_translate(other, ox_, oy_);
    if (!dc_.visible.get() && !dc_.state.clip.get()) {
        return;
    }
    Region clip = effective_clip(dc_, bounds());
    int n = cairo_region_num_rectangles(clip.get());
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(clip.get(), i, &r);
        cairo_rectangle(other, r.x, r.y, r.width, r.height);
    }
    cairo_set_fill_rule(other, CAIRO_FILL_RULE_WINDING);
    cairo_clip(other);
}

std::uint32_t rop2_mix(int rop2, std::uint32_t p, std::uint32_t d) {
    unsigned t = unsigned(rop2 - 1) & 0xF;
    std::uint32_t r = 0;
    if (t & 1) {
        r |= ~p & ~d;
    }
    if (t & 2) {
        r |= ~p & d;
    }
    if (t & 4) {
        r |= p & ~d;
    }
    if (t & 8) {
        r |= p & d;
    }
    return r & 0xFFFFFF;
}

void apply_rop2_mask(Target& t, cairo_surface_t* mask, int rop2, win::COLORREF color) {
    cairo_surface_flush(mask);
    cairo_surface_flush(t.surface());
    std::uint32_t pen = (std::uint32_t(win::GetRValue(color)) << 16) |
                        (std::uint32_t(win::GetGValue(color)) << 8) | win::GetBValue(color);
    int w = cairo_image_surface_get_width(t.surface());
    int h = cairo_image_surface_get_height(t.surface());
    unsigned char* m = cairo_image_surface_get_data(mask);
    int ms = cairo_image_surface_get_stride(mask);
    unsigned char* dst = cairo_image_surface_get_data(t.surface());
    int ds = cairo_image_surface_get_stride(t.surface());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * ds);
        const unsigned char* mrow = m + std::size_t(y) * ms;
        for (int x = 0; x < w; ++x) {
            if (mrow[x] >= 128) {
                row[x] = (row[x] & 0xFF000000u) | rop2_mix(rop2, pen, row[x]);
            }
        }
    }
    cairo_surface_mark_dirty(t.surface());
}

bool read_pixels(Dc& d, const win::RECT& r, std::vector<std::uint32_t>& out, bool with_alpha) {
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) {
        return false;
    }
    out.assign(std::size_t(w) * h, 0);
    const unsigned char* data = nullptr;
    int stride = 0, sw = 0, sh = 0, ox = 0, oy = 0;
    std::vector<std::uint32_t> decoded;
    if (d.kind == DcKind::memory) {
        Bitmap* b = current_bitmap(d);
        if (!b) {
            return false;
        }
        sw = b->width;
        sh = b->height;
        if (b->native) {
            cairo_surface_flush(b->native);
            data = b->bits;
            stride = b->stride;
        } else {
            decoded.resize(std::size_t(sw) * sh);
            decode_rows(*b, decoded.data(), sw);
            data = reinterpret_cast<const unsigned char*>(decoded.data());
            stride = sw * 4;
        }
    } else if (d.kind == DcKind::surface && d.surface &&
               cairo_surface_get_type(d.surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_flush(d.surface);
        data = cairo_image_surface_get_data(d.surface);
        stride = cairo_image_surface_get_stride(d.surface);
        sw = cairo_image_surface_get_width(d.surface);
        sh = cairo_image_surface_get_height(d.surface);
        ox = d.origin_x;
        oy = d.origin_y;
        if (cairo_image_surface_get_format(d.surface) != CAIRO_FORMAT_ARGB32 &&
            cairo_image_surface_get_format(d.surface) != CAIRO_FORMAT_RGB24) {
            return false;
        }
    } else {
        return false;
    }
    for (int y = 0; y < h; ++y) {
        int sy = r.top + y + oy;
        if (sy < 0 || sy >= sh) {
            continue;
        }
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(sy) * stride);
        for (int x = 0; x < w; ++x) {
            int sx = r.left + x + ox;
            if (sx >= 0 && sx < sw) {
                out[std::size_t(y) * w + x] = with_alpha ? row[sx] : (row[sx] | 0xFF000000u);
            }
        }
    }
    return true;
}

}  // namespace tarnix::platform::gdi_detail

namespace tarnix::platform {

using namespace gdi_detail;

win::HDC create_dc_for_surface(cairo_surface_t* surface, int origin_x, int origin_y,
                               const win::RECT* visible) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    auto d = std::make_unique<Dc>();
    d->kind = DcKind::surface;
    d->surface = cairo_surface_reference(surface);
    d->origin_x = origin_x;
    d->origin_y = origin_y;
    d->state.pen = win::GetStockObject(win::BLACK_PEN);
    d->state.brush = win::GetStockObject(win::WHITE_BRUSH);
    d->state.font = win::GetStockObject(win::SYSTEM_FONT);
    win::HDC h(dcs().add(std::move(d)));
    if (visible) {
        set_dc_visible_rects(h, visible, 1);
    }
    return h;
}

bool set_dc_visible_rects(win::HDC hdc, const win::RECT* rects, int count) {
    Dc* d = dc(hdc);
    if (!d || count < 0 || (count && !rects)) {
        return false;
    }
    Region r(cairo_region_create());
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t c{rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                                rects[i].bottom - rects[i].top};
        if (c.width > 0 && c.height > 0) {
            cairo_region_union_rectangle(r.get(), &c);
        }
    }
    d->visible = r;
    return true;
}

bool set_dc_device_caps(win::HDC hdc, const std::vector<std::pair<int, int>>& caps) {
    Dc* d = dc(hdc);
    if (!d) {
        return false;
    }
    for (const auto& [index, value] : caps) {
        d->caps[index] = value;
    }
    return true;
}

bool set_dc_delete_hook(win::HDC hdc, std::function<void()> hook) {
    Dc* d = dc(hdc);
    if (!d) {
        return false;
    }
    d->on_delete = std::move(hook);
    return true;
}

cairo_surface_t* get_dc_surface(win::HDC hdc) {
    Dc* d = dc(hdc);
    if (!d) {
        return nullptr;
    }
    if (d->kind == DcKind::surface) {
        return cairo_surface_reference(d->surface);
    }
    if (d->kind == DcKind::memory) {
        Bitmap* b = current_bitmap(*d);
        if (b && b->native) {
            return cairo_surface_reference(b->native);
        }
    }
    return nullptr;
}

std::unique_ptr<DibSurface> DibSurface::create(int width, int height) {
    std::unique_ptr<DibSurface> s(new DibSurface);
    s->dc_ = win::CreateCompatibleDC(nullptr);
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    s->bitmap_ = win::CreateDIBSection(s->dc_, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!s->dc_ || !s->bitmap_) {
        return nullptr;
    }
    s->previous_ = win::SelectObject(s->dc_, s->bitmap_);
    s->surface_ = get_dc_surface(s->dc_);
    s->bits_ = static_cast<unsigned char*>(bits);
    s->width_ = width;
    s->height_ = height;
    return s;
}

DibSurface::~DibSurface() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
    if (dc_) {
        win::SelectObject(dc_, previous_);
        win::DeleteDC(dc_);
    }
    if (bitmap_) {
        win::DeleteObject(bitmap_);
    }
}

}  // namespace tarnix::platform

namespace win {

using namespace tarnix::platform::gdi_detail;

namespace {

HDC make_dc(DcKind kind) {
    auto d = std::make_unique<Dc>();
    d->kind = kind;
    d->state.pen = GetStockObject(BLACK_PEN);
    d->state.brush = GetStockObject(WHITE_BRUSH);
    d->state.font = GetStockObject(SYSTEM_FONT);
    if (kind == DcKind::memory) {
        d->state.bitmap = stock_bitmap();
    }
    return HDC(dcs().add(std::move(d)));
}

}  // namespace

HDC CreateCompatibleDC(HDC) {
    return make_dc(DcKind::memory);
}

HDC CreateICW(LPCWSTR, LPCWSTR, LPCWSTR, const void*) {
    return make_dc(DcKind::info);
}

BOOL DeleteDC(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    if (d->on_delete) {
        std::function<void()> hook = std::move(d->on_delete);
        d->on_delete = nullptr;
        hook();
        d = dc(hdc);
        if (!d) {
            return 1;
        }
    }
    set_selected(d->state.bitmap, 0);
    for (const DcState& s : d->saved) {
        set_selected(s.bitmap, 0);
    }
    dcs().remove(hdc.value);
    return 1;
}

int SaveDC(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    d->saved.push_back(d->state);
    return int(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    int n = int(d->saved.size());
    int index = saved < 0 ? n + saved : saved - 1;
    if (index < 0 || index >= n) {
        return 0;
    }
    if (d->saved[index].bitmap != d->state.bitmap) {
        set_selected(d->state.bitmap, 0);
        set_selected(d->saved[index].bitmap, hdc.value);
    }
    d->state = d->saved[index];
    d->saved.resize(std::size_t(index));
    return 1;
}

BOOL GdiFlush() {
    return 1;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    Dc* d = dc(hdc);
    GdiObject* o = object(obj);
    if (!d || !o) {
        return nullptr;
    }
    HGDIOBJ old;
    switch (o->type) {
        case OBJ_PEN:
            old = d->state.pen;
            d->state.pen = obj;
            return old;
        case OBJ_BRUSH:
            old = d->state.brush;
            d->state.brush = obj;
            return old;
        case OBJ_FONT:
            old = d->state.font;
            d->state.font = obj;
            return old;
        case OBJ_BITMAP: {
            Bitmap* b = o->bitmap.get();
            if (d->kind != DcKind::memory) {
                return nullptr;
            }
            if (!b->stock && b->selected_in && b->selected_in != hdc.value &&
                dcs().get(b->selected_in)) {
                return nullptr;  // a bitmap lives in one DC at a time
            }
            old = d->state.bitmap;
            set_selected(old, 0);
            d->state.bitmap = obj;
            set_selected(obj, hdc.value);
            return old;
        }
        case OBJ_REGION:
            return HGDIOBJ(std::uint64_t(SelectClipRgn(hdc, HRGN(obj))));
        default:
            return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    Dc* d = dc(hdc);
    if (!d) {
        return nullptr;
    }
    switch (type) {
        case OBJ_PEN:
            return d->state.pen;
        case OBJ_BRUSH:
            return d->state.brush;
        case OBJ_FONT:
            return d->state.font;
        case OBJ_BITMAP:
            return d->state.bitmap;
        default:
            return nullptr;
    }
}

int GetDeviceCaps(HDC hdc, int index) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    win::RECT b = dc_bounds(*d);
    int w = d->kind == DcKind::info || b.right - b.left >= far_away ? 1280 : b.right - b.left;
    int h = d->kind == DcKind::info || b.bottom - b.top >= far_away ? 1024 : b.bottom - b.top;
    if (auto it = d->caps.find(index); it != d->caps.end()) {
        return it->second;
    }
    Bitmap* bm = d->kind == DcKind::memory ? current_bitmap(*d) : nullptr;
    switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case LOGPIXELSX:
            return screen_dpi_x();
        case LOGPIXELSY:
            return screen_dpi_y();
        case HORZRES:
        case PHYSICALWIDTH:
            return w;
        case VERTRES:
        case PHYSICALHEIGHT:
            return h;
        case HORZSIZE:
            return int(std::lround(w * 25.4 / screen_dpi_x()));
        case VERTSIZE:
            return int(std::lround(h * 25.4 / screen_dpi_y()));
        case BITSPIXEL:
            return bm ? bm->bits_per_pixel : 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        default:
            return 0;
    }
}

namespace {

template <class T, class F>
T swap_state(HDC hdc, T fail, F&& field, T value) {
    Dc* d = dc(hdc);
    if (!d) {
        return fail;
    }
    T& f = field(d->state);
    T old = f;
    f = value;
    return old;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    return swap_state(
        hdc, CLR_INVALID, [](DcState& s) -> COLORREF& { return s.text_color; }, c & 0xFFFFFF);
}
COLORREF GetTextColor(HDC hdc) {
    Dc* d = dc(hdc);
    return d ? d->state.text_color : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    return swap_state(
        hdc, CLR_INVALID, [](DcState& s) -> COLORREF& { return s.bk_color; }, c & 0xFFFFFF);
}
COLORREF GetBkColor(HDC hdc) {
    Dc* d = dc(hdc);
    return d ? d->state.bk_color : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        return 0;
    }
    return swap_state(
        hdc, 0, [](DcState& s) -> int& { return s.bk_mode; }, mode);
}
int GetBkMode(HDC hdc) {
    Dc* d = dc(hdc);
    return d ? d->state.bk_mode : 0;
}
int SetROP2(HDC hdc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        return 0;
    }
    return swap_state(
        hdc, 0, [](DcState& s) -> int& { return s.rop2; }, rop2);
}
int GetROP2(HDC hdc) {
    Dc* d = dc(hdc);
    return d ? d->state.rop2 : 0;
}
int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        return 0;
    }
    return swap_state(
        hdc, 0, [](DcState& s) -> int& { return s.stretch_mode; }, mode);
}
int GetStretchBltMode(HDC hdc) {
    Dc* d = dc(hdc);
    return d ? d->state.stretch_mode : 0;
}
int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) {
        return 0;
    }
    return swap_state(
        hdc, 0, [](DcState& s) -> int& { return s.poly_fill_mode; }, mode);
}
UINT SetTextAlign(HDC hdc, UINT align) {
    return swap_state(
        hdc, UINT(0xFFFFFFFF), [](DcState& s) -> UINT& { return s.text_align; }, align);
}
UINT GetTextAlign(HDC hdc) {
    Dc* d = dc(hdc);
    return d ? d->state.text_align : 0xFFFFFFFF;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    if (old) {
        *old = d->state.brush_org;
    }
    d->state.brush_org = {x, y};
    return 1;
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF c) {
    return swap_state(
        hdc, CLR_INVALID, [](DcState& s) -> COLORREF& { return s.dc_brush_color; }, c & 0xFFFFFF);
}
COLORREF SetDCPenColor(HDC hdc, COLORREF c) {
    return swap_state(
        hdc, CLR_INVALID, [](DcState& s) -> COLORREF& { return s.dc_pen_color; }, c & 0xFFFFFF);
}

int SetMapMode(HDC hdc, int mode) {
    Dc* d = dc(hdc);
    if (!d || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) {
        return 0;
    }
    int old = d->state.map_mode;
    d->state.map_mode = mode;
    if (mode == MM_TEXT) {
        d->state.window_ext = {1, 1};
        d->state.viewport_ext = {1, 1};
    }
    return old;
}

int GetMapMode(HDC hdc) {
    Dc* d = dc(hdc);
    return d ? d->state.map_mode : 0;
}

namespace {

BOOL set_extent(HDC hdc, int x, int y, SIZE* old, bool window) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    SIZE& ext = window ? d->state.window_ext : d->state.viewport_ext;
    if (old) {
        *old = ext;
    }
    if (d->state.map_mode != MM_ANISOTROPIC) {
        return 1;  // fixed by the mapping mode; Win32 ignores the call
    }
    if (x == 0 || y == 0) {
        return 0;
    }
    ext = {x, y};
    return 1;
}

BOOL set_origin(HDC hdc, int x, int y, POINT* old, bool window) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    POINT& org = window ? d->state.window_org : d->state.viewport_org;
    if (old) {
        *old = org;
    }
    org = {x, y};
    return 1;
}

}  // namespace

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) {
    return set_extent(hdc, x, y, old, true);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) {
    return set_extent(hdc, x, y, old, false);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
    return set_origin(hdc, x, y, old, true);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
    return set_origin(hdc, x, y, old, false);
}
BOOL GetWindowExtEx(HDC hdc, SIZE* size) {
    Dc* d = dc(hdc);
    if (!d || !size) {
        return 0;
    }
    *size = d->state.window_ext;
    return 1;
}
BOOL GetViewportExtEx(HDC hdc, SIZE* size) {
    Dc* d = dc(hdc);
    if (!d || !size) {
        return 0;
    }
    *size = d->state.viewport_ext;
    return 1;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    Dc* d = dc(hdc);
    if (!d || count < 0 || (count && !points)) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        points[i] = to_device_point(d->state, points[i].x, points[i].y);
    }
    return 1;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    Dc* d = dc(hdc);
    if (!d || count < 0 || (count && !points)) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        double lx, ly;
        to_logical(d->state, points[i].x, points[i].y, lx, ly);
        points[i] = {LONG(std::lround(lx)), LONG(std::lround(ly))};
    }
    return 1;
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
    Dc* d = dc(hdc);
    if (!d) {
        return ERROR;
    }
    if (!rgn) {
        d->state.clip.reset(nullptr);
        return SIMPLEREGION;
    }
    GdiObject* o = object(rgn);
    if (!o || o->type != OBJ_REGION) {
        return ERROR;
    }
    d->state.clip = o->region;
    int n = cairo_region_num_rectangles(o->region.get());
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) {
        return ERROR;
    }
    RECT r = to_device_rect(d->state, {left, top, right, bottom});
    cairo_rectangle_int_t c{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (d->state.clip.get()) {
        cairo_region_intersect_rectangle(d->state.clip.get(), &c);
    } else {
        d->state.clip.reset(cairo_region_create_rectangle(&c));
    }
    int n = cairo_region_num_rectangles(d->state.clip.get());
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) {
        return ERROR;
    }
    if (!d->state.clip.get()) {
        cairo_rectangle_int_t all{-far_away, -far_away, 2 * far_away, 2 * far_away};
        d->state.clip.reset(cairo_region_create_rectangle(&all));
    }
    RECT r = to_device_rect(d->state, {left, top, right, bottom});
    cairo_rectangle_int_t c{r.left, r.top, r.right - r.left, r.bottom - r.top};
    cairo_region_subtract_rectangle(d->state.clip.get(), &c);
    int n = cairo_region_num_rectangles(d->state.clip.get());
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipBox(HDC hdc, RECT* rect) {
    Dc* d = dc(hdc);
    if (!d || !rect) {
        return ERROR;
    }
    Region clip = effective_clip(*d, dc_bounds(*d));
    cairo_rectangle_int_t e;
    cairo_region_get_extents(clip.get(), &e);
    double l, t, r, b;
    to_logical(d->state, e.x, e.y, l, t);
    to_logical(d->state, e.x + e.width, e.y + e.height, r, b);
    *rect = {LONG(std::lround(std::min(l, r))), LONG(std::lround(std::min(t, b))),
             LONG(std::lround(std::max(l, r))), LONG(std::lround(std::max(t, b)))};
    int n = cairo_region_num_rectangles(clip.get());
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace win
