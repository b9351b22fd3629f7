// Placed codes read back the way a phone or a hand scanner would: their outlines filled black on
// white and handed to zbarimg.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "document/objects/object.h"
#include "tests/support/reference_tools.h"

namespace tarnix::test {

// The sub-paths of `shapes` inside `box`, drawn at `scale_x` by `scale_y` pixels per unit with
// a white margin of `margin` pixels, filled by `rule`. The decoded text, or empty when zbarimg
// finds no code.
inline std::string zbar_read_shapes(const std::vector<const CQB_VemoObject*>& shapes,
                                    const tarnix::geometry::Box& box, double scale_x,
                                    double scale_y, int margin, cairo_fill_rule_t rule,
                                    const std::string& png) {
    const int width = static_cast<int>((box.x2 - box.x1) * scale_x) + 2 * margin;
    const int height = static_cast<int>((box.y2 - box.y1) * scale_y) + 2 * margin;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, margin, margin);
    cairo_scale(cr, scale_x, scale_y);
    cairo_translate(cr, -box.x1, -box.y1);
    for (const CQB_VemoObject* shape : shapes) {
        for (const auto& sub : shape->path_list.subPaths) {
            bool first = true;
            for (const auto& node : sub->nodes) {
                if (first) {
                    cairo_move_to(cr, node->x, node->y);
                    first = false;
                } else {
                    cairo_line_to(cr, node->x, node->y);
                }
            }
            cairo_close_path(cr);
        }
    }
    cairo_set_fill_rule(cr, rule);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, png.c_str());
    cairo_surface_destroy(surface);
    int status = -1;
    std::string read = command_output("zbarimg --raw -q " + png + " 2>/dev/null", &status);
    if (status != 0) {
        return {};
    }
    if (!read.empty()) {
        read.pop_back();  // zbarimg's own line end
    }
    return read;
}

// One QR code shape at 300 dpi of its own size. It carries no quiet zone, so a margin of a fifth
// of its width goes round it.
inline std::string scan_qr_shape(const CQB_VemoObject& shape, const std::string& png) {
    const tarnix::geometry::Box box = shape.GetBounds();
    double w_in = 0, h_in = 0;
    shape.GetSize(&w_in, &h_in);
    return zbar_read_shapes({&shape}, box, 300 * w_in / (box.x2 - box.x1),
                            300 * h_in / (box.y2 - box.y1), static_cast<int>(60 * w_in),
                            CAIRO_FILL_RULE_EVEN_ODD, png);
}

}  // namespace tarnix::test
