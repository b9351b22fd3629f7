// The driver frame: the run protocol and its error codes, Close, origin by cut mode, copies and
// the progress messages of a run, played as the cut worker plays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutting/drivers/cutter_device.h"
#include "tests/support/cut_rig.h"

namespace {

using tarnix::test::CutRig;
using tarnix::test::five_points;
namespace cut = tarnix::cutting;

// The moves of the text the cutter received, without the start and end commands.
std::vector<std::string> moves_of(const CutRig& rig) {
    std::vector<std::string> out;
    for (const auto& w : rig.wire.writes) {
        if (!w.empty() && (w[0] == 'U' || w[0] == 'D')) {
            out.push_back(w);
        }
    }
    return out;
}

TEST(CutterDevice, RunCutWithoutAJobFailsWithCodeOneAndSendsNothing) {
    CutRig rig;
    auto driver = rig.driver();
    EXPECT_FALSE(rig.run(*driver, nullptr));
    EXPECT_EQ(driver->errorCode, cut::kCutFailed);
    EXPECT_TRUE(rig.wire.writes.empty());
    EXPECT_EQ(rig.wire.finds, 0);
}

TEST(CutterDevice, RunCutWithoutACurrentCutterShowsTheNotFoundDialog) {
    CutRig rig;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    FindCutterRegistry(0)->SetCurrentCutter(nullptr);
    auto driver = rig.driver();
    EXPECT_FALSE(rig.run(*driver, job));
    EXPECT_EQ(driver->errorCode, cut::kCutCutterNotFound);
    EXPECT_TRUE(rig.wire.writes.empty());
}

TEST(CutterDevice, PreparedTextsOfAnUnknownCutterShowTheNotFoundDialog) {
    CutRig rig;
    CQB_WStringVector texts;
    WStringVectorAppendCopy(texts, CQB_WString(L"IN;"));
    rig.model->prepared_commands = &texts;
    // The model's maker is listed in no registry.
    DeleteCutterRegistries();
    CreateCutterRegistry(0);
    auto driver = rig.driver();
    EXPECT_FALSE(rig.run(*driver, nullptr, true));
    EXPECT_EQ(driver->errorCode, cut::kCutCutterNotFound);
    EXPECT_TRUE(rig.wire.writes.empty());
    rig.model->prepared_commands = nullptr;
}

TEST(CutterDevice, SecondCloseDoesNothing) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    EXPECT_TRUE(driver->Close());
    EXPECT_EQ(rig.wire.closes, 1);
    EXPECT_FALSE(driver->connectionOpen);
    EXPECT_TRUE(driver->Close());
    EXPECT_EQ(rig.wire.closes, 1);
}

TEST(CutterDevice, WysiwygShiftsEveryPointByTheOriginOffset) {
    CutRig rig;
    rig.model->cut_mode = CQB_VemoCutterSettings::kCutModeWysiwyg;
    rig.model->origin_offset_x = 100;
    rig.model->origin_offset_y = 50;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    auto driver = rig.driver();
    ASSERT_TRUE(rig.run(*driver, job));
    EXPECT_EQ(moves_of(rig),
              (std::vector<std::string>{"U1116,1066 ", "D2132,1066 ", "D2132,2082 ", "D1116,2082 ",
                                        "D1116,3098 ", "U0,0 "}));
}

TEST(CutterDevice, OriginModeCornerZeroPortraitPutsTheMirroredLeftBottomOnTheOrigin) {
    CutRig rig;
    rig.model->cut_mode = CQB_VemoCutterSettings::kCutModeOrigin;
    rig.model->allow_negative = true;
    rig.cutter.corner = 0;
    // The rotation-0 mirror of a 20000-unit wide page.
    rig.cutter.mirror = [](double* x, double*) { *x = 20000.0 - *x; };
    CQB_VemoCutJob* job = rig.add_job(five_points());
    auto driver = rig.driver();
    ASSERT_TRUE(rig.run(*driver, job));
    // Left-bottom (1016, 3048) mirrors to (18984, 3048): the origin is (-18984, -3048).
    EXPECT_EQ(moves_of(rig),
              (std::vector<std::string>{"U0,-2032 ", "D-1016,-2032 ", "D-1016,-1016 ",
                                        "D0,-1016 ", "D0,0 ", "U0,0 "}));
}

// The rig's plain mirror with corner 0 is no maker's pair: its left-bottom corner lies below
// every point, so the job goes to negative y, and a model without negative coordinates writes
// them as 0 (the L's upright leg is lost). The maker's own mirror keeps it on the mat.
TEST(CutterDevice, OriginModeCornerZeroWithThePlainMirrorGoesBelowZero) {
    struct Case {
        bool allow_negative;
        bool page_mirror;
        std::vector<std::string> moves;
    };
    const Case cases[] = {
        {false, false, {"U0,0 ", "D0,0 ", "D2032,0 ", "U0,0 "}},
        {true, false, {"U0,-1016 ", "D0,0 ", "D2032,0 ", "U0,0 "}},
        // The mirror of the one maker that starts at corner 0, on a 12-inch page: x becomes
        // 12192 - y and y the old x; the left-bottom (1016, 2032) goes to (10160, 1016).
        {false, true, {"U1016,0 ", "D0,0 ", "D0,2032 ", "U0,0 "}},
    };
    for (const Case& c : cases) {
        CutRig rig;
        rig.model->cut_mode = CQB_VemoCutterSettings::kCutModeOrigin;
        rig.model->allow_negative = c.allow_negative;
        rig.cutter.corner = 0;
        rig.document.orientation = 0;
        if (c.page_mirror) {
            rig.cutter.mirror = [](double* x, double* y) {
                const double old_x = *x;
                *x = 12.0 * 1016 - *y;
                *y = old_x;
            };
        }
        CQB_VemoCutJob* job = rig.add_job(tarnix::test::polyline({{1, 1}, {1, 2}, {3, 2}}));
        auto driver = rig.driver();
        ASSERT_TRUE(rig.run(*driver, job));
        EXPECT_EQ(moves_of(rig), c.moves) << c.allow_negative << " " << c.page_mirror;
    }
}

TEST(CutterDevice, CentreModePutsTheJobsCentreOnTheOrigin) {
    struct Case {
        std::int32_t corner;
        std::int32_t orientation;
    };
    for (const Case c : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{3, 0}}) {
        CutRig rig;
        rig.model->cut_mode = CQB_VemoCutterSettings::kCutModeCenter;
        rig.model->allow_negative = true;
        rig.cutter.corner = c.corner;
        rig.document.orientation = c.orientation;
        // Centre of (1016..2032, 1016..3048) is (1524, 2032).
        CQB_VemoCutJob* job = rig.add_job(tarnix::test::polyline({{1.5, 2}, {2, 3}}));
        rig.add_job(tarnix::test::polyline({{1, 1}, {2, 1}}));
        auto driver = rig.driver();
        ASSERT_TRUE(rig.run(*driver, job));
        ASSERT_FALSE(moves_of(rig).empty());
        EXPECT_EQ(moves_of(rig)[0], "U0,0 ") << c.corner << " " << c.orientation;
        EXPECT_EQ(moves_of(rig)[1], "D508,1016 ") << c.corner << " " << c.orientation;
    }
}

TEST(CutterDevice, CopyCountIsOne) {
    CutRig rig;
    auto driver = rig.driver();
    EXPECT_EQ(driver->GetCopyCount(), 1);
    CQB_VemoDevice base(&rig.cutter);
    EXPECT_EQ(base.GetCopyCount(), 1);
}

TEST(CutterDevice, ProgressMessagesOfACutAndOfACutToFile) {
    {
        CutRig rig;
        CQB_VemoCutJob* job = rig.add_job(five_points());
        auto driver = rig.driver();
        ASSERT_TRUE(rig.run(*driver, job));
        EXPECT_EQ(rig.progress.messages, (std::vector<std::int32_t>{157, 160}));
        EXPECT_TRUE(rig.progress.buttons);
    }
    {
        CutRig rig;
        CQB_VemoCutJob* job = rig.add_job(five_points());
        auto driver = rig.driver();
        CQB_FilePath file(rig.temp.wat("cut.plt"));
        driver->SetOutputPath(&file);
        ASSERT_TRUE(rig.run(*driver, job));
        EXPECT_EQ(rig.progress.messages, (std::vector<std::int32_t>{157, 816}));
        EXPECT_TRUE(rig.wire.writes.empty());
        EXPECT_EQ(rig.temp.read("cut.plt"),
                  "IN;PA;PU;U1016,1016 D2032,1016 D2032,2032 D1016,2032 D1016,3048 U0,0 !PG;");
    }
}

TEST(CutterDevice, HeadPositionIsTheNegatedOriginOffsetInInches) {
    CutRig rig;
    rig.model->origin_offset_x = -1016;
    rig.model->origin_offset_y = 508;
    CQB_VemoDevice base(&rig.cutter);
    double x = 0, y = 0;
    base.GetHeadPositionInches(&x, &y);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, -0.5);
}

TEST(CutterDevice, CreateDeviceAnswersAnHpglDriverOfTheMaker) {
    CutRig rig;
    std::unique_ptr<CQB_VemoDevice> device = rig.cutter.CreateDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->cutter, &rig.cutter);
    EXPECT_NE(dynamic_cast<CQB_VemoDeviceHpgl*>(device.get()), nullptr);
}

}  // namespace
