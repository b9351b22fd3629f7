// The path and painting operators and the drawing-program operators run through whole runs:
// the callbacks each text reaches, in order, with the paths they are handed; arcs as cubics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/postscript/gstate.h"
#include "tests/formats/postscript/ps_operator_cases.h"

namespace {

using Status = CQB_PostscriptVM_Status;
using tarnix::postscript::LimitKind;

struct PsPathOpsOutcome : PsOperatorOutcome {
    std::vector<std::string> lines;
};

// The text run with flag 1 into the recording client.
PsPathOpsOutcome ps_path_ops_run(const std::string& text, bool even_odd_slots = true,
                                 std::size_t memory = 0) {
    PsRecordingClient client;
    PsPathOpsOutcome outcome;
    static_cast<PsOperatorOutcome&>(outcome) =
        ps_operator_run(text, 0, memory, &client, even_odd_slots);
    outcome.lines = client.lines;
    return outcome;
}

struct PsPathOpsCase {
    const char* text;
    std::vector<std::string> lines;
    const char* operands = "";
};

// A text that runs through: the callbacks' lines and the operands left.
void ps_path_ops_expect(const PsPathOpsCase& c) {
    const PsPathOpsOutcome outcome = ps_path_ops_run(c.text);
    EXPECT_TRUE(outcome.result) << c.text;
    EXPECT_EQ(outcome.status, Status::Ok) << c.text;
    EXPECT_FALSE(outcome.incomplete) << c.text;
    EXPECT_EQ(outcome.lines, c.lines) << c.text;
    EXPECT_EQ(outcome.operands, c.operands) << c.text;
}

TEST(PostscriptPathOperators, ConstructionAndPainting) {
    const PsPathOpsCase cases[] = {
        {"newpath 10 20 moveto 30 40 lineto closepath fill fill",
         {"color 0 0 0", "fill { (10 20) (30 40) (10 20) |}", "color 0 0 0", "fill"}},
        {"30 40 lineto fill", {"color 0 0 0", "fill"}},
        {"1 1 moveto newpath 30 40 lineto fill", {"color 0 0 0", "fill"}},
        {"1 1 moveto 2 3 rlineto 2 3 rlineto fill", {"color 0 0 0", "fill { (1 1) (3 4) (5 7) }"}},
        {"1 1 moveto 5 0 rmoveto 6 5 lineto closepath fill",
         {"color 0 0 0", "fill { (1 1) } { (6 1) (6 5) (6 1) |}"}},
        {"2 2 scale 5 5 moveto currentpoint fill", {"color 0 0 0", "fill { (10 10) }"}, "5.0 5.0"},
        {"0 0 moveto 1 2 3 4 5 6 curveto 1 1 1 1 2 0 rcurveto fill",
         {"color 0 0 0", "fill { (0 0) c(1 2) c(3 4) (5 6) c(6 7) c(6 7) (7 6) }"}},
        {"0 0 moveto 1 0 lineto clip fill", {"clip { (0 0) (1 0) }", "color 0 0 0", "fill"}},
        {"0 0 moveto 1 0 lineto eoclip", {"eoclip { (0 0) (1 0) }"}},
        {"0.5 setgray 0 0 moveto 1 0 lineto eofill",
         {"color 0.5 0.5 0.5", "eofill { (0 0) (1 0) }"}},
        {"1 0 0 setrgbcolor 0 0 moveto 1 0 lineto stroke",
         {"color 1 0 0", "stroke { (0 0) (1 0) }"}},
        {"0 0 moveto 4 0 lineto clippath fill",
         {"color 0 0 0", "fill { (0 0) (612 0) (612 792) (0 792) (0 0) |}"}},
        // Closing appends the start even when the current point lies on it.
        {"0 0 moveto 1 0 lineto 0 0 lineto closepath fill",
         {"color 0 0 0", "fill { (0 0) (1 0) (0 0) (0 0) |}"}},
        {"0 0 moveto 4 4 lineto pathbbox", {}, "0.0 0.0 4.0 4.0"},
        {"pathbbox", {}, "0.0 0.0 0.0 0.0"},
        {"1 2 infill 5 ufill 3 {} ineofill", {}, "false 3 false"},
        {"gsave 0 0 moveto 1 0 lineto grestore fill", {"color 0 0 0", "fill"}},
        {"0 0 moveto gsave 3 3 lineto fill grestore 1 0 lineto fill",
         {"color 0 0 0", "fill { (0 0) (3 3) }", "color 0 0 0", "fill { (0 0) (1 0) }"}},
        // A path painted after a closed one starts open, with only its own points.
        {"0 0 moveto 1 0 lineto 1 1 lineto closepath fill 5 5 moveto 6 5 lineto stroke",
         {"color 0 0 0", "fill { (0 0) (1 0) (1 1) (0 0) |}", "color 0 0 0",
          "stroke { (5 5) (6 5) }"}},
        {"2 { 0 0 moveto 3 0 lineto closepath fill } repeat 9 9 moveto 8 8 lineto fill",
         {"color 0 0 0", "fill { (0 0) (3 0) (0 0) |}", "color 0 0 0",
          "fill { (0 0) (3 0) (0 0) |}", "color 0 0 0", "fill { (9 9) (8 8) }"}},
    };
    for (const PsPathOpsCase& c : cases) {
        ps_path_ops_expect(c);
    }
}

// The current point is a device point: turning or moving the coordinate system between path
// operators leaves it where it is, and the relative operators turn with the new system.
TEST(PostscriptPathOperators, CoordinateChangesClipQueriesAndOperatorObjects) {
    const PsPathOpsCase cases[] = {
        {"newpath 0 0 moveto 100 0 rlineto 90 rotate 100 0 rlineto stroke",
         {"color 0 0 0", "stroke { (0 0) (100 0) (100 100) }"}},
        {"0 0 moveto 2 { 10 0 rlineto currentpoint translate 0.5 1 scale } repeat stroke",
         {"color 0 0 0", "stroke { (0 0) (10 0) (15 0) }"}},
        {"10 10 moveto 2 2 scale currentpoint", {}, "5.0 5.0"},
        {"10 10 moveto 10 0 translate 2 0 rmoveto 1 1 1 1 1 1 rcurveto stroke",
         {"color 0 0 0", "stroke { (10 10) } { (12 10) c(13 11) c(13 11) (13 11) }"}},
        {"0 0 moveto 2 1 scale 0 0 10 0 90 arc 5 0 rlineto stroke",
         {"color 0 0 0", "stroke { (0 0) (20 0) c(20 5.52285) c(11.0457 10) (0 10) (10 10) }"}},
        {"gsave 5 5 moveto grestore 1 1 moveto gsave 3 0 translate currentpoint grestore "
         "currentpoint",
         {},
         "-2.0 1.0 1.0 1.0"},
        // The clip's outline: the page, or the clip set since, kept with the state.
        {"clippath pathbbox", {}, "0.0 0.0 612.0 792.0"},
        {"0 0 100 100 rectclip clippath pathbbox",
         {},
         "0.0 0.0 100.0 100.0"},
        {"gsave 0 0 moveto 10 0 lineto 10 20 lineto clip grestore clippath pathbbox",
         {"clip { (0 0) (10 0) (10 20) }"},
         "0.0 0.0 612.0 792.0"},
        {"2 2 scale 10 10 20 20 rectclip 2 2 scale clippath pathbbox",
         {},
         "5.0 5.0 15.0 15.0"},
        {"<< /PageSize [100 200] >> setpagedevice 50 0 translate clippath pathbbox",
         {},
         "-50.0 0.0 50.0 200.0"},
        {"<< /PageSize [0 200] >> setpagedevice 0 0 10 10 rectclip initclip clippath pathbbox",
         {},
         "0.0 0.0 612.0 792.0"},
        // An operator object runs as itself, whatever its name means now.
        {"/lineto { //lineto } def 0 0 moveto 10 10 lineto stroke",
         {"color 0 0 0", "stroke { (0 0) (10 10) }"}},
        {"/lineto load /lineto { pop pop } def 0 0 moveto 5 5 3 -1 roll exec stroke",
         {"color 0 0 0", "stroke { (0 0) (5 5) }"}},
        // The do-nothing operators take what PostScript gives them.
        {"60 45 {pop} setscreen count", {}, "0"},
        {"1 2 {} 3 4 {} 5 6 {} 7 8 << >> setcolorscreen count", {}, "0"},
        {"<< >> sethalftone << >> execform << >> setpagedevice {} setblackgeneration "
         "{} setundercolorremoval {} settransfer {} {} {} {} setcolortransfer count",
         {},
         "0"},
    };
    for (const PsPathOpsCase& c : cases) {
        ps_path_ops_expect(c);
    }
}

TEST(PostscriptPathOperators, EvenOddWithoutItsSlotsReachesThePlainOnes) {
    const PsPathOpsOutcome outcome =
        ps_path_ops_run("0 0 moveto 1 0 lineto eoclip 0 0 moveto eofill", false);
    EXPECT_EQ(outcome.lines,
              (std::vector<std::string>{"clip { (0 0) (1 0) }", "color 0 0 0", "fill { (0 0) }"}));
}

TEST(PostscriptPathOperators, WithoutCallbacksThePathIsStillCleared) {
    CQB_PostscriptVM_Interpreter context;
    context.CreateRunDictionaries();
    CQB_PostscriptVM_Object_GState* state = context.GStates.Current();
    state->MoveTo(1, 2);
    state->LineTo(3, 4);
    const std::uint32_t serial = state->Path.Serial;
    for (const char* name : {"fill", "eofill", "stroke", "clip", "eoclip"}) {
        state->MoveTo(1, 2);
        EXPECT_TRUE(context.Execute(
            tarnix::postscript::make<CQB_PostscriptVM_Object_Name>(&context, name, true)))
            << name;
        EXPECT_TRUE(state->Path.SubPaths.empty()) << name;
        EXPECT_NE(state->Path.Serial, serial) << name;
    }
    context.Destroy();
    EXPECT_EQ(context.MemoryUsed(), 0u);
}

// A painted path's sub-path kept for the next one stays counted in the run's memory; with no
// room left for it, it is let go instead of ending the run.
TEST(PostscriptPathOperators, TheKeptSubPathCountsAgainstTheMemory) {
    using GState = CQB_PostscriptVM_Object_GState;
    struct Case {
        const char* what;
        std::size_t room;
        bool kept;
    };
    const Case cases[] = {
        {"room to spare", 1 << 20, true},
        {"room for it exactly", GState::kSpareSubPathCost, true},
        {"no room for it", GState::kSpareSubPathCost - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQB_PostscriptVM_Interpreter context;
        context.CreateRunDictionaries();
        GState* state = context.GStates.Current();
        const std::size_t before = context.MemoryUsed();
        context.Limits.memory_bytes = before + c.room;
        ASSERT_TRUE(state->ChargePath(1, 2));
        state->MoveTo(1, 2);
        state->LineTo(3, 4);
        state->ClearPath();
        EXPECT_EQ(context.Status, Status::Ok);
        EXPECT_EQ(state->Path.HasSpare(), c.kept);
        EXPECT_EQ(context.MemoryUsed(), before + (c.kept ? GState::kSpareSubPathCost : 0));
        // The next path takes the kept sub-path; clearing that keeps it again.
        state->MoveTo(5, 6);
        EXPECT_FALSE(state->Path.HasSpare());
        state->ClearPath();
        EXPECT_EQ(state->Path.HasSpare(), c.kept);
        context.Destroy();
        EXPECT_EQ(context.MemoryUsed(), 0u);
    }
}

TEST(PostscriptPathOperators, Failures) {
    struct Case {
        const char* text;
        bool result;
        std::uint32_t status;
        bool incomplete;
        const char* operands;
    };
    const Case cases[] = {
        // Missing operands fail quietly and the run is marked as cut short.
        {"1 moveto", true, Status::Ok, true, ""},
        {"1 lineto", true, Status::Ok, true, ""},
        {"1 2 3 arc", true, Status::Ok, true, ""},
        {"1 l", true, Status::Ok, true, ""},
        {"1 2 3 v", true, Status::Ok, true, ""},
        // Points that are not finite never reach the path.
        {"1 0 div 0 moveto", false, Status::RangeCheck, false, ""},
        {"0 0 moveto 0 1 0 div lineto", false, Status::RangeCheck, false, ""},
        {"1e300 1e300 scale 0 0 moveto 1e300 1 lineto", false, Status::RangeCheck, false, ""},
        {"0 0 1 0 div 0 90 arc", false, Status::RangeCheck, false, ""},
        {"0 0 10 0 1 0 div arc", false, Status::RangeCheck, false, ""},
        {"0 0 moveto 1 0 div 0 1 1 5 arct", false, Status::RangeCheck, false, ""},
        // The drawing-program operators that check their operands.
        {"1 (a) 1 Xa", false, Status::TypeCheck, false, "1"},
        {"g", false, Status::NoObject, false, ""},
        {"(x) Ln", true, Status::Ok, false, ""},
        {"/x Ln", false, Status::TypeCheck, false, ""},
        {"[1 2 3 4 5 6] 1 2 3 4 5 6 7 8 9 10 11 12 XI", true, Status::Ok, false, ""},
        {"[1 2 3 4] 1 2 3 4 5 6 7 8 9 10 11 12 XI", false, Status::RangeCheck, false, ""},
        {"7 1 2 3 4 5 6 7 8 9 10 11 12 XI", false, Status::TypeCheck, false, ""},
        {"1 2 3 4 5 6 7 8 9 Lb LB Np 1 XR 1 D 1 A 1 Ap 1 Ar 1 O 1 R", true, Status::Ok, false, ""},
        // The current point has no user-space place under a matrix without an inverse.
        {"1 1 moveto 0 0 scale currentpoint", false, Status::UndefinedResult, false, ""},
        {"1 1 moveto 0 1 scale 2 2 3 3 1 arct", false, Status::UndefinedResult, false, ""},
        {"0 0 moveto 1 1 lineto 1 0 scale pathbbox", false, Status::UndefinedResult, false, ""},
        {"0 0 (a) 1 rectclip", false, Status::TypeCheck, false, "0 0"},
        // The do-nothing operators check and take their operands.
        {"1 2 3 setscreen", false, Status::TypeCheck, false, "1 2"},
        {"1 {} setscreen", false, Status::NoObject, false, ""},
        {"5 sethalftone", false, Status::TypeCheck, false, ""},
        {"5 execform", false, Status::TypeCheck, false, ""},
        {"5 setblackgeneration", false, Status::TypeCheck, false, ""},
    };
    for (const Case& c : cases) {
        const PsPathOpsOutcome outcome = ps_path_ops_run(c.text);
        EXPECT_EQ(outcome.result, c.result) << c.text;
        EXPECT_EQ(outcome.status, c.status) << c.text;
        EXPECT_EQ(outcome.incomplete, c.incomplete) << c.text;
        EXPECT_EQ(outcome.operands, c.operands) << c.text;
        EXPECT_TRUE(outcome.lines.empty()) << c.text;
    }
    // Nothing was appended by the refused point.
    EXPECT_EQ(ps_path_ops_run("0 0 moveto {1 0 div 0 lineto} stopped pop fill").lines,
              (std::vector<std::string>{"color 0 0 0", "fill { (0 0) }"}));
}

TEST(PostscriptPathOperators, Arcs) {
    const PsPathOpsCase cases[] = {
        {"newpath 20 20 5 0 360 arc fill",
         {"color 0 0 0",
          "fill { (25 20) c(25 22.7614) c(22.7614 25) (20 25) c(17.2386 25) c(15 22.7614) (15 20)"
          " c(15 17.2386) c(17.2386 15) (20 15) c(22.7614 15) c(25 17.2386) (25 20) }"}},
        // Pieces end at the quarter turns: 30° to 90°, 180°, 270° and 300°.
        {"newpath 50 50 10 30 300 arc fill",
         {"color 0 0 0",
          "fill { (58.6603 55) c(56.8739 58.094) c(53.5727 60) (50 60) c(44.4772 60) c(40 55.5228)"
          " (40 50) c(40 44.4772) c(44.4772 40) (50 40) c(51.7554 40) c(53.4798 40.4621)"
          " (55 41.3397) }"}},
        {"newpath 50 50 10 300 30 arcn fill",
         {"color 0 0 0",
          "fill { (55 41.3397) c(53.4798 40.4621) c(51.7554 40) (50 40) c(44.4772 40) c(40 44.4772)"
          " (40 50) c(40 55.5228) c(44.4772 60) (50 60) c(53.5727 60) c(56.8739 58.094)"
          " (58.6603 55) }"}},
        {"0 0 moveto 50 50 10 0 45 arc fill",
         {"color 0 0 0", "fill { (0 0) (60 50) c(60 52.6522) c(58.9464 55.1957) (57.0711 57.0711) }"}},
        {"10 10 moveto 60 10 60 60 20 arcto fill",
         {"color 0 0 0", "fill { (10 10) (40 10) c(51.0457 10) c(60 18.9543) (60 30) }"},
         "40.0 10.0 60.0 30.0"},
        {"0 0 moveto 100 0 0 100 30 arct fill",
         {"color 0 0 0",
          "fill { (0 0) (27.5736 0) c(54.3007 0) c(67.6857 32.3143) (48.7868 51.2132) }"}},
        {"0 0 moveto 50 0 100 0 30 arct fill", {"color 0 0 0", "fill { (0 0) (50 0) }"}},
        {"0 0 moveto 50 0 100 0 30 arcto fill", {"color 0 0 0", "fill { (0 0) (50 0) }"},
         "50.0 0.0 50.0 0.0"},
        {"0 0 moveto 50 0 100 50 0 arcto fill", {"color 0 0 0", "fill { (0 0) (50 0) }"},
         "50.0 0.0 50.0 0.0"},
        // Without a current sub-path only the current point moves.
        {"10 10 moveto newpath 60 10 60 60 20 arct currentpoint fill", {"color 0 0 0", "fill"},
         "60.0 30.0"},
        {"2 1 scale 50 50 10 0 360 arc fill",
         {"color 0 0 0",
          "fill { (120 50) c(120 55.5228) c(111.046 60) (100 60) c(88.9543 60) c(80 55.5228)"
          " (80 50) c(80 44.4772) c(88.9543 40) (100 40) c(111.046 40) c(120 44.4772) (120 50) }"}},
        {"100 100 moveto 100 100 30 0 360 arcn fill",
         {"color 0 0 0", "fill { (100 100) (130 100) }"}},
        {"20 20 5 90 90 arc currentpoint fill", {"color 0 0 0", "fill { (20 25) }"},
         "20.0 25.0"},
    };
    for (const PsPathOpsCase& c : cases) {
        ps_path_ops_expect(c);
    }
}

// The end angle moves by whole turns: 450° makes five quarter cubics, whatever turn it starts on.
TEST(PostscriptPathOperators, ArcRaisedByWholeTurns) {
    struct Case {
        const char* text;
        std::size_t cubics;
    };
    const Case cases[] = {
        {"newpath 50 50 10 -450 0 arc fill", 5},
        {"newpath 50 50 10 0 -450 arcn fill", 5},
        {"newpath 50 50 10 90 0 arc fill", 3},
        {"newpath 50 50 10 0 90 arcn fill", 3},
        {"newpath 50 50 10 0 720 arc fill", 8},
    };
    for (const Case& c : cases) {
        const PsPathOpsOutcome outcome = ps_path_ops_run(c.text);
        ASSERT_EQ(outcome.lines.size(), 2u) << c.text;
        const std::string& fill = outcome.lines[1];
        std::size_t controls = 0;
        for (std::size_t at = fill.find("c("); at != std::string::npos;
             at = fill.find("c(", at + 1)) {
            ++controls;
        }
        EXPECT_EQ(controls, 2 * c.cubics) << c.text;
    }
}

TEST(PostscriptPathOperators, EndlessPathsEndAtTheMemoryBound) {
    const std::size_t bound = tarnix::postscript::RunLimits::kMiB;
    for (const char* text : {"{0 0 moveto 1 0 rlineto} loop", "0 0 moveto {1 0 rlineto} loop",
                             "0 0 moveto 0 0 10 0 3.6e9 arc",
                             "{0 0 moveto 1 0 lineto gsave} loop"}) {
        const PsPathOpsOutcome outcome =
            ps_path_ops_run(std::string("0 0 moveto 1 0 lineto fill ") + text, true, bound);
        EXPECT_FALSE(outcome.result) << text;
        EXPECT_EQ(outcome.status, Status::Limit) << text;
        EXPECT_EQ(outcome.limit, LimitKind::Memory) << text;
        EXPECT_EQ(outcome.lines,
                  (std::vector<std::string>{"color 0 0 0", "fill { (0 0) (1 0) }"}))
            << text;
    }
    // Painted paths give their memory back: many small paths fit a small budget.
    const PsPathOpsOutcome many =
        ps_path_ops_run("1 1 100000 {0 moveto 1 0 rlineto newpath} for", true, bound);
    EXPECT_TRUE(many.result);
    EXPECT_EQ(many.status, Status::Ok);
}

TEST(PostscriptDrawingProgramOperators, PathsColoursAndPainting) {
    const PsPathOpsCase cases[] = {
        {"0.5 g 0 0 m 1 0 l f", {"color 0.5 0.5 0.5", "fill { (0 0) (1 0) }"}},
        {"0.2 g 0.5 G 0 0 m f", {"color 0.2 0.2 0.2", "fill { (0 0) }"}},
        {"0 0 0 1 k 0 0 m f", {"color 0 0 0", "fill { (0 0) }"}},
        {"1 1 1 0 k 0 0 0 0 K 0 0 m B",
         {"color 0 0 0", "fill { (0 0) (0 0) |}", "color 1 1 1", "stroke { (0 0) (0 0) |}"}},
        {"0.1 0.2 0.3 Xa 0.4 0.5 0.6 XA 0 0 m 1 0 L b",
         {"color 0.1 0.2 0.3", "fill { (0 0) (1 0) }", "color 0.4 0.5 0.6",
          "stroke { (0 0) (1 0) }"}},
        {"0 0 m 1 0 l F", {"color 0 0 0", "fill { (0 0) (1 0) (0 0) |}"}},
        {"0 0 m 1 0 l S 0 0 m 1 0 l s",
         {"color 0 0 0", "stroke { (0 0) (1 0) (0 0) |}", "color 0 0 0",
          "stroke { (0 0) (1 0) }"}},
        {"0 0 m 1 0 l N f 0 0 m n f", {"color 0 0 0", "fill", "color 0 0 0", "fill"}},
        {"0 0 m 1 0 l h H f", {"color 0 0 0", "fill { (0 0) (1 0) (0 0) (0 0) |}"}},
        {"2 3 m 4 5 6 7 v 8 9 10 11 V f",
         {"color 0 0 0", "fill { (2 3) c(2 3) c(4 5) (6 7) c(6 7) c(8 9) (10 11) }"}},
        {"2 3 m 4 5 6 7 y 1 1 3 3 Y f",
         {"color 0 0 0", "fill { (2 3) c(4 5) c(6 7) (6 7) c(1 1) c(3 3) (3 3) }"}},
        {"0 0 m 1 2 3 4 5 6 c 1 1 2 2 3 3 C f",
         {"color 0 0 0", "fill { (0 0) c(1 2) c(3 4) (5 6) c(1 1) c(2 2) (3 3) }"}},
        // A copy of an operator keeps its name.
        {"0.3 /g load exec 0 0 m f", {"color 0.3 0.3 0.3", "fill { (0 0) }"}},
    };
    for (const PsPathOpsCase& c : cases) {
        ps_path_ops_expect(c);
    }
}

// An unnamed copy of a colour operator takes its operands and changes nothing.
TEST(PostscriptDrawingProgramOperators, ColourCopiesUnderAnotherName) {
    CQB_PostscriptVM_Interpreter context;
    context.CreateRunDictionaries();
    CQB_PostscriptVM_Object* gray = context.DictStack.Lookup("g");
    ASSERT_NE(gray, nullptr);
    CQB_PostscriptVM_Object* copy = gray->Copy();
    copy->Name = "other";
    context.Execute(tarnix::postscript::make<CQB_PostscriptVM_Object_Real>(&context, 0.5));
    EXPECT_TRUE(copy->Execute(&context));
    CQB_PostscriptVM_Object::Release(copy);
    EXPECT_EQ(context.OperandStack.Count(), 0);
    EXPECT_EQ(context.GStates.Current()->FillColor[0], 0);
}

// Compound members reach FillPath with the index set; the client raises it after each.
TEST(PostscriptDrawingProgramOperators, CompoundPaths) {
    CQB_PostscriptVM_Interpreter context;
    std::vector<int> indices;
    context.UserData = &indices;
    context.FillPath = [](CQB_PostscriptVM_Path* path, void* user) {
        static_cast<std::vector<int>*>(user)->push_back(path->CompoundIndex);
        if (path->CompoundIndex != 0) {
            ++path->CompoundIndex;
        }
    };
    EXPECT_TRUE(ps_run_bytes(context, "*u 0 0 m 1 0 l f 0 0 m 2 0 l F *U 0 0 m f", 1));
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 0}));
}

}  // namespace
