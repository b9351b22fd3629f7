// What the PostScript importer tells the user about a run: text left out, where and why a run
// stopped, the names it did not know; and the drawings whose geometry depends on the current
// point, the clip and operator objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "tests/formats/pdf/pdf_file_path.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kPsReportHeader = "%!PS-Adobe-3.0\n";
// Internal units of one point.
constexpr double kPsReportPoint = 96.0 / 72.0;

struct PsReportImport {
    std::unique_ptr<CQB_VemoObject> group;
    std::string failure;
    std::vector<std::string> report;

    std::string report_text() const {
        std::string text;
        for (const std::string& sentence : report) {
            text += sentence + "\n";
        }
        return text;
    }
};

PsReportImport ps_report_import(const std::string& body) {
    tarnix::test::TempFolder temp;
    temp.write("drawing.eps", kPsReportHeader + body);
    CQB_VemoObjectImporterPs importer;
    PsReportImport out;
    out.group = importer.ImportFile(pdf_test::file_path(temp.at("drawing.eps")), 0);
    out.failure = importer.GetFailureText();
    out.report = importer.GetReport();
    return out;
}

int ps_report_count(const std::string& text, const std::string& words) {
    int count = 0;
    for (std::size_t at = text.find(words); at != std::string::npos;
         at = text.find(words, at + words.size())) {
        ++count;
    }
    return count;
}

const char* const kText =
    "The file shows text, which is not imported; convert the text to "
    "outlines in the drawing program to keep it.";

}  // namespace

TEST(PsImporterReport, WhatWasLeftOutAndWhereTheRunStopped) {
    struct Case {
        const char* what;
        std::string body;
        // Children of the imported group; -1 when the import gives nothing.
        int shapes;
        std::vector<std::string> failure_words;
        std::vector<std::string> report_words;
        // The drawing's size in points, when given.
        double width = -1;
        double height = -1;
    };
    const std::string line = "0 0 moveto 72 0 lineto stroke\n";
    const std::string hi = "/Helvetica findfont 12 scalefont setfont 10 10 moveto (Hi) show\n";
    const Case cases[] = {
        {"text beside a line", hi + line, 1, {}, {kText}},
        {"text only", hi, -1, {kText}, {kText}},
        {"an unknown name an operator then fails on",
         line + "1 2 .max div\n",
         1,
         {"could not be read to its end: typecheck at line 3.", "What was drawn before",
          "It uses names this reader does not know: .max."},
         {}},
        {"an unknown name never used again",
         line + "min pop\n",
         1,
         {},
         {"It uses names this reader does not know: min."}},
        {"a plain type check on the third line",
         line + "(a) 1 div\n",
         1,
         {"The file could not be read to its end: typecheck at line 3."},
         {}},
        {"an empty stack on the fourth line",
         line + "\n1 add\n",
         1,
         {"stackunderflow at line 4."},
         {}},
        {"a drawing without text or errors", line, 1, {}, {}, 72, 0},
        // The current point stays put while the coordinate system turns or moves.
        {"rlineto after rotate",
         "newpath 0 0 moveto 100 0 rlineto 90 rotate 100 0 rlineto stroke\n",
         1,
         {},
         {},
         100,
         100},
        {"a currentpoint translate square",
         "newpath 0 0 moveto 4 { 50 0 rlineto currentpoint translate 90 rotate } repeat stroke\n",
         1,
         {},
         {},
         50,
         50},
        // The clip's outline measured: a line across the box pathbbox answers.
        {"clippath pathbbox on the page",
         "clippath pathbbox newpath moveto lineto stroke\n",
         1,
         {},
         {},
         612,
         792},
        {"clippath pathbbox after rectclip",
         "0 0 100 100 rectclip clippath pathbbox newpath moveto lineto stroke\n",
         1,
         {},
         {},
         100,
         100},
        {"lineto defined by its operator",
         "/lineto { //lineto } def 0 0 moveto 10 10 lineto stroke\n",
         1,
         {},
         {},
         10,
         10},
        {"setscreen takes its operands",
         "60 45 {pop} setscreen count 0 eq { 0 0 moveto 10 0 lineto stroke } if\n",
         1,
         {},
         {}},
        {"setscreen checks them", line + "1 2 3 setscreen\n", 1, {"typecheck at line 3."}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PsReportImport r = ps_report_import(c.body);
        if (c.shapes < 0) {
            EXPECT_FALSE(r.group);
        } else {
            ASSERT_TRUE(r.group) << r.failure;
            EXPECT_EQ(static_cast<int>(r.group->children.size()), c.shapes);
        }
        for (const std::string& words : c.failure_words) {
            EXPECT_NE(r.failure.find(words), std::string::npos) << r.failure;
        }
        if (c.failure_words.empty()) {
            EXPECT_EQ(r.failure, "");
        }
        for (const std::string& words : c.report_words) {
            EXPECT_EQ(ps_report_count(r.report_text(), words), 1) << r.report_text();
        }
        if (c.report_words.empty()) {
            EXPECT_EQ(r.report_text(), "");
        }
        if (r.group && c.width >= 0) {
            const auto& box = r.group->GetBounds();
            EXPECT_NEAR(box.x2 - box.x1, c.width * kPsReportPoint, 1e-3);
            EXPECT_NEAR(box.y2 - box.y1, c.height * kPsReportPoint, 1e-3);
        }
    }
}

// Counts from the file meet their floor and cap: one sentence for any amount of text, five
// names however many, each cut to forty characters.
TEST(PsImporterReport, TheNotesStayBoundedWhateverTheFile) {
    const std::string line = "0 0 moveto 72 0 lineto stroke\n";
    const PsReportImport shown = ps_report_import("1000000 { (a) show } repeat\n" + line);
    ASSERT_TRUE(shown.group) << shown.failure;
    EXPECT_EQ(ps_report_count(shown.report_text(), kText), 1) << shown.report_text();
    EXPECT_EQ(shown.report.size(), 1u);

    std::string names;
    for (int i = 0; i < 100000; ++i) {
        names += "n" + std::to_string(i) + (i % 16 == 15 ? "\n" : " ");
    }
    const PsReportImport many = ps_report_import(names + "\nclear\n" + line);
    ASSERT_TRUE(many.group) << many.failure;
    EXPECT_EQ(many.report_text(), "It uses names this reader does not know: n0, n1, n2, n3, n4.\n");

    const PsReportImport long_name =
        ps_report_import(std::string(1000000, 'x') + " pop (\\001) cvn cvx exec clear\n" + line);
    ASSERT_TRUE(long_name.group) << long_name.failure;
    EXPECT_EQ(long_name.report_text(),
              "It uses names this reader does not know: " + std::string(40, 'x') + ", ?.\n");
}
