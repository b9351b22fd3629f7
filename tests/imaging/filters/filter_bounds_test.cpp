// Every filter on 8-, 24- and 32-bit images of 7 x 5 with buffers of exactly their size: the
// sanitizer build catches any read or write past them, and in-place filtering keeps alpha.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imaging/filters/black_white.h"
#include "imaging/filters/brightness_contrast.h"
#include "imaging/filters/closest_color.h"
#include "imaging/filters/halftone.h"
#include "tests/imaging/filters/filter_images.h"

namespace {

using tarnix::imaging::test::make_image;

std::unique_ptr<CQB_Image> sample(int bits) {
    auto image = make_image(7, 5, bits);
    const int bpp = bits / 8;
    for (std::uint32_t i = 0; i < 35; ++i) {
        for (int c = 0; c < bpp; ++c) {
            image->pixels[i * bpp + c] = std::uint8_t(i * 7 + c * 60);
        }
        if (bpp == 4) {
            image->pixels[i * 4 + 3] = std::uint8_t(i + 3);  // alpha
        }
    }
    return image;
}

struct Named {
    std::string name;
    std::function<std::unique_ptr<CQB_ImageFilter>()> make;
    std::function<bool(CQB_ImageFilter&, const CQB_Image&, CQB_Image&)> apply_to;
};

template <typename F>
std::function<bool(CQB_ImageFilter&, const CQB_Image&, CQB_Image&)> apply_to() {
    return [](CQB_ImageFilter& f, const CQB_Image& s, CQB_Image& t) {
        return static_cast<F&>(f).ApplyTo(s, t);
    };
}

std::vector<Named> filters() {
    std::vector<Named> out;
    for (int method = 0; method <= 4; ++method) {
        out.push_back({"black and white " + std::to_string(method),
                       [method] {
                           auto f = std::make_unique<CQB_ImageFilterBlackWhite>();
                           f->SetMethod(method);
                           f->SetMatrixSize(3);
                           return std::unique_ptr<CQB_ImageFilter>(std::move(f));
                       },
                       apply_to<CQB_ImageFilterBlackWhite>()});
    }
    for (int method = 0; method <= 7; ++method) {
        out.push_back({"gray " + std::to_string(method),
                       [method] {
                           auto f = std::make_unique<CQB_ImageFilterGrayscale>();
                           f->gray_method = method;
                           f->gray_levels = 4;
                           f->SetMethod(CQB_ImageFilterDitherBase::kJarvis);
                           return std::unique_ptr<CQB_ImageFilter>(std::move(f));
                       },
                       apply_to<CQB_ImageFilterGrayscale>()});
    }
    out.push_back({"brightness",
                   [] {
                       auto f = std::make_unique<CQB_ImageFilterBrightness>();
                       f->SetBrightness(30);
                       f->SetContrast(-40);
                       return std::unique_ptr<CQB_ImageFilter>(std::move(f));
                   },
                   apply_to<CQB_ImageFilterBrightness>()});
    out.push_back({"closest colour",
                   [] {
                       return std::unique_ptr<CQB_ImageFilter>(
                           std::make_unique<CQB_ImageFilterClosestColor>());
                   },
                   apply_to<CQB_ImageFilterClosestColor>()});
    for (int kernel = 0; kernel <= 2; ++kernel) {
        out.push_back({"halftone " + std::to_string(kernel),
                       [kernel] {
                           auto f = std::make_unique<CQB_ImageFilterHalftone>();
                           f->mode = CQB_ImageFilterHalftone::kModeHalftone;
                           f->kernel = kernel;
                           return std::unique_ptr<CQB_ImageFilter>(std::move(f));
                       },
                       apply_to<CQB_ImageFilterHalftone>()});
    }
    return out;
}

TEST(FilterBounds, EveryApplyStaysInItsBufferAndKeepsAlpha) {
    for (const Named& n : filters()) {
        for (int bits : {8, 24, 32}) {
            auto image = sample(bits);
            auto filter = n.make();
            EXPECT_TRUE(filter->Apply(*image)) << n.name << " " << bits;
            if (bits == 32) {
                for (std::uint32_t i = 0; i < 35; ++i) {
                    ASSERT_EQ(image->pixels[i * 4 + 3], i + 3) << n.name;
                }
            }
        }
    }
}

TEST(FilterBounds, EveryApplyToStaysInItsBuffers) {
    for (const Named& n : filters()) {
        for (int bits : {8, 24, 32}) {
            for (int tbits : {8, 24, 32}) {
                auto source = sample(bits);
                auto target = make_image(7, 5, tbits, 1);
                auto filter = n.make();
                const bool brightness = n.name == "brightness";
                // Brightness needs a target of the source's depth and refuses any other.
                EXPECT_EQ(n.apply_to(*filter, *source, *target), !brightness || bits == tbits)
                    << n.name << " " << bits << " -> " << tbits;
            }
        }
    }
}

TEST(FilterBounds, ShortBuffersAreRefused) {
    for (const Named& n : filters()) {
        auto source = sample(24);
        source->byte_size -= 1;
        auto target = make_image(7, 5, 24);
        auto filter = n.make();
        EXPECT_TRUE(filter->Apply(*source)) << n.name;
        EXPECT_FALSE(n.apply_to(*filter, *source, *target)) << n.name;
        auto empty = make_image(7, 5, 24);
        empty->pixels.reset();
        EXPECT_FALSE(n.apply_to(*filter, *empty, *target)) << n.name;
    }
}

}  // namespace
