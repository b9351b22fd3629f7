// The JPEG and PNG importers: resolution, orientation and transparency rules on top of the
// program's JPEG and PNG decoders.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/files/file_path.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/import/detail/file_bytes.h"
#include "imaging/import/media_importer.h"

using tarnix::imaging::detail::read_file_start;
using tarnix::imaging::detail::read_whole_file;

namespace {

constexpr int kExifXResolution = 282;
constexpr int kExifYResolution = 283;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

int clamp_resolution(double value) {
    return value >= 2147483647.0 ? 2147483647 : int(value);
}

// Turns a 24-bit picture upright by its EXIF orientation. 5 and 7 are the transposed forms:
// a quarter turn followed by a mirror.
bool apply_orientation(CQB_Image& image, int orientation) {
    switch (orientation) {
    case 2: return image.MirrorHorizontal();
    case 3: return image.Rotate(180);
    case 4: return image.FlipVertical();
    case 5: return image.Rotate(90) && image.MirrorHorizontal();
    case 6: return image.Rotate(90);
    case 7: return image.Rotate(270) && image.MirrorHorizontal();
    case 8: return image.Rotate(270);
    default: return true;
    }
}

// A CMYK picture decodes to 32 bits with alpha 255; the importer keeps 24.
bool drop_alpha(CQB_Image& image) {
    if (image.bits_per_pixel == 24) {
        return true;
    }
    const std::size_t count = std::size_t(image.width) * image.height;
    std::unique_ptr<std::uint8_t[]> rgb(new (std::nothrow) std::uint8_t[count * 3]);
    if (!rgb) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(rgb.get() + 3 * i, image.pixels.get() + 4 * i, 3);
    }
    image.pixels = std::move(rgb);
    image.bits_per_pixel = 24;
    image.byte_size = std::uint32_t(count * 3);
    return true;
}

}  // namespace

// JPEG

bool CQB_MediaImporterJpg::Load(const CQB_FilePath& path) {
    FreePixels();
    error_ = 0;
    resolution_x_ = 0;
    resolution_y_ = 0;
    resolution_source_ = 0;
    if (path.IsEmpty()) {
        return false;
    }
    try {
        CQB_JpegHeader header;
        if (!ReadJpegFileHeader(path, header, &error_)) {
            return false;
        }
        CQB_JpegExifInfo exif;
        const bool has_exif = exif.Load(path);
        const int orientation = has_exif ? exif.GetOrientation() : 0;
        int source = 0, x = 0, y = 0;
        if (header.density_unit == 1) {
            source = 1;
            x = header.density_x;
            y = header.density_y;
        } else if (header.density_unit == 2) {
            source = 2;
            x = int(std::lround(header.density_x * 2.54));
            y = int(std::lround(header.density_y * 2.54));
        } else if (has_exif) {
            // A zero denominator gives no resolution rather than a division by zero.
            std::uint32_t ex = 0, ey = 0;
            if (exif.GetRationalQuotient(kExifXResolution, ex) &&
                exif.GetRationalQuotient(kExifYResolution, ey) && ex > 0 && ey > 0) {
                source = 1;
                x = clamp_resolution(ex);
                y = clamp_resolution(ey);
            }
        }
        CQB_ImageJpg image;
        // Orientations 5 to 8 turn the picture a quarter: the box turns with it.
        const bool turned = orientation >= 5 && orientation <= 8;
        const bool loaded =
            box_width_ > 0 && box_height_ > 0
                ? LoadJpegFileToFit(image, path, turned ? box_height_ : box_width_,
                                    turned ? box_width_ : box_height_)
                : LoadJpegFileToImage(image, path);
        if (!loaded) {
            error_ = image.error;
            return false;
        }
        error_ = image.error;
        if (!drop_alpha(image) || !apply_orientation(image, orientation)) {
            return false;
        }
        resolution_source_ = source;
        resolution_x_ = x > 0 ? x : 72;
        resolution_y_ = y > 0 ? y : 72;
        TakePixels(std::move(image.pixels), int(image.width), int(image.height), 24);
        return true;
    } catch (const std::bad_alloc&) {
        FreePixels();
        return false;
    }
}

bool CQB_MediaImporterJpg::GetResolution(int& x, int& y) const {
    if (resolution_source_ == 0) {
        x = 72;
        y = 72;
        return false;
    }
    x = resolution_x_;
    y = resolution_y_;
    return true;
}

bool CQB_MediaImporterJpg::CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const {
    CQB_JpegHeader header;
    return ReadJpegHeader(bytes, length, header);
}

bool CQB_MediaImporterJpg::CanLoad(const CQB_FilePath& path) const {
    try {
        CQB_JpegHeader header;
        return ReadJpegFileHeader(path, header);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CQB_MediaImporterJpg::ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                                           std::int64_t& height) const {
    try {
        CQB_JpegHeader header;
        if (!ReadJpegFileHeader(path, header)) {
            return false;
        }
        width = header.width;
        height = header.height;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CQB_MediaImporterJpg::MoveToImage(CQB_Image& image) {
    if (!pixels_) {
        return false;
    }
    image.FreePixels();
    image.width = std::uint32_t(width_);
    image.height = std::uint32_t(height_);
    image.bits_per_pixel = std::uint16_t(bits_per_pixel_);
    image.byte_size = std::uint32_t(std::size_t(width_) * height_ * (bits_per_pixel_ / 8));
    image.pixels = std::move(pixels_);
    FreePixels();
    return true;
}

// PNG

bool CQB_MediaImporterPng::Load(const CQB_FilePath& path) {
    FreePixels();
    mask_.reset();
    background_.reset();
    channels_ = 0;
    resolution_x_ = 72;
    resolution_y_ = 72;
    try {
        std::vector<std::uint8_t> bytes;
        if (!read_whole_file(path, bytes) || bytes.size() < sizeof kPngSignature ||
            std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
            return false;
        }
        CQB_ImagePng png;
        if (!DecodePngToImage(png, bytes.data(), bytes.size()) || !png.pixels ||
            (png.bits_per_pixel != 24 && png.bits_per_pixel != 32)) {
            return false;
        }
        const std::size_t count = std::size_t(png.width) * png.height;
        std::unique_ptr<std::uint8_t[]> pixels;
        int bits = png.bits_per_pixel;
        if (bits == 32) {
            // Fully transparent pixels become white so that a later drop of the alpha shows
            // paper, not the encoder's leftover colour.
            pixels = std::move(png.pixels);
            mask_.reset(new std::uint8_t[count]);
            for (std::size_t i = 0; i < count; ++i) {
                std::uint8_t* p = pixels.get() + 4 * i;
                if (p[3] == 0) {
                    p[0] = p[1] = p[2] = 255;
                }
                mask_[i] = p[3];
            }
            channels_ = 4;
        } else if (png.background) {
            const std::uint8_t* key = png.background.get();
            pixels.reset(new std::uint8_t[count * 4]);
            mask_.reset(new std::uint8_t[count]);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* in = png.pixels.get() + 3 * i;
                std::uint8_t* out = pixels.get() + 4 * i;
                std::memcpy(out, in, 3);
                out[3] = std::memcmp(in, key, 3) == 0 ? 0 : 255;
                mask_[i] = out[3];
            }
            bits = 32;
            channels_ = 3;
        } else {
            pixels = std::move(png.pixels);
            channels_ = 3;
        }
        if (png.background) {
            background_.reset(new std::uint8_t[3]);
            std::memcpy(background_.get(), png.background.get(), 3);
        }
        resolution_x_ = clamp_resolution(png.resolution_x);
        resolution_y_ = clamp_resolution(png.resolution_y);
        TakePixels(std::move(pixels), int(png.width), int(png.height), bits);
        return true;
    } catch (const std::bad_alloc&) {
        FreePixels();
        mask_.reset();
        background_.reset();
        return false;
    }
}

bool CQB_MediaImporterPng::GetResolution(int& x, int& y) const {
    x = resolution_x_;
    y = resolution_y_;
    return true;
}

bool CQB_MediaImporterPng::CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const {
    return bytes && length >= sizeof kPngSignature &&
           std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

bool CQB_MediaImporterPng::CanLoad(const CQB_FilePath& path) const {
    std::uint8_t head[sizeof kPngSignature];
    std::size_t n = 0;
    return read_file_start(path, head, sizeof head, n) && n == sizeof head &&
           std::memcmp(head, kPngSignature, sizeof head) == 0;
}

bool CQB_MediaImporterPng::ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                                           std::int64_t& height) const {
    // The signature, then the IHDR chunk: length, type, width and height big-endian.
    std::uint8_t head[24];
    std::size_t n = 0;
    if (!read_file_start(path, head, sizeof head, n) || n != sizeof head ||
        std::memcmp(head, kPngSignature, sizeof kPngSignature) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    const auto big_endian = [&](int at) {
        return (std::int64_t(head[at]) << 24) | (std::int64_t(head[at + 1]) << 16) |
               (std::int64_t(head[at + 2]) << 8) | std::int64_t(head[at + 3]);
    };
    width = big_endian(16);
    height = big_endian(20);
    return true;
}
