// The Position and size section's arithmetic: which point of the bounds the X and Y boxes show
// for each reference, the edge a typed anchor value puts the selection at, and typed sizes.
#include <gtest/gtest.h>

#include "ui/panels/properties/pos_size_section.h"

namespace {

using tarnix::ui::InchBounds;

TEST(PosSizeGeometry, ReferencePicksColumnAndRow) {
    // A box from (1, 2) to (3, 6).
    const InchBounds box{1, 2, 3, 6};
    struct Case {
        int reference;
        double x, y;
    };
    const Case cases[] = {{0, 1, 2},
                          {1, 2, 2},
                          {2, 3, 2},
                          {3, 1, 4},
                          {4, 2, 4},
                          {5, 3, 4},
                          {6, 1, 6},
                          {7, 2, 6},
                          {8, 3, 6},
                          // Outside the grid: the top-left corner.
                          {-1, 1, 2},
                          {9, 1, 2}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(tarnix::ui::ReferenceX(c.reference, box), c.x) << c.reference;
        EXPECT_DOUBLE_EQ(tarnix::ui::ReferenceY(c.reference, box), c.y) << c.reference;
    }
}

TEST(PosSizeGeometry, TypedAnchorGivesTheLeftOrTopEdge) {
    struct Case {
        int reference;
        double typed, size, edge;
    };
    // A selection 2 in wide (or high) with the anchor typed at 5 in.
    const Case cases[] = {{0, 5, 2, 5}, {4, 5, 2, 4}, {2, 5, 2, 3},
                          {3, 5, 2, 5}, {7, 5, 2, 4}, {8, 5, 2, 3}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(tarnix::ui::LeftForReference(c.reference, c.typed, c.size), c.edge)
            << c.reference;
    }
    // Rows: 1 top, 4 middle, 7 bottom.
    EXPECT_DOUBLE_EQ(tarnix::ui::TopForReference(1, 5, 2), 5);
    EXPECT_DOUBLE_EQ(tarnix::ui::TopForReference(4, 5, 2), 4);
    EXPECT_DOUBLE_EQ(tarnix::ui::TopForReference(7, 5, 2), 3);
}

TEST(PosSizeGeometry, SizesOfNothingOrLessBecomeTheSmallest) {
    const struct { double typed, size; } cases[] = {{0, 0.01}, {-3, 0.01}, {0.005, 0.005}, {2, 2}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(tarnix::ui::ClampedSize(c.typed), c.size) << c.typed;
    }
}

}  // namespace
