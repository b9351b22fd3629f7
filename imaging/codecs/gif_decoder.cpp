// The GIF decoder: records, colour maps, LZW image data with interlacing, and the canvas turned
// into RGBA.
#include "imaging/codecs/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/draw/image.h"
#include "core/draw/resample.h"
#include "core/files/file_path.h"
#include "platform/sys/byte_order.h"

namespace {

using tarnix::platform::load_le16;

constexpr int kMaxCodeWidth = 12;
constexpr int kLargestCode = GifLzwState::kTableSize - 1;

// Reads exactly n bytes; a short read sets error 2.
bool read_exact(GifStream& s, void* out, std::size_t n) {
    if (ReadGifStreamBytes(s, out, n) != n) {
        s.error = GifStream::kDataEnded;
        return false;
    }
    return true;
}

bool read_byte(GifStream& s, int& value) {
    std::uint8_t b;
    if (!read_exact(s, &b, 1)) {
        return false;
    }
    value = b;
    return true;
}

// A colour map of 2^((packed mod 8) + 1) entries.
bool read_colour_map(GifStream& s, int packed, std::vector<std::uint8_t>& map) {
    const std::size_t entries = std::size_t(1) << ((packed & 7) + 1);
    try {
        map.assign(entries * 3, 0);
    } catch (const std::bad_alloc&) {
        s.error = GifStream::kOutOfMemory;
        return false;
    }
    return read_exact(s, map.data(), map.size());
}

// Skips data sub-blocks up to the empty one.
bool skip_sub_blocks(GifStream& s) {
    std::uint8_t block[255];
    for (;;) {
        int length;
        if (!read_byte(s, length)) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        if (!read_exact(s, block, std::size_t(length))) {
            return false;
        }
    }
}

void reset_tables(GifLzwState& z) {
    z.clear_code = 1 << z.minimum_code_size;
    z.end_code = z.clear_code + 1;
    z.next_free_code = z.clear_code + 2;
    z.code_width = z.minimum_code_size + 1;
    z.code_width_limit = 1 << z.code_width;
    z.previous_code = -1;
    std::fill(std::begin(z.prefix), std::end(z.prefix), GifLzwState::kNoCode);
}

void start_image(GifLzwState& z, int minimum_code_size, std::uint64_t pixels) {
    z.minimum_code_size = minimum_code_size;
    z.pixels_left = pixels;
    z.bit_buffer = 0;
    z.bit_count = 0;
    z.block_length = 0;
    z.block_position = 0;
    z.stack.clear();
    reset_tables(z);
}

// The next code, least significant bit first, across data sub-blocks.
bool next_code(GifStream& s, int& code) {
    GifLzwState& z = s.lzw;
    while (z.bit_count < z.code_width) {
        if (z.block_position >= z.block_length) {
            int length;
            if (!read_byte(s, length)) {
                return false;
            }
            // The image data ended while a code was still needed.
            if (length == 0) {
                s.error = GifStream::kDataEnded;
                return false;
            }
            if (!read_exact(s, z.block, std::size_t(length))) {
                return false;
            }
            z.block_length = length;
            z.block_position = 0;
        }
        z.bit_buffer |= std::uint32_t(z.block[z.block_position++]) << z.bit_count;
        z.bit_count += 8;
    }
    code = int(z.bit_buffer & ((1u << z.code_width) - 1));
    z.bit_buffer >>= z.code_width;
    z.bit_count -= z.code_width;
    return true;
}

// Pushes the pixels of a table code, last pixel first, onto the stack; false for a broken chain.
bool push_string(GifLzwState& z, int code) {
    int length = 0;
    while (code >= z.clear_code) {
        if (code > kLargestCode || z.prefix[code] == GifLzwState::kNoCode ||
            ++length >= kLargestCode) {
            return false;
        }
        z.stack.push_back(z.suffix[code]);
        code = z.prefix[code];
    }
    z.stack.push_back(std::uint8_t(std::min(code, 255)));
    return true;
}

// Decodes codes until the stack holds pixels for the caller; false on a bad or missing code.
bool decode_more(GifStream& s) {
    GifLzwState& z = s.lzw;
    while (z.stack.empty()) {
        int code;
        if (!next_code(s, code)) {
            return false;
        }
        if (z.next_free_code <= GifLzwState::kTableSize) {
            ++z.next_free_code;
            if (z.next_free_code > z.code_width_limit && z.code_width < kMaxCodeWidth) {
                ++z.code_width;
                z.code_width_limit <<= 1;
            }
        }
        if (code == z.clear_code) {
            reset_tables(z);
            continue;
        }
        // The end code while pixels of the image are still wanted.
        if (code == z.end_code) {
            s.error = GifStream::kDataEnded;
            return false;
        }
        const int defining = z.next_free_code - 2;
        std::uint8_t first;
        if (code < z.clear_code) {
            z.stack.push_back(std::uint8_t(std::min(code, 255)));
            first = z.stack.back();
        } else if (z.prefix[code] == GifLzwState::kNoCode) {
            // Only the code being defined may be unknown: the previous string and its first
            // pixel.
            if (code != defining || z.previous_code < 0 || !push_string(z, z.previous_code)) {
                s.error = GifStream::kNotGif;
                return false;
            }
            first = z.stack.back();
            z.stack.insert(z.stack.begin(), first);
        } else {
            if (!push_string(z, code)) {
                s.error = GifStream::kNotGif;
                return false;
            }
            first = z.stack.back();
        }
        if (z.previous_code >= 0 && defining <= kLargestCode &&
            z.prefix[defining] == GifLzwState::kNoCode) {
            z.prefix[defining] = std::uint16_t(z.previous_code);
            z.suffix[defining] = first;
        }
        z.previous_code = code;
    }
    return true;
}

// One row of width pixels; pixels past the row stay on the stack for the next.
bool decode_row(GifStream& s, std::uint8_t* row, std::uint32_t width) {
    GifLzwState& z = s.lzw;
    for (std::uint32_t i = 0; i < width; ++i) {
        if (z.stack.empty() && !decode_more(s)) {
            return false;
        }
        row[i] = z.stack.back();
        z.stack.pop_back();
        --z.pixels_left;
    }
    return true;
}

// An image descriptor, its local colour map (when it has one) and its minimum code size.
struct ImageHead {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int minimum_code_size = 0;
};

bool read_image_head(GifStream& s, ImageHead& head, std::vector<std::uint8_t>& local_map) {
    std::uint8_t d[9];
    if (ReadGifStreamBytes(s, d, sizeof d) != sizeof d) {
        s.error = GifStream::kNotGif;
        return false;
    }
    head.left = std::uint32_t(load_le16(d));
    head.top = std::uint32_t(load_le16(d + 2));
    head.width = std::uint32_t(load_le16(d + 4));
    head.height = std::uint32_t(load_le16(d + 6));
    head.interlaced = d[8] & 0x40;
    local_map.clear();
    if ((d[8] & 0x80) && !read_colour_map(s, d[8], local_map)) {
        return false;
    }
    if (!read_byte(s, head.minimum_code_size)) {
        return false;
    }
    // Codes are at most 12 bits wide, and the first code is one bit wider than this.
    if (head.minimum_code_size < 2 || head.minimum_code_size > 11) {
        s.error = GifStream::kNotGif;
        return false;
    }
    return true;
}

// The most pixels LZW data of this many bytes can give: codes are at least one bit wider than the
// minimum code size, and the k-th code of an image expands to at most k pixels (each table entry
// is one longer than an earlier one), never more than the table holds.
std::uint64_t lzw_pixel_bound(std::uint64_t bytes, int minimum_code_size) {
    const std::uint64_t codes = bytes * 8 / std::uint64_t(minimum_code_size + 1);
    const std::uint64_t table = GifLzwState::kTableSize;
    if (codes <= table) {
        return codes * (codes + 1) / 2;
    }
    return table * (table + 1) / 2 + (codes - table) * table;
}

// How much of a logical screen may lie outside every image: screens with margins stay readable,
// a screen of millions of pixels around one tiny image does not.
constexpr std::uint64_t kScreenAllowance = std::uint64_t(1) << 20;

struct Decoder {
    GifStream& s;
    std::unique_ptr<std::uint8_t[]> canvas;
    // R, G, B and a painted flag per pixel: each image's pixels through the map it was written
    // with, so earlier frames keep their colours when a later one brings its own map.
    std::unique_ptr<std::uint8_t[]> colours;
    std::vector<std::uint8_t> global_map;
    std::vector<std::uint8_t> local_map;
    std::vector<std::uint8_t> row;

    bool Run(CQB_Image& image);
    bool MeasureImages(std::uint64_t& image_pixels);
    bool ReadImage();
    void paint_row(std::size_t at, std::uint32_t width);
    bool ReadExtension();
};

bool Decoder::Run(CQB_Image& image) {
    std::uint8_t signature[6];
    if (!read_exact(s, signature, sizeof signature)) {
        return false;
    }
    if (std::memcmp(signature, "GIF", 3) != 0) {
        s.error = GifStream::kNotGif;
        return false;
    }
    std::uint8_t screen[7];
    if (!read_exact(s, screen, sizeof screen)) {
        return false;
    }
    s.screen_width = std::uint32_t(load_le16(screen));
    s.screen_height = std::uint32_t(load_le16(screen + 2));
    s.background_index = screen[5];
    if ((screen[4] & 0x80) && !read_colour_map(s, screen[4], global_map)) {
        return false;
    }
    s.output_depth = 32;
    if (!IsImageSizeAllowed(s.screen_width, s.screen_height)) {
        s.error = GifStream::kNotGif;
        return false;
    }
    const std::size_t area = std::size_t(s.screen_width) * s.screen_height;
    // The canvas is sized by the screen, which costs a header nothing to declare; it must be
    // one the images present can fill, checked before it is allocated.
    std::uint64_t image_pixels = 0;
    if (!MeasureImages(image_pixels)) {
        return false;
    }
    if (area > image_pixels + kScreenAllowance) {
        s.error = GifStream::kTooLarge;
        return false;
    }
    canvas.reset(new (std::nothrow) std::uint8_t[area]);
    if (!canvas) {
        s.error = GifStream::kOutOfMemory;
        return false;
    }
    std::memset(canvas.get(), s.background_index, area);
    colours.reset(new (std::nothrow) std::uint8_t[area * 4]());
    if (!colours) {
        s.error = GifStream::kOutOfMemory;
        return false;
    }
    for (;;) {
        int record;
        if (!read_byte(s, record)) {
            return false;
        }
        if (record == ',') {
            if (!ReadImage()) {
                return false;
            }
        } else if (record == '!') {
            if (!ReadExtension()) {
                return false;
            }
        } else if (record == ';') {
            break;
        } else {
            s.error = GifStream::kNotGif;
            return false;
        }
    }
    s.colour_map = !local_map.empty() ? local_map : global_map;
    if (s.colour_map.empty()) {
        return false;
    }
    if (!GifScreenToImage(s, canvas.get(), s.screen_width, s.screen_height, image)) {
        return false;
    }
    // Pixels no image covered keep the last map's colours; the others take their own.
    std::uint8_t* out = image.pixels.get();
    const std::uint8_t* in = colours.get();
    for (std::size_t i = 0; i < area; ++i, out += 4, in += 4) {
        if (in[3]) {
            std::memcpy(out, in, 3);
        }
    }
    return true;
}

// A first pass over the records from the current position: the pixels of every image, each
// refused (error 5) when its LZW data cannot fill it. The input is put back where it was; the
// errors of a broken file are those the decoding pass would meet.
bool Decoder::MeasureImages(std::uint64_t& image_pixels) {
    long file_start = 0;
    const std::size_t memory_start = s.memory_position;
    if (s.file && (file_start = std::ftell(s.file)) < 0) {
        s.error = GifStream::kDataEnded;
        return false;
    }
    std::vector<std::uint8_t> map;
    auto measure = [&]() -> bool {
        for (;;) {
            int record;
            if (!read_byte(s, record)) {
                return false;
            }
            if (record == ';') {
                return true;
            }
            // The transparent index it sets is set again, in the same order, when decoding.
            if (record == '!') {
                if (!ReadExtension()) {
                    return false;
                }
                continue;
            }
            if (record != ',') {
                s.error = GifStream::kNotGif;
                return false;
            }
            ImageHead head;
            if (!read_image_head(s, head, map)) {
                return false;
            }
            std::uint64_t data_bytes = 0;
            std::uint8_t block[255];
            for (int length = 1; length != 0;) {
                if (!read_byte(s, length) || !read_exact(s, block, std::size_t(length))) {
                    return false;
                }
                data_bytes += std::uint64_t(length);
            }
            // An image outside the screen fails in the decoding pass, without a code.
            if (head.left + head.width > s.screen_width ||
                head.top + head.height > s.screen_height) {
                continue;
            }
            const std::uint64_t pixels = std::uint64_t(head.width) * head.height;
            if (pixels > lzw_pixel_bound(data_bytes, head.minimum_code_size)) {
                s.error = GifStream::kTooLarge;
                return false;
            }
            image_pixels += pixels;
        }
    };
    const bool measured = measure();
    if (s.file) {
        if (std::fseek(s.file, file_start, SEEK_SET) != 0 && measured) {
            s.error = GifStream::kDataEnded;
            return false;
        }
    } else {
        s.memory_position = memory_start;
    }
    return measured;
}

bool Decoder::ReadImage() {
    ImageHead head;
    if (!read_image_head(s, head, local_map)) {
        return false;
    }
    const std::uint32_t left = head.left, top = head.top;
    const std::uint32_t width = head.width, height = head.height;
    const bool interlaced = head.interlaced;
    start_image(s.lzw, head.minimum_code_size, std::uint64_t(width) * height);
    if (left + width > s.screen_width || top + height > s.screen_height) {
        return false;
    }
    if (height > 0 && width > 0) {
        try {
            row.resize(width);
        } catch (const std::bad_alloc&) {
            s.error = GifStream::kOutOfMemory;
            return false;
        }
        static constexpr std::uint32_t kFirst[4] = {0, 4, 2, 1};
        static constexpr std::uint32_t kStep[4] = {8, 8, 4, 2};
        const int passes = interlaced ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const std::uint32_t first = interlaced ? kFirst[pass] : 0;
            const std::uint32_t step = interlaced ? kStep[pass] : 1;
            for (std::uint32_t r = first; r < height; r += step) {
                if (!decode_row(s, row.data(), width)) {
                    return false;
                }
                const std::size_t at = std::size_t(top + r) * s.screen_width + left;
                std::memcpy(canvas.get() + at, row.data(), width);
                paint_row(at, width);
            }
        }
    }
    return skip_sub_blocks(s);
}

// The row just decoded, through the image's local map or else the global one; an index past
// the map takes its last colour, as on the final canvas.
void Decoder::paint_row(std::size_t at, std::uint32_t width) {
    const std::vector<std::uint8_t>& map = !local_map.empty() ? local_map : global_map;
    const std::size_t entries = map.size() / 3;
    if (entries == 0) {
        return;
    }
    std::uint8_t* out = colours.get() + at * 4;
    for (std::uint32_t i = 0; i < width; ++i, out += 4) {
        const std::uint8_t* c = &map[std::min<std::size_t>(row[i], entries - 1) * 3];
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
        out[3] = 1;
    }
}

bool Decoder::ReadExtension() {
    int code;
    if (!read_byte(s, code)) {
        return false;
    }
    if (code == 249) {
        std::uint8_t g[5];
        if (!read_exact(s, g, sizeof g)) {
            return false;
        }
        s.transparent_index = (g[1] & 1) ? g[4] : -1;
    }
    return skip_sub_blocks(s);
}

}  // namespace

bool OpenGifFile(GifStream& stream, const CQB_FilePath& path) {
    CloseGifStream(stream);
    stream.error = GifStream::kNone;
    stream.transparent_index = -1;
    const std::string utf8 = path.GetPathUtf8();
    stream.file = utf8.empty() ? nullptr : std::fopen(utf8.c_str(), "rb");
    if (!stream.file) {
        stream.error = GifStream::kOpenFailed;
        return false;
    }
    return true;
}

void OpenGifMemory(GifStream& stream, const std::uint8_t* data, std::size_t size) {
    CloseGifStream(stream);
    stream.error = GifStream::kNone;
    stream.transparent_index = -1;
    stream.memory = data;
    stream.memory_size = data ? size : 0;
}

void CloseGifStream(GifStream& stream) {
    if (stream.file) {
        std::fclose(stream.file);
        stream.file = nullptr;
    }
    stream.memory = nullptr;
    stream.memory_size = 0;
    stream.memory_position = 0;
}

std::size_t ReadGifStreamBytes(GifStream& stream, void* destination, std::size_t count) {
    if (stream.file) {
        return std::fread(destination, 1, count, stream.file);
    }
    if (!stream.memory || count > stream.memory_size - stream.memory_position) {
        return 0;
    }
    std::memcpy(destination, stream.memory + stream.memory_position, count);
    stream.memory_position += count;
    return count;
}

bool GifScreenToImage(GifStream& stream, const std::uint8_t* screen, std::uint32_t width,
                      std::uint32_t height, CQB_Image& image) {
    const std::size_t entries = stream.colour_map.size() / 3;
    if (!screen || entries == 0 || !IsImageSizeAllowed(width, height)) {
        return false;
    }
    const std::size_t area = std::size_t(width) * height;
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[area * 4]);
    if (!pixels) {
        stream.error = GifStream::kOutOfMemory;
        return false;
    }
    std::uint8_t* out = pixels.get();
    for (std::size_t i = 0; i < area; ++i, out += 4) {
        const int index = screen[i];
        const std::uint8_t* c = &stream.colour_map[std::min<std::size_t>(index, entries - 1) * 3];
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
        out[3] = index == stream.transparent_index ? 0 : 255;
    }
    tarnix::core::replace_pixels(image, width, height, 32, std::uint32_t(area * 4),
                                 std::move(pixels));
    return true;
}

bool DecodeGifStream(GifStream& stream, CQB_Image& image) {
    Decoder decoder{stream, {}, {}, {}, {}, {}};
    bool ok = decoder.Run(image);
    CloseGifStream(stream);
    return ok;
}

bool ProbeGifFile(GifStream& stream, const CQB_FilePath& path) {
    if (!OpenGifFile(stream, path)) {
        return false;
    }
    std::uint8_t head[13];
    bool ok = read_exact(stream, head, 6);
    if (ok && std::memcmp(head, "GIF", 3) != 0) {
        stream.error = GifStream::kNotGif;
        ok = false;
    }
    ok = ok && read_exact(stream, head + 6, 7);
    CloseGifStream(stream);
    return ok;
}
