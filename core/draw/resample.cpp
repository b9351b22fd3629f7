// Separable triangle resampling: one contribution list per axis, a horizontal pass, then a
// vertical pass into the result, made band by band so the rows between stay in cache.
//
// Sums run in fixed point. A fixed weight differs from its double by a known amount, so a fixed
// sum lies within a known bound of the exact sum of the double weights, and the double sum in
// tap order lies within 1e-11 of that. Away from a rounding tie both round to the same byte;
// within the bound of a tie the pixel is summed in doubles instead.
#include "core/draw/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "core/system/vector_units.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARNIX_RESAMPLE_AVX2 1
#endif

namespace {

// Fixed weights carry kFixedBits fraction bits, split at kLowBits so each half fits a 16-bit
// multiply. 255 times weights that sum to about 1 stays below 2^31 at any tap count.
constexpr int kFixedBits = 22;
constexpr int kLowBits = 11;
constexpr std::uint32_t kFixedHalf = 1u << (kFixedBits - 1);
constexpr std::uint32_t kFixedMask = (1u << kFixedBits) - 1;

// For every destination pixel of one axis, its first source index and tap weights, in doubles
// and in fixed point.
struct ContributionList {
    int max_taps = 0;
    int stride = 0;  // fixed weights per pixel: max_taps rounded up to 8, the rest 0
    std::vector<int> first;
    std::vector<int> count;
    std::vector<double> weights;  // max_taps per destination pixel
    std::vector<std::int16_t> high, low;
    // A fixed sum s is kept when ((s + half - tie_bias) & mask) <= tie_limit: it is then
    // further from a rounding tie than the fixed weights' error can reach.
    std::vector<std::uint32_t> tie_bias;
    std::vector<std::int32_t> tie_limit;

    const double* WeightsOf(std::size_t j) const { return weights.data() + j * max_taps; }
    const std::int16_t* HighOf(std::size_t j) const { return high.data() + j * stride; }
    const std::int16_t* LowOf(std::size_t j) const { return low.data() + j * stride; }
    std::uint32_t FixedOf(std::size_t j, int t) const {
        return std::uint32_t(HighOf(j)[t]) << kLowBits | std::uint32_t(LowOf(j)[t]);
    }
};

// Fills the fixed weights of pixel j and the bound that decides when its fixed sums hold.
void BuildFixedWeights(ContributionList& list, std::size_t j) {
    const double* w = list.WeightsOf(j);
    std::int16_t* high = list.high.data() + j * list.stride;
    std::int16_t* low = list.low.data() + j * list.stride;
    double error = 0;
    for (int t = 0; t < list.count[j]; ++t) {
        double scaled = std::ldexp(w[t], kFixedBits);
        double fixed = std::nearbyint(scaled);
        error += std::fabs(fixed - scaled);
        auto f = std::uint32_t(fixed);
        high[t] = std::int16_t(f >> kLowBits);
        low[t] = std::int16_t(f & ((1u << kLowBits) - 1));
    }
    if (error == 0) {
        // Weights of kFixedBits bits: the double sum is exact as well, every fixed sum holds.
        list.tie_bias[j] = 0;
        list.tie_limit[j] = std::int32_t(kFixedMask);
        return;
    }
    // Channel values are at most 255. The bound is at least one unit (2^-22) above the fixed
    // error, which leaves room for the double sum's own rounding.
    double bound = std::floor(255 * error) + 1;
    double limit = double(kFixedMask) - 2 * bound - 1;
    list.tie_bias[j] = std::uint32_t(std::min(bound + 1, double(kFixedMask)));
    list.tie_limit[j] = limit < 0 ? -1 : std::int32_t(limit);
}

// n destination pixels over m source pixels at scale s = n / m. Destination pixel 0 is centred
// on source pixel 0 (no half-pixel offset); a shrink widens the tent to 1 / s source pixels.
ContributionList BuildContributions(int n, int m, double s) {
    double r = s < 1 ? 1 / s : 1;
    double q = s < 1 ? s : 1;
    ContributionList list;
    list.max_taps = 2 * int(std::ceil(r)) + 1;
    list.stride = (list.max_taps + 7) / 8 * 8;
    list.first.resize(std::size_t(n));
    list.count.resize(std::size_t(n));
    list.weights.assign(std::size_t(n) * std::size_t(list.max_taps), 0.0);
    list.high.assign(std::size_t(n) * std::size_t(list.stride), 0);
    list.low.assign(std::size_t(n) * std::size_t(list.stride), 0);
    list.tie_bias.resize(std::size_t(n));
    list.tie_limit.resize(std::size_t(n));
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
            std::fill(w + (right - left) + 1 - lead, w + list.max_taps, 0.0);
            left += lead;
        }
        list.first[std::size_t(j)] = left;
        list.count[std::size_t(j)] = right - left + 1;
        BuildFixedWeights(list, std::size_t(j));
    }
    return list;
}

// 1 when destination pixel j copies its one tap (weight 1), 2 when it averages two taps of
// weight 1/2, else 0. Such weights are exact in fixed point, and the fixed sums they give round
// to the copy and to (a + b + 1) / 2.
int exact_taps(const ContributionList& list, std::size_t j) {
    constexpr std::uint32_t kOne = 1u << kFixedBits;
    if (list.tie_limit[j] != std::int32_t(kFixedMask)) {
        return 0;
    }
    if (list.count[j] == 1 && list.FixedOf(j, 0) == kOne) {
        return 1;
    }
    if (list.count[j] == 2 && list.FixedOf(j, 0) == kOne / 2 && list.FixedOf(j, 1) == kOne / 2) {
        return 2;
    }
    return 0;
}

// The horizontal pass of an enlargement on AVX2: eight destination pixels at a time, four to
// each half of a register. The source bytes that a half's four pixels read fit one 16-byte load,
// so a byte shuffle per tap pair and pixel lays them out as a 16-bit multiply wants them, one
// channel to a 32-bit lane; the shuffles and weights are made once per pass.
struct ShufflePlan {
    int groups = 0;                    // whole groups of eight destination pixels
    int pairs = 0;                     // tap pairs per pixel, the longest pixel's
    std::vector<std::uint8_t> usable;  // per group: both halves' bytes fit their loads
    std::vector<std::int32_t> base;    // per group and half: the first source pixel loaded
    // Per group, pair and pixel q of the half (0..3): 32 shuffle bytes, half h for pixel 4h + q.
    std::vector<std::uint8_t> masks;
    // Per group and pair: the eight pixels' weight pairs, high and low halves.
    std::vector<std::int32_t> high, low;
    // Per group: 1 when every pixel copies a source pixel or averages two (see exact_taps),
    // with 64 shuffle bytes: each half's four pixels from their first tap, then their second.
    std::vector<std::uint8_t> halves;
    std::vector<std::uint8_t> half_masks;
};

// Lays out the shuffles for `list` over rows of `in_row` bytes of C-byte pixels.
ShufflePlan BuildShufflePlan(const ContributionList& list, int out_w, std::size_t in_row, int c) {
    ShufflePlan plan;
    plan.groups = out_w / 8;
    for (int j = 0; j < plan.groups * 8; ++j) {
        plan.pairs = std::max(plan.pairs, (list.count[std::size_t(j)] + 1) / 2);
    }
    const std::size_t groups = std::size_t(plan.groups), pairs = std::size_t(plan.pairs);
    plan.usable.assign(groups, 0);
    plan.base.assign(2 * groups, 0);
    plan.masks.assign(groups * pairs * 4 * 32, 0x80);
    plan.high.assign(groups * pairs * 8, 0);
    plan.low.assign(groups * pairs * 8, 0);
    plan.halves.assign(groups, 0);
    plan.half_masks.assign(groups * 64, 0x80);
    for (std::size_t g = 0; g < groups; ++g) {
        bool fits = true;
        for (std::size_t h = 0; h < 2; ++h) {
            int lo = list.first[8 * g + 4 * h], hi = 0;
            for (std::size_t q = 0; q < 4; ++q) {
                const std::size_t j = 8 * g + 4 * h + q;
                lo = std::min(lo, list.first[j]);
                hi = std::max(hi, list.first[j] + list.count[j] - 1);
            }
            plan.base[2 * g + h] = lo;
            fits = fits && (hi - lo + 1) * c <= 16 && std::size_t(lo) * c + 16 <= in_row;
        }
        plan.usable[g] = fits ? 1 : 0;
        if (!fits) {
            continue;
        }
        bool halves = true;
        for (std::size_t pixel = 0; pixel < 8; ++pixel) {
            const std::size_t j = 8 * g + pixel;
            const int taps = exact_taps(list, j);
            halves = halves && taps != 0;
            const std::size_t h = pixel / 4, q = pixel % 4;
            for (int u = 0; u < 2; ++u) {
                const int at = (list.first[j] + (taps == 2 ? u : 0) - plan.base[2 * g + h]) * c;
                std::uint8_t* mask = plan.half_masks.data() + g * 64 + 32 * u + 16 * h + q * c;
                for (int channel = 0; channel < c; ++channel) {
                    mask[channel] = std::uint8_t(at + channel);
                }
            }
        }
        plan.halves[g] = halves ? 1 : 0;
        for (std::size_t k = 0; k < pairs; ++k) {
            for (std::size_t pixel = 0; pixel < 8; ++pixel) {
                const std::size_t j = 8 * g + pixel;
                const std::size_t h = pixel / 4, q = pixel % 4;
                std::uint8_t* mask = plan.masks.data() + ((g * pairs + k) * 4 + q) * 32 + 16 * h;
                for (int u = 0; u < 2; ++u) {
                    const int t = 2 * int(k) + u;
                    if (t >= list.count[j]) {
                        continue;
                    }
                    const int at = (list.first[j] + t - plan.base[2 * g + h]) * c;
                    for (int channel = 0; channel < c; ++channel) {
                        mask[4 * channel + 2 * u] = std::uint8_t(at + channel);
                    }
                }
                const std::int16_t* wh = list.HighOf(j);
                const std::int16_t* wl = list.LowOf(j);
                plan.high[(g * pairs + k) * 8 + pixel] = std::int32_t(
                    std::uint16_t(wh[2 * k]) | std::uint32_t(std::uint16_t(wh[2 * k + 1])) << 16);
                plan.low[(g * pairs + k) * 8 + pixel] = std::int32_t(
                    std::uint16_t(wl[2 * k]) | std::uint32_t(std::uint16_t(wl[2 * k + 1])) << 16);
            }
        }
    }
    return plan;
}

// Weights are non-negative and sum to 1, so the rounded value stays within a byte.
inline std::uint8_t to_byte(double v) {
    return std::uint8_t(static_cast<int>(v + 0.5));
}

// The double sum of n taps `step` bytes apart, in tap order: what a pixel near a tie gets.
inline std::uint8_t double_sum(const std::uint8_t* p, std::size_t step, const double* w, int n) {
    double sum = p[0] * w[0];
    for (int t = 1; t < n; ++t) {
        sum += p[std::size_t(t) * step] * w[t];
    }
    return to_byte(sum);
}

// The byte of a fixed sum, or of the double sum when the fixed one is too near a tie.
inline std::uint8_t fixed_byte(std::uint32_t sum, const ContributionList& list, std::size_t j,
                               const std::uint8_t* p, std::size_t step) {
    std::uint32_t t = sum + kFixedHalf;
    if (std::int32_t((t - list.tie_bias[j]) & kFixedMask) <= list.tie_limit[j]) {
        return std::uint8_t(t >> kFixedBits);
    }
    return double_sum(p, step, list.WeightsOf(j), list.count[j]);
}

// One destination pixel of C channels from the taps starting at p, one channel at a time.
template <int C>
void filter_pixel(const std::uint8_t* p, const ContributionList& list, std::size_t j,
                  std::uint8_t* dst) {
    const int n = list.count[j];
    for (int k = 0; k < C; ++k) {
        std::uint32_t sum = 0;
        for (int t = 0; t < n; ++t) {
            sum += p[t * C + k] * list.FixedOf(j, t);
        }
        dst[k] = fixed_byte(sum, list, j, p + k, C);
    }
}

#if defined(__SSE2__)

// The fixed sums of four lanes from their high and low halves, rounded; lanes whose sums lie
// too near a tie are set in the returned mask (four bits a lane).
inline __m128i finish_lanes(__m128i high, __m128i low, __m128i bias, __m128i limit, int& near) {
    __m128i t = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(high, kLowBits), low),
                              _mm_set1_epi32(int(kFixedHalf)));
    __m128i u = _mm_and_si128(_mm_sub_epi32(t, bias), _mm_set1_epi32(int(kFixedMask)));
    near = _mm_movemask_epi8(_mm_cmpgt_epi32(u, limit));
    return _mm_srli_epi32(t, kFixedBits);
}

// Four bytes from p into the low lane.
inline __m128i load4(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return _mm_cvtsi32_si128(v);
}

// Pairs of neighbouring taps' channels as 16-bit words (a0 b0 a1 b1 ...), for the taps a, b
// and c, d of the four pixels at p. Each pixel is loaded on its own, which keeps the shuffles
// to four; a 3-byte pixel's fourth pair is the next pixel's first channel, in a lane not used.
template <int C>
inline void pixel_pairs(const std::uint8_t* p, __m128i& ab, __m128i& cd) {
    const __m128i zero = _mm_setzero_si128();
    ab = _mm_unpacklo_epi8(_mm_unpacklo_epi8(load4(p), load4(p + C)), zero);
    cd = _mm_unpacklo_epi8(_mm_unpacklo_epi8(load4(p + 2 * C), load4(p + 3 * C)), zero);
}

// Destination pixel j of B rows (`in_row` bytes apart) of 3- or 4-byte pixels, four taps at a
// time; the rows share the weights. `dst` is the pixel in the first row. A pixel whose four-tap
// loads would pass the row's end is filtered one channel at a time.
template <int C, int B>
inline void filter_rows_pixel(const std::uint8_t* src, std::size_t in_row,
                              const ContributionList& list, std::uint8_t* dst, std::size_t out_row,
                              std::size_t j) {
    constexpr int kUsedLanes = C == 4 ? 0xFFFF : 0x0FFF;
    const std::uint8_t* p = src + std::size_t(list.first[j]) * C;
    const int n = list.count[j];
    const int groups = (n + 3) / 4;
    if ((std::size_t(list.first[j]) + 4 * std::size_t(groups)) * C + (4 - C) > in_row) {
        for (int b = 0; b < B; ++b) {
            filter_pixel<C>(p + b * in_row, list, j, dst + b * out_row);
        }
        return;
    }
    const std::int16_t* wh = list.HighOf(j);
    const std::int16_t* wl = list.LowOf(j);
    __m128i high[B], low[B];
    for (int b = 0; b < B; ++b) {
        high[b] = _mm_setzero_si128();
        low[b] = _mm_setzero_si128();
    }
    for (int g = 0; g < groups; ++g) {
        __m128i h = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wh + 4 * g));
        __m128i l = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wl + 4 * g));
        __m128i h01 = _mm_shuffle_epi32(h, 0x00), h23 = _mm_shuffle_epi32(h, 0x55);
        __m128i l01 = _mm_shuffle_epi32(l, 0x00), l23 = _mm_shuffle_epi32(l, 0x55);
        for (int b = 0; b < B; ++b) {
            __m128i ab, cd;
            pixel_pairs<C>(p + b * in_row + 4 * g * C, ab, cd);
            high[b] = _mm_add_epi32(
                high[b], _mm_add_epi32(_mm_madd_epi16(ab, h01), _mm_madd_epi16(cd, h23)));
            low[b] = _mm_add_epi32(low[b],
                                   _mm_add_epi32(_mm_madd_epi16(ab, l01), _mm_madd_epi16(cd, l23)));
        }
    }
    const __m128i bias = _mm_set1_epi32(int(list.tie_bias[j]));
    const __m128i limit = _mm_set1_epi32(list.tie_limit[j]);
    for (int b = 0; b < B; ++b) {
        int near = 0;
        __m128i v = finish_lanes(high[b], low[b], bias, limit, near);
        v = _mm_packs_epi32(v, v);
        v = _mm_packus_epi16(v, v);
        std::uint32_t bytes = std::uint32_t(_mm_cvtsi128_si32(v));
        std::uint8_t* d = dst + b * out_row;
        std::memcpy(d, &bytes, C);
        if (near & kUsedLanes) {
            for (int k = 0; k < C; ++k) {
                if (near & (1 << (4 * k))) {
                    d[k] = double_sum(p + b * in_row + k, C, list.WeightsOf(j), n);
                }
            }
        }
    }
}

#if defined(TARNIX_RESAMPLE_AVX2)
// The fixed sums of pixel Q of each half of group g, for B rows: lane k is channel k % 4 of
// pixel Q (low half) or 4 + Q (high half). Rounded into v; lanes near a tie set in near.
template <int C, int B, int Q>
__attribute__((target("avx2"))) inline void plan_quarter(const ShufflePlan& plan, std::size_t g,
                                                         const __m256i* in, __m256i bias8,
                                                         __m256i limit8, __m256i* v,
                                                         std::uint32_t* near) {
    constexpr int kLanes = Q * 0x55;
    const std::size_t pairs = std::size_t(plan.pairs);
    __m256i sum[B];
    for (int b = 0; b < B; ++b) {
        sum[b] = _mm256_setzero_si256();
    }
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::size_t at = g * pairs + k;
        const __m256i h = _mm256_shuffle_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan.high.data() + at * 8)),
            kLanes);
        const __m256i l = _mm256_shuffle_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan.low.data() + at * 8)), kLanes);
        const __m256i mask = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(plan.masks.data() + (at * 4 + Q) * 32));
        for (int b = 0; b < B; ++b) {
            const __m256i words = _mm256_shuffle_epi8(in[b], mask);
            sum[b] = _mm256_add_epi32(
                sum[b], _mm256_add_epi32(_mm256_slli_epi32(_mm256_madd_epi16(words, h), kLowBits),
                                         _mm256_madd_epi16(words, l)));
        }
    }
    const __m256i bias = _mm256_shuffle_epi32(bias8, kLanes);
    const __m256i limit = _mm256_shuffle_epi32(limit8, kLanes);
    for (int b = 0; b < B; ++b) {
        const __m256i t = _mm256_add_epi32(sum[b], _mm256_set1_epi32(int(kFixedHalf)));
        const __m256i u =
            _mm256_and_si256(_mm256_sub_epi32(t, bias), _mm256_set1_epi32(int(kFixedMask)));
        near[4 * b + Q] = std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi32(u, limit)));
        v[4 * b + Q] = _mm256_srli_epi32(t, kFixedBits);
    }
}

// Eight pixels whose bytes lie in the first 4C bytes of each half, stored in order. With
// `room` the row has 32 bytes from d, and the bytes past the eight pixels are written again
// by the pixels after them.
template <int C>
__attribute__((target("avx2"))) inline void store_group(__m256i bytes, std::uint8_t* d, bool room) {
    if constexpr (C == 3) {
        bytes = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    }
    if (C == 4 || room) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), bytes);
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(bytes, 1));
    }
}

// B rows filtered along their length through the plan; groups that do not fit it, and the
// pixels after the last whole group, go one pixel at a time.
template <int C, int B>
__attribute__((target("avx2"))) void filter_rows_avx2(const std::uint8_t* src, std::size_t in_row,
                                                      const ContributionList& list,
                                                      const ShufflePlan& plan, std::uint8_t* dst,
                                                      std::size_t out_row, int out_w) {
    // Drops every fourth byte of each half: four 3-byte pixels in its first 12 bytes.
    const __m256i squeeze =
        _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                         8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    for (std::size_t g = 0; g < std::size_t(plan.groups); ++g) {
        const std::size_t j0 = 8 * g;
        std::uint8_t* d0 = dst + j0 * C;
        if (!plan.usable[g]) {
            for (std::size_t j = j0; j < j0 + 8; ++j) {
                filter_rows_pixel<C, B>(src, in_row, list, dst + j * C, out_row, j);
            }
            continue;
        }
        const std::uint8_t* lo = src + std::size_t(plan.base[2 * g]) * C;
        const std::uint8_t* hi = src + std::size_t(plan.base[2 * g + 1]) * C;
        __m256i in[B];
        for (int b = 0; b < B; ++b) {
            in[b] = _mm256_inserti128_si256(
                _mm256_castsi128_si256(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo + b * in_row))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi + b * in_row)), 1);
        }
        if (plan.halves[g]) {
            const std::uint8_t* masks = plan.half_masks.data() + g * 64;
            const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks));
            const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks + 32));
            for (int b = 0; b < B; ++b) {
                store_group<C>(_mm256_avg_epu8(_mm256_shuffle_epi8(in[b], first),
                                               _mm256_shuffle_epi8(in[b], second)),
                               d0 + b * out_row, j0 * C + 32 <= out_row);
            }
            continue;
        }
        const __m256i bias8 =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(list.tie_bias.data() + j0));
        const __m256i limit8 =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(list.tie_limit.data() + j0));
        __m256i v[4 * B];
        std::uint32_t near[4 * B];
        plan_quarter<C, B, 0>(plan, g, in, bias8, limit8, v, near);
        plan_quarter<C, B, 1>(plan, g, in, bias8, limit8, v, near);
        plan_quarter<C, B, 2>(plan, g, in, bias8, limit8, v, near);
        plan_quarter<C, B, 3>(plan, g, in, bias8, limit8, v, near);
        for (int b = 0; b < B; ++b) {
            // Packing stays within halves: pixels 0..3, then 4..7, in order.
            __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(v[4 * b], v[4 * b + 1]),
                                                _mm256_packs_epi32(v[4 * b + 2], v[4 * b + 3]));
            std::uint8_t* d = d0 + b * out_row;
            if constexpr (C == 3) {
                bytes = _mm256_shuffle_epi8(bytes, squeeze);
            }
            store_group<C>(bytes, d, j0 * C + 32 <= out_row);
            for (int q = 0; q < 4; ++q) {
                for (int k = 0; near[4 * b + q] != 0 && k < 8; ++k) {
                    const int channel = k % 4;
                    if (channel < C && (near[4 * b + q] & (1u << (4 * k)))) {
                        const std::size_t j = j0 + std::size_t(k < 4 ? q : 4 + q);
                        d0[b * out_row + (j - j0) * C + std::size_t(channel)] =
                            double_sum(src + b * in_row + std::size_t(list.first[j]) * C +
                                           std::size_t(channel),
                                       C, list.WeightsOf(j), list.count[j]);
                    }
                }
            }
        }
    }
    for (std::size_t j = std::size_t(plan.groups) * 8; j < std::size_t(out_w); ++j) {
        filter_rows_pixel<C, B>(src, in_row, list, dst + j * C, out_row, j);
    }
}
#endif

// Filters B rows of 3- or 4-byte pixels along their length.
template <int C, int B>
void filter_rows(const std::uint8_t* src, std::size_t in_row, const ContributionList& list,
                 const ShufflePlan* plan, std::uint8_t* dst, std::size_t out_row, int out_w) {
#if defined(TARNIX_RESAMPLE_AVX2)
    if (plan && tarnix::core::UseAvx2()) {
        filter_rows_avx2<C, B>(src, in_row, list, *plan, dst, out_row, out_w);
        return;
    }
#else
    (void)plan;
#endif
    for (int x = 0; x < out_w; ++x) {
        filter_rows_pixel<C, B>(src, in_row, list, dst + std::size_t(x) * C, out_row,
                                std::size_t(x));
    }
}

// The same for 1-byte pixels, eight taps at a time.
template <int B>
void filter_grey_rows(const std::uint8_t* src, std::size_t in_row, const ContributionList& list,
                      std::uint8_t* dst, std::size_t out_row, int out_w) {
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < out_w; ++x, ++dst) {
        const std::size_t j = std::size_t(x);
        const std::uint8_t* p = src + list.first[j];
        const int groups = (list.count[j] + 7) / 8;
        if (std::size_t(list.first[j]) + 8 * std::size_t(groups) > in_row) {
            for (int b = 0; b < B; ++b) {
                filter_pixel<1>(p + b * in_row, list, j, dst + b * out_row);
            }
            continue;
        }
        const std::int16_t* wh = list.HighOf(j);
        const std::int16_t* wl = list.LowOf(j);
        __m128i sum[B];
        for (int b = 0; b < B; ++b) {
            sum[b] = _mm_setzero_si128();
        }
        for (int g = 0; g < groups; ++g) {
            __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wh + 8 * g));
            __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wl + 8 * g));
            for (int b = 0; b < B; ++b) {
                __m128i v = _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + b * in_row + 8 * g)),
                    zero);
                sum[b] = _mm_add_epi32(sum[b],
                                       _mm_add_epi32(_mm_slli_epi32(_mm_madd_epi16(v, h), kLowBits),
                                                     _mm_madd_epi16(v, l)));
            }
        }
        for (int b = 0; b < B; ++b) {
            __m128i s = _mm_add_epi32(sum[b], _mm_shuffle_epi32(sum[b], 0x4E));
            s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
            dst[b * out_row] =
                fixed_byte(std::uint32_t(_mm_cvtsi128_si32(s)), list, j, p + b * in_row, 1);
        }
    }
}

template <int C, int B>
void filter_block(const std::uint8_t* src, std::size_t in_row, const ContributionList& list,
                  const ShufflePlan* plan, std::uint8_t* dst, std::size_t out_row, int out_w) {
    if constexpr (C == 1) {
        filter_grey_rows<B>(src, in_row, list, dst, out_row, out_w);
    } else {
        filter_rows<C, B>(src, in_row, list, plan, dst, out_row, out_w);
    }
}

#else

template <int C, int B>
void filter_block(const std::uint8_t* src, std::size_t in_row, const ContributionList& list,
                  const ShufflePlan*, std::uint8_t* dst, std::size_t out_row, int out_w) {
    for (int b = 0; b < B; ++b) {
        for (int x = 0; x < out_w; ++x) {
            const std::size_t j = std::size_t(x);
            filter_pixel<C>(src + b * in_row + std::size_t(list.first[j]) * C, list, j,
                            dst + b * out_row + j * C);
        }
    }
}

#endif

// Rows filtered together.
constexpr int kRowBlock = 4;

// Filters every row of a C-byte-per-pixel image along its length.
template <int C>
void ResampleRows(const std::uint8_t* in, int in_w, int rows, const ContributionList& list,
                  const ShufflePlan* plan, std::uint8_t* out, int out_w) {
    const std::size_t in_row = std::size_t(in_w) * C;
    const std::size_t out_row = std::size_t(out_w) * C;
    int y = 0;
    for (; y + kRowBlock <= rows; y += kRowBlock) {
        filter_block<C, kRowBlock>(in + std::size_t(y) * in_row, in_row, list, plan,
                                   out + std::size_t(y) * out_row, out_row, out_w);
    }
    for (; y < rows; ++y) {
        filter_block<C, 1>(in + std::size_t(y) * in_row, in_row, list, plan,
                           out + std::size_t(y) * out_row, out_row, out_w);
    }
}

// One output row from the n tap rows at `row`, every byte on its own.
void filter_column_bytes(const std::uint8_t* row, std::size_t row_bytes,
                         const ContributionList& list, std::size_t j, std::size_t from,
                         std::uint8_t* dst) {
    const int n = list.count[j];
    for (std::size_t i = from; i < row_bytes; ++i) {
        std::uint32_t sum = 0;
        for (int t = 0; t < n; ++t) {
            sum += row[i + std::size_t(t) * row_bytes] * list.FixedOf(j, t);
        }
        dst[i] = fixed_byte(sum, list, j, row + i, row_bytes);
    }
}

#if defined(TARNIX_RESAMPLE_AVX2)
// The vertical pass on 32 bytes at a time: the 16-byte steps of ResampleColumns in each half of
// the register (unpacking and packing stay within halves, so the bytes come out in order).
// Returns where the 16-byte loop goes on.
__attribute__((target("avx2"))) std::size_t columns_avx2(const std::uint8_t* row,
                                                         std::size_t row_bytes,
                                                         const ContributionList& list,
                                                         std::size_t j, const std::int32_t* pairs,
                                                         std::uint8_t* dst) {
    const int n = list.count[j];
    const int pair_count = (n + 1) / 2;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bias = _mm256_set1_epi32(int(list.tie_bias[j]));
    const __m256i limit = _mm256_set1_epi32(list.tie_limit[j]);
    const __m256i half = _mm256_set1_epi32(int(kFixedHalf));
    const __m256i mask = _mm256_set1_epi32(int(kFixedMask));
    std::size_t i = 0;
    for (; i + 32 <= row_bytes; i += 32) {
        __m256i high[4], low[4];
        for (int q = 0; q < 4; ++q) {
            high[q] = zero;
            low[q] = zero;
        }
        for (int k = 0; k < pair_count; ++k) {
            const std::uint8_t* r = row + 2 * std::size_t(k) * row_bytes + i;
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r));
            __m256i b = 2 * k + 1 < n
                            ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + row_bytes))
                            : zero;
            __m256i h = _mm256_set1_epi32(pairs[2 * k]);
            __m256i l = _mm256_set1_epi32(pairs[2 * k + 1]);
            __m256i lo = _mm256_unpacklo_epi8(a, b), hi = _mm256_unpackhi_epi8(a, b);
            __m256i words[4] = {_mm256_unpacklo_epi8(lo, zero), _mm256_unpackhi_epi8(lo, zero),
                                _mm256_unpacklo_epi8(hi, zero), _mm256_unpackhi_epi8(hi, zero)};
            for (int q = 0; q < 4; ++q) {
                high[q] = _mm256_add_epi32(high[q], _mm256_madd_epi16(words[q], h));
                low[q] = _mm256_add_epi32(low[q], _mm256_madd_epi16(words[q], l));
            }
        }
        std::uint32_t near[4];
        __m256i v[4];
        for (int q = 0; q < 4; ++q) {
            __m256i t = _mm256_add_epi32(
                _mm256_add_epi32(_mm256_slli_epi32(high[q], kLowBits), low[q]), half);
            __m256i u = _mm256_and_si256(_mm256_sub_epi32(t, bias), mask);
            near[q] = std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi32(u, limit)));
            v[q] = _mm256_srli_epi32(t, kFixedBits);
        }
        __m256i bytes =
            _mm256_packus_epi16(_mm256_packs_epi32(v[0], v[1]), _mm256_packs_epi32(v[2], v[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), bytes);
        // Lane k of word group q holds byte 4q + k of the low half, 16 + 4q + k - 4 above.
        for (int q = 0; q < 4; ++q) {
            for (int k = 0; near[q] != 0 && k < 8; ++k) {
                if (near[q] & (1u << (4 * k))) {
                    std::size_t at = i + (k < 4 ? 4 * std::size_t(q) + std::size_t(k)
                                                : 16 + 4 * std::size_t(q) + std::size_t(k - 4));
                    dst[at] = double_sum(row + at, row_bytes, list.WeightsOf(j), n);
                }
            }
        }
    }
    return i;
}
#endif

#if defined(TARNIX_RESAMPLE_AVX2)
__attribute__((target("avx2"))) std::size_t average_rows_avx2(const std::uint8_t* a,
                                                              const std::uint8_t* b,
                                                              std::size_t bytes,
                                                              std::uint8_t* dst) {
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_avg_epu8(x, y));
    }
    return i;
}
#endif

// Output rows of an exact doubling: copies of their row, or the rounded average of two rows
// (exact_taps). False for any other row.
bool copy_or_average_row(const std::uint8_t* row, std::size_t row_bytes,
                         const ContributionList& list, std::size_t j, std::uint8_t* dst) {
    const int taps = exact_taps(list, j);
    if (taps == 1) {
        std::memcpy(dst, row, row_bytes);
        return true;
    }
    if (taps != 2) {
        return false;
    }
    const std::uint8_t* next = row + row_bytes;
    std::size_t i = 0;
#if defined(TARNIX_RESAMPLE_AVX2)
    if (tarnix::core::UseAvx2()) {
        i = average_rows_avx2(row, next, row_bytes, dst);
    }
#endif
#if defined(__SSE2__)
    for (; i + 16 <= row_bytes; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_avg_epu8(x, y));
    }
#endif
    for (; i < row_bytes; ++i) {
        dst[i] = std::uint8_t((row[i] + next[i] + 1) >> 1);
    }
    return true;
}

// Filters down the columns. Each output row sums its tap rows whole, which gives every pixel
// the same sum as walking the column, but reads memory row by row.
// Output rows y0 .. y1 - 1; `in` holds the source rows from `in_first` on.
void ResampleColumns(const std::uint8_t* in, int in_first, std::size_t row_bytes,
                     const ContributionList& list, std::uint8_t* out, int y0, int y1,
                     std::vector<std::int32_t>& pairs) {
    for (int y = y0; y < y1; ++y) {
        const std::size_t j = std::size_t(y);
        const std::uint8_t* row = in + std::size_t(list.first[j] - in_first) * row_bytes;
        std::uint8_t* dst = out + j * row_bytes;
        if (copy_or_average_row(row, row_bytes, list, j, dst)) {
            continue;
        }
        std::size_t i = 0;
#if defined(__SSE2__)
        // Sixteen bytes at a time, two tap rows interleaved per 16-bit multiply.
        const int n = list.count[j];
        const int pair_count = (n + 1) / 2;
        pairs.resize(2 * std::size_t(pair_count));
        const std::int16_t* wh = list.HighOf(j);
        const std::int16_t* wl = list.LowOf(j);
        for (int k = 0; k < pair_count; ++k) {
            pairs[2 * k] =
                std::int32_t(std::uint16_t(wh[2 * k]) | std::uint32_t(wh[2 * k + 1]) << 16);
            pairs[2 * k + 1] =
                std::int32_t(std::uint16_t(wl[2 * k]) | std::uint32_t(wl[2 * k + 1]) << 16);
        }
#if defined(TARNIX_RESAMPLE_AVX2)
        if (tarnix::core::UseAvx2()) {
            i = columns_avx2(row, row_bytes, list, j, pairs.data(), dst);
        }
#endif
        const __m128i zero = _mm_setzero_si128();
        const __m128i bias = _mm_set1_epi32(int(list.tie_bias[j]));
        const __m128i limit = _mm_set1_epi32(list.tie_limit[j]);
        for (; i + 16 <= row_bytes; i += 16) {
            __m128i high[4], low[4];
            for (int q = 0; q < 4; ++q) {
                high[q] = zero;
                low[q] = zero;
            }
            for (int k = 0; k < pair_count; ++k) {
                const std::uint8_t* r = row + 2 * std::size_t(k) * row_bytes + i;
                __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
                __m128i b = 2 * k + 1 < n
                                ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + row_bytes))
                                : zero;
                __m128i h = _mm_set1_epi32(pairs[2 * k]);
                __m128i l = _mm_set1_epi32(pairs[2 * k + 1]);
                __m128i lo = _mm_unpacklo_epi8(a, b), hi = _mm_unpackhi_epi8(a, b);
                __m128i words[4] = {_mm_unpacklo_epi8(lo, zero), _mm_unpackhi_epi8(lo, zero),
                                    _mm_unpacklo_epi8(hi, zero), _mm_unpackhi_epi8(hi, zero)};
                for (int q = 0; q < 4; ++q) {
                    high[q] = _mm_add_epi32(high[q], _mm_madd_epi16(words[q], h));
                    low[q] = _mm_add_epi32(low[q], _mm_madd_epi16(words[q], l));
                }
            }
            int near[4];
            __m128i v[4];
            for (int q = 0; q < 4; ++q) {
                v[q] = finish_lanes(high[q], low[q], bias, limit, near[q]);
            }
            __m128i bytes =
                _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
            for (int q = 0; q < 4; ++q) {
                for (int k = 0; near[q] && k < 4; ++k) {
                    if (near[q] & (1 << (4 * k))) {
                        std::size_t at = i + 4 * std::size_t(q) + std::size_t(k);
                        dst[at] = double_sum(row + at, row_bytes, list.WeightsOf(j), n);
                    }
                }
            }
        }
#else
        (void)pairs;
#endif
        filter_column_bytes(row, row_bytes, list, j, i, dst);
    }
}

void ResampleRowsAnyDepth(int c, const std::uint8_t* in, int in_w, int rows,
                          const ContributionList& list, const ShufflePlan* plan, std::uint8_t* out,
                          int out_w) {
    switch (c) {
        case 4:
            ResampleRows<4>(in, in_w, rows, list, plan, out, out_w);
            break;
        case 3:
            ResampleRows<3>(in, in_w, rows, list, plan, out, out_w);
            break;
        default:
            ResampleRows<1>(in, in_w, rows, list, plan, out, out_w);
            break;
    }
}

// The shuffle plan where the wide kernel can use it: 3- and 4-byte pixels on AVX2.
std::unique_ptr<ShufflePlan> PlanFor(const ContributionList& list, int out_w, int in_w, int c) {
    if (c < 3 || !tarnix::core::UseAvx2()) {
        return nullptr;
    }
    return std::make_unique<ShufflePlan>(
        BuildShufflePlan(list, out_w, std::size_t(in_w) * std::size_t(c), c));
}

// Output rows per band of the vertical pass.
constexpr int kBandRows = 8;

std::unique_ptr<std::uint8_t[]> resample(const std::uint8_t* pixels, int sw, int sh, int dw, int dh,
                                         int c) {
    const std::size_t out_row = std::size_t(dw) * c;
    std::unique_ptr<std::uint8_t[]> result(new std::uint8_t[out_row * dh]);
    if (sh == dh) {
        ContributionList across = BuildContributions(dw, sw, double(dw) / sw);
        const auto plan = PlanFor(across, dw, sw, c);
        ResampleRowsAnyDepth(c, pixels, sw, sh, across, plan.get(), result.get(), dw);
        return result;
    }
    std::vector<std::int32_t> pairs;
    ContributionList down = BuildContributions(dh, sh, double(dh) / sh);
    if (sw == dw) {
        ResampleColumns(pixels, 0, out_row, down, result.get(), 0, dh, pairs);
        return result;
    }
    // Both axes: the output is made in bands of rows, each from the source rows it reads,
    // filtered across into a buffer that keeps the rows the next band shares. The buffer
    // stays in cache where a whole intermediate image would not.
    ContributionList across = BuildContributions(dw, sw, double(dw) / sw);
    const auto plan = PlanFor(across, dw, sw, c);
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
                                 across, plan.get(),
                                 rows.get() + std::size_t(held_hi - held_lo) * out_row, dw);
            held_hi = hi;
        }
        ResampleColumns(rows.get(), held_lo, out_row, down, result.get(), y0,
                        std::min(dh, y0 + kBandRows), pairs);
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
    int c = BytesPerPixel(bits_per_pixel);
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
