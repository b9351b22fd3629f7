// Halftone by error diffusion over the source's own colours.
//
// The colour set holds every colour of the source, so a pixel's own colour is found exactly and
// no error arises unless diffusion has already moved a pixel off the set; the exact lookup in a
// bit set comes first and keeps the usual case at a copy's pace.
#include "imaging/filters/halftone.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "core/draw/image.h"
#include "imaging/filters/detail/params.h"
#include "imaging/filters/detail/pixels.h"

namespace px = tarnix::imaging::detail;

namespace {

constexpr std::uint32_t pack(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
}

// Membership of the 2^24 packed colours.
class ColourSet {
public:
    bool Allocate() {
        bits_.reset(new (std::nothrow) std::uint64_t[kWords]());
        return bits_ != nullptr;
    }
    void Add(std::uint32_t c) { bits_[c >> 6] |= std::uint64_t(1) << (c & 63); }
    bool Has(std::uint32_t c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }
    // The colours in ascending packed order.
    std::vector<std::uint32_t> Sorted() const {
        std::vector<std::uint32_t> out;
        for (std::uint32_t w = 0; w < kWords; ++w) {
            for (std::uint64_t word = bits_[w]; word != 0; word &= word - 1) {
                out.push_back(w * 64 + std::uint32_t(__builtin_ctzll(word)));
            }
        }
        return out;
    }

private:
    static constexpr std::uint32_t kWords = (1u << 24) / 64;
    std::unique_ptr<std::uint64_t[]> bits_;
};

int channel(std::uint32_t c, int i) {
    return int((c >> (8 * i)) & 0xFF);
}

}  // namespace

CQB_ImageFilterHalftone::CQB_ImageFilterHalftone() : CQB_ImageFilter(L"Black & White") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterHalftone::Clone() const {
    auto copy = std::make_unique<CQB_ImageFilterHalftone>();
    copy->threshold_ = threshold_;
    return copy;
}

void CQB_ImageFilterHalftone::SetThreshold(int value) {
    store(threshold_, px::clamp_byte(value));
}

bool CQB_ImageFilterHalftone::control_range(int& low, int& high) const {
    low = 0;
    high = 255;
    return true;
}

bool CQB_ImageFilterHalftone::Apply(CQB_Image& image) {
    px::threshold_in_place(image, threshold_);
    return true;
}

bool CQB_ImageFilterHalftone::ReadParams(const CQB_XmlNode& node) {
    px::read_int_attribute(node, "threshold", 0, 255, threshold_);
    return true;
}

bool CQB_ImageFilterHalftone::WriteParams(CQB_XmlWriter& writer) {
    px::write_int_attribute(writer, "threshold", threshold_);
    return true;
}

bool CQB_ImageFilterHalftone::ApplyTo(const CQB_Image& source, CQB_Image& target) {
    if (mode == kModeNothing) {
        return true;
    }
    if (mode != kModeHalftone) {
        return false;
    }
    switch (kernel) {
        case kFloydSteinberg:
            kernel_.Set(px::DiffusionKind::kFloydSteinberg);
            break;
        case kStucki:
            kernel_.Set(px::DiffusionKind::kStucki);
            break;
        case kJarvis:
            kernel_.Set(px::DiffusionKind::kJarvisJudiceNinke);
            break;
        default:
            return false;
    }
    const int sbpp = px::bytes_per_pixel(source);
    if (sbpp != 3 && sbpp != 4) {
        return true;
    }
    if (!px::has_pixels(source) || !px::fits_target(source, target)) {
        return false;
    }
    const int tbpp = px::bytes_per_pixel(target);
    if (sbpp == 3 && tbpp == 3) {
        return diffuse(source, target);
    }
    const std::uint8_t* in = source.pixels.get();
    std::uint8_t* out = target.pixels.get();
    const std::size_t n = px::pixel_count(source);
    for (std::size_t i = 0; i < n; ++i, in += sbpp, out += tbpp) {
        px::put_gray(out, tbpp, px::mean_gray(in, sbpp) > threshold_ ? 255 : 0, 0);
    }
    return true;
}

// Works on the target, first a copy of the source, so that the source stays as it was.
bool CQB_ImageFilterHalftone::diffuse(const CQB_Image& source, CQB_Image& target) {
    const std::size_t width = source.width;
    const std::size_t height = source.height;
    const std::size_t n = width * height;
    const std::uint8_t* in = source.pixels.get();
    std::uint8_t* out = target.pixels.get();
    ColourSet set;
    if (!set.Allocate()) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        set.Add(pack(in + 3 * i));
    }
    std::memcpy(out, in, n * 3);

    std::vector<std::uint32_t> sorted;  // made when a colour first misses the set
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* p = out + 3 * (y * width + x);
            const std::uint32_t colour = pack(p);
            if (set.Has(colour)) {
                continue;
            }
            std::uint32_t chosen = 0;
            const auto cached = nearest_cache_.find(colour);
            if (cached != nearest_cache_.end() && set.Has(cached->second)) {
                chosen = cached->second;
            } else {
                if (sorted.empty()) {
                    sorted = set.Sorted();
                }
                long long best = std::numeric_limits<long long>::max();
                for (std::uint32_t candidate : sorted) {
                    long long d = 0;
                    for (int c = 0; c < 3; ++c) {
                        const long long diff = channel(colour, c) - channel(candidate, c);
                        d += diff * diff;
                    }
                    if (d < best) {
                        best = d;
                        chosen = candidate;
                    }
                }
                nearest_cache_[colour] = chosen;
            }
            int error[3];
            for (int c = 0; c < 3; ++c) {
                error[c] = int(p[c]) - channel(chosen, c);
                p[c] = std::uint8_t(channel(chosen, c));
            }
            kernel_.ForEachNeighbour(x, y, width, height, [&](std::size_t at, double w) {
                std::uint8_t* q = out + 3 * at;
                for (int c = 0; c < 3; ++c) {
                    q[c] = std::uint8_t(px::clamp_byte(q[c] + int(w * error[c])));
                }
            });
        }
    }
    return true;
}
