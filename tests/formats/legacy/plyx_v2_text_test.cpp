// Version-2 texts and glyphs: glyph elements and their forms only a reader meets, texts without
// glyphs, the glyph order, and whole documents with texts saved as ".plyx2" and opened again.
#include <libxml/tree.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "document/text/vertical_text.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/document/text_support.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/project/object_support.h"

namespace tarnix::test {
namespace {

using namespace tarnix::formats::element_helpers;

std::string v2t_glyph(const std::string& attributes, const std::string& children = "") {
    return "<glyph " + attributes + " >" + children + "</glyph>";
}

std::string v2t_outline() {
    return legacy_outlines(1024, 1024, {legacy_square(0, 0, 100)});
}

std::vector<const CQB_VemoPathNode*> v2t_nodes(const CQB_VemoObject& object) {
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

// Shown node places of two trees, object by object, within `tolerance`.
void v2t_expect_same_geometry(const CQB_VemoObject& a, const CQB_VemoObject& b,
                              double tolerance) {
    EXPECT_EQ(a.GetKind(), b.GetKind());
    EXPECT_STREQ(a.name.c_str(), b.name.c_str());
    const auto na = v2t_nodes(a);
    const auto nb = v2t_nodes(b);
    ASSERT_EQ(na.size(), nb.size()) << a.GetKind();
    for (std::size_t k = 0; k < na.size(); ++k) {
        EXPECT_NEAR(na[k]->x, nb[k]->x, tolerance) << k;
        EXPECT_NEAR(na[k]->y, nb[k]->y, tolerance) << k;
        EXPECT_EQ(na[k]->kind, nb[k]->kind) << k;
    }
    ASSERT_EQ(a.children.size(), b.children.size()) << a.GetKind();
    for (std::size_t k = 0; k < a.children.size(); ++k) {
        v2t_expect_same_geometry(*a.children[k], *b.children[k], tolerance);
    }
}

class PlyxV2Text : public StyledProjectTest {
protected:
    void SetUp() override {
        StyledProjectTest::SetUp();
        ClearFontFaces();
        saved_lists_ = g_font_lists;
        g_font_lists = &lists_;
        ASSERT_TRUE(dejavu_.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
        ASSERT_TRUE(liberation_.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    }
    void TearDown() override {
        g_font_lists = saved_lists_;
        ClearFontFaces();
        StyledProjectTest::TearDown();
    }
    // The object the element makes in a layer, read by the kind dispatch; null when dropped.
    std::unique_ptr<CQB_VemoObject> read(const std::string& xml) {
        LegacyParsed parsed(xml);
        if (parsed.root() == nullptr) {
            return nullptr;
        }
        std::unique_ptr<CQB_VemoObject> object =
            CQB_VemoPlyxV2::NewLayerObject(xml_element_name(parsed.root()));
        if (!v2.ReadObjectByKind(*object, parsed.root())) {
            return nullptr;
        }
        return object;
    }
    std::unique_ptr<CQB_VemoObjectGlyph> read_glyph(const std::string& xml) {
        LegacyParsed parsed(xml);
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        EXPECT_NE(parsed.root(), nullptr);
        if (parsed.root() != nullptr) {
            EXPECT_TRUE(v2.ReadObjectByKind(*glyph, parsed.root()));
        }
        return glyph;
    }
    std::string written(CQB_VemoObject& object) {
        formats::ProjectTextWriter writer;
        v2.WriteObjectByKind(object, writer);
        return writer.Text();
    }
    static CQB_VemoObjectGlyph* glyph_at(CQB_VemoObject& text, std::size_t index) {
        return dynamic_cast<CQB_VemoObjectGlyph*>(text.children.at(index).get());
    }
    void add_available(const CQB_VemoFont& font) {
        auto record = std::make_unique<CQB_VemoFont>();
        record->Assign(font);
        lists_.availableFonts.push_back(std::move(record));
    }

    CQB_VemoPlyxV2 v2;
    CQB_VemoFont dejavu_;
    CQB_VemoFont liberation_;
    CQB_VemoFontCache lists_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
};

TEST_F(PlyxV2Text, GlyphEmSizeAndLayoutWords) {
    struct Case {
        std::string attributes;
        double em;
        std::int32_t layout;
    };
    const Case cases[] = {
        {"glyph_id=\"65\"", 1024, 0},
        {"glyph_id=\"65\" em=\"2048\" glyph_type=\"v\"", 2048, 1},
        {"glyph_id=\"65\" em=\"0\" glyph_type=\"p\"", 1024, 2},
        {"glyph_id=\"65\" em=\"nan\" glyph_type=\"q\"", 1024, 0},
        {"glyph_id=\"65\" glyph_type=\"a\"", 1024, 0},
    };
    for (const Case& c : cases) {
        auto glyph = read_glyph(v2t_glyph(c.attributes));
        EXPECT_EQ(glyph->em, c.em) << c.attributes;
        EXPECT_DOUBLE_EQ(glyph->glyph_size_factor, 96.0 / c.em) << c.attributes;
        EXPECT_EQ(glyph->glyph_type, c.layout) << c.attributes;
        EXPECT_EQ(glyph->glyph_id, U'A') << c.attributes;
    }
    // A word outside the table leaves the layout the glyph had.
    LegacyParsed odd(v2t_glyph("glyph_type=\"q\""));
    CQB_VemoObjectGlyph vertical;
    vertical.glyph_type = CQB_VemoObjectGlyph::kLayoutVertical;
    v2.ReadGlyph(vertical, odd.root());
    EXPECT_EQ(vertical.glyph_type, CQB_VemoObjectGlyph::kLayoutVertical);
}

TEST_F(PlyxV2Text, TextsWithoutGlyphs) {
    struct Case {
        const char* element;
        std::uint32_t read_mode;
        bool kept;
    };
    const Case cases[] = {
        {"group_text", 0, false},
        {"group_text", 0x10, true},
        {"group_text_vert", 0, false},
        {"group_text_path", 0, true},
    };
    for (const Case& c : cases) {
        v2.data.read_mode = c.read_mode;
        auto text = read(std::string("<") + c.element + " name=\"T\" >" +
                         "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"0\" "
                         "h=\"0\" i=\"1\" /></" + c.element + ">");
        EXPECT_EQ(text != nullptr, c.kept) << c.element << " " << c.read_mode;
    }
}

TEST_F(PlyxV2Text, GlyphsInDocumentOrderAtTheirStoredPlaces) {
    const std::string glyphs = v2t_glyph("glyph_id=\"97\" advance_width=\"30\"", v2t_outline()) +
                               v2t_glyph("glyph_id=\"98\" advance_width=\"30\"", v2t_outline()) +
                               v2t_glyph("glyph_id=\"99\" advance_width=\"30\"", v2t_outline());
    auto text = read("<group_text>" + glyphs + "</group_text>");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->children.size(), 3u);
    EXPECT_EQ(text_test::chars_of(*AsText(text.get())), U"abc");
    // Written and read again, every glyph keeps its outline where it was.
    auto again = read(written(*text));
    ASSERT_NE(again, nullptr);
    v2t_expect_same_geometry(*text, *again, 1e-9);
}

TEST_F(PlyxV2Text, GlyphTransforms) {
    const std::string glypho =
        "<transform_glypho a=\"2\" b=\"0\" c=\"0\" d=\"0\" e=\"2\" f=\"0\" g=\"5\" h=\"7\" "
        "i=\"1\" />";
    const std::string transform =
        "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"100\" h=\"100\" i=\"1\" />";
    auto on_path = read_glyph(v2t_glyph("glyph_type=\"p\"", glypho + transform + v2t_outline()));
    EXPECT_EQ(on_path->transform.m, on_path->transform_glypho.m);
    EXPECT_DOUBLE_EQ(on_path->transform.m[6], 5);
    auto plain = read_glyph(v2t_glyph("glyph_type=\"h\"", glypho + transform));
    EXPECT_DOUBLE_EQ(plain->transform.m[6], 100);
    EXPECT_DOUBLE_EQ(plain->transform_glypho.m[6], 5);

    auto unset = read_glyph(v2t_glyph(
        "", "<transform_glypho a=\"-1\" b=\"-1\" c=\"-1\" d=\"-1\" e=\"-1\" f=\"-1\" g=\"-1\" "
            "h=\"-1\" i=\"-1\" />"));
    for (double value : unset->transform_glypho.m) {
        EXPECT_EQ(value, -1.0);
    }
    // An empty entry is 0; one that is not finite is passed over.
    auto odd = read_glyph(v2t_glyph("", "<transform_glypho a=\"\" e=\"inf\" />"));
    EXPECT_EQ(odd->transform_glypho.m[0], 0.0);
    EXPECT_EQ(odd->transform_glypho.m[4], 1.0);
}

TEST_F(PlyxV2Text, RotationAfterTheOutlineAndTheBoxTakesIt) {
    auto turned = read_glyph(
        v2t_glyph("font_rotate=\"90\" em_xmin=\"0\" em_xmax=\"100\" em_ymin=\"0\" em_ymax=\"100\"",
                  v2t_outline() + "<hilite_box >" + v2t_outline() + "</hilite_box>"));
    CQB_VemoObjectGlyph want;
    want.em_xmax = 100;
    want.em_ymax = 100;
    want.RotateSkew(90, 0, 0, 0, 5);
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(turned->transform_c.m[k], want.transform_c.m[k], 1e-12) << k;
        EXPECT_NEAR(turned->GetHighlightBox()->transform_c.m[k], want.transform_c.m[k], 1e-12)
            << k;
    }
    EXPECT_NEAR(std::fabs(turned->transform_c.m[3]), 1.0, 1e-12);
    EXPECT_FALSE(turned->GetHighlightBox()->path_list.subPaths.empty());
}

TEST_F(PlyxV2Text, OutlinesBeforeTheFontTakeTheLibraryName) {
    add_available(dejavu_);
    auto early = read_glyph(v2t_glyph("glyph_id=\"66\" library=\"DejaVu Sans\"", v2t_outline()));
    EXPECT_STREQ(early->font.faceName.c_str(), L"DejaVu Sans");
    EXPECT_FALSE(early->path_list.subPaths.empty());
    // A font element first: the installed face it names, not the library name.
    ASSERT_FALSE(dejavu_.faceName.IsEmpty());
    auto named = read_glyph(v2t_glyph(
        "glyph_id=\"66\" library=\"Other\"",
        "<font src=\"sys\" name=\"" + dejavu_.faceName.ToUtf8StdString() +
            "\" bold=\"false\" italic=\"false\" />" + v2t_outline()));
    EXPECT_STREQ(named->font.faceName.c_str(), dejavu_.faceName.c_str());
}

TEST_F(PlyxV2Text, ArchedTextIsWrittenAsAPlainOne) {
    CQB_VemoObjectGroupTextArch arch(2.0, 0);
    text_test::type(arch, liberation_, U"ab");
    ASSERT_EQ(arch.children.size(), 2u);
    const std::string text = written(arch);
    EXPECT_EQ(text.rfind("<group_text id=", 0), 0u) << text.substr(0, 40);
    auto again = read(text);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(AsText(again.get())->layoutKind, CQB_VemoObjectGroupText::kPlain);
    ASSERT_EQ(again->children.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const auto want = v2t_nodes(*arch.children[k]);
        const auto got = v2t_nodes(*again->children[k]);
        ASSERT_EQ(want.size(), got.size()) << k;
        for (std::size_t n = 0; n < want.size(); ++n) {
            EXPECT_NEAR(got[n]->x0, want[n]->x0, 1e-9) << k << ":" << n;
            EXPECT_NEAR(got[n]->y0, want[n]->y0, 1e-9) << k << ":" << n;
        }
    }
}

TEST_F(PlyxV2Text, WrittenGlyphAttributeOrder) {
    CQB_VemoObjectGroupText text;
    text_test::type(text, dejavu_, U"x");
    const std::string out = written(*text.children[0]);
    const char* order[] = {"<glyph id=", "glyph_id=\"120\"", "ascent=", "descent=", "leading=",
                           "left_bearing=", "right_bearing=", "advance_width=", "font_size=",
                           "font_tracking=", "font_voffset=", "font_width=", "font_rotate=",
                           "font_skew=", "em=", "em_xmin=", "em_xmax=", "em_ymin=", "em_ymax=",
                           "glyph_type=\"h\"", "<font ", "<transform_glypho ", "<transform ",
                           "<outlines ", "<hilite_box", "</glyph>"};
    std::size_t at = 0;
    for (const char* word : order) {
        const std::size_t found = out.find(word, at);
        ASSERT_NE(found, std::string::npos) << word << "\n" << out;
        at = found;
    }
    EXPECT_EQ(out.find(" line="), std::string::npos);
    EXPECT_EQ(out.find("path_list"), std::string::npos);
}

class PlyxV2TextDocument : public PlyxV2Text {
protected:
    // Three pages: shapes with stones and a lattice; a group of a shape and a text; a vertical
    // text and a text on a path.
    void build(CQB_VemoDocument& document) {
        add_pages(document, 3);
        ASSERT_TRUE(document.SetMediaSize(24, 12));
        if (CQB_VemoStoneSet* made = AddStoneSet()) {
            document::add_builtin_stones(made);
        }
        CQB_VemoStoneSet* stones = CurrentStoneSet();
        ASSERT_NE(stones, nullptr);
        ASSERT_FALSE(stones->stones.empty());
        auto square = [](double x, double size) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            shape->path_list.BeginSubPathWithNode(geometry::make_node(x, 0, kNodePoint), 0);
            shape->path_list.AddNode(geometry::make_node(x + size, 0, kNodePoint));
            shape->path_list.AddNode(geometry::make_node(x + size, size, kNodePoint));
            shape->path_list.AddNode(geometry::make_node(x, 0, kNodePoint));
            shape->path_list.FinishOpenSubPath(0);
            shape->TransformPaths(CQB_Matrix3x3{}, 0);
            return shape;
        };
        CQB_VemoObject& root0 = *document.pages[0]->GetRoot();
        auto stoned = square(0, 96);
        stoned->name.Set(L"Stones");
        stoned->layer_color = CQB_Color::FromColorRef(0x3366CC);
        CQB_VemoRhinestoneSettings rhinestone;
        rhinestone.stone = stones->stones.back().get();
        rhinestone.sizemm = 2.5;
        document::SetRhinestoneSettings(*stoned, &rhinestone, false);
        root0.AdoptChild(std::move(stoned));
        auto latticed = square(200, 96);
        latticed->name.Set(L"Lattice");
        latticed->locked = 1;
        CQB_VemoLatticeSettings lattice;
        lattice.lines = CQB_VemoLatticeSettings::kVertical;
        lattice.width = 0.2;
        document::SetLatticeSettings(*latticed, &lattice, false);
        root0.AdoptChild(std::move(latticed));

        CQB_VemoObject& root1 = *document.pages[1]->GetRoot();
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        group->name.Set(L"Group");
        group->AdoptChild(square(0, 50));
        auto text = std::make_unique<CQB_VemoObjectGroupText>();
        text_test::type(*text, liberation_, U"Hi\nyo");
        group->AdoptChild(std::move(text));
        root1.AdoptChild(std::move(group));

        CQB_VemoObject& root2 = *document.pages[2]->GetRoot();
        auto vertical = std::make_unique<CQB_VemoObjectGroupTextVertical>();
        text_test::type(*vertical, dejavu_, U"up");
        vertical->name.Set(L"Vertical");
        vertical->visible = 0;
        root2.AdoptChild(std::move(vertical));
        auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
        pair->name.Set(L"On path");
        auto guide = std::make_unique<CQB_VemoObjectShape>();
        guide->path_list.MoveTo(0, 300, 0);
        guide->path_list.LineTo(500, 340);
        guide->path_list.LineTo(1000, 300);
        guide->path_list.FinishOpenSubPath(0);
        guide->TransformPaths(CQB_Matrix3x3{}, 0);
        pair->AdoptChild(std::move(guide));
        auto path_text = std::make_unique<CQB_VemoObjectGroupTextPath>();
        CQB_VemoObjectGroupTextPath* on_path = path_text.get();
        pair->AdoptChild(std::move(path_text));
        ASSERT_TRUE(pair->SetTextOnPath(0, 0));
        text_test::type(*on_path, dejavu_, U"path");
        root2.AdoptChild(std::move(pair));
    }
};

TEST_F(PlyxV2TextDocument, SavedAndOpenedAgain) {
    CQB_VemoDocument document;
    build(document);
    CQB_VemoPlyxV2 writer;
    ASSERT_TRUE(writer.Save(path("d.plyx2"), &document, kPlyxSaveNoPreview));
    EXPECT_TRUE(well_formed("d.plyx2"));
    CQB_VemoDocument read;
    CQB_VemoPlyxV2 reader;
    ASSERT_TRUE(reader.Load(path("d.plyx2"), &read, 0));
    EXPECT_EQ(read.mat_width, 24000);
    EXPECT_EQ(read.mat_height, 12000);
    ASSERT_EQ(read.pages.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_STREQ(read.pages[p]->name.c_str(), document.pages[p]->name.c_str());
        v2t_expect_same_geometry(*document.pages[p]->GetRoot(), *read.pages[p]->GetRoot(), 1e-9);
    }
    CQB_VemoObject& stoned = *read.pages[0]->GetRoot()->children[0];
    EXPECT_EQ(stoned.layer_color.ToColorRef(), 0x3366CCu);
    ASSERT_NE(stoned.GetRhinestoneSettings(), nullptr);
    EXPECT_DOUBLE_EQ(stoned.GetRhinestoneSettings()->sizemm, 2.5);
    const CQB_VemoObject& latticed = *read.pages[0]->GetRoot()->children[1];
    EXPECT_EQ(latticed.locked, 1);
    ASSERT_NE(latticed.GetLatticeSettings(), nullptr);
    EXPECT_DOUBLE_EQ(latticed.GetLatticeSettings()->width, 0.2);
    const CQB_VemoObject& group = *read.pages[1]->GetRoot()->children[0];
    ASSERT_EQ(group.GetKind(), kKindGroup);
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(text_test::chars_of(*AsText(group.children[1].get())), U"Hi\nyo");
    CQB_VemoObject& vertical = *read.pages[2]->GetRoot()->children[0];
    EXPECT_EQ(AsText(&vertical)->layoutKind, CQB_VemoObjectGroupText::kVertical);
    EXPECT_EQ(vertical.visible, 0);
    EXPECT_STREQ(vertical.name.c_str(), L"Vertical");
    CQB_VemoObject& pair = *read.pages[2]->GetRoot()->children[1];
    ASSERT_EQ(pair.GetKind(), kKindTextOnPath);
    ASSERT_EQ(pair.children.size(), 2u);
    auto* on_path = dynamic_cast<CQB_VemoObjectGroupTextPath*>(pair.children[1].get());
    ASSERT_NE(on_path, nullptr);
    EXPECT_TRUE(on_path->pendingGlyphs.empty());
    EXPECT_EQ(text_test::chars_of(*on_path), U"path");
}

TEST_F(PlyxV2TextDocument, WrittenLayersAndTheirObjects) {
    CQB_VemoDocument document;
    build(document);
    CQB_VemoPlyxV2 writer;
    ASSERT_TRUE(writer.Save(path("w.plyx2"), &document, kPlyxSaveNoPreview));
    std::ifstream in(temp_.at("w.plyx2"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LegacyParsed file(bytes);
    ASSERT_NE(file.root(), nullptr);
    xmlNode* data = legacy_find_child(legacy_find_child(file.root(), "korrand"), "vemo2_data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(legacy_attribute(data, "mat_w"), "24");
    EXPECT_EQ(legacy_attribute(data, "mat_h"), "12");
    xmlNode* pages = legacy_find_child(data, "pages");
    std::vector<std::string> layers;
    for (xmlNode* page = legacy_first_child(pages); page != nullptr; page = legacy_next(page)) {
        std::string names;
        for (xmlNode* layer = legacy_first_child(legacy_find_child(page, "layers"));
             layer != nullptr; layer = legacy_next(layer)) {
            xmlNode* objects = legacy_find_child(layer, "objects");
            xmlNode* object = legacy_first_child(objects);
            names += legacy_attribute(layer, "name") + ":" +
                     (object != nullptr ? legacy_name(object) : std::string()) + " ";
        }
        layers.push_back(names);
    }
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0], "Stones:shape Lattice:shape ");
    EXPECT_EQ(layers[1], "Group:group ");
    EXPECT_EQ(layers[2], "Vertical:group_text_vert On path:group_path ");
}

TEST_F(PlyxV2TextDocument, SaveDispatchWritesVersionTwo) {
    std::unique_ptr<CQB_VemoPlyx> version = CreatePlyxVersionForSave(path("x.plyx2"));
    ASSERT_NE(dynamic_cast<CQB_VemoPlyxV2*>(version.get()), nullptr);
    EXPECT_EQ(version->GetVersion(), 2);
    CQB_VemoDocument document;
    build(document);
    std::int32_t code = -1;
    ASSERT_TRUE(save(document, "x.plyx2", kPlyxSaveNoPreview, &code));
    EXPECT_EQ(code, kPlyxOk);
    CQB_VemoDocument read;
    ASSERT_TRUE(load(read, "x.plyx2", 0));
    ASSERT_EQ(read.pages.size(), 3u);
    EXPECT_EQ(read.pages[1]->GetRoot()->children.size(), 1u);
}

TEST_F(PlyxV2TextDocument, HandMadeTextFileAndItsCopy) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV2 reader;
    ASSERT_TRUE(reader.Load(CQB_FilePath(TARNIX_SOURCE_DIR
                                         L"/tests/data/project/legacy/v2/text.plyx2"),
                            &document, 0));
    ASSERT_EQ(document.pages.size(), 1u);
    CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(text_test::chars_of(*AsText(root.children[0].get())), U"Hi\nOk");
    EXPECT_STREQ(root.children[0]->name.c_str(), L"Lines");
    ASSERT_EQ(root.children[1]->GetKind(), kKindTextOnPath);
    ASSERT_EQ(root.children[1]->children.size(), 2u);
    auto* on_path = AsText(root.children[1]->children[1].get());
    ASSERT_NE(on_path, nullptr);
    EXPECT_EQ(on_path->layoutKind, CQB_VemoObjectGroupText::kOnPath);
    EXPECT_TRUE(on_path->pendingGlyphs.empty());
    EXPECT_EQ(text_test::chars_of(*on_path), U"AB");
    CQB_VemoPlyxV2 writer;
    ASSERT_TRUE(writer.Save(path("copy.plyx2"), &document, kPlyxSaveNoPreview));
    EXPECT_TRUE(well_formed("copy.plyx2"));
    CQB_VemoDocument copy;
    CQB_VemoPlyxV2 again;
    ASSERT_TRUE(again.Load(path("copy.plyx2"), &copy, 0));
    ASSERT_EQ(copy.pages.size(), 1u);
    v2t_expect_same_geometry(root, *copy.pages[0]->GetRoot(), 1e-9);
    EXPECT_EQ(text_test::chars_of(*AsText(copy.pages[0]->GetRoot()->children[1]->children[1].get())),
              U"AB");
}

}  // namespace
}  // namespace tarnix::test
