// Design object base: ids, the change counter, copying, clearing and lookup by id.
#include "document/objects/object.h"

#include <gtest/gtest.h>

#include "document/fills/gradient.h"
#include "document/objects/object_root.h"
#include "document/undo/undo_links.h"

namespace {

// Objects made in one test do not see the counters of another.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_next_object_id = 1;
        g_change_counter = 0;
    }
};

// root > layer > group > shape, as pages hold them.
struct Tree {
    CQB_VemoObjectRoot root;
    CQB_VemoObject* layer;
    CQB_VemoObject* group;
    CQB_VemoObject* leaf;

    Tree() {
        auto l = std::make_unique<CQB_VemoObject>();
        l->kind = kKindLayer;
        layer = l.get();
        root.AdoptChild(std::move(l));
        auto g = std::make_unique<CQB_VemoObject>();
        g->kind = kKindGroup;
        group = g.get();
        layer->AdoptChild(std::move(g));
        auto s = std::make_unique<CQB_VemoObject>();
        s->kind = kKindShape;
        leaf = s.get();
        group->AdoptChild(std::move(s));
    }
};

TEST_F(ObjectTest, IdsRunFromOneAndTheRootIsZero) {
    CQB_VemoObject first;
    CQB_VemoObject second;
    CQB_VemoObjectRoot root;
    CQB_VemoObject after_root;
    EXPECT_EQ(first.GetId(), 1u);
    EXPECT_EQ(second.GetId(), 2u);
    EXPECT_EQ(root.GetId(), 0u);
    // The root took a value of the counter all the same.
    EXPECT_EQ(after_root.GetId(), 4u);
    EXPECT_EQ(root.GetKind(), static_cast<std::uint32_t>(kKindRoot));
}

TEST_F(ObjectTest, IdsReadFromFilesAdvanceTheCounter) {
    struct Case {
        std::uint32_t counter;
        std::uint32_t file_id;
        std::uint32_t next_new_id;
    };
    const Case cases[] = {{10, 3, 10}, {10, 9, 10}, {10, 10, 11}, {10, 40, 41}, {10, 0, 10}};
    for (const Case& c : cases) {
        CQB_VemoObject loaded;
        g_next_object_id = c.counter;
        loaded.SetIdFromFile(c.file_id);
        EXPECT_EQ(loaded.GetId(), c.file_id);
        CQB_VemoObject fresh;
        EXPECT_EQ(fresh.GetId(), c.next_new_id) << "after reading id " << c.file_id;
    }
}

TEST_F(ObjectTest, DefaultsOfANewObject) {
    g_default_keep_aspect_ratio = 1;
    SetDefaultShadowSize(0.2);
    CQB_VemoObject object;
    g_default_keep_aspect_ratio = 0;
    SetDefaultShadowSize(0.05);

    EXPECT_EQ(object.kind, static_cast<std::uint32_t>(kKindObject));
    EXPECT_EQ(object.fill_type, 1u);
    EXPECT_EQ(object.stroke_type, 1u);
    EXPECT_EQ(object.cutdraw_type, 0u);
    EXPECT_EQ(object.shadow_type, 1u);
    EXPECT_DOUBLE_EQ(object.fill_color.red, 136.0 / 255.0);
    EXPECT_DOUBLE_EQ(object.stroke_color.blue, 136.0 / 255.0);
    EXPECT_EQ(object.fill_color.cyan, 0.0);
    EXPECT_EQ(object.fill_color.model, CQB_Color::kModelRgb);
    EXPECT_EQ(object.layer_color.red, 0.0);
    EXPECT_EQ(object.layer_color.alpha, 1.0);
    EXPECT_DOUBLE_EQ(object.stroke_width, 1.0);
    EXPECT_DOUBLE_EQ(object.stroke_miter, 10.0);
    EXPECT_DOUBLE_EQ(object.target_width, 3.0);
    EXPECT_EQ(object.aux_mode, 5);
    EXPECT_EQ(object.visible, 1);
    EXPECT_EQ(object.thumbnail_stale, 1);
    EXPECT_EQ(object.keep_aspect_ratio, 1);
    EXPECT_DOUBLE_EQ(object.shadow_size, 0.2);
}

TEST_F(ObjectTest, MarkModifiedClimbsToTheRoot) {
    Tree tree;
    tree.layer->thumbnail_stale = 0;
    tree.group->thumbnail_stale = 0;
    tree.leaf->thumbnail_stale = 0;
    tree.root.thumbnail_stale = 0;
    struct Case {
        CQB_VemoObject* object;
        std::uint32_t added;
    };
    // Depth below the root plus one.
    const Case cases[] = {{tree.leaf, 4}, {tree.group, 3}, {tree.layer, 2}, {&tree.root, 1}};
    for (const Case& c : cases) {
        g_change_counter = 0;
        c.object->MarkModified();
        EXPECT_EQ(g_change_counter, c.added);
    }
}

TEST_F(ObjectTest, MarkModifiedOnAChildOfALayerAddsThree) {
    CQB_VemoObjectRoot root;
    auto layer = std::make_unique<CQB_VemoObject>();
    layer->kind = kKindLayer;
    CQB_VemoObject* layer_ptr = layer.get();
    root.AdoptChild(std::move(layer));
    auto child = std::make_unique<CQB_VemoObject>();
    CQB_VemoObject* child_ptr = child.get();
    layer_ptr->AdoptChild(std::move(child));
    for (CQB_VemoObject* o : {static_cast<CQB_VemoObject*>(&root), layer_ptr, child_ptr}) {
        o->thumbnail_stale = 0;
    }
    g_change_counter = 0;
    child_ptr->MarkModified();
    EXPECT_EQ(g_change_counter, 3u);
    EXPECT_EQ(root.thumbnail_stale, 1);
    EXPECT_EQ(layer_ptr->thumbnail_stale, 1);
    EXPECT_EQ(child_ptr->thumbnail_stale, 1);
}

TEST_F(ObjectTest, DuplicateKeepsOrTakesTheId) {
    CQB_VemoObject source;
    source.name.Set(L"star");
    source.stroke_width = 4;
    source.transform.Translate(5, 6);
    source.bounds = {1, 2, 3, 4};
    struct Case {
        std::uint32_t copy_flags;
        std::uint32_t attribute_flags;
        bool same_id;
        bool geometry;
        bool name;
        double stroke_width;
    };
    const Case cases[] = {
        {0, 0, false, false, false, 1.0},
        {3, 0, true, true, false, 1.0},
        {0, kAttrNames | kAttrStroke, false, false, true, 4.0},
    };
    for (const Case& c : cases) {
        auto copy = source.Duplicate(c.copy_flags, c.attribute_flags);
        EXPECT_EQ(copy->GetId() == source.GetId(), c.same_id);
        EXPECT_EQ(copy->transform.m[6] == 5, c.geometry);
        EXPECT_EQ(copy->bounds == source.bounds, c.geometry);
        EXPECT_EQ(copy->name.Equals(L"star", true), c.name);
        EXPECT_DOUBLE_EQ(copy->stroke_width, c.stroke_width);
    }
}

TEST_F(ObjectTest, CopyAttributesAlwaysCopiesTheCutAttributes) {
    CQB_VemoObject source;
    source.weld = 1;
    source.cutdraw_type = kScore;
    source.clip = 2;
    source.fill_rule = 1;
    source.tool = 3;
    source.copy_tag = 77;
    source.file_path.SetPath(L"/tmp/a.svg");
    source.fill_type = kFillNone;
    CQB_VemoObject target;
    source.CopyAttributesTo(&target, 0);
    EXPECT_EQ(target.weld, 1);
    EXPECT_EQ(target.cutdraw_type, static_cast<std::uint32_t>(kScore));
    EXPECT_EQ(target.clip, 2u);
    EXPECT_EQ(target.fill_rule, 1);
    EXPECT_EQ(target.tool, 3u);
    EXPECT_EQ(target.copy_tag, 77u);
    EXPECT_EQ(target.file_path.GetPath(), L"/tmp/a.svg");
    // Fill not asked for.
    EXPECT_EQ(target.fill_type, static_cast<std::uint32_t>(kFillColor));
}

TEST_F(ObjectTest, CopyAttributesOfAContainerSkipsStyleAndFillRule) {
    CQB_VemoObject group;
    group.kind = kKindGroup;
    group.style = kStyleShadow;
    group.fill_rule = 1;
    group.expanded = 1;
    group.AdoptChild(std::make_unique<CQB_VemoObject>());
    CQB_VemoObject target;
    group.CopyAttributesTo(&target, kAttrStyle | kAttrState);
    EXPECT_EQ(target.style, static_cast<std::uint32_t>(kStyleNormal));
    EXPECT_EQ(target.fill_rule, 0);
    EXPECT_EQ(target.expanded, 1);
    CQB_VemoObject text;
    text.kind = kKindText;
    text.expanded = 1;
    group.CopyAttributesTo(&text, kAttrState);
    EXPECT_EQ(text.expanded, 0);
}

TEST_F(ObjectTest, ClearContentsReleasesDerivedData) {
    CQB_VemoObject object;
    object.gradient = std::make_unique<CQB_VemoGradient>();
    object.style_outline = std::make_unique<CQB_VemoObject>();
    object.pierce_size = 2.0;
    object.selected = 1;
    object.holes_marked = 1;
    object.transform.Translate(3, 3);
    object.ClearContentsIf(false);
    EXPECT_NE(object.gradient, nullptr);
    object.ClearContentsIf(true);
    EXPECT_EQ(object.gradient, nullptr);
    EXPECT_EQ(object.style_outline, nullptr);
    EXPECT_FALSE(object.pierce_size.has_value());
    EXPECT_EQ(object.selected, 0);
    EXPECT_EQ(object.holes_marked, 0);
    EXPECT_EQ(object.transform.m, CQB_Matrix3x3{}.m);
}

TEST_F(ObjectTest, FindObjectByIdSearchesDescendantsOnly) {
    Tree tree;
    EXPECT_EQ(CQB_VemoObject::FindObjectById(&tree.root, 0), nullptr);
    EXPECT_EQ(CQB_VemoObject::FindObjectById(&tree.root, tree.leaf->id), tree.leaf);
    EXPECT_EQ(CQB_VemoObject::FindObjectById(&tree.root, tree.group->id), tree.group);
    EXPECT_EQ(CQB_VemoObject::FindObjectById(tree.group, tree.group->id), nullptr);
    EXPECT_EQ(CQB_VemoObject::FindObjectById(&tree.root, 999), nullptr);
}

TEST_F(ObjectTest, AnIdReadFromAFileCannotBeIssuedAgain) {
    // A page loaded from a file holds an object whose stored id is ahead of the counter.
    Tree tree;
    auto loaded = std::make_unique<CQB_VemoObject>();
    loaded->SetIdFromFile(g_next_object_id);
    const std::uint32_t loaded_id = loaded->id;
    CQB_VemoObject* loaded_ptr = loaded.get();
    tree.layer->AdoptChild(std::move(loaded));
    auto made_later = std::make_unique<CQB_VemoObject>();
    EXPECT_NE(made_later->id, loaded_id);
    tree.layer->AdoptChild(std::move(made_later));
    EXPECT_EQ(CQB_VemoObject::FindObjectById(&tree.root, loaded_id), loaded_ptr);
}

TEST_F(ObjectTest, ChangeScopeKeepsOnlyEditsThatChangedSomething) {
    CQB_VemoObject object;
    g_change_counter = 12;
    tarnix::document::ChangeScope unchanged;
    object.SetFillType(object.fill_type);
    EXPECT_FALSE(unchanged.Changed());
    tarnix::document::ChangeScope changed;
    object.SetStrokeCap(1);
    EXPECT_TRUE(changed.Changed());
    EXPECT_EQ(changed.Count(), 1u);
}

}  // namespace
