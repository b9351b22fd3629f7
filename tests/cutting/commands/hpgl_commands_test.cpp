// The HPGL command family: cut path point building, curve steps, arc points, clones and kinds.
#include "cutting/commands/hpgl_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cutting/catalogue/cutter_settings.h"
#include "tests/cutting/commands/hpgl_test_points.h"
#include "tests/support/test_cutter.h"

namespace {

using tarnix::test::kPi;

TEST(HpglCutPath, LineWithinOneUnitAddsOnlyTheStartOfAnEmptyPath) {
    CQB_VemoHpglCommandCutPath path;
    EXPECT_EQ(path.AddLine(10, 10, 11, 9), 0);  // differences 1 and 1: not above 1
    ASSERT_EQ(path.input.size(), 1u);
    EXPECT_EQ(path.input[0].x, 10);
    EXPECT_EQ(path.input[0].y, 10);
    // On a path with points nothing is added and nothing reported.
    EXPECT_EQ(path.AddLine(10, 10, 10.5, 10.5), CQB_VemoHpglCommandCutPath::kNone);
    EXPECT_EQ(path.input.size(), 1u);
    // A longer line reports its end point.
    EXPECT_EQ(path.AddLine(10, 10, 20, 10), 1);
    EXPECT_EQ(path.input.size(), 2u);
}

TEST(HpglCutPath, PiercePointSetsThePierceFlag) {
    CQB_VemoHpglCommandCutPath path;
    EXPECT_EQ(path.AddPiercePoint(3, 4), 0);
    EXPECT_EQ(path.AddPiercePoint(3, 4), 1);
    EXPECT_TRUE(path.pierce);
    EXPECT_EQ(path.input.size(), 2u);
}

TEST(HpglCutPath, CurveStepFollowsResolutionLengthAndKnife) {
    tarnix::test::TestCutter cutter(1, L"c", L"Cutter", {L"Model"});
    CQB_VemoCutterSettings* model = cutter.GetModelSettings();
    struct Case {
        int resolution;
        double length;
        bool knife;
        double expected;
    };
    const Case cases[] = {
        {0, 1000, true, 50},
        {1, 1000, true, 40},
        {2, 1000, true, 20},
        {0, 299, true, 30},             // shorter than 300: lowered to 30
        {2, 299, true, 20},             // already below 30
        {1, 1000, false, 1016.0 / 96 * 2},  // a pen: 2 document units at 1016 per inch
    };
    for (const Case& c : cases) {
        model->curve_resolution = c.resolution;
        EXPECT_DOUBLE_EQ(CQB_VemoHpglCommandCutPath::CurveStep(model->GetCurveStep(), c.length,
                                                                c.knife, 1016),
                         c.expected)
            << c.resolution << " " << c.length << " " << c.knife;
    }
}

TEST(HpglCutPath, CurveShorterThanThreeStepsStillTakesThreeSteps) {
    CQB_VemoHpglCommandCutPath path;
    // A straight cubic of length 30 with step 50: t = 1/3, 2/3, 1 give x = 10, 20, 30.
    EXPECT_EQ(path.AddCurve(0, 0, 10, 0, 20, 0, 30, 0, 50, true, 1016), 0);
    ASSERT_EQ(path.input.size(), 4u);
    const double xs[] = {0, 10, 20, 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(path.input[static_cast<std::size_t>(i)].x, xs[i], 1e-4);
        EXPECT_EQ(path.input[static_cast<std::size_t>(i)].y, 0);
    }
}

TEST(HpglCutPath, CurveIsCutIntoLengthOverStepPieces) {
    CQB_VemoHpglCommandCutPath path;
    path.AddLine(-100, 0, 0, 0);
    // Length 1010 at step 50: 20 pieces of 50.5, the first one reported.
    EXPECT_EQ(path.AddCurve(0, 0, 1010.0 / 3, 0, 2020.0 / 3, 0, 1010, 0, 50, true, 1016), 2);
    ASSERT_EQ(path.input.size(), 22u);
    EXPECT_NEAR(path.input[2].x, 50.5, 1e-3);
    EXPECT_NEAR(path.input.back().x, 1010, 1e-3);
}

TEST(HpglArc, PointsInTwentyDegreeStepsThenTheEnd) {
    struct Case {
        double a0, a1;  // degrees of start and end round the centre (0, 0), radius 10
        std::vector<double> expected;
    };
    const Case cases[] = {
        {0, 0, {}},                         // equal directions: only the end
        {0, 90, {0, 20, 40, 60, 80}},       // counter-clockwise
        {90, 45, {90, 70, 50}},             // clockwise
        {170, -170, {170}},                 // across 180 the short way: 170 to 190
        {-170, 170, {190}},                 // and back: 190 down to 170
    };
    for (const Case& c : cases) {
        auto at = [](double a) {
            return CQB_VemoHpglPlainPoint{10 * std::cos(a * kPi / 180), 10 * std::sin(a * kPi / 180), 0};
        };
        CQB_VemoHpglCommandCutLineStart arc(at(c.a0), at(c.a1), {0, 0, 0}, 10);
        ASSERT_EQ(arc.arc_points.size(), c.expected.size() + 1) << c.a0 << " " << c.a1;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(arc.arc_points[i].x, at(c.expected[i]).x, 1e-9);
            EXPECT_NEAR(arc.arc_points[i].y, at(c.expected[i]).y, 1e-9);
        }
        EXPECT_EQ(arc.arc_points.back().x, at(c.a1).x);
        EXPECT_EQ(arc.arc_points.back().y, at(c.a1).y);
        // A clone rebuilds the same points.
        auto clone = arc.Clone();
        EXPECT_EQ(static_cast<CQB_VemoHpglCommandCutLineStart&>(*clone).arc_points.size(),
                  arc.arc_points.size());
    }
}

TEST(HpglCommands, CloneOfACutPathIsEmpty) {
    CQB_VemoHpglCommandCutPath path;
    path.AddLine(0, 0, 10, 0);
    path.output = path.input;
    path.closed = true;
    path.pierce = true;
    auto clone = path.Clone();
    auto& copy = static_cast<CQB_VemoHpglCommandCutPath&>(*clone);
    EXPECT_TRUE(copy.input.empty());
    EXPECT_TRUE(copy.output.empty());
    EXPECT_FALSE(copy.closed);
    EXPECT_FALSE(copy.pierce);
}

TEST(HpglCommands, KindNumbersAndClonesKeepData) {
    EXPECT_EQ(CQB_VemoHpglCommandMove(1, 2).GetKind(), 1);
    EXPECT_EQ(CQB_VemoHpglCommandCutPath().GetKind(), 2);
    EXPECT_EQ(CQB_VemoHpglCommandCutLine().GetKind(), 3);
    EXPECT_EQ(CQB_VemoHpglCommandCutCurve().GetKind(), 4);
    EXPECT_EQ(CQB_VemoHpglCommandCutLineStart().GetKind(), 5);
    EXPECT_EQ(CQB_VemoHpglCommandCutLineContinue().GetKind(), 7);
    EXPECT_EQ(CQB_VemoHpglCommandStartCut().GetKind(), 9);
    EXPECT_EQ(CQB_VemoHpglCommandCutActionDraw().GetKind(), 11);
    EXPECT_EQ(CQB_VemoHpglCommandCutActionCut().GetKind(), 12);
    EXPECT_EQ(CQB_VemoHpglCommandCutActionScore().GetKind(), 13);
    EXPECT_EQ(CQB_VemoHpglCommandCutBeginBlackout().GetKind(), 14);
    EXPECT_EQ(CQB_VemoHpglCommandCutEndBlackout().GetKind(), 15);
    EXPECT_EQ(CQB_VemoHpglCommandCutBeginPierce().GetKind(), 16);
    EXPECT_EQ(CQB_VemoHpglCommandCutEndPierce().GetKind(), 17);
    EXPECT_EQ(CQB_VemoHpglCommandSetColor(5).GetKind(), 18);
    EXPECT_EQ(CQB_VemoHpglCommandEngraveImage(nullptr).GetKind(), 19);
    EXPECT_EQ(CQB_VemoHpglCommandSetZDepth(3).GetKind(), 21);
    EXPECT_EQ(CQB_VemoHpglCommandMultiCutPass(2).GetKind(), 22);
    EXPECT_EQ(CQB_VemoHpglCommandCutActionFlexCutSumma().GetKind(), 23);
    EXPECT_EQ(CQB_VemoHpglCommandCutActionFlexCutDav().GetKind(), 24);
    EXPECT_EQ(CQB_VemoHpglCommandCutActionCreasing().GetKind(), 25);
    EXPECT_EQ(CQB_VemoHpglCommandMaterialPreset(nullptr).GetKind(), 26);
    EXPECT_EQ(CQB_VemoHpglCommandCutToolData(nullptr).GetKind(), 27);

    auto move = CQB_VemoHpglCommandMove(3, 4).Clone();
    EXPECT_EQ(static_cast<CQB_VemoHpglCommandMove&>(*move).x, 3);
    EXPECT_EQ(static_cast<CQB_VemoHpglCommandMove&>(*move).y, 4);
    auto passes = CQB_VemoHpglCommandMultiCutPass(6).Clone();
    EXPECT_EQ(static_cast<CQB_VemoHpglCommandMultiCutPass&>(*passes).value, 6);
    EXPECT_EQ(CQB_VemoHpglCommandCutActionCut().Clone()->GetKind(), 12);
}

}  // namespace
