// Resource lookups through forms, form XObjects and tiling patterns, run over small documents
// made in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_trace.h"
#include "tests/formats/pdf/pdf_test_objects.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::pdf::PdfTraceRecorder;
using tarnix::test::PdfObjectBuilder;

std::string form(PdfObjectBuilder& objects, const std::string& content,
                 const std::string& more = "") {
    return objects.AddStream("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] " + more + " >>",
                             content);
}

std::string pattern(PdfObjectBuilder& objects, const std::string& steps, const std::string& cell,
                    const std::string& more = "") {
    return objects.AddStream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] " +
                                 steps + " /Resources << >> " + more + " >>",
                             cell);
}

struct PdfFormOutcome {
    std::vector<std::string> lines;
    bool ok;
};

PdfFormOutcome pdf_form_run(PdfObjectBuilder& objects, const std::string& resources,
                            const std::string& content,
                            const std::array<double, 4>* box = nullptr) {
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    if (box != nullptr) {
        recorder.paintPatterns = true;
        recorder.patternBox = *box;
    }
    context.document = &objects.doc;
    context.resourceStack.PushUnique(objects.Get(resources));
    PdfFormOutcome result;
    result.ok = context.RunContentBuffer(content.data(), content.size());
    result.lines = recorder.lines;
    EXPECT_TRUE(context.drawChain.empty());
    EXPECT_EQ(context.stateStack.Depth(), 1u);
    context.document = nullptr;
    return result;
}

TEST(PdfForm, FormsDrawInTheirPlaceAndStopWhereTheyRecurse) {
    PdfObjectBuilder objects;
    std::string chain;
    for (int i = 39; i >= 0; --i) {
        chain = " /F" + std::to_string(i) + " " +
                form(objects, std::to_string(i) + " 0 m /F" + std::to_string(i + 1) + " Do") +
                chain;
    }
    const std::string courier = objects.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    const std::string helvetica =
        objects.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const std::string half = objects.Add("<< /ca 0.5 >>");
    const std::string resources = objects.Add(
        "<< /Font << /F1 " + helvetica + " >> /ExtGState << /Half " + half + " >> /XObject << " +
        chain + " /Me " + form(objects, "1 1 l /Me Do") +
        " /A " + form(objects, "1 1 l /B Do") + " /B " + form(objects, "2 2 l /A Do") +
        " /Ps " + objects.AddStream("<< /Type /XObject /Subtype /PS >>", "0 0 moveto") +
        " /Scaled " + form(objects, "0 0 m 1 0 l S", "/Matrix [2 0 0 2 10 10]") +
        " /Moved " + form(objects, "1 0 0 1 5 0 cm 0 0 m", "/Matrix [2 0 0 2 10 10]") +
        " /Turned " + form(objects, "0 0 2 1 re", "/Matrix [0 1 -1 0 0 0]") +
        " /Nested " + form(objects, "/Scaled Do", "/Matrix [1 0 0 1 100 0]") +
        " /Courier " + form(objects, "BT /F1 10 Tf (b) Tj ET",
                            "/Resources << /Font << /F1 " + courier + " >> >>") +
        " /Extra " + form(objects, "Q Q 3 3 m") +
        " /Twice " + form(objects, "BT /F1 9 Tf (c) Tj ET /G gs BT /F1 9 Tf (d) Tj ET /G gs",
                          "/Resources << /Font << /F1 " + courier + " >> /ExtGState << /G " +
                              half + " >> >>") +
        " /NoBox " + objects.AddStream("<< /Subtype /Form >>", "4 4 m") +
        " >> >>");
    std::vector<std::string> forty;
    for (int i = 0; i < 32; ++i) {
        forty.push_back("onMoveTo " + std::to_string(i) + " 0");
    }
    struct Case {
        const char* content;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"/Me Do", {"onLineTo 1 1"}},
        {"/A Do", {"onLineTo 1 1", "onLineTo 2 2"}},
        {"/B Do /A Do", {"onLineTo 2 2", "onLineTo 1 1", "onLineTo 1 1", "onLineTo 2 2"}},
        {"/F0 Do", forty},
        {"/Ps Do 1 1 m", {"onMoveTo 1 1"}},
        {"/NoBox Do /Missing Do 5 5 m", {"onMoveTo 5 5"}},
        {"/Scaled Do", {"onMoveTo 10 10", "onLineTo 12 10", "onStroke"}},
        {"/Nested Do", {"onMoveTo 110 10", "onLineTo 112 10", "onStroke"}},
        // cm inside a placed form reaches the client so that its points land as on the page.
        {"/Moved Do", {"onConcatMatrix 1 0 0 1 10 0", "onMoveTo 10 10"}},
        {"/Turned Do", {"onMoveTo 0 0", "onLineTo 0 2", "onLineTo -1 2", "onLineTo -1 0",
                        "onClosePath"}},
        // The form's font while it runs, the page's after it.
        {"/Courier Do BT /F1 10 Tf (a) Tj ET",
         {"onBeginText", "onShowText runs=b kerning= font=Courier size=10", "onEndText",
          "onBeginText", "onShowText runs=a kerning= font=Helvetica size=10", "onEndText"}},
        // Finding a name in the form's own dictionaries leaves them in place for the next.
        {"/Twice Do /G gs BT /F1 9 Tf (e) Tj ET",
         {"onBeginText", "onShowText runs=c kerning= font=Courier size=9", "onEndText",
          "onFillOpacity 0.5", "onBeginText", "onShowText runs=d kerning= font=Courier size=9",
          "onEndText", "onFillOpacity 0.5", "onBeginText",
          "onShowText runs=e kerning= font=Helvetica size=9", "onEndText"}},
        // Extra Qs in a form never reach the page's state, nor the client.
        {"/Half gs /Extra Do q Q",
         {"onFillOpacity 0.5", "onMoveTo 3 3", "onSaveState", "onRestoreState"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const PdfFormOutcome r = pdf_form_run(objects, resources, c.content);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.lines, c.expected);
    }
    // The page's state after a form with extra Qs.
    CQB_PdfImportContext context;
    context.document = &objects.doc;
    context.resourceStack.PushUnique(objects.Get(resources));
    const std::string content = "/Half gs /Extra Do";
    ASSERT_TRUE(context.RunContentBuffer(content.data(), content.size()));
    EXPECT_EQ(context.stateStack.Current()->fillOpacity, 0.5);
    EXPECT_TRUE(context.resourceStack.fonts.empty());
    context.document = nullptr;
}

// Colour spaces and patterns named in a form's direct resources: a lone ColorSpace entry is
// loaded ahead and found; other names of them are not on the resource stack.
TEST(PdfForm, DirectColourSpacesAreFoundOnlyWhenAlone) {
    PdfObjectBuilder objects;
    const std::string indexed = "[/Indexed /DeviceRGB 1 <FF000000FF00>]";
    const std::string p0 = pattern(objects, "/XStep 10 /YStep 10", "0 0 m");
    const std::string resources = objects.Add(
        "<< /Pattern << /P1 " + p0 + " >> /XObject << "
        "/One " + form(objects, "/CS0 cs 1 sc", "/Resources << /ColorSpace << /CS0 " + indexed +
                                                    " >> >>") +
        " /Two " + form(objects, "/CS0 cs 1 sc",
                        "/Resources << /ColorSpace << /CS0 " + indexed + " /CS1 /DeviceGray >> >>") +
        " /Own " + form(objects, "/Pattern cs /P0 scn",
                        "/Resources << /Pattern << /P0 " + p0 + " >> >>") +
        " /Page " + form(objects, "/Pattern cs /P1 scn", "/Resources << /Pattern << /P0 " + p0 +
                                                             " >> >>") +
        " /Lone " + form(objects, "/Sp cs /P1 scn",
                         "/Resources << /ColorSpace << /Sp /Pattern >> >>") +
        " >> >>");
    struct Case {
        const char* content;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"/One Do", {"onFillRgb 0 1 0"}},
        {"/Two Do", {"onFillRgb 0 0 0"}},
        {"/Own Do", {}},
        {"/Page Do", {"onPatternFill 10 10"}},
        {"/Lone Do", {"onPatternFill 10 10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const PdfFormOutcome r = pdf_form_run(objects, resources, c.content);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.lines, c.expected);
    }
}

TEST(PdfForm, TilingPatternsPaintTheirCellsOverTheBox) {
    PdfObjectBuilder objects;
    const std::string dot = form(objects, "0 0 m");
    const std::string resources = objects.Add(
        "<< /Pattern << "
        "/Ten " + pattern(objects, "/XStep 10 /YStep 10", "0 0 m") +
        " /Zero " + pattern(objects, "/XStep 0 /YStep 10", "0 0 m") +
        " /Back " + pattern(objects, "/XStep 10 /YStep -1", "0 0 m") +
        " /Tiny " + pattern(objects, "/XStep 0.001 /YStep 0.001", "0 0 m") +
        " /Double " + pattern(objects, "/XStep 10 /YStep 10", "0 0 m", "/Matrix [2 0 0 2 0 0]") +
        " /Flat " + pattern(objects, "/XStep 10 /YStep 10", "0 0 m", "/Matrix [0 0 0 0 0 0]") +
        " /OwnForm " +
        objects.AddStream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                          "/XStep 100 /YStep 100 /Resources " +
                              objects.Add("<< /XObject << /Dot " + dot + " >> >>") + " >>",
                          "/Dot Do") +
        " /Self " + pattern(objects, "/XStep 100 /YStep 100", "/Pattern cs /Self scn 1 1 m") +
        " /NoStep " +
        objects.AddStream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] "
                          "/YStep 1 /Resources << >> >>", "0 0 m") +
        " /Empty " + pattern(objects, "/XStep 10 /YStep 10", "") + " >> >>");
    struct Case {
        const char* content;
        std::array<double, 4> box;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"/Pattern cs /Ten scn", {0, 0, 25, 5},
         {"onPatternFill 10 10", "onMoveTo 0 0", "onMoveTo 10 0", "onMoveTo 20 0"}},
        // The cells sit on the pattern's grid, not at the box's corner.
        {"/Pattern cs /Ten scn", {5, 5, 6, 16},
         {"onPatternFill 10 10", "onMoveTo 0 0", "onMoveTo 0 10"}},
        {"/Pattern cs /Ten scn", {-15, 12, -12, 13},
         {"onPatternFill 10 10", "onMoveTo -20 10"}},
        {"/Pattern cs /Zero scn 5 5 m", {0, 0, 1000, 1000}, {"onPatternFill 0 10", "onMoveTo 5 5"}},
        {"/Pattern cs /Back scn", {0, 0, 1000, 1000}, {"onPatternFill 10 -1"}},
        // The box is taken back through the pattern's matrix; cells land through it.
        {"/Pattern cs /Double scn", {0, 0, 45, 5},
         {"onPatternFill 10 10", "onMoveTo 0 0", "onMoveTo 20 0", "onMoveTo 40 0"}},
        {"/Pattern cs /Flat scn", {0, 0, 45, 5}, {"onPatternFill 10 10"}},
        {"/Pattern cs /OwnForm scn", {0, 0, 1, 1}, {"onPatternFill 100 100", "onMoveTo 0 0"}},
        {"/Pattern cs /Self scn", {0, 0, 1, 1},
         {"onPatternFill 100 100", "onPatternFill 100 100", "onMoveTo 1 1"}},
        {"/Pattern cs /NoStep scn /Empty scn /Missing scn 1 1 m", {0, 0, 1, 1}, {"onMoveTo 1 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const PdfFormOutcome r = pdf_form_run(objects, resources, c.content, &c.box);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.lines, c.expected);
    }
    // Tiny steps stop at 10,000 cells, and the page goes on.
    const std::array<double, 4> box{0, 0, 1000, 1000};
    const PdfFormOutcome r = pdf_form_run(objects, resources, "/Pattern cs /Tiny scn 5 5 l", &box);
    EXPECT_TRUE(r.ok);
    // The first cells are the grid's leftmost whose 10-point box reaches the fill's box.
    EXPECT_EQ(r.lines[1].rfind("onMoveTo -9.99", 0), 0u) << r.lines[1];
    EXPECT_EQ(r.lines.size(), std::size_t{1 + 10000 + 1});
    EXPECT_EQ(r.lines.back(), "onLineTo 5 5");
}

// A client that keeps a pattern past its page gets no cells: the cells' names pointed into the
// closed document.
TEST(PdfForm, PatternsKeptPastTheirPagePaintNothing) {
    PdfObjectBuilder objects;
    const std::string resources =
        objects.Add("<< /Pattern << /Ten " + pattern(objects, "/XStep 10 /YStep 10", "0 0 m") +
                    " >> >>");
    CQB_PdfImportContext context;
    static std::unique_ptr<CQB_PdfTilingPattern> kept;
    context.callbacks.onPatternFill = [](CQB_PdfTilingPattern* p, void*) { kept.reset(p); };
    static int moves = 0;
    moves = 0;
    context.callbacks.onMoveTo = [](double, double, void*) { ++moves; };
    context.document = &objects.doc;
    context.resourceStack.PushUnique(objects.Get(resources));
    const std::string content = "/Pattern cs /Ten scn";
    ASSERT_TRUE(context.RunContentBuffer(content.data(), content.size()));
    ASSERT_NE(kept, nullptr);
    const double box[4] = {0, 0, 25, 5};
    kept->PaintCells(box);
    EXPECT_EQ(moves, 3);
    context.document = nullptr;
    moves = 0;
    EXPECT_TRUE(kept->PaintCells(box));
    EXPECT_EQ(moves, 0);
    kept.reset();
}

// Through a whole page: a form that draws itself and a pattern of 0.001 steps stop where they
// must, and the page reads to its end.
TEST(PdfForm, APageWithRecursiveArtworkEndsNormally) {
    tarnix::test::TempFolder temp;
    {
        PdfObjectBuilder objects;
        PoDoFo::PdfPage* page = objects.doc.CreatePage(PoDoFo::PdfRect(0, 0, 1000, 1000));
        const std::string content = "/Pattern cs /Tiny scn 0 0 1000 1000 re f /Me Do 5 5 l";
        page->GetContents()->GetStream()->Set(content.data(),
                                              static_cast<PoDoFo::pdf_long>(content.size()));
        const std::string resources =
            objects.Add("<< /Pattern << /Tiny " +
                        pattern(objects, "/XStep 0.001 /YStep 0.001", "0 0 m") +
                        " >> /XObject << /Me " + form(objects, "1 1 l /Me Do") + " >> >>");
        page->GetObject()->GetDictionary().AddKey(PoDoFo::PdfName("Resources"),
                                                  objects.Parse(resources));
        objects.doc.Write(temp.at("recursive.pdf").c_str());
    }
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    recorder.paintPatterns = true;
    recorder.patternBox = {0, 0, 1000, 1000};
    const std::string path = temp.at("recursive.pdf");
    ASSERT_TRUE(context.RunPage(CQB_FilePath(std::wstring(path.begin(), path.end()).c_str()), 0))
        << context.GetFailureText();
    ASSERT_EQ(recorder.lines.size(), std::size_t{1 + 1 + 10000 + 4});
    EXPECT_EQ(std::vector<std::string>(recorder.lines.end() - 4, recorder.lines.end()),
              (std::vector<std::string>{"onRectangle 0 0 1000 1000", "onFill 0", "onLineTo 1 1",
                                        "onLineTo 5 5"}));
}

// Ten forms, each drawing the next ten times: 10^10 leaf draws unless the page's work is bounded.
std::string pdf_form_ten_by_ten(PdfObjectBuilder& objects) {
    std::string next = form(objects, "0 0 1 1 re f");
    for (int level = 0; level < 9; ++level) {
        std::string draws;
        for (int i = 0; i < 10; ++i) {
            draws += "/F Do ";
        }
        next = form(objects, draws, "/Resources << /XObject << /F " + next + " >> >>");
    }
    return objects.Add("<< /XObject << /F " + next + " >> >>");
}

TEST(PdfForm, APageStopsPastItsWork) {
    {
        PdfObjectBuilder objects;
        const std::string resources = pdf_form_ten_by_ten(objects);
        // The importer's test runs the file at the full budget.
        CQB_PdfImportContext context;
        context.placedRunBudget = 1000;
        context.document = &objects.doc;
        context.resourceStack.PushUnique(objects.Get(resources));
        const std::string content = "/F Do 5 5 m";
        EXPECT_FALSE(context.RunContentBuffer(content.data(), content.size()));
        EXPECT_EQ(context.GetFailure(), CQB_PdfImportContext::kFailureTooMuchWork);
        EXPECT_EQ(context.GetFailureText(), "the page takes too many steps to draw");
        EXPECT_EQ(context.placedRuns, 1001);
        EXPECT_LT(context.operatorsRun, 20 * 1000);
        context.document = nullptr;
    }
    struct Case {
        const char* what;
        std::string content;
        std::int64_t operators;
        std::int64_t placed;
        std::size_t lines;
    };
    std::string moves;
    for (int i = 0; i < 30; ++i) {
        moves += "0 0 m ";
    }
    PdfObjectBuilder objects;
    const std::string resources =
        objects.Add("<< /Pattern << /P " + pattern(objects, "/XStep 10 /YStep 10", "0 0 m") +
                    " >> /XObject << /Leaf " + form(objects, "1 1 m") + " >> >>");
    const Case cases[] = {
        {"operators past the budget", moves, 20, 100, 20},
        {"forms and cells counted in the operators", "/Leaf Do /Leaf Do /Leaf Do 9 9 m", 4, 100,
         2},
        {"cells past the placed-run budget, the page stops after them",
         "/Pattern cs /P scn 0 0 100 100 re f 5 5 m", 1000, 3, 1 + 3},
        {"forms past the placed-run budget", "/Leaf Do /Leaf Do /Leaf Do 9 9 m", 1000, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQB_PdfImportContext context;
        context.operatorBudget = c.operators;
        context.placedRunBudget = c.placed;
        PdfTraceRecorder recorder;
        recorder.Attach(context);
        recorder.paintPatterns = true;
        recorder.patternBox = {0, 0, 100, 100};
        context.document = &objects.doc;
        context.resourceStack.PushUnique(objects.Get(resources));
        EXPECT_FALSE(context.RunContentBuffer(c.content.data(), c.content.size()));
        EXPECT_EQ(context.GetFailure(), CQB_PdfImportContext::kFailureTooMuchWork);
        EXPECT_EQ(recorder.lines.size(), c.lines) << ::testing::PrintToString(recorder.lines);
        context.document = nullptr;
    }
}

}  // namespace
