// Installed fonts in a TrueType collection: each style resolves to its own face of the file.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>

#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "document/text/installed_fonts.h"
#include "geometry/path/path_list.h"

namespace {

// tests/data/fonts/collection.ttc: "Tarnix Test" Regular (face 0, "A" 500 of 1000 units wide)
// and Bold (face 1, "A" 600 units wide).
class FontCollectionTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string file = TARNIX_SOURCE_DIR "/tests/data/fonts/collection.ttc";
        ASSERT_TRUE(
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str())));
        tarnix::document::forget_installed_faces();
    }
    void TearDown() override {
        FcConfigAppFontClear(nullptr);
        tarnix::document::forget_installed_faces();
        ClearFontFaces();
    }
};

TEST_F(FontCollectionTest, StylesResolveToTheirFaceIndex) {
    struct Case {
        bool bold, italic;
        int index;
    };
    const Case cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 1}};
    for (const Case& c : cases) {
        tarnix::document::InstalledFace face;
        ASSERT_TRUE(
            tarnix::document::locate_installed_face(L"Tarnix Test", c.bold, c.italic, &face));
        EXPECT_EQ(face.file.substr(face.file.rfind('/') + 1), "collection.ttc");
        EXPECT_EQ(face.index, c.index) << c.bold << c.italic;
    }
}

TEST_F(FontCollectionTest, BoldGlyphComesFromTheBoldFace) {
    struct Case {
        bool bold;
        double advance;
    };
    // GDI widths at an em of 1024: 500 -> 512, 600 -> 614 (614.4).
    const Case cases[] = {{false, 512.0 / 1024}, {true, 614.0 / 1024}};
    for (const Case& c : cases) {
        CQB_VemoFont font;
        font.CreateByName(L"Tarnix Test");
        font.bold = c.bold;
        font.ApplyStyleFlags();
        font.ResetHeight();
        CQB_VemoObjectGlyph glyph;
        CQB_VemoGlyphRequest request;
        request.character = U'A';
        request.font = &font;
        ASSERT_TRUE(glyph.LoadOutline(request));
        EXPECT_NEAR(glyph.advance, c.advance, 1e-12) << c.bold;
        EXPECT_EQ(glyph.path_list.subPaths.size(), 1u);
    }
}

TEST_F(FontCollectionTest, FamilyIsListedOnceByItsRegularFace) {
    CQB_VemoFontCache lists;
    ASSERT_TRUE(lists.EnumerateSystemFonts(lists.availableFonts));
    CQB_VemoFont* font = lists.FindSystemFont(L"Tarnix Test");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->postScriptName.c_str(), L"TarnixTest-Regular");
    int count = 0;
    for (const auto& listed : lists.availableFonts) {
        count += wcscmp(listed->faceName.c_str(), L"Tarnix Test") == 0;
    }
    EXPECT_EQ(count, 1);
}

}  // namespace
