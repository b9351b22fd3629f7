// The drawing context: cairo surfaces by kind, colours and text, shapes, copies between cairo and
// GDI, pixel access, and PNG files and thumbnails.
#include "core/draw/draw_context.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/draw/image.h"
#include "core/draw/memory_canvas.h"
#include "core/draw/window_dc.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int max_side = 32767;

std::string utf8_of(const wchar_t* text) {
    if (!text) {
        return {};
    }
    CQB_WString w(text);
    return w.ToUtf8StdString();
}

double red_of(win::COLORREF c) {
    return (c & 0xFF) / 255.0;
}
double green_of(win::COLORREF c) {
    return ((c >> 8) & 0xFF) / 255.0;
}
double blue_of(win::COLORREF c) {
    return ((c >> 16) & 0xFF) / 255.0;
}

bool is_image(cairo_surface_t* s) {
    return s && cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE;
}

}  // namespace

CQB_DrawContext::CQB_DrawContext() = default;

CQB_DrawContext::~CQB_DrawContext() {
    DestroySurface();
}

bool CQB_DrawContext::CreateSurface(int width, int height, std::uint32_t new_kind,
                                    win::HDC printer_dc) {
    kind = new_kind;
    width = std::clamp(width, 1, max_side);
    height = std::clamp(height, 1, max_side);
    if (surface && cr && width == Width() && height == Height()) {
        return true;
    }
    DestroySurface();
    bits_per_pixel = 24;
    surface_rect = {0, 0, width, height};
    switch (new_kind) {
        case 1:
        case 8:
            surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            bits_per_pixel = 32;
            break;
        case 2:
        case 6:
        case 7:
            dib_ = tarnix::platform::DibSurface::create(width, height);
            if (!dib_) {
                return false;
            }
            surface = cairo_surface_reference(dib_->surface());
            if (new_kind == 7) {
                image_view = surface;
            }
            break;
        case 3:
            surface = tarnix::platform::get_dc_surface(printer_dc);
            if (!surface) {
                return false;
            }
            printer_dc_ = printer_dc;
            break;
        case 4:
            break;
        case 5:
            surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
            bits_per_pixel = 8;
            break;
        default:
            return false;
    }
    if (surface && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        DestroySurface();
        return false;
    }
    cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    return true;
}

win::HDC CQB_DrawContext::GetSurfaceDC() const {
    if (dib_) {
        return dib_->dc();
    }
    return printer_dc_;
}

bool CQB_DrawContext::DestroySurface() {
    if (surface_dc_previous_font) {
        if (win::HDC dc = GetSurfaceDC()) {
            win::SelectObject(dc, surface_dc_previous_font);
        }
        surface_dc_previous_font = nullptr;
    }
    if (cr) {
        cairo_destroy(cr);
        cr = nullptr;
    }
    if (surface) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    image_view = nullptr;
    dib_.reset();
    printer_dc_ = nullptr;
    return true;
}

bool CQB_DrawContext::Release() {
    DestroySurface();
    font.ReleaseResources();
    if (canvas) {
        return canvas->Release();
    }
    return true;
}

void CQB_DrawContext::SetColor(win::COLORREF packed) {
    SetColorAlpha(packed, 1.0);
}

void CQB_DrawContext::SetColorAlpha(win::COLORREF packed, double alpha) {
    current_color.red = red_of(packed);
    current_color.green = green_of(packed);
    current_color.blue = blue_of(packed);
    if (cr) {
        cairo_set_source_rgba(cr, current_color.red, current_color.green, current_color.blue,
                              alpha);
    }
}

void CQB_DrawContext::SetColorValue(const CQB_Color& color) {
    current_color = color;
    if (cr) {
        cairo_set_source_rgb(cr, color.red, color.green, color.blue);
    }
}

void CQB_DrawContext::SelectFont(const CQB_Font& f) {
    if (!cr) {
        return;
    }
    std::wstring face(f.logfont.lfFaceName, wcsnlen(f.logfont.lfFaceName, win::LF_FACESIZE));
    cairo_select_font_face(cr, utf8_of(face.c_str()).c_str(), CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    int dpi = win::GetDeviceCaps(f.dc, win::LOGPIXELSY);
    if (dpi > 0) {
        cairo_set_font_size(cr, std::trunc(-f.logfont.lfHeight * 96.0 / dpi + 0.5));
    }
}

void CQB_DrawContext::DrawText(const wchar_t* text, const win::RECT& rect, int alignment) {
    if (!cr) {
        return;
    }
    cairo_save(cr);
    ++save_depth;
    std::string utf8 = utf8_of(text);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    double width = ext.x_advance;
    double x = rect.left;
    if (alignment == 1) {
        x = rect.left + (rect.right - rect.left) / 2.0 - width / 2;
    } else if (alignment == 2) {
        x = rect.left + (rect.right - rect.left) - width;
    }
    cairo_move_to(cr, x, rect.bottom);
    cairo_show_text(cr, utf8.c_str());
    cairo_stroke(cr);
    cairo_restore(cr);
    --save_depth;
}

void CQB_DrawContext::DrawTextLayout(const wchar_t* text, double left, double top, double right,
                                     double bottom, double size, unsigned placement) {
    if (!cr || !text || !*text || !(size > 0)) {
        return;
    }
    const std::string utf8 = utf8_of(text);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font_description = pango_font_description_from_string("Sans");
    pango_font_description_set_absolute_size(font_description, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font_description);
    pango_font_description_free(font_description);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    PangoRectangle ink{};
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    double x = left;
    double y = top;
    if (placement == kTextAtBaseline || placement == kTextEndAtBaseline) {
        y = top - pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
        if (placement == kTextEndAtBaseline) {
            x = right - logical.width - logical.x;
        }
    } else {
        x = (left + right) / 2 - logical.width / 2.0 - logical.x;
        y = (top + bottom) / 2 - logical.height / 2.0 - logical.y;
    }
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_new_path(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

void CQB_DrawContext::DrawTextGdi(const CQB_WString& text, int x, int y) {
    win::HDC dc = GetSurfaceDC();
    if (!dc) {
        return;
    }
    cairo_surface_flush(surface);
    int old_mode = win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, current_color.ToColorRef());
    int dpi = win::GetDeviceCaps(font.dc, win::LOGPIXELSY);
    int s = dpi > 0 ? int(-font.logfont.lfHeight * 96.0 / dpi + 0.5) : 0;
    win::TextOut(dc, x, y - s, text.c_str(), int(text.Length()));
    win::SetBkMode(dc, old_mode);
    cairo_surface_mark_dirty(surface);
}

void CQB_DrawContext::FillRect(const win::RECT& r, win::COLORREF packed) {
    FillRectD(r.left, r.top, r.right, r.bottom, packed);
}

void CQB_DrawContext::FillRectD(double left, double top, double right, double bottom,
                                win::COLORREF packed) {
    if (!cr) {
        return;
    }
    SetColor(packed);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
}

void CQB_DrawContext::StrokeRect(const win::RECT& r, win::COLORREF packed) {
    if (!cr) {
        return;
    }
    SetColor(packed);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_stroke(cr);
}

void CQB_DrawContext::FillRectAlpha(const win::RECT& r, win::COLORREF packed, double alpha) {
    if (!cr) {
        return;
    }
    cairo_save(cr);
    SetColorAlpha(packed, alpha);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CQB_DrawContext::FillRoundRect(const win::RECT& r, double radius, win::COLORREF packed) {
    if (!cr) {
        return;
    }
    SetColor(packed);
    double l = r.left, t = r.top, rt = r.right, b = r.bottom;
    // Starting at the top-left corner itself would leave that corner square.
    cairo_move_to(cr, l + radius, t);
    cairo_line_to(cr, rt - radius, t);
    cairo_curve_to(cr, rt, t, rt, t, rt, t + radius);
    cairo_line_to(cr, rt, b - radius);
    cairo_curve_to(cr, rt, b, rt, b, rt - radius, b);
    cairo_line_to(cr, l + radius, b);
    cairo_curve_to(cr, l, b, l, b, l, b - radius);
    cairo_line_to(cr, l, t + radius);
    cairo_curve_to(cr, l, t, l, t, l + radius, t);
    cairo_fill(cr);
}

void CQB_DrawContext::DrawSunkenFrame(const win::RECT& r) {
    if (!cr) {
        return;
    }
    double l = r.left, t = r.top, rt = r.right, b = r.bottom;
    auto line3 = [this](double grey, double x0, double y0, double x1, double y1, double x2,
                        double y2) {
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_stroke(cr);
    };
    cairo_set_line_width(cr, 1);
    line3(130 / 255.0, rt, t, l, t, l, b);
    line3(0, rt, t + 1.5, l - 1.5, t + 1.5, l - 1.5, b - 1.5);
    line3(1, l, b, rt, b, rt, t);
    line3(195 / 255.0, l + 1.5, b - 1.5, rt - 1.5, b - 1.5, rt - 1.5, t - 1.5);
}

bool CQB_DrawContext::Clip(bool keep_path) {
    if (!cr) {
        return true;
    }
    cairo_save(cr);
    ++save_depth;
    if (keep_path) {
        cairo_clip_preserve(cr);
    } else {
        cairo_clip(cr);
    }
    return true;
}

void CQB_DrawContext::FillGradient(const tarnix::core::DrawGradient& g, double opacity,
                                   unsigned flags) {
    if (!cr) {
        return;
    }
    cairo_pattern_t* pattern;
    if (g.type == 1) {
        double r0 = std::hypot(g.start_x - g.start_handle_x, g.start_y - g.start_handle_y);
        double r1 = std::hypot(g.end_x - g.end_handle_x, g.end_y - g.end_handle_y);
        pattern = cairo_pattern_create_radial(g.start_x, g.start_y, r0, g.end_x, g.end_y, r1);
    } else {
        pattern = cairo_pattern_create_linear(g.start_x, g.start_y, g.end_x, g.end_y);
    }
    for (const auto& stop : g.stops) {
        CQB_Color c = stop.color;
        win::COLORREF packed = c.ToColorRef();
        double a = (flags & 2) ? 0.2126 * stop.color.red + 0.7152 * stop.color.green +
                                     0.0722 * stop.color.blue
                               : stop.opacity;
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, red_of(packed), green_of(packed),
                                          blue_of(packed), opacity * a);
    }
    cairo_save(cr);
    ++save_depth;
    cairo_set_source(cr, pattern);
    if (flags & 1) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
    --save_depth;
    cairo_pattern_destroy(pattern);
}

void CQB_DrawContext::Clear(win::COLORREF packed) {
    if (!cr) {
        return;
    }
    SetColor(packed);
    cairo_paint(cr);
}

void CQB_DrawContext::ClearTransparent() {
    if (!cr) {
        return;
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool CQB_DrawContext::BlitToWindow(const win::POINT* source, win::HWND window,
                                   const win::RECT* dest) {
    win::HDC sdc = GetSurfaceDC();
    if (!sdc) {
        return false;
    }
    const win::POINT from = source ? *source : win::POINT{surface_rect.left, surface_rect.top};
    return tarnix::core::copy_to_window(window, dest, [&](win::HDC wdc, const win::RECT& r) {
        cairo_surface_flush(surface);
        const bool ok = win::BitBlt(wdc, r.left, r.top, r.right - r.left, r.bottom - r.top, sdc,
                                    from.x, from.y, win::SRCCOPY);
        cairo_surface_mark_dirty_rectangle(surface, r.left, r.top, r.right - r.left,
                                           r.bottom - r.top);
        return ok;
    });
}

bool CQB_DrawContext::BlitToDC(int sx, int sy, win::HDC dc, int x, int y, int w, int h) {
    win::HDC sdc = GetSurfaceDC();
    if (!sdc) {
        return false;
    }
    cairo_surface_flush(surface);
    bool ok = win::BitBlt(dc, x, y, w, h, sdc, sx, sy, win::SRCCOPY);
    cairo_surface_mark_dirty_rectangle(surface, x, y, w, h);
    return ok;
}

bool CQB_DrawContext::StretchToDC(const win::RECT& src, win::HDC dc, const win::RECT& dst) {
    win::HDC sdc = GetSurfaceDC();
    if (!sdc) {
        return false;
    }
    cairo_surface_flush(surface);
    win::SetStretchBltMode(dc, win::HALFTONE);
    win::SetBrushOrgEx(dc, 0, 0, nullptr);
    bool ok = win::StretchBlt(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top,
                              sdc, src.left, src.top, src.right - src.left, src.bottom - src.top,
                              win::SRCCOPY);
    cairo_surface_mark_dirty_rectangle(surface, dst.left, dst.top, dst.right - dst.left,
                                       dst.bottom - dst.top);
    return ok;
}

bool CQB_DrawContext::DrawIcon(const CQB_IconRecord& icon, int x, int y, int w, int h) {
    win::HDC sdc = GetSurfaceDC();
    if (!sdc) {
        return false;
    }
    cairo_surface_flush(surface);
    bool ok = win::DrawIconEx(sdc, x, y, icon.icon, w, h, 0, nullptr, 7);
    cairo_surface_mark_dirty_rectangle(surface, x, y, w, h);
    return ok;
}

win::HBITMAP CQB_DrawContext::CreateDibSection(win::HDC dc) {
    if (!is_image(surface)) {
        return nullptr;
    }
    int w = Width(), h = Height();
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    win::HBITMAP bitmap = win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        return nullptr;
    }
    std::size_t stride = std::size_t(((w * 24 - 1) / 32) * 4 + 4);
    auto* out = static_cast<std::uint8_t*>(bits);
    std::fill(out, out + stride * h, std::uint8_t(255));
    cairo_surface_flush(surface);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    int sstride = cairo_image_surface_get_stride(surface);
    bool alpha_only = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
    // Bottom-up: the surface's top row is the DIB's last row.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = data + std::size_t(y) * sstride;
        std::uint8_t* row = out + std::size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            if (alpha_only) {
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = in[x];
            } else {
                row[3 * x] = in[4 * x];
                row[3 * x + 1] = in[4 * x + 1];
                row[3 * x + 2] = in[4 * x + 2];
            }
        }
    }
    return bitmap;
}

int CQB_DrawContext::GetStride() const {
    if (image_view) {
        return cairo_image_surface_get_stride(image_view);
    }
    if (canvas && canvas->record) {
        win::BITMAP bm;
        if (win::GetObject(canvas->record->bitmap, sizeof bm, &bm) == int(sizeof bm)) {
            return bm.bmWidthBytes;
        }
    }
    return is_image(surface) ? cairo_image_surface_get_stride(surface) : 0;
}

namespace {

// Reads surface pixel (x, y) as premultiplied B, G, R, A.
inline void read_bgra(const std::uint8_t* row, cairo_format_t format, int x, std::uint8_t out[4]) {
    if (format == CAIRO_FORMAT_A8) {
        out[0] = out[1] = out[2] = 0;
        out[3] = row[x];
        return;
    }
    out[0] = row[4 * x];
    out[1] = row[4 * x + 1];
    out[2] = row[4 * x + 2];
    out[3] = format == CAIRO_FORMAT_ARGB32 ? row[4 * x + 3] : 255;
}

// The image surface's pixels packed row after row, `channels` bytes each (4, 3 or 1 by its
// format): alpha alone for a one-byte format, else what `put(bgra, out, channels)` writes from
// the pixel's B, G, R, A bytes. Null when memory runs out.
template <class Put>
std::unique_ptr<std::uint8_t[]> pack_pixels(cairo_surface_t* s, int w, int h, int& channels,
                                            Put put) {
    cairo_surface_flush(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    const std::uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int c = format == CAIRO_FORMAT_ARGB32 ? 4 : format == CAIRO_FORMAT_RGB24 ? 3 : 1;
    channels = c;
    std::unique_ptr<std::uint8_t[]> out(new (std::nothrow) std::uint8_t[std::size_t(w) * h * c]);
    if (!out) {
        return out;
    }
    std::uint8_t* o = out.get();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = data + std::size_t(y) * stride;
        for (int x = 0; x < w; ++x, o += c) {
            std::uint8_t p[4];
            read_bgra(row, format, x, p);
            if (c == 1) {
                o[0] = p[3];
            } else {
                put(p, o, c);
            }
        }
    }
    return out;
}

}  // namespace

bool CQB_DrawContext::CopyToImage(CQB_Image& image) {
    if (!is_image(surface)) {
        return false;
    }
    int w = Width(), h = Height();
    image.FreePixels();
    image.pixels.reset(new std::uint8_t[std::size_t(w) * h * 4]);
    image.width = std::uint32_t(w);
    image.height = std::uint32_t(h);
    image.bits_per_pixel = 32;
    image.byte_size = std::uint32_t(std::size_t(w) * h * 4);
    cairo_surface_flush(surface);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    cairo_format_t format = cairo_image_surface_get_format(surface);
    std::uint8_t* out = image.pixels.get();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, out += 4) {
            std::uint8_t p[4];
            read_bgra(data + std::size_t(y) * stride, format, x, p);
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            out[3] = p[3];
        }
    }
    return true;
}

std::unique_ptr<CQB_Image> CQB_DrawContext::ToImage() {
    auto image = std::make_unique<CQB_Image>();
    if (!CopyToImage(*image)) {
        return nullptr;
    }
    image->resolution_x = image->resolution_y = 72;
    std::uint8_t* p = image->pixels.get();
    for (std::size_t i = 0; i < std::size_t(image->width) * image->height; ++i, p += 4) {
        unsigned a = p[3];
        if (a > 0 && a < 255) {
            for (int k = 0; k < 3; ++k) {
                p[k] = std::uint8_t(std::min(255u, p[k] * 255u / a));
            }
        }
    }
    return image;
}

void CQB_DrawContext::DrawImage(const CQB_Image& image, int x, int y, bool flip) {
    if (!is_image(surface) || !image.pixels) {
        return;
    }
    cairo_format_t format = cairo_image_surface_get_format(surface);
    int c = image.bits_per_pixel == 32   ? 4
            : image.bits_per_pixel == 24 ? 3
            : image.bits_per_pixel == 8  ? 1
                                         : 0;
    if (!c || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) ||
        std::uint64_t(image.width) * image.height * c > image.byte_size) {
        return;
    }
    int sw = Width(), sh = Height();
    cairo_surface_flush(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::int64_t ih = image.height, iw = image.width;
    for (std::int64_t r = 0; r < ih; ++r) {
        std::int64_t ty = y + r;
        if (ty < 0) {
            continue;
        }
        if (ty >= sh) {
            break;
        }
        std::int64_t src_row = flip ? ih - 1 - r : r;
        const std::uint8_t* in = image.pixels.get() + std::size_t(src_row * iw * c);
        std::uint8_t* out = data + std::size_t(ty) * stride;
        for (std::int64_t col = 0; col < iw; ++col) {
            std::int64_t tx = x + col;
            if (tx < 0) {
                continue;
            }
            if (tx >= sw) {
                break;
            }
            const std::uint8_t* p = in + col * c;
            std::uint8_t* o = out + tx * 4;
            if (c == 4) {
                double f = p[3] / 255.0;
                o[0] = std::uint8_t(p[2] * f);
                o[1] = std::uint8_t(p[1] * f);
                o[2] = std::uint8_t(p[0] * f);
                o[3] = p[3];
            } else if (c == 3) {
                o[0] = p[2];
                o[1] = p[1];
                o[2] = p[0];
                o[3] = 255;
            } else {
                o[0] = o[1] = o[2] = p[0];
                o[3] = 255;
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

void CQB_DrawContext::DrawSurfaceRect(double x, double y, double sx, double sy, double w, double h,
                                      CQB_DrawContext& destination) {
    if (!surface || !destination.cr) {
        return;
    }
    cairo_set_source_surface(destination.cr, surface, x - sx, y - sy);
    cairo_rectangle(destination.cr, x, y, w, h);
    cairo_fill(destination.cr);
}

void CQB_DrawContext::DrawOnto(const win::POINT* source, CQB_DrawContext& destination,
                               const win::RECT* dest) {
    if (!surface || !destination.cr) {
        return;
    }
    win::POINT from = source ? *source : win::POINT{surface_rect.left, surface_rect.top};
    win::RECT r = dest ? *dest : destination.surface_rect;
    cairo_set_source_surface(destination.cr, surface, r.left - from.x, r.top - from.y);
    cairo_rectangle(destination.cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(destination.cr);
}

bool CQB_DrawContext::straight_pixels(std::unique_ptr<std::uint8_t[]>& out, int& bits) const {
    cairo_surface_t* s = image_view ? image_view : surface;
    if (!is_image(s)) {
        return false;
    }
    int c = 1;
    out = pack_pixels(s, Width(), Height(), c, [](const std::uint8_t p[4], std::uint8_t* o, int n) {
        unsigned a = p[3];
        for (int k = 0; k < 3; ++k) {
            unsigned v = p[2 - k];
            o[k] = std::uint8_t(a == 0 || a == 255 ? v : std::min(255u, v * 255u / a));
        }
        if (n == 4) {
            o[3] = p[3];
        }
    });
    bits = c * 8;
    return out != nullptr;
}

bool CQB_DrawContext::SavePng(const CQB_FilePath& path) {
    cairo_surface_t* s = image_view ? image_view : surface;
    if (!is_image(s)) {
        return false;
    }
    // The writer takes the surface's own B, G, R, A order, premultiplied, in packed rows.
    const int w = Width(), h = Height();
    int c = 1;
    std::unique_ptr<std::uint8_t[]> pixels = pack_pixels(
        s, w, h, c,
        [](const std::uint8_t p[4], std::uint8_t* o, int n) { std::copy(p, p + n, o); });
    if (!pixels) {
        return false;
    }
    PngSurfaceData png;
    png.width = w;
    png.height = h;
    png.bits_per_pixel = std::uint16_t(c * 8);
    png.pixels = pixels.get();
    png.resolution_x = int(resolution[0]);
    png.resolution_y = int(resolution[1]);
    png.unpremultiply = 1;
    return WritePngFile(png, path);
}

bool CQB_DrawContext::SavePngResampled(const CQB_FilePath& path) {
    if (!is_image(surface)) {
        return false;
    }
    int w = Width(), h = Height();
    int tw = w, th = h;
    if (w != 240) {
        int candidate = int(std::int64_t(h) * 240 / w);
        if (candidate <= h) {
            tw = 240;
            th = std::max(candidate, 1);
        }
    }
    // The surface's straight pixels are what a PNG round trip in memory would give back, so
    // they are taken directly; a thumbnail is filtered from the premultiplied pixels, which
    // also keeps colour from leaking out of transparent areas.
    CQB_ImagePng image;
    cairo_format_t format = cairo_image_surface_get_format(surface);
    bool resized = tw != w || th != h;
    if (resized && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
        cairo_surface_flush(surface);
        // Both formats keep 4 bytes a pixel with unpadded rows, as the resampler reads them.
        std::unique_ptr<std::uint8_t[]> small;
        if (cairo_image_surface_get_stride(surface) == w * 4) {
            small = ResampleImagePixels(cairo_image_surface_get_data(surface),
                                        win::RECT{0, 0, w, h}, win::RECT{0, 0, tw, th}, 32);
        }
        if (small) {
            int c = format == CAIRO_FORMAT_ARGB32 ? 4 : 3;
            image.pixels.reset(new std::uint8_t[std::size_t(tw) * th * c]);
            const std::uint8_t* in = small.get();
            std::uint8_t* out = image.pixels.get();
            for (int i = 0; i < tw * th; ++i, in += 4, out += c) {
                unsigned a = c == 4 ? in[3] : 255;
                for (int k = 0; k < 3; ++k) {
                    unsigned v = in[2 - k];
                    out[k] = std::uint8_t(a == 0 || a == 255 ? v : std::min(255u, v * 255u / a));
                }
                if (c == 4) {
                    out[3] = std::uint8_t(a);
                }
            }
            image.width = std::uint32_t(tw);
            image.height = std::uint32_t(th);
            image.bits_per_pixel = std::uint16_t(c * 8);
            image.byte_size = std::uint32_t(tw * th * c);
        }
    }
    if (!image.pixels) {
        int bits = 0;
        if (!straight_pixels(image.pixels, bits)) {
            return false;
        }
        image.width = std::uint32_t(w);
        image.height = std::uint32_t(h);
        image.bits_per_pixel = std::uint16_t(bits);
        image.byte_size = image.width * image.height * std::uint32_t(bits / 8);
        if (resized) {
            auto small = ResampleImagePixels(image.pixels.get(), win::RECT{0, 0, w, h},
                                             win::RECT{0, 0, tw, th}, bits);
            if (small) {
                image.pixels = std::move(small);
                image.width = std::uint32_t(tw);
                image.height = std::uint32_t(th);
                image.byte_size = std::uint32_t(tw * th * (bits / 8));
            }
        }
    }
    if (resized) {
        for (int i = 0; i < 3; ++i) {
            SharpenImage5x5(image);
        }
    }
    return WritePixelsToPngFile(image.width, image.height, image.bits_per_pixel, image.pixels.get(),
                                path, image.extra_data);
}
