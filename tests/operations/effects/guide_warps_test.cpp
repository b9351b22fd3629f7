// Arch, bridge warp, bulge and cone wrapper: mappings, guides, templates and the applied groups.
#include "operations/effects/guide_warps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "document/fills/line_style.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "geometry/path/sub_path.h"
#include "tests/operations/effects/effect_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using effect_test::bounds_of;
using effect_test::Point;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using tarnix::geometry::Box;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A rectangle (internal units) in a layer of a live page, selected as the effect's source.
struct GuideWarpsScene {
    CQB_VemoPage page{nullptr};
    CQB_VemoObject* layer = nullptr;
    CQB_VemoObject* shape = nullptr;
    CQB_VemoSelectionList selection{nullptr};

    GuideWarpsScene(double x1, double y1, double x2, double y2) {
        auto owned = new_layer();
        layer = owned.get();
        auto square = square_shape(x1, y1, x2, y2);
        shape = square.get();
        layer->AdoptChild(std::move(square));
        page.GetRoot()->AdoptChild(std::move(owned));
        layer->SetPage(&page);
        shape->SetPage(&page);
        shape->UpdateBoundsDeep(true);
        selection.objects = {shape};
    }
};

template <class Effect>
Point guide_warps_map(Effect& fx, double x, double y) {
    Point p{kNaN, kNaN};
    EXPECT_TRUE(fx.mapper.MapPoint(x, y, &p.x, &p.y));
    return p;
}

bool no_results(const CQB_VemoFx& fx) {
    for (const auto& entry : fx.sources) {
        if (entry.second->result) {
            return false;
        }
    }
    return true;
}

std::uint32_t fill_of(const CQB_VemoObject& object) {
    std::uint32_t fill = 99;
    object.GetFillType(&fill);
    return fill;
}

const CQB_VemoPathNode& first_node(const CQB_VemoPathList& list) {
    return *list.subPaths.front()->nodes.front();
}

const CQB_VemoPathNode& last_node(const CQB_VemoPathList& list) {
    return *list.subPaths.front()->nodes.back();
}

// ---- arch ----

// Design box (0, 0)..(2, 1) inches: the ellipse centre is its bottom centre (96, 96).
TEST(Arch, PointsFollowTheEllipseByArcLength) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxArch fx;
    fx.settings.diameterX = 2;  // a circle of radius 96
    fx.settings.diameterY = 2;
    fx.SetSource(&scene.selection, 1);
    ASSERT_TRUE(fx.Compute());
    const double q = fx.quarters[CQB_VemoFxArch::kUpperRight].length;
    const double back = fx.quarters[CQB_VemoFxArch::kUpperLeft].length;
    EXPECT_NEAR(q, M_PI / 2 * 96, 0.1);
    struct Case {
        const char* what;
        Point in, out;
        double tolerance;
    };
    const Case cases[] = {
        {"bottom centre to the top", {96, 96}, {96, 0}, 1e-9},
        {"centre column moves up by ry", {96, 50}, {96, -46}, 1e-9},
        {"a quarter right: the right end", {96 + q, 96}, {192, 96}, 1e-9},
        {"a quarter right, 10 above the bottom", {96 + q, 86}, {202, 96}, 1e-9},
        {"a quarter left: the left end", {96 - back, 96}, {0, 96}, 1e-6},
        {"a quarter left, 10 above the bottom", {96 - back, 86}, {-10, 96}, 1e-6},
        {"half round: the bottom", {96 + 2 * q, 86}, {96, 202}, 1e-6},
        {"a whole turn: the top again", {96 + fx.perimeter, 96}, {96, 0}, 1e-6},
    };
    for (const Case& c : cases) {
        Point p = guide_warps_map(fx, c.in.x, c.in.y);
        EXPECT_NEAR(p.x, c.out.x, c.tolerance) << c.what;
        EXPECT_NEAR(p.y, c.out.y, c.tolerance) << c.what;
    }
}

TEST(Arch, CentreColumnOfTheDefaultEllipse) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxArch fx;
    EXPECT_DOUBLE_EQ(fx.settings.diameterX, 3.0);
    EXPECT_DOUBLE_EQ(fx.settings.diameterY, 2.0);
    fx.SetSource(&scene.selection, 1);
    ASSERT_TRUE(fx.Compute());
    // (cx, y - ry) with ry = 96.
    for (double y : {96.0, 60.0, 0.0}) {
        Point p = guide_warps_map(fx, 96, y);
        EXPECT_DOUBLE_EQ(p.x, 96);
        EXPECT_DOUBLE_EQ(p.y, y - 96);
    }
}

TEST(Arch, DesignWiderThanTheEllipseWraps) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxArch fx;
    fx.SetSource(&scene.selection, 1);
    ASSERT_TRUE(fx.Compute());
    const double L = fx.perimeter;
    // An ellipse of 3 by 2 inches: between the circumferences of circles of 2 and 3 inches.
    EXPECT_GT(L, 2 * M_PI * 96);
    EXPECT_LT(L, 3 * M_PI * 96);
    struct Case {
        double along, up;
        int turns;
    };
    const Case cases[] = {{30, 0, 1},   {30, 12, 1},  {-30, 5, 1},   {200, 3, 1},
                          {-420, 0, 2}, {77, 20, 10}, {-77, 20, 10}, {500, 0, 1000}};
    for (const Case& c : cases) {
        Point first = guide_warps_map(fx, 96 + c.along, 96 - c.up);
        double further = c.along + (c.along < 0 ? -1 : 1) * c.turns * L;
        Point wrapped = guide_warps_map(fx, 96 + further, 96 - c.up);
        EXPECT_NEAR(wrapped.x, first.x, 1e-6) << c.along << " " << c.turns;
        EXPECT_NEAR(wrapped.y, first.y, 1e-6) << c.along << " " << c.turns;
    }
}

TEST(Arch, GuideRunsOnceRoundMovedByTheBoxCentre) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxArch fx;
    fx.SetSource(&scene.selection, 1);
    ASSERT_TRUE(fx.Compute());
    ASSERT_TRUE(fx.guide);
    ASSERT_EQ(fx.guide->subPaths.size(), 1u);
    const CQB_VemoSubPath& sub = *fx.guide->subPaths[0];
    EXPECT_EQ(sub.closed, 0);
    EXPECT_EQ(sub.nodes.size(), 13u);  // a move and four cubics
    // rx = 144, ry = 96 about the box centre (96, 48).
    struct Case {
        size_t node;
        Point at;
    };
    const Case cases[] = {
        {0, {-48, 48}}, {3, {96, -48}}, {6, {240, 48}}, {9, {96, 144}}, {12, {-48, 48}}};
    for (const Case& c : cases) {
        EXPECT_NEAR(sub.nodes[c.node]->x, c.at.x, 1e-9) << c.node;
        EXPECT_NEAR(sub.nodes[c.node]->y, c.at.y, 1e-9) << c.node;
    }
}

TEST(Arch, PreviewShowsTheGuideUnfilled) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxArch fx;
    fx.SetSource(&scene.selection, 1);
    ASSERT_TRUE(fx.Compute());
    auto preview = fx.BuildPreviewGroup(0);
    ASSERT_EQ(preview->children.size(), 2u);
    EXPECT_EQ(preview->children[1]->path_list.subPaths.size(), 1u);
    EXPECT_EQ(fill_of(*preview->children[0]), kFillNone);
    EXPECT_EQ(fill_of(*preview->children[1]), kFillNone);
    EXPECT_FALSE(fx.guide);
}

TEST(Arch, ApplyPlacesOneCentredGroupAndDeletesTheSources) {
    GuideWarpsScene scene(96, 96, 288, 192);
    CQB_VemoFxArch fx;
    fx.SetSource(&scene.selection, 1);
    ASSERT_TRUE(fx.Compute());
    EXPECT_TRUE(fx.Apply(nullptr));
    EXPECT_FALSE(fx.guide);
    // The emptied layer went; the group sits in the page's top level.
    CQB_VemoObjectRoot* root = scene.page.GetRoot();
    ASSERT_EQ(root->children.size(), 1u);
    CQB_VemoObject* group = root->children[0].get();
    EXPECT_EQ(group->GetKind(), static_cast<std::uint32_t>(kKindGroup));
    ASSERT_EQ(group->children.size(), 1u);
    Box b = bounds_of(group);
    // Reference box (1, 1)..(3, 2) inches: centre (2, 1.5).
    EXPECT_NEAR((b.x1 + b.x2) / 2, 192, 1e-6);
    EXPECT_NEAR((b.y1 + b.y2) / 2, 144, 1e-6);
    EXPECT_EQ(fx.createdObjects.back(), group);
}

TEST(Arch, ApplyWithoutAPageLeavesTheSources) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(0, 0, 96, 96));
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {layer->children[0].get()};
    CQB_VemoFxArch fx;
    fx.SetSource(&selection, 1);
    ASSERT_TRUE(fx.Compute());
    EXPECT_FALSE(fx.Apply(nullptr));
    EXPECT_EQ(layer->children.size(), 1u);
    EXPECT_TRUE(fx.createdObjects.empty());
}

TEST(GuideWarps, ApplyAfterARefusedComputeLeavesTheSources) {
    {
        GuideWarpsScene scene(0, 0, 192, 96);
        CQB_VemoFxArch fx;
        fx.SetSource(&scene.selection, 1);
        fx.settings.diameterX = 0;
        EXPECT_FALSE(fx.Compute());
        EXPECT_FALSE(fx.Apply(nullptr));
        ASSERT_EQ(scene.layer->children.size(), 1u);
        EXPECT_EQ(scene.layer->children[0].get(), scene.shape);
    }
    {
        GuideWarpsScene scene(0, 0, 192, 96);
        CQB_VemoFxWrapper fx;
        fx.SetSource(&scene.selection, 1);
        fx.settings.slantHeight = 0.2;
        EXPECT_FALSE(fx.Compute());
        EXPECT_FALSE(fx.Apply(nullptr));
        ASSERT_EQ(scene.layer->children.size(), 1u);
        EXPECT_TRUE(fx.createdObjects.empty());
    }
}

TEST(Arch, RefusesDiametersThatAreNotPositiveAndSaysNothing) {
    struct Case {
        double x, y;
    };
    const Case cases[] = {{0, 2}, {3, 0}, {-3, 2}, {3, -1}, {kNaN, 2}, {3, kInf}, {1e-320, 1e-320}};
    for (const Case& c : cases) {
        GuideWarpsScene scene(0, 0, 192, 96);
        CQB_VemoFxArch fx;
        fx.SetSource(&scene.selection, 1);
        fx.settings.diameterX = c.x;
        fx.settings.diameterY = c.y;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(fx.Compute()) << c.x << " " << c.y;
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_TRUE(no_results(fx));
        EXPECT_FALSE(fx.guide);
    }
}

// ---- bridge warp ----

// Design box (0, 0)..(2, 1) inches: x1 = 0, x2 = 192, y0 = 0, y1 = 96, centre (96, 48).
struct BridgeCase {
    const char* what;
    double topOffset, bottomOffset;
    int straight;
    Point in, out;
};

void run_bridge(const BridgeCase& c) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxBridgeWarp fx;
    fx.SetSource(&scene.selection, 1);
    fx.settings.scaleWidth = 2;
    fx.settings.scaleHeight = 1;
    fx.settings.topOffset = c.topOffset;
    fx.settings.bottomOffset = c.bottomOffset;
    fx.settings.straight = static_cast<std::uint8_t>(c.straight);
    ASSERT_TRUE(fx.Compute());
    Point p = guide_warps_map(fx, c.in.x, c.in.y);
    EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.what;
    EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.what;
}

TEST(BridgeWarp, FlatGuidesAtTheSelectionSizeChangeNothing) {
    const BridgeCase cases[] = {
        {"corner", 0, 0, 0, {0, 0}, {0, 0}},     {"corner", 0, 0, 0, {192, 96}, {192, 96}},
        {"inside", 0, 0, 0, {50, 20}, {50, 20}}, {"inside", 0, 0, 0, {100, 90}, {100, 90}},
        {"centre", 0, 0, 0, {96, 48}, {96, 48}}, {"V lines", 0, 0, 1, {30, 70}, {30, 70}},
    };
    for (const BridgeCase& c : cases) {
        run_bridge(c);
    }
}

TEST(BridgeWarp, StraightGivesVShapedEdgesThroughTheOffsetMiddles) {
    // Offsets 0.25 inch: top V (0, 0), (96, -24), (192, 0); bottom V (0, 96), (96, 72), (192, 96).
    const BridgeCase cases[] = {
        {"top middle", 0.25, 0.25, 1, {96, 0}, {96, -24}},
        {"top quarter", 0.25, 0.25, 1, {48, 0}, {48, -12}},
        {"top three quarters", 0.25, 0.25, 1, {144, 0}, {144, -12}},
        {"top corner", 0.25, 0.25, 1, {0, 0}, {0, 0}},
        {"bottom middle", 0.25, 0.25, 1, {96, 96}, {96, 72}},
        {"bottom quarter", 0.25, 0.25, 1, {48, 96}, {48, 84}},
        {"middle row between", 0.25, 0.25, 1, {48, 48}, {48, 36}},
        {"linear in between", 0.25, 0.25, 1, {48, 24}, {48, 12}},
        {"a lowered top middle", -0.25, 0, 1, {96, 0}, {96, 24}},
    };
    for (const BridgeCase& c : cases) {
        run_bridge(c);
    }
}

TEST(BridgeWarp, ArcsThroughTheCornersAndTheOffsetMiddle) {
    // Top offset 0.25 inch: the circle through (0, 0), (192, 0) and (96, -24) has centre
    // (96, 180) and radius 204.
    const double quarterY = 180 - std::sqrt(204.0 * 204 - 48.0 * 48);
    const BridgeCase cases[] = {
        {"top middle", 0.25, 0, 0, {96, 0}, {96, -24}},
        {"top corner", 0.25, 0, 0, {0, 0}, {0, 0}},
        {"top quarter", 0.25, 0, 0, {48, 0}, {48, quarterY}},
        {"flat bottom stays", 0.25, 0, 0, {48, 96}, {48, 96}},
        {"lowered: the lower crossing", -0.25, 0, 0, {48, 0}, {48, -quarterY}},
    };
    for (const BridgeCase& c : cases) {
        run_bridge(c);
    }
}

TEST(BridgeWarp, TopOffsetZeroIsTheFlatLineAtTheTop) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxBridgeWarp fx;
    fx.SetSource(&scene.selection, 1);
    fx.settings.topOffset = 0;
    fx.settings.scaleHeight = 1.5;  // e = 24: the guides sit 24 outside the box
    ASSERT_TRUE(fx.Compute());
    EXPECT_EQ(fx.topRadius, 0);
    EXPECT_DOUBLE_EQ(fx.topCenter.x, 96);
    EXPECT_DOUBLE_EQ(fx.topCenter.y, 0);
    EXPECT_DOUBLE_EQ(fx.topPolyline[0].x, -9999);
    EXPECT_DOUBLE_EQ(fx.topPolyline[1].x, 0);
    EXPECT_DOUBLE_EQ(fx.topPolyline[2].x, 9999);
    for (const CQB_Point<double>& p : fx.topPolyline) {
        EXPECT_DOUBLE_EQ(p.y, -24);
    }
    ASSERT_TRUE(fx.guide);
    ASSERT_EQ(fx.guide->subPaths.size(), 2u);  // the top line, the bottom circle
    const CQB_VemoSubPath& line = *fx.guide->subPaths[0];
    ASSERT_EQ(line.nodes.size(), 2u);
    EXPECT_DOUBLE_EQ(line.nodes[0]->x, -9999);
    EXPECT_DOUBLE_EQ(line.nodes[0]->y, -24);
    EXPECT_DOUBLE_EQ(line.nodes[1]->x, 9999);
    EXPECT_DOUBLE_EQ(line.nodes[1]->y, -24);
    EXPECT_GT(fx.bottomRadius, 0);
    // The design's top edge goes to the flat guide.
    Point p = guide_warps_map(fx, 40, 0);
    EXPECT_NEAR(p.y, -24, 1e-9);
}

TEST(BridgeWarp, WidthScaleStretchesAboutTheCentre) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxBridgeWarp fx;
    fx.SetSource(&scene.selection, 1);
    fx.settings.scaleWidth = 3;
    fx.settings.scaleHeight = 1;
    fx.settings.bottomOffset = 0;
    ASSERT_TRUE(fx.Compute());
    EXPECT_DOUBLE_EQ(fx.widthRatio, 1.5);
    EXPECT_NEAR(guide_warps_map(fx, 0, 10).x, -48, 1e-9);
    EXPECT_NEAR(guide_warps_map(fx, 192, 10).x, 240, 1e-9);
    EXPECT_NEAR(guide_warps_map(fx, 96, 10).x, 96, 1e-9);
}

TEST(BridgeWarp, SyncedOffsetsShareOneCentre) {
    struct Case {
        double top, bottom;
        int straight;
        bool fromTop;
        double expected;  // the offset written, or NaN to check the shared centre only
    };
    const Case cases[] = {
        {0.25, 0, 0, true, (96 - (180 - std::sqrt(96.0 * 96 + 84.0 * 84))) / 96},
        {-0.25, 0, 0, true, kNaN},
        {0, 0.3, 0, false, kNaN},
        {0, -0.3, 0, false, kNaN},
        {0.4, 0.1, 1, true, 0.4},
        {0.1, -0.2, 1, false, -0.2},
        {0, 0.5, 0, true, 0},  // a flat top gives a flat bottom
    };
    for (const Case& c : cases) {
        GuideWarpsScene scene(0, 0, 192, 96);
        CQB_VemoFxBridgeWarp fx;
        fx.SetSource(&scene.selection, 1);
        fx.settings.scaleWidth = 2;
        fx.settings.scaleHeight = 1;
        fx.settings.topOffset = c.top;
        fx.settings.bottomOffset = c.bottom;
        fx.settings.straight = static_cast<std::uint8_t>(c.straight);
        if (c.fromTop) {
            fx.ComputeCurve();
        } else {
            fx.ComputeTopFromBottom();
        }
        double written = c.fromTop ? fx.settings.bottomOffset : fx.settings.topOffset;
        if (!std::isnan(c.expected)) {
            EXPECT_NEAR(written, c.expected, 1e-12) << c.top << " " << c.bottom;
        }
        if (c.straight == 0 && written != 0) {
            ASSERT_TRUE(fx.Compute());
            EXPECT_NEAR(fx.topCenter.x, fx.bottomCenter.x, 1e-9) << c.top << " " << c.bottom;
            EXPECT_NEAR(fx.topCenter.y, fx.bottomCenter.y, 1e-9) << c.top << " " << c.bottom;
        }
    }
}

TEST(BridgeWarp, PreviewGuideIsUnfilledAndDashed) {
    CQB_VemoLineStyleSet* styles = GetFreeLineStyleSet();
    bool ours = false;
    if (styles == nullptr) {
        styles = AddLineStyleSet();
        ASSERT_NE(styles, nullptr);
        ASSERT_TRUE(LoadBuiltIns(*styles));
        ours = true;
    }
    ASSERT_GT(styles->styles.size(), 1u);
    {
        GuideWarpsScene scene(0, 0, 192, 96);
        CQB_VemoFxBridgeWarp fx;
        fx.SetSource(&scene.selection, 1);
        ASSERT_TRUE(fx.Compute());
        auto preview = fx.BuildPreviewGroup(0);
        ASSERT_EQ(preview->children.size(), 2u);
        const CQB_VemoObject& guide = *preview->children[1];
        EXPECT_EQ(guide.path_list.subPaths.size(), 2u);
        EXPECT_EQ(fill_of(guide), kFillNone);
        EXPECT_EQ(guide.GetDashStyle(), styles->styles[1].get());
        EXPECT_EQ(preview->children[0]->GetDashStyle(), nullptr);
    }
    if (ours) {
        ClearLineStyleSets();
    }
}

bool all_finite(const CQB_VemoFx& fx) {
    for (const auto& entry : fx.sources) {
        if (!entry.second->result) {
            return false;
        }
        for (const auto& sub : entry.second->result->subPaths) {
            for (const auto& node : sub->nodes) {
                if (!std::isfinite(node->x) || !std::isfinite(node->y)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// A selection without width or height: no division by its size.
TEST(BridgeWarp, SelectionsWithoutWidthOrHeightStayFinite) {
    struct Case {
        double x1, y1, x2, y2;
        double topOffset;
    };
    const Case cases[] = {{50, 0, 50, 96, 0.25}, {0, 40, 192, 40, 0.25}, {0, 40, 192, 40, 0}};
    for (const Case& c : cases) {
        auto layer = new_layer();
        layer->AdoptChild(line_shape(c.x1, c.y1, c.x2, c.y2));
        CQB_VemoSelectionList selection(nullptr);
        selection.objects = {layer->children[0].get()};
        CQB_VemoFxBridgeWarp fx;
        fx.SetSource(&selection, 1);
        fx.settings.topOffset = c.topOffset;
        ASSERT_TRUE(fx.Compute());
        EXPECT_TRUE(all_finite(fx)) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        CQB_VemoFxBulge bulge;
        bulge.SetSource(&selection, 1);
        bulge.settings.topOffset = c.topOffset;
        bulge.settings.leftOffset = c.topOffset;
        ASSERT_TRUE(bulge.Compute());
        EXPECT_TRUE(all_finite(bulge)) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// ---- bulge ----

// Design box (0, 0)..(2, 2) inches: centre (96, 96), half sizes 96.
struct BulgeCase {
    const char* what;
    double top, bottom, left, right;
    Point in, out;
};

TEST(Bulge, GuidesMoveTheEdges) {
    const BulgeCase cases[] = {
        {"unchanged corner", 0, 0, 0, 0, {0, 0}, {0, 0}},
        {"unchanged corner", 0, 0, 0, 0, {192, 192}, {192, 192}},
        {"unchanged inside", 0, 0, 0, 0, {40, 150}, {40, 150}},
        {"unchanged edge", 0, 0, 0, 0, {96, 0}, {96, 0}},
        {"unchanged edge", 0, 0, 0, 0, {0, 30}, {0, 30}},
        {"top middle up by 48", 0.5, 0, 0, 0, {96, 0}, {96, -48}},
        {"top corner stays", 0.5, 0, 0, 0, {0, 0}, {0, 0}},
        {"top corner stays", 0.5, 0, 0, 0, {192, 0}, {192, 0}},
        {"halfway up the centre column", 0.5, 0, 0, 0, {96, 48}, {96, 24}},
        {"bottom untouched", 0.5, 0, 0, 0, {96, 192}, {96, 192}},
        {"bottom middle down", 0, 0.25, 0, 0, {96, 192}, {96, 216}},
        {"left middle out", 0, 0, 0.5, 0, {0, 96}, {-48, 96}},
        {"right middle in", 0, 0, 0, -0.25, {192, 96}, {168, 96}},
        {"the centre stays", 0.5, 0.5, 0.5, 0.5, {96, 96}, {96, 96}},
    };
    for (const BulgeCase& c : cases) {
        GuideWarpsScene scene(0, 0, 192, 192);
        CQB_VemoFxBulge fx;
        fx.SetSource(&scene.selection, 1);
        fx.settings.topOffset = c.top;
        fx.settings.bottomOffset = c.bottom;
        fx.settings.leftOffset = c.left;
        fx.settings.rightOffset = c.right;
        ASSERT_TRUE(fx.Compute());
        Point p = guide_warps_map(fx, c.in.x, c.in.y);
        EXPECT_NEAR(p.x, c.out.x, 1e-6) << c.what;
        EXPECT_NEAR(p.y, c.out.y, 1e-6) << c.what;
    }
}

TEST(Bulge, GuidesAndPreview) {
    GuideWarpsScene scene(0, 0, 192, 192);
    CQB_VemoFxBulge fx;
    fx.SetSource(&scene.selection, 1);
    fx.settings.topOffset = 0.5;
    fx.settings.topCurve = 25;
    ASSERT_TRUE(fx.Compute());
    // ct = 25% of 192; the controls 4/3 × 48 above the edge.
    EXPECT_DOUBLE_EQ(fx.topGuide.p1.x, 48);
    EXPECT_DOUBLE_EQ(fx.topGuide.p1.y, -64);
    EXPECT_DOUBLE_EQ(fx.topGuide.p2.x, 144);
    EXPECT_DOUBLE_EQ(fx.topExtreme, -48);
    EXPECT_NEAR(fx.topGuide.PointAt(0.5).y, -48, 1e-4);
    auto preview = fx.BuildPreviewGroup(0);
    ASSERT_EQ(preview->children.size(), 2u);
    const CQB_VemoObject& guide = *preview->children[1];
    ASSERT_EQ(guide.path_list.subPaths.size(), 4u);
    for (const auto& sub : guide.path_list.subPaths) {
        EXPECT_EQ(sub->closed, 0);
    }
    EXPECT_EQ(fill_of(guide), kFillNone);
}

// ---- cone wrapper ----

TEST(ConeWrapper, ConeGeometry) {
    const double h = std::sqrt(4.921875);
    struct Case {
        double top, bottom, slant;
        bool ok;
        double height = 0, apex = 0, angle = 0, outer = 0, inner = 0;
    };
    const Case cases[] = {
        {2.25, 1.5, 2.25, true, h, 2 * h, 60, 6.75, 4.5},
        {1.5, 2.25, 2.25, true, h, 2 * h, 60, 6.75, 4.5},  // swapped: the same cone
        {2, 2, 3, true, 3, 0, 0, 2 * M_PI, 2 * M_PI},      // a cylinder
        {3, 1, 1, true, 0, 0, 360, 1.5, 0.5},              // flat: a ring
        {2.25, 1.5, 0.2, false},                           // slant shorter than R - r
        {2.25, 1.5, 0, false},
        {2.25, 1.5, -1, false},
        {0, 1.5, 2.25, false},
        {2.25, -1.5, 2.25, false},
        {kNaN, 1.5, 2.25, false},
        {2.25, 1.5, kInf, false},
        {1e308, 1e300, 1e308, false},
    };
    for (const Case& c : cases) {
        CQB_VemoFxWrapperSettings s;
        s.topDiameter = c.top;
        s.bottomDiameter = c.bottom;
        s.slantHeight = c.slant;
        EXPECT_EQ(s.ComputeConeGeometry(), c.ok) << c.top << " " << c.bottom << " " << c.slant;
        if (!c.ok) {
            EXPECT_EQ(s.outerRadius, 0);  // left as it was
            continue;
        }
        EXPECT_NEAR(s.verticalHeight, c.height, 1e-9);
        EXPECT_NEAR(s.apexDistance, c.apex, 1e-9);
        EXPECT_NEAR(s.sectorAngle, c.angle, 1e-9);
        EXPECT_NEAR(s.outerRadius, c.outer, 1e-9);
        EXPECT_NEAR(s.innerRadius, c.inner, 1e-9);
    }
    EXPECT_NEAR(h, 2.2185, 1e-4);
    EXPECT_NEAR(2 * h, 4.4371, 1e-4);
}

TEST(ConeWrapper, SectorTemplateAndMapping) {
    struct Case {
        double top, bottom;
        double ySign;  // the sector opens upwards (-1) or downwards (+1)
    };
    for (const Case& c : {Case{2.25, 1.5, -1}, Case{1.5, 2.25, 1}}) {
        GuideWarpsScene scene(0, 0, 192, 96);
        CQB_VemoFxWrapper fx;
        fx.SetSource(&scene.selection, 1);
        fx.settings.topDiameter = c.top;
        fx.settings.bottomDiameter = c.bottom;
        ASSERT_TRUE(fx.Compute());
        ASSERT_TRUE(fx.templateOutline);
        ASSERT_EQ(fx.templateOutline->subPaths.size(), 1u);
        const CQB_VemoSubPath& sub = *fx.templateOutline->subPaths[0];
        EXPECT_EQ(sub.closed, 0);
        // Ro = 648, Ri = 432; the ends of the 60° sector at ±30° from the axis.
        EXPECT_NEAR(first_node(*fx.templateOutline).x, 0, 1e-9);
        EXPECT_NEAR(first_node(*fx.templateOutline).y, 648 * c.ySign, 1e-9);
        EXPECT_NEAR(last_node(*fx.templateOutline).x, 0, 1e-9);
        EXPECT_NEAR(last_node(*fx.templateOutline).y, 648 * c.ySign, 1e-9);
        Box b;
        fx.templateOutline->ComputeExactBounds(&b);
        EXPECT_NEAR(b.x1, -324, 0.5);
        EXPECT_NEAR(b.x2, 324, 0.5);
        double nearY = 432 * std::cos(M_PI / 6) * c.ySign, farY = 648 * c.ySign;
        EXPECT_NEAR(b.y1, std::min(nearY, farY), 0.5);
        EXPECT_NEAR(b.y2, std::max(nearY, farY), 0.5);
        // The design's centre lands on the middle of the band: 96 × (2.25 / 2 + 4.5) = 540.
        Point centre = guide_warps_map(fx, 96, 48);
        EXPECT_NEAR(centre.x, 0, 1e-9);
        EXPECT_NEAR(centre.y, 540 * c.ySign, 1e-9);
        // Arc length is kept on the middle circle.
        Point right = guide_warps_map(fx, 96 + 540 * M_PI / 12, 48);
        EXPECT_NEAR(std::hypot(right.x, right.y), 540, 1e-9);
        EXPECT_NEAR(std::fabs(right.x), 540 * std::sin(M_PI / 12), 1e-9);
    }
}

TEST(ConeWrapper, EqualDiametersUseTheRectangleAndTheStraightMapping) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxWrapper fx;
    fx.SetSource(&scene.selection, 1);
    fx.settings.topDiameter = 2;
    fx.settings.bottomDiameter = 2;
    fx.settings.slantHeight = 3;
    fx.settings.offsetX = 0.5;
    fx.settings.scaleY = 2;
    ASSERT_TRUE(fx.Compute());
    ASSERT_TRUE(fx.templateOutline);
    Box b;
    fx.templateOutline->ComputeExactBounds(&b);
    const double w = 2 * M_PI * 96, l = 96 * 3;
    EXPECT_NEAR(b.x1, -w / 2, 1e-9);
    EXPECT_NEAR(b.x2, w / 2, 1e-9);
    EXPECT_NEAR(b.y1, -l / 2, 1e-9);
    EXPECT_NEAR(b.y2, l / 2, 1e-9);
    EXPECT_EQ(fx.templateOutline->subPaths[0]->closed, 1);
    Point p = guide_warps_map(fx, 106, 53);
    EXPECT_NEAR(p.x, 10 + 48, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
}

TEST(ConeWrapper, PreviewPutsTheTemplateCentreOnTheBox) {
    GuideWarpsScene scene(96, 96, 288, 192);
    CQB_VemoFxWrapper fx;
    fx.SetSource(&scene.selection, 1);
    ASSERT_TRUE(fx.Compute());
    Box t;
    fx.templateOutline->ComputeExactBounds(&t);
    auto preview = fx.BuildPreviewGroup(0);
    EXPECT_FALSE(fx.templateOutline);
    ASSERT_EQ(preview->children.size(), 2u);
    EXPECT_EQ(fill_of(*preview->children[1]), kFillNone);
    Box b = bounds_of(preview->children[1].get());
    EXPECT_NEAR((b.x1 + b.x2) / 2, 192, 1e-6);
    EXPECT_NEAR((b.y1 + b.y2) / 2, 144, 1e-6);
}

TEST(ConeWrapper, ApplyWithAndWithoutTheTemplate) {
    for (std::uint8_t add : {0, 1}) {
        GuideWarpsScene scene(96, 96, 288, 192);
        CQB_VemoFxWrapper fx;
        fx.SetSource(&scene.selection, 1);
        fx.settings.addTemplate = add;
        ASSERT_TRUE(fx.Compute());
        EXPECT_TRUE(fx.Apply(nullptr));
        EXPECT_FALSE(fx.templateOutline);
        CQB_VemoObjectRoot* root = scene.page.GetRoot();
        ASSERT_EQ(root->children.size(), 1u);
        CQB_VemoObject* group = root->children[0].get();
        EXPECT_EQ(name_of(*group), L"<wrapper>");
        ASSERT_EQ(group->children.size(), add == 1 ? 2u : 1u);
        if (add == 1) {
            EXPECT_EQ(fill_of(*group->children[1]), kFillNone);
        }
        Box b = bounds_of(group);
        EXPECT_NEAR((b.x1 + b.x2) / 2, 192, 1e-6);
        EXPECT_NEAR((b.y1 + b.y2) / 2, 144, 1e-6);
    }
}

TEST(ConeWrapper, RefusedConeMakesNothing) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxWrapper fx;
    fx.SetSource(&scene.selection, 1);
    ASSERT_TRUE(fx.Compute());
    EXPECT_FALSE(no_results(fx));
    fx.settings.slantHeight = 0.2;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fx.Compute());
    EXPECT_TRUE(::testing::internal::GetCapturedStdout().empty());
    EXPECT_TRUE(no_results(fx));
    EXPECT_FALSE(fx.templateOutline);
    for (double v : {fx.settings.verticalHeight, fx.settings.apexDistance, fx.settings.sectorAngle,
                     fx.settings.outerRadius, fx.settings.innerRadius}) {
        EXPECT_TRUE(std::isfinite(v));
    }
    auto preview = fx.BuildPreviewGroup(0);
    ASSERT_EQ(preview->children.size(), 1u);
    EXPECT_TRUE(preview->children[0]->path_list.subPaths.empty());
}

TEST(GuideWarps, MappingWritesNothingToStandardOutput) {
    GuideWarpsScene scene(0, 0, 192, 96);
    CQB_VemoFxArch arch;
    CQB_VemoFxBridgeWarp bridge;
    CQB_VemoFxBulge bulge;
    CQB_VemoFxWrapper wrapper;
    bulge.settings.topOffset = 0.2;
    ::testing::internal::CaptureStdout();
    for (CQB_VemoFx* fx : std::initializer_list<CQB_VemoFx*>{&arch, &bridge, &bulge, &wrapper}) {
        fx->SetSource(&scene.selection, 1);
        EXPECT_TRUE(fx->Compute());
        EXPECT_FALSE(no_results(*fx));
    }
    EXPECT_TRUE(::testing::internal::GetCapturedStdout().empty());
}

}  // namespace
