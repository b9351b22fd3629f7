// Glyph objects: kind, highlight box, size modes, justification and distribution offsets,
// tracking, the arc turn, copying and single-line fill.
#include <gtest/gtest.h>

#include <cmath>

#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "geometry/path/path_list.h"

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

    CQB_VemoFont font_;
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

}  // namespace
