// The PostScript importer: painted paths into shapes with their fill rules and colours, compound
// paths, clip groups and their nesting bound, the end placement, and the runs that fail or stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/text/color.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/path.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/object_names.h"
#include "tests/formats/pdf/pdf_file_path.h"
#include "tests/support/ps_stand_in_run.h"
#include "tests/support/temp_folder.h"

namespace {

using formats_test::name_of;

constexpr const char* kPsHeader = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n";
constexpr const char* kPsSquare = "0 0 moveto 72 0 lineto 72 72 lineto 0 72 lineto closepath ";

struct PsImported {
    std::unique_ptr<CQB_VemoObject> group;
    int error = 0;
    std::string failure;
    std::vector<std::string> report;
};

PsImported ps_import(const std::string& text, CQB_VemoObjectImporterPs::Bounds bounds = {},
                     tarnix::postscript::RunLimits limits = {}) {
    tarnix::test::TempFolder temp;
    temp.write("drawing.eps", text);
    tarnix::test::PsStandInRun run;
    CQB_VemoObjectImporterPs importer;
    importer.SetRunHooks(run.Hooks());
    importer.SetBounds(bounds);
    importer.SetRunLimits(limits);
    PsImported out;
    out.group = importer.ImportFile(pdf_test::file_path(temp.at("drawing.eps")), 0);
    out.error = importer.GetErrorCode();
    out.failure = importer.GetFailureText();
    out.report = importer.GetReport();
    return out;
}

std::uint32_t ps_fill_type(const CQB_VemoObject& o) {
    std::uint32_t v = 99;
    o.GetFillType(&v);
    return v;
}
std::uint32_t ps_stroke_type(const CQB_VemoObject& o) {
    std::uint32_t v = 99;
    o.GetStrokeType(&v);
    return v;
}
std::int32_t ps_fill_rule(const CQB_VemoObject& o) {
    std::int32_t v = 99;
    const_cast<CQB_VemoObject&>(o).GetFillRule(&v);
    return v;
}
std::uint32_t ps_fill_colour(const CQB_VemoObject& o) {
    CQB_Color c;
    o.GetFillColor(&c);
    return c.ToColorRef();
}
std::uint32_t ps_stroke_colour(const CQB_VemoObject& o) {
    CQB_Color c;
    o.GetStrokeColor(&c);
    return c.ToColorRef();
}
std::uint32_t ps_clip_mode(const CQB_VemoObject& o) {
    std::uint32_t v = 99;
    const_cast<CQB_VemoObject&>(o).GetClipMode(&v);
    return v;
}

// The anchors of the shape's first sub-path.
std::vector<std::pair<double, double>> ps_anchors(const CQB_VemoObject& shape) {
    std::vector<std::pair<double, double>> out;
    if (shape.path_list.subPaths.empty()) {
        return out;
    }
    for (const auto& n : shape.path_list.subPaths[0]->nodes) {
        if (!n->IsControl()) {
            out.emplace_back(n->x, n->y);
        }
    }
    return out;
}

}  // namespace

TEST(PsImporter, AFilledRectangleBecomesAnUprightSquareAtTheOrigin) {
    // A triangle's apex shows which way is up: PostScript's y grows upwards.
    const PsImported r = ps_import(std::string(kPsHeader) + kPsSquare + "fill\n" +
                                   "0 0 moveto 72 0 lineto 36 144 lineto closepath fill\n");
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 2u);
    EXPECT_EQ(name_of(*r.group), "drawing.eps");
    EXPECT_EQ(r.group->library.ToUtf8StdString(), "drawing.eps");
    const CQB_VemoObject& square = *r.group->children[0];
    const auto& box = square.GetBounds();
    EXPECT_NEAR(box.x1, 0, 1e-9);
    EXPECT_NEAR(box.x2 - box.x1, 96, 1e-9);
    EXPECT_NEAR(box.y2 - box.y1, 96, 1e-9);
    EXPECT_NEAR(box.y1, 96, 1e-9) << "the taller triangle's apex is the top";
    EXPECT_EQ(ps_fill_type(square), kFillColor);
    EXPECT_EQ(ps_fill_colour(square), 0u);
    EXPECT_EQ(ps_fill_rule(square), 1);
    EXPECT_EQ(ps_stroke_type(square), kStrokeNone);
    ASSERT_EQ(square.path_list.subPaths.size(), 1u);
    EXPECT_TRUE(square.path_list.subPaths[0]->closed);
    const auto apex = ps_anchors(*r.group->children[1]);
    ASSERT_EQ(apex.size(), 4u) << "closed back to the start";
    EXPECT_NEAR(apex[2].first, 48, 1e-9);
    EXPECT_NEAR(apex[2].second, 0, 1e-9);
    EXPECT_NEAR(apex[0].second, 192, 1e-9);
    EXPECT_EQ(r.error, 0);
    EXPECT_TRUE(r.failure.empty());
}

TEST(PsImporter, FillRuleAndColourFollowThePaintingOperator) {
    struct Case {
        const char* painting;
        std::int32_t rule;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"fill", 1, 0x000000},
        {"eofill", 0, 0x000000},
        {"0 1 1 0 k f", 1, 0x0000FF},
        {"0 0 1 setrgbcolor eofill", 0, 0xFF0000},
        {"0.5 setgray fill", 1, 0x7F7F7F},
    };
    for (const Case& c : cases) {
        const PsImported r = ps_import(std::string(kPsHeader) + kPsSquare + c.painting + "\n");
        ASSERT_TRUE(r.group) << c.painting;
        ASSERT_EQ(r.group->children.size(), 1u) << c.painting;
        EXPECT_EQ(ps_fill_rule(*r.group->children[0]), c.rule) << c.painting;
        EXPECT_EQ(ps_fill_colour(*r.group->children[0]), c.colour) << c.painting;
    }
}

TEST(PsImporter, ACompoundPathPaintedOnceIsOneShape) {
    const PsImported r = ps_import(std::string(kPsHeader) +
                                   "*u\n0 0 m 72 0 l 72 72 l f\n10 10 m 20 10 l 20 20 l f\n"
                                   "30 30 m 40 30 l 40 40 l f\n*U\n0 0 m 5 0 l 5 5 l f\n");
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 2u) << "the compound shape, then a shape of its own";
    EXPECT_EQ(r.group->children[0]->path_list.subPaths.size(), 3u);
    EXPECT_EQ(r.group->children[1]->path_list.subPaths.size(), 1u);
}

TEST(PsImporter, AClipGathersTheFillsBeforeItsMask) {
    const PsImported r = ps_import(std::string(kPsHeader) + kPsSquare + "clip\n" +
                                   "0 0 m 10 0 l 10 10 l f\n20 20 m 30 20 l 30 30 l f\n");
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 1u);
    const CQB_VemoObject& clipped = *r.group->children[0];
    EXPECT_EQ(name_of(clipped), "<clipped>");
    EXPECT_EQ(ps_clip_mode(clipped), 1u);
    ASSERT_EQ(clipped.children.size(), 3u);
    EXPECT_EQ(ps_fill_type(*clipped.children[0]), kFillColor);
    EXPECT_EQ(ps_fill_type(*clipped.children[1]), kFillColor);
    const CQB_VemoObject& mask = *clipped.children[2];
    EXPECT_EQ(name_of(mask), "<ClipMask>");
    EXPECT_EQ(mask.GetKind(), kKindLayer);
    std::uint32_t cut = 99;
    mask.GetCutDrawType(&cut);
    EXPECT_EQ(cut, kPrintCutPrint);
    ASSERT_EQ(mask.children.size(), 1u);
    const CQB_VemoObject& clip_shape = *mask.children[0];
    EXPECT_EQ(ps_fill_type(clip_shape), kFillColor);
    EXPECT_EQ(ps_fill_colour(clip_shape), 0xFFFFFFu);
    EXPECT_EQ(ps_stroke_type(clip_shape), kStrokeNone);
    EXPECT_EQ(ps_fill_rule(clip_shape), 1);
}

TEST(PsImporter, AnEvenOddClipShapeKeepsItsRule) {
    const PsImported r =
        ps_import(std::string(kPsHeader) + kPsSquare + "eoclip\n0 0 m 10 0 l 10 10 l f\n");
    ASSERT_TRUE(r.group);
    const CQB_VemoObject& mask = *r.group->children.at(0)->children.at(1);
    EXPECT_EQ(ps_fill_rule(*mask.children.at(0)), 0);
}

TEST(PsImporter, ARestoreAfterAClipSendsFillsToTheEarlierContainer) {
    const PsImported r = ps_import(std::string(kPsHeader) + "gsave\n" + kPsSquare + "clip\n" +
                                   "0 0 m 10 0 l 10 10 l f\ngrestore\n0 0 m 5 0 l 5 5 l f\n");
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 2u);
    EXPECT_EQ(name_of(*r.group->children[0]), "<clipped>");
    EXPECT_EQ(r.group->children[0]->children.size(), 2u);
    EXPECT_TRUE(r.group->children[1]->children.empty());
    EXPECT_EQ(ps_fill_type(*r.group->children[1]), kFillColor);
}

TEST(PsImporter, ClipsPastTheNestingBoundAreDroppedAndReported) {
    std::string text = kPsHeader;
    for (int i = 0; i < 100; ++i) {
        text += std::string(kPsSquare) + "clip\n";
    }
    text += "0 0 m 10 0 l 10 10 l f\n";
    const PsImported r = ps_import(text);
    ASSERT_TRUE(r.group);
    int depth = 0;
    const CQB_VemoObject* o = r.group.get();
    while (!o->children.empty() && name_of(*o->children.front()) == "<clipped>") {
        o = o->children.front().get();
        ++depth;
    }
    EXPECT_EQ(depth, CQB_VemoObjectImporterPs::kMaxClipNesting);
    ASSERT_EQ(o->children.size(), 2u) << "the fill before the innermost mask";
    EXPECT_EQ(ps_fill_type(*o->children[0]), kFillColor);
    EXPECT_EQ(name_of(*o->children[1]), "<ClipMask>");
    ASSERT_EQ(r.report.size(), 1u);
    EXPECT_NE(r.report[0].find("Clips nested"), std::string::npos);
}

TEST(PsImporter, AStrokeTakesTheColourSetAndNoFill) {
    const PsImported r =
        ps_import(std::string(kPsHeader) + "0 0 1 setrgbcolor\n" + kPsSquare + "stroke\n");
    ASSERT_TRUE(r.group);
    const CQB_VemoObject& shape = *r.group->children.at(0);
    EXPECT_EQ(ps_stroke_type(shape), kStrokeColor);
    EXPECT_EQ(ps_stroke_colour(shape), 0xFF0000u);
    EXPECT_EQ(ps_fill_type(shape), kFillNone);
}

TEST(PsImporter, ACircleOfFourCubicsIsOneClosedShapeAnInchAcross) {
    // A circle of radius 36 about (36, 36): one inch of diameter.
    const double k = 36 * 0.5522847498;
    char text[512];
    std::snprintf(text, sizeof text,
                  "72 36 moveto 72 %.6f %.6f 72 36 72 curveto %.6f 72 0 %.6f 0 36 curveto "
                  "0 %.6f %.6f 0 36 0 curveto %.6f 0 72 %.6f 72 36 curveto fill\n",
                  36 + k, 36 + k, 36 - k, 36 + k, 36 - k, 36 - k, 36 + k, 36 - k);
    const PsImported r = ps_import(std::string(kPsHeader) + text);
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 1u);
    const CQB_VemoObject& circle = *r.group->children[0];
    ASSERT_EQ(circle.path_list.subPaths.size(), 1u);
    EXPECT_TRUE(circle.path_list.subPaths[0]->closed);
    EXPECT_EQ(circle.path_list.subPaths[0]->nodes.size(), 13u) << "a start and four cubics";
    EXPECT_NEAR(circle.GetBounds().x2 - circle.GetBounds().x1, 96, 1e-6);
    EXPECT_NEAR(circle.GetBounds().y2 - circle.GetBounds().y1, 96, 1e-6);
}

// Our ring fixture: a square beside a ring whose two arcs fill even-odd, so its hole stays.
TEST(PsImporter, TheRingFixtureKeepsItsHoleAndItsBoundingBox) {
    tarnix::test::PsStandInRun run;
    CQB_VemoObjectImporterPs importer;
    importer.SetRunHooks(run.Hooks());
    const auto group = importer.ImportFile(
        pdf_test::file_path(TARNIX_SOURCE_DIR "/tests/data/postscript/ring.eps"), 0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children.size(), 2u);
    const auto& box = group->GetBounds();
    EXPECT_NEAR(box.x1, 0, 1e-6);
    EXPECT_NEAR(box.y1, 0, 1e-6);
    EXPECT_NEAR(box.x2, 172 * 96 / 72.0, 1e-6);
    EXPECT_NEAR(box.y2, 96, 1e-6);
    const CQB_VemoObject& ring = *group->children[1];
    EXPECT_EQ(ps_fill_rule(ring), 0);
    ASSERT_EQ(ring.path_list.subPaths.size(), 2u);
    for (const auto& sub : ring.path_list.subPaths) {
        EXPECT_TRUE(sub->closed);
    }
    // The hole: the ring's middle lies inside both circles, so even-odd leaves it out.
    const double cx = 136 * 96 / 72.0, cy = 48;
    const double middle = 27 * 96 / 72.0;
    int inside = 0;
    for (const auto& sub : ring.path_list.subPaths) {
        inside += sub->ContainsPoint(cx, cy) ? 1 : 0;
    }
    EXPECT_EQ(inside, 2) << "the centre lies in both circles";
    inside = 0;
    for (const auto& sub : ring.path_list.subPaths) {
        inside += sub->ContainsPoint(cx + middle, cy) ? 1 : 0;
    }
    EXPECT_EQ(inside, 1) << "the ring's band lies in the outer circle only";
}

TEST(PsImporter, FilesThatAreNotPostScriptGiveNothingWithTheirCode) {
    struct Case {
        const char* text;
        int error;
    };
    const Case cases[] = {
        {"0 0 moveto 1 1 lineto fill\n", CQB_PostscriptVM_Status::NoHeader},
        {"%PDF-1.4\n1 0 obj << >> endobj\n", CQB_PostscriptVM_Status::PdfFile},
    };
    for (const Case& c : cases) {
        const PsImported r = ps_import(c.text);
        EXPECT_FALSE(r.group) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_FALSE(r.failure.empty()) << c.text;
    }
}

TEST(PsImporter, RunsEndedAtABoundKeepWhatWasDrawn) {
    tarnix::postscript::RunLimits few_operations;
    few_operations.operations = 1'000'000;
    const PsImported looped = ps_import(std::string(kPsHeader) + "{} loop\n", {}, few_operations);
    EXPECT_FALSE(looped.group);
    EXPECT_EQ(looped.error, CQB_PostscriptVM_Status::Limit);
    EXPECT_NE(looped.failure.find("operations"), std::string::npos) << looped.failure;

    std::string many = kPsHeader;
    for (int i = 0; i < 2000; ++i) {
        many += "0 0 m 1 0 l 1 1 l f\n";
    }
    CQB_VemoObjectImporterPs::Bounds few_objects;
    few_objects.objects = 1000;
    const PsImported stopped = ps_import(many, few_objects);
    ASSERT_TRUE(stopped.group);
    EXPECT_EQ(stopped.group->children.size(), 1000u);
    EXPECT_EQ(stopped.error, CQB_PostscriptVM_Status::Limit);
    EXPECT_FALSE(stopped.failure.empty());
    EXPECT_FALSE(stopped.report.empty());

    CQB_VemoObjectImporterPs::Bounds few_points;
    few_points.points = 10;
    const PsImported points = ps_import(many, few_points);
    ASSERT_TRUE(points.group);
    EXPECT_EQ(points.group->children.size(), 3u) << "three paths of three points";
    EXPECT_EQ(points.error, CQB_PostscriptVM_Status::Limit);
}

TEST(PsImporter, AFailureAfterDrawingKeepsTheDrawingAndItsCode) {
    const PsImported failed =
        ps_import(std::string(kPsHeader) + kPsSquare + "fill\ntypeerror\n" + kPsSquare + "fill\n");
    ASSERT_TRUE(failed.group);
    EXPECT_EQ(failed.group->children.size(), 1u);
    EXPECT_EQ(failed.error, CQB_PostscriptVM_Status::TypeCheck);
    EXPECT_FALSE(failed.failure.empty());

    const PsImported before = ps_import(std::string(kPsHeader) + "typeerror\n");
    EXPECT_FALSE(before.group);
    EXPECT_EQ(before.error, CQB_PostscriptVM_Status::TypeCheck);
}

TEST(PsImporter, ARunThatStoppedShortCountsAsReadAndNamesTheLine) {
    const PsImported r =
        ps_import(std::string(kPsHeader) + kPsSquare + "fill\nquietstop\n" + kPsSquare + "fill\n");
    ASSERT_TRUE(r.group);
    EXPECT_EQ(r.group->children.size(), 1u);
    EXPECT_EQ(r.error, 0);
    EXPECT_NE(r.failure.find("line 4"), std::string::npos) << r.failure;
}

TEST(PsImporter, AFileThatDoesNotOpenGivesNothing) {
    tarnix::test::TempFolder temp;
    CQB_VemoObjectImporterPs importer;
    EXPECT_FALSE(importer.ImportFile(pdf_test::file_path(temp.at("missing.eps")), 0));
    EXPECT_EQ(importer.GetErrorCode(), 0);
    EXPECT_FALSE(importer.GetFailureText().empty());
    EXPECT_FALSE(importer.ImportFile(CQB_FilePath(), 0));
}

TEST(PsImporter, ACubicShortOfPointsEndsItsSubPath) {
    CQB_PostscriptVM_Interpreter run;
    CQB_VemoObjectImporterPs importer;
    importer.BeginDrawing(&run);
    CQB_PostscriptVM_Path path;
    CQB_PostscriptVM_SubPath* sub = path.MoveTo(0, 0);
    sub->AddPoint(10, 0);
    sub->AddPoint(20, 0);
    sub->Points.back().Control = 1;
    sub->AddPoint(20, 10);
    sub->Points.back().Control = 1;
    path.MoveTo(50, 50)->AddPoint(60, 50);
    importer.Fill(&path, false);
    EXPECT_TRUE(path.SubPaths.empty()) << "the painted path is cleared";
    const auto root = importer.TakeRoot();
    ASSERT_EQ(root->children.size(), 1u);
    const auto& subs = root->children[0]->path_list.subPaths;
    ASSERT_EQ(subs.size(), 2u);
    // The fill closes both: each line gets its way back to the start.
    EXPECT_EQ(subs[0]->nodes.size(), 3u) << "the line kept, the short cubic dropped";
    EXPECT_EQ(subs[1]->nodes.size(), 3u);
    EXPECT_TRUE(subs[0]->closed);
    EXPECT_TRUE(subs[1]->closed);
}

TEST(PsImporter, PointsThatAreNotFiniteOrTooFarOutAreLeftOut) {
    struct Case {
        const char* name;
        double x;
        std::size_t nodes;
    };
    const Case cases[] = {
        // Closed by the fill: the three points and the way back.
        {"in range", 5, 4},
        {"not a number", NAN, 1},
        {"infinite", INFINITY, 1},
        {"beyond the range", 1e300, 1},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectImporterPs importer;
        importer.BeginDrawing(nullptr);
        CQB_PostscriptVM_Path path;
        CQB_PostscriptVM_SubPath* sub = path.MoveTo(0, 0);
        sub->AddPoint(c.x, 0);
        sub->AddPoint(1, 1);
        importer.Fill(&path, false);
        const auto root = importer.TakeRoot();
        ASSERT_EQ(root->children.size(), 1u) << c.name;
        EXPECT_EQ(root->children[0]->path_list.subPaths.at(0)->nodes.size(), c.nodes) << c.name;
        EXPECT_TRUE(root->HasFiniteNodes()) << c.name;
    }
}

TEST(PsImporter, APathOfEmptySubPathsLeavesNoShape) {
    CQB_VemoObjectImporterPs importer;
    importer.BeginDrawing(nullptr);
    CQB_PostscriptVM_Path path;
    path.MoveTo(1, 1);
    path.SubPaths[0]->Points.clear();
    importer.Fill(&path, false);
    EXPECT_EQ(importer.GetCurrentShape(), nullptr);
    EXPECT_TRUE(importer.TakeRoot()->children.empty());
}

TEST(PsImporter, TheOperationsTheInterpreterNeverCallsWorkOnTheCurrentShape) {
    struct Case {
        const char* name;
        void (*draw)(CQB_VemoObjectImporterPs&);
        // Anchors of the first sub-path, x y in turn; closed or not.
        std::vector<double> anchors;
        bool closed;
    };
    const Case cases[] = {
        {"MoveTo LineTo",
         [](CQB_VemoObjectImporterPs& p) {
             p.MoveTo(1, 2);
             p.LineTo(3, 4);
         },
         {1, 2, 3, 4},
         false},
        {"RelMoveTo from nothing",
         [](CQB_VemoObjectImporterPs& p) {
             p.RelMoveTo(5, 6);
             p.LineTo(7, 8);
         },
         {5, 6, 7, 8},
         false},
        {"RelLineTo",
         [](CQB_VemoObjectImporterPs& p) {
             p.MoveTo(1, 1);
             p.RelLineTo(2, 3);
         },
         {1, 1, 3, 4},
         false},
        {"CurveTo",
         [](CQB_VemoObjectImporterPs& p) {
             p.MoveTo(0, 0);
             p.CurveTo(1, 1, 2, 2, 3, 0);
         },
         {0, 0, 3, 0},
         false},
        {"RelCurveTo offsets from the current point",
         [](CQB_VemoObjectImporterPs& p) {
             p.MoveTo(10, 10);
             p.RelCurveTo(1, 2, 3, 4, 5, 6);
         },
         {10, 10, 15, 16},
         false},
        {"CurveToFromCurrent",
         [](CQB_VemoObjectImporterPs& p) {
             p.MoveTo(5, 5);
             p.CurveToFromCurrent(6, 6, 7, 5);
         },
         {5, 5, 7, 5},
         false},
        {"ClosePath",
         [](CQB_VemoObjectImporterPs& p) {
             p.MoveTo(0, 0);
             p.LineTo(4, 0);
             p.LineTo(4, 4);
             p.ClosePath();
         },
         {0, 0, 4, 0, 4, 4, 0, 0},
         true},
        {"EndPath",
         [](CQB_VemoObjectImporterPs& p) {
             p.MoveTo(0, 0);
             p.LineTo(4, 0);
             p.EndPath();
             EXPECT_EQ(p.GetCurrentShape(), nullptr);
         },
         {0, 0, 4, 0},
         false},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectImporterPs importer;
        importer.BeginDrawing(nullptr);
        c.draw(importer);
        const auto root = importer.TakeRoot();
        ASSERT_EQ(root->children.size(), 1u) << c.name;
        const CQB_VemoObject& shape = *root->children[0];
        if (shape.path_list.openSubPath != nullptr) {
            const_cast<CQB_VemoObject&>(shape).path_list.FinishOpenSubPath(0);
        }
        ASSERT_FALSE(shape.path_list.subPaths.empty()) << c.name;
        std::vector<double> got;
        for (const auto& [x, y] : ps_anchors(shape)) {
            got.push_back(x);
            got.push_back(y);
        }
        EXPECT_EQ(got, c.anchors) << c.name;
        EXPECT_EQ(shape.path_list.subPaths[0]->closed != 0, c.closed) << c.name;
    }
}

TEST(PsImporter, CurveToFromCurrentTakesTheCurrentPointAsItsFirstControl) {
    CQB_VemoObjectImporterPs importer;
    importer.BeginDrawing(nullptr);
    importer.MoveTo(5, 5);
    importer.CurveToFromCurrent(6, 6, 7, 5);
    const auto& nodes = importer.GetCurrentShape()->path_list.openSubPath->nodes;
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_TRUE(nodes[1]->IsControl());
    EXPECT_EQ(nodes[1]->x, 5);
    EXPECT_EQ(nodes[1]->y, 5);
}

TEST(PsImporter, EndCompoundStartsTheNextPathAfresh) {
    CQB_VemoObjectImporterPs importer;
    importer.BeginDrawing(nullptr);
    CQB_PostscriptVM_Path path;
    path.CompoundIndex = 1;
    path.MoveTo(0, 0)->AddPoint(1, 0);
    importer.Fill(&path, false);
    EXPECT_EQ(path.CompoundIndex, 2) << "raised after each member";
    importer.EndCompound();
    path.MoveTo(5, 5)->AddPoint(6, 5);
    importer.Fill(&path, false);
    const auto root = importer.TakeRoot();
    EXPECT_EQ(root->children.size(), 2u) << "no compound shape to add to";
}

TEST(PsImporter, ColoursArePackedRedLowAndHeldToAByte) {
    struct Case {
        double r, g, b;
        std::uint32_t packed;
    };
    const Case cases[] = {
        {1, 0, 0, 0x0000FF},    {0, 0, 1, 0xFF0000},         {0.5, 0.5, 0.5, 0x7F7F7F},
        {2, -1, NAN, 0x0000FF}, {1e300, 0.999, 0, 0x00FEFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_VemoObjectImporterPs::PackColor(c.r, c.g, c.b), c.packed) << c.r;
    }
}

namespace {

// Every coordinate, box and matrix entry of a tree in hexadecimal, so that two trees agree only
// when they are the same to the last bit (a signed zero included).
void ps_tree_bits(const CQB_VemoObject& object, std::string& out) {
    char text[64];
    const auto put = [&](double v) {
        std::snprintf(text, sizeof text, " %a", v);
        out += text;
    };
    const auto put_box = [&](const tarnix::geometry::Box& b) {
        for (double v : {b.x1, b.y1, b.x2, b.y2}) {
            put(v);
        }
    };
    out += "\nobject " + std::to_string(object.kind) + ":";
    put_box(object.bounds);
    put_box(object.node_bounds);
    for (double v : object.transform.m) {
        put(v);
    }
    for (const auto& sub : object.path_list.subPaths) {
        out += "\n sub " + std::to_string(sub->closed) + ":";
        put_box(sub->nodeBox);
        put_box(sub->exactBox);
        for (const auto& node : sub->nodes) {
            out += " " + std::to_string(node->kind);
            for (double v : {node->x, node->y, node->x0, node->y0}) {
                put(v);
            }
        }
    }
    put_box(object.path_list.nodeBoxUnion);
    put_box(object.path_list.exactBoxUnion);
    for (const auto& child : object.children) {
        ps_tree_bits(*child, out);
    }
}

}  // namespace

// The pass that snaps dust to zero before the placement is left out when it could change
// nothing; a clip of an empty path at the end, which draws nothing, makes the import take it.
TEST(PsImporter, ThePlacementIsTheSameWhetherOrNotTheSnappingPassRuns) {
    struct Case {
        const char* what;
        const char* drawing;
    };
    const Case cases[] = {
        {"a square at the origin", "0 0 moveto 72 0 lineto 72 72 lineto 0 72 lineto closepath fill"},
        {"a square away from it", "10 20 moveto 50 20 lineto 50 70 lineto closepath fill"},
        {"squares left of and below it",
         "-30 -40 moveto -10 -40 lineto -10 -5 lineto closepath fill "
         "5 5 moveto 9 5 lineto 9 9 lineto closepath eofill"},
        {"a line end a hair from zero",
         "10 10 moveto 0.000003 40 lineto 30 0.000002 lineto closepath fill"},
        {"a start a hair below zero", "-0.000004 10 moveto 40 10 lineto 40 50 lineto closepath fill"},
        {"a minus zero", "-0.0 10 moveto 40 10 lineto 40 50 lineto closepath fill"},
        {"a curve whose extent nearly touches zero",
         "1 10 moveto -0.467884 12 -0.467884 18 2 20 curveto closepath fill "
         "30 30 moveto 40 30 lineto 40 40 lineto closepath fill"},
        {"a curve reaching past zero", "1 1 moveto -3 10 20 -4 30 30 curveto closepath fill"},
        {"a compound path and a stroke",
         "20 20 moveto 60 20 lineto 60 60 lineto closepath 30 25 moveto 50 25 lineto 50 50 "
         "lineto closepath eofill 5 70 moveto 70 75 lineto stroke"},
        {"a circle", "36 36 30 0 360 arc closepath fill"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(kPsHeader) + c.drawing + "\n";
        const PsImported plain = ps_import(text);
        const PsImported snapped = ps_import(text + "newpath clip\n");
        ASSERT_TRUE(plain.group) << c.what;
        ASSERT_TRUE(snapped.group) << c.what;
        std::string plain_bits;
        std::string snapped_bits;
        ps_tree_bits(*plain.group, plain_bits);
        ps_tree_bits(*snapped.group, snapped_bits);
        EXPECT_EQ(plain_bits, snapped_bits) << c.what;
    }
}
