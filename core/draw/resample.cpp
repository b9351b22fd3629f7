// Separable triangle resampling: one contribution list per axis, a horizontal pass into a buffer
// of destination width x source height, then a vertical pass into the result.
#include "core/draw/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace {

// For every destination pixel of one axis, its first source index and tap weights.
struct ContributionList {
    int max_taps = 0;
    std::vector<int> first;
    std::vector<int> count;
    std::vector<double> weights;  // max_taps per destination pixel

    const double* WeightsOf(std::size_t j) const { return weights.data() + j * max_taps; }
};

// n destination pixels over m source pixels at scale s = n / m. Destination pixel 0 is centred
// on source pixel 0 (no half-pixel offset); a shrink widens the tent to 1 / s source pixels.
ContributionList BuildContributions(int n, int m, double s) {
    double r = s < 1 ? 1 / s : 1;
    double q = s < 1 ? s : 1;
    ContributionList list;
    list.max_taps = 2 * int(std::ceil(r)) + 1;
    list.first.resize(std::size_t(n));
    list.count.resize(std::size_t(n));
    list.weights.assign(std::size_t(n) * std::size_t(list.max_taps), 0.0);
    for (int j = 0; j < n; ++j) {
        double c = j / s;
        int left = std::max(0, int(std::floor(c - r)));
        int right = std::min(m - 1, int(std::ceil(c + r)));
        if (right - left + 1 > list.max_taps) {
            if (left < (m - 1) / 2) {
                ++left;
            } else {
                --right;
            }
        }
        double* w = list.weights.data() + std::size_t(j) * list.max_taps;
        double total = 0;
        for (int k = left; k <= right; ++k) {
            double d = std::fabs((c - k) * q);
            w[k - left] = d < 1 ? (1 - d) * q : 0;
            total += w[k - left];
        }
        if (total > 0) {
            for (int k = 0; k <= right - left; ++k) {
                w[k] /= total;
            }
        }
        list.first[std::size_t(j)] = left;
        list.count[std::size_t(j)] = right - left + 1;
    }
    return list;
}

// Weights are non-negative and sum to 1, so the rounded value stays within a byte.
inline std::uint8_t to_byte(double v) {
    return std::uint8_t(static_cast<int>(v + 0.5));
}

// One destination pixel of C channels from N taps (N = 0: `taps` of them), summed in tap order.
template <int C, int N>
inline void pixel_taps(const std::uint8_t* p, const double* w, int taps, std::uint8_t* dst) {
    if constexpr (N > 0) {
        taps = N;
    }
    double acc[C];
    for (int k = 0; k < C; ++k) {
        acc[k] = p[k] * w[0];
    }
    for (int t = 1; t < taps; ++t) {
        p += C;
        for (int k = 0; k < C; ++k) {
            acc[k] += p[k] * w[t];
        }
    }
    for (int k = 0; k < C; ++k) {
        dst[k] = to_byte(acc[k]);
    }
}

// Filters every row of a C-byte-per-pixel image along its length.
template <int C>
void ResampleRows(const std::uint8_t* in, int in_w, int rows, const ContributionList& list,
                  std::uint8_t* out, int out_w) {
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* src = in + std::size_t(y) * in_w * C;
        std::uint8_t* dst = out + std::size_t(y) * out_w * C;
        for (int x = 0; x < out_w; ++x, dst += C) {
            const double* w = list.WeightsOf(std::size_t(x));
            const std::uint8_t* p = src + std::size_t(list.first[std::size_t(x)]) * C;
            int taps = list.count[std::size_t(x)];
            switch (taps) {
                case 2:
                    pixel_taps<C, 2>(p, w, taps, dst);
                    break;
                case 3:
                    pixel_taps<C, 3>(p, w, taps, dst);
                    break;
                default:
                    pixel_taps<C, 0>(p, w, taps, dst);
                    break;
            }
        }
    }
}

// One output row from N tap rows, summed in tap order in registers.
template <int N>
void column_taps(const std::uint8_t* row, std::size_t row_bytes, const double* w,
                 std::uint8_t* dst) {
    for (std::size_t i = 0; i < row_bytes; ++i) {
        double sum = row[i] * w[0];
        for (int t = 1; t < N; ++t) {
            sum += row[i + t * row_bytes] * w[t];
        }
        dst[i] = to_byte(sum);
    }
}

// Filters down the columns. Each output row sums its tap rows whole, which gives every pixel
// the same sum, in the same order, as walking the column, but reads memory row by row.
void ResampleColumns(const std::uint8_t* in, std::size_t row_bytes, const ContributionList& list,
                     std::uint8_t* out, int out_h) {
    std::vector<double> acc;
    for (int y = 0; y < out_h; ++y) {
        const double* w = list.WeightsOf(std::size_t(y));
        const std::uint8_t* row = in + std::size_t(list.first[std::size_t(y)]) * row_bytes;
        std::uint8_t* dst = out + std::size_t(y) * row_bytes;
        int taps = list.count[std::size_t(y)];
        switch (taps) {
            case 1:
                column_taps<1>(row, row_bytes, w, dst);
                continue;
            case 2:
                column_taps<2>(row, row_bytes, w, dst);
                continue;
            case 3:
                column_taps<3>(row, row_bytes, w, dst);
                continue;
            case 4:
                column_taps<4>(row, row_bytes, w, dst);
                continue;
            default:
                break;
        }
        // Wide shrinking tents: whole rows at a time into an accumulator.
        acc.resize(row_bytes);
        for (std::size_t i = 0; i < row_bytes; ++i) {
            acc[i] = row[i] * w[0];
        }
        for (int t = 1; t < taps; ++t) {
            const std::uint8_t* r = row + std::size_t(t) * row_bytes;
            double weight = w[t];
            double* a = acc.data();
            for (std::size_t i = 0; i < row_bytes; ++i) {
                a[i] += r[i] * weight;
            }
        }
        for (std::size_t i = 0; i < row_bytes; ++i) {
            dst[i] = to_byte(acc[i]);
        }
    }
}

void ResampleRowsAnyDepth(int c, const std::uint8_t* in, int in_w, int rows,
                          const ContributionList& list, std::uint8_t* out, int out_w) {
    switch (c) {
        case 4:
            ResampleRows<4>(in, in_w, rows, list, out, out_w);
            break;
        case 3:
            ResampleRows<3>(in, in_w, rows, list, out, out_w);
            break;
        default:
            ResampleRows<1>(in, in_w, rows, list, out, out_w);
            break;
    }
}

std::unique_ptr<std::uint8_t[]> resample(const std::uint8_t* pixels, int sw, int sh, int dw, int dh,
                                         int c) {
    std::size_t out_row = std::size_t(dw) * c;
    std::unique_ptr<std::uint8_t[]> result(new std::uint8_t[out_row * dh]);
    // Horizontal pass; when the heights agree it writes the result directly.
    std::unique_ptr<std::uint8_t[]> between;
    const std::uint8_t* rows = pixels;
    if (sw != dw) {
        std::uint8_t* target = result.get();
        if (sh != dh) {
            between.reset(new std::uint8_t[out_row * sh]);
            target = between.get();
        }
        ContributionList across = BuildContributions(dw, sw, double(dw) / sw);
        ResampleRowsAnyDepth(c, pixels, sw, sh, across, target, dw);
        rows = target;
    }
    if (sh != dh) {
        ContributionList down = BuildContributions(dh, sh, double(dh) / sh);
        ResampleColumns(rows, out_row, down, result.get(), dh);
    }
    return result;
}

}  // namespace

bool IsImageSizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kImageMaxSide && height <= kImageMaxSide &&
           width * height <= kImageMaxPixels;
}

std::unique_ptr<std::uint8_t[]> ResampleImagePixels(const std::uint8_t* pixels,
                                                    const win::RECT& source,
                                                    const win::RECT& destination,
                                                    int bits_per_pixel) {
    int c = bits_per_pixel == 32 ? 4 : bits_per_pixel == 24 ? 3 : bits_per_pixel == 8 ? 1 : 0;
    std::int64_t sw = std::int64_t(source.right) - source.left;
    std::int64_t sh = std::int64_t(source.bottom) - source.top;
    std::int64_t dw = std::int64_t(destination.right) - destination.left;
    std::int64_t dh = std::int64_t(destination.bottom) - destination.top;
    if (!pixels || !c || (sw == dw && sh == dh) || !IsImageSizeAllowed(sw, sh) ||
        !IsImageSizeAllowed(dw, dh)) {
        return nullptr;
    }
    try {
        return resample(pixels, int(sw), int(sh), int(dw), int(dh), c);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
