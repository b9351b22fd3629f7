// The PostScript importer over the interpreter itself: arcs, fill rules, colours, clips, the
// files that are not PostScript and the runs ended at a bound.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text/color.h"
#include "document/objects/object.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "formats/postscript/interpreter.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/pdf/pdf_file_path.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kPsRunHeader = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 144\n";

struct PsRunImported {
    std::unique_ptr<CQB_VemoObject> group;
    int error = 0;
    std::string failure;
};

PsRunImported ps_run_import(const std::string& text, tarnix::postscript::RunLimits limits = {}) {
    tarnix::test::TempFolder temp;
    temp.write("drawing.eps", text);
    CQB_VemoObjectImporterPs importer;
    importer.SetRunLimits(limits);
    PsRunImported out;
    out.group = importer.ImportFile(pdf_test::file_path(temp.at("drawing.eps")), 0);
    out.error = importer.GetErrorCode();
    out.failure = importer.GetFailureText();
    return out;
}

std::int32_t ps_run_fill_rule(const CQB_VemoObject& o) {
    std::int32_t v = 99;
    const_cast<CQB_VemoObject&>(o).GetFillRule(&v);
    return v;
}

std::uint32_t ps_run_colour(const CQB_VemoObject& o, bool stroke) {
    CQB_Color c;
    if (stroke) {
        o.GetStrokeColor(&c);
    } else {
        o.GetFillColor(&c);
    }
    return c.ToColorRef();
}

}  // namespace

TEST(PsImporterRun, AnArcCircleIsOneClosedShapeOfFourCubicsAnInchAcrossPerInch) {
    struct Case {
        const char* drawing;
        double across;
    };
    // Diameters of one and two inches; the second reached through a procedure of the prolog.
    const Case cases[] = {
        {"newpath 72 72 36 0 360 arc closepath fill\n", 96},
        {"/disc { 0 360 arc closepath fill } bind def\nnewpath 72 72 72 disc\n", 192},
    };
    for (const Case& c : cases) {
        const PsRunImported r = ps_run_import(std::string(kPsRunHeader) + c.drawing);
        ASSERT_TRUE(r.group) << c.drawing;
        ASSERT_EQ(r.group->children.size(), 1u) << c.drawing;
        const CQB_VemoObject& circle = *r.group->children[0];
        ASSERT_EQ(circle.path_list.subPaths.size(), 1u) << c.drawing;
        EXPECT_TRUE(circle.path_list.subPaths[0]->closed) << c.drawing;
        EXPECT_EQ(circle.path_list.subPaths[0]->nodes.size(), 13u) << "a start and four cubics";
        const auto& box = circle.GetBounds();
        EXPECT_NEAR(box.x2 - box.x1, c.across, 1e-6) << c.drawing;
        EXPECT_NEAR(box.y2 - box.y1, c.across, 1e-6) << c.drawing;
        EXPECT_EQ(r.error, 0) << c.drawing;
    }
}

TEST(PsImporterRun, PaintingOperatorsGiveTheirRuleAndColour) {
    struct Case {
        const char* drawing;
        std::int32_t rule;
        bool stroke;
        std::uint32_t colour;
    };
    const char* square = "0 0 moveto 72 0 lineto 72 72 lineto 0 72 lineto closepath ";
    const Case cases[] = {
        {"fill\n", 1, false, 0x000000u},
        {"eofill\n", 0, false, 0x000000u},
        {"0 0 1 setrgbcolor stroke\n", 99, true, 0xFF0000u},
    };
    for (const Case& c : cases) {
        const PsRunImported r = ps_run_import(std::string(kPsRunHeader) + square + c.drawing);
        ASSERT_TRUE(r.group) << c.drawing;
        ASSERT_EQ(r.group->children.size(), 1u) << c.drawing;
        const CQB_VemoObject& shape = *r.group->children[0];
        if (!c.stroke) {
            EXPECT_EQ(ps_run_fill_rule(shape), c.rule) << c.drawing;
        }
        EXPECT_EQ(ps_run_colour(shape, c.stroke), c.colour) << c.drawing;
    }
    // The drawing program's CMYK fill: no cyan, full magenta and yellow is red.
    const PsRunImported red =
        ps_run_import(std::string(kPsRunHeader) + "0 1 1 0 k 0 0 m 72 0 l 72 72 l f\n");
    ASSERT_TRUE(red.group);
    ASSERT_EQ(red.group->children.size(), 1u);
    EXPECT_EQ(ps_run_colour(*red.group->children[0], false), 0x0000FFu);
}

TEST(PsImporterRun, TheRingFixtureComesInWithItsHole) {
    CQB_VemoObjectImporterPs importer;
    const auto group = importer.ImportFile(
        pdf_test::file_path(TARNIX_SOURCE_DIR "/tests/data/postscript/ring.eps"), 0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_NEAR(group->GetBounds().x2 - group->GetBounds().x1, 172 * 96 / 72.0, 1e-6);
    const CQB_VemoObject& ring = *group->children[1];
    EXPECT_EQ(ps_run_fill_rule(ring), 0);
    ASSERT_EQ(ring.path_list.subPaths.size(), 2u);
    const double cx = 136 * 96 / 72.0, cy = 48, band = 27 * 96 / 72.0;
    int inside_middle = 0, inside_band = 0;
    for (const auto& sub : ring.path_list.subPaths) {
        inside_middle += sub->ContainsPoint(cx, cy) ? 1 : 0;
        inside_band += sub->ContainsPoint(cx + band, cy) ? 1 : 0;
    }
    EXPECT_EQ(inside_middle, 2) << "even-odd leaves the middle out";
    EXPECT_EQ(inside_band, 1);
}

TEST(PsImporterRun, FilesThatAreNotPostScriptAndEndlessRunsGiveTheirCodes) {
    struct Case {
        std::string text;
        std::uint64_t operations;
        int error;
        const char* failure_word;
    };
    const Case cases[] = {
        {"0 0 moveto 1 1 lineto fill\n", 0, CQB_PostscriptVM_Status::NoHeader, ""},
        {"%PDF-1.4\n1 0 obj << >> endobj\n", 0, CQB_PostscriptVM_Status::PdfFile, ""},
        {std::string(kPsRunHeader) + "{} loop\n", 1'000'000, CQB_PostscriptVM_Status::Limit,
         "operations"},
    };
    for (const Case& c : cases) {
        tarnix::postscript::RunLimits limits;
        if (c.operations != 0) {
            limits.operations = c.operations;
        }
        const PsRunImported r = ps_run_import(c.text, limits);
        EXPECT_FALSE(r.group) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_NE(r.failure.find(c.failure_word), std::string::npos) << r.failure;
    }
}

// A drawing-program compound path (*u ... *U) painted in two fills is one shape with a hole;
// the fill after it is a shape of its own in its own colour.
TEST(PsImporterRun, ACompoundPathIsOneShapeAndTheFillAfterItItsOwn) {
    const std::string badge =
        "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 216 144\n%%EndComments\n"
        "0 1 1 0 k\n0 0 m 216 0 l 216 144 l 0 144 l 0 0 l f\n0 0 0 0 k\n*u\n"
        "108 120 m 161 120 196 98 196 72 c 196 46 161 24 108 24 c 55 24 20 46 20 72 c "
        "20 98 55 120 108 120 c f\n"
        "108 96 m 81 96 60 85 60 72 c 60 59 81 48 108 48 c 135 48 156 59 156 72 c "
        "156 85 135 96 108 96 c f\n*U\n0 0 1 0 k\n90 60 m 126 60 l 108 90 l f\n%%EOF\n";
    const PsRunImported r = ps_run_import(badge);
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 3u);
    const CQB_VemoObject& ring = *r.group->children[1];
    EXPECT_EQ(ring.path_list.subPaths.size(), 2u);
    EXPECT_EQ(ps_run_colour(ring, false), 0xFFFFFFu);
    const CQB_VemoObject& triangle = *r.group->children[2];
    ASSERT_EQ(triangle.path_list.subPaths.size(), 1u);
    EXPECT_TRUE(triangle.path_list.subPaths[0]->closed) << "\"f\" closes the path";
    EXPECT_EQ(triangle.path_list.subPaths[0]->nodes.size(), 4u);
    EXPECT_EQ(ps_run_colour(triangle, false), 0x00FFFFu) << "yellow";
    EXPECT_EQ(ps_run_colour(*r.group->children[0], false), 0x0000FFu) << "red";
}

// Text is not painted, and where it was shown leaves no point in the shape painted after it:
// the square comes in at its own size, with or without a "newpath" between.
TEST(PsImporterRun, TextLeavesOnlyTheShapesAroundIt) {
    const char* const drawings[] = {
        "/Helvetica findfont 24 scalefont setfont 0 120 moveto (Tarnix) show\n"
        "0 0 moveto 72 0 lineto 72 72 lineto 0 72 lineto closepath fill\n",
        "/F findfont 9 scalefont setfont 100 130 moveto (a) show 5 5 moveto fill\n"
        "newpath 0 0 moveto 72 0 lineto 72 72 lineto closepath 140 140 moveto fill\n",
    };
    for (const char* drawing : drawings) {
        const PsRunImported r = ps_run_import(std::string(kPsRunHeader) + drawing);
        ASSERT_TRUE(r.group) << drawing;
        ASSERT_EQ(r.group->children.size(), 1u) << drawing;
        const CQB_VemoObject& shape = *r.group->children[0];
        EXPECT_EQ(shape.path_list.subPaths.size(), 1u) << drawing;
        const auto& box = shape.GetBounds();
        EXPECT_NEAR(box.x2 - box.x1, 96, 1e-6) << drawing;
        EXPECT_NEAR(box.y2 - box.y1, 96, 1e-6) << drawing;
        EXPECT_EQ(r.error, 0) << drawing;
    }
}
