// Lattices and contour fills through the installed Clipper operations.
#include <gtest/gtest.h>

#include "document/derived/lattice.h"
#include "document/fills/line_fill.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "operation_fixtures.h"
#include "operations/derived_geometry_service.h"
#include "tests/document/text_support.h"

using namespace tarnix::operations::testing;

namespace {

class DerivedGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { tarnix::operations::install_derived_geometry(); }
};

TEST_F(DerivedGeometryTest, LatticeKeepsBarsOrCutsThemOut) {
    // A 2 x 2 inch square, unturned bars 0.1 wide every 0.4 inch in both directions.
    auto object = square_shape(0, 0, 192, 192);
    object->UpdateBounds();
    CQB_VemoLatticeSettings s;
    s.angle = 0;
    auto kept = ApplyToObject(s, object.get());
    ASSERT_TRUE(kept);
    s.inverse = 1;
    auto holes = ApplyToObject(s, object.get());
    ASSERT_TRUE(holes);
    const double whole = 192.0 * 192.0;
    const double bars = area_of(kept.get());
    EXPECT_GT(bars, 0);
    EXPECT_LT(bars, whole);
    EXPECT_NEAR(area_of(holes.get()) + bars, whole, 1.0) << "the inverse is the rest";
    EXPECT_GT(holes->path_list.subPaths.size(), 1u) << "the inverse has holes";
    EXPECT_EQ(holes->source_object, object.get());
}

TEST_F(DerivedGeometryTest, LatticeSetOnAnObjectIsWhatItCuts) {
    // A 2 x 2 inch square, unturned bars 0.1 wide every 0.4 inch: six bars each way, the grid
    // (2.1 inches) centred, so the outer bars keep 0.05 inch inside. Each direction covers
    // 0.5 x 2 square inches, 0.25 of it shared: 1.75 square inches, less the grid's corner
    // that neither last bar reaches (0.05 x 0.05 inside the square).
    auto object = square_shape(0, 0, 192, 192);
    object->UpdateBounds();
    CQB_VemoLatticeSettings s;
    s.angle = 0;
    for (int lines : {1, 2}) {
        s.lines = lines;
        object->SetLatticeSettings(&s);
        ASSERT_TRUE(object->lattice_object);
        EXPECT_NEAR(area_of(object->lattice_object.get()), 1.0 * 96 * 96, 2.0) << lines;
    }
    s.lines = 3;
    object->SetLatticeSettings(&s);
    ASSERT_TRUE(object->lattice_object);
    EXPECT_NEAR(area_of(object->lattice_object.get()), (1.75 - 0.05 * 0.05) * 96 * 96, 2.0);
    CQB_VemoObject* cut = tarnix::document::GetCutObject(*object, 0, nullptr, nullptr);
    ASSERT_EQ(cut, object.get());
    CQB_VemoPathListReference out;
    cut->CollectCutPaths(out);
    EXPECT_EQ(out.subPaths.size(), object->lattice_object->path_list.subPaths.size());
}

TEST_F(DerivedGeometryTest, LatticeWithoutLinesGivesNothing) {
    auto object = square_shape(0, 0, 96, 96);
    object->UpdateBounds();
    CQB_VemoLatticeSettings s;
    s.lines = 0;
    EXPECT_FALSE(ApplyToObject(s, object.get()));
}

TEST_F(DerivedGeometryTest, ContourFillShrinksUntilNothingIsLeft) {
    // A 1-inch square at spacing 0.1 inch (9.6 units): contours at 9.6, 19.2, 28.8, 38.4 units
    // in, then the 48-unit half-width is used up.
    auto object = square_shape(0, 0, 96, 96);
    object->UpdateBounds();
    CQB_VemoLineFillSettings s;
    s.kind = CQB_VemoLineFillSettings::kContour;
    s.spacing = 0.1;
    s.keep_outline = 0;
    auto fill = BuildLineFill(s, object.get(), nullptr);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->path_list.subPaths.size(), 4u);
}

TEST_F(DerivedGeometryTest, ThinContourFillGetsItsCentreLine) {
    // A 2 x 0.08 inch strip at spacing 0.05 inch: the first inset (4.8 units) leaves nothing,
    // half the height (3.84 units) is within half the spacing, so one contour 3.34 units in.
    auto object = square_shape(0, 0, 192, 7.68);
    object->UpdateBounds();
    CQB_VemoLineFillSettings s;
    s.kind = CQB_VemoLineFillSettings::kContour;
    s.spacing = 0.05;
    s.adjust = 1;
    s.keep_outline = 0;
    auto fill = BuildLineFill(s, object.get(), nullptr);
    ASSERT_TRUE(fill);
    ASSERT_EQ(fill->path_list.subPaths.size(), 1u);
    tarnix::geometry::Box box;
    fill->path_list.ComputeExactBounds(&box);
    EXPECT_NEAR(box.x1, 3.34, 0.05);
    EXPECT_NEAR(box.x2, 192 - 3.34, 0.05);
    EXPECT_NEAR(box.y1, 3.34, 0.05);
    EXPECT_NEAR(box.y2, 7.68 - 3.34, 0.05);
}

TEST_F(DerivedGeometryTest, ShadowOutlineLiesTheShadowSizeOut) {
    auto object = square_shape(0, 0, 96, 96);
    object->UpdateBounds();
    object->SetStyle(kStyleShadow, true);
    object->SetShadowSize(0.25);
    ASSERT_TRUE(object->style_outline);
    tarnix::geometry::Box box;
    object->style_outline->path_list.ComputeExactBounds(&box);
    // 0.25 inch is 24 units on every side.
    EXPECT_NEAR(box.x1, -24, 0.5);
    EXPECT_NEAR(box.y1, -24, 0.5);
    EXPECT_NEAR(box.x2, 120, 0.5);
    EXPECT_NEAR(box.y2, 120, 0.5);
    object->ApplyStyleToPaths();
    EXPECT_EQ(object->style, kStyleNormal);
    EXPECT_FALSE(object->style_outline);
    object->path_list.ComputeExactBounds(&box);
    EXPECT_NEAR(box.x1, -24, 0.5) << "the outline is now the object's own";
}

// A font change keeps the glyph's baseline, so its outline may move; apart from that move the
// outline and its shadow are node for node those of a fresh glyph of the new font.
TEST_F(DerivedGeometryTest, SetFontGivesTheShadowOfAFreshGlyph) {
    ClearFontFaces();
    CQB_VemoFont dejavu, liberation;
    ASSERT_TRUE(dejavu.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    ASSERT_TRUE(liberation.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    CQB_VemoObjectGlyph changed, fresh;
    CQB_VemoGlyphRequest request;
    request.character = U'O';
    request.font = &dejavu;
    ASSERT_TRUE(changed.LoadOutline(request));
    text_test::shadow_and_change_font(changed, liberation, fresh);
    text_test::expect_fresh_outline_moved(changed, fresh, 1e-6);
    ClearFontFaces();
}

}  // namespace
