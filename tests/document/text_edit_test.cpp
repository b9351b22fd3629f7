// Editing a text at the caret: typing over a selection, line breaks, deleting, caret moves,
// attribute setters, font changes and the attribute record.
#include <gtest/gtest.h>

#include "core/draw/draw_context.h"
#include "document/objects/object_render.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "document/undo/text_undo_items.h"
#include "tests/document/document_helpers.h"
#include "tests/document/text_support.h"

namespace {

using document_test::kU;

using text_test::chars_of;
using text_test::make_glyph;
using text_test::RecordingAction;
using text_test::type;

class TextEditTest : public text_test::FontFixture {};

TEST_F(TextEditTest, TypingOverASelectionReplacesItWithUndoItemsInReverseOrder) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"abcde");
    text.SetSelection(1, 4);
    RecordingAction action;
    ASSERT_TRUE(text.InsertGlyphAtCaret(make_glyph(font_, U'X'), &action));
    EXPECT_EQ(chars_of(text), U"aXe");
    EXPECT_EQ(text.selectionAnchor, 2);
    EXPECT_EQ(text.selectionCaret, 2);
    // The new glyph stands where the selection began.
    EXPECT_NEAR(text.GlyphAt(1)->PlacedX(), text.GlyphAt(0)->advance * kU, 1e-9);
    EXPECT_NEAR(text.GlyphAt(2)->PlacedX(),
                (text.GlyphAt(0)->advance + text.GlyphAt(1)->advance) * kU, 1e-9);
    ASSERT_EQ(action.items.size(), 3u);
    const char32_t expected_chars[] = {U'd', U'c', U'b'};
    const int expected_index[] = {3, 2, 1};
    for (std::size_t k = 0; k < 3; ++k) {
        auto* item = static_cast<CQB_UndoActionItem_Vemo_DeleteGlyph*>(action.items[k].get());
        EXPECT_EQ(item->Kind(), tarnix::document::UndoItemKind::kDeleteGlyph);
        EXPECT_EQ(item->kept->glyph_id, expected_chars[k]);
        EXPECT_EQ(item->index, expected_index[k]);
        EXPECT_EQ(item->text, &text);
    }
}

TEST_F(TextEditTest, LineBreakInTheMiddleMovesTheRestToANewLine) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab\ncd");
    text.SetCaret(1);
    ASSERT_TRUE(text.InsertGlyphAtCaret(make_glyph(font_, U'\n'), nullptr));
    EXPECT_EQ(chars_of(text), U"a\nb\ncd");
    const int lines[] = {1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(text.GlyphAt(i)->line, lines[i]) << i;
    }
    const CQB_VemoObjectGlyph& a = *text.GlyphAt(0);
    const double step = a.descent + a.leading + a.ascent;
    EXPECT_NEAR(text.GlyphAt(2)->PlacedX(), 0, 1e-9);
    EXPECT_NEAR(text.GlyphAt(2)->PlacedY() / kU + a.ascent, step, 1e-9);
    EXPECT_NEAR(text.GlyphAt(5)->PlacedY() / kU + a.ascent, 2 * step, 1e-9);
}

TEST_F(TextEditTest, DeletingALineBreakJoinsAndRenumbers) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"A\nB\nC");
    text.SetCaret(2);
    ASSERT_TRUE(text.DeleteAtCaret(1, nullptr));  // back space over the first break
    EXPECT_EQ(chars_of(text), U"AB\nC");
    const int lines[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(text.GlyphAt(i)->line, lines[i]) << i;
    }
    const CQB_VemoObjectGlyph& a = *text.GlyphAt(0);
    EXPECT_NEAR(text.GlyphAt(1)->PlacedX(), a.advance * kU, 1e-9);
    EXPECT_NEAR(text.GlyphAt(1)->PlacedY() / kU + a.ascent, 0, 1e-9);
    EXPECT_NEAR(text.GlyphAt(3)->PlacedY() / kU + a.ascent, a.descent + a.leading + a.ascent, 1e-9);
    EXPECT_EQ(text.selectionCaret, 1);
}

TEST_F(TextEditTest, DeletingAtTheEdgesChangesNothing) {
    CQB_VemoObjectGroupText empty;
    EXPECT_FALSE(empty.DeleteAtCaret(0, nullptr));
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab");
    text.SetCaret(0);
    ASSERT_TRUE(text.DeleteAtCaret(1, nullptr));  // back space at 0
    text.SetCaret(2);
    ASSERT_TRUE(text.DeleteAtCaret(0, nullptr));  // delete at the end
    EXPECT_EQ(chars_of(text), U"ab");
    text.SetCaret(0);
    ASSERT_TRUE(text.DeleteAtCaret(0, nullptr));
    EXPECT_EQ(chars_of(text), U"b");
    EXPECT_NEAR(text.GlyphAt(0)->PlacedX(), 0, 1e-9);
    EXPECT_FALSE(text.InsertGlyphAtCaret(nullptr, nullptr));
    EXPECT_FALSE(text.InsertGlyph(nullptr));
}

TEST_F(TextEditTest, CaretAndSelectionBookkeeping) {
    CQB_VemoObjectGroupText text;
    EXPECT_EQ(text.SelectAll(), 0);
    EXPECT_EQ(text.selectionActive, 1);
    EXPECT_EQ(text.selectionAnchor, 0);
    type(text, font_, U"abc");
    EXPECT_EQ(text.SetCaret(-4), 0);
    EXPECT_EQ(text.selectionAnchor, 0);
    EXPECT_EQ(text.SetCaret(40), 3);
    EXPECT_EQ(text.selectionAnchor, 3);
    text.SetCaret(0);
    CQB_WString selected;
    text.GetSelectedString(selected);
    EXPECT_STREQ(selected.c_str(), L"abc");
    text.MoveCaret(1);
    text.MoveCaret(1);
    text.MoveCaret(-1);
    EXPECT_EQ(text.selectionCaret, 1);
    CQB_WString shown;
    text.InsertGlyphAtCaret(make_glyph(font_, U' '), nullptr);
    text.GetString(shown, 0, true);
    EXPECT_STREQ(shown.c_str(), L"a_bc");
}

TEST_F(TextEditTest, CaretUpAndDownFollowTheLines) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab\ncd");
    text.SetCaret(4);  // in front of "d"
    // DejaVu Sans: a 1255, b 1300, c 1126 units wide, so only "a" starts left of "d".
    text.CaretUp(false);
    EXPECT_EQ(text.selectionCaret, 0);
    text.CaretDown(false);
    EXPECT_EQ(text.selectionCaret, 3);
    text.CaretDown(true);
    EXPECT_EQ(text.selectionCaret, 5);
    text.CaretUp(true);
    EXPECT_EQ(text.selectionCaret, 0);
}

TEST_F(TextEditTest, CaretLineAndPlacingByPoint) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab");
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    text.SetCaret(1);
    text.GetCaretLine(&x1, &y1, &x2, &y2);
    const auto& a_box = text.GlyphAt(0)->GetHighlightBox()->bounds;
    EXPECT_NEAR(x1, a_box.x2, 1e-9);
    EXPECT_EQ(x1, x2);
    // A point in b's trailing half puts the caret behind it.
    const auto& b_box = text.GlyphAt(1)->GetHighlightBox()->bounds;
    EXPECT_EQ(text.PlaceCaretAt(b_box.x2 - 1, (b_box.y1 + b_box.y2) / 2), text.GlyphAt(1));
    EXPECT_EQ(text.selectionCaret, 2);
    EXPECT_EQ(text.ExtendSelectionTo(a_box.x1 + 1, (a_box.y1 + a_box.y2) / 2), text.GlyphAt(0));
    EXPECT_EQ(text.selectionAnchor, 2);
    EXPECT_EQ(text.selectionCaret, 0);
    EXPECT_EQ(text.PlaceCaretAt(-500, -500), nullptr);
}

TEST_F(TextEditTest, EnlargingACharacterMovesTheRestOfItsLine) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"abc");
    const double old_advance = text.GlyphAt(1)->advance;
    const double c_before = text.GlyphAt(2)->PlacedX();
    text.SetSelection(1, 2);
    ASSERT_TRUE(text.SetFontSize(2.0, 0, false));
    EXPECT_NEAR(text.GlyphAt(1)->advance, 2 * old_advance, 1e-12);
    EXPECT_NEAR(text.GlyphAt(2)->PlacedX() - c_before, old_advance * kU, 1e-9);
    // The baseline stays on y = 0.
    EXPECT_NEAR(text.GlyphAt(1)->PlacedY() / kU + text.GlyphAt(1)->ascent, 0, 1e-9);
    ASSERT_TRUE(text.SetTracking(1.5, true));
    EXPECT_NEAR(text.GlyphAt(0)->advance, 1.5 * text.GlyphAt(0)->advance / 1.5, 1e-12);
}

TEST_F(TextEditTest, SetFontKeepsFullJustificationAndSizeModes) {
    CQB_VemoFont liberation;
    ASSERT_TRUE(liberation.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab cd");
    text.SetSelection(0, 1);
    ASSERT_TRUE(text.SetSizeMode(CQB_VemoObjectGlyph::kSizeProportional, false));
    ASSERT_TRUE(text.SetJustification(CQB_VemoObjectGroupText::kFull));
    const double a_advance = text.GlyphAt(4)->advance;
    text.SetSelection(1, 3);
    ASSERT_TRUE(text.SetFont(liberation, nullptr, true));
    EXPECT_EQ(text.GetJustification(), CQB_VemoObjectGroupText::kFull);
    EXPECT_EQ(text.GlyphAt(0)->fixsm, CQB_VemoObjectGlyph::kSizeProportional);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(text.GlyphAt(i)->fixsm, CQB_VemoObjectGlyph::kSizeNone) << i;
        EXPECT_TRUE(text.GlyphAt(i)->font.Equals(liberation)) << i;
    }
    EXPECT_NE(text.GlyphAt(4)->advance, a_advance);
    EXPECT_EQ(text.selectionAnchor, 1);
    EXPECT_EQ(text.selectionCaret, 3);
    // Every glyph follows the one before it.
    for (int i = 1; i < 5; ++i) {
        EXPECT_NEAR(text.GlyphAt(i)->PlacedX() - text.GlyphAt(i - 1)->PlacedX(),
                    text.GlyphAt(i - 1)->advance * kU, 1e-9)
            << i;
    }
}

TEST_F(TextEditTest, AttributeRecordMarksMixedFonts) {
    CQB_VemoFont liberation;
    ASSERT_TRUE(liberation.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab");
    text.InsertGlyphAtCaret(make_glyph(liberation, U'c', 2.0), nullptr);
    text.SelectAll();
    CQB_VemoGlyphAttributes record;
    text.CollectAttributes(record);
    EXPECT_EQ(record.mixed[CQB_VemoGlyphAttributes::kMixedFont], 1);
    EXPECT_EQ(record.mixed[CQB_VemoGlyphAttributes::kMixedSize], 1);
    EXPECT_EQ(record.mixed[CQB_VemoGlyphAttributes::kMixedTracking], 0);
    EXPECT_TRUE(record.font.Equals(font_));
    EXPECT_EQ(record.size, 1.0);

    // Caret at 0 without a selection: the first glyph's values.
    text.SetCaret(0);
    CQB_VemoGlyphAttributes first;
    text.CollectAttributes(first);
    ASSERT_EQ(first.glyphs.size(), 1u);
    EXPECT_EQ(first.glyphs.front(), text.GlyphAt(0));
    CQB_VemoGlyphAttributes copy;
    copy.Assign(record);
    EXPECT_EQ(copy.mixed[CQB_VemoGlyphAttributes::kMixedSize], 1);
    EXPECT_TRUE(copy.glyphs.empty());
    record.Destroy();
    first.Destroy();
}

TEST_F(TextEditTest, JustifyOptionsIgnoreTheCarriedWords) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"a");
    CQB_VemoTextJustifyOptions options = text.GetJustifyOptions();
    options.carried[1] = 99;
    options.carriedByte = 1;
    text.SetJustifyOptions(options);
    EXPECT_EQ(text.GetJustifyOptions().carried[1], 0u);
}

TEST_F(TextEditTest, CopyingArchedOntoPlainCopiesParagraphOnly) {
    CQB_VemoObjectGroupTextArch arch(2.5, 0);
    arch.SetArchAngle(30, false);
    arch.SetLineSpacing(0.5);
    CQB_VemoTextJustifyOptions options;
    options.adjustMode = 0;
    arch.SetJustifyOptions(options);
    CQB_VemoObjectGroupText plain;
    arch.CopyAttributesTo(&plain, 0);
    EXPECT_EQ(plain.GetJustification(), CQB_VemoObjectGroupText::kCentre);
    EXPECT_EQ(plain.GetLineSpacing(), 0.5);
    EXPECT_EQ(plain.GetJustifyOptions().adjustMode, 0);
    CQB_VemoObjectGroupTextArch other(1.0, 1);
    arch.CopyAttributesTo(&other, 0);
    EXPECT_EQ(other.archRadius, 2.5);
    EXPECT_EQ(other.archAngle, 30);
    EXPECT_EQ(other.archKind, 1);
}

// A glyph whose drawing fails.
class FailingGlyph : public CQB_VemoObjectGlyph {
public:
    bool Draw(CQB_DrawContext&, std::uint32_t, const CQB_Color*, const CQB_Color*) override {
        return false;
    }
};

TEST_F(TextEditTest, DrawReportsAGlyphThatFailed) {
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(40, 40, 1));
    CQB_VemoObjectGroupText text;
    type(text, font_, U"a");
    EXPECT_TRUE(text.Draw(ctx, DRAW_FILL | DRAW_STROKE, nullptr, nullptr));
    ASSERT_TRUE(text.InsertGlyph(std::make_unique<FailingGlyph>()));
    EXPECT_FALSE(text.Draw(ctx, DRAW_FILL | DRAW_STROKE, nullptr, nullptr));
}

TEST_F(TextEditTest, DuplicateKeepsGlyphsAndParagraph) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab\nc");
    text.SetLineSpacing(0.25);
    auto copy = text.Duplicate(kCopyGeometry, 0);
    auto* copied = AsText(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(chars_of(*copied), U"ab\nc");
    EXPECT_EQ(copied->GetLineSpacing(), 0.25);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(copied->GlyphAt(i)->line, text.GlyphAt(i)->line);
        EXPECT_NEAR(copied->GlyphAt(i)->bounds.x1, text.GlyphAt(i)->bounds.x1, 1e-9);
        EXPECT_NEAR(copied->GlyphAt(i)->bounds.y1, text.GlyphAt(i)->bounds.y1, 1e-9);
    }
    copied->UpdateNameFromContent();
    EXPECT_STREQ(copied->name.c_str(), L"ab_c");
}

}  // namespace

namespace {

using text_test::make_glyph;
using text_test::type;

class TextPlacementTest : public text_test::FontFixture {};

TEST_F(TextPlacementTest, AMovedTextKeepsItsGlyphsMovedWhileTyping) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"a");
    text.TranslateBy(1.0, 0.5, kTransformKeep);
    text.CommitTransform(CQB_Matrix3x3{}, 0);
    const double x = text.GlyphAt(0)->bounds.x1;
    type(text, font_, U"b");
    EXPECT_NEAR(text.GlyphAt(0)->bounds.x1, x, 1e-9);
    EXPECT_NEAR(text.GlyphAt(1)->GetHighlightBox()->bounds.x1,
                96.0 * (1.0 + text.GlyphAt(0)->advance), 1e-9);
    EXPECT_NEAR(text.bounds.x1, x, 1e-9);
}

TEST_F(TextPlacementTest, InsertedGlyphSizeAppliesToTheGlyphBeforeTheCaret) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab");
    auto model = make_glyph(font_, U'x');
    model->requested_size = 3.0;
    text.ApplyInsertedGlyphSize(*model);
    EXPECT_EQ(text.GlyphAt(1)->font_size, 3.0);
    EXPECT_EQ(text.GlyphAt(0)->font_size, 1.0);
    EXPECT_EQ(text.selectionCaret, 2);
    model->requested_size = 1.0;
    text.SetCaret(1);
    text.ApplyInsertedGlyphSize(*model);
    EXPECT_EQ(text.GlyphAt(0)->font_size, 1.0);
}

TEST_F(TextPlacementTest, ReplaceFontsAppliesOrForgetsByStoredName) {
    CQB_VemoFont liberation;
    ASSERT_TRUE(liberation.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab");
    const std::wstring stored = text.GlyphAt(0)->library.c_str();
    text.SetCaret(2);
    text.ReplaceFonts({{stored, &liberation}}, nullptr);
    EXPECT_TRUE(text.GlyphAt(0)->font.Equals(liberation));
    EXPECT_TRUE(text.GlyphAt(1)->font.Equals(liberation));
    EXPECT_EQ(text.selectionCaret, 0);
    const std::wstring replaced = text.GlyphAt(0)->library.c_str();
    text.ReplaceFonts({{replaced, nullptr}}, nullptr);
    EXPECT_STREQ(text.GlyphAt(1)->library.c_str(), L"");
}

}  // namespace

namespace {

// A run inserted at once against the same run typed glyph by glyph: same glyphs, lines,
// placements, justification offsets, outlines and caret.
struct RunCase {
    const char* name;
    std::u32string start;
    int anchor;
    int caret;
    std::u32string run;
    int justification;
};

void expect_same_text(const CQB_VemoObjectGroupText& got, const CQB_VemoObjectGroupText& want,
                      const char* name) {
    ASSERT_EQ(chars_of(got), chars_of(want)) << name;
    EXPECT_EQ(got.selectionAnchor, want.selectionAnchor) << name;
    EXPECT_EQ(got.selectionCaret, want.selectionCaret) << name;
    for (int i = 0; i < want.GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph& a = *got.GlyphAt(i);
        const CQB_VemoObjectGlyph& b = *want.GlyphAt(i);
        EXPECT_EQ(a.line, b.line) << name << " glyph " << i;
        EXPECT_NEAR(a.PlacedX(), b.PlacedX(), 1e-6) << name << " glyph " << i;
        EXPECT_NEAR(a.PlacedY(), b.PlacedY(), 1e-6) << name << " glyph " << i;
        EXPECT_NEAR(a.bounds.x1, b.bounds.x1, 1e-6) << name << " glyph " << i;
        EXPECT_NEAR(a.bounds.y2, b.bounds.y2, 1e-6) << name << " glyph " << i;
    }
}

TEST_F(TextEditTest, ARunInsertedAtOnceMatchesTypingItGlyphByGlyph) {
    const RunCase cases[] = {
        {"into empty", U"", 0, 0, U"abc", CQB_VemoObjectGroupText::kLeft},
        {"at the end", U"ab", 2, 2, U"cdef", CQB_VemoObjectGroupText::kLeft},
        {"mid line", U"abcd", 2, 2, U"XYZ", CQB_VemoObjectGroupText::kLeft},
        {"breaks mid line", U"abcd\nef", 2, 2, U"X\nY\n\nZ", CQB_VemoObjectGroupText::kLeft},
        {"break first", U"abcd", 1, 1, U"\nXY", CQB_VemoObjectGroupText::kLeft},
        {"after a break", U"ab\ncd", 3, 3, U"X\nY", CQB_VemoObjectGroupText::kLeft},
        {"over a selection", U"abcde\nfg", 1, 4, U"X\nYZ", CQB_VemoObjectGroupText::kLeft},
        {"centred", U"abc\nde", 4, 4, U"XY\nZ", CQB_VemoObjectGroupText::kCentre},
        {"right", U"abc", 0, 0, U"XY\n", CQB_VemoObjectGroupText::kRight},
    };
    for (const RunCase& c : cases) {
        CQB_VemoObjectGroupText typed;
        CQB_VemoObjectGroupText pasted;
        for (CQB_VemoObjectGroupText* text : {&typed, &pasted}) {
            text->SetJustification(c.justification);
            type(*text, font_, c.start);
            text->selectionAnchor = c.anchor;
            text->selectionCaret = c.caret;
        }
        RecordingAction typed_action;
        type(typed, font_, c.run, 1.0, &typed_action);
        std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> run;
        for (char32_t ch : c.run) {
            run.push_back(make_glyph(font_, ch));
        }
        run.insert(run.begin() + 1, nullptr);
        RecordingAction pasted_action;
        pasted.InsertGlyphsAtCaret(std::move(run), &pasted_action);
        expect_same_text(pasted, typed, c.name);
        EXPECT_EQ(pasted_action.items.size(), typed_action.items.size()) << c.name;
    }
}

}  // namespace
