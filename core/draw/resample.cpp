// Separable triangle resampling: one contribution list per axis, a horizontal pass, then a
// vertical pass into the result, made band by band so the rows between stay in cache.
#include "core/draw/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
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
        // A tap of weight 0 adds exactly 0 to a non-negative sum, so the end taps that the tent
        // misses are dropped (an enlargement keeps one or two of its three).
        int lead = 0;
        while (left + lead < right && w[lead] == 0) {
            ++lead;
        }
        while (right > left + lead && w[right - left] == 0) {
            --right;
        }
        if (lead > 0) {
            std::copy(w + lead, w + (right - left) + 1, w);
            left += lead;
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

// Two channels of doubles side by side.
using Pair = double __attribute__((vector_size(16)));

inline Pair load_pair(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Filters B rows, already widened to doubles (`stride` apart), along their length. Three- and
// four-byte pixels sum their channels two at a time; every channel of every row still sums its
// taps in order, so the bytes are those of one channel at a time. The rows share the weights
// and keep several sums in flight. A 3-byte pixel's second pair reads one double past it,
// which the rows keep as padding.
template <int C, int B>
void filter_rows(const double* src, std::size_t stride, const ContributionList& list,
                 std::uint8_t* dst, std::size_t out_row, int out_w) {
    for (int x = 0; x < out_w; ++x, dst += C) {
        const double* w = list.WeightsOf(std::size_t(x));
        const double* p = src + std::size_t(list.first[std::size_t(x)]) * C;
        const int taps = list.count[std::size_t(x)];
        if constexpr (C == 1) {
            double acc[B];
            for (int b = 0; b < B; ++b) {
                acc[b] = p[b * stride] * w[0];
            }
            for (int t = 1; t < taps; ++t) {
                for (int b = 0; b < B; ++b) {
                    acc[b] += p[b * stride + t] * w[t];
                }
            }
            for (int b = 0; b < B; ++b) {
                dst[b * out_row] = to_byte(acc[b]);
            }
        } else {
            Pair lo[B], hi[B];
            for (int b = 0; b < B; ++b) {
                lo[b] = load_pair(p + b * stride) * w[0];
                hi[b] = load_pair(p + b * stride + 2) * w[0];
            }
            for (int t = 1; t < taps; ++t) {
                const double weight = w[t];
                const double* q = p + t * C;
                for (int b = 0; b < B; ++b) {
                    lo[b] += load_pair(q + b * stride) * weight;
                    hi[b] += load_pair(q + b * stride + 2) * weight;
                }
            }
            for (int b = 0; b < B; ++b) {
                std::uint8_t* d = dst + b * out_row;
                d[0] = to_byte(lo[b][0]);
                d[1] = to_byte(lo[b][1]);
                d[2] = to_byte(hi[b][0]);
                if constexpr (C == 4) {
                    d[3] = to_byte(hi[b][1]);
                }
            }
        }
    }
}

// Rows filtered together.
constexpr int kRowBlock = 4;

// Filters every row of a C-byte-per-pixel image along its length. Rows are widened to doubles
// once, since every source byte feeds several taps.
template <int C>
void ResampleRows(const std::uint8_t* in, int in_w, int rows, const ContributionList& list,
                  std::uint8_t* out, int out_w, std::vector<double>& wide) {
    const std::size_t in_row = std::size_t(in_w) * C;
    const std::size_t stride = in_row + 1;
    const std::size_t out_row = std::size_t(out_w) * C;
    // Rows only write their first in_row doubles, so the padding stays 0 between calls.
    if (wide.size() != stride * kRowBlock) {
        wide.assign(stride * kRowBlock, 0.0);
    }
    for (int y = 0; y < rows; y += kRowBlock) {
        const int block = std::min(kRowBlock, rows - y);
        for (int b = 0; b < block; ++b) {
            const std::uint8_t* src = in + std::size_t(y + b) * in_row;
            double* row = wide.data() + std::size_t(b) * stride;
            for (std::size_t i = 0; i < in_row; ++i) {
                row[i] = src[i];
            }
        }
        std::uint8_t* dst = out + std::size_t(y) * out_row;
        if (block == kRowBlock) {
            filter_rows<C, kRowBlock>(wide.data(), stride, list, dst, out_row, out_w);
        } else {
            for (int b = 0; b < block; ++b) {
                filter_rows<C, 1>(wide.data() + std::size_t(b) * stride, stride, list,
                                  dst + std::size_t(b) * out_row, out_row, out_w);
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
// Output rows y0 .. y1 - 1; `in` holds the source rows from `in_first` on.
void ResampleColumns(const std::uint8_t* in, int in_first, std::size_t row_bytes,
                     const ContributionList& list, std::uint8_t* out, int y0, int y1,
                     std::vector<double>& acc) {
    for (int y = y0; y < y1; ++y) {
        const double* w = list.WeightsOf(std::size_t(y));
        const std::uint8_t* row =
            in + std::size_t(list.first[std::size_t(y)] - in_first) * row_bytes;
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
                          const ContributionList& list, std::uint8_t* out, int out_w,
                          std::vector<double>& wide) {
    switch (c) {
        case 4:
            ResampleRows<4>(in, in_w, rows, list, out, out_w, wide);
            break;
        case 3:
            ResampleRows<3>(in, in_w, rows, list, out, out_w, wide);
            break;
        default:
            ResampleRows<1>(in, in_w, rows, list, out, out_w, wide);
            break;
    }
}

// Output rows per band of the vertical pass.
constexpr int kBandRows = 8;

std::unique_ptr<std::uint8_t[]> resample(const std::uint8_t* pixels, int sw, int sh, int dw, int dh,
                                         int c) {
    const std::size_t out_row = std::size_t(dw) * c;
    std::unique_ptr<std::uint8_t[]> result(new std::uint8_t[out_row * dh]);
    std::vector<double> scratch;
    if (sh == dh) {
        ContributionList across = BuildContributions(dw, sw, double(dw) / sw);
        ResampleRowsAnyDepth(c, pixels, sw, sh, across, result.get(), dw, scratch);
        return result;
    }
    ContributionList down = BuildContributions(dh, sh, double(dh) / sh);
    if (sw == dw) {
        ResampleColumns(pixels, 0, out_row, down, result.get(), 0, dh, scratch);
        return result;
    }
    // Both axes: the output is made in bands of rows, each from the source rows it reads,
    // filtered across into a buffer that keeps the rows the next band shares. The buffer
    // stays in cache where a whole intermediate image would not.
    ContributionList across = BuildContributions(dw, sw, double(dw) / sw);
    auto band_of = [&](int y0, int& lo, int& hi) {
        const int y1 = std::min(dh, y0 + kBandRows);
        lo = sh;
        hi = 0;
        for (int y = y0; y < y1; ++y) {
            lo = std::min(lo, down.first[std::size_t(y)]);
            hi = std::max(hi, down.first[std::size_t(y)] + down.count[std::size_t(y)]);
        }
    };
    int span = 0;
    for (int y0 = 0; y0 < dh; y0 += kBandRows) {
        int lo = 0, hi = 0;
        band_of(y0, lo, hi);
        span = std::max(span, hi - lo);
    }
    std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[out_row * std::size_t(span)]);
    std::vector<double> wide;
    int held_lo = 0, held_hi = 0;  // source rows the buffer holds, from its start
    for (int y0 = 0; y0 < dh; y0 += kBandRows) {
        int lo = 0, hi = 0;
        band_of(y0, lo, hi);
        if (lo >= held_lo && lo < held_hi) {
            std::memmove(rows.get(), rows.get() + std::size_t(lo - held_lo) * out_row,
                         std::size_t(held_hi - lo) * out_row);
        } else {
            held_hi = lo;
        }
        held_lo = lo;
        if (hi > held_hi) {
            ResampleRowsAnyDepth(c, pixels + std::size_t(held_hi) * sw * c, sw, hi - held_hi,
                                 across, rows.get() + std::size_t(held_hi - held_lo) * out_row, dw,
                                 wide);
            held_hi = hi;
        }
        ResampleColumns(rows.get(), held_lo, out_row, down, result.get(), y0,
                        std::min(dh, y0 + kBandRows), scratch);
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
