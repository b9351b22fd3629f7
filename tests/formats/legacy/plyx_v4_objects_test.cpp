// Version-4 object elements: the common attributes, point texts with keyed offsets, shapes,
// plain objects, groups and layer folders, and what a damaged or deep file does.
#include <libxml/tree.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "document/derived/rhinestone.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_path_data.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/legacy/plyx_v4_support.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

// Version 4 whose path points carry no offsets, for hand-written point texts.
class PlyxV4NoOffsets : public CQB_VemoPlyxV4 {
public:
    PlyxV4NoOffsets() { apply_offsets_ = false; }
};

// The two offset formulas, written out again here.
std::uint32_t v4o_x_offset(std::uint32_t k, std::uint32_t s, std::uint32_t p, std::uint32_t q) {
    return ((q << (k & 15u)) & 0xFFFu) + (((k << (p % 32u)) + 2u * s) & 0x7FFu);
}
std::uint32_t v4o_y_offset(std::uint32_t k, std::uint32_t s, std::uint32_t p, std::uint32_t q) {
    return (((k + s) >> (q & 15u)) & 0xFFFu) + (((s << (p % 32u)) + 2u * k) & 0xFFFu);
}

std::string v4o_write(CQB_VemoPlyxV4& v4, CQB_VemoObject& object) {
    formats::ProjectTextWriter writer;
    v4.WriteObjectByKind(object, writer);
    return writer.Text();
}

std::unique_ptr<CQB_VemoObject> v4o_read(CQB_VemoPlyxV4& v4, const std::string& xml) {
    ParsedElement parsed(xml);
    if (parsed.root() == nullptr) {
        return nullptr;
    }
    return v4.CreateObjectForElement(parsed.root());
}

// A shape holding the sub-paths of version-5 point texts read without offsets.
std::unique_ptr<CQB_VemoObjectShape> v4o_shape(const std::vector<std::string>& texts) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    for (const std::string& points : texts) {
        std::int32_t status = 0;
        formats::parse_path_data(shape->path_list, points, {}, status);
    }
    shape->path_list.FinishOpenSubPath(0);
    return shape;
}

std::string v4o_read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<const CQB_VemoPathNode*> v4o_nodes(const CQB_VemoObject& object) {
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

class PlyxV4Objects : public StyledProjectTest {
protected:
    std::unique_ptr<CQB_VemoObject> shape(const std::string& attributes,
                                          const std::string& children = "") {
        return v4o_read(v4, "<shape " + attributes + ">" + children + "</shape>");
    }
    CQB_VemoPlyxV4 v4;
};

TEST_F(PlyxV4Objects, KeyedOffsetsFollowTheTwoFormulas) {
    struct Case {
        std::uint32_t k, s, p, q;
    };
    const Case cases[] = {{5, 300, 2, 1},        {5, 300, 2, 3},        {0, 0, 0, 1},
                          {4099, 263, 1, 1},     {36866, 4358, 31, 17}, {15, 7, 33, 4095},
                          {0xFFFFFFFFu, 1, 5, 2}};
    for (const Case& c : cases) {
        formats::KeyedOffsets offsets{c.k, c.s, c.p};
        EXPECT_EQ(offsets.x(c.q), v4o_x_offset(c.k, c.s, c.p, c.q)) << c.k << " " << c.q;
        EXPECT_EQ(offsets.y(c.q), v4o_y_offset(c.k, c.s, c.p, c.q)) << c.k << " " << c.q;
        offsets.applied = false;
        EXPECT_EQ(offsets.x(c.q), 0);
        EXPECT_EQ(offsets.y(c.q), 0);
    }
    // The worked case: ((Q << 5) & 0xFFF) + 620.
    EXPECT_EQ((formats::KeyedOffsets{5, 300, 2}.x(3)), 96 + 620);
    // Drawn keys stay in their ranges.
    formats::KeyedOffsetKeys keys(7);
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t k = keys.list_key();
        const std::uint32_t s = keys.path_key();
        EXPECT_GE(k, 4099u);
        EXPECT_LT(k, 4099u + 32768u);
        EXPECT_GE(s, 263u);
        EXPECT_LT(s, 263u + 4096u);
    }
}

TEST_F(PlyxV4Objects, PointTexts) {
    struct Case {
        const char* pts;
        bool error;
        std::size_t sub_paths;
        std::vector<double> xy;  // every node's x and y
        std::vector<int> tags;
        bool closed;
    };
    const std::string digits(200, '7');
    const Case cases[] = {
        {"Mp:10,20 Lc:30,20 Cs:35,20,45,30,50,40 ;",
         false,
         1,
         {10, 20, 30, 20, 35, 20, 45, 30, 50, 40},
         {0, 1, 0, 0, 2},
         false},
        // Closing adds the node back at the start.
        {"Mp:0,0 Lp:10,0 Lp:10,10 Z;", false, 1, {0, 0, 10, 0, 10, 10, 0, 0}, {0, 0, 0, 0}, true},
        {"Mp:1,1 Lq:2,2 ;", true, 1, {1, 1}, {0}, false},
        {"Cp:1,1,2,2,3,3 ;", false, 0, {}, {}, false},
        {"Mp:1,1 Lp:2,2", true, 1, {1, 1}, {0}, false},
        {"Mp:1e-05,2e+06 ;", false, 1, {0.00001, 2000000}, {0}, false},
    };
    for (const Case& c : cases) {
        PlyxV4NoOffsets plain;
        auto object = v4o_read(
            plain, std::string("<object><path_list emx=\"0\"><path i=\"0\" s=\"0\" pts=\"") +
                       c.pts + "\"/></path_list></object>");
        ASSERT_NE(object, nullptr) << c.pts;
        EXPECT_EQ(plain.data.status_code, c.error ? 1 : 0) << c.pts;
        ASSERT_EQ(object->path_list.subPaths.size(), c.sub_paths) << c.pts;
        const auto nodes = v4o_nodes(*object);
        ASSERT_EQ(nodes.size() * 2, c.xy.size()) << c.pts;
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            EXPECT_NEAR(nodes[n]->x0, c.xy[2 * n], 1e-12) << c.pts;
            EXPECT_NEAR(nodes[n]->y0, c.xy[2 * n + 1], 1e-12) << c.pts;
            EXPECT_EQ(nodes[n]->joinType, c.tags[n]) << c.pts;
        }
        if (c.sub_paths > 0) {
            EXPECT_EQ(object->path_list.subPaths[0]->closed != 0, c.closed) << c.pts;
        }
    }
    // A run of 200 digits is refused, nothing read past the text.
    PlyxV4NoOffsets plain;
    auto object = v4o_read(plain, "<object><path_list><path pts=\"Mp:1,1 Lp:" + digits +
                                      ",2 ;\"/></path_list></object>");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(plain.data.status_code, 1);
    EXPECT_EQ(v4o_nodes(*object).size(), 1u);
    // A path without "pts" adds nothing.
    PlyxV4NoOffsets empty;
    auto none =
        v4o_read(empty, "<object><path_list><path i=\"1\" t=\"e\" s=\"4\"/></path_list></object>");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->path_list.subPaths.empty());
}

TEST_F(PlyxV4Objects, KeyedPointTextIsReadLessItsOffsets) {
    // Nodes at Q = 1 and Q = 3 (a cubic's end point): (10, 20), (1, 2), (3, 4), (50, 60).
    const std::uint32_t k = 5, s = 300, p = 2;
    const double xy[4][2] = {{10, 20}, {1, 2}, {3, 4}, {50, 60}};
    std::string pts;
    for (std::uint32_t q = 1; q <= 4; ++q) {
        const double x = xy[q - 1][0] + v4o_x_offset(k, s, p, q);
        const double y = xy[q - 1][1] + v4o_y_offset(k, s, p, q);
        pts += q == 1 ? "Mp:" : q == 2 ? " Cp:" : ",";
        pts += std::to_string(static_cast<long>(x)) + "," + std::to_string(static_cast<long>(y));
    }
    pts += " ;";
    auto object =
        v4o_read(v4, "<object><path_list emx=\"5\"><path i=\"2\" s=\"300\" t=\"i\" pts=\"" + pts +
                         "\"/></path_list></object>");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(v4.data.status_code, 0);
    const auto nodes = v4o_nodes(*object);
    ASSERT_EQ(nodes.size(), 4u);
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(nodes[n]->x0, xy[n][0]) << n;
        EXPECT_EQ(nodes[n]->y0, xy[n][1]) << n;
    }
    EXPECT_EQ(object->path_list.subPaths[0]->nestingState, 2);
}

TEST_F(PlyxV4Objects, Attributes) {
    CQB_VemoObjectShape plain;
    const std::string text = v4o_write(v4, plain);
    EXPECT_EQ(text.rfind("<shape  id=\"", 0), 0u) << text;
    EXPECT_EQ(text.find("fill_color_t"), std::string::npos);
    EXPECT_EQ(text.find("clip="), std::string::npos);
    EXPECT_EQ(text.find("pc_group"), std::string::npos);
    struct CutCase {
        std::uint32_t type;
        const char* written;
        std::uint32_t read_back;
    };
    const CutCase cuts[] = {{7, "cutdraw_type=\"\"", kCut},
                            {8, "cutdraw_type=\"\"", kCut},
                            {9, "cutdraw_type=\"none\"", kCutDrawNone},
                            {6, "cutdraw_type=\"flexcut\"", 6},
                            {1, "cutdraw_type=\"draw\"", 1}};
    for (const CutCase& c : cuts) {
        CQB_VemoObjectShape object;
        object.cutdraw_type = c.type;
        const std::string written = v4o_write(v4, object);
        EXPECT_NE(written.find(c.written), std::string::npos) << c.type;
        auto back = v4o_read(v4, written);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->cutdraw_type, c.read_back) << c.type;
    }
    // The version-5 words for 7 and 8 are not this version's.
    EXPECT_EQ(shape("cutdraw_type=\"creasing\"")->cutdraw_type, kCut);
    // "score" comes back as a cut dashed with the second built-in style.
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    ASSERT_NE(set, nullptr);
    auto score = shape("cutdraw_type=\"score\"");
    EXPECT_EQ(score->cutdraw_type, kCut);
    ASSERT_NE(score->dash_style, nullptr);
    EXPECT_EQ(score->dash_style, set->styles[1].get());
    EXPECT_EQ(score->dash_style->lengths[0], 6);
    EXPECT_EQ(score->dash_style->lengths[1], 6);
    set->styles.resize(1);
    auto short_set = shape("cutdraw_type=\"score\"");
    EXPECT_EQ(short_set->cutdraw_type, kCut);
    EXPECT_EQ(short_set->dash_style, nullptr);

    struct ValueCase {
        const char* attributes;
        std::uint32_t id;
        std::uint32_t cap;
    };
    const ValueCase values[] = {{"id=\"012\" stroke_cap=\"r\"", 10, 1},
                                {"id=\"0x10\" stroke_cap=\"R\"", 16, 0},
                                {"id=\"7\" stroke_cap=\"s\" selected=\"true\"", 7, 2}};
    for (const ValueCase& c : values) {
        auto object = shape(c.attributes);
        ASSERT_NE(object, nullptr) << c.attributes;
        EXPECT_EQ(object->id, c.id) << c.attributes;
        EXPECT_EQ(object->stroke_cap, c.cap) << c.attributes;
        EXPECT_EQ(object->selected, 0) << c.attributes;
    }
}

TEST_F(PlyxV4Objects, LineStylesAndPens) {
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    ASSERT_NE(set, nullptr);
    const std::size_t built_in = set->styles.size();
    // Ten lengths: the first eight are written.
    CQB_VemoLineStyle ten;
    ten.custom = 1;
    ten.count = 10;
    for (int i = 0; i < 10; ++i) {
        ten.lengths[i] = i + 1;
    }
    CQB_VemoObjectShape object;
    object.dash_style = &ten;
    const std::string written = v4o_write(v4, object);
    object.dash_style = nullptr;
    EXPECT_NE(written.find("stroke_g4=\"8\""), std::string::npos);
    EXPECT_EQ(written.find("=\"9\""), std::string::npos);
    struct Case {
        const char* attributes;
        bool styled;
    };
    const Case cases[] = {{"stroke_sz=\"0\" stroke_d1=\"6\" stroke_g1=\"6\"", false},
                          {"stroke_sz=\"-1\" stroke_d1=\"6\" stroke_g1=\"6\"", false},
                          {"stroke_sz=\"2\" stroke_d1=\"6\" stroke_g1=\"6\"", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(shape(c.attributes)->dash_style != nullptr, c.styled) << c.attributes;
    }
    // A custom style of four lengths on two objects joins the set once.
    const std::string custom =
        "stroke_sz=\"4\" stroke_custom=\"true\" stroke_d1=\"1\" stroke_g1=\"2\" "
        "stroke_d2=\"3\" stroke_g2=\"4\"";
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
    EXPECT_EQ(shape("stroke_pen_color=\"255\" stroke_pen_name=\"Red\"")->pen, nullptr);
    auto back = v4o_read(v4, v4o_write(v4, *with_pen));
    ASSERT_NE(back->pen, nullptr);
    EXPECT_STREQ(back->pen->set_name.c_str(), L"Set");
}

TEST_F(PlyxV4Objects, Matrices) {
    struct Case {
        const char* element;
        CQB_Matrix3x3 expected;
    };
    CQB_Matrix3x3 a2;
    a2.m[0] = 2;
    const Case cases[] = {
        {"<transform a=\"-1\" b=\"-1\" c=\"-1\" d=\"-1\" e=\"-1\" f=\"-1\" g=\"-1\" h=\"-1\" "
         "i=\"-1\"/>",
         CQB_Matrix3x3{}},
        {"<transform a=\"2\"/>", a2},
    };
    for (const Case& c : cases) {
        ParsedElement parsed(c.element);
        CQB_Matrix3x3 matrix;
        EXPECT_TRUE(v4.ReadMatrixAttributes(matrix, parsed.root()));
        EXPECT_EQ(matrix.m, c.expected.m) << c.element;
        auto object = shape("", c.element);
        EXPECT_EQ(object->transform.m, c.expected.m) << c.element;
    }
}

TEST_F(PlyxV4Objects, ShapesRoundTripWithinTheStatedTolerance) {
    auto original = v4o_shape({"Mp:0.00001,2000000 Lc:30,20 Cs:35,20,45,30,50,40 ;",
                               "Mp:0,0 Lp:10,0 Lp:10,10 Z;", "My:-3.25,7.125 Lp:1,1 ;"});
    const double r = std::sqrt(0.5);
    original->transform.m = {r, r, 0, -r, r, 0, 12.5, -3, 1};
    const std::string first = v4o_write(v4, *original);
    const std::string second = v4o_write(v4, *original);
    const std::regex emx("emx=\"([0-9]+)\"");
    std::smatch m1, m2;
    ASSERT_TRUE(std::regex_search(first, m1, emx));
    ASSERT_TRUE(std::regex_search(second, m2, emx));
    EXPECT_NE(m1[1].str(), m2[1].str());
    EXPECT_NE(first.substr(first.find("<path ")), second.substr(second.find("<path ")));
    EXPECT_NE(first.find("<path i=\"1\" t=\""), std::string::npos);
    for (const std::string& text : {first, second}) {
        CQB_VemoPlyxV4 reader;
        auto back = v4o_read(reader, text);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(reader.data.status_code, 0);
        EXPECT_EQ(back->transform.m, original->transform.m);
        const auto want = v4o_nodes(*original);
        const auto got = v4o_nodes(*back);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t n = 0; n < want.size(); ++n) {
            EXPECT_NEAR(got[n]->x0, want[n]->x0, 1e-9) << n;
            EXPECT_NEAR(got[n]->y0, want[n]->y0, 1e-9) << n;
            EXPECT_EQ(got[n]->kind, want[n]->kind) << n;
            EXPECT_EQ(got[n]->joinType, want[n]->joinType) << n;
        }
        ASSERT_EQ(back->path_list.subPaths.size(), 3u);
        EXPECT_EQ(back->path_list.subPaths[0]->closed, 0);
        EXPECT_NE(back->path_list.subPaths[1]->closed, 0);
    }
    // A sub-path without nodes is a "path" without "pts".
    CQB_VemoObjectShape bare;
    bare.path_list.AddSubPath(std::make_unique<CQB_VemoSubPath>());
    const std::string bare_text = v4o_write(v4, bare);
    EXPECT_NE(bare_text.find("<path i=\"1\""), std::string::npos);
    EXPECT_EQ(bare_text.find("pts="), std::string::npos);
}

TEST_F(PlyxV4Objects, PlainObjectsKeepTheirOutline) {
    CQB_VemoObject plain;
    auto source = v4o_shape({"Mp:1,2 Lp:3,4 ;"});
    plain.path_list.subPaths = std::move(source->path_list.subPaths);
    const std::string text = v4o_write(v4, plain);
    EXPECT_EQ(text.rfind("<object  id=", 0), 0u) << text;
    auto back = v4o_read(v4, text);
    ASSERT_NE(back, nullptr);
    const auto nodes = v4o_nodes(*back);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_NEAR(nodes[1]->x0, 3, 1e-9);
    // The hand-made element read as an object of a kind without its own element: "outlines"
    // and an "object_group" below "object".
    const std::string file = v4o_read_text(v4_fixture("outlines.plyx4"));
    ParsedElement parsed(file);
    _xmlNode* element = v4_find(parsed.root(), "object");
    ASSERT_NE(element, nullptr);
    CQB_VemoObject generic;
    ASSERT_TRUE(v4.ReadObjectByKind(generic, element));
    const auto generic_nodes = v4o_nodes(generic);
    ASSERT_EQ(generic_nodes.size(), 3u);
    EXPECT_NEAR(generic_nodes[2]->x0, 4, 1e-9);
    EXPECT_NEAR(generic_nodes[2]->y0, 3, 1e-9);
    ASSERT_EQ(generic.children.size(), 1u);
    EXPECT_EQ(generic.children[0]->GetKind(), kKindGroup);
    // In a page "object" and "object_group" are made by name, as shapes, which take
    // "path_list" only.
    CQB_VemoDocument document;
    ASSERT_TRUE(v4.Load(v4_path_of(v4_fixture("outlines.plyx4")), &document, 0));
    ASSERT_EQ(document.pages.size(), 1u);
    const auto& top = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->GetKind(), kKindShape);
    EXPECT_TRUE(v4o_nodes(*top[0]).empty());
    EXPECT_EQ(top[1]->GetKind(), kKindShape);
    EXPECT_EQ(v4o_nodes(*top[1]).size(), 2u);
}

TEST_F(PlyxV4Objects, GroupsAndFoldersRoundTrip) {
    struct V4oBuildersKept {
        document::DerivedObjectBuilders saved = document::derived_object_builders();
        ~V4oBuildersKept() { document::derived_object_builders() = saved; }
    } kept;
    int lattices_built = 0;
    document::derived_object_builders().lattice = [&](CQB_VemoObject&,
                                                      const CQB_VemoLatticeSettings&) {
        ++lattices_built;
        return std::unique_ptr<CQB_VemoObject>(std::make_unique<CQB_VemoObjectShape>());
    };
    auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
    folder->name.Set(L"Layer A");
    auto outer = std::make_unique<CQB_VemoObjectGroup>();
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    inner->AdoptChild(v4o_shape({"Mp:0,0 Lp:1,0 Lp:1,1 Z;"}));
    outer->AdoptChild(std::move(inner));
    auto lattice_shape = v4o_shape({"Mp:0,0 Lp:2,0 Lp:2,2 Lp:0,2 Z;"});
    CQB_VemoLatticeSettings lattice;
    document::SetLatticeSettings(*lattice_shape, &lattice, false);
    outer->AdoptChild(std::move(lattice_shape));
    folder->AdoptChild(std::move(outer));
    const std::string text = v4o_write(v4, *folder);
    EXPECT_EQ(text.rfind("<group_folder  id=", 0), 0u);
    EXPECT_NE(text.find("<group  id="), std::string::npos);
    EXPECT_EQ(text.find("<transform", 0) < text.find("<group  id="), false);
    auto back = v4o_read(v4, text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), kKindLayer);
    EXPECT_EQ(back->name.ToUtf8StdString(), "Layer A");
    ASSERT_EQ(back->children.size(), 1u);
    const CQB_VemoObject& group = *back->children[0];
    EXPECT_EQ(group.GetKind(), kKindGroup);
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0]->GetKind(), kKindGroup);
    ASSERT_EQ(group.children[0]->children.size(), 1u);
    EXPECT_EQ(v4o_nodes(*group.children[0]->children[0]).size(), 4u);
    ASSERT_NE(group.children[1]->GetLatticeSettings(), nullptr);
    // The folder built its derived objects again.
    EXPECT_EQ(lattices_built, 1);
    EXPECT_NE(group.children[1]->lattice_object, nullptr);
}

TEST_F(PlyxV4Objects, ShapesFixtureOpens) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV4 open;
    ASSERT_TRUE(open.Load(v4_path_of(v4_fixture("shapes.plyx4")), &document, 0));
    ASSERT_EQ(document.pages.size(), 1u);
    const auto& layers = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(layers.size(), 2u);
    ASSERT_EQ(layers[0]->children.size(), 2u);
    ASSERT_EQ(layers[1]->children.size(), 1u);
    struct Case {
        const CQB_VemoObject* object;
        std::uint32_t kind;
        double x1, y1, x2, y2;  // inches
    };
    const Case cases[] = {
        {layers[0]->children[0].get(), kKindShape, 1, 1, 2, 3},
        {layers[0]->children[1].get(), kKindGroup, 3, 1, 4, 2},
        {layers[1]->children[0].get(), kKindShape, 5, 0, 7, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->GetKind(), c.kind);
        const auto& box = c.object->GetBounds();
        EXPECT_NEAR(box.x1 / 96.0, c.x1, 1e-3) << c.x1;
        EXPECT_NEAR(box.y1 / 96.0, c.y1, 1e-3) << c.x1;
        EXPECT_NEAR(box.x2 / 96.0, c.x2, 1e-3) << c.x1;
        EXPECT_NEAR(box.y2 / 96.0, c.y2, 1e-3) << c.x1;
    }
    EXPECT_EQ(layers[1]->name.ToUtf8StdString(), "Layer 2");
}

TEST_F(PlyxV4Objects, DeepNestingChangesNothing) {
    std::string objects;
    for (int i = 0; i < 300; ++i) {
        objects += "<group><objects>";
    }
    for (int i = 0; i < 300; ++i) {
        objects += "</objects></group>";
    }
    write_project("deep.plyx4", "<korrand><vemo4_data><pages><page id=\"1\"><objects>" + objects +
                                    "</objects></page></pages></vemo4_data></korrand>");
    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoPlyxV4 deep;
    EXPECT_FALSE(deep.Load(path("deep.plyx4"), &document, 0));
    EXPECT_EQ(deep.last_error, 1);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.pages[0]->name.ToUtf8StdString(), "P1");
    EXPECT_TRUE(document.pages[0]->GetRoot()->children.empty());
}

TEST_F(PlyxV4Objects, ImportGivesUsedIdsNewOnes) {
    write_project("ids.plyx4",
                  "<korrand><vemo4_data><pages><page id=\"1\"><objects><shape id=\"5\"/>"
                  "</objects></page></pages></vemo4_data></korrand>");
    CQB_VemoDocument document;
    add_pages(document, 1);
    auto own = std::make_unique<CQB_VemoObjectShape>();
    own->SetIdFromFile(5);
    document.pages[0]->GetRoot()->AdoptChild(std::move(own));
    CQB_VemoPlyxV4 import;
    ASSERT_TRUE(import.Load(path("ids.plyx4"), &document, kPlyxLoadMerge));
    const auto& children = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->id, 5u);
    EXPECT_NE(children[1]->id, 5u);
    // A plain open keeps the file's id and moves the counter past it.
    CQB_VemoDocument fresh;
    CQB_VemoPlyxV4 open;
    ASSERT_TRUE(open.Load(path("ids.plyx4"), &fresh, 0));
    ASSERT_EQ(fresh.pages.size(), 1u);
    ASSERT_EQ(fresh.pages[0]->GetRoot()->children.size(), 1u);
    EXPECT_EQ(fresh.pages[0]->GetRoot()->children[0]->id, 5u);
    EXPECT_GT(CQB_VemoObjectShape().id, 5u);
}

}  // namespace
}  // namespace tarnix::test
