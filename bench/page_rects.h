// The page of scattered rectangles the selection benchmarks search: 10,000 of 20 to 60 units on a
// 10,000-unit square (about 104 inches).
#pragma once

#include <random>
#include <vector>

namespace tarnix::bench {

inline constexpr int kPageObjects = 10000;
inline constexpr double kPageSide = 10000;

struct Rect {
    double x1, y1, x2, y2;
};

inline std::vector<Rect> random_rects(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> along(0, kPageSide - 60);
    std::uniform_real_distribution<double> size(20, 60);
    std::vector<Rect> rects;
    for (int i = 0; i < kPageObjects; ++i) {
        const double x = along(random), y = along(random);
        rects.push_back({x, y, x + size(random), y + size(random)});
    }
    return rects;
}

}  // namespace tarnix::bench
