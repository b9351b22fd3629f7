// The resampler's AVX2 kernels give the baseline kernels' bytes exactly, on random pictures of
// every depth and of widths that leave tails after the 32- and 16-byte steps.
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
    auto out = ResampleImagePixels(in.data(), win::RECT{0, 0, w, h}, win::RECT{0, 0, tw, th},
                                   bits);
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
    const Case cases[] = {{37, 23, 74, 46}, {64, 40, 128, 80}, {101, 7, 33, 19},
                          {19, 61, 19, 122}, {200, 3, 413, 9},  {5, 5, 3, 97},
                          {257, 31, 129, 62}, {48, 48, 48, 13}};
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int bits : {8, 24, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits " << c.w << "x" << c.h << " to "
                                            << c.tw << "x" << c.th);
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

TEST(ResampleVectorUnits, TurningWideUnitsOffIsHonoured) {
    tarnix::core::AllowWideVectorUnits(false);
    EXPECT_FALSE(tarnix::core::UseAvx2());
    tarnix::core::AllowWideVectorUnits(true);
}

}  // namespace
