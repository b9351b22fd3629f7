// Stack blur: S(x) = sum over k = -r..r of (r + 1 - |k|) v(clamp(x + k)), divided by (r + 1)^2
// with truncation, first along the rows and then along the columns of the row pass's results.
#include "imaging/filters/gaussian_blur.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/draw/image.h"
#include "imaging/filters/detail/params.h"
#include "imaging/filters/detail/pixels.h"

namespace px = tarnix::imaging::detail;

namespace {

// One row of `count` values at `step` bytes apart, blurred in place. `ext` holds the row with
// r replicated values before and r + 2 after it, so the sliding sums never leave the buffer.
void blur_line(std::uint8_t* line, int count, std::ptrdiff_t step, int r,
               const std::vector<std::uint8_t>& divide, std::vector<int>& ext) {
    const int n = count;
    for (int i = 0; i < r; ++i) {
        ext[std::size_t(i)] = line[0];
    }
    for (int i = 0; i < n; ++i) {
        ext[std::size_t(r + i)] = line[i * step];
    }
    for (int i = 0; i <= r + 1; ++i) {
        ext[std::size_t(r + n + i)] = line[(n - 1) * step];
    }
    // e(t) = ext[t + r]; the triangle is the sum of the r + 1 boxes ending at x + 0..r.
    auto e = [&](int t) { return ext[std::size_t(t + r)]; };
    int sum = 0;
    int in = 0;   // e(x + 1) .. e(x + r + 1)
    int out = 0;  // e(x - r) .. e(x)
    for (int k = -r; k <= r; ++k) {
        sum += (r + 1 - (k < 0 ? -k : k)) * e(k);
    }
    for (int k = 1; k <= r + 1; ++k) {
        in += e(k);
    }
    for (int k = -r; k <= 0; ++k) {
        out += e(k);
    }
    for (int x = 0; x < n; ++x) {
        line[x * step] = divide[std::size_t(sum)];
        sum += in - out;
        in += e(x + r + 2) - e(x + 1);
        out += e(x + 1) - e(x - r);
    }
}

// The same sums down every column at once, row by row, so memory is read in order: `rows`
// gets the row pass's results and the image the column pass's; `sums` holds sum, in and out
// for each column's three colour bytes.
void blur_columns(std::uint8_t* pixels, int w, int h, int bpp, int r,
                  const std::vector<std::uint8_t>& divide, std::vector<std::uint8_t>& rows,
                  std::vector<int>& sums) {
    std::copy(pixels, pixels + rows.size(), rows.begin());
    const std::size_t row = std::size_t(w) * std::size_t(bpp);
    const std::size_t lanes = std::size_t(w) * 3;
    int* sum = sums.data();
    int* in = sum + lanes;
    int* out = in + lanes;
    std::fill(sums.begin(), sums.end(), 0);
    auto line = [&](int y) {
        y = y < 0 ? 0 : (y >= h ? h - 1 : y);
        return rows.data() + std::size_t(y) * row;
    };
    for (int k = -r; k <= r + 1; ++k) {
        const std::uint8_t* e = line(k);
        const int weight = k <= r ? r + 1 - (k < 0 ? -k : k) : 0;
        for (std::size_t x = 0, i = 0; x < std::size_t(w); ++x) {
            for (int c = 0; c < 3; ++c, ++i) {
                const int v = e[x * std::size_t(bpp) + std::size_t(c)];
                sum[i] += weight * v;
                (k >= 1 ? in : out)[i] += v;
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* target = pixels + std::size_t(y) * row;
        const std::uint8_t* enter = line(y + r + 2);
        const std::uint8_t* pass = line(y + 1);
        const std::uint8_t* leave = line(y - r);
        for (std::size_t x = 0, i = 0; x < std::size_t(w); ++x) {
            const std::size_t at = x * std::size_t(bpp);
            for (std::size_t c = 0; c < 3; ++c, ++i) {
                target[at + c] = divide[std::size_t(sum[i])];
                sum[i] += in[i] - out[i];
                in[i] += enter[at + c] - pass[at + c];
                out[i] += pass[at + c] - leave[at + c];
            }
        }
    }
}

}  // namespace

CQB_ImageFilterGaussianBlur::CQB_ImageFilterGaussianBlur() : CQB_ImageFilter(L"Gaussian Blur") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterGaussianBlur::Clone() const {
    auto copy = std::make_unique<CQB_ImageFilterGaussianBlur>();
    copy->radius_ = radius_;
    return copy;
}

void CQB_ImageFilterGaussianBlur::SetRadius(double value) {
    if (!(value >= 0.0)) {
        value = 0.0;  // negative or not a number
    }
    if (value > kMaxRadius) {
        value = kMaxRadius;
    }
    if (value == radius_) {
        return;
    }
    radius_ = value;
    changed.Fire(this);
}

bool CQB_ImageFilterGaussianBlur::control_range(int& low, int& high) const {
    low = 0;
    high = 10;
    return true;
}

bool CQB_ImageFilterGaussianBlur::ReadParams(const CQB_XmlNode& node) {
    px::read_double_attribute(node, "radius", 0.0, kMaxRadius, radius_);
    return true;
}

bool CQB_ImageFilterGaussianBlur::WriteParams(CQB_XmlWriter& writer) {
    px::write_double_attribute(writer, "radius", radius_);
    return true;
}

bool CQB_ImageFilterGaussianBlur::Apply(CQB_Image& image) {
    const int bpp = px::bytes_per_pixel(image);
    double clamped = radius_ >= 0.0 ? (radius_ > kMaxRadius ? kMaxRadius : radius_) : 0.0;
    const int r = static_cast<int>(clamped);
    if (r == 0 || bpp < 3 || !px::has_pixels(image)) {
        return true;
    }
    const int w = static_cast<int>(image.width);
    const int h = static_cast<int>(image.height);
    const int weight = (r + 1) * (r + 1);
    std::vector<std::uint8_t> divide;
    std::vector<int> ext;
    std::vector<std::uint8_t> rows;
    std::vector<int> sums;
    try {
        divide.resize(std::size_t(256) * weight);
        ext.resize(std::size_t(w) + 2 * std::size_t(r) + 2);
        rows.resize(std::size_t(w) * std::size_t(h) * std::size_t(bpp));
        sums.resize(std::size_t(w) * 3 * 3);
    } catch (const std::bad_alloc&) {
        return true;
    }
    for (std::size_t s = 0; s < divide.size(); ++s) {
        divide[s] = static_cast<std::uint8_t>(s / std::size_t(weight));
    }
    std::uint8_t* pixels = image.pixels.get();
    const std::ptrdiff_t row = std::ptrdiff_t(w) * bpp;
    for (int y = 0; y < h; ++y) {
        for (int c = 0; c < 3; ++c) {
            blur_line(pixels + y * row + c, w, bpp, r, divide, ext);
        }
    }
    blur_columns(pixels, w, h, bpp, r, divide, rows, sums);
    return true;
}
