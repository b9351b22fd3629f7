// What image objects and pattern fills share about the pictures they hold: painting them at an
// alpha, the size a loaded picture gives them and the bytes its file is stored as.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "core/draw/image.h"
#include "document/fills/image_cache.h"

class CQB_FilePath;

namespace tarnix::document::detail {

// Paints the cairo source, through `alpha` unless it is 1.
void paint_at_alpha(cairo_t* cr, double alpha);

// Takes a loaded picture's size in pixels and its resolution (72 where it has none).
template <typename Owner>
void take_picture_size(Owner& owner, const CQB_Image& picture) {
    owner.pixel_width = picture.width;
    owner.pixel_height = picture.height;
    owner.dpi_x = sane_dpi(picture.resolution_x);
    owner.dpi_y = sane_dpi(picture.resolution_y);
}

struct PictureBytes {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t count = 0;
    bool jpeg = false;
};

// The bytes a loaded picture file is stored as: with `try_jpeg`, the file's own bytes when they
// are JPEG data; else the picture encoded as PNG. False when the file cannot be read again or
// the picture cannot be encoded.
bool bytes_to_store(const CQB_FilePath& path, bool try_jpeg, const CQB_Image& picture,
                    PictureBytes& out);

// Stores a loaded picture file through the owner's SaveJpeg or SavePng, as bytes_to_store picks.
template <typename Owner>
bool store_picture_file(Owner& owner, const CQB_FilePath& path, bool try_jpeg,
                        const CQB_Image& picture) {
    PictureBytes stored;
    if (!bytes_to_store(path, try_jpeg, picture, stored)) {
        return false;
    }
    return stored.jpeg ? owner.SaveJpeg(stored.bytes.get(), stored.count, false)
                       : owner.SavePng(stored.bytes.get(), stored.count, false);
}

}  // namespace tarnix::document::detail
