// Blits between DCs: plain and stretched copies, raster operations, alpha blending, DIB bits
// and icons. Other pixel layouts are converted to 32 bits on the way.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/detail/gdi_state.h"

namespace tarnix::platform::gdi_detail {

namespace {

const cairo_user_data_key_t keep_key{};

bool rop_uses_source(win::DWORD rop) {
    unsigned b = (rop >> 16) & 0xFF;
    return (((b >> 2) ^ b) & 0x33) != 0;
}

std::uint32_t rop3_mix(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (code & (1u << i)) {
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    return r & 0xFFFFFF;
}

// An image surface showing a DC's pixels, owned by the caller; (ox, oy) is where the DC's
// device (0, 0) lies on it. Monochrome sources take the destination's text and background
// colours for their 0 and 1 bits, as Win32 does.
cairo_surface_t* source_surface(Dc& s, bool with_alpha, const Dc* dest, int& ox, int& oy) {
    ox = oy = 0;
    if (s.kind == DcKind::surface) {
        if (cairo_surface_get_type(s.surface) != CAIRO_SURFACE_TYPE_IMAGE) {
            return nullptr;
        }
        ox = s.origin_x;
        oy = s.origin_y;
        cairo_surface_flush(s.surface);
        return cairo_surface_reference(s.surface);
    }
    Bitmap* b = s.kind == DcKind::memory ? current_bitmap(s) : nullptr;
    if (!b) {
        return nullptr;
    }
    if (b->native) {
        cairo_surface_flush(b->native);
        if (!with_alpha) {
            return cairo_surface_reference(b->native);
        }
        cairo_surface_t* view = cairo_image_surface_create_for_data(b->bits, CAIRO_FORMAT_ARGB32,
                                                                    b->width, b->height, b->stride);
        cairo_surface_set_user_data(
            view, &keep_key, cairo_surface_reference(b->native),
            [](void* p) { cairo_surface_destroy(static_cast<cairo_surface_t*>(p)); });
        return view;
    }
    cairo_surface_t* copy = cairo_image_surface_create(
        with_alpha && b->bits_per_pixel == 32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, b->width,
        b->height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    if (b->bits_per_pixel == 1 && dest) {
        Bitmap* db = dest->kind == DcKind::memory ? current_bitmap(*dest) : nullptr;
        if (!db || db->bits_per_pixel != 1) {
            Bitmap view = *b;  // shallow: shares the bits, never frees them
            auto q = [](win::COLORREF c) {
                return win::RGBQUAD{win::GetBValue(c), win::GetGValue(c), win::GetRValue(c), 0};
            };
            view.palette = {q(dest->state.text_color), q(dest->state.bk_color)};
            view.native = nullptr;
            decode_rows(view, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(copy)),
                        cairo_image_surface_get_stride(copy) / 4);
            view.bits = nullptr;
            cairo_surface_mark_dirty(copy);
            return copy;
        }
    }
    decode_rows(*b, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(copy)),
                cairo_image_surface_get_stride(copy) / 4);
    cairo_surface_mark_dirty(copy);
    return copy;
}

bool is_mono(const Dc& d) {
    Bitmap* b = d.kind == DcKind::memory ? current_bitmap(d) : nullptr;
    return b && b->bits_per_pixel == 1;
}

// Colour to monochrome as Win32 does it: the source's background colour becomes white (1),
// every other colour black (0). Takes over `src` and answers a new surface.
cairo_surface_t* to_mono_by_background(cairo_surface_t* src, win::COLORREF background) {
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        cairo_surface_destroy(src);
        return nullptr;
    }
    std::uint32_t key = (std::uint32_t(win::GetRValue(background)) << 16) |
                        (std::uint32_t(win::GetGValue(background)) << 8) |
                        win::GetBValue(background);
    const unsigned char* in = cairo_image_surface_get_data(src);
    int in_stride = cairo_image_surface_get_stride(src);
    unsigned char* o = cairo_image_surface_get_data(out);
    int out_stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(in + std::size_t(y) * in_stride);
        auto* dst = reinterpret_cast<std::uint32_t*>(o + std::size_t(y) * out_stride);
        for (int x = 0; x < w; ++x) {
            dst[x] = (row[x] & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(out);
    cairo_surface_destroy(src);
    return out;
}

struct DeviceSpan {
    double x0, y0, x1, y1;  // may be reversed: mirrored
};

DeviceSpan device_span(const DcState& s, int x, int y, int w, int h) {
    DeviceSpan d;
    to_device(s, x, y, d.x0, d.y0);
    to_device(s, double(x) + w, double(y) + h, d.x1, d.y1);
    d.x0 = std::round(d.x0);
    d.y0 = std::round(d.y0);
    d.x1 = std::round(d.x1);
    d.y1 = std::round(d.y1);
    return d;
}

// Sets `src` as the source of `cr` so that the source span lands on the destination span.
void set_mapped_source(cairo_t* cr, cairo_surface_t* src, const DeviceSpan& dst,
                       const DeviceSpan& from, cairo_filter_t filter) {
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
    double sx = (from.x1 - from.x0) / (dst.x1 - dst.x0);
    double sy = (from.y1 - from.y0) / (dst.y1 - dst.y0);
    cairo_matrix_t m;
    cairo_matrix_init(&m, sx, 0, 0, sy, from.x0 - dst.x0 * sx, from.y0 - dst.y0 * sy);
    cairo_pattern_set_matrix(pat, &m);
    cairo_pattern_set_filter(pat, filter);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
}

void span_rect(cairo_t* cr, const DeviceSpan& d) {
    cairo_rectangle(cr, std::min(d.x0, d.x1), std::min(d.y0, d.y1), std::fabs(d.x1 - d.x0),
                    std::fabs(d.y1 - d.y0));
}

win::RECT span_box(const DeviceSpan& d) {
    return {win::LONG(std::min(d.x0, d.x1)), win::LONG(std::min(d.y0, d.y1)),
            win::LONG(std::max(d.x0, d.x1)), win::LONG(std::max(d.y0, d.y1))};
}

// The general raster operation: destination, optional (already mapped) source and the
// destination's brush combined bit by bit, painted back under the DC's clip.
bool blit_rop3(Dc& dd, const DeviceSpan& dst, cairo_surface_t* src, const DeviceSpan* from,
               cairo_filter_t filter, win::DWORD rop) {
    win::RECT box = span_box(dst);
    int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0) {
        return true;
    }
    unsigned code = (rop >> 16) & 0xFF;
    win::COLORREF brush = 0;
    if (!brush_color(dd, dd.state.brush, brush)) {
        brush = 0;
    }
    std::uint32_t p = (std::uint32_t(win::GetRValue(brush)) << 16) |
                      (std::uint32_t(win::GetGValue(brush)) << 8) | win::GetBValue(brush);
    std::vector<std::uint32_t> dpx;
    if (!read_pixels(dd, box, dpx, false)) {
        dpx.assign(std::size_t(w) * h, 0);
    }
    cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(result) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(result);
        return false;
    }
    std::vector<std::uint32_t> spx;
    if (src && from) {
        cairo_t* c = cairo_create(result);
        cairo_translate(c, -box.left, -box.top);
        set_mapped_source(c, src, dst, *from, filter);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c);
        cairo_destroy(c);
        cairo_surface_flush(result);
    }
    auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(result));
    int os = cairo_image_surface_get_stride(result) / 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t s = src ? out[std::size_t(y) * os + x] : 0;
            out[std::size_t(y) * os + x] = rop3_mix(code, p, s, dpx[std::size_t(y) * w + x]);
        }
    }
    cairo_surface_mark_dirty(result);
    Target t(dd);
    if (t.ok()) {
        cairo_set_source_surface(t.cr(), result, box.left, box.top);
        cairo_set_operator(t.cr(), CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(t.cr(), box.left, box.top, w, h);
        cairo_fill(t.cr());
    }
    cairo_surface_destroy(result);
    return true;
}

bool stretch(Dc& dd, const DeviceSpan& dst, cairo_surface_t* src, const DeviceSpan& from,
             win::DWORD rop) {
    if (dst.x1 == dst.x0 || dst.y1 == dst.y0 || from.x1 == from.x0 || from.y1 == from.y0) {
        return true;
    }
    bool same_size = std::fabs(dst.x1 - dst.x0) == std::fabs(from.x1 - from.x0) &&
                     std::fabs(dst.y1 - dst.y0) == std::fabs(from.y1 - from.y0);
    cairo_filter_t filter = !same_size && dd.state.stretch_mode == win::HALFTONE
                                ? CAIRO_FILTER_GOOD
                                : CAIRO_FILTER_NEAREST;
    Target t(dd);
    if (!t.ok()) {
        return false;
    }
    // A filtered stretch samples only the source rectangle, padded at its edges.
    cairo_surface_t* view = nullptr;
    DeviceSpan within = from;
    if (filter != CAIRO_FILTER_NEAREST) {
        win::RECT box = span_box(from);
        view = cairo_surface_create_for_rectangle(src, box.left, box.top, box.right - box.left,
                                                  box.bottom - box.top);
        within = {from.x0 - box.left, from.y0 - box.top, from.x1 - box.left, from.y1 - box.top};
        src = view;
    }
    struct ViewGuard {
        cairo_surface_t* s;
        ~ViewGuard() {
            if (s) {
                cairo_surface_destroy(s);
            }
        }
    } guard{view};
    if (rop == win::SRCCOPY || !t.is_image()) {
        set_mapped_source(t.cr(), src, dst, within, filter);
        cairo_set_operator(t.cr(), CAIRO_OPERATOR_SOURCE);
        span_rect(t.cr(), dst);
        cairo_fill(t.cr());
        return true;
    }
    return blit_rop3(dd, dst, src, &within, filter, rop);
}

}  // namespace

}  // namespace tarnix::platform::gdi_detail

namespace win {

using namespace tarnix::platform::gdi_detail;

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop) {
    Dc* dd = dc(dest);
    if (!dd) {
        return 0;
    }
    DeviceSpan dst = device_span(dd->state, x, y, width, height);
    if (!rop_uses_source(rop)) {
        return blit_rop3(*dd, dst, nullptr, nullptr, CAIRO_FILTER_NEAREST, rop);
    }
    Dc* sd = dc(src);
    if (!sd) {
        return 0;
    }
    int ox, oy;
    cairo_surface_t* s = source_surface(*sd, false, dd, ox, oy);
    if (!s) {
        return 0;
    }
    if (is_mono(*dd) && !is_mono(*sd)) {
        s = to_mono_by_background(s, sd->state.bk_color);
        if (!s) {
            return 0;
        }
    }
    DeviceSpan from = device_span(sd->state, src_x, src_y, src_width, src_height);
    from.x0 += ox;
    from.x1 += ox;
    from.y0 += oy;
    from.y1 += oy;
    bool ok = stretch(*dd, dst, s, from, rop);
    cairo_surface_destroy(s);
    return ok;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
            DWORD rop) {
    return StretchBlt(dest, x, y, width, height, src, src_x, src_y, width, height, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    if (rop_uses_source(rop)) {
        return 0;
    }
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    return blit_rop3(*d, device_span(d->state, x, y, width, height), nullptr, nullptr,
                     CAIRO_FILTER_NEAREST, rop);
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, BLENDFUNCTION blend) {
    Dc* dd = dc(dest);
    Dc* sd = dc(src);
    if (!dd || !sd || width < 0 || height < 0 || src_width < 0 || src_height < 0 ||
        blend.BlendOp != AC_SRC_OVER) {
        return 0;
    }
    int ox, oy;
    cairo_surface_t* s = source_surface(*sd, blend.AlphaFormat & AC_SRC_ALPHA, dd, ox, oy);
    if (!s) {
        return 0;
    }
    DeviceSpan dst = device_span(dd->state, x, y, width, height);
    DeviceSpan from = device_span(sd->state, src_x, src_y, src_width, src_height);
    from.x0 += ox;
    from.x1 += ox;
    from.y0 += oy;
    from.y1 += oy;
    Target t(*dd);
    if (t.ok() && dst.x1 != dst.x0 && dst.y1 != dst.y0 && from.x1 != from.x0 &&
        from.y1 != from.y0) {
        set_mapped_source(t.cr(), s, dst, from, CAIRO_FILTER_BILINEAR);
        span_rect(t.cr(), dst);
        cairo_clip(t.cr());
        cairo_paint_with_alpha(t.cr(), blend.SourceConstantAlpha / 255.0);
    }
    cairo_surface_destroy(s);
    return 1;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    Dc* d = dc(hdc);
    if (!d || !bits || !info || usage != DIB_RGB_COLORS ||
        info->bmiHeader.biCompression != BI_RGB) {
        return 0;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    Bitmap view;
    view.width = h.biWidth;
    view.height = rows;
    view.bits_per_pixel = h.biBitCount;
    view.top_down = h.biHeight < 0;
    if (view.width < 1 || rows < 1 || view.width > 32767 || rows > 32767 ||
        (h.biBitCount != 1 && h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32)) {
        return 0;
    }
    view.stride = ((view.width * view.bits_per_pixel + 31) / 32) * 4;
    view.TakePalette(*info);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, view.width, rows);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return 0;
    }
    view.bits = const_cast<unsigned char*>(static_cast<const unsigned char*>(bits));
    decode_rows(view, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)),
                cairo_image_surface_get_stride(s) / 4);
    view.bits = nullptr;  // not ours to free
    cairo_surface_mark_dirty(s);
    // A bottom-up DIB counts its source rows from the bottom; the decoded rows run top-down.
    double top = view.top_down ? src_y : double(rows) - src_y - src_height;
    DeviceSpan from{double(src_x), top, double(src_x) + src_width, top + src_height};
    bool ok = stretch(*d, device_span(d->state, x, y, width, height), s, from, rop);
    cairo_surface_destroy(s);
    return ok ? std::abs(height) : 0;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH,
                UINT flags) {
    Dc* d = dc(hdc);
    Icon* ic = icons().get(icon.value);
    if (!d || !ic) {
        return 0;
    }
    int iw = cairo_image_surface_get_width(ic->image);
    int ih = cairo_image_surface_get_height(ic->image);
    if (width == 0) {
        width = iw;
    }
    if (height == 0) {
        height = ih;
    }
    if (!(flags & DI_IMAGE)) {
        return 1;
    }
    DeviceSpan dst = device_span(d->state, x, y, width, height);
    DeviceSpan from{0, 0, double(iw), double(ih)};
    Target t(*d);
    if (t.ok() && dst.x1 != dst.x0 && dst.y1 != dst.y0) {
        set_mapped_source(t.cr(), ic->image, dst, from, CAIRO_FILTER_GOOD);
        span_rect(t.cr(), dst);
        cairo_fill(t.cr());
    }
    return 1;
}

BOOL DrawIconMono(HDC hdc, int x, int y, HICON icon, int width, int height, COLORREF colour) {
    Dc* d = dc(hdc);
    Icon* ic = icons().get(icon.value);
    if (!d || !ic || width <= 0 || height <= 0) {
        return 0;
    }
    const int iw = cairo_image_surface_get_width(ic->image);
    const int ih = cairo_image_surface_get_height(ic->image);
    DeviceSpan dst = device_span(d->state, x, y, width, height);
    Target t(*d);
    if (!t.ok() || dst.x1 == dst.x0 || dst.y1 == dst.y0) {
        return 1;
    }
    cairo_t* cr = t.cr();
    cairo_save(cr);
    span_rect(cr, dst);
    cairo_clip(cr);
    // The icon's pattern, mapped as DrawIconEx maps it, serves only as the mask.
    set_mapped_source(cr, ic->image, dst, DeviceSpan{0, 0, double(iw), double(ih)},
                      CAIRO_FILTER_GOOD);
    cairo_pattern_t* mask = cairo_pattern_reference(cairo_get_source(cr));
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
    return 1;
}

}  // namespace win
