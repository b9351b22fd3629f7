// Drawing context: surface kinds and sizes, text placement, pixels to and from images, copies to
// GDI, gradients, PNG files and thumbnails.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/gdi/gdi.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

std::uint8_t* pixel(CQB_DrawContext& dc, int x, int y) {
    cairo_surface_flush(dc.surface);
    return cairo_image_surface_get_data(dc.surface) +
           y * cairo_image_surface_get_stride(dc.surface) + 4 * x;
}

class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("tarnix-draw-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    CQB_FilePath file(const char* name) const { return CQB_FilePath((path_ / name).wstring()); }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

bool read_png(const CQB_FilePath& path, CQB_Image& image) {
    std::ifstream in(path.GetPathUtf8(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return DecodePngToImage(image, bytes.data(), bytes.size());
}

}  // namespace

TEST(DrawContext, SurfaceSizesAndKinds) {
    CQB_DrawContext dc;
    EXPECT_EQ(dc.bits_per_pixel, 24);
    EXPECT_DOUBLE_EQ(dc.resolution[1], 96.0);
    ASSERT_TRUE(dc.CreateSurface(0, 40000, 1));
    EXPECT_EQ(dc.Width(), 1);
    EXPECT_EQ(dc.Height(), 32767);
    EXPECT_EQ(dc.bits_per_pixel, 32);
    cairo_surface_t* first = dc.surface;
    // Same size: the 32-bit surface stays although kind 5 is recorded.
    ASSERT_TRUE(dc.CreateSurface(1, 32767, 5));
    EXPECT_EQ(dc.surface, first);
    EXPECT_EQ(dc.kind, 5u);
    EXPECT_EQ(dc.bits_per_pixel, 32);

    struct Case {
        std::uint32_t kind;
        bool ok;
        int bits;
        bool has_dc;
        bool has_view;
    };
    const Case cases[] = {
        {1, true, 32, false, false}, {8, true, 32, false, false},  {2, true, 24, true, false},
        {6, true, 24, true, false},  {7, true, 24, true, true},    {5, true, 8, false, false},
        {4, true, 24, false, false}, {9, false, 24, false, false}, {0, false, 24, false, false},
    };
    for (const Case& c : cases) {
        CQB_DrawContext d;
        EXPECT_EQ(d.CreateSurface(5, 4, c.kind), c.ok) << c.kind;
        EXPECT_EQ(d.bits_per_pixel, c.bits) << c.kind;
        EXPECT_EQ(bool(d.GetSurfaceDC()), c.has_dc) << c.kind;
        EXPECT_EQ(d.image_view != nullptr, c.has_view) << c.kind;
        if (!c.ok) {
            EXPECT_EQ(d.surface, nullptr);
            EXPECT_EQ(d.cr, nullptr);
        }
        EXPECT_TRUE(d.Release());
    }
}

TEST(DrawContext, DrawTextRightAlignedEndsAtTheRightOnTheBaseline) {
    CQB_DrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(130, 30, 1));
    dc.Clear(RGB(255, 255, 255));
    CQB_Font font;
    font.SetSize(16);
    dc.SelectFont(font);
    dc.SetColor(RGB(0, 0, 0));
    dc.DrawText(L"Mat", RECT{10, 0, 110, 20}, 2);
    EXPECT_EQ(dc.save_depth, 0);
    int min_x = 1000, max_x = -1, max_y = -1;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 130; ++x) {
            if (pixel(dc, x, y)[0] < 128) {
                min_x = std::min(min_x, x);
                max_x = std::max(max_x, x);
                max_y = std::max(max_y, y);
            }
        }
    }
    EXPECT_LE(max_x, 110);
    EXPECT_GE(max_x, 106);
    EXPECT_GT(min_x, 70);
    EXPECT_LE(max_y, 20);
    EXPECT_GE(max_y, 18);
}

// The ink of a picture: its bounds, or max_x -1 when nothing is dark.
struct Ink {
    int min_x = 100000, min_y = 100000, max_x = -1, max_y = -1;
};
Ink ink_of(CQB_DrawContext& dc) {
    Ink ink;
    for (int y = 0; y < dc.Height(); ++y) {
        for (int x = 0; x < dc.Width(); ++x) {
            if (pixel(dc, x, y)[0] < 128) {
                ink = {std::min(ink.min_x, x), std::min(ink.min_y, y), std::max(ink.max_x, x),
                       std::max(ink.max_y, y)};
            }
        }
    }
    return ink;
}

TEST(DrawContext, LaidOutTextIsCentredOrSitsOnItsBaselineAndFollowsTheTransform) {
    struct Case {
        unsigned placement;
        double scale;
        double left, top, right, bottom;
    };
    for (const Case& c : {Case{CQB_DrawContext::kTextCentred, 1, 20, 10, 180, 50},
                          Case{CQB_DrawContext::kTextCentred, 2, 10, 5, 90, 25},
                          Case{CQB_DrawContext::kTextAtBaseline, 1, 30, 40, 30, 40},
                          Case{CQB_DrawContext::kTextEndAtBaseline, 1, 30, 40, 150, 40}}) {
        CQB_DrawContext dc;
        ASSERT_TRUE(dc.CreateSurface(200, 60, 1));
        dc.Clear(RGB(255, 255, 255));
        dc.SetColor(RGB(0, 0, 0));
        cairo_scale(dc.cr, c.scale, c.scale);
        dc.DrawTextLayout(L"10 mm", c.left, c.top, c.right, c.bottom, 12, c.placement);
        const Ink ink = ink_of(dc);
        ASSERT_GE(ink.max_x, 0) << c.placement;
        if (c.placement == CQB_DrawContext::kTextCentred) {
            // Centred in the box in device pixels, within a pixel or two of rounding.
            EXPECT_NEAR((ink.min_x + ink.max_x) / 2.0, (c.left + c.right) / 2 * c.scale, 3);
            EXPECT_NEAR((ink.min_y + ink.max_y) / 2.0, (c.top + c.bottom) / 2 * c.scale, 4);
            EXPECT_GT(ink.max_x - ink.min_x, 20 * c.scale) << "the size scales too";
        } else {
            if (c.placement == CQB_DrawContext::kTextAtBaseline) {
                EXPECT_GE(ink.min_x, 30);
                EXPECT_LE(ink.min_x, 33);
            } else {
                // Ends at the box's right.
                EXPECT_LE(ink.max_x, 150);
                EXPECT_GE(ink.max_x, 146);
            }
            EXPECT_LE(ink.max_y, 40) << "nothing below the baseline without descenders";
            EXPECT_GE(ink.max_y, 38);
        }
    }
    CQB_DrawContext none;
    none.DrawTextLayout(L"x", 0, 0, 10, 10, 8, CQB_DrawContext::kTextCentred);
}

TEST(DrawContext, PixelsToAndFromImages) {
    CQB_DrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(2, 2, 1));
    std::uint8_t* p = pixel(dc, 1, 0);
    p[0] = 10;
    p[1] = 20;
    p[2] = 30;
    p[3] = 128;
    cairo_surface_mark_dirty(dc.surface);
    std::unique_ptr<CQB_Image> image = dc.ToImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bits_per_pixel, 32);
    EXPECT_DOUBLE_EQ(image->resolution_x, 72);
    const std::uint8_t want[] = {59, 39, 19, 128};
    EXPECT_TRUE(std::equal(want, want + 4, image->pixels.get() + 4));

    CQB_Image copy;
    ASSERT_TRUE(dc.CopyToImage(copy));
    const std::uint8_t premultiplied[] = {30, 20, 10, 128};
    EXPECT_TRUE(std::equal(premultiplied, premultiplied + 4, copy.pixels.get() + 4));

    // 32-bit pixels are premultiplied on the way in; rows flip on request; cut at the edge.
    CQB_Image in;
    in.width = 1;
    in.height = 2;
    in.bits_per_pixel = 32;
    in.byte_size = 8;
    in.pixels.reset(new std::uint8_t[8]{255, 255, 255, 128, 0, 0, 255, 255});
    dc.DrawImage(in, 0, 0, false);
    const std::uint8_t half[] = {128, 128, 128, 128};
    EXPECT_TRUE(std::equal(half, half + 4, pixel(dc, 0, 0)));
    EXPECT_EQ(pixel(dc, 0, 1)[0], 255);  // blue byte of (0, 0, 255)
    dc.DrawImage(in, 0, 0, true);
    EXPECT_EQ(pixel(dc, 0, 0)[0], 255);
    dc.DrawImage(in, 1, 1, false);
    EXPECT_TRUE(std::equal(half, half + 4, pixel(dc, 1, 1)));
    // A buffer smaller than its size says is not read.
    in.byte_size = 4;
    dc.DrawImage(in, 0, 0, false);
    EXPECT_EQ(pixel(dc, 0, 0)[0], 255);

    CQB_Image grey;
    grey.width = 1;
    grey.height = 1;
    grey.bits_per_pixel = 8;
    grey.byte_size = 1;
    grey.pixels.reset(new std::uint8_t[1]{77});
    dc.DrawImage(grey, -3, 0, false);  // wholly left of the surface
    dc.DrawImage(grey, 0, 1, false);
    const std::uint8_t grey_px[] = {77, 77, 77, 255};
    EXPECT_TRUE(std::equal(grey_px, grey_px + 4, pixel(dc, 0, 1)));
}

TEST(DrawContext, ColoursAndGdiText) {
    CQB_DrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(60, 30, 2));
    CQB_Color cyan;
    cyan.model = CQB_Color::kModelCmyk;
    cyan.SetCmyk(1, 0, 0, 0);
    dc.SetColorValue(cyan);
    dc.SetColor(RGB(255, 0, 0));
    EXPECT_DOUBLE_EQ(dc.current_color.red, 1.0);
    EXPECT_DOUBLE_EQ(dc.current_color.cyan, 1.0);
    EXPECT_EQ(dc.current_color.model, CQB_Color::kModelCmyk);
    dc.Clear(RGB(255, 255, 255));
    dc.SetColorValue(cyan);
    dc.SetColor(RGB(255, 0, 0));
    // GDI text packs the colour by its CMYK components: the ink's cyan, not the red.
    dc.font.SetSize(20);
    SelectObject(dc.GetSurfaceDC(), dc.font.font);
    dc.DrawTextGdi(CQB_WString(L"MMM"), 2, 28);
    int cyan_like = 0, red_like = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            std::uint8_t* p = pixel(dc, x, y);
            if (p[0] > 200 && p[2] < 60) {
                ++cyan_like;
            }
            if (p[2] > 200 && p[0] < 60) {
                ++red_like;
            }
        }
    }
    EXPECT_GT(cyan_like, 10);
    EXPECT_EQ(red_like, 0);
}

TEST(DrawContext, GdiCopiesAndDibSection) {
    CQB_DrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(3, 2, 7));
    dc.Clear(RGB(255, 255, 255));
    dc.FillRect(RECT{0, 0, 1, 1}, RGB(255, 0, 0));
    EXPECT_EQ(dc.GetStride(), 12);

    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(target, bm);
    ASSERT_TRUE(dc.BlitToDC(0, 0, target, 1, 1, 3, 2));
    EXPECT_EQ(GetPixel(target, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target, 2, 1), RGB(255, 255, 255));
    ASSERT_TRUE(dc.StretchToDC(RECT{0, 0, 1, 1}, target, RECT{0, 0, 4, 4}));
    EXPECT_EQ(GetPixel(target, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetStretchBltMode(target), HALFTONE);

    // 24-bit bottom-up with padded rows: the surface's top row is the DIB's last row.
    HBITMAP dib = dc.CreateDibSection(target);
    ASSERT_TRUE(dib);
    DIBSECTION ds;
    ASSERT_EQ(GetObject(dib, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
    EXPECT_GT(ds.dsBmih.biHeight, 0);
    auto* bits = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
    const std::uint8_t top_row[] = {0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_TRUE(std::equal(top_row, top_row + 12, bits + 12));
    EXPECT_EQ(bits[0], 255);
    DeleteObject(dib);

    // An image surface has no DC to copy from.
    CQB_DrawContext image_dc;
    image_dc.CreateSurface(2, 2, 1);
    EXPECT_FALSE(image_dc.BlitToDC(0, 0, target, 0, 0, 2, 2));

    SelectObject(target, old);
    DeleteObject(bm);
    DeleteDC(target);
}

TEST(DrawContext, ShapesGradientsAndSurfaceCopies) {
    CQB_DrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(100, 10, 1));
    tarnix::core::DrawGradient g;
    g.start_x = 0;
    g.end_x = 100;
    CQB_Color black, white;
    white.SetRgb(1, 1, 1);
    g.stops = {{0, black, 1}, {1, white, 1}};
    cairo_rectangle(dc.cr, 0, 0, 100, 10);
    dc.FillGradient(g, 1.0, 0);
    EXPECT_EQ(dc.save_depth, 0);
    EXPECT_LT(pixel(dc, 2, 5)[0], 20);
    EXPECT_GT(pixel(dc, 97, 5)[0], 235);
    EXPECT_NEAR(pixel(dc, 50, 5)[0], 128, 4);

    // Flag 2 takes the stops' luminance as alpha: black vanishes, white stays.
    dc.ClearTransparent();
    cairo_rectangle(dc.cr, 0, 0, 100, 10);
    dc.FillGradient(g, 1.0, 2);
    EXPECT_LE(pixel(dc, 0, 5)[3], 2);
    EXPECT_GT(pixel(dc, 99, 5)[3], 240);

    dc.Clear(RGB(0, 0, 255));
    dc.FillRectAlpha(RECT{0, 0, 10, 10}, RGB(255, 0, 0), 0.5);
    EXPECT_NEAR(pixel(dc, 5, 5)[2], 128, 1);
    EXPECT_NEAR(pixel(dc, 5, 5)[0], 127, 1);
    dc.FillRoundRect(RECT{20, 0, 40, 10}, 3, RGB(0, 255, 0));
    EXPECT_EQ(pixel(dc, 30, 5)[1], 255);
    // Every corner is rounded off: its corner pixel is only partly covered.
    for (auto [x, y] : {std::pair{20, 0}, {39, 0}, {39, 9}, {20, 9}}) {
        EXPECT_LT(pixel(dc, x, y)[1], 200) << x << "," << y;
    }

    cairo_rectangle(dc.cr, 50, 0, 10, 10);
    ASSERT_TRUE(dc.Clip(false));
    EXPECT_EQ(dc.save_depth, 1);
    dc.Clear(RGB(255, 255, 255));
    cairo_restore(dc.cr);
    --dc.save_depth;
    EXPECT_EQ(pixel(dc, 55, 5)[0], 255);
    EXPECT_EQ(pixel(dc, 45, 5)[1], 0);

    CQB_DrawContext other;
    ASSERT_TRUE(other.CreateSurface(10, 10, 1));
    other.Clear(RGB(0, 0, 0));
    dc.DrawSurfaceRect(0, 0, 30, 0, 5, 5, other);  // the green round rectangle
    EXPECT_EQ(pixel(other, 2, 2)[1], 255);
    EXPECT_EQ(pixel(other, 7, 7)[1], 0);
    win::POINT from{50, 0};
    dc.DrawOnto(&from, other, nullptr);  // the white clip square
    EXPECT_EQ(pixel(other, 7, 7)[1], 255);
}

TEST(DrawContext, PngFilesAndThumbnails) {
    TempDir dir;
    struct Case {
        int w, h;
        std::uint32_t kind;
        std::uint32_t want_w, want_h;
        int want_bits;
    };
    const Case cases[] = {
        {480, 480, 1, 240, 240, 32}, {240, 480, 1, 240, 480, 32}, {100, 50, 1, 100, 50, 32},
        {960, 120, 1, 240, 30, 32},  {480, 480, 7, 240, 240, 24}, {480, 240, 2, 240, 120, 24},
    };
    for (const Case& c : cases) {
        CQB_DrawContext dc;
        ASSERT_TRUE(dc.CreateSurface(c.w, c.h, c.kind));
        dc.Clear(RGB(200, 40, 40));
        CQB_FilePath path = dir.file("thumb.png");
        ASSERT_TRUE(dc.SavePngResampled(path));
        CQB_Image image;
        ASSERT_TRUE(read_png(path, image));
        EXPECT_EQ(image.width, c.want_w) << c.w;
        EXPECT_EQ(image.height, c.want_h) << c.w;
        EXPECT_EQ(image.bits_per_pixel, c.want_bits) << c.w;
        EXPECT_NEAR(image.pixels[0], 200, 2) << c.w;
        EXPECT_NEAR(image.pixels[1], 40, 2) << c.w;
    }

    // Half-transparent red stays red in a thumbnail, with half its alpha.
    {
        CQB_DrawContext dc;
        ASSERT_TRUE(dc.CreateSurface(480, 480, 1));
        dc.FillRectAlpha(RECT{0, 0, 480, 480}, RGB(255, 0, 0), 0.5);
        CQB_FilePath path = dir.file("half.png");
        ASSERT_TRUE(dc.SavePngResampled(path));
        CQB_Image image;
        ASSERT_TRUE(read_png(path, image));
        const std::uint8_t* p = image.pixels.get() + (120 * 240 + 120) * 4;
        EXPECT_NEAR(p[0], 255, 2);
        EXPECT_NEAR(p[1], 0, 2);
        EXPECT_NEAR(p[3], 128, 2);
    }

    // The PNG holds straight R, G, B, A whatever the surface's byte order.
    CQB_DrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(2, 1, 1));
    dc.FillRect(RECT{0, 0, 1, 1}, RGB(255, 0, 0));
    dc.FillRectAlpha(RECT{1, 0, 2, 1}, RGB(0, 0, 255), 0.5);
    CQB_FilePath path = dir.file("plain.png");
    ASSERT_TRUE(dc.SavePng(path));
    CQB_Image image;
    ASSERT_TRUE(read_png(path, image));
    ASSERT_EQ(image.bits_per_pixel, 32);
    const std::uint8_t want[] = {255, 0, 0, 255};
    EXPECT_TRUE(std::equal(want, want + 4, image.pixels.get()));
    EXPECT_NEAR(image.pixels[6], 255, 1);
    EXPECT_NEAR(image.pixels[7], 128, 1);

    CQB_DrawContext dib;
    ASSERT_TRUE(dib.CreateSurface(3, 1, 7));
    dib.Clear(RGB(10, 20, 30));
    ASSERT_TRUE(dib.SavePng(path));
    ASSERT_TRUE(read_png(path, image));
    EXPECT_EQ(image.bits_per_pixel, 24);
    const std::uint8_t rgb[] = {10, 20, 30};
    EXPECT_TRUE(std::equal(rgb, rgb + 3, image.pixels.get() + 6));

    CQB_DrawContext none;
    ASSERT_TRUE(none.CreateSurface(3, 3, 4));
    EXPECT_FALSE(none.SavePng(path));
    EXPECT_FALSE(none.SavePngResampled(path));
    EXPECT_FALSE(dc.SavePng(dir.file("missing/folder.png")));
}

TEST(ImageServices, PngDecodeRefusesJunk) {
    CQB_Image image;
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(DecodePngToImage(image, junk, sizeof junk));
    EXPECT_FALSE(DecodePngToImage(image, nullptr, 0));
}
