// Glyph and text transforms: baking, committing, stretching, the saved state, gradients that
// follow a moved text, font collection and stacked lines of arched text.
#include <gtest/gtest.h>

#include <cmath>

#include "document/derived/rhinestone.h"
#include "document/fills/gradient.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/text/arched_text.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "tests/document/document_helpers.h"
#include "tests/document/text_support.h"

namespace {

using document_test::kU;

using text_test::make_glyph;
using text_test::type;
using Box = tarnix::geometry::Box;

CQB_Matrix3x3 translation(double dx, double dy) {
    return CQB_Matrix3x3{{1, 0, 0, 0, 1, 0, dx, dy, 1}};
}

bool is_identity(const CQB_Matrix3x3& m) {
    return m.m == CQB_Matrix3x3{}.m;
}

bool nodes_are_base(const CQB_VemoPathList& paths) {
    for (const auto& sub_path : paths.subPaths) {
        for (const auto& node : sub_path->nodes) {
            if (node->x0 != node->x || node->y0 != node->y) {
                return false;
            }
        }
    }
    return true;
}

void expect_box_near(const Box& a, const Box& b, double tolerance) {
    EXPECT_NEAR(a.x1, b.x1, tolerance);
    EXPECT_NEAR(a.y1, b.y1, tolerance);
    EXPECT_NEAR(a.x2, b.x2, tolerance);
    EXPECT_NEAR(a.y2, b.y2, tolerance);
}

class GlyphTransformTest : public text_test::FontFixture {};

TEST_F(GlyphTransformTest, ResetTransformsBakesWhatIsShown) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"OA");
    text.TranslateBy(1.0, 0.5, kTransformKeep);
    CQB_VemoObjectGlyph& glyph = *text.GlyphAt(1);
    glyph.SetRotate(30);
    text.TransformPaths(CQB_Matrix3x3{}, 0);
    const Box shown = glyph.bounds;
    const Box box_shown = glyph.GetHighlightBox()->bounds;
    const Box first = text.GlyphAt(0)->bounds;

    // The text's reset reaches every glyph while the text still has its matrix.
    text.ResetTransforms();
    EXPECT_TRUE(is_identity(text.transform));
    for (const CQB_VemoObject* object :
         {static_cast<const CQB_VemoObject*>(&glyph),
          static_cast<const CQB_VemoObject*>(glyph.GetHighlightBox())}) {
        EXPECT_TRUE(is_identity(object->transform));
        EXPECT_TRUE(is_identity(object->transform_b));
        EXPECT_TRUE(is_identity(object->transform_c));
        EXPECT_TRUE(is_identity(object->transform_d));
        EXPECT_TRUE(is_identity(object->transform_e));
        EXPECT_TRUE(nodes_are_base(object->path_list));
    }
    // Shown again through identities, nothing moves.
    text.TransformPaths(CQB_Matrix3x3{}, 0);
    expect_box_near(text.GlyphAt(0)->bounds, first, 1e-9);
    expect_box_near(glyph.bounds, shown, 1e-9);
    expect_box_near(glyph.GetHighlightBox()->bounds, box_shown, 1e-9);
}

TEST_F(GlyphTransformTest, CommitStretchAndApplyMatrix) {
    // DejaVu Sans "O": advance 1612 of 2048 units, at one inch.
    const double advance = 1612.0 / 2048 * kU;
    auto glyph = make_glyph(font_, U'O');
    glyph->SetRotationCenter(0.5, 0.5);
    glyph->StretchBy(2, 1, 0);
    const Box box = glyph->GetHighlightBox()->bounds;
    EXPECT_NEAR(box.x2 - box.x1, 2 * advance, 1e-9);
    EXPECT_NEAR(box.y2 - box.y1, kU, 1e-9);
    EXPECT_EQ(glyph->rotation_center.x, 0);
    EXPECT_EQ(glyph->rotation_center.y, 0);
    EXPECT_NEAR(glyph->transform.m[0], 2, 1e-12);
    EXPECT_NEAR(glyph->GetHighlightBox()->transform.m[0], 2, 1e-12);

    // ApplyMatrix only changes the placement matrix; the outline waits for the next step.
    const Box before = glyph->bounds;
    glyph->ApplyMatrix(translation(10, 0), 0);
    EXPECT_NEAR(glyph->transform.m[6], 10, 1e-12);
    expect_box_near(glyph->bounds, before, 0);

    glyph->CommitTransform(CQB_Matrix3x3{}, 2);
    EXPECT_TRUE(is_identity(glyph->transform));
    EXPECT_TRUE(is_identity(glyph->GetHighlightBox()->transform));
    EXPECT_TRUE(nodes_are_base(glyph->path_list));
}

TEST_F(GlyphTransformTest, RestoringTheSavedStateUndoesAPreview) {
    auto glyph = make_glyph(font_, U'O');
    const Box before = glyph->bounds;
    const Box box_before = glyph->GetHighlightBox()->bounds;
    glyph->SaveTransformState();
    glyph->StretchBy(3, 2, 0);
    glyph->TranslateBy(1, 1, kTransformKeep);
    EXPECT_GT(glyph->bounds.x2 - glyph->bounds.x1, 2 * (before.x2 - before.x1));
    glyph->RestoreTransformState();
    expect_box_near(glyph->bounds, before, 1e-9);
    expect_box_near(glyph->GetHighlightBox()->bounds, box_before, 1e-9);
}

TEST_F(GlyphTransformTest, GlyphsAddTheirFontsToTheDocumentFonts) {
    CQB_VemoFont liberation;
    ASSERT_TRUE(liberation.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    CQB_VemoObjectGroupText text;
    type(text, font_, U"ab");
    type(text, liberation, U"c");
    CQB_VemoFontCache lists;
    text.CollectFonts(&lists, false);
    EXPECT_TRUE(lists.documentFonts.empty());  // without the flag nothing is passed down
    text.CollectFonts(&lists, true);
    ASSERT_EQ(lists.documentFonts.size(), 2u);
    EXPECT_EQ(lists.fontUsage.CountOf(font_.faceName.c_str()), 2);
    EXPECT_EQ(lists.fontUsage.CountOf(liberation.faceName.c_str()), 1);
    text.GlyphAt(0)->CollectFonts(nullptr, true);  // no lists: nothing to do
}

TEST_F(GlyphTransformTest, RhinestonesComeFromTheTextAndFollowAMove) {
    CQB_VemoObjectGroupText text;
    type(text, font_, U"O");
    CQB_VemoObjectGlyph& glyph = *text.GlyphAt(0);
    glyph.UpdateRhinestoneObject(0);
    EXPECT_EQ(glyph.rhinestone_object, nullptr);  // neither the glyph nor its text has settings

    text.rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>();
    tarnix::document::UpdateRhinestoneObject(glyph, 0);
    ASSERT_NE(glyph.rhinestone_settings, nullptr);
    ASSERT_NE(glyph.rhinestone_object, nullptr);
    EXPECT_EQ(glyph.rhinestone_object->GetKind(), kKindRhinestone);
    EXPECT_GT(static_cast<CQB_VemoObjectRhinestone&>(*glyph.rhinestone_object).CountStones(), 0);

    // A move: the layout follows the glyph from its saved position without a new layout.
    glyph.SaveTransformState();
    const CQB_VemoObject* layout = glyph.rhinestone_object.get();
    glyph.TranslateBy(1.0, 0.5, kTransformKeep);
    glyph.UpdateRhinestoneObject(1);
    EXPECT_EQ(glyph.rhinestone_object.get(), layout);
    EXPECT_NEAR(layout->transform.m[6], kU, 1e-9);
    EXPECT_NEAR(layout->transform.m[7], kU / 2, 1e-9);

    // Otherwise laid out afresh from the glyph's outline.
    glyph.UpdateRhinestoneObject(0);
    ASSERT_NE(glyph.rhinestone_object, nullptr);
    EXPECT_TRUE(is_identity(glyph.rhinestone_object->transform));
}

class TextGradientTest : public text_test::FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        type(text_, font_, U"ab");
        CQB_VemoGradient gradient;
        text_.SetGradient(&gradient, nullptr);
        for (int i = 0; i < text_.GetGlyphCount(); ++i) {
            ASSERT_NE(text_.GlyphAt(i)->gradient, nullptr);
            text_.GlyphAt(i)->gradient->SetAxis(0, 0, 1, 0);
        }
    }
    const CQB_VemoGradient& gradient_of(int i) { return *text_.GlyphAt(i)->gradient; }

    CQB_VemoObjectGroupText text_;
};

TEST_F(TextGradientTest, AMovedTextCarriesItsGradientsOnce) {
    text_.TranslateBy(1.0, 0, kTransformKeep);
    EXPECT_NEAR(gradient_of(0).start.x, kU, 1e-9);
    text_.ApplyMatrix(translation(0, 48), 0);
    for (int i = 0; i < 2; ++i) {
        const CQB_VemoGradient& g = gradient_of(i);
        EXPECT_NEAR(g.start.x, kU, 1e-9) << i;
        EXPECT_NEAR(g.start.y, 48, 1e-9) << i;
        EXPECT_NEAR(g.end.x, 2 * kU, 1e-9) << i;
        EXPECT_NEAR(g.base_start.y, 48, 1e-9) << i;
        EXPECT_TRUE(is_identity(g.matrix)) << i;
    }
    EXPECT_NEAR(text_.transform.m[6], kU, 1e-9);
    EXPECT_NEAR(text_.transform.m[7], 48, 1e-9);
    // Typing shows the glyphs through the text's matrix again: the gradients stay put.
    type(text_, font_, U"c");
    EXPECT_NEAR(gradient_of(0).start_drawn.x, kU, 1e-9);
    EXPECT_NEAR(gradient_of(0).start_drawn.y, 48, 1e-9);
}

TEST_F(TextGradientTest, RestoringAfterAPreviewPutsGlyphsAndGradientsBack) {
    text_.TranslateBy(1.0, 0, kTransformKeep);
    const Box glyph_box = text_.GlyphAt(1)->bounds;
    const Box text_box = text_.bounds;
    text_.SaveTransformState();
    text_.TranslateBy(2.0, 1.0, 0);  // a preview: drawn points follow, the matrix stays
    EXPECT_NEAR(gradient_of(1).start_drawn.x, 3 * kU, 1e-9);
    EXPECT_NEAR(text_.GlyphAt(1)->bounds.x1, glyph_box.x1 + 2 * kU, 1e-9);
    text_.TranslateBy(0.5, 0, kTransformKeep);  // or a committed step
    text_.RestoreTransformState();
    EXPECT_NEAR(text_.transform.m[6], kU, 1e-9);
    expect_box_near(text_.GlyphAt(1)->bounds, glyph_box, 1e-9);
    expect_box_near(text_.bounds, text_box, 1e-9);
    for (int i = 0; i < 2; ++i) {
        const CQB_VemoGradient& g = gradient_of(i);
        EXPECT_NEAR(g.start_drawn.x, kU, 1e-9) << i;
        EXPECT_NEAR(g.start.x, kU, 1e-9) << i;
        EXPECT_NEAR(g.end_drawn.x, 2 * kU, 1e-9) << i;
        EXPECT_NEAR(g.start_drawn.y, 0, 1e-9) << i;
    }
}

class ArchedLinesTest : public text_test::FontFixture {
protected:
    // An arched text of one character per line, its line numbers as a file gives them.
    void fill(CQB_VemoObjectGroupTextArch& arch) {
        type(arch, font_, U"ABC");
        for (int i = 0; i < 3; ++i) {
            arch.GlyphAt(i)->line = i + 1;
        }
    }
};

TEST_F(ArchedLinesTest, UpperArcStacksEarlierLinesOutwards) {
    CQB_VemoObjectGroupTextArch arch(2.0, CQB_VemoObjectGroupTextArch::kUpperArc);
    fill(arch);
    const CQB_VemoObjectGlyph& a = *arch.GlyphAt(0);
    const double on_arc = -a.ascent * kU;  // every top before stacking
    const double turn = arch.GlyphAt(0)->TurnAngle();
    ASSERT_TRUE(arch.SetLineSpacing(0.25));
    // One line pitch per earlier line: descent, leading, spacing and the next ascent.
    const double pitch = (a.ascent + a.descent + a.leading + 0.25) * kU;
    EXPECT_NEAR(arch.GlyphAt(2)->PlacedY(), on_arc, 1e-9);
    EXPECT_NEAR(arch.GlyphAt(1)->PlacedY(), on_arc - pitch, 1e-9);
    EXPECT_NEAR(arch.GlyphAt(0)->PlacedY(), on_arc - 2 * pitch, 1e-9);
    EXPECT_EQ(arch.GlyphAt(0)->TurnAngle(), turn);  // the arc is not laid again
    // The first line stands further from the circle's centre (R below the line's baseline).
    const double r = 2.0 * kU;
    auto radius = [r](const CQB_VemoObjectGlyph& g) {
        const double x = (g.bounds.x1 + g.bounds.x2) / 2, y = (g.bounds.y1 + g.bounds.y2) / 2;
        return std::hypot(x, y - r);
    };
    EXPECT_NEAR(radius(*arch.GlyphAt(0)) - radius(*arch.GlyphAt(1)), pitch, 0.2 * pitch);
    // An edit lays the arc again on one line; the line numbers stay.
    arch.SetCaret(3);
    type(arch, font_, U"D");
    EXPECT_NEAR(arch.GlyphAt(0)->PlacedY(), on_arc, 1e-9);
    EXPECT_EQ(arch.GlyphAt(1)->line, 2);
}

TEST_F(ArchedLinesTest, LowerArcStacksLaterLinesOutwardsFromTheInkHeight) {
    CQB_VemoObjectGroupTextArch arch(2.0, CQB_VemoObjectGroupTextArch::kLowerArc);
    fill(arch);
    ASSERT_TRUE(arch.SetLineSpacing(0.25));
    const CQB_VemoObjectGlyph& a = *arch.GlyphAt(0);
    // Line 1's baseline stands one ink height of "A" below the arc's line.
    const double ink = (a.em_ymax - a.em_ymin) / a.em * a.font_size;
    const double pitch = (a.ascent + a.descent + a.leading + 0.25) * kU;
    EXPECT_NEAR(arch.GlyphAt(0)->PlacedY(), (ink - a.ascent) * kU, 1e-9);
    EXPECT_NEAR(arch.GlyphAt(1)->PlacedY(), (ink - a.ascent) * kU + pitch, 1e-9);
    EXPECT_NEAR(arch.GlyphAt(2)->PlacedY(), (ink - a.ascent) * kU + 2 * pitch, 1e-9);
}

TEST_F(ArchedLinesTest, OneLineOrAnotherStackModeStaysOnTheArc) {
    for (int mode : {0, 1}) {
        CQB_VemoObjectGroupTextArch arch(2.0, CQB_VemoObjectGroupTextArch::kLowerArc);
        type(arch, font_, U"AB");
        if (mode == 1) {
            arch.GlyphAt(1)->line = 2;
        }
        arch.archStackMode = mode;
        const double y = arch.GlyphAt(1)->PlacedY();
        arch.SetLineSpacing(0.5);
        EXPECT_EQ(arch.GlyphAt(1)->PlacedY(), y) << mode;
    }
}

}  // namespace
