// Group, ungroup, clip paths and masks, and the letter break of the ungroup command.
#include "operations/groups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/objects/containers.h"
#include "document/objects/object_order.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/vertical_text.h"
#include "tests/document/text_support.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/operations/operation_helpers.h"

namespace {

using operations_test::add;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

CQB_Color groups_rgb(double r, double g, double b) {
    CQB_Color colour;
    colour.SetRgb(r, g, b);
    return colour;
}

bool same_colour(CQB_Color a, CQB_Color b) {
    return a.ToColorRef() == b.ToColorRef();
}

TEST(AppendObjectPointers, SkipsNulls) {
    auto a = new_shape();
    auto b = new_shape();
    std::vector<CQB_VemoObject*> target{a.get()};
    AppendObjectPointers(target, {nullptr, b.get(), nullptr, a.get()});
    EXPECT_EQ(target, (std::vector<CQB_VemoObject*>{a.get(), b.get(), a.get()}));
}

TEST(SortObjectsByOrder, AscendingAndStable) {
    auto a = square_shape(0, 0, 1, 1, 5);
    auto b = square_shape(0, 0, 1, 1, 2);
    auto c = square_shape(0, 0, 1, 1, 5);
    auto d = square_shape(0, 0, 1, 1, 3);
    std::vector<CQB_VemoObject*> list{a.get(), b.get(), c.get(), d.get()};
    SortObjectsByOrder(list);
    EXPECT_EQ(list, (std::vector<CQB_VemoObject*>{b.get(), d.get(), a.get(), c.get()}));
}

TEST(GroupObjects, ChildrenReversedNamedWithTheLastLayerColour) {
    auto layer = new_layer();
    CQB_VemoObject* a = add(*layer, square_shape(0, 0, 10, 10));
    CQB_VemoObject* b = add(*layer, square_shape(20, 0, 30, 10));
    CQB_VemoObject* c = add(*layer, square_shape(40, 0, 50, 10));
    a->SetLayerColor(groups_rgb(1, 0, 0));
    b->SetLayerColor(groups_rgb(0, 1, 0));
    c->SetLayerColor(groups_rgb(0, 0, 1));
    std::unique_ptr<CQB_VemoObject> group = GroupObjects({a, b, c});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, kKindGroup);
    EXPECT_EQ(name_of(*group), L"<group>");
    ASSERT_EQ(group->children.size(), 3u);
    EXPECT_EQ(group->children[0].get(), c);
    EXPECT_EQ(group->children[1].get(), b);
    EXPECT_EQ(group->children[2].get(), a);
    EXPECT_TRUE(same_colour(group->layer_color, groups_rgb(0, 0, 1)));
    EXPECT_TRUE(same_colour(a->layer_color, groups_rgb(0, 0, 1)));
    EXPECT_TRUE(layer->children.empty());
    EXPECT_NE(GroupObjects({}), nullptr);

    // An object outside the tree belongs to its caller: it stays out of the group.
    auto loose = new_shape();
    CQB_VemoObject* d = add(*layer, square_shape(60, 0, 70, 10));
    std::unique_ptr<CQB_VemoObject> second = GroupObjects({loose.get(), d});
    ASSERT_EQ(second->children.size(), 1u);
    EXPECT_EQ(second->children[0].get(), d);
    EXPECT_EQ(loose->parent, nullptr);
}

TEST(UngroupObjects, ChildrenGoToTheEndOfTheParentInOrder) {
    auto layer = new_layer();
    CQB_VemoObject* x = add(*layer, square_shape(0, 0, 10, 10));
    auto group = new_group();
    CQB_VemoObject* a = add(*group, square_shape(20, 0, 30, 10));
    CQB_VemoObject* b = add(*group, square_shape(40, 0, 50, 10));
    CQB_VemoObject* g = add(*layer, std::move(group));
    CQB_VemoObject* y = add(*layer, square_shape(60, 0, 70, 10));
    CQB_VemoObject* plain = y;
    EXPECT_TRUE(UngroupObjects({g, plain}));
    ASSERT_EQ(layer->children.size(), 4u);
    EXPECT_EQ(layer->children[0].get(), x);
    EXPECT_EQ(layer->children[1].get(), y);
    EXPECT_EQ(layer->children[2].get(), a);
    EXPECT_EQ(layer->children[3].get(), b);
    EXPECT_EQ(a->parent, layer.get());
}

TEST(UngroupObjects, MovedGroupLeavesItsChildrenWhereTheyShow) {
    auto layer = new_layer();
    auto group = new_group();
    CQB_VemoObject* a = add(*group, square_shape(0, 0, 10, 10));
    CQB_VemoObject* g = add(*layer, std::move(group));
    g->TranslateBy(1, 0, kTransformKeep);
    EXPECT_DOUBLE_EQ(a->bounds.x1, 96);
    UngroupObjects({g});
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_DOUBLE_EQ(layer->children[0]->bounds.x1, 96);
    EXPECT_DOUBLE_EQ(layer->children[0]->bounds.x2, 106);
}

TEST(ReleaseClip, ClearsTheKindAndRenamesDefaultNames) {
    struct Case {
        const wchar_t* name;
        std::uint32_t clip;
        const wchar_t* after;
        bool counted;
    };
    const Case cases[] = {
        {L"Frame", kClipPath, L"Frame", true},
        {L"<ClipPath>", kClipPath, L"<Group>", true},
        {L"<ClipMask>", kClipMask, L"<Group>", true},
        {L"<clippath>", kClipPath, L"<clippath>", true},
        {L"<ClipPath>", kClipMask, L"<ClipPath>", true},
        {L"<ClipPath>", kClipNone, L"<ClipPath>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        auto group = new_group();
        group->name.Set(c.name);
        group->SetClipMode(c.clip);
        EXPECT_EQ(ReleaseClip({group.get()}), c.counted);
        std::uint32_t kind = 9;
        group->GetClipMode(&kind);
        EXPECT_EQ(kind, kClipNone);
        EXPECT_EQ(name_of(*group), c.after);
    }
    auto shape = new_shape();
    EXPECT_FALSE(ReleaseClip({shape.get(), nullptr}));
    EXPECT_FALSE(ReleaseClip({}));
}

TEST(MakeClip, SingleObjects) {
    auto one_child = new_group();
    one_child->AdoptChild(new_shape());
    one_child->name.Set(L"g");
    EXPECT_EQ(MakeClipMask({one_child.get()}), nullptr);
    EXPECT_EQ(one_child->clip, kClipNone);
    EXPECT_EQ(name_of(*one_child), L"g");

    auto two_children = group_of(new_shape(), new_shape());
    EXPECT_EQ(MakeClipPath({two_children.get()}), two_children.get());
    EXPECT_EQ(two_children->clip, kClipPath);
    EXPECT_EQ(name_of(*two_children), L"<ClipPath>");
    EXPECT_EQ(MakeClipMask({two_children.get()}), two_children.get());
    EXPECT_EQ(two_children->clip, kClipMask);
    EXPECT_EQ(name_of(*two_children), L"<ClipMask>");

    auto shape = new_shape();
    EXPECT_EQ(MakeClipPath({shape.get()}), nullptr);
    EXPECT_EQ(MakeClipPath({}), nullptr);
}

TEST(MakeClip, ObjectsOfThreeLayersGoToTheBackmostPlace) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* root = page.GetRoot();
    CQB_VemoObject* l1 = add(*root, new_layer());
    CQB_VemoObject* l2 = add(*root, new_layer());
    CQB_VemoObject* l3 = add(*root, new_layer());
    CQB_VemoObject* x = add(*l1, square_shape(0, 0, 10, 10));
    CQB_VemoObject* a = add(*l1, square_shape(0, 0, 20, 20));
    CQB_VemoObject* y = add(*l1, square_shape(0, 0, 30, 30));
    CQB_VemoObject* b = add(*l2, square_shape(0, 0, 40, 40));
    CQB_VemoObject* c = add(*l3, square_shape(0, 0, 50, 50));
    page.RenumberObjects();

    CQB_VemoObject* group = MakeClipPath({c, a, b});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->clip, kClipPath);
    EXPECT_EQ(name_of(*group), L"<ClipPath>");
    EXPECT_EQ(group->parent, l1);
    ASSERT_EQ(l1->children.size(), 3u);
    EXPECT_EQ(l1->children[0].get(), x);
    EXPECT_EQ(l1->children[1].get(), group);
    EXPECT_EQ(l1->children[2].get(), y);
    ASSERT_EQ(group->children.size(), 3u);
    EXPECT_EQ(group->children[0].get(), a);
    EXPECT_EQ(group->children[1].get(), b);
    EXPECT_EQ(group->children[2].get(), c);
    EXPECT_TRUE(l2->children.empty());
    EXPECT_TRUE(l3->children.empty());
}

TEST(MakeClip, RefusesWhatWouldPutTheGroupInsideItself) {
    auto layer = new_layer();
    auto group = new_group();
    CQB_VemoObject* inner = add(*group, square_shape(0, 0, 10, 10));
    inner->order = 3;
    CQB_VemoObject* g = add(*layer, std::move(group));
    g->order = 2;
    CQB_VemoObject* other = add(*layer, square_shape(0, 0, 5, 5));
    other->order = 1;
    // The backmost object's parent is the layer, and the group holding `inner` is listed too:
    // fine. With `inner` backmost its parent (the listed group) would take the clip group.
    inner->order = 0;
    EXPECT_EQ(MakeClipMask({g, inner}), nullptr);
    EXPECT_EQ(inner->parent, g);
    EXPECT_EQ(g->parent, layer.get());
    auto loose = new_shape();
    EXPECT_EQ(MakeClipPath({other, loose.get()}), nullptr) << "an object without a parent";
    EXPECT_EQ(other->parent, layer.get());
}

class UngroupTexts : public text_test::FontFixture {};

struct GroupsPlace {
    char32_t c;
    tarnix::geometry::Box box;
};

std::vector<GroupsPlace> groups_places_of(const CQB_VemoObjectGroupText& text) {
    std::vector<GroupsPlace> places;
    for (int i = 0; i < text.GetGlyphCount(); ++i) {
        places.push_back({text.GlyphAt(i)->glyph_id, text.GlyphAt(i)->bounds});
    }
    return places;
}

void expect_same_box(const tarnix::geometry::Box& a, const tarnix::geometry::Box& b) {
    EXPECT_NEAR(a.x1, b.x1, 0.01);
    EXPECT_NEAR(a.y1, b.y1, 0.01);
    EXPECT_NEAR(a.x2, b.x2, 0.01);
    EXPECT_NEAR(a.y2, b.y2, 0.01);
}

TEST_F(UngroupTexts, HorizontalTextBecomesATextFolderOfLetters) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved text" : "text at the origin");
        auto layer = new_layer();
        CQB_VemoObject* before = add(*layer, square_shape(0, 0, 5, 5));
        auto made = std::make_unique<CQB_VemoObjectGroupText>();
        text_test::type(*made, font_, U"ABC");
        made->weld = 1;
        CQB_VemoObject* text = add(*layer, std::move(made));
        if (moved) {
            text->TranslateBy(1.5, 0.25, kTransformKeep);
        }
        const std::vector<GroupsPlace> places = groups_places_of(*AsText(text));

        EXPECT_TRUE(UngroupObjects({text}));
        ASSERT_EQ(layer->children.size(), 2u);
        EXPECT_EQ(layer->children[0].get(), before);
        CQB_VemoObject* folder = layer->children[1].get();
        EXPECT_EQ(folder->kind, kKindLayer);
        EXPECT_EQ(name_of(*folder), L"<Text Folder>");
        ASSERT_EQ(folder->children.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            CQB_VemoObjectGroupText* letter = AsText(folder->children[i].get());
            ASSERT_NE(letter, nullptr);
            ASSERT_EQ(letter->GetGlyphCount(), 1);
            EXPECT_EQ(letter->layoutKind, CQB_VemoObjectGroupText::kPlain);
            EXPECT_EQ(letter->weld, 1);
            EXPECT_EQ(letter->GlyphAt(0)->glyph_id, places[i].c);
            expect_same_box(letter->GlyphAt(0)->bounds, places[i].box);
        }
    }
}

TEST_F(UngroupTexts, ArchedTextBecomesAFolderOfLetterShapes) {
    auto layer = new_layer();
    auto made = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0);
    text_test::type(*made, font_, U"ABC");
    CQB_VemoObject* text = add(*layer, std::move(made));
    EXPECT_TRUE(UngroupObjects({text}));
    ASSERT_EQ(layer->children.size(), 1u);
    CQB_VemoObject* folder = layer->children[0].get();
    EXPECT_EQ(folder->kind, kKindLayer);
    ASSERT_EQ(folder->children.size(), 3u);
    for (const auto& shape : folder->children) {
        EXPECT_EQ(shape->kind, kKindShape);
        EXPECT_FALSE(shape->path_list.subPaths.empty());
    }
}

TEST_F(UngroupTexts, TextOnAPathBecomesLetterShapesBesideItsGuide) {
    auto layer = new_layer();
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    CQB_VemoObject* guide = add(*pair, line_shape(0, 200, 2000, 200));
    auto made = std::make_unique<CQB_VemoObjectGroupTextPath>();
    CQB_VemoObjectGroupTextPath* text = made.get();
    pair->AdoptChild(std::move(made));
    ASSERT_TRUE(pair->SetTextOnPath(0, 0));
    text_test::type(*text, font_, U"ab");
    CQB_VemoObject* pair_raw = add(*layer, std::move(pair));
    EXPECT_TRUE(UngroupObjects({text}));
    ASSERT_EQ(pair_raw->children.size(), 2u);
    EXPECT_EQ(pair_raw->children[0].get(), guide);
    CQB_VemoObject* folder = pair_raw->children[1].get();
    EXPECT_EQ(folder->kind, kKindLayer);
    ASSERT_EQ(folder->children.size(), 2u);
    EXPECT_EQ(folder->children[0]->kind, kKindShape);
}

TEST_F(UngroupTexts, VerticalTextLettersStayWhereTheyWere) {
    auto layer = new_layer();
    auto made = std::make_unique<CQB_VemoObjectGroupTextVertical>();
    text_test::type(*made, font_, U"xyz");
    CQB_VemoObject* text = add(*layer, std::move(made));
    const std::vector<GroupsPlace> places = groups_places_of(*AsText(text));
    EXPECT_TRUE(UngroupObjects({text}));
    ASSERT_EQ(layer->children.size(), 1u);
    CQB_VemoObject* folder = layer->children[0].get();
    ASSERT_EQ(folder->children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        CQB_VemoObjectGroupText* letter = AsText(folder->children[i].get());
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(letter->layoutKind, CQB_VemoObjectGroupText::kVertical);
        expect_same_box(letter->GlyphAt(0)->bounds, places[i].box);
    }
}

TEST_F(UngroupTexts, BreakTextIntoLettersKeepsSpacesAndLeavesTheTextEmpty) {
    auto layer = new_layer();
    auto made = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*made, font_, U"a b");
    CQB_VemoObject* text = add(*layer, std::move(made));
    EXPECT_TRUE(BreakTextIntoLetters(text));
    EXPECT_TRUE(text->children.empty());
    ASSERT_EQ(layer->children.size(), 2u);
    EXPECT_EQ(layer->children[1]->children.size(), 3u);

    auto loose = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*loose, font_, U"ab");
    EXPECT_FALSE(BreakTextIntoLetters(loose.get())) << "no parent to take the folder";
    EXPECT_EQ(loose->GetGlyphCount(), 2);
}

}  // namespace
