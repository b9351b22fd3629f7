// Outward offsets of outlines with holes: a hole narrower than twice the offset fills, one
// wider shrinks by the offset on every side.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/scanline/shape.h"
#include "tests/geometry/scanline_shapes.h"

namespace tarnix::geometry {
namespace {

using namespace testing_shapes;

std::unique_ptr<Shape> holes_offset_result(const std::vector<Contour>& contours, double width,
                                           int join) {
    auto source = clean(contours);
    if (!source) {
        return nullptr;
    }
    Shape raw;
    if (raw.MakeOffset(source.get(), width, join, width) != kShapeOk) {
        return nullptr;
    }
    auto result = std::make_unique<Shape>();
    if (result->ConvertToShape(&raw, kFillPositive) != kShapeOk) {
        return nullptr;
    }
    return result;
}

TEST(ScanlineOffsetHoles, NarrowHolesFillAndWideOnesShrinkBySquares) {
    // A 100 square at (20, 20) with a square hole of side h at (60, 60), grown by 10: the hole
    // keeps a square of h - 20 (its corners are the outline's inner corners, so they stay
    // sharp), none when h <= 20. Near 2 x 10 the hole is left to the sweep.
    struct Case {
        double hole;
        int join;
    };
    const Case cases[] = {{15, kJoinRound}, {19, kJoinRound}, {19.5, kJoinRound},
                          {25, kJoinRound}, {30, kJoinRound}, {15, kJoinMiter},
                          {19.9, kJoinMiter}, {30, kJoinMiter}, {12, kJoinBevel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hole " << c.hole << " join " << c.join);
        auto plain = holes_offset_result({square(20, 20, 100)}, 10, c.join);
        auto holed = holes_offset_result(
            {square(20, 20, 100), reversed(square(60, 60, c.hole))}, 10, c.join);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(holed, nullptr);
        const double left = std::max(0.0, c.hole - 20);
        EXPECT_NEAR(area(*holed), area(*plain) - left * left, 1e-6);
        EXPECT_EQ(holed->edge_count(), plain->edge_count() + (left > 0 ? 4 : 0));
        EXPECT_EQ(crossing_pairs(*holed), 0);
    }
}

}  // namespace
}  // namespace tarnix::geometry
