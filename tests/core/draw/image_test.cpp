// The raster image: pixel reads, fitting and resizing, turns, the alpha mask, the palette,
// drawing into canvases with clipping, pasting, blending and the two DIB builders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/draw/image.h"
#include "core/draw/memory_canvas.h"
#include "core/files/file_path.h"
#include "platform/gdi/gdi.h"

namespace {

void fill(CQB_Image& image, int w, int h, int bits, const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(bytes.size(), std::size_t(w) * h * (bits / 8));
    image.width = std::uint32_t(w);
    image.height = std::uint32_t(h);
    image.bits_per_pixel = std::uint16_t(bits);
    image.byte_size = std::uint32_t(bytes.size());
    image.pixels = std::make_unique<std::uint8_t[]>(bytes.size());
    std::memcpy(image.pixels.get(), bytes.data(), bytes.size());
}

std::vector<std::uint8_t> bytes_of(const CQB_Image& image) {
    return {image.pixels.get(), image.pixels.get() + image.byte_size};
}

// A w x h image whose pixel (x, y) has every byte 10 * y + x + 1.
void ramp(CQB_Image& image, int w, int h, int bits) {
    int c = bits / 8;
    std::vector<std::uint8_t> bytes(std::size_t(w) * h * c);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::size_t p = i / c;
        bytes[i] = std::uint8_t(10 * (p / w) + p % w + 1);
    }
    fill(image, w, h, bits, bytes);
}

win::DIBSECTION section_of(win::HGDIOBJ bitmap) {
    win::DIBSECTION ds;
    EXPECT_EQ(win::GetObject(bitmap, sizeof ds, &ds), int(sizeof ds));
    return ds;
}

// B, G, R, fourth byte of a canvas pixel.
std::vector<std::uint8_t> canvas_pixel(const CQB_MemoryCanvas& canvas, int x, int y) {
    win::DIBSECTION ds = section_of(canvas.record->bitmap);
    int row = ds.dsBmih.biHeight < 0 ? y : ds.dsBm.bmHeight - 1 - y;
    auto* p = static_cast<std::uint8_t*>(ds.dsBm.bmBits) + row * ds.dsBm.bmWidthBytes + x * 4;
    return {p, p + 4};
}

// A 32-bit canvas with every pixel B, G, R = 1, 2, 3 and fourth byte 4.
void grey_canvas(CQB_MemoryCanvas& canvas, int w, int h) {
    ASSERT_TRUE(canvas.Resize(w, h, 32));
    win::DIBSECTION ds = section_of(canvas.record->bitmap);
    auto* bits = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
    for (int i = 0; i < ds.dsBm.bmWidthBytes * ds.dsBm.bmHeight; i += 4) {
        bits[i] = 1;
        bits[i + 1] = 2;
        bits[i + 2] = 3;
        bits[i + 3] = 4;
    }
}

const std::vector<std::uint8_t> untouched = {1, 2, 3, 4};

}  // namespace

TEST(Image, NewImageIsEmpty) {
    CQB_Image image;
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.height, 0u);
    EXPECT_EQ(image.bits_per_pixel, 0);
    EXPECT_EQ(image.byte_size, 0u);
    EXPECT_FALSE(image.pixels);
    EXPECT_FALSE(image.palette);
    EXPECT_FALSE(image.IsTransparent());
    EXPECT_DOUBLE_EQ(image.resolution_x, 72);
    EXPECT_DOUBLE_EQ(image.resolution_y, 72);
    image.SetTransparent(3);
    EXPECT_TRUE(image.IsTransparent());
    EXPECT_FALSE(image.LoadFile(CQB_FilePath()));
}

TEST(Image, FreePixelsKeepsTheSizeForTheNextBuffer) {
    CQB_Image image;
    ramp(image, 3, 2, 24);
    image.palette = std::make_unique<CQB_Palette>();
    image.extra_data.push_back({1, 2});
    image.FreePixels();
    EXPECT_FALSE(image.pixels);
    EXPECT_FALSE(image.palette);
    EXPECT_TRUE(image.extra_data.empty());
    EXPECT_EQ(image.byte_size, 0u);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.bits_per_pixel, 24);
    // Without a buffer nothing reads the stale size.
    std::uint32_t colour = 7;
    EXPECT_FALSE(image.GetPixel(0, 0, colour));
    EXPECT_FALSE(image.Rotate(90));
}

TEST(Image, GetPixel) {
    CQB_Image rgb;
    fill(rgb, 2, 1, 24, {1, 2, 3, 4, 5, 6});
    CQB_Image rgba;
    fill(rgba, 1, 1, 32, {10, 20, 30, 40});
    CQB_Image grey;
    fill(grey, 2, 1, 8, {9, 200});
    CQB_Image indexed;
    fill(indexed, 3, 1, 8, {1, 0, 5});
    indexed.palette = std::make_unique<CQB_Palette>();
    const std::uint8_t entries[] = {7, 8, 9, 99, 70, 80, 90, 99};
    AssignPaletteFromArray(*indexed.palette, entries, 2);
    AddPaletteColor(*indexed.palette, 1, 1, 1);
    indexed.palette->push_back(nullptr);
    indexed.palette->push_back(nullptr);
    indexed.palette->push_back(nullptr);  // entry 5 missing
    CQB_Image reduced;  // a 24-bit picture keeping the palette it was reduced to
    fill(reduced, 2, 1, 24, {1, 2, 3, 4, 5, 6});
    reduced.palette = std::make_unique<CQB_Palette>();
    AddPaletteColor(*reduced.palette, 70, 80, 90);

    struct Case {
        const char* what;
        const CQB_Image& image;
        int x, y;
        bool ok;
        std::uint32_t colour;  // 0xDEAD: left as it was
    };
    const Case cases[] = {
        {"24-bit", rgb, 1, 0, true, 4 + 5 * 256 + 6 * 65536},
        {"32-bit ignores alpha", rgba, 0, 0, true, 10 + 20 * 256 + 30 * 65536},
        {"grey without a palette", grey, 1, 0, true, 200 * (1 + 256 + 65536)},
        {"palette entry 1", indexed, 0, 0, true, 70 + 80 * 256 + 90 * 65536},
        {"palette entry 0", indexed, 1, 0, true, 7 + 8 * 256 + 9 * 65536},
        {"missing palette entry", indexed, 2, 0, false, 0},
        {"24-bit with a palette", reduced, 1, 0, true, 4 + 5 * 256 + 6 * 65536},
        {"x = width", rgb, 2, 0, false, 0xDEAD},
        {"x = -1", rgb, -1, 0, false, 0xDEAD},
        {"y = height", rgb, 0, 1, false, 0xDEAD},
        {"y = -1", rgb, 0, -1, false, 0xDEAD},
    };
    for (const Case& c : cases) {
        std::uint32_t colour = 0xDEAD;
        EXPECT_EQ(c.image.GetPixel(c.x, c.y, colour), c.ok) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
    }
    CQB_Image past;
    fill(past, 1, 1, 8, {3});
    past.palette = std::make_unique<CQB_Palette>();
    AddPaletteColor(*past.palette, 1, 2, 3);
    std::uint32_t colour = 0xDEAD;
    EXPECT_FALSE(past.GetPixel(0, 0, colour));
    EXPECT_EQ(colour, 0u);
}

TEST(Image, PaletteHelpers) {
    CQB_Palette palette;
    AddPaletteColor(palette, 5, 5, 5);
    const std::uint8_t entries[] = {1, 2, 3, 4, 5, 6, 7, 8};
    AssignPaletteFromArray(palette, entries, 2);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(*palette[1], (CQB_PaletteEntry{5, 6, 7, 0}));
    std::vector<std::uint8_t> many(300 * 4, 9);
    AssignPaletteFromArray(palette, many.data(), 300);
    EXPECT_EQ(palette.size(), 256u);  // an 8-bit index reaches no further
    CQB_Image image;
    image.SetPalette(std::make_unique<CQB_Palette>());
    ASSERT_TRUE(image.palette);
    EXPECT_TRUE(image.palette->empty());
}

TEST(Image, CopyPixelsFrom) {
    CQB_Image source;
    ramp(source, 2, 2, 32);
    source.resolution_x = 300;
    source.resolution_y = 150;
    source.palette = std::make_unique<CQB_Palette>();
    CQB_Image copy;
    fill(copy, 1, 1, 8, {0});
    ASSERT_TRUE(copy.CopyPixelsFrom(source));
    EXPECT_EQ(copy.width, 2u);
    EXPECT_EQ(copy.height, 2u);
    EXPECT_EQ(copy.bits_per_pixel, 32);
    EXPECT_DOUBLE_EQ(copy.resolution_x, 300);
    EXPECT_DOUBLE_EQ(copy.resolution_y, 150);
    EXPECT_EQ(bytes_of(copy), bytes_of(source));
    EXPECT_NE(copy.pixels.get(), source.pixels.get());
    EXPECT_FALSE(copy.palette);
    // A buffer shorter than its size says is refused and the copy stays.
    source.byte_size = 8;
    EXPECT_FALSE(copy.CopyPixelsFrom(source));
    EXPECT_EQ(copy.width, 2u);
}

TEST(Image, FittingAndResizing) {
    struct Case {
        const char* what;
        int w, h;  // image
        int tw, th;
        bool keep;
        bool ok;
        std::uint32_t want_w, want_h;
    };
    const Case cases[] = {
        {"fitted wider than tall", 100, 50, 100, 80, true, true, 100, 50},
        {"fitted into a square", 100, 50, 50, 50, true, true, 50, 25},
        {"fitted by height", 100, 50, 100, 20, true, true, 40, 20},
        {"fitted tall", 50, 100, 80, 80, true, true, 40, 80},
        {"fitted truncates", 3, 7, 10, 10, true, true, 4, 10},
        {"fitted to less than a pixel keeps one", 1000, 1, 10, 10, true, true, 10, 1},
        {"exact size", 100, 50, 30, 70, false, true, 30, 70},
        {"current size", 100, 50, 100, 50, false, true, 100, 50},
        {"40000 x 10", 100, 50, 40000, 10, false, false, 100, 50},
        {"40000 x 10 fitted", 100, 50, 40000, 10, true, true, 20, 10},
        {"over 2^28 pixels", 100, 50, 20000, 20000, false, false, 100, 50},
        {"zero width", 100, 50, 0, 10, false, false, 100, 50},
        {"negative size fitted", 100, 50, -4, 10, true, false, 100, 50},
    };
    for (const Case& c : cases) {
        CQB_Image image;
        ramp(image, c.w, c.h, 24);
        image.resolution_x = 200;
        const std::uint8_t* before = image.pixels.get();
        EXPECT_EQ(image.Resize(c.tw, c.th, c.keep), c.ok) << c.what;
        EXPECT_EQ(image.width, c.want_w) << c.what;
        EXPECT_EQ(image.height, c.want_h) << c.what;
        EXPECT_EQ(image.byte_size, c.want_w * c.want_h * 3) << c.what;
        EXPECT_EQ(image.bits_per_pixel, 24) << c.what;
        EXPECT_DOUBLE_EQ(image.resolution_x, 200) << c.what;
        if (c.want_w == std::uint32_t(c.w) && c.want_h == std::uint32_t(c.h)) {
            EXPECT_EQ(image.pixels.get(), before) << c.what;
        }
        if (!c.keep) {
            continue;
        }
        CQB_Image source;
        ramp(source, c.w, c.h, 24);
        CQB_Image destination;
        fill(destination, 1, 1, 8, {42});
        destination.resolution_y = 10;
        bool written = c.ok && (c.want_w != std::uint32_t(c.w) || c.want_h != std::uint32_t(c.h));
        EXPECT_EQ(source.ResampleTo(destination, c.tw, c.th), c.ok) << c.what;
        EXPECT_EQ(destination.width, written ? c.want_w : 1u) << c.what;
        EXPECT_EQ(destination.height, written ? c.want_h : 1u) << c.what;
        EXPECT_EQ(destination.bits_per_pixel, written ? 24 : 8) << c.what;
        EXPECT_EQ(destination.byte_size, written ? c.want_w * c.want_h * 3 : 1u) << c.what;
        EXPECT_DOUBLE_EQ(destination.resolution_y, 10) << c.what;
    }
    // An image without pixels is left alone.
    CQB_Image empty;
    EXPECT_TRUE(empty.Resize(10, 10, false));
    EXPECT_EQ(empty.width, 0u);
    EXPECT_FALSE(empty.pixels);
}

TEST(Image, ResizeKeepsThePalette) {
    CQB_Image image;
    ramp(image, 4, 4, 8);
    image.palette = std::make_unique<CQB_Palette>();
    ASSERT_TRUE(image.Resize(2, 2, false));
    EXPECT_TRUE(image.palette);
    EXPECT_EQ(image.byte_size, 4u);
}

TEST(Image, FlipsMirrorsAndTurns) {
    // 3 x 2 at 8 bits: 1 2 3 / 11 12 13.
    struct Case {
        const char* what;
        int op;  // 0 flip, 1 mirror, else the angle of a turn
        bool ok;
        std::uint32_t w, h;
        std::vector<std::uint8_t> want;
    };
    const Case cases[] = {
        {"flip", 0, true, 3, 2, {11, 12, 13, 1, 2, 3}},
        {"mirror", 1, true, 3, 2, {3, 2, 1, 13, 12, 11}},
        {"90", 90, true, 2, 3, {11, 1, 12, 2, 13, 3}},
        {"-270", -270, true, 2, 3, {11, 1, 12, 2, 13, 3}},
        {"180", 180, true, 3, 2, {13, 12, 11, 3, 2, 1}},
        {"-180", -180, true, 3, 2, {13, 12, 11, 3, 2, 1}},
        {"270", 270, true, 2, 3, {3, 13, 2, 12, 1, 11}},
        {"-90", -90, true, 2, 3, {3, 13, 2, 12, 1, 11}},
        {"360", 360, true, 3, 2, {1, 2, 3, 11, 12, 13}},
        {"45", 45, false, 3, 2, {1, 2, 3, 11, 12, 13}},
        {"-100", -100, false, 3, 2, {1, 2, 3, 11, 12, 13}},
    };
    for (int bits : {8, 24, 32}) {
        int c = bits / 8;
        for (const Case& k : cases) {
            CQB_Image image;
            ramp(image, 3, 2, bits);
            bool ok = k.op == 0   ? image.FlipVertical()
                      : k.op == 1 ? image.MirrorHorizontal()
                                  : image.Rotate(k.op);
            EXPECT_EQ(ok, k.ok) << k.what << " " << bits;
            EXPECT_EQ(image.width, k.w) << k.what << " " << bits;
            EXPECT_EQ(image.height, k.h) << k.what << " " << bits;
            std::vector<std::uint8_t> want;
            for (std::uint8_t v : k.want) {
                want.insert(want.end(), std::size_t(c), v);  // all bytes of a pixel move together
            }
            EXPECT_EQ(bytes_of(image), want) << k.what << " " << bits;
        }
    }
    // The quarter turn of 3 x 2: its top-right pixel is the source's top-left.
    CQB_Image image;
    fill(image, 3, 2, 24, {9, 8, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(image.Rotate(90));
    std::uint32_t colour = 0;
    ASSERT_TRUE(image.GetPixel(1, 0, colour));
    EXPECT_EQ(colour, 9u + 8 * 256 + 7 * 65536);
}

TEST(Image, AlphaMask) {
    CQB_Image rgba;
    fill(rgba, 3, 1, 32, {1, 2, 3, 0, 1, 2, 3, 200, 1, 2, 3, 100});
    CQB_Image rgb;
    fill(rgb, 3, 1, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    CQB_Image grey;
    fill(grey, 3, 1, 8, {0, 200, 100});
    struct Case {
        const char* what;
        const CQB_Image& source;
        int depth;
        std::vector<std::uint8_t> want;
    };
    const Case cases[] = {
        {"8-bit mask", rgba, 8, {255, 55, 255}},
        {"24-bit mask", rgba, 24, {255, 255, 255, 55, 55, 55, 255, 255, 255}},
        {"32-bit mask", rgba, 32, {255, 255, 255, 255, 55, 55, 55, 55, 255, 255, 255, 255}},
        {"24-bit source", rgb, 8, {0, 0, 0}},
        {"24-bit source, 32-bit mask", rgb, 32, std::vector<std::uint8_t>(12, 0)},
        {"8-bit source: the byte is the alpha", grey, 8, {255, 55, 255}},
    };
    for (const Case& c : cases) {
        CQB_Image mask;
        fill(mask, 1, 1, 24, {1, 2, 3});
        mask.palette = std::make_unique<CQB_Palette>();
        ASSERT_TRUE(c.source.MakeAlphaMask(c.depth, mask, 127)) << c.what;
        EXPECT_EQ(mask.width, 3u) << c.what;
        EXPECT_EQ(mask.height, 1u) << c.what;
        EXPECT_EQ(mask.bits_per_pixel, c.depth) << c.what;
        EXPECT_EQ(bytes_of(mask), c.want) << c.what;
        EXPECT_FALSE(mask.palette) << c.what;
    }
    CQB_Image mask;
    EXPECT_FALSE(rgba.MakeAlphaMask(16, mask, 127));
    EXPECT_FALSE(mask.pixels);
    // The source may be its own destination.
    ASSERT_TRUE(rgba.MakeAlphaMask(8, rgba, 127));
    EXPECT_EQ(bytes_of(rgba), (std::vector<std::uint8_t>{255, 55, 255}));
}

TEST(Image, DrawToBitmapBlendsByAlpha) {
    CQB_MemoryCanvas canvas;
    grey_canvas(canvas, 4, 1);
    CQB_Image image;
    fill(image, 4, 1, 32, {200, 100, 50, 0, 200, 100, 50, 255, 200, 100, 50, 128, 9, 9, 9, 1});
    ASSERT_TRUE(image.DrawToBitmap(canvas, 0, 0));
    EXPECT_EQ(canvas_pixel(canvas, 0, 0), untouched);
    EXPECT_EQ(canvas_pixel(canvas, 1, 0), (std::vector<std::uint8_t>{50, 100, 200, 255}));
    // (source * a + canvas * (255 - a)) / 255, truncated.
    EXPECT_EQ(canvas_pixel(canvas, 2, 0),
              (std::vector<std::uint8_t>{(50 * 128 + 1 * 127) / 255, (100 * 128 + 2 * 127) / 255,
                                         (200 * 128 + 3 * 127) / 255, 255}));
    EXPECT_EQ(canvas_pixel(canvas, 3, 0), (std::vector<std::uint8_t>{1, 2, 3, 255}));

    CQB_Image rgb;
    fill(rgb, 1, 1, 24, {10, 20, 30});
    ASSERT_TRUE(rgb.DrawToBitmap(canvas, 0, 0));
    EXPECT_EQ(canvas_pixel(canvas, 0, 0), (std::vector<std::uint8_t>{30, 20, 10, 4}));
    CQB_Image grey;
    fill(grey, 1, 1, 8, {77});
    ASSERT_TRUE(grey.DrawToBitmap(canvas, 1, 0));
    EXPECT_EQ(canvas_pixel(canvas, 1, 0), (std::vector<std::uint8_t>{77, 77, 77, 255}));

    CQB_MemoryCanvas none;
    EXPECT_FALSE(rgb.DrawToBitmap(none, 0, 0));
    CQB_Image empty;
    EXPECT_FALSE(empty.DrawToBitmap(canvas, 0, 0));
}

TEST(Image, CanvasWritesAreClipped) {
    const int bw = 5, bh = 30;
    // A 3 x 20 opaque image whose row j is colour (j + 1, 0, 0).
    CQB_Image image;
    std::vector<std::uint8_t> bytes;
    for (int j = 0; j < 20; ++j) {
        for (int i = 0; i < 3; ++i) {
            bytes.insert(bytes.end(), {std::uint8_t(j + 1), 0, 0, 255});
        }
    }
    fill(image, 3, 20, 32, bytes);
    struct Case {
        const char* what;
        int x, y;
        int first_row, rows;  // canvas rows written
        int first_col, cols;
        int image_row;  // the image row on the first written canvas row
    };
    const Case cases[] = {
        {"y = BH - 10: ten rows", 0, bh - 10, bh - 10, 10, 0, 3, 0},
        {"y = -5", 1, -5, 0, 15, 1, 3, 5},
        {"x = -2", -2, 0, 0, 20, 0, 1, 0},
        {"past the right edge", bw - 1, 0, 0, 20, bw - 1, 1, 0},
        {"wholly below", 0, bh, 0, 0, 0, 0, 0},
        {"wholly left", -3, 0, 0, 0, 0, 0, 0},
        {"far away", -2000000000, 2000000000, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool blend : {true, false}) {
            CQB_MemoryCanvas canvas;
            grey_canvas(canvas, bw, bh);
            ASSERT_TRUE(blend ? image.DrawToBitmap(canvas, c.x, c.y)
                              : image.DrawToCanvas(canvas, c.x, c.y));
            for (int y = 0; y < bh; ++y) {
                for (int x = 0; x < bw; ++x) {
                    bool inside = y >= c.first_row && y < c.first_row + c.rows &&
                                  x >= c.first_col && x < c.first_col + c.cols;
                    std::uint8_t red = std::uint8_t(c.image_row + y - c.first_row + 1);
                    std::vector<std::uint8_t> want =
                        inside ? std::vector<std::uint8_t>{0, 0, red, std::uint8_t(blend ? 255 : 4)}
                               : untouched;
                    ASSERT_EQ(canvas_pixel(canvas, x, y), want)
                        << c.what << (blend ? " drawn" : " copied") << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Image, CopyToCanvasStartsAtTheCorner) {
    CQB_Image image;
    fill(image, 3, 2, 24, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6});
    struct Case {
        const char* what;
        int x, y;
        int cols, rows;
    };
    const Case cases[] = {
        {"at the corner", 0, 0, 3, 2},
        {"x and y only shorten", 2, 3, 2, 1},
        {"nothing left", 4, 0, 0, 0},
        {"negative positions copy all that fits", -5, -5, 3, 2},
    };
    for (const Case& c : cases) {
        CQB_MemoryCanvas canvas;
        grey_canvas(canvas, 4, 4);
        ASSERT_TRUE(image.CopyToCanvas(canvas, c.x, c.y)) << c.what;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                std::uint8_t v = std::uint8_t(y * 3 + x + 1);
                std::vector<std::uint8_t> want =
                    x < c.cols && y < c.rows ? std::vector<std::uint8_t>{v, v, v, 4} : untouched;
                EXPECT_EQ(canvas_pixel(canvas, x, y), want) << c.what << " " << x << "," << y;
            }
        }
    }
}

TEST(Image, PasteInto) {
    CQB_Image source;
    fill(source, 2, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    struct Case {
        const char* what;
        int x, y;
        int dest_bits;
        std::vector<std::uint8_t> want;  // a 3 x 2 destination of zeros
    };
    const Case cases[] = {
        {"24-bit at (1, 0)", 1, 0, 24, {0, 0, 0, 1, 2, 3, 5, 6, 7, 0, 0, 0, 9, 10, 11, 13, 14, 15}},
        {"clipped at (2, 1)", 2, 1, 24, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}},
        {"clipped at (-1, -1)",
         -1,
         -1,
         24,
         {13, 14, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"32-bit keeps alpha", 0, 1, 32, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CQB_Image destination;
        fill(destination, 3, 2, c.dest_bits, std::vector<std::uint8_t>(6 * (c.dest_bits / 8), 0));
        ASSERT_TRUE(source.PasteInto(destination, c.x, c.y)) << c.what;
        EXPECT_EQ(bytes_of(destination), c.want) << c.what;
    }
    CQB_Image rgb;
    fill(rgb, 1, 1, 24, {1, 2, 3});
    CQB_Image rgba;
    fill(rgba, 1, 1, 32, {0, 0, 0, 9});
    ASSERT_TRUE(rgb.PasteInto(rgba, 0, 0));
    EXPECT_EQ(bytes_of(rgba), (std::vector<std::uint8_t>{1, 2, 3, 9}));
    CQB_Image grey;
    fill(grey, 1, 1, 8, {0});
    EXPECT_FALSE(rgb.PasteInto(grey, 0, 0));
    EXPECT_FALSE(rgb.PasteInto(rgb, 0, 0));
}

TEST(Image, BlendFrom) {
    struct Case {
        const char* what;
        win::RECT rect;
        double opacity;
        std::vector<std::uint8_t> want;  // a 3 x 1 24-bit image of 100s
    };
    // The source is 1 x 1 (200, 0, 255, alpha 128).
    const Case cases[] = {
        {"half alpha",
         {1, 0, 2, 1},
         1.0,
         {100, 100, 100, (200 * 128 + 100 * 127) / 255, (100 * 127) / 255,
          (255 * 128 + 100 * 127) / 255, 100, 100, 100}},
        {"resampled to the rectangle",
         {1, 0, 3, 1},
         1.0,
         {100, 100, 100, 150, 49, 177, 150, 49, 177}},
        {"clipped on the left", {-1, 0, 1, 1}, 1.0, {150, 49, 177, 100, 100, 100, 100, 100, 100}},
        {"opacity halves alpha",
         {0, 0, 1, 1},
         0.5,
         {(200 * 64 + 100 * 191) / 255, (100 * 191) / 255, (255 * 64 + 100 * 191) / 255, 100, 100,
          100, 100, 100, 100}},
        {"opacity past 1 is 1", {0, 0, 1, 1}, 7.0, {150, 49, 177, 100, 100, 100, 100, 100, 100}},
        {"opacity 0", {0, 0, 1, 1}, 0.0, std::vector<std::uint8_t>(9, 100)},
        {"below the image", {0, 5, 1, 6}, 1.0, std::vector<std::uint8_t>(9, 100)},
    };
    CQB_Image source;
    fill(source, 1, 1, 32, {200, 0, 255, 128});
    for (const Case& c : cases) {
        CQB_Image image;
        fill(image, 3, 1, 24, std::vector<std::uint8_t>(9, 100));
        ASSERT_TRUE(image.BlendFrom(source, c.rect, c.opacity)) << c.what;
        EXPECT_EQ(bytes_of(image), c.want) << c.what;
    }
    // An opaque 24-bit source replaces; this image's alpha stays.
    CQB_Image rgba;
    fill(rgba, 1, 1, 32, {0, 0, 0, 7});
    CQB_Image rgb;
    fill(rgb, 1, 1, 24, {1, 2, 3});
    ASSERT_TRUE(rgba.BlendFrom(rgb, win::RECT{0, 0, 1, 1}, 1.0));
    EXPECT_EQ(bytes_of(rgba), (std::vector<std::uint8_t>{1, 2, 3, 7}));
    EXPECT_FALSE(rgba.BlendFrom(rgb, win::RECT{0, 0, 0, 1}, 1.0));
    EXPECT_FALSE(rgba.BlendFrom(rgb, win::RECT{0, 0, 40000, 1}, 1.0));
}

TEST(Image, DibSections) {
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    CQB_Image image;
    fill(image, 2, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    win::HBITMAP bitmap = image.CreateDibSection(dc);
    ASSERT_TRUE(bitmap);
    win::DIBSECTION ds = section_of(bitmap);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(ds.dsBmih.biHeight, 2);  // bottom-up
    const auto* bits = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
    // Image row i lands in memory row i as B, G, R, A.
    EXPECT_EQ(std::vector<std::uint8_t>(bits, bits + 16),
              (std::vector<std::uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));
    win::DeleteObject(bitmap);
    CQB_Image rgb;
    fill(rgb, 10, 1, 24, std::vector<std::uint8_t>(30, 0));
    EXPECT_FALSE(rgb.CreateDibSection(dc));

    // 10 pixels into 15: columns 2 to 11 hold the image, the rest is white.
    for (int i = 0; i < 10; ++i) {
        rgb.pixels[i * 3] = std::uint8_t(i + 1);
    }
    bitmap = rgb.CreateDibSectionSized(dc, 15, 2);
    ASSERT_TRUE(bitmap);
    ds = section_of(bitmap);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(ds.dsBmih.biHeight, -2);  // top-down
    EXPECT_EQ(ds.dsBm.bmWidthBytes, ((15 * 24 - 1) / 32) * 4 + 4);
    bits = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
    for (int x = 0; x < 15; ++x) {
        const std::uint8_t* p = bits + x * 3;
        bool inside = x >= 2 && x < 12;
        std::vector<std::uint8_t> want = inside
                                             ? std::vector<std::uint8_t>{0, 0, std::uint8_t(x - 1)}
                                             : std::vector<std::uint8_t>{255, 255, 255};
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), want) << x;
        const std::uint8_t* below = p + ds.dsBm.bmWidthBytes;
        EXPECT_EQ(std::vector<std::uint8_t>(below, below + 3),
                  (std::vector<std::uint8_t>{255, 255, 255}));
    }
    win::DeleteObject(bitmap);

    // Wider than the section: centred and clipped on both sides.
    bitmap = rgb.CreateDibSectionSized(dc, 4, 1);
    ASSERT_TRUE(bitmap);
    ds = section_of(bitmap);
    bits = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(bits[x * 3 + 2], x + 4) << x;  // start (4 - 10) / 2 = -3
    }
    win::DeleteObject(bitmap);
    EXPECT_FALSE(rgb.CreateDibSectionSized(dc, 0, 5));
    EXPECT_FALSE(rgb.CreateDibSectionSized(dc, 40000, 10));
    win::DeleteDC(dc);
}
