// Private records behind the drawing stand-in's handles, shared by its source files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <functional>
#include <map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/handle_table.h"

namespace tarnix::platform::gdi_detail {

// An owned cairo region; null stands for "no region".
class Region {
public:
    Region() = default;
    explicit Region(cairo_region_t* r) : r_(r) {}
    Region(const Region& o) : r_(o.r_ ? cairo_region_copy(o.r_) : nullptr) {}
    Region& operator=(const Region& o) {
        if (this != &o) {
            reset(o.r_ ? cairo_region_copy(o.r_) : nullptr);
        }
        return *this;
    }
    ~Region() { reset(nullptr); }
    void reset(cairo_region_t* r) {
        if (r_) {
            cairo_region_destroy(r_);
        }
        r_ = r;
    }
    cairo_region_t* get() const { return r_; }

private:
    cairo_region_t* r_ = nullptr;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 32;
    bool top_down = true;
    int stride = 0;
    unsigned char* bits = nullptr;
    std::vector<win::RGBQUAD> palette;
    // For 32-bit top-down bitmaps: the 24-bit RGB image surface over the bits, which owns them.
    cairo_surface_t* native = nullptr;
    std::uint64_t selected_in = 0;  // the DC that has it selected
    bool stock = false;
    ~Bitmap();
    // For 1 and 8 bits: the colour table after the header, biClrUsed entries (all 2^bits when
    // it is 0 or more).
    void TakePalette(const win::BITMAPINFO& info);
};

struct GdiObject {
    win::UINT type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION
    bool stock = false;
    win::LOGPEN pen;
    win::LOGBRUSH brush;
    int stock_id = -1;  // DC_BRUSH / DC_PEN take the DC's colour
    win::LOGFONTW font;
    std::unique_ptr<Bitmap> bitmap;
    Region region;
};

struct DcState {
    win::HGDIOBJ pen, brush, font, bitmap;
    win::COLORREF text_color = 0;
    win::COLORREF bk_color = 0xFFFFFF;
    int bk_mode = win::OPAQUE;
    int rop2 = win::R2_COPYPEN;
    int stretch_mode = win::BLACKONWHITE;
    int poly_fill_mode = win::ALTERNATE;
    win::UINT text_align = 0;
    int map_mode = win::MM_TEXT;
    win::SIZE window_ext{1, 1};
    win::SIZE viewport_ext{1, 1};
    win::POINT window_org;
    win::POINT viewport_org;
    win::POINT brush_org;
    win::POINT position;
    win::COLORREF dc_brush_color = 0xFFFFFF;
    win::COLORREF dc_pen_color = 0;
    Region clip;  // device units; null: no clip
};

enum class DcKind { memory, info, surface };

struct Dc {
    DcKind kind = DcKind::memory;
    DcState state;
    std::vector<DcState> saved;
    cairo_surface_t* surface = nullptr;  // surface DCs: referenced
    int origin_x = 0;
    int origin_y = 0;
    Region visible;  // surface DCs: device units; null: the whole surface
    std::map<int, int> caps;          // answered by GetDeviceCaps before the screen's values
    std::function<void()> on_delete;  // printer DCs end their job here
    ~Dc();
};

struct Icon {
    cairo_surface_t* image = nullptr;  // premultiplied ARGB
    ~Icon() {
        if (image) {
            cairo_surface_destroy(image);
        }
    }
};

HandleTable<GdiObject>& objects();
HandleTable<Dc>& dcs();
HandleTable<Icon>& icons();

inline GdiObject* object(win::HGDIOBJ h) {
    return objects().get(h.value);
}
inline Dc* dc(win::HDC h) {
    return dcs().get(h.value);
}
Bitmap* bitmap(win::HGDIOBJ h);
// A zeroed bitmap of 1, 8, 24 or 32 bits per pixel; null when the size or depth is refused.
std::unique_ptr<Bitmap> make_bitmap(int width, int height, int bits_per_pixel, bool top_down);
win::HGDIOBJ stock_bitmap();

// The objects a DC uses, falling back to the stock defaults when a handle went stale.
const win::LOGPEN& current_pen(const Dc& d, win::LOGPEN& scratch);
bool brush_color(const Dc& d, win::HGDIOBJ brush, win::COLORREF& color);  // false: hollow
const win::LOGFONTW& current_font(const Dc& d);
Bitmap* current_bitmap(const Dc& d);

// A DC's pixel bounds in its device units (empty for DCs that draw nowhere).
win::RECT dc_bounds(const Dc& d);

int screen_dpi_x();
int screen_dpi_y();

// Mapping between logical and device units.
double scale_x(const DcState& s);
double scale_y(const DcState& s);
void to_device(const DcState& s, double lx, double ly, double& dx, double& dy);
win::POINT to_device_point(const DcState& s, int x, int y);
win::RECT to_device_rect(const DcState& s, const win::RECT& r);  // normalised
void to_logical(const DcState& s, double dx, double dy, double& lx, double& ly);

// Pixel layouts: 32-bit values 0x00RRGGBB (the alpha byte left as it was when reading a
// 32-bit bitmap) to and from a bitmap's rows.
void decode_rows(const Bitmap& b, std::uint32_t* out, int out_stride_pixels);
void encode_rows(Bitmap& b, const std::uint32_t* in, int in_stride_pixels);

// A drawing target for one operation: a cairo context on the DC's pixels, clipped to its
// visible and clip regions and translated to its origin (device units). Bitmaps of layouts
// cairo cannot wrap are drawn on a converted copy written back when the target ends.
class Target {
public:
    explicit Target(Dc& d);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    bool ok() const { return cr_ != nullptr; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    // Applies the DC's origin and clip to another context of the same size (a mask).
    void apply_clip(cairo_t* other) const;
    // The surface's bounds in the DC's device units.
    win::RECT bounds() const;
    int origin_x() const { return ox_; }
    int origin_y() const { return oy_; }
    bool is_image() const;

private:
    Dc& dc_;
    cairo_t* cr_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    Bitmap* shadow_of_ = nullptr;
    int ox_ = 0;
    int oy_ = 0;
};

// Paints what `draw` fills or strokes (a path already in device units) in `color` under the
// DC's ROP2 mix mode.
template <class Draw>
void paint_rop2(Target& t, int rop2, win::COLORREF color, Draw draw);
void apply_rop2_mask(Target& t, cairo_surface_t* mask, int rop2, win::COLORREF color);

template <class Draw>
void paint_rop2(Target& t, int rop2, win::COLORREF color, Draw draw) {
    if (rop2 == win::R2_NOP) {
        return;
    }
    if (rop2 == win::R2_COPYPEN || !t.is_image()) {
        cairo_set_source_rgb(t.cr(), win::GetRValue(color) / 255.0, win::GetGValue(color) / 255.0,
                             win::GetBValue(color) / 255.0);
        draw(t.cr());
        return;
    }
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, cairo_image_surface_get_width(t.surface()),
                                   cairo_image_surface_get_height(t.surface()));
    cairo_t* m = cairo_create(mask);
    cairo_set_antialias(m, CAIRO_ANTIALIAS_NONE);
    t.apply_clip(m);
    cairo_set_source_rgb(m, 0, 0, 0);
    draw(m);
    cairo_destroy(m);
    apply_rop2_mask(t, mask, rop2, color);
    cairo_surface_destroy(mask);
}

// Pixels of a DC's device rectangle as 0x00RRGGBB values (or premultiplied ARGB when
// `with_alpha`); false when the DC has no readable pixels. Outside pixels read as 0.
bool read_pixels(Dc& d, const win::RECT& device_rect, std::vector<std::uint32_t>& out,
                 bool with_alpha);

// UTF-8 of a wide text; length -1 runs to the terminating zero.
std::string to_utf8(const wchar_t* text, int length);

}  // namespace tarnix::platform::gdi_detail
