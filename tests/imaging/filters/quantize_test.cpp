// Colour quantisation: palettes of small images made to show one rule each.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "imaging/filters/quantize.h"
#include "tests/imaging/filters/filter_images.h"
#include "tests/support/ppm_image.h"
#include "tests/support/reference_tools.h"

namespace {

using tarnix::imaging::test::make_image;
using tarnix::imaging::test::pixel;

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;

std::unique_ptr<CQB_Image> from_rows(std::uint32_t w, std::uint32_t h, int bits,
                                     const std::vector<Bytes>& pixels) {
    auto image = make_image(w, h, bits);
    std::size_t i = 0;
    for (const Bytes& p : pixels) {
        for (std::uint8_t b : p) {
            image->pixels[i++] = b;
        }
    }
    return image;
}

std::vector<Rgb> palette_of(const CQB_Image& image) {
    std::vector<Rgb> out;
    if (image.palette) {
        for (const auto& e : *image.palette) {
            out.push_back({(*e)[0], (*e)[1], (*e)[2]});
        }
    }
    return out;
}

// Images 4 or fewer pixels high keep their colours: smoothing skips a two-pixel border.
TEST(Quantize, ThreeColoursStayDarkToLight) {
    const Bytes light{200, 200, 200}, dark{10, 20, 30}, red{100, 0, 0};
    auto source = from_rows(3, 2, 24, {light, dark, red, red, light, dark});
    CQB_Image target;
    CQB_ImageFilterQuantize2 quantize;
    EXPECT_EQ(quantize.ColorCount(), 5);
    ASSERT_TRUE(quantize.ApplyTo(*source, target));
    EXPECT_EQ(palette_of(target), (std::vector<Rgb>{{10, 20, 30}, {100, 0, 0}, {200, 200, 200}}));
    EXPECT_EQ(target.bits_per_pixel, 24);
    EXPECT_FALSE(target.IsTransparent());
    EXPECT_EQ(pixel(target, 0, 0), light);
    EXPECT_EQ(pixel(target, 1, 0), dark);
    EXPECT_EQ(pixel(target, 0, 1), red);
}

TEST(Quantize, TwoColoursWithSixteenWanted) {
    std::vector<Bytes> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back(i % 3 == 0 ? Bytes{240, 10, 10} : Bytes{20, 20, 250});
    }
    auto source = from_rows(10, 4, 24, rows);
    CQB_Image target;
    CQB_ImageFilterQuantize2 quantize;
    quantize.SetColorCount(16);
    ASSERT_TRUE(quantize.ApplyTo(*source, target));
    const auto palette = palette_of(target);
    ASSERT_EQ(palette.size(), 2u);
    for (std::uint32_t i = 0; i < 40; ++i) {
        const Bytes p = pixel(target, i % 10, i / 10);
        const Rgb c{p[0], p[1], p[2]};
        ASSERT_TRUE(c == palette[0] || c == palette[1]) << i;  // never black past the palette
        ASSERT_EQ(p, rows[i]);
    }
}

TEST(Quantize, PruningFoldsTheRarestColourIntoItsNeighbour) {
    // Leaf impurities: (0,0,1) 1 << 2, (0,0,0) 10 << 2, white 10 << 16.
    std::vector<Bytes> rows(10, Bytes{0, 0, 0});
    rows.push_back({0, 0, 1});
    rows.insert(rows.end(), 10, Bytes{255, 255, 255});
    auto source = from_rows(7, 3, 24, rows);
    CQB_Image target;
    CQB_ImageFilterQuantize2 quantize;
    quantize.SetColorCount(2);
    ASSERT_TRUE(quantize.ApplyTo(*source, target));
    EXPECT_EQ(palette_of(target), (std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}}));
    EXPECT_EQ(pixel(target, 3, 1), (Bytes{0, 0, 0}));
}

TEST(Quantize, EqualBrightnessKeepsTreeOrder) {
    // Green's child slot (2) comes before red's (4) in the octree.
    auto source = from_rows(2, 1, 24, {{30, 0, 0}, {0, 30, 0}});
    CQB_Image target;
    CQB_ImageFilterQuantize2 quantize;
    ASSERT_TRUE(quantize.ApplyTo(*source, target));
    EXPECT_EQ(palette_of(target), (std::vector<Rgb>{{0, 30, 0}, {30, 0, 0}}));
}

TEST(Quantize, TransparentColourAvoidsEveryEntry) {
    // Reds 0, 1 and 5 are taken: red 2 is the first free one; green and blue 0 are free.
    auto source =
        from_rows(4, 1, 32, {{0, 10, 20, 255}, {1, 30, 40, 255}, {5, 60, 70, 255}, {0, 10, 20, 0}});
    CQB_Image target;
    CQB_ImageFilterQuantize2 quantize;
    ASSERT_TRUE(quantize.ApplyTo(*source, target));
    EXPECT_EQ(palette_of(target).size(), 3u);
    EXPECT_EQ(pixel(target, 3, 0), (Bytes{2, 0, 0}));
    EXPECT_EQ(pixel(target, 1, 0), (Bytes{1, 30, 40}));
    EXPECT_TRUE(target.IsTransparent());
}

TEST(Quantize, TransparentAreaSpreadsTwoPixelsThroughTheSmoothing) {
    // 10 x 10, columns 7..9 fully transparent.
    std::vector<Bytes> rows;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            rows.push_back(x >= 7 ? Bytes{0, 0, 0, 0} : Bytes{200, 100, 50, 255});
        }
    }
    auto source = from_rows(10, 10, 32, rows);
    CQB_Image target;
    CQB_ImageFilterQuantize2 quantize;
    ASSERT_TRUE(quantize.ApplyTo(*source, target));
    EXPECT_TRUE(target.IsTransparent());
    // The transparent colour: per channel the first value no entry has.
    Bytes clear(3);
    const auto palette = palette_of(target);
    for (int c = 0; c < 3; ++c) {
        int v = 0;
        bool used = true;
        while (used) {
            used = false;
            for (const Rgb& e : palette) {
                used = used || e[std::size_t(c)] == v;
            }
            v += used ? 1 : 0;
        }
        clear[std::size_t(c)] = std::uint8_t(v);
    }
    struct Case {
        std::uint32_t x, y;
        bool transparent;
    };
    for (const Case& c :
         {Case{8, 5, true}, Case{7, 0, true}, Case{5, 5, true}, Case{6, 3, true}, Case{4, 5, false},
          Case{6, 0, false}, Case{5, 1, false}, Case{0, 0, false}}) {
        const Bytes p = pixel(target, c.x, c.y);
        EXPECT_EQ(p == clear, c.transparent) << c.x << "," << c.y;
    }
    EXPECT_EQ(pixel(target, 4, 5), (Bytes{200, 100, 50}));
}

TEST(Quantize, BorderColoursAreNotSmoothed) {
    std::vector<Bytes> rows(36, Bytes{50, 50, 50});
    rows[0] = {250, 0, 0};
    auto source = from_rows(6, 6, 24, rows);
    CQB_Image target;
    CQB_ImageFilterQuantize2 quantize;
    ASSERT_TRUE(quantize.ApplyTo(*source, target));
    EXPECT_EQ(pixel(target, 0, 0), (Bytes{250, 0, 0}));
    EXPECT_EQ(pixel(target, 1, 1), (Bytes{50, 50, 50}));
    EXPECT_EQ(pixel(target, 3, 3), (Bytes{50, 50, 50}));
    // (2, 2) sees the red corner at weight 2: (2 x 250 + 157 x 50) / 159 = 52, 157 x 50 / 159 = 49.
    EXPECT_EQ(pixel(target, 2, 2), (Bytes{52, 49, 49}));
}

TEST(Quantize, RefusesWhatItCannotRead) {
    CQB_ImageFilterQuantize2 quantize;
    CQB_Image target;
    auto grey = make_image(4, 4, 8);
    EXPECT_FALSE(quantize.ApplyTo(*grey, target));
    auto empty = make_image(0, 0, 24);
    EXPECT_FALSE(quantize.ApplyTo(*empty, target));
    auto short_buffer = make_image(4, 4, 32);
    short_buffer->byte_size -= 1;
    EXPECT_FALSE(quantize.ApplyTo(*short_buffer, target));
    EXPECT_EQ(target.pixels, nullptr);
    struct Case {
        int set, stored;
    };
    for (const Case& c : {Case{0, 1}, Case{300, 256}, Case{255, 255}, Case{-7, 1}}) {
        quantize.SetColorCount(c.set);
        EXPECT_EQ(quantize.ColorCount(), c.stored);
    }
}

TEST(Quantize, QuantisesInPlace) {
    auto image = from_rows(3, 1, 24, {{9, 9, 9}, {1, 2, 3}, {9, 9, 9}});
    CQB_ImageFilterQuantize2 quantize;
    ASSERT_TRUE(quantize.ApplyTo(*image, *image));
    EXPECT_EQ(palette_of(*image), (std::vector<Rgb>{{1, 2, 3}, {9, 9, 9}}));
    EXPECT_EQ(pixel(*image, 1, 0), (Bytes{1, 2, 3}));
}

}  // namespace

namespace {

// The mean distance in RGB between corresponding pixels.
double mean_error(const std::uint8_t* a, const std::uint8_t* b, std::size_t pixels) {
    double sum = 0;
    for (std::size_t i = 0; i < pixels * 3; i += 3) {
        const double dr = double(a[i]) - b[i];
        const double dg = double(a[i + 1]) - b[i + 1];
        const double db = double(a[i + 2]) - b[i + 2];
        sum += std::sqrt(dr * dr + dg * dg + db * db);
    }
    return sum / double(pixels);
}

TEST(QuantizeReference, WithinOneAndAHalfTimesImageMagicksError) {
    ASSERT_TOOL("convert", "imagemagick");
    for (const char* name : {"landscape", "still_life", "fractal"}) {
        const std::string path =
            std::string(TARNIX_SOURCE_DIR) + "/tests/data/photos/" + name + ".ppm";
        auto photo = tarnix::test::read_ppm(path);
        ASSERT_NE(photo, nullptr) << path;
        const std::size_t pixels = std::size_t(photo->width) * photo->height;
        for (int n : {5, 16, 255}) {
            CQB_Image ours;
            CQB_ImageFilterQuantize2 quantize;
            quantize.SetColorCount(n);
            ASSERT_TRUE(quantize.ApplyTo(*photo, ours));
            EXPECT_LE(palette_of(ours).size(), std::size_t(n));
            const std::string theirs =
                tarnix::test::command_output("convert " + path + " +dither -colors " +
                                             std::to_string(n) + " -depth 8 rgb:- 2>/dev/null");
            ASSERT_EQ(theirs.size(), pixels * 3) << name;
            const double our_error = mean_error(ours.pixels.get(), photo->pixels.get(), pixels);
            const double their_error = mean_error(
                reinterpret_cast<const std::uint8_t*>(theirs.data()), photo->pixels.get(), pixels);
            EXPECT_LE(our_error, 1.5 * their_error)
                << name << " n " << n << ": " << our_error << " against " << their_error;
        }
    }
}

}  // namespace
