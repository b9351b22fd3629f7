// Thin polylines by a walk along each segment's major axis with area coverage across it.
#include "core/draw/thin_stroke.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarnix::core {

namespace {

// Surface pixels, half-open clip box and colour of one stroke.
struct Raster {
    unsigned char* data = nullptr;
    int stride = 0;
    bool has_alpha = true;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The colour, red and blue, alpha (255) and green, spread for the two-channel blend.
    std::uint32_t source_rb = 0;
    std::uint32_t source_ag = 0;
    double alpha = 1;

    // The pixel at `pixel` (within the clip box) covered in proportion to `coverage`.
    void blend(std::uint32_t* pixel, double coverage) const {
        const unsigned a = static_cast<unsigned>(std::min(coverage, 1.0) * alpha * 255 + 0.5);
        if (a == 0) {
            return;
        }
        // Premultiplied source over the destination, two channels per multiply.
        const std::uint32_t d = *pixel;
        const std::uint32_t keep = 255 - a;
        std::uint32_t rb = (d & 0xFF00FF) * keep + source_rb * a;
        std::uint32_t ag = ((d >> 8) & 0xFF00FF) * keep + source_ag * a;
        rb = ((rb + 0x800080 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
        ag = (ag + 0x800080 + ((ag >> 8) & 0xFF00FF)) & 0xFF00FF00;
        *pixel = has_alpha ? (rb | ag) : (rb | ag | 0xFF000000);
    }

    // The pixel at (i, j) along and across the walk: (x, y), or (y, x) for a steep segment.
    template <bool kSteep>
    std::uint32_t* at(int i, int j) const {
        const int x = kSteep ? j : i;
        const int y = kSteep ? i : j;
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) + x;
    }

    // The pixels whose centres lie on the segment from a to b (b left out), each covering its
    // cross-section of `width` pixels across the line.
    void segment(StrokePoint a, StrokePoint b, double width) const {
        if (std::fabs(b.y - a.y) > std::fabs(b.x - a.x)) {
            walk<true>(a.y, a.x, b.y, b.x, width);
        } else {
            walk<false>(a.x, a.y, b.x, b.y, width);
        }
    }

    // floor and ceil of a value known to lie well within the int range.
    static int floor_int(double value) {
        const int t = static_cast<int>(value);
        return t - (value < t);
    }
    static int ceil_int(double value) {
        const int t = static_cast<int>(value);
        return t + (value > t);
    }

    // The walk along the major axis u (x, or y when steep) from (ua, va) to (ub, vb).
    template <bool kSteep>
    void walk(double ua, double va, double ub, double vb, double width) const {
        if (ua == ub) {
            return;
        }
        const double slope = (vb - va) / (ub - ua);
        const double half = width * std::sqrt(1 + slope * slope) / 2;
        const double major_lo = kSteep ? top : left;
        const double major_hi = kSteep ? bottom : right;
        const int lo = kSteep ? left : top;
        const int hi = kSteep ? right : bottom;
        if (std::max(va, vb) + half < lo || std::min(va, vb) - half > hi) {
            return;
        }
        // Pixel i's centre is i + 0.5; the run is [a, b) in the segment's own direction, so
        // that a shared point is drawn once.
        double first = ua < ub ? std::ceil(ua - 0.5) : std::floor(ub - 0.5) + 1;
        double last = ua < ub ? std::ceil(ub - 0.5) - 1 : std::floor(ua - 0.5);
        first = std::max(first, major_lo);
        last = std::min(last, major_hi - 1);
        if (!(first <= last)) {
            return;
        }
        const int i_first = static_cast<int>(first);
        const int i_last = static_cast<int>(last);
        if (2 * half <= 1) {
            // At most two pixels across: the common hairline, without the general loop.
            for (int i = i_first; i <= i_last; ++i) {
                const double from = va + slope * (i + 0.5 - ua) - half;
                if (!(from >= lo - 1 && from < hi)) {
                    continue;
                }
                const int j = floor_int(from);
                const double upper = j + 1 - from;
                const double cover = std::min(upper, 2 * half);
                if (j >= lo) {
                    blend(at<kSteep>(i, j), cover);
                }
                if (j + 1 < hi && 2 * half > upper) {
                    blend(at<kSteep>(i, j + 1), 2 * half - upper);
                }
            }
            return;
        }
        for (int i = i_first; i <= i_last; ++i) {
            const double v = va + slope * (i + 0.5 - ua);
            const double from = v - half;
            const double to = v + half;
            if (!(to > lo && from < hi)) {
                continue;
            }
            const int j_first = std::max(floor_int(std::max(from, -1.0 + lo)), lo);
            const int j_last = std::min(ceil_int(std::min(to, 1.0 + hi)), hi) - 1;
            std::uint32_t* pixel = at<kSteep>(i, j_first);
            const std::ptrdiff_t across = kSteep ? 1 : stride / 4;
            for (int j = j_first; j <= j_last; ++j, pixel += across) {
                const double cover = std::min(to, j + 1.0) - std::max(from, double(j));
                if (cover > 0) {
                    blend(pixel, cover);
                }
            }
        }
    }
};

constexpr std::size_t kMostMerged = 8;
constexpr double kMergeDistance = 0.25;

// Whether the segment from a to b passes within the merge distance of q, between its ends.
bool passes_near(StrokePoint a, StrokePoint b, StrokePoint q) {
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double wx = q.x - a.x;
    const double wy = q.y - a.y;
    const double length2 = vx * vx + vy * vy;
    if (length2 == 0) {
        return wx * wx + wy * wy <= kMergeDistance * kMergeDistance;
    }
    const double along = vx * wx + vy * wy;
    const double across = vx * wy - vy * wx;
    return along >= 0 && along <= length2 &&
           across * across <= kMergeDistance * kMergeDistance * length2;
}

unsigned channel(double value) {
    return static_cast<unsigned>(std::clamp(value, 0.0, 1.0) * 255 + 0.5);
}

}  // namespace

bool stroke_thin_polyline(cairo_t* cr, std::span<const StrokePoint> points, bool closed,
                          double width, double red, double green, double blue, double alpha) {
    if (cr == nullptr) {
        return false;
    }
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        return false;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double scale_x = 1, scale_y = 1, offset_x = 0, offset_y = 0;
    cairo_surface_get_device_scale(target, &scale_x, &scale_y);
    cairo_surface_get_device_offset(target, &offset_x, &offset_y);
    const double pixels =
        width * std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx)) * std::max(scale_x, scale_y);
    if (!(pixels <= kMostThinStrokePixels)) {
        return false;
    }
    if (!(pixels > 0) || !(alpha > 0) || points.size() < 2) {
        return true;
    }

    Raster raster;
    cairo_surface_flush(target);
    raster.data = cairo_image_surface_get_data(target);
    raster.stride = cairo_image_surface_get_stride(target);
    raster.has_alpha = format == CAIRO_FORMAT_ARGB32;
    if (raster.data == nullptr) {
        return false;
    }
    double clip[4] = {};
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &clip[0], &clip[1], &clip[2], &clip[3]);
    cairo_restore(cr);
    const int surface_w = cairo_image_surface_get_width(target);
    const int surface_h = cairo_image_surface_get_height(target);
    auto to_pixels = [&](double value, double scale, double offset, int most) {
        return static_cast<int>(
            std::clamp(std::round(value * scale + offset), 0.0, static_cast<double>(most)));
    };
    raster.left = to_pixels(clip[0], scale_x, offset_x, surface_w);
    raster.top = to_pixels(clip[1], scale_y, offset_y, surface_h);
    raster.right = to_pixels(clip[2], scale_x, offset_x, surface_w);
    raster.bottom = to_pixels(clip[3], scale_y, offset_y, surface_h);
    raster.source_rb = channel(red) << 16 | channel(blue);
    raster.source_ag = 255u << 16 | channel(green);
    raster.alpha = std::min(alpha, 1.0);

    // cairo_matrix_transform_point's own sums, in its order, without a call per point.
    const cairo_matrix_t matrix = m;
    auto device = [matrix, scale_x, scale_y, offset_x, offset_y](const StrokePoint& p) {
        const double x = (matrix.xx * p.x + matrix.xy * p.y) + matrix.x0;
        const double y = (matrix.yx * p.x + matrix.yy * p.y) + matrix.y0;
        return StrokePoint{x * scale_x + offset_x, y * scale_y + offset_y};
    };
    const StrokePoint start = device(points.front());
    StrokePoint drawn = start;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double box[4] = {kInf, kInf, -kInf, -kInf};
    auto include = [&box](StrokePoint p) {
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
    };
    auto draw_to = [&](StrokePoint p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(drawn.x) ||
            !std::isfinite(drawn.y)) {
            drawn = p;
            return;
        }
        raster.segment(drawn, p, pixels);
        include(drawn);
        include(p);
        drawn = p;
    };
    // Points are merged while the line from the last point drawn passes within a quarter pixel
    // of each (a few at most): a dense outline then costs its pixels rather than its points.
    std::array<StrokePoint, kMostMerged> merged;
    std::size_t merged_count = 0;
    StrokePoint pending{};
    bool has_pending = false;
    auto finite = [](StrokePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const StrokePoint p = device(points[i]);
        if (!finite(p) || !finite(drawn)) {
            if (has_pending) {
                draw_to(pending);
            }
            has_pending = false;
            merged_count = 0;
            drawn = p;
            continue;
        }
        if (!has_pending) {
            pending = p;
            has_pending = true;
            continue;
        }
        if (merged_count < merged.size() && passes_near(drawn, p, pending) &&
            std::all_of(merged.begin(), merged.begin() + merged_count,
                        [&](StrokePoint q) { return passes_near(drawn, p, q); })) {
            merged[merged_count++] = pending;
            pending = p;
            continue;
        }
        draw_to(pending);
        merged_count = 0;
        pending = p;
    }
    if (has_pending) {
        draw_to(pending);
    }
    if (closed) {
        draw_to(start);
    }
    // The changed pixels: the points' box grown by the stroke, within the clip.
    const double grow = pixels + 1;
    auto within = [](double value, int lo, int hi) {
        return std::isfinite(value) ? static_cast<int>(std::clamp(value, double(lo), double(hi)))
                                    : (value > 0 ? hi : lo);
    };
    const int x0 = within(std::floor(box[0] - grow), raster.left, raster.right);
    const int y0 = within(std::floor(box[1] - grow), raster.top, raster.bottom);
    const int x1 = within(std::ceil(box[2] + grow), raster.left, raster.right);
    const int y1 = within(std::ceil(box[3] + grow), raster.top, raster.bottom);
    if (x1 > x0 && y1 > y0) {
        cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
    }
    return true;
}

}  // namespace tarnix::core
