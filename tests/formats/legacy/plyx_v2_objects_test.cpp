// Version-2 object elements: the common attributes, transforms, outlines with keyed offsets,
// plain objects, shapes, groups, rhinestone and lattice settings, and the stand-alone outline
// writer.
#include <libxml/tree.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/derived/stone_set.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "formats/legacy/v2/decimal_offset.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/project/object_support.h"

namespace tarnix::test {
namespace {

std::vector<const CQB_VemoPathNode*> v2o_nodes(const CQB_VemoObject& object) {
    std::vector<const CQB_VemoPathNode*> nodes;
    for (const auto& sub_path : object.path_list.subPaths) {
        if (sub_path != nullptr) {
            for (const auto& node : sub_path->nodes) {
                nodes.push_back(node.get());
            }
        }
    }
    return nodes;
}

// A shape of the given sub-paths of (x, y, kind) nodes, each finished as written.
std::unique_ptr<CQB_VemoObjectShape> v2o_shape(
    const std::vector<std::vector<LegacyKeyedPt>>& sub_paths, int contour = 0) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    for (const auto& points : sub_paths) {
        bool first = true;
        for (const LegacyKeyedPt& pt : points) {
            auto node = geometry::make_node(pt.x, pt.y,
                                  std::string(pt.kind) == "co" ? kNodeControl : kNodePoint);
            if (first) {
                shape->path_list.BeginSubPathWithNode(std::move(node), 0);
                shape->path_list.openSubPath->nestingState = contour;
                first = false;
            } else {
                shape->path_list.AddNode(std::move(node));
            }
        }
        shape->path_list.FinishOpenSubPath(0);
    }
    return shape;
}

void v2o_expect_same_nodes(const CQB_VemoObject& a, const CQB_VemoObject& b, double tolerance) {
    const auto na = v2o_nodes(a);
    const auto nb = v2o_nodes(b);
    ASSERT_EQ(na.size(), nb.size());
    for (std::size_t k = 0; k < na.size(); ++k) {
        EXPECT_NEAR(na[k]->x0, nb[k]->x0, tolerance) << k;
        EXPECT_NEAR(na[k]->y0, nb[k]->y0, tolerance) << k;
        EXPECT_EQ(na[k]->kind, nb[k]->kind) << k;
    }
}

class PlyxV2Objects : public StyledProjectTest {
protected:
    void TearDown() override {
        ClearStoneSets();
        StyledProjectTest::TearDown();
    }
    // The element read into `object` through the kind dispatch.
    template <class T>
    std::unique_ptr<T> read(std::unique_ptr<T> object, const std::string& xml,
                            bool* answer = nullptr) {
        LegacyParsed parsed(xml);
        EXPECT_NE(parsed.root(), nullptr) << xml;
        if (parsed.root() == nullptr) {
            return object;
        }
        const bool ok = v2.ReadObjectByKind(*object, parsed.root());
        if (answer != nullptr) {
            *answer = ok;
        }
        return object;
    }
    std::unique_ptr<CQB_VemoObjectShape> shape(const std::string& attributes,
                                               const std::string& children = "") {
        return read(std::make_unique<CQB_VemoObjectShape>(),
                    "<shape " + attributes + ">" + children + "</shape>");
    }
    std::string write(CQB_VemoObject& object) {
        formats::ProjectTextWriter writer;
        v2.WriteObjectByKind(object, writer);
        return writer.Text();
    }
    CQB_VemoPlyxV2 v2;
};

TEST_F(PlyxV2Objects, TransformsOfNineMinusOnesAreTheIdentity) {
    const std::string nine = "a=\"-1\" b=\"-1\" c=\"-1\" d=\"-1\" e=\"-1\" f=\"-1\" g=\"-1\" h=\"-1\" i=\"-1\"";
    auto identity = shape("", "<transform " + nine + " />");
    EXPECT_EQ(identity->transform.m, CQB_Matrix3x3{}.m);
    const std::string eight = "a=\"-1\" b=\"-1\" c=\"-1\" d=\"-1\" e=\"-1\" f=\"-1\" g=\"2\" h=\"-1\" i=\"-1\"";
    CQB_VemoObjectShape kept;
    LegacyParsed parsed("<transform " + eight + " />");
    v2.ReadTransform(kept, parsed.root());
    EXPECT_EQ(kept.transform.m[6], 2);
    EXPECT_EQ(kept.transform.m[0], -1);
    EXPECT_EQ(kept.transform.m[8], -1);
    // An entry that is not finite counts as absent.
    auto odd = shape("", "<transform a=\"2\" g=\"1e999\" h=\"-1e999\" />");
    EXPECT_EQ(odd->transform.m[0], 2);
    EXPECT_EQ(odd->transform.m[6], 0);
    EXPECT_EQ(odd->transform.m[7], 0);
}

TEST_F(PlyxV2Objects, IdsSelectionAndShadowSizes) {
    auto selected = std::make_unique<CQB_VemoObjectShape>();
    selected->selected = 1;
    selected = read(std::move(selected), "<shape selected=\"true\" />");
    EXPECT_EQ(selected->selected, 0);

    EXPECT_EQ(shape("id=\"010\"")->GetId(), 8u);
    EXPECT_EQ(shape("id=\"0x10\"")->GetId(), 16u);
    EXPECT_EQ(v2.data.highest_object_id, 16u);

    EXPECT_DOUBLE_EQ(shape("shadow_size=\"72\"")->shadow_size, 1.0);
    CQB_VemoObjectGlyph glyph;
    LegacyParsed parsed("<glyph shadow_size=\"72\" />");
    v2.ReadObjectAttributes(glyph, parsed.root());
    EXPECT_DOUBLE_EQ(glyph.shadow_size, 0.2);
    // Reals that are not finite count as absent.
    auto odd = std::make_unique<CQB_VemoObjectShape>();
    odd->shadow_size = 0.5;
    odd = read(std::move(odd), "<shape shadow_size=\"1e999\" />");
    EXPECT_DOUBLE_EQ(odd->shadow_size, 0);
}

TEST_F(PlyxV2Objects, WordsAndScoreLines) {
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    ASSERT_NE(set, nullptr);
    ASSERT_GE(set->styles.size(), 2u);
    auto scored = shape("cutdraw_type=\"score\"");
    EXPECT_EQ(scored->cutdraw_type, static_cast<std::uint32_t>(kCut));
    ASSERT_NE(scored->dash_style, nullptr);
    EXPECT_EQ(scored->dash_style, set->styles[1].get());
    EXPECT_DOUBLE_EQ(scored->dash_style->lengths[0], 6);
    EXPECT_DOUBLE_EQ(scored->dash_style->lengths[1], 6);

    struct Case {
        const char* attributes;
        std::uint32_t cut;
        std::uint32_t fill;
    };
    // Unknown words, capitals and the words of later versions leave the field.
    const Case cases[] = {{"cutdraw_type=\"Cut\"", 1, 1},
                          {"cutdraw_type=\"draw\"", 1, 1},
                          {"cutdraw_type=\"printcut_print\"", 4, 1},
                          {"cutdraw_type=\"none\"", 1, 1},
                          {"fill_type=\"gradient\"", 1, 1},
                          {"fill_type=\"pattern\"", 1, 2}};
    for (const Case& c : cases) {
        auto object = std::make_unique<CQB_VemoObjectShape>();
        object->cutdraw_type = 1;
        object->fill_type = 1;
        object = read(std::move(object), std::string("<shape ") + c.attributes + " />");
        EXPECT_EQ(object->cutdraw_type, c.cut) << c.attributes;
        EXPECT_EQ(object->fill_type, c.fill) << c.attributes;
    }
    // A word the version has none for is written empty.
    CQB_VemoObjectShape gradient;
    gradient.fill_type = 3;
    EXPECT_NE(write(gradient).find("fill_type=\"\""), std::string::npos);
}

TEST_F(PlyxV2Objects, LineStylesAndPens) {
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    ASSERT_NE(set, nullptr);
    const std::size_t built_in = set->styles.size();
    EXPECT_EQ(shape("stroke_sz=\"0\" stroke_d1=\"6\" stroke_g1=\"6\"")->dash_style, nullptr);
    auto equal = shape("stroke_sz=\"2\" stroke_d1=\"6\" stroke_g1=\"6\"");
    EXPECT_EQ(equal->dash_style, set->styles[1].get());
    const std::string custom =
        "stroke_sz=\"2\" stroke_custom=\"true\" stroke_d1=\"5\" stroke_g1=\"7\"";
    auto a = shape(custom);
    auto b = shape(custom);
    EXPECT_EQ(set->styles.size(), built_in + 1);
    ASSERT_NE(a->dash_style, nullptr);
    EXPECT_EQ(a->dash_style, b->dash_style);

    add_pen_set();
    auto with_pen =
        shape("stroke_pen_color=\"255\" stroke_pen_name=\"Red\" stroke_pen_set_name=\"Set\"");
    ASSERT_NE(with_pen->pen, nullptr);
    EXPECT_STREQ(with_pen->pen->name.c_str(), L"Red");
    auto back = read(std::make_unique<CQB_VemoObjectShape>(), write(*with_pen));
    ASSERT_NE(back->pen, nullptr);
    EXPECT_STREQ(back->pen->set_name.c_str(), L"Set");
    // A set no set is named clears the pen.
    back = read(std::move(back), "<shape stroke_pen_color=\"255\" stroke_pen_name=\"Red\" "
                                 "stroke_pen_set_name=\"Other\" />");
    EXPECT_EQ(back->pen, nullptr);
}

TEST_F(PlyxV2Objects, StartLengthOnlyWithALineStyle) {
    CQB_VemoObjectGroupPath pair;
    pair.AdoptChild(std::make_unique<CQB_VemoObjectShape>());
    pair.AdoptChild(std::make_unique<CQB_VemoObjectGroupTextPath>());
    auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(pair.GetText());
    ASSERT_NE(text, nullptr);
    text->SetStartLength(1.5);
    const double before = text->GetStartLength();
    LegacyParsed ignored("<group_path start_length=\"3\" />");
    v2.ReadObjectAttributes(pair, ignored.root());
    EXPECT_DOUBLE_EQ(text->GetStartLength(), before);
    // The compound path itself is read by the layer reader only.
    bool answer = true;
    auto compound = read(std::make_unique<CQB_VemoObjectGroupPath>(), "<group_path />", &answer);
    EXPECT_FALSE(answer);
}

TEST_F(PlyxV2Objects, PathAndPointWords) {
    auto object = shape("", legacy_keyed_outlines(0, {{0, {{1, 2, "c", "s"}, {3, 4, "l", "x"}}, "x"},
                                                      {0, {{1, 1, "l"}, {2, 2, "l"}}, "i"}}));
    ASSERT_EQ(object->path_list.subPaths.size(), 2u);
    EXPECT_EQ(object->path_list.subPaths[0]->nestingState, 0);
    EXPECT_EQ(object->path_list.subPaths[1]->nestingState, 2);
    const auto nodes = v2o_nodes(*object);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0]->kind, kNodePoint);
    EXPECT_EQ(nodes[0]->joinType, kJoinSmooth);
    EXPECT_EQ(nodes[1]->joinType, kJoinCusp);
}

TEST_F(PlyxV2Objects, ControlNodesMakeCubicsOrAreDropped) {
    struct Case {
        std::vector<LegacyKeyedPt> points;
        std::size_t nodes;
    };
    const Case cases[] = {
        {{{0, 0, "l"}, {1, 1, "co"}, {2, 0, "l"}}, 1},
        {{{0, 0, "l"}, {1, 1, "co"}, {2, 1, "co"}, {3, 0, "l"}}, 4},
        {{{0, 0, "l"}, {1, 1, "co"}, {2, 1, "co"}, {3, 1, "co"}, {4, 0, "l"}, {5, 0, "l"}}, 2},
        {{{0, 0, "l"}, {1, 0, "l"}, {1, 1, "co"}}, 2},
    };
    for (const Case& c : cases) {
        auto object = shape("", legacy_keyed_outlines(5000, {{400, c.points}}));
        EXPECT_EQ(v2o_nodes(*object).size(), c.nodes);
    }
    auto cubic = shape("", legacy_keyed_outlines(5000, {{400, cases[1].points}}));
    const auto nodes = v2o_nodes(*cubic);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[1]->kind, kNodeControl);
    EXPECT_EQ(nodes[2]->kind, kNodeControl);
    EXPECT_NEAR(nodes[3]->x, 3, 1e-9);
}

TEST_F(PlyxV2Objects, OffsetsComeOffOnlyWithBothKeys) {
    // Hand-written: K = 4100, S = 300, P = 2 and a point numbered 3.
    const std::uint32_t k = 4100, s = 300, p = 2, q = 3;
    const double dx = ((q << (k & 15u)) & 0xFFFu) + (((k << 2) + 600) & 0x7FFu);
    const double dy = (((k + s) >> (q & 15u)) & 0xFFFu) + (((s << p) + 2 * k) & formats::kKeyedYMask);
    const std::string point = "<pt i=\"3\" x=\"" + legacy_number(7000.5) + "\" y=\"" +
                              legacy_number(9000.25) + "\" t=\"l\" />";
    auto keyed = shape("", "<outlines emx=\"4100\"><path i=\"1\" s=\"1\"><pt i=\"1\" x=\"0\" "
                           "y=\"0\" /></path><path i=\"2\" s=\"300\">" +
                               point + "</path></outlines>");
    auto nodes = v2o_nodes(*keyed);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_DOUBLE_EQ(nodes[1]->x, 7000.5 - dx);
    EXPECT_DOUBLE_EQ(nodes[1]->y, 9000.25 - dy);
    // No "emx", or a path without "s": as stored.
    for (const std::string& xml :
         {"<outlines><path i=\"2\" s=\"300\">" + point + "</path></outlines>",
          "<outlines emx=\"4100\"><path i=\"2\">" + point + "</path></outlines>"}) {
        auto plain = shape("", xml);
        nodes = v2o_nodes(*plain);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_DOUBLE_EQ(nodes[0]->x, 7000.5);
        EXPECT_DOUBLE_EQ(nodes[0]->y, 9000.25);
    }
    // The builder's formula and the reader's agree on many keys.
    for (std::uint32_t key : {4099u, 4100u, 20000u, 36866u}) {
        auto object = shape("", legacy_keyed_outlines(key, {{263, {{1.25, -2.5, "l"}, {3, 4, "l"}}},
                                                            {4358, {{-7, 8.125, "l"}}}}));
        nodes = v2o_nodes(*object);
        ASSERT_EQ(nodes.size(), 3u);
        EXPECT_NEAR(nodes[0]->x, 1.25, 1e-9);
        EXPECT_NEAR(nodes[1]->y, 4, 1e-9);
        EXPECT_NEAR(nodes[2]->x, -7, 1e-9);
        EXPECT_NEAR(nodes[2]->y, 8.125, 1e-9);
    }
}

TEST_F(PlyxV2Objects, DecimalOffsetsReadBackExactly) {
    EXPECT_EQ(formats::legacy::add_decimal_offset(1.234567, 3000), "3001.234567");
    EXPECT_EQ(formats::legacy::add_decimal_offset(-1.5, 1), "-0.5");
    EXPECT_EQ(formats::legacy::add_decimal_offset(-3000.25, 3000), "-0.25");
    EXPECT_EQ(formats::legacy::add_decimal_offset(0.00001, 2047), "2047.00001");
    double value = 0;
    ASSERT_TRUE(formats::legacy::subtract_decimal_offset("3001.234567", 3000, value));
    EXPECT_EQ(value, 1.234567);
    ASSERT_TRUE(formats::legacy::subtract_decimal_offset("1e3", 1000, value));
    EXPECT_EQ(value, 0);
    value = 5;
    EXPECT_FALSE(formats::legacy::subtract_decimal_offset("1e999", 1, value));
    EXPECT_EQ(value, 5);
    // Written with its offsets and read, x = 1.234567 comes back as it was.
    auto one = v2o_shape({{{1.234567, 7.654321, "l"}, {2, 2, "l"}}});
    auto back = read(std::make_unique<CQB_VemoObjectShape>(), write(*one));
    const auto nodes = v2o_nodes(*back);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->x, 1.234567);
    EXPECT_EQ(nodes[0]->y, 7.654321);
}

TEST_F(PlyxV2Objects, EveryWriteDrawsNewKeys) {
    auto object = v2o_shape({{{0.5, 0.5, "l"}, {1, 0.5, "l"}, {1, 1, "l"}}});
    const std::string first = write(*object);
    const std::string second = write(*object);
    EXPECT_NE(first, second);
    auto a = read(std::make_unique<CQB_VemoObjectShape>(), first);
    auto b = read(std::make_unique<CQB_VemoObjectShape>(), second);
    v2o_expect_same_nodes(*a, *object, 0);
    v2o_expect_same_nodes(*b, *object, 0);
}

TEST_F(PlyxV2Objects, ObjectsHoldShapesAndGroups) {
    const std::string xml =
        "<object id=\"3\"><object id=\"4\">" +
        legacy_keyed_outlines(0, {{0, {{0, 0, "l"}, {1, 0, "l"}}}}) +
        "</object><object_group id=\"5\">" +
        legacy_keyed_outlines(0, {{0, {{0, 0, "l"}, {1, 0, "l"}}}}) + "</object_group></object>";
    auto object = read(std::make_unique<CQB_VemoObject>(), xml);
    ASSERT_EQ(object->children.size(), 2u);
    EXPECT_EQ(object->children[0]->GetKind(), static_cast<std::uint32_t>(kKindShape));
    EXPECT_EQ(v2o_nodes(*object->children[0]).size(), 2u);
    // The group reader passes "outlines" over.
    EXPECT_EQ(object->children[1]->GetKind(), static_cast<std::uint32_t>(kKindGroup));
    EXPECT_TRUE(v2o_nodes(*object->children[1]).empty());
    // A shape does not take nested objects.
    auto plain = shape("", "<object id=\"9\" />");
    EXPECT_TRUE(plain->children.empty());
}

TEST_F(PlyxV2Objects, GroupsByReferenceOrInFull) {
    CQB_VemoObjectGroup group;
    group.SetIdFromFile(20);
    auto member = v2o_shape({{{0, 0, "l"}, {1, 1, "l"}}});
    member->SetIdFromFile(21);
    group.AdoptChild(std::move(member));
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    inner->SetIdFromFile(22);
    auto deep = v2o_shape({{{2, 2, "l"}, {3, 3, "l"}}});
    deep->SetIdFromFile(23);
    inner->AdoptChild(std::move(deep));
    group.AdoptChild(std::move(inner));

    const std::string by_reference = write(group);
    EXPECT_NE(by_reference.find("<obj id=\"21\" />"), std::string::npos);
    EXPECT_NE(by_reference.find("<obj_group id=\"22\" />"), std::string::npos);
    EXPECT_EQ(by_reference.find("<shape"), std::string::npos);
    auto refs = read(std::make_unique<CQB_VemoObjectGroup>(), by_reference);
    EXPECT_TRUE(refs->children.empty());
    EXPECT_EQ(v2.group_member_ids[refs.get()], (CQB_VemoPlyxV2::MemberIds{21, 22}));

    v2.data.write_mode = CQB_VemoPlyxV2::kWriteMembersInFull;
    const std::string in_full = write(group);
    EXPECT_EQ(in_full.find("<obj "), std::string::npos);
    auto full = read(std::make_unique<CQB_VemoObjectGroup>(), in_full);
    ASSERT_EQ(full->children.size(), 2u);
    EXPECT_EQ(full->children[0]->GetId(), 21u);
    ASSERT_EQ(full->children[1]->children.size(), 1u);
    EXPECT_EQ(full->children[1]->children[0]->GetId(), 23u);
    v2o_expect_same_nodes(*full->children[1]->children[0], *group.children[1]->children[0], 1e-9);
}

TEST_F(PlyxV2Objects, RhinestoneAndLatticeSettings) {
    // Without a stone registry: the defaults, and the reader answers true.
    CQB_VemoRhinestoneSettings none;
    LegacyParsed element("<rhinestone name=\"Nothing\" sizemm=\"5\" />");
    EXPECT_TRUE(v2.ReadRhinestone(none, element.root()));
    EXPECT_DOUBLE_EQ(none.sizemm, 3.2);
    EXPECT_EQ(none.stone, nullptr);

    CQB_VemoStoneSet* stones = AddStoneSet();
    ASSERT_NE(stones, nullptr);
    document::add_builtin_stones(stones);
    ASSERT_FALSE(stones->stones.empty());
    CQB_VemoRhinestoneSettings first;
    EXPECT_TRUE(v2.ReadRhinestone(first, element.root()));
    EXPECT_EQ(first.stone, stones->stones.front().get());
    EXPECT_DOUBLE_EQ(first.sizemm, 5);

    CQB_VemoLatticeSettings lattice;
    lattice.lines = CQB_VemoLatticeSettings::kHorizontal;
    LegacyParsed odd_line("<lattice line=\"x\" />");
    v2.ReadLattice(lattice, odd_line.root());
    EXPECT_EQ(lattice.lines, CQB_VemoLatticeSettings::kHorizontal);
    CQB_VemoLatticeSettings both;
    v2.ReadLattice(both, odd_line.root());
    EXPECT_EQ(both.lines, CQB_VemoLatticeSettings::kHorizontal | CQB_VemoLatticeSettings::kVertical);
    CQB_VemoObjectShape object;
    CQB_VemoLatticeSettings neither;
    neither.lines = 0;
    document::SetLatticeSettings(object, &neither, false);
    EXPECT_NE(write(object).find("<lattice line=\"\""), std::string::npos);
}

TEST_F(PlyxV2Objects, ShapesAndSettingsRoundTrip) {
    CQB_VemoStoneSet* stones = AddStoneSet();
    document::add_builtin_stones(stones);
    auto shape_a = v2o_shape({{{0.00001, 0.00001, "l"}, {2000000, 0.00001, "l"}, {2000000, 3, "l"}},
                              {{0, 0, "l"}, {1, 0, "l"}, {1, 1, "l"}, {0, 0, "l"}},
                              {{0, 0, "l"}, {0.25, 1, "co"}, {0.75, 1, "co"}, {1, 0, "l"}}},
                             1);
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    shape_a->transform.m = {c, s, 0, -s, c, 0, 1.5, -2.25, 1};
    shape_a->SetIdFromFile(41);
    shape_a->name.Set(L"A & <b>");
    shape_a->fill_type = 1;
    shape_a->fill_color = CQB_Color::FromColorRef(0x123456);
    shape_a->stroke_type = 1;
    shape_a->style = 1;
    shape_a->shadow_type = 2;
    shape_a->shadow_size = 0.125;
    shape_a->keep_aspect_ratio = 1;
    shape_a->locked = 1;
    shape_a->weld = 1;
    shape_a->rotate_type = 1;
    CQB_VemoRhinestoneSettings rhinestone;
    rhinestone.stone = stones->stones.back().get();
    rhinestone.sizemm = 2.5;
    rhinestone.spacingmm = 0.75;
    rhinestone.fill = 1;
    document::SetRhinestoneSettings(*shape_a, &rhinestone, false);
    CQB_VemoLatticeSettings lattice;
    lattice.lines = CQB_VemoLatticeSettings::kVertical;
    lattice.width = 0.2;
    lattice.gap = 0.35;
    lattice.angle = 15;
    lattice.rotate = 5;
    lattice.inverse = 1;
    // Lattice and rhinestones exclude each other: the lattice goes on a shape of its own.
    auto shape_b = v2o_shape({{{0, 0, "l"}, {1, 0, "l"}, {1, 1, "l"}, {0, 0, "l"}}});
    document::SetLatticeSettings(*shape_b, &lattice, false);

    const std::string text = write(*shape_a);
    auto back = read(std::make_unique<CQB_VemoObjectShape>(), text);
    EXPECT_EQ(back->GetId(), 41u);
    EXPECT_STREQ(back->name.c_str(), L"A & <b>");
    EXPECT_EQ(back->fill_type, 1u);
    EXPECT_EQ(back->fill_color.ToColorRef(), 0x123456u);
    EXPECT_EQ(back->style, 1u);
    EXPECT_EQ(back->shadow_type, 2u);
    EXPECT_DOUBLE_EQ(back->shadow_size, 0.125);
    EXPECT_EQ(back->keep_aspect_ratio, 1);
    EXPECT_EQ(back->locked, 1);
    EXPECT_EQ(back->weld, 1);
    EXPECT_EQ(back->rotate_type, 1u);
    EXPECT_EQ(back->transform.m, shape_a->transform.m);
    v2o_expect_same_nodes(*back, *shape_a, 1e-9);
    ASSERT_EQ(back->path_list.subPaths.size(), 3u);
    EXPECT_EQ(back->path_list.subPaths[0]->nestingState, 1);
    ASSERT_NE(back->rhinestone_settings, nullptr);
    EXPECT_EQ(back->rhinestone_settings->stone, rhinestone.stone);
    EXPECT_DOUBLE_EQ(back->rhinestone_settings->sizemm, 2.5);
    EXPECT_DOUBLE_EQ(back->rhinestone_settings->spacingmm, 0.75);
    EXPECT_EQ(back->rhinestone_settings->fill, 1);
    back = read(std::make_unique<CQB_VemoObjectShape>(), write(*shape_b));
    ASSERT_NE(back->lattice_settings, nullptr);
    EXPECT_EQ(back->lattice_settings->lines, CQB_VemoLatticeSettings::kVertical);
    EXPECT_DOUBLE_EQ(back->lattice_settings->width, 0.2);
    EXPECT_DOUBLE_EQ(back->lattice_settings->gap, 0.35);
    EXPECT_DOUBLE_EQ(back->lattice_settings->angle, 15);
    EXPECT_DOUBLE_EQ(back->lattice_settings->rotate, 5);
    EXPECT_EQ(back->lattice_settings->inverse, 1);

    // Groups of groups keep their members, attributes and transforms.
    v2.data.write_mode = CQB_VemoPlyxV2::kWriteMembersInFull;
    CQB_VemoObjectGroup outer;
    outer.SetIdFromFile(50);
    outer.transform.m = {2, 0, 0, 0, 2, 0, 3, 4, 1};
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    inner->SetIdFromFile(51);
    inner->AdoptChild(v2o_shape({{{1, 1, "l"}, {2, 2, "l"}}}));
    outer.AdoptChild(std::move(inner));
    auto group_back = read(std::make_unique<CQB_VemoObjectGroup>(), write(outer));
    EXPECT_EQ(group_back->GetId(), 50u);
    EXPECT_EQ(group_back->transform.m, outer.transform.m);
    ASSERT_EQ(group_back->children.size(), 1u);
    EXPECT_EQ(group_back->children[0]->GetId(), 51u);
    ASSERT_EQ(group_back->children[0]->children.size(), 1u);
}

TEST_F(PlyxV2Objects, AMergeGivesAUsedIdANewOne) {
    v2.data.read_mode = CQB_VemoPlyxData::kReadMerge;
    v2.data.used_object_ids = {5};
    auto merged = shape("id=\"5\"");
    EXPECT_NE(merged->GetId(), 5u);
    EXPECT_EQ(v2.data.highest_object_id, 5u);
    EXPECT_EQ(shape("id=\"6\"")->GetId(), 6u);
    // A fresh object made later never takes an id read.
    CQB_VemoObjectShape later;
    EXPECT_GT(later.GetId(), 6u);
}

TEST_F(PlyxV2Objects, OutlinesOfOneObjectWithoutADocument) {
    auto object = v2o_shape({{{0.1, 0.2, "l"}, {0.3, 0.4, "co"}, {0.5, 0.6, "co"}, {0.7, 0.8, "l"}},
                             {{5, 5, "l"}, {6, 5, "l"}}});
    formats::ProjectTextWriter writer;
    CQB_VemoPlyxV2::WriteObjectOutlines(*object, writer);
    const std::string text = writer.Text();
    ASSERT_EQ(text.rfind("<outlines ", 0), 0u);
    LegacyParsed parsed(text);
    ASSERT_NE(parsed.root(), nullptr);
    CQB_VemoObjectShape back;
    EXPECT_TRUE(v2.ReadOutlines(back, parsed.root()));
    v2o_expect_same_nodes(back, *object, 0);
}

}  // namespace
}  // namespace tarnix::test
