// Arcs by their end points: the pieces of an arc that fits end exactly at its end and are
// finite; ends too close for the centre's precision give no pieces.
#include "geometry/kit/endpoint_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tarnix::geometry::ArcCubic;
using tarnix::geometry::endpoint_arc_cubics;

TEST(EndpointArc, PiecesAreFiniteOrThereAreNone) {
    struct Case {
        const char* what;
        double x0, y0, r, x, y;
        bool fits;
        std::size_t pieces;
    };
    const Case cases[] = {
        // A half circle of radius 96 from (0, 0) to (192, 0): two quarter turns.
        {"a half circle", 0, 0, 96, 192, 0, true, 2},
        // A radius too small to reach is grown to half the chord.
        {"a radius grown to reach", 0, 0, 1, 192, 0, true, 2},
        // Ends about 2e-14 apart at y = 9.6e6: the centre cannot be told from them.
        {"ends closer than the centre's precision", 96, 9.6e6, 1.0000000000000009 * 96 - 96,
         1.0000000000000002 * 96, 9.6e6, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool sweep : {false, true}) {
            std::vector<ArcCubic> out(1);
            EXPECT_EQ(endpoint_arc_cubics(c.x0, c.y0, c.r, c.r, 0, false, sweep, c.x, c.y, out),
                      c.fits);
            ASSERT_EQ(out.size(), 1 + c.pieces) << "appended after what was there";
            for (const ArcCubic& p : out) {
                for (double v : {p.x1, p.y1, p.x2, p.y2, p.x3, p.y3}) {
                    EXPECT_TRUE(std::isfinite(v));
                }
            }
            if (c.fits) {
                EXPECT_EQ(out.back().x3, c.x);
                EXPECT_EQ(out.back().y3, c.y);
            }
        }
    }
}

}  // namespace
