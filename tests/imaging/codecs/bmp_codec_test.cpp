// BMP reading and writing: padding, colour tables, resolution, row order, the refusals of bad
// headers, the 24-bit and 1-bit writers, and our fixtures against netpbm's reader.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/draw/memory_canvas.h"
#include "core/files/file_path.h"
#include "imaging/codecs/bmp_codec.h"
#include "platform/gdi/gdi.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// A BMP file: headers, the table's entries (B, G, R, 0) and the stored rows as given.
struct BmpFile {
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bits = 24;
    std::int32_t ppm = 2835;
    std::uint32_t compression = 0;
    std::int64_t colours_used = -1;                  // -1: the table's size
    std::int64_t offset = -1;                        // -1: right after the table
    std::vector<std::array<std::uint8_t, 3>> table;  // R, G, B
    Bytes data;

    Bytes Build() const {
        Bytes b(54, 0);
        b[0] = 'B';
        b[1] = 'M';
        put32(b, 10, offset >= 0 ? std::uint32_t(offset) : 54 + 4 * std::uint32_t(table.size()));
        put32(b, 14, 40);
        put32(b, 18, std::uint32_t(width));
        put32(b, 22, std::uint32_t(height));
        put16(b, 26, 1);
        put16(b, 28, bits);
        put32(b, 30, compression);
        put32(b, 38, std::uint32_t(ppm));
        put32(b, 42, std::uint32_t(ppm));
        put32(b, 46, colours_used >= 0 ? std::uint32_t(colours_used) : table.size());
        for (auto& e : table) {
            b.insert(b.end(), {e[2], e[1], e[0], 0});
        }
        if (offset > std::int64_t(b.size())) {
            b.resize(std::size_t(offset), 0xEE);
        }
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

struct Loaded {
    bool ok = false;
    CQB_ImageBmp image;
    std::string diagnostics;
};

void load(const Bytes& bytes, Loaded& out) {
    out.ok = out.image.LoadBytes(bytes.data(), bytes.size());
    CQB_BmpInfo info;
    CQB_BmpPlanes planes;
    ReadBmpBytes(bytes.data(), bytes.size(), info, planes, &out.diagnostics);
}

std::array<int, 3> rgb(const CQB_Image& image, int x, int y) {
    const std::uint8_t* p = image.pixels.get() + (std::size_t(y) * image.width + x) * 3;
    return {p[0], p[1], p[2]};
}

Bytes read_bmp_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Rows of `width` 24-bit pixels (B, G, R = x, y, 7) for `height` rows, each padded by `pad`.
Bytes rows24(int width, int height, int pad) {
    Bytes d;
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) {
            d.insert(d.end(), {std::uint8_t(x), std::uint8_t(r), 7});
        }
        d.insert(d.end(), std::size_t(pad), 0);
    }
    return d;
}

TEST(BmpRead, RowPaddingOf24BitFiles) {
    struct Case {
        int width;
        int padding;
    } cases[] = {{3, 3}, {4, 0}, {5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        BmpFile f;
        f.width = c.width;
        f.height = 2;
        f.data = rows24(c.width, 2, c.padding);
        Loaded l;
        load(f.Build(), l);
        ASSERT_TRUE(l.ok);
        ASSERT_EQ(l.image.width, std::uint32_t(c.width));
        // The second stored row is the image's first.
        EXPECT_EQ(rgb(l.image, c.width - 1, 0), (std::array<int, 3>{7, 1, c.width - 1}));
        EXPECT_EQ(rgb(l.image, 0, 1), (std::array<int, 3>{7, 0, 0}));
        // One byte less of padding shifts the second row: it must not read alike.
        if (c.padding > 0) {
            BmpFile g = f;
            g.data = rows24(c.width, 2, c.padding - 1);
            g.data.push_back(0);  // keeps the total length
            Loaded m;
            load(g.Build(), m);
            ASSERT_TRUE(m.ok);
            EXPECT_NE(rgb(m.image, c.width - 1, 0), rgb(l.image, c.width - 1, 0));
        }
    }
}

TEST(BmpRead, EightBitThroughTableOrGrey) {
    BmpFile f;
    f.bits = 8;
    f.width = 2;
    f.height = 1;
    for (int i = 0; i < 256; ++i) {
        f.table.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
    }
    f.data = {10, 250, 0, 0};
    Loaded l;
    load(f.Build(), l);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.image.bits_per_pixel, 24);
    EXPECT_EQ(rgb(l.image, 0, 0), (std::array<int, 3>{10, 245, 5}));
    EXPECT_EQ(rgb(l.image, 1, 0), (std::array<int, 3>{250, 5, 125}));

    BmpFile grey;
    grey.bits = 8;
    grey.width = 2;
    grey.data = {10, 250, 0, 0};
    CQB_BmpInfo info;
    CQB_BmpPlanes planes;
    Bytes bytes = grey.Build();
    ASSERT_EQ(ReadBmpBytes(bytes.data(), bytes.size(), info, planes), 0);
    EXPECT_EQ(info.bits_per_pixel, 8);
    EXPECT_TRUE(planes.IsGrey());
    load(bytes, l);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.image.bits_per_pixel, 24);
    EXPECT_EQ(rgb(l.image, 1, 0), (std::array<int, 3>{250, 250, 250}));
}

TEST(BmpRead, IndexPastTheTableTakesItsLastColour) {
    BmpFile f;
    f.bits = 8;
    f.width = 2;
    for (int i = 0; i < 16; ++i) {
        f.table.push_back({std::uint8_t(i), std::uint8_t(2 * i), 99});
    }
    f.data = {200, 3, 0, 0};
    Loaded l;
    load(f.Build(), l);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(rgb(l.image, 0, 0), (std::array<int, 3>{15, 30, 99}));
    EXPECT_EQ(rgb(l.image, 1, 0), (std::array<int, 3>{3, 6, 99}));
}

TEST(BmpRead, ResolutionFromPixelsPerMetre) {
    struct Case {
        std::int32_t ppm;
        double dpi;
    } cases[] = {{2835, 72}, {0, 0}, {11811, 300}, {3780, 96}};
    for (const Case& c : cases) {
        BmpFile f;
        f.ppm = c.ppm;
        f.data = {1, 2, 3, 0};
        Loaded l;
        load(f.Build(), l);
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(l.image.resolution_x, c.dpi) << c.ppm;
        EXPECT_EQ(l.image.resolution_y, c.dpi) << c.ppm;
    }
}

TEST(BmpRead, RowOrderBottomUpAndTopDown) {
    BmpFile f;
    f.width = 1;
    f.height = 2;
    f.data = {1, 1, 1, 0, 2, 2, 2, 0};
    Loaded l;
    load(f.Build(), l);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(rgb(l.image, 0, 1)[0], 1);  // first stored row is the last
    EXPECT_EQ(rgb(l.image, 0, 0)[0], 2);
    f.height = -2;
    load(f.Build(), l);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.image.height, 2u);
    EXPECT_EQ(rgb(l.image, 0, 0)[0], 1);
    EXPECT_EQ(rgb(l.image, 0, 1)[0], 2);
}

TEST(BmpRead, ThirtyTwoBitDropsTheFourthByte) {
    BmpFile f;
    f.bits = 32;
    f.width = 2;
    f.data = {1, 2, 3, 4, 5, 6, 7, 8};
    Loaded l;
    load(f.Build(), l);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.image.bits_per_pixel, 24);
    EXPECT_EQ(rgb(l.image, 0, 0), (std::array<int, 3>{3, 2, 1}));
    EXPECT_EQ(rgb(l.image, 1, 0), (std::array<int, 3>{7, 6, 5}));
}

TEST(BmpRead, DataOffsetIsHonoured) {
    BmpFile f;
    f.offset = 70;
    f.data = {9, 8, 7, 0};
    Loaded l;
    load(f.Build(), l);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(rgb(l.image, 0, 0), (std::array<int, 3>{7, 8, 9}));

    // Colours used 0 with a whole table before the data: the table is read.
    BmpFile t;
    t.bits = 8;
    for (int i = 0; i < 256; ++i) {
        t.table.push_back({std::uint8_t(i), 1, 2});
    }
    t.colours_used = 0;
    t.data = {77, 0, 0, 0};
    load(t.Build(), l);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(rgb(l.image, 0, 0), (std::array<int, 3>{77, 1, 2}));
}

TEST(BmpRead, EndInsideTheLastRowsPaddingLoads) {
    BmpFile f;
    f.width = 3;
    f.height = 2;
    f.data = rows24(3, 2, 3);
    f.data.resize(f.data.size() - 2);
    Loaded l;
    load(f.Build(), l);
    EXPECT_TRUE(l.ok);
    EXPECT_NE(l.diagnostics.find("\nBMP_24_DATA_READ - Warning!\n"
                                 "  Failed while reading padding character 1\n"
                                 "  of total 3 characters\n"
                                 "  at the end of line 1\n"
                                 "\n  This is a minor error.\n"),
              std::string::npos)
        << l.diagnostics;
    // Ending in an earlier row's padding is a cut file.
    f.data = rows24(3, 2, 3);
    f.data.resize(12 - 1);
    load(f.Build(), l);
    EXPECT_FALSE(l.ok);
}

TEST(BmpRead, RefusalsAndTheirReasons) {
    auto base = [] {
        BmpFile f;
        f.data = {1, 2, 3, 0};
        return f;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* text;
    };
    std::vector<Case> cases;
    {
        BmpFile f = base();
        f.width = 0;
        cases.push_back({"width 0", f.Build(), "  An image of 0 x 1 pixels is not supported.\n"});
        f.width = -4;
        cases.push_back({"width -4", f.Build(), "not supported"});
    }
    {
        BmpFile f = base();
        f.width = 40000;
        cases.push_back({"width over 32767", f.Build(), "40000 x 1"});
        f.width = 20000;
        f.height = -20000;
        cases.push_back({"over 2^28 pixels", f.Build(), "20000 x -20000"});
    }
    {
        BmpFile f = base();
        f.compression = 1;
        cases.push_back({"compressed", f.Build(), "(compression 1) are not supported"});
    }
    {
        BmpFile f = base();
        f.bits = 8;
        f.table = {{1, 2, 3}, {4, 5, 6}};
        f.offset = 58;
        cases.push_back({"offset inside the table", f.Build(),
                         "  The pixel data offset 58 does not follow the colour table.\n"});
    }
    {
        BmpFile f = base();
        f.bits = 16;
        cases.push_back({"16-bit", f.Build(),
                         "\nBMP_READ: Fatal error!\n  Unrecognized value of BITSPERPIXEL = 16\n"});
    }
    {
        Bytes b = base().Build();
        b[0] = 'M';
        b[1] = 'B';
        cases.push_back({"signature", b,
                         "\nBMP_READ: Fatal error!\n"
                         "  The file's internal magic number is not \"BM\".\n"
                         "  with the numeric value 16973\n"
                         "\n  Instead, it is \"MB\".\n"
                         "  with the numeric value 19778\n"
                         "\n  (Perhaps you need to reverse the byte swapping option!)\n"});
    }
    {
        Bytes b = base().Build();
        b.resize(10);
        cases.push_back(
            {"short header", b, "\nBMP_READ: Fatal error!\n  BMP_HEADER1_READ failed.\n"});
        b = base().Build();
        b.resize(30);
        cases.push_back({"short info", b, "  BMP_HEADER2_READ failed.\n"});
    }
    {
        BmpFile f = base();
        f.bits = 8;
        f.table = {{1, 2, 3}, {4, 5, 6}};
        f.data.clear();
        Bytes b = f.Build();
        b.resize(b.size() - 2);
        cases.push_back({"short table", b,
                         "\nBMP_PALETTE_READ: Fatal error!\n"
                         "  Failed reading R for palette color 1.\n"
                         "\nBMP_READ: Fatal error!\n  BMP_PALETTE_READ failed.\n"});
    }
    {
        BmpFile f = base();
        f.width = 2;
        f.height = 2;
        f.data = rows24(2, 2, 2);
        f.data.resize(8 + 4);
        cases.push_back({"short 24-bit pixel", f.Build(),
                         "\nBMP_24_DATA_READ: Fatal error!\n"
                         "  Failed reading G for pixel (1,1).\n"
                         "\nBMP_READ: Fatal error!\n  BMP_24_DATA_READ failed.\n"});
        f.bits = 8;
        f.data = {1, 2};
        cases.push_back({"short grey pixel", f.Build(),
                         "\nBMP_08_DATA_READ: Fatal error!\n"
                         "  Failed reading R for pixel (0,1).\n"
                         "\nBMP_READ: Fatal error!\n  BMP_08_DATA_READ failed.\n"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l;
        l.image.width = 5;
        l.image.height = 1;
        l.image.bits_per_pixel = 24;
        load(c.bytes, l);
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.image.width, 5u) << "a failed read leaves the image";
        EXPECT_NE(l.diagnostics.find(c.text), std::string::npos) << l.diagnostics;
    }
}

TEST(BmpRead, MissingFile) {
    tarnix::test::TempFolder temp;
    CQB_BmpInfo info;
    CQB_BmpPlanes planes;
    std::string text;
    EXPECT_EQ(ReadBmpFile(temp.wat("none.bmp"), info, planes, &text), 1);
    EXPECT_EQ(text, "\nBMP_READ - Fatal error!\n  Could not open the input file.\n");
    CQB_ImageBmp image;
    EXPECT_FALSE(image.LoadFile(CQB_FilePath(temp.wat("none.bmp"))));
}

TEST(BmpImage, CopyToCanvasStandsThePictureOnItsHead) {
    BmpFile f;
    f.width = 1;
    f.height = -3;  // rows 1, 2, 3 from the top
    f.data = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
    Loaded l;
    load(f.Build(), l);
    ASSERT_TRUE(l.ok);
    CQB_MemoryCanvas canvas;
    ASSERT_TRUE(canvas.Resize(2, 2, 32));
    ASSERT_TRUE(l.image.CopyToCanvas(canvas, 0, 0));
    win::DIBSECTION ds;
    ASSERT_EQ(win::GetObject(canvas.record->bitmap, sizeof ds, &ds), int(sizeof ds));
    auto at = [&](int y) {
        int row = ds.dsBmih.biHeight < 0 ? y : ds.dsBm.bmHeight - 1 - y;
        return static_cast<std::uint8_t*>(ds.dsBm.bmBits)[row * ds.dsBm.bmWidthBytes];
    };
    // Two rows are copied: image row 0 lands on the last of them.
    EXPECT_EQ(at(1), 1);
    EXPECT_EQ(at(0), 2);
    l.image.FreePixels();
    EXPECT_EQ(l.image.width, 0u);
    EXPECT_EQ(l.image.bits_per_pixel, 0);
}

TEST(BmpWrite, TwentyFourBitFile) {
    tarnix::test::TempFolder temp;
    CQB_FilePath path(temp.wat("out.bmp"));
    // 3 x 2 RGBA: alpha must vanish; rows padded to 12 bytes.
    const Bytes pixels = {10, 20, 30, 1, 40, 50, 60, 2, 70, 80, 90, 3,
                          11, 21, 31, 4, 41, 51, 61, 5, 71, 81, 91, 6};
    ASSERT_TRUE(SaveBmpFile(3, 2, 32, pixels.data(), path));
    Bytes b = read_bmp_file(temp.at("out.bmp"));
    ASSERT_EQ(b.size(), 54u + 2 * 12);
    EXPECT_EQ(get32(b, 2), 0u);
    EXPECT_EQ(get32(b, 10), 54u);
    EXPECT_EQ(get32(b, 14), 40u);
    EXPECT_EQ(b[28], 24);
    // First stored row is the image's bottom row, B, G, R.
    EXPECT_EQ(Bytes(b.begin() + 54, b.begin() + 63), (Bytes{31, 21, 11, 61, 51, 41, 91, 81, 71}));
    EXPECT_EQ(Bytes(b.begin() + 66, b.begin() + 69), (Bytes{30, 20, 10}));

    struct Case {
        std::uint32_t width;
        std::size_t row_bytes;
    } cases[] = {{3, 12}, {4, 12}, {5, 16}, {1, 4}};
    for (const Case& c : cases) {
        Bytes grey(c.width * 2, 200);
        ASSERT_TRUE(SaveBmpFile(c.width, 2, 8, grey.data(), path));
        EXPECT_EQ(read_bmp_file(temp.at("out.bmp")).size(), 54 + 2 * c.row_bytes) << c.width;
        CQB_ImageBmp back;
        ASSERT_TRUE(back.LoadFile(path));
        EXPECT_EQ(rgb(back, int(c.width) - 1, 1), (std::array<int, 3>{200, 200, 200}));
    }
}

TEST(BmpWrite, MonochromeFile) {
    tarnix::test::TempFolder temp;
    CQB_FilePath path(temp.wat("mono.bmp"));
    const std::uint32_t w = 92, h = 2;
    Bytes pixels(w * h * 3, 0);
    auto set = [&](std::uint32_t x, std::uint32_t y, std::array<std::uint8_t, 3> c) {
        std::memcpy(&pixels[(y * w + x) * 3], c.data(), 3);
    };
    set(0, 1, {180, 0, 0});      // white
    set(1, 1, {179, 179, 179});  // black
    set(9, 1, {0, 0, 255});      // white
    set(91, 0, {0, 200, 0});     // white, last bit of the top row
    ASSERT_TRUE(SaveMonochromeBmpFile(w, h, 24, pixels.data(), path));
    Bytes b = read_bmp_file(temp.at("mono.bmp"));
    ASSERT_EQ(b.size(), 62u + 2 * 12);
    EXPECT_EQ(get32(b, 2), 0u);
    EXPECT_EQ(get32(b, 10), 62u);
    EXPECT_EQ(b[28], 1);
    EXPECT_EQ(get32(b, 46), 2u);
    EXPECT_EQ(get32(b, 50), 2u);
    EXPECT_EQ(Bytes(b.begin() + 54, b.begin() + 62), (Bytes{0, 0, 0, 0, 255, 255, 255, 255}));
    // Bottom row first: x 0 white, x 1 black, x 9 white.
    EXPECT_EQ(Bytes(b.begin() + 62, b.begin() + 74),
              (Bytes{0x80, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + 74, b.begin() + 86),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10}));

    // The same bytes in memory; an 8-bit byte above 179 is white.
    Bytes memory;
    ASSERT_TRUE(EncodeImageForFcm(w, h, 24, pixels.data(), memory));
    EXPECT_EQ(memory, b);
    Bytes grey = {180, 179};
    ASSERT_TRUE(EncodeImageForFcm(2, 1, 8, grey.data(), memory));
    EXPECT_EQ(memory.at(62), 0x80);
}

TEST(BmpWrite, FailuresLeaveTheTarget) {
    tarnix::test::TempFolder temp;
    temp.write("keep.bmp", "old");
    CQB_FilePath keep(temp.wat("keep.bmp"));
    Bytes px(12, 1);
    EXPECT_FALSE(SaveBmpFile(2, 2, 16, px.data(), keep));
    EXPECT_FALSE(SaveBmpFile(0, 2, 24, px.data(), keep));
    EXPECT_FALSE(SaveMonochromeBmpFile(2, 2, 24, nullptr, keep));
    EXPECT_FALSE(SaveBmpFile(2, 2, 24, px.data(), CQB_FilePath()));
    EXPECT_FALSE(SaveBmpFile(2, 2, 24, px.data(), CQB_FilePath(temp.wat("no/such/x.bmp"))));
    EXPECT_EQ(temp.read("keep.bmp"), "old");
}

TEST(BmpWrite, PackedBitmapToFile) {
    tarnix::test::TempFolder temp;
    CQB_FilePath path(temp.wat("dib.bmp"));
    Bytes dib(40, 0);
    put32(dib, 0, 40);
    put32(dib, 4, 1);
    put32(dib, 8, 1);
    put16(dib, 12, 1);
    put16(dib, 14, 32);
    put32(dib, 20, 4);
    dib.insert(dib.end(), {5, 6, 7, 8});
    ASSERT_TRUE(SaveImageToFile(dib.data(), dib.size(), path));
    Bytes b = read_bmp_file(temp.at("dib.bmp"));
    ASSERT_EQ(b.size(), 58u);
    EXPECT_EQ(get32(b, 2), 58u);
    EXPECT_EQ(get32(b, 10), 54u);
    CQB_ImageBmp back;
    ASSERT_TRUE(back.LoadFile(path));
    EXPECT_EQ(rgb(back, 0, 0), (std::array<int, 3>{7, 6, 5}));
    // Size field 0: the rows give it; a block shorter than its header says is refused.
    put32(dib, 20, 0);
    ASSERT_TRUE(SaveImageToFile(dib.data(), dib.size(), path));
    EXPECT_EQ(read_bmp_file(temp.at("dib.bmp")).size(), 58u);
    put32(dib, 20, 8);
    EXPECT_FALSE(SaveImageToFile(dib.data(), dib.size(), path));
}

// Our fixtures read by netpbm's bmptopnm must give the same pixels.
TEST(BmpRead, FixturesMatchNetpbm) {
    ASSERT_TOOL("bmptopnm", "netpbm");
    tarnix::test::TempFolder temp;
    const std::string data = std::string(std::getenv("TARNIX_TEST_DATA")) + "/bmp/";
    for (const char* name : {"rgb24_5x3.bmp", "rgb32_3x2.bmp", "pal8_6x2.bmp"}) {
        SCOPED_TRACE(name);
        CQB_ImageBmp image;
        const std::string file = data + name;
        ASSERT_TRUE(image.LoadFile(CQB_FilePath(std::wstring(file.begin(), file.end()))));
        const std::string ppm = temp.at("out.ppm");
        ASSERT_EQ(std::system(("bmptopnm " + file + " > " + ppm + " 2>/dev/null").c_str()), 0);
        Bytes p = read_bmp_file(ppm);
        std::string header =
            "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
        ASSERT_GE(p.size(), header.size());
        ASSERT_EQ(std::string(p.begin(), p.begin() + std::ptrdiff_t(header.size())), header);
        EXPECT_EQ(Bytes(p.begin() + std::ptrdiff_t(header.size()), p.end()),
                  Bytes(image.pixels.get(), image.pixels.get() + image.byte_size));
        EXPECT_GT(image.width, 1u);
    }
}

}  // namespace
