// Brightness and contrast, closest colour and halftone on small images made here.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/filters/brightness_contrast.h"
#include "imaging/filters/closest_color.h"
#include "imaging/filters/halftone.h"
#include "tests/imaging/filters/filter_images.h"

namespace {

using tarnix::imaging::test::make_image;
using tarnix::imaging::test::make_pixels;
using tarnix::imaging::test::pixel;
using Bytes = std::vector<std::uint8_t>;

TEST(Brightness, ChannelTable) {
    struct Case {
        int brightness;
        int contrast;
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {0, 0, {0, 100, 255}, {0, 100, 255}},
        {100, 0, {100, 200, 0}, {227, 255, 127}},
        {-50, 0, {100, 64, 0}, {36, 0, 0}},  // offset -64
        {-100, 0, {100, 200, 255}, {0, 73, 128}},
        {0, -100, {0, 100, 255}, {127, 127, 127}},
        {0, 100, {100, 200, 127}, {73, 255, 127}},
        {0, -50, {0, 255, 128}, {63, 191, 127}},  // floor(-63.5) + 127, floor(64) + 127
    };
    for (const Case& c : cases) {
        CQB_ImageFilterBrightness filter;
        filter.SetBrightness(c.brightness);
        filter.SetContrast(c.contrast);
        auto image24 = make_pixels(1, 1, 24, {c.in});
        ASSERT_TRUE(filter.Apply(*image24));
        EXPECT_EQ(pixel(*image24, 0, 0), c.out) << c.brightness << " " << c.contrast;

        Bytes in32 = c.in;
        in32.push_back(40);
        Bytes out32 = c.out;
        out32.push_back(40);
        auto source = make_pixels(1, 1, 32, {in32});
        auto target = make_image(1, 1, 32);
        ASSERT_TRUE(filter.ApplyTo(*source, *target));
        EXPECT_EQ(pixel(*target, 0, 0), out32);
        EXPECT_EQ(pixel(*source, 0, 0), in32) << "the source stays";

        auto gray = make_pixels(3, 1, 8, {{c.in[0]}, {c.in[1]}, {c.in[2]}});
        ASSERT_TRUE(filter.Apply(*gray));
        EXPECT_EQ(Bytes(gray->pixels.get(), gray->pixels.get() + 3), c.out);
    }
}

TEST(Brightness, TargetOfAnotherShapeIsRefused) {
    CQB_ImageFilterBrightness filter;
    filter.SetBrightness(10);
    auto source = make_image(2, 2, 24, 50);
    auto wrong_depth = make_image(2, 2, 32, 9);
    auto wrong_size = make_image(2, 3, 24, 9);
    EXPECT_FALSE(filter.ApplyTo(*source, *wrong_depth));
    EXPECT_FALSE(filter.ApplyTo(*source, *wrong_size));
    EXPECT_EQ(wrong_depth->pixels[0], 9);
    auto odd = make_image(2, 2, 16, 50);
    EXPECT_TRUE(filter.ApplyTo(*odd, *wrong_depth));
}

TEST(ClosestColor, DistanceTable) {
    struct Case {
        std::uint32_t colour;
        int threshold;
        Bytes in;
        bool black;
    };
    const Case cases[] = {
        {0x0000FF, 100, {200, 0, 0}, true},       // d = 16.4
        {0x0000FF, 100, {0, 0, 0}, true},         // d = 76.2
        {0x0000FF, 100, {255, 255, 255}, false},  // d = 152.5
        {0x0000FF, 76, {0, 0, 0}, false},        {0x0000FF, 77, {0, 0, 0}, true},
        {0x785A3C, 0, {60, 90, 120}, true},  // the exact colour (red 60 in the low byte)
        {0x785A3C, 0, {60, 90, 121}, false},     {0x785A3C, 0, {61, 90, 120}, false},
    };
    for (const Case& c : cases) {
        CQB_ImageFilterClosestColor filter;
        filter.target_color = c.colour;
        filter.SetThreshold(c.threshold);
        const std::uint8_t v = c.black ? 0 : 255;
        Bytes in32 = c.in;
        in32.push_back(200);
        auto s24 = make_pixels(1, 1, 24, {c.in});
        auto s32 = make_pixels(1, 1, 32, {in32});
        auto t8 = make_image(1, 1, 8);
        auto t24 = make_image(1, 1, 24);
        auto t32 = make_image(1, 1, 32, 99);
        ASSERT_TRUE(filter.ApplyTo(*s24, *t8));
        ASSERT_TRUE(filter.ApplyTo(*s32, *t24));
        ASSERT_TRUE(filter.ApplyTo(*s24, *t32));
        EXPECT_EQ(pixel(*t8, 0, 0), Bytes{v}) << int(c.in[0]) << " t=" << c.threshold;
        EXPECT_EQ(pixel(*t24, 0, 0), (Bytes{v, v, v}));
        EXPECT_EQ(pixel(*t32, 0, 0), (Bytes{v, v, v, 0}));
    }
}

TEST(ClosestColor, EightBitSourceWritesNothingInPlaceIsAThreshold) {
    CQB_ImageFilterClosestColor filter;
    auto gray = make_image(2, 2, 8, 30);
    auto target = make_image(2, 2, 8, 5);
    EXPECT_TRUE(filter.ApplyTo(*gray, *target));
    EXPECT_EQ(target->pixels[3], 5);

    filter.target_color = 0xFFFFFF;
    auto image = make_pixels(2, 1, 32, {{101, 101, 101, 40}, {100, 100, 100, 41}});
    EXPECT_TRUE(filter.Apply(*image));
    EXPECT_EQ(pixel(*image, 0, 0), (Bytes{255, 255, 255, 40}));
    EXPECT_EQ(pixel(*image, 1, 0), (Bytes{0, 0, 0, 41}));
}

TEST(Halftone, ModesAndDepths) {
    CQB_ImageFilterHalftone filter;
    auto source = make_pixels(2, 1, 32, {{120, 100, 90, 7}, {100, 100, 100, 7}});
    auto target = make_image(2, 1, 32, 33);
    // Mode 0 writes nothing.
    EXPECT_TRUE(filter.ApplyTo(*source, *target));
    EXPECT_EQ(pixel(*target, 0, 0), (Bytes{33, 33, 33, 33}));
    // Threshold 100: mean 103 is white with a fourth byte of 0, mean 100 black.
    filter.mode = CQB_ImageFilterHalftone::kModeHalftone;
    EXPECT_TRUE(filter.ApplyTo(*source, *target));
    EXPECT_EQ(pixel(*target, 0, 0), (Bytes{255, 255, 255, 0}));
    EXPECT_EQ(pixel(*target, 1, 0), (Bytes{0, 0, 0, 0}));
    auto t24 = make_image(2, 1, 24);
    EXPECT_TRUE(filter.ApplyTo(*source, *t24));
    EXPECT_EQ(pixel(*t24, 0, 0), (Bytes{255, 255, 255}));
    auto s24 = make_pixels(2, 1, 24, {{120, 100, 90}, {100, 100, 100}});
    auto t8 = make_image(2, 1, 8);
    EXPECT_TRUE(filter.ApplyTo(*s24, *t8));
    EXPECT_EQ(pixel(*t8, 0, 0), Bytes{255});
    EXPECT_EQ(pixel(*t8, 1, 0), Bytes{0});

    filter.mode = 2;
    EXPECT_FALSE(filter.ApplyTo(*source, *target));
    filter.mode = CQB_ImageFilterHalftone::kModeHalftone;
    filter.kernel = 3;
    EXPECT_FALSE(filter.ApplyTo(*source, *target));
}

TEST(Halftone, TwentyFourToTwentyFourIsACopy) {
    // A gradient with many distinct colours and repeats, every kernel.
    const std::uint32_t w = 13;
    const std::uint32_t h = 7;
    auto source = make_image(w, h, 24);
    for (std::uint32_t i = 0; i < w * h * 3; ++i) {
        source->pixels[i] = std::uint8_t((i * 37 + i / 5) % 256);
    }
    for (int kernel : {0, 1, 2}) {
        CQB_ImageFilterHalftone filter;
        filter.mode = CQB_ImageFilterHalftone::kModeHalftone;
        filter.kernel = kernel;
        auto target = make_image(w, h, 24, 1);
        ASSERT_TRUE(filter.ApplyTo(*source, *target));
        EXPECT_EQ(Bytes(target->pixels.get(), target->pixels.get() + w * h * 3),
                  Bytes(source->pixels.get(), source->pixels.get() + w * h * 3))
            << kernel;
        // The cache lives on: a second run is a copy too.
        ASSERT_TRUE(filter.ApplyTo(*source, *target));
        EXPECT_EQ(target->pixels[w * h * 3 - 1], source->pixels[w * h * 3 - 1]);
    }
}

TEST(Halftone, InPlaceThresholdKeepsAlpha) {
    CQB_ImageFilterHalftone filter;
    auto image = make_pixels(2, 1, 32, {{120, 100, 90, 40}, {100, 100, 100, 41}});
    EXPECT_TRUE(filter.Apply(*image));
    EXPECT_EQ(pixel(*image, 0, 0), (Bytes{255, 255, 255, 40}));
    EXPECT_EQ(pixel(*image, 1, 0), (Bytes{0, 0, 0, 41}));
}

}  // namespace
