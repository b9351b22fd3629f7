// The rank matrices of the ordered-dither pattern families.
#pragma once

#include <cstdint>

namespace tarnix::imaging {

enum DitherPattern : int {
    kPatternDot = 0,
    kPatternBayer = 1,
    kPatternCorner = 2,
    kPattern45Degree = 3,
};

// The n x n rank matrix of a family, row by row (y = 0 first); null when the family has no
// table of that size. The bit at (x, y) is set at every level from its rank on.
const std::uint8_t* DitherRankTable(int pattern, int n);
// Levels of the family's table of size n (n * n + 1, or n * n / 2 + 1 for "45 Degree"); 0
// when there is no table.
int DitherLevelCount(int pattern, int n);
// The pattern bit of `level` at (x, y), both already reduced modulo n.
bool DitherPatternBit(const std::uint8_t* ranks, int pattern, int n, int level, int x, int y);

}  // namespace tarnix::imaging
