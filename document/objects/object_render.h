// Draw flags and the process-wide values that object drawing reads.
#pragma once

#include <cstdint>

enum DrawFlag : std::uint32_t {
    DRAW_STROKE = 0x1,
    DRAW_FILL = 0x2,
    DRAW_CHILDREN = 0x4,
    DRAW_GIVEN_FILL = 0x8,
    DRAW_GIVEN_STROKE = 0x10,
    DRAW_DIM_FILL = 0x20,
    DRAW_NODE_MARKS = 0x40,
    DRAW_SMALL_MARKS = 0x80,
    DRAW_LAYER_COLOR = 0x200,
    DRAW_NO_RHINESTONE = 0x400,
    DRAW_HAIRLINE = 0x1000,
    DRAW_CUT_COLORS = 0x2000,
    DRAW_GREY_IF_NO_STROKE = 0x4000,
    DRAW_END_MARKS = 0x8000,
    DRAW_HIDDEN = 0x10000,
    DRAW_NO_DERIVED = 0x20000,
    DRAW_NO_PEN_BAND = 0x40000,
    DRAW_OUTPUT = 0x80000,
    DRAW_PATH_ONLY = 0x100000,
    DRAW_ONLY_SELECTED = 0x200000,
    DRAW_ONLY_UNSELECTED = 0x400000,
    DRAW_LUMINANCE = 0x1000000,
};

// Factor of the fill alpha with DRAW_DIM_FILL and of every gradient fill.
extern double g_fill_opacity;
// The dpi an export renders at, across and down; 96 outside an export.
extern double g_export_scale_x;
extern double g_export_scale_y;
// When set, a filled object's open sub-paths are stroked on their own instead of filled.
extern std::uint8_t g_fill_skips_open_subpaths;
// The canvas's page origin in pixels (the mat's top-left corner in its scrollable content),
// published whenever the canvas lays its content out; image and pattern drawing read it.
extern double g_page_origin_x;
extern double g_page_origin_y;

// Selected byte of a path node: set by the node selection, read by the node markers.
inline constexpr int kNodeSelectedFlag = 0;

namespace tarnix::document {

// The largest size with the proportions of `w` by `h` that fits inside `big_w` by `big_h`.
void fit_size(double w, double h, double big_w, double big_h, double* fitted_w, double* fitted_h);

// A box of `w` by `h` inches fitted with fit_size into a device rectangle: the box's sides (an
// empty side counts as 1), the rectangle's sides in inches and the fitted sides.
struct RectFit {
    double w = 1, h = 1;
    double big_w = 0, big_h = 0;
    double fitted_w = 0, fitted_h = 0;
};
RectFit fit_into_rect(double w, double h, const int rect[4]);

}  // namespace tarnix::document
