// The process-wide cut transform: its reset, the media rotation and the matrix product.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "geometry/kit/display_units.h"
#include "operations/cut_transform.h"

namespace {

using tarnix::operations::CutMatrix;
using tarnix::operations::kIdentityCutMatrix;

// Inches as the display unit; the record is left as a new process has it.
class CutTransform : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(96);
    }
    void TearDown() override {
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
        tarnix::geometry::set_display_unit_scale(saved_);
    }

    double saved_ = 96;
};

TEST_F(CutTransform, ResetLeavesScalesOneAndNothingElse) {
    auto& t = PrintCutCorrection();
    t.scale_x = 1.5;
    t.scale_y = 0.5;
    t.offset_x = 2;
    t.offset_y = -3;
    t.rotation = 1.25;
    t.centre_x = 4;
    t.centre_y = 5;
    t.printed_points.push_back({1, 2});
    t.measured_points.push_back({3, 4});
    t.measured_points.push_back({5, 6});
    SetMediaRotation(90, 12, 24);
    ResetCutTransform();
    EXPECT_EQ(t.scale_x, 1.0);
    EXPECT_EQ(t.scale_y, 1.0);
    EXPECT_EQ(t.offset_x, 0.0);
    EXPECT_EQ(t.offset_y, 0.0);
    EXPECT_EQ(t.rotation, 0.0);
    EXPECT_EQ(t.centre_x, 0.0);
    EXPECT_EQ(t.centre_y, 0.0);
    EXPECT_TRUE(t.printed_points.empty());
    EXPECT_TRUE(t.measured_points.empty());
    // The media rotation belongs to the page being cut, not to the correction.
    EXPECT_EQ(t.media_rotation, 90);
}

TEST_F(CutTransform, NoRotationIsTheIdentity) {
    SetMediaRotation(90, 12, 12);
    EXPECT_EQ(SetMediaRotation(0, 8.5, 11), 1);
    const auto& t = PrintCutCorrection();
    EXPECT_EQ(t.media_rotation, 0);
    EXPECT_EQ(t.media_width, 8.5);
    EXPECT_EQ(t.media_height, 11.0);
    EXPECT_EQ(t.matrix, kIdentityCutMatrix);
}

TEST_F(CutTransform, RotationTurnsAboutTheMediaCentre) {
    struct Case {
        std::int32_t angle;
        double width, height;
        double x, y;    // internal units
        double ex, ey;  // where the point lands
    };
    const Case cases[] = {
        // 12 x 12 inches: the centre is (576, 576).
        {90, 12, 12, 576, 576, 576, 576},
        {90, 12, 12, 586, 576, 576, 586},
        {180, 12, 12, 586, 576, 566, 576},
        {270, 12, 12, 586, 576, 576, 566},
        {-90, 12, 12, 586, 576, 576, 566},
        // 24 x 12: the centre is (1152, 576); the corner turns about it.
        {90, 24, 12, 0, 0, 1728, -576},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetMediaRotation(c.angle, c.width, c.height), 0) << c.angle;
        const auto& t = PrintCutCorrection();
        EXPECT_EQ(t.media_rotation, c.angle);
        EXPECT_EQ(t.media_width, c.width);
        EXPECT_EQ(t.media_height, c.height);
        double x = 0;
        double y = 0;
        MapThroughCutMatrix(t.matrix, c.x, c.y, &x, &y);
        EXPECT_NEAR(x, c.ex, 1e-9) << c.angle << " " << c.x << "," << c.y;
        EXPECT_NEAR(y, c.ey, 1e-9) << c.angle << " " << c.x << "," << c.y;
        EXPECT_NEAR(t.matrix[2][0], 0, 1e-12);
        EXPECT_NEAR(t.matrix[2][1], 0, 1e-12);
        EXPECT_NEAR(t.matrix[2][2], 1, 1e-12);
    }
    // The point 10 units right of the centre stays 10 units away, a quarter turn round.
    SetMediaRotation(90, 12, 12);
    double x = 0;
    double y = 0;
    MapThroughCutMatrix(PrintCutCorrection().matrix, 586, 576, &x, &y);
    const double dx = x - 576;
    const double dy = y - 576;
    EXPECT_NEAR(std::hypot(dx, dy), 10, 1e-9);
    EXPECT_NEAR(dx * 10 + dy * 0, 0, 1e-9);
}

TEST_F(CutTransform, MultiplyMatrixRowsIsTheRowByColumnProduct) {
    const CutMatrix a{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    const CutMatrix b{{{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}};
    struct Case {
        const CutMatrix* left;
        const CutMatrix* right;
        CutMatrix expected;
    };
    const Case cases[] = {
        {&a, &b, {{{30, 24, 18}, {84, 69, 54}, {138, 114, 90}}}},
        {&b, &a, {{{90, 114, 138}, {54, 69, 84}, {18, 24, 30}}}},
        {&a, &kIdentityCutMatrix, a},
        {&kIdentityCutMatrix, &b, b},
    };
    for (const Case& c : cases) {
        CutMatrix out{};
        MultiplyMatrixRows(*c.left, *c.right, out);
        EXPECT_EQ(out, c.expected);
    }
    // The product may be written over either factor.
    CutMatrix in_place = a;
    MultiplyMatrixRows(in_place, b, in_place);
    EXPECT_EQ(in_place, cases[0].expected);
}

}  // namespace
