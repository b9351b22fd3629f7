// Whole runs over files held in memory: the header and the prescan, the run loop, document
// sections and their recovery, the bounds of a run, and runs on two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "formats/postscript/comments.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/scanner.h"
#include "tests/formats/postscript/ps_recording_client.h"

namespace {

using tarnix::postscript::LimitKind;
using tarnix::postscript::make;
using Context = CQB_PostscriptVM_Interpreter;
using Status = CQB_PostscriptVM_Status;

constexpr std::string_view kPsRunHeader = "%!PS-Adobe-3.0\n";

struct PsRunCase {
    const char* what;
    std::string text;
    int flags;
    bool result;
    std::uint32_t status;
    // The operand stack after the run, bottom first.
    std::string operands;
    bool incomplete;
};

std::string ps_run_with_header(std::string_view body) {
    return std::string(kPsRunHeader) + std::string(body);
}

std::string ps_run_nested_setups(int depth) {
    std::string text(kPsRunHeader);
    for (int i = 0; i < depth; ++i) {
        text += "%%BeginSetup\n";
    }
    text += "5\n";
    for (int i = 0; i < depth; ++i) {
        text += "%%EndSetup\n";
    }
    return text;
}

// What one run leaves, to compare runs on threads with runs one after the other.
struct PsRunOutcome {
    bool result = false;
    std::uint32_t status = 0;
    std::string operands;
    std::vector<std::string> lines;
    std::size_t live_after_destroy = 1;

    bool operator==(const PsRunOutcome&) const = default;
};

PsRunOutcome ps_run_outcome(const std::string& text) {
    PsRunOutcome outcome;
    Context context;
    PsRecordingClient client;
    client.Attach(context);
    outcome.result = ps_run_bytes(context, text, 0);
    outcome.status = context.Status;
    outcome.operands = ps_describe_operands(context);
    // The state the client reads after the run, reported as the painting operators would.
    CQB_PostscriptVM_Object_GState* state = context.GStates.Current();
    state->MoveTo(1, 2);
    state->LineTo(3, 4);
    context.ReportColor(state->FillColor[0], state->FillColor[1], state->FillColor[2]);
    context.ReportFill(&state->Path, false);
    outcome.lines = client.lines;
    context.Destroy();
    outcome.live_after_destroy = context.LiveObjects();
    return outcome;
}

std::string ps_run_threads_file() {
    std::string text(kPsRunHeader);
    text += "%%BoundingBox: 0 0 100 100\n%%EndComments\n%%BeginProlog\n";
    for (int i = 0; i < 400; ++i) {
        text += "/n" + std::to_string(i) + " " + std::to_string(i) + " [ 1 2.5 (s) ] << /k 1 >>\n";
    }
    text += "]\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n%AI5_BeginPalette\n1 2 3\n%AI5_EndPalette\n";
    text += "7 foo\n%%EOF\n";
    return text;
}

}  // namespace

TEST(PostscriptRun, FilesAndTheirResults) {
    const std::string binary_preview =
        std::string(
            "\xC5\xD0\xD3\xC6\x1E\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00"
            "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xFF",
            30) +
        "%!PS-Adobe-3.0 EPSF-3.0\n3 foo\n";
    const std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const PsRunCase cases[] = {
        {"no header", "1 2 foo\n", 0, false, Status::NoHeader, "", false},
        {"a PDF file", pdf, 0, false, Status::PdfFile, "", false},
        {"no header, prescan skipped", "1 2 foo\n", 1, true, Status::Ok, "1 2 foo", false},
        {"a PDF file, prescan skipped", pdf, 1, true, Status::Ok, "1 0 obj <<D>> endobj", false},
        {"no end comment", ps_run_with_header("3 foo"), 0, true, Status::Ok, "3 foo", false},
        {"end of file mid-way", ps_run_with_header("1\n%%EOF\n]\n"), 0, true, Status::Ok, "1",
         false},
        {"an array", "[ 1 2 ]\n", 1, true, Status::Ok, "[1 2]", false},
        {"an array after the header", ps_run_with_header("[ 1 2 ]\n"), 0, true, Status::Ok, "[1 2]",
         false},
        {"a lone ]", "]\n", 1, false, Status::TypeCheck, "", false},
        {"a lone >", ">\n", 1, false, Status::NoObject, "", false},
        // The prescan only looks: what it meets is the run's to report.
        {"a lone ] after the header", ps_run_with_header("]\n"), 0, false, Status::TypeCheck, "",
         false},
        {"a lone > after the header", ps_run_with_header("1 >\n"), 0, false, Status::NoObject, "1",
         false},
        {"the calculator's numbers", "0.5 1 2", 1, true, Status::Ok, "0.5 1 2", false},
        {"a binary preview before the header", binary_preview, 0, true, Status::Ok, "3 foo", false},
        {"numbers right after the header", ps_run_with_header("10 10"), 0, true, Status::Ok,
         "10 10", false},
        {"numbers before the end of the comments",
         ps_run_with_header("%%Title: x\n1 2\n%%EndComments\n3\n"), 0, true, Status::Ok, "1 2 3",
         false},
        {"a failure in the prolog",
         ps_run_with_header("%%EndComments\n%%BeginProlog\n]\n%%EndProlog\n%%BeginSetup\n1 2\n"
                            "%%EndSetup\n7\n"),
         0, true, Status::TypeCheck, "7", true},
        {"a failure in a page", ps_run_with_header("%%Page: 1 1\n]\n%%PageTrailer\n7\n"), 0, false,
         Status::TypeCheck, "", false},
        {"a raster section", ps_run_with_header("%AI5_BeginRaster\n] foo\n%AI5_EndRaster\n7\n"), 0,
         true, Status::Ok, "7", false},
        {"a non-printing layer",
         ps_run_with_header("%AI5_Begin_NonPrinting\n] foo\n%AI5_End_NonPrinting--\n7\n"), 0, true,
         Status::Ok, "7", false},
        {"a palette", ps_run_with_header("%AI5_BeginPalette\n] foo\n%AI5_EndPalette\n7\n"), 0, true,
         Status::Ok, "7", false},
        {"a trailer", ps_run_with_header("1\n%%Trailer\n]\n"), 0, true, Status::Ok, "1", false},
        {"a section left open", ps_run_with_header("%%BeginSetup\n1 2\n"), 0, true, Status::Ok,
         "1 2", true},
        {"end of file inside a skipped section",
         ps_run_with_header("%AI5_BeginRaster\n1\n%%EOF\n7\n"), 0, true, Status::Ok, "", false},
        {"a binary section", ps_run_with_header("%%BeginBinary: 5\ndata\nab\ncd\n%%EndBinary\n7\n"),
         0, true, Status::Ok, "7", false},
        {"a picture section without its dictionary",
         ps_run_with_header("%%BeginBinary: 5\nimg\nab\ncd\n%%EndBinary\n7\n"), 0, false,
         Status::NoObject, "", false},
        {"a binary section cut short", ps_run_with_header("%%BeginBinary: 50\nimg\nabcde\n"), 0,
         true, Status::Ok, "", true},
        {"64 nested sections", ps_run_nested_setups(64), 0, true, Status::Ok, "5", false},
        {"65 nested sections", ps_run_nested_setups(65), 0, false, Status::Limit, "", false},
    };
    for (const PsRunCase& c : cases) {
        SCOPED_TRACE(c.what);
        Context context;
        PsRecordingClient client;
        client.Attach(context);
        EXPECT_EQ(ps_run_bytes(context, c.text, c.flags), c.result);
        EXPECT_EQ(context.Status, c.status);
        EXPECT_EQ(ps_describe_operands(context), c.operands);
        EXPECT_EQ(context.Incomplete != 0, c.incomplete);
        EXPECT_EQ(context.Running, 0);
        EXPECT_TRUE(client.lines.empty());
        // Whatever ended the run, Destroy gives everything back.
        context.Destroy();
        EXPECT_EQ(context.LiveObjects(), 0u);
        EXPECT_EQ(context.MemoryUsed(), 0u);
    }
}

TEST(PostscriptRun, WithoutAFile) {
    Context context;
    context.OperandStack.Push(make<CQB_PostscriptVM_Object_Int>(&context, 4));
    EXPECT_FALSE(context.Run(nullptr, 0));
    EXPECT_EQ(context.Status, Status::Ok);
    EXPECT_EQ(ps_describe_operands(context), "4");
    EXPECT_EQ(context.DictStack.Count(), 0);
    EXPECT_EQ(context.PrescanResult, nullptr);
    EXPECT_EQ(context.Incomplete, 0);
}

TEST(PostscriptRun, TheCalculatorReadsRealsBottomFirst) {
    Context context;
    ASSERT_TRUE(ps_run_bytes(context, "0.5 1 2", 1));
    ASSERT_EQ(context.OperandStack.Count(), 3);
    const double expected[] = {0.5, 1, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(context.OperandStack.At(i)->GetReal(), expected[i]);
    }
    EXPECT_EQ(context.PrescanResult, nullptr);
}

TEST(PostscriptRun, PrescanFillsTheRecord) {
    struct Case {
        const char* comments;
        std::int32_t box[4];
        double hires[4];
        std::int32_t level;
    };
    const Case cases[] = {
        {"%%BoundingBox: 0 0 612 792\n", {0, 0, 612, 792}, {0, 0, 0, 0}, 0},
        {"%%BoundingBox: (atend)\n", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {"%%BoundingBox: 1.9 -2.7 10 20\n", {1, -2, 10, 20}, {0, 0, 0, 0}, 0},
        {"%%BoundingBox: 1 2 3\n", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {"%%HiResBoundingBox: 0 0 611.5 791.9\n", {0, 0, 0, 0}, {0, 0, 611.5, 791.9}, 0},
        {"%%LanguageLevel: 2\n", {0, 0, 0, 0}, {0, 0, 0, 0}, 2},
        // Comments after the first name are the file's, not the header's.
        {"x\n%%BoundingBox: 0 0 5 5\n", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comments);
        Context context;
        ASSERT_TRUE(ps_run_bytes(context, ps_run_with_header(c.comments), 0));
        ASSERT_NE(context.PrescanResult, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(context.PrescanResult->BoundingBox[i], c.box[i]) << i;
            EXPECT_DOUBLE_EQ(context.PrescanResult->HiResBoundingBox[i], c.hires[i]) << i;
        }
        EXPECT_EQ(context.PrescanResult->LanguageLevel, c.level);
    }
}

TEST(PostscriptRun, LanguageLevelReachesSystemdict) {
    const struct {
        const char* comment;
        std::int32_t level;
    } cases[] = {{"%%LanguageLevel: 2\n", 2}, {"%%LanguageLevel: 4\n", 3}, {"", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        Context context;
        // "//" pushes the value systemdict holds.
        ASSERT_TRUE(ps_run_bytes(
            context,
            ps_run_with_header(std::string(c.comment) + "%%EndComments\n//languagelevel\n"), 0));
        ASSERT_EQ(context.OperandStack.Count(), 1);
        EXPECT_EQ(context.OperandStack.At(0)->GetInt(), c.level);
    }
}

TEST(PostscriptRun, IncompleteNamesTheLine) {
    Context context;
    ASSERT_TRUE(ps_run_bytes(context,
                             ps_run_with_header("%%EndComments\n\n%%BeginProlog\n1\n]\n"
                                                "%%EndProlog\n%%EndSetup\n"),
                             0));
    EXPECT_EQ(context.Incomplete, 1);
    EXPECT_EQ(context.IncompleteLine, 6);
    // A run that reads everything leaves it clear.
    Context whole;
    ASSERT_TRUE(ps_run_bytes(whole, ps_run_with_header("%%BeginSetup\n1\n%%EndSetup\n"), 0));
    EXPECT_EQ(whole.Incomplete, 0);
    EXPECT_EQ(whole.IncompleteLine, 0);
}

TEST(PostscriptRun, IncludedProcsetBecomesADictionary) {
    Context context;
    context.CreateRunDictionaries();
    const std::int64_t before = context.DictStack.Count();
    auto* comment = make<CQB_PostscriptVM_Object_CommentStructured>(&context, "%%IncludeResource:");
    comment->Arguments.push_back(make<CQB_PostscriptVM_Object_Name>(&context, "procset", true));
    comment->Arguments.push_back(make<CQB_PostscriptVM_Object_Name>(&context, "X", true));
    comment->Arguments.push_back(make<CQB_PostscriptVM_Object_Real>(&context, 1.0));
    comment->Arguments.push_back(make<CQB_PostscriptVM_Object_Int>(&context, 0));
    EXPECT_TRUE(context.HandleComment(comment));
    ASSERT_EQ(context.DictStack.Count(), before + 1);
    CQB_PostscriptVM_Object* top = context.DictStack.Top(0);
    EXPECT_EQ(top->Name, "X");
    EXPECT_EQ(top->Count(), 0);
    // Any other resource pushes nothing.
    auto* font = make<CQB_PostscriptVM_Object_CommentStructured>(&context, "%%IncludeResource:");
    font->Arguments.push_back(make<CQB_PostscriptVM_Object_Name>(&context, "font", true));
    font->Arguments.push_back(make<CQB_PostscriptVM_Object_Name>(&context, "Times", true));
    EXPECT_TRUE(context.HandleComment(font));
    EXPECT_EQ(context.DictStack.Count(), before + 1);
}

TEST(PostscriptRun, FileBeyondTheBoundIsNotRead) {
    Context context;
    PsRecordingClient client;
    client.Attach(context);
    context.Limits.input_bytes = 1024;
    std::string text = ps_run_with_header(std::string(2000, ' '));
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(context.Run(file, 0));
    EXPECT_EQ(ftello(file), 0);
    std::fclose(file);
    EXPECT_EQ(context.Status, Status::Limit);
    EXPECT_EQ(context.LimitHit, LimitKind::InputFile);
    EXPECT_TRUE(client.lines.empty());
    EXPECT_EQ(context.PrescanResult, nullptr);
    // Exactly at the bound it runs.
    Context at_bound;
    at_bound.Limits.input_bytes = text.size();
    EXPECT_TRUE(ps_run_bytes(at_bound, text, 0));
}

TEST(PostscriptRun, BoundsHoldThroughThePrescanAndSkips) {
    const struct {
        const char* what;
        std::string text;
        int flags;
        std::uint64_t operations;
        LimitKind kind;
        const char* operands;
    } cases[] = {
        {"the prescan", ps_run_with_header("1 2 3 4 5 6\n"), 0, 3, LimitKind::Operations, ""},
        {"the run", "1 2 3 4 5 6\n", 1, 3, LimitKind::Operations, "1 2 3"},
        {"a skipped section", "%AI5_BeginRaster\n1 2 3 4 5 6\n%AI5_EndRaster\n7\n", 1, 4,
         LimitKind::Operations, ""},
        {"comments", "%%BeginSetup\n%%BeginSetup\n%%BeginSetup\n", 1, 2, LimitKind::Operations, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Context context;
        context.Limits.operations = c.operations;
        EXPECT_FALSE(ps_run_bytes(context, c.text, c.flags));
        EXPECT_EQ(context.Status, Status::Limit);
        EXPECT_EQ(context.LimitHit, c.kind);
        EXPECT_EQ(ps_describe_operands(context), c.operands);
        EXPECT_EQ(context.Incomplete, 0);
    }
    // A stop asked for before the run ends it at once.
    std::atomic<bool> stop{true};
    Context stopped;
    PsRecordingClient client;
    client.Attach(stopped);
    stopped.Limits.stop = &stop;
    EXPECT_FALSE(ps_run_bytes(stopped, ps_run_with_header("1 2\n"), 0));
    EXPECT_EQ(stopped.LimitHit, LimitKind::Stopped);
    EXPECT_TRUE(client.lines.empty());
}

TEST(PostscriptRun, EndsWithTheStatesReleased) {
    Context context;
    context.GStates.Create();
    ASSERT_TRUE(context.GStates.Push());
    ASSERT_TRUE(ps_run_bytes(context, ps_run_with_header("1\n"), 0));
    EXPECT_EQ(context.GStates.Count(), 0);
    EXPECT_EQ(context.DictStack.Count(), 0);
    EXPECT_EQ(context.Resources.Count(), 0u);
    EXPECT_EQ(context.Scanner, nullptr);
    // The base state stays for the client.
    EXPECT_NE(context.GStates.Current(), nullptr);
    context.Destroy();
    EXPECT_EQ(context.LiveObjects(), 0u);
    EXPECT_EQ(context.MemoryUsed(), 0u);
}

TEST(PostscriptRun, LineNumbersCountBlankLines) {
    const std::string text = "\n\n%!PS-Adobe-3.0\r\n\r\n\n1\r2\n";
    std::string copy = text;
    std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
    ASSERT_NE(file, nullptr);
    {
        Context context;
        CQB_PostscriptVM_Scanner scanner(&context, file);
        ASSERT_TRUE(scanner.FindHeader());
        EXPECT_EQ(scanner.LineCount, 3);
        CQB_PostscriptVM_Object* one = scanner.Next();
        EXPECT_EQ(scanner.LineCount, 6);
        CQB_PostscriptVM_Object::Release(one);
        CQB_PostscriptVM_Object* two = scanner.Next();
        EXPECT_EQ(scanner.LineCount, 7);
        EXPECT_EQ(two->GetInt(), 2);
        CQB_PostscriptVM_Object::Release(two);
    }
    std::fclose(file);
}

TEST(PostscriptRun, CallbacksClampColoursAndKeepTheFillRule) {
    Context context;
    PsRecordingClient client;
    client.Attach(context);
    CQB_PostscriptVM_Object_GState* state = context.GStates.Current();
    state->FillColor[0] = 2;
    state->FillColor[1] = -1;
    state->FillColor[2] = std::numeric_limits<double>::quiet_NaN();
    context.ReportColor(state->FillColor[0], state->FillColor[1], state->FillColor[2]);
    // The state keeps what the file set.
    EXPECT_EQ(state->FillColor[0], 2);
    state->MoveTo(0, 0);
    state->LineTo(1, 0);
    context.ReportFill(&state->Path, false);
    context.ReportFill(&state->Path, true);
    context.ReportClip(&state->Path, false);
    context.ReportClip(&state->Path, true);
    context.ReportStroke(&state->Path);
    const std::vector<std::string> expected = {
        "color 1 0 0",          "fill { (0 0) (1 0) }",   "eofill { (0 0) (1 0) }",
        "clip { (0 0) (1 0) }", "eoclip { (0 0) (1 0) }", "stroke { (0 0) (1 0) }"};
    EXPECT_EQ(client.lines, expected);
    // Without the even-odd slots those paths reach FillPath and ClipPath.
    Context plain;
    PsRecordingClient plain_client;
    plain_client.Attach(plain, false);
    CQB_PostscriptVM_Path path;
    plain.ReportFill(&path, true);
    plain.ReportClip(&path, true);
    EXPECT_EQ(plain_client.lines, (std::vector<std::string>{"fill", "clip"}));
    // With no callbacks nothing is called.
    Context silent;
    silent.ReportColor(0, 0, 0);
    silent.ReportFill(&path, true);
    silent.ReportClip(&path, false);
    silent.ReportStroke(&path);
}

TEST(PostscriptContexts, RunsOnTwoThreadsAsOneAfterTheOther) {
    const std::string text = ps_run_threads_file();
    const PsRunOutcome alone = ps_run_outcome(text);
    EXPECT_TRUE(alone.result);
    EXPECT_EQ(alone.status, Status::TypeCheck);
    EXPECT_EQ(alone.operands, "7 foo");
    EXPECT_EQ(alone.lines, (std::vector<std::string>{"color 0 0 0", "fill { (1 2) (3 4) }"}));
    EXPECT_EQ(alone.live_after_destroy, 0u);
    PsRunOutcome outcomes[2];
    std::thread first([&] { outcomes[0] = ps_run_outcome(text); });
    std::thread second([&] { outcomes[1] = ps_run_outcome(text); });
    first.join();
    second.join();
    EXPECT_EQ(outcomes[0], alone);
    EXPECT_EQ(outcomes[1], alone);
}
