// GDI objects: handle tables, stock objects, pens, brushes, fonts, bitmaps, regions, icons and
// the system colour table.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/detail/gdi_state.h"
#include "platform/res/dialog_template.h"

namespace tarnix::platform::gdi_detail {

namespace {

const cairo_user_data_key_t bits_key{};

std::array<win::COLORREF, win::COLOR_COUNT>& sys_colors() {
    using win::RGB;
    static std::array<win::COLORREF, win::COLOR_COUNT> table = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
        RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
        RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
        RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
        RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 102, 204),   RGB(185, 209, 234),
        RGB(215, 228, 242), RGB(51, 153, 255),  RGB(240, 240, 240)};
    return table;
}

constexpr int sys_brush_base = 100;

win::LOGFONTW make_font(const wchar_t* face, int height, int weight) {
    win::LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = win::DEFAULT_CHARSET;
    std::wcsncpy(lf.lfFaceName, face, win::LF_FACESIZE - 1);
    return lf;
}

win::HGDIOBJ add_stock(std::unique_ptr<GdiObject> o) {
    o->stock = true;
    return win::HGDIOBJ(objects().add(std::move(o)));
}

struct StockTable {
    std::array<win::HGDIOBJ, 20> ids{};
    std::array<win::HGDIOBJ, win::COLOR_COUNT> sys_brushes{};
    win::HGDIOBJ bitmap;
};

StockTable& stock() {
    static StockTable* table = [] {
        auto* t = new StockTable;
        auto brush = [](win::UINT style, win::COLORREF c, int id) {
            auto o = std::make_unique<GdiObject>();
            o->type = win::OBJ_BRUSH;
            o->brush.lbStyle = style;
            o->brush.lbColor = c;
            o->stock_id = id;
            return add_stock(std::move(o));
        };
        auto pen = [](win::UINT style, win::COLORREF c, int id) {
            auto o = std::make_unique<GdiObject>();
            o->type = win::OBJ_PEN;
            o->pen.lopnStyle = style;
            o->pen.lopnWidth = {1, 0};
            o->pen.lopnColor = c;
            o->stock_id = id;
            return add_stock(std::move(o));
        };
        auto font = [](const win::LOGFONTW& lf) {
            auto o = std::make_unique<GdiObject>();
            o->type = win::OBJ_FONT;
            o->font = lf;
            return add_stock(std::move(o));
        };
        t->ids[win::WHITE_BRUSH] = brush(win::BS_SOLID, win::RGB(255, 255, 255), -1);
        t->ids[win::LTGRAY_BRUSH] = brush(win::BS_SOLID, win::RGB(192, 192, 192), -1);
        t->ids[win::GRAY_BRUSH] = brush(win::BS_SOLID, win::RGB(128, 128, 128), -1);
        t->ids[win::DKGRAY_BRUSH] = brush(win::BS_SOLID, win::RGB(64, 64, 64), -1);
        t->ids[win::BLACK_BRUSH] = brush(win::BS_SOLID, 0, -1);
        t->ids[win::NULL_BRUSH] = brush(win::BS_NULL, 0, -1);
        t->ids[win::DC_BRUSH] = brush(win::BS_SOLID, 0, win::DC_BRUSH);
        t->ids[win::WHITE_PEN] = pen(win::PS_SOLID, win::RGB(255, 255, 255), -1);
        t->ids[win::BLACK_PEN] = pen(win::PS_SOLID, 0, -1);
        t->ids[win::NULL_PEN] = pen(win::PS_NULL, 0, -1);
        t->ids[win::DC_PEN] = pen(win::PS_SOLID, 0, win::DC_PEN);
        win::HGDIOBJ gui = font(make_font(L"MS Shell Dlg", -11, win::FW_NORMAL));
        win::HGDIOBJ fixed = font(make_font(L"Courier New", -13, win::FW_NORMAL));
        t->ids[win::DEFAULT_GUI_FONT] = gui;
        t->ids[win::ANSI_VAR_FONT] = gui;
        t->ids[win::DEVICE_DEFAULT_FONT] = gui;
        t->ids[win::SYSTEM_FONT] = font(make_font(L"MS Shell Dlg", -13, win::FW_BOLD));
        t->ids[win::OEM_FIXED_FONT] = fixed;
        t->ids[win::ANSI_FIXED_FONT] = fixed;
        t->ids[win::SYSTEM_FIXED_FONT] = fixed;
        for (int i = 0; i < win::COLOR_COUNT; ++i) {
            t->sys_brushes[i] = brush(win::BS_SOLID, 0, sys_brush_base + i);
        }
        auto bm = std::make_unique<GdiObject>();
        bm->type = win::OBJ_BITMAP;
        bm->bitmap = make_bitmap(1, 1, 1, true);
        bm->bitmap->palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        bm->bitmap->stock = true;
        t->bitmap = add_stock(std::move(bm));
        return t;
    }();
    return *table;
}

int g_dpi_x = 96;
int g_dpi_y = 96;

}  // namespace

Bitmap::~Bitmap() {
    if (native) {
        cairo_surface_destroy(native);  // frees the bits with it
    } else {
        std::free(bits);
    }
}

void Bitmap::TakePalette(const win::BITMAPINFO& info) {
    const win::BITMAPINFOHEADER& h = info.bmiHeader;
    if (h.biBitCount > 8) {
        return;
    }
    std::size_t n = std::size_t(1) << h.biBitCount;
    if (h.biClrUsed && h.biClrUsed < n) {
        n = h.biClrUsed;
    }
    palette.assign(info.bmiColors, info.bmiColors + n);
}

Dc::~Dc() {
    if (surface) {
        cairo_surface_destroy(surface);
    }
}

HandleTable<GdiObject>& objects() {
    static auto* table = new HandleTable<GdiObject>;
    return *table;
}

HandleTable<Dc>& dcs() {
    static auto* table = new HandleTable<Dc>;
    return *table;
}

HandleTable<Icon>& icons() {
    static auto* table = new HandleTable<Icon>;
    return *table;
}

std::unique_ptr<Bitmap> make_bitmap(int width, int height, int bits_per_pixel, bool top_down) {
    constexpr int max_side = 32767;
    if (width < 1 || height < 1 || width > max_side || height > max_side) {
        return nullptr;
    }
    if (bits_per_pixel != 1 && bits_per_pixel != 8 && bits_per_pixel != 24 &&
        bits_per_pixel != 32) {
        return nullptr;
    }
    std::int64_t stride = ((std::int64_t(width) * bits_per_pixel + 31) / 32) * 4;
    if (stride * height > std::int64_t(0x7FFFFFFF)) {
        return nullptr;
    }
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    b->bits_per_pixel = bits_per_pixel;
    b->top_down = top_down;
    b->stride = int(stride);
    b->bits = static_cast<unsigned char*>(std::calloc(std::size_t(stride) * height, 1));
    if (!b->bits) {
        return nullptr;
    }
    if (bits_per_pixel == 32 && top_down) {
        cairo_surface_t* s = cairo_image_surface_create_for_data(b->bits, CAIRO_FORMAT_RGB24, width,
                                                                 height, b->stride);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_set_user_data(s, &bits_key, b->bits, std::free) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        b->native = s;
    }
    return b;
}

Bitmap* bitmap(win::HGDIOBJ h) {
    GdiObject* o = object(h);
    return o && o->type == win::OBJ_BITMAP ? o->bitmap.get() : nullptr;
}

const win::LOGPEN& current_pen(const Dc& d, win::LOGPEN& scratch) {
    GdiObject* o = object(d.state.pen);
    if (!o || o->type != win::OBJ_PEN) {
        o = object(stock().ids[win::BLACK_PEN]);
    }
    scratch = o->pen;
    if (o->stock_id == win::DC_PEN) {
        scratch.lopnColor = d.state.dc_pen_color;
    }
    return scratch;
}

bool brush_color(const Dc& d, win::HGDIOBJ brush, win::COLORREF& color) {
    GdiObject* o = object(brush);
    if (!o || o->type != win::OBJ_BRUSH) {
        return false;
    }
    if (o->brush.lbStyle == win::BS_NULL) {
        return false;
    }
    color = o->brush.lbColor & 0xFFFFFF;
    if (o->stock_id == win::DC_BRUSH) {
        color = d.state.dc_brush_color;
    } else if (o->stock_id >= sys_brush_base) {
        color = sys_colors()[o->stock_id - sys_brush_base];
    }
    return true;
}

const win::LOGFONTW& current_font(const Dc& d) {
    GdiObject* o = object(d.state.font);
    if (!o || o->type != win::OBJ_FONT) {
        o = object(stock().ids[win::SYSTEM_FONT]);
    }
    return o->font;
}

Bitmap* current_bitmap(const Dc& d) {
    return bitmap(d.state.bitmap);
}

win::HGDIOBJ stock_bitmap() {
    return stock().bitmap;
}

int screen_dpi_x() {
    return g_dpi_x;
}
int screen_dpi_y() {
    return g_dpi_y;
}

void decode_rows(const Bitmap& b, std::uint32_t* out, int out_stride) {
    for (int y = 0; y < b.height; ++y) {
        int row = b.top_down ? y : b.height - 1 - y;
        const unsigned char* p = b.bits + std::size_t(row) * b.stride;
        std::uint32_t* o = out + std::size_t(y) * out_stride;
        switch (b.bits_per_pixel) {
            case 32:
                std::memcpy(o, p, std::size_t(b.width) * 4);
                break;
            case 24:
                for (int x = 0; x < b.width; ++x, p += 3) {
                    o[x] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) |
                           p[0];
                }
                break;
            default:
                for (int x = 0; x < b.width; ++x) {
                    unsigned index =
                        b.bits_per_pixel == 8 ? p[x] : (p[x >> 3] >> (7 - (x & 7))) & 1u;
                    win::RGBQUAD q = index < b.palette.size() ? b.palette[index] : win::RGBQUAD{};
                    o[x] = 0xFF000000u | (std::uint32_t(q.rgbRed) << 16) |
                           (std::uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
                }
                break;
        }
    }
}

namespace {

unsigned nearest_index(const std::vector<win::RGBQUAD>& palette, std::uint32_t px) {
    int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    unsigned best = 0;
    long best_d = -1;
    for (unsigned i = 0; i < palette.size(); ++i) {
        long dr = r - palette[i].rgbRed, dg = g - palette[i].rgbGreen, db = b - palette[i].rgbBlue;
        long dist = dr * dr + dg * dg + db * db;
        if (best_d < 0 || dist < best_d) {
            best_d = dist;
            best = i;
        }
    }
    return best;
}

}  // namespace

void encode_rows(Bitmap& b, const std::uint32_t* in, int in_stride) {
    std::uint32_t last_px = 0;
    unsigned last_index = 0;
    bool have_last = false;
    for (int y = 0; y < b.height; ++y) {
        int row = b.top_down ? y : b.height - 1 - y;
        unsigned char* p = b.bits + std::size_t(row) * b.stride;
        const std::uint32_t* s = in + std::size_t(y) * in_stride;
        switch (b.bits_per_pixel) {
            case 32:
                for (int x = 0; x < b.width; ++x) {
                    p[4 * x] = s[x] & 0xFF;
                    p[4 * x + 1] = (s[x] >> 8) & 0xFF;
                    p[4 * x + 2] = (s[x] >> 16) & 0xFF;
                }
                break;
            case 24:
                for (int x = 0; x < b.width; ++x, p += 3) {
                    p[0] = s[x] & 0xFF;
                    p[1] = (s[x] >> 8) & 0xFF;
                    p[2] = (s[x] >> 16) & 0xFF;
                }
                break;
            default:
                for (int x = 0; x < b.width; ++x) {
                    std::uint32_t px = s[x] & 0xFFFFFF;
                    if (!have_last || px != last_px) {
                        last_index = nearest_index(b.palette, px);
                        last_px = px;
                        have_last = true;
                    }
                    if (b.bits_per_pixel == 8) {
                        p[x] = static_cast<unsigned char>(last_index);
                    } else if (last_index) {
                        p[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
                    } else {
                        p[x >> 3] &= static_cast<unsigned char>(~(0x80u >> (x & 7)));
                    }
                }
                break;
        }
    }
}

std::string to_utf8(const wchar_t* text, int length) {
    if (!text) {
        return {};
    }
    const std::size_t n = length < 0 ? std::wcslen(text) : std::size_t(length);
    return tarnix::res::to_utf8(std::wstring_view(text, n));
}

}  // namespace tarnix::platform::gdi_detail

namespace tarnix::platform {

void set_screen_dpi(int x, int y) {
    if (x > 0 && y > 0) {
        gdi_detail::g_dpi_x = x;
        gdi_detail::g_dpi_y = y;
    }
}

}  // namespace tarnix::platform

namespace win {

using namespace tarnix::platform::gdi_detail;

HGDIOBJ GetStockObject(int id) {
    if (id < 0 || id >= int(stock().ids.size())) {
        return nullptr;
    }
    return stock().ids[id];
}

BOOL DeleteObject(HGDIOBJ h) {
    GdiObject* o = object(h);
    if (!o) {
        return 0;
    }
    if (o->stock) {
        return 1;
    }
    if (o->type == OBJ_BITMAP && o->bitmap->selected_in) {
        // Win32 refuses to delete a bitmap that is still selected into a DC.
        if (dcs().get(o->bitmap->selected_in)) {
            return 0;
        }
    }
    objects().remove(h.value);
    return 1;
}

DWORD GetObjectType(HGDIOBJ h) {
    GdiObject* o = object(h);
    return o ? o->type : 0;
}

int GetObjectW(HGDIOBJ h, int size, void* out) {
    GdiObject* o = object(h);
    if (!o) {
        return 0;
    }
    auto copy = [&](const auto& value) {
        int n = int(sizeof(value));
        if (!out) {
            return n;
        }
        if (size < n) {
            return 0;
        }
        std::memcpy(out, &value, std::size_t(n));
        return n;
    };
    switch (o->type) {
        case OBJ_PEN:
            return copy(o->pen);
        case OBJ_BRUSH:
            return copy(o->brush);
        case OBJ_FONT:
            return copy(o->font);
        case OBJ_BITMAP: {
            const Bitmap& b = *o->bitmap;
            BITMAP bm;
            bm.bmWidth = b.width;
            bm.bmHeight = b.height;
            bm.bmWidthBytes = b.stride;
            bm.bmBitsPixel = WORD(b.bits_per_pixel);
            bm.bmBits = b.bits;
            if (size >= int(sizeof(DIBSECTION))) {
                DIBSECTION ds;
                ds.dsBm = bm;
                ds.dsBmih.biWidth = b.width;
                ds.dsBmih.biHeight = b.top_down ? -b.height : b.height;
                ds.dsBmih.biBitCount = WORD(b.bits_per_pixel);
                ds.dsBmih.biSizeImage = DWORD(b.stride) * DWORD(b.height);
                return copy(ds);
            }
            return copy(bm);
        }
        default:
            return 0;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < 0 || style > int(PS_INSIDEFRAME)) {
        return nullptr;
    }
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_PEN;
    o->pen.lopnStyle = UINT(style);
    o->pen.lopnWidth = {std::max(width, 0), 0};
    o->pen.lopnColor = color & 0xFFFFFF;
    return HPEN(objects().add(std::move(o)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) {
        return nullptr;
    }
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_BRUSH;
    o->brush = *brush;
    o->brush.lbColor &= 0xFFFFFF;
    return HBRUSH(objects().add(std::move(o)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = color;
    return CreateBrushIndirect(&lb);
}

DWORD GetSysColor(int index) {
    return index >= 0 && index < COLOR_COUNT ? sys_colors()[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    return index >= 0 && index < COLOR_COUNT ? HBRUSH(stock().sys_brushes[index]) : nullptr;
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colors) {
    if (count < 0 || (count && (!indices || !colors))) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (indices[i] >= 0 && indices[i] < COLOR_COUNT) {
            sys_colors()[indices[i]] = colors[i] & 0xFFFFFF;
        }
    }
    return 1;
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) {
        return nullptr;
    }
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_FONT;
    o->font = *font;
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return HFONT(objects().add(std::move(o)));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD) {
    if (bits) {
        *bits = nullptr;
    }
    if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biCompression != BI_RGB ||
        info->bmiHeader.biPlanes != 1) {
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biHeight == std::numeric_limits<LONG>::min()) {
        return nullptr;
    }
    auto b = make_bitmap(h.biWidth, std::abs(h.biHeight), h.biBitCount, h.biHeight < 0);
    if (!b) {
        return nullptr;
    }
    b->TakePalette(*info);
    if (bits) {
        *bits = b->bits;
    }
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_BITMAP;
    o->bitmap = std::move(b);
    return HBITMAP(objects().add(std::move(o)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32)) {
        return nullptr;
    }
    auto b = make_bitmap(width, height, int(bits_per_pixel), true);
    if (!b) {
        return nullptr;
    }
    if (bits_per_pixel == 1) {
        b->palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        if (bits) {
            // Device-dependent monochrome rows are padded to 2 bytes.
            int src_stride = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y) {
                std::memcpy(b->bits + std::size_t(y) * b->stride,
                            static_cast<const unsigned char*>(bits) + std::size_t(y) * src_stride,
                            std::size_t((width + 7) / 8));
            }
        }
    } else if (bits) {
        std::memcpy(b->bits, bits, std::size_t(b->stride) * height);
    }
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_BITMAP;
    o->bitmap = std::move(b);
    return HBITMAP(objects().add(std::move(o)));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    Dc* d = dc(hdc);
    if (!d) {
        return nullptr;
    }
    // As in Win32, a memory DC that still holds its monochrome default bitmap gives a
    // monochrome bitmap.
    Bitmap* current = d->kind == DcKind::memory ? current_bitmap(*d) : nullptr;
    UINT bpp = current && current->bits_per_pixel == 1 ? 1 : 32;
    return CreateBitmap(width, height, 1, bpp, nullptr);
}

// ---- Regions ----

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_REGION;
    cairo_rectangle_int_t r{std::min(left, right), std::min(top, bottom), std::abs(right - left),
                            std::abs(bottom - top)};
    o->region.reset(cairo_region_create_rectangle(&r));
    return HRGN(objects().add(std::move(o)));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

namespace {

cairo_region_t* region(HRGN h) {
    GdiObject* o = object(h);
    return o && o->type == OBJ_REGION ? o->region.get() : nullptr;
}

int region_kind(cairo_region_t* r) {
    int n = cairo_region_num_rectangles(r);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    GdiObject* o = object(rgn);
    if (!o || o->type != OBJ_REGION) {
        return 0;
    }
    cairo_rectangle_int_t r{std::min(left, right), std::min(top, bottom), std::abs(right - left),
                            std::abs(bottom - top)};
    o->region.reset(cairo_region_create_rectangle(&r));
    return 1;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    GdiObject* d = object(dest);
    cairo_region_t* a = region(src1);
    if (!d || d->type != OBJ_REGION || !a) {
        return ERROR;
    }
    cairo_region_t* result = cairo_region_copy(a);
    if (mode != RGN_COPY) {
        cairo_region_t* b = region(src2);
        if (!b) {
            cairo_region_destroy(result);
            return ERROR;
        }
        switch (mode) {
            case RGN_AND:
                cairo_region_intersect(result, b);
                break;
            case RGN_OR:
                cairo_region_union(result, b);
                break;
            case RGN_XOR:
                cairo_region_xor(result, b);
                break;
            case RGN_DIFF:
                cairo_region_subtract(result, b);
                break;
            default:
                cairo_region_destroy(result);
                return ERROR;
        }
    }
    d->region.reset(result);
    return region_kind(result);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    cairo_region_t* r = region(rgn);
    if (!r) {
        return ERROR;
    }
    cairo_region_translate(r, dx, dy);
    return region_kind(r);
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    cairo_region_t* r = region(rgn);
    if (!r || !rect) {
        return ERROR;
    }
    cairo_rectangle_int_t e;
    cairo_region_get_extents(r, &e);
    *rect = {e.x, e.y, e.x + e.width, e.y + e.height};
    return region_kind(r);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    cairo_region_t* r = region(rgn);
    return r && cairo_region_contains_point(r, x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    cairo_region_t* r = region(rgn);
    if (!r || !rect) {
        return 0;
    }
    cairo_rectangle_int_t e{rect->left, rect->top, rect->right - rect->left,
                            rect->bottom - rect->top};
    return e.width > 0 && e.height > 0 &&
           cairo_region_contains_rectangle(r, &e) != CAIRO_REGION_OVERLAP_OUT;
}

// ---- Icons ----

HICON CreateIconIndirect(const ICONINFO* info) {
    Bitmap* color = info ? bitmap(info->hbmColor) : nullptr;
    if (!color) {
        return nullptr;
    }
    Bitmap* mask = bitmap(info->hbmMask);
    auto icon = std::make_unique<Icon>();
    icon->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, color->width, color->height);
    if (cairo_surface_status(icon->image) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(icon->image));
    int stride = cairo_image_surface_get_stride(icon->image) / 4;
    decode_rows(*color, px, stride);
    bool has_alpha = false;
    if (color->bits_per_pixel == 32) {
        for (int y = 0; y < color->height && !has_alpha; ++y) {
            for (int x = 0; x < color->width; ++x) {
                if (px[std::size_t(y) * stride + x] >> 24) {
                    has_alpha = true;
                    break;
                }
            }
        }
    }
    std::vector<std::uint32_t> mask_px;
    if (!has_alpha && mask) {
        mask_px.resize(std::size_t(mask->width) * mask->height);
        decode_rows(*mask, mask_px.data(), mask->width);
    }
    for (int y = 0; y < color->height; ++y) {
        for (int x = 0; x < color->width; ++x) {
            std::uint32_t& p = px[std::size_t(y) * stride + x];
            if (has_alpha) {
                std::uint32_t a = p >> 24;
                if (a == 255 || a == 0) {
                    p = a ? p : 0;
                    continue;
                }
                auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                p = (a << 24) | (pm((p >> 16) & 0xFF) << 16) | (pm((p >> 8) & 0xFF) << 8) |
                    pm(p & 0xFF);
            } else {
                bool transparent = !mask_px.empty() && x < mask->width && y < mask->height &&
                                   (mask_px[std::size_t(y) * mask->width + x] & 0xFFFFFF);
                p = transparent ? 0 : (p | 0xFF000000u);
            }
        }
    }
    cairo_surface_mark_dirty(icon->image);
    return HICON(icons().add(std::move(icon)));
}

BOOL DestroyIcon(HICON icon) {
    return icons().remove(icon.value) != nullptr;
}

// ---- Rectangles ----

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r) {
        return 0;
    }
    *r = {left, top, right, bottom};
    return 1;
}

BOOL SetRectEmpty(RECT* r) {
    return SetRect(r, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) {
        return 0;
    }
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return 1;
}

BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) {
        return 0;
    }
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return 1;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) {
        return 0;
    }
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *out = {};
        return 0;
    }
    *out = r;
    return 1;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) {
        return 0;
    }
    if (IsRectEmpty(a)) {
        *out = IsRectEmpty(b) ? RECT{} : *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(out);
}

BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && *a == *b;
}

BOOL CopyRect(RECT* out, const RECT* src) {
    if (!out || !src) {
        return 0;
    }
    *out = *src;
    return 1;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    std::int64_t num = std::int64_t(a) * b;
    std::int64_t den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
    if (q > INT32_MAX || q < INT32_MIN) {
        return -1;
    }
    return int(q);
}

}  // namespace win
