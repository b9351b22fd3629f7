// Black and white and gray levels: threshold, ordered patterns, error diffusion, the gray
// methods and the pattern tables as published.
#include "imaging/filters/black_white.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "imaging/filters/dither_tables.h"
#include "tests/imaging/filters/filter_images.h"

namespace {

using namespace tarnix::imaging;
using tarnix::imaging::test::make_image;
using tarnix::imaging::test::make_pixels;
using tarnix::imaging::test::pixel;
using Bytes = std::vector<std::uint8_t>;

TEST(BlackWhite, ThresholdWithoutDithering) {
    struct Case {
        std::uint8_t gray;
        std::uint8_t expected;
    };
    const Case cases[] = {{127, 0}, {128, 255}, {0, 0}, {255, 255}};
    for (const Case& c : cases) {
        for (int bits : {8, 24, 32}) {
            auto source = make_image(3, 2, bits, c.gray);
            for (int tbits : {8, 24, 32}) {
                auto target = make_image(3, 2, tbits, 77);
                CQB_ImageFilterBlackWhite filter;
                ASSERT_TRUE(filter.ApplyTo(*source, *target));
                Bytes expected(std::size_t(tbits / 8), c.expected);
                if (tbits == 32) {
                    expected[3] = 255;
                }
                EXPECT_EQ(pixel(*target, 2, 1), expected) << int(c.gray) << " " << bits;
            }
        }
    }
}

TEST(BlackWhite, MeanOfTheColourBytesIgnoresAlpha) {
    // (100 + 200 + 84) / 3 = 128 > 127; alpha 0 does not count.
    auto source = make_pixels(2, 1, 32, {{100, 200, 84, 0}, {100, 200, 81, 255}});
    auto target = make_image(2, 1, 24);
    CQB_ImageFilterBlackWhite filter;
    ASSERT_TRUE(filter.ApplyTo(*source, *target));
    EXPECT_EQ(pixel(*target, 0, 0), (Bytes{255, 255, 255}));
    EXPECT_EQ(pixel(*target, 1, 0), (Bytes{0, 0, 0}));
}

TEST(BlackWhite, BayerTwoByTwoOnUniformGray) {
    auto source = make_image(6, 4, 8, 128);
    auto target = make_image(6, 4, 8);
    CQB_ImageFilterBlackWhite filter;
    filter.SetMethod(CQB_ImageFilterDitherBase::kOrdered);
    filter.SetPattern(kPatternBayer);
    filter.SetMatrixSize(2);
    ASSERT_TRUE(filter.ApplyTo(*source, *target));
    EXPECT_EQ(filter.LevelCount(), 5);
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 6; ++x) {
            const std::uint8_t expected = (x % 2) == (y % 2) ? 255 : 0;
            EXPECT_EQ(pixel(*target, x, y)[0], expected) << x << "," << y;
        }
    }
}

TEST(BlackWhite, OrderedOnBlackAndWhite) {
    for (int pattern : {kPatternDot, kPatternBayer, kPatternCorner, kPattern45Degree}) {
        for (int n : {2, 4, 6, 8}) {
            for (std::uint8_t gray : {0, 255}) {
                auto source = make_image(9, 9, 24, gray);
                auto target = make_image(9, 9, 8, 77);
                CQB_ImageFilterBlackWhite filter;
                filter.SetMethod(CQB_ImageFilterDitherBase::kOrdered);
                filter.SetPattern(pattern);
                filter.SetMatrixSize(n);
                ASSERT_TRUE(filter.ApplyTo(*source, *target));
                for (std::uint32_t i = 0; i < 81; ++i) {
                    ASSERT_EQ(target->pixels[i], gray) << pattern << " n=" << n << " at " << i;
                }
            }
        }
    }
}

TEST(BlackWhite, OrderedSizeWithoutTableFallsBackToThreshold) {
    struct Case {
        int pattern;
        int size;
    };
    const Case cases[] = {
        {kPatternBayer, 9}, {kPattern45Degree, 5}, {kPatternDot, 1}, {kPatternCorner, -3}, {7, 4}};
    for (const Case& c : cases) {
        auto source = make_pixels(2, 1, 8, {{127}, {128}});
        auto target = make_image(2, 1, 8);
        CQB_ImageFilterBlackWhite filter;
        filter.SetMethod(CQB_ImageFilterDitherBase::kOrdered);
        filter.SetPattern(c.pattern);
        filter.SetMatrixSize(c.size);
        ASSERT_TRUE(filter.ApplyTo(*source, *target));
        EXPECT_EQ(pixel(*target, 0, 0)[0], 0);
        EXPECT_EQ(pixel(*target, 1, 0)[0], 255);
        EXPECT_EQ(filter.SelectedTable(), nullptr);
    }
}

TEST(BlackWhite, FloydSteinbergOnOnePixelWideImage) {
    // Only the pixel below takes the error, 5/16 of it: 100 leaves e = 100 and the pixel below
    // reads 100 + 31.25 -> 131 (white) or 90 + 31.25 -> 121 (black). Had it taken any other
    // weight (7/16, 3/16, 1/16) 100 would stay black.
    struct Case {
        Bytes column;
        Bytes expected;
    };
    const Case cases[] = {
        {{100, 100}, {0, 255}},   {{100, 90}, {0, 0}}, {{100, 97}, {0, 255}},  // 97 + 31.25 = 128
        {{100, 96}, {0, 0}},                                                   // 96 + 31.25 = 127
        {{200, 150}, {255, 255}},  // e = -55: 150 - 17.19 = 132
    };
    for (const Case& c : cases) {
        auto source = make_image(1, std::uint32_t(c.column.size()), 8);
        for (std::size_t i = 0; i < c.column.size(); ++i) {
            source->pixels[i] = c.column[i];
        }
        auto target = make_image(1, std::uint32_t(c.column.size()), 8);
        CQB_ImageFilterBlackWhite filter;
        filter.SetMethod(CQB_ImageFilterDitherBase::kFloydSteinberg);
        ASSERT_TRUE(filter.ApplyTo(*source, *target));
        for (std::size_t i = 0; i < c.column.size(); ++i) {
            EXPECT_EQ(target->pixels[i], c.expected[i]) << int(c.column[0]) << "/" << i;
        }
    }
}

TEST(BlackWhite, ErrorDiffusionKernels) {
    // One row: the right neighbour takes 7/16 (Floyd), 7/48 (Jarvis) or 8/42 (Stucki) of
    // e = 100.
    struct Row {
        int method;
        std::uint8_t right;
        std::uint8_t expected;
    };
    const Row rows[] = {
        {CQB_ImageFilterDitherBase::kFloydSteinberg, 85, 255},  // 85 + 43.75 = 128
        {CQB_ImageFilterDitherBase::kFloydSteinberg, 84, 0},    // 127
        {CQB_ImageFilterDitherBase::kJarvis, 114, 255},         // 114 + 14.58 = 128
        {CQB_ImageFilterDitherBase::kJarvis, 113, 0},
        {CQB_ImageFilterDitherBase::kStucki, 109, 255},  // 109 + 19.05 = 128
        {CQB_ImageFilterDitherBase::kStucki, 108, 0},
    };
    for (const Row& r : rows) {
        auto source = make_pixels(2, 1, 8, {{100}, {r.right}});
        auto target = make_image(2, 1, 8);
        CQB_ImageFilterBlackWhite filter;
        filter.SetMethod(r.method);
        ASSERT_TRUE(filter.ApplyTo(*source, *target));
        EXPECT_EQ(target->pixels[0], 0);
        EXPECT_EQ(target->pixels[1], r.expected) << r.method << " " << int(r.right);
    }
}

TEST(Grayscale, LevelsAreClamped) {
    struct Case {
        int levels;
        int stored;
        std::uint8_t gray;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {1, 2, 127, 0}, {1, 2, 128, 255}, {400, 255, 77, 77}, {255, 255, 200, 200},
        {3, 3, 63, 0},  {3, 3, 64, 127},  {3, 3, 255, 254},   {2, 2, 255, 255},
    };
    for (const Case& c : cases) {
        auto source = make_image(1, 1, 8, c.gray);
        auto target = make_image(1, 1, 8);
        CQB_ImageFilterGrayscale filter;
        filter.gray_levels = c.levels;
        ASSERT_TRUE(filter.ApplyTo(*source, *target));
        EXPECT_EQ(filter.gray_levels, c.stored);
        EXPECT_EQ(target->pixels[0], c.expected) << c.levels << " " << int(c.gray);
    }
}

TEST(Grayscale, MethodsTable) {
    struct Case {
        int method;
        Bytes colour;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {CQB_ImageFilterGrayscale::kDecompositionMin, {200, 50, 120}, 50},
        {CQB_ImageFilterGrayscale::kDecompositionMax, {200, 50, 120}, 200},
        {CQB_ImageFilterGrayscale::kDesaturation, {200, 50, 120}, 125},
        {CQB_ImageFilterGrayscale::kLuma, {255, 255, 255}, 255},
        {CQB_ImageFilterGrayscale::kLuma, {200, 50, 120}, 102},
        {CQB_ImageFilterGrayscale::kRedChannel, {200, 50, 120}, 200},
        {CQB_ImageFilterGrayscale::kGreenChannel, {200, 50, 120}, 50},
        {CQB_ImageFilterGrayscale::kBlueChannel, {200, 50, 120}, 120},
        {CQB_ImageFilterGrayscale::kAverage, {200, 50, 120}, 123},
    };
    for (const Case& c : cases) {
        Bytes with_alpha = c.colour;
        with_alpha.push_back(9);
        auto source24 = make_pixels(1, 1, 24, {c.colour});
        auto source32 = make_pixels(1, 1, 32, {with_alpha});
        CQB_ImageFilterGrayscale filter;
        filter.gray_method = c.method;
        auto t8 = make_image(1, 1, 8);
        auto t24 = make_image(1, 1, 24);
        auto t32 = make_image(1, 1, 32);
        ASSERT_TRUE(filter.ApplyTo(*source24, *t8));
        ASSERT_TRUE(filter.ApplyTo(*source24, *t24));
        ASSERT_TRUE(filter.ApplyTo(*source32, *t32));
        const std::uint8_t e = c.expected;
        // "Average" gives its 32-bit targets alpha 255, the other methods a fourth byte of 0.
        const std::uint8_t fourth = c.method == CQB_ImageFilterGrayscale::kAverage ? 255 : 0;
        EXPECT_EQ(pixel(*t8, 0, 0), Bytes{e}) << c.method;
        EXPECT_EQ(pixel(*t24, 0, 0), (Bytes{e, e, e})) << c.method;
        EXPECT_EQ(pixel(*t32, 0, 0), (Bytes{e, e, e, fourth})) << c.method;
    }
}

TEST(Grayscale, MethodOutOfRangeAndEightBitSources) {
    auto source = make_image(2, 2, 24, 90);
    auto target = make_image(2, 2, 24, 7);
    CQB_ImageFilterGrayscale filter;
    filter.gray_method = 8;
    EXPECT_FALSE(filter.ApplyTo(*source, *target));
    filter.gray_method = -1;
    EXPECT_FALSE(filter.ApplyTo(*source, *target));
    EXPECT_EQ(pixel(*target, 1, 1), (Bytes{7, 7, 7}));

    auto gray8 = make_image(2, 2, 8, 90);
    filter.gray_method = CQB_ImageFilterGrayscale::kLuma;
    EXPECT_TRUE(filter.ApplyTo(*gray8, *target));
    EXPECT_EQ(pixel(*target, 1, 1), (Bytes{7, 7, 7}));
}

TEST(Grayscale, AverageDithering) {
    // Ordered: table[255] where the bit is set, table[0] elsewhere; two levels.
    auto source = make_image(2, 2, 8, 128);
    auto target = make_image(2, 2, 8);
    CQB_ImageFilterGrayscale filter;
    filter.gray_levels = 3;
    filter.SetMethod(CQB_ImageFilterDitherBase::kOrdered);
    filter.SetPattern(kPatternBayer);
    filter.SetMatrixSize(2);
    ASSERT_TRUE(filter.ApplyTo(*source, *target));
    EXPECT_EQ(target->pixels[0], 254);
    EXPECT_EQ(target->pixels[1], 0);
    EXPECT_EQ(target->pixels[2], 0);
    EXPECT_EQ(target->pixels[3], 254);

    // Diffusion with 3 levels: 100 -> table 127, e = -27; the right neighbour 80 reads
    // 80 - 27 x 7/16 = 68.19 -> 68, and 68 / 127 + 0.5 = 1.03 gives level 1 again.
    auto row = make_pixels(2, 1, 8, {{100}, {80}});
    auto out = make_image(2, 1, 8);
    filter.SetMethod(CQB_ImageFilterDitherBase::kFloydSteinberg);
    ASSERT_TRUE(filter.ApplyTo(*row, *out));
    EXPECT_EQ(out->pixels[0], 127);
    EXPECT_EQ(out->pixels[1], 127);
}

// "a b / c d" into ranks.
std::vector<int> parse(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word != "/") {
            out.push_back(std::stoi(word));
        }
    }
    return out;
}

TEST(DitherTables, EqualThePublishedRanks) {
    struct Case {
        int pattern;
        int n;
        const char* ranks;
    };
    const Case cases[] = {
        {kPatternCorner, 3, "1 3 6 / 2 5 8 / 4 7 9"},
        {kPatternBayer, 2, "1 3 / 4 2"},
        {kPatternBayer, 3, "1 8 4 / 6 5 7 / 3 9 2"},
        {kPatternBayer, 4, "1 13 4 16 / 9 5 12 8 / 3 15 2 14 / 11 7 10 6"},
        {kPatternBayer, 5,
         "1 13 4 16 21 / 9 5 12 8 23 / 3 15 2 14 19 / 11 7 10 6 25 / 20 22 18 24 17"},
        // As in the 8 x 8 table below, a repeated rank (19) is taken as the missing one (22).
        {kPatternBayer, 6,
         "1 16 7 19 5 24 / 12 8 15 11 30 28 / 6 18 2 17 26 33 / 14 10 13 9 32 21 / 4 29 25 34 "
         "3 36 / 23 27 31 20 35 22"},
        {kPatternBayer, 7,
         "1 33 6 41 10 39 16 / 26 17 30 21 42 25 45 / 5 40 2 34 9 38 15 / 29 20 27 18 43 24 47 "
         "/ 8 37 7 36 3 35 14 / 32 23 31 22 28 19 49 / 13 44 12 46 11 48 4"},
        // The published table gives rank 62 twice and 46 never, which leaves levels 46 to 61
        // one cell short and level 62 two cells over; the second 62 is taken as the missing 46.
        {kPatternBayer, 8,
         "1 31 4 34 53 45 62 49 / 21 5 24 8 55 54 57 64 / 3 33 2 32 11 48 37 47 / 23 7 22 6 27 "
         "14 46 60 / 50 56 10 36 9 35 17 40 / 41 63 26 13 25 12 30 20 / 52 44 51 58 16 39 15 38 "
         "/ 43 59 42 61 29 19 28 18"},
        {kPatternDot, 2, "1 4 / 2 3"},
        {kPatternDot, 3, "7 4 6 / 5 1 3 / 8 2 9"},
        {kPatternDot, 4, "13 5 9 16 / 10 1 4 8 / 6 2 3 12 / 14 11 7 15"},
        {kPatternDot, 5,
         "24 19 11 15 23 / 16 8 4 7 18 / 12 5 1 3 10 / 20 9 2 6 14 / 25 17 13 21 22"},
        {kPatternDot, 6,
         "34 29 25 21 17 33 / 18 14 9 5 13 32 / 22 6 1 4 12 28 / 26 10 2 3 8 24 / 30 15 7 11 16 "
         "20 / 35 19 23 27 31 36"},
        {kPatternDot, 7,
         "46 38 30 26 34 42 49 / 43 23 14 10 18 22 41 / 35 19 7 2 6 17 33 / 27 11 3 1 5 13 29 / "
         "31 15 8 4 9 21 37 / 39 24 20 12 16 25 45 / 47 44 36 28 32 40 48"},
        {kPatternDot, 8,
         "61 53 45 37 41 49 57 64 / 58 34 25 17 21 29 33 56 / 50 30 13 9 5 16 28 48 / 42 22 6 1 "
         "4 12 20 40 / 38 18 10 2 3 8 24 44 / 46 26 14 7 11 15 32 52 / 54 35 31 23 19 27 36 60 / "
         "62 59 51 43 39 47 55 63"},
        {kPattern45Degree, 4, "8 4 1 7 / 3 6 5 2 / 1 7 8 4 / 5 2 3 6"},
        {kPattern45Degree, 6,
         "18 14 6 1 11 17 / 13 5 9 8 2 12 / 4 10 16 15 7 3 / 1 11 17 18 14 6 / 8 2 12 13 5 9 / "
         "15 7 3 4 10 16"},
        {kPattern45Degree, 8,
         "32 28 20 8 1 15 25 31 / 27 19 7 12 11 2 16 26 / 18 6 13 23 22 10 3 17 / 5 14 24 30 29 "
         "21 9 4 / 1 15 25 31 32 28 20 8 / 11 2 16 26 27 19 7 12 / 22 10 3 17 18 6 13 23 / 29 "
         "21 9 4 5 14 24 30"},
        {kPattern45Degree, 10,
         "50 46 38 26 10 1 19 33 43 49 / 45 37 25 9 15 14 2 20 34 44 / 36 24 8 16 30 29 13 3 21 "
         "35 / 23 7 17 31 41 40 28 12 4 22 / 6 18 32 42 48 47 39 27 11 5 / 1 19 33 43 49 50 46 "
         "38 26 10 / 14 2 20 34 44 45 37 25 9 15 / 29 13 3 21 35 36 24 8 16 30 / 40 28 12 4 22 "
         "23 7 17 31 41 / 47 39 27 11 5 6 18 32 42 48"},
    };
    for (const Case& c : cases) {
        const std::vector<int> expected = parse(c.ranks);
        ASSERT_EQ(expected.size(), std::size_t(c.n * c.n));
        const std::uint8_t* table = DitherRankTable(c.pattern, c.n);
        ASSERT_NE(table, nullptr) << c.pattern << " " << c.n;
        for (int i = 0; i < c.n * c.n; ++i) {
            EXPECT_EQ(int(table[i]), expected[std::size_t(i)])
                << c.pattern << " n=" << c.n << " cell " << i;
        }
        const int levels = c.pattern == kPattern45Degree ? c.n * c.n / 2 + 1 : c.n * c.n + 1;
        EXPECT_EQ(DitherLevelCount(c.pattern, c.n), levels);
    }
}

TEST(DitherTables, CornerRanksFollowTheirOrder) {
    // Cells by x + y ascending, equal sums by y descending.
    for (int n = 2; n <= 8; ++n) {
        const std::uint8_t* table = DitherRankTable(kPatternCorner, n);
        ASSERT_NE(table, nullptr);
        for (int a = 0; a < n * n; ++a) {
            for (int b = 0; b < n * n; ++b) {
                const int sa = a % n + a / n;
                const int sb = b % n + b / n;
                const bool before = sa < sb || (sa == sb && a / n > b / n);
                if (before) {
                    EXPECT_LT(table[a], table[b]) << n;
                }
            }
        }
        EXPECT_EQ(DitherLevelCount(kPatternCorner, n), n * n + 1);
    }
    // 7 x 3 = 21 tables of sizes 2..8 and 4 of "45 Degree": 25; nothing else.
    int count = 0;
    for (int p = -1; p <= 4; ++p) {
        for (int n = 0; n <= 12; ++n) {
            count += DitherRankTable(p, n) != nullptr;
        }
    }
    EXPECT_EQ(count, 25);
}

// Every level of a dot, Bayer or corner table whitens exactly one more cell: its ranks are
// 1 to n x n, each once.
TEST(DitherTables, RanksOfEachSquareTableAreEachCellOnce) {
    for (int pattern : {kPatternDot, kPatternBayer, kPatternCorner}) {
        for (int n = 2; n <= 8; ++n) {
            const std::uint8_t* table = DitherRankTable(pattern, n);
            ASSERT_NE(table, nullptr) << pattern << " " << n;
            std::vector<int> seen(std::size_t(n * n + 1), 0);
            for (int i = 0; i < n * n; ++i) {
                ASSERT_GE(table[i], 1);
                ASSERT_LE(table[i], n * n);
                ++seen[table[i]];
            }
            for (int rank = 1; rank <= n * n; ++rank) {
                EXPECT_EQ(seen[std::size_t(rank)], 1) << pattern << " n=" << n << " rank " << rank;
            }
        }
    }
}

TEST(DitherTables, DotSevenClearsOneCellAtLevels28To30) {
    const std::uint8_t* t = DitherRankTable(kPatternDot, 7);
    ASSERT_NE(t, nullptr);
    struct Case {
        int level;
        bool set;
    };
    const Case cases[] = {{24, false}, {25, true}, {27, true}, {28, false},
                          {30, false}, {31, true}, {49, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(DitherPatternBit(t, kPatternDot, 7, c.level, 5, 5), c.set) << c.level;
    }
    EXPECT_TRUE(DitherPatternBit(t, kPatternDot, 7, 28, 4, 5));  // rank 16
}

}  // namespace
