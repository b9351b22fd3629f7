// Version-3 layout: point texts with keyed offsets, path lists, shapes, the page's objects and
// images.
#include <libxml/tree.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/fills/image_object.h"
#include "document/objects/box_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/project/plyx.h"
#include "formats/project/plyx_path_data.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/point_text.h"
#include "geometry/path/sub_path.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/legacy/plyx_v4_pictures.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"
#include "tests/support/picture_assets.h"

namespace tarnix::test {
namespace {

// What a point text left in a shape's path list.
struct V3l3Parsed {
    bool answered = false;
    std::size_t sub_paths = 0;
    std::size_t open_nodes = 0;
    std::vector<std::pair<double, double>> first;  // the nodes of the first sub-path or the open one
    bool closed = false;
};

V3l3Parsed v3l3_parse(const std::string& text,
                      formats::KeyedOffsets offsets = formats::KeyedOffsets{}) {
    CQB_VemoObjectShape shape;
    V3l3Parsed out;
    out.answered = CQB_VemoPlyxV3().ParsePathPoints(shape, text, offsets) != nullptr;
    const CQB_VemoPathList& list = shape.path_list;
    out.sub_paths = list.subPaths.size();
    out.open_nodes = list.openSubPath != nullptr ? list.openSubPath->nodes.size() : 0;
    const CQB_VemoSubPath* first = !list.subPaths.empty() ? list.subPaths[0].get()
                                                          : list.openSubPath;
    if (first != nullptr) {
        out.closed = first->closed != 0;
        for (const auto& node : first->nodes) {
            out.first.emplace_back(node->x, node->y);
        }
    }
    return out;
}

using V3l3Pairs = std::vector<std::pair<double, double>>;

TEST(PlyxV3PointText, TextsOfTheTable) {
    // K, S and P all 0: the x offset of point q is q, every y offset 0.
    struct Case {
        const char* text;
        bool answered;
        std::size_t sub_paths, open_nodes;
        V3l3Pairs first;
        bool closed;
    };
    const Case cases[] = {
        {"Mp:1,0 Lp:12,0 Lp:3,0 Z", true, 1, 0, {{0, 0}, {10, 0}, {0, 0}}, true},
        {"Mp:1,0 Lp:12,0 Lp:8,5 Z", true, 1, 0, {{0, 0}, {10, 0}, {5, 5}}, false},
        // The y of the last line ends the text: that node is not added.
        {"Mp:1,0 Lp:12,0 Lp:8,5", false, 0, 2, {{0, 0}, {10, 0}}, false},
        {"Mp:1,0 Lp:12,", false, 0, 1, {{0, 0}}, false},
        // A blank after the comma: y 0, the 7 is skipped as a command.
        {"Mp:1, 7 ;", true, 1, 0, {{0, 0}}, false},
        {"Mp:1,1-2 ;", true, 1, 0, {{0, 1}}, false},
        {"Mp:1,1.5.2 ;", true, 1, 0, {{0, 1.5}}, false},
        {"Cp:1,1,2,2,3,3 ;", false, 0, 0, {}, false},
        {"Mp:1,0 Lq:2,0 ;", false, 0, 1, {{0, 0}}, false},
        {"Mp:1,0 Lp2,0 ;", false, 0, 1, {{0, 0}}, false},
        {"", false, 0, 0, {}, false},
    };
    for (const Case& c : cases) {
        const V3l3Parsed got = v3l3_parse(c.text);
        EXPECT_EQ(got.answered, c.answered) << c.text;
        EXPECT_EQ(got.sub_paths, c.sub_paths) << c.text;
        EXPECT_EQ(got.open_nodes, c.open_nodes) << c.text;
        EXPECT_EQ(got.first, c.first) << c.text;
        EXPECT_EQ(got.closed, c.closed) << c.text;
    }
}

TEST(PlyxV3PointText, OverlongRunsAndExponents) {
    const V3l3Parsed overlong = v3l3_parse("Mp:1,0 Lp:" + std::string(200, '1') + ",0 ;");
    EXPECT_FALSE(overlong.answered);
    EXPECT_EQ(overlong.open_nodes, 1u);
    formats::KeyedOffsets none;
    none.applied = false;
    const V3l3Parsed exponent = v3l3_parse("Mp:1e-05,2e+06 ;", none);
    ASSERT_EQ(exponent.first.size(), 1u);
    EXPECT_DOUBLE_EQ(exponent.first[0].first, 0.00001);
    EXPECT_DOUBLE_EQ(exponent.first[0].second, 2000000);
}

TEST(PlyxV3PointText, TheLaterVersionsStillReadAMissingYAsZero) {
    CQB_VemoObjectShape shape;
    std::int32_t status = 0;
    formats::parse_path_data(shape.path_list, "Mp:1,0 Lp:12,", formats::KeyedOffsets{}, status);
    ASSERT_NE(shape.path_list.openSubPath, nullptr);
    EXPECT_EQ(shape.path_list.openSubPath->nodes.size(), 2u);
    // And their "Z" closes whatever the ends.
    CQB_VemoObjectShape other;
    formats::parse_path_data(other.path_list, "Mp:1,0 Lp:12,0 Lp:8,5 Z",
                             formats::KeyedOffsets{}, status);
    ASSERT_EQ(other.path_list.subPaths.size(), 1u);
    EXPECT_NE(other.path_list.subPaths[0]->closed, 0);
}

TEST(PlyxV3PointText, APairReadAlone) {
    double x = -1, y = -1;
    std::size_t pos = 0;
    EXPECT_TRUE(CQB_VemoPlyxV3::ParsePointPair(" 3.5,-2 Lp", pos, x, y));
    EXPECT_DOUBLE_EQ(x, 3.5);
    EXPECT_DOUBLE_EQ(y, -2);
    EXPECT_EQ(pos, 8u);
    pos = 0;
    EXPECT_FALSE(CQB_VemoPlyxV3::ParsePointPair("3,4", pos, x, y));
}

class PlyxV3Layout3 : public StyledProjectTest {
protected:
    // The element's paths read into a new shape's path list.
    std::unique_ptr<CQB_VemoObjectShape> paths_of(const std::string& xml, bool* answer) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        LegacyParsed parsed(xml);
        EXPECT_NE(parsed.root(), nullptr) << xml;
        *answer = parsed.root() != nullptr && v3.ReadPathList(*shape, parsed.root());
        return shape;
    }
    CQB_VemoPlyxV3 v3;
};

TEST_F(PlyxV3Layout3, ContourKindsAndTwoMoves) {
    struct Case {
        const char* t;
        std::int32_t kind;
    };
    for (const Case& c : {Case{"i", 2}, Case{"x", 0}, Case{"e", 1}}) {
        bool answer = false;
        auto shape = paths_of(std::string("<path_list><path t=\"") + c.t +
                                  "\" pts=\"Mp:1,0 Lp:2,0 ; \" /></path_list>",
                              &answer);
        EXPECT_TRUE(answer);
        ASSERT_EQ(shape->path_list.subPaths.size(), 1u) << c.t;
        EXPECT_EQ(shape->path_list.subPaths[0]->nestingState, c.kind) << c.t;
    }
    bool answer = false;
    auto two = paths_of(
        "<path_list><path t=\"i\" pts=\"Mp:1,0 Lp:2,0 Mp:4,4 Lp:5,5 ;\" /></path_list>", &answer);
    ASSERT_EQ(two->path_list.subPaths.size(), 2u);
    EXPECT_EQ(two->path_list.subPaths[0]->nestingState, 0);
    EXPECT_EQ(two->path_list.subPaths[1]->nestingState, 2);
    // Lines alone make nodes, but no sub-path takes "t".
    auto lines = paths_of("<path_list><path t=\"i\" pts=\"Lp:1,0 Lp:2,0 ;\" /></path_list>",
                          &answer);
    ASSERT_EQ(lines->path_list.subPaths.size(), 1u);
    EXPECT_EQ(lines->path_list.subPaths[0]->nodes.size(), 2u);
    EXPECT_EQ(lines->path_list.subPaths[0]->nestingState, 0);
}

TEST_F(PlyxV3Layout3, NoKeysStillTakeTheOffsetsOff) {
    bool answer = false;
    auto shape = paths_of("<path_list><path pts=\"Mp:5,7 ;\" /></path_list>", &answer);
    ASSERT_EQ(shape->path_list.subPaths.size(), 1u);
    EXPECT_DOUBLE_EQ(shape->path_list.subPaths[0]->nodes[0]->x, 4);
    EXPECT_DOUBLE_EQ(shape->path_list.subPaths[0]->nodes[0]->y, 7);
}

TEST_F(PlyxV3Layout3, ListsWithoutPaths) {
    bool answer = true;
    paths_of("<path_list>  </path_list>", &answer);
    EXPECT_FALSE(answer);
    auto other = paths_of("<path_list emw=\"3\"><pt /></path_list>", &answer);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(other->path_list.subPaths.empty());
    EXPECT_DOUBLE_EQ(other->em_width, 3);
}

TEST_F(PlyxV3Layout3, RandomKeysReadBackTheirNodes) {
    formats::KeyedOffsetKeys keys(297);
    std::mt19937 random(297);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    for (int round = 0; round < 20; ++round) {
        const std::uint32_t k = keys.list_key();
        std::vector<LegacyV3Path> paths;
        for (int p = 0; p < 3; ++p) {
            LegacyV3Path path;
            path.s = keys.path_key();
            path.closed = p == 1;
            auto node = [&] { return LegacyV3Node{coordinate(random), coordinate(random)}; };
            path.segments = {{'M', {node()}}, {'L', {node()}, 'c'}, {'C', {node(), node(), node()}},
                             {'L', {node()}, 's'}};
            paths.push_back(path);
        }
        bool answer = false;
        auto shape = paths_of(legacy_v3_path_list(k, paths), &answer);
        ASSERT_TRUE(answer);
        ASSERT_EQ(shape->path_list.subPaths.size(), paths.size());
        for (std::size_t p = 0; p < paths.size(); ++p) {
            const auto& nodes = shape->path_list.subPaths[p]->nodes;
            std::size_t n = 0;
            for (const LegacyV3Segment& segment : paths[p].segments) {
                for (std::size_t j = 0; j < segment.nodes.size(); ++j, ++n) {
                    ASSERT_LT(n, nodes.size());
                    EXPECT_NEAR(nodes[n]->x, segment.nodes[j].x, 1e-9);
                    EXPECT_NEAR(nodes[n]->y, segment.nodes[j].y, 1e-9);
                    const bool control = segment.command == 'C' && j < 2;
                    EXPECT_EQ(nodes[n]->kind, control ? kNodeControl : kNodePoint);
                    EXPECT_EQ(nodes[n]->joinType,
                              control ? 0 : geometry::node_tag_of(segment.tag));
                }
            }
            EXPECT_EQ(nodes.size(), n);
        }
    }
}

TEST_F(PlyxV3Layout3, AShapeWhoseListFailsIsPassedOver) {
    const std::string good = legacy_element(
        "shape", {{"name", "good"}},
        legacy_v3_path_list(4200, {{300, {{'M', {{0, 0}}}, {'L', {{10, 0}}}, {'L', {{10, 5}}}},
                                    true}}));
    const std::string objects =
        legacy_element("objects", {},
                       legacy_element("shape", {{"name", "bad"}}, "<path_list />\n") + good);
    LegacyParsed parsed(objects);
    ASSERT_NE(parsed.root(), nullptr);
    CQB_VemoObjectRoot root;
    EXPECT_TRUE(v3.ReadPageRootObjects(root, parsed.root()));
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->name.ToUtf8StdString(), "good");
    ASSERT_EQ(root.children[0]->path_list.subPaths.size(), 1u);
    const auto& nodes = root.children[0]->path_list.subPaths[0]->nodes;
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_NEAR(nodes[2]->x, 10, 1e-9);
    EXPECT_NEAR(nodes[2]->y, 5, 1e-9);
}

TEST_F(PlyxV3Layout3, WholeFileOfTheVersionThreeLayout) {
    const std::string shape = legacy_element(
        "shape", {{"name", "square"}},
        legacy_v3_path_list(5000, {{400,
                                    {{'M', {{96, 96}}},
                                     {'L', {{192, 96}}},
                                     {'L', {{192, 192}}},
                                     {'L', {{96, 96}}}},
                                    true}}));
    const std::string page =
        legacy_v2_page({{"id", "1"}, {"name", "Page"}}, legacy_element("objects", {}, shape));
    temp_.write("layout3.plyx3", legacy_v2_file(legacy_v3_root(legacy_v3_document({}, page))));
    CQB_VemoDocument document;
    ASSERT_TRUE(v3.Load(path("layout3.plyx3"), &document, 0));
    ASSERT_EQ(document.pages.size(), 1u);
    const CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    const CQB_VemoObject& square = *root.children[0];
    ASSERT_EQ(square.path_list.subPaths.size(), 1u);
    EXPECT_NE(square.path_list.subPaths[0]->closed, 0);
    EXPECT_NEAR(square.path_list.subPaths[0]->nodes[1]->x, 192, 1e-9);
}

// ---- Containers ----

// A closed triangle of the layout from (x, y), 10 units wide.
std::string v3l3_triangle(double x, double y, const char* name = "path_list") {
    return legacy_v3_path_list(
        4321, {{77, {{'M', {{x, y}}}, {'L', {{x + 10, y}}}, {'L', {{x + 10, y + 5}}}}, true}},
        name);
}

// Groups and folders keep what their "shape" and "group" children read, even a shape whose
// list fails; "objects" passes over such a shape.
TEST_F(PlyxV3Layout3, GroupsFoldersAndTheirMembers) {
    const std::string failing = legacy_element("shape", {{"name", "empty"}}, "<path_list />\n");
    const std::string good = legacy_element("shape", {{"name", "good"}}, v3l3_triangle(0, 0));
    const std::string inner = legacy_element("group", {{"name", "inner"}},
                                             legacy_element("objects", {}, failing + good));
    const std::string moved =
        "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"50\" h=\"0\" i=\"1\" />";
    struct Case {
        const char* element;
        std::string children;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        // A direct child its reader refuses is dropped, as it is in "objects", where the
        // writer puts it.
        {"group", failing, {}},
        {"group", moved + legacy_element("objects", {}, good + inner) + failing,
         {"good", "inner"}},
        {"group_folder", legacy_element("objects", {}, good) + failing + moved, {"good"}},
        {"group_folder", "\n", {}},
    };
    for (const Case& c : cases) {
        LegacyParsed parsed(legacy_element(c.element, {{"name", "holder"}}, c.children));
        ASSERT_NE(parsed.root(), nullptr) << c.element;
        std::unique_ptr<CQB_VemoObject> holder =
            v3.CreateObjectForElement(c.element, parsed.root());
        ASSERT_NE(holder, nullptr) << c.element;
        EXPECT_EQ(holder->name.ToUtf8StdString(), "holder");
        ASSERT_EQ(holder->children.size(), c.names.size()) << c.element << c.children;
        for (std::size_t k = 0; k < c.names.size(); ++k) {
            EXPECT_EQ(holder->children[k]->name.ToUtf8StdString(), c.names[k]) << k;
        }
        // A group's transform is only stored; a folder has none.
        const double moved_by = holder->GetKind() == kKindGroup && c.names.size() > 1 ? 50 : 0;
        EXPECT_DOUBLE_EQ(holder->transform.m[6], moved_by) << c.element;
    }
    // The failing shape is dropped; the nested group keeps its members.
    LegacyParsed parsed(legacy_element("group", {}, failing + inner));
    CQB_VemoObjectGroup group;
    ASSERT_TRUE(v3.ReadObject(group, parsed.root()));
    ASSERT_EQ(group.children.size(), 1u);
    ASSERT_EQ(group.children[0]->children.size(), 1u);
    EXPECT_NEAR(group.children[0]->children[0]->path_list.subPaths[0]->nodes[2]->y, 5, 1e-9);
}

// A plain object reads its "outlines" as a path list and appends its "object" and
// "object_group" children whatever they answer.
TEST_F(PlyxV3Layout3, PlainObjectsAndTheirChildren) {
    const std::string xml = legacy_element(
        "object", {{"name", "plain"}},
        v3l3_triangle(20, 30, "outlines") +
            legacy_element("object", {{"name", "shape"}}, "<path_list />\n") +
            legacy_element("object_group", {{"name", "group"}},
                           legacy_element("objects", {}, legacy_element("shape", {{"name", "in"}},
                                                                        v3l3_triangle(0, 0)))));
    LegacyParsed parsed(xml);
    ASSERT_NE(parsed.root(), nullptr);
    CQB_VemoObject plain;
    ASSERT_TRUE(v3.ReadObject(plain, parsed.root()));
    EXPECT_EQ(plain.name.ToUtf8StdString(), "plain");
    ASSERT_EQ(plain.path_list.subPaths.size(), 1u);
    EXPECT_NEAR(plain.path_list.subPaths[0]->nodes[1]->x, 30, 1e-9);
    ASSERT_EQ(plain.children.size(), 2u);
    EXPECT_EQ(plain.children[0]->GetKind(), kKindShape);
    EXPECT_EQ(plain.children[0]->name.ToUtf8StdString(), "shape");
    EXPECT_EQ(plain.children[1]->GetKind(), kKindGroup);
    ASSERT_EQ(plain.children[1]->children.size(), 1u);
    EXPECT_EQ(plain.children[1]->children[0]->name.ToUtf8StdString(), "in");
}

// ---- Glyphs, highlight boxes and texts ----

// A glyph of the layout with its attributes and children.
std::unique_ptr<CQB_VemoObjectGlyph> v3l3_glyph(CQB_VemoPlyxV3& v3, const std::string& xml) {
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    LegacyParsed parsed(xml);
    EXPECT_NE(parsed.root(), nullptr) << xml;
    if (parsed.root() != nullptr) {
        EXPECT_TRUE(v3.ReadObject(*glyph, parsed.root()));
    }
    return glyph;
}

TEST_F(PlyxV3Layout3, GlyphAttributes) {
    struct Case {
        const char* attributes;
        double em;
        std::int32_t line;
        std::int32_t type;
        char32_t code;
    };
    const Case cases[] = {
        {"", 1024, 1, CQB_VemoObjectGlyph::kLayoutPlain, 0},
        {"em=\"2048\" line=\"3\" glyph_type=\"p\" glyph_id=\"0x41\"", 2048, 3,
         CQB_VemoObjectGlyph::kLayoutPath, 0x41},
        {"glyph_type=\"q\" glyph_id=\"70000\"", 1024, 1, CQB_VemoObjectGlyph::kLayoutPlain,
         70000 - 65536},
        {"glyph_type=\"v\" glyph_id=\"55296\"", 1024, 1, CQB_VemoObjectGlyph::kLayoutVertical,
         0xFFFD},
    };
    for (const Case& c : cases) {
        auto glyph = v3l3_glyph(v3, std::string("<glyph ") + c.attributes + " />");
        EXPECT_DOUBLE_EQ(glyph->em, c.em) << c.attributes;
        EXPECT_EQ(glyph->line, c.line) << c.attributes;
        EXPECT_EQ(glyph->glyph_type, c.type) << c.attributes;
        EXPECT_EQ(glyph->glyph_id, c.code) << c.attributes;
    }
}

TEST_F(PlyxV3Layout3, GlyphChildren) {
    // A path list before any font makes the record from the library's name.
    auto by_name = v3l3_glyph(v3, legacy_element("glyph", {{"library", "Made Up"}},
                                                 v3l3_triangle(0, 0)));
    EXPECT_EQ(by_name->font.faceName.ToUtf8StdString(), "Made Up");
    ASSERT_EQ(by_name->path_list.subPaths.size(), 1u);
    EXPECT_EQ(v3.data.missing_fonts.count(L"Made Up"), 1u);
    // "font" starts from the library's name: an empty "name" keeps it.
    auto named = v3l3_glyph(v3, legacy_element("glyph", {{"library", "Named"}},
                                               legacy_element("font", {{"name", ""}})));
    EXPECT_EQ(named->font.faceName.ToUtf8StdString(), "Named");
    // Only the translation of the path-relative matrix, and the box with its corners.
    const std::string box = legacy_element("hilite_box", {}, v3l3_triangle(0, 0) +
                                                                 legacy_v3_path_list(
                                                                     99, {{5,
                                                                           {{'M', {{0, 0}}},
                                                                            {'L', {{4, 0}}},
                                                                            {'L', {{4, 3}}},
                                                                            {'L', {{0, 3}}}},
                                                                           true}}));
    auto arched = v3l3_glyph(
        v3, legacy_element("glyph", {}, legacy_element("transform_pathr", {{"g", "7"}, {"h", "8"}}) +
                                            box));
    const CQB_Matrix3x3 identity;
    for (int k = 0; k < 9; ++k) {
        const double expected = k == 6 ? 7 : k == 7 ? 8 : identity.m[k];
        EXPECT_DOUBLE_EQ(arched->transform_d.m[k], expected) << k;
    }
    auto* hilite = dynamic_cast<CQB_VemoObjectHiliteBox*>(arched->GetHighlightBox());
    ASSERT_NE(hilite, nullptr);
    EXPECT_NE(hilite->top_left, nullptr);
    EXPECT_EQ(hilite->path_list.subPaths.size(), 2u);
}

// Texts: glyphs in order, on a path into the path glyph list; none, and off a path, fails.
TEST_F(PlyxV3Layout3, TextsOfTheLayout) {
    const std::string glyphs =
        legacy_element("glyph", {{"glyph_id", "65"}, {"font_rotate", "30"}}, v3l3_triangle(0, 0)) +
        legacy_element("glyph", {{"glyph_id", "66"}}, v3l3_triangle(20, 0));
    struct Case {
        const char* name;
        bool with_glyphs;
        bool answer;
        std::size_t children;
        std::size_t pending;
    };
    const Case cases[] = {
        {"group_text", true, true, 2, 0},
        {"group_text_path", true, true, 0, 2},
        {"group_text", false, false, 0, 0},
        {"group_text_path", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        LegacyParsed parsed(legacy_element(c.name, {}, c.with_glyphs ? glyphs : "\n"));
        std::unique_ptr<CQB_VemoObject> text = CQB_VemoPlyxV5::NewTextObject(c.name);
        EXPECT_EQ(v3.ReadObject(*text, parsed.root()), c.answer) << c.name;
        EXPECT_EQ(text->children.size(), c.children) << c.name;
        auto* group = dynamic_cast<CQB_VemoObjectGroupText*>(text.get());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->pendingGlyphs.size(), c.pending) << c.name;
    }
    LegacyParsed parsed(legacy_element("group_text", {}, glyphs));
    std::unique_ptr<CQB_VemoObject> text = CQB_VemoPlyxV5::NewTextObject("group_text");
    ASSERT_TRUE(v3.ReadObject(*text, parsed.root()));
    const auto& first = static_cast<const CQB_VemoObjectGlyph&>(*text->children[0]);
    EXPECT_EQ(first.glyph_id, U'A');
    EXPECT_EQ(static_cast<const CQB_VemoObjectGlyph&>(*text->children[1]).glyph_id, U'B');
    // The turn of 30 degrees is in the first glyph's character matrix, rebuilt on insertion.
    EXPECT_NEAR(first.transform_c.m[3], -0.5, 1e-12);
    EXPECT_NEAR(first.transform_c.m[0], std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(static_cast<const CQB_VemoObjectGlyph&>(*text->children[1]).transform_c.m[3], 0,
                1e-12);
}

// A compound path pairs the last text and the last other object of its "objects", the other
// first; without both it keeps neither, and one member that fails fails it whole.
TEST_F(PlyxV3Layout3, CompoundPathsOfTheLayout) {
    const std::string on_path = legacy_element(
        "group_text_path", {{"name", "words"}},
        legacy_element("glyph", {{"glyph_id", "65"}, {"glyph_type", "p"}}, v3l3_triangle(0, 0)));
    const std::string guide = legacy_element("shape", {{"name", "guide"}}, v3l3_triangle(0, 40));
    const std::string other = legacy_element("shape", {{"name", "other"}}, v3l3_triangle(0, 80));
    const std::string failing = legacy_element("shape", {{"name", "bad"}}, "<path_list />\n");
    const std::string moved =
        "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"9\" h=\"0\" i=\"1\" />";
    struct Case {
        std::string objects;
        bool answer;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {on_path + guide, true, {"guide", "words"}},
        {other + on_path + guide, true, {"guide", "words"}},
        {guide + other, true, {}},
        {on_path, true, {}},
        {on_path + guide + failing, false, {}},
    };
    for (const Case& c : cases) {
        LegacyParsed parsed(legacy_element("group_path", {{"start_length", "12.5"}},
                                           moved + legacy_element("objects", {}, c.objects)));
        CQB_VemoObjectGroupPath compound;
        EXPECT_EQ(v3.ReadObject(compound, parsed.root()), c.answer) << c.objects;
        if (!c.answer) {
            continue;
        }
        ASSERT_EQ(compound.children.size(), c.names.size()) << c.objects;
        for (std::size_t k = 0; k < c.names.size(); ++k) {
            EXPECT_EQ(compound.children[k]->name.ToUtf8StdString(), c.names[k]);
        }
        // The compound path's own transform comes back once its members are read.
        EXPECT_DOUBLE_EQ(compound.transform.m[6], 9);
        if (c.names.size() == 2) {
            auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(compound.children[1].get());
            ASSERT_NE(text, nullptr);
            EXPECT_DOUBLE_EQ(text->GetStartLength(), 12.5);
            EXPECT_EQ(text->children.size(), 1u) << "the glyph laid on its path";
        }
    }
}

// Containers nested past the bound end the load before the document is touched.
TEST_F(PlyxV3Layout3, DeeplyNestedGroupsAreRefused) {
    for (const int depth : {300, 20}) {
        std::string nested = legacy_element("shape", {{"name", "deep"}}, v3l3_triangle(0, 0));
        for (int k = 0; k < depth; ++k) {
            nested = "<group>" + nested + "</group>";
        }
        const std::string page = legacy_v2_page({{"id", "1"}, {"name", "Deep"}},
                                                legacy_element("objects", {}, nested));
        temp_.write("deep.plyx3", legacy_v2_file(legacy_v3_root(legacy_v3_document({}, page))));
        CQB_VemoDocument document;
        add_pages(document, 1);
        CQB_VemoPlyxV3 reader;
        const bool loaded = reader.Load(path("deep.plyx3"), &document, 0);
        EXPECT_EQ(loaded, depth < 100) << depth;
        ASSERT_EQ(document.pages.size(), 1u) << depth;
        if (!loaded) {
            EXPECT_EQ(reader.last_error, kPlyxUnreadable);
            EXPECT_TRUE(document.pages[0]->GetRoot()->children.empty());
            continue;
        }
        const CQB_VemoObject* inner = document.pages[0]->GetRoot();
        for (int k = 0; k <= depth && inner != nullptr; ++k) {
            inner = inner->children.size() == 1 ? inner->children[0].get() : nullptr;
        }
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->name.ToUtf8StdString(), "deep");
    }
}

// A hand-made file of tests/data/project/legacy/v3 opened by the reader of every version; true
// when it read as version 3 with one page.
bool v3l3_open_fixture(const char* name, CQB_VemoDocument& document) {
    const std::string file =
        std::string(TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/") + name;
    CQB_WString w;
    w.SetUtf8(file.c_str());
    CQB_VemoPlyxReader reader;
    return reader.Load(CQB_FilePath(w.c_str()), &document, 0) &&
           reader.GetVersion()->GetVersion() == 3 && document.pages.size() == 1;
}

// ---- Images ----

class PlyxV3Layout3Images : public PlyxV3Layout3 {
protected:
    void SetUp() override {
        PlyxV3Layout3::SetUp();
        temp_.mkdir("assets");
        saved_assets_ = GetAppFolders()->paths[CQB_VemoAppFolders::kAssets];
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] = CQB_FilePath(temp_.wat("assets"));
        registry_ = CreateMediaImporterRegistry();
        tarnix::imaging::install_picture_services(registry_.get());
        v3.data.file_path = path("read.plyx3");
    }
    void TearDown() override {
        tarnix::imaging::install_picture_services(nullptr);
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] = saved_assets_;
        PlyxV3Layout3::TearDown();
    }
    // The element read through the layout's kind dispatch; null when it answered false.
    std::unique_ptr<CQB_VemoObjectImage> image(const std::string& xml, bool layout3 = true) {
        v3.layout3 = layout3;
        LegacyParsed parsed(xml);
        EXPECT_NE(parsed.root(), nullptr) << xml;
        if (parsed.root() == nullptr) {
            return nullptr;
        }
        auto object = std::make_unique<CQB_VemoObjectImage>();
        return v3.ReadObject(*object, parsed.root()) ? std::move(object) : nullptr;
    }
    std::string file_name(const CQB_FilePath& path) const {
        CQB_WString name;
        name.Set(path.GetFileName().c_str());
        return name.ToUtf8StdString();
    }

    CQB_FilePath saved_assets_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
};

TEST_F(PlyxV3Layout3Images, EmbeddedPngWithItsPathList) {
    const std::string outline =
        legacy_v3_path_list(7000, {{90,
                                    {{'M', {{10, 20}}},
                                     {'L', {{14, 20}}},
                                     {'L', {{14, 23}}},
                                     {'L', {{10, 23}}},
                                     {'L', {{10, 20}}}},
                                    true}});
    // Typed "jpg" but PNG bytes: stored as PNG.
    auto read = image("<image img_src2=\"/x/a.png\" img_data_type=\"jpg\" img_w=\"4\" "
                      "img_h=\"3\" img_data=\"" + v4p_base64(v4p_png(4, 3)) + "\" >" + outline +
                      "</image>");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->stored_kind, 2);
    EXPECT_EQ(file_name(read->stored_path).rfind("img_", 0), 0u);
    EXPECT_NE(file_name(read->stored_path).find(".png"), std::string::npos);
    EXPECT_TRUE(read->stored_path.Exists());
    const std::string imported = file_name(read->import_path);
    EXPECT_EQ(imported.rfind("img_import_", 0), 0u) << imported;
    EXPECT_NE(imported.find(".png"), std::string::npos) << imported;
    ASSERT_FALSE(read->path_list.subPaths.empty());
    EXPECT_NEAR(read->path_list.subPaths[0]->nodes[2]->x, 14, 1e-9);
    EXPECT_NEAR(read->path_list.subPaths[0]->nodes[2]->y, 23, 1e-9);
}

TEST_F(PlyxV3Layout3Images, TheSourcePathOfEachLayout) {
    auto layout3 = image("<image img_src2=\"/x/none.png\" ></image>");
    ASSERT_NE(layout3, nullptr);
    EXPECT_EQ(layout3->source_path.GetPathUtf8(), "/x/none.png");
    EXPECT_TRUE(layout3->import_path.IsEmpty());
    auto layout2 = image("<image img_src2=\"/x/none.png\" ></image>", false);
    ASSERT_NE(layout2, nullptr);
    EXPECT_EQ(layout2->import_path.GetPathUtf8(), "/x/none.png");
    // Neither data nor files: the one-pixel placeholder.
    for (const auto* read : {layout3.get(), layout2.get()}) {
        const std::string stored = read_all(read->stored_path);
        DecodedPng png;
        ASSERT_TRUE(decode_png(std::vector<std::uint8_t>(stored.begin(), stored.end()), png));
        EXPECT_EQ(png.width, 1u);
        EXPECT_EQ(png.height, 1u);
    }
}

// The raw-pixel form without data sets both the source and the initial source, in either
// layout (embedded rows make an import copy of their own).
TEST_F(PlyxV3Layout3Images, RawRowsSetBothSourcePaths) {
    for (const bool layout3 : {true, false}) {
        auto read = image("<image img_src=\"/x/raw.png\" img_w=\"2\" img_h=\"1\" ></image>",
                          layout3);
        ASSERT_NE(read, nullptr) << layout3;
        EXPECT_EQ(read->source_path.GetPathUtf8(), "/x/raw.png") << layout3;
        EXPECT_EQ(read->import_path.GetPathUtf8(), "/x/raw.png") << layout3;
    }
}

TEST_F(PlyxV3Layout3Images, AJpegSourceOfTheLayoutIsLoadedAsJpeg) {
    temp_.write("b.JPG", v4p_jpeg(5, 4));
    auto read = image("<image img_src2=\"" + temp_.at("b.JPG") +
                      "\" img_data_type=\"png\" img_w=\"5\" img_h=\"4\" ></image>");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->stored_kind, 1);
    EXPECT_TRUE(read->stored_path.Exists());
}

TEST_F(PlyxV3Layout3Images, RawRowsInTheLayout) {
    struct Case {
        std::size_t bytes;
        int alpha;  // 24-bit rows are opaque; the stand-in for a wrong count is transparent
    };
    for (const Case c : {Case{12, 255}, Case{11, 0}}) {
        // img_src present, even empty: the raw reader.
        auto read = image("<image img_src=\"\" img_w=\"2\" img_h=\"2\" img_d=\"24\" img_data=\"" +
                          v4p_base64(std::string(c.bytes, '\x40')) + "\" ></image>");
        ASSERT_NE(read, nullptr) << c.bytes;
        EXPECT_DOUBLE_EQ(read->pixel_width, 2) << c.bytes;
        EXPECT_EQ(read->dpi_x, 72) << c.bytes;
        const std::string stored = read_all(read->stored_path);
        DecodedPng png;
        ASSERT_TRUE(decode_png(std::vector<std::uint8_t>(stored.begin(), stored.end()), png));
        EXPECT_EQ(png.width, 2u) << c.bytes;
        EXPECT_EQ(png.height, 2u) << c.bytes;
        ASSERT_FALSE(png.rgba.empty());
        EXPECT_EQ(png.rgba[3], c.alpha) << c.bytes;
    }
}

TEST_F(PlyxV3Layout3Images, ARotatedRawImageKeepsItsCorner) {
    // A 4 x 2 picture whose stored outline is its rectangle, turned a quarter and moved.
    const std::string outline = legacy_outlines(
        1, 1, {{{{0, 0, "l"}, {4, 0, "l"}, {4, 2, "l"}, {0, 2, "l"}, {0, 0, "l"}}, nullptr}});
    auto read = image("<image img_src=\"\" img_w=\"4\" img_h=\"2\" img_d=\"24\" img_data=\"" +
                      v4p_base64(std::string(24, '\x40')) + "\" >" +
                      "<transform a=\"0\" b=\"1\" c=\"0\" d=\"-1\" e=\"0\" f=\"0\" g=\"100\" "
                      "h=\"50\" i=\"1\" />" + outline + "</image>");
    ASSERT_NE(read, nullptr);
    // The picture turns with its frame: the rotation stays in the transform the picture is
    // drawn through.
    EXPECT_FALSE(geometry::is_identity(read->transform));
    EXPECT_EQ(read->image_matrix.m, read->transform.m);
    // The rebuilt rectangle is turned: 2 wide, 4 tall, its corner where the stored one was.
    const auto& box = read->GetBounds();
    EXPECT_NEAR(box.x2 - box.x1, 2, 1e-9);
    EXPECT_NEAR(box.y2 - box.y1, 4, 1e-9);
    EXPECT_NEAR(box.x1, 98, 1e-9);
    EXPECT_NEAR(box.y1, 50, 1e-9);
}

TEST_F(PlyxV3Layout3Images, HandMadeFixtureOpensWithItsShapeAndPicture) {
    CQB_VemoDocument document;
    ASSERT_TRUE(v3l3_open_fixture("outlines.plyx3", document));
    const CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 2u);
    const CQB_VemoObject& shape = *root.children[0];
    ASSERT_EQ(shape.path_list.subPaths.size(), 3u);
    const auto& open = *shape.path_list.subPaths[0];
    EXPECT_EQ(open.closed, 0);
    ASSERT_EQ(open.nodes.size(), 3u);
    EXPECT_NEAR(open.nodes[2]->x, 288, 1e-9);
    EXPECT_NEAR(open.nodes[2]->y, 576, 1e-9);
    EXPECT_NE(shape.path_list.subPaths[1]->closed, 0);
    const auto& cubic = *shape.path_list.subPaths[2];
    ASSERT_EQ(cubic.nodes.size(), 5u);
    EXPECT_EQ(cubic.nodes[1]->kind, kNodeControl);
    EXPECT_EQ(cubic.nodes[3]->joinType, 2);
    EXPECT_NE(cubic.closed, 0);
    ASSERT_EQ(root.children[1]->GetKind(), kKindImage);
    const auto& picture = static_cast<const CQB_VemoObjectImage&>(*root.children[1]);
    EXPECT_DOUBLE_EQ(picture.pixel_width, 96);
    const std::string stored = read_all(picture.stored_path);
    DecodedPng png;
    ASSERT_TRUE(decode_png(std::vector<std::uint8_t>(stored.begin(), stored.end()), png));
    EXPECT_EQ(png.width, 96u);
    // Red on the left, blue on the right.
    EXPECT_EQ(png.rgba[0], 255);
    EXPECT_EQ(png.rgba[(95) * 4 + 2], 255);
}

// The hand-made file of every container opens whole: a group of groups, a layer folder, a text,
// a text on its path and a picture.
TEST_F(PlyxV3Layout3Images, HandMadeFileOfEveryContainerOpensWhole) {
    CQB_VemoDocument document;
    ASSERT_TRUE(v3l3_open_fixture("whole.plyx3", document));
    const CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 5u);
    const std::uint32_t kinds[] = {kKindGroup, kKindLayer, kKindText, kKindTextOnPath,
                                   kKindImage};
    const std::size_t members[] = {2, 2, 2, 2, 0};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(root.children[k]->GetKind(), kinds[k]) << k;
        EXPECT_EQ(root.children[k]->children.size(), members[k]) << k;
    }
    // The inner group's square at 1, 1 in; the folder's direct shape at 7, 1 in.
    const CQB_VemoObject& inner = *root.children[0]->children[0];
    ASSERT_EQ(inner.children.size(), 1u);
    EXPECT_NEAR(inner.children[0]->GetBounds().x1, 96, 1e-6);
    EXPECT_NEAR(root.children[1]->children[1]->GetBounds().x1, 672, 1e-6);
    // The text at 1, 4 in; the text on the path follows its guide, the guide first.
    EXPECT_NEAR(root.children[2]->GetBounds().y1, 384, 1e-6);
    const CQB_VemoObject& pair = *root.children[3];
    EXPECT_EQ(pair.children[0]->GetKind(), kKindShape);
    EXPECT_EQ(pair.children[1]->GetKind(), kKindText);
    EXPECT_EQ(pair.children[1]->children.size(), 2u);
    EXPECT_NEAR(root.children[4]->GetBounds().x1, 768, 1e-6);
}

}  // namespace
}  // namespace tarnix::test
