// The cut preview's arithmetic.
#include "ui/cutting/preview/cut_preview_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnix::ui::cut_preview {

namespace {

// Drawing units far beyond any mat; keeps a conversion to 64 bits defined for any box.
constexpr double kUnitLimit = 1e12;

std::int64_t whole_units(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(value, -kUnitLimit, kUnitLimit));
}

}  // namespace

Fit fit_mat(int surface_w, int surface_h, int left_margin, int top_margin, int mat_w_units,
            int mat_h_units, double lead_in_x, double lead_in_y) {
    Fit fit;
    if (mat_w_units <= 0 || mat_h_units <= 0) {
        return fit;
    }
    const double zoom = std::min(double(surface_w - left_margin - 10) / mat_w_units,
                                 double(surface_h - top_margin - 10) / mat_h_units) -
                        0.02;
    // A surface smaller than the margins has no fit; a zoom of 0 would break the context.
    if (!(zoom > 0) || !std::isfinite(zoom)) {
        return fit;
    }
    fit.zoom = zoom;
    fit.scroll_x = static_cast<int>(zoom * kUnitsPerInch * lead_in_x);
    fit.scroll_y = static_cast<int>(zoom * kUnitsPerInch * lead_in_y);
    return fit;
}

void origin_alignment(int orientation, int corner, const Bounds& b, double mat_w_units,
                      double mat_h_units, double* tx, double* ty) {
    const double to_left = std::min(0.0, -kUnitsPerInch * b.left);
    const double to_top = std::min(0.0, -kUnitsPerInch * b.top);
    const double to_right = std::max(0.0, mat_w_units - kUnitsPerInch * b.right);
    const double to_bottom = std::max(0.0, mat_h_units - kUnitsPerInch * b.bottom);
    *tx = 0;
    *ty = 0;
    if (orientation != 0) {
        *tx = corner == 1 || corner == 3 ? to_right : to_left;
        *ty = corner == 2 || corner == 3 ? to_bottom : to_top;
        return;
    }
    switch (corner) {
        case 0:
            *tx = to_left;
            *ty = to_bottom;
            break;
        case 1:
            *tx = to_left;
            *ty = to_top;
            break;
        case 2:
            *tx = to_right;
            *ty = mat_h_units - kUnitsPerInch * b.bottom;
            break;
        case 3:
            *tx = to_right;
            *ty = to_top;
            break;
        default:
            break;
    }
}

std::int32_t drawn_copies(std::int32_t wanted) {
    return std::clamp<std::int32_t>(wanted, 1, kMaxCopiesPerSide);
}

CopyGrid copy_grid(int orientation, int corner, const Bounds& b, std::int32_t copies_across,
                   std::int32_t copies_down, double spacing_across, double spacing_down) {
    // As the driver steps its copies: across the rows by the spacing down, and down the
    // columns by the spacing across.
    const bool upright = orientation != 0;
    const double s1 = upright ? spacing_down : spacing_across;
    const double s2 = upright ? spacing_across : spacing_down;
    CopyGrid grid;
    grid.dx = whole_units((b.right - b.left + s1) * kUnitsPerInch);
    grid.dy = whole_units((b.bottom - b.top + s2) * kUnitsPerInch);
    bool minus_x = false;
    bool minus_y = false;
    if (upright) {
        minus_x = corner == 1 || corner == 3;
        minus_y = corner == 2 || corner == 3;
    } else {
        minus_y = corner == 0;
        minus_x = corner == 3;
    }
    if (minus_x) {
        grid.dx = -grid.dx;
    }
    if (minus_y) {
        grid.dy = -grid.dy;
    }
    grid.columns = drawn_copies(upright ? copies_across : copies_down);
    grid.rows = drawn_copies(upright ? copies_down : copies_across);
    return grid;
}

DocPoint click_to_document(int x, int y, int scroll_x, int scroll_y, int mat_origin_x,
                           int mat_origin_y, double zoom, double lead_in_x, double lead_in_y,
                           int orientation, double media_height) {
    const double px =
        (double(scroll_x) + x - mat_origin_x) / kUnitsPerInch / zoom - lead_in_x;
    const double py =
        (double(scroll_y) + y - mat_origin_y) / kUnitsPerInch / zoom - lead_in_y;
    if (orientation == 0) {
        return DocPoint{media_height - py, px};
    }
    return DocPoint{px, py};
}

bool starts_pan(int ax, int ay, int x, int y) {
    return std::abs(x - ax) > kPanThreshold || std::abs(y - ay) > kPanThreshold;
}

int feed_arrow_count(double edge_units, double zoom) {
    const double pixels = edge_units * zoom;
    if (!(pixels > 0) || !std::isfinite(pixels)) {
        return 0;
    }
    return static_cast<int>(std::min(pixels, 1e9)) / kArrowPitchPixels;
}

RulerScale ruler_scale(int display_unit, double zoom) {
    RulerScale scale;
    if (display_unit == 1 || display_unit == 2) {
        scale.ticks_per_inch = 2.54;
        scale.label_step = display_unit == 1 ? 10 : 1;
    }
    scale.spacing = kUnitsPerInch * zoom / scale.ticks_per_inch;
    return scale;
}

void visible_ticks(double origin, double spacing, std::int64_t count, int length,
                   std::int64_t* first, std::int64_t* last) {
    *first = 0;
    *last = count - 1;
    if (!(spacing > 0) || count <= 0) {
        *last = -1;
        return;
    }
    const double from = std::floor((-spacing - origin) / spacing);
    const double to = std::ceil((length + spacing - origin) / spacing);
    *first = std::max<std::int64_t>(0, whole_units(from));
    *last = std::min<std::int64_t>(count - 1, whole_units(to));
}

int surface_side(int wanted) {
    return std::clamp(wanted, 1, kMaxSurfaceSide);
}

}  // namespace tarnix::ui::cut_preview
