// PNG reading and writing of raster images through libpng, and the thumbnail sharpening.
#include "core/draw/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/files/file_path.h"

namespace {

constexpr std::uint32_t max_side = std::uint32_t(kImageMaxSide);

int channels_of(int bits_per_pixel) {
    return bits_per_pixel == 32 ? 4 : bits_per_pixel == 24 ? 3 : bits_per_pixel == 8 ? 1 : 0;
}

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool write_png(std::FILE* file, std::uint32_t width, std::uint32_t height, int channels,
               const std::uint8_t* pixels, int res_x, int res_y) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    int type = channels == 4   ? PNG_COLOR_TYPE_RGB_ALPHA
               : channels == 3 ? PNG_COLOR_TYPE_RGB
                               : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, width, height, 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (res_x > 0 && res_y > 0) {
        png_set_pHYs(png, info, png_uint_32(std::lround(res_x / 0.0254)),
                     png_uint_32(std::lround(res_y / 0.0254)), PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    std::size_t stride = std::size_t(width) * channels;
    for (std::uint32_t y = 0; y < height; ++y) {
        png_write_row(png, pixels + stride * y);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool write_png_file(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                    const std::uint8_t* pixels, const CQB_FilePath& path, int res_x, int res_y) {
    int channels = channels_of(bits_per_pixel);
    if (!pixels || !channels || width == 0 || height == 0 || width > max_side ||
        height > max_side || path.IsEmpty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "wb");
    if (!file) {
        return false;
    }
    bool ok = write_png(file, width, height, channels, pixels, res_x, res_y);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

bool CQB_PngPixels::WritePngFile(const CQB_FilePath& path) const {
    return write_png_file(width, height, bits_per_pixel, pixels, path, resolution_x, resolution_y);
}

bool WritePixelsToPngFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                          const std::uint8_t* pixels, const CQB_FilePath& path,
                          const std::vector<std::vector<std::uint8_t>>&) {
    return write_png_file(width, height, bits_per_pixel, pixels, path, 0, 0);
}

bool DecodePngToImage(CQB_Image& image, const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) {
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        return false;
    }
    if (!IsImageSizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    int bpp = 8;
    if (png.format & PNG_FORMAT_FLAG_ALPHA) {
        png.format = PNG_FORMAT_RGBA;
        bpp = 32;
    } else if (png.format & PNG_FORMAT_FLAG_COLOR) {
        png.format = PNG_FORMAT_RGB;
        bpp = 24;
    } else {
        png.format = PNG_FORMAT_GRAY;
    }
    std::size_t bytes = PNG_IMAGE_SIZE(png);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[bytes]);
    if (!buffer || !png_image_finish_read(&png, nullptr, buffer.get(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.FreePixels();
    image.width = png.width;
    image.height = png.height;
    image.bits_per_pixel = std::uint16_t(bpp);
    image.byte_size = std::uint32_t(bytes);
    image.pixels = std::move(buffer);
    return true;
}

bool CQB_ImageFilterSharpen::Apply(CQB_Image& image) const {
    int c = channels_of(image.bits_per_pixel);
    int w = int(image.width), h = int(image.height);
    if (!c || !image.pixels || !IsImageSizeAllowed(image.width, image.height) ||
        std::uint64_t(w) * h * c > image.byte_size) {
        return false;
    }
    int colour = c == 4 ? 3 : c;
    std::vector<std::uint8_t> src;
    try {
        src.assign(image.pixels.get(), image.pixels.get() + std::size_t(w) * h * c);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto at = [&](int x, int y, int k) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return double(src[(std::size_t(y) * w + x) * c + k]);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < colour; ++k) {
                double v =
                    at(x, y, k) * (1 + 4 * amount) - amount * (at(x - 1, y, k) + at(x + 1, y, k) +
                                                               at(x, y - 1, k) + at(x, y + 1, k));
                image.pixels[(std::size_t(y) * w + x) * c + k] =
                    std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    return true;
}
