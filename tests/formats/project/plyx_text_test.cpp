// Text elements of project files: plain, vertical and arched texts, glyph attributes, the font
// record and its substitutes, glyph outlines and characters beyond 16 bits.
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/box_object.h"
#include "document/objects/containers.h"
#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/vertical_text.h"
#include "document/text/text_object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/document/text_support.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"
#include "tests/support/picture_assets.h"

namespace tarnix::test {
namespace {

std::string glyph_xml(const std::string& attributes, const std::string& children = "") {
    return "<glyph " + attributes + " >" + children + "</glyph>";
}

// A glyph element of character `code`.
std::string glyph_of(int code) {
    return glyph_xml("glyph_id=\"" + std::to_string(code) + "\" line=\"7\" em=\"96\"");
}

class PlyxText : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        v5.data.cut_type_conversion = false;
        ClearFontFaces();
        saved_lists_ = g_font_lists;
        g_font_lists = &lists_;
    }
    void TearDown() override {
        g_font_lists = saved_lists_;
        ClearFontFaces();
        ProjectTest::TearDown();
    }
    // A record of the available list under `face`.
    void add_available(const wchar_t* face) {
        auto font = std::make_unique<CQB_VemoFont>();
        font->CreateByName(face);
        lists_.availableFonts.push_back(std::move(font));
    }
    static CQB_VemoObjectGlyph* glyph_at(CQB_VemoObject& text, std::size_t index) {
        return dynamic_cast<CQB_VemoObjectGlyph*>(text.children.at(index).get());
    }

    CQB_VemoPlyxV5 v5;
    CQB_VemoFontCache lists_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
};

TEST_F(PlyxText, PlainTextLinesComeFromLineBreaks) {
    auto text = read_object(v5, "<group_text justify=\"r\" lspace=\"0.25\" arch_tp=\"ib\">" +
                                    glyph_of('a') + glyph_of('b') + glyph_of(10) + glyph_of('c') +
                                    glyph_of('d') + "</group_text>");
    ASSERT_NE(text, nullptr);
    auto* as_text = AsText(text.get());
    ASSERT_NE(as_text, nullptr);
    EXPECT_EQ(as_text->layoutKind, CQB_VemoObjectGroupText::kPlain);
    EXPECT_EQ(as_text->justification, CQB_VemoObjectGroupText::kRight);
    EXPECT_EQ(as_text->lineSpacing, 0.25);
    ASSERT_EQ(text->children.size(), 5u);
    const std::vector<int> lines = {1, 1, 1, 2, 2};
    const std::u32string chars = U"ab\ncd";
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(glyph_at(*text, k)->line, lines[k]) << k;
        EXPECT_EQ(glyph_at(*text, k)->glyph_id, chars[k]) << k;
    }
}

TEST_F(PlyxText, TextsWithoutGlyphs) {
    struct Case {
        const char* xml;
        bool kept;
        int status;
    };
    const Case cases[] = {
        {"<group_text></group_text>", false, 1},
        {"<group_text_vert></group_text_vert>", false, 1},
        {"<group_text_arch></group_text_arch>", false, 1},
        {"<group_text_path></group_text_path>", true, 0},
    };
    for (const Case& c : cases) {
        v5.data.status_code = 0;
        auto text = read_object(v5, c.xml);
        EXPECT_EQ(text != nullptr, c.kept) << c.xml;
        EXPECT_EQ(v5.data.status_code, c.status) << c.xml;
    }
    v5.data.status_code = 0;
    v5.data.read_mode = 0x10;
    EXPECT_NE(read_object(v5, "<group_text></group_text>"), nullptr);
    EXPECT_EQ(v5.data.status_code, 0);
}

TEST_F(PlyxText, PathTextKeepsItsGlyphsPending) {
    auto text = read_object(v5, "<group_text_path>" + glyph_of('a') + glyph_of('b') +
                                    "</group_text_path>");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->children.empty());
    EXPECT_EQ(AsText(text.get())->pendingGlyphs.size(), 2u);
}

TEST_F(PlyxText, ArchAttributes) {
    struct Case {
        const char* attributes;
        std::int32_t kind;
        double radius;
        double angle;
    };
    // Radius 0 and values that are not numbers are refused; the built radius 2.0 stays.
    const Case cases[] = {
        {"arch_tp=\"OB\"", 0, 2.0, 0},
        {"arch_tp=\"ib\" arch_radius=\"3.5\" arch_angle=\"30.75\"", 1, 3.5, 30.75},
        {"arch_tp=\"ob\" arch_radius=\"0\"", 0, 2.0, 0},
        {"arch_radius=\"-1\" arch_angle=\"nan\"", 0, 2.0, 0},
    };
    for (const Case& c : cases) {
        auto text = read_object(v5, std::string("<group_text_arch ") + c.attributes + ">" +
                                        glyph_of('a') + "</group_text_arch>");
        ASSERT_NE(text, nullptr) << c.attributes;
        auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(text.get());
        ASSERT_NE(arch, nullptr);
        EXPECT_EQ(arch->archKind, c.kind) << c.attributes;
        EXPECT_EQ(arch->archRadius, c.radius) << c.attributes;
        EXPECT_EQ(arch->archAngle, c.angle) << c.attributes;
        EXPECT_EQ(arch->justification, CQB_VemoObjectGroupText::kCentre);
    }
}

TEST_F(PlyxText, GlyphAttributes) {
    auto text = read_object(
        v5, "<group_text>" + glyph_xml("name=\"abcdefghijk\" glyph_id=\"65\" fixsm=\"x\"") +
                glyph_xml("name=\"abcdefghij\" glyph_id=\"66\" em=\"2048\" fixsm=\"p\" "
                          "em_xmin=\"1\" em_xmax=\"3\" em_ymin=\"-2\" em_ymax=\"4\" "
                          "glyph_type=\"a\" fixsx=\"0.5\"") +
                "</group_text>");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->children.size(), 2u);
    const CQB_VemoObjectGlyph* first = glyph_at(*text, 0);
    EXPECT_EQ(first->em, 1024.0);
    // The em-dependent factor follows the em read: 96 over the em size.
    EXPECT_EQ(first->glyph_size_factor, 96.0 / 1024.0);
    EXPECT_EQ(first->fixsm, 0);
    EXPECT_EQ(first->previous_fixsm, 4);
    EXPECT_TRUE(first->name.IsEmpty());
    const CQB_VemoObjectGlyph* second = glyph_at(*text, 1);
    EXPECT_EQ(second->em, 2048.0);
    EXPECT_EQ(second->glyph_size_factor, 96.0 / 2048.0);
    EXPECT_EQ(second->fixsm, 2);
    EXPECT_EQ(second->previous_fixsm, 4);
    EXPECT_STREQ(second->name.c_str(), L"abcdefghij");
    EXPECT_EQ(second->glyph_type, 3);
    EXPECT_EQ(second->fixsx, 0.5);
}

TEST_F(PlyxText, CharacterCodes) {
    struct Case {
        const char* id;
        char32_t expected;
    };
    const Case cases[] = {
        {"65", U'A'},           {"65535", U'\uFFFF'}, {"128512", U'\U0001F600'},
        {"55357", U'\uFFFD'},   {"-1", U'\uFFFD'},    {"1114112", U'\uFFFD'},
        {"99999999999999", U'\uFFFD'},
    };
    for (const Case& c : cases) {
        auto text = read_object(v5, "<group_text>" +
                                        glyph_xml(std::string("glyph_id=\"") + c.id + "\"") +
                                        "</group_text>");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(glyph_at(*text, 0)->glyph_id, c.expected) << c.id;
    }
}

TEST_F(PlyxText, FontLookup) {
    struct Case {
        std::vector<const wchar_t*> available;
        const char* name;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {{L"DejaVu Sans", L"Arial", L"Zed"}, "DejaVu Sans", L"DejaVu Sans"},
        {{L"DejaVu Sans", L"Arial", L"Zed"}, "Not Installed", L"Arial"},
        {{L"DejaVu Sans", L"Helvetica", L"Zed"}, "Not Installed", L"Helvetica"},
        {{L"DejaVu Sans", L"Zed"}, "Not Installed", L"Zed"},
        {{L"DejaVu Sans"}, "Not Installed", L""},
        {{L"dejavu sans", L"Arial"}, "DejaVu Sans", L"Arial"},
    };
    for (const Case& c : cases) {
        lists_.availableFonts.clear();
        for (const wchar_t* face : c.available) {
            add_available(face);
        }
        CQB_VemoFont font;
        ParsedElement element(std::string("<font src=\"sys\" name=\"") + c.name +
                              "\" bold=\"TRUE\" italic=\"no\" />");
        EXPECT_TRUE(v5.ReadFont(font, element.root()));
        EXPECT_STREQ(font.faceName.c_str(), c.expected) << c.name;
        EXPECT_EQ(font.bold, 1);
        EXPECT_EQ(font.italic, 0);
    }
}

TEST_F(PlyxText, MissingFontsAndFontOrder) {
    add_available(L"DejaVu Sans");
    add_available(L"Arial");
    const std::string path_list =
        "<path_list emw=\"1\" emh=\"1\" emx=\"0\"><pth i=\"1\" t=\"e\" pts=\"Mp:0,0 Lp:10,0 "
        "Lp:10,10 Z;\"/></path_list>";
    const std::string font = "<font src=\"sys\" name=\"Gone Face\" bold=\"false\" "
                             "italic=\"false\" />";
    auto text = read_object(
        v5, "<group_text>" + glyph_xml("glyph_id=\"65\" library=\"Gone Face\"", path_list + font) +
                glyph_xml("glyph_id=\"66\" library=\"Gone Face\"", font + path_list) +
                "</group_text>");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(v5.data.missing_fonts, std::set<std::wstring>{L"Gone Face"});
    for (std::size_t k = 0; k < 2; ++k) {
        const CQB_VemoObjectGlyph* glyph = glyph_at(*text, k);
        EXPECT_STREQ(glyph->font.faceName.c_str(), L"Arial") << k;
        ASSERT_EQ(glyph->path_list.subPaths.size(), 1u) << k;
        const auto& nodes = glyph->path_list.subPaths[0]->nodes;
        ASSERT_GE(nodes.size(), 3u);
        EXPECT_EQ(nodes[1]->x0, 10.0);
        EXPECT_EQ(nodes[2]->y0, 10.0);
    }
}

// The glyphs of two texts agree in everything a file keeps.
void expect_same_glyphs(CQB_VemoObject& a, CQB_VemoObject& b) {
    ASSERT_EQ(a.children.size(), b.children.size());
    for (std::size_t k = 0; k < a.children.size(); ++k) {
        auto* ga = dynamic_cast<CQB_VemoObjectGlyph*>(a.children[k].get());
        auto* gb = dynamic_cast<CQB_VemoObjectGlyph*>(b.children[k].get());
        ASSERT_NE(ga, nullptr);
        ASSERT_NE(gb, nullptr);
        EXPECT_EQ(ga->glyph_id, gb->glyph_id) << k;
        EXPECT_EQ(ga->line, gb->line) << k;
        EXPECT_EQ(ga->ascent, gb->ascent) << k;
        EXPECT_EQ(ga->descent, gb->descent) << k;
        EXPECT_EQ(ga->advance, gb->advance) << k;
        EXPECT_EQ(ga->left_bearing, gb->left_bearing) << k;
        EXPECT_EQ(ga->font_size, gb->font_size) << k;
        EXPECT_EQ(ga->em, gb->em) << k;
        EXPECT_EQ(ga->em_xmax, gb->em_xmax) << k;
        EXPECT_EQ(ga->glyph_type, gb->glyph_type) << k;
        EXPECT_STREQ(ga->font.faceName.c_str(), gb->font.faceName.c_str()) << k;
        EXPECT_EQ(ga->font.kind, gb->font.kind) << k;
        for (int m = 0; m < 9; ++m) {
            EXPECT_NEAR(ga->transform_glypho.m[m], gb->transform_glypho.m[m], 1e-12) << k;
            EXPECT_NEAR(ga->transform.m[m], gb->transform.m[m], 1e-9) << k;
            EXPECT_NEAR(ga->transform_d.m[m], gb->transform_d.m[m], 1e-9) << k;
        }
        ASSERT_EQ(ga->path_list.subPaths.size(), gb->path_list.subPaths.size()) << k;
        for (std::size_t s = 0; s < ga->path_list.subPaths.size(); ++s) {
            const auto& na = ga->path_list.subPaths[s]->nodes;
            const auto& nb = gb->path_list.subPaths[s]->nodes;
            ASSERT_EQ(na.size(), nb.size());
            for (std::size_t n = 0; n < na.size(); ++n) {
                EXPECT_NEAR(na[n]->x0, nb[n]->x0, 1e-9);
                EXPECT_NEAR(na[n]->y0, nb[n]->y0, 1e-9);
                EXPECT_NEAR(na[n]->x, nb[n]->x, 1e-9);
                EXPECT_NEAR(na[n]->y, nb[n]->y, 1e-9);
            }
        }
    }
}

TEST_F(PlyxText, TextsRoundTrip) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    add_available(L"DejaVu Sans");
    lists_.availableFonts.back()->Assign(font);

    struct Case {
        std::unique_ptr<CQB_VemoObjectGroupText> text;
        std::u32string chars;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<CQB_VemoObjectGroupText>(), U"ab\ncd"});
    cases.push_back({std::make_unique<CQB_VemoObjectGroupTextVertical>(), U"xy"});
    auto arch = CQB_VemoObjectGroupTextArch::Create(3.5, CQB_VemoObjectGroupTextArch::kLowerArc);
    ASSERT_NE(arch, nullptr);
    ASSERT_TRUE(arch->SetArchAngle(30.75, false));
    cases.push_back({std::move(arch), U"arc"});
    cases.push_back({std::make_unique<CQB_VemoObjectGroupText>(), U"\U0001F600<&\""});
    for (Case& c : cases) {
        text_test::type(*c.text, font, c.chars);
        const std::string written = write_object(v5, *c.text);
        // Well-formed XML whatever the characters.
        xmlDocPtr doc = xmlReadMemory(written.data(), static_cast<int>(written.size()), nullptr,
                                      nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
        EXPECT_NE(doc, nullptr) << written.substr(0, 400);
        xmlFreeDoc(doc);
        auto back = read_object(v5, written);
        ASSERT_NE(back, nullptr) << written.substr(0, 400);
        auto* back_text = AsText(back.get());
        ASSERT_NE(back_text, nullptr);
        EXPECT_EQ(back_text->layoutKind, c.text->layoutKind);
        EXPECT_EQ(text_test::chars_of(*back_text), c.chars);
        expect_same_glyphs(*c.text, *back);
        if (auto* a = dynamic_cast<CQB_VemoObjectGroupTextArch*>(c.text.get())) {
            auto* b = dynamic_cast<CQB_VemoObjectGroupTextArch*>(back.get());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->archKind, a->archKind);
            EXPECT_EQ(b->archRadius, 3.5);
            EXPECT_EQ(b->archAngle, 30.75);
        }
    }
}

TEST_F(PlyxText, RotatedAndSkewedGlyphsShowAsSaved) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    add_available(L"DejaVu Sans");
    lists_.availableFonts.back()->Assign(font);
    struct Case {
        std::unique_ptr<CQB_VemoObjectGroupText> text;
        double rotation;
        double skew;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<CQB_VemoObjectGroupText>(), 30, 30});
    cases.push_back({std::make_unique<CQB_VemoObjectGroupText>(), 25, -12.5});
    cases.push_back({std::make_unique<CQB_VemoObjectGroupTextVertical>(), -40, 15});
    cases.push_back(
        {CQB_VemoObjectGroupTextArch::Create(3.5, CQB_VemoObjectGroupTextArch::kUpperArc), 10, 20});
    for (Case& c : cases) {
        ASSERT_NE(c.text, nullptr);
        text_test::type(*c.text, font, U"ab\ncd");
        ASSERT_TRUE(c.text->SetRotateType(kRotateSkew, true));
        ASSERT_TRUE(c.text->SetRotation(c.rotation, true));
        ASSERT_TRUE(c.text->SetSkew(c.skew, true));
        auto back = read_object(v5, write_object(v5, *c.text));
        ASSERT_NE(back, nullptr);
        // The outline is kept as stored and shown through the rebuilt character transform.
        expect_same_glyphs(*c.text, *back);
        for (std::size_t k = 0; k < back->children.size(); ++k) {
            const CQB_VemoObjectGlyph* a = glyph_at(*c.text, k);
            const CQB_VemoObjectGlyph* b = glyph_at(*back, k);
            EXPECT_EQ(b->font_rotate, c.rotation);
            EXPECT_EQ(b->font_skew, c.skew);
            for (int m = 0; m < 9; ++m) {
                EXPECT_NEAR(a->transform_c.m[m], b->transform_c.m[m], 1e-12) << k;
                EXPECT_NEAR(a->GetHighlightBox()->transform_c.m[m],
                            b->GetHighlightBox()->transform_c.m[m], 1e-12)
                    << k;
            }
            const auto& box_a = a->GetHighlightBox()->path_list.subPaths.at(0)->nodes;
            const auto& box_b = b->GetHighlightBox()->path_list.subPaths.at(0)->nodes;
            // The four corners (the reader may close the outline with a fifth node).
            ASSERT_GE(box_a.size(), 4u);
            ASSERT_GE(box_b.size(), 4u);
            for (std::size_t n = 0; n < 4; ++n) {
                EXPECT_NEAR(box_a[n]->x, box_b[n]->x, 1e-9) << k;
                EXPECT_NEAR(box_a[n]->y, box_b[n]->y, 1e-9) << k;
            }
        }
    }
}

TEST_F(PlyxText, AHighlightBoxReadKnowsItsCorners) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    CQB_VemoObjectGroupText text;
    text_test::type(text, font, U"ab");
    auto back = read_object(v5, write_object(v5, text));
    ASSERT_NE(back, nullptr);
    for (std::size_t k = 0; k < 2; ++k) {
        auto* box = dynamic_cast<CQB_VemoObjectHiliteBox*>(glyph_at(*back, k)->GetHighlightBox());
        ASSERT_NE(box, nullptr);
        const auto& nodes = box->path_list.subPaths.at(0)->nodes;
        ASSERT_GE(nodes.size(), 4u);
        EXPECT_EQ(box->top_left, nodes[0].get());
        EXPECT_EQ(box->top_right, nodes[1].get());
        EXPECT_EQ(box->bottom_right, nodes[2].get());
        EXPECT_EQ(box->bottom_left, nodes[3].get());
        // Hit tests go through the corners: the middle of the box is inside.
        const CQB_VemoPathNode* a = nodes[0].get();
        const CQB_VemoPathNode* c = nodes[2].get();
        EXPECT_TRUE(glyph_at(*back, k)->BoxContains((a->x + c->x) / 2, (a->y + c->y) / 2));
    }
    // A box element without an outline binds nothing and reads cleanly.
    auto bare = read_object(v5, "<group_text>" + glyph_xml("glyph_id=\"65\"", "<hilite_box />") +
                                    "</group_text>");
    ASSERT_NE(bare, nullptr);
    auto* box = dynamic_cast<CQB_VemoObjectHiliteBox*>(glyph_at(*bare, 0)->GetHighlightBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->top_left, nullptr);
}

TEST_F(PlyxText, AGlyphKeepsItsPatternFill) {
    AssetsFolder assets;
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    add_available(L"DejaVu Sans");
    lists_.availableFonts.back()->Assign(font);
    CQB_Image picture;
    make_picture(picture, 3, 2, 72, [](int x, int y) { return Rgba{std::uint8_t(80 * x), std::uint8_t(100 * y), 7, 255}; });
    CQB_VemoPatternFill pattern;
    ASSERT_TRUE(pattern.SetSourceFile(write_png(assets.outside("tile.png"), picture)));
    pattern.pan_x = -0.5;
    pattern.tile_width = 0.75;
    pattern.skew = 12;
    CQB_VemoObjectGroupText text;
    text_test::type(text, font, U"ab");
    CQB_VemoObjectGlyph* first = glyph_at(text, 0);
    ASSERT_NE(first, nullptr);
    first->SetPatternObject(&pattern);
    const std::string written = write_object(v5, text);
    EXPECT_NE(written.find("<pattern_fill "), std::string::npos);
    auto back = read_object(v5, written);
    ASSERT_NE(back, nullptr);
    CQB_VemoPatternFill* read = nullptr;
    ASSERT_EQ(glyph_at(*back, 0)->GetPatternFill(&read), 0);
    EXPECT_TRUE(read->Equals(pattern));
    CQB_Image stored;
    ASSERT_TRUE(read->LoadImage(stored));
    EXPECT_EQ(stored.width, 3u);
    EXPECT_EQ(stored.height, 2u);
    CQB_VemoPatternFill* none = nullptr;
    EXPECT_EQ(glyph_at(*back, 1)->GetPatternFill(&none), 1);
}

TEST_F(PlyxText, PathTextInsideAGroupPathRoundTrips) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    add_available(L"DejaVu Sans");
    lists_.availableFonts.back()->Assign(font);
    CQB_VemoObjectGroupPath pair;
    auto guide = read_object(v5, "<shape><path_list emx=\"0\"><pth i=\"1\" t=\"e\" "
                                 "pts=\"Mp:0,0 Lp:300,40 Lp:600,0 ;\"/></path_list></shape>");
    ASSERT_NE(guide, nullptr);
    pair.AdoptChild(std::move(guide));
    auto path_text = std::make_unique<CQB_VemoObjectGroupTextPath>();
    CQB_VemoObjectGroupTextPath* text = path_text.get();
    pair.AdoptChild(std::move(path_text));
    ASSERT_TRUE(pair.SetTextOnPath(0, 0));
    text_test::type(*text, font, U"path");
    ASSERT_EQ(text->GetGlyphCount(), 4);

    const std::string written = write_object(v5, pair);
    auto back = read_object(v5, written);
    ASSERT_NE(back, nullptr) << written.substr(0, 400);
    ASSERT_EQ(back->children.size(), 2u);
    auto* back_text = dynamic_cast<CQB_VemoObjectGroupTextPath*>(back->children[1].get());
    ASSERT_NE(back_text, nullptr);
    EXPECT_TRUE(back_text->pendingGlyphs.empty());
    EXPECT_EQ(text_test::chars_of(*back_text), U"path");
    expect_same_glyphs(*text, *back_text);
}

TEST_F(PlyxText, PageOfTextsSavesAndLoads) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    add_available(L"DejaVu Sans");
    lists_.availableFonts.back()->Assign(font);
    CQB_VemoDocument document;
    add_pages(document, 1);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    std::vector<CQB_VemoObject*> made;
    auto add = [&](std::unique_ptr<CQB_VemoObject> object) {
        made.push_back(object.get());
        layer->AdoptChild(std::move(object));
    };
    auto plain = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*plain, font, U"ab\ncd\U0001F600");
    add(std::move(plain));
    auto vertical = std::make_unique<CQB_VemoObjectGroupTextVertical>();
    text_test::type(*vertical, font, U"xy");
    add(std::move(vertical));
    auto arch = CQB_VemoObjectGroupTextArch::Create(3.5, CQB_VemoObjectGroupTextArch::kLowerArc);
    ASSERT_TRUE(arch->SetArchAngle(30.75, false));
    text_test::type(*arch, font, U"arc");
    add(std::move(arch));
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    pair->AdoptChild(read_object(v5, "<shape><path_list emx=\"0\"><pth i=\"1\" t=\"e\" "
                                     "pts=\"Mp:0,0 Lp:300,40 Lp:600,0 ;\"/></path_list></shape>"));
    auto path_text = std::make_unique<CQB_VemoObjectGroupTextPath>();
    CQB_VemoObjectGroupTextPath* on_path = path_text.get();
    pair->AdoptChild(std::move(path_text));
    ASSERT_TRUE(pair->SetTextOnPath(0, 0));
    text_test::type(*on_path, font, U"path");
    add(std::move(pair));
    document.pages[0]->GetRoot()->AdoptChild(std::move(layer));
    // save() also checks the file with xmllint.
    ASSERT_TRUE(save(document, "texts.plyx5", kPlyxSaveNoPreview));
    CQB_VemoDocument loaded;
    ASSERT_TRUE(load(loaded, "texts.plyx5", 0));
    CQB_VemoObject* root = loaded.pages[0]->GetRoot();
    ASSERT_EQ(root->children.size(), 1u);
    const auto& back = root->children[0]->children;
    ASSERT_EQ(back.size(), made.size());
    for (std::size_t k = 0; k < 3; ++k) {
        expect_same_glyphs(*made[k], *back[k]);
        for (int m = 0; m < 9; ++m) {
            EXPECT_NEAR(made[k]->transform.m[m], back[k]->transform.m[m], 1e-9) << k;
        }
    }
    ASSERT_EQ(back[3]->children.size(), 2u);
    expect_same_glyphs(*on_path, *back[3]->children[1]);
    EXPECT_EQ(text_test::chars_of(*AsText(back[0].get())), U"ab\ncd\U0001F600");
}

TEST_F(PlyxText, OwnFillSettingsDoNotReadBack) {
    auto text = read_object(v5, "<group_text><linefill t=\"l\" /><pierce spacing=\"3\" />" +
                                    glyph_of('a') + "</group_text>");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->line_fill_settings, nullptr);
    EXPECT_FALSE(text->pierce_size.has_value());
}

}  // namespace
}  // namespace tarnix::test
