// One pixel of a PNG a scripted run saved.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>

namespace tarnix::test {

// The colour at (x, y) of a PNG as 0xRRGGBB; -1 when it cannot be read.
inline long png_pixel(const std::filesystem::path& path, int x, int y) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    long out = -1;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        x < cairo_image_surface_get_width(surface) &&
        y < cairo_image_surface_get_height(surface)) {
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) +
                                   y * cairo_image_surface_get_stride(surface);
        out = static_cast<long>(reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace tarnix::test
