// The version-3 project writer: the saved frame and document data, the common attributes and
// their order, the blanks before "id", what this version leaves out, the undo marker, failed
// saves, and documents saved and read back by the version-3 reader.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/project/plyx_xml.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"
#include "tests/support/limited_child.h"

namespace tarnix::test {
namespace {

// The root element of a file read whole; freed with the holder.
class V3wFile {
public:
    explicit V3wFile(const std::string& path)
        : doc_(xmlReadFile(path.c_str(), nullptr, XML_PARSE_HUGE | XML_PARSE_NONET)) {}
    ~V3wFile() { xmlFreeDoc(doc_); }
    V3wFile(const V3wFile&) = delete;
    V3wFile& operator=(const V3wFile&) = delete;
    // "korrand", inside the wrapper.
    _xmlNode* root() const {
        _xmlNode* wrapper = doc_ != nullptr ? xmlDocGetRootElement(doc_) : nullptr;
        return wrapper != nullptr ? legacy_find_child(wrapper, "korrand") : nullptr;
    }

private:
    xmlDocPtr doc_;
};

std::vector<std::string> v3w_child_names(_xmlNode* node) {
    std::vector<std::string> names;
    for (_xmlNode* child = legacy_first_child(node); child != nullptr; child = legacy_next(child)) {
        names.push_back(legacy_name(child));
    }
    return names;
}

std::unique_ptr<CQB_VemoObjectShape> v3w_square(double x, double y, double side) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x, y, x + side, y + side);
    return shape;
}

class PlyxV3Writer : public StyledProjectTest {
protected:
    std::string written(CQB_VemoObject& object) {
        formats::ProjectTextWriter writer;
        v3.WriteObjectByKind(object, writer);
        return writer.Text();
    }
    std::unique_ptr<CQB_VemoObject> read(const std::string& xml) {
        LegacyParsed parsed(xml);
        EXPECT_NE(parsed.root(), nullptr) << xml.substr(0, 200);
        return parsed.root() != nullptr
                   ? v3.CreateObjectForElement(legacy_name(parsed.root()).c_str(), parsed.root())
                   : nullptr;
    }
    // The first element of the written object, parsed, handed to `check`.
    template <class Check>
    void with_element(CQB_VemoObject& object, Check&& check) {
        const std::string text = written(object);
        LegacyParsed parsed(text);
        ASSERT_NE(parsed.root(), nullptr) << text.substr(0, 300);
        check(parsed.root(), text);
    }
    CQB_VemoPlyxV3 v3;
};

TEST_F(PlyxV3Writer, SavedFrameAndDocumentData) {
    struct Case {
        std::int32_t tool_kind;
        const char* word;
    };
    const Case cases[] = {{20, ""}, {5, "text_circle"}, {9, "draw_bezier"}, {0, "arrow"}};
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 2);
        document.tool_data.tool_kind = c.tool_kind;
        document.pages[0]->regmark_kind = 1;
        document.pages[0]->rect_margins[0] = 5;
        document.pages[0]->GetRoot()->AdoptChild(v3w_square(0, 0, 96));
        std::int32_t code = -1;
        ASSERT_TRUE(save(document, "frame.plyx3", kPlyxSaveNoPreview, &code)) << code;
        EXPECT_EQ(code, kPlyxOk);
        V3wFile file(temp_.at("frame.plyx3"));
        _xmlNode* root = file.root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(legacy_attribute(root, "version_major"), "5");
        EXPECT_EQ(legacy_attribute(root, "version_minor"), "30");
        EXPECT_EQ(legacy_attribute(root, "product"), "tarnix2");
        // A document without help text has no "project_help".
        EXPECT_EQ(v3w_child_names(root),
                  (std::vector<std::string>{"project_notes", "vemo3_data"}));
        _xmlNode* data = legacy_find_child(root, "vemo3_data");
        EXPECT_EQ(legacy_attribute(data, "tool_type"), c.word) << c.tool_kind;
        EXPECT_EQ(legacy_attribute_names(data),
                  (std::vector<std::string>{"mat_wu", "mat_hu", "material_wu", "material_hu",
                                            "mat_orientation", "mat_units", "mat_zoom",
                                            "tool_type"}));
        _xmlNode* pages = legacy_find_child(data, "pages");
        EXPECT_EQ(legacy_attribute(pages, "current"), "0");
        _xmlNode* page = legacy_find_child(pages, "page");
        // Registration marks are not written in this version.
        EXPECT_EQ(legacy_attribute_names(page),
                  (std::vector<std::string>{"id", "name", "color"}));
        EXPECT_EQ(v3w_child_names(page),
                  (std::vector<std::string>{"tiles", "selection", "objects"}));
        EXPECT_EQ(v3w_child_names(legacy_find_child(page, "objects")),
                  std::vector<std::string>{"shape"});
    }
}

TEST_F(PlyxV3Writer, CommonAttributesInTheirOrder) {
    add_pen_set();
    const std::string name(200, 'n');
    auto shape = read("<shape name=\"" + name +
                      "\" stroke_pen_color=\"255\" stroke_pen_name=\"Red\" "
                      "stroke_pen_set_name=\"Set\" stroke_sz=\"2\" stroke_d1=\"6\" "
                      "stroke_g1=\"3\"><path_list emx=\"0\"><path i=\"1\" s=\"0\" "
                      "pts=\"Mp:0,0 Lp:10,0 Lp:10,10 Z;\"/></path_list></shape>");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->pen, nullptr);
    ASSERT_NE(shape->dash_style, nullptr);
    with_element(*shape, [&](_xmlNode* element, const std::string&) {
        EXPECT_EQ(legacy_attribute_names(element),
                  (std::vector<std::string>{
                      "id", "name", "library", "layer_color", "visible", "locked", "expanded",
                      "fill_type", "fill_color", "stroke_type", "stroke_color",
                      "stroke_pen_color", "stroke_pen_name", "stroke_pen_set_name",
                      "cutdraw_type", "style", "shadow_type", "shadow_size",
                      "keep_aspect_ratio", "selected", "weld", "perm_group", "path_object",
                      "rotate_type", "stroke_sz", "stroke_custom", "stroke_d1", "stroke_g1",
                      "stroke_d2", "stroke_g2", "stroke_d3", "stroke_g3", "stroke_d4",
                      "stroke_g4"}));
        EXPECT_EQ(legacy_attribute(element, "name"), name);
        EXPECT_EQ(legacy_attribute(element, "stroke_pen_name"), "Red");
        EXPECT_EQ(legacy_attribute(element, "stroke_d1"), "6");
    });
    // Without a pen or a line style neither group is written.
    auto plain = v3w_square(0, 0, 10);
    with_element(*plain, [&](_xmlNode* element, const std::string&) {
        const std::vector<std::string> names = legacy_attribute_names(element);
        EXPECT_EQ(names.size(), 21u);
        EXPECT_EQ(names.back(), "rotate_type");
    });
}

TEST_F(PlyxV3Writer, GlyphAttributesAndChildrenInTheirOrder) {
    CQB_VemoObjectGlyph glyph;
    glyph.glyph_id = U'g';
    glyph.line = 2;
    glyph.path_list.AddRectangle(0, 0, 10, 10);
    with_element(glyph, [&](_xmlNode* element, const std::string&) {
        std::vector<std::string> names = legacy_attribute_names(element);
        ASSERT_EQ(names.size(), 21u + 20u);
        names.erase(names.begin(), names.begin() + 21);
        EXPECT_EQ(names, (std::vector<std::string>{
                             "glyph_id", "line", "ascent", "descent", "leading", "left_bearing",
                             "right_bearing", "advance_width", "font_size", "font_tracking",
                             "font_voffset", "font_width", "font_rotate", "font_skew", "em",
                             "em_xmin", "em_xmax", "em_ymin", "em_ymax", "glyph_type"}));
        EXPECT_EQ(legacy_attribute(element, "line"), "2");
        EXPECT_EQ(v3w_child_names(element),
                  (std::vector<std::string>{"font", "transform_glypho", "transform", "path_list",
                                            "hilite_box"}));
    });
    // An arched glyph keeps its arc (mended: it was left out and the glyph came back straight).
    glyph.transform_d.Rotate(15);
    with_element(glyph, [&](_xmlNode* element, const std::string&) {
        EXPECT_EQ(v3w_child_names(element),
                  (std::vector<std::string>{"font", "transform_glypho", "transform_pathr",
                                            "transform", "path_list", "hilite_box"}));
    });
}

TEST_F(PlyxV3Writer, CutTypesAndTheirWords) {
    struct Case {
        std::uint32_t type;
        const char* word;
        std::uint32_t read_back;
    };
    // "none" is mended: it was written empty and came back as a cut.
    const Case cases[] = {{kCutDrawNone, "none", kCutDrawNone},
                          {5, "colorlayerkey_cut", 5},
                          {1, "draw", 1},
                          {6, "", kCut}};
    for (const Case& c : cases) {
        auto shape = v3w_square(0, 0, 10);
        shape->cutdraw_type = c.type;
        const std::string text = written(*shape);
        with_element(*shape, [&](_xmlNode* element, const std::string&) {
            EXPECT_EQ(legacy_attribute(element, "cutdraw_type"), c.word) << c.type;
        });
        auto back = read(text);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->cutdraw_type, c.read_back) << c.type;
    }
}

TEST_F(PlyxV3Writer, TwoBlanksBeforeTheIdOfElevenElements) {
    std::vector<std::unique_ptr<CQB_VemoObject>> objects;
    objects.push_back(std::make_unique<CQB_VemoObject>());
    objects.push_back(std::make_unique<CQB_VemoObject>());
    objects.back()->AdoptChild(v3w_square(0, 0, 10));
    objects.push_back(v3w_square(0, 0, 10));
    objects.push_back(std::make_unique<CQB_VemoObjectGroup>());
    objects.push_back(std::make_unique<CQB_VemoObjectGroupFolder>());
    objects.push_back(std::make_unique<CQB_VemoObjectGlyph>());
    for (const char* name : {"group_text", "group_text_vert", "group_text_path"}) {
        objects.push_back(CQB_VemoPlyxV5::NewTextObject(name));
    }
    objects.push_back(std::make_unique<CQB_VemoObjectGroupPath>());
    const char* const starts[] = {"<object  id=\"",          "<object_group  id=\"",
                                  "<shape  id=\"",           "<group  id=\"",
                                  "<group_folder  id=\"",    "<glyph  id=\"",
                                  "<group_text  id=\"",      "<group_text_vert  id=\"",
                                  "<group_text_path  id=\"", "<group_path  id=\""};
    for (std::size_t k = 0; k < objects.size(); ++k) {
        ASSERT_NE(objects[k], nullptr) << k;
        EXPECT_EQ(written(*objects[k]).rfind(starts[k], 0), 0u) << starts[k];
    }
    // The eleventh, inside its glyph.
    EXPECT_NE(written(*objects[5]).find("<hilite_box  id=\""), std::string::npos);
    // An arched text has no element of its own here.
    auto arch = CQB_VemoPlyxV5::NewTextObject("group_text_arch");
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(written(*arch).rfind("<group_text  id=\"", 0), 0u);
}

TEST_F(PlyxV3Writer, WhatThisVersionLeavesOut) {
    // A compound path handed to the group writer writes nothing.
    CQB_VemoObjectGroupPath pair;
    formats::ProjectTextWriter group_writer;
    v3.WriteGroup3(pair, group_writer);
    EXPECT_TRUE(group_writer.Text().empty());

    // A gradient: no radius handles, stops in their shortest form; the shadow in twentieths.
    auto shape = v3w_square(0, 0, 10);
    shape->gradient = std::make_unique<CQB_VemoGradient>();
    shape->gradient->SetStop(0.333333f, CQB_Color::FromColorRef(0xFF), 1.0f);
    shape->fill_type = 3;
    shape->shadow_size = 0.1;
    const std::string text = written(*shape);
    with_element(*shape, [&](_xmlNode* element, const std::string&) {
        EXPECT_EQ(legacy_attribute(element, "shadow_size"), "2");
        _xmlNode* gradient = legacy_find_child(element, "gradient_fill");
        ASSERT_NE(gradient, nullptr);
        const std::vector<std::string> names = legacy_attribute_names(gradient);
        for (const char* absent : {"rx1a", "ry1a", "rx1d", "ry1d", "rx2a", "ry2a", "rx2d", "ry2d"}) {
            EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
        }
        EXPECT_EQ(names.size(), 1u + 16u + 18u);
        // The new gradient's two stops at 0 and 1, and the one set between them.
        std::vector<std::string> offsets;
        for (_xmlNode* stop = legacy_first_child(gradient); stop != nullptr;
             stop = legacy_next(stop)) {
            offsets.push_back(legacy_attribute(stop, "o"));
        }
        EXPECT_EQ(offsets, (std::vector<std::string>{"0", "0.333333", "1"}));
        for (const char* absent : {"fill_alpha", "stroke_alpha", "stroke_width", "stroke_miter",
                                   "stroke_cap", "stroke_join", "tool", "clip"}) {
            EXPECT_EQ(legacy_attribute(element, absent), "") << absent;
        }
    });
    auto back = read(text);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->shadow_size, 0.1);
    ASSERT_NE(back->gradient, nullptr);
    ASSERT_EQ(back->gradient->stops.size(), 3u);
    EXPECT_FLOAT_EQ(back->gradient->stops[1]->offset, 0.333333f);

    // An image whose stored file is missing: no data.
    CQB_VemoObjectImage image;
    image.stored_path = path("gone.png");
    with_element(image, [&](_xmlNode* element, const std::string&) {
        EXPECT_EQ(legacy_attribute(element, "img_data_sz"), "0");
        const std::vector<std::string> names = legacy_attribute_names(element);
        EXPECT_EQ(std::count(names.begin(), names.end(), "img_data"), 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), "img_cropl"), 0);
        EXPECT_EQ(legacy_first_child(legacy_find_child(element, "path_list")), nullptr);
    });
}

TEST_F(PlyxV3Writer, UndoMarkerBeforeTheDocumentData) {
    CQB_VemoDocument document;
    add_pages(document, 2);
    document.current_page = document.pages[1].get();
    document.next_page_number = 7;
    formats::ProjectTextWriter writer;
    v3.data.write_mode = CQB_VemoPlyxV2::kWriteUndoMarker;
    v3.WriteDocument(document, writer);
    const std::string text = "<r>" + writer.Text() + "</r>";
    LegacyParsed parsed(text);
    ASSERT_NE(parsed.root(), nullptr);
    EXPECT_EQ(v3w_child_names(parsed.root()),
              (std::vector<std::string>{"vemo_undo", "vemo3_data"}));
    _xmlNode* marker = legacy_first_child(parsed.root());
    EXPECT_EQ(legacy_attribute(marker, "page_index"), "7");
    EXPECT_EQ(legacy_attribute(marker, "page"), std::to_string(document.pages[1]->id));

    // A save carries no marker.
    ASSERT_TRUE(v3.Save(path("m.plyx3"), &document, kPlyxSaveNoPreview));
    EXPECT_EQ(temp_.read("m.plyx3").find("vemo_undo"), std::string::npos);
}

TEST_F(PlyxV3Writer, FailedSavesKeepTheOldFile) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoPlyxV3 missing;
    EXPECT_FALSE(missing.Save(path("nowhere/d.plyx3"), &document, kPlyxSaveNoPreview));
    EXPECT_EQ(missing.last_error, kPlyxNotCreated);
    EXPECT_FALSE(temp_.exists("nowhere"));

    ASSERT_TRUE(save(document, "d.plyx3", kPlyxSaveNoPreview));
    const std::string previous = temp_.read("d.plyx3");
    for (int k = 0; k < 200; ++k) {
        document.current_page->GetRoot()->AdoptChild(v3w_square(k, k, 10));
    }
    const CQB_FilePath p = path("d.plyx3");
    const int code = run_with_file_size_limit(previous.size() + 10, [&] {
        CQB_VemoPlyxV3 v3;
        return v3.Save(p, &document, kPlyxSaveNoPreview) ? 100 : v3.last_error;
    });
    EXPECT_EQ(code, kPlyxNotCreated);
    EXPECT_EQ(temp_.read("d.plyx3"), previous);
}

// ---- Documents saved and read back ----

void v3w_expect_same_tree(const CQB_VemoObject& got, const CQB_VemoObject& want,
                          const std::string& where) {
    ASSERT_EQ(got.GetKind(), want.GetKind()) << where;
    EXPECT_EQ(got.name.ToUtf8StdString(), want.name.ToUtf8StdString()) << where;
    EXPECT_EQ(got.GetId(), want.GetId()) << where;
    EXPECT_EQ(got.fill_type, want.fill_type) << where;
    EXPECT_EQ(CQB_Color(got.fill_color).ToColorRef(), CQB_Color(want.fill_color).ToColorRef())
        << where;
    EXPECT_EQ(got.stroke_type, want.stroke_type) << where;
    EXPECT_EQ(CQB_Color(got.stroke_color).ToColorRef(),
              CQB_Color(want.stroke_color).ToColorRef())
        << where;
    EXPECT_EQ(got.cutdraw_type, want.cutdraw_type) << where;
    EXPECT_EQ(got.style, want.style) << where;
    EXPECT_NEAR(got.shadow_size, want.shadow_size, 1e-12) << where;
    EXPECT_EQ(got.visible, want.visible) << where;
    EXPECT_EQ(got.locked, want.locked) << where;
    EXPECT_EQ(got.weld, want.weld) << where;
    EXPECT_EQ(got.dash_style, want.dash_style) << where;
    EXPECT_EQ(got.gradient != nullptr, want.gradient != nullptr) << where;
    if (const auto* glyph = dynamic_cast<const CQB_VemoObjectGlyph*>(&want)) {
        const auto* other = dynamic_cast<const CQB_VemoObjectGlyph*>(&got);
        ASSERT_NE(other, nullptr) << where;
        EXPECT_EQ(other->glyph_id, glyph->glyph_id) << where;
        EXPECT_EQ(other->line, glyph->line) << where;
        for (std::size_t k = 0; k < 9; ++k) {
            EXPECT_NEAR(other->transform_d.m[k], glyph->transform_d.m[k], 1e-12) << where;
        }
    }
    const auto& a = got.path_list.subPaths;
    const auto& b = want.path_list.subPaths;
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t s = 0; s < a.size(); ++s) {
        ASSERT_EQ(a[s]->nodes.size(), b[s]->nodes.size()) << where << " sub-path " << s;
        for (std::size_t n = 0; n < a[s]->nodes.size(); ++n) {
            EXPECT_NEAR(a[s]->nodes[n]->x, b[s]->nodes[n]->x, 1e-9) << where;
            EXPECT_NEAR(a[s]->nodes[n]->y, b[s]->nodes[n]->y, 1e-9) << where;
        }
    }
    ASSERT_EQ(got.children.size(), want.children.size()) << where;
    for (std::size_t k = 0; k < got.children.size(); ++k) {
        v3w_expect_same_tree(*got.children[k], *want.children[k],
                             where + "/" + std::to_string(k));
    }
}

TEST_F(PlyxV3Writer, DocumentsReadBackWhole) {
    // The hand-made file of every container (groups of groups, a layer folder, a text, a text
    // on a path, a picture), with shapes of awkward numbers and fills and a vertical text added.
    CQB_VemoDocument document;
    CQB_VemoPlyxReader reader;
    CQB_WString fixture;
    fixture.SetUtf8(TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/whole.plyx3");
    ASSERT_TRUE(reader.Load(CQB_FilePath(fixture.c_str()), &document, 0));
    ASSERT_EQ(document.pages.size(), 1u);
    CQB_VemoObject& root = *document.pages[0]->GetRoot();
    auto odd = std::make_unique<CQB_VemoObjectShape>();
    odd->path_list.AddRectangle(0.1 + 1.0 / 3.0, 2.0 / 7.0, 1234.56789012345, 96.000000001);
    odd->name.Set(L"odd");
    odd->fill_type = 3;
    odd->gradient = std::make_unique<CQB_VemoGradient>();
    odd->gradient->SetStop(0.25f, CQB_Color::FromColorRef(0x00FF00), 0.5f);
    odd->shadow_size = 0.1;
    odd->style = 1;
    odd->cutdraw_type = kCutDrawNone;
    root.AdoptChild(std::move(odd));
    auto locked = v3w_square(10, 20, 30);
    locked->name.Set(L"locked");
    locked->locked = 1;
    root.AdoptChild(std::move(locked));
    auto vertical = CQB_VemoPlyxV5::NewTextObject("group_text_vert");
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    glyph->glyph_id = U'V';
    glyph->path_list.AddRectangle(300, 300, 340, 360);
    vertical->AdoptChild(std::move(glyph));
    root.AdoptChild(std::move(vertical));

    ASSERT_TRUE(save(document, "copy.plyx3", kPlyxSaveNoPreview));
    CQB_VemoDocument back;
    ASSERT_TRUE(load(back, "copy.plyx3", 0));
    ASSERT_EQ(back.pages.size(), 1u);
    EXPECT_EQ(back.pages[0]->name.ToUtf8StdString(), document.pages[0]->name.ToUtf8StdString());
    v3w_expect_same_tree(*back.pages[0]->GetRoot(), root, "root");

    // Saved again, the second file reads as the first.
    ASSERT_TRUE(save(back, "again.plyx3", kPlyxSaveNoPreview));
    CQB_VemoDocument third;
    ASSERT_TRUE(load(third, "again.plyx3", 0));
    v3w_expect_same_tree(*third.pages[0]->GetRoot(), root, "again");
}

// The kinds of a document's objects, depth first, page by page.
void v3w_kinds(const CQB_VemoObject& object, std::vector<std::uint32_t>& kinds) {
    for (const auto& child : object.children) {
        kinds.push_back(child->GetKind());
        v3w_kinds(*child, kinds);
    }
}

std::vector<std::uint32_t> v3w_kinds(const CQB_VemoDocument& document) {
    std::vector<std::uint32_t> kinds;
    for (const auto& page : document.pages) {
        kinds.push_back(0xFFFFFFFFu);
        v3w_kinds(*page->GetRoot(), kinds);
    }
    return kinds;
}

// A point text that does not parse gives the same objects at every read, in a page's objects
// or as a layer's direct child: a load, a save and a load keep them all.
TEST_F(PlyxV3Writer, MalformedPointListsReadTheSameFromTheSavedCopy) {
    struct Case {
        const char* what;
        const char* points;
    };
    const Case cases[] = {
        {"a missing comma", "Mp:97296 Lp:194,96 Lp:195,192 Z;"},
        {"a letter for a number", "Mp:1,0 Lp:x,96 Lp:195,192 Z;"},
        {"an empty list", ""},
        {"a list ending in a bare command", "Mp:1,0 Lp:194,96 Lp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shape = [](int id, const std::string& points) {
            return "<shape id=\"" + std::to_string(id) +
                   "\" name=\"\" ><path_list emw=\"1\" emh=\"1\" emx=\"0\" >\n<path i=\"1\" "
                   "t=\"u\" s=\"0\" pts=\"" +
                   points + "\"/>\n</path_list>\n</shape>\n";
        };
        const std::string head =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xml>\n"
            "<korrand version_major=\"3\" version_minor=\"10\">\n"
            "<vemo3_data mat_wu=\"12000\" mat_hu=\"12000\" >\n<pages current=\"0\">\n"
            "<page id=\"1\" name=\"P\" >\n<objects>\n";
        const std::string tail =
            "</objects>\n</page>\n</pages>\n</vemo3_data>\n</korrand>\n</xml>\n";
        // The second time as a layer's direct child, which the writer puts in its "objects".
        const std::string folder =
            "<group_folder id=\"4\" name=\"L\" >\n" + shape(5, c.points) + "</group_folder>\n";
        temp_.write("in.plyx3", head + shape(2, c.points) +
                                    shape(3, "Mp:1,0 Lp:194,96 Lp:195,192 Z;") + folder + tail);
        CQB_VemoDocument first;
        ASSERT_TRUE(load(first, "in.plyx3", 0));
        const std::vector<std::uint32_t> kinds = v3w_kinds(first);
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kKindShape), kinds.end())
            << "the well-formed shape is read";
        ASSERT_TRUE(save(first, "copy.plyx3", kPlyxSaveNoPreview));
        CQB_VemoDocument second;
        ASSERT_TRUE(load(second, "copy.plyx3", 0));
        EXPECT_EQ(v3w_kinds(second), kinds);
    }
}

}  // namespace
}  // namespace tarnix::test
