// Line fills: hatch spacing and directions, rays, graduated steps and the settings' limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "document/fills/line_fill.h"
#include "document/objects/derived_settings.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

std::unique_ptr<CQB_VemoObject> line_fill_square(double x1, double y1, double x2, double y2) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x1, y1, x2, y2);
    shape->path_list.UpdateBounds();
    shape->UpdateBounds();
    return shape;
}

double direction_of(const CQB_VemoSubPath& line) {
    const auto& a = *line.nodes.front();
    const auto& b = *line.nodes.back();
    double degrees = std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
    return std::fmod(degrees + 360, 180.0);
}

}  // namespace

TEST(LineFill, HatchOnAnInchSquareIsClippedAndSpacedByTheSetting) {
    auto object = line_fill_square(0, 0, 96, 96);
    CQB_VemoLineFillSettings s;
    s.center = 0;
    s.keep_outline = 0;
    auto fill = BuildLineFill(s, object.get(), nullptr);
    ASSERT_TRUE(fill);
    std::set<double> rows;
    for (const auto& line : fill->path_list.subPaths) {
        ASSERT_EQ(line->nodes.size(), 2u);
        for (const auto& node : line->nodes) {
            EXPECT_GE(node->x, -1e-9);
            EXPECT_LE(node->x, 96 + 1e-9);
        }
        EXPECT_NEAR(line->nodes[0]->y, line->nodes[1]->y, 1e-9);
        rows.insert(line->nodes[0]->y);
    }
    // Rows at 0, 4.8, ..., 91.2 (the one at 96 runs along the bottom edge as well).
    ASSERT_GE(rows.size(), 20u);
    EXPECT_NEAR(*rows.begin(), 0, 1e-9) << "the first line runs through the top edge";
    double previous = *rows.begin() - 4.8;
    for (double y : rows) {
        EXPECT_NEAR(y - previous, 4.8, 1e-6);
        previous = y;
    }
    EXPECT_EQ(object->fill_type, kFillNone);
    EXPECT_EQ(fill->source_object, object.get());
}

TEST(LineFill, ExtraDirectionsAreSixtyDegreesApart) {
    auto object = line_fill_square(0, 0, 96, 96);
    CQB_VemoLineFillSettings s;
    s.extra_directions = 2;
    s.keep_outline = 0;
    auto fill = BuildLineFill(s, object.get(), nullptr);
    ASSERT_TRUE(fill);
    std::set<long> directions;
    for (const auto& line : fill->path_list.subPaths) {
        directions.insert(std::lround(direction_of(*line)) % 180);
    }
    EXPECT_EQ(directions, (std::set<long>{0, 60, 120}));
}

TEST(LineFill, RaysByAngle) {
    struct Case {
        double angle;
        size_t rays;
    };
    const Case cases[] = {{0, 0}, {45, 8}, {90, 4}};
    for (const Case& c : cases) {
        auto object = line_fill_square(0, 0, 96, 96);
        CQB_VemoLineFillSettings s;
        s.kind = CQB_VemoLineFillSettings::kRays;
        s.angle = c.angle;
        s.anchor = 0;
        s.keep_outline = 0;
        auto fill = BuildLineFill(s, object.get(), nullptr);
        EXPECT_EQ(fill ? fill->path_list.subPaths.size() : 0u, c.rays) << c.angle;
        if (c.angle == 45) {
            const auto& first = *fill->path_list.subPaths.front();
            EXPECT_NEAR(first.nodes.back()->x, 96, 1e-9) << "the first ray ends in the corner";
            EXPECT_NEAR(first.nodes.back()->y, 96, 1e-9);
        }
    }
}

TEST(LineFill, GraduatedStepsGrowAndStop) {
    CQB_VemoLineFillSettings s;
    ASSERT_TRUE(ComputeSteps(s, 96));
    ASSERT_GE(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[0], 0);
    EXPECT_NEAR(s.steps[1], 4.8, 1e-9) << "the first real step is the first step";
    for (size_t i = 2; i < s.steps.size(); ++i) {
        EXPECT_GE(s.steps[i], s.steps[i - 1]);
    }
    CQB_VemoLineFillSettings none;
    EXPECT_TRUE(ComputeSteps(none, 0));
    EXPECT_EQ(none.steps, std::vector<double>{0});
}

TEST(LineFill, RingsRebuildTheSame) {
    auto object = line_fill_square(0, 0, 96, 96);
    CQB_VemoLineFillSettings s;
    s.kind = CQB_VemoLineFillSettings::kGraduatedRings;
    s.extent = 1;
    s.keep_outline = 0;
    auto first = BuildLineFill(s, object.get(), nullptr);
    auto second = BuildLineFill(s, object.get(), nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_GT(first->path_list.subPaths.size(), 0u);
    EXPECT_EQ(first->path_list.subPaths.size(), second->path_list.subPaths.size());
}

TEST(LineFill, SettingsThatNeverEndAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CQB_VemoLineFillSettings s;
    for (double bad : {0.0, -0.05, nan}) {
        EXPECT_FALSE(s.SetSpacing(bad));
        EXPECT_FALSE(s.SetFirstStep(bad));
        EXPECT_FALSE(s.SetGrowth(bad));
    }
    EXPECT_EQ(s.spacing, 0.05);
    EXPECT_TRUE(s.SetSpacing(0.1));

    // Values read from a project file bypass the setters; the build refuses them.
    auto object = line_fill_square(0, 0, 96, 96);
    struct Case {
        int kind;
        double spacing, first_step, growth;
    };
    const Case cases[] = {{CQB_VemoLineFillSettings::kHatch, 0, 0.05, 30},
                          {CQB_VemoLineFillSettings::kHatch, -1, 0.05, 30},
                          {CQB_VemoLineFillSettings::kHatch, 1e-9, 0.05, 30},
                          {CQB_VemoLineFillSettings::kGraduatedRings, 0.05, 0, 30},
                          {CQB_VemoLineFillSettings::kGraduatedRings, 0.05, 0.05, 0},
                          {CQB_VemoLineFillSettings::kContour, 0, 0.05, 30}};
    for (const Case& c : cases) {
        CQB_VemoLineFillSettings read;
        read.kind = c.kind;
        read.spacing = c.spacing;
        read.first_step = c.first_step;
        read.growth = c.growth;
        read.extent = 1;
        EXPECT_FALSE(BuildLineFill(read, object.get(), nullptr)) << c.kind << " " << c.spacing;
    }
}

TEST(LineFill, AFirstStepWiderThanTheExtentStillEnds) {
    CQB_VemoLineFillSettings s;
    s.first_step = 2;
    EXPECT_TRUE(ComputeSteps(s, 96));
    EXPECT_EQ(s.steps.size(), 2u);
}

TEST(LineFill, CopiesLeaveOutTheWorkingState) {
    CQB_VemoLineFillSettings s;
    s.steps = {1, 2};
    s.x2 = 10;
    s.angle = 30;
    CQB_VemoLineFillSettings copy(s);
    EXPECT_TRUE(copy.steps.empty());
    EXPECT_EQ(copy.x2, 0);
    EXPECT_EQ(copy.angle, 30);
}

TEST(LineFill, GraduatedLinesRunAcrossTheirDirection) {
    struct Case {
        double angle;
        bool horizontal;  // lines perpendicular to an upward or downward direction
    };
    const Case cases[] = {{0, true}, {90, false}, {180, true}, {270, false}};
    for (const Case& c : cases) {
        auto object = line_fill_square(0, 0, 96, 96);
        CQB_VemoLineFillSettings s;
        s.kind = CQB_VemoLineFillSettings::kGraduatedLines;
        s.angle = c.angle;
        s.extent = 1;
        s.keep_outline = 0;
        auto fill = BuildLineFill(s, object.get(), nullptr);
        ASSERT_TRUE(fill) << c.angle;
        ASSERT_GT(fill->path_list.subPaths.size(), 2u);
        for (const auto& line : fill->path_list.subPaths) {
            const auto& a = *line->nodes.front();
            const auto& b = *line->nodes.back();
            if (c.horizontal) {
                EXPECT_NEAR(a.y, b.y, 1e-9) << c.angle;
            } else {
                EXPECT_NEAR(a.x, b.x, 1e-9) << c.angle;
            }
        }
    }
}

TEST(LineFill, RingsStopBeyondTheObject) {
    // An extent of 1000 inches asks for rings far past a 1-inch square; only those that can
    // meet it are drawn, and the build still ends quickly.
    auto object = line_fill_square(0, 0, 96, 96);
    CQB_VemoLineFillSettings s;
    s.kind = CQB_VemoLineFillSettings::kGraduatedRings;
    s.anchor = 0;
    s.extent = 1000;
    s.keep_outline = 0;
    auto fill = BuildLineFill(s, object.get(), nullptr);
    ASSERT_TRUE(fill);
    for (const auto& piece : fill->path_list.subPaths) {
        for (const auto& node : piece->nodes) {
            EXPECT_LE(std::hypot(node->x - 48, node->y - 48), 48 * std::sqrt(2.0) + 1e-6);
        }
    }
}

// Graduated rings about the centre of a 1-inch square: a ring wholly inside (radius below 48
// units) is one closed sub-path; one crossing the edges (48 to 67.9) leaves an open arc in each
// of the four corners.
TEST(LineFill, RingsStayWholeOrBreakOncePerInsideArc) {
    auto object = line_fill_square(0, 0, 96, 96);
    CQB_VemoLineFillSettings s;
    s.kind = CQB_VemoLineFillSettings::kGraduatedRings;
    s.anchor = 0;
    s.extent = 1;
    s.keep_outline = 0;
    auto fill = BuildLineFill(s, object.get(), nullptr);
    ASSERT_TRUE(fill);
    struct Ring {
        int closed = 0, open = 0;
    };
    std::map<long, Ring> rings;  // by radius, hundredths of a unit
    for (const auto& piece : fill->path_list.subPaths) {
        const auto& mid = *piece->nodes[piece->nodes.size() / 2];
        Ring& ring = rings[std::lround(100 * std::hypot(mid.x - 48, mid.y - 48))];
        ++(piece->closed ? ring.closed : ring.open);
    }
    int inside = 0, crossing = 0;
    for (const auto& [radius, ring] : rings) {
        if (radius < 4790) {
            EXPECT_EQ(ring.closed, 1) << radius;
            EXPECT_EQ(ring.open, 0) << radius;
            ++inside;
        } else if (radius > 4810 && radius < 6780) {
            EXPECT_EQ(ring.closed, 0) << radius;
            EXPECT_EQ(ring.open, 4) << radius;
            ++crossing;
        }
    }
    EXPECT_GT(inside, 1);
    EXPECT_GT(crossing, 0);
    EXPECT_LT(fill->path_list.subPaths.size(), 4 * rings.size());
}
