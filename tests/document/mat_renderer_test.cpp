// The mat picture: its layout and sampled pixels of the grid, the cutting area and the frame.
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>

#include "document/mat/mat_renderer.h"

namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kLight{195, 218, 234};
constexpr Rgb kDark{114, 162, 197};
constexpr Rgb kBackground{255, 248, 219};

Rgb mat_renderer_pixel(CQB_VemoMatRenderer& r, int x, int y) {
    cairo_surface_flush(r.surface);
    const unsigned char* data = cairo_image_surface_get_data(r.surface);
    const int stride = cairo_image_surface_get_stride(r.surface);
    const auto value = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>(value & 0xFF)};
}

class MatRendererFakeDocument : public CQB_VemoMatDocumentView {
public:
    MatRendererFakeDocument(double left, double top, bool vertical)
        : left_(left), top_(top), vertical_(vertical) {}
    double GetCutAreaLeft() const override { return left_; }
    double GetCutAreaTop() const override { return top_; }
    bool IsVertical() const override { return vertical_; }

private:
    double left_;
    double top_;
    bool vertical_;
};

struct Sample {
    int x;
    int y;
    Rgb colour;
};

TEST(MatRenderer, TwelveInchMatAtHalfScale) {
    CQB_VemoMatRenderer r;
    r.scale = 0.5;
    r.draw_mat = 1;
    ASSERT_TRUE(DrawCuttingMat(r, 12, 12, true, nullptr));
    EXPECT_EQ(r.Width(), 576);
    EXPECT_EQ(r.Height(), 576);
    EXPECT_EQ(r.columns, 12);
    EXPECT_EQ(r.rows, 12);
    const Sample samples[] = {
        {100, 100, kWhite}, {48, 100, kLight},  {100, 48, kLight},  {288, 100, kDark},
        {100, 288, kDark},  {240, 300, kLight}, {300, 432, kLight}, {250, 250, kWhite},
    };
    for (const Sample& s : samples) {
        EXPECT_EQ(mat_renderer_pixel(r, s.x, s.y), s.colour) << s.x << "," << s.y;
    }
}

TEST(MatRenderer, ColumnsAndRowsFollowTheOrientation) {
    struct Case {
        double width;
        double height;
        bool landscape;
        int columns;
        int rows;
        int dark_column;  // pixel column of the dark middle line
    };
    const Case cases[] = {
        {9, 12, true, 9, 12, 192},   // odd columns: the middle at 4 cells
        {9, 12, false, 12, 9, 288},  // upright: the height runs across
        {12.7, 9.9, true, 12, 9, 288},
        {9.9, 12.7, false, 12, 9, 288},
    };
    for (const Case& c : cases) {
        CQB_VemoMatRenderer r;
        r.scale = 0.5;
        r.draw_mat = 1;
        ASSERT_TRUE(DrawCuttingMat(r, c.width, c.height, c.landscape, nullptr));
        EXPECT_EQ(r.columns, c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(r.rows, c.rows) << c.width << "x" << c.height;
        EXPECT_EQ(r.Width(), c.columns * 48);
        EXPECT_EQ(r.Height(), c.rows * 48);
        EXPECT_EQ(mat_renderer_pixel(r, c.dark_column, 100), kDark) << c.width << "x" << c.height;
        EXPECT_EQ(mat_renderer_pixel(r, c.dark_column + 24, 100), kWhite);
        EXPECT_EQ(mat_renderer_pixel(r, c.dark_column + 48, 100), kLight);
    }
}

TEST(MatRenderer, WithoutTheMatFlagTheFramedSurfaceIsWhite) {
    CQB_VemoMatRenderer r;
    r.scale = 0.5;
    ASSERT_TRUE(DrawCuttingMat(r, 12, 12, true, nullptr));
    // Margins 18, bands 20 and gaps 6 on each side.
    EXPECT_EQ(r.inner_x, 44);
    EXPECT_EQ(r.label_size, 5);
    EXPECT_EQ(r.Width(), 576 + 88);
    EXPECT_EQ(r.Height(), 576 + 88);
    for (const Sample& s :
         {Sample{0, 0, kWhite}, Sample{332, 332, kWhite}, Sample{92, 5, kWhite}}) {
        EXPECT_EQ(mat_renderer_pixel(r, s.x, s.y), s.colour);
    }
}

TEST(MatRenderer, FramedPictureHasBackgroundBandsAndGrid) {
    CQB_VemoMatRenderer r;
    r.scale = 0.5;
    ASSERT_TRUE(DrawCuttingMat(r, 12, 12, true, nullptr));
    r.DrawMatImage(nullptr);
    // M starts at 18, the grid at 18 + 20 + 6 = 44.
    const Sample samples[] = {
        {5, 300, kBackground},   // outside the mat
        {22, 300, kLight},       // the mat body between its rim and the white areas
        {44, 300, kDark},        // the grid's first line
        {92, 300, kLight},       // one cell on
        {44 + 288, 300, kDark},  // the middle
        {100, 300, kWhite},
    };
    for (const Sample& s : samples) {
        EXPECT_EQ(mat_renderer_pixel(r, s.x, s.y), s.colour) << s.x << "," << s.y;
    }
}

TEST(MatRenderer, UnitNumbersSitBesideTheRulers) {
    CQB_VemoMatRenderer r;
    r.scale = 1.0;
    ASSERT_TRUE(DrawCuttingMat(r, 12, 12, true, nullptr));
    r.DrawMatImage(nullptr);
    // At scale 1: M from 36, the grid from 36 + 40 + 12 = 88; labels of size 10 sit in the
    // bands, column 1's above the top ruler centred on x = 88 + 96.
    auto inked = [&](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const Rgb c = mat_renderer_pixel(r, x, y);
                count += c[0] < 180;  // darker than the mat body: ink of a digit
            }
        }
        return count;
    };
    EXPECT_GT(inked(176, 60, 192, 76), 0);  // "1" above the top ruler
    EXPECT_GT(inked(48, 176, 76, 192), 0);  // "1" left of the left ruler
    EXPECT_EQ(inked(120, 60, 150, 76), 0);  // between two numbers
}

TEST(MatRenderer, CuttingAreaIsDashedInsideTheCutMargins) {
    CQB_VemoMatRenderer r;
    r.scale = 0.5;
    r.draw_mat = 1;
    const MatRendererFakeDocument document(0.5, 0.25, true);
    ASSERT_TRUE(DrawCuttingMat(r, 12, 12, true, &document));
    // Left edge at 0.5 x 48 = 24 pixels: dashes of two on, two off.
    int dark = 0;
    for (int y = 100; y < 108; ++y) {
        const Rgb colour = mat_renderer_pixel(r, 24, y);
        EXPECT_TRUE(colour == kDark || colour == kWhite) << y;
        dark += colour == kDark;
    }
    EXPECT_EQ(dark, 4);
    // Top edge at 0.25 x 48 = 12 pixels.
    dark = 0;
    for (int x = 100; x < 108; ++x) {
        dark += mat_renderer_pixel(r, x, 12) == kDark;
    }
    EXPECT_EQ(dark, 4);
    // The origin corner of an upright document: bottom left.
    EXPECT_EQ(mat_renderer_pixel(r, 4, 570), kDark);
    EXPECT_EQ(mat_renderer_pixel(r, 570, 570), kWhite);
}

}  // namespace
