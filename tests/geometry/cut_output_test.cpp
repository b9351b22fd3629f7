// Path command records and cut output of a sub-path to a command builder.
#include "geometry/path/cut_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "geometry/path/path_command.h"
#include "tests/support/temp_folder.h"

namespace {

using Calls = std::vector<std::string>;

std::string fmt(const char* name, std::initializer_list<double> values) {
    std::string s = name;
    for (double v : values) {
        s += " " + std::to_string(static_cast<int>(v));
    }
    return s;
}

struct RecordingSettings final : tarnix::geometry::CutSettingsValues {
    int passes = 1;
    int GetPassCount() const override { return passes; }
};

// Device coordinates are document ones times ten, then the axes swapped.
struct SwappingCutter final : tarnix::geometry::DeviceMapping {
    void MapToDevice(double x, double y, double* dx, double* dy) const override {
        *dx = x * 10;
        *dy = y * 10;
    }
    void MirrorForDevice(double* dx, double* dy) const override { std::swap(*dx, *dy); }
};

struct RecordingBuilder final : tarnix::geometry::CutCommandSink {
    Calls calls;
    RecordingSettings settings;
    bool has_settings = true;
    bool accept_marks = false;
    CQB_LogFile* log = nullptr;

    void BeginBlackout() override { calls.push_back("begin blackout"); }
    void EndBlackout() override { calls.push_back("end blackout"); }
    void BeginPierce() override { calls.push_back("begin pierce"); }
    void EndPierce() override { calls.push_back("end pierce"); }
    void SetPassCount(int n) override { calls.push_back(fmt("passes", {double(n)})); }
    bool MarkPassStart(int pass) override {
        calls.push_back(fmt("mark", {double(pass)}));
        return accept_marks;
    }
    const tarnix::geometry::CutSettingsValues* GetCurrentToolData() override {
        return has_settings ? &settings : nullptr;
    }
    void MoveTo(double x, double y) override { calls.push_back(fmt("move", {x, y})); }
    void LineTo(double x0, double y0, double x1, double y1) override {
        calls.push_back(fmt("line", {x0, y0, x1, y1}));
    }
    void CurveTo(double x0, double y0, double c1x, double c1y, double c2x, double c2y, double x1,
                  double y1) override {
        calls.push_back(fmt("curve", {x0, y0, c1x, c1y, c2x, c2y, x1, y1}));
    }
    void EndPath(bool closed) override { calls.push_back(closed ? "end closed" : "end open"); }
    CQB_LogFile* GetLogFile() override { return log; }
};

// A triangle (0,0) (1,0) (1,2), closed by a line back to the start.
std::unique_ptr<CQB_VemoSubPath> triangle() {
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(0, 0);
    s->LineTo(1, 0);
    s->LineTo(1, 2);
    s->Close();
    return s;
}

TEST(SendToPlugin, ClosedOutlineGoesRoundOncePerPassWithoutLifting) {
    auto triangle_path = triangle();
    CQB_VemoSubPath& s = *triangle_path;
    SwappingCutter cutter;
    RecordingBuilder builder;
    builder.settings.passes = 3;
    builder.accept_marks = true;
    ASSERT_TRUE(s.SendToPlugin(&cutter, &builder));
    Calls expected = {"passes 3", "move 0 0"};
    for (int pass = 0; pass < 3; ++pass) {
        Calls round = {"line 0 0 0 10", fmt("mark", {double(pass + 1)}), "line 0 10 20 10",
                       "line 20 10 0 0"};
        expected.insert(expected.end(), round.begin(), round.end());
    }
    expected.push_back("end closed");
    EXPECT_EQ(builder.calls, expected);
}

TEST(SendToPlugin, OpenPathStartsAnewForEachPass) {
    CQB_VemoSubPath s;
    s.MoveTo(0, 0);
    s.LineTo(1, 0);
    s.LineTo(1, 2);
    SwappingCutter cutter;
    RecordingBuilder builder;
    builder.settings.passes = 2;
    ASSERT_TRUE(s.SendToPlugin(&cutter, &builder));
    const Calls expected = {"passes 2",        "move 0 0", "line 0 0 0 10",   "mark 1",
                            "line 0 10 20 10", "mark 1",   "end open",        "move 0 0",
                            "line 0 0 0 10",   "mark 2",   "line 0 10 20 10", "mark 2",
                            "end open"};
    EXPECT_EQ(builder.calls, expected);
}

TEST(SendToPlugin, InnerAndPierceSubPathsAreBracketed) {
    CQB_VemoSubPath s;
    s.MoveTo(0, 0);
    s.LineTo(1, 0);
    s.CurveTo(1, 1, 2, 1, 2, 0);
    s.nestingState = kNestingInner;
    s.pierceMark = 1;
    SwappingCutter cutter;
    RecordingBuilder builder;
    builder.accept_marks = true;
    ASSERT_TRUE(s.SendToPlugin(&cutter, &builder));
    // One pierce per node: a move and a zero-length cut; curves are still cut as curves. The
    // first mark was taken, so no other is offered in the pass.
    const Calls expected = {"begin blackout", "begin pierce",   "passes 1",
                            "move 0 0",       "line 0 0 0 0",   "mark 0",
                            "move 0 10",      "line 0 10 0 10", "curve 0 10 10 10 10 20 0 20",
                            "end open",       "end blackout",   "end pierce"};
    EXPECT_EQ(builder.calls, expected);

    RecordingBuilder inner_only;
    s.pierceMark = 0;
    ASSERT_TRUE(s.SendToPlugin(&cutter, &inner_only));
    EXPECT_EQ(inner_only.calls.front(), "begin blackout");
    EXPECT_EQ(inner_only.calls[3], "line 0 0 0 10");
    EXPECT_EQ(inner_only.calls.back(), "end blackout");
}

TEST(SendToPlugin, NothingToCut) {
    SwappingCutter cutter;
    RecordingBuilder builder;
    auto triangle_path = triangle();
    CQB_VemoSubPath& s = *triangle_path;
    EXPECT_FALSE(s.SendToPlugin(nullptr, &builder));
    EXPECT_FALSE(s.SendToPlugin(&cutter, nullptr));
    EXPECT_TRUE(builder.calls.empty());

    CQB_VemoSubPath empty;
    empty.nestingState = kNestingInner;
    EXPECT_TRUE(empty.SendToPlugin(&cutter, &builder));
    EXPECT_TRUE(builder.calls.empty());

    // No passes: nothing is cut and no path is ended.
    builder.settings.passes = 0;
    EXPECT_TRUE(s.SendToPlugin(&cutter, &builder));
    EXPECT_EQ(builder.calls, (Calls{"passes 0"}));

    // A builder without settings yet cuts one pass.
    RecordingBuilder bare;
    bare.has_settings = false;
    bare.accept_marks = true;
    EXPECT_TRUE(s.SendToPlugin(&cutter, &bare));
    EXPECT_EQ(bare.calls.front(), "passes 1");
    EXPECT_EQ(bare.calls.back(), "end closed");
    EXPECT_EQ(bare.calls.size(), 7u);
}

TEST(SendToPlugin, WritesTheNodeCountToTheJobLog) {
    tarnix::test::TempFolder folder;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(folder.wat("job.log").c_str())));
    SwappingCutter cutter;
    RecordingBuilder builder;
    builder.log = &log;
    auto triangle_path = triangle();
    CQB_VemoSubPath& s = *triangle_path;
    CQB_VemoSubPath empty;
    s.SendToPlugin(&cutter, &builder);
    empty.SendToPlugin(&cutter, &builder);
    EXPECT_EQ(folder.read("job.log"), "PathUSBCommands: 4\r\nPathUSBCommands: 0\r\n");
}

TEST(PathCommands, OneRecordPerSegment) {
    CQB_VemoSubPath square;
    square.MoveTo(0, 0);
    square.LineTo(10, 0);
    square.LineTo(10, 10);
    square.LineTo(0, 10);
    square.Close();
    tarnix::geometry::PathCommandList list;
    square.AppendPathCommands(&list);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]->GetKind(), CQB_VemoPathCommand::kMove);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(list[i]->GetKind(), CQB_VemoPathCommand::kLine);
    }
    auto* closing = static_cast<CQB_VemoPathCommandLine*>(list[4].get());
    EXPECT_EQ(closing->x0, 0);
    EXPECT_EQ(closing->y0, 10);
    EXPECT_EQ(closing->x1, 0);
    EXPECT_EQ(closing->y1, 0);

    CQB_VemoSubPath curve;
    curve.AppendNode(tarnix::geometry::make_node(-5, -5, kNodeControl));
    curve.AppendNode(tarnix::geometry::make_node(0, 0));
    curve.CurveTo(1, 2, 3, 4, 5, 6);
    curve.AppendNode(tarnix::geometry::make_node(9, 9, kNodeControl));  // incomplete cubic
    size_t capacity = list.capacity();
    DeleteRecordsInList(&list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), capacity);
    curve.AppendPathCommands(&list);
    ASSERT_EQ(list.size(), 2u);
    auto* cubic = static_cast<CQB_VemoPathCommandCubic*>(list[1].get());
    EXPECT_EQ(cubic->GetKind(), CQB_VemoPathCommand::kCubic);
    EXPECT_EQ(cubic->c2x, 3);
    EXPECT_EQ(cubic->y1, 6);

    CQB_VemoSubPath handles_only;
    handles_only.AppendNode(tarnix::geometry::make_node(1, 1, kNodeControl));
    DeleteRecordsInList(&list);
    handles_only.AppendPathCommands(&list);
    EXPECT_TRUE(list.empty());
}

struct RecordingCanvas final : tarnix::geometry::CommandDrawSink {
    double scale = 1;
    Calls calls;
    void MoveTo(double x, double y) override { calls.push_back(fmt("move", {x, y})); }
    void LineTo(double x, double y) override { calls.push_back(fmt("line", {x, y})); }
    void CurveTo(double a, double b, double c, double d, double x, double y) override {
        calls.push_back(fmt("curve", {a, b, c, d, x, y}));
    }
    void Stroke() override { calls.push_back("stroke"); }
    double GetScale() const override { return scale; }
    void Rectangle(double x, double y, double w, double h) override {
        calls.push_back(fmt("rect", {x, y, w, h}));
    }
    void Fill() override { calls.push_back("fill"); }
};

TEST(PathCommands, DrawStrokesAndMarksTheEnds) {
    RecordingCanvas canvas;
    canvas.scale = 2;  // 5 by 5 squares, 3 units up and left of the point
    CQB_VemoPathCommandLine(10, 20, 30, 40).Draw(&canvas);
    EXPECT_EQ(canvas.calls, (Calls{"move 10 20", "line 30 40", "stroke", "rect 7 17 5 5",
                                   "rect 27 37 5 5", "fill"}));

    canvas.calls.clear();
    canvas.scale = 1;
    CQB_VemoPathCommandMove(10.5, -3.5).Draw(&canvas);
    // The corner is truncated toward zero: 4.5 -> 4, -9.5 -> -9.
    EXPECT_EQ(canvas.calls, (Calls{"rect 4 -9 10 10", "fill"}));

    canvas.calls.clear();
    CQB_VemoPathCommandCubic(0, 0, 1, 2, 3, 4, 5, 6).Draw(&canvas);
    EXPECT_EQ(canvas.calls.front(), "move 0 0");
    EXPECT_EQ(canvas.calls[1], "curve 1 2 3 4 5 6");
    EXPECT_EQ(canvas.calls.size(), 6u);

    canvas.calls.clear();
    canvas.scale = 0;
    CQB_VemoPathCommandMove(1, 1).Draw(&canvas);
    EXPECT_EQ(canvas.calls, (Calls{"fill"}));
}

}  // namespace
