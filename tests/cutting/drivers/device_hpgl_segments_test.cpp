// The HPGL driver's print-and-cut segments, panel repeats, the tool-number command and the
// adaptive flush.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cutting/commands/hpgl_command_builder.h"
#include "cutting/drivers/device_hpgl.h"
#include "cutting/marks/reg_marks_autoscan.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/page/page.h"
#include "tests/support/cut_rig.h"

namespace {

using tarnix::test::CutRig;
using tarnix::test::kInch;
namespace cut = tarnix::cutting;

// Marks with a frame and segment positions placed by hand (inches), as a layout leaves them.
class HandMarks : public CQB_VemoRegMarksBase {
public:
    explicit HandMarks(CQB_VemoCutter* cutter) : CQB_VemoRegMarksBase(cutter) {}
    void place(std::array<double, 4> frame, Edge edge, std::vector<double> along, double used_mm) {
        frame_ = frame;
        for (auto& positions : segment_positions_) {
            positions.clear();
        }
        for (const double t : along) {
            const bool on_side = edge == kEdgeLeft || edge == kEdgeRight;
            segment_positions_[edge].push_back(on_side ? MarkPoint{frame[0] * kInch, t * kInch}
                                                       : MarkPoint{t * kInch, frame[1] * kInch});
        }
        used_segment_step_ = used_mm;
    }
};

class SegmentMarkedSettings : public CQB_VemoCutterSettings {
public:
    SegmentMarkedSettings(CQB_VemoCutter* cutter, CQB_VemoRegMarksBase* own)
        : CQB_VemoCutterSettings(cutter, L"M1"), marks(own) {}
    CQB_VemoRegMarksBase* GetRegMarks() override { return marks; }
    CQB_VemoRegMarksBase* marks;
};

// A rig whose model has the hand-placed marks.
struct MarkedRig {
    MarkedRig() : marks(&rig.cutter), settings(&rig.cutter, &marks) {
        rig.cutter.settings = &settings;
        rig.model = &settings;
        settings.no_compensation = true;
        settings.after_cut_action = 1;
    }
    CutRig rig;
    HandMarks marks;
    SegmentMarkedSettings settings;
};

std::vector<std::string> segment_moves_of(const CutRig& rig) {
    std::vector<std::string> out;
    for (const auto& w : rig.wire.writes) {
        if (!w.empty() && (w[0] == 'U' || w[0] == 'D' || w[0] == '!' || w[0] == 'I')) {
            out.push_back(w);
        }
    }
    return out;
}

// Landscape frame 0.5 to 3.5 inches across and 0.5 to 9.5 down, two segment marks along the
// feed (y) three inches apart: three segments of 3048 units from the far edge.
void place_three_segments(MarkedRig& m) {
    m.rig.document.orientation = 1;
    m.marks.SetUseSegmentsY(true);
    m.marks.place({0.5, 0.5, 3.5, 9.5}, CQB_VemoRegMarksBase::kEdgeLeft, {3.5, 6.5}, 76.2);
}

TEST(RegMarksSegments, PositionsAreCountedByTheDirectionTheyRunAlong) {
    CutRig rig;
    HandMarks marks(&rig.cutter);
    EXPECT_EQ(marks.GetSegmentPositionCount(0), 0u);
    EXPECT_EQ(marks.GetSegmentPositionCount(1), 0u);
    marks.place({0, 0, 4, 10}, CQB_VemoRegMarksBase::kEdgeRight, {3, 6, 9}, 0);
    EXPECT_EQ(marks.GetSegmentPositionCount(0), 0u);
    EXPECT_EQ(marks.GetSegmentPositionCount(1), 3u);
    EXPECT_EQ(marks.GetSegmentPositions(CQB_VemoRegMarksBase::kEdgeRight).size(), 3u);
    marks.place({0, 0, 10, 4}, CQB_VemoRegMarksBase::kEdgeBottom, {5}, 0);
    EXPECT_EQ(marks.GetSegmentPositionCount(0), 1u);
    EXPECT_EQ(marks.GetSegmentPositionCount(1), 0u);
    marks.ClearMarks(0);
    EXPECT_EQ(marks.GetSegmentPositionCount(0), 0u);
}

TEST(DeviceHpglSegments, PrepareSegmentsCountsAndStepsAlongTheFeed) {
    MarkedRig m;
    place_three_segments(m);
    auto driver = m.rig.driver();
    driver->document = &m.rig.document;
    driver->SetPrintAndCut(true);
    driver->PrepareSegments(&m.marks);
    EXPECT_TRUE(driver->segmented);
    EXPECT_EQ(driver->passCountX, 1);
    EXPECT_EQ(driver->passCountY, 3);
    EXPECT_DOUBLE_EQ(driver->segmentStep[0], 0.0);
    EXPECT_DOUBLE_EQ(driver->segmentStep[1], 3048.0);
    EXPECT_DOUBLE_EQ(driver->segmentLimit[1], 508.0);
    // The first window: the far edge less one step.
    EXPECT_DOUBLE_EQ(driver->segmentStart[1], 9652.0 - 3048.0);
    EXPECT_DOUBLE_EQ(driver->segmentEnd[1], 9652.0);
    // Across the feed a single segment covers the frame.
    EXPECT_DOUBLE_EQ(driver->segmentStart[0], 508.0);
    EXPECT_DOUBLE_EQ(driver->segmentEnd[0], 3556.0);
    EXPECT_DOUBLE_EQ(driver->SegmentExtent(), 3048.0);

    struct Case {
        std::int32_t inner;
        double start, end;
    };
    for (const Case& c : {Case{1, 3556, 6604}, Case{2, 508, 3556}, Case{7, 508, 3556}}) {
        driver->SelectSegment(0, c.inner);
        EXPECT_DOUBLE_EQ(driver->segmentStart[1], c.start) << c.inner;
        EXPECT_DOUBLE_EQ(driver->segmentEnd[1], c.end) << c.inner;
    }
}

TEST(DeviceHpglSegments, PortraitExchangesTheDirections) {
    MarkedRig m;
    m.rig.document.orientation = 0;
    m.rig.document.mat_height = 12000;
    m.marks.SetUseSegmentsY(true);
    // Portrait: the feed runs along the page's x, so the marks sit on the top and bottom edges.
    m.marks.place({0.5, 0.5, 9.5, 3.5}, CQB_VemoRegMarksBase::kEdgeTop, {3.5, 6.5}, 76.2);
    auto driver = m.rig.driver();
    driver->document = &m.rig.document;
    driver->SetPrintAndCut(true);
    driver->PrepareSegments(&m.marks);
    EXPECT_EQ(driver->passCountX, 1);
    EXPECT_EQ(driver->passCountY, 3);
    // x from the media height less the frame's bottom to less its top; y across the frame.
    EXPECT_DOUBLE_EQ(driver->segmentLimit[0], 12192.0 - 3556.0);
    EXPECT_DOUBLE_EQ(driver->segmentEnd[0], 12192.0 - 508.0);
    EXPECT_DOUBLE_EQ(driver->segmentStart[1], 9652.0 - 3048.0);
}

TEST(DeviceHpglSegments, NoSegmentsWithoutMarksOrAUsableStep) {
    MarkedRig m;
    place_three_segments(m);
    auto driver = m.rig.driver();
    driver->document = &m.rig.document;
    // Not print-and-cut.
    driver->PrepareSegments(&m.marks);
    EXPECT_FALSE(driver->segmented);
    EXPECT_EQ(driver->passCountY, 1);
    driver->SetPrintAndCut(true);
    driver->PrepareSegments(nullptr);
    EXPECT_FALSE(driver->segmented);
    // Segment marks asked for, but no step: one segment, the whole frame.
    m.marks.place({0.5, 0.5, 3.5, 9.5}, CQB_VemoRegMarksBase::kEdgeLeft, {3.5, 6.5}, 0);
    ASSERT_TRUE(m.marks.SetSegmentStepY(0));
    driver->PrepareSegments(&m.marks);
    EXPECT_TRUE(driver->segmented);
    EXPECT_EQ(driver->passCountY, 1);
    EXPECT_DOUBLE_EQ(driver->segmentStart[1], 508.0);
    EXPECT_DOUBLE_EQ(driver->segmentEnd[1], 9652.0);
}

TEST(DeviceHpglSegments, ANominalStepLeavesTheRestToTheLastWindow) {
    MarkedRig m;
    m.rig.document.orientation = 1;
    m.marks.SetUseSegmentsY(true);
    // No used step from a layout: the marks' own step (2 inches) for a 9-inch frame in three.
    m.marks.place({0.5, 0.5, 3.5, 9.5}, CQB_VemoRegMarksBase::kEdgeLeft, {3.5, 6.5}, 0);
    ASSERT_TRUE(m.marks.SetSegmentStepY(50.8));
    auto driver = m.rig.driver();
    driver->document = &m.rig.document;
    driver->SetPrintAndCut(true);
    driver->PrepareSegments(&m.marks);
    ASSERT_EQ(driver->passCountY, 3);
    std::vector<std::pair<double, double>> windows;
    for (std::int32_t i = 0; i < 3; ++i) {
        driver->SelectSegment(0, i);
        windows.emplace_back(driver->segmentStart[1], driver->segmentEnd[1]);
    }
    EXPECT_EQ(windows, (std::vector<std::pair<double, double>>{
                           {9652 - 2032, 9652}, {9652 - 4064, 9652 - 2032}, {508, 9652 - 4064}}));
}

// The automatic-scan layout's own segment marks, laid out around a frame (inches).
class LaidOutMarks : public CQB_VemoRegMarks_AutoScan {
public:
    using CQB_VemoRegMarks_AutoScan::CQB_VemoRegMarks_AutoScan;
    void lay_out(std::array<double, 4> frame, CQB_VemoDocument& document, CQB_VemoPage& page) {
        frame_ = frame;
        LayOutSegmentMarks({frame[0] * kInch, frame[1] * kInch, frame[2] * kInch, frame[3] * kInch},
                           document, page);
    }
};

TEST(DeviceHpglSegments, TheLayoutsMarksGiveTheSegments) {
    for (const std::int32_t orientation : {0, 1}) {
        CutRig rig;
        rig.document.orientation = orientation;
        rig.document.mat_height = 12000;
        rig.document.pages.push_back(std::make_unique<CQB_VemoPage>(&rig.document));
        LaidOutMarks marks(&rig.cutter);
        marks.SetUseSegmentsY(true);
        // A 9-inch feed at a largest step of 2.5 inches: four segments of 2.25 inches.
        ASSERT_TRUE(marks.SetSegmentStepY(63.5));
        const std::array<double, 4> frame = orientation == 1
                                                ? std::array<double, 4>{0.5, 0.5, 3.5, 9.5}
                                                : std::array<double, 4>{0.5, 0.5, 9.5, 3.5};
        marks.lay_out(frame, rig.document, *rig.document.pages.back());
        auto driver = rig.driver();
        driver->document = &rig.document;
        driver->SetPrintAndCut(true);
        driver->PrepareSegments(&marks);
        EXPECT_TRUE(driver->segmented) << orientation;
        EXPECT_EQ(driver->passCountX, 1) << orientation;
        EXPECT_EQ(driver->passCountY, 4) << orientation;
        EXPECT_NEAR(driver->segmentStep[1], 2286.0, 1e-6) << orientation;
        // Every window boundary falls on a printed segment mark.
        std::vector<double> marks_along;
        for (const auto& p :
             marks.GetSegmentPositions(orientation == 1 ? CQB_VemoRegMarksBase::kEdgeLeft
                                                        : CQB_VemoRegMarksBase::kEdgeTop)) {
            marks_along.push_back((orientation == 1 ? p.y : p.x) / kInch * 1016.0);
        }
        ASSERT_EQ(marks_along.size(), 3u);
        for (std::int32_t i = 0; i < 3; ++i) {
            driver->SelectSegment(0, i);
            const double edge = driver->segmentStart[1];
            const bool on_a_mark =
                std::any_of(marks_along.begin(), marks_along.end(),
                            [&](double t) { return std::fabs(t - edge) < 1e-6; });
            EXPECT_TRUE(on_a_mark) << orientation << " " << i << " " << edge;
        }
        driver->SelectSegment(0, 3);
        EXPECT_DOUBLE_EQ(driver->segmentStart[1], 508.0);
    }
}

TEST(DeviceHpglSegments, ARunCutsEachSegmentOnceAndMovesOnAfterEach) {
    MarkedRig m;
    place_three_segments(m);
    // A line down the feed through all three segments.
    CQB_VemoCutJob* job = m.rig.add_job(tarnix::test::polyline({{2, 1}, {2, 9}}));
    auto driver = m.rig.driver();
    driver->SetPrintAndCut(true);
    ASSERT_TRUE(m.rig.run(*driver, job));
    EXPECT_EQ(driver->errorCode, 0);
    // Windows of 3048 from the far edge 9652, 30 units of slack either side; after each
    // segment the head moves on, and after the last one past the segment along x.
    EXPECT_EQ(segment_moves_of(m.rig),
              (std::vector<std::string>{"IN;PA;PU;", "U2032,6574 ", "D2032,9144 ", "U0,200 ",
                                        "!PG;", "IN;PA;PU;", "U2032,3526 ", "D2032,6634 ",
                                        "U0,200 ", "!PG;", "IN;PA;PU;", "U2032,1016 ",
                                        "D2032,3586 ", "U3248,200 ", "!PG;"}));
    EXPECT_EQ(driver->segmentIndex[1], 2);
}

TEST(DeviceHpglSegments, ScanMarksGivesTheSegmentsLength) {
    MarkedRig m;
    place_three_segments(m);
    auto driver = m.rig.driver();
    ASSERT_TRUE(driver->Connect(&m.rig.document, nullptr));
    driver->SetPrintAndCut(true);
    driver->PrepareSegments(&m.marks);
    driver->SelectSegment(0, 2);
    m.rig.wire.writes.clear();
    EXPECT_TRUE(driver->ScanMarks(&m.marks));
    EXPECT_EQ(m.rig.sent(), "TB25,3048,0;CT1;\n");
}

TEST(DeviceHpglSegments, PanelsStayInsideTheCurrentSegment) {
    MarkedRig m;
    place_three_segments(m);
    m.rig.document.panel_switches[0] = m.rig.document.panel_switches[1] = 1;
    m.rig.document.panel_length = 2.0;
    CQB_VemoCutJob* job = m.rig.add_job(tarnix::test::polyline({{2, 1}, {2, 9}}));
    auto driver = m.rig.driver();
    driver->SetPrintAndCut(true);
    ASSERT_TRUE(m.rig.run(*driver, job));
    std::vector<std::string> downs;
    for (const auto& w : segment_moves_of(m.rig)) {
        if (w[0] == 'D') {
            downs.push_back(w);
        }
    }
    // Each segment of 3048 in panels of 2032 from its far edge (9652 to 7620, then 7620 to
    // the segment's end at 6604); a panel past the segment ends it. Nothing is cut twice
    // beyond the 30 units of slack of the windows.
    EXPECT_EQ(downs, (std::vector<std::string>{"D2032,9144 ", "D2032,7650 ", "D2032,6634 ",
                                               "D2032,4602 ", "D2032,3586 ", "D2032,1554 "}));
}

TEST(DeviceHpglPanels, EachRepeatSendsThePanelAgain) {
    CutRig rig;
    rig.document.panel_switches[0] = rig.document.panel_switches[1] = 1;
    rig.document.panel_length = 10.0;
    rig.document.orientation = 1;
    CQB_VemoCutJob* job = rig.add_job(tarnix::test::polyline({{1, 0}, {1, 25}}));
    auto driver = rig.driver();
    driver->panelRepeats = 2;
    ASSERT_TRUE(rig.run(*driver, job));
    std::vector<std::string> moves;
    for (const auto& w : segment_moves_of(rig)) {
        if (w[0] == 'U' || w[0] == 'D') {
            moves.push_back(w);
        }
    }
    EXPECT_EQ(moves, (std::vector<std::string>{"U1016,15210 ", "D1016,25400 ", "U1016,15210 ",
                                               "D1016,25400 ", "U1016,5050 ", "D1016,15270 ",
                                               "U1016,5050 ", "D1016,15270 ", "U1016,0 ",
                                               "D1016,5110 ", "U1016,0 ", "D1016,5110 ", "U0,0 "}));
}

// Records the tool numbers it is asked to select.
class ToolNumberDriver : public CQB_VemoDeviceHpgl {
public:
    using CQB_VemoDeviceHpgl::CQB_VemoDeviceHpgl;
    void SelectToolNumber(std::int32_t number) override { numbers.push_back(number); }
    std::vector<std::int32_t> numbers;
};

TEST(DeviceHpgl, ToolNumberIsSelectedWhenItChanges) {
    CutRig rig;
    ToolNumberDriver driver(&rig.cutter,
                            std::make_unique<tarnix::test::WireConnection>(rig.factory, rig.wire));
    driver.SetSleeper(&rig.sleeper);
    ASSERT_TRUE(driver.Connect(&rig.document, nullptr));
    driver.builder = std::make_unique<CQB_VemoHpglCommandBuilder>(rig.model);
    auto& list = const_cast<CQB_VemoHpglCommandList&>(
        static_cast<CQB_VemoHpglCommandBuilder*>(driver.builder.get())->GetCommandList());
    for (const int n : {1, 1, 2, 2, 1}) {
        list.Append(std::make_unique<CQB_VemoHpglCommandToolNumber>(n));
    }
    EXPECT_EQ(list.GetCommands().front()->GetKind(), 20);
    EXPECT_TRUE(driver.EmitCommands(nullptr));
    EXPECT_EQ(driver.numbers, (std::vector<std::int32_t>{1, 2, 1}));
    EXPECT_EQ(driver.toolNumber, 1);
    // The plain driver writes nothing for it.
    rig.wire.writes.clear();
    auto plain = rig.driver();
    ASSERT_TRUE(plain->Connect(&rig.document, nullptr));
    rig.wire.writes.clear();
    plain->SelectToolNumber(3);
    plain->FlushAll();
    EXPECT_TRUE(rig.wire.writes.empty());
}

TEST(DeviceHpglFlushAdaptive, BlocksOf20WithAGrowingPause) {
    struct Case {
        double growth;
        bool force;
        std::size_t pending;
        std::vector<std::size_t> writes;
        std::vector<std::uint32_t> pauses;
        std::size_t left;
    };
    const std::vector<Case> cases = {
        // A base of 1: the pause stays 21 ms.
        {1.0, true, 50, {20, 20, 10}, {21, 21, 21}, 0},
        // Not forced: whole blocks only.
        {1.0, false, 50, {20, 20}, {21, 21}, 10},
        {1.0, false, 19, {}, {}, 19},
        // A base of 2: 20 + 1, 2, 4, 8, 16, then 32 passes 50 ms and the growth restarts.
        {2.0, true, 140, {20, 20, 20, 20, 20, 20, 20}, {21, 22, 24, 28, 36, 21, 22}, 0},
    };
    for (const Case& c : cases) {
        CutRig rig;
        auto driver = rig.driver();
        ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
        rig.wire.writes.clear();
        rig.sleeper.pauses.clear();
        driver->adaptiveGrowth = c.growth;
        driver->pendingText = std::string(c.pending, 'x');
        driver->pendingOffset = 0;
        driver->FlushAdaptive(c.force);
        std::vector<std::size_t> sizes;
        for (const auto& w : rig.wire.writes) {
            sizes.push_back(w.size());
        }
        EXPECT_EQ(sizes, c.writes) << c.growth << " " << c.pending;
        EXPECT_EQ(rig.sleeper.pauses, c.pauses) << c.growth << " " << c.pending;
        EXPECT_EQ(driver->GetPendingText().size(), c.left);
        EXPECT_EQ(driver->errorCode, 0);
    }
}

TEST(DeviceHpglFlushAdaptive, ShortWritesFailAndACancelStops) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    rig.wire.writes.clear();
    rig.wire.accept = 5;
    driver->pendingText = std::string(200, 'x');
    driver->pendingOffset = 0;
    driver->FlushAdaptive(true);
    // Ten short writes are borne; the eleventh ends the flush with the run's failure code.
    EXPECT_EQ(rig.wire.writes.size(), 11u);
    EXPECT_EQ(driver->errorCode, cut::kCutFailed);
    EXPECT_TRUE(driver->GetPendingText().empty());

    CutRig second;
    auto other = second.driver();
    ASSERT_TRUE(other->Connect(&second.document, nullptr));
    second.wire.writes.clear();
    other->SetProgress(&second.progress);
    second.wire.on_write = [&](const std::string&) { second.progress.cancel = true; };
    other->pendingText = std::string(100, 'x');
    other->pendingOffset = 0;
    other->FlushAdaptive(true);
    EXPECT_EQ(second.wire.writes.size(), 1u);
    EXPECT_EQ(other->GetPendingText().size(), 80u);
}

TEST(DeviceHpglFlushAdaptive, ToAFileTheWholeTextIsWritten) {
    CutRig rig;
    auto driver = rig.driver();
    const std::string path = rig.temp.at("adaptive.plt");
    driver->outputFile = std::fopen(path.c_str(), "wb");
    ASSERT_NE(driver->outputFile, nullptr);
    driver->pendingText = std::string(70, 'x');
    driver->FlushAdaptive(false);
    std::fclose(driver->outputFile);
    driver->outputFile = nullptr;
    EXPECT_TRUE(rig.wire.writes.empty());
    EXPECT_TRUE(rig.sleeper.pauses.empty());
    EXPECT_TRUE(driver->GetPendingText().empty());
    EXPECT_EQ(rig.temp.read("adaptive.plt"), std::string(70, 'x'));
}

}  // namespace
