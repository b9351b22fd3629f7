// JPEG decoding and encoding through libjpeg. Every call owns its codec object, source and
// destination; library errors unwind through one error manager into a false answer.
#include "imaging/codecs/jpeg_codec.h"

#include <lcms2.h>
#include <sys/stat.h>

#include <csetjmp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "core/draw/icc_profile.h"
#include "core/draw/resample.h"
#include "core/files/file_path.h"
#include "platform/sys/byte_order.h"

namespace {

using tarnix::platform::load_le32;

// Shared by encoders and decoders: fatal errors jump back to the caller's unwind point, warnings
// are remembered (the first one), nothing is printed.
struct JpegError {
    jpeg_error_mgr manager;  // first: libjpeg hands back its address
    std::jmp_buf unwind;
    int code;
    int warning;
};

[[noreturn]] void jpeg_error_exit(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    e->code = cinfo->err->msg_code;
    std::longjmp(e->unwind, 1);
}

void jpeg_emit_message(j_common_ptr cinfo, int level) {
    if (level < 0) {
        auto* e = reinterpret_cast<JpegError*>(cinfo->err);
        if (e->warning == 0) {
            e->warning = cinfo->err->msg_code;
        }
        ++cinfo->err->num_warnings;
    }
}

void jpeg_output_message(j_common_ptr) {}

void install_error_manager(JpegError& e) {
    jpeg_std_error(&e.manager);
    e.manager.error_exit = jpeg_error_exit;
    e.manager.emit_message = jpeg_emit_message;
    e.manager.output_message = jpeg_output_message;
    e.code = 0;
    e.warning = 0;
}

[[noreturn]] void fail(j_common_ptr cinfo, int code) {
    cinfo->err->msg_code = code;
    (*cinfo->err->error_exit)(cinfo);
    std::abort();  // error_exit never returns
}

// Progressive data may hold any number of scans, each a full pass over the coefficients.
void limit_scans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kJpegMaxScans) {
        fail(cinfo, JERR_BAD_SCAN_SCRIPT);
    }
}

// Everything a decode holds lives here, outside the frame that calls setjmp, so an unwind loses
// nothing and the caller releases it all.
struct DecodeJob {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    bool created;
    std::uint8_t* pixels;  // new[]; taken over by the image on success
    std::uint32_t width, height, byte_size;
    int bits_per_pixel;
    std::uint8_t* icc;  // malloc, from ReadJpegIccProfile
    std::uint32_t icc_length;
    CQB_IccProfileSet* profiles;
    const std::uint8_t* data;  // memory source, or
    std::FILE* file;           // file source
    std::size_t length;
    bool ink_cmyk;
    int box_width, box_height;  // > 0: decode only as large as a fit into this box needs
};

// The largest libjpeg reduction (1/2, 1/4, 1/8) whose picture still covers the full picture
// fitted into the box; 1 when none does.
unsigned scale_denominator(std::uint32_t width, std::uint32_t height, int box_width,
                           int box_height) {
    if (box_width <= 0 || box_height <= 0 || width == 0 || height == 0) {
        return 1;
    }
    const double fit = std::min(double(box_width) / width, double(box_height) / height);
    if (fit >= 1) {
        return 1;
    }
    const double fitted_width = std::ceil(width * fit), fitted_height = std::ceil(height * fit);
    for (unsigned denominator : {8u, 4u, 2u}) {
        // libjpeg rounds the scaled sizes up.
        if ((width + denominator - 1) / denominator >= fitted_width &&
            (height + denominator - 1) / denominator >= fitted_height) {
            return denominator;
        }
    }
    return 1;
}

std::uint64_t file_bytes(std::FILE* file) {
    struct stat st {};
    return fstat(fileno(file), &st) == 0 && st.st_size > 0 ? std::uint64_t(st.st_size) : 0;
}

// Huffman-coded data gives every block of every component at least a one-bit DC code, and a
// block of the component sampled widest covers at most 8 x 32 pixels: a picture of more than
// 2048 pixels a byte cannot come from the data, and is refused before its buffers exist.
// Arithmetic coding has no such floor.
bool data_can_fill(const jpeg_decompress_struct& cinfo, std::uint64_t bytes) {
    constexpr std::uint64_t max_pixels_per_byte = 2048;
    return cinfo.arith_code ||
           std::uint64_t(cinfo.image_width) * cinfo.image_height <= bytes * max_pixels_per_byte;
}

void create_codec(jpeg_decompress_struct& cinfo) {
    jpeg_create_decompress(&cinfo);
}

void create_codec(jpeg_compress_struct& cinfo) {
    jpeg_create_compress(&cinfo);
}

void destroy_codec(jpeg_decompress_struct& cinfo) {
    jpeg_destroy_decompress(&cinfo);
}

void destroy_codec(jpeg_compress_struct& cinfo) {
    jpeg_destroy_compress(&cinfo);
}

// The unwind point: setjmp must stay in a frame that is live while the step runs. The step's
// frames hold only plain data, since a longjmp skips destructors.
template <typename Job, typename Step>
bool run_unwinding(Job& job, Step& step) {
    job.cinfo.err = &job.err.manager;
    if (setjmp(job.err.unwind)) {
        return false;
    }
    create_codec(job.cinfo);
    job.created = true;
    return step(job);
}

// One codec object's life for a job holding `cinfo`, `err` and `created`: fatal library errors
// end the step with a false answer, and the object is destroyed either way.
template <typename Job, typename Step>
bool run_codec(Job& job, Step step) {
    install_error_manager(job.err);
    bool ok = run_unwinding(job, step);
    if (job.created) {
        destroy_codec(job.cinfo);
    }
    return ok;
}

void read_from(jpeg_decompress_struct& cinfo, std::FILE* file, const std::uint8_t* data,
               std::size_t length) {
    if (file) {
        jpeg_stdio_src(&cinfo, file);
    } else {
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    }
}

// A run_codec step; only plain data in this frame: a longjmp skips destructors.
bool run_decode(DecodeJob& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    job.progress.progress_monitor = limit_scans;
    cinfo.progress = &job.progress;
    read_from(cinfo, job.file, job.data, job.length);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    if (!IsImageSizeAllowed(cinfo.image_width, cinfo.image_height) ||
        !data_can_fill(cinfo, job.file ? file_bytes(job.file) : job.length)) {
        fail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_IMAGE_TOO_BIG);
    }
    const unsigned denominator =
        scale_denominator(cinfo.image_width, cinfo.image_height, job.box_width, job.box_height);
    if (denominator > 1) {
        cinfo.scale_num = 1;
        cinfo.scale_denom = denominator;
    }
    int channels = cinfo.out_color_space == JCS_GRAYSCALE ? 1
                   : cinfo.out_color_space == JCS_RGB     ? 3
                   : cinfo.out_color_space == JCS_CMYK    ? 4
                                                          : 0;
    if (channels == 0) {
        fail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_CONVERSION_NOTIMPL);
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != channels ||
        !IsImageSizeAllowed(cinfo.output_width, cinfo.output_height)) {
        fail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_CONVERSION_NOTIMPL);
    }
    const std::uint32_t w = cinfo.output_width;
    job.width = w;
    job.height = cinfo.output_height;
    job.bits_per_pixel = channels == 4 ? 32 : 24;
    const std::size_t stride = std::size_t(w) * (job.bits_per_pixel / 8);
    job.byte_size = std::uint32_t(stride * job.height);
    job.pixels = new (std::nothrow) std::uint8_t[job.byte_size];
    if (!job.pixels) {
        fail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_OUT_OF_MEMORY);
    }

    // Profiles matter only to CMYK data: grey and RGB samples are taken as they are.
    if (channels == 4 && job.ink_cmyk) {
        job.profiles->CreateTransform(3);
    } else if (channels == 4) {
        if (ReadJpegIccProfile(&cinfo, &job.icc, &job.icc_length) &&
            job.icc_length <= kJpegMaxIccProfileBytes) {
            job.profiles->input = cmsOpenProfileFromMem(job.icc, job.icc_length);
        }
        std::free(job.icc);
        job.icc = nullptr;
        // With a profile that cannot serve as CMYK input this installs the plain formula.
        job.profiles->CreateTransform(2);
    }

    auto pool_row = [&cinfo](std::size_t bytes) {
        return static_cast<JSAMPLE*>(
            (*cinfo.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, bytes));
    };
    JSAMPLE* samples = pool_row(std::size_t(w) * channels);
    std::uint8_t* rgb = channels == 4 ? pool_row(std::size_t(w) * 3) : nullptr;
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* out = job.pixels + stride * cinfo.output_scanline;
        JSAMPROW row = channels == 3 ? out : samples;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            fail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_INPUT_EMPTY);
        }
        if (channels == 1) {
            for (std::uint32_t x = 0; x < w; ++x) {
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = samples[x];
            }
        } else if (channels == 4) {
            // Adobe's CMYK is stored inverted (255 is no ink).
            if (inverted) {
                for (std::size_t i = 0, n = std::size_t(w) * 4; i < n; ++i) {
                    samples[i] = JSAMPLE(255 - samples[i]);
                }
            }
            job.profiles->Convert(samples, rgb, w);
            for (std::uint32_t x = 0; x < w; ++x) {
                out[4 * x] = rgb[3 * x];
                out[4 * x + 1] = rgb[3 * x + 1];
                out[4 * x + 2] = rgb[3 * x + 2];
                out[4 * x + 3] = 255;
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

bool decode(CQB_ImageJpg& image, const std::uint8_t* data, std::size_t length, std::FILE* file,
            int box_width = 0, int box_height = 0) {
    image.error = 0;
    CQB_IccProfileSet profiles;
    DecodeJob job{};
    job.box_width = box_width;
    job.box_height = box_height;
    job.profiles = &profiles;
    job.data = data;
    job.length = length;
    job.file = file;
    job.ink_cmyk = image.ink_cmyk;
    bool ok = run_codec(job, run_decode);
    std::free(job.icc);
    std::unique_ptr<std::uint8_t[]> pixels(job.pixels);
    if (!ok) {
        image.error = job.err.code;
        return false;
    }
    image.error = job.err.warning;
    tarnix::core::replace_pixels(image, job.width, job.height, std::uint16_t(job.bits_per_pixel),
                                 job.byte_size, std::move(pixels));
    return true;
}

// A destination that grows in steps of 16384 bytes (malloc, so an unwind cannot leak it past
// the caller, who frees it).
struct MemoryDestination {
    jpeg_destination_mgr pub;  // first: libjpeg hands back its address
    std::uint8_t* data;
    std::size_t size;
};

constexpr std::size_t kMemoryStep = 16384;

void memory_init(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    d->data = static_cast<std::uint8_t*>(std::malloc(kMemoryStep));
    if (!d->data) {
        fail(reinterpret_cast<j_common_ptr>(cinfo), JERR_OUT_OF_MEMORY);
    }
    d->size = kMemoryStep;
    d->pub.next_output_byte = d->data;
    d->pub.free_in_buffer = kMemoryStep;
}

boolean memory_grow(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    auto* grown = static_cast<std::uint8_t*>(std::realloc(d->data, d->size + kMemoryStep));
    if (!grown) {
        fail(reinterpret_cast<j_common_ptr>(cinfo), JERR_OUT_OF_MEMORY);
    }
    d->data = grown;
    d->pub.next_output_byte = grown + d->size;
    d->pub.free_in_buffer = kMemoryStep;
    d->size += kMemoryStep;
    return TRUE;
}

void memory_term(j_compress_ptr) {}

enum class RowLayout { kRgb, kRgba, kDibBgr };

struct EncodeJob {
    jpeg_compress_struct cinfo;
    JpegError err;
    bool created;
    MemoryDestination memory;
    std::FILE* file;  // null: into memory
    const std::uint8_t* pixels;
    std::uint32_t width, height;
    std::size_t stride;
    RowLayout layout;
    int quality;
    bool density;
    int density_x, density_y;
};

bool run_encode(EncodeJob& job) {
    jpeg_compress_struct& cinfo = job.cinfo;
    if (job.file) {
        jpeg_stdio_dest(&cinfo, job.file);
    } else {
        job.memory.pub.init_destination = memory_init;
        job.memory.pub.empty_output_buffer = memory_grow;
        job.memory.pub.term_destination = memory_term;
        cinfo.dest = &job.memory.pub;
    }
    cinfo.image_width = job.width;
    cinfo.image_height = job.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    if (job.density) {
        cinfo.density_unit = 1;
        cinfo.X_density = UINT16(job.density_x);
        cinfo.Y_density = UINT16(job.density_y);
    }
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPLE* scratch =
        job.layout == RowLayout::kRgb
            ? nullptr
            : static_cast<JSAMPLE*>((*cinfo.mem->alloc_large)(
                  reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, std::size_t(job.width) * 3));
    while (cinfo.next_scanline < cinfo.image_height) {
        std::uint32_t y = cinfo.next_scanline;
        JSAMPROW row;
        if (job.layout == RowLayout::kRgb) {
            row = const_cast<JSAMPLE*>(job.pixels + job.stride * y);
        } else if (job.layout == RowLayout::kRgba) {
            const std::uint8_t* in = job.pixels + job.stride * y;
            for (std::uint32_t x = 0; x < job.width; ++x) {
                std::memcpy(scratch + 3 * x, in + 4 * x, 3);
            }
            row = scratch;
        } else {
            // Bottom-up rows of B, G, R.
            const std::uint8_t* in = job.pixels + job.stride * (job.height - 1 - y);
            for (std::uint32_t x = 0; x < job.width; ++x) {
                scratch[3 * x] = in[3 * x + 2];
                scratch[3 * x + 1] = in[3 * x + 1];
                scratch[3 * x + 2] = in[3 * x];
            }
            row = scratch;
        }
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

bool encode(EncodeJob& job) {
    return run_codec(job, run_encode);
}

int clamp_density(long long value) {
    return value < 1 ? 1 : value > 65535 ? 65535 : int(value);
}

// Writes the job into the file at the path; a file left broken by a failure is removed.
bool encode_to_file(EncodeJob& job, const CQB_FilePath& path) {
    const std::string name = path.GetPathUtf8();
    job.file = std::fopen(name.c_str(), "wb");
    if (!job.file) {
        return false;
    }
    bool ok = encode(job);
    ok = std::fclose(job.file) == 0 && ok;
    if (!ok) {
        std::remove(name.c_str());
    }
    return ok;
}

}  // namespace

bool DecodeJpegToImage(CQB_ImageJpg& image, const std::uint8_t* data, std::size_t length) {
    image.error = 0;
    // The memory source counts in unsigned long; larger blocks are no JPEG we would take.
    if (!data || length == 0 || length > 0xFFFFFFFFu) {
        return false;
    }
    return decode(image, data, length, nullptr);
}

bool LoadJpegFileToImage(CQB_ImageJpg& image, const CQB_FilePath& path) {
    image.error = 0;
    if (path.IsEmpty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "rb");
    if (!file) {
        return false;
    }
    bool ok = decode(image, nullptr, 0, file);
    std::fclose(file);
    return ok;
}

bool LoadJpegFileToFit(CQB_ImageJpg& image, const CQB_FilePath& path, int box_width,
                       int box_height) {
    image.error = 0;
    if (path.IsEmpty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "rb");
    if (!file) {
        return false;
    }
    bool ok = decode(image, nullptr, 0, file, box_width, box_height);
    std::fclose(file);
    return ok;
}

namespace {

struct HeaderJob {
    jpeg_decompress_struct cinfo;
    JpegError err;
    bool created;
};

// A run_codec step; only plain data in this frame.
bool run_header(HeaderJob& job, const std::uint8_t* data, std::size_t length, std::FILE* file,
                CQB_JpegHeader& header) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    read_from(cinfo, file, data, length);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || job.err.warning == JWRN_JPEG_EOF) {
        return false;
    }
    header.width = cinfo.image_width;
    header.height = cinfo.image_height;
    header.components = cinfo.num_components;
    header.density_unit = cinfo.saw_JFIF_marker ? cinfo.density_unit : 0;
    header.density_x = cinfo.X_density;
    header.density_y = cinfo.Y_density;
    return true;
}

bool read_header(const std::uint8_t* data, std::size_t length, std::FILE* file,
                 CQB_JpegHeader& header, int* error) {
    HeaderJob job{};
    CQB_JpegHeader read;
    bool ok = run_codec(
        job, [&](HeaderJob& opened) { return run_header(opened, data, length, file, read); });
    if (error) {
        *error = ok ? 0 : job.err.code != 0 ? job.err.code : job.err.warning;
    }
    if (ok) {
        header = read;
    }
    return ok;
}

}  // namespace

bool ReadJpegHeader(const std::uint8_t* data, std::size_t length, CQB_JpegHeader& header,
                    int* error) {
    if (error) {
        *error = 0;
    }
    if (!data || length == 0 || length > 0xFFFFFFFFu) {
        return false;
    }
    return read_header(data, length, nullptr, header, error);
}

bool ReadJpegFileHeader(const CQB_FilePath& path, CQB_JpegHeader& header, int* error) {
    if (error) {
        *error = 0;
    }
    if (path.IsEmpty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "rb");
    if (!file) {
        return false;
    }
    bool ok = read_header(nullptr, 0, file, header, error);
    std::fclose(file);
    return ok;
}

bool CQB_ImageJpg::LoadFile(const CQB_FilePath& path) {
    return LoadJpegFileToImage(*this, path);
}

std::unique_ptr<std::uint8_t[]> EncodeJpegToMemory(const CQB_Image& image, std::uint32_t& length) {
    length = 0;
    if (image.bits_per_pixel != 24 || !image.pixels ||
        !IsImageSizeAllowed(image.width, image.height) ||
        std::uint64_t(image.width) * image.height * 3 > image.byte_size) {
        return nullptr;
    }
    EncodeJob job{};
    job.pixels = image.pixels.get();
    job.width = image.width;
    job.height = image.height;
    job.stride = std::size_t(image.width) * 3;
    job.layout = RowLayout::kRgb;
    job.quality = 80;
    bool ok = encode(job);
    std::size_t written = job.memory.size - job.memory.pub.free_in_buffer;
    std::unique_ptr<std::uint8_t[]> out;
    if (ok && written > 0 && written <= 0xFFFFFFFFu) {
        out.reset(new (std::nothrow) std::uint8_t[written]);
        if (out) {
            std::memcpy(out.get(), job.memory.data, written);
            length = std::uint32_t(written);
        }
    }
    std::free(job.memory.data);
    return out;
}

bool CQB_JpegSaveOptions::SaveImageAsJpegFile(std::uint32_t width, std::uint32_t height,
                                              int bits_per_pixel, const std::uint8_t* pixels,
                                              const CQB_FilePath& path) const {
    if (path.IsEmpty() || !pixels || (bits_per_pixel != 24 && bits_per_pixel != 32) ||
        !IsImageSizeAllowed(width, height)) {
        return false;
    }
    EncodeJob job{};
    job.pixels = pixels;
    job.width = width;
    job.height = height;
    job.stride = std::size_t(width) * (bits_per_pixel / 8);
    job.layout = bits_per_pixel == 24 ? RowLayout::kRgb : RowLayout::kRgba;
    job.quality = quality < 0 ? 0 : quality > 100 ? 100 : quality;
    job.density = !(resolution_x == 72 && resolution_y == 72);
    job.density_x = clamp_density(resolution_x);
    job.density_y = clamp_density(resolution_y);
    return encode_to_file(job, path);
}

bool CompressDibToJpeg(const std::uint8_t* dib, std::size_t size, const CQB_FilePath& path) {
    constexpr std::size_t header = 40;
    if (!dib || size < header || path.IsEmpty()) {
        return false;
    }
    const auto width = std::int32_t(load_le32(dib + 4));
    const auto height = std::int32_t(load_le32(dib + 8));
    const int bits = dib[14] | dib[15] << 8;
    const std::uint32_t compression = load_le32(dib + 16);
    const auto ppm_x = std::int32_t(load_le32(dib + 24));
    const auto ppm_y = std::int32_t(load_le32(dib + 28));
    if (compression != 0 || bits != 24 || width <= 0 || height <= 0 ||
        !IsImageSizeAllowed(width, height)) {
        return false;
    }
    const std::size_t stride = (std::size_t(width) * bits - 1) / 32 * 4 + 4;
    if ((size - header) / stride < std::size_t(height)) {
        return false;
    }
    EncodeJob job{};
    job.pixels = dib + header;
    job.width = std::uint32_t(width);
    job.height = std::uint32_t(height);
    job.stride = stride;
    job.layout = RowLayout::kDibBgr;
    job.quality = 80;
    if (ppm_x > 0) {
        job.density = true;
        job.density_x = clamp_density(static_cast<long long>(ppm_x / 39.3701 + 0.5));
        // A missing vertical figure takes the horizontal one.
        job.density_y = ppm_y > 0 ? clamp_density(static_cast<long long>(ppm_y / 39.3701 + 0.5))
                                  : job.density_x;
    }
    return encode_to_file(job, path);
}
