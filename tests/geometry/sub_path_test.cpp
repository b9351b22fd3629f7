// Path nodes and sub-paths: building, boxes, closing, order, copies, transforms and output.
#include "geometry/path/sub_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "geometry/kit/matrix.h"
#include "tests/geometry/node_pos.h"

namespace {

using tarnix::geometry::Box;
using tarnix::geometry::make_node;

using tarnix::test::Pos;

std::unique_ptr<CQB_VemoSubPath> open_polyline(std::initializer_list<Pos> points) {
    auto sp = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (const Pos& p : points) {
        if (first) {
            sp->MoveTo(p.x, p.y);
            first = false;
        } else {
            sp->LineTo(p.x, p.y);
        }
    }
    return sp;
}

std::vector<Pos> node_positions(const CQB_VemoSubPath& sp) {
    std::vector<Pos> out;
    for (const auto& n : sp.nodes) {
        out.push_back({n->x, n->y});
    }
    return out;
}

void expect_positions(const CQB_VemoSubPath& sp, std::initializer_list<Pos> expected) {
    std::vector<Pos> got = node_positions(sp);
    ASSERT_EQ(got.size(), expected.size());
    size_t i = 0;
    for (const Pos& e : expected) {
        EXPECT_NEAR(got[i].x, e.x, 1e-12) << "node " << i;
        EXPECT_NEAR(got[i].y, e.y, 1e-12) << "node " << i;
        ++i;
    }
}

// Links mirror the vector order and every node names its owner.
void expect_chain(const CQB_VemoSubPath& sp) {
    for (size_t i = 0; i < sp.nodes.size(); ++i) {
        const CQB_VemoPathNode* n = sp.nodes[i].get();
        EXPECT_EQ(n->owner, &sp) << i;
        EXPECT_EQ(n->prev, i == 0 ? nullptr : sp.nodes[i - 1].get()) << i;
        EXPECT_EQ(n->next, i + 1 == sp.nodes.size() ? nullptr : sp.nodes[i + 1].get()) << i;
    }
}

void expect_same_box(const Box& got, const Box& want, double tol = 1e-9) {
    EXPECT_NEAR(got.x1, want.x1, tol);
    EXPECT_NEAR(got.y1, want.y1, tol);
    EXPECT_NEAR(got.x2, want.x2, tol);
    EXPECT_NEAR(got.y2, want.y2, tol);
}

TEST(PathNode, NewNodesAndCopies) {
    auto n = make_node(3, 4, kNodeControl);
    EXPECT_EQ(n->x0, 3);
    EXPECT_EQ(n->y0, 4);
    EXPECT_EQ(n->flags[3], 1);
    EXPECT_EQ(n->flags[0] + n->flags[1] + n->flags[2], 0);

    n->x = 10;  // current moved away from base by a transform
    n->reserved = 77;
    n->joinType = kJoinSmooth;
    n->flags[1] = 1;
    auto kept = CopyNode(*n, false);
    EXPECT_EQ(kept->x, 10);
    EXPECT_EQ(kept->x0, 3);
    EXPECT_EQ(kept->kind, kNodeControl);
    EXPECT_EQ(kept->joinType, kJoinSmooth);
    EXPECT_EQ(kept->reserved, 77u);
    EXPECT_EQ(kept->flags[1], 0);
    EXPECT_EQ(kept->flags[3], 1);
    auto reset = CopyNode(*n, true);
    EXPECT_EQ(reset->x0, 10);
}

TEST(PathNode, AnchorsAndJoinTypes) {
    CQB_VemoSubPath sp;
    sp.MoveTo(0, 0);
    sp.CurveTo(1, 1, 2, 2, 3, 3);
    sp.LineTo(4, 4);
    CQB_VemoPathNode* c1 = sp.nodes[1].get();
    CQB_VemoPathNode* c2 = sp.nodes[2].get();
    EXPECT_EQ(PrevAnchorNode(c2), sp.nodes[0].get());
    EXPECT_EQ(NextAnchorNode(c1), sp.nodes[3].get());
    EXPECT_EQ(NextAnchorNode(sp.nodes[4].get()), sp.nodes[4].get());
    EXPECT_EQ(PrevAnchorNode(nullptr), nullptr);

    CQB_VemoSubPath controls;
    controls.AppendNode(make_node(0, 0, kNodeControl));
    EXPECT_EQ(PrevAnchorNode(controls.nodes[0].get()), nullptr);

    SetNodeJoinType(sp.nodes[3].get(), kJoinCorner);
    EXPECT_EQ(sp.nodes[3]->joinType, kJoinCorner);
    EXPECT_EQ(c2->flags[3], 0);
    SetNodeJoinType(sp.nodes[3].get(), kJoinSmooth);
    EXPECT_EQ(c2->flags[3], 1);
    EXPECT_EQ(sp.nodes[4]->flags[3], 1);  // point neighbours are left alone
}

TEST(PathNode, NodesMadeOnOneThreadAndFreedOnAnother) {
    for (int round = 0; round < 3; ++round) {
        tarnix::geometry::NodeVector made;
        std::thread worker([&] {
            for (int i = 0; i < 20000; ++i) {
                made.push_back(make_node(i, -i));
            }
        });
        worker.join();
        for (int i = 0; i < 20000; i += 997) {
            EXPECT_EQ(made[i]->x, i);
            EXPECT_EQ(made[i]->y0, -i);
        }
        made.clear();
        tarnix::geometry::NodeVector again;
        for (int i = 0; i < 30000; ++i) {
            again.push_back(make_node(1, 2, kNodeControl));
        }
        EXPECT_EQ(again[29999]->kind, kNodeControl);
        EXPECT_EQ(again[12345]->flags[3], 1);
    }
}

TEST(SubPath, SubPathsMadeOnOneThreadAndFreedOnAnother) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<CQB_VemoSubPath>> made;
        std::thread worker([&] {
            for (int i = 0; i < 10000; ++i) {
                made.push_back(std::make_unique<CQB_VemoSubPath>());
                made.back()->MoveTo(i, -i);
                made.back()->LineTo(i + 1, -i);
            }
        });
        worker.join();
        for (int i = 0; i < 10000; i += 997) {
            ASSERT_EQ(made[i]->nodes.size(), 2u);
            EXPECT_EQ(made[i]->nodes[0]->x, i);
            EXPECT_EQ(made[i]->nodes[1]->owner, made[i].get());
        }
        made.clear();
        std::vector<std::unique_ptr<CQB_VemoSubPath>> again;
        for (int i = 0; i < 15000; ++i) {
            again.push_back(std::make_unique<CQB_VemoSubPath>());
        }
        again[14999]->MoveTo(3, 4);
        EXPECT_EQ(again[14999]->nodes[0]->y, 4);
        EXPECT_TRUE(again[7777]->nodes.empty());
        EXPECT_EQ(again[7777]->closed, 0);
    }
}

TEST(SubPath, BuildingKeepsChainAndBoxes) {
    CQB_VemoSubPath sp;
    sp.CurveTo(1, 1, 2, 2, 3, 3);  // needs a start
    EXPECT_TRUE(sp.nodes.empty());
    sp.QuadTo(1, 1, 2, 2);
    EXPECT_TRUE(sp.nodes.empty());

    sp.MoveTo(0, 0);
    sp.LineTo(10, 0);
    sp.LineTo(10, 5);
    expect_same_box(sp.nodeBox, {0, 0, 10, 5});
    sp.LineTo(10, 0);
    sp.CurveTo(10, -20, 30, -20, 30, 0);
    expect_same_box(sp.nodeBox, {0, -20, 30, 5});
    EXPECT_EQ(sp.exactBox, sp.nodeBox);  // exact only after UpdateBounds
    EXPECT_EQ(sp.nodes[4]->kind, kNodeControl);
    EXPECT_EQ(sp.nodes[6]->kind, kNodePoint);
    expect_chain(sp);

    sp.UpdateBounds();
    expect_same_box(sp.nodeBox, {0, -20, 30, 5});
    expect_same_box(sp.exactBox, {0, -15, 30, 5});  // y peaks at 0.75 * -20

    sp.QuadTo(60, 60, 90, 0);  // controls two thirds of the way to (60, 60)
    expect_positions(sp, {{0, 0},
                          {10, 0},
                          {10, 5},
                          {10, 0},
                          {10, -20},
                          {30, -20},
                          {30, 0},
                          {50, 40},
                          {70, 40},
                          {90, 0}});
    expect_chain(sp);
}

TEST(SubPath, NodeInsertionAndRemoval) {
    auto sp = open_polyline({{0, 0}, {10, 0}, {20, 0}});
    EXPECT_EQ(sp->InsertNodeBefore(1, make_node(5, 5)), 1u);
    expect_positions(*sp, {{0, 0}, {5, 5}, {10, 0}, {20, 0}});
    expect_chain(*sp);
    expect_same_box(sp->nodeBox, {0, 0, 20, 5});

    auto last = sp->PopLastNode();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->x, 20);
    EXPECT_EQ(sp->LastNode()->next, nullptr);
    EXPECT_EQ(sp->nodes.size(), 3u);

    CQB_VemoSubPath leading;
    leading.AppendNode(make_node(1, 1, kNodeControl));
    leading.AppendNode(make_node(2, 2, kNodeControl));
    leading.AppendNode(make_node(3, 3));
    leading.AppendNode(make_node(4, 4));
    leading.DropLeadingControls();
    expect_positions(leading, {{3, 3}, {4, 4}});
    expect_chain(leading);

    CQB_VemoSubPath target;
    target.MoveTo(100, 100);
    leading.MoveNodesTo(&target);
    EXPECT_TRUE(leading.nodes.empty());
    expect_positions(target, {{3, 3}, {4, 4}});
    expect_chain(target);
}

TEST(SubPath, QueriesAndLength) {
    CQB_VemoSubPath empty;
    EXPECT_EQ(empty.FirstNode(), nullptr);
    EXPECT_EQ(empty.LastAnchor(), nullptr);
    EXPECT_EQ(empty.GetLength(), 0);

    auto square = open_polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_DOUBLE_EQ(square->GetLength(), 40);

    CQB_VemoSubPath curve;
    curve.MoveTo(0, 0);
    curve.CurveTo(25, 0, 75, 0, 100, 0);
    curve.AppendNode(make_node(5, 5, kNodeControl));  // incomplete trailing cubic is not walked
    EXPECT_NEAR(curve.GetLength(), 100, 1e-6);
    EXPECT_EQ(curve.FirstAnchor(), curve.nodes[0].get());
    EXPECT_EQ(curve.LastAnchor(), curve.nodes[3].get());
}

TEST(SubPath, CloseMovesOrAddsTheLastNode) {
    struct Case {
        double gap;
        size_t nodes;
    };
    for (const Case& c : {Case{0.01, 3}, Case{0.0100001, 4}, Case{0, 3}, Case{5, 4}}) {
        auto sp = open_polyline({{0, 0}, {10, 10}, {c.gap, 0}});
        sp->Close();
        EXPECT_TRUE(sp->closed) << c.gap;
        ASSERT_EQ(sp->nodes.size(), c.nodes) << c.gap;
        EXPECT_EQ(sp->LastNode()->x, 0);
        EXPECT_EQ(sp->LastNode()->x0, 0);
        expect_chain(*sp);
    }

    auto single = open_polyline({{1, 1}});
    single->Close();
    EXPECT_FALSE(single->closed);

    auto closed = open_polyline({{0, 0}, {10, 10}, {20, 0}});
    closed->closed = 1;
    closed->Close();
    EXPECT_EQ(closed->nodes.size(), 3u);
}

TEST(SubPath, CloseIfEndsMeet) {
    struct Case {
        std::string name;
        std::vector<Pos> points;
        bool closes;
        size_t nodes_after;
    };
    const Case cases[] = {
        {"0.49 apart", {{0, 0}, {10, 0}, {10, 10}, {0.49, 0.49}}, true, 4},
        {"0.5 apart", {{0, 0}, {10, 0}, {10, 10}, {0.5, 0.5}}, false, 4},
        {"three repeats", {{0, 0}, {10, 0}, {0.05, 0}, {0.1, 0.05}, {0.02, 0.08}}, true, 3},
        {"one node", {{4, 4}}, true, 1},
    };
    for (const Case& c : cases) {
        CQB_VemoSubPath sp;
        sp.MoveTo(c.points[0].x, c.points[0].y);
        for (size_t i = 1; i < c.points.size(); ++i) {
            sp.LineTo(c.points[i].x, c.points[i].y);
        }
        sp.closed = 1;
        EXPECT_EQ(sp.CloseIfEndsMeet(), c.closes) << c.name;
        EXPECT_EQ(static_cast<bool>(sp.closed), c.closes) << c.name;
        EXPECT_EQ(sp.nodes.size(), c.nodes_after) << c.name;
        expect_chain(sp);
    }

    // A trailing cubic whose second control sits on its start is a stray end: removed.
    CQB_VemoSubPath curl;
    curl.MoveTo(0, 0);
    curl.LineTo(10, 0);
    curl.LineTo(0.2, 0.2);
    curl.CurveTo(5, 5, 0.25, 0.25, 0.3, 0.3);
    EXPECT_TRUE(curl.CloseIfEndsMeet());
    expect_positions(curl, {{0, 0}, {10, 0}, {0.2, 0.2}});
    expect_chain(curl);

    CQB_VemoSubPath empty;
    EXPECT_FALSE(empty.CloseIfEndsMeet());
}

TEST(SubPath, ReverseAndStartNode) {
    CQB_VemoSubPath sp;
    sp.MoveTo(0, 0);
    sp.CurveTo(1, 0, 2, 0, 3, 0);
    sp.Reverse();
    expect_positions(sp, {{3, 0}, {2, 0}, {1, 0}, {0, 0}});
    EXPECT_EQ(sp.nodes[1]->kind, kNodeControl);
    expect_chain(sp);

    auto open = open_polyline({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_FALSE(open->MakeStartNode(nullptr));
    EXPECT_TRUE(open->MakeStartNode(open->nodes[1].get()));
    expect_positions(*open, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(open->MakeStartNode(open->nodes[2].get()));
    expect_positions(*open, {{2, 0}, {1, 0}, {0, 0}});

    auto square = open_polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    square->closed = 1;
    ASSERT_TRUE(square->MakeStartNode(square->nodes[2].get()));
    expect_positions(*square, {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(square->LastNode()->x0, 10);
    EXPECT_TRUE(square->closed);
    expect_chain(*square);
    ASSERT_TRUE(square->MakeStartNode(square->nodes[0].get()));
    expect_positions(*square, {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}});
}

TEST(SubPath, Clones) {
    auto sp = open_polyline({{0, 0}, {10, 0}, {10, 10}});
    sp->CurveTo(5, 15, 0, 15, 0, 10);
    sp->nodes[1]->x = 12;  // current moved away from base
    sp->colour.red = 0.25;
    sp->closed = 1;
    sp->pierceMark = 1;
    sp->attribute = 9;
    sp->length = 33;
    sp->nestingState = kNestingInner;

    EXPECT_EQ(sp->Clone(CQB_VemoSubPath::kCloneSkipInner), nullptr);
    auto copy = sp->Clone();
    ASSERT_TRUE(copy);
    // The stamp is not copied: the clone is white.
    EXPECT_TRUE(copy->colour.IsEqual(tarnix::geometry::default_stroke_stamp()));
    EXPECT_EQ(copy->colour.red, 1);
    EXPECT_EQ(copy->colour.cyan, 0);
    EXPECT_EQ(copy->colour.model, CQB_Color::kModelRgb);
    EXPECT_EQ(copy->length, 0);
    EXPECT_EQ(copy->nestingState, kNestingInner);
    EXPECT_TRUE(copy->closed);
    EXPECT_EQ(copy->pierceMark, 1);
    EXPECT_EQ(copy->attribute, 9);
    EXPECT_EQ(copy->nodeBox, sp->nodeBox);
    EXPECT_EQ(copy->nodes[1]->x, 12);
    EXPECT_EQ(copy->nodes[1]->x0, 10);
    EXPECT_EQ(copy->nodes[4]->kind, kNodeControl);
    expect_chain(*copy);
    EXPECT_EQ(sp->Clone(CQB_VemoSubPath::kCloneResetBase)->nodes[1]->x0, 12);

    auto from_base = sp->CloneFromBaseCoordinates();
    EXPECT_EQ(from_base->nodes[1]->x, 10);
    EXPECT_EQ(from_base->colour.red, 0.25);
    EXPECT_EQ(from_base->nestingState, kNestingOuter);
    EXPECT_EQ(from_base->exactBox, sp->exactBox);
    expect_chain(*from_base);
}

TEST(SubPath, CircleFromItsWidth) {
    CQB_VemoSubPath sp;
    sp.SetCircle({0, 0, 10, 4});
    EXPECT_FALSE(sp.closed);
    ASSERT_EQ(sp.nodes.size(), 13u);
    expect_positions(sp, {{0, 2},
                          {0, 2 - 5 * 0.5522847498},
                          {5 - 5 * 0.5522847498, -3},
                          {5, -3},
                          {5 + 5 * 0.5522847498, -3},
                          {10, 2 - 5 * 0.5522847498},
                          {10, 2},
                          {10, 2 + 5 * 0.5522847498},
                          {5 + 5 * 0.5522847498, 7},
                          {5, 7},
                          {5 - 5 * 0.5522847498, 7},
                          {0, 2 + 5 * 0.5522847498},
                          {0, 2}});
    sp.UpdateBounds();
    expect_same_box(sp.exactBox, {0, -3, 10, 7});
}

TEST(SubPath, BoundsOfEmptyAndOwnerNotice) {
    struct RecordingList : tarnix::geometry::SubPathListLink {
        int refreshes = 0;
        void RefreshBoundsAndNotify() override { ++refreshes; }
    } list;

    CQB_VemoSubPath sp;
    sp.nodeBox = {1, 2, 3, 4};
    sp.RefreshBounds();
    EXPECT_TRUE(sp.nodeBox.is_zero());
    EXPECT_TRUE(sp.exactBox.is_zero());
    EXPECT_EQ(list.refreshes, 0);

    sp.owningList = &list;
    sp.MoveTo(1, 1);
    sp.LineTo(4, 5);
    sp.RefreshBounds();
    EXPECT_EQ(list.refreshes, 1);
    Box box;
    sp.ComputeExactBounds(&box);
    expect_same_box(box, {1, 1, 4, 5});
    CQB_VemoSubPath empty;
    empty.ComputeExactBaseBounds(&box);
    EXPECT_TRUE(box.is_zero());
}

TEST(SubPath, Transforms) {
    auto sp = open_polyline({{0, 0}, {1, 0}, {2, 3}});
    sp->Translate(5, -1);
    expect_positions(*sp, {{5, -1}, {6, -1}, {7, 2}});
    EXPECT_EQ(sp->nodes[2]->x0, 7);
    expect_same_box(sp->exactBox, {5, -1, 7, 2});

    CQB_Matrix3x3 scale{{2, 0, 0, 0, 3, 0, 1, 1, 1}};
    sp->TransformBase(scale);
    expect_positions(*sp, {{11, -2}, {13, -2}, {15, 7}});
    EXPECT_EQ(sp->nodes[2]->y0, 7);
    expect_same_box(sp->nodeBox, {11, -2, 15, 7});

    sp->TransformFromBase(CQB_Matrix3x3{});  // back onto the base
    expect_positions(*sp, {{11, -2}, {13, -2}, {15, 7}});

    CQB_Matrix3x3 halve{{1, 0, 0, 0, 1, 0, 0, 0, 2}};
    sp->ProjectFromBase(halve);
    expect_positions(*sp, {{5.5, -1}, {6.5, -1}, {7.5, 3.5}});
    expect_same_box(sp->nodeBox, {5.5, -2, 15, 7});  // widened, not reset
    expect_same_box(sp->exactBox, {5.5, -1, 7.5, 3.5});

    sp->OffsetAndFlipBase(1, 2, 10, true);
    expect_positions(*sp, {{10, 14}, {12, 14}, {14, 5}});
    expect_same_box(sp->exactBox, {10, 5, 14, 14});
}

TEST(SubPath, QuarterTurnSnapsLineEndsToZero) {
    const double c = std::cos(M_PI / 2);  // about 6e-17
    CQB_Matrix3x3 quarter{{c, 1, 0, -1, c, 0, 0, 0, 1}};
    auto sp = open_polyline({{0, 0}, {1, 0}});
    sp->TransformFromBase(quarter);
    EXPECT_EQ(sp->nodes[1]->x, 0.0);
    EXPECT_EQ(sp->nodes[1]->y, 1.0);
    EXPECT_EQ(sp->nodes[1]->x0, 1.0);  // base unchanged
}

TEST(SubPath, StrokeWalksSegments) {
    struct Call {
        char op;
        double x, y;
        bool operator==(const Call&) const = default;
    };
    struct RecordingSink : tarnix::geometry::StrokeSink {
        std::vector<Call> calls;
        void MoveTo(double x, double y) override { calls.push_back({'M', x, y}); }
        void LineTo(double x, double y) override { calls.push_back({'L', x, y}); }
        void CurveTo(double, double, double, double, double x, double y) override {
            calls.push_back({'C', x, y});
        }
        void Stroke() override { calls.push_back({'S', 0, 0}); }
    } sink;

    CQB_VemoSubPath sp;
    sp.AppendNode(make_node(9, 9, kNodeControl));  // leading control skipped
    sp.AppendNode(make_node(0, 0));
    sp.LineTo(10, 0);
    sp.CurveTo(10, 5, 5, 10, 0, 10);
    sp.closed = 1;
    sp.StrokeWithCairo(&sink);
    EXPECT_EQ(sink.calls,
              (std::vector<Call>{{'M', 0, 0}, {'L', 10, 0}, {'C', 0, 10}, {'S', 0, 0}}));
}

}  // namespace
