// The HPGL command list: compensation values, start selection, overcut, offset, swivel and
// lead-in arcs, pass marks and mirroring.
#include "cutting/commands/hpgl_command_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "cutting/catalogue/cutter_settings.h"
#include "tests/cutting/commands/hpgl_test_points.h"
#include "tests/support/test_cutter.h"

namespace {

using tarnix::test::kPi;
using tarnix::test::Points;
using tarnix::test::xy;

std::unique_ptr<CQB_VemoHpglCommandCutPath> make_path(const Points& points, bool closed = false) {
    auto path = std::make_unique<CQB_VemoHpglCommandCutPath>();
    for (const auto& [x, y] : points) {
        path->input.push_back({x, y});
    }
    path->closed = closed;
    return path;
}

void expect_near(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << i;
    }
}

class HpglCommandList : public ::testing::Test {
protected:
    // Sets offset and overcut through a tool data command, as the builder does.
    void use_tool(double offset, double overcut) {
        tool.blade_offset = offset;
        tool.overcut = overcut;
        list.Append(std::make_unique<CQB_VemoHpglCommandCutToolData>(&tool));
    }
    CQB_VemoHpglCommandCutPath& append(std::unique_ptr<CQB_VemoHpglCommandCutPath> path) {
        CQB_VemoHpglCommandCutPath& ref = *path;
        list.Append(std::move(path));
        return ref;
    }
    std::vector<int> kinds() const {
        std::vector<int> out;
        for (const auto& c : list.GetCommands()) {
            out.push_back(c->GetKind());
        }
        return out;
    }
    template <typename T>
    T& at(std::size_t i) {
        return static_cast<T&>(*list.GetCommands()[i]);
    }

    tarnix::test::TestCutter cutter{1, L"c", L"Cutter", {L"Model"}};
    CQB_VemoCutterSettings* model = cutter.GetModelSettings();
    CQB_VemoCutterSettingsToolData tool{CQB_VemoCutterSettingsToolData::kKindCut, 0, model};
    CQB_VemoHpglCommandList list{nullptr};
};

TEST_F(HpglCommandList, NewListHasDefaultCompensation) {
    EXPECT_EQ(list.GetBladeOffset(), 28);
    EXPECT_EQ(list.GetOvercut(), 56);
    EXPECT_EQ(list.GetBladeDirection(), 90);
    EXPECT_TRUE(list.IsOffsetEnabled());
    EXPECT_TRUE(list.IsOvercutEnabled());
}

TEST_F(HpglCommandList, ToolDataSetsAndDisablesCompensation) {
    use_tool(0, 40);
    EXPECT_FALSE(list.IsOffsetEnabled());
    EXPECT_TRUE(list.IsOvercutEnabled());
    EXPECT_EQ(list.GetOvercut(), 40);
    use_tool(12, 0);
    EXPECT_TRUE(list.IsOffsetEnabled());
    EXPECT_FALSE(list.IsOvercutEnabled());
    EXPECT_EQ(list.GetBladeOffset(), 12);
    // Offset off: no second move and no lead-in arc; the move keeps its target.
    use_tool(0, 0);
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(5, 5));
    append(make_path({{5, 5}, {100, 5}}));
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(100, 5));
    append(make_path({{100, 5}, {100, 100}}));
    EXPECT_EQ(kinds(), (std::vector<int>{27, 27, 27, 1, 2, 1, 2}));
    EXPECT_EQ(at<CQB_VemoHpglCommandMove>(3).x, 5);
}

TEST_F(HpglCommandList, NoCompensationModelCutsAlongTheInput) {
    model->no_compensation = true;
    use_tool(12, 40);
    EXPECT_EQ(list.GetBladeOffset(), 0);
    EXPECT_EQ(list.GetOvercut(), 0);
    const Points square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    auto& open = append(make_path({{0, 0}, {50, 0}, {50, 80}}));
    expect_near(xy(open.output), {{0, 0}, {50, 0}, {50, 80}});
    // The closed square may start elsewhere but gains no overcut and no offset.
    auto& closed = append(make_path(square, true));
    EXPECT_EQ(xy(closed.output), xy(closed.input));
    EXPECT_EQ(closed.output.size(), 5u);
}

TEST_F(HpglCommandList, PiercePathIsCopiedUnchanged) {
    use_tool(12, 40);
    auto path = make_path({{0, 0}, {0, 0}, {30, 40}, {30, 40}});
    path->pierce = true;
    auto& ref = append(std::move(path));
    EXPECT_EQ(xy(ref.output), (Points{{0, 0}, {0, 0}, {30, 40}, {30, 40}}));
    EXPECT_EQ(ref.output.size(), 4u);
}

TEST_F(HpglCommandList, FirstPathAfterClearGetsASecondMoveNoArc) {
    use_tool(12, 0);
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(0, 0));
    auto& path = append(make_path({{0, 0}, {100, 0}}));
    // Open path heading 0 with offset 12: (12, 0), (112, 0).
    expect_near(xy(path.output), {{12, 0}, {112, 0}});
    EXPECT_EQ(kinds(), (std::vector<int>{27, 1, 1, 2}));
    EXPECT_EQ(at<CQB_VemoHpglCommandMove>(1).x, 12);
    EXPECT_EQ(at<CQB_VemoHpglCommandMove>(2).x, 12);
    EXPECT_EQ(at<CQB_VemoHpglCommandMove>(2).y, 0);
    EXPECT_EQ(list.GetBladeDirection(), 0);

    // After Clear the next first path again gets two moves, even though it starts against the
    // blade direction (0) left by the previous job.
    list.Clear();
    EXPECT_EQ(list.GetLastCommand(), nullptr);
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(0, 0));
    append(make_path({{0, 0}, {0, 100}}));
    EXPECT_EQ(kinds(), (std::vector<int>{1, 1, 2}));
}

TEST_F(HpglCommandList, LeadInArcOnlyAboveThirtyDegrees) {
    use_tool(28, 0);
    // The first path heads 270 (straight down): blade direction 270.
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(0, 100));
    append(make_path({{0, 100}, {0, 0}}));
    ASSERT_EQ(list.GetBladeDirection(), 270);

    // Heading 240: the end point is 202 (cos 240, sin 240), whose offset output is exactly 30
    // degrees from the blade in doubles.
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(0, 0));
    auto& thirty = append(make_path({{0, 0}, {-101.00000000000009, -174.93713156445656}}));
    EXPECT_EQ(kinds(), (std::vector<int>{27, 1, 1, 2, 1, 2}));
    // The move is retargeted to the first output point.
    EXPECT_EQ(at<CQB_VemoHpglCommandMove>(4).x, thirty.output[0].x);
    EXPECT_EQ(at<CQB_VemoHpglCommandMove>(4).y, thirty.output[0].y);

    // A fresh path heading 239 after a blade heading 270 (reset by a straight-down path).
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(500, 100));
    append(make_path({{500, 100}, {500, 0}}));
    ASSERT_EQ(list.GetBladeDirection(), 270);
    const double a = 239 * kPi / 180;
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(0, 0));
    auto& more = append(make_path({{0, 0}, {200 * std::cos(a), 200 * std::sin(a)}}));
    const std::size_t n = list.GetCommands().size();
    ASSERT_EQ(list.GetCommands()[n - 2]->GetKind(), 5);
    auto& arc = at<CQB_VemoHpglCommandCutLineStart>(n - 2);
    // Centre: the path's first input point; start: offset 28 along the blade (straight down);
    // end: the first output point. From -90 down to -121 in 20-degree steps: -90, -110, then end.
    EXPECT_NEAR(arc.centre.x, 0, 1e-9);
    EXPECT_NEAR(arc.centre.y, 0, 1e-9);
    EXPECT_NEAR(arc.start.x, 0, 1e-9);
    EXPECT_NEAR(arc.start.y, -28, 1e-9);
    EXPECT_EQ(arc.radius, 28);
    ASSERT_EQ(arc.arc_points.size(), 3u);
    EXPECT_NEAR(arc.arc_points[1].x, 28 * std::cos(-110 * kPi / 180), 1e-9);
    EXPECT_NEAR(arc.arc_points[1].y, 28 * std::sin(-110 * kPi / 180), 1e-9);
    EXPECT_NEAR(arc.arc_points[2].x, more.output[0].x, 1e-9);
    EXPECT_NEAR(arc.arc_points[2].y, more.output[0].y, 1e-9);
    EXPECT_EQ(list.GetCommands()[n - 3]->GetKind(), 1);
}

TEST_F(HpglCommandList, LeftTurnSwivelsInTwentyTwoDegreeSteps) {
    use_tool(12, 0);
    auto& path = append(make_path({{0, 0}, {100, 0}, {100, 100}}));
    auto swivel = [](double a) {
        return std::make_pair(100 + 12 * std::cos(a * kPi / 180), 12 * std::sin(a * kPi / 180));
    };
    // (12, 0), (112, 0); round (100, 0) with radius 12 at 0, 22, 44, 66, 88 and 90 degrees; the
    // arc end (100, 12); then the end shifted by 12: (100, 112).
    expect_near(xy(path.output), {{12, 0}, {112, 0}, swivel(0), swivel(22), swivel(44),
                                  swivel(66), swivel(88), swivel(90), {100, 12}, {100, 112}});
}

TEST_F(HpglCommandList, GentleTurnAndShortSegments) {
    use_tool(12, 0);
    // A 20-degree bend keeps the offset; a segment shorter than 10 takes offset plus 4.
    const double a = 20 * kPi / 180;
    auto& path = append(make_path({{0, 0}, {100, 0}, {100 + 100 * std::cos(a), 100 * std::sin(a)},
                                   {100 + 100 * std::cos(a) + 5 * std::cos(a), 100 * std::sin(a) + 5 * std::sin(a)}}));
    ASSERT_EQ(path.output.size(), 4u);
    EXPECT_NEAR(path.output[2].x, 100 + 112 * std::cos(a), 1e-9);
    EXPECT_NEAR(path.output[2].y, 112 * std::sin(a), 1e-9);
    EXPECT_NEAR(path.output[3].x, 100 + 121 * std::cos(a), 1e-9);
    EXPECT_NEAR(path.output[3].y, 121 * std::sin(a), 1e-9);
}

TEST_F(HpglCommandList, ClosedSquareStartsWhereTheBladePoints) {
    use_tool(0, 0);
    // The previous path ends heading 180.
    append(make_path({{300, 0}, {200, 0}}));
    ASSERT_EQ(list.GetBladeDirection(), 180);
    auto& square = append(make_path({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, true));
    // The side (100, 100) to (0, 100) heads 180: the path starts at its corner.
    EXPECT_EQ(xy(square.output), (Points{{100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100}}));
}

TEST_F(HpglCommandList, OvercutNeverAddsMoreThanOneLap) {
    use_tool(0, 1000);
    // Blade at 90: the first side (0, 0) to (0, 100) already follows it.
    auto& square = append(make_path({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}, true));
    EXPECT_EQ(xy(square.output), (Points{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0},
                                         {0, 100}, {100, 100}, {100, 0}, {0, 0}}));
}

TEST_F(HpglCommandList, OvercutEndsPartWayAlongASegment) {
    use_tool(0, 150);
    auto& square = append(make_path({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}, true));
    // 100 up the first side, then 50 along the second.
    EXPECT_EQ(xy(square.output), (Points{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0},
                                         {0, 100}, {50, 100}}));
}

TEST_F(HpglCommandList, PassMarksStayInPlaceWhenTheStartMoves) {
    use_tool(0, 0);
    // Three laps of a square from (0, 0); each lap marked at its first corner (index 1, 5, 9).
    auto path = make_path({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100},
                           {0, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}},
                          true);
    for (int lap = 0; lap < 3; ++lap) {
        auto& p = path->input[static_cast<std::size_t>(1 + 4 * lap)];
        p.flags = CQB_VemoHpglPoint::kPassStart;
        p.pass = lap + 1;
    }
    auto& ref = append(std::move(path));
    // The blade heads 90: the side (100, 0) to (100, 100) leads; the path starts at (100, 0).
    ASSERT_EQ(ref.output.size(), 13u);
    EXPECT_EQ(ref.output[0].x, 100);
    EXPECT_EQ(ref.output[0].y, 0);
    for (std::size_t i = 0; i < ref.output.size(); ++i) {
        const bool marked = i == 1 || i == 5 || i == 9;
        EXPECT_EQ((ref.output[i].flags & CQB_VemoHpglPoint::kPassStart) != 0, marked) << i;
        if (marked) {
            EXPECT_EQ(ref.output[i].pass, static_cast<int>(i / 4 + 1)) << i;
        }
    }
}

TEST_F(HpglCommandList, MirrorTruncatesAndFlipsX) {
    use_tool(28.5, 0);
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(0.3, 0.6));
    append(make_path({{0.3, 0.6}, {100.3, 0.6}}));
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(200.7, 10.2));
    append(make_path({{200.7, 10.2}, {200.7, 110.2}}));
    ASSERT_EQ(kinds(), (std::vector<int>{27, 1, 1, 2, 1, 5, 2}));
    list.Mirror(false, true, 50, 7);
    auto whole = [](double v) { return v == std::trunc(v); };
    for (const auto& c : list.GetCommands()) {
        if (c->GetKind() == 1) {
            auto& m = static_cast<CQB_VemoHpglCommandMove&>(*c);
            EXPECT_TRUE(whole(m.x) && whole(m.y));
        } else if (c->GetKind() == 2) {
            for (const auto& p : static_cast<CQB_VemoHpglCommandCutPath&>(*c).output) {
                EXPECT_TRUE(whole(p.x) && whole(p.y));
            }
        } else if (c->GetKind() == 5) {
            for (const auto& p : static_cast<CQB_VemoHpglCommandCutLineStart&>(*c).arc_points) {
                EXPECT_TRUE(whole(p.x) && whole(p.y));
            }
        }
    }
    // The first output point (28.8, 0.6) becomes x = (50 - 28) + 50 = 72, y = 0 (not flipped).
    EXPECT_EQ(at<CQB_VemoHpglCommandMove>(1).x, 72);
    EXPECT_EQ(at<CQB_VemoHpglCommandMove>(1).y, 0);
    // (128.8, 0.6): (50 - 128) + 50 = -28.
    EXPECT_EQ(at<CQB_VemoHpglCommandCutPath>(3).output[1].x, -28);
}

}  // namespace
