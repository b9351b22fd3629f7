// The JPEG and PNG importers: resolution sources, transparency, CMYK colours and orientation.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "imaging/import/media_importer.h"
#include "tests/imaging/import/import_paths.h"
#include "tests/support/temp_folder.h"

// After the project's headers, whose Win32 names jpeglib's macros would clash with.
#include <jpeglib.h>

namespace {

using tarnix::test::path_in;
using tarnix::test::TempFolder;
using Bytes = std::vector<std::uint8_t>;

struct PngLayout {
    int width = 2;
    int height = 1;
    int colour_type = PNG_COLOR_TYPE_RGB;
    Bytes pixels;  // packed rows of 3 or 4 bytes a pixel
    bool phys = false;
    png_uint_32 phys_x = 0, phys_y = 0;
    int phys_unit = PNG_RESOLUTION_METER;
    bool bkgd = false;
    png_uint_16 bkgd_rgb[3] = {0, 0, 0};
};

void write_layout_png(const TempFolder& temp, const std::string& name, const PngLayout& layout) {
    std::FILE* file = std::fopen(temp.at(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(layout.width), png_uint_32(layout.height), 8,
                 layout.colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (layout.phys) {
        png_set_pHYs(png, info, layout.phys_x, layout.phys_y, layout.phys_unit);
    }
    if (layout.bkgd) {
        png_color_16 background{};
        background.red = layout.bkgd_rgb[0];
        background.green = layout.bkgd_rgb[1];
        background.blue = layout.bkgd_rgb[2];
        png_set_bKGD(png, info, &background);
    }
    png_write_info(png, info);
    const std::size_t row = layout.pixels.size() / std::size_t(layout.height);
    for (int y = 0; y < layout.height; ++y) {
        png_write_row(png, layout.pixels.data() + row * std::size_t(y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// A little-endian EXIF block (with its "Exif\0\0" header) holding the orientation when not 0
// and the resolution rationals whose numerators are not 0.
Bytes exif_block(int orientation, std::uint32_t xn, std::uint32_t xd, std::uint32_t yn,
                 std::uint32_t yd) {
    Bytes s = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&s](unsigned v) {
        s.push_back(std::uint8_t(v));
        s.push_back(std::uint8_t(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const int count = (orientation ? 1 : 0) + (xn ? 1 : 0) + (yn ? 1 : 0);
    const std::uint32_t data_at = 8 + 2 + 12 * std::uint32_t(count) + 4;
    std::uint32_t next = data_at;
    put16(unsigned(count));
    if (xn) {
        put16(282), put16(5), put32(1), put32(next);
        next += 8;
    }
    if (yn) {
        put16(283), put16(5), put32(1), put32(next);
        next += 8;
    }
    if (orientation) {
        put16(274), put16(3), put32(1), put16(unsigned(orientation)), put16(0);
    }
    put32(0);
    if (xn) {
        put32(xn), put32(xd);
    }
    if (yn) {
        put32(yn), put32(yd);
    }
    return s;
}

struct ImporterJpegLayout {
    int width = 16;
    int height = 8;
    bool cmyk = false;
    Bytes pixels;  // 3 or 4 bytes a pixel; empty: mid grey
    bool jfif = true;
    int density_unit = 0;
    int density_x = 1, density_y = 1;
    Bytes exif;
};

void write_jpeg(const TempFolder& temp, const std::string& name, const ImporterJpegLayout& layout) {
    std::FILE* file = std::fopen(temp.at(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    const int channels = layout.cmyk ? 4 : 3;
    cinfo.image_width = JDIMENSION(layout.width);
    cinfo.image_height = JDIMENSION(layout.height);
    cinfo.input_components = channels;
    cinfo.in_color_space = layout.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    cinfo.write_JFIF_header = layout.jfif && !layout.cmyk;
    cinfo.density_unit = UINT8(layout.density_unit);
    cinfo.X_density = UINT16(layout.density_x);
    cinfo.Y_density = UINT16(layout.density_y);
    jpeg_start_compress(&cinfo, TRUE);
    if (!layout.exif.empty()) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, layout.exif.data(), unsigned(layout.exif.size()));
    }
    Bytes pixels = layout.pixels;
    if (pixels.empty()) {
        pixels.assign(std::size_t(layout.width) * layout.height * channels, 128);
    }
    for (int y = 0; y < layout.height; ++y) {
        JSAMPROW row = pixels.data() + std::size_t(y) * layout.width * channels;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

TEST(MediaImporterPng, TransparencyAndBackgroundKey) {
    TempFolder temp;
    PngLayout rgba;
    rgba.colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.pixels = {255, 0, 0, 0, 10, 20, 30, 128};
    write_layout_png(temp, "rgba.png", rgba);
    PngLayout keyed;
    keyed.width = 3;
    keyed.pixels = {255, 255, 255, 1, 2, 3, 255, 255, 254};
    keyed.bkgd = true;
    keyed.bkgd_rgb[0] = keyed.bkgd_rgb[1] = keyed.bkgd_rgb[2] = 255;
    write_layout_png(temp, "keyed.png", keyed);
    PngLayout plain;
    plain.pixels = {1, 2, 3, 4, 5, 6};
    write_layout_png(temp, "plain.png", plain);

    struct Case {
        const char* name;
        int bits;
        bool transparent;
        Bytes pixels;
    } cases[] = {
        {"rgba.png", 32, true, {255, 255, 255, 0, 10, 20, 30, 128}},
        {"keyed.png", 32, true, {255, 255, 255, 0, 1, 2, 3, 255, 255, 255, 254, 255}},
        {"plain.png", 24, false, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_MediaImporterPng png;
        ASSERT_TRUE(png.Load(path_in(temp, c.name)));
        EXPECT_EQ(png.GetBitsPerPixel(), c.bits);
        EXPECT_EQ(png.HasTransparencyMask(), c.transparent);
        EXPECT_EQ(Bytes(png.GetPixels(), png.GetPixels() + c.pixels.size()), c.pixels);
        CQB_MediaImporterInfo info;
        ASSERT_TRUE(png.GetInfo(info));
        EXPECT_EQ(info.kind_name, u"PNG");
        EXPECT_EQ(info.bits_per_pixel, c.bits);
        CQB_Image image;
        image.SetTransparent(c.transparent ? 0 : 1);
        ASSERT_TRUE(png.CopyToImage(0, image, nullptr, 32));
        EXPECT_EQ(image.IsTransparent(), c.transparent);
    }
}

TEST(MediaImporterPng, ResolutionFromPhys) {
    TempFolder temp;
    struct Case {
        png_uint_32 x, y;
        int unit;
        int dpi_x, dpi_y;
    } cases[] = {
        {2835, 2835, PNG_RESOLUTION_METER, 72, 72},
        {11811, 11811, PNG_RESOLUTION_METER, 300, 300},
        {1, 1, PNG_RESOLUTION_UNKNOWN, 1, 1},
        {11811, 2835, PNG_RESOLUTION_METER, 300, 72},
    };
    for (const Case& c : cases) {
        PngLayout layout;
        layout.pixels = {1, 2, 3, 4, 5, 6};
        layout.phys = true;
        layout.phys_x = c.x;
        layout.phys_y = c.y;
        layout.phys_unit = c.unit;
        write_layout_png(temp, "phys.png", layout);
        CQB_MediaImporterPng png;
        ASSERT_TRUE(png.Load(path_in(temp, "phys.png")));
        int x = 0, y = 0;
        EXPECT_TRUE(png.GetResolution(x, y));
        EXPECT_EQ(x, c.dpi_x) << c.x;
        EXPECT_EQ(y, c.dpi_y) << c.y;
    }
}

TEST(MediaImporterPng, RefusesShortAndBrokenFiles) {
    TempFolder temp;
    temp.write("five.png", std::string("\x89PNG\r", 5));
    temp.write("sig_only.png", std::string("\x89PNG\r\n\x1a\n", 8));
    CQB_MediaImporterPng png;
    for (const char* name : {"five.png", "sig_only.png", "missing.png"}) {
        EXPECT_FALSE(png.Load(path_in(temp, name))) << name;
        EXPECT_EQ(png.GetPixels(), nullptr);
    }
    EXPECT_FALSE(png.CanLoad(path_in(temp, "five.png")));
    EXPECT_TRUE(png.CanLoad(path_in(temp, "sig_only.png")));
    EXPECT_FALSE(png.Load(CQB_FilePath()));
}

TEST(MediaImporterJpg, ResolutionSources) {
    TempFolder temp;
    struct Case {
        const char* what;
        bool jfif;
        int unit, dx, dy;
        Bytes exif;
        int x, y;
        bool known;
    } cases[] = {
        {"JFIF inch", true, 1, 300, 300, {}, 300, 300, true},
        {"JFIF aspect", true, 0, 300, 300, {}, 72, 72, false},
        {"JFIF cm", true, 2, 118, 118, {}, 300, 300, true},
        {"JFIF inch over EXIF", true, 1, 150, 200, exif_block(0, 300, 1, 300, 1), 150, 200, true},
        {"EXIF both", false, 0, 1, 1, exif_block(0, 300, 1, 300, 1), 300, 300, true},
        {"EXIF with JFIF aspect", true, 0, 1, 1, exif_block(0, 600, 2, 300, 1), 300, 300, true},
        {"EXIF X only", false, 0, 1, 1, exif_block(0, 300, 1, 0, 0), 72, 72, false},
        {"EXIF zero denominator", false, 0, 1, 1, exif_block(0, 300, 0, 300, 0), 72, 72, false},
        {"JFIF inch zero", true, 1, 0, 300, {}, 72, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImporterJpegLayout layout;
        layout.jfif = c.jfif;
        layout.density_unit = c.unit;
        layout.density_x = c.dx;
        layout.density_y = c.dy;
        layout.exif = c.exif;
        write_jpeg(temp, "r.jpg", layout);
        CQB_MediaImporterJpg jpg;
        ASSERT_TRUE(jpg.CanLoad(path_in(temp, "r.jpg")));
        ASSERT_TRUE(jpg.Load(path_in(temp, "r.jpg")));
        int x = -1, y = -1;
        EXPECT_EQ(jpg.GetResolution(x, y), c.known);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        CQB_Image image;
        ASSERT_TRUE(jpg.CopyToImage(0, image, nullptr, 24));
        EXPECT_EQ(image.resolution_x, c.x);
        EXPECT_EQ(image.resolution_y, c.y);
    }
}

TEST(MediaImporterJpg, CmykWithAdobeMarkerWithoutProfile) {
    TempFolder temp;
    ImporterJpegLayout layout;
    layout.width = 16;
    layout.height = 8;
    layout.cmyk = true;
    // Left 8 columns stored (255, 255, 255, 255), right 8 (255, 255, 255, 0).
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            layout.pixels.insert(layout.pixels.end(), {255, 255, 255, std::uint8_t(x < 8 ? 255 : 0)});
        }
    }
    write_jpeg(temp, "cmyk.jpg", layout);
    CQB_MediaImporterJpg jpg;
    ASSERT_TRUE(jpg.Load(path_in(temp, "cmyk.jpg")));
    EXPECT_EQ(jpg.GetBitsPerPixel(), 24);
    const std::uint8_t* p = jpg.GetPixels();
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(p[(4 * 16 + 2) * 3 + c], 255, 2);  // white
        EXPECT_NEAR(p[(4 * 16 + 13) * 3 + c], 0, 2);   // black
    }
}

// The upright picture: 32 x 16 pixels of eight solid 8 x 8 blocks, each its own colour, so
// that JPEG keeps them within a level or two whichever way they are stored.
std::uint8_t importer_block_colour(int bx, int by, int c) {
    static const std::uint8_t colours[8][3] = {{220, 30, 30},  {30, 200, 40},  {40, 40, 210},
                                               {230, 220, 40}, {20, 200, 200}, {200, 40, 200},
                                               {250, 250, 250}, {10, 10, 10}};
    return colours[by * 4 + bx][c];
}

TEST(MediaImporterJpg, EveryOrientationGivesTheUprightPicture) {
    constexpr int W = 32, H = 16;
    TempFolder temp;
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        const bool swapped = o >= 5;
        ImporterJpegLayout layout;
        layout.width = swapped ? H : W;
        layout.height = swapped ? W : H;
        layout.exif = exif_block(o, 0, 0, 0, 0);
        layout.pixels.resize(std::size_t(W) * H * 3);
        // Stored (sx, sy) shows at upright (dx, dy).
        for (int dy = 0; dy < H; ++dy) {
            for (int dx = 0; dx < W; ++dx) {
                int sx = dx, sy = dy;
                switch (o) {
                case 2: sx = W - 1 - dx; break;
                case 3: sx = W - 1 - dx, sy = H - 1 - dy; break;
                case 4: sy = H - 1 - dy; break;
                case 5: sx = dy, sy = dx; break;
                case 6: sx = dy, sy = W - 1 - dx; break;
                case 7: sx = H - 1 - dy, sy = W - 1 - dx; break;
                case 8: sx = H - 1 - dy, sy = dx; break;
                }
                for (int c = 0; c < 3; ++c) {
                    layout.pixels[(std::size_t(sy) * layout.width + sx) * 3 + c] =
                        importer_block_colour(dx / 8, dy / 8, c);
                }
            }
        }
        write_jpeg(temp, "o.jpg", layout);
        CQB_MediaImporterJpg jpg;
        ASSERT_TRUE(jpg.Load(path_in(temp, "o.jpg")));
        int w = 0, h = 0;
        jpg.GetSize(w, h);
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
        int worst = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                for (int c = 0; c < 3; ++c) {
                    int got = jpg.GetPixels()[(std::size_t(y) * W + x) * 3 + c];
                    worst = std::max(worst, std::abs(got - importer_block_colour(x / 8, y / 8, c)));
                }
            }
        }
        EXPECT_LE(worst, 2);
    }
}

// Photos written by another encoder, stored turned and tagged with big-endian EXIF: all eight
// load as the upright picture, compared with the untagged one and with the lossless original.
TEST(MediaImporterJpg, OrientationFixturesLoadUpright) {
    const std::string data = std::string(std::getenv("TARNIX_TEST_DATA")) + "/jpeg_orientation/";
    auto at = [&data](const std::string& name) {
        return CQB_FilePath(std::wstring(data.begin(), data.end()) +
                            std::wstring(name.begin(), name.end()));
    };
    CQB_MediaImporterPng original;
    ASSERT_TRUE(original.Load(at("upright.png")));
    ASSERT_EQ(original.GetBitsPerPixel(), 24);
    CQB_MediaImporterJpg first;
    ASSERT_TRUE(first.Load(at("orientation_1.jpg")));
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        CQB_MediaImporterJpg jpg;
        ASSERT_TRUE(jpg.Load(at("orientation_" + std::to_string(o) + ".jpg")));
        int w = 0, h = 0;
        jpg.GetSize(w, h);
        ASSERT_EQ(w, 48);
        ASSERT_EQ(h, 32);
        int worst_first = 0, worst_original = 0;
        for (std::size_t i = 0; i < 48 * 32 * 3; ++i) {
            worst_first = std::max(worst_first, std::abs(jpg.GetPixels()[i] - first.GetPixels()[i]));
            worst_original =
                std::max(worst_original, std::abs(jpg.GetPixels()[i] - original.GetPixels()[i]));
        }
        // Quality 100 still rounds differently per stored orientation (3 levels at most here);
        // a picture turned the wrong way differs by over 100.
        EXPECT_LE(worst_first, 3);
        EXPECT_LE(worst_original, 3);
    }
}

TEST(MediaImporterJpg, OrientationSixSwapsTheReportedSize) {
    TempFolder temp;
    ImporterJpegLayout layout;
    layout.width = 400;
    layout.height = 300;
    layout.exif = exif_block(6, 0, 0, 0, 0);
    write_jpeg(temp, "six.jpg", layout);
    CQB_MediaImporterJpg jpg;
    ASSERT_TRUE(jpg.Load(path_in(temp, "six.jpg")));
    int w = 0, h = 0;
    jpg.GetSize(w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 400);
    CQB_Image image;
    ASSERT_TRUE(jpg.MoveToImage(image));
    EXPECT_EQ(image.width, 300u);
    EXPECT_EQ(image.height, 400u);
    EXPECT_EQ(image.byte_size, 300u * 400u * 3u);
    EXPECT_EQ(jpg.GetPixels(), nullptr);
    EXPECT_FALSE(jpg.MoveToImage(image));
}

TEST(MediaImporterJpg, RefusesWhatIsNoJpeg) {
    TempFolder temp;
    ImporterJpegLayout layout;
    write_jpeg(temp, "whole.jpg", layout);
    std::string whole = temp.read("whole.jpg");
    temp.write("header_cut.jpg", whole.substr(0, 40));
    temp.write("text.jpg", "hello, this is plain text");
    CQB_MediaImporterJpg jpg;
    for (const char* name : {"header_cut.jpg", "text.jpg", "missing.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(jpg.CanLoad(path_in(temp, name)));
        EXPECT_FALSE(jpg.Load(path_in(temp, name)));
        EXPECT_EQ(jpg.GetPixels(), nullptr);
    }
    EXPECT_TRUE(jpg.CanLoadBuffer(reinterpret_cast<const std::uint8_t*>(whole.data()),
                                  unsigned(whole.size())));
    EXPECT_FALSE(jpg.CanLoadBuffer(reinterpret_cast<const std::uint8_t*>(whole.data()), 40));
    EXPECT_FALSE(jpg.CanLoad(CQB_FilePath()));
}

}  // namespace
