// The TIFF writer: libtiff writes into memory, and the bytes replace the target file at once.
#include "imaging/codecs/tiff_writer.h"

#include <tiffio.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/draw/resample.h"
#include "core/files/file_path.h"
#include "document/fills/store_files.h"

namespace {

// A growable in-memory file for TIFFClientOpen.
struct MemoryFile {
    std::vector<std::uint8_t>* bytes;
    std::uint64_t at = 0;
};

tmsize_t memory_read(thandle_t h, void* out, tmsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    if (n < 0 || f->at >= f->bytes->size()) {
        return 0;
    }
    std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(n), f->bytes->size() - f->at);
    std::memcpy(out, f->bytes->data() + f->at, count);
    f->at += count;
    return tmsize_t(count);
}

tmsize_t memory_write(thandle_t h, void* in, tmsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    if (n < 0) {
        return -1;
    }
    try {
        if (f->at + std::uint64_t(n) > f->bytes->size()) {
            f->bytes->resize(f->at + std::uint64_t(n));
        }
    } catch (const std::exception&) {
        return -1;
    }
    std::memcpy(f->bytes->data() + f->at, in, std::size_t(n));
    f->at += std::uint64_t(n);
    return n;
}

toff_t memory_seek(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    std::uint64_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes->size() : 0;
    f->at = base + offset;
    return f->at;
}

int memory_close(thandle_t) {
    return 0;
}

toff_t memory_size(thandle_t h) {
    return static_cast<MemoryFile*>(h)->bytes->size();
}

int memory_map(thandle_t, void**, toff_t*) {
    return 0;
}

void memory_unmap(thandle_t, void*, toff_t) {}

bool write_image(TIFF* tiff, std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                 double dots_per_inch, const std::uint8_t* pixels) {
    const std::uint16_t samples = std::uint16_t(bits_per_pixel / 8);
    // No FillOrder tag: its value 2 would make libtiff reverse the bits of every byte.
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                           samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB) &&
              TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dots_per_inch)) &&
              TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dots_per_inch)) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    if (ok && samples == 4) {
        // The pixels are not premultiplied: unassociated alpha.
        std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        ok = TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    const std::size_t row_bytes = std::size_t(width) * samples;
    std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[row_bytes]);
    ok = ok && row;
    for (std::uint32_t y = 0; ok && y < height; ++y) {
        // libtiff may change the buffer it is given.
        std::memcpy(row.get(), pixels + y * row_bytes, row_bytes);
        ok = TIFFWriteScanline(tiff, row.get(), y, 0) == 1;
    }
    return ok && TIFFFlush(tiff) == 1;
}

}  // namespace

bool EncodeTiff(std::uint32_t width, std::uint32_t height, int bits_per_pixel, double dots_per_inch,
                const std::uint8_t* pixels, std::vector<std::uint8_t>& bytes) {
    if (!pixels || (bits_per_pixel != 8 && bits_per_pixel != 24 && bits_per_pixel != 32) ||
        !IsImageSizeAllowed(width, height) || !(dots_per_inch >= 0 && dots_per_inch <= FLT_MAX)) {
        return false;
    }
    bytes.clear();
    MemoryFile file{&bytes};
    TIFF* tiff = TIFFClientOpen("memory", "w", &file, memory_read, memory_write, memory_seek,
                                memory_close, memory_size, memory_map, memory_unmap);
    if (!tiff) {
        return false;
    }
    bool ok = write_image(tiff, width, height, bits_per_pixel, dots_per_inch, pixels);
    TIFFClose(tiff);
    return ok;
}

bool SaveTiffFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                  double dots_per_inch, const std::uint8_t* pixels, const CQB_FilePath& path) {
    std::vector<std::uint8_t> bytes;
    return !path.IsEmpty() &&
           EncodeTiff(width, height, bits_per_pixel, dots_per_inch, pixels, bytes) &&
           tarnix::document::replace_file_contents(path, bytes.data(), bytes.size());
}
