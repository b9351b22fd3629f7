// Lattice bars: counts, enlargement for turned bars and the pitch limits.
#include <gtest/gtest.h>

#include <limits>

#include "document/derived/lattice.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

TEST(Lattice, BarCountsFollowTheEnlargedBox) {
    struct Case {
        double angle;
        bool vertical;
        double w, h;
        size_t bars;
    };
    // A 2 x 1 inch box: turned bars enlarge it by 2 * sqrt(5) each way, so rows = (int)((1 +
    // 4.472) / 0.4 + 1) = 14 and columns = (int)((2 + 4.472) / 0.4 + 1) = 17; unturned, a
    // 2-inch width gets (int)(2 / 0.4 + 1) = 6 columns.
    const Case cases[] = {{30, false, 2, 1, 14}, {30, true, 2, 1, 17}, {0, true, 2, 1, 6}};
    for (const Case& c : cases) {
        CQB_VemoLatticeSettings s;
        s.angle = c.angle;
        auto bars = BuildBars(s, 0, 0, c.w, c.h, c.vertical);
        ASSERT_TRUE(bars);
        EXPECT_EQ(bars->path_list.subPaths.size(), c.bars) << c.angle << " " << c.vertical;
    }
    CQB_VemoLatticeSettings flat;
    flat.angle = 0;
    auto bars = BuildBars(flat, 0, 0, 2, 1, true);
    const CQB_VemoSubPath& last = *bars->path_list.subPaths.back();
    EXPECT_NEAR(last.nodes.front()->x, 192, 1e-9) << "the last bar starts at 2 inches";
    EXPECT_TRUE(last.closed);
}

TEST(Lattice, TurnedVerticalBarsLeanByTheAngle) {
    CQB_VemoLatticeSettings s;
    s.angle = 90;
    auto bars = BuildBars(s, 0, 0, 1, 1, true);
    ASSERT_TRUE(bars);
    const CQB_VemoSubPath& bar = *bars->path_list.subPaths.front();
    // The bar's long side, once vertical, now lies along x.
    const double dx = bar.nodes[2]->x - bar.nodes[1]->x;
    const double dy = bar.nodes[2]->y - bar.nodes[1]->y;
    EXPECT_GT(std::abs(dx), 100);
    EXPECT_LT(std::abs(dy), 1e-6);
}

TEST(Lattice, PitchMustBePositiveAndCountsAreCapped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CQB_VemoLatticeSettings s;
    EXPECT_FALSE(s.SetWidth(0));
    EXPECT_FALSE(s.SetWidth(-0.1));
    EXPECT_FALSE(s.SetWidth(nan));
    EXPECT_FALSE(s.SetGap(-0.5));
    EXPECT_TRUE(s.SetGap(0));
    EXPECT_EQ(s.width, 0.1);

    struct Case {
        double width, gap;
    };
    // Values read from a file bypass the setters.
    const Case cases[] = {{0, 0}, {-0.1, -0.3}, {0.1, -0.1}, {1e-9, 0}};
    for (const Case& c : cases) {
        CQB_VemoLatticeSettings read;
        read.width = c.width;
        read.gap = c.gap;
        EXPECT_FALSE(BuildBars(read, 0, 0, 2, 1, true)) << c.width << " " << c.gap;
    }
}

// The pieces where bars cross are capped: a 24 x 24 in shape at 45 degrees with a 0.01 in pitch
// would make (int)((24 + 2 * 33.94) / 0.01 + 1) = 9189 bars each way, 84 million pieces.
TEST(Lattice, CrossingPiecesAreCapped) {
    struct Case {
        double width, gap, angle;
        std::int32_t lines;
        double w, h;
        double pieces;
        bool within;
    };
    const Case cases[] = {
        // 2 x 1 in at 30 degrees: 14 rows times 17 columns.
        {0.1, 0.3, 30, 3, 2, 1, 14 * 17, true},
        {0.1, 0.3, 30, 1, 2, 1, 14, true},
        {0.1, 0.3, 30, 2, 2, 1, 17, true},
        {0.01, 0, 45, 3, 24, 24, 9189.0 * 9189.0, false},
        // One direction only stays a few thousand bars.
        {0.01, 0, 45, 2, 24, 24, 9189, true},
    };
    for (const Case& c : cases) {
        CQB_VemoLatticeSettings s;
        s.width = c.width;
        s.gap = c.gap;
        s.angle = c.angle;
        s.lines = c.lines;
        EXPECT_NEAR(tarnix::document::lattice_piece_count(s, c.w, c.h), c.pieces, 1e-6)
            << c.width << " " << c.lines;
        EXPECT_EQ(tarnix::document::lattice_within_cap(s, c.w, c.h), c.within) << c.width;
    }
    CQB_VemoLatticeSettings zero;
    zero.width = 0;
    EXPECT_FALSE(tarnix::document::lattice_within_cap(zero, 1, 1));
}
