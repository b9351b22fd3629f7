// Weld and the other boolean operations, merge and the operation base's sources and placing.
#include "operations/boolean_operations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "operations/merge.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using Op = OperationResult (CQB_VemoObjectUtilsBoolOp::*)(std::uint32_t);

// The back square 0..96 (order 2) and the front square 48..144 (order 3): one inch each,
// overlapping in a half-inch corner.
struct BooleanOperationsScene {
    std::unique_ptr<CQB_VemoObject> layer = new_layer();
    CQB_VemoObject* back = nullptr;
    CQB_VemoObject* front = nullptr;

    BooleanOperationsScene() {
        auto b = square_shape(0, 0, 96, 96, 2);
        auto f = square_shape(48, 48, 144, 144, 3);
        b->name.Set(L"back");
        CQB_Color red;
        red.SetRgb(1, 0, 0);
        b->SetFillColor(red);
        back = b.get();
        front = f.get();
        layer->AdoptChild(std::move(b));
        layer->AdoptChild(std::move(f));
    }
};

// The same areas from Clipper alone, on the squares' integer corners.
double boolean_operations_clipper_area(ClipperLib::ClipType type, bool front_first) {
    const IntPolygon back{{0, 0}, {9600, 0}, {9600, 9600}, {0, 9600}};
    const IntPolygon front{{4800, 4800}, {14400, 4800}, {14400, 14400}, {4800, 14400}};
    ClipperLib::Clipper clipper;
    clipper.AddPath(front_first ? front : back, ClipperLib::ptSubject, true);
    clipper.AddPath(front_first ? back : front, ClipperLib::ptClip, true);
    IntPolygons out;
    clipper.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    double area = 0;
    for (const auto& p : out) {
        area += ClipperLib::Area(p);
    }
    return std::fabs(area) / 1e4;
}

double result_area(CQB_VemoObject* result) {
    if (result->children.empty()) {
        return area_of(result);
    }
    double area = 0;
    for (const auto& child : result->children) {
        area += area_of(child.get());
    }
    return area;
}

TEST(BooleanOperations, EachOperationGivesItsArea) {
    struct Case {
        Op op;
        const wchar_t* name;
        double area;  // worked out from the squares
        ClipperLib::ClipType type;
        bool front_first;
    };
    const Case cases[] = {
        {&CQB_VemoObjectUtilsBoolOp::Union, L"<Union>", 16128, ClipperLib::ctUnion, false},
        {&CQB_VemoObjectUtilsBoolOp::Intersect, L"<Intersection>", 2304, ClipperLib::ctIntersection,
         false},
        {&CQB_VemoObjectUtilsBoolOp::Exclude, L"<Exclude>", 13824, ClipperLib::ctXor, false},
        {&CQB_VemoObjectUtilsBoolOp::FrontMinusBack, L"<F-B>", 6912, ClipperLib::ctDifference,
         true},
        {&CQB_VemoObjectUtilsBoolOp::BackMinusFront, L"<B-F>", 6912, ClipperLib::ctDifference,
         false},
    };
    for (const Case& c : cases) {
        BooleanOperationsScene scene;
        CQB_VemoObjectUtilsBoolOp operation;
        operation.AddObject(scene.back, 0);
        operation.AddObject(scene.front, 0);
        OperationResult result = (operation.*c.op)(0);
        ASSERT_TRUE(result) << name_of(*result.get());
        EXPECT_FALSE(result.is_placed());
        EXPECT_EQ(name_of(*result.get()), c.name);
        EXPECT_NEAR(result_area(result.get()), c.area, 1e-6) << c.name;
        EXPECT_NEAR(result_area(result.get()),
                    boolean_operations_clipper_area(c.type, c.front_first), 1e-6)
            << c.name;
        EXPECT_EQ(scene.layer->children.size(), 2u) << "sources stay without flag 0x1";
    }
}

TEST(BooleanOperations, WeldKeepsHolesAndTakesTheBackAttributes) {
    auto layer = new_layer();
    auto frame = framed_shape(0, 0, 96, 96, 24);
    frame->order = 5;
    auto bar = square_shape(90, 40, 200, 56, 7);
    CQB_Color blue;
    blue.SetRgb(0, 0, 1);
    frame->SetFillColor(blue);
    CQB_VemoObject* first = frame.get();
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(bar.get(), 0);
    operation.AddObject(first, 0);
    OperationResult result = operation.Union(0);
    ASSERT_TRUE(result);
    // One outline and the frame's hole.
    EXPECT_EQ(result->path_list.subPaths.size(), 2u);
    EXPECT_NEAR(area_of(result.get()), 96 * 96 - 48 * 48 + (200 - 96) * 16, 1e-6);
    CQB_Color fill;
    result->GetFillColor(&fill);
    EXPECT_EQ(fill.blue, 1.0);
    EXPECT_EQ(operation.keyObject, bar.get());
}

TEST(BooleanOperations, StatusForNoUsableSourceAndWrongCounts) {
    BooleanOperationsScene scene;
    auto empty = new_shape();
    CQB_VemoObjectUtilsBoolOp weld;
    weld.AddObject(empty.get(), 0);
    EXPECT_FALSE(weld.Union(0));
    EXPECT_EQ(weld.status, 2);

    const Op two_operand[] = {
        &CQB_VemoObjectUtilsBoolOp::Intersect, &CQB_VemoObjectUtilsBoolOp::Exclude,
        &CQB_VemoObjectUtilsBoolOp::FrontMinusBack, &CQB_VemoObjectUtilsBoolOp::BackMinusFront};
    for (Op op : two_operand) {
        auto third = square_shape(0, 0, 5, 5);
        CQB_VemoObjectUtilsBoolOp operation;
        operation.AddObject(scene.back, 0);
        operation.AddObject(scene.front, 0);
        operation.AddObject(third.get(), 0);
        EXPECT_FALSE((operation.*op)(0));
        EXPECT_EQ(operation.status, 3);
    }
    CQB_VemoObjectUtilsBoolOp single;
    single.AddObject(scene.back, 0);
    EXPECT_FALSE(single.Union(0)) << "a single shape is not welded";
    EXPECT_EQ(single.status, 0);
    OperationResult copy = single.Union(0x40);
    ASSERT_TRUE(copy) << "flag 0x40 converts the single shape instead";
    EXPECT_NE(copy.get(), scene.back);
    EXPECT_EQ(name_of(*copy.get()), L"back");
    EXPECT_NEAR(area_of(copy.get()), 96 * 96, 1e-9);
}

TEST(BooleanOperations, FlagOnePutsTheResultInPlaceOfTheSources) {
    const Op ops[] = {&CQB_VemoObjectUtilsBoolOp::Union, &CQB_VemoObjectUtilsBoolOp::Intersect,
                      &CQB_VemoObjectUtilsBoolOp::Exclude,
                      &CQB_VemoObjectUtilsBoolOp::FrontMinusBack,
                      &CQB_VemoObjectUtilsBoolOp::BackMinusFront};
    for (Op op : ops) {
        BooleanOperationsScene scene;
        auto before = square_shape(300, 0, 310, 10);
        scene.layer->AdoptChild(std::move(before), 0);
        CQB_VemoObjectUtilsBoolOp operation;
        operation.AddObject(scene.front, 0);
        operation.AddObject(scene.back, 0);
        OperationResult result = (operation.*op)(1);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result.is_placed());
        EXPECT_FALSE(result.take());
        // The result stands where the first selected object (the front square) stood.
        ASSERT_EQ(scene.layer->children.size(), 2u);
        EXPECT_EQ(scene.layer->children[1].get(), result.get());
    }
}

TEST(BooleanOperations, WeldAcrossLayersLandsInTheFirstSourcesLayer) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* root = page.GetRoot();
    root->RemoveAllChildren(true);
    auto lower = new_layer();
    auto upper = new_layer();
    auto in_upper = square_shape(5, 0, 15, 10);
    auto in_lower = square_shape(0, 0, 10, 10);
    CQB_VemoObject* upper_square = in_upper.get();
    CQB_VemoObject* lower_square = in_lower.get();
    lower->AdoptChild(std::move(in_lower));
    upper->AdoptChild(std::move(in_upper));
    CQB_VemoObject* upper_layer = upper.get();
    CQB_VemoObject* lower_layer = lower.get();
    root->AdoptChild(std::move(lower));
    root->AdoptChild(std::move(upper));
    page.RenumberObjects();
    ASSERT_GT(upper_square->order, lower_square->order);

    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(upper_square, 0);
    operation.AddObject(lower_square, 0);
    OperationResult result = operation.Union(1);
    ASSERT_TRUE(result.is_placed());
    EXPECT_TRUE(lower_layer->children.empty());
    ASSERT_EQ(upper_layer->children.size(), 1u);
    EXPECT_EQ(upper_layer->children[0].get(), result.get());
    EXPECT_NEAR(area_of(result.get()), 150, 1e-9);
}

TEST(BooleanOperations, SourcesListedTwiceOrNestedAreReplacedOnce) {
    BooleanOperationsScene scene;
    auto group = group_of(square_shape(200, 0, 210, 10, 5), square_shape(205, 0, 215, 10, 6));
    CQB_VemoObject* group_ptr = group.get();
    CQB_VemoObject* inner = group->children[0].get();
    scene.layer->AdoptChild(std::move(group));
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(scene.back, 0);
    operation.AddObject(scene.back, 0);
    operation.AddObject(group_ptr, 0);
    operation.AddObject(inner, 0);
    OperationResult result = operation.Union(1);
    ASSERT_TRUE(result.is_placed());
    ASSERT_EQ(scene.layer->children.size(), 2u) << "the weld and the untouched front square";
    EXPECT_EQ(scene.layer->children[0].get(), result.get());
}

TEST(BooleanOperations, SmoothedWeldIsRefittedWithCurves) {
    // Two circles of radius 48 whose centres are 48 apart: the union is 2 pi r^2 less their
    // lens of r^2 (2 pi / 3 - sqrt(3) / 2). Areas are measured on polygons within 0.4 inside
    // the curves, hence the 1 % allowance.
    const double r = 48;
    const double expected = 2 * M_PI * r * r - r * r * (2 * M_PI / 3 - std::sqrt(3.0) / 2);
    auto a = circle_shape(0, 0, r, 1);
    auto b = circle_shape(r, 0, r, 2);
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(a.get(), 0);
    operation.AddObject(b.get(), 0);
    OperationResult plain = operation.Union(0);
    OperationResult result = operation.Union(2);
    ASSERT_TRUE(result);
    ASSERT_TRUE(plain);
    ASSERT_EQ(result->path_list.subPaths.size(), 1u);
    int controls = 0;
    for (const auto& node : result->path_list.subPaths[0]->nodes) {
        controls += node->kind == kNodeControl ? 1 : 0;
    }
    EXPECT_GT(controls, 0) << "the corners of the flattened union are refitted as curves";
    EXPECT_NEAR(area_of(result.get()), expected, expected * 0.01);
    EXPECT_NEAR(area_of(plain.get()), expected, expected * 0.01);
}

TEST(BooleanOperations, WeldOfAGroupWeldsItsShapesHiddenOnesToo) {
    auto group = group_of(square_shape(0, 0, 10, 10, 1), square_shape(5, 0, 15, 10, 2));
    group->children[1]->SetVisible(false);
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(group.get(), 0);
    OperationResult result = operation.Union(0);
    ASSERT_TRUE(result);
    EXPECT_NEAR(area_of(result.get()), 150, 1e-9);
}

TEST(BooleanOperations, FrontCoveringTheBackLeavesNothingToPlace) {
    auto layer = new_layer();
    auto small = square_shape(10, 10, 20, 20, 1);
    auto cover = square_shape(0, 0, 30, 30, 2);
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(small.get(), 0);
    operation.AddObject(cover.get(), 0);
    EXPECT_FALSE(operation.BackMinusFront(1));
    EXPECT_EQ(operation.status, 0);
}

TEST(BooleanOperations, BackMinusFrontAsLinesGivesOpenPieces) {
    BooleanOperationsScene scene;
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(scene.back, 0);
    operation.AddObject(scene.front, 0);
    OperationResult result = operation.BackMinusFront(0x8 | 0x10);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, kKindGroup);
    ASSERT_EQ(result->children.size(), 1u);
    EXPECT_EQ(closed_count(*result->children[0]), 0);
    EXPECT_GE(open_count(*result->children[0]), 1);
}

TEST(BooleanOperations, IntersectMergesACompoundFrontAndCanUnwrapTheSinglePiece) {
    auto text = new_group();
    text->kind = kKindText;
    text->AdoptChild(square_shape(0, 0, 10, 10));
    text->AdoptChild(square_shape(20, 0, 30, 10));
    text->order = 5;
    auto rectangle = square_shape(5, 0, 25, 10, 1);
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(text.get(), 0);
    operation.AddObject(rectangle.get(), 0);
    OperationResult result = operation.Intersect(0x200);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, kKindShape);
    EXPECT_NEAR(area_of(result.get()), 100, 1e-9);
}

TEST(BooleanOperations, EraseCutsIntoTargetsAndDeletesCoveredOnes) {
    auto layer = new_layer();
    auto eraser = square_shape(0, 0, 20, 20, 9999999);
    auto cut = square_shape(10, 0, 40, 20, 1);
    auto covered = square_shape(2, 2, 8, 8, 2);
    CQB_VemoObject* eraser_ptr = eraser.get();
    CQB_VemoObject* cut_ptr = cut.get();
    CQB_VemoObject* covered_ptr = covered.get();
    layer->AdoptChild(std::move(eraser));
    layer->AdoptChild(std::move(cut));
    layer->AdoptChild(std::move(covered));
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddLeafObjects(eraser_ptr, 0);
    operation.AddLeafObjects(cut_ptr, 0);
    operation.AddLeafObjects(covered_ptr, 0);
    EXPECT_FALSE(operation.Erase(7));
    ASSERT_EQ(layer->children.size(), 2u);
    EXPECT_NEAR(area_of(layer->children[1].get()), 400, 1e-9);
}

TEST(Merge, CopiesEveryOutlineIntoOneShape) {
    auto layer = new_layer();
    auto circle = circle_shape(0, 0, 10, 1);
    auto square = square_shape(5, 5, 20, 20, 2);
    CQB_Color green;
    green.SetRgb(0, 1, 0);
    square->SetFillColor(green);
    CQB_VemoObject* first = square.get();
    CQB_VemoObject* second = circle.get();
    layer->AdoptChild(std::move(circle));
    layer->AdoptChild(std::move(square));

    CQB_VemoObjectUtilsMerge merge;
    merge.AddObject(first, 0);
    merge.AddObject(second, 0);
    OperationResult result = merge.Merge(0);
    ASSERT_TRUE(result);
    EXPECT_EQ(name_of(*result.get()), L"<Merge>");
    EXPECT_EQ(result->path_list.subPaths.size(), 2u);
    CQB_Color fill;
    result->GetFillColor(&fill);
    EXPECT_EQ(fill.green, 1.0) << "the first source added gives the attributes";

    OperationResult placed = merge.Merge(1);
    ASSERT_TRUE(placed.is_placed());
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(layer->children[0].get(), placed.get());

    auto empty = new_shape();
    CQB_VemoObjectUtilsMerge nothing;
    nothing.AddObject(empty.get(), 0);
    EXPECT_FALSE(nothing.Merge(0));
    CQB_VemoObjectUtilsMerge no_source;
    EXPECT_FALSE(no_source.Merge(0));
    EXPECT_EQ(no_source.status, 2);
}

TEST(OperationBase, LayersExpandAndFiltersApply) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* page_root = page.GetRoot();
    page_root->RemoveAllChildren(true);
    auto hidden = new_layer();
    hidden->SetVisible(false);
    auto nested = new_layer();
    nested->AdoptChild(square_shape(0, 0, 1, 1));
    hidden->AdoptChild(square_shape(0, 0, 1, 1));
    hidden->AdoptChild(std::move(nested));
    CQB_VemoObject* hidden_ptr = hidden.get();
    auto group = group_of(square_shape(0, 0, 1, 1), square_shape(2, 2, 3, 3));
    CQB_VemoObject* group_ptr = group.get();
    auto empty = new_layer();
    CQB_VemoObject* empty_ptr = empty.get();
    page_root->AdoptChild(std::move(hidden));
    page_root->AdoptChild(std::move(group));
    page_root->AdoptChild(std::move(empty));

    CQB_VemoObjectUtilsBase skipping;
    skipping.changed = 0;
    skipping.AddObject(hidden_ptr, CQB_VemoObjectUtilsBase::kSkipHidden);
    EXPECT_TRUE(skipping.sources.empty());
    EXPECT_EQ(skipping.changed, 0);

    CQB_VemoObjectUtilsBase base;
    base.AddPage(&page, 0);
    EXPECT_EQ(base.sources, (CQB_VemoObjectUtilsBase::ObjectList{hidden_ptr, group_ptr}));
    ASSERT_EQ(base.leafObjects.size(), 3u) << "two shapes of the hidden layers and the group";
    EXPECT_EQ(base.leafObjects[2], group_ptr);
    (void)empty_ptr;

    CQB_VemoObjectUtilsBase::ObjectList leaves;
    base.CollectLeafDescendants(&leaves, 0);
    EXPECT_EQ(leaves.size(), 4u);
    CQB_VemoObjectUtilsBase::ObjectList paths;
    base.CollectPathObjects(&paths, kSelectNormal);
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths.back(), group_ptr->children[1].get()) << "children before their parent";

    EXPECT_EQ(base.FindSourceAncestor(group_ptr->children[0].get()), group_ptr);
    EXPECT_EQ(base.FindSourceAncestor(page_root), nullptr);
}

TEST(OperationBase, ObjectsBoundsAndEmptyTexts) {
    auto a = square_shape(0, 0, 10, 10);
    auto b = square_shape(-5, 3, 4, 20);
    tarnix::geometry::Box box{1, 2, 3, 4};
    EXPECT_FALSE(GetObjectsBounds({}, &box));
    EXPECT_EQ(box, (tarnix::geometry::Box{1, 2, 3, 4}));
    EXPECT_TRUE(GetObjectsBounds({a.get(), b.get()}, &box));
    EXPECT_EQ(box, (tarnix::geometry::Box{-5, 0, 10, 20}));

    auto holder = group_of(new_shape(), square_shape(0, 0, 1, 1));
    CQB_VemoObjectUtilsBase cleaner;
    EXPECT_FALSE(cleaner.RemoveEmptyObjects(holder.get()));
    EXPECT_EQ(holder->children.size(), 1u) << "the empty shape is gone";

    auto layer = new_layer();
    auto text = new_group();
    text->kind = kKindText;
    text->AdoptChild(new_shape());
    CQB_VemoObject* text_ptr = text.get();
    layer->AdoptChild(std::move(text));
    CQB_VemoObjectUtilsBase base;
    EXPECT_TRUE(base.RemoveEmptyTexts(text_ptr));
    std::unique_ptr<CQB_VemoObject> detached(text_ptr);
    EXPECT_TRUE(layer->children.empty());
}

}  // namespace
