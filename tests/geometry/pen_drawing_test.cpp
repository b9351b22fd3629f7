// Pen drawing: the provisional cubic, handles of new points, straightening, closing on the
// start and continuing a drawing from either end.
#include <gtest/gtest.h>

#include "geometry/path/path_list.h"
#include "geometry/path/path_list_owner.h"
#include "tests/geometry/node_pos.h"

namespace {

using tarnix::geometry::make_node;

using tarnix::test::Pos;

struct CountingOwner final : tarnix::geometry::PathListOwner {
    int updates = 0;
    void UpdateBoundsFromPaths() override { ++updates; }
    void RelayTextOnPath() override {}
    void GetStrokeColor(CQB_Color*) override {}
    void GetFillType(int*) override {}
};

void expect_exact_nodes(const CQB_VemoSubPath& s, std::initializer_list<Pos> expected) {
    ASSERT_EQ(s.nodes.size(), expected.size());
    size_t i = 0;
    for (const Pos& p : expected) {
        EXPECT_DOUBLE_EQ(s.nodes[i]->x, p.x) << "node " << i;
        EXPECT_DOUBLE_EQ(s.nodes[i]->y, p.y) << "node " << i;
        EXPECT_EQ(s.nodes[i]->prev, i ? s.nodes[i - 1].get() : nullptr) << i;
        EXPECT_EQ(s.nodes[i]->next, i + 1 < s.nodes.size() ? s.nodes[i + 1].get() : nullptr) << i;
        ++i;
    }
}

int pen_marks(const CQB_VemoSubPath& s) {
    int marks = 0;
    for (const auto& n : s.nodes) {
        marks += n->flags[CQB_VemoPathNode::kFlagPenMark];
    }
    return marks;
}

bool pen_marked(const CQB_VemoPathNode* n) {
    return n->flags[CQB_VemoPathNode::kFlagPenMark] != 0;
}

TEST(PenDrawing, BeginPenLaysDownAZeroLengthCubic) {
    CQB_VemoSubPath s;
    s.BeginPen(10, 20);
    expect_exact_nodes(s, {{10, 20}, {10, 20}, {10, 20}, {10, 20}});
    EXPECT_EQ(s.nodes[0]->joinType, kJoinSymmetric);
    EXPECT_TRUE(s.nodes[1]->IsControl() && s.nodes[2]->IsControl());
    EXPECT_EQ(s.nodes[3]->joinType, kJoinSymmetric);
    EXPECT_EQ(s.penNode, s.nodes[3].get());
    EXPECT_EQ(s.previousPenNode, nullptr);
    EXPECT_EQ(pen_marks(s), 1);
    EXPECT_TRUE(pen_marked(s.nodes[3].get()));
    EXPECT_EQ(s.nodeBox, (tarnix::geometry::Box{10, 20, 10, 20}));
}

TEST(PenDrawing, NewHandlesMirrorTheCoupledIncomingHandle) {
    // Smooth pen node: AddPenHandle mirrors; symmetric: AppendDrawPoint mirrors.
    struct Case {
        int join;
        bool draw_point;
        Pos first_handle;
        int end_join;
    };
    const Case cases[] = {
        {kJoinSmooth, false, {60, -10}, kJoinSmooth},
        {kJoinSymmetric, false, {70, 5}, kJoinSmooth},
        {kJoinSymmetric, true, {60, -10}, kJoinSymmetric},
        {kJoinCusp, true, {70, 5}, kJoinSymmetric},
    };
    for (const Case& c : cases) {
        CQB_VemoSubPath s;
        s.BeginPen(0, 0);
        s.AppendPenCurve(10, 0, 40, 10, 50, 0);
        s.nodes.back()->joinType = c.join;
        CQB_VemoPathNode* old_pen = s.penNode;
        if (c.draw_point) {
            s.AppendDrawPoint(70, 5, false);
        } else {
            s.AddPenHandle(70, 5);
        }
        ASSERT_EQ(s.nodes.size(), 10u);
        EXPECT_EQ(s.penNode, s.nodes[6].get());
        EXPECT_EQ(s.previousPenNode, old_pen);
        EXPECT_EQ(pen_marks(s), 1);
        EXPECT_TRUE(pen_marked(s.nodes[6].get()));
        EXPECT_DOUBLE_EQ(s.nodes[7]->x, c.first_handle.x);
        EXPECT_DOUBLE_EQ(s.nodes[7]->y, c.first_handle.y);
        EXPECT_DOUBLE_EQ(s.nodes[8]->x, 70);
        EXPECT_EQ(s.nodes[9]->joinType, c.end_join);
    }
}

TEST(PenDrawing, DroppingTheProvisionalSegmentMakesThePenNodeACusp) {
    CQB_VemoSubPath s;
    s.BeginPen(0, 0);
    CQB_VemoPathNode* pen = s.penNode;
    s.AppendPenCurve(10, 0, 40, 10, 50, 0);
    s.nodes[2]->flags[CQB_VemoPathNode::kFlagVisible] = 0;
    s.AppendDrawPoint(30, 30, true);
    expect_exact_nodes(s, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {30, 30}, {30, 30}});
    EXPECT_EQ(s.penNode, pen);
    EXPECT_EQ(pen->joinType, kJoinCusp);
    EXPECT_EQ(s.nodes[2]->flags[CQB_VemoPathNode::kFlagVisible], 1);
    EXPECT_EQ(pen_marks(s), 1);

    // The pen node and its two handles move together; the bounds follow.
    CountingOwner owner;
    CQB_VemoPathList list;
    list.owner = &owner;
    CQB_VemoSubPath* drawn = list.begin_pen_drawing(0, 0);
    drawn->AppendDrawPoint(30, 30, true);
    drawn->MovePenNode(3, 4);
    expect_exact_nodes(*drawn, {{0, 0}, {0, 0}, {3, 4}, {3, 4}, {33, 34}, {30, 30}, {30, 30}});
    EXPECT_EQ(drawn->nodes[3]->x0, 3);
    EXPECT_EQ(owner.updates, 1);
    EXPECT_EQ(list.nodeBoxUnion.y2, 34);
}

TEST(PenDrawing, EndPenStepStraightensNearlyRetractedHandles) {
    struct Case {
        Pos c1, c2;
        bool keep;
        size_t nodes;
    };
    // The segment from (5,0) to the pen node (40,20).
    const Case cases[] = {
        {{5.9, 50}, {30, 20.5}, false, 3},  // only x of the first, y of the second compared
        {{6, 0}, {30, 20.5}, false, 5},     // 1 is not within 1
        {{5.9, 50}, {30, 21}, false, 5},
        {{5.9, 50}, {30, 20.5}, true, 5},  // kept as asked
    };
    for (const Case& c : cases) {
        CQB_VemoSubPath s;
        s.MoveTo(0, 0);
        s.LineTo(5, 0);
        s.CurveTo(c.c1.x, c.c1.y, c.c2.x, c.c2.y, 40, 20);
        s.penNode = s.nodes.back().get();
        EXPECT_EQ(s.EndPenStep(c.keep, false), s.penNode);
        ASSERT_EQ(s.nodes.size(), c.nodes);
        EXPECT_EQ(s.nodes[1]->next, s.nodes[2].get());
    }
}

TEST(PenDrawing, EndPenStepClosesNearTheStartWithSevenNodes) {
    struct Case {
        Pos pen;
        bool close;
        bool with_middle;
        bool closes;
    };
    const Case cases[] = {
        {{5, 3}, true, true, true},   {{9.9, -9.9}, true, true, true},
        {{10, 3}, true, true, false},                                // 10 is not within 10
        {{5, 3}, false, true, false}, {{5, 3}, true, false, false},  // six nodes
    };
    for (const Case& c : cases) {
        CountingOwner owner;
        CQB_VemoPathList list;
        list.owner = &owner;
        auto s = std::make_unique<CQB_VemoSubPath>();
        s->MoveTo(0, 0);
        s->LineTo(100, 0);
        if (c.with_middle) {
            s->LineTo(100, 100);
        }
        s->LineTo(c.pen.x, c.pen.y);
        s->penNode = s->LastNode();
        s->AppendNode(make_node(60, 60, kNodeControl));
        s->AppendNode(make_node(60, 60, kNodeControl));
        s->AppendNode(make_node(60, 60));
        CQB_VemoSubPath* drawn = s.get();
        list.AddSubPath(std::move(s));
        list.ContinueFromNode(drawn->penNode, false);
        ASSERT_EQ(list.openSubPath, drawn);

        EXPECT_EQ(list.EndPenStep(true, c.close), c.closes);
        EXPECT_EQ(owner.updates, 1);
        EXPECT_EQ(drawn->closed, c.closes ? 1 : 0);
        if (c.closes) {
            EXPECT_EQ(list.openSubPath, nullptr);
            EXPECT_EQ(drawn->penNode, nullptr);
            ASSERT_EQ(drawn->nodes.size(), 4u);
            EXPECT_EQ(drawn->nodes.back()->x, 0);
            EXPECT_EQ(drawn->nodes.back()->y, 0);
            EXPECT_EQ(pen_marks(*drawn), 0);
        } else {
            EXPECT_EQ(list.openSubPath, drawn);
            EXPECT_EQ(drawn->nodes.size(), c.with_middle ? 7u : 6u);
        }
    }
}

TEST(PenDrawing, BeginThenEndLeavesTwoCoincidentPoints) {
    CountingOwner owner;
    CQB_VemoPathList list;
    list.owner = &owner;
    CQB_VemoSubPath* drawn = list.begin_pen_drawing(7, 8);
    list.EndDrawing(0);
    EXPECT_EQ(list.openSubPath, nullptr);
    EXPECT_EQ(drawn->penNode, nullptr);
    expect_exact_nodes(*drawn, {{7, 8}, {7, 8}, {7, 8}, {7, 8}});
    EXPECT_EQ(owner.updates, 1);
    EXPECT_EQ(list.nodeBoxUnion, (tarnix::geometry::Box{7, 8, 7, 8}));
}

TEST(PenDrawing, EndDrawingTrimsClosesOrKeepsTheProvisionalSegment) {
    struct Case {
        int options;
        size_t nodes;
        bool closed;
    };
    const Case cases[] = {
        {0, 4, false},                                       // trimmed after the pen node
        {CQB_VemoPathList::kEndClose, 5, true},              // and closed by a line
        {CQB_VemoPathList::kEndKeepProvisional, 10, false},  // left as drawn
    };
    for (const Case& c : cases) {
        CQB_VemoPathList list;
        CQB_VemoSubPath* drawn = list.begin_pen_drawing(0, 0);
        drawn->RemoveFirstCurveSegment();
        drawn->AppendDrawPoint(50, 0, true);  // provisional cubic from (0,0) to (50,0)
        drawn->AppendDrawPoint(50, 50, false);
        ASSERT_EQ(drawn->nodes.size(), 7u);
        drawn->AppendPenCurve(50, 50, 80, 80, 90, 90);
        list.EndDrawing(c.options);
        EXPECT_EQ(drawn->nodes.size(), c.nodes) << c.options;
        EXPECT_EQ(drawn->closed, c.closed ? 1 : 0);
        EXPECT_EQ(drawn->penNode, nullptr);
        EXPECT_EQ(list.openSubPath, nullptr);
    }
}

TEST(PenDrawing, ContinueFromEitherEnd) {
    CQB_VemoPathList list;
    list.MoveTo(0, 0, 0);
    list.LineTo(10, 0);
    list.LineTo(20, 0);
    list.FinishOpenSubPath(0);
    CQB_VemoSubPath* s = list.subPaths[0].get();
    CQB_VemoPathNode* start = s->nodes[0].get();

    // From the first node the sub-path is reversed so that drawing goes on from there.
    list.ContinueFromEnd(start);
    EXPECT_EQ(list.openSubPath, s);
    expect_exact_nodes(*s, {{20, 0}, {10, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(s->penNode, start);
    EXPECT_EQ(s->previousPenNode, s->nodes[1].get());
    EXPECT_TRUE(pen_marked(start));
    EXPECT_EQ(s->nodes[5]->joinType, kJoinSmooth);
    list.EndDrawing(0);
    expect_exact_nodes(*s, {{20, 0}, {10, 0}, {0, 0}});

    CQB_VemoPathNode* end = s->nodes[2].get();
    ASSERT_TRUE(list.ContinueFromNode(end, true));
    EXPECT_EQ(s->nodes.size(), 6u);
    EXPECT_EQ(s->penNode, end);

    auto stray = make_node(1, 1);
    EXPECT_FALSE(list.ContinueFromNode(stray.get(), true));
    EXPECT_FALSE(list.ContinueFromNode(nullptr, false));
}

TEST(PenDrawing, RemoveFirstCurveSegmentDropsTheStartCubic) {
    CQB_VemoSubPath s;
    s.BeginPen(0, 0);
    s.RemoveFirstCurveSegment();
    expect_exact_nodes(s, {{0, 0}});
    EXPECT_EQ(s.penNode, s.nodes[0].get());
    s.RemoveFirstCurveSegment();
    EXPECT_EQ(s.nodes.size(), 1u);
}

}  // namespace
