// The triangle resampler: worked examples of the tent weights, single-axis passes, refusals, and
// a plain two-pass reference over many sizes and depths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/draw/resample.h"

namespace {

win::RECT size(int w, int h) {
    return win::RECT{0, 0, w, h};
}

std::vector<std::uint8_t> resampled(const std::vector<std::uint8_t>& in, int w, int h, int tw,
                                    int th, int bits) {
    auto out = ResampleImagePixels(in.data(), size(w, h), size(tw, th), bits);
    if (!out) {
        return {};
    }
    return {out.get(), out.get() + std::size_t(tw) * th * (bits / 8)};
}

// The filter written out plainly: per axis, destination j centred on source j / s with a tent
// of radius max(1, 1 / s), at most 2 * ceil(r) + 1 taps, weights normalised; the vertical pass
// walks each column.
std::vector<double> tent(int j, int n, int m, int& first) {
    double s = double(n) / m;
    double r = s < 1 ? 1 / s : 1, q = s < 1 ? s : 1;
    int most = 2 * int(std::ceil(r)) + 1;
    double c = j / s;
    int lo = std::max(0, int(std::floor(c - r)));
    int hi = std::min(m - 1, int(std::ceil(c + r)));
    if (hi - lo + 1 > most) {
        lo < (m - 1) / 2 ? ++lo : --hi;
    }
    std::vector<double> w;
    double total = 0;
    for (int k = lo; k <= hi; ++k) {
        double d = std::fabs((c - k) * q);
        w.push_back(d < 1 ? (1 - d) * q : 0);
        total += w.back();
    }
    for (double& v : w) {
        v = total > 0 ? v / total : v;
    }
    first = lo;
    return w;
}

std::vector<std::uint8_t> reference(const std::vector<std::uint8_t>& in, int w, int h, int tw,
                                    int th, int c) {
    std::vector<std::uint8_t> mid(std::size_t(tw) * h * c), out(std::size_t(tw) * th * c);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < tw; ++x) {
            int first = 0;
            std::vector<double> wt = tw == w ? std::vector<double>{1} : tent(x, tw, w, first);
            if (tw == w) {
                first = x;
            }
            for (int k = 0; k < c; ++k) {
                double sum = 0;
                for (std::size_t t = 0; t < wt.size(); ++t) {
                    sum += in[(std::size_t(y) * w + first + t) * c + k] * wt[t];
                }
                mid[(std::size_t(y) * tw + x) * c + k] = std::uint8_t(unsigned(sum + 0.5));
            }
        }
    }
    for (int x = 0; x < tw; ++x) {
        for (int y = 0; y < th; ++y) {
            int first = 0;
            std::vector<double> wt = th == h ? std::vector<double>{1} : tent(y, th, h, first);
            if (th == h) {
                first = y;
            }
            for (int k = 0; k < c; ++k) {
                double sum = 0;
                for (std::size_t t = 0; t < wt.size(); ++t) {
                    sum += mid[((first + t) * tw + x) * c + k] * wt[t];
                }
                out[(std::size_t(y) * tw + x) * c + k] = std::uint8_t(unsigned(sum + 0.5));
            }
        }
    }
    return out;
}

}  // namespace

TEST(ResampleImagePixels, WorkedExamples) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> in;
        int w, h, tw, th, bits;
        std::vector<std::uint8_t> want;
    };
    const Case cases[] = {
        // Centres 0, 0.5, 1, 1.5: source 0, their mean rounded half up, source 1, source 1.
        {"2 to 4", {10, 21}, 2, 1, 4, 1, 8, {10, 16, 21, 21}},
        {"2 to 4 at 24 bits",
         {10, 0, 255, 21, 1, 0},
         2,
         1,
         4,
         1,
         24,
         {10, 0, 255, 16, 1, 128, 21, 1, 0, 21, 1, 0}},
        {"2 to 4 at 32 bits, alpha filtered like a colour",
         {10, 0, 0, 255, 21, 0, 0, 0},
         2,
         1,
         4,
         1,
         32,
         {10, 0, 0, 255, 16, 0, 0, 128, 21, 0, 0, 0, 21, 0, 0, 0}},
        // Halving: pixel 0 takes 2/3 of source 0 and 1/3 of source 1; pixel 1 is centred on
        // source 2 with weights 1/4, 1/2, 1/4.
        {"4 to 2", {90, 30, 60, 120}, 4, 1, 2, 1, 8, {70, 68}},
        // A width change only: every row on its own, the vertical pass copies.
        {"width only", {90, 30, 60, 120, 0, 255, 0, 255}, 4, 2, 2, 2, 8, {70, 68, 85, 128}},
        // A height change only: every column on its own, the horizontal pass copies.
        {"height only", {90, 0, 30, 255, 60, 0, 120, 255}, 2, 4, 2, 2, 8, {70, 85, 68, 128}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resampled(c.in, c.w, c.h, c.tw, c.th, c.bits), c.want) << c.what;
    }
}

TEST(ResampleImagePixels, RefusesWhatItCannotDo) {
    std::vector<std::uint8_t> in(64 * 4, 7);
    struct Case {
        const char* what;
        win::RECT from, to;
        int bits;
    };
    const Case cases[] = {
        {"equal sizes", size(4, 4), size(4, 4), 32},
        {"equal sizes at other places", win::RECT{3, 3, 7, 7}, win::RECT{-2, 5, 2, 9}, 8},
        {"16 bits", size(4, 4), size(2, 2), 16},
        {"1 bit", size(4, 4), size(2, 2), 1},
        {"empty destination", size(4, 4), win::RECT{0, 0, 0, 2}, 8},
        {"negative destination", size(4, 4), win::RECT{5, 0, 0, 2}, 8},
        {"empty source", win::RECT{0, 0, 4, 0}, size(2, 2), 8},
        {"40000 x 10", size(4, 4), size(40000, 10), 8},
        {"over 2^28 pixels", size(4, 4), size(20000, 20000), 8},
        {"sides that overflow 32 bits", size(4, 4), win::RECT{-2147483647, 0, 2147483647, 1}, 8},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ResampleImagePixels(in.data(), c.from, c.to, c.bits)) << c.what;
    }
    EXPECT_FALSE(ResampleImagePixels(nullptr, size(4, 4), size(2, 2), 8));
}

TEST(ResampleImagePixels, OnlyRectangleSizesMatter) {
    const std::vector<std::uint8_t> in = {90, 30, 60, 120};
    auto out = ResampleImagePixels(in.data(), win::RECT{10, -4, 14, -3}, win::RECT{7, 7, 9, 8}, 8);
    ASSERT_TRUE(out);
    EXPECT_EQ(out[0], 70);
    EXPECT_EQ(out[1], 68);
}

TEST(ResampleImagePixels, UniformImagesStayUniform) {
    struct Size {
        int w, h, tw, th;
    };
    const Size sizes[] = {{1, 1, 7, 3},  {7, 5, 3, 11},  {13, 2, 1, 1},  {100, 1, 3, 1},
                          {3, 9, 40, 2}, {64, 64, 5, 5}, {5, 5, 64, 64}, {257, 3, 256, 4}};
    const std::uint8_t colour[] = {37, 200, 123, 255};
    for (int bits : {8, 24, 32}) {
        int c = bits / 8;
        for (const Size& s : sizes) {
            std::vector<std::uint8_t> in(std::size_t(s.w) * s.h * c);
            for (std::size_t i = 0; i < in.size(); ++i) {
                in[i] = colour[i % c];
            }
            std::vector<std::uint8_t> out = resampled(in, s.w, s.h, s.tw, s.th, bits);
            ASSERT_EQ(out.size(), std::size_t(s.tw) * s.th * c) << bits << " " << s.w;
            for (std::size_t i = 0; i < out.size(); ++i) {
                ASSERT_EQ(out[i], colour[i % c]) << bits << " bits, " << s.w << "x" << s.h << " to "
                                                 << s.tw << "x" << s.th << ", byte " << i;
            }
        }
    }
}

TEST(ResampleImagePixels, MatchesThePlainTwoPassFilter) {
    std::mt19937 random(54);
    std::uniform_int_distribution<int> side(1, 40);
    std::uniform_int_distribution<int> byte(0, 255);
    const int depths[] = {8, 24, 32};
    for (int round = 0; round < 300; ++round) {
        int w = side(random), h = side(random), tw = side(random), th = side(random);
        if (round % 7 == 0) {
            tw = w;  // one axis copied
        }
        if (w == tw && h == th) {
            continue;
        }
        int bits = depths[round % 3];
        int c = bits / 8;
        std::vector<std::uint8_t> in(std::size_t(w) * h * c);
        for (std::uint8_t& v : in) {
            v = std::uint8_t(byte(random));
        }
        ASSERT_EQ(resampled(in, w, h, tw, th, bits), reference(in, w, h, tw, th, c))
            << w << "x" << h << " to " << tw << "x" << th << " at " << bits;
    }
}

// Inputs that land on rounding ties: two-level and evenly spaced values under whole and simple
// fractional scales give sums of exactly k + 0.5, or within the double weights' rounding of it.
TEST(ResampleImagePixels, MatchesThePlainFilterNearRoundingTies) {
    struct Scale {
        int w, h, tw, th;
    };
    const Scale scales[] = {
        {7, 5, 14, 10},   // twice: weights of 1/2
        {6, 4, 18, 12},   // three times: thirds
        {5, 3, 20, 12},   // four times: quarters
        {30, 21, 10, 7},  // a third
        {50, 9, 10, 3},   // a fifth and a third
        {70, 12, 10, 2},  // a seventh and a sixth: tents over several groups of taps
        {97, 13, 5, 4},   // wide uneven tents
        {40, 40, 33, 17},
        {3, 2, 300, 2},
        {601, 3, 2, 1},
        {32767, 1, 2, 1},  // tents of thousands of taps
        {32767, 1, 1, 1},
    };
    const std::vector<std::uint8_t> levels[] = {{0, 255}, {100, 101}, {0, 1}, {0, 85, 170, 255}};
    std::mt19937 random(98);
    for (const Scale& s : scales) {
        for (int bits : {8, 24, 32}) {
            const int c = bits / 8;
            for (const std::vector<std::uint8_t>& level : levels) {
                std::uniform_int_distribution<std::size_t> pick(0, level.size() - 1);
                std::vector<std::uint8_t> in(std::size_t(s.w) * s.h * c);
                for (std::uint8_t& v : in) {
                    v = level[pick(random)];
                }
                ASSERT_EQ(resampled(in, s.w, s.h, s.tw, s.th, bits),
                          reference(in, s.w, s.h, s.tw, s.th, c))
                    << s.w << "x" << s.h << " to " << s.tw << "x" << s.th << " at " << bits
                    << " over " << level.size() << " levels from " << int(level[0]);
            }
        }
    }
}
