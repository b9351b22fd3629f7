// Node selection of the node tool and the node helpers it builds on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "document/objects/object_render.h"
#include "document/objects/shape_object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

// A point at (0,0), a cubic with handles (10,0) and (20,10) to (20,20), then the point's own
// handle before it: p0 - c1 - c2 - p1.
std::unique_ptr<CQB_VemoSubPath> one_cubic() {
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(0, 0);
    sub->CurveTo(10, 0, 20, 10, 20, 20);
    return sub;
}

// Two cubics meeting at nodes[3] = (20,20), its handles (20,10) before and (20,25) after.
std::unique_ptr<CQB_VemoSubPath> two_cubics() {
    auto sub = one_cubic();
    sub->CurveTo(20, 25, 10, 40, 0, 40);
    return sub;
}

std::unique_ptr<CQB_VemoObject> triangle() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoPathList& list = shape->path_list;
    list.MoveTo(0, 0, 0);
    list.LineTo(30, 0);
    list.LineTo(0, 30);
    list.FinishOpenSubPath(0);
    list.subPaths.front()->Close();
    return shape;
}

}  // namespace

TEST(PathNodeOps, TouchesCubicAndAnchors) {
    auto curve = two_cubics();
    auto& n = curve->nodes;
    ASSERT_EQ(n.size(), 7u);
    EXPECT_TRUE(TouchesCubic(n[0].get())) << "start of a cubic";
    EXPECT_TRUE(TouchesCubic(n[3].get())) << "joint of two cubics";
    EXPECT_TRUE(TouchesCubic(n[6].get())) << "end of a cubic";
    CQB_VemoSubPath lines;
    lines.MoveTo(0, 0);
    lines.LineTo(10, 0);
    lines.LineTo(10, 10);
    EXPECT_FALSE(TouchesCubic(lines.nodes[1].get()));
    EXPECT_FALSE(TouchesCubic(nullptr));
    EXPECT_EQ(PrevAnchorNode(n[0].get()), n[0].get());
    EXPECT_EQ(PrevAnchorNode(n[1].get()), n[0].get());
    EXPECT_EQ(NextAnchorNode(n[4].get()), n[6].get());
}

TEST(PathNodeOps, JoinKindOneHidesHandles) {
    auto curve = two_cubics();
    CQB_VemoPathNode* joint = curve->nodes[3].get();
    SetNodeJoinType(joint, kJoinCorner);
    EXPECT_EQ(curve->nodes[2]->flags[CQB_VemoPathNode::kFlagVisible], 0);
    EXPECT_EQ(curve->nodes[4]->flags[CQB_VemoPathNode::kFlagVisible], 0);
    for (int kind : {0, 2, 3}) {
        SetNodeJoinType(joint, kJoinCorner);
        SetNodeJoinType(joint, kind);
        EXPECT_EQ(curve->nodes[2]->flags[CQB_VemoPathNode::kFlagVisible], 1) << kind;
        EXPECT_EQ(curve->nodes[4]->flags[CQB_VemoPathNode::kFlagVisible], 1) << kind;
    }
}

TEST(PathNodeOps, MovingAHandleKeepsTheOppositeInLineByJoin) {
    // Joint (20,20) with handles (20,10) before (length 10) and (20,25) after (length 5).
    // Moving the before-handle by (-10, 0) puts it at (10,10): direction to the joint (1,1)/√2.
    struct Case {
        int join;
        double x, y;  // where the after-handle ends up
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        {kJoinSymmetric, 20 + 10 * std::sqrt(2.0) * r, 20 + 10 * std::sqrt(2.0) * r},
        {kJoinSmooth, 20 + 5 * r, 20 + 5 * r},
        {kJoinCusp, 20, 25},
    };
    for (const Case& c : cases) {
        auto curve = two_cubics();
        CQB_VemoPathNode* joint = curve->nodes[3].get();
        joint->joinType = c.join;
        curve->nodes[2]->MoveBy(-10, 0);
        const CQB_VemoPathNode& after = *curve->nodes[4];
        EXPECT_NEAR(after.x, c.x, 1e-9) << c.join;
        EXPECT_NEAR(after.y, c.y, 1e-9) << c.join;
        EXPECT_EQ(after.x0, after.x);
        EXPECT_EQ(after.y0, after.y);
    }
}

TEST(PathNodeOps, MovingAPointCarriesItsHandles) {
    auto curve = two_cubics();
    curve->nodes[3]->MoveBy(1, 2);
    EXPECT_EQ(curve->nodes[2]->x, 21);
    EXPECT_EQ(curve->nodes[2]->y, 12);
    EXPECT_EQ(curve->nodes[4]->x, 21);
    EXPECT_EQ(curve->nodes[4]->y0, 27);
    EXPECT_EQ(curve->nodes[1]->x, 10) << "the far handle of the first cubic stays";
}

TEST(NodeSelection, AddingNodesTogglesAndMapsHandles) {
    auto shape = triangle();
    CQB_VemoSubPath* sub = shape->path_list.subPaths.front().get();
    CQB_VemoNodeSelection nodes;
    EXPECT_TRUE(nodes.AddNode(shape.get(), sub->nodes[1].get(), sub, 0));
    EXPECT_FALSE(nodes.AddNode(shape.get(), sub->nodes[1].get(), sub, 0));
    EXPECT_EQ(nodes.entries.size(), 1u);
    EXPECT_FALSE(nodes.AddNode(shape.get(), sub->nodes[1].get(), sub, 1));
    EXPECT_TRUE(nodes.entries.empty());
    EXPECT_EQ(sub->nodes[1]->flags[kNodeSelectedFlag], 0);

    // The middle handle run of c1 c2 has no point neighbour only when handles sit on both sides.
    CQB_VemoSubPath handles;
    handles.AppendNode(tarnix::geometry::make_node(0, 0, kNodeControl));
    handles.AppendNode(tarnix::geometry::make_node(1, 0, kNodeControl));
    handles.AppendNode(tarnix::geometry::make_node(2, 0, kNodeControl));
    EXPECT_FALSE(nodes.AddNode(shape.get(), handles.nodes[1].get(), &handles, 0));
    EXPECT_TRUE(nodes.entries.empty());

    auto curve = one_cubic();
    EXPECT_TRUE(nodes.AddNode(shape.get(), curve->nodes[2].get(), curve.get(), 0));
    EXPECT_EQ(nodes.entries[0].node, curve->nodes[3].get());
    EXPECT_EQ(nodes.entries[0].control, curve->nodes[2].get());
    EXPECT_FALSE(nodes.AddNode(shape.get(), curve->nodes[1].get(), curve.get(), 2));
    nodes.ClearNodeFlags();
}

TEST(NodeSelection, MovingTheLastNodeOfAClosedTriangleMovesTheFirst) {
    auto shape = triangle();
    CQB_VemoSubPath* sub = shape->path_list.subPaths.front().get();
    ASSERT_EQ(sub->nodes.size(), 4u);
    CQB_VemoNodeSelection nodes;
    nodes.AddNode(shape.get(), sub->LastNode(), sub, 0);
    nodes.MoveSelectedNodes(0.5, 0.25);
    EXPECT_EQ(sub->LastNode()->x, 48);
    EXPECT_EQ(sub->LastNode()->y, 24);
    EXPECT_EQ(sub->FirstNode()->x, 48);
    EXPECT_EQ(sub->FirstNode()->y0, 24);
    nodes.ClearNodeFlags();
}

TEST(NodeSelection, DeletingNodesSpendsTheSubPathAndHandsBackTheObject) {
    auto shape = triangle();
    CQB_VemoSubPath* sub = shape->path_list.subPaths.front().get();
    CQB_VemoNodeSelection nodes;
    nodes.AddNode(shape.get(), sub->nodes[1].get(), sub, 0);
    nodes.AddNode(shape.get(), sub->nodes[2].get(), sub, 0);
    std::vector<CQB_VemoObject*> emptied;
    std::map<CQB_VemoSubPath*, CQB_VemoObject*> owners;
    nodes.DeleteSelectedNodes(&emptied, &owners);
    EXPECT_TRUE(nodes.entries.empty());
    EXPECT_TRUE(owners.empty());
    EXPECT_EQ(shape->CountSubPaths(), 0);
    ASSERT_EQ(emptied.size(), 1u);
    EXPECT_EQ(emptied[0], shape.get());
}

TEST(NodeSelection, AHandlePickedAfterItsPointIsDeletedOnce) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto owned = two_cubics();
    CQB_VemoSubPath* sub = owned.get();
    shape->path_list.AddSubPath(std::move(owned));
    CQB_VemoNodeSelection nodes;
    ASSERT_TRUE(nodes.AddNode(shape.get(), sub->nodes[3].get(), sub, 0));
    // The handle before the point lists that point a second time.
    ASSERT_TRUE(nodes.AddNode(shape.get(), sub->nodes[2].get(), sub, 0));
    ASSERT_EQ(nodes.entries[1].node, nodes.entries[0].node);
    std::vector<CQB_VemoObject*> emptied;
    std::vector<CQB_VemoNodeRecord> survivors;
    nodes.DeleteSelectedNodes(&emptied, nullptr, &survivors);
    EXPECT_TRUE(emptied.empty());
    EXPECT_TRUE(survivors.empty());
    EXPECT_TRUE(nodes.entries.empty());
    // p0, the joined cubic's two handles, the end point.
    ASSERT_EQ(sub->nodes.size(), 4u);
    EXPECT_EQ(sub->nodes[3]->x, 0);
    EXPECT_EQ(sub->nodes[3]->y, 40);
}

TEST(NodeSelection, ANodeItsSubPathKeepsIsRecordedForReselection) {
    CQB_VemoPage page(nullptr);
    auto owned = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoObject* shape = owned.get();
    shape->path_list.AddSubPath(two_cubics());
    shape->path_list.AddSubPath(one_cubic());
    page.GetRoot()->AdoptChild(std::move(owned));
    CQB_VemoSubPath* first = shape->path_list.subPaths[0].get();
    CQB_VemoSubPath* second = shape->path_list.subPaths[1].get();
    CQB_VemoNodeSelection& nodes = page.selection.nodes;
    // Listed under a sub-path that does not hold it, the end of the first path cannot be
    // deleted there and stays; the point of the second path's cubic goes.
    CQB_VemoPathNode* kept = first->nodes[6].get();
    nodes.entries.push_back({shape, kept, second, nullptr});
    kept->flags[kNodeSelectedFlag] = 1;
    ASSERT_TRUE(nodes.AddNode(shape, first->nodes[3].get(), first, 0));
    std::vector<CQB_VemoObject*> emptied;
    std::vector<CQB_VemoNodeRecord> survivors;
    nodes.DeleteSelectedNodes(&emptied, nullptr, &survivors);
    EXPECT_TRUE(nodes.entries.empty());
    EXPECT_EQ(kept->flags[kNodeSelectedFlag], 0);
    ASSERT_EQ(survivors.size(), 1u);
    EXPECT_EQ(survivors[0].object_id, shape->id);
    EXPECT_EQ(survivors[0].sub_path, 0u);
    EXPECT_EQ(survivors[0].node, first->nodes.size() - 1);

    page.selection.ReselectNodes(survivors);
    ASSERT_EQ(nodes.entries.size(), 1u);
    EXPECT_EQ(nodes.entries[0].node, kept);
    EXPECT_EQ(nodes.entries[0].sub_path, first);
    EXPECT_EQ(kept->flags[kNodeSelectedFlag], 1);
    nodes.ClearNodeFlags();
}

TEST(NodeSelection, ReselectingPassesOverWhatIsGone) {
    CQB_VemoPage page(nullptr);
    auto owned = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoObject* shape = owned.get();
    shape->path_list.AddSubPath(two_cubics());
    page.GetRoot()->AdoptChild(std::move(owned));
    CQB_VemoSubPath* sub = shape->path_list.subPaths[0].get();
    struct Case {
        CQB_VemoNodeRecord record;
        const CQB_VemoPathNode* selected;  // null: nothing listed
    };
    const Case cases[] = {
        {{shape->id, 0, 3}, sub->nodes[3].get()},
        {{shape->id, 0, 0}, sub->nodes[0].get()},
        // A handle is listed with its point.
        {{shape->id, 0, 4}, sub->nodes[3].get()},
        {{shape->id + 1000, 0, 0}, nullptr},
        {{shape->id, 1, 0}, nullptr},
        {{shape->id, 0, 7}, nullptr},
    };
    for (const Case& c : cases) {
        page.selection.ReselectNodes({c.record});
        if (c.selected == nullptr) {
            EXPECT_TRUE(page.selection.nodes.entries.empty()) << c.record.node;
        } else {
            ASSERT_EQ(page.selection.nodes.entries.size(), 1u) << c.record.node;
            EXPECT_EQ(page.selection.nodes.entries[0].node, c.selected);
        }
        page.selection.nodes.ClearNodeFlags();
    }
}

TEST(NodeSelection, CornersAndJoinConversion) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto owned = two_cubics();
    CQB_VemoSubPath* sub = owned.get();
    shape->path_list.AddSubPath(std::move(owned));
    sub->nodes[3]->joinType = kJoinSymmetric;
    CQB_VemoNodeSelection nodes;
    nodes.AddNode(shape.get(), sub->nodes[3].get(), sub, 0);
    EXPECT_EQ(nodes.MakeSelectedCorners(), 1);
    EXPECT_EQ(sub->nodes[3]->joinType, kJoinCusp);
    nodes.ClearNodeFlags();

    CQB_VemoSubPath two;
    two.MoveTo(0, 0);
    two.LineTo(10, 0);
    nodes.AddNode(shape.get(), two.nodes[0].get(), &two, 0);
    EXPECT_EQ(nodes.MakeSelectedCorners(), 0);
    nodes.ClearNodeFlags();
}

TEST(NodeSelection, SegmentHitIsACopyWithoutItsCurve) {
    auto shape = triangle();
    CQB_VemoSubPath* sub = shape->path_list.subPaths.front().get();
    CQB_VemoPathHit hit;
    hit.startNode = sub->nodes[0].get();
    hit.endNode = sub->nodes[1].get();
    hit.parameter = 0.5;
    hit.curve = std::make_unique<CQB_VemoCubicBezier>();
    CQB_VemoNodeSelection nodes;
    nodes.SetSegmentHit(shape.get(), &hit);
    ASSERT_TRUE(nodes.segment_hit);
    EXPECT_NE(nodes.segment_hit.get(), &hit);
    EXPECT_EQ(nodes.segment_hit->endNode, sub->nodes[1].get());
    EXPECT_FALSE(nodes.segment_hit->curve);
    EXPECT_EQ(nodes.segment_hit_object, shape.get());
    nodes.SetSegmentHit(shape.get(), nullptr);
    EXPECT_FALSE(nodes.segment_hit);
    EXPECT_EQ(nodes.segment_hit_object, nullptr);
}
