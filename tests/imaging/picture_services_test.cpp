// Image objects and fill patterns reading picture files through the real media importers:
// JPEG copies kept byte for byte, crops, and files whose name lies about their format.
#include "imaging/import/picture_services.h"

#include <gtest/gtest.h>

#include "document/fills/image_cache.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/object_render.h"
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/import/media_importer_registry.h"
#include "tests/support/picture_assets.h"

namespace {

using tarnix::test::AssetsFolder;

class PictureServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = CreateMediaImporterRegistry();
        tarnix::imaging::install_picture_services(registry.get());
    }
    void TearDown() override {
        tarnix::imaging::install_picture_services(nullptr);
        tarnix::document::set_dab_tracer(nullptr);
    }

    // A 60 x 40 JPEG file: the left half red, the right half blue.
    CQB_FilePath jpeg_file(const std::string& name) {
        CQB_Image picture;
        picture.width = 60;
        picture.height = 40;
        picture.bits_per_pixel = 24;
        picture.byte_size = 60 * 40 * 3;
        picture.pixels.reset(new std::uint8_t[picture.byte_size]);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                std::uint8_t* p = picture.pixels.get() + (y * 60 + x) * 3;
                p[0] = x < 30 ? 255 : 0;
                p[1] = 0;
                p[2] = x < 30 ? 0 : 255;
            }
        }
        std::uint32_t length = 0;
        const auto bytes = EncodeJpegToMemory(picture, length);
        const CQB_FilePath path = assets.outside(name);
        tarnix::test::write_bytes(path, bytes.get(), length);
        return path;
    }

    std::unique_ptr<CQB_MediaImporterRegistry> registry;
    AssetsFolder assets;
};

TEST_F(PictureServicesTest, AJpegIsKeptByteForByteUnlessCropped) {
    const CQB_FilePath file = jpeg_file("photo.jpg");
    CQB_VemoObjectImage whole;
    ASSERT_TRUE(whole.LoadFromFile(file, nullptr));
    EXPECT_EQ(whole.stored_kind, 1);
    EXPECT_EQ(whole.stored_path.GetFileName(), L"img_" + std::to_wstring(whole.serial) + L"_" +
                                                   std::to_wstring(whole.image_id) + L".jpg");
    EXPECT_EQ(tarnix::test::read_all(whole.stored_path), tarnix::test::read_all(file));
    CQB_Image back;
    EXPECT_TRUE(whole.LoadSourceBitmap(back));
    EXPECT_EQ(back.width, 60u);

    CQB_VemoObjectImage cropped;
    ImageCropRect crop{10, 5, 40, 25};
    ASSERT_TRUE(cropped.LoadFromFile(file, &crop));
    EXPECT_EQ(cropped.stored_kind, 2);
    EXPECT_EQ(cropped.stored_path.GetExtension(), L"png");
    EXPECT_EQ(cropped.pixel_width, 30);
    EXPECT_EQ(cropped.pixel_height, 20);
}

TEST_F(PictureServicesTest, ACropIsClippedToThePicture) {
    const CQB_FilePath file = jpeg_file("photo.jpg");
    struct Case {
        ImageCropRect crop;
        bool loads;
        int w, h;
    };
    const Case cases[] = {
        {{-5, -5, 20, 10}, true, 20, 10},
        {{50, 30, 100, 100}, true, 10, 10},
        {{70, 0, 90, 10}, false, 0, 0},   // wholly right of the picture
        {{10, 10, 10, 30}, false, 0, 0},  // empty
    };
    for (const Case& c : cases) {
        CQB_VemoObjectImage image;
        ImageCropRect crop = c.crop;
        EXPECT_EQ(image.LoadFromFile(file, &crop), c.loads) << c.crop.left << "," << c.crop.top;
        if (c.loads) {
            EXPECT_EQ(image.pixel_width, c.w);
            EXPECT_EQ(image.pixel_height, c.h);
            ASSERT_NE(image.crop, nullptr);
            EXPECT_GE(image.crop->left, 0);
            EXPECT_LE(image.crop->right, 60);
        } else {
            EXPECT_TRUE(image.stored_path.IsEmpty());
        }
    }
}

TEST_F(PictureServicesTest, APngNamedJpgIsStoredAsPng) {
    CQB_Image picture;
    tarnix::test::make_picture(picture, 20, 10, 72,
                               [](int, int) { return tarnix::test::Rgba{0, 128, 0, 255}; });
    const CQB_FilePath file = tarnix::test::write_png(assets.outside("p.jpg"), picture);
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.LoadFromFile(file, nullptr));
    EXPECT_EQ(image.stored_kind, 2);
    EXPECT_EQ(image.stored_path.GetExtension(), L"png");
    CQB_Image back;
    EXPECT_TRUE(image.LoadSourceBitmap(back));

    CQB_VemoPatternFill pattern;
    ASSERT_TRUE(pattern.SetSourceFile(file));
    EXPECT_EQ(pattern.stored_kind, 2u);
    CQB_Image tile;
    EXPECT_TRUE(pattern.LoadImage(tile));
}

TEST_F(PictureServicesTest, AJpegPatternKeepsItsOwnBytes) {
    const CQB_FilePath file = jpeg_file("tile.JPG");
    CQB_VemoPatternFill pattern;
    ASSERT_TRUE(pattern.SetSourceFile(file));
    EXPECT_EQ(pattern.stored_kind, 1u);
    EXPECT_EQ(pattern.source_format, 1u);
    EXPECT_EQ(pattern.stored_path.GetFileName(), L"pat_" + std::to_wstring(pattern.serial) +
                                                     L"_" + std::to_wstring(pattern.image_id) +
                                                     L".jpg");
    EXPECT_EQ(tarnix::test::read_all(pattern.stored_path), tarnix::test::read_all(file));
    std::uint32_t count = 0;
    EXPECT_NE(pattern.ReadStoredBytes(count), nullptr);
    CQB_Image tile;
    EXPECT_TRUE(pattern.LoadImage(tile));
    EXPECT_EQ(tile.width, 60u);
}

TEST_F(PictureServicesTest, OutputDrawingDecodesTheStoredFile) {
    const CQB_FilePath file = jpeg_file("photo.jpeg");
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.LoadFromFile(file, nullptr));
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(100, 100, 1));
    EXPECT_TRUE(image.Draw(ctx, DRAW_OUTPUT | DRAW_FILL, nullptr, nullptr));
    const tarnix::test::Rgba left = tarnix::test::pixel_at(ctx, 10, 20);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 60);

    tarnix::imaging::install_picture_services(nullptr);
    CQB_DrawContext again;
    ASSERT_TRUE(again.CreateSurface(100, 100, 1));
    EXPECT_FALSE(image.Draw(again, DRAW_OUTPUT | DRAW_FILL, nullptr, nullptr));
}

}  // namespace
