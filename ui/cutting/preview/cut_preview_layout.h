// The cut preview's arithmetic without a window: fitting, the origin alignment, the copies grid,
// click mapping, feed arrows and ruler spacing. Drawing units are 96 to the inch.
#pragma once

#include <cstdint>

#include "document/objects/length_units.h"

namespace tarnix::ui::cut_preview {

inline constexpr double kUnitsPerInch = ::kInternalUnitsPerInch;
// The copies pane allows 1 to 1000 each way; the job list may hold more (up to 10,000).
inline constexpr std::int32_t kMaxCopiesPerSide = 1000;
inline constexpr int kMaxSurfaceSide = 32767;
// A press moved by more than this (pixels, on either axis) becomes a pan.
inline constexpr int kPanThreshold = 5;
// Screen pixels from one feed arrow to the next.
inline constexpr int kArrowPitchPixels = 18;

// Inches: left, top, right, bottom.
struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct Fit {
    double zoom = 1.0;
    int scroll_x = 0;
    int scroll_y = 0;
};

// Zoom that shows the mat rectangle (drawing units) in the surface beside the margins, less 0.02,
// and the scroll to the mat corner. A mat without area, or a surface too small for a positive
// zoom, gives zoom 1.0 and scroll (0, 0).
Fit fit_mat(int surface_w, int surface_h, int left_margin, int top_margin, int mat_w_units,
            int mat_h_units, double lead_in_x, double lead_in_y);

// The design's move toward the cutter's origin corner with cut position "origin" (drawing
// units). Orientation 0 with corner 0 aligns bottom-left, where GetCutterOrigin puts corner 0.
void origin_alignment(int orientation, int corner, const Bounds& b, double mat_w_units,
                      double mat_h_units, double* tx, double* ty);

// Copies as drawn: each side 1..kMaxCopiesPerSide.
std::int32_t drawn_copies(std::int32_t wanted);

// The copies grid: `columns` copies per row at signed pitch dx, `rows` rows at signed pitch dy
// (drawing units, 64-bit so that no product overflows).
struct CopyGrid {
    std::int32_t columns = 1;
    std::int32_t rows = 1;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};
CopyGrid copy_grid(int orientation, int corner, const Bounds& b, std::int32_t copies_across,
                   std::int32_t copies_down, double spacing_across, double spacing_down);

// A click at client (x, y) as a document point in inches.
struct DocPoint {
    double x = 0, y = 0;
};
DocPoint click_to_document(int x, int y, int scroll_x, int scroll_y, int mat_origin_x,
                           int mat_origin_y, double zoom, double lead_in_x, double lead_in_y,
                           int orientation, double media_height);

// Whether a press anchored at (ax, ay) and now at (x, y) has moved far enough to pan.
bool starts_pan(int ax, int ay, int x, int y);

// Arrows along an edge of `edge_units` drawing units at the zoom.
int feed_arrow_count(double edge_units, double zoom);

// Ruler: ticks per inch, label step and tick spacing in pixels for a display unit
// (1 millimetres, 2 centimetres, anything else inches).
struct RulerScale {
    double ticks_per_inch = 1;
    int label_step = 1;
    double spacing = 96;
};
RulerScale ruler_scale(int display_unit, double zoom);

// The first and last tick index of a ruler whose tick 0 lies at `origin` pixels, with `count`
// ticks in all, that touch the band [0, length] widened by one spacing each side.
void visible_ticks(double origin, double spacing, std::int64_t count, int length,
                   std::int64_t* first, std::int64_t* last);

// Surface side as made: 1..kMaxSurfaceSide.
int surface_side(int wanted);

}  // namespace tarnix::ui::cut_preview
