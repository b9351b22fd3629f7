// Raster image record, PNG reading and writing through libpng, triangle resampling and sharpening.
#include "core/draw/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/draw/memory_canvas.h"
#include "core/files/file_path.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr std::uint32_t max_side = 32767;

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

void CQB_Image::FreePixels() {
    pixels.reset();
    byte_size = 0;
    width = 0;
    height = 0;
    extra_data.clear();
}

bool CQB_Image::DrawToCanvas(CQB_MemoryCanvas& canvas, int x, int y) const {
    if (!canvas.record || !pixels) {
        return false;
    }
    win::DIBSECTION ds;
    if (win::GetObject(canvas.record->bitmap, sizeof ds, &ds) != int(sizeof ds) ||
        ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits) {
        return false;
    }
    int channels = channels_of(bits_per_pixel);
    if (!channels || std::uint64_t(width) * height * channels > byte_size) {
        return false;
    }
    bool top_down = ds.dsBmih.biHeight < 0;
    auto* bits = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
    for (std::uint32_t row = 0; row < height; ++row) {
        std::int64_t ty = std::int64_t(y) + row;
        if (ty < 0 || ty >= ds.dsBm.bmHeight) {
            continue;
        }
        std::int64_t mem_row = top_down ? ty : ds.dsBm.bmHeight - 1 - ty;
        std::uint8_t* out = bits + mem_row * ds.dsBm.bmWidthBytes;
        const std::uint8_t* in = pixels.get() + std::size_t(row) * width * channels;
        for (std::uint32_t col = 0; col < width; ++col, in += channels) {
            std::int64_t tx = std::int64_t(x) + col;
            if (tx < 0 || tx >= ds.dsBm.bmWidth) {
                continue;
            }
            std::uint8_t* p = out + tx * 4;
            p[0] = channels == 1 ? in[0] : in[2];
            p[1] = channels == 1 ? in[0] : in[1];
            p[2] = in[0];
        }
    }
    return true;
}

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
    if (png.width == 0 || png.height == 0 || png.width > max_side || png.height > max_side) {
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

namespace {

struct Tap {
    int first;
    std::vector<float> weights;
};

// Triangle-filter taps mapping `from` samples onto `to` samples.
std::vector<Tap> triangle_taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    double scale = double(from) / to;
    double support = std::max(1.0, scale);
    for (int i = 0; i < to; ++i) {
        double centre = (i + 0.5) * scale - 0.5;
        int lo = std::max(0, int(std::floor(centre - support)) + 1);
        int hi = std::min(from - 1, int(std::ceil(centre + support)) - 1);
        if (hi < lo) {
            lo = hi = std::clamp(int(std::lround(centre)), 0, from - 1);
        }
        Tap& tap = taps[std::size_t(i)];
        tap.first = lo;
        double total = 0;
        for (int j = lo; j <= hi; ++j) {
            double w = std::max(0.0, 1.0 - std::fabs(j - centre) / support);
            tap.weights.push_back(float(w));
            total += w;
        }
        if (total <= 0) {
            tap.weights.assign(tap.weights.size(), 0.0f);
            tap.weights[0] = 1.0f;
            total = 1;
        }
        for (float& w : tap.weights) {
            w = float(w / total);
        }
    }
    return taps;
}

}  // namespace

namespace {

// One output row: the source rows under the vertical taps summed at full width (this loop
// vectorises), then the horizontal taps applied across that sum.
template <int C>
void resample_rows(const std::uint8_t* pixels, std::size_t stride, int w,
                   const std::vector<Tap>& across, const std::vector<Tap>& down,
                   std::uint8_t* result, int target_w) {
    std::vector<float> sum(std::size_t(w) * C);
    for (std::size_t y = 0; y < down.size(); ++y) {
        const Tap& t = down[y];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t j = 0; j < t.weights.size(); ++j) {
            const std::uint8_t* row = pixels + std::size_t(t.first + int(j)) * stride;
            float weight = t.weights[j];
            float* s = sum.data();
            for (std::size_t i = 0; i < sum.size(); ++i) {
                s[i] += weight * float(row[i]);
            }
        }
        std::uint8_t* out = result + y * std::size_t(target_w) * C;
        for (int x = 0; x < target_w; ++x) {
            const Tap& h = across[std::size_t(x)];
            const float* s = sum.data() + std::size_t(h.first) * C;
            float acc[C] = {};
            for (std::size_t j = 0; j < h.weights.size(); ++j) {
                for (int k = 0; k < C; ++k) {
                    acc[k] += h.weights[j] * s[j * C + k];
                }
            }
            for (int k = 0; k < C; ++k) {
                out[std::size_t(x) * C + k] =
                    std::uint8_t(std::clamp(std::lround(acc[k]), 0L, 255L));
            }
        }
    }
}

}  // namespace

std::unique_ptr<std::uint8_t[]> ResampleImagePixels(const std::uint8_t* pixels, int w, int h,
                                                    int target_w, int target_h, int bits_per_pixel,
                                                    std::size_t stride) {
    int c = channels_of(bits_per_pixel);
    if (!pixels || !c || w < 1 || h < 1 || target_w < 1 || target_h < 1 ||
        target_w > int(max_side) || target_h > int(max_side)) {
        return nullptr;
    }
    if (stride == 0) {
        stride = std::size_t(w) * c;
    }
    std::unique_ptr<std::uint8_t[]> result(new (std::nothrow)
                                               std::uint8_t[std::size_t(target_w) * target_h * c]);
    if (!result) {
        return nullptr;
    }
    std::vector<Tap> across = triangle_taps(w, target_w);
    std::vector<Tap> down = triangle_taps(h, target_h);
    switch (c) {
        case 4:
            resample_rows<4>(pixels, stride, w, across, down, result.get(), target_w);
            break;
        case 3:
            resample_rows<3>(pixels, stride, w, across, down, result.get(), target_w);
            break;
        default:
            resample_rows<1>(pixels, stride, w, across, down, result.get(), target_w);
            break;
    }
    return result;
}

bool CQB_ImageFilterSharpen::Apply(CQB_Image& image) const {
    int c = channels_of(image.bits_per_pixel);
    int w = int(image.width), h = int(image.height);
    if (!c || !image.pixels || std::uint64_t(w) * h * c > image.byte_size) {
        return false;
    }
    int colour = c == 4 ? 3 : c;
    std::vector<std::uint8_t> src(image.pixels.get(), image.pixels.get() + std::size_t(w) * h * c);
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
