// Glyph sets: slots for the covered characters, the first batch, later batches and the
// placeholder shape shown once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_set.h"
#include "geometry/path/path_list.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::kDejaVu;

class GlyphSetTest : public testing::Test {
protected:
    void SetUp() override {
        ClearFontFaces();
        ASSERT_TRUE(font_.CreateFromFile(CQB_FilePath(kDejaVu + L"DejaVuSansMono.ttf")));
    }
    void TearDown() override { ClearFontFaces(); }
    CQB_VemoFont font_;
};

TEST_F(GlyphSetTest, WithoutUnicodeRangesTheSetHas255Slots) {
    CQB_VemoGlyphSet set;
    ASSERT_TRUE(set.Build(font_, nullptr, false));
    ASSERT_EQ(set.slots.size(), 255u);
    EXPECT_EQ(set.font.unicodeCoverage->characters.front(), 0u);
    EXPECT_EQ(set.font.unicodeCoverage->characters.back(), 254u);
    // The first batch stops at 80 kept glyphs.
    EXPECT_EQ(set.distinctGlyphs.size(), 80u);
    // The control characters 0 to 31 all draw the placeholder box: it is kept once, first.
    int placeholders = 0;
    for (CQB_VemoObjectGlyph* glyph : set.distinctGlyphs) {
        EXPECT_FALSE(glyph->path_list.subPaths.empty());
        if (glyph->glyph_id < 32) {
            ++placeholders;
        }
    }
    EXPECT_EQ(placeholders, 1);
    EXPECT_EQ(set.distinctGlyphs[1]->glyph_id, U'!');
    // A space has no outline and is not shown.
    for (CQB_VemoObjectGlyph* glyph : set.distinctGlyphs) {
        EXPECT_NE(glyph->glyph_id, U' ');
    }
    EXPECT_STREQ(set.distinctGlyphs[1]->library.c_str(), L"DejaVu Sans Mono Book");
}

TEST_F(GlyphSetTest, UnicodeCoverageComesFromTheCharacterMapInOrder) {
    CQB_VemoFontInfo coverage;
    const size_t count = LoadUnicodeRanges(&coverage, &font_);
    ASSERT_EQ(count, coverage.characters.size());
    ASSERT_GT(count, 255u);
    EXPECT_EQ(coverage.characters[0], U' ');
    EXPECT_EQ(coverage.characters[94], U'~');
    for (size_t i = 1; i < coverage.characters.size(); ++i) {
        ASSERT_LT(coverage.characters[i - 1], coverage.characters[i]);
    }
    EXPECT_STREQ(coverage.name.c_str(), font_.faceName.c_str());
}

TEST_F(GlyphSetTest, LaterBatchesBuildUpToTheAskedGlyph) {
    CQB_VemoGlyphSet set;
    ASSERT_TRUE(set.Build(font_, nullptr, true));
    ASSERT_EQ(set.distinctGlyphs.size(), 80u);
    // Printable ASCII first: "!" is the first glyph with ink.
    EXPECT_EQ(set.distinctGlyphs[0]->glyph_id, U'!');
    CQB_VemoObjectGlyph* glyph = set.GlyphAt(150);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GE(set.distinctGlyphs.size(), 151u);
    EXPECT_EQ(set.distinctGlyphs[150], glyph);
    // Asking again builds nothing more.
    const size_t built = set.distinctGlyphs.size();
    EXPECT_EQ(set.GlyphAt(150), glyph);
    EXPECT_EQ(set.distinctGlyphs.size(), built);
    EXPECT_EQ(set.GlyphAt(-1), nullptr);
    // Beyond every slot there is nothing.
    EXPECT_EQ(set.GlyphAt(static_cast<std::ptrdiff_t>(set.slots.size())), nullptr);
}

TEST_F(GlyphSetTest, SetWhoseFirstBatchKeptNothingStartsFromTheFirstSlot) {
    CQB_VemoGlyphSet set;
    ASSERT_TRUE(set.Build(font_, nullptr, false));
    // As if the first batch had kept none: asking builds from slot 0 again instead of
    // reading an empty list.
    set.distinctGlyphs.clear();
    CQB_VemoObjectGlyph* first = set.GlyphAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->glyph_id, 32u);  // the placeholder
}

// Under the sanitizers too: a font sending 200,000 code points to one outline.
TEST(GlyphSetBounds, OneOutlineForEveryCodePointBuildsLittle) {
    ClearFontFaces();
    const char* data = std::getenv("TARNIX_TEST_DATA");
    ASSERT_NE(data, nullptr);
    CQB_WString path;
    path.SetUtf8((std::string(data) + "/fonts/one_outline.ttf").c_str());
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(path.c_str())));

    CQB_VemoFontInfo coverage;
    EXPECT_EQ(LoadUnicodeRanges(&coverage, &font), 65536u) << "the coverage is capped";

    CQB_VemoGlyphSet set;
    ASSERT_TRUE(set.Build(font, nullptr, true));
    EXPECT_EQ(set.slots.size(), 65536u);
    ASSERT_EQ(set.distinctGlyphs.size(), 1u) << "every glyph repeats the square";
    auto built = [&set] {
        return std::count_if(set.slots.begin(), set.slots.end(),
                             [](const auto& slot) { return slot != nullptr; });
    };
    EXPECT_EQ(built(), 1) << "repeats are not kept";
    // Each further ask tries a bounded number of slots and goes on where the last one stopped.
    for (int ask = 0; ask < 3; ++ask) {
        EXPECT_EQ(set.GlyphAt(1), nullptr);
    }
    EXPECT_EQ(built(), 1);
    EXPECT_EQ(set.distinctGlyphs.size(), 1u);
    ClearFontFaces();
}

TEST_F(GlyphSetTest, InstalledFontBuildsThroughItsOpenFace) {
    CQB_VemoFont installed;
    installed.CreateByName(L"Liberation Sans");
    ASSERT_TRUE(installed.EnsureGlyphSet(nullptr, true));
    CQB_VemoGlyphSet* set = installed.glyphSet.get();
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->request.deviceFace, nullptr);
    EXPECT_EQ(set->distinctGlyphs.size(), 80u);
    EXPECT_EQ(set->distinctGlyphs[0]->glyph_id, U'!');
    EXPECT_TRUE(installed.FreeGlyphSet());
    EXPECT_EQ(installed.glyphSet, nullptr);
}

}  // namespace
