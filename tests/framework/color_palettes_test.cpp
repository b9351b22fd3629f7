// Custom colours and palette files: reading, writing, sorting and the bounds on outside files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "framework/colors/color_palettes.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

std::string custom_file(const std::string& children) {
    return "<xml version=\"1.0\" encoding=\"UTF-8\">\n<custom>" + children + "</custom>\n</xml>\n";
}

std::string c_rgb(double r, double g, double b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "<c m=\"rgb\" r=\"%g\" g=\"%g\" b=\"%g\"/>", r, g, b);
    return buffer;
}

void reset_custom_colors() {
    for (CQB_Color& c : CustomColors) {
        c = CQB_Color();
    }
}

class CustomColorsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_custom_colors(); }
    void TearDown() override { reset_custom_colors(); }
    TempFolder folder_;
};

TEST_F(CustomColorsTest, NoFileGivesSixteenWhiteRgbEntries) {
    EXPECT_FALSE(LoadCustomColors(CQB_FilePath(folder_.wat("ColorPicker.dat"))));
    for (const CQB_Color& c : CustomColors) {
        EXPECT_EQ(c.red, 1.0);
        EXPECT_EQ(c.green, 1.0);
        EXPECT_EQ(c.blue, 1.0);
        EXPECT_EQ(c.model, CQB_Color::kModelRgb);
    }
}

TEST_F(CustomColorsTest, OnlyTheFirstSixteenElementsCountAndCommentsTakeNoPosition) {
    // Element 0 is grey, a comment, element 1 of another name, then fifteen reds: the
    // sixteenth red (the seventeenth element) is beyond the limit.
    std::string children = c_rgb(0.5, 0.5, 0.5) + "<!-- a note -->" + "<other r=\"0\"/>";
    for (int i = 0; i < 15; ++i) {
        children += c_rgb(1, 0, 0);
    }
    children += c_rgb(0, 0, 1);
    folder_.write("ColorPicker.dat", custom_file(children));
    ASSERT_TRUE(LoadCustomColors(CQB_FilePath(folder_.wat("ColorPicker.dat"))));
    EXPECT_EQ(CustomColors[0].red, 0.5);
    EXPECT_EQ(CustomColors[1].green, 1.0) << "the other element leaves its entry white";
    EXPECT_EQ(CustomColors[2].green, 0.0);
    EXPECT_EQ(CustomColors[15].red, 1.0);
    EXPECT_EQ(CustomColors[15].blue, 0.0) << "the blue seventeenth element does not count";
}

TEST_F(CustomColorsTest, ModelWordsAreCaseSensitiveAndValuesAreClamped) {
    struct Case {
        std::string element;
        double r, g, b;
    };
    const Case cases[] = {
        {"<c m=\"RGB\" r=\"0\" g=\"0\" b=\"0\"/>", 1, 1, 1},
        {"<c m=\"rgb\" r=\"3\" g=\"-1\" b=\"nan\"/>", 1, 0, 0},
        {"<c m=\"hsv\" h=\"400\" s=\"1\" v=\"1\"/>", 0, 0, 0},
        {"<c m=\"hsv\" h=\"120\" s=\"1\" v=\"1\"/>", 0, 1, 0},
        {"<c r=\"0\"/>", 1, 1, 1},
    };
    for (const Case& c : cases) {
        reset_custom_colors();
        folder_.write("ColorPicker.dat", custom_file(c.element));
        ASSERT_TRUE(LoadCustomColors(CQB_FilePath(folder_.wat("ColorPicker.dat"))));
        EXPECT_NEAR(CustomColors[0].red, c.r, 1e-9) << c.element;
        EXPECT_NEAR(CustomColors[0].green, c.g, 1e-9) << c.element;
        EXPECT_NEAR(CustomColors[0].blue, c.b, 1e-9) << c.element;
        EXPECT_EQ(CustomColors[0].model, CQB_Color::kModelRgb);
    }
}

TEST_F(CustomColorsTest, ABadFileLeavesTheColoursAsTheyWere) {
    CustomColors[3].SetRgb(0.25, 0.5, 0.75);
    for (const char* text : {"<xml><custom>", "", "not xml at all", "<?xml version=\"1.0\"?>"}) {
        folder_.write("ColorPicker.dat", text);
        EXPECT_FALSE(LoadCustomColors(CQB_FilePath(folder_.wat("ColorPicker.dat")))) << text;
        EXPECT_EQ(CustomColors[3].green, 0.5) << text;
        EXPECT_EQ(CustomColors[0].red, 0.0) << "not turned white: " << text;
    }
}

TEST_F(CustomColorsTest, SavedCmykComesBackAsRgbOfTheSameLook) {
    CQB_FilePath path(folder_.wat("ColorPicker.dat"));
    LoadCustomColors(path);
    // Nothing changed: sixteen white RGB elements, one line between the wrapper's lines.
    ASSERT_TRUE(SaveCustomColors(path));
    std::string white;
    for (int i = 0; i < 16; ++i) {
        white += "<c m=\"rgb\" r=\"1\" g=\"1\" b=\"1\"/>";
    }
    EXPECT_EQ(folder_.read("ColorPicker.dat"), custom_file(white));

    CustomColors[0].SetCmyk(0.2, 0.4, 0, 0.1);
    CustomColors[0].model = CQB_Color::kModelCmyk;
    CustomColors[1].SetRgb(128 / 255.0, 1.0 / 3, 0);
    double r = CustomColors[0].red;
    double g = CustomColors[0].green;
    ASSERT_TRUE(SaveCustomColors(path));
    std::string text = folder_.read("ColorPicker.dat");
    EXPECT_NE(text.find("<custom><c m=\"cmyk\" c=\"0.2\" m=\"0.4\" y=\"0\" k=\"0.1\"/>"
                        "<c m=\"rgb\" r=\"0.501961\" g=\"0.333333\" b=\"0\"/>"),
              std::string::npos)
        << text;
    reset_custom_colors();
    ASSERT_TRUE(LoadCustomColors(path));
    EXPECT_EQ(CustomColors[0].model, CQB_Color::kModelRgb);
    EXPECT_NEAR(CustomColors[0].red, r, 1e-9);
    EXPECT_NEAR(CustomColors[0].green, g, 1e-9);
}

TEST_F(CustomColorsTest, AFailedSaveAnswersFalseAndKeepsTheOldFile) {
    folder_.mkdir("prefs");
    folder_.write("prefs/ColorPicker.dat", "old");
    CQB_FilePath path(folder_.wat("prefs/ColorPicker.dat"));
    // A missing folder and a folder in the file's place both fail.
    EXPECT_FALSE(SaveCustomColors(CQB_FilePath(folder_.wat("missing/ColorPicker.dat"))));
    folder_.mkdir("taken");
    EXPECT_FALSE(SaveCustomColors(CQB_FilePath(folder_.wat("taken"))));
    EXPECT_TRUE(folder_.exists("taken"));
    // A read-only folder: the temporary file cannot be made there.
    ASSERT_EQ(chmod(folder_.at("prefs").c_str(), 0555), 0);
    bool writable = access(folder_.at("prefs").c_str(), W_OK) == 0;
    bool saved = SaveCustomColors(path);
    chmod(folder_.at("prefs").c_str(), 0755);
    // Root may write into a read-only folder; then only the other failures can be shown.
    if (!writable) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(folder_.read("prefs/ColorPicker.dat"), "old");
    }
}

class Palettes : public ::testing::Test {
protected:
    void TearDown() override { ClearColorPaletteRegistry(); }
    TempFolder folder_;
};

TEST_F(Palettes, ExtensionsNamesAndSortOrder) {
    folder_.mkdir("installed");
    folder_.mkdir("user");
    folder_.write("installed/A.PAL", "<x><palette name=\"Zeta\"><c m=\"rgb\" r=\"255\"/></palette></x>");
    folder_.write("installed/b.pal.bak", "<x><palette name=\"Backup\"/></x>");
    folder_.write("installed/empty.pal", "<x><other/></x>");
    folder_.write("installed/broken.pal", "<x><palette name=\"Broken\">");
    folder_.write("user/same.pal", "<x><palette name=\"zeta\" lock=\"TRUE\"/></x>");
    CQB_ColorPaletteSet* set = GetColorPalettes();
    ASSERT_TRUE(set);
    EXPECT_FALSE(GetColorPalettes()) << "one set of kind 0";
    EXPECT_EQ(FindColorPalettes(), set);
    EXPECT_TRUE(set->LoadFromFolder(CQB_FilePath(folder_.wat("installed"))));
    EXPECT_TRUE(set->LoadFromFolder(CQB_FilePath(folder_.wat("user"))));
    EXPECT_TRUE(set->LoadFromFolder(CQB_FilePath(folder_.wat("missing"))));
    ASSERT_EQ(set->palettes.size(), 3u);
    EXPECT_STREQ(set->palettes[0]->name.c_str(), L"") << "the unnamed palette sorts first";
    EXPECT_TRUE(set->palettes[0]->entries.empty());
    EXPECT_STREQ(set->palettes[1]->name.c_str(), L"Zeta") << "installed before user";
    EXPECT_STREQ(set->palettes[2]->name.c_str(), L"zeta");
    EXPECT_TRUE(set->palettes[2]->locked);
    EXPECT_FALSE(set->InsertSorted(nullptr));
}

TEST_F(Palettes, EntriesByModel) {
    struct Case {
        std::string element;
        double r, g, b;
        int model;
    };
    const Case cases[] = {
        {"<c m=\"rgb\" r=\"300\" g=\"0\" b=\"0\" n=\"Red\"/>", 1, 0, 0, CQB_Color::kModelRgb},
        {"<c m=\"gray\"/>", 0, 0, 0, CQB_Color::kModelRgb},
        {"<c m=\"gray\" g=\"0x80\"/>", 128 / 255.0, 128 / 255.0, 128 / 255.0,
         CQB_Color::kModelRgb},
        {"<c m=\"Rgb\" r=\"255\"/>", 0, 0, 0, CQB_Color::kModelRgb},
        {"<c m=\"cmyk\" c=\"0\" m=\"0\" y=\"0\" k=\"0\"/>", 1, 1, 1, CQB_Color::kModelCmyk},
    };
    for (const Case& c : cases) {
        CQB_ColorPalette palette;
        std::string doc = "<x><palette>" + c.element + "</palette></x>";
        ASSERT_TRUE(palette.LoadMemory(doc.data(), doc.size())) << c.element;
        ASSERT_EQ(palette.entries.size(), 1u);
        const CQB_Color& color = palette.entries[0]->color;
        EXPECT_NEAR(color.red, c.r, 1e-9) << c.element;
        EXPECT_NEAR(color.green, c.g, 1e-9) << c.element;
        EXPECT_NEAR(color.blue, c.b, 1e-9) << c.element;
        EXPECT_EQ(color.model, c.model) << c.element;
    }
    // The second "m" of a "cmyk" element is its magenta.
    CQB_ColorPalette magenta;
    std::string m_doc = "<x><palette><c m=\"cmyk\" c=\"0\" m=\"100\" y=\"0\" k=\"0\"/></palette></x>";
    ASSERT_TRUE(magenta.LoadMemory(m_doc.data(), m_doc.size()));
    EXPECT_EQ(magenta.entries[0]->color.magenta, 1.0);
    EXPECT_EQ(magenta.entries[0]->color.cyan, 0.0);
    CQB_ColorPalette two;
    std::string doc = "<x><palette name=\"P\"><c/><c/></palette></x>";
    ASSERT_TRUE(two.LoadMemory(doc.data(), doc.size()));
    EXPECT_EQ(two.entries[1]->id, two.entries[0]->id + 1) << "ids count up through the run";
}

TEST(ColorConversions, RgbToHsvWorkedExamples) {
    struct Case {
        double r, g, b, h, s, v;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1, 1},     {0, 1, 0, 120, 1, 1}, {0, 0, 1, 240, 1, 1},
        {1, 0, 1, 300, 1, 1},   {0, 0, 0, 0, 0, 0},   {0.5, 0.5, 0.5, 0, 0, 0.5},
        {1, 0.5, 0, 30, 1, 1},
    };
    for (const Case& c : cases) {
        double h = -1;
        double s = -1;
        double v = -1;
        RgbToHsv(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-9) << c.r << c.g << c.b;
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_NEAR(v, c.v, 1e-9);
    }
}

}  // namespace
}  // namespace tarnix::test
