// The selection list: membership rules, groups and their children, bounds, ids, empty texts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "geometry/path/sub_path.h"

namespace {

using Objects = std::vector<CQB_VemoObject*>;

CQB_VemoObject* selection_list_add_to(CQB_VemoObject& holder, double x1 = 0, double y1 = 0,
                                      double x2 = 10, double y2 = 10) {
    auto s = std::make_unique<CQB_VemoObject>();
    s->kind = kKindShape;
    if (x1 != x2 || y1 != y2) {
        s->path_list.AddRectangle(x1, y1, x2, y2);
    }
    CQB_VemoObject* raw = s.get();
    holder.AdoptChild(std::move(s));
    return raw;
}

TEST(SelectionList, AddRulesForHiddenLockedAndToggle) {
    CQB_VemoPage page(nullptr);
    CQB_VemoSelectionList& list = page.selection;
    CQB_VemoObject* hidden = selection_list_add_to(*page.GetRoot());
    hidden->visible = 0;
    CQB_VemoObject* locked = selection_list_add_to(*page.GetRoot());
    locked->locked = 1;
    CQB_VemoObject* plain = selection_list_add_to(*page.GetRoot());

    list.Add(hidden, false, false);
    EXPECT_TRUE(list.objects.empty()) << "hidden without force";
    list.Add(hidden, false, true);
    EXPECT_EQ(list.objects, Objects{hidden}) << "hidden with force";
    list.Add(locked, false, true);
    EXPECT_EQ(list.objects, Objects{hidden}) << "locked even with force";
    list.Add(nullptr, false, false);

    list.pivotMode = 1;
    list.Add(plain, true, false);
    EXPECT_EQ(list.objects, (Objects{hidden, plain})) << "toggle adds an unselected object";
    EXPECT_TRUE(plain->IsSelected());
    EXPECT_EQ(list.pivotMode, 5) << "a second member resets the pivot mode";
    list.Add(plain, true, false);
    EXPECT_EQ(list.objects, Objects{hidden}) << "toggle removes a member";
    EXPECT_FALSE(plain->IsSelected());
    EXPECT_FALSE(list.Remove(plain));
    EXPECT_FALSE(list.Remove(nullptr));
}

TEST(SelectionList, GroupReplacesItsChildrenAndSplitsWhenOneLeaves) {
    CQB_VemoPage page(nullptr);
    CQB_VemoSelectionList& list = page.selection;
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* g = group.get();
    CQB_VemoObject* a = selection_list_add_to(*group);
    CQB_VemoObject* b = selection_list_add_to(*group);
    CQB_VemoObject* c = selection_list_add_to(*group);
    page.GetRoot()->AdoptChild(std::move(group));

    list.Add(a, false, false);
    list.Add(g, false, false);
    EXPECT_EQ(list.objects, Objects{g});
    EXPECT_TRUE(a->IsSelected() && b->IsSelected() && c->IsSelected());

    ASSERT_TRUE(list.Remove(b));
    EXPECT_EQ(list.objects, (Objects{a, c}));
    EXPECT_FALSE(g->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(list.ContainsOrContainsAncestor(a));
    EXPECT_FALSE(list.ContainsOrContainsAncestor(b));
}

// Members inside groups give way to the group directly under the root, once, in order.
TEST(SelectionList, PromotedMembersAreTheirTopAncestorsWithoutRepeats) {
    CQB_VemoPage page(nullptr);
    CQB_VemoSelectionList& list = page.selection;
    auto outer = std::make_unique<CQB_VemoObjectGroup>();
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* o = outer.get();
    CQB_VemoObject* deep = selection_list_add_to(*inner);
    CQB_VemoObject* deep2 = selection_list_add_to(*inner);
    outer->AdoptChild(std::move(inner));
    CQB_VemoObject* loose = selection_list_add_to(*page.GetRoot());
    page.GetRoot()->AdoptChild(std::move(outer));
    list.quiet = true;
    list.objects = {loose, deep, deep2};
    list.PromoteToRootChildren(2);
    EXPECT_EQ(list.objects, (Objects{loose, o}));
    list.PromoteToRootChildren(2);
    EXPECT_EQ(list.objects, (Objects{loose, o})) << "already at the top: unchanged";
}

TEST(SelectionList, QuietListNeverTouchesTheSelectedState) {
    CQB_VemoSelectionList list(nullptr);
    CQB_VemoObject holder;
    CQB_VemoObject* a = selection_list_add_to(holder);
    a->selected = 1;
    list.Add(a, false, false);
    EXPECT_EQ(list.objects, Objects{a}) << "accepted whatever its state";
    CQB_VemoObject* b = selection_list_add_to(holder);
    list.Add(b, false, false);
    EXPECT_FALSE(b->IsSelected());
    list.Clear();
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(list.objects.empty());
}

TEST(SelectionList, SelectExclusiveOfAMemberKeepsTheOthers) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = selection_list_add_to(*page.GetRoot());
    CQB_VemoObject* b = selection_list_add_to(*page.GetRoot());
    CQB_VemoObject* c = selection_list_add_to(*page.GetRoot());
    page.selection.Add(a, false, false);
    page.selection.Add(b, false, false);
    page.selection.SelectExclusive(a);
    EXPECT_EQ(page.selection.objects, (Objects{a, b}));
    page.selection.SelectExclusive(c);
    EXPECT_EQ(page.selection.objects, Objects{c});
    EXPECT_FALSE(a->IsSelected());
}

TEST(SelectionList, BoundsSkipEmptyBoxesAndAnswerFalseWhenAllAreEmpty) {
    CQB_VemoPage page(nullptr);
    CQB_VemoSelectionList& list = page.selection;
    CQB_VemoObject* empty1 = selection_list_add_to(*page.GetRoot(), 0, 0, 0, 0);
    CQB_VemoObject* empty2 = selection_list_add_to(*page.GetRoot(), 0, 0, 0, 0);
    list.Add(empty1, false, false);
    list.Add(empty2, false, false);
    tarnix::geometry::Box rect{1, 2, 3, 4};
    EXPECT_FALSE(list.GetBounds(&rect, false));
    EXPECT_EQ(rect, (tarnix::geometry::Box{1, 2, 3, 4})) << "left as the caller set it";

    CQB_VemoObject* a = selection_list_add_to(*page.GetRoot(), 96, 192, 192, 288);
    CQB_VemoObject* b = selection_list_add_to(*page.GetRoot(), 288, 96, 384, 192);
    list.Add(a, false, false);
    list.Add(b, false, false);
    EXPECT_TRUE(list.GetBounds(&rect, false));
    EXPECT_EQ(rect, (tarnix::geometry::Box{96, 96, 384, 288})) << "zero boxes do not pull to 0";
    EXPECT_TRUE(list.GetBounds(&rect, true));
    EXPECT_EQ(rect, (tarnix::geometry::Box{96, 192, 192, 288}));
    double x = 0, y = 0;
    list.GetCenter(&x, &y);
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_DOUBLE_EQ(y, 2.0);
    list.GetSize(&x, &y);
    EXPECT_DOUBLE_EQ(x, 3.0);
    EXPECT_DOUBLE_EQ(y, 2.0);

    CQB_VemoSelectionList none(nullptr);
    EXPECT_FALSE(none.GetBounds(&rect, false));
    EXPECT_EQ(rect, tarnix::geometry::Box{});
}

TEST(SelectionList, RestoreFromSavedIds) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = selection_list_add_to(*page.GetRoot());
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* deep = selection_list_add_to(*layer);
    page.GetRoot()->AdoptChild(std::move(layer));
    CQB_VemoSelectionList& list = page.selection;
    list.Add(deep, false, false);
    list.Add(a, false, false);
    list.textCursorFlag = 1;
    EXPECT_EQ(list.SaveSelectedIds(1), 1);
    EXPECT_EQ(list.ids[1], (std::vector<std::uint32_t>{deep->id, a->id}));
    EXPECT_EQ(list.savedTextCursor[1], 1);
    list.Clear();
    list.ids[1].push_back(999999);
    list.RestoreSelectionFromIds(1);
    EXPECT_EQ(list.objects, (Objects{deep, a}));
    EXPECT_TRUE(deep->IsSelected());
    EXPECT_TRUE(list.ids[1].empty());
}

TEST(SelectionList, LeafCountThroughASelectedLayerFindsItsText) {
    CQB_VemoPage page(nullptr);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* layer_raw = layer.get();
    CQB_VemoObject* text = selection_list_add_to(*layer);
    text->kind = kKindText;
    page.GetRoot()->AdoptChild(std::move(layer));
    page.selection.Add(layer_raw, false, false);
    CQB_VemoObject* last = nullptr;
    EXPECT_EQ(page.selection.CountLeafObjects(&last), 1);
    EXPECT_EQ(last, text);
    EXPECT_EQ(page.selection.GetSingleText(), text);
    EXPECT_FALSE(page.selection.IsMultiple());
}

TEST(SelectionList, RemoveEmptyTextsDeselectsEveryoneItDrops) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* shape = selection_list_add_to(*page.GetRoot());
    CQB_VemoObject* empty_text = selection_list_add_to(*page.GetRoot());
    empty_text->kind = kKindText;
    CQB_VemoSelectionList& list = page.selection;
    list.Add(shape, false, false);
    EXPECT_FALSE(list.RemoveEmptyTexts(&page, nullptr)) << "no empty text: nothing changes";
    EXPECT_EQ(list.objects, Objects{shape});

    list.Add(empty_text, false, false);
    EXPECT_TRUE(list.RemoveEmptyTexts(&page, nullptr));
    EXPECT_TRUE(list.objects.empty());
    EXPECT_FALSE(shape->IsSelected()) << "a member that left the list is not left selected";
    ASSERT_EQ(page.GetRoot()->children.size(), 1u);
    EXPECT_EQ(page.GetRoot()->children[0].get(), shape);
}

TEST(SelectionList, NodesInARectangle) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = selection_list_add_to(*page.GetRoot(), 0, 0, 96, 96);
    page.selection.Add(a, false, false);
    // Drawn from right to left: a negative width moves x first. Corners (0,0) and (96,0).
    page.selection.SelectNodesInRect(1.5, -0.5, -2, 1);
    EXPECT_EQ(page.selection.nodes.entries.size(), 2u);
    page.selection.Clear();
    EXPECT_TRUE(page.selection.nodes.entries.empty());
}

TEST(SelectionList, AllNodesSkipTheRepeatedStartAndControlNodes) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = selection_list_add_to(*page.GetRoot(), 0, 0, 96, 96);
    const CQB_VemoSubPath& sub = *a->path_list.subPaths.front();
    std::size_t anchors = 0;
    for (std::size_t i = sub.closed ? 1 : 0; i < sub.nodes.size(); ++i) {
        anchors += sub.nodes[i]->IsControl() ? 0 : 1;
    }
    page.selection.Add(a, false, false);
    page.selection.SelectAllNodes();
    EXPECT_EQ(page.selection.nodes.entries.size(), anchors);
    EXPECT_EQ(anchors, 4u) << "a rectangle has four corners";
    page.selection.nodes.ClearNodeFlags();
    page.selection.SelectAllNodesOf({{a, a->path_list.subPaths.front().get()}});
    EXPECT_EQ(page.selection.nodes.entries.size(), 4u);
}

TEST(SelectionList, SortByOrderAndShadowSource) {
    CQB_VemoPage page(nullptr);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* g = group.get();
    CQB_VemoObject* inner = selection_list_add_to(*group);
    page.GetRoot()->AdoptChild(std::move(group));
    CQB_VemoObject* b = selection_list_add_to(*page.GetRoot());
    page.selection.Add(b, false, false);
    page.selection.Add(inner, false, false);
    page.selection.SortByOrder();
    EXPECT_EQ(page.selection.objects, (Objects{inner, b}));
    EXPECT_EQ(page.selection.GetShadowSourceObject(), g) << "the top-level ancestor of the first";
    EXPECT_TRUE(page.selection.IsMultiple());
}

TEST(SelectionList, DraggingReachesDescendants) {
    CQB_VemoPage page(nullptr);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* g = group.get();
    CQB_VemoObject* child = selection_list_add_to(*group);
    page.GetRoot()->AdoptChild(std::move(group));
    page.selection.Add(g, false, false);
    page.selection.SetDragging(2);
    EXPECT_EQ(g->dragging, 2);
    EXPECT_EQ(child->dragging, 2);
    EXPECT_TRUE(page.selection.CanUngroup());
    EXPECT_FALSE(page.selection.AllTextual());
}

}  // namespace
