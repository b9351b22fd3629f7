// Object elements of project files: the path-data grammar, shapes and path lists, the object
// dispatch, the selection links, layers, groups and the other containers, merges.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "document/fills/gradient.h"
#include "document/objects/canvas_object.h"
#include "document/objects/containers.h"
#include "document/objects/derived_settings.h"
#include "document/objects/path_object.h"
#include "document/objects/shape_object.h"
#include "document/text/text_object.h"
#include "formats/project/plyx_path_data.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

using PlyxPathData = ::testing::Test;

struct ParsedPaths {
    std::int32_t status = 0;
    bool answered = false;
    std::vector<std::vector<std::array<double, 4>>> nodes;  // x, y, kind, tag
    std::vector<bool> closed;
};

ParsedPaths parse(const std::string& text) {
    CQB_VemoPathList list;
    ParsedPaths out;
    out.answered = formats::parse_path_data(list, text, {}, out.status) != nullptr;
    list.FinishOpenSubPath(0);
    for (const auto& slot : list.subPaths) {
        std::vector<std::array<double, 4>> nodes;
        for (const auto& node : slot->nodes) {
            nodes.push_back({node->x0, node->y0, static_cast<double>(node->kind),
                             static_cast<double>(node->joinType)});
        }
        out.nodes.push_back(nodes);
        out.closed.push_back(slot->closed != 0);
    }
    return out;
}

TEST_F(PlyxPathData, Grammar) {
    using Nodes = std::vector<std::array<double, 4>>;
    struct Case {
        std::string text;
        std::int32_t status;
        std::vector<Nodes> nodes;
        std::vector<bool> closed;
    };
    const std::vector<Case> cases = {
        {"Mp:10,20 Lc:30,20 Cs:35,20,45,30,50,40 ;",
         0,
         {{{10, 20, 0, 0}, {30, 20, 0, 1}, {35, 20, 2, 0}, {45, 30, 2, 0}, {50, 40, 0, 2}}},
         {false}},
        {"Mp:0,0 Lp:10,0 Lp:10,10 Lp:0,0.005 Z;",
         0,
         {{{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 0, 0, 0}}},
         {true}},
        {"Mp:0,0 Lp:10,0 Lp:10,10 Z;",
         0,
         {{{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 0, 0, 0}}},
         {true}},
        {"Cp:1,1,2,2,3,3 ;", 0, {}, {}},
        {"Lp:1,1 Lp:2,2 ;", 0, {{{1, 1, 0, 0}, {2, 2, 0, 0}}}, {false}},
        {"Mp:1,1 Lq:2,2 ;", 1, {{{1, 1, 0, 0}}}, {false}},
        {"My:12.5,-3 ;", 0, {{{12.5, -3, 0, 3}}}, {false}},
        {"Mp:12.5, -3 ;", 0, {{{12.5, 0, 0, 0}}}, {false}},
        {"Mp:1e-05,2e+06 ;", 0, {{{0.00001, 2000000, 0, 0}}}, {false}},
        {"Mp:" + std::string(200, '1') + ",0 ;", 1, {}, {}},
        {"Mp:0,0 Lp:5,0 Lp:5,5 Z; Lq:oops",
         0,
         {{{0, 0, 0, 0}, {5, 0, 0, 0}, {5, 5, 0, 0}, {0, 0, 0, 0}}},
         {true}},
        {"Mp:1,1 ; Mq", 0, {{{1, 1, 0, 0}}}, {false}},
        {"Mp:1,2", 1, {}, {}},
        {"Mp1,2 ;", 1, {}, {}},
        {"Mp:1;2 ;", 1, {}, {}},
    };
    for (const Case& c : cases) {
        const ParsedPaths got = parse(c.text);
        EXPECT_EQ(got.status, c.status) << c.text.substr(0, 40);
        ASSERT_EQ(got.nodes.size(), c.nodes.size()) << c.text.substr(0, 40);
        for (std::size_t i = 0; i < c.nodes.size(); ++i) {
            EXPECT_EQ(got.nodes[i], c.nodes[i]) << c.text << " sub-path " << i;
            EXPECT_EQ(got.closed[i], c.closed[i]) << c.text;
        }
    }
}

TEST_F(PlyxPathData, TwoMoveCommandsGiveTwoSubPaths) {
    CQB_VemoPathList list;
    std::int32_t status = 0;
    CQB_VemoSubPath* last =
        formats::parse_path_data(list, "Mp:0,0 Lp:5,0 Lp:0,0 Mp:9,9 Lp:10,10 ;", {}, status);
    ASSERT_EQ(list.subPaths.size(), 2u);
    EXPECT_EQ(last, list.subPaths[1].get());
    // The first is closed because its ends meet.
    EXPECT_TRUE(list.subPaths[0]->closed);
}

TEST_F(PlyxPathData, WriterAndParserAgreeOverOffsets) {
    const std::vector<double> values = {0,        1,       -1,         0.00001, -0.00001, 2000000,
                                        -2000000, 1.0 / 3, 123456.789, 1e-300,  96.5};
    for (std::uint32_t emx : {0u, 7u, 4000000000u}) {
        formats::PathDataOffsets offsets{emx, 12345u, 3u};
        CQB_VemoPathList list;
        std::int32_t status = 0;
        std::string text = "Mp:0,0";
        for (double v : values) {
            char buf[400];
            text += " Lp:";
            text.append(buf, formats::format_path_number(v, buf, sizeof buf));
            text += ",";
            text.append(buf, formats::format_path_number(-v, buf, sizeof buf));
        }
        text += " ;";
        formats::parse_path_data(list, text, {}, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(list.subPaths.size(), 1u);
        std::string written;
        formats::write_path_data(*list.subPaths[0], offsets, written);
        CQB_VemoPathList back;
        formats::parse_path_data(back, written, offsets, status);
        ASSERT_EQ(status, 0) << written;
        ASSERT_EQ(back.subPaths.size(), 1u);
        const auto& a = list.subPaths[0]->nodes;
        const auto& b = back.subPaths[0]->nodes;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_NEAR(b[k]->x0, a[k]->x0, 1e-9) << emx << " " << k;
            EXPECT_NEAR(b[k]->y0, a[k]->y0, 1e-9) << emx << " " << k;
        }
    }
}

class PlyxObjects : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        v5.data.cut_type_conversion = false;
    }
    std::unique_ptr<CQB_VemoObject> shape_with(const std::string& pts) {
        return read_object(
            v5, "<shape><path_list><pth i=\"1\" t=\"e\" pts=\"" + pts + "\"/></path_list></shape>");
    }
    static std::string project(const std::string& pages) {
        return "<korrand><vemo5_data><pages current=\"0\">\n" + pages +
               "</pages></vemo5_data></korrand>";
    }
    CQB_VemoPlyxV5 v5;
};

TEST_F(PlyxObjects, ShapesRoundTrip) {
    auto object = shape_with("Mp:0,0 Lp:0.00001,2000000 Cc:5,5,6,6,7,7 Lp:0,0 Z;");
    ASSERT_NE(object, nullptr);
    std::int32_t status = 0;
    formats::parse_path_data(object->path_list, "Mp:10,10 Lp:20,-20 ;", {}, status);
    formats::parse_path_data(object->path_list, "Ms:1,1 Cy:2,2,3,3,4,4 ;", {}, status);
    ASSERT_EQ(object->path_list.subPaths.size(), 3u);
    object->transform.Rotate(45);
    object->em_width = 2.5;
    const std::string first = write_object(v5, *object);
    const std::string second = write_object(v5, *object);
    EXPECT_NE(first, second);
    for (const std::string& text : {first, second}) {
        auto back = read_object(v5, text);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetKind(), kKindShape);
        EXPECT_EQ(back->transform.m, object->transform.m);
        EXPECT_EQ(back->em_width, 2.5);
        ASSERT_EQ(back->path_list.subPaths.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& a = *object->path_list.subPaths[i];
            const auto& b = *back->path_list.subPaths[i];
            EXPECT_EQ(a.closed, b.closed) << i;
            EXPECT_EQ(a.nestingState, b.nestingState) << i;
            ASSERT_EQ(a.nodes.size(), b.nodes.size()) << i;
            for (std::size_t k = 0; k < a.nodes.size(); ++k) {
                EXPECT_NEAR(a.nodes[k]->x0, b.nodes[k]->x0, 1e-9);
                EXPECT_NEAR(a.nodes[k]->y0, b.nodes[k]->y0, 1e-9);
                EXPECT_EQ(a.nodes[k]->kind, b.nodes[k]->kind);
                EXPECT_EQ(a.nodes[k]->joinType, b.nodes[k]->joinType);
            }
        }
    }
    EXPECT_EQ(object->path_list.subPaths[0]->nestingState, 1);
}

TEST_F(PlyxObjects, OutlinesBelongToTheLegacyReaderOnly) {
    const std::string outlines = "<outlines><pth pts=\"Mp:0,0 Lp:1,1 ;\"/></outlines>";
    auto in_shape = read_object(v5, "<shape>" + outlines + "</shape>");
    EXPECT_TRUE(in_shape->path_list.subPaths.empty());
    CQB_VemoObjectPath legacy;
    ParsedElement parsed("<object>" + outlines +
                         "<object id=\"5\" /><object_group id=\"6\" /></object>");
    ASSERT_TRUE(v5.ReadObjectByKind(legacy, parsed.root()));
    EXPECT_EQ(legacy.path_list.subPaths.size(), 1u);
    ASSERT_EQ(legacy.children.size(), 2u);
    EXPECT_EQ(legacy.children[0]->GetKind(), kKindShape);
    EXPECT_EQ(legacy.children[1]->GetKind(), kKindGroup);
}

TEST_F(PlyxObjects, Dispatch) {
    struct Case {
        std::string xml;
        std::uint32_t kind;
        std::size_t children;
    };
    const std::vector<Case> cases = {
        {"<thing id=\"3\" name=\"x\" />", kKindShape, 0},
        {"<object_group><shape /><shape /></object_group>", kKindShape, 2},
        {"<Group_text />", kKindShape, 0},
        {"<group><objects><shape /><shape /></objects></group>", kKindGroup, 2},
        {"<group><shape /><group /><dravik_file /><other /></group>", kKindGroup, 2},
        {"<group_folder><objects><group_folder /></objects></group_folder>", kKindLayer, 1},
        {"<group_path><objects><shape /><shape /></objects></group_path>", kKindTextOnPath, 2},
        {"<group_canvas srcpath=\"\"><objects><shape /></objects></group_canvas>", kKindCanvas, 1},
    };
    for (const Case& c : cases) {
        auto object = read_object(v5, c.xml);
        ASSERT_NE(object, nullptr) << c.xml;
        EXPECT_EQ(object->GetKind(), c.kind) << c.xml;
        EXPECT_EQ(object->children.size(), c.children) << c.xml;
    }
    auto unknown = read_object(v5, "<thing id=\"3\" name=\"x\" />");
    EXPECT_EQ(unknown->id, 3u);
    EXPECT_STREQ(unknown->name.c_str(), L"x");
    EXPECT_TRUE(unknown->path_list.subPaths.empty());
    // A text without glyphs is dropped; an image without any picture reads as a placeholder.
    EXPECT_EQ(read_object(v5, "<group_text />"), nullptr);
    auto image = read_object(v5, "<image />");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetKind(), kKindImage);
    auto canvas = read_object(v5, "<group_canvas srcpath=\"\" />");
    EXPECT_TRUE(static_cast<CQB_VemoObjectCanvas&>(*canvas).canvas_file_path.IsEmpty());
    CQB_VemoObjectGroup parent;
    ParsedElement empty("<objects></objects>");
    v5.ReadObjects(parent, empty.root());
    EXPECT_TRUE(parent.children.empty());
}

TEST_F(PlyxObjects, KindsWithoutAnElementAreWrittenGenerically) {
    CQB_VemoObjectPath lone;
    lone.name.Set(L"guide");
    const std::string text = write_object(v5, lone);
    EXPECT_EQ(text.rfind("<object  id=", 0), 0u) << text;
    auto back = read_object(v5, text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), kKindShape);
    EXPECT_STREQ(back->name.c_str(), L"guide");
    auto with_child = std::make_unique<CQB_VemoObjectPath>();
    with_child->AdoptChild(std::make_unique<CQB_VemoObjectShape>());
    const std::string grouped = write_object(v5, *with_child);
    EXPECT_EQ(grouped.rfind("<object_group ", 0), 0u);
    auto read_back = read_object(v5, grouped);
    EXPECT_EQ(read_back->GetKind(), kKindShape);
    ASSERT_EQ(read_back->children.size(), 1u) << "what the writer wrote is read back";
    EXPECT_EQ(read_back->children[0]->GetKind(), kKindShape);
}

TEST_F(PlyxObjects, APlainObjectKeepsItsOutlineThroughTheLegacyReader) {
    CQB_VemoObjectPath plain;
    plain.path_list.AddRectangle(96, 192, 288, 480);
    plain.RefreshGeometry(0);
    const std::string text = write_object(v5, plain);
    ASSERT_NE(text.find("<path_list "), std::string::npos) << text;
    CQB_VemoObjectPath back;
    ParsedElement parsed(text);
    ASSERT_TRUE(v5.ReadObjectByKind(back, parsed.root()));
    ASSERT_EQ(back.path_list.subPaths.size(), 1u);
    back.RefreshGeometry(0);
    EXPECT_NEAR(back.bounds.x1, 96, 1e-6);
    EXPECT_NEAR(back.bounds.y1, 192, 1e-6);
    EXPECT_NEAR(back.bounds.x2, 288, 1e-6);
    EXPECT_NEAR(back.bounds.y2, 480, 1e-6);
    // A path list that cannot be read is refused, as for a shape.
    CQB_VemoObjectPath broken;
    ParsedElement bad("<object><path_list><pth pts=\"Mp:x\"/></path_list></object>");
    const bool read = v5.ReadObjectByKind(broken, bad.root());
    EXPECT_EQ(read, read_object(v5, "<shape><path_list><pth pts=\"Mp:x\"/></path_list></shape>") !=
                        nullptr);
}

TEST_F(PlyxObjects, GroupPathStartLength) {
    // Two texts without glyphs: no path child, no start length; neither text is read back.
    CQB_VemoObjectGroupPath texts;
    texts.AdoptChild(std::make_unique<CQB_VemoObjectGroupText>());
    texts.AdoptChild(std::make_unique<CQB_VemoObjectGroupText>());
    const std::string text = write_object(v5, texts);
    EXPECT_EQ(text.find("start_length"), std::string::npos);
    EXPECT_TRUE(read_object(v5, text)->children.empty());
    // A text and a guide with a path object: the guide's start length is written.
    CQB_VemoObjectGroupPath pair;
    pair.AdoptChild(std::make_unique<CQB_VemoObjectGroupText>());
    auto guide = std::make_unique<CQB_VemoObjectShape>();
    auto path = std::make_unique<CQB_VemoObjectPath>();
    path->start_offset = 2.5;
    guide->path_object = std::move(path);
    pair.AdoptChild(std::move(guide));
    EXPECT_NE(write_object(v5, pair).find("start_length=\"2.5\""), std::string::npos);
}

// A group path that is not a text and its path (two shapes, or three objects) comes back with
// every member: a page snapshot of such a group must not lose them.
TEST_F(PlyxObjects, AGroupPathThatIsNotAPairKeepsItsMembers) {
    const std::string square = "<shape><path_list emx=\"0\"><pth i=\"1\" t=\"e\" "
                               "pts=\"Mp:0,0 Lp:96,0 Lp:96,96 Lp:0,96 Z;\"/></path_list></shape>";
    for (int members : {1, 2, 3}) {
        CQB_VemoObjectGroupPath group;
        group.transform.Translate(5, 7);
        for (int k = 0; k < members; ++k) {
            auto shape = read_object(v5, square);
            ASSERT_NE(shape, nullptr);
            shape->TranslateBy(2.0 * k, 0, kTransformKeep);
            shape->UpdateBounds();
            group.AdoptChild(std::move(shape));
        }
        auto back = read_object(v5, write_object(v5, group));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetKind(), kKindTextOnPath);
        EXPECT_EQ(back->transform.m, group.transform.m);
        ASSERT_EQ(back->children.size(), group.children.size()) << members;
        for (std::size_t k = 0; k < group.children.size(); ++k) {
            const CQB_VemoObject& was = *group.children[k];
            const CQB_VemoObject& is = *back->children[k];
            EXPECT_EQ(is.GetKind(), kKindShape);
            EXPECT_EQ(is.parent, back.get());
            ASSERT_EQ(is.path_list.subPaths.size(), 1u);
            EXPECT_EQ(is.path_list.subPaths[0]->nodes.size(),
                      was.path_list.subPaths[0]->nodes.size());
            EXPECT_EQ(is.transform.m, was.transform.m) << members << " " << k;
        }
    }
}

TEST_F(PlyxObjects, GroupsRoundTrip) {
    CQB_VemoObjectGroup group;
    group.transform.Translate(3, 4);
    auto a = std::make_unique<CQB_VemoObjectShape>();
    a->name.Set(L"a");
    auto b = std::make_unique<CQB_VemoObjectShape>();
    b->name.Set(L"b");
    group.AdoptChild(std::move(a));
    group.AdoptChild(std::move(b));
    auto back = read_object(v5, write_object(v5, group));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), kKindGroup);
    EXPECT_EQ(back->transform.m, group.transform.m);
    ASSERT_EQ(back->children.size(), 2u);
    EXPECT_STREQ(back->children[0]->name.c_str(), L"a");
    EXPECT_STREQ(back->children[1]->name.c_str(), L"b");
}

TEST_F(PlyxObjects, LayersSelectionAndDerivedObjects) {
    write_project("p.plyx5",
                  project("<page id=\"1\" name=\"P\"><selection><select id=\"7\" />"
                          "<select id=\"9\" /><select id=\"11\" /><select id=\"12\" />"
                          "<select id=\"13\" /></selection><objects>\n"
                          "<group_folder id=\"1\" name=\"L1\"><objects>"
                          "<shape id=\"9\"><path_list><pth pts=\"Mp:0,0 Lp:96,0 Lp:96,96 "
                          "Lp:0,96 Z;\"/></path_list><linefill s=\"0.1\" /></shape>"
                          "<shape id=\"12\" locked=\"true\" /><shape id=\"13\" visible=\"false\" />"
                          "<group_folder id=\"2\" name=\"Inner\" /></objects></group_folder>"
                          "<group_folder id=\"3\" name=\"L2\"><group id=\"20\"><shape id=\"11\" />"
                          "</group></group_folder></objects></page>"));
    CQB_VemoDocument document;
    ASSERT_TRUE(load(document, "p.plyx5", 0));
    ASSERT_EQ(document.pages.size(), 1u);
    CQB_VemoPage& page = *document.pages[0];
    CQB_VemoObject* root = page.GetRoot();
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_STREQ(root->children[0]->name.c_str(), L"L1");
    EXPECT_STREQ(root->children[1]->name.c_str(), L"L2");
    CQB_VemoObject& layer = *root->children[0];
    ASSERT_EQ(layer.children.size(), 4u);
    EXPECT_EQ(layer.children[3]->GetKind(), kKindLayer);
    EXPECT_NE(layer.children[0]->line_fill_object, nullptr);
    ASSERT_EQ(page.selection.objects.size(), 1u);
    EXPECT_EQ(page.selection.objects[0]->GetId(), 9u);
}

TEST_F(PlyxObjects, SavedPagesRoundTrip) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer->name.Set(L"Layer");
    auto shape = shape_with("Mp:0,0 Lp:10,0 Lp:10,10 Z;");
    CQB_VemoObject* kept = shape.get();
    layer->AdoptChild(std::move(shape));
    document.pages[0]->GetRoot()->AdoptChild(std::move(layer));
    document.pages[0]->selection.objects.push_back(kept);
    ASSERT_TRUE(save(document, "s.plyx5", kPlyxSaveNoPreview));
    CQB_VemoDocument loaded;
    ASSERT_TRUE(load(loaded, "s.plyx5", 0));
    CQB_VemoObject* root = loaded.pages[0]->GetRoot();
    ASSERT_EQ(root->children.size(), 1u);
    ASSERT_EQ(root->children[0]->children.size(), 1u);
    const CQB_VemoObject& back = *root->children[0]->children[0];
    EXPECT_EQ(back.GetId(), kept->GetId());
    EXPECT_EQ(back.path_list.subPaths.size(), 1u);
    ASSERT_EQ(loaded.pages[0]->selection.objects.size(), 1u);
    EXPECT_EQ(loaded.pages[0]->selection.objects[0], &back);
}

TEST_F(PlyxObjects, MergeKeepsIdsUnique) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    document.pages[0]->name.Set(L"Page 1");
    document.title.Set(L"Doc");
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    auto own = std::make_unique<CQB_VemoObjectShape>();
    const std::uint32_t own_id = own->GetId();
    layer->AdoptChild(std::move(own));
    const std::uint32_t layer_id = layer->GetId();
    document.pages[0]->GetRoot()->AdoptChild(std::move(layer));
    const std::string ids = "<group_folder id=\"" + std::to_string(layer_id) +
                            "\"><objects><shape id=\"" + std::to_string(own_id) +
                            "\" /></objects></group_folder>";
    write_project("two.plyx5",
                  project("<page id=\"1\"><objects>" + ids +
                          "</objects></page><page id=\"2\"><objects>" + ids + "</objects></page>"));
    ASSERT_TRUE(load(document, "two.plyx5", kPlyxLoadMerge));
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(document.current_page, document.pages[1].get());
    CQB_VemoObject* first = document.pages[0]->GetRoot();
    ASSERT_EQ(first->children.size(), 2u);
    EXPECT_STREQ(first->children[1]->name.c_str(), L"Doc");
    EXPECT_EQ(first->children[1]->children.size(), 1u);
    std::set<std::uint32_t> seen;
    std::size_t count = 0;
    std::function<void(const CQB_VemoObject&)> walk = [&](const CQB_VemoObject& o) {
        for (const auto& child : o.children) {
            seen.insert(child->GetId());
            ++count;
            walk(*child);
        }
    };
    for (const auto& page : document.pages) {
        walk(*page->GetRoot());
    }
    EXPECT_EQ(seen.size(), count);
}

TEST_F(PlyxObjects, FixtureLoads) {
    const char* data = std::getenv("TARNIX_TEST_DATA");
    ASSERT_NE(data, nullptr);
    CQB_WString name;
    name.SetUtf8((std::string(data) + "/project/objects.plyx5").c_str());
    CQB_VemoDocument document;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(CQB_FilePath(name.c_str()), &document, 0));
    CQB_VemoPage& page = *document.pages[0];
    ASSERT_EQ(page.GetRoot()->children.size(), 1u);
    const CQB_VemoObject& layer = *page.GetRoot()->children[0];
    ASSERT_EQ(layer.children.size(), 5u);
    const CQB_VemoObject& square = *layer.children[0];
    EXPECT_EQ(square.cutdraw_type, kCutDrawNone);
    EXPECT_EQ(square.fill_color.model, CQB_Color::kModelCmyk);
    EXPECT_EQ(square.path_list.subPaths.size(), 2u);
    ASSERT_NE(square.GetLineFillSettings(), nullptr);
    EXPECT_EQ(square.GetLineFillSettings()->kind, 2);
    EXPECT_EQ(square.GetLineFillSettings()->anchor, 3);
    ASSERT_NE(square.gradient, nullptr);
    EXPECT_EQ(square.gradient->stops.size(), 2u);
    EXPECT_EQ(square.transform.m[0], 0.7071067811865476);
    const CQB_VemoObject& group = *layer.children[1];
    EXPECT_EQ(group.GetKind(), kKindGroup);
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0]->GetLatticeSettings()->lines, 1);
    ASSERT_NE(group.children[1]->GetPierceSize(), nullptr);
    EXPECT_EQ(layer.children[2]->GetKind(), kKindTextOnPath);
    ASSERT_EQ(layer.children[2]->children.size(), 2u);
    EXPECT_EQ(layer.children[2]->children[0]->GetId(), 41u);
    EXPECT_EQ(layer.children[2]->children[1]->GetId(), 42u);
    EXPECT_EQ(layer.children[3]->GetKind(), kKindCanvas);
    EXPECT_EQ(layer.children[4]->GetKind(), kKindLayer);
    ASSERT_EQ(page.selection.objects.size(), 2u);
    EXPECT_EQ(page.selection.objects[0]->GetId(), 21u);
    EXPECT_EQ(page.selection.objects[1]->GetId(), 30u);
}

TEST_F(PlyxObjects, DeepNestingIsRefused) {
    std::string nested;
    for (int i = 0; i < 300; ++i) {
        nested += "<group><objects>";
    }
    for (int i = 0; i < 300; ++i) {
        nested += "</objects></group>";
    }
    write_project("deep.plyx5", project("<page id=\"1\"><objects>" + nested + "</objects></page>"));
    CQB_VemoDocument document;
    add_pages(document, 1);
    document.pages[0]->name.Set(L"Kept");
    std::int32_t code = 0;
    EXPECT_FALSE(load(document, "deep.plyx5", 0, &code));
    EXPECT_EQ(code, 1);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_STREQ(document.pages[0]->name.c_str(), L"Kept");
}

}  // namespace
}  // namespace tarnix::test
