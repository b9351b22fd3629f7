// The BMP, GIF and TIFF importers: the first two through the program's own decoders, TIFF
// through libtiff's RGBA reader with colours kept apart from alpha.
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/draw/resample.h"
#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "imaging/codecs/bmp_codec.h"
#include "imaging/import/detail/file_bytes.h"
#include "imaging/import/media_importer.h"

using tarnix::imaging::detail::read_file_start;

namespace {

bool file_starts_with_pair(const CQB_FilePath& path, const char* a, const char* b) {
    std::uint8_t head[8];
    std::size_t n = 0;
    if (!read_file_start(path, head, sizeof head, n) || n < sizeof head) {
        return false;
    }
    return std::memcmp(head, a, 2) == 0 || (b && std::memcmp(head, b, 2) == 0);
}

// libtiff's messages go to the debug log, never to the console.
int tiff_message(TIFF*, void*, const char* module, const char* format, va_list args) {
    if (CQB_LogFile* log = GetStartupLog()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        LogMessage(log, "TIFF %s: %s", module ? module : "", text);
    }
    return 1;
}

// Resolution floats come from the file: anything past an int is clamped before converting.
int truncate_resolution(float value) {
    if (!(value > 0)) {
        return 0;
    }
    return value >= float(INT_MAX) ? INT_MAX : int(value);
}

static_assert(std::endian::native == std::endian::little,
              "libtiff's packed RGBA pixels are taken as R, G, B, A bytes");

// libtiff's RGBA reader, top row first, except that unassociated alpha leaves the colours as
// stored: the reader multiplies them by alpha through its UaToAa table, which made every
// semi-transparent picture come back darker (and lost the colour of faint pixels for good).
bool read_rgba(TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint32_t* raster) {
    char message[1024] = "";
    TIFFRGBAImage reader;
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&reader, tiff, 0, message)) {
        TIFFErrorExtR(tiff, TIFFFileName(tiff), "%s", message);
        return false;
    }
    if (reader.alpha == EXTRASAMPLE_UNASSALPHA && reader.UaToAa) {
        std::uint8_t* table = reader.UaToAa;  // indexed by alpha * 256 + colour
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (int colour = 0; colour < 256; ++colour) {
                *table++ = std::uint8_t(colour);
            }
        }
    }
    reader.req_orientation = ORIENTATION_TOPLEFT;
    const bool ok = reader.width == width && reader.height == height &&
                    TIFFRGBAImageGet(&reader, raster, width, height) != 0;
    TIFFRGBAImageEnd(&reader);
    return ok;
}

// The fewest stored bytes that can decode to `bytes` under the compression, or 0 when the
// compression has no bound worth checking (fax, JPEG and the other codecs of libtiff).
std::uint64_t least_stored_bytes(std::uint16_t compression, std::uint64_t bytes) {
    switch (compression) {
        case COMPRESSION_NONE:
            return bytes;
        case COMPRESSION_PACKBITS:
            return bytes / 64;  // a run of 128 bytes from two
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return bytes / 1032;
        case COMPRESSION_LZW: {
            // The k-th code gives at most k bytes, and at most the 4096 of a full table.
            constexpr std::uint64_t table = 4096, ramp = table * (table + 1) / 2;
            const std::uint64_t codes =
                bytes <= ramp ? std::uint64_t(std::sqrt(2.0 * double(bytes)))
                              : table + (bytes - ramp) / table;
            return codes * 9 / 8;
        }
        default:
            return 0;
    }
}

// Whether the strips or tiles the file holds can give the picture's samples; checked before the
// raster is allocated, since a header of a few bytes can declare a gigabyte.
bool stored_data_can_fill(TIFF* tiff, std::uint32_t width, std::uint32_t height) {
    std::uint16_t bits = 1, samples = 1, compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const std::uint64_t decoded = std::uint64_t(width) * height * samples * bits / 8;
    const std::uint64_t least = least_stored_bytes(compression, decoded);
    if (least == 0) {
        return true;
    }
    const std::uint64_t file_size =
        std::uint64_t(TIFFGetSizeProc(tiff)(TIFFClientdata(tiff)));
    const std::uint32_t striles = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff)
                                                    : TIFFNumberOfStrips(tiff);
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < striles && stored < least && stored < file_size; ++i) {
        stored += TIFFGetStrileByteCount(tiff, i);
    }
    if (std::min(stored, file_size) < least) {
        TIFFErrorExtR(tiff, TIFFFileName(tiff),
                      "%u x %u picture needs %llu stored bytes, the file has %llu", width,
                      height, static_cast<unsigned long long>(least),
                      static_cast<unsigned long long>(std::min(stored, file_size)));
        return false;
    }
    return true;
}

}  // namespace

// BMP

bool CQB_MediaImporterBmp::Load(const CQB_FilePath& path) {
    FreePixels();
    if (path.IsEmpty()) {
        return false;
    }
    try {
        CQB_ImageBmp bmp;
        if (!bmp.LoadFile(path) || !bmp.pixels || bmp.bits_per_pixel != 24) {
            return false;
        }
        resolution_x_ = bmp.resolution_x > 0 ? int(bmp.resolution_x) : 72;
        resolution_y_ = bmp.resolution_y > 0 ? int(bmp.resolution_y) : 72;
        TakePixels(std::move(bmp.pixels), int(bmp.width), int(bmp.height), 24);
        return true;
    } catch (const std::bad_alloc&) {
        FreePixels();
        return false;
    }
}

bool CQB_MediaImporterBmp::GetResolution(int& x, int& y) const {
    x = resolution_x_;
    y = resolution_y_;
    return true;
}

bool CQB_MediaImporterBmp::CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const {
    return bytes && length > 7 && bytes[0] == 'B' && bytes[1] == 'M';
}

bool CQB_MediaImporterBmp::CanLoad(const CQB_FilePath& path) const {
    return file_starts_with_pair(path, "BM", nullptr);
}

bool CQB_MediaImporterBmp::ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                                           std::int64_t& height) const {
    // The file header (14 bytes), then the info header: its size, then the sizes, 16-bit in the
    // old 12-byte core header and 32-bit (height negative for top-down rows) in the others.
    std::uint8_t head[26];
    std::size_t n = 0;
    if (!read_file_start(path, head, sizeof head, n) || n < 22 || head[0] != 'B' ||
        head[1] != 'M') {
        return false;
    }
    const auto little_endian = [&](int at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            value = (value << 8) | head[at + i];
        }
        return value;
    };
    if (little_endian(14, 4) == 12) {
        width = little_endian(18, 2);
        height = little_endian(20, 2);
        return true;
    }
    if (n < sizeof head) {
        return false;
    }
    width = std::int32_t(little_endian(18, 4));
    height = std::int32_t(little_endian(22, 4));
    width = width < 0 ? -width : width;
    height = height < 0 ? -height : height;
    return true;
}

// GIF

CQB_MediaImporterGif::~CQB_MediaImporterGif() {
    CloseGifStream(stream_);
}

bool CQB_MediaImporterGif::Load(const CQB_FilePath& path) {
    FreePixels();
    if (path.IsEmpty()) {
        return false;
    }
    try {
        if (!OpenGifFile(stream_, path)) {
            return false;
        }
        CQB_Image decoded;
        if (!DecodeGifStream(stream_, decoded) || !decoded.pixels || decoded.bits_per_pixel != 32) {
            return false;
        }
        TakePixels(std::move(decoded.pixels), int(decoded.width), int(decoded.height), 32);
        return true;
    } catch (const std::bad_alloc&) {
        CloseGifStream(stream_);
        stream_.error = GifStream::kOutOfMemory;
        FreePixels();
        return false;
    }
}

bool CQB_MediaImporterGif::CanLoad(const CQB_FilePath& path) const {
    if (path.IsEmpty()) {
        return false;
    }
    try {
        GifStream probe;
        return ProbeGifFile(probe, path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CQB_MediaImporterGif::ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                                           std::int64_t& height) const {
    // "GIF87a" or "GIF89a", then the logical screen's width and height, 16-bit little-endian.
    std::uint8_t head[10];
    std::size_t n = 0;
    if (!read_file_start(path, head, sizeof head, n) || n != sizeof head ||
        std::memcmp(head, "GIF8", 4) != 0) {
        return false;
    }
    width = head[6] | (head[7] << 8);
    height = head[8] | (head[9] << 8);
    return true;
}

// TIFF

namespace {

// libtiff's messages go to the debug log; null when the file cannot be opened as TIFF.
TIFF* open_tiff_for_reading(const CQB_FilePath& path) {
    std::string name;
    try {
        name = path.GetPathUtf8();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    TIFFOpenOptions* options = name.empty() ? nullptr : TIFFOpenOptionsAlloc();
    if (!options) {
        return nullptr;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiff_message, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiff_message, nullptr);
    TIFF* tiff = TIFFOpenExt(name.c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

}  // namespace

bool CQB_MediaImporterTiff::Load(const CQB_FilePath& path) {
    FreePixels();
    if (path.IsEmpty()) {
        return false;
    }
    TIFF* tiff = open_tiff_for_reading(path);
    if (!tiff) {
        return false;
    }
    bool ok = true;
    try {
        std::uint32_t width = 0, height = 0;
        std::uint16_t unit = RESUNIT_NONE;
        float x = 0, y = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        if (!TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit)) {
            unit = RESUNIT_NONE;
        }
        if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x)) {
            x = 0;
        }
        if (!TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y)) {
            y = 0;
        }
        resolution_x_ = x;
        resolution_y_ = y;
        resolution_unit_ = unit;
        if (width > 0 && height > 0) {
            // The sizes come from the file: checked in 64 bits before any allocation.
            ok = IsImageSizeAllowed(width, height) && stored_data_can_fill(tiff, width, height);
            std::unique_ptr<std::uint8_t[]> pixels;
            if (ok) {
                pixels.reset(new (std::nothrow) std::uint8_t[std::size_t(width) * height * 4]);
                ok = pixels &&
                     read_rgba(tiff, width, height, reinterpret_cast<std::uint32_t*>(pixels.get()));
            }
            if (ok) {
                // libtiff packs each pixel as R | G << 8 | B << 16 | A << 24: on this
                // little-endian machine the bytes are already R, G, B, A.
                TakePixels(std::move(pixels), int(width), int(height), 32);
            }
        } else {
            bits_per_pixel_ = 32;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    TIFFClose(tiff);
    if (!ok) {
        FreePixels();
    }
    return ok;
}

bool CQB_MediaImporterTiff::GetResolution(int& x, int& y) const {
    if (resolution_unit_ != RESUNIT_INCH) {
        return false;
    }
    x = truncate_resolution(resolution_x_);
    y = truncate_resolution(resolution_y_);
    return true;
}

bool CQB_MediaImporterTiff::CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const {
    return bytes && length > 7 &&
           ((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M'));
}

bool CQB_MediaImporterTiff::CanLoad(const CQB_FilePath& path) const {
    return file_starts_with_pair(path, "II", "MM");
}

bool CQB_MediaImporterTiff::ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                                            std::int64_t& height) const {
    // Opening reads the first directory only; no strip is decoded.
    TIFF* tiff = CanLoad(path) ? open_tiff_for_reading(path) : nullptr;
    if (!tiff) {
        return false;
    }
    std::uint32_t w = 0, h = 0;
    const bool known = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w) == 1 &&
                       TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h) == 1;
    TIFFClose(tiff);
    width = w;
    height = h;
    return known;
}
