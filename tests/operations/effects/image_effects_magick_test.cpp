// The image effects against ImageMagick's filters on pictures made by the test: the threshold,
// the Rec. 601 luma and the 8 x 8 ordered dither. ImageMagick is one of the listed packages, so
// a missing `convert` fails the tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/page/selection_list.h"
#include "operations/effects/image_effects.h"
#include "tests/support/picture_assets.h"
#include "tests/support/temp_folder.h"

namespace {

using MagickBytes = std::vector<std::uint8_t>;
using Pixel = std::function<void(int x, int y, std::uint8_t rgb[3])>;

constexpr int kMagickRampWidth = 256;
constexpr int kMagickRampHeight = 16;

bool magick_present() {
    return std::system("command -v convert >/dev/null 2>&1") == 0;
}

// The picture as 24-bit R, G, B rows.
MagickBytes magick_picture(int w, int h, const Pixel& pixel) {
    MagickBytes rgb(std::size_t(w * h * 3));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixel(x, y, &rgb[std::size_t((y * w + x) * 3)]);
        }
    }
    return rgb;
}

// The effect's result over the picture: one grey byte a pixel (the red channel).
MagickBytes magick_ours(CQB_VemoImageFx& fx, int w, int h, const MagickBytes& rgb) {
    CQB_Image picture;
    picture.width = std::uint32_t(w);
    picture.height = std::uint32_t(h);
    picture.bits_per_pixel = 24;
    picture.byte_size = std::uint32_t(rgb.size());
    picture.pixels.reset(new std::uint8_t[rgb.size()]);
    std::copy(rgb.begin(), rgb.end(), picture.pixels.get());
    CQB_VemoObjectImage object;
    EXPECT_TRUE(object.SetImage(picture, IMAGE_KEEP_COPIES));
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {&object};
    fx.SetSource(&selection, 1);
    fx.Compute();
    const CQB_VemoImageFxSource* record = fx.FindRecord(&object);
    MagickBytes grey;
    if (record && record->filteredImage) {
        const CQB_Image& out = *record->filteredImage;
        const std::size_t step = out.bits_per_pixel / 8;
        for (std::size_t i = 0; i < std::size_t(w * h); ++i) {
            grey.push_back(out.pixels[i * step]);
        }
    }
    fx.ClearRecords();
    return grey;
}

// ImageMagick's result of `operation` over the picture, as 8-bit grey.
MagickBytes magick_theirs(const tarnix::test::TempFolder& temp, int w, int h, const MagickBytes& rgb,
                   const std::string& operation) {
    {
        std::ofstream ppm(temp.at("in.ppm"), std::ios::binary);
        ppm << "P6\n" << w << " " << h << "\n255\n";
        ppm.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    }
    const std::string command = "convert " + temp.at("in.ppm") + " " + operation +
                                " -depth 8 gray:" + temp.at("out.gray") + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    std::ifstream in(temp.at("out.gray"), std::ios::binary);
    return MagickBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void magick_grey_ramp(int x, int, std::uint8_t rgb[3]) {
    rgb[0] = rgb[1] = rgb[2] = std::uint8_t(x);
}

class ImageEffectsAgainstMagick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(magick_present()) << "ImageMagick's convert is not installed";
    }
    tarnix::test::AssetsFolder assets_;
};

// 50 % is 32767.5 of 65535: grey 128 (32896) is white there and black against our 128.
TEST_F(ImageEffectsAgainstMagick, ThresholdDiffersOnlyAtTheThresholdGrey) {
    const MagickBytes rgb = magick_picture(kMagickRampWidth, kMagickRampHeight, magick_grey_ramp);
    CQB_VemoImageFxBlackWhite fx;
    const MagickBytes mine = magick_ours(fx, kMagickRampWidth, kMagickRampHeight, rgb);
    const MagickBytes magick = magick_theirs(assets_.temp(), kMagickRampWidth, kMagickRampHeight, rgb,
                                      "-threshold 50%");
    ASSERT_EQ(mine.size(), std::size_t(kMagickRampWidth * kMagickRampHeight));
    ASSERT_EQ(magick.size(), mine.size());
    int differing = 0;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (mine[i] != magick[i]) {
            ++differing;
            EXPECT_EQ(rgb[i * 3], 128) << "pixel " << i;
        }
    }
    EXPECT_EQ(differing, kMagickRampHeight) << "the one column of grey 128";
}

TEST_F(ImageEffectsAgainstMagick, LumaIsRec601WithinOneLevel) {
    const int w = 32, h = 8;
    const MagickBytes rgb = magick_picture(w, h, [](int x, int y, std::uint8_t p[3]) {
        p[0] = std::uint8_t(x * 8);
        p[1] = std::uint8_t(y * 32);
        p[2] = std::uint8_t(255 - x * 8);
    });
    CQB_VemoImageFxGrayscale fx;
    fx.settings.method = 4;  // "Luma"
    const MagickBytes mine = magick_ours(fx, w, h, rgb);
    const MagickBytes magick = magick_theirs(assets_.temp(), w, h, rgb, "-grayscale Rec601Luma");
    ASSERT_EQ(mine.size(), std::size_t(w * h));
    ASSERT_EQ(magick.size(), mine.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        EXPECT_NEAR(int(mine[i]), int(magick[i]), 1) << "pixel " << i;
    }
}

// A ramp of sixteen 16 x 16 steps of one grey each: every step keeps its mean grey within 2 %
// under both 8 x 8 dithers.
TEST_F(ImageEffectsAgainstMagick, OrderedEightByEightKeepsEachBlocksMeanGrey) {
    const MagickBytes rgb = magick_picture(
        kMagickRampWidth, kMagickRampHeight,
        [](int x, int, std::uint8_t p[3]) { p[0] = p[1] = p[2] = std::uint8_t(x / 16 * 16 + 8); });
    CQB_VemoImageFxBlackWhite fx;
    fx.settings.ditherMethod = 1;
    fx.settings.ditherSize = 8;
    fx.settings.ditherPattern = 1;
    const MagickBytes mine = magick_ours(fx, kMagickRampWidth, kMagickRampHeight, rgb);
    const MagickBytes magick = magick_theirs(assets_.temp(), kMagickRampWidth, kMagickRampHeight, rgb,
                                      "-ordered-dither o8x8");
    ASSERT_EQ(mine.size(), std::size_t(kMagickRampWidth * kMagickRampHeight));
    ASSERT_EQ(magick.size(), mine.size());
    const int block = 16;
    for (int bx = 0; bx < kMagickRampWidth / block; ++bx) {
        double sum_mine = 0, sum_magick = 0;
        for (int y = 0; y < block; ++y) {
            for (int x = bx * block; x < (bx + 1) * block; ++x) {
                sum_mine += mine[std::size_t(y * kMagickRampWidth + x)];
                sum_magick += magick[std::size_t(y * kMagickRampWidth + x)];
            }
        }
        EXPECT_NEAR(sum_mine / (block * block), sum_magick / (block * block), 0.02 * 255)
            << "block " << bx;
    }
}

}  // namespace
