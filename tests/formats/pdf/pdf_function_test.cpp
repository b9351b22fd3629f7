// PDF functions read from dictionaries written in PDF syntax, and the calculator language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/pdf/pdf_calculator.h"
#include "formats/pdf/pdf_function.h"
#include "tests/formats/pdf/pdf_test_objects.h"

namespace {

using tarnix::pdf::PdfCalculator;
using tarnix::test::PdfObjectBuilder;

std::vector<double> evaluate(const CQB_PDFParser_Function& f, double x) {
    std::vector<double> out{42};
    f.Evaluate(&x, out);
    return out;
}

void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-9) << "output " << i;
    }
}

const char* const kExp = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

TEST(PdfFunction, ExponentialAndStitchingEvaluate) {
    PdfObjectBuilder pdf;
    const std::string identity = pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>");
    const std::string plus_ten =
        pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [10] /C1 [11] /N 1 >>");
    const std::string stitch = "<< /FunctionType 3 /Domain [0 1] /Functions [" + identity + " " +
                               plus_ten + "] /Bounds [0.5] /Encode [0 1 0 1] >>";
    struct Case {
        std::string dictionary;
        double x;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {kExp, 0.25, {0.75, 0, 0.25}},
        {kExp, 2, {0, 0, 1}},
        {kExp, -1, {1, 0, 0}},
        {"<< /FunctionType 2 /Domain [0 1] /Range [0 0.5 0 1 0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>",
         0, {0.5, 0, 0}},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2 >>", 0.5, {0.25}},
        // Missing C0 and C1 are [0] and [1]; a shorter C1 sets the output count.
        {"<< /FunctionType 2 /Domain [0 1] /N 1 >>", 0.25, {0.25}},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1] /N 1 >>", 0.5, {0.5, 0.5}},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [1 2 3] /N 1 >>", 1, {1}},
        // A negative base under a fractional exponent gives no number: 0 stands for it.
        {"<< /FunctionType 2 /Domain [-1 1] /C0 [0] /C1 [1] /N 0.5 >>", -1, {0}},
        // Sub-function 0 at 0.5 / sub-function 1 at 0.
        {stitch, 0.25, {0.5}},
        {stitch, 0.5, {10}},
        {stitch, 1, {11}},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [" + identity +
             "] /Bounds [] /Encode [1 0] /Range [0 0.6] >>",
         0.25, {0.6}},
        // Sampled functions are recognised and give no outputs.
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 >>", 0.5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary + " at " + std::to_string(c.x));
        const std::string ref = pdf.Add(c.dictionary);
        auto f = CQB_PDFParser_Function::Create(pdf.Get(ref), pdf.Objects(), nullptr);
        ASSERT_NE(f, nullptr);
        expect_near(evaluate(*f, c.x), c.expected);
    }
}

TEST(PdfFunction, MalformedFunctionsDoNotLoad) {
    PdfObjectBuilder pdf;
    const std::string identity = pdf.Add("<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    std::string c33 = "[";
    for (int i = 0; i < 33; ++i) {
        c33 += "0 ";
    }
    c33 += "]";
    std::string domain17 = "[";
    for (int i = 0; i < 17; ++i) {
        domain17 += "0 1 ";
    }
    domain17 += "]";
    // A stitching function that lists itself, directly and through another.
    PoDoFo::PdfObject* self = pdf.doc.GetObjects().CreateObject(PdfObjectBuilder::Parse(
        "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>"));
    PoDoFo::PdfArray own;
    own.push_back(self->Reference());
    self->GetDictionary().AddKey(PoDoFo::PdfName("Functions"), own);
    const std::string self_ref = std::to_string(self->Reference().ObjectNumber()) + " 0 R";
    PoDoFo::PdfObject* a = pdf.doc.GetObjects().CreateObject(PdfObjectBuilder::Parse(
        "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>"));
    PoDoFo::PdfObject* b = pdf.doc.GetObjects().CreateObject(PdfObjectBuilder::Parse(
        "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>"));
    PoDoFo::PdfArray to_b, to_a;
    to_b.push_back(b->Reference());
    to_a.push_back(a->Reference());
    a->GetDictionary().AddKey(PoDoFo::PdfName("Functions"), to_b);
    b->GetDictionary().AddKey(PoDoFo::PdfName("Functions"), to_a);
    const std::string a_ref = std::to_string(a->Reference().ObjectNumber()) + " 0 R";

    const std::string two = "[" + identity + " " + identity + "]";
    const std::string cases[] = {
        "<< /FunctionType 3 /Domain [0 1] /Functions " + two + " /Bounds [0.2 0.5] /Encode [0 1 0 1] >>",
        "<< /FunctionType 3 /Domain [0 1] /Functions " + two + " /Bounds [0.5] /Encode [0 1 0] >>",
        "<< /FunctionType 3 /Domain [0 1] /Functions " + two + " /Encode [0 1 0 1] >>",
        "<< /FunctionType 3 /Domain [0 1] /Functions " + two + " /Bounds [0.5] >>",
        "<< /FunctionType 3 /Domain [0 1] /Functions [] /Bounds [] /Encode [] >>",
        "<< /FunctionType 3 /Domain [0 1] /Functions [" + identity +
            " null] /Bounds [0.5] /Encode [0 1 0 1] >>",
        "<< /FunctionType 3 /Domain [0 1] /Functions [" + identity +
            " 999 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>",
        "<< /FunctionType 3 /Domain [0 1] /Functions [" + identity +
            " << /FunctionType 7 /Domain [0 1] >>] /Bounds [0.5] /Encode [0 1 0 1] >>",
        "<< /FunctionType 2 /Domain [0 1] /C0 " + c33 + " /N 1 >>",
        "<< /FunctionType 2 /Domain [0 1] /C1 " + c33 + " /N 1 >>",
        "<< /FunctionType 2 /Domain " + domain17 + " /N 1 >>",
        "<< /FunctionType 2 /Domain [0 1] /Range " + domain17 + " /N 1 >>",
        "<< /FunctionType 2 /Domain [0 1] /C0 [0 /x] /N 1 >>",
        "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] >>",
        "<< /FunctionType 2 /C0 [0] /C1 [1] /N 1 >>",
        "<< /FunctionType 5 /Domain [0 1] >>",
        "<< /Domain [0 1] /N 1 >>",
        "[0 1]",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        const std::string ref = pdf.Add(c);
        EXPECT_EQ(CQB_PDFParser_Function::Create(pdf.Get(ref), pdf.Objects(), nullptr), nullptr);
    }
    EXPECT_EQ(CQB_PDFParser_Function::Create(pdf.Get(self_ref), pdf.Objects(), nullptr), nullptr);
    EXPECT_EQ(CQB_PDFParser_Function::Create(pdf.Get(a_ref), pdf.Objects(), nullptr), nullptr);
    EXPECT_EQ(CQB_PDFParser_Function::Create(nullptr, pdf.Objects(), nullptr), nullptr);
}

// Stitching functions nest at most 8 deep, and one tree loads at most 4096 functions, so a
// function shared many times over does not multiply without end.
TEST(PdfFunction, NestingAndTreeSizeAreBounded) {
    PdfObjectBuilder pdf;
    auto chain = [&pdf](int depth) {
        std::string ref = pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>");
        for (int i = 1; i < depth; ++i) {
            ref = pdf.Add("<< /FunctionType 3 /Domain [0 1] /Functions [" + ref +
                          "] /Bounds [] /Encode [0 1] >>");
        }
        return ref;
    };
    const std::string eight = chain(8);
    auto f = CQB_PDFParser_Function::Create(pdf.Get(eight), pdf.Objects(), nullptr);
    ASSERT_NE(f, nullptr);
    expect_near(evaluate(*f, 0.3), {0.3});
    EXPECT_EQ(CQB_PDFParser_Function::Create(pdf.Get(chain(9)), pdf.Objects(), nullptr), nullptr);

    // 20 x 20 x 20 leaves through three levels of one shared function each.
    std::string ref = pdf.Add("<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    for (int level = 0; level < 3; ++level) {
        std::string list, bounds, encode;
        for (int i = 0; i < 20; ++i) {
            list += ref + " ";
            if (i > 0) {
                bounds += std::to_string(i / 20.0) + " ";
            }
            encode += "0 1 ";
        }
        ref = pdf.Add("<< /FunctionType 3 /Domain [0 1] /Functions [" + list + "] /Bounds [" +
                      bounds + "] /Encode [" + encode + "] >>");
        if (level == 1) {
            EXPECT_NE(CQB_PDFParser_Function::Create(pdf.Get(ref), pdf.Objects(), nullptr),
                      nullptr);
        }
    }
    EXPECT_EQ(CQB_PDFParser_Function::Create(pdf.Get(ref), pdf.Objects(), nullptr), nullptr);
}

TEST(PdfFunction, CalculatorFunctionsRunOnTheirInput) {
    PdfObjectBuilder pdf;
    const std::string ref = pdf.AddStream(
        "<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1] >>", "{ dup 0.5 mul exch }");
    auto f = CQB_PDFParser_Function::Create(pdf.Get(ref), pdf.Objects(), nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetType(), 4);
    expect_near(evaluate(*f, 1), {0.5, 1});
    expect_near(evaluate(*f, 0.5), {0.25, 0.5});
    expect_near(evaluate(*f, 7), {0.5, 1});

    const std::string looping = pdf.AddStream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>",
                                              "{ 1 { dup } repeat }");
    EXPECT_EQ(CQB_PDFParser_Function::Create(pdf.Get(looping), pdf.Objects(), nullptr), nullptr);
    const std::string no_stream = pdf.Add("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>");
    EXPECT_EQ(CQB_PDFParser_Function::Create(pdf.Get(no_stream), pdf.Objects(), nullptr), nullptr);

    // A program that fails at run time gives no outputs.
    const std::string failing = pdf.AddStream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>",
                                              "{ 0 div }");
    auto g = CQB_PDFParser_Function::Create(pdf.Get(failing), pdf.Objects(), nullptr);
    ASSERT_NE(g, nullptr);
    expect_near(evaluate(*g, 1), {});

    CQB_PDFParser_FunctionPostscript run(nullptr);
    const std::string text = "{dup 0.5 mul exch}";
    ASSERT_TRUE(run.RunProgram(pdf.Get(ref), pdf.Objects(), text.data(), text.size()));
    expect_near(run.outputs, {0.5, 1});
    EXPECT_FALSE(run.RunProgram(nullptr, nullptr, nullptr, 0));
}

struct CalcCase {
    const char* program;
    std::vector<double> inputs;
    bool ok;
    std::vector<double> expected;
};

TEST(PdfCalculator, ProgramsGiveTheStackFromTheBottom) {
    const CalcCase cases[] = {
        {"{dup 0.5 mul exch}", {1}, true, {0.5, 1}},
        {"{}", {0.3}, true, {0.3}},
        {"dup add", {2}, true, {4}},
        {"{ 3 4 sub 7 2 div 7 2 idiv 7 2 mod -7 2 mod 2 neg }", {}, true, {-1, 3.5, 3, 1, -1, -2}},
        {"{ -2.5 abs 2.5 ceiling 2.5 floor 2.5 round -2.5 round 2.7 truncate 2.7 cvi 3 cvr }", {},
         true, {2.5, 3, 2, 3, -2, 2, 2, 3}},
        {"{ 16 sqrt 100 log 1 ln 2 10 exp 0 1 atan 1 0 atan 90 sin 0 cos }", {}, true,
         {4, 2, 0, 1024, 0, 90, 1, 1}},
        {"{ 0 -1 atan }", {}, true, {180}},
        {"{ 1 1 bitshift 8 -2 bitshift 12 10 and 12 10 or 12 10 xor 0 not }", {}, true,
         {2, 2, 8, 14, 6, -1}},
        {"{ 1 2 lt {10} if 2 1 lt {20} if }", {}, true, {10}},
        {"{ 0.5 gt {1} {2} ifelse }", {0.7}, true, {1}},
        {"{ 0.5 gt {1} {2} ifelse }", {0.2}, true, {2}},
        {"{ dup 0.5 le { 0.5 le {1} {2} ifelse } { pop 3 } ifelse }", {0.4}, true, {1}},
        {"{ dup 0.5 le { 0.5 le {1} {2} ifelse } { pop 3 } ifelse }", {0.6}, true, {3}},
        {"{ true false and true false or xor {1} if true not {2} if }", {}, true, {1}},
        {"{ 1 1.0 eq {5} if 1 2 ne {6} if true true eq {7} if 1 true eq {8} if }", {}, true,
         {5, 6, 7}},
        {"{ 1 2 3 3 1 roll }", {}, true, {3, 1, 2}},
        {"{ 1 2 3 3 -1 roll }", {}, true, {2, 3, 1}},
        {"{ 1 2 3 2 copy 0 index 4 index }", {}, true, {1, 2, 3, 2, 3, 3, 2}},
        {"{ 1 2 exch pop }", {}, true, {2}},
        {"{ 2147483647 1 add }", {}, true, {2147483648.0}},
        {"% a comment\n{ 1 % another\n 2 }", {}, true, {1, 2}},
        // Failures: no outputs.
        {"{1 {dup} repeat}", {}, false, {}},
        {"{ 1 0 div }", {}, false, {}},
        {"{ 1 0 idiv }", {}, false, {}},
        {"{ 1.5 2 idiv }", {}, false, {}},
        {"{ -1 sqrt }", {}, false, {}},
        {"{ 0 ln }", {}, false, {}},
        {"{ 0 0 atan }", {}, false, {}},
        {"{ pop }", {}, false, {}},
        {"{ 1 add }", {}, false, {}},
        {"{ true 1 add }", {}, false, {}},
        {"{ 1 {2} if }", {}, false, {}},
        {"{ true }", {}, false, {}},
        {"{ 1 2 5 copy }", {}, false, {}},
        {"{ 1 2 5 index }", {}, false, {}},
        {"{ 1 2 5 1 roll }", {}, false, {}},
        {"{ 1e300 1e300 mul }", {}, false, {}},
        {"{ 1e10 cvi }", {}, false, {}},
        {"{ 1 2", {}, false, {}},
        {"{ 1 } 2", {}, false, {}},
        {"1 }", {}, false, {}},
        {"{ {1} }", {}, false, {}},
        {"{ {1} {2} {3} ifelse }", {}, false, {}},
        {"{ true {1} ifelse }", {}, false, {}},
        {"{ true {1} 2 if }", {}, false, {}},
        {"{ if }", {}, false, {}},
        {"{ (text) }", {}, false, {}},
        {"{ /name }", {}, false, {}},
        {"{ [1] }", {}, false, {}},
        {"{ 16#FF }", {}, false, {}},
        {"{ exec }", {}, false, {}},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.program);
        PdfCalculator calc;
        std::vector<double> out{99};
        const bool ok = calc.Parse(c.program) && calc.Run(c.inputs, out);
        EXPECT_EQ(ok, c.ok) << calc.Error();
        if (!ok) {
            EXPECT_FALSE(calc.Error().empty());
            continue;
        }
        expect_near(out, c.expected);
    }
}

TEST(PdfCalculator, LimitsStopAProgram) {
    PdfCalculator calc;
    ASSERT_FALSE(calc.Parse("{1 {dup} repeat}"));
    EXPECT_NE(calc.Error().find("repeat"), std::string::npos);

    std::string dups = "{ 1";
    for (int i = 0; i < 200; ++i) {
        dups += " dup";
    }
    dups += " }";
    ASSERT_TRUE(calc.Parse(dups));
    std::vector<double> out{1};
    EXPECT_FALSE(calc.Run({}, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(calc.Error(), "stack overflow");

    // 99 dups of one value fill the stack exactly.
    std::string fill = "{ 1";
    for (int i = 0; i < 99; ++i) {
        fill += " dup";
    }
    fill += " }";
    ASSERT_TRUE(calc.Parse(fill));
    ASSERT_TRUE(calc.Run({}, out));
    EXPECT_EQ(out.size(), PdfCalculator::kMaxStack);
    std::string copies = "{";
    for (int i = 0; i < 60; ++i) {
        copies += " 1";
    }
    ASSERT_TRUE(calc.Parse(copies + " 50 copy }"));
    EXPECT_FALSE(calc.Run({}, out));
    EXPECT_EQ(calc.Error(), "stack overflow");

    // More steps than a run may take.
    std::string steps = "{";
    for (int i = 0; i < 60000; ++i) {
        steps += " 1 pop";
    }
    steps += " }";
    EXPECT_FALSE(calc.Parse(steps));

    std::string nested = "{ true ";
    for (int i = 0; i < 40; ++i) {
        nested += "{ true ";
    }
    for (int i = 0; i < 40; ++i) {
        nested += "} if ";
    }
    nested += "}";
    EXPECT_FALSE(calc.Parse(nested));
    EXPECT_FALSE(calc.Parse(std::string(PdfCalculator::kMaxProgramBytes + 1, ' ')));
    PdfCalculator unparsed;
    EXPECT_FALSE(unparsed.Run({1}, out));
}

}  // namespace
