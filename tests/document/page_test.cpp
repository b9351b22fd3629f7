// The page: layer colours, adding and deleting with undo items, moving the selection,
// renumbering, walking the selection; and the page's guide lines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/text/wstring.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_links.h"
#include "tests/document/document_helpers.h"
#include "tests/document/text_support.h"

namespace {

using document_test::add_to;
using document_test::shape;
using text_test::RecordingAction;

using tarnix::document::UndoItemKind;

class PageFakeDocument : public tarnix::document::DocumentContext {
public:
    std::uint32_t TakePageId() override { return next_id++; }
    void DefaultPageName(CQB_WString& out) const override { out.Format(L"Page %d", 3); }
    void GetTextInsertionPoint(double* x, double* y) const override { *x = *y = 0; }
    void SetTextInsertionPoint(double, double) override {}
    std::uint32_t next_id = 7;
};

TEST(Page, NewPageTakesTheDocumentsNameIdAndWhite) {
    PageFakeDocument document;
    CQB_VemoPage page(&document);
    EXPECT_TRUE(page.name.Equals(L"Page 3", true));
    EXPECT_EQ(page.id, 7u);
    EXPECT_EQ(document.next_id, 8u);
    EXPECT_DOUBLE_EQ(page.color.red, 1);
    EXPECT_DOUBLE_EQ(page.color.green, 1);
    EXPECT_DOUBLE_EQ(page.color.blue, 1);
    ASSERT_NE(page.GetRoot(), nullptr);
    EXPECT_EQ(page.GetRoot()->kind, kKindRoot);
    EXPECT_EQ(page.GetRoot()->id, 0u);
    ASSERT_NE(page.guides, nullptr);
    EXPECT_TRUE(page.guides->show_horizontal && page.guides->show_vertical);
}

TEST(Page, GuideSnapListsFollowTheGuidelines) {
    CQB_VemoPage page(nullptr);
    EXPECT_EQ(page.dragged_guide, nullptr);
    std::vector<const CQB_VemoGuideline*> lines;
    for (int i = 0; i < 3; ++i) {
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->orientation = i == 2 ? 1 : 0;
        line->x = line->y = i;
        lines.push_back(line.get());
        ASSERT_TRUE(page.guides->Add(line));
    }
    page.RefreshGuideSnap();
    EXPECT_EQ(page.snap_index.horizontal_guides,
              (std::vector<const CQB_VemoGuideline*>{lines[0], lines[1]}));
    EXPECT_EQ(page.snap_index.vertical_guides, (std::vector<const CQB_VemoGuideline*>{lines[2]}));
    // After a removal the index names only the lines still listed.
    ASSERT_TRUE(page.guides->Remove(lines[0]));
    page.RefreshGuideSnap();
    EXPECT_EQ(page.snap_index.horizontal_guides,
              (std::vector<const CQB_VemoGuideline*>{lines[1]}));
    page.guides->ClearVertical();
    page.RefreshGuideSnap();
    EXPECT_TRUE(page.snap_index.vertical_guides.empty());
    page.guides.reset();
    page.RefreshGuideSnap();
    EXPECT_TRUE(page.snap_index.horizontal_guides.empty());
}

TEST(Page, EighteenthObjectReusesTheFirstLayerColour) {
    CQB_VemoPage page(nullptr);
    std::vector<CQB_VemoObject*> added;
    for (int i = 0; i < 18; ++i) {
        auto s = shape();
        added.push_back(s.get());
        ASSERT_TRUE(page.AddObject(s.release(), CQB_VemoPage::kAddLayerColor, nullptr));
    }
    for (CQB_VemoObject* o : {added[0], added[17]}) {
        EXPECT_NEAR(o->layer_color.red, 221 / 255.0, 1e-9);
        EXPECT_EQ(o->layer_color.green, 0);
        EXPECT_EQ(o->layer_color.blue, 0);
    }
    EXPECT_NEAR(added[16]->layer_color.red, 76 / 255.0, 1e-9);
    EXPECT_NEAR(added[16]->layer_color.blue, 17 / 255.0, 1e-9);
}

TEST(Page, AddObjectGoesToTheRootOrTheSelectedLayer) {
    CQB_VemoPage page(nullptr);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* layer_raw = layer.get();
    CQB_VemoObject* inside = add_to(*layer);
    ASSERT_TRUE(page.AddObject(layer.release(), 0, nullptr));
    page.selection.Add(inside, false, false);

    RecordingAction action;
    auto a = shape();
    CQB_VemoObject* a_raw = a.get();
    ASSERT_TRUE(page.AddObject(a.release(), 0, &action));
    EXPECT_EQ(a_raw->parent, page.GetRoot()) << "flags 0: top level even with a layer selected";
    ASSERT_EQ(action.items.size(), 1u);
    EXPECT_EQ(action.items[0]->Kind(), UndoItemKind::kAddLayer);

    auto b = shape();
    CQB_VemoObject* b_raw = b.get();
    ASSERT_TRUE(page.AddObject(b.release(), CQB_VemoPage::kAddToSelectedLayer, nullptr));
    EXPECT_EQ(b_raw->parent, layer_raw);
    EXPECT_EQ(layer_raw->expanded, 1);
    EXPECT_EQ(b_raw->page, &page);
    EXPECT_FALSE(page.AddObject(nullptr, 0, nullptr));
}

TEST(Page, DeletingTheLastShapeDeletesItsEmptyGroupAndLayer) {
    CQB_VemoPage page(nullptr);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* leaf = add_to(*group);
    layer->AdoptChild(std::move(group));
    page.AddObject(layer.release(), 0, nullptr);
    CQB_VemoObject* other = add_to(*page.GetRoot());

    RecordingAction action;
    ASSERT_TRUE(page.DeleteObject(leaf, nullptr, &action));
    ASSERT_EQ(action.items.size(), 3u);
    std::vector<std::uint32_t> kinds;
    for (const auto& item : action.items) {
        EXPECT_EQ(item->Kind(), UndoItemKind::kDeleteLayer);
        kinds.push_back(static_cast<CQB_UndoActionItem_Vemo_DeleteLayer&>(*item).object->kind);
    }
    // The shape first: undo runs the items newest first and so restores the layer, then the
    // group into it, then the shape into the group.
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{kKindShape, kKindGroup, kKindLayer}));
    ASSERT_EQ(page.GetRoot()->children.size(), 1u);
    EXPECT_EQ(page.GetRoot()->children[0].get(), other);
}

TEST(Page, DeletingAPathOfATextOnPathGroupDeletesTheGroup) {
    CQB_VemoPage page(nullptr);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* layer_raw = layer.get();
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    CQB_VemoObject* guide = add_to(*pair);
    CQB_VemoObject* text = add_to(*pair);
    text->kind = kKindText;
    text->text_path_link = guide;
    layer->AdoptChild(std::move(pair));
    page.AddObject(layer.release(), 0, nullptr);
    ASSERT_TRUE(page.DeleteObject(guide, nullptr, nullptr));
    EXPECT_TRUE(layer_raw->children.empty());
    ASSERT_EQ(page.GetRoot()->children.size(), 1u) << "the emptied layer stays";
}

TEST(Page, OrphanIsRefused) {
    CQB_VemoPage page(nullptr);
    auto loose = shape();
    RecordingAction action;
    EXPECT_FALSE(page.DeleteObject(loose.get(), nullptr, &action));
    EXPECT_FALSE(page.DeleteObject(nullptr, nullptr, &action));
    EXPECT_TRUE(action.items.empty());
}

TEST(Page, MoveSelectionIntoKeepsReverseSelectionOrder) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = add_to(*page.GetRoot());
    CQB_VemoObject* b = add_to(*page.GetRoot());
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* target = group.get();
    page.AddObject(group.release(), 0, nullptr);
    page.selection.Add(a, false, false);
    page.selection.Add(b, false, false);
    ASSERT_TRUE(page.MoveSelectionInto(target, nullptr));
    ASSERT_EQ(target->children.size(), 2u);
    EXPECT_EQ(target->children[0].get(), b);
    EXPECT_EQ(target->children[1].get(), a);
    EXPECT_TRUE(page.selection.objects.empty());
    EXPECT_FALSE(page.MoveSelectionInto(nullptr, nullptr));
}

TEST(Page, RenumberObjectsInPreOrder) {
    CQB_VemoPage page(nullptr);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* layer_raw = layer.get();
    CQB_VemoObject* first = add_to(*layer);
    CQB_VemoObject* second = add_to(*layer);
    page.AddObject(layer.release(), 0, nullptr);
    page.RenumberObjects();
    EXPECT_EQ(page.GetRoot()->order, 1);
    EXPECT_EQ(layer_raw->order, 2);
    EXPECT_EQ(first->order, 3);
    EXPECT_EQ(second->order, 4);
}

TEST(Page, GroupSelectionMakesATopLevelGroup) {
    CQB_VemoPage page(nullptr);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* a = add_to(*layer);
    CQB_VemoObject* b = add_to(*layer);
    page.AddObject(layer.release(), 0, nullptr);
    page.selection.Add(a, false, false);
    page.selection.Add(b, false, false);
    ASSERT_TRUE(page.GroupSelection());
    CQB_VemoObject* group = page.GetRoot()->children.back().get();
    EXPECT_EQ(group->kind, kKindGroup);
    EXPECT_TRUE(group->name.Equals(L"<group>", true));
    EXPECT_EQ(a->parent, group);
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(group->children[0].get(), b) << "appended from the last selected to the first";
    ASSERT_EQ(page.selection.objects.size(), 1u);
    EXPECT_EQ(page.selection.objects[0], group);
}

TEST(Page, DuplicateInPlaceAndDeleteObjects) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = add_to(*page.GetRoot());
    RecordingAction action;
    ASSERT_TRUE(page.DuplicateInPlace(a, &action));
    ASSERT_EQ(page.GetRoot()->children.size(), 2u);
    EXPECT_NE(page.GetRoot()->children[1].get(), a);
    EXPECT_EQ(action.items.size(), 1u);

    page.selection.Add(a, false, false);
    g_change_counter = 0;
    page.DeleteObjects(nullptr, nullptr);
    EXPECT_EQ(page.GetRoot()->children.size(), 1u);
    EXPECT_GE(g_change_counter, 1u);
    EXPECT_TRUE(page.selection.objects.empty());
}

TEST(Page, SelectNextObject) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = add_to(*page.GetRoot());
    CQB_VemoObject* b = add_to(*page.GetRoot());
    CQB_VemoObject* c = add_to(*page.GetRoot());
    EXPECT_EQ(page.SelectNextObject(0), c) << "front-most, nothing selected";
    EXPECT_TRUE(page.selection.objects.empty());
    page.selection.Add(a, false, false);
    EXPECT_EQ(page.SelectNextObject(0), b);
    EXPECT_EQ(page.selection.objects, (std::vector<CQB_VemoObject*>{b}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(page.SelectNextObject(1), a);
    EXPECT_EQ(page.SelectNextObject(1), c) << "wraps to the last";
}

TEST(Page, ResetSelectionSelectsVisibleUnlockedTopLevelObjects) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = add_to(*page.GetRoot());
    CQB_VemoObject* hidden = add_to(*page.GetRoot());
    hidden->visible = 0;
    CQB_VemoObject* locked = add_to(*page.GetRoot());
    locked->locked = 1;
    CQB_VemoObject* d = add_to(*page.GetRoot());
    page.selection.pivotMode = 2;
    page.ResetSelection(true);
    EXPECT_EQ(page.selection.objects, (std::vector<CQB_VemoObject*>{d, a}));
    EXPECT_EQ(page.selection.pivotMode, 5);
    page.ResetSelection(false);
    EXPECT_TRUE(page.selection.objects.empty());
    EXPECT_FALSE(a->IsSelected());
}

TEST(Page, PendingListsAndNameAndColour) {
    CQB_VemoPage page(nullptr);
    page.AddPendingObject(new CQB_VemoObject(), 0);
    page.AddPendingObject(new CQB_VemoObject(), 2);
    auto ignored = std::make_unique<CQB_VemoObject>();
    page.AddPendingObject(ignored.get(), 3);
    EXPECT_EQ(page.pending[0].size() + page.pending[1].size() + page.pending[2].size(), 2u);
    page.ClearPendingObjects(true);
    EXPECT_TRUE(page.pending[0].empty() && page.pending[2].empty());

    g_change_counter = 0;
    page.SetName(CQB_WString(L"A"));
    page.SetName(CQB_WString(L"A"));
    EXPECT_EQ(g_change_counter, 1u);
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    page.SetColor(red);
    page.SetColor(red);
    EXPECT_EQ(g_change_counter, 2u);
}

TEST(GuideLines, AddRemoveAndClear) {
    CQB_VemoGuidelineList list;
    auto make = [](int orientation, double x, double y) {
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->orientation = orientation;
        line->x = x;
        line->y = y;
        return line;
    };
    auto first = make(0, 1, 2);
    const CQB_VemoGuideline* first_raw = first.get();
    EXPECT_TRUE(list.Add(first));
    auto twin = make(0, 1, 2);
    EXPECT_FALSE(list.Add(twin)) << "same point, same orientation";
    ASSERT_NE(twin, nullptr) << "a refused line stays the caller's";
    auto vertical = make(1, 1, 2);
    EXPECT_TRUE(list.Add(vertical)) << "other orientation, other list";
    EXPECT_EQ(list.horizontal.size(), 1u);
    EXPECT_EQ(list.vertical.size(), 1u);
    EXPECT_FALSE(list.Remove(twin.get())) << "equal but not the same line";
    std::unique_ptr<CQB_VemoGuideline> none;
    EXPECT_FALSE(list.Add(none));
    EXPECT_FALSE(list.Remove(nullptr));
    list.ClearVertical();
    EXPECT_TRUE(list.vertical.empty());
    EXPECT_EQ(list.horizontal.size(), 1u);
    EXPECT_TRUE(list.Remove(first_raw));
    EXPECT_TRUE(list.horizontal.empty());

    CQB_VemoGuideline fresh;
    EXPECT_EQ(fresh.color.blue, 1);
    EXPECT_EQ(fresh.color.red, 0);
    EXPECT_EQ(fresh.visible, 1);
}

}  // namespace
