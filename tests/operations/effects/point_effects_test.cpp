// The point-mapping effects: 3D rotate, perspective, title crawl and wave, with their singular cases.
#include "operations/effects/point_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "document/objects/containers.h"
#include "document/page/selection_list.h"
#include "geometry/path/sub_path.h"
#include "tests/operations/effects/effect_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using effect_test::Point;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

// Box (0, 0)..(2, 2) inches: centre (96, 96), W = H = 192.
void place(CQB_VemoTranslateCurve& mapper) {
    mapper.boxX1 = 0;
    mapper.boxY1 = 0;
    mapper.boxX2 = 2;
    mapper.boxY2 = 2;
    mapper.ComputeCenter();
}

Point point_effects_map(CQB_VemoTranslateCurve& mapper, double x, double y) {
    Point p{0, 0};
    EXPECT_TRUE(mapper.MapPoint(x, y, &p.x, &p.y));
    return p;
}

const Point kProbes[] = {{96, 96}, {0, 0}, {192, 10}, {-40.5, 300}, {1e4, -1e4}};

TEST(PointEffects, RotationWithoutAnglesOrPerspectiveIsTheIdentity) {
    CQB_VemoTranslateCurve_3dRotate rotate;
    CQB_VemoTranslateCurve_Perspective flat;
    place(rotate);
    place(flat);
    for (const Point& p : kProbes) {
        Point a = point_effects_map(rotate, p.x, p.y);
        Point b = point_effects_map(flat, p.x, p.y);
        EXPECT_NEAR(a.x, p.x, 1e-9);
        EXPECT_NEAR(a.y, p.y, 1e-9);
        EXPECT_NEAR(b.x, p.x, 1e-9);
        EXPECT_NEAR(b.y, p.y, 1e-9);
    }
}

TEST(PointEffects, PerspectiveAboveTheTopActsAsTheTop) {
    CQB_VemoTranslateCurve_3dRotate over, top;
    over.perspective = 150;
    top.perspective = 100;
    over.angleX = top.angleX = 30;
    place(over);
    place(top);
    Point a = point_effects_map(over, 20, 40);
    Point b = point_effects_map(top, 20, 40);
    EXPECT_EQ(over.perspective, 100);
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    // X angle 30 with perspective: Y = -56 cos 30, Z = -56 sin 30 = -28; D = 96.
    EXPECT_NEAR(b.y, 96 - 56 * std::cos(M_PI / 6) * 96 / (96 - 28), 1e-9);
}

TEST(PointEffects, AnglesAreKeptWithinOneTurn) {
    struct Case {
        double given, rotate, crawl;
    };
    const Case cases[] = {{725, 5, 5}, {360, 360, 0}, {-360, -360, 0}, {-725, -5, -5}, {10, 10, 10}};
    for (const Case& c : cases) {
        CQB_VemoFx3dRotateSettings settings;
        EXPECT_TRUE(settings.SetAngleY(c.given));
        EXPECT_TRUE(settings.SetAngleZ(c.given));
        EXPECT_DOUBLE_EQ(settings.angleY, c.rotate);
        EXPECT_DOUBLE_EQ(settings.angleZ, c.rotate);
        CQB_VemoFxTitleCrawl crawl;
        EXPECT_TRUE(crawl.SetAngle(c.given));
        EXPECT_DOUBLE_EQ(crawl.settings.angle, c.crawl);
    }
}

TEST(PointEffects, PerspectiveAtNinetyDegreesCollapsesOntoTheCentreLine) {
    CQB_VemoTranslateCurve_Perspective flat;
    flat.angleY = 90;
    place(flat);
    for (const Point& p : kProbes) {
        Point q = point_effects_map(flat, p.x, p.y);
        EXPECT_NEAR(q.x, 96, 1e-9);
        EXPECT_NEAR(q.y, p.y, 1e-9);
    }
}

TEST(PointEffects, TitleCrawlDefaults) {
    CQB_VemoFxTitleCrawl fx;
    EXPECT_DOUBLE_EQ(fx.settings.angle, -45);
    EXPECT_DOUBLE_EQ(fx.settings.height, 3.0);
    CQB_VemoTranslateCurve_StarWars& crawl = fx.mapper;
    place(crawl);
    struct Case {
        Point in, out;
    };
    // k = -288: one inch above the centre narrows by 288/384 and rises by 72.
    const Case cases[] = {{{10, 96}, {10, 96}},
                          {{96 + 40, 0}, {96 + 30, 96 - 72}},
                          {{96 - 96, 96 + 96}, {96 - 144, 96 + 144}}};
    for (const Case& c : cases) {
        Point q = point_effects_map(crawl, c.in.x, c.in.y);
        EXPECT_NEAR(q.x, c.out.x, 1e-9);
        EXPECT_NEAR(q.y, c.out.y, 1e-9);
    }
}

TEST(PointEffects, WaveFollowsTheAbsolutePosition) {
    CQB_VemoTranslateCurve_Wave wave;
    place(wave);
    wave.amplitude = 0;
    for (const Point& p : kProbes) {
        Point q = point_effects_map(wave, p.x, p.y);
        EXPECT_EQ(q.x, p.x);
        EXPECT_EQ(q.y, p.y);
    }
    wave.amplitude = 0.2;
    wave.cycles = 1;
    EXPECT_NEAR(point_effects_map(wave, 24, 5).y, 5 + 19.2, 1e-9);
    EXPECT_NEAR(point_effects_map(wave, 72, 5).y, 5 - 19.2, 1e-9);
    for (double x : {3.0, 50.0, -17.5}) {
        EXPECT_NEAR(point_effects_map(wave, x, 0).y, point_effects_map(wave, x + 96, 0).y, 1e-9);
    }
}

// Every coordinate the effect made is finite.
template <class Effect>
void expect_finite_results(Effect& fx, CQB_VemoObject* object) {
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {object};
    fx.SetSource(&selection, 1);
    EXPECT_TRUE(fx.Compute());
    ASSERT_EQ(fx.sources.size(), 1u);
    ASSERT_TRUE(fx.sources[0].second->result);
    size_t count = 0;
    for (const auto& sub : fx.sources[0].second->result->subPaths) {
        for (const auto& node : sub->nodes) {
            EXPECT_TRUE(std::isfinite(node->x) && std::isfinite(node->y));
            ++count;
        }
    }
    EXPECT_GT(count, 0u);
}

TEST(PointEffects, SingularRowsAndPointsBehindTheEyeStayFinite) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(0, -700, 100, 700));
    CQB_VemoObject* tall = layer->children[0].get();
    CQB_VemoFxTitleCrawl crawl;
    expect_finite_results(crawl, tall);
    CQB_VemoFx3dRotate rotate;
    rotate.settings.perspective = 100;
    rotate.settings.SetAngleY(90);
    expect_finite_results(rotate, tall);
    CQB_VemoFxWave wave;
    expect_finite_results(wave, tall);
    CQB_VemoFxPerspective flat;
    expect_finite_results(flat, tall);
}

// Rows at and past the singular row are magnified no more than the stated limit, so a tall
// design stays within that multiple of its own size.
TEST(PointEffects, TitleCrawlStaysWithinAMultipleOfTheInput) {
    const double heights[] = {1200, 300, 100};
    for (double height : heights) {
        SCOPED_TRACE(height);
        auto layer = new_layer();
        layer->AdoptChild(square_shape(0, 0, 200, height));
        CQB_VemoObject* tall = layer->children[0].get();
        CQB_VemoFxTitleCrawl crawl;
        CQB_VemoSelectionList selection(nullptr);
        selection.objects = {tall};
        crawl.SetSource(&selection, 1);
        ASSERT_TRUE(crawl.Compute());
        ASSERT_EQ(crawl.sources.size(), 1u);
        ASSERT_TRUE(crawl.sources[0].second->result);
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
        for (const auto& sub : crawl.sources[0].second->result->subPaths) {
            for (const auto& node : sub->nodes) {
                x1 = std::min(x1, node->x);
                x2 = std::max(x2, node->x);
                y1 = std::min(y1, node->y);
                y2 = std::max(y2, node->y);
            }
        }
        const double limit = CQB_VemoTranslateCurve_StarWars::kMaxMagnification;
        EXPECT_LE(x2 - x1, limit * 200 + 1e-6);
        EXPECT_LE(y2 - y1, limit * height + 1e-6);
        EXPECT_GT(x2 - x1, 0);
        EXPECT_GT(y2 - y1, 0);
    }
}

}  // namespace
