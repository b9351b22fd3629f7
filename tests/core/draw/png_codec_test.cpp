// The PNG codec: decoding every colour type with its chunks, bounded reads of damaged data, the
// stored depth, the three writers and their chunks, picture resources, and netpbm as reference.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "platform/res/resource_pack.h"
#include "platform/win/dialog.h"
#include "tests/support/reference_tools.h"
#include "tests/support/resident_memory.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PNG made by libpng for a test: rows in libpng's own packing (16-bit samples big-endian).
struct PngFixture {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    int interlace = PNG_INTERLACE_NONE;
    Bytes rows;
    std::vector<png_color> palette;
    Bytes trans_alpha;                  // palette tRNS
    std::optional<png_color_16> trans;  // grey or RGB tRNS
    std::optional<png_color_16> background;
    std::optional<std::array<std::uint32_t, 3>> phys;  // x, y, unit
    double gamma = 0;
};

void append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void no_flush(png_structp) {}

bool write_fixture(png_structp png, png_infop info, const PngFixture& s, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, s.width, s.height, s.bit_depth, s.colour_type, s.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) {
        png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    }
    if (!s.trans_alpha.empty()) {
        png_set_tRNS(png, info, s.trans_alpha.data(), int(s.trans_alpha.size()), nullptr);
    } else if (s.trans) {
        png_color_16 t = *s.trans;
        png_set_tRNS(png, info, nullptr, 0, &t);
    }
    if (s.background) {
        png_color_16 b = *s.background;
        png_set_bKGD(png, info, &b);
    }
    if (s.phys) {
        png_set_pHYs(png, info, (*s.phys)[0], (*s.phys)[1], int((*s.phys)[2]));
    }
    if (s.gamma > 0) {
        png_set_gAMA(png, info, s.gamma);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

std::size_t row_bytes_of(const PngFixture& s) {
    int channels = s.colour_type == PNG_COLOR_TYPE_RGB          ? 3
                   : s.colour_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                   : s.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                : 1;
    return (std::size_t(s.width) * channels * s.bit_depth + 7) / 8;
}

Bytes make_png(const PngFixture& s) {
    Bytes out;
    std::size_t stride = row_bytes_of(s);
    EXPECT_EQ(s.rows.size(), stride * s.height);
    Bytes copy = s.rows;
    std::vector<png_bytep> rows(s.height);
    for (std::uint32_t y = 0; y < s.height; ++y) {
        rows[y] = copy.data() + stride * y;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, no_flush);
    bool ok = write_fixture(png, info, s, rows.data());
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(ok);
    return out;
}

// The chunks of a PNG stream by type, with their data.
struct Chunk {
    std::string type;
    Bytes data;
};

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::vector<Chunk> chunks_of(const Bytes& png) {
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        std::uint32_t n = be32(&png[at]);
        if (at + 12 + n > png.size()) {
            break;
        }
        chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                          Bytes(png.begin() + at + 8, png.begin() + at + 8 + n)});
        at += 12 + n;
    }
    return chunks;
}

const Chunk* find_chunk(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const Chunk& c : chunks) {
        if (c.type == type) {
            return &c;
        }
    }
    return nullptr;
}

Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t crc_of(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(std::uint8_t(v >> shift));
    }
}

// The signature and an IHDR chunk with a valid checksum.
Bytes header_only(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    put32(out, 13);
    std::size_t type_at = out.size();
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    put32(out, width);
    put32(out, height);
    out.insert(out.end(), {8, 6, 0, 0, 0});
    put32(out, crc_of(&out[type_at], out.size() - type_at));
    return out;
}

Bytes pixels_of(const CQB_Image& image) {
    return Bytes(image.pixels.get(), image.pixels.get() + image.byte_size);
}

void set_image(CQB_Image& image, std::uint32_t w, std::uint32_t h, int bits, const Bytes& px) {
    image.width = w;
    image.height = h;
    image.bits_per_pixel = std::uint16_t(bits);
    image.byte_size = std::uint32_t(px.size());
    image.pixels = std::make_unique<std::uint8_t[]>(px.size());
    std::memcpy(image.pixels.get(), px.data(), px.size());
}

}  // namespace

TEST(PngCodec, DecodesEveryKindToRgbOrRgba) {
    struct Case {
        const char* name;
        PngFixture fixture;
        int requested_depth;
        int bits;
        int colour_type;
        Bytes pixels;
    };
    PngFixture palette;
    palette.width = 2;
    palette.colour_type = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    palette.trans_alpha = {0, 255};
    palette.rows = {0, 1};

    PngFixture rgb16;
    rgb16.bit_depth = 16;
    rgb16.rows = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc};

    PngFixture grey1;
    grey1.width = 5;
    grey1.colour_type = PNG_COLOR_TYPE_GRAY;
    grey1.bit_depth = 1;
    grey1.rows = {0b10110000};

    PngFixture grey_alpha;
    grey_alpha.width = 2;
    grey_alpha.colour_type = PNG_COLOR_TYPE_GRAY_ALPHA;
    grey_alpha.rows = {100, 0, 100, 128};

    PngFixture rgba;
    rgba.width = 2;
    rgba.colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.rows = {1, 2, 3, 0, 4, 5, 6, 7};

    PngFixture grey_trns;
    grey_trns.width = 2;
    grey_trns.colour_type = PNG_COLOR_TYPE_GRAY;
    grey_trns.trans = png_color_16{0, 0, 0, 0, 9};
    grey_trns.rows = {9, 200};

    const Case cases[] = {
        {"palette with tRNS", palette, 0, 32, 6, {0, 0, 0, 0, 40, 50, 60, 255}},
        {"16-bit RGB", rgb16, 0, 24, 2, {0x12, 0x56, 0x9a}},
        {"16-bit RGB asked for 32", rgb16, 32, 32, 2, {0x12, 0x56, 0x9a, 255}},
        {"1-bit grey",
         grey1,
         0,
         24,
         2,
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0}},
        {"grey with alpha", grey_alpha, 0, 32, 6, {0, 0, 0, 0, 100, 100, 100, 128}},
        {"RGBA asked for 24 drops alpha", rgba, 24, 24, 6, {1, 2, 3, 4, 5, 6}},
        {"grey tRNS colour", grey_trns, 0, 32, 6, {0, 0, 0, 0, 200, 200, 200, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes png = make_png(c.fixture);
        CQB_ImagePng image;
        image.requested_depth = c.requested_depth;
        ASSERT_TRUE(DecodePngToImage(image, png.data(), png.size()));
        EXPECT_EQ(image.bits_per_pixel, c.bits);
        EXPECT_EQ(image.requested_depth, c.bits);
        EXPECT_EQ(image.colour_type, c.colour_type);
        EXPECT_EQ(image.channels, c.colour_type == 6 ? 4 : 3);
        EXPECT_EQ(image.width, c.fixture.width);
        EXPECT_EQ(pixels_of(image), c.pixels);
        EXPECT_EQ(image.resolution_x, 72);
        EXPECT_FALSE(image.background);
    }
}

TEST(PngCodec, HeaderFieldsResolutionAndBackground) {
    struct Case {
        std::optional<std::array<std::uint32_t, 3>> phys;
        double want_x, want_y;
    };
    const Case cases[] = {
        {std::array<std::uint32_t, 3>{3780, 3780, PNG_RESOLUTION_METER}, 96, 96},
        {std::array<std::uint32_t, 3>{1, 1, PNG_RESOLUTION_UNKNOWN}, 1, 1},
        {std::array<std::uint32_t, 3>{2835, 11811, PNG_RESOLUTION_METER}, 72, 300},
        {std::array<std::uint32_t, 3>{0, 5, PNG_RESOLUTION_METER}, 72, 72},  // 5 x 0.0254 < 0.5
        {std::nullopt, 72, 72},
    };
    for (const Case& c : cases) {
        PngFixture s;
        s.rows = {1, 2, 3};
        s.phys = c.phys;
        Bytes png = make_png(s);
        CQB_ImagePng image;
        ASSERT_TRUE(DecodePngToImage(image, png.data(), png.size()));
        EXPECT_EQ(image.resolution_x, c.want_x);
        EXPECT_EQ(image.resolution_y, c.want_y);
    }

    // bKGD: RGB low bytes, a palette entry's colour, a grey level three times.
    struct Background {
        int colour_type;
        png_color_16 value;
        std::array<std::uint8_t, 3> want;
    };
    const Background backgrounds[] = {
        {PNG_COLOR_TYPE_RGB, {0, 7, 8, 9, 0}, {7, 8, 9}},
        {PNG_COLOR_TYPE_PALETTE, {1, 0, 0, 0, 0}, {40, 50, 60}},
        {PNG_COLOR_TYPE_GRAY, {0, 0, 0, 0, 33}, {33, 33, 33}},
    };
    for (const Background& b : backgrounds) {
        PngFixture s;
        s.colour_type = b.colour_type;
        s.interlace = PNG_INTERLACE_ADAM7;
        s.background = b.value;
        s.rows = b.colour_type == PNG_COLOR_TYPE_RGB ? Bytes{1, 2, 3} : Bytes{0};
        if (b.colour_type == PNG_COLOR_TYPE_PALETTE) {
            s.palette = {{10, 20, 30}, {40, 50, 60}};
        }
        Bytes png = make_png(s);
        CQB_ImagePng image;
        ASSERT_TRUE(DecodePngToImage(image, png.data(), png.size()));
        ASSERT_TRUE(image.background);
        EXPECT_EQ(image.background[0], b.want[0]);
        EXPECT_EQ(image.background[1], b.want[1]);
        EXPECT_EQ(image.background[2], b.want[2]);
        EXPECT_EQ(image.interlace_type, PNG_INTERLACE_ADAM7);
        EXPECT_EQ(image.compression_type, 0);
        EXPECT_EQ(image.filter_type, 0);
        image.FreePixels();
        EXPECT_FALSE(image.background);
        EXPECT_FALSE(image.pixels);
    }

    // A plain image keeps the picture's own depth and resolution.
    PngFixture s;
    s.rows = {5, 6, 7};
    s.phys = std::array<std::uint32_t, 3>{3780, 3780, PNG_RESOLUTION_METER};
    Bytes png = make_png(s);
    CQB_Image plain;
    ASSERT_TRUE(DecodePngToImage(plain, png.data(), png.size()));
    EXPECT_EQ(plain.bits_per_pixel, 24);
    EXPECT_EQ(pixels_of(plain), (Bytes{5, 6, 7}));
    EXPECT_EQ(plain.resolution_y, 96);
}

TEST(PngCodec, GammaCorrectsToTheScreen) {
    // File gamma 1/2.2 on a 2.2 screen leaves the samples; 1.0 lifts mid grey.
    PngFixture s;
    s.rows = {0, 128, 255};
    s.gamma = 1 / 2.2;
    Bytes png = make_png(s);
    CQB_ImagePng image;
    ASSERT_TRUE(DecodePngToImage(image, png.data(), png.size()));
    EXPECT_EQ(pixels_of(image), (Bytes{0, 128, 255}));
    s.gamma = 1.0;
    png = make_png(s);
    ASSERT_TRUE(DecodePngToImage(image, png.data(), png.size()));
    EXPECT_EQ(image.pixels[0], 0);
    EXPECT_NEAR(image.pixels[1], 255 * std::pow(128 / 255.0, 1 / 2.2), 1);
    EXPECT_EQ(image.pixels[2], 255);
}

TEST(PngCodec, DamagedDataFailsWithoutReadingPastIt) {
    PngFixture s;
    s.width = 5;
    s.height = 4;
    s.colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    s.interlace = PNG_INTERLACE_ADAM7;
    s.phys = std::array<std::uint32_t, 3>{3780, 3780, PNG_RESOLUTION_METER};
    s.background = png_color_16{0, 1, 2, 3, 0};
    for (int i = 0; i < 5 * 4 * 4; ++i) {
        s.rows.push_back(std::uint8_t(i * 37 + 11));
    }
    const Bytes png = make_png(s);
    CQB_ImagePng before;
    set_image(before, 1, 1, 24, {4, 5, 6});
    for (std::size_t n = 0; n < png.size(); ++n) {
        // Each cut lives in its own allocation so that ASan sees any read past it.
        auto cut = std::make_unique<std::uint8_t[]>(n ? n : 1);
        std::memcpy(cut.get(), png.data(), n);
        EXPECT_FALSE(DecodePngToImage(before, cut.get(), n)) << n;
    }
    EXPECT_EQ(pixels_of(before), (Bytes{4, 5, 6}));  // failures leave the image
    CQB_ImagePng whole;
    ASSERT_TRUE(DecodePngToImage(whole, png.data(), png.size()));
    EXPECT_EQ(whole.width, 5u);

    struct Case {
        const char* name;
        Bytes data;
    };
    Bytes bad_crc = png;
    bad_crc[8 + 8 + 13] ^= 1;  // the IHDR checksum
    Bytes bad_signature = png;
    bad_signature[1] = 'Q';
    const Case cases[] = {
        {"100000 x 100000", header_only(100000, 100000)},
        {"32768 wide", header_only(32768, 1)},
        {"over 2^28 pixels", header_only(32767, 8193)},
        {"zero wide", header_only(0, 1)},
        {"header without data", header_only(3, 3)},
        {"IHDR checksum", bad_crc},
        {"signature", bad_signature},
    };
    for (const Case& c : cases) {
        CQB_ImagePng image;
        EXPECT_FALSE(DecodePngToImage(image, c.data.data(), c.data.size())) << c.name;
        EXPECT_FALSE(image.pixels) << c.name;
    }
    CQB_ImagePng image;
    EXPECT_FALSE(DecodePngToImage(image, nullptr, 100));

    // A flat picture compressed about as far as deflate goes still decodes.
    PngFixture flat;
    flat.width = 3000;
    flat.height = 3000;
    flat.colour_type = PNG_COLOR_TYPE_GRAY;
    flat.rows.assign(std::size_t(3000) * 3000, 0);
    Bytes small = make_png(flat);
    EXPECT_LT(small.size() * 900, flat.rows.size());
    ASSERT_TRUE(DecodePngToImage(image, small.data(), small.size()));
    EXPECT_EQ(image.width, 3000u);
}

// A chunk with its length and a valid checksum.
void put_chunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, std::uint32_t(data.size()));
    const std::size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc_of(&out[type_at], out.size() - type_at));
}

// Rows that deflate's 1032:1 cannot make from the image data are refused before their buffer is
// allocated, however large the rest of the file; a large picture compressed that far decodes.
TEST(PngCodec, ImageDataThatCannotFillThePictureIsRefusedBeforeItsRows) {
    // 16384 x 16383 RGBA: a gigabyte of rows, 1.07 MB of image data at the least.
    Bytes padded = header_only(16384, 16383);
    put_chunk(padded, "zzZz", Bytes(std::size_t(1100) << 10, 0x55));
    put_chunk(padded, "IDAT", {0x78, 0x9c, 0x63, 0x00});
    put_chunk(padded, "IEND", {});
    // A text chunk that claims 637 MB of a 60-byte file.
    Bytes long_text = header_only(2, 1);
    put32(long_text, 0x2600000c);
    for (char c : std::string("tEXtComment")) {
        long_text.push_back(std::uint8_t(c));
    }
    put_chunk(long_text, "IEND", {});
    for (const Bytes* data : {&padded, &long_text}) {
        CQB_ImagePng image;
        const tarnix::test::PeakResidentGrowth memory;
        EXPECT_FALSE(DecodePngToImage(image, data->data(), data->size()));
        EXPECT_LT(memory.Growth(), std::int64_t(64) << 20);
        EXPECT_FALSE(image.pixels);
    }
}

// Black 1-bit rows deflate close to the 1032:1 limit: the bound must still let them through.
TEST(PngCodec, ALarge12000By8000PictureStillDecodes) {
    PngFixture large;
    large.width = 12000;
    large.height = 8000;
    large.colour_type = PNG_COLOR_TYPE_GRAY;
    large.bit_depth = 1;
    large.rows.assign(std::size_t(1500) * 8000, 0);
    large.rows[std::size_t(1500) * 4000 + 750] = 0x80;  // the pixel at (6000, 4000)
    const Bytes png = make_png(large);
    large.rows = {};
    EXPECT_LT(png.size() * 1000, std::size_t(1501) * 8000);
    CQB_ImagePng image;
    ASSERT_TRUE(DecodePngToImage(image, png.data(), png.size()));
    EXPECT_EQ(image.width, 12000u);
    EXPECT_EQ(image.height, 8000u);
    const std::size_t middle = (std::size_t(12000) * 4000 + 6000) * 3;
    EXPECT_EQ(image.pixels[middle], 255);
    EXPECT_EQ(image.pixels[middle + 3], 0);
}

TEST(PngCodec, AlphaAt) {
    CQB_ImagePng image;
    EXPECT_EQ(image.GetAlphaAt(0, 0), 0);
    set_image(image, 2, 1, 32, {1, 2, 3, 40, 5, 6, 7, 80});
    struct Case {
        int x, y;
        int want;
    };
    const Case cases[] = {{0, 0, 40}, {1, 0, 80}, {2, 0, 0}, {-1, 0, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(image.GetAlphaAt(c.x, c.y), c.want) << c.x << "," << c.y;
    }
    set_image(image, 1, 1, 24, {1, 2, 3});
    EXPECT_EQ(image.GetAlphaAt(0, 0), 0);
}

TEST(PngCodec, WritersChunksAndPixels) {
    tarnix::test::TempFolder dir;
    CQB_Image image;
    set_image(image, 2, 1, 32, {255, 0, 0, 255, 0, 0, 255, 128});

    // EncodeImageToPng: stored deflate, pHYs from the resolution, pixels as they are.
    struct EncodeCase {
        double dpi;
        std::uint32_t per_metre;
    };
    const EncodeCase encodes[] = {{72, 2835}, {96, 3780}, {300, 11811}};
    for (const EncodeCase& c : encodes) {
        image.resolution_x = image.resolution_y = c.dpi;
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> data = EncodeImageToPng(image, length);
        ASSERT_TRUE(data);
        Bytes png(data.get(), data.get() + length);
        auto chunks = chunks_of(png);
        const Chunk* phys = find_chunk(chunks, "pHYs");
        ASSERT_TRUE(phys);
        EXPECT_EQ(be32(&phys->data[0]), c.per_metre);
        EXPECT_EQ(be32(&phys->data[4]), c.per_metre);
        EXPECT_EQ(phys->data[8], 1);
        EXPECT_EQ(find_chunk(chunks, "IHDR")->data[9], 6);
        EXPECT_EQ(find_chunk(chunks, "IDAT")->data[1] >> 6, 0);  // zlib level 0
        CQB_ImagePng back;
        ASSERT_TRUE(DecodePngToImage(back, png.data(), png.size()));
        EXPECT_EQ(pixels_of(back), pixels_of(image));
        EXPECT_EQ(back.resolution_x, c.dpi);
    }
    std::uint32_t length = 7;
    CQB_Image grey;
    set_image(grey, 2, 1, 8, {1, 2});
    EXPECT_FALSE(EncodeImageToPng(grey, length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(EncodeImageToPng(CQB_Image(), length));

    // WritePngFile: B, G, R (, A) in, R, G, B (, A) out; premultiplied colours divided back.
    struct SurfaceCase {
        const char* name;
        int bits;
        Bytes in;
        std::int32_t dpi_x, dpi_y;
        std::uint8_t unpremultiply;
        Bytes want;
        int colour_type;
        bool phys;
    };
    const SurfaceCase surfaces[] = {
        {"bgra premultiplied",
         32,
         {0, 64, 128, 128, 9, 8, 7, 0},
         72,
         72,
         1,
         {255, 127, 0, 128, 0, 0, 0, 0},
         6,
         false},
        {"bgra straight",
         32,
         {0, 64, 128, 128, 9, 8, 7, 255},
         300,
         150,
         0,
         {128, 64, 0, 128, 7, 8, 9, 255},
         6,
         true},
        {"bgr", 24, {1, 2, 3, 4, 5, 6}, 96, 72, 1, {3, 2, 1, 6, 5, 4}, 2, true},
        {"grey", 8, {10, 20}, 72, 72, 1, {10, 10, 10, 20, 20, 20}, 2, false},
    };
    for (const SurfaceCase& c : surfaces) {
        SCOPED_TRACE(c.name);
        PngSurfaceData surface;
        surface.width = 2;
        surface.height = 1;
        surface.bits_per_pixel = std::uint16_t(c.bits);
        surface.pixels = c.in.data();
        surface.resolution_x = c.dpi_x;
        surface.resolution_y = c.dpi_y;
        surface.unpremultiply = c.unpremultiply;
        CQB_FilePath path(dir.wat("surface.png"));
        ASSERT_TRUE(WritePngFile(surface, path));
        Bytes png = read_bytes(dir.at("surface.png"));
        auto chunks = chunks_of(png);
        EXPECT_EQ(find_chunk(chunks, "IHDR")->data[9], c.colour_type);
        EXPECT_EQ(find_chunk(chunks, "IDAT")->data[1] >> 6, 0);
        const Chunk* phys = find_chunk(chunks, "pHYs");
        ASSERT_EQ(phys != nullptr, c.phys);
        if (phys && c.dpi_x == 300) {
            EXPECT_EQ(be32(&phys->data[0]), 11811u);
            EXPECT_EQ(be32(&phys->data[4]), 5906u);
        }
        CQB_ImagePng back;
        ASSERT_TRUE(DecodePngToImage(back, png.data(), png.size()));
        EXPECT_EQ(pixels_of(back), c.want);
    }
    // A palette surface: entries B, G, R become PLTE R, G, B; rows are the indices.
    const std::uint8_t entries[] = {30, 20, 10, 0, 60, 50, 40, 0};
    const Bytes indices = {1, 0};
    PngSurfaceData surface;
    surface.width = 2;
    surface.height = 1;
    surface.bits_per_pixel = 8;
    surface.pixels = indices.data();
    surface.palette = entries;
    surface.palette_count = 2;
    CQB_FilePath path(dir.wat("palette.png"));
    ASSERT_TRUE(WritePngFile(surface, path));
    Bytes png = read_bytes(dir.at("palette.png"));
    EXPECT_EQ(find_chunk(chunks_of(png), "PLTE")->data, (Bytes{10, 20, 30, 40, 50, 60}));
    CQB_ImagePng back;
    ASSERT_TRUE(DecodePngToImage(back, png.data(), png.size()));
    EXPECT_EQ(pixels_of(back), (Bytes{40, 50, 60, 10, 20, 30}));

    EXPECT_FALSE(WritePngFile(surface, CQB_FilePath()));
    EXPECT_FALSE(WritePngFile(surface, CQB_FilePath(dir.wat("missing/palette.png"))));
    surface.width = 0;
    EXPECT_FALSE(WritePngFile(surface, path));
}

TEST(PngCodec, SavePngFileNeverWritesPhys) {
    tarnix::test::TempFolder dir;
    CQB_Palette palette;
    AddPaletteColor(palette, 10, 20, 30);
    palette.push_back(nullptr);  // a missing entry is black
    AddPaletteColor(palette, 40, 50, 60);
    struct Case {
        const char* name;
        int bits;
        Bytes in;
        const CQB_Palette* palette;
        int colour_type;
        Bytes want;
    };
    const Case cases[] = {
        {"rgba", 32, {1, 2, 3, 0, 4, 5, 6, 7}, nullptr, 6, {0, 0, 0, 0, 4, 5, 6, 7}},
        {"rgb", 24, {1, 2, 3, 4, 5, 6}, nullptr, 2, {1, 2, 3, 4, 5, 6}},
        {"grey", 8, {9, 250}, nullptr, 2, {9, 9, 9, 250, 250, 250}},
        {"palette", 8, {2, 1}, &palette, 3, {40, 50, 60, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_FilePath path(dir.wat("save.png"));
        dir.write("save.png", "an older file that is replaced");
        ASSERT_TRUE(SavePngFile(2, 1, c.bits, c.in.data(), path, c.palette));
        Bytes png = read_bytes(dir.at("save.png"));
        auto chunks = chunks_of(png);
        EXPECT_FALSE(find_chunk(chunks, "pHYs"));
        EXPECT_EQ(find_chunk(chunks, "IHDR")->data[9], c.colour_type);
        EXPECT_EQ(find_chunk(chunks, "IDAT")->data[1] >> 6, 2);  // zlib's default level
        CQB_ImagePng back;
        ASSERT_TRUE(DecodePngToImage(back, png.data(), png.size()));
        EXPECT_EQ(pixels_of(back), c.want);
    }
    const Bytes px = {1, 2, 3};
    EXPECT_FALSE(SavePngFile(1, 1, 24, px.data(), CQB_FilePath(), nullptr));
    EXPECT_FALSE(SavePngFile(1, 1, 16, px.data(), CQB_FilePath(dir.wat("a.png")), nullptr));
    EXPECT_FALSE(SavePngFile(0, 1, 24, px.data(), CQB_FilePath(dir.wat("a.png")), nullptr));
    EXPECT_FALSE(SavePngFile(1, 1, 24, px.data(), CQB_FilePath(dir.wat("no/a.png")), nullptr));

    // The file reader resets the requested depth before decoding.
    CQB_ImagePng image;
    image.requested_depth = 32;
    ASSERT_TRUE(SavePngFile(1, 1, 24, px.data(), CQB_FilePath(dir.wat("a.png")), nullptr));
    ASSERT_TRUE(ReadPngFileToMemory(image, CQB_FilePath(dir.wat("a.png"))));
    EXPECT_EQ(image.bits_per_pixel, 24);
    EXPECT_FALSE(ReadPngFileToMemory(image, CQB_FilePath()));
    EXPECT_FALSE(ReadPngFileToMemory(image, CQB_FilePath(dir.wat("none.png"))));
    EXPECT_EQ(pixels_of(image), px);
}

TEST(PngCodec, PictureResources) {
    PngFixture s;
    s.rows = {1, 2, 3};
    Bytes png = make_png(s);
    tarnix::res::ResourcePackWriter writer;
    ASSERT_TRUE(writer.add({0, "GFXX"}, 7, png, nullptr));
    ASSERT_TRUE(writer.add({3, ""}, 8, png, nullptr));  // another type
    auto pack = tarnix::res::ResourcePack::read(writer.finish(), nullptr);
    ASSERT_TRUE(pack);
    win::HINSTANCE previous = tarnix::platform::program_module();
    win::HINSTANCE module = tarnix::platform::load_resource_module(std::move(pack));
    tarnix::platform::set_program_module(module);

    struct Case {
        const wchar_t* name;
        bool found;
    };
    const Case cases[] = {
        {win::MAKEINTRESOURCEW(7), true},  {win::MAKEINTRESOURCEW(8), false},
        {win::MAKEINTRESOURCEW(9), false}, {L"no-such-picture", false},
        {L"../../etc/passwd", false},      {nullptr, false},
    };
    for (const Case& c : cases) {
        CQB_ImagePng image;
        set_image(image, 1, 1, 32, {9, 9, 9, 9});
        image.requested_depth = 32;
        EXPECT_EQ(LoadPngResource(image, c.name), c.found);
        if (c.found) {
            EXPECT_EQ(pixels_of(image), (Bytes{1, 2, 3}));
            EXPECT_EQ(image.requested_depth, 24);
        } else {
            EXPECT_EQ(pixels_of(image), (Bytes{9, 9, 9, 9}));  // untouched
            EXPECT_EQ(image.requested_depth, 32);
        }
    }
    tarnix::platform::set_program_module(previous);
    tarnix::platform::free_resource_module(module);
}

namespace {

// A PAM file's samples as 8-bit R, G, B, A (grey repeated, alpha 255 when absent).
bool read_pam_rgba(const std::string& path, std::uint32_t& width, std::uint32_t& height,
                   Bytes& rgba) {
    Bytes file = read_bytes(path);
    std::string text(file.begin(), file.end());
    std::size_t end = text.find("ENDHDR\n");
    if (text.rfind("P7\n", 0) != 0 || end == std::string::npos) {
        return false;
    }
    unsigned depth = 0, maxval = 0;
    std::sscanf(text.c_str() + text.find("WIDTH"), "WIDTH %u", &width);
    std::sscanf(text.c_str() + text.find("HEIGHT"), "HEIGHT %u", &height);
    std::sscanf(text.c_str() + text.find("DEPTH"), "DEPTH %u", &depth);
    std::sscanf(text.c_str() + text.find("MAXVAL"), "MAXVAL %u", &maxval);
    std::size_t sample_bytes = maxval > 255 ? 2 : 1;
    const std::uint8_t* p = file.data() + end + 7;
    if (depth < 1 || depth > 4 || maxval == 0 ||
        file.size() - (end + 7) != std::size_t(width) * height * depth * sample_bytes) {
        return false;
    }
    auto sample = [&]() -> std::uint8_t {
        unsigned v = sample_bytes == 2 ? unsigned(p[0]) << 8 | p[1] : p[0];
        p += sample_bytes;
        return std::uint8_t(maxval == 65535 ? v >> 8 : v * 255 / maxval);
    };
    rgba.clear();
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        std::uint8_t s[4];
        for (unsigned k = 0; k < depth; ++k) {
            s[k] = sample();
        }
        bool colour = depth >= 3;
        bool alpha = depth == 2 || depth == 4;
        rgba.insert(rgba.end(), {s[0], colour ? s[1] : s[0], colour ? s[2] : s[0],
                                 alpha ? s[depth - 1] : std::uint8_t(255)});
    }
    return true;
}

}  // namespace

TEST(PngCodec, MatchesNetpbmOnEveryKind) {
    ASSERT_TOOL("pngtopam", "netpbm");
    ASSERT_TOOL("convert", "imagemagick");
    tarnix::test::TempFolder dir;
    struct Kind {
        int colour_type;
        std::vector<int> depths;
    };
    const Kind kinds[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_RGB, {8, 16}},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
    };
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return std::uint8_t(seed >> 16);
    };
    int files = 0;
    for (const Kind& kind : kinds) {
        for (int depth : kind.depths) {
            for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
                for (bool trns : {false, true}) {
                    if (trns && (kind.colour_type & PNG_COLOR_MASK_ALPHA)) {
                        continue;
                    }
                    PngFixture s;
                    s.width = 13;
                    s.height = 11;
                    s.colour_type = kind.colour_type;
                    s.bit_depth = depth;
                    s.interlace = interlace;
                    s.rows.resize(row_bytes_of(s) * s.height);
                    for (auto& b : s.rows) {
                        b = next();
                    }
                    if (kind.colour_type == PNG_COLOR_TYPE_PALETTE) {
                        int entries = 1 << depth;
                        for (int i = 0; i < entries; ++i) {
                            s.palette.push_back({next(), next(), next()});
                        }
                        if (depth == 8) {  // indices past the palette are not allowed
                            for (auto& b : s.rows) {
                                b = std::uint8_t(b % entries);
                            }
                        }
                        if (trns) {
                            s.rows[0] = 0;  // the first pixel takes the clear entry
                            for (int i = 0; i < std::min(entries, 5); ++i) {
                                s.trans_alpha.push_back(i == 0 ? 0 : i == 1 ? 255 : next());
                            }
                        }
                    } else if (trns) {
                        // The first pixel's colour becomes the transparent one.
                        const std::uint8_t* p = s.rows.data();
                        auto value = [&](int k) -> std::uint16_t {
                            if (depth == 16) {
                                return std::uint16_t(p[2 * k] << 8 | p[2 * k + 1]);
                            }
                            return std::uint16_t(depth == 8 ? p[k] : p[0] >> (8 - depth));
                        };
                        png_color_16 t{};
                        if (kind.colour_type == PNG_COLOR_TYPE_RGB) {
                            t.red = value(0);
                            t.green = value(1);
                            t.blue = value(2);
                        } else {
                            t.gray = value(0);
                        }
                        s.trans = t;
                    }
                    std::string name = "k" + std::to_string(kind.colour_type) + "_" +
                                       std::to_string(depth) + "_" + std::to_string(interlace) +
                                       (trns ? "_t" : "");
                    SCOPED_TRACE(name);
                    Bytes png = make_png(s);
                    {
                        std::ofstream out(dir.at(name + ".png"), std::ios::binary);
                        out.write(reinterpret_cast<const char*>(png.data()),
                                  std::streamsize(png.size()));
                    }
                    std::string command = "pngtopam -alphapam '" + dir.at(name + ".png") + "' > '" +
                                          dir.at(name + ".pam") + "' 2>/dev/null";
                    ASSERT_EQ(std::system(command.c_str()), 0);
                    std::uint32_t w = 0, h = 0;
                    Bytes want;
                    ASSERT_TRUE(read_pam_rgba(dir.at(name + ".pam"), w, h, want));
                    ASSERT_EQ(w, s.width);
                    ASSERT_EQ(h, s.height);
                    if (trns && kind.colour_type == PNG_COLOR_TYPE_RGB) {
                        // pngtopam leaves a truecolour tRNS colour opaque; ImageMagick makes
                        // exactly the pixels of that colour transparent, as the format says.
                        const std::string dump = tarnix::test::command_output(
                            "convert '" + dir.at(name + ".png") +
                            "' -depth 16 -endian MSB rgba:- 2>/dev/null");
                        ASSERT_EQ(dump.size(), std::size_t(w) * h * 8);
                        for (std::size_t i = 0; i < want.size(); ++i) {
                            want[i] = std::uint8_t(dump[2 * i]);  // the high byte, as above
                        }
                    }

                    CQB_ImagePng image;
                    ASSERT_TRUE(DecodePngToImage(image, png.data(), png.size()));
                    int c = image.bits_per_pixel / 8;
                    bool has_alpha = std::any_of(
                        want.begin(), want.end(),
                        [&, i = 0](auto) mutable { return i++ % 4 == 3 && want[i - 1] != 255; });
                    EXPECT_EQ(c, (kind.colour_type & PNG_COLOR_MASK_ALPHA) || trns ? 4 : 3);
                    if (trns) {
                        EXPECT_TRUE(has_alpha);
                    }
                    int mismatches = 0;
                    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
                        const std::uint8_t* ours = image.pixels.get() + i * c;
                        const std::uint8_t* ref = want.data() + i * 4;
                        std::uint8_t alpha = c == 4 ? ours[3] : 255;
                        // Fully transparent pixels are stored black.
                        bool same = alpha == ref[3] &&
                                    (alpha == 0 ? ours[0] == 0 && ours[1] == 0 && ours[2] == 0
                                                : std::equal(ours, ours + 3, ref));
                        mismatches += same ? 0 : 1;
                    }
                    EXPECT_EQ(mismatches, 0);
                    ++files;
                }
            }
        }
    }
    EXPECT_EQ(files, 2 * (5 + 2 + 4 + 2 + 2) + 2 * (5 + 2 + 4));
}
