// PNG reading and writing of raster images through libpng, and the thumbnail sharpening.
#include "core/draw/image.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "platform/res/resource_pack.h"
#include "platform/win/dialog.h"

namespace {

constexpr std::uint32_t max_side = std::uint32_t(kImageMaxSide);
// Bounds on what a damaged or hostile stream can make libpng hold.
constexpr png_uint_32 chunk_cache_max = 1000;
constexpr png_alloc_size_t chunk_malloc_max = 8u << 20;

[[noreturn]] void on_png_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Owns the read structures in the caller's frame, so a longjmp never skips a destructor.
struct PngReadStructs {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ~PngReadStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct PngWriteStructs {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ~PngWriteStructs() { png_destroy_write_struct(&png, &info); }
};

// The caller's block; reads never pass its end.
struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void read_from_source(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->position) {
        png_error(png, "PNG data ends early");
    }
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

// What the header pass learns; plain data only.
struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int colour_type;
    int interlace_type;
    int compression_type;
    int filter_type;
    double resolution_x;
    double resolution_y;
    bool has_background;
    std::uint8_t background[3];
    int out_colour_type;
    int channels;
    std::size_t row_bytes;
    std::uint64_t raw_bytes;  // the filtered rows before interlacing, as deflate must give them
};

// Deflate expands at most 1032 times, so image data that cannot hold the rows is refused before
// their buffer is allocated.
constexpr std::uint64_t max_inflate_ratio = 1032;

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The chunks up to IEND, walked before libpng sees them.
struct PngChunks {
    std::uint64_t image_data_bytes = 0;  // of the IDAT chunks
    bool all_held = true;                // no chunk claims more bytes than follow it
};

// libpng takes a long ancillary chunk only as a warning and allocates (and clears) all it claims
// before finding the data missing; a file whose chunks cannot all be read fails either way.
PngChunks walk_chunks(const std::uint8_t* data, std::size_t size) {
    PngChunks chunks;
    std::size_t at = 8;
    while (size - at >= 8) {
        const std::uint64_t length = be32(data + at);
        const std::uint64_t left = size - at - 8;
        if (length + 4 > left) {
            chunks.all_held = false;
            break;
        }
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            chunks.image_data_bytes += length;
        } else if (std::memcmp(data + at + 4, "IEND", 4) == 0) {
            break;
        }
        at += std::size_t(length) + 12;
    }
    return chunks;
}

double resolution_from_phys(png_uint_32 value, int unit) {
    double dpi = unit == PNG_RESOLUTION_METER ? std::floor(value * 0.0254 + 0.5) : double(value);
    return dpi == 0 ? 72.0 : std::min(dpi, double(INT_MAX));
}

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool read_png_header(png_structp png, png_infop info, PngHeader& header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_sig_bytes(png, 8);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_set_user_limits(png, max_side, max_side);
    png_set_chunk_cache_max(png, chunk_cache_max);
    png_set_chunk_malloc_max(png, chunk_malloc_max);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    if (!IsImageSizeAllowed(header.width, header.height)) {
        return false;
    }
    int colour_type = png_get_color_type(png, info);
    int bit_depth = png_get_bit_depth(png, info);
    header.raw_bytes = (std::uint64_t(png_get_rowbytes(png, info)) + 1) * header.height;
    header.colour_type = colour_type;
    header.interlace_type = png_get_interlace_type(png, info);
    header.compression_type = png_get_compression_type(png, info);
    header.filter_type = png_get_filter_type(png, info);

    header.resolution_x = header.resolution_y = 72.0;
    png_uint_32 phys_x = 0, phys_y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &phys_x, &phys_y, &unit)) {
        header.resolution_x = resolution_from_phys(phys_x, unit);
        header.resolution_y = resolution_from_phys(phys_y, unit);
    }
    png_color_16p background = nullptr;
    header.has_background = png_get_bKGD(png, info, &background) && background;
    if (header.has_background) {
        header.background[0] = std::uint8_t(background->red);
        header.background[1] = std::uint8_t(background->green);
        header.background[2] = std::uint8_t(background->blue);
    }

    if (bit_depth == 16) {
        png_set_strip_16(png);
    }
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    double file_gamma = 0;
    if (png_get_gAMA(png, info, &file_gamma)) {
        png_set_gamma(png, 2.2, file_gamma);
    }
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.out_colour_type = png_get_color_type(png, info);
    header.channels = png_get_channels(png, info);
    header.row_bytes = png_get_rowbytes(png, info);
    return true;
}

bool read_png_rows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// How the rows handed to libpng are made from the caller's pixels.
enum class RowForm { as_is, grey_to_rgb, bgr_to_rgb, bgra_to_rgba, bgra_unpremultiply };

struct PngWriteJob {
    png_uint_32 width;
    png_uint_32 height;
    int colour_type;
    int level;
    bool memory_level_9;
    const png_color* palette;
    int palette_size;
    bool phys;
    png_uint_32 phys_x;
    png_uint_32 phys_y;
    const std::uint8_t* pixels;
    std::size_t stride;
    RowForm form;
    std::uint8_t* scratch;  // a row of the output width
    bool flush_rows;
};

const std::uint8_t* make_row(const PngWriteJob& job, png_uint_32 y) {
    const std::uint8_t* in = job.pixels + job.stride * y;
    std::uint8_t* out = job.scratch;
    switch (job.form) {
        case RowForm::as_is:
            return in;
        case RowForm::grey_to_rgb:
            for (png_uint_32 x = 0; x < job.width; ++x, out += 3) {
                out[0] = out[1] = out[2] = in[x];
            }
            break;
        case RowForm::bgr_to_rgb:
            for (png_uint_32 x = 0; x < job.width; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
            break;
        case RowForm::bgra_to_rgba:
        case RowForm::bgra_unpremultiply:
            for (png_uint_32 x = 0; x < job.width; ++x, in += 4, out += 4) {
                unsigned alpha = in[3];
                bool scale = job.form == RowForm::bgra_unpremultiply && alpha > 0 && alpha < 255;
                for (int k = 0; k < 3; ++k) {
                    unsigned c = in[2 - k];
                    out[k] = scale ? std::uint8_t(std::min(255.0, 255.0 * c / alpha)) : c;
                }
                out[3] = std::uint8_t(alpha);
            }
            break;
    }
    return job.scratch;
}

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool run_png_write(png_structp png, png_infop info, const PngWriteJob& job) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_compression_level(png, job.level);
    if (job.level == 0) {
        // Stored data gains nothing from filtering; choosing filters would cost most of the time.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    if (job.memory_level_9) {
        png_set_compression_mem_level(png, 9);
    }
    png_set_IHDR(png, info, job.width, job.height, 8, job.colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.palette) {
        png_set_PLTE(png, info, job.palette, job.palette_size);
    }
    if (job.phys) {
        png_set_pHYs(png, info, job.phys_x, job.phys_y, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < job.height; ++y) {
        png_write_row(png, make_row(job, y));
        if (job.flush_rows) {
            png_write_flush(png);
        }
    }
    png_write_end(png, info);
    return true;
}

// Pixels per metre for a resolution in dots per inch, as the files of the program write it.
png_uint_32 pixels_per_metre(std::int64_t dpi) {
    return png_uint_32(std::clamp<std::int64_t>((dpi * 10000 + 127) / 254, 0, PNG_UINT_31_MAX));
}

bool size_fits(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= max_side && height <= max_side;
}

// Creates the file empty (replacing one), then writes the job into it.
bool write_png_to_file(PngWriteJob& job, const CQB_FilePath& path) {
    if (path.IsEmpty() || !path.CreateEmptyFile(nullptr, true)) {
        return false;
    }
    std::vector<std::uint8_t> scratch;
    std::FILE* file = nullptr;
    try {
        scratch.resize(std::size_t(job.width) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    job.scratch = scratch.data();
    file = std::fopen(path.GetPathUtf8().c_str(), "wb");
    if (!file) {
        return false;
    }
    bool ok = false;
    {
        PngWriteStructs structs;
        if (structs.png && structs.info) {
            png_init_io(structs.png, file);
            ok = run_png_write(structs.png, structs.info, job);
        }
    }
    return std::fclose(file) == 0 && ok;
}

// The growing output of EncodeImageToPng; doubling keeps the copying linear.
struct PngOutput {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool failed = false;
};

void write_to_output(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (count > UINT32_MAX - out->size) {
        png_error(png, "PNG data too long");
    }
    if (out->size + count > out->capacity) {
        std::size_t capacity = std::max(out->capacity * 2, out->size + count);
        std::unique_ptr<std::uint8_t[]> bigger(new (std::nothrow) std::uint8_t[capacity]);
        if (!bigger) {
            png_error(png, "out of memory");
        }
        if (out->size) {
            std::memcpy(bigger.get(), out->data.get(), out->size);
        }
        out->data = std::move(bigger);
        out->capacity = capacity;
    }
    std::memcpy(out->data.get() + out->size, bytes, count);
    out->size += count;
}

void flush_output(png_structp) {}

bool valid_resource_name(const std::wstring& name) {
    if (name.empty() || name.size() > 64 || name[0] == L'.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
               c == L'_' || c == L'-' || c == L'.';
    });
}

}  // namespace

void CQB_ImagePng::FreePixels() {
    background.reset();
    CQB_Image::FreePixels();
}

std::uint8_t CQB_ImagePng::GetAlphaAt(int x, int y) const {
    if (bits_per_pixel != 32 || !pixels || x < 0 || y < 0 || std::uint32_t(x) >= width ||
        std::uint32_t(y) >= height) {
        return 0;
    }
    std::size_t at = (std::size_t(y) * width + std::size_t(x)) * 4 + 3;
    return at < byte_size ? pixels[at] : 0;
}

bool CQB_ImagePng::StorePixels(const std::uint8_t* rows, std::size_t row_bytes,
                               std::uint32_t row_width, std::uint32_t row_count, int row_channels) {
    int depth = requested_depth != 0 ? requested_depth : row_channels * 8;
    if (!rows || (row_channels != 3 && row_channels != 4) || (depth != 24 && depth != 32) ||
        !IsImageSizeAllowed(row_width, row_count) ||
        row_bytes < std::size_t(row_width) * row_channels) {
        return false;
    }
    int out_channels = depth / 8;
    std::size_t size = std::size_t(row_width) * row_count * out_channels;
    if (size > UINT32_MAX) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
    if (!buffer) {
        return false;
    }
    std::uint8_t* out = buffer.get();
    for (std::uint32_t y = 0; y < row_count; ++y) {
        const std::uint8_t* in = rows + row_bytes * y;
        for (std::uint32_t x = 0; x < row_width; ++x, in += row_channels, out += out_channels) {
            std::uint8_t alpha = row_channels == 4 ? in[3] : 255;
            bool clear = out_channels == 4 && alpha == 0;
            out[0] = clear ? 0 : in[0];
            out[1] = clear ? 0 : in[1];
            out[2] = clear ? 0 : in[2];
            if (out_channels == 4) {
                out[3] = alpha;
            }
        }
    }
    requested_depth = depth;
    pixels = std::move(buffer);
    byte_size = std::uint32_t(size);
    width = row_width;
    height = row_count;
    bits_per_pixel = std::uint16_t(depth);
    channels = std::int16_t(row_channels);
    return true;
}

bool DecodePngToImage(CQB_ImagePng& image, const std::uint8_t* data, std::size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        return false;
    }
    PngReadStructs structs;
    if (!structs.png || !structs.info) {
        return false;
    }
    PngSource source{data, size, 8};
    png_set_read_fn(structs.png, &source, read_from_source);
    const PngChunks chunks = walk_chunks(data, size);
    PngHeader header{};
    if (!chunks.all_held || !read_png_header(structs.png, structs.info, header) ||
        header.raw_bytes > chunks.image_data_bytes * max_inflate_ratio ||
        (header.channels != 3 && header.channels != 4) ||
        header.row_bytes < std::size_t(header.width) * header.channels) {
        return false;
    }
    // Left uninitialised: libpng writes every row, and pages that data ending early never
    // reaches are never made resident.
    std::unique_ptr<std::uint8_t[]> buffer(
        new (std::nothrow) std::uint8_t[header.row_bytes * header.height]);
    std::vector<png_bytep> rows;
    try {
        rows.resize(header.height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!buffer) {
        return false;
    }
    for (png_uint_32 y = 0; y < header.height; ++y) {
        rows[y] = buffer.get() + header.row_bytes * y;
    }
    if (!read_png_rows(structs.png, structs.info, rows.data()) ||
        !image.StorePixels(buffer.get(), header.row_bytes, header.width, header.height,
                           header.channels)) {
        return false;
    }
    image.palette.reset();
    image.extra_data.clear();
    image.colour_type = header.out_colour_type;
    image.interlace_type = header.interlace_type;
    image.compression_type = header.compression_type;
    image.filter_type = header.filter_type;
    image.resolution_x = header.resolution_x;
    image.resolution_y = header.resolution_y;
    image.background.reset();
    if (header.has_background) {
        image.background.reset(
            new std::uint8_t[3]{header.background[0], header.background[1], header.background[2]});
    }
    return true;
}

bool DecodePngToImage(CQB_Image& image, const std::uint8_t* data, std::size_t size) {
    if (auto* png_image = dynamic_cast<CQB_ImagePng*>(&image)) {
        return DecodePngToImage(*png_image, data, size);
    }
    CQB_ImagePng decoded;
    if (!DecodePngToImage(decoded, data, size)) {
        return false;
    }
    tarnix::core::replace_pixels(image, decoded.width, decoded.height, decoded.bits_per_pixel,
                                 decoded.byte_size, std::move(decoded.pixels));
    image.resolution_x = decoded.resolution_x;
    image.resolution_y = decoded.resolution_y;
    return true;
}

bool ReadPngFileToMemory(CQB_ImagePng& image, const CQB_FilePath& path) {
    image.requested_depth = 0;
    if (path.IsEmpty()) {
        return false;
    }
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> data = path.ReadFile(size);
    return data && DecodePngToImage(image, data.get(), size);
}

bool LoadPngResource(CQB_ImagePng& image, const wchar_t* name) {
    if (!name) {
        return false;
    }
    if (win::IS_INTRESOURCE(name)) {
        const tarnix::res::ResourcePack* pack =
            tarnix::platform::resource_module_pack(tarnix::platform::program_module());
        if (!pack) {
            return false;
        }
        bool found = false;
        auto id = std::uint32_t(reinterpret_cast<std::uintptr_t>(name));
        std::span<const std::uint8_t> data = pack->find({0, "GFXX"}, id, &found);
        if (!found) {
            return false;
        }
        image.requested_depth = 0;
        return DecodePngToImage(image, data.data(), data.size());
    }
    std::wstring text(name);
    CQB_FilePath path;
    if (!valid_resource_name(text) ||
        !path.SetInSpecialFolder((L"GFXX/" + text + L".png").c_str(), kCsidlCommonAppData, 0)) {
        return false;
    }
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> data = path.ReadFile(size);
    if (!data) {
        return false;
    }
    image.requested_depth = 0;
    return DecodePngToImage(image, data.get(), size);
}

bool SavePngFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                 const std::uint8_t* pixels, const CQB_FilePath& path, const CQB_Palette* palette) {
    int channels = BytesPerPixel(bits_per_pixel);
    if (!pixels || !channels || !size_fits(width, height)) {
        return false;
    }
    bool indexed = palette && channels == 1;
    if (indexed && (palette->empty() || palette->size() > PNG_MAX_PALETTE_LENGTH)) {
        return false;
    }
    std::vector<png_color> colours;
    if (indexed) {
        for (const auto& entry : *palette) {
            colours.push_back(entry ? png_color{(*entry)[0], (*entry)[1], (*entry)[2]}
                                    : png_color{0, 0, 0});
        }
    }
    PngWriteJob job{};
    job.width = width;
    job.height = height;
    job.colour_type = indexed         ? PNG_COLOR_TYPE_PALETTE
                      : channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA
                                      : PNG_COLOR_TYPE_RGB;
    job.level = -1;  // zlib's default level
    job.memory_level_9 = !indexed;
    job.palette = indexed ? colours.data() : nullptr;
    job.palette_size = int(colours.size());
    job.pixels = pixels;
    job.stride = std::size_t(width) * channels;
    job.form = channels == 1 && !indexed ? RowForm::grey_to_rgb : RowForm::as_is;
    job.flush_rows = indexed;
    return write_png_to_file(job, path);
}

bool WritePixelsToPngFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                          const std::uint8_t* pixels, const CQB_FilePath& path,
                          const std::vector<std::vector<std::uint8_t>>&) {
    return SavePngFile(width, height, bits_per_pixel, pixels, path, nullptr);
}

std::unique_ptr<std::uint8_t[]> EncodeImageToPng(const CQB_Image& image, std::uint32_t& length) {
    return EncodeImageToPng(image, length, 0);
}

std::unique_ptr<std::uint8_t[]> EncodeImageToPng(const CQB_Image& image, std::uint32_t& length,
                                                 int level) {
    length = 0;
    level = std::clamp(level, 0, 9);
    int channels = BytesPerPixel(image.bits_per_pixel);
    if (!image.pixels || (channels != 3 && channels != 4) ||
        !size_fits(image.width, image.height) ||
        std::uint64_t(image.width) * image.height * channels > image.byte_size) {
        return nullptr;
    }
    std::size_t stride = std::size_t(image.width) * channels;
    std::size_t raw = (stride + 1) * image.height;
    PngOutput out;
    // Stored deflate blocks and IDAT chunks add under 1/256 to the rows; compressed data
    // usually needs far less and grows the buffer when it does not.
    out.capacity = level == 0 ? raw + raw / 256 + 1024 : raw / 8 + 1024;
    out.data.reset(new (std::nothrow) std::uint8_t[out.capacity]);
    if (!out.data) {
        return nullptr;
    }
    PngWriteJob job{};
    job.width = image.width;
    job.height = image.height;
    job.colour_type = channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    job.level = level;
    job.memory_level_9 = true;
    job.phys = true;
    job.phys_x = pixels_per_metre(std::llround(image.resolution_x));
    job.phys_y = pixels_per_metre(std::llround(image.resolution_y));
    job.pixels = image.pixels.get();
    job.stride = stride;
    job.form = RowForm::as_is;
    PngWriteStructs structs;
    if (!structs.png || !structs.info) {
        return nullptr;
    }
    png_set_write_fn(structs.png, &out, write_to_output, flush_output);
    if (!run_png_write(structs.png, structs.info, job)) {
        return nullptr;
    }
    length = std::uint32_t(out.size);
    return std::move(out.data);
}

bool WritePngFile(const PngSurfaceData& surface, const CQB_FilePath& path) {
    int channels = BytesPerPixel(surface.bits_per_pixel);
    if (!surface.pixels || !channels || surface.width <= 0 || surface.height <= 0 ||
        !size_fits(std::uint32_t(surface.width), std::uint32_t(surface.height))) {
        return false;
    }
    bool indexed = surface.palette && surface.palette_count > 0 && channels == 1;
    if (indexed && surface.palette_count > PNG_MAX_PALETTE_LENGTH) {
        return false;
    }
    std::vector<png_color> colours;
    for (int i = 0; indexed && i < surface.palette_count; ++i) {
        const std::uint8_t* entry = surface.palette + std::size_t(i) * 4;
        colours.push_back(png_color{entry[2], entry[1], entry[0]});
    }
    PngWriteJob job{};
    job.width = png_uint_32(surface.width);
    job.height = png_uint_32(surface.height);
    job.colour_type = indexed         ? PNG_COLOR_TYPE_PALETTE
                      : channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA
                                      : PNG_COLOR_TYPE_RGB;
    job.level = 0;
    job.memory_level_9 = !indexed;
    job.palette = indexed ? colours.data() : nullptr;
    job.palette_size = int(colours.size());
    // A resolution of 0 or less has no meaning in pHYs; such surfaces write none.
    job.phys = !(surface.resolution_x == 72 && surface.resolution_y == 72) &&
               surface.resolution_x > 0 && surface.resolution_y > 0;
    job.phys_x = pixels_per_metre(surface.resolution_x);
    job.phys_y = pixels_per_metre(surface.resolution_y);
    job.pixels = surface.pixels;
    job.stride = std::size_t(surface.width) * channels;
    job.form = indexed                 ? RowForm::as_is
               : channels == 1         ? RowForm::grey_to_rgb
               : channels == 3         ? RowForm::bgr_to_rgb
               : surface.unpremultiply ? RowForm::bgra_unpremultiply
                                       : RowForm::bgra_to_rgba;
    job.flush_rows = indexed;
    return write_png_to_file(job, path);
}
