// Tests of line styles: normalising, previews, the built-in set and the custom-strokes file.
#include "document/fills/line_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

CQB_VemoLineStyle line_style_style_of(const std::vector<double>& lengths) {
    CQB_VemoLineStyle style;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        style.lengths[i] = lengths[i];
    }
    return style;
}

std::vector<double> pattern_of(const CQB_VemoLineStyle& style) {
    return std::vector<double>(style.lengths, style.lengths + style.count);
}

// Each test starts and ends with an empty registry.
class LineStyleSets : public testing::Test {
protected:
    void SetUp() override { ClearLineStyleSets(); }
    void TearDown() override { ClearLineStyleSets(); }
};

TEST(LineStyle, NormalizeTable) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<double> lengths;
        std::vector<double> pattern;
    };
    const Case cases[] = {
        {"empty is solid", {}, {}},
        {"first zero is solid", {0, 5, 5}, {}},
        {"zero ends the pattern", {6, 0, 4}, {6, 6}},
        {"single length pairs up", {5}, {5, 5}},
        {"odd count repeats the last", {5, 2, 3}, {5, 2, 3, 3}},
        {"even count kept", {6, 3}, {6, 3}},
        {"eleven lengths stop at ten",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"nine lengths repeat the ninth",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 9}},
        {"negative ends the pattern", {4, -2, 4}, {4, 4}},
        {"negative first is solid", {-3, 2}, {}},
        {"not a number ends the pattern", {4, 2, nan, 1}, {4, 2}},
        {"infinity ends the pattern", {inf, 2}, {}},
        {"fractions kept", {0.5, 0.25}, {0.5, 0.25}},
        {"shortest dash kept", {0.01, 0.01}, {0.01, 0.01}},
        {"below the shortest dash ends the pattern", {4, 1e-9, 4}, {4, 4}},
        {"tiny first is solid", {1e-9, 2}, {}},
    };
    for (const Case& c : cases) {
        CQB_VemoLineStyle style = line_style_style_of(c.lengths);
        style.count = 99;
        NormalizeDashPattern(style);
        EXPECT_EQ(pattern_of(style), c.pattern) << c.what;
        EXPECT_EQ(style.count % 2, 0) << c.what;
    }
}

TEST(LineStyle, PreviewDashes) {
    using Dashes = std::vector<std::pair<int, int>>;
    const win::RECT rect{0, 0, 40, 10};
    struct Case {
        const char* what;
        std::vector<double> lengths;
        Dashes dashes;
    };
    const Case cases[] = {
        // From left + 4 = 4 to right - 4 = 36.
        {"solid", {}, {{4, 36}}},
        {"6 6", {6, 6}, {{4, 10}, {16, 22}, {28, 34}}},
        // The last dash runs past the end.
        {"10 2", {10, 2}, {{4, 14}, {16, 26}, {28, 38}}},
        // Whole pixels: 2.9 steps by 2.
        {"2.9 8", {2.9, 8}, {{4, 6}, {14, 16}, {24, 26}, {34, 36}}},
        // Below one pixel nothing advances: shown solid rather than looping.
        {"0.5 0.5", {0.5, 0.5}, {{4, 36}}},
    };
    for (const Case& c : cases) {
        CQB_VemoLineStyle style = line_style_style_of(c.lengths);
        NormalizeDashPattern(style);
        EXPECT_EQ(tarnix::document::line_style_preview_dashes(style, rect), c.dashes) << c.what;
    }
}

TEST_F(LineStyleSets, RegistryHoldsOneSet) {
    EXPECT_EQ(GetFreeLineStyleSet(), nullptr);
    CQB_VemoLineStyleSet* set = AddLineStyleSet();
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->styles.empty());
    EXPECT_EQ(AddLineStyleSet(), nullptr);
    EXPECT_EQ(GetFreeLineStyleSet(), set);
    ClearLineStyleSets();
    EXPECT_EQ(GetFreeLineStyleSet(), nullptr);
}

TEST_F(LineStyleSets, BuiltInsAndFindEqual) {
    CQB_VemoLineStyleSet& set = *AddLineStyleSet();
    set.styles.push_back(std::make_unique<CQB_VemoLineStyle>());
    ASSERT_TRUE(LoadBuiltIns(set));
    const std::vector<std::vector<double>> expected = {{}, {6, 6}, {6, 3}, {5, 2}, {4, 4}, {2, 2}};
    ASSERT_EQ(set.styles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pattern_of(*set.styles[i]), expected[i]) << i;
        EXPECT_EQ(set.styles[i]->custom, 0);
    }

    CQB_VemoLineStyle wanted = line_style_style_of({6, 3});
    NormalizeDashPattern(wanted);
    EXPECT_EQ(FindEqual(set, wanted), set.styles[2].get());
    // A custom 6, 3 is a different style from the built-in one.
    wanted.custom = 1;
    EXPECT_EQ(FindEqual(set, wanted), nullptr);
    // Lengths past the count do not matter.
    CQB_VemoLineStyle trailing = line_style_style_of({6, 3, 0, 9});
    NormalizeDashPattern(trailing);
    trailing.lengths[3] = 9;
    EXPECT_EQ(FindEqual(set, trailing), set.styles[2].get());
}

TEST_F(LineStyleSets, CustomStrokesRoundTrip) {
    TempFolder dir;
    CQB_VemoLineStyleSet& set = *AddLineStyleSet();
    LoadBuiltIns(set);
    set.folder.SetPath(dir.wpath());
    for (const auto& lengths : std::vector<std::vector<double>>{{3, 1}, {0.25, 12.5, 7}, {}}) {
        auto style = std::make_unique<CQB_VemoLineStyle>(line_style_style_of(lengths));
        NormalizeDashPattern(*style);
        style->custom = 1;
        set.styles.push_back(std::move(style));
    }
    ASSERT_TRUE(SaveCustomStrokes(set));

    const std::string text = dir.read("custom_strokes.xml");
    EXPECT_EQ(text.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">\n", 0), 0u);
    EXPECT_NE(text.find("<custom_stroke sz=\"2\" p0=\"3\" p1=\"1\" p2=\"0\" p3=\"0\" p4=\"0\" "
                        "p5=\"0\" p6=\"0\" p7=\"0\" p8=\"0\" p9=\"0\" />\n"),
              std::string::npos);
    EXPECT_NE(text.find("sz=\"4\" p0=\"0.25\" p1=\"12.5\" p2=\"7\" p3=\"7\" p4=\"0\""),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 8), "\n</xml>\n");

    CQB_VemoLineStyleSet read;
    read.folder.SetPath(dir.wpath());
    ASSERT_TRUE(LoadCustomStrokes(read));
    ASSERT_EQ(read.styles.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(read.styles[i]->IsSameStyle(*set.styles[6 + i])) << i;
    }
}

TEST_F(LineStyleSets, OnlyBuiltInsWritesAnEmptyFile) {
    TempFolder dir;
    CQB_VemoLineStyleSet& set = *AddLineStyleSet();
    LoadBuiltIns(set);
    set.folder.SetPath(dir.wpath());
    ASSERT_TRUE(SaveCustomStrokes(set));
    EXPECT_EQ(dir.read("custom_strokes.xml"),
              "<xml version=\"1.0\" encoding=\"UTF-8\">\n\n</xml>\n");
    ASSERT_TRUE(LoadCustomStrokes(set));
    EXPECT_EQ(set.styles.size(), 6u);
}

TEST_F(LineStyleSets, ReadingCustomStrokes) {
    struct Case {
        const char* what;
        const char* text;
        bool ok;
        std::vector<std::vector<double>> patterns;
    };
    const Case cases[] = {
        {"two lengths", "<xml><custom_stroke p0=\"3\" p1=\"1\"/></xml>", true, {{3, 1}}},
        {"sz is not trusted", "<xml><custom_stroke sz=\"8\" p0=\"5\"/></xml>", true, {{5, 5}}},
        {"empty value reads 0",
         "<xml><custom_stroke p0=\"4\" p1=\"\" p2=\"2\"/></xml>",
         true,
         {{4, 4}}},
        {"other elements skipped",
         "<w><stroke p0=\"1\"/><custom_stroke p0=\"2\" p1=\"1\"/></w>",
         true,
         {{2, 1}}},
        {"negative refused",
         "<xml><custom_stroke p0=\"3\" p1=\"-1\"/><custom_stroke p0=\"1\"/></xml>",
         true,
         {{1, 1}}},
        {"nan refused", "<xml><custom_stroke p0=\"nan\" p1=\"1\"/></xml>", true, {}},
        {"infinity refused", "<xml><custom_stroke p0=\"2\" p1=\"1e999\"/></xml>", true, {}},
        {"unused negative still refused",
         "<xml><custom_stroke p0=\"2\" p1=\"0\" p5=\"-4\"/></xml>",
         true,
         {}},
        {"not a number reads 0", "<xml><custom_stroke p0=\"abc\" p1=\"2\"/></xml>", true, {{}}},
        {"below the shortest dash refused",
         "<xml><custom_stroke p0=\"1e-9\"/><custom_stroke p0=\"2\" p1=\"0.009\"/>"
         "<custom_stroke p0=\"0.01\"/></xml>",
         true,
         {{0.01, 0.01}}},
        {"not XML", "<xml><custom_stroke", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CQB_VemoLineStyle>> styles;
        const std::string text = c.text;
        EXPECT_EQ(tarnix::document::read_custom_strokes(text.data(), text.size(), styles), c.ok)
            << c.what;
        ASSERT_EQ(styles.size(), c.patterns.size()) << c.what;
        for (std::size_t i = 0; i < styles.size(); ++i) {
            EXPECT_EQ(pattern_of(*styles[i]), c.patterns[i]) << c.what;
            EXPECT_EQ(styles[i]->custom, 1) << c.what;
        }
    }
}

TEST_F(LineStyleSets, MissingOrBrokenFileLeavesTheSet) {
    TempFolder dir;
    CQB_VemoLineStyleSet& set = *AddLineStyleSet();
    LoadBuiltIns(set);
    set.folder.SetPath(dir.wpath());
    EXPECT_FALSE(LoadCustomStrokes(set));
    dir.write("custom_strokes.xml", "<xml><custom_stroke p0=\"1\"/>");
    EXPECT_FALSE(LoadCustomStrokes(set));
    EXPECT_EQ(set.styles.size(), 6u);

    // A folder that cannot take the file: false, nothing left behind.
    set.folder.SetPath(dir.wat("missing"));
    EXPECT_FALSE(SaveCustomStrokes(set));
}

TEST(DashStyleFromLengths, OddListsDoubleThenCutToTen) {
    struct Case {
        std::vector<double> in;
        double min;
        std::vector<double> out;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{0.5, 3}, 1.0, {1, 3}},
        {{2, 4, 6}, 1.0, {2, 4, 6, 2, 4, 6}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1.0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1.0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{5}, 1.0, {5, 5}},
        {{nan, -2, 0.004}, 0.01, {0.01, 0.01, 0.01, 0.01, 0.01, 0.01}},
    };
    for (const Case& c : cases) {
        CQB_VemoLineStyle style;
        ASSERT_TRUE(DashStyleFromLengths(c.in.data(), c.in.size(), c.min, style));
        ASSERT_EQ(style.count, static_cast<std::int32_t>(c.out.size()));
        for (std::size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_DOUBLE_EQ(style.lengths[i], c.out[i]) << i;
        }
        EXPECT_EQ(style.lengths[c.out.size()], 0);
    }
    CQB_VemoLineStyle untouched;
    untouched.count = 2;
    EXPECT_FALSE(DashStyleFromLengths(nullptr, 0, 1.0, untouched));
    EXPECT_EQ(untouched.count, 2);
}

}  // namespace
