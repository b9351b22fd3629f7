// The mat picture: layout from the media size and scale, then background, grid, rulers, labels.
#include "document/mat/mat_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// No picture side is wider than the drawing surface allows.
constexpr std::int32_t kMaxCells = 32767;

// Cell counts and pixel sizes stay within what a surface can have, whatever the scale.
std::int32_t to_pixels(double value) {
    if (!(value > 0)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::min(value, static_cast<double>(kMaxCells)));
}

void set_colour(cairo_t* cr, win::COLORREF packed) {
    cairo_set_source_rgb(cr, (packed & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0,
                         ((packed >> 16) & 0xFF) / 255.0);
}

win::RECT inset(const win::RECT& r, int dx_left, int dy_top, int dx_right, int dy_bottom) {
    return {r.left + dx_left, r.top + dy_top, r.right - dx_right, r.bottom - dy_bottom};
}

// A line one or two pixels wide, crisp on the pixel grid.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

double pixel_centre(double position) {
    return std::floor(position) + 0.5;
}

void triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

void CQB_VemoMatRenderer::ComputeMatLayout(std::int32_t new_columns, std::int32_t new_rows,
                                           win::RECT& rect) {
    columns = new_columns;
    rows = new_rows;
    inner_x = outer_x + band_x + gap_x;
    inner_y = outer_y + band_y + gap_y;
    rect = {0, 0, to_pixels(columns * cell() + 2.0 * inner_x),
            to_pixels(rows * cell() + 2.0 * inner_y)};
    mat_rect = rect;
}

void CQB_VemoMatRenderer::DrawGrid(const win::POINT& origin) {
    const double t = cell();
    const double top = origin.y;
    const double left = origin.x;
    const double right = grid_right_;
    const double bottom = grid_bottom_;
    auto vertical = [&](int i) {
        const double x = pixel_centre(left + i * t);
        line(cr, x, top, x, bottom, 1);
    };
    auto horizontal = [&](int j) {
        const double y = pixel_centre(top + j * t);
        line(cr, left, y, right, y, 1);
    };
    set_colour(cr, kLightLine);
    for (int i = 0; i <= columns; ++i) {
        vertical(i);
    }
    for (int j = 0; j <= rows; ++j) {
        horizontal(j);
    }
    set_colour(cr, kDarkLine);
    for (int i : {0, columns / 2, columns}) {
        vertical(i);
    }
    for (int j : {0, rows / 2, rows}) {
        horizontal(j);
    }
}

void CQB_VemoMatRenderer::DrawMatImage(const CQB_VemoMatDocumentView* document) {
    if (cr == nullptr) {
        return;
    }
    const double t = cell();
    const double s = scale;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    Clear(kPageBackground);

    const win::RECT m = inset(surface_rect, outer_x, outer_y, outer_x, outer_y);
    FillRoundRect(inset(m, -1, -1, -1, -1), 10, kRim);
    FillRoundRect(m, 10, kLightLine);
    const win::RECT v = inset(m, band_x, band_y + gap_y, band_x, band_y + gap_y);
    const win::RECT h = inset(m, band_x + gap_x, band_y, band_x + gap_x, band_y);
    FillRoundRect(v, 8, kWorkArea);
    FillRoundRect(h, 8, kWorkArea);

    grid_right_ = h.right;
    grid_bottom_ = v.bottom;
    DrawGrid(win::POINT{h.left, v.top});

    // The cutter's cutting area, inset by the document's cut margins.
    const double mx = document != nullptr ? document->GetCutAreaLeft() : 0.0;
    const double my = document != nullptr ? document->GetCutAreaTop() : 0.0;
    const int cut_left = static_cast<int>(h.left + mx * t);
    const int cut_top = static_cast<int>(v.top + my * t);
    const int cut_right = static_cast<int>(h.right - mx * t);
    const int cut_bottom = static_cast<int>(v.bottom - my * t);
    const double dashes[] = {2.0, 2.0};
    // The path runs through pixel centres; the half-pixel offset puts the dash ends on pixel
    // edges so every dash is two whole pixels.
    cairo_set_dash(cr, dashes, 2, 0.5);
    cairo_set_line_width(cr, 1);
    set_colour(cr, kDarkLine);
    cairo_rectangle(cr, cut_left + 0.5, cut_top + 0.5, cut_right - cut_left, cut_bottom - cut_top);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // Rulers: a tick every quarter cell, the whole cells stronger.
    const double quarter = t / 4;
    auto tick_style = [&](int i) {
        const bool whole = i % 4 == 0;
        set_colour(cr, whole ? kDarkLine : kLightLine);
        return whole ? 2.0 : 1.0;
    };
    auto tick_position = [](double position, double width) {
        return width > 1 ? std::floor(position) : pixel_centre(position);
    };
    for (int i = 1; i <= 4 * columns - 1; ++i) {
        const double width = tick_style(i);
        const double x = tick_position(h.left + i * quarter, width);
        const double top_start = h.top + 1;
        const double bottom_start = h.bottom - gap_y + 2;
        line(cr, x, top_start, x, top_start + tick_length, width);
        line(cr, x, bottom_start, x, bottom_start + tick_length, width);
    }
    for (int j = 1; j <= 4 * rows - 1; ++j) {
        const double width = tick_style(j);
        const double y = tick_position(v.top + j * quarter, width);
        const double left_start = v.left + 1;
        const double right_start = v.right - gap_x + 2;
        line(cr, left_start, y, left_start + tick_length, y, width);
        line(cr, right_start, y, right_start + tick_length, y, width);
    }

    // Unit numbers beside the rulers.
    if (label_size > 0) {
        font.SetSize(label_size);
        SelectFont(font);
        SetColor(kDarkLine);
        // DrawText sets the baseline on the box's bottom; this centres the digits' height.
        auto label = [&](int number, double left, double top, double right, double bottom) {
            const double baseline = (top + bottom) / 2 + label_size * 0.35;
            const win::RECT box{static_cast<int>(left), static_cast<int>(top),
                                static_cast<int>(right), static_cast<int>(std::lround(baseline))};
            DrawText(std::to_wstring(number).c_str(), box, 1);
        };
        for (int i = 1; i <= columns; ++i) {
            const double x = h.left + i * t;
            label(i, x - t / 2, h.top - gap_y, x + t / 2, h.top - 2 * s);
            label(i, x - t / 2, h.bottom, x + t / 2, h.bottom + band_y - 3);
        }
        for (int j = 1; j <= rows; ++j) {
            const double y = v.top + j * t;
            label(j, m.left, y - label_size / 2.0, v.left - s, y + label_size / 2.0);
            label(j, v.right + 1, y - label_size / 2.0, m.right, y + label_size / 2.0);
        }
    }

    // Which way the material is fed, and the origin corner.
    set_colour(cr, kDarkLine);
    const bool vertical = document != nullptr ? document->IsVertical() : landscape == 0;
    if (vertical) {
        const double centre = (m.left + m.right) / 2.0;
        const double base = m.top + band_x / 2.0 + 4;
        triangle(cr, centre - t / 2, base, centre + t / 2, base, centre, base - 16);
        triangle(cr, h.left, v.bottom, h.left + t / 2, v.bottom, h.left, v.bottom - t / 2);
    } else {
        const double centre = (m.top + m.bottom) / 2.0;
        const double base = m.left + band_x / 2.0 + 8;
        triangle(cr, base, centre - t / 2, base, centre + t / 2, base - 16, centre);
        triangle(cr, h.right, v.bottom, h.right - t / 2, v.bottom, h.right, v.bottom - t / 2);
    }
    cairo_restore(cr);
}

bool DrawCuttingMat(CQB_VemoMatRenderer& renderer, double width, double height, bool landscape,
                    const CQB_VemoMatDocumentView* document) {
    const double s = renderer.scale;
    renderer.unused_twenty = 20;
    renderer.landscape = landscape ? 1 : 0;
    renderer.tick_length = 6;
    renderer.outer_x = renderer.outer_y = to_pixels(36 * s);
    renderer.band_x = renderer.band_y = to_pixels(40 * s);
    renderer.gap_x = renderer.gap_y = to_pixels(12 * s);
    renderer.label_size = to_pixels(10 * s);
    if (renderer.draw_mat != 0) {
        renderer.outer_x = renderer.outer_y = 0;
        renderer.band_x = renderer.band_y = 0;
        renderer.gap_x = renderer.gap_y = 0;
        renderer.label_size = 0;
    }
    const std::int32_t columns = to_pixels(landscape ? width : height);
    const std::int32_t rows = to_pixels(landscape ? height : std::trunc(width));
    win::RECT rect{};
    renderer.ComputeMatLayout(columns, rows, rect);
    if (!renderer.CreateSurface(rect.right - rect.left, rect.bottom - rect.top, 1)) {
        return false;
    }
    if (renderer.draw_mat != 0) {
        renderer.DrawMatImage(document);
    } else {
        renderer.Clear(CQB_VemoMatRenderer::kWorkArea);
    }
    return true;
}
