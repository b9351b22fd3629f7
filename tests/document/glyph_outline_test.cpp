// Glyph outlines from font files and installed fonts: shapes, normalised metrics, curves,
// placeholders and characters beyond the Basic Multilingual Plane.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "geometry/path/path_list.h"
#include "tests/document/document_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using document_test::kDejaVu;

using tarnix::document::OutlinePoint;

class GlyphOutlineTest : public testing::Test {
protected:
    void SetUp() override {
        ClearFontFaces();
        ASSERT_TRUE(file_font_.CreateFromFile(CQB_FilePath(kDejaVu + L"DejaVuSans.ttf")));
        installed_font_.CreateByName(L"DejaVu Sans");
        installed_font_.ResetHeight();
    }
    void TearDown() override { ClearFontFaces(); }

    bool load(CQB_VemoObjectGlyph* glyph, CQB_VemoFont* font, char32_t character) {
        CQB_VemoGlyphRequest request;
        request.character = character;
        request.font = font;
        return glyph->LoadOutline(request);
    }

    CQB_VemoFont file_font_;
    CQB_VemoFont installed_font_;
};

TEST_F(GlyphOutlineTest, QuadraticSegmentBecomesItsCubic) {
    OutlinePoint c1, c2;
    tarnix::document::quad_to_cubic({0, 0}, {3, 3}, {6, 0}, &c1, &c2);
    EXPECT_DOUBLE_EQ(c1.x, 2);
    EXPECT_DOUBLE_EQ(c1.y, 2);
    EXPECT_DOUBLE_EQ(c2.x, 4);
    EXPECT_DOUBLE_EQ(c2.y, 2);
}

// DejaVu Sans: 2048 units per em, ascender 1901, descender -483, no line gap; "O" advances
// 1612 units, its left side bearing is 115 and its box is (115, -29) to (1497, 1520).
TEST_F(GlyphOutlineTest, LetterOFromAFontFileIsTwoClosedSubPathsWithEmMetrics) {
    CQB_VemoObjectGlyph glyph;
    ASSERT_TRUE(load(&glyph, &file_font_, U'O'));
    ASSERT_EQ(glyph.path_list.subPaths.size(), 2u);
    for (const auto& sub_path : glyph.path_list.subPaths) {
        EXPECT_EQ(sub_path->closed, 1);
    }
    EXPECT_NEAR(glyph.ascent, 1901.0 / 2384, 1e-12);
    EXPECT_NEAR(glyph.descent, 483.0 / 2384, 1e-12);
    EXPECT_NEAR(glyph.leading, 0, 1e-12);
    EXPECT_NEAR(glyph.advance, 1612.0 / 2048, 1e-12);
    EXPECT_NEAR(glyph.left_bearing, 115.0 / 2048, 1e-12);
    // What the advance leaves right of the ink: 1612 - 115 - (1497 - 115).
    EXPECT_NEAR(glyph.right_bearing, 115.0 / 2048, 1e-12);
    EXPECT_EQ(glyph.design_units_per_em, 2048);
    EXPECT_DOUBLE_EQ(glyph.outline_scale, 96.0 / 2048);
    EXPECT_EQ(glyph.glyph_id, U'O');
    EXPECT_STREQ(glyph.name.c_str(), L"O");
    EXPECT_STREQ(glyph.library.c_str(), L"DejaVu Sans Book");
    // y grows downwards: the baseline lies at 96 - descent = 96 x 1901 / 2384.
    const double descent_px = 483 * 96.0 / 2384;
    const double unit = 96.0 / 2048;
    EXPECT_NEAR(glyph.load_box.x1, 115 * unit, 1e-3);
    EXPECT_NEAR(glyph.load_box.x2, 1497 * unit, 1e-3);
    EXPECT_NEAR(glyph.load_box.y1, (2048 - 1520) * unit - descent_px, 1e-3);
    EXPECT_NEAR(glyph.load_box.y2, (2048 + 29) * unit - descent_px, 1e-3);
    // Depth: how far the outline reaches below the baseline, as a fraction of the em.
    EXPECT_NEAR(glyph.depth, 29.0 / 2048, 1e-5);
    EXPECT_EQ(glyph.em_xmin, glyph.load_box.x1);
    EXPECT_EQ(glyph.em_ymax, glyph.load_box.y2);
    EXPECT_EQ(glyph.font_size, 1.0);
    EXPECT_EQ(glyph.font_width, 1.0);
}

TEST_F(GlyphOutlineTest, SpaceHasAnEmptyOutlineAndAnAdvance) {
    struct Case {
        CQB_VemoFont* font;
        char32_t character;
        double advance;
    };
    // 651 units; GDI rounds it at an em of 1024 to 326 (325.5), then scales by 96 / 1024.
    const Case cases[] = {
        {&file_font_, U' ', 651.0 / 2048},
        {&installed_font_, U' ', 326.0 / 1024},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectGlyph glyph;
        ASSERT_TRUE(load(&glyph, c.font, c.character));
        EXPECT_TRUE(glyph.path_list.subPaths.empty());
        EXPECT_NEAR(glyph.advance, c.advance, 1e-12);
        EXPECT_EQ(glyph.em_xmin, 0);
        EXPECT_EQ(glyph.em_ymin, 0);
        EXPECT_NEAR(glyph.em_xmax, c.advance * 96, 1e-9);
        EXPECT_NEAR(glyph.em_ymax, glyph.ascent * 96, 1e-9);
    }
}

TEST_F(GlyphOutlineTest, LineBreakHasNoInkButTheLineMetrics) {
    CQB_VemoObjectGlyph glyph;
    ASSERT_TRUE(load(&glyph, &file_font_, U'\n'));
    EXPECT_TRUE(glyph.path_list.subPaths.empty());
    EXPECT_EQ(glyph.advance, 0);
    EXPECT_NEAR(glyph.ascent, 1901.0 / 2384, 1e-12);
    EXPECT_NEAR(glyph.descent, 483.0 / 2384, 1e-12);
    EXPECT_EQ(glyph.em_xmax, 0);
    EXPECT_NEAR(glyph.em_ymax, glyph.ascent * 96, 1e-9);
}

// Installed fonts as GDI outlines them: whole ABC widths at an em of 1024 and the GDI ascent.
TEST_F(GlyphOutlineTest, InstalledLetterOHasTheGdiMetrics) {
    CQB_VemoObjectGlyph glyph;
    ASSERT_TRUE(load(&glyph, &installed_font_, U'O'));
    ASSERT_EQ(glyph.path_list.subPaths.size(), 2u);
    for (const auto& sub_path : glyph.path_list.subPaths) {
        EXPECT_EQ(sub_path->closed, 1);
    }
    EXPECT_NEAR(glyph.advance, 806.0 / 1024, 1e-12);      // 1612 / 2
    EXPECT_NEAR(glyph.left_bearing, 58.0 / 1024, 1e-12);  // 57.5 rounded
    EXPECT_NEAR(glyph.ascent, 89.0 / 96, 1e-12);
    EXPECT_NEAR(glyph.descent, 23.0 / 96, 1e-12);
    EXPECT_DOUBLE_EQ(glyph.gdi_outline_scale, 96.0 / 1024);
    // The baseline lies at the ascent; "O" reaches from 1520 units above it to 29 below.
    const double unit = 96.0 / 2048;
    EXPECT_NEAR(glyph.load_box.y1, 89 - 1520 * unit, 1e-3);
    EXPECT_NEAR(glyph.load_box.y2, 89 + 29 * unit, 1e-3);
    EXPECT_STREQ(glyph.library.c_str(), L"DejaVu Sans");
}

TEST_F(GlyphOutlineTest, BoldInstalledFontDrawsTheBoldFace) {
    CQB_VemoFont bold;
    bold.CreateByName(L"DejaVu Sans");
    bold.bold = 1;
    bold.ApplyStyleFlags();
    bold.ResetHeight();
    CQB_VemoObjectGlyph regular_o, bold_o;
    ASSERT_TRUE(load(&regular_o, &installed_font_, U'O'));
    ASSERT_TRUE(load(&bold_o, &bold, U'O'));
    EXPECT_FALSE(bold_o.OutlineEquals(&regular_o));
    EXPECT_GT(bold_o.advance, regular_o.advance);
}

TEST_F(GlyphOutlineTest, CharactersTheFontLacksShareThePlaceholderShape) {
    for (CQB_VemoFont* font : {&file_font_, &installed_font_}) {
        CQB_VemoObjectGlyph a, b, letter;
        ASSERT_TRUE(load(&a, font, 0x0378));  // unassigned
        ASSERT_TRUE(load(&b, font, 0x10FFFD));
        ASSERT_TRUE(load(&letter, font, U'A'));
        EXPECT_FALSE(a.path_list.subPaths.empty());
        EXPECT_TRUE(a.OutlineEquals(&b));
        EXPECT_FALSE(a.OutlineEquals(&letter));
        EXPECT_FALSE(a.OutlineEquals(nullptr));
    }
}

TEST_F(GlyphOutlineTest, CharacterBeyondTheBasicPlaneIsHeld) {
    CQB_VemoFont math;
    ASSERT_TRUE(math.CreateFromFile(CQB_FilePath(kDejaVu + L"DejaVuMathTeXGyre.ttf")));
    CQB_VemoObjectGlyph bold_a, placeholder;
    ASSERT_TRUE(load(&bold_a, &math, 0x1D400));  // mathematical bold capital A
    ASSERT_TRUE(load(&placeholder, &math, 0x10FFFD));
    EXPECT_EQ(bold_a.glyph_id, char32_t{0x1D400});
    EXPECT_EQ(bold_a.name.c_str()[0], wchar_t(0x1D400));
    EXPECT_FALSE(bold_a.path_list.subPaths.empty());
    EXPECT_FALSE(bold_a.OutlineEquals(&placeholder));
}

TEST_F(GlyphOutlineTest, GlyphMapStandsInWhereTheCharacterMapHasNoGlyph) {
    // Glyph 36 of DejaVu Sans is "A" (1401 units wide); U+E123 is not in its character map.
    file_font_.glyphMap[36] = 0xE123;
    CQB_VemoObjectGlyph mapped, letter;
    ASSERT_TRUE(load(&mapped, &file_font_, 0xE123));
    ASSERT_TRUE(load(&letter, &file_font_, U'A'));
    EXPECT_TRUE(mapped.OutlineEquals(&letter));
    EXPECT_NEAR(mapped.advance, 1401.0 / 2048, 1e-12);
}

TEST_F(GlyphOutlineTest, SingleLineFontFileIsReadAsStrokes) {
    tarnix::test::TempFolder folder;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               folder.at("strokes.OPF"));
    CQB_VemoFont strokes;
    ASSERT_TRUE(strokes.CreateFromFile(CQB_FilePath(folder.wat("strokes.OPF"))));
    EXPECT_EQ(strokes.singleLine, 1);
    CQB_VemoObjectGlyph glyph;
    ASSERT_TRUE(load(&glyph, &strokes, U'l'));
    EXPECT_EQ(glyph.single_line, 1);
    EXPECT_EQ(glyph.fill_type, 0);
    ASSERT_EQ(glyph.path_list.subPaths.size(), 1u);
    EXPECT_EQ(glyph.path_list.subPaths[0]->closed, 0);
}

TEST_F(GlyphOutlineTest, RequestWithoutAFontGivesNoGlyph) {
    CQB_VemoObjectGlyph glyph;
    CQB_VemoGlyphRequest request;
    request.character = U'A';
    EXPECT_FALSE(glyph.LoadOutline(request));
}

TEST_F(GlyphOutlineTest, VerticalGlyphAdvancesOneEmAndExtraSpacingAdds) {
    CQB_VemoObjectGlyph vertical, spaced;
    CQB_VemoGlyphRequest request;
    request.character = U'O';
    request.font = &file_font_;
    request.layoutKind = 1;
    ASSERT_TRUE(vertical.LoadOutline(request));
    EXPECT_EQ(vertical.advance, 1.0);
    request.layoutKind = 0;
    request.extraSpacing = 48;
    ASSERT_TRUE(spaced.LoadOutline(request));
    EXPECT_NEAR(spaced.advance, 1612.0 / 2048 + 0.5, 1e-12);
}

TEST_F(GlyphOutlineTest, SingleLineFontKeepsItsStrokesOpen) {
    // A single-line font file (opf) is read as strokes; DejaVu stands in for one here.
    tarnix::document::OutlineMetrics metrics;
    CQB_VemoGlyphSignature signature;
    CQB_VemoPathList paths;
    FT_FaceRec_* face = file_font_.GetFace();
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(tarnix::document::read_file_outline(face, U'l', {}, 96.0 / 2048, 2048, true, &paths,
                                                    &signature, &metrics));
    // "l" is one contour of four corners: a move and three lines, with no segment back to the
    // start, so the stroke stays open.
    ASSERT_EQ(paths.subPaths.size(), 1u);
    EXPECT_EQ(signature.count, 4);
    EXPECT_EQ(paths.subPaths[0]->closed, 0);
    EXPECT_EQ(paths.subPaths[0]->nodes.size(), 4u);
}

}  // namespace
