// Rank matrices of the "Dot", "Bayer", "Corner" and "45 Degree" patterns. The Bayer 6 x 6 and
// 8 x 8 matrices and the Dot 7 x 7 matrix keep their irregular ranks: stored previews and
// traced bitmaps depend on exactly these patterns.
#include "imaging/filters/dither_tables.h"

#include <array>

namespace tarnix::imaging {
namespace {

using Table = std::array<std::uint8_t, 100>;

constexpr Table kDot[7] = {
    {1, 4, 2, 3},
    {7, 4, 6, 5, 1, 3, 8, 2, 9},
    {13, 5, 9, 16, 10, 1, 4, 8, 6, 2, 3, 12, 14, 11, 7, 15},
    {24, 19, 11, 15, 23, 16, 8, 4, 7, 18, 12, 5, 1, 3, 10, 20, 9, 2, 6, 14, 25, 17, 13, 21, 22},
    {34, 29, 25, 21, 17, 33, 18, 14, 9, 5,  13, 32, 22, 6,  1,  4,  12, 28,
     26, 10, 2,  3,  8,  24, 30, 15, 7, 11, 16, 20, 35, 19, 23, 27, 31, 36},
    {46, 38, 30, 26, 34, 42, 49, 43, 23, 14, 10, 18, 22, 41, 35, 19, 7,
     2,  6,  17, 33, 27, 11, 3,  1,  5,  13, 29, 31, 15, 8,  4,  9,  21,
     37, 39, 24, 20, 12, 16, 25, 45, 47, 44, 36, 28, 32, 40, 48},
    {61, 53, 45, 37, 41, 49, 57, 64, 58, 34, 25, 17, 21, 29, 33, 56, 50, 30, 13, 9,  5,  16,
     28, 48, 42, 22, 6,  1,  4,  12, 20, 40, 38, 18, 10, 2,  3,  8,  24, 44, 46, 26, 14, 7,
     11, 15, 32, 52, 54, 35, 31, 23, 19, 27, 36, 60, 62, 59, 51, 43, 39, 47, 55, 63},
};

constexpr Table kBayer[7] = {
    {1, 3, 4, 2},
    {1, 8, 4, 6, 5, 7, 3, 9, 2},
    {1, 13, 4, 16, 9, 5, 12, 8, 3, 15, 2, 14, 11, 7, 10, 6},
    {1, 13, 4, 16, 21, 9, 5, 12, 8, 23, 3, 15, 2, 14, 19, 11, 7, 10, 6, 25, 20, 22, 18, 24, 17},
    {1,  16, 7,  19, 5,  24, 12, 8,  15, 11, 30, 28, 6,  18, 2,  17, 26, 33,
     14, 10, 13, 9,  32, 21, 4,  29, 25, 34, 3,  36, 23, 27, 31, 20, 35, 22},
    {1,  33, 6,  41, 10, 39, 16, 26, 17, 30, 21, 42, 25, 45, 5,  40, 2,
     34, 9,  38, 15, 29, 20, 27, 18, 43, 24, 47, 8,  37, 7,  36, 3,  35,
     14, 32, 23, 31, 22, 28, 19, 49, 13, 44, 12, 46, 11, 48, 4},
    {1,  31, 4,  34, 53, 45, 62, 49, 21, 5,  24, 8,  55, 54, 57, 64, 3,  33, 2,  32, 11, 48,
     37, 47, 23, 7,  22, 6,  27, 14, 46, 60, 50, 56, 10, 36, 9,  35, 17, 40, 41, 63, 26, 13,
     25, 12, 30, 20, 52, 44, 51, 58, 16, 39, 15, 38, 43, 59, 42, 61, 29, 19, 28, 18},
};

// Sizes 4, 6, 8 and 10; each rank belongs to two cells.
constexpr Table k45Degree[4] = {
    {8, 4, 1, 7, 3, 6, 5, 2, 1, 7, 8, 4, 5, 2, 3, 6},
    {18, 14, 6,  1,  11, 17, 13, 5, 9,  8,  2, 12, 4,  10, 16, 15, 7,  3,
     1,  11, 17, 18, 14, 6,  8,  2, 12, 13, 5, 9,  15, 7,  3,  4,  10, 16},
    {32, 28, 20, 8,  1,  15, 25, 31, 27, 19, 7,  12, 11, 2,  16, 26, 18, 6,  13, 23, 22, 10,
     3,  17, 5,  14, 24, 30, 29, 21, 9,  4,  1,  15, 25, 31, 32, 28, 20, 8,  11, 2,  16, 26,
     27, 19, 7,  12, 22, 10, 3,  17, 18, 6,  13, 23, 29, 21, 9,  4,  5,  14, 24, 30},
    {50, 46, 38, 26, 10, 1,  19, 33, 43, 49, 45, 37, 25, 9,  15, 14, 2,  20, 34, 44,
     36, 24, 8,  16, 30, 29, 13, 3,  21, 35, 23, 7,  17, 31, 41, 40, 28, 12, 4,  22,
     6,  18, 32, 42, 48, 47, 39, 27, 11, 5,  1,  19, 33, 43, 49, 50, 46, 38, 26, 10,
     14, 2,  20, 34, 44, 45, 37, 25, 9,  15, 29, 13, 3,  21, 35, 36, 24, 8,  16, 30,
     40, 28, 12, 4,  22, 23, 7,  17, 31, 41, 47, 39, 27, 11, 5,  6,  18, 32, 42, 48},
};

// Cells by x + y ascending, equal sums by y descending; the k-th cell has rank k.
constexpr Table corner_table(int n) {
    Table t{};
    int rank = 1;
    for (int sum = 0; sum <= 2 * (n - 1); ++sum) {
        for (int y = n - 1; y >= 0; --y) {
            const int x = sum - y;
            if (x >= 0 && x < n) {
                t[std::size_t(y * n + x)] = std::uint8_t(rank++);
            }
        }
    }
    return t;
}

constexpr Table kCorner[7] = {corner_table(2), corner_table(3), corner_table(4), corner_table(5),
                              corner_table(6), corner_table(7), corner_table(8)};

}  // namespace

const std::uint8_t* DitherRankTable(int pattern, int n) {
    switch (pattern) {
        case kPatternDot:
        case kPatternBayer:
        case kPatternCorner:
            if (n < 2 || n > 8) {
                return nullptr;
            }
            return (pattern == kPatternDot     ? kDot
                    : pattern == kPatternBayer ? kBayer
                                               : kCorner)[n - 2]
                .data();
        case kPattern45Degree:
            if (n != 4 && n != 6 && n != 8 && n != 10) {
                return nullptr;
            }
            return k45Degree[n / 2 - 2].data();
        default:
            return nullptr;
    }
}

int DitherLevelCount(int pattern, int n) {
    if (DitherRankTable(pattern, n) == nullptr) {
        return 0;
    }
    return pattern == kPattern45Degree ? n * n / 2 + 1 : n * n + 1;
}

bool DitherPatternBit(const std::uint8_t* ranks, int pattern, int n, int level, int x, int y) {
    // The Dot 7 x 7 pattern clears this one cell again at levels 28 to 30.
    if (pattern == kPatternDot && n == 7 && x == 5 && y == 5 && level >= 28 && level <= 30) {
        return false;
    }
    return level >= ranks[y * n + x];
}

}  // namespace tarnix::imaging
