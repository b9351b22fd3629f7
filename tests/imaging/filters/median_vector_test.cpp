// The median's AVX2 kernels (32-pixel networks, histograms in registers searched by prefix
// sums) give the baseline kernels' bytes exactly on pictures of every depth, across the
// networks and the histograms.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "core/system/vector_units.h"
#include "imaging/filters/median.h"
#include "tests/imaging/filters/filter_images.h"

namespace {

std::vector<std::uint8_t> median_bytes_with(bool wide, const CQB_Image& source, int radius) {
    auto image =
        tarnix::imaging::test::make_image(source.width, source.height, source.bits_per_pixel);
    std::memcpy(image->pixels.get(), source.pixels.get(), source.byte_size);
    CQB_ImageFilterMedian2 median;
    median.SetRadius(radius);
    tarnix::core::AllowWideVectorUnits(wide);
    median.Apply(*image);
    tarnix::core::AllowWideVectorUnits(true);
    return {image->pixels.get(), image->pixels.get() + image->byte_size};
}

TEST(MedianVectorUnits, WideKernelsGiveTheBaselineBytes) {
    struct Case {
        std::uint32_t w, h;
        int bits;
        int radius;
    };
    // Radii 1-3 run the networks, 4 and up the histograms; widths leave tails after 16 and 32.
    const Case cases[] = {{45, 17, 8, 1},  {70, 9, 8, 2},   {33, 40, 24, 3},  {97, 13, 32, 2},
                          {64, 31, 8, 4},  {51, 29, 24, 6}, {120, 25, 8, 10}, {9, 60, 32, 1},
                          {1000, 6, 8, 5}, {17, 3, 8, 3}};
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " " << c.bits << " bits, radius " << c.radius);
        auto source = tarnix::imaging::test::make_image(c.w, c.h, c.bits);
        for (std::uint32_t i = 0; i < source->byte_size; ++i) {
            source->pixels[i] = std::uint8_t(byte(rng));
        }
        EXPECT_EQ(median_bytes_with(true, *source, c.radius),
                  median_bytes_with(false, *source, c.radius));
    }
}

// The histogram kernel's prefix-sum searches against the baseline's bin walks: medians on the
// edges of coarse bins, in the first and last bin, windows of up to 255 x 255 values, and
// pictures wide enough for several stripes.
TEST(MedianVectorUnits, WideHistogramSearchGivesTheBaselineBytes) {
    enum class Fill { kRandom, kTwoLevels, kBinEdges, kGradient, kBlack, kWhite };
    struct Case {
        std::uint32_t w, h;
        int bits;
        int radius;
        Fill fill;
    };
    const Case cases[] = {{150, 30, 8, 10, Fill::kBinEdges},  {90, 40, 24, 10, Fill::kTwoLevels},
                          {300, 20, 8, 10, Fill::kGradient},  {40, 30, 32, 10, Fill::kWhite},
                          {40, 30, 8, 10, Fill::kBlack},      {2100, 5, 8, 10, Fill::kRandom},
                          {1500, 4, 24, 50, Fill::kBinEdges}, {260, 6, 8, 127, Fill::kRandom},
                          {200, 5, 8, 127, Fill::kWhite},     {80, 70, 32, 4, Fill::kBinEdges}};
    std::mt19937 rng(4107);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.bits << " bits, radius "
                                        << c.radius << ", fill " << int(c.fill));
        auto source = tarnix::imaging::test::make_image(c.w, c.h, c.bits);
        for (std::uint32_t i = 0; i < source->byte_size; ++i) {
            const std::uint32_t v = rng();
            std::uint8_t b = 0;
            switch (c.fill) {
                case Fill::kRandom:
                    b = std::uint8_t(v);
                    break;
                case Fill::kTwoLevels:
                    b = (v & 1) ? 255 : 0;
                    break;
                case Fill::kBinEdges:
                    b = std::uint8_t(16 * (v % 16) + ((v >> 4) & 1 ? 15 : 0));
                    break;
                case Fill::kGradient:
                    b = std::uint8_t(i / 7 + (v & 3));
                    break;
                case Fill::kBlack:
                    b = 0;
                    break;
                case Fill::kWhite:
                    b = 255;
                    break;
            }
            source->pixels[i] = b;
        }
        EXPECT_EQ(median_bytes_with(true, *source, c.radius),
                  median_bytes_with(false, *source, c.radius));
    }
}

}  // namespace
