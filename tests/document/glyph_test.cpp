// Glyph objects: kind, highlight box, size modes, justification and distribution offsets,
// tracking, the arc turn, copying and single-line fill.
#include <gtest/gtest.h>

#include <cmath>

#include "document/derived/derived_geometry.h"
#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "geometry/path/path_list.h"
#include "tests/document/text_support.h"

namespace {

using Box = tarnix::geometry::Box;

Box exact(const CQB_VemoPathList& paths) {
    Box box;
    paths.ComputeExactBounds(&box);
    return box;
}

// DejaVu Sans "O": box (115, -29) to (1497, 1520) of 2048 units, advance 1612.
class GlyphTest : public testing::Test {
protected:
    void SetUp() override {
        ClearFontFaces();
        ASSERT_TRUE(
            font_.CreateFromFile(CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
        CQB_VemoGlyphRequest request;
        request.character = U'O';
        request.font = &font_;
        ASSERT_TRUE(glyph_.LoadOutline(request));
    }
    void TearDown() override { ClearFontFaces(); }

    // The fixture's glyph and `fresh`, a Liberation Sans "O", shadowed; the glyph then changed to
    // Liberation Sans.
    void change_to_liberation(CQB_VemoObjectGlyph& fresh) {
        ASSERT_TRUE(liberation_.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
        text_test::shadow_and_change_font(glyph_, liberation_, fresh);
    }

    CQB_VemoFont font_;
    CQB_VemoFont liberation_;
    CQB_VemoObjectGlyph glyph_;
};

TEST_F(GlyphTest, GlyphIsKindFiveWithABoxOverItsAdvanceAndLine) {
    EXPECT_EQ(glyph_.GetKind(), kKindGlyph);
    EXPECT_EQ(glyph_.glyph_size_factor, 1.0);
    EXPECT_NEAR(glyph_.glyph_factors[0], 1612.0 / 2048, 1e-12);
    ASSERT_NE(glyph_.GetHighlightBox(), nullptr);
    EXPECT_EQ(glyph_.GetHighlightBox()->GetKind(), kKindHiliteBox);
    const Box box = exact(glyph_.GetHighlightBox()->path_list);
    EXPECT_NEAR(box.x2 - box.x1, 1612 * 96.0 / 2048, 1e-9);
    EXPECT_NEAR(box.y2 - box.y1, 96.0, 1e-9);  // ascent + descent: the whole line height
}

TEST_F(GlyphTest, ProportionalSizeModeScalesToTheEmAndBack) {
    const Box loaded = exact(glyph_.path_list);
    const double s = 2048.0 / 1549;  // em / load height
    glyph_.fixsm = CQB_VemoObjectGlyph::kSizeProportional;
    glyph_.ApplySizeMode(true);
    Box fitted = exact(glyph_.path_list);
    EXPECT_NEAR(fitted.x1, loaded.x1, 1e-6);  // left and bottom edges stay
    EXPECT_NEAR(fitted.y2, loaded.y2, 1e-6);
    EXPECT_NEAR(fitted.y2 - fitted.y1, 96.0, 1e-6);
    EXPECT_NEAR(fitted.x2 - fitted.x1, 1382 * 96.0 / 1549, 1e-6);
    EXPECT_NEAR(glyph_.advance, 1612.0 / 1549, 1e-9);
    EXPECT_NEAR(glyph_.fixsx, s, 1e-12);

    glyph_.fixsm = CQB_VemoObjectGlyph::kSizeNone;
    glyph_.ApplySizeMode(true);
    const Box back = exact(glyph_.path_list);
    EXPECT_NEAR(back.x1, loaded.x1, 1e-6);
    EXPECT_NEAR(back.y1, loaded.y1, 1e-6);
    EXPECT_NEAR(back.x2, loaded.x2, 1e-6);
    EXPECT_NEAR(back.y2, loaded.y2, 1e-6);
    EXPECT_NEAR(glyph_.advance, 1612.0 / 2048, 1e-12);
    EXPECT_EQ(glyph_.fixsx, 1.0);
}

TEST_F(GlyphTest, StretchSizeModeScalesOnlyTheHeight) {
    const Box loaded = exact(glyph_.path_list);
    glyph_.fixsm = CQB_VemoObjectGlyph::kSizeStretch;
    glyph_.ApplySizeMode(true);
    const Box fitted = exact(glyph_.path_list);
    EXPECT_NEAR(fitted.x2 - fitted.x1, loaded.x2 - loaded.x1, 1e-6);
    EXPECT_NEAR(fitted.y2 - fitted.y1, 96.0, 1e-6);
    EXPECT_NEAR(glyph_.advance, 1612.0 / 2048, 1e-12);
}

TEST_F(GlyphTest, OffsetsMoveTheOutlineOnceHoweverOftenTheyAreSet) {
    const Box loaded = exact(glyph_.path_list);
    struct Step {
        bool justification;
        double x;
        double expected_shift;  // internal units from the loaded position
    };
    const Step steps[] = {
        {true, 1.0, 96.0},   {true, 1.0, 96.0},    // the same offset again moves nothing
        {false, 0.5, 144.0}, {false, 0.5, 144.0},  // distribution adds to justification
        {true, 0.25, 24.0},                        // new justification drops distribution
    };
    for (const Step& step : steps) {
        if (step.justification) {
            glyph_.SetJustOffset(step.x, 0);
        } else {
            glyph_.SetDistributionOffset(step.x, 0);
        }
        EXPECT_NEAR(exact(glyph_.path_list).x1 - loaded.x1, step.expected_shift, 1e-9);
        EXPECT_NEAR(exact(glyph_.GetHighlightBox()->path_list).x1, step.expected_shift, 1e-9);
    }
}

TEST_F(GlyphTest, TrackingScalesTheAdvance) {
    EXPECT_TRUE(glyph_.SetTracking(1.5));
    EXPECT_NEAR(glyph_.advance, 1.5 * 1612 / 2048, 1e-12);
    EXPECT_TRUE(glyph_.SetTracking(1.0));
    EXPECT_NEAR(glyph_.advance, 1612.0 / 2048, 1e-12);
}

TEST_F(GlyphTest, ArcTurnRotatesAboutTheEmBoxCentre) {
    glyph_.RotateGlyph(90, 90);
    const double cx = (glyph_.em_xmin + glyph_.em_xmax) / 2;
    const double cy = (glyph_.em_ymin + glyph_.em_ymax) / 2;
    const auto& m = glyph_.transform_d.m;
    // alpha = beta = -90 degrees: the rows (0, 1, 0) and (-1, 0, 0) send the offset (1, 0) from
    // the centre to (0, 1); the centre stays.
    auto map = [&](double x, double y) {
        return std::make_pair(m[0] * x + m[3] * y + m[6], m[1] * x + m[4] * y + m[7]);
    };
    auto centre = map(cx, cy);
    EXPECT_NEAR(centre.first, cx, 1e-9);
    EXPECT_NEAR(centre.second, cy, 1e-9);
    auto right = map(cx + 1, cy);
    EXPECT_NEAR(right.first, cx, 1e-9);
    EXPECT_NEAR(right.second, cy + 1, 1e-9);
    EXPECT_EQ(glyph_.GetHighlightBox()->transform_d.m, m);
}

TEST_F(GlyphTest, DuplicateKeepsTheCharacterMetricsAndOutline) {
    auto copy = glyph_.Duplicate(kCopyGeometry, 0);
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(copy.get());
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->glyph_id, U'O');
    EXPECT_EQ(glyph->advance, glyph_.advance);
    EXPECT_EQ(glyph->ascent, glyph_.ascent);
    EXPECT_TRUE(glyph->OutlineEquals(&glyph_));
    EXPECT_EQ(glyph->path_list.subPaths.size(), 2u);
    EXPECT_TRUE(glyph->font.Equals(glyph_.font));
    EXPECT_STREQ(glyph->library.c_str(), L"DejaVu Sans Book");
    EXPECT_NE(glyph->GetHighlightBox(), glyph_.GetHighlightBox());
    auto fresh = glyph_.NewInstance();
    EXPECT_EQ(fresh->GetKind(), kKindGlyph);
    EXPECT_TRUE(fresh->path_list.subPaths.empty());
}

TEST_F(GlyphTest, SingleLineGlyphIsNeverFilled) {
    glyph_.SetFillType(kFillColor);
    EXPECT_EQ(glyph_.fill_type, kFillColor);
    glyph_.single_line = 1;
    glyph_.SetFillType(kFillColor);
    EXPECT_EQ(glyph_.fill_type, kFillNone);
}

// A request's character attributes all reach the glyph, its fields and its outline.
TEST_F(GlyphTest, LoadOutlineAppliesEveryAttributeOfTheRequest) {
    const Box plain = glyph_.bounds;
    CQB_VemoObjectGlyph glyph;
    CQB_VemoGlyphRequest request;
    request.character = U'O';
    request.font = &font_;
    request.widthFactor = 1.5;
    request.baselineOffset = 0.1;
    request.tracking = 1.0;
    ASSERT_TRUE(glyph.LoadOutline(request));
    EXPECT_EQ(glyph.font_width, 1.5);
    EXPECT_EQ(glyph.font_voffset, 0.1);
    const Box wide = glyph.bounds;
    EXPECT_NEAR(wide.x2 - wide.x1, 1.5 * (plain.x2 - plain.x1), 1e-6);
    EXPECT_NEAR(wide.y1, plain.y1 - 9.6, 1e-6);  // 0.1 in raised

    CQB_VemoObjectGlyph turned;
    request.widthFactor = 1.0;
    request.baselineOffset = 0;
    request.rotateType = kRotateSkew;
    request.rotation = 10;
    request.skew = 20;
    ASSERT_TRUE(turned.LoadOutline(request));
    EXPECT_EQ(turned.font_rotate, 10);
    EXPECT_EQ(turned.font_skew, 20);
    const Box slanted = turned.bounds;
    // The same as a glyph loaded plain and then given the rotation and the skew.
    CQB_VemoObjectGlyph set_after;
    request.rotation = request.skew = 0;
    ASSERT_TRUE(set_after.LoadOutline(request));
    set_after.SetRotate(10);
    set_after.SetSkew(20);
    set_after.TranslateBy(0, 0, 0);
    EXPECT_NEAR(slanted.x1, set_after.bounds.x1, 1e-9);
    EXPECT_NEAR(slanted.y1, set_after.bounds.y1, 1e-9);
    EXPECT_NEAR(slanted.x2, set_after.bounds.x2, 1e-9);
    EXPECT_NEAR(slanted.y2, set_after.bounds.y2, 1e-9);
    EXPECT_GT(std::fabs(slanted.x1 - plain.x1), 0.2);
}

// Stand-in offset: the style outline is a copy of its object's outline as shown, made its base
// as the polygon operations make theirs.
class CopyingOffset : public tarnix::document::DerivedGeometry {
public:
    std::unique_ptr<CQB_VemoObject> BooleanTwo(CQB_VemoObject&, CQB_VemoObject&, int) override {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObject> Offset(CQB_VemoObject& source, double, int, double) override {
        std::unique_ptr<CQB_VemoObject> copy = source.Duplicate(kCopyGeometry, 0);
        copy->path_list.RefreshNodes();
        return copy;
    }
};

// A font change rebuilds the style outline round the new outline.
TEST_F(GlyphTest, SetFontRebuildsTheStyleOutline) {
    CopyingOffset geometry;
    tarnix::document::set_derived_geometry(&geometry);
    CQB_VemoObjectGlyph expected;
    change_to_liberation(expected);
    Box got, want;
    glyph_.style_outline->path_list.ComputeExactBounds(&got);
    expected.style_outline->path_list.ComputeExactBounds(&want);
    EXPECT_NEAR(got.x2 - got.x1, want.x2 - want.x1, 0.01);
    EXPECT_NEAR(got.y2 - got.y1, want.y2 - want.y1, 0.01);
    tarnix::document::set_derived_geometry(nullptr);
}

// A font change keeps the baseline, so the outline may move down or up; apart from that move the
// shown outline and its style outline are node for node a fresh glyph's of the new font.
TEST_F(GlyphTest, SetFontGivesTheOutlineOfAFreshGlyph) {
    CopyingOffset geometry;
    tarnix::document::set_derived_geometry(&geometry);
    CQB_VemoObjectGlyph expected;
    change_to_liberation(expected);
    text_test::expect_fresh_outline_moved(glyph_, expected, 1e-9);
    EXPECT_NEAR(glyph_.advance, expected.advance, 1e-12);
    tarnix::document::set_derived_geometry(nullptr);
}

}  // namespace
