// Colour quantisation with a compressed colour octree.
//
// Stages: colour map, 5 x 5 smoothing away from the border, octree of the smoothed colours,
// pruning by impurity down to n leaves, the leaves' mean colours as the palette sorted by
// brightness, then each pixel's nearest palette entry. The octree keeps only nodes where
// colours part: a node at level L holds the colours whose channels agree above their L low
// bits. Every order of inserting colours gives the same tree as merging halves of the image,
// so each distinct colour is inserted once with its pixel count.
#include "imaging/filters/quantize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "core/draw/image.h"
#include "imaging/filters/detail/pixels.h"

namespace px = tarnix::imaging::detail;

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

struct ColorOctreeNode {
    std::uint32_t parent = kNone;
    std::array<std::uint32_t, 8> child;
    std::uint8_t child_count = 0;
    std::uint8_t level = 0;  // low bits dropped from each channel
    std::array<std::uint8_t, 3> prefix{};
    std::uint64_t pixels = 0;
    std::array<std::uint64_t, 3> sum{};
    std::uint64_t least = 0;  // least impurity below; 0 while not computed
};

// Nodes live in one growing array and are recycled through a free list; indices, not
// pointers, link them so the array may grow.
class ColorOctree {
public:
    // Adds `count` pixels of one colour.
    void insert(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint64_t count);
    void prune(std::uint32_t wanted);
    // The leaves' mean colours, depth first with children in index order.
    void palette(std::vector<std::array<std::uint8_t, 3>>& out) const;
    bool empty() const { return root_ == kNone; }

private:
    std::uint32_t make();
    void release(std::uint32_t index);
    bool is_leaf(std::uint32_t index) const { return nodes_[index].child_count == 0; }
    std::uint32_t& slot_of(std::uint32_t index);
    std::uint64_t least(std::uint32_t index);
    bool prune_pass(std::uint32_t index, std::uint64_t limit, std::uint32_t wanted);
    void collect(std::uint32_t index, std::vector<std::array<std::uint8_t, 3>>& out) const;

    std::vector<ColorOctreeNode> nodes_;
    std::vector<std::uint32_t> free_;
    std::uint32_t root_ = kNone;
    std::uint32_t leaves_ = 0;
};

std::uint32_t ColorOctree::make() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
        nodes_[index] = ColorOctreeNode{};
    } else {
        index = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[index].child.fill(kNone);
    return index;
}

void ColorOctree::release(std::uint32_t index) {
    free_.push_back(index);
}

std::uint32_t& ColorOctree::slot_of(std::uint32_t index) {
    const std::uint32_t parent = nodes_[index].parent;
    if (parent == kNone) {
        return root_;
    }
    for (std::uint32_t& c : nodes_[parent].child) {
        if (c == index) {
            return c;
        }
    }
    return root_;  // not reached: a node is always in its parent's slots
}

int child_index(const std::array<std::uint8_t, 3>& colour, int bit) {
    return ((colour[0] >> bit) & 1) * 4 + ((colour[1] >> bit) & 1) * 2 + ((colour[2] >> bit) & 1);
}

void ColorOctree::insert(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint64_t count) {
    const std::array<std::uint8_t, 3> colour{r, g, b};
    std::uint32_t parent = kNone;
    int slot = -1;
    std::uint32_t current = root_;
    while (true) {
        if (current == kNone) {
            const std::uint32_t leaf = make();
            ColorOctreeNode& n = nodes_[leaf];
            n.parent = parent;
            n.prefix = colour;
            n.pixels = count;
            n.sum = {r * count, g * count, b * count};
            if (parent == kNone) {
                root_ = leaf;
            } else {
                nodes_[parent].child[std::size_t(slot)] = leaf;
                ++nodes_[parent].child_count;
            }
            ++leaves_;
            return;
        }
        ColorOctreeNode& node = nodes_[current];
        const int level = node.level;
        const bool inside = (r >> level) == node.prefix[0] && (g >> level) == node.prefix[1] &&
                            (b >> level) == node.prefix[2];
        if (inside) {
            node.pixels += count;
            node.sum[0] += r * count;
            node.sum[1] += g * count;
            node.sum[2] += b * count;
            node.least = 0;
            if (level == 0) {
                return;
            }
            parent = current;
            slot = child_index(colour, level - 1);
            current = node.child[std::size_t(slot)];
            continue;
        }
        // The colour parts from this node: a new parent at the lowest level where both agree.
        int common = level + 1;
        while (common < 8 && ((r >> common) != (node.prefix[0] >> (common - level)) ||
                              (g >> common) != (node.prefix[1] >> (common - level)) ||
                              (b >> common) != (node.prefix[2] >> (common - level)))) {
            ++common;
        }
        const std::uint32_t node_index = current;
        const std::uint32_t split = make();
        const std::uint32_t leaf = make();
        ColorOctreeNode& old = nodes_[node_index];
        ColorOctreeNode& p = nodes_[split];
        p.parent = old.parent;
        p.level = static_cast<std::uint8_t>(common);
        p.prefix = {std::uint8_t(r >> common), std::uint8_t(g >> common),
                    std::uint8_t(b >> common)};
        p.pixels = old.pixels + count;
        p.sum = {old.sum[0] + r * count, old.sum[1] + g * count, old.sum[2] + b * count};
        p.child_count = 2;
        p.child[std::size_t(child_index(old.prefix, common - 1 - level))] = node_index;
        p.child[std::size_t(child_index(colour, common - 1))] = leaf;
        if (parent == kNone) {
            root_ = split;
        } else {
            nodes_[parent].child[std::size_t(slot)] = split;
        }
        old.parent = split;
        ColorOctreeNode& n = nodes_[leaf];
        n.parent = split;
        n.prefix = colour;
        n.pixels = count;
        n.sum = {r * count, g * count, b * count};
        ++leaves_;
        return;
    }
}

std::uint64_t ColorOctree::least(std::uint32_t index) {
    ColorOctreeNode& node = nodes_[index];
    if (node.least != 0) {
        return node.least;
    }
    std::uint64_t value;
    if (node.child_count == 0) {
        const int parent_level = node.parent == kNone ? 0 : nodes_[node.parent].level;
        value = node.pixels << (2 * parent_level);
    } else {
        value = ~std::uint64_t(0);
        for (std::uint32_t c : node.child) {
            if (c != kNone) {
                value = std::min(value, least(c));
            }
        }
    }
    nodes_[index].least = value;
    return value;
}

// Removes, depth first, the leaves whose impurity is at most the limit while more than
// `wanted` remain, then tidies this node; true when anything below changed.
bool ColorOctree::prune_pass(std::uint32_t index, std::uint64_t limit, std::uint32_t wanted) {
    bool changed = false;
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t c = nodes_[index].child[std::size_t(i)];
        if (c == kNone) {
            continue;
        }
        if (is_leaf(c)) {
            if (leaves_ > wanted && least(c) <= limit) {
                nodes_[index].child[std::size_t(i)] = kNone;
                --nodes_[index].child_count;
                release(c);
                --leaves_;
                changed = true;
            }
        } else if (leaves_ > wanted && least(c) <= limit && prune_pass(c, limit, wanted)) {
            // Subtrees with nothing at the limit are left unvisited.
            changed = true;
        }
    }
    if (!changed) {
        return false;
    }
    ColorOctreeNode& node = nodes_[index];
    node.least = 0;
    if (node.child_count == 0) {
        ++leaves_;  // its removed colours stay in its sums
    } else if (node.child_count == 1) {
        std::uint32_t only = kNone;
        for (std::uint32_t c : node.child) {
            if (c != kNone) {
                only = c;
            }
        }
        if (is_leaf(only)) {
            node.child.fill(kNone);
            node.child_count = 0;
            release(only);
        } else {
            nodes_[only].parent = node.parent;
            slot_of(index) = only;
            release(index);
        }
    }
    return true;
}

void ColorOctree::prune(std::uint32_t wanted) {
    while (root_ != kNone && leaves_ > wanted && !is_leaf(root_)) {
        prune_pass(root_, least(root_), wanted);
    }
}

void ColorOctree::collect(std::uint32_t index,
                          std::vector<std::array<std::uint8_t, 3>>& out) const {
    const ColorOctreeNode& node = nodes_[index];
    if (node.child_count == 0) {
        out.push_back({std::uint8_t(node.sum[0] / node.pixels),
                       std::uint8_t(node.sum[1] / node.pixels),
                       std::uint8_t(node.sum[2] / node.pixels)});
        return;
    }
    for (std::uint32_t c : node.child) {
        if (c != kNone) {
            collect(c, out);
        }
    }
}

void ColorOctree::palette(std::vector<std::array<std::uint8_t, 3>>& out) const {
    if (root_ != kNone) {
        collect(root_, out);
    }
}

// Pixels per distinct colour (open addressing), so the tree is walked once per colour rather
// than once per pixel.
class ColorCounts {
public:
    ColorCounts() : keys_(std::size_t(1) << kStartBits, 0), counts_(keys_.size(), 0) {}

    void add(std::uint32_t colour) {
        const std::uint32_t key = colour + 1;  // 0 marks a free slot
        std::size_t mask = keys_.size() - 1;
        std::size_t i = home(key, bits_);
        while (keys_[i] != 0 && keys_[i] != key) {
            i = (i + 1) & mask;
        }
        if (keys_[i] == 0) {
            keys_[i] = key;
            if (++used_ * 2 > keys_.size()) {
                grow();
                mask = keys_.size() - 1;
                i = home(key, bits_);
                while (keys_[i] != key) {
                    i = (i + 1) & mask;
                }
            }
        }
        ++counts_[i];
    }

    template <typename F>
    void each(F f) const {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] != 0) {
                f(keys_[i] - 1, counts_[i]);
            }
        }
    }

private:
    static constexpr int kStartBits = 12;

    // Fibonacci hashing: the product's top bits, as the low ones follow red alone.
    static std::size_t home(std::uint32_t key, int bits) {
        return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    }

    void grow() {
        ++bits_;
        std::vector<std::uint32_t> keys(keys_.size() * 2, 0);
        std::vector<std::uint32_t> counts(keys.size(), 0);
        const std::size_t mask = keys.size() - 1;
        for (std::size_t j = 0; j < keys_.size(); ++j) {
            if (keys_[j] == 0) {
                continue;
            }
            std::size_t i = home(keys_[j], bits_);
            while (keys[i] != 0) {
                i = (i + 1) & mask;
            }
            keys[i] = keys_[j];
            counts[i] = counts_[j];
        }
        keys_.swap(keys);
        counts_.swap(counts);
    }

    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t> counts_;
    std::size_t used_ = 0;
    int bits_ = kStartBits;
};

// 5 x 5 smoothing of all four channels away from a two-pixel border, which is copied.
void smooth(const std::vector<std::uint8_t>& map, std::vector<std::uint8_t>& out, int width,
            int height) {
    static constexpr int kWeights[5][5] = {
        {2, 4, 5, 4, 2}, {4, 9, 12, 9, 4}, {5, 12, 15, 12, 5}, {4, 9, 12, 9, 4}, {2, 4, 5, 4, 2}};
    out = map;
    for (int y = 2; y + 2 < height; ++y) {
        for (int x = 2; x + 2 < width; ++x) {
            int acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 5; ++j) {
                const std::uint8_t* p = map.data() + (std::size_t(y + j - 2) * width + x - 2) * 4;
                for (int i = 0; i < 5; ++i, p += 4) {
                    const int w = kWeights[j][i];
                    acc[0] += w * p[0];
                    acc[1] += w * p[1];
                    acc[2] += w * p[2];
                    acc[3] += w * p[3];
                }
            }
            std::uint8_t* q = out.data() + (std::size_t(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                q[c] = static_cast<std::uint8_t>(acc[c] / 159);
            }
        }
    }
}

}  // namespace

CQB_ImageFilterQuantize2::CQB_ImageFilterQuantize2() : CQB_ImageFilter(L"Quantize") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterQuantize2::Clone() const {
    auto copy = std::make_unique<CQB_ImageFilterQuantize2>();
    copy->color_count_ = color_count_;
    return copy;
}

void CQB_ImageFilterQuantize2::SetColorCount(int value) {
    store(color_count_, std::clamp(value, kMinColors, kMaxColors));
}

bool CQB_ImageFilterQuantize2::ApplyTo(const CQB_Image& source, CQB_Image& target) {
    const int bpp = px::bytes_per_pixel(source);
    if ((bpp != 3 && bpp != 4) || !px::has_pixels(source) || px::pixel_count(source) == 0) {
        return false;
    }
    const int width = static_cast<int>(source.width);
    const int height = static_cast<int>(source.height);
    const std::size_t count = px::pixel_count(source);
    const std::uint32_t wanted =
        static_cast<std::uint32_t>(std::clamp(color_count_, kMinColors, kMaxColors));
    std::vector<std::uint8_t> map;
    std::vector<std::uint8_t> smoothed;
    std::vector<std::array<std::uint8_t, 3>> entries;
    std::unique_ptr<std::uint8_t[]> pixels;
    bool any_transparent = false;
    ColorOctree tree;
    try {
        map.resize(count * 4);
        const std::uint8_t* in = source.pixels.get();
        for (std::size_t i = 0; i < count; ++i, in += bpp) {
            map[i * 4] = in[0];
            map[i * 4 + 1] = in[1];
            map[i * 4 + 2] = in[2];
            map[i * 4 + 3] = bpp == 4 ? in[3] : 255;
            any_transparent = any_transparent || map[i * 4 + 3] != 255;
        }
        smooth(map, smoothed, width, height);
        map.clear();
        map.shrink_to_fit();
        ColorCounts counts;
        for (std::size_t i = 0; i < count; ++i) {
            counts.add(smoothed[i * 4] | std::uint32_t(smoothed[i * 4 + 1]) << 8 |
                       std::uint32_t(smoothed[i * 4 + 2]) << 16);
        }
        counts.each([&](std::uint32_t colour, std::uint32_t pixels) {
            tree.insert(std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16),
                        pixels);
        });
        tree.prune(wanted);
        tree.palette(entries);
        pixels.reset(new std::uint8_t[count * 3]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (entries.empty()) {
        return false;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a[0] + a[1] + a[2] < b[0] + b[1] + b[2];
    });
    // The transparent colour: per channel the smallest value 0..254 no entry has.
    std::array<std::uint8_t, 3> clear{};
    for (int c = 0; c < 3; ++c) {
        std::array<bool, 256> used{};
        for (const auto& e : entries) {
            used[e[std::size_t(c)]] = true;
        }
        int v = 0;
        while (v < 255 && used[std::size_t(v)]) {
            ++v;
        }
        clear[std::size_t(c)] = static_cast<std::uint8_t>(v == 255 ? 0 : v);
    }
    // Nearest entry over the real entries only; a direct-mapped cache spares the search for
    // colours seen before.
    constexpr std::size_t kCacheSize = 1 << 16;
    std::vector<std::uint32_t> cache_key(kCacheSize, kNone);
    std::vector<std::uint8_t> cache_index(kCacheSize, 0);
    auto nearest = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const std::uint32_t key = r | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
        const std::size_t slot = (key * 2654435761u) >> 16 & (kCacheSize - 1);
        if (cache_key[slot] == key) {
            return cache_index[slot];
        }
        int best = 0;
        int best_distance = 1 << 30;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int dr = int(entries[i][0]) - r;
            const int dg = int(entries[i][1]) - g;
            const int db = int(entries[i][2]) - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < best_distance) {
                best_distance = d;
                best = int(i);
            }
        }
        cache_key[slot] = key;
        cache_index[slot] = static_cast<std::uint8_t>(best);
        return cache_index[slot];
    };
    std::uint8_t* out = pixels.get();
    for (std::size_t i = 0; i < count; ++i, out += 3) {
        const std::uint8_t* s = smoothed.data() + i * 4;
        if (s[3] < 255) {
            out[0] = clear[0];
            out[1] = clear[1];
            out[2] = clear[2];
            continue;
        }
        const auto& e = entries[nearest(s[0], s[1], s[2])];
        out[0] = e[0];
        out[1] = e[1];
        out[2] = e[2];
    }
    std::vector<std::uint8_t> packed(entries.size() * 4, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        packed[i * 4] = entries[i][0];
        packed[i * 4 + 1] = entries[i][1];
        packed[i * 4 + 2] = entries[i][2];
    }
    auto palette = std::make_unique<CQB_Palette>();
    AssignPaletteFromArray(*palette, packed.data(), entries.size());
    tarnix::core::replace_pixels(target, source.width, source.height, 24,
                                 static_cast<std::uint32_t>(count * 3), std::move(pixels));
    target.SetPalette(std::move(palette));
    target.SetTransparent(any_transparent ? 1 : 0);
    return true;
}
