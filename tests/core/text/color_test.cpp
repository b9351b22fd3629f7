// Tests of CQB_Color and its model conversions.
#include "core/text/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kTol = 1e-4;

TEST(Color, NewColourIsOpaqueBlackRgb) {
    const CQB_Color c;
    EXPECT_EQ(c.model, CQB_Color::kModelRgb);
    EXPECT_EQ(c.alpha, 1.0);
    EXPECT_EQ(c.red + c.green + c.blue + c.cyan + c.magenta + c.yellow + c.black, 0.0);
}

TEST(Color, SetRgbClampsAndKeepsCmykInStep) {
    CQB_Color c;
    c.SetRgb(1.2, -0.1, 0.5);
    EXPECT_EQ(c.red, 1.0);
    EXPECT_EQ(c.green, 0.0);
    EXPECT_EQ(c.blue, 0.5);
    EXPECT_NEAR(c.cyan, 0, kTol);
    EXPECT_NEAR(c.magenta, 1, kTol);
    EXPECT_NEAR(c.yellow, 0.5, kTol);
    EXPECT_NEAR(c.black, 0, kTol);
}

TEST(Color, RgbToCmyk) {
    struct Case {
        double r, g, b;
        double c, m, y, k;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 1},
        {1, 1, 1, 0, 0, 0, 0},
        {0.5, 0.5, 0.5, 0, 0, 0, 0.5},
        {0.2, 0.6, 1.0, 0.8, 0.4, 0, 0},
        {0.25, 0.5, 0.5, 0.5, 0, 0, 0.5},
    };
    for (const Case& t : cases) {
        double c = -1, m = -1, y = -1, k = -1;
        RgbToCmyk(t.r, t.g, t.b, c, m, y, k);
        EXPECT_NEAR(c, t.c, kTol);
        EXPECT_NEAR(m, t.m, kTol);
        EXPECT_NEAR(y, t.y, kTol);
        EXPECT_NEAR(k, t.k, kTol);
    }
}

TEST(Color, CmykToRgbUsesInkCorners) {
    struct Case {
        double c, m, y, k;
        double r, g, b;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, 1, 1},
        {0, 0, 0, 1, 0.1373, 0.1216, 0.1255},
        {0.5, 0, 0, 0, 0.5, 0.8392, 0.96865},
        {1, 1, 0, 0, 0.1804, 0.1922, 0.5725},
        // Half black over half yellow: (1 + 1 + 0.1373 + 0.1098) / 4 and so on.
        {0, 0, 0.5, 0.5, 0.561775, 0.54315, 0.281375},
    };
    for (const Case& t : cases) {
        double r, g, b;
        CmykToRgb(t.c, t.m, t.y, t.k, r, g, b);
        EXPECT_NEAR(r, t.r, kTol);
        EXPECT_NEAR(g, t.g, kTol);
        EXPECT_NEAR(b, t.b, kTol);
    }
}

TEST(Color, HsvToRgb) {
    struct Case {
        double h, s, v;
        bool ok;
        double r, g, b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 1, 1, true, 1, 0, 0},
        {360, 1, 1, true, 1, 0, 0},
        {120, 1, 1, true, 0, 1, 0},
        {240, 0.5, 1, true, 0.5, 0.5, 1},
        {30, 1, 1, true, 1, 0.5, 0},
        {300, 1, 0.5, true, 0.5, 0, 0.5},
        {77, 0, 0.25, true, 0.25, 0.25, 0.25},
        {361, 1, 1, false, 9, 9, 9},
        {-1, 1, 1, false, 9, 9, 9},
        {10, 1.5, 1, false, 9, 9, 9},
        {10, 1, -0.1, false, 9, 9, 9},
        {nan, 1, 1, false, 9, 9, 9},
    };
    for (const Case& t : cases) {
        double r = 9, g = 9, b = 9;
        EXPECT_EQ(HsvToRgb(t.h, t.s, t.v, r, g, b), t.ok) << t.h;
        EXPECT_NEAR(r, t.r, kTol) << t.h;
        EXPECT_NEAR(g, t.g, kTol) << t.h;
        EXPECT_NEAR(b, t.b, kTol) << t.h;
    }
}

TEST(Color, SetHsvRejectedGivesBlack) {
    CQB_Color c;
    c.SetRgb(1, 1, 1);
    c.SetHsv(361, 1, 1);
    EXPECT_EQ(c.red + c.green + c.blue, 0.0);
    EXPECT_EQ(c.black, 1.0);
    c.SetHsv(120, 1, 1);
    EXPECT_EQ(c.green, 1.0);
    EXPECT_NEAR(c.cyan, 1, kTol);
    EXPECT_NEAR(c.yellow, 1, kTol);
}

TEST(Color, NotANumberPacksAsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CQB_Color c;
    c.SetRgb(nan, 2.0, -1.0);
    EXPECT_EQ(c.ToColorRef(), 0x0000FF00u);
    c.red = nan;  // set directly
    c.green = 1e300;
    EXPECT_EQ(c.ToColorRef(), 0x0000FF00u);
}

TEST(Color, ColorRefPacking) {
    CQB_Color c;
    c.SetRgb(1, 0.5, 0);
    EXPECT_EQ(c.ToColorRef(), 0x000080FFu);
    CQB_Color ink;
    ink.model = CQB_Color::kModelCmyk;
    ink.cyan = 1;                              // set directly: RGB is stale until packed
    EXPECT_EQ(ink.ToColorRef(), 0x00EFAD00u);  // (0, 0.6784, 0.9373) * 255
    EXPECT_NEAR(ink.green, 0.6784, kTol);
    const CQB_Color back = CQB_Color::FromColorRef(0x00336699u);
    EXPECT_NEAR(back.red, 0x99 / 255.0, 1e-12);
    EXPECT_NEAR(back.green, 0x66 / 255.0, 1e-12);
    EXPECT_NEAR(back.blue, 0x33 / 255.0, 1e-12);
}

TEST(Color, EqualityFollowsModels) {
    CQB_Color a, b;
    a.SetRgb(0.2, 0.4, 0.6);
    b.SetRgb(0.2, 0.4, 0.6);
    b.cyan = 0.9;  // stale CMYK does not matter for RGB colours
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsDifferent(b));
    b.alpha = 0.5;
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.IsDifferent(b));

    CQB_Color ink, screen;
    ink.model = CQB_Color::kModelCmyk;
    ink.SetCmyk(0.1, 0.2, 0.3, 0.4);
    screen.SetCmyk(0.1, 0.2, 0.3, 0.4);
    EXPECT_FALSE(ink.IsEqual(screen));      // models differ
    EXPECT_FALSE(ink.IsDifferent(screen));  // same CMYK and alpha
}

TEST(Color, GreyAndHsvColoursCompareTheirRgb) {
    struct Case {
        std::int32_t model;
    };
    for (const Case& t : {Case{CQB_Color::kModelGrey}, Case{CQB_Color::kModelHsv}}) {
        CQB_Color light, dark, light2;
        light.model = dark.model = light2.model = t.model;
        light.SetRgb(0.8, 0.8, 0.8);
        light2.SetRgb(0.8, 0.8, 0.8);
        dark.SetRgb(0.2, 0.2, 0.2);
        EXPECT_FALSE(light.IsEqual(dark));
        EXPECT_TRUE(light.IsDifferent(dark));
        EXPECT_TRUE(light.IsEqual(light2));
        EXPECT_FALSE(light.IsDifferent(light2));
    }
}

}  // namespace
