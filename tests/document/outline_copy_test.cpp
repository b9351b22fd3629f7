// Outline copies, guides for texts on a path, copies from children, transformed extents and the
// glyph layout values a group passes on.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "document/objects/canvas_object.h"
#include "document/objects/containers.h"
#include "document/objects/path_object.h"
#include "document/objects/shape_object.h"

namespace {

CQB_VemoObject* outline_copy_add(CQB_VemoObject& holder, std::unique_ptr<CQB_VemoObject> object) {
    CQB_VemoObject* raw = object.get();
    holder.AdoptChild(std::move(object));
    return raw;
}

std::unique_ptr<CQB_VemoObject> outline_copy_square(double x1, double y1, double x2, double y2,
                                                    std::uint32_t kind = kKindShape) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->kind = kind;
    shape->path_list.AddRectangle(x1, y1, x2, y2);
    shape->UpdateBoundsFromPaths();
    return shape;
}

std::unique_ptr<CQB_VemoObject> outline_copy_line(double x1, double y1, double x2, double y2) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.MoveTo(x1, y1, 0);
    shape->path_list.LineTo(x2, y2);
    shape->path_list.FinishOpenSubPath(0);
    return shape;
}

// A text stand-in that counts how often its guide lays it out again.
struct OutlineCopyFollower : CQB_VemoObject, tarnix::document::PathFollower {
    OutlineCopyFollower() { kind = kKindText; }
    // Like a real text, it leaves its path object when it goes.
    ~OutlineCopyFollower() override {
        if (auto* path = dynamic_cast<CQB_VemoObjectPath*>(text_path_link);
            path != nullptr && path->owner_text == this) {
            path->owner_text = nullptr;
        }
    }
    int layouts = 0;
    void Relayout() override { ++layouts; }
};

void outline_copy_expect_box(const tarnix::geometry::Box& box, double x1, double y1, double x2,
                             double y2) {
    EXPECT_DOUBLE_EQ(box.x1, x1);
    EXPECT_DOUBLE_EQ(box.y1, y1);
    EXPECT_DOUBLE_EQ(box.x2, x2);
    EXPECT_DOUBLE_EQ(box.y2, y2);
}

TEST(OutlineCopy, ShapeCopiesTheChosenPathsWhereTheyShow) {
    auto shape = outline_copy_square(0, 0, 96, 96);
    shape->TranslateBy(1, 0, kTransformKeep);
    shape->style = kStyleShadow;
    shape->style_outline = outline_copy_square(-10, -10, 106, 106);

    std::unique_ptr<CQB_VemoObject> own = shape->CreateOutlineCopy(0, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoObjectShape*>(own.get()), nullptr);
    EXPECT_EQ(own->kind, kKindShape);
    ASSERT_EQ(own->path_list.subPaths.size(), 1u);
    EXPECT_EQ(own->transform.m, CQB_Matrix3x3{}.m) << "the copy sits at the shown place";
    outline_copy_expect_box(own->GetBounds(), 96, 0, 192, 96);
    const CQB_VemoPathNode& first = *own->path_list.subPaths[0]->nodes.front();
    EXPECT_EQ(first.x0, first.x) << "base positions are the shown ones";

    std::unique_ptr<CQB_VemoObject> shadow = shape->CreateOutlineCopy(0, 4);
    ASSERT_NE(shadow, nullptr);
    outline_copy_expect_box(shadow->GetBounds(), -10, -10, 106, 106);

    std::unique_ptr<CQB_VemoObject> canvas = shape->CreateOutlineCopy(1, 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoObjectCanvas*>(canvas.get()), nullptr);
    EXPECT_EQ(canvas->kind, kKindCanvas);
    ASSERT_EQ(canvas->path_list.subPaths.size(), 1u);
    outline_copy_expect_box(canvas->path_list.exactBoxUnion, 96, 0, 192, 96);
    EXPECT_EQ(shape->path_list.subPaths.size(), 1u) << "the source keeps its paths";
}

TEST(OutlineCopy, GroupCopiesItsChildrenAndCanLeaveOutImages) {
    CQB_VemoObjectGroup group;
    group.name.Set(L"pair");
    outline_copy_add(group, outline_copy_square(0, 0, 10, 10));
    outline_copy_add(group, outline_copy_square(20, 0, 30, 10, kKindImage));
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    outline_copy_add(*inner, outline_copy_square(40, 0, 50, 10));
    outline_copy_add(group, std::move(inner));

    struct Case {
        std::uint32_t kind_flags;
        std::size_t children;
    };
    for (const Case& c : {Case{0, 3}, Case{2, 2}}) {
        std::unique_ptr<CQB_VemoObject> copy = group.CreateOutlineCopy(c.kind_flags, 0);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kind, kKindGroup);
        EXPECT_EQ(copy->name.ToStdWString(), L"pair");
        ASSERT_EQ(copy->children.size(), c.children) << "kind flags " << c.kind_flags;
        EXPECT_EQ(copy->children.back()->kind, kKindGroup);
        ASSERT_EQ(copy->children.back()->children.size(), 1u);
        outline_copy_expect_box(copy->children.back()->children[0]->GetBounds(), 40, 0, 50, 10);
    }
    EXPECT_EQ(group.children.size(), 3u);
}

TEST(AttachedPath, OnlyASingleOutlineGuidesAText) {
    struct Case {
        int sub_paths;
        bool expected;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        CQB_VemoObjectShape shape;
        for (int i = 0; i < c.sub_paths; ++i) {
            shape.path_list.AddRectangle(i * 20, 0, i * 20 + 10, 10);
        }
        EXPECT_EQ(shape.RebuildAttachedPath(false), c.expected) << c.sub_paths << " sub-paths";
        EXPECT_EQ(shape.path_object != nullptr, c.expected);
        if (c.expected) {
            EXPECT_EQ(shape.path_object->kind, kKindPath);
            EXPECT_EQ(shape.path_object->path_list.subPaths.size(), 1u);
            EXPECT_FALSE(shape.IsCuttable()) << "a guide is not cut";
            EXPECT_FALSE(shape.IsPrintable());
        }
    }
}

TEST(AttachedPath, ReplacingKeepsTheTextOnTheNewPath) {
    auto guide = outline_copy_line(0, 0, 96, 0);
    OutlineCopyFollower text;
    ASSERT_TRUE(guide->RebuildAttachedPath(false));
    auto* first = static_cast<CQB_VemoObjectPath*>(guide->path_object.get());
    first->owner_text = &text;
    first->start_offset = 7;
    text.text_path_link = first;

    EXPECT_TRUE(guide->RebuildAttachedPath(false));
    EXPECT_EQ(guide->path_object.get(), first) << "kept without replace";
    EXPECT_EQ(text.layouts, 0);

    EXPECT_TRUE(guide->RebuildAttachedPath(true));
    auto* second = static_cast<CQB_VemoObjectPath*>(guide->path_object.get());
    EXPECT_EQ(text.text_path_link, second);
    EXPECT_EQ(second->owner_text, &text);
    EXPECT_EQ(second->start_offset, 7);
    EXPECT_EQ(text.layouts, 1);
}

TEST(AttachedPath, GuideDeletedBeforeItsTextUnlinksTheText) {
    OutlineCopyFollower text;
    auto guide = outline_copy_line(0, 0, 96, 0);
    ASSERT_TRUE(guide->RebuildAttachedPath(false));
    auto* path = static_cast<CQB_VemoObjectPath*>(guide->path_object.get());
    path->owner_text = &text;
    text.text_path_link = path;
    guide.reset();
    EXPECT_EQ(text.text_path_link, nullptr);
}

TEST(TextPathLink, EditedGuideRebuildsTheTextsPath) {
    CQB_VemoObjectGroupPath pair;
    CQB_VemoObject* guide = outline_copy_add(pair, outline_copy_line(0, 0, 96, 0));
    auto follower = std::make_unique<OutlineCopyFollower>();
    OutlineCopyFollower* text = follower.get();
    outline_copy_add(pair, std::move(follower));
    ASSERT_TRUE(pair.SetTextOnPath(0, 0));
    const int before = text->layouts;
    auto* path = static_cast<CQB_VemoObjectPath*>(text->text_path_link);
    ASSERT_NE(path, nullptr);

    CQB_VemoPathNode& end = *guide->path_list.subPaths[0]->nodes.back();
    end.x = end.x0 = 192;
    guide->path_list.RefreshBoundsAndNotify();
    EXPECT_EQ(text->layouts, before + 1);
    ASSERT_EQ(path->path_list.subPaths.size(), 1u);
    EXPECT_DOUBLE_EQ(path->path_list.subPaths[0]->nodes.back()->x, 192);

    text->UpdateTextPathLink();
    EXPECT_EQ(text->layouts, before + 1) << "the text's own changes rebuild nothing";
}

TEST(TextPathLink, NothingOutsideACompletePair) {
    OutlineCopyFollower text;
    CQB_VemoObjectPath path;
    text.text_path_link = &path;
    path.owner_text = &text;

    CQB_VemoObjectGroup plain;
    CQB_VemoObject* in_group = outline_copy_add(plain, outline_copy_line(0, 0, 96, 0));
    in_group->UpdateTextPathLink();

    CQB_VemoObjectGroupPath three;
    CQB_VemoObject* guide = outline_copy_add(three, outline_copy_line(0, 0, 96, 0));
    outline_copy_add(three, outline_copy_square(0, 0, 5, 5));
    outline_copy_add(three, outline_copy_square(10, 0, 15, 5));
    guide->UpdateTextPathLink();

    CQB_VemoObject loose;
    loose.UpdateTextPathLink();
    EXPECT_EQ(text.layouts, 0);
    EXPECT_TRUE(path.path_list.subPaths.empty());
}

TEST(CopyFromChildren, GroupsCopyTheirChildrensAnswers) {
    CQB_VemoObjectShape shape;
    EXPECT_EQ(shape.CopyFromChildren(), nullptr);

    CQB_VemoObjectGroup group;
    group.name.Set(L"outer");
    outline_copy_add(group, outline_copy_square(0, 0, 10, 10));
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    inner->name.Set(L"inner");
    outline_copy_add(*inner, outline_copy_square(20, 0, 30, 10));
    outline_copy_add(group, std::move(inner));
    outline_copy_add(group, outline_copy_square(40, 0, 50, 10));

    std::unique_ptr<CQB_VemoObject> copy = group.CopyFromChildren();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name.ToStdWString(), L"outer");
    // The shapes answer nothing; the inner group answers an empty group named like it.
    ASSERT_EQ(copy->children.size(), 1u);
    EXPECT_EQ(copy->children[0]->name.ToStdWString(), L"inner");
    EXPECT_TRUE(copy->children[0]->children.empty());
}

TEST(TransformedExtent, ChildrenUnderTheGroupsMatrixAndTheGivenOne) {
    CQB_VemoObjectGroup empty;
    empty.ComputeTransformedExtent(CQB_Matrix3x3{});
    EXPECT_EQ(empty.transformed_extent,
              (std::array<double, 4>{99999999, -99999999, 99999999, -99999999}));

    CQB_VemoObjectGroup group;
    group.transform.Translate(10, 0);
    CQB_VemoObject* scaled = outline_copy_add(group, outline_copy_square(0, 0, 10, 10));
    scaled->transform.Scale(2, 2);
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    outline_copy_add(*inner, outline_copy_square(100, 100, 110, 110));
    CQB_VemoObject* inner_raw = outline_copy_add(group, std::move(inner));
    CQB_Matrix3x3 down;
    down.Translate(0, 5);

    group.ComputeTransformedExtent(down);
    // The scaled square: 0..20, then +10 across and +5 down; the inner one: +10 and +5.
    EXPECT_EQ(group.transformed_extent, (std::array<double, 4>{10, 120, 5, 115}));
    EXPECT_EQ(inner_raw->transformed_extent, (std::array<double, 4>{110, 120, 105, 115}));

    CQB_VemoObjectShape shape;
    shape.transformed_extent = {1, 2, 3, 4};
    shape.ComputeTransformedExtent(down);
    EXPECT_EQ(shape.transformed_extent, (std::array<double, 4>{1, 2, 3, 4}));
}

TEST(GlyphLayout, GroupPassesItsThirdAndFourthValues) {
    CQB_VemoObjectGroup group;
    CQB_VemoObject* a = outline_copy_add(group, outline_copy_square(0, 0, 1, 1));
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* deep = outline_copy_add(*inner, outline_copy_square(0, 0, 1, 1));
    CQB_VemoObject* b = outline_copy_add(group, std::move(inner));
    group.SetGlyphLayoutA(0.25);
    group.SetGlyphLayoutB(3);
    group.PassGlyphLayoutToChildren();
    for (CQB_VemoObject* child : {a, b}) {
        EXPECT_EQ(child->glyph_factors, (std::array<double, 4>{1, 1, 0.25, 3}));
    }
    EXPECT_EQ(deep->glyph_factors, (std::array<double, 4>{1, 1, 1, 1})) << "children only";
}

}  // namespace
