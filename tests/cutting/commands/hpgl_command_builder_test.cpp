// The HPGL command builder: dropped segments, near-straight cubics, pass marks, bounds, mirroring
// and what it makes of sub-paths sent by the sub-path sender.
#include "cutting/commands/hpgl_command_builder.h"

#include <gtest/gtest.h>

#include "cutting/catalogue/cutter_settings.h"
#include "geometry/path/sub_path.h"
#include "tests/cutting/commands/hpgl_test_points.h"
#include "tests/support/test_cutter.h"

namespace {

using tarnix::test::Points;
using tarnix::test::xy;

struct IdentityMapping final : tarnix::geometry::DeviceMapping {
    void MapToDevice(double x, double y, double* dx, double* dy) const override {
        *dx = x;
        *dy = y;
    }
    void MirrorForDevice(double*, double*) const override {}
};

class HpglCommandBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        tool.blade_offset = 0;
        tool.overcut = 0;
        builder.SetToolData(&tool);
    }
    std::vector<int> kinds() const {
        std::vector<int> out;
        for (const auto& c : builder.GetCommandList().GetCommands()) {
            out.push_back(c->GetKind());
        }
        return out;
    }
    const CQB_VemoHpglCommandCutPath& path_at(std::size_t i) const {
        return static_cast<const CQB_VemoHpglCommandCutPath&>(
            *builder.GetCommandList().GetCommands()[i]);
    }

    tarnix::test::TestCutter cutter{1, L"c", L"Cutter", {L"Model"}};
    CQB_VemoCutterSettings* model = cutter.GetModelSettings();
    CQB_VemoCutterSettingsToolData tool{CQB_VemoCutterSettingsToolData::kKindCut, 0, model};
    CQB_VemoHpglCommandBuilder builder{model};
};

TEST_F(HpglCommandBuilder, NearStraightCubicIsTheLineBetweenItsEnds) {
    CQB_VemoHpglCommandBuilder line_builder(model);
    line_builder.SetToolData(&tool);
    line_builder.MoveTo(0, 0);
    line_builder.LineTo(0, 0, 100, 50);
    line_builder.EndPath(false);
    builder.MoveTo(0, 0);
    builder.CurveTo(0, 0, 0.04, -0.04, 99.96, 50.04, 100, 50);
    builder.EndPath(false);
    ASSERT_EQ(kinds(), (std::vector<int>{27, 1, 2}));
    EXPECT_EQ(builder.GetCommandCount(), line_builder.GetCommandCount());
    EXPECT_EQ(xy(path_at(2).input), (Points{{0, 0}, {100, 50}}));
    EXPECT_EQ(builder.GetBounds(), line_builder.GetBounds());
}

TEST_F(HpglCommandBuilder, CurveIsFlattenedAndBoundedByItsExtremes) {
    builder.MoveTo(0, 0);
    // Controls at height 100: the top of the curve is 75.
    builder.CurveTo(0, 0, 0, 100, 100, 100, 100, 0);
    builder.EndPath(false);
    ASSERT_EQ(kinds(), (std::vector<int>{27, 1, 2}));
    EXPECT_GT(path_at(2).input.size(), 4u);
    const CQB_VemoCommandBounds b = builder.GetBounds();
    EXPECT_DOUBLE_EQ(b.max_y, 75);
    EXPECT_DOUBLE_EQ(b.max_x, 100);
    EXPECT_DOUBLE_EQ(b.min_x, 0);
    // A curve whose points all lie within 1 of each other is left out.
    builder.MoveTo(0, 0);
    builder.CurveTo(0, 0, 0.5, 0.5, 0.9, 0.2, 0.8, 0.8);
    builder.EndPath(false);
    EXPECT_EQ(kinds(), (std::vector<int>{27, 1, 2, 1}));
}

TEST_F(HpglCommandBuilder, ShortSegmentDroppedOutsidePierceKeptInside) {
    builder.MoveTo(0, 0);
    builder.LineTo(0, 0, 0.5, 0.5);
    builder.EndPath(false);
    // The path held nothing: discarded.
    EXPECT_EQ(kinds(), (std::vector<int>{27, 1}));

    builder.BeginPierce();
    builder.MoveTo(10, 10);
    builder.LineTo(10, 10, 10.5, 10.5);
    builder.MoveTo(20, 20);
    builder.LineTo(20, 20, 20, 20);
    builder.EndPath(true);
    builder.EndPierce();
    ASSERT_EQ(kinds(), (std::vector<int>{27, 1, 16, 1, 1, 2, 17}));
    const CQB_VemoHpglCommandCutPath& pierce = path_at(5);
    EXPECT_TRUE(pierce.pierce);
    EXPECT_EQ(xy(pierce.input), (Points{{10.5, 10.5}, {20, 20}}));
}

TEST_F(HpglCommandBuilder, OnePointPathIsDiscarded) {
    builder.BeginPierce();
    builder.MoveTo(5, 5);
    builder.LineTo(5, 5, 5, 5);
    builder.EndPath(false);
    builder.EndPierce();
    EXPECT_EQ(kinds(), (std::vector<int>{27, 16, 1, 17}));
    // Nothing open any more: a further EndPath adds nothing.
    builder.EndPath(false);
    EXPECT_EQ(builder.GetCommandCount(), 4);
}

TEST_F(HpglCommandBuilder, MarkPassStartNeedsAReportedPoint) {
    builder.MoveTo(0, 0);
    EXPECT_FALSE(builder.MarkPassStart(1));
    builder.LineTo(0, 0, 100, 0);
    EXPECT_TRUE(builder.MarkPassStart(1));
    builder.LineTo(100, 0, 100, 100);
    builder.EndPath(false);
    // The first LineTo of a new path reports the path's first point.
    const CQB_VemoHpglCommandCutPath& path = path_at(2);
    EXPECT_EQ(path.input[0].flags, CQB_VemoHpglPoint::kPassStart);
    EXPECT_EQ(path.input[0].pass, 1);
    EXPECT_EQ(path.input[1].flags, 0u);
    // After EndPath there is nothing to mark.
    EXPECT_FALSE(builder.MarkPassStart(2));
}

TEST_F(HpglCommandBuilder, BeginResetsBoundsAndTheNextPointSetsThem) {
    builder.MoveTo(-10, -20);
    builder.LineTo(-10, -20, 300, 400);
    EXPECT_EQ(builder.GetBounds(), (CQB_VemoCommandBounds{-10, -20, 300, 400}));
    builder.EndPath(false);
    EXPECT_TRUE(builder.Begin());
    EXPECT_EQ(builder.GetBounds(), CQB_VemoCommandBounds{});
    EXPECT_EQ(builder.GetCommandCount(), 0);
    EXPECT_EQ(builder.GetCurrentToolData(), &tool);
    builder.MoveTo(50, 60);
    EXPECT_EQ(builder.GetBounds(), (CQB_VemoCommandBounds{50, 60, 50, 60}));
}

TEST_F(HpglCommandBuilder, MirrorAboutCentre) {
    builder.MoveTo(0.5, 0.25);
    builder.LineTo(0.5, 0.25, 100.5, 50.25);
    builder.EndPath(false);
    builder.MirrorAboutCentre(false, false);
    EXPECT_EQ(xy(path_at(2).output), (Points{{0.5, 0.25}, {100.5, 50.25}}));
    // Centre x = (100.5 - 0.5) * 0.5 + 0.5 = 50.5: x 0 becomes trunc(50.5 + 50.5) = 101.
    builder.MirrorAboutCentre(false, true);
    EXPECT_EQ(xy(path_at(2).output), (Points{{101, 0}, {1, 50}}));
}

TEST_F(HpglCommandBuilder, EveryCallBecomesItsCommand) {
    builder.ActionDraw();
    builder.ActionCut();
    builder.ActionScore();
    builder.BeginBlackout();
    builder.EndBlackout();
    builder.SetColor(3);
    builder.SetZDepth(2);
    builder.SetPassCount(4);
    builder.ActionFlexCutSumma();
    builder.ActionFlexCutDav();
    builder.ActionCreasing();
    builder.SetMaterialPreset(nullptr);
    builder.AddEngraveImage(nullptr, nullptr);
    EXPECT_EQ(kinds(), (std::vector<int>{27, 11, 12, 13, 14, 15, 18, 21, 22, 23, 24, 25, 26, 19}));
}

// A triangle (0, 0), (100, 0), (100, 200).
std::unique_ptr<CQB_VemoSubPath> triangle(bool closed) {
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(0, 0);
    s->LineTo(100, 0);
    s->LineTo(100, 200);
    if (closed) {
        s->Close();
    }
    return s;
}

TEST_F(HpglCommandBuilder, ClosedSubPathGoesRoundOncePerPassInOnePath) {
    tool.passes = 3;
    IdentityMapping mapping;
    ASSERT_TRUE(triangle(true)->SendToPlugin(&mapping, &builder));
    ASSERT_EQ(kinds(), (std::vector<int>{27, 22, 1, 2}));
    const CQB_VemoHpglCommandCutPath& path = path_at(3);
    EXPECT_TRUE(path.closed);
    // Start, then three laps of three points.
    ASSERT_EQ(path.output.size(), 10u);
    std::vector<int> marks;
    for (const CQB_VemoHpglPoint& p : path.output) {
        if (p.flags & CQB_VemoHpglPoint::kPassStart) {
            marks.push_back(p.pass);
        }
    }
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3}));
}

TEST_F(HpglCommandBuilder, OpenSubPathGetsAMoveAndAPathPerPass) {
    tool.passes = 2;
    IdentityMapping mapping;
    ASSERT_TRUE(triangle(false)->SendToPlugin(&mapping, &builder));
    ASSERT_EQ(kinds(), (std::vector<int>{27, 22, 1, 2, 1, 2}));
    EXPECT_EQ(xy(path_at(3).output), (Points{{0, 0}, {100, 0}, {100, 200}}));
    EXPECT_EQ(path_at(5).input[0].pass, 2);
}

TEST_F(HpglCommandBuilder, SenderCutsOnePassWithoutToolData) {
    CQB_VemoHpglCommandBuilder fresh(model);
    EXPECT_EQ(fresh.GetCurrentToolData(), nullptr);
    IdentityMapping mapping;
    ASSERT_TRUE(triangle(false)->SendToPlugin(&mapping, &fresh));
    const auto& commands = fresh.GetCommandList().GetCommands();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(static_cast<const CQB_VemoHpglCommandMultiCutPass&>(*commands[0]).value, 1);
}

}  // namespace
