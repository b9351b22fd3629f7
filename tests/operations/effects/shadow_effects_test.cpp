// Cast shadow and drop shadow: the projection, the merged, smoothed and cut shadows, the drop
// shadow's gap and its cached offset outline.
#include "operations/effects/shadow_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/objects/containers.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "tests/operations/effects/effect_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using effect_test::bounds_of;
using effect_test::Point;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using tarnix::geometry::Box;

// Box (0, 0)..(1, 1) inch: xc = 48, Hb = 96, yb = 96; default light L = (240, 288, -192), V = 192.
Point cast(const CQB_VemoFxCastShadowSettings& settings, double x, double y, bool* ok = nullptr) {
    CQB_VemoTranslateCurve_CastShadow mapper;
    mapper.settings = &settings;
    mapper.boxX1 = 0;
    mapper.boxY1 = 0;
    mapper.boxX2 = 1;
    mapper.boxY2 = 1;
    mapper.ComputeCenter();
    Point p{0, 0};
    bool mapped = mapper.MapPoint(x, y, &p.x, &p.y);
    if (ok != nullptr) {
        *ok = mapped;
    } else {
        EXPECT_TRUE(mapped);
    }
    EXPECT_EQ(mapper.subdivideCurves, 0);
    return p;
}

// A selection of shapes kept alive with it.
struct Scene {
    std::unique_ptr<CQB_VemoObject> layer = new_layer();
    CQB_VemoSelectionList selection{nullptr};

    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object) {
        CQB_VemoObject* raw = object.get();
        layer->AdoptChild(std::move(object));
        raw->UpdateBoundsDeep(true);
        selection.objects.push_back(raw);
        return raw;
    }
};

bool is_grey(CQB_VemoObject* object, double level) {
    CQB_Color color;
    object->GetFillColor(&color);
    return std::fabs(color.red - level) < 1e-9 && std::fabs(color.green - level) < 1e-9 &&
           std::fabs(color.blue - level) < 1e-9;
}

TEST(CastShadow, Projection) {
    struct Case {
        double lightZ;
        Point in, out;
    };
    // Top centre (48, 0): Py = 96, t = 1.5, Sx = -48, Sz = 96, w = 288, X = -16, h = 32.
    // Mid-height (48, 48): t = 1.2, Sx = 9.6, Sz = 38.4, w = 230.4, X = 16, h = 16.
    // Light z 0: Sz = 0 and w = V, so h = 0: the shadow lies on the bottom line, never above it.
    const Case cases[] = {
        {2, {0, 96}, {0, 96}},      {2, {48, 96}, {48, 96}},   {-2, {96, 96}, {96, 96}},
        {0, {30, 96}, {30, 96}},    {2, {48, 0}, {-16, 64}},   {2, {48, 48}, {16, 80}},
        {-2, {48, 0}, {-16, 128}},  {-2, {48, 48}, {16, 112}}, {0, {48, 0}, {-48, 96}},
    };
    for (const Case& c : cases) {
        CQB_VemoFxCastShadowSettings settings;
        settings.lightZ = c.lightZ;
        Point p = cast(settings, c.in.x, c.in.y);
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.lightZ << " " << c.in.x << "," << c.in.y;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.lightZ << " " << c.in.x << "," << c.in.y;
    }
}

TEST(CastShadow, PointsAtOrAboveTheLightStayFinite) {
    CQB_VemoFxCastShadowSettings settings;
    // Ly = 288: y = -192 is at the light's height, y = -1000 far above it; both are held at
    // 0.99 × 288 = 285.12, so t = 100 and the point lands at (-142.08, 0.96).
    for (double y : {-192.0, -1000.0, -1e12}) {
        Point p = cast(settings, 48, y);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << y;
        EXPECT_NEAR(p.x, -142.08, 1e-6) << y;
        EXPECT_NEAR(p.y, 0.96, 1e-6) << y;
    }
    // A light at the ground (Ly = -96 + 96 = 0) throws no shadow: the point is not mapped.
    settings.lightY = -1;
    bool ok = true;
    cast(settings, 48, 0, &ok);
    EXPECT_FALSE(ok);
}

TEST(CastShadow, ComputeEndsForAnOutlineReachingAboveTheLight) {
    Scene scene;
    // 1 inch wide, 10 inches high: the top reaches far above the light (Ly = 192 + 960).
    scene.add(square_shape(0, -864, 96, 96));
    CQB_VemoFxCastShadow fx;
    fx.settings.lightY = -9;  // Ly = -864 + 960 = 96
    fx.settings.removeForeground = 0;
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    auto shadow = fx.BuildPreviewGroup(0);
    ASSERT_TRUE(shadow);
    for (const auto& sub : fx.sources[0].second->result->subPaths) {
        for (const auto& node : sub->nodes) {
            EXPECT_TRUE(std::isfinite(node->x) && std::isfinite(node->y));
        }
    }
}

TEST(CastShadow, SingleObjectIsSmoothedAndFilledGrey) {
    Scene scene;
    scene.add(square_shape(0, 0, 96, 96));
    CQB_VemoFxCastShadow fx;
    fx.settings.removeForeground = 0;
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    const size_t mappedNodes = CountPathListNodes(*fx.sources[0].second->result);
    auto shadow = fx.BuildPreviewGroup(0);
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(shadow->children.empty());
    EXPECT_TRUE(is_grey(shadow.get(), 0.5));
    // Corners (0, 0) -> (-64, 64), (96, 0) -> (32, 64); the bottom edge stays: a trapezoid of
    // area (96 + 96) / 2 × 32.
    Box b = bounds_of(shadow.get());
    EXPECT_NEAR(b.x1, -64, 0.5);
    EXPECT_NEAR(b.x2, 96, 0.5);
    EXPECT_NEAR(b.y1, 64, 0.5);
    EXPECT_NEAR(b.y2, 96, 0.5);
    EXPECT_NEAR(area_of(shadow.get()), 3072, 3072 * 0.01);
    // The split edges were smoothed back into few nodes.
    EXPECT_LT(CountPathListNodes(shadow->path_list), mappedNodes);
}

TEST(CastShadow, SeveralObjectsMergeIntoOneShadow) {
    Scene scene;
    scene.add(square_shape(0, 0, 96, 96));
    scene.add(square_shape(48, 0, 144, 96));
    CQB_VemoFxCastShadow fx;
    fx.settings.removeForeground = 0;
    fx.settings.color.SetRgb(0.25, 0.25, 0.25);
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    auto shadow = fx.BuildPreviewGroup(0);
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(shadow->children.empty());
    EXPECT_TRUE(is_grey(shadow.get(), 0.25));
    // Box (0, 0)..(1.5, 1): each trapezoid has area 96 × 32 and they overlap, so the union is
    // less than their sum yet more than one.
    double area = area_of(shadow.get());
    EXPECT_GT(area, 3072 * 1.1);
    EXPECT_LT(area, 2 * 3072 * 0.95);
}

TEST(CastShadow, RemoveForegroundCutsTheSilhouetteOut) {
    Scene scene;
    scene.add(square_shape(0, 0, 96, 96));
    CQB_VemoFxCastShadow fx;
    ASSERT_EQ(fx.settings.removeForeground, 1);
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    auto shadow = fx.BuildPreviewGroup(0);
    ASSERT_TRUE(shadow);
    // Only the triangle (-64, 64), (0, 64), (0, 96) lies outside the square.
    EXPECT_NEAR(result_children_area(shadow.get()), 1024, 1024 * 0.02);
    EXPECT_LE(bounds_of(shadow.get()).x2, 0.5);
}

TEST(CastShadow, PreviewKeepsTheGroupOfMappedShapes) {
    Scene scene;
    scene.add(square_shape(0, 0, 96, 96));
    scene.add(square_shape(48, 0, 144, 96));
    CQB_VemoFxCastShadow fx;
    fx.settings.preview = 1;
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    auto group = fx.BuildPreviewGroup(0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children.size(), 2u);
    for (const auto& child : group->children) {
        EXPECT_TRUE(is_grey(child.get(), 0.5));
        EXPECT_NEAR(area_of(child.get()), 3072, 3072 * 0.01);
    }
}

TEST(Shadows, NothingSelectedComputesNothing) {
    CQB_VemoSelectionList empty(nullptr);
    CQB_VemoFxCastShadow cast;
    EXPECT_FALSE(cast.SetSource(&empty, 0));
    EXPECT_FALSE(cast.Compute());
    CQB_VemoFxDropShadow drop;
    EXPECT_FALSE(drop.SetSource(&empty, 0));
    EXPECT_FALSE(drop.Compute());
    EXPECT_FALSE(drop.shadow);
    EXPECT_FALSE(drop.BuildPreviewGroup(0));
}

// Square (96, 96)..(192, 192): the selection's top-left is (1, 1) inch.
struct DropCase {
    const char* name;
    double inset;
    std::uint8_t removeForeground;
    std::uint8_t preview;
    double area;
    bool offsetOutline;
};

TEST(DropShadow, ShapeOfTheShadow) {
    // Moved copy (105.6, 105.6)..(201.6, 201.6), area 9216. Grown by 4.8 with miter joins the
    // silhouette is (91.2..196.8)², overlapping the copy by 91.2²; the silhouette itself overlaps
    // it by 86.4²; an inset of 200 inches is too large and the silhouette is cut out instead.
    const DropCase cases[] = {
        {"defaults", 0, 0, 0, 9216, false},
        {"inset 0.05", 0.05, 0, 0, 9216 - 91.2 * 91.2, true},
        {"inset 0.05 previewing", 0.05, 0, 1, 9216 - 91.2 * 91.2, true},
        {"remove foreground", 0, 1, 0, 9216 - 86.4 * 86.4, false},
        {"remove foreground previewing", 0, 1, 1, 9216, false},
        {"inset too large", 200, 0, 0, 9216 - 86.4 * 86.4, false},
        {"negative inset", -1, 0, 0, 9216, false},
    };
    for (const DropCase& c : cases) {
        Scene scene;
        scene.add(square_shape(96, 96, 192, 192));
        CQB_VemoFxDropShadow fx;
        fx.settings.inset = c.inset;
        fx.settings.removeForeground = c.removeForeground;
        fx.settings.preview = c.preview;
        ASSERT_TRUE(fx.SetSource(&scene.selection, 0)) << c.name;
        ASSERT_TRUE(fx.Compute()) << c.name;
        ASSERT_TRUE(fx.shadow) << c.name;
        EXPECT_NEAR(result_children_area(fx.shadow.get()), c.area, c.area * 0.01) << c.name;
        EXPECT_EQ(fx.offsetOutline != nullptr, c.offsetOutline) << c.name;
        Box b = bounds_of(fx.shadow.get());
        EXPECT_NEAR(b.x2, 201.6, 0.5) << c.name;
        EXPECT_NEAR(b.y2, 201.6, 0.5) << c.name;
    }
}

TEST(DropShadow, DefaultsMoveTheSilhouetteByATenth) {
    Scene scene;
    scene.add(square_shape(96, 96, 192, 192));
    CQB_VemoFxDropShadow fx;
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    Box b = bounds_of(fx.shadow.get());
    EXPECT_NEAR(b.x1, 105.6, 1e-6);
    EXPECT_NEAR(b.y1, 105.6, 1e-6);
    EXPECT_NEAR(b.x2, 201.6, 1e-6);
    EXPECT_FALSE(fx.offsetOutline);
    EXPECT_EQ(fx.offset_builds(), 0);
    EXPECT_TRUE(is_grey(fx.shadow.get(), 0.5));
    std::uint32_t fill = 0;
    fx.shadow->GetFillType(&fill);
    EXPECT_EQ(fill, static_cast<std::uint32_t>(kFillColor));
}

TEST(DropShadow, InsetGrowsTheSilhouetteWithMiterJoins) {
    Scene scene;
    scene.add(square_shape(96, 96, 192, 192));
    CQB_VemoFxDropShadow fx;
    fx.settings.inset = 0.05;
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    ASSERT_TRUE(fx.offsetOutline);
    Box b = bounds_of(fx.offsetOutline.get());
    EXPECT_NEAR(b.x1, 91.2, 0.05);
    EXPECT_NEAR(b.y2, 196.8, 0.05);
    // Square corners: the full grown square.
    EXPECT_NEAR(area_of(fx.offsetOutline.get()), 105.6 * 105.6, 105.6 * 105.6 * 0.002);
    EXPECT_EQ(fx.offsetOutline->order, CQB_VemoFxDropShadow::kFrontOrder);
}

TEST(DropShadow, OnlyTheColourChangedReusesTheOffsetOutline) {
    Scene scene;
    scene.add(square_shape(96, 96, 192, 192));
    CQB_VemoFxDropShadow fx;
    fx.settings.inset = 0.05;
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    fx.settings.color.SetRgb(1, 0, 0);
    ASSERT_TRUE(fx.Compute());
    EXPECT_EQ(fx.offset_builds(), 1);
    EXPECT_DOUBLE_EQ(fx.cachedInset, 0.05);
    EXPECT_NEAR(result_children_area(fx.shadow.get()), 9216 - 91.2 * 91.2, 9216 * 0.01);
    fx.settings.inset = 0.1;
    ASSERT_TRUE(fx.Compute());
    EXPECT_EQ(fx.offset_builds(), 2);
    // A new selection forgets the outline.
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    EXPECT_FALSE(fx.offsetOutline);
    EXPECT_DOUBLE_EQ(fx.cachedInset, -10);
}

TEST(DropShadow, PreviewGroupIsTheEffectsOwnShadowAndOkTakesIt) {
    std::unique_ptr<CQB_VemoObject> taken;
    CQB_VemoObject* own = nullptr;
    {
        Scene scene;
        scene.add(square_shape(96, 96, 192, 192));
        CQB_VemoFxDropShadow fx;
        ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
        ASSERT_TRUE(fx.Compute());
        own = fx.shadow.get();
        taken = fx.BuildPreviewGroup(0);
        EXPECT_EQ(taken.get(), own);
        EXPECT_FALSE(fx.shadow);
    }
    // The effect is gone; the shadow it handed over is still whole.
    EXPECT_NEAR(bounds_of(taken.get()).x1, 105.6, 1e-6);
}

TEST(DropShadow, SeveralObjectsShareOneSilhouette) {
    Scene scene;
    scene.add(square_shape(96, 96, 192, 192));
    scene.add(square_shape(144, 96, 240, 192));
    CQB_VemoFxDropShadow fx;
    ASSERT_TRUE(fx.SetSource(&scene.selection, 0));
    ASSERT_TRUE(fx.Compute());
    // The merged silhouette (96..240 by 96..192) moved by (9.6, 9.6).
    Box b = bounds_of(fx.shadow.get());
    EXPECT_NEAR(b.x1, 105.6, 0.05);
    EXPECT_NEAR(b.x2, 249.6, 0.05);
    EXPECT_NEAR(result_children_area(fx.shadow.get()), 144 * 96, 144 * 96 * 0.01);
}

}  // namespace
