// The symmetrical mirror: kept halves and their mirror images joined, on either axis, with the
// centre line, in groups and texts, and the objects it leaves alone or removes.
#include "operations/symmetrical_mirror.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "document/objects/object.h"
#include "geometry/kit/display_units.h"
#include "geometry/path/sub_path.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using Mirror = CQB_VemoObjectUtilsSymmetricalMirror;
using Pt = CQB_Point<double>;

// Display units equal internal units here, so axes read as drawn.
class SymmetricalMirror : public ::testing::Test {
protected:
    void SetUp() override {
        saved_scale_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(1.0);
        root_ = new_layer();
    }
    void TearDown() override { tarnix::geometry::set_display_unit_scale(saved_scale_); }

    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object, const wchar_t* name) {
        object->name.Set(name);
        CQB_VemoObject* raw = object.get();
        root_->AdoptChild(std::move(object));
        return raw;
    }
    int mirror(CQB_VemoObject* source, Pt a, Pt b, int mode, bool center_line = false) {
        Mirror op;
        op.AddObject(source, 0);
        Mirror::Settings settings;
        settings.mode = mode;
        settings.centerLine = center_line;
        return op.Build(a, b, settings);
    }
    CQB_VemoObject* top(size_t i) { return root_->children.at(i).get(); }

    std::unique_ptr<CQB_VemoObject> root_;
    double saved_scale_ = 96.0;
};

std::unique_ptr<CQB_VemoObject> symmetrical_mirror_polygon_shape(const std::vector<Pt>& points) {
    auto shape = new_shape();
    CQB_VemoSubPath* sub = shape->path_list.MoveTo(points[0].x, points[0].y, 0);
    for (size_t i = 1; i < points.size(); ++i) {
        sub->LineTo(points[i].x, points[i].y);
    }
    sub->Close();
    shape->path_list.FinishOpenSubPath(0);
    shape->UpdateBoundsFromPaths();
    return shape;
}

// Crosses both x = 10 and y = 10.
const std::vector<Pt> kQuad{{0, 0}, {30, 5}, {25, 20}, {5, 25}};

double distance_to_segment(const Pt& p, const Pt& a, const Pt& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distance_to_outline(const CQB_VemoObject& shape, const Pt& p) {
    double best = std::numeric_limits<double>::max();
    for (const auto& sub : shape.path_list.subPaths) {
        const auto& n = sub->nodes;
        for (size_t i = 0; i + 1 < n.size(); ++i) {
            best = std::min(best, distance_to_segment(p, {n[i]->x, n[i]->y},
                                                      {n[i + 1]->x, n[i + 1]->y}));
        }
        if (sub->closed && n.size() > 1) {
            best = std::min(best, distance_to_segment(p, {n.back()->x, n.back()->y},
                                                      {n.front()->x, n.front()->y}));
        }
    }
    return best;
}

tarnix::geometry::Box nodes_box(const CQB_VemoObject& shape) {
    tarnix::geometry::Box box;
    bool first = true;
    for (const auto& sub : shape.path_list.subPaths) {
        for (const auto& node : sub->nodes) {
            if (first) {
                box.set_point(node->x, node->y);
                first = false;
            } else {
                box.widen(node->x, node->y);
            }
        }
    }
    return box;
}

struct AxisCase {
    const char* label;
    int mode;
    Pt a, b;
    double x1, y1, x2, y2;  // bounds of the result
};

class MirrorAxis : public SymmetricalMirror, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(MirrorAxis, KeepsOneSideAndItsMirrorAsOneSymmetricOutline) {
    const AxisCase& c = GetParam();
    CQB_VemoObject* shape = add(symmetrical_mirror_polygon_shape(kQuad), L"Quad");
    EXPECT_EQ(mirror(shape, c.a, c.b, c.mode), 1);
    ASSERT_EQ(root_->children.size(), 1u);
    const CQB_VemoObject& result = *top(0);
    EXPECT_EQ(name_of(result), L"Quad");
    ASSERT_EQ(result.path_list.subPaths.size(), 1u);
    EXPECT_TRUE(result.path_list.subPaths[0]->closed);
    const tarnix::geometry::Box box = nodes_box(result);
    EXPECT_NEAR(box.x1, c.x1, 1e-9);
    EXPECT_NEAR(box.y1, c.y1, 1e-9);
    EXPECT_NEAR(box.x2, c.x2, 1e-9);
    EXPECT_NEAR(box.y2, c.y2, 1e-9);
    const bool vertical = c.mode < 2;
    for (const auto& node : result.path_list.subPaths[0]->nodes) {
        const Pt m = vertical ? Pt{2 * 10 - node->x, node->y} : Pt{node->x, 2 * 10 - node->y};
        EXPECT_LT(distance_to_outline(result, m), 0.01) << node->x << "," << node->y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MirrorAxis,
    ::testing::Values(
        // The quad reaches x 0..30 and y 0..25; the axes are x = 10 and y = 10.
        AxisCase{"LeftToRight", 0, {10, -50}, {10, 50}, 0, 0, 20, 25},
        AxisCase{"RightToLeft", 1, {10, -50}, {10, 50}, -10, 5.0 / 3, 30, 23.75},
        AxisCase{"AxisGivenUpward", 0, {10, 50}, {10, -50}, 0, 0, 20, 25},
        AxisCase{"ShortAxisReachesAcross", 0, {10, 8}, {10, 9}, 0, 0, 20, 25},
        AxisCase{"TopToBottom", 2, {-50, 10}, {50, 10}, 0, 0, 30, 20},
        AxisCase{"BottomToTop", 3, {-50, 10}, {50, 10}, 2, -5, 85.0 / 3, 25}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return info.param.label; });

struct OutlineCase {
    const char* label;
    std::vector<Pt> points;  // empty: the open line (0, 5)-(20, 5)
    int closed, open;
    double x1, x2;
};

class MirrorOutlines : public SymmetricalMirror,
                       public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(MirrorOutlines, PiecesAndTheirMirrorsJoinAtTheAxis) {
    const OutlineCase& c = GetParam();
    CQB_VemoObject* shape =
        add(c.points.empty() ? line_shape(0, 5, 20, 5) : symmetrical_mirror_polygon_shape(c.points),
            L"S");
    EXPECT_EQ(mirror(shape, {10, 0}, {10, 10}, 0), 1);
    ASSERT_EQ(root_->children.size(), 1u);
    const CQB_VemoObject& result = *top(0);
    EXPECT_EQ(closed_count(result), c.closed);
    EXPECT_EQ(open_count(result), c.open);
    const tarnix::geometry::Box box = nodes_box(result);
    EXPECT_NEAR(box.x1, c.x1, 1e-9);
    EXPECT_NEAR(box.x2, c.x2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MirrorOutlines,
    ::testing::Values(
        // A U open to the right crosses the axis four times: an outer ring and a hole.
        OutlineCase{"CrossingFourTimes",
                    {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 15}, {20, 15}, {20, 20}, {0, 20}},
                    2, 0, 0, 20},
        OutlineCase{"OpenLineStaysOpen", {}, 0, 1, 0, 20},
        // Wholly on the kept side: the shape and its mirror, apart.
        OutlineCase{"OnOneSide", {{0, 0}, {4, 0}, {4, 4}}, 2, 0, 0, 20}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return info.param.label; });

TEST_F(SymmetricalMirror, CircleCentredOnTheAxisStaysOneClosedCircle) {
    for (int mode : {0, 1, 2, 3}) {
        root_ = new_layer();
        CQB_VemoObject* circle = add(circle_shape(10, 10, 8), L"C");
        const double before = area_of(circle);
        EXPECT_EQ(mirror(circle, {10, 10}, mode < 2 ? Pt{10, 20} : Pt{20, 10}, mode), 1);
        ASSERT_EQ(root_->children.size(), 1u);
        CQB_VemoObject* result = top(0);
        EXPECT_EQ(result->path_list.subPaths.size(), 1u) << "mode " << mode;
        EXPECT_EQ(closed_count(*result), 1) << "mode " << mode;
        EXPECT_NEAR(area_of(result), before, before * 0.005) << "mode " << mode;
    }
}

// A cap of the circle left of the axis and its mirror: one closed lens.
TEST_F(SymmetricalMirror, CircleCutOffCentreBecomesOneClosedLens) {
    add(circle_shape(10, 10, 8), L"C");
    EXPECT_EQ(mirror(top(0), {6, 0}, {6, 10}, 0), 1);
    ASSERT_EQ(root_->children.size(), 1u);
    EXPECT_EQ(top(0)->path_list.subPaths.size(), 1u);
    EXPECT_EQ(closed_count(*top(0)), 1);
    const tarnix::geometry::Box box = nodes_box(*top(0));
    EXPECT_NEAR(box.x1, 2, 1e-6);
    EXPECT_NEAR(box.x2, 10, 1e-6);
}

double polygon_area(const CQB_VemoSubPath& sub) {
    double area = 0;
    const auto& n = sub.nodes;
    for (size_t i = 0; i < n.size(); ++i) {
        const auto& p = n[i];
        const auto& q = n[(i + 1) % n.size()];
        area += p->x * q->y - q->x * p->y;
    }
    return std::fabs(area) / 2;
}

bool has_point(const CQB_VemoSubPath& sub, const Pt& p) {
    for (const auto& node : sub.nodes) {
        if (std::fabs(node->x - p.x) < 1e-9 && std::fabs(node->y - p.y) < 1e-9) {
            return true;
        }
    }
    return false;
}

struct SideCase {
    const char* label;
    Pt a, b;
    std::vector<Pt> first_corners, second_corners;
    Pt first_inside, second_inside;
    std::vector<Pt> on_axis;  // where the axis meets the widened bounds: in both polygons
};

class MirrorSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(MirrorSides, SidePolygonsRunRoundTheWidenedBoundsOnEitherSide) {
    const SideCase& c = GetParam();
    Mirror op;
    op.BuildSidePolygons(c.a, c.b, {-50, -50, 50, 50});
    ASSERT_TRUE(op.firstSide && op.secondSide);
    EXPECT_TRUE(op.firstSide->closed);
    EXPECT_TRUE(op.secondSide->closed);
    // Bounds widened by 100 on each side: 300 x 300.
    EXPECT_NEAR(polygon_area(*op.firstSide) + polygon_area(*op.secondSide), 300.0 * 300.0, 1e-6);
    for (const Pt& p : c.first_corners) {
        EXPECT_TRUE(has_point(*op.firstSide, p)) << p.x << "," << p.y;
        EXPECT_FALSE(has_point(*op.secondSide, p)) << p.x << "," << p.y;
    }
    for (const Pt& p : c.second_corners) {
        EXPECT_TRUE(has_point(*op.secondSide, p)) << p.x << "," << p.y;
    }
    for (const Pt& p : c.on_axis) {
        EXPECT_TRUE(has_point(*op.firstSide, p)) << p.x << "," << p.y;
        EXPECT_TRUE(has_point(*op.secondSide, p)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(op.IsOnSecondSide(c.first_inside));
    EXPECT_TRUE(op.IsOnSecondSide(c.second_inside));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MirrorSides,
    ::testing::Values(
        SideCase{"Oblique", {0, 0}, {10, 20}, {{-150, -150}, {-150, 150}},
                 {{150, -150}, {150, 150}}, {-100, 0}, {100, 0}, {{-75, -150}, {75, 150}}},
        SideCase{"ObliqueOtherWay", {0, 0}, {-10, 20}, {{-150, -150}, {-150, 150}},
                 {{150, -150}, {150, 150}}, {-100, 0}, {100, 0}, {{75, -150}, {-75, 150}}},
        SideCase{"Vertical", {5, 0}, {5, 1}, {{-150, -150}, {-150, 150}},
                 {{150, -150}, {150, 150}}, {0, 0}, {10, 0}, {{5, -150}, {5, 150}}},
        SideCase{"Horizontal", {0, 5}, {1, 5}, {{-150, -150}, {150, -150}},
                 {{-150, 150}, {150, 150}}, {0, 0}, {0, 10}, {{-150, 5}, {150, 5}}},
        SideCase{"ObliqueThroughCorners", {-150, -150}, {150, 150}, {{-150, 150}},
                 {{150, -150}}, {-100, 50}, {100, -50}, {{-150, -150}, {150, 150}}}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return info.param.label; });

TEST_F(SymmetricalMirror, CenterLineMakesAGroupOfTheShapeAndABlackLine) {
    CQB_VemoObject* shape = add(square_shape(0, 0, 20, 10), L"Sq");
    shape->fill_type = kFillNone;
    shape->stroke_color.SetRgb(1, 0, 0);
    EXPECT_EQ(mirror(shape, {10, 0}, {10, 10}, 0, true), 1);
    ASSERT_EQ(root_->children.size(), 1u);
    CQB_VemoObject* group = top(0);
    EXPECT_EQ(group->kind, kKindGroup);
    EXPECT_EQ(name_of(*group), L"Sq");
    ASSERT_EQ(group->children.size(), 2u);
    const CQB_VemoObject& result = *group->children[0];
    EXPECT_EQ(name_of(result), L"Sq");
    EXPECT_EQ(result.fill_type, kFillNone);
    EXPECT_DOUBLE_EQ(result.stroke_color.red, 1);
    EXPECT_TRUE(result.IsVisible());
    EXPECT_EQ(closed_count(result), 1);
    const CQB_VemoObject& line = *group->children[1];
    EXPECT_EQ(name_of(line), L"center");
    EXPECT_EQ(line.stroke_type, kStrokeColor);
    EXPECT_DOUBLE_EQ(line.stroke_color.red, 0);
    EXPECT_DOUBLE_EQ(line.stroke_color.green, 0);
    EXPECT_DOUBLE_EQ(line.stroke_color.blue, 0);
    EXPECT_DOUBLE_EQ(line.stroke_color.alpha, 1);
    ASSERT_EQ(line.path_list.subPaths.size(), 1u);
    const auto& nodes = line.path_list.subPaths[0]->nodes;
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_NEAR(nodes[0]->x, 10, 1e-9);
    EXPECT_NEAR(nodes[1]->x, 10, 1e-9);
    EXPECT_NEAR(std::fabs(nodes[1]->y - nodes[0]->y), 10, 1e-9);
}

// No centre line can be made when the axis meets no outline: the object still gets its mirror.
TEST_F(SymmetricalMirror, CenterLineThatCannotBeMadeStillMirrors) {
    CQB_VemoObject* shape = add(square_shape(0, 0, 5, 10), L"Sq");
    EXPECT_EQ(mirror(shape, {10, 0}, {10, 10}, 0, true), 1);
    ASSERT_EQ(root_->children.size(), 1u);
    EXPECT_EQ(top(0)->kind, kKindShape);
    EXPECT_EQ(closed_count(*top(0)), 2);
    const tarnix::geometry::Box box = nodes_box(*top(0));
    EXPECT_NEAR(box.x1, 0, 1e-9);
    EXPECT_NEAR(box.x2, 20, 1e-9);
}

TEST_F(SymmetricalMirror, GroupWithAMirroredChildBecomesAFolder) {
    CQB_VemoObject* group =
        add(group_of(square_shape(0, 0, 20, 10), square_shape(0, 20, 20, 30)), L"G");
    group->SetVisible(true);
    EXPECT_EQ(mirror(group, {10, 0}, {10, 10}, 1), 2);
    ASSERT_EQ(root_->children.size(), 1u);
    CQB_VemoObject* folder = top(0);
    EXPECT_EQ(folder->kind, kKindLayer);
    EXPECT_EQ(name_of(*folder), L"G");
    EXPECT_TRUE(folder->IsVisible());
    ASSERT_EQ(folder->children.size(), 2u);
    for (const auto& child : folder->children) {
        EXPECT_EQ(closed_count(*child), 1);
    }
}

TEST_F(SymmetricalMirror, TextBecomesAFolderOfMirroredGlyphShapes) {
    auto text = new_group();
    text->kind = kKindText;
    for (double x : {0.0, 12.0}) {
        auto glyph = square_shape(x, 0, x + 10, 10);
        glyph->kind = kKindGlyph;
        text->AdoptChild(std::move(glyph));
    }
    CQB_VemoObject* placed = add(std::move(text), L"T");
    EXPECT_EQ(mirror(placed, {11, 0}, {11, 10}, 0), 1);
    ASSERT_EQ(root_->children.size(), 1u);
    CQB_VemoObject* folder = top(0);
    EXPECT_EQ(folder->kind, kKindLayer);
    EXPECT_EQ(name_of(*folder), L"T");
    // The glyph right of the axis is dropped; the left one and its mirror remain.
    ASSERT_EQ(folder->children.size(), 1u);
    const CQB_VemoObject& glyph = *folder->children[0];
    EXPECT_EQ(closed_count(glyph), 2);
    const tarnix::geometry::Box box = nodes_box(glyph);
    EXPECT_NEAR(box.x1, 0, 1e-9);
    EXPECT_NEAR(box.x2, 22, 1e-9);
}

struct UntouchedCase {
    const char* label;
    bool locked, hidden;
};

class MirrorUntouched : public SymmetricalMirror,
                        public ::testing::WithParamInterface<UntouchedCase> {};

TEST_P(MirrorUntouched, LockedOrHiddenObjectIsLeftAlone) {
    CQB_VemoObject* shape = add(square_shape(0, 0, 20, 10), L"Sq");
    shape->locked = GetParam().locked ? 1 : 0;
    shape->visible = GetParam().hidden ? 0 : 1;
    EXPECT_EQ(mirror(shape, {10, 0}, {10, 10}, 0), 0);
    ASSERT_EQ(root_->children.size(), 1u);
    EXPECT_EQ(top(0), shape);
    const tarnix::geometry::Box box = nodes_box(*shape);
    EXPECT_NEAR(box.x1, 0, 1e-9);
    EXPECT_NEAR(box.x2, 20, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, MirrorUntouched,
                         ::testing::Values(UntouchedCase{"Locked", true, false},
                                           UntouchedCase{"Hidden", false, true}),
                         [](const ::testing::TestParamInfo<UntouchedCase>& info) {
                             return info.param.label;
                         });

TEST_F(SymmetricalMirror, ObjectLeftEmptyIsRemoved) {
    CQB_VemoObject* shape = add(square_shape(20, 0, 30, 10), L"Right");
    add(square_shape(0, 0, 20, 10), L"Across");
    Mirror op;
    op.AddObject(shape, 0);
    op.AddObject(top(1), 0);
    EXPECT_EQ(op.Build({10, 0}, {10, 10}, {}), 1);
    ASSERT_EQ(root_->children.size(), 1u);
    EXPECT_EQ(name_of(*top(0)), L"Across");
}

struct CountCase {
    const char* label;
    int shapes;
    double inset;  // 0: plain squares; otherwise framed, two sub-paths each
    int expected;
};

class MirrorCount : public SymmetricalMirror, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MirrorCount, BuildReturnsTheNumberOfMirroredPieces) {
    const CountCase& c = GetParam();
    Mirror op;
    for (int i = 0; i < c.shapes; ++i) {
        const double y = i * 20.0;
        op.AddObject(add(c.inset > 0 ? framed_shape(0, y, 20, y + 10, c.inset)
                                     : square_shape(0, y, 20, y + 10),
                         L"S"),
                     0);
    }
    EXPECT_EQ(op.Build({10, 0}, {10, 10}, {}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MirrorCount,
                         ::testing::Values(CountCase{"OneSquare", 1, 0, 1},
                                           CountCase{"ThreeSquares", 3, 0, 3},
                                           CountCase{"TwoFramed", 2, 3, 4},
                                           CountCase{"Nothing", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             return info.param.label;
                         });

TEST_F(SymmetricalMirror, AxisOfNoLengthChangesNothing) {
    CQB_VemoObject* shape = add(square_shape(0, 0, 20, 10), L"Sq");
    EXPECT_EQ(mirror(shape, {10, 5}, {10, 5}, 0), 0);
    EXPECT_NEAR(nodes_box(*shape).x2, 20, 1e-9);
}

}  // namespace
