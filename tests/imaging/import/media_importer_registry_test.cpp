// The media importer registry (lookup by extension and by probing), the BMP, GIF and TIFF
// importers with the shared copy into images and buffers, and every importer's size from its
// header.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "imaging/codecs/bmp_codec.h"
#include "imaging/import/media_importer.h"
#include "imaging/import/media_importer_registry.h"
#include "tests/imaging/import/import_paths.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::path_in;
using tarnix::test::TempFolder;

// A 40 x 60 picture whose pixel (x, y) is (x, y, x + y).
std::vector<std::uint8_t> gradient_rgb(int w, int h) {
    std::vector<std::uint8_t> p(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* q = &p[(std::size_t(y) * w + x) * 3];
            q[0] = std::uint8_t(x);
            q[1] = std::uint8_t(y);
            q[2] = std::uint8_t(x + y);
        }
    }
    return p;
}

void write_bmp(const TempFolder& temp, const std::string& name, int w = 40, int h = 60) {
    std::vector<std::uint8_t> p = gradient_rgb(w, h);
    ASSERT_TRUE(SaveBmpFile(std::uint32_t(w), std::uint32_t(h), 24, p.data(), path_in(temp, name)));
}

void write_plain_png(const TempFolder& temp, const std::string& name) {
    std::vector<std::uint8_t> p = gradient_rgb(3, 2);
    ASSERT_TRUE(SavePngFile(3, 2, 24, p.data(), path_in(temp, name), nullptr));
}

// Two pixels: colour 1 (10, 20, 30) and colour 0, which is transparent.
void write_gif(const TempFolder& temp, const std::string& name) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(temp.at(name).c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colours[2] = {{200, 100, 50}, {10, 20, 30}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, 2, 1, 1, 0, map), GIF_OK);
    GifByteType gce[4] = {1, 0, 0, 0};
    EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, 2, 1, false, nullptr), GIF_OK);
    GifPixelType row[2] = {1, 0};
    EXPECT_EQ(EGifPutLine(gif, row, 2), GIF_OK);
    GifFreeMapObject(map);
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

// An RGB TIFF of 4 x 3 pixels (x * 50, y * 80, 7) with the given resolution unit and values.
void write_tiff(const TempFolder& temp, const std::string& name, int unit, float x, float y) {
    TIFF* tiff = TIFFOpen(temp.at(name).c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 3);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 3);
    if (unit != 0) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, unit);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, x);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, y);
    }
    for (std::uint32_t r = 0; r < 3; ++r) {
        std::uint8_t row[12];
        for (int c = 0; c < 4; ++c) {
            row[c * 3] = std::uint8_t(c * 50);
            row[c * 3 + 1] = std::uint8_t(r * 80);
            row[c * 3 + 2] = 7;
        }
        ASSERT_EQ(TIFFWriteScanline(tiff, row, r, 0), 1);
    }
    TIFFClose(tiff);
}

void string_put16(std::string& s, unsigned v) {
    s += char(v & 255);
    s += char(v >> 8);
}
void string_put32(std::string& s, std::uint32_t v) {
    string_put16(s, v & 0xFFFF);
    string_put16(s, v >> 16);
}
void put_entry(std::string& s, unsigned tag, unsigned type, std::uint32_t count,
               std::uint32_t value) {
    string_put16(s, tag);
    string_put16(s, type);
    string_put32(s, count);
    string_put32(s, value);
}

// A grey TIFF whose header declares width x height pixels over one small strip.
std::string huge_tiff(std::uint32_t width, std::uint32_t height) {
    std::string s = "II";
    string_put16(s, 42);
    string_put32(s, 8);
    string_put16(s, 8);
    put_entry(s, 256, 4, 1, width);
    put_entry(s, 257, 4, 1, height);
    put_entry(s, 258, 3, 1, 8);
    put_entry(s, 259, 3, 1, 1);
    put_entry(s, 262, 3, 1, 1);
    put_entry(s, 273, 4, 1, 200);
    put_entry(s, 278, 4, 1, height);
    put_entry(s, 279, 4, 1, 16);
    string_put32(s, 0);
    s.resize(216, '\x80');
    return s;
}

TEST(MediaImporterRegistry, FindsTheImporterByExtensionOrProbing) {
    TempFolder temp;
    write_plain_png(temp, "png_as.jpg");
    write_bmp(temp, "bitmap.dat");
    write_bmp(temp, "upper.BMP");
    write_gif(temp, "anim.gif");
    write_tiff(temp, "photo.tif", 2, 300, 300);
    write_tiff(temp, "photo2.TIFF", 2, 300, 300);
    temp.write("junk.png", "this is no picture at all");
    temp.write("junk.bin", "this is no picture at all");
    temp.write("empty.bmp", "");

    auto standard = CreateMediaImporterRegistry();
    auto tiff_only = CreateMediaImporterRegistry(CQB_TiffExtensions::kTiffOnly);
    ASSERT_TRUE(standard && tiff_only);
    struct Case {
        const char* name;
        const CQB_MediaImporterRegistry* registry;
        int kind;  // 0: none
    } cases[] = {
        {"png_as.jpg", standard.get(), 7},  {"bitmap.dat", standard.get(), 8},
        {"upper.BMP", standard.get(), 8},   {"anim.gif", standard.get(), 9},
        {"photo.tif", standard.get(), 11},  {"photo.tif", tiff_only.get(), 11},
        {"photo2.TIFF", tiff_only.get(), 11}, {"junk.png", standard.get(), 0},
        {"junk.bin", standard.get(), 0},    {"empty.bmp", standard.get(), 0},
        {"missing.png", standard.get(), 0}, {"", standard.get(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_FilePath path = *c.name ? path_in(temp, c.name) : CQB_FilePath();
        std::unique_ptr<CQB_MediaImporter> importer = c.registry->LoadFile(path);
        EXPECT_EQ(importer ? importer->GetKindCode() : 0, c.kind);
        if (importer) {
            EXPECT_TRUE(importer->Load(path));
        }
    }
}

TEST(MediaImporterRegistry, MisnamedFilesAreRefusedByTheNamedKind) {
    TempFolder temp;
    write_plain_png(temp, "png_as.jpg");
    EXPECT_FALSE(CQB_MediaImporterJpg().CanLoad(path_in(temp, "png_as.jpg")));
    CQB_MediaImporterPng png;
    EXPECT_TRUE(png.CanLoad(path_in(temp, "png_as.jpg")));
    EXPECT_TRUE(png.Load(path_in(temp, "png_as.jpg")));
    // By extension alone the misnamed file finds no importer; probing finds it through LoadFile.
    auto registry = CreateMediaImporterRegistry();
    std::unique_ptr<CQB_MediaImporter> found = registry->FindByExtension(path_in(temp, "png_as.jpg"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetKindCode(), 7);
}

TEST(MediaImporterRegistry, ExtensionTableKeepsRegistrationOrder) {
    auto registry = CreateMediaImporterRegistry();
    const auto& table = registry->GetExtensionTable();
    ASSERT_EQ(table.size(), 5u);
    const std::vector<std::vector<std::wstring>> expected = {
        {L"bmp"}, {L"gif"}, {L"png"}, {L"jpg", L"jpeg"}, {L"tif", L"tiff"}};
    const std::vector<std::wstring> descriptions = {L"Bitmap (*.bmp)", L"GIF (*.gif)",
                                                    L"PNG (*.png)", L"JPEG (*.jpg)",
                                                    L"TIFF (*.tiff)"};
    const int kinds[] = {8, 9, 7, 6, 11};
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].list.extensions, expected[i]);
        EXPECT_EQ(table[i].list.description, descriptions[i]);
        EXPECT_EQ(table[i].importer->GetKindCode(), kinds[i]);
        EXPECT_EQ(registry->GetImporters()[i].get(), table[i].importer);
    }
    EXPECT_EQ(CreateMediaImporterRegistry(CQB_TiffExtensions::kTiffOnly)
                  ->GetExtensionTable()[4].list.extensions,
              std::vector<std::wstring>{L"tiff"});
    EXPECT_TRUE(EqualsExtensionIgnoringCase(L"JpEg", L"jpeg"));
    EXPECT_FALSE(EqualsExtensionIgnoringCase(L"jpg", L"jpeg"));
    registry->Clear();
    EXPECT_TRUE(registry->GetExtensionTable().empty());
    EXPECT_TRUE(registry->GetImporters().empty());
}

TEST(MediaImporter, ProbesByBufferSignature) {
    const std::uint8_t bmp[] = {'B', 'M', 0, 0, 0, 0, 0, 0};
    const std::uint8_t tiff_ii[] = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const std::uint8_t tiff_mm[] = {'M', 'M', 0, 42, 0, 0, 0, 8};
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    struct Case {
        const CQB_MediaImporter& importer;
        const std::uint8_t* bytes;
        unsigned length;
        bool expected;
    } cases[] = {
        {CQB_MediaImporterBmp(), bmp, 8, true},      {CQB_MediaImporterBmp(), bmp, 7, false},
        {CQB_MediaImporterTiff(), tiff_ii, 8, true}, {CQB_MediaImporterTiff(), tiff_mm, 8, true},
        {CQB_MediaImporterTiff(), bmp, 8, false},    {CQB_MediaImporterPng(), png, 8, true},
        {CQB_MediaImporterPng(), png, 7, false},     {CQB_MediaImporterGif(), png, 8, false},
        {CQB_MediaImporterJpg(), png, 8, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.importer.CanLoadBuffer(c.bytes, c.length), c.expected);
    }
}

TEST(MediaImporter, TiffResolutionAndSizeChecks) {
    TempFolder temp;
    write_tiff(temp, "inch.tif", 2, 300.7f, 150.2f);
    write_tiff(temp, "cm.tif", 3, 118, 118);
    write_tiff(temp, "none.tif", 0, 0, 0);
    temp.write("huge.tif", huge_tiff(70000, 70000));
    // Its byte count passes what any allocator gives: refused before asking for it.
    temp.write("vast.tif", huge_tiff(4000000000u, 65536));
    struct Case {
        const char* name;
        bool has_resolution;
        int x, y;           // GetResolution when true
        int image_x, image_y;  // after CopyToImage
    } cases[] = {
        {"inch.tif", true, 300, 150, 300, 150},
        {"cm.tif", false, -1, -1, 72, 72},
        {"none.tif", false, -1, -1, 72, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_MediaImporterTiff tiff;
        ASSERT_TRUE(tiff.Load(path_in(temp, c.name)));
        int x = -1, y = -1;
        EXPECT_EQ(tiff.GetResolution(x, y), c.has_resolution);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        CQB_Image image;
        image.resolution_x = 5;
        image.resolution_y = 5;
        image.SetTransparent(1);
        ASSERT_TRUE(tiff.CopyToImage(0, image, nullptr, 32));
        EXPECT_EQ(image.resolution_x, c.image_x);
        EXPECT_EQ(image.resolution_y, c.image_y);
        EXPECT_FALSE(image.IsTransparent());
        ASSERT_EQ(image.width, 4u);
        ASSERT_EQ(image.height, 3u);
        // Pixel (3, 2) is (150, 160, 7), opaque.
        const std::uint8_t* p = image.pixels.get() + (2 * 4 + 3) * 4;
        EXPECT_EQ(p[0], 150);
        EXPECT_EQ(p[1], 160);
        EXPECT_EQ(p[2], 7);
        EXPECT_EQ(p[3], 255);
    }
    for (const char* name : {"huge.tif", "vast.tif"}) {
        CQB_MediaImporterTiff huge;
        EXPECT_TRUE(huge.CanLoad(path_in(temp, name)));
        EXPECT_FALSE(huge.Load(path_in(temp, name)));
        EXPECT_EQ(huge.GetPixels(), nullptr);
    }
}

TEST(MediaImporter, TiffMessagesGoToTheDebugLog) {
    TempFolder temp;
    temp.write("huge.tif", huge_tiff(70000, 70000));  // its strip byte count is bogus
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(path_in(temp, "debug.log")));
    SetStartupLog(&log);
    CQB_MediaImporterTiff tiff;
    EXPECT_FALSE(tiff.Load(path_in(temp, "huge.tif")));
    SetStartupLog(nullptr);
    EXPECT_NE(temp.read("debug.log").find("TIFF"), std::string::npos);
}

TEST(MediaImporter, BmpLoadsAndCopiesRectangles) {
    TempFolder temp;
    write_bmp(temp, "g.bmp");
    CQB_MediaImporterBmp bmp;
    ASSERT_TRUE(bmp.Load(path_in(temp, "g.bmp")));
    int w = 0, h = 0;
    bmp.GetSize(w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 60);

    struct Case {
        win::RECT rect;
        int bits;
        bool ok;
        int w, h;
    } cases[] = {
        {{10, 20, 30, 50}, 24, true, 20, 30},
        {{10, 20, 30, 50}, 32, true, 20, 30},
        {{0, 0, 40, 60}, 24, true, 40, 60},
        {{-1, 0, 10, 10}, 24, false, 0, 0},
        {{0, 0, 41, 10}, 24, false, 0, 0},
        {{5, 5, 5, 10}, 24, false, 0, 0},
        {{0, 0, 10, 10}, 16, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.right);
        CQB_Image image;
        image.width = 1;
        ASSERT_EQ(bmp.CopyToImage(0, image, &c.rect, c.bits), c.ok);
        if (!c.ok) {
            EXPECT_EQ(image.width, 1u);  // untouched
            continue;
        }
        EXPECT_EQ(image.width, std::uint32_t(c.w));
        EXPECT_EQ(image.height, std::uint32_t(c.h));
        EXPECT_EQ(image.bits_per_pixel, c.bits);
        EXPECT_EQ(image.byte_size, std::uint32_t(c.w * c.h * c.bits / 8));
        // Region pixel (1, 2) is picture pixel (left + 1, top + 2).
        const std::uint8_t* p = image.pixels.get() + (2 * c.w + 1) * (c.bits / 8);
        const int x = int(c.rect.left) + 1, y = int(c.rect.top) + 2;
        EXPECT_EQ(p[0], x);
        EXPECT_EQ(p[1], y);
        EXPECT_EQ(p[2], x + y);
        if (c.bits == 32) {
            EXPECT_EQ(p[3], 255);
        }
        std::vector<std::uint8_t> buffer(image.byte_size);
        EXPECT_EQ(bmp.CopyToBuffer(0, buffer.data(), &c.rect, c.bits), 0);
        EXPECT_EQ(0, std::memcmp(buffer.data(), image.pixels.get(), buffer.size()));
    }
    CQB_MediaImporterInfo info;
    ASSERT_TRUE(bmp.GetInfo(info));
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.bits_per_pixel, 24);
    EXPECT_EQ(info.kind_name, u"BMP");
    bmp.ResizePixels(20, 30);
    bmp.GetSize(w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 30);
    EXPECT_FALSE(bmp.Load(path_in(temp, "missing.bmp")));
    EXPECT_FALSE(bmp.GetInfo(info));
    CQB_Image untouched;
    EXPECT_FALSE(bmp.CopyToImage(0, untouched, nullptr, 24));
}

TEST(MediaImporter, GifCopiesTo24BitsDroppingAlpha) {
    TempFolder temp;
    write_gif(temp, "two.gif");
    CQB_MediaImporterGif gif;
    ASSERT_TRUE(gif.Load(path_in(temp, "two.gif")));
    EXPECT_EQ(gif.GetBitsPerPixel(), 32);
    CQB_Image image;
    image.resolution_x = 96;
    image.SetTransparent(1);
    ASSERT_TRUE(gif.CopyToImage(0, image, nullptr, 24));
    ASSERT_EQ(image.byte_size, 6u);
    const std::uint8_t expected[6] = {10, 20, 30, 200, 100, 50};
    EXPECT_EQ(0, std::memcmp(image.pixels.get(), expected, 6));
    EXPECT_EQ(image.resolution_x, 96);  // a GIF leaves resolution and transparency alone
    EXPECT_TRUE(image.IsTransparent());
    ASSERT_TRUE(gif.CopyToImage(0, image, nullptr, 32));
    EXPECT_EQ(image.pixels[3], 255);
    EXPECT_EQ(image.pixels[7], 0);
    EXPECT_FALSE(gif.Load(path_in(temp, "none.gif")));
    EXPECT_EQ(gif.GetError(), 1);
}

}  // namespace

namespace {

// A PNG of only its signature and IHDR chunk (CRC not checked by the size query).
std::string png_header_only(std::uint32_t width, std::uint32_t height) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {width, height}) {
        for (int shift : {24, 16, 8, 0}) {
            s += char((v >> shift) & 0xFF);
        }
    }
    s += std::string("\x08\x02\0\0\0", 5) + std::string(4, '\0');
    return s;
}

// A BMP file header and a 40-byte info header with the given sizes (negative height: top-down).
std::string bmp_header_only(std::int32_t width, std::int32_t height) {
    std::string s = "BM";
    string_put32(s, 54);
    string_put32(s, 0);
    string_put32(s, 54);
    string_put32(s, 40);
    string_put32(s, std::uint32_t(width));
    string_put32(s, std::uint32_t(height));
    return s;
}

}  // namespace

// Each importer answers the size its header states, nothing decoded: the kinds the tests write,
// the committed JPEG (stored turned, 32 x 48), sizes far beyond what a load would take, and
// headers cut short.
TEST(MediaImporter, PictureSizeComesFromTheHeader) {
    TempFolder temp;
    write_bmp(temp, "a.bmp", 40, 60);
    write_plain_png(temp, "a.png");
    write_gif(temp, "a.gif");
    write_tiff(temp, "a.tif", 0, 0, 0);
    temp.write("huge.tif", huge_tiff(20000, 30000));
    temp.write("huge.png", png_header_only(100000, 5));
    temp.write("down.bmp", bmp_header_only(7, -9));
    temp.write("cut.png", std::string("\x89PNG\r\n\x1a\n", 8));
    temp.write("cut.bmp", "BM\x36\0");
    temp.write("cut.gif", "GIF89a\x05");
    temp.write("text.png", "not a picture at all, only text\n");
    const std::string jpeg =
        std::string(std::getenv("TARNIX_TEST_DATA")) + "/jpeg_orientation/orientation_6.jpg";
    struct Case {
        std::string path;
        CQB_MediaImporter* importer;
        bool answers;
        std::int64_t width, height;
    };
    CQB_MediaImporterBmp bmp;
    CQB_MediaImporterPng png;
    CQB_MediaImporterGif gif;
    CQB_MediaImporterTiff tiff;
    CQB_MediaImporterJpg jpg;
    const Case cases[] = {
        {temp.at("a.bmp"), &bmp, true, 40, 60},
        {temp.at("down.bmp"), &bmp, true, 7, 9},
        {temp.at("a.png"), &png, true, 3, 2},
        {temp.at("huge.png"), &png, true, 100000, 5},
        {temp.at("a.gif"), &gif, true, 2, 1},
        {temp.at("a.tif"), &tiff, true, 4, 3},
        {temp.at("huge.tif"), &tiff, true, 20000, 30000},
        {jpeg, &jpg, true, 32, 48},
        {temp.at("cut.png"), &png, false, 0, 0},
        {temp.at("cut.bmp"), &bmp, false, 0, 0},
        {temp.at("cut.gif"), &gif, false, 0, 0},
        {temp.at("text.png"), &png, false, 0, 0},
        {temp.at("text.png"), &jpg, false, 0, 0},
        {temp.at("text.png"), &tiff, false, 0, 0},
        {temp.at("a.png"), &bmp, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::int64_t w = 0, h = 0;
        const CQB_FilePath path(std::wstring(c.path.begin(), c.path.end()));
        ASSERT_EQ(c.importer->ReadPictureSize(path, w, h), c.answers);
        if (c.answers) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
        // Nothing was decoded.
        EXPECT_EQ(c.importer->GetPixels(), nullptr);
    }
}
