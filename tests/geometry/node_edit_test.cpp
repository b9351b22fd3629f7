// Node editing and node search: join type conversion, coupled handles, deletion, the pointer
// searches and the segment drag.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kit/display_units.h"
#include "geometry/path/path_hit.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_list_owner.h"
#include "tests/geometry/node_pos.h"

namespace {

using tarnix::geometry::display_unit_scale;
using tarnix::geometry::set_display_unit_scale;

using tarnix::test::Pos;

void expect_at(const CQB_VemoPathNode* node, Pos p, double tolerance = 1e-9) {
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->x, p.x, tolerance);
    EXPECT_NEAR(node->y, p.y, tolerance);
    EXPECT_NEAR(node->x0, p.x, tolerance);
    EXPECT_NEAR(node->y0, p.y, tolerance);
}

void expect_nodes(const CQB_VemoSubPath& s, std::initializer_list<Pos> expected,
                  double tolerance = 1e-9) {
    ASSERT_EQ(s.nodes.size(), expected.size());
    size_t i = 0;
    for (const Pos& p : expected) {
        EXPECT_NEAR(s.nodes[i]->x, p.x, tolerance) << "node " << i;
        EXPECT_NEAR(s.nodes[i]->y, p.y, tolerance) << "node " << i;
        EXPECT_EQ(s.nodes[i]->prev, i ? s.nodes[i - 1].get() : nullptr) << i;
        EXPECT_EQ(s.nodes[i]->next, i + 1 < s.nodes.size() ? s.nodes[i + 1].get() : nullptr) << i;
        ++i;
    }
}

std::unique_ptr<CQB_VemoSubPath> edit_polyline(std::initializer_list<Pos> points,
                                               bool close = false) {
    auto s = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (const Pos& p : points) {
        if (first) {
            s->MoveTo(p.x, p.y);
        } else {
            s->LineTo(p.x, p.y);
        }
        first = false;
    }
    if (close) {
        s->Close();
    }
    return s;
}

// (0,0) to N (50,0) to (100,0): incoming handle 10 long at (44,-8), outgoing 4 long at (50,4).
std::unique_ptr<CQB_VemoSubPath> two_cubics() {
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(0, 0);
    s->CurveTo(10, 0, 44, -8, 50, 0);
    s->CurveTo(50, 4, 90, 0, 100, 0);
    return s;
}

bool visible(const CQB_VemoPathNode* node) {
    return node->flags[CQB_VemoPathNode::kFlagVisible] != 0;
}

TEST(ConvertNode, CuspOfAStraightCornerAddsQuarterHandles) {
    auto s = edit_polyline({{0, 0}, {40, 0}, {40, 40}});
    CQB_VemoPathNode* n = s->nodes[1].get();
    ASSERT_TRUE(s->ConvertNode(n, kJoinCusp));
    expect_nodes(*s, {{0, 0}, {10, 0}, {30, 0}, {40, 0}, {40, 10}, {40, 30}, {40, 40}});
    EXPECT_EQ(s->nodes[3].get(), n);
    EXPECT_TRUE(s->nodes[1]->IsControl() && s->nodes[2]->IsControl());
    EXPECT_TRUE(s->nodes[4]->IsControl() && s->nodes[5]->IsControl());
    EXPECT_EQ(n->joinType, kJoinCusp);
    EXPECT_EQ(s->exactBox.x2, 40);
}

TEST(ConvertNode, SymmetricAndSmoothKeepTheirLengthsOnOneLine) {
    struct Case {
        int mode;
        Pos outgoing;
    };
    // Incoming handle (-6,-8) from the node, length 10; the outgoing one (0,4), length 4.
    const Case cases[] = {
        {kJoinSymmetric, {56, 8}},   // mirror of the incoming one: length 10
        {kJoinSmooth, {52.4, 3.2}},  // own length 4 along the incoming direction
    };
    for (const Case& c : cases) {
        auto s = two_cubics();
        CQB_VemoPathNode* n = s->nodes[3].get();
        ASSERT_TRUE(s->ConvertNode(n, c.mode));
        expect_at(s->nodes[2].get(), {44, -8});
        expect_at(s->nodes[4].get(), c.outgoing);
        EXPECT_EQ(n->joinType, c.mode);
        EXPECT_EQ(s->nodes.size(), 7u);
    }
}

TEST(ConvertNode, CornerHidesHandlesAndSmoothRebuildsThemFromTheNeighbours) {
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(0, 0);
    s->CurveTo(10, 0, 50, 20, 60, 30);
    s->CurveTo(70, 30, 85, 10, 90, 0);
    CQB_VemoPathNode* n = s->nodes[3].get();
    ASSERT_TRUE(s->ConvertNode(n, kJoinCorner));
    expect_at(s->nodes[2].get(), {60, 30});
    expect_at(s->nodes[4].get(), {60, 30});
    EXPECT_FALSE(visible(s->nodes[2].get()));
    EXPECT_FALSE(visible(s->nodes[4].get()));

    // Tangent along the chord (0,0)-(90,0); each handle a third of its neighbour's distance.
    ASSERT_TRUE(s->ConvertNode(n, kJoinSmooth));
    expect_at(s->nodes[2].get(), {60 - std::hypot(60, 30) / 3, 30});
    expect_at(s->nodes[4].get(), {60 + std::hypot(30, 30) / 3, 30});
    EXPECT_TRUE(visible(s->nodes[2].get()));
    EXPECT_TRUE(visible(s->nodes[4].get()));
}

TEST(ConvertNode, HalfStraightNodesGetHandlesOnTheOtherSide) {
    // Incoming cubic, outgoing straight: the straight side becomes a cubic mirroring the handle.
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(0, 0);
    s->CurveTo(10, 0, 44, -8, 50, 0);
    s->LineTo(100, 0);
    ASSERT_TRUE(s->ConvertNode(s->nodes[3].get(), kJoinSmooth));
    expect_nodes(*s, {{0, 0}, {10, 0}, {44, -8}, {50, 0}, {56, 8}, {100, 0}, {100, 0}});

    // Incoming straight, outgoing cubic: the straight side's second handle mirrors it.
    auto t = std::make_unique<CQB_VemoSubPath>();
    t->MoveTo(0, 0);
    t->LineTo(50, 0);
    t->CurveTo(50, 4, 90, 0, 100, 0);
    ASSERT_TRUE(t->ConvertNode(t->nodes[1].get(), kJoinSymmetric));
    expect_nodes(*t, {{0, 0}, {0, 0}, {50, -4}, {50, 0}, {50, 4}, {90, 0}, {100, 0}});
}

TEST(ConvertNode, TheStartOfAClosedOutlineIsConvertedWithItsEnd) {
    auto s = edit_polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    CQB_VemoPathNode* first = s->nodes.front().get();
    CQB_VemoPathNode* last = s->nodes.back().get();
    ASSERT_TRUE(s->ConvertNode(first, kJoinSmooth));
    const double h = 10.0 / 3 / std::sqrt(2.0);
    expect_nodes(*s,
                 {{0, 0}, {h, -h}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}, {-h, h}, {0, 0}});
    EXPECT_EQ(first->joinType, kJoinSmooth);
    EXPECT_EQ(last->joinType, kJoinSmooth);
}

TEST(ConvertNode, RefusesControlsShortPathsAndStrangers) {
    auto s = two_cubics();
    auto other = two_cubics();
    auto short_path = edit_polyline({{0, 0}, {1, 1}});
    EXPECT_FALSE(s->ConvertNode(s->nodes[1].get(), kJoinSmooth));
    EXPECT_FALSE(s->ConvertNode(nullptr, kJoinSmooth));
    EXPECT_FALSE(s->ConvertNode(other->nodes[3].get(), kJoinSmooth));
    EXPECT_FALSE(short_path->ConvertNode(short_path->nodes[1].get(), kJoinCusp));
}

TEST(ConvertNode, TellsTheOwningList) {
    struct Owner final : tarnix::geometry::PathListOwner {
        int updates = 0;
        void UpdateBoundsFromPaths() override { ++updates; }
        void RelayTextOnPath() override {}
        void GetStrokeColor(CQB_Color*) override {}
        void GetFillType(int*) override {}
    } owner;
    CQB_VemoPathList list;
    list.owner = &owner;
    list.AddSubPath(edit_polyline({{0, 0}, {40, 0}, {40, 40}}));
    ASSERT_TRUE(list.subPaths[0]->ConvertNode(list.subPaths[0]->nodes[1].get(), kJoinCusp));
    EXPECT_EQ(owner.updates, 1);
}

TEST(MoveControlNode, TheOppositeHandleFollowsTheJoinType) {
    struct Case {
        int join;
        Pos opposite;
    };
    const Case cases[] = {
        {kJoinSymmetric, {47, -4}},  // mirror of (53,4) through (50,0)
        {kJoinSmooth, {44, -8}},     // opposite (53,4), keeping its length 10
        {kJoinCusp, {44, -8}},       // left alone
        {kJoinCorner, {44, -8}},
    };
    for (const Case& c : cases) {
        auto s = two_cubics();
        s->nodes[3]->joinType = c.join;
        s->MoveControlNode(s->nodes[4].get(), 53, 4);
        expect_at(s->nodes[4].get(), {53, 4});
        expect_at(s->nodes[2].get(), c.opposite);
    }
    // Moving the incoming handle of a smooth node swings the outgoing one, length 4.
    auto s = two_cubics();
    s->nodes[3]->joinType = kJoinSmooth;
    s->MoveControlNode(s->nodes[2].get(), 40, 0);
    expect_at(s->nodes[4].get(), {54, 0});
    s->MoveControlNode(s->nodes[3].get(), 0, 0);  // a point node is not a handle
    expect_at(s->nodes[3].get(), {50, 0});
}

TEST(DeleteNode, EachNeighbourhoodLeavesAValidChain) {
    {
        auto s = edit_polyline({{5, 5}});
        EXPECT_FALSE(s->DeleteNode(s->nodes[0].get()));
    }
    {
        auto s = two_cubics();
        auto other = two_cubics();
        EXPECT_FALSE(s->DeleteNode(other->nodes[0].get()));
        ASSERT_TRUE(s->DeleteNode(s->nodes[3].get()));  // cubic in, cubic out
        expect_nodes(*s, {{0, 0}, {10, 0}, {90, 0}, {100, 0}});
    }
    {
        auto s = edit_polyline({{0, 0}, {10, 0}});
        s->CurveTo(20, 0, 30, 10, 30, 20);
        ASSERT_TRUE(s->DeleteNode(s->nodes[1].get()));  // straight in, cubic out
        expect_nodes(*s, {{0, 0}, {30, 20}});
    }
    {
        auto s = std::make_unique<CQB_VemoSubPath>();
        s->MoveTo(0, 0);
        s->CurveTo(0, 5, 5, 10, 10, 10);
        s->LineTo(20, 10);
        ASSERT_TRUE(s->DeleteNode(s->nodes[3].get()));  // cubic in, straight out
        expect_nodes(*s, {{0, 0}, {20, 10}});
    }
    {
        auto s = edit_polyline({{0, 0}, {10, 0}, {20, 0}});
        ASSERT_TRUE(s->DeleteNode(s->nodes[1].get()));  // straight both sides
        expect_nodes(*s, {{0, 0}, {20, 0}});
    }
    {
        auto s = two_cubics();
        ASSERT_TRUE(s->DeleteNode(s->nodes[0].get()));  // first node of a cubic
        expect_nodes(*s, {{50, 0}, {50, 4}, {90, 0}, {100, 0}});
        ASSERT_TRUE(s->DeleteNode(s->nodes[3].get()));  // last node of a cubic
        expect_nodes(*s, {{50, 0}});
    }
}

TEST(DeleteNode, ClosedOutlinesKeepTheirEndsTogether) {
    auto s = edit_polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    ASSERT_TRUE(s->DeleteNode(s->nodes.back().get()));
    expect_nodes(*s, {{0, 10}, {10, 0}, {10, 10}, {0, 10}});
    expect_at(s->nodes.front().get(), {0, 10});

    auto t = edit_polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    ASSERT_TRUE(t->DeleteNode(t->nodes.front().get()));
    expect_nodes(*t, {{10, 0}, {10, 10}, {0, 10}, {10, 0}});
}

TEST(RemoveLastSegment, CubicStraightAndBrokenEnds) {
    auto s = two_cubics();
    s->LineTo(120, 0);
    ASSERT_TRUE(s->RemoveLastSegment());
    EXPECT_EQ(s->nodes.size(), 7u);
    ASSERT_TRUE(s->RemoveLastSegment());
    expect_nodes(*s, {{0, 0}, {10, 0}, {44, -8}, {50, 0}});
    EXPECT_EQ(s->LastNode()->next, nullptr);

    auto lone = edit_polyline({{0, 0}});
    EXPECT_FALSE(lone->RemoveLastSegment());
    lone->AppendNode(tarnix::geometry::make_node(5, 5, kNodeControl));
    lone->AppendNode(tarnix::geometry::make_node(9, 9));
    EXPECT_FALSE(lone->RemoveLastSegment());
}

class NodeSearch : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = display_unit_scale();
        set_display_unit_scale(2);
    }
    void TearDown() override { set_display_unit_scale(saved_); }

    double saved_ = 96;
};

TEST_F(NodeSearch, RectangleSearchHonoursItsOptions) {
    CQB_VemoPathList list;
    list.AddSubPath(edit_polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true));
    list.AddSubPath(two_cubics());
    CQB_VemoSubPath& curve = *list.subPaths[1];
    curve.nodes[2]->flags[CQB_VemoPathNode::kFlagHandleShown] = 1;
    curve.nodes[6]->flags[CQB_VemoPathNode::kFlagPenMark] = 1;
    curve.nodes[5]->flags[CQB_VemoPathNode::kFlagVisible] = 0;

    struct Case {
        int options;
        size_t count;
    };
    // Display units times 2: the whole plane of both outlines.
    const Case cases[] = {
        {0, 4 + 6},  // the closed square's start is never offered; one control hidden
        {4, 4 + 3},  // no controls
        {2, 4 + 5},  // no pen node
        {8, 4 + 4},  // only shown handles among the controls
        {2 | 8, 4 + 5}, {0x20, 3 + 5},  // no last nodes
    };
    for (const Case& c : cases) {
        std::vector<CQB_VemoPathNode*> found;
        EXPECT_EQ(list.FindNodesInRect(-1, -10, 60, 20, &found, c.options), c.count) << c.options;
    }
    std::vector<CQB_VemoPathNode*> found;
    ASSERT_EQ(list.FindNodesInRect(2, -1, 5, 4, &found, 0), 2u);  // x 4..14, y -2..6
    EXPECT_EQ(found[0], list.subPaths[0]->nodes[1].get());
    EXPECT_EQ(found[1], curve.nodes[1].get());

    // Inner outlines are left out with 0x10.
    list.AddSubPath(edit_polyline({{2, 2}, {8, 2}, {8, 8}}, true));
    found.clear();
    EXPECT_EQ(list.FindNodesInRect(0.5, 0.5, 4, 4, &found, 0), 3u);
    found.clear();
    EXPECT_EQ(list.FindNodesInRect(0.5, 0.5, 4, 4, &found, 0x10), 0u);
}

TEST_F(NodeSearch, NearestNodeFirstMatchAndHandlePreview) {
    CQB_VemoPathList list;
    list.AddSubPath(edit_polyline({{0, 0}, {10, 0}, {20, 0}}));
    double distance = -1;
    // (5, 0) internal is 5 from both (0,0) and (10,0): the first one wins.
    EXPECT_EQ(list.FindNodeNear(2.5, 0, 0, &distance), list.subPaths[0]->nodes[0].get());
    EXPECT_DOUBLE_EQ(distance, 5);
    EXPECT_EQ(list.FindNodeNear(4.5, 1, 0, &distance), list.subPaths[0]->nodes[1].get());
    EXPECT_NEAR(distance, std::hypot(1, 2), 1e-12);
    EXPECT_EQ(list.FindNodeNear(50, 50, 0, nullptr), nullptr);

    EXPECT_EQ(list.FindNodeAt(5.5, 1, 0), list.subPaths[0]->nodes[1].get());
    EXPECT_EQ(list.FindNodeAt(6.6, 1, 0), nullptr);  // 13.2 is more than 3 away from 10

    CQB_VemoSubPath preview;
    preview.MoveTo(100, 100);
    preview.AppendNode(tarnix::geometry::make_node(130, 140, kNodeControl));
    list.handlePreview = &preview;
    EXPECT_EQ(list.FindNodeNear(50, 50, 0, &distance), preview.nodes[1].get());
    EXPECT_DOUBLE_EQ(distance, 50);
    EXPECT_EQ(list.FindNodeNear(50, 50, CQB_VemoPathList::kSearchNoControls, nullptr), nullptr);
    // With 8 the preview only counts while the first outline is being drawn.
    EXPECT_EQ(list.FindNodeNear(50, 50, CQB_VemoPathList::kSearchShownHandles, nullptr), nullptr);
    list.subPaths[0]->nodes.back()->flags[CQB_VemoPathNode::kFlagPenMark] = 1;
    EXPECT_EQ(list.FindNodeNear(50, 50, CQB_VemoPathList::kSearchShownHandles, nullptr),
              preview.nodes[1].get());
}

TEST_F(NodeSearch, NearestPointOfTheOutline) {
    CQB_VemoPathList list;
    list.AddSubPath(edit_polyline({{0, 0}, {100, 0}}));
    list.AddSubPath(edit_polyline({{0, 50}, {100, 50}}));
    CQB_VemoPathHit hit;
    double distance = 0;
    ASSERT_TRUE(list.FindNearestPoint(30, 40, 0, &hit, 4, 0, &distance));
    EXPECT_DOUBLE_EQ(distance, 10);
    EXPECT_EQ(hit.startNode, list.subPaths[1]->nodes[0].get());
    EXPECT_DOUBLE_EQ(hit.point.x, 30);
    EXPECT_DOUBLE_EQ(hit.point.y, 50);

    ASSERT_TRUE(list.FindNearestPoint(30, 3, 0, &hit, 4, 0, &distance));
    EXPECT_DOUBLE_EQ(distance, 3);
    EXPECT_EQ(hit.startNode, list.subPaths[0]->nodes[0].get());

    CQB_VemoSubPath preview;
    preview.MoveTo(0, 20);
    preview.AppendNode(tarnix::geometry::make_node(30, 22, kNodeControl));
    list.handlePreview = &preview;
    hit.hitKind = CQB_VemoPathHit::kStraight;
    ASSERT_TRUE(list.FindNearestPoint(30, 20, 0, &hit, 4, 0, &distance));
    EXPECT_EQ(hit.hitKind, CQB_VemoPathHit::kCubic);
    EXPECT_DOUBLE_EQ(hit.point.y, 22);

    CQB_VemoPathList empty;
    EXPECT_FALSE(empty.FindNearestPoint(0, 0, 0, &hit, 4, 0, &distance));
}

class SegmentDrag : public NodeSearch {
protected:
    void SetUp() override {
        NodeSearch::SetUp();
        set_display_unit_scale(1);
    }
};

std::unique_ptr<CQB_VemoSubPath> arch() {
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(0, 0);
    s->CurveTo(0, 30, 30, 30, 30, 0);
    return s;
}

CQB_VemoPathHit hit_on(CQB_VemoSubPath& s) {
    CQB_VemoPathHit hit;
    hit.hitKind = CQB_VemoPathHit::kCubic;
    hit.startNode = s.nodes[0].get();
    hit.endNode = s.nodes[3].get();
    return hit;
}

TEST_F(SegmentDrag, GrabbedInTheMiddleBothControlsMoveByFourThirds) {
    auto s = arch();
    CQB_VemoPathHit hit = hit_on(*s);
    hit.BeginDrag(15, 22.5);  // the curve's point at t = 0.5
    EXPECT_NEAR(hit.parameter, 0.5, 1e-6);
    hit.Drag(18, 28.5);
    expect_at(s->nodes[1].get(), {4, 38}, 1e-4);
    expect_at(s->nodes[2].get(), {34, 38}, 1e-4);
    // Steps are measured from the start of the drag.
    hit.Drag(15, 22.5);
    expect_at(s->nodes[1].get(), {0, 30}, 1e-9);
    EXPECT_NEAR(s->exactBox.y2, 22.5, 1e-9);
}

TEST_F(SegmentDrag, NearTheStartOnlyTheFirstControlMoves) {
    auto s = arch();
    CQB_VemoPathHit hit = hit_on(*s);
    CQB_VemoCubicBezier cubic;
    ASSERT_TRUE(hit.GetCubic(&cubic));
    CQB_Point<double> p = cubic.PointAt(0.1);
    hit.BeginDrag(p.x, p.y);
    EXPECT_NEAR(hit.parameter, 0.1, 1e-6);
    hit.Drag(p.x + 1, p.y);
    EXPECT_NEAR(s->nodes[1]->x, 1 / (3 * 0.1 * 0.81), 1e-4);
    expect_at(s->nodes[2].get(), {30, 30});
}

TEST_F(SegmentDrag, GrabbedAtAnEndTheControlsStayFinite) {
    for (Pos grab : {Pos{0, 0}, Pos{30, 0}}) {
        auto s = arch();
        CQB_VemoPathHit hit = hit_on(*s);
        hit.BeginDrag(grab.x, grab.y);
        hit.Drag(grab.x + 1, grab.y + 1);
        for (int i : {1, 2}) {
            EXPECT_TRUE(std::isfinite(s->nodes[i]->x) && std::isfinite(s->nodes[i]->y)) << i;
        }
        EXPECT_TRUE(std::isfinite(s->exactBox.x1) && std::isfinite(s->exactBox.y2));
        // Only the handle of the grabbed end moves, by d / (3 * 0.01 * 0.99^2).
        int moved = grab.x == 0 ? 1 : 2;
        int kept = 3 - moved;
        double shift = 1 / (3 * 0.01 * 0.99 * 0.99);
        EXPECT_NEAR(s->nodes[moved]->x - (moved == 1 ? 0 : 30), shift, 1e-6);
        EXPECT_EQ(s->nodes[kept]->y, 30);
    }
}

TEST_F(SegmentDrag, StraightSegmentsMoveWithTheirEnds) {
    auto s = edit_polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    CQB_VemoPathHit hit;
    hit.startNode = s->nodes[0].get();
    hit.endNode = s->nodes[1].get();
    CQB_VemoCubicBezier unused;
    EXPECT_FALSE(hit.GetCubic(&unused));
    hit.BeginDrag(5, 0);
    hit.Drag(5, -2);
    hit.Drag(6, -3);
    expect_at(s->nodes[0].get(), {1, -3});
    expect_at(s->nodes[1].get(), {11, -3});
    expect_at(s->nodes[4].get(), {1, -3});  // the closing node follows the start
    EXPECT_EQ(s->nodeBox.y1, -3);

    CQB_VemoPathHit copy;
    copy.Assign(hit);
    EXPECT_EQ(copy.startNode, hit.startNode);
    EXPECT_EQ(copy.endNode, hit.endNode);
}

}  // namespace
