// Lines, rectangles, ellipses, polygons, fills and single pixels, drawn in device units as GDI
// rasterises them: aliased, thin lines by a Bresenham walk that leaves out the end point.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/detail/gdi_state.h"

namespace tarnix::platform::gdi_detail {

namespace {

struct Pen {
    bool visible = false;
    bool thin = true;
    double width = 1;
    win::UINT style = win::PS_SOLID;
    win::COLORREF color = 0;
};

Pen resolve_pen(const Dc& d) {
    win::LOGPEN scratch;
    const win::LOGPEN& lp = current_pen(d, scratch);
    Pen p;
    p.visible = lp.lopnStyle != win::PS_NULL;
    p.style = lp.lopnStyle;
    p.color = lp.lopnColor & 0xFFFFFF;
    double w = lp.lopnWidth.x <= 1 ? 1.0 : lp.lopnWidth.x * std::fabs(scale_x(d.state));
    p.thin = lp.lopnWidth.x <= 1 || w < 1.5;
    p.width = p.thin ? 1.0 : std::round(w);
    return p;
}

// On/off run lengths of the cosmetic pen styles.
std::vector<int> dash_pattern(win::UINT style) {
    switch (style) {
        case win::PS_DASH:
            return {18, 6};
        case win::PS_DOT:
            return {3, 3};
        case win::PS_DASHDOT:
            return {9, 6, 3, 6};
        case win::PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

class PixelWalk {
public:
    explicit PixelWalk(win::UINT style) : pattern_(dash_pattern(style)) {}

    // Pixels from a to b, leaving out b.
    void segment(win::POINT a, win::POINT b) {
        int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        int x = a.x, y = a.y;
        while (x != b.x || y != b.y) {
            plot(x, y);
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

    const std::vector<win::POINT>& pixels() const { return pixels_; }

private:
    void plot(int x, int y) {
        bool on = true;
        if (!pattern_.empty()) {
            on = (run_ % 2) == 0;
            if (++count_ >= pattern_[run_]) {
                count_ = 0;
                run_ = (run_ + 1) % int(pattern_.size());
            }
        }
        if (on) {
            pixels_.push_back({x, y});
        }
    }

    std::vector<int> pattern_;
    int run_ = 0;
    int count_ = 0;
    std::vector<win::POINT> pixels_;
};

void fill_pixels(cairo_t* cr, const std::vector<win::POINT>& pixels) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const win::POINT& p : pixels) {
        cairo_rectangle(cr, p.x, p.y, 1, 1);
    }
    cairo_fill(cr);
}

// Strokes device points as a polyline (closed: back to the first point) with the DC's pen.
void stroke_points(Dc& d, Target& t, const Pen& pen, const std::vector<win::POINT>& pts,
                   bool closed) {
    if (!pen.visible || pts.size() < 2) {
        return;
    }
    if (pen.thin) {
        PixelWalk walk(pen.style);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            walk.segment(pts[i], pts[i + 1]);
        }
        if (closed) {
            walk.segment(pts.back(), pts.front());
        }
        paint_rop2(t, d.state.rop2, pen.color,
                   [&](cairo_t* cr) { fill_pixels(cr, walk.pixels()); });
        return;
    }
    paint_rop2(t, d.state.rop2, pen.color, [&](cairo_t* cr) {
        cairo_set_line_width(cr, pen.width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
        }
        if (closed) {
            cairo_close_path(cr);
        }
        cairo_stroke(cr);
    });
}

// Strokes device points as an open polyline with the DC's selected pen.
void stroke_open(Dc& d, const std::vector<win::POINT>& pts) {
    Target t(d);
    if (t.ok()) {
        stroke_points(d, t, resolve_pen(d), pts, false);
    }
}

bool fill_brush(Dc& d, Target& t, int rop2, const auto& path) {
    win::COLORREF color;
    if (!brush_color(d, d.state.brush, color)) {
        return false;
    }
    paint_rop2(t, rop2, color, [&](cairo_t* cr) {
        path(cr);
        cairo_fill(cr);
    });
    return true;
}

void ellipse_path(cairo_t* cr, double l, double t, double r, double b) {
    double rx = (r - l) / 2, ry = (b - t) / 2;
    if (rx <= 0 || ry <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, l + rx, t + ry);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

std::vector<win::POINT> to_device_points(const DcState& s, const win::POINT* points, int count) {
    std::vector<win::POINT> pts;
    pts.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        pts.push_back(to_device_point(s, points[i].x, points[i].y));
    }
    return pts;
}

// Paints the device rectangle of `rect` in the brush's colour with `draw(cr, device_rect)`.
template <typename Draw>
int paint_brush_rect(win::HDC hdc, const win::RECT* rect, win::HBRUSH brush, Draw draw) {
    Dc* d = dc(hdc);
    win::COLORREF color;
    if (!d || !rect || !brush_color(*d, brush, color)) {
        return 0;
    }
    win::RECT r = to_device_rect(d->state, *rect);
    Target t(*d);
    if (t.ok() && r.right > r.left && r.bottom > r.top) {
        paint_rop2(t, win::R2_COPYPEN, color, [&](cairo_t* cr) { draw(cr, r); });
    }
    return 1;
}

// Draws a shape in the logical box with `draw(dc, target, device_rect)`; nothing for an empty
// box. 0 for a handle that is not a DC.
template <typename Draw>
win::BOOL draw_box(win::HDC hdc, const win::RECT& box, const Draw& draw) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    win::RECT r = to_device_rect(d->state, box);
    Target t(*d);
    if (t.ok() && r.right - r.left >= 1 && r.bottom - r.top >= 1) {
        draw(*d, t, r);
    }
    return 1;
}

}  // namespace

}  // namespace tarnix::platform::gdi_detail

namespace win {

using namespace tarnix::platform::gdi_detail;

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    if (old) {
        *old = d->state.position;
    }
    d->state.position = {x, y};
    return 1;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* point) {
    Dc* d = dc(hdc);
    if (!d || !point) {
        return 0;
    }
    *point = d->state.position;
    return 1;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    std::vector<POINT> pts = {to_device_point(d->state, d->state.position.x, d->state.position.y),
                              to_device_point(d->state, x, y)};
    d->state.position = {x, y};
    stroke_open(*d, pts);
    return 1;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    Dc* d = dc(hdc);
    if (!d || count < 2 || !points) {
        return 0;
    }
    std::vector<POINT> pts = to_device_points(d->state, points, count);
    stroke_open(*d, pts);
    return 1;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Dc* d = dc(hdc);
    if (!d || count < 2 || !points) {
        return 0;
    }
    std::vector<POINT> pts = to_device_points(d->state, points, count);
    Target t(*d);
    if (!t.ok()) {
        return 1;
    }
    fill_brush(*d, t, d->state.rop2, [&](cairo_t* cr) {
        cairo_set_fill_rule(cr, d->state.poly_fill_mode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                   : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            cairo_line_to(cr, pts[i].x, pts[i].y);
        }
        cairo_close_path(cr);
    });
    stroke_points(*d, t, resolve_pen(*d), pts, true);
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    return draw_box(hdc, {left, top, right, bottom}, [](Dc& d, Target& t, const RECT& r) {
        Pen pen = resolve_pen(d);
        // Without a pen the filled area is one pixel narrower and shorter, as in Win32.
        int shrink = pen.visible ? 0 : 1;
        fill_brush(d, t, d.state.rop2, [&](cairo_t* cr) {
            cairo_rectangle(cr, r.left, r.top, r.right - r.left - shrink,
                            r.bottom - r.top - shrink);
        });
        if (!pen.visible) {
            return;
        }
        if (pen.thin) {
            stroke_points(d, t, pen,
                          {{r.left, r.top},
                           {r.right - 1, r.top},
                           {r.right - 1, r.bottom - 1},
                           {r.left, r.bottom - 1}},
                          true);
            return;
        }
        paint_rop2(t, d.state.rop2, pen.color, [&](cairo_t* cr) {
            double half = pen.width / 2;
            cairo_set_line_width(cr, pen.width);
            cairo_rectangle(cr, r.left + half, r.top + half, r.right - r.left - pen.width,
                            r.bottom - r.top - pen.width);
            cairo_stroke(cr);
        });
    });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    return draw_box(hdc, {left, top, right, bottom}, [](Dc& d, Target& t, const RECT& r) {
        Pen pen = resolve_pen(d);
        fill_brush(d, t, d.state.rop2,
                   [&](cairo_t* cr) { ellipse_path(cr, r.left, r.top, r.right, r.bottom); });
        if (pen.visible) {
            paint_rop2(t, d.state.rop2, pen.color, [&](cairo_t* cr) {
                double half = pen.width / 2;
                cairo_set_line_width(cr, pen.width);
                ellipse_path(cr, r.left + half, r.top + half, r.right - half, r.bottom - half);
                cairo_stroke(cr);
            });
        }
    });
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    return paint_brush_rect(hdc, rect, brush, [](cairo_t* cr, const RECT& r) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
    });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    return paint_brush_rect(hdc, rect, brush, [](cairo_t* cr, const RECT& r) {
        int w = r.right - r.left, h = r.bottom - r.top;
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_rectangle(cr, r.left, r.top, w, 1);
        cairo_rectangle(cr, r.left, r.bottom - 1, w, 1);
        cairo_rectangle(cr, r.left, r.top, 1, h);
        cairo_rectangle(cr, r.right - 1, r.top, 1, h);
        cairo_fill(cr);
    });
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    if (!rect) {
        return 0;
    }
    return PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                  DSTINVERT);
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    Dc* d = dc(hdc);
    GdiObject* o = object(rgn);
    COLORREF color;
    if (!d || !o || o->type != OBJ_REGION || !brush_color(*d, brush, color)) {
        return 0;
    }
    Target t(*d);
    if (t.ok()) {
        paint_rop2(t, R2_COPYPEN, color, [&](cairo_t* cr) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            int n = cairo_region_num_rectangles(o->region.get());
            for (int i = 0; i < n; ++i) {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(o->region.get(), i, &r);
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            }
            cairo_fill(cr);
        });
    }
    return 1;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* d = dc(hdc);
    if (!d) {
        return CLR_INVALID;
    }
    POINT p = to_device_point(d->state, x, y);
    std::vector<std::uint32_t> px;
    if (!read_pixels(*d, {p.x, p.y, p.x + 1, p.y + 1}, px, true)) {
        return CLR_INVALID;
    }
    RECT b = dc_bounds(*d);
    if (!PtInRect(&b, p)) {
        return CLR_INVALID;
    }
    std::uint32_t v = px[0];
    return RGB(BYTE((v >> 16) & 0xFF), BYTE((v >> 8) & 0xFF), BYTE(v & 0xFF));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Dc* d = dc(hdc);
    if (!d) {
        return CLR_INVALID;
    }
    POINT p = to_device_point(d->state, x, y);
    RECT b = dc_bounds(*d);
    if (!PtInRect(&b, p)) {
        return CLR_INVALID;
    }
    Target t(*d);
    if (!t.ok()) {
        return CLR_INVALID;
    }
    paint_rop2(t, R2_COPYPEN, color & 0xFFFFFF, [&](cairo_t* cr) {
        cairo_rectangle(cr, p.x, p.y, 1, 1);
        cairo_fill(cr);
    });
    return color & 0xFFFFFF;
}

}  // namespace win
