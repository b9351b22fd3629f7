// Breaking texts into letters, words or lines: plain, arched and path texts.
#include "operations/text_break.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/objects/containers.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/vertical_text.h"
#include "tests/document/text_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

struct TextBreakPlace {
    char32_t c;
    double x, y;  // the centre of the glyph's box, internal units
};

std::vector<TextBreakPlace> text_break_places_of(const CQB_VemoObjectGroupText& text) {
    std::vector<TextBreakPlace> places;
    for (int i = 0; i < text.GetGlyphCount(); ++i) {
        const auto& b = text.GlyphAt(i)->bounds;
        places.push_back({text.GlyphAt(i)->glyph_id, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2});
    }
    return places;
}

// The unit texts of a folder: their characters, and every glyph back where it was.
std::vector<std::u32string> check_folder(const CQB_VemoObject& folder,
                                         const std::vector<TextBreakPlace>& before,
                                         bool spaces_dropped = true) {
    std::vector<std::u32string> units;
    std::vector<TextBreakPlace> after;
    for (const auto& child : folder.children) {
        const CQB_VemoObjectGroupText* text = nullptr;
        if (child->kind == kKindTextOnPath) {
            for (const auto& part : child->children) {
                if (part->kind == kKindText) {
                    text = static_cast<const CQB_VemoObjectGroupText*>(part.get());
                }
            }
        } else {
            text = static_cast<const CQB_VemoObjectGroupText*>(child.get());
        }
        EXPECT_NE(text, nullptr);
        if (text == nullptr) {
            continue;
        }
        units.push_back(text_test::chars_of(*text));
        for (const TextBreakPlace& p : text_break_places_of(*text)) {
            after.push_back(p);
        }
    }
    std::vector<TextBreakPlace> kept;
    for (const TextBreakPlace& p : before) {
        if (p.c != U'\n' && (p.c != U' ' || !spaces_dropped)) {
            kept.push_back(p);
        }
    }
    EXPECT_EQ(after.size(), kept.size());
    for (std::size_t i = 0; i < std::min(after.size(), kept.size()); ++i) {
        EXPECT_EQ(after[i].c, kept[i].c);
        EXPECT_NEAR(after[i].x, kept[i].x, 0.05) << "glyph " << i;
        EXPECT_NEAR(after[i].y, kept[i].y, 0.05) << "glyph " << i;
    }
    return units;
}

class TextBreak : public text_test::FontFixture {
protected:
    CQB_VemoObjectGroupText* add_text(std::unique_ptr<CQB_VemoObjectGroupText> text,
                                      const std::u32string& chars) {
        text_test::type(*text, font_, chars);
        CQB_VemoObjectGroupText* raw = text.get();
        layer_->AdoptChild(std::move(text));
        return raw;
    }

    std::unique_ptr<CQB_VemoObject> layer_ = new_layer();
};

TEST_F(TextBreak, StraightTextByUnits) {
    struct Case {
        const char* name;
        std::u32string chars;
        std::uint32_t flags;
        bool vertical;
        std::vector<std::u32string> units;
    };
    const Case cases[] = {
        {"two words by words", U"ab cd", kBreakWords, false, {U"ab", U"cd"}},
        {"by letters, spaces make no text",
         U"ab cd",
         kBreakLetters,
         false,
         {U"a", U"b", U"c", U"d"}},
        {"three lines by lines", U"ab c\nde\nf", kBreakLines, false, {U"ab c", U"de", U"f"}},
        {"words never span lines", U"ab\ncd ef", kBreakWords, false, {U"ab", U"cd", U"ef"}},
        {"letters of a second line", U"a\nbc", kBreakLetters, false, {U"a", U"b", U"c"}},
        {"vertical text by letters", U"abc", kBreakLetters, true, {U"a", U"b", U"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->RemoveAllChildren(true);
        std::unique_ptr<CQB_VemoObjectGroupText> made;
        if (c.vertical) {
            made = std::make_unique<CQB_VemoObjectGroupTextVertical>();
        } else {
            made = std::make_unique<CQB_VemoObjectGroupText>();
        }
        CQB_VemoObjectGroupText* text = add_text(std::move(made), c.chars);
        text->TranslateBy(0.5, 1, kTransformKeep);
        const std::vector<TextBreakPlace> before = text_break_places_of(*text);

        EXPECT_TRUE(BreakTexts({text}, c.flags));
        ASSERT_EQ(layer_->children.size(), 1u) << "the text is gone";
        const CQB_VemoObject& folder = *layer_->children[0];
        EXPECT_EQ(folder.kind, kKindLayer);
        EXPECT_EQ(name_of(folder), L"<Text Folder>");
        EXPECT_EQ(check_folder(folder, before, c.flags != kBreakLines), c.units);
        for (const auto& unit : folder.children) {
            EXPECT_EQ(AsText(unit.get())->layoutKind, c.vertical ? 1 : 0);
        }
    }
}

TEST_F(TextBreak, NothingToBreakChangesNothing) {
    CQB_VemoObjectGroupText* spaces = add_text(std::make_unique<CQB_VemoObjectGroupText>(), U"  ");
    CQB_VemoObjectGroupText* locked = add_text(std::make_unique<CQB_VemoObjectGroupText>(), U"ab");
    locked->locked = 1;
    EXPECT_TRUE(BreakTexts({spaces, locked, nullptr}, kBreakLetters));
    ASSERT_EQ(layer_->children.size(), 2u);
    EXPECT_EQ(spaces->GetGlyphCount(), 2);
    EXPECT_EQ(locked->GetGlyphCount(), 2);
    EXPECT_FALSE(BreakStraightText(locked, 0)) << "no unit flag";
}

TEST_F(TextBreak, ArchedTextByLettersKeepsEachLetterOnTheArc) {
    struct Case {
        const char* name;
        std::int32_t kind;
        double angle;
        std::uint32_t flags;
        std::vector<std::u32string> units;
    };
    const Case cases[] = {
        {"upper arc by letters",
         CQB_VemoObjectGroupTextArch::kUpperArc,
         0,
         kBreakLetters,
         {U"A", U"B", U"C", U"D"}},
        {"upper arc turned, by words",
         CQB_VemoObjectGroupTextArch::kUpperArc,
         350,
         kBreakWords,
         {U"AB", U"CD"}},
        {"lower arc by letters",
         CQB_VemoObjectGroupTextArch::kLowerArc,
         -40,
         kBreakLetters,
         {U"A", U"B", U"C", U"D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->RemoveAllChildren(true);
        auto made = std::make_unique<CQB_VemoObjectGroupTextArch>(1.5, c.kind);
        made->SetArchAngle(c.angle, true);
        CQB_VemoObjectGroupText* text = add_text(std::move(made), U"AB CD");
        const std::vector<TextBreakPlace> before = text_break_places_of(*text);
        EXPECT_TRUE(BreakTexts({text}, c.flags));
        ASSERT_EQ(layer_->children.size(), 1u);
        const CQB_VemoObject& folder = *layer_->children[0];
        EXPECT_EQ(name_of(folder), L"<Text Folder>");
        EXPECT_EQ(check_folder(folder, before), c.units);
        for (const auto& unit : folder.children) {
            auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(unit.get());
            ASSERT_NE(arch, nullptr);
            EXPECT_GT(arch->archAngle, -360);
            EXPECT_LT(arch->archAngle, 360);
            EXPECT_EQ(arch->archKind, c.kind);
            EXPECT_DOUBLE_EQ(arch->archRadius, 1.5);
        }
    }
}

class PathTextBreak : public TextBreak {
protected:
    // A text on a straight guide along y = 200 starting 30 units in.
    CQB_VemoObjectGroupTextPath* add_path_text(const std::u32string& chars) {
        auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
        pair->AdoptChild(line_shape(0, 200, 2000, 200));
        auto made = std::make_unique<CQB_VemoObjectGroupTextPath>();
        CQB_VemoObjectGroupTextPath* text = made.get();
        pair->AdoptChild(std::move(made));
        EXPECT_TRUE(pair->SetTextOnPath(30, 0));
        text_test::type(*text, font_, chars);
        pair_ = pair.get();
        layer_->AdoptChild(std::move(pair));
        return text;
    }
    CQB_VemoObject* pair_ = nullptr;
};

TEST_F(PathTextBreak, ByWordsACopyPerWordStartedWhereTheWordWas) {
    CQB_VemoObjectGroupTextPath* text = add_path_text(U"ab cd");
    const std::vector<TextBreakPlace> before = text_break_places_of(*text);
    const double start_of_cd = 30 + text->GetAdvanceBefore(3);
    EXPECT_TRUE(BreakTexts({pair_}, kBreakWords));
    ASSERT_EQ(layer_->children.size(), 1u);
    const CQB_VemoObject& folder = *layer_->children[0];
    EXPECT_EQ(name_of(folder), L"<Text Folder>");
    ASSERT_EQ(folder.children.size(), 2u);
    EXPECT_EQ(check_folder(folder, before), (std::vector<std::u32string>{U"ab", U"cd"}));
    const double starts[] = {30, start_of_cd};
    for (std::size_t i = 0; i < 2; ++i) {
        const CQB_VemoObject& copy = *folder.children[i];
        EXPECT_EQ(copy.kind, kKindTextOnPath);
        auto* copy_text = dynamic_cast<CQB_VemoObjectGroupTextPath*>(
            static_cast<const CQB_VemoObjectGroupPath&>(copy).GetText());
        ASSERT_NE(copy_text, nullptr);
        EXPECT_NEAR(copy_text->GetStartLength(), starts[i], 1e-9);
    }
}

TEST_F(PathTextBreak, LineModeChangesNothing) {
    CQB_VemoObjectGroupTextPath* text = add_path_text(U"ab cd");
    EXPECT_TRUE(BreakTexts({pair_}, kBreakLines));
    EXPECT_FALSE(BreakPathText(text, kBreakLines | kBreakWords));
    ASSERT_EQ(layer_->children.size(), 1u);
    EXPECT_EQ(layer_->children[0].get(), pair_);
    EXPECT_EQ(text->GetGlyphCount(), 5);

    auto arch = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0);
    CQB_VemoObjectGroupText* arched = add_text(std::move(arch), U"ab cd");
    EXPECT_TRUE(BreakTexts({arched}, kBreakLines));
    ASSERT_EQ(layer_->children.size(), 2u);
    EXPECT_EQ(layer_->children[1].get(), arched);
    EXPECT_EQ(arched->GetGlyphCount(), 5);
}

}  // namespace
