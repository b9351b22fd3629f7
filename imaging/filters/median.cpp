// Median filter. Small windows run selection networks on 16 pixels at once: each column of the
// window is sorted once per row and shared by the 2r + 1 windows over it, then the sorted
// columns are merged down to the middle rank. Larger windows use the constant-time median
// (Perreault and Hebert): each column keeps a coarse (value / 16) and a fine histogram of its
// 2r + 1 window rows; the window's coarse histogram slides along the row, and a window fine bin
// is brought up to date only when the median falls into its coarse bin. The image is cut into
// vertical stripes so one stripe's column histograms stay within 512 KiB. On AVX2 a window's
// sixteen bins are one register and both searches run as prefix sums over it.
#include "imaging/filters/median.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "core/draw/image.h"
#include "core/system/vector_units.h"
#include "imaging/filters/detail/median_network.h"
#include "imaging/filters/detail/pixels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARNIX_MEDIAN_AVX2 1
#endif

namespace px = tarnix::imaging::detail;

namespace {

struct ColumnHistogram {
    std::array<std::uint16_t, 16> coarse;
    std::array<std::uint16_t, 256> fine;
};
static_assert(sizeof(ColumnHistogram) == 544);

struct Plane {
    const std::uint8_t* src;  // the copy
    std::uint8_t* dst;        // the image
    int width;
    int height;
    int bpp;
    int channel;
    std::uint8_t at(int x, int y) const {
        return src[(std::size_t(y) * width + x) * bpp + channel];
    }
};

// Output columns first..last - 1 of one stripe whose histograms cover image columns
// hist_first..hist_last - 1; columns outside that range read the nearest one, which only
// happens at the image's own edges.
TARNIX_LANES_INLINE void median_stripe_body(const Plane& p, int r, int hist_first, int hist_last,
                                            int first, int last,
                                            std::vector<ColumnHistogram>& hist) {
    const int count = hist_last - hist_first;
    std::memset(hist.data(), 0, sizeof(ColumnHistogram) * std::size_t(count));
    auto column = [&](int x) -> ColumnHistogram& {
        x = x < hist_first ? hist_first : (x >= hist_last ? hist_last - 1 : x);
        return hist[std::size_t(x - hist_first)];
    };
    auto add = [](ColumnHistogram& h, std::uint8_t v) {
        ++h.coarse[v >> 4];
        ++h.fine[v];
    };
    auto remove = [](ColumnHistogram& h, std::uint8_t v) {
        --h.coarse[v >> 4];
        --h.fine[v];
    };
    // The first row counts r + 1 times, then rows 1..r (clamped to the last row).
    for (int i = 0; i < count; ++i) {
        const int x = hist_first + i;
        ColumnHistogram& h = hist[std::size_t(i)];
        for (int k = -r; k <= r; ++k) {
            add(h, p.at(x, std::clamp(k, 0, p.height - 1)));
        }
    }
    const int threshold = 2 * r * (r + 1);
    const int span = 2 * r + 1;
    std::array<std::uint32_t, 16> coarse{};
    std::array<std::array<std::uint32_t, 16>, 16> fine{};
    std::array<int, 16> fine_at{};  // the output column each window fine bin is valid for
    for (int y = 0; y < p.height; ++y) {
        if (y > 0) {
            const int leaving = std::max(y - r - 1, 0);
            const int entering = std::min(y + r, p.height - 1);
            for (int i = 0; i < count; ++i) {
                const int x = hist_first + i;
                remove(hist[std::size_t(i)], p.at(x, leaving));
                add(hist[std::size_t(i)], p.at(x, entering));
            }
        }
        coarse.fill(0);
        for (int k = -r; k <= r; ++k) {
            const ColumnHistogram& h = column(first + k);
            for (int b = 0; b < 16; ++b) {
                coarse[std::size_t(b)] += h.coarse[std::size_t(b)];
            }
        }
        fine_at.fill(-span - 1 + first - 1);
        std::uint8_t* out = p.dst + (std::size_t(y) * p.width) * p.bpp + p.channel;
        for (int x = first; x < last; ++x) {
            if (x > first) {
                const ColumnHistogram& in = column(x + r);
                const ColumnHistogram& gone = column(x - r - 1);
                for (int b = 0; b < 16; ++b) {
                    coarse[std::size_t(b)] += in.coarse[std::size_t(b)];
                    coarse[std::size_t(b)] -= gone.coarse[std::size_t(b)];
                }
            }
            int below = 0;
            int bin = 0;
            while (bin < 15 && below + int(coarse[std::size_t(bin)]) <= threshold) {
                below += int(coarse[std::size_t(bin)]);
                ++bin;
            }
            auto& window = fine[std::size_t(bin)];
            const int base = bin * 16;
            if (x - fine_at[std::size_t(bin)] >= span) {
                window.fill(0);
                for (int k = -r; k <= r; ++k) {
                    const ColumnHistogram& h = column(x + k);
                    for (int j = 0; j < 16; ++j) {
                        window[std::size_t(j)] += h.fine[std::size_t(base + j)];
                    }
                }
            } else {
                for (int c = fine_at[std::size_t(bin)] + 1; c <= x; ++c) {
                    const ColumnHistogram& in = column(c + r);
                    const ColumnHistogram& gone = column(c - r - 1);
                    for (int j = 0; j < 16; ++j) {
                        window[std::size_t(j)] += in.fine[std::size_t(base + j)];
                        window[std::size_t(j)] -= gone.fine[std::size_t(base + j)];
                    }
                }
            }
            fine_at[std::size_t(bin)] = x;
            int j = 0;
            while (j < 15 && below + int(window[std::size_t(j)]) <= threshold) {
                below += int(window[std::size_t(j)]);
                ++j;
            }
            out[std::size_t(x) * p.bpp] = static_cast<std::uint8_t>(base + j);
        }
    }
}

#if defined(TARNIX_MEDIAN_AVX2)
// Sixteen 16-bit counts: a window holds at most 255 x 255 values, so its counts fit 16 bits
// like the columns', and sixteen bins are one register.
__attribute__((target("avx2"))) inline __m256i load_bins(const std::uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// How many leading bins (at most 15) keep the running count from `below` at or under
// `threshold`; `below` becomes the count before the bin found. The running sums are a prefix
// sum over the register, so the bins under the threshold are the leading ones.
__attribute__((target("avx2"))) inline int find_bin(__m256i bins, int& below, int threshold) {
    __m256i sum = _mm256_add_epi16(bins, _mm256_slli_si256(bins, 2));
    sum = _mm256_add_epi16(sum, _mm256_slli_si256(sum, 4));
    sum = _mm256_add_epi16(sum, _mm256_slli_si256(sum, 8));
    // The low half's total carried into the high half.
    const __m256i low_total = _mm256_shuffle_epi32(_mm256_shufflehi_epi16(sum, 0xFF), 0xFF);
    sum = _mm256_add_epi16(sum, _mm256_permute2x128_si256(low_total, low_total, 0x08));
    sum = _mm256_add_epi16(sum, _mm256_set1_epi16(std::int16_t(below)));
    const __m256i limit = _mm256_set1_epi16(std::int16_t(threshold));
    const __m256i at_most = _mm256_cmpeq_epi16(_mm256_max_epu16(sum, limit), limit);
    const int bin =
        std::min(15, __builtin_popcount(std::uint32_t(_mm256_movemask_epi8(at_most))) / 2);
    if (bin > 0) {
        alignas(32) std::uint16_t sums[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums), sum);
        below = sums[bin - 1];
    }
    return bin;
}

// The same stripe with the window histograms in registers and both searches as prefix sums.
__attribute__((target("avx2"))) void median_stripe_avx2(const Plane& p, int r, int hist_first,
                                                        int hist_last, int first, int last,
                                                        std::vector<ColumnHistogram>& hist) {
    const int count = hist_last - hist_first;
    std::memset(hist.data(), 0, sizeof(ColumnHistogram) * std::size_t(count));
    auto column = [&](int x) -> const ColumnHistogram& {
        x = x < hist_first ? hist_first : (x >= hist_last ? hist_last - 1 : x);
        return hist[std::size_t(x - hist_first)];
    };
    for (int i = 0; i < count; ++i) {
        const int x = hist_first + i;
        ColumnHistogram& h = hist[std::size_t(i)];
        for (int k = -r; k <= r; ++k) {
            const std::uint8_t v = p.at(x, std::clamp(k, 0, p.height - 1));
            ++h.coarse[v >> 4];
            ++h.fine[v];
        }
    }
    const int threshold = 2 * r * (r + 1);
    const int span = 2 * r + 1;
    alignas(32) std::uint16_t fine[16][16];
    std::array<int, 16> fine_at{};
    for (int y = 0; y < p.height; ++y) {
        if (y > 0) {
            const int leaving = std::max(y - r - 1, 0);
            const int entering = std::min(y + r, p.height - 1);
            for (int i = 0; i < count; ++i) {
                const int x = hist_first + i;
                ColumnHistogram& h = hist[std::size_t(i)];
                const std::uint8_t out = p.at(x, leaving), in = p.at(x, entering);
                --h.coarse[out >> 4];
                --h.fine[out];
                ++h.coarse[in >> 4];
                ++h.fine[in];
            }
        }
        __m256i coarse = _mm256_setzero_si256();
        for (int k = -r; k <= r; ++k) {
            coarse = _mm256_add_epi16(coarse, load_bins(column(first + k).coarse.data()));
        }
        fine_at.fill(-span - 1 + first - 1);
        std::uint8_t* out = p.dst + (std::size_t(y) * p.width) * p.bpp + p.channel;
        for (int x = first; x < last; ++x) {
            if (x > first) {
                coarse = _mm256_add_epi16(coarse, load_bins(column(x + r).coarse.data()));
                coarse = _mm256_sub_epi16(coarse, load_bins(column(x - r - 1).coarse.data()));
            }
            int below = 0;
            const int bin = find_bin(coarse, below, threshold);
            const int base = bin * 16;
            __m256i window;
            if (x - fine_at[std::size_t(bin)] >= span) {
                window = _mm256_setzero_si256();
                for (int k = -r; k <= r; ++k) {
                    window = _mm256_add_epi16(window, load_bins(column(x + k).fine.data() + base));
                }
            } else {
                window = _mm256_load_si256(reinterpret_cast<const __m256i*>(fine[bin]));
                for (int c = fine_at[std::size_t(bin)] + 1; c <= x; ++c) {
                    window = _mm256_add_epi16(window, load_bins(column(c + r).fine.data() + base));
                    window =
                        _mm256_sub_epi16(window, load_bins(column(c - r - 1).fine.data() + base));
                }
            }
            _mm256_store_si256(reinterpret_cast<__m256i*>(fine[bin]), window);
            fine_at[std::size_t(bin)] = x;
            out[std::size_t(x) * p.bpp] =
                static_cast<std::uint8_t>(base + find_bin(window, below, threshold));
        }
    }
}
#endif

void median_stripe_baseline(const Plane& p, int r, int hist_first, int hist_last, int first,
                            int last, std::vector<ColumnHistogram>& hist) {
    median_stripe_body(p, r, hist_first, hist_last, first, last, hist);
}

void median_stripe(const Plane& p, int r, int hist_first, int hist_last, int first, int last,
                   std::vector<ColumnHistogram>& hist) {
#if defined(TARNIX_MEDIAN_AVX2)
    if (tarnix::core::UseAvx2()) {
        median_stripe_avx2(p, r, hist_first, hist_last, first, last, hist);
        return;
    }
#endif
    median_stripe_baseline(p, r, hist_first, hist_last, first, last, hist);
}

// Networks up to this radius beat the histograms (measured on a 4000 x 3000 grey photograph).
constexpr int kNetworkRadius = 3;

template <int R>
struct SmallMedian {
    static constexpr px::Network column = px::column_sort_network(R);
    static constexpr px::Network window = px::window_median_network(R);
};

// One channel through the networks, W = sizeof(L) pixels at a time. `plane` rows hold the
// channel with R copies of the edge pixel on the left and enough on the right for whole loads.
template <int R, class L>
TARNIX_LANES_INLINE void median_network_channel(const std::uint8_t* src, std::uint8_t* dst,
                                                int width, int height, int bpp, int channel,
                                                std::vector<std::uint8_t>& plane,
                                                std::vector<std::uint8_t>& sorted,
                                                std::vector<std::uint8_t>& row) {
    using Net = SmallMedian<R>;
    constexpr int k = 2 * R + 1;
    constexpr std::size_t W = sizeof(L);
    const std::size_t outputs = (std::size_t(width) + W - 1) / W * W;
    const std::size_t stride = outputs + 2 * R + W;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = src + std::size_t(y) * width * bpp + channel;
        std::uint8_t* p = plane.data() + std::size_t(y) * stride;
        std::memset(p, in[0], R);
        if (bpp == 1) {
            std::memcpy(p + R, in, std::size_t(width));
        } else {
            for (int x = 0; x < width; ++x) {
                p[R + x] = in[std::size_t(x) * bpp];
            }
        }
        std::memset(p + R + width, in[std::size_t(width - 1) * bpp], stride - R - width);
    }
    L column[Net::column.inputs + Net::column.count];
    L window[Net::window.inputs + Net::window.count];
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* rows[k];
        for (int i = 0; i < k; ++i) {
            rows[i] = plane.data() + std::size_t(std::clamp(y + i - R, 0, height - 1)) * stride;
        }
        // Every column the row's windows touch, sorted top to bottom into rank rows.
        for (std::size_t x = 0; x < outputs + 2 * R; x += W) {
            for (int i = 0; i < k; ++i) {
                column[i] = px::load_lanes_of<L>(rows[i] + x);
            }
            px::run_network<Net::column>(column);
            for (int i = 0; i < k; ++i) {
                px::store_lanes(sorted.data() + std::size_t(i) * stride + x,
                                column[Net::column.outputs[std::size_t(i)]]);
            }
        }
        for (std::size_t x = 0; x < outputs; x += W) {
            for (int c = 0; c < k; ++c) {
                for (int i = 0; i < k; ++i) {
                    window[c * k + i] =
                        px::load_lanes_of<L>(sorted.data() + std::size_t(i) * stride + x + c);
                }
            }
            px::run_network<Net::window>(window);
            px::store_lanes(row.data() + x, window[Net::window.outputs[0]]);
        }
        std::uint8_t* out = dst + std::size_t(y) * width * bpp + channel;
        if (bpp == 1) {
            std::memcpy(out, row.data(), std::size_t(width));
        } else {
            for (int x = 0; x < width; ++x) {
                out[std::size_t(x) * bpp] = row[std::size_t(x)];
            }
        }
    }
}

template <int R, class L>
TARNIX_LANES_INLINE bool median_network(const std::uint8_t* src, std::uint8_t* dst, int width,
                                        int height, int bpp) {
    constexpr std::size_t W = sizeof(L);
    const std::size_t outputs = (std::size_t(width) + W - 1) / W * W;
    const std::size_t stride = outputs + 2 * R + W;
    std::vector<std::uint8_t> plane, sorted, row;
    try {
        plane.resize(stride * std::size_t(height));
        sorted.resize(stride * std::size_t(2 * R + 1));
        row.resize(outputs);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int c = 0; c < bpp; ++c) {
        median_network_channel<R, L>(src, dst, width, height, bpp, c, plane, sorted, row);
    }
    return true;
}

// In place: each channel is copied out before any of it is written.
template <class L>
TARNIX_LANES_INLINE bool median_by_network_of(int r, std::uint8_t* pixels, int width, int height,
                                              int bpp) {
    switch (r) {
        case 1:
            return median_network<1, L>(pixels, pixels, width, height, bpp);
        case 2:
            return median_network<2, L>(pixels, pixels, width, height, bpp);
        case 3:
            return median_network<3, L>(pixels, pixels, width, height, bpp);
        default:
            return false;
    }
}

// 32 pixels to an instruction.
__attribute__((target("avx2"))) bool median_by_network_avx2(int r, std::uint8_t* pixels, int width,
                                                            int height, int bpp) {
    return median_by_network_of<px::WideLanes>(r, pixels, width, height, bpp);
}

bool median_by_network(int r, std::uint8_t* pixels, int width, int height, int bpp) {
    if (tarnix::core::UseAvx2()) {
        return median_by_network_avx2(r, pixels, width, height, bpp);
    }
    return median_by_network_of<px::Lanes>(r, pixels, width, height, bpp);
}

}  // namespace

CQB_ImageFilterMedian2::CQB_ImageFilterMedian2() : CQB_ImageFilter(L"Median") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterMedian2::Clone() const {
    auto copy = std::make_unique<CQB_ImageFilterMedian2>();
    copy->radius_ = radius_;
    return copy;
}

void CQB_ImageFilterMedian2::SetRadius(int value) {
    store(radius_, std::clamp(value, 0, kMaxRadius));
}

bool CQB_ImageFilterMedian2::control_range(int& low, int& high) const {
    low = 0;
    high = 100;
    return true;
}

bool CQB_ImageFilterMedian2::Apply(CQB_Image& image) {
    const int r = std::clamp(radius_, 0, kMaxRadius);
    if (r == 0 || !px::has_pixels(image)) {
        return true;
    }
    const int bpp = px::bytes_per_pixel(image);
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    if (r <= kNetworkRadius) {
        median_by_network(r, image.pixels.get(), width, height, bpp);
        return true;
    }
    const std::size_t bytes = px::pixel_count(image) * std::size_t(bpp);
    std::vector<std::uint8_t> copy;
    std::vector<ColumnHistogram> hist;
    try {
        copy.assign(image.pixels.get(), image.pixels.get() + bytes);
        // A last stripe may take up to 2r more columns rather than leave a sliver.
        hist.resize(std::size_t(std::min(width, kStripeHistograms + 2 * r + 1)));
    } catch (const std::bad_alloc&) {
        return true;
    }
    // Stripes of w columns starting every w - 2r columns; neighbours overlap by 2r.
    const int usable = kStripeHistograms - 2 * r;
    int stripes = 1;
    if (width > kStripeHistograms) {
        stripes = (width - 2 * r + usable - 1) / usable;
    }
    const int stripe_width = (width + 2 * r * (stripes - 1) + stripes - 1) / stripes;
    for (int c = 0; c < bpp; ++c) {
        const Plane plane{copy.data(), image.pixels.get(), width, height, bpp, c};
        int start = 0;
        while (start < width) {
            int end = start + stripe_width;
            // The last stripe reaches the right edge rather than leave a sliver after it.
            if (end >= width || width - end < 2 * r + 1) {
                end = width;
            }
            const int first = start == 0 ? 0 : start + r;
            const int last = end == width ? width : end - r;
            median_stripe(plane, r, start, end, first, last, hist);
            if (end == width) {
                break;
            }
            start = end - 2 * r;
        }
    }
    return true;
}
