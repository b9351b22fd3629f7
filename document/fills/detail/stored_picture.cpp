// Painting and storing the pictures of image objects and pattern fills.
#include "document/fills/detail/stored_picture.h"

#include <utility>

#include "core/files/file_path.h"

namespace tarnix::document::detail {

void paint_at_alpha(cairo_t* cr, double alpha) {
    if (alpha == 1.0) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
}

bool bytes_to_store(const CQB_FilePath& path, bool try_jpeg, const CQB_Image& picture,
                    PictureBytes& out) {
    if (try_jpeg) {
        std::uint32_t size = 0;
        auto bytes = path.ReadFile(size, kMaxPictureFileBytes);
        if (!bytes) {
            return false;
        }
        // A file so named may hold another format: only JPEG data is kept as it is.
        if (has_jpeg_signature(bytes.get(), size)) {
            out.bytes = std::move(bytes);
            out.count = size;
            out.jpeg = true;
            return true;
        }
    }
    out.bytes = EncodeImageToPng(picture, out.count);
    out.jpeg = false;
    return out.bytes != nullptr;
}

}  // namespace tarnix::document::detail
