// The version-1 base object: setters, transform, style rules, attribute reading, contour
// classification, hull collection and the conversion into program path shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "formats/legacy/v1/cricut_kinds.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/legacy/legacy_xml.h"

namespace tarnix::test {
namespace {

// A base object whose outlines are read from the element text of the contours.
void cricut_base_read(CQB_CricutObject& o, const std::vector<LegacyContour>& contours,
                      double emh = 1024) {
    LegacyParsed parsed(legacy_outlines(emh, emh, contours));
    ASSERT_NE(parsed.root(), nullptr);
    o.ReadOutlines(parsed.root());
    o.em_width = o.em_height = emh;
}

// The one path shape a conversion appended to the group.
CQB_VemoObject* cricut_base_converted(CQB_CricutObject& o, CQB_VemoObjectGroup& target) {
    o.ConvertInto(&target, 0);
    const auto children = target.ChildPointers();
    return children.empty() ? nullptr : children.back();
}

TEST(CricutObject, SetAngleKeepsNegativeAnglesAndReducesFullTurns) {
    struct Case {
        double angle;
        double expected;
    };
    const Case cases[] = {{725, 5}, {-30, -30}, {360, 0}, {359.5, 359.5}};
    for (const Case& c : cases) {
        CQB_CricutObject o;
        o.SetAngle(c.angle);
        EXPECT_DOUBLE_EQ(o.angle, c.expected) << c.angle;
        EXPECT_DOUBLE_EQ(o.skew_angle, c.expected) << "skew follows while not independent";
    }
}

TEST(CricutObject, SetShadowSizeClampsButTheAttributeIsStoredAsWritten) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {{12, 10}, {-1, 0}, {4.5, 4.5}};
    for (const Case& c : cases) {
        CQB_CricutObject o;
        o.SetShadowSize(c.value);
        EXPECT_DOUBLE_EQ(o.shadow_size, c.expected) << c.value;
    }
    LegacyParsed parsed(legacy_element("glyph", {{"shadow_size", "12"}, {"style", "Shadow"}}));
    CQB_CricutObject o;
    o.ReadCommonAttributes(parsed.root());
    EXPECT_DOUBLE_EQ(o.shadow_size, 12);
    EXPECT_EQ(o.style, CQB_CricutObject::kStyleNormal) << "style words are case-sensitive";
}

TEST(CricutObject, StyleWordsAndFlags) {
    struct Case {
        const char* word;
        std::int32_t expected;
    };
    const Case cases[] = {{"normal", 0}, {"shadow", 1},   {"blackout", 2},
                          {"shadow_blackout", 3}, {"mixed", 4}, {"Blackout", 0}, {"", 0}};
    for (const Case& c : cases) {
        LegacyParsed parsed(legacy_element(
            "glyph", {{"style", c.word}, {"weld", "TRUE"}, {"keep_aspect_ratio", "yes"}}));
        CQB_CricutObject o;
        o.ReadCommonAttributes(parsed.root());
        EXPECT_EQ(o.style, c.expected) << c.word;
        EXPECT_EQ(o.weld, 1);
        EXPECT_EQ(o.keep_aspect_ratio, 0);
    }
}

TEST(CricutObject, ClassifyContoursMarksEveryNestedContourInterior) {
    CQB_CricutObject nested;
    cricut_base_read(nested, {legacy_square(0, 0, 100), legacy_square(10, 10, 80),
                              legacy_square(20, 20, 60)});
    nested.ClassifyContours(false);
    const std::int32_t expected[] = {0, 2, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nested.contours[static_cast<std::size_t>(i)]->type, expected[i]) << i;
    }
    CQB_CricutObject alone;
    cricut_base_read(alone, {legacy_square(0, 0, 100)});
    alone.ClassifyContours(false);
    EXPECT_EQ(alone.contours[0]->type, CQB_CricutContour::kExterior);
}

TEST(CricutObject, ApplyTransformTurnsByTheAngleAboutTheCentre) {
    struct Case {
        double angle;
        double ex, ey;
    };
    const Case cases[] = {{90, 0, 1}, {0, 1, 0}, {180, -1, 0}};
    for (const Case& c : cases) {
        CQB_CricutObject o;
        cricut_base_read(o, {{{{1, 0, "l"}}}});
        o.angle = o.skew_angle = c.angle;
        o.ApplyTransform(0, 0);
        const CQB_CricutPoint& p = *o.contours[0]->points[0];
        EXPECT_NEAR(p.x, c.ex, 1e-6) << c.angle;
        EXPECT_NEAR(p.y, c.ey, 1e-6) << c.angle;
    }
}

TEST(CricutObject, PointInOutlineOnASquare) {
    CQB_CricutObject o;
    cricut_base_read(o, {legacy_square(0, 0, 100)});
    o.Update();
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {{50, 50, true}, {150, 50, false}, {50, 0, true}, {50, 100, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(o.PointInOutline(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(CricutObject, ConversionTruncatesOnlyTheFirstPointOfAContour) {
    CQB_CricutObject o;
    cricut_base_read(o, {{{{10.75, -20.5, "l"}, {50.25, 20.5, "l"}, {10.75, 60.125, "l"}}}});
    o.Update();
    CQB_VemoObjectGroup target;
    CQB_VemoObject* shape = cricut_base_converted(o, target);
    ASSERT_NE(shape, nullptr);
    const auto& sub = *shape->GetPathList()->subPaths.at(0);
    ASSERT_GE(sub.nodes.size(), 3u);
    EXPECT_DOUBLE_EQ(sub.nodes[0]->x, 10);
    EXPECT_DOUBLE_EQ(sub.nodes[0]->y, -20) << "toward zero";
    EXPECT_DOUBLE_EQ(sub.nodes[1]->x, 50.25);
    EXPECT_DOUBLE_EQ(sub.nodes[2]->y, 60.125);
    EXPECT_EQ(o.conversion_index, 0);
}

TEST(CricutObject, BlackoutLeavesTheHolesOut) {
    CQB_CricutObject o;
    cricut_base_read(o, {legacy_square(0, 0, 100), legacy_square(20, 20, 40)});
    o.SetStyle(CQB_CricutObject::kStyleBlackout);
    CQB_VemoObjectGroup target;
    CQB_VemoObject* shape = cricut_base_converted(o, target);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetPathList()->subPaths.size(), 1u);
}

TEST(CricutObject, ShadowStyleConvertsTheShadow) {
    CQB_CricutObject o;
    cricut_base_read(o, {legacy_square(0, 0, 100)});
    o.SetStyle(CQB_CricutObject::kStyleShadow);
    ASSERT_NE(o.shadow, nullptr);
    ASSERT_FALSE(o.shadow->contours.empty());
    CQB_VemoObjectGroup target;
    CQB_VemoObject* shape = cricut_base_converted(o, target);
    ASSERT_NE(shape, nullptr);
    const auto& list = *shape->GetPathList();
    ASSERT_EQ(list.subPaths.size(), o.shadow->contours.size());
    // 3 % of a 1024 em plus the extra thousandth: 31.744 on each side.
    const tarnix::geometry::Box& box = list.nodeBoxUnion;
    EXPECT_NEAR(box.x2 - box.x1, 163.488, 1.0);

    CQB_CricutObject empty;
    empty.SetStyle(CQB_CricutObject::kStyleShadow);
    EXPECT_EQ(empty.shadow, nullptr);
    CQB_VemoObjectGroup target2;
    CQB_VemoObject* none = cricut_base_converted(empty, target2);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->GetPathList()->subPaths.empty());
}

TEST(CricutObject, CollectOutsideLeavesAWeldedObjectAlone) {
    CQB_CricutObject o;
    cricut_base_read(o, {legacy_square(0, 0, 112)});
    o.Update();
    std::vector<CQB_CricutObject*> found;
    o.weld = 1;
    o.outside_area = 1;
    o.CollectOutside(0.5, 3, 0.5, 3, &found);
    EXPECT_EQ(o.outside_area, 1);
    EXPECT_TRUE(found.empty());
    o.weld = 0;
    o.CollectOutside(0.5, 3, 0.5, 3, &found);
    EXPECT_EQ(o.outside_area, 1) << "the hull starts at 0, left of 28";
    EXPECT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(o.hull_xmax, 112);
    o.CollectOutside(0, 2, 0, 2, &found);
    EXPECT_EQ(o.outside_area, 0);
}

TEST(CricutObject, FarPointsGiveFiniteHullBounds) {
    CQB_CricutObjectGlyph glyph;
    const std::string text = legacy_element(
        "glyph", {{"w", "1e30"}, {"h", "1e30"}, {"advance_width", "1024"}},
        legacy_outlines(1024, 1024, {legacy_square(0, 0, 1000)}));
    LegacyParsed parsed(text);
    ASSERT_TRUE(glyph.ReadXml(parsed.root()));
    std::vector<CQB_CricutObject*> found;
    glyph.CollectOutside(0, 1, 0, 1, &found);
    for (double v : {glyph.hull_xmin, glyph.hull_xmax, glyph.hull_ymin, glyph.hull_ymax}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_LE(std::abs(v), 2147483648.0);
    }
    EXPECT_EQ(found.size(), 1u);
}

TEST(CricutObject, RealsThatAreNotFiniteCountAsAbsent) {
    for (const char* text : {"nan", "inf", "-inf", "1e999"}) {
        CQB_CricutObjectGlyph glyph;
        LegacyParsed parsed(legacy_element(
            "glyph", {{"x", text}, {"w", text}, {"shadow_size", text}, {"advance_width", "512"}},
            legacy_outlines(1024, 1024, {{{{1, 2, "l"}, {std::nan(""), 5, "l"}}}})));
        ASSERT_TRUE(glyph.ReadXml(parsed.root()));
        EXPECT_DOUBLE_EQ(glyph.x, 0) << text;
        EXPECT_DOUBLE_EQ(glyph.width, 1.0) << "the width held from before the read";
        EXPECT_DOUBLE_EQ(glyph.shadow_size, 3.0) << text;
        for (const auto& p : glyph.contours[0]->points) {
            EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y)) << text;
        }
    }
}

TEST(CricutObject, CommonAttributesAndOutlinesRoundTrip) {
    CQB_CricutObjectGlyph source;
    LegacyParsed parsed(legacy_element(
        "glyph",
        {{"x", "0.25"}, {"y", "0.5"}, {"w", "0.75"}, {"h", "1.5"}, {"angle", "30"},
         {"skew", "30"}, {"style", "blackout"}, {"weld", "true"}, {"advance_width", "700"}},
        legacy_outlines(1024, 1024,
                        {legacy_square(0, 0, 100, "e"),
                         {{{10.5, 10.25, "c"}, {20, 0, "co"}, {30, 0, "co"}, {40, 10, "c"}},
                          "i"}})));
    ASSERT_TRUE(source.ReadXml(parsed.root()));
    tarnix::formats::ProjectTextWriter writer;
    writer.WriteRaw("<glyph");
    source.WriteCommonAttributes(writer);
    writer.WriteRaw(" advance_width=\"700\" >\n");
    source.WriteOutlines(writer);
    writer.WriteRaw("</glyph>\n");
    LegacyParsed back_text(writer.Text());
    ASSERT_NE(back_text.root(), nullptr) << writer.Text();
    CQB_CricutObjectGlyph back;
    ASSERT_TRUE(back.ReadXml(back_text.root()));
    EXPECT_NEAR(back.x, source.x, 1e-6);
    EXPECT_NEAR(back.y, source.y, 1e-6);
    EXPECT_NEAR(back.width, source.width, 1e-6);
    EXPECT_NEAR(back.height, source.height, 1e-6);
    EXPECT_NEAR(back.angle, source.angle, 1e-6);
    EXPECT_EQ(back.style, source.style);
    EXPECT_EQ(back.weld, source.weld);
    ASSERT_EQ(back.contours.size(), source.contours.size());
    for (std::size_t i = 0; i < source.contours.size(); ++i) {
        const auto& a = *source.contours[i];
        const auto& b = *back.contours[i];
        EXPECT_EQ(a.type, b.type);
        ASSERT_EQ(a.points.size(), b.points.size());
        for (std::size_t j = 0; j < a.points.size(); ++j) {
            EXPECT_FLOAT_EQ(a.points[j]->x0, b.points[j]->x0);
            EXPECT_FLOAT_EQ(a.points[j]->y0, b.points[j]->y0);
            EXPECT_EQ(a.points[j]->kind, b.points[j]->kind);
        }
    }
}

}  // namespace
}  // namespace tarnix::test
