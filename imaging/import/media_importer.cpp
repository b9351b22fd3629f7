// The importers' shared part: sizes, resolution defaults and the copy into images and buffers.
#include "imaging/import/media_importer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/draw/resample.h"
#include "core/files/file_path.h"
#include "imaging/import/detail/file_bytes.h"

namespace tarnix::imaging::detail {

namespace {

// Null for an empty path, a file that cannot be opened, or no memory for its name.
std::FILE* open_for_reading(const CQB_FilePath& path) {
    if (path.IsEmpty()) {
        return nullptr;
    }
    try {
        return std::fopen(path.GetPathUtf8().c_str(), "rb");
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

bool read_file_start(const CQB_FilePath& path, std::uint8_t* out, std::size_t count,
                     std::size_t& read) {
    read = 0;
    std::FILE* file = open_for_reading(path);
    if (!file) {
        return false;
    }
    read = std::fread(out, 1, count, file);
    std::fclose(file);
    return true;
}

bool read_whole_file(const CQB_FilePath& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = open_for_reading(path);
    if (!file) {
        return false;
    }
    std::vector<std::uint8_t> data;
    bool ok = true;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (n == 0) {
            ok = !std::ferror(file);
            break;
        }
        if (data.size() + n > kMediaImportMaxFileBytes) {
            ok = false;
            break;
        }
        try {
            data.insert(data.end(), chunk, chunk + n);
        } catch (const std::bad_alloc&) {
            ok = false;
            break;
        }
    }
    std::fclose(file);
    if (ok) {
        bytes = std::move(data);
    }
    return ok;
}

}  // namespace tarnix::imaging::detail

namespace {

// The region a rectangle names inside a width x height picture; false when it leaves the
// picture or is empty.
bool region_of(const win::RECT* rect, int width, int height, win::RECT& region) {
    region = rect ? *rect : win::RECT{0, 0, width, height};
    return region.left >= 0 && region.top >= 0 && region.right <= width &&
           region.bottom <= height && region.left < region.right && region.top < region.bottom;
}

void fill_region(const std::uint8_t* source, int source_width, int source_bits,
                 const win::RECT& region, std::uint8_t* out, int bits) {
    const std::size_t in_step = std::size_t(source_bits / 8);
    const std::size_t stride = std::size_t(source_width) * in_step;
    const std::size_t out_step = std::size_t(bits / 8);
    for (long y = region.top; y < region.bottom; ++y) {
        const std::uint8_t* in = source + stride * std::size_t(y) + in_step * std::size_t(region.left);
        for (long x = region.left; x < region.right; ++x, in += in_step, out += out_step) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            if (bits == 32) {
                out[3] = source_bits == 32 ? in[3] : 255;
            }
        }
    }
}

}  // namespace

bool CQB_MediaImporter::GetResolution(int& x, int& y) const {
    x = 72;
    y = 72;
    return true;
}

void CQB_MediaImporter::GetSize(int& w, int& h) const {
    w = width_;
    h = height_;
}

void CQB_MediaImporter::ResizePixels(int w, int h) {
    if (!pixels_ || (w == width_ && h == height_)) {
        return;
    }
    try {
        std::unique_ptr<std::uint8_t[]> resized =
            ResampleImagePixels(pixels_.get(), win::RECT{0, 0, width_, height_},
                                win::RECT{0, 0, w, h}, bits_per_pixel_);
        if (resized) {
            pixels_ = std::move(resized);
            width_ = w;
            height_ = h;
        }
    } catch (const std::bad_alloc&) {
    }
}

bool CQB_MediaImporter::CanLoadBuffer(const std::uint8_t*, unsigned) const {
    return false;
}

bool CQB_MediaImporter::ReadPictureSize(const CQB_FilePath&, std::int64_t&, std::int64_t&) const {
    return false;
}

bool CQB_MediaImporter::MoveToImage(CQB_Image&) {
    return false;
}

bool CQB_MediaImporter::CopyToImage(int, CQB_Image& image, const win::RECT* rect, int bits) {
    win::RECT region;
    if (!pixels_ || (bits != 24 && bits != 32) || !region_of(rect, width_, height_, region)) {
        return false;
    }
    const int w = int(region.right - region.left);
    const int h = int(region.bottom - region.top);
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * std::size_t(bits / 8);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[bytes]);
    if (!buffer) {
        return false;
    }
    fill_region(pixels_.get(), width_, bits_per_pixel_, region, buffer.get(), bits);
    switch (GetTransparency()) {
    case Transparency::kClear: image.SetTransparent(0); break;
    case Transparency::kSet: image.SetTransparent(1); break;
    case Transparency::kKeep: break;
    }
    tarnix::core::replace_pixels(image, std::uint32_t(w), std::uint32_t(h), std::uint16_t(bits),
                                 std::uint32_t(bytes), std::move(buffer));
    if (CopiesResolution()) {
        int x = 72, y = 72;
        GetResolution(x, y);
        image.resolution_x = x;
        image.resolution_y = y;
    }
    return true;
}

int CQB_MediaImporter::CopyToBuffer(int, std::uint8_t* buffer, const win::RECT* rect,
                                    int bits) const {
    win::RECT region;
    if (!pixels_ || !buffer || (bits != 24 && bits != 32) ||
        !region_of(rect, width_, height_, region)) {
        return -1;
    }
    fill_region(pixels_.get(), width_, bits_per_pixel_, region, buffer, bits);
    return 0;
}

bool CQB_MediaImporter::GetDescriptor(CQB_MediaImporterDescriptor& descriptor) const {
    descriptor = descriptor_;
    return true;
}

bool CQB_MediaImporter::GetInfo(CQB_MediaImporterInfo& info) const {
    if (!pixels_) {
        return false;
    }
    try {
        info = CQB_MediaImporterInfo{0, width_, height_, bits_per_pixel_, 0, GetKindName()};
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CQB_MediaImporter::FreePixels() {
    pixels_.reset();
    width_ = 0;
    height_ = 0;
    bits_per_pixel_ = 0;
}

void CQB_MediaImporter::TakePixels(std::unique_ptr<std::uint8_t[]> pixels, int width, int height,
                                   int bits) {
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    bits_per_pixel_ = bits;
}
