// Version-4 texts, glyphs and group paths: line numbers, em sizes and names, fonts taken by the
// library name, texts without glyphs, arched texts, the pair of a group path, and what the
// writers leave out that version 5 writes.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/path_object.h"
#include "document/objects/shape_object.h"
#include "document/text/arched_text.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "tests/document/text_support.h"
#include "tests/formats/legacy/plyx_v4_support.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

std::string v4t_glyph(const std::string& attributes, const std::string& children = "") {
    return "<glyph " + attributes + " >" + children + "</glyph>";
}

std::string v4t_glyph_of(int code) {
    return v4t_glyph("glyph_id=\"" + std::to_string(code) + "\" em=\"96\"");
}

// A one-segment guide as a version-4 shape element (points without offsets).
const char* const kV4tGuide =
    "<shape><path_list emx=\"0\"><path i=\"1\" s=\"0\" t=\"e\" "
    "pts=\"Mp:0,0 Lp:300,40 Lp:600,0 ;\"/></path_list></shape>";

class PlyxV4NoOffsetsT : public CQB_VemoPlyxV4 {
public:
    PlyxV4NoOffsetsT() { apply_offsets_ = false; }
};

class PlyxV4Text : public StyledProjectTest {
protected:
    void SetUp() override {
        StyledProjectTest::SetUp();
        ClearFontFaces();
        saved_lists_ = g_font_lists;
        g_font_lists = &lists_;
    }
    void TearDown() override {
        g_font_lists = saved_lists_;
        ClearFontFaces();
        StyledProjectTest::TearDown();
    }
    std::unique_ptr<CQB_VemoObject> read(const std::string& xml) {
        ParsedElement parsed(xml);
        return parsed.root() != nullptr ? v4.CreateObjectForElement(parsed.root()) : nullptr;
    }
    std::string written(CQB_VemoObject& object) {
        formats::ProjectTextWriter writer;
        v4.WriteObjectByKind(object, writer);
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

    PlyxV4NoOffsetsT v4;
    CQB_VemoFontCache lists_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
};

TEST_F(PlyxV4Text, APlainTextNumbersItsLinesAtLineFeeds) {
    auto text = read("<group_text>" + v4t_glyph_of('a') + v4t_glyph_of(10) + v4t_glyph_of('b') +
                     "</group_text>");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->children.size(), 3u);
    const int lines[] = {1, 1, 2};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(glyph_at(*text, k)->line, lines[k]) << k;
    }
}

TEST_F(PlyxV4Text, GlyphEmAndName) {
    struct Case {
        std::string attributes;
        double em;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"glyph_id=\"65\"", 1024, L""},
        {"glyph_id=\"65\" em=\"2048\"", 2048, L""},
        {"glyph_id=\"65\" name=\"abcdefghijk\"", 1024, L""},
        {"glyph_id=\"65\" name=\"abcdefghij\"", 1024, L"abcdefghij"},
    };
    for (const Case& c : cases) {
        auto text = read("<group_text>" + v4t_glyph(c.attributes) + "</group_text>");
        ASSERT_NE(text, nullptr) << c.attributes;
        CQB_VemoObjectGlyph* glyph = glyph_at(*text, 0);
        EXPECT_EQ(glyph->em, c.em) << c.attributes;
        EXPECT_STREQ(glyph->name.c_str(), c.name) << c.attributes;
        EXPECT_EQ(glyph->glyph_id, U'A');
    }
}

TEST_F(PlyxV4Text, GlyphTypesAreTheFourExactWords) {
    struct Case {
        const char* word;
        std::int32_t type;
    };
    const Case cases[] = {{"h", 0}, {"v", 1}, {"p", 2}, {"a", 3}, {"A", 0}, {"hv", 0}};
    for (const Case& c : cases) {
        auto text = read("<group_text>" +
                         v4t_glyph(std::string("glyph_id=\"65\" glyph_type=\"") + c.word + "\"") +
                         "</group_text>");
        ASSERT_NE(text, nullptr) << c.word;
        EXPECT_EQ(glyph_at(*text, 0)->glyph_type, c.type) << c.word;
    }
}

TEST_F(PlyxV4Text, AGlyphWithoutFontTakesItsLibraryFontBeforeItsOutline) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    add_available(font);
    const std::string outline =
        "<path_list emx=\"0\"><path i=\"1\" s=\"0\" t=\"e\" pts=\"Mp:0,0 Lp:10,0 Lp:10,10 "
        "Lp:0,10 ;\"/></path_list>";
    auto text =
        read("<group_text>" + v4t_glyph("glyph_id=\"66\" library=\"DejaVu Sans\"", outline) +
             v4t_glyph("glyph_id=\"67\" library=\"DejaVu Sans\"", outline) + "</group_text>");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->children.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_STREQ(glyph_at(*text, k)->font.faceName.c_str(), L"DejaVu Sans") << k;
        EXPECT_FALSE(glyph_at(*text, k)->path_list.subPaths.empty()) << k;
    }
    // Both glyphs lacked a font record: the name is noted once.
    EXPECT_EQ(v4.data.missing_fonts.size(), 1u);
    EXPECT_EQ(v4.data.missing_fonts.count(L"DejaVu Sans"), 1u);
}

TEST_F(PlyxV4Text, TextsWithoutGlyphs) {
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
        v4.data.status_code = 0;
        EXPECT_EQ(read(c.xml) != nullptr, c.kept) << c.xml;
        EXPECT_EQ(v4.data.status_code, c.status) << c.xml;
    }
}

TEST_F(PlyxV4Text, ArchedTexts) {
    struct Case {
        const char* attributes;
        std::int32_t kind;
        double radius;
        double angle;
    };
    const Case cases[] = {
        {"", CQB_VemoObjectGroupTextArch::kUpperArc, 2.0, 0},
        {"arch_tp=\"xx\"", CQB_VemoObjectGroupTextArch::kUpperArc, 2.0, 0},
        {"arch_tp=\"ib\"", CQB_VemoObjectGroupTextArch::kLowerArc, 2.0, 0},
        {"arch_tp=\"ob\" arch_radius=\"3.5\" arch_angle=\"30.75\"",
         CQB_VemoObjectGroupTextArch::kUpperArc, 3.5, 30.75},
    };
    for (const Case& c : cases) {
        auto text = read(std::string("<group_text_arch ") + c.attributes + ">" + v4t_glyph_of('a') +
                         "</group_text_arch>");
        ASSERT_NE(text, nullptr) << c.attributes;
        auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(text.get());
        ASSERT_NE(arch, nullptr);
        EXPECT_EQ(arch->archKind, c.kind) << c.attributes;
        EXPECT_EQ(arch->archRadius, c.radius) << c.attributes;
        EXPECT_EQ(arch->archAngle, c.angle) << c.attributes;
    }
}

TEST_F(PlyxV4Text, GroupPaths) {
    // Only a path: nothing is kept and nothing bound.
    auto lone = read(std::string("<group_path><objects>") + kV4tGuide + "</objects></group_path>");
    ASSERT_NE(lone, nullptr);
    EXPECT_TRUE(lone->children.empty());

    // Two texts and a path: the second text is bound, the path comes first.
    auto pair =
        read(std::string("<group_path start_length=\"1.5\"><objects>") + "<group_text_path>" +
             v4t_glyph_of('x') + "</group_text_path>" + kV4tGuide + "<group_text_path>" +
             v4t_glyph_of('y') + v4t_glyph_of('z') + "</group_text_path></objects></group_path>");
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->children.size(), 2u);
    EXPECT_EQ(pair->children[0]->GetKind(), static_cast<std::uint32_t>(kKindShape));
    auto* text = dynamic_cast<CQB_VemoObjectGroupTextPath*>(pair->children[1].get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->pendingGlyphs.empty());
    ASSERT_EQ(text->children.size(), 2u);
    EXPECT_EQ(glyph_at(*text, 0)->glyph_id, U'y');
    auto* guide = dynamic_cast<CQB_VemoObjectPath*>(pair->children[0]->path_object.get());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->start_offset, 1.5);
    EXPECT_EQ(text->text_path_link, guide);

    // Written back: the start length and both children, the path first.
    const std::string back = written(*pair);
    EXPECT_NE(back.find("<group_path "), std::string::npos);
    EXPECT_NE(back.find(" start_length=\"1.5\""), std::string::npos) << back.substr(0, 300);
    EXPECT_LT(back.find("<shape "), back.find("<group_text_path "));
}

TEST_F(PlyxV4Text, WrittenGlyphsLackTheFitAttributes) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    add_available(font);
    CQB_VemoObjectGroupText text;
    text_test::type(text, font, U"a");
    const std::string out = written(text);
    EXPECT_EQ(out.find("fixsm"), std::string::npos);
    EXPECT_EQ(out.find("fixty"), std::string::npos);
    // The attributes in their order, then the font, the glyph matrix and the settings.
    const char* const order[] = {
        "<group_text ", " justify=",    " lspace=",          "<transform", "<glyph ",
        " glyph_id=",   " line=",       " ascent=",          " em=",       " justy=",
        " glyph_type=", "<font src=",   "<transform_glypho", "<path_list", "<hilite_box ",
        "</glyph>",     "</group_text>"};
    std::size_t at = 0;
    for (const char* part : order) {
        const std::size_t found = out.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found;
    }
    auto back = read(out);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->children.size(), 1u);
    EXPECT_EQ(glyph_at(*back, 0)->glyph_id, U'a');
    EXPECT_STREQ(glyph_at(*back, 0)->font.faceName.c_str(), font.faceName.c_str());
}

TEST_F(PlyxV4Text, RhinestonesAreWrittenWithTheClassicSettingsOnly) {
    CQB_VemoObjectShape shape;
    shape.path_list.AddRectangle(0, 0, 96, 96);
    CQB_VemoRhinestoneSettings settings;
    settings.sizemm = 3.5;
    settings.spacingmm = 0.75;
    settings.fill = 1;
    settings.aast = 2;
    tarnix::document::SetRhinestoneSettings(shape, &settings, false);
    ASSERT_NE(shape.rhinestone_settings, nullptr);
    formats::ProjectTextWriter writer;
    v4.WriteRhinestone(shape, writer);
    EXPECT_EQ(writer.Text(),
              "<rhinestone name=\"\" sizemm=\"3.5\" spacingmm=\"0.75\" fill=\"true\" />\n");
}

}  // namespace
}  // namespace tarnix::test
