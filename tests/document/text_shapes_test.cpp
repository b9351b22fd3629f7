// Arched text, text on a path and vertical text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/objects/path_object.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/vertical_text.h"
#include "geometry/path/sub_path.h"
#include "tests/document/document_helpers.h"
#include "tests/document/text_support.h"

namespace {

using document_test::kU;

using text_test::chars_of;
using text_test::ink_centre_x;
using text_test::make_glyph;
using text_test::RecordingAction;
using text_test::type;

constexpr double kPi = 3.14159265358979323846;

class ArchedTextTest : public text_test::FontFixture {};

TEST_F(ArchedTextTest, AngleIsKeptWithinOneTurnAndBadValuesAreRefused) {
    struct Case {
        double angle;
        bool accepted;
        double stored;
    };
    const Case cases[] = {
        {370, true, 10},
        {-725, true, -5},
        {359.5, true, 359.5},
        {1e300, true, std::fmod(1e300, 360.0)},
        {std::numeric_limits<double>::infinity(), false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectGroupTextArch arch(2.0, 0);
        EXPECT_EQ(arch.SetArchAngle(c.angle, true), c.accepted) << c.angle;
        EXPECT_DOUBLE_EQ(arch.archAngle, c.stored) << c.angle;
        EXPECT_GT(arch.archAngle, -360);
        EXPECT_LT(arch.archAngle, 360);
    }
    CQB_VemoObjectGroupTextArch arch(2.0, 0);
    arch.SetArchAngle(10, false);
    g_change_counter = 0;
    EXPECT_TRUE(arch.SetArchAngle(370, true));
    EXPECT_EQ(g_change_counter, 0u);  // the same angle: not modified
    EXPECT_FALSE(arch.SetArchRadius(0, true));
    EXPECT_FALSE(arch.SetArchRadius(-1, true));
    EXPECT_EQ(arch.archRadius, 2.0);
    CQB_VemoObjectGroupTextArch from_file(0.0, 0);
    EXPECT_EQ(from_file.archRadius, 1.0);
    EXPECT_EQ(arch.GetJustification(), CQB_VemoObjectGroupText::kCentre);
}

TEST_F(ArchedTextTest, CentredArcIsSymmetricAtAngleZero) {
    for (const std::u32string text : {U"HIH", U"AVA"}) {
        for (int kind : {0, 1}) {
            CQB_VemoObjectGroupTextArch arch(2.0, kind);
            type(arch, font_, text, 1.0);
            ASSERT_EQ(arch.GetGlyphCount(), 3);
            const double first = arch.GlyphAt(0)->TurnAngle();
            const double middle = arch.GlyphAt(1)->TurnAngle();
            const double last = arch.GlyphAt(2)->TurnAngle();
            EXPECT_NEAR(first, -last, 0.01) << kind;
            EXPECT_NEAR(middle, 0, 0.01) << kind;
            // Over the top the first glyph leans left (positive turn); along the bottom it
            // mirrors.
            EXPECT_EQ(first > 0, kind == 0) << kind;
            // The middle glyph's ink stands on the circle's axis.
            EXPECT_NEAR(ink_centre_x(*arch.GlyphAt(1)), 0, 0.05) << kind;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(arch.GlyphAt(i)->line, 1);
            }
        }
    }
}

TEST_F(ArchedTextTest, BadRadiusIsRefused) {
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(CQB_VemoObjectGroupTextArch::Create(bad, 0), nullptr) << bad;
        CQB_VemoObjectGroupTextArch arch(2.0, 0);
        EXPECT_FALSE(arch.SetArchRadius(bad, true)) << bad;
        EXPECT_EQ(arch.archRadius, 2.0) << bad;
    }
    auto arch = CQB_VemoObjectGroupTextArch::Create(2.5, 1);
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->archRadius, 2.5);
    EXPECT_EQ(arch->archKind, 1);
}

TEST_F(ArchedTextTest, BaselinesLieOnTheCircle) {
    CQB_VemoObjectGroupTextArch arch(1.5, 0);
    arch.SetJustification(CQB_VemoObjectGroupText::kLeft);
    type(arch, font_, U"HH");
    // The highlight box's bottom-left corner is the glyph's baseline origin less its descent;
    // the box's top edge is the ascent above the baseline: its top-left corner lies on the
    // circle of radius R + ascent about (0, R).
    const double r = 1.5 * kU;
    for (int i = 0; i < 2; ++i) {
        const CQB_VemoObjectGlyph& glyph = *arch.GlyphAt(i);
        const auto& nodes = glyph.GetHighlightBox()->path_list.subPaths.front()->nodes;
        const double dx = nodes[0]->x;
        const double dy = nodes[0]->y - r;
        const double lb = glyph.advance * kU;  // corners lie within an advance of the ink centre
        EXPECT_NEAR(std::hypot(dx, dy), r + glyph.ascent * kU, lb) << i;
    }
    // Inserting or deleting one glyph lays every glyph again.
    const double before = arch.GlyphAt(0)->TurnAngle();
    arch.SetJustification(CQB_VemoObjectGroupText::kCentre);
    EXPECT_NE(arch.GlyphAt(0)->TurnAngle(), before);
    arch.SetCaret(2);
    ASSERT_TRUE(arch.DeleteAtCaret(1, nullptr));
    EXPECT_EQ(arch.GetGlyphCount(), 1);
    EXPECT_LT(std::fabs(arch.GlyphAt(0)->TurnAngle()), 10.0);
}

TEST_F(ArchedTextTest, OtherArchKindsStayStraight) {
    CQB_VemoObjectGroupTextArch arch(1.0, 7);
    type(arch, font_, U"ab");
    EXPECT_EQ(arch.GlyphAt(0)->TurnAngle(), 0);
    EXPECT_NEAR(arch.GlyphAt(1)->PlacedX(), arch.GlyphAt(0)->advance * kU, 1e-9);
}

// A guide of straight segments through the given points, internal units.
std::unique_ptr<CQB_VemoObjectPath> guide_through(std::initializer_list<CQB_Point<double>> pts) {
    auto guide = std::make_unique<CQB_VemoObjectPath>();
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (const auto& p : pts) {
        if (first) {
            sub_path->MoveTo(p.x, p.y);
            first = false;
        } else {
            sub_path->LineTo(p.x, p.y);
        }
    }
    guide->path_list.AddSubPath(std::move(sub_path));
    return guide;
}

class PathTextTest : public text_test::FontFixture {};

TEST_F(PathTextTest, FirstInkCentreSitsAtItsOffsetAlongTheGuide) {
    auto guide = guide_through({{0, 0}, {1000, 0}});
    {
        CQB_VemoObjectGroupTextPath text;
        text.SetGuide(guide.get());
        type(text, font_, U"AV");
        const CQB_VemoObjectGlyph& a = *text.GlyphAt(0);
        EXPECT_NEAR(ink_centre_x(a), ink_centre_offset(a), 0.5);
        EXPECT_NEAR(a.TurnAngle(), 0, 1e-9);
        // The baseline runs along the guide.
        EXPECT_NEAR(a.PlacedY() / kU + a.ascent, 0, 1e-9);
        // A start length moves the text along.
        ASSERT_TRUE(text.SetStartLength(100));
        EXPECT_NEAR(ink_centre_x(*text.GlyphAt(0)), 100 + ink_centre_offset(a), 0.5);
        EXPECT_FALSE(text.SetStartLength(-1));
        EXPECT_EQ(text.GetStartLength(), 100);
    }
    EXPECT_EQ(guide->owner_text, nullptr);
}

// Each glyph's ink centre stands on the guide at its place along it: the advances before it
// plus the middle of its own ink.
TEST_F(PathTextTest, InkCentresLieOnAStraightGuide) {
    auto guide = guide_through({{0, 0}, {1000, 0}});
    for (const std::u32string typed : {U"HIH", U"AVA"}) {
        CQB_VemoObjectGroupTextPath text;
        text.SetGuide(guide.get());
        type(text, font_, typed);
        double before = 0;
        for (int i = 0; i < text.GetGlyphCount(); ++i) {
            const CQB_VemoObjectGlyph& glyph = *text.GlyphAt(i);
            const double own = (glyph.load_box.x1 + glyph.load_box.x2) / 2;
            EXPECT_NEAR(ink_centre_x(glyph), before + own, 0.05) << i;
            before += glyph.advance * kU;
        }
    }
}

TEST_F(PathTextTest, TurnFollowsTheSegmentDirection) {
    struct Case {
        CQB_Point<double> from, to;
        double turn;
    };
    const double slope = std::atan(0.2) * 180 / kPi;
    const Case cases[] = {
        {{0, 0}, {500, 100}, slope}, {{500, 100}, {0, 0}, slope + 180},  // right to left adds 180
        {{500, 0}, {0, 0}, 180},     {{0, 0}, {0, 500}, 90},             // down the page
        {{0, 500}, {0, 0}, -90},
    };
    for (const Case& c : cases) {
        auto guide = guide_through({c.from, c.to});
        CQB_VemoObjectGroupTextPath text;
        text.SetGuide(guide.get());
        type(text, font_, U"n");
        EXPECT_NEAR(text.GlyphAt(0)->TurnAngle(), c.turn, 1e-9) << c.to.x << "," << c.to.y;
    }
}

TEST_F(PathTextTest, CoincidentPointsKeepThePreviousTurn) {
    // A guide whose second segment has no length: P and Q coincide there.
    auto guide = guide_through({{0, 0}, {0, 300}, {0, 300}});
    CQB_VemoObjectGroupTextPath text;
    text.SetGuide(guide.get());
    type(text, font_, U"nnnnnnnn");
    for (int i = 0; i < text.GetGlyphCount(); ++i) {
        EXPECT_FALSE(std::isnan(text.GlyphAt(i)->TurnAngle())) << i;
        EXPECT_NEAR(text.GlyphAt(i)->TurnAngle(), 90, 1e-9) << i;
    }
}

TEST_F(PathTextTest, GlyphsBeyondTheEndContinueStraight) {
    auto guide = guide_through({{0, 0}, {60, 0}});
    CQB_VemoObjectGroupTextPath text;
    text.SetGuide(guide.get());
    type(text, font_, U"nnnn");
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(ink_centre_x(*text.GlyphAt(i)) - ink_centre_x(*text.GlyphAt(i - 1)),
                    text.GlyphAt(i - 1)->advance * kU, 0.5)
            << i;
    }
}

TEST_F(PathTextTest, DeletingFromTheMiddleClosesTheGapAndNoGuideKeepsTheGlyphs) {
    auto guide = guide_through({{0, 0}, {1000, 0}});
    CQB_VemoObjectGroupTextPath text;
    text.SetGuide(guide.get());
    type(text, font_, U"abc");
    text.SetCaret(2);
    RecordingAction action;
    ASSERT_TRUE(text.DeleteAtCaret(1, &action));
    EXPECT_EQ(chars_of(text), U"ac");
    EXPECT_EQ(action.items.size(), 1u);
    EXPECT_NEAR(text.GlyphAt(1)->PlacedX(), text.GlyphAt(0)->advance * kU, 1e-6);

    // Without a guide the glyphs stay where they are.
    const double x = text.GlyphAt(1)->bounds.x1;
    text.SetGuide(nullptr);
    text.Relayout();
    ASSERT_EQ(text.GetGlyphCount(), 2);
    EXPECT_EQ(text.GlyphAt(1)->bounds.x1, x);
    EXPECT_FALSE(text.InsertGlyphAtCaret(make_glyph(font_, U'x'), nullptr));
    EXPECT_TRUE(text.SetStartLength(5));
    EXPECT_EQ(text.GetStartLength(), 0);
}

TEST_F(PathTextTest, PendingGlyphsJoinWhenTheGuideIsLinked) {
    auto guide = guide_through({{0, 0}, {1000, 0}});
    CQB_VemoObjectGroupTextPath text;
    text.pendingGlyphs.push_back(make_glyph(font_, U'a', 1.0, 2));
    text.pendingGlyphs.push_back(make_glyph(font_, U'b', 1.0, 2));
    text.SetGuide(guide.get());
    text.AdoptPendingGlyphs();
    EXPECT_TRUE(text.pendingGlyphs.empty());
    ASSERT_EQ(text.GetGlyphCount(), 2);
    EXPECT_NEAR(text.GetAdvanceBefore(1), text.GlyphAt(0)->advance * kU, 1e-12);
    EXPECT_NEAR(text.GlyphAt(1)->PlacedX(), text.GlyphAt(0)->advance * kU, 1e-6);
}

class VerticalTextTest : public text_test::FontFixture {};

TEST_F(VerticalTextTest, MixedSizesStayCentredOnTheColumn) {
    CQB_VemoObjectGroupTextVertical text;
    text.SetOrigin(2.0, 0);
    text.InsertGlyphAtCaret(make_glyph(font_, U'I', 1.0, 1), nullptr);
    text.InsertGlyphAtCaret(make_glyph(font_, U'W', 2.0, 1), nullptr);
    text.InsertGlyphAtCaret(make_glyph(font_, U'o', 0.5, 1), nullptr);
    ASSERT_EQ(text.GetGlyphCount(), 3);
    const double tops[] = {0, 1.0, 3.0};  // each glyph one tracking x size below the last
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ink_centre_x(*text.GlyphAt(i)), 2.0 * kU, 1e-6) << i;
        EXPECT_NEAR(text.GlyphAt(i)->PlacedY(), tops[i] * kU, 1e-9) << i;
    }
    // Enlarging one character moves every character below it by tracking x the difference.
    text.SetSelection(0, 1);
    ASSERT_TRUE(text.SetFontSize(1.5, 0, false));
    EXPECT_NEAR(text.GlyphAt(1)->PlacedY(), 1.5 * kU, 1e-9);
    EXPECT_NEAR(text.GlyphAt(2)->PlacedY(), 3.5 * kU, 1e-9);
    EXPECT_NEAR(ink_centre_x(*text.GlyphAt(0)), 2.0 * kU, 1e-6);
}

TEST_F(VerticalTextTest, BackSpaceAtTheTopAndTheCaretAtTheEnd) {
    CQB_VemoObjectGroupTextVertical text;
    type(text, font_, U"ab");
    text.SetCaret(0);
    ASSERT_TRUE(text.DeleteAtCaret(1, nullptr));
    EXPECT_EQ(text.GetGlyphCount(), 2);
    text.SetCaret(2);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    text.GetCaretLine(&x1, &y1, &x2, &y2);
    const auto& box = text.GlyphAt(1)->GetHighlightBox()->bounds;
    EXPECT_NEAR(y1, box.y2, 1e-9);  // under the last character
    EXPECT_EQ(y1, y2);
    EXPECT_NEAR(x2 - x1, kU, 1e-9);
    ASSERT_TRUE(text.DeleteAtCaret(1, nullptr));
    EXPECT_EQ(chars_of(text), U"a");
}

}  // namespace

namespace {

class GlyphPlacementTest : public text_test::FontFixture {};

TEST_F(GlyphPlacementTest, SizeWidthOffsetAndShadowScale) {
    auto glyph = make_glyph(font_, U'H');
    const double advance = glyph->advance;
    const double bearing = glyph->left_bearing;
    const double width = glyph->bounds.x2 - glyph->bounds.x1;
    ASSERT_TRUE(glyph->SetFontSize(2.0, false, 0));
    EXPECT_NEAR(glyph->advance, 2 * advance, 1e-12);
    EXPECT_NEAR(glyph->left_bearing, 2 * bearing, 1e-12);  // bearings follow the ink
    EXPECT_NEAR(glyph->bounds.x2 - glyph->bounds.x1, 2 * width, 1e-9);
    glyph->shadow_size = 0.1;
    EXPECT_NEAR(glyph->GetShadowDistance(), 0.1 * kU / 2, 1e-9);
    ASSERT_TRUE(glyph->SetFontWidth(0.5, true));
    EXPECT_NEAR(glyph->bounds.x2 - glyph->bounds.x1, width, 1e-9);
    EXPECT_NEAR(glyph->advance, 2 * advance, 1e-12);  // the width factor leaves the advance
    const double top = glyph->PlacedY();
    ASSERT_TRUE(glyph->SetVOffset(0.25));
    EXPECT_NEAR(glyph->PlacedY(), top - 0.25 * kU, 1e-9);
    // A point in the box's left half is before the glyph.
    glyph->TranslateBy(0, 0, 0);
    const auto& box = glyph->GetHighlightBox()->bounds;
    EXPECT_EQ(glyph->HitSide(box.x1 + 1, (box.y1 + box.y2) / 2), -1);
    EXPECT_EQ(glyph->HitSide(box.x2 - 1, (box.y1 + box.y2) / 2), 1);
    EXPECT_EQ(glyph->HitSide(box.x2 + 50, box.y1), 0);
}

TEST_F(GlyphPlacementTest, ReloadingAnotherFontKeepsTheSize) {
    CQB_VemoFont liberation;
    ASSERT_TRUE(liberation.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    auto glyph = make_glyph(font_, U'H', 2.0);
    const double baseline = glyph->PlacedY() / kU + glyph->ascent;
    ASSERT_TRUE(glyph->SetFont(liberation, nullptr));
    EXPECT_TRUE(glyph->font.Equals(liberation));
    EXPECT_EQ(glyph->font_size, 2.0);
    // Liberation Sans "H": advance 1479 of 2048 units.
    EXPECT_NEAR(glyph->advance, 2.0 * 1479 / 2048, 1e-9);
    // The baseline stays where it was.
    EXPECT_NEAR(glyph->PlacedY() / kU + glyph->ascent, baseline, 1e-9);
}

}  // namespace

namespace {

class GlyphTurnTest : public text_test::FontFixture {};

TEST_F(GlyphTurnTest, RotationTurnsAboutTheEmBoxCentreAndSkewFollowsUnlessSkewType) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"Hi");
    const double i_before = text.GlyphAt(1)->PlacedX();
    const auto before = text.GlyphAt(0)->bounds;
    text.SetSelection(0, 1);
    ASSERT_TRUE(text.SetRotation(90, false));
    const CQB_VemoObjectGlyph& h = *text.GlyphAt(0);
    EXPECT_EQ(h.font_rotate, 90);
    EXPECT_EQ(h.font_skew, 90);  // rotate type angle: the skew follows
    // A quarter turn about the centre swaps width and height and keeps the centre.
    EXPECT_NEAR(h.bounds.x2 - h.bounds.x1, before.y2 - before.y1, 1e-6);
    EXPECT_NEAR(h.bounds.y2 - h.bounds.y1, before.x2 - before.x1, 1e-6);
    EXPECT_NEAR(h.bounds.x1 + h.bounds.x2, before.x1 + before.x2, 1e-6);
    EXPECT_EQ(text.GlyphAt(1)->PlacedX(), i_before);  // rotation moves no later glyph

    ASSERT_TRUE(text.SetRotateType(kRotateSkew, false));
    ASSERT_TRUE(text.SetRotation(0, false));
    EXPECT_EQ(h.font_skew, 90);  // skew type: the skew stays
    ASSERT_TRUE(text.SetSkew(0, false));
    EXPECT_NEAR(h.bounds.x1, before.x1, 1e-6);
    EXPECT_NEAR(h.bounds.y2, before.y2, 1e-6);
}

TEST_F(GlyphTurnTest, AngleTurnsAboutTheBaselineOrigin) {
    auto glyph = make_glyph(font_, U'l', 1.0, CQB_VemoObjectGlyph::kLayoutArch);
    ASSERT_TRUE(glyph->SetAngle(180));
    EXPECT_EQ(glyph->TurnAngle(), 180);
    glyph->TranslateBy(0, 0, 0);
    // Half a turn about (em_xmin, ascent): the ink now hangs below the baseline, to the left.
    EXPECT_NEAR(glyph->bounds.y1, glyph->ascent * kU, 1e-6);
    EXPECT_NEAR(glyph->bounds.x2, glyph->em_xmin, 1e-6);
}

}  // namespace
