// Plain text layout: line numbers and baselines, justification, line metrics and wrapping.
#include <gtest/gtest.h>

#include <cmath>

#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "tests/document/document_helpers.h"
#include "tests/document/text_support.h"

namespace {

using document_test::kU;

using text_test::chars_of;
using text_test::type;

class TextLayoutTest : public text_test::FontFixture {};

double baseline_of(const CQB_VemoObjectGlyph& glyph) {
    return glyph.PlacedY() / kU + glyph.ascent;
}

TEST_F(TextLayoutTest, LinesAndBaselinesOfABreakC) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"AB\nC");
    ASSERT_EQ(text.GetGlyphCount(), 4);
    const int lines[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(text.GlyphAt(i)->line, lines[i]) << i;
    }
    const CQB_VemoObjectGlyph& a = *text.GlyphAt(0);
    // Line 1 stands on y = 0; line 2 one descent, leading and ascent lower.
    EXPECT_NEAR(baseline_of(a), 0, 1e-9);
    EXPECT_NEAR(baseline_of(*text.GlyphAt(1)), 0, 1e-9);
    EXPECT_NEAR(baseline_of(*text.GlyphAt(3)), a.descent + a.leading + a.ascent, 1e-9);
    // Along the line: the sum of the advances before; a new line starts at 0.
    EXPECT_NEAR(text.GlyphAt(1)->PlacedX(), a.advance * kU, 1e-9);
    EXPECT_NEAR(text.GlyphAt(3)->PlacedX(), 0, 1e-9);
    int last = 0;
    EXPECT_NEAR(text.GetTextHeight(&last, false), 2 * (a.ascent + a.descent + a.leading), 1e-9);
    EXPECT_EQ(last, 2);

    // Line spacing s moves line k down by (k - 1) x s; line 1 never moves.
    ASSERT_TRUE(text.SetLineSpacing(0.25));
    EXPECT_NEAR(baseline_of(a), 0, 1e-9);
    EXPECT_NEAR(baseline_of(*text.GlyphAt(3)), a.descent + a.leading + a.ascent + 0.25, 1e-9);
}

TEST_F(TextLayoutTest, LineInfoAndMetrics) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"AB\nC");
    CQB_VemoTextLineInfo info;
    ASSERT_TRUE(text.GetLineInfo(1, &info));
    EXPECT_EQ(info.first, 0);
    EXPECT_EQ(info.count, 3);  // the break belongs to the line it ends
    EXPECT_NEAR(info.baseline, 0, 1e-9);
    ASSERT_TRUE(text.GetLineInfo(2, &info));
    EXPECT_EQ(info.first, 3);
    EXPECT_EQ(info.count, 1);
    EXPECT_FALSE(text.GetLineInfo(3, &info));
    double outside[3] = {}, inside[3] = {};
    EXPECT_TRUE(text.GetLineMetrics(2, outside, inside));
    EXPECT_FALSE(text.GetLineMetrics(5, outside, inside));
}

TEST_F(TextLayoutTest, CentreAndRightJustifyOnTheWidestLine) {
    struct Case {
        int kind;
        double factor;  // of the width difference
    };
    for (const Case& c : {Case{CQB_VemoObjectGroupText::kCentre, 0.5},
                          Case{CQB_VemoObjectGroupText::kRight, 1.0}}) {
        CQB_VemoObjectGroupText text;
        type(text, font_, U"AB\nC");
        ASSERT_TRUE(text.SetJustification(c.kind));
        const CQB_VemoObjectGlyph& a = *text.GlyphAt(0);
        const CQB_VemoObjectGlyph& b = *text.GlyphAt(1);
        const CQB_VemoObjectGlyph& cc = *text.GlyphAt(3);
        // The widest line: A's advance and B's ink width; it keeps offset 0.
        const double widest = a.advance + b.GetWidth();
        EXPECT_NEAR(text.GetWidestLine(nullptr, nullptr), widest, 1e-9);
        EXPECT_EQ(a.justx, 0);
        EXPECT_EQ(b.justx, 0);
        EXPECT_NEAR(cc.justx, kU * (widest - cc.GetWidth()) * c.factor, 1e-9) << c.kind;
        // Back to left clears every offset.
        ASSERT_TRUE(text.SetJustification(CQB_VemoObjectGroupText::kLeft));
        EXPECT_EQ(cc.justx, 0);
    }
}

TEST_F(TextLayoutTest, LineOfOnlyABreakHasWidthZero) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"A\n\nB");
    // Full justification must not divide by the empty line's width.
    CQB_VemoTextJustifyOptions options;
    options.adjustMode = CQB_VemoTextJustifyOptions::kCharWidth;
    text.SetJustifyOptions(options);
    ASSERT_TRUE(text.SetJustification(CQB_VemoObjectGroupText::kFull));
    const CQB_VemoObjectGlyph& empty_line = *text.GlyphAt(2);
    EXPECT_EQ(empty_line.line, 2);
    EXPECT_EQ(empty_line.font_width, 1.0);
    EXPECT_TRUE(std::isfinite(text.GlyphAt(3)->PlacedX()));
}

TEST_F(TextLayoutTest, FullJustificationByWordWidensOnlySpaces) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab cd");
    const double space = text.GlyphAt(2)->advance;
    const double chars = text.GlyphAt(0)->advance + text.GlyphAt(1)->advance +
                         text.GlyphAt(3)->advance + text.GlyphAt(4)->advance;
    CQB_VemoTextJustifyOptions options;
    options.adjustMode = CQB_VemoTextJustifyOptions::kWord;
    options.widthMode = 0;
    options.customWidth = chars + 10 * space;  // beyond five space widths: spaces take it all
    text.SetJustifyOptions(options);
    ASSERT_TRUE(text.SetJustification(CQB_VemoObjectGroupText::kFull));
    const double gap = 9 * space;  // the target less the characters, less the space itself
    const double expected[] = {0, 0, 0, gap, gap};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(text.GlyphAt(i)->distribution_x, kU * expected[i], 1e-9) << i;
    }

    // One word in mode "word": the line stays as it is.
    CQB_VemoObjectGroupText word;
    type(word, font_, U"word");
    word.SetJustifyOptions(options);
    ASSERT_TRUE(word.SetJustification(CQB_VemoObjectGroupText::kFull));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(word.GlyphAt(i)->distribution_x, 0) << i;
    }
}

TEST_F(TextLayoutTest, CharAndWordOnOneWordSpreadsLetters) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"abc");
    const double width =
        text.GlyphAt(0)->advance + text.GlyphAt(1)->advance + text.GlyphAt(2)->GetWidth();
    CQB_VemoTextJustifyOptions options;
    options.adjustMode = CQB_VemoTextJustifyOptions::kCharAndWord;
    options.widthMode = 0;
    options.customWidth = width + 1.0;
    text.SetJustifyOptions(options);
    ASSERT_TRUE(text.SetJustification(CQB_VemoObjectGroupText::kFull));
    // One inch over two letter gaps.
    EXPECT_NEAR(text.GlyphAt(1)->distribution_x, kU * 0.5, 1e-9);
    EXPECT_NEAR(text.GlyphAt(2)->distribution_x, kU * 1.0, 1e-9);
}

TEST_F(TextLayoutTest, LongestLineModeStoresTheWidestLine) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab\nabc");
    CQB_VemoTextJustifyOptions options;
    options.customWidth = 7.0;  // widthMode 1: replaced on every pass
    text.SetJustifyOptions(options);
    ASSERT_TRUE(text.SetJustification(CQB_VemoObjectGroupText::kFull));
    EXPECT_NEAR(text.GetJustifyOptions().customWidth, text.GetWidestLine(nullptr, nullptr), 1e-12);
    int line = 0, count = 0;
    text.GetWidestLine(&line, &count);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(count, 3);
}

TEST_F(TextLayoutTest, WrapToWidthBreaksBeforeLaterWordsOnly) {
    struct Case {
        std::u32string typed;
        double width_in_a;  // the width in advances of "a"
        std::u32string expected;
    };
    const Case cases[] = {
        {U"aa aa aa", 3.5, U"aa \naa \naa"},
        {U"aaaa", 0.5, U"aaaa"},            // the first word is never preceded by a break
        {U"a aaaaaa", 1.5, U"a \naaaaaa"},  // a long later word gets one break before it
    };
    for (const Case& c : cases) {
        CQB_VemoObjectGroupText text;
        type(text, font_, c.typed);
        const double a = text.GlyphAt(0)->advance;
        ASSERT_TRUE(text.WrapToWidth(c.width_in_a * a + 0.001));
        EXPECT_EQ(chars_of(text), c.expected);
        int line = 1;
        for (int i = 0; i < text.GetGlyphCount(); ++i) {
            EXPECT_EQ(text.GlyphAt(i)->line, line);
            if (text.GlyphAt(i)->glyph_id == U'\n') {
                ++line;
            }
        }
    }
}

// A break that wrapping inserts keeps the width factor and baseline offset of its text.
TEST_F(TextLayoutTest, WrapToWidthBreaksKeepTheTextsAttributes) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"aa aa");
    text.SelectAll();
    ASSERT_TRUE(text.SetWidthFactor(1.5, 0, true));
    ASSERT_TRUE(text.SetBaselineOffset(0.1, true));
    const double a = text.GlyphAt(0)->advance;
    ASSERT_TRUE(text.WrapToWidth(3.5 * a + 0.001));
    ASSERT_EQ(chars_of(text), U"aa \naa");
    const CQB_VemoObjectGlyph& wrap = *text.GlyphAt(3);
    EXPECT_EQ(wrap.font_width, 1.5);
    EXPECT_EQ(wrap.font_voffset, 0.1);
}

TEST_F(TextLayoutTest, LineWidthAndInkExtent) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"a a");
    const CQB_VemoObjectGlyph& first = *text.GlyphAt(0);
    const CQB_VemoObjectGlyph& last = *text.GlyphAt(2);
    EXPECT_NEAR(text.GetLineInkExtent(1), last.bounds.x2 - first.bounds.x1, 1e-9);
    EXPECT_EQ(text.GetLineInkExtent(2), 0);
    EXPECT_NEAR(text.GetTotalAdvance(), 2 * first.advance + text.GlyphAt(1)->advance, 1e-12);
}

}  // namespace

namespace {

class TextFitTest : public text_test::FontFixture {};

TEST_F(TextFitTest, CharWidthAndCharSizeStretchTheCharacters) {
    struct Case {
        int mode;
        double width_factor, size;
    };
    for (const Case& c : {Case{CQB_VemoTextJustifyOptions::kCharWidth, 2.0, 1.0},
                          Case{CQB_VemoTextJustifyOptions::kCharSize, 1.0, 2.0}}) {
        CQB_VemoObjectGroupText text;
        type(text, font_, U"ab");
        text.SetCaret(1);
        const double width = text.GetWidestLine(nullptr, nullptr);
        CQB_VemoTextJustifyOptions options;
        options.adjustMode = c.mode;
        options.widthMode = 0;
        options.customWidth = 2 * width;
        text.SetJustifyOptions(options);
        ASSERT_TRUE(text.SetJustification(CQB_VemoObjectGroupText::kFull));
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(text.GlyphAt(i)->font_width, c.width_factor, 1e-12) << c.mode;
            EXPECT_NEAR(text.GlyphAt(i)->font_size, c.size, 1e-12) << c.mode;
        }
        // Both ways the advances double and the second glyph follows the first.
        EXPECT_NEAR(text.GlyphAt(1)->PlacedX(), text.GlyphAt(0)->advance * kU, 1e-9) << c.mode;
        EXPECT_EQ(text.selectionAnchor, 1);
        EXPECT_EQ(text.selectionCaret, 1);
    }
}

// An empty line between two fitted lines: the line after it is fitted, the empty one is not.
TEST_F(TextFitTest, EmptyLineDoesNotShiftTheFittingOfLaterLines) {
    struct Case {
        int mode;
        bool by_width;
    };
    for (const Case& c : {Case{CQB_VemoTextJustifyOptions::kCharWidth, true},
                          Case{CQB_VemoTextJustifyOptions::kCharSize, false}}) {
        CQB_VemoObjectGroupText text;
        type(text, font_, U"AB\n\nC");
        ASSERT_EQ(text.GlyphAt(4)->line, 3);
        const double ab = text.GlyphAt(0)->advance + text.GlyphAt(1)->GetWidth();
        const double k = ab / text.GlyphAt(4)->GetWidth();
        const double empty_height = text.GetLineHeight(2, false);
        CQB_VemoTextJustifyOptions options;
        options.adjustMode = c.mode;
        options.widthMode = 1;
        text.SetJustifyOptions(options);
        ASSERT_TRUE(text.SetJustification(CQB_VemoObjectGroupText::kFull));
        const CQB_VemoObjectGlyph& last = *text.GlyphAt(4);
        EXPECT_NEAR(c.by_width ? last.font_width : last.font_size, k, 1e-9) << c.mode;
        EXPECT_NEAR(c.by_width ? last.font_size : last.font_width, 1.0, 1e-12) << c.mode;
        EXPECT_NEAR(text.GlyphAt(3)->font_size, 1.0, 1e-12) << c.mode;
        EXPECT_NEAR(text.GetLineHeight(2, false), empty_height, 1e-9) << c.mode;
    }
}

}  // namespace
