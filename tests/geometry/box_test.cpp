// Box comparisons that hit tests, clusters, booleans and importers share.
#include "geometry/kit/box.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using tarnix::geometry::Box;

TEST(Box, MeetsCountsTouchingEdgesAndNoBoxWithANanEdge) {
    const Box unit{0, 0, 1, 1};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Box other;
        bool meets;
    };
    for (const Case& c : {Case{{0.5, 0.5, 2, 2}, true}, Case{{1, 1, 2, 2}, true},
                          Case{{0.25, 0.25, 0.75, 0.75}, true}, Case{{1.01, 0, 2, 1}, false},
                          Case{{0, -2, 1, -0.01}, false}, Case{{nan, 0, 1, 1}, false}}) {
        EXPECT_EQ(unit.meets(c.other), c.meets) << c.other.x1 << " " << c.other.y1;
        EXPECT_EQ(c.other.meets(unit), c.meets) << c.other.x1 << " " << c.other.y1;
    }
}

TEST(Box, MatchesWantsEveryEdgeWithinTheTolerance) {
    const Box page{0, 0, 8.5, 11};
    EXPECT_TRUE(page.matches({0.5, -0.5, 9, 10.5}, 0.5));
    EXPECT_FALSE(page.matches({0, 0, 8.5, 11.6}, 0.5));
    EXPECT_FALSE(page.matches({0, 0, 8.5, std::numeric_limits<double>::quiet_NaN()}, 0.5));
}

}  // namespace
