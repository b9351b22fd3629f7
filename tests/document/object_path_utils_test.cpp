// Object flags, node insertion and search, sub-path utilities, the importers' shift and the
// lookups of an object's top container.
#include <gtest/gtest.h>

#include <cmath>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/cubic_bezier.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::adopt;
using document_test::Container;
using document_test::line;

class ObjectPathUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { g_change_counter = 0; }
};

TEST_F(ObjectPathUtilsTest, ShowingInsideAHiddenLayerIsRefused) {
    CQB_VemoObjectRoot root;
    auto* layer = adopt(root, std::make_unique<Container>(kKindLayer));
    auto* shape = adopt(*layer, line(0, 0, 10, 10));
    layer->visible = 0;
    g_change_counter = 0;
    shape->SetVisible(false);
    EXPECT_FALSE(shape->IsVisible());
    EXPECT_EQ(g_change_counter, 1u);
    shape->SetVisible(true);
    EXPECT_FALSE(shape->IsVisible());
    EXPECT_EQ(g_change_counter, 1u);
    shape->ToggleVisible();
    EXPECT_FALSE(shape->IsVisible());
    layer->SetVisible(true);
    EXPECT_TRUE(shape->IsVisible());
}

TEST_F(ObjectPathUtilsTest, SelectionReachesDerivedObjectsAndChildren) {
    Container group(kKindGroup);
    auto* child = adopt(group, line(0, 0, 1, 1));
    child->dash_object = std::make_unique<CQB_VemoObjectShape>();
    child->dash_object->source_object = child;
    g_change_counter = 0;
    group.SetSelected(true, false);
    EXPECT_TRUE(group.IsSelected());
    EXPECT_FALSE(child->IsSelected());
    group.SetSelected(true, true);
    EXPECT_TRUE(child->IsSelected());
    EXPECT_TRUE(child->dash_object->selected);
    // A derived object answers for its source.
    child->selected = 0;
    EXPECT_FALSE(child->dash_object->IsSelected());
    EXPECT_EQ(g_change_counter, 0u);
}

TEST_F(ObjectPathUtilsTest, ToggleVisibleInvertsEachChild) {
    Container group(kKindGroup);
    auto* a = adopt(group, line(0, 0, 1, 1));
    auto* b = adopt(group, line(0, 0, 1, 1));
    group.visible = 0;
    a->visible = 0;
    group.ToggleVisible();
    EXPECT_TRUE(group.IsVisible());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    // Hiding the group again: the hidden child may not be shown inside a hidden group.
    group.ToggleVisible();
    EXPECT_FALSE(group.IsVisible());
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
}

TEST_F(ObjectPathUtilsTest, LockingAndPlainAttributes) {
    Container group(kKindGroup);
    auto* a = adopt(group, line(0, 0, 1, 1));
    group.SetLocked(true);
    EXPECT_TRUE(a->locked);
    group.ToggleLocked();
    EXPECT_FALSE(a->locked);
    g_change_counter = 0;
    a->SetTool(-3);
    std::uint32_t tool = 9;
    a->GetTool(&tool);
    EXPECT_EQ(tool, 0u);
    EXPECT_EQ(g_change_counter, 0u);
    a->SetTool(2);
    a->SetTool(2);
    EXPECT_EQ(g_change_counter, 1u);
}

TEST_F(ObjectPathUtilsTest, InsertNodeOnAStraightSegment) {
    auto shape = line(0, 0, 96, 0);
    auto& nodes = shape->path_list.subPaths.front()->nodes;
    CQB_VemoPathNode* from = nodes[0].get();
    CQB_VemoPathNode* to = nodes[1].get();
    EXPECT_FALSE(shape->InsertNodeOnSegment(0.5, 0.2, nullptr, to));
    ASSERT_TRUE(shape->InsertNodeOnSegment(0.5, 0.2, from, to));
    ASSERT_EQ(nodes.size(), 3u);
    const CQB_VemoPathNode& added = *nodes[1];
    EXPECT_EQ(added.x, 48);
    EXPECT_EQ(added.y, 0);
    EXPECT_EQ(added.x0, 48);
    EXPECT_FALSE(added.IsControl());
    EXPECT_EQ(added.prev, from);
    EXPECT_EQ(added.next, to);
    EXPECT_EQ(from->next, &added);
    EXPECT_EQ(to->prev, &added);
    EXPECT_EQ(added.owner, shape->path_list.subPaths.front().get());
    // Beyond the end the node lands on the end.
    ASSERT_TRUE(shape->InsertNodeOnSegment(3, 0, nodes[1].get(), to));
    EXPECT_EQ(nodes[2]->x, 96);
}

TEST_F(ObjectPathUtilsTest, InsertNodeOnACubicKeepsItsShape) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    sub_path->MoveTo(0, 0);
    sub_path->CurveTo(0, 96, 96, 96, 96, 0);
    shape->path_list.AddSubPath(std::move(sub_path));
    auto& nodes = shape->path_list.subPaths.front()->nodes;
    const CQB_VemoCubicBezier before{{0, 0}, {0, 96}, {96, 96}, {96, 0}};

    ASSERT_TRUE(shape->InsertNodeOnSegment(0.5, 0.7, nodes[0].get(), nodes[3].get()));
    ASSERT_EQ(nodes.size(), 7u);
    const int kinds[] = {kNodePoint,   kNodeControl, kNodeControl, kNodePoint,
                         kNodeControl, kNodeControl, kNodePoint};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->kind, kinds[i]) << i;
        if (i > 0) {
            EXPECT_EQ(nodes[i]->prev, nodes[i - 1].get());
        }
    }
    // The apex is nearest to the pointer.
    EXPECT_NEAR(nodes[3]->x, 48, 0.01);
    EXPECT_NEAR(nodes[3]->y, 72, 0.01);
    auto p = [&](std::size_t i) { return CQB_Point<double>{nodes[i]->x, nodes[i]->y}; };
    const CQB_VemoCubicBezier first{p(0), p(1), p(2), p(3)};
    const CQB_VemoCubicBezier second{p(3), p(4), p(5), p(6)};
    for (int k = 0; k <= 20; ++k) {
        const CQB_Point<double> sample = before.PointAt(k / 20.0);
        CQB_Point<double> near_first, near_second;
        NearestPointOnCubic(first, sample, &near_first);
        NearestPointOnCubic(second, sample, &near_second);
        const double gap = std::min(std::hypot(sample.x - near_first.x, sample.y - near_first.y),
                                    std::hypot(sample.x - near_second.x, sample.y - near_second.y));
        EXPECT_LT(gap, 0.01) << "sample " << k;
    }
}

TEST_F(ObjectPathUtilsTest, ShiftAndFlipYMovesChildrenAndBases) {
    Container group(kKindGroup);
    auto* child = adopt(group, line(110, 120, 130, 140));
    group.ShiftAndFlipY(10, 0, 20, 500, true);
    const CQB_VemoPathNode& first = *child->path_list.subPaths.front()->nodes[0];
    EXPECT_EQ(first.x0, 100);
    EXPECT_EQ(first.y0, 400);
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(first.y, 400);
    EXPECT_EQ(child->bounds.y1, 380);
    EXPECT_EQ(child->bounds.y2, 400);

    auto plain = line(110, 120, 130, 140);
    plain->ShiftAndFlipY(10, 0, 20, 500, false);
    EXPECT_EQ(plain->path_list.subPaths.front()->nodes[0]->y, 100);
}

TEST_F(ObjectPathUtilsTest, TopContainerLookups) {
    CQB_VemoObjectRoot root;
    auto* layer = adopt(root, std::make_unique<Container>(kKindLayer));
    auto* group = adopt(*layer, std::make_unique<Container>(kKindGroup));
    auto* inner = adopt(*group, line(0, 0, 1, 1));
    auto* direct = adopt(*layer, line(0, 0, 1, 1));
    CQB_VemoObjectShape loose;
    EXPECT_EQ(direct->GetContainingLayer(), layer);
    EXPECT_EQ(inner->GetContainingLayer(), layer);
    EXPECT_EQ(layer->GetContainingLayer(), nullptr);
    EXPECT_EQ(loose.GetContainingLayer(), nullptr);
    EXPECT_EQ(CQB_VemoObject::GetRootChild(inner), layer);
    EXPECT_EQ(CQB_VemoObject::GetRootChild(layer), layer);
    EXPECT_EQ(CQB_VemoObject::GetRootChild(&loose), &loose);
    const double zero[4] = {0, 0, 0, 0};
    const double some[4] = {0, 0, 0, 1};
    EXPECT_TRUE(CQB_VemoObject::IsZeroBox(zero));
    EXPECT_FALSE(CQB_VemoObject::IsZeroBox(some));
}

TEST_F(ObjectPathUtilsTest, CountsReverseAndClose) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.MoveTo(0, 0, 0);
    shape->path_list.LineTo(96, 0);
    shape->path_list.LineTo(96, 96);
    shape->path_list.FinishOpenSubPath(0);
    shape->path_list.AddRectangle(200, 200, 300, 300);
    EXPECT_EQ(shape->CountSubPaths(), 2);
    EXPECT_EQ(shape->CountNodes(), 3 + 5);
    EXPECT_EQ(shape->CountAnchors(), 3 + 4);

    g_change_counter = 0;
    shape->ReverseSubPaths();
    EXPECT_EQ(g_change_counter, 1u);
    EXPECT_EQ(shape->path_list.subPaths.front()->nodes[0]->x, 96);

    g_change_counter = 0;
    shape->CloseOpenSubPaths();
    EXPECT_EQ(g_change_counter, 1u);
    EXPECT_TRUE(shape->path_list.subPaths.front()->closed);
    g_change_counter = 0;
    shape->CloseOpenSubPaths();
    EXPECT_EQ(g_change_counter, 0u);

    CQB_VemoObjectShape empty;
    empty.ReverseSubPaths();
    EXPECT_EQ(g_change_counter, 0u);
    EXPECT_EQ(empty.CountNodes(), 0);
}

TEST_F(ObjectPathUtilsTest, FindNodesInInches) {
    auto shape = line(0, 0, 96, 0);
    CQB_VemoPathNode* end = shape->path_list.subPaths.front()->nodes[1].get();
    EXPECT_EQ(shape->FindNodeAt(1.01, 0, 0), end);
    EXPECT_EQ(shape->FindNodeAt(1.1, 0, 0), nullptr);
    double distance = -1;
    EXPECT_EQ(shape->FindNodeNear(1.05, 0, 0, &distance), end);
    EXPECT_NEAR(distance, 4.8, 1e-9);
}

}  // namespace
