// The version-1 kinds: group layout and reading, glyph and shape elements, shadows through the
// outline object, and the conversion of groups and contours into program objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "formats/legacy/v1/cricut_kinds.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/legacy/legacy_xml.h"

namespace tarnix::test {
namespace {

struct KindsPlacement {
    const char* x;
    const char* y;
    const char* w;
    const char* h;
};

std::string kinds_glyph(const KindsPlacement& at, const std::vector<LegacyAttr>& more = {},
                        const std::vector<LegacyContour>& contours = {legacy_square(0, 0, 500)}) {
    std::vector<LegacyAttr> attrs = {
        {"id", "65"}, {"x", at.x}, {"y", at.y}, {"w", at.w}, {"h", at.h}, {"advance_width", "600"}};
    attrs.insert(attrs.end(), more.begin(), more.end());
    return legacy_element("glyph", attrs, legacy_outlines(1024, 1024, contours));
}

std::unique_ptr<CQB_CricutObjectGroup> kinds_group(const std::string& children,
                                                   const std::vector<LegacyAttr>& attrs,
                                                   bool* ok = nullptr) {
    LegacyParsed parsed(legacy_element("group_data", attrs, children));
    auto group = std::make_unique<CQB_CricutObjectGroup>();
    const bool read = parsed.root() != nullptr && group->ReadXml(parsed.root());
    if (ok != nullptr) {
        *ok = read;
    }
    return group;
}

const CQB_VemoSubPath& kinds_first_sub_path(CQB_VemoObjectGroup& target) {
    const auto shapes = target.ChildPointers();
    return *shapes.at(0)->GetPathList()->subPaths.at(0);
}

TEST(CricutGroup, EachGlyphEndsAtItsOwnPlacement) {
    const KindsPlacement at[] = {
        {"0", "0.1", "0.5", "1"}, {"0.6", "0.2", "0.4", "0.9"}, {"1.1", "0", "0.3", "0.8"}};
    std::string children;
    for (const KindsPlacement& p : at) {
        children += kinds_glyph(p);
    }
    bool ok = false;
    auto group = kinds_group(children, {{"x", "1"}, {"y", "2"}, {"w", "1.2"}, {"h", "1"}}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(group->children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const CQB_CricutObject& g = *group->children[i];
        EXPECT_NEAR(g.x, std::stod(at[i].x), 1e-9) << i;
        EXPECT_NEAR(g.y, std::stod(at[i].y), 1e-9) << i;
        EXPECT_NEAR(g.width, std::stod(at[i].w), 1e-9) << i;
        EXPECT_NEAR(g.height, std::stod(at[i].h), 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(group->x, 1);
    EXPECT_DOUBLE_EQ(group->y, 2);
}

TEST(CricutGroup, WidthIsTheChildrenSumAndGrowsThemEvenly) {
    CQB_CricutObjectGroup group;
    for (double w : {0.2, 0.3, 0.5}) {
        auto glyph = std::make_unique<CQB_CricutObjectGlyph>();
        glyph->SetWidth(w);
        group.AddChild(std::move(glyph));
    }
    EXPECT_NEAR(group.GetWidth(), 1.0, 1e-12);
    std::vector<double> before;
    for (const auto& c : group.children) {
        before.push_back(c->x);
    }
    ASSERT_TRUE(group.SetWidth(1.3));
    const double widths[] = {0.3, 0.4, 0.6};
    const double moved[] = {0, 0.1, 0.2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(group.children[i]->width, widths[i], 1e-9) << i;
        EXPECT_NEAR(group.children[i]->x - before[i], moved[i], 1e-9) << i;
    }
    EXPECT_FALSE(group.SetWidth(0));
}

TEST(CricutGroup, ReadingNeedsAChild) {
    struct Case {
        std::string children;
        bool expected;
    };
    const Case cases[] = {
        {"<font />\n<other />\n", false},
        {"\n", false},
        {kinds_glyph({"0", "0", "1", "1"}), true},
        {legacy_element("shape", {{"w", "1"}}, legacy_outlines(100, 100, {legacy_square(0, 0, 50)})),
         true},
    };
    for (const Case& c : cases) {
        bool ok = !c.expected;
        kinds_group(c.children, {{"w", "1"}}, &ok);
        EXPECT_EQ(ok, c.expected) << c.children;
    }
}

TEST(CricutGroup, AGroupWrittenAndReadBackKeepsItsChildren) {
    const std::string children =
        kinds_glyph({"0", "0.1", "0.5", "1"}, {{"style", "blackout"}}) +
        legacy_element("shape_svg", {{"x", "0.5"}, {"w", "0.7"}, {"h", "0.5"}, {"flip", "true"}},
                       legacy_outlines(200, 100, {legacy_square(0, 0, 100)}));
    auto source = kinds_group(children, {{"x", "1"}, {"y", "2"}, {"w", "1.2"}, {"h", "1"}});
    ASSERT_EQ(source->children.size(), 2u);
    tarnix::formats::ProjectTextWriter writer;
    ASSERT_TRUE(source->WriteXml(writer));
    LegacyParsed parsed(writer.Text());
    ASSERT_NE(parsed.root(), nullptr) << writer.Text();
    CQB_CricutObjectGroup back;
    ASSERT_TRUE(back.ReadXml(parsed.root()));
    ASSERT_EQ(back.children.size(), 2u);
    EXPECT_NEAR(back.x, source->x, 1e-6);
    EXPECT_NEAR(back.y, source->y, 1e-6);
    for (std::size_t i = 0; i < 2; ++i) {
        const CQB_CricutObject& a = *source->children[i];
        const CQB_CricutObject& b = *back.children[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.style, b.style) << i;
        EXPECT_EQ(a.flip, b.flip) << i;
        EXPECT_NEAR(a.x, b.x, 1e-6) << i;
        EXPECT_NEAR(a.width, b.width, 1e-6) << i;
        ASSERT_EQ(a.contours.size(), b.contours.size()) << i;
        EXPECT_EQ(a.contours[0]->points.size(), b.contours[0]->points.size()) << i;
    }
    // A flipped child writes its mirrored base points beside flip="true", and reading mirrors
    // them once more: the shape comes back as its first file held it.
    EXPECT_FLOAT_EQ(source->children[1]->contours[0]->points[0]->x0, 200);
    EXPECT_FLOAT_EQ(back.children[1]->contours[0]->points[0]->x0, 0);
}

TEST(CricutGroup, ReadingStopsAtTheChildCap) {
    std::string children;
    const std::size_t count = CQB_CricutObjectGroup::kMaxChildren + 10;
    for (std::size_t i = 0; i < count; ++i) {
        children += legacy_element("glyph", {{"w", "0.01"}, {"advance_width", "10"}});
    }
    bool ok = false;
    auto group = kinds_group(children, {{"w", "5"}}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(group->children.size(), CQB_CricutObjectGroup::kMaxChildren);
}

TEST(CricutGroup, MixedStylesReadAsFourAndFourChangesNothing) {
    CQB_CricutObjectGroup group;
    for (std::int32_t s : {0, 1}) {
        auto glyph = std::make_unique<CQB_CricutObjectGlyph>();
        glyph->style = s;
        group.AddChild(std::move(glyph));
    }
    EXPECT_EQ(group.GetStyle(), CQB_CricutObject::kStyleMixed);
    group.SetStyle(CQB_CricutObject::kStyleMixed);
    EXPECT_EQ(group.children[0]->style, 0);
    EXPECT_EQ(group.children[1]->style, 1);
}

TEST(CricutGlyph, FlipMirrorsBaseXWithinTheAdvance) {
    struct Case {
        const char* flip;
        float expected;
    };
    const Case cases[] = {{"true", 500}, {"false", 100}, {"TRUE", 500}};
    for (const Case& c : cases) {
        CQB_CricutObjectGlyph glyph;
        LegacyParsed parsed(kinds_glyph({"0", "0", "1", "1"}, {{"flip", c.flip}},
                                        {{{{100, 0, "l"}, {200, 50, "l"}}}}));
        ASSERT_TRUE(glyph.ReadXml(parsed.root()));
        EXPECT_FLOAT_EQ(glyph.contours[0]->points[0]->x0, c.expected) << c.flip;
    }
}

TEST(CricutShapes, AShapeChildReadsLikeAShapeSvgChild) {
    const std::vector<LegacyAttr> attrs = {{"x", "0.5"}, {"y", "0.25"}, {"w", "2"},
                                           {"h", "1"},   {"angle", "15"}, {"style", "blackout"}};
    const std::string outlines = legacy_outlines(
        200, 100, {legacy_square(0, 0, 100), legacy_square(20, 20, 30)});
    auto a = kinds_group(legacy_element("shape", attrs, outlines), {{"w", "2"}});
    auto b = kinds_group(legacy_element("shape_svg", attrs, outlines), {{"w", "2"}});
    ASSERT_EQ(a->children.size(), 1u);
    ASSERT_EQ(b->children.size(), 1u);
    const CQB_CricutObject& sa = *a->children[0];
    const CQB_CricutObject& sb = *b->children[0];
    EXPECT_EQ(sa.kind, CQB_CricutObject::kKindVectorShape);
    EXPECT_EQ(sb.kind, sa.kind);
    EXPECT_DOUBLE_EQ(sa.x, sb.x);
    EXPECT_DOUBLE_EQ(sa.width, sb.width);
    EXPECT_DOUBLE_EQ(sa.angle, sb.angle);
    EXPECT_EQ(sa.style, sb.style);
    ASSERT_EQ(sa.contours.size(), sb.contours.size());
    for (std::size_t i = 0; i < sa.contours.size(); ++i) {
        EXPECT_EQ(sa.contours[i]->type, sb.contours[i]->type);
        ASSERT_EQ(sa.contours[i]->points.size(), sb.contours[i]->points.size());
        for (std::size_t j = 0; j < sa.contours[i]->points.size(); ++j) {
            EXPECT_FLOAT_EQ(sa.contours[i]->points[j]->x, sb.contours[i]->points[j]->x);
            EXPECT_FLOAT_EQ(sa.contours[i]->points[j]->y, sb.contours[i]->points[j]->y);
        }
    }
}

TEST(CricutGlyph, ShadowGrowsByThreePercentOfTheEm) {
    CQB_CricutObjectGlyph glyph;
    LegacyParsed parsed(kinds_glyph({"0", "0", "1", "1"}, {{"style", "shadow"}},
                                    {legacy_square(100, 100, 100)}));
    ASSERT_TRUE(glyph.ReadXml(parsed.root()));
    ASSERT_NE(glyph.shadow, nullptr);
    ASSERT_FALSE(glyph.shadow->contours.empty());
    float lo = 1e9f, hi = -1e9f;
    for (const auto& contour : glyph.shadow->contours) {
        for (const auto& p : contour->points) {
            lo = std::min(lo, p->x0);
            hi = std::max(hi, p->x0);
        }
    }
    EXPECT_NEAR(hi - lo, 163.488, 1.0);
    EXPECT_NEAR(lo, 100 - 31.744, 1.0);
}

TEST(CricutGlyph, StylesChooseTheContoursThatAreConverted) {
    struct Case {
        const char* style;
        std::size_t sub_paths;
        double across;  // of the first sub-path
    };
    // A 400 ring with a 200 hole; the shadow grows the ring by 31.744 and shrinks the hole.
    const Case cases[] = {{"normal", 2, 400},
                          {"blackout", 1, 400},
                          {"shadow", 2, 463.488},
                          {"shadow_blackout", 1, 463.488}};
    for (const Case& c : cases) {
        CQB_CricutObjectGlyph glyph;
        LegacyParsed parsed(kinds_glyph({"0", "0", "1", "1"},
                                        {{"style", c.style}},
                                        {legacy_square(0, 0, 400), legacy_square(100, 100, 200)}));
        ASSERT_TRUE(glyph.ReadXml(parsed.root()));
        glyph.unit_factor = 1.0;  // placed in base units, to compare sizes directly
        glyph.width = glyph.design_width;
        glyph.Update();
        CQB_VemoObjectGroup target;
        glyph.ConvertInto(&target, 0);
        const auto shapes = target.ChildPointers();
        ASSERT_EQ(shapes.size(), 1u);
        const auto& list = *shapes[0]->GetPathList();
        ASSERT_EQ(list.subPaths.size(), c.sub_paths) << c.style;
        const tarnix::geometry::Box& box = list.subPaths[0]->nodeBox;
        EXPECT_NEAR(box.x2 - box.x1, c.across, 1.5) << c.style;
    }
}

TEST(CricutShapes, AnOffsetWithoutEdgesLeavesAnEmptyShadow) {
    CQB_CricutObjectGlyph glyph;
    LegacyParsed parsed(kinds_glyph({"0", "0", "1", "1"}, {{"style", "shadow"}},
                                    {{{{0, 0, "l"}, {100, 0, "l"}, {0, 0, "l"}}}}));
    ASSERT_TRUE(glyph.ReadXml(parsed.root()));
    ASSERT_NE(glyph.shadow, nullptr);
    EXPECT_TRUE(glyph.shadow->contours.empty());
    CQB_VemoObjectGroup target;
    glyph.ConvertInto(&target, 0);
    const auto shapes = target.ChildPointers();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes[0]->GetPathList()->subPaths.empty());
}

TEST(CricutConversion, ContourKindsGiveLinesAndCubics) {
    struct Case {
        std::vector<LegacyPt> points;
        std::vector<bool> controls;  // per node after the close
        bool closed;
    };
    const Case cases[] = {
        {{{0, 0, "l"}, {100, 0, "c"}, {120, 20, "co"}, {120, 80, "co"}, {100, 100, "l"}},
         {false, false, true, true, false, false}, true},
        // A cubic cut short: the walk stops at the last point and the sub-path closes.
        {{{0, 0, "l"}, {100, 0, "c"}, {120, 20, "co"}}, {false, false, false}, true},
        // One point has nothing to close.
        {{{0, 0, "c"}}, {false}, false},
    };
    for (const Case& c : cases) {
        CQB_CricutObject o;
        LegacyParsed parsed(legacy_outlines(1024, 1024, {{c.points}}));
        o.ReadOutlines(parsed.root());
        o.Update();
        CQB_VemoObjectGroup target;
        o.ConvertInto(&target, 3);
        const CQB_VemoSubPath& sub = kinds_first_sub_path(target);
        ASSERT_EQ(sub.nodes.size(), c.controls.size()) << c.points.size();
        for (std::size_t i = 0; i < c.controls.size(); ++i) {
            EXPECT_EQ(sub.nodes[i]->IsControl(), c.controls[i]) << i;
        }
        EXPECT_EQ(sub.closed != 0, c.closed);
        EXPECT_EQ(o.conversion_index, 3);
    }
}

TEST(CricutConversion, AGroupGivesOneProgramGroupWithAShapePerChild) {
    struct Case {
        const char* group_x;
        double expected_dx;
    };
    const Case cases[] = {{"0", 0}, {"1", 56}, {"0.5", 28}};
    std::vector<double> first_x;
    for (const Case& c : cases) {
        auto group = kinds_group(kinds_glyph({"0", "0", "0.5", "1"}) +
                                     kinds_glyph({"0.5", "0", "0.5", "1"}),
                                 {{"x", c.group_x}, {"w", "1"}, {"h", "1"}});
        CQB_VemoObjectGroup target;
        group->ConvertInto(&target, 0);
        const auto groups = target.ChildPointers();
        ASSERT_EQ(groups.size(), 1u);
        const auto shapes = groups[0]->ChildPointers();
        ASSERT_EQ(shapes.size(), 2u);
        const auto& sub = *shapes[1]->GetPathList()->subPaths.at(0);
        first_x.push_back(sub.nodes[1]->x);
        EXPECT_NEAR(first_x.back() - first_x.front(), c.expected_dx, 1e-3) << c.group_x;
        EXPECT_LT(shapes[0]->GetPathList()->nodeBoxUnion.x1,
                  shapes[1]->GetPathList()->nodeBoxUnion.x1)
            << "children in order";
    }
}

TEST(CricutGlyph, DumpListsTheMetricsAndEveryPoint) {
    CQB_CricutObjectGlyph glyph;
    LegacyParsed parsed(kinds_glyph({"0", "0", "1", "1"}, {{"ascent", "800"}},
                                    {{{{1, 2, "l"}, {3, 4, "c"}, {5, 6, "co"}}}}));
    ASSERT_TRUE(glyph.ReadXml(parsed.root()));
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    glyph.Dump(file);
    std::rewind(file);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, file) != nullptr) {
        text += buf;
    }
    std::fclose(file);
    const char* const expected[] = {
        "Dump Glyph: A\n",
        "Ascent: 800.000000, Descent: 0.000000, Leading: 0.000000, Adv: 600.000000\n",
        "Contour\npath->push_back( new POINT_TYPE(1.000000, 2.000000, POINT_TYPE::LINE_POINT));\n",
        "POINT_TYPE(3.000000, 4.000000, POINT_TYPE::CURVE_POINT));\n",
        "POINT_TYPE(5.000000, 6.000000, POINT_TYPE::CURVE_CONTROL_POINT));\n",
    };
    for (const char* line : expected) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    }
}

}  // namespace
}  // namespace tarnix::test
