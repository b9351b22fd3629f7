// Thin polylines written straight into an image surface. Cairo's stroker rasterises a long
// self-crossing outline (a dense spiral of tens of thousands of points) in hundreds of
// milliseconds; walking its pixels costs only the pixels it touches, so drag feedback keeps up
// with the pointer.
#pragma once

#include <span>

#include <cairo.h>

namespace tarnix::core {

struct StrokePoint {
    double x;
    double y;
};

// Widest stroke, in device pixels, that `stroke_thin_polyline` draws.
inline constexpr double kMostThinStrokePixels = 16;

// Strokes the polyline (user space of `cr`, through its current matrix and clip extents)
// `width` user units wide into the 32-bit image target of `cr`, in `red`, `green`, `blue` at
// `alpha` (0 to 1). Each pixel step along a segment's major axis covers the pixels its
// cross-section overlaps, in proportion; a point the line passes within a quarter pixel of is
// merged into it; joins and caps are left out. Non-finite points break the line. Nothing is
// drawn and false is answered when the target is no 32-bit image or the stroke is wider than
// `kMostThinStrokePixels`.
bool stroke_thin_polyline(cairo_t* cr, std::span<const StrokePoint> points, bool closed,
                          double width, double red, double green, double blue, double alpha);

}  // namespace tarnix::core
