// Reading uncompressed BMP files into colour planes and into CQB_ImageBmp.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/draw/memory_canvas.h"
#include "core/draw/resample.h"
#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "imaging/codecs/bmp_codec.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/code_page.h"

namespace {

using tarnix::platform::load_le16;
using tarnix::platform::load_le32;

constexpr std::uint64_t kUnknownSize = UINT64_MAX;
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kMaxColours = 256;

// Where the bytes come from: a file read as it goes, or a block in memory.
class Source {
public:
    virtual ~Source() = default;
    // Up to n bytes; fewer at the end.
    virtual std::size_t Read(std::uint8_t* out, std::size_t n) = 0;
    // Bytes left, or kUnknownSize.
    virtual std::uint64_t Remaining() const = 0;
};

class MemorySource : public Source {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t Read(std::uint8_t* out, std::size_t n) override {
        n = std::min(n, size_ - at_);
        if (n) {
            std::memcpy(out, data_ + at_, n);
        }
        at_ += n;
        return n;
    }
    std::uint64_t Remaining() const override { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class FileSource : public Source {
public:
    explicit FileSource(std::FILE* file) : file_(file) {
        struct stat st;
        if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) {
            left_ = std::uint64_t(st.st_size);
        }
    }
    ~FileSource() override { std::fclose(file_); }
    std::size_t Read(std::uint8_t* out, std::size_t n) override {
        std::size_t got = std::fread(out, 1, n, file_);
        if (left_ != kUnknownSize) {
            left_ -= std::min<std::uint64_t>(left_, got);
        }
        return got;
    }
    std::uint64_t Remaining() const override { return left_; }

private:
    std::FILE* file_;
    std::uint64_t left_ = kUnknownSize;
};

// The reader's messages: one text, logged line by line when the read ends.
class Diagnostics {
public:
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text_ += line;
    }
    void Finish(std::string* out) const {
        if (CQB_LogFile* log = GetStartupLog()) {
            std::size_t from = 0;
            while (from < text_.size()) {
                std::size_t end = text_.find('\n', from);
                if (end == std::string::npos) {
                    end = text_.size();
                }
                LogMessage(log, "%.*s", int(end - from), text_.c_str() + from);
                from = end + 1;
            }
        }
        if (out) {
            *out = text_;
        }
    }

private:
    std::string text_;
};

std::int32_t i32(const std::uint8_t* p) {
    return std::int32_t(load_le32(p));
}

void fatal(Diagnostics& d, const char* reason) {
    d.Add("\nBMP_READ: Fatal error!\n");
    d.Add("%s", reason);
}

// Skips n bytes; false when the data ends first.
bool skip(Source& source, std::uint64_t n) {
    std::uint8_t scratch[4096];
    while (n > 0) {
        std::size_t step = std::size_t(std::min<std::uint64_t>(n, sizeof scratch));
        if (source.Read(scratch, step) != step) {
            return false;
        }
        n -= step;
    }
    return true;
}

struct Header {
    std::uint32_t info_size = 0;
    std::uint32_t data_offset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    std::int32_t ppm_x = 0;
    std::int32_t ppm_y = 0;
    std::uint32_t colours_used = 0;
};

// The rows of pixel data: decodes row after row and stores them when planes are given.
class RowReader {
public:
    RowReader(Source& source, const Header& h, const std::uint8_t (*table)[4], std::uint32_t n,
              Diagnostics& d)
        : source_(source), h_(h), table_(table), colours_(n), d_(d) {}

    // `store` false runs the same reads only to report where the data ends.
    bool Run(CQB_BmpPlanes* planes);

private:
    Source& source_;
    const Header& h_;
    const std::uint8_t (*table_)[4];
    std::uint32_t colours_;
    Diagnostics& d_;
};

constexpr char kChannelNames24[] = "BGRR";

bool RowReader::Run(CQB_BmpPlanes* planes) {
    const std::uint32_t width = std::uint32_t(h_.width);
    const std::uint32_t rows = std::uint32_t(std::abs(std::int64_t(h_.height)));
    const std::uint32_t bytes_per_pixel = h_.bits / 8;
    const std::uint32_t pixel_bytes = width * bytes_per_pixel;
    const std::uint32_t padding = h_.bits == 8    ? (4 - width % 4) % 4
                                  : h_.bits == 24 ? width % 4
                                                  : 0;
    const char* block = h_.bits == 8 ? "BMP_08_DATA_READ" : "BMP_24_DATA_READ";
    std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[pixel_bytes + padding]);
    if (!row) {
        fatal(d_, "  Out of memory for a row.\n");
        return false;
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::size_t got = source_.Read(row.get(), pixel_bytes + padding);
        if (got < pixel_bytes) {
            std::uint32_t column = std::uint32_t(got / bytes_per_pixel);
            char channel = h_.bits == 8 ? 'R' : kChannelNames24[got % bytes_per_pixel];
            d_.Add("\n%s: Fatal error!\n", block);
            d_.Add("  Failed reading %c for pixel (%" PRIu32 ",%" PRIu32 ").\n", channel, column,
                   r);
            if (h_.bits != 8 || colours_ == 0) {
                fatal(d_, h_.bits == 8 ? "  BMP_08_DATA_READ failed.\n"
                                       : "  BMP_24_DATA_READ failed.\n");
            }
            return false;
        }
        if (got < pixel_bytes + padding) {
            d_.Add("\n%s - Warning!\n", block);
            d_.Add("  Failed while reading padding character %zu\n", got - pixel_bytes);
            d_.Add("  of total %" PRIu32 " characters\n", padding);
            d_.Add("  at the end of line %" PRIu32 "\n", r);
            d_.Add("\n  This is a minor error.\n");
            // Only the last row may lose its padding: before it the data is cut short.
            if (r + 1 < rows) {
                d_.Add("\n%s: Fatal error!\n", block);
                d_.Add("  Failed reading %c for pixel (0,%" PRIu32 ").\n", h_.bits == 8 ? 'R' : 'B',
                       r + 1);
                if (h_.bits != 8 || colours_ == 0) {
                    fatal(d_, h_.bits == 8 ? "  BMP_08_DATA_READ failed.\n"
                                           : "  BMP_24_DATA_READ failed.\n");
                }
                return false;
            }
        }
        if (!planes) {
            continue;
        }
        std::size_t at = std::size_t(r) * width;
        const std::uint8_t* in = row.get();
        if (h_.bits == 8) {
            if (colours_ == 0) {
                std::memcpy(planes->red.get() + at, in, width);
                continue;
            }
            for (std::uint32_t i = 0; i < width; ++i) {
                // An index past the table takes its last colour.
                const std::uint8_t* e = table_[std::min<std::uint32_t>(in[i], colours_ - 1)];
                planes->blue[at + i] = e[0];
                planes->green[at + i] = e[1];
                planes->red[at + i] = e[2];
            }
            continue;
        }
        for (std::uint32_t i = 0; i < width; ++i, in += bytes_per_pixel) {
            planes->blue[at + i] = in[0];
            planes->green[at + i] = in[1];
            planes->red[at + i] = in[2];
        }
    }
    return true;
}

std::unique_ptr<std::uint8_t[]> plane(std::size_t bytes) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes]());
}

bool read_bmp(Source& source, CQB_BmpInfo& info, CQB_BmpPlanes& planes, Diagnostics& d) {
    std::uint8_t head[kFileHeaderBytes];
    if (source.Read(head, sizeof head) != sizeof head) {
        fatal(d, "  BMP_HEADER1_READ failed.\n");
        return false;
    }
    if (head[0] != 'B' || head[1] != 'M') {
        fatal(d, "  The file's internal magic number is not \"BM\".\n");
        d.Add("  with the numeric value 16973\n");
        d.Add("\n  Instead, it is \"%c%c\".\n", std::isprint(head[0]) ? head[0] : '?',
              std::isprint(head[1]) ? head[1] : '?');
        // Both values read the two bytes high byte first.
        d.Add("  with the numeric value %u\n", unsigned(head[0] << 8 | head[1]));
        d.Add("\n  (Perhaps you need to reverse the byte swapping option!)\n");
        return false;
    }
    Header h;
    h.data_offset = load_le32(head + 10);
    std::uint8_t ih[kInfoHeaderBytes];
    if (source.Read(ih, sizeof ih) != sizeof ih) {
        fatal(d, "  BMP_HEADER2_READ failed.\n");
        return false;
    }
    h.info_size = load_le32(ih);
    h.width = i32(ih + 4);
    h.height = i32(ih + 8);
    h.bits = load_le16(ih + 14);
    h.compression = load_le32(ih + 16);
    h.ppm_x = i32(ih + 24);
    h.ppm_y = i32(ih + 28);
    h.colours_used = load_le32(ih + 32);

    char reason[160];
    // The smaller core header lays its fields out differently; the longer ones extend this one.
    if (h.info_size < kInfoHeaderBytes) {
        std::snprintf(reason, sizeof reason, "  Info header size %" PRIu32 " is not supported.\n",
                      h.info_size);
        fatal(d, reason);
        return false;
    }
    if (h.bits != 8 && h.bits != 24 && h.bits != 32) {
        d.Add("\nBMP_READ: Fatal error!\n");
        d.Add("  Unrecognized value of BITSPERPIXEL = %u\n", unsigned(h.bits));
        return false;
    }
    std::int64_t rows = std::abs(std::int64_t(h.height));
    if (h.width <= 0 || !IsImageSizeAllowed(h.width, rows)) {
        std::snprintf(reason, sizeof reason,
                      "  An image of %" PRId32 " x %" PRId32 " pixels is not supported.\n", h.width,
                      h.height);
        fatal(d, reason);
        return false;
    }
    if (h.compression != 0) {
        std::snprintf(reason, sizeof reason,
                      "  Compressed files (compression %" PRIu32 ") are not supported.\n",
                      h.compression);
        fatal(d, reason);
        return false;
    }
    if (h.colours_used > kMaxColours) {
        std::snprintf(reason, sizeof reason,
                      "  %" PRIu32 " colours used is more than a colour table can hold.\n",
                      h.colours_used);
        fatal(d, reason);
        return false;
    }
    const std::uint64_t table_start = std::uint64_t(kFileHeaderBytes) + h.info_size;
    // Writers may leave colours used at 0 and still store the whole 256-entry table; the data
    // offset tells.
    if (h.bits == 8 && h.colours_used == 0 && h.data_offset >= table_start + 4 * kMaxColours) {
        h.colours_used = kMaxColours;
    }
    const std::uint64_t table_end = table_start + 4ull * h.colours_used;
    if (h.data_offset < table_end) {
        std::snprintf(reason, sizeof reason,
                      "  The pixel data offset %" PRIu32 " does not follow the colour table.\n",
                      h.data_offset);
        fatal(d, reason);
        return false;
    }
    if (!skip(source, h.info_size - kInfoHeaderBytes)) {
        fatal(d, "  BMP_HEADER2_READ failed.\n");
        return false;
    }

    std::uint8_t table[kMaxColours][4];
    for (std::uint32_t i = 0; i < h.colours_used; ++i) {
        std::size_t got = source.Read(table[i], 4);
        if (got < 4) {
            d.Add("\nBMP_PALETTE_READ: Fatal error!\n");
            d.Add("  Failed reading %c for palette color %" PRIu32 ".\n", "BGRA"[got], i);
            fatal(d, "  BMP_PALETTE_READ failed.\n");
            return false;
        }
    }
    if (!skip(source, h.data_offset - table_end)) {
        fatal(d, "  The pixel data offset points past the end of the file.\n");
        return false;
    }

    info.width = h.width;
    info.height = h.height;
    info.bits_per_pixel = h.bits == 8 && h.colours_used == 0 ? 8 : 24;
    info.pixels_per_metre_x = h.ppm_x;
    info.pixels_per_metre_y = h.ppm_y;

    // Data too short for the rows is reported without allocating the planes first.
    const std::uint64_t row_bytes = (std::uint64_t(h.width) * h.bits / 8 + 3) / 4 * 4;
    const std::uint64_t needed =
        row_bytes * std::uint64_t(rows) - (row_bytes - std::uint64_t(h.width) * h.bits / 8);
    RowReader reader(source, h, table, h.colours_used, d);
    if (source.Remaining() < needed) {
        reader.Run(nullptr);
        return false;
    }
    const std::size_t plane_bytes = std::size_t(h.width) * std::size_t(rows);
    CQB_BmpPlanes out;
    out.red = plane(plane_bytes);
    if (info.bits_per_pixel == 24) {
        out.green = plane(plane_bytes);
        out.blue = plane(plane_bytes);
    }
    if (!out.red || (info.bits_per_pixel == 24 && (!out.green || !out.blue))) {
        fatal(d, "  Out of memory for the image.\n");
        return false;
    }
    if (!reader.Run(&out)) {
        return false;
    }
    planes = std::move(out);
    return true;
}

}  // namespace

int ReadBmpBytes(const std::uint8_t* data, std::size_t size, CQB_BmpInfo& info,
                 CQB_BmpPlanes& planes, std::string* diagnostics) {
    Diagnostics d;
    MemorySource source(data, data ? size : 0);
    bool ok = read_bmp(source, info, planes, d);
    d.Finish(diagnostics);
    return ok ? 0 : 1;
}

int ReadBmpFile(const std::wstring& path, CQB_BmpInfo& info, CQB_BmpPlanes& planes,
                std::string* diagnostics) {
    Diagnostics d;
    std::string utf8;
    std::FILE* file = nullptr;
    if (!path.empty() && tarnix::platform::wide_to_utf8(path, utf8)) {
        file = std::fopen(utf8.c_str(), "rb");
    }
    if (!file) {
        d.Add("\nBMP_READ - Fatal error!\n");
        d.Add("  Could not open the input file.\n");
        d.Finish(diagnostics);
        return 1;
    }
    FileSource source(file);
    bool ok = read_bmp(source, info, planes, d);
    d.Finish(diagnostics);
    return ok ? 0 : 1;
}

namespace {

// Planes in file order into 24-bit pixels, top row first.
bool take_planes(CQB_ImageBmp& image, const CQB_BmpInfo& info, const CQB_BmpPlanes& planes) {
    const std::size_t w = std::size_t(info.width);
    const std::size_t h = std::size_t(std::abs(std::int64_t(info.height)));
    const std::size_t bytes = w * h * 3;
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[bytes]);
    if (!pixels) {
        return false;
    }
    const std::uint8_t* green = planes.IsGrey() ? planes.red.get() : planes.green.get();
    const std::uint8_t* blue = planes.IsGrey() ? planes.red.get() : planes.blue.get();
    const bool bottom_up = info.height > 0;
    for (std::size_t r = 0; r < h; ++r) {
        std::uint8_t* out = pixels.get() + (bottom_up ? h - 1 - r : r) * w * 3;
        std::size_t at = r * w;
        for (std::size_t i = 0; i < w; ++i, out += 3) {
            out[0] = planes.red[at + i];
            out[1] = green[at + i];
            out[2] = blue[at + i];
        }
    }
    // Pixels per metre to dots per inch, rounded.
    auto dpi = [](std::int32_t ppm) { return std::trunc(ppm / 39.3701 + 0.5); };
    tarnix::core::replace_pixels(image, std::uint32_t(w), std::uint32_t(h), 24,
                                 std::uint32_t(bytes), std::move(pixels));
    image.resolution_x = dpi(info.pixels_per_metre_x);
    image.resolution_y = dpi(info.pixels_per_metre_y);
    return true;
}

}  // namespace

void CQB_ImageBmp::FreePixels() {
    CQB_Image::FreePixels();
    width = 0;
    height = 0;
    bits_per_pixel = 0;
}

bool CQB_ImageBmp::LoadFile(const CQB_FilePath& path) {
    CQB_BmpInfo info;
    CQB_BmpPlanes planes;
    return ReadBmpFile(path.GetPath(), info, planes) == 0 && take_planes(*this, info, planes);
}

bool CQB_ImageBmp::LoadBytes(const std::uint8_t* data, std::size_t size) {
    CQB_BmpInfo info;
    CQB_BmpPlanes planes;
    return ReadBmpBytes(data, size, info, planes) == 0 && take_planes(*this, info, planes);
}

bool CQB_ImageBmp::CopyToCanvas(CQB_MemoryCanvas& canvas, int x, int y) const {
    const int c = bits_per_pixel == 32 ? 4 : bits_per_pixel == 24 ? 3 : 0;
    if (!c || !pixels || !IsImageSizeAllowed(width, height) ||
        std::uint64_t(width) * height * c > byte_size) {
        return false;
    }
    tarnix::core::CanvasBits cv;
    if (!tarnix::core::canvas_bits(canvas, cv)) {
        return false;
    }
    const std::int64_t cols = std::min({std::int64_t(width), cv.width - x, cv.width});
    const std::int64_t rows = std::min({std::int64_t(height), cv.height - y, cv.height});
    for (std::int64_t j = 0; j < rows; ++j) {
        std::uint8_t* out = cv.Row(rows - 1 - j);
        const std::uint8_t* in = pixels.get() + j * std::int64_t(width) * c;
        for (std::int64_t i = 0; i < cols; ++i, in += c, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return true;
}
