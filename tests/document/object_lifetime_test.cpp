// Ownership across the tree and the page: attached objects are never taken twice, and deleting
// a selection never touches an entry that an earlier delete freed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_links.h"
#include "tests/document/document_helpers.h"
#include "tests/document/text_support.h"

namespace {

using document_test::add_to;
using document_test::shape;
using text_test::RecordingAction;

TEST(ObjectLifetime, AttachedObjectIsRefusedByAnotherContainer) {
    CQB_VemoObjectGroup first;
    CQB_VemoObjectGroup second;
    CQB_VemoObject* held = add_to(first);
    CQB_VemoObject* other = add_to(second);

    EXPECT_FALSE(second.InsertChild(held, 0));
    EXPECT_FALSE(second.AppendChild(held));
    EXPECT_FALSE(second.ReplaceChild(other, held));
    EXPECT_EQ(held->parent, &first);
    ASSERT_EQ(first.children.size(), 1u);
    ASSERT_EQ(second.children.size(), 1u);
    EXPECT_EQ(second.children[0].get(), other);

    // Its own container may place it again: nothing changes.
    EXPECT_TRUE(first.AppendChild(held));
    EXPECT_EQ(first.children.size(), 1u);

    // Taken from its parent first, it moves.
    std::unique_ptr<CQB_VemoObject> moved = first.TakeChild(held);
    ASSERT_TRUE(second.AdoptChild(std::move(moved)));
    EXPECT_EQ(held->parent, &second);
    EXPECT_TRUE(first.children.empty());
}

// Under AddressSanitizer the page's destruction frees each object once.
TEST(ObjectLifetime, InsertingAnAttachedObjectBehindAnotherMovesIt) {
    auto page = std::make_unique<CQB_VemoPage>(nullptr);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* a = add_to(*layer);
    CQB_VemoObject* b = add_to(*layer);
    CQB_VemoObject* c = add_to(*layer);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* inner = add_to(*group);
    CQB_VemoObject* group_raw = group.get();
    layer->AdoptChild(std::move(group));
    CQB_VemoObject* layer_raw = layer.get();
    ASSERT_TRUE(page->AddObject(layer.release(), 0, nullptr));

    EXPECT_EQ(page->InsertObjectBehind(inner, c), 1);
    EXPECT_EQ(inner->parent, layer_raw);
    EXPECT_TRUE(group_raw->children.empty());
    ASSERT_EQ(layer_raw->children.size(), 5u);
    EXPECT_EQ(layer_raw->children[1].get(), inner);
    EXPECT_EQ(layer_raw->children[0].get(), a);
    EXPECT_EQ(layer_raw->children[2].get(), b);

    // Behind itself or into its own subtree: refused, nothing moves.
    EXPECT_EQ(page->InsertObjectBehind(c, c), 0);
    EXPECT_EQ(page->InsertObjectBehind(layer_raw, b), 0);
    EXPECT_EQ(layer_raw->parent, page->GetRoot());

    // A detached object is taken over.
    auto loose = shape();
    CQB_VemoObject* loose_raw = loose.get();
    EXPECT_EQ(page->InsertObjectBehind(loose.release(), b), 1);
    EXPECT_EQ(loose_raw->parent, layer_raw);
    page.reset();
}

struct PairCase {
    const char* name;
    bool with_undo;
};

TEST(ObjectLifetime, DeletingBothMembersOfATextOnPathPair) {
    for (const PairCase& c : {PairCase{"no undo", false}, PairCase{"undo", true}}) {
        SCOPED_TRACE(c.name);
        CQB_VemoPage page(nullptr);
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        CQB_VemoObject* layer_raw = layer.get();
        CQB_VemoObject* keep = add_to(*layer);
        auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
        CQB_VemoObject* guide = add_to(*pair);
        CQB_VemoObject* text = add_to(*pair);
        text->kind = kKindText;
        text->text_path_link = guide;
        layer->AdoptChild(std::move(pair));
        ASSERT_TRUE(page.AddObject(layer.release(), 0, nullptr));
        page.selection.Add(guide, false, false);
        page.selection.Add(text, false, false);

        RecordingAction action;
        page.DeleteObjects(nullptr, c.with_undo ? &action : nullptr);
        ASSERT_EQ(layer_raw->children.size(), 1u);
        EXPECT_EQ(layer_raw->children[0].get(), keep);
        EXPECT_EQ(action.items.size(), c.with_undo ? 1u : 0u) << "the pair is one deletion";
    }
}

TEST(ObjectLifetime, DeletingAnObjectAndTheGroupItEmpties) {
    CQB_VemoPage page(nullptr);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* inner = add_to(*group);
    CQB_VemoObject* group_raw = group.get();
    ASSERT_TRUE(page.AddObject(group.release(), 0, nullptr));
    CQB_VemoObject* other = add_to(*page.GetRoot());
    page.selection.Add(inner, false, false);
    page.selection.Add(group_raw, false, false);
    page.selection.Add(other, false, false);
    page.DeleteObjects(nullptr, nullptr);
    EXPECT_TRUE(page.GetRoot()->children.empty());
}

TEST(ObjectLifetime, AddedObjectIsFoundByItsIdOrNotAtAll) {
    CQB_VemoPage page(nullptr);
    RecordingAction action;
    auto owned = shape();
    CQB_VemoObject* added = owned.get();
    ASSERT_TRUE(page.AddObject(owned.release(), 0, &action));
    ASSERT_EQ(action.items.size(), 1u);
    const auto& item = static_cast<const CQB_UndoActionItem_Vemo_AddLayer&>(*action.items[0]);
    EXPECT_EQ(static_cast<std::uint32_t>(item.object_id), added->id);
    EXPECT_EQ(item.Resolve(page.GetRoot()), added);
    // Once the object is deleted the item resolves to nothing instead of a freed pointer.
    ASSERT_TRUE(page.DeleteObject(added, nullptr, nullptr));
    EXPECT_EQ(item.Resolve(page.GetRoot()), nullptr);
}

}  // namespace
