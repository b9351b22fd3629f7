// SVG images: data URIs and linked files, the folder rule, the pixel bounds and the placement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/draw/image.h"
#include "core/streams/base64.h"
#include "core/text/color.h"
#include "document/fills/image_object.h"
#include "formats/svg/svg_image.h"
#include "formats/svg/svg_importer.h"
#include "imaging/codecs/jpeg_codec.h"
#include "tests/support/picture_assets.h"

// Last: its TRUE and FALSE macros would clash with the Win32 stand-in's constants.
#include <jpeglib.h>

namespace {

using qbsvgparser::SvgImageStatus;

// A w x h picture of one colour, as PNG bytes.
std::string png_bytes(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b) {
    CQB_Image image;
    image.width = w;
    image.height = h;
    image.bits_per_pixel = 32;
    image.byte_size = w * h * 4;
    image.pixels.reset(new std::uint8_t[image.byte_size]);
    for (std::uint32_t i = 0; i < w * h; ++i) {
        image.pixels[4 * i] = r;
        image.pixels[4 * i + 1] = g;
        image.pixels[4 * i + 2] = b;
        image.pixels[4 * i + 3] = 255;
    }
    std::uint32_t length = 0;
    auto data = EncodeImageToPng(image, length);
    return std::string(reinterpret_cast<const char*>(data.get()), length);
}

// A w x h JPEG of one sample value per component, at full quality.
std::string jpeg_bytes(int components, J_COLOR_SPACE space, const std::vector<std::uint8_t>& pixel,
                       int w, int h) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row;
    for (int x = 0; x < w; ++x) {
        row.insert(row.end(), pixel.begin(), pixel.end());
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    jpeg_destroy_compress(&c);
    return bytes;
}

std::string data_uri(const std::string& media, const std::string& bytes) {
    CQB_Base64Buffer b64;
    b64.Encode(bytes.data(), bytes.size());
    return "data:image/" + media + ";base64," +
           std::string(reinterpret_cast<const char*>(b64.Data()), b64.Size());
}

std::vector<CQB_VemoObjectImage*> images_in(CQB_VemoObject* o) {
    std::vector<CQB_VemoObjectImage*> out;
    if (auto* image = dynamic_cast<CQB_VemoObjectImage*>(o)) {
        out.push_back(image);
    }
    for (auto& c : o->children) {
        for (auto* i : images_in(c.get())) {
            out.push_back(i);
        }
    }
    return out;
}

std::unique_ptr<CQB_VemoObject> svg_import_image_import_text(CQB_VemoObjectImporterSvg& importer,
                                                             const std::string& body) {
    const std::string text = "<svg xmlns='http://www.w3.org/2000/svg' "
                             "xmlns:xlink='http://www.w3.org/1999/xlink'>" +
                             body + "<rect x='-5' y='-5' width='1' height='1'/></svg>";
    return importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0x40 | 0x8);
}

class SvgImportImage : public ::testing::Test {
protected:
    tarnix::test::AssetsFolder assets;
};

TEST_F(SvgImportImage, PlacedAtTheirSize) {
    const std::string uri = data_uri("png", png_bytes(10, 10, 255, 128, 0));
    struct Case {
        std::string attributes;
        double x1, y1, width, height;
    };
    const Case cases[] = {
        {"", 0, 0, 10, 10},                                // the picture's pixel size
        {"x='5' y='6' width='20' height='20'", 5, 6, 20, 20},  // scaled by 2
        {"width='30' height='10' transform='translate(100 0)'", 100, 0, 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        CQB_VemoObjectImporterSvg importer;
        auto result = svg_import_image_import_text(
            importer, "<image " + c.attributes + " xlink:href='" + uri + "'/>");
        ASSERT_NE(result, nullptr);
        const auto images = images_in(result.get());
        ASSERT_EQ(images.size(), 1u);
        images[0]->UpdateBoundsDeep(true);
        const auto& b = images[0]->GetBounds();
        EXPECT_NEAR(b.x1, c.x1, 1e-6);
        EXPECT_NEAR(b.y1, c.y1, 1e-6);
        EXPECT_NEAR(b.x2 - b.x1, c.width, 1e-6);
        EXPECT_NEAR(b.y2 - b.y1, c.height, 1e-6);
        EXPECT_EQ(images[0]->pixel_width, 10);
        EXPECT_TRUE(importer.GetReport().empty());
    }
}

TEST(SvgImageBytes, DecodedOrRefused) {
    CQB_Image image;
    const std::string png = png_bytes(3, 2, 10, 20, 30);
    ASSERT_EQ(qbsvgparser::DecodeSvgImageBytes(reinterpret_cast<const std::uint8_t*>(png.data()),
                                               png.size(), image),
              SvgImageStatus::kLoaded);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.bits_per_pixel, 32);
    EXPECT_EQ(image.pixels[0], 10);
    EXPECT_EQ(image.pixels[3], 255);
    // A truncated PNG, a GIF header of 1 x 65000 (its sides stop at 65535), a PNG header past
    // the pixel bound, noise.
    const std::string gif_tall("GIF89a\x01\x00\xE8\xFD\x00\x00\x00;", 14);
    std::string png_huge = png;
    png_huge[16] = 0, png_huge[17] = 0, png_huge[18] = 0x80, png_huge[19] = 0;  // 32768 wide
    struct Case {
        std::string bytes;
        SvgImageStatus expected;
    };
    const Case cases[] = {
        {png.substr(0, png.size() / 2), SvgImageStatus::kUndecodable},
        {gif_tall, SvgImageStatus::kTooLarge},
        {png_huge, SvgImageStatus::kTooLarge},
        {"not a picture at all", SvgImageStatus::kUndecodable},
    };
    for (const Case& c : cases) {
        CQB_Image out;
        EXPECT_EQ(qbsvgparser::DecodeSvgImageBytes(
                      reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), out),
                  c.expected);
    }
    // JPEG goes through libjpeg: colours come back near what was written.
    CQB_Image rgb;
    rgb.width = rgb.height = 8;
    rgb.bits_per_pixel = 24;
    rgb.byte_size = 8 * 8 * 3;
    rgb.pixels.reset(new std::uint8_t[rgb.byte_size]);
    for (std::uint32_t i = 0; i < rgb.byte_size; ++i) {
        rgb.pixels[i] = 128;
    }
    std::uint32_t length = 0;
    auto jpeg = EncodeJpegToMemory(rgb, length);
    ASSERT_TRUE(jpeg);
    CQB_Image grey;
    ASSERT_EQ(qbsvgparser::DecodeSvgImageBytes(jpeg.get(), length, grey), SvgImageStatus::kLoaded);
    EXPECT_NEAR(grey.pixels[0], 128, 2);
    EXPECT_EQ(grey.pixels[1], grey.pixels[0]);
    EXPECT_EQ(grey.pixels[3], 255);
}

TEST(SvgImageBytes, GreyAndCmykJpegs) {
    CQB_Image grey;
    const std::string g = jpeg_bytes(1, JCS_GRAYSCALE, {90}, 8, 8);
    ASSERT_EQ(qbsvgparser::DecodeSvgImageBytes(reinterpret_cast<const std::uint8_t*>(g.data()),
                                               g.size(), grey),
              SvgImageStatus::kLoaded);
    EXPECT_NEAR(grey.pixels[0], 90, 1);
    EXPECT_EQ(grey.pixels[1], grey.pixels[0]);
    EXPECT_EQ(grey.pixels[2], grey.pixels[0]);
    EXPECT_EQ(grey.pixels[3], 255);
    // CMYK is stored inverted (the Adobe marker libjpeg writes): ink = (255 - sample) / 255.
    const std::vector<std::uint8_t> samples = {200, 100, 250, 230};
    const std::string c = jpeg_bytes(4, JCS_CMYK, samples, 8, 8);
    CQB_Image cmyk;
    ASSERT_EQ(qbsvgparser::DecodeSvgImageBytes(reinterpret_cast<const std::uint8_t*>(c.data()),
                                               c.size(), cmyk),
              SvgImageStatus::kLoaded);
    double rgb[3];
    CmykToRgb((255 - samples[0]) / 255.0, (255 - samples[1]) / 255.0,
              (255 - samples[2]) / 255.0, (255 - samples[3]) / 255.0, rgb[0], rgb[1], rgb[2]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cmyk.pixels[i], rgb[i] * 255, 2) << i;
    }
    EXPECT_EQ(cmyk.pixels[3], 255);
}

TEST(SvgImageBytes, DataUrisPastTheBoundAreRefused) {
    std::string href = "data:image/png;base64,";
    href.append(qbsvgparser::kSvgMaxDataUriBytes + 4, 'A');
    CQB_Image image;
    EXPECT_EQ(qbsvgparser::LoadSvgImage(href, {}, image), SvgImageStatus::kTooLarge);
    EXPECT_EQ(qbsvgparser::LoadSvgImage("data:image/tiff;base64,AAAA", {}, image),
              SvgImageStatus::kUndecodable);
}

TEST_F(SvgImportImage, LinkedFilesOnlyInsideTheFolder) {
    const tarnix::test::TempFolder& temp = assets.temp();
    temp.mkdir("art");
    temp.mkdir("art/sub");
    temp.write("art/in.png", png_bytes(4, 4, 0, 0, 255));
    temp.write("art/sub/deep.png", png_bytes(4, 4, 0, 0, 255));
    temp.write("secret.png", png_bytes(4, 4, 255, 0, 0));
    ASSERT_EQ(::symlink(temp.at("secret.png").c_str(), temp.at("art/link.png").c_str()), 0);
    ASSERT_EQ(::mkfifo(temp.at("art/pipe.png").c_str(), 0600), 0);
    const std::string outside = "file://" + temp.at("secret.png");
    struct Case {
        std::string href;
        std::uint32_t flags;
        bool read;
    };
    const Case cases[] = {
        {"in.png", 0, true},
        {"sub/deep.png", 0, true},
        {"sub/..%2Fin.png", 0, true},
        {"file://" + temp.at("art/in.png"), 0, true},
        {"../secret.png", 0, false},
        {"..%2Fsecret.png", 0, false},
        {"link.png", 0, false},  // a link leading out of the folder
        {outside, 0, false},
        {temp.at("secret.png"), 0, false},
        {outside, CQB_VemoObjectImporterSvg::kAllowOutsideLinks, true},
        {"../secret.png", CQB_VemoObjectImporterSvg::kAllowOutsideLinks, true},
        {"missing.png", 0, false},
        {"pipe.png", 0, false},  // not a plain file: refused without waiting for a writer
        {"file://otherhost/srv/a.png", CQB_VemoObjectImporterSvg::kAllowOutsideLinks, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        temp.write("art/a.svg", "<svg xmlns='http://www.w3.org/2000/svg' "
                                "xmlns:xlink='http://www.w3.org/1999/xlink'><image xlink:href='" +
                                    c.href +
                                    "'/><rect width='1' height='1'/></svg>");
        CQB_VemoObjectImporterSvg importer;
        auto result = importer.ImportFile(CQB_FilePath(temp.wat("art/a.svg")), 0x40 | c.flags);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(images_in(result.get()).size(), c.read ? 1u : 0u);
        // A left-out image is named in the run's report.
        ASSERT_EQ(importer.GetReport().size(), c.read ? 0u : 1u);
        if (!c.read) {
            EXPECT_NE(importer.GetReport()[0].find(c.href), std::string::npos);
        }
    }
}

// A link swapped in for a checked file while pictures are read never leads out of the folder.
TEST_F(SvgImportImage, LinkSwappedInAfterTheCheckIsNotFollowed) {
    const tarnix::test::TempFolder& temp = assets.temp();
    temp.mkdir("art");
    temp.write("art/in.png", png_bytes(4, 4, 0, 0, 255));
    temp.write("secret.png", png_bytes(4, 4, 255, 0, 0));
    const std::string name = temp.at("art/a.png");
    ASSERT_EQ(::link(temp.at("art/in.png").c_str(), name.c_str()), 0);
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        const std::string file = temp.at("art/f.tmp"), link = temp.at("art/l.tmp");
        while (!done) {
            ::unlink(file.c_str());
            ::unlink(link.c_str());
            if (::link(temp.at("art/in.png").c_str(), file.c_str()) == 0) {
                ::rename(file.c_str(), name.c_str());
            }
            if (::symlink(temp.at("secret.png").c_str(), link.c_str()) == 0) {
                ::rename(link.c_str(), name.c_str());
            }
        }
    });
    qbsvgparser::SvgImageAccess access;
    access.folder = CQB_FilePath(temp.wat("art"));
    int inside = 0, outside = 0;
    for (int i = 0; i < 4000; ++i) {
        CQB_Image image;
        if (qbsvgparser::LoadSvgImage("a.png", access, image) == SvgImageStatus::kLoaded) {
            (image.pixels[0] == 255 ? outside : inside) += 1;
        }
    }
    done = true;
    swapper.join();
    EXPECT_EQ(outside, 0) << inside << " read inside";
}

TEST_F(SvgImportImage, TextFromMemoryReadsNoFile) {
    CQB_VemoObjectImporterSvg importer;
    auto result = svg_import_image_import_text(
        importer, "<image xlink:href='a.png'/><image href='/etc/x.png'/>");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(images_in(result.get()).empty());
    ASSERT_EQ(importer.GetReport().size(), 2u);
    EXPECT_NE(importer.GetReport()[0].find("a.png"), std::string::npos);
}

}  // namespace
