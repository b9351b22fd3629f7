// The raster image's pixel operations: reads, copies, fitting, turns, the alpha mask, the palette,
// drawing into canvases and building DIB sections.
#include "core/draw/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/draw/memory_canvas.h"
#include "platform/gdi/gdi.h"

using tarnix::core::canvas_bits;
using tarnix::core::CanvasBits;

namespace {

// Bytes per pixel when the buffer holds width x height pixels of a known depth, else 0.
int checked_channels(const CQB_Image& image) {
    int c = BytesPerPixel(image.bits_per_pixel);
    if (!c || !image.pixels || !IsImageSizeAllowed(image.width, image.height) ||
        std::uint64_t(image.width) * image.height * c > image.byte_size) {
        return 0;
    }
    return c;
}

std::unique_ptr<std::uint8_t[]> allocate(std::size_t bytes) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes]);
}

// R, G, B, A of a pixel of c bytes; grey and 24-bit pixels are opaque.
inline void read_rgba(const std::uint8_t* p, int c, std::uint8_t out[4]) {
    if (c == 1) {
        out[0] = out[1] = out[2] = p[0];
        out[3] = 255;
    } else {
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out[3] = c == 4 ? p[3] : 255;
    }
}

enum class CanvasWrite { copy, blend };

// Image pixel (i, j) onto canvas pixel (x + i, y + j), clipped to the canvas.
bool write_to_canvas(const CQB_Image& image, CQB_MemoryCanvas& canvas, int x, int y,
                     CanvasWrite mode) {
    int c = checked_channels(image);
    CanvasBits cv;
    if (!c || !canvas_bits(canvas, cv)) {
        return false;
    }
    std::int64_t w = image.width, h = image.height;
    std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t(x));
    std::int64_t i1 = std::min<std::int64_t>(w, cv.width - x);
    std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t(y));
    std::int64_t j1 = std::min<std::int64_t>(h, cv.height - y);
    for (std::int64_t j = j0; j < j1; ++j) {
        std::uint8_t* out = cv.Row(y + j) + (x + i0) * 4;
        const std::uint8_t* in = image.pixels.get() + (j * w + i0) * c;
        for (std::int64_t i = i0; i < i1; ++i, in += c, out += 4) {
            std::uint8_t s[4];
            read_rgba(in, c, s);
            if (mode == CanvasWrite::blend && c == 4) {
                unsigned a = s[3];
                if (a == 0) {
                    continue;
                }
                out[0] = std::uint8_t((s[2] * a + out[0] * (255 - a)) / 255);
                out[1] = std::uint8_t((s[1] * a + out[1] * (255 - a)) / 255);
                out[2] = std::uint8_t((s[0] * a + out[2] * (255 - a)) / 255);
                out[3] = 255;
            } else {
                out[0] = s[2];
                out[1] = s[1];
                out[2] = s[0];
            }
        }
    }
    return true;
}

// The largest size inside w x h with the image's aspect ratio (truncated; at least 1 a side).
void fit_inside(std::int64_t image_w, std::int64_t image_h, int w, int h, std::int64_t& out_w,
                std::int64_t& out_h) {
    auto whole = [](double v) { return v >= double(INT64_MAX) ? INT64_MAX : std::int64_t(v); };
    std::int64_t fitted_h = whole(double(w) * double(image_h) / double(image_w));
    if (h < fitted_h) {
        out_w = whole(double(image_w) / double(image_h) * h);
        out_h = h;
    } else {
        out_w = w;
        out_h = fitted_h;
    }
    out_w = std::max<std::int64_t>(out_w, 1);
    out_h = std::max<std::int64_t>(out_h, 1);
}

win::RECT rect_of(std::int64_t w, std::int64_t h) {
    return win::RECT{0, 0, win::LONG(w), win::LONG(h)};
}

// An RGB DIB section (a negative height runs its rows top down); null, with nothing left
// behind, where it cannot be made.
win::HBITMAP dib_section(win::HDC dc, win::LONG w, win::LONG h, int depth, win::DWORD size,
                         void** bits) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biBitCount = depth;
    info.bmiHeader.biCompression = win::BI_RGB;
    info.bmiHeader.biSizeImage = size;
    win::HBITMAP bitmap = win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, bits, nullptr, 0);
    if (!bitmap || !*bits) {
        if (bitmap) {
            win::DeleteObject(bitmap);
        }
        return nullptr;
    }
    return bitmap;
}

// The image's pixels resampled to fw x fh; null where that size is not allowed or memory runs out.
std::unique_ptr<std::uint8_t[]> resampled(const CQB_Image& image, std::int64_t fw,
                                          std::int64_t fh) {
    if (!IsImageSizeAllowed(fw, fh)) {
        return nullptr;
    }
    return ResampleImagePixels(image.pixels.get(), rect_of(image.width, image.height),
                               rect_of(fw, fh), image.bits_per_pixel);
}

}  // namespace

void AssignPaletteFromArray(CQB_Palette& palette, const std::uint8_t* entries, std::size_t count) {
    palette.clear();
    if (!entries) {
        return;
    }
    // An 8-bit index reaches only the first 256 entries.
    count = std::min<std::size_t>(count, 256);
    try {
        palette.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* e = entries + i * 4;
            palette.push_back(
                std::make_unique<CQB_PaletteEntry>(CQB_PaletteEntry{e[0], e[1], e[2], 0}));
        }
    } catch (const std::bad_alloc&) {
        palette.clear();
    }
}

void AddPaletteColor(CQB_Palette& palette, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue) {
    try {
        palette.push_back(
            std::make_unique<CQB_PaletteEntry>(CQB_PaletteEntry{red, green, blue, 0}));
    } catch (const std::bad_alloc&) {
    }
}

void CQB_Image::FreePixels() {
    pixels.reset();
    palette.reset();
    byte_size = 0;
    extra_data.clear();
}

void tarnix::core::replace_pixels(CQB_Image& image, std::uint32_t width, std::uint32_t height,
                                  std::uint16_t bits_per_pixel, std::uint32_t byte_size,
                                  std::unique_ptr<std::uint8_t[]> pixels) {
    image.FreePixels();
    image.width = width;
    image.height = height;
    image.bits_per_pixel = bits_per_pixel;
    image.byte_size = byte_size;
    image.pixels = std::move(pixels);
}

bool CQB_Image::LoadFile(const CQB_FilePath&) {
    return false;
}

bool CQB_Image::DrawToBitmap(CQB_MemoryCanvas& canvas, int x, int y) const {
    return write_to_canvas(*this, canvas, x, y, CanvasWrite::blend);
}

bool CQB_Image::DrawToCanvas(CQB_MemoryCanvas& canvas, int x, int y) const {
    return write_to_canvas(*this, canvas, x, y, CanvasWrite::copy);
}

bool CQB_Image::CopyToCanvas(CQB_MemoryCanvas& canvas, int x, int y) const {
    int c = checked_channels(*this);
    CanvasBits cv;
    if (!c || !canvas_bits(canvas, cv)) {
        return false;
    }
    std::int64_t w = width, h = height;
    std::int64_t cols = std::min({w, cv.width - x, cv.width});
    std::int64_t rows = std::min({h, cv.height - y, cv.height});
    for (std::int64_t j = 0; j < rows; ++j) {
        std::uint8_t* out = cv.Row(j);
        const std::uint8_t* in = pixels.get() + j * w * c;
        for (std::int64_t i = 0; i < cols; ++i, in += c, out += 4) {
            std::uint8_t s[4];
            read_rgba(in, c, s);
            out[0] = s[2];
            out[1] = s[1];
            out[2] = s[0];
        }
    }
    return true;
}

bool CQB_Image::PasteInto(CQB_Image& destination, int x, int y) const {
    int c = checked_channels(*this);
    int dc = checked_channels(destination);
    if (!c || dc < 3 || &destination == this) {
        return false;
    }
    std::int64_t w = width, h = height, dw = destination.width, dh = destination.height;
    std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t(x));
    std::int64_t i1 = std::min<std::int64_t>(w, dw - x);
    std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t(y));
    std::int64_t j1 = std::min<std::int64_t>(h, dh - y);
    bool with_alpha = c == 4 && dc == 4;
    for (std::int64_t j = j0; j < j1; ++j) {
        const std::uint8_t* in = pixels.get() + (j * w + i0) * c;
        std::uint8_t* out = destination.pixels.get() + ((y + j) * dw + x + i0) * dc;
        for (std::int64_t i = i0; i < i1; ++i, in += c, out += dc) {
            std::uint8_t s[4];
            read_rgba(in, c, s);
            std::memcpy(out, s, with_alpha ? 4 : 3);
        }
    }
    return true;
}

bool CQB_Image::BlendFrom(const CQB_Image& source, const win::RECT& rect, double opacity) {
    int c = checked_channels(*this);
    int sc = checked_channels(source);
    std::int64_t tw = std::int64_t(rect.right) - rect.left;
    std::int64_t th = std::int64_t(rect.bottom) - rect.top;
    if (c < 3 || !sc || !IsImageSizeAllowed(tw, th)) {
        return false;
    }
    // The source is resampled to the rectangle's size; blending an image into itself reads a
    // copy.
    std::unique_ptr<std::uint8_t[]> fitted;
    const std::uint8_t* src = source.pixels.get();
    if (source.width != tw || source.height != th) {
        fitted = ResampleImagePixels(src, rect_of(source.width, source.height), rect_of(tw, th),
                                     source.bits_per_pixel);
        if (!fitted) {
            return false;
        }
        src = fitted.get();
    } else if (&source == this) {
        std::size_t bytes = std::size_t(tw) * th * sc;
        fitted = allocate(bytes);
        if (!fitted) {
            return false;
        }
        std::memcpy(fitted.get(), src, bytes);
        src = fitted.get();
    }
    if (!(opacity >= 0)) {
        opacity = 0;
    }
    opacity = std::min(opacity, 1.0);
    std::int64_t w = width, h = height;
    std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t(rect.left));
    std::int64_t i1 = std::min<std::int64_t>(tw, w - rect.left);
    std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t(rect.top));
    std::int64_t j1 = std::min<std::int64_t>(th, h - rect.top);
    for (std::int64_t j = j0; j < j1; ++j) {
        const std::uint8_t* in = src + (j * tw + i0) * sc;
        std::uint8_t* out = pixels.get() + ((rect.top + j) * w + rect.left + i0) * c;
        for (std::int64_t i = i0; i < i1; ++i, in += sc, out += c) {
            std::uint8_t s[4];
            read_rgba(in, sc, s);
            unsigned k = unsigned(s[3] * opacity);
            for (int b = 0; b < 3; ++b) {
                out[b] = std::uint8_t((s[b] * k + out[b] * (255 - k)) / 255);
            }
        }
    }
    return true;
}

bool CQB_Image::IsTransparent() const {
    return transparent_ != 0;
}

void CQB_Image::SetTransparent(std::uint8_t value) {
    transparent_ = value;
}

bool CQB_Image::GetPixel(int x, int y, std::uint32_t& colour) const {
    int c = checked_channels(*this);
    if (!c || x < 0 || y < 0 || std::uint32_t(x) >= width || std::uint32_t(y) >= height) {
        return false;
    }
    std::size_t at = std::size_t(y) * width + std::size_t(x);
    // Only 8-bit pixels are indices; a 24- or 32-bit image keeping the palette it was reduced
    // to still holds its colours in the pixels.
    if (palette && bits_per_pixel == 8) {
        std::uint8_t index = pixels[at];
        if (index < palette->size() && (*palette)[index]) {
            const CQB_PaletteEntry& e = *(*palette)[index];
            colour = e[0] + e[1] * 256u + e[2] * 65536u;
            return true;
        }
        colour = 0;
        return false;
    }
    std::uint8_t s[4];
    read_rgba(pixels.get() + at * c, c, s);
    colour = s[0] + s[1] * 256u + s[2] * 65536u;
    return true;
}

bool CQB_Image::CopyPixelsFrom(const CQB_Image& source) {
    if (&source == this) {
        return true;
    }
    std::unique_ptr<std::uint8_t[]> copy;
    std::size_t bytes = 0;
    if (source.pixels) {
        int c = checked_channels(source);
        if (!c) {
            return false;
        }
        bytes = std::size_t(source.width) * source.height * c;
        copy = allocate(bytes);
        if (!copy) {
            return false;
        }
        std::memcpy(copy.get(), source.pixels.get(), bytes);
    }
    FreePixels();
    width = source.width;
    height = source.height;
    bits_per_pixel = source.bits_per_pixel;
    resolution_x = source.resolution_x;
    resolution_y = source.resolution_y;
    pixels = std::move(copy);
    byte_size = std::uint32_t(bytes);
    return true;
}

bool CQB_Image::ResampleTo(CQB_Image& destination, int w, int h) const {
    int c = checked_channels(*this);
    if (!c) {
        return false;
    }
    if (w < 1 || h < 1) {
        return false;
    }
    if (std::uint32_t(w) == width && std::uint32_t(h) == height) {
        return true;
    }
    std::int64_t fw = 0, fh = 0;
    fit_inside(width, height, w, h, fw, fh);
    if (fw == width && fh == height) {
        return true;
    }
    auto buffer = resampled(*this, fw, fh);
    if (!buffer) {
        return false;
    }
    tarnix::core::replace_pixels(destination, std::uint32_t(fw), std::uint32_t(fh), bits_per_pixel,
                                 std::uint32_t(fw * fh * c), std::move(buffer));
    return true;
}

bool CQB_Image::Resize(int w, int h, bool keep_aspect) {
    if (!pixels || (std::uint32_t(w) == width && std::uint32_t(h) == height && w > 0 && h > 0)) {
        return true;
    }
    int c = checked_channels(*this);
    if (!c) {
        return false;
    }
    std::int64_t fw = w, fh = h;
    if (keep_aspect && w > 0 && h > 0) {
        fit_inside(width, height, w, h, fw, fh);
    }
    if (fw == width && fh == height) {
        return true;
    }
    auto buffer = resampled(*this, fw, fh);
    if (!buffer) {
        return false;
    }
    pixels = std::move(buffer);
    width = std::uint32_t(fw);
    height = std::uint32_t(fh);
    byte_size = std::uint32_t(fw * fh * c);
    return true;
}

bool CQB_Image::FlipVertical() {
    int c = checked_channels(*this);
    if (!c) {
        return false;
    }
    std::size_t row = std::size_t(width) * c;
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.get() + top * row, pixels.get() + (top + 1) * row,
                         pixels.get() + bottom * row);
    }
    return true;
}

bool CQB_Image::MirrorHorizontal() {
    int c = checked_channels(*this);
    if (!c) {
        return false;
    }
    std::size_t row = std::size_t(width) * c;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* r = pixels.get() + y * row;
        for (std::size_t left = 0, right = width - 1; left < right; ++left, --right) {
            std::swap_ranges(r + left * c, r + (left + 1) * c, r + right * c);
        }
    }
    return true;
}

bool CQB_Image::Rotate(int angle) {
    int turn = ((angle % 360) + 360) % 360;
    int c = checked_channels(*this);
    if (!c || turn % 90 != 0) {
        return false;
    }
    if (turn == 0) {
        return true;
    }
    std::size_t w = width, h = height;
    std::size_t bytes = w * h * c;
    auto turned = allocate(bytes);
    if (!turned) {
        return false;
    }
    std::size_t new_w = turn == 180 ? w : h;
    const std::uint8_t* in = pixels.get();
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x, in += c) {
            std::size_t tx = turn == 90 ? h - 1 - y : turn == 180 ? w - 1 - x : y;
            std::size_t ty = turn == 90 ? x : turn == 180 ? h - 1 - y : w - 1 - x;
            std::memcpy(turned.get() + (ty * new_w + tx) * c, in, std::size_t(c));
        }
    }
    pixels = std::move(turned);
    byte_size = std::uint32_t(bytes);
    if (turn != 180) {
        std::swap(width, height);
    }
    return true;
}

bool CQB_Image::MakeAlphaMask(int depth, CQB_Image& destination, int threshold) const {
    int c = checked_channels(*this);
    int dc = BytesPerPixel(depth);
    if (!c || !dc) {
        return false;
    }
    std::uint32_t w = width, h = height;
    std::size_t count = std::size_t(w) * h;
    auto mask = allocate(count * dc);
    if (!mask) {
        return false;
    }
    if (c == 3) {
        std::memset(mask.get(), 0, count * dc);
    } else {
        const std::uint8_t* in = pixels.get() + (c == 4 ? 3 : 0);
        std::uint8_t* out = mask.get();
        for (std::size_t i = 0; i < count; ++i, in += c, out += dc) {
            int m = 255 - *in;
            std::memset(out, m > threshold ? 255 : m, std::size_t(dc));
        }
    }
    tarnix::core::replace_pixels(destination, w, h, std::uint16_t(depth), std::uint32_t(count * dc),
                                 std::move(mask));
    return true;
}

void CQB_Image::SetPalette(std::unique_ptr<CQB_Palette> new_palette) {
    palette = std::move(new_palette);
}

win::HBITMAP CQB_Image::CreateDibSection(win::HDC dc) const {
    if (checked_channels(*this) != 4) {
        return nullptr;
    }
    std::int64_t w = width, h = height;
    std::int64_t row_bytes = ((w * 32 - 1) / 32) * 4 + 4;
    void* bits = nullptr;
    win::HBITMAP bitmap =
        dib_section(dc, win::LONG(w), win::LONG(h), 32, win::DWORD(row_bytes * h), &bits);
    if (!bitmap) {
        return nullptr;
    }
    const std::uint8_t* in = pixels.get();
    for (std::int64_t y = 0; y < h; ++y) {
        std::uint8_t* out = static_cast<std::uint8_t*>(bits) + y * row_bytes;
        for (std::int64_t x = 0; x < w; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    return bitmap;
}

win::HBITMAP CQB_Image::CreateDibSectionSized(win::HDC dc, int bw, int bh) const {
    int c = checked_channels(*this);
    if ((!c && pixels) || !IsImageSizeAllowed(bw, bh)) {
        return nullptr;
    }
    std::int64_t row_bytes = ((std::int64_t(bw) * 24 - 1) / 32) * 4 + 4;
    void* bits = nullptr;
    win::HBITMAP bitmap = dib_section(dc, bw, -bh, 24, win::DWORD(row_bytes * bh), &bits);
    if (!bitmap) {
        return nullptr;
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    std::memset(out, 255, std::size_t(row_bytes * bh));
    if (!c) {
        return bitmap;
    }
    std::int64_t w = width;
    std::int64_t start = (std::int64_t(bw) - w) / 2;
    std::int64_t i0 = std::max<std::int64_t>(0, -start);
    std::int64_t i1 = std::min<std::int64_t>(w, bw - start);
    std::int64_t rows = std::min<std::int64_t>(height, bh);
    for (std::int64_t j = 0; j < rows; ++j) {
        const std::uint8_t* in = pixels.get() + (j * w + i0) * c;
        std::uint8_t* o = out + j * row_bytes + (start + i0) * 3;
        for (std::int64_t i = i0; i < i1; ++i, in += c, o += 3) {
            std::uint8_t s[4];
            read_rgba(in, c, s);
            o[0] = s[2];
            o[1] = s[1];
            o[2] = s[0];
        }
    }
    return bitmap;
}
