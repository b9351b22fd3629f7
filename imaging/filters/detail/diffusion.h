// Error-diffusion kernels shared by the dithering and halftone filters.
#pragma once

#include <cstddef>
#include <initializer_list>

namespace tarnix::imaging::detail {

enum class DiffusionKind { kFloydSteinberg, kJarvisJudiceNinke, kStucki };

// Row 0 holds the weights of the pixels to the right on the same row (offset +1, then +2);
// rows 1 and 2 those of the next rows, from the leftmost to the rightmost offset.
struct DiffusionKernel {
    int left = 0;
    int right = 0;
    int rows = 0;
    double weights[3][16] = {};

    void Set(DiffusionKind kind) {
        *this = DiffusionKernel{};
        switch (kind) {
            case DiffusionKind::kFloydSteinberg:
                left = -1, right = 1, rows = 1;
                set_row(0, {7}, 16);
                set_row(1, {3, 5, 1}, 16);
                break;
            case DiffusionKind::kJarvisJudiceNinke:
                left = -2, right = 2, rows = 2;
                set_row(0, {7, 5}, 48);
                set_row(1, {3, 5, 7, 5, 3}, 48);
                set_row(2, {1, 3, 5, 3, 1}, 48);
                break;
            case DiffusionKind::kStucki:
                left = -2, right = 2, rows = 2;
                set_row(0, {8, 4}, 42);
                set_row(1, {2, 4, 8, 4, 2}, 42);
                set_row(2, {1, 2, 4, 2, 1}, 42);
                break;
        }
    }

    // Calls add(index, weight) for each neighbour of (x, y) inside a width x height image that
    // receives a share of the error; neighbours outside are skipped.
    template <typename Add>
    void ForEachNeighbour(std::size_t x, std::size_t y, std::size_t width, std::size_t height,
                          Add&& add) const {
        for (int k = 1; k <= right; ++k) {
            if (x + std::size_t(k) < width) {
                add(y * width + x + std::size_t(k), weights[0][k - 1]);
            }
        }
        for (int r = 1; r <= rows; ++r) {
            if (y + std::size_t(r) >= height) {
                break;
            }
            const std::size_t row = (y + std::size_t(r)) * width;
            for (int dx = left; dx <= right; ++dx) {
                const long long nx = static_cast<long long>(x) + dx;
                if (nx >= 0 && nx < static_cast<long long>(width)) {
                    add(row + std::size_t(nx), weights[r][dx - left]);
                }
            }
        }
    }

private:
    void set_row(int row, std::initializer_list<int> values, int divisor) {
        int i = 0;
        for (int v : values) {
            weights[row][i++] = double(v) / divisor;
        }
    }
};

}  // namespace tarnix::imaging::detail
