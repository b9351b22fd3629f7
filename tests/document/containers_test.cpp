// Containers: consensus getters, fan-out setters, print-and-cut bounds, sizing, conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/fills/gradient.h"
#include "document/fills/pen.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"

namespace {

CQB_VemoObject* containers_add_square(CQB_VemoObject& holder, double x1, double y1, double x2,
                                      double y2, std::uint32_t kind = kKindShape) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kind;
    shape->path_list.AddRectangle(x1, y1, x2, y2);
    CQB_VemoObject* raw = shape.get();
    holder.AdoptChild(std::move(shape));
    return raw;
}

CQB_Color grey_rgb() {
    CQB_Color c;
    c.SetRgb(0.5, 0.5, 0.5);
    return c;
}

TEST(Containers, FillColourConsensusComparesModels) {
    CQB_VemoObjectGroup same;
    containers_add_square(same, 0, 0, 10, 10)->fill_color = grey_rgb();
    containers_add_square(same, 0, 0, 10, 10)->fill_color = grey_rgb();
    CQB_Color out;
    EXPECT_EQ(same.GetFillColor(&out), 0);
    EXPECT_TRUE(out.IsEqual(grey_rgb()));

    CQB_VemoObjectGroup mixed;
    containers_add_square(mixed, 0, 0, 10, 10)->fill_color = grey_rgb();
    CQB_Color cmyk;
    cmyk.SetCmyk(0, 0, 0, 0.5);
    containers_add_square(mixed, 0, 0, 10, 10)->fill_color = cmyk;
    EXPECT_EQ(mixed.GetFillColor(&out), 2);
    EXPECT_TRUE(out.IsEqual(grey_rgb())) << "the first child's value stays";
}

TEST(Containers, EmptyGroupAnswersOneAndItsOwnFillAlpha) {
    CQB_VemoObjectGroup group;
    group.fill_alpha = 0.25;
    CQB_Color colour;
    std::uint32_t type = 7;
    double value = -1;
    EXPECT_EQ(group.GetFillColor(&colour), 1);
    EXPECT_EQ(group.GetFillType(&type), 1);
    EXPECT_EQ(type, 7u) << "out-value untouched";
    EXPECT_EQ(group.GetStrokeWidth(&value), 1);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(group.GetFillAlpha(&value), 1);
    EXPECT_EQ(value, 0.25);
}

TEST(Containers, GradientAndPenConsensus) {
    CQB_VemoObjectGroup group;
    containers_add_square(group, 0, 0, 10, 10);
    containers_add_square(group, 0, 0, 10, 10);
    CQB_VemoGradient* gradient = nullptr;
    EXPECT_EQ(group.GetGradient(&gradient), 2) << "no gradients at all is mixed";
    CQB_VemoPen* pen = nullptr;
    EXPECT_EQ(group.GetPen(&pen), 0) << "no pens is the same";
    EXPECT_EQ(pen, nullptr);

    CQB_VemoPen own;
    group.children[1]->pen = std::make_unique<CQB_VemoPen>(own);
    EXPECT_EQ(group.GetPen(&pen), 2);
    EXPECT_EQ(pen, group.children[1]->pen.get()) << "the later child's pen is answered";
}

TEST(Containers, SettersReachChildrenAndSomeStayOnTheContainer) {
    CQB_VemoObjectGroup group;
    CQB_VemoObject* a = containers_add_square(group, 0, 0, 10, 10);
    CQB_VemoObject* b = containers_add_square(group, 0, 0, 10, 10);
    EXPECT_TRUE(group.SetFillAlpha(0.5));
    group.SetWeld(true);
    group.SetTool(3);
    group.SetSizeFlagA(1);
    for (CQB_VemoObject* o : {static_cast<CQB_VemoObject*>(&group), a, b}) {
        EXPECT_EQ(o->fill_alpha, 0.5);
        EXPECT_EQ(o->weld, 1);
        EXPECT_EQ(o->tool, 3u);
    }
    EXPECT_EQ(group.size_flag_a, 1);
    group.SetStrokeWidth(4);
    double width = 0;
    EXPECT_EQ(group.GetStrokeWidth(&width), 0);
    EXPECT_EQ(width, 4);
    b->stroke_width = 5;
    EXPECT_EQ(group.GetStrokeWidth(&width), 2);

    auto open_line = std::make_unique<CQB_VemoObject>();
    open_line->path_list.MoveTo(0, 0, 0);
    open_line->path_list.LineTo(10, 0);
    open_line->path_list.LineTo(10, 10);
    open_line->path_list.FinishOpenSubPath(0);
    CQB_VemoObject* line = open_line.get();
    group.AdoptChild(std::move(open_line));
    group.CloseOpenSubPaths();
    EXPECT_TRUE(line->path_list.subPaths.front()->closed) << "reaches the children";
}

TEST(Containers, PrintAndCutBoundsAreTheUnionOfTheCutParts) {
    CQB_VemoObjectGroup group;
    group.SetPrintCutGroup(true);
    containers_add_square(group, 0, 0, 192, 192, kKindImage)->cutdraw_type = kPrintCutPrint;
    containers_add_square(group, 96, 96, 192, 288);
    containers_add_square(group, 288, 96, 384, 192);
    double x = 0, y = 0, w = 0, h = 0;
    group.GetPosition(&x, &y);
    group.GetSize(&w, &h);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_DOUBLE_EQ(w, 3.0);
    EXPECT_DOUBLE_EQ(h, 2.0);
}

TEST(Containers, SetSizeOfAFlatGroupKeepsItFinite) {
    struct Case {
        double w, h;
        tarnix::geometry::Box expected;
    };
    // A horizontal line 2 in long at y = 1 in: height 0.
    const Case cases[] = {
        {4, 3, {96, 96, 480, 96}},  // width doubles, the flat height stays flat
        {2, 0, {96, 96, 288, 96}},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectGroup group;
        auto line = std::make_unique<CQB_VemoObject>();
        line->path_list.MoveTo(96, 96, 0);
        line->path_list.LineTo(288, 96);
        line->path_list.FinishOpenSubPath(0);
        group.AdoptChild(std::move(line));
        group.SetSize(c.w, c.h);
        for (double v : group.transform.m) {
            EXPECT_TRUE(std::isfinite(v));
        }
        const tarnix::geometry::Box& box = group.GetBounds();
        EXPECT_NEAR(box.x1, c.expected.x1, 1e-9);
        EXPECT_NEAR(box.x2, c.expected.x2, 1e-9);
        EXPECT_NEAR(box.y1, c.expected.y1, 1e-9);
        EXPECT_NEAR(box.y2, c.expected.y2, 1e-9);
    }
}

TEST(Containers, SetSizeWithASideOfZeroKeepsThatSide) {
    struct Case {
        double w, h;
        bool keep_aspect;
        tarnix::geometry::Box expected;
    };
    // A 1 in by 1 in square at (1 in, 1 in); sizes about its top-left corner.
    const Case cases[] = {
        {0, 2, false, {96, 96, 192, 288}}, {3, 0, false, {96, 96, 384, 192}},
        {0, 0, false, {96, 96, 192, 192}}, {0, 2, true, {96, 96, 288, 288}},
        {3, 0, true, {96, 96, 384, 384}},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectGroup group;
        containers_add_square(group, 96, 96, 192, 192);
        group.keep_aspect_ratio = c.keep_aspect;
        group.SetSize(c.w, c.h);
        const tarnix::geometry::Box& box = group.GetBounds();
        EXPECT_NEAR(box.x1, c.expected.x1, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(box.x2, c.expected.x2, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(box.y1, c.expected.y1, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(box.y2, c.expected.y2, 1e-9) << c.w << "x" << c.h;
        // Still sizeable afterwards.
        group.SetSize(2, 2);
        EXPECT_NEAR(group.GetBounds().x2 - group.GetBounds().x1, 192, 1e-9);
    }
}

TEST(Containers, GroupAlphaOfNaNStoresZero) {
    CQB_VemoObjectGroup group;
    CQB_VemoObject* a = containers_add_square(group, 96, 96, 192, 192);
    EXPECT_FALSE(group.SetFillAlpha(NAN));
    EXPECT_EQ(group.fill_alpha, 0.0);
    EXPECT_EQ(a->fill_alpha, 0.0);
    EXPECT_FALSE(group.SetStrokeAlpha(NAN));
    EXPECT_EQ(a->stroke_alpha, 0.0);
}

TEST(Containers, SetPositionMovesTheChildren) {
    CQB_VemoObjectGroup group;
    CQB_VemoObject* a = containers_add_square(group, 96, 96, 192, 192);
    group.SetPosition(2, 3);
    EXPECT_DOUBLE_EQ(a->GetBounds().x1, 192);
    EXPECT_DOUBLE_EQ(a->GetBounds().y1, 288);
    EXPECT_DOUBLE_EQ(group.GetBounds().x2, 288);
}

TEST(Containers, ConvertGroupToLayerAndBack) {
    CQB_VemoObjectGroup group;
    CQB_VemoObject* a = containers_add_square(group, 0, 0, 1, 1);
    CQB_VemoObject* b = containers_add_square(group, 0, 0, 2, 2);
    CQB_VemoObject* c = containers_add_square(group, 0, 0, 3, 3);
    std::unique_ptr<CQB_VemoObjectGroupFolder> layer = group.ConvertToLayer();
    EXPECT_TRUE(group.children.empty());
    ASSERT_EQ(layer->children.size(), 3u);
    EXPECT_EQ(layer->kind, kKindLayer);
    EXPECT_EQ(layer->children[0].get(), a);
    EXPECT_EQ(layer->children[1].get(), b);
    EXPECT_EQ(layer->children[2].get(), c);
    EXPECT_EQ(a->parent, layer.get());
    std::unique_ptr<CQB_VemoObjectGroup> back = layer->ConvertToGroup();
    EXPECT_TRUE(layer->children.empty());
    EXPECT_EQ(back->children[2].get(), c);
}

TEST(Containers, FlattenLayer) {
    CQB_VemoObjectGroupFolder layer;
    CQB_VemoObject* a = containers_add_square(layer, 0, 0, 1, 1);
    auto sub = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* b = containers_add_square(*sub, 0, 0, 2, 2);
    CQB_VemoObject* c = containers_add_square(*sub, 0, 0, 3, 3);
    layer.AdoptChild(std::move(sub));
    layer.Flatten();
    ASSERT_EQ(layer.children.size(), 3u);
    EXPECT_EQ(layer.children[0].get(), a);
    EXPECT_EQ(layer.children[1].get(), b);
    EXPECT_EQ(layer.children[2].get(), c);
}

TEST(Containers, RemovedChildOfAMovedGroupKeepsItsPlace) {
    CQB_VemoObjectRoot root;
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObjectGroup* raw = group.get();
    CQB_VemoObject* a = containers_add_square(*group, 0, 0, 10, 10);
    containers_add_square(*group, 20, 0, 30, 10);
    root.AdoptChild(std::move(group));
    CQB_Matrix3x3 shift;
    shift.Translate(50, 0);
    raw->TransformPaths(shift, kTransformKeep);
    EXPECT_DOUBLE_EQ(a->GetBounds().x1, 50);
    ASSERT_TRUE(raw->RemoveChildKeepPlacement(a));
    std::unique_ptr<CQB_VemoObject> owned(a);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_DOUBLE_EQ(a->GetBounds().x1, 50);
    EXPECT_DOUBLE_EQ(raw->GetBounds().x1, 70) << "the group's box follows its last child";
    EXPECT_FALSE(raw->RemoveChildKeepPlacement(a));
}

TEST(Containers, CountLeafObjectsCountsThroughLayers) {
    CQB_VemoObjectRoot root;
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    containers_add_square(*group, 0, 0, 1, 1);
    containers_add_square(*group, 0, 0, 1, 1);
    layer->AdoptChild(std::move(group));
    containers_add_square(*layer, 0, 0, 1, 1);
    root.AdoptChild(std::move(layer));
    CQB_VemoObject* top = containers_add_square(root, 0, 0, 1, 1);
    CQB_VemoObject* last = nullptr;
    EXPECT_EQ(root.CountLeafObjects(&last), 3);
    EXPECT_EQ(last, top);
}

TEST(Containers, TextOnPathLinksTheTextToABuiltPathObject) {
    CQB_VemoObjectGroupPath pair;
    EXPECT_FALSE(pair.SetTextOnPath(0, 0)) << "empty";
    CQB_VemoObject* guide = containers_add_square(pair, 0, 0, 96, 96);
    CQB_VemoObject* text = containers_add_square(pair, 0, 0, 10, 10, kKindText);
    ASSERT_TRUE(pair.SetTextOnPath(12, 0));
    ASSERT_NE(guide->path_object, nullptr);
    EXPECT_EQ(text->text_path_link, guide->path_object.get());
    EXPECT_EQ(pair.GetText(), text);
    EXPECT_TRUE(IsTextOnPathPair(&pair));

    // The style goes to the text alone; the guide keeps its own.
    pair.SetStyle(kStyleShadow, false);
    EXPECT_EQ(text->style, kStyleShadow);
    EXPECT_EQ(guide->style, kStyleNormal);

    std::unique_ptr<CQB_VemoObject> copy = pair.Duplicate(kCopyGeometry, 0xFFFF);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->children.size(), 2u);
    // Guide first, text second.
    EXPECT_NE(copy->children[1]->text_path_link, nullptr);
    EXPECT_EQ(copy->children[1]->text_path_link, copy->children[0]->path_object.get());
    EXPECT_NE(copy->children[0]->path_object, nullptr);

    pair.transform.Translate(3, 0);
    guide->transform.Scale(2, 2);
    pair.FoldTransformIntoChildren();
    EXPECT_EQ(pair.transform.m, CQB_Matrix3x3{}.m);
    // Translate then scale: x' = 2 (x + 3).
    EXPECT_EQ(guide->transform.m, (std::array<double, 9>{2, 0, 0, 0, 2, 0, 6, 0, 1}));
    EXPECT_EQ(text->transform.m, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 3, 0, 1}));

    CQB_VemoObjectGroupPath lone;
    containers_add_square(lone, 0, 0, 1, 1);
    EXPECT_EQ(lone.Duplicate(kCopyGeometry, 0xFFFF), nullptr);
}

TEST(Containers, DuplicateCopiesChildrenAndPrintCutFlag) {
    CQB_VemoObjectGroup group;
    group.SetPrintCutGroup(true);
    group.clip = 1;
    group.name.Set(L"g");
    containers_add_square(group, 0, 0, 10, 10);
    containers_add_square(group, 20, 0, 30, 10);
    std::unique_ptr<CQB_VemoObject> copy = group.Duplicate(kCopyGeometry | kCopyId, kAttrNames);
    EXPECT_EQ(copy->kind, kKindGroup);
    EXPECT_EQ(copy->id, group.id);
    EXPECT_TRUE(copy->IsPrintCutGroup());
    EXPECT_EQ(copy->clip, 1u);
    EXPECT_TRUE(copy->name.Equals(L"g", true));
    ASSERT_EQ(copy->children.size(), 2u);
    EXPECT_EQ(copy->children[1]->parent, copy.get());
    EXPECT_DOUBLE_EQ(copy->children[1]->GetBounds().x1, 20);
}

}  // namespace
