// Byte rows to column bits: each 64 x 64 block is packed row by row, then transposed.
#include "geometry/kit/point_raster.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/system/vector_units.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define TARNIX_RASTER_AVX2 1
#endif

namespace tarnix::geometry {

namespace {

#if defined(__SSE2__)
constexpr bool kWholeWords = true;

// Bit k is set when byte k of the 64 at p is 0: sixteen bytes compared at once, their flags
// gathered by the byte mask.
std::uint64_t zero_flags_of_64(const std::uint8_t* p) {
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t bits = 0;
    for (int g = 0; g < 4; ++g) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * g));
        const auto flags = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        bits |= std::uint64_t{flags} << (16 * g);
    }
    return bits;
}
#else
constexpr bool kWholeWords = std::endian::native == std::endian::little;

// Bit k is set when byte k of the eight at p is 0: the exact zero-byte test of each byte's low
// seven bits and high bit, then the eight flags gathered into one byte by a multiplication.
std::uint64_t zero_flags_of_eight(const std::uint8_t* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t high = ~(((w & kLow7) + kLow7) | w | kLow7);
    return ((high >> 7) * 0x0102040810204080) >> 56;
}

std::uint64_t zero_flags_of_64(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int g = 0; g < 8; ++g) {
        bits |= zero_flags_of_eight(p + 8 * g) << (8 * g);
    }
    return bits;
}
#endif

// Bit k is set when the byte k * stride past p is 0, for k below count (at most 64).
std::uint64_t zero_flags(const std::uint8_t* p, int count, int stride) {
    if (kWholeWords && stride == 1 && count == 64) {
        return zero_flags_of_64(p);
    }
    std::uint64_t bits = 0;
    for (int k = 0; k < count; ++k) {
        bits |= static_cast<std::uint64_t>(p[static_cast<std::size_t>(k) * stride] == 0) << k;
    }
    return bits;
}

// One row's flags into the band: word b * 64 + i holds block b's bits of band row i.
void fill_band_row(const std::uint8_t* row, int width, int stride, std::size_t across, int i,
                   std::uint64_t* band) {
    for (std::size_t b = 0; b < across; ++b) {
        const int x0 = static_cast<int>(b * 64);
        band[b * 64 + static_cast<std::size_t>(i)] =
            zero_flags(row + static_cast<std::size_t>(x0) * stride, std::min(64, width - x0),
                       stride);
    }
}

#if defined(TARNIX_RASTER_AVX2)
// The same for packed bytes, 32 compared at once.
[[gnu::target("avx2")]] void fill_band_row_avx2(const std::uint8_t* row, int width,
                                                std::size_t across, int i, std::uint64_t* band) {
    const __m256i zero = _mm256_setzero_si256();
    const std::size_t whole = static_cast<std::size_t>(width) / 64;
    for (std::size_t b = 0; b < whole; ++b) {
        const std::uint8_t* p = row + b * 64;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const auto low_flags =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, zero)));
        const auto high_flags =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, zero)));
        band[b * 64 + static_cast<std::size_t>(i)] =
            std::uint64_t{low_flags} | std::uint64_t{high_flags} << 32;
    }
    if (whole < across) {
        band[whole * 64 + static_cast<std::size_t>(i)] =
            zero_flags(row + whole * 64, width - static_cast<int>(whole * 64), 1);
    }
}
#endif

// Bit j of word i trades places with bit i of word j: the halves of the block swap corners,
// then the quarters within them, down to single bits.
void transpose(std::uint64_t a[64]) {
    std::uint64_t mask = 0x00000000FFFFFFFF;
    for (int j = 32; j != 0; j >>= 1, mask ^= mask << j) {
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const std::uint64_t t = ((a[k] >> j) ^ a[k | j]) & mask;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
    }
}

std::size_t count_bits_portably(const std::uint64_t* words, std::size_t count) {
    std::size_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bits += static_cast<std::size_t>(std::popcount(words[i]));
    }
    return bits;
}

#if defined(__x86_64__) && !defined(__POPCNT__)
// The baseline target has no popcount instruction and calls a library routine per word; most
// machines have the instruction, so it is used where the processor reports it.
[[gnu::target("popcnt")]] std::size_t count_bits_with_popcnt(const std::uint64_t* words,
                                                             std::size_t count) {
    std::size_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bits += static_cast<std::size_t>(__builtin_popcountll(words[i]));
    }
    return bits;
}

std::size_t count_bits(const std::uint64_t* words, std::size_t count) {
    // Initialising the processor model first keeps this right even before main.
    static const bool has_popcnt = (__builtin_cpu_init(), __builtin_cpu_supports("popcnt"));
    return has_popcnt ? count_bits_with_popcnt(words, count) : count_bits_portably(words, count);
}
#else
std::size_t count_bits(const std::uint64_t* words, std::size_t count) {
    return count_bits_portably(words, count);
}
#endif

}  // namespace

PointRaster::PointRaster(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    width_ = width;
    height_ = height;
    perColumn_ = (static_cast<std::size_t>(height) + 63) / 64;
    words_.assign(static_cast<std::size_t>(width) * perColumn_, 0);
}

PointRaster::PointRaster(int width, int height, Unset)
    : width_(width), height_(height), perColumn_((static_cast<std::size_t>(height) + 63) / 64) {
    words_.resize(static_cast<std::size_t>(width) * perColumn_);
}

PointRaster PointRaster::OfZeroBytes(const std::uint8_t* rows, int width, int height, int stride,
                                     std::size_t rowBytes) {
    if (!rows || stride < 1 || width <= 0 || height <= 0) {
        return {};
    }
    PointRaster raster(width, height, Unset{});
    // A band of 64 rows is read row by row across all its blocks, so the reads run through
    // memory in order; reading one block's 64 rows at a time jumps a row's length per line.
    const std::size_t across = (static_cast<std::size_t>(width) + 63) / 64;
    std::vector<std::uint64_t> band(across * 64);
#if defined(TARNIX_RASTER_AVX2)
    const bool wide = stride == 1 && tarnix::core::UseAvx2();
#endif
    for (int y0 = 0; y0 < height; y0 += 64) {
        const int bandRows = std::min(64, height - y0);
        const std::size_t word = static_cast<std::size_t>(y0 / 64);
        for (int i = 0; i < 64; ++i) {
            const std::uint8_t* row = rows + static_cast<std::size_t>(y0 + i) * rowBytes;
            if (i >= bandRows) {
                for (std::size_t b = 0; b < across; ++b) {
                    band[b * 64 + static_cast<std::size_t>(i)] = 0;
                }
#if defined(TARNIX_RASTER_AVX2)
            } else if (wide) {
                fill_band_row_avx2(row, width, across, i, band.data());
#endif
            } else {
                fill_band_row(row, width, stride, across, i, band.data());
            }
        }
        for (std::size_t b = 0; b < across; ++b) {
            std::uint64_t* block = band.data() + b * 64;
            std::uint64_t any = 0, all = ~std::uint64_t{0};
            for (int i = 0; i < 64; ++i) {
                any |= block[i];
                all &= block[i];
            }
            // Empty and full blocks are their own transpose.
            if (any != 0 && all != ~std::uint64_t{0}) {
                transpose(block);
            }
            const int x0 = static_cast<int>(b * 64);
            for (int c = 0; c < std::min(64, width - x0); ++c) {
                raster.words_[static_cast<std::size_t>(x0 + c) * raster.perColumn_ + word] =
                    block[c];
            }
        }
    }
    return raster;
}

std::size_t PointRaster::Count() const {
    return count_bits(words_.data(), words_.size());
}

}  // namespace tarnix::geometry
