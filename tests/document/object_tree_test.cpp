// Object tree: insertion, removal, reordering, lookups and the collectors.
#include <gtest/gtest.h>

#include <vector>

#include "document/objects/child_batch.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::Container;

class ObjectTreeTest : public ::testing::Test {
protected:
    void SetUp() override { g_change_counter = 0; }
};

CQB_VemoObject* object_tree_add(CQB_VemoObject& holder, std::uint32_t kind = kKindShape) {
    auto child = std::make_unique<CQB_VemoObject>();
    child->kind = kind;
    CQB_VemoObject* raw = child.get();
    holder.AdoptChild(std::move(child));
    return raw;
}

CQB_VemoObject* add_container(CQB_VemoObject& holder, std::uint32_t kind) {
    auto child = std::make_unique<Container>(kind);
    CQB_VemoObject* raw = child.get();
    holder.AdoptChild(std::move(child));
    return raw;
}

std::vector<CQB_VemoObject*> order_of(const CQB_VemoObject& holder) {
    std::vector<CQB_VemoObject*> out;
    for (const auto& child : holder.children) {
        out.push_back(child.get());
    }
    return out;
}

TEST_F(ObjectTreeTest, InsertChildClampsTheIndex) {
    struct Case {
        int index;
        int expected_position;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {3, 3}, {100, 3}};
    for (const Case& c : cases) {
        CQB_VemoObject group;
        group.kind = kKindGroup;
        object_tree_add(group);
        object_tree_add(group);
        object_tree_add(group);
        auto x = std::make_unique<CQB_VemoObject>();
        CQB_VemoObject* raw = x.get();
        ASSERT_TRUE(group.AdoptChild(std::move(x), c.index));
        EXPECT_EQ(group.IndexOfChild(raw), c.expected_position) << "index " << c.index;
        EXPECT_EQ(group.children.size(), 4u);
        EXPECT_EQ(raw->parent, &group);
    }
}

TEST_F(ObjectTreeTest, InsertRefusesNullAndAcceptsAnExistingChildUnchanged) {
    CQB_VemoObject group;
    group.kind = kKindGroup;
    CQB_VemoObject* a = object_tree_add(group);
    object_tree_add(group);
    EXPECT_FALSE(group.InsertChild(nullptr, 0));
    g_change_counter = 0;
    EXPECT_TRUE(group.InsertChild(a, 1));
    EXPECT_EQ(group.IndexOfChild(a), 0);
    EXPECT_EQ(group.children.size(), 2u);
    EXPECT_EQ(g_change_counter, 0u);
}

TEST_F(ObjectTreeTest, InsertGivesTheLayerColourExceptInLayersAndTheRoot) {
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    struct Case {
        std::uint32_t holder_kind;
        bool takes_colour;
    };
    const Case cases[] = {{kKindGroup, true}, {kKindLayer, false}, {kKindShape, true}};
    for (const Case& c : cases) {
        CQB_VemoObject holder;
        holder.kind = c.holder_kind;
        holder.layer_color = red;
        CQB_VemoObject* child = object_tree_add(holder);
        EXPECT_EQ(child->layer_color.red == 1.0, c.takes_colour) << "kind " << c.holder_kind;
    }
    CQB_VemoObjectRoot root;
    root.layer_color = red;
    EXPECT_EQ(object_tree_add(root)->layer_color.red, 0.0);
}

TEST_F(ObjectTreeTest, InsertWidensTheBoxes) {
    CQB_VemoObject layer;
    layer.kind = kKindLayer;
    auto first = std::make_unique<CQB_VemoObject>();
    first->node_bounds = {0, 0, 10, 10};
    first->bounds = {1, 1, 9, 9};
    layer.AdoptChild(std::move(first));
    EXPECT_EQ(layer.node_bounds, (CQB_VemoObject::Box{0, 0, 10, 10}));
    EXPECT_EQ(layer.bounds, (CQB_VemoObject::Box{1, 1, 9, 9}));

    // An empty group and a shape without geometry leave the boxes as they were.
    object_tree_add(layer, kKindGroup);
    object_tree_add(layer, kKindShape);
    EXPECT_EQ(layer.node_bounds, (CQB_VemoObject::Box{0, 0, 10, 10}));
    EXPECT_EQ(layer.bounds, (CQB_VemoObject::Box{1, 1, 9, 9}));

    auto second = std::make_unique<CQB_VemoObject>();
    second->node_bounds = {5, -5, 20, 8};
    second->bounds = {6, -4, 19, 7};
    layer.AdoptChild(std::move(second));
    EXPECT_EQ(layer.node_bounds, (CQB_VemoObject::Box{0, -5, 20, 10}));
    EXPECT_EQ(layer.bounds, (CQB_VemoObject::Box{1, -4, 19, 9}));
}

TEST_F(ObjectTreeTest, InsertGivesTheWholeSubtreeThePageAndMarksTheHolder) {
    CQB_VemoObjectRoot root(reinterpret_cast<CQB_VemoPage*>(0x10));
    auto group = std::make_unique<CQB_VemoObject>();
    group->kind = kKindGroup;
    CQB_VemoObject* inner = object_tree_add(*group);
    g_change_counter = 0;
    root.AdoptChild(std::move(group));
    EXPECT_EQ(inner->page, root.page);
    EXPECT_EQ(g_change_counter, 1u);
}

TEST_F(ObjectTreeTest, RemoveChildOfAStrangerChangesNothing) {
    CQB_VemoObject layer;
    layer.kind = kKindLayer;
    object_tree_add(layer);
    CQB_VemoObject stranger;
    layer.thumbnail_stale = 0;
    g_change_counter = 0;
    int index = -7;
    EXPECT_FALSE(layer.RemoveChild(&stranger, false, &index));
    EXPECT_FALSE(layer.RemoveChild(nullptr, true, &index));
    EXPECT_EQ(g_change_counter, 0u);
    EXPECT_EQ(layer.thumbnail_stale, 0);
    EXPECT_EQ(index, -7);
    EXPECT_EQ(layer.children.size(), 1u);
    EXPECT_FALSE(stranger.RemoveFromParent());
}

TEST_F(ObjectTreeTest, ARemovedChildKeepsItsPagePosition) {
    CQB_VemoObject layer;
    layer.kind = kKindLayer;
    CQB_VemoObject* group = object_tree_add(layer, kKindGroup);
    group->transform.Translate(10, 0);
    CQB_VemoObject* child = object_tree_add(*group);
    child->transform.Translate(0, 5);
    int index = -1;
    ASSERT_TRUE(group->RemoveChild(child, false, &index));
    std::unique_ptr<CQB_VemoObject> owned(child);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_DOUBLE_EQ(child->transform.m[6], 10.0);
    EXPECT_DOUBLE_EQ(child->transform.m[7], 5.0);
    EXPECT_TRUE(group->children.empty());
}

TEST_F(ObjectTreeTest, TakeAndReplaceHandOwnershipBack) {
    CQB_VemoObject group;
    group.kind = kKindGroup;
    CQB_VemoObject* a = object_tree_add(group);
    CQB_VemoObject* b = object_tree_add(group);
    std::unique_ptr<CQB_VemoObject> taken = group.TakeChild(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(group.TakeChild(a), nullptr);
    EXPECT_EQ(order_of(group), (std::vector<CQB_VemoObject*>{b}));

    auto replacement = std::make_unique<CQB_VemoObject>();
    CQB_VemoObject* r = replacement.get();
    EXPECT_FALSE(group.ReplaceChild(a, r));
    EXPECT_FALSE(group.ReplaceChild(b, nullptr));
    ASSERT_TRUE(group.ReplaceChild(b, replacement.release()));
    std::unique_ptr<CQB_VemoObject> old(b);
    EXPECT_EQ(order_of(group), (std::vector<CQB_VemoObject*>{r}));
    EXPECT_EQ(b->parent, nullptr);
}

TEST_F(ObjectTreeTest, RemoveAllChildrenDetachesOrDeletes) {
    CQB_VemoObject group;
    group.kind = kKindGroup;
    group.transform.Translate(0, 7);
    CQB_VemoObject* a = object_tree_add(group);
    CQB_VemoObject* b = object_tree_add(group);
    group.RemoveAllChildren(false);
    std::unique_ptr<CQB_VemoObject> own_a(a), own_b(b);
    EXPECT_TRUE(group.children.empty());
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_DOUBLE_EQ(b->transform.m[7], 7.0);

    object_tree_add(group);
    g_change_counter = 0;
    group.RemoveAllChildren(true);
    EXPECT_TRUE(group.children.empty());
    EXPECT_EQ(g_change_counter, 1u);
}

TEST_F(ObjectTreeTest, ZOrderMoves) {
    enum Move { kToFront, kForward, kBackward, kToBack };
    struct Case {
        Move move;
        int start;
        int end;
        std::uint32_t counted;
    };
    const Case cases[] = {
        {kForward, 2, 2, 0},  {kForward, 0, 1, 1},  {kToFront, 0, 2, 1}, {kToFront, 2, 2, 0},
        {kBackward, 0, 0, 0}, {kBackward, 2, 1, 1}, {kToBack, 1, 0, 1},  {kToBack, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CQB_VemoObject layer;
        layer.kind = kKindLayer;
        object_tree_add(layer);
        object_tree_add(layer);
        object_tree_add(layer);
        CQB_VemoObject* moved = layer.GetChild(c.start);
        moved->thumbnail_stale = 0;
        g_change_counter = 0;
        switch (c.move) {
            case kToFront:
                moved->BringToFront();
                break;
            case kForward:
                moved->BringForward();
                break;
            case kBackward:
                moved->SendBackward();
                break;
            case kToBack:
                moved->SendToBack();
                break;
        }
        EXPECT_EQ(layer.IndexOfChild(moved), c.end) << "move " << c.move << " from " << c.start;
        EXPECT_EQ(g_change_counter, c.counted);
        EXPECT_EQ(moved->thumbnail_stale, 0);
        EXPECT_EQ(layer.children.size(), 3u);
    }
    CQB_VemoObject alone;
    alone.BringToFront();
    EXPECT_EQ(g_change_counter, 0u);
}

TEST_F(ObjectTreeTest, DeleteEmptyContainersKeepsAGroupEmptiedOnTheWay) {
    CQB_VemoObject layer;
    layer.kind = kKindLayer;
    CQB_VemoObject* outer = object_tree_add(layer, kKindGroup);
    object_tree_add(*outer, kKindGroup);
    CQB_VemoObject* empty_top = object_tree_add(layer, kKindGroup);
    CQB_VemoObject* shape = object_tree_add(layer);
    (void)empty_top;
    layer.DeleteEmptyContainers(true);
    EXPECT_EQ(order_of(layer), (std::vector<CQB_VemoObject*>{outer, shape}));
    EXPECT_TRUE(outer->children.empty());

    // Kept rather than deleted: the caller receives them.
    CQB_VemoObject* inner = object_tree_add(*outer, kKindGroup);
    std::vector<std::unique_ptr<CQB_VemoObject>> removed;
    layer.DeleteEmptyContainers(false, &removed);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].get(), inner);
    EXPECT_EQ(inner->parent, nullptr);
}

TEST_F(ObjectTreeTest, LookupsAndAncestry) {
    CQB_VemoObjectRoot root;
    CQB_VemoObject* layer = add_container(root, kKindLayer);
    CQB_VemoObject* group = add_container(*layer, kKindGroup);
    CQB_VemoObject* inner = add_container(*group, kKindGroup);
    CQB_VemoObject* first = object_tree_add(*inner);
    CQB_VemoObject* second = object_tree_add(*inner);
    CQB_VemoObject* top_shape = object_tree_add(root);

    EXPECT_EQ(first->GetParentLayer(), layer);
    EXPECT_EQ(top_shape->GetParentLayer(), nullptr);
    EXPECT_EQ(first->GetEnclosingTopContainer(), layer);
    EXPECT_EQ(group->GetEnclosingTopContainer(), layer);
    EXPECT_EQ(layer->GetEnclosingTopContainer(), nullptr);
    EXPECT_EQ(top_shape->GetEnclosingTopContainer(), nullptr);

    struct Depth {
        CQB_VemoObject* object;
        int depth;
    };
    const Depth depths[] = {{layer, 0}, {group, 1}, {inner, 2}, {first, 3}, {top_shape, 0}};
    for (const Depth& d : depths) {
        EXPECT_EQ(d.object->GetNestingDepth(), d.depth);
    }
    EXPECT_EQ(second->GetPreviousSibling(), first);
    EXPECT_EQ(first->GetPreviousSibling(), nullptr);
    EXPECT_TRUE(root.IsAncestorOf(second));
    EXPECT_TRUE(group->IsAncestorOf(first));
    EXPECT_FALSE(first->IsAncestorOf(group));
    EXPECT_FALSE(root.IsAncestorOf(nullptr));

    int index = -1;
    EXPECT_EQ(inner->FindChildById(second->id, &index), second);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(layer->FindChildById(first->id, nullptr), nullptr);
    EXPECT_EQ(inner->GetChild(-1), nullptr);
    EXPECT_EQ(inner->GetChild(2), nullptr);
    EXPECT_EQ(inner->IndexOfChild(nullptr), -1);
}

TEST_F(ObjectTreeTest, CollectLeavesFiltersLockedAndHidden) {
    CQB_VemoObject layer;
    layer.kind = kKindLayer;
    CQB_VemoObject* plain = object_tree_add(layer);
    CQB_VemoObject* group = object_tree_add(layer, kKindGroup);
    CQB_VemoObject* hidden = object_tree_add(*group);
    hidden->visible = 0;
    CQB_VemoObject* locked = object_tree_add(*group);
    locked->locked = 1;
    group->locked = 1;  // a container's own flags are not tested
    struct Case {
        std::uint32_t flags;
        std::vector<CQB_VemoObject*> leaves;
    };
    const Case cases[] = {
        {0, {plain, hidden, locked}},
        {1, {plain, locked}},
        {2, {plain, hidden}},
        {3, {plain}},
    };
    for (const Case& c : cases) {
        CQB_VemoObject::ObjectList out;
        layer.CollectLeaves(out, c.flags);
        EXPECT_EQ(out, c.leaves) << "flags " << c.flags;
    }
}

TEST_F(ObjectTreeTest, TheRootCollectsThroughItsChildren) {
    CQB_VemoObjectRoot root;
    CQB_VemoObject* shown = object_tree_add(root);
    CQB_VemoObject* hidden = object_tree_add(root);
    hidden->visible = 0;
    CQB_VemoObject* image = object_tree_add(root, kKindImage);
    CQB_VemoObject::ObjectList visible;
    root.CollectVisible(visible);
    EXPECT_EQ(visible, (CQB_VemoObject::ObjectList{shown, image}));
    CQB_VemoObject::ObjectList non_images;
    root.CollectVisibleNonImages(non_images, 1);
    EXPECT_EQ(non_images, (CQB_VemoObject::ObjectList{shown}));
    CQB_VemoObject::ObjectList images;
    root.CollectVisibleImages(images);
    EXPECT_EQ(images, (CQB_VemoObject::ObjectList{image}));
}

TEST_F(ObjectTreeTest, TheRootStaysVisibleAndUnlocked) {
    CQB_VemoObjectRoot root;
    CQB_VemoObject* layer = object_tree_add(root, kKindLayer);
    root.SetVisible(false);
    root.SetLocked(true);
    EXPECT_EQ(root.visible, 1);
    EXPECT_EQ(root.locked, 0);
    EXPECT_EQ(layer->visible, 0);
    EXPECT_EQ(layer->locked, 1);
    root.ToggleVisible();
    EXPECT_EQ(layer->visible, 1);
    EXPECT_TRUE(root.IsContainer());
    root.selected = 1;
    EXPECT_FALSE(root.IsSelected());
}

// A batch of inserts and removals leaves the bounds alone until its last guard ends, then gives
// the container and its ancestors the bounds the same children give without a batch.
TEST_F(ObjectTreeTest, ABatchComputesTheBoundsOnceAtItsEnd) {
    auto boxed = [](double x1, double y1, double x2, double y2) {
        auto child = std::make_unique<CQB_VemoObject>();
        child->kind = kKindShape;
        child->node_bounds = child->bounds = tarnix::geometry::Box{x1, y1, x2, y2};
        return child;
    };
    CQB_VemoObjectRoot plain_root, batch_root;
    CQB_VemoObject* plain = add_container(plain_root, kKindLayer);
    CQB_VemoObject* batched = add_container(batch_root, kKindLayer);
    CQB_VemoObject* gone = nullptr;
    {
        tarnix::document::ChildBatch outer(*batched);
        {
            tarnix::document::ChildBatch inner(*batched);
            batched->AdoptChild(boxed(0, 0, 10, 10));
            gone = batched->children.back().get();
            batched->AdoptChild(boxed(20, 5, 30, 40));
        }
        EXPECT_TRUE(batched->bounds.is_zero());
        batched->AdoptChild(boxed(-5, 2, 1, 3));
        batched->RemoveChild(gone, true, nullptr);
        EXPECT_TRUE(batched->bounds.is_zero());
        EXPECT_TRUE(batch_root.bounds.is_zero());
    }
    plain->AdoptChild(boxed(20, 5, 30, 40));
    plain->AdoptChild(boxed(-5, 2, 1, 3));
    for (const auto* pair : {&plain->bounds, &plain_root.bounds}) {
        EXPECT_EQ(pair->x1, -5);
        EXPECT_EQ(pair->y1, 2);
        EXPECT_EQ(pair->x2, 30);
        EXPECT_EQ(pair->y2, 40);
    }
    for (const auto* pair : {&batched->bounds, &batched->node_bounds, &batch_root.bounds}) {
        EXPECT_EQ(pair->x1, -5);
        EXPECT_EQ(pair->y1, 2);
        EXPECT_EQ(pair->x2, 30);
        EXPECT_EQ(pair->y2, 40);
    }
}

}  // namespace
