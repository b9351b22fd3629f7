// Font records, the face cache and the installed fonts: naming, equality, copying, metrics,
// face sharing and eviction.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>
#include <vector>

#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/freetype_library.h"
#include "document/text/installed_fonts.h"
#include "platform/gdi/cairo_bridge.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::kDejaVu;

const std::wstring kLiberation = L"/usr/share/fonts/truetype/liberation/";

CQB_FilePath font_file(const std::wstring& folder, const wchar_t* name) {
    return CQB_FilePath(folder + name);
}

// Every installed font file of the pinned configuration, 38 in all.
std::vector<CQB_FilePath> pinned_font_files() {
    std::vector<CQB_FilePath> files;
    for (const wchar_t* name : {L"DejaVuMathTeXGyre.ttf",
                                L"DejaVuSans-Bold.ttf",
                                L"DejaVuSans-BoldOblique.ttf",
                                L"DejaVuSans-ExtraLight.ttf",
                                L"DejaVuSans-Oblique.ttf",
                                L"DejaVuSans.ttf",
                                L"DejaVuSansCondensed-Bold.ttf",
                                L"DejaVuSansCondensed-BoldOblique.ttf",
                                L"DejaVuSansCondensed-Oblique.ttf",
                                L"DejaVuSansCondensed.ttf",
                                L"DejaVuSansMono-Bold.ttf",
                                L"DejaVuSansMono-BoldOblique.ttf",
                                L"DejaVuSansMono-Oblique.ttf",
                                L"DejaVuSansMono.ttf",
                                L"DejaVuSerif-Bold.ttf",
                                L"DejaVuSerif-BoldItalic.ttf",
                                L"DejaVuSerif-Italic.ttf",
                                L"DejaVuSerif.ttf",
                                L"DejaVuSerifCondensed-Bold.ttf",
                                L"DejaVuSerifCondensed-BoldItalic.ttf",
                                L"DejaVuSerifCondensed-Italic.ttf",
                                L"DejaVuSerifCondensed.ttf"}) {
        files.push_back(font_file(kDejaVu, name));
    }
    for (const wchar_t* name : {L"LiberationMono-Regular.ttf", L"LiberationSans-Regular.ttf",
                                L"LiberationSerif-Regular.ttf"}) {
        files.push_back(font_file(kLiberation, name));
    }
    return files;
}

class FontTest : public testing::Test {
protected:
    void SetUp() override { ClearFontFaces(); }
    void TearDown() override { ClearFontFaces(); }
};

TEST_F(FontTest, FontFileTakesNamesAndMetricsFromTheFile) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* file;
        const wchar_t* faceName;
        double unitsPerEm, ascender, descender, lineHeight;
    };
    // head, hhea: units per em, ascender, descender; line height = ascender - descender + gap.
    const Case cases[] = {
        {L"/usr/share/fonts/truetype/dejavu/", L"DejaVuSans.ttf", L"DejaVu Sans Book", 2048, 1901,
         -483, 2384},
        {L"/usr/share/fonts/truetype/liberation/", L"LiberationSans-Regular.ttf",
         L"Liberation Sans Regular", 2048, 1854, -434, 2355},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.faceName);
        CQB_VemoFont font;
        ASSERT_TRUE(font.CreateFromFile(font_file(c.folder, c.file)));
        EXPECT_EQ(font.kind, CQB_VemoFont::kKindFile);
        EXPECT_STREQ(font.faceName.c_str(), c.faceName);
        EXPECT_EQ(font.unitsPerEm, c.unitsPerEm);
        EXPECT_EQ(font.ascender, c.ascender);
        EXPECT_EQ(font.descender, c.descender);
        EXPECT_EQ(font.lineHeight, c.lineHeight);
        EXPECT_EQ(font.GetSizePx(), 96);
        EXPECT_EQ(font.singleLine, 0);
    }
}

TEST_F(FontTest, FontFileThatCannotBeOpenedIsRefused) {
    CQB_VemoFont font;
    EXPECT_FALSE(font.CreateFromFile(CQB_FilePath(L"")));
    EXPECT_EQ(font.kind, CQB_VemoFont::kKindNone);
    EXPECT_FALSE(font.CreateFromFile(CQB_FilePath(L"/nonexistent/font.ttf")));
    EXPECT_EQ(font.kind, CQB_VemoFont::kKindNone);
    // A file that is no font: a font file without names, and no face in the cache.
    EXPECT_FALSE(font.CreateFromFile(CQB_FilePath(TARNIX_SOURCE_DIR L"/tests/data/README")));
    EXPECT_EQ(font.kind, CQB_VemoFont::kKindFile);
    EXPECT_TRUE(font.faceName.IsEmpty());
    EXPECT_EQ(tarnix::document::font_face_count(), 0u);
    double ascent = 0, descent = 1, leading = 1;
    EXPECT_FALSE(font.GetLineMetrics(&ascent, &descent, &leading));
    EXPECT_EQ(ascent, 96);
    EXPECT_EQ(descent, 0);
    EXPECT_EQ(leading, 0);
}

TEST_F(FontTest, EqualityFollowsKindStyleAndName) {
    CQB_VemoFont a, b, file, file_again, other_case_path;
    a.CreateByName(L"DejaVu Sans");
    b.CreateByName(L"dejavu sans");
    EXPECT_TRUE(a.Equals(b));
    b.bold = 1;
    EXPECT_FALSE(a.Equals(b));  // bold counts
    b.bold = 0;
    b.italic = 1;
    EXPECT_TRUE(a.Differs(b));  // and italic
    b.italic = 0;

    ASSERT_TRUE(file.CreateFromFile(font_file(kDejaVu, L"DejaVuSans.ttf")));
    ASSERT_TRUE(file_again.CreateFromFile(font_file(kDejaVu, L"DejaVuSans.ttf")));
    EXPECT_TRUE(file.Equals(file_again));
    // An installed font and a file of the same face name are different fonts.
    CQB_VemoFont named;
    named.CreateByName(file.faceName.c_str());
    EXPECT_FALSE(named.Equals(file));
    // Paths compare exactly: on Linux another case is another file.
    other_case_path.kind = CQB_VemoFont::kKindFile;
    other_case_path.filePath.SetPath(kDejaVu + L"DEJAVUSANS.TTF");
    EXPECT_FALSE(file.Equals(other_case_path));
}

TEST_F(FontTest, AssignCopiesAndResetsToTheNominalSize) {
    CQB_VemoFont source;
    source.CreateByName(L"Liberation Serif");
    source.logFont.lfHeight = -40;
    source.bold = 1;
    source.italic = 1;
    source.postScriptName.Set(L"LiberationSerif-BoldItalic");
    source.glyphMap[7] = U'x';
    CQB_VemoFont copy;
    copy.Assign(source);
    EXPECT_EQ(copy.kind, CQB_VemoFont::kKindInstalled);
    EXPECT_STREQ(copy.faceName.c_str(), L"Liberation Serif");
    EXPECT_STREQ(copy.postScriptName.c_str(), L"LiberationSerif-BoldItalic");
    EXPECT_EQ(copy.logFont.lfHeight, -96);
    EXPECT_EQ(copy.logFont.lfWeight, win::FW_BOLD);
    EXPECT_EQ(copy.logFont.lfItalic, 1);
    EXPECT_EQ(copy.glyphMap.at(7), U'x');
    EXPECT_TRUE(copy.Equals(source));

    copy.Assign(copy);  // itself: nothing changes
    EXPECT_STREQ(copy.faceName.c_str(), L"Liberation Serif");
    EXPECT_EQ(copy.glyphMap.size(), 1u);

    CQB_VemoFont file, file_copy;
    ASSERT_TRUE(file.CreateFromFile(font_file(kDejaVu, L"DejaVuSerif.ttf")));
    file.size = 30;
    file_copy.Assign(file);
    EXPECT_EQ(file_copy.kind, CQB_VemoFont::kKindFile);
    EXPECT_EQ(file_copy.size, 96);
    EXPECT_STREQ(file_copy.faceName.c_str(), L"DejaVu Serif Book");
}

// A copy of a file font whose face is open takes what the face holds instead of going back to
// the file (a long paste copies the font into every glyph); without an open face it reads the
// file again, so a file gone by then gives no font.
TEST_F(FontTest, ACopyOfAnOpenFileFontTakesItsFaceWithoutTheFile) {
    const std::string folder = testing::TempDir() + "font_copy_" +
                               testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    const std::string copied = folder + "/Kept.ttf";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", copied,
                               std::filesystem::copy_options::overwrite_existing);
    CQB_FilePath path;
    path.SetPath(std::wstring(copied.begin(), copied.end()).c_str());
    CQB_VemoFont open_source;
    CQB_VemoFont closed_source;
    ASSERT_TRUE(open_source.CreateFromFile(path));
    ASSERT_TRUE(closed_source.CreateFromFile(path));
    ASSERT_NE(open_source.GetFace(), nullptr);
    std::filesystem::remove_all(folder);

    CQB_VemoFont copy;
    copy.AssignWithSize(open_source, 48);
    EXPECT_EQ(copy.kind, CQB_VemoFont::kKindFile);
    EXPECT_STREQ(copy.faceName.c_str(), L"DejaVu Serif Book");
    EXPECT_EQ(copy.filePath.Text(), path.Text());
    EXPECT_EQ(copy.unitsPerEm, open_source.unitsPerEm);
    EXPECT_EQ(copy.ascender, open_source.ascender);
    EXPECT_EQ(copy.descender, open_source.descender);
    EXPECT_EQ(copy.lineHeight, open_source.lineHeight);
    EXPECT_EQ(copy.singleLine, 0);
    EXPECT_NE(copy.GetFace(), nullptr) << "the cached face still serves the copy";

    ClearFontFaces();
    CQB_VemoFont reread;
    reread.Assign(closed_source);
    // No open face: the file is read again, and there is none.
    EXPECT_TRUE(reread.faceName.IsEmpty());
    EXPECT_EQ(reread.GetFace(), nullptr);
}

TEST_F(FontTest, NominalSizeIs96PixelsAtAnyScreenResolution) {
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        tarnix::platform::set_screen_dpi(dpi, dpi);
        CQB_VemoFont font;
        font.SetSystemFont();
        font.ResetHeight();
        EXPECT_STREQ(font.faceName.c_str(), L"Arial");
        EXPECT_EQ(font.GetSizePx(), 96);
        CQB_VemoFont sized;
        sized.AssignWithSize(font, 48);
        EXPECT_EQ(sized.GetSizePx(), 48);
    }
    tarnix::platform::set_screen_dpi(96, 96);
}

TEST_F(FontTest, LineMetricsOfFilesAndInstalledFonts) {
    struct Case {
        bool installed;
        const wchar_t* name;  // face name or file
        double ascent, descent, leading;
    };
    // Files: size / line height x (ascender, descender, max advance height - (asc - desc)).
    // Installed, as GDI: rounded OS/2 Windows ascent and descent at 96 px per em and the hhea
    // line gap beyond them.
    const Case cases[] = {
        {false, L"DejaVuSans.ttf", 1901 * 96.0 / 2384, -483 * 96.0 / 2384, 0},
        {true, L"DejaVu Sans", 89, 23, 0},      // 1901 x 96 / 2048 = 89.1, 483 x 96 / 2048 = 22.6
        {true, L"Liberation Sans", 87, 20, 3},  // gap 67 x 96 / 2048 = 3.1
        {true, L"Arial", 87, 20, 3},            // drawn by Liberation Sans
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        CQB_VemoFont font;
        if (c.installed) {
            font.CreateByName(c.name);
            font.ResetHeight();
        } else {
            ASSERT_TRUE(font.CreateFromFile(font_file(kDejaVu, c.name)));
        }
        double ascent = 0, descent = 0, leading = 0;
        EXPECT_TRUE(font.GetLineMetrics(&ascent, &descent, &leading));
        EXPECT_NEAR(ascent, c.ascent, 1e-9);
        EXPECT_NEAR(descent, c.descent, 1e-9);
        EXPECT_NEAR(leading, c.leading, 1e-9);
    }
}

TEST_F(FontTest, FreeTypeLivesExactlyWhileFontRecordsDo) {
    ClearFontFaces();
    // Records that live for the whole process (the current glyph attributes, once an earlier
    // test of this program made them) hold the library too.
    const int before = tarnix::document::freetype_user_count();
    EXPECT_EQ(tarnix::document::freetype_library() == nullptr, before == 0);
    {
        CQB_VemoFont a;
        EXPECT_NE(tarnix::document::freetype_library(), nullptr);
        EXPECT_EQ(tarnix::document::freetype_user_count(), before + 1);
        {
            CQB_VemoFont b;
            EXPECT_EQ(tarnix::document::freetype_user_count(), before + 2);
        }
        EXPECT_EQ(tarnix::document::freetype_user_count(), before + 1);
    }
    EXPECT_EQ(tarnix::document::freetype_user_count(), before);
    EXPECT_EQ(tarnix::document::freetype_library() == nullptr, before == 0);
}

TEST_F(FontTest, AskingTwiceMovesTheEntryToTheFrontWithoutReopening) {
    CQB_VemoFont a, b;
    ASSERT_TRUE(a.CreateFromFile(font_file(kDejaVu, L"DejaVuSans.ttf")));
    ASSERT_TRUE(b.CreateFromFile(font_file(kDejaVu, L"DejaVuSerif.ttf")));
    ASSERT_EQ(tarnix::document::font_face_count(), 2u);
    CQB_VemoFontFaceRef first = tarnix::document::font_face_at(1);
    CQB_VemoFontFaceRef again = GetFontFace(&a, kFontFaceMoveToFront);
    EXPECT_EQ(again, first);
    EXPECT_EQ(tarnix::document::font_face_at(0), first);
    EXPECT_EQ(tarnix::document::font_face_count(), 2u);
    // Without create nothing new is opened.
    CQB_VemoFont missing;
    missing.kind = CQB_VemoFont::kKindFile;
    missing.filePath.SetPath(kDejaVu + L"DejaVuSansMono.ttf");
    EXPECT_EQ(GetFontFace(&missing, kFontFaceMoveToFront), nullptr);
}

TEST_F(FontTest, TwentyFirstFileEvictsTheOldestWhileItsUsersStillDraw) {
    const std::vector<CQB_FilePath> files = pinned_font_files();
    ASSERT_GE(files.size(), 21u);
    CQB_VemoFont oldest;
    ASSERT_TRUE(oldest.CreateFromFile(files[0]));
    FT_Face held = oldest.GetFace();
    ASSERT_NE(held, nullptr);
    std::weak_ptr<CQB_VemoFontFace> entry = oldest.faceLink;
    EXPECT_EQ(oldest.faceLink->UserCount(), 1);

    std::vector<std::unique_ptr<CQB_VemoFont>> others;
    for (size_t i = 1; i < 21; ++i) {
        others.push_back(std::make_unique<CQB_VemoFont>());
        ASSERT_TRUE(others.back()->CreateFromFile(files[i]));
    }
    EXPECT_EQ(tarnix::document::font_face_count(), tarnix::document::kFontFaceLimit);
    // The oldest entry left the cache, but its user's face is still open and draws.
    EXPECT_EQ(GetFontFace(&oldest, 0), nullptr);
    ASSERT_FALSE(entry.expired());
    EXPECT_FALSE(entry.lock()->inCache);
    EXPECT_EQ(FT_Load_Glyph(held, FT_Get_Char_Index(held, 'A'), FT_LOAD_NO_SCALE), 0);
    EXPECT_GT(held->glyph->outline.n_points, 0);

    // On its next use the record joins a fresh entry and the old one closes.
    FT_Face fresh = oldest.GetFace();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(entry.expired());
    EXPECT_EQ(tarnix::document::font_face_at(0), oldest.faceLink);
    EXPECT_EQ(tarnix::document::font_face_count(), tarnix::document::kFontFaceLimit);
}

TEST_F(FontTest, ClearingTheCacheLeavesHeldFacesOpen) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(font_file(kDejaVu, L"DejaVuSans.ttf")));
    FT_Face face = font.GetFace();
    ClearFontFaces();
    EXPECT_EQ(tarnix::document::font_face_count(), 0u);
    EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, 'B'), FT_LOAD_NO_SCALE), 0);
    font.Release();
    EXPECT_EQ(font.faceLink, nullptr);
}

TEST_F(FontTest, InstalledStylesResolveToTheirFiles) {
    struct Case {
        const wchar_t* family;
        bool bold, italic;
        const char* file;
    };
    const Case cases[] = {
        {L"DejaVu Sans", false, false, "DejaVuSans.ttf"},
        {L"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
        {L"dejavu sans", false, true, "DejaVuSans-Oblique.ttf"},
        {L"DejaVu Sans", true, true, "DejaVuSans-BoldOblique.ttf"},
        {L"Liberation Serif", true, true, "LiberationSerif-BoldItalic.ttf"},
        {L"Liberation Mono", false, true, "LiberationMono-Italic.ttf"},
        {L"Times New Roman", true, false, "LiberationSerif-Bold.ttf"},  // by substitution
    };
    for (const Case& c : cases) {
        tarnix::document::InstalledFace face;
        ASSERT_TRUE(tarnix::document::locate_installed_face(c.family, c.bold, c.italic, &face));
        const std::string file = face.file.substr(face.file.rfind('/') + 1);
        EXPECT_EQ(file, c.file) << testing::PrintToString(std::wstring(c.family)) << c.bold
                                << c.italic;
        EXPECT_EQ(face.index, 0);
    }
}

TEST_F(FontTest, InstalledFacesAreSortedWithoutRepeats) {
    const auto faces = tarnix::document::list_installed_faces();
    // 22 DejaVu and 16 Liberation files, one face each.
    EXPECT_EQ(faces.size(), 38u);
    for (size_t i = 1; i < faces.size(); ++i) {
        const auto& a = faces[i - 1];
        const auto& b = faces[i];
        EXPECT_FALSE(a.family == b.family && a.style == b.style);
        EXPECT_LE(wcscasecmp(a.family.c_str(), b.family.c_str()), 0);
    }
    for (const auto& face : faces) {
        EXPECT_FALSE(face.postScriptName.empty());
    }
}

}  // namespace
