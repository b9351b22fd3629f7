// The SVG importer: sizes and units, groups and elements, ids, registration marks, geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "document/fills/line_style.h"
#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"
#include "tests/support/temp_folder.h"

namespace {

const char* kHead = "<svg xmlns='http://www.w3.org/2000/svg' ";

struct SvgImporterImport {
    std::unique_ptr<CQB_VemoObject> result;
    CQB_VemoObjectImporterSvg importer;
};

std::unique_ptr<CQB_VemoObject> svg_importer_import_svg(CQB_VemoObjectImporterSvg& importer,
                                                        const std::string& body,
                                                        std::uint32_t flags) {
    const std::string text = kHead + body;
    return importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), flags);
}

void svg_importer_leaves(CQB_VemoObject* o, std::vector<CQB_VemoObject*>& out) {
    if (o->children.empty()) {
        out.push_back(o);
    }
    for (auto& c : o->children) {
        svg_importer_leaves(c.get(), out);
    }
}

CQB_VemoObject* svg_importer_first_leaf(CQB_VemoObject* o) {
    std::vector<CQB_VemoObject*> all;
    svg_importer_leaves(o, all);
    return all.empty() ? nullptr : all.front();
}

int count_kind(const CQB_VemoSubPath& s, bool controls) {
    int n = 0;
    for (const auto& node : s.nodes) {
        n += node->IsControl() == controls ? 1 : 0;
    }
    return n;
}

TEST(SvgImporterUnits, SizesFollowTheUnitRule) {
    struct Case {
        const char* body;
        std::uint32_t flags;
        double setting;
        double width, height;
    };
    const Case cases[] = {
        // The file's own size wins.
        {"width='100mm' height='50mm' viewBox='0 0 1000 500'><rect width='1000' height='500'/>"
         "</svg>",
         0, 72, 100 / 25.4 * 96, 50 / 25.4 * 96},
        {"width='612pt' height='792pt' viewBox='0 0 612 792'><rect width='612' height='792'/>"
         "</svg>",
         0, 72, 816, 1056},
        {"width='612pt' height='792pt' viewBox='0 0 612 792'><rect width='612' height='792'/>"
         "</svg>",
         0, 96, 816, 1056},
        {"width='2in' height='1in' viewBox='0 0 50 25'><rect width='50' height='25'/></svg>", 0x20,
         72, 192, 96},
        {"width='6pc' height='6pc' viewBox='0 0 10 10'><rect width='10' height='10'/></svg>", 0, 72,
         96, 96},
        // User units follow the caller and the setting.
        {"><rect width='96' height='96'/></svg>", 0, 96, 96, 96},
        {"><rect width='96' height='96'/></svg>", 0, 72, 128, 128},
        {"><rect width='96' height='96'/></svg>", 0x20, 96, 128, 128},
        {"><rect width='96' height='96'/></svg>", 0x60, 96, 128, 128},
        {"><rect width='72' height='72'/></svg>", 0x40, 72, 72, 72},
        // A file of this program says its own user units per inch, under any prefix bound to
        // the program's namespace, ahead of the flags and the setting.
        {"xmlns:v='urn:x-tarnix:vemo:1' v:dpi='90'><rect width='90' height='90'/></svg>", 0, 72,
         96, 96},
        {"xmlns:vemo='urn:x-tarnix:vemo:1' vemo:dpi=' 90'><rect width='90' height='90'/></svg>",
         0x20, 96, 96, 96},
        {"xmlns:v='urn:other' v:dpi='90'><rect width='90' height='90'/></svg>", 0, 72, 120, 120},
        {"v:dpi='90'><rect width='90' height='90'/></svg>", 0, 72, 120, 120},
        {"xmlns:v='urn:x-tarnix:vemo:1' v:dpi='0'><rect width='90' height='90'/></svg>", 0, 72,
         120, 120},
        {"xmlns:v='urn:x-tarnix:vemo:1' v:dpi='1e9'><rect width='90' height='90'/></svg>", 0, 72,
         120, 120},
        {"xmlns:v='urn:x-tarnix:vemo:1' v:dpi='90' width='2in' height='2in' viewBox='0 0 72 72'>"
         "<rect width='72' height='72'/></svg>",
         0, 72, 192, 192},
        // Pixel sizes map the view box onto them.
        {"width='200' height='100' viewBox='0 0 100 50'><rect width='100' height='50'/></svg>",
         0x40, 72, 200, 100},
        // A degenerate view box is ignored.
        {"viewBox='0 0 0 10'><rect width='10' height='10'/></svg>", 0x40, 72, 10, 10},
        {"viewBox='0 0 -5 10'><rect width='10' height='10'/></svg>", 0x40, 72, 10, 10},
        {"width='0' height='10' viewBox='0 0 10 10'><rect width='10' height='10'/></svg>", 0x40, 72,
         10, 10},
        // Percentages resolve against the root view box; a root size in percent is scale 1.
        {"viewBox='0 0 200 100'><rect width='50%' height='25%'/></svg>", 0x40, 72, 100, 25},
        {"width='100%' height='100%' viewBox='0 0 200 100'><rect width='200' height='100'/>"
         "</svg>",
         0x40, 72, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CQB_VemoObjectImporterSvg importer;
        ASSERT_TRUE(importer.SetSettingUserUnitsPerInch(c.setting));
        auto result = svg_importer_import_svg(importer, c.body, c.flags);
        ASSERT_NE(result, nullptr);
        const auto& b = result->GetBounds();
        ASSERT_TRUE(std::isfinite(b.x1) && std::isfinite(b.x2));
        EXPECT_NEAR(b.x2 - b.x1, c.width, 1e-6);
        EXPECT_NEAR(b.y2 - b.y1, c.height, 1e-6);
        EXPECT_NEAR(b.x1, 0, 1e-9);
        EXPECT_NEAR(b.y1, 0, 1e-9);
    }
}

TEST(SvgImporterUnits, MillimetreRootGivesItsUserUnitsPerInch) {
    CQB_VemoObjectImporterSvg importer;
    auto result = svg_importer_import_svg(
        importer,
        "width='100mm' height='50mm' viewBox='0 0 1000 500'><rect width='1000' "
        "height='500'/></svg>",
        0);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(importer.GetUserUnitsPerInchX(), 254, 1e-9);
    EXPECT_EQ(CQB_VemoObjectImporterSvg::UserUnitsFromSetting(0), 72);
    EXPECT_EQ(CQB_VemoObjectImporterSvg::UserUnitsFromSetting(2), 96);
    EXPECT_EQ(CQB_VemoObjectImporterSvg::UserUnitsFromSetting(300), 300);
    EXPECT_FALSE(importer.SetSettingUserUnitsPerInch(0));
}

TEST(SvgImporterUnits, ConvertLength) {
    CQB_VemoObjectImporterSvg importer;
    ASSERT_TRUE(importer.SetSettingUserUnitsPerInch(96));
    ASSERT_NE(svg_importer_import_svg(importer, "><rect width='5' height='5'/></svg>", 0), nullptr);
    struct Case {
        qbsvgparser::SvgLength length;
        double expected;
    };
    const Case cases[] = {
        {{1, qbsvgparser::SvgUnitIn, 0}, 96},    {{2.54, qbsvgparser::SvgUnitCm, 0}, 96},
        {{25.4, qbsvgparser::SvgUnitMm, 1}, 96}, {{72, qbsvgparser::SvgUnitPt, 0}, 96},
        {{6, qbsvgparser::SvgUnitPc, 0}, 96},    {{50, qbsvgparser::SvgUnitPercent, 0}, 0.5},
        {{7, qbsvgparser::SvgUnitPx, 0}, 7},
    };
    for (const Case& c : cases) {
        double out = 0;
        ASSERT_TRUE(importer.ConvertLength(&c.length, &out));
        EXPECT_NEAR(out, c.expected, 1e-9);
    }
    EXPECT_FALSE(importer.ConvertLength(nullptr, nullptr));
}

TEST(SvgImporterRuns, FlagsPlaceAndWrapTheResult) {
    CQB_VemoObjectImporterSvg importer;
    const char* body =
        "><rect x='10' y='20' width='30' height='40'/><rect x='50' y='20' width='5' "
        "height='5'/></svg>";
    auto kept = svg_importer_import_svg(importer, body, 0x48);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetBounds().x1, 10);
    EXPECT_EQ(kept->GetBounds().y1, 20);
    EXPECT_EQ(kept->GetKind(), static_cast<std::uint32_t>(kKindLayer));
    auto moved = svg_importer_import_svg(importer, body, 0x40);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetBounds().x1, 0);
    EXPECT_EQ(moved->GetBounds().x2, 45);
    auto wrapped = svg_importer_import_svg(importer, body, 0x2040);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->GetKind(), static_cast<std::uint32_t>(kKindGroup));
    EXPECT_EQ(wrapped->children.size(), 2u);
}

TEST(SvgImporterRuns, EmptyGroupsAndShapes) {
    struct Case {
        const char* body;
        std::uint32_t flags;
        int children;  // -1: no result
    };
    const Case cases[] = {
        {"><g/><rect width='5' height='5'/></svg>", 0x40, 1},
        {"><g/><rect width='5' height='5'/></svg>", 0x440, 2},
        {"><path d='M 10 10'/><rect width='5' height='5'/></svg>", 0x40, 1},
        {"><path d='M 10 10'/></svg>", 0x40, -1},
        {"><path d='M 10 10 L 10 10'/></svg>", 0x40, -1},
        {"><path d='M 10 10 L 20 10'/></svg>", 0x40, 1},
        {"><path d='M 10 10 L 20 10 Z'/></svg>", 0x40, 1},
        {"><style>rect{fill:red}</style><rect width='5' height='5'/></svg>", 0x40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CQB_VemoObjectImporterSvg importer;
        auto result = svg_importer_import_svg(importer, c.body, c.flags);
        if (c.children < 0) {
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(importer.GetFailure(), CQB_VemoObjectImporterSvg::kFailureNoObjects);
            EXPECT_FALSE(importer.GetFailureText().empty());
        } else {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->children.size(), static_cast<std::size_t>(c.children));
        }
    }
}

// A switch imports its first child whose conditions hold and nothing else; the shapes are told
// apart by width.
TEST(SvgImporterRuns, SwitchTakesOneChild) {
    const std::string de = "<rect width='10' height='5' systemLanguage='de'/>";
    const std::string en = "<rect width='20' height='5' systemLanguage='fr, en-US'/>";
    const std::string plain = "<rect width='30' height='5'/>";
    struct Case {
        std::string body;
        const char* language;
        std::vector<double> widths;
    };
    const Case cases[] = {
        {"<switch>" + de + en + plain + "</switch>", "en", {20}},
        {"<switch>" + de + en + plain + "</switch>", "de-AT", {10}},
        {"<switch>" + de + en + plain + "</switch>", "ja", {30}},
        {"<switch>" + de + "<rect width='40' height='5' systemLanguage='en'/>" + plain +
             "</switch>",
         "en-gb",
         {40}},
        // Content for an extension or an unsupported feature gives way to the fallback.
        {"<switch><foreignObject requiredExtensions='http://www.w3.org/1999/xhtml'>"
         "<rect width='50' height='5'/></foreignObject>" +
             plain + "</switch>",
         "en",
         {30}},
        {"<switch><g requiredFeatures='http://www.w3.org/TR/SVG11/feature#Extensibility'>"
         "<rect width='50' height='5'/></g>" +
             plain + "</switch>",
         "en",
         {30}},
        {"<switch><g requiredFeatures='http://www.w3.org/TR/SVG11/feature#Shape'>"
         "<rect width='50' height='5'/><rect width='60' height='5'/></g>" +
             plain + "</switch>",
         "en",
         {50, 60}},
        {"<switch><rect width='50' height='5' systemLanguage=''/>" + plain + "</switch>",
         "en",
         {30}},
        // Outside a switch every element is imported, and switches nest.
        {de + plain, "en", {10, 30}},
        {"<switch><switch>" + de + en + "</switch>" + plain + "</switch>", "en", {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " / " + c.language);
        CQB_VemoObjectImporterSvg importer;
        importer.SetLanguage(c.language);
        auto result = svg_importer_import_svg(
            importer, "width='100' height='100'>" + c.body + "</svg>", 0x40);
        ASSERT_NE(result, nullptr);
        std::vector<CQB_VemoObject*> shapes;
        svg_importer_leaves(result.get(), shapes);
        std::vector<double> widths;
        for (CQB_VemoObject* shape : shapes) {
            shape->UpdateBoundsDeep(true);
            widths.push_back(std::round(shape->GetBounds().x2 - shape->GetBounds().x1));
        }
        EXPECT_EQ(widths, c.widths);
    }
}

TEST(SvgImporterRuns, FailuresAnswerNullWithAReason) {
    CQB_VemoObjectImporterSvg importer;
    EXPECT_EQ(importer.ImportFromMemory(nullptr, 10, 0), nullptr);
    EXPECT_EQ(importer.GetFailure(), CQB_VemoObjectImporterSvg::kFailureNotParsed);
    const std::string junk = "this is not svg";
    EXPECT_EQ(importer.ImportFromMemory(junk.data(), static_cast<int>(junk.size()), 0), nullptr);
    EXPECT_NE(importer.GetFailure(), CQB_VemoObjectImporterSvg::kFailureNone);
    EXPECT_EQ(svg_importer_import_svg(importer, "></svg>", 0), nullptr);
    EXPECT_EQ(importer.GetFailure(), CQB_VemoObjectImporterSvg::kFailureNoObjects);
    // A later run on the same importer succeeds.
    EXPECT_NE(svg_importer_import_svg(importer, "><rect width='5' height='5'/></svg>", 0), nullptr);
    EXPECT_EQ(importer.GetFailure(), CQB_VemoObjectImporterSvg::kFailureNone);
}

TEST(SvgImporterIds, CutTypesAndDashesFromIds) {
    ClearLineStyleSets();
    struct Case {
        const char* id;
        const char* name;
        std::uint32_t cut;
        double dash, gap;  // 0: no dash
    };
    const Case cases[] = {
        {"cut1.DRAW", "cut1", kDraw, 0, 0},  {"a.P2CP", "a", kPrintCutPrint, 0, 0},
        {"a.P2CC", "a", kPrintCutCut, 0, 0}, {"line.PERF.12.6", "line", kCut, 16, 8},
        {"line.PERF", "line", kCut, 4, 4},   {"line.PERF.0.6", "line", kCut, 4, 4},
        {"x.SCORE", "x", kCut, 4, 4},        {"plain.draw", "plain.draw", kCut, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CQB_VemoObjectImporterSvg importer;
        const std::string body =
            std::string("><rect id='") + c.id + "' width='10' height='10'/></svg>";
        auto result = svg_importer_import_svg(importer, body, 0x40);
        ASSERT_NE(result, nullptr);
        CQB_VemoObject* shape = svg_importer_first_leaf(result.get());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->name.ToUtf8StdString(), c.name);
        EXPECT_EQ(shape->cutdraw_type, c.cut);
        const CQB_VemoLineStyle* dash = shape->dash_style;
        if (c.dash == 0) {
            EXPECT_EQ(dash, nullptr);
        } else {
            ASSERT_NE(dash, nullptr);
            EXPECT_EQ(dash->lengths[0], c.dash);
            EXPECT_EQ(dash->lengths[1], c.gap);
            // The style lives in the program's set, beyond the importer's life.
            ASSERT_NE(GetFreeLineStyleSet(), nullptr);
            EXPECT_EQ(FindEqual(*GetFreeLineStyleSet(), *dash), dash);
        }
    }
    ClearLineStyleSets();
}

TEST(SvgImporterIds, DashStylesRegisteredLaterOnTheCallersThread) {
    ClearLineStyleSets();
    CQB_VemoObjectImporterSvg importer;
    importer.SetRegisterLineStylesLater(true);
    auto result = svg_importer_import_svg(
        importer,
        "><rect id='a.SCORE' width='5' height='5'/><rect id='b.PERF.3.3' x='10' "
        "width='5' height='5'/></svg>",
        0x40);
    ASSERT_NE(result, nullptr);
    // The run touched no program-wide set; its shapes already carry their dash.
    EXPECT_EQ(GetFreeLineStyleSet(), nullptr);
    const CQB_VemoObject* a = result->children[0].get();
    const CQB_VemoObject* b = result->children[1].get();
    ASSERT_NE(a->dash_style, nullptr);
    EXPECT_EQ(a->dash_style->lengths[0], 4);
    importer.RegisterLineStyles();
    ASSERT_NE(GetFreeLineStyleSet(), nullptr);
    // a.SCORE and b.PERF.3.3 (4 and 4) share one registered record.
    EXPECT_EQ(GetFreeLineStyleSet()->styles.size(), 1u);
    EXPECT_EQ(a->dash_style, GetFreeLineStyleSet()->styles[0].get());
    EXPECT_EQ(b->dash_style, a->dash_style);
    ClearLineStyleSets();
}

TEST(SvgImporterIds, RegistrationMarks) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::size_t children;
        bool kept;
    };
    const Case cases[] = {
        {"VEMO.REGMARKS", 0x40, 1, true},
        {"VEMO.REGMARKS", 0x240, 1, false},
        {"vemo.regmarks", 0x40, 2, false},
    };
    {
        // Marks alone: the run fails and keeps nothing.
        CQB_VemoObjectImporterSvg importer;
        EXPECT_EQ(svg_importer_import_svg(
                      importer, "><g id='VEMO.REGMARKS'><rect width='5' height='5'/></g></svg>", 0),
                  nullptr);
        EXPECT_EQ(importer.GetRegistrationMarks(), nullptr);
        EXPECT_EQ(importer.GetFailure(), CQB_VemoObjectImporterSvg::kFailureNoObjects);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_VemoObjectImporterSvg importer;
        const std::string body = std::string("><g id='") + c.name +
                                 "'><rect width='5' height='5'/></g><rect x='20' width='5' "
                                 "height='5'/></svg>";
        auto result = svg_importer_import_svg(importer, body, c.flags);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->children.size(), c.children);
        EXPECT_EQ(importer.GetRegistrationMarks() != nullptr, c.kept);
    }
}

TEST(SvgImporterGeometry, ArcsCurvesAndShapes) {
    struct Case {
        const char* body;
        int sub_paths;
        int anchors;   // of the first sub-path
        int controls;  // of the first sub-path
    };
    const Case cases[] = {
        {"><path d='M 10 0 A 10 10 0 0 1 0 10'/></svg>", 1, 2, 2},
        {"><path d='M 0 0 A 10 10 0 0 1 20 0'/></svg>", 1, 3, 4},
        {"><path d='M 0 0 A 0 10 0 0 1 20 0'/></svg>", 1, 2, 0},
        {"><path d='M 0 0 A 10 10 0 0 1 0 0 L 20 0'/></svg>", 1, 2, 0},
        {"><circle cx='50' cy='50' r='10'/></svg>", 1, 5, 8},
        {"><path d='M 0 0 L 10 0 Z M 0 5 L 10 5 Z'/></svg>", 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CQB_VemoObjectImporterSvg importer;
        auto result = svg_importer_import_svg(importer, c.body, 0x48);
        ASSERT_NE(result, nullptr);
        CQB_VemoObject* shape = svg_importer_first_leaf(result.get());
        ASSERT_EQ(static_cast<int>(shape->path_list.subPaths.size()), c.sub_paths);
        const CQB_VemoSubPath& s = *shape->path_list.subPaths[0];
        EXPECT_EQ(count_kind(s, false), c.anchors);
        EXPECT_EQ(count_kind(s, true), c.controls);
        for (const auto& n : s.nodes) {
            EXPECT_TRUE(std::isfinite(n->x) && std::isfinite(n->y));
        }
    }
}

TEST(SvgImporterGeometry, WorkedExamples) {
    CQB_VemoObjectImporterSvg importer;
    // A circle of radius 10 at (50, 50) starts at (40, 50) and is closed.
    auto circle =
        svg_importer_import_svg(importer, "><circle cx='50' cy='50' r='10'/></svg>", 0x48);
    ASSERT_NE(circle, nullptr);
    const CQB_VemoSubPath& c = *svg_importer_first_leaf(circle.get())->path_list.subPaths[0];
    EXPECT_EQ(c.nodes.front()->x, 40);
    EXPECT_EQ(c.nodes.front()->y, 50);
    EXPECT_TRUE(c.closed);
    const auto& cb = circle->GetBounds();
    EXPECT_NEAR(cb.x1, 40, 1e-9);
    EXPECT_NEAR(cb.x2, 60, 1e-9);

    // The quadratic's cubic controls lie two thirds of the way to the control point.
    auto quad = svg_importer_import_svg(importer, "><path d='M 0 0 Q 30 30 60 0'/></svg>", 0x48);
    ASSERT_NE(quad, nullptr);
    const CQB_VemoSubPath& q = *svg_importer_first_leaf(quad.get())->path_list.subPaths[0];
    ASSERT_EQ(q.nodes.size(), 4u);
    EXPECT_NEAR(q.nodes[1]->x, 20, 1e-12);
    EXPECT_NEAR(q.nodes[1]->y, 20, 1e-12);
    EXPECT_NEAR(q.nodes[2]->x, 40, 1e-12);
    EXPECT_NEAR(q.nodes[2]->y, 20, 1e-12);

    // A quarter arc about (0, 0) ends exactly at its end point and bulges out to radius 10.
    auto arc =
        svg_importer_import_svg(importer, "><path d='M 10 0 A 10 10 0 0 1 0 10'/></svg>", 0x48);
    ASSERT_NE(arc, nullptr);
    const CQB_VemoSubPath& a = *svg_importer_first_leaf(arc.get())->path_list.subPaths[0];
    ASSERT_EQ(a.nodes.size(), 4u);
    EXPECT_NEAR(a.nodes[3]->x, 0, 1e-12);
    EXPECT_NEAR(a.nodes[3]->y, 10, 1e-12);
    EXPECT_NEAR(a.nodes[1]->x, 10, 1e-9);
    EXPECT_NEAR(a.nodes[1]->y, 5.522847498308, 1e-9);

    // Rounded corners of radius 5 in both directions (the reader fills in ry).
    auto rounded = svg_importer_import_svg(
        importer, "><rect x='0' y='0' width='40' height='20' rx='5'/></svg>", 0x48);
    ASSERT_NE(rounded, nullptr);
    const CQB_VemoSubPath& r = *svg_importer_first_leaf(rounded.get())->path_list.subPaths[0];
    bool top = false, left = false;
    for (const auto& n : r.nodes) {
        top = top || (!n->IsControl() && std::fabs(n->x - 5) < 1e-9 && std::fabs(n->y) < 1e-9);
        left = left || (!n->IsControl() && std::fabs(n->x) < 1e-9 && std::fabs(n->y - 5) < 1e-9);
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(left);
    EXPECT_GT(count_kind(r, true), 0);

    // Transforms of groups and elements compose.
    auto moved = svg_importer_import_svg(
        importer,
        "><g transform='translate(100 0)'><rect transform='scale(2)' width='10' height='5'/></g>"
        "</svg>",
        0x48);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->GetBounds().x1, 100, 1e-9);
    EXPECT_NEAR(moved->GetBounds().x2, 120, 1e-9);
    EXPECT_NEAR(moved->GetBounds().y2, 10, 1e-9);
}

TEST(SvgImporterGeometry, ArcsWhoseRadiiOverflowEndAsTheirChord) {
    // Found by fuzzing: scaling tiny radii up to the chord overflowed, and the arc's centre and
    // angles came out NaN, which dropped the whole path.
    for (const char* d : {"M 0 0 A 1e-300 1e-300 0 0 1 10 0", "M 0 0 A 1e-300 2e-300 0 1 0 10 0"}) {
        SCOPED_TRACE(d);
        CQB_VemoObjectImporterSvg importer;
        auto result =
            svg_importer_import_svg(importer, std::string("><path d='") + d + "'/></svg>", 0x40);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(importer.GetDroppedCount(), 0);
        EXPECT_NEAR(result->GetBounds().x2 - result->GetBounds().x1, 10, 1e-9);
        EXPECT_NEAR(result->GetBounds().y2 - result->GetBounds().y1, 0, 1e-9);
    }
    // The fuzzer's input, whose current point is 3.3e159, imports without undefined behaviour.
    std::ifstream in(
        std::string(TARNIX_SOURCE_DIR) + "/fuzz/corpus/svg_import/arc_huge_current_point.svg",
        std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty());
    CQB_VemoObjectImporterSvg importer;
    EXPECT_NE(importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0x40), nullptr);
}

TEST(SvgImporterGeometry, NonFiniteCoordinatesDropTheElement) {
    CQB_VemoObjectImporterSvg importer;
    auto result = svg_importer_import_svg(
        importer,
        "><path transform='scale(1e300)' d='M 0 0 L 1e300 0 L 1e300 1e300'/><rect width='5' "
        "height='5'/></svg>",
        0x40);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(importer.GetDroppedCount(), 1);
    EXPECT_EQ(result->children.size(), 1u);
    std::vector<CQB_VemoObject*> all;
    svg_importer_leaves(result.get(), all);
    for (CQB_VemoObject* o : all) {
        for (const auto& s : o->path_list.subPaths) {
            for (const auto& n : s->nodes) {
                EXPECT_TRUE(std::isfinite(n->x) && std::isfinite(n->y));
            }
        }
    }
    const auto& b = result->GetBounds();
    EXPECT_TRUE(std::isfinite(b.x1) && std::isfinite(b.x2) && std::isfinite(b.y2));
}

TEST(SvgImporterGeometry, LinksAndSwitchesCarryTheirTransformAndStyle) {
    struct Case {
        const char* body;
        double x1, x2;
    };
    const Case cases[] = {
        {"><a href='#x' transform='translate(100 0)' fill='#ff0000'><rect width='10' "
         "height='5'/></a></svg>",
         100, 110},
        {"><switch transform='scale(2)' fill='#ff0000'><rect width='10' height='5'/><rect "
         "width='1' height='1'/></switch></svg>",
         0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CQB_VemoObjectImporterSvg importer;
        auto result = svg_importer_import_svg(importer, c.body, 0x48);
        ASSERT_NE(result, nullptr);
        EXPECT_NEAR(result->GetBounds().x1, c.x1, 1e-9);
        EXPECT_NEAR(result->GetBounds().x2, c.x2, 1e-9);
        std::vector<CQB_VemoObject*> all;
        svg_importer_leaves(result.get(), all);
        ASSERT_EQ(all.size(), 1u);
        CQB_Color colour;
        all[0]->GetFillColor(&colour);
        EXPECT_EQ(colour.red, 1);
        EXPECT_EQ(colour.green, 0);
    }
}

TEST(SvgImporterGeometry, ANestedSvgClipsItsContentToItsViewport) {
    struct Case {
        const char* body;
        double x1, y1, x2, y2;  // of the clipping rectangle, in the outer user space
    };
    const Case cases[] = {
        {"><svg x='5' width='10' height='10'><rect width='100' height='100'/></svg></svg>", 5, 0,
         15, 10},
        // The view box scales the content, not the viewport.
        {"><svg x='2' y='3' width='20' height='10' viewBox='0 0 2 1'><rect width='100' "
         "height='100'/></svg></svg>",
         2, 3, 22, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CQB_VemoObjectImporterSvg importer;
        auto result = svg_importer_import_svg(importer, c.body, 0x48);
        ASSERT_NE(result, nullptr);
        std::vector<CQB_VemoObject*> clips;
        std::vector<CQB_VemoObject*> pending{result.get()};
        while (!pending.empty()) {
            CQB_VemoObject* o = pending.back();
            pending.pop_back();
            std::uint32_t mode = 0;
            o->GetClipMode(&mode);
            if (mode == 1) {
                clips.push_back(o);
            }
            for (auto& child : o->children) {
                pending.push_back(child.get());
            }
        }
        ASSERT_EQ(clips.size(), 1u);
        CQB_VemoObject& edge = *clips[0]->children.back();
        edge.UpdateBoundsDeep(true);
        EXPECT_NEAR(edge.GetBounds().x1, c.x1, 1e-9);
        EXPECT_NEAR(edge.GetBounds().y1, c.y1, 1e-9);
        EXPECT_NEAR(edge.GetBounds().x2, c.x2, 1e-9);
        EXPECT_NEAR(edge.GetBounds().y2, c.y2, 1e-9);
    }
}

TEST(SvgImporterGeometry, ShapesThatOverflowUnderAScaleAreLeftOutAndCounted) {
    // Found by fuzzing: finite coordinates times the root's view-box scale, or a group's,
    // overflowed to infinity. The shape goes, its neighbour stays and the report says so.
    for (const char* name : {"view_box_scale_overflow.svg", "group_scale_overflow.svg"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/fuzz/corpus/svg_import/" + name,
                         std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(text.empty());
        CQB_VemoObjectImporterSvg importer;
        auto result = importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0x40);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(importer.GetDroppedCount(), 1);
        std::vector<CQB_VemoObject*> all;
        svg_importer_leaves(result.get(), all);
        EXPECT_EQ(all.size(), 1u);
        EXPECT_TRUE(result->HasFiniteNodes());
        const auto& report = importer.GetReport();
        EXPECT_NE(std::find(report.begin(), report.end(),
                            "1 shape whose coordinates are too large was left out."),
                  report.end());
    }
}

}  // namespace

TEST(SvgImporterIds, PerforationOfAHugePathEnds) {
    // Found by fuzzing: a 3.3e120 coordinate under a perforation id once dashed without end.
    ClearLineStyleSets();
    std::ifstream in(
        std::string(TARNIX_SOURCE_DIR) + "/fuzz/corpus/svg_import/perforation_huge_coordinate.svg",
        std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty());
    CQB_VemoObjectImporterSvg importer;
    auto result = importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0x40);
    ASSERT_NE(result, nullptr);
    std::vector<CQB_VemoObject*> all;
    svg_importer_leaves(result.get(), all);
    int dashed = 0;
    for (CQB_VemoObject* o : all) {
        if (o->dash_object == nullptr) {
            continue;
        }
        ++dashed;
        for (const auto& s : o->dash_object->path_list.subPaths) {
            for (const auto& n : s->nodes) {
                ASSERT_TRUE(std::isfinite(n->x) && std::isfinite(n->y));
            }
        }
    }
    EXPECT_EQ(dashed, 2);
    ClearLineStyleSets();
}

TEST(SvgImporterUnits, ViewBoxesOfOtherProportionsAreLetterboxed) {
    struct Case {
        const char* body;
        double x1, y1, width, height;
    };
    const double mm = 96 / 25.4;
    const Case cases[] = {
        // meet (the default) fits the box and centres it
        {"width='100mm' height='100mm' viewBox='0 0 1000 500'>", 0, 25 * mm, 100 * mm, 50 * mm},
        {"width='100mm' height='100mm' viewBox='0 0 1000 500' preserveAspectRatio='xMinYMin'>", 0,
         0, 100 * mm, 50 * mm},
        {"width='100mm' height='100mm' viewBox='0 0 1000 500' preserveAspectRatio='xMaxYMax "
         "meet'>",
         0, 50 * mm, 100 * mm, 50 * mm},
        // slice fills the viewport and overflows it
        {"width='100mm' height='100mm' viewBox='0 0 1000 500' preserveAspectRatio='xMidYMid "
         "slice'>",
         -50 * mm, 0, 200 * mm, 100 * mm},
        // none stretches
        {"width='100mm' height='100mm' viewBox='0 0 1000 500' preserveAspectRatio=' none'>", 0, 0,
         100 * mm, 100 * mm},
        // user-unit viewports alike
        {"width='200' height='200' viewBox='0 0 100 50'>", 0, 50, 2000, 1000},
        // a side left out follows the view box's proportions
        {"width='100mm' viewBox='0 0 1000 500'>", 0, 0, 100 * mm, 50 * mm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CQB_VemoObjectImporterSvg importer;
        const std::string body =
            std::string(c.body) + "<rect width='1000' height='500'/><rect width='100' height='50'/>"
                                  "</svg>";
        auto result = svg_importer_import_svg(importer, body, 0x40 | 0x8);
        ASSERT_NE(result, nullptr);
        const auto& b = result->GetBounds();
        EXPECT_NEAR(b.x1, c.x1, 1e-6);
        EXPECT_NEAR(b.y1, c.y1, 1e-6);
        EXPECT_NEAR(b.x2 - b.x1, c.width, 1e-6);
        EXPECT_NEAR(b.y2 - b.y1, c.height, 1e-6);
    }
}

TEST(SvgImporterRuns, TraceLinesGoToTheDebugLog) {
    tarnix::test::TempFolder temp;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(temp.wat("debug.log"))));
    SetDebugLog(&log);
    CQB_VemoObjectImporterSvg importer;
    auto result =
        svg_importer_import_svg(importer,
                                "><g id='outer'><path id='p' d='M0 0 L10 10'/><path d='M5 5'/></g>"
                                "<g id='empty'/></svg>",
                                0x40);
    SetDebugLog(nullptr);
    ASSERT_NE(result, nullptr);
    const std::string text = temp.read("debug.log");
    const char* expected[] = {"begin group ", "\tbegin group ", ": outer",
                              "\t\tbegin element ", ": p\r\n", "\t\tend element ",
                              "EMPTY SHAPE - REMOVE ", "REMOVE EMPTY GROUP ",
                              "push matrix: 1.000000, 0.000000, 0.000000; 0.000000, 1.000000",
                              "pop matrix: "};
    for (const char* line : expected) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}
