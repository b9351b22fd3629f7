// Writing BMP files: 24-bit pictures, 1-bit previews and packed device-independent bitmaps.
#include <cstring>
#include <new>

#include "core/draw/resample.h"
#include "core/files/file_path.h"
#include "document/fills/store_files.h"
#include "imaging/codecs/bmp_codec.h"
#include "platform/sys/byte_order.h"

namespace {

using tarnix::platform::load_le32;
using tarnix::platform::store_le16;
using tarnix::platform::store_le32;

constexpr std::uint32_t kHeadersBytes = 54;

bool valid_pixels(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                  const std::uint8_t* pixels) {
    return pixels && (bits_per_pixel == 8 || bits_per_pixel == 24 || bits_per_pixel == 32) &&
           IsImageSizeAllowed(width, height);
}

// "BM", file size 0, data offset, then an info header with planes 1 and the given depth; the
// other fields stay 0.
void write_headers(std::uint8_t* out, std::uint32_t width, std::uint32_t height,
                   std::uint32_t data_offset, std::uint16_t bits, std::uint32_t colours) {
    std::memset(out, 0, kHeadersBytes);
    out[0] = 'B';
    out[1] = 'M';
    store_le32(out + 10, data_offset);
    store_le32(out + 14, 40);
    store_le32(out + 18, width);
    store_le32(out + 22, height);
    store_le16(out + 26, 1);
    store_le16(out + 28, bits);
    store_le32(out + 46, colours);
    store_le32(out + 50, colours);
}

bool encode_24(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
               const std::uint8_t* pixels, std::vector<std::uint8_t>& bytes) {
    if (!valid_pixels(width, height, bits_per_pixel, pixels)) {
        return false;
    }
    const std::size_t c = std::size_t(bits_per_pixel / 8);
    const std::size_t row_bytes = (std::size_t(width) * 24 - 1) / 8 / 4 * 4 + 4;
    try {
        bytes.assign(kHeadersBytes + row_bytes * height, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    write_headers(bytes.data(), width, height, kHeadersBytes, 24, 0);
    std::uint8_t* out = bytes.data() + kHeadersBytes;
    for (std::size_t r = height; r-- > 0; out += row_bytes) {
        const std::uint8_t* in = pixels + r * width * c;
        std::uint8_t* o = out;
        for (std::uint32_t i = 0; i < width; ++i, in += c, o += 3) {
            if (c == 1) {
                o[0] = o[1] = o[2] = in[0];
            } else {
                o[0] = in[2];
                o[1] = in[1];
                o[2] = in[0];
            }
        }
    }
    return true;
}

}  // namespace

bool SaveBmpFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                 const std::uint8_t* pixels, const CQB_FilePath& path) {
    std::vector<std::uint8_t> bytes;
    return !path.IsEmpty() && encode_24(width, height, bits_per_pixel, pixels, bytes) &&
           tarnix::document::replace_file_contents(path, bytes.data(), bytes.size());
}

bool EncodeImageForFcm(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                       const std::uint8_t* pixels, std::vector<std::uint8_t>& bytes) {
    if (!valid_pixels(width, height, bits_per_pixel, pixels)) {
        return false;
    }
    constexpr std::uint32_t kOffset = kHeadersBytes + 8;
    const std::size_t c = std::size_t(bits_per_pixel / 8);
    const std::size_t row_bytes = (std::size_t(width) + 31) / 32 * 4;
    try {
        bytes.assign(kOffset + row_bytes * height, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    write_headers(bytes.data(), width, height, kOffset, 1, 2);
    std::memset(bytes.data() + kHeadersBytes + 4, 0xFF, 4);
    std::uint8_t* out = bytes.data() + kOffset;
    for (std::size_t r = height; r-- > 0; out += row_bytes) {
        const std::uint8_t* in = pixels + r * width * c;
        for (std::uint32_t i = 0; i < width; ++i, in += c) {
            bool white = in[0] > 179 || (c > 1 && (in[1] > 179 || in[2] > 179));
            if (white) {
                out[i / 8] |= std::uint8_t(0x80 >> (i % 8));
            }
        }
    }
    return true;
}

bool SaveMonochromeBmpFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                           const std::uint8_t* pixels, const CQB_FilePath& path) {
    std::vector<std::uint8_t> bytes;
    return !path.IsEmpty() && EncodeImageForFcm(width, height, bits_per_pixel, pixels, bytes) &&
           tarnix::document::replace_file_contents(path, bytes.data(), bytes.size());
}

bool EncodeImageForFcm(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                       const std::uint8_t* pixels, const CQB_FilePath& path) {
    return SaveMonochromeBmpFile(width, height, bits_per_pixel, pixels, path);
}

bool SaveImageToFile(const std::uint8_t* dib, std::size_t size, const CQB_FilePath& path) {
    constexpr std::size_t kInfo = 40;
    if (path.IsEmpty() || !dib || size < kInfo) {
        return false;
    }
    std::uint32_t image_size = load_le32(dib + 20);
    // The field may be 0 for uncompressed bitmaps: the rows then give the size.
    if (image_size == 0) {
        std::int64_t width = std::int32_t(load_le32(dib + 4));
        std::int64_t height = std::int32_t(load_le32(dib + 8));
        std::int64_t bits = dib[14] | dib[15] << 8;
        std::int64_t rows = height < 0 ? -height : height;
        if (width > 0 && IsImageSizeAllowed(width, rows)) {
            std::int64_t bytes = (width * bits + 31) / 32 * 4 * rows;
            if (bytes <= std::int64_t(size - kInfo)) {
                image_size = std::uint32_t(bytes);
            }
        }
    }
    if (image_size > size - kInfo) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(14 + kInfo + image_size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bytes[0] = 'B';
    bytes[1] = 'M';
    store_le32(bytes.data() + 2, image_size + kHeadersBytes);
    store_le32(bytes.data() + 6, 0);
    store_le32(bytes.data() + 10, kHeadersBytes);
    std::memcpy(bytes.data() + 14, dib, kInfo + image_size);
    return tarnix::document::replace_file_contents(path, bytes.data(), bytes.size());
}
