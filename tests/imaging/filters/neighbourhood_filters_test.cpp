// Stack blur, high pass, median and sharpen: worked examples, bounds of the stored radii, and
// byte-for-byte agreement with OpenCV's separable filter and median.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "imaging/filters/gaussian_blur.h"
#include "imaging/filters/high_pass.h"
#include "imaging/filters/median.h"
#include "imaging/filters/quantize.h"
#include "imaging/filters/sharpen.h"
#include "tests/imaging/filters/filter_images.h"

namespace {

using tarnix::imaging::test::make_image;
using tarnix::imaging::test::pixel;

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<CQB_Image> noise_image(std::uint32_t w, std::uint32_t h, int bits, unsigned seed) {
    auto image = make_image(w, h, bits);
    std::mt19937 random(seed);
    for (std::uint32_t i = 0; i < image->byte_size; ++i) {
        image->pixels[i] = std::uint8_t(random() & 0xFF);
    }
    return image;
}

cv::Mat as_mat(const CQB_Image& image) {
    const int channels = image.bits_per_pixel / 8;
    return cv::Mat(int(image.height), int(image.width), CV_8UC(channels), image.pixels.get())
        .clone();
}

bool same_bytes(const CQB_Image& image, const cv::Mat& mat) {
    return mat.isContinuous() && mat.total() * mat.elemSize() == image.byte_size &&
           std::memcmp(mat.data, image.pixels.get(), image.byte_size) == 0;
}

// --- stack blur -------------------------------------------------------------------------------

TEST(StackBlur, OneWhitePixelInBlack) {
    auto image = make_image(5, 5, 24);
    std::memset(image->pixels.get() + (2 * 5 + 2) * 3, 255, 3);
    CQB_ImageFilterGaussianBlur blur;
    blur.SetRadius(1);
    ASSERT_TRUE(blur.Apply(*image));
    struct Case {
        std::uint32_t x, y;
        std::uint8_t expected;
    };
    for (const Case& c :
         {Case{2, 2, 63}, Case{1, 2, 31}, Case{3, 2, 31}, Case{2, 1, 31}, Case{2, 3, 31},
          Case{1, 1, 15}, Case{3, 3, 15}, Case{1, 3, 15}, Case{0, 0, 0}, Case{4, 2, 0}}) {
        EXPECT_EQ(pixel(*image, c.x, c.y), (Bytes{c.expected, c.expected, c.expected}))
            << c.x << "," << c.y;
    }
}

TEST(StackBlur, RadiusIsTruncatedAndBounded) {
    CQB_ImageFilterGaussianBlur blur;
    EXPECT_EQ(blur.Radius(), 5.0);
    auto a = noise_image(13, 11, 24, 1);
    auto b = noise_image(13, 11, 24, 1);
    blur.SetRadius(5.9);
    blur.Apply(*a);
    blur.SetRadius(5.0);
    blur.Apply(*b);
    EXPECT_EQ(0, std::memcmp(a->pixels.get(), b->pixels.get(), a->byte_size));

    struct Case {
        double set;
        double stored;
    };
    for (const Case& c : {Case{30, 24}, Case{24, 24}, Case{-3, 0}, Case{5.9, 5.9}}) {
        blur.SetRadius(c.set);
        EXPECT_EQ(blur.Radius(), c.stored) << c.set;
    }
}

TEST(StackBlur, RadiusAttributeIsBounded) {
    struct Case {
        const char* xml;
        double stored;
    };
    for (const Case& c : {Case{"<f radius=\"30\"/>", 24}, Case{"<f radius=\"5.9\"/>", 5.9},
                          Case{"<f radius=\"-1\"/>", 0}, Case{"<f radius=\"\"/>", 0},
                          Case{"<f radius=\"1e300\"/>", 24}, Case{"<f/>", 5.0}}) {
        CQB_XmlReader reader;
        ASSERT_TRUE(
            reader.LoadMemory(reinterpret_cast<const std::uint8_t*>(c.xml), std::strlen(c.xml)));
        CQB_ImageFilterGaussianBlur blur;
        EXPECT_TRUE(blur.ReadParams(CQB_XmlNode(reader.GetRootElement())));
        EXPECT_EQ(blur.Radius(), c.stored) << c.xml;
    }
}

TEST(StackBlur, RadiusZeroAndOtherDepthsLeaveTheImage) {
    CQB_ImageFilterGaussianBlur blur;
    blur.SetRadius(0.7);
    auto image = noise_image(6, 4, 24, 2);
    auto before = noise_image(6, 4, 24, 2);
    blur.Apply(*image);
    EXPECT_EQ(0, std::memcmp(image->pixels.get(), before->pixels.get(), image->byte_size));
    blur.SetRadius(3);
    auto grey = noise_image(6, 4, 8, 3);
    auto grey_before = noise_image(6, 4, 8, 3);
    blur.Apply(*grey);
    EXPECT_EQ(0, std::memcmp(grey->pixels.get(), grey_before->pixels.get(), grey->byte_size));
}

// The triangle kernel applied separably by OpenCV, with a floor after each pass.
cv::Mat reference_blur(const cv::Mat& source, int r) {
    cv::Mat kernel(1, 2 * r + 1, CV_32F);
    for (int k = -r; k <= r; ++k) {
        kernel.at<float>(0, k + r) = float(r + 1 - std::abs(k));
    }
    const cv::Mat one = cv::Mat::ones(1, 1, CV_32F);
    const int weight = (r + 1) * (r + 1);
    auto pass = [&](const cv::Mat& in, bool rows) {
        cv::Mat sums;
        if (rows) {
            cv::sepFilter2D(in, sums, CV_32F, kernel, one, cv::Point(-1, -1), 0,
                            cv::BORDER_REPLICATE);
        } else {
            cv::sepFilter2D(in, sums, CV_32F, one, kernel, cv::Point(-1, -1), 0,
                            cv::BORDER_REPLICATE);
        }
        cv::Mat whole;
        sums.convertTo(whole, CV_32S);
        cv::Mat out(in.size(), in.type());
        const int n = int(in.total() * in.channels());
        for (int i = 0; i < n; ++i) {
            out.data[i] = std::uint8_t(whole.ptr<int>()[i] / weight);
        }
        return out;
    };
    return pass(pass(source, true), false);
}

TEST(StackBlur, EqualsTheSeparableTriangleFilter) {
    struct Case {
        std::uint32_t w, h;
        int bits;
        int r;
    };
    for (const Case& c : {Case{37, 23, 24, 1}, Case{37, 23, 24, 2}, Case{40, 31, 24, 5},
                          Case{64, 9, 24, 24}, Case{3, 70, 24, 24}, Case{1, 1, 24, 4}}) {
        auto image = noise_image(c.w, c.h, c.bits, unsigned(c.r * 100 + c.w));
        const cv::Mat expected = reference_blur(as_mat(*image), c.r);
        CQB_ImageFilterGaussianBlur blur;
        blur.SetRadius(c.r);
        blur.Apply(*image);
        EXPECT_TRUE(same_bytes(*image, expected)) << c.w << "x" << c.h << " r " << c.r;
    }
}

TEST(StackBlur, KeepsAlpha) {
    auto image = noise_image(9, 7, 32, 5);
    auto rgb = make_image(9, 7, 24);
    for (std::uint32_t i = 0; i < 63; ++i) {
        std::memcpy(rgb->pixels.get() + i * 3, image->pixels.get() + i * 4, 3);
    }
    auto before = noise_image(9, 7, 32, 5);
    CQB_ImageFilterGaussianBlur blur;
    blur.SetRadius(3);
    blur.Apply(*image);
    blur.Apply(*rgb);
    for (std::uint32_t i = 0; i < 63; ++i) {
        ASSERT_EQ(image->pixels[i * 4 + 3], before->pixels[i * 4 + 3]);
        ASSERT_EQ(0, std::memcmp(rgb->pixels.get() + i * 3, image->pixels.get() + i * 4, 3));
    }
}

// --- high pass --------------------------------------------------------------------------------

TEST(HighPass, SpikeOverSmoothedBlackWrapsTo127) {
    auto source = make_image(9, 7, 8);
    source->pixels[3 * 9 + 4] = 255;
    CQB_Image target;
    CQB_ImageFilterHighPass filter;
    filter.radius = 1000;  // so wide that the spike smooths to below 1 everywhere
    ASSERT_TRUE(filter.ApplyTo(*source, target));
    EXPECT_EQ(target.width, 9u);
    EXPECT_EQ(target.height, 7u);
    EXPECT_EQ(target.bits_per_pixel, 8);
    EXPECT_EQ(pixel(target, 4, 3), Bytes{127});
    EXPECT_EQ(pixel(target, 0, 0), Bytes{128});
    EXPECT_EQ(pixel(target, 8, 6), Bytes{128});
}

TEST(HighPass, ZeroRadiusGivesMidGreyAndBadSourcesAreRefused) {
    auto source = noise_image(5, 4, 32, 9);
    CQB_Image target;
    CQB_ImageFilterHighPass filter;
    filter.radius = 0;
    ASSERT_TRUE(filter.ApplyTo(*source, target));
    for (std::uint32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(pixel(target, i % 5, i / 5), (Bytes{128, 128, 128, source->pixels[i * 4 + 3]}));
    }
    source->byte_size -= 1;
    CQB_Image other;
    EXPECT_FALSE(filter.ApplyTo(*source, other));
}

// --- median -----------------------------------------------------------------------------------

TEST(Median, RadiusZeroCopiesAndOneRemovesAnIsolatedPixel) {
    auto image = make_image(5, 5, 24);
    std::memset(image->pixels.get() + (2 * 5 + 2) * 3, 255, 3);
    CQB_ImageFilterMedian2 median;
    median.SetRadius(0);
    median.Apply(*image);
    EXPECT_EQ(pixel(*image, 2, 2), (Bytes{255, 255, 255}));
    median.SetRadius(1);
    median.Apply(*image);
    for (std::uint32_t i = 0; i < 75; ++i) {
        ASSERT_EQ(image->pixels[i], 0) << i;
    }
}

TEST(Median, RadiusIsBounded) {
    CQB_ImageFilterMedian2 median;
    EXPECT_EQ(median.Radius(), 2);
    struct Case {
        int set, stored;
    };
    for (const Case& c : {Case{200, 127}, Case{127, 127}, Case{-5, 0}, Case{100, 100}}) {
        median.SetRadius(c.set);
        EXPECT_EQ(median.Radius(), c.stored);
    }
}

TEST(Median, EqualsOpenCvAcrossStripes) {
    // Wider than one stripe of 963 column histograms, so stripe joins are crossed.
    auto source = noise_image(2000, 50, 8, 11);
    const cv::Mat mat = as_mat(*source);
    for (int r = 1; r <= 100; ++r) {
        auto image = make_image(2000, 50, 8);
        std::memcpy(image->pixels.get(), source->pixels.get(), source->byte_size);
        CQB_ImageFilterMedian2 median;
        median.SetRadius(r);
        median.Apply(*image);
        cv::Mat expected;
        cv::medianBlur(mat, expected, 2 * r + 1);
        ASSERT_TRUE(same_bytes(*image, expected)) << "r " << r;
    }
}

TEST(Median, EqualsOpenCvOnEveryChannel) {
    struct Case {
        std::uint32_t w, h;
        int bits, r;
    };
    for (const Case& c :
         {Case{1100, 12, 24, 3}, Case{40, 30, 32, 7}, Case{7, 5, 24, 20}, Case{1, 9, 8, 2},
          Case{1930, 4, 8, 127}, Case{37, 23, 32, 1}, Case{19, 3, 24, 2}, Case{33, 2, 32, 3}}) {
        auto image = noise_image(c.w, c.h, c.bits, unsigned(c.r));
        const cv::Mat mat = as_mat(*image);
        CQB_ImageFilterMedian2 median;
        median.SetRadius(c.r);
        median.Apply(*image);
        cv::Mat expected;
        cv::medianBlur(mat, expected, 2 * c.r + 1);
        EXPECT_TRUE(same_bytes(*image, expected)) << c.w << "x" << c.h << " r " << c.r;
    }
}

// --- sharpen ----------------------------------------------------------------------------------

TEST(Sharpen, ThreeHighUsesAThreeByThreeKernel) {
    // Normalised 3 x 3 weights: centre 1.50160, sides -0.09168, corners -0.03373.
    auto image = make_image(3, 3, 24, 100);
    std::memset(image->pixels.get() + 4 * 3, 200, 3);
    CQB_ImageFilterSharpen sharpen;
    ASSERT_TRUE(sharpen.Apply(*image));
    struct Case {
        std::uint32_t x, y;
        std::uint8_t expected;
    };
    // centre 1.5016 x 200 - 0.5016 x 100 = 250.16; a side 100 - 9.17 = 90.83 -> 91 after
    // rounding; a corner 100 - 3.37 -> 97.
    for (const Case& c :
         {Case{1, 1, 250}, Case{1, 0, 91}, Case{0, 1, 91}, Case{0, 0, 97}, Case{2, 2, 97}}) {
        EXPECT_EQ(pixel(*image, c.x, c.y), (Bytes{c.expected, c.expected, c.expected}))
            << c.x << "," << c.y;
    }
}

TEST(Sharpen, EvenKernelWidthsChangeNothing) {
    struct Case {
        std::uint32_t w, h;
    };
    for (const Case& c : {Case{7, 4}, Case{4, 9}, Case{2, 2}, Case{9, 2}}) {
        auto image = noise_image(c.w, c.h, 24, 4);
        auto before = noise_image(c.w, c.h, 24, 4);
        CQB_ImageFilterSharpen sharpen;
        EXPECT_TRUE(sharpen.Apply(*image));
        EXPECT_EQ(0, std::memcmp(image->pixels.get(), before->pixels.get(), image->byte_size))
            << c.w << "x" << c.h;
    }
}

TEST(Sharpen, UniformStaysAndAlphaIsKept) {
    auto image = make_image(8, 6, 32, 77);
    CQB_ImageFilterSharpen sharpen;
    sharpen.Apply(*image);
    for (std::uint32_t y = 0; y < 6; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            ASSERT_EQ(pixel(*image, x, y), (Bytes{77, 77, 77, 77}));
        }
    }
}

// --- names, attributes and controls ---------------------------------------------------------

TEST(NeighbourhoodFilters, NamesAndWrittenParameters) {
    EXPECT_EQ(CQB_ImageFilterGaussianBlur().name, L"Gaussian Blur");
    EXPECT_EQ(CQB_ImageFilterHighPass().name, L"High Pass");
    EXPECT_EQ(CQB_ImageFilterMedian2().name, L"Median");
    EXPECT_EQ(CQB_ImageFilterSharpen().name, L"Sharpen");
    EXPECT_EQ(CQB_ImageFilterQuantize2().name, L"Quantize");
    EXPECT_EQ(CQB_ImageFilterHighPass().radius, 4.0);

    struct Case {
        double radius;
        std::string text;
    };
    for (const Case& c : {Case{5.0, "\" radius=\"5"}, Case{5.9, "\" radius=\"5.9"}}) {
        CQB_ImageFilterGaussianBlur blur;
        blur.SetRadius(c.radius);
        CQB_XmlWriterMemory writer;
        CQB_XmlWriterOptions options;
        options.header = 0;
        ASSERT_TRUE(writer.Begin(options));
        EXPECT_TRUE(blur.WriteParams(writer));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size()), c.text);
    }
    CQB_ImageFilterMedian2 median;
    median.SetRadius(9);
    EXPECT_EQ(static_cast<CQB_ImageFilterMedian2&>(*median.Clone()).Radius(), 9);
    CQB_ImageFilterGaussianBlur blur;
    blur.SetRadius(7.5);
    EXPECT_EQ(static_cast<CQB_ImageFilterGaussianBlur&>(*blur.Clone()).Radius(), 7.5);
}

class EditBox : public tarnix::imaging::FilterControls {
public:
    int SliderPosition() const override { return slider; }
    void SetSliderPosition(int position, bool) override { slider = position; }
    std::wstring EditText() const override { return edit; }
    void SetEditText(const std::wstring& text) override { edit = text; }
    bool IsSlider(win::HWND) const override { return true; }
    void Detach() override {}

    int slider = 0;
    std::wstring edit;
};

TEST(NeighbourhoodFilters, EditBoxRanges) {
    struct Case {
        bool median;
        std::wstring text;
        int stored;
        std::wstring shown;
    };
    for (const Case& c :
         {Case{false, L"15", 10, L"10"}, Case{false, L"-2", 0, L"0"}, Case{false, L"7", 7, L"7"},
          Case{true, L"150", 100, L"100"}, Case{true, L"33", 33, L"33"}}) {
        CQB_ImageFilterGaussianBlur blur;
        CQB_ImageFilterMedian2 median;
        CQB_ImageFilter& filter = c.median ? static_cast<CQB_ImageFilter&>(median) : blur;
        auto controls = std::make_unique<EditBox>();
        EditBox* box = controls.get();
        box->edit = c.text;
        filter.SetControls(std::move(controls));
        EXPECT_TRUE(filter.OnCommand(CQB_ImageFilter::kEditBoxCommand, 0, win::HWND{}));
        EXPECT_EQ(c.median ? median.Radius() : int(blur.Radius()), c.stored);
        EXPECT_EQ(box->edit, c.shown);
        EXPECT_EQ(box->slider, c.stored);
    }
}

// --- every new filter within its buffers ---------------------------------------------------

TEST(NeighbourhoodBounds, ExactBuffersAndShortOnes) {
    for (int bits : {8, 24, 32}) {
        for (std::uint32_t w : {1u, 2u, 5u, 7u}) {
            auto image = noise_image(w, 5, bits, w);
            CQB_ImageFilterGaussianBlur blur;
            blur.SetRadius(24);
            CQB_ImageFilterMedian2 median;
            median.SetRadius(127);
            CQB_ImageFilterSharpen sharpen;
            EXPECT_TRUE(blur.Apply(*image));
            EXPECT_TRUE(median.Apply(*image));
            EXPECT_TRUE(sharpen.Apply(*image));
            CQB_Image target;
            CQB_ImageFilterHighPass high;
            EXPECT_TRUE(high.ApplyTo(*image, target));
            image->byte_size -= 1;
            EXPECT_TRUE(blur.Apply(*image));
            EXPECT_TRUE(median.Apply(*image));
            EXPECT_TRUE(sharpen.Apply(*image));
        }
    }
}

}  // namespace
