// The content-stream interpreter fed through the buffer tokenizer into the recording table.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/text/color.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_trace.h"
#include "formats/svg/svg_trace.h"
#include "tests/formats/pdf/pdf_test_files.h"
#include "tests/support/decimal_comma_locale.h"

namespace {

using tarnix::pdf::PdfTraceRecorder;
using tarnix::test::PdfBuilder;

std::vector<std::string> pdf_content_run(const std::string& content, double dx = 0, double dy = 0) {
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    EXPECT_TRUE(context.RunContentBuffer(content.data(), content.size(),
                                         CQB_PdfContentOrigin{dx, dy, nullptr}))
        << context.GetFailureText() << " " << context.GetFailureDetail();
    return recorder.lines;
}

std::string cmyk_fill(double c, double m, double y, double k) {
    double r = 0, g = 0, b = 0;
    CmykToRgb(c, m, y, k, r, g, b);
    using qbsvgparser::svg_trace_number;
    return "onFillRgb " + svg_trace_number(r) + " " + svg_trace_number(g) + " " +
           svg_trace_number(b);
}

struct PdfContentCase {
    const char* content;
    double dx, dy;
    std::vector<std::string> expected;
};

TEST(PdfContent, OperatorsBecomeCallbacks) {
    const PdfContentCase cases[] = {
        {"10 20 m 30 40 l 1 2 3 4 5 6 c",
         5,
         5,
         {"onMoveTo 15 25", "onLineTo 35 45", "onCurveTo 6 7 8 9 10 11"}},
        {"0 0 m 1 2 3 4 v", 0, 0, {"onMoveTo 0 0", "onCurveTo 0 0 1 2 3 4"}},
        {"1 2 3 4 y", 0, 0, {"onCurveTo 1 2 3 4 3 4"}},
        {"7 8 m 1 2 3 4 v", 1, 1, {"onMoveTo 8 9", "onCurveTo 8 9 2 3 4 5"}},
        {"1 2 30 40 re", 5, 6, {"onRectangle 6 8 30 40"}},
        {"[3 2] 0 d", 0, 0, {"onDash [3 2]"}},
        {"[] 0 d", 0, 0, {"onDash []"}},
        {"[2.7 1] 3.5 d", 0, 0, {"onDash [2 1]"}},
        {"h S s f F f* B B* b b* n W W*",
         0,
         0,
         {"onClosePath", "onStroke", "onClosePath", "onStroke", "onFill 0", "onFill 0", "onFill 1",
          "onFillStroke 0", "onFillStroke 1", "onClosePath", "onCloseFillStroke 0", "onClosePath",
          "onCloseFillStroke 1", "onEndPath", "onClip 0", "onClip 1"}},
        {"2.5 w 4 M 1 J 2 j 1 0 0 1 10 20 cm 0.5 i /Perceptual ri",
         0,
         0,
         {"onLineWidth 2.5", "onMiterLimit 4", "onLineCap 1", "onLineJoin 2",
          "onConcatMatrix 1 0 0 1 10 20"}},
        {"q Q BX EX",
         0,
         0,
         {"onSaveState", "onRestoreState", "onBeginCompatibility", "onEndCompatibility"}},
        {"1 0 0 RG 0 0 1 rg 0.25 G 0.75 g",
         0,
         0,
         {"onStrokeRgb 1 0 0", "onFillRgb 0 0 1", "onStrokeRgb 0.25 0.25 0.25",
          "onFillRgb 0.75 0.75 0.75"}},
        {"0 0 1 0 k", 0, 0, {cmyk_fill(0, 0, 1, 0)}},
        {"BT 0 0 1 0 k 1 0 0 rg 0 0 0 1 K ET", 0, 0, {"onBeginText", "onEndText"}},
        {"BT 0.5 g ET", 0, 0, {"onBeginText", "onFillRgb 0.5 0.5 0.5", "onEndText"}},
        {"BT <00410042> Tj ET",
         0,
         0,
         {"onBeginText", "onShowText runs=AB kerning= font=- size=1", "onEndText"}},
        // Codes of 0 give a run without units; an empty string gives no run.
        {"BT <0000> Tj () Tj ET",
         0,
         0,
         {"onBeginText", "onShowText runs= kerning= font=- size=1", "onEndText"}},
        {"BT (a\\)b) Tj ET",
         0,
         0,
         {"onBeginText", "onShowText runs=a)b kerning= font=- size=1", "onEndText"}},
        {"BT [(A) -120 (B)] TJ ET",
         0,
         0,
         {"onBeginText", "onShowText runs=A|B kerning=-120 font=- size=1", "onEndText"}},
        {"BT [-50 (A)] TJ ET",
         0,
         0,
         {"onBeginText", "onShowText runs=A kerning= font=- size=1", "onEndText"}},
        {"BT [(A) 10.7 20 (B) <0043> 5 (D)] TJ [] TJ ET",
         0,
         0,
         {"onBeginText", "onShowText runs=A|B|D|C kerning=10 font=- size=1", "onEndText"}},
        // Tj replaces the runs, TJ adds to them.
        {"BT (A) Tj [(B)] TJ (C) Tj ET",
         0,
         0,
         {"onBeginText", "onShowText runs=A kerning= font=- size=1",
          "onShowText runs=A|B kerning= font=- size=1", "onShowText runs=C kerning= font=- size=1",
          "onEndText"}},
        // Text operators outside a text object, and ET without one, do nothing.
        {"(A) Tj [(B)] TJ 1 Tr ET 1 2 Td", 0, 0, {}},
        {"BI /W 2 /H 1 /CS /G /BPC 8 ID \x01\x02 EI 1 2 m", 0, 0, {"onMoveTo 1 2"}},
        {"/Tag BMC /P <</MCID 0>> BDC EMC 3 4 l", 0, 0, {"onLineTo 3 4"}},
        // Operands left by unknown operators never reach a later operator.
        {"1 2 3 foo 4 5 bar 6 l", 0, 0, {}},
        {"9 1 2 m", 0, 0, {"onMoveTo 1 2"}},
        {"9 9 9 9 9 9 9 1 0 0 RG", 0, 0, {"onStrokeRgb 1 0 0"}},
        // Too few operands: the operator is skipped.
        {"1 m 1 2 3 4 5 c 1 2 3 re 0 0 1 k [1] d 2 Tf", 0, 0, {}},
        {"", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(pdf_content_run(c.content, c.dx, c.dy), c.expected);
    }
}

TEST(PdfContent, UnknownOperatorsLeaveNoOperandsBehind) {
    std::string content;
    for (int i = 0; i < 20; ++i) {
        content += "1 2 3 unknownop" + std::to_string(i) + "\n";
    }
    content += "1 2 m";
    CQB_PdfImportContext context;
    static int moves = 0;
    moves = 0;
    context.userData = &context;
    context.callbacks.onMoveTo = [](double x, double y, void* user) {
        auto* self = static_cast<CQB_PdfImportContext*>(user);
        ++moves;
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
        // Only the operator's own operands are on the stack.
        EXPECT_EQ(self->frames.back()->operands.size(), 2u);
    };
    ASSERT_TRUE(context.RunContentBuffer(content.data(), content.size()));
    EXPECT_EQ(moves, 1);
}

TEST(PdfContent, OperandStackIsCapped) {
    std::string content;
    for (int i = 0; i < 25000; ++i) {
        content += "7 ";
    }
    content += "1 2 m";
    CQB_PdfImportContext context;
    context.userData = &context;
    context.callbacks.onMoveTo = [](double x, double y, void* user) {
        auto* self = static_cast<CQB_PdfImportContext*>(user);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
        EXPECT_EQ(self->frames.back()->operands.size(), CQB_PdfImportContext::kMaxOperands);
    };
    ASSERT_TRUE(context.RunContentBuffer(content.data(), content.size()));
}

TEST(PdfContent, OperandsNestAtMost64Deep) {
    struct Nest {
        int depth;
        bool ok;
    };
    for (const Nest n : {Nest{64, true}, Nest{65, false}, Nest{200, false}}) {
        SCOPED_TRACE(n.depth);
        const std::string content =
            std::string(static_cast<std::size_t>(n.depth), '[') +
            std::string(static_cast<std::size_t>(n.depth), ']') + " pop 1 2 m";
        CQB_PdfImportContext context;
        PdfTraceRecorder recorder;
        recorder.Attach(context);
        EXPECT_EQ(context.RunContentBuffer(content.data(), content.size()), n.ok);
        if (n.ok) {
            EXPECT_EQ(recorder.lines, std::vector<std::string>{"onMoveTo 1 2"});
        } else {
            EXPECT_EQ(context.GetFailure(), CQB_PdfImportContext::kFailureNestedTooDeep);
            EXPECT_TRUE(recorder.lines.empty());
        }
    }
    // Dictionaries count as well.
    std::string deep;
    for (int i = 0; i < 70; ++i) {
        deep += "<</A ";
    }
    deep += "1";
    for (int i = 0; i < 70; ++i) {
        deep += ">>";
    }
    CQB_PdfImportContext context;
    EXPECT_FALSE(context.RunContentBuffer(deep.data(), deep.size()));
    EXPECT_EQ(context.GetFailure(), CQB_PdfImportContext::kFailureNestedTooDeep);
}

TEST(PdfContent, WrongOperandTypeEndsTheRunWithAReason) {
    const std::string content = "1 2 m (a) (b) l 3 4 l";
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    EXPECT_FALSE(context.RunContentBuffer(content.data(), content.size()));
    EXPECT_EQ(context.GetFailure(), CQB_PdfImportContext::kFailureContentDamaged);
    EXPECT_EQ(context.GetFailureText(), "the page content is damaged");
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"onMoveTo 1 2"});
}

TEST(PdfContent, HugeIntegersAreClamped) {
    EXPECT_EQ(pdf_content_run("100000000000000000000000.5 J 99999999999999999999 j "
                              "[1000000000000000000000.0 -1000000000000000000000.0] 0 d"),
              (std::vector<std::string>{"onLineCap 2147483647", "onLineJoin 2147483647",
                                        "onDash [2147483647 -2147483648]"}));
}

TEST(PdfContent, ACallbackCanStopThePage) {
    const std::string content = "1 1 m 2 2 l 3 3 l";
    CQB_PdfImportContext context;
    context.userData = &context;
    static int lines = 0;
    lines = 0;
    context.callbacks.onLineTo = [](double, double, void* user) {
        ++lines;
        static_cast<CQB_PdfImportContext*>(user)->stopRequested = true;
    };
    EXPECT_TRUE(context.RunContentBuffer(content.data(), content.size()));
    EXPECT_EQ(lines, 1);
}

TEST(PdfContent, ColoursInsideTextAreKeptInTheTextState) {
    struct Seen {
        bool fill = false, stroke = false;
        CQB_Color fillColor, strokeColor;
    } seen;
    CQB_PdfImportContext context;
    context.userData = &seen;
    context.callbacks.onFillRgb = [](double, double, double, void*) { ADD_FAILURE(); };
    context.callbacks.onShowText = [](CQB_PdfTextState* text, void* user) {
        auto& s = *static_cast<Seen*>(user);
        const CQB_PdfGfxState& g = text->graphics;
        s.fill = g.fillColorSpace != nullptr;
        s.stroke = g.strokeColorSpace != nullptr;
        if (s.fill) {
            s.fillColor = g.fillColorSpace->color;
            EXPECT_EQ(g.fillColorSpace->usage, CQB_PdfColorSpace::kUsageFill);
        }
        if (s.stroke) {
            s.strokeColor = g.strokeColorSpace->color;
            EXPECT_EQ(g.strokeColorSpace->usage, CQB_PdfColorSpace::kUsageStroke);
        }
    };
    const std::string content = "BT 0 0 1 0 k 0 1 0 RG (A) Tj ET";
    ASSERT_TRUE(context.RunContentBuffer(content.data(), content.size()));
    ASSERT_TRUE(seen.fill);
    ASSERT_TRUE(seen.stroke);
    double r = 0, g = 0, b = 0;
    CmykToRgb(0, 0, 1, 0, r, g, b);
    EXPECT_DOUBLE_EQ(seen.fillColor.red, r);
    EXPECT_DOUBLE_EQ(seen.fillColor.green, g);
    EXPECT_DOUBLE_EQ(seen.fillColor.blue, b);
    EXPECT_DOUBLE_EQ(seen.strokeColor.green, 1);
    EXPECT_DOUBLE_EQ(seen.strokeColor.red, 0);
}

TEST(PdfContent, NumbersAreReadInTheCLocale) {
    tarnix::test::TempFolder scratch;
    tarnix::test::SavedLocale saved;
    std::string name;
    {
        TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
        name = tarnix::test::set_decimal_comma_locale(scratch);
    }
    ASSERT_FALSE(name.empty()) << "no decimal-comma locale could be made";
    const auto lines = pdf_content_run("0.5 g 1.25 2.75 m");
    EXPECT_EQ(lines, (std::vector<std::string>{"onFillRgb 0.5 0.5 0.5", "onMoveTo 1.25 2.75"}));
}

// Fonts and forms come from the resources of a document made here.
class PdfContentResources : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = files_.AddPage("");
        files_.AddFont(PdfBuilder::Resources(page_), "F1", "Helvetica");
        files_.AddFont(PdfBuilder::Resources(page_), "F2", "Courier");
        context_.document = &files_.doc;
        context_.resourceStack.PushUnique(page_->GetResources());
        recorder_.Attach(context_);
    }

    std::vector<std::string> pdf_content_run(const std::string& content) {
        recorder_.lines.clear();
        EXPECT_TRUE(context_.RunContentBuffer(content.data(), content.size()))
            << context_.GetFailureText() << " " << context_.GetFailureDetail();
        return recorder_.lines;
    }

    PdfBuilder files_;
    PoDoFo::PdfPage* page_ = nullptr;
    CQB_PdfImportContext context_;
    PdfTraceRecorder recorder_;
};

TEST_F(PdfContentResources, FontsComeFromTfPendingFontsAndThePagesLastFont) {
    struct FontCase {
        const char* content;
        std::vector<std::string> expected;
    };
    const FontCase cases[] = {
        {"BT /F1 9 Tf (A) Tj ET",
         {"onBeginText", "onShowText runs=A kerning= font=Helvetica size=9", "onEndText"}},
        // A Tf outside a text object is taken by the next BT.
        {"/F2 7.5 Tf BT (A) Tj ET",
         {"onBeginText", "onShowText runs=A kerning= font=Courier size=7.5", "onEndText"}},
        // A TJ without a font of its own takes the page's last Tf, its size truncated; a Tj
        // there takes none.
        {"BT /F1 11.7 Tf ET BT [(A)] TJ ET",
         {"onBeginText", "onEndText", "onBeginText",
          "onShowText runs=A kerning= font=Helvetica size=11", "onEndText"}},
        {"BT /F1 11.7 Tf ET BT (A) Tj ET",
         {"onBeginText", "onEndText", "onBeginText",
          "onShowText runs=A kerning= font=- size=1", "onEndText"}},
        // An unknown name keeps the earlier font.
        {"BT /F2 8 Tf /Nope 20 Tf (A) Tj ET",
         {"onBeginText", "onShowText runs=A kerning= font=Courier size=8", "onEndText"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        context_.pendingFonts.clear();
        context_.lastFontObject = nullptr;
        EXPECT_EQ(pdf_content_run(c.content), c.expected);
    }
}

// Every Tf builds a font and every BT clones it: the embedded program is decoded once a page.
TEST_F(PdfContentResources, AFontProgramIsDecodedOnceForThePage) {
    PoDoFo::PdfObject* program = files_.doc.GetObjects().CreateObject();
    program->GetStream()->Set("glyph program");
    PoDoFo::PdfObject* descriptor = files_.doc.GetObjects().CreateObject("FontDescriptor");
    descriptor->GetDictionary().AddKey(PoDoFo::PdfName("FontName"), PoDoFo::PdfName("Serif"));
    descriptor->GetDictionary().AddKey(PoDoFo::PdfName("FontFile2"), program->Reference());
    PoDoFo::PdfObject* font = files_.AddFont(PdfBuilder::Resources(page_), "F3", "Serif");
    font->GetDictionary().AddKey(PoDoFo::PdfName("FontDescriptor"), descriptor->Reference());
    EXPECT_EQ(pdf_content_run("BT /F3 9 Tf (A) Tj ET /F3 8 Tf BT (B) Tj ET"),
              (std::vector<std::string>{
                  "onBeginText", "onShowText runs=A kerning= font=Serif size=9", "onEndText",
                  "onBeginText", "onShowText runs=B kerning= font=Serif size=8", "onEndText"}));
    ASSERT_EQ(context_.fontDescriptors.size(), 1u);
    const CQB_PdfFontDescriptor& kept = *context_.fontDescriptors.begin()->second;
    EXPECT_EQ(kept.fontName, "Serif");
    ASSERT_NE(kept.fontProgram, nullptr);
    EXPECT_EQ(std::string(kept.fontProgram->begin(), kept.fontProgram->end()), "glyph program");
    EXPECT_EQ(context_.fontDescriptorBytes, 13u);
    EXPECT_EQ(context_.pendingFonts.back().first->descriptor->fontProgram, kept.fontProgram);
}

TEST_F(PdfContentResources, AFormKeepsItsOwnSaveAndRestoreAndLeavesTheCallersState) {
    files_.AddForm(PdfBuilder::Resources(page_), "Fm1", "q 1 0 0 1 5 5 cm 0 0 m Q 1 1 l");
    context_.stateStack.Push();
    const CQB_PdfGfxState* before = context_.stateStack.Current();
    const std::size_t depth = context_.stateStack.Depth();
    EXPECT_EQ(pdf_content_run("/Fm1 Do 9 9 m"),
              (std::vector<std::string>{"onSaveState", "onConcatMatrix 1 0 0 1 5 5", "onMoveTo 0 0",
                                        "onRestoreState", "onLineTo 1 1", "onMoveTo 9 9"}));
    EXPECT_EQ(context_.stateStack.Current(), before);
    EXPECT_EQ(context_.stateStack.Depth(), depth);
    EXPECT_EQ(context_.xobjectDepth, 0);
    EXPECT_EQ(context_.formDepth, 0);
}

TEST_F(PdfContentResources, AFormDrawingItselfStops) {
    files_.AddForm(PdfBuilder::Resources(page_), "Me", "1 1 l /Me Do");
    // The form is not entered again while it is being drawn: its content runs once.
    EXPECT_EQ(pdf_content_run("/Me Do"), std::vector<std::string>{"onLineTo 1 1"});
    EXPECT_EQ(context_.xobjectDepth, 0);
    EXPECT_EQ(context_.stateStack.Depth(), 1u);
}

TEST_F(PdfContentResources, MissingOrOtherXObjectsDrawNothing) {
    PoDoFo::PdfObject* ps = files_.doc.GetObjects().CreateObject("XObject");
    ps->GetDictionary().AddKey(PoDoFo::PdfName("Subtype"), PoDoFo::PdfName("PS"));
    ps->GetStream()->Set("1 1 l");
    PdfBuilder::Category(PdfBuilder::Resources(page_), "XObject")
        .AddKey(PoDoFo::PdfName("P"), ps->Reference());
    EXPECT_EQ(pdf_content_run("/Nope Do /P Do 12 Do 2 2 m"),
              std::vector<std::string>{"onMoveTo 2 2"});
}

}  // namespace
