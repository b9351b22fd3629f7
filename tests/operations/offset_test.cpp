// Offsets of outlines by join kind, insets that erode shapes away, cached merges and previews.
#include "operations/offset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

constexpr double kInch = 96;

TEST(Offset, OneInchSquareByATenthInchPerJoin) {
    // Side s = 96 grown by d = 9.6: (s + 2d)^2 = 13271.04, less the cut corners: square joins cut
    // each corner at d from the vertex (4 d^2 (sqrt2 - 1)^2), round joins leave quarter circles
    // ((4 - pi) d^2), miters keep the sharp corners.
    const double d = 0.1 * kInch;
    const double full = (kInch + 2 * d) * (kInch + 2 * d);
    struct Case {
        int join;
        double area;
        size_t min_nodes;
    };
    const Case cases[] = {
        {0, full - 4 * d * d * (std::sqrt(2.0) - 1) * (std::sqrt(2.0) - 1), 9},
        {1, full - (4 - M_PI) * d * d, 20},
        {2, full, 5},
    };
    for (const Case& c : cases) {
        auto square = square_shape(0, 0, kInch, kInch);
        CQB_VemoObjectUtilsOffset offset;
        offset.AddObject(square.get(), 0);
        CQB_VemoOffsetSettings settings;
        settings.join = c.join;
        settings.distance = d;
        auto outline = offset.BuildOffsetOutlines(settings);
        ASSERT_TRUE(outline) << c.join;
        ASSERT_EQ(outline->path_list.subPaths.size(), 1u);
        EXPECT_NEAR(area_of(outline.get()), c.area, 0.5) << c.join;
        EXPECT_GE(outline->path_list.subPaths[0]->nodes.size(), c.min_nodes) << c.join;
        EXPECT_NEAR(outline->GetBounds().x1, -d, 0.01);
        EXPECT_NEAR(outline->GetBounds().x2, kInch + d, 0.01);
        CQB_Color fill;
        outline->GetFillColor(&fill);
        EXPECT_NEAR(fill.red, 136.0 / 255, 1e-9);
    }
}

TEST(Offset, InsetThatErodesAShapeGivesNothing) {
    auto thin = square_shape(0, 0, kInch, 0.1 * kInch);
    CQB_VemoObjectUtilsOffset offset;
    offset.AddObject(thin.get(), 0);
    CQB_VemoOffsetSettings settings;
    settings.distance = -0.1 * kInch;
    EXPECT_FALSE(offset.BuildOffsetOutlines(settings));
    EXPECT_EQ(offset.status, 0) << "nothing left is not a failure";
    EXPECT_FALSE(offset.BuildObjectOutline(thin.get(), settings));
}

TEST(Offset, ZeroDistanceGivesTheUnionAndMergesAreKept) {
    auto a = square_shape(0, 0, 10, 10);
    auto b = square_shape(5, 0, 15, 10);
    CQB_VemoObjectUtilsOffset offset;
    offset.AddObject(a.get(), 0);
    offset.AddObject(b.get(), 0);
    CQB_VemoOffsetSettings settings;
    settings.join = 2;
    auto union_outline = offset.BuildOffsetOutlines(settings);
    ASSERT_TRUE(union_outline);
    EXPECT_NEAR(area_of(union_outline.get()), 150, 1e-6);
    settings.distance = 1;
    auto grown = offset.BuildOffsetOutlines(settings);
    ASSERT_TRUE(grown);
    EXPECT_NEAR(area_of(grown.get()), 17 * 12, 1e-6);
    EXPECT_EQ(offset.merge_count(), 1);
}

TEST(Offset, ImagesTakeNoPartWithoutTracing) {
    auto image = square_shape(0, 0, 10, 10);
    image->kind = kKindImage;
    CQB_VemoObjectUtilsOffset offset;
    offset.AddObject(image.get(), 0);
    CQB_VemoOffsetSettings settings;
    settings.distance = 1;
    EXPECT_FALSE(offset.BuildOffsetOutlines(settings));
}

TEST(Offset, PreviewsAreAppliedToTheirObjects) {
    auto layer = new_layer();
    auto kept = square_shape(0, 0, 20, 20);
    auto eroded = square_shape(30, 0, 32, 20);
    CQB_VemoObject* kept_ptr = kept.get();
    layer->AdoptChild(std::move(kept));
    layer->AdoptChild(std::move(eroded));
    CQB_VemoObjectUtilsOffset offset;
    offset.AddObject(layer.get(), 0);
    CQB_VemoOffsetSettings settings;
    settings.join = 2;
    settings.distance = -2;
    EXPECT_TRUE(offset.BuildPreviews(settings));
    EXPECT_EQ(offset.previews.size(), 2u);
    offset.ApplyPreviews();
    ASSERT_EQ(layer->children.size(), 1u) << "the eroded square is deleted";
    EXPECT_EQ(layer->children[0].get(), kept_ptr);
    EXPECT_NEAR(area_of(kept_ptr), 16 * 16, 1e-6);
}

TEST(Offset, OffsetOfATextReplacesItByAGroupOfGlyphShapes) {
    auto layer = new_layer();
    auto text = new_group();
    text->kind = kKindText;
    text->name.Set(L"AB");
    for (double x : {0.0, 30.0}) {
        auto glyph = square_shape(x, 0, x + 20, 20);
        glyph->kind = kKindGlyph;
        text->AdoptChild(std::move(glyph));
    }
    layer->AdoptChild(std::move(text));
    CQB_VemoObjectUtilsOffset offset;
    offset.AddObject(layer.get(), 0);
    CQB_VemoOffsetSettings settings;
    settings.join = 2;
    settings.distance = 1;
    offset.BuildPreviews(settings);
    offset.ApplyPreviews();
    ASSERT_EQ(layer->children.size(), 1u);
    CQB_VemoObject* group = layer->children[0].get();
    EXPECT_EQ(group->kind, kKindGroup);
    EXPECT_EQ(name_of(*group), L"AB");
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_NEAR(area_of(group->children[1].get()), 22 * 22, 1e-6);
}

}  // namespace
