// Version-3 object elements of the version-2 layout: the common attributes, gradient fills,
// plain objects, groups, shapes, compound paths, the kind dispatch and whole files.
#include <libxml/tree.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/fills/image_object.h"
#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/project/plyx.h"
#include "formats/project/plyx_xml.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/project/object_support.h"

namespace tarnix::test {
namespace {

// Version 3 whose objects named "bad" are read and then answer false.
class PlyxV3FailingReads : public CQB_VemoPlyxV3 {
protected:
    bool read_object_of_kind(CQB_VemoObject& object, _xmlNode* element) override {
        const bool read = CQB_VemoPlyxV3::read_object_of_kind(object, element);
        return read && object.name.ToUtf8StdString() != "bad";
    }
};

// Version 3 that counts the reaches of the readers a text's elements go through.
class PlyxV3CountingReads : public CQB_VemoPlyxV3 {
public:
    bool ReadFont(CQB_VemoFont& font, _xmlNode* element) override {
        ++fonts;
        return CQB_VemoPlyxV3::ReadFont(font, element);
    }
    bool ReadGlyph(CQB_VemoObject& glyph, _xmlNode* element) override {
        ++glyphs;
        return CQB_VemoPlyxV3::ReadGlyph(glyph, element);
    }
    bool ReadHiliteBox(CQB_VemoObject& box, _xmlNode* element) override {
        ++boxes;
        return CQB_VemoPlyxV3::ReadHiliteBox(box, element);
    }
    int fonts = 0;
    int glyphs = 0;
    int boxes = 0;
};

// A version-2-layout glyph of one 60 x 70 square, with its font and highlight box.
std::string v3o_glyph(const char* library, double x) {
    const std::string at = legacy_number(x);
    const std::string outline = legacy_outlines(1, 1, {legacy_square(0, 0, 60)});
    const std::string moved = "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"" +
                              at + "\" h=\"0\" i=\"1\" />";
    return legacy_element(
        "glyph", {{"library", library}, {"glyph_id", "72"}, {"em", "1024"}, {"glyph_type", "h"}},
        legacy_element("font", {{"src", "sys"}, {"name", library}}) + moved + outline +
            legacy_element("hilite_box", {}, moved + outline));
}

class PlyxV3Objects : public StyledProjectTest {
protected:
    void SetUp() override {
        StyledProjectTest::SetUp();
        v3.layout3 = false;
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
        const bool ok = v3.ReadObject(*object, parsed.root());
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
    static std::string square() { return legacy_outlines(1, 1, {legacy_square(0, 0, 1)}); }
    CQB_VemoPlyxV3 v3;
};

TEST_F(PlyxV3Objects, IdsShadowSizesAndSelection) {
    EXPECT_EQ(shape("id=\"0x10\"")->GetId(), 16u);
    EXPECT_EQ(shape("id=\"010\"")->GetId(), 8u);
    EXPECT_EQ(v3.data.highest_object_id, 16u);
    EXPECT_DOUBLE_EQ(shape("shadow_size=\"20\"")->shadow_size, 1.0);
    // Twentieths on a glyph too, where version 2 stores five times larger points.
    CQB_VemoObjectGlyph glyph;
    LegacyParsed parsed("<glyph shadow_size=\"20\" />");
    v3.ReadObjectAttributes(glyph, parsed.root());
    EXPECT_DOUBLE_EQ(glyph.shadow_size, 1.0);
    auto selected = std::make_unique<CQB_VemoObjectShape>();
    selected->selected = 1;
    EXPECT_EQ(read(std::move(selected), "<shape selected=\"true\" />")->selected, 0);
}

TEST_F(PlyxV3Objects, MergeReplacesUsedIds) {
    v3.data.read_mode = CQB_VemoPlyxData::kReadMerge;
    v3.data.used_object_ids = {16};
    auto used = shape("id=\"16\"");
    EXPECT_NE(used->GetId(), 16u);
    EXPECT_EQ(shape("id=\"17\"")->GetId(), 17u);
    EXPECT_EQ(v3.data.highest_object_id, 17u);
}

TEST_F(PlyxV3Objects, WordsOfVersionThree) {
    struct Case {
        const char* attributes;
        std::uint32_t cut;
        std::uint32_t fill;
    };
    // Keywords compare exactly; unknown ones leave the field.
    const Case cases[] = {{"cutdraw_type=\"colorlayerkey_cut\"", 5, 1},
                          {"cutdraw_type=\"printcut_print\"", 4, 1},
                          {"cutdraw_type=\"Draw\"", 1, 1},
                          {"fill_type=\"gradient\"", 1, 3},
                          {"fill_type=\"none\"", 1, 0},
                          {"fill_type=\"lines\"", 1, 1}};
    for (const Case& c : cases) {
        auto object = std::make_unique<CQB_VemoObjectShape>();
        object->cutdraw_type = 1;
        object->fill_type = 1;
        object = read(std::move(object), std::string("<shape ") + c.attributes + " />");
        EXPECT_EQ(object->cutdraw_type, c.cut) << c.attributes;
        EXPECT_EQ(object->fill_type, c.fill) << c.attributes;
    }
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    ASSERT_NE(set, nullptr);
    ASSERT_GE(set->styles.size(), 2u);
    auto scored = shape("cutdraw_type=\"score\"");
    EXPECT_EQ(scored->cutdraw_type, static_cast<std::uint32_t>(kCut));
    EXPECT_EQ(scored->dash_style, set->styles[1].get());
}

TEST_F(PlyxV3Objects, LayerAttributes) {
    auto object = std::make_unique<CQB_VemoObjectShape>();
    object->layer_color.SetCmyk(0.1, 0.2, 0.3, 0.4);
    object->layer_color.model = CQB_Color::kModelCmyk;
    object->layer_color.alpha = 0.5;
    object = read(std::move(object),
                  "<shape layer_color=\"255\" expanded=\"TRUE\" visible=\"false\" "
                  "locked=\"true\" name=\"n\" library=\"lib\" />");
    const CQB_Color& color = object->layer_color;
    EXPECT_DOUBLE_EQ(color.red, 1.0);
    EXPECT_DOUBLE_EQ(color.green, 0.0);
    EXPECT_DOUBLE_EQ(color.blue, 0.0);
    EXPECT_DOUBLE_EQ(color.alpha, 1.0);
    EXPECT_EQ(color.model, CQB_Color::kModelRgb);
    EXPECT_DOUBLE_EQ(color.cyan, 0.1);
    EXPECT_DOUBLE_EQ(color.black, 0.4);
    EXPECT_EQ(object->expanded, 1);
    EXPECT_EQ(object->visible, 0);
    EXPECT_EQ(object->locked, 1);
    EXPECT_EQ(object->name.ToUtf8StdString(), "n");
    EXPECT_EQ(object->library.ToUtf8StdString(), "lib");
}

TEST_F(PlyxV3Objects, PensAndLineStyles) {
    add_pen_set();
    const std::string three =
        "stroke_pen_color=\"255\" stroke_pen_name=\"Red\" stroke_pen_set_name=\"Set\"";
    auto with_pen = shape(three);
    ASSERT_NE(with_pen->pen, nullptr);
    EXPECT_STREQ(with_pen->pen->name.c_str(), L"Red");
    // Two of the three leave the pen as it was.
    with_pen = read(std::move(with_pen),
                    "<shape stroke_pen_color=\"255\" stroke_pen_set_name=\"Other\" />");
    ASSERT_NE(with_pen->pen, nullptr);
    EXPECT_STREQ(with_pen->pen->name.c_str(), L"Red");

    EXPECT_EQ(shape("stroke_sz=\"0\" stroke_d1=\"6\" stroke_g1=\"6\"")->dash_style, nullptr);
    struct Case {
        const char* attributes;
        double start;
    };
    // The start offset needs "stroke_sz", with any value; without one it stays.
    const Case cases[] = {{"stroke_sz=\"0\" stroke_d1=\"6\" start_length=\"3\"", 3},
                          {"stroke_sz=\"0\"", 0},
                          {"start_length=\"3\"", 1.5}};
    for (const Case& c : cases) {
        CQB_VemoObjectGroupPath pair;
        auto guide = read(std::make_unique<CQB_VemoObjectShape>(),
                          "<shape>" + legacy_outlines(1, 1, {legacy_square(0, 0, 10)}) + "</shape>");
        pair.AdoptChild(std::move(guide));
        pair.AdoptChild(std::make_unique<CQB_VemoObjectGroupTextPath>());
        ASSERT_TRUE(pair.SetTextOnPath(1.5, 0));
        auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(pair.GetText());
        ASSERT_NE(text, nullptr);
        ASSERT_DOUBLE_EQ(text->GetStartLength(), 1.5);
        LegacyParsed parsed(std::string("<group_path ") + c.attributes + " />");
        v3.ReadObjectAttributes(pair, parsed.root());
        EXPECT_DOUBLE_EQ(text->GetStartLength(), c.start) << c.attributes;
        EXPECT_EQ(pair.dash_style, nullptr) << c.attributes;
    }
}

TEST_F(PlyxV3Objects, GradientStops) {
    struct Case {
        std::vector<LegacyStop> stops;
        double offset;
        std::uint32_t color;
        double opacity;
    };
    // Beyond the colours a value is clamped before it is truncated.
    const Case cases[] = {{{{"0.5", "255", "1"}, {"0.5", "65280", "0.25"}}, 0.5, 0x00FF00, 0.25},
                          {{{"0.2", "255.9"}}, 0.2, 0x0000FF, 1},
                          {{{"0", "1e10", "0.5"}}, 0, 0xFFFFFF, 0.5},
                          {{{"1", "-7"}}, 1, 0, 1},
                          {{{nullptr, "nan"}}, 0, 0, 1}};
    for (const Case& c : cases) {
        CQB_VemoGradient gradient;
        LegacyParsed parsed(legacy_v3_gradient({{"type", "r"}}, c.stops));
        ASSERT_TRUE(v3.ReadGradient(gradient, parsed.root()));
        EXPECT_EQ(gradient.type, CQB_VemoGradient::kRadial);
        ASSERT_EQ(gradient.stops.size(), 1u) << c.color;
        const CQB_VemoGradientStop& stop = *gradient.stops[0];
        EXPECT_FLOAT_EQ(stop.offset, static_cast<float>(c.offset)) << c.color;
        CQB_Color color = stop.color;
        EXPECT_EQ(color.ToColorRef(), c.color);
        EXPECT_FLOAT_EQ(stop.opacity, static_cast<float>(c.opacity)) << c.color;
    }
}

TEST_F(PlyxV3Objects, GradientStopsAreBounded) {
    std::vector<LegacyStop> stops;
    std::vector<std::string> offsets;
    const std::size_t count = CQB_VemoGradient::kMaxFileStops + 6;
    offsets.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        offsets.push_back(std::to_string(static_cast<double>(k) / count));
    }
    for (const std::string& offset : offsets) {
        stops.push_back({offset.c_str(), "255"});
    }
    CQB_VemoGradient gradient;
    LegacyParsed parsed(legacy_v3_gradient({}, stops));
    ASSERT_TRUE(v3.ReadGradient(gradient, parsed.root()));
    EXPECT_EQ(gradient.stops.size(), CQB_VemoGradient::kMaxFileStops);
}

TEST_F(PlyxV3Objects, GradientFillOfObjectsAndShapes) {
    const std::string fill = legacy_v3_gradient(
        {{"type", "l"}, {"x1", "1"}, {"x2", "4"}}, {{"0", "255"}, {"1", "16711680"}});
    for (const char* name : {"object", "shape"}) {
        auto object = std::make_unique<CQB_VemoObjectShape>();
        LegacyParsed parsed(std::string("<") + name + " fill_type=\"gradient\">" + square() + fill +
                            "</" + name + ">");
        if (std::string(name) == "object") {
            EXPECT_TRUE(v3.ReadPlainObject(*object, parsed.root()));
        } else {
            EXPECT_TRUE(v3.ReadObject(*object, parsed.root()));
        }
        EXPECT_EQ(object->fill_type, 3u) << name;
        ASSERT_NE(object->gradient, nullptr) << name;
        EXPECT_EQ(object->gradient->type, CQB_VemoGradient::kLinear) << name;
        ASSERT_EQ(object->gradient->stops.size(), 2u) << name;
        CQB_Color last = object->gradient->stops[1]->color;
        EXPECT_EQ(last.ToColorRef(), 0xFF0000u) << name;
    }
}

TEST_F(PlyxV3Objects, GroupsAppendEveryMember) {
    PlyxV3FailingReads failing;
    failing.layout3 = false;
    const std::string xml = legacy_element(
        "group", {{"id", "5"}},
        square() + legacy_element("shape", {{"name", "bad"}}, square()) +
            legacy_element("object", {{"name", "o"}}, square()) +
            legacy_element("group", {{"name", "bad"}}) +
            legacy_element("object_group", {{"name", "og"}}) +
            legacy_element("obj", {{"id", "9"}}) + legacy_element("other", {}));
    LegacyParsed parsed(xml);
    CQB_VemoObjectGroup group;
    EXPECT_TRUE(failing.ReadObject(group, parsed.root()));
    ASSERT_EQ(group.children.size(), 4u);
    EXPECT_EQ(group.children[0]->GetKind(), kKindShape);
    EXPECT_EQ(group.children[1]->name.ToUtf8StdString(), "o");
    EXPECT_EQ(group.children[2]->GetKind(), kKindGroup);
    EXPECT_EQ(group.children[3]->name.ToUtf8StdString(), "og");
    // The group's own "outlines" is passed over.
    EXPECT_TRUE(group.path_list.subPaths.empty());
    ASSERT_EQ(failing.group_member_ids[&group].size(), 1u);
    EXPECT_EQ(failing.group_member_ids[&group][0], 9);
}

TEST_F(PlyxV3Objects, GlyphLibrariesAreNotedOnce) {
    for (const char* library : {"Face", "Face", "Face", ""}) {
        CQB_VemoObjectGlyph glyph;
        LegacyParsed parsed(legacy_element("glyph", {{"library", library}}));
        v3.ReadObjectAttributes(glyph, parsed.root());
    }
    ASSERT_EQ(v3.data.missing_fonts.size(), 1u);
    EXPECT_EQ(*v3.data.missing_fonts.begin(), L"Face");
    // A shape's library is no face.
    shape("library=\"Other\"");
    EXPECT_EQ(v3.data.missing_fonts.size(), 1u);
}

// Each glyph of a text goes through this class's glyph, font and highlight-box readers, and
// so notes its library's name.
TEST_F(PlyxV3Objects, TextGlyphsGoThroughThisClassesReaders) {
    PlyxV3CountingReads counting;
    counting.layout3 = false;
    LegacyParsed parsed(legacy_element(
        "group_text", {{"id", "4"}},
        v3o_glyph("Face", 0) + v3o_glyph("Face", 80) + v3o_glyph("Other", 160) +
            v3o_glyph("", 240)));
    auto text = CQB_VemoPlyxV5::NewTextObject("group_text");
    ASSERT_TRUE(counting.ReadObject(*text, parsed.root()));
    EXPECT_EQ(counting.glyphs, 4);
    EXPECT_EQ(counting.fonts, 4);
    EXPECT_EQ(counting.boxes, 4);
    ASSERT_EQ(text->children.size(), 4u);
    EXPECT_EQ(counting.data.missing_fonts.size(), 2u);
    EXPECT_EQ(counting.data.missing_fonts.count(L"Face"), 1u);
    EXPECT_EQ(counting.data.missing_fonts.count(L"Other"), 1u);
    // Each glyph keeps its outline at its place, its box bound to its corners.
    const auto& third = static_cast<const CQB_VemoObjectGlyph&>(*text->children[2]);
    ASSERT_FALSE(third.path_list.subPaths.empty());
    EXPECT_NEAR(third.path_list.subPaths[0]->nodes[2]->x, 220, 1e-9);
    ASSERT_NE(third.GetHighlightBox(), nullptr);
    EXPECT_FALSE(third.GetHighlightBox()->path_list.subPaths.empty());
}

// A text answers as version 2's: false without glyphs unless on a path or merged in mode 0x10.
TEST_F(PlyxV3Objects, TextsWithoutGlyphs) {
    struct Case {
        const char* name;
        std::uint32_t mode;
        const char* glyphs;
        bool answer;
    };
    const Case cases[] = {
        {"group_text", 0, "", false},
        {"group_text", 0x10, "", true},
        {"group_text_vert", 0, "", false},
        {"group_text_path", 0, "", true},
        {"group_text", 0, "one", true},
    };
    for (const Case& c : cases) {
        CQB_VemoPlyxV3 reader;
        reader.layout3 = false;
        reader.data.read_mode = c.mode;
        const std::string inner = *c.glyphs != 0 ? v3o_glyph("", 0) : std::string();
        LegacyParsed parsed(legacy_element(c.name, {}, inner.empty() ? "\n" : inner));
        auto text = CQB_VemoPlyxV5::NewTextObject(c.name);
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(reader.ReadObject(*text, parsed.root()), c.answer) << c.name << " " << c.mode;
    }
}

TEST_F(PlyxV3Objects, CompoundPathsReadNothing) {
    bool answer = false;
    auto compound = read(std::make_unique<CQB_VemoObjectGroupPath>(),
                         "<group_path name=\"x\">" + legacy_element("shape", {}) + "</group_path>",
                         &answer);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(compound->children.empty());
    EXPECT_TRUE(compound->name.IsEmpty());
}

TEST_F(PlyxV3Objects, LayoutThreeHandsEachElementToItsTwin) {
    v3.layout3 = true;
    // A shape without a sub-path is dropped, as the copy a save writes would drop it.
    LegacyParsed parsed(
        "<shape name=\"x\"><path_list><path pts=\"Mp:1,0 Lp:2,0 ;\" /></path_list></shape>");
    // Each twin reads; a text without glyphs fails.
    using Reader = bool (CQB_VemoPlyxV3::*)(CQB_VemoObject&, _xmlNode*);
    struct Case {
        const char* reader;
        std::unique_ptr<CQB_VemoObject> object;
        Reader read;
    };
    Case cases[] = {
        {"shape", std::make_unique<CQB_VemoObjectShape>(), &CQB_VemoPlyxV3::ReadShape},
        {"plain", std::make_unique<CQB_VemoObjectShape>(), &CQB_VemoPlyxV3::ReadPlainObject},
        {"group", std::make_unique<CQB_VemoObjectGroup>(), &CQB_VemoPlyxV3::ReadGroup},
        {"compound", std::make_unique<CQB_VemoObjectGroupPath>(),
         &CQB_VemoPlyxV3::ReadTextPathGroup},
        {"glyph", std::make_unique<CQB_VemoObjectGlyph>(), &CQB_VemoPlyxV3::ReadGlyph},
        {"by kind", std::make_unique<CQB_VemoObjectGlyph>(), &CQB_VemoPlyxV3::ReadObject},
        {"box", std::make_unique<CQB_VemoObjectShape>(), &CQB_VemoPlyxV3::ReadHiliteBox},
    };
    for (Case& c : cases) {
        EXPECT_TRUE((v3.*c.read)(*c.object, parsed.root())) << c.reader;
        EXPECT_EQ(c.object->name.ToUtf8StdString(), "x") << c.reader;
    }
    auto text = CQB_VemoPlyxV5::NewTextObject("group_text");
    EXPECT_FALSE(v3.ReadTextGroup(*text, parsed.root()));
    EXPECT_FALSE(v3.ReadObject(*text, parsed.root()));
}

TEST_F(PlyxV3Objects, WholeFileOfTheVersionTwoLayout) {
    const std::string layer = legacy_v2_layer(
        {{"name", "Cut"}},
        legacy_element("shape",
                       legacy_v3_attributes(
                           3, "square",
                           {{"fill_type", "gradient"}, {"cutdraw_type", "colorlayerkey_cut"},
                            {"shadow_size", "40"}, {"keep_aspect_ratio", "true"}}),
                       square() + legacy_v3_gradient({{"type", "r"}}, {{"0", "255"}, {"1", "0"}})) +
            legacy_element("object_group", legacy_v3_attributes(6, "plain", {{"weld", "true"}}),
                           legacy_element("object", legacy_v3_attributes(7, "inner"), square())));
    // A folder whose "objects" is a group takes the shapes of its layers as members.
    const std::string members = legacy_v2_layer(
        {{"name", "In"}}, legacy_element("shape", legacy_v3_attributes(5, "member"), square()));
    const std::string group = legacy_element(
        "group", legacy_v3_attributes(4, "pair", {{"perm_group", "true"}}), "\n");
    const std::string folder =
        legacy_v2_folder({{"name", "Folder"}}, group.c_str(), members.c_str());
    temp_.write("v2layout.plyx3", legacy_v3_v2layout_file(layer + folder));
    CQB_VemoDocument document;
    CQB_VemoPlyxV3 reader;
    ASSERT_TRUE(reader.Load(path("v2layout.plyx3"), &document, 0));
    ASSERT_EQ(document.pages.size(), 1u);
    const CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 3u);
    const CQB_VemoObject& square_object = *root.children[0];
    const CQB_VemoObject& plain = *root.children[1];
    const CQB_VemoObject& pair = *root.children[2];
    ASSERT_EQ(plain.children.size(), 1u);
    ASSERT_EQ(pair.children.size(), 1u);
    struct Case {
        const char* attribute;
        const char* text;
        double value;
        double expected;
    };
    const Case cases[] = {
        {"id", "3", static_cast<double>(square_object.GetId()), 3},
        {"fill_type", "gradient", static_cast<double>(square_object.fill_type), 3},
        {"cutdraw_type", "colorlayerkey_cut", static_cast<double>(square_object.cutdraw_type), 5},
        {"shadow_size", "40", square_object.shadow_size, 2},
        {"stroke_type", "color", static_cast<double>(square_object.stroke_type), 1},
        {"keep_aspect_ratio", "true", static_cast<double>(square_object.keep_aspect_ratio), 1},
        {"weld", "true", static_cast<double>(plain.weld), 1},
        {"id", "7", static_cast<double>(plain.children[0]->GetId()), 7},
        {"id", "5", static_cast<double>(pair.children[0]->GetId()), 5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.value, c.expected) << c.attribute << "=" << c.text;
    }
    // The layer's name goes to each of its objects.
    EXPECT_EQ(square_object.name.ToUtf8StdString(), "Cut");
    EXPECT_EQ(pair.name.ToUtf8StdString(), "Folder");
    EXPECT_EQ(pair.GetKind(), kKindGroup);
    EXPECT_EQ(plain.children[0]->GetKind(), kKindShape);
    ASSERT_NE(square_object.gradient, nullptr);
    EXPECT_EQ(square_object.gradient->stops.size(), 2u);
    EXPECT_FALSE(square_object.path_list.subPaths.empty());
}

// The hand-made fixture of the scripted run and the corpus opens with every object.
TEST_F(PlyxV3Objects, HandMadeFixtureOpensWithItsObjects) {
    const std::string file =
        TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/v2layout.plyx3";
    CQB_WString w;
    w.SetUtf8(file.c_str());
    CQB_VemoDocument document;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(CQB_FilePath(w.c_str()), &document, 0));
    ASSERT_EQ(reader.GetVersion()->GetVersion(), 3);
    ASSERT_EQ(document.pages.size(), 1u);
    const CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 5u);
    const CQB_VemoObject& filled = *root.children[0];
    EXPECT_EQ(filled.fill_type, 3u);
    ASSERT_NE(filled.gradient, nullptr);
    ASSERT_EQ(filled.gradient->stops.size(), 2u);
    CQB_Color end = filled.gradient->stops[1]->color;
    EXPECT_EQ(end.ToColorRef(), 0xFF0000u);
    const CQB_VemoObject& plain = *root.children[1];
    EXPECT_EQ(plain.cutdraw_type, 5u);
    EXPECT_DOUBLE_EQ(plain.shadow_size, 1.0);
    ASSERT_EQ(plain.children.size(), 1u);
    const CQB_VemoObject& pair = *root.children[2];
    EXPECT_EQ(pair.GetKind(), kKindGroup);
    EXPECT_EQ(pair.children.size(), 2u);
    EXPECT_EQ(pair.perm_group, 0) << "a folder's group takes only its transform";
    // The rectangle's outline, where the file puts it.
    ASSERT_FALSE(filled.path_list.subPaths.empty());
    const auto& nodes = filled.path_list.subPaths[0]->nodes;
    ASSERT_GE(nodes.size(), 4u);
    EXPECT_DOUBLE_EQ(nodes[2]->x, 4 * 96);
    EXPECT_DOUBLE_EQ(nodes[2]->y, 3 * 96);
    // The plain object has no outline of its own: its box is its square's.
    const auto& box = plain.GetBounds();
    EXPECT_DOUBLE_EQ(box.x1, 96);
    EXPECT_DOUBLE_EQ(box.y1, 5 * 96);
    EXPECT_DOUBLE_EQ(box.x2, 3 * 96);
    EXPECT_DOUBLE_EQ(box.y2, 7 * 96);
    // The two-glyph text at 6, 5 in, the second glyph 80 units on.
    const CQB_VemoObject& text = *root.children[3];
    EXPECT_EQ(text.GetKind(), kKindText);
    ASSERT_EQ(text.children.size(), 2u);
    EXPECT_NEAR(text.GetBounds().x1, 6 * 96, 1e-6);
    EXPECT_NEAR(text.GetBounds().x2, 6 * 96 + 140, 1e-6);
    EXPECT_NEAR(text.GetBounds().y2, 5 * 96 + 70, 1e-6);
    // The picture's frame at 1, 8 in; its source is its initial source too.
    const auto* image = dynamic_cast<const CQB_VemoObjectImage*>(root.children[4].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->import_path.GetPathUtf8(), image->source_path.GetPathUtf8());
    EXPECT_EQ(image->pixel_width, 96);
    EXPECT_NEAR(image->GetBounds().x1, 96, 1e-6);
    EXPECT_NEAR(image->GetBounds().y1, 8 * 96, 1e-6);
    EXPECT_NEAR(image->GetBounds().y2, 9 * 96, 1e-6);
}

}  // namespace
}  // namespace tarnix::test
