// The resampler's AVX2 kernels give the baseline kernels' bytes exactly, on random pictures of
// every depth and of widths that leave tails after the 32- and 16-byte steps and the groups of
// eight pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/draw/resample.h"
#include "core/system/vector_units.h"

namespace {

std::vector<std::uint8_t> resampled_with(bool wide, const std::vector<std::uint8_t>& in, int w,
                                         int h, int tw, int th, int bits) {
    tarnix::core::AllowWideVectorUnits(wide);
    auto out = ResampleImagePixels(in.data(), win::RECT{0, 0, w, h}, win::RECT{0, 0, tw, th}, bits);
    tarnix::core::AllowWideVectorUnits(true);
    if (!out) {
        return {};
    }
    return {out.get(), out.get() + std::size_t(tw) * th * (bits / 8)};
}

TEST(ResampleVectorUnits, WideKernelsGiveTheBaselineBytes) {
    struct Case {
        int w, h, tw, th;
    };
    // Up, down, one axis only, and sizes off every step width.
    const Case cases[] = {{37, 23, 74, 46},   {64, 40, 128, 80}, {101, 7, 33, 19},
                          {19, 61, 19, 122},  {200, 3, 413, 9},  {5, 5, 3, 97},
                          {257, 31, 129, 62}, {48, 48, 48, 13}};
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int bits : {8, 24, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << bits << " bits " << c.w << "x" << c.h << " to " << c.tw << "x" << c.th);
            std::vector<std::uint8_t> in(std::size_t(c.w) * c.h * (bits / 8));
            for (auto& b : in) {
                b = std::uint8_t(byte(rng));
            }
            const auto baseline = resampled_with(false, in, c.w, c.h, c.tw, c.th, bits);
            const auto wide = resampled_with(true, in, c.w, c.h, c.tw, c.th, bits);
            ASSERT_FALSE(baseline.empty());
            EXPECT_EQ(wide, baseline);
        }
    }
}

// Enlargements whose horizontal pass the wide kernel takes eight pixels at a time: scales with
// inexact weights, groups that fall back where their taps spread too far, widths that leave a
// tail after the last group, and pictures of few levels whose sums fall on rounding ties.
TEST(ResampleVectorUnits, WideHorizontalPassGivesTheBaselineBytes) {
    struct Case {
        int w, h, tw, th;
        int levels;  // distinct channel values, 0 for any
    };
    const Case cases[] = {{50, 9, 100, 9, 0},    {61, 5, 143, 5, 0},    {33, 4, 99, 4, 0},
                          {97, 3, 131, 3, 0},    {16, 2, 17, 2, 0},     {40, 6, 41, 12, 0},
                          {1000, 2, 2000, 3, 0}, {23, 7, 70, 15, 3},    {64, 4, 160, 4, 2},
                          {7, 3, 16, 3, 0},      {301, 5, 1000, 11, 5}, {88, 9, 176, 18, 2}};
    std::mt19937 rng(7);
    for (int bits : {24, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits " << c.w << "x" << c.h << " to "
                                            << c.tw << "x" << c.th << " levels " << c.levels);
            std::uniform_int_distribution<int> value(0, c.levels ? c.levels - 1 : 255);
            std::vector<std::uint8_t> in(std::size_t(c.w) * c.h * (bits / 8));
            for (auto& b : in) {
                const int v = value(rng);
                b = std::uint8_t(c.levels ? v * 255 / (c.levels - 1) : v);
            }
            const auto baseline = resampled_with(false, in, c.w, c.h, c.tw, c.th, bits);
            const auto wide = resampled_with(true, in, c.w, c.h, c.tw, c.th, bits);
            ASSERT_FALSE(baseline.empty());
            EXPECT_EQ(wide, baseline);
        }
    }
}

// Doubling one axis of n pixels: pixel 2i is source pixel i, pixel 2i + 1 rounds the mean of
// pixels i and i + 1 half up, and the last pixel repeats the last source pixel (the tent's other
// tap lies outside the picture).
std::vector<std::uint8_t> doubled_rows_for_test(const std::vector<std::uint8_t>& in,
                                                std::size_t row_bytes, int rows) {
    std::vector<std::uint8_t> out(row_bytes * std::size_t(2 * rows));
    for (int y = 0; y < 2 * rows; ++y) {
        const std::uint8_t* a = in.data() + std::size_t(y / 2) * row_bytes;
        const std::uint8_t* b = y % 2 && y / 2 + 1 < rows ? a + row_bytes : a;
        for (std::size_t i = 0; i < row_bytes; ++i) {
            out[std::size_t(y) * row_bytes + i] = std::uint8_t((a[i] + b[i] + 1) / 2);
        }
    }
    return out;
}

TEST(ResampleVectorUnits, DoublingCopiesAndAveragesRows) {
    std::mt19937 rng(99);
    for (int bits : {8, 24, 32}) {
        for (int w : {1, 13, 70}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << w);
            const int h = 9;
            const std::size_t row_bytes = std::size_t(w) * (bits / 8);
            std::vector<std::uint8_t> in(row_bytes * h);
            for (auto& b : in) {
                b = std::uint8_t(rng());
            }
            const auto expected = doubled_rows_for_test(in, row_bytes, h);
            for (bool wide : {false, true}) {
                EXPECT_EQ(resampled_with(wide, in, w, h, w, 2 * h, bits), expected);
            }
        }
    }
}

TEST(ResampleVectorUnits, TurningWideUnitsOffIsHonoured) {
    tarnix::core::AllowWideVectorUnits(false);
    EXPECT_FALSE(tarnix::core::UseAvx2());
    tarnix::core::AllowWideVectorUnits(true);
}

}  // namespace
