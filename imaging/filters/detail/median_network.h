// Selection networks for small median windows: Batcher's odd-even merges, built and pruned at
// compile time, then run as straight-line min/max code on 16 bytes at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnix::imaging::detail {

// 16 lanes of bytes.
#if defined(__SSE2__)
struct Lanes {
    __m128i v;
};
inline Lanes load_lanes(const std::uint8_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}
inline void store_lanes(std::uint8_t* p, Lanes a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.v);
}
inline Lanes lanes_min(Lanes a, Lanes b) {
    return {_mm_min_epu8(a.v, b.v)};
}
inline Lanes lanes_max(Lanes a, Lanes b) {
    return {_mm_max_epu8(a.v, b.v)};
}
#else
struct Lanes {
    std::uint8_t v[16];
};
inline Lanes load_lanes(const std::uint8_t* p) {
    Lanes a;
    for (int i = 0; i < 16; ++i) {
        a.v[i] = p[i];
    }
    return a;
}
inline void store_lanes(std::uint8_t* p, Lanes a) {
    for (int i = 0; i < 16; ++i) {
        p[i] = a.v[i];
    }
}
inline Lanes lanes_min(Lanes a, Lanes b) {
    for (int i = 0; i < 16; ++i) {
        a.v[i] = b.v[i] < a.v[i] ? b.v[i] : a.v[i];
    }
    return a;
}
inline Lanes lanes_max(Lanes a, Lanes b) {
    for (int i = 0; i < 16; ++i) {
        a.v[i] = b.v[i] > a.v[i] ? b.v[i] : a.v[i];
    }
    return a;
}
#endif

// 32 lanes of bytes as a compiler vector: one register in a function built for AVX2, two on the
// baseline. Always inlined, so the caller's instruction set decides.
#if defined(__GNUC__)
#define TARNIX_LANES_INLINE inline __attribute__((always_inline))
#else
#define TARNIX_LANES_INLINE inline
#endif
#if defined(__GNUC__)
// Only inlined, so the note on passing 32-byte vectors between baseline functions never applies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef std::uint8_t WideBytes __attribute__((vector_size(32)));
struct WideLanes {
    WideBytes v;
};
TARNIX_LANES_INLINE WideLanes load_wide_lanes(const std::uint8_t* p) {
    WideLanes a;
    __builtin_memcpy(&a.v, p, sizeof a.v);
    return a;
}
TARNIX_LANES_INLINE void store_lanes(std::uint8_t* p, const WideLanes& a) {
    __builtin_memcpy(p, &a.v, sizeof a.v);
}
TARNIX_LANES_INLINE WideLanes lanes_min(const WideLanes& a, const WideLanes& b) {
    return {a.v < b.v ? a.v : b.v};
}
TARNIX_LANES_INLINE WideLanes lanes_max(const WideLanes& a, const WideLanes& b) {
    return {a.v < b.v ? b.v : a.v};
}
#pragma GCC diagnostic pop
#endif

// Loads one lane set of the given kind.
template <class L>
inline L load_lanes_of(const std::uint8_t* p);
template <>
inline Lanes load_lanes_of<Lanes>(const std::uint8_t* p) {
    return load_lanes(p);
}
#if defined(__GNUC__)
template <>
TARNIX_LANES_INLINE WideLanes load_lanes_of<WideLanes>(const std::uint8_t* p) {
    return load_wide_lanes(p);
}
#endif

// One step: slot `dst` = min or max of slots `a` and `b`. Slots 0 .. inputs - 1 are the inputs;
// each step writes the next slot after them.
struct NetworkStep {
    int dst = 0;
    int a = 0;
    int b = 0;
    bool max = false;
};

inline constexpr int kNetworkCapacity = 2048;

struct Network {
    std::array<NetworkStep, kNetworkCapacity> steps{};
    int count = 0;
    int inputs = 0;
    std::array<int, 16> outputs{};  // slots of the wanted ranks
    int output_count = 0;
};

// Builds a network over values that are slots or byte extremes; comparisons with an extreme or
// between equal slots fold away, so padding costs nothing.
class NetworkBuilder {
public:
    static constexpr int kLow = -1;   // 0
    static constexpr int kHigh = -2;  // 255

    constexpr explicit NetworkBuilder(int inputs) : inputs_(inputs), slots_(inputs) {}

    constexpr void exchange(int* v, int i, int j) {
        const int a = v[i], b = v[j];
        v[i] = step(false, a, b);
        v[j] = step(true, a, b);
    }

    // Merges the sorted halves of v[lo .. lo + n) (n a power of two), comparing elements
    // `gap` apart.
    constexpr void merge(int* v, int lo, int n, int gap) {
        const int twice = gap * 2;
        if (twice < n) {
            merge(v, lo, n, twice);
            merge(v, lo + gap, n, twice);
            for (int i = lo + gap; i + gap < lo + n; i += twice) {
                exchange(v, i, i + gap);
            }
        } else {
            exchange(v, lo, lo + gap);
        }
    }

    constexpr void sort(int* v, int lo, int n) {
        if (n > 1) {
            sort(v, lo, n / 2);
            sort(v, lo + n / 2, n / 2);
            merge(v, lo, n, 1);
        }
    }

    // The steps that the outputs depend on, renumbered in order.
    constexpr Network prune(const int* outputs, int output_count) const {
        std::array<bool, kNetworkCapacity * 2> live{};
        for (int i = 0; i < output_count; ++i) {
            if (outputs[i] >= 0) {
                live[std::size_t(outputs[i])] = true;
            }
        }
        for (int s = count_ - 1; s >= 0; --s) {
            const NetworkStep& st = steps_[std::size_t(s)];
            if (live[std::size_t(st.dst)]) {
                live[std::size_t(st.a)] = true;
                live[std::size_t(st.b)] = true;
            }
        }
        Network net;
        net.inputs = inputs_;
        std::array<int, kNetworkCapacity * 2> renamed{};
        for (int i = 0; i < inputs_; ++i) {
            renamed[std::size_t(i)] = i;
        }
        int next = inputs_;
        for (int s = 0; s < count_; ++s) {
            const NetworkStep& st = steps_[std::size_t(s)];
            if (!live[std::size_t(st.dst)]) {
                continue;
            }
            renamed[std::size_t(st.dst)] = next;
            net.steps[std::size_t(net.count++)] = {next, renamed[std::size_t(st.a)],
                                                   renamed[std::size_t(st.b)], st.max};
            ++next;
        }
        for (int i = 0; i < output_count; ++i) {
            net.outputs[std::size_t(i)] = renamed[std::size_t(outputs[i])];
        }
        net.output_count = output_count;
        return net;
    }

private:
    constexpr int step(bool max, int a, int b) {
        if (a < 0 && b < 0) {
            const bool high = max ? (a == kHigh || b == kHigh) : (a == kHigh && b == kHigh);
            return high ? kHigh : kLow;
        }
        if (b < 0) {
            std::swap(a, b);
        }
        if (a == kLow) {
            return max ? b : kLow;
        }
        if (a == kHigh) {
            return max ? kHigh : b;
        }
        if (a == b) {
            return a;
        }
        steps_[std::size_t(count_++)] = {slots_, a, b, max};
        return slots_++;
    }

    int inputs_;
    int slots_;
    int count_ = 0;
    std::array<NetworkStep, kNetworkCapacity> steps_{};
};

constexpr int power_of_two_at_least(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

// Sorts a column of 2r + 1 values: outputs are the ranks 0 .. 2r.
constexpr Network column_sort_network(int r) {
    const int k = 2 * r + 1;
    const int padded = power_of_two_at_least(k);
    NetworkBuilder b(k);
    std::array<int, 64> v{};
    for (int i = 0; i < padded; ++i) {
        v[std::size_t(i)] = i < k ? i : NetworkBuilder::kHigh;
    }
    b.sort(v.data(), 0, padded);
    return b.prune(v.data(), k);
}

// The median of 2r + 1 sorted columns of 2r + 1 values (input column c, rank i is slot
// c (2r + 1) + i): the columns are merged pairwise, then the merged runs, and only the steps
// that reach rank 2r (r + 1) are kept.
constexpr Network window_median_network(int r) {
    const int k = 2 * r + 1;
    const int run = power_of_two_at_least(k);
    const int runs = power_of_two_at_least(k);
    NetworkBuilder b(k * k);
    std::array<int, 1024> v{};
    for (int c = 0; c < runs; ++c) {
        for (int i = 0; i < run; ++i) {
            v[std::size_t(c * run + i)] = c < k && i < k ? c * k + i : NetworkBuilder::kHigh;
        }
    }
    for (int size = run; size < run * runs; size *= 2) {
        for (int lo = 0; lo < run * runs; lo += 2 * size) {
            b.merge(v.data(), lo, 2 * size, 1);
        }
    }
    const int median = v[std::size_t(2 * r * (r + 1))];
    return b.prune(&median, 1);
}

template <const Network& net, std::size_t base, class L, std::size_t... I>
TARNIX_LANES_INLINE void run_steps(L* slot, std::index_sequence<I...>) {
    ((slot[net.steps[base + I].dst] =
          net.steps[base + I].max
              ? lanes_max(slot[net.steps[base + I].a], slot[net.steps[base + I].b])
              : lanes_min(slot[net.steps[base + I].a], slot[net.steps[base + I].b])),
     ...);
}

// Runs `net` on slots whose first net.inputs entries hold the inputs, in chunks of steps that
// keep each fold expression within what compilers allow.
template <const Network& net, std::size_t base = 0, class L>
TARNIX_LANES_INLINE void run_network(L* slot) {
    constexpr std::size_t count = std::size_t(net.count);
    if constexpr (base < count) {
        constexpr std::size_t chunk = count - base < 128 ? count - base : 128;
        run_steps<net, base>(slot, std::make_index_sequence<chunk>{});
        run_network<net, base + chunk>(slot);
    }
}

}  // namespace tarnix::imaging::detail
