// The canvas size record: defaults, width and height with and without keep ratio, the angle
// range and the counted copy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/objects/canvas_size.h"

namespace {

TEST(CanvasSize, ConstructFillsTheDefaults) {
    CQB_VemoCanvasSize record;
    EXPECT_DOUBLE_EQ(record.width, 1.0);
    EXPECT_DOUBLE_EQ(record.height, 1.0);
    EXPECT_DOUBLE_EQ(record.x, 0);
    EXPECT_DOUBLE_EQ(record.y, 0);
    EXPECT_DOUBLE_EQ(record.angle, 0);
    EXPECT_EQ(record.fill_color.model, CQB_Color::kModelRgb);
    EXPECT_DOUBLE_EQ(record.fill_color.red, 0.9);
    EXPECT_DOUBLE_EQ(record.fill_color.green, 0.9);
    EXPECT_DOUBLE_EQ(record.fill_color.blue, 0.9);
    EXPECT_DOUBLE_EQ(record.fill_color.alpha, 1.0);
    // SetRgb keeps CMYK in step: a neutral grey is black ink only.
    EXPECT_DOUBLE_EQ(record.fill_color.cyan, 0);
    EXPECT_NEAR(record.fill_color.black, 0.1, 1e-12);
    EXPECT_TRUE(record.use_fill_color);
    EXPECT_FALSE(record.keep_ratio);
    EXPECT_FALSE(record.flip_horizontal);
    EXPECT_FALSE(record.flip_vertical);
    EXPECT_EQ(record.size_type, 0);
    EXPECT_EQ(record.change_count, 0u);
    EXPECT_TRUE(record.variant_name.IsEmpty());
    EXPECT_TRUE(record.size_name.IsEmpty());

    // Construct again puts an edited record back.
    record.SetWidth(5);
    record.keep_ratio = true;
    record.variant_name.Set(L"std");
    record.Construct();
    EXPECT_DOUBLE_EQ(record.width, 1.0);
    EXPECT_FALSE(record.keep_ratio);
    EXPECT_TRUE(record.variant_name.IsEmpty());
    EXPECT_EQ(record.change_count, 0u);
}

TEST(CanvasSize, SetAngleKeepsZeroTo360) {
    struct Case {
        double given;
        double stored;
        std::uint32_t count;
    };
    const Case cases[] = {
        {-30, 330, 1},     {720, 0, 0},  {360, 0, 0},    {0, 0, 0},
        {359.5, 359.5, 1}, {-360, 0, 0}, {-390, 330, 1}, {45, 45, 1},
    };
    for (const Case& c : cases) {
        CQB_VemoCanvasSize record;
        record.SetAngle(c.given);
        EXPECT_DOUBLE_EQ(record.angle, c.stored) << c.given;
        EXPECT_EQ(record.change_count, c.count) << c.given;
    }
    // Huge values end in range instead of stepping by 360 for ever.
    for (double huge : {1e300, -1e300, 1e17 + 90}) {
        CQB_VemoCanvasSize record;
        record.SetAngle(huge);
        EXPECT_GE(record.angle, 0) << huge;
        EXPECT_LT(record.angle, 360) << huge;
    }

    CQB_VemoCanvasSize record;
    record.SetAngle(90);
    ASSERT_EQ(record.change_count, 1u);
    record.SetAngle(90);
    record.SetAngle(450);
    EXPECT_EQ(record.change_count, 1u);
    EXPECT_DOUBLE_EQ(record.angle, 90);

    // Values that are not numbers change nothing.
    record.SetAngle(std::numeric_limits<double>::quiet_NaN());
    record.SetAngle(std::numeric_limits<double>::infinity());
    record.SetAngle(-std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(record.angle, 90);
    EXPECT_EQ(record.change_count, 1u);
}

TEST(CanvasSize, WidthAndHeightFollowKeepRatio) {
    struct Case {
        bool keep_ratio;
        bool set_height;
        double start_width, start_height;
        double value;
        double width, height;
        std::uint32_t count;
    };
    const Case cases[] = {
        {true, false, 1, 1, 2, 2, 2, 1},
        {false, false, 1, 1, 2, 2, 1, 1},
        {true, false, 12, 24, 6, 6, 12, 1},
        {true, true, 12, 24, 12, 6, 12, 1},
        {false, true, 12, 24, 12, 12, 12, 1},
        {true, false, 4, 3, 4, 4, 3, 0},
        {true, true, 4, 3, 3, 4, 3, 0},
        // No ratio to keep from a zero side: only the given side changes.
        {true, false, 0, 5, 2, 2, 5, 1},
        {true, true, 5, 0, 2, 5, 2, 1},
    };
    for (const Case& c : cases) {
        CQB_VemoCanvasSize record;
        record.width = c.start_width;
        record.height = c.start_height;
        record.keep_ratio = c.keep_ratio;
        const bool answer = c.set_height ? record.SetHeight(c.value) : record.SetWidth(c.value);
        EXPECT_TRUE(answer);
        EXPECT_DOUBLE_EQ(record.width, c.width) << c.start_width << " " << c.value;
        EXPECT_DOUBLE_EQ(record.height, c.height) << c.start_height << " " << c.value;
        EXPECT_TRUE(std::isfinite(record.width) && std::isfinite(record.height));
        EXPECT_EQ(record.change_count, c.count);
    }
}

TEST(CanvasSize, AssignCopiesAllButKeepRatio) {
    CQB_VemoCanvasSize source;
    source.variant_name.Set(L"std long");
    source.size_name.Set(L"12x24");
    source.x = 1.5;
    source.y = -2;
    source.width = 12;
    source.height = 24;
    source.angle = 90;
    source.reserved_a = 0x123456789;
    source.reserved_b = 77;
    source.size_type = 1;
    source.keep_ratio = true;
    source.flip_horizontal = true;
    source.flip_vertical = true;
    source.use_fill_color = false;
    source.fill_color.model = CQB_Color::kModelCmyk;
    source.fill_color.SetCmyk(0.1, 0.2, 0.3, 0.4);
    source.fill_color.alpha = 0.5;
    source.change_count = 9;

    CQB_VemoCanvasSize target;
    target.change_count = 3;
    CQB_VemoCanvasSize& answer = target.Assign(source);
    EXPECT_EQ(&answer, &target);
    EXPECT_STREQ(target.variant_name.c_str(), L"std long");
    EXPECT_STREQ(target.size_name.c_str(), L"12x24");
    EXPECT_DOUBLE_EQ(target.x, 1.5);
    EXPECT_DOUBLE_EQ(target.y, -2);
    EXPECT_DOUBLE_EQ(target.width, 12);
    EXPECT_DOUBLE_EQ(target.height, 24);
    EXPECT_DOUBLE_EQ(target.angle, 90);
    EXPECT_EQ(target.reserved_a, 0x123456789);
    EXPECT_EQ(target.reserved_b, 77);
    EXPECT_EQ(target.size_type, 1);
    EXPECT_TRUE(target.flip_horizontal);
    EXPECT_TRUE(target.flip_vertical);
    EXPECT_FALSE(target.use_fill_color);
    EXPECT_EQ(target.fill_color.model, CQB_Color::kModelCmyk);
    EXPECT_TRUE(target.fill_color.IsEqual(source.fill_color));
    EXPECT_DOUBLE_EQ(target.fill_color.alpha, 0.5);
    EXPECT_FALSE(target.keep_ratio);
    EXPECT_EQ(target.change_count, 4u);

    // Kept in the other direction too: a set flag stays set.
    CQB_VemoCanvasSize plain;
    source.Assign(plain);
    EXPECT_TRUE(source.keep_ratio);
    EXPECT_EQ(source.change_count, 10u);

    // Onto itself: nothing but the count.
    target.Assign(target);
    EXPECT_STREQ(target.size_name.c_str(), L"12x24");
    EXPECT_EQ(target.change_count, 5u);
}

}  // namespace
